#include "platform/windows/key_presses.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// Seen before every window's own filters (an application filter runs first). A key event goes
// to the focused widget, then up its parents while none takes it: only its first widget counts.
class KeyPressWatcher final : public QObject {
public:
    explicit KeyPressWatcher(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("keyPressWatcher"));
    }

    bool own(const QKeyEvent* release, const QWidget* window) const
    {
        if (!window || release->type() != QEvent::KeyRelease || release->isAutoRepeat())
            return false;
        if (release->key() != m_releasedKey || !m_releasedFrom)
            return false;
        return m_releasedFrom == window || window->isAncestorOf(m_releasedFrom);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // The same event passed on to the parent of the widget that had it.
        const bool passedOn = event == m_event && type == m_type && key->key() == m_key && m_step
            && widget == m_step->parentWidget();
        m_event = event;
        m_type = type;
        m_key = key->key();
        m_step = widget;
        if (passedOn || key->isAutoRepeat())
            return false;
        if (type == QEvent::KeyPress) {
            m_pressed.insert(key->key(), widget);
        } else {
            m_releasedKey = key->key();
            m_releasedFrom = m_pressed.take(key->key());
        }
        return false;
    }

private:
    QHash<int, QPointer<QWidget>> m_pressed;
    int m_releasedKey = 0;
    QPointer<QWidget> m_releasedFrom;
    const QEvent* m_event = nullptr;
    QEvent::Type m_type = QEvent::None;
    int m_key = 0;
    QPointer<QWidget> m_step;
};

KeyPressWatcher* watcher()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app ? app->findChild<KeyPressWatcher*>(QStringLiteral("keyPressWatcher"), Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace

void watchKeyPresses()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watcher())
        return;
    app->installEventFilter(new KeyPressWatcher(app));
}

bool ownKeyRelease(const QKeyEvent* release, const QWidget* window)
{
    const KeyPressWatcher* w = watcher();
    return w && release && w->own(release, window);
}

} // namespace platform
