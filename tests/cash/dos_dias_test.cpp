// Two worked days of a new shop (a first start's files and banks, no closing settings file, the
// card booked to the cash box): every figure of each day against the test's own recomputation in
// whole cents, and the first day's figures unchanged by what the second does with its sales.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "cash/Arqueo.h"
#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/CierreCont.h"
#include "common/fixtures.h"
#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "tienda_nueva.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/numero_tecleado.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#include "sales/Cobro_Reglas.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"

namespace {

const QDate kDia1(2025, 5, 14);
const QDate kDia2(2025, 5, 15);
const QString kCliente = QStringLiteral("García López");

// Half away from zero, in whole numbers: n / d.
qint64 dosDivide(qint64 n, qint64 d)
{
    const qint64 q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// A sale as the test works it out, in cents: its day, hour, series, payable, base, what each
// closing line took (a bank, "Pendiente"), the cash kept, its lines with tax (code, cents) and its
// whole-document method ("Mixto" when split).
struct Venta {
    QDate Dia;
    QString Hora;
    QString Serie;
    bool Factura = false;
    qint64 Total = 0;
    qint64 Base = 0;
    std::map<QString, qint64> Cuentas;
    std::map<QString, qint64> Formas;   // Informes > Ventas columns
    qint64 Efectivo = 0;
    std::map<QString, qint64> Articulos;
    QString Forma;
};

Venta venta(const QDate& dia, const char* hora, const char* forma, const QString& serie = QString(), bool factura = false)
{
    Venta v;
    v.Forma = QString::fromLatin1(forma);
    v.Dia = dia;
    v.Hora = QString::fromLatin1(hora);
    v.Serie = serie;
    v.Factura = factura;
    return v;
}

// Lines at prices with tax (a till ticket): each line's base taken out at its rate.
void conIva(Venta& v, const char* codigo, qint64 importe, int tasa)
{
    v.Total += importe;
    v.Base += dosDivide(importe * 100, 100 + tasa);
    v.Articulos[QString::fromLatin1(codigo)] += importe;
}

// Net lines of a desk document at one rate: tax on the base of the rate.
void neto(Venta& v, const std::vector<std::pair<const char*, qint64>>& lineas, int tasa)
{
    qint64 base = 0;
    for (const auto& [codigo, importe] : lineas) {
        base += importe;
        v.Articulos[QString::fromLatin1(codigo)] += dosDivide(importe * (100 + tasa), 100);
    }
    v.Base += base;
    v.Total += base + dosDivide(base * tasa, 100);
}

class DosDiasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tienda_nueva::prepara(kDia1, kCliente, m_nombres);
        ASSERT_FALSE(HasFatalFailure());
        // No closing settings file; the card on the only bank a first start makes for money.
        ASSERT_FALSE(platform::fileExists(m_carpeta.file(QStringLiteral("IniCierres.ini"))));
        ASSERT_EQ(FPago::Bancos().value_or(QStringList()), (QStringList {"Caja", "Pendiente"}));
        ASSERT_TRUE(Series::Graba_Series({{QString(), 1, 1}, {QStringLiteral("B"), 0, 1}, {QStringLiteral("2025"), 0, 1}}));
    }
    void TearDown() override
    {
        platform::Clock::reset();
    }

    // The payment window's rows from the amounts typed per method.
    std::vector<QString> textos(const std::map<QString, QString>& importes) const
    {
        std::vector<QString> t;
        for (const QString& n : m_nombres)
            t.push_back(importes.count(n) ? importes.at(n) : QString());
        return t;
    }

