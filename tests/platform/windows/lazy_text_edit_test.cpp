#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "platform/windows/lazy_text_edit.h"
#include "common/window_driver.h"

using platform::LazyTextEdit;

namespace {

// A window of three fields in a row, the box in the middle, in that tab order.
struct Ventana {
    QWidget w;
    QLineEdit* antes = new QLineEdit(&w);
    LazyTextEdit* caja = new LazyTextEdit(&w);
    QLineEdit* despues = new QLineEdit(&w);

    Ventana()
    {
        caja->setObjectName(QStringLiteral("txtNotas"));
        caja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        caja->setGeometry(10, 40, 200, 60);
        antes->setGeometry(10, 10, 100, 20);
        despues->setGeometry(10, 110, 100, 20);
        QWidget::setTabOrder(antes, caja);
        QWidget::setTabOrder(caja, despues);
    }
};

} // namespace

// Until it is shown the box keeps its text without an editor; the editor it makes then holds that
// text, its name, its scroll bar and its place, and the box reads and writes through it.
TEST(LazyTextEdit, KeepsItsTextUntilItsEditorIsMade)
{
    struct Caso {
        const char* nombre;
        std::function<void(Ventana&)> muestra;
    };
    const Caso casos[] = {
        {"the window shown", [](Ventana& v) { v.w.show(); }},
        {"the box shown in a window not yet shown", [](Ventana& v) { v.caja->show(); }},
        {"the box hidden, then shown with its window", [](Ventana& v) {
             v.caja->hide();
             v.w.show();
             EXPECT_FALSE(v.caja->hasEditor());
             v.caja->show();
         }},
        {"asked for its editor", [](Ventana& v) { v.caja->editor(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        v.caja->setPlainText(QStringLiteral("Primera línea\nsegunda"));
        EXPECT_FALSE(v.caja->hasEditor());
        EXPECT_EQ(v.caja->toPlainText(), QStringLiteral("Primera línea\nsegunda"));
        v.caja->clear();
        EXPECT_EQ(v.caja->toPlainText(), QString());
        v.caja->setPlainText(QStringLiteral("Lunes"));

        c.muestra(v);
        ASSERT_TRUE(v.caja->hasEditor());
        auto* editor = v.w.findChild<QTextEdit*>(QStringLiteral("txtNotas"));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor, v.caja->editor());
        EXPECT_EQ(editor->toPlainText(), QStringLiteral("Lunes"));
        EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        v.w.show();
        EXPECT_EQ(editor->geometry(), v.caja->rect());
        v.caja->resize(300, 90);
        EXPECT_EQ(editor->geometry(), QRect(0, 0, 300, 90));
        editor->setPlainText(QStringLiteral("Martes"));
        EXPECT_EQ(v.caja->toPlainText(), QStringLiteral("Martes"));
        v.caja->clear();
        EXPECT_EQ(editor->toPlainText(), QString());
    }
}

// A box that never shows never makes its editor.
TEST(LazyTextEdit, HiddenBoxMakesNoEditor)
{
    Ventana v;
    v.caja->hide();
    v.w.show();
    v.caja->setPlainText(QStringLiteral("Nota"));
    v.caja->clear();
    EXPECT_FALSE(v.caja->hasEditor());
    EXPECT_FALSE(v.w.findChild<QTextEdit*>());
}

// The editor takes the box's place in the tab order: Tab from the field before reaches it, and
// the chain goes on to the field after; the box's focus goes to the editor.
TEST(LazyTextEdit, EditorTakesTheBoxsPlaceInTheTabOrder)
{
    Ventana v;
    v.w.show();
    QApplication::setActiveWindow(&v.w);
    v.antes->setFocus();
    ASSERT_TRUE(v.antes->hasFocus());
    testing_support::key(v.antes, Qt::Key_Tab);
    QTextEdit* editor = v.caja->editor();
    EXPECT_TRUE(editor->hasFocus());
    // Tab writes a tab in a text box; told to move on instead, it goes on to the next field.
    editor->setTabChangesFocus(true);
    testing_support::key(editor, Qt::Key_Tab);
    EXPECT_TRUE(v.despues->hasFocus());
    testing_support::key(v.despues, Qt::Key_Backtab);
    EXPECT_TRUE(editor->hasFocus());

    v.despues->setFocus();
    v.caja->setFocus();
    EXPECT_TRUE(editor->hasFocus());
}
