/*
 * Checks the yes/no question that can remember its answer, both through the window and through the
 * functions that keep pregs.ini. frmYesNoMem::Pregunta first looks for a stored answer and opens
 * the modal window only if there is none, returning 1 or 2. A stored answer takes three lines:
 * message, title and number. Each test works in its own temporary folder, so answers don't carry
 * over, and window tests register a ModalAction before asking because Pregunta blocks.
 */
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "platform/files.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

const QString Pregunta_Cliente = QString::fromUtf8("El cliente no existe. ¿Desea darlo de alta?");
const QString Atencion = QString::fromUtf8("Atención");

// Answers the window by ticking the box (or not) and clicking a button.
ModalAction* responde(const char* boton, bool recuerda, std::unique_ptr<ModalAction>& guarda)
{
    // The action is handed to the caller's pointer, which must stay alive until Pregunta returns.
    // Both captured values are copies, though the button name is still a pointer and has to
    // outlive the action, as a literal does.
    guarda = std::make_unique<ModalAction>([boton, recuerda](QWidget* w) {
        control<QCheckBox>(w, "Check1")->setChecked(recuerda);
        click(control(w, boton));
    });
    return guarda.get();
}

} // namespace

TEST(frmYesNoMem, RememberedAnswerSurvivesAndIsNotAskedAgain)
{
    testing_support::TempDataFolder carpeta;
    ModalAction accion([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), Atencion);
        EXPECT_EQ(control<QLabel>(w, "Label1")->text(), Pregunta_Cliente);
        EXPECT_EQ(control<QCheckBox>(w, "Check1")->text(), "&No volver a preguntar");
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        control<QCheckBox>(w, "Check1")->setChecked(true);
        click(control(w, "Command2"));
    });
    // Command2 stands for answer 1 and Command1 for answer 2. The default here is 2, so the 1 can
    // only come from the click.
    EXPECT_EQ(frmYesNoMem::Pregunta(Pregunta_Cliente, Atencion, 2), 1);
    EXPECT_TRUE(accion.ran());
    // The text is stored in Windows-1252 with CRLF ends, so the comparison is made on bytes.
    EXPECT_EQ(testing_support::readFile(carpeta.file("pregs.ini")),
              platform::toCp1252(Pregunta_Cliente + "\r\n" + Atencion + "\r\n1\r\n"));

    // Asked again (as after a restart): answered from the file, no window.
    EXPECT_EQ(YesNoMem::Preguntado(Pregunta_Cliente, Atencion), 1);
    {
        // A trap: if the window does open, it reports the failure and closes it, so the test
        // doesn't hang.
        ModalAction noDebe([](QWidget* w) {
            ADD_FAILURE() << "asked again";
            w->close();
        });
        EXPECT_EQ(frmYesNoMem::Pregunta(Pregunta_Cliente, Atencion, 2), 1);
    }

    // The same message under another title is another question.
    EXPECT_EQ(YesNoMem::Preguntado(Pregunta_Cliente, "Aviso"), 0);
    std::unique_ptr<ModalAction> otra;
    responde("Command1", false, otra);
    EXPECT_EQ(frmYesNoMem::Pregunta(Pregunta_Cliente, "Aviso", 1), 2);
    EXPECT_TRUE(otra->ran());
}

TEST(frmYesNoMem, AnswersWithoutTheBoxStoreNothing)
{
    testing_support::TempDataFolder carpeta;
    const struct {
        const char* boton;
        int respuesta;
    } casos[] = {{"Command2", 1}, {"Command1", 2}};
    // The default is 1 in both rounds, so the 2 of the second shows that the button decides and
    // not the default.
    for (const auto& caso : casos) {
        std::unique_ptr<ModalAction> accion;
        responde(caso.boton, false, accion);
        EXPECT_EQ(frmYesNoMem::Pregunta("Pregunta", "Atención", 1), caso.respuesta);
        EXPECT_TRUE(accion->ran());
    }
    EXPECT_FALSE(QFile::exists(carpeta.file("pregs.ini")));
}

TEST(frmYesNoMem, ClosingWithoutAnswerGivesTheDefault)
{
    testing_support::TempDataFolder carpeta;
    const struct {
        int defecto;
        int respuesta;
    } casos[] = {{2, 2}, {1, 1}, {0, 1}, {7, 1}};
    // Closing returns 2 only for a default of 2. The values 0 and 7 are no answers, and both give
    // 1.
    for (const auto& caso : casos) {
        ModalAction accion([](QWidget* w) {
            // The box is ticked on purpose: closing is not an answer, so even then nothing may be
            // written, as the last check shows.
            control<QCheckBox>(w, "Check1")->setChecked(true);
            // Esc answers nothing.
            key(w, Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible());
            w->close();   // Alt+F4
        });
        EXPECT_EQ(frmYesNoMem::Pregunta("Pregunta", "Atención", caso.defecto), caso.respuesta) << caso.defecto;
    }
    EXPECT_FALSE(QFile::exists(carpeta.file("pregs.ini")));
}

