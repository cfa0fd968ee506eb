// Shops the version before the record of money taken worked on a new shop's defaults
// (tools/guardados-anterior makes them), started as the login starts them: the stored forms that
// version wrote read as it meant them. "tienda": invoices it grouped of a cash ticket with an
// owed one and of a paid delivery note (stored not collected, their slots empty), desk returns it
// gave as vouchers (one voucher spent at its till), a ticket of 2025 it passed into invoice 3 of
// 2026 while invoice 3 of 2025 is owed. "toma": delivery notes it made of an owed ticket and of a
// card one after this version upgraded the shop once. "mismas_lineas": tickets of 2025 it passed
// into an invoice and notes of 2026 whose numbers 2025 holds with the same lines. "escritorio":
// a desk ticket and a desk return it left owed (never added to the stored balance) and a desk
// note it left owed in part.
// "ticket_de_presupuesto": a quote of 2025 it passed into ticket 1 of 2026 while ticket 1 of 2025
// is a till sale. "agrupada": a ticket of 2025 it passed into invoice 1 of 2026 while invoice 1 of
// 2025 groups two others, one of the same line. "precio_distinto": a ticket of 2025 it passed into
// invoice 1 of 2026 while invoice 1 of 2025 was passed from a ticket of the same line at another
// price.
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
        copiaTiendaNombrada(base, m_documentos);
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
// of the same line ("agrupada") or made of another ticket of the same line at another price
// ("precio_distinto"): each link names the document made from the ticket, the one of
// 2026, in every reader, twice started as the login starts the shop; then deleted at the desk,
// last year's documents give back their own units (a grouping none: its tickets hold them) and
// leave the tickets in this year's, whose deletion gives the tickets back and no unit. The stored
// balances move only by what they held of each: nothing of what that version's desk left owed,
// nothing of a note whose owed ticket owes again.
struct EstadoEnlaces {
    std::vector<std::pair<QDate, dias_tienda::Cifras>> dias;
    std::pair<qint64, qint64> garcia, martin;   // stored balance, its detail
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
        {2025, 2025},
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
        {2025, 2025},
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
        {710, 710},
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
        {710, 710},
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
        {710, 710},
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
        {710, 710},
        {0, 0},
        2800,
        0,
        498,
        499,
        {{"ticket_agrupado", false}, {"ticket_a_factura", false}, {"ticket_agrupado_otro", false}}}}}},
    // (a ticket of one S1 at 12.10 left owed whole, one at 24.20 paid in cash; last year's invoice
    // is made of the second, the one of 2026 of the first: the owed ticket's sale reads on that
    // invoice's day)
    {"precio_distinto",
     {{{},
       {{{k2212, cifras({.Venta = 2420, .Efectivo = 2420})},
         {k3012, {}},
         {k0201, cifras({.Venta = 1210, .Pendiente = 1210})},
         {kHoy, {}}},
        {1210, 1210},
        {0, 0},
        2420,
        1210,
        498,
        500,
        {{"ticket_a_factura", true}, {"ticket_caro", true}}}},
      {{"factura_ano_pasado"},
       {{{k2212, cifras({.Venta = 2420, .Efectivo = 2420})},
         {k3012, {}},
         {k0201, cifras({.Venta = 1210, .Pendiente = 1210})},
         {kHoy, {}}},
        {1210, 1210},
        {0, 0},
        2420,
        1210,
        498,
        500,
        {{"ticket_a_factura", true}, {"ticket_caro", false}}}}}},
};

