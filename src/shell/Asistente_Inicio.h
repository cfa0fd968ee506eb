#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// What the start-up assistant offers and remembers ("Asistente.ini", the reseller's
// "EnlaceD.ini"); the window is frmAsistente.
namespace Asistente {

// The document list for a permission profile, in list order, and the entry selected first
// (-1: none).
struct Lista_Documentos {
    QStringList textos;
    int seleccionado = -1;
};
Lista_Documentos Documentos(const QString& perfil);
inline const QString Separador = QStringLiteral("--------------");

// The stock sign the editor and the locator get for a type code: 0 for quotes and orders, -1
// for purchase delivery notes and invoices, 1 for the others.
int Corrector(const QString& codigo);
// Purchase documents list suppliers; the others customers.
bool Lista_Proveedores(const QString& codigo);

// The parties for a type code: supplier names ("Proveedores") or customer names ("Clientes"),
// sorted, Nulls left out; empty when the table cannot be read.
QStringList Nombres_Partes(platform::Database& db, const QString& codigo);
QStringList Nombres_Partes(const QString& codigo);

// What a permission profile hides.
struct Permisos {
    bool nuevoDocumento = true;   // rights 1 or 2
    bool cajaYFicheros = true;    // right 4
    bool articulos = true;        // right 5
    bool clientes = true;         // right 6
    bool utilidades = true;       // right 9
};
Permisos Aplica_Permisos(const QString& perfil);

// "Asistente.ini": shown at start when missing or worth 1.
bool Muestra_Al_Inicio();
// Stores the box's state as the file's one line (" 1 " or " 0 "); a failure is told.
bool Graba_Muestra_Al_Inicio(bool muestra);

// The reseller's name ("EnlaceD.ini" of the program folder, line 1 trimmed), nothing without
// the file.
std::optional<QString> Distribuidor();
// The page the logo and the web label open: with "EnlaceD.ini", the reseller page named by
// its last line of the first two, as one path segment under the maker's site; "" when that
// name is empty or holds "/", "\", ".." or a scheme (nothing opens). Without it, the maker's
// product page.
QString Pagina_Distribuidor();
// The maker's contact page.
QString Pagina_Contacto();

} // namespace Asistente
