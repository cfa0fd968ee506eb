#include "reports/MovArt.h"

#include <algorithm>
#include <cmath>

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
    if (!m_anteriorVisto) {
        m_anteriorVisto = true;
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(m_ano - 1));
        m_anterior = platform::fileExists(ruta) && m_db.attach(ruta, kMovArtAnterior);
    }
    for (const QString& esquema : {QStringLiteral("ano"), kMovArtAnterior}) {
        if (esquema == kMovArtAnterior && !m_anterior)
            break;
        for (const char* origen : t->origenes) {
            if (Enlaces(esquema, QLatin1String(origen)).Origen(Tipo, Numero, Serie, m_ano))
                return true;
        }
    }
    return false;
}

void Anade_Movimiento(const QString& Tipo, const Linea_Leida& linea, double Unidades,
                      const Informes::Formato_Importes& formato, Resultado& r)
{
    const Tipo_MovArt* t = tipoMovArt(Tipo);
    if (!t)
        return;
    const double cantidad = Informes::Valor_Texto(linea.Cantidad);
    double total = Informes::Valor_Texto(linea.Total);
    if (Unidades != cantidad && cantidad != 0)
        total = total * Unidades / cantidad;
    const double tasa = linea.Tasa.value_or(linea.Iva_Cabecera) * 0.01;
    Movimiento m;
    m.Documento = QString::fromUtf8(t->documento);
    m.Numero = linea.Numero;
    m.Fecha = linea.Fecha;
    m.Cliente = linea.Cliente;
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
    (t->E_S == 1 ? r.Salidas : r.Entradas).push_back(std::move(m));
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

// What the documents of a year that hold their stock through their sources take of their own
// lines, by article code, in their lines' units; the years before attached while needed.
class Llevado {
public:
    Llevado(platform::Database& db, int ano, const QString& concepto)
        : m_db(db)
        , m_ano(ano)
        , m_concepto(concepto)
    {
    }
    ~Llevado()
    {
        for (const QString& alias : m_adjuntos)
            m_db.detach(alias);
    }
    Llevado(const Llevado&) = delete;
    Llevado& operator=(const Llevado&) = delete;

    struct Documento {
        QHash<QString, double> porCodigo;
        bool conOrigenes = false;   // a source holds some stock
        QSet<QString> delConcepto;  // the codes its sources hold under the concept read
    };
    // nullptr when the sources could not be read.
    Documento* De(const QString& tipo, qint32 numero, const QString& serie)
    {
        const QString clave = tipo + QChar(0x1f) + QString::number(numero) + QChar(0x1f) + serie;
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
        const auto origenes = Universal::Lineas_De_Origenes(m_db, Universal::Esquemas_Anos(m_db, Universal::Anos_Origenes(m_ano)),
                                                            tipo, numero, serie, m_ano);
        if (!origenes)
            return nullptr;
        Documento d;
        const int signoTipo = Universal::Signo_Stock_Tipo(tipo);
        for (const Universal::Lineas_Origen& o : *origenes) {
            if (o.signo == 0)
                continue;
            for (const Universal::Linea_Stock& l : o.lineas) {
                d.porCodigo[l.codigo] += o.signo * l.cantidad / signoTipo;
                d.conOrigenes = true;
                if (l.concepto == m_concepto || l.concepto == u' ' + m_concepto)
                    d.delConcepto.insert(l.codigo);
            }
        }
        return &*m_documentos.insert(clave, std::move(d));
    }

private:
    platform::Database& m_db;
    int m_ano;
    QString m_concepto;
    bool m_anteriores = false;
    QStringList m_adjuntos;
    QHash<QString, Documento> m_documentos;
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
        // A repair order passed into an invoice: its parts count through the invoice.
        if (tipo == QLatin1String("Reps") && Universal::Lee_Enlace(linea.Envio).Pasado_A({QStringLiteral("Fact")}))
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
    double& resto = d->porCodigo[linea.Codigo];
    double tomado = 0;
    if ((resto > 0 && cantidad > 0) || (resto < 0 && cantidad < 0))
        tomado = std::abs(resto) < std::abs(cantidad) ? resto : cantidad;
    resto -= tomado;
    const double propias = cantidad - tomado;
    return std::abs(propias) < 1e-9 ? 0.0 : propias;
}

// What the documents of the year in the range that hold their stock through their sources put
// back: the units of the concept their sources hold and their own lines no longer do (read after
// their lines took theirs), listed as negative on that document, with no amount (the sale left is
// its sources').
bool Anade_Devueltas(platform::Database& db, const QVariantList& rango, Llevado& llevado,
                     const Informes::Formato_Importes& formato, Resultado& r)
{
    bool ok = true;
    for (const Tipo_MovArt& t : tiposMovArt()) {
        const QString codigo = QLatin1String(t.codigo);
        if (t.E_S != 1 || !Universal::Retiene_Por_Origenes(codigo, 0)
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
                                     l.Cantidad = l.Total = QStringLiteral("0");
                                     cabeceras.push_back(std::move(l));
                                 })
             && ok;
        for (Linea_Leida& l : cabeceras) {
            Llevado::Documento* d = llevado.De(codigo, l.Numero, l.Serie);
            if (!d) {
                ok = false;
                continue;
            }
            QStringList codigos(d->delConcepto.begin(), d->delConcepto.end());
            codigos.sort();
            for (const QString& c : codigos) {
                const double resto = d->porCodigo.value(c);
                if (std::abs(resto) < 1e-9)
                    continue;
                l.Codigo = c;
                Anade_Movimiento(codigo, l, -resto, formato, r);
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
        std::vector<std::pair<QString, Linea_Leida>> lineas;
        bool ok = true;
        for (const Tipo_MovArt& t : tiposMovArt()) {
            const QString codigo = QLatin1String(t.codigo);
            const bool conSigno =
                db.tableHasColumn(QStringLiteral("Gral") + codigo, QStringLiteral("Corrector"), QStringLiteral("ano")).value_or(false);
            const QString consulta =
                QStringLiteral("SELECT d.Numero, d.Serie, d.Cantidad, d.TotalMon%1, d.Tasa, g.Fecha, g.Cliente, g.Iva, "
                               "IFNULL(g.Iva_Incluido, 0), IFNULL(g.RecEq, 0), d.CBarras, %3, g.Envio "
                               "FROM ano.Det%2 d JOIN ano.Gral%2 g "
                               "ON g.Numero = d.Numero AND COALESCE(g.Serie, '') = COALESCE(d.Serie, '') "
                               "WHERE d.Concepto IN (?, ?) AND g.Fecha >= ? AND g.Fecha < ? ORDER BY d.rowid")
                    .arg(moneda, codigo, conSigno ? QStringLiteral("g.Corrector") : QStringLiteral("NULL"));
            ok = Informes::Lee_Filas(db, consulta, valores, [&](const platform::Query& q) {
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
                     l.Iva_Incluido = q.number(8) == 1 && !Universal::EsCompra(codigo);
                     l.RecEq = q.number(9);
                     l.Codigo = q.isNull(10) ? QString() : q.text(10);
                     if (!q.isNull(11))
                         l.Signo = int(q.integer(11));
                     l.Envio = q.isNull(12) ? QString() : q.text(12);
                     lineas.emplace_back(codigo, std::move(l));
                 })
                 && ok;
        }
        Origenes origenes(db, ano);
        Llevado llevado(db, ano, Concepto);
        for (const auto& [codigo, linea] : lineas) {
            const auto unidades = Unidades_Movidas(codigo, linea, origenes, llevado);
            if (!unidades)
                ok = false;
            else if (*unidades != 0)
                Anade_Movimiento(codigo, linea, *unidades, formato, r);
        }
        return Anade_Devueltas(db, Informes::Rango_Fechas(Inicio, Fin), llevado, formato, r) && ok;
    }, r.No_Leidos);
    const auto porFecha = [](const Movimiento& a, const Movimiento& b) { return a.Fecha < b.Fecha; };
    std::stable_sort(r.Salidas.begin(), r.Salidas.end(), porFecha);
    std::stable_sort(r.Entradas.begin(), r.Entradas.end(), porFecha);
    r.Total_Salidas = Calcula_Totales(r.Salidas);
    r.Total_Entradas = Calcula_Totales(r.Entradas);
    return r;
}

} // namespace MovArt