class GuardadosEnlacesTest : public GuardadosAnteriorTest, public ::testing::WithParamInterface<FilaEnlaces> {
public:
    void comprueba(const EstadoEnlaces& e)
    {
        for (const auto& [dia, esperado] : e.dias)
            EXPECT_EQ(lee(dia), esperado) << dia.toString(Qt::ISODate).toStdString();
        for (const auto& [codigo, saldo] : {std::pair {"1", e.garcia}, std::pair {"2", e.martin}}) {
            const auto leido = saldoConDetalle(QString::fromLatin1(codigo));
            EXPECT_EQ(leido.second, saldo.second) << "detalle del cliente " << codigo;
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
        comprueba(GetParam().pasos.front().estado);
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
        comprueba(p.estado);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiendas, GuardadosEnlacesTest, ::testing::ValuesIn(kFilasEnlaces),
                         [](const ::testing::TestParamInfo<FilaEnlaces>& i) { return std::string(i.param.tienda); });

// The source the editor's "Origen" names for documents of both years whose numbers the other
// year holds too, the links stored without a year: the document made from the source, as the stock
// and the deletion read the link. A ticket is deleted at the till too: refused naming its source,
// or deleted when it has none.
struct FilaOrigen {
    const char* tienda;
    std::vector<std::pair<const char*, const char*>> documentos;   // document, its source (none: nullptr)
};

void PrintTo(const FilaOrigen& f, std::ostream* os)
{
    *os << f.tienda;
}

const FilaOrigen kFilasOrigen[] = {
    {"tienda",
     {{"factura_debida_ano_pasado", nullptr},
      {"factura_de_ticket_ano_pasado", "ticket_ano_pasado"},
      {"factura_mixta", "ticket_efectivo"},
      {"factura_nueva_1", nullptr},
      {"factura_de_albaran", "albaran_cobrado"},
      {"factura_nueva_2", nullptr}}},
    {"mismas_lineas",
     {{"factura_igual_ano_pasado", nullptr},
      {"factura_de_ticket", "ticket_a_factura"},
      {"albaran_igual_ano_pasado", nullptr},
      {"albaran_de_ticket", "ticket_a_albaran"},
      {"albaran_distinto_ano_pasado", nullptr},
      {"albaran_de_ticket_distinto", "ticket_a_albaran_distinto"}}},
    {"ticket_de_presupuesto", {{"ticket_de_presupuesto", "presupuesto"}, {"ticket_de_caja", nullptr}}},
};

class GuardadosOrigenTest : public GuardadosAnteriorTest, public ::testing::WithParamInterface<FilaOrigen> {};

TEST_P(GuardadosOrigenTest, ElOrigenEsElDocumentoDelQueSeHizo)
{
    copia(GetParam().tienda);
    ASSERT_FALSE(HasFatalFailure());
    arranca(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    for (const auto& [nombre, origen] : GetParam().documentos) {
        SCOPED_TRACE(nombre);
        const Universal::Documento_Nombrado d = doc(nombre);
        // (the editor asks for the source of the document it shows, of the unnamed series)
        const auto o = Universal::Busca_Documento_Origen(d.Tipo, qint32(d.Numero), QString(), d.Ano);
        ASSERT_EQ(o.has_value(), origen != nullptr) << (o ? o->Texto().toStdString() : std::string());
        if (o) {
            const Universal::Documento_Nombrado& fuente = doc(origen);
            EXPECT_EQ(o->Texto(), fuente.Tipo + u'.' + QString::number(fuente.Numero));
            EXPECT_EQ(o->Ano, fuente.Ano);
        }
        if (d.Tipo != QLatin1String("Ticket"))
            continue;
        const Universal::Resultado_Documento r = borraTicket(qint32(d.Numero), d.Ano, true);
        EXPECT_EQ(r.ok, origen == nullptr) << r.error.toStdString();
        if (origen)
            EXPECT_EQ(r.error, Tactil::kMsgTicketConOrigen.arg(doc(origen).Texto()));
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(d.Ano)));
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM GralTicket WHERE Numero = ?"), {d.Numero}).toLongLong(),
                  origen ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiendas, GuardadosOrigenTest, ::testing::ValuesIn(kFilasOrigen),
                         [](const ::testing::TestParamInfo<FilaOrigen>& i) { return std::string(i.param.tienda); });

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

// What this version does to a document that version stored moves each customer's stored balance
// by what it held of the document before and after, never by what the document says it left owed
// when the stored balance never held it (that version's desk added only its "Pendiente" rows):
// where the balance and its detail agreed they still agree, and what it left apart stays apart.
enum class AccionSaldo {
    Borra,         // deleted at the desk
    Borra_Caja,    // a ticket deleted at the till
    Paga,          // reopened at the desk and paid through the payment window
    Paga_Caja,     // a ticket reopened at the till and paid
    Guarda_Igual,  // reopened at the desk and saved as it is
    Anade_Linea,   // reopened at the desk, a line of one S2 (12.10) added, saved
    A_Martin,      // reopened at the desk and saved for Martín Ruiz
    Pasa_Factura,  // passed into an invoice ("Pasar a")
    Pasa_Albaran,  // passed into a delivery note
    Pasa_Presupuesto, // passed into a quote
    Pasa_Reparacion,  // passed into a repair order
    Agrupa_Albaran // García López's delivery note grouped into an invoice
};

struct PasoSaldo {
    AccionSaldo accion;
    const char* documento;   // named in the shop's list; "hecho": the one the last pass or grouping made
    std::map<QString, qint64> pagos;
    std::pair<qint64, qint64> garcia, martin;   // stored balance, its detail
    Dia hoy;                                    // today's readers
    // The days before that read otherwise than as started (a note not collected, passed on,
    // leaves its day's list by method).
    std::vector<std::pair<QDate, dias_tienda::Cifras>> otros = {};
};

struct FilaSaldo {
    const char* nombre;
    const char* tienda;
    QDateTime arranque;
    std::vector<PasoSaldo> pasos;
};

void PrintTo(const FilaSaldo& f, std::ostream* os)
{
    *os << f.nombre;
}

const QDateTime kArranqueTienda(QDate(2026, 1, 5), QTime(9, 0));
const QDateTime kArranqueEscritorio(QDate(2025, 12, 20), QTime(9, 0));
const QString kEfectivo = QStringLiteral("Efectivo");
const QString kPendiente = QStringLiteral("Pendiente");

const FilaSaldo kFilasSaldo[] = {
    // (García López: 20.25 owed on tickets that version's till added; invoice 3 of 2025 of 121.00
    // its desk left owed, never added)
    {"factura_del_escritorio_pagada_en_dos_veces_y_borrada",
     "tienda",
     kArranqueTienda,
     {{AccionSaldo::Paga, "factura_debida_ano_pasado", {{kEfectivo, 5000}, {kPendiente, 7100}}, {2025, 2025 + 7100}, {0, 0},
       {.Efectivo = 5000, .Pendiente = -5000}},
      {AccionSaldo::Paga, "factura_debida_ano_pasado", {{kEfectivo, 7100}}, {2025, 2025}, {0, 0}, {.Efectivo = 12100, .Pendiente = -12100}},
      {AccionSaldo::Borra, "factura_debida_ano_pasado", {}, {2025, 2025}, {0, 0}, {.Venta = -12100, .Pendiente = -12100}}}},
    {"factura_del_escritorio_guardada_igual_cambiada_y_borrada",
     "tienda",
     kArranqueTienda,
     {{AccionSaldo::Guarda_Igual, "factura_debida_ano_pasado", {}, {2025, 2025 + 12100}, {0, 0}, {}},
      {AccionSaldo::Anade_Linea, "factura_debida_ano_pasado", {}, {2025 + 1210, 2025 + 12100 + 1210}, {0, 0},
       {.Venta = 1210, .Pendiente = 1210}},
      {AccionSaldo::Borra, "factura_debida_ano_pasado", {}, {2025, 2025}, {0, 0}, {.Venta = -12100, .Pendiente = -12100}}}},
    // (another customer takes on what it owes whole)
    {"factura_del_escritorio_a_otro_cliente",
     "tienda",
     kArranqueTienda,
     {{AccionSaldo::A_Martin, "factura_debida_ano_pasado", {}, {2025, 2025}, {12100, 12100}, {}},
      {AccionSaldo::Borra, "factura_debida_ano_pasado", {}, {2025, 2025}, {0, 0}, {.Venta = -12100, .Pendiente = -12100}}}},
    // (the invoice grouping an owed ticket the till added holds it through the ticket)
    {"factura_agrupada_de_un_ticket_debido_borrada",
     "tienda",
     kArranqueTienda,
     {{AccionSaldo::Borra, "factura_mixta", {}, {2025, 2025 + 12100}, {0, 0}, {}}}},
    // (Martín Ruiz: 7.10 owed on a ticket its till added, passed into note 1 of 2026; note 1 of
    // 2025 of 12.10 its desk left owed. García López: invoice 1 and note 2 of 2025 its desk left owed)
    {"albaran_del_escritorio_pasado_a_factura_pagada_y_borrada",
     "mismas_lineas",
     kArranqueTienda,
     {{AccionSaldo::Pasa_Factura, "albaran_igual_ano_pasado", {}, {0, 2420}, {710, 710 + 1210}, {.Venta = 1210, .Pendiente = 1210},
       {{k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)}}},
      {AccionSaldo::Paga, "hecho", {{kEfectivo, 1210}}, {0, 2420}, {710, 710}, {.Venta = 1210, .Efectivo = 1210},
       {{k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)}}},
      {AccionSaldo::Borra, "hecho", {}, {0, 2420}, {710, 710 + 1210}, {}}}},
    {"albaran_del_escritorio_agrupado_pagado_en_parte_y_borrado",
     "mismas_lineas",
     kArranqueTienda,
     {{AccionSaldo::Agrupa_Albaran, "albaran_distinto_ano_pasado", {{kPendiente, 1210}}, {0, 2420}, {710, 1920},
       {.Venta = 1210, .Pendiente = 1210}, {{k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)}}},
      {AccionSaldo::Paga, "hecho", {{kEfectivo, 210}, {kPendiente, 1000}}, {0, 2210}, {710, 1920},
       {.Venta = 1210, .Efectivo = 210, .Pendiente = 1000}, {{k3012, conNotasDebidas({.Venta = 1210, .Pendiente = 1210}, 1210)}}},
      {AccionSaldo::Borra, "hecho", {}, {0, 2420}, {710, 1920}, {}}}},
    {"albaran_de_un_ticket_debido_borrado_y_el_ticket_en_caja",
     "mismas_lineas",
     kArranqueTienda,
     {{AccionSaldo::Borra, "albaran_de_ticket", {}, {0, 2420}, {710, 710 + 1210}, {}},
      {AccionSaldo::Borra_Caja, "ticket_a_albaran", {}, {0, 2420}, {0, 1210}, {.Venta = -1210, .Efectivo = -500, .Pendiente = -710}}}},
    // (García López: a ticket of 12.10 and a return of -12.10 its desk left owed, never added;
    // Martín Ruiz: a note paid in part, its 7.10 owed added)
    {"ticket_y_devolucion_del_escritorio_en_caja",
     "escritorio",
     kArranqueEscritorio,
     {{AccionSaldo::Borra_Caja, "devolucion_debida_escritorio", {}, {0, 1210}, {710, 710}, {.Venta = 1210, .Pendiente = 1210}},
      {AccionSaldo::Paga_Caja, "ticket_debido_escritorio", {{kEfectivo, 1210}}, {0, 0}, {710, 710}, {.Venta = 1210, .Efectivo = 1210}}}},
    {"ticket_y_devolucion_del_escritorio_en_escritorio",
     "escritorio",
     kArranqueEscritorio,
     {{AccionSaldo::Borra, "ticket_debido_escritorio", {}, {0, -1210}, {710, 710}, {.Venta = -1210, .Pendiente = -1210}},
      {AccionSaldo::Paga, "devolucion_debida_escritorio", {{kEfectivo, -1210}}, {0, 0}, {710, 710},
       {.Venta = -1210, .Efectivo = -1210}},
      {AccionSaldo::Paga, "albaran_en_parte", {{kEfectivo, 710}}, {0, 0}, {0, 0}, {.Venta = -1210, .Efectivo = -500, .Pendiente = -710}}}},
    // (García López's ticket its desk left owed: what the stored balance never held of it goes
    // on with its debt through a quote or repair order into what is made of that)
    {"ticket_del_escritorio_por_presupuesto_a_factura_pagada_y_borrada",
     "escritorio",
     kArranqueEscritorio,
     {{AccionSaldo::Pasa_Presupuesto, "ticket_debido_escritorio", {}, {0, 0}, {710, 710}, {}},
      {AccionSaldo::Pasa_Factura, "hecho", {}, {0, 0}, {710, 710}, {}},
      {AccionSaldo::Paga, "hecho", {{kEfectivo, 1210}}, {0, -1210}, {710, 710}, {.Efectivo = 1210, .Pendiente = -1210}},
      {AccionSaldo::Borra, "hecho", {}, {0, 0}, {710, 710}, {}}}},
    {"ticket_del_escritorio_por_reparacion_a_albaran_borrado",
     "escritorio",
     kArranqueEscritorio,
     {{AccionSaldo::Pasa_Reparacion, "ticket_debido_escritorio", {}, {0, 0}, {710, 710}, {}},
      {AccionSaldo::Pasa_Albaran, "hecho", {}, {0, 0}, {710, 710}, {}},
      {AccionSaldo::Paga, "hecho", {{kEfectivo, 210}, {kPendiente, 1000}}, {0, -210}, {710, 710}, {.Efectivo = 210, .Pendiente = -210}},
      {AccionSaldo::Borra, "hecho", {}, {0, 0}, {710, 710}, {}},
      {AccionSaldo::Borra, "devolucion_debida_escritorio", {}, {0, 1210}, {710, 710}, {.Venta = 1210, .Pendiente = 1210}}}},
    {"albaran_pagado_en_parte_borrado",
     "escritorio",
     kArranqueEscritorio,
     {{AccionSaldo::Borra, "albaran_en_parte", {}, {0, 0}, {0, 0}, {.Venta = -1210, .Efectivo = -500, .Pendiente = -710}}}},
};

