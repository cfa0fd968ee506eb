#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "documents/ConfImp.h"

// The layout designer's controls as data: what each control shows of a layout (older shapes
// brought up on the way) and what a control's value writes into its line. Check boxes and the
// option pair hold "0" or "1", Combo1 its list position, multi-line boxes their lines joined
// by "\n".
namespace ConfImp {

using Controles = QMap<QString, QString>;

// How a control's line is kept.
enum class Forma {
    Texto,        // as typed
    Numero,       // shown as its number, stored as typed
    Numero_Punto, // shown as its number, stored with a decimal point
    Texto_Punto,  // shown as stored, stored with a decimal point
    Marca,        // "0" / "1"
    Compuesta,    // two controls in one line
    Multilinea,   // the company or conformity text (written by the writer)
};

struct Campo {
    QString Control;
    int Linea = 0;     // fixed line 1..101
    Forma Tipo = Forma::Texto;
    int Panel = 0;     // tab 0..5 of the designer
    QString Titulo;    // the caption beside it
};

// Every control of the designer that holds a field, in panel order.
const std::vector<Campo>& Campos();
// The field of a control; nullptr when none.
const Campo* Campo_De(const QString& Control);

// The control values of a layout. Lines 12 and 13 holding a bare number gain "@3.97" and
// "@8.82", line 16 gains "Tfno.:", in the layout itself. `Precios_Visibles` is Muestra_Precios.
Controles Carga_Controles(Disposicion& d, bool Precios_Visibles);

// Writes control `Control`'s line from the values (compound lines rebuilt from both controls).
// False when the layout lacks the line or the control edits none.
bool Escribe_Control(Disposicion& d, const Controles& c, const QString& Control);

// The save: the empty phone caption as "@", an empty company text as two blank lines, the
// footer's line breaks as "^"; then the layout with both texts, ready for the writer.
Disposicion Prepara_Grabacion(Disposicion d, Controles& c);

// The A4 page, in centimetres.
inline constexpr double kAnchoA4 = 21.0;
inline constexpr double kAltoA4 = 29.7;

// Why a layout cannot print on an A4 page ("" when it can): lines missing, control characters
// (a file that is no text), or an element, the table, a column or the totals boxes with a
// position or size off the page (negative, too large).
QString Comprueba_Pagina(const Disposicion& d, const Controles& c);

// --- The page preview, in centimetres of the printed page ---------------------------------------

struct Elemento_Vista {
    QString Nombre;    // lblTitulo, Label12, Picture6, lblFinal(1)...
    QString Texto;
    double X = 0, Y = 0, Ancho = 0, Alto = 0;   // 0 width or height: sized by its caption
    bool Visible = true;
};
// The elements the preview places for a layout.
std::vector<Elemento_Vista> Vista_Previa(const Disposicion& d);

} // namespace ConfImp
