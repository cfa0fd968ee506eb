#include "reports/InfImp.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "sales/Cobros_Registro.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "reports/Informes.h"
#include "sales/Totales.h"
#include "sales/Ventas_Dia.h"

namespace InfImp {

namespace {

// Rows read by document number, kept in one array in the order read (a document's rows
// together) and found by number.
template <typename Fila>
class InfImpPorNumero {
public:
    // Empty, keeping the room of the rows read before.
    void limpia()
    {
        m_filas.clear();
        m_tramos.clear();
        m_enOrden = true;
    }
    void anade(qint64 numero, const Fila& fila)
    {
        m_enOrden = m_enOrden && (m_filas.empty() || m_filas.back().numero <= numero);
        m_filas.push_back({numero, fila});
    }
    // Groups the rows by number (each document's in the order read) and indexes them.
    void cierra()
    {
        if (!m_enOrden)
            std::stable_sort(m_filas.begin(), m_filas.end(),
                             [](const Leida& a, const Leida& b) { return a.numero < b.numero; });
        m_enOrden = true;
        m_tramos.clear();
        for (std::size_t i = 0; i < m_filas.size();) {
            std::size_t fin = i;
            while (fin < m_filas.size() && m_filas[fin].numero == m_filas[i].numero)
                ++fin;
            m_tramos.insert(m_filas[i].numero, {i, fin});
            i = fin;
        }
    }
    // Calls `f` on each row of one document, in order.
    template <typename F>
    void recorre(qint64 numero, F&& f) const
    {
        const auto it = m_tramos.constFind(numero);
        if (it != m_tramos.cend())
            for (std::size_t i = it->first; i < it->second; ++i)
                f(m_filas[i].fila);
    }

private:
    struct Leida {
        qint64 numero;
        Fila fila;
    };
    std::vector<Leida> m_filas;
    QHash<qint64, std::pair<std::size_t, std::size_t>> m_tramos;
    bool m_enOrden = true;
};

// A stored line as the breakdown takes it.
struct InfImpLinea {
    double importe;
    double tasa;
};

// What the documents bring to their breakdown: their lines and their labour totals.
struct InfImpLineas {
    InfImpPorNumero<InfImpLinea> lineas;
    InfImpPorNumero<double> obra;
};

// The rate list's positions, each rate asked once per report.
class InfImpPosiciones {
public:
    explicit InfImpPosiciones(platform::Database& db)
        : m_db(db)
    {
    }
    int de(double tasa)
    {
        auto it = m_cache.find(tasa);
        if (it == m_cache.end())
            it = m_cache.emplace(tasa, Impuestos::Devuelve_Posicion_Tasa(m_db, tasa)).first;
        return it->second;
    }

private:
    platform::Database& m_db;
    std::map<double, int> m_cache;
};

QString infImpMoneda()
{
    return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
}


// The same, each stored rate converted once: a report meets a handful of them.
class InfImpTasas {
public:
    double operator()(double valor)
    {
        for (const auto& [guardada, tasa] : m_vistas)
            if (guardada == valor)
                return tasa;
        return m_vistas.emplace_back(valor, Ventas_Dia::Tasa_Guardada(valor)).second;
    }

private:
    std::vector<std::pair<double, double>> m_vistas;
};

// What every breakdown of one report shares, read once.
struct InfImpContexto {
    explicit InfImpContexto(platform::Database& db)
        : posiciones(db)
        , N(Impuestos::Numero_Impuestos(db))
        , contexto(Ventas_Dia::Lee_Contexto(db))
    {
    }
    InfImpPosiciones posiciones;
    int N;
    Ventas_Dia::Contexto_Totales contexto;
    Universal::Datos_Totales datos;
    Desglose desglose;
};

// Per-rate figures into a breakdown's columns, each rate at its place in the rate list.
void infImpPorTasas(const std::vector<Universal::Tasa_Totales>& tasas, InfImpContexto& x, Desglose& r)
{
    const std::size_t n = std::size_t(std::max(x.N, 1));
    r.Base.assign(n, 0);
    r.Iva.assign(n, 0);
    r.Recargo.assign(n, 0);
    r.Total_Base = r.Total_Iva = r.Total_Recargo = 0;
    for (const Universal::Tasa_Totales& tasa : tasas) {
        const int p = x.posiciones.de(tasa.Tasa);
        const std::size_t i = p >= 1 && std::size_t(p) <= n ? std::size_t(p - 1) : 0;
        r.Base[i] += tasa.Base;
        r.Iva[i] += tasa.Iva;
        r.Recargo[i] += tasa.Recargo;
        r.Total_Base += tasa.Base;
        r.Total_Iva += tasa.Iva;
        r.Total_Recargo += tasa.Recargo;
    }
}

// The breakdown of one document into the context's buffers, which every document reuses.
const Desglose& infImpDesglosa(const Cabecera& c, const InfImpLineas& l, InfImpContexto& x)
{
    Universal::Datos_Totales& d = x.datos;
    Ventas_Dia::Cabecera_Guardada cabecera;
    cabecera.Tipo = c.Tipo;
    cabecera.Iva_Incluido = c.Iva_Incluido;
    cabecera.RecEq = c.Recargo ? 1 : 0;
    cabecera.Iva_Fijado = c.Iva_Fijado;
    cabecera.REq_Fijado = c.REq_Fijado;
    cabecera.Tasa_Documento = c.Tasa_Documento;
    cabecera.Descuento_Abs = c.Descuento_Abs;
    Ventas_Dia::Datos_Guardados(cabecera, x.contexto, d);
    l.lineas.recorre(c.Numero, [&d](const InfImpLinea& leida) {
        Universal::Linea_Totales linea;
        linea.Importe = leida.importe;
        linea.Tasa = leida.tasa;
        linea.Unidades = 0;
        d.Lineas.push_back(linea);
    });
    l.obra.recorre(c.Numero, [&d](double total) { d.Obra.push_back(total); });
    const Universal::Totales t = Universal::Calcula_Totales(d);
    Desglose& r = x.desglose;
    infImpPorTasas(t.Tasas, x, r);
    r.Total_Base = t.Base;
    r.Total_Iva = t.Iva;
    r.Total_Recargo = t.Recargo;
    return r;
}

// Lines and labour of the documents the header condition selects, by number, into `docs`.
void infImpLeeLineas(platform::Database& db, const QString& tipo, const QString& condicion, const QVariantList& valores,
                     InfImpLineas& docs, bool& ok)
{
    docs.lineas.limpia();
    docs.obra.limpia();
    InfImpTasas tasas;
    const QString numeros = QStringLiteral("SELECT Numero FROM ano.Gral%1 WHERE %2").arg(tipo, condicion);
    ok = Informes::Lee_Filas(db,
                             // A stored amount with a decimal comma is read with a point (the
                             // replacement only where there is one: it copies the text).
                             QStringLiteral("SELECT Numero, CASE WHEN instr(TotalMon%1, ',') THEN "
                                            "CAST(REPLACE(TotalMon%1, ',', '.') AS REAL) ELSE CAST(TotalMon%1 AS REAL) "
                                            "END, Tasa FROM ano.Det%2 WHERE Serie = ? AND Numero IN (%3)")
                                 .arg(infImpMoneda(), tipo, numeros),
                             QVariantList {valores.first()} + valores, [&docs, &tasas](const platform::Query& q) {
                                 docs.lineas.anade(q.integer(0), {q.number(1), tasas(q.number(2))});
                             });
    // Labour lines: a file without the table has none.
    Informes::Lee_Filas(db,
                        QStringLiteral("SELECT Numero, Total FROM ano.Obra%1 WHERE Serie = ? AND Numero IN (%2)")
                            .arg(tipo, numeros),
                        QVariantList {valores.first()} + valores,
                        [&docs](const platform::Query& q) { docs.obra.anade(q.integer(0), q.number(1)); });
    docs.lineas.cierra();
    docs.obra.cierra();
}

// The tickets of year `Ano` and series `Serie` whose sale another document declares, as the record
// of passed-on sales links them: one passed on into an invoice at any depth (the invoice declares
// it), into `llevados`; one holding a sale an invoice or another ticket passed into it at any
// depth, through quotes and delivery notes alike (that one declared it on its own day), into
// `conAjenas`: it declares what it added to them. Then the tickets an invoice of the year names as
// passed into them straight, for a file the record does not know, into `llevados`.
bool infImpTicketsAjenos(platform::Database& db, int Ano, const QString& Serie, QSet<qint64>& llevados, QSet<qint64>& conAjenas)
{
    bool ok = true;
    if (Cobros_Registro::Hay_Registro(db)) {
        const QString pasos = Cobros_Registro::kTablaPasos;
        // (UNION: a damaged record that loops ends)
        ok = Informes::Lee_Filas(db,
                                 QStringLiteral("WITH RECURSIVE abajo(Ano, Tipo, Numero, Serie, Ticket) AS ("
                                                "SELECT Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino, Numero FROM %1 "
                                                "WHERE Ano = ? AND Tipo = 'Ticket' AND Serie = ? "
                                                "UNION SELECT p.Ano_Destino, p.Tipo_Destino, p.Numero_Destino, p.Serie_Destino, a.Ticket "
                                                "FROM %1 p JOIN abajo a ON p.Numero = a.Numero AND p.Serie = a.Serie AND p.Ano = a.Ano "
                                                "AND p.Tipo = a.Tipo) "
                                                "SELECT DISTINCT Ticket FROM abajo WHERE Tipo = 'Fact'")
                                     .arg(pasos),
                                 {Ano, Serie}, [&llevados](const platform::Query& q) { llevados.insert(q.integer(0)); })
             && Informes::Lee_Filas(db,
                                    QStringLiteral("WITH RECURSIVE arriba(Ano, Tipo, Numero, Serie, Ticket) AS ("
                                                   "SELECT Ano, Tipo, Numero, Serie, Numero_Destino FROM %1 "
                                                   "WHERE Ano_Destino = ? AND Tipo_Destino = 'Ticket' AND Serie_Destino = ? "
                                                   "UNION SELECT p.Ano, p.Tipo, p.Numero, p.Serie, a.Ticket "
                                                   "FROM %1 p JOIN arriba a ON p.Numero_Destino = a.Numero AND p.Serie_Destino = a.Serie "
                                                   "AND p.Ano_Destino = a.Ano AND p.Tipo_Destino = a.Tipo) "
                                                   "SELECT DISTINCT Ticket FROM arriba WHERE Tipo IN ('Fact', 'Ticket')")
                                        .arg(pasos),
                                    {Ano, Serie}, [&conAjenas](const platform::Query& q) { conAjenas.insert(q.integer(0)); });
    }
    return Informes::Lee_Filas(db, Universal::Sql_Enlaces_Pasados(QStringLiteral("ano"), QStringLiteral("Fact")), {},
                               [&](const platform::Query& q) {
                                   const Universal::Enlace e = Universal::Lee_Enlace(q.text(0));
                                   if (e.Pasado_A({QStringLiteral("Ticket")}) && (!e.Ano || *e.Ano == Ano)
                                       && e.Nombra(QStringLiteral("Ticket"), *e.Numero, Serie, q.text(1), Ano)
                                       && !conAjenas.contains(*e.Numero))
                                       llevados.insert(*e.Numero);
                               })
           && ok;
}

} // namespace

Columnas Columnas_Grids(platform::Database& db)
{
    Columnas c;
    c.N = Impuestos::Numero_Impuestos(db);
    // A series with no tax name (no tax row, no defaults file) is headed as VAT.
    const QString iva = Basico::Nombres_Impuestos[1].trimmed().isEmpty() ? QStringLiteral("IVA") : Basico::Nombres_Impuestos[1];
    c.Ventas = {QString(), QStringLiteral("Número"), QStringLiteral("Fecha"), QStringLiteral("Cliente"),
                QStringLiteral("C.I.F./N.I.F."), QStringLiteral("Base"), iva, QStringLiteral("R.Eq.")};
    c.Anchos = {300, 850, 1500, -1, 2000, 1200, 1200, 1200};
    if (c.Por_Tasas()) {
        for (int i = 1; i <= c.N; ++i) {
            const double r = Impuestos::Devuelve_Tasa(db, i);
            const double s = Impuestos::Devuelve_Recargo_Segun_Iva(r);
            c.Ventas << QStringLiteral("Base (") + Basico::Numero_SQL(r) + QStringLiteral("%)")
                     << iva + QStringLiteral("(") + Basico::Numero_SQL(r) + QStringLiteral("%)")
                     << QStringLiteral("R.Eq.(") + Basico::Numero_SQL(s) + QStringLiteral("%)");
            c.Anchos.insert(c.Anchos.end(), {1200, 1200, 1200});
        }
    }
    c.Compras = c.Ventas;
    c.Compras[3] = QStringLiteral("Proveedor");
    return c;
}

int Ancho_Columna_Parte(int Ancho)
{
    return std::max(0, Ancho - 8550);
}

Desglose Desglosa_Documento(platform::Database& db, const Cabecera& c, const QString& Serie)
{
    InfImpContexto contexto(db);
    bool ok = false;
    InfImpLineas lineas;
    infImpLeeLineas(db, c.Tipo, QStringLiteral("Serie = ? AND Numero = ?"), {Serie, c.Numero}, lineas, ok);
    return infImpDesglosa(c, lineas, contexto);
}

Resultado Calcula_Informe(platform::Database& db, const Filtros& f)
{
    Resultado r;
    Basico::Carga_Impuestos_Serie(db, f.Serie, 1);
    r.columnas = Columnas_Grids(db);
    const int N = r.columnas.N;
    const bool porTasas = r.columnas.Por_Tasas();
    const int columnas = int(r.columnas.Ventas.size());
    InfImpContexto contexto(db);
    const bool conTicket = Informes::Con_Ticket();
    const QString moneda = infImpMoneda();
    const double cambio = moneda == QLatin1String("1") && Basico::Cambio_Monedas != 0 ? Basico::Cambio_Monedas : 1;
    const Informes::Formato_Importes F(Basico::Moneda_Activa);

    // Running totals of each grid (sums of the shown numbers).
    std::array<double, 3> ventas {}, compras {};
    InfImpTasas tasas;
    InfImpLineas lineas;   // of one type of one year at a time
    // A stored date as the grid shows it, each day written once.
    QHash<QString, QString> fechas;
    const auto fecha = [&fechas](const platform::Query& q) {
        const QString guardada = q.text(1);
        auto it = fechas.constFind(guardada);
        if (it == fechas.cend())
            it = fechas.insert(guardada, Informes::Texto_Fecha(Informes::Fecha_Guardada(q.value(1))));
        return *it;
    };

    if (f.Inicio.isValid() && f.Fin.isValid()) {
        const auto condicion = [&f](const QString& parte, QVariantList& valores) {
            valores = QVariantList {f.Serie} + Informes::Rango_Fechas(f.Inicio, f.Fin);
            QString c = QStringLiteral("Serie = ? AND Fecha >= ? AND Fecha < ?");
            if (!parte.isEmpty()) {
                c += QStringLiteral(" AND Cliente = ?");
                valores << parte;
            }
            return c;
        };
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int ano) {
            std::vector<QStringList> filasVentas, filasCompras;
            std::array<double, 3> sumaVentas {}, sumaCompras {};
            bool ok = true;

            // One type into one grid: its rows, their running totals, the per-rate sums.
            const auto lee = [&](const QString& tipo, const QString& parte, std::vector<QStringList>& filas,
                                 std::array<double, 3>& suma, std::vector<double>& porTasa) {
                QVariantList valores;
                const QString cond = condicion(parte, valores);
                const bool ticket = tipo == QLatin1String("Ticket");
                if (porTasas) {
                    bool leidas = false;
                    infImpLeeLineas(db, tipo, cond, valores, lineas, leidas);
                    ok = ok && leidas;
                }
                const QString sql =
                    QStringLiteral("SELECT Numero, Fecha, Cliente, DNI, Importe, Iva, RecEq, Iva_Incluido, IvaFijado, "
                                   "REqFijado, ImpTDescAbs, TotalMon%1, Envio FROM ano.Gral%2 WHERE %3 ORDER BY rowid")
                        .arg(moneda, tipo, cond);
                // The tickets of the year whose sale another document declares, and those that
                // hold the sales of others: what each of these added, as the day's figures read it.
                QSet<qint64> llevados, conAjenas;
                QHash<qint64, std::vector<Universal::Tasa_Totales>> propias;
                if (ticket) {
                    ok = infImpTicketsAjenos(db, ano, f.Serie, llevados, conAjenas) && ok;
                    conAjenas.subtract(llevados);
                    if (!conAjenas.isEmpty()) {
                        const auto leidas = Ventas_Dia::Ventas_Propias(db, ano, tipo, f.Serie, conAjenas.values());
                        ok = leidas && ok;
                        if (leidas)
                            propias = *leidas;
                    }
                }
                ok = Informes::Lee_Filas(db, sql, valores, [&](const platform::Query& q) {
                         // Its invoice carries it, also through a quote or a delivery note (a link
                         // the record has not taken yet too).
                         if (ticket
                             && (llevados.contains(q.integer(0))
                                 || (!q.text(12).isEmpty() && Universal::Lee_Enlace(q.text(12)).Pasado_A({QStringLiteral("Fact")}))))
                             return;
                         const bool propia = ticket && conAjenas.contains(q.integer(0));
                         // (one that added nothing declares nothing)
                         if (propia
                             && std::ranges::all_of(propias.value(q.integer(0)), [&F](const Universal::Tasa_Totales& t) {
                                    return F.Redondea(t.Base) == 0 && F.Redondea(t.Iva) == 0 && F.Redondea(t.Recargo) == 0;
                                }))
                             return;
                         QStringList fila(columnas);
                         const qint64 numero = q.integer(0);
                         fila[1] = QString::number(numero);
                         if (conTicket && tipo != QLatin1String("Compras"))
                             fila[1] += ticket ? QStringLiteral("T") : QStringLiteral("F");
                         fila[2] = fecha(q);
                         fila[3] = q.text(2);
                         fila[4] = q.text(3);
                         const auto escribe = [&](int col, double valor) {
                             fila[col] = F(valor);
                             suma[std::size_t(col - 5)] += F.Redondea(valor);
                         };
                         if (porTasas) {
                             Cabecera c;
                             c.Tipo = tipo;
                             c.Numero = numero;
                             // Purchases are net, whatever mark an earlier version stored.
                             c.Iva_Incluido = q.integer(7) == 1 && !Universal::EsCompra(tipo);
                             c.Recargo = !ticket && q.number(6) > 0;
                             c.Iva_Fijado = q.isNull(8) ? -1 : tasas(q.number(8));
                             c.REq_Fijado = q.isNull(9) ? -1 : tasas(q.number(9));
                             c.Tasa_Documento = tasas(q.number(5));
                             // A purchase takes no final discount (one an earlier version stored
                             // is none: its editor shows and charges the lines' total).
                             c.Descuento_Abs = Universal::EsCompra(tipo) ? 0 : q.number(10);
                             const Desglose& d = propia ? (infImpPorTasas(propias.value(numero), contexto, contexto.desglose),
                                                           contexto.desglose)
                                                        : infImpDesglosa(c, lineas, contexto);
                             for (int i = 0; i < N; ++i) {
                                 const std::size_t k = std::size_t(i);
                                 const double valores[] = {d.Base[k], d.Iva[k], d.Recargo[k]};
                                 // Already rounded as the cells show them.
                                 for (int j = 0; j < 3; ++j) {
                                     fila[3 * i + 8 + j] = F(valores[j]);
                                     porTasa[3 * k + std::size_t(j)] += valores[j];
                                 }
                             }
                             fila[5] = F(d.Total_Base);
                             fila[6] = F(d.Total_Iva);
                             fila[7] = F(d.Total_Recargo);
                         } else if (propia) {
                             Desglose& d = contexto.desglose;
                             infImpPorTasas(propias.value(numero), contexto, d);
                             escribe(5, d.Total_Base / cambio);
                             if (Basico::Tasas_Impuestos[1] != 0 || F.Redondea(d.Total_Iva) != 0)
                                 escribe(6, d.Total_Iva / cambio);
                             if (Basico::Tasas_Impuestos[2] != 0 || F.Redondea(d.Total_Recargo) != 0)
                                 escribe(7, d.Total_Recargo / cambio);
                         } else if (ticket) {
                             if (!q.isNull(11)) {
                                 const double divisor = 1 + q.number(5) * 0.01 + q.number(6) * 0.01;
                                 escribe(5, q.number(11) / divisor / cambio);
                                 const double b = F.Redondea(q.number(11) / divisor / cambio);
                                 if (Basico::Tasas_Impuestos[1] != 0)
                                     escribe(6, b * Basico::Tasas_Impuestos[1] * 0.01);
                                 if (Basico::Tasas_Impuestos[2] != 0)
                                     escribe(7, b * Basico::Tasas_Impuestos[2] * 0.01);
                             }
                         } else if (!q.isNull(4)) {
                             // Sales bases are divided by the exchange factor under currency 1;
                             // purchases are taken as stored.
                             const double b = q.number(4) / (tipo == QLatin1String("Fact") ? cambio : 1);
                             escribe(5, b);
                             if (!q.isNull(5))
                                 escribe(6, b * q.number(5) * 0.01);
                             if (!q.isNull(6))
                                 escribe(7, b * q.number(6) * 0.01);
                         }
                         filas.push_back(std::move(fila));
                     })
                     && ok;
            };
            // The per-rate sums of the year and its "TOTALES" row.
            const auto totales = [&](std::vector<QStringList>& filas, std::vector<double>& porTasa) {
                if (!porTasas)
                    return;
                filas.push_back(QStringList(columnas));
                QStringList fila(columnas);
                fila[3] = QStringLiteral("TOTALES");
                std::array<double, 3> suma {};
                for (int i = 0; i < N; ++i)
                    for (int j = 0; j < 3; ++j) {
                        const double v = porTasa[std::size_t(3 * i + j)];
                        fila[3 * i + 8 + j] = F(v);
                        suma[std::size_t(j)] += F.Redondea(v);
                    }
                for (int j = 0; j < 3; ++j)
                    fila[5 + j] = F(suma[std::size_t(j)]);
                filas.push_back(std::move(fila));
            };

            std::vector<double> tasasVentas(std::size_t(3 * std::max(N, 1)), 0.0), tasasCompras = tasasVentas;
            Basico::Carga_Impuestos_Serie(db, f.Serie, 1);
            lee(QStringLiteral("Fact"), f.Cliente, filasVentas, sumaVentas, tasasVentas);
            if (conTicket)
                lee(QStringLiteral("Ticket"), f.Cliente, filasVentas, sumaVentas, tasasVentas);
            totales(filasVentas, tasasVentas);
            Basico::Carga_Impuestos_Serie(db, f.Serie, -1);
            lee(QStringLiteral("Compras"), f.Proveedor, filasCompras, sumaCompras, tasasCompras);
            totales(filasCompras, tasasCompras);
            if (!ok)
                return false;
            r.Ventas.insert(r.Ventas.end(), filasVentas.begin(), filasVentas.end());
            r.Compras.insert(r.Compras.end(), filasCompras.begin(), filasCompras.end());
            for (std::size_t j = 0; j < 3; ++j) {
                ventas[j] += sumaVentas[j];
                compras[j] += sumaCompras[j];
            }
            return true;
        }, r.No_Leidos);
    }
    r.Ventas.push_back(QStringList(columnas));
    r.Compras.push_back(QStringList(columnas));
    for (std::size_t j = 0; j < 3; ++j) {
        r.Totales_Ventas[j] = F(ventas[j]);
        r.Totales_Compras[j] = F(compras[j]);
    }
    return r;
}

} // namespace InfImp
