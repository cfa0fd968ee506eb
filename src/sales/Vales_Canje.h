#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// A voucher taken as payment: the picker the vouchers' windows install, and its redemption,
// made inside the save of the sale that takes it.
namespace Vales {

// The voucher chosen: its row of table Vales in the yearly file of `Ano`, number and amount.
struct Vale_Elegido {
    qint32 ID = 0;
    int Ano = 0;
    qint32 Numero = 0;
    double Importe = 0;
};

// The voucher picker (modal): the voucher chosen, nothing when left without a choice.
using Selector_Vale = std::function<std::optional<Vale_Elegido>()>;
void Instala_Selector_Vale(Selector_Vale selector);
bool Hay_Selector_Vale();
// Runs the installed picker; nothing without one.
std::optional<Vale_Elegido> Elige_Vale();

// Marks the voucher redeemed on `fecha` ("yyyymmdd" in FEfecto) only while it is still
// unredeemed (FEfecto empty or Null). `esquema` names the attached yearly file that holds it
// ("ano", "anomov", "anoorig" or "anovale"). True when the row changed, false when it was already redeemed
// or is gone, nullopt when the statement failed.
// `documento` is the redeeming document's link (Universal::Escribe_Enlace), kept in
// "Vales_Canjes" of "Ventas.mdb" (the connection's main file) so that deleting it frees the voucher.
std::optional<bool> Canjea_Vale(platform::Database& db, const QString& esquema, const Vale_Elegido& vale, const QDate& fecha,
                                const QString& documento = QString());
inline const QString kTablaCanjes = QStringLiteral("Vales_Canjes");
// The vouchers of year `ano` (its file attached as `esquema`) that the document `documento`
// redeemed can be redeemed again (its sale deleted). False when the statement failed.
bool Libera_Vales(platform::Database& db, const QString& esquema, int ano, const QString& documento);

// A voucher issued for returned goods: `documento` (the return's link) keeps it in "Vales_Emisiones"
// of "Ventas.mdb" (made when missing), in the caller's unit of work, so that deleting the return
// takes its voucher along. False when the statement failed.
inline const QString kTablaEmisiones = QStringLiteral("Vales_Emisiones");
bool Anota_Emision(platform::Database& db, int ano, qint32 id, const QString& documento);
// The returns a version before this table stored with the voucher they issued but no note of it
// (a ticket of the year `ano`, its file attached as `esquema`, of a payable below 0 paid by the
// voucher's method): each is noted with the voucher of that file issued on its date to its
// customer for what it gives back, one voucher to one return in the order both were stored, a
// voucher another return holds left alone. False when a statement failed.
bool Anota_Emisiones_Guardadas(platform::Database& db, const QString& esquema, int ano);
// Whether the document `documento` issued a voucher (nullopt when the statement failed).
std::optional<bool> Emitio_Vale(platform::Database& db, const QString& documento);
// The vouchers of year `ano` (its file attached as `esquema`) that the document `documento`
// issued are deleted with it, while none was redeemed. `ok` false when a statement failed;
// `Canjeado` names the number of one redeemed (nothing changed).
struct Emitidos_Anulados {
    bool ok = false;
    std::optional<qint32> Canjeado;
};
Emitidos_Anulados Anula_Emitidos(platform::Database& db, const QString& esquema, int ano, const QString& documento);

// A deleted sale's vouchers, at the till as at the desk. The years they may be of: `esquemas`
// (alias and year: its own file and its sources'), and the three after `ano` that `db` has
// attached (a later payment after the new year redeems a voucher of that year, a return dated
// back issues one of the year it is made).
using Anos_Vales = std::vector<std::pair<QString, int>>;
Anos_Vales Anos_De_Vales(platform::Database& db, Anos_Vales esquemas, int ano);
// Those it issued are deleted in every one of these years, while none was redeemed (nothing
// changed when one was: `Canjeado` names it).
Emitidos_Anulados Anula_Emitidos(platform::Database& db, const Anos_Vales& esquemas, const QString& documento);
// Those it redeemed are free again in every one of them. False when a statement failed.
bool Libera_Vales(platform::Database& db, const Anos_Vales& esquemas, const QString& documento);
// A return saved again with another payable: the voucher it issued follows it, `Importe` now, in
// every one of these years, while none was redeemed (nothing changed when one was: `Canjeado`
// names it). `Cambiados` are the vouchers changed (ID, number, year).
struct Emitidos_Ajustados {
    bool ok = false;
    std::optional<qint32> Canjeado;
    std::vector<std::pair<qint32, qint32>> Cambiados;   // (ID, number)
    std::vector<int> Anos;
};
Emitidos_Ajustados Ajusta_Emitidos(platform::Database& db, const Anos_Vales& esquemas, const QString& documento, double Importe);
// A return given as a voucher saved again as no return: its voucher cannot follow it.
inline const QString kMsgValeEmitidoSinDevolucion =
    QStringLiteral("Esta devolución se dio con un vale: su importe ha de seguir siendo una devolución. No se ha guardado el documento.");
inline const QString kMsgValeEmitidoCanjeadoImporte =
    QStringLiteral("No se puede cambiar el importe de esta devolución: el vale nº %1 que se dio por ella ya se ha canjeado. "
                   "No se ha guardado el documento.");
inline const QString kMsgValeEmitidoCanjeado =
    QStringLiteral("No se puede eliminar: el vale nº %1 que se dio por esta devolución ya se ha canjeado. No se ha borrado nada.");

} // namespace Vales
