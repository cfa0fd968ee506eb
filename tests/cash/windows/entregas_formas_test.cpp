// A payment on account is money handed over: on a new shop the window offers only the methods
// that take money, and its save refuses "Pendiente" with a message, changing nothing.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "cash/Entregas.h"
#include "cash/dias_tienda_fixture.h"
#include "cash/windows/frmEntregas.h"
#include "common/window_driver.h"
#include "platform/messages.h"

using testing_support::click;
using testing_support::control;

namespace {

// Works the payment window of a new shop. Both tests judge a save by one reading, guardado(), so a
// refusal has to leave the payments, the balance and the day's money all as they were.
class EntregasFormasTest : public dias_tienda::DiasTiendaTest {
protected:
    void TearDown() override
    {
        if (frmEntregas::Abierta())
            delete frmEntregas::Abierta();
        // Deletions still pending are run here, before the base fixture's own teardown.
        testing_support::flushDeletes();
        DiasTiendaTest::TearDown();
    }
    // The payments on account stored, the customer's balance and the day's money in cents.
    QStringList guardado()
    {
        // One "method|amount" entry per payment, then "saldo N", then "bank cents" for each bank
        // the day holds. A shop with nothing stored therefore reads as the single entry "saldo 0",
        // and 5 paid in cash as "Efectivo|5", "saldo -500", "Caja 500": a negative balance is in
        // the customer's favour.
        QStringList l;
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        auto q = db ? db->prepare(QStringLiteral("SELECT FPago, Importe FROM Entregas_Saldo ORDER BY ID")) : nullptr;
        while (q && q->next())
            l << q->text(0) + u'|' + q->text(1);
        l << QStringLiteral("saldo %1").arg(saldo());
        const dias_tienda::Cifras c = lee(QDate(2025, 5, 14));
        for (const auto& [banco, centimos] : c.Bancos)
            l << QStringLiteral("%1 %2").arg(banco).arg(centimos);
        return l;
    }
};

TEST_F(EntregasFormasTest, SoloFormasQueTomanDinero)
{
    frmEntregas* w = frmEntregas::Entrar(-1, 2025);
    ASSERT_TRUE(w);
    auto* formas = control<QComboBox>(w, QStringLiteral("cmbFPago"));
    QStringList ofrecidas;
    for (int i = 0; i < formas->count(); ++i)
        ofrecidas << formas->itemText(i);
    EXPECT_TRUE(ofrecidas.contains(QStringLiteral("Efectivo"))) << ofrecidas.join(u'|').toStdString();
    // The match is on whole entries, so a longer name containing the word would not count as one.
    EXPECT_FALSE(ofrecidas.contains(QStringLiteral("Pendiente"), Qt::CaseInsensitive)) << ofrecidas.join(u'|').toStdString();

    // The cases share one shop and run in order, so the refusals come first: one placed after
    // "Efectivo" would have to expect its payment too. "pendiente " checks that neither case nor a
    // trailing space gets the method past the save.
    const struct {
        const char* forma;
        QStringList mensajes;
        QStringList guardado;
    } casos[] = {
        {"Pendiente", {Entregas::kMsgFormaSinDinero}, {QStringLiteral("saldo 0")}},
        {"pendiente ", {Entregas::kMsgFormaSinDinero}, {QStringLiteral("saldo 0")}},
        {"Efectivo",
         {QStringLiteral("El justificante no fue impreso, ¿desea imprimirlo ahora?")},
         {QStringLiteral("Efectivo|5"), QStringLiteral("saldo -500"), QStringLiteral("Caja 500")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.forma);
        w = frmEntregas::Entrar(-1, 2025);
        control<QComboBox>(w, QStringLiteral("cmbClientes"))->setEditText(dias_tienda::kCliente);
        // Typed as text instead of picked, since the list doesn't offer "Pendiente".
        control<QComboBox>(w, QStringLiteral("cmbFPago"))->setEditText(QString::fromLatin1(c.forma));
        control<QLineEdit>(w, QStringLiteral("txtImporte"))->setText(QStringLiteral("5"));
        platform::MessageScript mensajes;
        // A case expecting a single stored entry is a refusal, whose notice gets Ok. "Efectivo"
        // expects three, so its last message, the question about printing, gets No. The answers
        // must be queued before the click that raises the messages.
        for (qsizetype i = 0; i < c.mensajes.size(); ++i)
            mensajes.answer(i + 1 < c.mensajes.size() || c.guardado.size() == 1 ? platform::MsgResult::Ok
                                                                                 : platform::MsgResult::No);
        click(control<QPushButton>(w, QStringLiteral("cmdOk")));
        EXPECT_EQ(mensajes.texts(), c.mensajes);
        testing_support::flushDeletes();
        EXPECT_EQ(guardado(), c.guardado);
    }
}

// The save itself refuses a method that takes no money, whatever the window offered: by its
// name, or by its bank "Pendiente".
TEST_F(EntregasFormasTest, LaGrabacionRechazaLoQueNoEsDinero)
{
    EXPECT_FALSE(Entregas::Forma_Admitida(QStringLiteral("Pendiente"), QString()));
    // Here the name is harmless and the bank alone causes the refusal.
    EXPECT_FALSE(Entregas::Forma_Admitida(QStringLiteral("A cuenta"), QStringLiteral("Pendiente")));
    EXPECT_TRUE(Entregas::Forma_Admitida(QStringLiteral("Tarjeta"), QStringLiteral("Caja")));
    // The customer's code, the field after the amount, is left out, so the payment carries just
    // the name.
    const Entregas::Entrega e {dias_tienda::kCliente, QStringLiteral("14/05/2025"), QStringLiteral("Pendiente"), QStringLiteral("5")};
    // Graba_Entrega returns the message when it refuses and nullopt when it saves.
    EXPECT_EQ(Entregas::Graba_Entrega({}, e), std::optional<QString>(Entregas::kMsgFormaSinDinero));
    EXPECT_EQ(guardado(), QStringList {QStringLiteral("saldo 0")});
}

} // namespace
