/*
 * Drives the label windows through their named controls and checks what their grids, combos and
 * data files hold afterwards. Each test creates a temporary data folder, then fills a search grid
 * or writes layout files, opens the window, and acts on it by clicks, signals or direct calls.
 * Message boxes and input prompts take their replies from a MessageScript, in the order the window
 * asks for them. The last two tests enter through the function that Instala puts in the search
 * window, and they clear it at the end because it outlives the window.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "labels/windows/frmConfEts.h"
#include "labels/windows/frmEtiquetas.h"
#include "labels/windows/frmEtiquetasClientes.h"
#include "labels/windows/frmListaEtis.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using testing_support::control;

namespace {

// A search grid: heading row, code in column 2, concept in 3, stock in 6.
void rejillaBusqueda(platform::Grid& g, const std::vector<QStringList>& filas)
{
    // Seven columns make index 6, the stock, exist. The single row set here is the heading, so
    // articles start at row 1, and an empty list leaves a grid with nothing but its heading.
    g.setCols(7);
    g.setRows(1);
    for (const QStringList& f : filas)
        g.addRow(f);
}

// Reads from row 0 on. The grids of the label windows have no heading row, unlike the search grid,
// so entry i of the result is the article or client in row i.
QStringList columna(platform::Grid* g, int c)
{
    QStringList r;
    for (int i = 0; i < g->rows(); ++i)
        r << g->textMatrix(i, c);
    return r;
}

QStringList entradasCombo(QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

TEST(VentanaEtiquetas, ListaDeLaBusquedaYSuEdicion)
{
    testing_support::TempDataFolder d;
    platform::Grid busqueda;
    rejillaBusqueda(busqueda, {{"", "", "A1", "Arroz", "", "", "3"}, {"", "", "A2", "Aceite", "", "", "2,5"},
                               {"", "", "A3", "Sal", "", "", "1"}});
    platform::MessageScript guion;
    // The 6 is the stock column of the search grid, the source of the 3, 2 and 1 checked after the
    // click on cmdUnidades.
    frmEtiquetas* w = frmEtiquetas::Entrar(busqueda, 6);
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    EXPECT_EQ(columna(grid, 1), (QStringList {"A1", "A2", "A3"}));
    // One label for each article; one for each unit in stock on request.
    EXPECT_EQ(columna(grid, 3), (QStringList {"1", "1", "1"}));
    EXPECT_EQ(grid->col(), 4);
    testing_support::click(control<QPushButton>(w, QStringLiteral("cmdUnidades")));
    // The stock text "2,5" has a decimal comma and becomes 2 whole labels. This value does not
    // tell cutting off the fraction from rounding a half to the even number.
    EXPECT_EQ(columna(grid, 3), (QStringList {"3", "2", "1"}));
    // The first list was made: one layout "Ejemplo".
    EXPECT_EQ(entradasCombo(control<QComboBox>(w, QStringLiteral("cmbLista"))), QStringList {"Ejemplo"});

    // Yes removes the row; No takes it for editing.
    guion.answer(platform::MsgResult::Yes).answer(platform::MsgResult::No);
    // Row 1 is A2, as this grid has no heading. The signal is emitted directly, so no mouse
    // position or visible cell is needed.
    emit grid->clicked(grid->model()->index(1, 1));
    EXPECT_EQ(columna(grid, 1), (QStringList {"A1", "A3"}));
    // With A2 gone, A3 has moved up to row 1, so the same index now asks about "Sal". The No takes
    // the script's second answer and fills the edit fields.
    emit grid->clicked(grid->model()->index(1, 1));
    ASSERT_EQ(guion.shown().size(), 2u);
    EXPECT_EQ(guion.shown()[0].text, QStringLiteral("¿Desea no imprimir la etiqueta seleccionada?"));
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("txtConcepto"))->text(), QStringLiteral("Sal"));
    auto* cantidad = control<QLineEdit>(w, QStringLiteral("txtCantidad"));
    EXPECT_EQ(cantidad->text(), QStringLiteral("1"));

    // Letters are refused and the row stays chosen; "2,5" gives 2 labels.
    guion.acceptNotices();
    // The refused text must not lose the chosen row: the second click on Picture2 writes to A3
    // without another click on the grid. Once accepted, the quantity field is emptied.
    cantidad->setText(QStringLiteral("dos"));
    testing_support::click(control<QPushButton>(w, QStringLiteral("Picture2")));
    EXPECT_EQ(guion.shown().back().text, QStringLiteral("La cantidad introducida no es válida."));
    cantidad->setText(QStringLiteral("2,5"));
    testing_support::click(control<QPushButton>(w, QStringLiteral("Picture2")));
    EXPECT_EQ(columna(grid, 3), (QStringList {"3", "2"}));
    EXPECT_TRUE(cantidad->text().isEmpty());

    // The default replaces the quantity of each row, including the 2 just typed for A3.
    control<QLineEdit>(w, QStringLiteral("txtDefecto"))->setText(QStringLiteral("4"));
    testing_support::click(control<QPushButton>(w, QStringLiteral("Command4")));
    EXPECT_EQ(columna(grid, 3), (QStringList {"4", "4"}));
    w->close();
    testing_support::flushDeletes();
}

TEST(VentanaEtiquetas, ListaDeConfiguracionesMantieneElComboAlDia)
{
    testing_support::TempDataFolder d;
    // Each layout takes two lines, its name and the number of its files. The numbers 1, 3 and 5
    // leave gaps, so a layout's position in the list cannot stand in for its number.
    testing_support::writeFile(d.file(QStringLiteral("lstEti.txt")), "Ejemplo\r\n1\r\nOtra\r\n3\r\nTercera\r\n5\r\n");
    platform::Grid busqueda;
    rejillaBusqueda(busqueda, {});
    frmEtiquetas* w = frmEtiquetas::Entrar(busqueda, -1);
    auto* combo = control<QComboBox>(w, QStringLiteral("cmbLista"));
    {
        // The list window gets the label window whose combo it keeps up to date. The inner block
        // destroys it before that window is closed.
        frmListaEtis lista(w);
        auto* lst = control<QListWidget>(&lista, QStringLiteral("lstLista"));
        EXPECT_EQ(testing_support::entries(lst), (QStringList {"<Nueva configuración>", "Ejemplo", "Otra", "Tercera"}));

        platform::MessageScript guion;
        // The first call uses up the cancelled prompt and shows the notice; the typed name is left
        // for the second call.
        guion.cancelInput().acceptNotices().answerText(QStringLiteral("Estantería"));
        EXPECT_EQ(lista.Nueva_Configuracion(), -1);
        EXPECT_EQ(guion.shown().back().text, QStringLiteral("El nombre introducido no es valido"));
        // The result is the zero-based place among the layouts: Ejemplo 0, Otra 1, Tercera 2,
        // Estantería 3. Its file is 6.eti, one past the last number, 5.
        EXPECT_EQ(lista.Nueva_Configuracion(), 3);
        EXPECT_EQ(entradasCombo(combo), (QStringList {"Ejemplo", "Otra", "Tercera", "Estantería"}));
        EXPECT_TRUE(platform::fileExists(d.file(QStringLiteral("6.eti"))));

        // Deleting the second leaves the combo's second entry naming the one that was third.
        lst->setCurrentRow(2);
        // Row 2 of the list is entry 1 of the combo, because the list begins with the entry for a
        // new layout.
        guion.answer(platform::MsgResult::Yes);
        lista.Borra();
        EXPECT_EQ(guion.shown().back().text, QStringLiteral("¿Está seguro de eliminar la configuración de etiquetas Otra?"));
        EXPECT_EQ(entradasCombo(combo), (QStringList {"Ejemplo", "Tercera", "Estantería"}));
        EXPECT_EQ(testing_support::entries(lst), (QStringList {"<Nueva configuración>", "Ejemplo", "Tercera", "Estantería"}));
        // Borrar on the new-layout entry asks nothing.
        lst->setCurrentRow(0);
        lista.Borra();
    }
    w->close();
    testing_support::flushDeletes();
}

TEST(VentanaEtiquetas, DisenadorCargaGrabaYPrevisualiza)
{
    testing_support::TempDataFolder d;
    // Only 17 lines are given here, while saving writes 28, so a shorter file must still load.
    testing_support::writeFile(d.file(QStringLiteral("4.eti")),
                               "8\r\n3\r\n0.5\r\n0\r\n70\r\n37\r\n 1 \r\n10\r\n10\r\n30\r\n12\r\n 1 \r\n42\r\n5\r\n 1 \r\n4\r\n29\r\n");
    testing_support::writeFile(d.file(QStringLiteral("4rt.eti")), " 2.5 \r\n 24 \r\n 8 \r\n 0 \r\n 1 \r\n");
    frmConfEts w(QStringLiteral("4"));
    w.Etiquetas_Dobles();
    EXPECT_EQ(control<QLineEdit>(&w, QStringLiteral("sup_margen"))->text(), QStringLiteral("0.5"));
    EXPECT_EQ(control<QLineEdit>(&w, QStringLiteral("h_ref"))->text(), QStringLiteral("2"));
    EXPECT_FALSE(control<QCheckBox>(&w, QStringLiteral("Check8"))->isChecked());
    // isVisibleTo tells whether the control would show if w were shown, so the check does not
    // depend on w being on screen. No 4Dbl.eti exists yet; Check13 brings Picture2 into view
    // below.
    EXPECT_FALSE(control<QWidget>(&w, QStringLiteral("Picture2"))->isVisibleTo(&w));
    // 70 x 37 mm: 3735 twips across, about 1974 down.
    auto* vista = control<QWidget>(&w, QStringLiteral("Picture1"));
    // There are 15 twips to a pixel, so 3735 twips are 249 pixels and 1974 are 131.6. The
    // tolerance of 1 absorbs the rounding to whole pixels.
    EXPECT_NEAR(vista->width(), 3735 / 15.0, 1);
    EXPECT_NEAR(vista->height(), 1974 / 15.0, 1);
    auto* barras = control<QWidget>(&w, QStringLiteral("cbarras"));
    // At the preview's scale, 3735 / 70 or about 53.4 twips per mm, 534 twips stand for 10 mm.
    EXPECT_NEAR(barras->x(), 534 / 15.0, 1);
    EXPECT_NEAR(barras->y(), 431 / 15.0, 1);

    control<QCheckBox>(&w, QStringLiteral("Check13"))->setChecked(true);
    EXPECT_TRUE(control<QWidget>(&w, QStringLiteral("Picture2"))->isVisibleTo(&w));
    w.Aceptar();
    EXPECT_EQ(platform::readLines(d.file(QStringLiteral("4.eti")))->size(), 28);
    EXPECT_EQ(testing_support::readFile(d.file(QStringLiteral("4Dbl.eti"))), QByteArray(" 1 \r\n 1 \r\n"));
    // The size 2.5 is saved back as 2; the other lines return unchanged, each number between
    // spaces.
    EXPECT_EQ(testing_support::readFile(d.file(QStringLiteral("4rt.eti"))), QByteArray(" 2 \r\n 24 \r\n 8 \r\n 0 \r\n 1 \r\n"));
}

TEST(VentanaEtiquetas, BusquedaDeClientesAbreSusEtiquetas)
{
    testing_support::TempDataFolder d;
    frmEtiquetasClientes::Instala();
    platform::Grid resultado;
    resultado.setCols(4);
    resultado.setRows(1);
    resultado.addRow({"", "1", "Ana", ""});
    resultado.addRow({"", "2", "Luis", ""});
    // Calls the installed function with the result grid, as a client search would. Names come from
    // column 2, and each client starts with one label.
    frmLocClientes::Etiquetas()(resultado);
    frmEtiquetasClientes* w = frmEtiquetasClientes::Instancia();
    ASSERT_TRUE(w);
    auto* grid = control<platform::Grid>(w, QStringLiteral("Grid"));
    EXPECT_EQ(columna(grid, 1), (QStringList {"Ana", "Luis"}));
    EXPECT_EQ(columna(grid, 2), (QStringList {"1", "1"}));
    EXPECT_TRUE(platform::fileExists(d.file(QStringLiteral("ConfEtClis1.dll"))));
    EXPECT_TRUE(platform::fileExists(d.file(QStringLiteral("ConfEtClis2.dll"))));
    w->close();
    testing_support::flushDeletes();
    frmLocClientes::Etiquetas() = nullptr;
}

TEST(VentanaEtiquetas, BusquedaDeArticulosAbreLasEtiquetasConSuStock)
{
    testing_support::TempDataFolder d;
    frmEtiquetas::Instala();
    platform::Grid busqueda;
    rejillaBusqueda(busqueda, {{"", "", "A1", "Arroz", "", "", "3"}});
    ASSERT_TRUE(frmLocArts::Dialogos_Busqueda().Etiquetas);
    frmLocArts::Dialogos_Busqueda().Etiquetas(busqueda, 6);
    frmEtiquetas* w = frmEtiquetas::Instancia();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Lista().size(), 1u);
    EXPECT_EQ(w->Lista()[0].Cantidad, QStringLiteral("1"));
    // The stock is kept beside the quantity, which stays at 1 until units are asked for.
    EXPECT_EQ(w->Lista()[0].Unidades, QStringLiteral("3"));
    w->close();
    testing_support::flushDeletes();
    frmLocArts::Dialogos_Busqueda().Etiquetas = nullptr;
}
