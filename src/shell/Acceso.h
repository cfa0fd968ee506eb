#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The seller login (frmAcceso) and the openings log of "Ventas.mdb".
namespace Acceso {

// What the login asks of the main window. The program sets them before the start-up; any left
// empty does nothing (Termina then only marks the program as ending).
struct Enlaces_Principal {
    // Arms the main window's first activation.
    std::function<void()> Conecta_Servidor;
    // The schema upgrade, run before the sellers are listed.
    std::function<void()> Actualiza;
    // Shows the main window (modeless); its load step runs now. False when that step ended the
    // program (wrong program password).
    std::function<bool()> Muestra_Principal;
    // Hides the menus that Perfil_Actual does not grant.
    std::function<void()> Muestra_Opciones;
    // Ends the program at once.
    std::function<void()> Termina;
};
Enlaces_Principal& Enlaces();

// Ends the program through Enlaces().Termina and remembers it (for a start-up that has not yet
// entered the event loop).
void Termina_Programa();
bool Programa_Terminado();
// Clears the mark (tests).
void Reinicia_Programa();

// Appends an opening (Tipo 1) or a closing (Tipo 0) row to the table Aperturas of "Ventas.mdb"
// with the current time as "yyyymmddhhmm". Nothing is reported when it cannot be written, and
// nothing written into a "Ventas.mdb" the start found damaged (Principal::Hallada_Deteriorada).
void Graba_Apertura(const QString& Login);
void Graba_Cierre(const QString& Login);

// The sellers' names for the login list, in name order, Null names left out.
struct Lista_Vendedores {
    bool leida = false;   // false: the table Vendedores could not be read
    QStringList nombres;
    QString motivo;       // why not, when "Ventas.mdb" could not be opened
};
Lista_Vendedores Carga_Vendedores();

// The message shown when the sellers cannot be read; the login does not go on. With `motivo`
// (why "Ventas.mdb" could not be opened: its journal is no file, it is missing) that cause.
QString Mensaje_Vendedores_Ilegibles(const QString& motivo = QString());

// The login check of one seller and typed password.
enum class Resultado {
    Aceptado,
    Password_Erroneo,
    Sin_Vendedor,   // no row of that name (removed from another till)
    Clave_No_Valida, // the stored value is neither a hash nor the older form: this seller cannot enter
    Ilegible,       // the table could not be read
};
struct Comprobacion {
    Resultado resultado = Resultado::Ilegible;
    QString perfil;   // the row's Perfil ("" when Null) when accepted
};
// A seller without a stored password enters with anything typed. A password still stored in the
// older reversible form is accepted when it matches and is replaced by its hash.
Comprobacion Comprueba_Acceso(const QString& Nombre, const QString& Password);

// The accepted seller becomes the current one: Vendedor_Actual, the opening recorded,
// Perfil_Actual, and the no-full-rights rule.
void Acepta_Vendedor(const QString& Nombre, const QString& Perfil);

// When Perfil_Actual holds a "0" and no stored seller has full rights (a Null or empty profile,
// or one without "0"), every "0" of Perfil_Actual becomes "1" for this run, with a warning.
void Revisa_Permisos_Totales();

} // namespace Acceso
