/*
 * Tests the two article history windows: frmMovArt, which shows exits and entries of an article in
 * two grids, and frmHistVentas, which lists its prices for sales or purchases. The fixture is used
 * as it is under another name, so each test first writes its own rows and only then opens the
 * window, which fills its lists on opening. The search windows are not operated by hand: the test
 * calls the callback that the history window left in them and checks what arrives in its boxes.
 * Message answers and print recordings are set up before the click that needs them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "masters/Arts_Entrega.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/windows/frmHistVentas.h"
#include "reports/windows/frmMovArt.h"
#include "reports/windows/ventanas_fixture.h"
#include "shell/windows/ComandosPrincipal.h"

using namespace testing_support;

using HistorialesVentanaTest = VentanaInformeTest;

// Opened on the month with the article list and empty grids; no article is told; Enter builds
// both grids with their totals; the article search writes its choice into the concept box.
TEST_F(HistorialesVentanaTest, MovementsWindow)
{
    // One article has no concept and two share Bolsa, to see how the list copes with both.
    ventas("INSERT INTO Arts (CBarras, Concepto) VALUES ('1', 'Bolsa'), ('2', 'Asa'), ('3', NULL), ('4', 'Bolsa')");
    enAno(2026, "INSERT INTO GralFact (Numero, Serie, Fecha, Cliente, Iva) VALUES (1, '', '2026-03-02 00:00:00', 'Bar', 21)");
    enAno(2026, "INSERT INTO DetFact (Numero, Serie, Concepto, Cantidad, TotalMon1) VALUES (1, '', 'Bolsa', '3', '30.00')");
    QPointer<frmMovArt> w = frmMovArt::Entrar();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Movimientos de artículos"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->text(), QStringLiteral("10/03/2026"));
    auto* concepto = control<QComboBox>(w, QStringLiteral("cmbConcepto"));
    ASSERT_EQ(concepto->count(), 3);
    // Asa was inserted after Bolsa, so its first place shows that the list is sorted.
    EXPECT_EQ(concepto->itemText(0), QStringLiteral("Asa"));
    EXPECT_EQ(concepto->currentText(), QString());
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    auto* grid2 = control<platform::Grid>(w, QStringLiteral("Grid2"));
    ASSERT_EQ(grid->cols(), 10);
    EXPECT_EQ(fila(grid, 0), QStringList({"Documento:", "Número:", "Fecha:", "Cliente:", "Uds.", "Base:", "Iva:", "Importe:", ""}));
    EXPECT_EQ(grid2->textMatrix(0, 4), QStringLiteral("Proveedor:"));
    // The last column has an empty title and zero width: it exists in the grid but the user does
    // not see it.
    EXPECT_EQ(grid->colWidth(9), 0);
    // Only the title row is there: unlike the statistics windows, this one does not build on
    // opening.
    EXPECT_EQ(grid->rows(), 1);

    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Command1")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("Se ha de seleccionar un artículo.")});
    }
    EXPECT_EQ(w->focusWidget(), concepto);

    click(control(w, QStringLiteral("Command5")));
    frmLocArts* busqueda = frmLocArts::Instancia();
    ASSERT_TRUE(busqueda);
    EXPECT_EQ(busqueda->iMision, 3);
    // Destino is how the search window knows whom to hand its choice to; it must be set before the
    // call below uses it.
    ASSERT_TRUE(busqueda->Destino);
    busqueda->Destino->Recibe_Articulo({1, QStringLiteral("1"), QStringLiteral("Bolsa")}, false);
    busqueda->close();
    flushDeletes();
    EXPECT_EQ(concepto->currentText(), QStringLiteral("Bolsa"));
    EXPECT_EQ(grid->rows(), 1);   // no build yet

    // A date that does not exist is not reported here. The build puts the first of the month back
    // in the box and goes on, where frmEst would show a message and keep its rows.
    control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("31/02/2026"));
    key(concepto, Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("01/03/2026"));
    ASSERT_EQ(grid->rows(), 2);
    // The tax is 21 % of the base: 30.00 x 0.21 = 6.30, and 36.30 with the base.
    EXPECT_EQ(fila(grid, 1), QStringList({"Factura", "1", "02/03/2026", "Bar", "3", "30.00", "6.30", "36.30", ""}));
    EXPECT_EQ(grid2->rows(), 1);
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTImporte(0)"))->text(), QStringLiteral("36.30"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTCantidad(0)"))->text(), QStringLiteral("3"));
    // Index 0 is the exits grid and 1 the entries grid. With no purchases the second total stays
    // empty, not 0.00.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("lblTImporte(1)"))->text(), QString());

    key(concepto, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

// The print: the heading without date, the dates and the article, both grids with their totals
// lines, the page count running on from the exits to the entries.
TEST_F(HistorialesVentanaTest, MovementsPrintRunsPagesOn)
{
    enAno(2026, "INSERT INTO GralAlb (Numero, Serie, Fecha, Cliente, Iva) VALUES (1, '', '2026-03-02 00:00:00', 'Bar', 21)");
    enAno(2026, "INSERT INTO GralACompra (Numero, Serie, Fecha, Cliente, Iva) VALUES (2, '', '2026-03-03 00:00:00', 'Mayorista', 21)");
    // Seventy lines on each side are there to push the exits beyond their first page; with a few
    // lines the running page count would not be put to the test.
    for (int i = 0; i < 70; ++i) {
        enAno(2026, "INSERT INTO DetAlb (Numero, Serie, Concepto, Cantidad, TotalMon1) VALUES (1, '', 'Bolsa', '1', '1')");
        enAno(2026, "INSERT INTO DetACompra (Numero, Serie, Concepto, Cantidad, TotalMon1) VALUES (2, '', 'Bolsa', '1', '1')");
    }
    QPointer<frmMovArt> w = frmMovArt::Entrar();
    control<QComboBox>(w, QStringLiteral("cmbConcepto"))->setEditText(QStringLiteral("Bolsa"));
    click(control(w, QStringLiteral("Command1")));
    // Equal lines are not merged: 70 detail lines give 70 rows, plus the titles.
    ASSERT_EQ(control<platform::Grid>(w, QStringLiteral("Grid2"))->rows(), 71);

    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command6")));
    const QStringList t = textos(grabacion);
    const QString cabecera = QStringLiteral("Vendaro - Movimientos de artículos - Pág. ");
    QStringList cabeceras;
    for (const QString& s : t)
        if (s.startsWith(cabecera))
            cabeceras << s.mid(cabecera.size());
    ASSERT_GE(cabeceras.size(), 3);
    for (int i = 0; i < cabeceras.size(); ++i)
        EXPECT_EQ(cabeceras.at(i), QString::number(i + 1));
    EXPECT_EQ(t.mid(1, 5), QStringList({"Fecha Inicial:", "01/03/2026", "Fecha Final:", "10/03/2026", "Concepto:"}));
    // Seventy lines of 1.00 make 70.00 in bases, 14.70 in tax at 21 % and 84.70 in all.
    EXPECT_TRUE(t.contains(QStringLiteral("Total unidades: 70")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total importes: 84.70")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total bases: 70.00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Total Ivas: 14.70")));
    // The entries' grid starts on a page after the exits' first.
    const auto proveedor = std::find(t.begin(), t.end(), QStringLiteral("Proveedor:"));
    ASSERT_NE(proveedor, t.end());
    for (const auto& i : grabacion.items()) {
        if (i.text.trimmed() == QStringLiteral("Proveedor:"))
            EXPECT_GT(i.page, 1);
    }
    w->close();
    flushDeletes();
}

// Sales and purchases in one window: caption, party label and list, column; no concept told;
// the search lists the changes; the party search writes its choice into the party box.
TEST_F(HistorialesVentanaTest, PriceHistoryWindow)
{
    ventas("INSERT INTO Arts (CBarras, Concepto) VALUES ('1', 'Bolsa'), ('2', 'Bolsa')");
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'Bar Sol')");
    ventas("INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('P1', 'Mayorista')");
    // Dated in February, outside the month the other windows open with, and still expected in the
    // list: this window has no date boxes in play.
    enAno(2026, "INSERT INTO GralTicket (Numero, Serie, Fecha, Cliente) VALUES (1, '', '2026-02-01 00:00:00', 'Bar Sol')");
    enAno(2026, "INSERT INTO DetTicket (Numero, Serie, Concepto, TotalMon1) VALUES (1, '', 'Bolsa', '0.10')");
    enAno(2026, "INSERT INTO GralACompra (Numero, Serie, Fecha, Cliente) VALUES (4, '', '2026-02-02 00:00:00', 'Mayorista')");
    enAno(2026, "INSERT INTO DetACompra (Numero, Serie, Concepto, TotalMon1) VALUES (4, '', 'Bolsa', '0.05')");
    QPointer<frmHistVentas> w = frmHistVentas::Entrar(1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Historial de artículos"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label2"))->text(), QStringLiteral("&Cliente:"));
    auto* concepto = control<QComboBox>(w, QStringLiteral("cmbConcepto"));
    // Two articles with the same concept give one entry.
    EXPECT_EQ(concepto->count(), 1);
    auto* cliente = control<QComboBox>(w, QStringLiteral("cmbCliente"));
    EXPECT_EQ(cliente->itemText(0), QStringLiteral("Bar Sol"));
    EXPECT_EQ(control<QComboBox>(w, QStringLiteral("cmbDocumento"))->currentText(), QStringLiteral("Ticket"));
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    EXPECT_EQ(fila(grid, 0), QStringList({"Fecha", "Número", "Cliente", "PVP", ""}));

    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Command2")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("El concepto del artículo es necesario.")});
    }
    EXPECT_EQ(w->focusWidget(), concepto);

    concepto->setEditText(QStringLiteral("Bolsa"));
    click(control(w, QStringLiteral("Command2")));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(fila(grid, 1), QStringList({"01/02/2026", "1", "Bar Sol", "0.10", ""}));

    click(control(w, QStringLiteral("Command1")));
    frmLocClientes* clientes = frmLocClientes::Abierta();
    ASSERT_TRUE(clientes);
    // An empty callback would throw when called, so it is checked before the test uses it in place
    // of a user's choice.
    ASSERT_TRUE(clientes->Elegido);
    // It receives code and name; the name is what must land in the party box.
    clientes->Elegido(QStringLiteral("1"), QStringLiteral("Bar Sol"));
    clientes->close();
    EXPECT_EQ(cliente->currentText(), QStringLiteral("Bar Sol"));

    platform::PrintRecording grabacion;
    click(control(w, QStringLiteral("Command26")));
    const QStringList t = textos(grabacion);
    EXPECT_EQ(t.value(0), QStringLiteral("Vendaro - Historial de artículos - 10/03/2026 - Pág. 1"));
    EXPECT_TRUE(t.contains(QStringLiteral("Bar Sol")));

    // The open window is reused and switched from sales (1) to purchases (-1). Party, concept and
    // rows must be emptied, since they belong to the other side, and the party list now comes from
    // the suppliers.
    EXPECT_EQ(frmHistVentas::Entrar(-1), w.data());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Historial de compras"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label2"))->text(), QStringLiteral("&Proveedor:"));
    EXPECT_EQ(cliente->currentText(), QString());
    EXPECT_EQ(cliente->itemText(0), QStringLiteral("Mayorista"));
    EXPECT_EQ(concepto->currentText(), QString());
    EXPECT_EQ(grid->rows(), 1);
    // Column 3 here is the third title in fila, as column 0 is not part of that list.
    EXPECT_EQ(grid->textMatrix(0, 3), QStringLiteral("Proveedor"));
    concepto->setEditText(QStringLiteral("Bolsa"));
    // Index 2 has to read GralACompra and DetACompra, the only purchase tables filled in this
    // test; hence number 4 and 0.05 below.
    control<QComboBox>(w, QStringLiteral("cmbDocumento"))->setCurrentIndex(2);
    click(control(w, QStringLiteral("Command2")));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(fila(grid, 1), QStringList({"02/02/2026", "4", "Mayorista", "0.05", ""}));

    click(control(w, QStringLiteral("Command1")));
    frmLocProveedores* proveedores = frmLocProveedores::Abierta();
    ASSERT_TRUE(proveedores);
    // The supplier search uses a callback of another name than the customer search, but the effect
    // on the party box is the same.
    ASSERT_TRUE(proveedores->Devolucion);
    proveedores->Devolucion(QStringLiteral("P1"), QStringLiteral("Mayorista"));
    proveedores->close();
    EXPECT_EQ(cliente->currentText(), QStringLiteral("Mayorista"));

    key(concepto, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST(MenusHistoriales, EntriesWired)
{
    // Looks up the names without running the commands; the streamed name shows which one is
    // absent.
    for (const char* entrada : {"mnuHistVent", "mnuHistCompras", "mnuHistEntSal"})
        EXPECT_TRUE(Principal::Comandos_Principal().contains(QString::fromLatin1(entrada))) << entrada;
}
