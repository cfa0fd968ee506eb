// A document made from others holds their sales, with what they took and left owed, and their
// stock; what is added on the way is its own sale, owed until paid. Each case through the
// program's own saves on a new shop: a till ticket of A1 (20.00) paid as the case says, passed on
// the next day through a quote or a repair order that gets a line, then invoiced; the invoice's
// payment window opened on it and accepted as it offers, then paid. Read by every reader of both
// days, the balance and the stock.
#include "dias_tienda_fixture.h"

#include "cash/Recibos.h"
#include "documents/Localizar.h"
#include "masters/Arts_Graba.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::Dia;
using dias_tienda::DiasTiendaTest;

const QDate kHechoDia(2025, 5, 14);
const QString kContado = QStringLiteral("VENTAS CONTADO");

// How the ticket's sale reaches the invoice.
enum class Via {
    Presupuesto,   // a quote given a line "E1" 10.00
    Parte,         // a repair order given an hour of labour (10.00 + 21 %)
};

struct Caso_Hecho {
    const char* nombre;
    std::map<QString, qint64> pagos;   // the ticket's 20.00 as handed over
    Via via;
    bool contado;                      // the cash customer's ticket: the invoice is collected as it is made
    std::map<QString, qint64> ofrece;  // the invoice's payment window's rows as offered: what is owed now
    Dia siguiente;                     // the invoice's day once made (and its offer accepted)
    qint64 saldo;                      // the customer's balance then
};

void PrintTo(const Caso_Hecho& c, std::ostream* os)
{
    *os << c.nombre;
}

// A day that sold `venta` and took it as given, by method.
Dia hechoDia(qint64 venta, qint64 efectivo, qint64 pendiente)
{
    return Dia {.Venta = venta, .Efectivo = efectivo, .Pendiente = pendiente};
}

class HechoDeOtrosTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Hecho> {
protected:
    void articulo(const char* codigo, double stock)
    {
        Arts::Ficha f;
        f.codigo = QString::fromLatin1(codigo);
        f.concepto = f.codigo;
        f.actuales = Basico::Numero_SQL(stock);
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    double existencias(const char* codigo)
    {
        auto db = Basico::abreVentas();
        return db ? db->scalar(QStringLiteral("SELECT COALESCE(Existencias, 0) FROM Arts WHERE CBarras = ?"), {QString::fromLatin1(codigo)})
                        .toDouble()
                  : -1;
    }
    std::vector<QString> textosDe(const std::map<QString, qint64>& pagos) const { return textos(pagos); }
};

TEST_P(HechoDeOtrosTest, LoAnadidoSeDebeHastaCobrarse)
{
    const Caso_Hecho& c = GetParam();
    articulo("A1", 100);
    articulo("E1", 100);
    a(kHechoDia, 10);
    const qint32 n = caja({{"A1", 1, 20.00}}, c.pagos, std::nullopt, c.contado ? kContado : dias_tienda::kCliente);
    EXPECT_EQ(existencias("A1"), 99);
    const Cifras dia = lee(kHechoDia);

    a(kHechoDia.addDays(1), 11);
    const char* hacia = c.via == Via::Presupuesto ? "Presupuesto" : "Parte de Reparación";
    const char* tipo = c.via == Via::Presupuesto ? "Pres" : "Reps";
    const qint32 medio = pasa("Ticket", n, 2025, hacia).Numero;
    ASSERT_NE(medio, 0);
    auto o = escritorio_test::enEditor(tipo, medio, QString());
    if (c.via == Via::Presupuesto) {
        lineaMas(o.d, "E1");
    } else {
        o.d.doc.Obra.push_back({QStringLiteral("Revisión"), 1, 10.00, 0, 10.00});
    }
    escritorio_test::totales(o.d, false);
    escritorio_test::graba(o.d);
    // Nothing is sold or taken by the quote or the order.
    EXPECT_EQ(lee(kHechoDia.addDays(1)), Cifras());

    qint32 factura = 0;
    const Universal::Origen_Paso desde = escritorio_test::enEditor(tipo, medio, QString());
    const Universal::Eleccion_Paso e {QStringLiteral("Factura"), QString(), true, std::nullopt};
    const auto paso = pasaConVentana(desde, e);
    EXPECT_EQ(paso.ventana, c.contado);
    if (paso.ventana) {
        // The cash customer owes nothing: the invoice is collected through the payment window, as
        // it offers what is owed now (what the ticket took shown apart).
        EXPECT_EQ(paso.propuesto, c.ofrece);
        ASSERT_TRUE(paso.r.ok) << paso.r.error.toStdString();
        factura = paso.r.Numero;
    } else {
        ASSERT_TRUE(paso.r.ok) << paso.r.error.toStdString();
        factura = paso.r.Numero;
        ASSERT_NE(factura, 0);
        EXPECT_EQ(ofrecido("Fact", factura, QString(), 2025), c.ofrece);
        // Accepted as offered: nothing new is booked.
        const auto r = pagaDespues("Fact", factura, 2025, c.ofrece);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
    }
    EXPECT_EQ(lee(kHechoDia), dia);
    Cifras siguiente = c.siguiente.Cifras_Esperadas();
    // (the sales by customer list customers of the file)
    if (c.contado)
        siguiente.Clientes = 0;
    EXPECT_EQ(lee(kHechoDia.addDays(1)), siguiente);
    if (!c.contado)
        EXPECT_EQ(saldo(), c.saldo);
    // Each unit is taken once.
    EXPECT_EQ(existencias("A1"), 99);
    EXPECT_EQ(existencias("E1"), c.via == Via::Presupuesto ? 99 : 100);

    // What is owed paid the next day in cash: a payment of that day, no sale.
    const qint64 debe = c.ofrece.count("Pendiente") ? c.ofrece.at("Pendiente") : 0;
    if (debe != 0) {
        a(kHechoDia.addDays(2), 9);
        std::map<QString, qint64> pago = ofrecido("Fact", factura, QString(), 2025);
        pago.erase("Pendiente");
        pago["Efectivo"] += debe;
        const auto r = pagaDespues("Fact", factura, 2025, pago);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(lee(kHechoDia.addDays(2)), hechoDia(0, debe, -debe).Cifras_Esperadas());
        EXPECT_EQ(saldo(), c.saldo - debe);
    }
    arrancaSinCambios();
}

const Caso_Hecho kHechos[] = {
    {"PagadoPorPresupuestoConLinea", {{"Efectivo", 2000}}, Via::Presupuesto, false, {{"Pendiente", 1000}},
     hechoDia(1000, 0, 1000), 1000},
    {"MedioPagadoPorPresupuestoConLinea", {{"Efectivo", 1200}, {"Pendiente", 800}}, Via::Presupuesto, false,
     {{"Pendiente", 1800}}, hechoDia(1000, 0, 1000), 1800},
    {"DebidoPorPresupuestoConLinea", {{"Pendiente", 2000}}, Via::Presupuesto, false, {{"Pendiente", 3000}},
     hechoDia(1000, 0, 1000), 3000},
    {"TarjetaPorPresupuestoConLinea", {{"Tarjeta", 2000}}, Via::Presupuesto, false, {{"Pendiente", 1000}},
     hechoDia(1000, 0, 1000), 1000},
    {"PagadoPorParteConManoDeObra", {{"Efectivo", 2000}}, Via::Parte, false, {{"Pendiente", 1210}},
     hechoDia(1210, 0, 1210), 1210},
    {"TarjetaPorParteConManoDeObra", {{"Tarjeta", 2000}}, Via::Parte, false, {{"Pendiente", 1210}},
     hechoDia(1210, 0, 1210), 1210},
    // The cash customer's order: what the labour adds is taken in cash as the invoice is made.
    {"ContadoPorParteConManoDeObra", {{"Efectivo", 2000}}, Via::Parte, true, {{"Efectivo", 1210}}, hechoDia(1210, 1210, 0), 0},
    {"ContadoTarjetaPorParteConManoDeObra", {{"Tarjeta", 2000}}, Via::Parte, true, {{"Efectivo", 1210}},
     hechoDia(1210, 1210, 0), 0},
};

INSTANTIATE_TEST_SUITE_P(Casos, HechoDeOtrosTest, ::testing::ValuesIn(kHechos),
                         [](const ::testing::TestParamInfo<Caso_Hecho>& i) { return std::string(i.param.nombre); });

// A sale already made from a paid ticket and a quote's added line (owed), passed on again through
// a quote whose lines are lowered, into the other of note or invoice: what the lowering takes off
// is taken off what is owed; lowered below what was owed, the customer owes nothing and what the
// ticket took beyond the new payable is given back in cash, as change. The payment window offers
// what the ticket took and what is owed now, and accepting it books nothing. The held sales may
// have taken money by four methods (two tickets grouped into an invoice, a voucher and a transfer
// among them): three stay in the slots and the cash one is the document's method. By five (five
// tickets, one method each, grouped into an invoice) they fit no document: the conversion that
// would settle the debt is refused and saves nothing.
struct Caso_Rebaja {
    const char* nombre;
    const char* primero;                 // what the first quote is passed into
    qint64 rebaja;                       // taken off the added line, then off A1, in the second quote
    const char* despues;                 // what the second quote is passed into
    std::map<QString, qint64> ofrece;    // its payment window's rows (what the sales took shown apart while the payable holds it)
    Dia tercero;                         // the day it is made
    qint64 saldo;                        // the customer's balance then
    int formas = 2;                      // the methods the sales held took money by
};

void PrintTo(const Caso_Rebaja& c, std::ostream* os)
{
    *os << c.nombre;
}

class RebajaDeLoDebidoTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Rebaja> {
protected:
    // The quote of `numero` with its line `codigo` at `centimos` (VAT included), saved.
    static void pon(qint32 numero, const char* codigo, qint64 centimos, bool nueva)
    {
        auto o = escritorio_test::enEditor("Pres", numero, QString());
        Universal::Entrada_Linea e;
        e.Codigo = e.Concepto = QString::fromLatin1(codigo);
        e.Uds = QStringLiteral("1");
        e.Precio = e.Total = QString::number(double(centimos) / 100, 'f', 2);
        e.Tasa = QStringLiteral("21");
        auto& lineas = o.d.doc.Lineas;
        const auto l = std::find_if(lineas.begin(), lineas.end(), [&e](const Universal::Linea& x) { return x[1] == e.Codigo; });
        ASSERT_EQ(l == lineas.end(), nueva);
        if (nueva)
            lineas.push_back(Universal::Linea_Desde_Entrada(e, int(lineas.size()), QStringLiteral("1")));
        else
            *l = Universal::Linea_Desde_Entrada(e, int(l - lineas.begin()), QStringLiteral("1"));
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
    }
};

TEST_P(RebajaDeLoDebidoTest, LoRebajadoSaleDeLoDebido)
{
    const Caso_Rebaja& c = GetParam();
    const auto tipo = [](const char* texto) { return Universal::Destino_Pasar(QString::fromUtf8(texto))->Codigo.toLatin1(); };
    for (const char* codigo : {"A1", "E1"}) {
        Arts::Ficha f;
        f.codigo = f.concepto = QString::fromLatin1(codigo);
        f.actuales = QStringLiteral("100");
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    a(kHechoDia, 10);
    if (c.formas > 2) {
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        for (const char* otra : {"Transferencia", "Bizum"})
            formas->push_back({QString::fromLatin1(otra), QStringLiteral("Caja"), 0});
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
    }
    // The sale held: a ticket of A1 (20.00), or tickets grouped into an invoice.
    qint32 n = 0;
    const char* origen = "Ticket";
    qint64 tomado = 2000;
    if (c.formas == 2) {
        n = caja({{"A1", 1, 20.00}}, {{"Efectivo", 1000}, {"Tarjeta", 1000}});
    } else if (c.formas == 4) {
        const qint32 uno = caja({{"A1", 1, 20.00}}, {{"Efectivo", 1000}, {"Tarjeta", 1000}});
        const qint32 otro = caja({{"A1", 1, 20.00}}, {{"Transferencia", 1000}, {"Vale", 1000}}, vale(1000));
        // (what they took is shown apart: nothing is owed now)
        const auto r = agrupa("Ticket", {uno, otro}, 2025, {});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(ofrecido("Fact", r.Numero, QString(), 2025), (std::map<QString, qint64> {}));
        n = r.Numero;
        origen = "Fact";
        tomado = 4000;
    } else {
        // Five tickets of 8.00, one method each: the grouping offers no payment (its slots cannot
        // hold them) and the invoice is saved as the editor opens it.
        for (const char* forma : {"Efectivo", "Tarjeta", "Transferencia", "Vale", "Bizum"})
            caja({{"A1", 1, 8.00}}, {{forma, 800}},
                 QLatin1String(forma) == QLatin1String("Vale") ? std::optional(vale(800)) : std::nullopt);
        const auto pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), dias_tienda::kCliente);
        ASSERT_TRUE(pendientes);
        ASSERT_EQ(pendientes->size(), 5u);
        const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(2025, 1, *pendientes, true);
        EXPECT_FALSE(agrupada.Pago);
        const Universal::Apertura apertura = FactSer::Apertura_Factura(1);
        ASSERT_TRUE(Universal::Abre_Documento(apertura, {}));
        auto f = documento("Fact", {});
        f.Corrector = Universal::Estado().Corrector;
        f.doc.Lineas = agrupada.Lineas;
        f.doc.Obra = agrupada.Obra;
        f.Iva_Incluido = agrupada.Iva_Incluido;
        f.Origenes = agrupada.Origenes;
        escritorio_test::totales(f, false);
        const auto r = escritorio_test::graba(f);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        n = r.Numero;
        origen = "Fact";
        tomado = 4000;
        // What the tickets took is not owed again.
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(ano);
        EXPECT_EQ(debido(*ano, "Fact", n), 0);
    }
    const Cifras primerDia = lee(kHechoDia);
    EXPECT_EQ(saldo(), 0);

