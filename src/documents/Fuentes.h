#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "foundation/Registro_Fuente.h"

// The fonts and colours of the printed elements of an A4 layout: a fonts file per layout
// ("tlConfImpFactB.ini") in the till's own folder (platform::localFolder()), records of seven
// lines (name, face, size, bold, italic, underline, colour) one per element.
namespace Fuentes {

struct Fuente_Color {
    Basico::Registro_Fuente Fuente{QStringLiteral("Arial"), false, false, false, 10};
    QString Color = QStringLiteral("000000");   // decimal, or "&H" and hexadecimal digits
    bool operator==(const Fuente_Color&) const = default;
};

struct Elemento {
    QString Nombre;   // the element, or a section header line ("---- Datos cliente ---...")
    Fuente_Color Valor;
    bool operator==(const Elemento&) const = default;
};

// At most this many records are kept.
inline constexpr int kMaximoElementos = 100;

// The fonts file of a layout on the printing side: "tlConfImp" + type + series + ".ini".
QString Fichero_Impresion(const QString& Formulario, const QString& Serie);
// The fonts file of a layout file being designed: "tl" + its name.
QString Fichero_Diseno(const QString& Fichero_Disposicion);
// The path of a fonts file in the till's folder; "" for a name with a folder part.
QString Ruta_Fuentes(const QString& Fichero);

// Line readers of a record: the size (blanks trimmed, leading number with a point, 0 when
// none), a flag (on when the trimmed line's number is 1), the colour number (decimal or
// "&H"; red in the lowest byte).
double Lee_Tamano(const QString& Linea);
bool Lee_Marca(const QString& Linea);
qint64 Numero_Color(const QString& Color);
// A size as written: its number with a point ("10", "10.5").
QString Texto_Tamano(double Tamano);

// A fonts file of the printing side as read once for a print job: `Existe` false when the file
// is missing (the built-in rules apply), its lines (none when unreadable) otherwise.
struct Tabla_Fuentes {
    bool Existe = false;
    QStringList Lineas;
};
Tabla_Fuentes Lee_Tabla_Fuentes(const QString& Formulario, const QString& Serie);

// The element's font and colour for printing. Without a fonts file the built-in rules: the
// document's "Nombre" "Arial Black" 18 blue, a caption "(reseña" bold, the final "Total" bold,
// the table shading light grey. A file that lacks the section or the element: Arial 10 black.
Fuente_Color Devuelve_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                                      const QString& Serie);
// The same from a fonts file already read.
Fuente_Color Devuelve_Letra_Impresion(const Tabla_Fuentes& Tabla, const QString& Seccion, const QString& Elemento);

// The 53 elements with the fonts window's starting values.
std::vector<Elemento> Fuentes_Defecto();
// The records of a fonts file (its first 100); nullopt when it is missing or unreadable.
std::optional<std::vector<Elemento>> Lee_Fichero_Fuentes(const QString& Fichero);
// Writes the fonts file whole; false with the reason in `error` when it could not be written.
bool Graba_Fuentes(const QString& Fichero, const std::vector<Elemento>& Elementos, QString* error = nullptr);

} // namespace Fuentes
