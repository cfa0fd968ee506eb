/*
 * Drives the folder chooser frmDir through its widgets, as a user would. The fixture replaces the
 * list of drives with two temporary folders, so the tests do not depend on the machine's own
 * disks. For the modal calls, onModal is given the user's actions first and Selecciona_Ruta then
 * runs the window; its result is the chosen path, or nullopt on cancel. One test builds the window
 * directly to watch it between changes of drive.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "foundation/windows/frmDir.h"
#include "settings_support.h"

using namespace settings_test;
using testing_support::TempDataFolder;

namespace {

// Two "drives": the data folder and another folder with a folder "copias" inside.
class FolderChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(other.path()).mkpath("copias/2024"));
        // Canonical paths, because the tests compare paths as text and a temporary folder may be
        // reached through a symbolic link.
        const QStringList drives{QDir(folder.path()).canonicalPath(), QDir(other.path()).canonicalPath()};
        // The list is captured by value, since the function is called long after SetUp has
        // returned.
        frmDir::Fija_Unidades([drives] { return drives; });
    }
    // The replacement is static and would outlast the fixture, leaving later tests with drives
    // that have been deleted.
    void TearDown() override { frmDir::Fija_Unidades(nullptr); }

    QString program() const { return platform::programFolder(); }

    TempDataFolder folder;
    QTemporaryDir other;
};

// Finds the entry by the full path stored in its data, not by the text displayed, and opens it
// with Return.
void openEntry(ListaCarpetas* list, const QString& path)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == path) {
            list->setCurrentRow(i);
            typeKey(list, Qt::Key_Return);
            // Opening a folder refills the list, so the loop must not go on over the old entries.
            return;
        }
    }
    ADD_FAILURE() << "no entry " << path.toStdString();
}

} // namespace

TEST_F(FolderChooser, CancelIsNotTakenForTheProgramFolder)
{
    // Both ways of cancelling must give nullopt, which a caller can tell from the program folder
    // that an untouched OK returns.
    const struct {
        const char* how;
        std::function<void(QWidget*)> cancel;
    } cases[] = {
        {"button", [](QWidget* w) { child<QPushButton>(w, "Command7")->click(); }},
        {"Esc", [](QWidget* w) { typeKey(child<QWidget>(w, "Dir1"), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        // Must come before Selecciona_Ruta, which does not return until the window closes.
        onModal(c.cancel);
        EXPECT_EQ(frmDir::Selecciona_Ruta(), std::nullopt) << c.how;
    }
}

TEST_F(FolderChooser, AcceptingUntouchedGivesTheProgramFolder)
{
    onModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Selección de Directorio");
        child<QPushButton>(w, "cmdOk")->click();
    });
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>(program()));
}

TEST_F(FolderChooser, AnotherDriveAndFolderThenF6)
{
    const QString copias = QDir(other.path()).canonicalPath() + "/copias";
    onModal([this, copias](QWidget* w) {
        auto* drives = child<QComboBox>(w, "Drive1");
        auto* list = child<ListaCarpetas>(w, "Dir1");
        EXPECT_EQ(drives->currentText(), QDir(folder.path()).canonicalPath());
        // Index 1 is the second folder given by SetUp, the one that holds "copias".
        drives->setCurrentIndex(1);
        EXPECT_EQ(list->path(), QDir(other.path()).canonicalPath()) << "a drive opens at its root";
        openEntry(list, copias);
        EXPECT_EQ(list->path(), copias);
        // The list now shows the contents of the opened folder, where SetUp made "2024".
        EXPECT_TRUE(list->findItems("2024", Qt::MatchContains).size() == 1);
        // F6 accepts the folder shown, as the OK button does.
        typeKey(list, Qt::Key_F6);
    });
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>(copias));
}

TEST_F(FolderChooser, EachDriveKeepsTheFolderLastShown)
{
    // Built without running it as modal, so the path can be checked after every step.
    frmDir chooser;
    auto* drives = child<QComboBox>(&chooser, "Drive1");
    auto* list = child<ListaCarpetas>(&chooser, "Dir1");
    EXPECT_EQ(list->path(), program());
    drives->setCurrentIndex(1);
    openEntry(list, QDir(other.path()).canonicalPath() + "/copias");
    drives->setCurrentIndex(0);
    EXPECT_EQ(list->path(), program());
    // Coming back must show "copias" again and not the root, which is what a drive shows on its
    // first visit.
    drives->setCurrentIndex(1);
    EXPECT_EQ(list->path(), QDir(other.path()).canonicalPath() + "/copias");
}

TEST_F(FolderChooser, DriveThatCannotBeReadLeavesTheWindowUsable)
{
    // Takes the place of the list set in SetUp, with a second drive whose path does not exist;
    // TearDown removes it as usual.
    frmDir::Fija_Unidades([this] { return QStringList{QDir(folder.path()).canonicalPath(), "/no/existe"}; });
    onModal([](QWidget* w) {
        child<QComboBox>(w, "Drive1")->setCurrentIndex(1);
        child<QPushButton>(w, "cmdOk")->click();
    });
    // Accepting still works and returns the path of the drive itself, even though it has no
    // folders to list.
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>("/no/existe"));
}
