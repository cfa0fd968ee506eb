#pragma once
#include <QColor>

class QWidget;

namespace Basico {

// Back colours of a text field with and without the focus.
inline const QColor Color_Resaltado(255, 255, 128);
inline const QColor Color_Normal(255, 255, 255);

// A field that gets the focus: its whole text selected, light yellow.
void Resalta_Campo(QWidget* campo);
// A field that loses the focus: quote characters cleaned from its text, white.
void Normaliza_Campo(QWidget* campo);

// Arms one field: light yellow with the focus, white without it; with `limpiaComillas` its text
// is also cleaned (Normaliza_Campo) when it loses the focus.
void resaltaAlEnfocar(QWidget* campo, bool limpiaComillas = true);

// The fields resaltaCampos arms: every text, combo and spin field, or the text boxes alone
// (one-line and multi-line).
enum class Campos { Todos, CajasDeTexto };

// Arms the fields of a window (those created later are not armed).
void resaltaCampos(QWidget* ventana, bool limpiaComillas = true, Campos cuales = Campos::Todos);

} // namespace Basico
