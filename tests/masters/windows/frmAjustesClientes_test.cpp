/*
 * Drives the settings windows for customer fields and for loyalty through their named controls,
 * then compares the ini files they save byte for byte. Entrar opens a window from the file in the
 * test's folder, a click or key changes it, and accepting writes the file that the next Entrar and
 * the ConfClientes and Fidelizacion functions read. Closed windows are deleted later, so
 * flushDeletes has to run before checking that Abierta returns null. The last test measures the
 * loyalty window's layout inside the main window.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/windows/formularios.h"
#include "shell/windows/MDIPrinc.h"
#include "masters/ConfClientes.h"
#include "masters/Fidelizacion.h"
#include "masters/clientes_fixture.h"
#include "masters/windows/frmConfClientes.h"
#include "masters/windows/frmFidelizacion.h"
#include "platform/windows/twips.h"

using namespace testing_support;

namespace {

class frmAjustesClientesTest : public ClientesTest {
protected:
    // Removes windows that a failed assertion left open, so the next test does not find them
    // through Abierta. Deleting a null pointer does nothing, so windows already closed need no
    // check.
    void TearDown() override
    {
        delete frmConfClientes::Abierta();
        delete frmFidelizacion::Abierta();
        flushDeletes();
    }
};

TEST_F(frmAjustesClientesTest, CamposPersonalizados)
{
    // Each field takes four lines: name, date flag, warn flag and days. Eight lines therefore make
    // two fields, and the comma stays part of the first name. Flags are read with or without
    // surrounding spaces.
    escribe("ConfClientes.ini", "Color, tono\r\n 0 \r\n 0 \r\n0\r\nAlta\r\n1\r\n 1 \r\n5\r\n");
    frmConfClientes* v = frmConfClientes::Entrar();
    EXPECT_EQ(v->windowTitle(), "Configuración campos de clientes");
    auto* combo = control<QComboBox>(v, "Combo1");
    EXPECT_EQ(combo->currentText(), "2");
    EXPECT_EQ(control<QLineEdit>(v, "Text1(0)")->text(), "Color, tono");
    EXPECT_FALSE(control<QLineEdit>(v, "Text2(0)")->isVisibleTo(v));
    EXPECT_TRUE(control<QLineEdit>(v, "Text2(1)")->isVisibleTo(v));
    EXPECT_EQ(control<QLineEdit>(v, "Text2(1)")->text(), "5");
    // The left column only (never narrower than its controls need).
    const int estrecha = platform::geometryTwips(v).width();
    // The narrow width depends on the controls, so it is measured and kept for comparison; 13170
    // twips is the full width with both columns.
    EXPECT_LT(estrecha, 13170);

    v->Numero_Campos(6);
    // Index 5 is the sixth field, which needs the right column and so the full width.
    EXPECT_TRUE(control<QLineEdit>(v, "Text1(5)")->isVisibleTo(v));
    EXPECT_EQ(platform::geometryTwips(v).width(), 13170);
    v->Numero_Campos(2);
    EXPECT_EQ(platform::geometryTwips(v).width(), estrecha);

    // Unticking the date hides the warn row and puts 0 in the days.
    click(control<QCheckBox>(v, "Check1(1)"));
    EXPECT_FALSE(control<QLineEdit>(v, "Text2(1)")->isVisibleTo(v));
    EXPECT_EQ(control<QLineEdit>(v, "Text2(1)")->text(), "0");
    // Ticking the date again brings the row back, but the 5 days are lost: the saved file ends in
    // 0.
    click(control<QCheckBox>(v, "Check1(1)"));
    EXPECT_TRUE(control<QLineEdit>(v, "Text2(1)")->isVisibleTo(v));
    click(control<QCheckBox>(v, "Check2(1)"));
    control<QLineEdit>(v, "Text1(1)")->setText("Cumpleaños");
    click(control<QPushButton>(v, "cmdOk"));
    flushDeletes();
    EXPECT_FALSE(frmConfClientes::Abierta());
    // The file is Latin-1, with one byte for the ñ, so the expected text is converted from UTF-8
    // first. Flags are written with a space on each side, even those read without.
    EXPECT_EQ(readFile(m_carpeta.file("ConfClientes.ini")),
              QString::fromUtf8("Color, tono\r\n 0 \r\n 0 \r\n0\r\nCumpleaños\r\n 1 \r\n 0 \r\n0\r\n").toLatin1());
    EXPECT_TRUE(abre()->tableExists("ConfClientes"));
    EXPECT_EQ(ConfClientes::NumCamposPersonalizables(), 2);
    // Fields count from 0 here, so 1 is the second one, "Cumpleaños".
    EXPECT_TRUE(ConfClientes::EsCampoFecha(1));

    // Accepting again with the table there, and with none: an empty file.
    v = frmConfClientes::Entrar();
    control<QComboBox>(v, "Combo1")->setCurrentIndex(0);
    v->Numero_Campos(0);
    click(control<QPushButton>(v, "cmdOk"));
    EXPECT_EQ(readFile(m_carpeta.file("ConfClientes.ini")), "");
}

TEST_F(frmAjustesClientesTest, Fidelizacion)
{
    frmFidelizacion* v = frmFidelizacion::Entrar();
    EXPECT_EQ(v->windowTitle(), "Fidelización");
    EXPECT_FALSE(control<QLineEdit>(v, "txtdescuento")->isVisibleTo(v));
    click(control<QPushButton>(v, "cmdOk"));
    flushDeletes();
    // With no settings file the window opens blank, and accepting writes two empty texts and two
    // zero flags.
    EXPECT_EQ(readFile(m_carpeta.file("Conf_Fidelizacion.ini")), "\r\n\r\n 0 \r\n 0 \r\n");

    // The lines hold the percentage, a second number, the print flag and, last, the flag that
    // turns loyalty on.
    escribe("Conf_Fidelizacion.ini", "2,5\r\n30\r\n 1 \r\n1\r\n");
    v = frmFidelizacion::Entrar();
    EXPECT_TRUE(control<QCheckBox>(v, "chtrabajar")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(v, "txtdescuento")->isVisibleTo(v));
    EXPECT_EQ(control<QLineEdit>(v, "txtdescuento")->text(), "2,5");
    EXPECT_FALSE(control<QLineEdit>(v, "txtmescaducidad")->isVisibleTo(v));
    EXPECT_TRUE(control<QCheckBox>(v, "chimprimir")->isChecked());
    // Unticked and saved with F6: the percentage and print flag stay.
    click(control<QCheckBox>(v, "chtrabajar"));
    EXPECT_FALSE(control<QLineEdit>(v, "txtdescuento")->isVisibleTo(v));
    key(control<QCheckBox>(v, "chtrabajar"), Qt::Key_F6);
    flushDeletes();
    // Only the last flag changes, so the values are still there when loyalty is turned on again.
    EXPECT_EQ(readFile(m_carpeta.file("Conf_Fidelizacion.ini")), "2,5\r\n30\r\n 1 \r\n 0 \r\n");
    EXPECT_FALSE(Fidelizacion::Fidelizacion_Activa());

    // Opened with loyalty off: empty boxes.
    v = frmFidelizacion::Entrar();
    EXPECT_EQ(control<QLineEdit>(v, "txtdescuento")->text(), "");
    EXPECT_FALSE(control<QCheckBox>(v, "chimprimir")->isChecked());
    // The boxes are empty although the file still holds 2,5 and 30. Escape must therefore close
    // without saving, or those values would be overwritten with blanks.
    key(control<QCheckBox>(v, "chtrabajar"), Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(frmFidelizacion::Abierta());
    EXPECT_EQ(readFile(m_carpeta.file("Conf_Fidelizacion.ini")), "2,5\r\n30\r\n 1 \r\n 0 \r\n");
}

// In the main window's area, ticking "Trabajar con Fidelización" and unticking it again: the
// frame grows to the rows shown, each control whole inside the window and none over another.
TEST_F(frmAjustesClientesTest, FidelizacionCreceConSusFilas)
{
    MDIPrinc principal;
    principal.resize(1024, 768);
    principal.show();
    QCoreApplication::processEvents();
    frmFidelizacion* v = frmFidelizacion::Entrar(principal.mdiArea());
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = Basico::Subventana(v);
    ASSERT_TRUE(sub);
    auto* trabajar = control<QCheckBox>(v, "chtrabajar");
    // The window starts unticked, so each click leads to the state listed. The third pass checks
    // that it grows again after having shrunk.
    for (const bool marcado : {true, false, true}) {
        SCOPED_TRACE(marcado);
        click(trabajar);
        ASSERT_EQ(trabajar->isChecked(), marcado);
        // Layout changes travel as posted events, some of which post others, so several rounds run
        // before anything is measured.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(control<QLineEdit>(v, "txtdescuento")->isVisibleTo(v), marcado);
        EXPECT_GE(v->height(), v->minimumSizeHint().height());
        EXPECT_GE(v->width(), v->minimumSizeHint().width());
        QList<QWidget*> visibles;
        // Only direct children are compared, because geometry() is relative to the parent and
        // theirs share the window's coordinates. Hidden ones are left out, as they take up no room
        // on screen.
        for (QWidget* w : v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(v))
                visibles << w;
        for (QWidget* w : visibles) {
            EXPECT_TRUE(v->rect().contains(w->geometry())) << w->objectName().toStdString();
            EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
            for (QWidget* otro : visibles)
                if (otro != w)
                    EXPECT_FALSE(w->geometry().intersects(otro->geometry()))
                        << w->objectName().toStdString() << " " << otro->objectName().toStdString();
        }
    }
    // The subwindow owns the form, so this destroys both while the main window still exists.
    delete sub;
    flushDeletes();
}

} // namespace
