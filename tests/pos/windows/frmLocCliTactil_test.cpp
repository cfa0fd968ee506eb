/*
 * Drives a customer finder window through its named controls: text is put into boxes, buttons are
 * clicked and keys sent, then the result grid and the choice held by Elegido are read back. The
 * grid is already filled when the window has been constructed, so a test that needs more customers
 * stores them first. A choice acts on the grid's current row, which ties together the searches,
 * the row set by a test and the value returned. Notices are answered by a MessageScript and child
 * windows by a ModalAction, both created before the click that needs them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/windows/exporta_grid.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/frmLocCliTactil.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmLocCliTactilTest : public TactilTest {
protected:
    // Colours are read from the current cell, so the grid is moved to the cell first and stays
    // there; set the row again before choosing a customer.
    static QString fondo(platform::Grid* g, int fila, int columna)
    {
        g->setRow(fila);
        g->setCol(columna);
        return g->cellBackColor().name();
    }
};

TEST_F(frmLocCliTactilTest, ListaFiltraYElige)
{
    frmLocCliTactil w;
    EXPECT_EQ(w.windowTitle(), "Localizar Clientes");
    auto* grid = control<platform::Grid>(&w, "Grid");
    // Four rows are the heading, row 0, and three customers.
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->row(), 0);   // no customer is current after a search
    EXPECT_EQ(grid->textMatrix(0, 2), "Nombre");
    EXPECT_EQ(grid->colWidth(1), 0);   // no customer codes
    EXPECT_FALSE(control<QComboBox>(&w, "cmbCodigo")->isVisibleTo(&w));
    EXPECT_EQ(control<QComboBox>(&w, "cmbOrden")->currentText(), "Nombre");

    // F6 with the heading row current chooses nothing; Enter in the phone box searches.
    testing_support::key(&w, Qt::Key_F6);
    EXPECT_FALSE(w.Elegido());
    control<QLineEdit>(&w, "txtTelefono")->setText(QStringLiteral("600111222"));
    testing_support::key(control<QLineEdit>(&w, "txtTelefono"), Qt::Key_Return);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 2), "García López");

    // Nobody found by the search button: one empty row, choosing does nothing.
    control<QLineEdit>(&w, "txtCif")->setText(QStringLiteral("X"));
    click(control<QPushButton>(&w, "Command1"));
    // A search without matches has two rows, just like one with a single match, so the count alone
    // doesn't tell them apart. Here row 1 is current but empty.
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->row(), 1);
    click(control<QPushButton>(&w, "Command4"));
    EXPECT_FALSE(w.Elegido());

    // Clearing this box leaves the phone filter in place, so the search finds García López in row
    // 1 again.
    control<QLineEdit>(&w, "txtCif")->clear();
    click(control<QPushButton>(&w, "Command1"));
    grid->setRow(1);
    click(control<QPushButton>(&w, "Command4"));
    // ASSERT ends the test here if nothing was chosen, as the next line dereferences the result.
    ASSERT_TRUE(w.Elegido());
    EXPECT_EQ(*w.Elegido(), "García López");
    EXPECT_EQ(w.Codigo_Elegido(), "1");
}

TEST_F(frmLocCliTactilTest, ColoresHasta201YExportacionSinColumnasOcultas)
{
    auto db = abre();
    ASSERT_TRUE(db->beginWrite());
    // The number is padded to three digits, from "Cliente 000" to "Cliente 226".
    for (int i = 0; i < 227; ++i)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Provincia) VALUES (?, ?, 'Jaén')"),
                                {QStringLiteral("C%1").arg(i), QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(db->commit());
    db.reset();
    frmLocCliTactil w;
    auto* grid = control<platform::Grid>(&w, "Grid");
    // 1 heading + 3 customers already there + 227 new ones = 231 rows.
    ASSERT_EQ(grid->rows(), 231);
    EXPECT_EQ(fondo(grid, 1, 1), "#ffffff");
    EXPECT_EQ(fondo(grid, 2, 7), "#e0e0e0");
    // Odd rows are white and even rows grey as far as row 201. Row 202 would be grey by that rule,
    // but it has the same plain background as row 230.
    EXPECT_EQ(fondo(grid, 201, 3), "#ffffff");
    EXPECT_NE(fondo(grid, 202, 3), "#e0e0e0");
    EXPECT_EQ(fondo(grid, 202, 3), fondo(grid, 230, 3));
    // The alternation goes on from where it stopped: 201 rows coloured, the next starts grey.
    control<QComboBox>(&w, "cmbCliente")->setEditText(QStringLiteral("García"));
    click(control<QPushButton>(&w, "Command1"));
    EXPECT_EQ(fondo(grid, 1, 1), "#e0e0e0");

    control<QComboBox>(&w, "cmbCliente")->setEditText(QString());
    click(control<QPushButton>(&w, "Command1"));
    QString fichero = m_carpeta.file(QStringLiteral("clientes.csv"));
    platform::MessageScript guion;
    guion.acceptNotices();
    // The export shows a notice when it ends, so the script above has to exist by now to accept
    // it.
    ASSERT_TRUE(Basico::Exporta_CSV(QString(), *grid, fichero));
    EXPECT_EQ(guion.texts(), QStringList {"La exportación concluyó con éxito."});
    const QList<QByteArray> lineas = testing_support::readFile(fichero).split('\n');
    EXPECT_FALSE(lineas.value(0).contains("Código"));
    EXPECT_FALSE(lineas.value(0).contains("Provincia"));
    // An empty heading would pass the two negative checks above as well; this one proves that
    // column names were written.
    EXPECT_TRUE(lineas.value(0).contains("Nombre"));
}

TEST_F(frmLocCliTactilTest, CrearClientePideElDerechoYExportarElDeListados)
{
    frmLocCliTactil w;
    // Each position of the profile is one right. Here just the sixth is 0, which is enough to
    // refuse a new customer.
    Basico::Perfil_Actual = QStringLiteral("11111011111");
    platform::MessageScript guion;
    guion.acceptNotices();
    click(control<QPushButton>(&w, "Command5"));
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    click(control<QPushButton>(&w, "Command8"));
    EXPECT_EQ(guion.texts(), (QStringList {"No tiene permiso para realizar esta operación.",
                                           "No tiene permisos para realizar esta opción."}));
    EXPECT_FALSE(w.Elegido());
}

} // namespace

namespace {

// A customer saved in the card becomes the ticket's and the finder closes; leaving the card
// returns to the finder.
TEST_F(frmLocCliTactilTest, UnClienteNuevoGrabadoEsElDelTicket)
{
    frmLocCliTactil w;
    {
        // The click doesn't return until the card closes, so the action on the card is prepared
        // beforehand. The braces end this action before the next one is created.
        testing_support::ModalAction salir([](QWidget* ficha) { click(control<QPushButton>(ficha, "Command7")); });
        click(control<QPushButton>(&w, "Command5"));
        EXPECT_TRUE(salir.ran());
    }
    EXPECT_FALSE(w.Elegido());
    testing_support::ModalAction alta([](QWidget* ficha) {
        control<QLineEdit>(ficha, "txtNombre")->setText(QStringLiteral("Bar Plaza"));
        click(control<QPushButton>(ficha, "cmdOk"));
    });
    click(control<QPushButton>(&w, "Command5"));
    EXPECT_TRUE(alta.ran());
    ASSERT_TRUE(w.Elegido());
    EXPECT_EQ(*w.Elegido(), "Bar Plaza");
    // The name is also looked up in the table: one row means that the card stored the customer
    // once.
    EXPECT_EQ(filas("SELECT count(*) FROM Clientes WHERE Nombre = 'Bar Plaza'"), QStringList {"1"});
}

} // namespace
