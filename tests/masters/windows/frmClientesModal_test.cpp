/*
 * Tests the reduced customer card, a dialog with a few of a customer's fields. Muestra fills it,
 * for a new customer or for the one whose code was set beforehand, and Graba checks and saves,
 * either called directly or through the OK button. The stored rows are read back to see what was
 * written and what was left alone.
 */
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmClientesModal.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

// The user profile is a global, so it is emptied after each test; a restricted one would otherwise
// refuse saves in the next.
class frmClientesModalTest : public ClientesTest {
protected:
    void TearDown() override { Basico::Perfil_Actual.clear(); }
};

TEST_F(frmClientesModalTest, AltaYCambioDesdeLaFichaReducida)
{
    frmClientesModal ficha;
    ficha.Muestra();
    control<QLineEdit>(&ficha, "txtNombre")->setText("Bar Plaza");
    control<QLineEdit>(&ficha, "txtMovil")->setText("677000111");
    click(control<QPushButton>(&ficha, "cmdOk"));
    EXPECT_EQ(ficha.result(), QDialog::Accepted);
    EXPECT_EQ(ficha.nombreGrabado, "Bar Plaza");
    EXPECT_EQ(filas("SELECT Codigo, Nombre, Movil FROM Clientes WHERE Nombre = 'Bar Plaza'"),
              QStringList{"121|Bar Plaza|677000111"});

    // A stored customer keeps what the reduced card does not show (its balance among them).
    frmClientesModal otra;
    // The code has to be set before Muestra, which loads the customer it names.
    otra.codigo = "1";
    otra.Muestra();
    EXPECT_EQ(control<QLineEdit>(&otra, "txtNif")->text(), "12345678Z");
    control<QLineEdit>(&otra, "txtTfno1")->setText("958999999");
    ASSERT_TRUE(otra.Graba());
    // Balance and province have no part in this edit, so they must come back as the base fixture
    // stored them.
    EXPECT_EQ(filas("SELECT Tfno1, Saldo, Provincia FROM Clientes WHERE Codigo = '1'"),
              QStringList{"958999999|120|Granada"});
}

TEST_F(frmClientesModalTest, ComprobacionesYDerecho)
{
    frmClientesModal ficha;
    ficha.Muestra();
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        EXPECT_FALSE(ficha.Graba());
        EXPECT_EQ(guion.texts(), QStringList{"No se puede dejar el nombre en blanco."});
    }
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    // A valid name takes the save past the blank-name check, so the refusal that follows comes
    // from the profile.
    control<QLineEdit>(&ficha, "txtNombre")->setText("Sin permiso");
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(ficha.Graba());
    EXPECT_EQ(guion.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    // Neither refused save added a row to the fixture's three customers.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes"), QStringList{"3"});
}

} // namespace

namespace {

// The reduced card's devices button is the full card's: hidden until installed, and it needs a name.
TEST_F(frmClientesModalTest, AparatosDelCliente)
{
    {
        frmClientesModal sin;
        EXPECT_TRUE(control<QPushButton>(&sin, "Command2")->isHidden());
    }
    QStringList pedidos;
    // The hook is shared with the full card and holds a reference to a local list, so it is
    // cleared before the test ends.
    frmClientes::Fija_Aparatos([&pedidos](const QString& nombre) { pedidos << nombre; });
    frmClientesModal ficha;
    ficha.Muestra();
    auto* boton = control<QPushButton>(&ficha, "Command2");
    EXPECT_FALSE(boton->isHidden());
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(boton);
        EXPECT_EQ(guion.texts(), QStringList{"Ha de seleccionar un cliente."});
    }
    control<QLineEdit>(&ficha, "txtNombre")->setText("Bar Plaza");
    click(boton);
    EXPECT_EQ(pedidos, QStringList{"Bar Plaza"});
    frmClientes::Fija_Aparatos({});
}

} // namespace
