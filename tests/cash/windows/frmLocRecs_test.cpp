/*
 * Takes receipts through their life in the search window frmLocRecs: they are stored with
 * Recibos::Graba_Recibo or typed in frmRec, then found, opened and deleted by setting and clicking
 * the controls, looked up by name. Results are read back from the Grid, where receipts start at
 * row 1, with the number in column 1 and the payer in column 2, and from the Recibos table of
 * 2025.mdb. The searches by payer depend on real key presses and on the box losing the focus,
 * since that is the moment a window may rewrite quotes. Windows outlive the function that opens
 * them, so the fixture destroys what a test leaves open.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "cash/Recibos.h"
#include "cash/windows/frmLocRecs.h"
#include "cash/windows/frmRec.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

using namespace testing_support;

namespace {

class frmLocRecsTest : public ClientesTest {
protected:
    // Runs also after a failed ASSERT has cut the test short, so it can't assume which windows are
    // open. Both pointers may be null, which delete accepts.
    void TearDown() override
    {
        delete frmRec::Abierta();
        delete m_ventana.data();
        flushDeletes();
    }
    // The issue date is fixed at 10/05/2025, so a search by dates has to include that day to list
    // these receipts. The payer is read as UTF-8 because the names carry accents.
    static Recibos::Recibo recibo(const char* numero, const char* pagador)
    {
        Recibos::Recibo r;
        r.Numero = QString::fromLatin1(numero);
        r.Concepto = QStringLiteral("Reparación");
        r.Expedicion = QStringLiteral("10/05/2025");
        r.Importe = QStringLiteral("25,50");
        r.Pagador = QString::fromUtf8(pagador);
        return r;
    }
    // Turns null by itself when the window is destroyed, so a test may delete the window and
    // TearDown won't delete it twice.
    QPointer<frmLocRecs> m_ventana;
};

// A receipt saved with the payer box empty is listed, opens in the receipt window and is deleted
// from the list like any other.
TEST_F(frmLocRecsTest, ReciboSinPagadorSeEncuentraAbreYBorra)
{
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("4", "")).ok);
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("5", "García López")).ok);
    // filas joins the columns of a row with "|" and writes NULL as "null": the empty payer is
    // stored as NULL, not as an empty text.
    EXPECT_EQ(filas("SELECT Numero, Pagador FROM Recibos ORDER BY Numero", "2025.mdb"),
              (QStringList {"4|null", "5|García López"}));

    frmLocRecs* w = frmLocRecs::Entrar();
    m_ventana = w;
    auto* g = control<platform::Grid>(w, "Grid");
    // Two receipts and row 0, which holds none.
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(1, 1), "4");
    EXPECT_EQ(g->textMatrix(1, 2), "");
    // The amount saved as "25,50" is listed as 25.5, while the receipt window below shows it with
    // two decimals, 25.50.
    EXPECT_EQ(g->textMatrix(1, 4), "25.5");

    g->setRow(1);
    click(control<QPushButton>(w, "Command3"));
    ASSERT_TRUE(frmRec::Abierta());
    EXPECT_EQ(control<QLineEdit>(frmRec::Abierta(), "txtNumero")->text(), "4");
    EXPECT_EQ(control<QLineEdit>(frmRec::Abierta(), "txtImporte")->text(), "25.50");
    EXPECT_EQ(control<QPlainTextEdit>(frmRec::Abierta(), "txtConcepto")->toPlainText(), "Reparación");
    EXPECT_EQ(control<QComboBox>(frmRec::Abierta(), "cmbNombre")->currentText(), "");
    delete frmRec::Abierta();
    flushDeletes();

    g->setRow(1);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Yes);
    click(control<QPushButton>(w, "Command2"));
    EXPECT_EQ(guion.texts(), QStringList {QStringLiteral("¿Está seguro de eliminar el recibo seleccionado?")});
    EXPECT_EQ(filas("SELECT Numero, Pagador FROM Recibos ORDER BY Numero", "2025.mdb"), QStringList {"5|García López"});
    // The list has to drop the deleted receipt by itself: no search is run again here, and receipt
    // 5 moves up to row 1.
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 1), "5");
}

// A payer is searched as stored, quotes included: typed in the search box (keys of the keyboard),
// the name keeps its apostrophe when the box loses the focus and finds its receipts.
TEST_F(frmLocRecsTest, ElPagadorSeBuscaComoEstaGuardado)
{
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("4", "O'Brien SL")).ok);
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("5", "García López")).ok);
    ASSERT_TRUE(Recibos::Graba_Recibo({}, recibo("6", "O\"Neil \"Hijos\"")).ok);
    frmLocRecs* w = frmLocRecs::Entrar();
    m_ventana = w;
    control<QLineEdit>(w, "txtFecha_Inicio")->setText(QStringLiteral("01/05/2025"));
    control<QLineEdit>(w, "txtFecha_Fin")->setText(QStringLiteral("31/05/2025"));
    auto* g = control<platform::Grid>(w, "Grid");
    auto* clientes = control<QComboBox>(w, "cmbClientes");
    // Three payers are stored and each search must bring back one, so a filter that is ignored or
    // cut at a quote fails the row count.
    const struct {
        const char* pagador;
        const char* numero;
    } casos[] = {
        {"O'Brien SL", "4"},
        {"García López", "5"},
        {"O\"Neil \"Hijos\"", "6"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pagador);
        const QString pagador = QString::fromUtf8(c.pagador);
        giveKeyboard(clientes);
        clientes->setFocus();
        clientes->lineEdit()->clear();
        // For ASCII the Qt key code equals the upper-case character: "b" is sent as 0x42,
        // Qt::Key_B, with the text "b". A letter such as "í" (upper case 0xCD) goes as Key_unknown
        // and reaches the box through its text alone.
        for (const QChar letra : pagador)
            keyboardKey(letra.toUpper().unicode() < 0x80 ? letra.toUpper().unicode() : Qt::Key_unknown, QString(letra));
        keyboardKey(Qt::Key_Return);   // on to the start date: the box loses the focus
        // The focus must really have left the box, or the check of its text would prove nothing
        // about what leaving it does.
        EXPECT_NE(w->focusWidget(), clientes);
        EXPECT_EQ(clientes->currentText(), pagador);
        click(control<QPushButton>(w, "Command1"));
        ASSERT_EQ(g->rows(), 2);
        EXPECT_EQ(g->textMatrix(1, 1), QString::fromLatin1(c.numero));
        EXPECT_EQ(g->textMatrix(1, 2), pagador);
    }
}

// A payer typed in the receipt window is stored with its quotes cleaned, as that window cleans
// every box it leaves; the search finds it typed the same way, and as stored.
TEST_F(frmLocRecsTest, ElPagadorTecleadoEnElReciboSeEncuentraTecleadoIgual)
{
    // Types into the payer box of either window. Setting the text directly would skip the focus
    // change, which is where the receipt window cleans the quotes.
    const auto teclea = [](QComboBox* combo, const QString& texto) {
        giveKeyboard(combo);
        combo->setFocus();
        combo->lineEdit()->clear();
        for (const QChar letra : texto)
            keyboardKey(letra.toUpper().unicode() < 0x80 ? letra.toUpper().unicode() : Qt::Key_unknown, QString(letra));
        keyboardKey(Qt::Key_Return);   // on to the next box: this one loses the focus
    };
    // The apostrophe becomes an acute accent and a double quote becomes two grave accents, so the
    // three double quotes of the second name are stored as six characters.
    const struct {
        const char* tecleado;
        const char* guardado;
    } casos[] = {
        {"O'Brien SL", "O´Brien SL"},
        {"O\"Neil \"Hijos\"", "O``Neil ``Hijos``"},
    };
    int numero = 7;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        const QString tecleado = QString::fromUtf8(c.tecleado);
        frmRec* r = frmRec::Abre();
        control<QLineEdit>(r, "txtNumero")->setText(QString::number(numero));
        control<QLineEdit>(r, "txtImporte")->setText(QStringLiteral("10"));
        control<QPlainTextEdit>(r, "txtConcepto")->setPlainText(QStringLiteral("Reparación"));
        teclea(control<QComboBox>(r, "cmbNombre"), tecleado);
        {
            platform::MessageScript guion;
            // Declining to print doesn't cancel the save: the row is looked for just below.
            guion.answer(platform::MsgResult::No);
            click(control<QPushButton>(r, "cmdOk"));
            EXPECT_EQ(guion.texts(), QStringList {QStringLiteral("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?")});
        }
        EXPECT_EQ(filas(QStringLiteral("SELECT Pagador FROM Recibos WHERE Numero = %1").arg(numero), "2025.mdb"),
                  QStringList {QString::fromUtf8(c.guardado)});
        delete frmRec::Abierta();
        flushDeletes();

        frmLocRecs* w = frmLocRecs::Entrar();
        m_ventana = w;
        // The whole year is searched because this receipt keeps the issue date frmRec gave it, not
        // the fixed one of recibo().
        control<QLineEdit>(w, "txtFecha_Inicio")->setText(QStringLiteral("01/01/2025"));
        control<QLineEdit>(w, "txtFecha_Fin")->setText(QStringLiteral("31/12/2025"));
        auto* g = control<platform::Grid>(w, "Grid");
        // The same receipt must come up for both spellings, so the search can't rely on the
        // literal text typed.
        for (const QString& buscado : {tecleado, QString::fromUtf8(c.guardado)}) {
            SCOPED_TRACE(buscado.toStdString());
            teclea(control<QComboBox>(w, "cmbClientes"), buscado);
            click(control<QPushButton>(w, "Command1"));
            ASSERT_EQ(g->rows(), 2);
            EXPECT_EQ(g->textMatrix(1, 1), QString::number(numero));
        }
        // Closed here so that the next round searches in a new window, with no text or rows left
        // from this one.
        delete m_ventana.data();
        flushDeletes();
        ++numero;
    }
}

} // namespace
