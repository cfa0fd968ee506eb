/*
 * Saves and deletes article cards in the database files of the fixture's data folder and checks
 * what is stored. A test fills an Arts::Ficha, hands it to Arts::alta and compares rows read with
 * filas, which joins fields with | and writes Null as null. The save puts the internal number in
 * CodInt_Actual, so a second alta with the same card edits that row. Shared settings such as
 * decimals, levels and online records are switched on before the save they affect. The concurrency
 * test runs a disabled test in two child processes.
 */
#include "arts_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QThread>

#include "common/child_process.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Arts_Graba.h"
#include "masters/Arts_Imagenes.h"

using namespace testing_support;

namespace {

Arts::Ficha fichaArts(const QString& codigo, const QString& concepto = QStringLiteral("Artículo"))
{
    Arts::Ficha f;
    f.codigo = codigo;
    f.concepto = concepto;
    return f;
}

// The card's sale pair of level 1, as leaving the price box stores it.
void precioVenta(Arts::Ficha& f, const QString& base, const QString& conImpuestos)
{
    f.precios.Selecciona_Nivel(1);
    // Pon_Nivel takes both texts as given and computes no tax between them, so a test can pair
    // 10.006 with 12.106 and see what the save does to each.
    f.precios.Pon_Nivel(1, base, conImpuestos);
}

} // namespace

TEST_F(ArtsTest, NumerosInternosNuncaRepetidos)
{
    Arts::Ficha a = fichaArts("A1"), b = fichaArts("B2");
    ASSERT_TRUE(Arts::alta(a));
    ASSERT_TRUE(Arts::alta(b));
    EXPECT_EQ(a.CodInt_Actual, 1);
    EXPECT_EQ(b.CodInt_Actual, 2);
    // Saving again changes the same row.
    b.concepto = QStringLiteral("Otro");
    ASSERT_TRUE(Arts::alta(b));
    EXPECT_EQ(filas("SELECT cint, CBarras, Concepto FROM Arts ORDER BY cint"), (QStringList{"1|A1|Artículo", "2|B2|Otro"}));
    // The highest number deleted is not given again.
    ASSERT_TRUE(Arts::Borrar(2));
    Arts::Ficha c = fichaArts("C3");
    ASSERT_TRUE(Arts::alta(c));
    // Only number 1 is left in the table, so taking the highest stored cint plus one would give 2
    // again. Getting 3 shows that the deleted number is remembered.
    EXPECT_EQ(c.CodInt_Actual, 3);
    // A number no article has: nothing.
    EXPECT_TRUE(Arts::Borrar(99));
    EXPECT_EQ(filas("SELECT cint FROM Arts ORDER BY cint"), (QStringList{"1", "3"}));
}

// With this option at 1, a save first numbers the rows whose cint is Null, in row order, and then
// the new article. The highest number is 10, so X, Z and W get 11, 12 and 13, N gets 14, and Y
// keeps its 10.
TEST_F(ArtsTest, OpcionNumeraLosArticulosSinNumero)
{
    articulo({{"CBarras", "X"}});
    articulo({{"CBarras", "Y"}, {"cint", 10}});
    articulo({{"CBarras", "Z"}});
    articulo({{"CBarras", "W"}});
    const quint8 antes = Basico::Opciones_Generales[2];
    Basico::Opciones_Generales[2] = 1;
    Arts::Ficha f = fichaArts("N");
    ASSERT_TRUE(Arts::alta(f));
    Basico::Opciones_Generales[2] = antes;
    EXPECT_EQ(f.CodInt_Actual, 14);
    EXPECT_EQ(filas("SELECT CBarras, cint FROM Arts ORDER BY rowid"), (QStringList{"X|11", "Y|10", "Z|12", "W|13", "N|14"}));
}

