// Draws the pictures of the menus once, as PNG files for resources/menu:
//   dibuja_imagenes <folder>
// "00.png" to "73.png" (the large buttons, 57 x 78: a coloured tile, an icon and the words of
// Principal::Textos_Imagenes), "salir.png" (the strip's exit), "impresora.png" (the printer
// chooser's rows), "diseno_botones.png" and "diseno_clasico.png" (the menu-style choice).
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

#include "shell/MenuBotones.h"

namespace {

// These two sizes fix the canvas, the tile and the box for the words, but the icon is placed with
// plain pixel numbers, so changing them leaves the icon where it is.
constexpr int kAncho = 57;
constexpr int kAlto = 78;

// The tile's colour by the kind of task the picture stands for.
QColor colorTesela(int indice)
{
    // The index groups tested here do not overlap, so the order of the tests does not affect the
    // result; an index added to two groups would take the colour of the first.
    if (indice <= 9 || indice == 17 || indice == 18 || indice == 19 || indice == 20 || indice == 72 || indice == 73)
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
    // Reached by 24 to 32, 52 to 65, 67 and 71, and by any index from 74 on, so a picture added at
    // the end gets this colour until it is put in a group.
    return QColor(200, 80, 90);          // utilities and help
}

// Transparent pictures keep an alpha channel; the others are written without one.
QImage lienzo(QSize tamano, QColor fondo)
{
    // The background's alpha alone decides the format: Qt::transparent has alpha 0 and gets the
    // alpha format, while an opaque colour such as the exit's dark red gets RGB32.
    QImage imagen(tamano, fondo.alpha() < 255 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it has to be filled before anything is painted
    // on it.
    imagen.fill(fondo);
    return imagen;
}

// Leaves its own pen and brush set in the painter, so whatever is drawn next must choose its own,
// as lupa and mas do.
void pagina(QPainter& p, const QRectF& r)
{
    QPainterPath hoja;
    hoja.moveTo(r.left(), r.top());
    hoja.lineTo(r.right() - 6, r.top());
    // Together with the previous point this cuts the top right corner by 6 pixels.
    hoja.lineTo(r.right(), r.top() + 6);
    hoja.lineTo(r.right(), r.bottom());
    hoja.lineTo(r.left(), r.bottom());
    hoja.closeSubpath();
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Qt::white);
    p.drawPath(hoja);
    p.setPen(QColor(150, 150, 150));
    // Ruled lines start 8 below the top, 4 apart, and stop 3 short of the bottom: for the icon's
    // sheet, from 8 to 38, they fall at 16, 20, 24, 28 and 32.
    for (qreal y = r.top() + 8; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void lupa(QPainter& p, QPointF centro)
{
    p.setPen(QPen(QColor(30, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle goes first so that the filled lens, drawn afterwards, covers its inner end.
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
    // The prefix is case sensitive and stops before the ending, so it matches both "Nuevo" and
    // "Nueva". The sheet is drawn before its badge, which overlaps the lower right corner.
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

QImage imagenBoton(int indice)
{
    QImage imagen = lienzo(QSize(kAncho, kAlto), Qt::transparent);
    // The index is not checked here: it must be below the size of the list, which the loop in main
    // ensures.
    const QString texto = Principal::Textos_Imagenes()[indice];
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fondo = colorTesela(indice);
    QLinearGradient degradado(0, 0, 0, kAlto);
    degradado.setColorAt(0, fondo.lighter(125));
    degradado.setColorAt(1, fondo);
    p.setPen(QPen(fondo.darker(150), 1));
    p.setBrush(degradado);
    // The half pixel offset centres the 1 pixel outline on whole pixels, which keeps the straight
    // edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(0.5, 0.5, kAncho - 2, kAlto - 2), 5, 5);
    icono(p, texto);
    // The words at 9 pixels, smaller while the longest does not fit the width.
    const QRect caja(2, 44, kAncho - 5, kAlto - 47);
    // The same flags serve for measuring and for drawing; if they differed, the words could wrap
    // differently from what was measured.
    const int banderas = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QFont letra(QStringLiteral("Verdana"));
    letra.setBold(true);
    // The box is 52 x 31. A long word makes the measured area too wide, and too many lines make it
    // too tall; either one tries the next size down. If not even 6 fits, the font stays at 6.
    for (int pixeles = 9; pixeles >= 6; --pixeles) {
        letra.setPixelSize(pixeles);
        const QRect ocupa = QFontMetrics(letra).boundingRect(caja, banderas, texto);
        if (ocupa.width() <= caja.width() && ocupa.height() <= caja.height())
            break;
    }
    p.setFont(letra);
    p.setPen(Qt::white);
    p.drawText(caja, banderas, texto);
    return imagen;
}

// The exit picture at the strip's size (1605 x 435 twips).
QImage imagenSalir()
{
    // At 15 twips per pixel, 1605 / 15 = 107 and 435 / 15 = 29.
    const QSize tamano(107, 29);
    QImage imagen = lienzo(tamano, QColor(0x40, 0, 0));
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    const int alto = tamano.height();
    p.setPen(QPen(QColor(255, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
    // The cross takes a square as wide as the strip is high, from 6 to 23 both ways, and the word
    // is centred in the 78 pixels to its right.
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

// A printer: paper in, body, paper out.
QImage imagenImpresora()
{
    QImage imagen = lienzo(QSize(46, 49), Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(12, 4, 22, 16);
    // Painting order gives the depth: the body hides the foot of the upper sheet, which ends at 20
    // while the body starts at 18, and the lower sheet is then painted over the body.
    p.setBrush(QColor(90, 90, 110));
    p.drawRoundedRect(3, 18, 40, 18, 3, 3);
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(35, 22, 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(10, 32, 26, 14);
    p.setPen(QColor(120, 120, 120));
    for (int y = 36; y <= 42; y += 3)
        p.drawLine(13, y, 33, y);
    return imagen;
}

// A sketch of the main window in either layout, at the choosing window's size (5955 x 2820
// twips).
QImage imagenDiseno(bool botones)
{
    // Again 15 twips per pixel: 5955 / 15 = 397 and 2820 / 15 = 188.
    const QSize tamano(397, 188);
    QImage imagen = lienzo(tamano, QColor(235, 235, 235));
    QPainter p(&imagen);
    const int w = tamano.width();
    const int h = tamano.height();
    p.fillRect(0, 0, w, 14, QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.drawText(QRect(4, 0, w, 14), Qt::AlignVCenter, QStringLiteral("Vendaro"));
    if (botones) {
        const QColor azul(0x80, 0x80, 0xFF);
        // The first tab has the colour of the band and ends at 30, where the band begins, so the
        // two join and it looks selected.
        for (int i = 0; i < 6; ++i)
            p.fillRect(4 + i * 52, 18, 48, 12, i == 0 ? azul : QColor(210, 210, 240));
        p.fillRect(0, 30, w, 54, azul);
        const QColor teselas[] = {QColor(255, 170, 60), QColor(90, 180, 90), QColor(80, 140, 230), QColor(220, 90, 90)};
        // The last tile ends at 6 + 9 * 30 + 26 = 302, clear of the dark panel, which starts at
        // 317.
        for (int i = 0; i < 10; ++i) {
            p.fillRect(6 + i * 30, 34, 26, 36, teselas[i % 4]);
            p.fillRect(10 + i * 30, 40, 18, 14, QColor(255, 255, 255, 160));
        }
        p.fillRect(w - 80, 30, 80, 54, QColor(0, 0, 64));
    } else {
        p.setPen(Qt::black);
        const char* menus[] = {"Archivo", "Ventas", "Compras", "Ficheros", "Informes", "Ayuda"};
        int x = 4;
        for (const char* m : menus) {
            p.drawText(QRect(x, 16, 60, 12), Qt::AlignVCenter, QString::fromLatin1(m));
            x += 56;
        }
        // The remainder keeps the red between 150 and 249, within the valid range, while varying
        // it: button 5 gives 150 + 115 % 100 = 165.
        for (int i = 0; i < 20; ++i)
            p.fillRect(4 + i * 16, 32, 13, 13, QColor(150 + (i * 23) % 100, 160, 200));
        p.fillRect(0, 50, 90, h - 50, QColor(192, 192, 255));
        for (int i = 0; i < 6; ++i)
            p.fillRect(6, 58 + i * 20, 78, 16, QColor(255, 255, 192));
    }
    p.setPen(QColor(120, 120, 120));
    // A 1 pixel outline covers one pixel more than the size given, so one less keeps the right and
    // bottom edges inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    return imagen;
}

// Written at the strongest compression.
bool guarda(const QImage& imagen, const QDir& carpeta, const QString& nombre)
{
    // For PNG, Qt's quality only sets the compression, 0 being the smallest file; no detail is
    // lost.
    if (imagen.save(carpeta.filePath(nombre), "PNG", 0))
        return true;
    std::fprintf(stderr, "No se pudo escribir %s\n", qPrintable(carpeta.filePath(nombre)));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any font is measured or drawn. It also removes the Qt options it knows,
    // such as -platform, from argc and argv, so the arguments are counted after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Uso: dibuja_imagenes <carpeta>\n");
        return 2;
    }
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    if (!carpeta.exists() && !QDir().mkpath(carpeta.path())) {
        std::fprintf(stderr, "No se pudo crear %s\n", argv[1]);
        return 1;
    }
    bool bien = true;
    const int imagenes = static_cast<int>(Principal::Textos_Imagenes().size());
    // Numbers are padded to two digits, so 7 gives "07.png". The &= still calls guarda after a
    // failure, so one unwritable file does not stop the others.
    for (int i = 0; i < imagenes; ++i)
        bien &= guarda(imagenBoton(i), carpeta, QStringLiteral("%1.png").arg(i, 2, 10, QChar(u'0')));
    bien &= guarda(imagenSalir(), carpeta, QStringLiteral("salir.png"));
    bien &= guarda(imagenImpresora(), carpeta, QStringLiteral("impresora.png"));
    bien &= guarda(imagenDiseno(true), carpeta, QStringLiteral("diseno_botones.png"));
    bien &= guarda(imagenDiseno(false), carpeta, QStringLiteral("diseno_clasico.png"));
    // Returns 1 if any picture failed or the folder could not be made; 2 is kept for wrong usage.
    return bien ? 0 : 1;
}
