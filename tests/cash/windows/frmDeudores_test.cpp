/*
 * Follows the list of customers with a balance from its filling and filtering to the windows
 * opened from it and its printout. The row chosen in the grid decides which customer the payment
 * window and the balance detail receive. The detail rewrites the stored balance, so the list is
 * opened again afterwards to see the change arrive. All three windows are shared through Abierta()
 * and are deleted after each test.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmDeudores.h"
#include "cash/windows/frmEntregas.h"
#include "common/window_driver.h"
#include "masters/clientes_fixture.h"
#include "cash/windows/frmDetSaldo.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using namespace testing_support;

namespace {

class frmDeudoresTest : public ClientesTest {
protected:
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so windows that were not opened need no check.
        for (QWidget* w : std::initializer_list<QWidget*>{frmDeudores::Abierta(), frmEntregas::Abierta(), frmDetSaldo::Abierta()})
            delete w;
        flushDeletes();
    }
    // Gives each data row as "name|balance", skipping heading row 0. The result is sorted, so the
    // tests do not depend on the order of the grid.
    static QStringList lista(frmDeudores* v)
    {
        auto* grid = control<platform::Grid>(v, "Grid");
        QStringList r;
        for (int f = 1; f < grid->rows(); ++f)
            r << grid->textMatrix(f, 2) + u'|' + grid->textMatrix(f, 3);
        r.sort();
        return r;
    }
};

TEST_F(frmDeudoresTest, ListaFiltraYAbreLasOtrasVentanas)
{
    // A stored balance is what the customer owes, and the list shows it with the opposite sign:
    // -25.5 appears as 25.50 and 120 as -120.00.
    ejecuta({"UPDATE Clientes SET Saldo = -25.5 WHERE Codigo = '2'"});
    frmDeudores* v = frmDeudores::Entrar();
    EXPECT_EQ(v->windowTitle(), "Clientes con pagos pendientes o entregas a cuenta");
    EXPECT_EQ(lista(v), (QStringList{"García López|-120.00", "Martín Ruiz|25.50"}));
    auto* grid = control<platform::Grid>(v, "Grid");
    EXPECT_EQ(grid->textMatrix(0, 3), "Saldo");
    EXPECT_EQ(control<QComboBox>(v, "cmbProvincia")->count(), 2);

    // A lower-case fragment of the town is enough, and it takes effect when Command1 is clicked.
    control<QComboBox>(v, "cmbPoblacion")->setEditText("mál");
    click(control<QPushButton>(v, "Command1"));
    EXPECT_EQ(lista(v), QStringList{"Martín Ruiz|25.50"});

    // No row chosen: the detail asks for one.
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(v, "Command3"));
        EXPECT_EQ(guion.texts(), QStringList{"Seleccione el cliente sobre el que realizar la entrega a cuenta."});
    }
    // After the filter row 1 is Martín Ruiz, the one customer left, and both windows opened below
    // must receive him.
    grid->setRow(1);
    click(control<QPushButton>(v, "Command2"));
    ASSERT_TRUE(frmEntregas::Abierta());
    EXPECT_EQ(frmEntregas::Abierta()->cmbClientes->currentText(), "Martín Ruiz");
    click(control<QPushButton>(v, "Command3"));
    ASSERT_TRUE(frmDetSaldo::Abierta());
    // The detail rebuilt the balance from the (empty) yearly files.
    EXPECT_EQ(saldo("Martín Ruiz"), "0");

    // Opening again refills the lists without doubles.
    frmDeudores::Entrar();
    EXPECT_EQ(control<QComboBox>(v, "cmbPoblacion")->count(), 3);
    // Martín Ruiz is gone because his balance is now 0, and García López is back because the town
    // filter no longer applies.
    EXPECT_EQ(lista(v), QStringList{"García López|-120.00"});
}

} // namespace

namespace {

TEST_F(frmDeudoresTest, ImprimeLaLista)
{
    frmDeudores* v = frmDeudores::Entrar();
    // The recording has to exist before the click for the output to be caught in it.
    platform::PrintRecording impresion;
    click(control<QPushButton>(v, "Command6"));
    QStringList textos;
    // contains() compares whole texts, so the blanks around each printed piece are removed first.
    for (const QString& t : impresion.printer().texts())
        textos << t.trimmed();
    EXPECT_TRUE(textos.contains("Clientes con pagos pendientes o entregas a cuenta"));
    EXPECT_TRUE(textos.contains("García López")) << textos.join(" / ").toStdString();
    EXPECT_TRUE(textos.contains("-120.00"));
    EXPECT_EQ(impresion.printer().documentsEnded(), 1);
}

} // namespace
