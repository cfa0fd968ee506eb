#pragma once
#include <QString>

#include "foundation/serie_impresion.h"

// Printing saved invoices or tickets of one year and series by number range.
namespace IFacSer {

// The highest number of the year's invoices (or tickets) over every series; 0 when none or the
// year has no file.
qint32 Ultimo_Numero(int Ano, bool Tickets);

// The range `Desde` to `Hasta` over the documents of that year and series, read in one query.
Serie_Impresion::Rango Numeros(qint32 Desde, qint32 Hasta, int Ano, const QString& Serie, bool Tickets);

// The message after a run: the numbers missing and those that failed, "" when there is nothing
// to tell.
QString Aviso(const Serie_Impresion::Rango& r, const Serie_Impresion::Resultado& hecho);

} // namespace IFacSer
