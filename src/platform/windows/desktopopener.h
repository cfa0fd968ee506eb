#pragma once
#include <QUrl>

namespace platform {

// Opens a page or a file with the desktop's program for it. False when no program took it:
// the opener is missing, or it ended saying that no program opens the file (no browser for a
// page).
bool openWithDesktop(const QUrl& url);

// Installs openWithDesktop behind platform::openDocument. Each program calls it once at start.
void installDesktopOpener();

} // namespace platform
