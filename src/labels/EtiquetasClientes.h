#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// Customer address labels: the two layouts ("ConfEtClis1.dll", "ConfEtClis2.dll", made from
// the templates "ConfEt1.dll", "ConfEt2.dll") and the texts of a label.
namespace EtiquetasClientes {

// The layout file of layout 1 or 2.
QString Fichero_Configuracion(int tipo);
// Copies each template to its layout file when that is missing (templates written first).
void Prepara_Configuraciones();
// The 17 lines of a layout as their values; a short or missing file reads its missing lines as 0.
QList<double> Lee_Valores(int tipo);
// The editor's fields: boxes as the line's value in plain number text, ticks "1" or "0".
QStringList Carga_Configuracion(int tipo);
// Writes the 17 lines: boxes as typed, ticks (lines 7, 12 and 15) as number lines.
bool Graba_Configuracion(int tipo, const QStringList& campos);
bool Es_Marca(int linea);   // from 1

// What a print reads: rows, columns, label width and height, whole.
struct Hoja {
    int filas = 0, columnas = 0, ancho = 0, alto = 0;
};
Hoja LeeEtiqueta(int tipo);

struct Direccion {
    QString Nombre;
    std::optional<QString> Calle;   // nullopt when Null
    QString Linea_Postal;
};
// The customer of exactly that name (bound), the first when several share it; an unknown name
// gives the name alone.
Direccion Lee_Direccion(platform::Database& ventas, const QString& nombre);
// "28001 - Madrid", "28801 - Alcalá - Madrid"; empty parts left out.
QString Linea_Postal(const QString& cpostal, const QString& poblacion, const QString& provincia);

} // namespace EtiquetasClientes
