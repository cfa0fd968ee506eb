/*
 * Checks the lots window of one article: the first grid splits the units in stock among the newest
 * purchases, and the second shows the last sales by document type and year. Carga takes the
 * article code, the lot kind that gives the heading, and the units, and can be called again on the
 * same window.
 */
#include "shops/windows/frmLotes.h"
#include "common/window_driver.h"
#include "lotes_fixture.h"
#include "platform/windows/Grid.h"

#include <QLineEdit>

using namespace testing_support;

class frmLotesTest : public LotesTest {
protected:
    QStringList filas(platform::Grid* g)
    {
        QStringList r;
        for (int i = 0; i < g->rows(); ++i) {
            QStringList t;
            // Rows start at column 2, and the heading row is included.
            for (int c = 2; c < g->cols(); ++c)
                t << g->textMatrix(i, c);
            r << t.join(u'|');
        }
        return r;
    }
};

TEST_F(frmLotesTest, ListasDeUnArticulo)
{
    linea(2026, "Compras", 1, "", "Q4", "5", "L1");
    linea(2026, "Compras", 2, "", "Q4", "4", "L2");
    linea(2026, "Compras", 3, "", "Q4", "4", "L3");
    cabecera(2026, "Fact", 57, "A", QDate(2026, 2, 3));
    linea(2026, "Fact", 57, "A", "Q4", "2", "L1");
    frmLotes ventana;
    // Ten units are covered from the newest purchase back: 4 of L3, 4 of L2 and 2 of the 5 of L1.
    ventana.Carga("Q4", 4, 10);
    EXPECT_EQ(ventana.windowTitle(), "Lotes, caducidad y números de serie");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtUds")->text(), "10");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtFechaIni")->text(), "15/04/2026");
    EXPECT_EQ(control<QLineEdit>(&ventana, "txtFechaFin")->text(), "15/05/2026");
    EXPECT_EQ(filas(control<platform::Grid>(&ventana, "Grid1")),
              (QStringList {"Lote/F.Caduc.|Unidades", "L3|4", "L2|4", "L1|2"}));
    // The sale of 3 February is listed although the start date is 15 April: Historial_Ventas takes
    // years, not days.
    EXPECT_EQ(filas(control<platform::Grid>(&ventana, "Grid2")),
              (QStringList {"Lote/F.Caduc.|Documento / Fecha|Unidades", "L1|Fact.  57 A /  03/02/2026|2"}));
    // A kind outside 1 to 4: no lot heading, the same lists.
    ventana.Carga("Q4", 0, 6);
    EXPECT_EQ(filas(control<platform::Grid>(&ventana, "Grid1")), (QStringList {"|Unidades", "L3|4", "L2|2"}));
}

TEST_F(frmLotesTest, EnEneroTambienElAnoAnterior)
{
    // One month back from 10 January falls in 2025, so that year's ticket is found; having no
    // header, it takes today's date.
    testing_support::FixedClock enero(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    linea(2025, "Ticket", 4, "", "Q4", "1", "T4");
    frmLotes ventana;
    ventana.Carga("Q4", 1, 0);
    EXPECT_EQ(filas(control<platform::Grid>(&ventana, "Grid1")), QStringList {"N.Serie|Unidades"});
    EXPECT_EQ(filas(control<platform::Grid>(&ventana, "Grid2")),
              (QStringList {"N.Serie|Documento / Fecha|Unidades", "T4|Ticket  4  /  10/01/2026|1"}));
}
