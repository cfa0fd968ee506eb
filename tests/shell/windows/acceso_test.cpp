/*
 * Drives the login from the opening of its window to the records it leaves, against a Ventas.mdb
 * made afresh in a temporary folder. Login opens the window through frmAcceso::Entrar, the tests
 * press its controls, and EnlacesPrueba records the calls made to the main window in order. The
 * outcome is read from those calls, the globals Vendedor_Actual and Perfil_Actual, the messages
 * shown and the rows of Aperturas. Database, links and scripted answers must be ready before a
 * Login is built, because opening it already reads the sellers and may ask something. Some tests
 * call Comprueba_Acceso or the Graba functions directly, with no window.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

#include "common/busy_file.h"
#include "common/fixtures.h"
#include "common/window_driver.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "shell/Acceso.h"
#include "shell/windows/frmAcceso.h"
#include "shell_fixture.h"

using namespace shell_testing;
using namespace testing_support;

namespace {

// The clock set by EnlacesPrueba, 3 March 2016 09:05:40, as year, month, day, hour and minute; the
// seconds are dropped.
const QString kFecha = QStringLiteral("201603030905");
const QString kAviso = QStringLiteral("El técnico actual entró con perfil de administrador, al no existir ningún técnico con "
                                      "permisos totales.\r\nCree un técnico con permisos totales para que funcionen "
                                      "correctamente los perfiles.");

// The login window of the sellers, with its list and password box.
struct Login {
    // QPointer becomes null by itself when the window is deleted on closing, so it can be tested
    // afterwards. The two raw pointers below do not: they belong to the window and may be used
    // only while it exists.
    QPointer<frmAcceso> ventana;
    QListWidget* lista = nullptr;
    QLineEdit* password = nullptr;

    // Entrar gives null when no login is needed or possible; lista and password then stay null, so
    // a test expecting that case may look only at ventana.
    Login()
    {
        ventana = frmAcceso::Entrar();
        if (!ventana)
            return;
        lista = ventana->findChild<QListWidget*>(QStringLiteral("List1"));
        password = ventana->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    }
    // Removes a window the test left open. WA_DeleteOnClose is turned off first so that a close
    // during the destruction cannot ask for a second deletion.
    ~Login()
    {
        if (ventana) {
            ventana->setAttribute(Qt::WA_DeleteOnClose, false);
            delete ventana;
        }
    }
    // When several sellers share the name, the first one listed is chosen; a test that wants
    // another sets the row itself.
    void elige(const QString& nombre) { lista->setCurrentItem(lista->findItems(nombre, Qt::MatchExactly).value(0)); }
    // A closed window may be deleted or merely hidden, and both count as not open.
    bool abierta() const { return ventana && ventana->isVisible(); }
};

} // namespace

TEST(Acceso, WithoutSellersTheMainWindowOpensWithEveryRight)
{
    // A row whose name is Null does not count as a seller, so the second case must behave like the
    // empty table, although the row has a profile and a password.
    const std::vector<std::vector<Vendedor>> casos = {
        {},
        {{QVariant(), QStringLiteral("10100000000"), QStringLiteral("x")}},
    };
    for (const auto& vendedores : casos) {
        TempDataFolder folder;
        creaVentas(folder, vendedores);
        EnlacesPrueba enlaces;
        platform::MessageScript script;

        EXPECT_EQ(frmAcceso::Entrar(), nullptr);
        // The two spaces after Muestra_Principal come from an empty seller and an empty profile.
        // Muestra_Opciones is not called on this path, unlike after a login through the window.
        EXPECT_EQ(enlaces.llamadas,
                  QStringList({QStringLiteral("Conecta_Servidor"), QStringLiteral("Actualiza"), QStringLiteral("Muestra_Principal  ")}));
        // EnlacesPrueba sets both globals to "sin fijar", so finding them empty proves that the
        // login wrote them.
        EXPECT_TRUE(Basico::Vendedor_Actual.isEmpty());
        EXPECT_TRUE(Basico::Perfil_Actual.isEmpty());
        // The opening is recorded even without a seller: the row has an empty Login and type 1.
        EXPECT_EQ(aperturas(folder), QStringList({u'|' + kFecha + QStringLiteral("|1")}));
        EXPECT_TRUE(script.shown().empty());
    }
}

TEST(Acceso, UnreadableSellersStopTheLogin)
{
    const struct {
        const char* caso;
        bool conVentas;
        const char* sql;
    } casos[] = {
        {"no database", false, ""},
        {"no table", true, "DROP TABLE Vendedores"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        // Without conVentas the folder has no Ventas.mdb at all; otherwise the file opens
        // correctly and only the sellers' table is gone.
        if (c.conVentas) {
            creaVentas(folder, {{QStringLiteral("ANA"), QStringLiteral("1"), QVariant()}});
            platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QString::fromLatin1(c.sql));
        }
        EnlacesPrueba enlaces;
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);

        // No window opens here either, as when there are no sellers, so the calls are what tells
        // the two apart: this path ends in Termina and not in Muestra_Principal.
        EXPECT_EQ(frmAcceso::Entrar(), nullptr);
        // Nothing upgraded in a file the login cannot read.
        EXPECT_EQ(enlaces.llamadas, QStringList({QStringLiteral("Conecta_Servidor"), QStringLiteral("Termina")}));
        EXPECT_TRUE(Acceso::Programa_Terminado());
        ASSERT_EQ(script.shown().size(), 1u);
        // The cause of the failed opening, when there is one, else the sellers' table.
        EXPECT_EQ(script.shown()[0].text, Acceso::Mensaje_Vendedores_Ilegibles(Acceso::Carga_Vendedores().motivo));
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(Basico::Perfil_Actual, QStringLiteral("sin fijar")) << "no rights handed out";
        EXPECT_TRUE(aperturas(folder).isEmpty());
    }
}

// Run by BusySalesDatabaseAsksInsteadOfFreezing in a child process: holds the file until told.
TEST(Acceso, DISABLED_AnotherTillHoldsTheFile)
{
    // The DISABLED_ prefix keeps GoogleTest from running this in an ordinary run, where nobody
    // would tell it to let the file go.
    testing_support::holdFileInChild();
}

// "Ventas.mdb" held by another till at the login: the busy question instead of a frozen window.
// No stops the login as an unreadable list does; Sí, once the other till lets go, shows the list.
TEST(Acceso, BusySalesDatabaseAsksInsteadOfFreezing)
{
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "Sí" : "No");
        TempDataFolder folder;
        creaVentas(folder, {{QStringLiteral("ANA"), QStringLiteral("11111111111"), QVariant()}});
        ShortBusyWait wait(200);
        FileHeldByAnotherTill otherTill(QStringLiteral("Acceso.DISABLED_AnotherTillHoldsTheFile"),
                                        folder.file(QStringLiteral("Ventas.mdb")), QStringLiteral("exclusiva"));
        // The file must be held before the login tries to open it, or the busy question would not
        // appear and the scripted answers would be left over.
        ASSERT_TRUE(otherTill.ready());
        EnlacesPrueba enlaces;
        ReleaseThenAnswer script(otherTill);
        // Answering No takes two answers, one for the question and one for the notice that
        // follows; answering Yes takes one, as the list then loads.
        script.answer(retry ? platform::MsgResult::Yes : platform::MsgResult::No);
        if (!retry)
            script.answer(platform::MsgResult::Ok);   // the unreadable-sellers notice

        Login login;
        const QString busy = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");
        if (retry) {
            ASSERT_TRUE(login.abierta());
            EXPECT_EQ(entries(login.lista), QStringList{QStringLiteral("ANA")});
            EXPECT_EQ(script.texts(), QStringList{busy});
        } else {
            EXPECT_FALSE(login.ventana);
            EXPECT_TRUE(Acceso::Programa_Terminado());
            ASSERT_EQ(script.texts().size(), 2);
            EXPECT_EQ(script.texts()[0], busy);
            // Just the two ends of the notice are compared, so the cause named between them is
            // left open.
            EXPECT_TRUE(script.texts()[1].startsWith(QStringLiteral("No se puede abrir la base de datos")));
            EXPECT_TRUE(script.texts()[1].endsWith(QStringLiteral("No es posible entrar en el programa.")));
        }
    }
}

TEST(Acceso, WrongPasswordIsRefusedAndTheRightOneEnters)
{
    // Each way of running the check: the button, Enter in the box, F6 anywhere.
    const std::vector<std::function<void(Login&)>> formas = {
        [](Login& l) { click(control(l.ventana, QStringLiteral("cmdOk"))); },
        [](Login& l) { key(l.password, Qt::Key_Return, QStringLiteral("\r")); },
        [](Login& l) { key(l.lista, Qt::Key_F6); },
    };
    // Every way gets its own database and window, because a successful login closes the window and
    // adds a row to Aperturas.
    for (size_t i = 0; i < formas.size(); ++i) {
        SCOPED_TRACE(i);
        TempDataFolder folder;
        // LUIS is stored first to show that the list is sorted by name and not by table order. His
        // empty profile counts as full rights, so ANA's missing right 3 is not raised and no
        // second notice appears.
        creaVentas(folder, {{QStringLiteral("LUIS"), QString(), QVariant()},
                            {QStringLiteral("ANA"), QStringLiteral("11011111111"), Vendedores::Encripta_Password(QStringLiteral("Clave1"))}});
        EnlacesPrueba enlaces;
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        Login login;
        ASSERT_TRUE(login.abierta());
        EXPECT_EQ(login.ventana->windowTitle(), QStringLiteral("Acceso a Vendaro"));
        EXPECT_EQ(entries(login.lista), QStringList({QStringLiteral("ANA"), QStringLiteral("LUIS")}));
        // The first seller is already selected, so the rest of the test logs in as ANA without
        // choosing her.
        EXPECT_EQ(login.lista->currentRow(), 0);
        EXPECT_EQ(login.password->echoMode(), QLineEdit::Password);

        // Differs from the stored password only in the capital, which proves that the check tells
        // upper from lower case.
        login.password->setText(QStringLiteral("clave1"));
        formas[i](login);
        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("El password no es válido."));
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
        EXPECT_TRUE(login.abierta());
        EXPECT_EQ(login.password->text(), QStringLiteral("clave1")) << "the typed text stays";
        // The focus goes back to the box in each of the three ways, even when the check was
        // started from the list with F6.
        EXPECT_EQ(login.ventana->focusWidget(), login.password);
        EXPECT_TRUE(aperturas(folder).isEmpty());

        login.password->setText(QStringLiteral("Clave1"));
        formas[i](login);
        // Still the one message of the refusal: the accepted login shows none.
        EXPECT_EQ(script.shown().size(), 1u);
        EXPECT_FALSE(login.abierta());
        EXPECT_EQ(Basico::Vendedor_Actual, QStringLiteral("ANA"));
        EXPECT_EQ(Basico::Perfil_Actual, QStringLiteral("11011111111"));
        EXPECT_EQ(aperturas(folder), QStringList({QStringLiteral("ANA|") + kFecha + QStringLiteral("|1")}));
        // The order matters: the server and the upgrade come when the window opens, then the main
        // window loads with the seller already set, and its menus come last.
        EXPECT_EQ(enlaces.llamadas, QStringList({QStringLiteral("Conecta_Servidor"), QStringLiteral("Actualiza"),
                                                 QStringLiteral("Muestra_Principal ANA 11011111111"),
                                                 QStringLiteral("Muestra_Opciones")}));
    }
}

TEST(Acceso, SellersWithoutPasswordOrWithTheEmptyOne)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("NULO"), QVariant(), QVariant()},
                        {QStringLiteral("VACIO"), QVariant(), QString()},
                        {QStringLiteral("O'BRIEN"), QVariant(), Vendedores::Encripta_Password(QStringLiteral("x"))}});
    // A Null password lets the seller in whatever is typed, while an empty one accepts only an
    // empty box, so the two must not be treated alike. The apostrophe in O'BRIEN would break a
    // query that pasted the name into its text.
    const struct {
        const char* nombre;
        const char* tecleado;
        bool entra;
    } casos[] = {
        {"NULO", "lo que sea", true},
        {"VACIO", "algo", false},
        {"VACIO", "", true},
        {"O'BRIEN", "y", false},
        {"O'BRIEN", "x", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " / " + c.tecleado);
        // Built anew for each case, so that Vendedor_Actual is back at "sin fijar" and cannot pass
        // thanks to the login before.
        EnlacesPrueba enlaces;
        platform::MessageScript script;
        // An answer is scripted just for the refusals; an accepted login must show nothing.
        if (!c.entra)
            script.answer(platform::MsgResult::Ok);
        Login login;
        login.elige(QString::fromUtf8(c.nombre));
        login.password->setText(QString::fromUtf8(c.tecleado));
        click(control(login.ventana, QStringLiteral("cmdOk")));
        EXPECT_EQ(!login.abierta(), c.entra);
        EXPECT_EQ(script.shown().empty(), c.entra);
        if (c.entra) {
            EXPECT_EQ(Basico::Vendedor_Actual, QString::fromUtf8(c.nombre));
        }
    }
}

TEST(Acceso, EnterInTheListChecksThenMovesToThePassword)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), Vendedores::Encripta_Password(QStringLiteral("a"))},
                        {QStringLiteral("LUIS"), QVariant(), QVariant()}});
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    {
        Login login;
        // Enter in the list runs the check with the box still empty. ANA's password is "a", so she
        // is refused and the focus moves to the box.
        key(login.lista, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(script.texts(), QStringList({QStringLiteral("El password no es válido.")}));
        EXPECT_TRUE(login.abierta());
        EXPECT_EQ(login.ventana->focusWidget(), login.password);

        login.elige(QStringLiteral("LUIS"));
        // LUIS has a Null password, so the same key lets him in without going through the box.
        key(login.lista, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(login.abierta());
        EXPECT_EQ(Basico::Vendedor_Actual, QStringLiteral("LUIS"));
    }
}

TEST(Acceso, CancelEndsTheProgramWithoutRecords)
{
    // Escape, the cancel button and closing the window itself must all end the same way.
    const std::vector<std::function<void(Login&)>> formas = {
        [](Login& l) { key(l.password, Qt::Key_Escape); },
        [](Login& l) { click(control(l.ventana, QStringLiteral("Command7"))); },
        [](Login& l) { l.ventana->close(); },
    };
    for (size_t i = 0; i < formas.size(); ++i) {
        SCOPED_TRACE(i);
        TempDataFolder folder;
        creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QVariant()}});
        EnlacesPrueba enlaces;
        platform::MessageScript script;
        Login login;
        formas[i](login);
        EXPECT_FALSE(login.abierta());
        EXPECT_TRUE(Acceso::Programa_Terminado());
        // Exactly one call: the closing that follows the key or the button must not ask for the
        // end a second time.
        EXPECT_EQ(enlaces.llamadas.count(QStringLiteral("Termina")), 1);
        EXPECT_FALSE(enlaces.llamadas.join(u',').contains(QStringLiteral("Muestra_Principal")));
        EXPECT_TRUE(aperturas(folder).isEmpty());
    }
}

TEST(Acceso, MainWindowThatEndsTheProgramGetsNoMenus)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QVariant()}});
    EnlacesPrueba enlaces;
    // Makes the recorded Muestra_Principal answer false, as a main window whose load step ended
    // the program would.
    enlaces.principalCarga = false;
    platform::MessageScript script;
    Login login;
    click(control(login.ventana, QStringLiteral("cmdOk")));
    EXPECT_FALSE(login.abierta());
    // Being the last call means that Muestra_Opciones did not follow. The text ends in a space
    // because ANA's profile is Null.
    EXPECT_EQ(enlaces.llamadas.last(), QStringLiteral("Muestra_Principal ANA "));
}

TEST(Acceso, SameNameChecksTheFirstRowAndRemovedSellerIsTold)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QStringLiteral("1"), Vendedores::Encripta_Password(QStringLiteral("uno"))},
                        {QStringLiteral("ANA"), QStringLiteral("0"), Vendedores::Encripta_Password(QStringLiteral("dos"))},
                        {QStringLiteral("PEPE"), QVariant(), QVariant()}});
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    // One answer for the refused password and one for the seller who is no longer there.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    Login login;
    EXPECT_EQ(entries(login.lista), QStringList({QStringLiteral("ANA"), QStringLiteral("ANA"), QStringLiteral("PEPE")}));
    // The second ANA is chosen and her own password typed, yet it is refused: the check searches
    // by name and finds the first row, whose password is "uno".
    login.lista->setCurrentRow(1);
    login.password->setText(QStringLiteral("dos"));
    click(control(login.ventana, QStringLiteral("cmdOk")));
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("El password no es válido.")}));

    // The row goes after the list was filled, so PEPE can still be chosen and only the check finds
    // him missing.
    platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))
        ->execute(QStringLiteral("DELETE FROM Vendedores WHERE Nombre='PEPE'"));
    login.elige(QStringLiteral("PEPE"));
    click(control(login.ventana, QStringLiteral("cmdOk")));
    EXPECT_EQ(script.texts().last(), QStringLiteral("No se encuentra el dependiente \"PEPE\"."));
    EXPECT_TRUE(login.abierta());
    EXPECT_TRUE(aperturas(folder).isEmpty());

    login.lista->setCurrentRow(0);
    login.password->setText(QStringLiteral("uno"));
    click(control(login.ventana, QStringLiteral("cmdOk")));
    EXPECT_FALSE(login.abierta());
    // The profile comes from the first row too, not from the second, which holds "0". Made up of
    // ones alone, it counts as full and is not raised.
    EXPECT_EQ(Basico::Perfil_Actual, QStringLiteral("1"));
}

TEST(Acceso, SellersUnreadableAtTheCheckRefuseTheLogin)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QVariant()}});
    EnlacesPrueba enlaces;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Login login;
    // Dropped with the window already open: the list was read correctly and the failure comes only
    // when the check reads the sellers again.
    platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DROP TABLE Vendedores"));
    click(control(login.ventana, QStringLiteral("cmdOk")));
    // Unlike a failure at the opening, the message is built without a cause and the window stays
    // open, with no rights given.
    EXPECT_EQ(script.texts(), QStringList({Acceso::Mensaje_Vendedores_Ilegibles()}));
    EXPECT_TRUE(login.abierta());
    EXPECT_EQ(Basico::Perfil_Actual, QStringLiteral("sin fijar"));
}

TEST(Acceso, NoFullRightsRuleRaisesTheProfileForThisRun)
{
    // The profile is raised only when it is not empty, lacks some right, and no other seller has
    // full rights. A Null profile, an empty one and one of ones alone all count as full, whatever
    // their length.
    const struct {
        const char* caso;
        std::vector<QVariant> otros;   // profiles of the other sellers
        const char* perfil;            // of the seller who logs in
        const char* resultado;
        bool aviso;
    } casos[] = {
        {"empty profile", {QStringLiteral("10100000000")}, "", "", false},
        {"full profile", {QStringLiteral("10100000000")}, "11111111111", "11111111111", false},
        {"another Null", {QVariant()}, "10100000000", "10100000000", false},
        {"another empty", {QString()}, "10100000000", "10100000000", false},
        {"another of ones", {QStringLiteral("111")}, "10100000000", "10100000000", false},
        {"nobody full", {QStringLiteral("11111111110")}, "10100000000", "11111111111", true},
        {"short profile", {QStringLiteral("0")}, "101", "111", true},
    };
    // In "nobody full" the other seller lacks the last right, so 10100000000 becomes eleven ones
    // and the notice is shown. In "short profile" 101 becomes 111: the raised profile keeps its
    // length and is not filled up to eleven.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempDataFolder folder;
        std::vector<Vendedor> vendedores{{QStringLiteral("YO"), QString::fromLatin1(c.perfil), QVariant()}};
        for (const auto& p : c.otros)
            vendedores.push_back({QStringLiteral("OTRO"), p, QVariant()});
        creaVentas(folder, vendedores);
        EnlacesPrueba enlaces;
        platform::MessageScript script;
        if (c.aviso)
            script.answer(platform::MsgResult::Ok);
        Login login;
        // OTRO sorts before YO, so the row selected at the start would be the wrong seller.
        login.elige(QStringLiteral("YO"));
        click(control(login.ventana, QStringLiteral("cmdOk")));
        EXPECT_EQ(Basico::Perfil_Actual, QString::fromLatin1(c.resultado));
        EXPECT_EQ(script.texts(), c.aviso ? QStringList({kAviso}) : QStringList());
        if (c.aviso) {
            EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        }
        // The stored profile stays as it was; the main window sees the raised one.
        auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Perfil FROM Vendedores WHERE Nombre='YO'")).toString(),
                  QString::fromLatin1(c.perfil));
        // Index 2 is the call after Conecta_Servidor and Actualiza. Its text was taken when the
        // main window was asked for, so the profile had been raised before that moment.
        EXPECT_EQ(enlaces.llamadas.value(2), QStringLiteral("Muestra_Principal YO ") + QString::fromLatin1(c.resultado));
    }
}

TEST(Acceso, OlderReversiblePasswordIsAcceptedOnceAndRehashed)
{
    TempDataFolder folder;
    // The same old-style text is stored for both sellers, so an update that searched by password
    // instead of by seller would change LUIS as well.
    const QString antigua = Vendedores::Encripta_ASCII(QStringLiteral("pañal"));
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), antigua}, {QStringLiteral("LUIS"), QVariant(), antigua}});

    // A refused attempt must leave the old value in place; only a correct password may replace it
    // with a hash.
    EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("ANA"), QStringLiteral("PAÑAL")).resultado,
              Acceso::Resultado::Password_Erroneo);
    EXPECT_EQ(passwordGuardada(folder, QStringLiteral("ANA")).toString(), antigua);

    EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("ANA"), QStringLiteral("pañal")).resultado, Acceso::Resultado::Aceptado);
    const QString hash = passwordGuardada(folder, QStringLiteral("ANA")).toString();
    EXPECT_TRUE(Vendedores::Es_Hash(hash));
    EXPECT_EQ(passwordGuardada(folder, QStringLiteral("LUIS")).toString(), antigua) << "only that seller's row";

    // From now on the hash answers.
    EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("ANA"), QStringLiteral("pañal")).resultado, Acceso::Resultado::Aceptado);
    // The second login leaves the same hash, so the rewriting happens once and not at each entry.
    EXPECT_EQ(passwordGuardada(folder, QStringLiteral("ANA")).toString(), hash);
    // Typing the old stored text itself does not enter, because it is now compared with the hash
    // as any other password would be.
    EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("ANA"), antigua).resultado, Acceso::Resultado::Password_Erroneo);
}

// A stored value that is no password (hand-edited, damaged) shuts out that seller alone, with a
// message: nobody's password is cleared, and neither typing nothing nor the value itself enters.
TEST(Acceso, BadStoredPasswordDisablesThatSellerOnly)
{
    TempDataFolder folder;
    const QString hash = Vendedores::Encripta_Password(QStringLiteral("clave"));
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QStringLiteral("secreto")},
                        {QStringLiteral("LUIS"), QVariant(), hash}});
    // Both attempts give Clave_No_Valida and not Password_Erroneo, so the caller can tell a
    // damaged value from a mistyped password.
    for (const QString& tecleada : {QString(), QStringLiteral("secreto")})
        EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("ANA"), tecleada).resultado, Acceso::Resultado::Clave_No_Valida);

    EnlacesPrueba enlaces;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Login login;
    // ANA is first in the list and already selected, so the text goes to the seller with the bad
    // value.
    login.password->setText(QStringLiteral("secreto"));
    click(control(login.ventana, QStringLiteral("cmdOk")));
    EXPECT_EQ(script.texts(), QStringList{Vendedores::Mensaje_Clave_No_Valida(QStringLiteral("ANA"))});
    EXPECT_TRUE(login.abierta());
    // Neither row may be changed by the refusal: the bad value stays for somebody to correct, and
    // LUIS keeps his hash.
    EXPECT_EQ(passwordGuardada(folder, QStringLiteral("ANA")).toString(), QStringLiteral("secreto"));
    EXPECT_EQ(passwordGuardada(folder, QStringLiteral("LUIS")).toString(), hash);

    EXPECT_EQ(Acceso::Comprueba_Acceso(QStringLiteral("LUIS"), QStringLiteral("clave")).resultado, Acceso::Resultado::Aceptado);
}

TEST(Acceso, ClosingRecordAndRowsOfTheLog)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QVariant()}});
    EnlacesPrueba enlaces;
    {
        platform::MessageScript script;
        Login login;
        // This login writes the first row, ANA at 09:05 with type 1, and leaves her in
        // Vendedor_Actual for the closing below.
        click(control(login.ventana, QStringLiteral("cmdOk")));
    }
    // Moves the clock to 18:30, so the next rows end in 1830 and can be told from the login's.
    // Type 0 marks a closing and type 1 an opening.
    platform::Clock::set(QDateTime(QDate(2016, 3, 3), QTime(18, 30)));
    Acceso::Graba_Cierre(Basico::Vendedor_Actual);
    // The apostrophe checks that the name reaches the table whole.
    Acceso::Graba_Apertura(QStringLiteral("D'Angelo"));
    EXPECT_EQ(aperturas(folder), QStringList({QStringLiteral("ANA|201603030905|1"), QStringLiteral("ANA|201603031830|0"),
                                              QStringLiteral("D'Angelo|201603031830|1")}));

    // Without the log table or the database nothing is written and nothing is told.
    platform::MessageScript script;
    platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")))->execute(QStringLiteral("DROP TABLE Aperturas"));
    Acceso::Graba_Cierre(QStringLiteral("ANA"));
    QFile::remove(folder.file(QStringLiteral("Ventas.mdb")));
    Acceso::Graba_Apertura(QStringLiteral("ANA"));
    // Writing to the log must not create a new, empty Ventas.mdb in place of the missing one.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Ventas.mdb"))));
    EXPECT_TRUE(script.shown().empty());
}

TEST(Acceso, KeyboardButtonStartsTheOnScreenKeyboard)
{
    TempDataFolder folder;
    creaVentas(folder, {{QStringLiteral("ANA"), QVariant(), QVariant()}});
    testing_support::CarpetasHerramientas carpetas;
    testing_support::CarpetasHerramientas::instala(carpetas.sistema(QStringLiteral("onboard")));
    QStringList arrancados;
    // Takes the place of the real starter and answers true, so the button's work is seen without a
    // program running.
    platform::setProgramStarter([&](const QString& programa, const QStringList&, const QString&) {
        arrancados << programa;
        return true;
    });
    EnlacesPrueba enlaces;
    Login login;
    click(control(login.ventana, QStringLiteral("Command6")));
    // The starter is shared by the whole process and this one refers to a local list, so it is
    // taken away before the test ends.
    platform::setProgramStarter({});
    // The full path is expected, the one found in the test's own folders, and exactly one start.
    EXPECT_EQ(arrancados, QStringList({carpetas.sistema(QStringLiteral("onboard"))}));
    EXPECT_TRUE(login.abierta());
}
