/*
 * Drives the profit window, which lists sales and purchases of a period in two grids and shows the
 * difference between their totals. Documents go straight into the year database; the window
 * computes on opening, on its button and on Enter in the end date, and a change of choices or data
 * shows only after one of these. The ticket setting must be fixed before the window is created,
 * and closing reloads the global tax rates.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/ventanas_fixture.h"
#include "reports/windows/frmBen.h"

using namespace testing_support;

using BeneficiosVentanasTest = VentanaInformeTest;

// Opening: this month of the default series, sales and purchases in their grids (each ending in an
// empty row), the totals and the profit label; the print joins label and profit in one line.
TEST_F(BeneficiosVentanasTest, ProfitWindowOpensComputedAndPrints)
{
    // Two series with B as the default, so the window has to pick it from the table and not simply
    // take the first.
    ventas("DELETE FROM Series");
    ventas("INSERT INTO Series (Serie, Defecto) VALUES ('A', 0), ('B', 1)");
    // The second invoice belongs to series A and must stay out until that series is chosen.
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, TotalMon1, Importe) "
                "VALUES (1, 'B', '2026-03-02 00:00:00', 'Ana', 100, 82.64), (2, 'A', '2026-03-02 00:00:00', 'Eva', 7, 7)");
    // This ticket was passed into invoice 1, so its 50 must not be added; otherwise sales would be
    // 150.00.
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1, Importe, Envio) "
                "VALUES (3, 'B', '2026-03-03 00:00:00', 50, 50, 'Fact1')");
    enAno(2026, "INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente, TotalMon1, Importe) "
                "VALUES (9, 'B', '2026-03-04 00:00:00', 'Prov', 40, 33.06)");
    QPointer<frmBen> w = frmBen::Entrar(nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Informe de Beneficios"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbSerie"))->currentText(), QStringLiteral("B"));
    // The series label shows here and is hidden in the next test, where the ticket setting is
    // turned off.
    EXPECT_TRUE(control<QLabel>(w, QStringLiteral("Label4"))->isVisibleTo(w));
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    auto* grid2 = control<platform::Grid>(w, QStringLiteral("Grid2"));
    EXPECT_EQ(grid1->textMatrix(0, 4), QStringLiteral("Base"));
    EXPECT_EQ(grid2->textMatrix(0, 3), QStringLiteral("Proveedor"));
    EXPECT_EQ(grid2->textMatrix(0, 4), QStringLiteral("Total"));
    ASSERT_EQ(grid1->rows(), 3);
    EXPECT_EQ(fila(grid1, 1), QStringList({"1F", "02/03/2026", "Ana", "100.00", "", ""}));
    EXPECT_EQ(fila(grid1, 2), QStringList({"", "", "", "", "", ""}));
    ASSERT_EQ(grid2->rows(), 3);
    EXPECT_EQ(fila(grid2, 1), QStringList({"9", "04/03/2026", "Prov", "40.00", "", ""}));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBaseFact"))->text(), QStringLiteral("100.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBaseCompras"))->text(), QStringLiteral("40.00"));
    // 100 of sales less 40 of purchases; the series A invoice would have made it 67.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBeneficio"))->text(), QStringLiteral("60.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label3"))->text(), QStringLiteral("Beneficio(100.00 - 40.00):"));

    // Recording starts before the click, so the whole print is caught.
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command3")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Informe de Beneficios - 10/03/2026 - Pág. 1"));
    EXPECT_EQ(t.mid(1, 4), QStringList({"Fecha Inicio:", "01/03/2026", "Fecha Fin:", "10/03/2026"}));
    EXPECT_TRUE(t.contains(QStringLiteral("Facturas emitidas")));
    EXPECT_TRUE(t.contains(QStringLiteral("Base: 100.00")));
    // The sales total has to be printed before the purchases heading, that is, under its own list.
    EXPECT_LT(t.indexOf(QStringLiteral("Base: 100.00")), t.indexOf(QStringLiteral("Compras realizadas")));
    EXPECT_EQ(t.back(), QStringLiteral("Beneficio(100.00 - 40.00):60.00"));
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);

    // Bases of the other series: the choice applies on the next computation only.
    control<QComboBox>(w, QStringLiteral("cmbTipo"))->setCurrentIndex(1);
    control<QComboBox>(w, QStringLiteral("cmbSerie"))->setCurrentText(QStringLiteral("A"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBaseFact"))->text(), QStringLiteral("100.00"));
    click(control(w, QStringLiteral("Command1")));
    // Series A has one invoice of 7 and no purchases, so the profit equals the sales.
    EXPECT_EQ(fila(grid1, 1), QStringList({"2F", "02/03/2026", "Eva", "7.00", "", ""}));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblBeneficio"))->text(), QStringLiteral("7.00"));
    // After computing, the focus returns to the start date, ready for another period.
    EXPECT_EQ(w->focusWidget(), control(w, QStringLiteral("txtFechaIni")));
    w->close();
    flushDeletes();
}

// Enter walks from the start date to the end date, where it checks and computes; a bad date is
// told and computes nothing; released Escape closes and loads the default series' taxes again.
TEST_F(BeneficiosVentanasTest, ProfitWindowKeys)
{
    // Set before opening, because the window decides then whether to show the series controls.
    // With it off, the number also appears without the letter of its document type: "4" where the
    // other test has "1F".
    Informes::Fija_Ticket(false);
    QPointer<frmBen> w = frmBen::Entrar(nullptr);
    EXPECT_FALSE(control<QLabel>(w, QStringLiteral("Label4"))->isVisibleTo(w));
    EXPECT_FALSE(control<QComboBox>(w, QStringLiteral("cmbSerie"))->isVisibleTo(w));
    auto* ini = control<QLineEdit>(w, QStringLiteral("txtFechaIni"));
    auto* fin = control<QLineEdit>(w, QStringLiteral("txtFechaFin"));
    ini->setFocus();
    key(ini, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), fin);

    // Added once the window has computed its empty period, so its appearance in the grid shows
    // exactly when a new computation took place.
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, TotalMon1) VALUES (4, '', '2026-03-05 00:00:00', 12)");
    fin->setText(QStringLiteral("31/02/2026"));
    {
        // The answer is queued before the key is sent, since the message opens while the key is
        // being handled.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        key(fin, Qt::Key_Return);
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha de fin no es válida.")});
    }
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    // The first row is still empty although the invoice exists, so the bad date stopped the
    // computation and not just the focus change.
    EXPECT_EQ(grid1->textMatrix(1, 1), QString());
    fin->setText(QStringLiteral("10/03/2026"));
    key(fin, Qt::Key_Return);
    EXPECT_EQ(grid1->textMatrix(1, 1), QStringLiteral("4"));
    EXPECT_EQ(w->focusWidget(), ini);

    // Marks a global tax rate with a value that only a reload can replace.
    Basico::Tasas_Impuestos[1] = 99;
    // Press and release are sent one by one because the window closes on the release; the deletion
    // is then run before the pointer is checked.
    keyEvent(fin, QEvent::KeyPress, Qt::Key_Escape);
    keyEvent(fin, QEvent::KeyRelease, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_NE(Basico::Tasas_Impuestos[1], 99);
}
