#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <optional>

namespace platform {
class Database;
}

// Sellers: permission profile, rights check, passwords and the record operations of the seller
// card (frmVendedores). The forms that take a connection work on the caller's, which reaches
// "Ventas.mdb" (and "CPostal.mdb" for the postcodes) as its main file or attached as "ventas"
// ("cpostal"); the others open the files themselves. The card's own operations (Muestra,
// Aceptar, Borrar) end telling the user and are each a unit of work of their own.
namespace Vendedores {

// Rights of the permission profile (position in the profile string).
enum Derecho {
    Ventas = 1,
    Compras = 2,
    AbrirCajon = 3,
    MovimientosBancos = 4,
    GestionArticulos = 5,
    GestionClientes = 6,
    Listados = 7,
    Administrar = 8,
    Utilidades = 9,
    ModificarDocumentos = 10,
    ModificarStock = 11,
};

// The restricted preset: sales and drawer only.
inline const QString Perfil_Restringido = QStringLiteral("10100000000");

// Whether `perfil` grants right `iPos`: an empty profile, or one shorter than iPos, grants it;
// otherwise only the character "1" at that position does (a position below 1 is none).
bool Tiene_Permiso(const QString& perfil, int iPos);

// A seller whose profile grants no right beyond sales and the cash drawer (as the restricted
// preset does): sees no stock, may not export lists, gets no notices at start.
bool Vendedor_Restringido(const QString& perfil);

// Whether some stored seller holds the administration right (a Null profile does not count).
// True when the sellers cannot be read: the right is then withheld from those without it.
bool Existe_Acceso_Vendedores();
bool Existe_Acceso_Vendedores(platform::Database& db);

// The guard every command calls when it runs: true when the logged-in seller holds right `n`;
// otherwise tells the seller and returns false.
bool Comprueba_Derecho(int n);

// Passwords are stored as salted slow hashes ("" for no password).
QString Encripta_Password(const QString& plain);
bool Es_Hash(const QString& stored);

// Checks a typed password against the stored value. A value stored in the older reversible
// form is accepted when it matches, and `*rehash` then holds the hash to store in its place.
bool Password_Valido(const QString& stored, const QString& typed, QString* rehash = nullptr);

// Whether two secrets are equal, compared in constant time (for values kept in an older form
// that are checked once before being replaced by their hash).
bool Claves_Iguales(const QString& a, const QString& b);

// The older reversible form ("*" and a number per character), read for the one-time upgrade.
QString Encripta_ASCII(const QString& cadena);
QString Desencripta_ASCII(const QString& cadena);

// True for a value of the older reversible form ("*" and a number of 0..255 off the constant per
// character).
bool Es_Forma_Antigua(const QString& stored);
// Whether a stored password value is one the login can check: none (Null or empty), a hash or
// the older reversible form. Any other value disables that seller's login.
bool Clave_Guardada_Valida(const QVariant& stored);
// The upgrade's step: every password stored in the older reversible form becomes its hash.
// False when the sellers could not be read or written (nothing is then changed).
bool Convierte_Claves_Antiguas(platform::Database& db);
// The message of a login refused because the stored value is not a password.
QString Mensaje_Clave_No_Valida(const QString& nombre);

// The next free seller code ("001", "013", ...). With `autonumerar` the sellers without code are
// numbered first, in table order.
QString Maximo(bool autonumerar);
QString Maximo(platform::Database& db, bool autonumerar);

// --- The seller card's record -------------------------------------------------------------

// The card's data boxes txtFields(i): box i is column i of Vendedores (13 and 14 have no box).
namespace Campo {
enum : int {
    Codigo = 0, Dni, Nombre, Calle, CPostal, Poblacion, Provincia, Tfno1, Tfno2, Movil, Fax,
    EMail, Datos_Bancarios, Observaciones, Dto, UCPtas, UCEuros, UCFecha, DeudaPtas, DeudaEuros,
    DeudaFecha,
};
}
constexpr int Num_Campos = 21;
constexpr int Num_Permisos = 11;

// State of a rights check box chPermisos(i), as the profile writes it.
enum Marca : quint8 { Desmarcado = 0, Marcado = 1, Atenuado = 2 };
using Marcas = std::array<Marca, Num_Permisos>;

Marcas Todas_Marcadas();

enum class Modo { Nuevo, Modificar };

// What the seller card shows and saves.
struct Ficha {
    std::array<QString, Num_Campos> Campos;   // txtFields(0..20); 13 and 14 stay unused
    Marcas Permisos = Todas_Marcadas();       // chPermisos(0..10)
    // The typed password and its repetition. Stored passwords are hashes and are never loaded
    // back: on modify, empty boxes keep the stored password unless Quitar_Password is set.
    QString Password;
    QString RePassword;
    bool Tiene_Password = false;    // the seller shown has a stored password
    bool Quitar_Password = false;   // modify with empty boxes: save the seller without password
    Modo Estado = Modo::Nuevo;      // the card's mode (cmdAdd "&Aceptar" / "&Modificar")
    // The row of the seller shown and its code as loaded: the modify save and Borrar act on
    // this row only.
    qint64 Fila = 0;
    QString Codigo_Cargado;
    // The boxes and rights as Muestra filled them: with them the modify save writes only what
    // changed since, and refuses a box another till changed meanwhile
    // (Fichas::kMsgCajaCambiada). Without them every box is written.
    std::optional<std::array<QString, Num_Campos>> Leidos;
    Marcas Permisos_Leidos = Todas_Marcadas();
};

// The profile text into the check boxes: an empty profile ticks every box; a box past the end
// of the profile is ticked; "0", "1" and "2" clear, tick and gray it; another character clears
// it, except the digits 3 to 9, which leave the box as it was in `actuales`.
Marcas Muestra_Permisos(const QString& perfil, const Marcas& actuales = Todas_Marcadas());
// The profile of the check boxes: one digit per box, always 11 characters.
QString Devuelve_Perfil(const Marcas& permisos);

// Puts the card in its new state: boxes, passwords and the loaded row emptied, the next free
// code in the code box (automatic codes as the general option says). The rights stay.
void Nueva_Ficha(Ficha& ficha);

// Fills the card with the seller whose code is exactly `LitCod` (1 does not find 001).
// False, with "No se encuentra el dependiente.", when no such seller exists; false and silent
// when "Ventas.mdb" cannot be read. The mode is the caller's.
bool Muestra(const QString& LitCod, Ficha& ficha);

// Validates the card and inserts (new) or updates (modify) the seller, then records the change
// file and puts the card in the new state (the rights kept after a modify, all ticked after an
// insert). A validation failure is shown and writes nothing; a failed write is reported and
// leaves the card as it was; a box another till changed since Muestra refuses the save, naming
// it. The seller and the postcode the card teaches ("CPostal.mdb", see
// Graba_Codigo_Postal) are saved in one unit of work; a postcode that cannot be learnt keeps
// the seller. True when saved.
bool Aceptar(Ficha& ficha);

// Deletes the seller shown (the row loaded by Muestra; without one, the first seller with the
// code of the code box) when the logged-in seller holds the administration right, records the change file and puts the card in the new state. True when
// deleted; a seller no longer there, or a failed delete, is reported.
bool Borrar(Ficha& ficha);

// The town and province of a five-digit postcode from "CPostal.mdb": a known code fills them
// (a Null column keeps the box), an unknown one clears both; other codes change nothing.
void Localiza_Codigo(Ficha& ficha);
void Localiza_Codigo(platform::Database& db, Ficha& ficha);

// Learns the town and province of the card's five-digit postcode into "CPostal.mdb" (an empty
// box keeps the stored value). True when learnt or nothing to learn.
bool Graba_Codigo_Postal(const Ficha& ficha);
bool Graba_Codigo_Postal(platform::Database& db, const Ficha& ficha);

} // namespace Vendedores
