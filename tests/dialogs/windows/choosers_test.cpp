/*
 * Drives the modal file choosers, and the folder and file lists inside them, the way a user would,
 * and checks the path that comes back. A chooser call returns only when its window closes, so a
 * ModalAction is set up first: its lambda receives the window, finds the widgets by object name,
 * acts on them and ends by closing the window. A MessageScript holds the answers for message boxes
 * and keeps what was shown. Paths are compared with a temporary data folder, which is also where
 * the choosers open when they are given no start folder.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/windows/frmFileOpen.h"
#include "dialogs/windows/frmFoto.h"
#include "dialogs/windows/frmRuta2.h"
#include "dialogs/windows/listas_ficheros.h"
#include "platform/messages.h"

using testing_support::click;
using testing_support::control;
using testing_support::doubleClick;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// The parent folders are made first because opening a file for writing does not create them;
// mkpath also succeeds when they already exist.
void crea(const QString& ruta)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    testing_support::writeFile(ruta);
}

// A data folder with two pictures, a text file, a hidden file and a subfolder.
struct CarpetaFotosElegir : testing_support::TempDataFolder {
    CarpetaFotosElegir()
    {
        // The names are chosen for the filters and the sorting: b.JPG is created before a.jpg and
        // has an upper-case extension, .oculta.jpg matches *.jpg but is hidden, and fotos/c.bmp
        // shows up only after the subfolder is opened.
        for (const char* f : {"b.JPG", "a.jpg", "notas.txt", ".oculta.jpg", "fotos/c.bmp"})
            crea(file(f));
    }
    // cleanPath removes a trailing separator, so the tests can append "/b.JPG" without getting two
    // slashes.
    QString raiz() const { return QDir::cleanPath(path()); }
};

} // namespace

TEST(frmRuta2, ListsTheDataFolderAndAcceptsTheChosenFile)
{
    CarpetaFotosElegir carpeta;
    // The button, F6 and a double click must all accept the same file. The window is opened anew
    // in each round, so each round needs its own ModalAction.
    for (const char* como : {"cmdOk", "F6", "doble"}) {
        ModalAction accion([&carpeta, como](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Selección de Archivo"));
            auto* ficheros = control<FileListBox>(w, "File1");
            EXPECT_EQ(control<ListaCarpetas>(w, "Dir1")->path(), carpeta.raiz());
            // b.JPG is listed although the pattern says *.jpg, so the match ignores case.
            // notas.txt is left out by the pattern, .oculta.jpg for being hidden.
            EXPECT_EQ(testing_support::entries(ficheros), QStringList({"a.jpg", "b.JPG"}));
            // Row 1 is b.JPG. Taking the second row makes the test fail if the window simply
            // returned the first file.
            ficheros->setCurrentRow(1);
            if (QString(como) == "doble")
                doubleClick(ficheros, 1);
            else if (QString(como) == "F6")
                key(ficheros, Qt::Key_F6);
            else
                click(control(w, como));
        });
        EXPECT_EQ(frmRuta2::Selecciona("*.bmp;*.jpg;*.jpeg"), carpeta.raiz() + "/b.JPG") << como;
    }
}

TEST(frmRuta2, NothingChosenIsRefusedAndCancelGivesNothing)
{
    CarpetaFotosElegir carpeta;
    platform::MessageScript guion;
    // One answer is queued for the one message expected, the refusal of an empty choice.
    guion.answer(platform::MsgResult::Ok);
    ModalAction accion([](QWidget* w) {
        auto* ficheros = control<FileListBox>(w, "File1");
        // Without a pattern the text file is listed too, but the hidden picture still is not.
        EXPECT_EQ(testing_support::entries(ficheros), QStringList({"a.jpg", "b.JPG", "notas.txt"}));
        // No row has been selected yet, so accepting must show the message and leave the window
        // open for another try.
        click(control(w, "cmdOk"));
        EXPECT_TRUE(w->isVisible());
        // A folder opened in the folder list moves the file list.
        auto* carpetas = control<ListaCarpetas>(w, "Dir1");
        const auto fotos = carpetas->findItems("fotos", Qt::MatchEndsWith);
        ASSERT_EQ(fotos.size(), 1);
        // The signal is emitted by hand in place of a user's activation; the file list has to
        // follow through its link with the folder list.
        emit carpetas->itemActivated(fotos.first());
        EXPECT_EQ(testing_support::entries(ficheros), QStringList({"c.bmp"}));
        key(w, Qt::Key_Escape);
    });
    // Escape gives an empty string, the same value for a caller as no file at all.
    EXPECT_EQ(frmRuta2::Selecciona(), "");
    // The count is asserted, not just expected, because the next lines index the first message.
    ASSERT_EQ(guion.shown().size(), 1u);
    EXPECT_EQ(guion.shown()[0].text, "Ha de seleccionar un archivo.");
    EXPECT_EQ(guion.shown()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(guion.shown()[0].title, platform::defaultTitle());
}

TEST(frmFileOpen, JoinsTheFolderAndTheTypedName)
{
    CarpetaFotosElegir carpeta;
    // Each case types nombre, leaves the window through como and expects resultado. None of these
    // names exists in the fixture, nor does the folder "sub", so the chooser must accept names of
    // files still to be created. A backslash typed by the user becomes '/', and Escape or Command2
    // drops the name already typed.
    const struct {
        const char* nombre;
        const char* como;
        QString resultado;
    } casos[] = {
        {"lista.csv", "Enter", carpeta.raiz() + "/lista.csv"},
        {"lista.csv", "F6", carpeta.raiz() + "/lista.csv"},
        {"lista", "Command1", carpeta.raiz() + "/lista"},            // no extension added
        {"sub\\lista.csv", "Enter", carpeta.raiz() + "/sub/lista.csv"},
        {"lista.csv", "Esc", ""},
        {"lista.csv", "Command2", ""},
    };
    for (const auto& caso : casos) {
        ModalAction accion([&caso](QWidget* w) {
            EXPECT_TRUE(w->windowTitle().isEmpty());
            auto* nombre = control<QLineEdit>(w, "txtFile");
            nombre->setText(caso.nombre);
            const QString como = caso.como;
            // The keys go to the text box, where the focus is while typing, so the window must
            // react to them from there.
            if (como == "Enter")
                key(nombre, Qt::Key_Return);
            else if (como == "F6")
                key(nombre, Qt::Key_F6);
            else if (como == "Esc")
                key(nombre, Qt::Key_Escape);
            else
                click(control(w, como));
        });
        EXPECT_EQ(frmFileOpen::Devuelve_Fichero(carpeta.path()), caso.resultado) << caso.nombre << caso.como;
    }
}

TEST(frmFileOpen, EmptyNameIsRefused)
{
    CarpetaFotosElegir carpeta;
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    ModalAction accion([](QWidget* w) {
        click(control(w, "Command1"));
        EXPECT_TRUE(w->isVisible());
        // The refusal keeps the window open, so it has to be cancelled here or Devuelve_Fichero
        // would not return.
        click(control(w, "Command2"));
    });
    EXPECT_EQ(frmFileOpen::Devuelve_Fichero(""), "");
    ASSERT_EQ(guion.shown().size(), 1u);
    EXPECT_EQ(guion.shown()[0].text, "El nombre del fichero es obligatorio.");
    EXPECT_EQ(guion.shown()[0].title, QString::fromUtf8("Atención"));
    EXPECT_EQ(guion.shown()[0].icon, platform::MsgIcon::Exclamation);
}

TEST(frmFileOpen, FileClickFolderChangeAndTheHomeLink)
{
    CarpetaFotosElegir carpeta;
    ModalAction accion([&carpeta](QWidget* w) {
        auto* carpetas = control<ListaCarpetas>(w, "Dir1");
        auto* ficheros = control<FileListBox>(w, "File1");
        auto* nombre = control<QLineEdit>(w, "txtFile");
        // Without a start folder the lists open on the program folder.
        EXPECT_EQ(carpetas->path(), carpeta.raiz());
        ficheros->setCurrentRow(0);
        // setCurrentRow changes the row but does not emit itemClicked, so the click is emitted
        // separately; it is what copies the file name into the text box.
        emit ficheros->itemClicked(ficheros->item(0));
        EXPECT_EQ(nombre->text(), "a.jpg");
        // A change of folder empties the name, since a.jpg belonged to the folder just left.
        abreCarpeta(carpetas, ficheros, carpeta.raiz() + "/fotos");
        EXPECT_EQ(nombre->text(), "");
        // The root: a single '/' before the name.
        abreCarpeta(carpetas, ficheros, "/");
        // The name is set after the move to the root, because changing folder would have cleared
        // it.
        nombre->setText("lista.csv");
        auto* enlace = control<QLabel>(w, "Label1");
        EXPECT_EQ(enlace->text(), QDir::homePath());
        click(control(w, "Command1"));
    });
    // Folder "/" and name "lista.csv" must give "/lista.csv", not "//lista.csv".
    EXPECT_EQ(frmFileOpen::Devuelve_Fichero(""), "/lista.csv");

    // The second window starts in the data folder, so the jump to the home folder made by the
    // label can be seen.
    ModalAction casa([](QWidget* w) {
        click(control(w, "Label1"));
        EXPECT_EQ(control<ListaCarpetas>(w, "Dir1")->path(), QDir::cleanPath(QDir::homePath()));
        key(w, Qt::Key_Escape);
    });
    EXPECT_EQ(frmFileOpen::Devuelve_Fichero(carpeta.path()), "");
}

TEST(ListasFicheros, BothListsOpenOnlyAReadableFolder)
{
    CarpetaFotosElegir carpeta;
    ListaCarpetas carpetas;
    FileListBox ficheros;
    // The lists are used here without a window, so the test makes the link itself; it is needed
    // for the activation further down to move the file list.
    enlazaListas(&carpetas, &ficheros);
    ASSERT_TRUE(abreCarpeta(&carpetas, &ficheros, carpeta.path()));
    // A path that does not exist and a path that is a file both return false, and both lists stay
    // on the folder they had.
    EXPECT_FALSE(abreCarpeta(&carpetas, &ficheros, carpeta.file("no_existe")));
    EXPECT_FALSE(abreCarpeta(&carpetas, &ficheros, carpeta.file("a.jpg")));
    EXPECT_EQ(carpetas.path(), carpeta.raiz());
    EXPECT_EQ(ficheros.path(), carpeta.raiz());
    // Opening an entry of the folder list moves the file list.
    emit carpetas.itemActivated(carpetas.item(carpetas.count() - 1));
    EXPECT_EQ(ficheros.path(), carpeta.raiz() + "/fotos");
    EXPECT_EQ(testing_support::entries(&ficheros), QStringList({"c.bmp"}));

    // The separator is added unless the folder already ends in one, as "/" does. An empty name
    // still gives the folder with its final '/'.
    EXPECT_EQ(rutaCompleta("/fotos", "a.jpg"), "/fotos/a.jpg");
    EXPECT_EQ(rutaCompleta("/", "a.jpg"), "/a.jpg");
    EXPECT_EQ(rutaCompleta("/fotos", ""), "/fotos/");
}

// The drives come from the folder chooser's list (mount points). Choosing another drive opens
// its root in the folder and file lists; a drive that cannot be read leaves them, and the drive
// shown, where they were; going back to a drive opens the folder last shown there.
TEST(Choosers, DriveListMovesTheFolderAndFileLists)
{
    CarpetaFotosElegir carpeta;
    QTemporaryDir otra;
    crea(otra.path() + "/d.jpg");
    const QString otraRaiz = QDir::cleanPath(otra.path());
    // The list of drives is replaced by three folders: the data folder, a second temporary one and
    // one that does not exist, which plays the unreadable drive. The lambda captures local
    // variables by reference, so it must be removed before the test ends.
    frmDir::Fija_Unidades([&] { return QStringList{carpeta.raiz(), otraRaiz, "/no/existe"}; });
    const struct {
        const char* ventana;
        std::function<void()> abre;
        QString unidad;   // the drive shown at the start
    } casos[] = {
        {"frmRuta2", [] { frmRuta2::Selecciona(); }, carpeta.raiz()},
        {"frmFileOpen", [&] { frmFileOpen::Devuelve_Fichero(carpeta.path()); }, carpeta.raiz()},
        {"frmFoto", [] { frmFoto::Elige(nullptr, QString()); }, carpeta.raiz()},
        {"frmFoto on a picture", [&] { frmFoto::Elige(nullptr, otraRaiz + "/d.jpg"); }, otraRaiz},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ventana);
        ModalAction accion([&](QWidget* w) {
            auto* unidades = control<QComboBox>(w, "Drive1");
            auto* carpetas = control<ListaCarpetas>(w, "Dir1");
            auto* ficheros = control<FileListBox>(w, "File1");
            EXPECT_EQ(unidades->currentText(), caso.unidad);
            // The last case starts on drive 1, the others on drive 0; after this line all of them
            // are on drive 0.
            unidades->setCurrentIndex(0);
            // Leaving the root of drive 0 lets the return at the end tell "last folder shown" from
            // "root of the drive".
            abreCarpeta(carpetas, ficheros, carpeta.raiz() + "/fotos");
            unidades->setCurrentIndex(1);
            EXPECT_EQ(carpetas->path(), otraRaiz);
            EXPECT_EQ(ficheros->path(), otraRaiz);
            EXPECT_EQ(testing_support::entries(ficheros), QStringList({"d.jpg"}));
            // Drive 2 cannot be opened, so the combo box itself must go back to the previous drive
            // along with the lists.
            unidades->setCurrentIndex(2);
            EXPECT_EQ(carpetas->path(), otraRaiz);
            EXPECT_EQ(unidades->currentText(), otraRaiz);
            unidades->setCurrentIndex(0);
            EXPECT_EQ(carpetas->path(), carpeta.raiz() + "/fotos");
            EXPECT_EQ(testing_support::entries(ficheros), QStringList({"c.bmp"}));
            key(w, Qt::Key_Escape);
        });
        caso.abre();
        // The checks are inside the lambda, so a window that did not open would pass unnoticed
        // without this one.
        EXPECT_TRUE(accion.ran());
    }
    // Takes out the replaced drive list, which refers to variables about to be destroyed and would
    // otherwise reach later tests.
    frmDir::Fija_Unidades(nullptr);
}
