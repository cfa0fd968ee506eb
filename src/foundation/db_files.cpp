#include "foundation/db_files.h"

#include <QDateTime>
#include <QList>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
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

namespace {

bool presentEntry(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

struct Apartado {
    QString from, to;
};

// The journals beside `path` moved aside, not yet told.
QList<Apartado> apartaDiarios(const QString& path)
{
    QList<Apartado> apartados;
    const QString hora = platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    for (const char* sufijo : {"-journal", "-wal", "-shm"}) {
        const QString diario = path + QLatin1String(sufijo);
        if (!presentEntry(diario))
            continue;
        const QString base = diario + QStringLiteral(".apartado-") + hora;
        for (int n = 0; n < 100; ++n) {
            const QString aparte = n == 0 ? base : base + u'-' + QString::number(n);
            const Placed p = moveNoReplace(diario, aparte, nullptr);
            if (p == Placed::Done)
                apartados << Apartado {diario, aparte};
            if (p != Placed::Exists)
                break;
        }
    }
    return apartados;
}

void cuentaApartados(const QString& path, const QList<Apartado>& apartados)
{
    for (const Apartado& a : apartados)
        platform::aviso(QStringLiteral("El fichero %1 es el diario de otra base de datos %2 (que no está o se sustituye): "
                                       "se ha apartado como %3 y no se aplica a la base de datos que se pone en su lugar.")
                            .arg(QDir::toNativeSeparators(a.from), QFileInfo(path).fileName(),
                                 QDir::toNativeSeparators(a.to)));
}

} // namespace

QStringList setAsideJournals(const QString& path)
{
    const QList<Apartado> apartados = apartaDiarios(path);
    cuentaApartados(path, apartados);
    QStringList nombres;
    for (const Apartado& a : apartados)
        nombres << a.to;
    return nombres;
}

// Held on the folder (flock of the folder itself, no file added) while a file is put in place in
// it: the look at the name, the journals set aside and the rename are one step for every till, so
// a till never takes for stale the journal of a file another till has just placed and is writing.
class ColocacionExclusiva {
public:
    explicit ColocacionExclusiva(const QString& target)
        : m_fd(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ColocacionExclusiva()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ColocacionExclusiva(const ColocacionExclusiva&) = delete;
    ColocacionExclusiva& operator=(const ColocacionExclusiva&) = delete;

private:
    int m_fd;
};

Placed placeNew(const QString& temp, const QString& target, QString* error)
{
    QList<Apartado> apartados;
    Placed placed;
    {
        const ColocacionExclusiva exclusiva(target);
        // Only the journals of a missing file: those of a file in place may be another till's.
        if (!presentEntry(target))
            apartados = apartaDiarios(target);
        placed = moveNoReplace(temp, target, error);
        if (placed != Placed::Done) {
            // Placed by other means meanwhile: the journals go back, unless a new one is there.
            for (const Apartado& a : apartados)
                moveNoReplace(a.to, a.from, nullptr);
        }
    }
    if (placed == Placed::Done) {
        platform::settingsChanged();
        cuentaApartados(target, apartados);
    }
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

QString copyBytesBeside(const QString& source, const QString& target, QString* error)
{
    QFile origen;
    QString rechazo;
    if (!platform::openForReading(origen, source, &rechazo)) {
        setError(error, rechazo.isEmpty() ? errnoText(errno ? errno : ENOENT) : rechazo);
        return QString();
    }
    const QString temp = tempBeside(target);
    const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        setError(error, errnoText(errno));
        return QString();
    }
    int err = 0;
    QByteArray bloque;
    while (!err && !(bloque = origen.read(1 << 20)).isEmpty()) {
        for (qsizetype hecho = 0; hecho < bloque.size();) {
            const ssize_t n = ::write(fd, bloque.constData() + hecho, size_t(bloque.size() - hecho));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                err = n < 0 ? errno : ENOSPC;
                break;
            }
            hecho += n;
        }
    }
    if (!err && origen.error() != QFileDevice::NoError)
        err = EIO;
    if (!err && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (err) {
        setError(error, errnoText(err));
        QFile::remove(temp);
        return QString();
    }
    return temp;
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

namespace {

// The end of a leftover's name from `i` on: nothing or "-journal".
bool finResto(QStringView nombre, qsizetype i)
{
    return i == nombre.size() || nombre.sliced(i) == u"-journal";
}

// The end of the run of characters from `i` on that `clase` takes.
template <typename Clase>
qsizetype tramoResto(QStringView nombre, qsizetype i, Clase clase)
{
    while (i < nombre.size() && clase(nombre[i].unicode()))
        ++i;
    return i;
}

bool cifraResto(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool hexResto(char16_t c)
{
    return cifraResto(c) || (c >= u'a' && c <= u'f');
}

bool alfanumericoResto(char16_t c)
{
    return cifraResto(c) || (c >= u'a' && c <= u'z');
}

// A leftover's name, told apart without a pattern engine: '.', a name, then from its last place
// that fits one of ".nueva-<mark>-<random>", ".<mark>-<hex>.parcial", ".nueva-<random>" or
// ".<digits>.<hex>.parcial", with "-journal" or not. Its mark ("" in names without one);
// nullopt for any other name (one final line break is allowed; none elsewhere).
std::optional<QString> marcaResto(QStringView nombre)
{
    if (nombre.endsWith(u'\n'))
        nombre.chop(1);
    if (!nombre.startsWith(u'.') || nombre.contains(u'\n'))
        return std::nullopt;
    const QStringView nueva = u".nueva-";
    const QStringView parcial = u".parcial";
    for (qsizetype p = nombre.size() - 1; p >= 2; --p) {
        const QStringView desde = nombre.sliced(p);
        if (!desde.startsWith(u'.'))
            continue;
        // ".nueva-<mark>-<random>"
        if (desde.startsWith(nueva)) {
            const qsizetype marca = platform::tempFileTagLength(desde.sliced(nueva.size()));
            const qsizetype guion = p + nueva.size() + marca;
            if (marca > 0 && guion < nombre.size() && nombre[guion] == u'-') {
                const qsizetype fin = tramoResto(nombre, guion + 1, alfanumericoResto);
                if (fin > guion + 1 && finResto(nombre, fin))
                    return desde.sliced(nueva.size(), marca).toString();
            }
        }
        // ".<mark>-<hex>.parcial"
        if (const qsizetype marca = platform::tempFileTagLength(desde.sliced(1))) {
            const qsizetype guion = p + 1 + marca;
            if (guion < nombre.size() && nombre[guion] == u'-') {
                const qsizetype fin = tramoResto(nombre, guion + 1, hexResto);
                if (fin > guion + 1 && nombre.sliced(fin).startsWith(parcial) && finResto(nombre, fin + parcial.size()))
                    return desde.sliced(1, marca).toString();
            }
        }
        // ".nueva-<random>"
        if (desde.startsWith(nueva)) {
            const qsizetype fin = tramoResto(nombre, p + nueva.size(), alfanumericoResto);
            if (fin > p + nueva.size() && finResto(nombre, fin))
                return QString();
        }
        // ".<digits>.<hex>.parcial"
        const qsizetype punto = tramoResto(nombre, p + 1, cifraResto);
        if (punto > p + 1 && punto < nombre.size() && nombre[punto] == u'.') {
            const qsizetype fin = tramoResto(nombre, punto + 1, hexResto);
            if (fin > punto + 1 && nombre.sliced(fin).startsWith(parcial) && finResto(nombre, fin + parcial.size()))
                return QString();
        }
    }
    return std::nullopt;
}

// A super-journal's name: "-mj" and hex digits at the end.
bool esSuperDiario(const QString& nombre)
{
    const qsizetype mj = nombre.lastIndexOf(u"-mj");
    if (mj < 0)
        return false;
    QStringView resto = QStringView(nombre).sliced(mj + 3);
    if (resto.endsWith(u'\n'))
        resto.chop(1);
    return !resto.isEmpty() && std::all_of(resto.begin(), resto.end(), [](QChar c) {
        return hexResto(c.unicode()) || (c >= u'A' && c <= u'F');
    });
}

} // namespace

int removeLeftovers(const QString& folder, int otherComputerMinutes)
{
    // ".Ventas.mdb.nueva-hcaja1-p1234-k3j2" (a creation or a text file written beside) and
    // ".2016.001.hcaja1-p1234-7f00.parcial" (a copy), with their journals.
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-60 * qint64(otherComputerMinutes));
    int quitados = 0;
    const QDir dir(folder);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<QString> marca = marcaResto(nombre);
        if (!marca)
            continue;
        const QString ruta = dir.filePath(nombre);
        // A process of this computer is asked; another computer's file is left while it may
        // still be written (names without a mark come from older versions).
        const std::optional<bool> vivo = marca->isEmpty() ? std::nullopt : platform::tempFileOwnerRunning(*marca);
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
    for (const QString& nombre : platform::folderEntriesEndingWith(folder, sufijo, filtro)) {
        const QString base = dir.filePath(nombre.chopped(sufijo.size()));
        const QString diario = dir.filePath(nombre);
        if (!QFileInfo(base).isFile()) {
            // No file of its own to roll back into: whatever takes the name later is another.
            for (const QString& aparte : setAsideJournals(base))
                quitados << QFileInfo(aparte).fileName();
            continue;
        }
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
    QList<QByteArray> diarios;
    for (const QString& nombre : platform::folderEntriesEndingWith(folder, sufijo, filtro)) {
        if (const auto diario = platform::readWholeFile(dir.filePath(nombre)))
            diarios << *diario;
    }
    for (const QString& nombre : dir.entryList(filtro)) {
        if (!esSuperDiario(nombre))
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
