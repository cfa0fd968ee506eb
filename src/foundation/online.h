#pragma once
#include <QString>
#include <QVariant>

namespace platform {
class Database;
class Recordset;
} // namespace platform

// Change files for the outside replication sender: one small text file per changed record,
// dropped into "online\enviar" of the data folder (Windows-1252, CR LF).
//
// Records that find no row at their first reading are read again later (about every 1.5 s,
// four times at most) without blocking the caller; every record written after them waits in
// the queue, so files keep the order of the calls. Callers write (and commit) first, then call.
namespace mdOnline {

// True while the sender lies in the program folder: "online.exe", or "online" (its Linux name).
bool Online_Activo();

// Values records for every row of `tabla` that meets `condicion` (every row when it is empty),
// plus destination and article copies for outgoing shop transfers. `modo` is "" or "+".
void Registra_Cambio_Online(const QString& base, const QString& tabla, const QString& condicion,
                            const QString& modo = QString());
// One delete record.
void Registra_Borrado_Online(const QString& base, const QString& tabla, const QString& condicion);
// One increment record (written while the folder "online" exists, with or without the sender).
void Registra_Incremento_Online(const QString& base, const QString& tabla, const QString& condicion,
                                const QString& campo, const QString& incremento);
// The forced-send flag "online\FEnvia.ini".
void Fuerza_Envio_Online();

// The article copy of `cbarras` for the shop `codigoTienda` ("0000" form).
void Registra_Articulo_Traspaso_Online(const QString& cbarras, const QString& codigoTienda);

// The record block of the current row: name and value lines of every non-null field but a
// "Password" column.
// `tablaAbierta` names the table when the recordset was opened on a table by its name
// ("" when opened with a query); stock of "Arts" is left out when iExistencias <= 0 there.
QString Serializa_Registro_Online(const platform::Recordset& rs, const QString& tiendaDestino,
                                  int iExistencias, const QString& tablaAbierta = QString());

// The where clause with its lookup "campo = *Tabla.Campo2(condición)resto" resolved against `db`.
QString Resuelve_Condicion_Online(const QString& condicion, platform::Database& db);

// "Cadena", "Fecha" or "Numerico" for a field value as the database gives it.
QString Tipo_Campo_Online(const QVariant& valor);

// A where clause campo='valor' whose value cannot widen it (its quotes doubled).
QString Condicion_Texto(const QString& campo, const QString& valor);

// The queue of records waiting for a later reading.
int Pendientes_Online();
// Runs the queue now; with `ultimaLectura` every waiting record takes its last reading.
// Runs by itself from a timer and when the program ends.
void Procesa_Pendientes_Online(bool ultimaLectura = false);

} // namespace mdOnline
