/*
 * Drives the menu and import windows as a user would, finding controls by name and clicking them,
 * then checks the panels, the lists, the messages and the rows left in the Piezas table. The menu
 * is filled from its file by Entrar, and a button opens the import window, which goes from
 * choosing the workbook (step 1) to matching fields with columns (step 2) and the run (step 3).
 * Message boxes are answered by a MessageScript that must exist before the click that raises them.
 * Each test starts from the files and the one row that the fixture's SetUp prepares.
 */
#include "importer_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "common/window_driver.h"
#include "dialogs/windows/listas_ficheros.h"
#include "importer/windows/frmMenu.h"
#include "importer/windows/frmRorozuz.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/twips.h"

using testing_support::click;
using testing_support::control;

namespace {

// Adds to the importer fixture a menu with two entries and the steps that several tests share:
// opening the window, choosing the workbook and adding a match.
class VentanasImportacionTest : public ImportacionTest {
protected:
    void SetUp() override
    {
        // Comes first, since the lines below work on the base fixture's database and data folder.
        ImportacionTest::SetUp();
        // One row is there beforehand, so the tests can see that it is left alone and that new
        // codes go on from 41.
        ejecuta(QStringLiteral("INSERT INTO Piezas (Codigo, Nombre, Stock, Activo) VALUES (41, 'Arandela', 1, 0)"));
        ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("piezas.txt")), lineasEjemplo()));
        ASSERT_TRUE(platform::writeLines(datos(QStringLiteral("falta.txt")),
                                         bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Color", "Color", 1, 0, 0, 0)));
        // Button 1 leads to a configuration that fits the table, button 2 to one naming the
        // missing field Color.
        ASSERT_TRUE(platform::writeLines(Rorozuz::Fichero_Menu(),
                                         {"Piezas", "Tienda.mdb", "Piezas", "piezas.txt", "Colores", "Tienda.mdb",
                                          "Piezas", "falta.txt"}));
    }

    // The import window opened by the menu's first button.
    frmRorozuz* abre(frmMenu& menu)
    {
        // Entrar has to run first: it makes the numbered buttons from the menu file. The pointer
        // returned is the menu's own and is null when the configuration was refused.
        menu.Entrar();
        click(control(&menu, QStringLiteral("cmdBoton(1)")));
        return menu.Importacion();
    }

    // The entries in the order shown, to compare with a plain list.
    static QStringList lista(QComboBox* combo)
    {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    }

    // Chooses a field and a column and adds the match.
    static void empareja(frmRorozuz* w, const QString& campo, const QString& columna)
    {
        auto* campos = control<QComboBox>(w, QStringLiteral("cmbCampos"));
        auto* columnas = control<QComboBox>(w, QStringLiteral("cmbColumnas"));
        // findText looks for the whole caption, so "Nombre" does not find "Nombre(*)". A caption
        // that is not in the list gives -1, which leaves nothing chosen.
        campos->setCurrentIndex(campos->findText(campo));
        columnas->setCurrentIndex(columnas->findText(columna));
        click(control(w, QStringLiteral("Picture2")));
    }

    // Step 1 accepted with the workbook of the data folder.
    void eligeLibro(frmRorozuz* w, const QString& nombre = QStringLiteral("libro.xlsx"))
    {
        // Opens the folder, types the name and accepts. The name may be wrong on purpose: step 1
        // then stays open, so callers check Paso afterwards.
        abreCarpeta(control<ListaCarpetas>(w, QStringLiteral("Dir1")), control<FileListBox>(w, QStringLiteral("File1")), m_datos.path());
        control<QLineEdit>(w, QStringLiteral("txtRuta"))->setText(nombre);
        click(control(w, QStringLiteral("CmdOk")));
    }

    // Top of a step's panel in twips. The panel in use is at 0 and the other is moved out of
    // sight, so the place tells which step is showing.
    int arriba(frmRorozuz* w, int panel) { return platform::geometryTwips(control(w, QStringLiteral("pctFrame(%1)").arg(panel))).top(); }
    // A panel out of sight below the window.
    static void fuera(frmRorozuz* w, int arriba) { EXPECT_GE(arriba, platform::geometryTwips(w).height()); }
};

} // namespace

