/*
 * Answers with a process-wide override while one is set, otherwise asks the desktop afresh at each
 * call.
 */
#include "platform/documents.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

QString g_documentsFolder;

QString cleanFolder(const QString& folder)
{
    // A relative folder is fixed against the current directory now.
    QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // The size test keeps the root "/" from becoming empty.
    if (clean.size() > 1 && clean.endsWith(u'/'))
        clean.chop(1);
    return clean;
}

} // namespace

QString documentsFolder()
{
    if (!g_documentsFolder.isEmpty())
        return g_documentsFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The desktop may name a folder that does not exist.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return cleanFolder(documents);
    return cleanFolder(QDir::homePath());
}

void setDocumentsFolder(const QString& folder)
{
    // Empty drops the override; cleaned, it would become the current directory.
    g_documentsFolder = folder.isEmpty() ? QString() : cleanFolder(folder);
}

} // namespace platform
