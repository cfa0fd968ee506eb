/*
 * Reads, checks, saves and deletes rows of the supplier table, and works out the codes they carry.
 * A card travels as one Ficha: Muestra fills it and remembers the row, code and box texts it read,
 * and Graba_Proveedor and Borrar rely on that memory to act on the same row, so a card must be
 * loaded before it is modified or deleted. Saving runs provMotivo, then provInserta or
 * provActualiza, then for a new supplier the counter raise, in one transaction. Messages and the
 * online change records come after the database work. The lookups by name share provBuscaPorNombre
 * and open their own connection.
 */
#include "masters/Provs.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "dialogs/Calendar.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "masters/Contadores.h"
#include "masters/Fichas_Cambios.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Provs {

// The order must follow the Campo enumeration, since box i is read from and written to entry i. A
// column added in one place needs the other, Num_Campos and the names in provNombreCaja as well.
const std::array<const char*, Num_Campos> Columnas = {
    "Población", "Proveedor", "Provincia", "PContacto", "Cif", "Calle", "Cpostal", "Tfno1", "Tfno2",
    "Movil", "Fax", "EMail", "Datos Bancarios", "Observaciones", "UCPtas", "UCEuros", "UCFecha", "Albaran",
};

namespace {

const QString kProvTabla = QStringLiteral("Proveedores");
const QString kProvContador = QStringLiteral("Proveedores");
const QString kProvNoGrabado = QStringLiteral("No se pudo guardar el proveedor.");
const QString kProvNoBorrado = QStringLiteral("No se pudo borrar el proveedor.");
const QString kProvNoEncontrado = QStringLiteral("No se encuentra el proveedor.");

QString provColumna(int i)
{
    return QString::fromUtf8(Columnas[size_t(i)]);
}

QString provColumnaSql(int i)
{
    // "Datos Bancarios" holds a space and would break the SQL without brackets. Recordset fields
    // are asked for by the bare name from provColumna instead.
    const QString c = provColumna(i);
    return c.contains(u' ') ? u'[' + c + u']' : c;
}

bool provEsImporte(int i)
{
    return i == Campo::UCPtas || i == Campo::UCEuros;
}

bool provNumeroValido(const QString& texto)
{
    // One decimal mark, point or comma, and no thousands separator: "1234,5", ",5" and "1e3" pass,
    // while "1.234,50" and an empty text do not. Graba_Proveedor therefore turns empty amounts
    // into "0" before this check.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*$)"));
    return forma.match(texto).hasMatch();
}

// The first value of a column for a supplier name; "" when none.
QString provBuscaPorNombre(const QString& columna, const QString& nombre)
{
    auto db = Basico::abreVentas();
    if (!db)
        return QString();
    // The column name is spliced into the statement, so it must be a fixed name from the code and
    // never typed text; the supplier name is bound as a parameter.
    auto rs = db->openRecordset(QStringLiteral("SELECT %1 FROM Proveedores WHERE Proveedor = ? ORDER BY rowid").arg(columna),
                                {nombre});
    if (!rs || rs->eof() || rs->isNull(columna))
        return QString();
    return rs->text(columna);
}

// A box's text as its column takes it: amounts as numbers, the date as a date, Null when empty.
QVariant provValor(const QString& texto, int i)
{
    if (texto.isEmpty())
        return QVariant();
    if (provEsImporte(i))
        return Basico::Numero_Tecleado(texto.trimmed());
    // (a stored date that reads as none stays its text)
    if (i == Campo::UCFecha) {
        // Keeping the unread text lets an old, odd date compare equal with itself in
        // provActualiza, so it does not look like a change of the user's.
        const auto fecha = Calendar::Lee_Fecha(texto);
        return fecha ? QVariant(*fecha) : QVariant(texto);
    }
    return texto;
}

QVariant provValor(const Ficha& ficha, int i)
{
    return provValor(ficha.Campos[size_t(i)], i);
}

// The name of box i on the card.
QString provNombreCaja(int i)
{
    static const std::array<const char*, Num_Campos> nombres = {
        "Población", "Proveedor", "Provincia", "P.Contacto", "Cif.", "Dirección", "C.Postal", "Tfno. 1", "Tfno. 2",
        "Móvil", "Fax", "E. Mail", "Datos Bancarios", "Observaciones", "R. Eq.", "Euros", "Fecha", "Cod. Albarán",
    };
    return QString::fromUtf8(nombres[size_t(i)]);
}

// Turns a stored value into the text its box shows, in a form provValor can turn back. Null and a
// column the table lacks both give an empty box.
QString provTexto(const platform::Recordset& rs, int i)
{
    const QString nombre = provColumna(i);
    if (!rs.hasField(nombre) || rs.isNull(nombre))
        return QString();
    const QVariant v = rs.value(nombre);
    if (i == Campo::UCFecha) {
        const QDateTime f = platform::dateFromDb(v);
        return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
    }
    // Fifteen significant digits hide the binary tail of a double, and the comma is the decimal
    // mark shown: 1234.5 becomes "1234,5". A value stored in another type is shown as it is.
    if (provEsImporte(i) && v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

struct Rechazo {
    QString texto;
    bool atencion = false;   // exclamation and "Atención", else a plain box
};

// The first reason the card cannot be saved (empty text when it can), read inside the save's
// transaction.
std::optional<Rechazo> provMotivo(platform::Database& db, const Ficha& ficha, bool* fallo)
{
    const bool nuevo = ficha.Estado == Modo::Nuevo;
    const QString& nombre = ficha.Campos[Campo::Proveedor];
    const QString& cif = ficha.Campos[Campo::Cif];
    bool codigoRepetido = false;
    bool nombreRepetido = false;
    bool cifRepetido = false;
    if (nuevo) {
        // Repeats are looked for only when adding. The whole table is walked in one pass,
        // comparing name and Cif exactly, case included.
        auto rs = db.openRecordset(QStringLiteral("SELECT Proveedor, Cif, Codigo FROM Proveedores"));
        if (!rs) {
            *fallo = true;
            // An empty result here does not mean the card is good: the caller must look at the
            // failure flag as well before it writes.
            return std::nullopt;
        }
        // The name is compared only when the general settings do not allow repeated supplier
        // names; the Cif and code checks do not depend on that setting.
        const bool miraNombre = !nombre.isEmpty() && !ConfGral::boRepite_Proveedores();
        for (; !rs->eof(); rs->moveNext()) {
            if (miraNombre && !rs->isNull(QStringLiteral("Proveedor")) && rs->text(QStringLiteral("Proveedor")) == nombre)
                nombreRepetido = true;
            if (!cif.isEmpty() && !rs->isNull(QStringLiteral("Cif")) && rs->text(QStringLiteral("Cif")) == cif)
                cifRepetido = true;
            // Codes compare without case (a1 is A1).
            if (!ficha.Codigo.isEmpty() && !rs->isNull(QStringLiteral("Codigo"))
                && rs->text(QStringLiteral("Codigo")).compare(ficha.Codigo, Qt::CaseInsensitive) == 0)
                codigoRepetido = true;
        }
    }
    bool importes = true;
    for (int i : {int(Campo::UCPtas), int(Campo::UCEuros)})
        importes = importes && provNumeroValido(ficha.Campos[size_t(i)]);
    const QString& fecha = ficha.Campos[Campo::UCFecha];
    const bool fechaBien = fecha.isEmpty() || Calendar::Lee_Fecha(fecha).has_value();

    // The order of these tests decides which message is shown, as only the first reason is
    // returned. A card repeating both a code and a Cif is told about the code.
    if (ficha.Codigo.isEmpty())
        return Rechazo{QStringLiteral("No se puede dejar el código en blanco."), true};
    if (codigoRepetido)
        return Rechazo{QStringLiteral("Ya existe un proveedor con dicho código."), true};
    if (cifRepetido)
        return Rechazo{QStringLiteral("Ya existe un proveedor con dicho Cif.")};
    if (nombreRepetido)
        return Rechazo{QStringLiteral("Ya existe un proveedor con dicho nombre.")};
    if (nombre.isEmpty())
        return Rechazo{QStringLiteral("Debe escribir algún nombre.")};
    if (!importes)
        return Rechazo{QStringLiteral("Alguna compra no es válida.")};
    if (!fechaBien)
        return Rechazo{QStringLiteral("Alguna fecha no es válida.")};
    return std::nullopt;
}

bool provInserta(platform::Database& db, const Ficha& ficha)
{
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < Num_Campos; ++i) {
        // An empty box is left out of the statement, so its column takes the default of the table.
        if (ficha.Campos[size_t(i)].isEmpty())
            continue;
        columnas << provColumnaSql(i);
        valores << provValor(ficha, i);
    }
    // These two are added whatever the boxes hold, so the column list is never empty and the
    // statement stays well formed.
    columnas << QStringLiteral("REq") << QStringLiteral("Codigo");
    valores << (ficha.Recargo ? 1 : 0) << ficha.Codigo;
    return db.execute(QStringLiteral("INSERT INTO Proveedores (%1) VALUES (%2)")
                          .arg(columnas.join(QStringLiteral(", ")),
                               QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      valores);
}

// Updates the loaded row; false with `*perdido` when it is no longer there, or with the refusal
// in `*cambiada` when another till changed a box the card changed.
bool provActualiza(platform::Database& db, const Ficha& ficha, bool* perdido, std::optional<QString>* cambiada)
{
    if (ficha.Leidos) {
        // IS also matches a Null code, which = never would. Asking for the code along with the
        // rowid avoids writing on a row whose code has changed since the card was loaded.
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Proveedores WHERE rowid = ? AND Codigo IS ?"),
                                   {ficha.Fila, ficha.Codigo_Cargado});
        if (!rs)
            return false;
        *perdido = rs->eof();
        if (*perdido)
            return false;
        // Three versions of each box meet here: what the card holds now, what Muestra read, and
        // what the row holds at this moment. All pass through provValor, so they are compared as
        // values of the same kind and not as differently written texts.
        Fichas::Escritura escritura;
        QHash<QString, QVariant> ahora;
        for (int i = 0; i < Num_Campos; ++i) {
            escritura.Caja(provColumna(i), provNombreCaja(i), provValor(ficha, i), provValor((*ficha.Leidos)[size_t(i)], i));
            ahora.insert(provColumna(i), provValor(provTexto(*rs, i), i));
        }
        escritura.Caja(QStringLiteral("REq"), QStringLiteral("Rec.equivalencia"), ficha.Recargo ? 1 : 0,
                       ficha.Recargo_Leido ? 1 : 0);
        ahora.insert(QStringLiteral("REq"), rs->value(QStringLiteral("REq")).toLongLong() == 1 ? 1 : 0);
        // The recordset is released before the row it was reading is written.
        rs.reset();
        return escritura.Graba_Fila(db, kProvTabla, ficha.Fila, [&ahora](const QString& c) { return ahora.value(c); },
                                    cambiada);
    }
    // A card without the texts read by Muestra has nothing to compare with, so all the boxes are
    // written, the empty ones as Null.
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < Num_Campos; ++i) {
        columnas << provColumnaSql(i);
        valores << provValor(ficha, i);
    }
    columnas << QStringLiteral("REq");
    valores << (ficha.Recargo ? 1 : 0);
    // The join puts the placeholders between the names: columns A and B give "A = ?, B = ?". The
    // row must still carry the name and code it was loaded with; otherwise no row is touched and
    // the supplier counts as lost.
    if (!db.execute(QStringLiteral("UPDATE Proveedores SET %1 = ? WHERE rowid = ? AND Proveedor = ? AND Codigo IS ?")
                        .arg(columnas.join(QStringLiteral(" = ?, "))),
                    valores + QVariantList{ficha.Fila, ficha.Tipo_Envio, ficha.Codigo_Cargado}))
        return false;
    *perdido = db.rowsAffected() == 0;
    return !*perdido;
}

// Both deletions ask this before they open the database; a refusal ends them with false and no
// further message from here.
bool provPuedeBorrar()
{
    return Vendedores::Comprueba_Derecho(Vendedores::GestionClientes);
}

} // namespace

