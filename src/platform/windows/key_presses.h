#pragma once
#include <QtGlobal>
#include <functional>
#include <memory>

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
// those already on their way to the program are delivered to nobody. QuestionKeys does it first.
void dropKeysTypedAhead();

// The steady clock, in milliseconds, by which QuestionKeys tells a cashier's key from a scanner's
// or one typed ahead. Tests put in their own; an empty one gives the steady clock back. Returns
// the clock it replaces.
using KeyClock = std::function<qint64()>;
KeyClock setKeyClock(KeyClock clock);

// While it lives (a question, message or input box shown), only keys the user could have meant
// for it reach it. A key pressed sooner than `kSeenAfterMs` after it starts was on its way
// before the question could be seen; a key pressed less than `kBurstGapMs` after the one before
// it belongs to that key's burst (a scanner types a key every few ms, ending in Enter). Neither
// is delivered, press nor release; nor the release of a key pressed before the question.
// `Answer`: a question or notice, never answered by a burst, wherever it starts. `Entry`: a box
// that takes text, which takes a burst the user starts once it shows (a code scanned into it).
// The question windows make one just before they show; the keys already queued are dropped.
class QuestionKeys {
public:
    enum class Kind { Answer, Entry };
    static constexpr qint64 kSeenAfterMs = 300;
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
