// A sale passed into an invoice keeps how it was paid: the day's figures read it under the same
// banks before and after.
#include "caja_dia_fixture.h"
#include "escritorio_fixture.h"

#include <map>

#include "cash/Cierre2.h"
#include "documents/FactSer.h"
#include "documents/Pasar.h"
#include "platform/database.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Ventas_Dia.h"

namespace {

const QDate kPasarPagoHoy(2025, 5, 15);

// The day's figures: what the day reader took per bank and in cash, the closing's banks, its
// sales and its cash box.
struct Dia {
    std::map<QString, qint64> Partes;   // bank -> cents
    qint64 Efectivo = 0;
    std::map<QString, qint64> Bancos;
    qint64 Total_Ventas = 0;
    qint64 Total_Caja = 0;
    bool operator==(const Dia&) const = default;
};

// One document's payment as the day reader reads it, and the day.
struct Cifras {
    QString Pago;
    qint64 Cambio = 0;
    qint64 Efectivo = 0;
    std::map<QString, qint64> Partes;   // "method|bank" -> cents
    size_t Documentos = 0;
    Dia Del_Dia;
    bool operator==(const Cifras&) const = default;
};

void PrintTo(const std::map<QString, qint64>& m, std::ostream* os)
{
    *os << '{';
    for (const auto& [k, v] : m)
        *os << k.toStdString() << ": " << v << ", ";
    *os << '}';
}

void PrintTo(const Dia& d, std::ostream* os)
{
    *os << "efectivo " << d.Efectivo << " ventas " << d.Total_Ventas << " caja " << d.Total_Caja << " partes ";
    PrintTo(d.Partes, os);
    *os << " bancos ";
    PrintTo(d.Bancos, os);
}

void PrintTo(const Cifras& c, std::ostream* os)
{
    *os << c.Pago.toStdString() << " cambio " << c.Cambio << " efectivo " << c.Efectivo << " docs " << c.Documentos
        << " partes ";
    PrintTo(c.Partes, os);
    *os << ' ';
    PrintTo(c.Del_Dia, os);
}

class PasarPagoTest : public CajaDiaTest {
protected:
    // A sale at the till: its number.
    qint32 caja(const std::vector<std::tuple<const char*, double, double, double>>& lineas, const std::vector<QString>& textos,
                std::optional<Vales::Vale_Elegido> vale = std::nullopt)
    {
        venta(lineas, textos, vale);
        return qint32(filas("SELECT MAX(Numero) FROM GralTicket WHERE Serie = 'A'", "2025.mdb").value(0).toInt());
    }


    // The payment columns of a stored header.
    QString pago(const QString& tipo, qint32 numero, const QString& serie)
    {
        return filas(QStringLiteral("SELECT Pago, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3 FROM Gral%1 "
                                    "WHERE Numero = %2 AND Serie = '%3'")
                         .arg(tipo)
                         .arg(numero)
                         .arg(serie),
                     "2025.mdb")
            .value(0);
    }

    QString saldo()
    {
        return filas("SELECT Saldo FROM Clientes WHERE Nombre = 'García López'").value(0);
    }

    Dia dia()
    {
        Dia d;
        auto db = abre();
        const Ventas_Dia::Resultado leido = Ventas_Dia::Lee(*db, kPasarPagoHoy, kPasarPagoHoy.addDays(1), std::nullopt);
        EXPECT_TRUE(leido.No_Leidos.isEmpty());
        for (const Ventas_Dia::Documento& doc : leido.Documentos)
            for (const Ventas_Dia::Parte& p : doc.Pagos)
                d.Partes[p.Banco] += p.Centimos;
        d.Efectivo = leido.Efectivo();
        const Cierre2::Resultado cierre = Cierre2::Cierre(kPasarPagoHoy, std::nullopt);
        EXPECT_TRUE(cierre.ok) << cierre.mensaje.toStdString();
        for (const auto& b : cierre.Bancos)
            d.Bancos[b.Banco] = b.Dia;
        d.Total_Ventas = cierre.Total_Ventas;
        d.Total_Caja = cierre.Total_Caja;
        return d;
    }

