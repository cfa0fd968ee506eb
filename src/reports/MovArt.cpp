#include "reports/MovArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QSet>

#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Documento_Enviado.h"
#include "sales/Stock_Origenes.h"

namespace MovArt {

namespace {

// The document types read, in this order, with the name shown, the side and the types whose
// headers it may have been made from (none: always counted). A credit note made from a document
// of its own type moves its own lines: it counts.
struct Tipo_MovArt {
    const char* codigo;
    const char* documento;
    int E_S;
    std::vector<const char*> origenes;
};

const std::vector<Tipo_MovArt>& tiposMovArt()
{
    static const std::vector<Tipo_MovArt> tipos = {
        {"Alb", "Albarán", 1, {}},
        {"Reps", "Reparación", 1, {"Pres"}},
        {"Fact", "Factura", 1, {"Alb"}},
        {"ACompra", "Albarán", -1, {}},
        {"Compras", "Factura", -1, {"ACompra"}},
        {"Ticket", "Ticket", 1, {}},
    };
    return tipos;
}

const Tipo_MovArt* tipoMovArt(const QString& codigo)
{
    for (const Tipo_MovArt& t : tiposMovArt())
        if (codigo == QLatin1String(t.codigo))
            return &t;
    return nullptr;
}

const QString kMovArtAnterior = QStringLiteral("anterior");

} // namespace

Origenes::Origenes(platform::Database& db, int Ano)
    : m_db(db)
    , m_ano(Ano)
{
}

Origenes::~Origenes()
{
    if (m_anterior)
        m_db.detach(kMovArtAnterior);
}

const Universal::Origenes_Enlace& Origenes::Enlaces(const QString& esquema, const QString& Origen)
{
    const QString nombre = esquema + u'.' + Origen;
    auto it = m_enlaces.find(nombre);
    if (it == m_enlaces.end()) {
        it = m_enlaces.insert(nombre, {});
        // A file without that table has no such source.
        it->Lee(m_db, esquema, {Origen});
    }
    return *it;
}

bool Origenes::Tiene_Documentos_Origen(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    const Tipo_MovArt* t = tipoMovArt(Tipo);
    if (!t || t->origenes.empty())
        return false;
    QStringList origenes;
    for (const char* origen : t->origenes)
        origenes << QLatin1String(origen);
    return Nombrado(Tipo, Numero, Serie, origenes);
}

bool Origenes::Hecho_De_Su_Tipo(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    return tipoMovArt(Tipo) && Nombrado(Tipo, Numero, Serie, {Tipo});
}

bool Origenes::Nombrado(const QString& Tipo, qint32 Numero, const QString& Serie, const QStringList& Origenes)
{
    if (!m_anteriorVisto) {
        m_anteriorVisto = true;
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(m_ano - 1));
        m_anterior = platform::fileExists(ruta) && m_db.attach(ruta, kMovArtAnterior);
    }
    for (const QString& esquema : {QStringLiteral("ano"), kMovArtAnterior}) {
        if (esquema == kMovArtAnterior && !m_anterior)
            break;
        for (const QString& origen : Origenes) {
            if (Enlaces(esquema, origen).Origen(Tipo, Numero, Serie, m_ano))
                return true;
        }
    }
    return false;
}

namespace {

// The row's texts: its units and amounts as listed.
Movimiento movArtTextos(Movimiento m, const Informes::Formato_Importes& formato)
{
    m.Cantidad = Basico::Numero_SQL(m.Unidades);
    m.Base = formato(m.Valor_Base);
    m.Iva = formato(m.Valor_Iva);
    m.Importe = formato(m.Valor_Importe);
    return m;
}

} // namespace

Movimiento Valora_Movimiento(const QString& Tipo, const Linea_Leida& linea, double Unidades,
                             const Informes::Formato_Importes& formato)
{
    const double cantidad = Informes::Valor_Texto(linea.Cantidad);
    double total = Informes::Valor_Texto(linea.Total);
    if (Unidades != cantidad && cantidad != 0)
        total = total * Unidades / cantidad;
    const double tasa = linea.Tasa.value_or(linea.Iva_Cabecera) * 0.01;
    Movimiento m;
    m.Unidades = Unidades;
    const double divisor = Informes::Divisor_Linea(Tipo == QLatin1String("Ticket"), linea.Iva_Incluido, tasa * 100, linea.RecEq);
    if (divisor != 1) {
        // A ticket's total, or one of a document with VAT included, holds its tax.
        m.Valor_Importe = formato.Redondea(total);
        m.Valor_Base = formato.Redondea(total / divisor);
        // The surcharge charged with it is no VAT.
        m.Valor_Iva = formato.Redondea(divisor == 1 + tasa ? m.Valor_Importe - m.Valor_Base : m.Valor_Base * tasa);
    } else {
        m.Valor_Base = formato.Redondea(total);
        m.Valor_Iva = formato.Redondea(total * tasa);
        m.Valor_Importe = formato.Redondea(total * (1 + tasa));
    }
    return movArtTextos(std::move(m), formato);
}