QString Formatea_Codigo(qint64 Numero, const QString& Mascara)
{
    // Only the length of the mask counts, not its characters: 7 with a mask of four gives "0007",
    // and 12345 stays whole.
    return QString::number(Numero).rightJustified(Mascara.size(), u'0');
}

void AutoNumera()
{
    if (auto db = Basico::abreVentas())
        AutoNumera(*db);
}

bool AutoNumera(platform::Database& db)
{
    platform::Transaction t(db);
    auto rs = t.ok() ? db.openRecordset(QStringLiteral("SELECT Codigo FROM Proveedores")) : nullptr;
    if (!rs)
        return false;
    const QString mascara = ConfGral::Tipo_Codigo_Proveedor();
    bool escritas = true;
    qint64 numero = 1;
    for (rs->moveFirst(); !rs->eof() && escritas; rs->moveNext()) {
        // Raised before it is used, so the first supplier gets 2.
        ++numero;
        rs->edit();
        rs->setValue(QStringLiteral("Codigo"), Formatea_Codigo(numero, mascara));
        escritas = rs->update() && escritas;
    }
    // One row that cannot be written stops the loop and skips the commit, so the codes already
    // written in this pass are not kept.
    return escritas && t.commit();
}

QString Devuelve_Codigo(const QString& Nombre)
{
    return provBuscaPorNombre(QStringLiteral("Codigo"), Nombre);
}

