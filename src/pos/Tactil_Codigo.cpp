#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Impuestos.h"
#include "masters/Rebajas.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "pos/CBarExt.h"
#include "pos/ConfTicket.h"

// Code entry on the till: scanned or typed codes into ticket lines.
namespace Tactil {

namespace {

QString tactilCodigoFormato(double x)
{
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, x);
}

double tactilCodigoCelda(const QString& celda)
{
    return platform::textValue(celda.trimmed());
}

// An article's stored number; empty reads 0.
double tactilReal(const platform::Query& q, int columna)
{
    return q.isNull(columna) ? 0.0 : q.number(columna);
}

// The entry row as the current line left it, with 1 unit when its units are not a number.
Fila& tactilEntradaCodigo(Ticket& t)
{
    Muestra_Linea_Actual(t);
    Fila& f = t.Fila_Entrada;
    bool numero = false;
    f[2].trimmed().toDouble(&numero);
    if (!numero)
        f[2] = QStringLiteral("1");
    return f;
}

// The code could not be looked up: the user is told, the entry row and the code are left as
// they were.
QString tactilArticuloIlegible(Ticket& t)
{
    platform::msgBox(QStringLiteral("No se ha podido leer el artículo %1. El código sigue en el visor para "
                                    "intentarlo de nuevo.")
                         .arg(t.Visor),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    return QString();
}

} // namespace

Consultas_Codigo::Consultas_Codigo(platform::Database& db)
    : m_db(db)
{
}

Consultas_Codigo::~Consultas_Codigo() = default;

platform::Query* Consultas_Codigo::prepara(std::unique_ptr<platform::Query>& q, const char* sql)
{
    if (!q)
        q = m_db.prepare(QString::fromUtf8(sql));
    return q.get();
}

namespace {

constexpr const char* kColumnasArticulo = "CBarras, Concepto, PVPTickets1, PVPTickets2, ImpVenta, PRebaja";

} // namespace

platform::Query* Consultas_Codigo::Articulo()
{
    static const QByteArray sql = QByteArray("SELECT ") + kColumnasArticulo
        + " FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1";
    return prepara(m_articulo, sql.constData());
}

platform::Query* Consultas_Codigo::Por_Referencia()
{
    return prepara(m_referencia, "SELECT CBarras FROM Arts WHERE Referencia = ? ORDER BY rowid LIMIT 1");
}

platform::Query* Consultas_Codigo::Codigo_O_Referencia()
{
    if (m_sinReferencia)
        return nullptr;
    // The second part runs only when the first gives no row.
    static const QByteArray sql = QByteArray("SELECT * FROM (SELECT ") + kColumnasArticulo
        + ", 0, NULL FROM Arts WHERE CBarras = ?1 ORDER BY rowid LIMIT 1) "
          "UNION ALL SELECT * FROM (SELECT a.CBarras, a.Concepto, a.PVPTickets1, a.PVPTickets2, a.ImpVenta, "
          "a.PRebaja, 1, r.CBarras FROM Arts r LEFT JOIN Arts a ON a.CBarras = r.CBarras WHERE r.Referencia = ?1 "
          "ORDER BY r.rowid, a.rowid LIMIT 1) LIMIT 1";
    platform::Query* q = prepara(m_codigoOReferencia, sql.constData());
    if (!q && m_db.lastErrorKind() == platform::DbError::Other)
        m_sinReferencia = true;
    return q;
}

double Consultas_Codigo::Tasa_Defecto()
{
    const quint64 generacion = platform::heldGeneration();
    if (generacion && generacion == m_generacionTasa)
        return m_tasaDefecto;
    // As Impuestos::Devuelve_Tasa_Defecto.
    platform::Query* q = prepara(m_tasa, "SELECT Tasa1 FROM Tasas_Imp WHERE PVentas=1");
    if (!q || !q->bind({}))
        return 21;
    double tasa = 21;
    if (q->next()) {
        if (!q->isNull(0))
            tasa = q->number(0);
        q->reset();
    } else if (q->lastErrorKind() != platform::DbError::None) {
        return 21;   // not kept: read again at the next line
    }
    m_tasaDefecto = tasa;
    m_generacionTasa = generacion;
    return tasa;
}

namespace {

// The article of a code found by the statement `q`, bound and stepped: true when on its row.
bool buscaCodigo(platform::Query* q, const QString& codigo)
{
    return q && q->bind({codigo}) && q->next();
}

enum class Busqueda { Hallado, Desconocido, Ilegible };

// The article of the code `T` or, when no article has that code, of the code of the first article
// with `T` as supplier reference. Hallado leaves `art` on its row and `codigo` the code the line
// takes. A lookup that failed (another till holds the file) is Ilegible, no unknown code.
Busqueda buscaArticulo(Consultas_Codigo& c, const QString& T, platform::Query*& art, QString& codigo)
{
    codigo = T;
    if (platform::Query* q = c.Codigo_O_Referencia()) {
        if (buscaCodigo(q, T)) {
            if (q->integer(6) != 0) {
                // The first article with the reference: a code of its own names an article.
                codigo = q->text(7);
                if (codigo.isEmpty() || q->isNull(0)) {
                    q->reset();
                    codigo = T;
                    return Busqueda::Desconocido;
                }
            }
            art = q;
            return Busqueda::Hallado;
        }
        const platform::DbError fallo = q->lastErrorKind();
        q->reset();
        if (fallo == platform::DbError::None)
            return Busqueda::Desconocido;
        if (fallo != platform::DbError::Other)
            return Busqueda::Ilegible;
    } else if (!c.Sin_Referencia()) {
        return Busqueda::Ilegible;
    }

    // A file whose layout refuses the single statement: by code, then by reference.
    art = c.Articulo();
    if (!art)
        return Busqueda::Ilegible;
    if (buscaCodigo(art, T))
        return Busqueda::Hallado;
    if (art->lastErrorKind() != platform::DbError::None) {
        art->reset();
        return Busqueda::Ilegible;
    }
    art->reset();
    platform::Query* ref = c.Por_Referencia();
    const QString R = ref && ref->bind({T}) && ref->next() ? ref->text(0) : QString();
    // A statement this file's layout refuses is no failure to read: the code is unknown.
    const platform::DbError falloRef = ref ? ref->lastErrorKind() : c.db().lastErrorKind();
    if (ref)
        ref->reset();
    if (falloRef != platform::DbError::None && falloRef != platform::DbError::Other)
        return Busqueda::Ilegible;
    if (R.isEmpty())
        return Busqueda::Desconocido;
    codigo = R;
    if (buscaCodigo(art, R))
        return Busqueda::Hallado;
    const bool falloR = art->lastErrorKind() != platform::DbError::None;
    art->reset();
    return falloR ? Busqueda::Ilegible : Busqueda::Desconocido;
}

} // namespace

QString Introduce_Codigo(platform::Database& db, Ticket& t)
{
    Consultas_Codigo c(db);
    return Introduce_Codigo(c, t);
}

QString Introduce_Codigo(Consultas_Codigo& c, Ticket& t)
{
    platform::Database& db = c.db();
    const QString T = t.Visor;
    // An empty box names no article (nor the articles with no code or no reference): Enter on it,
    // a scanner's second Enter, adds nothing; a price typed before still makes its " Varios" line.
    const bool vacio = T.trimmed().isEmpty();
    if (vacio && !t.Precio_Tecleado) {
        t.Visor.clear();
        return QString();
    }
    platform::Query* art = nullptr;
    QString codigo = T;
    const Busqueda busqueda = vacio ? Busqueda::Desconocido : buscaArticulo(c, T, art, codigo);
    if (busqueda == Busqueda::Ilegible)
        return tactilArticuloIlegible(t);
    const bool hallado = busqueda == Busqueda::Hallado;
    Fila& f = tactilEntradaCodigo(t);
    const QString sinEspacios = QString(T).remove(u' ');

    if (hallado) {
        // The line takes the article's own code, so that its stock moves whatever was typed.
        const bool moneda2 = Basico::Moneda_Activa == QLatin1String("2");
        f[0] = codigo;
        f[1] = u' ' + art->text(1);
        if (!t.Precio_Tecleado)
            f[3] = tactilCodigoFormato(art->number(moneda2 ? 3 : 2));   // a null price reads 0
        const double P = tactilCodigoCelda(f[3]);
        // The sale price's discount, from the same row.
        const double D = Rebajas::Descuento_Rebaja(tactilReal(*art, 5), tactilReal(*art, moneda2 ? 3 : 2));
        const bool sinTasa = art->isNull(4);
        const QString tasa = art->text(4);
        art->reset();
        if (D > t.Descuento_Lineas)
            t.Descuento_Lineas = D;
        if (t.Descuento_Lineas != 0)
            f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
        const double U = tactilCodigoCelda(f[2]);
        f[5] = tactilCodigoFormato((1 - tactilCodigoCelda(f[4]) * 0.01) * (P * U));
        if (t.Nivel_Precio_Ticket > 1 && db.tableExists(QStringLiteral("NivelesP")))
            Aplica_Nivel_Precio(db, t, codigo, t.Nivel_Precio_Ticket, t.Descuento_Lineas);
        t.Tasa_Articulo = sinTasa ? c.Tasa_Defecto() : platform::textValue(tasa.trimmed());
    } else if (CBarExt::Activo_Otro_Codigo() && CBarExt::Es_Codigo_Externo(sinEspacios)) {
        // A scale label carries its own amount.
        f[0] = T;
        f[1] = CBarExt::Devuelve_Concepto(sinEspacios);
        const double A = CBarExt::Devuelve_Importe(sinEspacios);
        f[3] = tactilCodigoFormato(A);
        if (t.Descuento_Lineas != 0)
            f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
        f[5] = tactilCodigoFormato((1 - tactilCodigoCelda(f[4]) * 0.01) * A);
        t.Tasa_Articulo = c.Tasa_Defecto();
    } else {
        f[0] = T;
        f[1] = QStringLiteral(" Varios");
        if (!t.Precio_Tecleado)
            f[3] = tactilCodigoFormato(0);
        const double P = tactilCodigoCelda(f[3]);
        if (t.Descuento_Lineas != 0)
            f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
        const double U = tactilCodigoCelda(f[2]);
        f[5] = tactilCodigoFormato((1 - tactilCodigoCelda(f[4]) * 0.01) * (P * U));
        t.Tasa_Articulo = c.Tasa_Defecto();
    }

    t.Articulo_Entrada = hallado;
    const int L = t.Linea_Actual;
    Graba_Fila_Linea(t);
    Nueva_Linea_Entrada(t);
    const double U = t.Unidades_Lineas[L];
    const double Tt = t.Totales_Lineas[L];
    QString visor;
    if (U != 0) {
        visor = Basico::Numero_SQL(U) + QStringLiteral(" x ") + tactilCodigoFormato(Tt / U) + QStringLiteral(" = ")
                + tactilCodigoFormato(Tt);
        ConfTicket::Imprime_Visor(visor, true);
    }
    t.Visor.clear();
    t.Precio_Tecleado = false;
    Agrupa_Lineas(t);
    return visor;
}

QString Introduce_Codigo(Ticket& t)
{
    auto db = Arts::abreArticulos();
    if (!db)
        return tactilArticuloIlegible(t);
    return Introduce_Codigo(*db, t);
}

} // namespace Tactil