// Empty boxes: Null on a new article, the stored value kept on a stored one; prices rounded.
TEST_F(ArtsTest, CajasVaciasYPrecios)
{
    Arts::Ficha f = fichaArts("A1");
    ASSERT_TRUE(Arts::alta(f));
    // Empty stock and base boxes give Null, but an empty price with taxes gives 0. CAlmacen is -1
    // here and 0 in PreciosGuardados, where control is set to false.
    EXPECT_EQ(filas("SELECT Existencias, E_Minimas, e_maximas, PVPMon1, PVPMon2, PVPTickets1, PVPTickets2, Marca, "
                    "CAlmacen, Rebu, EsCompuesto FROM Arts"),
              QStringList{"null|null|null|null|null|0|0|null|-1|0|0"});

    f.marca = QStringLiteral("Zeta");
    f.actuales = QStringLiteral("7.5");
    f.maximas = QStringLiteral("20");
    f.observaciones = QStringLiteral("Nota");
    precioVenta(f, QStringLiteral("10.006"), QStringLiteral("12.106"));
    ASSERT_TRUE(Arts::alta(f));
    // A fresh card with number 1 edits row 1 with nearly all its boxes empty. The brand, notes,
    // stocks and sale base survive from the save before; PVPTickets1 does not and falls back to 0.
    f = fichaArts("A1");
    f.CodInt_Actual = 1;
    f.concepto = QStringLiteral("Gorra");
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT Concepto, Marca, Observaciones, Existencias, e_maximas, PVPMon1, PVPMon2, PUCMon1, "
                    "PUCMon2, PUCMon1Iva FROM Arts"),
              QStringList{"Gorra|Zeta|Nota|7.5|20|10.01|10.01|0|0|0"});
    EXPECT_EQ(filas("SELECT PVPTickets1 FROM Arts"), QStringList{"0"}) << "the last save had an empty box";
}

TEST_F(ArtsTest, PreciosGuardados)
{
    Arts::Ficha f = fichaArts("A1");
    f.precios.ImpCompra = QStringLiteral("21");
    // ImpCompra must be set before this call, because Cambia derives the price with taxes at once.
    // It works from the typed text: 5.556 x 1.21 = 6.72276, stored as 6.72, whereas the rounded
    // 5.56 would have given 6.73.
    f.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QStringLiteral("5.556"));
    precioVenta(f, QStringLiteral("10.006"), QStringLiteral("12.106"));
    f.chRebaja = true;
    f.Check1 = true;
    f.control = false;
    f.cmbEspecifica = 3;
    ASSERT_TRUE(Arts::alta(f));
    // Each price goes into both columns of its pair. The bases are rounded to 10.01 and 5.56,
    // while PVPTickets keeps 12.106 as it was given.
    EXPECT_EQ(filas("SELECT PVPMon1, PVPMon2, PVPTickets1, PVPTickets2, PUCMon1, PUCMon2, PUCMon1Iva, PUCMon2Iva, "
                    "Rebajar, CAlmacen, Rebu, Especifica FROM Arts"),
              QStringList{"10.01|10.01|12.106|12.106|5.56|5.56|6.72|6.72|1|0|1|3"});
    // With no decimals configured.
    monedas(0);
    // The number is already in the card; what changes is the rounding at save time. The new 10.5
    // becomes 11, and the 5.556 still held in the purchase box becomes 6.
    f.CodInt_Actual = 1;
    precioVenta(f, QStringLiteral("10.5"), QStringLiteral("12.7"));
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT PVPMon1, PUCMon1 FROM Arts"), QStringList{"11|6"});
}

// Names added to their lists once, letter case ignored; the records of a save.
TEST_F(ArtsTest, ListasYRegistrosDeUnaAlta)
{
    activaOnline();
    ejecuta({"INSERT INTO marca (Nombre) VALUES ('Zeta')"});
    Arts::Ficha a = fichaArts("A1");
    a.marca = QStringLiteral("ZETA");
    a.familia = QStringLiteral("Ropa");
    a.proveedor = QStringLiteral("Textil S.A.");
    ASSERT_TRUE(Arts::alta(a));
    Arts::Ficha b = fichaArts("B2");
    b.familia = QStringLiteral("ropa");
    ASSERT_TRUE(Arts::alta(b));
    EXPECT_EQ(filas("SELECT Nombre FROM marca"), QStringList{"Zeta"});
    EXPECT_EQ(filas("SELECT Nombre FROM familia"), QStringList{"Ropa"});
    EXPECT_EQ(filas("SELECT Proveedor FROM proveedores"), QStringList{"Textil S.A."});
    // The records follow the order of the writes: the article, its components, then the names new
    // to a list. ZETA matches the stored Zeta and the second ropa matches Ropa, so neither leaves
    // a record. The CArts delete is recorded even for an article without components, and it names
    // the article by code, not by number.
    EXPECT_EQ(registrosOnline(), (QStringList{"Arts|cbarras = 'A1'|[Values]", "CArts|cint = *Arts.CInt(CBarras='A1')|[Delete]",
                                              "familia|nombre = 'Ropa'|[Values]",
                                              "proveedores|proveedor = 'Textil S.A.'|[Values]",
                                              "Arts|cbarras = 'B2'|[Values]", "CArts|cint = *Arts.CInt(CBarras='B2')|[Delete]"}));
}

