// A sale changed on a later day (lines removed, replaced, added, a price or a quantity changed,
// then deleted or re-dated): each day keeps the articles, units and rates it sold, and the day of
// the change lists what it added or gave back. Checked in the closing's articles, the closing's
// rates by method and the VAT report of a new shop, every document made through its own saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "cash/Cierre2.h"
#include "cash/CierreCont.h"
#include "dias_tienda_fixture.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "foundation/bases.h"
#include "foundation/numero_tecleado.h"
#include "platform/clock.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "reports/BenCoste.h"
#include "reports/Beneficios.h"
#include "reports/InfImp.h"
#include "reports/Informes.h"
#include "sales/Cobros_Registro.h"
#include "sales/Ventas_Dia.h"

namespace {

const QDate kLineas13(2025, 5, 13);
const QDate kLineas14(2025, 5, 14);
const QDate kLineas15(2025, 5, 15);
const QDate kLineas16(2025, 5, 16);
const QDate kLineas17(2025, 5, 17);

// Units and cents of an article.
using LineasArticulos = std::map<std::string, std::pair<double, qint64>>;
// Base and tax in cents by rate.
using LineasTasas = std::map<double, std::pair<qint64, qint64>>;

struct LineasDia {
    QDate dia;
    LineasArticulos articulos;
    LineasTasas tasas;
    // The rows the profit reports list (by purchases, then by cost): number and sale; not looked
    // at when unset.
    std::optional<std::vector<std::string>> ventas = std::nullopt;
    bool sinTasas = false;   // the closing by method's rates not looked at
};

class LineasDiaTest;

struct LineasCaso {
    const char* nombre;
    std::function<void(LineasDiaTest&)> hace;
    std::vector<LineasDia> dias;   // each day's closing
    LineasTasas iva;               // the VAT report of the whole range
    bool sinIva = false;           // the VAT report not looked at
};

void PrintTo(const LineasCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class LineasDiaTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<LineasCaso> {
public:
    // A till sale now, lines of (code, units, price with tax, rate), paid in cash.
    qint32 ticket(const std::vector<std::tuple<const char*, double, double, double>>& lineas, qint64 pendiente = 0)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = dias_tienda::kCliente;
        for (const auto& [codigo, uds, precio, tasa] : lineas)
            anade(t, codigo, uds, precio, tasa);
        cobra(t, pendiente);
        return ultimo("Ticket");
    }

    // The stored ticket as the till shows it.
    static Tactil::Ticket reabre(qint32 numero)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = numero;
        t.Ano = 2025;
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        return t;
    }

