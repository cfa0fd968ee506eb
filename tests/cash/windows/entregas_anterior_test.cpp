// A shop the version before worked on a new shop's defaults (tools/entregas-anterior makes it):
// "Ana Ruiz" 50 owes an invoice and "Ana Ruiz" 51 a till ticket, a payment on account and a
// voucher stored under that name without a code, "Luis Mar" 52 paid on account. Started as the
// login starts it, its windows read what that version read; then each "Ana Ruiz" renamed on its
// card in turn: every balance still equals its detail and the rows without a code stay the first
// customer's.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "cash/dias_tienda_fixture.h"
#include "cash/saldo_con_detalle.h"
#include "cash/windows/frmDetSaldo.h"
#include "cash/windows/frmDeudores.h"
#include "cash/windows/frmEntregas.h"
#include "cash/windows/frmVales.h"
#include "common/window_driver.h"
#include "foundation/rutas.h"
#include "masters/windows/frmClientes.h"
#include "platform/database.h"
#include "platform/windows/Grid.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

// The child of arrancaComoLogin.
TEST(TiendaAnteriorArranque, DISABLED_Arranca)
{
    dias_tienda::arrancaEnHijo();
}

class EntregasAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    // The kept shop copied into the data folder, then its first start by this version.
    void SetUp() override
    {
        const QString base = testing_support::testData(QStringLiteral("entregas_anterior"));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        QFile f(base + QStringLiteral("/lecturas.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // "key<TAB>reading"
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            m_antes[l.section(u'\t', 0, 0)] = l.section(u'\t', 1);
        EXPECT_EQ(arrancaComoLogin(QDateTime(QDate(2025, 5, 16), QTime(9, 0))), QString());
        // (as the start installs it)
        Clientes::Instala_Lector_Deuda();
    }
    void TearDown() override
    {
        for (QWidget* w : std::initializer_list<QWidget*> {frmDeudores::Abierta(), frmDetSaldo::Abierta(), frmClientes::Abierta()})
            delete w;
        testing_support::flushDeletes();
        Clientes::Lector_Deuda() = {};
        DiasTiendaTest::TearDown();
    }

    static QString nombre(const char* codigo)
    {
        const auto c = Clientes::Lee_Cliente(QString::fromLatin1(codigo));
        return c ? c->texto(QStringLiteral("Nombre")) : QStringLiteral("(no está)");
    }
    static qint64 guardado(const char* codigo) { return saldoConDetalle(QString::fromLatin1(codigo)).first; }

    // The debtors window: "code|name|balance" of its rows.
    static QString deudores()
    {
        frmDeudores* v = frmDeudores::Entrar();
        auto* grid = control<platform::Grid>(v, "Grid");
        QStringList l;
        for (int f = 1; f < grid->rows(); ++f)
            l << grid->textMatrix(f, 1) + u'|' + grid->textMatrix(f, 2) + u'|' + grid->textMatrix(f, 3);
        return l.join(QStringLiteral(" / "));
    }
    // The balance detail opened from the customer's row of the debtors window: "date|what|amount"
    // of its rows and the total.
    static QString detalle(const char* codigo)
    {
        frmDeudores* v = frmDeudores::Entrar();
        auto* grid = control<platform::Grid>(v, "Grid");
        for (int f = 1; f < grid->rows(); ++f)
            if (grid->textMatrix(f, 1) == QLatin1String(codigo))
                grid->setRow(f);
        EXPECT_EQ(grid->textMatrix(grid->row(), 1), QLatin1String(codigo));
        click(control<QPushButton>(v, "Command3"));
        frmDetSaldo* d = frmDetSaldo::Abierta();
        if (!d)
            return QStringLiteral("(sin ventana)");
        auto* filas = control<platform::Grid>(d, "Grid");
        QStringList l;
        for (int f = 1; f < filas->rows(); ++f)
            l << filas->textMatrix(f, 2) + u'|' + filas->textMatrix(f, 3) + u'|' + filas->textMatrix(f, 4);
        return l.join(QStringLiteral(" / ")) + QStringLiteral(" = ") + control<QLabel>(d, "Label1")->text();
    }
    // The voucher window opened on voucher `id` of 2025: "number|customer|amount" of its boxes.
    static QString vale(qint32 id)
    {
        QString leido;
        ModalAction accion([&](QWidget* w) {
            leido = control<QLineEdit>(w, "txtNumero")->text() + u'|' + control<QComboBox>(w, "cmbCliente")->currentText() + u'|'
                    + control<QLineEdit>(w, "txtImporte")->text();
            click(control<QPushButton>(w, "Command7"));
        });
        frmVales::Entrar(id, 2025, 0, QString(), 1);
        EXPECT_TRUE(accion.ran());
        return leido;
    }
    // Rows of the 2025 file naming a customer, "name|code" in ID order.
    static QString filas(const char* tabla, const char* columna, const char* donde = "1")
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        return db ? db->scalar(QStringLiteral("SELECT group_concat(t, ' / ') FROM (SELECT %2 || '|' || COALESCE(CodCli, '') AS t FROM %1 "
                                              "WHERE %3 ORDER BY rowid)")
                                   .arg(QLatin1String(tabla), QLatin1String(columna), QLatin1String(donde)))
                        .toString()
                  : QStringLiteral("(sin año)");
    }
    // The record of money taken: the customer of each payment on account.
    static QString cobrosEntregas()
    {
        auto db = Basico::abreVentas();
        return db ? db->scalar(QStringLiteral("SELECT group_concat(Cliente, ' / ') FROM (SELECT Cliente FROM Cobros WHERE Tipo = 'Entrega' "
                                              "ORDER BY rowid)"))
                        .toString()
                  : QStringLiteral("(sin Ventas.mdb)");
    }
    // The card opened on `codigo`, its name typed over and accepted.
    static void renombra(const char* codigo, const char* nuevo)
    {
        frmClientes::Entrar(QString::fromLatin1(codigo));
        control<QLineEdit>(frmClientes::Abierta(), "txtNombre")->setText(QString::fromUtf8(nuevo));
        click(control<QPushButton>(frmClientes::Abierta(), "cmdOk"));
        testing_support::flushDeletes();
    }

    std::map<QString, QString> m_antes;
};

