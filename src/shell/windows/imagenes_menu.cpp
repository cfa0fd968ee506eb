/*
 * Puts menu pictures, or framed words when a picture is missing, on labels. Pon_Imagen_Boton turns
 * an index into a picture name and a text, leaves the normal state to Pon_Imagen and composes the
 * pressed look itself.
 */
#include "shell/windows/imagenes_menu.h"

#include <QLabel>
#include <QPainter>

#include "shell/MenuBotones.h"

namespace Principal {

QPixmap Imagen_Menu(const QString& nombre)
{
    // QPixmap keeps what it loads in QPixmapCache: a pressed button reads nothing again.
    return QPixmap(QStringLiteral(":/vendaro/menu/%1.png").arg(nombre));
}

QString Nombre_Imagen_Boton(int indice)
{
    return QStringLiteral("%1").arg(indice, 2, 10, QChar(u'0'));
}

void Pon_Imagen(QLabel* label, const QString& nombre, const QString& texto)
{
    const QPixmap imagen = Imagen_Menu(nombre);
    if (!imagen.isNull()) {
        label->setFrameShape(QFrame::NoFrame);
        label->setPixmap(imagen);
        return;
    }
    label->clear();   // setText("") alone would keep an earlier picture
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(texto);
}

void Pon_Imagen_Boton(QLabel* boton, int indice, bool pulsada)
{
    const std::vector<QString>& textos = Textos_Imagenes();
    // An index outside the texts gives an empty word and tip instead of reading past the vector.
    const QString texto = indice >= 0 && indice < static_cast<int>(textos.size()) ? textos[indice] : QString();
    const QString nombre = Nombre_Imagen_Boton(indice);
    boton->setToolTip(texto);
    if (!pulsada || Imagen_Menu(nombre).isNull()) {
        Pon_Imagen(boton, nombre, texto);
        return;
    }
    const QPixmap imagen = Imagen_Menu(nombre);
    QPixmap hundida(imagen.size());
    hundida.fill(Qt::transparent);
    QPainter p(&hundida);
    // The offset of one pixel in a pixmap of the same size cuts off the picture's last row and
    // column.
    p.drawPixmap(1, 1, imagen);
    // SourceAtop paints only where the picture already has pixels, so transparent parts stay
    // clear; alpha 60 of 255 takes white down to 195.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(hundida.rect(), QColor(0, 0, 0, 60));
    p.end();
    boton->setPixmap(hundida);
}

} // namespace Principal
