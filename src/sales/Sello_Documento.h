#pragma once
#include <QString>
#include <array>
#include <optional>

#include "foundation/sello_nuevo.h"

namespace platform {
class Database;
}

// The change stamp of a stored document: every save that writes its header, lines, payment or
// link writes a new one in its header (column Sello; Null in a row stored before the column,
// read as 0). A save made from a copy read earlier (an open window) checks, inside its own unit
// of work, that the stored stamp is still the one the copy was read with; when it is not, the
// save is refused (Mensaje_Cambiado) and writes nothing.
namespace Universal {

// The stamp of a copy that was read from no stored document: nothing to check.
inline constexpr qint64 kSinSello = -1;

// The stamp stored on document `Numero` of series `Serie` of type `Tipo` in the yearly file under
// `Esquema`: 0 for a row without one, nullopt when the row is missing, the read failed (`fallo`
// set) or the type is none.
std::optional<qint64> Lee_Sello(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                const QString& Serie, bool* fallo = nullptr);
// Writes a new stamp on that document and gives it (0: a header without the column, left alone;
// nullopt when the write failed).
std::optional<qint64> Sella(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                            const QString& Serie);

// Whether the stored document is still the copy read with `Leido` (kSinSello: no copy to check).
// nullopt when it could not be read.
std::optional<bool> Sello_Vigente(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                  const QString& Serie, qint64 Leido);

// What became of the stored document a copy was read from.
enum class Copia_Leida { Vigente, Cambiada, Eliminada };
// The same as Sello_Vigente, telling a document changed from one whose row is gone; nullopt
// when it could not be read.
std::optional<Copia_Leida> Estado_Copia(platform::Database& db, const QString& Esquema, const QString& Tipo, qint32 Numero,
                                  const QString& Serie, qint64 Leido);
// The refusal of a save from a copy that is no longer the stored document: Mensaje_Eliminado or
// Mensaje_Cambiado ("" for Vigente).
QString Mensaje_Copia(Copia_Leida c, const QString& Tipo, qint32 Numero, const QString& Serie);

// "El albarán 1 ha cambiado desde que lo abrió: vuelva a abrirlo." ("La factura 2-A ...").
QString Mensaje_Cambiado(const QString& Tipo, qint32 Numero, const QString& Serie);
// "La factura 5 se ha eliminado desde que la abrió: no se ha guardado." (a save from a copy of a
// document deleted meanwhile).
QString Mensaje_Eliminado(const QString& Tipo, qint32 Numero, const QString& Serie);
// The refusal of a payment of a document collected meanwhile: "La factura 1 ya se ha cobrado
// desde que la abrió (Efectivo 12.00): no se ha vuelto a cobrar. Vuelva a abrirla.", naming the
// payment stored (its slots, else its method and total).
QString Mensaje_Ya_Cobrado(const QString& Tipo, qint32 Numero, const QString& Serie, const QString& Pago,
                           const std::array<QString, 3>& FPago, const std::array<double, 3>& IPago, double Total);

// "El albarán 1", "La factura 2-A": a document named at the start of a sentence.
QString Nombre_Documento(const QString& Tipo, qint32 Numero, const QString& Serie);
// Whether the type's name is feminine ("la factura").
bool Nombre_Femenino(const QString& Tipo);

} // namespace Universal
