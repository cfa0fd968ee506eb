#include "platform/windows/key_presses.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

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

KeyClock& keyClock()
{
    static KeyClock clock;
    return clock;
}

qint64 keyNow()
{
    if (keyClock())
        return keyClock()();
    static const QElapsedTimer steady = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return steady.elapsed();
}

} // namespace

// Seen before the question's own filters. A press is judged once, at its first event (the
// shortcut check Qt makes before delivering it, or the press itself); its repeats and its
// release go as it went.
class QuestionKeys::Filter final : public QObject {
public:
    explicit Filter(Kind kind)
        : m_kind(kind), m_shown(keyNow())
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // The same event, let through, passed on to the parent of the widget that had it.
        if (event == m_event && type == m_type && key->key() == m_key && m_step && widget == m_step->parentWidget()) {
            m_step = widget;
            return false;
        }
        bool meant = false;
        if (type == QEvent::KeyRelease) {
            meant = key->isAutoRepeat() ? m_pressed.value(key->key(), false) : m_pressed.take(key->key());
        } else if (key->isAutoRepeat()) {
            meant = m_pressed.value(key->key(), false);
        } else if (type == QEvent::ShortcutOverride) {
            meant = judge();
            m_judged = key->key();
            m_judgedMeant = meant;
        } else {
            meant = m_judged == key->key() ? m_judgedMeant : judge();
            m_judged = 0;
            m_pressed.insert(key->key(), meant);
        }
        if (!meant) {
            // (an override taken is a key no shortcut gets; its press comes next and is dropped)
            key->accept();
            m_event = nullptr;
            m_step = nullptr;
            return true;
        }
        m_event = event;
        m_type = type;
        m_key = key->key();
        m_step = widget;
        return false;
    }

private:
    // Whether a new press now may be meant for the question.
    bool judge()
    {
        const qint64 now = keyNow();
        const bool early = now - m_shown < kSeenAfterMs;
        const bool burst = m_pressedBefore && now - m_lastPress < kBurstGapMs && (m_kind == Kind::Answer || m_lastDropped);
        m_pressedBefore = true;
        m_lastPress = now;
        m_lastDropped = early || burst;
        return !m_lastDropped;
    }

    const Kind m_kind;
    const qint64 m_shown;
    qint64 m_lastPress = 0;
    bool m_pressedBefore = false;
    bool m_lastDropped = false;
    QHash<int, bool> m_pressed;   // the keys down, and whether their press was let through
    int m_judged = 0;             // a key judged at its shortcut check, before its press
    bool m_judgedMeant = false;
    const QEvent* m_event = nullptr;
    QEvent::Type m_type = QEvent::None;
    int m_key = 0;
    QPointer<QWidget> m_step;
};

QuestionKeys::QuestionKeys(Kind kind)
{
    dropKeysTypedAhead();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    m_filter = std::make_unique<Filter>(kind);
    app->installEventFilter(m_filter.get());
}

QuestionKeys::~QuestionKeys() = default;

KeyClock setKeyClock(KeyClock clock)
{
    return std::exchange(keyClock(), std::move(clock));
}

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
