// Shops the version before the record of money taken worked on a new shop's defaults
// (tools/guardados-anterior makes them), started as the login starts them: the stored forms that
// version wrote read as it meant them. "tienda": invoices it grouped of a cash ticket with an
// owed one and of a paid delivery note (stored not collected, their slots empty), desk returns it
// gave as vouchers (one voucher spent at its till), a ticket of 2025 it passed into invoice 3 of
// 2026 while invoice 3 of 2025 is owed. "toma": delivery notes it made of an owed ticket and of a
// card one after this version upgraded the shop once. "mismas_lineas": tickets of 2025 it passed
// into an invoice and notes of 2026 whose numbers 2025 holds with the same lines. "agrupada": a
// ticket of 2025 it passed into invoice 1 of 2026 while invoice 1 of 2025 groups two others, one
// of the same line.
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
    // invoice 3 of 2025 left owed, whose number 2026 holds too
    {QDate(2025, 12, 30), {.Venta = 12100, .Pendiente = 12100}},
    // two desk invoices paid in cash and the ticket of 22/12 passed into invoice 3 of 2026
    {QDate(2026, 1, 2), {.Venta = 2420, .Efectivo = 2420}},
};

// Each stored form that version wrote, read after the start as it meant it: the grouped invoices
// owe only what their sources left owed, last year's invoice stays in last year's closing, and
// the balance details hold what each customer owes.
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

// Tickets of 2025 that version passed into documents of 2026 (links without a year) whose numbers
// 2025 holds too, with other lines ("tienda"), the same ones ("mismas_lineas") or grouping others
// of the same line ("agrupada"): each link names the document made from the ticket, the one of
// 2026, in every reader, twice started as the login starts the shop; then deleted at the desk,
// last year's documents give back their own units (a grouping none: its tickets hold them) and
// leave the tickets in this year's, whose deletion gives the tickets back and no unit.
struct EstadoEnlaces {
    std::vector<std::pair<QDate, dias_tienda::Cifras>> dias;
    std::pair<qint64, qint64> garcia, martin;   // stored balance (checked as started), its detail
    qint64 diciembre = 0, enero = 0;            // declared in the VAT report
    qint64 s1 = 0, s2 = 0;                      // units in stock
    std::vector<std::pair<const char*, bool>> enlazados;   // ticket: still passed on
};

struct PasoEnlaces {
    std::vector<const char*> borrados;   // deleted at the desk, in order (none: as started)
    EstadoEnlaces estado;
};

struct FilaEnlaces {
    const char* tienda;
    std::vector<PasoEnlaces> pasos;
};

void PrintTo(const FilaEnlaces& f, std::ostream* os)
{
    *os << f.tienda;
}

const QDate k2212(2025, 12, 22), k3012(2025, 12, 30), k0201(2026, 1, 2), kHoy(2026, 1, 5);

dias_tienda::Cifras cifras(const Dia& d)
{
    return d.Cifras_Esperadas();
}

// A day with delivery notes left owed of `notas` besides: not in the closing's total, but in its
// list by method and in Informes > Ventas.
dias_tienda::Cifras conNotasDebidas(const Dia& d, qint64 notas)
{
    dias_tienda::Cifras c = d.Cifras_Esperadas();
    c.Formas[QStringLiteral("Pendiente")] += notas;
    c.Informe_Total = c.Informe_Total.value_or(0) + notas;
    c.Informe[QStringLiteral("Pendiente")] += notas;
    return c;
}

