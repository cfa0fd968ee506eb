/*
 * Drives the document editor through its save paths (accept, wait save, delete) and checks three
 * things afterwards: the messages shown, the rows in the 2026 year file with the stock of A1, and
 * what the editor still displays. The fixture puts one article on file and fills the grid
 * directly; the tests then press the editor's real buttons or keys under a scripted message box.
 * An accepted save must leave the editor on a fresh document, while a refused one must store
 * nothing and keep what was typed. The scripted answers and modal handlers have to be set up
 * before the click, because the click does not return until the boxes it opens are closed.
 */
#include "editor_tienda_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

// Remembered answers are recorded and removed by question text plus title, so this must match the
// editor's wording exactly; otherwise the answer set in SetUp would not apply and the window would
// open in the middle of a test.
const QString kPreguntaImprimir = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");

// The stock of A1 starts at 20 and the expected figures derive from it: a waiting ticket of 3
// leaves 17, a received delivery note of 3 leaves 23, and a quote or an order leaves 20.
class frmUniversalGrabaTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (1, 'A1', 'Pan', 20)");
        // Saving is what these cases look at: the offer to print is answered No for good.
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(kPreguntaImprimir, QStringLiteral("Atención"), 2));
    }
    // One line of `uds` units of A1 in the grid.
    static void linea(frmUniversal* w, const char* uds)
    {
        // The cells are written directly, bypassing the entry row and its boxes. Column 1 is the
        // code, 2 the concept, 3 the units and 6 the amount.
        auto* g = control<platform::Grid>(w, "Grid");
        // One line needs two rows, as the last row of the grid is the empty one after the lines; a
        // grid without lines has one row.
        g->setRows(2);
        g->setRowTexts(0, {"1", "A1", "Pan", QString::fromLatin1(uds), "2", "", "6", "", "21"});
        // The amount and the total are fixed at 6, which is 3 units at 2. Cases that pass 4 or 5
        // units therefore check only the quantity, not the amounts.
        control<QLineEdit>(w, "txtTotal")->setText("6");
    }
    QString existencias() { return leeUno("Ventas.mdb", "SELECT Existencias FROM Arts WHERE CBarras = 'A1'"); }
    // Counts the stored headers of a type. The type becomes part of the table name ("Pres" gives
    // GralPres), which a bound parameter cannot do, so pass only the literal type names used here.
    QString cuenta(const char* tipo)
    {
        return leeUno(Basico::Nombre_Base_Ano(2026), QStringLiteral("SELECT COUNT(*) FROM Gral%1").arg(QLatin1String(tipo)));
    }
};

// The accept stops at the first failed check with a single message. The same window serves the
// three cases, since a refused accept leaves it open on the same document.
TEST_F(frmUniversalGrabaTest, ParadasDelFlujoDeAceptar)
{
    frmUniversal* w = abreDoc("Pres");
    ASSERT_TRUE(w);
    auto* fecha = control<QLineEdit>(w, "txtFecha");
    struct Caso {
        bool conLinea;
        const char* fecha;
        const char* mensaje;
    };
    // Each case breaks one condition only: the first has a good date and no line, the other two
    // have a line and a missing or impossible date. The message therefore identifies the check
    // that stopped the save.
    for (const Caso& c : {Caso {false, "10/05/2026", "Se ha de introducir algún artículo."},
                          Caso {true, "", "La fecha es necesaria."},
                          Caso {true, "31/02/2026", "La fecha introducida no es correcta."}}) {
        SCOPED_TRACE(c.mensaje);
        // Removes the line a previous case may have left, so that conLinea alone decides whether
        // there is one.
        control<platform::Grid>(w, "Grid")->setRows(1);
        if (c.conLinea)
            linea(w, "3");
        fecha->setText(QString::fromUtf8(c.fecha));
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "cmdOk"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), QString::fromUtf8(c.mensaje));
    }
    EXPECT_EQ(cuenta("Pres"), "0");
    // A ticket is collected in the payment window, not built yet: nothing is stored.
    frmUniversal* t = abreDoc("Ticket");
    ASSERT_TRUE(t);
    linea(t, "3");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(t, "cmdOk"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_TRUE(m.texts().at(0).startsWith("El cobro de un ticket se hace desde la ventana de cobro"));
    }
    EXPECT_EQ(cuenta("Ticket"), "0");
    // The wait save stores it with its stock.
    click(control<QPushButton>(t, "cmdEspera"));
    // Stored once, with 20 - 3 = 17 units left, and the grid is back to its single empty row: the
    // wait save, unlike the accept, needs no payment.
    EXPECT_EQ(cuenta("Ticket"), "1");
    EXPECT_EQ(existencias(), "17");
    EXPECT_EQ(control<platform::Grid>(t, "Grid")->rows(), 1);
}