    a(kHechoDia.addDays(1), 10);
    const qint32 p1 = pasa(origen, n, 2025, "Presupuesto").Numero;
    ASSERT_NE(p1, 0);
    pon(p1, "E1", 1000, true);
    const QByteArray t1 = tipo(c.primero);
    const qint32 d1 = pasa("Pres", p1, 2025, c.primero).Numero;
    ASSERT_NE(d1, 0);
    if (c.formas == 2) {
        // (what the tickets took shown apart)
        const std::map<QString, qint64> debido {{"Pendiente", 1000}};
        EXPECT_EQ(ofrecido(t1.constData(), d1, QString(), 2025), debido);
        EXPECT_TRUE(pagaDespues(t1.constData(), d1, 2025, debido).ok);
    }
    const Cifras segundoDia = lee(kHechoDia.addDays(1));
    EXPECT_EQ(segundoDia, hechoDia(1000, 0, 1000).Cifras_Esperadas());
    EXPECT_EQ(saldo(), 1000);

    const QDate tercero = kHechoDia.addDays(2);
    a(tercero, 10);
    const qint32 p2 = pasa(t1.constData(), d1, 2025, "Presupuesto").Numero;
    ASSERT_NE(p2, 0);
    pon(p2, "E1", std::max<qint64>(0, 1000 - c.rebaja), false);
    if (c.rebaja > 1000)
        pon(p2, "A1", 2000 - (c.rebaja - 1000), false);
    const QByteArray t2 = tipo(c.despues);
    if (c.formas > 4) {
        // What the sales took fits no document: refused, nothing saved, every reader as it was.
        const qint32 antes = ultimo(t2.constData());
        const auto r = Universal::Pasa_Documento(escritorio_test::enEditor("Pres", p2, QString()),
                                                 {QString::fromUtf8(c.despues), QString(), true});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), Universal::kMsgPasoFormasDeMas.toStdString());
        EXPECT_EQ(ultimo(t2.constData()), antes);
        EXPECT_EQ(lee(tercero), Cifras());
        EXPECT_EQ(lee(kHechoDia.addDays(1)), segundoDia);
        EXPECT_EQ(lee(kHechoDia), primerDia);
        EXPECT_EQ(saldo(), 1000);
        // The quote is still passable: given its line back, it is passed on owing what it owed.
        pon(p2, "E1", 1000, false);
        EXPECT_NE(pasa("Pres", p2, 2025, c.despues).Numero, 0);
        EXPECT_EQ(lee(tercero), Cifras());
        EXPECT_EQ(saldo(), 1000);
        arrancaSinCambios();
        return;
    }
    const qint32 d2 = pasa("Pres", p2, 2025, c.despues).Numero;
    ASSERT_NE(d2, 0);
    EXPECT_EQ(pagable(t2.constData(), d2, 2025), tomado + 1000 - c.rebaja);
    const Cifras tercerDia = c.tercero.Cifras_Esperadas();
    EXPECT_EQ(lee(tercero), tercerDia);
    EXPECT_EQ(saldo(), c.saldo);
    EXPECT_EQ(ofrecido(t2.constData(), d2, QString(), 2025), c.ofrece);
    // Accepted as offered: nothing new is booked.
    const auto r = pagaDespues(t2.constData(), d2, 2025, c.ofrece);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(lee(tercero), tercerDia);
    EXPECT_EQ(lee(kHechoDia.addDays(1)), segundoDia);
    EXPECT_EQ(lee(kHechoDia), primerDia);
    EXPECT_EQ(saldo(), c.saldo);
    arrancaSinCambios();
}

