/*
 * Tests the message functions through MessageScript, which stands in for the message backend while
 * it lives, answers from a queue and records what was shown. A message without an answer, or an
 * answer nobody took, goes to a surprise handler; SurprisesCaught swaps in one that collects the
 * descriptions. The strict tests leave the usual handler in place and expect the running test to
 * fail, in a child process too. The last test covers how long texts are cut.
 */
#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/child_process.h"
#include "platform/excerpt.h"
#include "platform/messages.h"

using namespace platform;

TEST(Messages, ScriptAnswersInOrderAndRecordsEachMessage)
{
    MessageScript script;
    // One queue serves every kind of message, so the order of the calls below decides who gets
    // what: No goes to the question, Yes to the box, Cancel to the touch alert and Ok to the
    // notice.
    script.answer(MsgResult::No).answer(MsgResult::Yes).answer(MsgResult::Cancel).answer(MsgResult::Ok);

    EXPECT_FALSE(pregunta(QStringLiteral("¿Desea borrar el artículo?")));
    EXPECT_EQ(msgBox(QStringLiteral("¿Reintentar?"), MsgButtons::YesNoCancel, MsgIcon::Critical,
                     QStringLiteral("Copia")),
              MsgResult::Yes);
    // A queued answer is handed over as it stands: Cancel comes back although the alert only
    // offers Yes and No.
    EXPECT_EQ(touchAlert(QStringLiteral("¿Cobrar?"), MsgButtons::YesNo), MsgResult::Cancel);
    aviso(QStringLiteral("Aviso"));
    EXPECT_EQ(script.pending(), 0);

    const auto& shown = script.shown();
    // An ASSERT, since the indexes below need the four entries to exist.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].kind, MsgKind::Box);
    // pregunta brings a title of its own when none is given; it does not fall back on the default
    // title.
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
                           QStringLiteral("¿Cobrar?"), QStringLiteral("Aviso")}));
}

TEST(Messages, UntitledMessagesTakeTheProgramName)
{
    MessageScript script;
    // The second Ok is for the input box, which takes its answer from the same queue as the boxes.
    script.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
    setDefaultTitle(QStringLiteral("Vendaro"));
    msgBox(QStringLiteral("Hola"));
    inputBox(QStringLiteral("Código:"));
    // An empty default title makes the application name the fallback again, and keeps the name set
    // above from reaching later tests in the same process.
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
    // An empty typed text and a cancelled box both return an empty text, so only the cancelled
    // flag tells them apart. It starts as true so that the first call has to clear it.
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
    // Ok alone accepts what the box proposes.
    EXPECT_EQ(inputBox(QStringLiteral("Cantidad:"), QString(), QStringLiteral("3"), &cancelled),
              QStringLiteral("3"));
    EXPECT_FALSE(cancelled);

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[0].kind, MsgKind::Input);
    EXPECT_EQ(script.shown()[0].defaultText, QStringLiteral("1"));
}

TEST(Messages, WithoutBackendTheFirstButtonAnswers)
{
    // The backend is shared by the whole program, so it is kept here and put back on the last
    // line. The checks between are EXPECTs, which do not leave the test early.
    MessageBackend* previous = messageBackend();
    setMessageBackend(nullptr);
    // Without a backend the first button wins, even where it commits to something: Yes/No gives
    // Yes here, while a script that has run out of answers gives No.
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
    // The input box accepts the proposed text in this case and does not count as cancelled.
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("7"), &cancelled),
              QStringLiteral("7"));
    EXPECT_FALSE(cancelled);
    setMessageBackend(previous);
}

TEST(Messages, NestedScriptsGiveThePreviousBackendBack)
{
    MessageScript outer;
    {
        // The inner script takes the messages until its block ends; its destructor must then give
        // the outer one back, not the backend that was there before both.
        MessageScript inner;
        inner.answer(MsgResult::Ok);
        EXPECT_EQ(messageBackend(), &inner);
        aviso(QStringLiteral("dentro"));
        EXPECT_EQ(inner.shown().size(), 1u);
    }
    EXPECT_EQ(messageBackend(), &outer);
    outer.answer(MsgResult::Ok);
    aviso(QStringLiteral("fuera"));
    // The message shown inside the block is recorded by the inner script alone.
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("fuera")});
}