// A line typed in the entry row and not inserted is offered before the checks: "Sí" inserts it,
// "No" leaves it out; an entry row without amount asks nothing.
TEST_F(frmUniversalGrabaTest, LineaNoInsertadaAlAceptar)
{
    ventas("INSERT INTO Arts (cint, CBarras, Concepto, Existencias) VALUES (2, 'A2', 'Leche', 10)");
    const QString pregunta = QStringLiteral("Una línea no fue insertada. ¿Desea insertarla ahora?");
    struct Caso {
        const char* total;
        std::optional<platform::MsgResult> respuesta;
        const char* guardadas;
    };
    // The amount of the entry row decides whether the question is asked: "4" asks, while an empty
    // box and "0" both count as no amount, even with the code, units and price filled in.
    const Caso casos[] = {
        {"4", platform::MsgResult::Yes, "A1|3;A2|2"},
        {"4", platform::MsgResult::No, "A1|3"},
        {"", std::nullopt, "A1|3"},
        {"0", std::nullopt, "A1|3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.total) + (c.respuesta ? " con respuesta" : ""));
        frmUniversal* w = abreDoc("Pres");
        ASSERT_TRUE(w);
        linea(w, "3");
        control<QComboBox>(w, "cmbCodigo")->setEditText("A2");
        control<QComboBox>(w, "cmbConcepto")->setEditText("Leche");
        control<QLineEdit>(w, "txtUds")->setText("2");
        control<QLineEdit>(w, "txtPrecio")->setText("2");
        control<QLineEdit>(w, "txtTotal_Linea")->setText(QString::fromLatin1(c.total));
        // Read before the accept, because a successful save moves the editor on to the next new
        // document and its number.
        const qint32 numero = Universal::Entero(control<QLineEdit>(w, "txtNumero")->text());
        {
            platform::MessageScript m;
            // An answer is queued only where the question is expected, and the whole list of
            // messages is compared, so an extra or missing message fails the case.
            if (c.respuesta)
                m.answer(*c.respuesta);
            click(control<QPushButton>(w, "cmdOk"));
            EXPECT_EQ(m.texts(), c.respuesta ? QStringList{pregunta} : QStringList());
        }
        // Joins the stored lines in code order, for example "A1|3;A2|2" when the pending line was
        // inserted and "A1|3" when it was left out. Filtering by number keeps the documents of
        // earlier cases out.
        EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026),
                         "SELECT group_concat(CBarras || '|' || Cantidad, ';') FROM (SELECT CBarras, Cantidad FROM DetPres "
                         "WHERE Numero = ? ORDER BY CBarras)",
                         {numero}),
                  QString::fromLatin1(c.guardadas));
    }

    // On a saved document the question comes before the right check, which then stops.
    const qint32 n = Universal::Entero(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT MIN(Numero) FROM GralPres"));
    frmUniversal* w = abreDoc("Pres", n);
    ASSERT_TRUE(w);
    control<QLineEdit>(w, "txtTotal_Linea")->setText("4");
    // The last of the ten digits is 0, which withholds right 10, the one needed to change a stored
    // document.
    Basico::Perfil_Actual = QStringLiteral("1111111110");
    {
        platform::MessageScript m;
        // Answers are used in the order they are queued: No for the pending line, then Ok for the
        // refusal.
        m.answer(platform::MsgResult::No);
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_EQ(m.texts(), (QStringList{pregunta, Universal::kMsgDocSinPermiso}));
    }
    // The profile is global state outside the window, so it is cleared before the test ends.
    Basico::Perfil_Actual.clear();
}

