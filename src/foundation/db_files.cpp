#include "foundation/db_files.h"

#include <QDateTime>
#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/system_errors.h"

namespace dbfiles {

namespace {

QString errnoText(int err)
{
    return platform::systemErrorText(err);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Renames `from` to `to` unless a file is at `to`.
Placed moveNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return Placed::Done;
    int err = errno;
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
        // Folders that cannot rename without replacing (some network shares): a hard link
        // fails too when the target exists, and keeps the file whole under the new name.
        if (::link(f.constData(), t.constData()) == 0) {
            QFile::remove(from);
            return Placed::Done;
        }
        err = errno;
    }
    if (err == EEXIST)
        return Placed::Exists;
    setError(error, errnoText(err));
    return Placed::Failed;
}

} // namespace

QString tempBeside(const QString& target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName()
            + QStringLiteral(".nueva-") + platform::tempFileTag() + u'-' + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (!QFileInfo::exists(name))
            return name;
    }
}

Placed placeNew(const QString& temp, const QString& target, QString* error)
{
    const Placed placed = moveNoReplace(temp, target, error);
    if (placed == Placed::Done)
        platform::settingsChanged();
    if (placed == Placed::Exists)
        QFile::remove(temp);
    return placed;
}

bool replace(const QString& temp, const QString& target, QString* error)
{
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) == 0) {
        platform::settingsChanged();
        return true;
    }
    setError(error, errnoText(errno));
    return false;
}

QString copyBeside(const QString& source, const QString& target, QString* error)
{
    auto db = platform::Database::open(source, error);
    if (!db)
        return QString();
    const QString temp = tempBeside(target);
    if (!db->backupTo(temp)) {
        setError(error, db->lastError());
        QFile::remove(temp);
        return QString();
    }
    return temp;
}

Creation createWhole(const QString& target, const QString& templatePath,
                     const std::function<bool(platform::Database&)>& fill, QString* error)
{
    if (platform::fileExists(target))
        return Creation::Existed;
    QString temp;
    auto fail = [&](const QString& reason) {
        setError(error, reason);
        if (!temp.isEmpty())
            QFile::remove(temp);
        return Creation::Failed;
    };

    QString why;
    if (templatePath.isEmpty()) {
        temp = tempBeside(target);
        if (!platform::Database::create(temp, &why))
            return fail(why);
    } else {
        temp = copyBeside(templatePath, target, &why);
        if (temp.isEmpty())
            return fail(why);
    }
    {
        auto db = platform::Database::open(temp, &why);
        if (!db)
            return fail(why);
        if (!db->beginWrite())
            return fail(db->lastError());
        if (fill && !fill(*db)) {
            const QString reason = db->lastError();
            db->rollback();
            return fail(reason);
        }
        if (!db->commit())
            return fail(db->lastError());
    }
    // Another till may have made it meanwhile, in another letter case.
    if (platform::fileExists(target)) {
        QFile::remove(temp);
        return Creation::Existed;
    }
    switch (placeNew(temp, target, &why)) {
    case Placed::Done:
        return Creation::Created;
    case Placed::Exists:
        return Creation::Existed;
    case Placed::Failed:
        break;
    }
    return fail(why);
}

QString keepAside(const QString& path)
{
    const QString base = path + QStringLiteral(".deteriorada-")
        + platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (int n = 0; n < 100; ++n) {
        const QString aside = n == 0 ? base : base + u'-' + QString::number(n);
        switch (moveNoReplace(path, aside, nullptr)) {
        case Placed::Done:
            return aside;
        case Placed::Exists:
            continue;
        case Placed::Failed:
            return QString();
        }
    }
    return QString();
}

QString failureCause(const QString& folder, const QString& engineError)
{
    const QByteArray f = QFile::encodeName(folder);
    if (::access(f.constData(), W_OK) != 0)
        return platform::writeErrorText(errno == ENOENT ? ENOENT : EACCES);
    struct statvfs vfs {};
    // Less free room than a new database and its journal need.
    if ((::statvfs(f.constData(), &vfs) == 0 && quint64(vfs.f_bavail) * vfs.f_frsize < 256 * 1024)
        || engineError.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return platform::writeErrorText(ENOSPC);
    return engineError;
}

int removeLeftovers(const QString& folder, int otherComputerMinutes)
{
    // ".Ventas.mdb.nueva-hcaja1-p1234-k3j2" (a creation or a text file written beside) and
    // ".2016.001.hcaja1-p1234-7f00.parcial" (a copy), with their journals.
    static const QRegularExpression resto(
        QStringLiteral("^\\..+(?:\\.nueva-(h[A-Za-z0-9_]*-p\\d+)-[0-9a-z]+|\\.(h[A-Za-z0-9_]*-p\\d+)-[0-9a-f]+\\.parcial"
                       "|\\.nueva-[0-9a-z]+|\\.\\d+\\.[0-9a-f]+\\.parcial)(?:-journal)?$"));
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-60 * qint64(otherComputerMinutes));
    int quitados = 0;
    const QDir dir(folder);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto m = resto.match(nombre);
        if (!m.hasMatch())
            continue;
        const QString marca = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        const QString ruta = dir.filePath(nombre);
        // A process of this computer is asked; another computer's file is left while it may
        // still be written (names without a mark come from older versions).
        const std::optional<bool> vivo = marca.isEmpty() ? std::nullopt : platform::tempFileOwnerRunning(marca);
        const bool quitar = vivo ? !*vivo : QFileInfo(ruta).lastModified().toUTC() < limite;
        if (quitar && QFile::remove(ruta))
            ++quitados;
    }
    return quitados;
}

QStringList removeStaleJournals(const QString& folder)
{
    QStringList quitados;
    const QDir dir(folder);
    const QDir::Filters filtro = QDir::Files | QDir::Hidden | QDir::System;
    const QString sufijo = QStringLiteral("-journal");
    for (const QString& nombre : dir.entryList({QStringLiteral("*-journal")}, filtro)) {
        const QString base = dir.filePath(nombre.chopped(sufijo.size()));
        const QString diario = dir.filePath(nombre);
        if (!QFileInfo(base).isFile())
            continue;
        // Beginning a write rolls back a journal that holds a cut write; while the write is
        // held, a journal still there belongs to no write of anybody.
        auto db = platform::Database::open(base);
        if (!db || !db->beginWrite())
            continue;
        if (QFileInfo::exists(diario) && QFile::remove(diario))
            quitados << nombre;
        db->rollback();
    }
    // A super-journal lists the journals of one write over several files, and each of those
    // journals names it: with none of them left, nothing will ever read it.
    static const QRegularExpression superDiario(QStringLiteral("-mj[0-9A-Fa-f]+$"));
    QList<QByteArray> diarios;
    for (const QString& nombre : dir.entryList({QStringLiteral("*-journal")}, filtro)) {
        if (const auto diario = platform::readWholeFile(dir.filePath(nombre)))
            diarios << *diario;
    }
    for (const QString& nombre : dir.entryList({QStringLiteral("*-mj*")}, filtro)) {
        if (!superDiario.match(nombre).hasMatch())
            continue;
        const QByteArray clave = QFile::encodeName(nombre);
        const bool nombrado =
            std::any_of(diarios.cbegin(), diarios.cend(), [&](const QByteArray& d) { return d.contains(clave); });
        if (!nombrado && QFile::remove(dir.filePath(nombre)))
            quitados << nombre;
    }
    return quitados;
}

} // namespace dbfiles
