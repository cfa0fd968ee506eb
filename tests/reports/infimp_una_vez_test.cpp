// The VAT report of a new shop over sales passed on every way the program passes them (converted,
// grouped, made out to the customer the card names, credited, across the new year): each sale is
// declared once, by the invoice that holds it or was made into others, or else by the first ticket
// that sold it. Every document made through the program's own saves and conversions.
#include <gtest/gtest.h>

#include <functional>

#include "cash/dias_tienda_fixture.h"
#include "reports/InfImp.h"

inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kUnaVezDia(2025, 5, 14);

class InfImpUnaVezTest;

struct UnaVezCaso {
    const char* nombre;
    // Works the days; returns the rows the report should list.
    std::function<std::vector<QString>(InfImpUnaVezTest&)> hace;
};

void PrintTo(const UnaVezCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class InfImpUnaVezTest : public DiasTiendaTest, public ::testing::WithParamInterface<UnaVezCaso> {
public:
    // A desk document of today (net 10.00 + 21 %), collected in cash (a repair order is not): its
    // number.
    static qint32 escritorio(const char* tipo, double neto = 10.00)
    {
        auto d = documento(tipo, {{"B2", 1, neto, 21}}, "Efectivo", QLatin1String(tipo) != QLatin1String("Reps"));
        return escritorio_test::graba(d).Numero;
    }
    // A till ticket of today of 12.10 in cash (or owed): its number.
    qint32 ticket(bool debido = false) { return caja({{"A1", 1, 12.10}}, {{debido ? "Pendiente" : "Efectivo", 1210}}); }

    // A row as the test writes it: number and mark, date, customer, base + VAT + surcharge in cents.
    static QString fila(qint64 numero, char tipo, const QDate& dia, qint64 centimos, const QString& cliente = dias_tienda::kCliente)
    {
        return QStringLiteral("%1%2 %3 %4 %5")
            .arg(numero)
            .arg(QLatin1Char(tipo))
            .arg(dia.toString(QStringLiteral("dd/MM/yyyy")), cliente)
            .arg(centimos);
    }

    // The report of the unnamed series from the first day to the end of the next year, tickets
    // included.
    static std::vector<QString> informe()
    {
        std::vector<QString> filas;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return filas;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = kUnaVezDia;
        f.Fin = QDate(2026, 12, 31);
        const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
        Informes::Fija_Ticket(false);
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        for (const QStringList& x : r.Ventas)
            if (!x.value(1).isEmpty()) {
                qint64 centimos = 0;
                for (int i = 5; i < 8; ++i)
                    centimos += Cierre2::Centimos(Basico::Numero_Tecleado(x.value(i)));
                filas.push_back(x[1] + u' ' + x.value(2) + u' ' + x.value(3) + u' ' + QString::number(centimos));
            }
        return filas;
    }
};

TEST_P(InfImpUnaVezTest, CadaVentaUnaVez)
{
    a(kUnaVezDia, 10);
    const std::vector<QString> esperadas = GetParam().hace(*this);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(informe(), esperadas);
}

// A ticket of today passed into `medio` (nullptr: straight) and that into an invoice.
std::vector<QString> unaVezTicketAFactura(InfImpUnaVezTest& t, const char* medio, bool debido)
{
    const qint32 n = t.ticket(debido);
    Universal::Resultado_Paso f;
    if (medio) {
        const auto m = t.pasa("Ticket", n, 2025, medio);
        f = t.pasa(QLatin1String(medio) == QLatin1String("Presupuesto") ? "Pres" : "Alb", m.Numero, m.Ano, "Factura");
    } else {
        f = t.pasa("Ticket", n, 2025, "Factura");
    }
    return {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 1210)};
}

