#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The book's four grids as data: slot and row mapping, colours, and the cells an appointment
// covers, so that the window only copies them into its grids.
namespace Agenda {

// Rows of every grid: row 0 the heading, rows 1 to 96 the slots.
constexpr int kFilas = 97;
constexpr int kFilaOchoSemana = 33;   // 08:00 in the week grid

// The appointment colours by index 1 to 3 (colour numbers: blue * 65536 + green * 256 + red)
// and the free cell's white.
constexpr int kBlanco = 0xFFFFFF;
int Color_Cita(int Indice);
// The next colour index: 1 to 2, 2 to 3, 3 to 1.
int Siguiente_Color(int Indice);

// Day grids: 1 the morning (06:00 to 13:55), 2 the afternoon (14:00 to 21:55), every 5 minutes.
// The label of a row ("06:05 "; "" for row 0 or a missing row).
QString Etiqueta_Dia(int Rejilla, int Fila);
// The grid and row whose label is the start `Hora` ("hhmm") in the grid of its half of the day
// (the afternoon from 1400 on); nullopt when that grid has no such slot.
struct Franja {
    int Rejilla = 0;
    int Fila = 0;
};
std::optional<Franja> Franja_Dia(const QString& Hora);
// The 5-minute slots an appointment covers (to the nearest whole number).
int Filas_Dia(qint32 Duracion);
// The first slot not earlier than `Ahora`: the rows the day grids start at; nullopt after 21:55.
std::optional<Franja> Franja_Inicial(const QTime& Ahora);

// Week grid: rows 4h + q (q 1 to 4) are the quarter hours; column 0 holds "8:00" on the hour's
// four rows.
QString Etiqueta_Semana(int Fila);
// The row of a start "hhmm": hours * 4 + minutes / 15 + 1.
int Fila_Semana(const QString& Hora);
// The quarter rows an appointment covers (whole quarters only).
int Filas_Semana(qint32 Duracion);
// The time of a row, "hh:mm".
QString Hora_Fila_Semana(int Fila);
// The Monday of the week of a date, and the heading of day i (0 Monday): "Lun-01/01/2007".
QDate Lunes_De(const QDate& Fecha);
QString Cabecera_Semana(const QDate& Lunes, int i);

// One grid column's drawn cells, rows 0 to 96.
struct Celda {
    QString Texto;
    int Color = kBlanco;
    qint32 ID = 0;   // 0: free
};
using Columna = std::vector<Celda>;
Columna Columna_Vacia();

// Draws an appointment into the day grids (morning and afternoon columns). `Color_Actual`
// moves on first when it covers any slot.
void Dibuja_Cita_Dia(Columna& Manana, Columna& Tarde, const QString& Nombre, const QString& Hora,
                     qint32 Duracion, qint32 ID, int& Color_Actual);

// The name's pieces for `Filas` rows of a column `Ancho` wide, as `Mide` measures a text: each
// piece takes characters while it fits; "" once the name is used up.
QStringList Trocea_Nombre(const QString& Nombre, int Filas, int Ancho, const std::function<int(const QString&)>& Mide);

// Draws an appointment into one day column of the week grid. `Color_Actual` moves on after,
// when it covers any row.
void Dibuja_Cita_Semana(Columna& Dia, const QString& Nombre, const QString& Hora, qint32 Duracion, qint32 ID,
                        int& Color_Actual, int Ancho, const std::function<int(const QString&)>& Mide);

} // namespace Agenda