QString Devuelve_Poblacion(const QString& Nombre)
{
    return provBuscaPorNombre(QStringLiteral("Población"), Nombre);
}

QString Devuelve_Cif(const QString& Nombre)
{
    return provBuscaPorNombre(QStringLiteral("Cif"), Nombre);
}

QString Devuelve_Provincia(const QString& Nombre)
{
    return provBuscaPorNombre(QStringLiteral("Provincia"), Nombre);
}

bool Tiene_Recargo(const QString& Nombre)
{
    // The lookup returns text, so a missing supplier or a Null surcharge gives an empty string and
    // counts as no surcharge.
    return provBuscaPorNombre(QStringLiteral("REq"), Nombre) == QStringLiteral("1");
}

qint64 Max_Codigo_Proveedor()
{
    auto db = Basico::abreVentas();
    if (!db)
        return 0;
    const auto alto = Basico::Codigo_Mas_Alto(*db, kProvTabla, QStringLiteral("Codigo"));
    // Negative codes are raised to 0, so the code proposed from this number is at least 1.
    return alto ? std::llround(std::max(0.0, *alto)) : 0;
}

QString Devuelve_Siguiente_Codigo()
{
    // The number is not reserved: two open cards may show the same code, and the second to be
    // saved is stopped by the repeated-code check in provMotivo.
    return Formatea_Codigo(qint64(Contadores::Devuelve_Ultimo(kProvContador, QString())) + 1,
                           ConfGral::Tipo_Codigo_Proveedor());
}

