// What a payment window asks of a document is its payable after the final discount and the
// withholding, less what the sales it holds took before: shown apart, never asked again. Each
// case through the program's own saves on a new shop: a document of the desk (or one made from a
// till ticket paid in cash the day before, through a quote or a repair order given something
// new), a final discount and a withholding as its header holds them, paid through its window
// with what the cashier types of what is owed now. Read by the closings of both days, the
// customer's balance and the receipt made from it.
#include "dias_tienda_fixture.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::Dia;
using dias_tienda::DiasTiendaTest;

const QDate kAntes(2025, 5, 14);
const QDate kHoy(2025, 5, 15);
const QString kContado = QStringLiteral("VENTAS CONTADO");

enum class Cadena {
    Ticket,               // a desk ticket of 24.20
    Nota,                 // a delivery note of 20.00 + 21 %
    Factura,              // an invoice of 20.00 + 21 %
    Presupuesto_Factura,  // a quote of 20.00 + 21 % passed into an invoice
    Ticket_Parte_Factura, // a till ticket of 20.00 paid in cash, into a repair order given 1 h of labour (10.00), invoiced
    Presupuesto_Ticket,   // a till ticket of 20.00 paid in cash, into a quote given "E1" 10.00 + 21 %, into a ticket
};

enum class Descuento {
    Ninguno,
    Absoluto,     // 2.65 off the total
    Porcentaje,   // "10,5" % on every line, as typed
};

struct Caso_Debido {
    Cadena cadena;
    bool contado;     // the cash customer
    Descuento descuento;
    bool retencion;   // 15 % withheld
};

std::string nombreCaso(const Caso_Debido& c)
{
    static const char* cadenas[] = {"Ticket", "Nota", "Factura", "PresupuestoFactura", "TicketParteFactura", "PresupuestoTicket"};
    static const char* descuentos[] = {"SinDescuento", "Absoluto", "Porcentaje"};
    return std::string(cadenas[int(c.cadena)]) + (c.contado ? "Contado" : "Cliente") + descuentos[int(c.descuento)]
           + (c.retencion ? "Retencion" : "");
}

void PrintTo(const Caso_Debido& c, std::ostream* os)
{
    *os << nombreCaso(c);
}

std::vector<Caso_Debido> casosDebido()
{
    std::vector<Caso_Debido> v;
    for (const Cadena k : {Cadena::Ticket, Cadena::Nota, Cadena::Factura, Cadena::Presupuesto_Factura, Cadena::Ticket_Parte_Factura,
                           Cadena::Presupuesto_Ticket})
        for (const bool contado : {false, true})
            for (const Descuento d : {Descuento::Ninguno, Descuento::Absoluto, Descuento::Porcentaje})
                for (const bool retencion : {false, true}) {
                    // (a ticket holds no withholding)
                    if (retencion && (k == Cadena::Ticket || k == Cadena::Presupuesto_Ticket))
                        continue;
                    v.push_back({k, contado, d, retencion});
                }
    return v;
}

class DebidoAhoraTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Debido> {
protected:
    // The final discount and the withholding as the editor's header holds them.
    static void cabecera(Universal::Documento_Grabar& d, const Caso_Debido& c)
    {
        if (c.descuento == Descuento::Absoluto) {
            d.doc.ImpTDescAbs = 2.65;
            d.doc.TDescAbs = QStringLiteral("Promo");
        } else if (c.descuento == Descuento::Porcentaje) {
            const Universal::Respuesta_Descuento r = Universal::Descuento_Total(QStringLiteral("10,5"));
            ASSERT_EQ(r.tipo, Universal::Respuesta_Descuento::Aplica);
            for (Universal::Linea& l : d.doc.Lineas) {
                if (l[3].trimmed().isEmpty())
                    continue;
                l[5] = Basico::Numero_SQL(r.valor);
                l[6] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa,
                                                        Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), r.valor));
            }
        }
        if (c.retencion) {
            d.PorcRet = QStringLiteral("15");
            d.doc.Retencion = d.PorcRet;
        }
        escritorio_test::totales(d, false);
    }
    // A stored document as the editor holds it, its header's totals included.
    static Universal::Origen_Paso cargado(const char* tipo, qint32 numero, int ano)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString(), ano);
        escritorio_test::totales(o.d, false);
        o.cabecera.Iva_Incluido = o.d.Iva_Incluido;
        o.cabecera.Descuento_Abs = o.d.doc.ImpTDescAbs.value_or(0);
        o.cabecera.Retencion = o.d.doc.Retencion ? Universal::Valor(*o.d.doc.Retencion) : 0;
        // (the withholding box shows the stored rate, and the save stores what it shows)
        o.d.PorcRet = o.d.doc.Retencion.value_or(QString());
        return o;
    }
    static qint64 centimos(const QString& importe) { return std::llround(Basico::Numero_Tecleado(importe) * 100); }
};