class GuardadosSaldoTest : public GuardadosAnteriorTest, public ::testing::WithParamInterface<FilaSaldo> {
public:
    // The step done as the windows do it; the document the pass or grouping made kept as "hecho".
    void haz(const PasoSaldo& p)
    {
        const Universal::Documento_Nombrado d =
            QLatin1String(p.documento) == QLatin1String("hecho") ? m_hecho : doc(p.documento);
        const QByteArray tipo = d.Tipo.toLatin1();
        const qint32 n = qint32(d.Numero);
        platform::MessageScript s;
        switch (p.accion) {
        case AccionSaldo::Borra: {
            const auto r = Universal::Borra_Documento(d.Tipo, n, QString(), d.Ano, -1);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            break;
        }
        case AccionSaldo::Borra_Caja: {
            const auto r = borraTicket(n, d.Ano, true);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            break;
        }
        case AccionSaldo::Paga: {
            const auto r = pagaDespues(tipo.constData(), n, d.Ano, p.pagos);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            break;
        }
        case AccionSaldo::Paga_Caja: {
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            t.Numero_Ticket = n;
            t.Ano = d.Ano;
            ASSERT_TRUE(Tactil::Muestra_Ticket(t));
            const cobroTactil::Fin fin = cobraSinImprimir(t, p.pagos);
            EXPECT_TRUE(fin.ok) << fin.error.toStdString();
            break;
        }
        case AccionSaldo::Guarda_Igual:
        case AccionSaldo::Anade_Linea:
        case AccionSaldo::A_Martin: {
            Universal::Origen_Paso o = escritorio_test::enEditor(tipo.constData(), n, QString(), d.Ano);
            if (p.accion == AccionSaldo::Anade_Linea)
                lineaMas(o.d, "S2");
            if (p.accion == AccionSaldo::A_Martin) {
                o.d.doc.Cliente = QStringLiteral("Martín Ruiz");
                o.d.doc.CodCli = QStringLiteral("2");
            }
            escritorio_test::totales(o.d, false);
            const auto r = Universal::Graba_Documento(o.d);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            break;
        }
        case AccionSaldo::Pasa_Factura:
        case AccionSaldo::Pasa_Albaran:
        case AccionSaldo::Pasa_Presupuesto:
        case AccionSaldo::Pasa_Reparacion: {
            const char* destino = p.accion == AccionSaldo::Pasa_Factura    ? "Factura"
                                  : p.accion == AccionSaldo::Pasa_Albaran  ? "Albarán"
                                  : p.accion == AccionSaldo::Pasa_Presupuesto ? "Presupuesto"
                                                                              : "Parte de Reparación";
            const auto r = pasa(tipo.constData(), n, d.Ano, destino);
            m_hecho = {r.Abre.Nombre_Form, r.Numero, QString(), r.Ano};
            break;
        }
        case AccionSaldo::Agrupa_Albaran: {
            const auto r = agrupa("Alb", {n}, d.Ano, p.pagos);
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            m_hecho = {QStringLiteral("Fact"), r.Numero, QString(), r.Ano};
            break;
        }
        }
    }

