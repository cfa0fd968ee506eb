/*
 * Takes seven report windows through their date checks, their figures, their printouts and their
 * keys. A test stores a few documents in the year's file, opens the window, which for most of them
 * already computes the list, and reads grids and labels by control name. Printing goes to a
 * PrintRecording and questions to a MessageScript, and both have to exist before the click that
 * uses them. The clock stands at 10/03/2026, on which default dates and page headings depend.
 * Closed windows are deleted later, so flushDeletes comes before a check that the window is gone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "foundation/windows/grafico.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/informes_fixture.h"
#include "reports/windows/frmBen.h"
#include "reports/windows/frmEstArts.h"
#include "reports/windows/frmEstDeVentasPorHoras.h"
#include "reports/windows/frmInfDescs.h"
#include "reports/windows/frmInfImp.h"
#include "reports/windows/frmInfVentas.h"
#include "reports/windows/frmVolVentasClis.h"
#include "shell/windows/ComandosPrincipal.h"

using namespace testing_support;

// Holds the clock still and has the file of 2026 ready, so that dates and headings come out the
// same on whatever day the tests run.
class VentanasInformesTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        ano(2026);
    }
    // The clock is shared by the whole program; it is put back here so that the fixed day does not
    // reach other tests.
    void TearDown() override
    {
        platform::Clock::reset();
        InformesTest::TearDown();
    }
    // Blank texts and items that are not text are dropped, so index 0 is the first visible text of
    // the print, in these reports the page heading.
    static QStringList textos(const platform::PrintRecording& g)
    {
        QStringList l;
        for (const auto& i : g.items())
            if (i.kind == platform::PrintedItem::Kind::Text && !i.text.trimmed().isEmpty())
                l << i.text.trimmed();
        return l;
    }
};

namespace {

// One window under test; the cases are joined to it by its name, which must also be its object
// name.
struct VentanaInforme {
    const char* nombre;
    // Returns the window as a plain QWidget, so that one loop can drive different classes.
    std::function<QWidget*()> abre;
    const char* boton;   // the compute button
};

// One pair of dates typed into a window and what it must answer.
struct CasoVentana {
    const char* ventana;
    const char* inicio;
    const char* fin;
    // Holds accented letters in UTF-8, so it is converted with fromUtf8; the control names are
    // plain ASCII.
    const char* mensaje;
    const char* foco;   // "" when the focus stays
};

} // namespace

// Each window's date check on its compute button: its message with the exclamation icon and
// the box that gets the focus.
TEST_F(VentanasInformesTest, DateChecksOfTheWindows)
{
    const VentanaInforme ventanas[] = {
        {"frmInfImp", [] { return static_cast<QWidget*>(frmInfImp::Entrar(nullptr)); }, "Command1"},
        {"frmVolVentasClis", [] { return static_cast<QWidget*>(frmVolVentasClis::Entrar(nullptr)); }, "Command1"},
        {"frmInfVentas", [] { return static_cast<QWidget*>(frmInfVentas::Entrar(nullptr)); }, "Command1"},
        {"frmEstDeVentasPorHoras", [] { return static_cast<QWidget*>(frmEstDeVentasPorHoras::Entrar(nullptr)); },
         "Command1"},
        {"frmInfDescs", [] { return static_cast<QWidget*>(frmInfDescs::Entrar(nullptr)); }, "Command1"},
        {"frmEstArts", [] { return static_cast<QWidget*>(frmEstArts::Entrar(nullptr)); }, "Command1"},
        {"frmBen", [] { return static_cast<QWidget*>(frmBen::Entrar(nullptr)); }, "Command1"},
    };
    // The wording, the order of the checks and the focus differ from window to window, so one row
    // cannot be worked out from another. In frmInfVentas, for example, an invalid start with an
    // empty end is told as a missing end date: the empty box is looked at before the start is
    // parsed.
    const CasoVentana casos[] = {
        {"frmInfImp", "", "05/03/2026", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {"frmInfImp", "32/03/2026", "05/03/2026", "La fecha de inicio no es válida.", "txtFechaIni"},
        {"frmInfImp", "05/03/2026", "31/02/2026", "La fecha de fin no es válida.", "txtFechaFin"},
        {"frmVolVentasClis", "", "05/03/2026", "La fecha inicial no es válida.", "txtFechaIni"},
        {"frmVolVentasClis", "05/03/2026", "x", "La fecha final no es válida.", "txtFechaFin"},
        {"frmInfVentas", "x", "", "Se ha de introducir la fecha final.", "txtFechaFin"},
        {"frmInfVentas", "", "05/03/2026", "Se ha de introducir la fecha inicial.", "txtFechaIni"},
        {"frmInfVentas", "06/03/2026", "05/03/2026", "La fecha final es menor que la inicial.", "txtFechaFin"},
        {"frmEstDeVentasPorHoras", "05/03/2026", "", "Han de rellenarse todas las fechas.", "txtFechaIni"},
        {"frmEstDeVentasPorHoras", "x", "05/03/2026", "Alguna de las fechas no es válida.", "txtFechaFin"},
        {"frmInfDescs", "x", "05/03/2026", "La fecha inicial no es válida.", ""},
        {"frmInfDescs", "05/03/2026", "31/02/2026", "La fecha final no es válida.", ""},
        {"frmEstArts", "05/03/2026", "", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {"frmEstArts", "05/03/2026", "31/02/2026", "Alguna de las fechas no es válida.", "txtFechaIni"},
        {"frmBen", "", "05/03/2026", "Han de rellenarse las dos fechas.", "txtFechaIni"},
        {"frmBen", "32/03/2026", "05/03/2026", "La fecha de inicio no es válida.", "txtFechaIni"},
        {"frmBen", "05/03/2026", "31/02/2026", "La fecha de fin no es válida.", "txtFechaFin"},
    };
    for (const auto& v : ventanas) {
        // The window is opened once and goes through its cases in turn, so both date boxes are
        // rewritten in every case.
        QPointer<QWidget> w = v.abre();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QString::fromLatin1(v.nombre));
        for (const auto& c : casos) {
            // The cases of the other windows are skipped; a case whose name matches no window
            // would never run.
            if (QString::fromLatin1(c.ventana) != QString::fromLatin1(v.nombre))
                continue;
            SCOPED_TRACE(std::string(c.ventana) + " " + c.inicio + " " + c.fin);
            auto* ini = control<QLineEdit>(w, QStringLiteral("txtFechaIni"));
            auto* fin = control<QLineEdit>(w, QStringLiteral("txtFechaFin"));
            ini->setText(QString::fromUtf8(c.inicio));
            fin->setText(QString::fromUtf8(c.fin));
            // Windows with a single grid call it Grid; those with two have Grid1 and Grid2.
            QWidget* otro = w->findChild<QWidget*>(QStringLiteral("Grid"));
            if (!otro)
                otro = control(w, QStringLiteral("Grid1"));
            // The focus is put on the grid before the click, which clears what the last case left
            // and gives the cases with an empty foco something to compare with.
            otro->setFocus();
            // A new script for each case, so the count below covers this click alone.
            platform::MessageScript script;
            script.answer(platform::MsgResult::Ok);
            click(control(w, QString::fromLatin1(v.boton)));
            // Stops here if there was no message, as front() on an empty list is undefined.
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_EQ(script.shown().front().text, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(script.shown().front().icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(script.shown().front().title, QStringLiteral("Atención"));
            const QString foco = QString::fromLatin1(c.foco);
            EXPECT_EQ(w->focusWidget(), foco.isEmpty() ? otro : control(w, foco));
        }
        w->close();
        flushDeletes();
    }
}

// The VAT report prints its listing in landscape and then the breakdown on pages of its own, in
// the same job (one file on the PDF target); the printer's orientation is back afterwards.
TEST_F(VentanasInformesTest, VatReportPrintsListingAndBreakdownInLandscape)
{
    // The 121.00 includes both the tax of 21 and the surcharge of 5.2, so the base is 121 / 1.262
    // = 95.88. The tax is then 20.13 and the surcharge 4.99, and the three add up to 121.00 again.
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Iva, RecEq, Iva_Incluido) "
                "VALUES (3, '', '2026-03-03 00:00:00', 'Bea', 21, 5.2, 1)");
    enAno(2026, "INSERT INTO DetFact (Numero, Serie, TotalMon1, Tasa) VALUES (3, '', '121.00', 21)");
    QPointer<frmInfImp> w = frmInfImp::Entrar(nullptr);
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    ASSERT_EQ(grid1->cols(), 17);
    // The invoice number is shown with an F after it.
    EXPECT_EQ(grid1->textMatrix(1, 1), QStringLiteral("3F"));
    EXPECT_EQ(grid1->textMatrix(1, 8), QStringLiteral("95.88"));
    EXPECT_EQ(grid1->textMatrix(1, 9), QStringLiteral("20.13"));
    EXPECT_EQ(grid1->textMatrix(1, 10), QStringLiteral("4.99"));
    EXPECT_EQ(grid1->textMatrix(3, 3), QStringLiteral("TOTALES"));
    EXPECT_FALSE(control<QLabel>(w, QStringLiteral("lblBaseFact"))->isVisibleTo(w));

    platform::PrintRecording grabacion;
    // The starting orientation is made certain first; otherwise finding Portrait after the print
    // would prove nothing.
    ASSERT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);
    click(control(w, QStringLiteral("Command3")));
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);
    const QStringList t = textos(grabacion);
    const QString listado = QStringLiteral("Vendaro - Impuestos Repercutidos y Soportados - 10/03/2026 - Pág. 1");
    const QString desglose = QStringLiteral("Vendaro - Desglose de Ivas - 10/03/2026 - Pág. 1");
    // Both headings must be present before their places are compared, because indexOf gives -1 for
    // a missing text and the comparison could then pass.
    ASSERT_TRUE(t.contains(listado));
    ASSERT_TRUE(t.contains(desglose));
    EXPECT_LT(t.indexOf(listado), t.indexOf(desglose));
    EXPECT_EQ(t.count(QStringLiteral("Facturas emitidas")), 2);
    // Landscape: the heading ends 500 twips before a page wider than an upright A4.
    int paginas[2] = {0, 0};
    for (const auto& i : grabacion.items())
        if (i.text == listado || i.text == desglose) {
            EXPECT_GT(i.x2, 15000) << i.text.toStdString();
            // The comparison serves as the index: 0 for the listing's page, 1 for the breakdown's.
            paginas[i.text == desglose] = i.page;
        }
    EXPECT_EQ(paginas[1], paginas[0] + 1) << "the breakdown starts a page of its own";
    // The listing shows the document columns; the breakdown the number and the rates'.
    const int enListado = int(t.indexOf(QStringLiteral("Bea")));
    // Rules out the -1 of a missing text, which would satisfy the next check.
    EXPECT_GE(enListado, 0);
    EXPECT_LT(enListado, t.indexOf(desglose));
    // The last occurrence is taken, since the same heading may also stand in the listing, before
    // the breakdown.
    EXPECT_GT(t.lastIndexOf(QStringLiteral("Base (21%)")), t.indexOf(desglose));
    // The grids show all their columns again.
    EXPECT_GT(grid1->colWidth(8), 0);
    EXPECT_GT(grid1->colWidth(3), 0);
    w->close();
    flushDeletes();
}

// A ticket of 30 and a delivery note of 20 that was passed to invoice 7, also of 20. The day must
// total 50.00 and not 70.00, so the note and its invoice count once.
TEST_F(VentanasInformesTest, SalesByDayWindow)
{
    // The grid has a column for each payment method, so the table is refilled with two known ones:
    // Efectivo falls in column 4 and Tarjeta in column 5.
    ventas("DELETE FROM FPago");
    ventas("INSERT INTO FPago (Nombre) VALUES ('Efectivo'), ('Tarjeta')");
    // The payment is stored with a digit before its name and must still be added under Efectivo.
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1, Pago) VALUES (1, '', '2026-03-05 00:00:00', 30, '1Efectivo')");
    enAno(2026, "INSERT INTO GralAlb (Numero, Serie, Fecha, TotalMon1, Pago, Envio) "
                "VALUES (1, '', '2026-03-05 00:00:00', 20, 'Tarjeta', 'Fact7')");
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, TotalMon1, Pago) VALUES (7, '', '2026-03-05 00:00:00', 20, 'Tarjeta')");
    QPointer<frmInfVentas> w = frmInfVentas::Entrar(nullptr);
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(0, 4), QStringLiteral("Efectivo"));
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("05/03/2026"));
    EXPECT_EQ(grid->textMatrix(1, 3), QStringLiteral("50.00"));
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("30.00"));
    EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral("20.00"));
    // Label 0 holds the total of the period, and label 2 that of the second payment method.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal(0)"))->text(), QStringLiteral("50.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal(2)"))->text(), QStringLiteral("20.00"));
    // Opening the window draws the chart as well as filling the grid.
    EXPECT_FALSE(control<Basico::CuadroGrafico>(w, QStringLiteral("Picture2"))->lineas().empty());

    // Tickets only, remembered for the next opening.
    control<QCheckBox>(w, QStringLiteral("chTickets"))->setChecked(true);
    click(control(w, QStringLiteral("Command1")));
    // Without the delivery note and the invoice only the ticket's 30 remains.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal(0)"))->text(), QStringLiteral("30.00"));
    // The choice is on disk once the list has been computed, before the window closes.
    EXPECT_EQ(readFile(m_carpeta.file("ConfInfVentas.ini")), QByteArray("1\r\n"));

    platform::PrintRecording grabacion;
    {
        platform::MessageScript script;
        // The question about the chart is answered with No, so the total line is the last text
        // printed.
        script.answer(platform::MsgResult::No);
        click(control(w, QStringLiteral("Command26")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("¿Desea imprimir también el informe gráfico?")});
    }
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Informe de ventas - 10/03/2026 - Pág. 1"));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Efectivo: 30.00")));
    EXPECT_EQ(t.back(), QStringLiteral("Total: 30.00"));
    w->close();
    flushDeletes();
    // A new window, not the old one shown again: its ticked box can only come from the stored
    // choice.
    QPointer<frmInfVentas> otra = frmInfVentas::Entrar(nullptr);
    EXPECT_TRUE(control<QCheckBox>(otra, QStringLiteral("chTickets"))->isChecked());
    otra->close();
    flushDeletes();
}

// The first ticket was paid at 90 after a discount of 10, so its amount before it is 100.00. The
// second has no discount stored and counts in full at 12.10. The totals are 112.10 in amounts,
// 10.00 in discounts and 102.10 to pay.
TEST_F(VentanasInformesTest, DiscountsWindowOpensOnThisMonthsTickets)
{
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1, ImpTDescAbs) VALUES (1, '', '2026-03-05 00:00:00', 90, 10)");
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1) VALUES (2, '', '2026-03-06 00:00:00', 12.10)");
    QPointer<frmInfDescs> w = frmInfDescs::Entrar(nullptr);
    // The period starts on the first day of the clock's month, which takes in both tickets.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("100.00"));
    EXPECT_EQ(grid->textMatrix(2, 6), QStringLiteral("12.10"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblAPagar"))->text(), QStringLiteral("102.10"));
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Informe de descuentos finales - 10/03/2026 - Pág. 1"));
    // The three totals close the printout, so they are read from its end, however many rows come
    // before.
    EXPECT_EQ(t.mid(t.size() - 3), QStringList({"Total importes: 112.10", "Total descuentos: 10.00",
                                                "Total a pagar: 102.10"}));
    // A typed Escape closes it.
    key(control<QLineEdit>(w, QStringLiteral("txtFechaFin")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// The ticket has an Importe of 10 and a TotalMon1 of 12.1, different on purpose for the checks:
// the hours window adds up the first, and the volume window the second.
TEST_F(VentanasInformesTest, HoursAndVolumeWindows)
{
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, Hora, Importe, Cliente, TotalMon1, Pago) "
                "VALUES (1, '', '2026-03-05 00:00:00', '09:10', 10, 'Ana', 12.1, 'Efectivo')");
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('9', 'Ana')");
    QPointer<frmEstDeVentasPorHoras> horas = frmEstDeVentasPorHoras::Entrar(nullptr);
    // Only the start is set, to the day of the ticket; the end keeps the value the window opened
    // with.
    control<QLineEdit>(horas, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("05/03/2026"));
    click(control(horas, QStringLiteral("Command1")));
    auto* grid = control<platform::Grid>(horas, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 3);   // heading, one band, the empty row
    // A sale at 09:10 falls in the band of its whole hour.
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("09:00-09:59"));
    EXPECT_EQ(grid->textMatrix(1, 3), QStringLiteral("10.00"));
    EXPECT_EQ(control<QLabel>(horas, QStringLiteral("lblTImportes"))->text(), QStringLiteral("10.00"));
    // One band: one point on the chart, no line down to the empty row.
    const auto& lineas = control<Basico::CuadroGrafico>(horas, QStringLiteral("Picture2"))->lineas();
    // With no lines the loop below would check nothing and pass.
    ASSERT_FALSE(lineas.empty());
    for (const auto& l : lineas)
        EXPECT_EQ(l.desde, l.hasta);
    horas->close();

    QPointer<frmVolVentasClis> volumen = frmVolVentasClis::Entrar(nullptr);
    auto* gridVol = control<platform::Grid>(volumen, QStringLiteral("Grid"));
    ASSERT_EQ(gridVol->rows(), 2);
    EXPECT_EQ(gridVol->textMatrix(1, 3), QStringLiteral("Ana"));
    EXPECT_EQ(gridVol->textMatrix(1, 4), QStringLiteral("12.10"));
    // With a single sale the average is the sale itself.
    EXPECT_EQ(control<QLabel>(volumen, QStringLiteral("lblMedia"))->text(), QStringLiteral("12.10"));
    platform::PrintRecording grabacion;
    click(control(volumen, QStringLiteral("Command26")));
    EXPECT_EQ(textos(grabacion).value(1), QStringLiteral("Fecha inicial:"));
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);
    volumen->close();
    flushDeletes();
}

// The main window's entries of these reports have their commands.
TEST(MenusInformes, EntriesWired)
{
    // The entry's name is added to the failure message, since the loop would not otherwise tell
    // which one is lacking.
    for (const char* entrada : {"mnuImpRep", "mnuVolClis", "mnuVolVentsClis", "mnuInfVentas", "mnuDescsTots", "mnuRentArtCos",
                                "mnuRentCost", "mnuRentArtCom", "mnuRentComp", "mnuRenClisVol", "mnuRentClis",
                                "mnuRenVolProvs", "mnuRentProvs", "mnuRentDep", "mnuRetDep", "mnuBenCompras", "mnuInvCods", "mnuInvConc", "mnuInvExt",
                                "mnuInvPrecio", "mnuOrdVal", "mnuBensPrecs", "mnuEstArtsTickets"})
        EXPECT_TRUE(Principal::Comandos_Principal().contains(QString::fromLatin1(entrada))) << entrada;
}

// Enter anywhere checks and computes, the focus then on the customer; Escape closes the window
// and the default series' taxes are loaded again.
TEST_F(VentanasInformesTest, VatReportKeys)
{
    // The only invoice belongs to Ana, so the filter on another customer set below must take it
    // off the grid.
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Iva, RecEq) VALUES (1, '', '2026-03-03 00:00:00', 'Ana', 21, 0)");
    enAno(2026, "INSERT INTO DetFact (Numero, Serie, TotalMon1, Tasa) VALUES (1, '', '10', 21)");
    QPointer<frmInfImp> w = frmInfImp::Entrar(nullptr);
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    EXPECT_EQ(grid1->textMatrix(1, 1), QStringLiteral("1F"));
    control<QComboBox>(w, QStringLiteral("cmbCliente"))->setEditText(QStringLiteral("Otro"));
    auto* fin = control<QLineEdit>(w, QStringLiteral("txtFechaFin"));
    // The focus starts on the end date, so that finding it on the customer box shows that Enter
    // moved it.
    fin->setFocus();
    // Press and release are both sent, as a real key does, so the test does not depend on which of
    // them the window acts on.
    keyEvent(fin, QEvent::KeyPress, Qt::Key_Return);
    keyEvent(fin, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_NE(grid1->textMatrix(1, 1), QStringLiteral("1F"));
    EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("cmbCliente")));
    // A mark in the shared table of rates: it stays unless closing the window loads the rates
    // again.
    Basico::Tasas_Impuestos[1] = 99;
    keyEvent(fin, QEvent::KeyPress, Qt::Key_Escape);
    // The box is still there to receive the release, because the closed window is not deleted
    // until flushDeletes.
    keyEvent(fin, QEvent::KeyRelease, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    // Any other value shows that the table was loaded again; the rate itself is not fixed here.
    EXPECT_NE(Basico::Tasas_Impuestos[1], 99);
}
