/*
 * Computes two profitability reports from the yearly document tables, one by article or article
 * grouping, the other by customer, supplier or seller. Both walk the years of the date range,
 * choose a key for each line read and add its figures to a row of a Filas local to the call.
 * Articulos_Leidos serves one computation and remembers what it has asked about each article code.
 * Small rows are folded into "Varios" before profits and percentages are worked out, since those
 * come from the final sums. Sorting is a separate step, done by the Ordena functions on the
 * finished rows.
 */
#include "reports/Rentabilidad.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Series.h"
#include "sales/Documento_Enviado.h"
#include "platform/database.h"
#include "platform/query.h"
#include "reports/Informes.h"

namespace Rentabilidad {

namespace {

// Cut down to `escala` (100: hundredths), a rounding error of the division not taken for a cut.
double Trunca(double valor, double escala)
{
    // In binary 0.29 * 100 comes out just under 29 and a plain floor would give 0.28; the 1e-7
    // brings it back to 0.29. The floor goes towards minus infinity, so with scale 100 a value of
    // -1.231 becomes -1.24.
    return std::floor(valor * escala + 1e-7) / escala;
}

// The one folding used for row names, supplier names and the default customer, so that they all
// match alike. Only case is levelled: accents and spaces still tell two names apart.
QString Clave(const QString& texto)
{
    return texto.toCaseFolded();
}

QString Columna_Total()
{
    // The result is put into the SQL text as a column name, which a bound value cannot be. It is
    // one of two fixed names, whatever the active currency holds.
    return QStringLiteral("TotalMon") +
           (Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

// Rows found by their key without regard to case; the first spelling names the row.
template <typename Fila>
class Filas {
public:
    // "Varios" is created before any line is read, so it is at position 0 and the vector is never
    // empty. The folding of small rows relies on both through front() and begin() + 1.
    explicit Filas(std::function<void(Fila&, const QString&)> nombra) : m_nombra(std::move(nombra)) { busca(kVarios); }
    // The reference points into the vector and holds only until a later call adds a row, which may
    // move them all. Callers fetch it again for each line.
    Fila& busca(const QString& nombre)
    {
        const QString k = Clave(nombre);
        auto it = m_indice.constFind(k);
        if (it != m_indice.cend())
            return m_filas[*it];
        // The size before the insertion is the position the new row is about to take, so this must
        // come before emplace_back.
        m_indice.insert(k, int(m_filas.size()));
        m_filas.emplace_back();
        m_nombra(m_filas.back(), nombre);
        return m_filas.back();
    }
    bool existe(const QString& nombre) const { return m_indice.contains(Clave(nombre)); }
    // Gives the rows themselves to be folded, erased and moved out. The index is not updated by
    // that, so busca and existe must not be used afterwards.
    std::vector<Fila>& filas() { return m_filas; }

private:
    std::function<void(Fila&, const QString&)> m_nombra;
    std::vector<Fila> m_filas;
    QHash<QString, int> m_indice;
};

} // namespace

// ---- Article lookups ----

struct Articulos_Leidos::Articulo {
    QString Codigo;
    // Kept so that a probe can reject most other codes without comparing characters, and so that
    // growing the table need not hash the codes again.
    std::size_t Hash = 0;
    // An empty optional means not asked yet. An answer that is itself an empty text or 0 is stored
    // as a value and is not asked for again.
    std::optional<QString> marca, familia, proveedor;
    std::optional<double> precio, tasa;
    std::optional<bool> rebu;
};

namespace {

// A code by its characters, a word at a time: a report looks an article up for each of its lines,
// and QHash's string hash took most of that.
std::size_t rentabilidadHashCodigo(const QString& s)
{
    // The length goes into the seed because the last bytes are padded with zeros below: a code and
    // the same code followed by null characters would otherwise mix the same words.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(s.size());
    const auto mezcla = [&h](std::uint64_t k) {
        h = (h ^ k) * 0xFF51AFD7ED558CCDull;
        // The table takes its slot from the low bits alone, so the high bits, where the product is
        // best mixed, are brought down to them.
        h ^= h >> 32;
    };
    const char* p = reinterpret_cast<const char*>(s.constData());
    std::size_t n = std::size_t(s.size()) * sizeof(QChar);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t k;
        std::memcpy(&k, p, 8);
        mezcla(k);
    }
    // A QChar takes two bytes, so 2, 4 or 6 bytes can be left over. They are copied into a zeroed
    // word to avoid reading past the end of the string.
    if (n > 0) {
        std::uint64_t k = 0;
        std::memcpy(&k, p, n);
        mezcla(k);
    }
    return std::size_t(h);
}

} // namespace

Articulos_Leidos::Articulos_Leidos(platform::Database& db) : m_db(db) {}
// Defined here, where Articulo is complete; the header only declares it, and destroying the vector
// needs the full type.
Articulos_Leidos::~Articulos_Leidos() = default;

// Looks the code up by linear probing and appends it when it is new. Articles are never removed or
// reordered, so a place once returned stays valid for the life of the object, even after the table
// grows.
int Articulos_Leidos::Indice(const QString& codigo)
{
    if (m_huecos.empty())
        m_huecos.assign(64, 0);
    const std::size_t h = rentabilidadHashCodigo(codigo);
    // The mask stands for a modulo only while the slot count is a power of two: it starts at 64
    // and is only ever doubled.
    std::size_t mascara = m_huecos.size() - 1;
    std::size_t i = h & mascara;
    // The search ends at the code or at a free slot, and the free slot is where the new code goes.
    // At least half the slots are free, so the loop cannot run forever.
    for (; m_huecos[i] != 0; i = (i + 1) & mascara) {
        const Articulo& a = m_articulos[m_huecos[i] - 1];
        // The match is exact, case included, unlike the names of the rows: "ab1" and "AB1" are two
        // articles here.
        if (a.Hash == h && a.Codigo.size() == codigo.size() &&
            std::memcmp(a.Codigo.constData(), codigo.constData(), std::size_t(codigo.size()) * sizeof(QChar)) == 0)
            return int(m_huecos[i] - 1);
    }
    m_articulos.emplace_back();
    m_articulos.back().Codigo = codigo;
    m_articulos.back().Hash = h;
    m_huecos[i] = std::uint32_t(m_articulos.size());
    // At most half full: twice the slots, every article placed again.
    if (m_articulos.size() * 2 > m_huecos.size()) {
        // The 33rd article makes 66 > 64, so the table goes to 128 slots. Slots depend on the
        // mask, hence every article is placed again from its stored hash; the slot found above is
        // stale from here on.
        m_huecos.assign(m_huecos.size() * 2, 0);
        mascara = m_huecos.size() - 1;
        for (std::size_t k = 0; k < m_articulos.size(); ++k) {
            std::size_t j = m_articulos[k].Hash & mascara;
            while (m_huecos[j] != 0)
                j = (j + 1) & mascara;
            m_huecos[j] = std::uint32_t(k + 1);
        }
    }
    return int(m_articulos.size() - 1);
}

// The reference holds until a new code is met, since adding an article may move the vector. The
// getters below finish with it before they return.
Articulos_Leidos::Articulo& Articulos_Leidos::lee(const QString& codigo)
{
    return m_articulos[std::size_t(Indice(codigo))];
}

QString Articulos_Leidos::Marca(const QString& codigo)
{
    // The getters share this pattern: find or create the article's entry, query the database only
    // if the field is still empty, then answer from memory. Each field is read on its own, so a
    // report pays only for what it uses.
    Articulo& a = lee(codigo);
    if (!a.marca)
        a.marca = Arts::Devuelve_Marca(m_db, codigo);
    return *a.marca;
}

QString Articulos_Leidos::Familia(const QString& codigo)
{
    Articulo& a = lee(codigo);
    if (!a.familia)
        a.familia = Arts::Devuelve_Familia(m_db, codigo);
    return *a.familia;
}

QString Articulos_Leidos::Proveedor(const QString& codigo)
{
    Articulo& a = lee(codigo);
    if (!a.proveedor)
        a.proveedor = Arts::Devuelve_Proveedor(m_db, codigo);
    return *a.proveedor;
}

double Articulos_Leidos::Precio_Compra(const QString& codigo)
{
    Articulo& a = lee(codigo);
    // A line without an article code costs 0 and makes no query.
    if (!a.precio)
        a.precio = codigo.isEmpty() ? 0.0 : Arts::Devuelve_Precio_Compra(m_db, codigo, -1);
    return *a.precio;
}

double Articulos_Leidos::Tasa(const QString& codigo)
{
    Articulo& a = lee(codigo);
    if (!a.tasa)
        a.tasa = Arts::Devuelve_Tasa(m_db, codigo);
    return *a.tasa;
}

bool Articulos_Leidos::Es_REBU(const QString& codigo)
{
    Articulo& a = lee(codigo);
    if (!a.rebu)
        a.rebu = !codigo.isEmpty() && Arts::Articulo_Es_REBU(m_db, codigo);
    return *a.rebu;
}

// ---- Articles ----

QStringList Agrupaciones_Articulos(bool Repite_Conceptos)
{
    // Devuelve_Producto compares these texts literally, so a label changed here must be changed
    // there too. "Sin agrupar" has no branch of its own and falls to its last two cases.
    QStringList l {QStringLiteral("Sin agrupar"), QStringLiteral("Marca"), QStringLiteral("Familia"),
                   QStringLiteral("Proveedor")};
    if (Repite_Conceptos)
        l << QStringLiteral("Nombre del producto");
    return l;
}

QString Devuelve_Producto(Articulos_Leidos& arts, const QString& Agrupar, bool Repite_Conceptos,
                          const QString& CBarras, const QString& Concepto)
{
    // Without grouping, code "123" and concept "Vino" give the key "123 - Vino" when concepts may
    // repeat, keeping two articles of the same name apart, and just "Vino" when they may not.
    // "Nombre del producto" joins them again by name.
    QString clave;
    if (Agrupar == QLatin1String("Marca"))
        clave = arts.Marca(CBarras);
    else if (Agrupar == QLatin1String("Familia"))
        clave = arts.Familia(CBarras);
    else if (Agrupar == QLatin1String("Proveedor"))
        clave = arts.Proveedor(CBarras);
    else if (Agrupar == QLatin1String("Nombre del producto") || !Repite_Conceptos)
        clave = Concepto;
    else
        clave = CBarras + QStringLiteral(" - ") + Concepto;
    return clave.isEmpty() ? kVarios : clave;
}

Resultado_Articulos Calcula_Rentabilidad_Articulos(platform::Database& db, const Filtros_Articulos& f)
{
    Resultado_Articulos r;
    Filas<Fila_Articulo> filas([](Fila_Articulo& fila, const QString& n) { fila.Producto = n; });
    Articulos_Leidos arts(db);
    const bool repite = ConfGral::boRepite_Conceptos_Articulos();
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    const QString total = Columna_Total();

    // With an invalid date nothing is read and the result is the "Varios" row alone, with zeros.
    if (f.Inicio.isValid() && f.Fin.isValid()) {
        const QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
        const QString compras =
            QStringLiteral("SELECT d.CBarras, d.Concepto, d.Cantidad, d.%1 FROM ano.GralCompras g JOIN ano.DetCompras d "
                           "ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Fecha >= ? AND g.Fecha < ?")
                .arg(total);
        const QString tickets =
            QStringLiteral("SELECT d.CBarras, d.Concepto, d.Cantidad, d.%1, d.Tasa, g.Iva FROM ano.GralTicket g "
                           "JOIN ano.DetTicket d ON d.Numero = g.Numero AND d.Serie = g.Serie "
                           "WHERE g.Fecha >= ? AND g.Fecha < ?")
                .arg(total);
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            // Purchases are read only in this mode. In Modo::Coste UCompra therefore stays 0,
            // which later leaves the stock cost, the real profit and the percentage empty.
            if (f.modo == Modo::Compras &&
                !Informes::Lee_Filas(db, compras, valores, [&](const platform::Query& q) {
                    Fila_Articulo& fila = filas.busca(Devuelve_Producto(arts, f.Agrupar, repite, q.text(0), q.text(1)));
                    fila.UCompra += Informes::Valor_Texto(q.text(2));
                    // The running sum is rounded at each step so that binary residues do not build
                    // up over many lines.
                    fila.Coste = formato.Redondea(fila.Coste + Informes::Valor_Texto(q.text(3)));
                }))
                return false;
            return Informes::Lee_Filas(db, tickets, valores, [&](const platform::Query& q) {
                const QString codigo = q.text(0);
                Fila_Articulo& fila = filas.busca(Devuelve_Producto(arts, f.Agrupar, repite, codigo, q.text(1)));
                const double cantidad = Informes::Valor_Texto(q.text(2));
                // A ticket charges no surcharge (the till stores the series' second rate in RecEq).
                const double tasa = q.isNull(4) ? q.number(5) : q.number(4);
                fila.UVenta += cantidad;
                // Ticket totals include their tax, which is taken out here: 12.10 at 21 gives
                // 12.10 / 1.21 = 10.00. The line's own rate comes first, the header's only when
                // the line has none.
                fila.Importe += formato.Redondea(Informes::Valor_Texto(q.text(3)) / (1 + 0.01 * tasa));
                if (f.modo == Modo::Coste)
                    fila.Coste = formato.Redondea(fila.Coste + arts.Precio_Compra(codigo) * cantidad);
            });
        }, r.No_Leidos);
    }

