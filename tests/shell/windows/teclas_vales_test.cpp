// The voucher windows as the till reaches them with the start's voucher hook-up: each key
// pressed and released as the keyboard gives them acts in the window on top alone.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/Graba_Documento.h"
#include "documents/editor_ticket.h"
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/caja_nueva_ventana.h"
#include "sales/Vales_Canje.h"
#include "shell/Ajustes.h"
#include "shell/windows/programa.h"

using testing_support::click;
using testing_support::control;
using testing_support::giveKeyboard;
using testing_support::keyboardEvent;
using testing_support::keyboardKey;
using testing_support::ModalAction;

namespace {


// A voucher window, the keys typed in it (the last one closes it) and what it leaves stored.
struct Tecla_Vale {
    const char* nombre;
    std::vector<int> teclas;
    bool eligeVale;     // the first voucher listed chosen, as a touch on it does, before the last key
    bool graba;         // the window saves what it shows
    std::vector<std::pair<QString, platform::MsgResult>> mensajes;   // told meanwhile, in order, and the answers
    const char* importe = nullptr;   // typed over the proposed amount before the keys
};

void PrintTo(const Tecla_Vale& t, std::ostream* os)
{
    *os << t.nombre;
}

// Returns become vouchers, as the shop answers the settings' question.
void usaVales()
{
    platform::MessageScript script;
    script.answer(platform::MsgResult::Yes);
    Principal::Configura_Devoluciones();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("¿Desea usar vales de devolución en vez de abonarlas?"));
}

class TeclasValesTest : public CajaNuevaVentanaTest, public ::testing::WithParamInterface<Tecla_Vale> {
protected:
    void SetUp() override
    {
        CajaNuevaVentanaTest::SetUp();
        Principal::Instala_Vales();
        usaVales();
        giveKeyboard(m_w);
    }
    // A coffee returned at the till: one unit, "Dev", then the code scanned.
    void devuelveCafe()
    {
        escribe(visor(), QStringLiteral("1"));
        click(control(m_w, QStringLiteral("Command7")));
        escanea(QStringLiteral("8410001"));
        ASSERT_EQ(lineas(), QStringList {"8410001 -1 -3.49"});
    }
    // What the till shows of its ticket.
    QStringList estado() const
    {
        QStringList e {control<QLabel>(m_w, QStringLiteral("lblNumero"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblCliente"))->text(),
                       control<QLabel>(m_w, QStringLiteral("lblTotTotal"))->text(),
                       control<QLineEdit>(m_w, QStringLiteral("txtVisor"))->text()};
        return e + lineas();
    }
    // The payment window's row of a form of payment.
    static QLineEdit* filaCobro(QWidget* cobro, const QString& forma)
    {
        for (int i = 1;; ++i) {
            auto* l = cobro->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i));
            if (!l)
                return nullptr;
            if (l->text() == forma + QStringLiteral(" :"))
                return control<QLineEdit>(cobro, QStringLiteral("txtEntregado(%1)").arg(i));
        }
    }
};

using TeclasValeTest = TeclasValesTest;
using TeclasRecValesTest = TeclasValesTest;