    static void anade(Tactil::Ticket& t, const char* codigo, double uds, double precio, double tasa)
    {
        t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::number(uds), QString::number(precio, 'f', 2),
                          QString(), QString::number(uds * precio, 'f', 2)};
        t.Tasa_Articulo = tasa;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
    }

    // Saved through the till's payment window, its total handed over in cash but what is left owed.
    void cobra(Tactil::Ticket& t, qint64 pendiente = 0)
    {
        Tactil::Muestra_Total(t);
        std::map<QString, qint64> pagos {{QStringLiteral("Efectivo"), std::llround(Tactil::Total_Mostrado(t) * 100) - pendiente}};
        if (pendiente != 0)
            pagos[QStringLiteral("Pendiente")] = pendiente;
        std::erase_if(pagos, [](const auto& x) { return x.second == 0; });
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    }

    // A collected cash desk invoice now of net lines, less an absolute discount, `retencion` % withheld.
    qint32 factura(const std::vector<escritorio_test::Linea>& lineas, double descuento = 0, const char* retencion = nullptr)
    {
        auto d = documento("Fact", lineas, "Efectivo", true);
        if (descuento != 0) {
            d.doc.ImpTDescAbs = descuento;
            d.doc.TDescAbs = QStringLiteral("Cliente fiel");
        }
        if (retencion)
            d.doc.Retencion = QString::fromLatin1(retencion);
        escritorio_test::totales(d, false);
        const auto r = escritorio_test::graba(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.Numero;
    }

    // The stored invoice with these lines (and date), saved at the desk without the payment window.
    static void cambiaFactura(qint32 numero, const std::vector<escritorio_test::Linea>& lineas, std::optional<QDate> fecha = {})
    {
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", numero, QString());
        o.d.doc.Lineas = escritorio_test::escritorio("Fact", "", lineas, "Efectivo", true).doc.Lineas;
        if (fecha)
            o.d.doc.Fecha = *fecha;
        escritorio_test::totales(o.d, false);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // The stored document as the desk editor loads it, its lines changed by `cambia`, saved by the
    // editor's save.
    static void cambiaEnEscritorio(const char* tipo, qint32 numero, const std::function<void(std::vector<Universal::Linea>&)>& cambia)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString());
        cambia(o.d.doc.Lineas);
        escritorio_test::totales(o.d, false);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // The stored invoice's final discount typed anew (0: none), saved by the desk editor's save.
    static void otroDescuento(qint32 numero, double descuento)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", numero, QString());
        o.d.doc.ImpTDescAbs = descuento;
        o.d.doc.TDescAbs = descuento != 0 ? QStringLiteral("Cliente fiel") : QString();
        escritorio_test::totales(o.d, false);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // An invoice of A1 at 10.00 on the first day, less 2.00 typed the next: its number.
    qint32 facturaConDescuentoAlDiaSiguiente()
    {
        const qint32 n = factura({{"A1", 1, 10.00, 21}});
        a(kLineas15, 10);
        otroDescuento(n, 2.00);
        return n;
    }
    // The stored invoice's A1 swapped for C3 at the desk.
    static void cambiaA1PorC3(qint32 numero)
    {
        cambiaEnEscritorio("Fact", numero, [](auto& l) { otroArticulo(l, "A1", "C3"); });
    }

    // The stored invoice with these lines saved through the payment window, its rows holding
    // `pagos`.
    void cobraFactura(qint32 numero, const std::vector<escritorio_test::Linea>& lineas, const std::map<QString, qint64>& pagos)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", numero, QString());
        o.d.doc.Lineas = escritorio_test::escritorio("Fact", "", lineas, "Efectivo", true).doc.Lineas;
        escritorio_test::totales(o.d, false);
        const auto r = ventanaCobro(o.d, pagos);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // The rows of the day the profit reports list: by purchases ("B") and by cost ("C").
    static std::vector<std::string> ventas(const QDate& dia)
    {
        std::vector<std::string> s;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return s;
        Beneficios::Filtros b;
        b.Inicio = b.Fin = dia;
        for (const Beneficios::Fila& f : Beneficios::Calcula_Beneficios(*db, b).Ventas)
            s.push_back("B " + f.Numero.toStdString() + ' ' + f.Importe.toStdString());
        for (const BenCoste::Fila& f : BenCoste::Calcula_Beneficios_Coste(*db, {dia, dia, 0}).filas)
            s.push_back("C " + f.Numero.toStdString() + ' ' + f.Venta.toStdString());
        return s;
    }

    // A desk line of (code, units, price as the document takes it, rate).
    static Universal::Linea lineaEscritorio(const escritorio_test::Linea& l)
    {
        return escritorio_test::escritorio("Fact", "", {l}, "Efectivo", true).doc.Lineas.front();
    }

    // The line of article `de` made one of article `a`, its price and rate kept.
    static void otroArticulo(std::vector<Universal::Linea>& lineas, const char* de, const char* a)
    {
        for (Universal::Linea& l : lineas)
            if (l[1] == QLatin1String(de))
                l[1] = QString::fromLatin1(a);
    }

    // The stored invoice with article `de` swapped for `a`, saved through the payment window with
    // what is handed over.
    void otroArticuloCobrado(qint32 numero, const char* de, const char* a, const std::map<QString, qint64>& pagos)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", numero, QString());
        otroArticulo(o.d.doc.Lineas, de, a);
        escritorio_test::totales(o.d, false);
        const auto r = ventanaCobro(o.d, pagos);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // The line of article `codigo` gone from the lines.
    static void quita(std::vector<Universal::Linea>& lineas, const char* codigo)
    {
        std::erase_if(lineas, [codigo](const Universal::Linea& l) { return l[1] == QLatin1String(codigo); });
    }

    static void borra(const char* tipo, qint32 numero)
    {
        const auto r = Universal::Borra_Documento(QString::fromLatin1(tipo), numero, QString(), 2025, 1);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // `hacer` run as a till on the version before the record (its tables out of sight while it
    // runs), then taken as the next start takes it: the message it gives.
    QString anterior(const std::function<void()>& hacer)
    {
        const QStringList tablas {QStringLiteral("Cobros"), QStringLiteral("Cobros_Pasos"), QStringLiteral("Cobros_Borrados"),
                                  QStringLiteral("Cobros_Lineas")};
        QStringList ocultas;
        {
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
            EXPECT_TRUE(db);
            for (const QString& t : tablas)
                if (db && db->tableExists(t) && db->execute(QStringLiteral("ALTER TABLE %1 RENAME TO Oculta_%1").arg(t)))
                    ocultas << t;
        }
        hacer();
        {
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
            EXPECT_TRUE(db);
            for (const QString& t : ocultas)
                EXPECT_TRUE(db && db->execute(QStringLiteral("ALTER TABLE Oculta_%1 RENAME TO %1").arg(t)));
        }
        return Cobros_Registro::Toma_Cambiados();
    }

    // The closing's articles of the day (those that moved), which add up to its "Total ventas".
    static LineasArticulos articulos(const QDate& dia)
    {
        LineasArticulos a;
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        qint64 suma = 0;
        for (const Cierre2::Articulo& x : r.Articulos) {
            // (labour under its name: it has no code)
            if (x.Cantidad != 0 || x.Centimos != 0)
                a[(x.Codigo.isEmpty() ? x.Concepto : x.Codigo).toStdString()] = {x.Cantidad, x.Centimos};
            suma += x.Centimos;
        }
        EXPECT_EQ(suma, r.Total_Ventas) << "artículos frente a Total ventas";
        return a;
    }

    // Each document's lines of the day as the readings by customer and profit list them (under the
    // document holding the sale), read with the day's payments or with its sales alone.
    static std::vector<std::string> lineasTitular(const QDate& dia, bool pagos)
    {
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Titular = o.Lineas = true;
        o.Hora = o.Vendedor = false;
        o.Pagos = pagos;
        std::vector<std::string> s;
        for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*Basico::abreVentas(), dia, dia.addDays(1), std::nullopt, o).Documentos) {
            if (d.Solo_Cobro)
                continue;
            for (const Ventas_Dia::Linea& l : d.Lineas)
                if (!l.Codigo.isEmpty())
                    s.push_back(QStringLiteral("%1 %2 %3 %4").arg(d.Tipo).arg(d.Numero).arg(l.Codigo, l.Cantidad).toStdString() + ' '
                                + std::to_string(std::llround(l.Importe * 100)));
        }
        std::sort(s.begin(), s.end());
        return s;
    }

    // The lines of the day, as every reading lists them, whose amounts are not in whole cents.
    static std::vector<std::string> lineasSinCentimos(const QDate& dia)
    {
        std::vector<std::string> s;
        for (const bool titular : {false, true}) {
            Ventas_Dia::Opciones o;
            o.Titular = titular;
            o.Lineas = true;
            for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*Basico::abreVentas(), dia, dia.addDays(1), std::nullopt, o).Documentos)
                for (const Ventas_Dia::Linea& l : d.Lineas)
                    if (std::abs(l.Importe * 100 - std::round(l.Importe * 100)) > 1e-6)
                        s.push_back(QStringLiteral("%1 %2 %3 %4").arg(d.Tipo).arg(d.Numero).arg(l.Codigo).arg(l.Importe, 0, 'f', 6).toStdString());
        }
        return s;
    }

    // The closing by method's rate rows of the day, every method added up.
    LineasTasas tasas(const QDate& dia) const
    {
        LineasTasas t;
        for (const QString& forma : m_nombres) {
            const CierreCont::Resultado r = CierreCont::Calcula_Cierre_Contable(dia, forma, std::nullopt);
            EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
            // (each method's rates and its withholding row add up to its list)
            EXPECT_EQ(r.Total - r.Retencion, r.Total_Lista) << forma.toStdString();
            for (const CierreCont::Tasa& x : r.Tasas) {
                t[x.Tasa].first += x.Base;
                t[x.Tasa].second += x.Impuestos;
            }
        }
        std::erase_if(t, [](const auto& x) { return x.second.first == 0 && x.second.second == 0; });
        return t;
    }

    // The VAT report's "TOTALES" row of sales, tickets included, by rate.
    static LineasTasas iva(const QDate& desde, const QDate& hasta)
    {
        LineasTasas t;
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return t;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = desde;
        f.Fin = hasta;
        const InfImp::Resultado r = InfImp::Calcula_Informe(*db, f);
        Informes::Fija_Ticket(false);
        EXPECT_TRUE(r.No_Leidos.isEmpty());
        EXPECT_TRUE(r.columnas.Por_Tasas());
        const auto centimos = [](const QString& x) { return Cierre2::Centimos(Basico::Numero_Tecleado(x)); };
        for (const QStringList& fila : r.Ventas) {
            if (fila.value(3) != QLatin1String("TOTALES"))
                continue;
            for (int i = 0; i < r.columnas.N; ++i) {
                // "Base (21%)"
                const QString titulo = r.columnas.Ventas.value(3 * i + 8);
                const double tasa = titulo.mid(titulo.indexOf(u'(') + 1).section(u'%', 0, 0).replace(u',', u'.').toDouble();
                const qint64 base = centimos(fila.value(3 * i + 8)), impuesto = centimos(fila.value(3 * i + 9));
                if (base != 0 || impuesto != 0) {
                    t[tasa].first += base;
                    t[tasa].second += impuesto;
                }
            }
        }
        return t;
    }
};

