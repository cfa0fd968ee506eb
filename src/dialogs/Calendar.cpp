/*
 * Reads typed dates and works out the cells and day limits of a month, keeping no state but the
 * compiled patterns. Both readers check only the shape by pattern and leave the calendar to QDate,
 * so 31/02/2024 is refused by either.
 */
#include "dialogs/Calendar.h"

#include <QRegularExpression>

#include "foundation/conversiones.h"

namespace Calendar {

QDate Lee_Fecha_Filtro(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

std::optional<QDate> Lee_Fecha(const QString& texto)
{
    // The \2 demands the same separator twice: 1/2-2024 is refused.
    static const QRegularExpression forma(
        QStringLiteral(R"(^\s*(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})\s*$)"));
    const auto partes = forma.match(texto);
    if (!partes.hasMatch())
        return std::nullopt;
    int ano = partes.captured(4).toInt();
    // The length typed decides, not the value: "05" is expanded, while "0005" stays 5 and falls
    // below Ano_Minimo.
    if (partes.captured(4).size() == 2)
        ano = Basico::Ano_De_Dos_Cifras(ano);
    const QDate fecha(ano, partes.captured(3).toInt(), partes.captured(1).toInt());
    if (!fecha.isValid() || ano < Ano_Minimo || ano > Ano_Maximo)
        return std::nullopt;
    return fecha;
}

QString Texto_Fecha(int dia, int mes, int ano)
{
    return QStringLiteral("%1/%2/%3")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(mes, 2, 10, QLatin1Char('0'))
        .arg(ano, 4, 10, QLatin1Char('0'));
}

std::array<int, 42> Celdas_Mes(int mes, int ano)
{
    std::array<int, 42> celdas{};
    const QDate primero(ano, mes, 1);
    if (!primero.isValid())
        return celdas;
    const int columna = primero.dayOfWeek(); // Monday 1 .. Sunday 7
    // If the 1st is a Wednesday (3), day 1 goes to cell 2. The worst case, 31 days from a Sunday,
    // ends at cell 36, within the 42.
    for (int dia = 1; dia <= primero.daysInMonth(); ++dia)
        celdas[columna - 1 + dia - 1] = dia;
    return celdas;
}

int Dia_Valido(int dia, int mes, int ano)
{
    const QDate primero(ano, mes, 1);
    // A month that does not exist has no last day to limit by, so the day comes back unchanged.
    if (!primero.isValid())
        return dia;
    return qBound(1, dia, primero.daysInMonth());
}

} // namespace Calendar