TEST_P(DebidoAhoraTest, LaVentanaPideLoQueSeDebeAhora)
{
    const Caso_Debido& c = GetParam();
    const QString cliente = c.contado ? kContado : dias_tienda::kCliente;
    const bool deCaja = c.cadena == Cadena::Ticket_Parte_Factura || c.cadena == Cadena::Presupuesto_Ticket;
    a(kAntes, 10);
    qint64 antes = 0;
    qint32 fuente = 0;
    if (deCaja) {
        fuente = caja({{"A1", 1, 20.00}}, {{QStringLiteral("Efectivo"), 2000}}, std::nullopt, cliente);
        antes = 2000;
    }
    const Cifras diaAntes = lee(kAntes);

    a(kHoy, 11);
    const char* tipo = nullptr;
    qint32 numero = 0;
    std::map<QString, qint64> propuesto;
    qint64 pide = -1;
    qint64 pagable = 0;
    const auto pon = [&cliente](Universal::Documento_Grabar& d) {
        d.doc.Cliente = cliente;
        d.doc.CodCli = cliente == dias_tienda::kCliente ? std::optional<QString>(QStringLiteral("1")) : std::nullopt;
    };
    switch (c.cadena) {
    case Cadena::Ticket:
    case Cadena::Nota:
    case Cadena::Factura: {
        // A document of the desk: its window asks the payable the save stores.
        tipo = c.cadena == Cadena::Ticket ? "Ticket" : c.cadena == Cadena::Nota ? "Alb" : "Fact";
        auto d = documento(tipo, {{"A1", 1, c.cadena == Cadena::Ticket ? 24.20 : 20.00, 21}});
        pon(d);
        cabecera(d, c);
        if (HasFatalFailure())
            return;
        pagable = centimos(d.A_Pagar);
        const Universal::Documento_Cobro doc = escritorio_test::documentoCobro(d);
        pide = std::llround(Universal::Debido_Ahora(doc, Universal::Tomado_Antes(m_nombres, doc)) * 100);
        const auto r = ventanaCobro(d, {{QStringLiteral("Efectivo"), pide}});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        numero = r.Numero;
        break;
    }
    case Cadena::Presupuesto_Factura:
    case Cadena::Ticket_Parte_Factura:
    case Cadena::Presupuesto_Ticket: {
        const bool presupuesto = c.cadena != Cadena::Ticket_Parte_Factura;
        const char* medio = presupuesto ? "Pres" : "Reps";
        qint32 m = 0;
        if (deCaja) {
            m = pasa("Ticket", fuente, 2025, presupuesto ? "Presupuesto" : "Parte de Reparación").Numero;
            ASSERT_NE(m, 0);
            Universal::Origen_Paso o = cargado(medio, m, 2025);
            if (presupuesto)
                lineaMas(o.d, "E1");
            else
                o.d.doc.Obra.push_back({QStringLiteral("Revisión"), 1, 10.00, 0, 10.00});
            cabecera(o.d, c);
            if (HasFatalFailure())
                return;
            escritorio_test::graba(o.d);
        } else {
            auto d = documento("Pres", {{"A1", 1, 20.00, 21}});
            pon(d);
            cabecera(d, c);
            if (HasFatalFailure())
                return;
            m = escritorio_test::graba(d).Numero;
        }
        const Universal::Origen_Paso desde = cargado(medio, m, 2025);
        pagable = centimos(desde.d.A_Pagar);
        const char* destino = c.cadena == Cadena::Presupuesto_Ticket ? "Ticket" : "Factura";
        tipo = c.cadena == Cadena::Presupuesto_Ticket ? "Ticket" : "Fact";
        const auto p = pasaConVentana(desde, {QString::fromUtf8(destino), QString(), true, std::nullopt},
                                      [](const std::map<QString, qint64>&, qint64 debido) {
                                          return std::map<QString, qint64> {{QStringLiteral("Efectivo"), debido}};
                                      });
        const auto& r = p.r;
        const bool ventana = p.ventana;
        propuesto = p.propuesto;
        pide = ventana ? p.pide : -1;
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        numero = r.Numero;
        // A ticket is paid at the counter, as a document is for the customer who may not owe.
        EXPECT_EQ(ventana, c.contado || c.cadena == Cadena::Presupuesto_Ticket);
        if (!ventana) {
            // Left owed: its own window proposes it on account, and takes it in cash.
            EXPECT_EQ(ofrecido(tipo, numero, QString(), 2025), (std::map<QString, qint64> {{QStringLiteral("Pendiente"), pagable - antes}}));
            Universal::Origen_Paso o = cargado(tipo, numero, 2025);
            const auto p = ventanaCobro(o.d, {{QStringLiteral("Efectivo"), pagable - antes}});
            ASSERT_TRUE(p.ok) << p.error.toStdString();
        } else {
            EXPECT_EQ(propuesto, (std::map<QString, qint64> {{c.contado ? QStringLiteral("Efectivo") : QStringLiteral("Pendiente"), pagable - antes}}));
            EXPECT_EQ(pide, pagable - antes);
        }
        break;
    }
    }
    ASSERT_NE(numero, 0);
    if (pide != -1)
        EXPECT_EQ(pide, pagable - antes);

    // The stored payable is the one computation's, and so is the receipt made from it.
    const Universal::Origen_Paso hecho = cargado(tipo, numero, 2025);
    EXPECT_EQ(centimos(hecho.d.A_Pagar), pagable);
    EXPECT_EQ(this->pagable(tipo, numero, 2025), pagable);
    EXPECT_EQ(centimos(Universal::Prepara_Recibo(hecho).Importe), pagable);
    // Paid: its window shows all that was taken apart and asks nothing more.
    EXPECT_EQ(ofrecido(tipo, numero, QString(), 2025), (std::map<QString, qint64> {}));

    EXPECT_EQ(lee(kAntes), diaAntes);
    Cifras hoy = Dia {.Venta = pagable - antes, .Efectivo = pagable - antes}.Cifras_Esperadas();
    // (the sales by customer list customers of the file)
    if (c.contado)
        hoy.Clientes = 0;
    EXPECT_EQ(lee(kHoy), hoy);
    EXPECT_EQ(saldo(), 0);
}