TEST_F(VentanasImportacionTest, MenuButtonsAndHeight)
{
    frmMenu menu;
    menu.Entrar();
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Tipos de importación"));
    EXPECT_EQ(menu.Num_Entradas(), 2);
    // Two entries: 420 + 2 * 915 = 2250.
    EXPECT_EQ(platform::geometryTwips(&menu).height(), 2250);
    const QRect primero = platform::geometryTwips(control(&menu, QStringLiteral("cmdBoton(1)")));
    const QRect segundo = platform::geometryTwips(control(&menu, QStringLiteral("cmdBoton(2)")));
    // Left, top, width and height. The first button ends at 120 + 615 = 735, which leaves 300
    // before the second at 1035.
    EXPECT_EQ(primero, QRect(120, 120, 4815, 615));
    EXPECT_EQ(segundo.top(), 1035);
    EXPECT_EQ(control<QPushButton>(&menu, QStringLiteral("cmdBoton(2)"))->text(), QStringLiteral("Colores"));
    // Button 0 exists but is not shown; the entries are numbered from 1.
    EXPECT_FALSE(control(&menu, QStringLiteral("cmdBoton(0)"))->isVisible());

    // The file is emptied after the first menu has read it, so a second window is needed to see
    // the effect.
    ASSERT_TRUE(platform::writeLines(Rorozuz::Fichero_Menu(), {}));
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    frmMenu vacio;
    EXPECT_FALSE(vacio.Entrar());
    EXPECT_EQ(mensajes.texts(), QStringList {QStringLiteral("El fichero de tipos de importación imp_menu.ini de la carpeta "
                                                            "de datos no tiene ningún tipo de importación.")});
    EXPECT_EQ(vacio.Num_Entradas(), 0);
    // findChild gives null for a name that is not there, which is the result wanted here.
    EXPECT_EQ(vacio.findChild<QPushButton*>(QStringLiteral("cmdBoton(1)")), nullptr);
    EXPECT_FALSE(vacio.isVisible());
}