// An entry row holding a number that does not read stops the save, by Aceptar or by the wait
// save: the message names the box, nothing is stored, the row and the grid stay as typed.
TEST_F(frmUniversalGrabaTest, LineaConNumeroMaloParaElGuardado)
{
    // The box to spoil, the text put in it, the label the message must quote for it, and the
    // button that starts the save.
    struct Caso {
        const char* caja;
        const char* texto;
        const char* rotulo;
        const char* boton;
    };
    const Caso casos[] = {
        {"txtUds", "abc", "Uds.", "cmdOk"},
        {"txtPrecio", "1,2,3", "Prec. Unit.", "cmdOk"},
        {"txtDto", "5 %", "%Dto", "cmdEspera"},
        {"txtTotal_Linea", "doce", "Total", "cmdOk"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.boton);
        frmUniversal* w = abreDoc("Pres");
        ASSERT_TRUE(w);
        // The grid holds a good line, so a save that ignored the bad entry row would go through
        // and show up in the count below.
        linea(w, "3");
        control<QComboBox>(w, "cmbCodigo")->setEditText("A1");
        control<QLineEdit>(w, "txtUds")->setText("2");
        control<QLineEdit>(w, "txtPrecio")->setText("2");
        control<QLineEdit>(w, "txtTotal_Linea")->setText("4");
        // Overwrites one of the good values just set, so exactly one box is unreadable and the
        // label in the message can only be that one.
        control<QLineEdit>(w, c.caja)->setText(QString::fromUtf8(c.texto));
        {
            platform::MessageScript m;
            m.answer(platform::MsgResult::Ok);
            click(control<QPushButton>(w, c.boton));
            EXPECT_EQ(m.texts(), QStringList{QStringLiteral("El documento no se ha guardado: la línea sin insertar tiene en "
                                                            "«%1» algo que no es un número. Corríjalo o vacíe la casilla y "
                                                            "vuelva a aceptar.")
                                                 .arg(QString::fromUtf8(c.rotulo))});
        }
        // Zero in each case, not a difference, because none of the cases may store a document.
        EXPECT_EQ(cuenta("Pres"), "0");
        EXPECT_EQ(control<QLineEdit>(w, c.caja)->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(control<QComboBox>(w, "cmbCodigo")->currentText(), "A1");
        EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 2);
        EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 3), "3");
    }
}

// The rate and the total discount typed in the totals: a number with a decimal comma is kept,
// text that is no number stops the save with the box's message.
TEST_F(frmUniversalGrabaTest, TotalesTecleadosAlGuardar)
{
    ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Pronto pago')");
    struct Caso {
        const char* caja;
        const char* texto;
        const char* rotulo;   // nullptr: saved
        const char* guardado;
    };
    // "1,50" must be stored as the number 1.5, beside the untouched rate of 21. "1,5,0" has two
    // commas and so is no number, though each of its characters would be accepted in one.
    const Caso casos[] = {
        {"txtDtoAbs", "1,50", nullptr, "1.5|21.0"},
        {"txtPorcIva", "abc", "I.V.A.", nullptr},
        {"txtDtoAbs", "1,5,0", "Descuento", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.texto);
        frmUniversal* w = abreDoc("Pres");
        ASSERT_TRUE(w);
        linea(w, "3");
        auto* caja = control<QLineEdit>(w, c.caja);
        // A hidden box could not be typed in by a user, so the case would prove nothing about the
        // editor.
        ASSERT_FALSE(caja->isHidden());
        // With the contents selected, the first key replaces them; otherwise the text would be
        // added to what the box already shows.
        caja->selectAll();
        // Sent key by key because setText does not emit textEdited, which real typing does. The
        // key codes follow from the characters: '5' gives Key_0 + 5, which is Key_5, and 'a'
        // becomes 'A', whose code is Key_A; the comma's code is Key_Comma.
        for (QChar letra : QString::fromLatin1(c.texto))
            testing_support::key(caja, letra.isDigit() ? Qt::Key_0 + letra.digitValue() : letra.toUpper().unicode(),
                                 QString(letra));
        const qint32 numero = Universal::Entero(control<QLineEdit>(w, "txtNumero")->text());
        // The first case stores a quote, so the refused cases compare with the count before the
        // click and not with zero.
        const QString antes = cuenta("Pres");
        {
            platform::MessageScript m;
            if (c.rotulo)
                m.answer(platform::MsgResult::Ok);
            click(control<QPushButton>(w, "cmdOk"));
            EXPECT_EQ(m.texts(), c.rotulo ? QStringList{Basico::Texto_No_Numero(QString::fromUtf8(c.rotulo))}
                                          : QStringList());
        }
        if (c.rotulo) {
            EXPECT_EQ(caja->text(), QString::fromLatin1(c.texto));
            EXPECT_EQ(cuenta("Pres"), antes);
        } else {
            EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT ImpTDescAbs || '|' || Iva FROM GralPres WHERE Numero = ?",
                             {numero}),
                      QString::fromLatin1(c.guardado));
        }
    }
}