TEST_F(ArtsTest, ContadorDeCodigos)
{
    // The counter starts at 41. Saving 00042 raises it to 42, and 00040, saved afterwards, does
    // not bring it down.
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Arts', 41, '')"});
    for (const char* codigo : {"00007", "A42", "00042", "00040"}) {
        Arts::Ficha f = fichaArts(QString::fromLatin1(codigo));
        ASSERT_TRUE(Arts::alta(f)) << codigo;
    }
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Arts'"), QStringList{"42"});
    // The mask gives the least width, not a limit: 41 + 1 is padded to 00042, while 12346 is not
    // cut to fit three zeros. An empty mask proposes no code.
    EXPECT_EQ(Arts::Codigo_Propuesto("00000", 41), "00042");
    EXPECT_EQ(Arts::Codigo_Propuesto("000", 12345), "12346");
    EXPECT_EQ(Arts::Codigo_Propuesto("", 41), "");
}

TEST_F(ArtsTest, PreciosPorNivel)
{
    niveles(3);
    Arts::Ficha f = fichaArts("A1");
    f.precios = Arts::Precios_Ficha(3);
    precioVenta(f, QStringLiteral("8"), QStringLiteral("9.68"));
    f.precios.Pon_Nivel(2, QStringLiteral("10"), QStringLiteral("12.1"));
    ASSERT_TRUE(Arts::alta(f));
    // Level 1 lives in the article's own row, so only level 2 gets a row in NivelesP, and level 3,
    // left empty, gets none. NivelPrec is 1 while such rows exist and 0 once they are gone.
    EXPECT_EQ(filas("SELECT CInt, Nivel, PBase, PBaseImp FROM NivelesP", "NivelesP.mdb"), QStringList{"1|2|10|12.1"});
    EXPECT_EQ(filas("SELECT PVPMon1, NivelPrec FROM Arts"), QStringList{"8|1"});

    f.precios.Pon_Nivel(2, QString(), QString());
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT * FROM NivelesP", "NivelesP.mdb"), QStringList());
    EXPECT_EQ(filas("SELECT NivelPrec FROM Arts"), QStringList{"0"});

    // One figure other than zero is enough to store a level, so 0 with 5 makes a row. A text that
    // is not a number beside an empty one counts as no price.
    f.precios.Pon_Nivel(3, QStringLiteral("0"), QStringLiteral("5"));
    f.precios.Pon_Nivel(2, QStringLiteral("abc"), QString());
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT Nivel, PBase, PBaseImp FROM NivelesP", "NivelesP.mdb"), QStringList{"3|0|5"});
    EXPECT_EQ(filas("SELECT NivelPrec FROM Arts"), QStringList{"1"});

    // Read back: level 1 is not there, the others as two-decimal texts.
    Arts::Precios_Ficha leidos(3);
    auto db = Arts::abreArticulos();
    ASSERT_TRUE(Arts::Lee_Precios_Niveles(*db, 1, leidos));
    EXPECT_EQ(leidos.PBase_Nivel(1), "");
    EXPECT_EQ(leidos.PBase_Nivel(3), "0.00");
    EXPECT_EQ(leidos.PBaseImp_Nivel(3), "5.00");

    // Deleting the article takes its levels and components.
    f.compuesto.TipoCompuesto = 1;
    f.compuesto.Componentes = {{QStringLiteral("B"), QStringLiteral("Parte"), 2, 0}};
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT cint, CBarras, Uds FROM CArts"), QStringList{"1|B|2"});
    EXPECT_EQ(filas("SELECT EsCompuesto FROM Arts"), QStringList{"1"});
    db.reset();
    ASSERT_TRUE(Arts::Borrar(1));
    EXPECT_EQ(filas("SELECT * FROM Arts"), QStringList());
    EXPECT_EQ(filas("SELECT * FROM CArts"), QStringList());
    EXPECT_EQ(filas("SELECT * FROM NivelesP", "NivelesP.mdb"), QStringList());
}

