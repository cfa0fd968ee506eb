// A till ticket passed into a repair order ("Parte de Reparación" typed in the converter's list):
// the order is stored not collected and holds the ticket's sale; the ticket keeps what it took on
// its day, and the invoice made of the order sells it once, owing only what was owed. Each case
// through the program's own saves on a new shop, read by every reader of both days, the balance
// and its detail, the VAT report, and a start that then finds nothing to take.
#include "dias_tienda_fixture.h"

#include "platform/query.h"

namespace {

using dias_tienda::Dia;
using dias_tienda::DiasTiendaTest;

const QDate kPartesDia(2025, 5, 14);

// What the next day does with the order.
enum class Luego {
    Nada,
    Factura,            // invoiced
    Factura_Cobrada,    // invoiced, and what the invoice owes paid in cash
    Factura_Borrada,    // invoiced, the invoice deleted, the order invoiced again
    Parte_Borrado,      // deleted, the ticket then invoiced itself
    Mano_De_Obra,       // an hour of labour (10.00 + 21 %) added, then invoiced
    A_Presupuesto,      // passed into a quote, which is invoiced
    Factura_A_Otro,     // invoiced to the customer the ticket's customer bills ("Facturar a")
};

struct Caso_Parte {
    const char* nombre;
    std::map<QString, qint64> pagos;   // the ticket's 20.00 as handed over
    Luego luego;
    Dia dia;        // the ticket's day
    Dia siguiente;  // the next day
    qint64 saldo;   // the customer's balance at the end
    qint64 debe;    // what the last invoice leaves owed (no invoice: 0)
    qint64 declarado = 2000;   // what the VAT report of both days declares
    bool anterior = false;     // the ticket passed into the order by a till on a version before,
                               // the record out of its sight, then taken at the next start
};

void PrintTo(const Caso_Parte& c, std::ostream* os)
{
    *os << c.nombre;
}

Dia partesDia(qint64 venta, qint64 efectivo, qint64 tarjeta, qint64 pendiente)
{
    Dia d;
    d.Venta = venta;
    d.Efectivo = efectivo;
    d.Tarjeta = tarjeta;
    d.Pendiente = pendiente;
    return d;
}

class PartesTicketTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Parte> {
public:
    platform::Database& ano()
    {
        if (!m_ano)
            m_ano = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        EXPECT_TRUE(m_ano);
        return *m_ano;
    }
    // The stored payment text of a document.
    QString pago(const char* tipo, qint32 numero)
    {
        return ano().scalar(QStringLiteral("SELECT Pago FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)), {numero}).toString();
    }
    // The document invoiced last (0: none).
    qint32 factura = 0;

private:
    std::unique_ptr<platform::Database> m_ano;
};

TEST_P(PartesTicketTest, ElTicketGuardaLoQueTomo)
{
    const Caso_Parte& c = GetParam();
    a(kPartesDia, 10);
    const qint32 n = caja({{"A1", 1, 20.00}}, c.pagos);
    Universal::Resultado_Paso parte;
    if (c.anterior) {
        comoCajaAnterior([&] { parte = pasa("Ticket", n, 2025, "Parte de Reparación"); }, {2025});
        ASSERT_FALSE(HasFatalFailure());
        // The start takes the order as made by another program, and says so once.
        EXPECT_EQ(Cobros_Registro::Toma_Cambiados(),
                  QStringLiteral("Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: "
                                 "el parte de reparación nº 1 del año 2025."));
        arrancaSinCambios();
    } else {
        parte = pasa("Ticket", n, 2025, "Parte de Reparación");
    }
    ASSERT_TRUE(parte.ok);
    // Stored not collected, with the ticket's payable; the ticket is held by it.
    EXPECT_TRUE(pago("Reps", parte.Numero).startsWith(u'0')) << pago("Reps", parte.Numero).toStdString();
    EXPECT_EQ(pagable("Reps", parte.Numero, 2025), 2000);
    EXPECT_EQ(Universal::Borra_Documento(QStringLiteral("Ticket"), n, QString(), 2025, -1).error,
              QStringLiteral("No se puede eliminar: este documento se pasó al parte de reparación nº %1 del año 2025, que sigue "
                             "llevando su venta. Elimine antes ese documento. No se ha borrado nada.")
                  .arg(parte.Numero));
    a(kPartesDia.addDays(1), 11);
    switch (c.luego) {
    case Luego::Nada:
        break;
    case Luego::Factura:
        factura = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        break;
    case Luego::Factura_Cobrada: {
        factura = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        const auto r = pagaDespues("Fact", factura, 2025, {{"Efectivo", debido(ano(), "Fact", factura)}});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        break;
    }
    case Luego::Factura_Borrada: {
        const qint32 f = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), f, QString(), 2025, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        factura = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        break;
    }
    case Luego::Parte_Borrado: {
        const auto r = Universal::Borra_Documento(QStringLiteral("Reps"), parte.Numero, QString(), 2025, 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        factura = pasa("Ticket", n, 2025, "Factura").Numero;
        break;
    }
    case Luego::Mano_De_Obra: {
        auto o = escritorio_test::enEditor("Reps", parte.Numero, QString());
        o.d.doc.Obra.push_back({QStringLiteral("Revisión"), 1, 10.00, 0, 10.00});
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
        factura = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        break;
    }
    case Luego::Factura_A_Otro:
        dias_tienda::Cliente_Factura_A_Otro();
        factura = pasa("Reps", parte.Numero, 2025, "Factura").Numero;
        break;
    case Luego::A_Presupuesto: {
        const auto p = pasa("Reps", parte.Numero, 2025, "Presupuesto");
        factura = pasa("Pres", p.Numero, 2025, "Factura").Numero;
        break;
    }
    }
    if (HasFatalFailure())
        return;
    EXPECT_EQ(lee(kPartesDia), c.dia.Cifras_Esperadas());
    EXPECT_EQ(lee(kPartesDia.addDays(1)), c.siguiente.Cifras_Esperadas());
    EXPECT_EQ(saldo(), c.saldo);
    const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(dias_tienda::kCliente);
    EXPECT_TRUE(detalle.completo);
    EXPECT_EQ(std::llround(-detalle.total * 100), c.saldo);
    // The other customer owes what the invoice made out to it owes.
    if (c.luego == Luego::Factura_A_Otro) {
        const Clientes::Detalle_Saldo otro = Clientes::Calcula_Saldo(QStringLiteral("Talleres Sur"));
        EXPECT_TRUE(otro.completo);
        EXPECT_EQ(std::llround(-otro.total * 100), c.debe);
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '2'")).toLongLong(), c.debe);
    }
    if (factura != 0) {
        EXPECT_EQ(debido(ano(), "Fact", factura), c.debe);
        // Nothing owed: its payment says taken.
        if (c.debe == 0)
            EXPECT_TRUE(pago("Fact", factura).startsWith(u'1')) << pago("Fact", factura).toStdString();
    }
    EXPECT_EQ(declarado(kPartesDia, kPartesDia.addDays(1)), c.declarado);
    a(kPartesDia.addDays(1), 20);
    arrancaSinCambios();
    a(kPartesDia.addDays(2), 9);
    arrancaSinCambios();
}

const Caso_Parte kPartes[] = {
    {"PagadoQuedaEnElParte", {{"Efectivo", 2000}}, Luego::Nada, partesDia(2000, 2000, 0, 0), {}, 0, 0},
    {"DebidoQuedaEnElParte", {{"Pendiente", 2000}}, Luego::Nada, partesDia(2000, 0, 0, 2000), {}, 2000, 0},
    {"PagadoAFactura", {{"Efectivo", 2000}}, Luego::Factura, partesDia(2000, 2000, 0, 0), {}, 0, 0},
    {"PagadoConTarjetaAFactura", {{"Tarjeta", 2000}}, Luego::Factura, partesDia(2000, 0, 2000, 0), {}, 0, 0},
    {"MedioPagadoAFactura", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Factura, partesDia(2000, 1200, 0, 800), {}, 800, 800},
    {"DebidoAFactura", {{"Pendiente", 2000}}, Luego::Factura, partesDia(2000, 0, 0, 2000), {}, 2000, 2000},
    // What the invoice owes paid the next day: a payment of that day, no sale.
    {"MedioPagadoAFacturaCobradaDespues", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Factura_Cobrada,
     partesDia(2000, 1200, 0, 800), partesDia(0, 800, 0, -800), 0, 0},
    {"DebidoAFacturaBorradaYOtraVez", {{"Pendiente", 2000}}, Luego::Factura_Borrada, partesDia(2000, 0, 0, 2000), {}, 2000, 2000},
    {"MedioPagadoAFacturaBorradaYOtraVez", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Factura_Borrada,
     partesDia(2000, 1200, 0, 800), {}, 800, 800},
    {"PagadoParteBorradoTicketAFactura", {{"Efectivo", 2000}}, Luego::Parte_Borrado, partesDia(2000, 2000, 0, 0), {}, 0, 0},
    {"MedioPagadoParteBorradoTicketAFactura", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Parte_Borrado,
     partesDia(2000, 1200, 0, 800), {}, 800, 800},
    // The order's own labour is a sale of the invoice's day, owed until the invoice is paid.
    {"PagadoConManoDeObraAFactura", {{"Efectivo", 2000}}, Luego::Mano_De_Obra, partesDia(2000, 2000, 0, 0),
     partesDia(1210, 0, 0, 1210), 1210, 1210, 3210},
    {"MedioPagadoAFacturaAOtroCliente", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Factura_A_Otro,
     partesDia(2000, 1200, 0, 800), {}, 0, 800},
    {"PagadoAFacturaAOtroCliente", {{"Efectivo", 2000}}, Luego::Factura_A_Otro, partesDia(2000, 2000, 0, 0), {}, 0, 0},
    {"PagadoPorPresupuestoAFactura", {{"Efectivo", 2000}}, Luego::A_Presupuesto, partesDia(2000, 2000, 0, 0), {}, 0, 0},
    {"MedioPagadoPorPresupuestoAFactura", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::A_Presupuesto,
     partesDia(2000, 1200, 0, 800), {}, 800, 800},
    // Passed into the order by an older till: the start links them, and the invoice counts the sale once.
    {"PagadoPasadoEnCajaAnteriorAFactura", {{"Efectivo", 2000}}, Luego::Factura, partesDia(2000, 2000, 0, 0), {}, 0, 0, 2000, true},
    {"MedioPagadoPasadoEnCajaAnteriorAFactura", {{"Efectivo", 1200}, {"Pendiente", 800}}, Luego::Factura,
     partesDia(2000, 1200, 0, 800), {}, 800, 800, 2000, true},
};

INSTANTIATE_TEST_SUITE_P(Partes, PartesTicketTest, ::testing::ValuesIn(kPartes),
                         [](const ::testing::TestParamInfo<Caso_Parte>& i) { return std::string(i.param.nombre); });

} // namespace