    // What the day reader says of document `numero` of `tipo`, and the day.
    Cifras cifras(const QString& tipo, qint32 numero, const QString& serie)
    {
        Cifras c;
        auto db = abre();
        const Ventas_Dia::Resultado leido = Ventas_Dia::Lee(*db, kPasarPagoHoy, kPasarPagoHoy.addDays(1), std::nullopt);
        c.Documentos = leido.Documentos.size();
        bool visto = false;
        for (const Ventas_Dia::Documento& d : leido.Documentos) {
            if (d.Tipo != tipo || d.Numero != numero || d.Serie != serie)
                continue;
            visto = true;
            c.Pago = d.Pago;
            c.Cambio = d.Cambio;
            c.Efectivo = d.Efectivo();
            for (const Ventas_Dia::Parte& p : d.Pagos)
                c.Partes[p.Forma + u'|' + p.Banco] += p.Centimos;
        }
        EXPECT_TRUE(visto) << tipo.toStdString() << numero;
        c.Del_Dia = dia();
        return c;
    }
};

// Tickets of the till passed one by one into invoices of series A: each invoice stores the
// ticket's payment as the ticket stored it, and the day reads the same banks and cash, the sale
// still read through the ticket it was made in.
TEST_F(PasarPagoTest, TicketsDeCajaPasadosAFactura)
{
    const Vales::Vale_Elegido elegido = vale(kPasarPagoHoy.addDays(-3));
    struct Caso {
        const char* nombre;
        std::vector<std::tuple<const char*, double, double, double>> lineas;
        std::vector<QString> textos;   // Efectivo, Tarjeta, Pendiente, Vale
        bool vale;
        bool iva;                      // "Pasar con Iva Incluido"
        const char* pago;              // as stored, on the ticket and on its invoice
        std::map<QString, qint64> partes;
        const char* saldo;             // the customer's balance after the sale
    };
    const Caso casos[] = {
        {"tarjeta", {{"C3", 1, 8, 10}}, {"", "8.00", "", ""}, false, false, "1Tarjeta|Tarjeta|8||0||0",
         {{"Tarjeta|Banco Sur", 800}}, "120"},
        {"vale y efectivo con cambio", {{"D4", 1, 12.32, 10}}, {"5.00", "", "", "9.95"}, true, true,
         "1Mixto|Efectivo|5|Vale|9.95||0", {{"Efectivo|Caja", 237}, {"Vale|Vales", 995}}, "120"},
        {"efectivo con cambio", {{"A1", 2, 2.5, 21}, {"B2", 1, 1.2, 10}}, {"10.00", "", "", ""}, false, true,
         "1Efectivo|Efectivo|10||0||0", {{"Efectivo|Caja", 620}}, "120"},
        {"efectivo y pendiente", {{"C3", 1, 8, 10}}, {"3.00", "", "5.00", ""}, false, true,
         "1Mixto|Efectivo|3|Pendiente|5||0", {{"Efectivo|Caja", 300}, {"Pendiente|Pendiente", 500}}, "125"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint32 numero = caja(c.lineas, c.textos, c.vale ? std::optional(elegido) : std::nullopt);
        EXPECT_EQ(pago("Ticket", numero, "A"), c.pago);
        EXPECT_EQ(saldo(), c.saldo);
        const Cifras antes = cifras("Ticket", numero, "A");
        // The change is already off the cash part.
        EXPECT_EQ(antes.Partes, c.partes);

        const auto r = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", numero, "A"), {QStringLiteral("Factura"), QStringLiteral("A"), c.iva});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(pago("Fact", r.Numero, "A"), c.pago);
        EXPECT_EQ(pago("Ticket", numero, "A"), c.pago);
        // The sale stays the ticket's, on its day; nothing owed is added twice.
        EXPECT_EQ(cifras("Ticket", numero, "A"), antes);
        EXPECT_EQ(saldo(), c.saldo);
    }
}

// Conversions that carry no payment keep the cash of the converter: a ticket's credit note, a
// delivery note not collected (what it left owed stays owed in the invoice, also when the
// converter is handed it without its totals). A delivery note collected by card keeps its card
// in the invoice.
TEST_F(PasarPagoTest, SoloLlevaElPagoLoQueElDiaCuentaPorLaFactura)
{
    const qint32 numero = caja({{"C3", 1, 8, 10}}, {"", "8.00", "", ""});
    auto r = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", numero, "A"), {QStringLiteral("Ticket de abono"), QStringLiteral("A"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(pago("Ticket", r.Numero, "A"), "1Efectivo||0||0||0");

    struct Caso {
        const char* forma;
        bool cobrado;
        const char* pago;   // of the invoice
    };
    const Caso casos[] = {
        {"Tarjeta", true, "1Tarjeta||0||0||0"},
        {"Tarjeta", false, "0Efectivo|Pendiente|12.1||0||0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.forma) + (c.cobrado ? " cobrado" : ""));
        auto alb = escritorio_test::escritorio("Alb", "", {{"A1", 1, 10, 21}}, c.forma, c.cobrado);
        escritorio_test::graba(alb);
        const Cifras antes = cifras("Alb", alb.ID_Actual, "");
        r = Universal::Pasa_Documento(escritorio_test::enEditor("Alb", alb.ID_Actual, ""), {QStringLiteral("Factura"), QStringLiteral("A"), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(pago("Fact", r.Numero, "A"), c.pago);
        // The sale stays the delivery note's, collected or not.
        EXPECT_EQ(cifras("Alb", alb.ID_Actual, ""), antes);
    }
}

// Till tickets of one customer grouped into one invoice: the invoice offers their payment summed
// per method, collected, when it fits three slots and nothing was left owed; saved so, the day
// reads the same banks and cash as from the tickets, and no booking is asked.
TEST_F(PasarPagoTest, TicketsAgrupadosEnFactura)
{
    ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('Transferencia', 'Banco Sur')"});
    ASSERT_EQ(Cobro::Carga_Formas_Pago().Nombres,
              (std::vector<QString> {"Efectivo", "Tarjeta", "Pendiente", "Transferencia", "Vale"}));
    const Vales::Vale_Elegido elegido = vale(kPasarPagoHoy.addDays(-3));
    const qint32 tarjeta = caja({{"C3", 1, 8, 10}}, {"", "8.00", "", "", ""});
    const qint32 efectivo = caja({{"A1", 2, 2.5, 21}, {"B2", 1, 1.2, 10}}, {"10.00", "", "", "", ""});
    const qint32 conVale = caja({{"D4", 1, 12.32, 10}}, {"5.00", "", "", "", "9.95"}, elegido);
    const qint32 tarjeta2 = caja({{"C3", 1, 8, 10}}, {"", "8.00", "", "", ""});
    const qint32 debe = caja({{"C3", 1, 8, 10}}, {"3.00", "", "5.00", "", ""});
    const qint32 transferencia = caja({{"B2", 1, 1.2, 10}}, {"", "", "", "1.20", ""});

    const auto pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), QStringLiteral("García López"));
    ASSERT_TRUE(pendientes);
    const auto agrupa = [&pendientes](const std::vector<qint32>& numeros) {
        FactSer::Factura_Agrupada f;
        for (qint32 n : numeros)
            for (const FactSer::Pendiente& p : *pendientes)
                if (p.Numero == n) {
                    EXPECT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, true, f));
                }
        return f;
    };
    const auto texto = [](const std::optional<FactSer::Pago_Agrupado>& p) {
        if (!p)
            return QStringLiteral("ninguno");
        QStringList t {p->Forma};
        for (size_t k = 0; k < 3; ++k)
            t << p->FPago[k] << Basico::Importe_SQL(p->IPago[k]);
        return t.join(u'|');
    };
    struct Caso {
        const char* nombre;
        std::vector<qint32> tickets;
        const char* pago;
    };
    const Caso casos[] = {
        {"dos con tarjeta", {tarjeta, tarjeta2}, "Tarjeta|Tarjeta|16.00||0.00||0.00"},
        {"tres formas", {tarjeta, efectivo, conVale}, "Mixto|Tarjeta|8.00|Efectivo|15.00|Vale|9.95"},
        {"cuatro formas", {tarjeta, efectivo, conVale, transferencia}, "ninguno"},
        {"uno deja a deber", {efectivo, debe}, "ninguno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(texto(agrupa(c.tickets).Pago), c.pago);
    }

    // Saved as the editor takes it.
    const Dia antes = dia();
    const FactSer::Factura_Agrupada f = agrupa({tarjeta, efectivo, conVale});
    ASSERT_TRUE(f.Pago);
    auto factura = escritorio_test::escritorio("Fact", "A", {}, "", true);
    factura.doc.Lineas = f.Lineas;
    factura.doc.Obra = f.Obra;
    factura.Iva_Incluido = f.Iva_Incluido;
    factura.Origenes = f.Origenes;
    factura.Forma_Pago = f.Pago->Forma;
    factura.doc.FPago = f.Pago->FPago;
    factura.doc.IPago = f.Pago->IPago;
    escritorio_test::totales(factura, false);
    EXPECT_EQ(factura.A_Pagar, "26.52");
    EXPECT_FALSE(Universal::Pide_Contabilizacion(factura, false));
    escritorio_test::graba(factura);
    EXPECT_EQ(pago("Fact", factura.ID_Actual, "A"), "1Mixto|Tarjeta|8|Efectivo|15|Vale|9.95");
    EXPECT_EQ(dia(), antes);
}

} // namespace
