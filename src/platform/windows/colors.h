#pragma once
#include <QColor>

class QWidget;

// Colours as the system stores them: a Long with red in the lowest byte (&HBBGGRR), or a
// system colour &H800000nn (15 is the button face).
namespace platform {

QColor vbColor(qint64 value);
// The Long of a colour (red in the lowest byte).
qint64 toVbColor(const QColor& color);

// A flat background in `color`, drawn as a style sheet's "background-color" draws it but
// without one (a style sheet brings its own style engine along): a label or a panel is filled;
// a button keeps its bevel, in shades of `color`.
void setBackColor(QWidget* widget, const QColor& color);
// The text drawn in `color`, in every state, as a style sheet's "color" draws it.
void setForeColor(QWidget* widget, const QColor& color);

} // namespace platform
