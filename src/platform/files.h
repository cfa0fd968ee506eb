#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

// Files, the program folder, the data folder and text files as the system keeps them.
// Names may use '\' as written by the system; every function here accepts them.
// Nothing here changes the process's current folder.
class QFile;

namespace platform {

// The program folder: the folder of the running program. Our programs and the outside programs
// found by name live here; the shop's data never does. Without a final '/' (except "/").
QString programFolder();
// Test seam: point the program folder at another folder (empty gives the real one back).
void setProgramFolder(const QString& folder);
// A file of the program folder (a name written with '\' keeps its subfolders), its existing
// file matched regardless of case.
QString programFile(const QString& name);

// The data folder: the shop's databases, settings files and pictures. The folder given to
// setDataFolder, else defaultDataFolder(). Without a final '/' (except "/").
QString dataFolder();
// Points the data folder at `folder` (made absolute; empty gives the default back). The
// programs set it at start (startDataFolder); tests point it at a temporary folder.
void setDataFolder(const QString& folder);

// The option and the environment variable that choose the data folder.
inline constexpr char kDataFolderOption[] = "--datos";
inline constexpr char kDataFolderVariable[] = "VENDARO_DATOS";

// The data folder when no option names one: VENDARO_DATOS when set and not empty, else the
// user's data folder ($XDG_DATA_HOME/vendaro, by default ~/.local/share/vendaro).
QString defaultDataFolder();
// The data folder a program's arguments ask for: the folder after "--datos" (or of
// "--datos=DIR"; the last one given wins), else defaultDataFolder(). A relative folder is
// taken from the current one. nullopt when "--datos" has no folder.
std::optional<QString> dataFolderFromArguments(const QStringList& arguments);
// Creates `folder` when missing, readable only by its owner (0700). True when it is a folder.
bool makeDataFolder(const QString& folder);
// At a program's start: chooses the data folder from its arguments, creates it when missing
// and makes it the data folder, held shared while the program runs (folder_lock.h). When it
// cannot, tells the user and gives false.
bool startDataFolder(const QStringList& arguments);

// The till's own folder: the few files one till keeps apart from a data folder that several
// tills share (the per-till switch and, while it is on, the till's ticket settings).
// $XDG_CONFIG_HOME/vendaro (by default ~/.config/vendaro), or the folder given to
// setLocalFolder (tests). Without a final '/'. Not created until a file is written there.
QString localFolder();
void setLocalFolder(const QString& folder);
// The mark of this computer and process in the names of hidden temporary files
// ("hcaja1-p1234"), so that a start can tell the leftovers of a process that is gone from the
// files a running one is still writing.
QString tempFileTag();
// The length of the mark at the start of `text` ("h", letters, digits or '_', "-p", digits), 0
// when it does not start with one.
qsizetype tempFileTagLength(QStringView text);
// Whether the process that wrote a temporary file with `tag` still runs: true for this process,
// false for a process of this computer that is gone; nullopt for another computer's.
std::optional<bool> tempFileOwnerRunning(const QString& tag);
// The names in `folder` that `filters` take and that end with `ending` in any letter case (QDir's
// name filter "*ending", told apart without a pattern engine), in the order of `sort` (NoSort:
// QDir's by name, letter case aside).
QStringList folderEntriesEndingWith(const QString& folder, QStringView ending, QDir::Filters filters,
                                    QDir::SortFlags sort = QDir::NoSort);

// A name as the system writes it ("imagenes\clientes\a.jpg") with '/' separators.
QString nativeName(const QString& name);

// The existing file or folder that matches `path` regardless of letter case, component by
// component ("IniCierres.Ini" finds "IniCierres.ini"; an exact match wins). A relative path is
// looked up from the current folder and stays relative. From the first component that matches
// nothing on, the path is kept as given (with '/' separators), so that it can be created.
QString resolveCase(const QString& path);

// True when a file is at `path`, regardless of letter case: a normal file, or in the data folder
// what a reading refuses (a folder, a named pipe, a device, a link leading out), which is there
// but damaged, never missing (named in a message, as a reading names it). A hidden file (name
// beginning with '.') counts as missing.
bool fileExists(const QString& path);
bool folderExists(const QString& path);

// Measuring seam (benchmarks): while one lives, the fileExists calls of every thread are counted,
// with the time they took and how many a kept check answered.
class FileCheckMeter {
public:
    FileCheckMeter();
    ~FileCheckMeter();
    FileCheckMeter(const FileCheckMeter&) = delete;
    FileCheckMeter& operator=(const FileCheckMeter&) = delete;
    long calls() const;
    long kept() const;
    qint64 nanoseconds() const;

private:
    FileCheckMeter* m_previous;
};

// Every file is opened for reading here (openForReading, readWholeFile and what reads through them).
// Only a regular file is read, and a file of the data folder only while its real path stays in
// the folder: a folder, a named pipe, a device or a link leading out of the folder is never
// opened (opening a pipe would wait for ever). Such a file is named in a message, once for the
// same file, and read as a damaged file is: it gives no contents.
// Why the file at `path` may not be read ("es una tubería con nombre"); nullopt when it may be
// read or does not exist.
std::optional<QString> unreadableFileReason(const QString& path);
// unreadableFileReason, the file named in the message (once for the same file) when refused.
std::optional<QString> tellIfUnreadable(const QString& path);
// The same check for a folder of the data folder that files are written into (the pictures'
// folders): a file, a named pipe, a device, a broken link or a link leading out of the data
// folder under its name, or under the name of a folder on the way, is never written through.
// Why (naming the name at fault in `where` when given); nullopt when it may be written, also
// while it is missing (it is then made inside the data folder).
std::optional<QString> unwritableFolderReason(const QString& path, QString* where = nullptr);
// unwritableFolderReason, the name at fault told in a message (once for the same one) when
// refused.
std::optional<QString> tellIfUnwritableFolder(const QString& path);
// Opens `file` on `path` (letter case resolved) for reading, through the check. False when the
// file is missing, cannot be opened or is refused: told, or given in *refusal for the caller to
// tell ("" when the file was not refused).
bool openForReading(QFile& file, const QString& path, QString* refusal = nullptr);
// The whole file through openForReading; nullopt when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);

// Text files of the system: Windows-1252, lines ended by CR LF. Reading takes CR LF, LF or a
// lone CR as a line end; a final line end adds no empty line.
// readLines gives nullopt when the file cannot be read.
std::optional<QStringList> readLines(const QString& path);
// Writes every line followed by CR LF. The file is replaced whole: written beside under a hidden
// name, flushed to the disk and renamed (written in place only where the folder allows no new
// file). On failure the old file is left as it was and lastWriteError() tells the cause.
bool writeLines(const QString& path, const QStringList& lines);
// writeLines, except that a file that already holds exactly these lines is left untouched
// (no write, no flush).
bool writeLinesIfChanged(const QString& path, const QStringList& lines);
// writeLines, telling the user the file and the cause when it fails.
bool writeLinesOrTell(const QString& path, const QStringList& lines);
// The cause of the last failed writeLines, in Spanish ("No hay espacio en el disco").
QString lastWriteError();
// The cause of a failed write as the user is told it, from the system's error number.
QString writeErrorText(int err);
// Writes `bytes` as the file `path` whole, as writeLines does (never in place): 0, or the
// system's error number of the failure, the old file left as it was.
int writeFileWhole(const QString& path, const QByteArray& bytes);
// Test seam: while one lives, every write of writeLines and writeFileWhole stops half-way and
// fails with `err`, as on a full disk.
class FailingWritesForTest {
public:
    explicit FailingWritesForTest(int err);
    ~FailingWritesForTest();
    FailingWritesForTest(const FailingWritesForTest&) = delete;
    FailingWritesForTest& operator=(const FailingWritesForTest&) = delete;

private:
    int m_previous;
};
// Adds lines at the end of the file, creating it when missing.
bool appendLines(const QString& path, const QStringList& lines);
// First line of a text file ("" for an empty file), or nullopt when missing or unreadable.
std::optional<QString> readFirstLine(const QString& path);

// Windows-1252 encoding of a text (characters outside it become '?'). The five bytes the code
// page leaves undefined read as the control characters of the same number and write back.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// The leading number of a text, as the system reads settings lines and stored texts:
// blanks skipped, optional sign, digits, a point as decimal separator, optional exponent.
// "1abc" is 1, "" and "abc" are 0. Leading blanks are spaces and tabs; an exponent counts
// only when digits follow its "E"; a value too large for a double reads as 0.
double textValue(const QString& text);

// A number as written on its own line of a settings file: a blank (or the sign) in front,
// a blank after: 1 -> " 1 ", -2.5 -> "-2.5 ", 0.5 -> " .5 ". General form with up to
// `significantDigits` digits (15 for a Double, 7 for a Single), no trailing zeros; an exponent
// below 1E-04 and from 10^significantDigits up ("1E-05", "1E+15").
QString settingsNumber(double value, int significantDigits = 15);

} // namespace platform
