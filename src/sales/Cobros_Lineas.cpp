#include "sales/Cobros_Lineas.h"

#include <cmath>
#include <vector>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/esquema.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Cobros_Lineas {

namespace {

const QString kLineasDia = QStringLiteral("yyyyMMdd");
// The day of a row held on no day of sales: before every day, and not one held over several.
const QString kLineasNingunDia = QStringLiteral("0");
const QString kLineasClave = QStringLiteral("Ano = ? AND Tipo = ? AND Numero = ? AND Serie = ?");

QVariantList lineasClave(const Cobros_Registro::Clave& c)
{
    return {c.Ano, c.Tipo, c.Numero, c.Serie};
}

bool lineasCero(double x)
{
    return std::abs(x) < 0.0000005;
}

bool lineasTabla(platform::Database& db)
{
    return db.tableExists(kTabla) || Basico::creaTabla(db, Esquema::Ventas_Actual(), kTabla);
}

// Whether the document has rows of its own.
std::optional<bool> lineasTiene(platform::Database& db, const Cobros_Registro::Clave& c)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT 1 FROM Cobros_Lineas WHERE %1 LIMIT 1").arg(kLineasClave), lineasClave(c));
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return v.isValid();
}

// The documents whose sales were passed into `c`, at any depth, nearest first.
std::optional<std::vector<Cobros_Registro::Clave>> lineasOrigenes(platform::Database& db, const Cobros_Registro::Clave& c)
{
    std::vector<Cobros_Registro::Clave> grupo {c};
    auto q = db.prepare(QStringLiteral("SELECT Ano, Tipo, Numero, Serie FROM Cobros_Pasos WHERE Ano_Destino = ? AND Tipo_Destino = ? AND "
                                       "Numero_Destino = ? AND Serie_Destino = ?"));
    if (!q)
        return std::nullopt;
    const auto igual = [](const Cobros_Registro::Clave& a, const Cobros_Registro::Clave& b) {
        return a.Ano == b.Ano && a.Numero == b.Numero && a.Tipo.compare(b.Tipo, Qt::CaseInsensitive) == 0
               && a.Serie.compare(b.Serie, Qt::CaseInsensitive) == 0;
    };
    // (the bound stops a damaged chain that loops)
    for (std::size_t i = 0; i < grupo.size() && grupo.size() < 100000; ++i) {
        if (!q->bind(lineasClave(grupo[i])))
            return std::nullopt;
        while (q->next()) {
            const Cobros_Registro::Clave o {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
            if (std::none_of(grupo.begin(), grupo.end(), [&](const Cobros_Registro::Clave& g) { return igual(g, o); }))
                grupo.push_back(o);
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    grupo.erase(grupo.begin());
    return grupo;
}

// A line of no units and no amount (a text row): it holds nothing for any day.
bool lineasNada(const Ventas_Dia::Linea& l)
{
    return lineasCero(platform::textValue(l.Cantidad)) && lineasCero(l.Importe);
}

bool lineasMismaTasa(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || lineasCero(*a - *b));
}

// A part of an article's share, no unit: its amount is its cents of the payable.
bool lineasEsParte(const Ventas_Dia::Linea& l)
{
    return l.Del_Pagable && !l.Codigo.isEmpty() && lineasCero(platform::textValue(l.Cantidad));
}

// Adds `centimos` of the payable to the part of `l`'s article and rate in `d` (none left at 0).
void lineasParte(Ventas_Dia::Documento& d, const Ventas_Dia::Linea& l, qint64 centimos)
{
    const auto p = std::find_if(d.Lineas.begin(), d.Lineas.end(), [&l](const Ventas_Dia::Linea& x) {
        return lineasEsParte(x) && x.Codigo.compare(l.Codigo, Qt::CaseInsensitive) == 0 && lineasMismaTasa(x.Tasa, l.Tasa);
    });
    if (p == d.Lineas.end()) {
        Ventas_Dia::Linea n = l;
        n.Cantidad = QStringLiteral("0");
        n.Con_Iva.reset();
        n.Importe = double(centimos) / 100;
        n.Del_Pagable = centimos;
        d.Lineas.push_back(std::move(n));
        return;
    }
    *p->Del_Pagable += centimos;
    p->Importe = double(*p->Del_Pagable) / 100;
    if (*p->Del_Pagable == 0)
        d.Lineas.erase(p);
}

// Adds `b` (taken with `signo`) to `a`: a line cancels the same line of the other sign (one whose
// share of the payable cancels too first), each rate's figures add up. `partes`: what two lines that
// cancel held of the payable apart is kept as a part of their article, no unit (a line given back
// at another share than it sold), so that the lines' shares still add up to the payable.
void lineasSuma(Ventas_Dia::Documento& a, const Ventas_Dia::Documento& b, int signo, bool partes = false)
{
    a.A_Pagar += signo * b.A_Pagar;
    a.Base += signo * b.Base;
    for (const Ventas_Dia::Linea& l : b.Lineas) {
        // (one would cancel another: none is kept)
        if (lineasNada(l))
            continue;
        if (partes && lineasEsParte(l)) {
            lineasParte(a, l, signo * *l.Del_Pagable);
            continue;
        }
        const double cantidad = signo * platform::textValue(l.Cantidad);
        const double importe = signo * l.Importe;
        // (a line passed from a net document into one with VAT, or back, may differ by its rounding,
        // raised by its rate)
        const double margen = 0.0051 * (1 + std::abs(l.Tasa.value_or(0)) * 0.01) * std::max(1.0, std::abs(cantidad));
        const auto misma = [&](const Ventas_Dia::Linea& x) {
            return x.Codigo.compare(l.Codigo, Qt::CaseInsensitive) == 0 && lineasMismaTasa(x.Tasa, l.Tasa)
                   && lineasCero(platform::textValue(x.Cantidad) + cantidad) && std::abs(x.Importe + importe) < margen;
        };
        auto contraria = std::find_if(a.Lineas.begin(), a.Lineas.end(), [&](const Ventas_Dia::Linea& x) {
            return misma(x) && (!x.Del_Pagable || !l.Del_Pagable || *x.Del_Pagable + signo * *l.Del_Pagable == 0);
        });
        if (contraria == a.Lineas.end())
            contraria = std::find_if(a.Lineas.begin(), a.Lineas.end(), misma);
        if (contraria != a.Lineas.end()) {
            const qint64 resto = partes && contraria->Del_Pagable && l.Del_Pagable ? *contraria->Del_Pagable + signo * *l.Del_Pagable : 0;
            a.Lineas.erase(contraria);
            if (resto != 0)
                lineasParte(a, l, resto);
            continue;
        }
        Ventas_Dia::Linea n = l;
        n.Cantidad = Basico::Numero_SQL(cantidad);
        n.Importe = importe;
        if (l.Del_Pagable)
            n.Del_Pagable = signo * *l.Del_Pagable;
        a.Lineas.push_back(std::move(n));
    }
    for (const Universal::Tasa_Totales& t : b.Totales.Tasas) {
        auto it = std::find_if(a.Totales.Tasas.begin(), a.Totales.Tasas.end(), [&t](const Universal::Tasa_Totales& x) {
            return lineasCero(x.Tasa - t.Tasa) && lineasCero(x.Tasa_Recargo - t.Tasa_Recargo);
        });
        if (it == a.Totales.Tasas.end()) {
            Universal::Tasa_Totales n;
            n.Tasa = t.Tasa;
            n.Tasa_Recargo = t.Tasa_Recargo;
            it = a.Totales.Tasas.insert(a.Totales.Tasas.end(), n);
        }
        it->Base += signo * t.Base;
        it->Iva += signo * t.Iva;
        it->Recargo += signo * t.Recargo;
        it->Importe += signo * t.Importe;
    }
    std::erase_if(a.Totales.Tasas, [](const Universal::Tasa_Totales& t) {
        return lineasCero(t.Base) && lineasCero(t.Iva) && lineasCero(t.Recargo) && lineasCero(t.Importe);
    });
}

bool lineasVacio(const Ventas_Dia::Documento& d)
{
    return d.A_Pagar == 0 && d.Base == 0 && d.Lineas.empty() && d.Totales.Tasas.empty();
}

// The same with each part folded into the share of a line of its article and rate, as the
// document's lines hold it now.
Ventas_Dia::Documento lineasPliega(Ventas_Dia::Documento d)
{
    for (auto p = d.Lineas.begin(); p != d.Lineas.end();) {
        if (!lineasEsParte(*p)) {
            ++p;
            continue;
        }
        const auto linea = std::find_if(d.Lineas.begin(), d.Lineas.end(), [&p](const Ventas_Dia::Linea& x) {
            return !lineasEsParte(x) && x.Del_Pagable && x.Codigo.compare(p->Codigo, Qt::CaseInsensitive) == 0
                   && lineasMismaTasa(x.Tasa, p->Tasa);
        });
        if (linea == d.Lineas.end()) {
            ++p;
            continue;
        }
        *linea->Del_Pagable += *p->Del_Pagable;
        p = d.Lineas.erase(p);
    }
    return d;
}

// What a row keeps: the figures alone (the header's texts are the stored document's).
QString lineasTexto(const Ventas_Dia::Documento& d)
{
    Ventas_Dia::Documento x;
    x.A_Pagar = d.A_Pagar;
    x.Base = d.Base;
    x.Iva_Incluido = true;
    x.Lineas = d.Lineas;
    x.Totales.Tasas = d.Totales.Tasas;
    return Ventas_Dia::Texto_Documento(x);
}

// The stored document as a row keeps it (`escrito`: as its save wrote it); nullopt when not there.
std::optional<Ventas_Dia::Documento> lineasGuardado(platform::Database& db, const Cobros_Registro::Clave& c,
                                                    const Ventas_Dia::Documento* escrito = nullptr)
{
    auto d = escrito ? std::optional(*escrito) : Ventas_Dia::Lee_Documento(db, c.Ano, c.Tipo, c.Numero, c.Serie);
    if (d) {
        std::erase_if(d->Lineas, lineasNada);
        // (what each line holds of the payable, as the document read alone shares it out; labour,
        // which no line holds, keeps the rule of its day)
        if (!d->Con_Obra) {
            const std::vector<qint64> pagable = Ventas_Dia::Importes_Lineas(*d);
            for (std::size_t k = 0; k < d->Lineas.size(); ++k)
                d->Lineas[k].Del_Pagable = pagable[k];
        }
        A_Bruto(*d);
    }
    return d;
}

// What the rows `condicion` selects add up to.
std::optional<Ventas_Dia::Documento> lineasSuma(platform::Database& db, const Cobros_Registro::Clave& c, const QString& condicion,
                                                const QVariantList& valores)
{
    auto q = db.prepare(QStringLiteral("SELECT Datos FROM Cobros_Lineas WHERE %1%2 ORDER BY rowid").arg(kLineasClave, condicion));
    if (!q || !q->bind(lineasClave(c) + valores))
        return std::nullopt;
    Ventas_Dia::Documento suma;
    while (q->next())
        if (const auto d = Ventas_Dia::Documento_De_Texto(q->text(0)))
            lineasSuma(suma, *d, 1, true);
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return suma;
}

// Adds `d` to the document's row of `dia` ("" for one held over several days).
bool lineasAnade(platform::Database& db, const Cobros_Registro::Clave& c, const QString& dia, const Ventas_Dia::Documento& d)
{
    if (lineasVacio(d))
        return true;
    auto hay = lineasSuma(db, c, QStringLiteral(" AND Fecha = ?"), {dia});
    if (!hay)
        return false;
    lineasSuma(*hay, d, 1, true);
    if (!db.execute(QStringLiteral("DELETE FROM Cobros_Lineas WHERE %1 AND Fecha = ?").arg(kLineasClave), lineasClave(c) + QVariantList {dia}))
        return false;
    // (a row of nothing still tells the document is followed)
    return db.execute(QStringLiteral("INSERT INTO Cobros_Lineas (Fecha, Ano, Tipo, Numero, Serie, Datos) VALUES (?, ?, ?, ?, ?, ?)"),
                      QVariantList {dia} + lineasClave(c) + QVariantList {lineasTexto(*hay)});
}

} // namespace

void Suma(Ventas_Dia::Documento& a, const Ventas_Dia::Documento& b)
{
    lineasSuma(a, b, 1);
}

void A_Bruto(Ventas_Dia::Documento& d)
{
    if (d.Tipo == QLatin1String("Ticket") || d.Iva_Incluido)
        return;
    for (Ventas_Dia::Linea& l : d.Lineas)
        l.Importe *= 1 + l.Tasa.value_or(0) * 0.01;
}

void De_Bruto(Ventas_Dia::Documento& d, const QString& Tipo, bool Iva_Incluido)
{
    const bool neto = Tipo != QLatin1String("Ticket") && !Iva_Incluido;
    // (in cents as the document holds them: a net line raised by its rate, read under a ticket,
    // is not; what was booked with its VAT is kept beside, which no net amount in cents may give
    // back, as a till's line given back by a net credit note)
    for (Ventas_Dia::Linea& l : d.Lineas) {
        l.Con_Iva = l.Importe;
        l.Importe = Monedas::Redondea_Decimales(neto ? l.Importe / (1 + l.Tasa.value_or(0) * 0.01) : l.Importe, 2);
    }
}

namespace {

// What the rows of the sale documents among `origenes` add up to.
std::optional<Ventas_Dia::Documento> lineasDeOrigenes(platform::Database& db, const std::vector<Cobros_Registro::Clave>& origenes)
{
    Ventas_Dia::Documento suma;
    for (const Cobros_Registro::Clave& o : origenes) {
        if (!Cobros_Registro::Es_Venta(o.Tipo))
            continue;
        const auto suya = lineasSuma(db, o, QString(), {});
        if (!suya)
            return std::nullopt;
        lineasSuma(suma, *suya, 1);
    }
    return suma;
}

// The days a document's own sale was recorded on, with what each recorded.
std::optional<std::vector<std::pair<QString, qint64>>> lineasDias(platform::Database& db, const Cobros_Registro::Clave& Doc)
{
    auto q = db.prepare(QStringLiteral("SELECT Fecha, SUM(%1) FROM Cobros WHERE %2 AND Clase = 0 GROUP BY Fecha HAVING SUM(%1) <> 0")
                            .arg(Cobros_Registro::Columna_Importe(), kLineasClave));
    if (!q || !q->bind(lineasClave(Doc)))
        return std::nullopt;
    std::vector<std::pair<QString, qint64>> dias;
    while (q->next())
        dias.emplace_back(q->text(0), q->integer(1));
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return dias;
}

// What the days of the documents among `docs` that are sales booked: their rows but those held on
// no day.
std::optional<Ventas_Dia::Documento> lineasVendidas(platform::Database& db, const std::vector<Cobros_Registro::Clave>& docs)
{
    Ventas_Dia::Documento suma;
    for (const Cobros_Registro::Clave& o : docs) {
        if (!Cobros_Registro::Es_Venta(o.Tipo))
            continue;
        const auto suya = lineasSuma(db, o, QStringLiteral(" AND Fecha <> ?"), {kLineasNingunDia});
        if (!suya)
            return std::nullopt;
        lineasSuma(suma, *suya, 1);
    }
    return suma;
}

bool lineasSigue(platform::Database& db, const Cobros_Registro::Clave& Doc);

// A new credit note (`Doc`, as `escrito` holds it) that gives back the whole of `Origen`, a
// document holding the sales of others: it gives back on its day what Origen and those sales
// booked, line by line (a net price worked back from a price with VAT cannot give back each
// line's cents), and holds the rest of what it stores on no day, a row even of nothing, so that
// its day is read from its rows. False in `hecho` when that is not its case (part of Origen given
// back, or on more than one day): it is followed as any other.
bool lineasAbonoEntero(platform::Database& db, const Cobros_Registro::Clave& Doc, const Cobros_Registro::Clave& Origen,
                       const Ventas_Dia::Documento* escrito, bool& hecho)
{
    hecho = false;
    if (!Cobros_Registro::Es_Venta(Origen.Tipo))
        return true;
    auto cadena = lineasOrigenes(db, Origen);
    if (!cadena)
        return false;
    if (std::none_of(cadena->begin(), cadena->end(), [](const Cobros_Registro::Clave& o) { return Cobros_Registro::Es_Venta(o.Tipo); }))
        return true;
    cadena->insert(cadena->begin(), Origen);
    // (the farthest first, as a save of Origen would follow them)
    for (auto o = cadena->rbegin(); o != cadena->rend(); ++o)
        if (Cobros_Registro::Es_Venta(o->Tipo) && !lineasSigue(db, *o))
            return false;
    auto propio = lineasGuardado(db, Doc, escrito);
    const auto origen = lineasGuardado(db, Origen);
    if (!propio || !origen)
        return true;
    // The whole of it: the exact negative of Origen as stored.
    Ventas_Dia::Documento resto = *propio;
    lineasSuma(resto, *origen, 1);
    if (resto.A_Pagar != 0 || !resto.Lineas.empty())
        return true;
    const auto vendido = lineasVendidas(db, *cadena);
    if (!vendido)
        return false;
    if (propio->A_Pagar == 0 || vendido->A_Pagar != -propio->A_Pagar)
        return true;
    const auto dias = lineasDias(db, Doc);
    if (!dias)
        return false;
    if (dias->size() != 1 || dias->front().second != propio->A_Pagar)
        return true;
    Ventas_Dia::Documento vuelta;
    lineasSuma(vuelta, *vendido, -1);
    resto = *propio;
    lineasSuma(resto, vuelta, -1);
    hecho = true;
    return lineasAnade(db, Doc, dias->front().first, vuelta)
           && db.execute(QStringLiteral("INSERT INTO Cobros_Lineas (Fecha, Ano, Tipo, Numero, Serie, Datos) VALUES (?, ?, ?, ?, ?, ?)"),
                         QVariantList {kLineasNingunDia} + lineasClave(Doc) + QVariantList {lineasTexto(resto)});
}

// A stored document with no rows yet, whose sources (`origenes`, nearest first) are followed: its
// rows hold what it holds beyond them, on its one day of sales, else as held over several.
bool lineasEmpieza(platform::Database& db, const Cobros_Registro::Clave& Doc, const std::vector<Cobros_Registro::Clave>& origenes,
                   const Ventas_Dia::Documento* escrito)
{
    auto propio = lineasGuardado(db, Doc, escrito);
    if (!propio)
        return true;
    const auto suyas = lineasDeOrigenes(db, origenes);
    if (!suyas)
        return false;
    lineasSuma(*propio, lineasPliega(*suyas), -1);
    // The days its own sale was recorded on: one alone holds it all.
    auto leidos = lineasDias(db, Doc);
    if (!leidos)
        return false;
    std::vector<std::pair<QString, qint64>>& dias = *leidos;
    const auto inserta = [&db, &Doc](const QString& dia, const Ventas_Dia::Documento& d) {
        return db.execute(QStringLiteral("INSERT INTO Cobros_Lineas (Fecha, Ano, Tipo, Numero, Serie, Datos) VALUES (?, ?, ?, ?, ?, ?)"),
                          QVariantList {dia} + lineasClave(Doc) + QVariantList {lineasTexto(d)});
    };
    // A day it gives back exactly what its sources sold that day (a sale it carries, recorded on
    // the source's day and given back there) gives back their lines of that day: they cancel
    // there, and what it holds beyond them is of its other days.
    bool devuelto = false;
    for (auto dia = dias.begin(); dia != dias.end();) {
        Ventas_Dia::Documento vuelta;
        for (const Cobros_Registro::Clave& o : origenes) {
            if (!Cobros_Registro::Es_Venta(o.Tipo))
                continue;
            const auto suya = lineasSuma(db, o, QStringLiteral(" AND Fecha = ?"), {dia->first});
            if (!suya)
                return false;
            lineasSuma(vuelta, *suya, -1);
        }
        if (vuelta.A_Pagar == 0 || vuelta.A_Pagar != dia->second) {
            ++dia;
            continue;
        }
        if (!inserta(dia->first, vuelta))
            return false;
        lineasSuma(*propio, vuelta, -1);
        devuelto = true;
        dia = dias.erase(dia);
    }
    if (devuelto && dias.empty() && lineasVacio(*propio))
        return true;
    // (none: what it holds, if anything, is sold on no day, and no day reads it)
    const bool unDia = dias.size() == 1 && dias.front().second == propio->A_Pagar;
    const QString dia = dias.empty() ? kLineasNingunDia : unDia ? dias.front().first : QString();
    // (a row even of nothing: the document is followed from now on)
    return inserta(dia, *propio);
}

// Whether a document is followed already, else its sources (nearest first); `ok` false when they
// could not be read.
struct LineasPendiente {
    bool ok = false;
    bool seguido = false;
    std::vector<Cobros_Registro::Clave> origenes;
};
LineasPendiente lineasPendiente(platform::Database& db, const Cobros_Registro::Clave& Doc)
{
    LineasPendiente p;
    const auto tiene = lineasTiene(db, Doc);
    if (!tiene)
        return p;
    p.seguido = *tiene;
    if (!p.seguido) {
        auto origenes = lineasOrigenes(db, Doc);
        if (!origenes)
            return p;
        p.origenes = std::move(*origenes);
    }
    p.ok = true;
    return p;
}

// The same of a document that may be followed already.
bool lineasSigue(platform::Database& db, const Cobros_Registro::Clave& Doc)
{
    const LineasPendiente p = lineasPendiente(db, Doc);
    return p.ok && (p.seguido || lineasEmpieza(db, Doc, p.origenes, nullptr));
}

} // namespace

bool Completa(platform::Database& db, const Cobros_Registro::Clave& Doc, const Ventas_Dia::Documento* Escrito,
              const Cobros_Registro::Clave* Abono_De)
{
    if (!Cobros_Registro::Es_Venta(Doc.Tipo) || Doc.Numero < 1 || !Cobros_Registro::Hay_Registro(db))
        return true;
    if (!lineasTabla(db))
        return false;
    const LineasPendiente p = lineasPendiente(db, Doc);
    if (!p.ok || p.seguido)
        return p.ok;
    if (Abono_De && p.origenes.empty()) {
        bool hecho = false;
        if (!lineasAbonoEntero(db, Doc, *Abono_De, Escrito, hecho))
            return false;
        if (hecho)
            return true;
    }
    // The documents whose sales it holds first, the farthest first: it holds what they do not.
    for (auto o = p.origenes.rbegin(); o != p.origenes.rend(); ++o)
        if (Cobros_Registro::Es_Venta(o->Tipo) && !lineasSigue(db, *o))
            return false;
    return lineasEmpieza(db, Doc, p.origenes, Escrito);
}

bool Anota(platform::Database& db, const Cobros_Registro::Clave& Doc, const QDate& Dia, const std::optional<QDate>& Antes,
           const QDate& Fecha)
{
    if (!Cobros_Registro::Es_Venta(Doc.Tipo) || !db.tableExists(kTabla))
        return true;
    const auto tiene = lineasTiene(db, Doc);
    if (!tiene)
        return false;
    if (!*tiene)
        return true;
    // Re-dated: its old date's row goes to the new one.
    if (Antes && Fecha.isValid() && *Antes != Fecha) {
        const QString antes = Antes->toString(kLineasDia);
        const auto movida = lineasSuma(db, Doc, QStringLiteral(" AND Fecha = ?"), {antes});
        if (!movida
            || !db.execute(QStringLiteral("DELETE FROM Cobros_Lineas WHERE %1 AND Fecha = ?").arg(kLineasClave),
                           lineasClave(Doc) + QVariantList {antes})
            || !lineasAnade(db, Doc, Fecha.toString(kLineasDia), *movida))
            return false;
    }
    const auto ahora = lineasGuardado(db, Doc);
    if (!ahora)
        return true;
    // What it and the documents whose sales it holds kept so far.
    const auto hasta = lineasSuma(db, Doc, QString(), {});
    const auto origenes = lineasOrigenes(db, Doc);
    const auto suyas = origenes ? lineasDeOrigenes(db, *origenes) : std::nullopt;
    if (!hasta || !suyas)
        return false;
    // (a part one of them holds and the other gives back cancels; what is left folds into its
    // article's line)
    Ventas_Dia::Documento todo = *hasta;
    lineasSuma(todo, *suyas, 1, true);
    todo = lineasPliega(std::move(todo));
    Ventas_Dia::Documento cambio = *ahora;
    lineasSuma(cambio, todo, -1);
    // A change of no line that moved the payable (a final discount typed anew): its lines given
    // back at their old shares and taken at their new ones, so the day keeps its articles.
    if (cambio.Lineas.empty() && cambio.A_Pagar != 0 && suyas->Lineas.empty()) {
        Ventas_Dia::Documento antes = std::move(todo);
        for (const Ventas_Dia::Linea& l : ahora->Lineas) {
            if (!l.Del_Pagable)
                continue;
            const auto x = std::find_if(antes.Lineas.begin(), antes.Lineas.end(), [&l](const Ventas_Dia::Linea& a) {
                return a.Del_Pagable && a.Codigo.compare(l.Codigo, Qt::CaseInsensitive) == 0 && lineasMismaTasa(a.Tasa, l.Tasa)
                       && lineasCero(platform::textValue(a.Cantidad) - platform::textValue(l.Cantidad));
            });
            if (x == antes.Lineas.end())
                continue;
            const qint64 diferencia = *l.Del_Pagable - *x->Del_Pagable;
            antes.Lineas.erase(x);
            if (diferencia != 0)
                lineasParte(cambio, l, diferencia);
        }
    }
    return lineasAnade(db, Doc, Dia.toString(kLineasDia), cambio);
}

bool Devuelve(platform::Database& db, const Cobros_Registro::Clave& Doc, const QDate& Hoy, const QString& Serie_Retirada)
{
    if (!Cobros_Registro::Es_Venta(Doc.Tipo) || !db.tableExists(kTabla))
        return true;
    const auto tiene = lineasTiene(db, Doc);
    if (!tiene)
        return false;
    if (!*tiene)
        return true;
    const QString hoy = Hoy.toString(kLineasDia);
    // (the rows held over several days, dated "", are earlier; what it held on no day, no day
    // gave, and none takes back)
    const auto antes = lineasSuma(db, Doc, QStringLiteral(" AND Fecha < ? AND Fecha <> ?"), {hoy, kLineasNingunDia});
    if (!antes
        || !db.execute(QStringLiteral("DELETE FROM Cobros_Lineas WHERE %1 AND Fecha >= ?").arg(kLineasClave),
                       lineasClave(Doc) + QVariantList {hoy}))
        return false;
    Ventas_Dia::Documento vuelta;
    lineasSuma(vuelta, *antes, -1);
    return lineasAnade(db, Doc, hoy, vuelta)
           && db.execute(QStringLiteral("UPDATE Cobros_Lineas SET Serie = ? WHERE %1").arg(kLineasClave),
                         QVariantList {Serie_Retirada} + lineasClave(Doc));
}

bool Mueve(platform::Database& db, const Cobros_Registro::Clave& Antes, const Cobros_Registro::Clave& Ahora)
{
    if (!db.tableExists(kTabla))
        return true;
    return db.execute(QStringLiteral("UPDATE Cobros_Lineas SET Ano = ?, Tipo = ?, Numero = ?, Serie = ? WHERE %1").arg(kLineasClave),
                      lineasClave(Ahora) + lineasClave(Antes));
}

bool Lee(platform::Database& db, const QDate& Desde, const QDate& Hasta,
         const std::function<void(const QDate&, const Cobros_Registro::Clave&, Ventas_Dia::Documento&&)>& cada)
{
    if (!db.tableExists(kTabla))
        return true;
    // A document of one row, whose sales no other holds nor it those of others, holds what it
    // stores: its days read it as stored, the row left unread.
    QString cambiados = QStringLiteral(" AND (EXISTS (SELECT 1 FROM Cobros_Lineas x WHERE x.Numero = c.Numero AND x.Serie = c.Serie AND "
                                       "x.Ano = c.Ano AND x.Tipo = c.Tipo AND x.rowid <> c.rowid)");
    if (db.tableExists(QStringLiteral("Cobros_Pasos")))
        cambiados += QStringLiteral(" OR EXISTS (SELECT 1 FROM Cobros_Pasos p WHERE p.Numero = c.Numero AND p.Serie = c.Serie AND "
                                    "p.Ano = c.Ano AND p.Tipo = c.Tipo) OR EXISTS (SELECT 1 FROM Cobros_Pasos p WHERE p.Numero_Destino "
                                    "= c.Numero AND p.Serie_Destino = c.Serie AND p.Ano_Destino = c.Ano AND p.Tipo_Destino = c.Tipo)");
    cambiados += u')';
    // (each part by the date's index)
    auto q = db.prepare(QStringLiteral("SELECT Fecha, Ano, Tipo, Numero, Serie, Datos FROM Cobros_Lineas c WHERE Fecha >= ? AND Fecha < ?%1 "
                                       "UNION ALL SELECT Fecha, Ano, Tipo, Numero, Serie, Datos FROM Cobros_Lineas c WHERE Fecha = ''%1")
                            .arg(cambiados));
    if (!q || !q->bind({Desde.toString(kLineasDia), Hasta.toString(kLineasDia)}))
        return false;
    while (q->next()) {
        auto d = Ventas_Dia::Documento_De_Texto(q->text(5));
        if (!d)
            continue;
        const QString fecha = q->text(0);
        cada(fecha.isEmpty() ? QDate() : QDate::fromString(fecha, kLineasDia),
             {int(q->integer(1)), q->text(2), q->integer(3), q->text(4)}, std::move(*d));
    }
    return q->lastErrorKind() == platform::DbError::None;
}

} // namespace Cobros_Lineas