QString Codigo_Propuesto()
{
    if (ConfGral::Usa_Codigo_Proveedor())
        return Devuelve_Siguiente_Codigo();
    return Formatea_Codigo(Max_Codigo_Proveedor() + 1, ConfGral::Tipo_Codigo_Proveedor());
}

bool Muestra(Ficha& ficha)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    auto rs = db->openRecordset(QStringLiteral("SELECT rowid AS Fila, * FROM Proveedores WHERE Proveedor = ? ORDER BY rowid"),
                                {ficha.Tipo_Envio});
    // A failed read leaves the card untouched, unlike a name that is not found, which empties it
    // below.
    if (!rs)
        return false;
    if (rs->eof()) {
        for (QString& c : ficha.Campos)
            c.clear();
        // Row 0 marks a card with no supplier behind it: a later update or deletion reports the
        // supplier as not found instead of touching a row.
        ficha.Fila = 0;
        ficha.Codigo_Cargado.clear();
        ficha.Leidos.reset();
        return false;
    }
    for (int i = 0; i < Num_Campos; ++i)
        ficha.Campos[size_t(i)] = provTexto(*rs, i);
    ficha.Recargo = rs->value(QStringLiteral("REq")).toLongLong() == 1;
    // Copied from the boxes after formatting, so a box nobody edits is equal to its remembered
    // text when the card is saved.
    ficha.Leidos = ficha.Campos;
    ficha.Recargo_Leido = ficha.Recargo;
    ficha.Fila = rs->value(QStringLiteral("Fila")).toLongLong();
    // Kept as a variant so that a Null code stays Null. The box may show a proposed code instead,
    // but the row is still searched for by what is stored.
    ficha.Codigo_Cargado = rs->value(QStringLiteral("Codigo"));
    const bool sinCodigo = rs->isNull(QStringLiteral("Codigo"));
    const QString codigo = rs->text(QStringLiteral("Codigo"));
    // The recordset and connection are closed before the counter is asked for, as that call does
    // not use them.
    rs.reset();
    db.reset();
    ficha.Codigo = sinCodigo ? Devuelve_Siguiente_Codigo() : codigo;
    return true;
}

