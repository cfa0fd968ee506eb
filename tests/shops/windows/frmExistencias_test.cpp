/*
 * Checks the window that sets the stock of the articles found in a search beside what each shop
 * holds. Entrar takes the search's grid and builds one row per article: code, concept, own stock,
 * one column per shop and a total. Most tests fill such a grid by hand through `busca` and then
 * call `abre`. The last one goes through the real article search, whose openers Instala connects,
 * to prove that rows are matched by article code and not by the text on view.
 */
#include "shops/windows/frmExistencias.h"
#include "common/window_driver.h"
#include "masters/busqueda_referencias.h"
#include "masters/windows/frmLocArts.h"
#include "platform/windows/Grid.h"
#include "tiendas_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace testing_support;

class frmExistenciasTest : public TiendasTest {
protected:
    void TearDown() override
    {
        // Entrar gives back a window that is already open, so one left behind here would carry
        // over into the next test.
        if (ventana)
            delete ventana.data();
        flushDeletes();
        TiendasTest::TearDown();
    }
    // The article search's list: heading row, then code, concept and stock in columns 2, 3, 6.
    void busca(const QList<QStringList>& articulos)
    {
        busqueda.setCols(7);
        busqueda.setRows(1);
        busqueda.setFixedRows(1);
        for (const QStringList& a : articulos)
            busqueda.addRow({QString(), QStringLiteral("1"), a[0], a[1], QString(), QString(), a[2]});
    }
    void abre()
    {
        ventana = frmExistencias::Entrar(busqueda);
        ASSERT_TRUE(ventana);
    }
    platform::Grid* rejilla() { return control<platform::Grid>(ventana, "Grid"); }
    QStringList fila(int r)
    {
        QStringList t;
        for (int c = 1; c < rejilla()->cols(); ++c)
            t << rejilla()->textMatrix(r, c);
        return t;
    }

    platform::Grid busqueda;
    QPointer<frmExistencias> ventana;
};

TEST_F(frmExistenciasTest, UnaTiendaSeisColumnas)
{
    tiendas({{2, "Norte", 0}});
    ejecuta({"INSERT INTO Tiendas_Stock VALUES ('A1', 2, 2.5)", "INSERT INTO Tiendas_Stock VALUES ('Z9', 2, 7)"});
    busca({{"A1", "Pan", "4"}, {"B2", "Leche", "1.5"}});
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Existencias en otras tiendas");
    EXPECT_EQ(rejilla()->cols(), 6);
    EXPECT_EQ(rejilla()->rows(), 3);
    EXPECT_EQ(fila(0), (QStringList {"Código", "Concepto", "", "Norte", "Total"}));
    // The total is 4 + 2.5 = 6.5; the shop's figure has a decimal comma and the total a point. Z9
    // has shop stock but was not in the search, so it gets no row.
    EXPECT_EQ(fila(1), (QStringList {"A1", "Pan", "4", "2,5", "6.5"}));
    // No row in the shops' stock: 0, and the total is the stock here.
    EXPECT_EQ(fila(2), (QStringList {"B2", "Leche", "1.5", "0", "1.5"}));
    rejilla()->setRow(1);
    // cellFontBold reads the current cell, so row and column are set first; column 5 is the total.
    rejilla()->setCol(5);
    EXPECT_TRUE(rejilla()->cellFontBold());
    EXPECT_EQ(rejilla()->colWidth(2), 4000);
    EXPECT_EQ(rejilla()->colWidth(4), 1200);
}

TEST_F(frmExistenciasTest, TiendasEnElOrdenDeLaTablaConLaPropia)
{
    tiendas({{5, "Sur", 0}, {1, "Centro", 1}, {3, "Este", 0}});
    // The code matches whatever its case, so 'a1' counts for A1. Of two rows for the same shop the
    // first one holds: the total is 2 + 3 + 1 + 0 = 6, without the 99.
    ejecuta({"INSERT INTO Tiendas_Stock VALUES ('a1', 1, 1)", "INSERT INTO Tiendas_Stock VALUES ('A1', 5, 3)",
             "INSERT INTO Tiendas_Stock VALUES ('A1', 5, 99)"});
    busca({{"A1", "Pan", "2"}});
    abre();
    EXPECT_EQ(fila(0), (QStringList {"Código", "Concepto", "", "Sur", "Centro", "Este", "Total"}));
    EXPECT_EQ(fila(1), (QStringList {"A1", "Pan", "2", "3", "1", "0", "6"}));
}

TEST_F(frmExistenciasTest, SoloLaCabeceraYSinTabla)
{
    busca({});
    abre();
    EXPECT_EQ(rejilla()->rows(), 1);
    // With no shops there remain column 0, the code, the concept, the own stock and the total.
    EXPECT_EQ(rejilla()->cols(), 5);
    // Rebuilt on the open window; the shops unreadable give no shop column.
    ejecuta({"DROP TABLE Tiendas"});
    busca({{"A1", "Pan", "4"}});
    // The same window comes back, refilled from the new search.
    EXPECT_EQ(frmExistencias::Entrar(busqueda), ventana.data());
    EXPECT_EQ(fila(1), (QStringList {"A1", "Pan", "4", "4"}));
    click(control<QPushButton>(ventana, "Command1"));
    flushDeletes();
    EXPECT_FALSE(ventana);
}

// With the supplier references shown in the search, each row still reads the stock of the
// article's own code: a reference that is another article's code, and none at all.
TEST_F(frmExistenciasTest, ConLaReferenciaALaVistaCadaArticuloPorSuCodigo)
{
    tiendas({{2, "Norte", 0}});
    // The supplier reference of T1 is C1, which is also the code of another article; looking stock
    // up by the reference would give T1 the 8 of C1.
    altaConReferencia("T1", "Tuerca", "C1");
    altaConReferencia("C1", "Cuaderno", "");
    ejecuta({"INSERT INTO Tiendas_Stock VALUES ('T1', 2, 3)", "INSERT INTO Tiendas_Stock VALUES ('C1', 2, 8)"});
    frmExistencias::Instala();
    QPointer<frmLocArts> lista = frmLocArts::Entrar(QStringLiteral("Concepto"));
    ASSERT_TRUE(lista);
    control<QCheckBox>(lista, "Check1")->setChecked(true);
    auto* g = control<platform::Grid>(lista, "Grid");
    ASSERT_EQ(g->rows(), 3);
    // Ticking the box puts the reference in the column that held the code, so C1 shows blank here
    // and T1 shows "C1".
    EXPECT_EQ(g->textMatrix(1, 2), "");
    EXPECT_EQ(g->textMatrix(2, 2), "C1");
    click(control<QLabel>(lista, "Label2"));
    ventana = frmExistencias::Instancia();
    ASSERT_TRUE(ventana);
    EXPECT_EQ(fila(1), (QStringList {"C1", "Cuaderno", "", "8", "8"}));
    EXPECT_EQ(fila(2), (QStringList {"T1", "Tuerca", "", "3", "3"}));
    delete lista.data();
    flushDeletes();
    // The openers are shared by the whole program, so they are cleared for the tests that follow.
    frmLocArts::Dialogos_Busqueda().Existencias = nullptr;
    frmLocArts::Dialogos_Busqueda().Numero_Tiendas = nullptr;
}
