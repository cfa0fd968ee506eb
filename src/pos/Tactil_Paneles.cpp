#include "pos/Tactil.h"

#include <QFileInfo>
#include <functional>

#include "foundation/ajustes_venta.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/descuento_tecleado.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Impuestos.h"
#include "platform/database.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"

// The till's seller and customer lists and its family and article panels.
namespace Tactil {

namespace {

QString tactilImagenPanel(const QString& ruta)
{
    return QFileInfo(ruta).isFile() ? ruta : QString();
}

// The range and total labels of a page.
// `uno` and `varios`: the word for one and for any other count ("(1 artículo)", "(30 artículos)").
void tactilRotulos(Pagina_Panel& p, int B, int P, int total, const char* uno, const char* varios)
{
    const int ultimo = std::min(B * P, total);
    p.Rango = QStringLiteral("%1 a %2").arg((P - 1) * B + 1).arg(ultimo);
    p.Total = QStringLiteral("(%1 %2)").arg(total).arg(QString::fromUtf8(total == 1 ? uno : varios));
}

// Walks the rows of a panel's query for page P of B buttons: `leida` runs on every row read
// (the first one past the page included), `dePagina` on each row of the page and tells whether
// it took a button. Siguiente when a row lies past the page.
void tactilRecorrePagina(platform::Recordset& rs, Pagina_Panel& p, int B, int P, const std::function<void()>& leida,
                         const std::function<bool()>& dePagina)
{
    int contador = 1;
    bool lleno = false;
    for (; !rs.eof(); rs.moveNext()) {
        leida();
        if (contador > B * P) {
            lleno = true;
            break;
        }
        if (contador <= (P - 1) * B) {
            ++contador;
            continue;
        }
        if (dePagina())
            ++contador;
    }
    p.Siguiente = lleno;
}

} // namespace

QStringList Lista_Nombres(const QString& Tabla, const QString& Serie)
{
    // The table comes only from this fixed pair.
    if (Tabla != QLatin1String("Vendedores") && Tabla != QLatin1String("Clientes"))
        return {};
    QStringList nombres;
    if (Tabla == QLatin1String("Clientes"))
        nombres << QStringLiteral("Introducir nuevo") << ConfTicket::Devuelve_Cliente_Defecto(Serie).value_or(QString());
    auto db = Basico::abreVentas();
    if (!db)
        return nombres;
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM %1 WHERE Nombre IS NOT NULL ORDER BY Nombre").arg(Tabla));
    if (!rs)
        return nombres;
    for (; !rs->eof(); rs->moveNext())
        nombres << rs->text(QStringLiteral("Nombre"));
    return nombres;
}

void Fija_Cliente(platform::Database& ventas, Ticket& t, const QString& Nombre, const QString& Codigo)
{
    // The customer of the code chosen, under the name it bears now; a name alone, the first
    // customer of that name, or none. A code no customer has now (deleted meanwhile) stays, so
    // that the save refuses it rather than give the sale to another customer of the name.
    t.Cliente = Nombre;
    t.CodCli = Codigo;
    double descuento = Universal::Descuento_Defecto();
    // A customer listed by its code that left it since (a new code, deleted), or whose code went to
    // another: kept as chosen, no other card's data taken, for the save to refuse naming the change.
    if (!Codigo.isEmpty() && !Nombre.isEmpty()) {
        const auto elegido = Clientes::Cliente_Elegido(ventas, Codigo, Nombre, {});
        if (!elegido || (elegido->estado != Clientes::Elegido::Mismo && elegido->estado != Clientes::Elegido::Renombrado)) {
            t.Descuento_Lineas = descuento;
            t.Nivel_Precio_Ticket = 1;
            return;
        }
    }
    auto rs = Codigo.isEmpty()
        ? ventas.openRecordset(QStringLiteral("SELECT Codigo, Nombre, Descuento, NivelPrec FROM Clientes WHERE Nombre = ? "
                                              "ORDER BY rowid LIMIT 1"),
                               {Nombre})
        : ventas.openRecordset(QStringLiteral("SELECT Codigo, Nombre, Descuento, NivelPrec FROM Clientes WHERE Codigo = ? "
                                              "ORDER BY rowid LIMIT 1"),
                               {Codigo});
    if (!rs || rs->eof()) {
        t.Descuento_Lineas = descuento;
        t.Nivel_Precio_Ticket = 1;
        return;
    }
    t.CodCli = rs->text(QStringLiteral("Codigo"));
    if (!Codigo.isEmpty())
        t.Cliente = rs->text(QStringLiteral("Nombre"));
    // A stored discount outside 0-100 % gives none.
    const double delCliente = double(Basico::real(*rs, QStringLiteral("Descuento")));
    if (Basico::Descuento_Valido(delCliente) && delCliente > descuento)
        descuento = delCliente;
    t.Descuento_Lineas = descuento;
    if (!rs->isNull(QStringLiteral("NivelPrec")))
        t.Nivel_Precio_Ticket = int(rs->number(QStringLiteral("NivelPrec")));
}

void Fija_Cliente(Ticket& t, const QString& Nombre, const QString& Codigo)
{
    auto db = Basico::abreVentas();
    if (db) {
        Fija_Cliente(*db, t, Nombre, Codigo);
        return;
    }
    t.Cliente = Nombre;
    t.CodCli.clear();
    t.Descuento_Lineas = Universal::Descuento_Defecto();
}

Pagina_Panel Carga_Familias(int B, int P)
{
    Pagina_Panel p;
    if (B < 1 || P < 1) {
        tactilRotulos(p, std::max(B, 0), std::max(P, 1), 0, "familia", "familias");
        return p;
    }
    auto db = Basico::abreVentas();
    int total = 0;
    if (db) {
        if (auto rs = db->openRecordset(QStringLiteral("SELECT nombre, Ruta FROM Familia ORDER BY nombre"))) {
            tactilRecorrePagina(*rs, p, B, P, [] {}, [&] {
                if (rs->isNull(QStringLiteral("nombre")))
                    return false;
                p.Textos << rs->text(QStringLiteral("nombre"));
                p.Imagenes << tactilImagenPanel(Arts::Ruta_Mostrada_Familia(rs->text(QStringLiteral("Ruta"))));
                return true;
            });
        }
        total = db->scalar(QStringLiteral("SELECT COUNT(Nombre) AS Contador FROM Familia")).toInt();
    }
    p.Anterior = P > 1;
    tactilRotulos(p, B, P, total, "familia", "familias");
    return p;
}

Pagina_Panel Carga_Articulos(Ticket& t, const QString& Familia, int B, int P)
{
    Pagina_Panel p;
    const Ticket limpio;
    t.Codigos_Botones = limpio.Codigos_Botones;
    t.Conceptos_Botones = limpio.Conceptos_Botones;
    t.Precios_Botones = limpio.Precios_Botones;
    t.Tasas_Botones = limpio.Tasas_Botones;
    t.Num_Articulos_Botones = 0;
    if (B < 1 || P < 1) {
        tactilRotulos(p, std::max(B, 0), std::max(P, 1), 0, "artículo", "artículos");
        return p;
    }
    auto db = Basico::abreVentas();
    int total = 0;
    if (db) {
        const QString precio = QStringLiteral("PVPTickets") + (Basico::Moneda_Activa == QLatin1String("2") ? u'2' : u'1');
        auto rs = db->openRecordset(QStringLiteral("SELECT cbarras, concepto, %1 AS Precio, ImpVenta, Ruta FROM Arts "
                                                   "WHERE Familia = ? ORDER BY concepto")
                                        .arg(precio),
                                    {Familia});
        if (rs) {
            const double tasaDefecto = Impuestos::Devuelve_Tasa_Defecto(*db);
            // Every row read keeps its article for the buttons, the one past the page too.
            const auto leida = [&] {
                t.Codigos_Botones.push_back(rs->text(QStringLiteral("cbarras")));
                t.Conceptos_Botones.push_back(rs->text(QStringLiteral("concepto")));
                t.Precios_Botones.push_back(double(Basico::real(*rs, QStringLiteral("Precio"))));
                t.Tasas_Botones.push_back(rs->isNull(QStringLiteral("ImpVenta"))
                                              ? tasaDefecto
                                              : platform::textValue(rs->text(QStringLiteral("ImpVenta")).trimmed()));
                ++t.Num_Articulos_Botones;
            };
            tactilRecorrePagina(*rs, p, B, P, leida, [&] {
                p.Textos << rs->text(QStringLiteral("concepto"));
                p.Imagenes << tactilImagenPanel(Arts::Ruta_Mostrada(rs->text(QStringLiteral("Ruta"))));
                return true;
            });
        }
        total = db->scalar(QStringLiteral("SELECT COUNT(concepto) AS Contador FROM Arts WHERE Familia = ?"), {Familia}).toInt();
    }
    p.Anterior = P > 1;
    tactilRotulos(p, B, P, total, "artículo", "artículos");
    return p;
}

} // namespace Tactil
