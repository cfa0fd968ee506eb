/*
 * Works out which articles to reorder and turns the accepted lines into a saved purchase order.
 * Calcula_Propuesta reads the articles and gives each a quantity text, or "?" when none can be
 * worked out. Comprueba_Pedido then checks the supplier and the list without touching a database,
 * and Genera_Pedido validates the typed quantities, prices the lines, computes the totals and
 * saves. The "?" text is the link between the two halves: the proposal writes it and the order
 * skips it. Two small files keep the window's settings between runs.
 */
#include "documents/Peds.h"

#include <cmath>
#include <unordered_map>

#include "dialogs/Monedas.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Impuestos.h"
#include "masters/Provs.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Peds {

namespace {

// A number as the list shows it: plain digits with a decimal comma.
QString pedsTexto(double x)
{
    // Below 1e15 a whole double converts to qint64 without loss, so 12.0 gives "12" and never an
    // exponent; 2.5 takes the other path and gives "2,5".
    if (x == std::trunc(x) && std::abs(x) < 1e15)
        return QString::number(qint64(x));
    return QString::number(x, 'g', 15).replace(u'.', u',');
}

// The default covers a missing file only. A file that is there but empty or unreadable gives 0, so
// Muestra_Al_Inicio answers yes without the file and no with an empty one.
int pedsLeeNumero(const QString& fichero, int defecto)
{
    const QString ruta = Basico::Ruta_Fichero(fichero);
    if (!platform::fileExists(ruta))
        return defecto;
    const auto lineas = platform::readLines(ruta);
    if (!lineas || lineas->isEmpty())
        return 0;
    return int(platform::textValue(lineas->first().trimmed()));
}

} // namespace

bool Todos(const QString& Proveedor)
{
    return Proveedor.isEmpty() || Proveedor == QLatin1String("Todos");
}

std::optional<std::vector<Linea_Propuesta>> Calcula_Propuesta(platform::Database& ventas, int Tipo, const QString& Proveedor)
{
    const bool todos = Todos(Proveedor);
    QStringList condiciones;
    // A kind other than 0 or 1 adds no stock condition. In SQL a comparison with NULL is not true,
    // so kinds 0 and 1 drop articles without those figures, while kind 2 lists them with "?".
    if (Tipo == 0)
        condiciones << QStringLiteral("Existencias < E_Minimas");
    else if (Tipo == 1)
        condiciones << QStringLiteral("Existencias < E_Maximas");
    if (!todos)
        condiciones << QStringLiteral("Proveedor = ?");
    QString sql = QStringLiteral("SELECT CBarras, Concepto, Proveedor, Existencias, E_Minimas, E_Maximas FROM Arts");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    sql += todos ? QStringLiteral(" ORDER BY Proveedor, CBarras") : QStringLiteral(" ORDER BY CBarras");
    auto q = ventas.prepare(sql);
    if (!q || !q->bind(todos ? QVariantList() : QVariantList {Proveedor}))
        return std::nullopt;
    std::vector<Linea_Propuesta> lista;
    // The lines of one supplier, and equal figures, share one text: a long list stays small.
    QString proveedor;
    std::unordered_map<double, QString> cifras;
    const auto cifra = [&cifras](double x) {
        // NaN never equals itself, so as a map key it would add a new entry on each call; values
        // that are not finite bypass the cache.
        if (!std::isfinite(x))
            return pedsTexto(x);
        auto [it, nueva] = cifras.try_emplace(x);
        if (nueva)
            it->second = pedsTexto(x);
        return it->second;
    };
    while (q->next()) {
        Linea_Propuesta l;
        l.Codigo = q->isNull(0) ? QString() : q->text(0);
        l.Concepto = q->isNull(1) ? QString() : q->text(1);
        const QString p = q->isNull(2) ? QString() : q->text(2);
        // Qt compares a null and an empty QString as equal, so nullness is compared as well to
        // keep a NULL supplier apart from an empty one.
        if (p != proveedor || p.isNull() != proveedor.isNull())
            proveedor = p;
        l.Proveedor = proveedor;
        const bool conExistencias = !q->isNull(3);
        const double existencias = q->number(3);
        if (conExistencias)
            l.Existencias = cifra(existencias);
        const bool conMaximas = !q->isNull(5);
        const double maximas = q->number(5);
        // With a maximum of 10 and a stock of 4 the text is "6". Stock at or over the maximum, or
        // either figure NULL, gives "?", which Genera_Pedido leaves out of the order.
        l.Pedir = conExistencias && conMaximas && maximas > existencias ? cifra(maximas - existencias) : QStringLiteral("?");
        // Red is tested first because a stock of 2 with minimum 5 and maximum 10 meets both
        // conditions, and the lower limit has to win.
        if (conExistencias && !q->isNull(4) && existencias < q->number(4))
            l.color = Color::Rojo;
        else if (conExistencias && conMaximas && existencias < maximas)
            l.color = Color::Naranja;
        lista.push_back(std::move(l));
    }
    // The loop ends the same way at the last row and on an error, so the error state is checked
    // here; otherwise a cut-off list would pass for a complete one.
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return std::nullopt;
    return lista;
}

