#pragma once

#include <QString>

namespace platform {
class Database;
}

// Seasonal sale prices of the articles.
namespace Rebajas {

// The sale discount of an article in whole percent (halves to even): (1 - PRebaja / ticket
// price of the active currency) x 100, the article found by code, or by internal number when
// the code is empty. 0 when it is missing or its sale price or ticket price is Null or 0.
// Connection form: "Ventas.mdb" on the caller's connection.
double Devuelve_Descuento_Rebaja(platform::Database& db, const QString& cbarras, qint32 ID_Art);
// The discount of a sale price `rebaja` on the ticket price `precio` in whole percent; 0 when
// either is 0.
double Descuento_Rebaja(double rebaja, double precio);
double Devuelve_Descuento_Rebaja(const QString& cbarras, qint32 ID_Art);

// Schema step of the start-up upgrade: PRebaja in Arts of "Ventas.mdb".
void Actualiza_Rebajas();

} // namespace Rebajas
