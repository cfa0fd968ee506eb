// Shops the version before the record of money taken worked by seeded operations
// (tools/secuencias-anterior writes them with the log of what its operator did), started as the
// login starts them: every reader of every day, each customer's balance detail, each article's
// stock and movements, and each voucher read as a model of the log says, in whole cents. The
// model takes only what the operator typed and handed over: a sale keeps the money its own
// document took on its own day, by method (the change out of the cash); a document made of others
// (passed on, grouped) adds none and holds what they left owed. As that version's closing read
// its days, which the upgrade keeps: a sale that took nothing (left owed whole, a delivery note
// not collected) is a sale of the day of the invoice made of it (not through a delivery note), and the closing counts a note
// once collected; a voucher handed over beyond the sale is taken up to the sale, no change given;
// a payment on account is in the drawer of the bank it was booked to, by card too. A deleted
// document is gone with its day's money; one re-dated takes its money to its new day.
// Four seeds' shops run here; a longer run of the version before's own shops (see
// tools/secuencias-anterior/README.md):
//   tools/secuencias-anterior/corre.sh CHECKOUT 20 150
// runs this test on each (VENDARO_SECUENCIAS_TIENDA names the shop's folder) and prints the
// failing seed.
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
                // The change: what a voucher handed over beyond the sale is not given back
                // (that version's till counted the voucher up to the sale), the rest out of the cash.
                qint64 cambio = entregado - t;
                if (d.partes.count(QStringLiteral("Vale"))) {
                    const qint64 vale = std::min(cambio, d.partes[QStringLiteral("Vale")]);
                    d.partes[QStringLiteral("Vale")] -= vale;
                    cambio -= vale;
                }
                d.partes["Efectivo"] -= cambio;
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
            for (const QString& fuente : c.value(2).split(u',')) {
                if (!docs.count(fuente))
                    return false;
                Doc_Log& o = docs[fuente];
                o.destino = c.value(4);
                d.cliente = o.cliente;
                d.fuentes.push_back(fuente);
                d.lineas.insert(d.lineas.end(), o.lineas.begin(), o.lineas.end());
            }
            docs[c.value(4)] = d;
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
            auto& dia = entregas[hoy];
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
    // The invoice made of `d` itself (through a quote or a repair order, not a delivery note).
    const Doc_Log* facturaDirecta(const Doc_Log& d) const
    {
        for (QString k = d.destino; !k.isEmpty() && docs.count(k); k = docs.at(k).destino) {
            const QString& tipo = docs.at(k).tipo;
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
        return t - (entregado.count(cliente) ? entregado.at(cliente) : 0);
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
    // compared with the model of its log.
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
        SCOPED_TRACE("tras el trabajo de esta versión");
        compara(m);
    }

    // This version's own work on the shop, today: a till sale in cash, a payment on account by card
    // and the deletion of a till ticket of an earlier day that no other document holds and that
    // took no voucher (given back today: its day keeps what it sold).
    void sigue(Modelo& m)
    {
        const QDate hoy = platform::Clock::today();
        m.dias.push_back(hoy);
        const qint32 n = caja({{"S1", 2, 12.10}}, {{QStringLiteral("Efectivo"), 2420}});
        Doc_Log venta;
        venta.tipo = QStringLiteral("Ticket");
        venta.fecha = hoy;
        venta.cliente = 1;
        venta.lineas = {{QStringLiteral("S1"), 2, 2420}};
        venta.partes = {{QStringLiteral("Efectivo"), 2420}};
        m.docs[QStringLiteral("Ticket/%1/%2").arg(hoy.year()).arg(n)] = venta;
        const Entregas::Entrega e {dias_tienda::kCliente, hoy.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Tarjeta"),
                                   QStringLiteral("7,35")};
        ASSERT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
        m.entregasAhora[hoy].second += 735;
        m.entregado[1] += 735;
        for (auto& [clave, d] : m.docs) {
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
            d.borrado = true;
            Doc_Log vuelta;
            vuelta.tipo = QStringLiteral("Borrado");
            vuelta.fecha = hoy;
            vuelta.cliente = d.cliente;
            for (const auto& [codigo, uds, importe] : d.lineas)
                vuelta.lineas.emplace_back(codigo, -uds, -importe);
            for (const auto& [forma, c] : d.partes)
                vuelta.partes[forma] = -c;
            m.docs[QStringLiteral("Borrado/") + clave] = vuelta;
            break;
        }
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
            qint64 salidas = 0;
            for (const MovArt::Movimiento& x : r.Salidas)
                salidas += std::llround(x.Unidades * 1000);
            EXPECT_EQ(salidas, v * 1000) << "movimientos de " << codigo;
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

// The shop VENDARO_SECUENCIAS_TIENDA names (tools/secuencias-anterior/corre.sh runs it).
TEST_F(SecuenciasAnteriorTest, DISABLED_TiendaNombrada)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_SECUENCIAS_TIENDA");
    ASSERT_FALSE(carpeta.isEmpty()) << "VENDARO_SECUENCIAS_TIENDA";
    replica(carpeta);
}

} // namespace
