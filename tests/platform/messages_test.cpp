#include <QCoreApplication>
#include <gtest/gtest.h>

#include "platform/messages.h"

using namespace platform;

TEST(Messages, ScriptAnswersInOrderAndRecordsEachMessage)
{
    MessageScript script;
    script.answer(MsgResult::No).answer(MsgResult::Yes).answer(MsgResult::Cancel);

    EXPECT_FALSE(pregunta(QStringLiteral("¿Desea borrar el artículo?")));
    EXPECT_EQ(msgBox(QStringLiteral("¿Reintentar?"), MsgButtons::YesNoCancel, MsgIcon::Critical,
                     QStringLiteral("Copia")),
              MsgResult::Yes);
    EXPECT_EQ(touchAlert(QStringLiteral("¿Cobrar?"), MsgButtons::YesNo), MsgResult::Cancel);
    aviso(QStringLiteral("Sin respuesta preparada"));
    EXPECT_EQ(script.pending(), 0);

    const auto& shown = script.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, MsgKind::Box);
    EXPECT_EQ(shown[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(shown[1].title, QStringLiteral("Copia"));
    EXPECT_EQ(shown[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(shown[2].kind, MsgKind::TouchAlert);
    EXPECT_EQ(shown[3].icon, MsgIcon::Exclamation);
    EXPECT_EQ(shown[3].buttons, MsgButtons::Ok);
    EXPECT_EQ(script.texts(),
              QStringList({QStringLiteral("¿Desea borrar el artículo?"), QStringLiteral("¿Reintentar?"),
                           QStringLiteral("¿Cobrar?"), QStringLiteral("Sin respuesta preparada")}));
}

TEST(Messages, UntitledMessagesTakeTheProgramName)
{
    MessageScript script;
    setDefaultTitle(QStringLiteral("Vendaro"));
    msgBox(QStringLiteral("Hola"));
    inputBox(QStringLiteral("Código:"));
    setDefaultTitle(QString());
    msgBox(QStringLiteral("Otra"));
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Vendaro"));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Vendaro"));
    EXPECT_EQ(script.shown()[2].title, QCoreApplication::applicationName());
}

TEST(Messages, InputBoxAnswers)
{
    MessageScript script;
    script.answerText(QStringLiteral("A-12")).answerText(QString()).cancelInput().answer(MsgResult::Ok);
    bool cancelled = true;

    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("1"), &cancelled),
              QStringLiteral("A-12"));
    EXPECT_FALSE(cancelled);
    // A typed empty text is empty, not the proposed one.
    EXPECT_EQ(inputBox(QStringLiteral("Nota:"), QString(), QStringLiteral("x"), &cancelled), QString());
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(inputBox(QStringLiteral("Nota:"), QString(), QStringLiteral("x"), &cancelled), QString());
    EXPECT_TRUE(cancelled);
    // Ok alone accepts what the box proposes; so does a message with no answer left.
    EXPECT_EQ(inputBox(QStringLiteral("Cantidad:"), QString(), QStringLiteral("3"), &cancelled),
              QStringLiteral("3"));
    EXPECT_EQ(inputBox(QStringLiteral("Cantidad:"), QString(), QStringLiteral("4"), &cancelled),
              QStringLiteral("4"));
    EXPECT_FALSE(cancelled);

    ASSERT_EQ(script.shown().size(), 5u);
    EXPECT_EQ(script.shown()[0].kind, MsgKind::Input);
    EXPECT_EQ(script.shown()[0].defaultText, QStringLiteral("1"));
}

TEST(Messages, WithoutBackendTheFirstButtonAnswers)
{
    MessageBackend* previous = messageBackend();
    setMessageBackend(nullptr);
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Ok},
        {MsgButtons::YesNo, MsgResult::Yes},
        {MsgButtons::YesNoCancel, MsgResult::Yes},
        {MsgButtons::RetryCancel, MsgResult::Retry},
        {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
    };
    for (const auto& [buttons, expected] : cases)
        EXPECT_EQ(msgBox(QStringLiteral("Prueba"), buttons), expected);
    bool cancelled = true;
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("7"), &cancelled),
              QStringLiteral("7"));
    EXPECT_FALSE(cancelled);
    setMessageBackend(previous);
}

TEST(Messages, NestedScriptsGiveThePreviousBackendBack)
{
    MessageScript outer;
    {
        MessageScript inner;
        EXPECT_EQ(messageBackend(), &inner);
        aviso(QStringLiteral("dentro"));
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    EXPECT_EQ(messageBackend(), &outer);
    aviso(QStringLiteral("fuera"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("fuera")});
}
