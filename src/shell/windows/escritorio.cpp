#include "shell/windows/escritorio.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "platform/memory.h"

#include <vector>

namespace Principal {

namespace {

// Gives back to the system what a closed window held: a second after a window, or a window of
// the main area, closes (its widgets are gone by then), once for a burst of closes. The style's
// cached pictures of controls go too (drawn again when next painted), as Qt drops them itself
// after a minute of rest; so does what the start freed, once it has come to rest.
class DevuelveMemoriaVentanas final : public QObject {
public:
    explicit DevuelveMemoriaVentanas(QObject* padre)
        : QObject(padre)
    {
        setObjectName(QStringLiteral("devuelveMemoria"));
        m_espera.setSingleShot(true);
        m_espera.setInterval(1000);
        connect(&m_espera, &QTimer::timeout, this, [] {
            QPixmapCache::clear();
            platform::returnFreeMemory();
        });
    }

    void pronto() { m_espera.start(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Close && objeto->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(objeto);
            if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w)
                || qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
                m_espera.start();
        }
        return false;
    }

private:
    QTimer m_espera;
};

// Vendaro's icon at the sizes the windows show it. The file's one picture (256×256, 256 kB
// once read) is read for each size asked, as a plain icon of the file makes it; sizes up to
// 64×64 (a title bar's, a dialog's) are kept, a larger one (the window manager's) is made again.
class MotorIconoVendaro final : public QIconEngine {
public:
    MotorIconoVendaro()
        : m_tamano(Lector().size())
    {
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        for (const Hecho& h : m_hechos)
            if (h.tamano == size && h.modo == mode && h.estado == state)
                return h.imagen;
        const QPixmap imagen = QIcon(QPixmap::fromImage(Lector().read())).pixmap(size, 1.0, mode, state);
        if (size.width() <= 64 && size.height() <= 64)
            m_hechos.push_back({size, mode, state, imagen});
        return imagen;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* dispositivo = painter->device();
        const qreal escala = dispositivo ? dispositivo->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * escala, mode, state, escala));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize real = m_tamano;
        if (!real.isEmpty() && (real.width() > size.width() || real.height() > size.height()))
            real.scale(size, Qt::KeepAspectRatio);
        return real;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off || m_tamano.isEmpty())
            return {};
        return {m_tamano};
    }

    bool isNull() override { return m_tamano.isEmpty(); }
    QIconEngine* clone() const override { return new MotorIconoVendaro(*this); }

private:
    struct Hecho {
        QSize tamano;
        QIcon::Mode modo;
        QIcon::State estado;
        QPixmap imagen;
    };

    // A PNG of the resources: read as such, without asking every picture format's plugin.
    struct Lector : QImageReader {
        Lector()
            : QImageReader(QStringLiteral(":/vendaro/vendaro.png"), "png")
        {
            setAutoDetectImageFormat(false);
        }
    };

    QSize m_tamano;
    std::vector<Hecho> m_hechos;
};

} // namespace

QIcon Icono_Vendaro()
{
    // Shared by every window; kept to the end (it outlives the application object).
    static const QIcon* icono = new QIcon(new MotorIconoVendaro);
    return *icono;
}

void Devuelve_Memoria_En_Reposo()
{
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        // Only this class is given the name.
        if (QObject* devuelve = aplicacion->findChild<QObject*>(QStringLiteral("devuelveMemoria"), Qt::FindDirectChildrenOnly))
            static_cast<DevuelveMemoriaVentanas*>(devuelve)->pronto();
}

bool Prepara_Escritorio(QApplication& aplicacion)
{
    QApplication::setWindowIcon(Icono_Vendaro());
    if (!aplicacion.findChild<QObject*>(QStringLiteral("devuelveMemoria"), Qt::FindDirectChildrenOnly))
        aplicacion.installEventFilter(new DevuelveMemoriaVentanas(&aplicacion));
    auto* traductor = new QTranslator(&aplicacion);
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                         carpeta)) {
        delete traductor;
        return false;
    }
    aplicacion.installTranslator(traductor);
    return true;
}

void Muestra_Maximizada(QWidget* ventana)
{
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (pantalla)
        ventana->setGeometry(pantalla->availableGeometry());
    ventana->showMaximized();
}

} // namespace Principal
