#pragma once
#include <QString>

namespace platform {

// The user's documents folder, where exports and PDF files are proposed (never among the
// databases): the desktop's documents folder when it exists, else the home folder; the
// folder given to setDocumentsFolder (tests). Without a final '/'.
QString documentsFolder();
void setDocumentsFolder(const QString& folder);

} // namespace platform
