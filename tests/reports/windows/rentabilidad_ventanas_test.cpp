/*
 * Checks two profitability windows, one by article and one by party, over the same small set of
 * purchases and sales. The fixture stores two purchased articles and one ticket that sells part of
 * them, and the expected rows follow from those few numbers. The windows compute on opening, so
 * data and settings must be in place before Entrar. Later changes to the boxes show once the
 * compute button is clicked, while a new order in the articles window acts at once.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "platform/clock.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "foundation/ConfGral_ajustes.h"
#include "reports/Rentabilidad.h"
#include "reports/windows/ventanas_fixture.h"
#include "reports/windows/frmRentVar.h"
#include "reports/windows/frmRentabilidad.h"

using namespace testing_support;

class RentabilidadVentanasTest : public VentanaInformeTest {
protected:
    // Ten Bolsa bought for 50 cost 5 apiece, and four sold for 48.40 with tax leave 40.00 without
    // it. One Caja bought for 1 is sold for 12.10, that is 10.00. The ticket adds up to 60.50 with
    // tax and 50.00 without, the figures of the parties window.
    void SetUp() override
    {
        VentanaInformeTest::SetUp();
        enAno(2026, "INSERT INTO GralCompras (Numero, Serie, Fecha) VALUES (1, 'A', '2026-02-01 00:00:00')");
        enAno(2026, "INSERT INTO DetCompras (Numero, Serie, CBarras, Concepto, Cantidad, TotalMon1) "
                    "VALUES (1, 'A', 'B1', 'Bolsa', '10', '50'), (1, 'A', 'C1', 'Caja', '1', '1')");
        enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, Iva, RecEq, Vendedor) "
                    "VALUES (1, 'A', '2026-03-01 00:00:00', 21, 0, 'Eva')");
        enAno(2026, "INSERT INTO DetTicket (Numero, Serie, CBarras, Concepto, Cantidad, TotalMon1, Tasa) "
                    "VALUES (1, 'A', 'B1', 'Bolsa', '4', '48.40', 21), (1, 'A', 'C1', 'Caja', '1', '12.10', 21)");
    }
};

// Opening by purchases: this year, highest real profit first; a new order re-sorts the rows at
// once; the page prints in landscape and the orientation comes back; Escape closes.
TEST_F(RentabilidadVentanasTest, ArticlesWindow)
{
    ConfGral::Elementos_Conf_Gral() = {{1, 3, "1"}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    QPointer<frmRentabilidad> w = frmRentabilidad::Entrar(nullptr, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Informe de rentabilidad"));
    // The default period runs from the first day of the clock's year to the clock's day.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    auto* agrupar = control<QComboBox>(w, QStringLiteral("cmbAgrupar"));
    EXPECT_EQ(agrupar->count(), 4);
    auto* orden = control<QComboBox>(w, QStringLiteral("cmbOrden"));
    EXPECT_EQ(orden->currentText(), QStringLiteral("Benef. reales"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(0, 9), QStringLiteral("Benef. real"));
    // Of 10 bought, 4 are sold and 6 remain, worth 6 x 5 = 30.00. Sales less purchases are 40 - 50
    // = -10.00; adding the remaining stock gives the real profit, 20.00. The last figure is the
    // share of units sold, 4 of 10.
    EXPECT_EQ(fila(grid, 1), QStringList({"Bolsa", "10", "4", "6", "50.00", "40.00", "30.00", "-10.00", "20.00", "40"}));
    EXPECT_EQ(fila(grid, 2), QStringList({"Caja", "1", "1", "0", "1.00", "10.00", "0.00", "9.00", "9.00", "100"}));
    // The row for merged articles is there even with nothing merged, and it comes last.
    EXPECT_EQ(fila(grid, 3), QStringList({"Varios", "0", "0", "0", "0.00", "0.00", "", "0.00", "", ""}));
    orden->setCurrentText(QStringLiteral("Producto"));
    // Setting the text from code does not raise activated, which Qt keeps for a choice by the
    // user, so the signal is emitted by hand.
    emit orden->activated(orden->currentIndex());
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("Bolsa"));
    EXPECT_EQ(grid->textMatrix(3, 1), QStringLiteral("Varios"));

    // A threshold with a decimal comma; a date that is no date goes back to its default.
    control<QLineEdit>(w, QStringLiteral("Text1"))->setText(QStringLiteral("1,5"));
    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("99/99/9999"));
    click(control(w, QStringLiteral("Command1")));
    // No message script is set here: the end date is put back to the clock's day instead of being
    // refused.
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    ASSERT_EQ(grid->rows(), 3);
    // Caja, bought for 1.00, falls below 1,5 and leaves its own row; Varios takes over its
    // figures. Bolsa, bought for 50.00, keeps its row.
    EXPECT_EQ(fila(grid, 2), QStringList({"Varios", "1", "1", "0", "1.00", "10.00", "0.00", "9.00", "9.00", "100"}));

    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command3")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Informe de rentabilidad - 10/03/2026 - Pág. 1"));
    EXPECT_TRUE(t.contains(QStringLiteral("Fecha inicial:")));
    EXPECT_TRUE(t.contains(QStringLiteral("10/03/2026")));
    for (const auto& i : grabacion.items()) {
        if (i.text.startsWith(QStringLiteral("Vendaro - "))) {
            // An upright A4 page is about 11900 twips wide, so a heading that ends past 15000 can
            // only be on a landscape page.
            EXPECT_GT(i.x2, 15000);
        }
    }
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);

    key(control<QLineEdit>(w, QStringLiteral("Text1")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// Sellers: no grouping list and no party columns; the default order; Escape closes it, and F6 too.
// Customers: the first column's heading and the columns a grouping hides.
TEST_F(RentabilidadVentanasTest, PartiesWindow)
{
    QPointer<frmRentVar> w = frmRentVar::Entrar(nullptr, QStringLiteral("Dependientes"),
                                                QStringLiteral("Informe de rentabilidad de dependientes"),
                                                QStringLiteral("&Totalizar en VARIOS los dependientes con ventas inferiores a:"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Informe de rentabilidad de dependientes"));
    // isVisibleTo tells whether the control itself is hidden, without depending on the window
    // being on screen.
    EXPECT_FALSE(control<QComboBox>(w, QStringLiteral("cmbAgrupar"))->isVisibleTo(w));
    EXPECT_FALSE(control<QLabel>(w, QStringLiteral("Label5"))->isVisibleTo(w));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbOrden"))->currentText(), QStringLiteral("Beneficios"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 3);
    // One seller made the whole ticket, hence 100.00 per cent. The three party columns are empty,
    // and the first of them has no width.
    EXPECT_EQ(fila(grid, 1), QStringList({"Eva", "", "", "", "60.50", "0.00", "60.50", "100.00"}));
    EXPECT_EQ(grid->colWidth(2), 0);
    EXPECT_EQ(grid->textMatrix(0, 8), QStringLiteral("% Ventas"));
    key(control<QLineEdit>(w, QStringLiteral("Text1")), Qt::Key_Escape);
    flushDeletes();
    ASSERT_TRUE(w.isNull());

    // Customers with the base ticked: the default customer goes to "Varios".
    ventas("INSERT INTO Clientes (Nombre, Dni, \"Población\", Provincia) VALUES ('Ana', '1X', 'Lugo', 'Lugo')");
    // The ticket was stored without a customer; it now gets the one inserted above.
    enAno(2026, "UPDATE GralTicket SET Cliente = 'Ana'");
    // The hook answers in lower case and the ticket says Ana, so the match has to ignore case.
    Rentabilidad::Cliente_Defecto() = [](const QString&) { return std::optional<QString>(QStringLiteral("ana")); };
    w = frmRentVar::Entrar(nullptr, QStringLiteral("Clientes"), QStringLiteral("Informe de rentabilidad de clientes"),
                           QStringLiteral("&Totalizar en VARIOS los clientes con compras inferiores a:"));
    ASSERT_FALSE(w.isNull());
    grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("Cliente"));
    // The heading and Varios: the default customer gets no row of its own.
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("Varios"));
    // The hook is shared state: clearing it gives Ana her own figures in the next computation and
    // keeps it from reaching other tests.
    Rentabilidad::Cliente_Defecto() = nullptr;
    control<QCheckBox>(w, QStringLiteral("Check1"))->setChecked(true);
    control<QComboBox>(w, QStringLiteral("cmbAgrupar"))->setCurrentText(QStringLiteral("Provincia"));
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("Provincia"));
    // With the base ticked the sale counts without tax, 40.00 + 10.00 = 50.00, instead of 60.50.
    EXPECT_EQ(fila(grid, 1), QStringList({"Lugo", "1X", "Lugo", "Lugo", "50.00", "0.00", "50.00", "100.00"}));
    // Grouping by province hides columns 2 and 4 through their width and keeps 3; their texts
    // remain in the row, as read above.
    EXPECT_EQ(grid->colWidth(2), 0);
    EXPECT_GT(grid->colWidth(3), 0);
    EXPECT_EQ(grid->colWidth(4), 0);
    key(control<QLineEdit>(w, QStringLiteral("Text1")), Qt::Key_F6);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}
