/*
 * Checks the highlighting and cleaning of input fields: a field that gains the focus turns yellow
 * with its text selected, and one that loses it turns white with its quotes replaced. The first
 * tests call the functions on single fields, the next ones arm a field or a whole window and then
 * feed it focus events. The reason carried by the event matters, since a switch between windows
 * must not disturb a field being edited. The last test uses a window really shown and a modal
 * dialog, to see which field ends up highlighted.
 */
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "foundation/campos.h"
#include "foundation/windows/campos_ventana.h"

using testing_support::focusEvent;

namespace {

// The highlight is read from the widget's own palette, so the tests need no painting.
QColor fondo(QWidget& w)
{
    return w.palette().color(QPalette::Base);
}

} // namespace

TEST(Campos, TextoNormalizadoReplacesBothQuotes)
{
    const QString tecleado = QString::fromUtf8("O'Brien dijo \"hola\"");
    const QString limpio = Basico::Texto_Normalizado(tecleado);
    EXPECT_EQ(limpio, QString::fromUtf8("O\u00B4Brien dijo ``hola``"));
    // The apostrophe is swapped for one character, but each double quote becomes two backticks.
    // The two double quotes here therefore add two characters, which matters to fields with a
    // maximum length.
    EXPECT_EQ(limpio.size(), tecleado.size() + 2);
    EXPECT_EQ(Basico::Texto_Normalizado("sin comillas"), "sin comillas");
}

TEST(Campos, ResaltaSelectsAllAndNormalizaCleansAndWhitens)
{
    QLineEdit texto("a'b\"c");
    // Highlighting leaves the text alone; the quotes are replaced only by the call to
    // Normaliza_Campo.
    Basico::Resalta_Campo(&texto);
    EXPECT_EQ(texto.selectedText(), "a'b\"c");
    EXPECT_EQ(fondo(texto), QColor(255, 255, 128));
    Basico::Normaliza_Campo(&texto);
    EXPECT_EQ(texto.text(), QString::fromUtf8("a\u00B4b``c"));
    EXPECT_EQ(fondo(texto), Qt::white);

    QComboBox editable;
    editable.setEditable(true);
    editable.setEditText("x'y");
    Basico::Resalta_Campo(&editable);
    // The selection of an editable combo lives in its inner line edit, while its text is read from
    // the combo.
    EXPECT_EQ(editable.lineEdit()->selectedText(), "x'y");
    Basico::Normaliza_Campo(&editable);
    EXPECT_EQ(editable.currentText(), QString::fromUtf8("x\u00B4y"));

    // A combo whose text cannot be set still turns white.
    QComboBox fija;
    fija.addItems({"a'b"});
    Basico::Resalta_Campo(&fija);
    EXPECT_EQ(fondo(fija), QColor(255, 255, 128));
    Basico::Normaliza_Campo(&fija);
    EXPECT_EQ(fija.currentText(), "a'b");
    EXPECT_EQ(fondo(fija), Qt::white);
}

