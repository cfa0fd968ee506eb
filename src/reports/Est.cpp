/*
 * Sums the lines of one document type over a date range, articles by code and labour by name, and
 * prepares the sums for display. Construye_Estadistica joins headers to lines in the yearly files,
 * filters them, takes out included tax and feeds an Estadistica, which keeps its entries in
 * vectors and finds them through hashes of positions. The ordering functions return positions and
 * leave the entries where they are. The active currency is a shared global, read both when the
 * sums are built and when they are shown. The buyers of an article are not kept in the sums:
 * Desglosa_Compradores reads the files again by concept.
 */
#include "reports/Est.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace Est {

namespace {

bool estMonedaDos()
{
    return Basico::Moneda_Activa == QLatin1String("2");
}

double estRedondea(double valor, const std::optional<double>& decimales)
{
    // Without a number of decimals for the currency the value stays unrounded.
    return decimales ? Monedas::Redondea_Decimales(valor, *decimales) : valor;
}

// Positions of `lista` with the greatest key first; equal keys the later entry first.
template <typename T, typename Mayor>
std::vector<int> estOrden(const std::vector<T>& lista, Mayor mayor)
{
    std::vector<int> orden(lista.size());
    // Filled from the back, so three entries start as 2, 1, 0 and the stable sort leaves the later
    // of two equals in front: keys 5, 7, 5 give 1, 2, 0.
    std::iota(orden.rbegin(), orden.rend(), 0);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return mayor(lista[std::size_t(a)], lista[std::size_t(b)]); });
    return orden;
}

// Strictly greater, as the sort requires: equal texts must compare false both ways. Letters go by
// their codes, so "a" counts as greater than "Z" and comes before it in these descending orders.
bool estMayorTexto(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseSensitive) > 0;
}

// The supplier filter of one build: each code looked up once.
class Filtro_Proveedor {
public:
    Filtro_Proveedor(platform::Database& db, const QString& Proveedor)
        : m_db(db)
        , m_proveedor(Proveedor)
    {
    }
    bool operator()(const QString& CBarras)
    {
        // Tested before the lookup, so a build without a supplier filter runs no article query at
        // all.
        if (m_proveedor.isEmpty())
            return true;
        const auto it = m_vistos.constFind(CBarras);
        if (it != m_vistos.cend())
            return *it;
        const bool pasa = Es_Del_Proveedor(m_db, CBarras, m_proveedor);
        // Refusals are remembered as well as passes. The memory lasts as long as this object, so a
        // supplier changed in the meantime is seen by the next build.
        m_vistos.insert(CBarras, pasa);
        return pasa;
    }

private:
    platform::Database& m_db;
    QString m_proveedor;
    QHash<QString, bool> m_vistos;
};

} // namespace

// The type becomes part of table names in the queries below, where it cannot be a bound value, so
// they accept only these exact spellings, letter case included.
bool Tipo_Valido(const QString& Nombre_Form)
{
    static const QStringList tipos = {QStringLiteral("Ticket"), QStringLiteral("Fact"), QStringLiteral("Alb"),
                                      QStringLiteral("Compras"), QStringLiteral("Reps")};
    return tipos.contains(Nombre_Form);
}

// The decimals are read once here. Labour has a single total, rounded by the currency active at
// this moment, so a later change of currency needs a new build for it.
Estadistica::Estadistica()
    : m_decimales1(Monedas::Decimales_Articulo(QStringLiteral("1")))
    , m_decimales2(Monedas::Decimales_Articulo(QStringLiteral("2")))
    , m_decimalesObra(Monedas::Decimales_Articulo(Basico::Moneda_Activa))
{
}

void Estadistica::Acumula_Linea(const QString& CBarras, const QString& Cantidad, const QString& Concepto,
                                const QString& TotalMon1, const QString& TotalMon2)
{
    // The concept is captured by reference, which holds because Acumula_Valores calls the function
    // before it returns and does not keep it.
    Acumula_Valores(CBarras, Informes::Valor_Texto(Cantidad), [&Concepto] { return Concepto; }, Informes::Valor_Texto(TotalMon1),
                    Informes::Valor_Texto(TotalMon2));
}