    // A sale at the till at `hora` of `dia`: lines (code, quantity, price, rate) and what was
    // handed over per method.
    qint32 caja(const QDate& dia, const char* hora, const std::vector<std::tuple<const char*, double, double, double>>& lineas,
                const std::map<QString, QString>& pagos)
    {
        platform::Clock::set(QDateTime(dia, QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm"))));
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = kCliente;
        for (const auto& [codigo, uds, precio, tasa] : lineas) {
            t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::number(uds),
                              QString::number(precio, 'f', 2), QString(), QString::number(uds * precio, 'f', 2)};
            t.Tasa_Articulo = tasa;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
        }
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db ? qint32(db->scalar(QStringLiteral("SELECT MAX(Numero) FROM GralTicket")).toLongLong()) : 0;
    }

    // A desk document saved through the payment window, its "Cobrado" box left as `cobrado`.
    Universal::Resultado_Documento escritorio(Universal::Documento_Grabar d, const std::map<QString, QString>& pagos)
    {
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        return escritorio_test::porVentanaCobro(d, m_nombres, textos(pagos));
    }


    // One figure read from the yearly file (GralFact) or "Ventas.mdb" (Clientes).
    qint64 cuenta(const char* sql) const
    {
        const QString fichero = QString::fromLatin1(sql).contains(QLatin1String("Clientes")) ? QStringLiteral("Ventas.mdb")
                                                                                             : QStringLiteral("2025.mdb");
        auto db = platform::Database::open(m_carpeta.file(fichero));
        EXPECT_TRUE(db);
        return db ? db->scalar(QString::fromLatin1(sql)).toLongLong() : -1;
    }

    // Every figure of `dia` against the sales of that day.
    // `albaranes`: delivery notes owed that the closing leaves out ("Cierre albaranes") and sales by
    // day counts under "Pendiente" until they are invoiced.
    void compruebaDia(const QDate& dia, const std::vector<Venta>& ventas, qint64 albaranes = 0,
                      const std::map<QString, qint64>& movimientos = {})
    {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        qint64 total = 0, base = 0, efectivo = 0, facturasEfectivo = 0;
        std::map<QString, qint64> cuentas, formas, articulos;
        std::map<QString, qint64> porSerie;
        std::map<QString, std::pair<qint64, qint64>> horas;
        for (const Venta& v : ventas) {
            if (v.Dia != dia)
                continue;
            total += v.Total;
            base += v.Base;
            efectivo += v.Efectivo;
            if (v.Factura)
                facturasEfectivo += v.Efectivo;
            porSerie[v.Serie] += v.Total;
            for (const auto& [k, c] : v.Cuentas)
                cuentas[k] += c;
            for (const auto& [k, c] : v.Formas)
                formas[k] += c;
            for (const auto& [k, c] : v.Articulos)
                articulos[k] += c;
        }
        qint64 suma = 0;
        for (const auto& [k, c] : cuentas)
            suma += c;
        ASSERT_EQ(suma, total) << "the recomputation's own lines add up";

        // The day closing, every series and each series.
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        EXPECT_EQ(r.Total_Ventas, total);
        std::map<QString, qint64> leidas;
        qint64 lineas = 0;
        for (const Cierre2::Saldo_Banco& b : r.Bancos) {
            if (b.Dia != 0)
                leidas[b.Banco] = b.Dia;
            lineas += b.Dia;
        }
        std::map<QString, qint64> conMovimientos = cuentas;
        for (const auto& [k, c] : movimientos)
            conMovimientos[k] += c;
        std::erase_if(conMovimientos, [](const auto& p) { return p.second == 0; });
        EXPECT_EQ(leidas, conMovimientos);
        EXPECT_EQ(lineas - r.Total_Movimientos, r.Total_Ventas);
        std::map<QString, qint64> listados;
        for (const Cierre2::Articulo& a : r.Articulos)
            listados[a.Codigo] = a.Centimos;
        EXPECT_EQ(listados, articulos);
        for (const auto& [serie, t] : porSerie) {
            SCOPED_TRACE(serie.toStdString());
            EXPECT_EQ(Cierre2::Cierre(dia, serie).Total_Ventas, t);
        }
        // The drawer holds the cash kept (a new shop's cash box opens each day at 0).
        const qint64 caja = efectivo + (movimientos.count("Caja") ? movimientos.at("Caja") : 0);
        EXPECT_EQ(r.Total_Caja, caja);
        EXPECT_EQ(Arqueo::Total_Arqueo(escritorio_test::cajonContado(caja)), std::optional<qint64>(r.Total_Caja));

        // The closing per payment method: what each method took (a split payment's part under
        // its own method), and its list and its rates agree.
        for (const char* forma : {"Efectivo", "Tarjeta"}) {
            SCOPED_TRACE(forma);
            const qint64 totalForma = formas.count(QString::fromLatin1(forma)) ? formas.at(QString::fromLatin1(forma)) : 0;
            const CierreCont::Resultado c = CierreCont::Calcula_Cierre_Contable(dia, QString::fromLatin1(forma), std::nullopt);
            ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
            EXPECT_EQ(c.Total_Lista, totalForma);
            EXPECT_EQ(c.Total, c.Total_Lista);
            EXPECT_EQ(c.Total_Base + c.Total_Impuestos, c.Total);
        }

        // The simple closing: the day's invoices with the cash each left.
        if (dia == platform::Clock::today()) {
            Principal::Abre_Caja_Dia();
            const Cierre::Calculo simple = Cierre::Calcula_Cierre(dia);
            ASSERT_TRUE(simple.ok) << simple.mensaje.toStdString();
            EXPECT_EQ(simple.Total_Facturas, facturasEfectivo);
        }

        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        const auto texto = [](qint64 c) { return Basico::Importe_SQL(double(c) / 100); };
        // Informes > Ventas: each part under its method as the closing takes it.
        {
            const QStringList nombres = InfVentas::Carga_Formas_Pago(*db);
            const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, dia, dia, false, nombres);
            ASSERT_EQ(v.filas.size(), 1u);
            EXPECT_EQ(v.filas[0].Total, texto(total + albaranes));
            for (int i = 0; i < nombres.size(); ++i) {
                SCOPED_TRACE(nombres[i].toStdString());
                const qint64 esperado = (formas.count(nombres[i]) ? formas.at(nombres[i]) : 0)
                                        + (nombres[i] == QLatin1String("Pendiente") ? albaranes : 0);
                EXPECT_EQ(v.filas[0].Importes.value(i), texto(esperado));
            }
        }
        const auto centimos = [](const QString& t) { return Cierre2::Centimos(Basico::Numero_Tecleado(t)); };
        // Sales by customer, totals and bases.
        {
            VolVentasClis::Filtros f;
            f.Inicio = f.Fin = dia;
            EXPECT_EQ(centimos(VolVentasClis::Calcula_Volumen(*db, f).Total), total);
            f.Base = true;
            EXPECT_EQ(centimos(VolVentasClis::Calcula_Volumen(*db, f).Total), base);
        }
        // Sales by hour: each ticket (one passed on too) in its hour's band with its base.
        {
            std::map<QString, std::pair<qint64, qint64>> horas;   // band: tickets, bases
            for (const Venta& v : ventas)
                if (v.Dia == dia && !v.Hora.isEmpty()) {
                    auto& h = horas[v.Hora.left(2) + QStringLiteral(":00-") + v.Hora.left(2) + QStringLiteral(":59")];
                    ++h.first;
                    h.second += v.Base;
                }
            const EstVentasHoras::Resultado e = EstVentasHoras::Calcula_Estadistica(*db, QString(), dia, dia);
            EXPECT_TRUE(e.No_Leidos.isEmpty());
            EXPECT_EQ(e.Dias, 1);
            std::map<QString, std::pair<qint64, qint64>> leidas;
            for (const EstVentasHoras::Fila& f : e.filas)
                leidas[f.Franja] = {centimos(f.Ventas) / 100, centimos(f.Importe)};
            EXPECT_EQ(leidas, horas);
        }
        // The profit by purchases: each sale once.
        {
            Informes::Fija_Ticket(true);
            qint64 ventasBeneficio = 0;
            for (const QString& serie : {QString(), QStringLiteral("B"), QStringLiteral("2025")}) {
                Beneficios::Filtros b;
                b.Inicio = b.Fin = dia;
                b.Serie = serie;
                ventasBeneficio += centimos(Beneficios::Calcula_Beneficios(*db, b).Total_Ventas);
            }
            Informes::Fija_Ticket(false);
            EXPECT_EQ(ventasBeneficio, total);
        }
    }

