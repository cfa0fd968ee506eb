#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "platform/windows/key_presses.h"


// Qt's entries for the window system's own events: a key given at once or queued as the window
// system gives it, with the time stamp it was made at (0: none, timed as it is handled), and
// whether what the platform reports (a window shown taking the focus) is handled at once.
class QWindowSystemInterface {
public:
    struct SynchronousDelivery {};
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, ulong timestamp, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString& text = QString(), bool autorep = false, ushort count = 1);
    template <typename Delivery>
    static bool handleMouseEvent(QWindow* window, ulong timestamp, const QPointF& local, const QPointF& global,
                                 Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                 Qt::KeyboardModifiers mods = Qt::NoModifier,
                                 Qt::MouseEventSource source = Qt::MouseEventNotSynthesized);
    static void setSynchronousWindowSystemEvents(bool enable);
};

// Keys as the keyboard gives them: each press and release to the window that has the keyboard
// when it comes, so that a press that closes a window sends its release to the one below.
namespace testing_support {

// A key event of the window system to `window`, handled at once. `stamp`: when it was pressed, in
// the key clock's milliseconds; 0 for a key timed as it is handled (a person's key, at the pace of
// the clock the test runs).
inline void windowKeyEvent(QWindow* window, QEvent::Type type, int keyCode, Qt::KeyboardModifiers modifiers,
                           const QString& text = QString(), bool autoRepeat = false, qint64 stamp = 0)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, ulong(stamp), type, keyCode, modifiers, text, autoRepeat, 1);
}

// A button of the mouse pressed or let go on `window` at `local`, through the window system,
// stamped with the key clock's time (at a person's pace, a click is never a double click).
inline void windowMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                             Qt::MouseButton button, QEvent::Type type)
{
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, ulong(platform::keyTime()), local, global, state, button, type);
}

// The windows keys went to, the last first, each followed by those it belongs to (its transient
// parents).
inline QList<QPointer<QWindow>>& lastKeyboardWindows()
{
    static QList<QPointer<QWindow>> windows;
    return windows;
}

// The window a key of the keyboard goes to: the one with the focus, else the modal one open;
// when the window that had the keyboard closed, the window system gives it back to the one that
// window belonged to, or to the one that had it before.
inline QWindow* keyboardWindow()
{
    if (QWindow* focused = QGuiApplication::focusWindow())
        return focused;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->window()->windowHandle();
    for (const QPointer<QWindow>& window : lastKeyboardWindows())
        if (window && window->isVisible()) {
            window->requestActivate();
            QCoreApplication::processEvents();
            return window;
        }
    return nullptr;
}

// The keyboard given to a window, as a click on it does; the window system remembers it as the
// last window that had the keyboard.
inline void giveKeyboard(QWidget* widget)
{
    widget->activateWindow();
    QApplication::setActiveWindow(widget->window());
    QCoreApplication::processEvents();
    if (QWindow* window = widget->window()->windowHandle()) {
        lastKeyboardWindows().removeAll(window);
        lastKeyboardWindows().prepend(window);
    }
}

// A press or a release of the keyboard, through the window system to the window that has the
// keyboard then; the events it brings run after it. `stamp`: when it was made (0: as handled).
inline void keyboardEvent(QEvent::Type type, int keyCode, const QString& text = QString(),
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier, qint64 stamp = 0)
{
    QWindow* window = keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    QList<QPointer<QWindow>> windows;
    for (QWindow* w = window; w; w = w->transientParent())
        windows << w;
    for (const QPointer<QWindow>& w : lastKeyboardWindows())
        if (w && !windows.contains(w))
            windows << w;
    lastKeyboardWindows() = windows;
    windowKeyEvent(window, type, keyCode, modifiers, text, false, stamp);
    QCoreApplication::processEvents();
}

// A key of the keyboard, press and release, each to the window that has the keyboard then (the
// release to another one when the press closed a window).
inline void keyboardKey(int keyCode, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A key typed while the program is busy, press and release: queued, and delivered when events
// are next processed to the window that has the focus then, as the window system does.
inline void typedAheadKey(int keyCode, const QString& text = QString())
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(nullptr, 0, type, keyCode,
                                                                                            Qt::NoModifier, text);
}

// While it lives, a window shown takes the focus there and then, ahead of the keys already queued
// (as a desktop gives a question the focus as it maps it). Offscreen otherwise queues the focus
// change behind those keys, and they go to the window below, blocked by the question.
class FocusAsShown {
public:
    FocusAsShown() { QWindowSystemInterface::setSynchronousWindowSystemEvents(true); }
    ~FocusAsShown() { QWindowSystemInterface::setSynchronousWindowSystemEvents(false); }
    FocusAsShown(const FocusAsShown&) = delete;
    FocusAsShown& operator=(const FocusAsShown&) = delete;
};

// Keys of the keyboard in turn, each pressed and released; `beforeLast` runs before the last one
// (a choice made by a touch before the key that takes it).
inline void keyboardKeys(const std::vector<int>& keyCodes, const std::function<void()>& beforeLast = {})
{
    for (size_t i = 0; i < keyCodes.size(); ++i) {
        if (beforeLast && i + 1 == keyCodes.size())
            beforeLast();
        keyboardKey(keyCodes[i]);
    }
}