// A menu file that is not there is said missing, one there that cannot be read is said so; no
// empty menu is left on the screen after the message either way.
TEST_F(VentanasImportacionTest, AMissingMenuFileIsSaidMissing)
{
    const QString menu = Rorozuz::Fichero_Menu();
    // The order counts: the first case removes the menu file, and only then can the second make a
    // folder under that name.
    const struct {
        const char* caso;
        // Returns void because ASSERT_TRUE can only be used in functions that do.
        std::function<void()> prepara;
        QStringList dichos;
    } casos[] = {
        {"missing", [&] { ASSERT_TRUE(QFile::remove(menu)); },
         {QStringLiteral("No existe el fichero de tipos de importación imp_menu.ini en la carpeta de datos.")}},
        {"a folder under its name", [&] { ASSERT_TRUE(QDir().mkdir(menu)); },
         {QStringLiteral("El fichero %1 es una carpeta, no un fichero: se trata como un fichero dañado y no se lee. "
                         "Bórrelo o sustitúyalo por el fichero correcto.")
              .arg(menu),
          QStringLiteral("No se puede leer el fichero de tipos de importación imp_menu.ini de la carpeta de datos.")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara();
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        frmMenu ventana;
        EXPECT_FALSE(ventana.Entrar());
        // The folder gives two messages, first the one from reading the file and then the window's
        // own.
        EXPECT_EQ(mensajes.texts(), c.dichos);
        EXPECT_EQ(ventana.Num_Entradas(), 0);
        EXPECT_FALSE(ventana.isVisible());
    }
}

TEST_F(VentanasImportacionTest, AConfigurationNamingAMissingFieldIsRefused)
{
    frmMenu menu;
    menu.Entrar();
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    click(control(&menu, QStringLiteral("cmdBoton(2)")));
    EXPECT_EQ(mensajes.texts(), QStringList {"El campo Color no existe en la tabla Piezas de la base de datos Tienda.mdb. "
                                             "No se importará nada."});
    // The refusal comes before any import window is made.
    EXPECT_EQ(menu.Importacion(), nullptr);

    // An open window stays as it was.
    click(control(&menu, QStringLiteral("cmdBoton(1)")));
    frmRorozuz* w = menu.Importacion();
    ASSERT_NE(w, nullptr);
    // A text typed by hand serves as a marker: if the refused button had started the window over,
    // it would be gone.
    control<QLineEdit>(w, QStringLiteral("txtRuta"))->setText(QStringLiteral("algo.xlsx"));
    click(control(&menu, QStringLiteral("cmdBoton(2)")));
    EXPECT_EQ(menu.Importacion(), w);
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtRuta"))->text(), QStringLiteral("algo.xlsx"));
    // The same script is still in force, so the count is one message for each press of button 2.
    EXPECT_EQ(mensajes.texts().size(), 2);

    // A button pressed while the window is on step 2 starts it over at step 1.
    libro({{QStringLiteral("Tuerca"), 5}});
    abreCarpeta(control<ListaCarpetas>(w, QStringLiteral("Dir1")), control<FileListBox>(w, QStringLiteral("File1")), m_datos.path());
    control<QLineEdit>(w, QStringLiteral("txtRuta"))->setText(QStringLiteral("libro.xlsx"));
    click(control(w, QStringLiteral("CmdOk")));
    ASSERT_EQ(w->Paso, 2);
    auto* campos = control<QComboBox>(w, QStringLiteral("cmbCampos"));
    // Matches the first field with the first column, so that there is something to undo when the
    // window starts over.
    campos->setCurrentIndex(0);
    control<QComboBox>(w, QStringLiteral("cmbColumnas"))->setCurrentIndex(0);
    click(control(w, QStringLiteral("Picture2")));
    click(control(&menu, QStringLiteral("cmdBoton(1)")));
    EXPECT_EQ(menu.Importacion(), w);
    EXPECT_EQ(w->Paso, 1);
    // The matched field is back in the list and the grid keeps only its heading row.
    EXPECT_EQ(lista(campos), (QStringList {"Nombre(*)", "Stock"}));
    EXPECT_EQ(control<platform::Grid>(w, QStringLiteral("Grid2"))->rows(), 1);
}

TEST_F(VentanasImportacionTest, StepOneChecksTheFile)
{
    frmMenu menu;
    frmRorozuz* w = abre(menu);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importación de datos"));
    EXPECT_EQ(arriba(w, 0), 0);
    fuera(w, arriba(w, 1));
    // The content does not matter: the old format is told by the name. The same kind of content
    // under an .xlsx name is reported as unreadable in a later test.
    testing_support::writeFile(datos(QStringLiteral("viejo.xls")), "x");
    libro({{QStringLiteral("Tuerca"), 5}});
    // The three checks on the name: nothing typed, a file that does not exist, and a workbook in
    // the old format.
    const struct {
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {"", "Se ha de seleccionar el fichero a importar."},
        {"no_hay.xlsx", "El fichero indicado no existe."},
        {"viejo.xls", "Los libros de Excel antiguos (.xls) no se pueden importar. Guarde el libro como libro de Excel "
                      "(.xlsx) e impórtelo de nuevo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        eligeLibro(w, QString::fromUtf8(c.nombre));
        EXPECT_EQ(mensajes.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        // A refused file leaves the window on step 1, which lets the loop go on with the same
        // window.
        EXPECT_EQ(w->Paso, 1);
    }
    // A click in the file list names the file; the folder list's folder is where it is looked for.
    auto* ficheros = control<FileListBox>(w, QStringLiteral("File1"));
    abreCarpeta(control<ListaCarpetas>(w, QStringLiteral("Dir1")), control<FileListBox>(w, QStringLiteral("File1")), m_datos.path());
    ASSERT_TRUE(ficheros->setFileName(QStringLiteral("libro.xlsx")));
    // Selecting the file from code does not send the click signal, so it is sent by hand to run
    // what a mouse click would.
    emit ficheros->itemClicked(ficheros->currentItem());
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtRuta"))->text(), QStringLiteral("libro.xlsx"));
    click(control(w, QStringLiteral("CmdOk")));
    EXPECT_EQ(w->Paso, 2);
    // The folder and the typed name joined into a full path.
    EXPECT_EQ(w->Ruta_Libro, datos(QStringLiteral("libro.xlsx")));
}

// The example through the window: the preview, the matching and its checks, the question, the run.
TEST_F(VentanasImportacionTest, MatchingAndRun)
{
    frmMenu menu;
    frmRorozuz* w = abre(menu);
    ASSERT_NE(w, nullptr);
    // The second row has no name, and Nombre is a required field, so the run has one row to reject
    // between two good ones.
    libro({{QStringLiteral("Tuerca"), 5}, {QVariant(), 3}, {QStringLiteral("Perno"), 2}});
    eligeLibro(w);
    ASSERT_EQ(w->Paso, 2);
    EXPECT_EQ(arriba(w, 1), 0);
    fuera(w, arriba(w, 0));

    auto* vista = control<platform::Grid>(w, QStringLiteral("Grid"));
    // The preview has a fixed size whatever the workbook holds: a heading row and 100 rows, a
    // column of row numbers and 50 columns. The cells of the workbook therefore start at (1, 1).
    EXPECT_EQ(vista->rows(), 101);
    EXPECT_EQ(vista->cols(), 51);
    EXPECT_EQ(vista->textMatrix(0, 50), QStringLiteral("Col.50"));
    EXPECT_EQ(vista->textMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(vista->textMatrix(1, 1), QStringLiteral("Tuerca"));
    EXPECT_EQ(vista->textMatrix(1, 2), QStringLiteral("5"));
    EXPECT_EQ(vista->textMatrix(2, 1), QString());

    auto* campos = control<QComboBox>(w, QStringLiteral("cmbCampos"));
    auto* columnas = control<QComboBox>(w, QStringLiteral("cmbColumnas"));
    auto* rejilla = control<platform::Grid>(w, QStringLiteral("Grid2"));
    EXPECT_EQ(lista(campos), (QStringList {"Nombre(*)", "Stock"}));
    EXPECT_EQ(lista(columnas).size(), 10);
    {
        // The block ends the script's life here, so these messages do not mix with those of the
        // scripts further down.
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        click(control(w, QStringLiteral("Picture2")));   // nothing chosen
        click(control(w, QStringLiteral("CmdOk")));      // Nombre not matched
        EXPECT_EQ(mensajes.texts(), (QStringList {"Se ha de seleccionar el campo y su columna correspondiente.",
                                                  "Es preciso fijar la correspondencia de Nombre(*)"}));
        EXPECT_EQ(w->Paso, 2);
    }
    // Stock is matched first and takes row 1 of the grid, Nombre(*) row 2. Each match takes its
    // field and its column out of the lists, so with Col.1 and Col.10 gone the columns start at
    // Col.2.
    empareja(w, QStringLiteral("Stock"), QStringLiteral("Col.10"));
    empareja(w, QStringLiteral("Nombre(*)"), QStringLiteral("Col.1"));
    EXPECT_EQ(rejilla->rows(), 3);
    EXPECT_EQ(rejilla->textMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(rejilla->textMatrix(2, 1), QStringLiteral("Nombre(*)"));
    EXPECT_TRUE(lista(campos).isEmpty());
    EXPECT_EQ(lista(columnas).first(), QStringLiteral("Col.2"));
    EXPECT_EQ(campos->currentIndex(), -1);

    // Stock's match taken back: Col.10 goes before Col.2 (compared as text).
    rejilla->setRow(1);
    // Takes back the match in the grid's current row, which is why the row is set just before.
    click(control(w, QStringLiteral("Picture1")));
    EXPECT_EQ(rejilla->rows(), 2);
    EXPECT_EQ(lista(campos), QStringList {"Stock"});
    EXPECT_EQ(lista(columnas).mid(0, 2), (QStringList {"Col.10", "Col.2"}));
    // Matched again, now with the column that holds the numbers; Col.10 is empty in this workbook.
    empareja(w, QStringLiteral("Stock"), QStringLiteral("Col.2"));

    {
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::No);
        click(control(w, QStringLiteral("CmdOk")));
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Se va a proceder a realizar la importación de datos. Se "
                                                           "recomienda previamente realizar una copia de seguridad\r\n"
                                                           "¿Desea continuar con la importación de datos?"));
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(w->Paso, 2);
        // Answering No loses nothing: the heading and both matches are still there, and the next
        // click on CmdOk can run with them.
        EXPECT_EQ(rejilla->rows(), 3);
    }
    platform::MessageScript mensajes;
    // Answers are used in the order given: Yes to the question before the run, Ok to the notice at
    // its end.
    mensajes.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
    click(control(w, QStringLiteral("CmdOk")));
    EXPECT_EQ(w->Paso, 3);
    // Code, name, stock and Activo. The new codes go on from 41, and the rejected row uses up
    // none: Perno gets 43.
    EXPECT_EQ(piezas(), (QStringList {"41|Arandela|1|0", "42|Tuerca|5|1", "43|Perno|2|1"}));
    auto* errores = control<QPlainTextEdit>(w, QStringLiteral("txtErrores"));
    EXPECT_FALSE(errores->isHidden());
    // Records are counted from 1 at the first row of the workbook, which is data and not a
    // heading.
    EXPECT_EQ(errores->toPlainText(), QStringLiteral("El registro 2 no fue importado porque el campo Nombre estaba vacío."));
    ASSERT_EQ(mensajes.shown().size(), 2u);
    EXPECT_EQ(mensajes.shown()[1].text,
              QStringLiteral("La importación concluyó, habiéndose producido algunos errores. Revise éstos."));
    EXPECT_EQ(mensajes.shown()[1].title, QStringLiteral("Atención "));
    // The counter includes the rejected row, so it ends at 3 although two rows were added.
    EXPECT_EQ(control<QLabel>(w, QStringLiteral("Label6"))->text(), QStringLiteral("Importando registro 3"));
    // Once the run is over, CmdOk gives way to Command7.
    EXPECT_TRUE(control(w, QStringLiteral("CmdOk"))->isHidden());
    EXPECT_FALSE(control(w, QStringLiteral("Command7"))->isHidden());
}

// The preview shows the start of each cell's text: 5,000 cells of the longest text a cell holds
// take no more room than that; a workbook it cannot read is told and leaves step 1 open.
TEST_F(VentanasImportacionTest, PreviewShowsTheStartOfLongTexts)
{
    frmMenu menu;
    frmRorozuz* w = abre(menu);
    ASSERT_NE(w, nullptr);
    QString largo;
    // Counting numbers make the text differ from place to place, so a piece taken from the wrong
    // position would not match. The loop may run a little past the limit, and truncate brings it
    // to exactly 32767.
    for (int i = 0; largo.size() < 32767; ++i)
        largo += QStringLiteral("%1 ").arg(i);
    largo.truncate(32767);
    // 120 rows by 60 columns, more than the 100 by 50 of the preview, so the grid is filled and
    // the rest has to be left out.
    libro(std::vector<platform::SheetRow>(120, platform::SheetRow(60, largo)));
    eligeLibro(w);
    ASSERT_EQ(w->Paso, 2);
    auto* vista = control<platform::Grid>(w, QStringLiteral("Grid"));
    // The first cell, the last one and one in between; each shows the first 1000 characters.
    for (const auto& [fila, columna] : {std::pair {1, 1}, {100, 50}, {37, 12}}) {
        EXPECT_EQ(vista->textMatrix(fila, 0), QString::number(fila));
        EXPECT_EQ(vista->textMatrix(fila, columna), largo.left(1000));
    }

    testing_support::writeFile(datos(QStringLiteral("roto.xlsx")), "no es un libro");
    // Pressing the button again starts the import over at step 1, although the window had reached
    // step 2.
    frmRorozuz* otra = abre(menu);
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    eligeLibro(otra, QStringLiteral("roto.xlsx"));
    ASSERT_EQ(mensajes.texts().size(), 1);
    // Only the start is fixed; the whole text is printed if the check fails.
    EXPECT_TRUE(mensajes.texts()[0].startsWith(QStringLiteral("No se puede leer el libro"))) << mensajes.texts()[0].toStdString();
    EXPECT_EQ(otra->Paso, 1);
}

// Closing the menu while a run goes on ends it keeping nothing, and the import window closes.
TEST_F(VentanasImportacionTest, ClosingTheMenuMidRunKeepsNothing)
{
    // The menu lives on the heap so that the timer below can be tied to it. The QPointer to the
    // import window turns null by itself when that window is deleted.
    auto menu = std::make_unique<frmMenu>();
    QPointer<frmRorozuz> w = abre(*menu);
    ASSERT_TRUE(w);
    libro({{QStringLiteral("Tuerca"), 5}, {QStringLiteral("Perno"), 2}});
    eligeLibro(w);
    // Stock is left unmatched, which is allowed because its caption has no "(*)".
    empareja(w, QStringLiteral("Nombre(*)"), QStringLiteral("Col.1"));
    platform::MessageScript mensajes;
    // One answer only, for the question: a run that is cut short is expected to end without a
    // closing notice.
    mensajes.answer(platform::MsgResult::Yes);
    // Set before the click, which does not return until the run has ended. The timer fires when
    // events are next handled, and that happens inside the run.
    QTimer::singleShot(0, menu.get(), [&] { menu->close(); });
    click(control(w, QStringLiteral("CmdOk")));
    // Only the row from SetUp is left: nothing of the unfinished run was kept.
    EXPECT_EQ(piezas(), QStringList {"41|Arandela|1|0"});
    // The window is deleted later, through the event queue, so the pending deletions have to be
    // carried out before the pointer is checked.
    testing_support::flushDeletes();
    EXPECT_TRUE(w.isNull());
}
