/*
 * Checks the window that runs an SQL statement on a database file named by the user, against a
 * small real database in a temporary folder. The fixture creates a table with one row, the tests
 * act on the window, and valor() reopens the file to see whether the statement took effect.
 * Message boxes are answered by a script whose answers must be queued before the click or key that
 * needs them. The second test goes through Entrar, which looks at the current profile before
 * opening the window.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "shell/windows/frmSQL.h"

using platform::MessageScript;
using platform::MsgResult;
using testing_support::key;
using testing_support::ModalAction;

namespace {

class Consola : public ::testing::Test {
protected:
    void SetUp() override
    {
        // db is local, so this handle is released before a test starts and the window opens the
        // file by itself.
        auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE T (N LONG)")));
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO T VALUES (1)")));
    }
    // The profile is a global that OpensOnlyWithTheUtilitiesRight changes; clearing it keeps one
    // test's rights from reaching the next.
    void TearDown() override { Basico::Perfil_Actual.clear(); }

    int valor()
    {
        // Opened anew on each call, so it reads what is stored in the file.
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        return db->scalar(QStringLiteral("SELECT N FROM T")).toInt();
    }

    testing_support::TempDataFolder folder;
};

} // namespace

TEST_F(Consola, AsksBeforeRunningAndKeepsItsTexts)
{
    frmSQL ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Programación SQL"));
    auto* txtNombre = ventana.findChild<QLineEdit*>(QStringLiteral("txtNombre"));
    auto* txtSQL = ventana.findChild<QLineEdit*>(QStringLiteral("txtSQL"));
    auto* Command1 = ventana.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(txtNombre && txtSQL && Command1 && ventana.findChild<QPushButton*>(QStringLiteral("Command7")));
    EXPECT_TRUE(txtNombre->text().isEmpty() && txtSQL->text().isEmpty());
    txtNombre->setText(QStringLiteral("Ventas.mdb"));
    txtSQL->setText(QStringLiteral("UPDATE T SET N = 2"));

    {
        MessageScript mensajes;
        // Answering No must leave the row at 1; one message is expected, as there is no result to
        // report.
        mensajes.answer(MsgResult::No);
        Command1->click();
        EXPECT_EQ(mensajes.texts(), QStringList({QStringLiteral("¿Está seguro de ejecutar \r\nUPDATE T SET N = 2 en Ventas.mdb")}));
        EXPECT_EQ(valor(), 1);
    }
    {
        MessageScript mensajes;
        // Yes runs the statement and Ok closes the report that follows, so value(1) is that second
        // message.
        mensajes.answer(MsgResult::Yes).answer(MsgResult::Ok);
        Command1->click();
        EXPECT_EQ(mensajes.texts().value(1), QStringLiteral("UPDATE T SET N = 2 en Ventas.mdb fue ejecutado con éxito."));
        EXPECT_EQ(valor(), 2);
    }
    EXPECT_EQ(txtSQL->text(), QStringLiteral("UPDATE T SET N = 2"));

    // F6 asks as the button does; Esc closes.
    ventana.show();
    {
        MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        key(txtSQL, Qt::Key_F6);
        EXPECT_EQ(mensajes.shown().size(), 1u);
    }
    key(txtSQL, Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
}

TEST_F(Consola, OpensOnlyWithTheUtilitiesRight)
{
    // Right 9 missing: refused before the window opens.
    Basico::Perfil_Actual = QStringLiteral("11111111011");
    {
        // Runs if the window opens after all: it records the failure and closes the window, so
        // that Entrar can return.
        ModalAction noDebe([](QWidget* w) {
            ADD_FAILURE() << "opened without the right";
            w->close();
        });
        MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        frmSQL::Entrar();
        EXPECT_EQ(mensajes.texts(), QStringList({QStringLiteral("No tiene permiso para realizar esta operación.")}));
    }

    // With the right (or a profile too short to say) it opens, empty.
    for (const QString& perfil : {QStringLiteral("11111111111"), QStringLiteral("1111")}) {
        // "11111111011" above has its 0 in ninth place; here the ninth is 1, or absent because
        // "1111" has four characters, and both must open.
        Basico::Perfil_Actual = perfil;
        QString nombre;
        ModalAction cierra([&](QWidget* w) {
            nombre = w->objectName();
            w->close();
        });
        MessageScript mensajes;
        frmSQL::Entrar();
        EXPECT_EQ(nombre, QStringLiteral("frmSQL")) << perfil.toStdString();
        EXPECT_TRUE(mensajes.shown().empty());
    }
}
