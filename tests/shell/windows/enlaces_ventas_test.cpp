/*
 * Checks that a ticket passes between the touch till and the desk document editor in both
 * directions, with the program's own links installed. The fixture clears the hooks and the editor
 * state, which are shared by the whole process, then installs the editor and the links, and clears
 * them again after each test. Each test presses the button that changes sides, runs the deferred
 * deletes and looks at the window that took over.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "foundation/rutas.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/frmTactil.h"
#include "shell/windows/enlaces_ventas.h"

using testing_support::click;
using testing_support::control;

namespace {

const QString kCerrarVentana = QStringLiteral("¿Está seguro de cerrar esta ventana?");

// The touch till and the desk editor as the program installs them, on the till's shop.
class EnlacesVentasTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        // The answer is stored beforehand so that this question does not come up among the
        // messages the tests count.
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(
            QStringLiteral("¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?"),
            QStringLiteral("Atención"), 1));
        frmTactil::Fija_Pantalla(QSize(1024 * 15, 768 * 15));
        // Emptied before the two installs below: done after them, it would drop the hooks they had
        // just set.
        Tactil::Ganchos() = {};
        Universal::Ganchos() = Universal::Servicios();
        Universal::Estado() = Universal::Estado_Editor();
        frmUniversal::Instala();
        Principal::Instala_Enlaces_Ventas();
    }
    void TearDown() override
    {
        delete frmTactil::Abierto();
        // Cleared before the unload, which runs here with no script to answer a closing question.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        // Windows waiting for a deferred delete must go while the hooks and the shop's data are
        // still there.
        testing_support::flushDeletes();
        frmTactil::Fija_Pantalla(QSize());
        Tactil::Ganchos() = {};
        Universal::Ganchos() = Universal::Servicios();
        TactilTest::TearDown();
    }
    // Trimmed, so the line end does not count: "0" once the till has handed over to the editor,
    // "1" once the editor has handed over to the till.
    static QString modo() { return QString::fromLatin1(testing_support::readFile(Basico::Ruta_Fichero("Modo_Tactil.ini")).trimmed()); }
};

// "No táctil" on a ticket with a line: the till saves it and the editor shows that ticket.
TEST_F(EnlacesVentasTest, LaCajaPasaSuTicketAlEditor)
{
    // -1 asks for a ticket not saved yet; the save further down gives it number 11.
    frmTactil* caja = frmTactil::Entrar(-1, 2025, QStringLiteral("A"));
    ASSERT_TRUE(caja);
    QApplication::setActiveWindow(caja);
    EXPECT_TRUE(control(caja, "Command11")->isEnabled());
    EXPECT_TRUE(control(caja, "lblNoTactil")->isEnabled());
    auto* visor = control<QLineEdit>(caja, "txtVisor");
    // The code and Return enter one line, the "Pan" looked for at the end in the editor's grid.
    visor->setText("A1");
    testing_support::key(visor, Qt::Key_Return);
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        click(control(caja, "Command11"));
        EXPECT_EQ(s.texts(), QStringList{kCerrarVentana});
    }
    testing_support::flushDeletes();
    EXPECT_FALSE(frmTactil::Abierto());
    EXPECT_EQ(modo(), "0");
    // The ticket is in the 2025 data as number 11, series A, so the editor shows a saved one and
    // not a copy of the till's screen.
    EXPECT_EQ(cabeceras(2025, "Numero, Serie").value(0), "11|A");
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    EXPECT_EQ(Universal::Estado().Nombre_Form, "Ticket");
    EXPECT_EQ(Universal::Estado().ID_Actual, 11);
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    EXPECT_EQ(control<QLineEdit>(editor, "txtNumero")->text(), "11");
    EXPECT_EQ(control<QComboBox>(editor, "cmbSerie")->currentText(), "A");
    EXPECT_EQ(control<platform::Grid>(editor, "Grid")->textMatrix(0, 2).trimmed(), "Pan");
}

// An empty ticket is not saved, and nothing is asked: the editor opens a new ticket of the
// till's year and series.
TEST_F(EnlacesVentasTest, UnTicketVacioAbreUnoNuevo)
{
    frmTactil* caja = frmTactil::Entrar(-1, 2025, QStringLiteral("A"));
    ASSERT_TRUE(caja);
    {
        // The script holds no answers: this path must reach the editor without a message.
        platform::MessageScript s;
        click(control(caja, "Command11"));
        EXPECT_TRUE(s.texts().isEmpty());
    }
    testing_support::flushDeletes();
    EXPECT_TRUE(cabeceras().isEmpty());
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    // Still unsaved (-1), although the editor already proposes 11, the next free number.
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_EQ(Universal::Estado().Ano_Actual, 2025);
    EXPECT_EQ(control<QComboBox>(editor, "cmbSerie")->currentText(), "A");
    EXPECT_EQ(control<QLineEdit>(editor, "txtNumero")->text(), "11");
}

// "Modo táctil" on the editor: the till opens on the editor's ticket number in its series.
TEST_F(EnlacesVentasTest, ElEditorPasaALaCaja)
{
    Basico::Abre_Tickets();
    // A QPointer turns null when the editor is destroyed, which is what the test checks after the
    // click; a plain pointer would be left dangling.
    QPointer<frmUniversal> editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    auto* boton = control<QPushButton>(editor, "Command14");
    ASSERT_TRUE(boton->isEnabled());
    // Copied now, because the text box goes away with the editor.
    const QString numero = control<QLineEdit>(editor, "txtNumero")->text();
    EXPECT_EQ(numero, "11");
    click(boton);
    testing_support::flushDeletes();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(modo(), "1");
    frmTactil* caja = frmTactil::Abierto();
    ASSERT_TRUE(caja);
    EXPECT_EQ(control<QLabel>(caja, "lblNumero")->text(), numero);
    EXPECT_EQ(control<QComboBox>(caja, "cmbSerie")->currentText(), "A");
    EXPECT_EQ(frmTactil::Ticket_Tactil().Ano, 2025);
}

} // namespace
