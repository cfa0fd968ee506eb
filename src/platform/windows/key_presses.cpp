#include "platform/windows/key_presses.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <optional>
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

DropTeller& dropTeller()
{
    static DropTeller teller;
    return teller;
}

// Milliseconds from `earlier` to `later`: the window system's stamps are 32-bit and wrap (after
// some 49 days), which a difference of less than 24 days survives.
qint64 msSince(qint64 earlier, qint64 later)
{
    return qint32(quint32(quint64(later) - quint64(earlier)));
}

bool isPressOrRelease(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// The last key, button or touch the program handled: its own time and when it was handled, which
// pair the window system's clock with the steady one.
struct InputMark {
    qint64 stamp = 0;
    qint64 handled = 0;
};

std::optional<InputMark>& lastInput()
{
    static std::optional<InputMark> mark;
    return mark;
}

// Installed as the application starts, so it runs after every later filter: an event one of them
// takes (a key a question drops) never marks.
class InputMarker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // (a widget's: the window system's window passes it on to one, where a question may take it)
        if (isPressOrRelease(event->type()) && watched->isWidgetType()) {
            const qint64 handled = keyNow();
            const quint64 stamp = static_cast<QInputEvent*>(event)->timestamp();
            lastInput() = InputMark {stamp != 0 ? qint64(stamp) : handled, handled};
        }
        return false;
    }
};

void markInput()
{
    static QPointer<InputMarker> marker;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || marker)
        return;
    marker = new InputMarker(app);
    app->installEventFilter(marker);
}

// From the start: the key or touch that opens the first question is marked too.
Q_COREAPP_STARTUP_FUNCTION(markInput)

// Takes every key event while the keys already typed are delivered; notes the last press it took.
class KeyDropper final : public QObject {
public:
    std::optional<qint64> lastPress;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            lastPress = inputTime(static_cast<QKeyEvent*>(event));
        return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    }
};

// Delivers the keys already queued to nobody; the time of the last press among them.
std::optional<qint64> dropQueuedKeys()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return std::nullopt;
    KeyDropper dropper;
    app->installEventFilter(&dropper);
    // The events already queued, no timer: nothing else runs before the question shows.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(&dropper);
    return dropper.lastPress;
}

} // namespace

namespace {

void sendKept(QWidget* to, const KeptKey& k)
{
    QKeyEvent e(k.type, k.key, k.modifiers, k.text, k.autoRepeat);
    e.setTimestamp(k.stamp);
    QApplication::sendEvent(to, &e);
}

// Gives on the keys a window closed with (see passKeysOn): a filter of the application until they
// are all given on or done with and the closed window is gone.
class KeyPasser final : public QObject {
public:
    KeyPasser(QWidget* closed, QWidget* below, std::vector<KeptKey> keys)
        : QObject(QCoreApplication::instance()), m_closed(closed), m_below(below)
    {
        for (KeptKey& k : keys) {
            const Fate fate = k.sure ? Fate::On : Fate::Undecided;
            m_keys.push_back({std::move(k), fate});
        }
        if (closed)
            connect(closed, &QObject::destroyed, this, [this] {
                m_closed = nullptr;
                endIfDone();
            });
        connect(below, &QObject::destroyed, this, [this] { end(); });
        QCoreApplication::instance()->installEventFilter(this);
        // Once the window below has its focus back, unless a key comes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_ended || !m_below)
                    return;
                decide(std::nullopt);
                give(m_below->window());
                m_late = true;
                endIfDone();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            || !watched->isWidgetType() || m_ended || !m_below || m_giving)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        const bool press = type != QEvent::KeyRelease && !key->isAutoRepeat();
        if (m_closed && (widget == m_closed || m_closed->isAncestorOf(widget))) {
            // Typed while it showed, still on its way to it: judged as the keys it closed with (a
            // person's second Escape goes nowhere), behind them.
            key->accept();
            if (type == QEvent::ShortcutOverride)
                return true;
            const Fate fate = press ? Fate::Undecided : fateOfPress(key->key(), m_keys.size()).value_or(Fate::Off);
            m_keys.push_back({keptKey(key, false), fate});
            decide(std::nullopt);
            if (m_late)
                give(m_below->window());
            return true;
        }
        if (press && m_given < m_keys.size()) {
            decide(inputTime(key));
            give(widget->window());
            endIfDone();
        }
        return false;
    }

private:
    enum class Fate { Undecided, On, Off };
    struct Kept {
        KeptKey key;
        Fate fate;
    };

    static bool isPress(const KeptKey& k) { return k.type == QEvent::KeyPress && !k.autoRepeat; }

    // The fate of the last press of `key` before `end`; none when there is none.
    std::optional<Fate> fateOfPress(int key, size_t end) const
    {
        for (size_t i = end; i-- > 0;)
            if (isPress(m_keys[i].key) && m_keys[i].key.key == key)
                return m_keys[i].fate;
        return std::nullopt;
    }

