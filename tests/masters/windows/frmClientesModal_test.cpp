#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "masters/windows/frmClientesModal.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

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
    otra.codigo = "1";
    otra.Muestra();
    EXPECT_EQ(control<QLineEdit>(&otra, "txtNif")->text(), "12345678Z");
    control<QLineEdit>(&otra, "txtTfno1")->setText("958999999");
    ASSERT_TRUE(otra.Graba());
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
    control<QLineEdit>(&ficha, "txtNombre")->setText("Sin permiso");
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    EXPECT_FALSE(ficha.Graba());
    EXPECT_EQ(guion.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Clientes"), QStringList{"3"});
}

} // namespace
