#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The supplier file (table Proveedores of "Ventas.mdb"): codes, the lookups by name and the
// record operations of the supplier card (frmProvs).
namespace Provs {

// A number as a supplier code: padded with leading zeros to the length of the code mask (a
// mask of N zeros; longer numbers keep every digit), the plain number with an empty mask.
QString Formatea_Codigo(qint64 Numero, const QString& Mascara);

// Gives every stored supplier a code in table order, from 2 upwards, in the supplier-code mask
// of the general settings. The supplier counter is left as it is.
void AutoNumera();
// The same on the caller's connection to "Ventas.mdb" (main, or attached as "ventas"), all or
// nothing inside the caller's unit of work. False when the table could not be read or a row not
// written: no code is then changed.
bool AutoNumera(platform::Database& db);

// Lookups by supplier name (compared without case; the first supplier of that name answers):
// "" (false) when there is none or the file cannot be read.
QString Devuelve_Codigo(const QString& Nombre);
QString Devuelve_Poblacion(const QString& Nombre);
QString Devuelve_Cif(const QString& Nombre);
QString Devuelve_Provincia(const QString& Nombre);
bool Tiene_Recargo(const QString& Nombre);

// The highest leading number of the stored codes (A7, empty and Null count nothing); 0 when
// there is none or the file cannot be read.
qint64 Max_Codigo_Proveedor();
// The supplier counter plus one, in the code mask. The counter is not changed.
QString Devuelve_Siguiente_Codigo();
// The code a new supplier is offered: from the counter when codes are asked, else the highest
// stored code plus one (the supplier gets a code either way).
QString Codigo_Propuesto();

// --- The supplier card's record ------------------------------------------------------------

// The card's boxes txtFields(0..17): box i is column Columnas[i] of Proveedores.
namespace Campo {
enum : int {
    Poblacion = 0, Proveedor, Provincia, PContacto, Cif, Calle, Cpostal, Tfno1, Tfno2, Movil, Fax,
    EMail, Datos_Bancarios, Observaciones, UCPtas, UCEuros, UCFecha, Albaran,
};
}
constexpr int Num_Campos = 18;
extern const std::array<const char*, Num_Campos> Columnas;

enum class Modo { Nuevo, Modificar };

struct Ficha {
    std::array<QString, Num_Campos> Campos;
    QString Codigo;                 // txtCodigo
    bool Recargo = false;           // chRecargo (REq)
    Modo Estado = Modo::Nuevo;      // cmdAdd "&Aceptar" / "&Modificar"
    QString Tipo_Envio;             // the name the shown supplier was loaded by
    qint64 Fila = 0;                // its row and code as loaded: the update and Borrar act
    QVariant Codigo_Cargado;        // on this row only
    // The boxes and surcharge as Muestra filled them: with them the update writes only the
    // boxes changed since, and refuses one another till changed meanwhile
    // (Fichas::kMsgCajaCambiada). Without them every box is written.
    std::optional<std::array<QString, Num_Campos>> Leidos;
    bool Recargo_Leido = false;
};

// Fills the card with the first supplier named `ficha.Tipo_Envio`. When none carries the name,
// the 18 boxes are emptied (code and surcharge kept) and the result is false. A Null code shows
// the next code. Silent when the file cannot be read.
bool Muestra(Ficha& ficha);

// The result of the saver.
enum class Grabacion { Grabado, Rechazado, Fallo };

// Validates the card and inserts (new) or updates (modify) the supplier in one unit of work
// with the counter raise; the validation messages are shown here, a failed write is reported
// ("No se pudo guardar el proveedor.") and leaves the card as it was. An update from a card
// read by Muestra writes only the boxes changed since, and is refused, naming the box, when
// another till changed one of them meanwhile. After a new supplier the
// boxes and surcharge are cleared and the next code proposed; after an update the card is left
// as it is (the window closes). The change file is recorded after the commit.
Grabacion Graba_Proveedor(Ficha& ficha);

// Deletes the supplier shown (the row loaded by Muestra) after checking the right of the
// logged-in seller, records the change file and puts the card in the new state. A supplier no
// longer there, or a failed delete, is reported. True when deleted.
bool Borrar(Ficha& ficha);

// Deletes the first supplier whose code is exactly `Codigo`, after checking the right of the
// logged-in seller; the change file is recorded. A supplier no longer there deletes nothing and
// is not reported. False when refused or the delete failed (reported).
bool Borra_Por_Codigo(const QString& Codigo);

} // namespace Provs
