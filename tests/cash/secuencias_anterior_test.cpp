// Shops the version before the record of money taken worked by seeded operations
// (tools/secuencias-anterior writes them with the log of what its operator did), started as the
// login starts them: every reader of every day, each customer's balance detail, each article's
// stock and movements, and each voucher read as a model of the log says, in whole cents. The
// model takes only what the operator typed and handed over: a sale keeps the money its own
// document took on its own day, by method (the change out of the cash); a document made of others
// (passed on, grouped) adds none and holds what they left owed. As that version's closing read
// its days, which the upgrade keeps: a sale that took nothing (left owed whole, a delivery note
// not collected) is a sale of the day of the invoice made of it (not through a delivery note), and the closing counts a note
// once collected; a voucher handed over beyond the sale is taken whole, its change paid out of the
// cash as the till printed it; a payment on account is in the drawer of the bank it was booked to, by card too. A deleted
// document is gone with its day's money; one re-dated takes its money to its new day.
// This version's own operations go into the same log, marked "nueva": a ticket it invoices keeps
// its sale on its own day (a delivery note not collected goes to the invoice's, as the closing
// never counted it); one it deletes keeps its day's money, given back the day of the deletion.
// Then a till of the version before may go on with the shop, and this version's desk meet its
// tickets before its next start or after it: the same model of the whole log.
// Four seeds' shops and two such shops run here; a longer run of the version before's own shops
// (see tools/secuencias-anterior/README.md):
//   tools/secuencias-anterior/corre.sh CHECKOUT 20 150
// runs this test on each (VENDARO_SECUENCIAS_TIENDA names the shop's folder) and prints the
// failing seed and phase.
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

#include "reports/MovArt.h"

namespace {

using dias_tienda::Dia;

qint64 divide(qint64 n, qint64 d)
{
    const qint64 q = (2 * std::llabs(n) + d) / (2 * d);
    return n < 0 ? -q : q;
}

// A document as the model keeps it: its day, customer, lines (code, units, amount with tax in
// cents), the money it took itself by method, the documents it was made of and the one it was
// passed into.
struct Doc_Log {
    QString tipo;
    QDate fecha;
    int cliente = 0;
    std::vector<std::tuple<QString, qint64, qint64>> lineas;
    std::map<QString, qint64> partes;
    std::vector<QString> fuentes;
    QString destino;
    QString vale;   // the voucher it took ("year/number")
    bool borrado = false;   // deleted by this version: its day keeps its money, given back that day
    bool nueva = false;     // made by this version
};

struct Vale_Log {
    qint64 importe = 0;
    QString canjeadoPor;   // the document that took it
};

// The log replayed.
class Modelo {
public:
    QString error;
    std::vector<QDate> dias;
    std::map<QString, Doc_Log> docs;   // live documents by "type/year/number"
    std::map<QString, Vale_Log> vales;   // by "year/number"
    std::map<QDate, std::pair<qint64, qint64>> entregas;   // by day: cash, card
    std::map<int, qint64> entregado;   // by customer (1, 2)
    std::map<QDate, std::pair<qint64, qint64>> entregasAhora;   // this version's, by day: cash, card
    QDate ultimaNueva;   // the day of this version's last operation ("nueva" in the log)
    // What this version's desk took, by day and method, of what a grouping's sources left owed.
    std::map<QDate, std::map<QString, qint64>> cobradoAhora;
    std::map<int, qint64> cobradoCliente;   // the same by customer

    static std::map<QString, qint64> campos(const QString& texto)
    {
        std::map<QString, qint64> m;
        for (const QString& p : texto.split(u';', Qt::SkipEmptyParts))
            m[p.section(u':', 0, 0)] = p.section(u':', 1).toLongLong();
        return m;
    }
    static std::vector<std::tuple<QString, qint64, qint64>> lineas(const QString& texto, bool neto)
    {
        // "code*units@price" (a net price: its VAT at 21 % on the line)
        std::vector<std::tuple<QString, qint64, qint64>> l;
        for (const QString& p : texto.split(u';', Qt::SkipEmptyParts)) {
            const QString codigo = p.section(u'*', 0, 0);
            const qint64 uds = p.section(u'*', 1).section(u'@', 0, 0).toLongLong();
            const qint64 precio = p.section(u'@', 1).toLongLong();
            const qint64 base = uds * precio;
            l.emplace_back(codigo, uds, neto ? base + divide(base * 21, 100) : base);
        }
        return l;
    }
    static QString valor(const QStringList& c, const char* clave)
    {
        for (const QString& x : c)
            if (x.startsWith(QLatin1String(clave) + u'='))
                return x.section(u'=', 1);
        return QString();
    }
    static qint64 total(const Doc_Log& d)
    {
        qint64 t = 0;
        for (const auto& l : d.lineas)
            t += std::get<2>(l);
        return t;
    }

