/*
 * Finds the article for an entry row and settles its price in steps that override one another. A
 * row of Arts is copied into a map with lower-case keys, the connection is closed, and
 * entradaDesdeFila builds the entry from the copy. The price starts as the article's own column,
 * may be replaced by a level price and then by a sale price. The Contexto_Precio passed along
 * decides the side, currency and VAT mode, and no state is kept between calls. The remaining
 * functions convert prices and check whether an article exists.
 */
#include "documents/Precios_Documento.h"

#include "dialogs/Monedas.h"
#include "documents/Universal.h"
#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Rebajas.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Universal {

namespace {

const QString kPerfilSinExistencias = QStringLiteral("10100000000");

// A column absent from the map yields an invalid QVariant, which counts as null, so absent and
// NULL columns both read as 0.
double numeroFila(const QVariantMap& fila, const char* columna)
{
    const QVariant v = fila.value(QString::fromLatin1(columna));
    return v.isNull() ? 0 : v.toDouble();
}

// The first article whose column holds the value; `otra`, when given, tells whether a second
// one does too.
std::optional<QVariantMap> filaArticulo(platform::Database& db, const QString& columna, const QString& valor,
                                        bool* otra = nullptr)
{
    // The column comes from a fixed pair, the value is bound.
    const QString sql = columna == QLatin1String("Concepto")
                            ? QStringLiteral("SELECT * FROM Arts WHERE Concepto = ? ORDER BY rowid LIMIT 2")
                            : QStringLiteral("SELECT * FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
    // The concept query asks for two rows so that a duplicate can be noticed; the code query needs
    // just the first.
    auto rs = db.openRecordset(sql, {valor});
    if (!rs || rs->eof())
        return std::nullopt;
    // Keys are stored in lower case so the lookups do not depend on how the table spells its
    // columns; a new lookup in the map must use lower case too.
    QVariantMap fila;
    for (const QString& campo : rs->fieldNames())
        fila.insert(campo.toLower(), rs->value(campo));
    if (otra) {
        // The first row is already copied, so moving on loses nothing; a second row means the
        // concept is repeated.
        rs->moveNext();
        *otra = !rs->eof();
    }
    return fila;
}

Articulo_Entrada entradaDesdeFila(const QVariantMap& fila, const Contexto_Precio& c, bool nivelPorConcepto)
{
    Articulo_Entrada a;
    a.Codigo = fila.value(QStringLiteral("cbarras")).toString();
    a.Concepto = fila.value(QStringLiteral("concepto")).toString();
    const QVariant existencias = fila.value(QStringLiteral("existencias"));
    // Without a stock figure, with stock 0 or with calmacen at 0, the caption stays empty and the
    // colour Sin_Cambio.
    if (!existencias.isNull() && numeroFila(fila, "calmacen") != 0 && existencias.toDouble() != 0) {
        const double e = existencias.toDouble();
        // This one profile gets an empty caption, yet the colour below is still set.
        a.Existencias = c.Perfil == kPerfilSinExistencias ? QString() : Basico::Numero_SQL(e);
        const double minimas = numeroFila(fila, "e_minimas");
        // A minimum of 0 or less never gives red: stock 3 with minimum 5 is red, while stock -2
        // with no minimum is blue.
        a.Color = minimas > 0 && e < minimas ? Color_Existencias::Rojo : Color_Existencias::Azul;
    }
    // This is the starting price. The level price and then the sale price may replace it below, so
    // the order of these steps decides which one wins.
    a.Precio = Precio_Articulo(fila, c);
    const QVariant cint = fila.value(QStringLiteral("cint"));
    // A NULL cint becomes -1, and the level and sale steps, which look up by it, are then skipped.
    a.cint = cint.isNull() ? -1 : cint.toInt();
    const QVariant especifica = fila.value(QStringLiteral("especifica"));
    a.Especifica_Nula = especifica.isNull();
    a.Especifica = especifica.toInt();
    a.Ruta = fila.value(QStringLiteral("ruta")).toString();
    if (a.cint >= 0) {
        // The two searches differ for levels under 1: level 0 looks for a level price when
        // searching by concept, but not by code.
        const bool nivel = nivelPorConcepto ? c.NivelPrec != 1 : c.NivelPrec > 1;
        if (!c.Compra && nivel)
            if (const auto p = Precios_Segun_Perfil(a.cint, c.NivelPrec, c.Ticket || c.Iva_Incluido))
                a.Precio = Monedas::Formato_Moneda_Articulo(c.Moneda, *p);
        const Rebaja_Entrada r = Aplica_Descuento_Rebaja(a.cint, c);
        if (r.Precio)
            a.Precio = *r.Precio;
        a.Dto = r.Dto;
    }
    return a;
}

} // namespace

QString Precio_Articulo(const QVariantMap& fila, const Contexto_Precio& c)
{
    const bool uno = c.Moneda == QLatin1String("1");
    // A purchase takes the cost column of its currency and ignores the VAT mode.
    if (c.Compra)
        return Basico::Importe_SQL(numeroFila(fila, uno ? "pucmon1" : "pucmon2"));
    const bool conIva = c.Ticket || c.Iva_Incluido;
    // VAT mode and currency pick one of four columns: a ticket in currency "1" reads pvptickets1,
    // a net document in another currency pvpmon2.
    const char* columna = conIva ? (uno ? "pvptickets1" : "pvptickets2") : (uno ? "pvpmon1" : "pvpmon2");
    return Monedas::Formato_Moneda_Articulo(c.Moneda, numeroFila(fila, columna));
}

std::optional<Articulo_Entrada> Busca_Articulo_Codigo(const QString& codigo, const Contexto_Precio& c)
{
    if (codigo.isEmpty())
        return std::nullopt;
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    auto fila = filaArticulo(*db, QStringLiteral("CBarras"), codigo);
    if (!fila) {
        // The text is tried as an article code first. Only when that fails is it taken as a
        // reference, which gives the article's own code for a second search.
        const QString propio = Arts::Devuelve_Segun_Referencia(*db, codigo);
        if (propio.isEmpty())
            return std::nullopt;
        fila = filaArticulo(*db, QStringLiteral("CBarras"), propio);
        if (!fila)
            return std::nullopt;
    }
    // The map is a copy, so the connection can go before the level and sale lookups, which read
    // through their own access.
    db.reset();
    return entradaDesdeFila(*fila, c, false);
}

Articulo_Por_Concepto Busca_Articulo_Concepto(const QString& concepto, const Contexto_Precio& c)
{
    Articulo_Por_Concepto r;
    if (concepto.isEmpty())
        return r;
    auto db = Basico::abreVentas();
    if (!db)
        return r;
    // filaArticulo leaves Repetido untouched when it finds no row, so it stays false for an
    // unknown concept.
    auto fila = filaArticulo(*db, QStringLiteral("Concepto"), concepto, &r.Repetido);
    if (!fila)
        return r;
    db.reset();
    r.Articulo = entradaDesdeFila(*fila, c, true);
    return r;
}

std::optional<double> Precios_Segun_Perfil(qint32 cint, int Nivel, bool Ticket)
{
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb"));
    if (!platform::fileExists(ruta))
        return std::nullopt;
    auto db = platform::Database::open(ruta);
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT PBase, PBaseImp FROM NivelesP WHERE CInt = ? AND Nivel = ?"),
                                {cint, Nivel});
    // A level without the price the document takes leaves the article's own.
    const QString columna = Ticket ? QStringLiteral("PBaseImp") : QStringLiteral("PBase");
    // A blank text counts as no price, just as NULL does; a stored 0 is a price and is returned.
    if (!rs || rs->eof() || rs->isNull(columna) || rs->text(columna).trimmed().isEmpty())
        return std::nullopt;
    return rs->number(columna);
}

