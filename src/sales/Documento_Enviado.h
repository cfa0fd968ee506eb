#pragma once
#include <QDate>
#include <QString>

namespace platform {
class Database;
}

// What the lines of a saved document need to know of its header, shared by the document editor,
// the lots of an article and the reports. The forms on a connection find the header table by
// its plain name (the year's file as the main file, or attached).
namespace Universal {

// False for the sales and transfer codes ("Alb", "Pres", "Reps", "Fact", "Ticket",
// "TraspasoEnt", "TraspasoSal"), true for every other text (an unknown code too).
bool EsCompra(const QString& Nombre);

// Whether the document was passed on to another (Envio of two characters or more); false when
// the file, the table or the header is missing.
bool Enviado(platform::Database& ano, qint32 Numero, const QString& Serie, const QString& NFormEnt);
bool Enviado(qint32 Numero, const QString& Serie, int Ano, const QString& NFormEnt);
// Its date; today when missing or empty.
QDate Devuelve_Fecha(platform::Database& ano, const QString& NForm, qint32 ID, const QString& SerieEnt);
QDate Devuelve_Fecha(const QString& NForm, qint32 ID, const QString& SerieEnt, int Ano);
// Its party ("" when missing or Null): in any series, or in `Serie` only.
QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID);
QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString& Serie);
QString Devuelve_Cliente(const QString& NForm, qint32 ID, int Ano);

} // namespace Universal