namespace {

// The amounts of rows added up, unrounded.
struct Valor {
    double base = 0, iva = 0, importe = 0;
    void suma(const Movimiento& m)
    {
        base += m.Valor_Base;
        iva += m.Valor_Iva;
        importe += m.Valor_Importe;
    }
    void suma(const Valor& w)
    {
        base += w.base;
        iva += w.iva;
        importe += w.importe;
    }
};

// The row of `Unidades` worth `v` with its sign turned (`signo` -1) or kept.
Movimiento Fila_De_Valor(double Unidades, const Valor& v, int signo, const Informes::Formato_Importes& formato)
{
    Movimiento m;
    m.Unidades = Unidades;
    m.Valor_Base = formato.Redondea(signo * v.base);
    m.Valor_Iva = formato.Redondea(signo * v.iva);
    m.Valor_Importe = formato.Redondea(signo * v.importe);
    return movArtTextos(std::move(m), formato);
}

} // namespace

namespace {

// `m` listed on the document of `linea`, of type `t`.
void movArtLista(const Tipo_MovArt& t, const Linea_Leida& linea, Movimiento m, Resultado& r)
{
    m.Documento = QString::fromUtf8(t.documento);
    m.Numero = linea.Numero;
    m.Fecha = linea.Fecha;
    m.Cliente = linea.Cliente;
    (t.E_S == 1 ? r.Salidas : r.Entradas).push_back(std::move(m));
}

} // namespace

void Anade_Movimiento(const QString& Tipo, const Linea_Leida& linea, double Unidades,
                      const Informes::Formato_Importes& formato, Resultado& r)
{
    if (const Tipo_MovArt* t = tipoMovArt(Tipo))
        movArtLista(*t, linea, Valora_Movimiento(Tipo, linea, Unidades, formato), r);
}

Totales Calcula_Totales(const std::vector<Movimiento>& filas)
{
    Totales t;
    if (filas.empty())
        return t;
    const Informes::Formato_Importes formato(Basico::Moneda_Activa);
    double unidades = 0, base = 0, iva = 0, importe = 0;
    for (const Movimiento& m : filas) {
        unidades += m.Unidades;
        base = formato.Redondea(base + m.Valor_Base);
        iva = formato.Redondea(iva + m.Valor_Iva);
        importe = formato.Redondea(importe + m.Valor_Importe);
    }
    t.Cantidad = Basico::Numero_SQL(unidades);
    t.Base = formato(base);
    t.Iva = formato(iva);
    t.Importe = formato(importe);
    return t;
}