    // Decides the keys not sure, in order, `next` being the time of the press after the last kept.
    void decide(std::optional<qint64> next)
    {
        const Kept* before = nullptr;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            Kept& k = m_keys[i];
            if (!isPress(k.key)) {
                if (k.fate == Fate::Undecided) {
                    const std::optional<Fate> press = fateOfPress(k.key.key, i);
                    if (press == Fate::Undecided)
                        return;
                    k.fate = press.value_or(Fate::Off);
                }
                continue;
            }
            if (k.fate == Fate::Undecided) {
                const bool enter = k.key.key == Qt::Key_Return || k.key.key == Qt::Key_Enter;
                const bool text = !k.key.text.isEmpty() && k.key.text.at(0).isPrint();
                const bool withBefore = before && oneBurst(before->key.pressed, k.key.pressed);
                std::optional<qint64> after = next;
                for (size_t j = i + 1; j < m_keys.size(); ++j)
                    if (isPress(m_keys[j].key)) {
                        after = m_keys[j].key.pressed;
                        break;
                    }
                if (enter)
                    k.fate = withBefore && before->fate == Fate::On ? Fate::On : Fate::Off;
                else if (!text)
                    k.fate = Fate::Off;
                else if (withBefore || (after && oneBurst(k.key.pressed, *after)))
                    k.fate = Fate::On;
                else if (after)
                    k.fate = Fate::Off;
                else
                    return;   // alone so far: the next press tells
            }
            before = &k;
        }
    }

    // The decided keys not given yet, in order, those going on each to the focus widget of `window`
    // then (a key may move it).
    void give(QWidget* window)
    {
        const QPointer<QWidget> to = window;
        m_giving = true;
        while (m_given < m_keys.size() && m_keys[m_given].fate != Fate::Undecided) {
            const KeptKey k = m_keys[m_given].key;
            const bool on = m_keys[m_given].fate == Fate::On;
            ++m_given;
            if (on && to)
                sendKept(to->focusWidget() ? to->focusWidget() : to.data(), k);
        }
        m_giving = false;
    }

    void endIfDone()
    {
        if (m_given == m_keys.size() && (!m_closed || m_late))
            end();
    }

    void end()
    {
        m_ended = true;
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    QPointer<QWidget> m_closed;
    QPointer<QWidget> m_below;
    std::vector<Kept> m_keys;
    size_t m_given = 0;
    bool m_late = false;   // events have run since it closed
    bool m_giving = false;
    bool m_ended = false;   // the window below gone, or everything given on
};

} // namespace

qint64 inputTime(const QInputEvent* event)
{
    const quint64 stamp = event ? event->timestamp() : 0;
    return stamp != 0 ? qint64(stamp) : keyNow();
}

// Seen before the question's own filters. A press is judged once, at its first event (the
// shortcut check Qt makes before delivering it, or the press itself); its repeats and its
// release go as it went.
class QuestionKeys::Filter final : public QObject {
public:
    // `droppedPress`: the last key of those typed ahead, dropped: a burst it began goes on dropped.
    Filter(Kind kind, std::optional<qint64> droppedPress)
        : m_kind(kind), m_made(keyNow())
    {
        // The window system's time the question was made at: the time of the input that opened
        // it, moved on by as long as the program took from handling that input to making it.
        if (const std::optional<InputMark>& last = lastInput())
            m_opened = last->stamp + (m_made - last->handled);
        if (droppedPress) {
            m_pressedBefore = true;
            m_lastPress = *droppedPress;
            m_lastDropped = true;
        }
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
            meant = judge(key);
            m_judged = key->key();
            m_judgedMeant = meant;
        } else {
            meant = m_judged == key->key() ? m_judgedMeant : judge(key);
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
    // Whether a new press may be meant for the question, by the time it was pressed. The first
    // press dropped after one let through (or the first of all) is told.
    bool judge(const QKeyEvent* key)
    {
        const qint64 pressed = inputTime(key);
        if (!m_opened)   // no input before it: the first key pairs the clocks
            m_opened = pressed - (keyNow() - m_made);
        const bool early = msSince(*m_opened, pressed) < kSeenAfterMs;
        const bool burst = m_pressedBefore && oneBurst(m_lastPress, pressed)
            && (m_kind == Kind::Answer || m_lastDropped);
        const bool dropped = early || burst;
        if (dropped && !(m_pressedBefore && m_lastDropped))
            tellDroppedKeys();
        m_pressedBefore = true;
        m_lastPress = pressed;
        m_lastDropped = dropped;
        return !dropped;
    }

    const Kind m_kind;
    const qint64 m_made;
    std::optional<qint64> m_opened;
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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    markInput();
    const std::optional<qint64> dropped = dropQueuedKeys();
    if (dropped)
        tellDroppedKeys();
    m_filter = std::make_unique<Filter>(kind, dropped);
    app->installEventFilter(m_filter.get());
}

QuestionKeys::~QuestionKeys() = default;

KeyClock setKeyClock(KeyClock clock)
{
    return std::exchange(keyClock(), std::move(clock));
}

qint64 keyTime()
{
    return keyNow();
}

DropTeller setDropTeller(DropTeller teller)
{
    return std::exchange(dropTeller(), std::move(teller));
}

bool oneBurst(qint64 earlier, qint64 later)
{
    return msSince(earlier, later) < QuestionKeys::kBurstGapMs;
}

void tellDroppedKeys()
{
    if (dropTeller())
        dropTeller()();
    else
        QApplication::beep();
}

void dropKeysTypedAhead()
{
    if (dropQueuedKeys())
        tellDroppedKeys();
}

KeptKey keptKey(const QKeyEvent* key, bool sure)
{
    return KeptKey {key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->timestamp(),
                    inputTime(key), sure};
}

void passKeysOn(QWidget* closed, QWidget* below, std::vector<KeptKey> keys)
{
    if (!QCoreApplication::instance())
        return;
    if (below) {
        new KeyPasser(closed, below, std::move(keys));
        return;
    }
    std::erase_if(keys, [](const KeptKey& k) { return !k.sure; });
    if (keys.empty())
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [keys = std::move(keys)] {
            for (const KeptKey& k : keys) {
                QWidget* foco = QApplication::focusWidget();
                if (!foco)
                    return;
                sendKept(foco, k);
            }
        },
        Qt::QueuedConnection);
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
