/*
 * Drives the window that lists eight rememberable questions and checks what a click on a label
 * does to the stored answer. The kCasos table ties a label, by its position, to the question text
 * written out and to the constant the program uses. The first test compares all three and lets a
 * click bring up the real question; the second stores answers through YesNoMem, changes one
 * through the window and reads them back. Stored answers live in the data folder, so a test
 * creates its temporary folder before anything else. The last test covers the two ways of closing.
 */
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "shell/windows/frmConfPregs.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// Written out as a literal so that the first test can hold it against
// Preguntas_Recordadas::Titulo. The second test passes it together with the question text whenever
// it stores or reads an answer.
const QString kAtencion = QStringLiteral("Atención");

// Each label, as written, and the question it stands for, character for character as the
// document editor and the touch till ask it.
struct Caso {
    const char* titulo;
    const char* texto;
    // A reference, so the constant is read when a test runs and not copied during start-up, when
    // C++ does not fix the order of initialisation between source files.
    const QString& constante;
};
// The position is the number in the control name: entry 0 belongs to Label1(0), entry 7 to
// Label1(7). Reordering the rows breaks the first test, and the second one counts on Cambio_Precio
// being entry 2.
const Caso kCasos[] = {
    {"Alta automática de artículos", "Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?",
     Preguntas_Recordadas::Alta_Articulo},
    {"Alta automática de clientes", "Dicho cliente no existe, ¿desea darlo de alta ahora?",
     Preguntas_Recordadas::Alta_Cliente},
    {"Aviso de cambio de precios",
     "Existe variación en el precio de compra del artículo introducido. ¿Desea ver la ficha del mismo para revisar "
     "sus precios?",
     Preguntas_Recordadas::Cambio_Precio},
    {"Grabar documento antes de imprimir", "No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?",
     Preguntas_Recordadas::Grabar_Antes_Imprimir},
    {"Impresión al cerrar documento", "No se han impreso los datos. ¿Desea imprimirlos ahora?",
     Preguntas_Recordadas::Imprimir_Al_Cerrar},
    {"Impresión de referencia del proveedor en compras",
     "¿Desea imprimir este documento con las referencias del proveedor en vez de con los códigos del artículo?",
     Preguntas_Recordadas::Referencias_Proveedor},
    {"Mostrar componentes de artículos", "El artículo a introducir es compuesto. ¿Desea mostrar sus componentes?",
     Preguntas_Recordadas::Mostrar_Componentes},
    {"Mostar barra de tareas en modo táctil",
     "¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?",
     Preguntas_Recordadas::Pantalla_Completa_Tactil},
};

} // namespace

TEST(frmConfPregs, EightLabelsAskTheAskersOwnQuestions)
{
    testing_support::TempDataFolder carpeta;
    EXPECT_EQ(Preguntas_Recordadas::Titulo, kAtencion);
    frmConfPregs ventana;
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Preguntas y alertas"));
    // ASSERT stops the test here on another count, since the loop below looks up exactly Label1(0)
    // to Label1(7).
    ASSERT_EQ(frmConfPregs::Textos_Preguntas().size(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Caso& c = kCasos[i];
        EXPECT_EQ(control<QLabel>(&ventana, QStringLiteral("Label1(%1)").arg(i))->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(c.constante, QString::fromUtf8(c.texto));
        // A click asks the question at once, with "Sí" focused and the remember box.
        QString preguntada;
        // Has to exist before the click: the question is modal, so the click returns only after
        // this handler has closed it.
        ModalAction pregunta([&](QWidget* w) {
            preguntada = control<QLabel>(w, "Label1")->text();
            EXPECT_EQ(w->windowTitle(), kAtencion);
            // Command2 is the "Sí" button. The handler checks that it has the focus but leaves
            // through Command1.
            EXPECT_EQ(w->focusWidget(), control(w, "Command2"));
            click(control(w, "Command1"));
        });
        click(control(&ventana, QStringLiteral("Label1(%1)").arg(i)));
        EXPECT_TRUE(pregunta.ran());
        EXPECT_EQ(preguntada, QString::fromUtf8(c.texto));
    }
}

TEST(frmConfPregs, AClickForgetsThatAnswerAloneAndTheNewOneIsKept)
{
    testing_support::TempDataFolder carpeta;
    const QString otra = QStringLiteral("¿Otra pregunta del sistema?");
    // All eight start at 2, a value that neither round below produces, so any answer touched by
    // mistake shows up as a 1 or a 0.
    for (const Caso& c : kCasos)
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(c.constante, kAtencion, 2));
    // A question outside the window's list, to show that a click does not clear the whole store.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(otra, kAtencion, 2));

    const struct {
        bool marca;        // "&No volver a preguntar" ticked
        int recordada;     // what is remembered afterwards
    } respuestas[] = {{true, 1}, {false, 0}};
    for (const auto& r : respuestas) {
        SCOPED_TRACE(r.marca);
        // Stored again in each round, because the round before has left a 1 here.
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(Preguntas_Recordadas::Cambio_Precio, kAtencion, 2));
        // Two handlers are nested. Entrar opens the window and this one runs; it prepares the
        // inner handler and clicks the label, the inner one answers the question, and then Esc
        // closes the window so that Entrar can return.
        ModalAction ventana([&](QWidget* w) {
            ModalAction pregunta([&](QWidget* p) {
                EXPECT_EQ(control<QLabel>(p, "Label1")->text(), Preguntas_Recordadas::Cambio_Precio);
                control<QCheckBox>(p, "Check1")->setChecked(r.marca);
                click(control(p, "Command2"));
            });
            click(control(w, "Label1(2)"));
            EXPECT_TRUE(pregunta.ran());
            key(w, Qt::Key_Escape);
        });
        frmConfPregs::Entrar(nullptr);
        EXPECT_TRUE(ventana.ran());
        // The old 2 is gone in both rounds: "Sí" with the box ticked is remembered as 1, and
        // without the tick nothing is remembered, which reads as 0.
        EXPECT_EQ(YesNoMem::Preguntado(Preguntas_Recordadas::Cambio_Precio, kAtencion), r.recordada);
        for (int i = 0; i < 8; ++i)
            if (i != 2)
                EXPECT_EQ(YesNoMem::Preguntado(kCasos[i].constante, kAtencion), 2) << i;
        EXPECT_EQ(YesNoMem::Preguntado(otra, kAtencion), 2);
    }
}

TEST(frmConfPregs, EscAndSalirClose)
{
    testing_support::TempDataFolder carpeta;
    // Entrar comes back once the window has closed, so a key or button that failed to close it
    // would keep the test from going on.
    for (const bool esc : {true, false}) {
        ModalAction accion([esc](QWidget* w) {
            if (esc)
                key(w, Qt::Key_Escape);
            else
                click(control(w, "Command7"));
        });
        frmConfPregs::Entrar(nullptr);
        EXPECT_TRUE(accion.ran());
    }
}
