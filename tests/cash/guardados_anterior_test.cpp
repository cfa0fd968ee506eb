// Shops the version before the record of money taken worked on a new shop's defaults
// (tools/guardados-anterior makes them), started as the login starts them: the stored forms that
// version wrote read as it meant them. "tienda": invoices it grouped of a cash ticket with an
// owed one and of a paid delivery note (stored not collected, their slots empty), desk returns it
// gave as vouchers (one voucher spent at its till), a ticket of 2025 it passed into invoice 3 of
// 2026 while invoice 3 of 2025 is owed. "toma": delivery notes it made of an owed ticket and of a
// card one after this version upgraded the shop once.
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

#include "sales/Vales_Canje.h"

namespace {

using dias_tienda::Dia;

class GuardadosAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override {}

    // The kept shop `nombre` copied into the data folder and its documents named.
    void copia(const char* nombre)
    {
        const QString base = testing_support::testData(QStringLiteral("guardados_anterior/") + QLatin1String(nombre));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        QFile lista(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        // "name type number year"
        for (const QString& l : QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = l.split(u' ');
            ASSERT_EQ(c.size(), 4) << l.toStdString();
            m_documentos[c[0]] = {c[1], c[2].toInt(), QString(), c[3].toInt()};
        }
    }

    void arranca(const QDateTime& ahora)
    {
        arrancaComoLogin(ahora);
        ASSERT_FALSE(HasFailure());
        a(ahora.date(), ahora.time().hour() + 1);
    }

    const Universal::Documento_Nombrado& doc(const char* nombre) const
    {
        static const Universal::Documento_Nombrado ninguno;
        const auto it = m_documentos.find(QString::fromLatin1(nombre));
        EXPECT_NE(it, m_documentos.end()) << nombre;
        return it == m_documentos.end() ? ninguno : it->second;
    }

    // Whether the voucher of that number of 2025 can still be spent (stored, not redeemed).
    bool gastable(qint64 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db && db->scalar(QStringLiteral("SELECT 1 FROM Vales WHERE Numero = ? AND COALESCE(FEfecto, '') = ''"), {numero}).isValid();
    }

    std::map<QString, Universal::Documento_Nombrado> m_documentos;
};

// The days of the shop "tienda" as its sales took their money, each reader of each day, and each
// customer's balance and its detail.
const std::pair<QDate, Dia> kDiasTienda[] = {
    // cash tickets 12.10 and 30.25 (20.25 owed) grouped into an invoice; a note of 12.10
    // collected in cash grouped into another; returns of 2.42 and 3.63 given as vouchers; a sale
    // of 10.00 paid with the second voucher and 6.37 in cash
    {QDate(2025, 12, 15), {.Venta = 5840, .Efectivo = 4057, .Vale = -242, .Pendiente = 2025}},
    {QDate(2025, 12, 22), {.Venta = 380, .Efectivo = 380}},
};

// Each stored form that version wrote, read after the start as it meant it: the grouped invoices
// owe only what their sources left owed, and the balance details hold what each customer owes.
TEST_F(GuardadosAnteriorTest, CadaFormaGuardadaSeLeeComoLaTomo)
{
    copia("tienda");
    ASSERT_FALSE(HasFatalFailure());
    arranca(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    for (const auto& [dia, esperado] : kDiasTienda)
        EXPECT_EQ(lee(dia), esperado.Cifras_Esperadas()) << dia.toString(Qt::ISODate).toStdString();
    struct Fila {
        const char* que;
        std::function<qint64()> leido;
        qint64 esperado;
    };
    const auto debe = [this](const char* nombre) {
        const Universal::Documento_Nombrado& d = doc(nombre);
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(d.Ano)));
        return db ? debido(*db, d.Tipo.toLatin1().constData(), qint32(d.Numero)) : -1;
    };
    const Fila filas[] = {
        // (its stored balance is what that version's till kept: its desk left invoices out of it)
        {"saldo de García López", [] { return saldoConDetalle(QStringLiteral("1")).first; }, 2025},
        {"detalle de García López", [] { return saldoConDetalle(QStringLiteral("1")).second; }, 2025 + 12100},
        {"saldo de Martín Ruiz", [] { return saldoConDetalle(QStringLiteral("2")).first; }, 0},
        {"detalle de Martín Ruiz", [] { return saldoConDetalle(QStringLiteral("2")).second; }, 0},
        {"factura de un ticket en efectivo y otro debido", [&] { return debe("factura_mixta"); }, 2025},
        {"factura de un albarán cobrado", [&] { return debe("factura_de_albaran"); }, 0},
        {"factura debida del año pasado", [&] { return debe("factura_debida_ano_pasado"); }, 12100},
        {"declarado de diciembre", [] { return declarado(QDate(2025, 12, 1), QDate(2025, 12, 31)); }, 5840 + 12100},
        {"declarado de enero", [] { return declarado(QDate(2026, 1, 1), QDate(2026, 1, 31)); }, 2420 + 380},
    };
    for (const Fila& f : filas)
        EXPECT_EQ(f.leido(), f.esperado) << f.que;
}

