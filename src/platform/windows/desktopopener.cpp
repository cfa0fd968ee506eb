#include "platform/windows/desktopopener.h"

#include "platform/processes.h"

#include <QDesktopServices>

namespace platform {

void installDesktopOpener()
{
    setDocumentOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

} // namespace platform
