#pragma once
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// The picture frame of the article card and of the family editor.
namespace Arts {

// Draws the picture file `ruta` in `Image1` at the frame's top-left corner, fitted to `marco`
// with its proportions kept (enlarged or reduced). Without such a file the picture and the
// show-large button `Command12` hide; a file that is no picture leaves the frame empty.
void Dibuja_Imagen(QLabel* Image1, QWidget* Command12, const QString& ruta, const QSize& marco);

} // namespace Arts
