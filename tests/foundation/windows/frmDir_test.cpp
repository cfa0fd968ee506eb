/*
 * Checks the folder chooser, both run as a modal dialog through Selecciona_Ruta() and built
 * directly. The list of drives is replaced by two temporary folders, so the results do not depend
 * on the machine. In the modal tests a ModalAction works the window while the call blocks, and the
 * returned optional tells a choice from a cancel.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/windows/frmDir.h"

using namespace testing_support;

namespace {

// Two "drives": the data folder and another folder with a folder "copias" inside.
class FolderChooser : public ::testing::Test {
protected:
    // Paths are compared as text further on, so the drives are given in canonical form, with
    // symbolic links resolved. The provider takes the list by value because it is called after
    // SetUp has ended.
    void SetUp() override
    {
        ASSERT_TRUE(QDir(other.path()).mkpath("copias/2024"));
        const QStringList drives{QDir(folder.path()).canonicalPath(), QDir(other.path()).canonicalPath()};
        frmDir::Fija_Unidades([drives] { return drives; });
    }
    // The drive provider is static and outlives the fixture, and one test's provider captures
    // this, so it is removed after every test.
    void TearDown() override { frmDir::Fija_Unidades(nullptr); }

    QString data() const { return platform::dataFolder(); }

    TempDataFolder folder;
    QTemporaryDir other;
};

// Finds the entry by the full path kept in its user data, not by its shown text. It returns
// straight after Return, since opening a folder refills the list. A missing entry is recorded as a
// failure, but the caller runs on.
void openEntry(ListaCarpetas* list, const QString& path)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(Qt::UserRole).toString() == path) {
            list->setCurrentRow(i);
            key(list, Qt::Key_Return);
            return;
        }
    }
    ADD_FAILURE() << "no entry " << path.toStdString();
}

} // namespace

TEST_F(FolderChooser, CancelIsNotTakenForTheDataFolder)
{
    const struct {
        const char* how;
        std::function<void(QWidget*)> cancel;
    } cases[] = {
        {"button", [](QWidget* w) { control<QPushButton>(w, "Command7")->click(); }},
        {"Esc", [](QWidget* w) { key(control<QWidget>(w, "Dir1"), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        ModalAction modal(c.cancel);
        // Cancelling gives no value at all, which keeps it apart from accepting the data folder
        // unchanged.
        EXPECT_EQ(frmDir::Selecciona_Ruta(), std::nullopt) << c.how;
        EXPECT_TRUE(modal.ran()) << c.how;
    }
}

TEST_F(FolderChooser, AcceptingUntouchedGivesTheDataFolder)
{
    ModalAction modal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Selección de Directorio");
        control<QPushButton>(w, "cmdOk")->click();
    });
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>(data()));
    EXPECT_TRUE(modal.ran());
}

TEST_F(FolderChooser, AnotherDriveAndFolderThenF6)
{
    const QString copias = QDir(other.path()).canonicalPath() + "/copias";
    ModalAction modal([this, copias](QWidget* w) {
        auto* drives = control<QComboBox>(w, "Drive1");
        auto* list = control<ListaCarpetas>(w, "Dir1");
        EXPECT_EQ(drives->currentText(), QDir(folder.path()).canonicalPath());
        drives->setCurrentIndex(1);
        EXPECT_EQ(list->path(), QDir(other.path()).canonicalPath()) << "a drive opens at its root";
        openEntry(list, copias);
        EXPECT_EQ(list->path(), copias);
        EXPECT_TRUE(list->findItems("2024", Qt::MatchContains).size() == 1);
        key(list, Qt::Key_F6);
    });
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>(copias));
    EXPECT_TRUE(modal.ran());
}

TEST_F(FolderChooser, EachDriveKeepsTheFolderLastShown)
{
    // Built directly and never run as a dialog, so its controls can be driven in plain sequence
    // without a ModalAction.
    frmDir chooser;
    auto* drives = control<QComboBox>(&chooser, "Drive1");
    auto* list = control<ListaCarpetas>(&chooser, "Dir1");
    EXPECT_EQ(list->path(), data());
    drives->setCurrentIndex(1);
    openEntry(list, QDir(other.path()).canonicalPath() + "/copias");
    drives->setCurrentIndex(0);
    EXPECT_EQ(list->path(), data());
    drives->setCurrentIndex(1);
    EXPECT_EQ(list->path(), QDir(other.path()).canonicalPath() + "/copias");
}

TEST_F(FolderChooser, DriveThatCannotBeReadLeavesTheWindowUsable)
{
    frmDir::Fija_Unidades([this] { return QStringList{QDir(folder.path()).canonicalPath(), "/no/existe"}; });
    ModalAction modal([](QWidget* w) {
        control<QComboBox>(w, "Drive1")->setCurrentIndex(1);
        control<QPushButton>(w, "cmdOk")->click();
    });
    // An unreadable drive can still be accepted, and its path comes back exactly as the provider
    // gave it.
    EXPECT_EQ(frmDir::Selecciona_Ruta(), std::optional<QString>("/no/existe"));
    EXPECT_TRUE(modal.ran());
}