namespace {

// Collects a script's surprises instead of failing the test, while it lives.
class SurprisesCaught {
public:
    // The handler holds this, so the object must stay where it was created. descriptions is
    // declared before m_previous and therefore exists before the handler is installed.
    SurprisesCaught()
        : m_previous(MessageScript::setSurpriseHandler([this](const QString& d) { descriptions << d; }))
    {
    }
    ~SurprisesCaught() { MessageScript::setSurpriseHandler(m_previous); }
    QStringList descriptions;

private:
    MessageScript::SurpriseHandler m_previous;
};

} // namespace

// A message the script has no answer for is a surprise, answered so that nothing is committed to.
TEST(Messages, MessageWithoutAnAnswerIsASurpriseAndGetsTheCautiousAnswer)
{
    // The cautious answer is Cancel where there is such a button, otherwise No or Abort; a box
    // with Ok alone can only give Ok.
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::Ok, MsgResult::Ok},
        {MsgButtons::OkCancel, MsgResult::Cancel},
        {MsgButtons::YesNo, MsgResult::No},
        {MsgButtons::YesNoCancel, MsgResult::Cancel},
        {MsgButtons::RetryCancel, MsgResult::Cancel},
        {MsgButtons::AbortRetryIgnore, MsgResult::Abort},
    };
    for (const auto& [buttons, expected] : cases) {
        // Declared before the script so that it is destroyed after it: surprises raised while the
        // script ends still land here. A new one for each case starts the count at zero.
        SurprisesCaught caught;
        MessageScript script;
        EXPECT_EQ(msgBox(QStringLiteral("¿Seguro?"), buttons, MsgIcon::Question, QStringLiteral("Borrar")), expected);
        ASSERT_EQ(caught.descriptions.size(), 1) << int(buttons);
        EXPECT_TRUE(caught.descriptions[0].contains(QStringLiteral("\"¿Seguro?\" (title \"Borrar\"")))
            << caught.descriptions[0].toStdString();
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("¿Seguro?")}) << "recorded all the same";
    }

    SurprisesCaught caught;
    MessageScript script;
    bool cancelled = false;
    // Out of answers, the box gives an empty text and counts as cancelled; the proposed 7 is not
    // accepted.
    EXPECT_EQ(inputBox(QStringLiteral("Código:"), QString(), QStringLiteral("7"), &cancelled), QString());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(touchAlert(QStringLiteral("¿Cobrar?"), MsgButtons::YesNo), MsgResult::No);
    ASSERT_EQ(caught.descriptions.size(), 2);
    EXPECT_TRUE(caught.descriptions[0].contains(QStringLiteral("input box \"Código:\"")));
    EXPECT_TRUE(caught.descriptions[1].contains(QStringLiteral("touch alert \"¿Cobrar?\"")));
}

// Answers still queued when the script ends were scripted for messages that never came.
TEST(Messages, AnswersLeftAtTheEndAreASurprise)
{
    // Lives outside the inner block because the surprise comes from the script's destructor, at
    // the closing brace.
    SurprisesCaught caught;
    {
        MessageScript script;
        // The notice takes the Ok in front, which leaves Yes and the text: two answers, told in a
        // single surprise.
        script.answer(MsgResult::Ok).answer(MsgResult::Yes).answerText(QStringLiteral("A-12"));
        aviso(QStringLiteral("Hecho"));
    }
    ASSERT_EQ(caught.descriptions.size(), 1);
    EXPECT_TRUE(caught.descriptions[0].contains(QStringLiteral("2 answer(s)"))) << caught.descriptions[0].toStdString();
    EXPECT_TRUE(caught.descriptions[0].contains(QStringLiteral("Yes, text \"A-12\"")));
    // The description also lists the messages that were shown, which helps to find the one that
    // never came.
    EXPECT_TRUE(caught.descriptions[0].contains(QStringLiteral("[Hecho]")));

    // Every answer taken: nothing to tell.
    {
        MessageScript script;
        script.answer(MsgResult::No);
        EXPECT_FALSE(pregunta(QStringLiteral("¿Salir?")));
    }
    EXPECT_EQ(caught.descriptions.size(), 1);
}

