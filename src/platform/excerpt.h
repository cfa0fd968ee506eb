#pragma once
#include <QString>

// How much of a text a message shows (platform/messages.h passes every message through it).
namespace platform {

// A bounded piece of a text from a file or a user, for a message: the text itself when it has
// at most `maxChars` characters, else its first ones on one line and how long it is
// ("UPDATE T SET … (20.971.520 caracteres)"). The caller says where it came from.
constexpr int kExcerptChars = 300;
QString excerpt(const QString& text, int maxChars = kExcerptChars);
// A message's text within `maxLines` lines of at most `maxLineChars` characters each: a longer
// line is excerpted, and the lines past the limit are taken from the middle (the first and the
// last ones kept) and counted in one line. Every message passes through it with the limits
// below; the dialogs tighten them until the message fits on the screen.
constexpr int kMessageLines = 40;
constexpr int kMessageLineChars = 1000;
QString boundedText(const QString& text, int maxLines = kMessageLines, int maxLineChars = kMessageLineChars);

} // namespace platform
