/*
 * Runs the dialog that keeps tax names and rates per series against a real database table. A test
 * creates the tables with its rows, builds the window, drives its boxes by object name and then
 * compares the boxes or the stored rows. The tables must exist before the window is built, because
 * opening it already reads them and may insert a row. Saving also loads shared values in Basico,
 * so these outlive the window and are reset after a test.
 */
#include "foundation/globales.h"
#include "masters/windows/frmImpu.h"
#include "platform/messages.h"
#include "common/window_driver.h"
#include "ventas_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;

class frmImpuTest : public VentasTest {
protected:
    // These lines supply the first name, first rate, second name and second rate for a series that
    // has no row of its own: IVA at 21 and R. Eq. at 5.2.
    void SetUp() override { escribe("asat.ini", "IVA\r\n21\r\nR. Eq.\r\n5.2\r\n0\r\n"); }
    void TearDown() override
    {
        // These are static, so the 18.5 and 15 loaded by a save would otherwise leak into the next
        // test.
        Basico::Nombres_Impuestos = {};
        Basico::Tasas_Impuestos = {};
        Basico::Retencion_Impuestos = 0;
    }
    void creaTablas(const QStringList& mas)
    {
        // The two table definitions come first so that the INSERT statements in mas find their
        // tables.
        crea(QStringList{kImpuestos, kSeries} + mas);
    }
    static QString caja(QWidget* v, const char* nombre) { return control<QLineEdit>(v, nombre)->text(); }
    QStringList impuestos()
    {
        // A row comes back as its fields joined by a bar. NULL reads as "null" and empty text as
        // nothing, a difference the tests use to tell an untouched row from a saved one. With no
        // ORDER BY, the expected lists follow the order in which the database returns the rows.
        return filas("SELECT Serie, nomImp1, Tipo1, Tipo1C, nomImp2, Tipo2, Tipo2C, Retencion, NombreRet FROM Impuestos");
    }
};

TEST_F(frmImpuTest, UnaSerieSinFilaSeMuestraDeAsat)
{
    creaTablas({"INSERT INTO Series VALUES ('A', 1, 1)"});
    frmImpu v;
    EXPECT_EQ(v.windowTitle(), "Configuración de impuestos");
    EXPECT_TRUE(control<QComboBox>(&v, "cmbSerie")->isHidden());
    EXPECT_TRUE(control<QLabel>(&v, "Label8")->isHidden());
    EXPECT_EQ(v.Serie_Mostrada(), "A");
    EXPECT_EQ(caja(&v, "txtNombreImp1"), "IVA");
    EXPECT_EQ(caja(&v, "txtTasaImp2C"), "5.2");
    // Nothing was saved here: opening the window inserted the row. The single rate 21 fills both
    // Tipo1 and Tipo1C, and 5.2 fills both Tipo2 and Tipo2C.
    EXPECT_EQ(impuestos(), QStringList{"A|IVA|21|21|R. Eq.|5.2|5.2|0|null"});
}

TEST_F(frmImpuTest, SinDefectoMuestraLaSerieVacia)
{
    // Both series carry 0 where the other tests give A a 1, so there is no default to open on. The
    // window then shows the series with empty text and creates a row for that one, not for A or B.
    creaTablas({"INSERT INTO Series VALUES ('A', 0, 1)", "INSERT INTO Series VALUES ('B', 0, 1)"});
    frmImpu v;
    EXPECT_FALSE(control<QComboBox>(&v, "cmbSerie")->isHidden());
    EXPECT_EQ(v.Serie_Mostrada(), "");
    EXPECT_EQ(impuestos(), QStringList{"|IVA|21|21|R. Eq.|5.2|5.2|0|null"});
}

// Values typed for A are kept while B is shown; saving writes every series, those never shown
// too, and loads the default series' taxes again.
TEST_F(frmImpuTest, CambiarDeSerieConservaLoTecleadoYGrabaTodas)
{
    creaTablas({"INSERT INTO Series VALUES ('A', 1, 1)", "INSERT INTO Series VALUES ('B', 0, 1)",
                "INSERT INTO Impuestos VALUES ('A', 'IVA', 21, '', 0, 0, NULL, NULL, NULL)",
                "INSERT INTO Impuestos VALUES ('B', 'IGIC', 7, '', 0, 0, 3, 0, 'Ret')",
                "INSERT INTO Impuestos VALUES ('Z', 'IVA', 10, '', 0, 0, 10, 0, NULL)"});
    frmImpu v;
    // A's Tipo1C is NULL, so the box falls back on the sales rate, 21.
    EXPECT_EQ(caja(&v, "txtTasaImp1C"), "21");
    control<QLineEdit>(&v, "txtTasaImp1")->setText("18,5");
    control<QLineEdit>(&v, "txtNomRet")->setText("I.R.P.F.");
    control<QLineEdit>(&v, "txtRet")->setText("15");
    auto* combo = control<QComboBox>(&v, "cmbSerie");
    // Index 1 is B. The change has to put A's typed values aside before B's are loaded into the
    // same boxes.
    combo->setCurrentIndex(1);
    EXPECT_EQ(caja(&v, "txtNombreImp1"), "IGIC");
    EXPECT_EQ(caja(&v, "txtTasaImp1C"), "3");
    // The apostrophe must reach the table as typed and not end the SQL text early.
    control<QLineEdit>(&v, "txtNombreImp2")->setText("O'Recargo");
    combo->setCurrentIndex(0);
    EXPECT_EQ(caja(&v, "txtTasaImp1"), "18.5");
    EXPECT_EQ(caja(&v, "txtNomRet"), "I.R.P.F.");
    key(control<QLineEdit>(&v, "txtRet"), Qt::Key_F6);
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // Z has no row in Series, yet it is rewritten too: its NULL name comes back as empty text. A's
    // Tipo1C is 21 because the fallback shown in the box is stored, while Tipo1 takes the typed
    // 18.5.
    EXPECT_EQ(impuestos(), (QStringList{"A|IVA|18.5|21||0|0|15|I.R.P.F.", "B|IGIC|7|3|O'Recargo|0|0|0|Ret",
                                       "Z|IVA|10|10||0|0|0|"}));
    EXPECT_EQ(Basico::Tasas_Impuestos[1], 18.5);
    EXPECT_EQ(Basico::Retencion_Impuestos, 15);
}