namespace {

const QString kMovArtPrevio = QStringLiteral("movart");

// The lines of document type `tipo` in the file under `esquema` that `filtro` keeps (on the line
// `d` and its header `g`), with their headers, as the report values them, in their order.
bool Lee_Lineas(platform::Database& db, const QString& esquema, const QString& tipo, const QString& moneda,
                const QString& filtro, const QVariantList& valores, std::vector<Linea_Leida>& lineas)
{
    const bool conSigno = db.tableHasColumn(QStringLiteral("Gral") + tipo, QStringLiteral("Corrector"), esquema).value_or(false);
    const QString consulta =
        QStringLiteral("SELECT d.Numero, d.Serie, d.Cantidad, d.TotalMon%1, d.Tasa, g.Fecha, g.Cliente, g.Iva, "
                       "IFNULL(g.Iva_Incluido, 0), IFNULL(g.RecEq, 0), d.CBarras, %3, g.Envio, d.Concepto, d.rowid "
                       "FROM %4.Det%2 d JOIN %4.Gral%2 g "
                       "ON g.Numero = d.Numero AND COALESCE(g.Serie, '') = COALESCE(d.Serie, '') "
                       "WHERE %5 ORDER BY d.rowid")
            .arg(moneda, tipo, conSigno ? QStringLiteral("g.Corrector") : QStringLiteral("NULL"), esquema, filtro);
    return Informes::Lee_Filas(db, consulta, valores, [&](const platform::Query& q) {
        Linea_Leida l;
        l.Numero = qint32(q.integer(0));
        l.Serie = q.text(1);
        l.Cantidad = q.text(2);
        l.Total = q.text(3);
        if (!q.isNull(4))
            l.Tasa = q.number(4);
        l.Fecha = Informes::Fecha_Guardada(q.value(5));
        l.Cliente = q.text(6);
        l.Iva_Cabecera = q.number(7);
        // Purchases are net, whatever mark an earlier version stored.
        l.Iva_Incluido = q.number(8) == 1 && !Universal::EsCompra(tipo);
        l.RecEq = q.number(9);
        l.Codigo = q.isNull(10) ? QString() : q.text(10);
        if (!q.isNull(11))
            l.Signo = int(q.integer(11));
        l.Envio = q.isNull(12) ? QString() : q.text(12);
        l.Concepto = q.isNull(13) ? QString() : q.text(13);
        l.Fila = q.integer(14);
        lineas.push_back(std::move(l));
    });
}

// The lines of one document.
std::optional<std::vector<Linea_Leida>> Lineas_Documento(platform::Database& db, const QString& esquema, const QString& tipo,
                                                         qint32 numero, const QString& serie, const QString& moneda)
{
    std::vector<Linea_Leida> lineas;
    if (!Lee_Lineas(db, esquema, tipo, moneda, QStringLiteral("g.Numero = ? AND COALESCE(g.Serie, '') = ?"), {numero, serie}, lineas))
        return std::nullopt;
    return lineas;
}

// Whether a line of concept `concepto` is one of the article searched (`buscado`).
bool Del_Concepto(const QString& concepto, const QString& buscado)
{
    return concepto == buscado || concepto == u' ' + buscado;
}

// A concept as the search matches it: one leading space is none.
QStringView Concepto_Comparado(const QString& concepto)
{
    return concepto.startsWith(u' ') ? QStringView(concepto).mid(1) : QStringView(concepto);
}

// What the documents of a year that hold their stock through their sources take of them, for
// the codes of the concept searched; the years before attached while needed. A unit is worth
// what the document whose save moved it booked: a line's units taken of its sources as those
// booked them (at any depth), the rest as the line.
class Llevado {
public:
    Llevado(platform::Database& db, int ano, const QString& concepto, const QString& moneda, const Informes::Formato_Importes& formato)
        : m_db(db)
        , m_ano(ano)
        , m_concepto(concepto)
        , m_moneda(moneda)
        , m_formato(formato)
    {
    }
    ~Llevado()
    {
        for (const QString& alias : m_adjuntos)
            m_db.detach(alias);
    }
    Llevado(const Llevado&) = delete;
    Llevado& operator=(const Llevado&) = delete;

    // A line of a source the document holds.
    struct Pieza {
        QString codigo, concepto;
        double unidades = 0;     // in the document's units
        double resto = 0;        // what none of its lines took
        QString tipo;            // the source's type
        Linea_Leida linea;       // the source's line, as the report reads it
        QString esquema;         // the source's file and year
        int ano = 0;
    };
    // Units a line took of a piece: from `desde` of the piece's, `unidades` of them.
    struct Toma_Pieza {
        std::size_t pieza = 0;
        double desde = 0, unidades = 0;
    };
    struct Documento {
        bool conOrigenes = false;      // a source holds some stock
        bool sinOrigenes = false;      // named by no source: it moved none of its lines itself
        QHash<qint64, double> propias; // by rowid, the units a line of a code searched moves itself
        QHash<qint64, std::vector<Toma_Pieza>> tomas;   // by rowid, what a line took, in order
        std::vector<Pieza> piezas;
        QSet<QString> codigos;         // the codes read
    };
    // A line of the concept searched, of a document that holds its stock through its sources.
    void Buscada(const QString& tipo, const Linea_Leida& l)
    {
        if (!l.Codigo.isEmpty())
            m_buscadas[Clave(QStringLiteral("ano"), tipo, l.Numero, l.Serie)].insert(l.Codigo);
    }
    // The document of the year (or of the file `esquema` of year `ano`), its lines of `codigo`
    // too; nullptr when the document or its sources could not be read. (The pointer stays valid;
    // what it points to changes when the document is read again for another code.)
    Documento* De(const QString& tipo, qint32 numero, const QString& serie, const QString& esquema = QStringLiteral("ano"),
                  int ano = 0, const QString& codigo = QString())
    {
        const QString clave = Clave(esquema, tipo, numero, serie);
        const auto it = m_documentos.find(clave);
        if (it != m_documentos.end() && (codigo.isEmpty() || it->second.codigos.contains(codigo)))
            return &it->second;
        Adjunta();
        QSet<QString> codigos = m_buscadas.value(clave);
        if (it != m_documentos.end())
            codigos.unite(it->second.codigos);
        if (!codigo.isEmpty())
            codigos.insert(codigo);
        auto d = Lee(esquema, ano == 0 ? m_ano : ano, tipo, numero, serie, codigos);
        if (!d)
            return nullptr;
        if (it != m_documentos.end()) {
            it->second = std::move(*d);
            return &it->second;
        }
        return &m_documentos.emplace(clave, std::move(*d)).first->second;
    }