    bool lee(const QString& fichero)
    {
        QFile f(fichero);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("no se lee ") + fichero;
            return false;
        }
        int n = 0;
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            ++n;
            if (!aplica(linea.split(u' '))) {
                error = QStringLiteral("operación %1 no entendida: %2").arg(n).arg(linea);
                return false;
            }
        }
        return true;
    }

    bool aplica(const QStringList& c)
    {
        const QString que = c.value(0);
        const QDate hoy = QDateTime::fromString(c.value(1), QStringLiteral("yyyy-MM-ddThh:mm")).date();
        if (c.contains(QStringLiteral("nueva")))
            ultimaNueva = hoy;
        if (que == QLatin1String("dia")) {
            dias.push_back(QDate::fromString(c.value(1), Qt::ISODate));
        } else if (que == QLatin1String("cierra") || que == QLatin1String("contadores")) {
        } else if (que == QLatin1String("caja") || que == QLatin1String("escritorio") || que == QLatin1String("devolucion")) {
            Doc_Log d;
            d.tipo = c.value(2).section(u'/', 0, 0);
            d.fecha = hoy;
            d.cliente = valor(c, "cliente").toInt();
            d.lineas = lineas(valor(c, "lineas"), c.contains(QStringLiteral("neto")));
            const qint64 t = total(d);
            if (que == QLatin1String("caja")) {
                d.partes = campos(valor(c, "entrega"));
                qint64 entregado = 0;
                for (const auto& [forma, x] : d.partes)
                    entregado += x;
                // The change out of the cash, whatever was handed over: a voucher is spent whole.
                d.partes["Efectivo"] -= entregado - t;
                d.vale = valor(c, "vale");
                if (!d.vale.isEmpty())
                    vales[d.vale].canjeadoPor = c.value(2);
            } else if (que == QLatin1String("escritorio")) {
                d.partes[valor(c, "forma")] = t;
            } else {
                d.partes["Vale"] = t;
                vales[valor(c, "vale")].importe = -t;
            }
            std::erase_if(d.partes, [](const auto& x) { return x.second == 0; });
            docs[c.value(2)] = d;
        } else if (que == QLatin1String("pasa") || que == QLatin1String("agrupa")) {
            Doc_Log d;
            d.tipo = c.value(4).section(u'/', 0, 0);
            d.fecha = hoy;
            d.nueva = c.contains(QStringLiteral("nueva"));
            for (const QString& fuente : c.value(2).split(u',')) {
                if (!docs.count(fuente))
                    return false;
                Doc_Log& o = docs[fuente];
                o.destino = c.value(4);
                d.cliente = o.cliente;
                d.fuentes.push_back(fuente);
                d.lineas.insert(d.lineas.end(), o.lineas.begin(), o.lineas.end());
            }
            // (what this version's desk took as it made it, of what they left owed)
            for (const auto& [forma, x] : campos(valor(c, "entrega"))) {
                if (forma == QLatin1String("Pendiente"))
                    continue;
                cobradoAhora[hoy][forma] += x;
                cobradoCliente[d.cliente] += x;
            }
            docs[c.value(4)] = d;
        } else if (que == QLatin1String("borra") && c.contains(QStringLiteral("nueva"))) {
            // Deleted by this version: its day keeps its money, given back today.
            const auto it = docs.find(c.value(2));
            if (it == docs.end() || !it->second.fuentes.empty())
                return false;
            Doc_Log& d = it->second;
            d.borrado = true;
            Doc_Log vuelta;
            vuelta.tipo = QStringLiteral("Borrado");
            vuelta.fecha = hoy;
            vuelta.cliente = d.cliente;
            for (const auto& [codigo, uds, importe] : d.lineas)
                vuelta.lineas.emplace_back(codigo, -uds, -importe);
            for (const auto& [forma, x] : d.partes)
                vuelta.partes[forma] = -x;
            docs[QStringLiteral("Borrado/") + c.value(2)] = vuelta;
        } else if (que == QLatin1String("borra")) {
            const auto it = docs.find(c.value(2));
            if (it == docs.end())
                return false;
            for (const QString& fuente : it->second.fuentes)
                docs[fuente].destino.clear();
            docs.erase(it);
        } else if (que == QLatin1String("refecha")) {
            const auto it = docs.find(c.value(2));
            if (it == docs.end())
                return false;
            Doc_Log d = it->second;
            docs.erase(it);
            d.fecha = QDate::fromString(c.value(3), Qt::ISODate);
            docs[c.value(5)] = d;
        } else if (que == QLatin1String("entrega")) {
            const qint64 importe = valor(c, "importe").toLongLong();
            auto& dia = (c.contains(QStringLiteral("nueva")) ? entregasAhora : entregas)[hoy];
            (valor(c, "forma") == QLatin1String("Efectivo") ? dia.first : dia.second) += importe;
            entregado[valor(c, "cliente").toInt()] += importe;
        } else {
            return false;
        }
        return true;
    }

    // Documents made of none: they hold the money and the articles.
    std::vector<const Doc_Log*> propios() const
    {
        std::vector<const Doc_Log*> v;
        for (const auto& [clave, d] : docs)
            if (d.fuentes.empty())
                v.push_back(&d);
        return v;
    }

    // A sale that took nothing (left owed whole): that version's closing counts it on the day of
    // the invoice made of it, as it counts a delivery note not collected.
    static bool sinCobrar(const Doc_Log& d)
    {
        return d.partes.size() == 1 && d.partes.count(QStringLiteral("Pendiente"));
    }
    // The invoice made of `d` (through the documents it was passed into), if any.
    const Doc_Log* factura(const Doc_Log& d) const
    {
        for (QString k = d.destino; !k.isEmpty() && docs.count(k); k = docs.at(k).destino)
            if (docs.at(k).tipo == QLatin1String("Fact"))
                return &docs.at(k);
        return nullptr;
    }
    // The invoice made of `d` itself (through a quote or a repair order, not a delivery note):
    // of a ticket, only one that version made (a ticket's day counted it; this version keeps it
    // there); of a delivery note, any (the closing never counted one not collected).
    const Doc_Log* facturaDirecta(const Doc_Log& d) const
    {
        for (QString k = d.destino; !k.isEmpty() && docs.count(k); k = docs.at(k).destino) {
            const QString& tipo = docs.at(k).tipo;
            if (docs.at(k).nueva && d.tipo != QLatin1String("Alb"))
                return nullptr;
            if (tipo == QLatin1String("Fact"))
                return &docs.at(k);
            if (tipo != QLatin1String("Pres") && tipo != QLatin1String("Reps"))
                return nullptr;
        }
        return nullptr;
    }
    // The day a document's sale is read on: its own; one that took nothing, that of the invoice
    // made of it (one passed into a delivery note first keeps its own, as that version read it).
    QDate diaDeVenta(const Doc_Log& d) const
    {
        const Doc_Log* f = sinCobrar(d) ? facturaDirecta(d) : nullptr;
        return f ? f->fecha : d.fecha;
    }

    Dia dia(const QDate& fecha) const
    {
        Dia x;
        for (const Doc_Log* d : propios()) {
            if (diaDeVenta(*d) != fecha)
                continue;
            x.Venta += total(*d);
            for (const auto& [forma, c] : d->partes) {
                if (forma == QLatin1String("Efectivo"))
                    x.Efectivo += c;
                else if (forma == QLatin1String("Tarjeta"))
                    x.Tarjeta += c;
                else if (forma == QLatin1String("Vale"))
                    x.Vale += c;
                else
                    x.Pendiente += c;
            }
        }
        // (a payment on account taken before the record is in the drawer of the bank it was
        // booked to, by card too, as the days read it then)
        if (const auto e = entregas.find(fecha); e != entregas.end())
            x.Movimientos = e->second.first + e->second.second;
        // (one this version took by card is not in the drawer)
        if (const auto e = entregasAhora.find(fecha); e != entregasAhora.end()) {
            x.Movimientos += e->second.first;
            x.Movimientos_Tarjeta += e->second.second;
        }
        // (a debt collected: no sale)
        if (const auto c = cobradoAhora.find(fecha); c != cobradoAhora.end())
            for (const auto& [forma, importe] : c->second) {
                (forma == QLatin1String("Efectivo") ? x.Efectivo : x.Tarjeta) += importe;
                x.Pendiente -= importe;
            }
        return x;
    }

    // The delivery notes of a day saved not collected and not invoiced, with tax.
    qint64 notasSinCobrar(const QDate& fecha) const
    {
        qint64 t = 0;
        for (const Doc_Log* d : propios())
            if (d->fecha == fecha && d->tipo == QLatin1String("Alb") && sinCobrar(*d) && !factura(*d))
                t += total(*d);
        return t;
    }

    // What a customer owes: what the sales left owed less the payments on account.
    qint64 debe(int cliente) const
    {
        qint64 t = 0;
        for (const Doc_Log* d : propios())
            if (d->cliente == cliente && d->partes.count(QStringLiteral("Pendiente")))
                t += d->partes.at(QStringLiteral("Pendiente"));
        return t - (entregado.count(cliente) ? entregado.at(cliente) : 0) - (cobradoCliente.count(cliente) ? cobradoCliente.at(cliente) : 0);
    }

    // What the VAT report declares of a day, with tax: the invoices, and the tickets no invoice
    // holds.
    qint64 declarado(const QDate& fecha) const
    {
        qint64 t = 0;
        for (const auto& [clave, d] : docs) {
            if (d.fecha != fecha)
                continue;
            if (d.borrado)
                continue;
            if (d.tipo == QLatin1String("Fact") || (d.tipo == QLatin1String("Ticket") && !factura(d)))
                t += total(d);
        }
        return t;
    }

    // The movements of an article by document, in thousandths of a unit: each live document
    // that holds units of it (made of none) with its units, listed as "Ticket 3 2025-12-15".
    std::map<std::string, qint64> movimientos(const QString& codigo) const
    {
        static const std::map<QString, const char*> nombres = {
            {QStringLiteral("Ticket"), "Ticket"}, {QStringLiteral("Alb"), "Albarán"}, {QStringLiteral("Fact"), "Factura"}};
        std::map<std::string, qint64> m;
        for (const auto& [clave, d] : docs) {
            if (!d.fuentes.empty() || d.borrado || !nombres.count(d.tipo))
                continue;
            qint64 uds = 0;
            for (const auto& [c, u, importe] : d.lineas)
                if (c == codigo)
                    uds += u;
            if (uds != 0)
                m[QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(nombres.at(d.tipo)), clave.section(u'/', 2),
                                                 d.fecha.toString(Qt::ISODate))
                      .toStdString()] += uds * 1000;
        }
        return m;
    }

    std::map<QString, qint64> vendidas() const
    {
        std::map<QString, qint64> v;
        for (const Doc_Log* d : propios())
            if (!d->borrado && d->tipo != QLatin1String("Borrado"))
                for (const auto& [codigo, uds, importe] : d->lineas)
                    v[codigo] += uds;
        return v;
    }
};

class SecuenciasAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override {}

    // The shop of `carpeta` started as the login starts it, after its last day, and every reader
    // compared with the model of its log; then this version's own work on it, compared again.
    // With VENDARO_SECUENCIAS_SALIDA named, the shop as this version left it goes there with the
    // log of all that was done to it, for a till on the version before to go on with.
    void replica(const QString& carpeta)
    {
        Modelo m;
        ASSERT_TRUE(m.lee(carpeta + QStringLiteral("/operaciones.txt"))) << m.error.toStdString();
        ASSERT_FALSE(m.dias.empty());
        copiaTiendaGuardada(carpeta);
        ASSERT_FALSE(HasFatalFailure());
        arrancaComoLogin(QDateTime(m.dias.back().addDays(1), QTime(9, 0)));
        ASSERT_FALSE(HasFailure());
        a(m.dias.back().addDays(1), 10);
        {
            SCOPED_TRACE("tras el arranque");
            compara(m);
        }
        if (HasFailure())
            return;
        sigue(m);
        ASSERT_FALSE(HasFatalFailure());
        {
            SCOPED_TRACE("tras el trabajo de esta versión");
            compara(m);
        }
        if (const QString salida = qEnvironmentVariable("VENDARO_SECUENCIAS_SALIDA"); !salida.isEmpty())
            escribeTienda(carpeta, salida);
    }

    // An operation of this version's, applied to the model and kept for the log.
    void hace(Modelo& m, const QString& linea)
    {
        ASSERT_TRUE(m.aplica(linea.split(u' '))) << linea.toStdString();
        m_hechas << linea;
    }
    static QString hora() { return platform::Clock::now().toString(QStringLiteral("yyyy-MM-ddThh:mm")); }

    // This version's own work on the shop, today: a till sale in cash, a payment on account by card
    // and the deletion of a till ticket of an earlier day that no other document holds and that
    // took no voucher (given back today: its day keeps what it sold).
    void sigue(Modelo& m)
    {
        const QDate hoy = platform::Clock::today();
        hace(m, QStringLiteral("dia ") + hoy.toString(Qt::ISODate));
        const qint32 n = caja({{"S1", 2, 12.10}}, {{QStringLiteral("Efectivo"), 2420}});
        hace(m, QStringLiteral("caja %1 Ticket/%2/%3 cliente=1 lineas=S1*2@1210 entrega=Efectivo:2420 nueva").arg(hora()).arg(hoy.year()).arg(n));
        const Entregas::Entrega e {dias_tienda::kCliente, hoy.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Tarjeta"),
                                   QStringLiteral("7,35")};
        ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
        hace(m, QStringLiteral("entrega %1 cliente=1 forma=Tarjeta importe=735 nueva").arg(hora()));
        for (const auto& [clave, d] : m.docs) {
            if (d.tipo != QLatin1String("Ticket") || d.fecha >= hoy || !d.destino.isEmpty() || !d.vale.isEmpty() || d.partes.count(QStringLiteral("Vale"))
                || d.borrado || Modelo::total(d) <= 0)
                continue;
            Universal::Resultado_Documento r;
            {
                platform::MessageScript s;
                r = Universal::Borra_Documento(QStringLiteral("Ticket"), qint32(clave.section(u'/', 2).toInt()), QString(),
                                               clave.section(u'/', 1, 1).toInt(), Universal::Corrector_Tipo(QStringLiteral("Ticket")));
            }
            ASSERT_TRUE(r.ok) << clave.toStdString() << ' ' << r.error.toStdString();
            hace(m, QStringLiteral("borra %1 %2 nueva").arg(hora(), clave));
            break;
        }
    }

    // The shop of `carpeta` (this version's work on it, then a till on the version before went on
    // with it) met first by this version's desk, still running since its start: it passes some of
    // that till's tickets into invoices and delivery notes and groups others into invoices; then
    // the start as the login runs it, and every reader compared with the model of the whole log.
    void trasCajaAnterior(const QString& carpeta, bool arrancaAntes = false, bool cobra = false)
    {
        Modelo m;
        ASSERT_TRUE(m.lee(carpeta + QStringLiteral("/operaciones.txt"))) << m.error.toStdString();
        ASSERT_TRUE(m.ultimaNueva.isValid() && !m.dias.empty() && m.dias.back() > m.ultimaNueva) << "sin caja anterior tras esta versión";
        copiaTiendaGuardada(carpeta);
        ASSERT_FALSE(HasFatalFailure());
        const QDate hoy = m.dias.back().addDays(1);
        if (arrancaAntes) {
            arrancaComoLogin(QDateTime(hoy, QTime(9, 0)));
            ASSERT_FALSE(HasFailure());
        }
        a(hoy, 10);
        // (the shop as the main window loaded it at this version's start)
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        hace(m, QStringLiteral("dia ") + hoy.toString(Qt::ISODate));
        escritorioAntesDelArranque(m, cobra);
        ASSERT_FALSE(HasFatalFailure());
        {
            SCOPED_TRACE("el escritorio antes del arranque");
            compara(m);
        }
        arrancaComoLogin(QDateTime(hoy.addDays(1), QTime(9, 0)));
        ASSERT_FALSE(HasFailure());
        a(hoy.addDays(1), 10);
        {
            SCOPED_TRACE("tras el arranque");
            compara(m);
        }
        if (const QString salida = qEnvironmentVariable("VENDARO_SECUENCIAS_SALIDA"); !salida.isEmpty())
            escribeTienda(carpeta, salida);
    }

    // The older program's tickets and delivery notes still free (made after this version's last
    // operation, neither passed on nor deleted; a voucher taken too) by customer and type, those
    // left owed whole first, then those owed in part, then the paid: the first ticket passed into
    // an invoice (the first customer's) or into a delivery note and that into an invoice (the
    // second's), the first note into an invoice; of the rest of each type one owed and one paid
    // (else the next two) grouped into an invoice, what they leave owed left owed (`cobra`: the
    // first customer's taken in cash).
    void escritorioAntesDelArranque(Modelo& m, bool cobra)
    {
        const QDate desde = m.ultimaNueva;
        for (const char* tipo : {"Ticket", "Alb"}) {
            escritorioAntesDelArranque(m, QString::fromLatin1(tipo), desde, cobra);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    void escritorioAntesDelArranque(Modelo& m, const QString& tipo, const QDate& desde, bool cobra)
    {
        std::map<int, std::vector<QString>> libres;
        for (const auto& [clave, d] : m.docs)
            if (d.tipo == tipo && d.fecha > desde && d.destino.isEmpty() && !d.borrado && Modelo::total(d) > 0)
                libres[d.cliente].push_back(clave);
        const auto debe = [&m](const QString& clave) {
            const Doc_Log& d = m.docs.at(clave);
            return Modelo::sinCobrar(d) ? 0 : d.partes.count(QStringLiteral("Pendiente")) ? 1 : 2;
        };
        for (auto& [cliente, claves] : libres)
            std::stable_sort(claves.begin(), claves.end(), [&debe](const QString& x, const QString& y) {
                return std::make_pair(debe(x), numero(x)) < std::make_pair(debe(y), numero(y));
            });
        for (const int cliente : {1, 2}) {
            std::vector<QString> v = libres[cliente];
            if (v.empty())
                continue;
            const bool ticket = tipo == QLatin1String("Ticket");
            const QString hecho = pasaYApunta(m, v.front(), cliente == 1 || !ticket ? "Factura" : "Albarán");
            ASSERT_FALSE(hecho.isEmpty());
            if (cliente == 2 && ticket)
                ASSERT_FALSE(pasaYApunta(m, hecho, "Factura").isEmpty());
            v.erase(v.begin());
            if (v.size() < 2)
                continue;
            const auto pagado = std::find_if(v.begin(), v.end(), [&debe](const QString& c) { return debe(c) == 2; });
            const QString otro = pagado != v.end() && pagado != v.begin() ? *pagado : v[1];
            agrupaYApunta(m, cliente, {v.front(), otro}, cobra && cliente == 1 ? "Efectivo" : "Pendiente");
            ASSERT_FALSE(HasFatalFailure());
        }
    }

    static qint32 numero(const QString& clave) { return qint32(clave.section(u'/', 2).toInt()); }
    static int ano(const QString& clave) { return clave.section(u'/', 1, 1).toInt(); }

    // "Pasar a" `destino` of the stored document `clave` at the desk: the document made ("" none).
    QString pasaYApunta(Modelo& m, const QString& clave, const char* destino)
    {
        const QByteArray tipo = clave.section(u'/', 0, 0).toLatin1();
        const auto r = pasa(tipo.constData(), numero(clave), ano(clave), destino);
        if (!r.ok)
            return QString();
        const QString hecho = QStringLiteral("%1/%2/%3").arg(QString::fromUtf8(destino) == QLatin1String("Factura") ? "Fact" : "Alb").arg(r.Ano).arg(r.Numero);
        hace(m, QStringLiteral("pasa %1 %2 -> %3 nueva").arg(hora(), clave, hecho));
        return hecho;
    }

    // The customer's tickets or delivery notes `claves` grouped into one invoice as the grouping
    // window makes it ("Facturar Iva Incluido", shown for tickets alone, ticked) and saved through
    // the payment window, what they leave owed handed over as `forma` ("Pendiente": left owed).
    void agrupaYApunta(Modelo& m, int cliente, const std::vector<QString>& claves, const char* forma)
    {
        const int a = ano(claves.front());
        const QString tipo = claves.front().section(u'/', 0, 0);
        const QString nombre = cliente == 1 ? dias_tienda::kCliente : QStringLiteral("Martín Ruiz");
        const auto pendientes = FactSer::Acota(a, tipo, nombre);
        ASSERT_TRUE(pendientes);
        std::vector<FactSer::Pendiente> elegidos;
        for (const QString& c : claves)
            for (const FactSer::Pendiente& p : *pendientes)
                if (p.Serie.isEmpty() && p.Numero == numero(c))
                    elegidos.push_back(p);
        ASSERT_EQ(elegidos.size(), claves.size());
        QStringList perdidos;
        const FactSer::Factura_Agrupada agrupada = FactSer::Agrupa(a, 1, elegidos, tipo == QLatin1String("Ticket"), &perdidos);
        ASSERT_TRUE(perdidos.isEmpty()) << perdidos.join(u' ').toStdString();
        auto f = facturaAgrupada(agrupada);
        // (the window's customer)
        f.doc.Cliente = nombre;
        f.doc.CodCli = QString::number(cliente);
        escritorio_test::totales(f, false);
        // (the window's rows as it opens: what the sources took by method, the rest owed; that
        // rest handed over as `forma`)
        std::map<QString, qint64> pagos = filasOfrecidas(escritorio_test::documentoCobro(f));
        const QString pendiente = QStringLiteral("Pendiente");
        const qint64 debe = pagos.count(pendiente) ? pagos.at(pendiente) : 0;
        if (debe != 0 && pendiente != QLatin1String(forma)) {
            pagos.erase(pendiente);
            pagos[QString::fromLatin1(forma)] += debe;
        }
        const auto r = ventanaCobro(f, pagos);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        hace(m, QStringLiteral("agrupa %1 %2 -> Fact/%3/%4 entrega=%5 nueva")
                    .arg(hora(), QStringList(claves.begin(), claves.end()).join(u','))
                    .arg(r.Ano ? r.Ano : a)
                    .arg(r.Numero)
                    .arg(debe != 0 ? QStringLiteral("%1:%2").arg(QLatin1String(forma)).arg(debe) : QString()));
    }

    // The shop as this version left it written to `salida` (datos/ and operaciones.txt: the log of
    // `carpeta` and this version's operations after it).
    void escribeTienda(const QString& carpeta, const QString& salida)
    {
        const QDir destino(salida + QStringLiteral("/datos"));
        // (only the files this writes: a folder named by mistake keeps the rest)
        for (const QString& f : destino.entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(destino.filePath(f))) << f.toStdString();
        ASSERT_TRUE(QDir().mkpath(destino.path()));
        for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
            if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
                continue;
            ASSERT_TRUE(QFile::copy(m_carpeta.file(f), destino.filePath(f))) << f.toStdString();
        }
        QFile antes(carpeta + QStringLiteral("/operaciones.txt"));
        ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
        QByteArray log = antes.readAll();
        if (!log.endsWith('\n'))
            log += '\n';
        QFile f(salida + QStringLiteral("/operaciones.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(log + (m_hechas.join(u'\n') + u'\n').toUtf8());
    }

    void compara(const Modelo& m)
    {
        for (const QDate& dia : m.dias) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            const Dia x = m.dia(dia);
            dias_tienda::Cifras esperadas = x.Cifras_Esperadas();
            // (the closing, the sales by customer and profit count a delivery note once collected)
            if (const qint64 nota = m.notasSinCobrar(dia); nota != 0) {
                esperadas.Ventas -= nota;
                esperadas.Clientes -= nota;
                esperadas.Beneficio -= nota;
                if ((esperadas.Bancos[QStringLiteral("Pendiente")] -= nota) == 0)
                    esperadas.Bancos.erase(QStringLiteral("Pendiente"));
            }
            EXPECT_EQ(lee(dia), esperadas) << "lectores del día";
            EXPECT_EQ(declarado(dia, dia), m.declarado(dia)) << "declarado";
        }
        for (int cliente : {1, 2})
            EXPECT_EQ(saldoConDetalle(QString::number(cliente)).second, m.debe(cliente)) << "detalle del saldo del cliente " << cliente;
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        const auto vendidas = m.vendidas();
        for (const char* codigo : {"S1", "S2"}) {
            const QString c = QString::fromLatin1(codigo);
            const qint64 v = vendidas.count(c) ? vendidas.at(c) : 0;
            const QVariant e = db->scalar(QStringLiteral("SELECT Existencias FROM Arts WHERE CBarras = ?"), {c});
            EXPECT_EQ(std::llround(e.toDouble() * 1000), (500 - v) * 1000) << "existencias de " << codigo;
            const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, c, QDate(2025, 1, 1), QDate(2026, 12, 31));
            EXPECT_TRUE(r.No_Leidos.isEmpty());
            // (an entry is listed apart: the model holds none)
            std::map<std::string, qint64> listados;
            for (const auto* lado : {&r.Salidas, &r.Entradas})
                for (const MovArt::Movimiento& x : *lado)
                    listados[((lado == &r.Entradas ? QStringLiteral("entrada ") : QString())
                              + QStringLiteral("%1 %2 %3").arg(x.Documento).arg(x.Numero).arg(x.Fecha.toString(Qt::ISODate)))
                                 .toStdString()] += std::llround(x.Unidades * 1000);
            EXPECT_EQ(listados, m.movimientos(c)) << "movimientos de " << codigo;
        }
        std::map<QString, QString> modelo, leidos;
        for (const auto& [clave, v] : m.vales) {
            QString efecto;
            if (const auto d = m.docs.find(v.canjeadoPor); !v.canjeadoPor.isEmpty() && d != m.docs.end())
                efecto = d->second.fecha.toString(QStringLiteral("yyyyMMdd"));
            modelo[clave] = QString::number(v.importe) + u' ' + efecto;
        }
        Vales::Filtro f;
        f.Desde = QDate(2025, 1, 1);
        f.Hasta = QDate(2026, 12, 31);
        const Vales::Lista l = Vales::Busca_Vales(f);
        EXPECT_TRUE(l.No_Leidos.isEmpty());
        for (const Vales::Fila& x : l.filas)
            leidos[QStringLiteral("%1/%2").arg(x.Ano).arg(x.vale.Numero)] = QString::number(std::llround(x.vale.Importe * 100)) + u' ' + x.vale.FEfecto;
        EXPECT_EQ(leidos, modelo) << "vales";
    }

    QStringList m_hechas;   // this version's operations, in the log's format
};