// A collected invoice passed on the next day into `medio` (nullptr: straight) and that into a
// ticket; `otroAno`: the invoice of the year's last day, the ticket of the next year.
std::vector<QString> unaVezFacturaATicket(InfImpUnaVezTest& t, const char* medio, bool otroAno = false)
{
    const QDate dia = otroAno ? QDate(2025, 12, 31) : kUnaVezDia;
    InfImpUnaVezTest::a(dia, 10);
    std::vector<QString> filas;
    // (another invoice first: the one passed on is not the number of the ticket made from it)
    if (otroAno)
        filas.push_back(InfImpUnaVezTest::fila(InfImpUnaVezTest::escritorio("Fact", 20.00), 'F', dia, 2420));
    const qint32 n = InfImpUnaVezTest::escritorio("Fact");
    filas.push_back(InfImpUnaVezTest::fila(n, 'F', dia, 1210));
    InfImpUnaVezTest::a(dia.addDays(1), 11);
    if (otroAno) {
        // (the first start of the year sets its counters back to zero)
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        EXPECT_TRUE(Basico::Atiende_Ano_Nuevo());
        EXPECT_EQ(s.texts(), QStringList {QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los "
                                                         "contadores a cero?")});
    }
    if (medio) {
        const auto m = t.pasa("Fact", n, 2025, medio);
        t.pasa(QLatin1String(medio) == QLatin1String("Presupuesto") ? "Pres" : "Alb", m.Numero, m.Ano, "Ticket");
    } else {
        t.pasa("Fact", n, 2025, "Ticket");
    }
    return filas;
}

