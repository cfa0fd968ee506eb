// A till still on the version before the record works on the shop's files after this one started
// there: what it did to documents of any age (a later payment, a save again, a pass into an
// invoice, a deletion) is taken once at the next start, on the day it is found, as this version's
// own save would have written it, and named in one message.
//
// The older till is this version's own saves with the record out of their sight (its tables
// renamed while they run, as a program that knows nothing of them) and the links they write
// without the destination's year, as a version before it wrote them: the document tables are the
// same.
#include "dias_tienda_fixture.h"

#include <QRegularExpression>
#include <functional>

#include "platform/messages.h"
#include "platform/query.h"
#include "sales/Cobros_Aviso.h"
#include "sales/Cobros_Registro.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

const QDate kViejo(2025, 10, 6);   // weeks before: the documents the older till changes
const QDate kAntes(2025, 12, 1);   // this version's start: the files note what is written
const QDate kHoy(2025, 12, 10);    // the older till's day, then this version's start
const QDate kAnoNuevo(2026, 1, 12);

class CambiadosAnteriorTest;

struct Caso {
    const char* nombre;
    std::function<void(CambiadosAnteriorTest&)> anterior;   // what the older till does today
    std::function<QString(CambiadosAnteriorTest&)> mensaje;
    dias_tienda::Dia hoy;   // today's figures once taken
    QDate otroDia {};       // another day the older till worked on, and its figures once taken
    dias_tienda::Dia otro {};
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class CambiadosAnteriorTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso> {
public:
    // `hacer` run as the older till: the record out of sight, the links it writes without the year.
    void anterior(const std::function<void()>& hacer) { comoCajaAnterior(hacer, {2025}); }

    // The shop: four tickets of weeks ago (one owed), then this version started.
    void construye()
    {
        a(kViejo, 10);
        debido = caja({{"A1", 1, 24.20}}, {{"Pendiente", 2420}});
        pasado = caja({{"B2", 1, 12.10}}, {{"Efectivo", 1210}});
        borrado = caja({{"C3", 1, 5}}, {{"Efectivo", 500}});
        regrabado = caja({{"D4", 1, 8}}, {{"Efectivo", 800}});
        a(kAntes, 9);
        {
            platform::MessageScript script;
            Principal::Actualiza();
        }
        // Nothing changed by another program: nothing taken, whole files read once.
        EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
        viejo = lee(kViejo);
        EXPECT_EQ(viejo.Ventas, 2420 + 1210 + 500 + 800);
        a(kHoy, 10);
    }

    qint32 debido = 0, pasado = 0, borrado = 0, regrabado = 0;
    Cifras viejo;
};

QString cambiados(const QString& lista)
{
    return QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha de hoy: %1.")
        .arg(lista);
}

QString hechos(const QString& lista)
{
    return QStringLiteral("Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: %1.")
        .arg(lista);
}

QString borrados(const QString& lista)
{
    return QStringLiteral("Un programa anterior borró estos documentos, que se dan por borrados con fecha de hoy: %1.").arg(lista);
}

QString ticket(qint32 n)
{
    return QStringLiteral("el ticket nº %1 del año 2025").arg(n);
}

void paga(CambiadosAnteriorTest& t)
{
    const auto r = t.pagaDespues("Ticket", t.debido, 2025, {{"Efectivo", 2420}});
    EXPECT_TRUE(r.ok) << r.error.toStdString();
}

void pasaAFactura(CambiadosAnteriorTest& t)
{
    t.pasa("Ticket", t.pasado, 2025, "Factura");
}

void borra(CambiadosAnteriorTest& t)
{
    const auto r = Universal::Borra_Documento(QStringLiteral("Ticket"), t.borrado, QString(), 2025, 1);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
}

void regraba(CambiadosAnteriorTest& t)
{
    auto o = escritorio_test::enEditor("Ticket", t.regrabado, QString(), 2025);
    escritorio_test::totales(o.d, false);
    escritorio_test::graba(o.d);
}

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c {
        {"CobroPosteriorDeUnDiaAntiguo", paga, [](CambiadosAnteriorTest& t) { return cambiados(ticket(t.debido)); },
         {0, 2420, 0, 0, -2420}},
        {"RegrabadoSinCambios", regraba, [](CambiadosAnteriorTest&) { return QString(); }, {}},
        {"PasadoAFacturaLaVentaUnaVez", pasaAFactura,
         [](CambiadosAnteriorTest&) { return hechos(QStringLiteral("la factura nº 1 del año 2025")); }, {}},
        {"TicketDeAbonoDeUnDiaAntiguo", [](CambiadosAnteriorTest& t) { t.pasa("Ticket", t.regrabado, 2025, "Ticket de abono"); },
         [](CambiadosAnteriorTest&) { return hechos(ticket(5)); }, {-800, -800}},
        // In the next year, its counters started again: the link without a year names a ticket
        // of the old ticket's year too, one this version made.
        {"TicketDeAbonoDelAnoAnterior",
         [](CambiadosAnteriorTest& t) {
             CambiadosAnteriorTest::a(kAnoNuevo, 10);
             platform::MessageScript script;
             script.answer(platform::MsgResult::Yes);
             t.pasa("Ticket", t.regrabado, 2025, "Ticket de abono");
             EXPECT_EQ(script.texts(), QStringList {QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar "
                                                                   "los contadores a cero?")});
         },
         [](CambiadosAnteriorTest&) { return hechos(QStringLiteral("el ticket nº 1 del año 2026")); }, {}, kAnoNuevo, {-800, -800}},
        {"BorradoDeUnDiaAntiguo", borra, [](CambiadosAnteriorTest& t) { return borrados(ticket(t.borrado)); }, {-500, -500}},
        {"TodoALaVez",
         [](CambiadosAnteriorTest& t) {
             paga(t);
             regraba(t);
             pasaAFactura(t);
             borra(t);
         },
         [](CambiadosAnteriorTest& t) {
             return cambiados(ticket(t.debido)) + u'\n' + hechos(QStringLiteral("la factura nº 1 del año 2025")) + u'\n'
                    + borrados(ticket(t.borrado));
         },
         {-500, 1920, 0, 0, -2420}},
    };
    return c;
}

