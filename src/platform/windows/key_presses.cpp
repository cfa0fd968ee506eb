#include "platform/windows/key_presses.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qwindow_p.h>
#include <algorithm>
#include <optional>
#include <utility>

#include <qpa/qwindowsysteminterface_p.h>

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

// The time of the last key press the program handled (a scan's keys, the one that opened a window).
std::optional<qint64>& lastKeyPress()
{
    static std::optional<qint64> pressed;
    return pressed;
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
            if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                lastKeyPress() = lastInput()->stamp;
        }
        return false;
    }
};

// Sees each event of the window system before Qt handles it (those it queued: the keyboard's). Qt
// gives no key to a window a modal one blocks, nor to one gone since the key was made: a key
// typed while a question shows but before it has the keyboard (the window below has it still),
// or just after a window closed (made for it, handled once it is gone). Such a key goes to the
// window that blocks its own, or to the one with the keyboard then (the modal one when that is
// blocked), where it is judged as every key is; with none, it waits for the next window to take
// the keyboard, for a while (else it is told as dropped).
class KeysToBlockedWindows final : public QWindowSystemEventHandler {
public:
    static constexpr qint64 kWaitMs = 5000;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override
    {
        if (event->type == QWindowSystemInterfacePrivate::Key)
            readdress(static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(event));
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // A window took the keyboard: the keys waiting go to it, queued as they came.
    void keyboardTaken(QWindow* window)
    {
        if (!window || m_waiting.empty())
            return;
        std::vector<Waiting> keys = std::exchange(m_waiting, {});
        bool told = false;
        for (const Waiting& k : keys) {
            if (keyNow() - k.waiting < kWaitMs)
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window, k.stamp, k.type, k.key, k.modifiers, k.text, k.repeat, k.count);
            else if (!std::exchange(told, true))
                tellDroppedKeys();
        }
    }

private:
    struct Waiting {
        ulong stamp;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool repeat;
        ushort count;
        qint64 waiting;   // since (the key clock)
    };

    static bool blocked(QWindow* window) { return QWindowPrivate::get(window)->blockedByModalWindow; }

    // The window a key for `window` (none: the focus window's) goes to when Qt would give it to
    // nobody; `window` itself when it takes it.
    static QWindow* taker(QWindow* window)
    {
        if (!window)
            window = QGuiApplication::focusWindow();
        if (!window)
            window = QGuiApplication::modalWindow();
        if (window && blocked(window)) {
            QWindow* blocker = nullptr;
            QGuiApplicationPrivate::instance()->isWindowBlocked(window, &blocker);
            window = blocker ? blocker : QGuiApplication::modalWindow();
        }
        return window && !blocked(window) ? window : nullptr;
    }

    void readdress(QWindowSystemInterfacePrivate::KeyEvent* key)
    {
        QWindow* own = key->window;
        const bool gone = !own && !key->nullWindow();
        if (own ? !blocked(own) : !gone)
            return;   // its own window takes it, as ever (a key for no window: the focus window's)
        if (QWindow* to = taker(own)) {
            key->window = to;
            key->flags &= ~QWindowSystemInterfacePrivate::WindowSystemEvent::NullWindow;
            return;
        }
        // (Qt gives it to nobody; a copy waits)
        m_waiting.push_back({key->timestamp, key->keyType, key->key, key->modifiers, key->unicode, key->repeat,
                             key->repeatCount, keyNow()});
    }

    std::vector<Waiting> m_waiting;
};

KeysToBlockedWindows& keysToBlockedWindows()
{
    static KeysToBlockedWindows keys;
    return keys;
}

void markInput()
{
    static QPointer<InputMarker> marker;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // (once the application is made whole: not while its first part runs the startup functions)
    static QPointer<QObject> keyboardWatch;
    if (auto* gui = qobject_cast<QGuiApplication*>(app); gui && !keyboardWatch) {
        keyboardWatch = new QObject(gui);
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&keysToBlockedWindows());
        QObject::connect(gui, &QGuiApplication::focusWindowChanged, keyboardWatch,
                         [](QWindow* window) { keysToBlockedWindows().keyboardTaken(window); });
    }
    if (marker)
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

