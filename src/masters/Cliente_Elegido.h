#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace Clientes {

// What became of the customer a window chose by `codigo` while it bore `nombre`, read at a save.
struct Elegido {
    enum Estado {
        Mismo,          // the code's customer still bears the name shown
        Renombrado,     // the code's customer renamed since (its rows carried to the new name)
        Ocupado,        // the code now another customer's: the chosen one took a new code, or was deleted
        Recodificado,   // the chosen customer bears a new code, its old one free
        Eliminado,      // the chosen customer deleted, its code free
    };
    Estado estado = Mismo;
    QString nombre;   // Mismo, Renombrado: the name it bears now; Ocupado: the code's new holder
    QString codigo;   // Ocupado, Recodificado: the chosen customer's new code ("" when deleted)
};
// On the caller's connection ("Ventas.mdb" its main file); `esquemas` the yearly files attached
// to it whose rows tell a rename (which carries them) from a deletion (which leaves them under the
// old name and code). A code's holder bearing another name is another customer when a customer
// bearing the name shown left the code (deleted, or given a new code: "Clientes_Bajas", noted by
// the customer's deletion and save), else the one chosen, renamed. nullopt when the files could
// not be read.
std::optional<Elegido> Cliente_Elegido(platform::Database& db, const QString& codigo, const QString& nombre,
                                       const QStringList& esquemas);
// The card at `codigo` bears its name there from now on (made, renamed or given the code): a
// customer that left the code bearing that name is forgotten. In the caller's unit of work.
bool Ocupa_Codigo(platform::Database& db, const QString& codigo);
// A code a customer left (deleted, or given a new code: noted in "Clientes_Bajas", which names it
// for good, as its stored documents, payments and vouchers may) is never given to another card:
// the name of the last customer that left `codigo`, "" when no customer did. `propio`, the code of
// the card asking, takes back a code it left itself. `nombre`, when given, asks instead whether a
// customer bearing that name left `codigo` (a card at `codigo` renamed into it). nullopt unread.
std::optional<QString> Codigo_Dejado(platform::Database& db, const QString& codigo, const QString& propio = QString(),
                                     const QString& nombre = QString());
// %1: the code; %2: the name of the customer that left it.
inline const QString kMsgCodigoDejado = QStringLiteral("El código %1 fue de «%2»: elija otro.");
// The card a stored row of `nombre` at `codigo` still names: `codigo` while the customer it was
// stored for bears it (renamed or not), "" when that customer is no longer on file under it (its
// points and the like move no other card). nullopt unread.
std::optional<QString> Codigo_Guardado(platform::Database& db, const QString& codigo, const QString& nombre,
                                       const QStringList& esquemas);
// The refusal of a save for a customer Ocupado or Recodificado (else ""); `que` names what was
// not saved ("la entrega", "el ticket"...). %-free.
QString Texto_Elegido(const Elegido& e, const QString& codigo, const QString& nombre, const QString& que);

} // namespace Clientes