// After a good accept the editor must be ready for the next document: no stored document behind it
// (ID_Actual is -1), an empty grid and the following number.
TEST_F(frmUniversalGrabaTest, AceptarGuardaYMuestraUnoNuevo)
{
    frmUniversal* w = abreDoc("Pres");
    ASSERT_TRUE(w);
    // Kept from before the accept, to check both the number stored and that the editor then shows
    // that number plus one.
    const QString numero = control<QLineEdit>(w, "txtNumero")->text();
    linea(w, "3");
    control<QComboBox>(w, "cmbClientes")->setCurrentText("Cliente Uno");
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero || '|' || Cliente || '|' || Bloqueo FROM GralPres"),
              numero + "|Cliente Uno|0");
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT CBarras || '|' || Cantidad FROM DetPres"), "A1|3");
    // A quote moves no stock, so the 3 units stay counted in the 20.
    EXPECT_EQ(existencias(), "20");
    EXPECT_EQ(Universal::Estado().ID_Actual, -1);
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->rows(), 1);
    EXPECT_EQ(control<QLineEdit>(w, "txtNumero")->text(), QString::number(numero.toInt() + 1));
}

// Deletion is tried three times on the same ticket: without the right, answered No, and answered
// Yes. Only the last may touch the file, the stock or the window.
TEST_F(frmUniversalGrabaTest, BorrarUnDocumentoGuardado)
{
    frmUniversal* w = abreDoc("Ticket");
    ASSERT_TRUE(w);
    linea(w, "3");
    // The ticket is stored through the wait save, since its accept does not store it.
    click(control<QPushButton>(w, "cmdEspera"));
    ASSERT_EQ(existencias(), "17");
    const qint32 n = Universal::Entero(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralTicket"));
    // After the wait save the editor no longer shows the stored ticket, so it has to be opened
    // again by its number.
    w = abreDoc("Ticket", n);
    ASSERT_TRUE(w);
    // Without right 10 nothing happens.
    Basico::Perfil_Actual = QStringLiteral("1111111110");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "butEliminar"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), "No tiene permiso para variar o eliminar el presente documento.");
    }
    Basico::Perfil_Actual.clear();
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        click(control<QPushButton>(w, "butEliminar"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), "¿ Desea eliminar el documento actual ?");
    }
    EXPECT_EQ(cuenta("Ticket"), "1");
    ASSERT_TRUE(frmUniversal::Instancia());
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(w, "butEliminar"));
        ASSERT_EQ(m.texts().size(), 1);
    }
    // Qt's deferred deletions run only when they are processed, so they are flushed here before
    // checking that no editor instance remains.
    testing_support::flushDeletes();
    EXPECT_EQ(cuenta("Ticket"), "0");
    // The deletion gives the 3 units back: 17 + 3 = 20.
    EXPECT_EQ(existencias(), "20");
    EXPECT_FALSE(frmUniversal::Instancia());
}

