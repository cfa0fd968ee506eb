/*
 * Drives the window that edits the two tax names and the list of rate pairs. The fixture stores
 * two rates and opens the window on them, and the tests type in its boxes, press its button or
 * click a row. Changes stay in the window's list until a save writes them to the tables, so tests
 * check the list for edits and the tables for what was saved. The window deletes itself on
 * closing, which the fixture follows through a QPointer.
 */
#include "masters/windows/frmImpuestos.h"
#include "platform/messages.h"
#include "common/window_driver.h"
#include "ventas_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmImpuestosTest : public VentasTest {
protected:
    void SetUp() override
    {
        // The rows go in before the window opens, since it loads them then. The first rate has
        // both flags set and the second has none, so moving a flag can be seen.
        crea({kTasas, kNombres, "INSERT INTO Nombres_Imp VALUES ('IVA', 1)", "INSERT INTO Nombres_Imp VALUES ('R. Eq.', 2)",
              "INSERT INTO Tasas_Imp VALUES (21, 5.2, 1, 1)", "INSERT INTO Tasas_Imp VALUES (10, 0, 0, 0)"});
        ventana = frmImpuestos::Entrar();
    }
    void TearDown() override
    {
        // A test may have closed the window already. The QPointer is null in that case, which
        // avoids a second delete.
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
    QStringList lista()
    {
        QStringList textos;
        auto* l = control<QListWidget>(ventana, "lstTasas");
        for (int i = 0; i < l->count(); ++i)
            textos << l->item(i)->text();
        return textos;
    }
    QLineEdit* tasa(int i) { return control<QLineEdit>(ventana, QStringLiteral("txtTasa(%1)").arg(i)); }
    void pulsaFila(int fila)
    {
        auto* l = control<QListWidget>(ventana, "lstTasas");
        // Emits the signal itself, so no mouse position is needed and the list need not be laid
        // out. The row must exist.
        emit l->itemClicked(l->item(fila));
    }
    bool cerrada()
    {
        // A closed window is only queued for deletion, so the queue has to run before the pointer
        // can tell.
        flushDeletes();
        return ventana.isNull();
    }
    QPointer<frmImpuestos> ventana;
};

TEST_F(frmImpuestosTest, CargaNombresYTasas)
{
    EXPECT_EQ(ventana->windowTitle(), "Impuestos");
    EXPECT_EQ(control<QLineEdit>(ventana, "txtNombre(1)")->text(), "IVA");
    EXPECT_EQ(control<QLineEdit>(ventana, "txtNombre(2)")->text(), "R. Eq.");
    // A second rate of 0 is left out of the text: 10 and 0 show as "10", not "10 + 0".
    EXPECT_EQ(lista(), (QStringList{"21 + 5.2", "10"}));
    EXPECT_TRUE(control<QLabel>(ventana, "Label9")->text().startsWith("Impuesto 1: 1er. tipo de tasa (p.ej.: IVA)"));
}

// A rate typed with a decimal comma reads as it shows; one that is no number is refused.
TEST_F(frmImpuestosTest, IntroduceConElBoton)
{
    // The first rate is valid and the second is not; the pair must be refused as a whole.
    tasa(1)->setText("4");
    tasa(2)->setText("abc");
    {
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::Ok);
        control<QPushButton>(ventana, "pctIntroduce")->click();
        EXPECT_EQ(mensajes.texts(), QStringList{"«Tasa impuesto 2» no es un número válido. Escriba solo cifras, con "
                                                "coma decimal si hace falta (por ejemplo, 1,10)."});
    }
    EXPECT_EQ(lista(), (QStringList{"21 + 5.2", "10"}));
    tasa(2)->setText("0,5");
    control<QCheckBox>(ventana, "chPVentas")->setChecked(true);
    control<QPushButton>(ventana, "pctIntroduce")->click();
    EXPECT_EQ(lista(), (QStringList{"21 + 5.2", "10", "4 + 0.5"}));
    // The stored 21 started with this flag at 1. Entering 4 + 0.5 with the box ticked takes it
    // away, so one rate at a time holds it.
    EXPECT_EQ(ventana->Lista().tasas().at(0).PVentas, 0);
    EXPECT_EQ(ventana->Lista().tasas().at(2), (Impuestos::Tasa{4, 0.5, 1, 0}));
    // A successful entry clears the boxes for the next rate.
    EXPECT_EQ(tasa(1)->text(), "");
    EXPECT_FALSE(control<QCheckBox>(ventana, "chPVentas")->isChecked());
}

TEST_F(frmImpuestosTest, RepetidaAvisa)
{
    platform::MessageScript guion;
    guion.answer(platform::MsgResult::Ok);
    // The second box is empty and counts as 0, so this equals the stored pair 10 and 0.
    tasa(1)->setText("10");
    control<QPushButton>(ventana, "pctIntroduce")->click();
    EXPECT_EQ(guion.texts(), QStringList{"Ya existe dicha tasa."});
    EXPECT_EQ(lista(), (QStringList{"21 + 5.2", "10"}));
}

TEST_F(frmImpuestosTest, PulsarEditaOElimina)
{
    platform::MessageScript guion;
    // Answers are used in order. No to the first question loads the row into the boxes for
    // editing; Yes to the second deletes the row clicked then.
    guion.answer(MsgResult::No).answer(MsgResult::Yes);
    pulsaFila(0);
    EXPECT_EQ(guion.texts(), QStringList{"¿Desea eliminar la tasa seleccionada?"});
    EXPECT_EQ(tasa(1)->text(), "21");
    EXPECT_EQ(tasa(2)->text(), "5.2");
    EXPECT_TRUE(control<QCheckBox>(ventana, "chPCompras")->isChecked());
    tasa(1)->setText("18");
    tasa(2)->setText("4");
    control<QPushButton>(ventana, "pctIntroduce")->click();
    // While a row is being edited the button replaces it in place, so the list keeps two rows and
    // their order.
    EXPECT_EQ(lista(), (QStringList{"18 + 4", "10"}));
    pulsaFila(1);
    EXPECT_EQ(lista(), QStringList{"18 + 4"});
}

// Enter in a rate box enters the rate, and on its release saves and closes.
TEST_F(frmImpuestosTest, EnterIntroduceYGraba)
{
    tasa(1)->setFocus();
    tasa(1)->setText("4");
    control<QLineEdit>(ventana, "txtNombre(1)")->setText("IVA d'Andorra");
    key(tasa(1), Qt::Key_Return);
    EXPECT_TRUE(cerrada());
    // The empty second box is stored as 0 and the unticked flags as 0.
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp"), (QStringList{"21|5.2|1|1", "10|0|0|0", "4|0|0|0"}));
    EXPECT_EQ(filas("SELECT * FROM Nombres_Imp"), (QStringList{"IVA d'Andorra|1", "R. Eq.|2"}));
}

TEST_F(frmImpuestosTest, EscCierraSinGrabar)
{
    platform::MessageScript guion;
    guion.answer(MsgResult::Yes);
    pulsaFila(0);
    key(tasa(1), Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
    // The row was removed from the list only; closing with Escape leaves both stored rates.
    EXPECT_EQ(filas("SELECT * FROM Tasas_Imp").size(), 2);
}
