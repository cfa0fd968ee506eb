#include "foundation/windows/formularios.h"

#include <cmath>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>

namespace Basico {

QWidget* ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("MDIPrinc") && qobject_cast<QMainWindow*>(w))
            return w;
    }
    return nullptr;
}

QWidget* ventanaDialogos()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* activa = QApplication::activeWindow())
        return activa;
    return ventanaPrincipal();
}

QMdiArea* areaPrincipal()
{
    QWidget* principal = ventanaPrincipal();
    return principal ? principal->findChild<QMdiArea*>() : nullptr;
}

void Centra_Formulario(QWidget* ventana)
{
    if (!ventana)
        return;
    // A window not sized by its code takes the size its layout asks for.
    ventana->ensurePolished();
    if (!ventana->testAttribute(Qt::WA_Resized) && ventana->layout())
        ventana->adjustSize();

    QMdiArea* area = areaPrincipal();
    auto* sub = Subventana(ventana);
    if (sub && sub->mdiArea()) {
        const QSize zona = sub->mdiArea()->viewport()->size();
        sub->move(qMax(0, (zona.width() - sub->width()) / 2), qMax(0, (zona.height() - sub->height()) / 2));
        return;
    }
    QRect zona;
    if (area)
        zona = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
    else if (QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen())
        zona = pantalla->availableGeometry();
    else
        return;
    const QSize tamano = ventana->size();
    ventana->move(zona.x() + qMax(0, (zona.width() - tamano.width()) / 2),
                  zona.y() + qMax(0, (zona.height() - tamano.height()) / 2));
}

namespace {

// The scrolling frame of a window larger than the inner area: the subwindow holds it, it holds
// the window. Closing either closes both, and the window decides first.
class MarcoDesplazable : public QScrollArea {
public:
    explicit MarcoDesplazable(QWidget* ventana)
        : m_ventana(ventana)
    {
        setObjectName(QStringLiteral("marcoDesplazable"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWindowTitle(ventana->windowTitle());
        setWindowIcon(ventana->windowIcon());
        setWidget(ventana);
        ventana->installEventFilter(this);
        QObject::connect(ventana, &QObject::destroyed, this, [this] {
            if (!m_fin)
                cierraMarco();
        });
    }
    ~MarcoDesplazable() override { m_fin = true; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (m_ventana && !m_ventana->isHidden() && !m_ventana->close()) {
            e->ignore();
            return;
        }
        e->accept();
    }
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (objeto == m_ventana) {
            if (e->type() == QEvent::WindowTitleChange)
                setWindowTitle(m_ventana->windowTitle());
            // The window closed itself: its frame goes with it.
            if (e->type() == QEvent::Hide && m_ventana->isHidden())
                cierraMarco();
        }
        return QScrollArea::eventFilter(objeto, e);
    }
    void cierraMarco()
    {
        if (QWidget* marco = parentWidget())
            QTimer::singleShot(0, marco, [marco] { marco->close(); });
    }

private:
    QPointer<QWidget> m_ventana;
    bool m_fin = false;
};

// Grows the frame of a laid-out window when its layout comes to need more than the frame gives
// it (rows or controls shown later), within the area; a frame larger than that stays as it is.
class CreceConFilas : public QObject {
public:
    CreceConFilas(QMdiSubWindow* sub, QWidget* ventana)
        : QObject(sub), m_sub(sub), m_ventana(ventana)
    {
        setObjectName(QStringLiteral("creceConFilas"));
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (objeto == m_ventana && e->type() == QEvent::LayoutRequest && !m_pendiente) {
            m_pendiente = true;
            QTimer::singleShot(0, this, [this] {
                m_pendiente = false;
                crece();
            });
        }
        return false;
    }

private:
    void crece()
    {
        if (!m_sub || !m_ventana || m_sub->widget() != m_ventana || !m_ventana->layout() || !m_sub->mdiArea()
            || m_sub->isMaximized() || m_sub->isMinimized() || !m_sub->isVisible())
            return;
        const QSize zona = m_sub->mdiArea()->viewport()->size();
        const QSize marco = (m_sub->size() - m_ventana->size()).expandedTo(QSize(0, 0));
        const QSize pide = m_ventana->minimumSizeHint().expandedTo(m_ventana->minimumSize()) + marco;
        const QSize nuevo = m_sub->size().expandedTo(pide).boundedTo(zona.expandedTo(m_sub->size()));
        if (nuevo == m_sub->size())
            return;
        m_sub->resize(nuevo);
        m_sub->move(qBound(0, m_sub->x(), std::max(0, zona.width() - nuevo.width())),
                    qBound(0, m_sub->y(), std::max(0, zona.height() - nuevo.height())));
    }