// A day that sold `venta`, gave back `efectivo` in cash and took `pendiente` off what was owed.
Dia rebajaDia(qint64 venta, qint64 efectivo, qint64 pendiente)
{
    return Dia {.Venta = venta, .Efectivo = efectivo, .Pendiente = pendiente};
}

const Caso_Rebaja kRebajas[] = {
    {"FacturaRebajadaLoDebidoAAlbaran", "Factura", 1000, "Albarán", {}, rebajaDia(-1000, 0, -1000), 0},
    {"FacturaRebajadaMenosAAlbaran", "Factura", 400, "Albarán", {{"Pendiente", 600}},
     rebajaDia(-400, 0, -400), 600},
    {"AlbaranRebajadoLoDebidoAFactura", "Albarán", 1000, "Factura", {}, rebajaDia(-1000, 0, -1000), 0},
    {"AlbaranRebajadoMenosAFactura", "Albarán", 400, "Factura", {{"Pendiente", 600}},
     rebajaDia(-400, 0, -400), 600},
    // Below what was owed: 15.00 for 20.00 taken, 5.00 given back in cash (the window then shows
    // what was taken apart, net of what went back, and asks nothing).
    {"FacturaRebajadaPorDebajoAAlbaran", "Factura", 1500, "Albarán", {}, rebajaDia(-1500, -500, -1000), 0},
    {"AlbaranRebajadoPorDebajoAFactura", "Albarán", 1500, "Factura", {}, rebajaDia(-1500, -500, -1000), 0},
    // More given back than was taken in cash: out of the drawer all the same.
    {"AlbaranRebajadoBajoLoCobradoEnEfectivo", "Albarán", 2800, "Factura", {}, rebajaDia(-2800, -1800, -1000), 0},
    // Four methods: the cash one out of the slots.
    {"CuatroFormasRebajadoLoDebido", "Albarán", 1000, "Albarán", {}, rebajaDia(-1000, 0, -1000), 0, 4},
    {"CuatroFormasRebajadoPorDebajo", "Albarán", 1500, "Albarán", {}, rebajaDia(-1500, -500, -1000), 0, 4},
    // Five methods: refused.
    {"CincoFormasRebajadoLoDebido", "Albarán", 1000, "Albarán", {}, {}, 1000, 5},
};

