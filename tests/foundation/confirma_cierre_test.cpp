/*
 * Checks when Basico::Confirma_Cierre lets an editor close, using a stand-alone editor whose
 * answers are plain fields. Each row of the table sets those fields, queues a reply if a question
 * is expected, and then compares the result, the message shown and the number of times the editor
 * took the focus.
 */
#include <gtest/gtest.h>

#include "foundation/confirma_cierre.h"
#include "platform/messages.h"

namespace {

// Confirma_Cierre sees only the overridden methods, so setting a field changes what it is told.
// enfocado counts the calls to Enfoca.
struct EditorPrueba : Basico::Editor_Cierre {
    bool serie = false;
    bool pregunta = true;
    int filas = 1;
    int enfocado = 0;
    bool Impresion_En_Serie_Abierta() const override { return serie; }
    bool Pregunta_Cierre() const override { return pregunta; }
    int Filas_Grid() const override { return filas; }
    QString Titulo() const override { return "Facturas"; }
    void Enfoca() override { ++enfocado; }
};

} // namespace

TEST(Confirma_Cierre, AsksOnlyForAnEditorWithLines)
{
    using platform::MsgResult;
    // filas includes the title row, so 2 is the smallest count with a line to lose. Open serial
    // printing refuses the close without asking, even in the last row, where the other two values
    // would have allowed it.
    const struct {
        bool serie;
        bool pregunta;
        int filas;
        MsgResult respuesta;   // to the question, when it is expected
        bool pregunta_mostrada;
        bool cierra;
    } casos[] = {
        {false, true, 1, MsgResult::No, false, true},     // only the title row
        {false, true, 0, MsgResult::No, false, true},
        {false, true, 2, MsgResult::Yes, true, true},
        {false, true, 2, MsgResult::No, true, false},
        {false, false, 5, MsgResult::No, false, true},    // asking switched off
        {true, true, 5, MsgResult::Yes, false, false},    // serial printing open
        {true, false, 1, MsgResult::Yes, false, false},
    };
    for (const auto& caso : casos) {
        platform::MessageScript guion;
        // A reply is queued only where a question is expected.
        if (caso.pregunta_mostrada)
            guion.answer(caso.respuesta);
        EditorPrueba editor;
        editor.serie = caso.serie;
        editor.pregunta = caso.pregunta;
        editor.filas = caso.filas;
        EXPECT_EQ(Basico::Confirma_Cierre(editor), caso.cierra) << caso.filas << caso.serie << caso.pregunta;
        // Fatal on a mismatch, because front() below needs a message to exist.
        ASSERT_EQ(guion.shown().size(), caso.pregunta_mostrada ? 1u : 0u);
        // The editor is brought to the front once, and only when the question is put.
        EXPECT_EQ(editor.enfocado, caso.pregunta_mostrada ? 1 : 0);
        if (caso.pregunta_mostrada) {
            const auto& m = guion.shown().front();
            EXPECT_EQ(m.text, QString::fromUtf8("¿Está seguro de cerrar esta ventana?"));
            EXPECT_EQ(m.title, "Facturas");
            EXPECT_EQ(m.buttons, platform::MsgButtons::YesNo);
            EXPECT_EQ(m.icon, platform::MsgIcon::Question);
        }
    }
}
