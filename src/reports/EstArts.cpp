/*
 * Sums what was sold in a date range per article and concept, with labour summed apart per
 * concept, and derives display orders and totals from the result. Calcula_Estadistica reads
 * tickets, delivery notes and invoices in turn, each over the yearly files, and feeds the joined
 * lines to one Acumulador, which filters them, finds their article through a lookup cache and adds
 * quantity, sale and cost to an entry. That accumulator lives across all types and years, so
 * entries stand in the order first met. The ordering functions and Calcula_Totales then work on
 * the finished lists and read no database.
 */
#include "reports/EstArts.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <numeric>

#include "foundation/globales.h"
#include "masters/Arts_Impuestos.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/BenCoste.h"
#include "reports/Informes.h"

namespace EstArts {

namespace {

bool Activa_Es_2()
{
    // A value other than "2" counts as currency 1, also for the price column chosen in Articulos.
    return Basico::Moneda_Activa == QLatin1String("2");
}

// An article as the statistics read it, found by its code or else by its reference.
struct Articulo {
    bool Encontrado = false;
    QString Marca, Familia, Proveedor;
    double Precio = 0;   // purchase price in the active currency
    double Tasa = 0;     // sale rate
};

// The articles of one computation, each code looked up once.
class Articulos {
public:
    explicit Articulos(platform::Database& db)
        : m_db(db)
    {
        // This arg() fills %1, the price column, and leaves %2 open, so the same text serves twice
        // below, once per search column. Among duplicates the row with the lowest rowid is taken.
        const QString sql =
            QStringLiteral("SELECT CBarras, Marca, Familia, Proveedor, PUCMon%1 FROM Arts WHERE %2 = ? ORDER BY rowid LIMIT 1")
                .arg(Activa_Es_2() ? QStringLiteral("2") : QStringLiteral("1"));
        m_porCodigo = db.prepare(sql.arg(QStringLiteral("CBarras")));
        m_porReferencia = db.prepare(sql.arg(QStringLiteral("Referencia")));
    }

    const Articulo& Lee(const QString& codigo)
    {
        const auto it = m_indice.constFind(codigo);
        if (it != m_indice.cend())
            return m_articulos[std::size_t(*it)];
        Articulo a;
        // An empty code is not searched, only remembered as not found. The reference is tried only
        // when the search by code gives no row.
        if (!codigo.isEmpty())
            for (platform::Query* q : {m_porCodigo.get(), m_porReferencia.get()}) {
                if (!q || !q->bind({codigo}) || !q->next())
                    continue;
                a.Encontrado = true;
                // The rate is asked with the article's own code, which can differ from `codigo`
                // when the reference matched. The columns are copied out before reset() gives up
                // the row.
                const QString cbarras = q->text(0);
                a.Marca = q->text(1);
                a.Familia = q->text(2);
                a.Proveedor = q->text(3);
                a.Precio = q->number(4);
                q->reset();
                a.Tasa = Arts::Devuelve_Tasa(m_db, cbarras);
                break;
            }
        // A miss is stored too, so an unknown code is not queried again; it keeps price and rate 0
        // and so costs 0. The position is taken before the push, while size() is still the new
        // entry's index.
        m_indice.insert(codigo, int(m_articulos.size()));
        m_articulos.push_back(std::move(a));
        return m_articulos.back();
    }

private:
    platform::Database& m_db;
    std::unique_ptr<platform::Query> m_porCodigo, m_porReferencia;
    // A deque because Lee hands out references: push_back leaves references to earlier elements
    // valid, where a vector could move them.
    std::deque<Articulo> m_articulos;
    QHash<QString, int> m_indice;
};

bool Contiene(const QString& texto, const QString& filtro)
{
    return texto.contains(filtro, Qt::CaseInsensitive);
}

class Acumulador {
public:
    Acumulador(platform::Database& db, const Filtros& f)
        : m_f(f)
        , m_arts(db)
        , m_precio(Basico::Moneda_Activa, false)
        , m_conIva(f.Formula == 0 || f.Formula == 3)
    {
    }

