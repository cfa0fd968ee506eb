/*
 * Loads a stored ticket into the till or prepares a new one, and tells whether the ticket has
 * changed since it was read. Muestra_Ticket empties the ticket, tries the file of its year and,
 * when nothing is found there, fills in today's defaults. ID carries the outcome: the ticket's
 * number when it was loaded, -1 when it is not stored, and the closing question and the number
 * check both depend on it. The fingerprint taken at the end of loading is what later comparisons
 * are made against.
 */
#include "pos/Tactil.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>
#include <QStringList>

#include "foundation/ajustes_venta.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Arts_Unidad.h"
#include "masters/Contadores.h"
#include "masters/Impuestos.h"
#include "masters/NivelPrec.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"
#include "sales/Arts_Existencias.h"

namespace Tactil {

namespace {

// Empties the lines, the entry row and what the till shows of the previous ticket.
void tactilVaciaTicket(Ticket& t)
{
    // The lists are copied from a default Ticket instead of being cleared: loading appends with
    // push_back while lines are read from index 1, so index 0 has to stay occupied.
    const Ticket limpio;
    t.Codigos_Lineas = limpio.Codigos_Lineas;
    t.Conceptos_Lineas = limpio.Conceptos_Lineas;
    t.Unidades_Lineas = limpio.Unidades_Lineas;
    t.Precios_Lineas = limpio.Precios_Lineas;
    t.Descuentos_Lineas = limpio.Descuentos_Lineas;
    t.Tasas_Lineas = limpio.Tasas_Lineas;
    t.Totales_Lineas = limpio.Totales_Lineas;
    t.Articulos_Lineas = limpio.Articulos_Lineas;
    t.Num_Lineas = 0;
    t.Total_Texto.clear();
    t.Cobro.Limpia();
    t.Pendiente_Pago = false;
    t.Debido_Leido = 0;
    t.Precio_Tecleado = false;
    t.Descuento_Lineas = Universal::Descuento_Defecto();
    t.Descuento_Abs = 0;
    t.Retencion = 0;
    t.Obra.clear();
    t.Iva_Fijado = -1;
    t.REq_Fijado = -1;
    t.Tasa_Documento = Basico::Tasas_Impuestos[1];
    t.Tasa_Defecto = Basico::Tasas_Impuestos[1];
    t.Tipo_Descuento.clear();
    t.Huella_Grabada.clear();
    // -1 means no stored ticket was read; loading one from a file without the Sello column sets 0
    // instead.
    t.Sello_Leido = -1;
}

// Reads the stored ticket into `t`. nullopt when the file cannot be read, false when the ticket
// is not stored.
std::optional<bool> tactilCargaGuardado(Ticket& t)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(t.Ano));
    // A year without a file simply has no such ticket, which is false; nullopt is kept for a file
    // or query that fails.
    if (!QFileInfo::exists(ruta))
        return false;
    auto db = platform::Database::open(ruta);
    if (!db)
        return std::nullopt;
    auto cab = db->openRecordset(QStringLiteral("SELECT * FROM GralTicket WHERE Numero = ? AND Serie = ?"),
                                 {t.Numero_Ticket, t.Serie});
    if (!cab)
        return std::nullopt;
    if (cab->eof())
        return false;
    auto det = db->openRecordset(QStringLiteral("SELECT CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, TotalMon1, "
                                                "TotalMon2, Tasa FROM DetTicket WHERE Numero = ? AND Serie = ? ORDER BY rowid"),
                                 {t.Numero_Ticket, t.Serie});
    if (!det)
        return std::nullopt;
    const QDateTime fecha = platform::dateFromDb(cab->value(QStringLiteral("Fecha")));
    t.Fecha_Ticket = fecha.isValid() ? fecha.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // A ticket stored without a time takes the present one.
    t.Hora_Ticket = cab->text(QStringLiteral("Hora")).trimmed();
    if (t.Hora_Ticket.isEmpty())
        t.Hora_Ticket = platform::Clock::now().toString(QStringLiteral("hh:mm"));
    t.Cliente = cab->text(QStringLiteral("Cliente"));
    t.CodCli = cab->text(QStringLiteral("CodCli"));
    t.Dependiente = cab->text(QStringLiteral("Vendedor"));
    // A stored level below 1 is the article's own price, level 1.
    t.Nivel_Precio_Ticket = cab->isNull(QStringLiteral("NivelPrec"))
                                ? NivelPrec::Devuelve_Nivel_Defecto()
                                : std::max(1, int(cab->number(QStringLiteral("NivelPrec"))));
    t.Desglose = int(cab->number(QStringLiteral("Desglose")));
    // Drops the first character of the stored payment text; an empty text stays empty.
    t.FPago = cab->text(QStringLiteral("Pago")).mid(1);
    // A desk's final discount (a file without its columns holds none).
    if (cab->hasField(QStringLiteral("ImpTDescAbs")))
        t.Descuento_Abs = cab->number(QStringLiteral("ImpTDescAbs"));
    if (cab->hasField(QStringLiteral("Retencion")))
        t.Retencion = cab->number(QStringLiteral("Retencion"));
    if (cab->hasField(QStringLiteral("TDescAbs")))
        t.Tipo_Descuento = cab->text(QStringLiteral("TDescAbs"));
    // The rates a desk fixed by hand and its rate box (a file without their columns holds none).
    if (cab->hasField(QStringLiteral("IvaFijado")) && !cab->isNull(QStringLiteral("IvaFijado")))
        t.Iva_Fijado = cab->number(QStringLiteral("IvaFijado"));
    if (cab->hasField(QStringLiteral("REqFijado")) && !cab->isNull(QStringLiteral("REqFijado")))
        t.REq_Fijado = cab->number(QStringLiteral("REqFijado"));
    if (cab->hasField(QStringLiteral("Iva")) && !cab->isNull(QStringLiteral("Iva")))
        t.Tasa_Documento = cab->number(QStringLiteral("Iva"));
    // A desk's labour lines: the till neither shows nor changes them, its money takes them.
    if (db->tableExists(QStringLiteral("ObraTicket"))) {
        auto obra = db->openRecordset(QStringLiteral("SELECT Total FROM ObraTicket WHERE Numero = ? AND Serie = ? ORDER BY rowid"),
                                      {t.Numero_Ticket, t.Serie});
        if (!obra)
            return std::nullopt;
        for (; !obra->eof(); obra->moveNext())
            t.Obra.push_back(obra->number(QStringLiteral("Total")));
        // The default rate is looked up only when there are labour lines; otherwise the value set
        // on emptying the ticket stays.
        if (!t.Obra.empty())
            t.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto();
    }
    for (int k = 1; k <= 3; ++k)
        t.Cobro.Pon(k, cab->text(QStringLiteral("FPago%1").arg(k)), cab->number(QStringLiteral("IPago%1").arg(k)));
    // Picks the column pair for prices and totals: "2" reads PVPMon2 and TotalMon2, any other
    // value reads PVPMon1 and TotalMon1.
    const QString moneda = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    // A line is taken as an article when its code is on file now (unreadable: a free line).
    std::unique_ptr<platform::Database> articulos;
    bool abierta = false;
    const auto esArticulo = [&](const QString& codigo) {
        if (codigo.isEmpty())
            return false;
        // exchange returns the old flag, so the articles file is opened at the first non-empty
        // code and only once. If that fails, it is not tried again for each line and they all
        // count as free lines.
        if (!std::exchange(abierta, true))
            articulos = Arts::abreArticulos(false);
        return articulos && Arts::Hay_Articulo(*articulos, codigo).value_or(false);
    };
    int n = 0;
    for (; !det->eof(); det->moveNext()) {
        ++n;
        const QString codigo = det->text(QStringLiteral("CBarras"));
        t.Articulos_Lineas.push_back(esArticulo(codigo));
        t.Codigos_Lineas.push_back(codigo);
        t.Conceptos_Lineas.push_back(det->text(QStringLiteral("Concepto")));
        t.Unidades_Lineas.push_back(platform::textValue(det->text(QStringLiteral("Cantidad")).trimmed()));
        t.Precios_Lineas.push_back(platform::textValue(det->text(QStringLiteral("PVPMon") + moneda).trimmed()));
        t.Descuentos_Lineas.push_back(platform::textValue(det->text(QStringLiteral("Dto")).trimmed()));
        t.Tasas_Lineas.push_back(det->number(QStringLiteral("Tasa")));
        t.Totales_Lineas.push_back(platform::textValue(det->text(QStringLiteral("TotalMon") + moneda).trimmed()));
    }
    // Must be set before the fingerprint is taken, because Huella walks the lines up to this
    // count.
    t.Num_Lineas = n;
    t.ID = t.Numero_Ticket;
    Muestra_Total(t);
    const double pagado = t.Cobro.IPago1 + t.Cobro.IPago2 + t.Cobro.IPago3;
    // Half a cent of tolerance absorbs rounding: for a total of 10.00, 9.996 paid counts as
    // settled, while 9.99 leaves the ticket pending.
    t.Pendiente_Pago = Total_Mostrado(t) > pagado + 0.005;
    t.Debido_Leido = Debido_Ticket(t.FPago, Total_Mostrado(t), t.Cobro);
    // Taken once every field it covers is loaded; a covered field filled in after this point would
    // make an untouched ticket look changed.
    t.Huella_Grabada = Huella(t);
    t.Sello_Leido = cab->hasField(QStringLiteral("Sello")) ? cab->value(QStringLiteral("Sello")).toLongLong() : 0;
    return true;
}

} // namespace

