/*
 * Checks the day's closing window in three forms: the figures on screen, the ticket sent to the
 * printer port and the A4 report. The fixture writes the settings file and fills the databases
 * before a test opens the window, because the window shows its totals as soon as it is entered.
 * The ticket is compared byte by byte, the report by its recorded texts and pages, and its heading
 * also by word positions read back from a real PDF.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cash/windows/frmCierre2.h"
#include "common/pty.h"
#include "common/window_driver.h"
#include "cash/cierre_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using namespace testing_support;

namespace {

// Today is 15 May 2025: two tickets, a movement out of the cash box; the ticket printer of
// series A is the port LPT1, here a plain file.
class frmCierre2Test : public CierreVentanaTest {
protected:
    void SetUp() override
    {
        CierreVentanaTest::SetUp();
        // Pairs of lines, a name and then its value. Both accounts start from 0, so the balances
        // the tests expect come from the tickets and movements alone.
        escribe("IniCierres.ini", "Caja\r\n0\r\nBanco Sur\r\n0\r\nCobro total\r\n1\r\nCierre albaranes\r\n0\r\n");
        // The stored counter is 6 and the window proposes the next number, 7. Only article 8410001
        // gets a name here; code 77 has none, so the ticket prints it bare.
        ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Caja')", "INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 6, '')",
                 "INSERT INTO Arts (CBarras, Concepto) VALUES ('8410001', 'Agua mineral 1,5 l')"});
        // Today's sales are 3.20 in cash and 12.50 by card, 15.70 in all. The series B ticket is
        // dated the day before, so its 100 stays out of the sales and forms the opening balance of
        // Caja. Entrada 1 marks the movement's 2 as money going out, shown as -2.00.
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (1, 'A', '2025-05-15 09:00:00', '1Efectivo', 3.2)",
                 "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) VALUES (1, 'A', '8410001', '4', 10, '3.20')",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (2, 'A', '2025-05-15 09:30:00', '1Tarjeta', 12.5)",
                 "INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) VALUES (2, 'A', '77', '1', 21, '12.50')",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (1, 'B', '2025-05-14 09:00:00', '1Efectivo', 100)",
                 "INSERT INTO Movimientos (ID, Numero, Serie, Fecha, Concepto, Cantidad, Entrada, Banco) "
                 "VALUES (1, 3, 'A', '20250515', 'Compra de cambio para la caja del día', 2, 1, 'Caja')"},
                "2025.mdb");
    }
    void TearDown() override
    {
        CierreVentanaTest::TearDown();
        if (frmCierre2::Abierta())
            delete frmCierre2::Abierta();
        flushDeletes();
    }
    // Asks for the open window on each call, so no test keeps a pointer to one that has been
    // deleted.
    static frmCierre2* ventana() { return frmCierre2::Abierta(); }
    static QString etiqueta(const char* n) { return control<QLabel>(ventana(), n)->text(); }

};

TEST_F(frmCierre2Test, AbreHoyConSuNumeroYSusTotales)
{
    frmCierre2::Entrar();
    EXPECT_EQ(ventana()->windowTitle(), "Cierre");
    EXPECT_EQ(control<QLineEdit>(ventana(), "txtFecha")->text(), "15/05/25");
    EXPECT_EQ(control<QLineEdit>(ventana(), "txtnumcierre")->text(), "7");
    EXPECT_EQ(etiqueta("lblTotFact"), "15.70");
    EXPECT_EQ(etiqueta("Label4"), "-2.00");
    // Caja: 100 of yesterday, 3.20 - 2 today; Banco Sur 12.50.
    EXPECT_EQ(etiqueta("Label7"), "113.70");
    auto* grid3 = control<platform::Grid>(ventana(), "Grid3");
    EXPECT_EQ(grid3->textMatrix(1, 1), "Caja");
    // Opening balance, then the day's change: 3.20 in cash less the 2.00 taken out is 1.20, which
    // leaves 101.20 at closing.
    EXPECT_EQ(grid3->textMatrix(1, 2), "100.00");
    EXPECT_EQ(grid3->textMatrix(1, 3), "1.20");
    EXPECT_FALSE(control<QPushButton>(ventana(), "Command3")->isHidden());

    // A date box holding no date is refused and the lists stay.
    control<QLineEdit>(ventana(), "txtFecha")->setText("31/02/25");
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        ventana()->Cierre();
        EXPECT_EQ(guion.texts(), QStringList {"La fecha no es válida."});
    }
    EXPECT_EQ(etiqueta("Label7"), "113.70");
}

TEST_F(frmCierre2Test, TicketDelCierreExactoEnElPuerto)
{
    const QString puerto = m_carpeta.file("lpt1.txt");
    // Has to stay in scope until the button is clicked, as it sends what goes to LPT1 into the
    // file read below.
    EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
    frmCierre2::Entrar();
    click(control<QPushButton>(ventana(), "Command5"));
    QFile f(puerto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Some literals are split because a hex escape takes in every hex digit after it: "\xf3"
    // followed directly by "digo" would swallow the d. The articles come out by code, not in the
    // order of the inserts. Lines hold 32 characters: "3 A Compra de cambio para la" takes 28, and
    // " caja" would make it 33, so the concept wraps there.
    const QByteArray esperado =
        "\x1b\x74\x10"   // ESC t 16: the Windows-1252 page of the printout's bytes
        "EMPRESA\r\n"
        "C.I.F.: B1\r\n"
        "\r\n"
        "\r\n"
        "CIERRE DEL DIA 15/05/25; 10:00\r\n"
        "\r\n"
        "C\xf3" "digo-Concepto |\r\n"
        "Cantidad-Total\r\n"
        "\r\n"
        "77 \r\n"
        "1                          12.50\r\n"
        "8410001 Agua mineral 1,5 l\r\n"
        "4                           3.20\r\n"
        "\r\n"
        "Total ventas:              15.70\r\n"
        "\r\n"
        "MOVIMIENTOS CAJA Y BANCOS:\r\n"
        "\r\n"
        "N\xfa" "mero-Concepto |\r\n"
        "Banco-Importe\r\n"
        "\r\n"
        "3 A Compra de cambio para la\r\n"
        "caja del d\xed" "a\r\n"
        "Caja                       -2.00\r\n"
        "Total movimientos:         -2.00\r\n"
        "\r\n"
        "SALDOS AL CIERRE:\r\n"
        "\r\n"
        "Banco-Saldo inicial |\r\n"
        "Tot.d\xed" "a-Com.-Saldo cierre\r\n"
        "Caja                      100.00\r\n"
        "      1.20              101.20\r\n"
        "Banco Sur                   0.00\r\n"
        "     12.50               12.50\r\n"
        "\r\n"
        "Total saldos:             113.70\r\n";
    EXPECT_EQ(f.readAll(), esperado);
}

TEST_F(frmCierre2Test, InformeA4EnDosPaginas)
{
    // Codes run from C000 to C049, padded to three digits, to make the list too long for one page.
    // Only detail rows are added, so the ticket's own total stays at 12.50.
    for (int i = 0; i < 50; ++i)
        ejecuta({QStringLiteral("INSERT INTO DetTicket (Numero, Serie, CBarras, Cantidad, Tasa, TotalMon1) "
                                "VALUES (2, 'A', 'C%1', '1', 21, '1.00')")
                     .arg(i, 3, 10, QChar(u'0'))},
                "2025.mdb");
    frmCierre2::Entrar();
    platform::PrintRecording grabacion;
    click(control<QPushButton>(ventana(), "Command26"));
    const QStringList textos = grabacion.texts();
    // The closing number stands only in the first page's heading; the second page starts directly
    // with the program name.
    EXPECT_TRUE(textos.contains(" Número de cierre:  7   Vendaro - EMPRESA - Cierre día: 15/05/2025; 10:00 - Pág. 1"))
        << textos.join('\n').toStdString();
    EXPECT_TRUE(textos.contains("Vendaro - EMPRESA - Cierre día: 15/05/2025; 10:00 - Pág. 2"));
    // Fifty more articles listed; "Total ventas" is what the day's documents took.
    for (const char* t : {"Tickets emitidos", "Movimientos caja y bancos", "Saldos al cierre", "Total.....: 15.70",
                          "Total.....: -2.00", "Total.....: 113.70"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    int paginas = 0;
    for (const auto& item : grabacion.items())
        paginas = std::max(paginas, item.page);
    EXPECT_EQ(paginas, 2);
}

// The A4 report on the PDF printer right after a job in centimetres, for a shop with a long
// name: its heading, read back by a PDF reader, starts and ends on the page.
TEST_F(frmCierre2Test, CabeceraDelInformeA4DentroDeLaPagina)
{
    // Without the PDF reader the test fails here instead of passing with nothing checked.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cierre.pdf"));
    auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
    // Leaves the printer in centimetres on purpose: the report comes out right only if it does not
    // rely on the scale it finds.
    platform::printer().setScaleMode(platform::PrintScale::Centimeters);
    Basico::Impresora_Ticket().Nombre_Empresa = [] {
        return QStringLiteral("Ferretería y Suministros Industriales Hermanos López");
    };
    frmCierre2::Entrar();
    click(control<QPushButton>(ventana(), "Command26"));
    platform::setPrinter(std::move(previa));
    QProcess proceso;
    // With -bbox the tool writes one word element per word with its box in points, and "-" sends
    // that to standard output.
    proceso.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    proceso.waitForFinished(-1);
    const QString html = QString::fromUtf8(proceso.readAllStandardOutput());
    // Captures 1 and 3 are the left and right edges and 4 is the word. The minus sign is accepted
    // so that a word starting left of the page is matched and fails the check, not skipped.
    static const QRegularExpression palabra(
        QStringLiteral("<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"[-0-9.]+\">([^<]*)</word>"));
    // Counted because the loop would pass without checking anything if the pattern matched no
    // word.
    int vistas = 0;
    bool cabecera = false;   // the first page's heading: " Número de cierre: ..."
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        ++vistas;
        cabecera = cabecera || m.captured(4) == QStringLiteral("cierre:");
        EXPECT_GE(m.captured(1).toDouble(), 0) << m.captured(4).toStdString();
        // A4 is 210 mm wide: 210 / 25.4 x 72 = 595.28 points.
        EXPECT_LE(m.captured(3).toDouble(), 595.3) << m.captured(4).toStdString();
    }
    EXPECT_GT(vistas, 10);
    EXPECT_TRUE(cabecera) << html.toStdString();
}

} // namespace