INSTANTIATE_TEST_SUITE_P(Casos, RebajaDeLoDebidoTest, ::testing::ValuesIn(kRebajas),
                         [](const ::testing::TestParamInfo<Caso_Rebaja>& i) { return std::string(i.param.nombre); });

// The chains the converter offers take each unit once: a ticket of A1 (100 -> 99) passed on
// into the last document of each chain.
TEST_F(DiasTiendaTest, CadenasTomanElStockUnaVez)
{
    struct Cadena {
        const char* nombre;
        std::vector<const char*> pasos;   // the targets, in order, from a till ticket
    };
    const Cadena cadenas[] = {
        {"ticket, parte, factura", {"Parte de Reparación", "Factura"}},
        {"ticket, presupuesto, factura", {"Presupuesto", "Factura"}},
        {"ticket, presupuesto, albarán", {"Presupuesto", "Albarán"}},
        {"ticket, parte, presupuesto, factura", {"Parte de Reparación", "Presupuesto", "Factura"}},
        {"ticket, albarán, presupuesto, factura", {"Albarán", "Presupuesto", "Factura"}},
    };
    const auto tipo = [](const char* texto) { return Universal::Destino_Pasar(QString::fromUtf8(texto))->Codigo; };
    Arts::Ficha f;
    f.codigo = f.concepto = QStringLiteral("A2");
    f.actuales = QStringLiteral("100");
    QString error;
    ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    const auto stock = [&db] { return db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = 'A2'")).toDouble(); };
    for (const Cadena& c : cadenas) {
        SCOPED_TRACE(c.nombre);
        const double inicio = stock();
        a(kHechoDia, 10);
        qint32 n = caja({{"A2", 1, 20.00}}, {{"Efectivo", 2000}});
        QString actual = QStringLiteral("Ticket");
        for (const char* paso : c.pasos) {
            const auto r = pasa(actual.toLatin1().constData(), n, 2025, paso);
            ASSERT_TRUE(r.ok);
            n = r.Numero;
            actual = tipo(paso);
        }
        EXPECT_EQ(stock(), inicio - 1);
    }
}

// A receipt is offered and saved only for what a customer owes on; one asked of another type
// says why.
TEST_F(DiasTiendaTest, ReciboSoloDeLoQueSeDebe)
{
    for (const char* tipo : {"Pres", "Ticket"})
        EXPECT_FALSE(Universal::Tipos_Pasar(QString::fromLatin1(tipo)).contains(QStringLiteral("Recibo"))) << tipo;
    for (const char* tipo : {"Fact", "Alb"})
        EXPECT_TRUE(Universal::Tipos_Pasar(QString::fromLatin1(tipo)).contains(QStringLiteral("Recibo"))) << tipo;
    a(kHechoDia, 10);
    const qint32 n = caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
    Recibos::Recibo r;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    r.Importe = QStringLiteral("20.00");
    r.Expedicion = QStringLiteral("14/05/2025");
    r.Concepto = QStringLiteral("Ticket Nº: ") + QString::number(n);
    const auto g = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Ticket"), n, QString(), 2025}}}, r);
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.error, Recibos::kMsgOrigenSinRecibo);
}