std::optional<std::vector<Linea_Propuesta>> Calcula_Propuesta(int Tipo, const QString& Proveedor)
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    // One pass over the articles: a small cache does.
    db->setPageCacheKiB(256);
    return Calcula_Propuesta(*db, Tipo, Proveedor);
}

bool Muestra_Al_Inicio()
{
    return pedsLeeNumero(kFicheroMinimos, 1) == 1;
}

bool Graba_Muestra_Al_Inicio(bool Mostrar)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kFicheroMinimos),
                                      {Mostrar ? QStringLiteral("1") : QStringLiteral("0")});
}

int Lee_Tipo_Pedido()
{
    const int t = pedsLeeNumero(kFicheroTipo, 0);
    // A number outside 0 to 2 in the file falls back to 0, the under-minimum list.
    return t >= 0 && t <= 2 ? t : 0;
}

bool Graba_Tipo_Pedido(int Tipo)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kFicheroTipo), {QString::number(Tipo)});
}

std::optional<QString> Comprueba_Pedido(const QString& Proveedor, const QString& Proveedor_Lista,
                                        const std::vector<Linea_Pedido>& lineas)
{
    if (Proveedor.isEmpty() || Proveedor.trimmed().toUpper() == QLatin1String("TODOS"))
        return kMsgSinProveedor;
    // The match is exact. The quantities belong to the supplier the list was calculated for, so a
    // supplier changed afterwards needs a new calculation.
    if (Proveedor != Proveedor_Lista)
        return kMsgOtroProveedor;
    if (lineas.empty())
        return kMsgSinArticulos;
    return std::nullopt;
}

