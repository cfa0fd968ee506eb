/*
 * Checks the window that edits the command line to run at start-up, kept as one line in
 * Ejecuta.ini in the program folder. The tests write the file, open the window through abre, act
 * on it by key or button and then read the file back. The window is not modal: it stays open after
 * Entrar returns, and a QPointer tells whether it has been closed and deleted. Accepting replaces
 * the file, leaving keeps it, and a refused line keeps both the file and the open window.
 */
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/messages.h"
#include "shell/windows/frmEjecuta.h"
#include "shell_fixture.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Built afresh for each case, so an Ejecuta.ini written by one case cannot be seen by the next.
// Both folders must outlive the window that works on them.
struct Entorno {
    testing_support::TempDataFolder datos;
    testing_support::TempProgramFolder programa;
    QString ini() const { return programa.file(QStringLiteral("Ejecuta.ini")); }
};

// Opens the window and hands back its box.
QLineEdit* abre(QPointer<frmEjecuta>& ventana)
{
    // The QPointer belongs to the caller and turns null by itself when the window is deleted,
    // which is how the tests detect closing.
    ventana = frmEjecuta::Entrar();
    return control<QLineEdit>(ventana, "Text1");
}

} // namespace

TEST(frmEjecuta, ShowsTheFirstStoredLine)
{
    // A missing file and an empty one both give an empty box. With two lines stored, "prog -a" is
    // shown without its line ending and "otro" is left out.
    const struct {
        const char* fichero;   // nullptr: no "Ejecuta.ini"
        const char* caja;
    } casos[] = {{nullptr, ""}, {"", ""}, {"prog -a\r\notro\r\n", "prog -a"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        Entorno e;
        if (c.fichero)
            writeFile(e.ini(), c.fichero);
        QPointer<frmEjecuta> ventana;
        EXPECT_EQ(abre(ventana)->text(), QString::fromUtf8(c.caja));
        EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Ejecución al inicio"));
        key(ventana, Qt::Key_Escape);
        // Closing leaves the deletion pending; it has to be carried out here before the pointer
        // can be expected to be null.
        testing_support::flushDeletes();
        EXPECT_TRUE(ventana.isNull());
    }
}

TEST(frmEjecuta, AcceptWritesTheOneLineLeaveWritesNothing)
{
    const struct {
        const char* accion;   // a key or a button
        bool graba;
    } casos[] = {{"F6", true}, {"Enter", true}, {"cmdOk", true}, {"Esc", false}, {"Command7", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        Entorno e;
        // Two lines are stored first, so that accepting is seen to replace the whole file and not
        // just its first line.
        writeFile(e.ini(), "viejo\r\notra\r\n");
        QPointer<frmEjecuta> ventana;
        abre(ventana)->setText(QStringLiteral("nuevo -x \"dos palabras\""));
        const QString accion = QString::fromLatin1(c.accion);
        if (accion == QLatin1String("F6"))
            key(ventana, Qt::Key_F6);
        else if (accion == QLatin1String("Enter"))
            key(ventana, Qt::Key_Return);
        else if (accion == QLatin1String("Esc"))
            key(ventana, Qt::Key_Escape);
        else
            click(control(ventana, accion));
        testing_support::flushDeletes();
        EXPECT_TRUE(ventana.isNull());
        EXPECT_EQ(readFile(e.ini()), c.graba ? QByteArray("nuevo -x \"dos palabras\"\r\n") : QByteArray("viejo\r\notra\r\n"));
    }
    // An empty box stores an empty line.
    Entorno e;
    // Clearing the box does not remove the file: the old line is replaced by a bare CRLF.
    writeFile(e.ini(), "viejo\r\n");
    QPointer<frmEjecuta> ventana;
    abre(ventana)->clear();
    key(ventana, Qt::Key_F6);
    testing_support::flushDeletes();
    EXPECT_EQ(readFile(e.ini()), QByteArray("\r\n"));
}

// A refused change is told, writes nothing and keeps the box as typed.
TEST(frmEjecuta, RefusedWithoutTheRightOrForAProgramOfTheDataFolder)
{
    // %1 takes the program as typed, without its arguments: for "copia.bat -x" the message names
    // the path up to "copia.bat". A relative path is also quoted as it was written.
    const QString enDatos = QStringLiteral(
        "El programa %1 está en la carpeta de datos, que comparten todos los puestos: no se ejecuta al inicio. "
        "Instálelo en la carpeta del programa o en una carpeta del sistema.");
    // The table can only name the kind of line, because the real paths are known once the
    // temporary folders of the round exist.
    enum class Linea { Nombre, EnDatos, RelativaADatos };
    const struct {
        const char* caso;
        const char* perfil;
        Linea linea;
        bool sinDerecho;
    } casos[] = {
        {"no right 8 while another seller holds it", "11111110111", Linea::Nombre, true},
        {"a program of the data folder", "", Linea::EnDatos, false},
        {"the data folder by a relative path", "", Linea::RelativaADatos, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Entorno e;
        // Jefe has all eleven rights, which must not help the current profile: "11111110111" has
        // its one 0 in the eighth place. The other two cases use an empty profile, which passes
        // the check for the right and so reaches the check on the folder.
        shell_testing::creaVentas(e.datos, {{QStringLiteral("Jefe"), QStringLiteral("11111111111"), QString()}});
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        const QString programa = c.linea == Linea::Nombre ? QStringLiteral("prog")
                                 : c.linea == Linea::EnDatos
                                     ? e.datos.file(QStringLiteral("copia.bat"))
                                     : QDir(e.programa.path()).relativeFilePath(e.datos.file(QStringLiteral("copia")));
        const QString linea = programa + QStringLiteral(" -x");
        writeFile(e.ini(), "viejo\r\n");
        QPointer<frmEjecuta> ventana;
        abre(ventana)->setText(linea);
        // The answer is queued before F6 is sent, because the message comes up while the key is
        // being handled.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        key(ventana, Qt::Key_F6);
        EXPECT_EQ(script.texts(), QStringList{c.sinDerecho ? QStringLiteral("No tiene permiso para realizar esta operación.")
                                                           : enDatos.arg(programa)});
        EXPECT_FALSE(ventana.isNull());
        EXPECT_EQ(control<QLineEdit>(ventana, "Text1")->text(), linea);
        EXPECT_EQ(readFile(e.ini()), QByteArray("viejo\r\n"));
        // The refused window is still open, so it is deleted by hand while its folders still
        // exist.
        delete ventana;
        // The profile is global and would otherwise carry over into the next case and later tests.
        Basico::Perfil_Actual.clear();
    }
}