TEST_P(CambiadosAnteriorTest, TomadoUnaVezElDiaQueSeHalla)
{
    construye();
    if (HasFatalFailure())
        return;
    anterior([this] { GetParam().anterior(*this); });
    if (HasFatalFailure())
        return;
    const QString mensaje = GetParam().mensaje(*this);
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), mensaje);
    EXPECT_EQ(lee(kHoy), GetParam().hoy.Cifras_Esperadas());
    EXPECT_EQ(lee(kViejo), viejo);
    // Taken once: the next start finds nothing, and the days stay. That start was ended while
    // the message showed (never told shown): the next one shows it first, once.
    a(kHoy, 18);
    {
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        Cobros_Registro::Muestra_Aviso_Pendiente();
        Cobros_Registro::Muestra_Aviso_Pendiente();
        EXPECT_EQ(mensajes.texts(), mensaje.isEmpty() ? QStringList() : QStringList({mensaje}));
    }
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
    EXPECT_EQ(lee(kHoy), GetParam().hoy.Cifras_Esperadas());
    EXPECT_EQ(lee(kViejo), viejo);
    if (GetParam().otroDia.isValid()) {
        EXPECT_EQ(lee(GetParam().otroDia), GetParam().otro.Cifras_Esperadas());
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, CambiadosAnteriorTest, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// A shop only this version wrote: whatever its saves did to a document of weeks before, each start
// after them (that day and the next) finds nothing another program changed and changes nothing.
class PropiosTest;

struct Propio {
    const char* nombre;
    std::function<void(PropiosTest&)> antes;   // weeks before
    std::function<void(PropiosTest&)> hoy;     // what this version's saves do today
};

void PrintTo(const Propio& c, std::ostream* os)
{
    *os << c.nombre;
}

class PropiosTest : public DiasTiendaTest, public ::testing::WithParamInterface<Propio> {
public:
    // Two tickets of weeks before (one owed) and two delivery notes, owed.
    void tickets()
    {
        uno = caja({{"A1", 1, 12.10}}, {{"Efectivo", 1210}});
        dos = caja({{"B2", 1, 24.20}}, {{"Pendiente", 2420}});
    }
    void albaranes()
    {
        uno = ventanaCobro(documento("Alb", {{"A1", 1, 10, 21}}), {{"Pendiente", 1210}}).Numero;
        dos = ventanaCobro(documento("Alb", {{"B2", 2, 10, 21}}), {{"Pendiente", 2420}}).Numero;
    }
    qint32 uno = 0, dos = 0;
};

const Propio kPropios[] = {
    {"AgrupaTickets", [](PropiosTest& t) { t.tickets(); },
     [](PropiosTest& t) {
         const auto r = t.agrupa("Ticket", {t.uno, t.dos}, 2025, {{"Pendiente", 2420}});
         EXPECT_TRUE(r.ok) << r.error.toStdString();
     }},
    {"AgrupaAlbaranes", [](PropiosTest& t) { t.albaranes(); },
     [](PropiosTest& t) {
         const auto r = t.agrupa("Alb", {t.uno, t.dos}, 2025, {{"Pendiente", 3630}});
         EXPECT_TRUE(r.ok) << r.error.toStdString();
     }},
    {"PasaAFactura", [](PropiosTest& t) { t.tickets(); }, [](PropiosTest& t) { t.pasa("Ticket", t.dos, 2025, "Factura"); }},
    {"TicketDeAbono", [](PropiosTest& t) { t.tickets(); }, [](PropiosTest& t) { t.pasa("Ticket", t.uno, 2025, "Ticket de abono"); }},
    {"Borrado", [](PropiosTest& t) { t.tickets(); },
     [](PropiosTest& t) {
         const auto r = Universal::Borra_Documento(QStringLiteral("Ticket"), t.uno, QString(), 2025, 1);
         EXPECT_TRUE(r.ok) << r.error.toStdString();
     }},
    {"CobradoDespues", [](PropiosTest& t) { t.tickets(); },
     [](PropiosTest& t) {
         const auto r = t.pagaDespues("Ticket", t.dos, 2025, {{"Tarjeta", 2420}});
         EXPECT_TRUE(r.ok) << r.error.toStdString();
     }},
    {"Refechado", [](PropiosTest& t) { t.albaranes(); },
     [](PropiosTest& t) {
         auto o = escritorio_test::enEditor("Alb", t.uno, QString(), 2025);
         o.d.doc.Fecha = platform::Clock::today();
         escritorio_test::totales(o.d, false);
         escritorio_test::graba(o.d);
     }},
};

TEST_P(PropiosTest, ElArranqueNoTomaNada)
{
    a(kViejo, 10);
    GetParam().antes(*this);
    a(kViejo, 20);
    arrancaSinCambios();
    a(kHoy, 10);
    GetParam().hoy(*this);
    if (HasFatalFailure())
        return;
    a(kHoy, 18);
    arrancaSinCambios();
    a(kHoy.addDays(1), 9);
    arrancaSinCambios();
}

INSTANTIATE_TEST_SUITE_P(Casos, PropiosTest, ::testing::ValuesIn(kPropios),
                         [](const ::testing::TestParamInfo<Propio>& i) { return std::string(i.param.nombre); });

} // namespace
