/*
 * Checks the two passwords of the program: the one asked for at the start, kept in pass.int, and
 * the administrator's, kept in Administrador.ini. Windows are either shown directly and worked
 * through their controls, or opened by their static functions with a ModalAction set up
 * beforehand. Each test first makes its own temporary data folder, so no password file is left
 * from another test. Message boxes are answered from a MessageScript, whose answers must be queued
 * before the step that shows them. The start prompt reports through the shared flag
 * Basico::Password_Correcto, which outlives the window.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "shell/Administrador.h"
#include "shell/Password.h"
#include "shell/windows/frmAdministrador.h"
#include "shell/windows/frmPassword.h"
#include "shell/windows/frmPassword2.h"
#include "shell/windows/frmPidePassword.h"
#include "shell_fixture.h"

using namespace shell_testing;
using namespace testing_support;
using Estado = ClavesFichero::Estado;

namespace {

QString primeraLinea(const TempDataFolder& folder, const char* nombre)
{
    // The fallback text tells a missing file apart from one whose first line is empty, and shows
    // up as such in a failure.
    return platform::readFirstLine(folder.file(QString::fromLatin1(nombre))).value_or(QStringLiteral("(no existe)"));
}

// The program password prompt answered by typing `texto` and pressing `clave` (or clicking
// Command1 when clave is 0).
bool responde(const QString& texto, int clave)
{
    frmPidePassword prompt;
    prompt.show();
    control<QLineEdit>(&prompt, "Text1")->setText(texto);
    if (clave)
        key(control<QLineEdit>(&prompt, "Text1"), clave);
    else
        click(control(&prompt, QStringLiteral("Command1")));
    // However it is answered, Escape included, the prompt must close and empty its box, so the
    // typed password does not stay in the window.
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(control<QLineEdit>(&prompt, "Text1")->text().isEmpty());
    // The result comes from the shared flag, not from the window. A refused or cancelled prompt
    // must therefore set it back to false, or it would still hold the success of an earlier call.
    return Basico::Password_Correcto;
}

} // namespace

TEST(ProgramPassword, OlderScrambledFormRoundTrips)
{
    TempDataFolder folder;
    for (const QString& t : {QString(), QStringLiteral("abc"), QStringLiteral("Ñandú 123")}) {
        EXPECT_EQ(Password::DeCodifica(Password::Codifica(t)), t);
        // The scrambling works character for character, so the length stays the same, also for the
        // empty text and for letters outside ASCII.
        EXPECT_EQ(Password::Codifica(t).size(), t.size());
    }
    EXPECT_EQ(Password::Codifica(QStringLiteral("ab")), QStringLiteral("ed"));  // shift 3, reversed
    platform::writeLines(folder.file(QStringLiteral("Clave_Pass.ini")), {QStringLiteral(" 1 ")});
    // With 1 in Clave_Pass.ini, "ab" is shifted to "bc" and reversed to "cb". The blanks around
    // the number must not matter, and the new value counts at the very next call, so the shift
    // cannot be kept from the first one.
    EXPECT_EQ(Password::Codifica(QStringLiteral("ab")), QStringLiteral("cb"));
}

TEST(ProgramPassword, WithoutPassIntTheProgramStartsWithoutAsking)
{
    TempDataFolder folder;
    platform::MessageScript script;
    // Cleared first, so that the true expected below can only come from Entrar.
    Basico::Password_Correcto = false;
    EXPECT_TRUE(frmPidePassword::Entrar());
    EXPECT_TRUE(Basico::Password_Correcto);
    EXPECT_TRUE(script.shown().empty());
}

TEST(ProgramPassword, SetUpStoresTheHashAndClears)
{
    TempDataFolder folder;
    platform::MessageScript script;
    // One answer for the one message of this test, the mismatch. The count at the end confirms
    // that neither saving nor removing shows another.
    script.answer(platform::MsgResult::Ok);
    frmPassword ventana;
    ventana.show();
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Password"));
    for (const char* n : {"Text1", "Text2"})
        EXPECT_EQ(control<QLineEdit>(&ventana, n)->echoMode(), QLineEdit::Password);

    // The two texts differ only in the case of one letter, which must be enough to refuse them.
    // The refusal empties both boxes, keeps the window open and writes no file.
    control<QLineEdit>(&ventana, "Text1")->setText(QStringLiteral("Secreto"));
    control<QLineEdit>(&ventana, "Text2")->setText(QStringLiteral("secreto"));
    click(control(&ventana, QStringLiteral("Command1")));
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Los password no coinciden. Introdúzcalos de nuevo.")}));
    EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::None);
    EXPECT_TRUE(control<QLineEdit>(&ventana, "Text1")->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(&ventana, "Text2")->text().isEmpty());
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("pass.int"))));

    control<QLineEdit>(&ventana, "Text1")->setText(QStringLiteral("Secreto"));
    control<QLineEdit>(&ventana, "Text2")->setText(QStringLiteral("Secreto"));
    // F6 in the second box accepts as Command1 does.
    key(control<QLineEdit>(&ventana, "Text2"), Qt::Key_F6);
    EXPECT_FALSE(ventana.isVisible());
    const QString guardada = primeraLinea(folder, "pass.int");
    // The file must hold a hash and no trace of the typed text, yet the same password still has to
    // be found valid against it.
    EXPECT_TRUE(Vendedores::Es_Hash(guardada));
    EXPECT_FALSE(guardada.contains(QStringLiteral("Secreto")));
    EXPECT_EQ(Password::Comprueba_Password(QStringLiteral("Secreto")), Estado::Valida);

    // Both boxes empty remove it.
    ventana.show();
    // Nothing here empties the boxes. The window must have done so itself after saving, otherwise
    // Return would store "Secreto" again instead of removing the file.
    key(control<QLineEdit>(&ventana, "Text1"), Qt::Key_Return);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("pass.int"))));
    EXPECT_EQ(script.texts().size(), 1);
}

TEST(ProgramPassword, PromptRefusesAWrongAnswerAndAcceptsTheRightOne)
{
    TempDataFolder folder;
    ASSERT_TRUE(Password::Graba_Password(QStringLiteral("Secreto")));
    // `clave` 0 stands for a click on Command1, and `mensaje` is null where no message may appear.
    // The Escape row types the right password and must still fail without a message. It follows
    // two successes, so it also shows that the flag is set back.
    const struct {
        const char* texto;
        int clave;
        bool correcto;
        const char* mensaje;
    } casos[] = {
        {"secreto", 0, false, "Password Incorrecto"},
        {"otro", Qt::Key_Return, false, "Password Incorrecto"},
        {"Secreto", 0, true, nullptr},
        {"Secreto", Qt::Key_F6, true, nullptr},
        {"Secreto", Qt::Key_Escape, false, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(c.clave));
        // A new script for each case, so that texts() holds only what this answer caused.
        platform::MessageScript script;
        if (c.mensaje)
            script.answer(platform::MsgResult::Ok);
        EXPECT_EQ(responde(QString::fromUtf8(c.texto), c.clave), c.correcto);
        EXPECT_EQ(script.texts(), c.mensaje ? QStringList({QString::fromUtf8(c.mensaje)}) : QStringList());
        if (c.mensaje) {
            EXPECT_EQ(script.shown()[0].title, platform::defaultTitle());
        }
    }
}

TEST(ProgramPassword, LoadStepShowsThePromptModally)
{
    TempDataFolder folder;
    ASSERT_TRUE(Password::Graba_Password(QStringLiteral("Secreto")));
    // The wrong answer comes first: Entrar must return false after one refusal, without opening
    // the prompt again, and the right one must then succeed on the same stored password.
    for (const bool acierta : {false, true}) {
        platform::MessageScript script;
        if (!acierta)
            script.answer(platform::MsgResult::Ok);
        // The callback has to be in place before Entrar, which does not come back until the prompt
        // is closed.
        ModalAction respuesta([acierta](QWidget* prompt) {
            EXPECT_EQ(prompt->objectName(), QStringLiteral("frmPidePassword"));
            control<QLineEdit>(prompt, "Text1")->setText(acierta ? QStringLiteral("Secreto") : QStringLiteral("x"));
            click(control(prompt, QStringLiteral("Command1")));
        });
        EXPECT_EQ(frmPidePassword::Entrar(), acierta);
        EXPECT_EQ(Basico::Password_Correcto, acierta);
        EXPECT_EQ(script.texts(), acierta ? QStringList() : QStringList{QStringLiteral("Password Incorrecto")});
    }
}

TEST(ProgramPassword, OlderScrambledFileIsAcceptedOnceAndRewrittenAsHash)
{
    TempDataFolder folder;
    const QString antigua = Password::Codifica(QStringLiteral("Clave"));
    ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("pass.int")), {antigua}));

    platform::MessageScript script;
    // Three answers for the three refusals of this test: the wrong case, the scrambled text itself
    // and, further down, "x" against the empty file.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    EXPECT_FALSE(responde(QStringLiteral("clave"), 0));
    // A failed attempt must leave the old form as it was. Only a password found right may be
    // rewritten.
    EXPECT_EQ(primeraLinea(folder, "pass.int"), antigua);
    EXPECT_FALSE(responde(antigua, 0)) << "the stored text itself is no password";

    EXPECT_TRUE(responde(QStringLiteral("Clave"), 0));
    const QString hash = primeraLinea(folder, "pass.int");
    EXPECT_TRUE(Vendedores::Es_Hash(hash));
    // The second entry is checked against the new hash, and the unchanged line shows that the file
    // is converted once and not at every success.
    EXPECT_TRUE(responde(QStringLiteral("Clave"), 0));
    EXPECT_EQ(primeraLinea(folder, "pass.int"), hash);

    // An empty file holds the empty password.
    ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("pass.int")), {}));
    // An existing file with no lines is not the same as no file: the prompt still checks the
    // answer, refusing "x" and accepting the empty text.
    EXPECT_FALSE(responde(QStringLiteral("x"), 0));
    EXPECT_TRUE(responde(QString(), 0));
}

TEST(AdminPassword, WithoutFileTheWindowOpensAtOnceWithEmptyBoxes)
{
    TempDataFolder folder;
    platform::MessageScript script;
    // No ModalAction is waiting and no answer is queued, since without a file the check must
    // succeed without showing a window.
    EXPECT_TRUE(frmAdministrador::Valida_Administrador());
    ModalAction guarda([](QWidget* ventana) {
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Administrador"));
        for (const char* n : {"txtPassword", "txtRePassword"}) {
            EXPECT_TRUE(control<QLineEdit>(ventana, n)->text().isEmpty());
            EXPECT_EQ(control<QLineEdit>(ventana, n)->echoMode(), QLineEdit::Password);
        }
        control<QLineEdit>(ventana, "txtPassword")->setText(QStringLiteral("Admin1"));
        control<QLineEdit>(ventana, "txtRePassword")->setText(QStringLiteral("Admin1"));
        // The key event also carries the carriage return as its text, as a real press of Return
        // does.
        key(control<QLineEdit>(ventana, "txtRePassword"), Qt::Key_Return, QStringLiteral("\r"));
        // Checked inside the callback, so it is the key itself that must have closed the window.
        EXPECT_FALSE(ventana->isVisible());
    });
    frmAdministrador::Entrar();
    EXPECT_TRUE(script.shown().empty());
    EXPECT_TRUE(Vendedores::Es_Hash(primeraLinea(folder, "Administrador.ini")));
    EXPECT_EQ(Administrador::Comprueba_Password(QStringLiteral("Admin1")), Estado::Valida);
}

TEST(AdminPassword, PromptChecksThePasswordAndRehashesAPlainOne)
{
    TempDataFolder folder;
    ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("Administrador.ini")), {QStringLiteral("Admin1")}));
    // The order of the rows matters. The two refusals come first and must leave the plain text in
    // place, the third row is accepted and turns it into a hash, and the fourth is checked against
    // that hash.
    const struct {
        const char* respuesta;   // nullptr: the prompt is closed without accepting
        bool valida;
    } casos[] = {{"admin1", false}, {nullptr, false}, {"Admin1", true}, {"Admin1", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta ? c.respuesta : "(closed)");
        platform::MessageScript script;
        if (!c.valida)
            script.answer(platform::MsgResult::Ok);
        ModalAction contesta([&c](QWidget* prompt) {
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Introducción de Password"));
            EXPECT_EQ(prompt->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                      QStringLiteral("Introduzca el password de Administrador."));
            EXPECT_EQ(control<QLineEdit>(prompt, "txtPassword")->echoMode(), QLineEdit::Password);
            // In the closed case the right password is typed all the same, so the refusal can only
            // come from closing without accepting.
            control<QLineEdit>(prompt, "txtPassword")->setText(QString::fromUtf8(c.respuesta ? c.respuesta : "Admin1"));
            if (c.respuesta)
                key(control<QLineEdit>(prompt, "txtPassword"), Qt::Key_F6);
            else
                prompt->close();
        });
        EXPECT_EQ(frmAdministrador::Valida_Administrador(), c.valida);
        EXPECT_EQ(script.texts(), c.valida ? QStringList() : QStringList({QStringLiteral("Password no válido.")}));
        // Comparing with `valida` works because the refused rows all come before the accepted
        // ones: once hashed, the file stays hashed.
        EXPECT_EQ(Vendedores::Es_Hash(primeraLinea(folder, "Administrador.ini")), c.valida);
    }
}

TEST(AdminPassword, SavingConfirmsAndAsksBeforeRemoving)
{
    TempDataFolder folder;
    ASSERT_TRUE(Administrador::Graba_Password(QStringLiteral("Admin1")));
    const QString hash = primeraLinea(folder, "Administrador.ini");
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    frmAdministrador ventana;
    ventana.show();

    control<QLineEdit>(&ventana, "txtPassword")->setText(QStringLiteral("Nueva"));
    control<QLineEdit>(&ventana, "txtRePassword")->setText(QStringLiteral("nueva"));
    click(control(&ventana, QStringLiteral("cmdOk")));
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("El password no coincide con su confirmación.")}));
    // focusWidget() gives the child that holds the focus within this window, so the check does not
    // need the window to be the active one.
    EXPECT_EQ(ventana.focusWidget(), control<QLineEdit>(&ventana, "txtRePassword"));
    EXPECT_TRUE(ventana.isVisible());
    // The hash taken at the start is compared whole, so even a rewrite of the same password with a
    // different hash would be noticed.
    EXPECT_EQ(primeraLinea(folder, "Administrador.ini"), hash);

    // Both boxes empty: asked first; No keeps the password.
    script.clear();
    script.answer(platform::MsgResult::No);
    control<QLineEdit>(&ventana, "txtPassword")->clear();
    control<QLineEdit>(&ventana, "txtRePassword")->clear();
    click(control(&ventana, QStringLiteral("cmdOk")));
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("¿Desea quitar la contraseña de Administrador?")}));
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_EQ(primeraLinea(folder, "Administrador.ini"), hash);

    // After No the boxes are still empty, so a second click is enough to bring the question back.
    // This time Yes removes the file and closes the window.
    script.answer(platform::MsgResult::Yes);
    click(control(&ventana, QStringLiteral("cmdOk")));
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Administrador.ini"))));
    EXPECT_TRUE(frmAdministrador::Valida_Administrador()) << "the next opening does not ask";

    // Esc leaves without saving.
    ventana.show();
    // The two texts match and would be saved on accepting, so it is Escape alone that keeps the
    // file from being written.
    control<QLineEdit>(&ventana, "txtPassword")->setText(QStringLiteral("Otra"));
    control<QLineEdit>(&ventana, "txtRePassword")->setText(QStringLiteral("Otra"));
    key(control<QLineEdit>(&ventana, "txtPassword"), Qt::Key_Escape);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Administrador.ini"))));
}
