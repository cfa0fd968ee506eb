// Seeded random days of a shop, every operation through the program's own saves, checked after
// each one against a model in whole cents of what each day sold and took per method, of each
// customer's balance and of each voucher: every reader of every day (closings by series with their
// articles, per method, the cash count, the simple closing, the sales reports, profit, VAT), the
// debtors list, the balance detail and the voucher list, each article's stock in whole units and
// its movements; and that a start then finds nothing another program changed and changes nothing.
// The operations: till sales and returns,
// desk invoices, quotes and repair orders, "Pasar a", grouping of tickets and delivery notes (paid
// as the payment window proposes too),
// chains of a ticket, note or invoice through a quote or a repair order (its lines added, taken
// off or repriced there) into a note, an invoice or a ticket, the cash customer's too, the
// document made paid through its payment window as it offers, a source of such a chain changed
// at the desk (refused),
// credit notes whole or in part, later payments whole or in part by any method, later changes at
// the desk and the till (lines' prices, units, lines taken off or added, a line swapped for another
// article, rate or units of the same amount), of invoices grouping tickets too, tickets held at the
// till and finished on a later day, a till saving from an older copy of a ticket another till
// changed or deleted meanwhile, re-dating (across the new year too), receipts, payments on account,
// vouchers, purchase orders and deletions; desk invoices that took money changed later (the final
// discount typed anew, a line added or taken off) and paid as their window proposes; desk
// delivery notes with labour grouped into an invoice through the window as it proposes (the
// invoice shown and saved again, credited or deleted later), customers' cards given or
// relieved of the equivalence surcharge under their stored documents (one of them saved again,
// keeping its taxes), and stored returns (cash or voucher, desk or till), credit notes and sales
// left owed or part paid reopened and saved through their window as it proposes, unchanged or
// with their line's price typed anew (a return's voucher following it; refused once spent). A few seeds
// run in `make test`; a longer run (some minutes; more seeds or operations take longer):
//   VENDARO_COBROS_SEMILLAS=20 VENDARO_COBROS_OPERACIONES=150 build/bin/test_cash --gtest_filter='CobrosGenerado*'
// (VENDARO_COBROS_DESDE=N starts the seeds at N instead of 1, VENDARO_COBROS_SEMILLA=N runs that
// seed alone); a failure prints its seed and the command that repeats it.
#include "dias_tienda_fixture.h"

#include <limits>
#include <random>
#include <set>

#include "cash/Recibos.h"
#include "foundation/ConfGral_ajustes.h"
#include "reports/BenCoste.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "reports/MovArt.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_saldo.h"
#include "platform/query.h"
#include "sales/Saldo_Cliente.h"

inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

using dias_tienda::Cifras;
using dias_tienda::Dia;
using dias_tienda::DiasTiendaTest;

// The shop's customers: the first, a second, and a third whose card says "Facturar a" the second.
const QString kGeneradoSegundo = QStringLiteral("Talleres Sur");
const QString kGeneradoTercero = QStringLiteral("Luis Gil");
// The shop's default customer, who may not owe: his sales are taken whole.
const QString kGeneradoContado = QStringLiteral("VENTAS CONTADO");
// The articles sold, each with this stock at the start.
const std::array<const char*, 3> kGeneradoArticulos {"A1", "B2", "C3"};
constexpr qint64 kGeneradoStock = 1000;

// Kinds of operation driven only once the program does what the model expects of them, by name:
//   abonoDeDeuda         credit notes of sales that left something owed
//   devolucionConVale    till returns given as a voucher
//   devolucionEscritorioConVale  desk returns given as a voucher (the editor's save with the
//                        voucher its window issued)
//   reparacionCobrada    repair orders asked for as paid, refused
//   pendienteSinCliente  an owed part asked for the cash customer, at the till or the desk, refused
//   ivaUnaVez            invoices passed into tickets
//   lineasDelDia         later changes other than a price raised on a one-unit invoice (a
//                        price lowered, units changed, a ticket's lines changed at the till),
//                        and each day's articles (units and amount by code) checked
//   agrupadaMismoImporte an invoice grouping tickets that took no money of its own, a line
//                        swapped for another article of the same amount on a later day (that
//                        day reads no row of it: it lists nothing)
//   mismoImporteOtroCambio  with the exchange factor changed every day, a line swapped for
//                        another of the same amount (the save books a row of nothing in the first
//                        currency, and the day drops it with the lines it changed)
//   cadenaMenosDeuda     a chain's quote or repair order changed to a lower payable: by at most
//                        what the sales it holds left owed (what is owed falls), or below it
//                        (nothing owed, what they took beyond it given back in cash); what the
//                        document made leaves owed paid by several methods through its window
//   movimientosEnCadenas the article movements of every document (one made from others too):
//                        each unit listed once, on the document whose save moved it; without it
//                        only the documents made from no other and passed on to none are checked
//   cambioArticuloConFinal  a desk invoice with a final discount or a withholding whose line is
//                        swapped on a later day for another article of the same amount
//   cadenaTicket         a chain's last quote passed into a ticket, paid through the window
//                        "Pasar a" opens whenever something is owed (accepted as it proposes)
// Those named in VENDARO_COBROS_ACTIVAS (commas between) are driven too.
const std::set<QString> kGeneradoActivas {QStringLiteral("abonoDeDeuda"), QStringLiteral("devolucionConVale"),
                                             QStringLiteral("devolucionEscritorioConVale"),
                                             QStringLiteral("pendienteSinCliente"), QStringLiteral("lineasDelDia"),
                                             QStringLiteral("ivaUnaVez"), QStringLiteral("reparacionCobrada"),
                                             QStringLiteral("agrupadaMismoImporte"), QStringLiteral("mismoImporteOtroCambio"),
                                             QStringLiteral("cadenaMenosDeuda"), QStringLiteral("movimientosEnCadenas"),
                                             QStringLiteral("cadenaTicket"), QStringLiteral("cambioArticuloConFinal")};

bool generadoActiva(const char* nombre)
{
    const QString n = QString::fromLatin1(nombre);
    return kGeneradoActivas.count(n) || qEnvironmentVariable("VENDARO_COBROS_ACTIVAS").split(u',').contains(n);
}

// A quote or a repair order: it holds the sales passed into it, and sells none itself.
bool generadoSoloLleva(const char* tipo)
{
    return QLatin1String(tipo) == QLatin1String("Pres") || QLatin1String(tipo) == QLatin1String("Reps");
}