    // What `unidades` of line `l` (of `tipo`, in the file `esquema` of year `ano`), from its
    // `desde`th unit on, booked where the stock moved them, in the line's direction; nullopt when
    // a document could not be read.
    std::optional<Valor> Reservado(const QString& tipo, const Linea_Leida& l, const QString& esquema, int ano, double desde,
                                   double unidades, int hondo = 0)
    {
        const double cantidad = Informes::Valor_Texto(l.Cantidad);
        const double signo = cantidad < 0 ? -1 : 1;
        Valor v;
        if (hondo > 16 || l.Codigo.isEmpty() || !l.Signo || !Universal::Retiene_Por_Origenes(tipo, *l.Signo)) {
            v.suma(Valora_Movimiento(tipo, l, signo * unidades, m_formato));
            return v;
        }
        const Documento* d = De(tipo, l.Numero, l.Serie, esquema, ano, l.Codigo);
        if (!d)
            return std::nullopt;
        // (copies: the document may be read again, with more codes, meanwhile)
        const std::vector<Toma_Pieza> tomas = d->tomas.value(l.Fila);
        const std::vector<Pieza> piezas = d->piezas;
        const auto solapa = [desde, unidades](double a, double n) {
            return std::max(0.0, std::min(a + n, desde + unidades) - std::max(a, desde));
        };
        double a = 0;
        for (const Toma_Pieza& t : tomas) {
            const Pieza& p = piezas[t.pieza];
            if (const double n = solapa(a, t.unidades); n > 0) {
                if (Repite(tipo, l, signo * n, p)) {
                    const auto w = Reservado(p.tipo, p.linea, p.esquema, p.ano, t.desde + std::max(a, desde) - a, n, hondo + 1);
                    if (!w)
                        return std::nullopt;
                    v.suma(*w);
                } else {
                    v.suma(Valora_Movimiento(tipo, l, signo * n, m_formato));
                }
            }
            a += t.unidades;
        }
        if (const double n = solapa(a, std::abs(cantidad) - a); n > 0)
            v.suma(Valora_Movimiento(tipo, l, signo * n, m_formato));
        return v;
    }

    // Whether `unidades` of line `l` (of `tipo`) are the same sale as those of piece `p` it took:
    // the same amount, or a net price that is the piece's taken out of its tax (what the price
    // with tax becomes at a conversion, which may give the line a cent of its rate's base; a cent
    // off once its tax is added again). A line repriced on the way is a sale of its own.
    bool Repite(const QString& tipo, const Linea_Leida& l, double unidades, const Pieza& p) const
    {
        const Movimiento a = Valora_Movimiento(tipo, l, unidades, m_formato), b = Valora_Movimiento(p.tipo, p.linea, unidades, m_formato);
        if (std::abs(a.Valor_Importe - b.Valor_Importe) < 0.005)
            return true;
        const auto divisor = [](const QString& t, const Linea_Leida& x) {
            return Informes::Divisor_Linea(t == QLatin1String("Ticket"), x.Iva_Incluido, x.Tasa.value_or(x.Iva_Cabecera), x.RecEq);
        };
        return divisor(tipo, l) == 1 && divisor(p.tipo, p.linea) != 1 && std::abs(a.Valor_Base - b.Valor_Base) < 0.015;
    }