// F6 accepts; a saved document locked by another program is not changed; a failed save keeps
// the document on screen.
TEST_F(frmUniversalGrabaTest, TeclaBloqueoYFallo)
{
    frmUniversal* w = abreDoc("Pres");
    ASSERT_TRUE(w);
    linea(w, "3");
    QWidget* foco = control(w, "txtNumero");
    // The key goes to a box inside the editor, not to the window, so F6 has to work wherever the
    // focus is.
    testing_support::key(foco, Qt::Key_F6);
    EXPECT_EQ(cuenta("Pres"), "1");
    const qint32 n = Universal::Entero(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralPres"));
    ejecuta(Basico::Nombre_Base_Ano(2026), "UPDATE GralPres SET Bloqueo = 1");
    w = abreDoc("Pres", n);
    ASSERT_TRUE(w);
    // Differs from the 3 units stored, so a write that got past the lock would be visible in
    // DetPres.
    linea(w, "5");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "cmdOk"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), "El presente documento fue bloqueado por otra aplicación y no puede ser modificado.");
    }
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Cantidad FROM DetPres"), "3");
    // A line table that refuses the write: the message, and the document stays as typed.
    ejecuta(Basico::Nombre_Base_Ano(2026), "UPDATE GralPres SET Bloqueo = 0");
    // The save writes to a column that no longer has that name, so the database rejects it after
    // the earlier checks have passed.
    ejecuta(Basico::Nombre_Base_Ano(2026), "ALTER TABLE DetPres RENAME COLUMN Tasa TO Otra");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "cmdOk"));
        ASSERT_EQ(m.texts().size(), 1);
        EXPECT_EQ(m.texts().at(0), Universal::kMsgDocNoGrabado);
    }
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 3), "5");
    EXPECT_EQ(Universal::Estado().ID_Actual, n);
    // Still the 3 units of the first save: a failed write must neither remove nor half replace the
    // lines already stored.
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Cantidad FROM DetPres"), "3");
}

// A new sale document not printed yet is offered to the page printer before it is saved, Yes
// the default; the save goes on either way.
TEST_F(frmUniversalGrabaTest, OfertaDeImprimirAlAceptar)
{
    // Undoes the No remembered in SetUp; with it in place the window would not open and the
    // handler below would not run.
    YesNoMem::Elimina_Grabacion_Respuesta(kPreguntaImprimir, QStringLiteral("Atención"));
    platform::PrintRecording impresora;
    struct Caso {
        const char* boton;   // Command2 Sí, Command1 No
        int impresos;
    };
    for (const Caso& c : {Caso {"Command2", 1}, Caso {"Command1", 0}}) {
        SCOPED_TRACE(c.boton);
        // Clears what the previous case printed, or its "Pan " would still be found in the case
        // answered No.
        impresora.printer().clearItems();
        frmUniversal* w = abreDoc("Pres");
        ASSERT_TRUE(w);
        linea(w, "3");
        const QString antes = cuenta("Pres");
        const int hechos = impresora.printer().documentsEnded();
        // Installed before the click, because the dialog opens inside the accept and holds it
        // until a button is pressed.
        ModalAction responde([&c](QWidget* d) {
            EXPECT_EQ(d->objectName(), "frmYesNoMem");
            EXPECT_EQ(d->windowTitle(), "Atención");
            EXPECT_EQ(control<QLabel>(d, "Label1")->text(), kPreguntaImprimir);
            EXPECT_EQ(qobject_cast<frmYesNoMem*>(d)->iEnfoque, 1);
            click(control<QPushButton>(d, c.boton));
        });
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_TRUE(responde.ran());
        EXPECT_EQ(impresora.printer().documentsEnded() - hechos, c.impresos);
        EXPECT_EQ(impresora.texts().contains("Pan "), c.impresos > 0);   // a wrapped text's last line
        EXPECT_EQ(cuenta("Pres").toInt(), antes.toInt() + 1);
    }
}

