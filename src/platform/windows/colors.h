#pragma once
#include <QColor>

// Colours as the system stores them: a Long with red in the lowest byte (&HBBGGRR), or a
// system colour &H800000nn (15 is the button face).
namespace platform {

QColor vbColor(qint64 value);
// The Long of a colour (red in the lowest byte).
qint64 toVbColor(const QColor& color);

} // namespace platform
