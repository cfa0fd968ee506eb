/*
 * Exercises the platform layer's file functions against real files in temporary folders: text
 * encoding and line ends, lookup of names in any letter case, whole-file replacement, number
 * texts, held settings and refusal of special files. Many tests are tables of steps run in order
 * on one folder, so a row starts from what the rows before it left on disk, and moving a row
 * changes what later ones mean. Some state outlives a single call, such as the program folder, the
 * kept folder listings and name checks, and the last write error. Scoped objects switch on failing
 * writes, scripted messages or the holding of settings, and the place where their scope ends is
 * part of the test.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"

using namespace platform;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Shared by the writing and the reading test, so both directions are held to the same bytes. The
// euro sign and the curly quotes have codes in cp1252 that differ from their Unicode values, and
// the empty string checks that a blank line in the middle is neither dropped nor merged.
const QStringList kFixtureLines = {
    QStringLiteral("Precio: 5 €"),
    QStringLiteral("Año y “comillas”"),
    QString(),
    QStringLiteral("fin"),
};

} // namespace

TEST(Files, ProgramFolderAndSeam)
{
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
    // A trailing slash is cut so that callers can append "/name", but the root must stay "/",
    // since cutting it would leave an empty path. An empty name brings back the application's own
    // folder, which also stops this test from leaving its setting behind for others in the same
    // process.
    setProgramFolder(QStringLiteral("/tmp/otra/"));
    EXPECT_EQ(programFolder(), QStringLiteral("/tmp/otra"));
    setProgramFolder(QStringLiteral("/"));
    EXPECT_EQ(programFolder(), QStringLiteral("/"));
    setProgramFolder(QString());
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}

TEST(Files, Cp1252WritesTheFixtureByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("salida.txt"));
    ASSERT_TRUE(writeLines(path, kFixtureLines));
    EXPECT_EQ(readFile(path), readFile(testing_support::testData(QStringLiteral("cp1252_lines.txt"))));
}

TEST(Files, Cp1252ReadsTheFixture)
{
    EXPECT_EQ(readLines(testing_support::testData(QStringLiteral("cp1252_lines.txt"))), kFixtureLines);
}

TEST(Files, Cp1252EveryByteRoundTrips)
{
    // Holds each byte value once, in order, so the byte value is also the index of its character
    // in the decoded text. That works only while one byte gives exactly one QChar.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = fromCp1252(all);
    // 0x80 is the euro sign in cp1252, 0xF1 has the same value in Unicode, and 0x81 has no
    // character assigned, so it comes through as U+0081. Without that last rule such bytes would
    // be lost on the way back.
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xF1), QChar(u'ñ'));
    EXPECT_EQ(text.at(0x81), QChar(0x81));
    EXPECT_EQ(toCp1252(text), all);
    // Outside the code page: one '?' per character, also for a pair of surrogates.
    EXPECT_EQ(toCp1252(QStringLiteral("a\u0080Ω😀b")), QByteArray("a??" "?b"));
}

TEST(Files, ReadingAcceptsEveryLineEnd)
{
    // A line end closes a line and does not open another: "a\nb\n" is two lines, a lone "\r\n" is
    // one empty line, and no bytes at all is an empty list. "\r\n" counts as one end, while a lone
    // "\r" is an end too.
    const struct {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r\n", {"a", "b"}},
        {"\r\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lineas.txt"));
    for (const auto& c : cases) {
        writeFile(path, c.bytes);
        EXPECT_EQ(readLines(path), c.lines) << c.bytes.toStdString();
    }
    writeFile(path, "uno\nDos\r\n");
    EXPECT_EQ(readFirstLine(path), QStringLiteral("uno"));
    // An empty file gives an empty first line, which is a value; a missing file gives nullopt.
    // Callers can tell the two apart, so the distinction has to survive any change to the readers.
    writeFile(path, "");
    EXPECT_EQ(readFirstLine(path), QString());
    EXPECT_EQ(readLines(dir.filePath(QStringLiteral("falta.txt"))), std::nullopt);
    EXPECT_EQ(readFirstLine(dir.filePath(QStringLiteral("falta.txt"))), std::nullopt);
}

TEST(Files, FindsFilesRegardlessOfCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Online/Enviar")));
    writeFile(dir.filePath(QStringLiteral("Online/Enviar/IniCierres.ini")), "1\r\n");
    const QString real = dir.filePath(QStringLiteral("Online/Enviar/IniCierres.ini"));

    // Backslashes are taken as folder separators and each part of the path is matched by itself,
    // so the folders and the file name may all be in the wrong case. The next check shows that a
    // closing slash is kept.
    EXPECT_EQ(resolveCase(dir.path() + QStringLiteral("\\online\\ENVIAR\\IniCierres.Ini")), real);
    EXPECT_EQ(resolveCase(dir.filePath(QStringLiteral("ONLINE/enviar/"))), dir.filePath(QStringLiteral("Online/Enviar/")));
    // Missing parts keep their case; the existing folders before them are matched.
    EXPECT_EQ(resolveCase(dir.filePath(QStringLiteral("online/Nueva/X.ini"))), dir.filePath(QStringLiteral("Online/Nueva/X.ini")));
    EXPECT_TRUE(fileExists(dir.path() + QStringLiteral("\\ONLINE\\enviar\\inicierres.INI")));
    // The folder is there in another letter case, yet it is no file: fileExists and folderExists
    // resolve the name alike and differ in the kind of entry they accept.
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("online/enviar"))));
    EXPECT_TRUE(folderExists(dir.filePath(QStringLiteral("online/enviar"))));
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("online/enviar/otro.ini"))));

    // An exact match wins over another file that differs only in case.
    writeFile(dir.filePath(QStringLiteral("Online/Enviar/inicierres.ini")), "2\r\n");
    EXPECT_EQ(resolveCase(real), real);

    // Relative names are looked up from the current folder and stay relative.
    testing_support::CurrentFolder current(dir.filePath(QStringLiteral("Online")));
    // Two files now differ only in case. The folder part is matched loosely, ENVIAR to Enviar,
    // while the last part is already exact and so must not turn into inicierres.ini.
    EXPECT_EQ(resolveCase(QStringLiteral("ENVIAR\\IniCierres.ini")), QStringLiteral("Enviar/IniCierres.ini"));
    EXPECT_TRUE(fileExists(QStringLiteral("enviar/INICIERRES.INI")));
}

namespace {

// Dates a folder's last change about an hour back, as a folder untouched for a while is; each
// `step` gets a time of its own, as changes apart in time do.
void dateBack(const QString& folder, int step)
{
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The access time is written back as it was; only the change time moves. The nanoseconds stay
    // zero from the initializer, so whole seconds alone must set the steps apart.
    timespec times[2] = {st.st_atim, {}};
    // Step 1 gives a time 3599 seconds ago, step 2 one 3598 seconds ago, and so on: well in the
    // past, yet different for each step. With equal times, a changed folder could not be told from
    // an unchanged one by its date.
    times[1].tv_sec = ::time(nullptr) - 3600 + step;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

} // namespace

// Looks at names that are absent under the spelling asked for, where the answer depends on the
// folder's listing. A row whose `found` equals `asked` means that nothing matched and the name
// came back as given.
TEST(Files, MissingNamesFollowTheFoldersChanges)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Datos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/Uno.ini"), "1");
    // Each step changes the folder (or not), dates it back so that its listing is kept, and
    // looks up names in other letter cases.
    const struct {
        const char* step;
        std::function<void()> change;
        const char* asked;
        const char* found;
    } cases[] = {
        {"listed", [] {}, "UNO.INI", "Uno.ini"},
        {"kept", [] {}, "dos.ini", "dos.ini"},
        {"added", [&] { writeFile(folder + QStringLiteral("/DOS.ini"), "2"); }, "dos.ini", "DOS.ini"},
        {"renamed", [&] { QFile::rename(folder + QStringLiteral("/Uno.ini"), folder + QStringLiteral("/UnO.ini")); },
         "uno.ini", "UnO.ini"},
        {"removed", [&] { QFile::remove(folder + QStringLiteral("/DOS.ini")); }, "dos.ini", "dos.ini"},
        {"replaced by a new folder",
         [&] {
             // The folder itself goes and a new one takes its path, so a listing kept under that
             // path describes a folder that no longer exists. TRES.ini is found only if the
             // listing is taken afresh.
             QDir(folder).removeRecursively();
             QDir().mkpath(folder);
             writeFile(folder + QStringLiteral("/TRES.ini"), "3");
         },
         "tres.ini", "TRES.ini"},
    };
    int step = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.change();
        // Must come after the change, because adding, renaming or removing an entry sets the
        // folder's change time to now and would undo the dating. It must come before the lookup,
        // which is what sees the time.
        dateBack(folder, ++step);
        EXPECT_EQ(resolveCase(folder + u'/' + QString::fromLatin1(c.asked)), folder + u'/' + QString::fromLatin1(c.found));
    }
    // A change just made is seen at once.
    writeFile(folder + QStringLiteral("/Cuatro.ini"), "4");
    // No dateBack here: the folder's change time is the present, and the new file still has to
    // show up at the first lookup.
    EXPECT_TRUE(fileExists(folder + QStringLiteral("/CUATRO.ini")));
}

// Changes made one right after another, as a sale's commits and settings writes are, with no
// time for the folder's change time to tell them apart.
TEST(Files, MissingNamesFollowChangesInQuickSuccession)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Datos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto path = [&](const char* name) { return folder + u'/' + QString::fromLatin1(name); };
    // The rows follow one file through its life: Caja.ini appears, caja.ini joins it, Caja.ini
    // goes, and caja.ini becomes CAJON.ini. In the second of these CAJA.INI matches neither
    // spelling exactly, and "Caja.ini" wins because a capital C sorts before a small one.
    const struct {
        const char* step;
        std::function<void()> change;
        const char* asked;
        const char* found;
    } cases[] = {
        {"missing", [] {}, "caja.ini", "caja.ini"},
        {"added", [&] { writeFile(path("Caja.ini"), "1"); }, "CAJA.INI", "Caja.ini"},
        // Of names that differ only in case, the first in name order.
        {"another case added", [&] { writeFile(path("caja.ini"), "2"); }, "CAJA.INI", "Caja.ini"},
        {"first removed", [&] { QFile::remove(path("Caja.ini")); }, "CAJA.INI", "caja.ini"},
        {"renamed", [&] { QFile::rename(path("caja.ini"), path("CAJON.ini")); }, "cajon.INI", "CAJON.ini"},
        {"old name gone", [] {}, "CAJA.INI", "CAJA.INI"},
        {"journal made and removed",
         [&] {
             // Both changes happen before the next lookup, so the folder ends with the same names
             // it had. The journal must come back as asked, not in the spelling it had for a
             // moment.
             writeFile(path("Ventas.mdb-journal"), "");
             QFile::remove(path("Ventas.mdb-journal"));
         },
         "VENTAS.MDB-JOURNAL", "VENTAS.MDB-JOURNAL"},
        {"folder moved away and another put in its place",
         [&] {
             // The files travel with the old folder to Antiguos, while the path now names a fresh
             // folder holding just Nuevo.ini. The row after this one asks for cajon.ini, which
             // would still be found if the old folder's names were kept by path.
             QDir().rename(folder, dir.filePath(QStringLiteral("Antiguos")));
             QDir().mkpath(folder);
             writeFile(path("Nuevo.ini"), "3");
         },
         "NUEVO.INI", "Nuevo.ini"},
        {"moved folder's names gone", [] {}, "cajon.ini", "cajon.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.change();
        EXPECT_EQ(resolveCase(folder + u'/' + QString::fromLatin1(c.asked)), folder + u'/' + QString::fromLatin1(c.found));
    }
}

TEST(Files, UnchangedLinesAreNotWrittenAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("apertura.ini"));
    const struct {
        const char* step;
        QStringList lines;
        bool written;
    } cases[] = {
        {"missing", {QStringLiteral(" 1 ")}, true},
        {"same", {QStringLiteral(" 1 ")}, false},
        {"changed", {QStringLiteral(" 0 ")}, true},
        {"longer", {QStringLiteral(" 0 "), QStringLiteral("2")}, true},
        {"same again", {QStringLiteral(" 0 "), QStringLiteral("2")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        struct stat before {};
        // On the first row there is no file, so `before` holds nothing of use and `existed` keeps
        // it out of the comparison below.
        const bool existed = ::stat(QFile::encodeName(path).constData(), &before) == 0;
        // A write while the disk is full would fail: an unchanged file never gets that far.
        FailingWritesForTest failing(c.written ? 0 : ENOSPC);
        // The answer is true both when the lines were written and when they were already there;
        // false is left for a write that was needed and failed.
        EXPECT_TRUE(writeLinesIfChanged(path, c.lines));
        EXPECT_EQ(readLines(path), c.lines);
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        // A replaced file has another inode, so an equal number shows that nothing was written.
        // For "missing", existed is false and the left side is false, matching written = true; for
        // "same", both numbers agree and the left side is true, matching written = false.
        EXPECT_EQ(existed && before.st_ino == after.st_ino, !c.written) << "a write replaces the file";
    }
}

TEST(Files, HiddenFileCountsAsMissing)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral(".Oculto.ini")), "1");
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral(".oculto.ini"))));
    // Even the exact spelling is not found, so the leading dot decides, not the letter case.
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral(".Oculto.ini"))));
}

TEST(Files, WritingReplacesTheFileOfAnotherCase)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Conf_Gral.ini")), "viejo\r\n");
    // The name is resolved before writing, so the old contents go and the old spelling stays.
    // Using the name as given would leave two files on a file system that tells cases apart, and
    // readers could pick the stale one.
    ASSERT_TRUE(writeLines(dir.filePath(QStringLiteral("CONF_GRAL.INI")), {QStringLiteral(" 1 ")}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Conf_Gral.ini")});
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("Conf_Gral.ini"))), QByteArray(" 1 \r\n"));

    // Appending resolves the name in the same way and keeps what is there; ñ goes out as the
    // single cp1252 byte 0xF1. For a name that matches nothing, the file is created.
    ASSERT_TRUE(appendLines(dir.filePath(QStringLiteral("conf_gral.ini")), {QStringLiteral("ñ")}));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("Conf_Gral.ini"))), QByteArray(" 1 \r\n\xf1\r\n"));
    ASSERT_TRUE(appendLines(dir.filePath(QStringLiteral("nuevo.ini")), {QStringLiteral("a")}));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("nuevo.ini"))), QByteArray("a\r\n"));

    // Missing folders are not created on the way: the write reports failure instead.
    EXPECT_FALSE(writeLines(dir.filePath(QStringLiteral("no/existe/x.ini")), {QStringLiteral("a")}));
}

TEST(Files, TextValue)
{
    // The longest leading part that forms a number counts and the rest is ignored, so text without
    // one gives 0, never an error. "1e" and "1e+" lose the unfinished exponent and give 1, "- 1"
    // fails on the space after the sign, a comma ends the number, and "1e999" gives 0 and not
    // infinity.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1abc", 1}, {"", 0}, {"abc", 0}, {"  12", 12}, {"\t7", 7}, {" 1 ", 1},
        {"-2.5 ", -2.5}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"-.25x", -0.25},
        {"1.2.3", 1.2}, {"1e3", 1000}, {"2.5E-1", 0.25}, {"1e", 1}, {"1e+", 1},
        {"-", 0}, {".", 0}, {"- 1", 0}, {"1,5", 1}, {"1e999", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textValue(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Short plain numbers are read by their digits: the same double, bit for bit, as the general
// reader gives, up to 15 digits either side of the point.
TEST(Files, TextValueOfShortNumbersAgreesWithTheGeneralReader)
{
    // Picked around the limits of reading by digits: 15 digits before the point, 15 after it,
    // leading zeros and signed zero. The digits of 9007199254740.993 without the point make 2^53 +
    // 1, which a double cannot hold exactly, so gathering them in a double and then scaling could
    // round twice.
    QStringList texts {"0.1", "0.3", "2.35", "-7.05", "999999999999999", "12345678901234.5", ".000000000000001",
                       "0000000000000.1", "1.7976931348623", "9007199254740.993", "-0", "0.0", "100.10"};
    // A fixed seed makes the 2000 numbers the same on each run, so a failure can be repeated.
    quint32 x = 12345;
    for (int i = 0; i < 2000; ++i) {
        x = x * 1103515245u + 12345u;
        const int decimals = int(x % 7);
        // At most 99999999 * 3 = 299999997, nine digits, which keeps these texts within the short
        // form.
        const qint64 digits = qint64(x % 100000000u) * (x % 3 + 1);
        QString t = QString::number(digits);
        // The point goes in only if at least one digit stays in front of it: 1234567 with 2
        // decimals becomes 12345.67, while 12 with 2 decimals stays 12.
        if (decimals > 0 && t.size() > decimals)
            t.insert(t.size() - decimals, u'.');
        texts << t << u'-' + t;
    }
    for (const QString& t : texts) {
        const double general = t.toDouble();
        EXPECT_EQ(textValue(t), general) << qPrintable(t);
        // Needed beside the comparison above because -0.0 == 0.0 holds; only the sign bit shows
        // whether "-0" kept its minus.
        EXPECT_EQ(std::signbit(textValue(t)), std::signbit(general)) << qPrintable(t);
    }
}

TEST(Files, SettingsNumber)
{
    // `digits` is the number of significant digits kept. 0.1 + 0.2 is slightly above 0.3 and
    // rounds to " .3 " at 15; 0.1f widened to double needs 7 to come out as " .1 ", whereas 1.1f
    // at 15 shows its float error. A leading space stands where a minus would, the zero before the
    // point is dropped, and 1e15, with its 16 digits, changes to an exponent.
    const struct {
        double value;
        int digits;
        const char* text;
    } cases[] = {
        {1, 15, " 1 "}, {-2.5, 15, "-2.5 "}, {0, 15, " 0 "}, {0.5, 15, " .5 "}, {-0.25, 15, "-.25 "},
        {1234.5678, 15, " 1234.5678 "}, {100, 15, " 100 "}, {0.1 + 0.2, 15, " .3 "},
        {123456789012345, 15, " 123456789012345 "}, {1e15, 15, " 1E+15 "}, {0.00001, 15, " 1E-05 "},
        {0.0001, 15, " .0001 "}, {double(0.1f), 7, " .1 "}, {double(1.1f), 15, " 1.10000002384186 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsNumber(c.value, c.digits), QString::fromLatin1(c.text)) << c.value;
        // What is written must be readable by textValue, including the surrounding spaces, the
        // bare point and the exponent. The comparison is with the rounded text, not with c.value,
        // because rounding may have dropped digits.
        EXPECT_DOUBLE_EQ(textValue(settingsNumber(c.value, c.digits)), QString::fromLatin1(c.text).toDouble());
    }
}

// A write that fails half-way (full disk, quota, read-only disk) leaves the old bytes, no hidden
// file beside them, and tells the cause.
TEST(Files, FailedWriteLeavesTheOldFile)
{
    // Running out of quota is told to the user as a full disk, and an error without a text of its
    // own carries its errno, here 5 for EIO.
    const struct {
        int err;
        const char* cause;
    } cases[] = {
        {ENOSPC, "No hay espacio en el disco"},
        {EDQUOT, "No hay espacio en el disco"},
        {EROFS, "La carpeta de datos no admite escritura"},
        {EIO, "Error de escritura en el disco (5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FijaImpTicket.ini"));
        writeFile(path, " 1 \r\n 0 \r\n");
        {
            // Lives only in this inner block: the write further down has to succeed, so the
            // failure must be over by then. lastWriteError is read after the block and still gives
            // the cause.
            FailingWritesForTest failing(c.err);
            EXPECT_FALSE(writeLines(path, {QStringLiteral(" 0 "), QStringLiteral(" 1 ")}));
        }
        EXPECT_EQ(lastWriteError(), QString::fromUtf8(c.cause));
        EXPECT_EQ(readFile(path), QByteArray(" 1 \r\n 0 \r\n"));
        // The Hidden flag matters: without it a leftover file with a leading dot would not be
        // listed and the check would pass wrongly.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("FijaImpTicket.ini")});
        // Once the disk has room again the file is replaced whole.
        EXPECT_TRUE(writeLines(path, {QStringLiteral(" 0 "), QStringLiteral(" 1 ")}));
        EXPECT_EQ(readFile(path), QByteArray(" 0 \r\n 1 \r\n"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("FijaImpTicket.ini")});
    }
}

TEST(Files, ReplacingKeepsTheFilesPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pass.int"));
    writeFile(path, "x");
    // Owner only. As a write puts a new file in the old one's place, the permissions have to be
    // carried over, or the new file would get the default ones and might become readable by
    // others.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(writeLines(path, {QStringLiteral("y")}));
    const auto perms = QFile::permissions(path);
    EXPECT_TRUE(perms.testFlag(QFileDevice::WriteOwner));
    EXPECT_FALSE(perms.testFlag(QFileDevice::ReadGroup));
    EXPECT_FALSE(perms.testFlag(QFileDevice::ReadOther));
}

// A HeldSetting runs its reader when it holds no usable value; while a SettingsHold is alive the
// value is kept until this program changes something. The counters inside the readers tell a fresh
// read from a kept value even when both give the same text.
TEST(Files, HeldSettingsAreReadAgainOnlyAfterThisProgramChangesSomething)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ajuste.ini"));
    // Written behind the program's back, as another program would.
    const auto escribeFuera = [&](const QByteArray& contenido) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    };
    escribeFuera("1");
    int lecturas = 0, lecturasFichero = 0;
    HeldSetting<QString> ajuste;
    // One read from files alone is kept over commits.
    HeldSetting<QString> deFichero {HeldFrom::Files};
    const auto lee = [&] {
        return ajuste.get([&] {
            ++lecturas;
            return readFirstLine(path).value_or(QString());
        });
    };
    const auto leeFichero = [&] {
        return deFichero.get([&] {
            ++lecturasFichero;
            return readFirstLine(path).value_or(QString());
        });
    };
    auto db = Database::create(dir.filePath(QStringLiteral("base.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (V LONG)")));

    EXPECT_EQ(lee(), QStringLiteral("1"));
    EXPECT_EQ(lee(), QStringLiteral("1"));
    EXPECT_EQ(lecturas, 2) << "nothing held: read every time";

    // On the heap so that it can be ended before the test does, to check what happens once holding
    // stops.
    auto hold = std::make_unique<SettingsHold>();
    // The two settings part ways at the commit: `ajuste` is read again and gives 3, while
    // `deFichero` stays at 2. Writing otro.ini drops both, though neither is read from it, so any
    // file written by the program counts. Setting the data folder to its present value also drops
    // both, and in the last row the text stays 4, so only the counters show the new read.
    const struct {
        const char* step;
        std::function<void()> action;
        const char* value;
        bool readAgain;
        const char* fileValue;   // of the value read from files alone
        bool fileReadAgain;
    } cases[] = {
        {"first use", [] {}, "1", true, "1", true},
        {"unchanged", [] {}, "1", false, "1", false},
        {"changed by another program", [&] { escribeFuera("2"); }, "1", false, "1", false},
        {"this program writes a file", [&] { writeLines(dir.filePath(QStringLiteral("otro.ini")), {QStringLiteral("x")}); }, "2", true, "2", true},
        {"unchanged again", [] {}, "2", false, "2", false},
        {"a database commit", [&] { escribeFuera("3"); ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T VALUES (1)"))); }, "3", true, "2", false},
        {"a read of the database", [&] { escribeFuera("4"); ASSERT_TRUE(db->openRecordset(QStringLiteral("SELECT * FROM T"))); }, "3", false, "2", false},
        {"the data folder set", [&] { setDataFolder(dataFolder()); }, "4", true, "4", true},
        {"told of a change", [] { settingsChanged(); }, "4", true, "4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        c.action();
        // Taken after the action and before the reads, so the differences count only what get()
        // did in this row.
        const int antes = lecturas, antesFichero = lecturasFichero;
        EXPECT_EQ(lee(), QString::fromLatin1(c.value));
        EXPECT_EQ(lecturas - antes, c.readAgain ? 1 : 0);
        EXPECT_EQ(leeFichero(), QString::fromLatin1(c.fileValue));
        EXPECT_EQ(lecturasFichero - antesFichero, c.fileReadAgain ? 1 : 0);
    }
    hold.reset();
    // No notice of this change is given, yet the next read returns 5: without a hold, earlier
    // values are not reused.
    escribeFuera("5");
    EXPECT_EQ(lee(), QStringLiteral("5"));
    EXPECT_EQ(lee(), QStringLiteral("5"));
}

// Only regular files are read, and in the data folder only those whose real path stays in it:
// a named pipe (which would block the reader), a folder, or a link leading out is told once by
// name as a damaged file and gives no contents; text, item and database readers alike.
TEST(Files, SpecialFilesAreNeverRead)
{
    testing_support::TempDataFolder datos;
    QTemporaryDir fuera;
    writeFile(fuera.filePath(QStringLiteral("ajeno.ini")), "secreto\r\n");
    writeFile(datos.file(QStringLiteral("propio.ini")), "propio\r\n");
    const QString tuberia = datos.file(QStringLiteral("money.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(tuberia).constData(), 0600), 0);
    const QString carpeta = datos.file(QStringLiteral("Conf.ini"));
    ASSERT_TRUE(QDir().mkdir(carpeta));
    const QString enlaceFuera = datos.file(QStringLiteral("ConfImpG6.ame"));
    ASSERT_TRUE(QFile::link(fuera.filePath(QStringLiteral("ajeno.ini")), enlaceFuera));
    const QString enlaceDentro = datos.file(QStringLiteral("otro.ini"));
    ASSERT_TRUE(QFile::link(datos.file(QStringLiteral("propio.ini")), enlaceDentro));

    const struct {
        QString ruta;
        const char* motivo;   // nullptr: read
    } casos[] = {
        {tuberia, "es una tubería con nombre, no un fichero"},
        {carpeta, "es una carpeta, no un fichero"},
        {enlaceFuera, "es un enlace que lleva fuera de la carpeta de datos"},
        {enlaceDentro, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta.toStdString());
        // Asking for the reason does not use up the single notice: the first read below still has
        // to show it.
        const auto motivo = unreadableFileReason(c.ruta);
        if (!c.motivo) {
            EXPECT_FALSE(motivo.has_value());
            EXPECT_EQ(readLines(c.ruta), QStringList {"propio"});
            continue;
        }
        ASSERT_TRUE(motivo.has_value());
        EXPECT_TRUE(motivo->startsWith(QString::fromUtf8(c.motivo))) << motivo->toStdString();
        {
            // A new script for each case, so the count of one notice belongs to this path alone.
            // The first reader tells of the file and the second, though a different function,
            // stays silent.
            MessageScript guion;
            guion.acceptNotices();
            EXPECT_EQ(readLines(c.ruta), std::nullopt);
            EXPECT_EQ(readWholeFile(c.ruta), std::nullopt);   // told once only
            ASSERT_EQ(guion.texts().size(), 1);
            EXPECT_TRUE(guion.texts()[0].startsWith(QStringLiteral("El fichero %1 %2").arg(c.ruta, QString::fromUtf8(c.motivo))))
                << guion.texts()[0].toStdString();
            EXPECT_TRUE(guion.texts()[0].contains(QStringLiteral("se trata como un fichero dañado")));
        }
        QString error;
        DbError tipo = DbError::None;
        // The database reader passes the reason through its error text and reports the kind as
        // NotADatabase, so a caller handles a pipe or folder like a file with the wrong contents.
        EXPECT_FALSE(Database::open(c.ruta, &error, &tipo));
        EXPECT_EQ(tipo, DbError::NotADatabase);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << error.toStdString();
        QFile refusal;
        QString porque;
        EXPECT_FALSE(openForReading(refusal, c.ruta, &porque));
        EXPECT_EQ(porque.left(20), motivo->left(20));
    }
    // A file outside the data folder is read wherever it is.
    EXPECT_EQ(readLines(fuera.filePath(QStringLiteral("ajeno.ini"))), QStringList {"secreto"});
}

// A name's check is kept until an entry of that name comes or goes in its folder: a file created,
// removed, renamed in or replaced by a special file is seen at the next check, however soon,
// and under any letter case; a link is checked each time, so a change where it leads is seen.
TEST(Files, CheckedNamesFollowEveryChangeOfTheirFolder)
{
    testing_support::TempDataFolder datos;
    QTemporaryDir fuera;
    const QString f = datos.file(QStringLiteral("Ajustes.ini"));
    const QByteArray nativo = QFile::encodeName(f);
    MessageScript guion;
    guion.acceptNotices();
    // `avisos` is the total of notices since the start of the test, not those of this step. Asking
    // three times, in two spellings, makes the later rounds meet the check kept by the first; they
    // must agree with it and tell nothing more.
    const auto mira = [&](const char* paso, bool esperado, int avisos) {
        SCOPED_TRACE(paso);
        for (int vez = 0; vez < 3; ++vez) {
            EXPECT_EQ(fileExists(f), esperado);
            EXPECT_EQ(fileExists(datos.file(QStringLiteral("AJUSTES.INI"))), esperado);
        }
        EXPECT_EQ(guion.texts().size(), avisos) << guion.texts().join(u'\n').toStdString();
    };
    mira("missing", false, 0);
    writeFile(f, "1\r\n");
    mira("created", true, 0);
    // Changes are made with system calls here, so the file functions get no word of them from the
    // program and must find out from the folder itself.
    ASSERT_EQ(::unlink(nativo.constData()), 0);
    mira("removed", false, 0);
    writeFile(f, "1\r\n");
    mira("created again", true, 0);
    ASSERT_EQ(::unlink(nativo.constData()), 0);
    ASSERT_EQ(::mkfifo(nativo.constData(), 0600), 0);
    // fileExists stays true for a special file: the name is taken, even though its contents are
    // refused. The step after the removal still expects 1, which also shows that readLines told
    // nothing new.
    mira("replaced by a pipe: there, damaged and told", true, 1);
    EXPECT_EQ(readLines(f), std::nullopt);
    ASSERT_EQ(::unlink(nativo.constData()), 0);
    mira("the pipe removed", false, 1);
    // Replaced at once by a rename over it: a folder, then a regular file again.
    writeFile(f, "1\r\n");
    mira("a file once more", true, 1);
    const QString otro = datos.file(QStringLiteral("otro"));
    ASSERT_TRUE(QDir().mkdir(otro));
    ASSERT_EQ(::rename(QFile::encodeName(otro).constData(), nativo.constData()), -1);   // a folder never replaces a file
    // The file has to go first, since the failed rename above left it in place. The total then
    // rises to 2, because a folder under this name is new damage and not the pipe already told of.
    ASSERT_EQ(::unlink(nativo.constData()), 0);
    ASSERT_EQ(::rename(QFile::encodeName(otro).constData(), nativo.constData()), 0);
    mira("a folder renamed into its place", true, 2);
    ASSERT_TRUE(QDir().rmdir(f));
    writeFile(datos.file(QStringLiteral("nuevo.tmp")), "2\r\n");
    ASSERT_EQ(::rename(QFile::encodeName(datos.file(QStringLiteral("nuevo.tmp"))).constData(), nativo.constData()), 0);
    mira("a file renamed into its place", true, 2);
    EXPECT_EQ(readLines(f), QStringList {"2"});

    // A link: where it leads changes without its folder knowing.
    ASSERT_EQ(::unlink(nativo.constData()), 0);
    const QString destino = datos.file(QStringLiteral("sub/destino.ini"));
    ASSERT_TRUE(QDir().mkpath(datos.file(QStringLiteral("sub"))));
    writeFile(destino, "3\r\n");
    ASSERT_TRUE(QFile::link(destino, f));
    mira("a link to a file inside", true, 2);
    ASSERT_EQ(::unlink(QFile::encodeName(destino).constData()), 0);
    // The link itself is still in its folder, but with nothing at its end the name counts as
    // missing and no notice is due.
    mira("the file it leads to gone", false, 2);
    ASSERT_EQ(::mkfifo(QFile::encodeName(destino).constData(), 0600), 0);
    EXPECT_TRUE(fileExists(f));
    EXPECT_TRUE(unreadableFileReason(f).has_value());
    EXPECT_EQ(readLines(f), std::nullopt);
}

// A checked folder itself removed, or moved away and another put under its name, is seen at the
// next check however soon: its kept checks go with it.
TEST(Files, CheckedNamesGoWithTheirFolder)
{
    testing_support::TempDataFolder datos;
    const QString carpeta = datos.file(QStringLiteral("sub"));
    const QString f = carpeta + QStringLiteral("/Ajustes.ini");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    writeFile(f, "1\r\n");
    EXPECT_TRUE(fileExists(f));
    // Asked twice so that a kept check is in place before the folder goes; otherwise the steps
    // below would prove nothing about dropping it.
    EXPECT_TRUE(fileExists(f));
    ASSERT_TRUE(QDir(carpeta).removeRecursively());
    EXPECT_FALSE(fileExists(f));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // The path exists again but the folder is empty, so an answer kept from the first folder would
    // wrongly say true.
    EXPECT_FALSE(fileExists(f));
    writeFile(f, "1\r\n");
    EXPECT_TRUE(fileExists(f));
    // Moved away, an empty folder put in its place.
    const QString aparte = datos.file(QStringLiteral("aparte"));
    // The file moves along unchanged and only its path is different. The old path must now miss it
    // and the new one must find it, so a check cannot be tied to the file alone.
    ASSERT_EQ(::rename(QFile::encodeName(carpeta).constData(), QFile::encodeName(aparte).constData()), 0);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    EXPECT_FALSE(fileExists(f));
    EXPECT_TRUE(fileExists(aparte + QStringLiteral("/Ajustes.ini")));
}
