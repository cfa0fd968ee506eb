/*
 * Checks how the data folder is chosen, made and reported at start. The --datos option wins over
 * VENDARO_DATOS, which wins over XDG_DATA_HOME and then HOME; a folder set through setDataFolder
 * overrides the environment until it is cleared. startDataFolder joins the steps: it takes the
 * option's folder, makes it and switches to it, or shows one critical message and leaves the
 * current folder alone. The environment is shared by the whole process, so a guard object changes
 * it and puts it back.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "common/fixtures.h"
#include "platform/files.h"
#include "platform/messages.h"

using namespace platform;
using testing_support::writeFile;

namespace {

// Environment variables set (or removed, for nullopt) for a while; the old values come back.
class DataFolderEnvironment {
public:
    // For each variable an empty string sets it to empty, while nullopt removes it, which is not
    // the same to a reader of the environment.
    DataFolderEnvironment(std::optional<QString> datos, std::optional<QString> xdg, std::optional<QString> home)
    {
        put("VENDARO_DATOS", datos);
        put("XDG_DATA_HOME", xdg);
        put("HOME", home);
    }
    ~DataFolderEnvironment()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        for (const auto& [name, value] : m_old) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void put(const char* name, const std::optional<QString>& value)
    {
        // The old value is read before the change; the explicit set check is needed because an
        // unset and an empty variable both give an empty byte array.
        m_old.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    // Holds the name pointers without copying the text, so names must outlive the object, as the
    // string literals passed here do.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_old;
};

QStringList programArguments(std::initializer_list<const char*> args)
{
    QStringList list{QStringLiteral("vendaro")};
    for (const char* a : args)
        list << QString::fromUtf8(a);
    return list;
}

} // namespace

TEST(DataFolder, OptionThenVariableThenTheUsersDataFolder)
{
    QTemporaryDir home;
    QTemporaryDir xdg;
    const QString h = home.path();
    const QString x = xdg.path();
    const QString cwd = QDir::currentPath();
    // An empty VENDARO_DATOS counts as unset, a relative folder is taken from the current folder,
    // and the last --datos wins. Paths come out cleaned, so otra/../datos/ gives datos with no
    // trailing slash. An option with a missing or empty folder gives nullopt even when
    // VENDARO_DATOS holds a usable one: there is no falling back.
    const struct {
        std::initializer_list<const char*> args;
        std::optional<QString> datos;   // VENDARO_DATOS; nullopt: unset
        std::optional<QString> xdg;     // XDG_DATA_HOME; nullopt: unset
        std::optional<QString> folder;  // nullopt: the option lacks its folder
    } cases[] = {
        {{}, std::nullopt, std::nullopt, h + "/.local/share/vendaro"},
        {{}, std::nullopt, x, x + "/vendaro"},
        {{}, QString(), x, x + "/vendaro"},
        {{}, QStringLiteral("/srv/tienda/"), x, QStringLiteral("/srv/tienda")},
        {{}, QStringLiteral("relativa"), x, cwd + "/relativa"},
        {{"--datos", "/mnt/caja"}, QStringLiteral("/srv/tienda"), x, QStringLiteral("/mnt/caja")},
        {{"--datos=/mnt/caja"}, QStringLiteral("/srv/tienda"), x, QStringLiteral("/mnt/caja")},
        {{"--datos", "/mnt/a", "--datos", "/mnt/b"}, std::nullopt, x, QStringLiteral("/mnt/b")},
        {{"--datos", "otra/../datos/"}, std::nullopt, x, cwd + "/datos"},
        {{"--otra", "/mnt/a"}, std::nullopt, x, x + "/vendaro"},
        {{"--datos"}, QStringLiteral("/srv/tienda"), x, std::nullopt},
        {{"--datos", ""}, std::nullopt, x, std::nullopt},
        {{"--datos="}, std::nullopt, x, std::nullopt},
    };
    for (const auto& c : cases) {
        const QStringList args = programArguments(c.args);
        SCOPED_TRACE(args.join(u' ').toStdString() + " VENDARO_DATOS=" + c.datos.value_or("(unset)").toStdString());
        DataFolderEnvironment env(c.datos, c.xdg, h);
        EXPECT_EQ(dataFolderFromArguments(args), c.folder);
    }
}

TEST(DataFolder, UnsetItFollowsTheDefaultAndTheSeamPointsItElsewhere)
{
    QTemporaryDir home;
    testing_support::TempDataFolder seam;
    EXPECT_EQ(dataFolder(), seam.path());
    setDataFolder(QStringLiteral("/tmp/otra/"));
    EXPECT_EQ(dataFolder(), QStringLiteral("/tmp/otra"));
    // An empty folder clears the setting, so the next calls look at the environment again.
    setDataFolder(QString());
    DataFolderEnvironment env(QStringLiteral("/srv/tienda"), std::nullopt, home.path());
    EXPECT_EQ(dataFolder(), QStringLiteral("/srv/tienda"));
    // Removed between two calls to show that the environment is read each time; the guard still
    // restores the value it saved at the start.
    qunsetenv("VENDARO_DATOS");
    EXPECT_EQ(dataFolder(), home.path() + QStringLiteral("/.local/share/vendaro"));
}

// "make clean" removes the build folder: the data of "make run" must live elsewhere.
TEST(DataFolder, DefaultIsOutsideTheBuildFolder)
{
    DataFolderEnvironment env(std::nullopt, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    const QString build = QFileInfo(programFolder() + QStringLiteral("/..")).canonicalFilePath();
    const QString datos = QDir::cleanPath(defaultDataFolder());
    // The added slash keeps a sibling out of the match: with /x/build, the folder /x/build2 is
    // outside though it begins with the same text.
    EXPECT_FALSE(datos == build || datos.startsWith(build + u'/')) << datos.toStdString();
    EXPECT_TRUE(datos.endsWith(QStringLiteral("/vendaro"))) << datos.toStdString();
}

TEST(DataFolder, MadeWhenMissingForItsOwnerOnly)
{
    QTemporaryDir dir;
    // Neither a nor b exists yet, so the missing parents have to be made too.
    const QString nueva = dir.filePath(QStringLiteral("a/b/vendaro"));
    ASSERT_TRUE(makeDataFolder(nueva));
    EXPECT_TRUE(QFileInfo(nueva).isDir());
    const auto permisos = QFileInfo(nueva).permissions();
    EXPECT_TRUE(permisos.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));

    // An existing folder is taken as it is.
    const QString existente = dir.filePath(QStringLiteral("existente"));
    ASSERT_TRUE(QDir().mkdir(existente));
    const auto antes = QFileInfo(existente).permissions();
    EXPECT_TRUE(makeDataFolder(existente));
    EXPECT_EQ(QFileInfo(existente).permissions(), antes);

    // A file is no folder, nor can one be made inside it.
    writeFile(dir.filePath(QStringLiteral("fichero")));
    EXPECT_FALSE(makeDataFolder(dir.filePath(QStringLiteral("fichero"))));
    EXPECT_FALSE(makeDataFolder(dir.filePath(QStringLiteral("fichero/vendaro"))));
}

TEST(DataFolder, StartTellsWhyItCannotGoOn)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("fichero")));
    // A folder under a plain file cannot be made, which gives a creation failure without touching
    // permissions.
    const QString bajoFichero = dir.filePath(QStringLiteral("fichero/vendaro"));
    const QString nueva = dir.filePath(QStringLiteral("tienda"));
    const struct {
        QStringList args;
        QString message;   // empty: starts on `folder`
        QString folder;
    } cases[] = {
        {{QStringLiteral("vendaro"), QStringLiteral("--datos")}, QStringLiteral("Falta la carpeta de datos tras --datos."), {}},
        {{QStringLiteral("vendaro"), QStringLiteral("--datos"), bajoFichero},
         QStringLiteral("No se pudo crear la carpeta de datos \"%1\".").arg(bajoFichero), {}},
        {{QStringLiteral("vendaro"), QStringLiteral("--datos"), nueva}, QString(), nueva},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Gives each case a known current folder, so a failed start can be seen to leave it
        // unchanged.
        testing_support::TempDataFolder anterior;
        MessageScript script;
        if (!c.message.isEmpty())
            script.answer(MsgResult::Ok);
        EXPECT_EQ(startDataFolder(c.args), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(script.shown().empty());
            EXPECT_EQ(dataFolder(), c.folder);
            EXPECT_TRUE(QFileInfo(c.folder).isDir());
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, c.message);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[0].icon, MsgIcon::Critical);
        EXPECT_EQ(dataFolder(), anterior.path());
    }
}

TEST(DataFolder, ProgramFilesAreFoundInTheProgramFolderOnly)
{
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder programa;
    ASSERT_TRUE(QDir(programa.path()).mkpath(QStringLiteral("Sincroniza")));
    writeFile(programa.file(QStringLiteral("Sincroniza/ConfSinc")));
    writeFile(datos.file(QStringLiteral("Manual.pdf")));
    // Backslashes and letter case are resolved to the name on disk.
    EXPECT_EQ(programFile(QStringLiteral("sincroniza\\confsinc")), programa.file(QStringLiteral("Sincroniza/ConfSinc")));
    // The file exists only in the data folder, yet the answer is the path it would have in the
    // program folder.
    EXPECT_EQ(programFile(QStringLiteral("Manual.pdf")), programa.file(QStringLiteral("Manual.pdf")));
}