// A purchase, a saved document, one printed since it was shown and a wait save are not offered:
// with Yes remembered, an offer would print.
TEST_F(frmUniversalGrabaTest, SinOfertaDeImprimir)
{
    // Replaces the No (2) of SetUp by a remembered Yes (1), so that a wrong offer shows as a
    // printed document, with no window to answer.
    YesNoMem::Elimina_Grabacion_Respuesta(kPreguntaImprimir, QStringLiteral("Atención"));
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(kPreguntaImprimir, QStringLiteral("Atención"), 1));
    platform::PrintRecording impresora;
    // Presses the button and returns how many documents the printer finished meanwhile: 1 if the
    // save printed, 0 if not.
    const auto acepta = [&](frmUniversal* w, const char* boton) {
        const int antes = impresora.printer().documentsEnded();
        click(control<QPushButton>(w, boton));
        return impresora.printer().documentsEnded() - antes;
    };
    // The remembered Yes prints a new sale with no window.
    frmUniversal* w = abreDoc("Pres");
    ASSERT_TRUE(w);
    linea(w, "3");
    EXPECT_EQ(acepta(w, "cmdOk"), 1);
    EXPECT_EQ(cuenta("Pres"), "1");

    const qint32 n = Universal::Entero(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralPres"));
    w = abreDoc("Pres", n);
    ASSERT_TRUE(w);
    // The change to 4 units proves that the accept did save the stored quote, although it printed
    // nothing.
    linea(w, "4");
    EXPECT_EQ(acepta(w, "cmdOk"), 0);
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Cantidad FROM DetPres"), "4");

    w = abreDoc("Pres");
    ASSERT_TRUE(w);
    linea(w, "3");
    EXPECT_EQ(acepta(w, "cmdEspera"), 0);
    EXPECT_EQ(cuenta("Pres"), "2");

    // Printed with Ctrl+I: stored first, then no second print.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?"),
                                          QStringLiteral("Atención"), 1));
    w = abreDoc("Pres");
    ASSERT_TRUE(w);
    linea(w, "3");
    testing_support::keyEvent(w, QEvent::KeyPress, Qt::Key_Control);
    testing_support::key(w, Qt::Key_I, "i");
    testing_support::keyEvent(w, QEvent::KeyRelease, Qt::Key_Control);
    // Two in all: the first accepted quote and this one by Ctrl+I.
    EXPECT_EQ(impresora.printer().documentsEnded(), 2);
    EXPECT_EQ(acepta(w, "cmdOk"), 0);
    EXPECT_EQ(cuenta("Pres"), "3");

    // An offer on a purchase would print without stopping at its supplier-reference question.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("¿Desea imprimir este documento con las referencias del "
                                                         "proveedor en vez de con los códigos del artículo?"),
                                          QStringLiteral("Atención"), 2));
    w = abreDoc("Ped");
    ASSERT_TRUE(w);
    linea(w, "3");
    EXPECT_EQ(acepta(w, "cmdOk"), 0);
    EXPECT_EQ(cuenta("Ped"), "1");
}

} // namespace

namespace {

// A stored quote changed by another till while the editor shows it: the accept is refused with
// what changed, nothing is written, and the editor keeps what was typed.
TEST_F(frmUniversalGrabaTest, UnGuardadoRehusadoConservaLoTecleado)
{
    frmUniversal* w = abreDoc("Pres");
    ASSERT_TRUE(w);
    linea(w, "3");
    click(control<QPushButton>(w, "cmdOk"));
    ASSERT_EQ(cuenta("Pres"), "1");
    const QString numero = leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Numero FROM GralPres");
    const QString serie = leeUno(Basico::Nombre_Base_Ano(2026), "SELECT COALESCE(Serie, '') FROM GralPres");

    w = abreDoc("Pres", numero.toInt());
    ASSERT_TRUE(w);
    auto* observaciones = control<QTextEdit>(w, "txtObservaciones");
    observaciones->setFocus();
    // The text is typed, not set, so that it reaches the editor as a user's change. Key code 0 is
    // enough because QTextEdit inserts the text carried by the event.
    for (const QChar c : QStringLiteral("Lunes"))
        testing_support::key(observaciones, 0, QString(c));
    ASSERT_EQ(observaciones->toPlainText(), QStringLiteral("Lunes"));

    // Another till saves the same quote with 5 units meanwhile.
    {
        // The other till is played by calling the document functions directly, without a second
        // window, so the open editor keeps the copy it loaded.
        auto otro = Universal::Lee_Documento(QStringLiteral("Pres"), numero.toInt(), serie, 2026, Basico::Moneda_Activa);
        ASSERT_TRUE(otro);
        Universal::Documento_Grabar d;
        d.doc = *otro;
        d.doc.Lineas.front()[3] = QStringLiteral("5");
        d.ID_Actual = otro->Numero;
        d.Serie_Cargada = serie;
        d.Ano_Actual = 2026;
        d.Total = QStringLiteral("10");
        // The stamp just read is still the current one in the file, so this save is accepted. The
        // editor's copy was read earlier, and its own accept is the one refused afterwards.
        d.Sello_Leido = otro->Sello;
        ASSERT_TRUE(Universal::Graba_Documento(d).ok);
    }

    platform::MessageScript m;
    m.answer(platform::MsgResult::Ok);
    click(control<QPushButton>(w, "cmdOk"));
    EXPECT_EQ(m.texts(), QStringList {Universal::Mensaje_Cambiado(QStringLiteral("Pres"), numero.toInt(), serie)});
    EXPECT_TRUE(m.texts().value(0).startsWith(QStringLiteral("El presupuesto ") + numero));
    EXPECT_EQ(observaciones->toPlainText(), QStringLiteral("Lunes"));
    // The two sides must stay apart: the editor keeps its 3 units and its note, while the file
    // keeps the other till's 5 units and gets no note.
    EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 3), QStringLiteral("3"));
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT Cantidad FROM DetPres"), QStringLiteral("5"));
    EXPECT_EQ(leeUno(Basico::Nombre_Base_Ano(2026), "SELECT COALESCE(Observaciones, '') FROM GralPres"), QString());
}

} // namespace

