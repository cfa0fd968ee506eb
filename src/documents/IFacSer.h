#pragma once
#include <QList>
#include <QString>

// Printing saved invoices or tickets of one year and series by number range.
namespace IFacSer {

// The highest number of the year's invoices (or tickets) over every series; 0 when none or the
// year has no file.
qint32 Ultimo_Numero(int Ano, bool Tickets);

// The numbers from `Desde` to `Hasta` split into those that have a document of that year and
// series and those that do not.
struct Numeros_Serie {
    QList<qint32> Existen;
    QList<qint32> Faltan;
};
Numeros_Serie Numeros(qint32 Desde, qint32 Hasta, int Ano, const QString& Serie, bool Tickets);

// A number box's value taken to the nearest whole number, a half to the even one; 0 for a text
// without a number.
qint32 Entero_Par(const QString& texto);

} // namespace IFacSer
