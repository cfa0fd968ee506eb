/*
 * Turns an appointment's start, length and name into the coloured cells of a day or week column,
 * without touching a window or a database. Both drawing functions map the start to a row and the
 * duration to a number of rows, then write text, colour and ID into columns sized by
 * Columna_Vacia. The colour index belongs to the caller and passes by reference from one
 * appointment to the next, so the order of the calls decides the colours.
 */
#include "workshop/Agenda_Rejillas.h"

#include "foundation/conversiones.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>

namespace Agenda {

int Color_Cita(int Indice)
{
    switch (Indice) {
    case 1:
        return 0xFFC0C0;   // light blue
    case 2:
        return 0x0080FF;   // orange
    case 3:
        return 0x80FFFF;   // light yellow
    default:
        return kBlanco;
    }
}

int Siguiente_Color(int Indice)
{
    return Indice >= 3 ? 1 : Indice + 1;
}

namespace {

QString rejillasDosCifras(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// Each grid has 96 slots of 5 minutes, which is 8 hours: 06:00 to 14:00 and 14:00 to 22:00.
int rejillasPrimeraHora(int Rejilla)
{
    return Rejilla == 2 ? 14 : 6;
}

} // namespace

QString Etiqueta_Dia(int Rejilla, int Fila)
{
    if ((Rejilla != 1 && Rejilla != 2) || Fila < 1 || Fila >= kFilas)
        return QString();
    // Row 1 is minute 0, so row 14 gives 65 minutes, "07:05 " in the morning grid.
    const int minutos = (Fila - 1) * 5;
    return rejillasDosCifras(rejillasPrimeraHora(Rejilla) + minutos / 60) + u':' + rejillasDosCifras(minutos % 60)
        + u' ';
}

std::optional<Franja> Franja_Dia(const QString& Hora)
{
    const int rejilla = platform::textValue(Hora) >= 1400 ? 2 : 1;
    // The labels end in a space, so the searched text needs one too. A start such as 09:03 equals
    // no label and gives nullopt.
    const QString etiqueta = Basico::Hora_Texto(Hora) + u' ';
    for (int f = 1; f < kFilas; ++f)
        if (Etiqueta_Dia(rejilla, f) == etiqueta)
            return Franja {rejilla, f};
    return std::nullopt;
}

int Filas_Dia(qint32 Duracion)
{
    // 7 minutes give 1 slot, 8 give 2, and 2 give none.
    return int(std::lround(Duracion / 5.0));
}

std::optional<Franja> Franja_Inicial(const QTime& Ahora)
{
    const QString ahora = Ahora.toString(QStringLiteral("HHmm"));
    // Both texts are four digits, so comparing them as text follows the clock: 07:01 stops at
    // "0705", and any time before 06:00 at row 1 of the morning.
    for (int rejilla : {1, 2})
        for (int f = 1; f < kFilas; ++f)
            if (QString(Etiqueta_Dia(rejilla, f)).remove(u':').trimmed() >= ahora)
                return Franja {rejilla, f};
    return std::nullopt;
}

QString Etiqueta_Semana(int Fila)
{
    if (Fila < 1 || Fila >= kFilas)
        return QString();
    return QString::number((Fila - 1) / 4) + QStringLiteral(":00");
}

int Fila_Semana(const QString& Hora)
{
    const int minutos = int(platform::textValue(Hora.mid(2, 2)));
    const int horas = int(platform::textValue(Hora.left(2)));
    // "0945" gives 3 + 36 + 1 = row 40; Hora_Fila_Semana turns 40 back into "09:45".
    return minutos / 15 + horas * 4 + 1;
}

int Filas_Semana(qint32 Duracion)
{
    return Duracion > 0 ? Duracion / 15 : 0;
}

QString Hora_Fila_Semana(int Fila)
{
    return rejillasDosCifras((Fila - 1) / 4) + u':' + rejillasDosCifras(((Fila - 1) % 4) * 15);
}

QDate Lunes_De(const QDate& Fecha)
{
    // Qt counts Monday as 1 and Sunday as 7, so a Sunday goes back 6 days.
    return Fecha.addDays(1 - Fecha.dayOfWeek());
}

QString Cabecera_Semana(const QDate& Lunes, int i)
{
    static const char* const dias[] = {"Lun", "Mar", "Mie", "Jue", "Vie", "Sáb", "Dom"};
    return QString::fromUtf8(dias[i % 7]) + u'-' + Lunes.addDays(i).toString(QStringLiteral("dd/MM/yyyy"));
}

Columna Columna_Vacia()
{
    return Columna(size_t(kFilas));
}

void Dibuja_Cita_Dia(Columna& Manana, Columna& Tarde, const QString& Nombre, const QString& Hora,
                     qint32 Duracion, qint32 ID, int& Color_Actual)
{
    const int n = Filas_Dia(Duracion);
    // The colour moves before the slot is looked up, so an appointment without a slot still uses
    // one up.
    if (n != 0)
        Color_Actual = Siguiente_Color(Color_Actual);
    const auto franja = Franja_Dia(Hora);
    if (!franja)
        return;
    Columna& c = franja->Rejilla == 2 ? Tarde : Manana;
    // Name and ID are set even when the duration rounds to no slots; the cell's colour then stays
    // as it was.
    Celda& inicio = c[size_t(franja->Fila)];
    inicio.Texto = Nombre;
    inicio.ID = ID;
    // Painting stops at the grid's last row and does not go on into the afternoon: 13:50 for 30
    // minutes paints rows 95 and 96 only.
    for (int f = franja->Fila, contadas = 0; f < kFilas && contadas < n; ++f, ++contadas) {
        c[size_t(f)].Color = Color_Cita(Color_Actual);
        c[size_t(f)].ID = ID;
    }
}

QStringList Trocea_Nombre(const QString& Nombre, int Filas, int Ancho, const std::function<int(const QString&)>& Mide)
{
    QStringList trozos;
    int desde = 0;
    for (int f = 0; f < Filas; ++f) {
        QString trozo;
        while (desde < Nombre.size()) {
            const QString prueba = trozo + Nombre[desde];
            if (Mide(prueba) > Ancho)
                break;
            trozo = prueba;
            ++desde;
        }
        trozos << trozo;
    }
    return trozos;
}

void Dibuja_Cita_Semana(Columna& Dia, const QString& Nombre, const QString& Hora, qint32 Duracion, qint32 ID,
                        int& Color_Actual, int Ancho, const std::function<int(const QString&)>& Mide)
{
    const int fila = Fila_Semana(Hora);
    const int n = Filas_Semana(Duracion);
    // Only the rows the grid has are drawn (a stored duration may run for years).
    const int visibles = fila < kFilas ? std::min(n, kFilas - fila) : 0;
    const QStringList trozos = Trocea_Nombre(Nombre, visibles, Ancho, Mide);
    for (int i = 0; i < visibles; ++i) {
        const int f = fila + i;
        if (f < 1 || f >= kFilas)
            continue;
        Celda& c = Dia[size_t(f)];
        c.Color = Color_Cita(Color_Actual);
        c.Texto = trozos[i];
        c.ID = ID;
    }
    // Tests n, not the rows drawn, so a cut-off appointment moves the colour as well.
    if (n != 0)
        Color_Actual = Siguiente_Color(Color_Actual);
}

} // namespace Agenda