// A failed save is reported and leaves the card as it was: nothing is stored.
TEST_F(ArtsTest, AltaFallidaNoGuardaNada)
{
    niveles(3);
    // With three levels configured the save needs this file, so removing it makes alta fail. The
    // brand must then be missing along with the article, since both belong to one unit of work.
    ASSERT_TRUE(QFile::remove(m_carpeta.file("NivelesP.mdb")));
    Arts::Ficha f = fichaArts("A1");
    f.precios = Arts::Precios_Ficha(3);
    f.marca = QStringLiteral("Zeta");
    QString error;
    EXPECT_FALSE(Arts::alta(f, &error));
    EXPECT_TRUE(error.startsWith("No se ha podido guardar el artículo")) << error.toStdString();
    EXPECT_EQ(f.CodInt_Actual, -1);
    EXPECT_EQ(filas("SELECT * FROM Arts"), QStringList());
    EXPECT_EQ(filas("SELECT * FROM marca"), QStringList());
}

// Saved inside a caller's unit of work that rolls back: nothing stays.
TEST_F(ArtsTest, AltaEnLaUnidadDelLlamador)
{
    auto db = Arts::abreArticulos();
    Arts::Pendientes despues;
    {
        // t is never committed, so leaving the block undoes the article and the brand. If this
        // form of alta committed by itself, both rows would stay.
        platform::Transaction t(*db);
        Arts::Ficha f = fichaArts("A1");
        f.marca = QStringLiteral("Zeta");
        ASSERT_TRUE(Arts::alta(*db, f, despues));
    }
    EXPECT_EQ(filas("SELECT * FROM Arts"), QStringList());
    EXPECT_EQ(filas("SELECT * FROM marca"), QStringList());
}

// A partitioned article sets its parts' purchase prices by their weighting.
TEST_F(ArtsTest, ParticionadoFijaPreciosDeCompra)
{
    articulo({{"CBarras", "P1"}, {"cint", 5}});
    articulo({{"CBarras", "P2"}, {"cint", 6}});
    Arts::Ficha f = fichaArts("T");
    f.precios.ImpVenta = QStringLiteral("21");
    f.precios.Cambia(Arts::Precios_Ficha::Caja::puc, QStringLiteral("40"));
    f.compuesto.TipoCompuesto = 2;
    f.compuesto.UdsOrigen = 4;
    // The weighting is a percentage of the cost of 40, not a share of the weightings' sum: P1 gets
    // 40 x 60 / 100 = 24 and P2 gets 16, although the three add up to 110. With taxes at 21 that
    // makes 29.04 and 19.36. NO has no article, so it is passed over and the save still succeeds.
    f.compuesto.Componentes = {{QStringLiteral("P1"), QStringLiteral("Uno"), 1, 60},
                               {QStringLiteral("P2"), QStringLiteral("Dos"), 1, 40},
                               {QStringLiteral("NO"), QStringLiteral("Sin ficha"), 1, 10}};
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT CBarras, PUCMon1, PUCMon2, PUCMon1Iva, PUCMon2Iva FROM Arts WHERE CBarras LIKE 'P*' ORDER BY CBarras"),
              (QStringList{"P1|24|24|29.04|29.04", "P2|16|16|19.36|19.36"}));
    EXPECT_EQ(filas("SELECT EsCompuesto, UdsOrigen FROM Arts WHERE CBarras = 'T'"), QStringList{"2|4"});
    // Without components the kind and units go back to 0, the print choices stay.
    f.compuesto.Componentes.clear();
    f.compuesto.TipoPrecio = 2;
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT EsCompuesto, UdsOrigen, TipoPreciosC FROM Arts WHERE CBarras = 'T'"), QStringList{"0|0|2"});
}

