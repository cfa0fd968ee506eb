#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform {
class Recordset;
} // namespace platform

// Change files for the outside replication sender: one small text file per changed record,
// dropped into "online\enviar" of the data folder (Windows-1252, CR LF).
//
// A record names its rows by a key of columns and values (Clave_Online). The file carries the key
// as a where clause for the receiver; the writer reads the rows with the values bound, the table
// and column names taken from the database's own lists.
//
// Records that find no row at their first reading are read again later (about every 1.5 s,
// four times at most) without blocking the caller; every record written after them waits in
// the queue, so files keep the order of the calls. Callers write (and commit) first, then call.
namespace mdOnline {

class Clave_Online;
struct Busqueda_Online;

// One column of a key: the rows whose `campo` equals `valor`, or the value a lookup gives.
struct Campo_Clave {
    QString campo;
    QVariant valor;    // a text or a number (anything else counts as its text)
    QString igual;     // written between name and value: "=", " = ", "= "
    std::shared_ptr<const Busqueda_Online> busqueda;
};

// The rows a record names: those that match every column (no column: every row of the table).
// Written as the where clause "Nombre='O''Brien' And Numero=5": texts quoted with their quotes
// doubled, numbers in the form of Basico::Numero_SQL, a lookup as "*Tabla.Campo(clave)".
// Reading binds the values as the clause reads: a number as its written text gives it.
class Clave_Online {
public:
    Clave_Online() = default;
    Clave_Online(const QString& campo, const QVariant& valor, const QString& igual = QStringLiteral("="));

    // Another column the rows must match.
    Clave_Online& y(const QString& campo, const QVariant& valor, const QString& igual = QStringLiteral("="));
    // A column that must equal `campoBuscado` of the first row of `tabla` that matches `clave`.
    // The receiver resolves it against its own data.
    Clave_Online& y_busca(const QString& campo, const QString& tabla, const QString& campoBuscado,
                          const Clave_Online& clave, const QString& igual = QStringLiteral(" = "));
    // The word written between two columns (" And " unless set, e.g. " AND ").
    Clave_Online& enlace(const QString& palabra);

    const std::vector<Campo_Clave>& campos() const { return m_campos; }
    // The where clause the change files carry.
    QString Texto() const;

private:
    std::vector<Campo_Clave> m_campos;
    QString m_enlace = QStringLiteral(" And ");
};

struct Busqueda_Online {
    QString tabla;
    QString campo;
    Clave_Online clave;
};

// True while the sender lies in the program folder: "online.exe", or "online" (its Linux name).
bool Online_Activo();
// True while increment records are written: the folder "online" exists in the data folder.
bool Incrementos_Activos();

// Values records for every row of `tabla` that `clave` names, plus destination and article
// copies for outgoing shop transfers. `modo` is "" or "+". A table or column the database does
// not have writes nothing.
void Registra_Cambio_Online(const QString& base, const QString& tabla, const Clave_Online& clave,
                            const QString& modo = QString());
// One delete record.
void Registra_Borrado_Online(const QString& base, const QString& tabla, const Clave_Online& clave);
// One increment record (written while the folder "online" exists, with or without the sender).
void Registra_Incremento_Online(const QString& base, const QString& tabla, const Clave_Online& clave,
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

// "Cadena", "Fecha" or "Numerico" for a field value as the database gives it.
QString Tipo_Campo_Online(const QVariant& valor);

// The queue of records waiting for a later reading.
int Pendientes_Online();
// Runs the queue now; with `ultimaLectura` every waiting record takes its last reading.
// Runs by itself from a timer and when the program ends.
void Procesa_Pendientes_Online(bool ultimaLectura = false);

} // namespace mdOnline
