/*
 * Checks what reaches the devices of a till: paper cut, cash drawer, customer display, text
 * printout and scale, along with the reading of external bar codes. Settings are written to files,
 * a function is called, and the bytes are read at the other end of a pseudo-terminal that takes
 * the place of the serial port. Drawer openings are also followed into their log database, under a
 * fixed clock. The settings are read again on each call, so a test can rewrite them between two
 * checks. The scale tests need a second thread, since the reader waits for an answer.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <thread>

#include "common/fixtures.h"
#include "common/golden.h"
#include "foundation/actualiza.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "pos/CBarExt.h"
#include "pos/ConfTicket.h"
#include "pos/Universal.h"
#include "pos/pos_fixture.h"

using namespace ConfTicket;
using pos_test::confLines;
using pos_test::hex;
using pos_test::PosFolders;
using pos_test::PseudoTerminal;
using testing_support::readFile;

namespace {

// The drawer log rows as "Usuario|Fecha".
QStringList filasCajon(const PosFolders& f)
{
    QStringList filas;
    // A database that cannot be opened gives an empty list as well, so the tests that expect no
    // rows create the log first.
    auto db = platform::Database::open(f.file(QStringLiteral("Cajon.mdb")));
    if (!db)
        return filas;
    auto rs = db->openRecordset(QStringLiteral("SELECT Usuario, Fecha FROM Aperturas"));
    for (; rs && !rs->eof(); rs->moveNext())
        filas << rs->value(QStringLiteral("Usuario")).toString() + u'|' + rs->value(QStringLiteral("Fecha")).toString();
    return filas;
}

// Default series settings with the drawer (and cut) on COM3, a pseudo-terminal.
class DispositivosTest : public ::testing::Test {
protected:
    // Replaces the default series' whole settings file, so nothing from an earlier call within the
    // test carries over. The printer itself stays on COM3 whatever drawer port is given.
    void serie(const QString& corte, const QString& apertura, const QString& visor,
               const QString& cajon = QStringLiteral("COM3 (Serie 3)"))
    {
        f.lines(QStringLiteral("ConfImpTicket.ini"),
                confLines(QStringLiteral(" 2 "), QStringLiteral("COM3 (Serie 3)"), QStringLiteral("chr(27) + chr(64)"),
                          corte, apertura, visor, cajon));
    }
    PosFolders f;
    PseudoTerminal com3 {"VENDARO_PORT_COM3"};
    // Log rows carry the time as one run of digits; this moment is stored as 20240315093007.
    testing_support::FixedClock reloj {QDateTime(QDate(2024, 3, 15), QTime(9, 30, 7))};
};

TEST_F(DispositivosTest, PaperCutGoesToTheDrawerPort)
{
    ASSERT_TRUE(com3.ok());
    serie(QStringLiteral("chr(29) + chr(86) + chr(1) + chr(0)"), Sin_Apertura, QString());
    EXPECT_TRUE(Corta_Papel(QString()));
    // The configured bytes 1d 56 01 00 go out between a fixed 1b 64 05 and a closing line break.
    EXPECT_EQ(com3.read().toHex(), hex("1b64051d5601000d0a").toHex());

    // A drawer on the printer: the printer's port (here COM3 too).
    serie(QStringLiteral("chr(29) + chr(86)"), Sin_Apertura, QString(), Cajon_En_Impresora);
    EXPECT_TRUE(Corta_Papel(QString()));
    EXPECT_EQ(com3.read().toHex(), hex("1b64051d560d0a").toHex());

    // Without a cut nothing is sent.
    serie(Sin_Corte, Sin_Apertura, QString());
    EXPECT_TRUE(Corta_Papel(QString()));
    EXPECT_EQ(com3.read(100), QByteArray());
}

// The second argument of Abre_Cajon asks for a log row. The third opens the drawer whatever the
// user's profile says; when it is false, the third digit of the profile decides.
TEST_F(DispositivosTest, DrawerOpensUnderItsRightAndIsLogged)
{
    ASSERT_TRUE(com3.ok());
    Principal::Crea_Cajon();
    serie(Sin_Corte, QStringLiteral("chr(27) + chr(7) + chr(5) + chr(5) + chr(7); (OKI 1)"), QString());
    // The apostrophe checks that a name containing the SQL quote character reaches the log
    // unchanged.
    Basico::Vendedor_Actual = QStringLiteral("O'Brien");
    Basico::Perfil_Actual = QStringLiteral("11000000000");

    // The third digit of the profile is 0 and the opening is not forced, so nothing is sent or
    // logged. The call still returns true: a missing right is not reported as a failure.
    EXPECT_TRUE(Abre_Cajon(QString(), true, false));
    EXPECT_EQ(com3.read(100), QByteArray());
    EXPECT_TRUE(filasCajon(f).isEmpty());

    EXPECT_TRUE(Abre_Cajon(QString(), true, true));
    EXPECT_EQ(com3.read().toHex(), hex("1b070505070d0a").toHex());
    EXPECT_EQ(filasCajon(f), QStringList {QStringLiteral("O'Brien|20240315093007")});

    Basico::Perfil_Actual = QStringLiteral("11100000000");
    EXPECT_TRUE(Abre_Cajon(QString(), false, false));
    EXPECT_EQ(com3.read().toHex(), hex("1b070505070d0a").toHex());
    // The drawer opened again, but without asking for a log row, so there is still just the
    // earlier one.
    EXPECT_EQ(filasCajon(f).size(), 1);
}

TEST_F(DispositivosTest, DrawerOnTheCallersDatabaseAndWithoutSequence)
{
    ASSERT_TRUE(com3.ok());
    Principal::Crea_Cajon();
    serie(Sin_Corte, Sin_Apertura, QString());
    auto db = platform::Database::open(f.file(QStringLiteral("Cajon.mdb")));
    ASSERT_TRUE(db);
    // Without an opening sequence there is nothing to send, and no row is logged either, though
    // logging was asked for.
    EXPECT_TRUE(Abre_Cajon(*db, QString(), true, true));
    EXPECT_TRUE(filasCajon(f).isEmpty());

    serie(Sin_Corte, QStringLiteral("chr(28)"), QString());
    // The log row is written through the caller's connection and inside its transaction. It must
    // be committed before filasCajon looks for it, because that opens the database anew.
    ASSERT_TRUE(db->beginWrite());
    EXPECT_TRUE(Abre_Cajon(*db, QString(), true, true));
    ASSERT_TRUE(db->commit());
    EXPECT_EQ(com3.read().toHex(), hex("1c0d0a").toHex());
    // No seller has been set in this test, so the part before the bar is empty.
    EXPECT_EQ(filasCajon(f), QStringList {QStringLiteral("|20240315093007")});
}

// A drawer attached to the printer follows the printer: with a port the bytes go to that port, and
// with a named printer they go to its queue through lp, as raw data on standard input.
TEST_F(DispositivosTest, DrawerOnThePrinterUsesItsPortOrItsQueue)
{
    ASSERT_TRUE(com3.ok());
    serie(Sin_Corte, QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240); (generica)"), QString(),
          Cajon_En_Impresora);
    EXPECT_TRUE(Abre_Cajon(QString(), false, true));
    EXPECT_EQ(com3.read().toHex(), hex("1b70003cf00d0a").toHex());

    QStringList llamada;
    QByteArray entrada;
    // The runner replaces the real program and keeps its arguments and input. It holds references
    // to local variables, so it has to be taken out again before the test ends.
    platform::setSystemProgramRunner([&](const QString& n, const QStringList& a, const QByteArray& in) {
        llamada = QStringList {n} + a;
        entrada = in;
        return true;
    });
    f.lines(QStringLiteral("ConfImpTicket.ini"),
            confLines(QStringLiteral(" 1 "), QStringLiteral("Bixolon SRP"), QString(), Sin_Corte,
                      QStringLiteral("chr(28)"), QString(), Cajon_En_Impresora));
    EXPECT_TRUE(Abre_Cajon(QString(), false, true));
    platform::setSystemProgramRunner({});
    EXPECT_EQ(llamada, (QStringList {QStringLiteral("lp"), QStringLiteral("-d"), QStringLiteral("Bixolon SRP"),
                                     QStringLiteral("-o"), QStringLiteral("raw")}));
    EXPECT_EQ(entrada, hex("1c0d0a"));
}

TEST_F(DispositivosTest, PortTextsThatAreFilesOrInvalid)
{
    // The description in brackets is dropped and the plain name left over becomes a file of the
    // data folder, which receives the same bytes a port would.
    serie(Sin_Corte, QStringLiteral("chr(28)"), QString(), QStringLiteral("cajon.txt (fichero)"));
    EXPECT_TRUE(Abre_Cajon(QString(), false, true));
    EXPECT_EQ(readFile(f.file(QStringLiteral("cajon.txt"))), hex("1c0d0a"));

    serie(Sin_Corte, QStringLiteral("chr(28)"), QString(), QStringLiteral("../cajon.txt"));
    QString error;
    // A path that climbs out of the data folder makes the call fail with a message for the user,
    // and no file is created.
    EXPECT_FALSE(Abre_Cajon(QString(), false, true, &error));
    EXPECT_EQ(error, QStringLiteral("El puerto \"../cajon.txt\" no es válido."));
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("../cajon.txt"))));
}

TEST_F(DispositivosTest, DisplayLineIsFittedToItsWidth)
{
    ASSERT_TRUE(com3.ok());
    serie(Sin_Corte, Sin_Apertura, QStringLiteral("COM3 (Serie 3)^8"));
    QString texto = QStringLiteral("PAN");
    EXPECT_TRUE(Imprime_Visor(texto, true));
    // The width follows the caret. With 8 columns and right alignment, "PAN" gets five spaces in
    // front, and the line goes out between two line breaks. The caller's text is changed to the
    // fitted line as well, without the breaks.
    EXPECT_EQ(com3.read(), QByteArray("\r\n     PAN\r\n"));
    EXPECT_EQ(texto, QStringLiteral("     PAN"));

    // Longer text is cut from the right, a caret with no number means a width of 0, and no caret
    // at all means 20. Padding counts characters, so one accented letter in 5 columns takes four
    // spaces. A setting without a display sends nothing and still succeeds.
    const struct {
        const char* visor;
        const char* texto;
        bool derecha;
        const char* enviado;
    } casos[] = {
        {"COM3 (Serie 3)^8", "PAN", false, "\r\nPAN     \r\n"},
        {"COM3 (Serie 3)^4", "PANADERIA", false, "\r\nPANA\r\n"},
        {"COM3 (Serie 3)^", "PAN", false, "\r\n\r\n"},
        {"COM3^5", "Ñ", true, "\r\n    \xd1\r\n"},
        {"COM3 (Serie 3)", "AB", false, "\r\nAB                  \r\n"},
        {"Sin Visor^20", "PAN", false, ""},
        {"Sin Visor", "PAN", false, ""},
        {"", "PAN", false, ""},
    };
    for (const auto& c : casos) {
        serie(Sin_Corte, Sin_Apertura, QString::fromLatin1(c.visor));
        EXPECT_TRUE(Imprime_Visor(QString::fromUtf8(c.texto), c.derecha)) << c.visor;
        EXPECT_EQ(com3.read(100), QByteArray(c.enviado)) << c.visor;
    }
}

TEST_F(DispositivosTest, SeriesDisplayGetsItsOwnLine)
{
    ASSERT_TRUE(com3.ok());
    // Series B gets its own file next to the default one, since the function under test compares
    // the displays of both.
    const auto serieB = [this](const QString& visor) {
        f.lines(QStringLiteral("ConfImpTicketB.ini"),
                confLines(QStringLiteral(" 2 "), QStringLiteral("COM3 (Serie 3)"), QStringLiteral("chr(27) + chr(64)"),
                          Sin_Corte, Sin_Apertura, visor, QStringLiteral("COM3 (Serie 3)")));
    };
    // The text goes out as given, with one line break after it and none before. The width is not
    // applied: the 12 characters of the total are sent whole to a display of 8.
    const struct {
        const char* defecto;
        const char* visorB;
        const char* enviado;
    } casos[] = {
        {"", "COM3 (Serie 3)^20", "TOTAL: 12,50\r\n"},
        {"Sin Visor", "COM3^8", "TOTAL: 12,50\r\n"},
        // The default series' display already shows it.
        {"COM3 (Serie 3)^20", "COM3 (Serie 3)^20", ""},
        {"", "Sin Visor", ""},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        serie(Sin_Corte, Sin_Apertura, QString::fromLatin1(c.defecto));
        serieB(QString::fromLatin1(c.visorB));
        EXPECT_TRUE(Imprime_Visor_Serie(QStringLiteral("B"), QStringLiteral("TOTAL: 12,50"))) << c.visorB;
        EXPECT_EQ(com3.read(100), QByteArray(c.enviado)) << c.defecto << " / " << c.visorB;
    }

    // A port text that names a folder is never written to.
    serie(Sin_Corte, Sin_Apertura, QString());
    serieB(QStringLiteral("../visor.txt"));
    QString error;
    EXPECT_FALSE(Imprime_Visor_Serie(QStringLiteral("B"), QStringLiteral("TOTAL: 1"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("../visor.txt"))));
}

TEST_F(DispositivosTest, WelcomeShowsTheCompanyName)
{
    ASSERT_TRUE(com3.ok());
    serie(Sin_Corte, Sin_Apertura, QStringLiteral("COM3 (Serie 3)^10"));
    Mensaje_Visor_Bienvenida();
    // Two display lines are sent, each between its own line breaks: the name padded to 10 columns,
    // then 10 spaces that clear the second line.
    EXPECT_EQ(com3.read(), QByteArray("\r\nEMPRESA   \r\n\r\n          \r\n"));
}

TEST_F(DispositivosTest, TextPrintoutOnAPort)
{
    ASSERT_TRUE(com3.ok());
    serie(Sin_Corte, Sin_Apertura, QString());
    testing_support::writeFile(f.file(QStringLiteral("CarTicket.ini")), " 40 \r\n 2 \r\n");
    // Text and port are both changed by the call: the port loses its description, and the text
    // gains the printer commands in front but not the margin.
    QString texto = QStringLiteral("Ñu\r\n");
    QString puerto = QStringLiteral("COM3 (Serie 3)");
    EXPECT_TRUE(Universal::Imprime_LPT1(texto, puerto, QString()));
    // The commands 1b 40 and 1b 74 10 come first, then the margin of two spaces, the text and a
    // line break. The break that ends the text leaves one more line holding just the margin.
    EXPECT_EQ(com3.read().toHex(), hex("1b401b74102020d1750d0a20200d0a").toHex());
    EXPECT_EQ(puerto, QStringLiteral("COM3"));
    EXPECT_EQ(texto, QStringLiteral("\x1b@\x1bt\x10Ñu\r\n"));
}

// Line feeds are removed after splitting, not before. In "CD\r\n" the leftover line feed still
// counts as a piece and becomes a line with only the margin, whereas "AB\r" leaves nothing behind
// and gives one line. A negative margin counts as none.
TEST(LineasImpresion, SplitAtCarriageReturns)
{
    const struct {
        const char* texto;
        int margen;
        QStringList lineas;
    } casos[] = {
        {"AB\r\nCD\r\n", 3, {QStringLiteral("   AB"), QStringLiteral("   CD"), QStringLiteral("   ")}},
        {"AB\r\nCD", 0, {QStringLiteral("AB"), QStringLiteral("CD")}},
        {"AB\r", 1, {QStringLiteral(" AB")}},
        {"A\nB", -2, {QStringLiteral("AB")}},
        {"", 3, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Universal::Lineas_Impresion(QString::fromLatin1(c.texto), c.margen), c.lineas) << c.texto;
}

TEST(CBarExt, ExternalCodesCutAmountAndConcept)
{
    PosFolders f;
    EXPECT_FALSE(CBarExt::Activo_Otro_Codigo());
    EXPECT_TRUE(CBarExt::Es_Codigo_Externo(QStringLiteral("2500120012340")));
    // By default the amount is the 5 digits from position 8, counting from 1, with two decimals:
    // "01234" gives 12.34. The concept number is the 4 digits from position 4, here "0120".
    EXPECT_FLOAT_EQ(CBarExt::Devuelve_Importe(QStringLiteral("2500120012340")), 12.34f);
    EXPECT_EQ(CBarExt::Devuelve_Concepto(QStringLiteral("2500120012340")), QStringLiteral("Varios nº: 0120"));
    EXPECT_FALSE(CBarExt::Es_Codigo_Externo(QStringLiteral("2")));
    // The prefix alone decides whether a code is external, so a short one is accepted. Its concept
    // takes the digits there are, and an amount that starts beyond the end is 0.
    EXPECT_TRUE(CBarExt::Es_Codigo_Externo(QStringLiteral("2512")));
    EXPECT_EQ(CBarExt::Devuelve_Concepto(QStringLiteral("2512")), QStringLiteral("Varios nº: 2"));
    EXPECT_FLOAT_EQ(CBarExt::Devuelve_Importe(QStringLiteral("2512")), 0.0f);
    // Unlike several ticket settings, these defaults are used without creating the file.
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("OCBar.ini"))));

    // The lines are start, length and decimals of the amount, start and length of the concept, its
    // caption, the switch and the prefix. Six digits from position 7 give "001250", which is 1.25
    // with three decimals. The port would be a ninth line; without it the port is empty.
    f.lines(QStringLiteral("OCBar.ini"), {QStringLiteral("7"), QStringLiteral("6"), QStringLiteral("3"),
                                          QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("Peso nº:"),
                                          QStringLiteral("1"), QStringLiteral("21")});
    EXPECT_TRUE(CBarExt::Activo_Otro_Codigo());
    EXPECT_TRUE(CBarExt::Es_Codigo_Externo(QStringLiteral("2101230012503")));
    EXPECT_FLOAT_EQ(CBarExt::Devuelve_Importe(QStringLiteral("2101230012503")), 1.25f);
    EXPECT_EQ(CBarExt::Devuelve_Concepto(QStringLiteral("2101230012503")), QStringLiteral("Peso nº: 0123"));
    EXPECT_FALSE(CBarExt::Es_Codigo_Externo(QStringLiteral("2201230012503")));
    EXPECT_EQ(CBarExt::Devuelve_Puerto(), QString());

    // With no decimals the same digits "01234" are worth 1234. Spaces around the switch and the
    // prefix are ignored.
    f.lines(QStringLiteral("OCBar.ini"), {QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("0"),
                                          QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("X"),
                                          QStringLiteral(" 1 "), QStringLiteral(" 25 "), QStringLiteral("COM2 (Serie 2)")});
    EXPECT_FLOAT_EQ(CBarExt::Devuelve_Importe(QStringLiteral("2500120012340")), 1234.0f);
    EXPECT_TRUE(CBarExt::Es_Codigo_Externo(QStringLiteral("2500120012340")));
    EXPECT_EQ(CBarExt::Devuelve_Puerto(), QStringLiteral("COM2"));
}

// The other end of the scale: waits for the request, then answers.
void answerScale(PseudoTerminal& pty, QByteArray* request, const QByteArray& answer)
{
    *request = pty.read(150);
    pty.write(answer);
}

TEST(Balanza, ReadsTheAnswerOfTheScale)
{
    PosFolders f;
    PseudoTerminal com2("VENDARO_PORT_COM2");
    ASSERT_TRUE(com2.ok());
    f.lines(QStringLiteral("OCBar.ini"), {QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("2"),
                                          QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("X"),
                                          QStringLiteral("0"), QStringLiteral("25"), QStringLiteral("COM2 (Serie 2)")});
    for (const auto& [respuesta, lectura] :
         {std::pair {QByteArray(" 1,234kg\x03"), "1.234"}, std::pair {QByteArray("  0,750kg\r"), "0.75"},
          std::pair {QByteArray("kg\r"), "0"}}) {
        QByteArray peticion;
        // Lee_Balanza sends its request and waits, so the scale has to answer from another thread.
        // The terminal is passed by reference, because both sides must use the same one.
        std::thread otro(answerScale, std::ref(com2), &peticion, respuesta);
        const QString leida = CBarExt::Lee_Balanza();
        // The request is stored by the other thread and may be looked at only after the join.
        otro.join();
        EXPECT_EQ(peticion, QByteArray("$\r\n"));
        // The decimal comma becomes a point and final zeros go, so "0,750" reads as 0.75. An
        // answer without digits reads as 0, which is different from the empty text given when no
        // answer comes.
        EXPECT_EQ(leida, QString::fromLatin1(lectura)) << respuesta.constData();
    }
}

TEST(Balanza, ASilentScaleGivesAnEmptyReading)
{
    PosFolders f;
    PseudoTerminal com2("VENDARO_PORT_COM2");
    ASSERT_TRUE(com2.ok());
    // The waiting time is shared by later readings, so the old value is kept and put back at the
    // end.
    const int antes = CBarExt::Espera_Balanza();
    CBarExt::Fija_Espera_Balanza(300);
    // A port where nobody answers, a text that names no scale and a path out of the folder end
    // alike: one message and an empty reading.
    for (const QString& puerto : {QStringLiteral("COM2 (Serie 2)"), QStringLiteral("Sin balanza"), QStringLiteral("../balanza")}) {
        f.lines(QStringLiteral("OCBar.ini"), {QStringLiteral("8"), QStringLiteral("5"), QStringLiteral("2"),
                                              QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("X"),
                                              QStringLiteral("0"), QStringLiteral("25"), puerto});
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        EXPECT_EQ(CBarExt::Lee_Balanza(), QString());
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("No se ha podido leer la balanza.")});
    }
    CBarExt::Fija_Espera_Balanza(antes);
}

} // namespace
