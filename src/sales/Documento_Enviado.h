#pragma once
#include <QDate>
#include <QString>

namespace platform {
class Database;
}

// What the lines of a saved document need to know of its header, shared by the document editor
// and the lots of an article. The forms on a connection take the year's file as its main file.
namespace Universal {

// Whether the document was passed on to another (Envio of two characters or more); false when
// the file, the table or the header is missing.
bool Enviado(platform::Database& ano, qint32 Numero, const QString& Serie, const QString& NFormEnt);
bool Enviado(qint32 Numero, const QString& Serie, int Ano, const QString& NFormEnt);
// Its date; today when missing or empty.
QDate Devuelve_Fecha(platform::Database& ano, const QString& NForm, qint32 ID, const QString& SerieEnt);
QDate Devuelve_Fecha(const QString& NForm, qint32 ID, const QString& SerieEnt, int Ano);

} // namespace Universal