    // Whether a line passes the concept, brand, family and supplier filters. A line whose article
    // is not found passes only when none is set.
    bool Cumple_Filtros(const QString& codigo, const QString& concepto)
    {
        const bool sinFiltros =
            m_f.Concepto.isEmpty() && m_f.Marca.isEmpty() && m_f.Familia.isEmpty() && m_f.Proveedor.isEmpty();
        if (sinFiltros)
            return true;
        const Articulo& a = m_arts.Lee(codigo);
        if (!a.Encontrado)
            return false;
        return (m_f.Concepto.isEmpty() || Contiene(concepto, m_f.Concepto))
               && (m_f.Marca.isEmpty() || Contiene(a.Marca, m_f.Marca))
               && (m_f.Familia.isEmpty() || Contiene(a.Familia, m_f.Familia))
               && (m_f.Proveedor.isEmpty() || Contiene(a.Proveedor, m_f.Proveedor));
    }

    void Acumula_Articulo(const QString& codigo, double cantidad, const QString& concepto, double importe1,
                          double importe2)
    {
        // Both texts must match exactly, so one article sold under two concepts gives two entries.
        const QPair<QString, QString> clave(codigo, concepto);
        auto it = m_indiceArticulos.constFind(clave);
        if (it == m_indiceArticulos.cend()) {
            const Articulo& a = m_arts.Lee(codigo);
            Articulo_Vendido n;
            n.Codigo = codigo;
            n.Concepto = concepto;
            n.Marca = a.Marca;
            n.Familia = a.Familia;
            n.Proveedor = a.Proveedor;
            // Positions are indexed, not pointers, since the result vector moves its entries as it
            // grows.
            it = m_indiceArticulos.insert(clave, int(r.Articulos.size()));
            r.Articulos.push_back(std::move(n));
        }
        Articulo_Vendido& e = r.Articulos[std::size_t(*it)];
        e.Cantidad += cantidad;
        e.Importe1 += importe1;
        e.Importe2 += importe2;
        const Articulo& a = m_arts.Lee(codigo);
        // The cost uses the article's present purchase price, not an amount stored in the line.
        // With price 10, quantity 3 and rate 21 it is 30, or 36.30 when the price type costs with
        // tax.
        double coste = a.Precio * cantidad;
        if (m_conIva)
            coste *= 1 + a.Tasa * 0.01;
        // Each line is rounded before it is added, so an entry's cost is a sum of rounded lines
        // and can differ from price times total quantity.
        e.Coste += m_precio.Redondea(coste);
    }

    void Acumula_Mano_Obra(double horas, const QString& concepto, double importe)
    {
        auto it = m_indiceObras.constFind(concepto);
        if (it == m_indiceObras.cend()) {
            it = m_indiceObras.insert(concepto, int(r.Obras.size()));
            r.Obras.push_back({0, concepto, 0});
        }
        Obra_Vendida& o = r.Obras[std::size_t(*it)];
        o.Horas += horas;
        o.Importe += importe;
    }

    Resultado r;

private:
    // Held by reference: the filters must outlive the accumulator, as they do in
    // Calcula_Estadistica.
    const Filtros& m_f;
    Articulos m_arts;
    Informes::Formato_Importes m_precio;
    bool m_conIva;
    QHash<QPair<QString, QString>, int> m_indiceArticulos;
    QHash<QString, int> m_indiceObras;
};

// A line's amount by the price type, rounded to the currency's price decimals.
double Convierte(double T, bool incluido, double tasa, int Formula, const Informes::Formato_Importes& formato)
{
    // The amount changes only when its stored form is not the one wanted. At rate 21, 121 with tax
    // becomes 100 under Formula 1, and 100 without tax becomes 121 under Formula 0; the other
    // cases are just rounded.
    double v = T;
    if ((Formula == 1 || Formula == 3) && incluido)
        v = T / (1 + tasa * 0.01);
    else if ((Formula == 0 || Formula == 2) && !incluido)
        v = T * (1 + tasa * 0.01);
    return formato.Redondea(v);
}

template <typename T, typename Antes>
std::vector<int> Orden(const std::vector<T>& lista, Antes antes)
{
    // Equal keys in reverse order of their first sale.
    std::vector<int> orden(lista.size());
    // Filling from the back gives 2, 1, 0 for three entries, and the stable sort keeps that order
    // among equals. Quantities 5, 8, 5 sorted largest first thus give positions 1, 2, 0.
    std::iota(orden.rbegin(), orden.rend(), 0);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return antes(lista[std::size_t(a)], lista[std::size_t(b)]); });
    return orden;
}

} // namespace