    // The row of `unidades` of a credit note's line `l` (of `tipo`, of the year) that gives back
    // a line of its source held through that source's own sources: worth what those booked.
    // nullopt for any other line (it is valued as it stands); `ok` false when unreadable.
    std::optional<Movimiento> Devuelta(const QString& tipo, const Linea_Leida& l, double unidades, bool& ok)
    {
        if (unidades >= 0 || l.Codigo.isEmpty() || !l.Signo || Universal::Retiene_Por_Origenes(tipo, *l.Signo))
            return std::nullopt;
        const QString clave = Clave(QStringLiteral("ano"), tipo, l.Numero, l.Serie);
        auto it = m_abonos.find(clave);
        if (it == m_abonos.end()) {
            auto a = Abono_De(tipo, l.Numero, l.Serie);
            if (!a) {
                ok = false;
                return std::nullopt;
            }
            it = m_abonos.emplace(clave, std::move(*a)).first;
        }
        const auto c = it->second.find(l.Fila);
        if (c == it->second.end())
            return std::nullopt;
        const Casada& s = *c;
        if (!s.fuente.Signo || !Universal::Retiene_Por_Origenes(s.tipo, *s.fuente.Signo))
            return std::nullopt;
        const auto v = Reservado(s.tipo, s.fuente, s.esquema, s.ano, s.desde, -unidades);
        if (!v) {
            ok = false;
            return std::nullopt;
        }
        return Fila_De_Valor(unidades, *v, -1, m_formato);
    }

private:
    static QString Clave(const QString& esquema, const QString& tipo, qint32 numero, const QString& serie)
    {
        return esquema + QChar(0x1f) + tipo + QChar(0x1f) + QString::number(numero) + QChar(0x1f) + serie;
    }

    // The years before, attached once.
    void Adjunta()
    {
        if (m_anteriores)
            return;
        m_anteriores = true;
        for (const int y : Universal::Anos_Origenes(m_ano)) {
            const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(y));
            if (y == m_ano || !platform::fileExists(ruta) || !Universal::Esquema_Del_Ano(m_db, y).isEmpty())
                continue;
            const QString alias = kMovArtPrevio + QString::number(y);
            if (m_db.attach(ruta, alias))
                m_adjuntos << alias;
        }
    }

    // `codigos`: those of its lines of the concept searched.
    std::optional<Documento> Lee(const QString& esquema, int ano, const QString& tipo, qint32 numero, const QString& serie,
                                 QSet<QString> codigos)
    {
        const auto esquemas = Universal::Esquemas_Anos(m_db, Universal::Anos_Origenes(ano));
        const auto origenes = Universal::Lineas_De_Origenes(m_db, esquemas, tipo, numero, serie, ano);
        if (!origenes)
            return std::nullopt;
        Documento d;
        d.sinOrigenes = origenes->empty();
        // The codes searched: those of a line of the concept, here or in a source.
        for (const Universal::Lineas_Origen& o : *origenes)
            for (const Universal::Linea_Stock& l : o.lineas)
                if (o.signo != 0) {
                    d.conOrigenes = true;
                    if (Del_Concepto(l.concepto, m_concepto))
                        codigos.insert(l.codigo);
                }
        d.codigos = codigos;
        if (codigos.isEmpty())
            return d;
        const auto propias = Lineas_Documento(m_db, esquema, tipo, numero, serie, m_moneda);
        if (!propias)
            return std::nullopt;
        const int signoTipo = Universal::Signo_Stock_Tipo(tipo);
        for (const Universal::Lineas_Origen& o : *origenes) {
            if (o.signo == 0)
                continue;
            const auto e = std::find_if(esquemas.begin(), esquemas.end(), [&o](const auto& x) { return x.first == o.esquema; });
            std::optional<std::vector<Linea_Leida>> valoradas;
            for (const Universal::Linea_Stock& l : o.lineas) {
                if (!codigos.contains(l.codigo))
                    continue;
                if (!valoradas && !(valoradas = Lineas_Documento(m_db, o.esquema, o.tipo, o.numero, o.serie, m_moneda)))
                    return std::nullopt;
                const auto v = std::find_if(valoradas->begin(), valoradas->end(), [&](const Linea_Leida& x) { return x.Fila == l.fila; });
                if (v == valoradas->end())
                    return std::nullopt;
                const double unidades = o.signo * l.cantidad / signoTipo;
                d.piezas.push_back({l.codigo, l.concepto, unidades, unidades, o.tipo, *v, o.esquema, e != esquemas.end() ? e->second : ano});
            }
        }
        Toma(tipo, *propias, codigos, d);
        return d;
    }