// A rate box that holds no number is refused by its caption: the series stays shown and nothing
// is saved until it is mended.
TEST_F(frmImpuTest, TasaQueNoEsNumeroSeRechaza)
{
    creaTablas({"INSERT INTO Series VALUES ('A', 1, 1)", "INSERT INTO Series VALUES ('B', 0, 1)",
                "INSERT INTO Impuestos VALUES ('A', 'IVA', 21, '', 0, 0, NULL, NULL, NULL)",
                "INSERT INTO Impuestos VALUES ('B', 'IGIC', 7, '', 0, 0, 3, 0, 'Ret')"});
    frmImpu v;
    const QString mensaje = "«%1» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10).";
    control<QLineEdit>(&v, "txtTasaImp1")->setText("abc");
    {
        // The script must exist before the action that raises the message, since it supplies the
        // answer. Its block keeps the texts of this step apart from those of the next one.
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::Ok);
        control<QComboBox>(&v, "cmbSerie")->setCurrentIndex(1);
        EXPECT_EQ(mensajes.texts(), QStringList{mensaje.arg("Impuesto 1, tasa en ventas")});
    }
    // The combo had already moved to B, so a refusal has to put it back on A as well as keep A's
    // boxes.
    EXPECT_EQ(v.Serie_Mostrada(), "A");
    EXPECT_EQ(control<QComboBox>(&v, "cmbSerie")->currentText(), "A");
    // A dot groups thousands and a comma marks decimals, so this reads as 1234.5. The two commas
    // in the next box make that one no number.
    control<QLineEdit>(&v, "txtTasaImp1")->setText("1.234,5");
    control<QLineEdit>(&v, "txtRet")->setText("1,2,3");
    {
        platform::MessageScript mensajes;
        mensajes.answer(platform::MsgResult::Ok);
        key(control<QLineEdit>(&v, "txtRet"), Qt::Key_F6);
        EXPECT_EQ(mensajes.texts(), QStringList{mensaje.arg("Retención, porcentaje")});
    }
    EXPECT_NE(v.result(), QDialog::Accepted);
    // The rate box is valid by now, but the bad retention holds back the whole save, so 21 is
    // still stored.
    EXPECT_EQ(filas("SELECT Tipo1 FROM Impuestos WHERE Serie = 'A'"), QStringList{"21"});
    control<QLineEdit>(&v, "txtRet")->setText("1,10");
    key(control<QLineEdit>(&v, "txtRet"), Qt::Key_F6);
    EXPECT_EQ(filas("SELECT Tipo1, Retencion FROM Impuestos WHERE Serie = 'A'"), QStringList{"1234.5|1.1"});
}

TEST_F(frmImpuTest, EscNoGraba)
{
    creaTablas({"INSERT INTO Series VALUES ('A', 1, 1)", "INSERT INTO Impuestos VALUES ('A', 'IVA', 21, '', 0, 0, 21, 0, NULL)"});
    frmImpu v;
    control<QLineEdit>(&v, "txtTasaImp1")->setText("4");
    key(control<QLineEdit>(&v, "txtTasaImp1"), Qt::Key_Escape);
    EXPECT_EQ(v.result(), QDialog::Rejected);
    // The last field is still null, where a save would have left empty text.
    EXPECT_EQ(impuestos(), QStringList{"A|IVA|21|21||0|0|0|null"});
}

TEST_F(frmImpuTest, EntrarEsModal)
{
    creaTablas({"INSERT INTO Series VALUES ('A', 1, 1)", "INSERT INTO Impuestos VALUES ('A', 'IVA', 21, '', 0, 0, 21, 0, NULL)"});
    // Must be set up before Entrar, which does not return until the modal window closes.
    ModalAction accion1([](QWidget* v) {
        control<QLineEdit>(v, "txtTasaImp1")->setText("10");
        key(control<QLineEdit>(v, "txtTasaImp1"), Qt::Key_Return);
    });
    frmImpu::Entrar();
    // Only the sales rate changes; the purchase rate keeps its own 21.
    EXPECT_EQ(impuestos(), QStringList{"A|IVA|10|21||0|0|0|"});
}
