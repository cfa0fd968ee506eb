#pragma once
#include <QUrl>

namespace platform {

// Opens a page or a file with the desktop's program for it. False when no program took it:
// the opener is missing, or it ended saying that no program opens the file.
bool openWithDesktop(const QUrl& url);

// Installs openWithDesktop behind platform::openDocument. Each program calls it once at start.
void installDesktopOpener();

} // namespace platform
