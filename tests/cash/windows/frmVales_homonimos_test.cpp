// The voucher window on a new shop with two customers of one name: the one picked in the search is
// the one the voucher keeps by its code, a stored voucher saved again keeps its own, and a rename
// of either carries only its own vouchers.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "cash/dias_tienda_fixture.h"
#include "cash/windows/frmVales.h"
#include "common/window_driver.h"
#include "masters/Clientes_datos.h"
#include "masters/windows/elige_cliente.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

const QString kAna = QStringLiteral("Ana Ruiz");

class ValesHomonimosTest : public dias_tienda::DiasTiendaTest {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        a(QDate(2025, 5, 14), 10);
        // Only the code tells these two customers apart. A typed name is expected to land on 50,
        // so getting 51 needs an explicit pick.
        for (const char* codigo : {"50", "51"}) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
            c.pon(QStringLiteral("Nombre"), kAna);
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        }
    }
    void TearDown() override
    {
        // A step that fails midway may leave the customer search open; it has to go before the
        // base class tears down.
        if (frmLocClientes::Abierta())
            delete frmLocClientes::Abierta();
        testing_support::flushDeletes();
        DiasTiendaTest::TearDown();
    }
    // The vouchers as "customer|code", in ID order.
    QString vales() const
    {
        // A database that does not open gives a null value and so an empty text, which matches no
        // step's expectation.
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        // Without COALESCE a NULL CodCli would make the whole concatenation NULL, and group_concat
        // would drop that voucher from the list. With it, a voucher without a code shows as "Ana
        // Ruiz|".
        const QVariant v = db ? db->scalar(QStringLiteral("SELECT group_concat(t, ' / ') FROM (SELECT Cliente || '|' || "
                                                          "COALESCE(CodCli, '') AS t FROM Vales ORDER BY ID)"))
                              : QVariant();
        return v.toString();
    }
    // The window on voucher `id` (-1 a new one): `rellena` on it, then F6 and out.
    static void ventana(qint32 id, const std::function<void(QWidget*)>& rellena)
    {
        // Armed before Entrar, which returns only once the window is closed; these steps run on
        // the window while that call waits.
        ModalAction accion([&](QWidget* d) {
            rellena(d);
            key(d, Qt::Key_F6);
            click(control<QPushButton>(d, "Command7"));
        });
        EXPECT_TRUE(frmVales::Entrar(id, 2025, 0, QString(), 1));
        EXPECT_TRUE(accion.ran());
    }
};

TEST_F(ValesHomonimosTest, CadaValeConservaSuCliente)
{
    struct Paso {
        const char* nombre;
        std::function<void()> hace;
        const char* vales;
    };
    // The steps share one database and build on each other: the first makes voucher 1, which the
    // third reopens, and the second makes voucher 2, the only one the rename may touch.
    const Paso pasos[] = {
        {"uno nuevo para 51, elegido en la búsqueda",
         [] {
             ventana(-1, [](QWidget* d) {
                 click(control<QPushButton>(d, "Command4"));
                 elige_cliente::Elige(kAna, QStringLiteral("51"));
                 // The box shows the same text for 50 and 51, so the picked code has to travel
                 // apart from it; looking the name up again at F6 would store 50.
                 EXPECT_EQ(control<QComboBox>(d, "cmbCliente")->currentText(), kAna);
                 control<QLineEdit>(d, "txtImporte")->setText(QStringLiteral("3,00"));
             });
         },
         "Ana Ruiz|51"},
        {"uno nuevo con el nombre tecleado: el primero de ese nombre",
         [] {
             ventana(-1, [](QWidget* d) {
                 control<QComboBox>(d, "cmbCliente")->setEditText(kAna);
                 control<QLineEdit>(d, "txtImporte")->setText(QStringLiteral("4,00"));
             });
         },
         "Ana Ruiz|51 / Ana Ruiz|50"},
        {"el de 51 abierto y guardado con otro importe",
         [] { ventana(1, [](QWidget* d) { control<QLineEdit>(d, "txtImporte")->setText(QStringLiteral("3,50")); }); },
         "Ana Ruiz|51 / Ana Ruiz|50"},
        {"50 renombrado en su ficha",
         [] {
             auto leido = Clientes::Lee_Ficha(QStringLiteral("50"));
             ASSERT_TRUE(leido);
             Clientes::Cliente c = *leido;
             c.pon(QStringLiteral("Nombre"), QStringLiteral("Ana Ruiz Sol"));
             const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("50"), true, *c.fotos, *c.personalizados, leido);
             ASSERT_FALSE(fallo) << fallo->mensaje.toStdString();
         },
         "Ana Ruiz|51 / Ana Ruiz Sol|50"},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        // An ASSERT inside a step only leaves that step's lambda; this stops the loop, since later
        // steps need the earlier vouchers.
        ASSERT_NO_FATAL_FAILURE(p.hace());
        EXPECT_EQ(vales().toStdString(), p.vales);
    }
}

} // namespace