TEST(Campos, ArmedWindowHighlightsAndCleansOnFocus)
{
    QWidget ventana;
    auto* nombre = new QLineEdit("D'Artagnan", &ventana);
    auto* notas = new QPlainTextEdit("\"nota\"", &ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    Basico::resaltaCampos(&ventana);

    // The window is not shown in this test: the events are given to the fields directly, so the
    // result does not depend on the desktop handing over the focus.
    focusEvent(nombre, QEvent::FocusIn);
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
    EXPECT_EQ(nombre->selectedText(), "D'Artagnan");
    focusEvent(nombre, QEvent::FocusOut);
    EXPECT_EQ(fondo(*nombre), Qt::white);
    EXPECT_EQ(nombre->text(), QString::fromUtf8("D\u00B4Artagnan"));

    focusEvent(notas, QEvent::FocusIn);
    focusEvent(notas, QEvent::FocusOut);
    EXPECT_EQ(notas->toPlainText(), "``nota``");

    focusEvent(combo, QEvent::FocusIn);
    EXPECT_EQ(fondo(*combo), QColor(255, 255, 128));

    // Another window becoming active leaves the field as it is.
    nombre->setText("a'b");
    // The field is highlighted again with a quote in its text, so a focus loss wrongly handled
    // would show in both the text and the colour.
    focusEvent(nombre, QEvent::FocusIn);
    focusEvent(nombre, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(nombre->text(), "a'b");
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
}

TEST(Campos, ArmedWithoutCleaningKeepsTheText)
{
    QLineEdit texto("O'Neill");
    // With false the field is still highlighted and whitened, but the quote must survive the loss
    // of focus.
    Basico::resaltaAlEnfocar(&texto, false);
    focusEvent(&texto, QEvent::FocusIn);
    EXPECT_EQ(fondo(texto), QColor(255, 255, 128));
    focusEvent(&texto, QEvent::FocusOut);
    EXPECT_EQ(texto.text(), "O'Neill");
    EXPECT_EQ(fondo(texto), Qt::white);
}

TEST(Campos, FieldFocusedWhenItsWindowShowsIsHighlightedOnce)
{
    QWidget ventana;
    auto* nombre = new QLineEdit("Pedro", &ventana);
    Basico::resaltaCampos(&ventana, false);

    // The first focus of a field can come with the same reason as a return from another window. As
    // the field is not highlighted yet, it must be highlighted and selected all the same.
    focusEvent(nombre, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
    EXPECT_EQ(nombre->selectedText(), "Pedro");

    // Back from another window: the cursor the user left stays where it was.
    nombre->setCursorPosition(2);
    focusEvent(nombre, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    focusEvent(nombre, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(nombre->hasSelectedText());
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
}

TEST(Campos, TextBoxesAloneLeaveTheCombosAsTheyAre)
{
    QWidget ventana;
    auto* nombre = new QLineEdit(&ventana);
    auto* notas = new QPlainTextEdit(&ventana);
    auto* combo = new QComboBox(&ventana);
    auto* editable = new QComboBox(&ventana);
    editable->setEditable(true);
    // The colour is taken before arming, so the comparison holds whatever base colour the style
    // gives to combos.
    const QColor antes = fondo(*combo);
    Basico::resaltaCampos(&ventana, false, Basico::Campos::CajasDeTexto);

    for (QWidget* caja : {static_cast<QWidget*>(nombre), static_cast<QWidget*>(notas)}) {
        focusEvent(caja, QEvent::FocusIn);
        EXPECT_EQ(fondo(*caja), QColor(255, 255, 128)) << caja->metaObject()->className();
        focusEvent(caja, QEvent::FocusOut);
    }
    // An editable combo is tried too, because it contains a line edit and could be mistaken for a
    // text box.
    for (QComboBox* lista : {combo, editable}) {
        focusEvent(lista, QEvent::FocusIn);
        EXPECT_EQ(fondo(*lista), antes) << lista->isEditable();
        focusEvent(lista, QEvent::FocusOut);
    }
}

// A question shown over a window while a field has the focus, the focus moved meanwhile (to
// another field, or left where it was): once the window is in front again only the field with
// the focus is highlighted.
TEST(Campos, AfterAQuestionOnlyTheFieldWithTheFocusIsHighlighted)
{
    for (const bool mueve : {true, false}) {
        SCOPED_TRACE(mueve ? "focus moved to the code" : "focus left in the total");
        QWidget ventana;
        auto* codigo = new QLineEdit(QStringLiteral("A1"), &ventana);
        auto* total = new QLineEdit(QStringLiteral("2.42"), &ventana);
        // Without a layout both fields would lie at the same place, one covering the other.
        total->move(0, 40);
        Basico::resaltaCampos(&ventana, false);
        ventana.show();
        testing_support::giveKeyboard(&ventana);
        total->setFocus();
        // Focus changes are delivered through the event loop, so the events are processed before
        // the colour is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(fondo(*total), Basico::Color_Resaltado);
        // This has to be prepared before exec(), which does not return until the dialog closes.
        // While the dialog is open it moves the focus, if the case asks for it, and then rejects
        // the dialog.
        testing_support::ModalAction pregunta([&](QWidget* d) {
            if (mueve)
                codigo->setFocus();
            static_cast<QDialog*>(d)->reject();
        });
        QDialog dialogo(&ventana);
        dialogo.exec();
        // If the action had not run, the focus would not have moved and the checks below would
        // prove nothing.
        ASSERT_TRUE(pregunta.ran());
        testing_support::giveKeyboard(&ventana);
        QWidget* conFoco = mueve ? codigo : total;
        QWidget* sinFoco = mueve ? total : codigo;
        EXPECT_TRUE(conFoco->hasFocus());
        EXPECT_EQ(fondo(*static_cast<QLineEdit*>(conFoco)), Basico::Color_Resaltado);
        EXPECT_EQ(fondo(*static_cast<QLineEdit*>(sinFoco)), Basico::Color_Normal);
    }
}