// Each case starts on 14/05 at 10:00; the change is made on 15/05, what follows on 16/05.
// Tickets of 14/05 (one leaving 2.00 owed) grouped on 15/05 into an invoice leaving that owed
// (its window asks only that), paid in cash at `hora` of `dia`.
std::function<void(LineasDiaTest&)> agrupadasConDeudaPagada(QDate dia, int hora)
{
    return [dia, hora](LineasDiaTest& t) {
        const qint32 a = t.ticket({{"A1", 1, 10.00, 21}});
        const qint32 b = t.ticket({{"B2", 1, 5.00, 10}}, 200);
        t.a(kLineas15, 10);
        const auto f = t.agrupa("Ticket", {a, b}, 2025, {{"Pendiente", 200}});
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        t.a(dia, hora);
        const auto p = t.pagaDespues("Fact", f.Numero, 2025, {{"Efectivo", 200}});
        ASSERT_TRUE(p.ok) << p.error.toStdString();
    };
}

const LineasCaso kLineasCasos[] = {
    // An invoice less 5.00 given a line the next day: that day sells the line whole, the first
    // keeps what it sold.
    {"FacturaConDescuentoYUnaLineaMasAlDiaSiguiente",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 2, 10.00, 21}}, 5);
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"A1", 2, 10.00, 21}, {"C3", 1, 4.00, 21}});
     },
     {{kLineas14, {{"A1", {2, 1920}}}, {{21, {1587, 333}}}}, {kLineas15, {{"C3", {1, 484}}}, {{21, {400, 84}}}}},
     {{21, {1987, 417}}}},
    // Two cash tickets grouped less 2.50: the grouping's day gives back the discount off their
    // articles, no unit sold.
    {"TicketsAgrupadosConDescuento",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 10.00, 21}});
         const qint32 b = t.ticket({{"B2", 1, 5.00, 21}});
         t.a(kLineas15, 10);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {{"Efectivo", 1250}}, true, {}, 2.50);
         ASSERT_TRUE(f.ok) << f.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {1239, 261}}}},
      {kLineas15, {{"A1", {0, -167}}, {"B2", {0, -83}}}, {{21, {-206, -44}}}}},
     {{21, {1033, 217}}}},
    // Three lines grouped less 1.08 share it out as the same invoice made directly: each keeps its
    // share of the payable, rounded on its own, and the cent left goes on the last line (A1 gives
    // 0.35 and 0.09, not 0.35 and 0.10 with B2 giving 0.63).
    {"TicketsAgrupadosConDescuentoYUnCentimoDeResto",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 46.54, 21}});
         const qint32 b = t.ticket({{"B2", 1, 84.59, 21}, {"A1", 1, 12.69, 21}});
         t.a(kLineas15, 10);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {{"Efectivo", 14274}}, true, {}, 1.08);
         ASSERT_TRUE(f.ok) << f.error.toStdString();
     },
     {{kLineas14, {{"A1", {2, 5923}}, {"B2", {1, 8459}}}, {{21, {11886, 2496}}}},
      {kLineas15, {{"A1", {0, -44}}, {"B2", {0, -64}}}, {{21, {-89, -19}}}}},
     {{21, {11797, 2477}}}},
    // Grouped less 0.01: the cent is a discount, not the rounding of the payable made anew: it
    // comes off the line holding most of it (B2 keeps 61.93 of 61.94), not off the last.
    {"TicketsAgrupadosMenosUnCentimo",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"B2", 1, 61.94, 21}});
         const qint32 b = t.ticket({{"A1", 1, 7.86, 21}, {"A1", 1, 2.59, 21}});
         t.a(kLineas15, 10);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {{"Efectivo", 7238}}, true, {}, 0.01);
         ASSERT_TRUE(f.ok) << f.error.toStdString();
     },
     {{kLineas14, {{"A1", {2, 1045}}, {"B2", {1, 6194}}}, {{21, {5983, 1256}}}},
      {kLineas15, {{"B2", {0, -1}}}, {{21, {-1, 0}}}}},
     {{21, {5982, 1256}}}},
    // The same lines in an invoice with VAT included made directly less 1.08: each article sells
    // what the grouping above leaves on it over both days.
    {"FacturaIvaIncluidoConDescuentoComoLaAgrupada",
     [](LineasDiaTest&) {
         auto d = escritorio_test::escritorio("Fact", "", {{"A1", 1, 46.54, 21}, {"B2", 1, 84.59, 21}, {"A1", 1, 12.69, 21}}, "Efectivo",
                                              true, true, false, 1.08);
         d.doc.Fecha = platform::Clock::today();
         escritorio_test::graba(d);
     },
     {{kLineas14, {{"A1", {2, 5879}}, {"B2", {1, 8395}}}, {{21, {11797, 2477}}}}},
     {{21, {11797, 2477}}}},
    // An invoice with 15 % withheld: its article sells what was paid, and the rates by method
    // take base and VAT whole, as the VAT report (the withholding on a row of its own).
    {"FacturaConRetencion",
     [](LineasDiaTest& t) { t.factura({{"A1", 1, 100.00, 21}}, 0, "15"); },
     {{kLineas14, {{"A1", {1, 10600}}}, {{21, {10000, 2100}}}}},
     {{21, {10000, 2100}}}},
    // Labour is a row of its own in the closing's articles, which add up to "Total ventas": an
    // invoice of an article and an hour of labour at 10.00.
    {"FacturaConManoDeObra",
     [](LineasDiaTest& t) {
         auto d = t.documento("Fact", {{"A1", 1, 10.00, 21}}, "Efectivo", true);
         d.doc.Obra = {{QStringLiteral("Montaje"), 1, 10, 0, 10}};
         escritorio_test::totales(d, false);
         ASSERT_TRUE(escritorio_test::graba(d).ok);
     },
     {{kLineas14, {{"A1", {1, 1210}}, {"Mano de obra", {1, 1210}}}, {{21, {2000, 420}}}}},
     {{21, {2000, 420}}}},
    // An hour and a half of labour at 20.00 and an article, 15 % withheld, credited the next day:
    // the labour row holds its hours and its share of the payable, then gives them back.
    {"FacturaConManoDeObraYRetencionAbonada",
     [](LineasDiaTest& t) {
         auto d = t.documento("Fact", {{"A1", 1, 10.00, 21}}, "Efectivo", true);
         d.doc.Obra = {{QStringLiteral("Montaje"), 1.5, 20, 0, 30}};
         d.doc.Retencion = QStringLiteral("15");
         escritorio_test::totales(d, false);
         const auto f = escritorio_test::graba(d);
         ASSERT_TRUE(f.ok);
         t.a(kLineas15, 10);
         // (the invoice as the editor holds it: its withholding box)
         Universal::Origen_Paso o = escritorio_test::enEditor("Fact", f.Numero, QString());
         o.d.PorcRet = QStringLiteral("15");
         o.cabecera.Retencion = 15;
         const auto abono = Universal::Pasa_Documento(o, {QStringLiteral("Factura de abono"), QString(), true});
         ASSERT_TRUE(abono.ok) << abono.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 1060}}, {"Mano de obra", {1.5, 3180}}}, {{21, {4000, 840}}}},
      {kLineas15, {{"A1", {-1, -1060}}, {"Mano de obra", {-1.5, -3180}}}, {{21, {-4000, -840}}}}},
     {}, true},
    // A repair order of labour alone, invoiced the next day: that day sells the labour.
    {"ParteDeManoDeObraFacturado",
     [](LineasDiaTest& t) {
         auto d = t.documento("Reps", {});
         d.doc.Obra = {{QStringLiteral("Revisión"), 1, 10, 0, 10}};
         escritorio_test::totales(d, false);
         const auto p = escritorio_test::graba(d);
         ASSERT_TRUE(p.ok);
         t.a(kLineas15, 10);
         t.pasa("Reps", p.Numero, 2025, "Factura");
     },
     {{kLineas14, {}, {}}, {kLineas15, {{"Mano de obra", {1, 1210}}}, {{21, {1000, 210}}}}},
     {}, true},
    // A till ticket passed into a repair order given an hour of labour, invoiced: the ticket's day
    // sells the article, the invoice's day the labour alone.
    {"TicketEnParteConManoDeObra",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 12.10, 21}});
         t.a(kLineas15, 10);
         const auto p = t.pasa("Ticket", n, 2025, "Parte de Reparación");
         Universal::Origen_Paso o = escritorio_test::enEditor("Reps", p.Numero, QString());
         o.d.doc.Obra = {{QStringLiteral("Montaje"), 1, 10, 0, 10}};
         escritorio_test::totales(o.d, false);
         ASSERT_TRUE(escritorio_test::graba(o.d).ok);
         t.pasa("Reps", p.Numero, 2025, "Factura");
     },
     {{kLineas14, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}},
      {kLineas15, {{"Mano de obra", {1, 1210}}}, {}, std::nullopt, true}},
     {}, true},
    {"TicketSinUnaLineaAlDiaSiguiente",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         t.a(kLineas15, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         ASSERT_TRUE(Tactil::Selecciona_Linea(r, 1));
         Tactil::Borra_Linea_Actual(r);
         t.cobra(r);
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    {"FacturaConSusLineasCambiadasAlDiaSiguiente",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 2, 10.00, 21}});
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"B2", 3, 5.00, 10}});
     },
     {{kLineas14, {{"A1", {2, 2420}}}, {{21, {2000, 420}}}},
      {kLineas15, {{"A1", {-2, -2420}}, {"B2", {3, 1650}}}, {{21, {-2000, -420}}, {10, {1500, 150}}}}},
     {{10, {1500, 150}}}},
    // An invoice of two units raised the next day and then made one of another article of the same
    // amount: that day gives back what the first sold of the one and sells the other, each line
    // rounded on its own (the cents their taxes round by are no discount to spread).
    {"FacturaConOtroArticuloDelMismoImporteTrasSubirElPrecio",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"B2", 2, 23.41, 21}});
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"B2", 2, 41.64, 21}});
         t.a(kLineas15, 11);
         LineasDiaTest::cambiaFactura(n, {{"C3", 1, 83.28, 21}});
     },
     {{kLineas14, {{"B2", {2, 5665}}}, {{21, {4682, 983}}}},
      {kLineas15, {{"B2", {-2, -5665}}, {"C3", {1, 10077}}}, {{21, {3646, 766}}}}},
     {{21, {8328, 1749}}}},
    {"FacturaConOtroPrecio",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 1, 10.00, 21}});
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"A1", 1, 12.00, 21}});
     },
     {{kLineas14, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}}, {kLineas15, {{"A1", {0, 242}}}, {{21, {200, 42}}}}},
     {{21, {1200, 252}}}},
    {"TicketConOtrasUnidades",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 2, 10.00, 21}});
         t.a(kLineas15, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         ASSERT_TRUE(Tactil::Selecciona_Linea(r, 0));
         r.Visor = QStringLiteral("3");
         Tactil::Tecla_Uds(r);
         t.cobra(r);
     },
     {{kLineas14, {{"A1", {2, 2000}}}, {{21, {1653, 347}}}}, {kLineas15, {{"A1", {1, 1000}}}, {{21, {826, 174}}}}},
     {{21, {2479, 521}}}},
    {"TicketConUnaLineaMas",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}});
         t.a(kLineas15, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         LineasDiaTest::anade(r, "B2", 1, 5.00, 10);
         t.cobra(r);
     },
     {{kLineas14, {{"A1", {1, 1000}}}, {{21, {826, 174}}}}, {kLineas15, {{"B2", {1, 500}}}, {{10, {455, 45}}}}},
     {{21, {826, 174}}, {10, {455, 45}}}},
    {"TicketCambiadoYLuegoBorrado",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         t.a(kLineas15, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         ASSERT_TRUE(Tactil::Selecciona_Linea(r, 1));
         Tactil::Borra_Linea_Actual(r);
         t.cobra(r);
         t.a(kLineas16, 10);
         Tactil::Ticket b = LineasDiaTest::reabre(n);
         const auto borrado = Tactil::Elimina_Ticket(b);
         ASSERT_TRUE(borrado.ok) << borrado.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}},
      {kLineas16, {{"A1", {-1, -1000}}}, {{21, {-826, -174}}}}},
     {}},
    {"FacturaCambiadaYLuegoConOtraFecha",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 2, 10.00, 21}});
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"A1", 3, 10.00, 21}});
         t.a(kLineas16, 10);
         LineasDiaTest::cambiaFactura(n, {{"A1", 3, 10.00, 21}}, kLineas13);
     },
     {{kLineas13, {{"A1", {2, 2420}}}, {{21, {2000, 420}}}},
      {kLineas14, {}, {}},
      {kLineas15, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}},
      {kLineas16, {}, {}}},
     {{21, {3000, 630}}}},
    // An article swapped for another of the same price: no money moves, the day lists the swap.
    {"FacturaConOtroArticuloDelMismoPrecio",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 2, 10.00, 21}});
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"C3", 2, 10.00, 21}});
     },
     {{kLineas14, {{"A1", {2, 2420}}}, {{21, {2000, 420}}}}, {kLineas15, {{"A1", {-2, -2420}}, {"C3", {2, 2420}}}, {}}},
     {{21, {2000, 420}}}},
    // The same saved through the payment window with the exchange factor changed since: the save
    // books a row of nothing in the first currency.
    {"FacturaConOtroArticuloDelMismoPrecioYOtroCambio",
     [](LineasDiaTest& t) {
         Basico::Cambio_Monedas = 1.48;
         const qint32 n = t.factura({{"A1", 1, 10.00, 21}});
         t.a(kLineas15, 10);
         Basico::Cambio_Monedas = 1.85;
         t.otroArticuloCobrado(n, "A1", "C3", {});
     },
     {{kLineas14, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}}, {kLineas15, {{"A1", {-1, -1210}}, {"C3", {1, 1210}}}, {}}},
     {{21, {1000, 210}}}},
    // An owed invoice whose article is swapped and then paid on one day: that day lists the swap
    // whether its payments are read or not.
    {"FacturaDebidaConOtroArticuloYCobradaElMismoDia",
     [](LineasDiaTest& t) {
         const auto f = t.ventanaCobro(LineasDiaTest::documento("Fact", {{"A1", 1, 10.00, 21}}), {{"Pendiente", 1210}});
         ASSERT_TRUE(f.ok) << f.error.toStdString();
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", f.Numero, [](auto& l) { LineasDiaTest::otroArticulo(l, "A1", "C3"); });
         t.a(kLineas15, 11);
         const auto p = t.pagaDespues("Fact", f.Numero, 2025, {{"Efectivo", 1210}});
         ASSERT_TRUE(p.ok) << p.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}}, {kLineas15, {{"A1", {-1, -1210}}, {"C3", {1, 1210}}}, {}}},
     {{21, {1000, 210}}}},
    // An invoice's article swapped on a later day under a final discount or a withholding: that
    // day gives the old article back at what it sold and sells the new one at its share of the
    // payable. Two lines less 4.84, one swapped for another of the same price.
    {"FacturaConDescuentoYOtroArticuloEnUnaLinea",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 1, 10.00, 21}, {"B2", 1, 10.00, 21}}, 4.84);
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", n, [](auto& l) { LineasDiaTest::otroArticulo(l, "B2", "C3"); });
     },
     {{kLineas14, {{"A1", {1, 968}}, {"B2", {1, 968}}}, {{21, {1600, 336}}}}, {kLineas15, {{"B2", {-1, -968}}, {"C3", {1, 968}}}, {}}},
     {{21, {1600, 336}}}},
    // 15 % withheld, the article swapped for two units of another at half its price.
    {"FacturaConRetencionYOtroArticuloDeDosUnidades",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 1, 100.00, 21}}, 0, "15");
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"C3", 2, 50.00, 21}});
     },
     {{kLineas14, {{"A1", {1, 10600}}}, {{21, {10000, 2100}}}}, {kLineas15, {{"A1", {-1, -10600}}, {"C3", {2, 10600}}}, {}}},
     {{21, {10000, 2100}}}},
    // Less 2.10 and 15 % withheld, the article swapped for a dearer one: the old one gives back its
    // 8.76, the new one sells its 19.36 (the discount stays 2.10).
    {"FacturaConDescuentoYRetencionYOtroArticuloMasCaro",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 1, 10.00, 21}}, 2.10, "15");
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaFactura(n, {{"C3", 1, 20.00, 21}});
     },
     {{kLineas14, {{"A1", {1, 876}}}, {{21, {826, 174}}}}, {kLineas15, {{"A1", {-1, -876}}, {"C3", {1, 1936}}}, {{21, {1000, 210}}}}},
     {{21, {1826, 384}}}},
    // Less 2.00, the article swapped on a later day and the discount then lowered to 1.00 that same
    // day: the day gives the old article back at what it sold (10.10) and sells the new one at
    // what it holds now (11.10), adding up to the 1.00 it sold.
    {"FacturaConDescuentoOtroArticuloYOtroDescuentoElMismoDia",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 1, 10.00, 21}}, 2.00);
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", n, [](auto& l) { LineasDiaTest::otroArticulo(l, "A1", "C3"); });
         t.a(kLineas15, 11);
         LineasDiaTest::otroDescuento(n, 1.00);
     },
     {{kLineas14, {{"A1", {1, 1010}}}, {{21, {835, 175}}}}, {kLineas15, {{"A1", {-1, -1010}}, {"C3", {1, 1110}}}, {{21, {82, 18}}}}},
     {{21, {917, 193}}}},
    // A final discount of 2.00 typed on a later day, the article swapped the day after: the
    // discount's day keeps it on the article it then held.
    {"FacturaConDescuentoYOtroArticuloAlDiaSiguiente",
     [](LineasDiaTest& t) {
         const qint32 n = t.facturaConDescuentoAlDiaSiguiente();
         t.a(kLineas16, 10);
         LineasDiaTest::cambiaA1PorC3(n);
     },
     {{kLineas14, {{"A1", {1, 1210}}}, {{21, {1000, 210}}}},
      {kLineas15, {{"A1", {0, -200}}}, {{21, {-165, -35}}}},
      {kLineas16, {{"A1", {-1, -1010}}, {"C3", {1, 1010}}}, {}}},
     {{21, {835, 175}}}},
    // The same, the invoice deleted the day after: that day gives back the new article at what it
    // holds.
    {"FacturaConDescuentoYOtroArticuloAlDiaSiguienteYBorrada",
     [](LineasDiaTest& t) {
         const qint32 n = t.facturaConDescuentoAlDiaSiguiente();
         t.a(kLineas16, 10);
         LineasDiaTest::cambiaA1PorC3(n);
         t.a(kLineas17, 10);
         LineasDiaTest::borra("Fact", n);
     },
     {{kLineas15, {{"A1", {0, -200}}}, {{21, {-165, -35}}}},
      {kLineas16, {{"A1", {-1, -1010}}, {"C3", {1, 1010}}}, {}},
      {kLineas17, {{"C3", {-1, -1010}}}, {{21, {-835, -175}}}}},
     {}},
    // A discount typed on a later day, the invoice then passed into a quote given a line and the
    // quote into a delivery note: the note's day sells the line, and what it holds is what its
    // days kept.
    {"FacturaConDescuentoAlDiaSiguienteEnPresupuestoYAlbaran",
     [](LineasDiaTest& t) {
         const qint32 n = t.facturaConDescuentoAlDiaSiguiente();
         t.a(kLineas16, 10);
         const auto p = t.pasa("Fact", n, 2025, "Presupuesto");
         ASSERT_TRUE(p.ok) << p.error.toStdString();
         LineasDiaTest::cambiaEnEscritorio("Pres", p.Numero,
                                           [](auto& l) { l.push_back(LineasDiaTest::lineaEscritorio({"B2", 1, 5.00, 21})); });
         const auto a = t.pasa("Pres", p.Numero, 2025, "Albarán");
         ASSERT_TRUE(a.ok) << a.error.toStdString();
     },
     {{kLineas15, {{"A1", {0, -200}}}, {{21, {-165, -35}}}},
      {kLineas16, {{"B2", {1, 605}}}, {{21, {500, 105}}}}},
     {{21, {835, 175}}}},
    // A discount typed on a later day and taken off the day after, then the article swapped: each
    // day's discount stays on the article it was typed on.
    {"FacturaConDescuentoQuitadoAlDiaSiguienteYOtroArticulo",
     [](LineasDiaTest& t) {
         const qint32 n = t.facturaConDescuentoAlDiaSiguiente();
         t.a(kLineas16, 10);
         LineasDiaTest::otroDescuento(n, 0);
         t.a(kLineas17, 10);
         LineasDiaTest::cambiaA1PorC3(n);
     },
     {{kLineas15, {{"A1", {0, -200}}}, {{21, {-165, -35}}}},
      {kLineas16, {{"A1", {0, 200}}}, {{21, {165, 35}}}},
      {kLineas17, {{"A1", {-1, -1210}}, {"C3", {1, 1210}}}, {}}},
     {{21, {1000, 210}}}},
    // A ticket invoiced ("Pasar a" an invoice), the invoice then changed at the desk: the ticket's
    // day keeps its lines, the change's day lists what went.
    {"FacturaDeUnTicketCambiadaAlDiaSiguiente",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", f.Numero, [](auto& l) { LineasDiaTest::quita(l, "B2"); });
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // Two tickets grouped into an invoice the next day, which is changed the day after.
    {"TicketsAgrupadosYFacturaCambiada",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 10.00, 21}});
         const qint32 b = t.ticket({{"B2", 1, 5.00, 10}});
         t.a(kLineas15, 10);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {});
         ASSERT_TRUE(f.ok) << f.error.toStdString();
         t.a(kLineas16, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", f.Numero, [](auto& l) { LineasDiaTest::quita(l, "B2"); });
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {}, {}},
      {kLineas16, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // The same with an article swapped for another of the same price the day after: the invoice
    // took no money of its own, and the swap's day lists the swap.
    {"TicketsAgrupadosYOtroArticuloDelMismoPrecio",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 10.00, 21}});
         const qint32 b = t.ticket({{"B2", 1, 5.00, 10}});
         t.a(kLineas15, 10);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {});
         ASSERT_TRUE(f.ok) << f.error.toStdString();
         t.a(kLineas16, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", f.Numero, [](auto& l) { LineasDiaTest::otroArticulo(l, "A1", "C3"); });
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {}, {}},
      {kLineas16, {{"A1", {-1, -1000}}, {"C3", {1, 1000}}}, {}}},
     {{21, {826, 174}}, {10, {455, 45}}}},
    // Tickets of two days grouped on the second into an invoice, which takes what one left owed:
    // each day lists its own ticket's lines.
    {"TicketsDeDosDiasAgrupadosConCobro",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 10.00, 21}});
         t.a(kLineas15, 10);
         const qint32 b = t.ticket({{"B2", 1, 5.00, 10}}, 200);
         const auto f = t.agrupa("Ticket", {a, b}, 2025, {{"Efectivo", 200}});
         ASSERT_TRUE(f.ok) << f.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 1000}}}, {{21, {826, 174}}}}, {kLineas15, {{"B2", {1, 500}}}, {{10, {455, 45}}}}},
     {{21, {826, 174}}, {10, {455, 45}}}},
    // Tickets grouped the next day into an invoice that leaves owed what one left owed, paid later
    // that day or the day after: money for a sale of another day, on the invoice's rates.
    {"TicketsAgrupadosConDeudaCobradaElMismoDia",
     agrupadasConDeudaPagada(kLineas15, 11),
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}}, {kLineas15, {}, {}}},
     {{21, {826, 174}}, {10, {455, 45}}}},
    {"TicketsAgrupadosConDeudaCobradaAlDiaSiguiente",
     agrupadasConDeudaPagada(kLineas16, 10),
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {}, {}},
      {kLineas16, {}, {}}},
     {{21, {826, 174}}, {10, {455, 45}}}},
    // The invoice of a ticket takes a line more, then goes: its ticket holds its own sale again.
    {"FacturaDeUnTicketConUnaLineaMasYLuegoBorrada",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.a(kLineas15, 10);
         LineasDiaTest::cambiaEnEscritorio("Fact", f.Numero,
                                           [](auto& l) { l.push_back(LineasDiaTest::lineaEscritorio({"B2", 1, 5.00, 10})); });
         t.a(kLineas16, 10);
         LineasDiaTest::borra("Fact", f.Numero);
     },
     {{kLineas14, {{"A1", {1, 1000}}}, {{21, {826, 174}}}},
      {kLineas15, {{"B2", {1, 500}}}, {{10, {455, 45}}}},
      {kLineas16, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // The invoice of a ticket deleted; the ticket, free again, changed at the till.
    {"TicketLiberadoYCambiadoEnLaCaja",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.a(kLineas15, 10);
         LineasDiaTest::borra("Fact", f.Numero);
         t.a(kLineas16, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         ASSERT_TRUE(Tactil::Selecciona_Linea(r, 1));
         Tactil::Borra_Linea_Actual(r);
         t.cobra(r);
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {}, {}},
      {kLineas16, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // An invoice passed into a ticket, which the till changes the next day.
    {"FacturaPasadaAUnTicketCambiadoEnLaCaja",
     [](LineasDiaTest& t) {
         const qint32 f = t.factura({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         t.pasa("Fact", f, 2025, "Ticket");
         const qint32 n = t.ultimo("Ticket");
         t.a(kLineas15, 10);
         Tactil::Ticket r = LineasDiaTest::reabre(n);
         ASSERT_TRUE(Tactil::Selecciona_Linea(r, 1));
         Tactil::Borra_Linea_Actual(r);
         t.cobra(r);
     },
     {{kLineas14, {{"A1", {1, 1210}}, {"B2", {1, 550}}}, {{21, {1000, 210}}, {10, {500, 50}}}},
      {kLineas15, {{"B2", {-1, -550}}}, {{10, {-500, -50}}}}},
     {},
     true},
    // A net invoice passed into a ticket: its line raised by its rate is the ticket's, in cents.
    {"FacturaSinIvaPasadaAUnTicket",
     [](LineasDiaTest& t) {
         const qint32 f = t.factura({{"A1", 1, 15.92, 21}});
         t.pasa("Fact", f, 2025, "Ticket");
     },
     {{kLineas14, {{"A1", {1, 1926}}}, {{21, {1592, 334}}}}},
     {},
     true},
    // Two tickets' notes grouped into an invoice, which the window makes net: its VAT rounded anew
    // is a cent more, which its last article carries.
    {"AlbaranesAgrupadosEnUnaFacturaSinIva",
     [](LineasDiaTest& t) {
         const qint32 a = t.ticket({{"A1", 1, 37.07, 21}});
         const qint32 b = t.ticket({{"B2", 1, 37.07, 21}});
         const auto x = t.pasa("Ticket", a, 2025, "Albarán");
         const auto y = t.pasa("Ticket", b, 2025, "Albarán");
         const auto f = t.agrupa("Alb", {x.Numero, y.Numero}, 2025, {{"Efectivo", 1}});
         EXPECT_TRUE(f.ok) << f.error.toStdString();
     },
     {{kLineas14, {{"A1", {1, 3707}}, {"B2", {1, 3708}}}, {{21, {6128, 1287}}}}},
     {{21, {6128, 1287}}}},
    // The invoice of a ticket credited in part the next day.
    {"AbonoDeLaFacturaDeUnTicket",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.a(kLineas15, 10);
         auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Fact", f.Numero, QString()),
                                                  {QStringLiteral("Factura de abono"), QString(), true});
         LineasDiaTest::quita(abono.doc.Lineas, "A1");
         escritorio_test::totales(abono, false);
         ASSERT_TRUE(escritorio_test::graba(abono).ok);
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // A till on the version before changes a ticket of the day before: the start that finds it
    // lists what went on its own day.
    {"TicketCambiadoPorUnaCajaAnterior",
     [](LineasDiaTest& t) {
         const qint32 n = t.ticket({{"A1", 1, 10.00, 21}, {"B2", 1, 5.00, 10}});
         t.a(kLineas15, 10);
         const QString tomado = t.anterior([&t, n] {
             Tactil::Ticket r = LineasDiaTest::reabre(n);
             ASSERT_TRUE(Tactil::Selecciona_Linea(r, 1));
             Tactil::Borra_Linea_Actual(r);
             t.cobra(r);
         });
         EXPECT_EQ(tomado, QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha "
                                          "de hoy: el ticket nº %1 del año 2025.")
                               .arg(n));
     },
     {{kLineas14, {{"A1", {1, 1000}}, {"B2", {1, 500}}}, {{21, {826, 174}}, {10, {455, 45}}}},
      {kLineas15, {{"B2", {-1, -500}}}, {{10, {-455, -45}}}}},
     {{21, {826, 174}}}},
    // The same at the desk, an article swapped for another.
    {"FacturaConOtroArticuloPorUnProgramaAnterior",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 2, 10.00, 21}});
         t.a(kLineas15, 10);
         const QString tomado = t.anterior([n] { LineasDiaTest::cambiaFactura(n, {{"C3", 2, 12.00, 21}}); });
         EXPECT_EQ(tomado, QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha "
                                          "de hoy: la factura nº %1 del año 2025.")
                               .arg(n));
     },
     {{kLineas14, {{"A1", {2, 2420}}}, {{21, {2000, 420}}}},
      {kLineas15, {{"A1", {-2, -2420}}, {"C3", {2, 2904}}}, {{21, {400, 84}}}}},
     {{21, {2400, 504}}}},
    // An invoice lowered by a unit given back in cash, then raised back the same day paid by card
    // (its window asks only the difference each time): that day sold nothing of it, only money
    // moved between methods (no sale row of it).
    {"FacturaCambiadaYDeshechaElMismoDia",
     [](LineasDiaTest& t) {
         const qint32 n = t.factura({{"A1", 3, 10.00, 21}});
         t.a(kLineas15, 10);
         t.cobraFactura(n, {{"A1", 2, 10.00, 21}}, {{"Efectivo", -1210}});
         t.a(kLineas15, 11);
         t.cobraFactura(n, {{"A1", 3, 10.00, 21}}, {{"Tarjeta", 1210}});
     },
     {{kLineas14, {{"A1", {3, 3630}}}, {{21, {3000, 630}}}, std::vector<std::string> {"B 1 36.30", "C 1 36.30"}},
      {kLineas15, {}, {}, std::vector<std::string> {}}},
     {{21, {3000, 630}}}},
};