const FilaEnlaces kFilasEnlaces[] = {
    // (a ticket of 3.80 in cash on 22/12 passed into invoice 3 of 2026; invoice 3 of 2025 of
    // 121.00 left owed; two invoices of 12.10 in cash on 02/01)
    {"tienda",
     {{{},
       {{{k2212, cifras({.Venta = 380, .Efectivo = 380})},
         {k3012, cifras({.Venta = 12100, .Pendiente = 12100})},
         {k0201, cifras({.Venta = 2420, .Efectivo = 2420})},
         {kHoy, {}}},
        {2025, 2025 + 12100},
        {0, 0},
        5840 + 12100,
        2420 + 380,
        499,
        498,
        {{"ticket_ano_pasado", true}}}},
      // (a deletion lands on the day it is done; a deleted invoice is declared no more)
      {{"factura_debida_ano_pasado"},
       {{{k2212, cifras({.Venta = 380, .Efectivo = 380})},
         {k3012, cifras({.Venta = 12100, .Pendiente = 12100})},
         {k0201, cifras({.Venta = 2420, .Efectivo = 2420})},
         {kHoy, cifras({.Venta = -12100, .Pendiente = -12100})}},
        {0, 2025},
        {0, 0},
        5840,
        2420 + 380,
        499,
        498,
        {{"ticket_ano_pasado", true}}}},
      {{"factura_de_ticket_ano_pasado"},
       {{{k2212, cifras({.Venta = 380, .Efectivo = 380})},
         {k3012, cifras({.Venta = 12100, .Pendiente = 12100})},
         {k0201, cifras({.Venta = 2420, .Efectivo = 2420})},
         {kHoy, cifras({.Venta = -12100, .Pendiente = -12100})}},
        {0, 2025},
        {0, 0},
        5840 + 380,
        2420,
        499,
        498,
        {{"ticket_ano_pasado", false}}}}}},
    // (tickets of 12.10 in cash, of 12.10 with 7.10 owed and of 24.20 in cash; last year's
    // invoice and notes of 12.10 each left owed)
    {"mismas_lineas",
     {{{},
       {{{k2212, cifras({.Venta = 4840, .Efectivo = 4130, .Pendiente = 710})},
         {k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 2420)},
         {k0201, {}},
         {kHoy, {}}},
        {0, 1210 + 1210},
        {710, 1210 + 710},
        1210 + 1210 + 2420,
        1210,
        496,
        497,
        {{"ticket_a_factura", true}, {"ticket_a_albaran", true}, {"ticket_a_albaran_distinto", true}}}},
      {{"factura_igual_ano_pasado", "albaran_igual_ano_pasado"},
       {{{k2212, cifras({.Venta = 4840, .Efectivo = 4130, .Pendiente = 710})},
         {k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)},
         {k0201, {}},
         {kHoy, cifras({.Venta = -1210, .Pendiente = -1210})}},
        {0, 1210},
        {0, 710},
        1210 + 2420,
        1210,
        497,
        498,
        {{"ticket_a_factura", true}, {"ticket_a_albaran", true}, {"ticket_a_albaran_distinto", true}}}},
      {{"factura_de_ticket", "albaran_de_ticket", "albaran_de_ticket_distinto"},
       {{{k2212, cifras({.Venta = 4840, .Efectivo = 4130, .Pendiente = 710})},
         {k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)},
         {k0201, {}},
         {kHoy, cifras({.Venta = -1210, .Pendiente = -1210})}},
        {0, 1210},
        {0, 710},
        1210 + 2420 + 1210,
        0,
        497,
        498,
        {{"ticket_a_factura", false}, {"ticket_a_albaran", false}, {"ticket_a_albaran_distinto", false}}}}}},
    // (tickets of 12.10 in cash, of 12.10 with 5.00 by card and 7.10 owed, and of 3.80 in cash;
    // last year's invoice groups the first and the third, the one of 2026 is made of the second)
    {"agrupada",
     {{{},
       {{{k2212, cifras({.Venta = 2800, .Efectivo = 1590, .Tarjeta = 500, .Pendiente = 710})},
         {k3012, {}},
         {k0201, {}},
         {kHoy, {}}},
        {710, 710},
        {0, 0},
        1590,
        1210,
        498,
        499,
        {{"ticket_agrupado", true}, {"ticket_a_factura", true}, {"ticket_agrupado_otro", true}}}},
      {{"factura_agrupada_ano_pasado"},
       {{{k2212, cifras({.Venta = 2800, .Efectivo = 1590, .Tarjeta = 500, .Pendiente = 710})},
         {k3012, {}},
         {k0201, {}},
         {kHoy, {}}},
        {0, 710},
        {0, 0},
        1590,
        1210,
        498,
        499,
        {{"ticket_agrupado", false}, {"ticket_a_factura", true}, {"ticket_agrupado_otro", false}}}},
      {{"factura_de_ticket"},
       {{{k2212, cifras({.Venta = 2800, .Efectivo = 1590, .Tarjeta = 500, .Pendiente = 710})},
         {k3012, {}},
         {k0201, {}},
         {kHoy, {}}},
        {0, 710},
        {0, 0},
        2800,
        0,
        498,
        499,
        {{"ticket_agrupado", false}, {"ticket_a_factura", false}, {"ticket_agrupado_otro", false}}}}}},
};