const UnaVezCaso kUnaVezCasos[] = {
    {"TicketAFactura", [](InfImpUnaVezTest& t) { return unaVezTicketAFactura(t, nullptr, false); }},
    {"TicketDebidoPorPresupuestoAFactura", [](InfImpUnaVezTest& t) { return unaVezTicketAFactura(t, "Presupuesto", true); }},
    {"TicketPorAlbaranAFactura", [](InfImpUnaVezTest& t) { return unaVezTicketAFactura(t, "Albarán", false); }},
    {"FacturaATicket", [](InfImpUnaVezTest& t) { return unaVezFacturaATicket(t, nullptr); }},
    {"FacturaPorAlbaranATicket", [](InfImpUnaVezTest& t) { return unaVezFacturaATicket(t, "Albarán"); }},
    {"FacturaPorPresupuestoATicket", [](InfImpUnaVezTest& t) { return unaVezFacturaATicket(t, "Presupuesto"); }},
    {"FacturaATicketDelAnoSiguiente", [](InfImpUnaVezTest& t) { return unaVezFacturaATicket(t, nullptr, true); }},
    {"FacturaPorAlbaranATicketDelAnoSiguiente", [](InfImpUnaVezTest& t) { return unaVezFacturaATicket(t, "Albarán", true); }},
    // A ticket made again from the quote of another: the first declares the sale, on its day.
    {"TicketPorPresupuestoATicket",
     [](InfImpUnaVezTest& t) {
         const qint32 n = t.ticket();
         InfImpUnaVezTest::a(kUnaVezDia.addDays(1), 11);
         const auto p = t.pasa("Ticket", n, 2025, "Presupuesto");
         t.pasa("Pres", p.Numero, p.Ano, "Ticket");
         return std::vector<QString> {InfImpUnaVezTest::fila(n, 'T', kUnaVezDia, 1210)};
     }},
    {"TicketPorPresupuestoATicketYFactura",
     [](InfImpUnaVezTest& t) {
         const auto p = t.pasa("Ticket", t.ticket(), 2025, "Presupuesto");
         const auto k = t.pasa("Pres", p.Numero, p.Ano, "Ticket");
         const auto f = t.pasa("Ticket", k.Numero, k.Ano, "Factura");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 1210)};
     }},
    {"TicketPorAlbaranATicket",
     [](InfImpUnaVezTest& t) {
         const qint32 n = t.ticket(true);
         const auto m = t.pasa("Ticket", n, 2025, "Albarán");
         t.pasa("Alb", m.Numero, m.Ano, "Ticket");
         return std::vector<QString> {InfImpUnaVezTest::fila(n, 'T', kUnaVezDia, 1210)};
     }},
    // A delivery note of its own made into a ticket: the ticket declares it.
    {"AlbaranATicket",
     [](InfImpUnaVezTest& t) {
         const qint32 n = InfImpUnaVezTest::escritorio("Alb");
         const auto k = t.pasa("Alb", n, 2025, "Ticket");
         return std::vector<QString> {InfImpUnaVezTest::fila(k.Numero, 'T', kUnaVezDia, 1210)};
     }},
    // (what the paid ticket took is shown apart: the window asks the owed one's 12.10, left owed)
    {"TicketsAgrupados",
     [](InfImpUnaVezTest& t) {
         const qint32 uno = t.ticket(true), dos = t.ticket();
         const auto f = t.agrupa("Ticket", {uno, dos}, 2025, {{"Pendiente", 1210}});
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 2420)};
     }},
    {"TicketsPorAlbaranesAgrupados",
     [](InfImpUnaVezTest& t) {
         const auto uno = t.pasa("Ticket", t.ticket(true), 2025, "Albarán");
         const auto dos = t.pasa("Ticket", t.ticket(), 2025, "Albarán");
         const auto f = t.agrupa("Alb", {uno.Numero, dos.Numero}, 2025, {{"Pendiente", 1210}});
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 2420)};
     }},
    // The ticket's customer's card says to bill another: the invoice made out to that one declares it.
    {"FacturarA",
     [](InfImpUnaVezTest& t) {
         dias_tienda::Cliente_Factura_A_Otro();
         const auto f = t.pasa("Ticket", t.ticket(true), 2025, "Factura");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 1210, QStringLiteral("Talleres Sur"))};
     }},
    // Credit notes declare what they give back, whatever sale they credit.
    {"TicketDeAbono",
     [](InfImpUnaVezTest& t) {
         const qint32 n = t.ticket();
         const auto k = t.pasa("Ticket", n, 2025, "Ticket de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(n, 'T', kUnaVezDia, 1210),
                                      InfImpUnaVezTest::fila(k.Numero, 'T', kUnaVezDia, -1210)};
     }},
    {"FacturaDeAbono",
     [](InfImpUnaVezTest& t) {
         const qint32 n = InfImpUnaVezTest::escritorio("Fact");
         const auto k = t.pasa("Fact", n, 2025, "Factura de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(n, 'F', kUnaVezDia, 1210),
                                      InfImpUnaVezTest::fila(k.Numero, 'F', kUnaVezDia, -1210)};
     }},
    {"TicketAFacturaYSuAbono",
     [](InfImpUnaVezTest& t) {
         const auto f = t.pasa("Ticket", t.ticket(), 2025, "Factura");
         const auto k = t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 1210),
                                      InfImpUnaVezTest::fila(k.Numero, 'F', kUnaVezDia, -1210)};
     }},
    {"FacturaATicketYSuAbono",
     [](InfImpUnaVezTest& t) {
         const qint32 n = InfImpUnaVezTest::escritorio("Fact");
         const auto k = t.pasa("Fact", n, 2025, "Ticket");
         const auto a = t.pasa("Ticket", k.Numero, k.Ano, "Ticket de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(n, 'F', kUnaVezDia, 1210),
                                      InfImpUnaVezTest::fila(a.Numero, 'T', kUnaVezDia, -1210)};
     }},
    {"FacturaAgrupadaYSuAbono",
     [](InfImpUnaVezTest& t) {
         const qint32 uno = t.ticket(true), dos = t.ticket();
         const auto f = t.agrupa("Ticket", {uno, dos}, 2025, {{"Pendiente", 1210}});
         const auto k = t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 2420),
                                      InfImpUnaVezTest::fila(k.Numero, 'F', kUnaVezDia, -2420)};
     }},
    {"FacturarAYSuAbono",
     [](InfImpUnaVezTest& t) {
         dias_tienda::Cliente_Factura_A_Otro();
         const auto f = t.pasa("Ticket", t.ticket(true), 2025, "Factura");
         const auto k = t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 1210, QStringLiteral("Talleres Sur")),
                                      InfImpUnaVezTest::fila(k.Numero, 'F', kUnaVezDia, -1210, QStringLiteral("Talleres Sur"))};
     }},
    {"ReparacionAFactura",
     [](InfImpUnaVezTest& t) {
         const qint32 n = InfImpUnaVezTest::escritorio("Reps", 48.00);
         const auto f = t.pasa("Reps", n, 2025, "Factura");
         return std::vector<QString> {InfImpUnaVezTest::fila(f.Numero, 'F', kUnaVezDia, 5808)};
     }},
};

INSTANTIATE_TEST_SUITE_P(InfImp, InfImpUnaVezTest, ::testing::ValuesIn(kUnaVezCasos),
                         [](const ::testing::TestParamInfo<UnaVezCaso>& i) { return std::string(i.param.nombre); });

} // namespace