// What the version before read of the shop, read by this one's windows: each stored balance, the
// balance detail opened from the debtors list and the stored balance after it (opening writes
// nothing), the debtors list, the voucher window. The uncoded payment and voucher are the first
// "Ana Ruiz"'s (50).
TEST_F(EntregasAnteriorTest, SeLeeComoLaLeiaLaVersionAnterior)
{
    ASSERT_EQ(m_antes.size(), 11u);
    for (const char* codigo : {"50", "51", "52"}) {
        SCOPED_TRACE(codigo);
        const QString c = QString::fromLatin1(codigo);
        EXPECT_EQ(QString::number(guardado(codigo)).toStdString(), m_antes.at(QStringLiteral("saldo ") + c).toStdString());
        EXPECT_EQ(detalle(codigo).toStdString(), m_antes.at(QStringLiteral("detalle ") + c).toStdString());
        EXPECT_EQ(QString::number(guardado(codigo)).toStdString(), m_antes.at(QStringLiteral("tras detalle ") + c).toStdString());
        const auto [saldo, suma] = saldoConDetalle(c);
        EXPECT_EQ(saldo, suma);
    }
    EXPECT_EQ(deudores().toStdString(), m_antes.at(QStringLiteral("deudores")).toStdString());
    const auto v = std::find_if(m_antes.begin(), m_antes.end(), [](const auto& l) { return l.first.startsWith(QLatin1String("vale ")); });
    ASSERT_NE(v, m_antes.end());
    EXPECT_EQ(vale(v->first.section(u' ', 1).toInt()).toStdString(), v->second.toStdString());
}

// "Ana Ruiz" 51 pays its ticket on account by its code and is deleted on its card: 50 reads what
// the version before read (the payment stored without a code its own), none of 51's rows.
TEST_F(EntregasAnteriorTest, BorradoElSegundoElPrimeroConservaLoSuyo)
{
    const Entregas::Entrega e {QStringLiteral("Ana Ruiz"), QStringLiteral("16/05/2025"), QStringLiteral("Efectivo"),
                               QStringLiteral("5,00"), QStringLiteral("51")};
    ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
    ASSERT_EQ(saldoConDetalle(QStringLiteral("51")), std::make_pair(qint64(0), qint64(0)));
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes).acceptNotices();
        frmClientes::Entrar(QStringLiteral("51"));
        click(control<QPushButton>(frmClientes::Abierta(), "Command3"));
        testing_support::flushDeletes();
        EXPECT_EQ(guion.texts(), QStringList {QStringLiteral("¿ Está seguro de eliminar el presente cliente ?")});
    }
    ASSERT_EQ(nombre("51"), QStringLiteral("(no está)"));
    EXPECT_EQ(detalle("50").toStdString(), m_antes.at(QStringLiteral("detalle 50")).toStdString());
    EXPECT_EQ(guardado("50"), 710);
    EXPECT_EQ(saldoConDetalle(QStringLiteral("50")), std::make_pair(qint64(710), qint64(710)));
    EXPECT_EQ(deudores().toStdString(), "50|Ana Ruiz|-7.10 / 52|Luis Mar|4.00");
}

