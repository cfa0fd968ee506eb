#include "workshop/taller_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "workshop/windows/frmAveria.h"

using testing_support::click;
using testing_support::control;
using testing_support::focusEvent;

namespace {

class frmAveriaTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        ejecuta({"INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo) VALUES ('Ana', 'X1', 'Lavadora', 'Bosch', NULL)",
                 "INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Luis', 'D2')",
                 "INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Eva', 'D2')"},
                QStringLiteral("Aparatos.mdb"));
    }
    // Types a serial and leaves its box.
    static void serie(frmAveria& w, const char* texto)
    {
        control<QLineEdit>(&w, "txtNSerie")->setText(QString::fromUtf8(texto));
        focusEvent(control<QLineEdit>(&w, "txtNSerie"), QEvent::FocusOut);
    }
};

} // namespace

// A serial of one stored device fills its type and brand (a Null model leaves the box) and
// notes its owner; a serial of several devices, of none, or no serial forgets the owner.
TEST_F(frmAveriaTest, BuscaElAparatoPorSerie)
{
    frmAveria w({QStringLiteral("Pepe")});
    w.Pon_Datos({QString(), QStringLiteral("Horno"), QString(), QStringLiteral("M-3"), QString(), QString(), QString()});
    serie(w, "x1");
    EXPECT_EQ(w.Datos(), (Universal::Datos_Reparacion {"x1", "Lavadora", "Bosch", "M-3", "", "", ""}));
    EXPECT_EQ(w.Cliente_Prov, "Ana");
    for (const char* otra : {"D2", "Z9", "", "O'Brien"}) {
        serie(w, "X1");
        ASSERT_EQ(w.Cliente_Prov, "Ana");
        serie(w, otra);
        EXPECT_EQ(w.Cliente_Prov, "") << otra;
    }
}

// Accepting looks up a serial typed just before and hands back the seven texts and the owner;
// the clear button keeps the technician; closing hands back nothing.
TEST_F(frmAveriaTest, AceptaYCierra)
{
    std::optional<Universal::Reparacion_Aceptada> r;
    {
        testing_support::ModalAction accion([](QWidget* d) {
            control<QLineEdit>(d, "txtNSerie")->setText("X1");
            control<QPlainTextEdit>(d, "txtDescripcion")->setPlainText("No centrifuga");
            control<QPlainTextEdit>(d, "txtReparacion")->setPlainText("Cambio de escobillas");
            control<QComboBox>(d, "cmbTecnico")->setEditText("Pepe");
            click(control<QPushButton>(d, "cmdOk"));
        });
        r = frmAveria::Entrar({}, {QStringLiteral("Pepe")});
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Datos, (Universal::Datos_Reparacion {"X1", "Lavadora", "Bosch", "", "No centrifuga", "Cambio de escobillas", "Pepe"}));
    EXPECT_EQ(r->Cliente, "Ana");
    {
        testing_support::ModalAction accion([](QWidget* d) {
            click(control<QPushButton>(d, "Command6"));
            click(control<QPushButton>(d, "cmdOk"));
        });
        r = frmAveria::Entrar({"X1", "Lavadora", "Bosch", "S4", "Ruido", "Rodamiento", "Pepe"}, {});
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Datos, (Universal::Datos_Reparacion {"", "", "", "", "", "", "Pepe"}));
    EXPECT_EQ(r->Cliente, "");
    {
        testing_support::ModalAction accion([](QWidget* d) { click(control<QPushButton>(d, "Command7")); });
        Universal::Datos_Reparacion d;
        d.NSerie = QStringLiteral("X1");
        r = frmAveria::Entrar(d, {});
    }
    EXPECT_FALSE(r);
}