Grabacion Graba_Proveedor(Ficha& ficha)
{
    // An empty amount means zero, and provNumeroValido would refuse the empty text.
    for (int i : {int(Campo::UCPtas), int(Campo::UCEuros)})
        if (ficha.Campos[size_t(i)].isEmpty())
            ficha.Campos[size_t(i)] = QStringLiteral("0");

    std::optional<Rechazo> rechazo;
    bool fallo = false;
    bool perdido = false;
    bool grabado = false;
    if (auto db = Basico::abreVentas()) {
        // One unit of work: the checks, the row and the counter.
        platform::Transaction tx(*db);
        if (tx.ok()) {
            rechazo = provMotivo(*db, ficha, &fallo);
            if (!rechazo && !fallo) {
                if (ficha.Estado == Modo::Nuevo) {
                    grabado = provInserta(*db, ficha);
                    // A code typed by hand pushes the counter too: saving "0042" passes 42 on. A
                    // code that gives no positive 32-bit number leaves the counter alone and is
                    // still saved, but a failed raise undoes the new row with it.
                    const double valor = platform::textValue(ficha.Codigo);
                    const auto numero = Basico::entero32(valor);
                    if (grabado && numero && *numero > 0)
                        grabado = Contadores::Eleva_Contador(*db, *numero, kProvContador, QString());
                } else {
                    std::optional<QString> cambiada;
                    grabado = ficha.Fila != 0 && provActualiza(*db, ficha, &perdido, &cambiada);
                    if (cambiada)
                        rechazo = Rechazo{*cambiada, true};
                }
                grabado = grabado && tx.commit();
            }
        }
    }
    // The connection and its transaction ended with the block above, so no message box holds the
    // database while the user reads it.
    if (rechazo) {
        if (rechazo->atencion)
            platform::aviso(rechazo->texto);
        else
            platform::msgBox(rechazo->texto);
        return Grabacion::Rechazado;
    }
    // A database that did not open, a failed read in the checks, a refused write and a lost row
    // all end here; the flags only choose the message.
    if (!grabado) {
        // A card that read the supplier names its deletion by another till.
        if (perdido && ficha.Leidos)
            platform::aviso(Fichas::kMsgFichaEliminada.arg(QStringLiteral("El proveedor %1").arg(ficha.Tipo_Envio)));
        else
            platform::aviso(perdido || (ficha.Estado == Modo::Modificar && ficha.Fila == 0) ? kProvNoEncontrado : kProvNoGrabado);
        return Grabacion::Fallo;
    }

    // The update keeps the stored code: peers find the row by it (by its name when it has none).
    if (ficha.Estado == Modo::Nuevo)
        mdOnline::Registra_Cambio_Online(Basico::kVentas, kProvTabla, {QStringLiteral("Codigo"), ficha.Codigo});
    else if (!ficha.Codigo_Cargado.isNull())
        mdOnline::Registra_Cambio_Online(Basico::kVentas, kProvTabla, {QStringLiteral("Codigo"), ficha.Codigo_Cargado});
    else
        mdOnline::Registra_Cambio_Online(Basico::kVentas, kProvTabla, {QStringLiteral("Proveedor"), ficha.Campos[Campo::Proveedor]});
    if (ficha.Estado == Modo::Nuevo) {
        for (QString& c : ficha.Campos)
            c.clear();
        ficha.Recargo = false;
        // Must follow the commit, since it reads the counter that the save has just raised. Estado
        // stays Nuevo, so the card is ready for the next supplier.
        ficha.Codigo = Devuelve_Siguiente_Codigo();
        ficha.Leidos.reset();
    } else if (ficha.Leidos) {
        // What the card shows is now what is stored.
        ficha.Leidos = ficha.Campos;
        // Without this refresh a second save from the same card would take its own earlier changes
        // for those of another till.
        ficha.Recargo_Leido = ficha.Recargo;
    }
    return Grabacion::Grabado;
}