// The picture copy is named after the code and stays in "imagenes" whatever the code holds.
TEST_F(ArtsTest, CopiaDeLaImagen)
{
    writeFile(m_carpeta.file("gorra.png"), "\x89PNG\r\n\x1A\nresto");
    const QString elegida = m_carpeta.file("gorra.png");
    const QString imagenes = QDir::cleanPath(m_carpeta.path() + "/imagenes");
    struct Caso {
        const char* codigo;
        const char* nombre;
    };
    // Separators and characters such as : and * become underscores. An empty code, or one that is
    // just two dots, gets an underscore in front, so the name is never blank or a folder
    // reference. The absolutePath check below proves that no code climbs out of the folder.
    for (const Caso& c : {Caso{"12/5", "12_5.png"}, Caso{"12\\5", "12_5.png"}, Caso{"../../x", ".._.._x.png"},
                          Caso{"..", "_...png"}, Caso{"a:b*c", "a_b_c.png"}, Caso{"", "_.png"}}) {
        const QString ruta = Arts::Copia_Imagen(elegida, QString::fromLatin1(c.codigo));
        EXPECT_EQ(ruta, imagenes + "/" + c.nombre) << c.codigo;
        EXPECT_TRUE(QFileInfo(ruta).isFile()) << c.codigo;
        EXPECT_EQ(QFileInfo(ruta).absolutePath(), imagenes) << c.codigo;
    }
    // Saving again with the copy itself copies nothing; a chosen file that is gone gives none.
    EXPECT_EQ(Arts::Copia_Imagen(imagenes + "/12_5.png", "12/5"), imagenes + "/12_5.png");
    EXPECT_EQ(Arts::Copia_Imagen(m_carpeta.file("no_esta.jpg"), "A"), "");
    EXPECT_EQ(Arts::Copia_Imagen("", "A"), "");

    Arts::Ficha f = fichaArts("12/5");
    f.lblRuta = elegida;
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(filas("SELECT Ruta FROM Arts"), QStringList{imagenes + "/12_5.png"});
    // Shown from any stored folder: the name in "imagenes" of the data folder.
    EXPECT_EQ(Arts::Ruta_Mostrada("C:\\otra\\carpeta\\imagenes\\12_5.png"), imagenes + "/12_5.png");
    EXPECT_EQ(Arts::Ruta_Mostrada("/x/../.."), "");
    EXPECT_EQ(Arts::Ruta_Mostrada(""), "");
    EXPECT_EQ(Arts::Ruta_Mostrada_Familia("Ropa.jpg"), QDir::cleanPath(m_carpeta.path() + "/imagenes_familias") + "/Ropa.jpg");
}

// Extension and content must agree. The refused files are a script named .jpg, a script under its
// own extension, bitmap content named .png, a folder named like a picture and a file that does not
// exist.
TEST_F(ArtsTest, SoloSeAbrenImagenes)
{
    writeFile(m_carpeta.file("a.jpg"), "\xFF\xD8\xFF\xE0rest");
    writeFile(m_carpeta.file("b.bmp"), "BMxxxx");
    writeFile(m_carpeta.file("c.jpg"), "#!/bin/sh\n");
    writeFile(m_carpeta.file("d.sh"), "#!/bin/sh\n");
    writeFile(m_carpeta.file("e.png"), "BMxxxx");
    QDir(m_carpeta.path()).mkdir("f.jpg");
    EXPECT_TRUE(Arts::Es_Imagen(m_carpeta.file("a.jpg")));
    EXPECT_TRUE(Arts::Es_Imagen(m_carpeta.file("b.bmp")));
    for (const char* nombre : {"c.jpg", "d.sh", "e.png", "f.jpg", "no.jpg"})
        EXPECT_FALSE(Arts::Es_Imagen(m_carpeta.file(nombre))) << nombre;
    EXPECT_FALSE(Arts::Es_Imagen(""));
}

// The first size is the room available, the second the picture. The smaller of the two ratios
// applies to both sides: 3000 x 1000 in 4935 x 2000 has ratios 1.645 and 2, giving 4935 x 1645.
// Small pictures are enlarged too, and a picture with no width gives an invalid QSize instead of a
// division by zero.
TEST(ArtsImagen, Escala)
{
    EXPECT_EQ(Arts::Escala_Imagen({4935, 2000}, {3000, 1000}), QSize(4935, 1645));
    EXPECT_EQ(Arts::Escala_Imagen({4935, 2000}, {1000, 3000}), QSize(667, 2000));
    EXPECT_EQ(Arts::Escala_Imagen({4935, 2000}, {100, 50}), QSize(4000, 2000));
    EXPECT_EQ(Arts::Escala_Imagen({100, 100}, {50, 50}), QSize(100, 100));
    EXPECT_EQ(Arts::Escala_Imagen({100, 100}, {0, 50}), QSize());
}