qint64 generadoDivide(qint64 n, qint64 d)
{
    const qint64 q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// A line as the model keeps it: code, units, unit price with tax and amount, in cents, and its
// rate (a desk line's amount is its document's payable: one line, at 21 %).
struct Linea_Modelo {
    QString codigo;
    qint64 uds = 1;
    qint64 precio = 0;
    qint64 importe = 0;
    int tasa = 21;
    qint64 parteFinal = 0;   // its share of its document's discount off the total, held in `importe`
};
using Articulos_Modelo = std::map<QString, std::pair<qint64, qint64>>;   // by code: units, cents

// What a desk document with a final discount or a withholding asks and declares, in cents: its
// net lines at 21 % (each line's percent off taken), the amount off its total with tax, the
// percent withheld on its base after that; or, for an invoice grouping tickets (prices with
// tax), its base and VAT per rate after the discount.
struct Final_Modelo {
    qint64 neto = 0;
    qint64 descuento = 0;
    int retencion = 0;
    bool incluido = false;
    qint64 base = 0, iva = 0, retenido = 0, pagable = 0;
    Final_Modelo negado() const
    {
        Final_Modelo f = *this;
        f.neto = -neto;
        f.descuento = -descuento;
        f.base = -base;
        f.iva = -iva;
        f.retenido = -retenido;
        f.pagable = -pagable;
        return f;
    }
};

// Net lines at 21 %: the discount comes off the amount with tax, split into base and VAT; the
// withholding is a percent of the base left.
Final_Modelo finalDe(qint64 neto, qint64 descuento, int retencion)
{
    Final_Modelo f;
    f.neto = neto;
    f.descuento = descuento;
    f.retencion = retencion;
    const qint64 baseQuitada = generadoDivide(descuento * 100, 121);
    f.base = neto - baseQuitada;
    f.iva = generadoDivide(neto * 21, 100) - (descuento - baseQuitada);
    f.retenido = generadoDivide(f.base * retencion, 100);
    f.pagable = f.base + f.iva - f.retenido;
    return f;
}

// A net line's amount: `uds` at `precio` cents less `decimas` tenths of a percent.
qint64 netoLinea(qint64 uds, qint64 precio, int decimas)
{
    return generadoDivide(uds * precio * (1000 - decimas), 1000);
}

// A document as the model keeps it: what it contributed itself, per method ("Efectivo",
// "Tarjeta", "Vale", "Pendiente"), and the document now holding its sale (-1: itself).
struct Doc {
    Doc(const char* t, int a, qint32 n, qint64 p) : tipo(t), ano(a), numero(n), pagable(p) {}
    const char* tipo;
    int ano = 0;
    qint32 numero = 0;
    qint64 pagable = 0;
    std::map<QString, qint64> propio;
    int destino = -1;
    bool borrado = false;
    // Its payment says taken (as stored: a desk invoice saved collected or paid later, a document
    // passed on as its source said); its single method,
    // when it has one of its own (a desk invoice or a credit note).
    bool cobrado = true;
    const char* forma = nullptr;
    std::optional<Vales::Vale_Elegido> vale;   // the voucher it redeemed, on that date
    qint64 importeVale = 0;
    QDate fechaVale = platform::Clock::today();
    int abono = -1;   // the credit note made of it, which holds its link
    bool recibo = false;   // marked by a receipt made from it (its link names the receipt)
    QDate fecha = platform::Clock::today();   // its date as stored
    QTime hora = platform::Clock::now().time();   // the time it was made at
    QString cliente = dias_tienda::kCliente;   // the customer of the document
    QString serie;   // "" or "B"
    std::vector<Linea_Modelo> lineas;
    int uds = 1;   // the units of a desk invoice's one line, made at the desk
    int pedido = -1;   // the purchase order made from it (its link names it), -1 when none
    std::optional<Vales::Vale_Elegido> emitido;   // the voucher a return issued
    // What it contributed on each day: sale, parts and the articles sold.
    struct Aporte {
        qint64 venta = 0;
        std::map<QString, qint64> partes;
        Articulos_Modelo articulos;
        std::map<int, qint64> tasas;   // by rate: cents with tax
    };
    std::map<QDate, Aporte> porDia;
    bool espera = false;   // held at the till: no payment given yet
    bool agrupada = false;   // an invoice grouping tickets
    // A quote or repair order of a chain whose lines were changed: it keeps the sale and lines of
    // what it holds, and is passed on no further by the other operations.
    bool intermedio = false;
    // A ticket made of a chain: the base it sold on its day, as it was made (its day keeps it when
    // it is deleted on a later day and its sources are free again).
    std::optional<qint64> baseDeCadena;
    // Its final discount or withholding, when it has one.
    std::optional<Final_Modelo> final_;
    // A delivery note with labour or the invoice grouping such notes (or its credit note): its
    // labour lines apart from its articles (hours as units, amount with tax); only the labour
    // operations drive it.
    std::vector<Linea_Modelo> obra;
    bool conObra = false;
    bool esAbono = false;   // a credit note
};

// A payment on account as the model keeps it.
struct Entrega_Modelo {
    int ano;
    qint32 id;
    qint64 importe;
    bool tarjeta;
    QDate fecha;
    QString cliente;
};

// The fixture run by hand, once per seed.
class CobrosGenerado : public DiasTiendaTest {
public:
    void TestBody() override {}
    std::mt19937 m_azar;
    std::map<QDate, Dia> m_dias;
    std::vector<Doc> m_docs;
    std::vector<std::pair<Vales::Vale_Elegido, qint64>> m_vales;   // issued, not redeemed
    std::vector<Entrega_Modelo> m_entregas;
    std::vector<std::tuple<int, qint32, int>> m_pedidos;   // purchase orders made from sales: the source, number and year
    std::map<QString, qint64> m_saldos;   // each customer's balance

    static const std::vector<QString>& clientes()
    {
        static const std::vector<QString> c {dias_tienda::kCliente, kGeneradoSegundo, kGeneradoTercero};
        return c;
    }
    QString unCliente() { return clientes()[size_t(azar(0, 2))]; }
    // The customer a document made from one of `cliente`'s is made out to: an invoice goes to whom
    // his card says to bill.
    static QString clienteDe(const QString& cliente, const char* destino)
    {
        return cliente == kGeneradoTercero && QString::fromUtf8(destino) == QLatin1String("Factura") ? kGeneradoSegundo : cliente;
    }
    // A desk document made out to `cliente`.
    static QString paraCliente(Universal::Documento_Grabar& d, const QString& cliente)
    {
        const auto& c = clientes();
        d.doc.Cliente = cliente;
        d.doc.CodCli = QString::number(std::find(c.begin(), c.end(), cliente) - c.begin() + 1);
        return cliente;
    }
    void clientesNuevos()
    {
        for (const auto& [codigo, nombre, facturarA] : {std::tuple {"2", kGeneradoSegundo, QString()},
                                                        std::tuple {"3", kGeneradoTercero, kGeneradoSegundo}}) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
            c.pon(QStringLiteral("Nombre"), nombre);
            if (!facturarA.isEmpty())
                c.pon(QStringLiteral("FacturarA"), facturarA);
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        }
    }

    // Each customer's balance: what every document left owed, on the customer of the sale
    // document holding it now (a quote holds no debt: its sources keep theirs), less the payments
    // on account.
    void calculaSaldos()
    {
        m_saldos.clear();
        for (const QString& c : clientes())
            m_saldos[c] = 0;
        for (const Doc& d : m_docs) {
            const auto p = d.propio.find(QStringLiteral("Pendiente"));
            if (d.borrado || p == d.propio.end() || p->second == 0)
                continue;
            QString cliente = d.cliente;
            for (int k = d.destino; k != -1; k = m_docs[size_t(k)].destino)
                if (!generadoSoloLleva(m_docs[size_t(k)].tipo))
                    cliente = m_docs[size_t(k)].cliente;
            m_saldos[cliente] += p->second;
        }
        for (const Entrega_Modelo& e : m_entregas)
            m_saldos[e.cliente] -= e.importe;
    }

    int azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(m_azar); }

    // Documents of either series: one as the editor loads it, passed on into `serie`.
    static Universal::Origen_Paso carga(const Doc& d)
    {
        return escritorio_test::enEditor(d.tipo, d.numero, d.serie, d.ano);
    }
    static Universal::Resultado_Paso pasaEn(const Doc& d, const char* destino, const QString& serie)
    {
        return Universal::Pasa_Documento(carga(d), {QString::fromUtf8(destino), serie, true});
    }
    QString otraSerie() { return azar(0, 2) == 0 ? QStringLiteral("B") : QString(); }

    // The series a document's sale is read in: that of the sale document holding it now.
    QString serieTitular(int i) const
    {
        QString serie = m_docs[size_t(i)].serie;
        for (int k = m_docs[size_t(i)].destino; k != -1; k = m_docs[size_t(k)].destino)
            if (!generadoSoloLleva(m_docs[size_t(k)].tipo))
                serie = m_docs[size_t(k)].serie;
        return serie;
    }

    // Today's figures take a document's contribution.
    void apunta(Doc& d, const std::map<QString, qint64>& partes, qint64 venta)
    {
        const QDate hoy = platform::Clock::today();
        if (!d.fecha.isValid())
            d.fecha = hoy;
        Doc::Aporte& aporte = d.porDia[hoy];
        aporte.venta += venta;
        for (const auto& [forma, c] : partes) {
            if (c == 0)
                continue;
            d.propio[forma] += c;
            aporte.partes[forma] += c;
        }
        sumaDia(hoy, venta, partes);
    }

    // Today's articles take `lineas` (`signo` -1: given back).
    static void vende(Doc& d, const std::vector<Linea_Modelo>& lineas, int signo = 1)
    {
        Doc::Aporte& aporte = d.porDia[platform::Clock::today()];
        for (const Linea_Modelo& l : lineas) {
            aporte.articulos[l.codigo].first += signo * l.uds;
            aporte.articulos[l.codigo].second += signo * l.importe;
            aporte.tasas[l.tasa] += signo * l.importe;
        }
    }
    // A desk document's one line of `uds` units of B2 worth `importe`.
    static std::vector<Linea_Modelo> lineaDesk(qint64 uds, qint64 importe) { return {{QStringLiteral("B2"), uds, 0, importe}}; }

    // A day's figures take a contribution (its sale and parts by method).
    void sumaDia(const QDate& fecha, qint64 venta, const std::map<QString, qint64>& partes)
    {
        Dia& dia = m_dias[fecha];
        dia.Venta += venta;
        for (const auto& [forma, c] : partes) {
            if (forma == QLatin1String("Efectivo"))
                dia.Efectivo += c;
            else if (forma == QLatin1String("Tarjeta"))
                dia.Tarjeta += c;
            else if (forma == QLatin1String("Vale"))
                dia.Vale += c;
            else
                dia.Pendiente += c;
        }
    }

    // The sale group a document holds: its own and those passed into it.
    std::map<QString, qint64> grupo(int i) const
    {
        std::map<QString, qint64> g;
        for (size_t j = 0; j < m_docs.size(); ++j) {
            int k = int(j);
            while (k != -1 && k != i)
                k = m_docs[k].destino;
            if (k == i && !m_docs[j].borrado)
                for (const auto& [f, c] : m_docs[j].propio)
                    g[f] += c;
        }
        std::erase_if(g, [](const auto& p) { return p.second == 0; });
        return g;
    }

    // What the sales document `i` holds took so far (every part but what is left owed).
    qint64 tomadoGrupo(int i) const
    {
        qint64 t = 0;
        for (const auto& [f, c] : grupo(i))
            if (f != QLatin1String("Pendiente"))
                t += c;
        return t;
    }

    // The rows the payment window of stored document `i` opens with at payable `pagable`: all its
    // sale took so far is shown apart, what is owed now proposed on account (its customers may
    // owe), what goes back in cash; with nothing taken, the whole payable as it stands.
    std::map<QString, qint64> filasVentana(int i, qint64 pagable) const
    {
        const qint64 tomado = tomadoGrupo(i);
        if (tomado == 0)
            return grupo(i);
        const qint64 debido = pagable - tomado;
        if (debido == 0)
            return {};
        return {{QString::fromLatin1(debido > 0 ? "Pendiente" : "Efectivo"), debido}};
    }

    // Stored document `i` saved at payable `nuevo` through its window, something taken before:
    // what is owed now handed over by `forma` ("Pendiente": left owed), or given back as the
    // window proposes. Its rows, and what today's figures take (`partes`).
    std::map<QString, qint64> pagaComoPropone(int i, qint64 nuevo, const QString& forma, std::map<QString, qint64>& partes) const
    {
        auto filas = filasVentana(i, nuevo);
        const qint64 debido = nuevo - tomadoGrupo(i);
        if (debido > 0)
            filas = {{forma, debido}};
        const auto g = grupo(i);
        partes = filas;
        partes["Pendiente"] -= g.count("Pendiente") ? g.at("Pendiente") : 0;
        std::erase_if(partes, [](const auto& x) { return x.second == 0; });
        return filas;
    }

    // The rows of a change of `i` to payable `nuevo`, its difference going by `forma`: with
    // something taken before, paid as the window proposes; else `filas`, its payment as it stood,
    // given the difference. What today's figures take in `partes`.
    std::map<QString, qint64> filasCambio(int i, qint64 nuevo, const QString& forma, std::map<QString, qint64> filas,
                                          std::map<QString, qint64>& partes) const
    {
        if (tomadoGrupo(i) != 0)
            return pagaComoPropone(i, nuevo, forma, partes);
        const qint64 diferencia = nuevo - m_docs[size_t(i)].pagable;
        partes = {{forma, diferencia}};
        filas[forma] += diferencia;
        std::erase_if(filas, [](const auto& x) { return x.second == 0; });
        return filas;
    }

    // The documents still holding their own sale (not passed on, no credit note made of them)
    // that `vale` takes (not the cash customer's: the chains alone make and pass them on).
    // (a held ticket only when `conEspera`: it is finished at the till or deleted)
    std::vector<int> elige(const std::function<bool(const Doc&, int)>& vale, bool conEspera = false)
    {
        std::vector<int> r;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (!m_docs[i].borrado && m_docs[i].destino == -1 && m_docs[i].abono == -1 && m_docs[i].pedido == -1
                && (conEspera || !m_docs[i].espera) && !m_docs[i].intermedio && m_docs[i].cliente != kGeneradoContado
                && !m_docs[i].conObra && vale(m_docs[i], int(i)))
                r.push_back(int(i));
        return r;
    }

    // How a payable is handed over, per method (the change out of the cash).
    std::map<QString, qint64> pago(qint64 total, bool conPendiente, bool conVale, std::optional<Vales::Vale_Elegido>& vale,
                                   qint64& cambio)
    {
        std::map<QString, qint64> p;
        cambio = 0;
        const int modo = azar(0, conVale && !m_vales.empty() ? 7 : 6);
        if (modo == 0) {
            p["Efectivo"] = total;
        } else if (modo == 1) {
            const qint64 entregado = (total / 500 + 1) * 500;
            p["Efectivo"] = entregado;
            cambio = entregado - total;
        } else if (modo == 2) {
            p["Tarjeta"] = total;
        } else if (modo == 3) {
            const qint64 e = total * azar(1, 9) / 10;
            p["Efectivo"] = e;
            if (total - e)
                p["Tarjeta"] = total - e;
        } else if (modo == 4 && conPendiente) {
            p["Pendiente"] = total;
        } else if (modo == 5 && conPendiente) {
            const qint64 e = total * azar(1, 9) / 10;
            p["Efectivo"] = e;
            if (total - e)
                p["Pendiente"] = total - e;
        } else if (modo == 6 && conPendiente) {
            // By card, the rest left owed.
            const qint64 t = total * azar(1, 9) / 10;
            p["Tarjeta"] = t;
            if (total - t)
                p["Pendiente"] = total - t;
        } else if (modo == 7) {
            const size_t k = size_t(azar(0, int(m_vales.size()) - 1));
            const auto [v, importe] = m_vales[k];
            m_vales.erase(m_vales.begin() + qsizetype(k));
            vale = v;
            p["Vale"] = importe;
            if (importe > total) {
                cambio = importe - total;
            } else if (importe < total) {
                p[std::array {"Tarjeta", "Efectivo", "Pendiente"}[size_t(azar(0, conPendiente ? 2 : 1))]] = total - importe;
            }
        } else {
            p["Efectivo"] = total;
        }
        return p;
    }

    static std::map<QString, qint64> neto(std::map<QString, qint64> p, qint64 cambio)
    {
        p["Efectivo"] -= cambio;
        std::erase_if(p, [](const auto& x) { return x.second == 0; });
        return p;
    }

    void tiquet()
    {
        std::vector<std::tuple<const char*, double, double>> lineas;
        qint64 total = 0;
        for (int i = azar(1, 2); i > 0; --i) {
            const qint64 precio = azar(50, 9000);
            lineas.emplace_back(i == 1 ? "A1" : "B2", 1, double(precio) / 100);
            total += precio;
        }
        std::optional<Vales::Vale_Elegido> vale;
        qint64 cambio = 0;
        const auto p = pago(total, true, true, vale, cambio);
        const QString cliente = unCliente();
        const qint32 n = caja(lineas, p, vale, cliente);
        Doc d {"Ticket", platform::Clock::today().year(), n, total};
        d.cliente = cliente;
        for (const auto& l : lineas) {
            const qint64 precio = std::llround(std::get<2>(l) * 100);
            d.lineas.push_back({QString::fromLatin1(std::get<0>(l)), 1, precio, precio});
        }
        apunta(d, neto(p, cambio), total);
        vende(d, d.lineas);
        if (vale) {
            d.vale = vale;
            d.importeVale = p.at("Vale");
        }
        m_docs.push_back(d);
    }

    // Owed invoices put on a receipt: grouped (marks nothing) or the converter's of one invoice
    // (marks it; deleted again half the time). No money moves, the debt stays.
    void recibo()
    {
        const int ano = platform::Clock::today().year();
        auto pendientes = Recibos::Facturas_Pendientes(ano, dias_tienda::kCliente);
        ASSERT_TRUE(pendientes);
        // (a receipt is of a positive amount: an invoice made from a return has none)
        std::erase_if(*pendientes, [](const Recibos::Factura_Pendiente& f) { return !(f.Total > 0); });
        if (pendientes->empty())
            return tiquet();
        auto previo = Recibos::Agrupa_Facturas(*pendientes, ano, QString());
        previo.recibo.Numero = QString::number(Recibos::Asigna_Numero());
        if (azar(0, 1) == 0) {
            ASSERT_TRUE(Recibos::Graba_Recibo({-1, ano, previo.Origenes}, previo.recibo).ok);
            return;
        }
        const Recibos::Factura_Pendiente& f = (*pendientes)[size_t(azar(0, int(pendientes->size()) - 1))];
        previo.recibo.Importe = QString::number(f.Total, 'f', 2);
        const auto r = Recibos::Graba_Recibo({-1, ano, {{QStringLiteral("Fact"), f.Numero, f.Serie, ano}}}, previo.recibo);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        if (azar(0, 1) == 0) {
            ASSERT_TRUE(Recibos::Eliminar(ano, r.Numero).ok);
            return;
        }
        for (Doc& d : m_docs)
            if (QLatin1String(d.tipo) == QLatin1String("Fact") && d.numero == f.Numero && d.serie == f.Serie && d.ano == ano && !d.borrado)
                d.recibo = true;
    }

    // A return at the till: the money goes back out of the drawer, or as a voucher the till
    // issues with it (a refund by voucher).
    void devuelve()
    {
        const qint64 precio = azar(50, 3000);
        if (generadoActiva("devolucionEscritorioConVale") && azar(0, 2) == 0)
            return devuelveEscritorioConVale(precio);
        if (generadoActiva("devolucionConVale") && azar(0, 1) == 0) {
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            Tactil::Restaura(t);
            t.Cliente = dias_tienda::kCliente;
            t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("-1"), QString::number(double(precio) / 100, 'f', 2),
                              QString(), QString::number(-double(precio) / 100, 'f', 2)};
            t.Tasa_Articulo = 21;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
            ASSERT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Vale);
            Vales::Vale_Nuevo nuevo;
            nuevo.Fecha = platform::Clock::today();
            nuevo.Cliente = t.Cliente;
            nuevo.Importe = Tactil::Importe_Devolucion(t);
            EXPECT_EQ(std::llround(nuevo.Importe * 100), precio);
            t.Cobro.Vale_Emitido = nuevo;
            const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            ASSERT_TRUE(r.Vale);
            return devueltaConVale(r.Numero, *r.Vale, precio);
        }
        const qint32 n = caja({{"A1", -1, double(precio) / 100}}, {{"Efectivo", -precio}});
        Doc d {"Ticket", platform::Clock::today().year(), n, -precio};
        apunta(d, {{"Efectivo", -precio}}, -precio);
        d.lineas = {{QStringLiteral("A1"), -1, precio, -precio}};
        vende(d, d.lineas);
        m_docs.push_back(d);
    }

    // A return of one unit of A1 at `precio` at the desk, given as a voucher: the editor hands its
    // save the return (its method box on "Vale") with the voucher its window issued, which
    // refunds it whole.
    void devuelveEscritorioConVale(qint64 precio)
    {
        auto d = documento("Ticket", {{"A1", -1, double(precio) / 100, 21}}, "Vale", false);
        Vales::Vale_Nuevo nuevo;
        nuevo.Fecha = platform::Clock::today();
        nuevo.Cliente = dias_tienda::kCliente;
        nuevo.Importe = double(precio) / 100;
        d.Vale_Emitido = nuevo;
        const auto r = Universal::Graba_Documento(d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_TRUE(r.Vale);
        devueltaConVale(r.Numero, *r.Vale, precio);
    }

    // The model takes a return of one unit of A1 at `precio`, ticket `numero` of today, refunded
    // by the voucher `v` it issued, which can be redeemed.
    void devueltaConVale(qint32 numero, const Vales::Vale_Grabado& v, qint64 precio)
    {
        Doc d {"Ticket", platform::Clock::today().year(), numero, -precio};
        d.emitido = Vales::Vale_Elegido {v.ID, v.Ano, v.Numero, double(precio) / 100};
        apunta(d, {{"Vale", -precio}}, -precio);
        d.lineas = {{QStringLiteral("A1"), -1, precio, -precio}};
        vende(d, d.lineas);
        m_docs.push_back(d);
        m_vales.emplace_back(*d.emitido, precio);
    }

    // A net amount with its 21 %.
    static qint64 conIva(qint64 neto) { return neto + generadoDivide(neto * 21, 100); }

    // Now and then a desk invoice's final discount, typed with a decimal comma as the cashier
    // types it: a percent on its lines ("Descuento total") or an amount off its total; and a
    // withholding on its base. The editor's totals ask what the model works out.
    std::optional<Final_Modelo> finalTecleado(Universal::Documento_Grabar& d, qint64 uds, qint64 precio)
    {
        const int tipo = azar(0, 4);
        const int retencion = azar(0, 3) == 0 ? (azar(0, 1) == 0 ? 15 : 7) : 0;
        if (tipo < 3 && retencion == 0)
            return std::nullopt;
        int decimas = 0;
        if (tipo == 4) {
            decimas = azar(1, 300);
            const QString texto = QString::number(decimas / 10) + (decimas % 10 ? u',' + QString::number(decimas % 10) : QString());
            const Universal::Respuesta_Descuento r = Universal::Descuento_Total(texto);
            EXPECT_EQ(r.tipo, Universal::Respuesta_Descuento::Aplica) << texto.toStdString();
            EXPECT_EQ(std::llround(r.valor * 10), decimas) << texto.toStdString();
            // (on every line with units, as the editor puts it)
            for (Universal::Linea& l : d.doc.Lineas)
                if (!l[3].trimmed().isEmpty()) {
                    l[5] = Basico::Numero_SQL(r.valor);
                    l[6] = Monedas::Formato_Moneda_Articulo(
                        Basico::Moneda_Activa, Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), r.valor));
                }
        }
        const qint64 neto = netoLinea(uds, precio, decimas);
        qint64 descuento = 0;
        if (tipo == 3) {
            descuento = azar(1, int(conIva(neto) / 2));
            const QString texto = QString::number(descuento / 100) + u',' + QStringLiteral("%1").arg(descuento % 100, 2, 10, QLatin1Char('0'));
            d.doc.ImpTDescAbs = Universal::Valor(texto);
            d.doc.TDescAbs = QStringLiteral("Promoción");
        }
        if (retencion != 0)
            d.doc.Retencion = QString::number(retencion);
        escritorio_test::totales(d, false);
        const Final_Modelo f = finalDe(neto, descuento, retencion);
        EXPECT_EQ(generadoCentimos(d.A_Pagar), f.pagable) << "a pagar: " << uds << " x " << precio << " menos " << decimas
                                                          << " décimas %, " << descuento << " de descuento, " << retencion << " % retenido";
        return f;
    }

    void factura()
    {
        // (one line of one to three units)
        const int uds = azar(1, 3);
        const qint64 precio = azar(100, 8000);
        const int modo = azar(0, 2);
        // Left owed: saved "Pendiente", no payment taken.
        auto d = documento("Fact", {{"B2", double(uds), double(precio) / 100, 21}}, modo == 0 ? "Pendiente" : "Efectivo");
        d.doc.Serie = d.Serie_Cargada = otraSerie();
        const std::optional<Final_Modelo> fin = finalTecleado(d, uds, precio);
        const qint64 total = fin ? fin->pagable : conIva(uds * precio);
        Doc m {"Fact", platform::Clock::today().year(), 0, total};
        m.final_ = fin;
        m.uds = uds;
        m.lineas = lineaDesk(uds, total);
        vende(m, m.lineas);
        m.serie = d.doc.Serie;
        m.cliente = paraCliente(d, unCliente());
        m.cobrado = modo != 0;
        m.forma = modo == 0 ? "Pendiente" : modo == 1 ? "Efectivo" : nullptr;
        if (modo == 0) {
            m.numero = escritorio_test::graba(d).Numero;
            apunta(m, {{"Pendiente", total}}, total);
        } else if (modo == 1) {
            d.Cobrado = true;
            m.numero = escritorio_test::graba(d).Numero;
            apunta(m, {{"Efectivo", total}}, total);
        } else {
            // A new document's window opens on no rows (it refuses them so): the payable typed in
            // the document's method, now and then.
            EXPECT_TRUE(filasOfrecidas(escritorio_test::documentoCobro(d)).empty());
            std::optional<Vales::Vale_Elegido> vale;
            qint64 cambio = 0;
            const bool justo = azar(0, 1) == 0;
            const auto p = justo ? std::map<QString, qint64> {{"Efectivo", total}} : pago(total, false, false, vale, cambio);
            m.numero = ventanaCobro(d, p).Numero;
            apunta(m, justo ? p : neto(p, cambio), total);
        }
        m_docs.push_back(m);
    }

    // The window's rows that state a group's payment as it is, its debt taken in cash when asked.
    static std::map<QString, qint64> espejo(std::map<QString, qint64> g, bool cobraDeuda)
    {
        if (cobraDeuda && g.count("Pendiente")) {
            g["Efectivo"] += g["Pendiente"];
            g.erase("Pendiente");
        }
        return g;
    }
    static bool sencillo(const std::map<QString, qint64>& g)
    {
        return !g.count("Vale") && (!g.count("Efectivo") || g.at("Efectivo") > 0) && (!g.count("Tarjeta") || g.at("Tarjeta") > 0);
    }

    // The type code of a destination "Pasar a" offers, as the model names types.
    static const char* tipoDe(const QString& destino)
    {
        const QString codigo = Universal::Destino_Pasar(destino)->Codigo;
        for (const char* t : {"Ticket", "Alb", "Fact", "Pres", "Ped", "Reps"})
            if (codigo == QLatin1String(t))
                return t;
        return "";
    }

    // Whether `j`'s sale is held by `i` now (`i` itself included).
    bool llega(int j, int i) const
    {
        for (int k = j; k != -1; k = m_docs[size_t(k)].destino)
            if (k == i)
                return true;
        return false;
    }

    // The invoice holding `i`'s sale among those passed into it, -1 when none.
    int facturaDe(int i) const
    {
        for (size_t j = 0; j < m_docs.size(); ++j)
            if (!m_docs[j].borrado && QLatin1String(m_docs[j].tipo) == QLatin1String("Fact") && m_docs[j].pagable > 0 && llega(int(j), i))
                return int(j);
        return -1;
    }
    // Whether `i` is a sale document (a repair order never is: it takes no payment).
    bool esVenta(int i) const
    {
        const QLatin1String tipo(m_docs[size_t(i)].tipo);
        return tipo == QLatin1String("Ticket") || tipo == QLatin1String("Alb") || tipo == QLatin1String("Fact");
    }
    // Whether `i` holds sales passed into it (a quote of them, not one of its own).
    bool llevaVentas(int i) const
    {
        for (size_t j = 0; j < m_docs.size(); ++j)
            if (!m_docs[j].borrado && m_docs[j].destino == i && (esVenta(int(j)) || llevaVentas(int(j))))
                return true;
        return false;
    }

    static Universal::Documento_Nombrado nombrado(const Doc& d)
    {
        return {QString::fromLatin1(d.tipo), d.numero, d.serie, d.ano};
    }

    // A document holding its sale passed on into a destination its type offers ("Pasar a"): a sale
    // document or a quote takes its sale along (a quote or a repair part of its own makes a new
    // sale, owed); an invoice is never made of a sale an invoice holds: refused, naming it.
    void pasa()
    {
        // (one marked by a receipt is linked to it)
        const auto v = elige([](const Doc& d, int) {
            return d.pagable > 0 && !d.recibo
                   && (QLatin1String(d.tipo) == QLatin1String("Ticket") || QLatin1String(d.tipo) == QLatin1String("Alb")
                       || QLatin1String(d.tipo) == QLatin1String("Fact") || QLatin1String(d.tipo) == QLatin1String("Pres")
                       || QLatin1String(d.tipo) == QLatin1String("Reps"));
        });
        if (v.empty())
            return tiquet();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        QStringList destinos = Universal::Tipos_Pasar(QString::fromLatin1(m_docs[size_t(i)].tipo));
        // (a ticket holding an invoice's sale waits for each sale to be declared once)
        const bool ticketFacturado = facturaDe(i) != -1 && !generadoActiva("ivaUnaVez");
        destinos.removeIf([ticketFacturado](const QString& d) {
            return d == QLatin1String("Recibo") || d == QLatin1String("Pedido") || d.contains(QLatin1String(" de abono"))
                   || (ticketFacturado && d == QLatin1String("Ticket"));
        });
        // (a ticket's repair order is typed: the list does not offer it)
        if (QLatin1String(m_docs[size_t(i)].tipo) == QLatin1String("Ticket"))
            destinos << QStringLiteral("Parte de Reparación");
        const QString destino = destinos[azar(0, int(destinos.size()) - 1)];
        const QString serie = otraSerie();
        const auto r = pasaEn(m_docs[size_t(i)], destino.toUtf8().constData(), serie);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "pasa " << m_docs[size_t(i)].tipo << ' ' << m_docs[size_t(i)].numero << ' ' << m_docs[size_t(i)].ano << ' '
                      << m_docs[size_t(i)].cliente.toStdString() << " a " << destino.toStdString() << ' ' << r.Numero << ' ' << r.Ano
                      << '\n';
        const int factura = facturaDe(i);
        if (destino == QLatin1String("Factura") && factura != -1) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.toStdString(),
                      Universal::kMsgDocYaFacturado.arg(nombrado(m_docs[size_t(i)]).Texto(), nombrado(m_docs[size_t(factura)]).Texto())
                          .toStdString());
            return;
        }
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const bool suya = !esVenta(i) && !llevaVentas(i);
        Doc d(tipoDe(destino), r.Ano, r.Numero, m_docs[size_t(i)].pagable);
        d.serie = serie;
        d.cliente = clienteDe(m_docs[size_t(i)].cliente, destino.toUtf8().constData());
        // Its payment's state is its source's (a ticket's invoice says taken; a repair order never
        // does, and a sale made of one holding sales says taken when they left nothing owed).
        d.cobrado = m_docs[size_t(i)].cobrado
                    || (destino == QLatin1String("Factura") && QLatin1String(m_docs[size_t(i)].tipo) == QLatin1String("Ticket"));
        if (QLatin1String(d.tipo) == QLatin1String("Reps") || QLatin1String(d.tipo) == QLatin1String("Pres"))
            d.cobrado = false;
        else if (!m_docs[size_t(i)].cobrado && generadoSoloLleva(m_docs[size_t(i)].tipo) && llevaVentas(i) && !generadoSoloLleva(d.tipo))
            d.cobrado = !grupo(i).count("Pendiente") || grupo(i).at("Pendiente") <= 0;
        d.lineas = m_docs[size_t(i)].lineas;
        d.final_ = m_docs[size_t(i)].final_;
        m_docs.push_back(d);
        // A ticket of a final discount or a withholding, reopened at the till, shows its payable.
        if (d.final_ && QLatin1String(d.tipo) == QLatin1String("Ticket")) {
            Tactil::Ticket t;
            t.Filas_Visibles = 8;
            t.Serie = d.serie;
            t.Ano = d.ano;
            t.Numero_Ticket = d.numero;
            EXPECT_TRUE(Tactil::Muestra_Ticket(t));
            EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), d.pagable) << "el ticket " << d.numero << " en la caja";
        }
        if (suya) {
            m_docs.back().cobrado = false;
            if (esVenta(int(m_docs.size()) - 1)) {
                apunta(m_docs.back(), {{"Pendiente", d.pagable}}, d.pagable);
                vende(m_docs.back(), d.lineas);
            }
        }
        m_docs[size_t(i)].destino = int(m_docs.size()) - 1;
    }

    // A quote or a repair part made at the desk: no sale until a sale document is made from it.
    // A repair order asked for as paid is refused, nothing saved: saved again without the mark,
    // it stays unpaid and the invoice made from it takes the payment.
    void presupuesto()
    {
        const qint64 netoLinea = azar(100, 20000);
        const char* tipo = azar(0, 3) == 0 ? "Reps" : "Pres";
        const bool cobrada = QLatin1String(tipo) == QLatin1String("Reps") && generadoActiva("reparacionCobrada") && azar(0, 1) == 0;
        auto d = documento(tipo, {{"B2", 1, double(netoLinea) / 100, 21}}, "Efectivo", cobrada);
        // (a new repair order opens with stock sign 0, as its menu opens it)
        if (QLatin1String(tipo) == QLatin1String("Reps"))
            d.Corrector = 0;
        Doc m {tipo, platform::Clock::today().year(), 0, conIva(netoLinea)};
        m.cobrado = false;
        m.cliente = paraCliente(d, unCliente());
        if (cobrada) {
            const qint32 antes = ultimo("Reps");
            const auto r = Universal::Graba_Documento(d);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, Universal::kMsgDocParteCobrado);
            EXPECT_EQ(ultimo("Reps"), antes);
            d.Cobrado = false;
        }
        m.numero = escritorio_test::graba(d).Numero;
        m.fecha = platform::Clock::today();
        m.lineas = lineaDesk(1, m.pagable);
        m_docs.push_back(m);
    }

    // A purchase order made from a sale document or a quote: it holds no sale, the source keeps its
    // own.
    void pedido()
    {
        const auto v = elige([](const Doc& d, int) {
            return d.pagable > 0 && !d.recibo && QLatin1String(d.tipo) != QLatin1String("Reps");
        });
        if (v.empty())
            return presupuesto();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const auto r = pasaEn(m_docs[size_t(i)], "Pedido", QString());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        m_docs[size_t(i)].pedido = int(m_pedidos.size());
        m_pedidos.emplace_back(i, r.Numero, r.Ano);
        // Its link names the order: it is passed on no further while the order exists.
        const Doc& d = m_docs[size_t(i)];
        const QString otro = Universal::Tipos_Pasar(QString::fromLatin1(d.tipo)).front();
        const auto otra = pasaEn(d, otro.toUtf8().constData(), QString());
        const bool femenina = QLatin1String(d.tipo) == QLatin1String("Fact");
        const char* nombre = femenina ? "La factura " : QLatin1String(d.tipo) == QLatin1String("Alb") ? "El albarán "
                                                      : QLatin1String(d.tipo) == QLatin1String("Pres") ? "El presupuesto "
                                                                                                         : "El ticket ";
        EXPECT_FALSE(otra.ok);
        EXPECT_EQ(otra.error.toStdString(),
                  (femenina ? Universal::kMsgDocOrigenPasada : Universal::kMsgDocOrigenPasado)
                      .arg(QString::fromUtf8(nombre) + QString::number(d.numero) + (d.serie.isEmpty() ? QString() : u'-' + d.serie))
                      .toStdString());
    }

    // A purchase order made from a sale deleted: the sale can be passed on again.
    void borraPedido()
    {
        std::vector<size_t> v;
        for (size_t k = 0; k < m_pedidos.size(); ++k)
            if (std::get<0>(m_pedidos[k]) != -1)
                v.push_back(k);
        if (v.empty())
            return pedido();
        auto& [i, numero, ano] = m_pedidos[v[size_t(azar(0, int(v.size()) - 1))]];
        const auto r = Universal::Borra_Documento(QStringLiteral("Ped"), numero, QString(), ano, 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        m_docs[size_t(i)].pedido = -1;
        i = -1;
    }

    // A document whose sale another holds now can't be deleted: refused, naming that one.
    void borraOrigen()
    {
        std::vector<int> v;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (!m_docs[i].borrado && m_docs[i].destino != -1)
                v.push_back(int(i));
        if (v.empty())
            return borra();
        const Doc& d = m_docs[size_t(v[size_t(azar(0, int(v.size()) - 1))])];
        const auto r = Universal::Borra_Documento(QString::fromLatin1(d.tipo), d.numero, d.serie, d.ano, 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), Universal::Mensaje_Venta_Pasada(nombrado(m_docs[size_t(d.destino)])).toStdString());
    }

    // Two of the chosen documents at random (`v` keeps them): what they took by method and their
    // payable together.
    std::pair<std::map<QString, qint64>, qint64> dosAlAzar(std::vector<int>& v)
    {
        std::shuffle(v.begin(), v.end(), m_azar);
        v.resize(2);
        std::map<QString, qint64> g;
        qint64 total = 0;
        for (int i : v) {
            for (const auto& [f, c] : grupo(i))
                g[f] += c;
            total += m_docs[size_t(i)].pagable;
        }
        return {g, total};
    }

    // Two of the first customer's tickets or delivery notes (of the unnamed series, holding their
    // own sale, paid in any way, a voucher's part included) grouped into one invoice.
    void agrupa()
    {
        const int ano = platform::Clock::today().year();
        const char* tipo = azar(0, 2) == 0 ? "Alb" : "Ticket";
        auto v = elige([this, ano, tipo](const Doc& d, int i) {
            // (a ticket holding an invoice's sale is never invoiced again)
            // (nor one with a final discount or a withholding of its own)
            return QLatin1String(d.tipo) == QLatin1String(tipo) && d.ano == ano && d.serie.isEmpty() && d.cliente == dias_tienda::kCliente
                   && d.pagable > 0 && conVale(grupo(i)) && facturaDe(i) == -1 && !d.final_;
        });
        if (v.size() < 2)
            return tiquet();
        auto [g, total] = dosAlAzar(v);
        // The window's rows: as the documents stand, their debt taken in cash, or all "Pendiente"
        // (what the documents took stays taken: the same as the first).
        int filas = azar(0, 2);
        // (an invoice holds three methods: more, its debt is taken in cash here)
        if (g.size() > 3)
            filas = 1;
        const bool cobra = filas == 1;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            for (const auto& [f, c] : espejo(g, cobra))
                std::cerr << "agrupa " << tipo << ' ' << m_docs[v[0]].numero << "+" << m_docs[v[1]].numero << " " << f.toStdString() << " "
                          << c << "\n";
        // Notes make a net invoice, its VAT rounded anew: the cents it differs by are left owed (or
        // taken off what is owed or paid in cash), a sale of its own on its last article.
        QString formaResto;
        qint64 resto = 0;
        const auto cuadra = [&formaResto, &resto](std::map<QString, qint64>& pagos, qint64 falta) {
            if (falta == 0)
                return;
            formaResto = QStringLiteral("Pendiente");
            if (falta < 0 && pagos[formaResto] + falta < 0 && pagos.count(QStringLiteral("Efectivo"))
                && pagos[QStringLiteral("Efectivo")] + falta >= 0)
                formaResto = QStringLiteral("Efectivo");
            pagos[formaResto] += falta;
            std::erase_if(pagos, [](const auto& x) { return x.second == 0; });
            resto = falta;
        };
        // (the window shows what the documents took apart: its rows hand over what is owed now)
        qint64 tomado = 0;
        for (const auto& [forma, c] : g)
            if (forma != QLatin1String("Pendiente") && c > 0)
                tomado += c;
        auto ahora = filas == 2 ? std::map<QString, qint64> {{"Pendiente", total}} : espejo(g, cobra);
        for (const auto& [forma, c] : g)
            if (forma != QLatin1String("Pendiente") && c > 0)
                ahora[forma] -= c;
        if (filas == 2)
            ahora["Pendiente"] -= tomado;
        std::erase_if(ahora, [](const auto& x) { return x.second <= 0; });
        // Tickets' invoice (prices with tax) now and then given a discount off its total, typed
        // with a decimal comma, of no more than they left owed: the debt falls by it.
        const bool tickets = QLatin1String(tipo) == QLatin1String("Ticket");
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        qint64 descuento = 0;
        if (tickets && debe > 0 && azar(0, 2) == 0) {
            descuento = azar(1, int(std::min<qint64>(debe, total / 5 + 1)));
            if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
                std::cerr << "agrupa descuento " << descuento << '\n';
        }
        const QString textoDescuento = QString::number(descuento / 100) + u',' + QStringLiteral("%1").arg(descuento % 100, 2, 10, QLatin1Char('0'));
        std::map<QString, qint64> propuesto;
        const auto r = DiasTiendaTest::agrupa(
            tipo, {m_docs[v[0]].numero, m_docs[v[1]].numero}, ano, ahora, true,
            [&cuadra, tomado](std::map<QString, qint64>& pagos, qint64 falta) { cuadra(pagos, falta - tomado); },
            Universal::Valor(textoDescuento), true, &propuesto);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        if (tickets) {
            // The window asks what they left owed less the discount, what they took shown apart.
            std::map<QString, qint64> pide;
            if (debe - descuento > 0)
                pide["Pendiente"] = debe - descuento;
            EXPECT_EQ(propuesto, pide) << "ventana de cobro de la factura agrupada";
            EXPECT_EQ(resto, -descuento) << "a pagar de la factura agrupada";
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA") && resto != 0)
            std::cerr << "agrupa " << tipo << " factura " << r.Numero << " redondeo " << resto << ' ' << formaResto.toStdString() << "\n";
        Doc f {"Fact", r.Ano, r.Numero, total + resto};
        f.agrupada = QLatin1String(tipo) == QLatin1String("Ticket");
        for (int i : v)
            f.lineas.insert(f.lineas.end(), m_docs[i].lineas.begin(), m_docs[i].lineas.end());
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA")) {
            std::cerr << "agrupa líneas";
            for (const Linea_Modelo& l : f.lineas)
                std::cerr << ' ' << l.codigo.toStdString() << '/' << l.importe;
            std::cerr << '\n';
        }
        if (cobra && g.count("Pendiente"))
            apunta(f, {{"Efectivo", g["Pendiente"]}, {"Pendiente", -g["Pendiente"]}}, 0);
        if (descuento != 0) {
            f.final_ = incluidoDe(f.lineas, descuento);
            // Its day sells the discount back, each line its share.
            const std::vector<qint64> partes = menosDelPagable(f.lineas, descuento);
            for (size_t k = 0; k < f.lineas.size(); ++k) {
                Linea_Modelo& l = f.lineas[k];
                if (partes[k] == 0)
                    continue;
                vende(f, {{l.codigo, 0, 0, partes[k], l.tasa}});
                l.importe += partes[k];
                l.parteFinal += partes[k];
                l.precio = 0;
            }
            apunta(f, {{formaResto, -descuento}}, -descuento);
            resto += descuento;
        }
        if (resto != 0) {
            ASSERT_FALSE(f.lineas.empty());
            Linea_Modelo& ultima = f.lineas.back();
            vende(f, {{ultima.codigo, 0, 0, resto, ultima.tasa}});
            ultima.importe += resto;
            if (ultima.uds == 1)
                ultima.precio += resto;
            apunta(f, {{formaResto, resto}}, resto);
        }
        m_docs.push_back(f);
        for (int i : v)
            m_docs[i].destino = int(m_docs.size()) - 1;
    }
    // A payment as `sencillo` takes it, or with a voucher's part.
    static bool conVale(std::map<QString, qint64> g)
    {
        g.erase(QStringLiteral("Vale"));
        return sencillo(g);
    }

    // Two tickets or delivery notes grouped into one invoice, paid through the window as it
    // proposes: what the documents took shown apart, what is owed now (what they left owed, and
    // the cents a net invoice's VAT rounds to) on account, nothing more taken.
    void agrupaPropuesta()
    {
        const int ano = platform::Clock::today().year();
        const char* tipo = azar(0, 2) == 0 ? "Alb" : "Ticket";
        auto v = elige([this, ano, tipo](const Doc& d, int i) {
            return QLatin1String(d.tipo) == QLatin1String(tipo) && d.ano == ano && d.serie.isEmpty() && d.cliente == dias_tienda::kCliente
                   && d.pagable > 0 && conVale(grupo(i)) && facturaDe(i) == -1;
        });
        if (v.size() < 2)
            return tiquet();
        auto [g, total] = dosAlAzar(v);
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        qint64 tomado = 0;
        for (const auto& [forma, c] : g)
            if (forma != QLatin1String("Pendiente") && c > 0)
                tomado += c;
        // The invoice as the grouping window makes it and opens the editor on it.
        const auto pendientes = FactSer::Acota(ano, QString::fromLatin1(tipo), dias_tienda::kCliente);
        ASSERT_TRUE(pendientes);
        std::vector<FactSer::Pendiente> elegidos;
        for (int i : v)
            for (const FactSer::Pendiente& p : *pendientes)
                if (p.Serie.isEmpty() && p.Numero == m_docs[size_t(i)].numero)
                    elegidos.push_back(p);
        ASSERT_EQ(elegidos.size(), v.size());
        QStringList perdidos;
        const FactSer::Factura_Agrupada agrupada =
            FactSer::Agrupa(ano, 1, elegidos, QLatin1String(tipo) == QLatin1String("Ticket"), &perdidos);
        ASSERT_TRUE(perdidos.isEmpty()) << perdidos.join(u' ').toStdString();
        auto f = facturaAgrupada(agrupada);
        ASSERT_FALSE(HasFailure()) << "el editor de la factura agrupada";
        escritorio_test::totales(f, false);
        // (a net invoice's rounding below what they left owed is not asked here)
        const qint64 resto = std::llround(Basico::Numero_Tecleado(f.A_Pagar) * 100) - total;
        if (resto < 0 && debe + resto < 0)
            return;
        const auto propuesto = filasOfrecidas(escritorio_test::documentoCobro(f));
        std::map<QString, qint64> esperado;
        if (debe + resto > 0)
            esperado[QStringLiteral("Pendiente")] = debe + resto;
        EXPECT_EQ(propuesto, esperado) << "ventana de cobro de la agrupada, tomado " << tomado;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "agrupaPropuesta " << tipo << ' ' << m_docs[size_t(v[0])].numero << '+' << m_docs[size_t(v[1])].numero
                      << " debe " << debe << " redondeo " << resto << '\n';
        const auto r = ventanaCobro(f, propuesto);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Doc d {"Fact", r.Ano, r.Numero, total + resto};
        d.agrupada = QLatin1String(tipo) == QLatin1String("Ticket");
        for (int i : v)
            d.lineas.insert(d.lineas.end(), m_docs[size_t(i)].lineas.begin(), m_docs[size_t(i)].lineas.end());
        if (resto != 0) {
            Linea_Modelo& ultima = d.lineas.back();
            vende(d, {{ultima.codigo, 0, 0, resto, ultima.tasa}});
            ultima.importe += resto;
            if (ultima.uds == 1)
                ultima.precio += resto;
            apunta(d, {{"Pendiente", resto}}, resto);
        }
        m_docs.push_back(d);
        for (int i : v)
            m_docs[size_t(i)].destino = int(m_docs.size()) - 1;
    }

    // --- Delivery notes with labour grouped into an invoice; the cards' surcharge ---------------

    // A desk delivery note of today for the first customer: units of B2 and one or two labour
    // lines, whole euros net at 21 % (its VAT whole cents), owed, paid in cash or by card through
    // the payment window.
    void albaranConObra()
    {
        const qint64 uds = azar(1, 3);
        const qint64 precio = 100 * qint64(azar(1, 40));
        std::vector<Universal::Linea_Obra> obra;
        std::vector<Linea_Modelo> obraModelo;
        for (int k = azar(1, 2); k > 0; --k) {
            const int horas = azar(1, 4);
            const int porHora = azar(10, 45);
            obra.push_back({k == 1 ? QStringLiteral("Oficial") : QStringLiteral("Ayudante"), double(horas), double(porHora), 0,
                            double(horas * porHora)});
            obraModelo.push_back({QString(), horas, 0, conIva(qint64(horas) * porHora * 100)});
        }
        auto d = escritorio_test::escritorio("Alb", "", {{"B2", double(uds), double(precio) / 100, 21}}, "Efectivo", false, false,
                                             false, 0, obra);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        paraCliente(d, dias_tienda::kCliente);
        Doc m {"Alb", platform::Clock::today().year(), 0, conIva(uds * precio)};
        m.lineas = {{QStringLiteral("B2"), uds, conIva(precio), conIva(uds * precio)}};
        m.obra = obraModelo;
        for (const Linea_Modelo& l : obraModelo)
            m.pagable += l.importe;
        EXPECT_EQ(generadoCentimos(d.A_Pagar), m.pagable) << "albarán con mano de obra";
        const int modo = azar(0, 2);
        const std::map<QString, qint64> pagos {{QString::fromLatin1(modo == 0 ? "Pendiente" : modo == 1 ? "Efectivo" : "Tarjeta"), m.pagable}};
        const auto r = ventanaCobro(d, pagos);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        m.numero = r.Numero;
        m.ano = r.Ano;
        m.conObra = true;
        m.cobrado = modo != 0;
        apunta(m, pagos, m.pagable);
        vende(m, m.lineas);
        vende(m, m.obra);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "albaranConObra " << m.numero << ' ' << m.pagable << ' ' << modo << '\n';
        m_docs.push_back(m);
    }

    // One or two of the first customer's pending delivery notes with labour (a new one made now
    // and then) grouped into one invoice as the grouping window makes it, saved through the payment
    // window as it proposes (what the notes left owed on account, nothing taken): the invoice holds
    // their lines and labour, no reader moves. Then, now and then, the invoice shown and saved
    // again as its window proposes, credited whole, or deleted (its notes pending again).
    void agrupaConObra()
    {
        const int ano = platform::Clock::today().year();
        const auto pendientesConObra = [this, ano] {
            std::vector<int> v;
            for (size_t i = 0; i < m_docs.size(); ++i)
                if (m_docs[i].conObra && QLatin1String(m_docs[i].tipo) == QLatin1String("Alb") && !m_docs[i].borrado
                    && m_docs[i].destino == -1 && m_docs[i].abono == -1 && m_docs[i].ano == ano)
                    v.push_back(int(i));
            return v;
        };
        if (pendientesConObra().empty() || azar(0, 2) == 0) {
            albaranConObra();
            if (HasFatalFailure())
                return;
        }
        auto v = pendientesConObra();
        ASSERT_FALSE(v.empty());
        std::shuffle(v.begin(), v.end(), m_azar);
        v.resize(std::min<size_t>(v.size(), size_t(azar(1, 2))));
        qint64 total = 0, debe = 0;
        size_t lineasObra = 0;
        for (int i : v) {
            total += m_docs[size_t(i)].pagable;
            const auto g = grupo(i);
            debe += g.count("Pendiente") ? g.at("Pendiente") : 0;
            lineasObra += m_docs[size_t(i)].obra.size();
        }
        const auto pendientes = FactSer::Acota(ano, QStringLiteral("Alb"), dias_tienda::kCliente);
        ASSERT_TRUE(pendientes);
        std::vector<FactSer::Pendiente> elegidos;
        for (int i : v)
            for (const FactSer::Pendiente& p : *pendientes)
                if (p.Serie.isEmpty() && p.Numero == m_docs[size_t(i)].numero)
                    elegidos.push_back(p);
        ASSERT_EQ(elegidos.size(), v.size()) << "albaranes con mano de obra pendientes";
        QStringList perdidos;
        const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(ano, 1, elegidos, false, &perdidos);
        ASSERT_TRUE(perdidos.isEmpty()) << perdidos.join(u' ').toStdString();
        EXPECT_EQ(agrupada.Obra.size(), lineasObra) << "mano de obra de la factura agrupada";
        auto f = facturaAgrupada(agrupada);
        ASSERT_FALSE(HasFailure()) << "el editor de la factura agrupada";
        escritorio_test::totales(f, false);
        EXPECT_EQ(generadoCentimos(f.A_Pagar), total) << "a pagar de la factura de albaranes con mano de obra";
        const auto propuesto = filasOfrecidas(escritorio_test::documentoCobro(f));
        std::map<QString, qint64> esperado;
        if (debe > 0)
            esperado[QStringLiteral("Pendiente")] = debe;
        EXPECT_EQ(propuesto, esperado) << "ventana de cobro de la factura de albaranes con mano de obra";
        const auto r = ventanaCobro(f, propuesto);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Doc d {"Fact", r.Ano, r.Numero, total};
        d.conObra = true;
        for (int i : v) {
            d.lineas.insert(d.lineas.end(), m_docs[size_t(i)].lineas.begin(), m_docs[size_t(i)].lineas.end());
            d.obra.insert(d.obra.end(), m_docs[size_t(i)].obra.begin(), m_docs[size_t(i)].obra.end());
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "agrupaConObra " << v.size() << " en " << r.Numero << ' ' << total << " debe " << debe << '\n';
        m_docs.push_back(d);
        const int factura = int(m_docs.size()) - 1;
        for (int i : v)
            m_docs[size_t(i)].destino = factura;
        const int luego = azar(0, 3);
        if (luego == 1)
            guardaConObra(factura);
        else if (luego == 2 && (generadoActiva("abonoDeDeuda") || debe == 0))
            abonaConObra(factura);
        else if (luego == 3)
            borraConObra(factura);
    }

    // Stored invoice `i` shown as the editor loads it (its payable as stored) and saved again as
    // its payment window proposes: nothing changes.
    void guardaConObra(int i)
    {
        Universal::Origen_Paso o = carga(m_docs[size_t(i)]);
        EXPECT_EQ(generadoCentimos(o.d.A_Pagar), m_docs[size_t(i)].pagable) << "mostrada";
        escritorio_test::totales(o.d, false);
        const auto propuesto = filasOfrecidas(escritorio_test::documentoCobro(o.d));
        EXPECT_EQ(propuesto, filasVentana(i, m_docs[size_t(i)].pagable)) << "ventana de cobro al guardarla otra vez";
        const auto r = ventanaCobro(o.d, propuesto);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }

    // Invoice `i` credited whole ("Factura de abono"): what it took given back in cash, what it
    // left owed cancelled on account, its lines and labour sold back.
    void abonaConObra(int i)
    {
        if (m_docs[size_t(i)].recibo)
            return;
        const Doc& f = m_docs[size_t(i)];
        const auto g = grupo(i);
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        const auto r = pasaEn(f, "Factura de abono", f.serie);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Doc d {"Fact", r.Ano, r.Numero, -f.pagable};
        d.serie = f.serie;
        d.cliente = f.cliente;
        d.conObra = true;
        for (const auto& [desde, hacia] : {std::pair {&f.lineas, &d.lineas}, std::pair {&f.obra, &d.obra}})
            for (Linea_Modelo l : *desde) {
                l.uds = -l.uds;
                l.importe = -l.importe;
                hacia->push_back(l);
            }
        vende(d, d.lineas);
        vende(d, d.obra);
        const qint64 aCuenta = std::min(debe, f.pagable);
        std::map<QString, qint64> partes {{"Efectivo", -(f.pagable - aCuenta)}, {"Pendiente", -aCuenta}};
        std::erase_if(partes, [](const auto& x) { return x.second == 0; });
        d.cobrado = aCuenta == 0;
        d.forma = partes.size() != 1 ? nullptr : aCuenta == 0 ? "Efectivo" : "Pendiente";
        d.esAbono = true;
        apunta(d, partes, -f.pagable);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "abonaConObra " << f.numero << " en " << r.Numero << " debe " << debe << '\n';
        m_docs.push_back(d);
        m_docs[size_t(i)].abono = int(m_docs.size()) - 1;
    }

    // Invoice `i` deleted: its notes pending again, their labour sold again with their lines.
    void borraConObra(int i)
    {
        std::vector<int> notas;
        for (size_t j = 0; j < m_docs.size(); ++j)
            if (m_docs[j].destino == i)
                notas.push_back(int(j));
        borra(i);
        if (HasFatalFailure() || !m_docs[size_t(i)].borrado)
            return;
        vende(m_docs[size_t(i)], m_docs[size_t(i)].obra, -1);
        for (int j : notas)
            vende(m_docs[size_t(i)], m_docs[size_t(j)].obra);
    }

    // A customer's card given the equivalence surcharge, or relieved of it: every desk invoice and
    // delivery note stored for him is shown at the payable it was stored with, and what the other
    // operations make of them later (saved again, passed on, credited) keeps the taxes they charged.
    void cambiaRecargo()
    {
        const auto& c = clientes();
        const size_t k = size_t(azar(0, int(c.size()) - 1));
        const QString codigo = QString::number(k + 1);
        const auto leido = Clientes::Lee_Cliente(codigo);
        ASSERT_TRUE(leido);
        Clientes::Cliente ficha = *leido;
        const bool tenia = ficha.numero(QStringLiteral("REq")) == 1;
        ficha.pon(QStringLiteral("REq"), tenia ? 0 : 1);
        ASSERT_FALSE(Clientes::Graba_Cliente(ficha, codigo, true, {}, {}, leido));
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "cambiaRecargo " << c[k].toStdString() << (tenia ? " sin" : " con") << '\n';
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
        for (const Doc& d : m_docs) {
            const QLatin1String tipo(d.tipo);
            if (d.borrado || d.numero <= 0 || d.cliente != c[k] || (tipo != QLatin1String("Fact") && tipo != QLatin1String("Alb")))
                continue;
            auto ano = Universal::Abre_Ano(d.ano);
            ASSERT_TRUE(ano);
            const QVariant guardado = ano->scalar(QStringLiteral("SELECT %1 FROM Gral%2 WHERE Numero = ? AND IFNULL(Serie, '') = ?")
                                                      .arg(total, QString::fromLatin1(d.tipo)),
                                                  {d.numero, d.serie});
            ASSERT_TRUE(guardado.isValid()) << d.tipo << ' ' << d.numero;
            const Universal::Origen_Paso o = carga(d);
            EXPECT_EQ(generadoCentimos(o.d.A_Pagar), Cierre2::Centimos(guardado.toDouble()))
                << "mostrado tras cambiar el recargo de la ficha: " << d.tipo << ' ' << d.numero << '/' << d.ano;
        }
        // One of this year's holding its sale saved again unchanged through its window as it
        // proposes: it keeps the payable and taxes it was stored with.
        std::vector<int> v;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            const QLatin1String tipo(d.tipo);
            if (!d.borrado && d.numero > 0 && d.cliente == c[k] && (tipo == QLatin1String("Fact") || tipo == QLatin1String("Alb"))
                && d.destino == -1 && d.abono == -1 && d.pedido == -1 && !d.intermedio && !d.recibo
                && d.ano == platform::Clock::today().year())
                v.push_back(int(i));
        }
        if (v.empty())
            return;
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const QString impuestos = impuestosGuardados(m_docs[size_t(i)]);
        guardaPropuesta(i, false);
        EXPECT_EQ(impuestosGuardados(m_docs[size_t(i)]).toStdString(), impuestos.toStdString())
            << "guardado otra vez tras cambiar el recargo de la ficha: " << etiqueta(m_docs[size_t(i)]).toStdString();
    }

    // What a sale document still owes paid on a later visit through the payment window: whole or
    // in part, in cash, by card or with a voucher (what it leaves stays owed).
    void cobraDespues()
    {
        const auto v = elige([this](const Doc& d, int i) {
            const auto g = grupo(i);
            return esVenta(i) && g.count("Pendiente") && g.at("Pendiente") > 0 && sencillo(g);
        });
        if (v.empty())
            return factura();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const auto g = grupo(i);
        const qint64 debe = g.at("Pendiente");
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA")) {
            std::cerr << "cobra " << m_docs[i].tipo << ' ' << m_docs[i].numero << ' ' << m_docs[i].ano << ':';
            for (size_t j = 0; j < m_docs.size(); ++j)
                std::cerr << " [" << j << ' ' << m_docs[j].tipo << m_docs[j].numero << '/' << m_docs[j].ano << " ->" << m_docs[j].destino
                          << (m_docs[j].borrado ? " borrado" : "") << ']';
            std::cerr << '\n';
            for (const auto& [f, c] : g)
                std::cerr << "  " << f.toStdString() << ' ' << c << '\n';
        }
        QString forma = QStringLiteral("Efectivo");
        qint64 paga = debe;
        std::optional<Vales::Vale_Elegido> vale;
        const int modo = azar(0, 3);
        if (modo == 1 || (modo == 2 && azar(0, 1) == 0))
            paga = std::max<qint64>(1, debe * azar(1, 9) / 10);
        if (modo == 2)
            forma = QStringLiteral("Tarjeta");
        if (modo == 3) {
            // (a voucher worth no more than the debt)
            std::vector<size_t> caben;
            for (size_t k = 0; k < m_vales.size(); ++k)
                if (m_vales[k].second <= debe)
                    caben.push_back(k);
            if (!caben.empty()) {
                const size_t k = caben[size_t(azar(0, int(caben.size()) - 1))];
                vale = m_vales[k].first;
                paga = m_vales[k].second;
                forma = QStringLiteral("Vale");
                m_vales.erase(m_vales.begin() + qsizetype(k));
            }
        }
        auto filas = filasVentana(i, m_docs[size_t(i)].pagable);
        filas[forma] += paga;
        filas["Pendiente"] -= paga;
        std::erase_if(filas, [](const auto& x) { return x.second == 0; });
        Universal::Origen_Paso o = carga(m_docs[i]);
        escritorio_test::totales(o.d, false);
        // (four methods, cash, card, a voucher for part of the debt and the rest owed, fit: the
        // cash one is the document's method, out of the three slots)
        const auto r = ventanaCobro(o.d, filas, vale);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        apunta(m_docs[i], {{forma, paga}, {"Pendiente", -paga}}, 0);
        if (vale) {
            m_docs[i].vale = vale;
            m_docs[i].importeVale = paga;
            m_docs[i].fechaVale = platform::Clock::today();
        }
        m_docs[i].cobrado = true;
        m_docs[i].forma = nullptr;
    }

    // A payment on account, in cash or by card (booked to the cash box, not in the drawer).
    void entrega()
    {
        const qint64 importe = azar(100, 5000);
        const bool tarjeta = azar(0, 2) == 0;
        const QString cliente = unCliente();
        Entregas::Entrega e {cliente, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")),
                             tarjeta ? QStringLiteral("Tarjeta") : QStringLiteral("Efectivo"),
                             Basico::Importe_SQL(double(importe) / 100).replace(u'.', u',')};
        ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
        (tarjeta ? m_dias[platform::Clock::today()].Movimientos_Tarjeta : m_dias[platform::Clock::today()].Movimientos) += importe;
        const int ano = platform::Clock::today().year();
        const auto deAno = std::count_if(m_entregas.begin(), m_entregas.end(), [ano](const Entrega_Modelo& x) { return x.ano == ano; });
        m_entregas.push_back({ano, qint32(deAno + 1), importe, tarjeta, platform::Clock::today(), cliente});
    }

    // A payment on account of an earlier day changed today: the difference is money of today.
    void cambiaEntrega()
    {
        if (m_entregas.empty())
            return entrega();
        Entrega_Modelo& x = m_entregas[size_t(azar(0, int(m_entregas.size()) - 1))];
        const auto guardada = Entregas::Lee_Entrega(x.id, x.ano);
        ASSERT_TRUE(guardada);
        const qint64 nuevo = azar(100, 5000);
        Entregas::Entrega e = *guardada;
        e.importe = Basico::Importe_SQL(double(nuevo) / 100).replace(u'.', u',');
        ASSERT_EQ(Entregas::Graba_Entrega({x.id, x.ano, *guardada}, e), std::nullopt);
        Dia& hoy = m_dias[platform::Clock::today()];
        (x.tarjeta ? hoy.Movimientos_Tarjeta : hoy.Movimientos) += nuevo - x.importe;
        x.importe = nuevo;
    }

    // A desk invoice (or credit note) given another date of its year: what it recorded on its
    // old date goes to the new one, as a document dated there would record it.
    // A till ticket too, at the desk; either into the other year now and then (its file and
    // number those of the new date's year).
    void refecha()
    {
        const QDate hoy = platform::Clock::today();
        const bool otroAno = azar(0, 3) == 0;
        const auto v = elige([this, hoy, otroAno](const Doc& d, int i) {
            const bool ticket = QLatin1String(d.tipo) == QLatin1String("Ticket") && !d.vale && !d.emitido && !d.lineas.empty();
            return ((QLatin1String(d.tipo) == QLatin1String("Fact") && d.forma) || ticket) && !d.recibo && (otroAno || d.ano == hoy.year())
                   && !llevaVentas(i) && std::none_of(m_docs.begin(), m_docs.end(), [i](const Doc& x) { return x.destino == i; });
        });
        if (v.empty())
            return factura();
        Doc& d = m_docs[size_t(v[size_t(azar(0, int(v.size()) - 1))])];
        std::vector<QDate> dias;
        for (const auto& [dia, x] : m_dias)
            if ((dia.year() == d.ano) != otroAno && dia <= hoy && dia != d.fecha)
                dias.push_back(dia);
        if (dias.empty())
            return factura();
        const QDate nueva = dias[size_t(azar(0, int(dias.size()) - 1))];
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "refecha " << d.tipo << ' ' << d.numero << ' ' << d.ano << ' ' << generadoDia(d.fecha) << " -> " << generadoDia(nueva)
                      << '\n';
        Universal::Origen_Paso o = carga(d);
        o.d.doc.Fecha = nueva;
        escritorio_test::totales(o.d, false);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok);
        d.numero = r.Numero;
        d.ano = r.Ano;
        const Doc::Aporte movido = d.porDia[d.fecha];
        d.porDia.erase(d.fecha);
        std::map<QString, qint64> menos;
        for (const auto& [forma, c] : movido.partes)
            menos[forma] = -c;
        sumaDia(d.fecha, -movido.venta, menos);
        sumaDia(nueva, movido.venta, movido.partes);
        Doc::Aporte& alli = d.porDia[nueva];
        alli.venta += movido.venta;
        for (const auto& [forma, c] : movido.partes)
            alli.partes[forma] += c;
        for (const auto& [codigo, x] : movido.articulos) {
            alli.articulos[codigo].first += x.first;
            alli.articulos[codigo].second += x.second;
        }
        for (const auto& [tasa, c] : movido.tasas)
            alli.tasas[tasa] += c;
        d.fecha = nueva;
    }

    // A till ticket of an earlier day reopened at the till and changed: a line's price (higher or
    // lower) or units, a line taken off or one added, or a line swapped for another of the same
    // amount (another article, rate or units); saved through the payment window, its rows as they
    // stood and the difference handed over now. A held one is paid whole now, changed or not. Its
    // day keeps what it sold; today sells (or takes back) the difference. A ticket another
    // document holds (passed on, grouped) is refused, naming that one. `forzado`: that ticket,
    // of any earlier day or today; true when a change was saved.
    bool editaTicket(int forzado = -1)
    {
        const QDate hoy = platform::Clock::today();
        const auto editable = [this, hoy, forzado](const Doc& d, int i) {
            return QLatin1String(d.tipo) == QLatin1String("Ticket") && d.ano == hoy.year() && (d.fecha < hoy || forzado == i)
                   && d.pagable > 0 && d.abono == -1 && !d.vale && !d.emitido && !d.lineas.empty() && sencillo(grupo(i)) && !llevaVentas(i)
                   // (lines of a desk document passed into it are known by their amount alone)
                   && std::all_of(d.lineas.begin(), d.lineas.end(), [](const Linea_Modelo& l) { return l.precio != 0; });
        };
        if (!generadoActiva("lineasDelDia")) {
            tiquet();
            return false;
        }
        if (forzado == -1 && azar(0, 3) == 0 && ticketRetenido())
            return false;
        const auto v = forzado != -1 ? std::vector<int> {forzado} : elige(editable, true);
        if (v.empty() || !editable(m_docs[size_t(v[0])], v[0])) {
            tiquet();
            return false;
        }
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        Doc& d = m_docs[size_t(i)];
        Tactil::Ticket t = muestra(d);
        if (::testing::Test::HasFatalFailure())
            return false;
        std::vector<Linea_Modelo> nuevas = d.lineas;
        int modo = azar(0, d.espera ? 5 : 4);
        if (modo == 4 && !mismoImporte())
            modo = 3;
        if (modo == 0 || modo == 1 || (modo == 2 && nuevas.size() == 2)) {
            cambiaLineaTactil(t, nuevas, modo);
        } else if (modo == 4) {
            cambiaArticuloTactil(t, nuevas);
        } else if (modo != 5) {
            anadeLineaTactil(t, nuevas);
        }
        qint64 nuevo = 0;
        for (Linea_Modelo& l : nuevas)
            nuevo += l.importe = l.uds * l.precio;
        const qint64 diferencia = nuevo - d.pagable;
        std::map<QString, qint64> filas, partes;
        if (d.espera) {
            // (held: the whole payable handed over now, any way but a voucher)
            std::optional<Vales::Vale_Elegido> vale;
            qint64 cambio = 0;
            filas = pago(nuevo, true, false, vale, cambio);
            partes = neto(filas, cambio);
        } else {
            filas = grupo(i);
            const QString forma = formaDiferencia(filas, diferencia);
            if (forma.isEmpty())
                return false;
            filas[forma] += diferencia;
            std::erase_if(filas, [](const auto& x) { return x.second == 0; });
            partes = {{forma, diferencia}};
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "editaTicket " << d.numero << " modo " << modo << (d.espera ? " en espera " : " ") << d.pagable << " -> " << nuevo
                      << '\n';
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(filas), o, cobroTactil::Pasos());
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        if (!fin.ok)
            return false;
        apunta(d, partes, diferencia);
        // Today's articles: the new lines less the old.
        vende(d, d.lineas, -1);
        vende(d, nuevas);
        d.lineas = nuevas;
        d.pagable = nuevo;
        d.espera = false;
        return true;
    }

    // The stored ticket as the till shows it, its lines those of the model.
    static Tactil::Ticket muestra(const Doc& d)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Serie = d.serie;
        t.Ano = d.ano;
        t.Numero_Ticket = d.numero;
        EXPECT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(t.Num_Lineas, int(d.lineas.size()));
        return t;
    }

    // A line of the till's ticket changed: its price (`modo` 0), its units (1) or taken off (2).
    void cambiaLineaTactil(Tactil::Ticket& t, std::vector<Linea_Modelo>& nuevas, int modo)
    {
        const int k = azar(0, int(nuevas.size()) - 1);
        ASSERT_TRUE(Tactil::Selecciona_Linea(t, k));
        if (modo == 0) {
            qint64 precio = azar(50, 9000);
            if (precio == nuevas[k].precio)
                ++precio;
            t.Visor = Basico::Importe_SQL(double(precio) / 100).replace(u'.', u',');
            Tactil::Tecla_PVP(t);
            nuevas[k].precio = precio;
        } else if (modo == 1) {
            const qint64 uds = nuevas[k].uds == 3 ? azar(1, 2) : nuevas[k].uds + 1;
            t.Visor = QString::number(uds);
            Tactil::Tecla_Uds(t);
            nuevas[k].uds = uds;
        } else {
            Tactil::Borra_Linea_Actual(t);
            nuevas.erase(nuevas.begin() + k);
        }
    }

    // A line typed at the till: `uds` of `codigo` at `precio` cents with tax, at `tasa`.
    static void lineaTactil(Tactil::Ticket& t, const QString& codigo, qint64 uds, qint64 precio, int tasa)
    {
        Tactil::Nueva_Linea_Entrada(t);
        t.Fila_Entrada = {codigo, codigo, QString::number(uds), QString::number(double(precio) / 100, 'f', 2), QString(),
                          QString::number(double(uds * precio) / 100, 'f', 2)};
        t.Tasa_Articulo = tasa;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
    }

    // A line of another article added at the till.
    void anadeLineaTactil(Tactil::Ticket& t, std::vector<Linea_Modelo>& nuevas)
    {
        const qint64 precio = azar(50, 9000);
        const QString codigo = QString::fromLatin1(nuevas[0].codigo == QLatin1String("A1") ? "B2" : "A1");
        lineaTactil(t, codigo, 1, precio, 21);
        nuevas.push_back({codigo, 1, precio, precio});
    }

    // A line of the till's ticket swapped for one of the same amount: another article, at
    // another rate now and then, and twice the units at half the price or the other way round
    // when they divide (taken off, the new one typed last).
    void cambiaArticuloTactil(Tactil::Ticket& t, std::vector<Linea_Modelo>& nuevas)
    {
        const int k = azar(0, int(nuevas.size()) - 1);
        Linea_Modelo l = nuevas[size_t(k)];
        const std::array<const char*, 3> codigos {"A1", "B2", "C3"};
        QString codigo;
        do
            codigo = QString::fromLatin1(codigos[size_t(azar(0, 2))]);
        while (codigo == l.codigo);
        l.codigo = codigo;
        l.tasa = azar(0, 1) == 0 ? 21 : 10;
        if (azar(0, 1) == 0) {
            if (l.uds == 1 && l.precio % 2 == 0) {
                l.uds = 2;
                l.precio /= 2;
            } else if (l.uds == 2) {
                l.uds = 1;
                l.precio *= 2;
            }
        }
        ASSERT_TRUE(Tactil::Selecciona_Linea(t, k));
        Tactil::Borra_Linea_Actual(t);
        lineaTactil(t, l.codigo, l.uds, l.precio, l.tasa);
        nuevas.erase(nuevas.begin() + k);
        nuevas.push_back(l);
    }

    // A ticket another document holds now (passed on, grouped) reopened at the till and changed:
    // refused, naming that document, nothing saved. False when there is none.
    bool ticketRetenido()
    {
        const int ano = platform::Clock::today().year();
        std::vector<int> v;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            if (!d.borrado && d.destino != -1 && QLatin1String(d.tipo) == QLatin1String("Ticket") && d.ano == ano && d.pagable > 0
                && !d.lineas.empty() && std::all_of(d.lineas.begin(), d.lineas.end(), [](const Linea_Modelo& l) { return l.precio != 0; }))
                v.push_back(int(i));
        }
        if (v.empty())
            return false;
        const Doc& d = m_docs[size_t(v[size_t(azar(0, int(v.size()) - 1))])];
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "ticketRetenido " << d.numero << " en " << nombrado(m_docs[size_t(d.destino)]).Texto().toStdString() << '\n';
        Tactil::Ticket t = muestra(d);
        std::vector<Linea_Modelo> nuevas = d.lineas;
        anadeLineaTactil(t, nuevas);
        qint64 total = 0;
        for (const Linea_Modelo& l : nuevas)
            total += l.importe;
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin =
            cobroTactil::Finaliza_Venta(t, m_nombres, textos({{"Efectivo", total}}), o, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error.toStdString(), Tactil::kMsgTicketRetenido.arg(nombrado(m_docs[size_t(d.destino)]).Texto_A()).toStdString());
        return true;
    }

    // A ticket, note or invoice passed into a quote or a repair order (which another document may
    // have taken on since) changed at the desk: a line's units or price, or a line added: refused,
    // naming the quote or repair order, nothing saved. False when there is none.
    bool fuenteRetenida()
    {
        std::vector<int> v;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            if (!d.borrado && esVenta(int(i)) && d.destino != -1 && !m_docs[size_t(d.destino)].borrado
                && generadoSoloLleva(m_docs[size_t(d.destino)].tipo))
                v.push_back(int(i));
        }
        if (v.empty())
            return false;
        const Doc& d = m_docs[size_t(v[size_t(azar(0, int(v.size()) - 1))])];
        Universal::Origen_Paso o = carga(d);
        if (o.d.doc.Lineas.empty())
            return false;
        const int modo = azar(0, 2);
        if (modo == 2) {
            lineaMas(o.d, kGeneradoArticulos[size_t(azar(0, 2))]);
        } else {
            // (a line of units: a grouped invoice's line naming its ticket sells nothing)
            const auto vendida = std::find_if(o.d.doc.Lineas.begin(), o.d.doc.Lineas.end(),
                                              [](const Universal::Linea& x) { return Basico::Numero_Tecleado(x[3]) != 0; });
            if (vendida == o.d.doc.Lineas.end())
                return false;
            Universal::Linea& l = *vendida;
            if (modo == 0)
                l[3] = QString::number(Basico::Numero_Tecleado(l[3]) + azar(1, 7));
            else
                l[4] = Basico::Numero_SQL(Basico::Numero_Tecleado(l[4]) + double(azar(1, 2000)) / 100);
            l[6] = Basico::Numero_SQL(Universal::Importe_Linea(Basico::Numero_Tecleado(l[4]), Basico::Numero_Tecleado(l[3]),
                                                               Basico::Numero_Tecleado(l[5])));
        }
        escritorio_test::totales(o.d, false);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "fuenteRetenida " << d.tipo << ' ' << d.numero << " modo " << modo << " en "
                      << nombrado(m_docs[size_t(d.destino)]).Texto().toStdString() << '\n';
        const auto r = Universal::Graba_Documento(o.d);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), Universal::Mensaje_Venta_Retenida(nombrado(m_docs[size_t(d.destino)])).toStdString());
        return true;
    }

    // A ticket held at the till ("Espera"): a sale of its day, nothing taken, nobody owing it.
    void espera()
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        const QString cliente = unCliente();
        t.Cliente = cliente;
        std::vector<Linea_Modelo> lineas;
        qint64 total = 0;
        for (int i = azar(1, 2); i > 0; --i) {
            const qint64 precio = azar(50, 9000);
            const QString codigo = QString::fromLatin1(i == 1 ? "A1" : "B2");
            lineaTactil(t, codigo, 1, precio, 21);
            lineas.push_back({codigo, 1, precio, precio});
            total += precio;
        }
        const Tactil::Resultado r = Tactil::Deja_En_Espera(t);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        Doc d {"Ticket", platform::Clock::today().year(), r.Numero, total};
        d.cliente = cliente;
        d.lineas = lineas;
        d.espera = true;
        d.cobrado = false;
        apunta(d, {}, total);
        vende(d, d.lineas);
        m_docs.push_back(d);
    }

    // A till working on an older copy: a ticket shown at one till, then changed at another (its
    // lines, through the payment window) or deleted there; the first changes the lines of what it
    // shows and saves through the payment window: refused, saying what happened, nothing saved.
    void copiaAntigua()
    {
        if (azar(0, 2) == 0)
            return copiaAntiguaEscritorio();
        const QDate hoy = platform::Clock::today();
        const auto v = elige([this, hoy](const Doc& d, int i) {
            const auto g = grupo(i);
            return QLatin1String(d.tipo) == QLatin1String("Ticket") && d.ano == hoy.year() && d.pagable > 0 && d.abono == -1 && !d.vale
                   && !d.emitido && !d.lineas.empty() && sencillo(g) && !g.count("Pendiente") && !llevaVentas(i)
                   && std::all_of(d.lineas.begin(), d.lineas.end(), [](const Linea_Modelo& l) { return l.precio != 0; });
        });
        if (v.empty())
            return tiquet();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const Doc leido = m_docs[size_t(i)];
        const auto visto = grupo(i);
        Tactil::Ticket copia = muestra(leido);
        if (::testing::Test::HasFatalFailure())
            return;
        const bool borrado = azar(0, 2) == 0;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "copiaAntigua " << leido.numero << (borrado ? " borrado" : " cambiado") << '\n';
        if (borrado)
            borra(i);
        else if (!editaTicket(i))
            return;
        if (::testing::Test::HasFailure())
            return;
        // The older copy's own change of lines (one added, or one swapped for another of the same
        // amount), its rows as they stood when read and the difference in cash.
        std::vector<Linea_Modelo> nuevas = leido.lineas;
        if (azar(0, 1) == 0)
            cambiaArticuloTactil(copia, nuevas);
        else
            anadeLineaTactil(copia, nuevas);
        qint64 nuevo = 0;
        for (Linea_Modelo& l : nuevas)
            nuevo += l.importe = l.uds * l.precio;
        auto filas = visto;
        filas["Efectivo"] += nuevo - leido.pagable;
        std::erase_if(filas, [](const auto& x) { return x.second == 0; });
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(copia, m_nombres, textos(filas), o, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error.toStdString(),
                  (borrado ? Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), leido.numero, leido.serie)
                           : Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), leido.numero, leido.serie))
                      .toStdString());
    }

    // The same at the desk: an invoice the editor holds, then changed (saved by the editor) or
    // deleted from another; the first raises its line's price and saves: refused, nothing saved.
    void copiaAntiguaEscritorio()
    {
        const QDate hoy = platform::Clock::today();
        const auto v = elige([hoy](const Doc& d, int) {
            return QLatin1String(d.tipo) == QLatin1String("Fact") && d.forma && d.abono == -1 && !d.recibo && d.pagable > 0
                   && d.ano == hoy.year();
        });
        if (v.empty())
            return factura();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const Doc leido = m_docs[size_t(i)];
        Universal::Origen_Paso copia = carga(leido);
        const auto guardado = Universal::Lee_Documento(QStringLiteral("Fact"), leido.numero, leido.serie, leido.ano, Basico::Moneda_Activa);
        ASSERT_TRUE(guardado);
        copia.d.Sello_Leido = guardado->Sello;
        if (copia.d.doc.Lineas.size() != 1)
            return;
        const bool borrado = azar(0, 2) == 0;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "copiaAntiguaEscritorio " << leido.numero << (borrado ? " borrado" : " cambiado") << '\n';
        if (borrado)
            borra(i);
        else if (!edita(i))
            return;
        if (::testing::Test::HasFailure())
            return;
        const qint64 precio = std::llround(Basico::Numero_Tecleado(copia.d.doc.Lineas[0][4]) * 100) + azar(100, 2000);
        copia.d.doc.Lineas[0][4] = Basico::Numero_SQL(double(precio) / 100);
        copia.d.doc.Lineas[0][6] = Basico::Numero_SQL(double(precio * leido.uds) / 100);
        escritorio_test::totales(copia.d, false);
        const auto r = Universal::Graba_Documento(copia.d);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), (borrado ? Universal::Mensaje_Eliminado(QStringLiteral("Fact"), leido.numero, leido.serie)
                                                  : Universal::Mensaje_Cambiado(QStringLiteral("Fact"), leido.numero, leido.serie))
                                             .toStdString());
    }

    // An invoice grouping tickets changed at the desk on a later day, saved through the payment
    // window: a line's price, a line swapped for another article of the same amount, or a line
    // taken off; its rows as they stood and the difference handed over now. The tickets' days keep
    // what they sold; today sells (or takes back) the difference.
    void editaAgrupada()
    {
        const QDate hoy = platform::Clock::today();
        const auto v = elige([this, hoy](const Doc& d, int i) {
            return d.agrupada && d.abono == -1 && !d.recibo && d.ano == hoy.year() && d.fecha < hoy && sencillo(grupo(i)) && !d.final_;
        });
        if (v.empty())
            return agrupa();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        Doc& f = m_docs[size_t(i)];
        Universal::Origen_Paso o = carga(f);
        ASSERT_TRUE(o.d.Iva_Incluido);
        // The lines it shows are the model's (code and amount), whichever order.
        // (the grouping's text lines, of no article and no amount, left as they are)
        std::vector<std::pair<QString, qint64>> leidas, modelo;
        std::vector<size_t> filas;
        for (size_t x = 0; x < o.d.doc.Lineas.size(); ++x)
            if (const Universal::Linea& l = o.d.doc.Lineas[x]; !l[1].isEmpty() || generadoCentimos(l[6]) != 0) {
                leidas.emplace_back(l[1], generadoCentimos(l[6]));
                filas.push_back(x);
            }
        for (const Linea_Modelo& l : f.lineas)
            modelo.emplace_back(l.codigo, l.importe);
        auto ordenadas = leidas;
        std::sort(ordenadas.begin(), ordenadas.end());
        std::sort(modelo.begin(), modelo.end());
        ASSERT_EQ(ordenadas, modelo);
        const int k = azar(0, int(leidas.size()) - 1);
        const auto m = std::find_if(f.lineas.begin(), f.lineas.end(),
                                    [&](const Linea_Modelo& l) { return l.codigo == leidas[size_t(k)].first && l.importe == leidas[size_t(k)].second; });
        std::vector<Linea_Modelo> nuevas = f.lineas;
        Linea_Modelo& l = nuevas[size_t(m - f.lineas.begin())];
        int modo = azar(0, leidas.size() > 1 ? 2 : 1);
        const bool propia = std::any_of(f.propio.begin(), f.propio.end(), [](const auto& x) { return x.second != 0; });
        if (modo == 1 && ((!propia && !generadoActiva("agrupadaMismoImporte")) || !mismoImporte()))
            modo = 0;
        // (a line the model holds by its amount alone is swapped at the price it shows, when that
        // price gives its amount)
        if (modo == 1 && l.uds * l.precio != l.importe) {
            const qint64 precio = generadoCentimos(o.d.doc.Lineas[filas[size_t(k)]][4]);
            if (l.uds * precio == l.importe)
                l.precio = precio;
            else
                modo = 0;
        }
        if (modo == 2) {
            o.d.doc.Lineas.erase(o.d.doc.Lineas.begin() + qsizetype(filas[size_t(k)]));
            nuevas.erase(nuevas.begin() + (m - f.lineas.begin()));
        } else {
            if (modo == 0) {
                qint64 precio = azar(50, 9000);
                if (precio == l.precio)
                    ++precio;
                l.precio = precio;
                l.importe = l.uds * precio;
            } else {
                l.codigo = QString::fromLatin1(l.codigo == QLatin1String("C3") ? "A1" : "C3");
            }
            o.d.doc.Lineas[filas[size_t(k)]] = escritorio_test::escritorio("Fact", "", {{l.codigo.toLatin1().constData(), double(l.uds),
                                                                                   double(l.precio) / 100, double(l.tasa)}},
                                                                    "Efectivo", true, true)
                                            .doc.Lineas.front();
        }
        escritorio_test::totales(o.d, false);
        qint64 nuevo = 0;
        for (const Linea_Modelo& x : nuevas)
            nuevo += x.importe;
        const qint64 diferencia = nuevo - f.pagable;
        auto pagos = grupo(i);
        const QString forma = formaDiferencia(pagos, diferencia);
        if (forma.isEmpty())
            return;
        std::map<QString, qint64> partes;
        pagos = filasCambio(i, nuevo, forma, pagos, partes);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "editaAgrupada " << f.numero << " modo " << modo << ' ' << f.pagable << " -> " << nuevo << ' ' << forma.toStdString()
                      << '\n';
        const auto r = ventanaCobro(o.d, pagos);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        apunta(f, partes, diferencia);
        vende(f, f.lineas, -1);
        vende(f, nuevas);
        f.lineas = nuevas;
        f.pagable = nuevo;
    }

    // An owed part asked for the cash customer at the till or at the desk (through the payment
    // window, or a desk invoice saved not collected, its method "Pendiente" or, on an odd price,
    // "Efectivo"): refused, nothing saved.
    void contadoPendiente()
    {
        const qint64 precio = azar(200, 5000);
        if (const int donde = azar(0, 2); donde > 0) {
            const QString contado = QStringLiteral("VENTAS CONTADO");
            const bool ventana = donde == 1;
            auto f = documento("Fact", {{"B2", 1, double(precio) / 100, 21}}, ventana || precio % 2 ? "Efectivo" : "Pendiente",
                               ventana);
            f.doc.Cliente = contado;
            f.doc.CodCli.reset();
            f.doc.Serie = f.Serie_Cargada = otraSerie();
            if (ventana) {
                // As the payment window hands it to the save: part in cash, the rest owed.
                const qint64 total = conIva(precio);
                f.Forma_Pago = QStringLiteral("Mixto");
                f.doc.FPago = {QStringLiteral("Efectivo"), QStringLiteral("Pendiente"), QString()};
                f.doc.IPago = {double(total / 2) / 100, double(total - total / 2) / 100, 0};
                f.Cobro_Tomado = true;
            }
            const qint32 antes = ultimo("Fact");
            const auto r = Universal::Graba_Documento(f);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error, Clientes::Mensaje_Pendiente_Sin_Cliente(contado));
            EXPECT_EQ(ultimo("Fact"), antes);
            return;
        }
        const qint32 antes = ultimo("Ticket");
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        EXPECT_EQ(t.Cliente, QStringLiteral("VENTAS CONTADO"));
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("1"), QString::number(double(precio) / 100, 'f', 2),
                          QString(), QString::number(double(precio) / 100, 'f', 2)};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(
            t, m_nombres, textos({{"Efectivo", precio / 2}, {"Pendiente", precio - precio / 2}}), o, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        EXPECT_FALSE(fin.error.isEmpty());
        EXPECT_EQ(ultimo("Ticket"), antes);
    }

    void emiteVale()
    {
        const qint64 importe = azar(100, 3000);
        m_vales.emplace_back(vale(importe), importe);
    }

    // A document deleted (`forzado`: that one).
    void borra(int forzado = -1)
    {
        // (one a purchase order was made from too: the order holds no sale)
        std::vector<int> v;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (!m_docs[i].borrado && m_docs[i].destino == -1 && m_docs[i].abono == -1 && !m_docs[i].conObra)
                v.push_back(int(i));
        if (forzado != -1)
            v = {forzado};
        if (v.empty())
            return tiquet();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        // A return whose voucher was redeemed stays, naming the voucher; a free one goes with it.
        std::optional<size_t> libre;
        if (const auto& e = m_docs[size_t(i)].emitido) {
            for (size_t k = 0; k < m_vales.size(); ++k)
                if (m_vales[k].first.ID == e->ID && m_vales[k].first.Ano == e->Ano)
                    libre = k;
            if (!libre) {
                const auto r = Universal::Borra_Documento(QStringLiteral("Ticket"), m_docs[i].numero, m_docs[i].serie, m_docs[i].ano,
                                                          Universal::Corrector_Tipo(QStringLiteral("Ticket")));
                EXPECT_FALSE(r.ok);
                EXPECT_TRUE(r.error.contains(QString::number(e->Numero))) << r.error.toStdString();
                return;
            }
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "borra " << m_docs[i].tipo << ' ' << m_docs[i].numero << ' ' << m_docs[i].serie.toStdString() << ' '
                      << m_docs[i].ano << '\n';
        const auto r = Universal::Borra_Documento(QString::fromLatin1(m_docs[i].tipo), m_docs[i].numero, m_docs[i].serie, m_docs[i].ano,
                                                  Universal::Corrector_Tipo(QString::fromLatin1(m_docs[i].tipo)));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        if (libre)
            m_vales.erase(m_vales.begin() + qsizetype(*libre));
        std::map<QString, qint64> vuelta;
        for (const auto& [f, c] : m_docs[i].propio)
            vuelta[f] = -c;
        qint64 venta = 0;
        // Its sale: what it added over the sources it held.
        qint64 fuentes = 0;
        // (a quote of its own holds none: the sale was this one's)
        std::vector<int> vendidas;
        for (size_t j = 0; j < m_docs.size(); ++j)
            if (m_docs[j].destino == i) {
                if (esVenta(int(j)) || llevaVentas(int(j))) {
                    fuentes += m_docs[j].pagable;
                    vendidas.push_back(int(j));
                }
                m_docs[j].destino = -1;
            }
        // (a quote sells nothing itself)
        venta = esVenta(i) ? -(m_docs[i].pagable - fuentes) : 0;
        apunta(m_docs[i], vuelta, venta);
        if (esVenta(i)) {
            // Its lines given back, its sources' sold again.
            vende(m_docs[i], m_docs[i].lineas, -1);
            for (int j : vendidas)
                vende(m_docs[i], m_docs[size_t(j)].lineas);
        }
        m_docs[i].borrado = true;
        // Its voucher can be redeemed again; the source of a credit note is free again.
        if (m_docs[i].vale)
            m_vales.emplace_back(*m_docs[i].vale, m_docs[i].importeVale);
        for (Doc& d : m_docs)
            if (d.abono == i)
                d.abono = -1;
    }

    // A credit note of a sale document (whole, a ticket's first line, or one unit of an
    // invoice's): it gives back in cash what its sale took and cancels on account what it left
    // owed; the source keeps its sale.
    void abona()
    {
        const bool deudas = generadoActiva("abonoDeDeuda");
        const auto v = elige([this, deudas](const Doc& d, int i) {
            const auto g = grupo(i);
            // (without those of an owed sale, but an owed desk invoice's)
            const bool debe = g.count("Pendiente") && !(QLatin1String(d.tipo) == QLatin1String("Fact") && !d.cobrado && g.size() == 1);
            return d.abono == -1 && !d.recibo && d.pagable > 0 && (deudas || !debe)
                   && (QLatin1String(d.tipo) == QLatin1String("Ticket") || QLatin1String(d.tipo) == QLatin1String("Alb")
                       || (QLatin1String(d.tipo) == QLatin1String("Fact") && d.numero > 0));
        });
        if (v.empty())
            return tiquet();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const bool ticket = QLatin1String(m_docs[i].tipo) == QLatin1String("Ticket");
        const auto g = grupo(i);
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        // (a part returned of a sale wholly paid or wholly owed: which part it cancels is plain)
        const bool parte = debe == 0 || debe == m_docs[i].pagable;
        Universal::Resultado_Paso r;
        qint64 devuelto = m_docs[i].pagable;
        const bool unidad = QLatin1String(m_docs[i].tipo) == QLatin1String("Fact") && m_docs[i].uds > 1;
        // (one with a final discount or a withholding returned whole)
        if (parte && !m_docs[i].final_ && ((ticket && m_docs[i].lineas.size() == 2) || unidad) && azar(0, 1) == 0) {
            // Only its first line returned, or one unit of the invoice's.
            auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), carga(m_docs[i]),
                                                     {ticket ? QStringLiteral("Ticket de abono") : QStringLiteral("Factura de abono"),
                                                      m_docs[i].serie, true});
            if (ticket) {
                // (after the text lines naming the tickets an invoice it came from grouped)
                const auto primera = std::find_if(abono.doc.Lineas.begin(), abono.doc.Lineas.end(),
                                                  [](const auto& l) { return !l[1].trimmed().isEmpty(); });
                ASSERT_NE(primera, abono.doc.Lineas.end());
                abono.doc.Lineas.erase(primera + 1, abono.doc.Lineas.end());
                devuelto = m_docs[i].lineas[0].importe;
            } else {
                // (a line added to it later stays sold)
                abono.doc.Lineas.erase(abono.doc.Lineas.begin() + 1, abono.doc.Lineas.end());
                const qint64 precio = std::llround(Basico::Numero_Tecleado(abono.doc.Lineas[0][4]) * 100);
                abono.doc.Lineas[0][3] = QStringLiteral("-1");
                abono.doc.Lineas[0][6] = Basico::Numero_SQL(-double(precio) / 100);
                devuelto = conIva(precio);
            }
            escritorio_test::totales(abono, false);
            const auto g = escritorio_test::graba(abono);
            ASSERT_TRUE(g.ok);
            r.Numero = g.Numero;
            r.Ano = g.Ano;
        } else {
            r = pasaEn(m_docs[i],
                       ticket                                                        ? "Ticket de abono"
                       : QLatin1String(m_docs[i].tipo) == QLatin1String("Alb") ? "Albarán de abono"
                                                                                     : "Factura de abono",
                       m_docs[i].serie);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "abona " << m_docs[i].tipo << ' ' << m_docs[i].numero << ' ' << m_docs[i].ano << " en " << r.Numero << ' ' << devuelto << " de " << m_docs[i].pagable << ", debe "
                      << debe << '\n';
        Doc d {m_docs[i].tipo, r.Ano, r.Numero, -devuelto};
        if (m_docs[i].final_)
            d.final_ = m_docs[i].final_->negado();
        d.serie = m_docs[i].serie;
        d.cliente = m_docs[i].cliente;
        // The lines it gives back.
        if (devuelto == m_docs[i].pagable) {
            for (Linea_Modelo l : m_docs[i].lineas) {
                l.uds = -l.uds;
                l.importe = -l.importe;
                l.parteFinal = -l.parteFinal;
                d.lineas.push_back(l);
            }
        } else {
            // (a ticket's first line, or one unit of the invoice's)
            d.lineas = {m_docs[i].lineas[0]};
            d.lineas[0].uds = ticket ? -d.lineas[0].uds : -1;
            d.lineas[0].importe = -devuelto;
        }
        vende(d, d.lineas);
        const qint64 aCuenta = std::min(debe, devuelto);
        std::map<QString, qint64> partes {{"Efectivo", -(devuelto - aCuenta)}, {"Pendiente", -aCuenta}};
        std::erase_if(partes, [](const auto& x) { return x.second == 0; });
        d.cobrado = aCuenta == 0;
        d.forma = partes.size() != 1 ? nullptr : aCuenta == 0 ? "Efectivo" : "Pendiente";
        d.esAbono = true;
        apunta(d, partes, -devuelto);
        m_docs.push_back(d);
        m_docs[i].abono = int(m_docs.size()) - 1;
    }

    // A collected cash invoice or an owed one changed on a later day and saved without the
    // payment window: the difference is taken (or given back) in cash, or owed, as its payment
    // says.
    // (`forzado`: that invoice; true when a change was saved)
    bool edita(int forzado = -1)
    {
        const QDate hoy = platform::Clock::today();
        auto v = elige([hoy](const Doc& d, int) {
            return QLatin1String(d.tipo) == QLatin1String("Fact") && d.forma && d.abono == -1 && d.pagable > 0 && d.ano == hoy.year();
        });
        if (forzado != -1)
            v = {forzado};
        Universal::Origen_Paso o;
        qint64 nuevo = 0;
        int uds = 0;
        QString codigo;
        const int i = cambiaLinea(v, o, nuevo, uds, codigo);
        if (i < 0) {
            if (forzado == -1)
                factura();
            return false;
        }
        escritorio_test::graba(o.d);
        const qint64 diferencia = nuevo - m_docs[i].pagable;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "edita Fact " << m_docs[i].numero << ' ' << m_docs[i].uds << " uds " << m_docs[i].pagable << " -> " << uds << " uds "
                      << nuevo << '\n';
        apunta(m_docs[i], {{QString::fromLatin1(m_docs[i].forma), diferencia}}, diferencia);
        cambiada(m_docs[size_t(i)], nuevo, uds, codigo);
        return true;
    }

    // Today's articles give back a desk invoice's line and take the new one, and the model holds
    // its line as it is now.
    void cambiada(Doc& d, qint64 nuevo, int uds, const QString& codigo)
    {
        d.final_ = m_final;
        vende(d, d.lineas, -1);
        d.pagable = nuevo;
        d.uds = uds;
        d.lineas = {{codigo, uds, 0, nuevo}};
        vende(d, d.lineas);
    }

    // One of the desk invoices `v`, of one line, loaded as the editor does and changed: its price
    // raised or lowered, or its units, or the line swapped for another article of the same amount
    // (twice the units at half the price, or the other way round, when they divide); its index,
    // new payable, units and article (-1 when none).
    int cambiaLinea(const std::vector<int>& v, Universal::Origen_Paso& o, qint64& nuevo, int& uds, QString& codigo)
    {
        m_final.reset();
        if (v.empty())
            return -1;
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        o = carga(m_docs[size_t(i)]);
        if (o.d.doc.Lineas.size() != 1)
            return -1;
        qint64 precio = std::llround(Basico::Numero_Tecleado(o.d.doc.Lineas[0][4]) * 100);
        uds = m_docs[size_t(i)].uds;
        // (until each day keeps its own lines, a price raised on one unit: the earlier day's share
        // of the new line is then what it sold, to the cent)
        const bool lineas = generadoActiva("lineasDelDia");
        if (!lineas && uds != 1)
            return -1;
        int modo = lineas ? azar(0, 3) : 0;
        if (modo == 3 && (!mismoImporte() || (m_docs[size_t(i)].final_ && !generadoActiva("cambioArticuloConFinal"))))
            modo = 0;
        codigo = m_docs[size_t(i)].lineas.empty() ? QStringLiteral("B2") : m_docs[size_t(i)].lineas[0].codigo;
        if (modo == 3) {
            codigo = QString::fromLatin1(codigo == QLatin1String("C3") ? "B2" : "C3");
            if (uds == 1 && precio % 2 == 0) {
                uds = 2;
                precio /= 2;
            } else if (uds == 2) {
                uds = 1;
                precio *= 2;
            }
            o.d.doc.Lineas[0] = escritorio_test::escritorio("Fact", "", {{codigo.toLatin1().constData(), double(uds), double(precio) / 100, 21}},
                                                            "Efectivo", true)
                                    .doc.Lineas.front();
        } else if (modo == 0 || precio <= 100) {
            precio += azar(100, 2000);
        } else if (modo == 1) {
            precio -= azar(1, int(std::min<qint64>(precio - 50, 2000)));
        } else {
            uds = uds == 3 ? azar(1, 2) : uds + azar(1, 3 - uds);
            o.d.doc.Lineas[0][3] = QString::number(uds);
        }
        o.d.doc.Lineas[0][4] = Basico::Numero_SQL(double(precio) / 100);
        // (the line retyped: no percent off it; the final discount and withholding stay)
        o.d.doc.Lineas[0][5].clear();
        o.d.doc.Lineas[0][6] = Basico::Numero_SQL(double(precio * uds) / 100);
        escritorio_test::totales(o.d, false);
        nuevo = conIva(precio * uds);
        if (const auto& f = m_docs[size_t(i)].final_) {
            m_final = finalDe(precio * uds, f->descuento, f->retencion);
            nuevo = m_final->pagable;
            EXPECT_EQ(generadoCentimos(o.d.A_Pagar), nuevo) << "a pagar tras el cambio: modo " << modo << ", " << uds << " x " << precio
                                                             << ", descuento " << f->descuento << ", retención " << f->retencion
                                                             << ", leídos " << o.d.doc.ImpTDescAbs.value_or(-1) << " y "
                                                             << o.d.doc.Retencion.value_or(QString()).toStdString();
        }
        return i;
    }
    // The final discount and withholding of the invoice cambiaLinea changed, worked out anew.
    std::optional<Final_Modelo> m_final;

    // A desk invoice changed on a later day and saved through the payment window («Cobro total»):
    // its rows as they stood and the difference handed over now by a method, or left owed (a
    // lower total gives back in cash, or owes less).
    void editaConVentana()
    {
        const QDate hoy = platform::Clock::today();
        const auto v = elige([this, hoy](const Doc& d, int i) {
            return QLatin1String(d.tipo) == QLatin1String("Fact") && d.numero > 0 && d.abono == -1 && !d.recibo && d.pagable > 0
                   && d.ano == hoy.year() && !llevaVentas(i) && sencillo(grupo(i));
        });
        Universal::Origen_Paso o;
        qint64 nuevo = 0;
        int uds = 0;
        QString codigo;
        const int i = cambiaLinea(v, o, nuevo, uds, codigo);
        if (i < 0)
            return factura();
        const qint64 diferencia = nuevo - m_docs[size_t(i)].pagable;
        auto filas = grupo(i);
        const QString forma = formaDiferencia(filas, diferencia);
        if (forma.isEmpty())
            return;
        std::map<QString, qint64> partes;
        filas = filasCambio(i, nuevo, forma, filas, partes);
        const auto r = ventanaCobro(o.d, filas);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        m_docs[size_t(i)].forma = nullptr;
        m_docs[size_t(i)].cobrado = true;
        apunta(m_docs[size_t(i)], partes, diferencia);
        cambiada(m_docs[size_t(i)], nuevo, uds, codigo);
    }

    // The method a change's difference is handed over by: any for more; for less, the debt it
    // lowers or else the cash or card it gives back ("" when none covers it).
    QString formaDiferencia(const std::map<QString, qint64>& filas, qint64 diferencia)
    {
        if (diferencia >= 0)
            return QString::fromLatin1(std::array {"Efectivo", "Tarjeta", "Pendiente"}[size_t(azar(0, 2))]);
        for (const char* f : {"Pendiente", "Efectivo", "Tarjeta"})
            if (filas.count(f) && filas.at(f) >= -diferencia)
                return QString::fromLatin1(f);
        return QString();
    }

    // A desk invoice that took money, changed on a later day: its final discount typed anew (put
    // on, raised, lowered or taken off), a line of A1 added, or the one added taken off; saved
    // through its window as it proposes: what was taken shown apart, what is owed now handed over
    // by a method or left owed, what goes back given in cash. The rows it opens with are checked
    // against the model first.
    void cambiaPagada()
    {
        const QDate hoy = platform::Clock::today();
        const auto v = elige([this, hoy](const Doc& d, int i) {
            return QLatin1String(d.tipo) == QLatin1String("Fact") && d.numero > 0 && d.abono == -1 && !d.recibo && d.pagable > 0
                   && d.ano == hoy.year() && d.fecha < hoy && !d.agrupada && !llevaVentas(i) && sencillo(grupo(i)) && tomadoGrupo(i) > 0;
        });
        if (v.empty())
            return editaConVentana();
        // (one with a line added before, half the time: taken off again)
        std::vector<int> anadidas;
        for (const int k : v)
            if (m_docs[size_t(k)].lineas.size() == 2 && m_docs[size_t(k)].lineas[1].codigo == QLatin1String("A1"))
                anadidas.push_back(k);
        const std::vector<int>& entre = !anadidas.empty() && azar(0, 1) == 0 ? anadidas : v;
        const int i = entre[size_t(azar(0, int(entre.size()) - 1))];
        Doc& d = m_docs[size_t(i)];
        Universal::Origen_Paso o = carga(d);
        // (the line added before is the second: taken off again; one line of its own else)
        const bool anadida = d.lineas.size() == 2 && o.d.doc.Lineas.size() == 2 && d.lineas[1].codigo == QLatin1String("A1");
        if (!anadida && (d.lineas.size() != 1 || o.d.doc.Lineas.size() != 1))
            return;
        int modo = anadida ? 2 : azar(0, 1);
        if (modo == 1 && d.final_)
            modo = 0;
        std::vector<Linea_Modelo> lineas = d.lineas;
        std::optional<Final_Modelo> fin = d.final_;
        qint64 nuevo = 0;
        if (modo == 0) {
            const qint64 precio = std::llround(Basico::Numero_Tecleado(o.d.doc.Lineas[0][4]) * 100);
            const qint64 neto = d.final_ ? d.final_->neto : d.uds * precio;
            const int retencion = d.final_ ? d.final_->retencion : 0;
            const qint64 antes = d.final_ ? d.final_->descuento : 0;
            qint64 descuento = antes != 0 && azar(0, 3) == 0 ? 0 : azar(1, int(std::max<qint64>(1, conIva(neto) / 2)));
            if (descuento == antes)
                ++descuento;
            const QString texto = QString::number(descuento / 100) + u',' + QStringLiteral("%1").arg(descuento % 100, 2, 10, QLatin1Char('0'));
            o.d.doc.ImpTDescAbs = descuento != 0 ? Universal::Valor(texto) : 0;
            o.d.doc.TDescAbs = descuento != 0 ? QStringLiteral("Promoción") : QString();
            fin = finalDe(neto, descuento, retencion);
            nuevo = fin->pagable;
            lineas = {{lineas[0].codigo, lineas[0].uds, 0, nuevo}};
            // (nothing off and nothing withheld: no final part of it left)
            if (descuento == 0 && retencion == 0 && fin->neto == d.uds * precio)
                fin.reset();
        } else if (modo == 1) {
            lineaMas(o.d, "A1");
            lineas.push_back({QStringLiteral("A1"), 1, 1210, 1210});
            nuevo = d.pagable + 1210;
        } else {
            o.d.doc.Lineas.pop_back();
            nuevo = d.pagable - lineas.back().importe;
            lineas.pop_back();
        }
        escritorio_test::totales(o.d, false);
        EXPECT_EQ(generadoCentimos(o.d.A_Pagar), nuevo) << "a pagar tras el cambio, modo " << modo;
        const qint64 diferencia = nuevo - d.pagable;
        // The window: its rows as the model proposes them.
        EXPECT_EQ(ofrecido(d.tipo, d.numero, d.serie, d.ano), filasVentana(i, d.pagable))
            << "ventana de cobro de " << etiqueta(d).toStdString() << " antes del cambio";
        EXPECT_EQ(filasOfrecidas(escritorio_test::documentoCobro(o.d)), filasVentana(i, nuevo)) << "ventana de cobro de " << etiqueta(d).toStdString() << " cambiada";
        const QString forma = QString::fromLatin1(std::array {"Efectivo", "Tarjeta", "Pendiente"}[size_t(azar(0, 2))]);
        std::map<QString, qint64> partes;
        const auto filas = pagaComoPropone(i, nuevo, forma, partes);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "cambiaPagada " << d.numero << " modo " << modo << ' ' << d.pagable << " -> " << nuevo << ' ' << forma.toStdString()
                      << '\n';
        const auto r = ventanaCobro(o.d, filas);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        d.forma = nullptr;
        d.cobrado = true;
        apunta(d, partes, diferencia);
        vende(d, d.lineas, -1);
        vende(d, lineas);
        d.lineas = lineas;
        d.pagable = nuevo;
        d.final_ = fin;
    }

    // --- Stored documents of either sign saved again through the window as it proposes ----------

    // The rows the payment window of stored document `i` proposes at payable `nuevo`, whatever its
    // sign (its customers may owe): all its sale took or gave before is shown apart, the rows hold
    // what changes hands now. What it left owed on account comes first, as far as what changes
    // hands now goes that way; the rest in the voucher its return gave, else owed on account when
    // something is to be taken, else in cash.
    std::map<QString, qint64> filasGuardado(int i, qint64 nuevo) const
    {
        const auto g = grupo(i);
        const qint64 debido = nuevo - tomadoGrupo(i);
        std::map<QString, qint64> filas;
        if (debido == 0)
            return filas;
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        const qint64 aCuenta = std::clamp<qint64>(debe, std::min<qint64>(0, debido), std::max<qint64>(0, debido));
        filas["Pendiente"] = aCuenta;
        const bool conVale = g.count("Vale") && g.at("Vale") < 0;
        filas[QString::fromLatin1(conVale ? "Vale" : debido > 0 ? "Pendiente" : "Efectivo")] += debido - aCuenta;
        std::erase_if(filas, [](const auto& x) { return x.second == 0; });
        return filas;
    }

    // Rows by method as one text.
    static std::string filasTexto(const std::map<QString, qint64>& filas)
    {
        std::string t;
        for (const auto& [forma, c] : filas)
            t += forma.toStdString() + ' ' + std::to_string(c) + ';';
        return t;
    }

    // What stored document `d`'s header holds of its payable and taxes, as one text.
    QString impuestosGuardados(const Doc& d) const
    {
        auto ano = Universal::Abre_Ano(d.ano);
        if (!ano)
            return QString();
        // (the payable of the active currency: the other follows the day's exchange factor)
        const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
        return ano
            ->scalar(QStringLiteral("SELECT %2 || '|' || IFNULL(Iva, '') || '|' || IFNULL(RecEq, '') || '|' || IFNULL(Importe, '') "
                                    "|| '|' || IFNULL(IvaFijado, '') || '|' || IFNULL(REqFijado, '') FROM Gral%1 "
                                    "WHERE Numero = ? AND IFNULL(Serie, '') = ?")
                         .arg(QLatin1String(d.tipo), total),
                     {d.numero, d.serie})
            .toString();
    }

    // A stored return (made at the desk or the till, paid out in cash or given as a voucher) or
    // credit note (`devoluciones`), else a sale left owed or part paid (an invoice, a note, a
    // ticket), reopened at the desk on a later visit and saved again through its window.
    void guardaComoPropone(bool devoluciones)
    {
        const int ano = platform::Clock::today().year();
        const auto debida = [this](int i) {
            const auto g = grupo(i);
            return m_docs[size_t(i)].pagable > 0 && g.count("Pendiente") && g.at("Pendiente") > 0 && sencillo(g);
        };
        auto v = elige([this, ano, devoluciones, &debida](const Doc& d, int i) {
            const QLatin1String tipo(d.tipo);
            if ((tipo != QLatin1String("Ticket") && tipo != QLatin1String("Fact") && tipo != QLatin1String("Alb")) || d.numero <= 0
                || d.ano != ano || d.recibo || d.final_ || d.agrupada || llevaVentas(i))
                return false;
            return devoluciones ? d.pagable < 0 : debida(i);
        });
        // (a note with labour left owed, not grouped yet: saved unchanged)
        for (size_t i = 0; i < m_docs.size() && !devoluciones; ++i)
            if (m_docs[i].conObra && QLatin1String(m_docs[i].tipo) == QLatin1String("Alb") && !m_docs[i].borrado && m_docs[i].destino == -1
                && m_docs[i].abono == -1 && m_docs[i].ano == ano && debida(int(i)))
                v.push_back(int(i));
        if (v.empty())
            return devoluciones ? devuelve() : factura();
        guardaPropuesta(v[size_t(azar(0, int(v.size()) - 1))], azar(0, 2) != 0);
    }

    // Stored document `i` shown as the editor loads it (its payable as stored) and saved again
    // through its payment window as it proposes: unchanged (`cambia` false, or it has no single
    // line of 21 %: it proposes what it leaves owed, a return or credit note 0.00, and nothing
    // new is stored) or its line's price typed anew (it asks what changes hands now against all
    // taken or given before, shown apart). A return's voucher follows it while unspent; once spent,
    // the change is refused naming the voucher and nothing moves.
    void guardaPropuesta(int i, bool cambia)
    {
        Doc& d = m_docs[size_t(i)];
        Universal::Origen_Paso o = carga(d);
        escritorio_test::totales(o.d, false);
        EXPECT_EQ(generadoCentimos(o.d.A_Pagar), d.pagable) << "mostrado: " << etiqueta(d).toStdString();
        qint64 nuevo = d.pagable;
        std::vector<Linea_Modelo> lineas = d.lineas;
        if (cambia && o.d.doc.Lineas.size() == 1 && d.lineas.size() == 1 && d.obra.empty() && !o.d.doc.Lineas[0][3].trimmed().isEmpty()
            && Universal::Valor(o.d.doc.Lineas[0][8]) == 21) {
            Universal::Linea& l = o.d.doc.Lineas[0];
            const qint64 uds = std::llround(Basico::Numero_Tecleado(l[3]));
            qint64 precio = std::llround(Basico::Numero_Tecleado(l[4]) * 100);
            precio = azar(0, 1) == 0 || precio <= 100 ? precio + azar(1, 2000) : precio - azar(1, int(std::min<qint64>(precio - 50, 2000)));
            l[4] = Basico::Numero_SQL(double(precio) / 100);
            l[5].clear();
            l[6] = Basico::Numero_SQL(double(precio * uds) / 100);
            escritorio_test::totales(o.d, false);
            // (a ticket's prices carry their VAT)
            const bool incluido = o.d.Iva_Incluido || QLatin1String(d.tipo) == QLatin1String("Ticket");
            nuevo = incluido ? uds * precio : conIva(uds * precio);
            EXPECT_EQ(generadoCentimos(o.d.A_Pagar), nuevo) << "a pagar tras el cambio: " << uds << " x " << precio
                                                             << (incluido ? " con IVA" : " sin IVA");
            lineas = {{d.lineas[0].codigo, uds, incluido ? precio : 0, nuevo, 21}};
        }
        const Universal::Documento_Cobro cobro = escritorio_test::documentoCobro(o.d);
        const auto propuesto = filasOfrecidas(cobro);
        const auto esperado = filasGuardado(i, nuevo);
        const qint64 pide = std::llround(Universal::Debido_Ahora(cobro, Universal::Tomado_Antes(m_nombres, cobro)) * 100);
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "guardaPropuesta " << etiqueta(d).toStdString() << '/' << d.ano << ' ' << d.pagable << " -> " << nuevo << " pide "
                      << pide << '\n';
        EXPECT_EQ(pide, nuevo - tomadoGrupo(i)) << "lo que pide la ventana de cobro de " << etiqueta(d).toStdString();
        EXPECT_EQ(filasTexto(propuesto), filasTexto(esperado))
            << "ventana de cobro de " << etiqueta(d).toStdString() << ' ' << d.pagable << " -> " << nuevo;
        // (the voucher its return gave, when not redeemed)
        std::optional<size_t> libre;
        if (d.emitido)
            for (size_t k = 0; k < m_vales.size(); ++k)
                if (m_vales[k].first.ID == d.emitido->ID && m_vales[k].first.Ano == d.emitido->Ano)
                    libre = k;
        const QString antes = cabecera(d.tipo, d.numero, d.serie, d.ano);
        const qint64 registro = filasRegistro();
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA") && d.emitido)
            std::cerr << "guardaPropuesta vale " << d.emitido->Numero << (libre ? " libre" : " canjeado") << '\n';
        if (d.emitido && !libre && nuevo != d.pagable) {
            const auto r = ventanaCobro(o.d, propuesto, std::nullopt, false);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.toStdString(), Vales::kMsgValeEmitidoCanjeadoImporte.arg(d.emitido->Numero).toStdString());
            EXPECT_EQ(cabecera(d.tipo, d.numero, d.serie, d.ano).toStdString(), antes.toStdString()) << "rechazado: nada guardado";
            EXPECT_EQ(filasRegistro(), registro) << "rechazado: nada registrado";
            return;
        }
        const auto r = ventanaCobro(o.d, propuesto);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        if (nuevo == d.pagable) {
            // (with the exchange factor changed since, the first currency's amounts are stated
            // anew: nothing in the active one, as every reader shows; a credit note stored with its
            // payment as its method alone has the record state it anew in its slot's method)
            if (!m_cambiaFactor && !(d.esAbono && d.forma))
                EXPECT_EQ(filasRegistro(), registro) << "sin cambios no se registra nada: " << etiqueta(d).toStdString();
            // A return's header is as it was. (A sale or credit note stored with its payment as
            // its method alone, made by "Pasar a" or saved without the window, has the payment the
            // record holds stored whole in its slots now: the same payment.)
            if (d.pagable < 0 && !d.esAbono && !m_cambiaFactor)
                EXPECT_EQ(cabecera(d.tipo, d.numero, d.serie, d.ano).toStdString(), antes.toStdString())
                    << "sin cambios no se guarda nada nuevo: " << etiqueta(d).toStdString();
            d.forma = nullptr;
            return;
        }
        std::map<QString, qint64> partes = esperado;
        const auto g = grupo(i);
        partes["Pendiente"] -= g.count("Pendiente") ? g.at("Pendiente") : 0;
        std::erase_if(partes, [](const auto& x) { return x.second == 0; });
        apunta(d, partes, nuevo - d.pagable);
        vende(d, d.lineas, -1);
        vende(d, lineas);
        d.lineas = lineas;
        d.pagable = nuevo;
        d.forma = nullptr;
        d.cobrado = true;
        // The voucher follows its return: worth what the return gives in it.
        if (libre) {
            const qint64 importe = -d.propio["Vale"];
            m_vales[*libre].second = importe;
            m_vales[*libre].first.Importe = double(importe) / 100;
            d.emitido->Importe = double(importe) / 100;
        }
    }

    // A cash ticket passed into a quote, and the quote into an invoice: one sale.
    void presupuesta()
    {
        const auto v = elige([this](const Doc& d, int i) {
            const auto g = grupo(i);
            return QLatin1String(d.tipo) == QLatin1String("Ticket") && d.abono == -1 && d.pagable > 0 && sencillo(g) && facturaDe(i) == -1;
        });
        if (v.empty())
            return tiquet();
        const int i = v[size_t(azar(0, int(v.size()) - 1))];
        const auto p = pasaEn(m_docs[i], "Presupuesto", QString());
        ASSERT_TRUE(p.ok);
        m_docs.push_back(Doc("Pres", p.Ano, p.Numero, m_docs[i].pagable));
        m_docs.back().cliente = m_docs[i].cliente;
        m_docs.back().lineas = m_docs[i].lineas;
        m_docs.back().final_ = m_docs[i].final_;
        m_docs[i].destino = int(m_docs.size()) - 1;
        const QString serie = otraSerie();
        const auto f = pasaEn(m_docs.back(), "Factura", serie);
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        Doc factura {"Fact", f.Ano, f.Numero, m_docs[i].pagable};
        factura.serie = serie;
        factura.cliente = clienteDe(m_docs[i].cliente, "Factura");
        factura.forma = nullptr;
        factura.lineas = m_docs[i].lineas;
        factura.final_ = m_docs[i].final_;
        m_docs.push_back(factura);
        m_docs[m_docs.size() - 2].destino = int(m_docs.size()) - 1;
    }

    // The document holding a document's sale now (a quote passes it on).
    int titular(int i) const
    {
        int t = i;
        for (int k = m_docs[size_t(i)].destino; k != -1; k = m_docs[size_t(k)].destino)
            if (!generadoSoloLleva(m_docs[size_t(k)].tipo))
                t = k;
        return t;
    }
    // `importe` split over `lineas` by their amounts, in cents; what rounding leaves on the
    // largest (the first of equals).
    static std::vector<qint64> reparte(const std::vector<Linea_Modelo>& lineas, qint64 importe)
    {
        qint64 suma = 0;
        size_t mayor = 0;
        for (size_t k = 0; k < lineas.size(); ++k) {
            suma += lineas[k].importe;
            if (std::llabs(lineas[k].importe) > std::llabs(lineas[mayor].importe))
                mayor = k;
        }
        std::vector<qint64> partes(lineas.size(), 0);
        if (suma == 0 || lineas.empty())
            return partes;
        qint64 repartido = 0;
        for (size_t k = 0; k < lineas.size(); ++k) {
            const qint64 n = importe * lineas[k].importe;
            partes[k] = (n < 0) == (suma < 0) ? generadoDivide(std::llabs(n), std::llabs(suma)) : -generadoDivide(std::llabs(n), std::llabs(suma));
            repartido += partes[k];
        }
        partes[mayor] += importe - repartido;
        return partes;
    }
    // What each of `lineas` gives up of `descuento` off their total, in cents: each keeps its
    // amount's share of what is left, rounded on its own, and what the rounding leaves goes on the
    // last line (as a document read alone shares out its payable).
    static std::vector<qint64> menosDelPagable(const std::vector<Linea_Modelo>& lineas, qint64 descuento)
    {
        qint64 suma = 0;
        for (const Linea_Modelo& l : lineas)
            suma += l.importe;
        std::vector<qint64> partes(lineas.size(), 0);
        if (suma == 0 || lineas.empty())
            return partes;
        qint64 quitado = 0;
        for (size_t k = 0; k < lineas.size(); ++k) {
            const qint64 n = lineas[k].importe * (suma - descuento);
            const qint64 queda = (n < 0) == (suma < 0) ? generadoDivide(std::llabs(n), std::llabs(suma)) : -generadoDivide(std::llabs(n), std::llabs(suma));
            partes[k] = queda - lineas[k].importe;
            quitado += partes[k];
        }
        partes.back() += -descuento - quitado;
        return partes;
    }
    // Lines with tax less `descuento` off their total: split over the rates by their amounts,
    // each rate's share into base and VAT as the rate's own.
    static Final_Modelo incluidoDe(const std::vector<Linea_Modelo>& lineas, qint64 descuento)
    {
        std::vector<Linea_Modelo> porTasa;
        for (const Linea_Modelo& l : lineas) {
            const auto t = std::find_if(porTasa.begin(), porTasa.end(), [&l](const Linea_Modelo& x) { return x.tasa == l.tasa; });
            if (t != porTasa.end())
                t->importe += l.importe;
            else if (l.importe != 0)
                porTasa.push_back({QString(), 0, 0, l.importe, l.tasa});
        }
        const std::vector<qint64> partes = reparte(porTasa, descuento);
        Final_Modelo f;
        f.incluido = true;
        f.descuento = descuento;
        for (size_t k = 0; k < porTasa.size(); ++k) {
            const qint64 base = generadoDivide(porTasa[k].importe * 100, 100 + porTasa[k].tasa);
            const qint64 baseParte = generadoDivide(partes[k] * 100, 100 + porTasa[k].tasa);
            f.base += base - baseParte;
            f.iva += porTasa[k].importe - base - (partes[k] - baseParte);
            f.pagable += porTasa[k].importe - partes[k];
        }
        return f;
    }

    // The base of amounts with tax by rate, each rate's taken off on its own (all at 21 %: that of
    // `total`).
    static qint64 baseDe(const std::map<int, qint64>& tasas, qint64 total)
    {
        if (std::all_of(tasas.begin(), tasas.end(), [](const auto& x) { return x.first == 21 || x.second == 0; }))
            return generadoDivide(total * 100, 121);
        qint64 base = 0;
        for (const auto& [tasa, c] : tasas)
            base += generadoDivide(c * 100, 100 + tasa);
        return base;
    }
    // A ticket made of a chain sells its base less the base of the sale it holds, each as its
    // document rounds it: its days add up to its own base. nullopt for any other document.
    std::optional<qint64> baseCadena(int i) const
    {
        const Doc& d = m_docs[size_t(i)];
        if (QLatin1String(d.tipo) != QLatin1String("Ticket") || !d.intermedio)
            return std::nullopt;
        const auto baseDoc = [](const Doc& x) {
            std::map<int, qint64> tasas;
            for (const Linea_Modelo& l : x.lineas)
                tasas[l.tasa] += l.importe;
            return baseDe(tasas, x.pagable);
        };
        // (the sale nearest it in the chain: none other between)
        for (size_t j = 0; j < m_docs.size(); ++j) {
            if (int(j) == i || !esVenta(int(j)) || !llega(int(j), i))
                continue;
            bool cercana = true;
            for (int k = m_docs[j].destino; k != i && k != -1; k = m_docs[size_t(k)].destino)
                cercana = cercana && !esVenta(k);
            if (cercana)
                return baseDoc(d) - baseDoc(m_docs[j]);
        }
        return std::nullopt;
    }
    static QString etiqueta(const Doc& d) { return QString::fromLatin1(d.tipo) + u' ' + QString::number(d.numero); }

    static qint64 generadoCentimos(const QString& t) { return Cierre2::Centimos(Basico::Numero_Tecleado(t)); }
    static std::string generadoDia(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

    // The closing of every series and of each, its articles adding up to its "Total ventas";
    // the cash box's opening is what the earlier days left in it.
    void compruebaCierres(const QDate& dia)
    {
        std::map<QString, qint64> porSerie;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end())
                porSerie[serieTitular(int(i))] += a->second.venta;
        qint64 caja = 0;
        for (const auto& [antes, d] : m_dias)
            if (antes < dia)
                caja += d.Efectivo + d.Tarjeta + d.Movimientos + d.Movimientos_Tarjeta;
        for (const std::optional<QString>& serie : {std::optional<QString>(), std::optional<QString>(QString()),
                                                    std::optional<QString>(QStringLiteral("B"))}) {
            SCOPED_TRACE("serie " + (serie ? "'" + serie->toStdString() + "'" : std::string("todas")));
            const Cierre2::Resultado r = Cierre2::Cierre(dia, serie);
            ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
            EXPECT_EQ(r.Total_Ventas, serie ? porSerie[*serie] : m_dias[dia].Venta);
            qint64 articulos = 0;
            for (const Cierre2::Articulo& a : r.Articulos)
                articulos += a.Centimos;
            EXPECT_EQ(articulos, r.Total_Ventas) << "artículos";
            if (!serie) {
                // The day column by line and the cash count: what the drawer should hold.
                const dias_tienda::Cifras esperadas = m_dias[dia].Cifras_Esperadas();
                std::map<QString, qint64> bancos;
                qint64 inicio = 0;
                for (const Cierre2::Saldo_Banco& b : r.Bancos) {
                    if (b.Dia != 0)
                        bancos[b.Banco] = b.Dia;
                    if (b.Banco == QLatin1String("Caja"))
                        inicio = b.Inicio;
                }
                EXPECT_EQ(bancos, esperadas.Bancos);
                EXPECT_EQ(r.Total_Caja - inicio, esperadas.Caja) << "arqueo";
                // (a box the settings start at 0 every day opens at 0)
                const bool aCero = ConfGral::Inicializa_Cierre(QStringLiteral("Caja"));
                EXPECT_EQ(inicio, aCero ? 0 : caja) << "apertura de Caja";
            }
        }
    }

    // The closing's articles of every series: each day what it sold, code by code (units and
    // amount), whatever was changed on a later day.
    void compruebaArticulos(const QDate& dia)
    {
        std::map<QString, std::pair<qint64, qint64>> modelo, leidos;
        for (const Doc& d : m_docs)
            if (const auto a = d.porDia.find(dia); a != d.porDia.end())
                for (const auto& [codigo, x] : a->second.articulos) {
                    modelo[codigo].first += x.first * 1000;
                    modelo[codigo].second += x.second;
                }
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        for (const Cierre2::Articulo& a : r.Articulos) {
            leidos[a.Codigo].first += std::llround(a.Cantidad * 1000);
            leidos[a.Codigo].second += a.Centimos;
        }
        // The rows break the day's sale down: a code whose sales net to nothing has no row, whatever
        // units they moved (labour credited and sold again for the same amount in other hours).
        for (auto* m : {&modelo, &leidos})
            std::erase_if(*m, [](const auto& x) { return x.second.second == 0; });
        EXPECT_EQ(leidos, modelo) << "artículos del día (milésimas de unidad, céntimos)";
    }

    // The closing per method: each method's list by the document holding each sale now, its
    // rates and its withholding row adding up to the list (the withholding's share of what the
    // method took of each document that withholds), "Pendiente" listing what the day left owed.
    void compruebaFormas(const QDate& dia)
    {
        std::map<QString, std::map<QString, qint64>> esperado;
        std::map<QString, std::map<int, qint64>> porTitular;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end())
                for (const auto& [forma, c] : a->second.partes) {
                    esperado[forma][etiqueta(m_docs[size_t(titular(int(i)))])] += c;
                    porTitular[forma][titular(int(i))] += c;
                }
        for (const QString& forma : m_nombres) {
            SCOPED_TRACE("forma " + forma.toStdString());
            const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(dia, forma, std::nullopt);
            ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
            // (each payment's share rounded on its own: a cent a document apart)
            qint64 retenido = 0, holgura = 0;
            for (const auto& [t, c] : porTitular[forma])
                if (const Doc& d = m_docs[size_t(t)]; d.final_ && d.final_->retenido != 0 && d.pagable != 0) {
                    retenido += generadoDivide(c * d.final_->retenido * (d.pagable < 0 ? -1 : 1), std::llabs(d.pagable));
                    ++holgura;
                }
            EXPECT_LE(std::llabs(f.Retencion - retenido), holgura) << "retenciones: " << f.Retencion << " por " << retenido;
            EXPECT_EQ(f.Total_Base + f.Total_Impuestos, f.Total);
            EXPECT_EQ(f.Total - f.Retencion, f.Total_Lista);
            std::map<QString, qint64> lista;
            for (const CierreCont::Documento& d : f.Documentos)
                lista[d.Concepto] += d.Importe;
            std::erase_if(lista, [](const auto& x) { return x.second == 0; });
            std::map<QString, qint64> modelo = esperado[forma];
            std::erase_if(modelo, [](const auto& x) { return x.second == 0; });
            EXPECT_EQ(lista, modelo);
        }
    }

    // The simple closing: the cash the day's invoices left in the drawer, with that of the
    // documents passed into an invoice of their day (the first invoice they reach).
    void compruebaCierreSimple(const QDate& dia)
    {
        const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
        ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
        const auto deFactura = [this, &dia](int i) {
            if (QLatin1String(m_docs[size_t(i)].tipo) == QLatin1String("Fact"))
                return true;
            for (int k = m_docs[size_t(i)].destino; k != -1; k = m_docs[size_t(k)].destino)
                if (QLatin1String(m_docs[size_t(k)].tipo) == QLatin1String("Fact"))
                    return m_docs[size_t(k)].fecha == dia;
            return false;
        };
        qint64 facturas = 0;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end() && deFactura(int(i)))
                if (const auto e = a->second.partes.find(QStringLiteral("Efectivo")); e != a->second.partes.end())
                    facturas += e->second;
        EXPECT_EQ(c.Total_Facturas, facturas) << "cierre simple";
        // Its movements are the payments on account, what a card took of them taken off: the box
        // holds the cash.
        EXPECT_EQ(c.Total_Movimientos, m_dias[dia].Movimientos) << "cierre simple";
        EXPECT_EQ(c.Total_Cierre - c.Inicio, facturas + m_dias[dia].Movimientos) << "cierre simple: en la caja";
    }

    // Informes > Ventas and the sales by customer: each sale under the customer of the document
    // holding it now.
    void compruebaVentas(const QDate& dia, platform::Database& db)
    {
        const dias_tienda::Cifras esperadas = m_dias[dia].Cifras_Esperadas();
        const QStringList nombres = InfVentas::Carga_Formas_Pago(db);
        const InfVentas::Resultado informe = InfVentas::Calcula_Informe(db, dia, dia, false, nombres);
        std::optional<qint64> total;
        std::map<QString, qint64> porForma;
        if (!informe.filas.empty()) {
            total = generadoCentimos(informe.filas[0].Total);
            for (int i = 0; i < nombres.size(); ++i)
                if (const qint64 x = generadoCentimos(informe.filas[0].Importes.value(i)); x != 0)
                    porForma[nombres[i]] = x;
        }
        EXPECT_EQ(total, esperadas.Informe_Total) << "Informes > Ventas";
        EXPECT_EQ(porForma, esperadas.Informe) << "Informes > Ventas";
        std::map<QString, qint64> porCliente;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end())
                porCliente[m_docs[size_t(titular(int(i)))].cliente] += a->second.venta;
        VolVentasClis::Filtros f;
        f.Inicio = f.Fin = dia;
        const VolVentasClis::Resultado v = VolVentasClis::Calcula_Volumen(db, f);
        std::map<QString, qint64> filas;
        for (const VolVentasClis::Fila& x : v.filas)
            filas[x.Nombre] += generadoCentimos(x.Importe);
        for (const QString& cliente : clientes())
            EXPECT_EQ(filas[nombreDe(cliente)], porCliente[cliente]) << "ventas de " << cliente.toStdString();
    }

    // Sales by hour: the tickets that made a sale at each hour of the day (not one made from
    // another document, whose sale that one made), as they sold it; a later payment is no ticket,
    // and one changed or deleted on a later day stays on its own.
    void compruebaHoras(const QDate& dia, platform::Database& db)
    {
        // (how many, and their base: the price with its 21 % taken off)
        std::map<QString, std::pair<qint64, qint64>> modelo;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            // (a payment on its day of a ticket holding another's sale sells nothing)
            if (QLatin1String(d.tipo) == QLatin1String("Ticket") && d.fecha == dia && d.porDia.count(dia) && d.porDia.at(dia).venta != 0
                && (!d.borrado || d.porDia.rbegin()->first != dia)) {
                auto& [cuantos, base] = modelo[EstVentasHoras::Franjas()[size_t(d.hora.hour())]];
                ++cuantos;
                // (what it sold that day: a later change is of its own day; a withholding is no
                // tax, its base is its final one)
                const qint64 venta = d.porDia.at(dia).venta;
                if (d.final_ && d.pagable != 0)
                    base += generadoDivide(venta * d.final_->base * (d.pagable < 0 ? -1 : 1), std::llabs(d.pagable));
                else
                    base += d.baseDeCadena.value_or(baseDe(d.porDia.at(dia).tasas, venta));
            }
        }
        const EstVentasHoras::Resultado r = EstVentasHoras::Calcula_Estadistica(db, QString(), dia, dia);
        std::map<QString, std::pair<qint64, qint64>> filas;
        for (const EstVentasHoras::Fila& x : r.filas)
            filas[x.Franja] = {std::llround(Basico::Numero_Tecleado(x.Ventas)), generadoCentimos(x.Importe)};
        EXPECT_EQ(filas, modelo) << "tickets por hora";
    }

    // Profit by purchases of each series and by cost: the day's sales, no row for a payment (a
    // row of no amount only for a document whose lines changed that day at the same total: its
    // cost moved).
    void compruebaBeneficios(const QDate& dia, platform::Database& db)
    {
        std::map<QString, qint64> porSerie;
        std::set<qint32> cambiados;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end()) {
                porSerie[serieTitular(int(i))] += a->second.venta;
                if (a->second.venta == 0
                    && std::any_of(a->second.articulos.begin(), a->second.articulos.end(),
                                   [](const auto& x) { return x.second != std::pair<qint64, qint64>(); }))
                    cambiados.insert(m_docs[size_t(titular(int(i)))].numero);
            }
        const auto sinImporte = [&cambiados](const QString& numero) {
            qsizetype n = 0;
            while (n < numero.size() && numero[n].isDigit())
                ++n;
            return !cambiados.count(numero.left(n).toInt());
        };
        Informes::Fija_Ticket(true);
        for (const QString& serie : {QString(), QStringLiteral("B")}) {
            Beneficios::Filtros b;
            b.Inicio = b.Fin = dia;
            b.Serie = serie;
            const Beneficios::Resultado r = Beneficios::Calcula_Beneficios(db, b);
            EXPECT_EQ(generadoCentimos(r.Total_Ventas), porSerie[serie]) << "beneficios de la serie '" << serie.toStdString() << "'";
            for (const Beneficios::Fila& x : r.Ventas)
                if (sinImporte(x.Numero))
                    EXPECT_NE(generadoCentimos(x.Importe), 0) << "beneficios: fila " << x.Numero.toStdString();
        }
        BenCoste::Filtros c;
        c.Inicio = c.Fin = dia;
        const BenCoste::Resultado r = BenCoste::Calcula_Beneficios_Coste(db, c);
        EXPECT_EQ(generadoCentimos(r.Base), m_dias[dia].Venta) << "beneficio por coste";
        for (const BenCoste::Fila& x : r.filas)
            if (sinImporte(x.Numero))
                EXPECT_NE(generadoCentimos(x.Venta), 0) << "beneficio por coste: fila " << x.Numero.toStdString();
        Informes::Fija_Ticket(false);
    }

    // The sales reports' reading (no payments: the record's sale rows alone) gives the documents
    // the whole reading gives, but for the days that only took money.
    void compruebaSoloVentas(const QDate& dia, platform::Database& db)
    {
        const auto describe = [](const Ventas_Dia::Documento& d) {
            QStringList s {d.Tipo, QString::number(d.Numero), d.Serie, d.Fecha.toString(Qt::ISODate),
                           d.Fecha_Documento.toString(Qt::ISODate), d.Hora, d.Cliente, d.Vendedor, d.Pago,
                           QString::number(d.A_Pagar), QString::number(d.Base), QString::number(d.Pagable),
                           QString::number(d.Ano), QString::number(d.Llevado), QString::number(d.Lineas_Leidas)};
            // (its lines whichever order each reading gives them in, their amounts in cents)
            QStringList lineas;
            for (const Ventas_Dia::Linea& l : d.Lineas)
                lineas << l.Codigo + u'/' + l.Cantidad + u'/' + QString::number(Cierre2::Centimos(l.Importe));
            lineas.sort();
            return (s + lineas).join(u'|');
        };
        Ventas_Dia::Opciones porTitular;   // by customer, profit (with the lines to cost)
        porTitular.Totales = false;
        porTitular.Titular = true;
        porTitular.Hora = porTitular.Vendedor = false;
        Ventas_Dia::Opciones conLineas = porTitular;
        conLineas.Lineas = true;
        Ventas_Dia::Opciones horas;   // by hour
        horas.Totales = false;
        horas.Albaranes = horas.Facturas = false;
        horas.Llevados = true;
        horas.Cliente = false;
        for (const Ventas_Dia::Opciones& o : {porTitular, conLineas, horas})
            for (const std::optional<QString>& serie : {std::optional<QString>(), std::optional<QString>(QStringLiteral("B"))}) {
                Ventas_Dia::Opciones todo = o;
                std::vector<QString> esperados, leidos;
                for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(db, dia, dia.addDays(1), serie, todo).Documentos)
                    if (!d.Solo_Cobro)
                        esperados.push_back(describe(d));
                Ventas_Dia::Opciones ventas = o;
                ventas.Pagos = false;
                for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(db, dia, dia.addDays(1), serie, ventas).Documentos) {
                    EXPECT_FALSE(d.Solo_Cobro);
                    EXPECT_TRUE(d.Pagos.empty());
                    leidos.push_back(describe(d));
                }
                // (the same documents, whichever order each reading lists them in)
                std::sort(esperados.begin(), esperados.end());
                std::sort(leidos.begin(), leidos.end());
                EXPECT_EQ(leidos, esperados) << "sin pagos";
            }
    }

    // The VAT report of each series: every live sale declared once, on its date, by the invoice
    // holding it or made into others, or else by the first ticket that sold it, its base and its
    // 21 % (every sale is at that rate); a ticket made from others' sales declares what it adds to
    // the nearest tickets and invoices that declared theirs, each as its document rounds it.
    void compruebaImpuestos(const QDate& dia, platform::Database& db)
    {
        // What a document declares whole: base and VAT, after the final discount (a withholding is
        // no tax).
        const auto declara = [](const Doc& x) -> std::pair<qint64, qint64> {
            if (x.final_)
                return {x.final_->base, x.final_->iva};
            std::map<int, qint64> tasas;
            for (const Linea_Modelo& l : x.lineas)
                tasas[l.tasa] += l.importe;
            const qint64 b = baseDe(tasas, x.pagable);
            return {b, x.pagable - b};
        };
        const auto declarante = [this](size_t j) {
            const Doc& x = m_docs[j];
            return !x.borrado && x.pagable > 0
                   && (QLatin1String(x.tipo) == QLatin1String("Fact") || QLatin1String(x.tipo) == QLatin1String("Ticket"));
        };
        std::map<QString, std::map<QString, std::pair<qint64, qint64>>> modelo;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            if (d.borrado || d.fecha != dia)
                continue;
            const bool factura = QLatin1String(d.tipo) == QLatin1String("Fact");
            bool facturado = false;
            for (int k = d.destino; k != -1; k = m_docs[size_t(k)].destino)
                facturado = facturado || QLatin1String(m_docs[size_t(k)].tipo) == QLatin1String("Fact");
            if (!factura && (QLatin1String(d.tipo) != QLatin1String("Ticket") || facturado))
                continue;
            auto [base, iva] = declara(d);
            // (a ticket made from others' sales: the nearest that declared theirs, none other
            // declaring between them and it)
            bool deOtros = false;
            for (size_t j = 0; j < m_docs.size() && !factura; ++j) {
                if (j == i || !declarante(j) || !llega(int(j), int(i)))
                    continue;
                bool cercana = true;
                for (int k = m_docs[j].destino; k != int(i) && k != -1; k = m_docs[size_t(k)].destino)
                    cercana = cercana && !declarante(size_t(k));
                if (!cercana)
                    continue;
                deOtros = true;
                const auto [b, v] = declara(m_docs[j]);
                base -= b;
                iva -= v;
            }
            // (one that added nothing declares nothing)
            if (deOtros && base == 0 && iva == 0)
                continue;
            auto& fila = modelo[d.serie][QString::number(d.numero) + (factura ? u'F' : u'T')];
            fila.first += base;
            fila.second += iva;
        }
        Informes::Fija_Ticket(true);
        for (const QString& serie : {QString(), QStringLiteral("B")}) {
            InfImp::Filtros f;
            f.Serie = serie;
            f.Inicio = f.Fin = dia;
            const InfImp::Resultado r = InfImp::Calcula_Informe(db, f);
            std::map<QString, std::pair<qint64, qint64>> filas;
            for (const QStringList& x : r.Ventas)
                if (!x.value(1).isEmpty()) {
                    filas[x[1]].first += generadoCentimos(x.value(5));
                    filas[x[1]].second += generadoCentimos(x.value(6)) + generadoCentimos(x.value(7));
                }
            EXPECT_EQ(filas, modelo[serie]) << "IVA de la serie '" << serie.toStdString() << "'";
        }
        Informes::Fija_Ticket(false);
    }

    // A customer's stored balance (nothing for one never started: NULL).
    std::optional<qint64> saldoDe(const QString& cliente) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        const QVariant v = db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Nombre = ?"), {cliente}) : QVariant();
        return v.isNull() ? std::nullopt : std::optional(v.toLongLong());
    }
    // The name the readers list a customer of the model under (its key, a name or a code).
    QString nombreDe(const QString& clave) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        const QVariant v = db ? db->scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE Nombre = ? OR Codigo = ? "
                                                          "ORDER BY Nombre = ? DESC LIMIT 1"),
                                           {clave, clave, clave})
                              : QVariant();
        return v.isValid() && !v.isNull() ? v.toString() : clave;
    }

    // Each customer's balance against the model's: the stored one, the debtors list and the
    // balance detail; opening the detail forgives nothing.
    void compruebaSaldos()
    {
        const std::vector<Clientes::Deudor> deudores = Clientes::Localiza_Deudores({});
        for (const QString& clave : clientes()) {
            const QString cliente = nombreDe(clave);
            SCOPED_TRACE("cliente " + cliente.toStdString());
            const qint64 debe = m_saldos.count(clave) ? m_saldos.at(clave) : 0;
            EXPECT_EQ(saldoDe(cliente), std::optional(debe));
            const auto deudor = std::find_if(deudores.begin(), deudores.end(), [&](const Clientes::Deudor& d) { return d.nombre == cliente; });
            // (the list turns the sign: what is owed reads negative)
            EXPECT_EQ(deudor == deudores.end() ? 0 : -std::llround(deudor->saldo * 100), debe) << "deudores";
            const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(cliente);
            EXPECT_TRUE(detalle.completo);
            EXPECT_EQ(std::llround(-detalle.total * 100), debe) << "detalle";
            qint64 lineas = 0;
            for (const Clientes::Linea_Saldo& l : detalle.lineas)
                lineas += generadoCentimos(l.importe);
            EXPECT_EQ(lineas, std::llround(detalle.total * 100)) << "líneas del detalle";
            EXPECT_EQ(saldoDe(cliente), std::optional(debe));
        }
    }

    // Every voucher issued: free, or redeemed by the live sale that took it, and its amount, as the
    // voucher list reads it.
    void compruebaVales()
    {
        std::map<std::pair<int, qint32>, std::pair<QString, qint64>> modelo;
        for (const auto& [v, importe] : m_vales)
            modelo[{v.Ano, v.ID}] = {QString(), importe};
        for (const Doc& d : m_docs)
            if (d.vale && !d.borrado)
                modelo[{d.vale->Ano, d.vale->ID}] = {d.fechaVale.toString(QStringLiteral("yyyyMMdd")), d.importeVale};
        Vales::Filtro f;
        f.Desde = QDate(2025, 1, 1);
        f.Hasta = QDate(2026, 12, 31);
        const Vales::Lista l = Vales::Busca_Vales(f);
        EXPECT_TRUE(l.No_Leidos.isEmpty());
        std::map<std::pair<int, qint32>, std::pair<QString, qint64>> leidos;
        for (const Vales::Fila& x : l.filas)
            leidos[{x.Ano, x.vale.ID}] = {x.vale.FEfecto, Cierre2::Centimos(x.vale.Importe)};
        EXPECT_EQ(leidos, modelo) << "vales";
    }

    // The articles sold, made through their card with the same stock each.
    void articulosNuevos()
    {
        for (const char* codigo : kGeneradoArticulos) {
            Arts::Ficha f;
            f.codigo = f.concepto = QString::fromLatin1(codigo);
            f.actuales = QString::number(kGeneradoStock);
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
    }

    // Whether `i` was made from no other document (passed on, grouped or returned into it).
    bool deNinguno(int i) const
    {
        return std::none_of(m_docs.begin(), m_docs.end(), [i](const Doc& d) { return !d.borrado && (d.destino == i || d.abono == i); });
    }

    // Units by code of `lineas`.
    static std::map<QString, qint64> unidades(const std::vector<Linea_Modelo>& lineas)
    {
        std::map<QString, qint64> u;
        for (const Linea_Modelo& l : lineas)
            u[l.codigo] += l.uds;
        return u;
    }

    // What a sale document's save moves itself, by code: its lines less the lines of the sale
    // documents it holds (through quotes and repair orders) it repeats (code, units and amount);
    // a held line none repeats is put back at its amount. Units, amount with tax in cents, and the
    // cents the rows' rounding may part from it by (one for each line the model holds as a share of
    // a net payable); no amount when lines of other prices take each other's units.
    struct Cuota {
        qint64 uds = 0, importe = 0, holgura = 0;
        bool propias = false, llevadas = false;
        bool sinImporte = false;   // (keyed by several documents: one of them has no amount)
    };
    // A document's lines as its movements value them: each line as stored, with its tax and its
    // own percent off, before the document's discount off its total and its withholding.
    std::vector<Linea_Modelo> lineasMovidas(const Doc& d) const
    {
        std::vector<Linea_Modelo> l = d.lineas;
        for (Linea_Modelo& x : l)
            x.importe -= x.parteFinal;
        if (d.final_ && !d.final_->incluido && !l.empty()
            && std::all_of(l.begin(), l.end(), [&l](const Linea_Modelo& x) { return x.codigo == l[0].codigo; }))
            l[0].importe += conIva(d.final_->neto) - d.pagable;
        return l;
    }
    std::map<QString, Cuota> cuota(int i) const
    {
        std::vector<Linea_Modelo> propias = lineasMovidas(m_docs[size_t(i)]), llevadas;
        const std::function<void(int)> recoge = [&](int k) {
            for (size_t j = 0; j < m_docs.size(); ++j)
                if (!m_docs[j].borrado && m_docs[j].destino == k) {
                    if (esVenta(int(j))) {
                        const std::vector<Linea_Modelo> l = lineasMovidas(m_docs[j]);
                        llevadas.insert(llevadas.end(), l.begin(), l.end());
                    } else {
                        recoge(int(j));
                    }
                }
        };
        recoge(i);
        std::erase_if(llevadas, [&](const Linea_Modelo& l) {
            const auto p = std::find_if(propias.begin(), propias.end(), [&](const Linea_Modelo& x) {
                return x.codigo == l.codigo && x.uds == l.uds && x.importe == l.importe;
            });
            if (p == propias.end())
                return false;
            propias.erase(p);
            return true;
        });
        std::map<QString, Cuota> c;
        for (const auto& [lineas, signo] : {std::pair {&propias, 1}, std::pair {&llevadas, -1}})
            for (const Linea_Modelo& l : *lineas) {
                Cuota& x = c[l.codigo];
                x.uds += signo * l.uds;
                x.importe += signo * l.importe;
                x.holgura += l.precio == 0;
                (signo == 1 ? x.propias : x.llevadas) = true;
            }
        return c;
    }

    // Each article's stock: what the card started with less the lines of every sale document
    // holding its own sale now (once each, whatever chain it went through).
    void compruebaStock(platform::Database& db)
    {
        std::map<QString, qint64> vendidas;
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (!m_docs[i].borrado && esVenta(int(i)) && titular(int(i)) == int(i))
                for (const auto& [codigo, n] : unidades(m_docs[i].lineas))
                    vendidas[codigo] += n;
        for (const char* codigo : kGeneradoArticulos) {
            const QVariant v = db.scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {QString::fromLatin1(codigo)});
            // (in thousandths: a fraction of a unit shows)
            EXPECT_EQ(std::llround(v.toDouble() * 1000), (kGeneradoStock - vendidas[QString::fromLatin1(codigo)]) * 1000)
                << "existencias de " << codigo;
        }
    }

    // The article movements' sales, units by document (its name, number and year) and code, in
    // thousandths: each sale document lists what its own save moved (a unit put back, negative);
    // and their amounts, in cents. Without movimientosEnCadenas only the documents made from no
    // other and passed on to none are compared.
    void compruebaMovimientos(platform::Database& db)
    {
        const bool todas = generadoActiva("movimientosEnCadenas");
        using Clave = std::tuple<QString, qint32, int>;
        std::map<Clave, std::map<QString, qint64>> modelo, leidos;
        std::map<std::pair<Clave, QString>, Cuota> importes;
        std::map<std::pair<Clave, QString>, qint64> leidosImporte;
        std::set<Clave> vistas, dudosas;
        for (size_t i = 0; i < m_docs.size(); ++i) {
            const Doc& d = m_docs[i];
            const QLatin1String tipo(d.tipo);
            const char* nombre = tipo == QLatin1String("Ticket") ? "Ticket"
                                 : tipo == QLatin1String("Alb")  ? "Albarán"
                                 : tipo == QLatin1String("Fact") ? "Factura"
                                 : tipo == QLatin1String("Reps") ? "Reparación"
                                                                 : nullptr;
            if (!nombre || d.borrado)
                continue;
            const Clave k {QString::fromUtf8(nombre), d.numero, d.fecha.year()};
            if (todas || (esVenta(int(i)) && d.destino == -1 && deNinguno(int(i)))) {
                vistas.insert(k);
                if (esVenta(int(i)))
                    for (const auto& [codigo, x] : cuota(int(i))) {
                        modelo[k][codigo] += x.uds * 1000;
                        // (one number in two series: one key)
                        Cuota& c = importes[{k, codigo}];
                        c.uds += x.uds;
                        c.importe += x.uds == 0 ? 0 : x.importe;
                        c.holgura += x.holgura;
                        c.propias = c.propias || x.propias;
                        c.llevadas = c.llevadas || x.llevadas;
                        // (decided by document: another series' number may even its units out)
                        c.sinImporte = c.sinImporte || (x.uds != 0 && x.propias && x.llevadas);
                    }
            } else {
                dudosas.insert(k);
            }
        }
        for (const Clave& k : dudosas)
            if (!todas) {
                vistas.erase(k);
                modelo.erase(k);
            }
        for (const char* codigo : kGeneradoArticulos) {
            const MovArt::Resultado r = MovArt::Calcula_Movimientos(db, QString::fromLatin1(codigo), QDate(2025, 1, 1), QDate(2026, 12, 31));
            EXPECT_TRUE(r.No_Leidos.isEmpty());
            for (const MovArt::Movimiento& m : r.Salidas)
                if (const Clave k {m.Documento, m.Numero, m.Fecha.year()}; todas || vistas.count(k)) {
                    leidos[k][QString::fromLatin1(codigo)] += std::llround(m.Unidades * 1000);
                    leidosImporte[{k, QString::fromLatin1(codigo)}] += std::llround(m.Valor_Importe * 100);
                }
        }
        const auto texto = [](const Clave& k) {
            return std::get<0>(k).toStdString() + ' ' + std::to_string(std::get<1>(k)) + '/' + std::to_string(std::get<2>(k));
        };
        std::vector<std::string> distintos;
        for (const auto& [clave, x] : importes)
            if (vistas.count(clave.first) && !x.sinImporte && !(x.uds != 0 && x.propias && x.llevadas)) {
                const qint64 esperado = x.importe;
                const qint64 leido = leidosImporte.count(clave) ? leidosImporte.at(clave) : 0;
                if (std::llabs(leido - esperado) > x.holgura)
                    distintos.push_back(texto(clave.first) + ' ' + clave.second.toStdString() + ": " + std::to_string(leido) + " por "
                                        + std::to_string(esperado));
            }
        for (const auto& [clave, leido] : leidosImporte)
            if (!importes.count(clave) && leido != 0)
                distintos.push_back(texto(clave.first) + ' ' + clave.second.toStdString() + ": " + std::to_string(leido) + " por 0");
        EXPECT_TRUE(distintos.empty()) << "importes de los movimientos (céntimos):\n" << ::testing::PrintToString(distintos);
        for (auto* m : {&modelo, &leidos}) {
            for (auto& [k, porCodigo] : *m)
                std::erase_if(porCodigo, [](const auto& x) { return x.second == 0; });
            std::erase_if(*m, [](const auto& x) { return x.second.empty(); });
        }
        std::map<std::string, std::map<std::string, qint64>> a, b;
        for (const auto& [m, t] : {std::pair {&modelo, &a}, std::pair {&leidos, &b}})
            for (const auto& [k, porCodigo] : *m)
                for (const auto& [codigo, n] : porCodigo)
                    (*t)[texto(k)][codigo.toStdString()] = n;
        EXPECT_EQ(b, a) << "movimientos de los artículos (milésimas de unidad)";
    }

    // What a day's readers should say: the sales by customer list only the file's customers (not
    // the cash customer's sales).
    Cifras esperadas(const QDate& dia)
    {
        Cifras c = m_dias[dia].Cifras_Esperadas();
        for (size_t i = 0; i < m_docs.size(); ++i)
            if (const auto a = m_docs[i].porDia.find(dia); a != m_docs[i].porDia.end()
                && m_docs[size_t(titular(int(i)))].cliente == kGeneradoContado)
                c.Clientes -= a->second.venta;
        return c;
    }


    // The lines of a quote or repair order of a chain changed at the desk and saved: one added,
    // one taken off or one repriced (prices with tax when its prices hold it; a net one, of one
    // line, repriced), never lowering the payable by more than the sales it holds leave owed.
    // `lineas` the model's lines before and after; its new payable.
    qint64 cambiaIntermedio(int im, std::vector<Linea_Modelo>& lineas, qint64 debe, bool& cambiada)
    {
        Universal::Origen_Paso o = carga(m_docs[size_t(im)]);
        const char* tipo = m_docs[size_t(im)].tipo;
        std::vector<size_t> filas;
        for (size_t x = 0; x < o.d.doc.Lineas.size(); ++x)
            if (const Universal::Linea& l = o.d.doc.Lineas[x]; !l[1].isEmpty() || generadoCentimos(l[6]) != 0)
                filas.push_back(x);
        qint64 antes = 0;
        for (const Linea_Modelo& l : lineas)
            antes += l.importe;
        cambiada = false;
        const bool conPrecios = std::all_of(lineas.begin(), lineas.end(), [](const Linea_Modelo& l) { return l.precio != 0 && l.importe == l.uds * l.precio; });
        const auto entrada = [](const QString& codigo, qint64 uds, double precio, int tasa) {
            Universal::Entrada_Linea e;
            e.Codigo = e.Concepto = codigo;
            e.Uds = QString::number(uds);
            e.Precio = Basico::Numero_SQL(precio);
            e.Total = Basico::Numero_SQL(Universal::Importe_Linea(precio, double(uds), 0));
            e.Tasa = QString::number(tasa);
            return e;
        };
        qint64 nuevo = antes;
        if (filas.size() != lineas.size()) {
            ADD_FAILURE() << tipo << ' ' << m_docs[size_t(im)].numero << ": " << filas.size() << " líneas, el modelo " << lineas.size();
            return antes;
        }
        if (o.d.Iva_Incluido && conPrecios) {
            // (the shown lines are the model's, code and amount, whichever order)
            std::vector<std::pair<QString, qint64>> leidas, modelo;
            for (size_t x : filas)
                leidas.emplace_back(o.d.doc.Lineas[x][1], generadoCentimos(o.d.doc.Lineas[x][6]));
            for (const Linea_Modelo& l : lineas)
                modelo.emplace_back(l.codigo, l.importe);
            auto ordenadas = leidas;
            std::sort(ordenadas.begin(), ordenadas.end());
            std::sort(modelo.begin(), modelo.end());
            EXPECT_EQ(ordenadas, modelo) << "líneas de " << tipo << ' ' << m_docs[size_t(im)].numero;
            if (ordenadas != modelo)
                return antes;
            const int k = azar(0, int(filas.size()) - 1);
            const auto m = size_t(std::find_if(lineas.begin(), lineas.end(), [&](const Linea_Modelo& l) {
                                      return l.codigo == leidas[size_t(k)].first && l.importe == leidas[size_t(k)].second;
                                  }) - lineas.begin());
            int modo = azar(0, 2);
            if (modo == 1 && lineas.size() < 2)
                modo = 2;
            qint64 precio = azar(50, 9000);
            if (modo == 2 && precio == lineas[m].precio)
                ++precio;
            const qint64 baja = modo == 1 ? lineas[m].importe : modo == 2 ? lineas[m].importe - lineas[m].uds * precio : 0;
            // (a lower payable only by what is owed: a line taken off then comes with another
            // worth more; a price lowered further is raised instead)
            const bool otra = modo == 1 && baja > debe;
            if (modo == 2 && baja > debe) {
                precio = lineas[m].precio + azar(1, 3000);
            }
            if (otra)
                precio = baja + azar(0, 3000);
            if (modo == 1) {
                o.d.doc.Lineas.erase(o.d.doc.Lineas.begin() + qsizetype(filas[size_t(k)]));
                lineas.erase(lineas.begin() + qsizetype(m));
            }
            if (modo == 0 || otra) {
                const QString codigo = QString::fromLatin1(kGeneradoArticulos[size_t(azar(0, 2))]);
                o.d.doc.Lineas.push_back(Universal::Linea_Desde_Entrada(entrada(codigo, 1, double(precio) / 100, 21),
                                                                        int(o.d.doc.Lineas.size()), QStringLiteral("1")));
                lineas.push_back({codigo, 1, precio, precio});
            } else if (modo == 2) {
                Linea_Modelo& l = lineas[m];
                l.precio = precio;
                l.importe = l.uds * precio;
                o.d.doc.Lineas[filas[size_t(k)]] =
                    Universal::Linea_Desde_Entrada(entrada(l.codigo, l.uds, double(precio) / 100, l.tasa), int(filas[size_t(k)]), QStringLiteral("1"));
            }
            nuevo = 0;
            for (const Linea_Modelo& l : lineas)
                nuevo += l.importe;
        } else if (!o.d.Iva_Incluido && !lineas.empty() && (lineas.size() > 1 || azar(0, 1) == 0)
                   && std::all_of(lineas.begin(), lineas.end(), [&lineas](const Linea_Modelo& l) { return l.codigo == lineas[0].codigo; })) {
            // A net line of the same article added: the payable is the net lines' sum with its
            // 21 % (the sales held keep what they sold; the rest is this one's). (Of another
            // article, the cent the tax's rounding moves between the lines is the program's to
            // place.)
            const qint64 precio = azar(50, 9000);
            const QString codigo = lineas[0].codigo;
            o.d.doc.Lineas.push_back(Universal::Linea_Desde_Entrada(entrada(codigo, 1, double(precio) / 100, 21),
                                                                    int(o.d.doc.Lineas.size()), QStringLiteral("1")));
            // (the tax of a net document's lines is taken on their sum by rate: the editor's total)
            escritorio_test::totales(o.d, false);
            nuevo = generadoCentimos(o.d.A_Pagar);
            if (auto& f = m_docs[size_t(im)].final_) {
                // (its final discount and withholding stay: what it asks worked out anew)
                f = finalDe(f->neto + precio, f->descuento, f->retencion);
                EXPECT_EQ(nuevo, f->pagable) << "a pagar de " << tipo << ' ' << m_docs[size_t(im)].numero;
                nuevo = f->pagable;
            }
            lineas.push_back({codigo, 1, 0, nuevo - antes});
        } else if (!o.d.Iva_Incluido && lineas.size() == 1 && filas.size() == 1) {
            // A net line's price raised, or lowered within what is owed (and above its final
            // discount, which the lines bound).
            Universal::Linea& l = o.d.doc.Lineas[filas[0]];
            const qint64 uds = std::llround(Basico::Numero_Tecleado(l[3]));
            qint64 precio = std::llround(Basico::Numero_Tecleado(l[4]) * 100) + azar(-3000, 3000);
            const auto& fin = m_docs[size_t(im)].final_;
            if (uds < 1 || precio < 50 || antes - conIva(precio * uds) > debe || (fin && precio * uds <= fin->descuento))
                precio = std::llround(Basico::Numero_Tecleado(l[4]) * 100) + azar(100, 2000);
            l = Universal::Linea_Desde_Entrada(entrada(l[1], uds, double(precio) / 100, 21), int(filas[0]), QStringLiteral("1"));
            escritorio_test::totales(o.d, false);
            nuevo = generadoCentimos(o.d.A_Pagar);
            if (auto& f = m_docs[size_t(im)].final_) {
                f = finalDe(uds * precio, f->descuento, f->retencion);
                EXPECT_EQ(nuevo, f->pagable) << "a pagar de " << tipo << ' ' << m_docs[size_t(im)].numero;
                nuevo = f->pagable;
            }
            lineas = {{lineas[0].codigo, uds, 0, nuevo}};
        } else {
            if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
                std::cerr << "sin cambio " << tipo << ' ' << m_docs[size_t(im)].numero << " iva incluido " << o.d.Iva_Incluido << " precios "
                          << conPrecios << ' ' << lineas.size() << " líneas\n";
            return antes;
        }
        escritorio_test::totales(o.d, false);
        const auto r = Universal::Graba_Documento(o.d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        if (!r.ok)
            return antes;
        cambiada = true;
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "cambia " << tipo << ' ' << m_docs[size_t(im)].numero << ' ' << antes << " -> " << nuevo << '\n';
        return nuevo;
    }

    // A sale passed on ("Pasar a") into a quote, or a ticket into a repair order (and that into a
    // quote now and then); the lines changed there; then into a delivery note or an invoice as
    // the last one offers (an invoice of a sale an invoice holds refused, naming it). The cash
    // customer's too: a ticket sold to him first. The document made holds the sales: what they
    // took and left owed stays, the change is its own sale, owed (the cash customer's taken in
    // cash through the payment window "Pasar a" opens, as it offers). Its payment window opens
    // offering that and is accepted as offered: nothing more is booked.
    void cadena()
    {
        const bool contado = azar(0, 2) == 0;
        int i = -1;
        if (contado) {
            std::vector<std::tuple<const char*, double, double>> lineas;
            qint64 total = 0;
            for (int k = azar(1, 2); k > 0; --k) {
                const qint64 precio = azar(50, 9000);
                lineas.emplace_back(kGeneradoArticulos[size_t(azar(0, 2))], 1, double(precio) / 100);
                total += precio;
            }
            std::optional<Vales::Vale_Elegido> vale;
            qint64 cambio = 0;
            const auto p = pago(total, false, false, vale, cambio);
            const qint32 n = caja(lineas, p, std::nullopt, kGeneradoContado);
            Doc d {"Ticket", platform::Clock::today().year(), n, total};
            d.cliente = kGeneradoContado;
            for (const auto& [codigo, uds, precio] : lineas) {
                const qint64 c = std::llround(precio * 100);
                d.lineas.push_back({QString::fromLatin1(codigo), 1, c, c});
            }
            apunta(d, neto(p, cambio), total);
            vende(d, d.lineas);
            m_docs.push_back(d);
            i = int(m_docs.size()) - 1;
        } else {
            const auto v = elige([this](const Doc& d, int k) {
                return esVenta(k) && d.pagable > 0 && !d.recibo && sencillo(grupo(k));
            });
            if (v.empty())
                return tiquet();
            i = v[size_t(azar(0, int(v.size()) - 1))];
        }
        const Doc fuente = m_docs[size_t(i)];
        const int factura = facturaDe(i);
        // The quotes and repair orders it goes through.
        std::vector<const char*> medios {"Presupuesto"};
        if (QLatin1String(fuente.tipo) == QLatin1String("Ticket") && azar(0, 1) == 0)
            medios = azar(0, 1) == 0 ? std::vector<const char*> {"Parte de Reparación"}
                                     : std::vector<const char*> {"Parte de Reparación", "Presupuesto"};
        const int cambio = azar(0, int(medios.size()) - 1);
        std::vector<Linea_Modelo> lineas = fuente.lineas;
        const auto g = grupo(i);
        const qint64 debe = g.count("Pendiente") ? g.at("Pendiente") : 0;
        qint64 nuevo = fuente.pagable;
        int anterior = i;
        for (size_t k = 0; k < medios.size(); ++k) {
            const auto r = pasaEn(m_docs[size_t(anterior)], medios[k], QString());
            if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
                std::cerr << "cadena " << m_docs[size_t(anterior)].tipo << ' ' << m_docs[size_t(anterior)].numero << ' '
                          << m_docs[size_t(anterior)].cliente.toStdString() << " a " << medios[k] << ' ' << r.Numero << '\n';
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            Doc m {tipoDe(QString::fromUtf8(medios[k])), r.Ano, r.Numero, fuente.pagable};
            m.cliente = fuente.cliente;
            m.lineas = fuente.lineas;
            m.final_ = m_docs[size_t(anterior)].final_;
            m.cobrado = false;
            m.intermedio = true;
            m_docs.push_back(m);
            m_docs[size_t(anterior)].destino = int(m_docs.size()) - 1;
            anterior = int(m_docs.size()) - 1;
            if (int(k) == cambio) {
                bool cambiada = false;
                // (lowered by at most what is owed, or by any amount)
                const qint64 tope = !generadoActiva("cadenaMenosDeuda") ? (contado ? 0 : debe)
                                    : azar(0, 1) == 0 ? std::max<qint64>(0, debe)
                                                      : std::numeric_limits<qint64>::max();
                nuevo = cambiaIntermedio(anterior, lineas, tope, cambiada);
                if (HasFailure())
                    return;
            }
        }
        const QStringList ofrecidos = Universal::Tipos_Pasar(QString::fromLatin1(m_docs[size_t(anterior)].tipo));
        QStringList destinos;
        for (const char* x : {"Albarán", "Factura"})
            if (ofrecidos.contains(QString::fromUtf8(x)))
                destinos << QString::fromUtf8(x);
        // (a sale an invoice holds is passed into no ticket)
        if (generadoActiva("cadenaTicket") && factura == -1 && ofrecidos.contains(QStringLiteral("Ticket")))
            destinos << QStringLiteral("Ticket");
        const QString destino = destinos[azar(0, int(destinos.size()) - 1)];
        const QString serie = otraSerie();
        const Universal::Origen_Paso desde = carga(m_docs[size_t(anterior)]);
        const Universal::Eleccion_Paso e {destino, serie, true, std::nullopt};
        const qint64 propia = nuevo - fuente.pagable;
        if (destino == QLatin1String("Factura") && factura != -1) {
            const auto r = Universal::Pasa_Documento(desde, e);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.toStdString(),
                      Universal::kMsgDocYaFacturado.arg(nombrado(m_docs[size_t(anterior)]).Texto(), nombrado(m_docs[size_t(factura)]).Texto())
                          .toStdString());
            return;
        }
        Doc d(tipoDe(destino), 0, 0, nuevo);
        d.serie = serie;
        d.cliente = clienteDe(fuente.cliente, destino.toUtf8().constData());
        d.lineas = lineas;
        d.final_ = m_docs[size_t(anterior)].final_;
        d.forma = nullptr;
        const auto cobro = Universal::Cobro_Para_Pasar(desde, e);
        Universal::Resultado_Paso r;
        // The part the cash customer pays by card through the window "Pasar a" opens.
        qint64 conTarjeta = 0;
        if (contado && propia > 0) {
            // The cash customer may not owe: "Pasar a" opens the payment window first, asking
            // what is owed now in cash, what the ticket took shown apart.
            const auto p = pasaConVentana(desde, e, [&](const std::map<QString, qint64>& filas, qint64) {
                // (the change paid in part by card, now and then)
                auto dadas = filas;
                if (generadoActiva("cadenaMenosDeuda") && azar(0, 1) == 0) {
                    conTarjeta = propia * azar(1, 9) / 10;
                    dadas["Efectivo"] -= conTarjeta;
                    dadas["Tarjeta"] += conTarjeta;
                    std::erase_if(dadas, [](const auto& x) { return x.second == 0; });
                }
                return dadas;
            });
            EXPECT_TRUE(p.ventana) << "ventana de cobro al pasar";
            if (!p.ventana)
                return;
            EXPECT_EQ(p.propuesto, (std::map<QString, qint64> {{QStringLiteral("Efectivo"), propia}})) << "ventana de cobro al pasar";
            EXPECT_EQ(p.pide, propia) << "ventana de cobro al pasar";
            r = p.r;
        } else if (destino == QLatin1String("Ticket") && debe + propia > 0) {
            // A ticket is paid at the counter: the window opens, proposing on account what is
            // owed now, what the sales took shown apart; accepted as proposed.
            const auto p = pasaConVentana(desde, e);
            EXPECT_TRUE(p.ventana) << "ventana de cobro al pasar";
            if (!p.ventana)
                return;
            EXPECT_EQ(p.propuesto, (std::map<QString, qint64> {{QStringLiteral("Pendiente"), debe + propia}})) << "ventana de cobro al pasar";
            EXPECT_EQ(p.pide, debe + propia) << "ventana de cobro al pasar";
            r = p.r;
        } else {
            EXPECT_FALSE(cobro) << "ventana de cobro al pasar";
            r = Universal::Pasa_Documento(desde, e);
        }
        if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
            std::cerr << "cadena a " << destino.toStdString() << ' ' << r.Numero << ' ' << fuente.pagable << " -> " << nuevo << '\n';
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        d.ano = r.Ano;
        d.numero = r.Numero;
        // (a ticket made of a chain is changed no further by the other operations)
        d.intermedio = destino == QLatin1String("Ticket");
        m_docs.push_back(d);
        const int f = int(m_docs.size()) - 1;
        m_docs[size_t(anterior)].destino = f;
        m_docs[size_t(f)].baseDeCadena = baseCadena(f);
        // Lowered: off what was owed first, the rest given back in cash.
        const qint64 rebajaDeuda = std::clamp<qint64>(-propia, 0, std::max<qint64>(0, debe));
        if (propia > 0)
            apunta(m_docs[size_t(f)], {{contado ? "Efectivo" : "Pendiente", propia - conTarjeta}, {"Tarjeta", conTarjeta}}, propia);
        else if (propia < 0)
            apunta(m_docs[size_t(f)], {{"Pendiente", -rebajaDeuda}, {"Efectivo", propia + rebajaDeuda}}, propia);
        // Today's articles: the change.
        vende(m_docs[size_t(f)], fuente.lineas, -1);
        vende(m_docs[size_t(f)], lineas);
        // Its payment window offers what is owed now, all that was taken shown apart, accepted
        // as offered.
        const Doc& hecho = m_docs[size_t(f)];
        const auto ofrece = ofrecido(hecho.tipo, hecho.numero, hecho.serie, hecho.ano);
        const auto esperado = filasVentana(f, hecho.pagable);
        EXPECT_EQ(ofrece, esperado) << "ventana de cobro de " << etiqueta(hecho).toStdString();
        Universal::Origen_Paso o = carga(hecho);
        escritorio_test::totales(o.d, false);
        const auto pagado = ventanaCobro(o.d, ofrece);
        ASSERT_TRUE(pagado.ok) << pagado.error.toStdString();
        m_docs[size_t(f)].cobrado = true;
        // What it leaves owed paid now and then through the same window, in cash and by card.
        const qint64 queda = ofrece.count("Pendiente") ? ofrece.at("Pendiente") : 0;
        if (!generadoActiva("cadenaMenosDeuda") || queda <= 0 || azar(0, 1) == 0)
            return;
        auto dadas = ofrece;
        dadas.erase("Pendiente");
        const qint64 efectivo = queda * azar(0, 10) / 10;
        dadas["Efectivo"] += efectivo;
        dadas["Tarjeta"] += queda - efectivo;
        std::erase_if(dadas, [](const auto& x) { return x.second == 0; });
        Universal::Origen_Paso otra = carga(m_docs[size_t(f)]);
        escritorio_test::totales(otra.d, false);
        const auto cobrado = ventanaCobro(otra.d, dadas);
        ASSERT_TRUE(cobrado.ok) << cobrado.error.toStdString();
        apunta(m_docs[size_t(f)], {{"Efectivo", efectivo}, {"Tarjeta", queda - efectivo}, {"Pendiente", -queda}}, 0);
    }

    void comprueba(const QString& paso)
    {
        const QDate hoy = platform::Clock::today();
        SCOPED_TRACE(paso.toStdString());
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        EXPECT_EQ(lee(hoy), esperadas(hoy)) << "hoy " << generadoDia(hoy);
        for (const auto& [dia, d] : m_dias) {
            SCOPED_TRACE(generadoDia(dia));
            compruebaCierres(dia);
            if (generadoActiva("lineasDelDia"))
                compruebaArticulos(dia);
            compruebaFormas(dia);
            compruebaCierreSimple(dia);
            compruebaVentas(dia, *db);
            compruebaHoras(dia, *db);
            compruebaBeneficios(dia, *db);
            compruebaSoloVentas(dia, *db);
            compruebaImpuestos(dia, *db);
        }
        calculaSaldos();
        compruebaSaldos();
        compruebaVales();
        compruebaStock(*db);
        compruebaMovimientos(*db);
    }

    // Whether a line may be swapped for another of the same amount (see mismoImporteOtroCambio).
    bool mismoImporte() const { return !m_cambiaFactor || generadoActiva("mismoImporteOtroCambio"); }

    bool m_contadoresAno = false;   // the new year's question answered
    // The variant whose exchange factor changes every day: no earlier day may move with it.
    bool m_cambiaFactor = false;

    void corre(unsigned semilla, int operaciones)
    {
        SCOPED_TRACE("semilla " + std::to_string(semilla));
        m_azar.seed(semilla);
        clientesNuevos();
        articulosNuevos();
        if (HasFatalFailure())
            return;
        const std::vector<QDate> dias {QDate(2025, 12, 29), QDate(2025, 12, 30), QDate(2025, 12, 31), QDate(2026, 1, 1),
                                       QDate(2026, 1, 2), QDate(2026, 1, 3)};
        const int porDia = std::max(1, operaciones / int(dias.size()));
        int hecho = 0;
        for (const QDate& dia : dias) {
            if (m_cambiaFactor)
                Basico::Cambio_Monedas = 1 + 0.37 * double(dias.front().daysTo(dia)) + double(semilla % 7) * 0.11;
            for (int k = 0; k < porDia && !HasFatalFailure(); ++k, ++hecho) {
                a(dia, 9 + k * 10 / porDia, k % 60);
                // Balances read at a day's opening too: a new year's before its file exists.
                if (k == 0) {
                    SCOPED_TRACE("apertura del " + generadoDia(dia));
                    compruebaSaldos();
                }
                // The first save of the new year asks, once, and the counters restart.
                std::optional<platform::MessageScript> anoNuevo;
                if (dia.year() > dias.front().year() && !m_contadoresAno) {
                    anoNuevo.emplace();
                    anoNuevo->answer(platform::MsgResult::Yes);
                }
                // (a till sale first: it makes the year's file)
                const int op = anoNuevo ? 0 : azar(0, 41);
                // (the labour notes' grouping and the cards' surcharge: a draw of their own)
                const int propia = anoNuevo ? -1 : azar(0, 15);
                // (stored documents saved again through their window as it proposes: a draw of their own)
                const int guardada = anoNuevo ? -1 : azar(0, 11);
                QString nombre;
                if (propia == 0) {
                    nombre = QStringLiteral("agrupaConObra");
                    agrupaConObra();
                } else if (propia == 1) {
                    nombre = QStringLiteral("cambiaRecargo");
                    cambiaRecargo();
                } else if (guardada == 0) {
                    nombre = QStringLiteral("guardaDevolucion");
                    guardaComoPropone(true);
                } else if (guardada == 1) {
                    nombre = QStringLiteral("guardaDebida");
                    guardaComoPropone(false);
                } else if (op > 37 && azar(0, 3) == 0 && fuenteRetenida()) {
                    nombre = QStringLiteral("fuenteRetenida");
                } else if (op > 37) {
                    nombre = QStringLiteral("cadena");
                    cadena();
                } else if (op == 37) {
                    nombre = QStringLiteral("copiaAntigua");
                    copiaAntigua();
                } else if (op == 36) {
                    nombre = QStringLiteral("editaAgrupada");
                    editaAgrupada();
                } else if (op == 35) {
                    nombre = QStringLiteral("espera");
                    espera();
                } else if (op == 34 && generadoActiva("pendienteSinCliente")) {
                    nombre = QStringLiteral("contadoPendiente");
                    contadoPendiente();
                } else if (op == 33) {
                    nombre = QStringLiteral("editaTicket");
                    editaTicket();
                } else if (op == 32) {
                    nombre = QStringLiteral("borraPedido");
                    borraPedido();
                } else if (op == 31 && azar(0, 1) == 0) {
                    nombre = QStringLiteral("cambiaPagada");
                    cambiaPagada();
                } else if (op == 31) {
                    nombre = QStringLiteral("editaConVentana");
                    editaConVentana();
                } else if (op == 30) {
                    nombre = QStringLiteral("borraOrigen");
                    borraOrigen();
                } else if (op == 29) {
                    nombre = QStringLiteral("pedido");
                    pedido();
                } else if (op == 28) {
                    nombre = QStringLiteral("presupuesto");
                    presupuesto();
                } else if (op == 27) {
                    nombre = QStringLiteral("pasa");
                    pasa();
                } else if (op == 26) {
                    nombre = QStringLiteral("refecha");
                    refecha();
                } else if (op == 25) {
                    nombre = QStringLiteral("cambiaEntrega");
                    cambiaEntrega();
                } else if (op == 24) {
                    nombre = QStringLiteral("abona");
                    abona();
                } else if (op == 23) {
                    nombre = QStringLiteral("edita");
                    edita();
                } else if (op == 22) {
                    nombre = QStringLiteral("presupuesta");
                    presupuesta();
                } else if (op == 21) {
                    nombre = QStringLiteral("recibo");
                    recibo();
                } else if (op == 20) {
                    nombre = QStringLiteral("devuelve");
                    devuelve();
                } else if (op < 6 || op == 34) {
                    nombre = QStringLiteral("tiquet");
                    tiquet();
                } else if (op < 9) {
                    nombre = QStringLiteral("factura");
                    factura();
                } else if (op < 11) {
                    nombre = QStringLiteral("pasa");
                    pasa();
                } else if (op < 13) {
                    nombre = QStringLiteral("agrupa");
                    if (azar(0, 2) == 0)
                        agrupaPropuesta();
                    else
                        agrupa();
                } else if (op == 14 && azar(0, 1) == 0) {
                    nombre = QStringLiteral("cambiaPagada");
                    cambiaPagada();
                } else if (op < 15) {
                    nombre = QStringLiteral("cobra");
                    cobraDespues();
                } else if (op < 16) {
                    nombre = QStringLiteral("entrega");
                    entrega();
                } else if (op < 18) {
                    nombre = QStringLiteral("vale");
                    emiteVale();
                } else {
                    nombre = QStringLiteral("borra");
                    borra();
                }
                if (anoNuevo && anoNuevo->pending() == 0) {
                    m_contadoresAno = true;
                    EXPECT_EQ(anoNuevo->texts().value(0), QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea "
                                                                         "inicializar los contadores a cero?"));
                }
                anoNuevo.reset();
                if (qEnvironmentVariableIsSet("VENDARO_COBROS_TRAZA"))
                    std::cerr << "op " << hecho << ' ' << nombre.toStdString() << ' ' << dia.toString(Qt::ISODate).toStdString() << '\n';
                // The day opened in the simple closing's table, as a start does, once its year's
                // file is there.
                if (QFile::exists(m_carpeta.file(Basico::Nombre_Base_Ano(dia.year()))))
                    Principal::Abre_Caja_Dia();
                {
                    SCOPED_TRACE("arranque tras la operación " + std::to_string(hecho));
                    arrancaSinCambios();
                }
                comprueba(QStringLiteral("operación %1 (%2) del %3").arg(hecho).arg(nombre, dia.toString(Qt::ISODate)));
                if (HasFailure())
                    return;
            }
        }
        // At the end every reader on every day.
        for (const auto& [dia, d] : m_dias) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(lee(dia), esperadas(dia));
        }
    }
};

