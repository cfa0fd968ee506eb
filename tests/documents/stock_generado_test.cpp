// Generated sequences of document operations against a small model of the stock.
//
// `make test` runs a few fixed seeds (40 steps each). The longer run, a seed a repetition from
// STOCK_SEMILLA (1000 when unset), 80 steps each (STOCK_PASOS), stops at the first failing seed
// and prints it (STOCK_TRAZA=1 prints every step):
//   build/bin/test_documents --gtest_also_run_disabled_tests \
//     --gtest_filter='StockGeneradoTest.DISABLED_SemillasLargas' --gtest_repeat=500 --gtest_fail_fast
#include "stock_fixture.h"

#include <QRandomGenerator>
#include <cmath>

#include "documents/Lineas.h"
#include "documents/Pasar.h"
#include "masters/Arts_Ficha.h"
#include "masters/CArts.h"
#include "platform/messages.h"

namespace {

using Universal::Documento_Grabar;

// What a document does to the stock, by its type: +1 takes units out, -1 brings them in.
int signoModelo(const QString& tipo)
{
    static const std::map<QString, int> signos = {
        {"Ticket", 1}, {"Fact", 1},     {"Alb", 1},     {"Reps", 1},         {"Pres", 0},
        {"Ped", 0},    {"ACompra", -1}, {"Compras", -1}, {"TraspasoSal", 1}, {"TraspasoEnt", -1}};
    return signos.at(tipo);
}

// The type a conversion's list entry makes.
QString tipoDestinoModelo(const QString& texto, const QString& origen)
{
    static const std::map<QString, QString> tipos = {
        {"Ticket", "Ticket"},           {"Albarán", "Alb"},
        {"Factura", "Fact"},            {"Presupuesto", "Pres"},
        {"Pedido", "Ped"},              {"Albarán de compra", "ACompra"},
        {"Factura de compra", "Compras"}};
    const auto i = tipos.find(texto);
    return i != tipos.end() ? i->second : origen;   // a credit note is of its source's type
}

struct LineaModelo {
    QString codigo;
    double uds = 0;
    QString lote;
};

struct DocModelo {
    QString tipo;
    qint32 numero = 0;
    QString parte;
    std::vector<LineaModelo> lineas;
    // Holds its stock through its sources (made from a document that moves stock, into a type
    // that moves stock, not as a credit note).
    bool retenido = false;
    std::vector<int> origenes;
    int pasadoA = -1;
    bool vivo = true;
    bool abono = false;   // a credit note: a sale of its own, whatever it was made from
};

const char* const kArticulosModelo[] = {"A1", "A2", "A3", "A4", "Y1"};
const char* const kLotesModelo[] = {"31/12/27", "30/06/28", "15/01/29"};

class StockGeneradoTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        for (const char* a : {"A1", "A2", "A3", "A4"})
            articulo(a, 30);
        articulo("Y1", 40, 3);
        // C1 composite (holds its own stock), P2 partitioned in 10 (holds none).
        for (const auto& [codigo, tipo] : {std::pair {"C1", 1}, std::pair {"P2", 2}}) {
            Arts::Ficha f;
            f.codigo = QString::fromLatin1(codigo);
            f.concepto = QStringLiteral("Compuesto ") + f.codigo;
            f.actuales = QStringLiteral("10");
            f.compuesto.TipoCompuesto = tipo;
            f.compuesto.UdsOrigen = tipo == 2 ? 10 : 0;
            f.compuesto.Componentes = {{QStringLiteral("A3"), QStringLiteral("Artículo A3"), 2, 0},
                                       {QStringLiteral("A4"), QStringLiteral("Artículo A4"), 1, 0}};
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        }
        for (const char* a : {"A1", "A2", "A3", "A4", "Y1", "C1", "P2"})
            m_inicio[QString::fromLatin1(a)] = existencias(a);
    }

    // --- The model --------------------------------------------------------------------------
    std::map<QString, double> esperadas(bool centro) const
    {
        std::map<QString, double> e;
        for (const auto& [codigo, x] : m_inicio)
            e[codigo] = centro ? 0 : x;
        for (const DocModelo& d : m_docs) {
            if (!d.vivo)
                continue;
            const int t = signoModelo(d.tipo);
            const bool traspaso = d.tipo.startsWith(QLatin1String("Traspaso"));
            if (centro != traspaso && centro)
                continue;
            for (const LineaModelo& l : d.lineas)
                e[l.codigo] += centro ? t * l.uds : -t * l.uds;
            if (d.retenido && !centro)
                for (const int o : d.origenes)
                    entrega(o, e);
        }
        // A partitioned article holds no stock.
        if (!centro)
            e[QStringLiteral("P2")] = m_inicio.at(QStringLiteral("P2"));
        else
            e.erase(QStringLiteral("P2"));
        return e;
    }
    // What source `o` hands on to the document made from it comes back: its lines at its sign; a
    // quote, which moves none, what its own sources hand on.
    void entrega(int o, std::map<QString, double>& e) const
    {
        const DocModelo& d = m_docs[size_t(o)];
        if (signoModelo(d.tipo) == 0) {
            if (d.tipo == QLatin1String("Pres"))
                for (const int x : d.origenes)
                    entrega(x, e);
            return;
        }
        for (const LineaModelo& l : d.lineas)
            e[l.codigo] += signoModelo(d.tipo) * l.uds;
    }
    // Units per lot of an article in a document's lines.
    static std::map<QString, double> porLote(const std::vector<LineaModelo>& lineas, const QString& codigo)
    {
        std::map<QString, double> m;
        for (const LineaModelo& l : lineas)
            if (l.codigo == codigo && !l.lote.isEmpty())
                m[l.lote] += l.uds;
        return m;
    }
    // A purchase's units per lot of the lot article beyond what its sources brought (below 0: a
    // return, a lot its sources brought and it no longer carries).
    std::map<QString, double> propiasModelo(const DocModelo& d) const
    {
        auto propias = porLote(d.lineas, QStringLiteral("Y1"));
        if (d.retenido)
            for (const int o : d.origenes)
                for (const auto& [lote, uds] : porLote(m_docs[size_t(o)].lineas, QStringLiteral("Y1")))
                    propias[lote] -= uds;
        return propias;
    }
    bool compraViva(const DocModelo& d) const
    {
        return d.vivo && (d.tipo == QLatin1String("ACompra") || d.tipo == QLatin1String("Compras"));
    }
    // Each purchase's notices: its units of a lot above 0.
    QStringList avisosEsperados() const
    {
        QStringList filas;
        for (const DocModelo& d : m_docs) {
            if (!compraViva(d))
                continue;
            for (const auto& [lote, uds] : propiasModelo(d))
                if (uds > 0.00001)
                    filas << QStringLiteral("%1|%2|%3%4A|2026").arg(lote, Basico::Numero_SQL(uds), d.tipo).arg(d.numero);
        }
        filas.sort();
        return filas;
    }
    // Sale document `i` holds an invoice's sale (itself one, or made from one through sales and
    // quotes, not as a credit note, while that one is there): never invoiced again.
    bool llevaFactura(int i) const
    {
        const DocModelo& d = m_docs[size_t(i)];
        if (d.tipo == QLatin1String("Fact"))
            return true;
        if (d.abono)
            return false;
        return std::any_of(d.origenes.begin(), d.origenes.end(), [this](int o) {
            const QString& t = m_docs[size_t(o)].tipo;
            return m_docs[size_t(o)].vivo && (t == QLatin1String("Ticket") || t == QLatin1String("Alb") || t == QLatin1String("Fact") || t == QLatin1String("Pres"))
                   && llevaFactura(o);
        });
    }
    // Document `i` saved or deleted: what its returns take off their lots, at most what the lot's
    // notices hold beyond what other returns took.
    void tomaModelo(int i)
    {
        m_tomadas.erase(i);
        const DocModelo& d = m_docs[size_t(i)];
        if (!compraViva(d))
            return;
        for (const auto& [lote, uds] : propiasModelo(d)) {
            if (uds >= -0.00001)
                continue;
            double quedan = 0;
            for (const DocModelo& o : m_docs)
                if (compraViva(o))
                    quedan += std::max(0.0, propiasModelo(o)[lote]);
            for (const auto& [j, tomadas] : m_tomadas)
                if (tomadas.count(lote))
                    quedan -= tomadas.at(lote);
            const double toma = std::min(-uds, quedan);
            if (toma > 0.00001)
                m_tomadas[i][lote] = toma;
        }
    }
    QStringList devolucionesEsperadas() const
    {
        QStringList filas;
        for (const auto& [i, tomadas] : m_tomadas)
            for (const auto& [lote, uds] : tomadas)
                filas << QStringLiteral("%1|%2|%3%4A|2026")
                             .arg(lote, Basico::Numero_SQL(uds), m_docs[size_t(i)].tipo)
                             .arg(m_docs[size_t(i)].numero);
        filas.sort();
        return filas;
    }
    QStringList avisosGuardados()
    {
        QStringList filas;
        for (const QString& f : avisos())
            filas << f.section(u'|', 0, 3);
        filas.sort();
        return filas;
    }
    QStringList devolucionesGuardadas()
    {
        QStringList filas = devoluciones();
        filas.sort();
        return filas;
    }
    // A document passed into one that holds its lines.
    bool retenidoPorDestino(int i) const
    {
        const int a = m_docs[size_t(i)].pasadoA;
        return a >= 0 && m_docs[size_t(a)].vivo && m_docs[size_t(a)].retenido;
    }
    // A sale or a quote passed into a document that holds its sale (a sale document or a quote, not
    // a purchase).
    bool ventaPasada(int i) const
    {
        // (a quote holds the sale passed into it until a sale document is made from it)
        const auto venta = [](const QString& t) { return !Universal::EsCompra(t); };
        const int a = m_docs[size_t(i)].pasadoA;
        return a >= 0 && m_docs[size_t(a)].vivo && venta(m_docs[size_t(i)].tipo) && venta(m_docs[size_t(a)].tipo);
    }
    // Whether an invoice was passed into document `i` at any depth: its sale is invoiced already.
    bool facturaDentro(int i) const
    {
        for (size_t j = 0; j < m_docs.size(); ++j) {
            if (m_docs[j].tipo != QLatin1String("Fact"))
                continue;
            for (int k = int(j); k >= 0; k = m_docs[size_t(k)].pasadoA)
                if (k == i)
                    return true;
        }
        return false;
    }
    static bool mismasLineas(const std::vector<LineaModelo>& a, const std::vector<LineaModelo>& b)
    {
        std::map<std::pair<QString, QString>, double> x;
        for (const LineaModelo& l : a)
            x[{l.codigo, l.lote}] += l.uds;
        for (const LineaModelo& l : b)
            x[{l.codigo, l.lote}] -= l.uds;
        return std::all_of(x.begin(), x.end(), [](const auto& p) { return std::fabs(p.second) < 0.00001; });
    }

    // --- The program's side -----------------------------------------------------------------
    static Universal::Linea lineaPrograma(const LineaModelo& l)
    {
        Universal::Linea x = linea({"", l.uds});
        x[1] = l.codigo;
        x[2] = QStringLiteral("Artículo ") + l.codigo;
        x[7] = l.lote;
        return x;
    }
    Documento_Grabar programa(const DocModelo& d) const
    {
        Documento_Grabar g = documento(d.tipo, {});
        g.doc.Cliente = d.parte;
        for (const LineaModelo& l : d.lineas)
            g.doc.Lineas.push_back(lineaPrograma(l));
        g.Total = g.Base = QStringLiteral("0");
        for (Universal::Linea& l : g.doc.Lineas)
            l[4] = l[6] = QStringLiteral("0");
        return g;
    }
    Documento_Grabar cargadoPrograma(const DocModelo& d) const
    {
        Documento_Grabar g = programa(d);
        g.ID_Actual = d.numero;
        g.doc.Numero = d.numero;
        return g;
    }

    std::vector<LineaModelo> lineasAlAzar(QRandomGenerator& r, const QString& tipo)
    {
        std::vector<LineaModelo> lineas;
        const bool compra = Universal::EsCompra(tipo);
        const int n = 1 + int(r.bounded(3));
        for (int i = 0; i < n; ++i) {
            LineaModelo l;
            // Purchases bring the lot article often, so that its notices and lots are exercised.
            l.codigo = QString::fromLatin1(kArticulosModelo[compra && r.bounded(3) == 0 ? 4 : r.bounded(5)]);
            l.uds = 1 + r.bounded(12);
            if (l.codigo == QLatin1String("Y1") && compra)
                l.lote = QString::fromLatin1(kLotesModelo[r.bounded(3)]);
            lineas.push_back(l);
        }
        // A return to the supplier of units of a lot now and then.
        if (compra && r.bounded(4) == 0)
            lineas.push_back({QStringLiteral("Y1"), -double(1 + r.bounded(8)), QString::fromLatin1(kLotesModelo[r.bounded(3)])});
        // A composite sold with its components, as the editor adds them.
        if (!compra && r.bounded(4) == 0) {
            const bool particionado = r.bounded(2) == 0;
            const QString codigo = particionado ? QStringLiteral("P2") : QStringLiteral("C1");
            const double uds = 1 + r.bounded(5);
            lineas.push_back({codigo, uds, {}});
            const qint32 cint = *Arts::Busca_Articulo(true, codigo);
            for (const Universal::Linea& c : Universal::Lineas_Componentes(CArts::Carga_Compuestos(cint), uds,
                                                                           particionado ? 2 : 1, particionado ? 10 : 1))
                lineas.push_back({c[1], Universal::Valor(c[3]), {}});
        }
        return lineas;
    }

    int vivoAlAzar(QRandomGenerator& r, const std::function<bool(const DocModelo&)>& vale) const
    {
        std::vector<int> candidatos;
        for (int i = 0; i < int(m_docs.size()); ++i)
            if (m_docs[size_t(i)].vivo && vale(m_docs[size_t(i)]))
                candidatos.push_back(i);
        return candidatos.empty() ? -1 : candidatos[r.bounded(quint32(candidatos.size()))];
    }

    // One random operation; its description goes into `hecho`.
    void paso(QRandomGenerator& r, QString& hecho)
    {
        static const char* const tipos[] = {"Ticket", "Alb", "Fact", "Pres", "Ped", "ACompra", "Compras"};
        const quint32 op = r.bounded(100);
        if (op < 30) {
            DocModelo d;
            d.tipo = QString::fromLatin1(tipos[r.bounded(7)]);
            d.parte = Universal::EsCompra(d.tipo) ? QStringLiteral("Proveedor Uno") : QStringLiteral("Cliente Uno");
            d.lineas = lineasAlAzar(r, d.tipo);
            hecho = QStringLiteral("nuevo ") + d.tipo;
            const auto res = Universal::Graba_Documento(programa(d));
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            d.numero = res.Numero;
            m_docs.push_back(d);
            tomaModelo(int(m_docs.size()) - 1);
        } else if (op < 45) {
            const int i = vivoAlAzar(r, [](const DocModelo& d) { return !d.tipo.startsWith(QLatin1String("Traspaso")); });
            if (i < 0)
                return;
            DocModelo& d = m_docs[size_t(i)];
            auto lineas = r.bounded(3) == 0 ? d.lineas : lineasAlAzar(r, d.tipo);
            if (!lineas.empty() && r.bounded(2) == 0)
                lineas.back().uds += 1 + r.bounded(3);
            hecho = QStringLiteral("corrige %1 %2").arg(d.tipo).arg(d.numero);
            Documento_Grabar g = cargadoPrograma(d);
            g.doc.Lineas.clear();
            for (const LineaModelo& l : lineas)
                g.doc.Lineas.push_back(lineaPrograma(l));
            for (Universal::Linea& l : g.doc.Lineas)
                l[4] = l[6] = QStringLiteral("0");
            // (a source whose sale another holds, through a quote too, keeps its lines)
            const bool refusado = (retenidoPorDestino(i) || ventaPasada(i)) && !mismasLineas(d.lineas, lineas);
            const auto res = Universal::Graba_Documento(g);
            ASSERT_EQ(res.ok, !refusado) << res.error.toStdString();
            if (!refusado) {
                d.lineas = lineas;
                tomaModelo(i);
            }
        } else if (op < 55) {
            const int i = vivoAlAzar(r, [](const DocModelo&) { return true; });
            if (i < 0)
                return;
            DocModelo& d = m_docs[size_t(i)];
            hecho = QStringLiteral("borra %1 %2").arg(d.tipo).arg(d.numero);
            const bool refusado = retenidoPorDestino(i) || ventaPasada(i);
            const auto res = Universal::Borra_Documento(d.tipo, d.numero, QStringLiteral("A"), 2026, signoModelo(d.tipo));
            ASSERT_EQ(res.ok, !refusado) << res.error.toStdString();
            if (!refusado) {
                d.vivo = false;
                m_tomadas.erase(i);
                for (DocModelo& o : m_docs)
                    if (o.pasadoA == i)
                        o.pasadoA = -1;
            }
        } else if (op < 75) {
            const int i = vivoAlAzar(r, [](const DocModelo& d) {
                return d.pasadoA < 0 && !Universal::Tipos_Pasar(d.tipo).isEmpty();
            });
            if (i < 0)
                return;
            QStringList destinos = Universal::Tipos_Pasar(m_docs[size_t(i)].tipo);
            destinos.removeAll(QStringLiteral("Recibo"));
            const QString destino = destinos.at(int(r.bounded(quint32(destinos.size()))));
            DocModelo o = m_docs[size_t(i)];
            // The source as shown, with a line typed and never saved now and then.
            std::vector<LineaModelo> mostradas = o.lineas;
            if (r.bounded(4) == 0)
                mostradas.push_back({QStringLiteral("A2"), double(1 + r.bounded(4)), {}});
            hecho = QStringLiteral("pasa %1 %2 a %3").arg(o.tipo).arg(o.numero).arg(destino);
            Documento_Grabar g = cargadoPrograma(o);
            g.doc.Lineas.clear();
            for (const LineaModelo& l : mostradas)
                g.doc.Lineas.push_back(lineaPrograma(l));
            const auto res = Universal::Pasa_Documento({g, {}}, {destino, QStringLiteral("A"), false});
            // A ticket that cannot keep the source's taxes is refused and nothing is saved: the
            // stock check after the step shows that nothing moved.
            if (!res.ok && res.error == Universal::kMsgTicketSinImpuestos) {
                hecho += QStringLiteral(" (rehusado)");
                return;
            }
            // A sale an invoice holds is not invoiced again.
            if (!res.ok && destino == QLatin1String("Factura") && res.error.startsWith(QLatin1String("No se puede facturar"))) {
                EXPECT_TRUE(facturaDentro(i)) << res.error.toStdString();
                hecho += QStringLiteral(" (ya facturado)");
                return;
            }
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            DocModelo n;
            n.tipo = tipoDestinoModelo(destino, o.tipo);
            n.numero = res.Numero;
            n.parte = o.parte;
            // What is passed on is the source as stored, never a line typed and not saved.
            n.lineas = o.lineas;
            const bool abono = destino.contains(QLatin1String("abono"));
            if (abono)
                for (LineaModelo& l : n.lineas)
                    l.uds = -l.uds;
            // (a quote holds nothing, but hands on what its sources hold)
            n.retenido = !abono && (signoModelo(o.tipo) != 0 || o.tipo == QLatin1String("Pres")) && signoModelo(n.tipo) != 0;
            n.abono = abono;
            n.origenes = {i};
            m_docs.push_back(n);
            m_docs[size_t(i)].pasadoA = int(m_docs.size()) - 1;
            tomaModelo(int(m_docs.size()) - 1);
        } else if (op < 85) {
            const bool compra = r.bounded(2) == 0;
            const QString tipo = compra ? QStringLiteral("ACompra") : QStringLiteral("Alb");
            const QString parte = compra ? QStringLiteral("Proveedor Uno") : QStringLiteral("Cliente Uno");
            std::vector<int> fuentes;
            for (int i = 0; i < int(m_docs.size()); ++i)
                if (m_docs[size_t(i)].vivo && m_docs[size_t(i)].tipo == tipo && m_docs[size_t(i)].pasadoA < 0
                    && m_docs[size_t(i)].parte == parte   // a note made from a sale keeps the customer
                    && (compra || !llevaFactura(i)))
                    fuentes.push_back(i);
            if (fuentes.empty())
                return;
            hecho = QStringLiteral("agrupa ") + tipo;
            const auto pendientes = FactSer::Acota(2026, tipo, parte);
            ASSERT_TRUE(pendientes);
            ASSERT_EQ(pendientes->size(), fuentes.size());
            FactSer::Factura_Agrupada f;
            for (const auto& p : *pendientes)
                ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2026, compra ? -1 : 1, p, false, f));
            DocModelo n;
            n.tipo = compra ? QStringLiteral("Compras") : QStringLiteral("Fact");
            n.parte = parte;
            n.retenido = true;
            n.origenes = fuentes;
            for (const int i : fuentes)
                for (const LineaModelo& l : m_docs[size_t(i)].lineas)
                    n.lineas.push_back(l);
            Documento_Grabar g = documento(n.tipo, {});
            g.doc.Cliente = parte;
            g.Corrector = 0;
            g.doc.Lineas = f.Lineas;
            g.Origenes = f.Origenes;
            // Corrected before its first save now and then.
            if (r.bounded(3) == 0) {
                const LineaModelo extra {QStringLiteral("A1"), double(1 + r.bounded(4)), {}};
                n.lineas.push_back(extra);
                g.doc.Lineas.push_back(lineaPrograma(extra));
            }
            for (Universal::Linea& l : g.doc.Lineas)
                l[4] = l[6] = l[1].isEmpty() ? QString() : QStringLiteral("0");
            g.Total = g.Base = QStringLiteral("0");
            const auto res = Universal::Graba_Documento(g);
            if (!res.ok && !compra && res.error.startsWith(QLatin1String("No se puede facturar"))) {
                EXPECT_TRUE(std::any_of(fuentes.begin(), fuentes.end(), [this](int i) { return facturaDentro(i); }))
                    << res.error.toStdString();
                return;
            }
            ASSERT_TRUE(res.ok) << res.error.toStdString();
            n.numero = res.Numero;
            m_docs.push_back(n);
            for (const int i : fuentes)
                m_docs[size_t(i)].pasadoA = int(m_docs.size()) - 1;
            tomaModelo(int(m_docs.size()) - 1);
        } else {
            DocModelo d;
            d.tipo = r.bounded(2) == 0 ? QStringLiteral("TraspasoSal") : QStringLiteral("TraspasoEnt");
            const bool conocida = r.bounded(5) != 0;
            d.parte = conocida ? QStringLiteral("Centro") : QStringLiteral("Norte");
            d.lineas = {{QString::fromLatin1(kArticulosModelo[r.bounded(4)]), double(1 + r.bounded(6)), {}}};
            hecho = QStringLiteral("%1 a %2").arg(d.tipo, d.parte);
            const auto res = Universal::Graba_Documento(programa(d));
            ASSERT_EQ(res.ok, conocida) << res.error.toStdString();
            if (conocida) {
                d.numero = res.Numero;
                m_docs.push_back(d);
            }
        }
    }

    // The documents with lines of the lot article, for a failure's message.
    std::string docsY1() const
    {
        QStringList t;
        for (const DocModelo& d : m_docs) {
            QStringList l;
            for (const LineaModelo& x : d.lineas)
                if (x.codigo == QLatin1String("Y1"))
                    l << QStringLiteral("%1 %2").arg(x.lote).arg(x.uds);
            if (!l.isEmpty() || qEnvironmentVariableIsSet("STOCK_TRAZA"))
                t << QStringLiteral("%1 %2%3%4 -> %5: %6")
                         .arg(d.tipo)
                         .arg(d.numero)
                         .arg(d.vivo ? "" : " borrado")
                         .arg(d.retenido ? " retenido" : "")
                         .arg(d.pasadoA)
                         .arg(l.join(QStringLiteral(", ")));
        }
        return t.join(u'\n').toStdString();
    }

    void comprueba(const QString& hecho)
    {
        for (const bool centro : {false, true})
            for (const auto& [codigo, x] : esperadas(centro)) {
                const double real = centro ? enTienda(codigo.toLatin1().constData()) : existencias(codigo);
                ASSERT_NEAR(real, x, 0.0001) << hecho.toStdString() << ": " << codigo.toStdString()
                                             << (centro ? " en Centro" : "");
            }
        ASSERT_EQ(avisosGuardados().join(u'\n').toStdString(), avisosEsperados().join(u'\n').toStdString())
            << hecho.toStdString() << "\n" << docsY1();
        ASSERT_EQ(devolucionesGuardadas().join(u'\n').toStdString(), devolucionesEsperadas().join(u'\n').toStdString())
            << hecho.toStdString() << "\n" << docsY1();
        // The lots list explains the stock from purchase lines, each purchase counted once (a note
        // passed into an invoice as the invoice's) and each return taken off its lot: no lot shows
        // more than is left of it, a lot returned whole shows nothing.
        const double y1 = existencias("Y1");
        std::map<QString, double> netas;
        for (const DocModelo& d : m_docs) {
            const bool facturada = d.pasadoA >= 0 && m_docs[size_t(d.pasadoA)].tipo == QLatin1String("Compras");
            if (d.vivo && (d.tipo == QLatin1String("Compras") || (d.tipo == QLatin1String("ACompra") && !facturada)))
                for (const LineaModelo& l : d.lineas)
                    if (l.codigo == QLatin1String("Y1"))
                        netas[l.lote] += l.uds;
        }
        comparaLotes(Lotes::Unidades_En_Stock(QStringLiteral("Y1"), y1), netas, y1, hecho, "lista de lotes");
        // The notices list shares the stock out among what is left of each lot noticed.
        if (y1 > 0.01) {
            std::map<QString, double> avisadas;
            for (const QString& f : avisosEsperados())
                avisadas[f.section(u'|', 0, 0)] += f.section(u'|', 1, 1).toDouble();
            for (const QString& f : devolucionesEsperadas())
                avisadas[f.section(u'|', 0, 0)] -= f.section(u'|', 1, 1).toDouble();
            std::vector<Lotes::Fila_Stock> mostradas;
            for (const AvisosVar::Aviso_Lote& a : AvisosVar::Avisos_Lotes(5000))
                mostradas.push_back({a.Lote, a.Unidades});
            comparaLotes(mostradas, avisadas, y1, hecho, "avisos");
        }
    }
    // Rows of lots against what is left of each (`netas`): none more than that, and together
    // the stock while they cover it ("?" the rest).
    void comparaLotes(const std::vector<Lotes::Fila_Stock>& filas, const std::map<QString, double>& netas, double stock,
                      const QString& hecho, const char* lista)
    {
        std::map<QString, double> mostradas;
        double conLote = 0, resto = 0;
        for (const Lotes::Fila_Stock& f : filas) {
            if (f.Lote == QLatin1String("?")) {
                resto += Universal::Valor(f.Unidades);
                continue;
            }
            mostradas[f.Lote] += Universal::Valor(f.Unidades);
            conLote += Universal::Valor(f.Unidades);
        }
        double disponibles = 0;
        for (const auto& [lote, uds] : netas)
            disponibles += std::max(0.0, uds);
        for (const auto& [lote, uds] : mostradas) {
            const auto i = netas.find(lote);
            ASSERT_LE(uds, (i == netas.end() ? 0 : std::max(0.0, i->second)) + 0.0001)
                << hecho.toStdString() << ": " << lista << ", lote " << lote.toStdString() << "\n" << docsY1();
        }
        if (stock > 0.01)
            ASSERT_NEAR(conLote, std::min(disponibles, stock), 0.0001)
                << hecho.toStdString() << ": " << lista << "\n" << docsY1();
        ASSERT_NEAR(resto, qstrcmp(lista, "avisos") == 0 || stock <= 0 ? 0 : std::max(0.0, stock - disponibles), 0.0001)
            << hecho.toStdString() << ": " << lista;
    }

    void recorre(quint32 semilla, int pasos)
    {
        QRandomGenerator r(semilla);
        for (int i = 0; i < pasos; ++i) {
            QString hecho;
            paso(r, hecho);
            if (qEnvironmentVariableIsSet("STOCK_TRAZA"))
                std::printf("%d %s\n", i, qPrintable(hecho));
            if (HasFatalFailure())
                return;
            comprueba(QStringLiteral("semilla %1, paso %2 (%3)").arg(semilla).arg(i).arg(hecho));
            if (HasFatalFailure())
                return;
        }
    }

    std::map<QString, double> m_inicio;
    std::vector<DocModelo> m_docs;
    // What each purchase's returns took off the lots' notices, by document and lot.
    std::map<int, std::map<QString, double>> m_tomadas;
};

class StockGeneradoSemilla : public StockGeneradoTest, public testing::WithParamInterface<quint32> {};

TEST_P(StockGeneradoSemilla, SecuenciaAlAzar)
{
    recorre(GetParam(), 40);
}

INSTANTIATE_TEST_SUITE_P(Semillas, StockGeneradoSemilla, testing::Values(1u, 7u, 2026u));

// A longer sequence whose step 56 changes a note at the desk after it was passed into a quote an
// invoice was made from: refused, the stock stays.
TEST_F(StockGeneradoTest, SecuenciaLargaFuenteEnPresupuesto)
{
    recorre(9428, 80);
}

// The longer run: a seed a repetition, from STOCK_SEMILLA (1000 when unset) on.
TEST_F(StockGeneradoTest, DISABLED_SemillasLargas)
{
    static quint32 siguiente = quint32(qEnvironmentVariableIntValue("STOCK_SEMILLA"));
    if (siguiente == 0)
        siguiente = 1000;
    const quint32 semilla = siguiente++;
    const int pasos = qEnvironmentVariableIntValue("STOCK_PASOS");
    recorre(semilla, pasos > 0 ? pasos : 80);
    if (HasFailure())
        std::printf("Falla la semilla %u\n", semilla);
}

} // namespace