Rebaja_Entrada Aplica_Descuento_Rebaja(qint32 cint, const Contexto_Precio& c)
{
    Rebaja_Entrada r;
    // Sale periods are of sales: a purchase keeps its price and discount.
    if (c.Compra)
        return r;
    const double d = Rebajas::Devuelve_Descuento_Rebaja(QString(), cint);
    // The sale discount has to be greater than the customer's: 10 against 10 changes nothing.
    if (d <= c.Descuento_Cliente)
        return r;
    const double precio = c.Ticket ? Arts::Devuelve_PVP(QString(), cint) : Arts::Devuelve_Base(QString(), cint);
    r.Precio = Monedas::Formato_Moneda_Articulo(c.Moneda, precio);
    // Price and discount have separate thresholds. With a customer discount of 5 and a default of
    // 20, a sale of 10 writes the price alone, and one of 25 writes both.
    if (d > c.Descuento_Defecto)
        r.Dto = Basico::Numero_SQL(d);
    return r;
}

QString Precio_En_Base(const QString& precio, double Tasa)
{
    // At 21 percent a price of 121 is divided by 1.21 and gives 100; Precio_En_Final is the
    // reverse step.
    return Basico::Importe_SQL(Valor(precio) / (Tasa * 0.01 + 1));
}

QString Precio_En_Final(const QString& precio, double Tasa)
{
    return Basico::Importe_SQL(Valor(precio) * (Tasa * 0.01 + 1));
}

bool Falta_Articulo(const QString& concepto, const QString& codigo, bool Externos_Activos)
{
    if (Externos_Activos && codigo.size() == 13)
        return false;
    if (concepto.isEmpty() && codigo.isEmpty())
        return false;
    auto db = Basico::abreVentas();
    // A database that does not open answers false, so a failure never leads to the offer of a new
    // article.
    if (!db)
        return false;
    auto rs = concepto.isEmpty()
                  ? db->openRecordset(QStringLiteral("SELECT 1 FROM Arts WHERE CBarras = ? LIMIT 1"), {codigo})
                  : db->openRecordset(QStringLiteral("SELECT 1 FROM Arts WHERE Concepto = ? LIMIT 1"), {concepto});
    // True needs a query that ran and found nothing; a failed query counts as not missing.
    return rs && rs->eof();
}

std::optional<double> Tasa_Articulo(const QString& codigo)
{
    // The existence check comes first because the rate alone, being a plain number, could not tell
    // an unknown code from an article at rate 0.
    if (codigo.isEmpty() || !Arts::Existe_Codigo(codigo))
        return std::nullopt;
    return double(Arts::Devuelve_Tasa(codigo));
}

} // namespace Universal
