#include "reports/MovArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QSet>

#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Cobros_Lineas.h"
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

QStringList Origenes::Esquemas()
{
    if (!m_anteriorVisto) {
        m_anteriorVisto = true;
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(m_ano - 1));
        m_anterior = platform::fileExists(ruta) && m_db.attach(ruta, kMovArtAnterior);
    }
    return m_anterior ? QStringList {QStringLiteral("ano"), kMovArtAnterior} : QStringList {QStringLiteral("ano")};
}

bool Origenes::Tiene_Documentos_Origen(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    const Tipo_MovArt* t = tipoMovArt(Tipo);
    if (!t || t->origenes.empty())
        return false;
    for (const QString& esquema : Esquemas())
        for (const char* origen : t->origenes)
            if (Enlaces(esquema, QLatin1String(origen)).Origen(Tipo, Numero, Serie, m_ano))
                return true;
    return false;
}

bool Origenes::Es_Abono(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    if (!tipoMovArt(Tipo))
        return false;
    const QStringList esquemas = Esquemas();
    return std::any_of(esquemas.begin(), esquemas.end(),
                       [&](const QString& esquema) { return bool(Enlaces(esquema, Tipo).Origen(Tipo, Numero, Serie, m_ano)); });
}

namespace {

// The row of `Unidades` of the line whose amount for them is `total` (as the line holds it: with
// its tax, or net).
Movimiento movArtValora(const QString& Tipo, const Linea_Leida& linea, double Unidades, double total,
                        const Informes::Formato_Importes& formato)
{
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
    return movArtValora(Tipo, linea, Unidades, total, formato);
}

Movimiento Valora_Con_Impuestos(const QString& Tipo, const Linea_Leida& linea, double Unidades, double Importe,
                                const Informes::Formato_Importes& formato)
{
    const double tasa = linea.Tasa.value_or(linea.Iva_Cabecera) * 0.01;
    const bool neto = Informes::Divisor_Linea(Tipo == QLatin1String("Ticket"), linea.Iva_Incluido, tasa * 100, linea.RecEq) == 1;
    return movArtValora(Tipo, linea, Unidades, neto ? Importe / (1 + tasa) : Importe, formato);
}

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
// the codes of the concept searched; the years before attached while needed.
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
    };
    struct Documento {
        bool conOrigenes = false;      // a source holds some stock
        QHash<qint64, double> propias; // by rowid, the units a line of a code searched moves itself
        std::vector<Pieza> piezas;
    };
    // A line of the concept searched, of a document that holds its stock through its sources.
    void Buscada(const QString& tipo, const Linea_Leida& l)
    {
        if (!l.Codigo.isEmpty())
            m_buscadas[Clave(tipo, l.Numero, l.Serie)].insert(l.Codigo);
    }
    // nullptr when the document or its sources could not be read.
    Documento* De(const QString& tipo, qint32 numero, const QString& serie)
    {
        const QString clave = Clave(tipo, numero, serie);
        if (auto it = m_documentos.find(clave); it != m_documentos.end())
            return &*it;
        if (!m_anteriores) {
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
        auto d = Lee(tipo, numero, serie, m_buscadas.value(clave));
        if (!d)
            return nullptr;
        return &*m_documentos.insert(clave, std::move(*d));
    }

private:
    static QString Clave(const QString& tipo, qint32 numero, const QString& serie)
    {
        return tipo + QChar(0x1f) + QString::number(numero) + QChar(0x1f) + serie;
    }

    // `codigos`: those of its lines of the concept searched.
    std::optional<Documento> Lee(const QString& tipo, qint32 numero, const QString& serie, QSet<QString> codigos)
    {
        const auto origenes = Universal::Lineas_De_Origenes(m_db, Universal::Esquemas_Anos(m_db, Universal::Anos_Origenes(m_ano)),
                                                            tipo, numero, serie, m_ano);
        if (!origenes)
            return std::nullopt;
        Documento d;
        // The codes searched: those of a line of the concept, here or in a source.
        for (const Universal::Lineas_Origen& o : *origenes)
            for (const Universal::Linea_Stock& l : o.lineas)
                if (o.signo != 0) {
                    d.conOrigenes = true;
                    if (Del_Concepto(l.concepto, m_concepto))
                        codigos.insert(l.codigo);
                }
        if (codigos.isEmpty())
            return d;
        const auto propias = Lineas_Documento(m_db, QStringLiteral("ano"), tipo, numero, serie, m_moneda);
        if (!propias)
            return std::nullopt;
        const int signoTipo = Universal::Signo_Stock_Tipo(tipo);
        for (const Universal::Lineas_Origen& o : *origenes) {
            if (o.signo == 0)
                continue;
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
                d.piezas.push_back({l.codigo, l.concepto, unidades, unidades, o.tipo, *v});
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
                for (Pieza& p : d.piezas) {
                    if (p.codigo != x.linea->Codigo || !((p.resto > 0 && x.resto > 0) || (p.resto < 0 && x.resto < 0)) || !paso(x, p))
                        continue;
                    const double tomado = std::abs(p.resto) < std::abs(x.resto) ? p.resto : x.resto;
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

    platform::Database& m_db;
    int m_ano;
    QString m_concepto, m_moneda;
    const Informes::Formato_Importes& m_formato;
    bool m_anteriores = false;
    QStringList m_adjuntos;
    QHash<QString, Documento> m_documentos;
    QHash<QString, QSet<QString>> m_buscadas;
};

// What the credit notes listed gave back of the article, as the record of sales booked their days
// (Cobros_Lineas::Vendidas, the closing's articles): a unit given back is valued at that, which a
// net price worked back from a price with VAT may not give back to the cent.
class Devueltas {
public:
    Devueltas(platform::Database& db, int ano, Origenes& origenes)
        : m_db(db)
        , m_ano(ano)
        , m_origenes(origenes)
    {
    }
    // The amount with its taxes of `Unidades` of the line; nullopt: as its own line holds it.
    std::optional<double> Importe(const QString& tipo, const Linea_Leida& l, double Unidades)
    {
        if (l.Codigo.isEmpty() || Unidades == 0)
            return std::nullopt;
        if (!m_conResto) {
            // (only those may hold on their days other amounts than their lines; none read: none)
            m_conResto.emplace();
            for (const Cobros_Registro::Clave& c : Cobros_Lineas::Con_Resto(m_db, m_ano).value_or(std::vector<Cobros_Registro::Clave>()))
                m_conResto->insert(Clave(c.Tipo, c.Numero, c.Serie));
        }
        const QString clave = Clave(tipo, l.Numero, l.Serie);
        if (!m_conResto->contains(clave))
            return std::nullopt;
        auto it = m_documentos.find(clave);
        if (it == m_documentos.end()) {
            std::optional<Ventas_Dia::Documento> d;
            if (m_origenes.Es_Abono(tipo, l.Numero, l.Serie))
                d = Cobros_Lineas::Vendidas(m_db, {m_ano, tipo, l.Numero, l.Serie});
            it = m_documentos.insert(clave, std::move(d));
        }
        if (!*it)
            return std::nullopt;
        double unidades = 0, importe = 0;
        for (const Ventas_Dia::Linea& x : (*it)->Lineas)
            if (x.Codigo.compare(l.Codigo, Qt::CaseInsensitive) == 0) {
                unidades += platform::textValue(x.Cantidad);
                importe += x.Importe;
            }
        if (std::abs(unidades) < 1e-9 || (unidades > 0) != (Unidades > 0))
            return std::nullopt;
        return importe * Unidades / unidades;
    }

private:
    static QString Clave(const QString& tipo, qint64 numero, const QString& serie)
    {
        return tipo.toUpper() + QChar(0x1f) + QString::number(numero) + QChar(0x1f) + serie.toUpper();
    }

    platform::Database& m_db;
    int m_ano;
    Origenes& m_origenes;
    std::optional<QSet<QString>> m_conResto;
    QHash<QString, std::optional<Ventas_Dia::Documento>> m_documentos;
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
    // A line without a code moves no stock: it is its sources' when they hold any.
    if (linea.Codigo.isEmpty())
        return d->conOrigenes ? 0.0 : cantidad;
    return d->propias.value(linea.Fila, cantidad);
}

// What the documents of the year in the range that hold their stock through their sources put
// back: the units of the concept their sources hold and none of their lines took, listed as
// negative on that document, valued as the source's line.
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
            for (const Llevado::Pieza& p : d->piezas)
                if (p.resto != 0 && Del_Concepto(p.concepto, concepto))
                    movArtLista(t, l, Valora_Movimiento(p.tipo, p.linea, -p.resto, formato), r);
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
        std::vector<std::pair<QString, Linea_Leida>> lineas;
        bool ok = true;
        for (const Tipo_MovArt& t : tiposMovArt()) {
            const QString codigo = QLatin1String(t.codigo);
            std::vector<Linea_Leida> leidas;
            ok = Lee_Lineas(db, QStringLiteral("ano"), codigo, moneda, QStringLiteral("d.Concepto IN (?, ?) AND g.Fecha >= ? AND g.Fecha < ?"),
                            valores, leidas)
                 && ok;
            for (Linea_Leida& l : leidas)
                lineas.emplace_back(codigo, std::move(l));
        }
        Origenes origenes(db, ano);
        Llevado llevado(db, ano, Concepto, moneda, formato);
        Devueltas devueltas(db, ano, origenes);
        for (const auto& [codigo, linea] : lineas)
            if (linea.Signo && Universal::Retiene_Por_Origenes(codigo, *linea.Signo))
                llevado.Buscada(codigo, linea);
        for (const auto& [codigo, linea] : lineas) {
            const auto unidades = Unidades_Movidas(codigo, linea, origenes, llevado);
            if (!unidades)
                ok = false;
            else if (*unidades != 0) {
                const Tipo_MovArt* t = tipoMovArt(codigo);
                const auto importe = devueltas.Importe(codigo, linea, *unidades);
                movArtLista(*t, linea,
                            importe ? Valora_Con_Impuestos(codigo, linea, *unidades, *importe, formato)
                                    : Valora_Movimiento(codigo, linea, *unidades, formato),
                            r);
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