// Joins customer, seller, series and the lines into one text, split by a control character so that
// neighbouring fields do not run together. Payments, ticket discounts and line totals are left
// out, so changing only those does not count as a change. Fifteen significant digits hide
// floating-point noise: 0.1 + 0.2 and 0.3 both give "0.3".
QString Huella(const Ticket& t)
{
    QStringList partes{t.Cliente, t.Dependiente, t.Serie, QString::number(t.Num_Lineas)};
    const auto numero = [](double v) { return QString::number(v, 'g', 15); };
    for (int i = 1; i <= t.Num_Lineas; ++i)
        partes << t.Codigos_Lineas[i] << t.Conceptos_Lineas[i] << numero(t.Unidades_Lineas[i])
               << numero(t.Precios_Lineas[i]) << numero(t.Descuentos_Lineas[i]) << numero(t.Tasas_Lineas[i]);
    return partes.join(QChar(0x1f));
}

bool Cambiado_Desde_Grabado(const Ticket& t)
{
    // A ticket that is not stored has nothing to be compared with, so it is never reported as
    // changed; Pregunta_Cierre tests that case itself.
    return t.ID != -1 && Huella(t) != t.Huella_Grabada;
}

bool Pregunta_Cierre(const Ticket& t)
{
    // Without lines there is no question, whether the ticket is stored or not.
    return t.Num_Lineas >= 1 && (t.ID == -1 || Cambiado_Desde_Grabado(t));
}

