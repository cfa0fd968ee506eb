/*
 * Starts the whole program in temporary folders and checks the windows, messages, files and
 * printed output that come of it. A test first writes the files that shape the start, then queues
 * the message answers and the handlers for modal windows, and only then runs the start through
 * Arranque, because messages and modal windows come up while that call is still running. Results
 * are read afterwards from the main window, the message script, the databases, the PDF text or the
 * bytes sent to a printer port. Currency, taxes, hooks and editor state are globals of the
 * process, so tests that change them put them back before the next test runs.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/revision_bases.h"
#include "foundation/valores_sql.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "masters/windows/frmArts.h"
#include "pos/Tactil_Finaliza.h"
#include "pos/windows/ticket_grafico_tactil.h"
#include "sales/Ticket_Ajustes.h"
#include "documents/windows/impresion_a4.h"
#include "labels/ConfEts.h"
#include "labels/windows/impresion_etiquetas.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_datos.h"
#include "masters/Empresa.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "pos/ConfTicket.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Universal.h"
#include "pos/ticket_tactil_fixture.h"
#include "common/pty.h"
#include "platform/windows/printer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "principal_fixture.h"
#include "shell/Acceso.h"
#include "shell/Activacion.h"
#include "shell/Diseno.h"
#include "shell/Inicio.h"
#include "shell/Password.h"
#include "shell/Salida.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAcceso.h"
#include "shell/windows/copia_fondo.h"
#include "shell/windows/frmBienv.h"
#include "shell/windows/frmAsistente.h"
#include "shell/windows/ventanas_menus.h"
#include "shell_fixture.h"
#include "arranque_fixture.h"

using namespace shell_testing;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// The tail of a row of the openings log: the time 2016-03-03 09:05 and a final 1 for an opening; a
// closing carries 0 instead. The seller's name goes before the first bar, so ANA's opening reads
// "ANA|201603030905|1" and one without a seller starts with the bar. Tests compare whole rows, so
// they hold only while the program's clock gives this very minute.
const QString kApertura = QStringLiteral("|201603030905|1");

// Gives the top-level entries in bar order and with their "&" shortcut marks, so the expected
// lists must carry both. An entry hidden by the seller's profile is left out although its action
// still exists in the bar.
QStringList menusVisibles(MDIPrinc* w)
{
    QStringList menus;
    for (QAction* a : w->menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    return menus;
}

// "Ventas.mdb" of an installation already upgraded, with the sellers given.
void creaVentasActual(const TempDataFolder& folder, const std::vector<Vendedor>& vendedores)
{
    // The helper returns void because the ASSERT macros need it. A failed one leaves only this
    // helper, not the test that called it.
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual()));
    // The values are bound rather than written into the SQL, so an empty QVariant is stored as a
    // NULL password. An empty list of sellers leaves the table without rows, and the start then
    // goes on with no login window.
    for (const auto& v : vendedores)
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Vendedores (Nombre, Perfil, Password) VALUES (?, ?, ?)"),
                                {v.nombre, v.perfil, v.password}));
}

bool existe(const TempDataFolder& folder, const char* nombre)
{
    return QFile::exists(folder.file(QString::fromLatin1(nombre)));
}

} // namespace

// With neither databases nor sellers in the folder, the start has to make its own files and goes
// straight to the main window, with no login and no message.
TEST(Arranque, EmptyFolderOpensTheMainWindowWithItsMenusAndFiles)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    // Written before the start because it supplies the shipped tax defaults. The checks at the end
    // find its first name, "IVA", at index 1 and its second rate, 5.2, at index 2.
    writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
    Lanzamientos lanzados;
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();

    ASSERT_TRUE(arranque.principalVisible());
    EXPECT_EQ(Arranque::login(), nullptr);
    EXPECT_EQ(menusVisibles(arranque.principal()),
              QStringList({"&Ventas", "&Compras", "C&aja y bancos", "&Ficheros generales", "&Informes",
                           "C&onfiguraciones", "&Utilidades", "&Ayuda", "&Salir"}));
    EXPECT_TRUE(arranque.principal()->control(QStringLiteral("Picture1"))->isVisible());
    // The safety copy is made in the background once the main window shows.
    Principal::Espera_Copia_En_Fondo();
    // Looked for only after the wait above: "Ventas.001" is written by the background copy and
    // could still be missing when the main window first shows.
    for (const char* f : {"Blanco.mdb", "Ventas.mdb", "Cajon.mdb", "2016.mdb", "CPostal.mdb", "Aparatos.mdb", "Ventas.001"})
        EXPECT_TRUE(existe(folder, f)) << f;
    // The upgrade made the openings log before the login wrote to it.
    EXPECT_EQ(aperturas(folder), QStringList({kApertura}));
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    EXPECT_TRUE(lanzados.programas.isEmpty());
    EXPECT_EQ(arranque.terminado, 0);
    EXPECT_TRUE(Principal::Primera_Activacion);
    // Nothing of the shop's lands beside the program.
    EXPECT_TRUE(QDir(programas.path()).isEmpty());
    // The default series has no taxes of its own yet: the shipped defaults are loaded.
    EXPECT_EQ(Basico::Nombres_Impuestos[1], QStringLiteral("IVA"));
    EXPECT_EQ(Basico::Tasas_Impuestos[2], 5.2);
    // These globals outlive the window and the temporary folder. Left filled, they would give
    // later tests tax names and rates that their own folders never set.
    Basico::Nombres_Impuestos = {};
    Basico::Tasas_Impuestos = {};
    Basico::Retencion_Impuestos = 0;
}

// A start on a large "Ventas.mdb" unchanged since its last safety copy (but for the openings
// and closings of the program itself) makes no copy, nor its exit; a change of the shop's data
// makes one of each.
TEST(Arranque, AStartOnAnUnchangedVentasWritesNoCopy)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    writeFile(folder.file(QStringLiteral("asat.ini")), "IVA,21,R.E.,5.2,15");
    Lanzamientos lanzados;
    platform::MessageScript script;
    int copias = 0;
    // The hook is called with the name of each step of the background copy, and only "rotada" is
    // counted, one for each database copied. It holds a reference to the local counter, so it has
    // to be removed before the test ends.
    Principal::Pausa_Copia_En_Pruebas([&](const char* paso) {
        if (qstrcmp(paso, "rotada") == 0)
            ++copias;
    });
    // The exit copy "dll.spa" made: a new file renamed over the old one.
    const QString salida = folder.file(QStringLiteral("dll.spa"));
    // Returns the inode of the exit copy, or -1 while there is none. A copy renamed into place
    // brings another inode, so comparing the number before and after a run shows whether the file
    // was replaced, even when name, size and contents are the same. The first run goes from -1 to
    // a real number and so counts as one copy.
    const auto nodoSalida = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(salida).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    int copiasSalida = 0;
    // A start until the background copy ends, then the program left through its exit.
    const auto arrancaYSale = [&] {
        // The counter starts from zero and the inode is taken before each start, so the two
        // results describe this run alone and not the sum of the runs so far.
        copias = 0;
        const qint64 nodo = nodoSalida();
        // The Arranque lives only until the end of the lambda, so its destructor has run before
        // the next start begins, as if the program had been closed and opened again.
        Arranque arranque;
        frmBienv::Abre_Acceso();
        ASSERT_TRUE(arranque.principalVisible());
        Principal::Espera_Copia_En_Fondo();
        // Queued before close(), since closing the main window puts the exit question at once and
        // waits for its answer.
        script.answer(platform::MsgResult::Yes);
        arranque.principal()->close();
        EXPECT_EQ(arranque.terminado, 1);
        copiasSalida = nodoSalida() != nodo ? 1 : 0;
    };
    arrancaYSale();
    // The first start makes several databases, so the test asks only for some copies and not for
    // an exact number. The later runs are exact, because by then it is known what changed.
    EXPECT_GT(copias, 0);
    EXPECT_EQ(copiasSalida, 1);
    const QString ventas = folder.file(QStringLiteral("Ventas.mdb"));
    {
        // An outside supplier's catalogue with long notes brings it to 200 MB.
        auto db = platform::Database::open(ventas);
        ASSERT_TRUE(db);
        // The hex text of 500,000 zero bytes is 1,000,000 characters long, and 200 such rows make
        // 200,000,000 bytes of notes, which is the size asserted below. The printf pads the bar
        // codes to 13 digits, from 7700000000001 on. The database is opened in a block of its own
        // so that it is closed before its size is read and the program starts again.
        ASSERT_TRUE(db->execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
            "INSERT INTO ArtsExt (cint, cbarras, concepto, Observaciones) SELECT i, printf('77%011d', i), "
            "printf('Artículo del catálogo %d', i), substr(hex(zeroblob(500000)), 1) FROM n")));
    }
    ASSERT_GE(QFileInfo(ventas).size(), 200LL * 1000 * 1000);
    arrancaYSale();
    EXPECT_EQ(copias, 1) << "only the database that changed";
    EXPECT_EQ(copiasSalida, 1);
    const QFileInfo copia(folder.file(QStringLiteral("Ventas.001")));
    ASSERT_GE(copia.size(), 200LL * 1000 * 1000);
    // Kept so that the third run can show that "Ventas.001" was not even rewritten with the same
    // contents.
    const QDateTime hora = copia.lastModified();

    // Nothing of the shop's data has changed since the last run, only the program's own opening
    // and closing records. Those must not count as a change, or every start would copy 200 MB
    // again.
    arrancaYSale();
    EXPECT_EQ(copias, 0);
    EXPECT_EQ(copiasSalida, 0);
    EXPECT_EQ(QFileInfo(folder.file(QStringLiteral("Ventas.001"))).lastModified(), hora);
    // Every opening and closing was recorded all the same.
    EXPECT_EQ(aperturas(folder).size(), 6);
    // One exit question for each of the three runs and nothing more. The log above has six rows
    // for the same reason: three openings and three closings.
    EXPECT_TRUE(script.shown().size() == 3) << script.texts().join(u'\n').toStdString();
    // Removes the hook while the counter it refers to still exists. A later test's copy would
    // otherwise write to a local variable that is gone.
    Principal::Pausa_Copia_En_Pruebas({});
}

// The marker is looked for in the program folder, not in the data folder. The start logs the
// opening first and only then stops at the marker, so the log holds an opening without its
// closing.
TEST(Arranque, UpdateMarkerTellsWhyAndEndsBeforeTheMainWindow)
{
    TempDataFolder folder;
    testing_support::TempProgramFolder programas;
    creaVentasActual(folder, {});
    writeFile(programas.file(QStringLiteral("Vendaro.new")));
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    Arranque arranque;
    frmBienv::Abre_Acceso();

    EXPECT_EQ(arranque.principal(), nullptr);
    EXPECT_EQ(arranque.terminado, 1);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("Vendaro.new")));
    EXPECT_TRUE(script.shown()[0].text.endsWith(QStringLiteral("El programa no se iniciará hasta que termine la actualización.")));
    // No database tested or made, no closing recorded, no exit copy.
    EXPECT_EQ(aperturas(folder), QStringList({kApertura}));
    for (const char* f : {"Ventas.001", "2016.mdb", "dll.spa", "FijaImpTicket.ini"})
        EXPECT_FALSE(existe(folder, f)) << f;
}

TEST(Arranque, WrongProgramPasswordEndsTheProgramWhateverTheAnswer)
{
    // Both answers must end the program without a main window. They differ only in whether the
    // exit sequence runs, seen in the closing row of the log and in the exit copy "dll.spa".
    for (const auto respuesta : {platform::MsgResult::No, platform::MsgResult::Yes}) {
        const bool si = respuesta == platform::MsgResult::Yes;
        SCOPED_TRACE(si ? "Yes" : "No");
        TempDataFolder folder;
        testing_support::TempProgramFolder programas;
        creaVentasActual(folder, {});
        // The password typed below differs from this one only in the case of its first letter, so
        // the test also fixes that upper and lower case are told apart.
        ASSERT_TRUE(Password::Graba_Password(QStringLiteral("Secreto")));
        writeFile(programas.file(QStringLiteral("Cierre")));
        Lanzamientos lanzados;
        platform::MessageScript script;
        // The answers are taken in the order of the messages: Ok for the wrong password notice,
        // then Yes or No for the exit question.
        script.answer(platform::MsgResult::Ok).answer(respuesta);
        Arranque arranque;
        // Set up before the start because the password prompt is modal: Abre_Acceso does not
        // return until the prompt closes, so nothing written after that call could fill it in.
        testing_support::ModalAction modal([](QWidget* prompt) {
            testing_support::control<QLineEdit>(prompt, QStringLiteral("Text1"))->setText(QStringLiteral("secreto"));
            testing_support::click(testing_support::control(prompt, QStringLiteral("Command1")));
        });
        frmBienv::Abre_Acceso();

        EXPECT_EQ(arranque.principal(), nullptr);
        EXPECT_EQ(arranque.terminado, 1);
        EXPECT_EQ(script.texts(), QStringList({QStringLiteral("Password Incorrecto"), Principal::Pregunta_Salir}));
        // The program "Cierre" in the program folder is launched once whatever the answer, so its
        // launch does not depend on the exit sequence.
        EXPECT_EQ(lanzados.programas, QStringList({programas.file(QStringLiteral("Cierre"))}));
        // Yes runs the exit sequence; No ends without it.
        QStringList esperadas = {kApertura};
        if (si)
            esperadas << QStringLiteral("|201603030905|0");
        EXPECT_EQ(aperturas(folder), esperadas);
        EXPECT_EQ(existe(folder, "dll.spa"), si);
    }
}

// With sellers in "Ventas.mdb" the start stops at the login window and returns, so the test can
// look at the state in between: no main window yet and no row in the log. Both come only once the
// password is accepted.
TEST(Arranque, SellerLogsInThenTheMainWindowShowsTheMenusOfTheProfile)
{
    TempDataFolder folder;
    creaVentasActual(folder, {{QStringLiteral("ANA"), Vendedores::Perfil_Restringido,
                         Vendedores::Encripta_Password(QStringLiteral("Clave1"))},
                        {QStringLiteral("JEFE"), QStringLiteral("11111111111"), QVariant()}});
    platform::MessageScript script;
    Arranque arranque;
    frmBienv::Abre_Acceso();

    frmAcceso* login = Arranque::login();
    ASSERT_TRUE(login);
    EXPECT_EQ(arranque.principal(), nullptr);
    EXPECT_TRUE(aperturas(folder).isEmpty());

    // No seller is picked here; the window already stands on ANA, as the log row
    // "ANA|201603030905|1" confirms further down.
    testing_support::control<QLineEdit>(login, QStringLiteral("txtPassword"))->setText(QStringLiteral("Clave1"));
    testing_support::click(testing_support::control(login, QStringLiteral("cmdOk")));

    ASSERT_TRUE(arranque.principalVisible());
    EXPECT_EQ(Arranque::login(), nullptr);
    // Five of the nine menus remain for the restricted profile: purchases, reports, configurations
    // and utilities are hidden. The order is still that of the full bar.
    EXPECT_EQ(menusVisibles(arranque.principal()),
              QStringList({"&Ventas", "C&aja y bancos", "&Ficheros generales", "&Ayuda", "&Salir"}));
    EXPECT_EQ(aperturas(folder), QStringList({QStringLiteral("ANA") + kApertura}));
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    EXPECT_EQ(arranque.terminado, 0);
}

namespace {

// Runs a query on the shop's "Ventas.mdb" and gives each row as its fields joined by bars, for
// example "21|1" for a rate and its mark. A file that does not open and a query that fails both
// give an empty list, the same as a query without rows, so a test has to compare with the rows it
// expects to tell them apart.
QStringList filasVentasArranque(const TempDataFolder& folder, const QString& consulta)
{
    QStringList filas;
    auto db = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    if (!db)
        return filas;
    auto rs = db->openRecordset(consulta);
    for (; rs && !rs->eof(); rs->moveNext()) {
        QStringList campos;
        for (const QString& campo : rs->fieldNames())
            campos << rs->text(campo);
        filas << campos.join(u'|');
    }
    return filas;
}

} // namespace

// A new shop: the licence, the two messages and the four set-up steps; afterwards the currency
// and the tax rates chosen; the next start shows none of it.
TEST(Arranque, FirstStartOfANewShopConfiguresTheBasicsOnce)
{
    TempDataFolder folder;
    writeFile(folder.file(QStringLiteral("Licencia.txt")), "Condiciones de uso de Vendaro\r\n");
    {
        // The first start has a block of its own. Its message script, window handlers and main
        // window are gone before the second start creates others, as happens between two runs of
        // the program.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok)     // the first message
            .answer(platform::MsgResult::No)       // no sales window at start
            .answer(platform::MsgResult::Ok);      // the closing message
        QString licencia;
        // One handler for each modal window, taken in the order the windows come up, while
        // "vistas" keeps their names. A step added, removed or moved in the set-up therefore
        // shifts the handlers that follow, and the list of names checked below shows where.
        VentanasModalesArranque ventanas({
            [&](QWidget* w) {
                // Read before the click, because accepting closes the window and its text cannot
                // be asked for afterwards.
                licencia = testing_support::control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText();
                testing_support::click(testing_support::control(w, QStringLiteral("cmdOk")));
            },
            // The shop's identity may be left for later.
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("cmdOmitir"))); },
            [](QWidget* w) {
                testing_support::control<QLineEdit>(w, QStringLiteral("txtNombre"))->setText(QStringLiteral("Euro"));
                testing_support::control<QLineEdit>(w, QStringLiteral("txtSimbolo"))->setText(QStringLiteral("€"));
                // The two decimals are given different values, 3 and 2, so that a mix-up between
                // the boxes would show in the lines of "money.jpg" checked below.
                testing_support::control<QLineEdit>(w, QStringLiteral("txtDecMon2"))->setText(QStringLiteral("3"));
                testing_support::control<QLineEdit>(w, QStringLiteral("txtDecFin2"))->setText(QStringLiteral("2"));
                testing_support::click(testing_support::control(w, QStringLiteral("Command1")));
            },
            [](QWidget* w) {
                // Everything proposed is unticked first, so the rates stored are exactly the two
                // ticked next: box 5 is the 10 % and box 6 the 21 %.
                for (QCheckBox* casilla : w->findChildren<QCheckBox*>())
                    casilla->setChecked(false);
                testing_support::control<QCheckBox>(w, QStringLiteral("Check1(5)"))->setChecked(true);
                testing_support::control<QCheckBox>(w, QStringLiteral("Check1(6)"))->setChecked(true);
                auto* combo = testing_support::control<QComboBox>(w, QStringLiteral("Combo2"));
                // The default rate is found by its text rather than by a fixed position. findText
                // gives -1 for a text not in the list, and the combo would then be left without a
                // choice.
                combo->setCurrentIndex(combo->findText(QStringLiteral("21 % (Normal)")));
                testing_support::control<QLineEdit>(w, QStringLiteral("txtImpuesto"))->setText(QStringLiteral("IVA"));
                testing_support::click(testing_support::control(w, QStringLiteral("cmdOk")));
            },
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command2"))); },
        });
        Arranque arranque;
        ASSERT_TRUE(arranque.abrePrincipal());

        EXPECT_FALSE(Principal::Primera_Activacion);
        EXPECT_EQ(ventanas.vistas, QStringList({"frmLicencia", "frmEmpresa", "frmMonedas", "frmAsistImpu", "frmYesNoMem"}));
        // The window puts a blank line before the agreement and shows the CR LF that ends the file
        // no longer.
        EXPECT_EQ(licencia, QStringLiteral("\nCondiciones de uso de Vendaro"));
        // The middle text is taken from the script itself, so this comparison fixes only the
        // number of messages and the first and last of them. The beginning of the middle one is
        // checked on the next line.
        EXPECT_EQ(script.texts(), QStringList({Principal::Mensaje_Configuracion_Inicial(),
                                               script.shown().size() > 1 ? script.shown()[1].text : QString(),
                                               Principal::Mensaje_Configuracion_Final()}));
        EXPECT_TRUE(script.shown()[1].text.startsWith(QStringLiteral("¿Desea iniciar automáticamente")));
        // Answering the last window with "Command2" leaves Picture2 showing. The tests that answer
        // it with "Command1" get the main window without it.
        EXPECT_TRUE(arranque.principal()->control(QStringLiteral("Picture2"))->isVisible());
    }
    // What the finished set-up leaves behind. Other tests write this same content beforehand to
    // get a start that skips the set-up.
    EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("ConfIni.ini"))), QByteArray("0\r\n"));
    // The identity step was skipped with "cmdOmitir", so no identity file may be written, not even
    // an empty one.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Empresa.ini"))));
    // The running program already works in the chosen currency.
    EXPECT_EQ(Basico::Simbolo_Moneda2, QStringLiteral("€"));
    EXPECT_EQ(Basico::Nombre_Moneda2, QStringLiteral("Euro"));
    // The currency with its symbol and decimals; the rates chosen, 21 % the default.
    const auto moneda = platform::readLines(folder.file(QStringLiteral("money.jpg")));
    // Despite its name, "money.jpg" is a text file of ten lines. Index 0 holds the currency's
    // name, 4 and 6 the two decimals typed, and 8 the symbol. The size is asserted first because
    // at() may not go past the end.
    ASSERT_TRUE(moneda);
    ASSERT_EQ(moneda->size(), 10);
    EXPECT_EQ(moneda->at(0), QStringLiteral("Euro"));
    EXPECT_EQ(moneda->at(4).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(moneda->at(6).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(moneda->at(8), QStringLiteral("€"));
    // PVentas marks the default rate for sales: "21|1" is the one chosen in the combo and "10|0"
    // is offered without being the default.
    EXPECT_EQ(filasVentasArranque(folder, QStringLiteral("SELECT Tasa1, PVentas FROM Tasas_Imp ORDER BY Tasa1")),
              QStringList({"10|0", "21|1"}));
    EXPECT_EQ(filasVentasArranque(folder, QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1")),
              QStringList({"IVA"}));

    // Emptied so that the second start begins as a new process would, without the currency the
    // first one left in memory.
    Basico::Simbolo_Moneda1.clear();
    Basico::Simbolo_Moneda2.clear();
    Basico::Nombre_Moneda1.clear();
    Basico::Nombre_Moneda2.clear();

    // The second start asks and shows nothing of it.
    platform::MessageScript script;
    // No handlers at all: the second start is expected to open no modal window.
    VentanasModalesArranque ninguna({});
    Arranque arranque;
    ASSERT_TRUE(arranque.abrePrincipal());
    EXPECT_FALSE(Principal::Primera_Activacion);
    EXPECT_TRUE(script.shown().empty()) << script.texts().join(u'\n').toStdString();
    EXPECT_TRUE(arranque.principal()->control(QStringLiteral("Picture2"))->isVisible());
}

TEST(Arranque, FirstStartTakesEnterAtEveryStep)
{
    // A new shop: nothing in the data folder, the agreement shipped with the programs.
    TempDataFolder folder;
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok)
            .answer(platform::MsgResult::No)
            .answer(platform::MsgResult::Ok);
        QString licencia;
        // Enter on what has the focus; a window that does not take it fails and is closed.
        auto intro = [](QWidget* w) {
            // Enter goes to the control that has the focus, as a key press of the user would, and
            // to the window itself when nothing in it has the focus.
            QWidget* foco = w->focusWidget() ? w->focusWidget() : w;
            testing_support::key(foco, Qt::Key_Return);
            // The timer below fires two seconds later, when the window has normally been closed
            // and perhaps deleted. A QPointer turns null on deletion, so the check does not touch
            // a window that no longer exists.
            QPointer<QWidget> ventana(w);
            // A modal window that ignored Enter would keep the start waiting for ever. Closing it
            // after two seconds turns that hang into a failure that names the window.
            QTimer::singleShot(2000, [ventana] {
                if (ventana && ventana->isVisible()) {
                    ADD_FAILURE() << ventana->objectName().toStdString() << " did not take Enter";
                    ventana->close();
                }
            });
        };
        // The identity's six boxes each take Enter, the last one accepting.
        auto introEmpresa = [intro](QWidget* w) {
            // Five presses go through the first five boxes and the sixth, sent by intro, accepts
            // from the last one. The focus is asked for again each time because every Enter moves
            // it to the next box.
            for (int i = 0; i < 5; ++i) {
                if (QWidget* foco = w->focusWidget())
                    testing_support::key(foco, Qt::Key_Return);
            }
            intro(w);
        };
        VentanasModalesArranque ventanas({
            [&](QWidget* w) {
                licencia = testing_support::control<QPlainTextEdit>(w, QStringLiteral("Text1"))->toPlainText();
                intro(w);
            },
            introEmpresa, intro, intro, intro,
        });
        Arranque arranque;
        ASSERT_TRUE(arranque.abrePrincipal());
        EXPECT_FALSE(Principal::Primera_Activacion);
        EXPECT_EQ(ventanas.vistas, QStringList({"frmLicencia", "frmEmpresa", "frmMonedas", "frmAsistImpu", "frmYesNoMem"}));
        EXPECT_TRUE(licencia.startsWith(QStringLiteral("\nCONTRATO DE LICENCIA DE USO DE VENDARO\n")))
            << licencia.left(80).toStdString();
        EXPECT_EQ(script.shown().size(), 3u) << script.texts().join(u'\n').toStdString();
    }
    // A currency with its symbol and decimals, taken by the running program.
    const auto moneda = platform::readLines(folder.file(QStringLiteral("money.jpg")));
    ASSERT_TRUE(moneda);
    ASSERT_EQ(moneda->size(), 10);
    EXPECT_EQ(moneda->at(0), QStringLiteral("Euro"));
    // Accepting the currency window untouched stores two decimals in both places. The test before
    // this one typed 3 in the first, so the two together show that the stored values come from the
    // window.
    EXPECT_EQ(moneda->at(4).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(moneda->at(6).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(moneda->at(8), QStringLiteral("€"));
    EXPECT_EQ(Basico::Simbolo_Moneda2, QStringLiteral("€"));
    EXPECT_EQ(Basico::Nombre_Moneda2, QStringLiteral("Euro"));
    EXPECT_FALSE(filasVentasArranque(folder, QStringLiteral("SELECT Tasa1 FROM Tasas_Imp WHERE PVentas = 1")).isEmpty());
    Basico::Simbolo_Moneda1.clear();
    Basico::Simbolo_Moneda2.clear();
    Basico::Nombre_Moneda1.clear();
    Basico::Nombre_Moneda2.clear();
}

// In the large-button layout the side bar question is not asked.
TEST(Arranque, LargeButtonLayoutLeavesTheSideBarAlone)
{
    TempDataFolder folder;
    creaVentasActual(folder, {});
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
    // The value is stored with a blank on each side, the same form in which the menu-style window
    // writes it when accepted.
    writeFile(folder.file(QStringLiteral("conf_diseno.ini")), " 1 \r\n");
    platform::MessageScript script;
    VentanasModalesArranque ninguna({});
    Arranque arranque;
    ASSERT_TRUE(arranque.abrePrincipal());
    EXPECT_FALSE(Principal::Primera_Activacion);
    EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("pregs.ini"))));
}

// A first start on a 1024-pixel screen with the program's menu windows: the menu-style window
// comes before the main window shows; either answer builds the large-button strip for this
// start, only Aceptar stores it; the assistant shows at start.
TEST(Arranque, MenuStyleWindowThenTheLargeButtonStrip)
{
    // Both buttons lead to the same main window in this start. What differs is the file: "cmdOk"
    // writes the choice down and "Command7" leaves no file, so the choice does not outlast this
    // run.
    const struct {
        const char* boton;
        const char* fichero;   // "conf_diseno.ini" afterwards, "" none
    } casos[] = {{"cmdOk", " 1 \r\n"}, {"Command7", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        TempDataFolder folder;
        creaVentasActual(folder, {});
        writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
        // Puts the program's real menu windows into hooks shared by the whole process. They have
        // to be in place before the start, which calls them, and are taken out again at the end of
        // each case.
        Principal::Instala_Ventanas_Menus();
        platform::MessageScript script;
        {
            VentanasModalesArranque diseno({[&](QWidget* w) {
                EXPECT_EQ(w->objectName(), QStringLiteral("frmDiseno"));
                testing_support::click(testing_support::control(w, QString::fromLatin1(c.boton)));
            }});
            Arranque arranque;
            // Set before abrePrincipal, since the start uses the screen width to decide on the
            // menu-style window. The value replaces the real width of whatever screen the test
            // runs on.
            Principal::Entorno().anchoPantalla = [] { return 1024; };
            ASSERT_TRUE(arranque.abrePrincipal());
            EXPECT_FALSE(Principal::Primera_Activacion);
            MDIPrinc* w = arranque.principal();
            EXPECT_FALSE(w->menuBar()->isVisible());
            EXPECT_FALSE(w->control(QStringLiteral("Picture1"))->isVisible());
            EXPECT_TRUE(w->control(QStringLiteral("contMenus"))->isVisible());
            // Counts the buttons from 1 up to the first number that has no control. The result 92
            // therefore means that pctBoton(1) to pctBoton(92) all exist without a gap and that
            // there is no pctBoton(93).
            int botones = 0;
            while (w->control(QStringLiteral("pctBoton(%1)").arg(botones + 1)))
                ++botones;
            EXPECT_EQ(botones, 92);
            EXPECT_TRUE(w->control(QStringLiteral("lblMenu(1)"))->isVisible());
            EXPECT_TRUE(w->control(QStringLiteral("pctBoton(1)"))->isVisible());
            ASSERT_TRUE(frmAsistente::Abierta());
            EXPECT_TRUE(frmAsistente::Abierta()->isVisible());
            // Deleted by hand so that the next case starts with no assistant open and its own
            // check cannot be met by this window.
            delete frmAsistente::Abierta();
        }
        const QString fichero = folder.file(QStringLiteral("conf_diseno.ini"));
        if (*c.fichero)
            EXPECT_EQ(testing_support::readFile(fichero), QByteArray(c.fichero));
        else
            EXPECT_FALSE(QFile::exists(fichero));
        EXPECT_EQ(script.texts(), QStringList{});
        // Takes out the design chooser and the assistant's hook again. Later tests run in the same
        // process and would otherwise see these windows come up in their own starts.
        Diseno::Instala_Elige_Diseno({});
        Principal::Ganchos().Asistente_Inicio = nullptr;
    }
}

// The classic design's start makes none of the large-button strip's labels and pictures.
TEST(Arranque, ClassicLayoutMakesNoLargeButtonStrip)
{
    TempDataFolder folder;
    creaVentasActual(folder, {});
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
    platform::MessageScript script;
    VentanasModalesArranque lateral({[](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command1"))); }});
    Arranque arranque;
    ASSERT_TRUE(arranque.abrePrincipal());
    EXPECT_FALSE(Principal::Primera_Activacion);
    MDIPrinc* w = arranque.principal();
    EXPECT_TRUE(w->control(QStringLiteral("Picture1"))->isVisible());
    // The controls must be missing altogether, not just hidden: control() has to give null, where
    // a hidden label would still be found.
    for (const char* nombre : {"pctBoton(1)", "lblMenu(1)", "lblImpresora", "pctSalir"})
        EXPECT_EQ(w->control(QString::fromLatin1(nombre)), nullptr) << nombre;
}

// The main window fills the available part of its screen.
TEST(Arranque, MainWindowOpensMaximisedOnTheAvailableScreen)
{
    TempDataFolder folder;
    creaVentasActual(folder, {});
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
    platform::MessageScript script;
    VentanasModalesArranque lateral({[](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command1"))); }});
    Arranque arranque;
    ASSERT_TRUE(arranque.abrePrincipal());
    MDIPrinc* w = arranque.principal();
    EXPECT_TRUE(w->isMaximized());
    ASSERT_TRUE(w->screen());
    // The frame is included on one side and the desktop's reserved strips are left out on the
    // other, so the window has to fill exactly the space open to it, title bar and all.
    EXPECT_EQ(w->frameGeometry(), w->screen()->availableGeometry());
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_FALSE(w->control(QStringLiteral("Picture2"))->isVisible());
}

namespace {

// The text of a PDF as the outside reader pdftotext gives it.
QString textoPdf(const QString& pdf)
{
    // The "-" sends the text to standard output instead of a file, and "-layout" keeps the columns
    // of the page, padded with blanks. A reader that is not installed, takes over a minute or ends
    // with an error is reported as a failure, and the empty text returned makes the caller's
    // checks fail too.
    QProcess lector;
    lector.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!lector.waitForFinished(60000) || lector.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext: " << lector.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(lector.readAllStandardOutput());
}

// The order is shared by the boxes typed into, by the fields compared after Empresa::Lee and by
// the uses of index 0 as the shop's name; moving an entry means changing all of them. The accented
// letters also put the encoding of each printed output to the test.
const QStringList kIdentidadTienda = {"Ferretería Núñez", "B12345678", "Calle Mayor, 3", "28013", "Madrid",
                                      "912 345 678"};

// The identity window of the first start: each box typed and ended with Enter, as a new shop does.
void tecleaIdentidad(QWidget* w)
{
    const char* const cajas[] = {"txtNombre", "txtNIF", "txtDireccion", "txtCP", "txtPoblacion", "txtTelefono"};
    for (int i = 0; i < 6; ++i) {
        auto* caja = testing_support::control<QLineEdit>(w, QString::fromLatin1(cajas[i]));
        // Checks that Enter in the box before brought the focus here. The check is waived when the
        // window is not the active one, since a desktop may refuse to activate a test's window and
        // no box then has the focus.
        EXPECT_TRUE(caja->hasFocus() || !w->isActiveWindow()) << cajas[i];
        caja->setText(kIdentidadTienda[i]);
        testing_support::key(caja, Qt::Key_Return);
    }
}

} // namespace

// A new shop types its identity at the first start, box by box ending each with Enter; what
// it prints afterwards carries it: a label, an invoice and a delivery note as the outside reader
// of PDF text reads them, and the ticket's bytes on its printer port.
TEST(Arranque, TheIdentityTypedAtTheFirstStartIsPrinted)
{
    TempDataFolder folder;
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
        VentanasModalesArranque ventanas({
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("cmdOk"))); },
            tecleaIdentidad,
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command1"))); },
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("cmdOk"))); },
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command2"))); },
        });
        Arranque arranque;
        ASSERT_TRUE(arranque.abrePrincipal());
        EXPECT_EQ(ventanas.vistas, QStringList({"frmLicencia", "frmEmpresa", "frmMonedas", "frmAsistImpu", "frmYesNoMem"}));
    }
    // Reads the identity back from where the first start stored it, with that start's window
    // already gone. A box saved in the wrong field fails here, before the printed outputs are
    // looked at.
    const Empresa::Datos tienda = Empresa::Lee();
    EXPECT_EQ(QStringList({tienda.Nombre, tienda.NIF, tienda.Direccion, tienda.CP, tienda.Poblacion, tienda.Telefono}),
              kIdentidadTienda);
    Basico::Perfil_Actual.clear();

    // A label of the shipped layout carries the shop's name.
    ConfEts::Primera_Lista();
    // A fatal failure inside the helper would only leave the helper. This macro ends the test as
    // well, so no label is printed for an article that was not saved.
    ASSERT_NO_FATAL_FAILURE(shell_testing::altaMartillo());
    QTemporaryDir salida;
    const QString etiqueta = salida.filePath(QStringLiteral("etiqueta.pdf"));
    {
        // The printer in use is a global. setPrinter hands over the previous one, which is kept
        // and put back after printing so that later output does not go into this PDF.
        auto anterior = platform::setPrinter(platform::Printer::pdf(etiqueta));
        EXPECT_TRUE(Etiquetas::Imprimir({{QStringLiteral("8412345678905"), QStringLiteral("Martillo"), QStringLiteral("1")}}, 0, 1, 1));
        platform::setPrinter(std::move(anterior));
    }
    const QString textoEtiqueta = textoPdf(etiqueta);
    EXPECT_TRUE(textoEtiqueta.contains(kIdentidadTienda[0])) << textoEtiqueta.toStdString();

    // An invoice and a delivery note on the shipped A4 layout carry the whole identity.
    for (const char* tipo : {"Fact", "Alb"}) {
        SCOPED_TRACE(tipo);
        Universal::Datos_Impresion d;
        d.Doc.Nombre_Form = QString::fromLatin1(tipo);
        d.Doc.Numero = 1;
        d.Doc.Fecha = QDate(2016, 3, 3);
        d.Doc.Cliente = QStringLiteral("Pinturas Gil");
        d.Doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("8412345678905"), QStringLiteral("Martillo"),
                                QStringLiteral("1"), QStringLiteral("12.1"), QString(), QStringLiteral("12.1"), QString(),
                                QStringLiteral("21")});
        // The document is put together by hand without the editor, so its totals are worked out
        // here from its lines before it is printed.
        d.Totales_Doc = Universal::Calcula_Totales(
            Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, Universal::Cabecera_Totales()));
        const QString pdf = salida.filePath(QString::fromLatin1(tipo) + QStringLiteral(".pdf"));
        {
            auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
            Universal::Imprimir(d);
            platform::setPrinter(std::move(anterior));
        }
        const QString texto = textoPdf(pdf);
        for (const QString& dato : kIdentidadTienda)
            EXPECT_TRUE(texto.contains(dato)) << dato.toStdString() << "\n" << texto.toStdString();
    }

    // The default series' ticket, made from the shipped settings, on a printer port that is a file:
    // its header byte by byte.
    const QString puerto = salida.filePath(QStringLiteral("impresora.bin"));
    // Turns the printer port into an ordinary file for as long as this object lives, so the bytes
    // sent can be read back.
    testing_support::EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
    const QString serie = Series::Serie_Defecto();
    ASSERT_TRUE(ConfTicket::Crea_Ticket(ConfTicket::Fichero_Conf(serie)));
    Tactil::Ticket t;
    t.Serie = serie;
    t.Numero_Ticket = 1;
    t.ID = 1;
    t.Ano = 2016;
    t.Fecha_Ticket = QStringLiteral("03/03/2016");
    t.Hora_Ticket = QStringLiteral("09:15");
    pos_test::lineaTactil(t, QStringLiteral("8412345678905"), QStringLiteral("Martillo"), 1, 12.1, 0, 21, 12.1);
    t.Total_Texto = QStringLiteral("12.10");
    ASSERT_TRUE(Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, 10, true)));
    const QByteArray ticket = testing_support::readFile(puerto);
    // The printer's reset and code table, two blank lines, then the identity, each line after the
    // default settings' margin of three blanks.
    const QByteArray cabecera("\x1b\x40\x1b\x74\x10"
                              "   \r\n   \r\n"
                              "   Ferreter\xED" "a N\xFA\xF1" "ez\r\n"
                              "   NIF: B12345678\r\n"
                              "   Calle Mayor, 3\r\n"
                              "   28013 Madrid\r\n"
                              "   Tel.: 912 345 678\r\n");
    // Only as many bytes as the expected header are compared, as hex so that a difference in
    // control codes can be read. The names are in Windows-1252, with ED for í, FA for ú and F1 for
    // ñ. The literal is cut after ED and F1 because the letters that follow, "a" and "e", are hex
    // digits and would be taken into the escape.
    EXPECT_EQ(ticket.left(cabecera.size()).toHex(' '), cabecera.toHex(' '));

    Basico::Simbolo_Moneda1.clear();
    Basico::Simbolo_Moneda2.clear();
    Basico::Nombre_Moneda1.clear();
    Basico::Nombre_Moneda2.clear();
}

namespace {

// The text a ticket printer prints from ESC/POS bytes: the commands the tickets send left out
// (ESC @ initialise, ESC t n code table, ESC d n feed, ESC p m t1 t2 drawer, GS V m [n] cut),
// the rest read in the code table ESC t 16 chose, Windows-1252 (Latin-1 but for 0x80, the euro).
QString textoEscPos(const QByteArray& bytes)
{
    QString texto;
    // Each command is skipped by moving the index to its last byte, and the loop's own step then
    // goes on to the next one. A command cut off at the end of the bytes fails the length test and
    // is read as text.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1b && i + 1 < bytes.size()) {
            const char orden = bytes[i + 1];
            // Bytes to skip after ESC: 1 for "@", which has no argument, 4 for "p" with its three
            // arguments, and 2 for the commands with one, such as "t" and "d". So 1b 74 10 adds 2
            // and reading goes on after the 10. A new command with another number of arguments
            // needs its own case here.
            i += orden == '@' ? 1 : orden == 'p' ? 4 : 2;
            continue;
        }
        if (c == 0x1d && i + 2 < bytes.size() && bytes[i + 1] == 'V') {
            const auto m = static_cast<unsigned char>(bytes[i + 2]);
            // The cut has an extra byte n only when m is 65 or 66: 1d 56 42 00 is four bytes long
            // and 1d 56 00 three. Skipping too few would leave a stray character in the text.
            i += m == 65 || m == 66 ? 3 : 2;
            continue;
        }
        // Windows-1252 and Latin-1 agree from A0 up, so F3 becomes ó directly. Of the range from
        // 80 to 9F only the euro is translated.
        texto += c == 0x80 ? QChar(0x20AC) : QChar(c);
    }
    return texto;
}

// The lines of a printed text that begin (blanks aside) with one of the captions, blanks squeezed.
QStringList lineasCon(const QString& texto, const QStringList& inicios)
{
    // The lines found keep the order of the text, not that of the captions, so the expected lists
    // also check the order of printing. A line that begins with two of the captions would be added
    // twice.
    QStringList halladas;
    for (QString l : texto.split(u'\n')) {
        // Squeezes the padding between columns and takes off the carriage return left by the split
        // at line feeds: "Libro    1    2.35" with its CR becomes "Libro 1 2.35".
        l = l.simplified();
        for (const QString& inicio : inicios)
            if (l.startsWith(inicio))
                halladas << l;
    }
    return halladas;
}

} // namespace

// A new shop that accepts everything its first start proposes has the Spanish rates, 21 % the
// default; articles saved at 21, 10 and 4 % carry the same VAT on a desk invoice (the PDF's text)
// and on a till ticket (the printer's bytes), whose lines show the prices charged under its
// "IVA INCLUIDO" footer; a return ticket prints what was handed back; a repair order prints the
// device and the fault; a withholding typed in the editor prints its rate beside its heading.
TEST(Arranque, ANewShopTaxesTheDeskAndTheTillAlike)
{
    TempDataFolder folder;
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
        QStringList tasas, recargos;
        QString defecto;
        VentanasModalesArranque ventanas({
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("cmdOk"))); },
            tecleaIdentidad,
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command1"))); },
            [&](QWidget* w) {
                // The pattern keeps the reading to the rate boxes, so another check box in the
                // window does not get into the list. Nothing is changed here: the test wants what
                // the window proposes by itself.
                for (QCheckBox* casilla : w->findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^Check1"))))
                    if (casilla->isChecked())
                        tasas << casilla->text();
                // The boxes are asked for in the order 21, 10, 4 and 0 %, which is not the order
                // of their numbers. The exempt rate has no surcharge, so its label is empty.
                for (int indice : {6, 5, 2, 4})
                    recargos << testing_support::control<QLabel>(w, QStringLiteral("lblRecargo(%1)").arg(indice))->text();
                defecto = testing_support::control<QComboBox>(w, QStringLiteral("Combo2"))->currentText();
                testing_support::click(testing_support::control(w, QStringLiteral("cmdOk")));
            },
            [](QWidget* w) { testing_support::click(testing_support::control(w, QStringLiteral("Command2"))); },
        });
        Arranque arranque;
        ASSERT_TRUE(arranque.abrePrincipal());
        EXPECT_EQ(ventanas.vistas, QStringList({"frmLicencia", "frmEmpresa", "frmMonedas", "frmAsistImpu", "frmYesNoMem"}));
        EXPECT_EQ(tasas, QStringList({"21 % (Normal)", "10 % (Reducido)", "4 % (Superreducido)", "0 % (Exento)"}));
        EXPECT_EQ(recargos, QStringList({"R.E. 5,2 %", "R.E. 1,4 %", "R.E. 0,5 %", ""}));
        EXPECT_EQ(defecto, QStringLiteral("21 % (Normal)"));
    }
    Basico::Perfil_Actual.clear();
    // Sorted by rowid to see the order in which the rates were stored, which is also the order of
    // the article card's list. The last two columns mark the default for sales and for purchases,
    // both on the 21 %.
    EXPECT_EQ(filasVentasArranque(folder, QStringLiteral("SELECT Tasa1, Tasa2, PVentas, PCompras FROM Tasas_Imp ORDER BY rowid")),
              QStringList({"21|0|1|1", "10|0|0|0", "4|0|0|0", "0|0|0|0"}));

    // Three articles saved on the card, whose rate list runs 21, 10, 4, 0.
    {
        QPointer<frmArts> ficha = frmArts::Entrar();
        ASSERT_TRUE(ficha);
        auto* impuesto = testing_support::control<QComboBox>(ficha, QStringLiteral("cmbImpVenta"));
        QStringList lista;
        for (int i = 0; i < impuesto->count(); ++i)
            lista << impuesto->itemText(i);
        EXPECT_EQ(lista, QStringList({"21", "10", "4", "0"}));
        EXPECT_EQ(impuesto->currentText(), QStringLiteral("21"));
        const struct {
            const char *codigo, *concepto, *precio, *tasa;
        } articulos[] = {{"A21", "Martillo", "12,10", "21"}, {"B10", "Libro", "2,35", "10"}, {"C4", "Pan", "1,04", "4"}};
        for (const auto& a : articulos) {
            testing_support::control<QLineEdit>(ficha, QStringLiteral("codigo"))->setText(QString::fromLatin1(a.codigo));
            testing_support::control<QLineEdit>(ficha, QStringLiteral("concepto"))->setText(QString::fromLatin1(a.concepto));
            auto* pvpImp = testing_support::control<QLineEdit>(ficha, QStringLiteral("pvpImp"));
            pvpImp->setText(QString::fromLatin1(a.precio));
            // setText does not send textEdited, which Qt keeps for typing by the user. Without
            // this signal the card would not react to the price as it does to a typed one.
            emit pvpImp->textEdited(pvpImp->text());
            impuesto->setCurrentText(QString::fromLatin1(a.tasa));
            testing_support::click(testing_support::control(ficha, QStringLiteral("cmdOk")));
        }
        // The prices typed include the tax, and the net ones come from dividing: 12.10 / 1.21 is
        // 10, 2.35 / 1.10 is 2.136 and is stored as 2.14, and 1.04 / 1.04 is 1.
        EXPECT_EQ(filasVentasArranque(folder, QStringLiteral("SELECT CBarras, PVPMon1, PVPTickets1, ImpVenta FROM Arts ORDER BY cint")),
                  QStringList({"A21|10|12.1|21", "B10|2.14|2.35|10", "C4|1|1.04|4"}));
        delete ficha.data();
        testing_support::flushDeletes();
    }
    // What each rate's VAT comes to: 2.10, 0.21 and 0.04.
    const QStringList cuotas = {"2.10", "0.21", "0.04"};

    // A desk invoice of the three to a customer saved on the card, saved (not collected) and
    // printed to a PDF.
    Clientes::Cliente cliente;
    cliente.pon(QStringLiteral("Codigo"), Clientes::Siguiente_Codigo());
    cliente.pon(QStringLiteral("Nombre"), QStringLiteral("Bar Centro"));
    ASSERT_FALSE(Clientes::Graba_Cliente(cliente, QString()));
    QTemporaryDir salida;
    const QString puerto = salida.filePath(QStringLiteral("impresora.bin"));
    testing_support::EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
    // The hooks and the editor's state are shared by the process and may still hold what an
    // earlier test left. They are reset before Instala, since resetting them afterwards would wipe
    // out anything it sets there.
    Universal::Ganchos() = Universal::Servicios();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Estado() = Universal::Estado_Editor();
    frmUniversal::Instala();
    const auto imprimeFactura = [&](const QString& pdf, const QString& retencion) {
        // With this flag off, unloading an editor left from the previous call does not stop to
        // ask. The deferred deletes are then run so that Abre starts from a new window and not
        // from one still waiting to go.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Apertura ap;
        ap.Nombre_Form = QStringLiteral("Fact");
        ASSERT_TRUE(frmUniversal::Abre(ap));
        frmUniversal* w = frmUniversal::Instancia();
        ASSERT_TRUE(w);
        testing_support::control<QComboBox>(w, QStringLiteral("cmbClientes"))->setCurrentText(QStringLiteral("Bar Centro"));
        // Choosing the customer from code is not the same as a user choosing it, so the step that
        // fills in the customer's data is called directly.
        w->Fija_Datos_Cliente();
        for (const char* codigo : {"A21", "B10", "C4"}) {
            auto* caja = testing_support::control<QComboBox>(w, QStringLiteral("cmbCodigo"));
            // The article is entered as a user does it: into the box, type the code, out of the
            // box, then the button that adds the line. The focus events are sent by hand because a
            // test window may never receive real ones.
            testing_support::focusEvent(caja, QEvent::FocusIn);
            caja->setEditText(QString::fromLatin1(codigo));
            testing_support::focusEvent(caja, QEvent::FocusOut);
            testing_support::click(testing_support::control(w, QStringLiteral("Picture3")));
        }
        if (!retencion.isEmpty()) {
            auto* caja = testing_support::control<QLineEdit>(w, QStringLiteral("txtPorcRet"));
            caja->setText(retencion);
            emit caja->textEdited(retencion);
        }
        // Changed before the save button is pressed, because the invoice is printed as part of
        // saving.
        auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
        {
            platform::MessageScript nada;
            // The question comes up inside the click on "Command26" and blocks it, so its answer
            // has to be ready beforehand. Both helpers end with the block, before the printer is
            // put back.
            testing_support::ModalAction grabar([](QWidget* d) {
                EXPECT_EQ(d->objectName(), QStringLiteral("frmYesNoMem"));
                testing_support::click(testing_support::control(d, QStringLiteral("Command2")));
            });
            testing_support::click(testing_support::control(w, QStringLiteral("Command26")));
        }
        platform::setPrinter(std::move(anterior));
    };
    const QString factura = salida.filePath(QStringLiteral("factura.pdf"));
    imprimeFactura(factura, QString());
    const QString textoFactura = textoPdf(factura);
    // The three prices charged add up to 12.10 + 2.35 + 1.04 = 15.49, and so do the net amounts
    // and their taxes, 13.14 + 2.35. Either decimal sign is accepted, because only the amount
    // matters here.
    EXPECT_TRUE(textoFactura.contains(QStringLiteral("15,49")) || textoFactura.contains(QStringLiteral("15.49")))
        << textoFactura.toStdString();
    for (const QString& cuota : cuotas) {
        QString coma = cuota;
        coma.replace(u'.', u',');
        EXPECT_TRUE(textoFactura.contains(cuota) || textoFactura.contains(coma)) << cuota.toStdString() << "\n"
                                                                                 << textoFactura.toStdString();
    }

    // The same three at the till, paid with 20.00 in cash, on the default ticket's printer port.
    const auto venta = [&](const std::vector<std::pair<QString, double>>& lineas, const QString& pagado) {
        // The port's file is removed before each sale, so what is read at the end belongs to this
        // ticket alone.
        QFile::remove(puerto);
        Tactil::Ticket t;
        t.Serie = Series::Serie_Defecto();
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        for (const auto& [codigo, unidades] : lineas) {
            // A return is keyed as at the till: the units without their sign on the display, then
            // the return key, then the code. A positive count is not keyed at all, so each of
            // those articles is sold as one unit.
            if (unidades < 0) {
                t.Visor = Basico::Numero_SQL(-unidades);
                Tactil::Tecla_Dev(t);
            }
            t.Visor = codigo;
            Tactil::Introduce_Codigo(t);
        }
        Tactil::Muestra_Total(t);
        cobroTactil::Opciones o;
        o.Desglose = Ticket::Lee_Desglose();
        o.Dependiente = QStringLiteral("Ana");
        cobroTactil::Pasos pasos = cobroTactil::Pasos_Defecto();
        // Printing goes straight to the ticket printing function, whose result decides whether
        // this step succeeded. The two drawer steps below are left empty, since the test has no
        // cash drawer.
        pasos.Imprime = [](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
            return Tactil::Imprimir_Ticket(t, entregado, totales);
        };
        pasos.Abre_Cajon = nullptr;
        pasos.Cajon_Registrado = nullptr;
        // The names and the amounts are two parallel lists: the amount at a position belongs to
        // the payment method at the same position.
        EXPECT_TRUE(cobroTactil::Finaliza_Venta(t, {"Efectivo"}, {pagado}, o, pasos).ok);
        return textoEscPos(testing_support::readFile(puerto));
    };
    const QString ticket = venta({{"A21", 1}, {"B10", 1}, {"C4", 1}}, QStringLiteral("20"));
    // Lines at the prices charged, the breakdown beneath.
    // A name longer than its column prints whole, its units and amount beneath.
    EXPECT_EQ(lineasCon(ticket, {"Martill", "1 12.10", "Libro", "Pan"}),
              QStringList({"Martillo", "1 12.10", "Libro 1 2.35", "Pan 1 1.04"})) << ticket.toStdString();
    EXPECT_EQ(lineasCon(ticket, {"BASE", "IVA("}),
              QStringList({"BASE (21%): 10.00", "BASE (10%): 2.14", "BASE (4%): 1.00", "IVA(21 %): " + cuotas[0],
                           "IVA(10 %): " + cuotas[1], "IVA(4 %): " + cuotas[2]}))
        << ticket.toStdString();
    EXPECT_TRUE(ticket.contains(QStringLiteral("IVA INCLUIDO")));
    // On a sale this last line is the change: 20.00 - 15.49 = 4.51.
    EXPECT_EQ(lineasCon(ticket, {"Entregado", "Efectivo", "Devoluci"}),
              QStringList({"Entregado:", "Efectivo 20.00", "Devolución: 4.51"}))
        << ticket.toStdString();

    // A return of the book, the cash given back (its row typed as the amount): the ticket says so.
    const QString devolucion = venta({{"B10", -1}}, QStringLiteral("2.35"));
    // On a return the same caption gives the money handed back, 2.35, and no cash line may appear,
    // as nothing was paid in.
    EXPECT_EQ(lineasCon(devolucion, {"Entregado", "Efectivo", "Devoluci"}),
              QStringList({"Entregado:", "Devolución: 2.35"}))
        << devolucion.toStdString();

    // A withholding typed in the editor prints its rate beside its heading.
    const QString conRetencion = salida.filePath(QStringLiteral("retencion.pdf"));
    imprimeFactura(conRetencion, QStringLiteral("15"));
    EXPECT_TRUE(textoPdf(conRetencion).contains(QStringLiteral("Retención(15%)"))) << textoPdf(conRetencion).toStdString();
    // Unloads the editor without its closing question, so that no window stays open when the hooks
    // are reset at the end.
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    // A repair order on the shipped layout prints the device and the fault.
    Universal::Datos_Impresion reparacion;
    reparacion.Doc.Nombre_Form = QStringLiteral("Reps");
    reparacion.Doc.Numero = 1;
    reparacion.Doc.Fecha = platform::Clock::today();
    reparacion.Doc.Cliente = QStringLiteral("Pinturas Gil");
    reparacion.Doc.Tipo = QStringLiteral("Lavadora");
    reparacion.Doc.Marca = QStringLiteral("Zanussi");
    reparacion.Doc.Modelo = QStringLiteral("ZW-100");
    reparacion.Doc.NSerie = QStringLiteral("SN-4411");
    reparacion.Doc.Averia = QStringLiteral("No centrifuga");
    reparacion.Doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("A21"), QStringLiteral("Martillo"), QStringLiteral("1"),
                                     QStringLiteral("10"), QString(), QStringLiteral("10"), QString(), QStringLiteral("21")});
    const QString orden = salida.filePath(QStringLiteral("reparacion.pdf"));
    {
        auto anterior = platform::setPrinter(platform::Printer::pdf(orden));
        Universal::Imprimir(reparacion);
        platform::setPrinter(std::move(anterior));
    }
    // The reader pads columns with blanks and the layout may break lines. Squeezing both into
    // single blanks lets a caption and its value be looked for as one piece, as in "Marca:
    // Zanussi".
    const QString textoOrden = textoPdf(orden).simplified();
    // The captions are converted from UTF-8 because "Nº" and "Avería" have letters outside ASCII,
    // which fromLatin1 would turn into two characters each.
    for (const char* dato : {"Tipo: Lavadora", "Marca: Zanussi", "Modelo: ZW-100", "Nº Serie: SN-4411", "Avería: No centrifuga"})
        EXPECT_TRUE(textoOrden.contains(QString::fromUtf8(dato))) << dato << "\n" << textoOrden.toStdString();

    // The editor's installation filled these hooks for the whole process; they go back to empty
    // services for the tests that follow.
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    Universal::Ganchos() = Universal::Servicios();
    Basico::Simbolo_Moneda1.clear();
    Basico::Simbolo_Moneda2.clear();
    Basico::Nombre_Moneda1.clear();
    Basico::Nombre_Moneda2.clear();
}

// A start-up script statement that never ends is stopped at its time: the start goes on, and
// once the main window shows one message names it and the statement not run after it.
TEST(Arranque, AStartUpStatementThatNeverEndsIsStoppedAndToldWithTheMainWindow)
{
    TempDataFolder folder;
    creaVentasActual(folder, {});
    // This and the next file keep the set-up windows and the side bar question away, so the only
    // messages left are those of the start-up script.
    writeFile(folder.file(QStringLiteral("ConfIni.ini")), "0\r\n");
    writeFile(folder.file(QStringLiteral("conf_diseno.ini")), " 1 \r\n");
    // The time allowed for a statement, in seconds and with a decimal comma. It is kept short so
    // that the test waits a fifth of a second for the endless one.
    writeFile(folder.file(QStringLiteral("Auto_Tiempo.ini")), "0,2\r\n");
    // The recursion has no limit, so count(*) never gets its last row and the statement can only
    // end by being stopped.
    const QByteArray sinFin = "UPDATE Guion SET N = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                              "SELECT count(*) FROM c)";
    writeFile(folder.file(QStringLiteral("Auto.sql")),
              "0\r\nVentas.mdb\r\nCREATE TABLE Guion (N TEXT)\r\nVentas.mdb\r\nINSERT INTO Guion VALUES ('Sur')\r\n0\r\n"
              "Ventas.mdb\r\n" + sinFin + "\r\nVentas.mdb\r\nDELETE FROM Guion\r\n");
    // Whether the main window showed when each message came.
    struct ConVentana : platform::MessageScript {
        Arranque* arranque = nullptr;
        std::vector<bool> visible;
        platform::MsgAnswer show(const platform::ShownMessage& m) override
        {
            // Noted before the base class answers, so it tells how things stood at the moment the
            // message came. The pointer is null until the Arranque exists, because the script has
            // to be created first, and a message that early counts as one without the window.
            visible.push_back(arranque && arranque->principalVisible());
            return MessageScript::show(m);
        }
    } script;
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    VentanasModalesArranque ninguna({});
    Arranque arranque;
    script.arranque = &arranque;
    ASSERT_TRUE(arranque.abrePrincipal());
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("INSERT INTO Guion VALUES ('Sur') en Ventas.mdb fue ejecutado con éxito."),
                           QStringLiteral("Auto.sql, línea 8: «%1» en Ventas.mdb no ha terminado en 0,2 segundos: se ha "
                                          "detenido sin cambiar nada.\r\nNo se ejecutan las sentencias que siguen (línea 10).")
                               .arg(QString::fromLatin1(sinFin))}));
    // The success notice comes during the start, before the main window. The report of the stopped
    // statement is held back until the window shows.
    EXPECT_EQ(script.visible, (std::vector<bool> {false, true}));
    auto ventas = platform::Database::open(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(ventas);
    // The single row keeps its first value: the stopped UPDATE changed nothing and the DELETE
    // after it did not run, which would have left the result empty.
    EXPECT_EQ(ventas->scalar(QStringLiteral("SELECT group_concat(N) FROM Guion")).toString(), QStringLiteral("Sur"));
    // The script is gone after the start although one statement was stopped, so the next start
    // does not run into the same endless statement. No "Auto_Ejecutado.sql" is left either.
    EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("Auto.sql"))));
    EXPECT_FALSE(platform::fileExists(folder.file(QStringLiteral("Auto_Ejecutado.sql"))));
}
