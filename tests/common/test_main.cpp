#ifdef VENDARO_TEST_WINDOWS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/strict_messages.h"
#include "platform/documents.h"
#include "platform/files.h"
#ifdef VENDARO_TEST_WINDOWS
#include "platform/windows/key_presses.h"
#endif

namespace {

// Nothing the system does may change the process's current folder: every test ends where it
// began.
class CurrentFolderKept : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_folder = QDir::currentPath(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (QDir::currentPath() != m_folder) {
            ADD_FAILURE() << "the current folder changed to " << QDir::currentPath().toStdString();
            QDir::setCurrent(m_folder);
        }
    }

private:
    QString m_folder;
};

} // namespace

// Every test program runs on the offscreen platform, so window tests need no display. Logic
// tests (built without VENDARO_TEST_WINDOWS) get a QCoreApplication, window tests a QApplication.
// Its data folder and the till's own folder are temporary ones: no test reaches the user's data.
int main(int argc, char** argv)
{
    // A child test may be given an offscreen screen of its own ("offscreen:configfile=...").
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VENDARO_TEST_WINDOWS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installStrictMessages();
    QTemporaryDir datos;
    platform::setDataFolder(datos.path());
    QTemporaryDir local;
    platform::setLocalFolder(local.path());
    QTemporaryDir documentos;
    platform::setDocumentsFolder(documentos.path());
#ifdef VENDARO_TEST_WINDOWS
    // Keys come at a person's pace: a second after whatever came before (a question shown
    // included). Tests of a scanner's keys put in a clock of their own (window_keyboard.h).
    platform::setKeyClock([] {
        static qint64 ms = 0;
        return ms += 1000;
    });
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderKept);
    return RUN_ALL_TESTS();
}