QStringList Formulas()
{
    return BenCoste::Formulas();
}

QString Titulo_Venta(int Formula)
{
    return Formula == 0 || Formula == 2 ? QStringLiteral("PVP venta") : QStringLiteral("Base venta");
}

QString Titulo_Coste(int Formula)
{
    return Formula == 1 || Formula == 2 ? QStringLiteral("Base compra") : QStringLiteral("PVP compra");
}

Resultado Calcula_Estadistica(platform::Database& db, const Filtros& f)
{
    Acumulador ac(db, f);
    // Both currency amounts are kept for each line, each rounded with its own currency's decimals
    // whichever is active.
    const Informes::Formato_Importes formato1(QStringLiteral("1"), false);
    const Informes::Formato_Importes formato2(QStringLiteral("2"), false);
    // Without two valid dates nothing is read and the result is empty.
    if (!f.Inicio.isValid() || !f.Fin.isValid())
        return std::move(ac.r);
    // The values must follow the order of the question marks: the two dates first, then client and
    // seller as their conditions are appended. Both queries below share this list.
    QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
    QString condicion = QStringLiteral("g.Fecha >= ? AND g.Fecha < ?");
    if (!f.Cliente.isEmpty()) {
        condicion += QStringLiteral(" AND g.Cliente = ?");
        valores << f.Cliente;
    }
    if (!f.Vendedor.isEmpty()) {
        condicion += QStringLiteral(" AND g.Vendedor = ?");
        valores << f.Vendedor;
    }
    QList<int> noLeidos;
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        const bool ticket = tipo == QLatin1String("Ticket");
        // Tickets and delivery notes carried into another document count through it.
        const QString donde = condicion + (tipo == QLatin1String("Fact") ? QString()
                                                                          : QStringLiteral(" AND ") + Universal::Sql_No_Pasado(QStringLiteral("g.Envio")));
        // A header's Null series is matched to lines stored with an empty one. The row order
        // matters beyond display: it decides which entry is created first, and so how ties are
        // sorted later.
        const QString lineas =
            QStringLiteral("SELECT g.Iva_Incluido, g.Iva, d.CBarras, d.Cantidad, d.Concepto, d.TotalMon1, d.TotalMon2, d.Tasa "
                           "FROM ano.Gral%1 g JOIN ano.Det%1 d ON d.Numero = g.Numero AND d.Serie = IFNULL(g.Serie, '') "
                           "WHERE %2 ORDER BY g.rowid, d.rowid")
                .arg(tipo, donde);
        // Labour is narrowed only by the header condition (dates, client, seller, not passed on).
        // The concept, brand, family and supplier filters do not reach it, and its total is added
        // as stored, without tax conversion.
        const QString obras = QStringLiteral("SELECT o.Nombre, o.Horas, o.Total FROM ano.Gral%1 g JOIN ano.Obra%1 o "
                                             "ON o.Numero = g.Numero AND o.Serie = IFNULL(g.Serie, '') "
                                             "WHERE %2 ORDER BY g.rowid, o.rowid")
                                  .arg(tipo, donde);
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            const bool ok = Informes::Lee_Filas(db, lineas, valores, [&](const platform::Query& q) {
                const QString codigo = q.text(2);
                const QString concepto = q.text(4);
                if (!ac.Cumple_Filtros(codigo, concepto))
                    return;
                // Ticket amounts are taken as including tax whatever their header says.
                const bool incluido = ticket || q.integer(0) == 1;
                // The line's own rate comes first; the document's is used only when the line has
                // none.
                const double tasa = q.isNull(7) ? q.number(1) : q.number(7);
                ac.Acumula_Articulo(codigo, Informes::Valor_Texto(q.text(3)), concepto,
                                    Convierte(Informes::Valor_Texto(q.text(5)), incluido, tasa, f.Formula, formato1),
                                    Convierte(Informes::Valor_Texto(q.text(6)), incluido, tasa, f.Formula, formato2));
            });
            // `ok` is tested last so that labour is still read when the article lines failed; the
            // year succeeds only if both reads do.
            return Informes::Lee_Filas(db, obras, valores, [&](const platform::Query& q) {
                       ac.Acumula_Mano_Obra(Informes::Valor_Texto(q.text(1)), q.text(0), Informes::Valor_Texto(q.text(2)));
                   })
                   && ok;
        }, noLeidos);
    }
    // The three document types share one list of unread years, so repeats are dropped here.
    for (int ano : noLeidos)
        if (!ac.r.No_Leidos.contains(ano))
            ac.r.No_Leidos << ano;
    return std::move(ac.r);
}

