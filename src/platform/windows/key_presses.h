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
// less than QuestionKeys::kBurstGapMs after it (not before it), as a scanner types its keys.
bool oneBurst(qint64 earlier, qint64 later);

// How a key dropped by a question is told (a short sound unless a test puts in its own); once
// for a run of keys dropped together (a scan). Returns the teller it replaces.
using DropTeller = std::function<void()>;
DropTeller setDropTeller(DropTeller teller);
// Tells keys dropped (by a window that takes no keys for a while).
void tellDroppedKeys();

// While it lives (a question, message, input box, payment, voucher or payment-on-account window
// shown), keys reach it by who typed them, judged by when each was pressed (its time stamp), never
// by when the program got to it. A key pressed less than `kBurstGapMs` after the one before it is
// one burst with it: a scanner's (a key every few ms, ending in Enter), which never types into the
// window nor answers it: it is dropped whole, its Enter and releases included, and told once. A
// text key is held back until the next press shows whether it begins a burst (or an input, its
// own release or the key clock shows that none came in time); a person's keys then reach the
// window in order, however soon after it opened, those found queued as it is made included (given
// to it once it shows; those with no time stamp were typed ahead, and are dropped and told).
// A key of the burst that opened it goes on dropped; the release of a key pressed before is not
// delivered. `window`: only keys to that window are judged (one that is not modal); else every
// key while it lives, the newest one judging. Both kinds follow the same rule.
class QuestionKeys {
public:
    enum class Kind { Answer, Entry };
    static constexpr qint64 kBurstGapMs = 30;

    explicit QuestionKeys(Kind kind = Kind::Answer, QWidget* window = nullptr);
    ~QuestionKeys();
    QuestionKeys(const QuestionKeys&) = delete;
    QuestionKeys& operator=(const QuestionKeys&) = delete;

    // While on, every key goes to the window unjudged, those held back first: a window saving
    // keeps what is typed for the next one.
    void passAll(bool on);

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

// The keys a window keeps for the window below while it takes none itself (a sale being saved,
// its change shown): text keys and Enter, each press with its repeats and release; any other key,
// and a repeat or release of a press not kept, is not kept.
class KeyKeeper {
public:
    // When an Enter is kept: only after something kept before it (the end of what was typed), or
    // always (alone, the next window judges it).
    enum class Enter { AfterText, Always };

    // Keeps `key` (a press, repeat or release) by that rule, as `sure` (see KeptKey); true when kept.
    bool keep(const QKeyEvent* key, Enter enter, bool sure);
    bool empty() const { return m_keys.empty(); }
    // The keys kept, in order (the releases of those pressed still to come are kept after them).
    std::vector<KeptKey> take();
    // Forgets every key kept and pressed.
    void clear();

private:
    std::vector<KeptKey> m_keys;
    std::vector<int> m_down;   // the keys whose press was kept, not released yet
};

// Once `closed` has closed: gives `keys` on, in order and with their own stamps, to the widget the
// next key pressed goes to, ahead of that key, or else when events next run to the focus widget of
// the window of `below` (the widget `closed` was over; with it gone, nothing goes on). A key not
// sure goes on when it is text in a burst with the press before or after it, or the Enter that
// ends such a burst; alone it was a person's, and is done with. Keys that still reach `closed`
// (typed while it showed) are judged as those not sure, behind the kept ones. Without `below`
// only the sure keys go on, to the focus widget then.
void passKeysOn(QWidget* closed, QWidget* below, std::vector<KeptKey> keys);

} // namespace platform