// A desk return that version gave as a voucher: deleted here it takes its voucher along, while
// one whose voucher was spent at its till is not deleted (nothing changes, the message says which
// voucher).
TEST_F(GuardadosAnteriorTest, LaDevolucionDadaEnValeLlevaSuVale)
{
    copia("tienda");
    ASSERT_FALSE(HasFatalFailure());
    arranca(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    struct Fila {
        const char* devolucion;
        const char* vale;
        bool borrada;
    };
    const Fila filas[] = {{"devolucion_borrable", "vale_borrable", true}, {"devolucion_canjeada", "vale_canjeado", false}};
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.devolucion);
        const Universal::Documento_Nombrado& d = doc(f.devolucion);
        const qint64 vale = doc(f.vale).Numero;
        const dias_tienda::Cifras antes = lee(QDate(2025, 12, 15));
        Universal::Resultado_Documento r;
        {
            platform::MessageScript s;
            r = Universal::Borra_Documento(QStringLiteral("Ticket"), qint32(d.Numero), QString(), d.Ano, -1);
        }
        EXPECT_EQ(r.ok, f.borrada) << r.error.toStdString();
        EXPECT_FALSE(gastable(vale));
        if (f.borrada)
            continue;
        EXPECT_EQ(r.error, Vales::kMsgValeEmitidoCanjeado.arg(vale));
        EXPECT_EQ(lee(QDate(2025, 12, 15)), antes);
    }
}

// Delivery notes that version made of an owed ticket and of a card one after this version upgraded
// the shop: invoiced here before the next start, or after it, the day and the balances read the
// same, as the tickets took their money.
class GuardadosTomaTest : public GuardadosAnteriorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GuardadosTomaTest, LasNotasDeLaCajaAnteriorSeLeenIgualPorCualquierCamino)
{
    copia("toma");
    ASSERT_FALSE(HasFatalFailure());
    const auto factura = [this] {
        for (const char* nota : {"albaran_debido", "albaran_tarjeta"}) {
            const Universal::Documento_Nombrado& d = doc(nota);
            ASSERT_TRUE(pasa("Alb", qint32(d.Numero), d.Ano, "Factura").ok);
        }
    };
    const QDateTime arranque(QDate(2025, 12, 16), QTime(12, 0));
    if (GetParam()) {
        a(arranque.date(), 11);
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        factura();
        arranca(arranque);
    } else {
        arranca(arranque);
        factura();
    }
    EXPECT_EQ(lee(QDate(2025, 12, 15)), (Dia {.Venta = 1210, .Efectivo = 1210}.Cifras_Esperadas()));
    EXPECT_EQ(lee(QDate(2025, 12, 16)), (Dia {.Venta = 9075, .Efectivo = 1000, .Tarjeta = 6050, .Pendiente = 2025}.Cifras_Esperadas()));
    EXPECT_EQ(saldoConDetalle(QStringLiteral("1")), std::make_pair(qint64(2025), qint64(2025)));
    EXPECT_EQ(saldoConDetalle(QStringLiteral("2")), std::make_pair(qint64(0), qint64(0)));
}

INSTANTIATE_TEST_SUITE_P(Caminos, GuardadosTomaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "FacturadasAntes" : "FacturadasDespues"); });

} // namespace
