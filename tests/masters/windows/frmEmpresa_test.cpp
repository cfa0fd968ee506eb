/*
 * Drives the company data window through its widgets and checks what reaches Empresa.ini. Two
 * tests open it with a call that blocks until the window closes, so the ModalAction that types and
 * clicks must exist before that call. The third changes the same data through a tab of the general
 * configuration window. Each test has its own temporary data folder, so nothing saved by one is
 * seen by another.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/windows/frmConfGral.h"
#include "masters/Empresa.h"
#include "masters/windows/frmEmpresa.h"
#include "platform/files.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

// The order matters: it is the order of the lines in the saved file, and each list of values typed
// must follow it.
const char* const kCajasEmpresa[] = {"txtNombre", "txtNIF", "txtDireccion", "txtCP", "txtPoblacion", "txtTelefono"};

// Types each value into its box and ends it with Enter, as at the till's keyboard.
void escribeEmpresa(QWidget* ventana, const QStringList& valores)
{
    // The bound is fixed, so the list passed in must hold at least six values.
    for (int i = 0; i < 6; ++i) {
        auto* caja = control<QLineEdit>(ventana, QLatin1String(kCajasEmpresa[i]));
        caja->setFocus();
        caja->setText(valores[i]);
        key(caja, Qt::Key_Return);
    }
}

const QStringList kTienda = {"Ferretería Núñez", "B12345678", "Calle Mayor, 3", "28013", "Madrid", "912 345 678"};

} // namespace

TEST(frmEmpresaVentana, EnterEnLaUltimaCajaGrabaLaIdentidad)
{
    TempDataFolder datos;
    ModalAction rellena([](QWidget* ventana) {
        EXPECT_EQ(ventana->objectName(), "frmEmpresa");
        EXPECT_EQ(ventana->windowTitle(), "Datos de la empresa");
        EXPECT_TRUE(control<QLabel>(ventana, "lblExplicacion")->text().contains("Configuraciones Generales"));
        // Enter in a box moves on: the window is still open after the fifth one.
        escribeEmpresa(ventana, kTienda);
    });
    frmEmpresa::Pregunta();
    EXPECT_TRUE(rellena.ran());
    // One CRLF-ended line per box, in Latin-1: í, ú and ñ are the single bytes ED, FA and F1. The
    // literal is split after ED and F1 because a hex escape swallows every hex digit after it, and
    // the "a" and "e" that follow would count as digits.
    EXPECT_EQ(readFile(datos.file("Empresa.ini")),
              QByteArray("Ferreter\xED" "a N\xFA\xF1"
                         "ez\r\nB12345678\r\nCalle Mayor, 3\r\n28013\r\nMadrid\r\n912 345 678\r\n"));
}

TEST(frmEmpresaVentana, OmitirNoGrabaNadaYUnFalloSeDiceSinCerrar)
{
    TempDataFolder datos;
    ModalAction omite([](QWidget* ventana) {
        control<QLineEdit>(ventana, "txtNombre")->setText("Tienda");
        click(control<QPushButton>(ventana, "cmdOmitir"));
    });
    frmEmpresa::Pregunta();
    EXPECT_TRUE(omite.ran());
    EXPECT_FALSE(QFile::exists(datos.file("Empresa.ini")));

    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    ModalAction falla([](QWidget* ventana) {
        control<QLineEdit>(ventana, "txtNombre")->setText("Tienda");
        {
            // The inner braces end the simulated full disk before the second click on cmdAceptar,
            // which then saves without a message. That is why the script holds one answer for two
            // clicks.
            platform::FailingWritesForTest disco_lleno(ENOSPC);
            click(control<QPushButton>(ventana, "cmdAceptar"));
        }
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(control<QLineEdit>(ventana, "txtNombre")->text(), "Tienda");
        click(control<QPushButton>(ventana, "cmdAceptar"));
    });
    frmEmpresa::Pregunta();
    EXPECT_EQ(script.texts(), QStringList{"No se han podido grabar los datos de la empresa: No hay espacio en el disco."});
    EXPECT_EQ(Empresa::Lee().Nombre, "Tienda");
}

TEST(frmEmpresaVentana, LaPestanaEmpresaDeLaConfiguracionGeneralLaCambia)
{
    TempDataFolder datos;
    ASSERT_TRUE(Empresa::Graba({"Tienda", "B1", "", "", "", ""}));
    frmEmpresa::Instala();
    // The window deletes itself on closing; the QPointer then reads null, which is how the closing
    // is checked below.
    QPointer<frmConfGral> ventana = new frmConfGral;
    ventana->show();
    auto* pestana = control<QPushButton>(ventana, "Pestana(7)");
    ASSERT_TRUE(pestana);
    EXPECT_EQ(pestana->text(), "&Empresa");
    click(pestana);
    auto* nombre = control<QLineEdit>(ventana, "txtNombre");
    EXPECT_TRUE(nombre->isVisibleTo(ventana));
    EXPECT_EQ(nombre->text(), "Tienda");
    EXPECT_EQ(control<QLineEdit>(ventana, "txtNIF")->text(), "B1");
    nombre->setText("Ferretería Núñez");
    control<QLineEdit>(ventana, "txtTelefono")->setText("912 345 678");
    click(control<QPushButton>(ventana, "Command1"));
    flushDeletes();
    EXPECT_TRUE(ventana.isNull());
    const Empresa::Datos leida = Empresa::Lee();
    EXPECT_EQ(leida.Nombre, "Ferretería Núñez");
    // The NIF box was not touched, so its old value must survive the save.
    EXPECT_EQ(leida.NIF, "B1");
    EXPECT_EQ(leida.Telefono, "912 345 678");
    // This entry is static and outlives the window, so it is emptied to keep the tab out of later
    // tests.
    frmConfGral::Pestana_Empresa() = {};
}
