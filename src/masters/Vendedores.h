#pragma once
#include <QString>

// Sellers: permission profile, rights check and passwords.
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

// Whether some stored seller holds the administration right (a Null profile does not count).
bool Existe_Acceso_Vendedores();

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

// Clears every seller's password when one is stored in the oldest plain form, with a warning.
void Anula_Claves_Antiguas();

// The next free seller code ("001", "013", ...). With `autonumerar` the sellers without code are
// numbered first, in table order.
QString Maximo(bool autonumerar);

} // namespace Vendedores