// A button that takes the press of one key (as a control cancelling its edit takes Escape) and
// lets its release go on to the widgets it is in.
class ButtonTakingPress : public QPushButton {
public:
    ButtonTakingPress(int key, QWidget* parent)
        : QPushButton(parent), m_key(key)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == m_key)
            e->accept();
        else
            QPushButton::keyPressEvent(e);
    }

private:
    int m_key;
};

// While it lives, the key clock stands still but when the test moves it (the test main's clock
// gives every key a person's pace): keys and touches sent without a time stamp are timed by it,
// and so is how long the program takes; ScannerKeys stamps its keys in its milliseconds.
class KeyClockForTest {
public:
    KeyClockForTest()
        : m_previous(platform::setKeyClock([this] { return m_ms; })), m_outer(std::exchange(active(), this))
    {
    }
    ~KeyClockForTest()
    {
        platform::setKeyClock(m_previous);
        active() = m_outer;
    }
    // The clock a test runs now, if any.
    static KeyClockForTest*& active()
    {
        static KeyClockForTest* clock = nullptr;
        return clock;
    }
    KeyClockForTest(const KeyClockForTest&) = delete;
    KeyClockForTest& operator=(const KeyClockForTest&) = delete;
    void advance(qint64 ms) { m_ms += ms; }
    qint64 now() const { return m_ms; }

private:
    qint64 m_ms = 1000000;
    platform::KeyClock m_previous;
    KeyClockForTest* m_outer = nullptr;
};

// A person's key: on a test's clock, pressed 150 ms after what came before and let go 80 ms later.
inline void keyboardKey(int keyCode, const QString& text, Qt::KeyboardModifiers modifiers)
{
    if (KeyClockForTest* clock = KeyClockForTest::active())
        clock->advance(150);
    keyboardEvent(QEvent::KeyPress, keyCode, text, modifiers);
    if (KeyClockForTest* clock = KeyClockForTest::active())
        clock->advance(80);
    keyboardEvent(QEvent::KeyRelease, keyCode, text, modifiers);
}

// A scanner's keys (the digits of `code`, then Enter), each press and release made `gapMs` after
// the event before it on `clock`, the first one `firstAfterMs` from now, and stamped so. A busy
// program handles each `busyMs` after it was made (the clock then reads that late). A timer of
// the event loop delivers them one by one through the window system, to the window with the
// keyboard then, as a scan reaching a question shown a moment before. `deliver()` returns once
// all are delivered.
class ScannerKeys {
public:
    ScannerKeys(KeyClockForTest& clock, const QString& code, qint64 firstAfterMs, qint64 gapMs = 3, qint64 busyMs = 0)
        : m_clock(clock), m_gap(gapMs), m_wait(firstAfterMs), m_busy(busyMs), m_made(clock.now())
    {
        for (const QChar c : code)
            m_keys.push_back({c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode()), QString(c)});
        m_keys.push_back({Qt::Key_Return, QStringLiteral("\r")});
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { next(); });
    }

    void deliver()
    {
        m_timer.start();
        while (m_timer.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }

    // Instead: the whole scan queued at once for the window with the keyboard now, or `window`
    // (the window system names it in each key: one that had the keyboard as the keys were made),
    // as a program busy past its last key finds it when events next run; the clock then reads
    // `busyMs` past it.
    void queue(QWindow* window = nullptr)
    {
        if (!window)
            window = keyboardWindow();
        ASSERT_NE(window, nullptr) << "no window has the keyboard";
        for (; m_event < 2 * m_keys.size(); ++m_event) {
            m_made += m_event == 0 ? m_wait : m_gap;
            const auto& [code, text] = m_keys[m_event / 2];
            const QEvent::Type type = m_event % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, ulong(m_made), type, code, Qt::NoModifier, text);
        }
        if (m_clock.now() < m_made + m_busy)
            m_clock.advance(m_made + m_busy - m_clock.now());
    }

private:
    void next()
    {
        if (m_event >= 2 * m_keys.size()) {
            m_timer.stop();
            return;
        }
        m_made += m_event == 0 ? m_wait : m_gap;
        if (m_clock.now() < m_made + m_busy)
            m_clock.advance(m_made + m_busy - m_clock.now());
        const auto& [code, text] = m_keys[m_event / 2];
        const QEvent::Type type = m_event % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
        ++m_event;
        // (with no window left to take it, the key is lost)
        if (keyboardWindow())
            keyboardEvent(type, code, text, Qt::NoModifier, m_made);
    }

    KeyClockForTest& m_clock;
    qint64 m_gap;
    qint64 m_wait;
    qint64 m_busy;
    qint64 m_made;   // when the next key is pressed
    std::vector<std::pair<int, QString>> m_keys;
    size_t m_event = 0;
    QTimer m_timer;
};

// While it lives, the keys a question drops are counted where they are told: `told()` runs of
// keys dropped together (a scan is one).
class DropsToldForTest {
public:
    DropsToldForTest()
        : m_previous(platform::setDropTeller([this] { ++m_told; }))
    {
    }
    ~DropsToldForTest() { platform::setDropTeller(m_previous); }
    DropsToldForTest(const DropsToldForTest&) = delete;
    DropsToldForTest& operator=(const DropsToldForTest&) = delete;
    int told() const { return m_told; }

private:
    int m_told = 0;
    platform::DropTeller m_previous;
};

} // namespace testing_support