namespace {

// A stored document another till deleted while the editor shows it: the accept is refused naming
// the deletion, nothing is stored again (nor is its stock moved back), and the editor keeps what
// was typed.
TEST_F(frmUniversalGrabaTest, UnDocumentoBorradoEntretantoNoSeVuelveAGuardar)
{
    // Goods received add stock when stored (20 + 3 = 23); an order and a quote leave it at 20. The
    // first case therefore also shows a stock movement repeated or reversed by mistake.
    const struct {
        const char* tipo;
        const char* existenciasGuardado;   // of A1 with the document stored
    } casos[] = {{"ACompra", "23"}, {"Ped", "20"}, {"Pres", "20"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString tipo = QString::fromLatin1(c.tipo);
        frmUniversal* w = abreDoc(tipo);
        ASSERT_TRUE(w);
        linea(w, "3");
        click(control<QPushButton>(w, "cmdOk"));
        ASSERT_EQ(cuenta(c.tipo), "1");
        ASSERT_EQ(existencias(), c.existenciasGuardado);
        const qint32 numero = leeUno(Basico::Nombre_Base_Ano(2026), QStringLiteral("SELECT Numero FROM Gral%1").arg(tipo)).toInt();
        const QString serie =
            leeUno(Basico::Nombre_Base_Ano(2026), QStringLiteral("SELECT COALESCE(Serie, '') FROM Gral%1").arg(tipo));

        w = abreDoc(tipo, numero);
        ASSERT_TRUE(w);
        auto* observaciones = control<QTextEdit>(w, "txtObservaciones");
        observaciones->setFocus();
        for (const QChar ch : QStringLiteral("Lunes"))
            testing_support::key(observaciones, 0, QString(ch));
        ASSERT_EQ(observaciones->toPlainText(), QStringLiteral("Lunes"));

        // Another till deletes it from the copy it read.
        {
            const auto otro = Universal::Lee_Documento(tipo, numero, serie, 2026, Basico::Moneda_Activa);
            ASSERT_TRUE(otro);
            // Passes the stamp of the copy just read, so the deletion is made against the document
            // as it stands in the file.
            const auto r = Universal::Borra_Documento(tipo, numero, serie, 2026, Universal::Corrector_Tipo(tipo), otro->Sello);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
        }
        ASSERT_EQ(existencias(), "20");

        platform::MessageScript m;
        m.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_EQ(m.texts(), QStringList {Universal::Mensaje_Eliminado(tipo, numero, serie)});
        // Stops at "l" so that the check fits whatever ending the message gives that word for each
        // type of document.
        EXPECT_TRUE(m.texts().value(0).contains(QStringLiteral(" se ha eliminado desde que l")));
        EXPECT_EQ(observaciones->toPlainText(), QStringLiteral("Lunes"));
        EXPECT_EQ(control<platform::Grid>(w, "Grid")->textMatrix(0, 3), QStringLiteral("3"));
        EXPECT_EQ(cuenta(c.tipo), "0");
        // For the delivery note, storing it again would give 23, and taking its 3 units back a
        // second time would give 17.
        EXPECT_EQ(existencias(), "20");

        // The refused document is still in the editor with unsaved text. Clearing the flag first
        // lets it unload without the closing question, and flushing the deletions lets the next
        // type start with no editor left over.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
    }
}

} // namespace
