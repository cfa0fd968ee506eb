#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <optional>

// The month calendar's computations (the window is frmCalendar).
namespace Calendar {

// Years the calendar moves between.
constexpr int Ano_Minimo = 100;
constexpr int Ano_Maximo = 9999;

// A date text read day first: d/m/yyyy with '/', '-' or '.' between the numbers; a two-digit
// year by Basico::Ano_De_Dos_Cifras (in 2026: 1947 to 2046). nullopt when it is no date.
std::optional<QDate> Lee_Fecha(const QString& texto);
// A date typed into a search filter: only d/m/yyyy with '/', blanks around allowed; an invalid
// QDate otherwise.
QDate Lee_Fecha_Filtro(const QString& texto);

// "dd/mm/yyyy".
QString Texto_Fecha(int dia, int mes, int ano);

// The day grid of a month: six weeks of seven cells, Monday first; cell i (0 to 41) holds the
// day shown there, 0 for an empty cell.
std::array<int, 42> Celdas_Mes(int mes, int ano);

// The day as a real date of that month: a day past the month's end becomes its last day.
int Dia_Valido(int dia, int mes, int ano);

} // namespace Calendar
