/*
 * Checks two small windows: one that asks for a line of text and one that shows a message and can
 * print it. frmInput::Entrar blocks until its window closes, so the typing and the key or click
 * come from a ModalAction registered beforehand. frmMensaje is opened without blocking and is
 * driven directly, with a PrintRecording in place of a real printer.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/windows/frmInput.h"
#include "dialogs/windows/frmMensaje.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

TEST(frmInput, AcceptGivesTheTypedTextCancelGivesTheValue)
{
    const struct {
        const char* tecleado;
        const char* como;
        const char* resultado;
    } casos[] = {
        {"12", "cmdOk", "12"},       {"12", "F6", "12"},          {"", "Enter", ""},
        {"12", "Esc", "5"},          {"12", "command7", "5"},     {"12", "close", "5"},
    };
    // Accepting returns the text even when it is empty, so "" with Enter gives "" and not the
    // initial 5. The other ways out give back the 5, whatever was typed.
    for (const auto& caso : casos) {
        // Capturing caso by reference is enough, because the action runs inside Entrar, within the
        // same round of the loop.
        ModalAction accion([&caso](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Descuento por defecto");
            EXPECT_EQ(control<QLabel>(w, "Label1")->text(), "Introduzca el descuento por defecto(%):");
            auto* texto = control<QLineEdit>(w, "Text1");
            EXPECT_EQ(texto->text(), "5");
            texto->setText(caso.tecleado);
            const QString como = caso.como;
            if (como == "F6")
                key(texto, Qt::Key_F6);
            else if (como == "Enter")
                key(texto, Qt::Key_Return);
            else if (como == "Esc")
                key(texto, Qt::Key_Escape);
            else if (como == "close")
                w->close();
            else
                click(control(w, como));
        });
        EXPECT_EQ(frmInput::Entrar("Introduzca el descuento por defecto(%):", "Descuento por defecto", "5"),
                  QString(caso.resultado))
            << caso.como;
    }
}

TEST(frmInput, EmptyValueTakesWhatIsTyped)
{
    ModalAction accion([](QWidget* w) {
        control<QLineEdit>(w, "Text1")->setText("7,5");
        click(control(w, "cmdOk"));
    });
    // The text comes back as typed, comma included, with no conversion to a number.
    EXPECT_EQ(frmInput::Entrar("Descuento total (%):", "Descuento", ""), "7,5");
}

TEST(frmMensaje, PrintsTheWholeTextAndClosesWithF6)
{
    platform::PrintRecording grabacion;
    // The program's printer choice runs first, before anything is printed.
    QStringList impresoAlElegir = {"sin elegir"};
    const auto previo = platform::setBeforePrintHook([&] { impresoAlElegir = grabacion.texts(); });
    // Created with new and never deleted here, since the window deletes itself when it closes.
    auto* ventana = new frmMensaje;
    EXPECT_EQ(ventana->windowTitle(), "Error");
    control<QPlainTextEdit>(ventana, "txtMensaje")->setPlainText("Primera línea\nSegunda línea");
    ventana->show();
    click(control(ventana, "Command26"));
    // The hook refers to local variables of this test, so it must be replaced before they go out
    // of scope.
    platform::setBeforePrintHook(previo);
    EXPECT_EQ(impresoAlElegir, QStringList());
    EXPECT_EQ(grabacion.texts(), QStringList({"Primera línea", "Segunda línea"}));
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);

    QPointer<QWidget> vigila = ventana;
    key(ventana, Qt::Key_F6);
    // The deletion is deferred, so it has to be carried out before the QPointer can turn null.
    testing_support::flushDeletes();
    EXPECT_TRUE(vigila.isNull());
}