    // The document's lines of the codes searched take their sources' units, in their order: first
    // each a source line it repeats (code, concept, units and amount), then one of its concept,
    // then any of its code. What a line takes moves no stock; what no line took is put back.
    void Toma(const QString& tipo, const std::vector<Linea_Leida>& lineas, const QSet<QString>& codigos, Documento& d) const
    {
        struct Propia {
            const Linea_Leida* linea;
            double resto;
        };
        std::vector<Propia> propias;
        for (const Linea_Leida& l : lineas)
            if (!l.Codigo.isEmpty() && codigos.contains(l.Codigo))
                propias.push_back({&l, Informes::Valor_Texto(l.Cantidad)});
        const auto mismoConcepto = [](const Linea_Leida& l, const Pieza& p) {
            return Concepto_Comparado(l.Concepto) == Concepto_Comparado(p.concepto);
        };
        const std::function<bool(const Propia&, const Pieza&)> pasos[] = {
            [&](const Propia& x, const Pieza& p) {
                return x.resto == Informes::Valor_Texto(x.linea->Cantidad) && p.resto == p.unidades && std::abs(x.resto - p.unidades) < 1e-9
                       && mismoConcepto(*x.linea, p)
                       && std::abs(Valora_Movimiento(tipo, *x.linea, x.resto, m_formato).Valor_Importe
                                   - Valora_Movimiento(p.tipo, p.linea, p.unidades, m_formato).Valor_Importe)
                              < 0.005;
            },
            [&](const Propia& x, const Pieza& p) { return mismoConcepto(*x.linea, p); },
            [](const Propia&, const Pieza&) { return true; },
        };
        for (const auto& paso : pasos) {
            for (Propia& x : propias) {
                for (std::size_t k = 0; k < d.piezas.size(); ++k) {
                    Pieza& p = d.piezas[k];
                    if (p.codigo != x.linea->Codigo || !((p.resto > 0 && x.resto > 0) || (p.resto < 0 && x.resto < 0)) || !paso(x, p))
                        continue;
                    const double tomado = std::abs(p.resto) < std::abs(x.resto) ? p.resto : x.resto;
                    d.tomas[x.linea->Fila].push_back({k, std::abs(p.unidades - p.resto), std::abs(tomado)});
                    p.resto -= tomado;
                    x.resto -= tomado;
                    if (std::abs(p.resto) < 1e-9)
                        p.resto = 0;
                    if (std::abs(x.resto) < 1e-9) {
                        x.resto = 0;
                        break;
                    }
                }
            }
        }
        for (const Propia& x : propias)
            d.propias.insert(x.linea->Fila, x.resto);
    }

    // A credit note's line and the line of its source it gives back: from its `desde`th unit.
    struct Casada {
        QString tipo, esquema;
        int ano = 0;
        Linea_Leida fuente;
        double desde = 0;
    };
    // The lines of a credit note of the year matched to those of its source (of its own type)
    // that they repeat: code, concept and amount for their units, in order.
    std::optional<QHash<qint64, Casada>> Abono_De(const QString& tipo, qint32 numero, const QString& serie)
    {
        QHash<qint64, Casada> r;
        Adjunta();
        const auto esquemas = Universal::Esquemas_Anos(m_db, Universal::Anos_Origenes(m_ano));
        const auto origenes = Universal::Lineas_De_Origenes(m_db, esquemas, tipo, numero, serie, m_ano);
        if (!origenes)
            return std::nullopt;
        struct Fuente {
            Casada c;
            double resto;
        };
        std::vector<Fuente> fuentes;
        for (const Universal::Lineas_Origen& o : *origenes) {
            if (o.tipo != tipo || o.signo == 0)
                continue;
            const auto lineas = Lineas_Documento(m_db, o.esquema, o.tipo, o.numero, o.serie, m_moneda);
            if (!lineas)
                return std::nullopt;
            const auto e = std::find_if(esquemas.begin(), esquemas.end(), [&o](const auto& x) { return x.first == o.esquema; });
            for (const Linea_Leida& l : *lineas)
                if (!l.Codigo.isEmpty() && Informes::Valor_Texto(l.Cantidad) > 0)
                    fuentes.push_back({{o.tipo, o.esquema, e != esquemas.end() ? e->second : m_ano, l, 0}, Informes::Valor_Texto(l.Cantidad)});
        }
        if (fuentes.empty())
            return r;
        const auto propias = Lineas_Documento(m_db, QStringLiteral("ano"), tipo, numero, serie, m_moneda);
        if (!propias)
            return std::nullopt;
        for (const Linea_Leida& x : *propias) {
            const double u = Informes::Valor_Texto(x.Cantidad);
            if (x.Codigo.isEmpty() || u >= 0)
                continue;
            for (Fuente& f : fuentes) {
                const Linea_Leida& s = f.c.fuente;
                if (s.Codigo != x.Codigo || Concepto_Comparado(s.Concepto) != Concepto_Comparado(x.Concepto) || f.resto < -u - 1e-9
                    || std::abs(Valora_Movimiento(tipo, x, u, m_formato).Valor_Importe + Valora_Movimiento(f.c.tipo, s, -u, m_formato).Valor_Importe)
                           >= 0.005)
                    continue;
                Casada c = f.c;
                c.desde = Informes::Valor_Texto(s.Cantidad) - f.resto;
                r.insert(x.Fila, c);
                f.resto += u;
                break;
            }
        }
        return r;
    }