// A seed and its number of operations.
struct Semilla {
    unsigned semilla;
    int operaciones;
};

void PrintTo(const Semilla& s, std::ostream* os)
{
    *os << s.semilla << '/' << s.operaciones;
}

// Those the environment names, else the first three and one longer run.
std::vector<Semilla> generadoSemillas()
{
    const int n = qEnvironmentVariableIntValue("VENDARO_COBROS_OPERACIONES");
    const int operaciones = n > 0 ? n : 36;
    if (const QByteArray una = qgetenv("VENDARO_COBROS_SEMILLA"); !una.isEmpty())
        return {{una.toUInt(), operaciones}};
    const int k = qEnvironmentVariableIntValue("VENDARO_COBROS_SEMILLAS");
    bool desdeLeido = false;
    const unsigned desde = unsigned(qEnvironmentVariableIntValue("VENDARO_COBROS_DESDE", &desdeLeido));
    std::vector<Semilla> s;
    for (int i = 0; i < (k > 0 ? k : 3); ++i)
        s.push_back({(desdeLeido ? desde : 1) + unsigned(i), operaciones});
    if (k <= 0 && !desdeLeido && n <= 0)
        s.push_back({9115, 150});
    return s;
}

class CobrosGeneradoTest : public ::testing::TestWithParam<Semilla> {};

void generadoCorre(const Semilla& s, bool cambiaFactor)
{
    const double cambio = Basico::Cambio_Monedas;
    CobrosGenerado g;
    g.m_cambiaFactor = cambiaFactor;
    g.SetUp();
    if (!::testing::Test::HasFatalFailure())
        g.corre(s.semilla, s.operaciones);
    g.TearDown();
    Basico::Cambio_Monedas = cambio;
    if (::testing::Test::HasFailure())
        std::cerr << "Falla la semilla " << s.semilla << "; la repite: VENDARO_COBROS_SEMILLA=" << s.semilla
                  << " VENDARO_COBROS_OPERACIONES=" << s.operaciones << " build/bin/test_cash --gtest_filter='CobrosGenerado*'\n";
}

TEST_P(CobrosGeneradoTest, CadaDiaComoElModelo)
{
    generadoCorre(GetParam(), false);
}

// The second currency active (a new shop's) and its factor changed every day.
TEST_P(CobrosGeneradoTest, CadaDiaComoElModeloConOtroCambioCadaDia)
{
    generadoCorre(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(CobrosGenerado, CobrosGeneradoTest, ::testing::ValuesIn(generadoSemillas()));

} // namespace