    QPointer<QMdiSubWindow> m_sub;
    QPointer<QWidget> m_ventana;
    bool m_pendiente = false;
};

} // namespace

QMdiSubWindow* Subventana(QWidget* ventana)
{
    QWidget* padre = ventana ? ventana->parentWidget() : nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(padre))
        return sub;
    // Inside a scrolling frame: the viewport, the frame, then the subwindow.
    QWidget* marco = padre ? padre->parentWidget() : nullptr;
    if (dynamic_cast<MarcoDesplazable*>(marco))
        return qobject_cast<QMdiSubWindow*>(marco->parentWidget());
    return nullptr;
}

int Ancho_Titulo_Entero(const QMdiSubWindow* sub)
{
    const QString titulo = sub->windowTitle();
    if (titulo.isEmpty())
        return sub->width();
    // The title bar as the frame lays it out: a border of 4 each side, the label between the
    // icon and the buttons, its text elided 2 pixels short of the label's width.
    QStyleOptionTitleBar o;
    o.initFrom(sub);
    o.state |= QStyle::State_Active;
    o.titleBarState = Qt::WindowActive;
    o.titleBarFlags = sub->windowFlags();
    o.subControls = QStyle::SC_All;
    o.icon = sub->windowIcon();
    o.text = titulo;
    const QFont letra = QApplication::font("QMdiSubWindowTitleBar");
    o.fontMetrics = QFontMetrics(letra);
    const int alto = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, sub);
    o.rect = QRect(4, 4, std::max(0, sub->width() - 8), alto);
    const int etiqueta = sub->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, sub).width();
    QFont negrita = letra;
    negrita.setBold(true);
    const int texto = std::max(QFontMetrics(letra).horizontalAdvance(titulo), QFontMetrics(negrita).horizontalAdvance(titulo));
    return sub->width() + std::max(0, texto + 12 - etiqueta);
}

