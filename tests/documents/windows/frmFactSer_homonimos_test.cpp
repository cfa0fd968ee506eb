// The grouping window for one of two customers of one name on a new shop: the one picked in the
// window's list or in its search is the one the invoice is made out to, by its code, without the
// editor asking again which of them it is, and with that one's usual payment method; each keeps its
// own debt.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "cash/saldo_con_detalle.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/windows/frmFactSer.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/elige_cliente.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "sales/Saldo_Cliente.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

const QString kAna = QStringLiteral("Ana Ruiz");

class FactSerHomonimosTest : public EditorTiendaNuevaTest {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        // Two customers of one name, as their card saves them (a new shop lets names repeat); the
        // second pays by card.
        for (const char* codigo : {"50", "51"}) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
            c.pon(QStringLiteral("Nombre"), kAna);
            if (qstrcmp(codigo, "51") == 0)
                c.pon(QStringLiteral("Datos Bancarios"), QStringLiteral("Tarjeta"));
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString(), ConfGral::boRepite_Clientes()));
        }
    }
    void TearDown() override
    {
        if (frmFactSer* f = frmFactSer::Abierta())
            delete f;
        if (frmLocClientes::Abierta())
            delete frmLocClientes::Abierta();
        testing_support::flushDeletes();
        EditorTiendaNuevaTest::TearDown();
    }
    QString uno(const QString& base, const QString& sql, const QVariantList& params = {}) const
    {
        auto db = platform::Database::open(m_carpeta.file(base));
        const QVariant v = db ? db->scalar(sql, params) : QVariant();
        return v.isValid() ? v.toString() : QStringLiteral("null");
    }
};

TEST_F(FactSerHomonimosTest, LaFacturaEsDelClienteElegido)
{
    struct Caso {
        const char* como;
        const char* codigo;
        bool busqueda;    // picked in the search, else in the window's list
        double precio;    // of the customer's delivery note, before 21 % VAT
    };
    const Caso casos[] = {
        {"el segundo en la lista", "51", false, 5},
        {"el primero en la lista", "50", false, 10},
        {"el segundo en la búsqueda", "51", true, 5},
        {"el primero en la búsqueda", "50", true, 10},
    };
    std::map<QString, qint64> deudas {{QStringLiteral("50"), 0}, {QStringLiteral("51"), 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        const QString codigo = QString::fromLatin1(c.codigo);
        // A delivery note of the customer, all of it left owed in the payment window.
        auto nota = documento("Alb", {{"A1", 1, c.precio, 21}});
        nota.doc.Cliente = kAna;
        nota.doc.CodCli = codigo;
        const qint64 importe = std::llround(c.precio * 121);
        const auto r = ventanaCobro(nota, {{QStringLiteral("Pendiente"), importe}});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        deudas[codigo] += importe;

        frmFactSer* w = frmFactSer::Entrar(1);
        ASSERT_TRUE(w);
        auto* parte = control<QComboBox>(w, "cmbClientes");
        if (c.busqueda) {
            click(control<QPushButton>(w, "Command5"));
            elige_cliente::Elige(kAna, codigo);
        } else {
            // (the list shows both under the name alone: the second of the two is the other code)
            const int i = parte->findData(codigo);
            ASSERT_GE(i, 0);
            parte->setCurrentIndex(i);
            emit parte->activated(i);
        }
        ASSERT_EQ(parte->currentText(), kAna);
        // Only this customer's note is listed.
        auto* arriba = control<platform::Grid>(w, "Grid1");
        ASSERT_EQ(arriba->rows(), 3);
        EXPECT_EQ(arriba->textMatrix(1, 1).section(u'-', 0, 0).toInt(), r.Numero);
        click(control<QPushButton>(w, "Command4"));
        {
            platform::MessageScript s;
            s.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
            click(control<QPushButton>(w, "Command1"));
            EXPECT_EQ(s.texts(), (QStringList {"Esta acción no tendrá vuelta atrás. ¿ Está Seguro ?",
                                               "Los datos ya han sido pasados. No se olvide de pulsar OK para guardar la factura."}));
        }
        testing_support::flushDeletes();
        // The editor holds the customer picked and asks nothing of which one it is.
        EXPECT_FALSE(frmLocClientes::Abierta());
        frmUniversal* editor = frmUniversal::Instancia();
        ASSERT_TRUE(editor);
        EXPECT_EQ(control<QComboBox>(editor, "cmbClientes")->currentText(), kAna);
        EXPECT_EQ(control<QLineEdit>(editor, "txtCodCli")->text(), codigo);
        EXPECT_EQ(control<QComboBox>(editor, "txtFPago")->currentText(), codigo == QLatin1String("51") ? "Tarjeta" : "");
        // Saved by its own accept, not printed, all of it left owed in the payment window.
        std::unique_ptr<ModalAction> cobro;
        bool pendiente = false;
        ModalAction imprimir([&](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmYesNoMem");
            cobro = std::make_unique<ModalAction>([&](QWidget* t) {
                ASSERT_EQ(t->objectName(), "frmTicket");
                for (int i = 0; auto* l = t->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i)
                    if (l->text() == QStringLiteral("Pendiente :")) {
                        control<QLineEdit>(t, QStringLiteral("txtEntregado(%1)").arg(i))
                            ->setText(QString::number(double(importe) / 100, 'f', 2));
                        pendiente = true;
                    }
                click(control<QPushButton>(t, "cmdOk"));
            });
            click(control(d, "Command1"));   // "No"
        });
        click(control<QPushButton>(editor, "cmdOk"));
        EXPECT_TRUE(imprimir.ran());
        ASSERT_TRUE(cobro && cobro->ran());
        EXPECT_TRUE(pendiente);
        testing_support::flushDeletes();
        EXPECT_FALSE(frmLocClientes::Abierta());
        const QString base = Basico::Nombre_Base_Ano(2025);
        EXPECT_EQ(uno(base, QStringLiteral("SELECT Cliente || '|' || CodCli FROM GralFact ORDER BY rowid DESC LIMIT 1")),
                  kAna + u'|' + codigo);
        EXPECT_EQ(uno(base, QStringLiteral("SELECT COUNT(*) FROM GralAlb WHERE Numero = ? AND Envio IS NOT NULL"), {r.Numero}), "1");
        // Each debt is its own customer's, and opening the detail changes none.
        for (const auto& [cliente, debe] : deudas) {
            const auto [guardado, detalle] = saldoConDetalle(cliente);
            EXPECT_EQ(guardado, debe) << cliente.toStdString();
            EXPECT_EQ(detalle, debe) << cliente.toStdString();
            Clientes::Calcula_Saldo(kAna, cliente);
            EXPECT_EQ(saldoConDetalle(cliente).first, debe) << cliente.toStdString();
        }
        // (the editor closed; its payment window as the program installs it)
        editor_ticket::Cierra();
        frmTicket::Instala();
    }
}

} // namespace
