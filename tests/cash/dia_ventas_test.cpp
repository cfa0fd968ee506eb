// One worked day: every figure that adds the day up, against a recomputation in whole cents.
#include "caja_dia_fixture.h"
#include "escritorio_fixture.h"

#include <map>

#include "cash/Arqueo.h"
#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/CierreCont.h"
#include "dialogs/Monedas.h"
#include "foundation/numero_tecleado.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "documents/Pasar.h"
#include "platform/database.h"
#include "pos/Tactil_Finaliza.h"
#include "reports/BenCoste.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Vales.h"
#include "sales/Ventas_Dia.h"
#include "shell/CajaDia.h"

namespace {

using escritorio_test::escritorio;
using escritorio_test::graba;
using escritorio_test::totales;
using Linea = escritorio_test::Linea;

// Half away from zero, in whole numbers: n / d.
qint64 divide(qint64 n, qint64 d)
{
    const qint64 q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// A document as the test works it out: its payable, what each bank took, and per rate (percent
// times 10) base, tax and surcharge, in cents.
struct Esperado {
    qint64 Total = 0;
    std::map<QString, qint64> Bancos;   // collected only
    struct Tasa {
        qint64 Base = 0, Iva = 0, Recargo = 0;
    };
    std::map<int, Tasa> Tasas;
    QString Pago;
    QString Hora;   // a ticket's hour ("" for the others)
    // Its lines: code, quantity and rate.
    std::vector<std::tuple<QString, int, int>> Lineas;
};

// Prices with taxes at `tasa`: the base taken out of the amount.
void conIva(Esperado& e, int tasa, qint64 importe)
{
    Esperado::Tasa& t = e.Tasas[tasa * 10];
    const qint64 base = divide(importe * 100, 100 + tasa);
    t.Base += base;
    t.Iva += importe - base;
}

// Net prices at `tasa` (and its surcharge in tenths of a percent).
void neto(Esperado& e, int tasa, qint64 base, int recargo = 0)
{
    Esperado::Tasa& t = e.Tasas[tasa * 10];
    t.Base += base;
    t.Iva = divide(t.Base * tasa, 100);
    t.Recargo = divide(t.Base * recargo, 1000);
}

qint64 total(const Esperado& e)
{
    qint64 s = 0;
    for (const auto& [k, t] : e.Tasas)
        s += t.Base + t.Iva + t.Recargo;
    return s;
}

qint64 diaBase(const Esperado& e)
{
    qint64 s = 0;
    for (const auto& [k, t] : e.Tasas)
        s += t.Base;
    return s;
}

// A shown amount in cents.
qint64 diaCentimos(const QString& texto)
{
    return Cierre2::Centimos(Basico::Numero_Tecleado(texto));
}

class DiaVentasTest : public CajaDiaTest {
protected:
    // A sale at the till at `hora`.
    void caja(const char* hora, const std::vector<std::tuple<const char*, double, double, double>>& lineas,
              const std::vector<QString>& textos, std::optional<Vales::Vale_Elegido> vale = std::nullopt)
    {
        platform::Clock::set(QDateTime(QDate(2025, 5, 15), QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm"))));
        venta(lineas, textos, vale);
    }
};

TEST_F(DiaVentasTest, UnDiaTrabajadoCuadraEnTodosLosListados)
{
    const QDate hoy(2025, 5, 15);
    std::vector<Esperado> esperados;
    const auto espera = [&esperados](Esperado e, const char* banco, qint64 cobrado = -1) {
        e.Total = total(e);
        if (banco)
            e.Bancos[QString::fromLatin1(banco)] += cobrado < 0 ? e.Total : cobrado;
        esperados.push_back(e);
        return esperados.size() - 1;
    };
    const std::vector<QString> metodos = Cobro::Carga_Formas_Pago().Nombres;
    ASSERT_EQ(metodos, (std::vector<QString> {"Efectivo", "Tarjeta", "Pendiente", "Vale"}));

    // Tickets of series A at the till.
    // 6.20 in cash, 10.00 handed over: 3.80 back.
    caja("09:05", {{"A1", 2, 2.5, 21}, {"B2", 1, 1.2, 10}}, {"10.00", "", "", ""});
    {
        Esperado e;
        e.Hora = QStringLiteral("09:05");
        e.Lineas = {{"A1", 2, 21}, {"B2", 1, 10}};
        conIva(e, 21, 500);
        conIva(e, 10, 120);
        espera(e, "Caja");
    }
    // 8.00 by card.
    caja("09:40", {{"C3", 1, 8, 10}}, {"", "8.00", "", ""});
    {
        Esperado e;
        e.Hora = QStringLiteral("09:40");
        e.Lineas = {{"C3", 1, 10}};
        conIva(e, 10, 800);
        espera(e, "Banco Sur");
    }
    // 12.32 by a voucher of 9.95 and 5.00 in cash: 2.37 kept.
    Vales::Vale_Nuevo nuevo;
    nuevo.Fecha = hoy.addDays(-3);
    nuevo.Cliente = QStringLiteral("García López");
    nuevo.Importe = 9.95;
    const Vales::Resultado vale = Vales::Graba_Vale(2025, -1, nuevo);
    ASSERT_TRUE(vale.ok) << vale.error.toStdString();
    caja("12:15", {{"D4", 1, 12.32, 10}}, {"5.00", "", "", "9.95"},
         Vales::Vale_Elegido {vale.vale.ID, vale.vale.Ano, vale.vale.Numero, 9.95});
    {
        Esperado e;
        e.Hora = QStringLiteral("12:15");
        e.Lineas = {{"D4", 1, 10}};
        conIva(e, 10, 1232);
        e.Bancos["Vales"] = 995;
        espera(e, "Caja", 237);
    }
    // A return: 2.50 given back in cash.
    caja("18:30", {{"A1", -1, 2.5, 21}}, {"-2.50", "", "", ""});
    {
        Esperado e;
        e.Hora = QStringLiteral("18:30");
        e.Lineas = {{"A1", -1, 21}};
        conIva(e, 21, -250);
        espera(e, "Caja");
    }

    // A ticket of the unnamed series passed into an invoice of series A (prices with VAT kept).
    // (Paid: the desk stores "1Efectivo"; one stored with "0" and no payment is held.)
    auto ticket = escritorio("Ticket", "", {{"B2", 2, 1.2, 10}}, "Efectivo", true);
    ticket.doc.Numero = 100;
    platform::Clock::set(QDateTime(hoy, QTime(10, 20)));
    graba(ticket);
    const auto paso = Universal::Pasa_Documento({ticket, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(paso.ok) << paso.error.toStdString();
    EXPECT_EQ(paso.Envio, QStringLiteral("Fact-%1-/2025/A").arg(paso.Numero));
    {
        Esperado e;
        e.Hora = QStringLiteral("10:20");
        e.Lineas = {{"B2", 2, 10}};
        conIva(e, 10, 240);
        espera(e, "Caja");
    }

    // Three delivery notes of the unnamed series grouped into an invoice of series A.
    for (const std::vector<Linea>& l : std::vector<std::vector<Linea>> {{{"A1", 1, 10, 21}}, {{"A1", 2, 10, 21}}, {{"B2", 1, 5, 10}}}) {
        auto alb = escritorio("Alb", "", l, "Efectivo", false);
        graba(alb);
    }
    const auto pendientes = FactSer::Acota(2025, QStringLiteral("Alb"), QStringLiteral("García López"));
    ASSERT_TRUE(pendientes);
    ASSERT_EQ(pendientes->size(), 3u);
    QStringList perdidos;
    const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(2025, 1, *pendientes, false, &perdidos);
    ASSERT_TRUE(perdidos.isEmpty());
    ASSERT_TRUE(Universal::Abre_Documento(FactSer::Apertura_Factura(1), {}));
    auto factura = escritorio("Fact", "A", {}, "Tarjeta", true);
    factura.Corrector = Universal::Estado().Corrector;
    factura.doc.Lineas = agrupada.Lineas;
    factura.doc.Obra = agrupada.Obra;
    factura.Iva_Incluido = agrupada.Iva_Incluido;
    factura.Origenes = agrupada.Origenes;
    totales(factura, false);
    const auto agrupadaGrabada = graba(factura);
    EXPECT_EQ(filas("SELECT Envio FROM GralAlb ORDER BY rowid", "2025.mdb"),
              QStringList(3, QStringLiteral("Fact-%1-/2025/A").arg(agrupadaGrabada.Numero)));
    // Each delivery note is a sale of its own, owed; the invoice holds them and, saved "Cobrado"
    // without the payment window taking anything, records no money.
    for (const auto& [codigo, uds, tasa, base] : std::vector<std::tuple<const char*, int, int, qint64>> {
             {"A1", 1, 21, 1000}, {"A1", 2, 21, 2000}, {"B2", 1, 10, 500}}) {
        Esperado e;
        e.Lineas = {{QString::fromLatin1(codigo), uds, tasa}};
        neto(e, tasa, base);
        espera(e, "Pendiente");
    }

    // Invoices of the unnamed series.
    // Not collected: "Pendiente" (its bank holds what is owed).
    auto pendiente = escritorio("Fact", "", {{"A1", 1, 20, 21}}, "Pendiente", false);
    graba(pendiente);
    {
        Esperado e;
        e.Lineas = {{"A1", 1, 21}};
        neto(e, 21, 2000);
        espera(e, "Pendiente");
    }
    // Prices with VAT: 1 x 100.00 at 21 % and 2 x 5.50 at 10 %, in cash.
    auto conIvaIncluido = escritorio("Fact", "", {{"A1", 1, 100, 21}, {"B2", 2, 5.5, 10}}, "Efectivo", true, true);
    graba(conIvaIncluido);
    {
        Esperado e;
        e.Lineas = {{"A1", 1, 21}, {"B2", 2, 10}};
        conIva(e, 21, 10000);
        conIva(e, 10, 1100);
        espera(e, "Caja");
    }
    // 10.00 off 242.00, by card.
    auto descuento = escritorio("Fact", "", {{"A1", 1, 200, 21}}, "Tarjeta", true, false, false, 10);
    graba(descuento);
    {
        Esperado e;
        e.Lineas = {{"A1", 1, 21}};
        conIva(e, 21, 24200 - 1000);
        espera(e, "Banco Sur");
    }
    // A customer with the equivalence surcharge, in cash.
    auto recargo = escritorio("Fact", "", {{"A1", 1, 50, 21}}, "Efectivo", true, false, true);
    graba(recargo);
    {
        Esperado e;
        e.Lineas = {{"A1", 1, 21}};
        neto(e, 21, 5000, 52);
        espera(e, "Caja");
    }
    // Labour (2 hours at 15.00) with one article, in cash but not collected yet.
    auto obra = escritorio("Fact", "", {{"A1", 1, 10, 21}}, "Efectivo", false, false, false, 0,
                           {Universal::Linea_Obra {QStringLiteral("Montaje"), 2, 15, 0, 30}});
    graba(obra);
    {
        Esperado e;
        e.Lineas = {{"A1", 1, 21}};
        neto(e, 21, 4000);
        espera(e, "Pendiente");
    }

    // The recomputation.
    qint64 dia = 0;
    std::map<QString, qint64> bancos;
    std::map<int, Esperado::Tasa> tasas;
    for (const Esperado& e : esperados) {
        dia += e.Total;
        for (const auto& [b, c] : e.Bancos)
            bancos[b] += c;
        for (const auto& [k, t] : e.Tasas) {
            tasas[k].Base += t.Base;
            tasas[k].Iva += t.Iva;
            tasas[k].Recargo += t.Recargo;
        }
    }
    ASSERT_EQ(bancos["Caja"], 620 + 237 - 250 + 240 + 11100 + 6310);

    // What the day took, each sale once.
    {
        auto db = abre();
        const Ventas_Dia::Resultado leido = Ventas_Dia::Lee(*db, hoy, hoy.addDays(1), std::nullopt);
        EXPECT_TRUE(leido.No_Leidos.isEmpty());
        ASSERT_EQ(leido.Documentos.size(), esperados.size());
        EXPECT_EQ(leido.Total(), dia);
        EXPECT_EQ(leido.Efectivo(), bancos["Caja"]);
        std::map<int, Esperado::Tasa> leidas;
        for (const Ventas_Dia::Documento& d : leido.Documentos)
            for (const Universal::Tasa_Totales& t : d.Totales.Tasas) {
                Esperado::Tasa& x = leidas[int(std::lround(t.Tasa * 10))];
                x.Base += Cierre2::Centimos(t.Base);
                x.Iva += Cierre2::Centimos(t.Iva);
                x.Recargo += Cierre2::Centimos(t.Recargo);
            }
        for (const auto& [k, t] : tasas) {
            SCOPED_TRACE(k);
            EXPECT_EQ(leidas[k].Base, t.Base);
            EXPECT_EQ(leidas[k].Iva, t.Iva);
            EXPECT_EQ(leidas[k].Recargo, t.Recargo);
        }
        // The record holds each sale once, in the document it was made in: the documents passed
        // on are the ones read, none carried by another.
        Ventas_Dia::Opciones o;
        o.Llevados = true;
        const Ventas_Dia::Resultado todos = Ventas_Dia::Lee(*db, hoy, hoy.addDays(1), std::nullopt, o);
        EXPECT_EQ(todos.Documentos.size(), esperados.size());
        EXPECT_EQ(std::count_if(todos.Documentos.cbegin(), todos.Documentos.cend(),
                                [](const Ventas_Dia::Documento& d) { return d.Llevado; }),
                  0);
        EXPECT_EQ(todos.Total(), dia);
        EXPECT_EQ(todos.Efectivo(), bancos["Caja"]);
    }

    // The day closing: "Total ventas", each bank, and the drawer.
    const Cierre2::Resultado cierre = Cierre2::Cierre(hoy, std::nullopt);
    ASSERT_TRUE(cierre.ok) << cierre.mensaje.toStdString();
    EXPECT_EQ(cierre.Total_Ventas, dia);
    for (const auto& b : cierre.Bancos) {
        SCOPED_TRACE(b.Banco.toStdString());
        EXPECT_EQ(b.Dia, bancos[b.Banco]);
    }
    EXPECT_EQ(cierre.Total_Caja, bancos["Caja"]);
    // Its articles: each line once, from the documents passed on (a ticket, the delivery notes);
    // the invoice with the header's discount of 10.00 lists 232.00 of it, the one with the
    // surcharge 63.10, what each sold; the invoice's labour (2 h at 15.00 and its VAT) on a row of its
    // own, without a code.
    std::map<QString, qint64> articulos {{"A1", 500 - 250 + 1210 + 2420 + 2420 + 10000 + 23200 + 6310 + 1210},
                                         {"B2", 120 + 240 + 550 + 1100},
                                         {"C3", 800},
                                         {"D4", 1232},
                                         {"", 3630}};
    std::map<QString, qint64> listados;
    for (const auto& a : cierre.Articulos)
        listados[a.Codigo] = a.Centimos;
    EXPECT_EQ(listados, articulos);

    // A drawer holding exactly the cash kept: no difference.
    EXPECT_EQ(Arqueo::Total_Arqueo(escritorio_test::cajonContado(bancos["Caja"])), std::optional<qint64>(cierre.Total_Caja));

    // The closing per payment method: per rate and total agree with its list.
    for (const char* forma : {"Efectivo", "Tarjeta"}) {
        SCOPED_TRACE(forma);
        const CierreCont::Resultado c = CierreCont::Calcula_Cierre_Contable(hoy, QString::fromLatin1(forma), std::nullopt);
        ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
        qint64 base = 0, impuestos = 0;
        for (const auto& t : c.Tasas) {
            base += t.Base;
            impuestos += t.Impuestos;
            EXPECT_EQ(t.Total, t.Base + t.Impuestos);
        }
        EXPECT_EQ(c.Total, c.Total_Lista);
        EXPECT_EQ(c.Total_Base + c.Total_Impuestos, c.Total);
        EXPECT_EQ(c.Total_Base, base);
        EXPECT_EQ(c.Total_Impuestos, impuestos);
    }

    // The simple closing: the day's invoices with the cash each left (the one with prices with
    // VAT, the one with the surcharge, and the one the ticket was passed into, with its cash).
    Principal::Abre_Caja_Dia();
    const Cierre::Calculo simple = Cierre::Calcula_Cierre(hoy);
    ASSERT_TRUE(simple.ok) << simple.mensaje.toStdString();
    EXPECT_EQ(simple.Total_Facturas, 240 + 11100 + 6310);

    // Informes > Ventas: the day's row and the totals row.
    {
        auto db = abre();
        const QStringList formas = InfVentas::Carga_Formas_Pago(*db);
        const InfVentas::Resultado v = InfVentas::Calcula_Informe(*db, hoy, hoy, false, formas);
        ASSERT_EQ(v.filas.size(), 1u);
        const auto texto = [](qint64 c) { return Basico::Importe_SQL(double(c) / 100); };
        EXPECT_EQ(v.filas[0].Total, texto(dia));
        EXPECT_EQ(v.Total_General, texto(dia));
        // Each part under its method as the closing takes it: what was not collected under
        // "Pendiente", the voucher under "Vale".
        EXPECT_EQ(v.filas[0].Importes.value(int(formas.indexOf("Efectivo"))), texto(bancos["Caja"]));
        EXPECT_EQ(v.filas[0].Importes.value(int(formas.indexOf("Tarjeta"))), texto(bancos["Banco Sur"]));
        EXPECT_EQ(v.filas[0].Importes.value(int(formas.indexOf("Pendiente"))), texto(bancos["Pendiente"]));
        EXPECT_EQ(v.filas[0].Importes.value(int(formas.indexOf("Vale"))), texto(bancos["Vales"]));
    }

    // Sales by hour: the tickets (the one passed on too) in their hour bands, one day.
    qint64 bases = 0;
    for (const Esperado& e : esperados)
        bases += diaBase(e);
    {
        auto db = abre();
        std::map<QString, std::pair<qint64, qint64>> horas;   // band: tickets, bases
        for (const Esperado& e : esperados)
            if (!e.Hora.isEmpty()) {
                auto& h = horas[e.Hora.left(2) + QStringLiteral(":00-") + e.Hora.left(2) + QStringLiteral(":59")];
                ++h.first;
                h.second += diaBase(e);
            }
        ASSERT_EQ(horas.size(), 4u);
        for (const char* vendedor : {"", "ana"}) {
            SCOPED_TRACE(vendedor);
            const EstVentasHoras::Resultado r = EstVentasHoras::Calcula_Estadistica(*db, QString::fromLatin1(vendedor), hoy, hoy);
            EXPECT_TRUE(r.No_Leidos.isEmpty());
            EXPECT_EQ(r.Dias, 1);
            std::map<QString, std::pair<qint64, qint64>> leidas;
            qint64 tickets = 0, importes = 0;
            for (const EstVentasHoras::Fila& f : r.filas) {
                leidas[f.Franja] = {diaCentimos(f.Ventas) / 100, diaCentimos(f.Importe)};
                tickets += diaCentimos(f.Ventas) / 100;
                importes += diaCentimos(f.Importe);
            }
            EXPECT_EQ(leidas, horas);
            EXPECT_EQ(diaCentimos(r.Total_Ventas), tickets * 100);
            EXPECT_EQ(diaCentimos(r.Total_Importes), importes);
        }
        EXPECT_TRUE(EstVentasHoras::Calcula_Estadistica(*db, QStringLiteral("Luis"), hoy, hoy).filas.empty());
    }

    // Sales by customer: each sale once, totals or bases, of one payment method.
    {
        auto db = abre();
        VolVentasClis::Filtros f;
        f.Inicio = f.Fin = hoy;
        EXPECT_EQ(VolVentasClis::Calcula_Volumen(*db, f).Total, Basico::Importe_SQL(double(dia) / 100));
        f.Base = true;
        const VolVentasClis::Resultado v = VolVentasClis::Calcula_Volumen(*db, f);
        ASSERT_EQ(v.filas.size(), 1u);
        EXPECT_EQ(v.filas[0].Nombre, QStringLiteral("García López"));
        EXPECT_EQ(diaCentimos(v.filas[0].Importe), bases);
        EXPECT_EQ(diaCentimos(v.Total), bases);
        f.Base = false;
        f.Forma_Pago = QStringLiteral("Pendiente");
        EXPECT_EQ(diaCentimos(VolVentasClis::Calcula_Volumen(*db, f).Total), 2420);
    }

    // The profit by purchases (per series) and by cost: each sale once, with its total or base,
    // under the document that holds it now (the three grouped delivery notes are one row).
    const qint64 titulares = qint64(esperados.size()) - 2;
    {
        auto db = abre();
        Informes::Fija_Ticket(true);
        for (const bool conBases : {false, true}) {
            SCOPED_TRACE(conBases);
            qint64 ventas = 0, listadas = 0;
            for (const char* serie : {"", "A"}) {
                Beneficios::Filtros b;
                b.Inicio = b.Fin = hoy;
                b.Serie = QString::fromLatin1(serie);
                b.Bases = conBases;
                const Beneficios::Resultado r = Beneficios::Calcula_Beneficios(*db, b);
                qint64 suma = 0;
                for (const Beneficios::Fila& fila : r.Ventas)
                    suma += diaCentimos(fila.Importe);
                EXPECT_EQ(diaCentimos(r.Total_Ventas), suma);
                ventas += suma;
                listadas += qint64(r.Ventas.size());
            }
            EXPECT_EQ(ventas, conBases ? bases : dia);
            EXPECT_EQ(listadas, titulares);
        }

        // Purchase prices now: each line costs its quantity at the price (with its rate's tax,
        // rounded to the cent, in the formulas that say so).
        ASSERT_EQ(Monedas::Decimales_Articulo(QStringLiteral("1")), std::optional<double>(2));
        const std::map<QString, qint64> precios {{"A1", 110}, {"B2", 60}, {"C3", 400}, {"D4", 720}};
        for (const auto& [codigo, precio] : precios)
            ejecuta({QStringLiteral("UPDATE Arts SET PUCMon1 = %1 WHERE CBarras = '%2'").arg(double(precio) / 100).arg(codigo)});
        struct Caso {
            int formula;
            bool ventaTotal, costeConIva;
        };
        for (const Caso& c : {Caso {0, true, true}, Caso {1, false, false}, Caso {2, true, false}, Caso {3, false, true}}) {
            SCOPED_TRACE(c.formula);
            qint64 coste = 0;
            for (const Esperado& e : esperados)
                for (const auto& [codigo, cantidad, tasa] : e.Lineas)
                    coste += cantidad * (c.costeConIva ? divide(precios.at(codigo) * (100 + tasa), 100) : precios.at(codigo));
            const BenCoste::Resultado r = BenCoste::Calcula_Beneficios_Coste(*db, {hoy, hoy, c.formula});
            EXPECT_TRUE(r.No_Leidos.isEmpty());
            EXPECT_EQ(r.Sin_Coste, 0);
            EXPECT_EQ(qint64(r.filas.size()), titulares);
            EXPECT_EQ(diaCentimos(r.Base), c.ventaTotal ? dia : bases);
            EXPECT_EQ(diaCentimos(r.Coste), coste);
            EXPECT_EQ(diaCentimos(r.Beneficio), (c.ventaTotal ? dia : bases) - coste);
        }

        // The VAT report, per series: its "TOTALES" rows add up to the day's bases and taxes.
        qint64 base = 0, iva = 0, recargo = 0;
        for (const char* serie : {"", "A"}) {
            InfImp::Filtros i;
            i.Serie = QString::fromLatin1(serie);
            i.Inicio = i.Fin = hoy;
            for (const QStringList& fila : InfImp::Calcula_Informe(*db, i).Ventas)
                if (fila.value(3) == QLatin1String("TOTALES")) {
                    base += Cierre2::Centimos(Basico::Numero_Tecleado(fila.value(5)));
                    iva += Cierre2::Centimos(Basico::Numero_Tecleado(fila.value(6)));
                    recargo += Cierre2::Centimos(Basico::Numero_Tecleado(fila.value(7)));
                }
        }
        Informes::Fija_Ticket(false);
        qint64 ivas = 0, recargos = 0;
        for (const auto& [k, t] : tasas) {
            ivas += t.Iva;
            recargos += t.Recargo;
        }
        EXPECT_EQ(base, bases);
        EXPECT_EQ(iva, ivas);
        EXPECT_EQ(recargo, recargos);
    }
}

} // namespace