std::vector<int> Ordena_Articulos_Cantidad(const std::vector<Articulo_Vendido>& a)
{
    return Orden(a, [](const Articulo_Vendido& x, const Articulo_Vendido& y) { return x.Cantidad > y.Cantidad; });
}

std::vector<int> Ordena_Articulos_Concepto(const std::vector<Articulo_Vendido>& a)
{
    return Orden(a, [](const Articulo_Vendido& x, const Articulo_Vendido& y) {
        return QString::compare(x.Concepto, y.Concepto, Qt::CaseSensitive) < 0;
    });
}

std::vector<int> Ordena_Mano_Obra_Horas(const std::vector<Obra_Vendida>& o)
{
    return Orden(o, [](const Obra_Vendida& x, const Obra_Vendida& y) { return x.Horas > y.Horas; });
}

std::vector<int> Ordena_Mano_Obra_Concepto(const std::vector<Obra_Vendida>& o)
{
    return Orden(o, [](const Obra_Vendida& x, const Obra_Vendida& y) {
        return QString::compare(x.Concepto, y.Concepto, Qt::CaseSensitive) < 0;
    });
}

double Venta(const Articulo_Vendido& a)
{
    return Activa_Es_2() ? a.Importe2 : a.Importe1;
}

QString Texto_Cantidad(double valor)
{
    // Seven significant digits hide the residue of adding doubles: 0.1 + 0.2 shows as "0.3", and
    // 1234.56789 as "1234.568".
    return QString::number(valor, 'g', 7);
}

Totales Calcula_Totales(const Resultado& r)
{
    const Informes::Formato_Importes final_(Basico::Moneda_Activa);
    double Q = 0, S = 0, K = 0, H = 0, O = 0;
    for (const Articulo_Vendido& a : r.Articulos) {
        Q += a.Cantidad;
        S += Venta(a);
        K += a.Coste;
    }
    for (const Obra_Vendida& o : r.Obras) {
        H += o.Horas;
        O += o.Importe;
    }
    Totales t;
    t.Unidades = Texto_Cantidad(Q);
    t.Total = final_(S + O);
    // A tolerance instead of a comparison with 0, because sales and returns that cancel can leave
    // a tiny remainder: 0.1 + 0.2 - 0.3 is about 5.6e-17. The same holds for the hours below.
    if (std::fabs(Q) > 1e-9) {
        t.Media = final_(S);
        t.TotCompra = final_(K);
        // Taken from the sums themselves, not from the two formatted texts.
        t.TotDiferencia = final_(S - K);
    }
    if (std::fabs(H) > 1e-9) {
        t.Horas = Texto_Cantidad(H);
        t.Mano_Obra = final_(O);
    }
    return t;
}

} // namespace EstArts