TEST(frmYesNoMem, EnterAndTheLettersAnswer)
{
    testing_support::TempDataFolder carpeta;
    const struct {
        int defecto;
        bool flecha;       // an arrow moves the mark first
        Qt::Key tecla;
        int respuesta;
    } casos[] = {
        {1, false, Qt::Key_Return, 1}, {2, false, Qt::Key_Return, 2},
        {2, true, Qt::Key_Return, 1},  {1, true, Qt::Key_Enter, 2},
        {2, false, Qt::Key_S, 1},      {1, false, Qt::Key_N, 2},
    };
    // Enter answers with the marked button, so one arrow turns a default of 2 into answer 1. S and
    // N answer directly, and each is tried against the opposite default so that the mark can't be
    // what decided.
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.defecto << " " << caso.flecha << " " << caso.tecla);
        ModalAction accion([&caso](QWidget* w) {
            if (caso.flecha)
                key(w, Qt::Key_Right);
            // The key goes to the widget that has the focus, as a real key press would, or to the
            // window if none has it.
            key(w->focusWidget() ? w->focusWidget() : w, caso.tecla);
        });
        EXPECT_EQ(frmYesNoMem::Pregunta("Pregunta", "Atención", caso.defecto), caso.respuesta);
        EXPECT_TRUE(accion.ran());
    }
    EXPECT_FALSE(QFile::exists(carpeta.file("pregs.ini")));
}

TEST(frmYesNoMem, ArrowsSwitchTheFocusMark)
{
    testing_support::TempDataFolder carpeta;
    ModalAction accion([](QWidget* w) {
        auto* ventana = static_cast<frmYesNoMem*>(w);
        EXPECT_EQ(ventana->iEnfoque, 2);
        // There are just two answers, so Left and Down alike move the mark to the other one: 2,
        // then 1, then 2.
        key(w, Qt::Key_Left);
        EXPECT_EQ(ventana->iEnfoque, 1);
        key(w, Qt::Key_Down);
        EXPECT_EQ(ventana->iEnfoque, 2);
        click(control(w, "Command2"));
    });
    // The mark is on 2 when Command2 is clicked, yet the result is 1: a click answers for its own
    // button.
    EXPECT_EQ(frmYesNoMem::Pregunta("Pregunta", "Atención", 2), 1);
}

TEST(YesNoMem, ForgettingKeepsTheOtherQuestionsInOrder)
{
    testing_support::TempDataFolder carpeta;
    EXPECT_TRUE(YesNoMem::Graba_Respuesta("A", "Atención", 1));
    EXPECT_TRUE(YesNoMem::Graba_Respuesta("B", "Atención", 2));
    EXPECT_TRUE(YesNoMem::Graba_Respuesta("A", "Atención", 2));   // stored twice: the first wins
    EXPECT_TRUE(YesNoMem::Graba_Respuesta("C", "Atención", 1));
    EXPECT_EQ(YesNoMem::Preguntado("A", "Atención"), 1);

    // Both records of "A" must go. If only the first were removed, the later one would surface and
    // Preguntado would give 2 instead of 0.
    YesNoMem::Elimina_Grabacion_Respuesta("A", "Atención");
    EXPECT_EQ(YesNoMem::Preguntado("A", "Atención"), 0);
    EXPECT_EQ(platform::readLines(carpeta.file("pregs.ini")).value_or(QStringList()),
              QStringList({"B", "Atención", "2", "C", "Atención", "1"}));
    EXPECT_FALSE(QFile::exists(carpeta.file("copia.ini")));

    // Forgotten, the question is shown again.
    std::unique_ptr<ModalAction> accion;
    responde("Command1", false, accion);
    EXPECT_EQ(frmYesNoMem::Pregunta("A", "Atención", 1), 2);
    EXPECT_TRUE(accion->ran());
}

TEST(YesNoMem, ForgettingWithoutFileLeavesAnEmptyOne)
{
    testing_support::TempDataFolder carpeta;
    YesNoMem::Elimina_Grabacion_Respuesta("A", "Atención");
    EXPECT_TRUE(QFile::exists(carpeta.file("pregs.ini")));
    EXPECT_EQ(YesNoMem::Preguntado("A", "Atención"), 0);
}

TEST(YesNoMem, StoredAnswerIsReadAsANumber)
{
    testing_support::TempDataFolder carpeta;
    // The file name differs in case from the pregs.ini used elsewhere and must still be found. " 2
    // " is read as 2 despite its blanks, "dos" is not a number and gives 0, and "Corto" has no
    // third line, so it gives 0 too.
    ASSERT_TRUE(platform::writeLines(carpeta.file("Pregs.INI"), {"Dos", "T", " 2 ", "Palabra", "T", "dos", "Corto", "T"}));
    EXPECT_EQ(YesNoMem::Preguntado("Dos", "T"), 2);
    EXPECT_EQ(YesNoMem::Preguntado("Palabra", "T"), 0);
    EXPECT_EQ(YesNoMem::Preguntado("Corto", "T"), 0);
    EXPECT_EQ(YesNoMem::Preguntado("dos", "T"), 0);   // case counts
}

TEST(YesNoMem, MessageWithALineBreakIsStoredOnOneLine)
{
    testing_support::TempDataFolder carpeta;
    EXPECT_TRUE(YesNoMem::Graba_Respuesta("Primera\r\nsegunda", "T", 1));
    EXPECT_EQ(YesNoMem::Preguntado("Primera\r\nsegunda", "T"), 1);
    // Three lines means the break inside the message was folded when it was stored. Left as it
    // was, it would make four and shift the records after it. The lookup above uses the original
    // text, so it has to fold the break in the same way.
    EXPECT_EQ(platform::readLines(carpeta.file("pregs.ini")).value_or(QStringList()).size(), 3);
}