// The voucher window a return opens at the till's payment key.
TEST_P(TeclasValeTest, LaTeclaQueCierraElValeNoActuaEnLaCaja)
{
    const Tecla_Vale& p = GetParam();
    devuelveCafe();
    const QStringList antes = estado();
    platform::MessageScript mensajes;
    for (const auto& m : p.mensajes)
        mensajes.answer(m.second);
    QString abierta;
    ModalAction accion([&](QWidget* d) {
        abierta = d->objectName();
        giveKeyboard(d);
        if (p.importe)
            control<QLineEdit>(d, QStringLiteral("txtImporte"))->setText(QString::fromUtf8(p.importe));
        testing_support::keyboardKeys(p.teclas);
        EXPECT_FALSE(d->isVisible());
    });
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(accion.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(abierta, QStringLiteral("frmVales"));
    ASSERT_EQ(mensajes.shown().size(), p.mensajes.size());
    for (size_t i = 0; i < p.mensajes.size(); ++i)
        EXPECT_EQ(mensajes.shown()[i].text, p.mensajes[i].first);
    EXPECT_EQ(frmTactil::Abierto(), m_w);
    EXPECT_TRUE(m_w->isVisible());
    if (p.graba) {
        // The return stored once with its voucher, the till on a new ticket.
        EXPECT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket")), QStringList {"1|-3.49"});
        EXPECT_EQ(filas(QStringLiteral("SELECT Numero, Importe, FEfecto FROM Vales")), QStringList {"1|3.49|"});
        EXPECT_TRUE(lineas().isEmpty());
    } else {
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM GralTicket")).isEmpty());
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM Vales")).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TeclasValeTest,
                         ::testing::Values(Tecla_Vale {"Esc", {Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"EnterYEsc", {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"F6", {Qt::Key_F6}, false, true, {}},
                                           Tecla_Vale {"SinImporteF6YEsc", {Qt::Key_F6, Qt::Key_Escape}, false, false,
                                                       {{Basico::Texto_Importe_Positivo(QStringLiteral("Importe")), platform::MsgResult::Ok}}, ""},
                                           Tecla_Vale {"ImporteMaloF6YEsc", {Qt::Key_F6, Qt::Key_Escape}, false, false,
                                                       {{Basico::Texto_No_Numero(QStringLiteral("Importe")), platform::MsgResult::Ok}}, "3,4,9"}),
                         [](const ::testing::TestParamInfo<Tecla_Vale>& i) { return std::string(i.param.nombre); });

// F6 pressed while the till had the keyboard and released over the voucher window, opened
// meanwhile by its payment key: the voucher window does not take it for its own, and its own F6
// then stores the return with its voucher.
TEST_F(TeclasValeTest, LaSueltaDeUnaTeclaPulsadaEnLaCajaNoEmiteElVale)
{
    devuelveCafe();
    platform::MessageScript mensajes;
    ModalAction accion([&](QWidget* d) {
        giveKeyboard(d);
        keyboardEvent(QEvent::KeyRelease, Qt::Key_F6);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM Vales")).isEmpty());
        keyboardKey(Qt::Key_F6);
        EXPECT_FALSE(d->isVisible());
    });
    keyboardEvent(QEvent::KeyPress, Qt::Key_F6);
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(accion.ran());
    // The shop's default customer is not offered for registration.
    EXPECT_TRUE(mensajes.shown().empty());
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket")), QStringList {"1|-3.49"});
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero, Importe FROM Vales")), QStringList {"1|3.49"});
    EXPECT_TRUE(lineas().isEmpty());
}

// The voucher picker opened from the voucher row of the till's payment window, a voucher issued
// for a return at the same till beforehand.
TEST_P(TeclasRecValesTest, LaTeclaQueCierraElSelectorNoActuaEnElCobro)
{
    const Tecla_Vale& p = GetParam();
    devuelveCafe();
    platform::MessageScript pregunta;
    ModalAction emite([&](QWidget* d) {
        giveKeyboard(d);
        keyboardKey(Qt::Key_F6);
    });
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(emite.ran());
    EXPECT_TRUE(pregunta.shown().empty());
    ASSERT_EQ(filas(QStringLiteral("SELECT Numero, FEfecto FROM Vales")), QStringList {"1|"});
    giveKeyboard(m_w);
    escanea(QStringLiteral("8410001"));
    const QStringList antes = estado();

    QString abierta;
    QString filaVale;
    bool cobroAbierto = false;
    ModalAction cobro([&](QWidget* c) {
        giveKeyboard(c);
        QLineEdit* vale = filaCobro(c, QStringLiteral("Vale"));
        ASSERT_NE(vale, nullptr);
        ModalAction selector([&](QWidget* d) {
            abierta = d->objectName();
            giveKeyboard(d);
            std::function<void()> elige;
            if (p.eligeVale)
                elige = [d] { control<platform::Grid>(d, QStringLiteral("Grid"))->setRow(1); };
            testing_support::keyboardKeys(p.teclas, elige);
            EXPECT_FALSE(d->isVisible());
        });
        click(vale);
        ASSERT_TRUE(selector.ran());
        testing_support::flushDeletes();
        // The payment window still open, with the voucher's amount in its row or nothing.
        cobroAbierto = c->isVisible();
        filaVale = vale->text();
        keyboardKey(Qt::Key_Escape);
    });
    click(control(m_w, QStringLiteral("cmdOk")));
    ASSERT_TRUE(cobro.ran());
    EXPECT_EQ(abierta, QStringLiteral("frmRecVales"));
    EXPECT_TRUE(cobroAbierto);
    EXPECT_EQ(filaVale, p.eligeVale ? QStringLiteral("3.49") : QString());
    // Nothing charged, the voucher not redeemed, the till as it was.
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero FROM GralTicket")), QStringList {"1"});
    EXPECT_EQ(filas(QStringLiteral("SELECT Numero, FEfecto FROM Vales")), QStringList {"1|"});
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TeclasRecValesTest,
                         ::testing::Values(Tecla_Vale {"Esc", {Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"EnterYEsc", {Qt::Key_Return, Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"F6", {Qt::Key_F6}, true, false, {}}),
                         [](const ::testing::TestParamInfo<Tecla_Vale>& i) { return std::string(i.param.nombre); });

// The voucher window the desk editor opens when a return ticket is saved (F6).
class TeclasValeEditorTest : public CajaTiendaNueva, public ::testing::WithParamInterface<Tecla_Vale> {
protected:
    void SetUp() override
    {
        CajaTiendaNueva::SetUp();
        a(QDate(2025, 5, 14), 10);
        editor_ticket::Prepara();
        Principal::Instala_Vales();
        usaVales();
        m_editor = editor_ticket::Abre();
        ASSERT_TRUE(m_editor);
    }
    void TearDown() override
    {
        editor_ticket::Cierra();
        Vales::Instala_Selector_Vale({});
        CajaTiendaNueva::TearDown();
    }
    // A returned unit of the article at a typed price, entered as the entry row takes it.
    void devolucion()
    {
        editor_ticket::Codigo(m_editor, QStringLiteral("A1"));
        control<QLineEdit>(m_editor, "txtUds")->setText(QStringLiteral("-1"));
        control<QLineEdit>(m_editor, "txtPrecio")->setText(QStringLiteral("2"));
        click(control(m_editor, "Picture3"));
        ASSERT_EQ(control<platform::Grid>(m_editor, "Grid")->rows(), 2);
    }
    QStringList estado() const
    {
        auto* g = control<platform::Grid>(m_editor, "Grid");
        QStringList e {control<QComboBox>(m_editor, "cmbClientes")->currentText(),
                       control<QLineEdit>(m_editor, "txtNumero")->text(),
                       control<QLineEdit>(m_editor, "txtTotal")->text()};
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols(); ++c)
                e << g->textMatrix(r, c);
        return e;
    }

    frmUniversal* m_editor = nullptr;
};

TEST_P(TeclasValeEditorTest, LaTeclaQueCierraElValeNoActuaEnElEditor)
{
    const Tecla_Vale& p = GetParam();
    devolucion();
    const QStringList antes = estado();
    QString abierta;
    ModalAction accion([&](QWidget* d) {
        abierta = d->objectName();
        giveKeyboard(d);
        testing_support::keyboardKeys(p.teclas);
        EXPECT_FALSE(d->isVisible());
    });
    control(m_editor, "cmbCodigo")->setFocus();
    keyboardKey(Qt::Key_F6);
    ASSERT_TRUE(accion.ran());
    testing_support::flushDeletes();
    EXPECT_EQ(abierta, QStringLiteral("frmVales"));
    EXPECT_EQ(frmUniversal::Instancia(), m_editor);
    EXPECT_TRUE(m_editor->isVisible());
    if (p.graba) {
        // The return stored once with its voucher.
        EXPECT_EQ(filas(QStringLiteral("SELECT Numero, Importe, FEfecto FROM Vales")), QStringList {"1|2|"});
        EXPECT_EQ(filas(QStringLiteral("SELECT Numero, TotalMon1 FROM GralTicket")), QStringList {"1|-2"});
    } else {
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM Vales")).isEmpty());
        EXPECT_TRUE(filas(QStringLiteral("SELECT Numero FROM GralTicket")).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ventanas, TeclasValeEditorTest,
                         ::testing::Values(Tecla_Vale {"Esc", {Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"EnterYEsc", {Qt::Key_Return, Qt::Key_Return, Qt::Key_Escape}, false, false, {}},
                                           Tecla_Vale {"F6", {Qt::Key_F6}, false, true, {}}),
                         [](const ::testing::TestParamInfo<Tecla_Vale>& i) { return std::string(i.param.nombre); });

} // namespace
