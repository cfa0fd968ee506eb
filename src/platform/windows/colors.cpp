/*
 * Converts between stored colour numbers and QColor, and recolours widgets through their palettes.
 * A system colour is looked up in the application palette at call time, so encoding the result
 * gives plain RGB, not the system index. Both setters edit a copy of the widget's palette and
 * touch separate roles, so either may run first.
 */
#include "platform/windows/colors.h"

#include <QGuiApplication>
#include <QAbstractButton>
#include <QPalette>

namespace platform {

namespace {

QPalette::ColorRole systemRole(int index)
{
    switch (index) {
    case 5: return QPalette::Base;              // window background
    case 8: return QPalette::Text;              // window text
    case 9: return QPalette::WindowText;        // caption text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;           // button face
    case 16: return QPalette::Dark;             // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;            // button highlight
    default: return QPalette::Window;
    }
}

} // namespace

QColor vbColor(qint64 value)
{
    // Keeping the low 32 bits lets a negative Long work: -2147483633 becomes 0x8000000F, index 15,
    // the Button role.
    const quint32 bits = quint32(value);
    if ((bits & 0xFF000000u) == 0x80000000u)
        return QGuiApplication::palette().color(systemRole(int(bits & 0xFF)));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint64 toVbColor(const QColor& color)
{
    // Alpha is dropped; red 1, green 2, blue 3 gives 0x030201.
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

void setBackColor(QWidget* widget, const QColor& color)
{
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::Window, color);
    paleta.setColor(QPalette::Button, color);
    paleta.setColor(QPalette::Light, color.lighter(115));
    paleta.setColor(QPalette::Midlight, color.lighter(107));
    paleta.setColor(QPalette::Dark, color.darker(150));
    paleta.setColor(QPalette::Shadow, color.darker(300));
    widget->setPalette(paleta);
    // A plain child widget does not paint its Window colour by default; a button draws its face
    // from the shades above.
    if (!qobject_cast<QAbstractButton*>(widget))
        widget->setAutoFillBackground(true);
}

void setForeColor(QWidget* widget, const QColor& color)
{
    QPalette paleta = widget->palette();
    paleta.setColor(QPalette::WindowText, color);
    paleta.setColor(QPalette::ButtonText, color);
    paleta.setColor(QPalette::Text, color);
    widget->setPalette(paleta);
}

} // namespace platform