Resultado_Pedido Genera_Pedido(const QString& Proveedor, const std::vector<Linea_Pedido>& lineas)
{
    Resultado_Pedido r;
    // The permission is checked before the database is opened, so a refusal costs no access to it.
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 2)) {
        r.error = QStringLiteral("No tiene permiso para realizar esta operación.");
        return r;
    }
    auto ventas = Basico::abreVentas();
    if (!ventas) {
        r.error = kMsgNoGenerado;
        return r;
    }
    Universal::Documento_Grabar d;
    Universal::Documento& doc = d.doc;
    doc.Nombre_Form = QStringLiteral("Ped");
    doc.Serie = Series::Serie_Defecto(*ventas);
    doc.Fecha = platform::Clock::today();
    // On a purchase document the Cliente and CodCli fields carry the supplier's name and code.
    doc.Cliente = Proveedor;
    doc.CodCli = Provs::Devuelve_Codigo(Proveedor);
    doc.Vendedor = Basico::Vendedor_Actual;
    d.Corrector = 0;
    // As in Abre_Ticket, -1 stands for a document that is not stored yet.
    d.ID_Actual = -1;
    d.Serie_Cargada = doc.Serie;
    d.Ano_Actual = doc.Fecha->year();
    d.Forma_Pago = QString();
    // Only units above zero are ordered: any other quantity refuses the order, naming its lines.
    QStringList noValidas;
    // The lines are all checked before the first is priced, so one bad quantity refuses the whole
    // order and the message names the bad lines together. The second loop relies on this pass when
    // it dereferences the parsed quantity without a test.
    for (const Linea_Pedido& p : lineas) {
        const QString texto = p.Cantidad.trimmed();
        const auto cantidad = Basico::Lee_Unidades_Tecleadas(texto);
        if (texto != QLatin1String("?") && !(cantidad && *cantidad > 0))
            noValidas << (p.Codigo.isEmpty() ? p.Concepto : p.Codigo);
    }
    if (!noValidas.isEmpty()) {
        r.error = kMsgCantidadNoValida.arg(noValidas.join(QStringLiteral(", ")));
        return r;
    }
    // Counts ordered lines only, so the numbering has no gaps: of three lines with "?" in the
    // second, the others become 1 and 2.
    int fila = 0;
    for (const Linea_Pedido& p : lineas) {
        if (p.Cantidad.trimmed() == QLatin1String("?")) {
            r.Sin_Cantidad << (p.Codigo.isEmpty() ? p.Concepto : p.Codigo);
            continue;
        }
        const double cantidad = *Basico::Lee_Unidades_Tecleadas(p.Cantidad.trimmed());
        const double precio = Arts::Devuelve_Precio_Compra(*ventas, p.Codigo, -1);
        Universal::Linea l;
        // The positions are those Lee_Documento fills: 1 code, 2 concept, 3 quantity, 4 price, 6
        // amount, 8 tax rate. The discount (5) and serial number (7) are not set.
        l[0] = QString::number(++fila);
        l[1] = p.Codigo;
        l[2] = p.Concepto;
        l[3] = Basico::Numero_Exacto_SQL(cantidad);
        l[4] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, precio);
        // The amount multiplies the price as read, not the formatted text in l[4], so the rounding
        // of that text is not multiplied by the quantity.
        l[6] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, precio * cantidad);
        l[8] = Basico::Numero_SQL(Arts::Devuelve_Tasa(*ventas, p.Codigo));
        doc.Lineas.push_back(l);
    }
    if (doc.Lineas.empty()) {
        r.error = kMsgNadaQuePedir.arg(r.Sin_Cantidad.join(QStringLiteral(", ")));
        // The names have gone into the error text, so the list is emptied and the caller does not
        // report them twice.
        r.Sin_Cantidad.clear();
        return r;
    }
    Universal::Cabecera_Totales c;
    c.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto(*ventas);
    c.Tasa_Documento = c.Tasa_Defecto;
    c.Moneda = Basico::Moneda_Activa;
    // The connection is released before the totals and the save; nothing below may use ventas.
    ventas.reset();
    const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(doc.Lineas, {}, c));
    d.Base = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, t.Base);
    d.Total = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, t.Total);
    d.A_Pagar = d.Total;
    // When the totals carry no VAT rate of their own, the default rate is stored instead.
    d.PorcIva = Basico::Numero_SQL(t.Porc_Iva.value_or(c.Tasa_Defecto));
    d.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    const Universal::Resultado_Documento g = Universal::Graba_Documento(d);
    if (!g.ok) {
        // The general "not saved" message is swapped for the one about orders; another error
        // passes through as it came.
        r.error = g.error == Universal::kMsgDocNoGrabado ? kMsgNoGenerado : g.error;
        return r;
    }
    r.ok = true;
    r.Abre.Nombre_Form = doc.Nombre_Form;
    // Number and year come from the save's result, not from the data sent, so the window opens the
    // order as it was stored.
    r.Abre.ID = g.Numero;
    r.Abre.Ano = g.Ano;
    r.Abre.Serie = doc.Serie;
    r.Abre.Corrector = 0;
    r.Abre.Titulo = QStringLiteral("Pedidos");
    r.Abre.Sin_Pregunta = true;
    return r;
}

} // namespace Peds
