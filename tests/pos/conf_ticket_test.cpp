/*
 * Checks how the ticket settings of a series are created, read and saved, and how printer
 * sequences written as chr() text become bytes. A test that touches files starts with a
 * PosFolders, which supplies a data folder and a till folder; it then writes settings, calls the
 * getters and compares the results and the files left on disk. Reading can also write: several
 * getters create or complete their file, so the order of calls within a test matters. Some results
 * travel through globals such as SerieT, Variables and Fuentes_Ticket_Grafico, which one call
 * fills and a later check reads.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/fixtures.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/ConfTicket.h"
#include "pos/LogoTicket.h"
#include "pos/pos_fixture.h"

using namespace ConfTicket;
using pos_test::confLines;
using pos_test::hex;
using pos_test::PosFolders;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The number is taken from the brackets whatever word stands before them, so "Codigo (27)" gives
// 1b just as chr(27) does. That is why a description after ";" or "//" has to be dropped first:
// the bracketed text in "; (Epson 1)" must add no byte.
TEST(TraduceCodigo, SequencesGiveOneBytePerCode)
{
    // Numbers may be decimal, hexadecimal (&H1D is 29, byte 1d) or octal (&O33 is 27, byte 1b).
    // Halves round to the even number, so 2.5 gives 02 and 3.5 gives 04. A code outside one byte,
    // such as 300 or -1, and an unclosed bracket or quote give nothing, while a quoted number
    // inside chr() counts as zero.
    const struct {
        const char* linea;
        const char* bytes;
    } casos[] = {
        {"chr(27) + chr(24) ; (x)", "1b18"},
        {"+chr(27)++chr(109)", "1b6d"},
        {"chr( &H1D )+chr(86)", "1d56"},
        {"chr(2.5)+chr(3.5)", "0204"},
        {"chr(250)", "fa"},
        {"\"p\"", "70"},
        {"chr(300)", ""},
        {"chr(27", ""},
        {"\"p", ""},
        {"chr(&O33)", "1b"},
        {"x)chr(27", ""},
        {"Codigo (27)", "1b"},
        {"chr(27) + \"m\"; (Epson 1)", "1b6d"},
        {"chr(27) + \"p\" + chr(0) + chr(25) + chr(250); (Epson TM)", "1b70001 9fa"},
        {"chr(27) + chr(112) + chr(0) + chr(60) + chr(240)        // generica", "1b70003cf0"},
        {"chr(27)+chr(112)+chr(0)+chr(60)+chr(240)//generica", "1b70003cf0"},
        {"chr(\"27\")", "00"},
        {"texto", ""},
        {"chr(-1)", ""},
        {"\"Ñ\"", "d1"},
    };
    for (const auto& c : casos) {
        // Spaces in the expected text are dropped before decoding, so "1b70001 9fa" stands for 1b
        // 70 00 19 fa, whose last two bytes are the codes 25 and 250.
        QByteArray esperado = QByteArray::fromHex(QByteArray(c.bytes).replace(' ', ""));
        EXPECT_EQ(Traduce_Secuencia(QString::fromUtf8(c.linea)).toHex(), esperado.toHex()) << c.linea;
    }
}

// With neither a template nor a printer to name, the new file must equal the stored default byte
// for byte, line ends included.
TEST(CreaTicket, WithoutPrinterMatchesTheGoldenFile)
{
    PosFolders f;
    ASSERT_TRUE(Crea_Ticket(Fichero_Conf(QStringLiteral("A"))));
    EXPECT_EQ(readFile(f.file(QStringLiteral("ConfImpTicketA.ini"))),
              readFile(testing_support::testData(QStringLiteral("ConfImpTicket_defecto.ini")), "missing"));
}

TEST(CreaTicket, NamesTheFirstPrinterOrCopiesTheTemplate)
{
    PosFolders f;
    // The printer list comes from a function set here, so the result does not depend on the queues
    // installed on the machine running the test.
    Fija_Lista_Impresoras([] { return QStringList {QStringLiteral("TM-T20"), QStringLiteral("Oficina")}; });
    // Series B has no settings file yet; asking for its printer creates one that names the first
    // entry of the list.
    EXPECT_EQ(Impresora_Tickets(QStringLiteral("B")), QStringLiteral("TM-T20"));
    EXPECT_FALSE(Puerto_LPT1(QStringLiteral("B")));

    // The template is far shorter than a full settings file, which shows that it is copied as it
    // stands: it is neither completed nor given the name of a printer, though the list is still
    // set.
    writeFile(f.file(QStringLiteral("ConfImpTicket.ini")), "PLANTILLA\r\n0\r\n");
    ASSERT_TRUE(Crea_Ticket(Fichero_Conf(QStringLiteral("C"))));
    EXPECT_EQ(readFile(f.file(QStringLiteral("ConfImpTicketC.ini"))), QByteArray("PLANTILLA\r\n0\r\n"));
}

// A settings file holding a page layout (an earlier desk made the layout of tickets there) is made
// again as a missing one, the template first when the series' copies it; one of a till's own,
// whatever its company line, stays as it is.
TEST(CreaTicket, APageLayoutInItsPlaceIsMadeAgain)
{
    const QByteArray disposicion("[*1*]\r\n\r\n1\r\n1\r\n4\r\n0.5\r\n");
    // The company line of this file also begins with a bracket, so a bracket alone must not be
    // taken as the mark of a page layout.
    const QByteArray propia("[Tienda] Sur\r\n0\r\nN. Ticket: \r\n");
    const QByteArray defecto = readFile(testing_support::testData(QStringLiteral("ConfImpTicket_defecto.ini")), "missing");
    // The first two texts are the files before the call and the last two what they must hold after
    // asking for series B. In the fourth case the template keeps its page layout, because series B
    // has a file of its own and nothing needs to be copied.
    const struct {
        const char* nombre;
        QByteArray plantilla, serie;   // "" for no file
        QByteArray plantillaLuego, serieLuego;
    } casos[] = {
        {"la plantilla, sin la de la serie", disposicion, "", defecto, defecto},
        {"la de la serie", propia, disposicion, propia, propia},
        {"las dos", disposicion, disposicion, defecto, defecto},
        {"la plantilla, con la de la serie", disposicion, propia, disposicion, propia},
        {"ninguna", propia, propia, propia, propia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        PosFolders f;
        const QString plantilla = f.file(QStringLiteral("ConfImpTicket.ini")), serie = f.file(QStringLiteral("ConfImpTicketB.ini"));
        // An empty text leaves the file out altogether instead of writing an empty one, since a
        // missing file and an empty one are different cases.
        if (!c.plantilla.isEmpty())
            writeFile(plantilla, c.plantilla);
        if (!c.serie.isEmpty())
            writeFile(serie, c.serie);
        Asegura_Conf(QStringLiteral("B"));
        EXPECT_EQ(readFile(serie), c.serieLuego);
        EXPECT_EQ(readFile(plantilla), c.plantillaLuego);
        // Asked for the template itself.
        Asegura_Conf(QString());
        // Asking for the template directly repairs a layout that the call for series B left alone.
        // Only the fourth case changes here: its template goes from the page layout to the
        // default, while the others already hold their final text.
        EXPECT_EQ(readFile(plantilla), c.plantillaLuego == disposicion ? defecto : c.plantillaLuego);
    }
}

// The first getter creates the file from the defaults and the later ones read it, so these values
// also describe what a new series starts with.
TEST(ConfTicketGetters, DefaultFileGivesTheDocumentedValues)
{
    PosFolders f;
    const QString s = QStringLiteral("A");
    EXPECT_EQ(Devuelve_Impresora(s), QString());   // created, prints to "LPT1 (Paralelo)"
    EXPECT_TRUE(Imprime_Hora(s));
    EXPECT_TRUE(Puerto_LPT1(s));
    EXPECT_EQ(Devuelve_Puerto_Impresora(s), QStringLiteral("LPT1"));
    EXPECT_EQ(Devuelve_Puerto_Cajon(s), QStringLiteral("Impresora"));
    EXPECT_EQ(Devuelve_Inicializa_Impresora(s), hex("1b40"));
    EXPECT_EQ(Devuelve_Corte_Papel(s), QByteArray());
    EXPECT_EQ(Devuelve_Corte_Papel_Sin_Traducir(s), QString());
    EXPECT_EQ(Devuelve_Apertura_Cajon(s), hex("1b70003cf0"));
    EXPECT_EQ(Devuelve_Apertura_Cajon_Sin_Traducir(s), Apertura_Defecto);
    // The getters leave the series they were asked for in the global SerieT, which functions
    // without a series argument, such as Ticket_Ampliado, go by.
    EXPECT_EQ(SerieT, s);
    EXPECT_EQ(Puerto_Visor(s), QString());
    // The width is 20 even though no display is set.
    EXPECT_EQ(Caracteres_Visor(s), 20);
    const Configuracion c = Carga_Configuracion_Ticket(s);
    EXPECT_EQ(c.Impresora.Puerto_Cajon, Cajon_En_Impresora);
    EXPECT_EQ(c.Impresora.Lineas_Finales, 0);
    EXPECT_TRUE(c.Imprimir_Hora);
    // The default footer has no caret, so the whole text is the message and the assistant's text
    // stays empty.
    EXPECT_EQ(c.Mensaje, QStringLiteral("IVA INCLUIDO\r\nGRACIAS POR SU VISITA"));
    EXPECT_EQ(c.Dependiente, QString());
}

// The count on the second line says how many lines of company data follow, and the position of the
// later settings depends on it. Port texts lose their description: "COM2 (Serie 2)" is returned as
// "COM2".
TEST(ConfTicketGetters, CompanyTextsAndCountLines)
{
    PosFolders f;
    QStringList l = confLines(QStringLiteral(" 2 "), QStringLiteral("COM2 (Serie 2)"), QString(), Sin_Corte,
                              Sin_Apertura, QString(), QStringLiteral("COM1 (Serie 1)"));
    f.lines(QStringLiteral("ConfImpTicket.ini"), l);
    EXPECT_EQ(Devuelve_Nombre_Empresa(), QStringLiteral("EMPRESA"));
    EXPECT_EQ(Devuelve_Datos_Empresa(), QStringLiteral("C.I.F.: B1\r\n"));
    EXPECT_EQ(Devuelve_Puerto_Impresora(QString()), QStringLiteral("COM2"));
    EXPECT_EQ(Devuelve_Puerto_Cajon(QString()), QStringLiteral("COM1"));
    EXPECT_EQ(Devuelve_Apertura_Cajon(QString()), QByteArray());

    // A count of " 0 " and of "0" skip straight to the captions.
    for (const char* cuenta : {" 0 ", "0"}) {
        l = confLines(QStringLiteral("1"), QStringLiteral("Laser"), QString(), QString(), QString(), QString());
        // Index 2 holds the single line of company data. It has to go together with the count, or
        // the reader would take it for the first caption and find each later setting one line off.
        l.removeAt(2);
        l[1] = QString::fromLatin1(cuenta);
        f.lines(QStringLiteral("ConfImpTicket.ini"), l);
        EXPECT_EQ(Devuelve_Datos_Empresa(), QString()) << cuenta;
        EXPECT_EQ(Devuelve_Impresora(QString()), QStringLiteral("Laser")) << cuenta;
    }
}

// What stands before the first caret is the assistant's text and the rest is the message, where
// further carets are kept: "A^B^C" gives "A" and "B^C". Spaces are not trimmed, and line breaks
// stay in the message.
TEST(ConfTicketGetters, FooterSplitsAtTheFirstCaret)
{
    const struct {
        const char* pie;
        const char* resena;
        const char* mensaje;
    } casos[] = {
        {"Le atendió: ^Gracias", "Le atendió: ", "Gracias"},
        {"IVA INCLUIDO\r\nGRACIAS", "", "IVA INCLUIDO\r\nGRACIAS"},
        {"^Gracias", "", "Gracias"},
        {"A^B^C", "A", "B^C"},
        {"A^", "A", ""},
        {"Le^Gracias\r\nVuelva", "Le", "Gracias\r\nVuelva"},
        {"  ^x", "  ", "x"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Devuelve_Resena_Dependiente(QString::fromUtf8(c.pie)), QString::fromUtf8(c.resena)) << c.pie;
        EXPECT_EQ(Devuelve_Mensaje(QString::fromUtf8(c.pie)), QString::fromUtf8(c.mensaje)) << c.pie;
    }
}

// The width is the first line of the file and the margin the second. A missing file is created
// with both defaults, each number written with a space on either side.
TEST(ConfTicketGetters, CarTicketIsCreatedAndCompleted)
{
    PosFolders f;
    EXPECT_EQ(Devuelve_Caracteres_Ticket(QStringLiteral("A")), 25);
    EXPECT_EQ(readFile(f.file(QStringLiteral("CarTicketA.ini"))), QByteArray(" 25 \r\n 3 \r\n"));
    EXPECT_EQ(Devuelve_Margen_Ticket(QStringLiteral("B")), 3);

    writeFile(f.file(QStringLiteral("CarTicketC.ini")), "40\r\n");
    EXPECT_EQ(Devuelve_Caracteres_Ticket(QStringLiteral("C")), 40);
    // The file has no second line, so reading the margin appends the default one and leaves the
    // existing width as it was.
    EXPECT_EQ(Devuelve_Margen_Ticket(QStringLiteral("C")), 3);
    EXPECT_EQ(readFile(f.file(QStringLiteral("CarTicketC.ini"))), QByteArray("40\r\n 3 \r\n"));

    writeFile(f.file(QStringLiteral("CarTicketD.ini")));
    // An empty file is not a missing one: the width reads as 0 instead of 25 and the file is left
    // empty. Reading the margin then adds a blank first line, so that the 3 lands on the second
    // line, where it is looked for.
    EXPECT_EQ(Devuelve_Caracteres_Ticket(QStringLiteral("D")), 0);
    EXPECT_EQ(readFile(f.file(QStringLiteral("CarTicketD.ini"))), QByteArray());
    EXPECT_EQ(Devuelve_Margen_Ticket(QStringLiteral("D")), 3);
    EXPECT_EQ(readFile(f.file(QStringLiteral("CarTicketD.ini"))), QByteArray("\r\n 3 \r\n"));
}

TEST(ConfTicketGetters, DefaultCustomerAndConceptType)
{
    PosFolders f;
    // This has to come before the default customer is asked for, because that call creates the
    // file and so changes the answer. Without a file the customer's data is not printed; with a
    // name and no second line it is, and a second line of 0 turns it off again.
    EXPECT_EQ(Imprime_Datos_Cliente(QStringLiteral("A")), std::optional<bool>(false));
    EXPECT_EQ(Devuelve_Cliente_Defecto(QStringLiteral("A")), std::optional<QString>(QStringLiteral("VENTAS CONTADO")));
    EXPECT_EQ(readFile(f.file(QStringLiteral("Cliente_DefA.ini"))), QByteArray("VENTAS CONTADO\r\n"));
    EXPECT_EQ(Imprime_Datos_Cliente(QStringLiteral("A")), std::optional<bool>(true));
    writeFile(f.file(QStringLiteral("Cliente_DefA.ini")), "PEPE\r\n 0 \r\n");
    EXPECT_EQ(Imprime_Datos_Cliente(QStringLiteral("A")), std::optional<bool>(false));

    // The two functions below take no series and read the file of the one in SerieT, so it must be
    // set first.
    SerieT = QStringLiteral("A");
    EXPECT_FALSE(Ticket_Ampliado());
    // The values build on each other: 1 turns on the extended ticket, and 2 turns on the code as
    // well.
    for (const auto& [linea, ampliado, codigo] :
         {std::tuple {" 0 ", false, false}, std::tuple {" 1 ", true, false}, std::tuple {" 2 ", true, true}}) {
        writeFile(f.file(QStringLiteral("ConfConcA.ini")), QByteArray(linea) + "\r\n");
        EXPECT_EQ(Ticket_Ampliado(), ampliado) << linea;
        EXPECT_EQ(Imprime_Codigo(), codigo) << linea;
    }
}

TEST(ConfTicketGetters, FontsDefaultToCourierAndKeepDecimalSizes)
{
    PosFolders f;
    // An arbitrary mark: it must still be 7 after the default fonts are loaded, which shows that
    // without a fonts file the global is left as it was.
    Variables.Impresora_Grafica = 7;
    Lee_Fuentes_Ticket(QStringLiteral("A"));
    EXPECT_EQ(Fuentes_Ticket_Grafico[1].Nombre, QStringLiteral("Courier New"));
    EXPECT_EQ(Fuentes_Ticket_Grafico[13].Tamano, 10.0f);
    EXPECT_EQ(Variables.Impresora_Grafica, 7);
    EXPECT_FALSE(Es_Impresion_Grafica(QStringLiteral("A")));

    Configuracion c = Carga_Configuracion_Ticket(QStringLiteral("A"));
    c.Fuentes[6].Nombre = QStringLiteral("Arial");
    // A half is held exactly by a float, so the value read back can be compared for equality after
    // passing through text.
    c.Fuentes[6].Tamano = 10.5f;
    c.Fuentes[6].Negrita = true;
    c.Impresora.Impresora_Grafica = 1;
    ASSERT_TRUE(Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    const auto lineas = platform::readLines(f.file(QStringLiteral("Fuentes_TicketA.ini")));
    ASSERT_TRUE(lineas);
    EXPECT_EQ(lineas->size(), 66);
    // Saving writes the file; the globals are loaded from it again here, so the next checks test
    // the whole way to disk and back.
    Lee_Fuentes_Ticket(QStringLiteral("A"));
    EXPECT_EQ(Fuentes_Ticket_Grafico[6], c.Fuentes[6]);
    EXPECT_EQ(Variables.Impresora_Grafica, 1);
    EXPECT_TRUE(Es_Impresion_Grafica(QStringLiteral("A")));
}

TEST(ConfTicketFiles, SaveWritesFooterAndBlocksAsTheyRead)
{
    PosFolders f;
    Configuracion c = Carga_Configuracion_Ticket(QStringLiteral("A"));
    // Without company data the count is 0 and the captions start at index 2, which puts the number
    // of footer lines at index 11. Each line of data would move the indexes below by one.
    c.Datos.clear();
    c.Dependiente = QStringLiteral("Le atendió:");
    // The final line break adds no third footer line: the count is 2, and the message reads back
    // without it.
    c.Mensaje = QStringLiteral("Gracias\r\nVuelva pronto\r\n");
    c.Impresora.Visor = QStringLiteral("COM1 (Serie 1)^20");
    ASSERT_TRUE(Graba_Configuracion_Ticket(QStringLiteral("A"), c));
    const auto l = platform::readLines(f.file(QStringLiteral("ConfImpTicketA.ini")));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->at(1), QStringLiteral("0"));
    EXPECT_EQ(l->at(11), QStringLiteral("2"));
    // The assistant's text and the first line of the message share one line, joined by the caret
    // at which the getters split them again.
    EXPECT_EQ(l->at(12), QStringLiteral("Le atendió:^Gracias"));
    EXPECT_EQ(l->at(13), QStringLiteral("Vuelva pronto"));
    EXPECT_EQ(l->size(), 24);
    EXPECT_EQ(l->at(23), QStringLiteral(" 1 "));

    const Configuracion leida = Carga_Configuracion_Ticket(QStringLiteral("A"));
    EXPECT_EQ(leida.Dependiente, c.Dependiente);
    EXPECT_EQ(leida.Mensaje, QStringLiteral("Gracias\r\nVuelva pronto"));
    EXPECT_EQ(leida.Impresora.Visor, c.Impresora.Visor);
    EXPECT_EQ(leida.Impresora.Puerto_Cajon, Cajon_En_Impresora);
}

// With a 1 in the till's Abre_En_Local.ini, files are created in the till folder and not in the
// data folder. Each getter called here creates a different file, so the three are checked
// separately.
TEST(ConfTicketFiles, LocalSwitchMovesEveryGetterToTheTill)
{
    PosFolders f;
    writeFile(f.tillFile(QStringLiteral("Abre_En_Local.ini")), "1\r\n");
    EXPECT_EQ(Devuelve_Caracteres_Ticket(QStringLiteral("A")), 25);
    EXPECT_EQ(Devuelve_Cliente_Defecto(QStringLiteral("A")), std::optional<QString>(QStringLiteral("VENTAS CONTADO")));
    EXPECT_EQ(Devuelve_Puerto_Impresora(QStringLiteral("A")), QStringLiteral("LPT1"));
    for (const char* nombre : {"CarTicketA.ini", "Cliente_DefA.ini", "ConfImpTicketA.ini"}) {
        EXPECT_TRUE(QFile::exists(f.tillFile(QString::fromLatin1(nombre)))) << nombre;
        EXPECT_FALSE(QFile::exists(f.file(QString::fromLatin1(nombre)))) << nombre;
    }
}

// The question appears only when Conf_Red.ini names a server. A missing file and one with just
// spaces count as no server, and then no answer is stored either.
TEST(ConfTicketFiles, AcceptAsksOnlyAgainstAServer)
{
    PosFolders f;
    {
        platform::MessageScript script;
        Acepta_Configuracion();
        EXPECT_TRUE(script.shown().empty());
        EXPECT_FALSE(QFile::exists(f.tillFile(QStringLiteral("Abre_En_Local.ini"))));
    }
    writeFile(f.file(QStringLiteral("Conf_Red.ini")), "  \r\n");
    {
        platform::MessageScript script;
        Acepta_Configuracion();
        EXPECT_TRUE(script.shown().empty());
    }
    writeFile(f.file(QStringLiteral("Conf_Red.ini")), "//servidor/tienda\r\n");
    for (const auto& [respuesta, valor] : {std::pair {platform::MsgResult::Yes, "1\r\n"},
                                          std::pair {platform::MsgResult::No, "0\r\n"}}) {
        platform::MessageScript script;
        // The answer has to be queued before the call that asks. The second round also shows that
        // a stored 1 does not stop the question from being asked again, and that the new answer
        // replaces it.
        script.answer(respuesta);
        Acepta_Configuracion();
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("¿Desea aplicar la configuración tan sólo al ordenador actual?")});
        EXPECT_EQ(readFile(f.tillFile(QStringLiteral("Abre_En_Local.ini"))), QByteArray(valor));
    }
}

// When especiales.ini names a folder, tickets and commands are written there instead of being sent
// to a device. Tickets (.prn) and commands (.prt) are numbered separately, both from 0, so the
// third ticket ends in 2 and the first cut in 0.
TEST(Especiales, TicketsAndCommandsBecomeNumberedFiles)
{
    PosFolders f;
    f.lines(QStringLiteral("especiales.ini"), {QStringLiteral("salida\\tickets")});
    f.lines(QStringLiteral("ConfImpTicket.ini"),
            confLines(QStringLiteral("2"), QStringLiteral("COM2 (Serie 2)"), QString(),
                      QStringLiteral("chr(27) + chr(109); (Impresora estándar)"),
                      QStringLiteral("chr(28); (IBM SureOne 2)"), QString(), QStringLiteral("COM1 (Serie 1)")));
    for (const char* t : {"UNO", "DOS", "TRES"})
        EXPECT_TRUE(Impresion_Especial(QString::fromLatin1(t) + QStringLiteral("\r\nFIN"), QString()));
    const QString carpeta = f.file(QStringLiteral("salida/tickets"));
    EXPECT_EQ(readFile(carpeta + QStringLiteral("/ddhhmmss0.prn")), QByteArray("UNO\r\nFIN\r\n"));
    EXPECT_EQ(readFile(carpeta + QStringLiteral("/ddhhmmss2.prn")), QByteArray("TRES\r\nFIN\r\n"));

    EXPECT_TRUE(Corta_Papel(QString()));
    // A command file holds the port and then the sequence as typed, not its translated bytes, in a
    // one-byte encoding where the accented a is e1. The port is COM1, the drawer's, although the
    // printer is on COM2.
    EXPECT_EQ(readFile(carpeta + QStringLiteral("/ddhhmmss0.prt")),
              QByteArray("COM1\r\nchr(27) + chr(109); (Impresora est\xe1ndar)\r\n"));
    EXPECT_TRUE(Abre_Cajon(QString(), true, true));
    EXPECT_EQ(readFile(carpeta + QStringLiteral("/ddhhmmss1.prt")), QByteArray("COM1\r\nchr(28); (IBM SureOne 2)\r\n"));
    // A drawer command written to a file leaves no log database behind, even with logging asked
    // for.
    EXPECT_FALSE(QFile::exists(f.file(QStringLiteral("Cajon.mdb"))));
}

TEST(Especiales, AFolderOutsideTheDataFolderGetsNothing)
{
    PosFolders f;
    // A real folder that exists, so that a wrongly accepted path would leave a file in it for the
    // last check to find.
    QTemporaryDir fuera;
    // The second path starts inside the data folder but climbs out: the first ".." cancels "a" and
    // the next one goes above. Rooted paths and drive letters are refused too.
    for (const QString& carpeta : {QStringLiteral(".."), QStringLiteral("a\\..\\..\\x"), fuera.path(),
                                   QStringLiteral("\\tmp"), QStringLiteral("C:\\tickets")}) {
        f.lines(QStringLiteral("especiales.ini"), {carpeta});
        EXPECT_FALSE(Carpeta_Especiales()) << carpeta.toStdString();
        EXPECT_FALSE(Impresion_Especial(QStringLiteral("X"), QString())) << carpeta.toStdString();
    }
    EXPECT_TRUE(QDir(fuera.path()).isEmpty());
}

// Device names are returned as written, with their case and colon, and so is a path under /dev/
// unless it contains "..". A plain name becomes a file of the data folder. Other paths, a drive
// letter and an empty text have no destination.
TEST(Puertos, DestinationOfAPortText)
{
    PosFolders f;
    const struct {
        const char* puerto;
        std::optional<QString> destino;
    } casos[] = {
        {"LPT1", QStringLiteral("LPT1")},
        {"LPT1:", QStringLiteral("LPT1:")},
        {"com2:", QStringLiteral("com2:")},
        {"/dev/usb/lp0", QStringLiteral("/dev/usb/lp0")},
        {"ESDPRT001", f.file(QStringLiteral("ESDPRT001"))},
        {"sub/fichero", std::nullopt},
        {"sub\\fichero", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"/dev/../etc/passwd", std::nullopt},
        {"D:fichero", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Destino_Puerto(QString::fromLatin1(c.puerto)), c.destino) << c.puerto;
}

TEST(LogoTicket, GettersReadTheSeriesFile)
{
    PosFolders f;
    EXPECT_EQ(LogoTicket::Ruta_Logotipo(QStringLiteral("A")), QString());
    EXPECT_EQ(LogoTicket::Ancho_Logotipo(QStringLiteral("A")), 0.0f);
    // The lines are path, start, width and height. Only a point counts as the decimal sign, so the
    // height "2,5" is read up to the comma and gives 2.
    f.lines(QStringLiteral("LogoTicket.ini"), {QStringLiteral("logo.bmp"), QStringLiteral("1.5"),
                                               QStringLiteral("4"), QStringLiteral("2,5")});
    EXPECT_EQ(LogoTicket::Ruta_Logotipo(QString()), QStringLiteral("logo.bmp"));
    EXPECT_EQ(LogoTicket::Inicio_Logotipo(QString()), 1.5f);
    EXPECT_EQ(LogoTicket::Ancho_Logotipo(QString()), 4.0f);
    EXPECT_EQ(LogoTicket::Alto_Logotipo(QString()), 2.0f);
}

} // namespace

// The settings files of a series are named by the series only when it makes a plain file name
// of the data folder, the same rule as the layout files; else the prefix's own file.
TEST(FicherosSerie, OnlyPlainNamesFromTheSeries)
{
    const struct {
        const char* serie;
        const char* fichero;
    } casos[] = {
        {"A", "ConfImpTicketA.ini"},
        {"", "ConfImpTicket.ini"},
        {"Tienda 2", "ConfImpTicketTienda 2.ini"},
        {"A\x01\x1b", "ConfImpTicket.ini"},
        {"../x", "ConfImpTicket.ini"},
        {"a/b", "ConfImpTicket.ini"},
        {"a\\b", "ConfImpTicket.ini"},
        {"C:", "ConfImpTicket.ini"},
        {"A\n", "ConfImpTicket.ini"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.serie);
        const QString serie = QString::fromLatin1(c.serie);
        EXPECT_EQ(Fichero_Conf(serie), QString::fromLatin1(c.fichero));
        // What follows the prefix is the same for the other settings files: "ConfImpTicketTienda
        // 2.ini" leaves "Tienda 2.ini", and a refused series leaves just ".ini".
        const QString resto = QString::fromLatin1(c.fichero).mid(QStringLiteral("ConfImpTicket").size());
        EXPECT_EQ(Fichero_Car(serie), QStringLiteral("CarTicket") + resto);
        EXPECT_EQ(Fichero_Fuentes(serie), QStringLiteral("Fuentes_Ticket") + resto);
        EXPECT_EQ(Fichero_Cliente(serie), QStringLiteral("Cliente_Def") + resto);
        EXPECT_EQ(Fichero_Conc(serie), QStringLiteral("ConfConc") + resto);
        EXPECT_EQ(LogoTicket::Fichero_Logo(serie), QStringLiteral("LogoTicket") + resto);
    }
}