namespace {

// A key event the filter holds back, drops or gives on later, and the widget it went to.
struct HeldKey {
    KeptKey key;
    QPointer<QWidget> to;
};

bool isText(const KeptKey& k)
{
    return !k.text.isEmpty() && k.text.at(0).isPrint()
        && !(k.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Set while a filter gives on a key it held: every filter lets it go.
bool& giving()
{
    static bool on = false;
    return on;
}

// Takes every key event while the keys already typed are delivered, keeping them in order.
class KeyCollector final : public QObject {
public:
    std::vector<HeldKey> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (type != QEvent::ShortcutOverride)
            keys.push_back({keptKey(static_cast<QKeyEvent*>(event), false),
                            watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr});
        return true;
    }
};

// The key events already queued, taken from their way.
std::vector<HeldKey> takeQueuedKeys()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return {};
    KeyCollector collector;
    app->installEventFilter(&collector);
    // The events already queued, no timer: nothing else runs before the question shows.
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
    app->removeEventFilter(&collector);
    return std::move(collector.keys);
}

} // namespace

// Seen before the question's own filters. A press is judged once, at its first event (the
// shortcut check Qt makes before delivering it, or the press itself); its repeats and its
// release go as it went. A text key is held back until the next press (or its own release, an
// input, or the clock) shows whether it begins a burst; other keys go at once, unless in a burst.
class QuestionKeys::Filter final : public QObject {
public:
    Filter(Kind kind, QWidget* scope)
        : m_kind(kind), m_scope(scope), m_scoped(scope != nullptr)
    {
        Q_UNUSED(m_kind);
        // A key of the burst that opened it (a scan's key raising it) goes on dropped.
        m_opener = lastKeyPress();
        m_timer.setSingleShot(true);
        m_timer.setInterval(int(2 * kBurstGapMs));
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { onTimer(); });
        filters().push_back(this);
    }
    ~Filter() override
    {
        std::erase(filters(), this);
        if (!m_pending.empty() || !m_outbox.empty())
            tellDroppedKeys();
    }

    // The keys found queued as it was made, judged as if they came now; given once events run.
    void takeQueued(std::vector<HeldKey> keys)
    {
        bool told = false;
        for (HeldKey& k : keys) {
            if (k.key.type == QEvent::KeyPress && !k.key.autoRepeat && k.key.stamp == 0) {
                // (one the program or a test queued, with no time of its own: typed ahead, before
                // anything asked for it)
                m_down.insert(k.key.key, Fate::Dropped);
                if (!std::exchange(told, true))
                    tellDroppedKeys();
            } else if (k.key.type == QEvent::KeyPress && !k.key.autoRepeat) {
                switch (judge(k.key)) {
                case Action::Pass:
                    m_down.insert(k.key.key, Fate::Passed);
                    send(std::move(k));
                    break;
                case Action::Hold: hold(std::move(k)); break;
                case Action::Drop: m_down.insert(k.key.key, Fate::Dropped); break;
                }
            } else {
                settleByTime(k.key.pressed);
                switch (fateOf(k.key)) {
                case Fate::Passed: send(std::move(k)); break;
                case Fate::Held: m_pending.push_back(std::move(k)); break;
                case Fate::Dropped: break;
                }
            }
        }
        QMetaObject::invokeMethod(this, [this] { ready(); }, Qt::QueuedConnection);
    }

    // Every key let through unjudged (the window keeps them), those held first given on.
    void passAll(bool on)
    {
        if (on) {
            ready();
            givePending();
        }
        m_passAll = on;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
        if (!watched->isWidgetType() || giving())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!keyEvent) {
            // A touch or click after a key held shows it was a person's: it goes first.
            if (isPressOrRelease(type) && !m_pending.empty() && claims(widget))
                settleByTime(inputTime(static_cast<QInputEvent*>(event)));
            return false;
        }
        if (!judges(widget))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The same event, let through, passed on to the parent of the widget that had it.
        if (event == m_event && type == m_type && key->key() == m_key && m_step && widget == m_step->parentWidget()) {
            m_step = widget;
            return false;
        }
        ready();
        if (m_passAll)
            return false;
        bool take = false;
        if (type == QEvent::ShortcutOverride && !key->isAutoRepeat()) {
            const Action a = judge(keptKey(key, false));
            m_judged = key->key();
            m_judgedAction = a;
            take = a != Action::Pass;
        } else if (type == QEvent::ShortcutOverride) {
            take = fateOf(keptKey(key, false)) != Fate::Passed;
        } else if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
            const Action a = m_judged == key->key() ? m_judgedAction : judge(keptKey(key, false));
            m_judged = 0;
            switch (a) {
            case Action::Pass: m_down.insert(key->key(), Fate::Passed); break;
            case Action::Hold: hold({keptKey(key, false), widget}); break;
            case Action::Drop: m_down.insert(key->key(), Fate::Dropped); break;
            }
            take = a != Action::Pass;
        } else {
            if (type == QEvent::KeyRelease && !key->isAutoRepeat())
                settleByTime(inputTime(key));
            const KeptKey k = keptKey(key, false);
            const Fate fate = fateOf(k);
            if (fate == Fate::Held)
                m_pending.push_back({k, widget});
            take = fate != Fate::Passed;
        }
        if (take) {
            // (an override taken is a key no shortcut gets; its press comes next and is taken)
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
    enum class Action { Pass, Hold, Drop };
    enum class Fate { Passed, Held, Dropped };

    static std::vector<Filter*>& filters()
    {
        static std::vector<Filter*> all;
        return all;
    }

    // A key to `widget` is this one's: inside its window, or anywhere when it has none.
    bool claims(const QWidget* widget) const
    {
        if (!m_scoped)
            return true;
        return m_scope && (widget == m_scope || m_scope->isAncestorOf(widget));
    }

    // The newest filter that claims a key judges it.
    bool judges(const QWidget* widget) const
    {
        for (auto i = filters().rbegin(); i != filters().rend(); ++i)
            if ((*i)->claims(widget))
                return *i == this;
        return false;
    }

    // The fate of a release or repeat: as its press went; one pressed before it was made is dropped.
    Fate fateOf(const KeptKey& k)
    {
        const bool release = k.type == QEvent::KeyRelease && !k.autoRepeat;
        const auto it = m_down.constFind(k.key);
        const Fate fate = it == m_down.constEnd() ? Fate::Dropped : *it;
        if (release && fate != Fate::Held)
            m_down.remove(k.key);
        return fate;
    }

    // Whether a new press may be meant for the window, by when it was pressed.
    Action judge(const KeptKey& k)
    {
        const qint64 pressed = k.pressed;
        if (!m_pending.empty()) {
            if (oneBurst(m_pending.front().key.pressed, pressed)) {
                dropPending();
                startBurst(pressed);
                return Action::Drop;
            }
            givePending();
        }
        if (m_burst && oneBurst(m_lastPress, pressed)) {
            m_lastPress = pressed;
            return Action::Drop;
        }
        if (!m_pressedBefore && m_opener && oneBurst(*m_opener, pressed)) {
            m_pressedBefore = true;
            startBurst(pressed);
            return Action::Drop;
        }
        m_pressedBefore = true;
        m_burst = false;
        m_lastPress = pressed;
        return isText(k) ? Action::Hold : Action::Pass;
    }

    void startBurst(qint64 pressed)
    {
        if (!m_burst)
            tellDroppedKeys();
        m_burst = true;
        m_lastPress = pressed;
    }

    void hold(HeldKey k)
    {
        m_down.insert(k.key.key, Fate::Held);
        m_heldAt = keyNow();
        m_pending.push_back(std::move(k));
        m_timer.start();
    }

    // The key held is a person's once an input comes `kBurstGapMs` after it.
    void settleByTime(qint64 now)
    {
        if (!m_pending.empty() && msSince(m_pending.front().key.pressed, now) >= kBurstGapMs)
            givePending();
    }

    void onTimer()
    {
        if (m_pending.empty())
            return;
        if (keyNow() - m_heldAt < kBurstGapMs) {
            m_timer.start();
            return;
        }
        // The keys already on their way tell first (the next key of a burst a busy program has not
        // got to yet).
        const QPointer<Filter> self(this);
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers);
        if (self && !m_pending.empty())
            givePending();
    }

    void givePending()
    {
        m_timer.stop();
        std::vector<HeldKey> keys = std::exchange(m_pending, {});
        for (HeldKey& k : keys) {
            if (k.key.type == QEvent::KeyPress && !k.key.autoRepeat) {
                if (m_down.value(k.key.key) == Fate::Held)
                    m_down.insert(k.key.key, Fate::Passed);
            } else if (k.key.type == QEvent::KeyRelease && !k.key.autoRepeat) {
                m_down.remove(k.key.key);
            }
            send(std::move(k));
        }
    }

    void dropPending()
    {
        m_timer.stop();
        for (const HeldKey& k : std::exchange(m_pending, {}))
            if (k.key.type == QEvent::KeyPress && m_down.value(k.key.key) == Fate::Held)
                m_down.insert(k.key.key, Fate::Dropped);
    }

    // Events run: the keys found queued go to the window shown.
    void ready()
    {
        if (m_ready)
            return;
        m_ready = true;
        for (HeldKey& k : std::exchange(m_outbox, {}))
            send(std::move(k));
    }

    // Gives a key on to the widget with the focus in the window it is for, as the keyboard would.
    void send(HeldKey k)
    {
        if (!m_ready) {
            m_outbox.push_back(std::move(k));
            return;
        }
        // The widget it went to, when still in the window it is for; else that window's focus.
        QWidget* to = nullptr;
        if (m_scoped) {
            if (m_scope)
                to = k.to && m_scope->isAncestorOf(k.to) ? k.to.data()
                    : m_scope->focusWidget()              ? m_scope->focusWidget()
                                                          : m_scope.data();
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            QWidget* focus = QApplication::focusWidget();
            const auto inside = [modal](const QWidget* w) { return w && (w == modal || modal->isAncestorOf(w)); };
            to = inside(k.to)       ? k.to.data()
                : inside(focus)     ? focus
                : modal->focusWidget() ? modal->focusWidget()
                                       : modal;
        } else {
            to = k.to ? k.to.data() : QApplication::focusWidget();
        }
        if (!to)
            return;
        QKeyEvent e(k.key.type, k.key.key, k.key.modifiers, k.key.text, k.key.autoRepeat);
        e.setTimestamp(k.key.stamp);
        giving() = true;
        QApplication::sendEvent(to, &e);
        giving() = false;
    }

    const Kind m_kind;
    const QPointer<QWidget> m_scope;
    const bool m_scoped;
    std::optional<qint64> m_opener;
    qint64 m_lastPress = 0;
    qint64 m_heldAt = 0;
    bool m_pressedBefore = false;
    bool m_burst = false;
    bool m_passAll = false;
    bool m_ready = false;
    std::vector<HeldKey> m_pending;   // a text press held back and the events after it
    std::vector<HeldKey> m_outbox;    // keys found queued, given once events run
    QTimer m_timer;
    QHash<int, Fate> m_down;          // the keys down, and how their press went
    int m_judged = 0;                 // a key judged at its shortcut check, before its press
    Action m_judgedAction = Action::Pass;
    const QEvent* m_event = nullptr;
    QEvent::Type m_type = QEvent::None;
    int m_key = 0;
    QPointer<QWidget> m_step;
};