    Universal::Documento_Nombrado m_hecho;
};

TEST_P(GuardadosSaldoTest, ElSaldoGuardadoSeMuevePorLoQueLlevaba)
{
    const FilaSaldo& f = GetParam();
    copia(f.tienda);
    ASSERT_FALSE(HasFatalFailure());
    arranca(f.arranque);
    ASSERT_FALSE(HasFatalFailure());
    const QDate hoy = f.arranque.date();
    // The days the shop worked before, as started: a step lands on today only.
    std::map<QDate, dias_tienda::Cifras> antes;
    for (QDate dia(2025, 12, 15); dia < hoy; dia = dia.addDays(1))
        antes[dia] = lee(dia);
    for (const PasoSaldo& p : f.pasos) {
        SCOPED_TRACE(std::string(p.documento) + " (" + std::to_string(int(p.accion)) + ")");
        haz(p);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(saldoConDetalle(QStringLiteral("1")), p.garcia) << "García López: saldo guardado, detalle";
        EXPECT_EQ(saldoConDetalle(QStringLiteral("2")), p.martin) << "Martín Ruiz: saldo guardado, detalle";
        EXPECT_EQ(lee(hoy), p.hoy.Cifras_Esperadas()) << "hoy";
        for (auto [dia, cifras] : antes) {
            for (const auto& [otro, otras] : p.otros)
                if (otro == dia)
                    cifras = otras;
            EXPECT_EQ(lee(dia), cifras) << dia.toString(Qt::ISODate).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pasos, GuardadosSaldoTest, ::testing::ValuesIn(kFilasSaldo),
                         [](const ::testing::TestParamInfo<FilaSaldo>& i) { return std::string(i.param.nombre); });

} // namespace