    platform::Database& m_db;
    int m_ano;
    QString m_concepto, m_moneda;
    const Informes::Formato_Importes& m_formato;
    bool m_anteriores = false;
    QStringList m_adjuntos;
    std::map<QString, Documento> m_documentos;   // (its nodes stay where they are)
    std::map<QString, QHash<qint64, Casada>> m_abonos;
    QHash<QString, QSet<QString>> m_buscadas;
};

// The units of a line the stock moved through its document: all of them, those its sources do
// not hold already, or none. nullopt when the sources could not be read.
std::optional<double> Unidades_Movidas(const QString& tipo, const Linea_Leida& linea, Origenes& origenes, Llevado& llevado)
{
    const double cantidad = Informes::Valor_Texto(linea.Cantidad);
    if (!linea.Signo) {
        // Stored without its sign: its links tell.
        if (origenes.Tiene_Documentos_Origen(tipo, linea.Numero, linea.Serie))
            return 0.0;
        if (Universal::Movido_Por_Destino(tipo, linea.Envio))
            return 0.0;
        return cantidad;
    }
    const int signoTipo = Universal::Signo_Stock_Tipo(tipo);
    if (!Universal::Retiene_Por_Origenes(tipo, *linea.Signo))
        return signoTipo != 0 ? cantidad * *linea.Signo / signoTipo : 0.0;
    Llevado::Documento* d = llevado.De(tipo, linea.Numero, linea.Serie);
    if (!d)
        return std::nullopt;
    if (d->sinOrigenes)
        return 0.0;
    // A line without a code moves no stock: it is its sources' when they hold any.
    if (linea.Codigo.isEmpty())
        return d->conOrigenes ? 0.0 : cantidad;
    return d->propias.value(linea.Fila, cantidad);
}

// What the documents of the year in the range that hold their stock through their sources put
// back: the units of the concept their sources hold and none of their lines took, listed as
// negative on that document, worth what the source's line booked for them.
bool Anade_Devueltas(platform::Database& db, const QVariantList& rango, const QString& concepto, Llevado& llevado,
                     const Informes::Formato_Importes& formato, Resultado& r)
{
    bool ok = true;
    for (const Tipo_MovArt& t : tiposMovArt()) {
        const QString codigo = QLatin1String(t.codigo);
        if (!Universal::Retiene_Por_Origenes(codigo, 0)
            || !db.tableHasColumn(QStringLiteral("Gral") + codigo, QStringLiteral("Corrector"), QStringLiteral("ano")).value_or(false))
            continue;
        std::vector<Linea_Leida> cabeceras;
        ok = Informes::Lee_Filas(db,
                                 QStringLiteral("SELECT Numero, Serie, Fecha, Cliente FROM ano.Gral%1 "
                                                "WHERE Corrector = 0 AND Fecha >= ? AND Fecha < ? ORDER BY rowid")
                                     .arg(codigo),
                                 rango,
                                 [&](const platform::Query& q) {
                                     Linea_Leida l;
                                     l.Numero = qint32(q.integer(0));
                                     l.Serie = q.text(1);
                                     l.Fecha = Informes::Fecha_Guardada(q.value(2));
                                     l.Cliente = q.text(3);
                                     cabeceras.push_back(std::move(l));
                                 })
             && ok;
        for (const Linea_Leida& l : cabeceras) {
            const Llevado::Documento* d = llevado.De(codigo, l.Numero, l.Serie);
            if (!d) {
                ok = false;
                continue;
            }
            const std::vector<Llevado::Pieza> piezas = d->piezas;
            for (const Llevado::Pieza& p : piezas) {
                if (p.resto == 0 || !Del_Concepto(p.concepto, concepto))
                    continue;
                const auto v = llevado.Reservado(p.tipo, p.linea, p.esquema, p.ano, std::abs(p.unidades - p.resto), std::abs(p.resto));
                if (!v) {
                    ok = false;
                    continue;
                }
                movArtLista(t, l, Fila_De_Valor(-p.resto, *v, -1, formato), r);
            }
        }
    }
    return ok;
}

} // namespace