class GuardadosEnlacesTest : public GuardadosAnteriorTest, public ::testing::WithParamInterface<FilaEnlaces> {
public:
    void comprueba(const EstadoEnlaces& e, bool arrancada)
    {
        for (const auto& [dia, esperado] : e.dias)
            EXPECT_EQ(lee(dia), esperado) << dia.toString(Qt::ISODate).toStdString();
        for (const auto& [codigo, saldo] : {std::pair {"1", e.garcia}, std::pair {"2", e.martin}}) {
            const auto leido = saldoConDetalle(QString::fromLatin1(codigo));
            EXPECT_EQ(leido.second, saldo.second) << "detalle del cliente " << codigo;
            if (arrancada)
                EXPECT_EQ(leido.first, saldo.first) << "saldo del cliente " << codigo;
        }
        EXPECT_EQ(declarado(QDate(2025, 12, 1), QDate(2025, 12, 31)), e.diciembre);
        EXPECT_EQ(declarado(QDate(2026, 1, 1), QDate(2026, 1, 31)), e.enero);
        auto ventas = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(ventas);
        for (const auto& [codigo, uds] : {std::pair {"S1", e.s1}, std::pair {"S2", e.s2}})
            EXPECT_EQ(ventas->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QString::fromLatin1(codigo)})
                          .toLongLong(),
                      uds)
                << codigo;
        for (const auto& [ticket, enlazado] : e.enlazados) {
            const Universal::Documento_Nombrado& d = doc(ticket);
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(d.Ano)));
            ASSERT_TRUE(db);
            const QString envio = db->scalar(QStringLiteral("SELECT COALESCE(Envio, '') FROM GralTicket WHERE Numero = ?"), {d.Numero}).toString();
            EXPECT_EQ(!envio.isEmpty(), enlazado) << ticket << ' ' << envio.toStdString();
        }
    }
};

TEST_P(GuardadosEnlacesTest, ElEnlaceSinAnoNombraElDocumentoHechoDelTicket)
{
    copia(GetParam().tienda);
    ASSERT_FALSE(HasFatalFailure());
    for (const QDateTime& arranque : {QDateTime(QDate(2026, 1, 5), QTime(9, 0)), QDateTime(QDate(2026, 1, 5), QTime(11, 0))}) {
        SCOPED_TRACE(arranque.toString(Qt::ISODate).toStdString());
        arranca(arranque);
        comprueba(GetParam().pasos.front().estado, true);
    }
    for (const PasoEnlaces& p : GetParam().pasos) {
        for (const char* nombre : p.borrados) {
            SCOPED_TRACE(nombre);
            const Universal::Documento_Nombrado& d = doc(nombre);
            Universal::Resultado_Documento r;
            {
                platform::MessageScript s;
                r = Universal::Borra_Documento(d.Tipo, qint32(d.Numero), QString(), d.Ano, -1);
            }
            EXPECT_TRUE(r.ok) << r.error.toStdString();
        }
        SCOPED_TRACE(p.borrados.empty() ? std::string("arrancada") : std::string(p.borrados.back()));
        comprueba(p.estado, p.borrados.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Tiendas, GuardadosEnlacesTest, ::testing::ValuesIn(kFilasEnlaces),
                         [](const ::testing::TestParamInfo<FilaEnlaces>& i) { return std::string(i.param.tienda); });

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
