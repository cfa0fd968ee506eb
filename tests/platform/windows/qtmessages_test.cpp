/*
 * Opens the platform layer's message boxes, input boxes and touch alerts as real Qt dialogs and
 * checks both what they show and what they return. Those calls block until the dialog closes, so a
 * test first builds a ModalAction whose lambda receives the open dialog, copies what it needs into
 * local variables and closes it. The call then returns and the test compares its result with those
 * copies. The fixture installs a Qt backend for the length of a test and puts the former one back
 * afterwards, since the backend is shared by the whole program. The later tests send keys to the
 * dialogs and check which ones count as an answer.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "platform/windows/qtmessages.h"

using namespace platform;
using testing_support::ModalAction;

namespace {

// Takes hidden buttons out of the list, so the result is what a user could press. Mnemonic marks
// are dropped, so a text such as "&No" compares as "No".
QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    // text() returns a copy, so removing the '&' here leaves the button and its shortcut as they
    // were.
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible())
            texts << b->text().remove(u'&');
    // Sorted so that the comparison does not depend on the order in which the dialog lays out or
    // creates its buttons; expected lists must be written in this same order.
    texts.sort();
    return texts;
}

// The Qt dialogs answer through this backend while a test runs.
class QtBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The former backend has to be read before it is replaced, or TearDown would have nothing
        // to put back.
        m_previous = messageBackend();
        setMessageBackend(&m_qt);
    }
    // GoogleTest runs this after a failed ASSERT in the test body too, so a failing test does not
    // leave its backend installed for the next one.
    void TearDown() override { setMessageBackend(m_previous); }

    // Registered by address, so it must outlive its registration; as a fixture member it is
    // destroyed after TearDown has put the former backend back.
    QtMessages m_qt;
    MessageBackend* m_previous = nullptr;
};

// One box to open: `click` is the object name of the button to press, not its caption, and `texts`
// holds the expected captions in the sorted order that buttonTexts gives.
struct BoxCase {
    MsgButtons buttons;
    const char* click;
    MsgResult expected;
    QStringList texts;
};

} // namespace

// Runs the table once per row, so one button set appears in several rows when more than one of its
// answers is tested, as YesNo does with cmdSi and cmdNo.
TEST_F(QtBackend, MessageBoxButtonsMapToResults)
{
    const BoxCase cases[] = {
        {MsgButtons::Ok, "cmdAceptar", MsgResult::Ok, {"Aceptar"}},
        {MsgButtons::OkCancel, "cmdCancelar", MsgResult::Cancel, {"Aceptar", "Cancelar"}},
        {MsgButtons::YesNo, "cmdSi", MsgResult::Yes, {"No", "Sí"}},
        {MsgButtons::YesNo, "cmdNo", MsgResult::No, {"No", "Sí"}},
        {MsgButtons::YesNoCancel, "cmdCancelar", MsgResult::Cancel, {"Cancelar", "No", "Sí"}},
        {MsgButtons::RetryCancel, "cmdReintentar", MsgResult::Retry, {"Cancelar", "Reintentar"}},
        {MsgButtons::AbortRetryIgnore, "cmdOmitir", MsgResult::Ignore, {"Anular", "Omitir", "Reintentar"}},
        {MsgButtons::AbortRetryIgnore, "cmdAnular", MsgResult::Abort, {"Anular", "Omitir", "Reintentar"}},
    };
    for (const BoxCase& c : cases) {
        QString title, text;
        QStringList texts;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // A failed ASSERT in here returns from the lambda and not from the test, so the lines
        // after it, the closing click among them, are skipped.
        ModalAction modal([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            texts = buttonTexts(box);
            // Found by object name, so the lookup does not change with the caption or its '&'.
            auto* button = box->findChild<QAbstractButton*>(QString::fromLatin1(c.click));
            ASSERT_NE(button, nullptr);
            button->click();
        });
        // The row's button name is added to a failure message, as the rows share this one line.
        EXPECT_EQ(msgBox(QStringLiteral("¿Seguro?"), c.buttons, MsgIcon::Question,
                         QStringLiteral("Atención")),
                  c.expected)
            << c.click;
        EXPECT_EQ(title, QStringLiteral("Atención"));
        EXPECT_EQ(text, QStringLiteral("¿Seguro?"));
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST_F(QtBackend, EscapeGivesCancelWhereThereIsOne)
{
    // Closes the dialog without clicking any button, so the Cancel expected below has to come from
    // the way it was closed.
    ModalAction modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(msgBox(QStringLiteral("x"), MsgButtons::OkCancel), MsgResult::Cancel);
}

// A question asked during long work (the busy question, say) shows the usual pointer, and the
// busy one comes back after it.
TEST_F(QtBackend, MessagesShowTheUsualPointerDuringBusyWork)
{
    // Override cursors form a stack in the application. The wait cursor pushed here stands for the
    // busy work, and the message must put an arrow above it and take away just that arrow.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape during = Qt::WaitCursor;
    ModalAction modal([&](QWidget* dialog) {
        // Read while the box is open, as this is the top of the stack at that moment; the test's
        // own push keeps it from being null.
        during = QApplication::overrideCursor()->shape();
        dialog->findChild<QAbstractButton*>(QStringLiteral("cmdNo"))->click();
    });
    EXPECT_EQ(msgBox(QStringLiteral("¿Reintentar?"), MsgButtons::YesNo), MsgResult::No);
    EXPECT_EQ(during, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes away the test's own cursor. The stack must then be empty, which shows that the message
    // left nothing behind and that later tests start without an override.
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The sample holds both a tag and a CRLF: the tag must come out as typed letters and not as bold
// text, and the "\r\n" as a single "\n".
TEST_F(QtBackend, TextIsPlainWithItsLineBreaks)
{
    QString shown;
    ModalAction modal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        shown = box->text();
        box->findChild<QAbstractButton*>(QStringLiteral("cmdAceptar"))->click();
    });
    msgBox(QStringLiteral("Primera <b>línea</b>\r\nSegunda"));
    EXPECT_EQ(shown, QStringLiteral("Primera <b>línea</b>\nSegunda"));
}

// Goes through the input box twice, once accepted after the default "1" is replaced by "A-12",
// once cancelled with the default untouched.
TEST_F(QtBackend, InputBoxGivesTypedTextOrCancel)
{
    QStringList texts;
    ModalAction modal([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->labelText(), QStringLiteral("Código:"));
        EXPECT_EQ(input->textValue(), QStringLiteral("1"));
        input->setTextValue(QStringLiteral("A-12"));
        texts = buttonTexts(input);
        // These buttons are matched by their exact caption, with no '&' removed, unlike the
        // message boxes, which are searched by object name.
        for (QAbstractButton* b : input->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Aceptar"))
                b->click();
    });
    // Starts with the opposite of the expected value, so the check below fails if the call does
    // not write it.
    bool cancelled = true;
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QStringLiteral("Artículo"), QStringLiteral("1"),
                       &cancelled),
              QStringLiteral("A-12"));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(texts, QStringList({QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));

    ModalAction cancela([](QWidget* dialog) {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Cancelar"))
                b->click();
    });
    // The flag is still false from the first round, so it has to be set again here. The default
    // "1" must not come back as if it had been accepted.
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("1"), &cancelled),
              QString());
    EXPECT_TRUE(cancelled);
}

// Measures the alert while it is open, because its label and button are not to be relied on once
// the call returns.
TEST_F(QtBackend, TouchAlertHasLargeTextAndButtons)
{
    const std::tuple<MsgButtons, const char*, MsgResult> cases[] = {
        {MsgButtons::Ok, "cmdAceptar", MsgResult::Ok},
        {MsgButtons::YesNo, "cmdSi", MsgResult::Yes},
        {MsgButtons::YesNo, "cmdNo", MsgResult::No},
    };
    for (const auto& [buttons, click, expected] : cases) {
        int labelPoints = 0;
        int buttonHeight = 0;
        QString text;
        ModalAction modal([&](QWidget* dialog) {
            auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblMensaje"));
            auto* button = dialog->findChild<QAbstractButton*>(QString::fromLatin1(click));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(button, nullptr);
            text = label->text();
            // pointSize() gives -1 for a font sized in pixels, so the check for at least 20 also
            // requires a size set in points.
            labelPoints = label->font().pointSize();
            buttonHeight = button->height();
            button->click();
        });
        EXPECT_EQ(touchAlert(QStringLiteral("¿Imprimir el ticket?"), buttons), expected) << click;
        EXPECT_EQ(text, QStringLiteral("¿Imprimir el ticket?"));
        EXPECT_GE(labelPoints, 20);
        EXPECT_GE(buttonHeight, 80);
    }
    // Esc on a yes/no alert is its negative answer.
    ModalAction modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(touchAlert(QStringLiteral("¿Seguro?"), MsgButtons::YesNo), MsgResult::No);
}

// The buttons take their letters: "S" for Sí, "N" for No, "C" for Cancelar.
TEST_F(QtBackend, LettersAnswerTheQuestion)
{
    // `text` goes with the key code because a letter key event carries both; the letters are lower
    // case, as typed without Shift.
    const struct {
        int key;
        const char* text;
        MsgButtons buttons;
        MsgResult expected;
    } cases[] = {
        {Qt::Key_N, "n", MsgButtons::YesNo, MsgResult::No},
        {Qt::Key_S, "s", MsgButtons::YesNo, MsgResult::Yes},
        {Qt::Key_C, "c", MsgButtons::YesNoCancel, MsgResult::Cancel},
        {Qt::Key_N, "n", MsgButtons::YesNoCancel, MsgResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ModalAction modal([&](QWidget* dialog) {
            testing_support::key(dialog, c.key, QString::fromLatin1(c.text));
            // The button answers after its short press animation.
            QElapsedTimer reloj;
            reloj.start();
            // Keeps events running until the dialog hides, with a limit of 3000 ms so that a
            // letter that does nothing cannot keep this loop going for good.
            while (dialog->isVisible() && reloj.elapsed() < 3000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
        EXPECT_EQ(msgBox(QStringLiteral("¿Continuar?"), c.buttons, MsgIcon::Question), c.expected);
        // Shows that a dialog did open and that the answer did not come from elsewhere.
        EXPECT_TRUE(modal.ran());
    }
}

// A question asked while keys typed into a box are still on their way (the next code and the
// scanner's Enter) shows unanswered, and takes only the keys typed once it shows.
TEST_F(QtBackend, KeysTypedBeforeAQuestionDoNotAnswerIt)
{
    // A shown window with a focused box gives the early keys a place to go before the question
    // exists.
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    ventana.show();
    testing_support::giveKeyboard(caja);
    caja->setFocus();
    // `pregunta` makes the blocking call and turns its result into text, so a message box and an
    // input box can share one loop and one comparison.
    const struct {
        const char* caso;
        std::function<QString()> pregunta;
        std::vector<std::pair<int, QString>> teclas;   // typed once it shows (none: "No" clicked)
        QString respuesta;
    } casos[] = {
        {"yes/no, Enter on Sí",
         [] { return msgBox(QStringLiteral("¿Dar de alta?"), MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes
                         ? QStringLiteral("Sí") : QStringLiteral("No"); },
         {}, QStringLiteral("No")},
        {"input box",
         [] {
             bool cancelada = true;
             // The default is empty, so the text returned can come just from keys: "aceptada 7"
             // means that the early 1 and 2 did not get in.
             const QString texto = inputBox(QStringLiteral("Unidades:"), QString(), QString(), &cancelada);
             return cancelada ? QStringLiteral("cancelada") : QStringLiteral("aceptada ") + texto;
         },
         {{Qt::Key_7, QStringLiteral("7")}, {Qt::Key_Return, QString()}}, QStringLiteral("aceptada 7")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ModalAction modal([&](QWidget* dialog) {
            // What was typed before it showed has been handled by now, or dropped.
            QCoreApplication::processEvents();
            ASSERT_TRUE(dialog->isVisible()) << "answered by keys typed before it showed";
            testing_support::giveKeyboard(dialog);
            for (const auto& [tecla, texto] : c.teclas)
                testing_support::keyboardKey(tecla, texto);
            // With no keys to type, "No" is clicked. Had the early Enter pressed Sí, the result
            // would be "Sí" and the row would fail.
            if (c.teclas.empty())
                dialog->findChild<QAbstractButton*>(QStringLiteral("cmdNo"))->click();
        });
        testing_support::FocusAsShown enfoque;
        const std::pair<int, QString> adelantadas[] = {{Qt::Key_1, QStringLiteral("1")}, {Qt::Key_2, QStringLiteral("2")},
                                                       {Qt::Key_Return, QString()}};
        // Sent before the question is opened: 1, 2 and Enter, like a short code and its ending.
        // The call below then opens the dialog with them already under way.
        for (const auto& [tecla, texto] : adelantadas)
            testing_support::typedAheadKey(tecla, texto);
        EXPECT_EQ(c.pregunta(), c.respuesta);
        EXPECT_TRUE(modal.ran());
    }
}

// Keys reaching a question once it shows, as a scanner sends them (a key every few ms, ending in
// Enter) or as a person types: a scan never answers it nor types into its box, however soon or
// long after it shows it comes; a person's key reaches it, however soon. What is left open is
// then closed with its cautious button, deliberately.
TEST_F(QtBackend, OnlyKeysMeantForAQuestionAnswerIt)
{
    using Kind = MsgKind;
    // Rows differ in the time before the first key and between events. A key is two events, so 3
    // ms between events is about 6 ms from press to press, and 40 ms is about 80. The 13-digit
    // code with its Enter makes 28 events, or 81 ms from first to last.
    const struct {
        const char* caso;
        Kind kind;
        const char* codigo;   // its digits and Enter
        qint64 tras;          // ms after the question shows
        qint64 entre;         // ms between its events (press, release, next press...)
        bool abierta;         // still open once they are delivered
        QString respuesta;
    } casos[] = {
        {"box, scan at once", Kind::Box, "8410000000047", 2, 3, true, QStringLiteral("No")},
        {"box, scan long after", Kind::Box, "8410000000047", 5000, 3, true, QStringLiteral("No")},
        {"box, scan of 8 ms keys", Kind::Box, "8410001", 2, 8, true, QStringLiteral("No")},
        {"box, Enter at once", Kind::Box, "", 100, 3, false, QStringLiteral("Sí")},
        {"box, Enter later", Kind::Box, "", 2000, 3, false, QStringLiteral("Sí")},
        {"box, a key and Enter typed by hand", Kind::Box, "1", 100, 40, false, QStringLiteral("Sí")},
        {"input box, scan at once", Kind::Input, "8410001", 2, 3, true, QStringLiteral("cancelada")},
        {"input box, scan long after", Kind::Input, "8410001", 5000, 3, true, QStringLiteral("cancelada")},
        {"input box, typed by hand at once", Kind::Input, "12", 100, 40, false, QStringLiteral("12")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testing_support::KeyClockForTest reloj;
        bool abierta = false;
        ModalAction modal([&](QWidget* dialog) {
            testing_support::giveKeyboard(dialog);
            testing_support::ScannerKeys(reloj, QString::fromLatin1(c.codigo), c.tras, c.entre).deliver();
            QCoreApplication::processEvents();
            // Noted before anything else touches the dialog, so it tells whether the keys alone
            // closed it; if they did, there is nothing left to close and the answer is theirs.
            abierta = dialog->isVisible();
            if (!abierta)
                return;
            // Moves the test's clock well past the keys just delivered before the dialog is closed
            // on purpose.
            reloj.advance(5000);
            if (c.kind == Kind::Input)
                qobject_cast<QDialog*>(dialog)->reject();
            else
                dialog->findChild<QAbstractButton*>(QStringLiteral("cmdNo"))->click();
        });
        QString respuesta;
        if (c.kind == Kind::Input) {
            // Both kinds are brought to one text, so the table can hold "cancelada", "12", "Sí" or
            // "No" in the same field.
            bool cancelada = true;
            const QString texto = inputBox(QStringLiteral("Código:"), QString(), QString(), &cancelada);
            respuesta = cancelada ? QStringLiteral("cancelada") : texto;
        } else {
            const MsgResult r =
                msgBox(QStringLiteral("¿Desea eliminar el ticket actual?"), MsgButtons::YesNo, MsgIcon::Question);
            respuesta = r == MsgResult::Yes ? QStringLiteral("Sí") : QStringLiteral("No");
        }
        EXPECT_TRUE(modal.ran());
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(respuesta, c.respuesta);
    }
}

// Enter presses the default button the caller chose.
TEST_F(QtBackend, EnterPressesTheChosenDefaultButton)
{
    // The index counts from 0 in the order Sí, No. So 0 gives Yes and 1 gives No, while 7, past
    // the two buttons, must also end on No.
    const std::pair<int, MsgResult> cases[] = {{0, MsgResult::Yes}, {1, MsgResult::No}, {7, MsgResult::No}};
    for (const auto& [defaultButton, expected] : cases) {
        SCOPED_TRACE(defaultButton);
        ModalAction modal([](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            // Asks the box for its default button and clicks that one, so no key event or keyboard
            // focus is involved.
            box->defaultButton()->click();
        });
        EXPECT_EQ(msgBox(QStringLiteral("¿Continuar?"), MsgButtons::YesNo, MsgIcon::Question, QString(), defaultButton),
                  expected);
    }
}

// A message of a long statement, or of many lines, is never taller (nor wider) than the screen:
// its button stays on the screen, and so does its last line.
TEST_F(QtBackend, NoMessageIsTallerThanTheScreen)
{
    // The repeated part has 14 characters, so 24,000 of them make 336,000 on a single line with
    // spaces where it can wrap.
    const QString sentencia = QStringLiteral("INSERT INTO T VALUES ") + QStringLiteral("(1, 'texto'), ").repeated(24000);
    QStringList lineas;
    for (int i = 0; i < 3000; ++i)
        lineas << QStringLiteral("el ticket nº %1 del año 2026").arg(i);
    const QString ultima = QStringLiteral("No se ejecutan las sentencias que siguen (línea 7).");
    // Four ways to outgrow the screen: one huge line, 3000 short lines, 39 lines of 900
    // characters, and a 20,000-letter word with no space to wrap at. They all end with `ultima`,
    // which is looked for after the message shows.
    const struct {
        const char* caso;
        QString texto;
    } casos[] = {
        {"una sentencia de 360 KB", QStringLiteral("Auto.sql, línea 5: ") + sentencia + QStringLiteral("\r\n") + ultima},
        {"3.000 líneas", lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + ultima},
        {"líneas largas", (sentencia.left(900) + QStringLiteral("\r\n")).repeated(39) + ultima},
        {"una palabra de 20.000 letras", QStringLiteral("Auto.sql, línea 2: UPDATE T SET A = '") + QString(20000, u'x') + QStringLiteral("'\r\n") + ultima},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const MsgKind kind : {MsgKind::Box, MsgKind::TouchAlert}) {
            int alto = 0, disponible = 0, ancho = 0, anchoDisponible = 0;
            QString mostrado;
            bool botonVisible = false;
            ModalAction modal([&](QWidget* dialog) {
                // The frame counts the title bar and borders, and the available area leaves out
                // the taskbar, so the whole window is compared with the room it really has.
                alto = dialog->frameGeometry().height();
                disponible = dialog->screen()->availableGeometry().height();
                ancho = dialog->frameGeometry().width();
                anchoDisponible = dialog->screen()->availableGeometry().width();
                auto* box = qobject_cast<QMessageBox*>(dialog);
                // A dialog that is not a QMessageBox keeps its text in lblMensaje, so the cast
                // decides where to read it.
                mostrado = box ? box->text() : dialog->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text();
                auto* aceptar = dialog->findChild<QAbstractButton*>(QStringLiteral("cmdAceptar"));
                ASSERT_NE(aceptar, nullptr);
                // The button's corner is brought into the dialog's coordinates first; its whole
                // rectangle must then lie inside, so a button cut at the edge fails.
                botonVisible = dialog->rect().contains(QRect(aceptar->mapTo(dialog, QPoint()), aceptar->size()));
                aceptar->click();
            });
            if (kind == MsgKind::Box)
                aviso(c.texto);
            else
                touchAlert(c.texto);
            // Height starts at 0, which would pass the limit below, so this shows that a dialog
            // was really measured.
            EXPECT_GT(alto, 0);
            EXPECT_LE(alto, disponible);
            EXPECT_LE(ancho, anchoDisponible);
            EXPECT_TRUE(botonVisible);
            // However the text was fitted, its end has to survive; a failure prints the last 200
            // characters instead of the whole message.
            EXPECT_TRUE(mostrado.endsWith(ultima)) << mostrado.right(200).toStdString();
        }
    }
}