void Estadistica::Acumula_Valores(const QString& CBarras, double unidades, const std::function<QString()>& Concepto,
                                  double total1, double total2)
{
    const auto it = m_indiceArticulos.constFind(CBarras);
    if (it == m_indiceArticulos.cend()) {
        // The line is dropped with its amount only while the code has no entry. A line of 0 units
        // at 5.00 followed by 2 units at 10.00 leaves 10.00; in the opposite order the total is
        // 15.00.
        if (unidades == 0)
            return;
        // The size before the push is the new entry's position. Positions stay valid when the
        // vector grows, which pointers to its entries would not.
        m_indiceArticulos.insert(CBarras, int(m_articulos.size()));
        m_articulos.push_back({CBarras, unidades, Concepto(), estRedondea(total1, m_decimales1),
                               estRedondea(total2, m_decimales2)});
        return;
    }
    Linea_Articulo& e = m_articulos[std::size_t(*it)];
    // Returned units may bring the sum back to 0; the entry stays, and its amounts go on adding
    // up.
    e.Unidades += unidades;
    // Rounding after each addition makes the total differ from a sum rounded once: with two
    // decimals, 0.004 added three times stays 0, while 0.012 would round to 0.01.
    e.Total1 = estRedondea(e.Total1 + total1, m_decimales1);
    e.Total2 = estRedondea(e.Total2 + total2, m_decimales2);
}

void Estadistica::Acumula_Mano_Obra(const QString& Horas, const QString& Nombre, const QString& Total)
{
    const double horas = Informes::Valor_Texto(Horas);
    const double total = Informes::Valor_Texto(Total);
    const auto it = m_indiceObra.constFind(Nombre);
    if (it == m_indiceObra.cend()) {
        // As with the articles, a line without hours still adds its total once the name has an
        // entry.
        if (horas == 0)
            return;
        m_indiceObra.insert(Nombre, int(m_obra.size()));
        m_obra.push_back({horas, Nombre, estRedondea(total, m_decimalesObra)});
        return;
    }
    Linea_Obra& o = m_obra[std::size_t(*it)];
    o.Horas += horas;
    o.Total = estRedondea(o.Total + total, m_decimalesObra);
}

