#include "platform/windows/key_presses.h"

#include <QCoreApplication>
#include <QEventLoop>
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
        const Press* press = released(release);
        return press && window && (press->first == window || window->isAncestorOf(press->first));
    }

    bool reached(const QKeyEvent* release, const QWidget* widget) const
    {
        const Press* press = released(release);
        if (!press || !widget || !press->last)
            return false;
        const bool onTheWay = press->first == widget || widget->isAncestorOf(press->first);
        return onTheWay && (press->last == widget || press->last->isAncestorOf(widget));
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
        if (key->isAutoRepeat())
            return false;
        if (passedOn) {
            if (type == QEvent::KeyPress && m_pressed.contains(key->key()))
                m_pressed[key->key()].last = widget;
            return false;
        }
        if (type == QEvent::KeyPress) {
            m_pressed.insert(key->key(), Press {widget, widget});
        } else {
            m_releasedKey = key->key();
            m_released = m_pressed.take(key->key());
        }
        return false;
    }

private:
    // The widget a press went to first, and the last one it was passed on to.
    struct Press {
        QPointer<QWidget> first;
        QPointer<QWidget> last;
    };

    // The press `release` comes up from, when it is the last release and that press was seen.
    const Press* released(const QKeyEvent* release) const
    {
        if (release->type() != QEvent::KeyRelease || release->isAutoRepeat())
            return nullptr;
        if (release->key() != m_releasedKey || !m_released.first)
            return nullptr;
        return &m_released;
    }

    QHash<int, Press> m_pressed;
    int m_releasedKey = 0;
    Press m_released;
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

// Takes every key event while the keys already typed are delivered.
class KeyDropper final : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    }
};

} // namespace

void dropKeysTypedAhead()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    KeyDropper dropper;
    app->installEventFilter(&dropper);
    // The events already queued, no timer: nothing else runs before the question shows.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(&dropper);
}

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

bool keyPressReached(const QKeyEvent* release, const QWidget* widget)
{
    const KeyPressWatcher* w = watcher();
    return w && release && w->reached(release, widget);
}

} // namespace platform
