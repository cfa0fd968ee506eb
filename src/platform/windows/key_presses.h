#pragma once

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
// those already on their way to the program are delivered to nobody. The question windows call
// it just before they show.
void dropKeysTypedAhead();

} // namespace platform