INSTANTIATE_TEST_SUITE_P(Documentos, DebidoAhoraTest, ::testing::ValuesIn(casosDebido()),
                         [](const ::testing::TestParamInfo<Caso_Debido>& i) { return nombreCaso(i.param); });

// A quote made of a paid till ticket, given a line of 10.00 (its prices with VAT, as the
// ticket's) and passed into a ticket with no window: the
// ticket holds what its source took as it was taken and the line owed; nothing is booked as
// taken that was not, and its own window the next day offers what is owed.
struct Caso_Presupuesto_Ticket {
    const char* nombre;
    std::map<QString, qint64> pagos;   // the till ticket's 20.00 as handed over
    Dia hoy;                           // the ticket's day
    qint64 saldo;                      // the customer's balance then
};

void PrintTo(const Caso_Presupuesto_Ticket& c, std::ostream* os)
{
    *os << c.nombre;
}

class PresupuestoTicketTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Presupuesto_Ticket> {};

TEST_P(PresupuestoTicketTest, LoNuevoQuedaDebido)
{
    const Caso_Presupuesto_Ticket& c = GetParam();
    a(kAntes, 10);
    const qint32 n = caja({{"A1", 1, 20.00}}, c.pagos);
    const Cifras diaAntes = lee(kAntes);
    a(kHoy, 11);
    const qint32 m = pasa("Ticket", n, 2025, "Presupuesto").Numero;
    ASSERT_NE(m, 0);
    Universal::Origen_Paso o = escritorio_test::enEditor("Pres", m, QString());
    lineaMas(o.d, "E1");
    escritorio_test::totales(o.d, false);
    escritorio_test::graba(o.d);
    const auto t = pasa("Pres", m, 2025, "Ticket");
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(lee(kAntes), diaAntes);
    EXPECT_EQ(lee(kHoy), c.hoy.Cifras_Esperadas());
    EXPECT_EQ(saldo(), c.saldo);
    // The next day its window offers what is owed, on account.
    a(kHoy.addDays(1), 9);
    EXPECT_EQ(ofrecido("Ticket", t.Numero, QString(), 2025), (std::map<QString, qint64> {{QStringLiteral("Pendiente"), c.saldo}}));
}

INSTANTIATE_TEST_SUITE_P(
    Pagos, PresupuestoTicketTest,
    ::testing::Values(Caso_Presupuesto_Ticket {"Efectivo", {{QStringLiteral("Efectivo"), 2000}}, {.Venta = 1000, .Pendiente = 1000}, 1000},
                      Caso_Presupuesto_Ticket {"Tarjeta", {{QStringLiteral("Tarjeta"), 2000}}, {.Venta = 1000, .Pendiente = 1000}, 1000},
                      Caso_Presupuesto_Ticket {"MitadDebida",
                                               {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 1000}},
                                               {.Venta = 1000, .Pendiente = 1000},
                                               2000}),
    [](const ::testing::TestParamInfo<Caso_Presupuesto_Ticket>& i) { return std::string(i.param.nombre); });

} // namespace
