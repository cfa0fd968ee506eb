#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace platform {
class Database;
}

// The appointment record (the public side of frmCitas): durations and hours of its lists, the
// appointment as its boxes hold it, loading, checks, saving and deleting.
namespace Citas {

// Durations: "0 mins", "45 mins", "1h", "1h y 30 mins".
QString Texto_Duracion(qint64 Minutos);
// The hour digits before the first "h" times 60 plus the minute digits up to "min".
qint32 Minutos_Duracion(const QString& Texto);

// The start and end lists: "00:00" to "23:55" every 5 minutes; the durations: "0 mins" to
// "15h y 55 mins" every 5 minutes.
QStringList Horas_Lista();
QStringList Duraciones_Lista();

// The linked hours, "hh:mm" texts as the lists hold them. Each gives the text for the other box
// (which takes it only when it is one of its entries), or nullopt when an hour has no ':'.
// End = start + duration (not wrapped at midnight).
std::optional<QString> Calcula_Hora_Fin(const QString& Inicio, const QString& Duracion);
// Start = end - duration.
std::optional<QString> Calcula_Hora_Inicio(const QString& Fin, const QString& Duracion);
// Duration = end - start, as a duration text.
std::optional<QString> Calcula_Duracion(const QString& Inicio, const QString& Fin);

// The appointment as the boxes hold it: date "dd/mm/yyyy", start "hh:mm", duration text.
struct Cita {
    QString Nombre, Tecnico, Telefono, Motivo, Fecha, Hora, Duracion;
    QString Cif, Direccion, Poblacion, Provincia, CPostal;
};

// A new appointment: today, the current whole hour, "1h", the rest empty.
Cita Limpia_Cita();

// Loading appointment `ID` of year `Ano`: a Null start gives "12:00", a Null duration "1h", a
// Null date today. -1 or a missing yearly file: a new appointment; no row of that number: a new
// one too, told apart (the window then shows its delete button).
struct Lectura {
    enum Estado { Nueva, No_Encontrada, Leida } estado = Nueva;
    Cita cita;
};
Lectura Muestra(qint32 ID, int Ano);

// Where the focus goes after a refused check.
enum class Foco { Ninguno, Cliente, Fecha };
struct Validacion {
    bool ok = false;
    Foco foco = Foco::Ninguno;
};
// The checks before a save, each told ("No se ha especificado el cliente.", "No se ha indicado la
// fecha.", "La fecha no es válida."), then the overlap check.
Validacion Valida_Cita(const Cita& c, qint32 ID, int Ano);

// The other appointments of the same responsible person which overlap this one (each starts
// before the other ends, in minutes; across midnight too: the day before's that run into this
// one, and the next days' that this one runs into): each asks; true when
// the user answers No. `ID`/`Ano` is the appointment loaded (-1: new); it is left out only in
// its own year's file.
bool Comprueba_Solapamiento(const Cita& c, qint32 ID, int Ano);

inline const QString kMsgNoGrabada =
    QStringLiteral("No se pudo guardar la cita. Sigue en pantalla tal como estaba.");
inline const QString kMsgNoBorrada = QStringLiteral("No se pudo eliminar la cita. No se ha borrado nada.");

// The key replicated copies are found by (stored texts).
struct Clave_Cita {
    QString Nombre, Tecnico, Fecha, Hora;
};
struct Resultado {
    bool ok = false;
    QString error;
    qint32 ID = 0;   // the number stored
    int Ano = 0;     // the year stored in
    // The row the save replaced or moved, and its year.
    std::optional<Clave_Cita> Anterior;
    int Ano_Anterior = 0;
};

// Saves the appointment (already checked) in the file of its date's year, in one unit of work:
// a loaded one in its own year is changed in place; a new one, one whose row is gone, or one
// whose date moved to another year gets the highest ID there plus one (taken inside the write);
// a moved one is removed from its old year in the same unit of work. The columns the window
// does not show keep what they held. Caller's connection: the date's year file attached as
// "ano", the loaded year's (when another) as "anoorig".
Resultado Graba_Cita(platform::Database& db, qint32 ID, int Ano, const Cita& c);
// The same on its own files (the date's year file made when missing), change records after
// the commit: a delete record for the key the row had and a change record for the new one.
Resultado Graba_Cita(qint32 ID, int Ano, const Cita& c);

// Deletes appointment `ID` of year `Ano` (none with that number: nothing deleted, ok), with a
// delete record after the commit.
Resultado Borra_Cita(qint32 ID, int Ano);

// The customer data the record fills from a customer of that name.
struct Datos_Cliente {
    QString Calle, Poblacion, Provincia, CPostal, Dni, Telefono;
};
std::optional<Datos_Cliente> Busca_Cliente_Nombre(const QString& Nombre);
// The name of the first customer with that first or second telephone.
std::optional<QString> Busca_Cliente_Telefono(const QString& Telefono);

} // namespace Citas
