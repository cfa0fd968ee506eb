/*
 * Works out which lots and which customer fields are due for a notice, and keeps the settings of
 * those notices in a small file. Lot notices start from Avisa_Caducidades, lose what was returned
 * and are then limited to the article's stock. Customer notices compare the values in ConfClientes
 * with a limit date set for each field. Dates are compared as yyyyMMdd text, where text order is
 * date order. Hay_Avisos runs the same lot calculation as the list, so even that question can
 * delete the notices of articles out of stock.
 */
#include "shops/AvisosVar.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/base_ventas.h"
#include "foundation/conversiones.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/ConfClientes.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace AvisosVar {

namespace {

// Stock up to this amount counts as none, both for dropping an article's notices and for ending
// the share-out.
constexpr double kAvisosSinStock = 0.01;
// Absorbs rounding in doubles: returns of 0.1 and 0.7 against 0.8 bought leave about 1e-16, which
// must not count as units left.
constexpr double kAvisosResto = 0.00001;

// The articles with a notice due within `dias`, in order of their first one.
QList<qint32> avisosArticulosDebidos(platform::Database& db, int dias)
{
    QList<qint32> ids;
    auto q = db.prepare(QStringLiteral("SELECT IDProd FROM Avisa_Caducidades WHERE FRevision <= ? ORDER BY rowid"));
    if (!q || !q->bind({Fecha_Dentro_De(dias)}))
        return ids;
    while (q->next()) {
        const qint32 id = qint32(q->value(0).toLongLong());
        // An article is listed once however many due lots it has. Avisos_Lotes shares out the
        // whole stock for each id, so a repeated one would show its lots twice.
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

// `fila` is a rowid of the table that `devolucion` tells, so the two are only meaningful together.
// Returns carry no review date.
struct Aviso_Leido {
    qint64 fila = 0;
    QString Lote;
    double Uds = 0;
    QString Documento;
    QString FRevision;
    bool devolucion = false;   // a row of Avisa_Devoluciones, its units below 0 here
};

// Every notice of an article, latest review date first, then what returns took off its lots.
std::vector<Aviso_Leido> avisosDelArticulo(platform::Database& db, qint32 id)
{
    std::vector<Aviso_Leido> avisos;
    // The order decides who gets the stock: Avisos_Lotes serves the first rows first, so the units
    // still held are taken to be those with the latest review dates.
    auto q = db.prepare(QStringLiteral("SELECT rowid, Lote, Uds, Documento, FRevision FROM Avisa_Caducidades "
                                       "WHERE IDProd = ? ORDER BY FRevision DESC, rowid"));
    if (!q || !q->bind({id}))
        return avisos;
    while (q->next())
        avisos.push_back({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toDouble(), q->value(3).toString(),
                          q->value(4).toString()});
    // Files from before the returns were kept apart have none.
    auto d = db.prepare(QStringLiteral("SELECT rowid, Lote, Uds, Documento FROM Avisa_Devoluciones WHERE IDProd = ? ORDER BY rowid"));
    // If this query can't be prepared, the bought rows are returned alone and the article is still
    // handled.
    if (d && d->bind({id}))
        while (d->next())
            avisos.push_back({d->value(0).toLongLong(), d->value(1).toString(), -d->value(2).toDouble(), d->value(3).toString(),
                              QString(), true});
    return avisos;
}

// The notices of units bought, less what returns of the same lot took off (credit notes and
// returns, and rows below 0 an earlier version wrote): a lot returned whole has none left.
std::vector<Aviso_Leido> avisosNetos(const std::vector<Aviso_Leido>& avisos)
{
    std::map<QString, double> devueltas;
    for (const Aviso_Leido& a : avisos)
        if (a.Uds < 0)
            devueltas[a.Lote] -= a.Uds;
    std::vector<Aviso_Leido> netos;
    for (Aviso_Leido a : avisos) {
        if (!(a.Uds > 0))
            continue;
        // A reference, so the notices of one lot use up the same returned amount in turn. With 5
        // returned and notices of 3 and 4 units, the first loses 3 and disappears, and the second
        // loses the other 2 and stays with 2.
        double& devuelto = devueltas[a.Lote];
        const double quitadas = std::min(a.Uds, devuelto);
        devuelto -= quitadas;
        a.Uds -= quitadas;
        if (a.Uds > kAvisosResto)
            netos.push_back(a);
    }
    return netos;
}

bool avisosBorra(platform::Database& db, const Aviso_Leido& aviso)
{
    // The same rowid can exist in both tables, so the flag has to pick the table or an unrelated
    // notice would go.
    return db.execute(aviso.devolucion ? QStringLiteral("DELETE FROM Avisa_Devoluciones WHERE rowid = ?")
                                       : QStringLiteral("DELETE FROM Avisa_Caducidades WHERE rowid = ?"),
                      {aviso.fila});
}

// A field's days ahead: its fourth line read as the days box is.
struct Campo_Aviso {
    // The field's place counting the unnamed ones, because it is matched with Indice in
    // ConfClientes.
    int indice = 0;
    QString nombre;
    int dias = 0;
    bool fecha = false;
};
std::vector<Campo_Aviso> avisosCampos()
{
    std::vector<Campo_Aviso> campos;
    const auto leidos = ConfClientes::Lee_Campos();
    for (int i = 0; i < int(leidos.size()); ++i) {
        // Fields without a name are skipped, whatever their place among the ten.
        if (leidos[size_t(i)].nombre.isEmpty())
            continue;
        const int dias = Dias_De_Texto(leidos[size_t(i)].dias);
        // Below 1 the field gives no notices. Days are rounded first, so 0.4 leaves it out and 0.5
        // counts as 1.
        if (dias >= 1)
            campos.push_back({i, leidos[size_t(i)].nombre, dias, leidos[size_t(i)].fecha});
    }
    return campos;
}

} // namespace

Ajustes Lee_Ajustes()
{
    Ajustes a;
    const auto l = platform::readLines(Basico::Ruta_Fichero(kFicheroCaducidades));
    if (!l)
        return a;
    // A line missing from the file reads as empty text, and a file that can't be read leaves the
    // defaults of Ajustes.
    a.Dias = l->value(0).trimmed();
    a.Aviso = int(Basico::Numero_Tecleado(l->value(1).trimmed()));
    return a;
}

bool Graba_Ajustes(const Ajustes& a)
{
    return platform::writeLines(Basico::Ruta_Fichero(kFicheroCaducidades), {a.Dias, QString::number(a.Aviso)});
}

int Devuelve_Dias()
{
    return Dias_De_Texto(Lee_Ajustes().Dias);
}

bool Avisa()
{
    return Lee_Ajustes().Aviso == 1;
}

int Dias_De_Texto(const QString& texto)
{
    const double v = Basico::Numero_Tecleado(texto.trimmed());
    // The limits are applied before rounding so that the result fits an int: 3000000000 becomes
    // 1000000. Halves round away from zero, 2.5 to 3.
    return int(std::lround(qBound(-1.0e6, v, 1.0e6)));
}

QString Fecha_Dentro_De(int dias)
{
    // With 7 days on 28 December 2024 this gives "20250104". Negative days give a past date.
    return platform::Clock::today().addDays(dias).toString(QStringLiteral("yyyyMMdd"));
}

QString Documento_Entrada(const QString& Documento)
{
    // "ACompra12" becomes "Albarán de compra: 12" and "Compras45" becomes "Factura de compra: 45";
    // other documents give an empty text.
    if (Documento.contains(QLatin1String("ACompra")))
        return QStringLiteral("Albarán de compra: ") + QString(Documento).remove(QStringLiteral("ACompra"));
    if (Documento.contains(QLatin1String("Compras")))
        return QStringLiteral("Factura de compra: ") + QString(Documento).remove(QStringLiteral("Compras"));
    return QString();
}

// Besides reading, this deletes notices, which is why it all runs in one transaction. If that
// can't start, the list is empty.
std::vector<Aviso_Lote> Avisos_Lotes(platform::Database& db, int dias)
{
    std::vector<Aviso_Lote> filas;
    platform::Transaction t(db);
    if (!t.ok())
        return filas;
    const QString limite = Fecha_Dentro_De(dias);
    for (qint32 id : avisosArticulosDebidos(db, dias)) {
        const double stock = Arts::Devuelve_Existencias_Por_CInt(db, id);
        const auto avisos = avisosDelArticulo(db, id);
        if (stock <= kAvisosSinStock) {
            // All the article's rows go, returns and notices not yet due included, so an old
            // return can't reduce a later purchase of the same lot.
            for (const Aviso_Leido& a : avisos)
                avisosBorra(db, a);
            continue;
        }
        const auto netos = avisosNetos(avisos);
        // One due notice is enough to keep the article, and then all its net notices take part in
        // the share-out.
        if (std::none_of(netos.begin(), netos.end(), [&](const Aviso_Leido& a) { return a.FRevision <= limite; }))
            continue;
        const QString codigo = Arts::Devuelve_CBarras(db, id);
        const QString producto = codigo + u'-' + Arts::Devuelve_Concepto(db, codigo);
        // The stock is shared out among the notices: together they never show more.
        double resto = stock;
        for (const Aviso_Leido& a : netos) {
            if (resto <= kAvisosSinStock)
                break;
            // With a stock of 5 and notices of 4 and 3, the first shows 4, the second 1 and later
            // ones are left out.
            const double uds = std::min(a.Uds, resto);
            resto -= uds;
            filas.push_back({id, a.Lote, producto, Documento_Entrada(a.Documento), Basico::Numero_SQL(uds)});
        }
    }
    t.commit();
    return filas;
}

std::vector<Aviso_Lote> Avisos_Lotes(int dias)
{
    auto db = Basico::abreVentas();
    return db ? Avisos_Lotes(*db, dias) : std::vector<Aviso_Lote>();
}

std::vector<Aviso_Cliente> Avisos_Clientes(platform::Database& db)
{
    std::vector<Aviso_Cliente> filas;
    // The name comes from a subquery and not a join, so a value whose customer has no card still
    // gives a row, and a repeated code doesn't double it.
    auto q = db.prepare(QStringLiteral("SELECT v.Cliente, v.Valor, "
                                       "(SELECT c.Nombre FROM Clientes c WHERE c.Codigo = v.Cliente LIMIT 1) "
                                       "FROM ConfClientes v WHERE v.Indice = ? AND v.Valor <= ? ORDER BY v.rowid"));
    if (!q)
        return filas;
    for (const Campo_Aviso& c : avisosCampos()) {
        // The query is prepared once and bound again for each field, since each has its own days
        // ahead and so its own limit date.
        if (!q->bind({c.indice, Fecha_Dentro_De(c.dias)}))
            continue;
        while (q->next()) {
            const QString valor = q->value(1).toString();
            filas.push_back({q->value(0).toString(), q->value(2).toString(),
                             c.nombre + QStringLiteral(": ") + (c.fecha ? Basico::Fecha_Texto(valor) : valor)});
        }
    }
    return filas;
}

std::vector<Aviso_Cliente> Avisos_Clientes()
{
    auto db = Basico::abreVentas();
    return db ? Avisos_Clientes(*db) : std::vector<Aviso_Cliente>();
}

bool Hay_Avisos()
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    // What the lots list would show.
    bool hay = !Avisos_Lotes(*db, Devuelve_Dias()).empty();
    if (!hay) {
        // Reached only when no lot is due; one matching row settles the answer, so no names or
        // texts are read.
        auto q = db->prepare(QStringLiteral("SELECT Cliente FROM ConfClientes WHERE Indice = ? AND Valor <= ? LIMIT 1"));
        for (const Campo_Aviso& c : avisosCampos())
            if (q && q->bind({c.indice, Fecha_Dentro_De(c.dias)}) && q->next())
                hay = true;
    }
    return hay;
}

} // namespace AvisosVar
