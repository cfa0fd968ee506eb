/*
 * Shows a picture file in a label scaled to fit a frame, and hides what has nothing to show.
 */
#include "masters/windows/frmArts_imagen.h"
#include "platform/windows/images.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

#include "masters/Arts_Imagenes.h"

namespace Arts {

void Dibuja_Imagen(QLabel* Image1, QWidget* Command12, const QString& ruta, const QSize& marco)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hay = !ruta.isEmpty() && QFileInfo(ruta).isFile();
    QPixmap dibujo;
    if (hay)
        dibujo = platform::pixmapFromFile(ruta);
    if (dibujo.isNull()) {
        Image1->clear();
        Image1->hide();
    } else {
        // The label stretches the pixmap to its own size, so the resize below does the fitting.
        Image1->setScaledContents(true);
        Image1->setPixmap(dibujo);
        Image1->move(0, 0);
        Image1->resize(Escala_Imagen(marco, dibujo.size()));
        Image1->show();
    }
    // Follows the file, not the decoding: an unreadable picture still leaves the button visible.
    Command12->setVisible(hay);
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Arts