// Returns false when the stored ticket could not be read or the year's file could not be created.
// The ticket is then still set up as a new one, so callers need the result to tell a failure from
// a number that is merely not stored.
bool Muestra_Ticket(Ticket& t)
{
    tactilVaciaTicket(t);
    bool leido = true;
    if (t.Numero_Ticket != -1) {
        const auto guardado = tactilCargaGuardado(t);
        if (guardado && *guardado) {
            Nueva_Linea_Entrada(t);
            return true;
        }
        // A read that failed halfway may already have filled in the header or the labour lines, so
        // everything is emptied again before the new ticket is built.
        tactilVaciaTicket(t);
        leido = guardado.has_value();
    }
    const QDate hoy = platform::Clock::today();
    // A new ticket belongs to the current year, even when the number was looked for in an earlier
    // one.
    t.Ano = hoy.year();
    // The till that first meets a new year asks its question before numbering in it.
    Basico::Atiende_Ano_Nuevo();
    if (Basico::Crea_Base_Ano(t.Ano) == Basico::Resultado_Creacion::Fallida)
        leido = false;
    // Only -1 asks for a number here; a number that was given but not found stays as it is.
    if (t.Numero_Ticket == -1) {
        // After a failure the year's connection is not used, and the number comes from the
        // overload that takes no database.
        platform::Database* db = leido ? Conexion_Venta(t.Ano) : nullptr;
        t.Numero_Ticket = (db ? Contadores::Devuelve_Ultimo(*db, QStringLiteral("Ticket"), t.Serie)
                              : Contadores::Devuelve_Ultimo(QStringLiteral("Ticket"), t.Serie))
                          + 1;
    }
    t.ID = -1;
    t.Fecha_Ticket = hoy.toString(QStringLiteral("dd/MM/yyyy"));
    t.Hora_Ticket.clear();
    t.Cliente = ConfTicket::Devuelve_Cliente_Defecto(t.Serie).value_or(QString());
    t.CodCli.clear();
    t.Dependiente = Basico::Vendedor_Actual;
    t.Nivel_Precio_Ticket = NivelPrec::Devuelve_Nivel_Defecto();
    t.FPago = QStringLiteral("Efectivo");
    t.Desglose = 0;
    Nueva_Linea_Entrada(t);
    return leido;
}

void Cambia_Serie(Ticket& t, bool Nuevo_Numero)
{
    // While the ticket is being shown the flag is off, so a nested call caused by the series
    // changing returns at once instead of loading again.
    if (!t.Cambio_Serie_Activo)
        return;
    t.Cambio_Serie_Activo = false;
    // Without a new number, the same number is looked up in the newly chosen series.
    if (Nuevo_Numero)
        t.Numero_Ticket = Contadores::Devuelve_Ultimo(QStringLiteral("Ticket"), t.Serie) + 1;
    Muestra_Ticket(t);
    t.Cambio_Serie_Activo = true;
}

void Restaura(Ticket& t)
{
    // With -1, Muestra_Ticket skips the stored read and takes the next number of the series.
    t.Numero_Ticket = -1;
    t.ID = -1;
    Muestra_Ticket(t);
}

// Moves an unstored ticket on to the first free number of its series: if 5 and 6 are taken, 5
// becomes 7. Stored tickets keep theirs. Returns false when a query fails, leaving the number at
// the last one tried.
bool Revisa_Numero(platform::Database& db, Ticket& t)
{
    if (t.ID != -1)
        return true;
    if (t.Numero_Ticket < 1)
        t.Numero_Ticket = 1;
    for (;;) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM GralTicket WHERE Numero = ? AND Serie = ? LIMIT 1"),
                                       {t.Numero_Ticket, t.Serie});
        // No value comes back both when the number is free and when the query fails; the error
        // kind tells them apart.
        if (!hay.isValid())
            return db.lastErrorKind() == platform::DbError::None;
        ++t.Numero_Ticket;
    }
}

void Revisa_Numero(Ticket& t)
{
    if (t.ID != -1)
        return;
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(t.Ano));
    // Without a file for the year no number can be taken, so the ticket keeps its own.
    if (!QFileInfo::exists(ruta))
        return;
    if (platform::Database* db = Conexion_Venta(t.Ano))
        Revisa_Numero(*db, t);
}

} // namespace Tactil