    testing_support::TempDataFolder m_carpeta;
    tienda_nueva::Globales m_globales;
    std::vector<QString> m_nombres;
};

TEST_F(DosDiasTest, CadaDiaCuadraYElPrimeroNoCambia)
{
    std::vector<Venta> ventas;
    // --- Day 1.
    // 6.20 in cash, 10.00 handed over.
    caja(kDia1, "09:05", {{"A1", 2, 2.5, 21}, {"B2", 1, 1.2, 10}}, {{"Efectivo", "10.00"}});
    {
        Venta v = venta(kDia1, "09:05", "Efectivo");
        conIva(v, "A1", 500, 21);
        conIva(v, "B2", 120, 10);
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = 620;
        ventas.push_back(v);
    }
    // 12.32 by 5.00 in cash and 9.95 by card (both booked to the cash box): the change off the cash.
    caja(kDia1, "10:15", {{"D4", 1, 12.32, 10}}, {{"Efectivo", "5.00"}, {"Tarjeta", "9.95"}});
    {
        Venta v = venta(kDia1, "10:15", "Mixto");
        conIva(v, "D4", 1232, 10);
        v.Cuentas["Caja"] = 1232;
        v.Formas["Efectivo"] = v.Efectivo = 237;
        v.Formas["Tarjeta"] = 995;
        ventas.push_back(v);
    }
    // 8.00: 3.00 in cash, 5.00 owed.
    caja(kDia1, "11:30", {{"C3", 1, 8, 10}}, {{"Efectivo", "3.00"}, {"Pendiente", "5.00"}});
    {
        Venta v = venta(kDia1, "11:30", "Mixto");
        conIva(v, "C3", 800, 10);
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = 300;
        v.Cuentas["Pendiente"] = v.Formas["Pendiente"] = 500;
        ventas.push_back(v);
    }
    // 10.00 in cash, passed into an invoice tomorrow.
    const qint32 manana = caja(kDia1, "12:00", {{"A1", 4, 2.5, 21}}, {{"Efectivo", "10.00"}});
    {
        Venta v = venta(kDia1, "12:00", "Efectivo");
        conIva(v, "A1", 1000, 21);
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = 1000;
        ventas.push_back(v);
    }
    // A desk invoice of 4.50 (net 4.09 at 10 %) taken at the payment window, 5.00 in cash,
    // "Cobrado" left unticked.
    platform::Clock::set(QDateTime(kDia1, QTime(13, 0)));
    {
        auto d = escritorio_test::escritorio("Fact", "", {{"B2", 1, 4.09, 10}}, "Efectivo", false);
        escritorio(d, {{"Efectivo", "5.00"}});
        Venta v = venta(kDia1, "", "Efectivo", QString(), true);
        neto(v, {{"B2", 409}}, 10);
        ASSERT_EQ(v.Total, 450);
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = 450;
        ventas.push_back(v);
    }
    // A delivery note left owed at the payment window: a sale of its day, owed.
    platform::Clock::set(QDateTime(kDia1, QTime(16, 0)));
    {
        auto d = escritorio_test::escritorio("Alb", "", {{"A1", 3, 10, 21}}, "Pendiente", false);
        escritorio(d, {{"Pendiente", "36.30"}});
        Venta v = venta(kDia1, "", "Pendiente");
        neto(v, {{"A1", 3000}}, 21);
        v.Cuentas["Pendiente"] = v.Formas["Pendiente"] = 3630;
        ventas.push_back(v);
    }
    const std::size_t albaran = ventas.size() - 1;

    compruebaDia(kDia1, ventas);
    const Cierre2::Resultado antes = Cierre2::Cierre(kDia1, std::nullopt);

    // --- Day 2.
    // Yesterday's ticket passed into an invoice at 12:00: it stays on its own day.
    platform::Clock::set(QDateTime(kDia2, QTime(12, 0)));
    {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", manana, QString()), {QStringLiteral("Factura"), QString(), true});
        ASSERT_TRUE(paso.ok) << paso.error.toStdString();
    }
    // The delivery note grouped into an invoice of series B, paid in cash: its articles come with it.
    platform::Clock::set(QDateTime(kDia2, QTime(12, 30)));
    {
        const auto pendientes = FactSer::Acota(2025, QStringLiteral("Alb"), kCliente);
        ASSERT_TRUE(pendientes);
        ASSERT_EQ(pendientes->size(), 1u);
        QStringList perdidos;
        const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(2025, 1, *pendientes, false, &perdidos);
        ASSERT_TRUE(perdidos.isEmpty());
        ASSERT_TRUE(Universal::Abre_Documento(FactSer::Apertura_Factura(1), {}));
        auto f = escritorio_test::escritorio("Fact", "B", {}, "Efectivo", false);
        f.Corrector = Universal::Estado().Corrector;
        f.doc.Lineas = agrupada.Lineas;
        f.doc.Obra = agrupada.Obra;
        f.Iva_Incluido = agrupada.Iva_Incluido;
        f.Origenes = agrupada.Origenes;
        escritorio_test::totales(f, false);
        escritorio(f, {{"Efectivo", "40.00"}});
        Venta v = venta(kDia2, "", "Efectivo", QStringLiteral("B"), true);
        // As the editor works it out under series B's taxes (a first start gives B none): what it
        // adds to or takes from the delivery note is a sale of today, and the note's debt is
        // paid in cash today.
        const qint64 pagable = Cierre2::Centimos(Basico::Numero_Tecleado(f.A_Pagar));
        v.Total = pagable - 3630;
        v.Base = Cierre2::Centimos(Basico::Numero_Tecleado(f.Base)) - 3000;
        if (v.Total != 0)
            v.Articulos["A1"] = v.Total;
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = pagable;
        v.Cuentas["Pendiente"] = v.Formas["Pendiente"] = -3630;
        ventas.push_back(v);
        // The note's sale, still of day 1, is read under the series of the invoice holding it.
        ventas[albaran].Serie = QStringLiteral("B");
    }
    // Yesterday's ticket passed on a second time: refused, nothing saved.
    {
        const qint64 facturas = cuenta("SELECT COUNT(*) FROM GralFact");
        const auto otra = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", manana, QString()),
                                                    {QStringLiteral("Factura"), QStringLiteral("B"), true});
        EXPECT_FALSE(otra.ok);
        EXPECT_EQ(otra.error, QStringLiteral("El ticket %1 ya ha sido pasado a otro documento. No se ha guardado el documento.")
                                  .arg(manana));
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM GralFact"), facturas);
    }
    // A ticket passed into an invoice of series "2025": counted once, under that invoice's series;
    // its cash is that invoice's in the simple closing (made on its day).
    const qint32 serie2025 = caja(kDia2, "14:00", {{"C3", 2, 3.75, 10}}, {{"Efectivo", "10.00"}});
    {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", serie2025, QString()),
                                                    {QStringLiteral("Factura"), QStringLiteral("2025"), true});
        ASSERT_TRUE(paso.ok) << paso.error.toStdString();
        // The link reads back as that invoice, and the invoice finds its ticket.
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        EXPECT_EQ(InfVentas::Devuelve_Origen(*db, QStringLiteral("Fact"), paso.Numero, QStringLiteral("2025"), 2025),
                  QStringLiteral("Ticket%1").arg(serie2025));
        Venta v = venta(kDia2, "14:00", "Efectivo", QStringLiteral("2025"), true);
        conIva(v, "C3", 750, 10);
        v.Cuentas["Caja"] = v.Formas["Efectivo"] = v.Efectivo = 750;
        ventas.push_back(v);
    }
    // A ticket of 6.00 (4.00 by card, 2.00 owed) passed into an invoice the same day, the invoice
    // then deleted: the ticket counts again and its debt stays on the customer's balance.
    const qint64 saldoAntes = cuenta("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '1'");
    const qint32 hoy = caja(kDia2, "17:00", {{"B2", 5, 1.2, 10}}, {{"Tarjeta", "4.00"}, {"Pendiente", "2.00"}});
    const qint64 saldoTicket = cuenta("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '1'");
    EXPECT_EQ(saldoTicket, saldoAntes + 200);
    {
        Venta v = venta(kDia2, "17:00", "Mixto");
        conIva(v, "B2", 600, 10);
        v.Cuentas["Caja"] = 400;
        v.Cuentas["Pendiente"] = v.Formas["Pendiente"] = 200;
        v.Formas["Tarjeta"] = 400;
        ventas.push_back(v);
    }
    {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", hoy, QString()), {QStringLiteral("Factura"), QString(), true});
        ASSERT_TRUE(paso.ok) << paso.error.toStdString();
        EXPECT_EQ(cuenta("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '1'"), saldoTicket);
        const auto borrado = Universal::Borra_Documento(QStringLiteral("Fact"), paso.Numero, QString(), 2025, 1);
        ASSERT_TRUE(borrado.ok) << borrado.error.toStdString();
        EXPECT_EQ(cuenta("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = '1'"), saldoTicket);
    }

    compruebaDia(kDia1, ventas);
    compruebaDia(kDia2, ventas);
    // The first day as it was before the second day's conversions.
    const Cierre2::Resultado despues = Cierre2::Cierre(kDia1, std::nullopt);
    EXPECT_EQ(despues.Total_Ventas, antes.Total_Ventas);
    EXPECT_EQ(despues.Total_Caja, antes.Total_Caja);
    ASSERT_EQ(despues.Articulos.size(), antes.Articulos.size());
    for (size_t i = 0; i < antes.Articulos.size(); ++i)
        EXPECT_EQ(despues.Articulos[i].Centimos, antes.Articulos[i].Centimos);
    ASSERT_EQ(despues.Bancos.size(), antes.Bancos.size());
    for (size_t i = 0; i < antes.Bancos.size(); ++i)
        EXPECT_EQ(despues.Bancos[i].Dia, antes.Bancos[i].Dia);
}

} // namespace