Estadistica Construye_Estadistica(platform::Database& db, const Filtros& f)
{
    Estadistica e;
    if (!Tipo_Valido(f.Nombre_Form) || !f.Inicio.isValid() || !f.Fin.isValid())
        return e;
    // A document without a date is not left out by the range.
    QString condicion = QStringLiteral("(g.Fecha IS NULL OR (g.Fecha >= ? AND g.Fecha < ?))");
    // These values serve both queries, which share the condition: they must be added in the order
    // in which its question marks appear.
    QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
    if (!f.Cliente.isEmpty()) {
        condicion += QStringLiteral(" AND g.Cliente = ?");
        valores << f.Cliente;
    }
    if (!f.Tipo_Envio.isEmpty()) {
        // "F": the documents not passed into an invoice.
        const QString tipo = f.Tipo_Envio.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Fact") : f.Tipo_Envio;
        condicion += QStringLiteral(" AND ") + Universal::Sql_No_Pasado_A(QStringLiteral("g.Envio"), {tipo});
    }
    // A header without a series matches lines whose series is empty, and a line without its own
    // rate takes the header's. The order by rowid decides which line of a code comes first, and so
    // which concept its entry shows.
    const QString lineas =
        QStringLiteral("SELECT d.CBarras, d.Cantidad, d.Concepto, d.TotalMon1, d.TotalMon2, IFNULL(d.Tasa, g.Iva), "
                       "IFNULL(g.Iva_Incluido, 0), IFNULL(g.RecEq, 0) FROM ano.Gral%1 g "
                       "JOIN ano.Det%1 d ON d.Numero = g.Numero AND d.Serie = IFNULL(g.Serie, '') "
                       "WHERE %2 ORDER BY g.rowid, d.rowid")
            .arg(f.Nombre_Form, condicion);
    const QString obra = QStringLiteral("SELECT o.Horas, o.Nombre, o.Total FROM ano.Gral%1 g "
                                        "JOIN ano.Obra%1 o ON o.Numero = g.Numero AND o.Serie = IFNULL(g.Serie, '') "
                                        "WHERE %2 ORDER BY g.rowid, o.rowid")
                             .arg(f.Nombre_Form, condicion);
    // One filter for the whole range, so a code found in several years is still looked up once.
    Filtro_Proveedor del_proveedor(db, f.Proveedor);
    const QString interrogante = QStringLiteral("?");
    // The lines of a ticket or of a document with VAT included carry their tax: the base is taken
    // out at the line's rate.
    const bool ticket = f.Nombre_Form == QLatin1String("Ticket");
    // (a base is what its text of 17 digits reads back: the number itself, or 0 when it is none)
    const auto base = [](const platform::Query& q, int columna, double divisor) {
        const double valor = Informes::Valor_Texto(q.text(columna));
        if (divisor == 1)
            return valor;
        // An amount of 121 with a divisor of 1.21 gives 100; a divisor of 0 gives no finite number
        // and so a base of 0.
        const double b = valor / divisor;
        return std::isfinite(b) ? b : 0.0;
    };
    Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
        const bool ok = Informes::Lee_Filas(db, lineas, valores, [&](const platform::Query& q) {
            const QString codigo = q.text(0);
            if (!del_proveedor(codigo))
                return;
            // A line without a quantity is skipped whole, unlike one of 0 units, which can still
            // add its amount to a known code.
            const QString cantidad = q.text(1);
            if (cantidad.isEmpty())
                return;
            const double divisor = Informes::Divisor_Linea(ticket, q.number(6) == 1, q.number(5), q.number(7));
            const double unidades = Informes::Valor_Texto(cantidad);
            // Lines without a concept are summed together in one "?" entry whatever their code;
            // the supplier filter has already been applied to the real code.
            if (q.isNull(2))
                e.Acumula_Valores(interrogante, unidades, [&interrogante] { return interrogante; }, base(q, 3, divisor), base(q, 4, divisor));
            else
                e.Acumula_Valores(codigo, unidades, [&q] { return q.text(2); }, base(q, 3, divisor), base(q, 4, divisor));
        });
        // The labour query runs before ok is tested, so it is read even when the article lines
        // failed. Its lines do not go through the supplier filter, and their totals are taken as
        // stored.
        return Informes::Lee_Filas(db, obra, valores, [&](const platform::Query& q) {
                   e.Acumula_Mano_Obra(q.text(0), q.text(1), q.text(2));
               })
               && ok;
    }, e.No_Leidos);
    return e;
}

bool Es_Del_Proveedor(platform::Database& db, const QString& CBarras, const QString& Proveedor)
{
    if (Proveedor.isEmpty())
        return true;
    bool hallado = false;
    bool pasa = false;
    // When several articles share the code, the one with the lowest rowid decides. A code without
    // an article, or an article without a supplier, does not pass.
    Informes::Lee_Filas(db, QStringLiteral("SELECT Proveedor FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"),
                        {CBarras}, [&](const platform::Query& q) {
                            hallado = true;
                            pasa = !q.isNull(0) && q.text(0).contains(Proveedor, Qt::CaseInsensitive);
                        });
    return hallado && pasa;
}

// The positions hold only for this vector as it stands; entries added later need a new ordering.
std::vector<int> Ordena_Por_Cantidad(const std::vector<Linea_Articulo>& a)
{
    return estOrden(a, [](const Linea_Articulo& x, const Linea_Articulo& y) { return x.Unidades > y.Unidades; });
}

std::vector<int> Ordena_Por_Concepto(const std::vector<Linea_Articulo>& a)
{
    return estOrden(a, [](const Linea_Articulo& x, const Linea_Articulo& y) { return estMayorTexto(x.Concepto, y.Concepto); });
}

std::vector<int> Ordena_Obra_Por_Horas(const std::vector<Linea_Obra>& o)
{
    return estOrden(o, [](const Linea_Obra& x, const Linea_Obra& y) { return x.Horas > y.Horas; });
}