TEST_P(LineasDiaTest, CadaDiaGuardaLoQueVendio)
{
    const LineasCaso& c = GetParam();
    // (a case may change the exchange factor)
    struct Factor {
        double antes = Basico::Cambio_Monedas;
        ~Factor() { Basico::Cambio_Monedas = antes; }
    } factor;
    a(kLineas14, 10);
    c.hace(*this);
    if (HasFatalFailure())
        return;
    QDate desde = kLineas14, hasta = kLineas14;
    for (const LineasDia& d : c.dias) {
        SCOPED_TRACE(d.dia.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(articulos(d.dia), d.articulos);
        if (!d.sinTasas)
            EXPECT_EQ(tasas(d.dia), d.tasas);
        EXPECT_EQ(lineasTitular(d.dia, true), lineasTitular(d.dia, false));
        EXPECT_EQ(lineasSinCentimos(d.dia), std::vector<std::string>());
        if (d.ventas)
            EXPECT_EQ(ventas(d.dia), *d.ventas);
        desde = std::min(desde, d.dia);
        hasta = std::max(hasta, d.dia);
    }
    if (!c.sinIva)
        EXPECT_EQ(iva(desde, hasta), c.iva);
    // (what the days keep is what the documents hold: a start finds nothing changed)
    arrancaSinCambios();
}

// Each method's rates in the closing per method add up to what it took, when each rate's share
// of it falls on half a cent: a till ticket of two lines at 10 % and 21 %, paid in cash and by card.
using dias_tienda::DiasTiendaTest;

TEST_F(DiasTiendaTest, TasasDeCadaFormaSumanSuLista)
{
    struct Caso {
        qint64 diez, veintiuno;   // the lines' amounts with tax, in cents
        qint64 efectivo, tarjeta;
    };
    const Caso casos[] = {
        {1000, 1000, 1001, 999},
        {3000, 1000, 2002, 1998},
        {2249, 2249, 2249, 2249},
    };
    QDate dia = kLineas14;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.diez) + " " + std::to_string(c.veintiuno) + " " + std::to_string(c.efectivo));
        a(dia, 10);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        for (const auto& [codigo, importe, tasa] : {std::tuple {"A1", c.diez, 10}, std::tuple {"B2", c.veintiuno, 21}}) {
            const QString precio = QString::number(double(importe) / 100, 'f', 2);
            t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QStringLiteral("1"), precio, QString(), precio};
            t.Tasa_Articulo = tasa;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
        }
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos({{"Efectivo", c.efectivo}, {"Tarjeta", c.tarjeta}}),
                                                                 o, cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        for (const auto& [forma, tomado] : {std::pair {"Efectivo", c.efectivo}, std::pair {"Tarjeta", c.tarjeta}}) {
            const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(dia, QString::fromLatin1(forma), std::nullopt);
            ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
            EXPECT_EQ(f.Total_Lista, tomado) << forma;
            EXPECT_EQ(f.Total, f.Total_Lista) << forma;
        }
        dia = dia.addDays(1);
    }
}