QuestionKeys::QuestionKeys(Kind kind, QWidget* window)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    markInput();
    m_filter = std::make_unique<Filter>(kind, window);
    if (!window)
        m_filter->takeQueued(takeQueuedKeys());
    app->installEventFilter(m_filter.get());
}

QuestionKeys::~QuestionKeys() = default;

void QuestionKeys::passAll(bool on)
{
    if (m_filter)
        m_filter->passAll(on);
}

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
    const qint64 gap = msSince(earlier, later);
    return gap >= 0 && gap < QuestionKeys::kBurstGapMs;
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

bool KeyKeeper::keep(const QKeyEvent* key, Enter enter, bool sure)
{
    const auto down = std::find(m_down.begin(), m_down.end(), key->key());
    if (key->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        const bool end = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool text = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (end ? enter == Enter::AfterText && m_keys.empty() : !text)
            return false;
        if (down == m_down.end())
            m_down.push_back(key->key());
    } else if (down == m_down.end()) {
        return false;
    } else if (key->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        m_down.erase(down);
    }
    m_keys.push_back(keptKey(key, sure));
    return true;
}

std::vector<KeptKey> KeyKeeper::take()
{
    return std::exchange(m_keys, {});
}

void KeyKeeper::clear()
{
    m_keys.clear();
    m_down.clear();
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
    markInput();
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
