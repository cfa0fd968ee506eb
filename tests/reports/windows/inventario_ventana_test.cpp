#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/ventanas_fixture.h"
#include "reports/windows/frmInv.h"

using namespace testing_support;

class InventarioVentanaTest : public VentanaInformeTest {
protected:
    void SetUp() override
    {
        VentanaInformeTest::SetUp();
        ventas("DELETE FROM Arts");
        articulo("A", "Alfa", 3, "Acme");
        articulo("B", "Beta", -2, "");
        articulo("C", "Gamma", 1, "Acme");
        ventas("INSERT INTO Marca (Nombre) VALUES ('Acme'), ('')");
    }
    void articulo(const char* codigo, const char* concepto, double stock, const char* marca)
    {
        ventas("INSERT INTO Arts (CBarras, Concepto, Existencias, PUCMon1, PUCMon1Iva, PVPMon1, PVPTickets1, ImpVenta, "
               "Marca) VALUES (?, ?, ?, 10, 0, 20, 0, '21', ?)",
               {QString::fromUtf8(codigo), QString::fromUtf8(concepto), stock, QString::fromUtf8(marca)});
    }
    // Opens the window from the menu's opener, answering its question.
    static frmInv* abre(int orden, platform::MsgResult respuesta)
    {
        platform::MessageScript script;
        script.answer(respuesta);
        frmInv* w = frmInv::Inventariar(nullptr, orden);
        EXPECT_EQ(script.texts(),
                  QStringList {QStringLiteral("¿ Desea inventariar también los artículos con existencias nulas o negativas ?")});
        EXPECT_EQ(script.shown().front().icon, platform::MsgIcon::Question);
        return w;
    }
};

// Yes lists the articles without positive stock too, in the opener's order (the value at sale price
// with VAT of a negative stock shown and summed); rows alternate white
// and grey and the alternation goes on after a recomputation; the grid ends in an empty row.
TEST_F(InventarioVentanaTest, OpensWithTheOpenersChoiceAndShadesRows)
{
    QPointer<frmInv> w = abre(2, platform::MsgResult::Yes);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Inventario"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->textMatrix(0, 12), QStringLiteral("Total con IVA"));
    EXPECT_EQ(fila(grid, 1), QStringList({"A", "Alfa", "3", "21", "10.00", "30.00", "12.10", "36.30", "20.00", "60.00",
                                          "24.20", "72.60"}));
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("C"));
    EXPECT_EQ(fila(grid, 3), QStringList({"B", "Beta", "-2", "21", "10.00", "", "12.10", "", "20.00", "", "24.20", "-48.40"}));
    EXPECT_EQ(fila(grid, 4), QStringList(12));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblUnidades"))->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("40.00"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTotPVPIva"))->text(), QStringLiteral("48.40"));
    const auto fondo = [grid](int f) {
        grid->setRow(f);
        grid->setCol(3);
        return grid->cellBackColor();
    };
    EXPECT_EQ(fondo(1), QColor(Qt::white));
    EXPECT_EQ(fondo(2), QColor(224, 224, 224));
    EXPECT_EQ(fondo(3), QColor(Qt::white));

    // Enter walks the filters; in the supplier box it computes with them and goes to the code.
    auto* marca = control<QComboBox>(w, QStringLiteral("cmbMarca"));
    EXPECT_EQ(marca->count(), 1);
    marca->setEditText(QStringLiteral("cm"));
    auto* concepto = control<QComboBox>(w, QStringLiteral("cmbConcepto"));
    concepto->setFocus();
    key(concepto->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), control<QComboBox>(w, QStringLiteral("cmbCodigo")));
    auto* proveedor = control<QComboBox>(w, QStringLiteral("cmbProveedor"));
    key(proveedor->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("C"));
    EXPECT_EQ(fondo(1), QColor(224, 224, 224));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblUnidades"))->text(), QStringLiteral("4"));
    EXPECT_EQ(w->focusWidget(), control<QComboBox>(w, QStringLiteral("cmbCodigo")));

    // The opener again on the open window: the new choice waits for the next computation.
    abre(0, platform::MsgResult::No);
    EXPECT_EQ(grid->rows(), 4);
    marca->setEditText(QString());
    click(control(w, QStringLiteral("Command3")));
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("C"));
    EXPECT_EQ(w->focusWidget(), concepto);

    key(concepto->lineEdit(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// The print goes in landscape with the filters that hold text and the five totals lines, and the
// printer's orientation comes back.
TEST_F(InventarioVentanaTest, PrintsFiltersAndTotalsInLandscape)
{
    QPointer<frmInv> w = abre(1, platform::MsgResult::No);
    control<QComboBox>(w, QStringLiteral("cmbMarca"))->setEditText(QStringLiteral("Acme"));
    control<QComboBox>(w, QStringLiteral("cmbCodigo"))->setEditText(QStringLiteral("A"));
    click(control(w, QStringLiteral("Command3")));
    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command6")));
    const QStringList t = textos(grabacion, false);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Inventario - 10/03/2026 - Pág. 1"));
    EXPECT_EQ(t.mid(1, 4), QStringList({"Código: ", "A", "Marca: ", "Acme"}));
    EXPECT_EQ(t.mid(t.size() - 5),
              QStringList({"Unidades: 3", "        Total PCoste:    30.00", "     Total PCosteIva:     36.30",
                           "     Total PVP:    60.00", "  Total PVPIva:    72.60"}));
    for (const auto& i : grabacion.items()) {
        if (i.text.startsWith(QStringLiteral("Vendaro - "))) {
            EXPECT_GT(i.x2, 15000);
        }
    }
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);
    w->close();
    flushDeletes();
}
