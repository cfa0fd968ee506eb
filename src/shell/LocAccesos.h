#pragma once
#include <QDate>
#include <QString>
#include <vector>

// The openings log viewer (frmLocAccesos): the rows of Aperturas for a date range.
namespace LocAccesos {

// One listed row as the grid shows it.
struct Fila {
    QString Dependiente;   // Login ("" when Null)
    QString Evento;        // "Apertura" or "Cierre"
    QString Fecha;         // "dd/mm/yyyy"
    QString Hora;          // "hh:mm"
};

// The date checks of a search, in order; a failure is told to the user. The dates are read as
// Calendar::Lee_Fecha reads them.
enum class Fallo_Fecha { Ninguno, Inicial, Final };
Fallo_Fecha Valida_Fechas(const QString& inicial, const QString& final_);

// The log rows from the start of `inicial` to the end of `final_`, of one seller when
// `dependiente` is not empty, in the order they were written. Empty when the log cannot be read.
std::vector<Fila> Busca_Accesos(const QDate& inicial, const QDate& final_, const QString& dependiente);

} // namespace LocAccesos
