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
#include <vector>
#include <gtest/gtest.h>

#include "platform/windows/key_presses.h"

// Qt's entry for a key the window system delivers to one of its windows: the window's modality
// and focus decide where it goes, as for a key of the keyboard.
void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text, bool autorep,
                       ushort count);

// Qt's entries for the window system's own queue: a key queued as the window system queues it,
// and whether what the platform reports (a window shown taking the focus) is handled at once.
class QWindowSystemInterface {
public:
    struct AsynchronousDelivery {};
    template <typename Delivery>
    static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                               const QString& text = QString(), bool autorep = false, ushort count = 1);
    static void setSynchronousWindowSystemEvents(bool enable);
};

// Keys as the keyboard gives them: each press and release to the window that has the keyboard
// when it comes, so that a press that closes a window sends its release to the one below.
namespace testing_support {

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
// keyboard then; the events it brings run after it.
inline void keyboardEvent(QEvent::Type type, int keyCode, const QString& text = QString(),
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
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
    qt_handleKeyEvent(window, type, keyCode, modifiers, text, false, 1);
    QCoreApplication::processEvents();
}

// A key of the keyboard, press and release, each to the window that has the keyboard then (the
// release to another one when the press closed a window).
inline void keyboardKey(int keyCode, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    keyboardEvent(QEvent::KeyPress, keyCode, text, modifiers);
    keyboardEvent(QEvent::KeyRelease, keyCode, text, modifiers);
}

// A key typed while the program is busy, press and release: queued, and delivered when events
// are next processed to the window that has the focus then, as the window system does.
inline void typedAheadKey(int keyCode, const QString& text = QString())
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(nullptr, type, keyCode,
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

// While it lives, the clock by which a question tells a cashier's keys from a scanner's stands
// still but when the test moves it (the test main's clock gives every key a person's pace).
class KeyClockForTest {
public:
    KeyClockForTest()
        : m_previous(platform::setKeyClock([this] { return m_ms; }))
    {
    }
    ~KeyClockForTest() { platform::setKeyClock(m_previous); }
    KeyClockForTest(const KeyClockForTest&) = delete;
    KeyClockForTest& operator=(const KeyClockForTest&) = delete;
    void advance(qint64 ms) { m_ms += ms; }

private:
    qint64 m_ms = 1000000;
    platform::KeyClock m_previous;
};

// A scanner's keys (the digits of `code`, then Enter), each press and release `gapMs` after the
// event before it on `clock`, the first one `firstAfterMs` from now. A timer of the event loop
// delivers them one by one through the window system, to the window with the keyboard then, as
// a scan reaching a question shown a moment before. `deliver()` returns once all are delivered.
class ScannerKeys {
public:
    ScannerKeys(KeyClockForTest& clock, const QString& code, qint64 firstAfterMs, qint64 gapMs = 3)
        : m_clock(clock), m_gap(gapMs), m_wait(firstAfterMs)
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

private:
    void next()
    {
        if (m_event >= 2 * m_keys.size()) {
            m_timer.stop();
            return;
        }
        m_clock.advance(m_event == 0 ? m_wait : m_gap);
        const auto& [code, text] = m_keys[m_event / 2];
        const QEvent::Type type = m_event % 2 == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
        ++m_event;
        // (with no window left to take it, the key is lost)
        if (keyboardWindow())
            keyboardEvent(type, code, text);
    }

    KeyClockForTest& m_clock;
    qint64 m_gap;
    qint64 m_wait;
    std::vector<std::pair<int, QString>> m_keys;
    size_t m_event = 0;
    QTimer m_timer;
};

} // namespace testing_support