Resultado Calcula_Movimientos(platform::Database& db, const QString& Concepto, const QDate& Inicio, const QDate& Fin)
{
    Resultado r;
    if (Concepto.isEmpty() || !Inicio.isValid() || !Fin.isValid() || Fin < Inicio)
        return r;
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    const Informes::Formato_Importes formato(Basico::Moneda_Activa, false);
    QVariantList valores = {Concepto, QStringLiteral(" ") + Concepto};
    valores += Informes::Rango_Fechas(Inicio, Fin);
    Informes::Recorre_Anos(db, Inicio.year(), Fin.year(), [&](int ano) {
        // The lines first, then what each document moved (which may attach the years before).
        // Each type's lines stay where they were read: a year's lines are not copied again.
        std::vector<std::pair<QString, std::vector<Linea_Leida>>> porTipo;
        bool ok = true;
        std::size_t salidas = 0, entradas = 0;
        for (const Tipo_MovArt& t : tiposMovArt()) {
            auto& [codigo, leidas] = porTipo.emplace_back(QLatin1String(t.codigo), std::vector<Linea_Leida>());
            ok = Lee_Lineas(db, QStringLiteral("ano"), codigo, moneda, QStringLiteral("d.Concepto IN (?, ?) AND g.Fecha >= ? AND g.Fecha < ?"),
                            valores, leidas)
                 && ok;
            (t.E_S == 1 ? salidas : entradas) += leidas.size();
        }
        // (a row a line at most, but for what documents put back)
        r.Salidas.reserve(r.Salidas.size() + salidas);
        r.Entradas.reserve(r.Entradas.size() + entradas);
        Origenes origenes(db, ano);
        Llevado llevado(db, ano, Concepto, moneda, formato);
        for (const auto& [codigo, leidas] : porTipo)
            for (const Linea_Leida& linea : leidas)
                if (linea.Signo && Universal::Retiene_Por_Origenes(codigo, *linea.Signo))
                    llevado.Buscada(codigo, linea);
        for (const auto& [codigo, leidas] : porTipo) {
            for (const Linea_Leida& linea : leidas) {
                const auto unidades = Unidades_Movidas(codigo, linea, origenes, llevado);
                if (!unidades)
                    ok = false;
                else if (*unidades != 0) {
                    // A credit note's line gives back what its source's line booked.
                    std::optional<Movimiento> m;
                    if (*unidades < 0 && origenes.Hecho_De_Su_Tipo(codigo, linea.Numero, linea.Serie))
                        m = llevado.Devuelta(codigo, linea, *unidades, ok);
                    if (m)
                        movArtLista(*tipoMovArt(codigo), linea, std::move(*m), r);
                    else
                        Anade_Movimiento(codigo, linea, *unidades, formato, r);
                }
            }
        }
        return Anade_Devueltas(db, Informes::Rango_Fechas(Inicio, Fin), Concepto, llevado, formato, r) && ok;
    }, r.No_Leidos);
    const auto porFecha = [](const Movimiento& a, const Movimiento& b) { return a.Fecha < b.Fecha; };
    std::stable_sort(r.Salidas.begin(), r.Salidas.end(), porFecha);
    std::stable_sort(r.Entradas.begin(), r.Entradas.end(), porFecha);
    r.Total_Salidas = Calcula_Totales(r.Salidas);
    r.Total_Entradas = Calcula_Totales(r.Entradas);
    return r;
}

} // namespace MovArt