// acceptNotices: OK-only boxes and alerts pass without an answer and leave the queue to the
// questions; anything else still needs its own.
TEST(Messages, AcceptedNoticesTakeNoAnswer)
{
    SurprisesCaught caught;
    MessageScript script;
    // The only queued answer is Yes. If either notice took it, the question further down would
    // find the queue empty and get No.
    script.acceptNotices().answer(MsgResult::Yes);
    aviso(QStringLiteral("Grabado"));
    // An alert called without buttons offers Ok alone and so passes as a notice.
    EXPECT_EQ(touchAlert(QStringLiteral("Cobrado")), MsgResult::Ok);
    EXPECT_TRUE(pregunta(QStringLiteral("¿Imprimir?")));
    EXPECT_TRUE(caught.descriptions.isEmpty()) << caught.descriptions.join(u'\n').toStdString();
    EXPECT_EQ(script.pending(), 0);

    // A Cancel button makes this a question, not a notice; with the queue empty it is a surprise
    // and gets Cancel. The input box after it is the second surprise.
    EXPECT_EQ(msgBox(QStringLiteral("¿Continuar?"), MsgButtons::OkCancel), MsgResult::Cancel);
    bool cancelled = false;
    inputBox(QStringLiteral("Nota:"), QString(), QString(), &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(caught.descriptions.size(), 2);
    EXPECT_EQ(script.texts(), (QStringList{QStringLiteral("Grabado"), QStringLiteral("Cobrado"), QStringLiteral("¿Imprimir?"),
                                           QStringLiteral("¿Continuar?"), QStringLiteral("Nota:")}));
}

// In the test programs a message nobody scripted fails the running test, and so does a script's
// surprise.
TEST(StrictMessages, UnscriptedMessagesFailTheTest)
{
    // Starts as true so that the check for false below proves that the call gave an answer.
    bool answer = true;
    // No script is alive here, so the test program's own backend reports the message. The macro
    // wants exactly one non-fatal failure holding this text.
    EXPECT_NONFATAL_FAILURE(answer = pregunta(QStringLiteral("¿Borrar todo?"), QStringLiteral("Artículos")),
                            "Unscripted message box \"¿Borrar todo?\" (title \"Artículos\", Yes/No)");
    EXPECT_FALSE(answer) << "the cautious answer";
    EXPECT_NONFATAL_FAILURE(inputBox(QStringLiteral("Cantidad:")), "Unscripted input box \"Cantidad:\"");

    // The script must end inside the statement, since what its destructor reports counts as well.
    // An unanswered message leaves nothing in the queue, so there is just one failure.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            aviso(QStringLiteral("Sin respuesta"));
        },
        "no answer left for the message box \"Sin respuesta\"");
    // This failure comes only from the destructor; a script declared outside the macro would
    // report too late and fail the test itself.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageScript script;
            script.answer(MsgResult::Yes);
        },
        "1 answer(s) no message asked for: Yes");
}

// Run by the test below in a process of its own: shows a message nobody scripted.
TEST(StrictMessages, DISABLED_ChildShowsAnUnscriptedMessage)
{
    // The DISABLED_ prefix keeps this out of ordinary runs. The variable also makes it skip when
    // disabled tests are asked for, as it is bound to fail.
    if (qEnvironmentVariableIsEmpty("VENDARO_HIJO_AVISA"))
        GTEST_SKIP() << "only run by AnUnscriptedMessageFailsAChildTest";
    aviso(QStringLiteral("Aviso del hijo"));
}