// "Pendientes de pago" lists what the balance reads as owed: owed through the payment window
// ("Pendiente" rows, stored collected) as well as saved not collected; nothing paid.
TEST_F(DiasTiendaTest, PendientesDePagoComoElSaldo)
{
    a(kHechoDia, 10);
    struct Caso {
        const char* tipo;
        std::map<QString, qint64> pagos;   // through the payment window (a ticket: the till)
        bool listado;
    };
    const Caso casos[] = {
        {"Alb", {{"Pendiente", 999}}, true},
        {"Alb", {{"Efectivo", 999}}, false},
        {"Alb", {{"Efectivo", 500}, {"Pendiente", 499}}, true},
        {"Fact", {{"Pendiente", 999}}, true},
        {"Fact", {{"Tarjeta", 999}}, false},
        {"Ticket", {{"Pendiente", 999}}, true},
        {"Ticket", {{"Efectivo", 999}}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.pagos.size()) + " " + std::to_string(c.listado));
        qint32 n = 0;
        if (QLatin1String(c.tipo) == QLatin1String("Ticket")) {
            n = caja({{"A1", 1, 9.99}}, c.pagos);
        } else {
            auto d = documento(c.tipo, {{"A1", 1, 9.99, 0}});
            n = ventanaCobro(d, c.pagos).Numero;
        }
        ASSERT_NE(n, 0);
        Loc::Filtros f;
        f.Nombre_Form = QString::fromLatin1(c.tipo);
        f.Inicio = f.Fin = kHechoDia;
        f.Pendientes = true;
        f.NumIni = f.NumFin = n;
        EXPECT_EQ(Loc::Localizar(f).filas.size(), c.listado ? 1u : 0u);
    }
}

} // namespace

namespace {

// A desk ticket paid by four methods: three in the slots, the cash one as its method; every
// reader and the window reopened read the four, and grouping it offers no payment of three slots
// that would miss the cash.
TEST_F(DiasTiendaTest, CuatroFormasEnUnTicketDelEscritorio)
{
    auto formas = FPago::Lee_Formas_Pago();
    ASSERT_TRUE(formas);
    formas->push_back({QStringLiteral("Transferencia"), QStringLiteral("Caja"), 0});
    ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
    m_nombres = Cobro::Carga_Formas_Pago().Nombres;
    a(kHechoDia, 10);
    const std::map<QString, qint64> pagos {{"Efectivo", 200}, {"Tarjeta", 600}, {"Transferencia", 600}, {"Vale", 600}};
    auto d = documento("Ticket", {{"B2", 1, 20, 21}});
    const auto r = ventanaCobro(d, pagos, vale(600));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const Cifras dia = lee(kHechoDia);
    EXPECT_EQ(dia.Ventas, 2000);
    EXPECT_EQ(dia.Formas, pagos);
    EXPECT_EQ(dia.Caja, 200);
    // (reopened, its window shows the four apart, taken, and asks nothing)
    EXPECT_EQ(ofrecido("Ticket", r.Numero, QString(), 2025), (std::map<QString, qint64> {}));
    const auto pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), dias_tienda::kCliente);
    ASSERT_TRUE(pendientes);
    ASSERT_EQ(pendientes->size(), 1u);
    const FactSer::Factura_Agrupada f = FactSer::Agrupa(2025, 1, *pendientes, true);
    EXPECT_FALSE(f.Pago);
    EXPECT_TRUE(f.Sin_Pago);
    arrancaSinCambios();
}

} // namespace
