/*
 * Feeds a hand-made grid of document lines to the margins window and checks the costs, profits,
 * colours and printout it derives from them. The window is modal, so the checks go in a
 * ModalAction set up before Entrar is called, and they must end by closing the window for Entrar
 * to return. The same lines are opened as a ticket and as an invoice to show that only the
 * ticket's cost carries the tax.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "common/window_driver.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/informes_fixture.h"
#include "reports/windows/frmMargenes.h"

using namespace testing_support;

class MargenesVentanaTest : public InformesTest {
protected:
    // One article that costs 10 with a tax of 21, and a grid holding two lines and an empty last
    // row.
    void SetUp() override
    {
        InformesTest::SetUp();
        ventas("DELETE FROM Arts");
        ventas("INSERT INTO Arts (CBarras, Concepto, PUCMon1, ImpVenta) VALUES ('A', 'Alfa', 10, '21')");
        // The editor's grid: no fixed row, the lines and the empty entry row.
        m_lineas.setFixedRows(0);
        m_lineas.setFixedCols(0);
        m_lineas.setCols(9);
        m_lineas.setRows(3);
        // Two units at 15 make 30. As a ticket the cost is 2 x 10 x 1.21 = 24.20 and the profit
        // 5.80; as an invoice they are 20.00 and 10.00.
        m_lineas.setRowTexts(0, {"1", "A", "Alfa", "2", "15", "", "30", "", "21"});
        // A line with a text but no code, quantity or price; it is listed with a profit of 0.00.
        m_lineas.setRowTexts(1, {"2", "", "Portes gratis", "", "", "", "", "", ""});
    }
    // The colour is read from the current cell, so this moves the grid's row and column and leaves
    // them there.
    static QColor colorTexto(platform::Grid* g, int fila, int col)
    {
        g->setRow(fila);
        g->setCol(col);
        return g->cellForeColor();
    }
    platform::Grid m_lineas;
};

// A ticket's lines: the cost with the article's tax, the text line in red, the totals with the
// profit in blue; the print heads its page with the caption and ends with the three totals;
// Enter closes the window.
TEST_F(MargenesVentanaTest, TicketLinesTotalsPrintAndEnter)
{
    platform::PrintRecording grabacion;
    // Registered before the window exists; the body runs while Entrar is still waiting.
    ModalAction accion([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Márgenes"));
        auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
        // The heading and two lines: the empty last row of the source is not listed.
        ASSERT_EQ(grid->rows(), 3);
        EXPECT_EQ(grid->textMatrix(0, 6), QStringLiteral("Margen"));
        // The code column is hidden by a zero width, yet its text can still be read, as the loop
        // below does.
        EXPECT_EQ(grid->colWidth(1), 0);
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(grid->textMatrix(1, c), QStringList({"A", "Alfa", "2", "30.00", "24.20", "5.80"}).at(c - 1));
        EXPECT_NE(colorTexto(grid, 1, 6), QColor(255, 0, 0));
        EXPECT_EQ(grid->textMatrix(2, 2), QStringLiteral("Portes gratis"));
        EXPECT_EQ(grid->textMatrix(2, 6), QStringLiteral("0.00"));
        EXPECT_EQ(colorTexto(grid, 2, 2), QColor(255, 0, 0));
        EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotVentas"))->text(), QStringLiteral("30.00"));
        EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotCompras"))->text(), QStringLiteral("24.20"));
        auto* beneficio = control<QLabel>(w, QStringLiteral("lblTotBeneficios"));
        EXPECT_EQ(beneficio->text(), QStringLiteral("5.80"));
        EXPECT_EQ(beneficio->palette().color(QPalette::WindowText), QColor(0, 0, 255));

        click(control(w, QStringLiteral("Command26")));
        // The texts are kept untrimmed because the totals expected below end in five spaces.
        QStringList t;
        for (const auto& i : grabacion.items())
            if (i.kind == platform::PrintedItem::Kind::Text && !i.text.trimmed().isEmpty())
                t << i.text;
        EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Márgenes"));
        EXPECT_EQ(t.mid(t.size() - 3), QStringList({"Total ventas: 30.00     ", "Total compras: 24.20     ",
                                                    "Total beneficios: 5.80     "}));
        EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
        key(grid, Qt::Key_Return);
    });
    frmMargenes::Entrar(m_lineas, QStringLiteral("Ticket"));
    // The checks sit inside the action, so without this the test would pass even if they had not
    // run.
    EXPECT_TRUE(accion.ran());
}

// An invoice's line costs without tax; a document without lines lists nothing and shows its
// zero profit in red.
TEST_F(MargenesVentanaTest, InvoiceAndEmptyDocument)
{
    ModalAction factura([](QWidget* w) {
        auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
        EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral("20.00"));
        EXPECT_EQ(grid->textMatrix(1, 6), QStringLiteral("10.00"));
        click(control(w, QStringLiteral("Command7")));
    });
    frmMargenes::Entrar(m_lineas, QStringLiteral("Fact"));
    EXPECT_TRUE(factura.ran());

    // Row 0 is now the last row, and the last row is not taken as a line, whatever it holds.
    m_lineas.setRows(1);
    ModalAction vacio([](QWidget* w) {
        EXPECT_EQ(control<platform::Grid>(w, QStringLiteral("Grid"))->rows(), 1);
        auto* beneficio = control<QLabel>(w, QStringLiteral("lblTotBeneficios"));
        EXPECT_EQ(beneficio->text(), QStringLiteral("0.00"));
        // Blue needs a profit above zero: 5.80 was blue in the ticket, 0.00 is red here.
        EXPECT_EQ(beneficio->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        click(control(w, QStringLiteral("Command7")));
    });
    frmMargenes::Entrar(m_lineas, QStringLiteral("Fact"));
    EXPECT_TRUE(vacio.ran());
}