// The other side of a test run in a child process is just as strict, and its parent hears of it.
TEST(StrictMessages, AnUnscriptedMessageFailsAChildTest)
{
    QProcess child;
    testing_support::startChildTest(child, QStringLiteral("StrictMessages.DISABLED_ChildShowsAnUnscriptedMessage"),
                                    {{QStringLiteral("VENDARO_HIJO_AVISA"), QStringLiteral("1")}});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The result is false and its message carries the child's failure text, which is searched for
    // the box the child showed.
    const ::testing::AssertionResult passed = testing_support::childPassed(child);
    EXPECT_FALSE(passed);
    EXPECT_NE(std::string(passed.message()).find("Unscripted message box \"Aviso del hijo\""), std::string::npos)
        << passed.message();
}

// A text from a file or a user shows as a bounded excerpt saying how long it was; a message's
// lines are bounded in number (the first and the last kept) and in length.
TEST(Messages, TextsFromOutsideAreExcerpted)
{
    // 28 characters before the run of x and a closing quote make 360029, the length told in the
    // excerpt. With a limit of 30, two x remain.
    const QString largo = QStringLiteral("UPDATE Arts SET Concepto = '") + QString(360000, u'x') + u'\'';
    // A text exactly at the limit stays whole. CR, LF and tab each turn into one space, so the
    // count stays the same. A character of two halves is never split: a limit of 4 would cut the
    // emoji after its first half, so only abc is kept, out of 5.
    const struct {
        const char* caso;
        QString texto;
        int maximo;
        QString esperado;
    } casos[] = {
        {"corto", QStringLiteral("INSERT INTO T VALUES (1)"), 300, QStringLiteral("INSERT INTO T VALUES (1)")},
        {"justo", QString(300, u'a'), 300, QString(300, u'a')},
        {"largo", largo, 30, QStringLiteral("UPDATE Arts SET Concepto = 'xx… (360.029 caracteres)")},
        {"saltos en una línea", QStringLiteral("ab\r\ncd\tef"), 8, QStringLiteral("ab  cd e… (9 caracteres)")},
        {"un carácter de dos mitades", QStringLiteral("abc") + QString::fromUcs4(U"\U0001F600"), 4,
         QStringLiteral("abc… (5 caracteres)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(excerpt(c.texto, c.maximo), c.esperado);
    }

    QStringList lineas;
    for (int i = 1; i <= 500; ++i)
        lineas << QStringLiteral("línea %1").arg(i);
    // Called with 5 lines of 50 characters. The long line has 19 characters in front of the
    // statement, so 19 + 28 leave room for three x. Of 500 lines, two are kept at each end and the
    // fifth place tells of the other 496. Line ends stay as they were.
    const struct {
        const char* caso;
        QString texto;
        QString esperado;
    } mensajes[] = {
        {"pocas líneas", QStringLiteral("uno\r\ndos"), QStringLiteral("uno\r\ndos")},
        {"una línea enorme", QStringLiteral("Auto.sql, línea 2: ") + largo + QStringLiteral("\r\nNo se ejecutan las sentencias que siguen."),
         QStringLiteral("Auto.sql, línea 2: UPDATE Arts SET Concepto = 'xxx… (360.048 caracteres)\r\n"
                        "No se ejecutan las sentencias que siguen.")},
        {"muchas líneas", lineas.join(u'\n'),
         QStringList({"línea 1", "línea 2", "… (496 líneas más)", "línea 499", "línea 500"}).join(u'\n')},
    };
    for (const auto& m : mensajes) {
        SCOPED_TRACE(m.caso);
        EXPECT_EQ(boundedText(m.texto, 5, 50), m.esperado);
    }

    // Every message passes through the bounds.
    MessageScript script;
    script.acceptNotices();
    aviso(largo + u'\n' + lineas.join(u'\n'));
    ASSERT_EQ(script.texts().size(), 1);
    // Each line may pass the limit by its cut mark and line end: "… (360.029 caracteres)" takes 22
    // characters, within the 30 allowed.
    EXPECT_LE(script.texts()[0].size(), kMessageLines * (kMessageLineChars + 30));
    EXPECT_TRUE(script.texts()[0].endsWith(QStringLiteral("línea 500")));
}
