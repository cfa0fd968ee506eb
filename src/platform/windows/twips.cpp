/*
 * Places and measures widgets in twips, leaving the arithmetic to the conversions of
 * platform/geometry.h; Qt itself gets and gives pixels, and the widget passed in must not be null.
 */
#include "platform/windows/twips.h"

#include <QWidget>

namespace platform {

void setGeometryTwips(QWidget* widget, double left, double top, double width, double height)
{
    widget->setGeometry(rectFromTwips(left, top, width, height));
}

void moveTwips(QWidget* widget, double left, double top)
{
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

void resizeTwips(QWidget* widget, double width, double height)
{
    widget->resize(twipsToPixels(width), twipsToPixels(height));
}

QRect geometryTwips(const QWidget* widget)
{
    return rectToTwips(widget->geometry());
}

} // namespace platform
