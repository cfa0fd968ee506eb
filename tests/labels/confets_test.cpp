/*
 * Checks how label layouts are kept on disk: a list file of name and base pairs, and for each base
 * a group of files whose names start with it. The tests create, save, load and delete layouts in a
 * temporary data folder and compare the exact bytes left there. Others write one file by hand and
 * ask the readers for a value, to fix the defaults and the rounding. The readers that take no
 * argument work on the base last chosen with Inicializa_Ficheros, so that call has to come before
 * them.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/fixtures.h"
#include "labels/ConfEts.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace {

// The marker text keeps a missing file from comparing equal to an empty one, which matters where a
// test expects an emptied list.
QByteArray leeConfEts(const testing_support::TempDataFolder& d, const QString& nombre)
{
    return testing_support::readFile(d.file(nombre), "(no existe)");
}

QStringList ficherosDe(const testing_support::TempDataFolder& d, const QString& patron)
{
    return QDir(d.path()).entryList({patron}, QDir::Files, QDir::Name);
}

} // namespace

TEST(ConfEtsFicheros, NuevaConfiguracionTrasLaMayorBaseYSuFicheroDeHoja)
{
    testing_support::TempDataFolder d;
    testing_support::writeFile(d.file(QStringLiteral("lstEti.txt")), "Ejemplo\r\n1\r\nOtra\r\n3\r\n");
    ConfEts::Lista lista = ConfEts::Lee_Lista();
    // The result is the position in the list, counted from 0, not the base. The base is one more
    // than the largest in use: with 1 and 3 taken it is 4, and the free 2 is not filled.
    EXPECT_EQ(ConfEts::Nueva_Configuracion(lista, QStringLiteral("Estantería")), 2);
    // The literal is split after \xED because a hex escape would otherwise swallow the following
    // "a" as another digit.
    EXPECT_EQ(leeConfEts(d, QStringLiteral("lstEti.txt")),
              QByteArray("Ejemplo\r\n1\r\nOtra\r\n3\r\nEstanter\xED" "a\r\n4\r\n"));
    // Two missing files would also compare equal here; the line count that follows is what shows
    // the template really exists.
    EXPECT_EQ(leeConfEts(d, QStringLiteral("4.eti")), leeConfEts(d, QStringLiteral("confet1.dll")));
    EXPECT_EQ(platform::readLines(d.file(QStringLiteral("confet1.dll")))->size(), 17);

    // Saved as a double label: 28 sheet lines and the double flag on, EAN on as it was shown.
    ConfEts::Campos campos = ConfEts::Carga_Etiqueta(ConfEts::Nombres_Ficheros(QStringLiteral("4")));
    // Check13 is the double label mark: setting it makes the sheet file grow from 17 lines to 28
    // and puts 1 on the first line of the Dbl file.
    campos.insert(QStringLiteral("Check13"), QStringLiteral("1"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(ConfEts::Nombres_Ficheros(QStringLiteral("4")), campos));
    EXPECT_EQ(platform::readLines(d.file(QStringLiteral("4.eti")))->size(), 28);
    EXPECT_EQ(leeConfEts(d, QStringLiteral("4Dbl.eti")), QByteArray(" 1 \r\n 1 \r\n"));
    EXPECT_EQ(ficherosDe(d, QStringLiteral("4*.eti")).size(), 7);

    // Deleting it removes every file of its base, so a later layout inherits nothing.
    ASSERT_TRUE(ConfEts::Borra_Configuracion(lista, 2));
    EXPECT_EQ(ficherosDe(d, QStringLiteral("4*.eti")), QStringList());
    EXPECT_EQ(leeConfEts(d, QStringLiteral("lstEti.txt")), QByteArray("Ejemplo\r\n1\r\nOtra\r\n3\r\n"));
    // With 4 deleted the largest base is 3 again, so the new layout gets base 4 once more. A Dbl
    // file left behind by the deleted layout would turn this one into a double label.
    EXPECT_EQ(ConfEts::Nueva_Configuracion(lista, QStringLiteral("Otra más")), 2);
    ConfEts::Inicializa_Ficheros(QStringLiteral("4"));
    EXPECT_FALSE(ConfEts::Es_Etiqueta_Doble());
}

TEST(ConfEtsFicheros, PrimeraListaSoloSinFicheroDeLista)
{
    testing_support::TempDataFolder d;
    ConfEts::Primera_Lista();
    EXPECT_EQ(leeConfEts(d, QStringLiteral("lstEti.txt")), QByteArray("Ejemplo\r\n1\r\n"));
    EXPECT_EQ(leeConfEts(d, QStringLiteral("1.eti")), leeConfEts(d, QStringLiteral("confet1.dll")));
    EXPECT_EQ(leeConfEts(d, QStringLiteral("1t.eti")), leeConfEts(d, QStringLiteral("confet1t.dll")));
    // The templates are looked up here in mixed case but read above in lower case, so resolveCase
    // has to find the real name on a file system that tells them apart.
    for (const char* plantilla : {"ConfEt1.dll", "ConfEt2.dll"})
        EXPECT_EQ(platform::readLines(platform::resolveCase(d.file(QString::fromLatin1(plantilla))))->size(), 17) << plantilla;

    // An emptied list stays empty.
    ConfEts::Lista lista = ConfEts::Lee_Lista();
    // Removing the only entry leaves a list file of zero bytes. Primera_Lista goes by whether the
    // file exists, not by its content, so the second call must not bring the example back.
    ASSERT_TRUE(ConfEts::Borra_Configuracion(lista, 0));
    ConfEts::Primera_Lista();
    EXPECT_EQ(leeConfEts(d, QStringLiteral("lstEti.txt")), QByteArray());
    EXPECT_FALSE(platform::fileExists(d.file(QStringLiteral("1.eti"))));
}

TEST(ConfEtsFicheros, BaseQueNoEsUnNumeroNoNombraFicheros)
{
    testing_support::TempDataFolder d;
    // Three pairs: a base with spaces around it, which is trimmed to "2", one that is a path, and
    // an empty one. Only a number may become part of a file name, so the last two go to
    // No_Validas.
    testing_support::writeFile(d.file(QStringLiteral("lstEti.txt")),
                               "Buena\r\n 2 \r\nMala\r\n../../x\r\nVacia\r\n\r\n");
    ConfEts::Lista lista = ConfEts::Lee_Lista();
    ASSERT_EQ(lista.Entradas.size(), 1u);
    EXPECT_EQ(lista.Entradas[0].Base, QStringLiteral("2"));
    ASSERT_EQ(lista.No_Validas.size(), 2u);
    EXPECT_EQ(ConfEts::Aviso_No_Valida(lista.No_Validas[0]),
              QStringLiteral("La configuración de etiquetas \"Mala\" no se puede usar: su fichero \"../../x\" no es "
                             "un número."));
    // The pairs not used stay in the file when the list is written again.
    EXPECT_EQ(ConfEts::Nueva_Configuracion(lista, QStringLiteral("Nueva")), 1);
    // Usable entries are written first, with their trimmed base, and the rejected pairs follow
    // unchanged. They count neither for the new position, 1, nor for the new base, 3.
    EXPECT_EQ(leeConfEts(d, QStringLiteral("lstEti.txt")),
              QByteArray("Buena\r\n2\r\nNueva\r\n3\r\nMala\r\n../../x\r\nVacia\r\n\r\n"));
}

TEST(ConfEtsLectores, ValoresYDefectos)
{
    testing_support::TempDataFolder d;
    struct Caso {
        const char* fichero;
        QByteArray contenido;   // empty: the file is missing
        std::function<QVariant()> lector;
        QVariant esperado;
    };
    // 17 lines, the length of a single label's sheet file: 8, 3 and fifteen zeros.
    const QByteArray eti17 = QByteArray("8\r\n3\r\n").repeated(1) + QByteArray(" 0 \r\n").repeated(15);
    // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. A file that is too short gives
    // the default for the lines it lacks: with two size and bold pairs in 9t.eti, the PVP size is
    // 14 but PVP2 falls back to 8. In the Dbl file, 2 does not count as a set mark, and a missing
    // second line leaves EAN on.
    const Caso casos[] = {
        {"9rt.eti", " 2.5 \r\n", [] { return QVariant(ConfEts::Devuelve_Inicio_Horizontal_Referencia()); }, 2},
        {"9rt.eti", " 3.5 \r\n", [] { return QVariant(ConfEts::Devuelve_Inicio_Horizontal_Referencia()); }, 4},
        {"9rt.eti", "2,5\r\n", [] { return QVariant(ConfEts::Devuelve_Inicio_Horizontal_Referencia()); }, 2},
        {"9t.eti", "", [] { return QVariant(ConfEts::Devuelve_Tamano_PVP()); }, 8},
        {"9rt.eti", "", [] { return QVariant(ConfEts::Devuelve_Inicio_Horizontal_Referencia()); }, 5},
        {"9rt.eti", "", [] { return QVariant(ConfEts::Devuelve_Inicio_Vertical_Referencia()); }, 24},
        {"9txt.eti", "", [] { return QVariant(ConfEts::Devuelve_Texto_Libre()); }, QStringLiteral("Nombre empresa")},
        {"9txt.eti", "", [] { return QVariant(ConfEts::Devuelve_Inicio_Horizontal_Texto()); }, 15},
        {"9t.eti", " 9 \r\n 0 \r\n 14 \r\n 1 \r\n", [] { return QVariant(ConfEts::Devuelve_Tamano_PVP2()); }, 8},
        {"9t.eti", " 9 \r\n 0 \r\n 14 \r\n 1 \r\n", [] { return QVariant(ConfEts::Devuelve_Negrita_PVP()); }, true},
        {"9Dbl.eti", " 1 \r\n", [] { return QVariant(ConfEts::Es_Etiqueta_Doble()); }, true},
        // EAN codes print as EAN unless the layout turns it off.
        {"9Dbl.eti", "", [] { return QVariant(ConfEts::Usa_Ean()); }, true},
        {"9Dbl.eti", " 1 \r\n", [] { return QVariant(ConfEts::Usa_Ean()); }, true},
        {"9Dbl.eti", " 1 \r\n 1 \r\n", [] { return QVariant(ConfEts::Usa_Ean()); }, true},
        {"9Dbl.eti", " 1 \r\n 0 \r\n", [] { return QVariant(ConfEts::Usa_Ean()); }, false},
        {"9Dbl.eti", " 2 \r\n", [] { return QVariant(ConfEts::Es_Etiqueta_Doble()); }, false},
        {"9.eti", eti17, [] { return QVariant(ConfEts::Carga_Etiqueta(ConfEts::Actuales()).value("Check8")); },
         QStringLiteral("0")},
        {"9.eti", eti17, [] { return QVariant(ConfEts::Carga_Etiqueta(ConfEts::Actuales()).value("h_cbarras2")); },
         QString()},
    };
    // Every row names a file of base 9, so the readers must be pointed at it first.
    ConfEts::Inicializa_Ficheros(QStringLiteral("9"));
    for (const Caso& c : casos) {
        const QString nombre = d.file(QString::fromLatin1(c.fichero));
        // Only the file named by the row is replaced; files of base 9 written by earlier rows stay
        // in the folder.
        QFile::remove(nombre);
        if (!c.contenido.isEmpty())
            testing_support::writeFile(nombre, c.contenido);
        EXPECT_EQ(c.lector(), c.esperado) << c.fichero << " " << c.contenido.toStdString();
    }
}

TEST(ConfEtsLectores, NuevaNuncaGrabadaLeeLosDefectos)
{
    testing_support::TempDataFolder d;
    ConfEts::Lista lista;
    // An empty list gives position 0 and base 1, the base loaded next.
    ASSERT_EQ(ConfEts::Nueva_Configuracion(lista, QStringLiteral("A")), 0);
    const ConfEts::Campos c = ConfEts::Carga_Etiqueta(ConfEts::Nombres_Ficheros(QStringLiteral("1")));
    // The values for sizes, positions and text match those the readers give for missing files.
    // Marks do not share one default: chEAN starts on while Check13 starts off.
    const std::pair<const char*, const char*> esperados[] = {
        {"t_concepto", "8"}, {"n_concepto", "0"}, {"t_PVP2", "8"}, {"h_ref", "5"}, {"v_ref", "24"}, {"Check5", "0"},
        {"texto", "Nombre empresa"}, {"h_Texto", "15"}, {"v_texto2", "24"}, {"Check13", "0"}, {"chEAN", "1"},
        {"filas", "8"}, {"ancho_etiqueta", "70"}, {"Check1", "1"}};
    for (const auto& [campo, valor] : esperados)
        EXPECT_EQ(c.value(QString::fromLatin1(campo)), QString::fromUtf8(valor)) << campo;
}

TEST(ConfEtsFicheros, GrabadoSeisFicherosConSusFormatos)
{
    testing_support::TempDataFolder d;
    const ConfEts::Ficheros f = ConfEts::Nombres_Ficheros(QStringLiteral("5"));
    // No file of base 5 exists yet, so this load fills the fields with defaults and the inserts
    // below change only four of them.
    ConfEts::Campos c = ConfEts::Carga_Etiqueta(f);
    c.insert(QStringLiteral("ancho_etiqueta"), QStringLiteral("2,5"));
    c.insert(QStringLiteral("h_ref"), QStringLiteral("2.5"));
    c.insert(QStringLiteral("texto"), QStringLiteral("Ferretería Pérez"));
    c.insert(QStringLiteral("n_Texto"), QStringLiteral("1"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, c));
    // The sheet file keeps the text as typed, comma included, in its fifth line.
    EXPECT_EQ(platform::readLines(d.file(QStringLiteral("5.eti")))->at(4), QStringLiteral("2,5"));
    // Here the value is written as a number with a space on each side. The file keeps 2.5 in full;
    // rounding happens only when a reader asks for the position.
    EXPECT_EQ(leeConfEts(d, QStringLiteral("5rt.eti")), QByteArray(" 2.5 \r\n 24 \r\n 8 \r\n 0 \r\n 0 \r\n"));
    EXPECT_EQ(leeConfEts(d, QStringLiteral("5txt.eti")),
              QByteArray("Ferreter\xED" "a P\xE9" "rez\r\n 15 \r\n 24 \r\n 8 \r\n 1 \r\n"));
    // Four pairs of size and bold mark, all still at their defaults of 8 and 0.
    EXPECT_EQ(leeConfEts(d, QStringLiteral("5t.eti")), QByteArray(" 8 \r\n 0 \r\n 8 \r\n 0 \r\n 8 \r\n 0 \r\n 8 \r\n 0 \r\n"));
    EXPECT_FALSE(platform::fileExists(d.file(QStringLiteral("5logo.eti"))));
}
