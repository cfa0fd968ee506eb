#include "shell/windows/imagenes_menu.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/MenuBotones.h"

namespace Principal {

namespace {

constexpr int kAncho = 57;
constexpr int kAlto = 78;

// The tile's colour by the kind of task the picture stands for.
QColor colorTesela(int indice)
{
    if (indice <= 9 || indice == 17 || indice == 18 || indice == 19 || indice == 20)
        return QColor(70, 130, 210);     // sales documents
    if (indice == 21 || indice == 22 || indice == 16)
        return QColor(230, 140, 40);     // purchases
    if (indice >= 10 && indice <= 13)
        return QColor(60, 160, 90);      // articles and customers
    if (indice == 14 || indice == 15 || (indice >= 33 && indice <= 36) || indice == 66 || indice == 70)
        return QColor(40, 150, 150);     // cash and banks
    if ((indice >= 37 && indice <= 42) || indice == 23 || indice == 68 || indice == 69)
        return QColor(150, 90, 180);     // reports
    if (indice >= 43 && indice <= 51)
        return QColor(110, 110, 130);    // settings
    return QColor(200, 80, 90);          // utilities and help
}

void pagina(QPainter& p, const QRectF& r)
{
    QPainterPath hoja;
    hoja.moveTo(r.left(), r.top());
    hoja.lineTo(r.right() - 6, r.top());
    hoja.lineTo(r.right(), r.top() + 6);
    hoja.lineTo(r.right(), r.bottom());
    hoja.lineTo(r.left(), r.bottom());
    hoja.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    p.setPen(QColor(150, 150, 150));
    for (qreal y = r.top() + 8; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void lupa(QPainter& p, QPointF centro)
{
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centro + QPointF(5, 5), centro + QPointF(11, 11));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(centro, 7, 7);
}

void mas(QPainter& p, QPointF centro)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 170, 60));
    p.drawEllipse(centro, 7, 7);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(centro + QPointF(-4, 0), centro + QPointF(4, 0));
    p.drawLine(centro + QPointF(0, -4), centro + QPointF(0, 4));
}

// The icon: a page with a plus for "new", a page under a magnifier for "find", else the
// word's initial on a disc.
void icono(QPainter& p, const QString& texto)
{
    const QRectF hoja(15, 8, 24, 30);
    if (texto.startsWith(QLatin1String("Nuev"))) {
        pagina(p, hoja);
        mas(p, QPointF(38, 33));
    } else if (texto.startsWith(QLatin1String("Buscar"))) {
        pagina(p, hoja);
        lupa(p, QPointF(34, 28));
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 220), 2));
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawEllipse(QRectF(12, 8, 33, 33));
        QFont letra(QStringLiteral("Verdana"));
        letra.setPixelSize(18);
        letra.setBold(true);
        p.setFont(letra);
        p.setPen(Qt::white);
        p.drawText(QRectF(12, 8, 33, 33), Qt::AlignCenter, texto.left(1));
    }
}

} // namespace

QPixmap Imagen_Boton(int indice, bool pulsada)
{
    QPixmap imagen(kAncho, kAlto);
    imagen.fill(Qt::transparent);
    const std::vector<QString>& textos = Textos_Imagenes();
    const QString texto = indice >= 0 && indice < static_cast<int>(textos.size()) ? textos[indice] : QString();
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fondo = pulsada ? colorTesela(indice).darker(130) : colorTesela(indice);
    p.translate(pulsada ? 1 : 0, pulsada ? 1 : 0);
    QLinearGradient degradado(0, 0, 0, kAlto);
    degradado.setColorAt(0, fondo.lighter(125));
    degradado.setColorAt(1, fondo);
    p.setPen(QPen(fondo.darker(150), 1));
    p.setBrush(degradado);
    p.drawRoundedRect(QRectF(0.5, 0.5, kAncho - 2, kAlto - 2), 5, 5);
    icono(p, texto);
    QFont letra(QStringLiteral("Verdana"));
    letra.setPixelSize(9);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 44, kAncho - 5, kAlto - 47), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, texto);
    return imagen;
}

QPixmap Imagen_Salir(QSize tamano)
{
    QPixmap imagen(tamano);
    imagen.fill(QColor(0x40, 0, 0));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const int alto = tamano.height();
    p.setPen(QPen(QColor(255, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 6), QPointF(alto - 6, alto - 6));
    p.drawLine(QPointF(alto - 6, 6), QPointF(6, alto - 6));
    QFont letra(QStringLiteral("Tahoma"));
    letra.setPixelSize(std::max(10, alto / 2));
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(QRect(alto, 0, tamano.width() - alto, alto), Qt::AlignCenter, QStringLiteral("Salir"));
    return imagen;
}

} // namespace Principal
