/*
 * Turns the stored tax rates into the entries of the article card's two lists, and reads a sale
 * rate back from the entry an article holds. Texto_Entrada joins two rates with a plus sign and
 * Tasa_Venta_Entrada cuts at that sign, so the two must change together. The overloads without a
 * connection open the sales database themselves and fall back to a default answer when it cannot
 * be opened.
 */
#include "masters/Arts_Impuestos.h"

#include <QRegularExpression>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "masters/Vendedores.h"

namespace Arts {

namespace {

// The default sale rate read on the caller's connection: 21 without a row or a value.
double tasaDefectoArts(platform::Database& db)
{
    // When several rows are marked, the lowest rowid decides. A stored rate of 0 is returned as 0,
    // not replaced by 21.
    const QVariant v = db.scalar(QStringLiteral("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1 ORDER BY rowid LIMIT 1"));
    return v.isValid() ? v.toDouble() : 21.0;
}

// A whole text that reads as one number ("10.5", " 21 ").
std::optional<double> numeroEntero(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

} // namespace

QString Texto_Entrada(double Tasa1, double Tasa2)
{
    QString texto = Basico::Numero_SQL(Tasa1);
    if (Tasa2 != 0)
        texto += QStringLiteral(" + ") + Basico::Numero_SQL(Tasa2);
    return texto;
}

Listas_Impuestos Rellena_Impuestos(platform::Database& db)
{
    Listas_Impuestos l;
    const QVariant nombre = db.scalar(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1 ORDER BY rowid LIMIT 1"));
    l.Titulo = (nombre.isValid() && !nombre.toString().trimmed().isEmpty() ? nombre.toString() : QStringLiteral("I.V.A."))
        + u':';
    int tasas = 0;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Tasas_Imp ORDER BY rowid"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        l.Entradas << Texto_Entrada(Basico::real(*rs, QStringLiteral("Tasa1")), Basico::real(*rs, QStringLiteral("Tasa2")));
        // Choosing the sale entry makes the purchase list follow it.
        if (rs->number(QStringLiteral("PVentas")) == 1) {
            l.Venta = int(l.Entradas.size()) - 1;
            // indexOf finds the first entry with the same text: with "21", "10", "21" and the
            // third marked for sales, Venta is 2 and Compra 0. A purchase mark on the same or a
            // later row then replaces Compra.
            l.Compra = int(l.Entradas.indexOf(l.Entradas.last()));
        }
        if (rs->number(QStringLiteral("PCompras")) == 1)
            l.Compra = int(l.Entradas.size()) - 1;
        tasas += rs->isNull(QStringLiteral("Tasa1")) ? 0 : 1;
    }
    if (!l.Entradas.isEmpty()) {
        // Without a sale mark both lists start at the first entry, even if a purchase mark was
        // read.
        if (l.Venta < 0) {
            l.Venta = 0;
            l.Compra = 0;
        }
        if (l.Compra < 0)
            l.Compra = 0;
    }
    // The lists show only when at least two rows hold a first rate; a failed read hides them.
    l.Visibles = rs && tasas > 1;
    l.Invitacion = !l.Visibles && Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 9);
    return l;
}

Listas_Impuestos Rellena_Impuestos()
{
    auto db = Basico::abreVentas();
    if (!db) {
        Listas_Impuestos l;
        l.Titulo = QStringLiteral("I.V.A.:");
        l.Invitacion = Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 9);
        return l;
    }
    return Rellena_Impuestos(*db);
}

std::optional<double> Tasa_Venta_Entrada(const QString& entrada)
{
    // "21 + 5.2" is cut to "21 " and gives 21. An entry without a plus sign is read whole, and an
    // empty one gives nullopt.
    const qsizetype mas = entrada.indexOf(u'+');
    return numeroEntero(mas < 0 ? entrada : entrada.left(mas));
}

double Tasa_Venta_Defecto(platform::Database& db)
{
    return tasaDefectoArts(db);
}

double Devuelve_Tasa(platform::Database& db, const QString& C, Catalogo cat)
{
    if (C.trimmed().isEmpty())
        return tasaDefectoArts(db);
    // The barcode is tried before the reference, and only a missing row moves on to the next
    // column. A failed query, or a row whose entry cannot be read, ends the search with the
    // default rate.
    for (const char* campo : {"CBarras", "Referencia"}) {
        auto rs = db.openRecordset(QStringLiteral("SELECT ImpVenta FROM %2 WHERE %1 = ? ORDER BY rowid LIMIT 1")
                                       .arg(QLatin1String(campo), Tabla(cat)),
                                   {C});
        if (!rs)
            break;
        if (rs->eof())
            continue;
        const QString entrada = rs->text(QStringLiteral("ImpVenta"));
        // In the second catalogue the entry must be a plain number, so "21 + 5.2" yields the
        // default there, but 21 in the first.
        if (const auto tasa = cat == Catalogo::ArtsExt ? numeroEntero(entrada) : Tasa_Venta_Entrada(entrada))
            return *tasa;
        break;
    }
    return tasaDefectoArts(db);
}

double Devuelve_Tasa(const QString& C, Catalogo cat)
{
    // A blank code needs no lookup, so the database is not opened for it.
    auto db = C.trimmed().isEmpty() ? nullptr : Basico::abreVentas();
    if (!db)
        return Impuestos::Devuelve_Tasa_Defecto();
    return Devuelve_Tasa(*db, C, cat);
}

bool Articulo_Es_REBU(platform::Database& db, const QString& codigo)
{
    // Looks only at barcodes of the first catalogue. A missing article or a failed query counts as
    // not REBU.
    auto rs = db.openRecordset(QStringLiteral("SELECT Rebu FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"),
                               {codigo.trimmed()});
    return rs && !rs->eof() && rs->text(QStringLiteral("Rebu")) == QLatin1String("1");
}

bool Articulo_Es_REBU(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db && Articulo_Es_REBU(*db, codigo);
}

} // namespace Arts