    auto& v = filas.filas();
    if (f.Umbral > 0) {
        Fila_Articulo& varios = v.front();
        // A row is small only if both its units are below the threshold: with 5, a row of 3 sold
        // and 50 bought stays. "Varios" is told apart by its address, as it must not be added to
        // itself.
        const auto pequena = [&](const Fila_Articulo& x) {
            return &x != &varios && x.UVenta < f.Umbral && x.UCompra < f.Umbral;
        };
        for (const Fila_Articulo& x : v) {
            if (!pequena(x))
                continue;
            varios.UVenta += x.UVenta;
            varios.Importe += x.Importe;
            varios.UCompra += x.UCompra;
            varios.Coste += x.Coste;
        }
        // Runs after the sums are passed on, because remove_if overwrites the rows it drops.
        // Starting at begin() + 1 keeps "Varios" at the front.
        v.erase(std::remove_if(v.begin() + 1, v.end(), pequena), v.end());
    }
    for (Fila_Articulo& x : v) {
        x.Importe = formato.Redondea(x.Importe);
        x.Coste = formato.Redondea(x.Coste);
        // Say 10 bought for 50.00 and 4 sold for 40.00: stock is 6 and the sales profit -10.00.
        // The stock is worth 50 * 6 / 10 = 30.00, so the real profit is 20.00 and 40 percent was
        // sold. Selling more than was bought makes stock and its cost negative.
        x.Stock = x.UCompra - x.UVenta;
        x.BenefVenta = formato.Redondea(x.Importe - x.Coste);
        if (x.UCompra != 0) {
            x.CosteStock = Trunca(x.Coste * x.Stock / x.UCompra, 100);
            x.BenefReal = formato.Redondea(x.BenefVenta + *x.CosteStock);
            x.Porc = Trunca(x.UVenta * 100 / x.UCompra, 1);
        }
    }
    r.filas = std::move(v);
    return r;
}

