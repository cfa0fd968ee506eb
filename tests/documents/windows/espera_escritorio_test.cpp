// A ticket held at the desk ("Venta en espera") takes no money in any reader of the day until it
// is paid; its stored payment text stays as the desk writes it.
#include <QComboBox>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardKey;
using testing_support::ModalAction;

namespace {

struct Guardado_Escritorio {
    const char* nombre;
    bool espera;                       // held; else paid in cash in the payment window (5 handed over)
    const char* pago;                  // the stored payment text
    std::map<QString, qint64> bancos;  // the closing's day by bank
    qint64 caja;                       // the drawer's day
    std::map<QString, qint64> formas;  // per method, and Informes > Ventas by method
};

void PrintTo(const Guardado_Escritorio& g, std::ostream* os)
{
    *os << g.nombre;
}

class EsperaEscritorioTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Guardado_Escritorio> {};

TEST_P(EsperaEscritorioTest, ElTicketEnEsperaNoTomaDinero)
{
    const Guardado_Escritorio& p = GetParam();
    frmUniversal* editor = editor_ticket::Abre();
    ASSERT_TRUE(editor);
    // The bread typed and entered with its price.
    control(editor, "cmbCodigo")->setFocus();
    teclea(QStringLiteral("A1\n\n"));
    ASSERT_EQ(control<platform::Grid>(editor, "Grid")->rows(), 2);
    if (p.espera) {
        click(control(editor, "cmdEspera"));
    } else {
        ModalAction cobro([](QWidget* d) {
            giveKeyboard(d);
            keyboardKey(Qt::Key_5, QStringLiteral("5"));
            keyboardKey(Qt::Key_F6);
            keyboardKey(Qt::Key_Escape);   // the change shown
        });
        control(editor, "cmbCodigo")->setFocus();
        keyboardKey(Qt::Key_F6);
        ASSERT_TRUE(cobro.ran());
    }
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Pago FROM GralTicket WHERE Numero = 1")).toString(), p.pago);
    }
    // Read the next morning, the day closed.
    a(QDate(2025, 5, 15), 9);
    const dias_tienda::Cifras c = lee(QDate(2025, 5, 14));
    EXPECT_EQ(c.Ventas, 242);
    EXPECT_EQ(c.Bancos, p.bancos);
    EXPECT_EQ(c.Caja, p.caja);
    EXPECT_EQ(c.Formas, p.formas);
    EXPECT_EQ(c.Informe_Total, std::optional<qint64>(242));
    EXPECT_EQ(c.Informe, p.formas);
}

INSTANTIATE_TEST_SUITE_P(
    Escritorio, EsperaEscritorioTest,
    ::testing::Values(Guardado_Escritorio {"EnEspera", true, "0Efectivo", {}, 0, {}},
                      Guardado_Escritorio {"CobradoEnEfectivo", false, "1Efectivo", {{"Caja", 242}}, 242, {{"Efectivo", 242}}}),
    [](const ::testing::TestParamInfo<Guardado_Escritorio>& i) { return std::string(i.param.nombre); });

} // namespace