// The payment on account stored without a code (50's, the first "Ana Ruiz") moved in its window
// to the line of 51: 50 owes its whole invoice again and 51 has its ticket paid, each balance its
// detail, the row under 51's code.
TEST_F(EntregasAnteriorTest, EntregaSinCodigoPasadaAlOtroClienteDelNombre)
{
    ASSERT_EQ(filas("Entregas_Saldo", "Nombre", "ID = 1").toStdString(), "Ana Ruiz|");
    frmEntregas::Entrar(1, 2025);
    auto* clientes = control<QComboBox>(frmEntregas::Abierta(), "cmbClientes");
    const int linea = clientes->findData(QStringList {QStringLiteral("51"), QStringLiteral("Ana Ruiz")});
    ASSERT_GE(linea, 0);
    clientes->setCurrentIndex(linea);
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        click(control<QPushButton>(frmEntregas::Abierta(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList());
    }
    delete frmEntregas::Abierta();
    testing_support::flushDeletes();
    EXPECT_EQ(filas("Entregas_Saldo", "Nombre", "ID = 1").toStdString(), "Ana Ruiz|51");
    EXPECT_EQ(saldoConDetalle(QStringLiteral("50")), std::make_pair(qint64(1210), qint64(1210)));
    EXPECT_EQ(saldoConDetalle(QStringLiteral("51")), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(deudores().toStdString(), "50|Ana Ruiz|-12.10 / 52|Luis Mar|4.00");
}

// One rename on a card and what every reading is after it.
struct Renombre {
    const char* codigo;
    const char* nombre;
    const char* entregas;   // the payments on account, "name|code"
    const char* vales;
    const char* ticket;     // 51's
    const char* cobros;     // the record's payments on account
    const char* deudores;
};
struct Orden {
    const char* nombre;
    std::vector<Renombre> pasos;
};
void PrintTo(const Orden& o, std::ostream* os)
{
    *os << o.nombre;
}

const Orden kOrdenes[] = {
    {"CincuentaYLuegoCincuentaYUno",
     {{"50", "Ana Ruiz Sol", "Ana Ruiz Sol|50 / Luis Mar|", "Ana Ruiz Sol|50", "Ana Ruiz|51", "Ana Ruiz Sol / Luis Mar",
       "50|Ana Ruiz Sol|-7.10 / 51|Ana Ruiz|-5.00 / 52|Luis Mar|4.00"},
      {"51", "Ana Ruiz Gil", "Ana Ruiz Sol|50 / Luis Mar|", "Ana Ruiz Sol|50", "Ana Ruiz Gil|51", "Ana Ruiz Sol / Luis Mar",
       "50|Ana Ruiz Sol|-7.10 / 51|Ana Ruiz Gil|-5.00 / 52|Luis Mar|4.00"}}},
    {"CincuentaYUnoYLuegoCincuenta",
     {{"51", "Ana Ruiz Gil", "Ana Ruiz| / Luis Mar|", "Ana Ruiz|", "Ana Ruiz Gil|51", "Ana Ruiz / Luis Mar",
       "50|Ana Ruiz|-7.10 / 51|Ana Ruiz Gil|-5.00 / 52|Luis Mar|4.00"},
      {"50", "Ana Ruiz Sol", "Ana Ruiz Sol|50 / Luis Mar|", "Ana Ruiz Sol|50", "Ana Ruiz Gil|51", "Ana Ruiz Sol / Luis Mar",
       "50|Ana Ruiz Sol|-7.10 / 51|Ana Ruiz Gil|-5.00 / 52|Luis Mar|4.00"}}},
    // (a rename into the shared name: its own payment takes its code, the other stays 50's)
    {"CincuentaYDosAlNombreDeLasOtrasYLuegoCincuenta",
     {{"52", "Ana Ruiz", "Ana Ruiz| / Ana Ruiz|52", "Ana Ruiz|", "Ana Ruiz|51", "Ana Ruiz / Ana Ruiz",
       "50|Ana Ruiz|-7.10 / 51|Ana Ruiz|-5.00 / 52|Ana Ruiz|4.00"},
      {"50", "Ana Ruiz Sol", "Ana Ruiz Sol|50 / Ana Ruiz|52", "Ana Ruiz Sol|50", "Ana Ruiz|51", "Ana Ruiz Sol / Ana Ruiz",
       "50|Ana Ruiz Sol|-7.10 / 51|Ana Ruiz|-5.00 / 52|Ana Ruiz|4.00"}}},
    // (García López 1 comes before 50: bearing the shared name, it would read the rows without a
    // code as its own; they keep 50's code, and stay 50's once it takes its name back)
    {"UnoAlNombreDeLasOtrasYDeVuelta",
     {{"1", "Ana Ruiz", "Ana Ruiz|50 / Luis Mar|", "Ana Ruiz|50", "Ana Ruiz|51", "Ana Ruiz / Luis Mar",
       "50|Ana Ruiz|-7.10 / 51|Ana Ruiz|-5.00 / 52|Luis Mar|4.00"},
      {"1", "García López", "Ana Ruiz|50 / Luis Mar|", "Ana Ruiz|50", "Ana Ruiz|51", "Ana Ruiz / Luis Mar",
       "50|Ana Ruiz|-7.10 / 51|Ana Ruiz|-5.00 / 52|Luis Mar|4.00"}}},
};

class EntregasAnteriorRenombreTest : public EntregasAnteriorTest, public ::testing::WithParamInterface<Orden> {};

// "Ana Ruiz" 50 and 51 renamed on their card, one then the other, in both orders, "Luis Mar"
// renamed "Ana Ruiz" before 50, and "García López" (before 50 in the list) into "Ana Ruiz" and back: after each, every balance equals its detail and stays what it was
// (50 7.10, 51 5.00, 52 4.00 in its favour) once the detail is opened, the payment on account, the
// voucher and the money record's row stored without a code under "Ana Ruiz" follow 50, the
// other rows their own customer, and the windows show it.
TEST_P(EntregasAnteriorRenombreTest, CadaUnoConservaLoSuyo)
{
    const std::map<QString, qint64> saldos {{QStringLiteral("50"), 710}, {QStringLiteral("51"), 500}, {QStringLiteral("52"), -400}};
    const auto v = std::find_if(m_antes.begin(), m_antes.end(), [](const auto& l) { return l.first.startsWith(QLatin1String("vale ")); });
    ASSERT_NE(v, m_antes.end());
    const qint32 idVale = v->first.section(u' ', 1).toInt();
    const QString valeAntes = v->second;
    for (const Renombre& p : GetParam().pasos) {
        SCOPED_TRACE(p.codigo);
        ASSERT_NO_FATAL_FAILURE(renombra(p.codigo, p.nombre));
        EXPECT_EQ(nombre(p.codigo), QString::fromUtf8(p.nombre));
        for (const auto& [codigo, esperado] : saldos) {
            SCOPED_TRACE(codigo.toStdString());
            const std::string c = codigo.toStdString();
            const auto [antes, suma] = saldoConDetalle(codigo);
            EXPECT_EQ(antes, esperado);
            EXPECT_EQ(suma, esperado);
            detalle(c.c_str());
            EXPECT_EQ(guardado(c.c_str()), esperado);
        }
        // (García López owes nothing and has paid nothing: no row of its detail)
        EXPECT_EQ(saldoConDetalle(QStringLiteral("1")), std::make_pair(qint64(0), qint64(0)));
        EXPECT_EQ(filas("Entregas_Saldo", "Nombre").toStdString(), p.entregas);
        EXPECT_EQ(filas("Vales", "Cliente").toStdString(), p.vales);
        EXPECT_EQ(filas("GralTicket", "Cliente").toStdString(), p.ticket);
        EXPECT_EQ(filas("GralFact", "Cliente").toStdString(), nombre("50").toStdString() + "|50");
        EXPECT_EQ(cobrosEntregas().toStdString(), p.cobros);
        EXPECT_EQ(deudores().toStdString(), p.deudores);
        EXPECT_EQ(vale(idVale).toStdString(),
                  (valeAntes.section(u'|', 0, 0) + u'|' + nombre("50") + u'|' + valeAntes.section(u'|', 2)).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Ordenes, EntregasAnteriorRenombreTest, ::testing::ValuesIn(kOrdenes),
                         [](const ::testing::TestParamInfo<Orden>& i) { return std::string(i.param.nombre); });

} // namespace
