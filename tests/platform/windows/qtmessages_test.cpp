#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "platform/windows/qtmessages.h"

using namespace platform;
using testing_support::ModalAction;

namespace {

QStringList buttonTexts(QWidget* dialog)
{
    QStringList texts;
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisible())
            texts << b->text();
    texts.sort();
    return texts;
}

// The Qt dialogs answer through this backend while a test runs.
class QtBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = messageBackend();
        setMessageBackend(&m_qt);
    }
    void TearDown() override { setMessageBackend(m_previous); }

    QtMessages m_qt;
    MessageBackend* m_previous = nullptr;
};

struct BoxCase {
    MsgButtons buttons;
    const char* click;
    MsgResult expected;
    QStringList texts;
};

} // namespace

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
        ModalAction modal([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            texts = buttonTexts(box);
            auto* button = box->findChild<QAbstractButton*>(QString::fromLatin1(c.click));
            ASSERT_NE(button, nullptr);
            button->click();
        });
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
    ModalAction modal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(msgBox(QStringLiteral("x"), MsgButtons::OkCancel), MsgResult::Cancel);
}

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
        for (QAbstractButton* b : input->findChildren<QAbstractButton*>())
            if (b->text() == QStringLiteral("Aceptar"))
                b->click();
    });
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
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("1"), &cancelled),
              QString());
    EXPECT_TRUE(cancelled);
}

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
