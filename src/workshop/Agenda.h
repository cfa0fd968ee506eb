#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The appointment book: table Cita of every yearly database, the book's settings file and the
// appointments of a day or a week as the book draws them.
namespace Agenda {

// Creates the table Cita, when missing, in every yearly database from the first data year
// (Primer_Ano_Bases) to the current year.
void Actualiza_Agenda();

inline const QString kFichero = QStringLiteral("frmAgenda.ini");

// The six values of "frmAgenda.ini": seller filter, view, first rows of the morning, afternoon
// and week grids, and whether the book opens at start.
struct Ajustes_Agenda {
    QString Tecnico;
    QString Vista;
    QString Fila_Manana;
    QString Fila_Tarde;
    QString Fila_Semana;
    QString Mostrar;
};
// Read one whole line per value, trimmed (a comma inside a value is part of it); a missing line
// repeats the value before it ("" for the first). nullopt when the file is missing.
std::optional<Ajustes_Agenda> Lee_Ajustes_Agenda();
// Writes the six lines (texts as they are, numbers as settings numbers). False when the file
// could not be written (lastWriteError tells why).
bool Graba_Ajustes_Agenda(const QString& Tecnico, const QString& Vista, int Fila_Manana, int Fila_Tarde,
                          int Fila_Semana, bool Mostrar);
// True when the book is to open at start: a sixth value of 1 (chosen in the book; a new shop's
// book, without the file, waits to be opened).
bool Inicia_Agenda();

// One appointment as the book draws it.
struct Cita_Agenda {
    qint32 ID = 0;
    QString Nombre;
    QString Hora;       // "hhmm"
    qint32 Duracion = 0;
};
using Citas_Del_Dia = std::vector<Cita_Agenda>;

// The appointments of a day, by start hour, of the seller and of the customer when not empty
// (exact names), on the caller's connection to the day's yearly file (main or "ano"). nullopt
// when the query fails.
std::optional<Citas_Del_Dia> Citas_Dia(platform::Database& ano, const QDate& Fecha, const QString& Tecnico,
                                       const QString& Cliente);
// The same opening the day's yearly file: none when it is missing. The day view's read: when the
// query fails, Actualiza_Agenda runs and it is read once more.
std::optional<Citas_Del_Dia> Citas_Dia(const QDate& Fecha, const QString& Tecnico, const QString& Cliente);
// The seven days from `Lunes`, each from its own year's file (a day whose file is missing or
// whose query fails stays empty; no retry).
std::array<Citas_Del_Dia, 7> Citas_Semana(const QDate& Lunes, const QString& Tecnico, const QString& Cliente);

// The names of the seller list and of the customer list, in name order, Nulls left out; nullopt
// when "Ventas.mdb" cannot be read.
std::optional<QStringList> Nombres_Tecnicos();
std::optional<QStringList> Nombres_Clientes();

} // namespace Agenda
