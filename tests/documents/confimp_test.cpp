/*
 * Checks how print layouts are read from marked lines, looked up by line number, edited, and saved
 * to disk. The ConfImpLineas tests work in memory, largely on layouts built by confImpDe, whose
 * values name their own line so that a wrong offset shows up at once. The ConfImpFichero tests go
 * through real files in temporary data and program folders and compare bytes, with confImpBytes
 * giving the expected content. The ConfImpGrabado pair works across two processes: one saves
 * without end, the other kills it and looks at what is left on disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "common/child_process.h"
#include "common/fixtures.h"
#include "documents/ConfImp.h"
#include "documents/Panel_Totales.h"
#include "platform/files.h"

namespace {

// The bytes expected on disk for these lines: Windows-1252 text with CR LF after each line, the
// last one included.
QByteArray confImpBytes(const QStringList& lineas)
{
    QByteArray b;
    for (const QString& l : lineas)
        b += platform::toCp1252(l) + "\r\n";
    return b;
}

// A layout of the given sizes: every value names its line ("L12"), the counts hold N1 and N2.
ConfImp::Disposicion confImpDe(int n1, int n2)
{
    QStringList l;
    l << "[*1*]";
    for (int i = 1; i <= 6; ++i)
        l << QStringLiteral("L%1").arg(i);
    l << QString::number(n1);
    for (int i = 0; i < n1; ++i)
        l << QStringLiteral("empresa%1").arg(i + 1);
    l << "L8" << "L9" << "L10" << "[*2*]";
    for (int i = 11; i <= 31; ++i)
        l << QStringLiteral("L%1").arg(i);
    l << "[*3*]";
    for (int i = 32; i <= 51; ++i)
        l << QStringLiteral("L%1").arg(i);
    l << QString::number(n2);
    for (int i = 0; i < n2; ++i)
        l << QStringLiteral("conf%1").arg(i + 1);
    l << "L53" << "L54";
    // Pairs of section number and first line; `fin` holds the matching last line. Section 4 runs
    // from L55 to L70, for instance, and section 6 is the single line L95.
    const int secciones[][2] = {{4, 55}, {5, 71}, {6, 95}, {7, 96}};
    const int fin[] = {70, 94, 95, 101};
    for (int s = 0; s < 4; ++s) {
        l << QStringLiteral("[*%1*]").arg(secciones[s][0]);
        for (int i = secciones[s][1]; i <= fin[s]; ++i)
            l << QStringLiteral("L%1").arg(i);
    }
    return ConfImp::Lee_Lineas(l);
}

} // namespace

TEST(ConfImpLineas, ElementosSegunLasCuentas)
{
    struct Caso {
        int n1, n2, linea, elemento;
    } casos[] = {
        {0, 0, 7, 7}, {0, 0, 52, 52}, {0, 0, 101, 101},
        {3, 2, 8, 11}, {3, 2, 10, 13}, {3, 2, 11, 14}, {3, 2, 52, 55}, {3, 2, 53, 58}, {3, 2, 55, 60},
        {3, 2, 95, 100}, {3, 2, 101, 106},
        {4, 0, 10, 14}, {4, 0, 55, 59}, {4, 3, 55, 62}, {4, 3, 6, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.n1 << " " << c.n2 << " L" << c.linea);
        const ConfImp::Disposicion d = confImpDe(c.n1, c.n2);
        EXPECT_EQ(d.Elemento(c.linea), c.elemento);
        if (c.linea != 7 && c.linea != 52)
            EXPECT_EQ(d.Valor(c.linea), QStringLiteral("L%1").arg(c.linea));
    }
    const ConfImp::Disposicion d = confImpDe(3, 2);
    EXPECT_EQ(d.Empresa(), QStringList({"empresa1", "empresa2", "empresa3"}));
    EXPECT_EQ(d.Conformidad(), QStringList({"conf1", "conf2"}));
    EXPECT_EQ(d.Num_Lineas(), 101 + 5);
    EXPECT_EQ(d.Ultima_Seccion, 7);
}

TEST(ConfImpLineas, MarcasSeccionesYMejora)
{
    // A marker with a blank is a value; lines before the first marker and in section 0 go.
    auto d = ConfImp::Lee_Lineas({"antes", "[*1*]", "a", " [*2*]", "[*2*] ", "[*0*]", "nada", "[*2*]", "b"});
    // What remains is "a", the two near-markers and "b"; "antes" and "nada" are dropped. The
    // second "[*2*]" is exact, so "b" goes to section 2.
    ASSERT_EQ(d.Num_Lineas(), 4);
    EXPECT_EQ(d.Entradas[1], (ConfImp::Entrada{" [*2*]", 1}));
    EXPECT_EQ(d.Entradas[2], (ConfImp::Entrada{"[*2*] ", 1}));
    EXPECT_EQ(d.Entradas[3], (ConfImp::Entrada{"b", 2}));
    EXPECT_EQ(d.Ultima_Seccion, 2);
    // Six sections: section 7 with its defaults, written on the next save.
    d = ConfImp::Lee_Lineas({"[*1*]", "x", "[*6*]", "0"});
    EXPECT_EQ(d.Ultima_Seccion, 7);
    // The empty sections 2 to 5 still get their markers when written, so the file keeps the
    // sections in sequence even though the input jumped from 1 to 6.
    EXPECT_EQ(ConfImp::Lineas_Fichero(d),
              QStringList({"[*1*]", "x", "[*2*]", "[*3*]", "[*4*]", "[*5*]", "[*6*]", "0", "[*7*]", "Mano de Obra",
                           "Horas", "PVP. Hora", "%Dto", "Total", "0"}));
    // Five sections get nothing.
    EXPECT_EQ(ConfImp::Lee_Lineas({"[*5*]", "x"}).Ultima_Seccion, 5);
    // No marker at all: an empty layout.
    EXPECT_EQ(ConfImp::Lee_Lineas({"1", "2"}).Num_Lineas(), 0);
}

TEST(ConfImpLineas, TextosDeEmpresaYConformidad)
{
    const ConfImp::Disposicion d = confImpDe(2, 1);
    // Grown from 2 to 4 lines: every later element moves by two, the conformity count is found.
    ConfImp::Disposicion g = ConfImp::Con_Textos(d, "a\nb\nc\nd", "uno");
    EXPECT_EQ(g.Empresa(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(g.Conformidad(), QStringList({"uno"}));
    EXPECT_EQ(g.Elemento(55), 55 + 4 + 1);
    // The lines tried lie after the first block (8 to 51) and after both blocks (53 on), so a
    // shift missed in either place is noticed.
    for (int L : {8, 10, 11, 51, 53, 54, 55, 94, 101})
        EXPECT_EQ(g.Valor(L), QStringLiteral("L%1").arg(L)) << L;
    // CR LF, a final break (a last empty line), an empty text (count 0).
    g = ConfImp::Con_Textos(d, "a\r\nb\r\n", "");
    // The final break counts as a third, empty line. An empty text is different: it gives count 0,
    // not one empty line.
    EXPECT_EQ(g.Texto(7), "3");
    EXPECT_EQ(g.Empresa(), QStringList({"a", "b", ""}));
    EXPECT_EQ(g.Valor(52), "0");
    EXPECT_TRUE(g.Conformidad().isEmpty());
    // With counts 3 and 0, L53 comes straight after the count, at element 56.
    EXPECT_EQ(g.Valor(53), "L53");
}

TEST(ConfImpLineas, ConversionesDeValores)
{
    // A comma becomes a point only where the text reads as a number, on either side of an "@". A
    // point used for thousands is dropped, so "1.234,5" gives "1234.5", while an address with a
    // comma stays as it is.
    const struct {
        const char* valor;
        const char* normal;
    } normales[] = {{"12,5", "12.5"}, {"12,5@", "12.5@"}, {"0,5@3", "0.5@3"}, {"Calle Mayor, 5", "Calle Mayor, 5"},
                    {"a@b c@d", "a@b c@d"}, {"25,5", "25.5"}, {"-1,5", "-1.5"}, {" 3,2 ", " 3.2 "}, {",", ","}, {"1.234,5", "1234.5"},
                    {"1.234,5@2,5", "1234.5@2.5"}};
    for (const auto& c : normales)
        EXPECT_EQ(ConfImp::Normaliza_Decimales(QString::fromUtf8(c.valor)), QString::fromUtf8(c.normal)) << c.valor;
    // The number at the start is split from the text behind it, and is written anew: "12.50" comes
    // back as "12.5". An empty value gives "0", but a text with no number in front, such as "*x",
    // gives an empty numeric part.
    const struct {
        const char* valor;
        const char* numerica;
        const char* resto;
    } partes[] = {{"3.5*Forma de pago", "3.5", "*Forma de pago"}, {"*x", "", "*x"}, {"12.50", "12.5", ""},
                  {"", "0", ""}, {"12Tfno.:", "12", "Tfno.:"}, {"9.5@", "9.5", "@"}};
    for (const auto& c : partes) {
        EXPECT_EQ(ConfImp::Parte_Numerica(QString::fromUtf8(c.valor)), QString::fromUtf8(c.numerica)) << c.valor;
        EXPECT_EQ(ConfImp::Parte_No_Numerica(QString::fromUtf8(c.valor)), QString::fromUtf8(c.resto)) << c.valor;
    }
    // Reading stops at the first character that cannot continue the number: a comma, a second
    // point or an exponent letter. Blanks are skipped, even inside, so " - 1 . 5" is -1.5. With
    // nothing to read the result is 0.
    const struct {
        const char* valor;
        double numero;
    } numeros[] = {{"2.5cm", 2.5}, {"2,5", 2}, {"abc", 0}, {" - 1 . 5", -1.5}, {"1.2.3", 1.2}, {"", 0}, {"1e5", 1}};
    for (const auto& c : numeros)
        EXPECT_DOUBLE_EQ(ConfImp::Numero(QString::fromUtf8(c.valor)), c.numero) << c.valor;
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A value too large for the
    // integer gives 0.
    EXPECT_EQ(ConfImp::Entero("2.5"), 2);
    EXPECT_EQ(ConfImp::Entero("3.5"), 4);
    EXPECT_EQ(ConfImp::Entero("99999999999999999999999"), 0);
}

TEST(ConfImpLineas, PanelDeTotalesPorLaMismaRegla)
{
    ConfImp::Disposicion d = confImpDe(2, 3);
    for (int L : {73, 76, 79, 82, 85})
        d.Fija(L, "0");
    d.Fija(76, "1");
    d.Fija(85, "1");
    const auto v = Universal::Columnas_Visibles([&d](int k) { return d.Texto(k); });
    EXPECT_EQ(v, (std::array<bool, 5>{true, false, true, true, true}));
}

// Layouts are saved in the data folder, while the initial layout used to restore them is looked
// for in the program folder. GoogleTest builds the fixture anew for each test, so files do not
// carry over.
class ConfImpFichero : public ::testing::Test {
protected:
    testing_support::TempDataFolder m_datos;
    testing_support::TempProgramFolder m_programa;
};

TEST_F(ConfImpFichero, LeerYGrabarDejaLosMismosBytes)
{
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    const QByteArray modelo = testing_support::readFile(m_datos.file("ModeloConfImp.ini"));
    EXPECT_EQ(modelo, confImpBytes(ConfImp::Disposicion_Inicial()));
    // The initial layout is complete: seven sections of their sizes. The invoices' file is the
    // template with the type's title.
    auto d = ConfImp::Lee_Disposicion("ConfImpFact.ini");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Valor(11), "Factura");
    ConfImp::Disposicion conTitulo = ConfImp::Lee_Lineas(ConfImp::Disposicion_Inicial());
    ASSERT_TRUE(conTitulo.Fija(11, "Factura"));
    const QByteArray factura = confImpBytes(ConfImp::Lineas_Fichero(conTitulo));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), factura);
    EXPECT_EQ(d->Ultima_Seccion, 7);
    EXPECT_EQ(d->Num_Lineas(), 101 + d->Empresa().size() + d->Conformidad().size());
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion("ConfImpFact.ini", *d, false));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), factura);
    // The last argument of the save goes to a ".pre" file beside the layout: false is written as
    // 0. Muestra_Precios reads it back, and 1 there means prices are hidden.
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.pre")), "0\r\n");
    const auto otra = ConfImp::Lee_Disposicion("ConfImpFact.ini");
    ASSERT_TRUE(otra);
    EXPECT_EQ(*otra, *d);
    // The template is not written again over a changed one.
    testing_support::writeFile(m_datos.file("ModeloConfImp.ini"), "[*1*]\r\n");
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    EXPECT_EQ(testing_support::readFile(m_datos.file("ModeloConfImp.ini")), "[*1*]\r\n");
}

TEST_F(ConfImpFichero, FinesDeLineaYComas)
{
    // A lone CR and a lone LF end a line; commas of numbers are written with points.
    testing_support::writeFile(m_datos.file("ConfImpAlb.ini"), "[*1*]\r1,5\nCalle Mayor, 5\r\n12,5@\r\n");
    auto d = ConfImp::Lee_Disposicion("ConfImpAlb.ini");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Num_Lineas(), 3);
    // Reading keeps the comma as stored; the change to a point comes with the save below.
    EXPECT_EQ(d->Texto(1), "1,5");
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion("ConfImpAlb.ini", *d, true));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpAlb.ini")), "[*1*]\r\n1.5\r\nCalle Mayor, 5\r\n12.5@\r\n");
    EXPECT_FALSE(ConfImp::Muestra_Precios("ConfImpAlb.ini"));
}

TEST_F(ConfImpFichero, PreciosDosPreciosYSerie)
{
    // Without a ".pre" file prices are shown. Below, only 1, with or without blanks around it,
    // hides them; 2 does not.
    EXPECT_TRUE(ConfImp::Muestra_Precios("ConfImpFact.ini"));
    for (const char* v : {" 1 ", "1"}) {
        testing_support::writeFile(m_datos.file("ConfImpFact.pre"), QByteArray(v) + "\r\n");
        EXPECT_FALSE(ConfImp::Muestra_Precios("ConfImpFact.ini")) << v;
    }
    for (const char* v : {"0", "2"}) {
        testing_support::writeFile(m_datos.file("ConfImpFact.pre"), QByteArray(v) + "\r\n");
        EXPECT_TRUE(ConfImp::Muestra_Precios("ConfImpFact.ini")) << v;
    }
    // A missing "bases.ini" counts as no, the same as 0.
    EXPECT_FALSE(ConfImp::Imprime_2_Precios());
    testing_support::writeFile(m_datos.file("bases.ini"), " 0 \r\n");
    EXPECT_FALSE(ConfImp::Imprime_2_Precios());
    testing_support::writeFile(m_datos.file("bases.ini"), "1\r\n");
    EXPECT_TRUE(ConfImp::Imprime_2_Precios());
    // The series copy is made once and never again.
    EXPECT_EQ(ConfImp::Nombre_Serie("ConfImpFact.ini", ""), "ConfImpFact.ini");
    testing_support::writeFile(m_datos.file("ConfImpFact.ini"), "[*1*]\r\nbase\r\n");
    // Asking for the name of a series also creates its file, as a copy of the base layout at that
    // moment. Later changes to the base do not reach it.
    EXPECT_EQ(ConfImp::Nombre_Serie("ConfImpFact.ini", "B"), "ConfImpFactB.ini");
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFactB.ini")), "[*1*]\r\nbase\r\n");
    testing_support::writeFile(m_datos.file("ConfImpFact.ini"), "[*1*]\r\notra\r\n");
    ConfImp::Nombre_Serie("ConfImpFact.ini", "B");
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFactB.ini")), "[*1*]\r\nbase\r\n");
    // The series letter goes before the extension, so a name without a point gives an empty
    // result.
    EXPECT_EQ(ConfImp::Nombre_Serie("sinpunto", "B"), "");
}

TEST_F(ConfImpFichero, FallosDeGrabarYRestaurar)
{
    testing_support::writeFile(m_datos.file("ConfImpFact.ini"), "[*1*]\r\nvieja\r\n");
    const ConfImp::Disposicion nueva = ConfImp::Lee_Lineas({"[*1*]", "nueva"});
    QString error;
    {
        // The block limits the simulated full disk to this one save.
        platform::FailingWritesForTest lleno(ENOSPC);
        EXPECT_FALSE(ConfImp::Graba_Configuraciones_Impresion("ConfImpFact.ini", nueva, false, &error));
    }
    EXPECT_EQ(error, "No se pudo guardar la configuración de impresión \"ConfImpFact.ini\": " + platform::writeErrorText(ENOSPC));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), "[*1*]\r\nvieja\r\n");
    // A name that leads out of the data folder is refused.
    EXPECT_FALSE(ConfImp::Graba_Configuraciones_Impresion("../ConfImpFact.ini", nueva, false, &error));
    // Read-only folder and file (as root, where modes do not bind, the write fails as there).
    if (::geteuid() == 0) {
        platform::FailingWritesForTest soloLectura(EACCES);
        EXPECT_FALSE(ConfImp::Graba_Configuraciones_Impresion("ConfImpFact.ini", nueva, false, &error));
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(m_datos.file("ConfImpFact.ini")).constData(), 0400), 0);
        // The file's mode stops writing in place, and the folder's mode stops creating or renaming
        // a file there, so both ways of saving are closed. The folder must be writable again
        // afterwards for the rest of the test to save into it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_datos.path()).constData(), 0500), 0);
        EXPECT_FALSE(ConfImp::Graba_Configuraciones_Impresion("ConfImpFact.ini", nueva, false, &error));
        ::chmod(QFile::encodeName(m_datos.path()).constData(), 0700);
        ::chmod(QFile::encodeName(m_datos.file("ConfImpFact.ini")).constData(), 0600);
    }
    EXPECT_TRUE(error.startsWith("No se pudo guardar la configuración de impresión \"ConfImpFact.ini\": "));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), "[*1*]\r\nvieja\r\n");
    // Restore: missing initial layout; then present.
    EXPECT_FALSE(ConfImp::Restaura_Configuracion_Inicial("ConfImpFact.ini", &error));
    EXPECT_EQ(error, "No se encuentra la configuración inicial \"ConfImp.ini\" en la carpeta del programa. La "
                     "configuración no ha cambiado.");
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), "[*1*]\r\nvieja\r\n");
    testing_support::writeFile(m_programa.file("ConfImp.ini"), "[*1*]\r\ninicial\r\n");
    EXPECT_TRUE(ConfImp::Restaura_Configuracion_Inicial("ConfImpFact.ini", &error));
    EXPECT_EQ(testing_support::readFile(m_datos.file("ConfImpFact.ini")), "[*1*]\r\ninicial\r\n");
}

// The child: saves two versions of a layout one after the other until it is killed.
TEST(ConfImpGrabado, DISABLED_GrabaSinFin)
{
    platform::setDataFolder(qEnvironmentVariable("VENDARO_PRUEBA_CONFIMP"));
    // The two versions differ in size and content, so a file cut short or mixed from both would
    // match neither.
    const ConfImp::Disposicion d[2] = {confImpDe(2, 0), confImpDe(5, 3)};
    // One complete save comes before the parent is told, so there is a whole file on disk however
    // early the kill arrives.
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion("ConfImpAlb.ini", d[0], false));
    testing_support::tellReady();
    // Odd rounds save the larger layout with the flag set, even rounds the smaller one without it.
    for (int i = 1;; ++i)
        ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion("ConfImpAlb.ini", d[i % 2], i % 2 == 1));
}

// The folder is kept across the three rounds, so each new child starts on what the killed one left
// behind.
TEST(ConfImpGrabado, MatadoAMitadQuedaEntero)
{
    testing_support::TempDataFolder datos;
    const QSet<QByteArray> validos = {confImpBytes(ConfImp::Lineas_Fichero(confImpDe(2, 0))),
                                      confImpBytes(ConfImp::Lineas_Fichero(confImpDe(5, 3)))};
    for (int vez = 0; vez < 3; ++vez) {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ConfImpGrabado.DISABLED_GrabaSinFin"),
                                        {{QStringLiteral("VENDARO_PRUEBA_CONFIMP"), datos.path()}});
        ASSERT_TRUE(testing_support::waitForLine(hijo)) << hijo.readAllStandardOutput().toStdString();
        // A random wait of 20 to 219 ms makes the kill land at a different point of the saving
        // loop.
        QThread::msleep(20 + QRandomGenerator::global()->bounded(200));
        hijo.kill();
        // The child must be gone before the files are read, or it could still be changing them.
        hijo.waitForFinished();
        EXPECT_TRUE(validos.contains(testing_support::readFile(datos.file("ConfImpAlb.ini"))));
        // The layout and its ".pre" file are checked separately: a kill between the two writes may
        // leave them from different saves, and the test accepts that.
        const QByteArray pre = testing_support::readFile(datos.file("ConfImpAlb.pre"));
        EXPECT_TRUE(pre == "0\r\n" || pre == "1\r\n") << pre.toStdString();
    }
}
