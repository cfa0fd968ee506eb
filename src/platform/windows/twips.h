#pragma once
#include "platform/geometry.h"

class QWidget;

// Placing widgets as the system gives them: left, top, width and height in twips.
namespace platform {

void setGeometryTwips(QWidget* widget, double left, double top, double width, double height);
void moveTwips(QWidget* widget, double left, double top);
void resizeTwips(QWidget* widget, double width, double height);
// The widget's position (in its parent) and size, in twips.
QRect geometryTwips(const QWidget* widget);

} // namespace platform