// Run by the test below (and the catalogue's, artsext_test.cpp) in a process of its own: creates
// articles in the data folder it is given.
TEST(ArtsProcesos, DISABLED_Creador)
{
    // The DISABLED_ prefix keeps GoogleTest from running this in a normal pass. The parent asks
    // for it by name and passes its settings through the environment; without a folder it skips
    // and writes nothing.
    const QString carpeta = qEnvironmentVariable("VENDARO_ARTS_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasCreanArticulos";
    platform::setDataFolder(carpeta);
    // The other till saves as fast as it can: wait for it as long as it takes.
    const int espera = platform::Database::busyTimeout();
    platform::Database::setBusyTimeout(120000);
    // This must come before the first save: the parent holds the write lock until both children
    // have reported, so a child that saved first would wait for a parent that is waiting for it.
    testing_support::tellReady();
    const QString prefijo = qEnvironmentVariable("VENDARO_ARTS_PREFIJO");
    // The main file unless told the second catalogue; 200 articles unless told how many.
    const bool externo = qEnvironmentVariable("VENDARO_ARTS_CATALOGO") == QLatin1String("ArtsExt");
    const int cuantos = qEnvironmentVariableIsSet("VENDARO_ARTS_CUANTOS")
        ? qEnvironmentVariableIntValue("VENDARO_ARTS_CUANTOS")
        : 200;
    for (int i = 0; i < cuantos; ++i) {
        Arts::Ficha f = fichaArts(prefijo + QString::number(i));
        if (externo)
            f.catalogo = Arts::Catalogo::ArtsExt;
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        // The short pause leaves the write lock free between saves, so the other process can get
        // in and the two really interleave.
        QThread::msleep(1);
    }
    platform::Database::setBusyTimeout(espera);
}

// Two tills creating 200 articles each at the same time: 400 articles, none overwritten.
TEST_F(ArtsTest, DosCajasCreanArticulos)
{
    auto db = abre();
    // Taking the write lock before the children start holds both at their first save. The rollback
    // below releases them together; otherwise the first child could finish before the second had
    // begun.
    ASSERT_TRUE(db->beginWrite());
    QProcess cajas[2];
    for (int i = 0; i < 2; ++i) {
        startChildTest(cajas[i], "ArtsProcesos.DISABLED_Creador",
                       {{"VENDARO_ARTS_CARPETA", m_carpeta.path()}, {"VENDARO_ARTS_PREFIJO", i ? "B" : "A"}});
        ASSERT_TRUE(cajas[i].waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(waitForLine(caja));
    ASSERT_TRUE(db->rollback());
    db.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(300000));
        ASSERT_TRUE(childPassed(caja));
    }
    EXPECT_EQ(filas("SELECT count(*), count(DISTINCT cint), min(cint), max(cint), count(DISTINCT CBarras) FROM Arts"),
              QStringList{"400|400|1|400|400"});
}

// The autonumbered code: proposed from the counter, which the save raises.
TEST_F(ArtsTest, CodigoAutonumerico)
{
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Arts', 41, '')"});
    EXPECT_EQ(Arts::AsignaCodigo(), "00042");
    EXPECT_EQ(Arts::AsignaCodigo(), "00042") << "proposing raises nothing";
    Arts::Ficha f = fichaArts(Arts::AsignaCodigo());
    ASSERT_TRUE(Arts::alta(f));
    EXPECT_EQ(Arts::AsignaCodigo(), "00043");
    EXPECT_EQ(filas("SELECT CBarras, cint FROM Arts"), QStringList{"00042|1"});
    EXPECT_EQ(filas("SELECT Contador FROM Contadores WHERE Nombre_Form = 'Arts'"), QStringList{"42"});

    // With this setting at Libre, AsignaCodigo returns an empty text even though the counter still
    // holds 42.
    ConfGral::Elementos_Conf_Gral() = {{1, 1, QStringLiteral("Libre")}, {1, 2, QStringLiteral("5")}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    EXPECT_EQ(Arts::AsignaCodigo(), "");
}

// The records of a delete, and of the parts of a partitioned article.
TEST_F(ArtsTest, RegistrosDeBorradoYPartes)
{
    articulo({{"CBarras", "P1"}, {"cint", 5}});
    activaOnline();
    Arts::Ficha f = fichaArts("T");
    f.compuesto.TipoCompuesto = 2;
    f.compuesto.Componentes = {{QStringLiteral("P1"), QStringLiteral("Uno"), 1, 100}};
    ASSERT_TRUE(Arts::alta(f));
    ASSERT_TRUE(Arts::Borrar(f.CodInt_Actual));
    // Saving replaces the components as a whole, hence a CArts delete followed by the new values,
    // and then the part whose cost changed. On deletion the CArts record comes before the Arts
    // one, because its filter finds the number through the article's row.
    EXPECT_EQ(registrosOnline(),
              (QStringList{"Arts|cbarras = 'T'|[Values]", "CArts|cint = *Arts.CInt(CBarras='T')|[Delete]",
                           "CArts|cint = *Arts.CInt(CBarras='T')|[Values]", "Arts|CBarras = 'P1'|[Values]",
                           "CArts|cint = *Arts.CInt(CBarras='T')|[Delete]", "Arts|cbarras='T'|[Delete]"}));
    EXPECT_EQ(filas("SELECT CBarras FROM Arts"), QStringList{"P1"});
}