QStringList Ordenes_Articulos()
{
    return {QStringLiteral("Producto"),      QStringLiteral("Uds. compra"),   QStringLiteral("Uds. venta"),
            QStringLiteral("Stock"),         QStringLiteral("Coste compras"), QStringLiteral("Imp. ventas"),
            QStringLiteral("Coste stock"),   QStringLiteral("Benef. ventas"), QStringLiteral("Benef. reales"),
            QStringLiteral("% ventas")};
}

namespace {

// Highest first, empty cells last.
template <typename Fila>
void Ordena_Desc(std::vector<Fila>& filas, const std::function<std::optional<double>(const Fila&)>& valor)
{
    // A present value goes before an empty one, and two empty ones count as equal, which keeps
    // this a valid strict order for the sort. "Varios" gets no special place and is sorted like
    // the rest.
    std::stable_sort(filas.begin(), filas.end(), [&](const Fila& a, const Fila& b) {
        const auto x = valor(a), y = valor(b);
        if (!y)
            return bool(x);
        return x && *x > *y;
    });
}

template <typename Fila>
void Ordena_Texto(std::vector<Fila>& filas, QString Fila::*campo)
{
    // Compares by character code, not by the rules of a language, so a name starting with "Á"
    // comes after those starting with "Z".
    std::stable_sort(filas.begin(), filas.end(), [campo](const Fila& a, const Fila& b) {
        return QString::compare(a.*campo, b.*campo, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

void Ordena(std::vector<Fila_Articulo>& filas, const QString& Orden)
{
    using F = Fila_Articulo;
    const QStringList ordenes = Ordenes_Articulos();
    // Indexed by position in Ordenes_Articulos, so both lists must keep the same order. The first
    // entry is null because the product name is sorted as text. An unknown order gives -1 and
    // leaves the rows as they were.
    const std::function<std::optional<double>(const F&)> valores[] = {
        nullptr,
        [](const F& x) -> std::optional<double> { return x.UCompra; },
        [](const F& x) -> std::optional<double> { return x.UVenta; },
        [](const F& x) -> std::optional<double> { return x.Stock; },
        [](const F& x) -> std::optional<double> { return x.Coste; },
        [](const F& x) -> std::optional<double> { return x.Importe; },
        [](const F& x) { return x.CosteStock; },
        [](const F& x) -> std::optional<double> { return x.BenefVenta; },
        [](const F& x) { return x.BenefReal; },
        [](const F& x) { return x.Porc; },
    };
    const qsizetype i = ordenes.indexOf(Orden);
    if (i == 0)
        Ordena_Texto(filas, &F::Producto);
    else if (i > 0)
        Ordena_Desc<F>(filas, valores[i]);
}

// ---- Customers, suppliers, sellers ----

QStringList Agrupaciones_Grupos(const QString& Orientacion)
{
    if (Orientacion == QLatin1String("Dependientes"))
        return {QStringLiteral("Sin agrupar")};
    return {QStringLiteral("Sin agrupar"), QStringLiteral("Población"), QStringLiteral("Provincia")};
}

QStringList Ordenes_Grupos()
{
    return {QStringLiteral("Nombre"), QStringLiteral("Imp. Ventas"), QStringLiteral("Imp. Compras"),
            QStringLiteral("Beneficios")};
}

void Ordena(std::vector<Fila_Grupo>& filas, const QString& Orden)
{
    using F = Fila_Grupo;
    // The case numbers are positions in Ordenes_Grupos and must follow any change to that list.
    switch (Ordenes_Grupos().indexOf(Orden)) {
    case 0:
        Ordena_Texto(filas, &F::Nombre);
        break;
    case 1:
        Ordena_Desc<F>(filas, [](const F& x) -> std::optional<double> { return x.Importe; });
        break;
    case 2:
        Ordena_Desc<F>(filas, [](const F& x) -> std::optional<double> { return x.Coste; });
        break;
    case 3:
        Ordena_Desc<F>(filas, [](const F& x) -> std::optional<double> { return x.Beneficio; });
        break;
    default:
        break;
    }
}

Valores_Linea Convierte_Linea(const QString& Tipo, double Importe, double Coste, double Tasa, bool Base)
{
    if (Tasa == 0)
        return {Importe, Coste};
    // At rate 21, a ticket line of 121 costing 50 gives 100 and 50 without taxes, or 121 and 60.50
    // with them. An invoice line of 100 with that cost gives 100 and 50, or 121 and 60.50, so both
    // kinds become comparable.
    const double factor = Tasa * 0.01 + 1;
    const bool ticket = Tipo == QLatin1String("Ticket");
    if (Base)
        return {ticket ? Importe / factor : Importe, Coste};
    return {ticket ? Importe : Importe * factor, Coste * factor};
}

Resultado_Grupos Calcula_Rentabilidad_Grupos(platform::Database& db, const Filtros_Grupos& f)
{
    Resultado_Grupos r;
    Filas<Fila_Grupo> filas([](Fila_Grupo& fila, const QString& n) { fila.Nombre = n; });
    Articulos_Leidos arts(db);
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    const QString total = Columna_Total();
    const bool clientes = f.Orientacion == QLatin1String("Clientes");
    const bool proveedores = f.Orientacion == QLatin1String("Proveedores");
    const bool vendedores = f.Orientacion == QLatin1String("Dependientes");
    const bool porPoblacion = f.Agrupar == QStringLiteral("Población");
    const bool porProvincia = f.Agrupar == QLatin1String("Provincia");

    // The first supplier of each name, read once.
    struct Ficha {
        QString Cif, Poblacion, Provincia;
    };
    // Keyed by the folded name. When several suppliers share a name, the first one read is kept
    // and the others are ignored.
    QHash<QString, Ficha> fichas;
    if (proveedores)
        Informes::Lee_Filas(db, QStringLiteral("SELECT Proveedor, Cif, \"Población\", Provincia FROM Proveedores"), {},
                            [&fichas](const platform::Query& q) {
                                const QString k = Clave(q.text(0));
                                if (!fichas.contains(k))
                                    fichas.insert(k, {q.text(1), q.text(2), q.text(3)});
                            });

    if ((clientes || proveedores || vendedores) && f.Inicio.isValid() && f.Fin.isValid()) {
        const QVariantList valores = Informes::Rango_Fechas(f.Inicio, f.Fin);
        // Customers: the first customer of the header's name (and province, by population).
        const QString cliente =
            clientes ? QStringLiteral(", (SELECT c.rowid FROM Clientes c WHERE c.Nombre = g.Cliente%1 ORDER BY c.rowid "
                                      "LIMIT 1), g.Cliente")
                           .arg(porPoblacion ? QStringLiteral(" AND c.Provincia = g.Provincia") : QString())
                     : vendedores ? QStringLiteral(", NULL, g.Vendedor")
                                  : QStringLiteral(", NULL, NULL");
        QHash<qint64, Ficha> leidos;   // customer records by row
        QHash<qint64, QString> nombres;
        // Reads each customer record once, by its rowid. The reference lasts only until another
        // record is inserted, so the caller copies it at once.
        const auto ficha_cliente = [&](qint64 fila) -> const Ficha& {
            auto it = leidos.constFind(fila);
            if (it == leidos.cend()) {
                Ficha c;
                Informes::Lee_Filas(db, QStringLiteral("SELECT Dni, \"Población\", Provincia FROM Clientes WHERE rowid = ?"),
                                    {fila}, [&c](const platform::Query& q) { c = {q.text(0), q.text(1), q.text(2)}; });
                it = leidos.insert(fila, c);
            }
            return *it;
        };
        Informes::Recorre_Anos(db, f.Inicio.year(), f.Fin.year(), [&](int) {
            // The type builds both table names and is also what Convierte_Linea compares with
            // "Ticket", so its spelling matters in both places.
            for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Fact"), QStringLiteral("Alb")}) {
                // Each orientation adds exactly two columns, NULL where it has nothing to give, so
                // positions 5 and 6 exist in every variant: the customer's rowid, then the
                // customer's or seller's name.
                const QString sql =
                    QStringLiteral("SELECT d.CBarras, d.Cantidad, d.%1, d.Tasa, g.Iva%2 FROM ano.Gral%3 g "
                                   "JOIN ano.Det%3 d ON d.Numero = g.Numero AND d.Serie = g.Serie "
                                   "WHERE g.Fecha >= ? AND g.Fecha < ? AND %4")
                        .arg(total, cliente, tipo, Universal::Sql_No_Pasado(QStringLiteral("g.Envio")));
                const bool ok = Informes::Lee_Filas(db, sql, valores, [&](const platform::Query& q) {
                    const QString codigo = q.text(0);
                    // The rate is the line's, else the header's, else the article's. The article
                    // is looked up only when both stored rates are null; a stored 0 counts as a
                    // rate.
                    const double tasa = !q.isNull(3) ? q.number(3) : !q.isNull(4) ? q.number(4) : arts.Tasa(codigo);
                    const Valores_Linea l =
                        Convierte_Linea(tipo, Informes::Valor_Texto(q.text(2)),
                                        arts.Precio_Compra(codigo) * Informes::Valor_Texto(q.text(1)), tasa, f.Base);
                    QString grupo = kVarios;
                    std::optional<Ficha> datos;
                    if (clientes) {
                        const QString nombre = q.text(6);
                        // Sales with no customer name, to the default customer, or to a name with
                        // no customer record stay in "Varios".
                        if (!q.isNull(6) && !(f.Cliente_Defecto && Clave(*f.Cliente_Defecto) == Clave(nombre)) &&
                            !q.isNull(5)) {
                            datos = ficha_cliente(q.integer(5));
                            grupo = porPoblacion ? datos->Poblacion : porProvincia ? datos->Provincia : nombre;
                        }
                    } else if (proveedores) {
                        const QString prov = arts.Proveedor(codigo);
                        if (!prov.isEmpty()) {
                            // A supplier name without a record gives empty details: ungrouped, its
                            // row still carries the name; by town or province, the empty key sends
                            // it to "Varios".
                            datos = fichas.value(Clave(prov));
                            grupo = porPoblacion ? datos->Poblacion : porProvincia ? datos->Provincia : prov;
                            if (grupo.isEmpty())
                                grupo = kVarios;
                        }
                    } else if (!q.text(6).isEmpty()) {
                        grupo = q.text(6);
                    }
                    // Asked before busca, which creates the row and would make the answer always
                    // false. "Varios" exists from the start, so it never takes anyone's details.
                    const bool nueva = !filas.existe(grupo);
                    Fila_Grupo& fila = filas.busca(grupo);
                    if (nueva && datos) {
                        fila.Cif = datos->Cif;
                        fila.Poblacion = datos->Poblacion;
                        fila.Provincia = datos->Provincia;
                    }
                    fila.Importe = formato.Redondea(fila.Importe + formato.Redondea(l.Importe));
                    fila.Coste = formato.Redondea(fila.Coste + formato.Redondea(l.Coste));
                });
                if (!ok)
                    return false;
            }
            return true;
        }, r.No_Leidos);
    }

    auto& v = filas.filas();
    if (f.Umbral > 0) {
        Fila_Grupo& varios = v.front();
        // Only the amount counts here, not the cost, so a row with a negative amount, such as one
        // of mostly returns, is folded too.
        const auto pequena = [&](const Fila_Grupo& x) { return &x != &varios && x.Importe < f.Umbral; };
        for (const Fila_Grupo& x : v) {
            if (!pequena(x))
                continue;
            varios.Importe = formato.Redondea(varios.Importe + x.Importe);
            varios.Coste = formato.Redondea(varios.Coste + x.Coste);
        }
        v.erase(std::remove_if(v.begin() + 1, v.end(), pequena), v.end());
    }
    // Folding moves amounts without losing them, so the shares are taken over the whole. Three
    // rows of 100 give 33.33 each: cut down, they may add up to less than 100. A sum of 0 would
    // divide by zero, and the shares then stay 0.
    double suma = 0;
    for (Fila_Grupo& x : v) {
        x.Beneficio = formato.Redondea(x.Importe - x.Coste);
        suma += x.Importe;
    }
    if (suma != 0)
        for (Fila_Grupo& x : v)
            x.Porc = Trunca(x.Importe * 100 / suma, 100);
    r.filas = std::move(v);
    return r;
}

std::function<std::optional<QString>(const QString& Serie)>& Cliente_Defecto()
{
    // One function for the whole program, created empty on first use. It is returned by reference
    // so that the program can install its own by assigning to the call's result.
    static std::function<std::optional<QString>(const QString&)> gancho;
    return gancho;
}

std::optional<QString> Cliente_Defecto_Serie(platform::Database& db)
{
    // Calling an empty std::function throws, hence the check. The grouped report does not come
    // here by itself: the caller puts this result in Filtros_Grupos::Cliente_Defecto.
    if (!Cliente_Defecto())
        return std::nullopt;
    return Cliente_Defecto()(Series::Serie_Defecto(db));
}

} // namespace Rentabilidad