bool Borrar(Ficha& ficha)
{
    if (!provPuedeBorrar())
        return false;
    auto db = Basico::abreVentas();
    // With no row loaded the DELETE is skipped and the test below reports it. The name is part of
    // the condition, so a supplier renamed meanwhile is not deleted.
    if (!db || (ficha.Fila != 0
                && !db->execute(QStringLiteral("DELETE FROM Proveedores WHERE rowid = ? AND Proveedor = ? AND Codigo IS ?"),
                                {ficha.Fila, ficha.Tipo_Envio, ficha.Codigo_Cargado}))) {
        platform::aviso(kProvNoBorrado);
        return false;
    }
    if (ficha.Fila == 0 || db->rowsAffected() == 0) {
        platform::aviso(kProvNoEncontrado);
        return false;
    }
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kProvTabla, {QStringLiteral("Codigo"), ficha.Codigo_Cargado});
    for (QString& c : ficha.Campos)
        c.clear();
    // The card forgets the deleted row completely, so no later action can aim at it. The code and
    // surcharge keep what they showed.
    ficha.Estado = Modo::Nuevo;
    ficha.Fila = 0;
    ficha.Codigo_Cargado.clear();
    ficha.Leidos.reset();
    ficha.Tipo_Envio.clear();
    return true;
}

bool Borra_Por_Codigo(const QString& Codigo)
{
    if (!provPuedeBorrar())
        return false;
    auto db = Basico::abreVentas();
    bool hecho = false;
    if (db) {
        platform::Transaction tx(*db);
        auto rs = tx.ok() ? db->openRecordset(QStringLiteral("SELECT rowid AS Fila, Codigo FROM Proveedores WHERE Codigo = ? ORDER BY rowid"),
                                              {Codigo})
                          : nullptr;
        if (rs) {
            // The database compares without case: the code must match exactly.
            while (!rs->eof() && rs->text(QStringLiteral("Codigo")) != Codigo)
                rs->moveNext();
            // Row 0 means that no code matched exactly. The transaction is still committed and the
            // deletion still recorded, so asking twice for the same code succeeds both times.
            const qint64 fila = rs->eof() ? 0 : rs->value(QStringLiteral("Fila")).toLongLong();
            rs.reset();
            hecho = (fila == 0 || db->execute(QStringLiteral("DELETE FROM Proveedores WHERE rowid = ?"), {fila}))
                && tx.commit();
        }
    }
    if (!hecho) {
        platform::aviso(kProvNoBorrado);
        return false;
    }
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kProvTabla, {QStringLiteral("Codigo"), Codigo});
    return true;
}

} // namespace Provs
