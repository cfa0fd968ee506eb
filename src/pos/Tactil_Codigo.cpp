#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Consultas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Impuestos.h"
#include "masters/Rebajas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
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

std::unique_ptr<platform::Recordset> tactilBuscaArticulo(platform::Database& db, const QString& codigo)
{
    return db.openRecordset(QStringLiteral("SELECT CBarras, Concepto, PVPTickets1, PVPTickets2, ImpVenta FROM Arts "
                                           "WHERE CBarras = ? LIMIT 1"),
                            {codigo});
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

QString Introduce_Codigo(platform::Database& db, Ticket& t)
{
    const QString T = t.Visor;

    // By code, then by supplier reference. A lookup that failed (another till holds the file)
    // is no unknown code: no line is made and the code stays for another try.
    QString codigo = T;
    auto art = tactilBuscaArticulo(db, T);
    if (!art)
        return tactilArticuloIlegible(t);
    if (art->eof()) {
        art.reset();
        const QString R = Arts::Devuelve_Codigo_Segun_Referencia(db, T);
        // A statement this file's layout refuses is no failure to read: the code is unknown.
        const platform::DbError fallo = db.lastErrorKind();
        if (fallo != platform::DbError::None && fallo != platform::DbError::Other)
            return tactilArticuloIlegible(t);
        if (!R.isEmpty()) {
            art = tactilBuscaArticulo(db, R);
            if (!art)
                return tactilArticuloIlegible(t);
            codigo = R;
        }
    }
    Fila& f = tactilEntradaCodigo(t);
    const bool hallado = art && !art->eof();
    const QString sinEspacios = QString(T).remove(u' ');

    if (hallado) {
        // The line takes the article's own code, so that its stock moves whatever was typed.
        f[0] = codigo;
        f[1] = u' ' + art->text(QStringLiteral("Concepto"));
        if (!t.Precio_Tecleado) {
            const QString campo = QStringLiteral("PVPTickets") + (Basico::Moneda_Activa == QLatin1String("2") ? u'2' : u'1');
            f[3] = tactilCodigoFormato(art->number(campo));   // a null price reads 0
        }
        const double P = tactilCodigoCelda(f[3]);
        const double D = Rebajas::Devuelve_Descuento_Rebaja(db, codigo, -1);
        if (D > t.Descuento_Lineas)
            t.Descuento_Lineas = D;
        if (t.Descuento_Lineas != 0)
            f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
        const double U = tactilCodigoCelda(f[2]);
        f[5] = tactilCodigoFormato((1 - tactilCodigoCelda(f[4]) * 0.01) * (P * U));
        if (t.Nivel_Precio_Ticket > 1 && db.tableExists(QStringLiteral("NivelesP")))
            Aplica_Nivel_Precio(db, t, codigo, t.Nivel_Precio_Ticket, t.Descuento_Lineas);
        t.Tasa_Articulo = art->isNull(QStringLiteral("ImpVenta"))
                              ? double(Impuestos::Devuelve_Tasa_Defecto(db))
                              : platform::textValue(art->text(QStringLiteral("ImpVenta")).trimmed());
    } else if (CBarExt::Activo_Otro_Codigo() && CBarExt::Es_Codigo_Externo(sinEspacios)) {
        // A scale label carries its own amount.
        f[0] = T;
        f[1] = CBarExt::Devuelve_Concepto(sinEspacios);
        const double A = CBarExt::Devuelve_Importe(sinEspacios);
        f[3] = tactilCodigoFormato(A);
        if (t.Descuento_Lineas != 0)
            f[4] = Basico::Numero_SQL(t.Descuento_Lineas);
        f[5] = tactilCodigoFormato((1 - tactilCodigoCelda(f[4]) * 0.01) * A);
        t.Tasa_Articulo = Impuestos::Devuelve_Tasa_Defecto(db);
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
        t.Tasa_Articulo = Impuestos::Devuelve_Tasa_Defecto(db);
    }
    art.reset();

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
