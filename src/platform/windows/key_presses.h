#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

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

} // namespace platform