// The shops kept here: seeds 1 and 2 of 50 operations without passes and groupings, seed 2 of
// 40 till sales, desk documents, passes and groupings, seed 8 of 45 of them with paid tickets
// grouped and passed into invoices on later days, seeds 1 and 14 of 150 up to the deletion of a
// document whose number the other year's grouping or pass holds too (tools/secuencias-anterior/README.md).
class SecuenciasGuardadas : public SecuenciasAnteriorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SecuenciasGuardadas, CadaLectorDeCadaDiaComoSeTrabajo)
{
    replica(testing_support::testData(QStringLiteral("secuencias_anterior/") + QLatin1String(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Semillas, SecuenciasGuardadas, ::testing::Values("semilla-1", "semilla-2", "pasos-2", "pasos-8", "borra-1", "borra-14"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return QString::fromLatin1(i.param).remove(u'-').toStdString();
                         });

// Seed 2 of the shops kept above after this version's work on it, then that version's till over
// two days: 14 till sales (seed 1), or 20 operations of which a third are its desk's invoices and
// delivery notes, some left owed (seed 3); met first by this version's desk, or by its start; the
// grouping's owed part left owed, or taken in cash.
struct Tras_Caja {
    const char* tienda;
    bool arrancaAntes;
    bool cobra;
};

class SecuenciasTrasCajaAnterior : public SecuenciasAnteriorTest, public ::testing::WithParamInterface<Tras_Caja> {};

TEST_P(SecuenciasTrasCajaAnterior, CadaLectorDeCadaDiaComoSeTrabajo)
{
    trasCajaAnterior(testing_support::testData(QStringLiteral("secuencias_anterior/") + QLatin1String(GetParam().tienda)),
                     GetParam().arrancaAntes, GetParam().cobra);
}

INSTANTIATE_TEST_SUITE_P(Orden, SecuenciasTrasCajaAnterior,
                         ::testing::Values(Tras_Caja {"caja-anterior-1", false, false}, Tras_Caja {"caja-anterior-1", true, false},
                                           // (what that till's tickets took is not asked again)
                                           Tras_Caja {"caja-anterior-1", false, true}, Tras_Caja {"caja-anterior-1", true, true},
                                           // (a delivery note it left owed is no sale of its day but in Informes >
                                           // Ventas, once, beside a document no start took yet)
                                           Tras_Caja {"caja-anterior-documentos-3", false, false},
                                           Tras_Caja {"caja-anterior-documentos-3", true, false},
                                           Tras_Caja {"caja-anterior-documentos-3", false, true},
                                           Tras_Caja {"caja-anterior-documentos-3", true, true}),
                         [](const ::testing::TestParamInfo<Tras_Caja>& i) {
                             return QString::fromLatin1(i.param.tienda).remove(u'-').toStdString()
                                    + (i.param.arrancaAntes ? "ArranqueAntes" : "EscritorioAntes") + (i.param.cobra ? "Cobrada" : "");
                         });

// The shop VENDARO_SECUENCIAS_TIENDA names after a till on the version before went on with it,
// met first by this version's desk, or by its start (tools/secuencias-anterior/corre.sh runs both);
// VENDARO_AGRUPA_COBRADA=1: the first customer's grouping takes in cash what it leaves owed.
TEST_F(SecuenciasAnteriorTest, DISABLED_TrasCajaAnterior)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_SECUENCIAS_TIENDA");
    ASSERT_FALSE(carpeta.isEmpty()) << "VENDARO_SECUENCIAS_TIENDA";
    trasCajaAnterior(carpeta, false, qEnvironmentVariable("VENDARO_AGRUPA_COBRADA") == QLatin1String("1"));
}
TEST_F(SecuenciasAnteriorTest, DISABLED_TrasCajaAnteriorArrancada)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_SECUENCIAS_TIENDA");
    ASSERT_FALSE(carpeta.isEmpty()) << "VENDARO_SECUENCIAS_TIENDA";
    trasCajaAnterior(carpeta, true, qEnvironmentVariable("VENDARO_AGRUPA_COBRADA") == QLatin1String("1"));
}

// The shop VENDARO_SECUENCIAS_TIENDA names (tools/secuencias-anterior/corre.sh runs it).
TEST_F(SecuenciasAnteriorTest, DISABLED_TiendaNombrada)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_SECUENCIAS_TIENDA");
    ASSERT_FALSE(carpeta.isEmpty()) << "VENDARO_SECUENCIAS_TIENDA";
    replica(carpeta);
}

} // namespace
