#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {
class Database;
}

// Booking a document's collection: what the booking window offers.
namespace Contabiliza {

inline const QString kNoContabilizar = QStringLiteral("NO CONTABILIZAR");

// "NO CONTABILIZAR" followed by the bank names of "Ventas.mdb" in name order (Null names left
// out); `Caja` receives the position of the last entry named "CAJA" in any case (0 when none).
QStringList Carga_Bancos(int* Caja = nullptr);
QStringList Carga_Bancos(platform::Database& ventas, int* Caja = nullptr);

// The concept proposed for the collection of an invoice ("Fact") or delivery note ("Alb"); ""
// for any other type code.
QString Concepto_Cobro(const QString& NFormC, qint32 Numero);

} // namespace Contabiliza
