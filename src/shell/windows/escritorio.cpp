#include "shell/windows/escritorio.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include "platform/memory.h"

namespace Principal {

namespace {

// Gives back to the system what a closed window held: a second after a window, or a window of
// the main area, closes (its widgets are gone by then), once for a burst of closes.
class DevuelveMemoriaVentanas final : public QObject {
public:
    explicit DevuelveMemoriaVentanas(QObject* padre)
        : QObject(padre)
    {
        setObjectName(QStringLiteral("devuelveMemoria"));
        m_espera.setSingleShot(true);
        m_espera.setInterval(1000);
        connect(&m_espera, &QTimer::timeout, this, [] { platform::returnFreeMemory(); });
    }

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

} // namespace

QIcon Icono_Vendaro()
{
    // Read once and shared by every window; kept to the end (it outlives the application object).
    static const QIcon* icono = new QIcon(QStringLiteral(":/vendaro/vendaro.png"));
    return *icono;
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