std::vector<int> Ordena_Obra_Por_Nombre(const std::vector<Linea_Obra>& o)
{
    return estOrden(o, [](const Linea_Obra& x, const Linea_Obra& y) { return estMayorTexto(x.Nombre, y.Nombre); });
}

// Entries carry both currencies, so article amounts follow a change of the active one without a
// new build.
double Importe(const Linea_Articulo& a)
{
    return estMonedaDos() ? a.Total2 : a.Total1;
}

QString Texto_Unidades(double valor)
{
    QString t = Basico::Numero_SQL(valor);
    t.replace(u'.', u',');
    return t;
}

Totales Muestra_Totales(const Estadistica& e)
{
    double U = 0, A = 0, H = 0, L = 0;
    for (const Linea_Articulo& a : e.Articulos()) {
        U += a.Unidades;
        A += Importe(a);
    }
    for (const Linea_Obra& o : e.Obra()) {
        H += o.Horas;
        L += o.Total;
    }
    const Informes::Formato_Importes final_(Basico::Moneda_Activa);
    Totales t;
    t.Unidades = Basico::Numero_SQL(U);
    // Labour counts here even when the hours add up to 0 and its own label stays empty.
    t.Total = final_(final_.Redondea(A + L));
    // Media holds the articles' sum, not an average. Units that cancel out, such as 3 and -3,
    // leave it empty even if the amounts do not.
    if (U != 0)
        t.Media = final_(A);
    if (H != 0) {
        t.Horas = Basico::Numero_SQL(H);
        t.Mano_Obra = final_(L);
    }
    return t;
}

std::vector<std::vector<Comprador>> Desglosa_Compradores(platform::Database& db, const QString& Nombre_Form,
                                                         const QStringList& Conceptos, const QDate& Inicio,
                                                         const QDate& Fin, QList<int>& No_Leidos)
{
    // Sized at once, so a list keeps the position of its concept: one without buyers stays empty,
    // and invalid input still gives a list per concept.
    std::vector<std::vector<Comprador>> filas(std::size_t(Conceptos.size()));
    if (!Tipo_Valido(Nombre_Form) || !Inicio.isValid() || !Fin.isValid())
        return filas;
    // A document without a date is left out here, since comparing NULL with the range is not true.
    const QString sql =
        QStringLiteral("SELECT d.Cantidad, g.Cliente, g.DNI, g.Calle, g.[Población] FROM ano.Det%1 d "
                       "JOIN ano.Gral%1 g ON g.Numero = d.Numero AND g.Serie = d.Serie "
                       "WHERE d.Concepto = ? AND g.Fecha >= ? AND g.Fecha < ? ORDER BY d.rowid, g.rowid")
            .arg(Nombre_Form);
    const QVariantList rango = Informes::Rango_Fechas(Inicio, Fin);
    Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int) {
        bool ok = true;
        for (int i = 0; i < Conceptos.size(); ++i) {
            std::vector<Comprador>& lista = filas[std::size_t(i)];
            // The read comes before the test of ok, so one failed concept does not stop the
            // following ones, yet the year still counts as failed.
            ok = Informes::Lee_Filas(db, sql, QVariantList {Conceptos.at(i)} + rango, [&](const platform::Query& q) {
                     Comprador c;
                     c.Cantidad = q.text(0);
                     c.Cliente = q.isNull(1) ? QStringLiteral("?") : q.text(1);
                     c.DNI = q.text(2);
                     // Only a NULL street means no address; an empty text still counts as one.
                     c.Con_Direccion = !q.isNull(3);
                     c.Calle = q.text(3);
                     c.Poblacion = q.text(4);
                     lista.push_back(std::move(c));
                 })
                 && ok;
        }
        return ok;
    }, No_Leidos);
    return filas;
}

QStringList Carga_Terceros(platform::Database& db, const QString& Nombre_Form)
{
    // The type is not checked and does not enter the SQL: anything but the exact "Compras" gives
    // the customers.
    return Nombre_Form == QLatin1String("Compras") ? Carga_Proveedores(db)
                                                   : Informes::Lee_Lista(db, QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre"));
}

QStringList Carga_Proveedores(platform::Database& db)
{
    return Informes::Lee_Lista(db, QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor"));
}

} // namespace Est
