/*
 * Draws two palettes as images and lets a mouse release pick a colour from them in a modal dialog.
 * The constructor shows both images in labels and watches those labels through an event filter,
 * which passes the release position to Elige. Elige draws the same palette again, reads the pixel
 * there, stores it in Color_Elegido and closes the dialog. Devuelve_Color wraps the whole exchange
 * and reads the result once the dialog has closed.
 */
#include "documents/windows/frmColores.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/windows/formularios.h"
#include "platform/windows/colors.h"

namespace {

// Row by row from the top, red, green, blue.
const int kColoresBasicos[6][8][3] = {
    {{255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128}, {128, 255, 255}, {0, 128, 255}, {255, 128, 192}, {255, 128, 255}},
    {{255, 0, 0}, {255, 255, 0}, {128, 255, 0}, {0, 255, 64}, {0, 255, 255}, {0, 128, 192}, {128, 128, 192}, {255, 0, 255}},
    {{128, 64, 64}, {255, 128, 64}, {0, 255, 0}, {0, 128, 128}, {0, 64, 128}, {128, 128, 255}, {128, 0, 64}, {255, 0, 128}},
    {{128, 0, 0}, {255, 128, 0}, {0, 128, 0}, {0, 128, 64}, {0, 0, 255}, {0, 0, 160}, {128, 0, 128}, {128, 0, 255}},
    {{64, 0, 0}, {128, 64, 0}, {0, 64, 0}, {0, 64, 64}, {0, 0, 128}, {0, 0, 64}, {64, 0, 64}, {64, 0, 128}},
    {{0, 0, 0}, {128, 128, 0}, {128, 128, 64}, {128, 128, 128}, {64, 128, 128}, {192, 192, 192}, {64, 0, 64}, {255, 255, 255}},
};

} // namespace

frmColores::frmColores(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColores"));
    setWindowTitle(QStringLiteral("Selección de color"));
    auto* columna = new QVBoxLayout(this);
    auto* texto = new QLabel(QStringLiteral("Pulse sobre el color a seleccionar"), this);
    texto->setObjectName(QStringLiteral("Label1"));
    columna->addWidget(texto);
    m_basicos = new QLabel(this);
    m_basicos->setObjectName(QStringLiteral("pctBasicos"));
    m_basicos->setPixmap(QPixmap::fromImage(Basicos()));
    // The label is exactly as large as its image, so a mouse position in the label is also a pixel
    // position in the palette.
    m_basicos->setFixedSize(Basicos().size());
    m_complejos = new QLabel(this);
    m_complejos->setObjectName(QStringLiteral("pctComplejos"));
    m_complejos->setPixmap(QPixmap::fromImage(Complejos()));
    m_complejos->setFixedSize(Complejos().size());
    auto* fila = new QHBoxLayout;
    fila->addWidget(m_basicos);
    fila->addWidget(m_complejos);
    columna->addLayout(fila);
    m_basicos->installEventFilter(this);
    m_complejos->installEventFilter(this);
}

qint64 frmColores::Devuelve_Color(QWidget* parent)
{
    frmColores ventana(parent);
    Basico::Centra_Formulario(&ventana);
    // The result of exec is not needed: closing without a choice leaves Color_Elegido at its
    // initial -1.
    ventana.exec();
    return ventana.Color_Elegido;
}

QImage frmColores::Basicos()
{
    QImage img(196, 127, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 8; ++c) {
            // Swatches repeat every 24 pixels across and 20 down. The last one starts at 5 + 7 *
            // 24 = 173 and 3 + 5 * 20 = 103, and ends at 192, 119, inside the 196 x 127 image.
            const QRect r(5 + c * 24, 3 + f * 20, 20, 17);
            p.setPen(QColor(128, 128, 128));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(Qt::white);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            const int* rgb = kColoresBasicos[f][c];
            // The fill is one pixel smaller on each side, which keeps the grey and white edges
            // that give the sunken look.
            p.fillRect(r.adjusted(1, 1, -1, -1), QColor(rgb[0], rgb[1], rgb[2]));
        }
    return img;
}

QImage frmColores::Complejos()
{
    QImage img(175, 187, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Hue changes in steps of three pixels: x = 100 gives band 99 and hue int(359 * 99 /
            // 175) = 203.
            const int banda = (x / 3) * 3;
            const int hue = int(359.0 * banda / img.width());
            // Saturation falls in steps of six rows: y = 100 counts as 96 and gives int(255 * (1 -
            // 96 / 187)) = 124. The top row is forced to 0, a line of plain grey.
            const int sat = y == 0 ? 0 : int(255.0 * (1.0 - double((y / 6) * 6) / img.height()));
            img.setPixelColor(x, y, QColor::fromHsl(hue, sat, 128));
        }
    return img;
}

void frmColores::Elige(QLabel* paleta, const QPoint& punto)
{
    const QImage img = paleta == m_basicos ? Basicos() : Complejos();
    // The press makes the label grab the mouse, so a release can arrive from outside it; that
    // yields -1, and the dialog still closes.
    Color_Elegido = img.rect().contains(punto) ? platform::toVbColor(img.pixelColor(punto)) : -1;
    accept();
}

bool frmColores::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_basicos || watched == m_complejos)) {
        Elige(static_cast<QLabel*>(watched), static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
