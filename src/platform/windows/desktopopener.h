#pragma once

namespace platform {

// Installs the desktop's document opener (QDesktopServices) behind platform::openDocument.
// Each program calls it once at start.
void installDesktopOpener();

} // namespace platform
