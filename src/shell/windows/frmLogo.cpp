/*
 * Paints the picture into an off-screen image of the viewport's size, filled first with the system
 * button-face colour, then sets that image as the MDI area's brush.
 */
#include "shell/windows/frmLogo.h"

#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include "foundation/rutas.h"
#include "platform/windows/colors.h"
#include "platform/windows/images.h"
#include "shell/windows/MDIPrinc.h"

void frmLogo::Muestra(MDIPrinc& principal, const QString& Ruta)
{
    QMdiArea* area = principal.mdiArea();
    // Keeps each side at least 1 pixel, since a QImage of zero size is null and cannot be painted
    // on.
    const QSize tamano = area->viewport()->size().expandedTo(QSize(1, 1));
    QImage fondo(tamano, QImage::Format_RGB32);
    fondo.fill(platform::vbColor(0x8000000F));
    const QString ruta = Basico::Ruta_Imagen_O_Avisa(Ruta, QStringLiteral("del fondo de pantalla"));
    const QImage imagen = ruta.isEmpty() ? QImage() : platform::imageFromFile(ruta);
    if (!imagen.isNull()) {
        QPainter pintor(&fondo);
        pintor.setRenderHint(QPainter::SmoothPixmapTransform);
        pintor.drawImage(fondo.rect(), imagen);
    }
    area->setBackground(QBrush(fondo));
}
