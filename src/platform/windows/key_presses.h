#pragma once
#include <QEvent>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

class QInputEvent;
class QKeyEvent;
class QWidget;

// Which widget took each key's last press, for the windows that act on a key's release: a key
// whose press closed a window over them (a dialog, a message) comes up in them, and is not theirs.
namespace platform {

// Starts noting the presses (once for the run). Each window that acts on releases calls it when
// made, before any of its keys.
void watchKeyPresses();
// True when `release` (a key release, not a repeat) comes up from a press that `window` or a
// widget inside it took; false for a press another window took, or one never seen.
bool ownKeyRelease(const QKeyEvent* release, const QWidget* window);
// True when the press `release` comes up from was passed on up to `widget` itself: it went to
// `widget`, or to a widget inside it and none on the way up took it. Seen only by a filter on
// `widget` or its own handling of the key (an application filter may stop a press first).
bool keyPressReached(const QKeyEvent* release, const QWidget* widget);

// Keys typed before a question shows are not its answer (digits typed ahead, a scanner's Enter):
// those already on their way to the program are delivered to nobody, and told. QuestionKeys does
// it first.
void dropKeysTypedAhead();

// The steady clock, in milliseconds, by which an input event the program made itself (one with no
// time stamp of the window system) is timed, as it is handled; it also measures how long the
// program took between handling an input and making a question. Tests put in their own; an empty
// one gives the steady clock back. Returns the clock it replaces.
using KeyClock = std::function<qint64()>;
KeyClock setKeyClock(KeyClock clock);
// The key clock's time now.
qint64 keyTime();

// When an input event was made: the window system's time stamp, whenever the program got to it;
// an event with none is timed by the key clock as it is handled.
qint64 inputTime(const QInputEvent* event);

// True when a key pressed at `later` (an input time) is one burst with the one pressed at `earlier`:
// less than QuestionKeys::kBurstGapMs after it, as a scanner types its keys.
bool oneBurst(qint64 earlier, qint64 later);

// How a key dropped by a question is told (a short sound unless a test puts in its own); once
// for a run of keys dropped together (a scan). Returns the teller it replaces.
using DropTeller = std::function<void()>;
DropTeller setDropTeller(DropTeller teller);
// Tells keys dropped (by a window that takes no keys for a while).
void tellDroppedKeys();

// While it lives (a question, message, input box or payment window shown), only keys the user
// could have meant for it reach it, judged by when each was pressed (its time stamp), never by
// when the program got to it. A key pressed sooner than `kSeenAfterMs` after the key or touch that
// opened it (plus what the program took to make it) was on its way before it could be seen; a key
// pressed less than `kBurstGapMs` after the one before it belongs to that key's burst (a scanner
// types a key every few ms, ending in Enter). Neither is delivered, press nor release; nor the
// release of a key pressed before. `Answer`: a question or notice, never answered by a burst,
// wherever it starts. `Entry`: a box that takes text, which takes a burst the user starts once
// the pause is over (a code scanned into it); a burst that began before is dropped whole.
// The windows make one just before they show; the keys already queued are dropped.
class QuestionKeys {
public:
    enum class Kind { Answer, Entry };
    static constexpr qint64 kSeenAfterMs = 500;
    static constexpr qint64 kBurstGapMs = 30;

    explicit QuestionKeys(Kind kind = Kind::Answer);
    ~QuestionKeys();
    QuestionKeys(const QuestionKeys&) = delete;
    QuestionKeys& operator=(const QuestionKeys&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

// A key event a window took on behalf of the window below it, to give it on later as it came.
// `sure`: typed while the window took no keys (it is the next window's); otherwise a key the window
// took as its own (the one that closed it), the next window's only if it turns out to begin a scan.
struct KeptKey {
    QEvent::Type type = QEvent::None;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat = false;
    quint64 stamp = 0;     // the window system's time stamp (0: none)
    qint64 pressed = 0;    // its input time
    bool sure = true;
};
KeptKey keptKey(const QKeyEvent* key, bool sure);

// Once `closed` has closed: gives `keys` on, in order and with their own stamps, to the widget the
// next key pressed goes to, ahead of that key, or else when events next run to the focus widget of
// the window of `below` (the widget `closed` was over; with it gone, nothing goes on). A key not
// sure goes on when it is text in a burst with the press before or after it, or the Enter that
// ends such a burst; alone it was a person's, and is done with. Keys that still reach `closed`
// (typed while it showed) are judged as those not sure, behind the kept ones. Without `below`
// only the sure keys go on, to the focus widget then.
void passKeysOn(QWidget* closed, QWidget* below, std::vector<KeptKey> keys);

} // namespace platform
