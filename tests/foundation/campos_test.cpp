/*
 * Checks how text fields are highlighted on entry and cleaned of quotes on exit, first by calling
 * the functions directly and then through focus events on armed widgets. A field turns yellow with
 * its text selected, and turns white again when it is left.
 */
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "foundation/campos.h"
#include "foundation/windows/campos_ventana.h"

namespace {

QColor fondo(QWidget& w)
{
    return w.palette().color(QPalette::Base);
}

// Delivers the event straight to the widget, so no window has to be shown or active. sendEvent
// returns after the event is handled, and the result can be checked on the next line.
void foco(QWidget& w, QEvent::Type tipo, Qt::FocusReason razon = Qt::TabFocusReason)
{
    QFocusEvent evento(tipo, razon);
    QApplication::sendEvent(&w, &evento);
}

} // namespace

TEST(Campos, TextoNormalizadoReplacesBothQuotes)
{
    const QString tecleado = QString::fromUtf8("O'Brien dijo \"hola\"");
    const QString limpio = Basico::Texto_Normalizado(tecleado);
    EXPECT_EQ(limpio, QString::fromUtf8("O\u00B4Brien dijo ``hola``"));
    // A single quote becomes one acute accent and leaves the length alone. Each double quote
    // becomes two backticks, so the pair around hola adds 2.
    EXPECT_EQ(limpio.size(), tecleado.size() + 2);
    EXPECT_EQ(Basico::Texto_Normalizado("sin comillas"), "sin comillas");
}

TEST(Campos, ResaltaSelectsAllAndNormalizaCleansAndWhitens)
{
    QLineEdit texto("a'b\"c");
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
    // The fields are created before resaltaCampos is called on their window, which arms the
    // children it finds.
    auto* nombre = new QLineEdit("D'Artagnan", &ventana);
    auto* notas = new QPlainTextEdit("\"nota\"", &ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    Basico::resaltaCampos(&ventana);

    foco(*nombre, QEvent::FocusIn);
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
    EXPECT_EQ(nombre->selectedText(), "D'Artagnan");
    foco(*nombre, QEvent::FocusOut);
    EXPECT_EQ(fondo(*nombre), Qt::white);
    EXPECT_EQ(nombre->text(), QString::fromUtf8("D\u00B4Artagnan"));

    foco(*notas, QEvent::FocusIn);
    foco(*notas, QEvent::FocusOut);
    EXPECT_EQ(notas->toPlainText(), "``nota``");

    foco(*combo, QEvent::FocusIn);
    EXPECT_EQ(fondo(*combo), QColor(255, 255, 128));

    // Another window becoming active leaves the field as it is.
    nombre->setText("a'b");
    foco(*nombre, QEvent::FocusIn);
    // The focus reason is what tells this case from a normal exit: the quote and the yellow both
    // stay.
    foco(*nombre, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(nombre->text(), "a'b");
    EXPECT_EQ(fondo(*nombre), QColor(255, 255, 128));
}

TEST(Campos, ArmedWithoutCleaningKeepsTheText)
{
    QLineEdit texto("O'Neill");
    // With false as second argument the colours still change, but the quote survives leaving the
    // field.
    Basico::resaltaAlEnfocar(&texto, false);
    foco(texto, QEvent::FocusIn);
    EXPECT_EQ(fondo(texto), QColor(255, 255, 128));
    foco(texto, QEvent::FocusOut);
    EXPECT_EQ(texto.text(), "O'Neill");
    EXPECT_EQ(fondo(texto), Qt::white);
}
