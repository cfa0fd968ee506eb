/*
 * Drives the sender settings window through its named controls and checks what it leaves in
 * Trans_Remota.ini. Each test opens it with Entrar() inside a temporary data folder, acts on the
 * boxes and then looks at the file, the messages and whether the window is gone. A closed window
 * destroys itself, so the fixture's QPointer doubles as the sign of closing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/ConfEnvio.h"
#include "foundation/windows/frmConfEnvio.h"
#include "platform/messages.h"
#include "platform/processes.h"

using namespace testing_support;

namespace {

class SenderSettings : public ::testing::Test {
protected:
    // A test that closed the window finds the pointer null and deletes nothing. One that left it
    // open must lose it here, because Entrar() hands back a window that is still open and the next
    // test would get the old one.
    void TearDown() override
    {
        if (window)
            delete window.data();
        flushDeletes();
    }
    void open() { window = frmConfEnvio::Entrar(); }
    QLineEdit* user() { return control<QLineEdit>(window, "txtCodigo"); }
    QLineEdit* password() { return control<QLineEdit>(window, "txtClave"); }
    // Destruction after a close is deferred, so the pending deletes run first. Without that the
    // pointer could still be set for a window that has already closed.
    bool closed()
    {
        flushDeletes();
        return window.isNull();
    }
    QString file() const { return folder.file("Trans_Remota.ini"); }

    TempDataFolder folder;
    QPointer<frmConfEnvio> window;
};

} // namespace

TEST_F(SenderSettings, WithoutFileBoxesAreEmptyAndAcceptWritesTwoLines)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Configuración envío on-line de datos");
    EXPECT_EQ(user()->text(), "");
    EXPECT_EQ(password()->text(), "");
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password) << "the password is never shown";
    control<QPushButton>(window, "cmdOk")->click();
    EXPECT_TRUE(closed());
    // One line per box, user first, each ended by CR LF, so two empty boxes still write four
    // bytes.
    EXPECT_EQ(readFile(file()), QByteArray("\r\n\r\n"));
}

TEST_F(SenderSettings, FileWithOneLineFillsTheUserOnly)
{
    writeFile(file(), "tienda7\r\n");
    open();
    EXPECT_EQ(user()->text(), "tienda7");
    EXPECT_EQ(password()->text(), "");
}

TEST_F(SenderSettings, TypedValuesAreKeptExactlyAndReadBack)
{
    const QString name = "Tienda, \"centro\"";
    const QString secret = " cl,a\"ve ñ ";
    open();
    user()->setText(name);
    password()->setText(secret);
    key(password(), Qt::Key_F6);
    ASSERT_TRUE(closed());
    // Comma, quotes and outer spaces go in as typed, with no quoting or trimming, and the text is
    // encoded in code page 1252.
    EXPECT_EQ(readFile(file()), platform::toCp1252(name + "\r\n" + secret + "\r\n"));
    const auto stored = ConfEnvio::Lee_Trans_Remota();
    EXPECT_EQ(stored.Usuario, name);
    EXPECT_EQ(stored.Clave, secret);
    open();
    EXPECT_EQ(password()->text(), secret);
}

TEST_F(SenderSettings, EscAndExitLeaveTheFileAlone)
{
    writeFile(file(), "antes\r\nclave\r\n");
    for (const char* how : {"Esc", "Command7"}) {
        // The previous round destroyed its window, so each way of leaving gets a new one.
        open();
        user()->setText("despues");
        if (QString(how) == "Esc")
            key(user(), Qt::Key_Escape);
        else
            control<QPushButton>(window, how)->click();
        EXPECT_TRUE(closed()) << how;
        EXPECT_EQ(readFile(file()), QByteArray("antes\r\nclave\r\n")) << how;
    }
}

TEST_F(SenderSettings, TextThatCannotBeStoredIsRefusedWithAMessage)
{
    platform::MessageScript messages;
    messages.answer(platform::MsgResult::Ok);
    open();
    // U+4E2D has no code in page 1252, so the password cannot be converted for the file.
    password()->setText(QString::fromUtf8("clave\u4e2d"));
    control<QPushButton>(window, "cmdOk")->click();
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts().front(), "El usuario o la clave contienen caracteres que no se pueden guardar.");
    EXPECT_FALSE(closed());
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(SenderSettings, UnwritableFileKeepsTheWindowOpen)
{
    ASSERT_TRUE(QDir().mkdir(file()));   // a folder in its place cannot be replaced
    platform::MessageScript script;
    script.acceptNotices();
    open();
    user()->setText("tienda1");
    control<QPushButton>(window, "cmdOk")->click();
    // The folder is named as a damaged file, then the save is told it failed.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().first().contains("es una carpeta, no un fichero"));
    EXPECT_EQ(script.texts().last(), "No se ha podido grabar la configuración del envío.");
    ASSERT_FALSE(closed());
    EXPECT_EQ(user()->text(), "tienda1");
}

TEST_F(SenderSettings, OpenedOnce)
{
    open();
    EXPECT_EQ(frmConfEnvio::Entrar(), window.data());
}

TEST_F(SenderSettings, MakersPageOpensThroughTheDesktop)
{
    QList<QUrl> opened;
    platform::setDocumentOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    open();
    auto* label = control<QLabel>(window, "Label7");
    EXPECT_TRUE(label->text().contains(frmConfEnvio::Web_Fabricante()));
    emit label->linkActivated(frmConfEnvio::Web_Fabricante());
    // The opener holds a reference to the local list, so it is taken out before the list goes, and
    // ahead of the ASSERT, which could leave the test early.
    platform::setDocumentOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(frmConfEnvio::Web_Fabricante()));
}
