#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// Expiry notices of purchased lots (table Avisa_Caducidades of "Ventas.mdb"), written by the
// document save on its own connection and unit of work. `esquema` is the alias under which that
// connection reaches "Ventas.mdb" ("main" when it is the main file). A database without the
// table keeps no notices: both writes then do nothing and succeed.
namespace Lotes {

// The lot kind an article asks for (its Especifica): 1 serial number, 2 lot, 3 expiry date,
// 4 lot and expiry date, 0 none (also for a missing article or a Null kind).
int Devuelve_Tipo_Lote(platform::Database& db, const QString& esquema, const QString& codigo);

// The expiry date held by a lot text of that kind: kind 3 the whole text, kind 4 the text after
// its first "/"; read day first (31/12/2010) as the date boxes read it (Calendar::Lee_Fecha: a
// two-digit year by Basico::Ano_De_Dos_Cifras, "30/12/30" is 2030 in 2026). nullopt for other
// kinds and for no date.
std::optional<QDate> Fecha_Caducidad(int tipo, const QString& Lote);

// The document of a purchase's notices. Its stored key text (column Documento) joins type code,
// number and series with no separator, so number 1 of series "5A" and number 15 of series "A"
// share it; the rows also keep the number, series and year apart (columns Numero, Serie, Ano).
struct Documento_Avisos {
    QString Nombre_Form;
    qint32 Numero = 0;
    QString Serie;
    int Ano = 0;
    QString Texto() const;
};
Documento_Avisos Clave_Avisos(const QString& Nombre_Form, qint32 Numero, const QString& Serie, int Ano);

// Removes every notice of the document, and what its returns took: its rows by type, number,
// series and year. A row
// without a year never matches (the upgrade gives stored rows the year of their document,
// Lotes::Actualiza_Avisos_Caducidad). False when the delete failed.
bool Borra_Avisos_Caducidad(platform::Database& db, const QString& esquema, const Documento_Avisos& Documento);

// Adds the notice of a purchase's units of a lot: only when the lot text holds an expiry date
// for the article's kind, the article has an internal code above 0 and the units are not 0.
// A notice is never below 0: units below 0 (a return or credit note, a lot its sources brought
// that it no longer carries) take as many off the lot's notices as these hold beyond what other
// returns took, kept in Avisa_Devoluciones under the document (its deletion gives them back) and
// taken off where the notices are read (AvisosVar::Avisos_Lotes); nothing when the lot has no
// notice left. False only when a read or the write failed.
bool Introduce_Aviso_Caducidad(platform::Database& db, const QString& esquema, const QString& cbarras,
                               const QString& Lote, double UDs, const Documento_Avisos& Documento);

} // namespace Lotes
