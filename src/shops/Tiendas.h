#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Shops of "Ventas.mdb" (table Tiendas); the lookups the change files need are in
// foundation/Tiendas_consulta.h. Every name and code reaches the statements bound.
namespace Tiendas {

// Schema step of the start-up upgrade: the tables Tiendas (with TiendaAct, 0 on the shops that
// existed before the column) and Tiendas_Stock in "Ventas.mdb", and the six transfer tables in
// every yearly database from twenty years back to twenty ahead, each when missing.
void Actualiza_MultiTienda();

// The number of shops with a code, this one included; 0 when none or unreadable.
int Numero_Tiendas();
int Numero_Tiendas(platform::Database& db);

// --- The shops window --------------------------------------------------------------------

// A row of the window's list: the code as shown ("01") or typed, and the name.
struct Tienda {
    QString Codigo;
    QString Nombre;
    bool operator==(const Tienda&) const = default;
};

// The list as loaded: rows by code, codes shown with two digits at least, the highest code and
// the name of this till's shop ("" when none is marked).
struct Lista {
    std::vector<Tienda> Tiendas;
    qint32 Codigo_Mayor = 0;
    QString Actual;
};
// nullopt when the table cannot be read.
std::optional<Lista> Lee_Tiendas();
std::optional<Lista> Lee_Tiendas(platform::Database& db);

// A code as the window shows it: two digits at least ("06").
QString Texto_Codigo(qint32 codigo);
// The value of a code box's text: a whole number, blanks around it allowed; nullopt otherwise.
std::optional<qint32> Valor_Codigo(const QString& codigo);

inline const QString kMsgCodigoNoValido = QStringLiteral("El código introducido no es válido, ha de ser numérico");
inline const QString kMsgCodigoEnUso = QStringLiteral("El código introducido ya está en uso");
inline const QString kMsgNoGrabadas =
    QStringLiteral("No se han podido grabar las tiendas. La lista guardada queda como estaba.");
inline const QString kMsgNoLeidas = QStringLiteral("No se han podido leer las tiendas.");

// The entry check against every row but `editada` (-1: a new row): "" when the entry may go
// in, else the warning. Codes compare by value, names ignoring letter case.
QString Comprueba_Tienda(const std::vector<Tienda>& filas, int editada, const QString& codigo, const QString& nombre);

// %1: the shop's name, %2: what holds it (its stock, the transfers naming it).
inline const QString kMsgTiendaEnUso =
    QStringLiteral("No se puede quitar la tienda «%1»: %2. La lista guardada queda como estaba.");

// The transfers could not take their shops' names: nothing was stored.
inline const QString kMsgTraspasosSinNombre =
    QStringLiteral("Los traspasos no han podido tomar el nombre de su tienda: no se han guardado las tiendas. "
                   "La lista guardada queda como estaba.");
// More yearly files hold transfers to rename than one save carries. %1: how many it carries.
inline const QString kMsgTraspasosAnos =
    QStringLiteral("Los traspasos de las tiendas renombradas están en más de %1 años: no se pueden renombrar de una vez. "
                   "La lista guardada queda como estaba.");

// Rewrites Tiendas with the rows in order, marking the one named exactly `actual`: one unit of
// work, so that a failure leaves the stored list whole. A shop is the same by its code: renamed,
// the transfers naming it follow it and take its new name in the same unit of work (those stored
// by name only get its code first, in every yearly file; every save carries each shop's name
// again, so one an older version left under an old name is mended; a carry that fails gives
// kMsgTraspasosSinNombre in `aviso`, one over more yearly files than it joins kMsgTraspasosAnos,
// nothing stored); a stored code no row keeps is a shop removed, refused while it holds stock
// (Tiendas_Stock) or transfers name it (kMsgTiendaEnUso in `aviso`, one line per shop). False on
// a refusal or a failure (`aviso` empty).
bool Graba_Tiendas(platform::Database& db, const std::vector<Tienda>& filas, const QString& actual, QString* aviso = nullptr);
bool Graba_Tiendas(const std::vector<Tienda>& filas, const QString& actual, QString* aviso = nullptr);
// The window's save: with the list as it read it (`leidas`), only what its user changed is
// written over the list stored now (Fichas::Mezcla_Filas): a shop another till removed or
// renamed meanwhile that this user changed too is refused, naming it (in `aviso`); one this user
// left alone stays as the other till left it.
bool Graba_Tiendas(platform::Database& db, const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas,
                   const QString& actual, QString* aviso = nullptr);
bool Graba_Tiendas(const std::optional<std::vector<Tienda>>& leidas, const std::vector<Tienda>& filas, const QString& actual,
                   QString* aviso = nullptr);

// Called by Graba_Tiendas at each of its steps, numbered from 1 (unset: nothing): where the
// tests stop a save to kill it there.
std::function<void(int paso)>& Pausa_Grabacion();

} // namespace Tiendas
