/*
 * Shows the current submenu list as a modal popup of clickable rows. The constructor reads the
 * title, the options and the SubM geometry once, so the list must be complete before the window is
 * built. Each row part carries its code as a property; eventFilter stores the code clicked through
 * mdDiseno::Fija_Seleccion_Submenu and accepts. mdDiseno::Muestra_Submenu runs the popup and then
 * reads the selection back.
 */
#include "shell/windows/frmSubM.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "foundation/windows/formularios.h"
#include "platform/windows/key_presses.h"
#include "platform/windows/twips.h"
#include "shell/Submenu.h"

namespace {

QString fondoSubM(quint32 rgb)
{
    // Six hex digits padded with zeros: 0x0080FF gives "background-color: #0080ff;". Without the
    // padding a small value would give a short, wrong colour.
    return QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0'));
}

// A sheet of paper with a folded corner and a few lines, 39 x 49 pixels.
QPixmap hojaSubM()
{
    QPixmap hoja(39, 49);
    hoja.fill(Qt::transparent);
    QPainter p(&hoja);
    const QPolygon contorno({QPoint(2, 1), QPoint(27, 1), QPoint(36, 10), QPoint(36, 47), QPoint(2, 47)});
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawPolygon(contorno);
    p.drawPolyline(QPolygon({QPoint(27, 1), QPoint(27, 10), QPoint(36, 10)}));
    p.setPen(QColor(128, 128, 192));
    // Lines at y = 17, 22, 27, 32, 37 and 42, above the sheet's lower edge at 47.
    for (int y = 17; y < 44; y += 5)
        p.drawLine(7, y, 31, y);
    return hoja;
}

} // namespace

QString& frmSubM::Encabezado()
{
    static QString encabezado;
    return encabezado;
}

frmSubM::frmSubM(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSubM"));
    // keyReleaseEvent asks keyPressReached about earlier presses, so the watch is started here,
    // before the window can receive a key.
    platform::watchKeyPresses();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(Encabezado());
    setStyleSheet(QStringLiteral("QDialog#frmSubM { %1 }").arg(fondoSubM(SubM::Color_Fondo)));

    const auto& opciones = mdDiseno::Opciones_Submenu();
    const int n = int(opciones.size());
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::Box);
    panel->setStyleSheet(QStringLiteral("QFrame#Picture1 { %1 border: 1px solid black; }").arg(fondoSubM(SubM::Color_Panel)));
    platform::setGeometryTwips(panel, 0, 0, SubM::Ancho_Cliente, SubM::Alto_Panel(n));

    QFont letra(QStringLiteral("Verdana"));
    letra.setPointSizeF(15.75);
    const QPixmap hoja = hojaSubM();
    for (int i = 1; i <= n; ++i) {
        // The code travels as text and is parsed back in eventFilter; it is independent of the row
        // number i, which serves names, colours and positions.
        const QString codigo = QString::number(opciones[i - 1].codigo);
        const QString color = fondoSubM(SubM::Color_Fila(i));
        auto* caja = new QFrame(panel);
        caja->setObjectName(QStringLiteral("pctMenu(%1)").arg(i));
        caja->setStyleSheet(QStringLiteral("QFrame { %1 border: 1px solid black; }").arg(color));
        const QRect c = SubM::Caja_Fila(i);
        platform::setGeometryTwips(caja, c.x(), c.y(), c.width(), c.height());
        auto* texto = new QLabel(opciones[i - 1].caption, panel);
        texto->setObjectName(QStringLiteral("lblMenu(%1)").arg(i));
        texto->setFont(letra);
        texto->setStyleSheet(QStringLiteral("QLabel { %1 color: #0000FF; border: none; }").arg(color));
        const QRect t = SubM::Texto_Fila(i);
        platform::setGeometryTwips(texto, t.x(), t.y(), t.width(), t.height());
        auto* icono = new QLabel(panel);
        icono->setObjectName(QStringLiteral("pctHoja(%1)").arg(i));
        icono->setPixmap(hoja);
        icono->setScaledContents(true);
        icono->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
        const QRect r = SubM::Icono_Fila(i);
        platform::setGeometryTwips(icono, r.x(), r.y(), r.width(), r.height());
        // Siblings, not parent and child: a click on the text or the icon does not reach the box,
        // so each part gets the code and the filter. The raise order leaves the icon on top.
        for (QWidget* parte : {static_cast<QWidget*>(caja), static_cast<QWidget*>(texto), static_cast<QWidget*>(icono)}) {
            parte->setProperty("codigo", codigo);
            parte->installEventFilter(this);
            parte->raise();
        }
    }
    // The client area holds the panel; the frame adds the title bar.
    const QSize cliente(platform::twipsToPixels(SubM::Ancho_Cliente), platform::twipsToPixels(SubM::Alto_Panel(n)));
    setFixedSize(cliente);
    if (const QScreen* pantalla = screen()) {
        // Centring uses the outer height, title bar included, because move places the window's
        // frame; the width is taken as that of the client area.
        const QSize exterior(cliente.width(), platform::twipsToPixels(SubM::Alto_Ventana(n)));
        move(pantalla->geometry().topLeft() + Basico::Posicion_Centrada_Alto(pantalla->geometry().size(), exterior));
    }
}

bool frmSubM::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        bool ok = false;
        const double codigo = watched->property("codigo").toString().toDouble(&ok);
        if (ok) {
            mdDiseno::Fija_Seleccion_Submenu(int(std::lround(codigo)));
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSubM::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called: QDialog would reject on the press of Esc and act on Enter.
    event->accept();
}

void frmSubM::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // Only the release of a press this window had: an Esc that closed something else is not its own.
    if (event->key() == Qt::Key_Escape && platform::keyPressReached(event, this))
        reject();
}

void frmSubM::Muestra()
{
    frmSubM ventana;
    ventana.exec();
}

namespace mdDiseno {

int Muestra_Submenu()
{
    // Closing without a pick writes no selection, so the value read is then the one that stood
    // before the popup opened.
    frmSubM::Muestra();
    return Seleccion_Submenu();
}

} // namespace mdDiseno