// The closing per method of an invoice with 15 % withheld: per rate the base and the VAT the VAT
// report declares, the withholding's share of what the method took on a row of its own, and the
// block adding up to the method's list.
TEST_F(DiasTiendaTest, CierrePorFormaConRetencion)
{
    struct Forma {
        qint64 base, impuestos, retencion;
    };
    struct Caso {
        const char* nombre;
        std::vector<escritorio_test::Linea> lineas;
        std::map<QString, qint64> pagos;
        std::map<QString, Forma> formas;
    };
    // 100.00 at 21 %: 21.00 VAT, 15.00 withheld. 12.50 at 10 %: 1.25 VAT, 1.88 withheld.
    const Caso casos[] = {
        {"en efectivo", {{"A1", 1, 100.00, 21}}, {{"Efectivo", 10600}}, {{"Efectivo", {10000, 2100, 1500}}}},
        {"al 10 %", {{"A1", 1, 12.50, 10}}, {{"Efectivo", 1187}}, {{"Efectivo", {1250, 125, 188}}}},
        // 12.50 at 7 %: 0.88 of VAT and 1.88 withheld, both from half a cent.
        {"al 7 %", {{"A1", 1, 12.50, 7}}, {{"Efectivo", 1150}}, {{"Efectivo", {1250, 88, 188}}}},
        {"en efectivo y con tarjeta", {{"A1", 1, 100.00, 21}}, {{"Efectivo", 5300}, {"Tarjeta", 5300}},
         {{"Efectivo", {5000, 1050, 750}}, {"Tarjeta", {5000, 1050, 750}}}},
    };
    QDate dia = kLineas14;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        a(dia, 10);
        auto d = documento("Fact", c.lineas, "Efectivo", true);
        d.doc.Retencion = QStringLiteral("15");
        escritorio_test::totales(d, false);
        const auto g = ventanaCobro(d, c.pagos);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        qint64 declaradas = 0;
        for (const auto& [forma, esperado] : c.formas) {
            SCOPED_TRACE(forma.toStdString());
            const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(dia, forma, std::nullopt);
            ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
            EXPECT_EQ(f.Total_Base, esperado.base);
            EXPECT_EQ(f.Total_Impuestos, esperado.impuestos);
            EXPECT_EQ(f.Retencion, esperado.retencion);
            EXPECT_EQ(f.Total_Lista, c.pagos.at(forma));
            EXPECT_EQ(f.Total - f.Retencion, f.Total_Lista);
            declaradas += f.Total_Base + f.Total_Impuestos;
            CierreCont::Cabecera_Ticket cab;
            cab.Caracteres = 40;
            cab.FPago = forma;
            cab.Nombre_Impuesto = QStringLiteral("IVA");
            const QStringList texto = CierreCont::Texto_Cierre_Contable(f, cab).split(QStringLiteral("\r\n"));
            const QString fila = QStringLiteral("Retenciones:") + u' ' + Cierre2::Texto_Importe_Articulo(-esperado.retencion);
            EXPECT_TRUE(std::any_of(texto.begin(), texto.end(), [&](const QString& l) { return l.simplified() == fila; }))
                << texto.join(u'\n').toStdString();
        }
        // What the methods' rates hold is what the VAT report declares.
        EXPECT_EQ(declaradas, declarado(dia, dia));
        dia = dia.addDays(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Lineas, LineasDiaTest, ::testing::ValuesIn(kLineasCasos),
                         [](const ::testing::TestParamInfo<LineasCaso>& i) { return std::string(i.param.nombre); });

} // namespace