void Encaja_En_Area(QWidget* ventana, const QSize& deseado)
{
    QMdiSubWindow* sub = Subventana(ventana);
    if (!sub || !sub->mdiArea() || !sub->mdiArea()->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize zona = sub->mdiArea()->viewport()->size();
    if (zona.width() < 100 || zona.height() < 100)
        return;
    QWidget* contenido = sub->widget();
    if (!contenido)
        return;
    // Title bar and borders.
    const QSize marco = (sub->size() - contenido->size()).expandedTo(QSize(0, 0));
    const QSize cabe = zona - marco;
    // A window that places its controls itself gives its frame no size hint: the frame
    // collapses to its title bar.
    const bool plegada = contenido->width() < deseado.width() / 2 || contenido->height() < deseado.height() / 2;
    // What the window cannot do without: its layout's minimum, or the size it was drawn at
    // when it places its controls itself (and does not lay them out again on a resize).
    QSize minimo;
    if (ventana->layout())
        minimo = ventana->minimumSizeHint().expandedTo(ventana->minimumSize());
    else if (!ventana->property("Basico_Se_Ajusta").toBool())
        minimo = deseado;
    else
        minimo = ventana->minimumSize();
    if ((minimo.width() > cabe.width() || minimo.height() > cabe.height()) && contenido == ventana) {
        if (!ventana->layout())
            ventana->setMinimumSize(deseado);
        const QSize antes = sub->size();
        sub->setWidget(nullptr);   // lets the window go before the frame takes it
        auto* desplazable = new MarcoDesplazable(ventana);
        sub->setWidget(desplazable);
        desplazable->show();
        ventana->show();
        sub->resize(antes);
    }
    // The size the window's own steps gave its frame stays, unless the frame collapsed.
    QSize tamano = sub->size();
    if (plegada)
        tamano = deseado + marco;
    // Wide enough for its whole title, where the area is.
    tamano.setWidth(std::max(tamano.width(), Ancho_Titulo_Entero(sub) - sub->width() + tamano.width()));
    tamano = tamano.boundedTo(zona);
    if (tamano != sub->size()) {
        sub->resize(tamano);
        Centra_Formulario(ventana);
    }
    sub->move(qBound(0, sub->x(), zona.width() - tamano.width()), qBound(0, sub->y(), zona.height() - tamano.height()));
    Sigue_Area(sub);
    if (sub->widget() == ventana && ventana->layout()
        && !sub->findChild<CreceConFilas*>(QStringLiteral("creceConFilas"), Qt::FindDirectChildrenOnly))
        new CreceConFilas(sub, ventana);
}

namespace {

// Keeps a frame that fills the inner area filling it when the area changes size (the main
// window settling after the start, the side bar shown or hidden); a frame moved or sized apart
// is left where it is.
class SigueArea : public QObject {
public:
    SigueArea(QMdiSubWindow* sub, QWidget* zona)
        : QObject(sub), m_sub(sub), m_zona(zona)
    {
        setObjectName(QStringLiteral("sigueArea"));
        zona->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (objeto == m_zona && e->type() == QEvent::Resize && m_sub && !m_sub->isMaximized() && !m_sub->isMinimized()) {
            const auto* r = static_cast<QResizeEvent*>(e);
            if (r->oldSize().isValid() && m_sub->geometry() == QRect(QPoint(0, 0), r->oldSize()))
                m_sub->setGeometry(QRect(QPoint(0, 0), r->size()));
        }
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_sub;
    QPointer<QWidget> m_zona;
};

} // namespace

void Sigue_Area(QMdiSubWindow* sub)
{
    if (!sub || !sub->mdiArea() || sub->findChild<SigueArea*>(QStringLiteral("sigueArea"), Qt::FindDirectChildrenOnly))
        return;
    new SigueArea(sub, sub->mdiArea()->viewport());
}

void Muestra_Control(QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* marco = dynamic_cast<MarcoDesplazable*>(w)) {
            marco->ensureWidgetVisible(control);
            return;
        }
    }
}

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, const QIcon& icono)
{
    auto* boton = new QPushButton(icono, texto, padre);
    boton->setObjectName(nombre);
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

QPushButton* botonImagen(QWidget* padre, const QString& nombre, const QString& texto, int iconoEstandar)
{
    QPushButton* boton = botonImagen(padre, nombre, texto, QIcon());
    // Only the picture the button shows: the style's icon also holds its large ones.
    const QIcon icono = boton->style()->standardIcon(QStyle::StandardPixmap(iconoEstandar), nullptr, boton);
    boton->setIcon(QIcon(icono.pixmap(boton->iconSize(), boton->devicePixelRatioF())));
    return boton;
}

QPoint Posicion_Centrada_Alto(const QSize& pantalla, const QSize& ventana)
{
    const int arriba = int(std::floor((pantalla.height() - ventana.height()) / 3.0));
    const int izquierda = int(std::floor((pantalla.width() - ventana.width()) / 2.0));
    return {std::max(izquierda, 0), std::max(arriba, 0)};
}

void Centra_En_Pantalla_Alto(QWidget* ventana)
{
    if (const QScreen* screen = ventana->screen())
        Centra_En_Pantalla_Alto(ventana, screen->geometry());
}

void Centra_En_Pantalla_Alto(QWidget* ventana, const QRect& pantalla)
{
    const QPoint sitio = Posicion_Centrada_Alto(pantalla.size(), ventana->frameGeometry().size());
    ventana->move(pantalla.topLeft() + sitio);
}

} // namespace Basico
