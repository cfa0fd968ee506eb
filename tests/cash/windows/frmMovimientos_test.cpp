/*
 * Checks the window of cash movements, frmMovimientos, on its own and when opened from two others:
 * the closing, frmCierre2, and the regularisation, frmRegulariza. The tests fill the boxes, click,
 * and compare the messages, the window and the Movimientos table of 2025.mdb. The callers hand
 * over a concept, an amount or a direction, and the movement window is where a movement is
 * accepted and stored. The direction is kept as the index of the option chosen, 0 for money in and
 * 1 for money out. A MessageScript must be in place before the action that raises a message.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cash/windows/frmCierre2.h"
#include "cash/windows/frmMovimientos.h"
#include "cash/windows/frmRegulariza.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

class frmMovimientosTest : public ClientesTest {
protected:
    // Moneda_Activa is shared by the whole process, so its value is kept here and put back in
    // TearDown; otherwise the "1" would leak into later tests. "Caja" is inserted first and is the
    // bank the tests expect to find selected.
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO Bancos (Nombre) VALUES ('Caja')", "INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')"});
        escribe("IniCierres.ini", "Caja\r\n0\r\nBanco Sur\r\n0\r\nCobro total\r\n1\r\nCierre albaranes\r\n0\r\n");
    }
    void TearDown() override
    {
        Basico::Moneda_Activa = m_moneda;
        // The list type is spelled out because the two pointers are of different classes and a
        // bare braced list couldn't be deduced. A window that isn't open gives null, which delete
        // accepts.
        for (QWidget* w : std::initializer_list<QWidget*> {frmMovimientos::Abierta(), frmCierre2::Abierta()})
            delete w;
        flushDeletes();
    }
    // Asks for the open window on every call instead of keeping a pointer, so it gives null once
    // the window has closed. caja() therefore needs a window open.
    static frmMovimientos* ventana() { return frmMovimientos::Abierta(); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    QString m_moneda;
};

TEST_F(frmMovimientosTest, NuevoConComaDecimalYComprobaciones)
{
    // With -1 the window starts a new movement: it proposes number 1 and hides Command1, the
    // delete button, until a stored movement is shown.
    frmMovimientos::Entrar(-1, 2025);
    EXPECT_EQ(ventana()->windowTitle(), "Movimientos extraordinarios");
    EXPECT_EQ(caja("txtNumero")->text(), "1");
    EXPECT_EQ(caja("txtFecha")->text(), "15/05/2025");
    EXPECT_EQ(control<QComboBox>(ventana(), "cmbBanco")->currentText(), "Caja");
    EXPECT_TRUE(control<QPushButton>(ventana(), "Command1")->isHidden());
    caja("txtConcepto")->setText("Cambio");
    // The order matters. The first amount is valid and fails because no direction is chosen yet;
    // the loop then checks Option1(1), so the next two get as far as the checks on the amount.
    const struct {
        const char* importe;
        const char* mensaje;
    } casos[] = {
        {"12,50", "Se ha de seleccionar si es una Entrada o una Salida"},
        {"0", "El importe ha de ser distinto de cero."},
        {"abc", "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        caja("txtImporte")->setText(QString::fromUtf8(c.importe));
        platform::MessageScript guion;
        guion.acceptNotices();
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        control<QRadioButton>(ventana(), "Option1(1)")->setChecked(true);
    }
    EXPECT_TRUE(filas("SELECT * FROM Movimientos", "2025.mdb").isEmpty());
    // "12,50" is 12.50.
    caja("txtImporte")->setText("12,50");
    control<QRadioButton>(ventana(), "Option1(0)")->setChecked(true);
    click(control<QPushButton>(ventana(), "cmdOk"));
    // Entrada holds 0 for this entry and 1 for the withdrawal in SalidaAlCierre: it is the
    // option's index, not a yes or no. The date is stored as yyyymmdd.
    EXPECT_EQ(filas("SELECT ID, Numero, Serie, Fecha, Concepto, Cantidad, Entrada, Banco FROM Movimientos", "2025.mdb"),
              QStringList {"1|1|A|20250515|Cambio|12.5|0|Caja"});
    // A new movement follows with the next number; typing the stored number shows it.
    EXPECT_EQ(caja("txtNumero")->text(), "2");
    caja("txtNumero")->setText("1");
    // setText doesn't emit editingFinished, so the signal is raised by hand to make the window
    // look the number up.
    caja("txtNumero")->editingFinished();
    EXPECT_EQ(caja("txtImporte")->text(), "12.50");
    EXPECT_FALSE(control<QPushButton>(ventana(), "Command1")->isHidden());
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ventana(), "Command1"));
        EXPECT_EQ(guion.texts(), QStringList {"Está seguro de eliminar el movimiento actual?"});
    }
    EXPECT_TRUE(filas("SELECT * FROM Movimientos", "2025.mdb").isEmpty());
}

// Enter typed in each box moves on along the chain (none in the amount); the box the focus comes
// to selects its whole text and turns light yellow, the one it leaves turns white again. (Leaving
// the number box looks the number up, which puts the focus in the concept.)
TEST_F(frmMovimientosTest, IntroRecorreLasCajasResaltadas)
{
    frmMovimientos::Entrar(-1, 2025);
    // Concept and amount are filled beforehand: in an empty box the selected text would equal the
    // whole text without anything being selected.
    caja("txtConcepto")->setText("Cambio");
    caja("txtImporte")->setText("12,50");
    giveKeyboard(ventana());
    caja("txtFecha")->setFocus();
    QCoreApplication::processEvents();
    const QColor amarillo(255, 255, 128), blanco(255, 255, 255);
    // A combo holds the focus itself, but its text, selection and background colour are those of
    // its inner line edit.
    const auto texto = [](QWidget* w) {
        auto* combo = qobject_cast<QComboBox*>(w);
        auto* linea = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
        return linea;
    };
    // Each step starts in the box where the previous one ended, so the rows can't be reordered.
    // The last one stays in the amount, and the check for white is skipped there because that box
    // keeps the focus.
    const struct {
        const char* desde;
        const char* hasta;
    } pasos[] = {
        {"txtFecha", "cmbBanco"}, {"cmbBanco", "txtConcepto"},
        {"txtConcepto", "txtImporte"}, {"txtImporte", "txtImporte"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.desde);
        QWidget* desde = control(ventana(), QString::fromLatin1(p.desde));
        QWidget* hasta = control(ventana(), QString::fromLatin1(p.hasta));
        ASSERT_TRUE(desde->hasFocus());
        keyboardKey(Qt::Key_Return);
        EXPECT_TRUE(hasta->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
        EXPECT_EQ(texto(hasta)->palette().color(QPalette::Base), amarillo);
        EXPECT_EQ(texto(hasta)->selectedText(), texto(hasta)->text());
        EXPECT_FALSE(texto(hasta)->text().isEmpty());
        if (desde != hasta)
            EXPECT_EQ(texto(desde)->palette().color(QPalette::Base), blanco);
    }
    EXPECT_TRUE(filas("SELECT * FROM Movimientos", "2025.mdb").isEmpty()) << "Enter in the amount stores nothing";
}

// The withdrawal at the closing of an earlier day is dated that day and recomputes the closing.
TEST_F(frmMovimientosTest, SalidaAlCierre)
{
    frmCierre2::Entrar();
    control<QLineEdit>(frmCierre2::Abierta(), "txtFecha")->setText("12/05/2025");
    // Called directly, since the date was set by code and not typed.
    frmCierre2::Abierta()->Cierre();
    click(control<QPushButton>(frmCierre2::Abierta(), "Command2"));
    ASSERT_TRUE(ventana());
    EXPECT_EQ(caja("txtConcepto")->text(), "Salida de caja al cierre día: 12/05/2025");
    EXPECT_EQ(caja("txtFecha")->text(), "12/05/2025");
    EXPECT_TRUE(control<QRadioButton>(ventana(), "Option1(1)")->isChecked());
    caja("txtImporte")->setText("40");
    click(control<QPushButton>(ventana(), "cmdOk"));
    // Saving closes the window in this case, unlike a movement entered on its own, where it stays
    // open with the next number. The pending deletes have to run before Abierta() gives null.
    flushDeletes();
    EXPECT_FALSE(ventana());
    EXPECT_EQ(filas("SELECT Fecha, Cantidad, Entrada, Banco FROM Movimientos", "2025.mdb"), QStringList {"20250512|40|1|Caja"});
    // No other movement is stored, so the closing goes from 0 to -40.00, which shows it was
    // recomputed without calling Cierre() again.
    EXPECT_EQ(control<QLabel>(frmCierre2::Abierta(), "Label4")->text(), "-40.00");
}

// The regularisation: registered 100.00 against a real 90,5 takes 9.50 out of the cash box;
// against 110 it puts 10.00 in.
TEST_F(frmMovimientosTest, Regularizacion)
{
    // The difference is registered minus real: 100.00 - 90.50 = 9.50 is money out, Option1(1);
    // 100.00 - 110.00 = -10.00 is money in, Option1(0). The movement takes the amount without its
    // sign, as the option already tells the direction.
    const struct {
        const char* real;
        const char* desfase;
        const char* importe;
        const char* opcion;
    } casos[] = {{"90,5", "9.50", "9.50", "Option1(1)"}, {"110", "-10.00", "10.00", "Option1(0)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.real);
        // The last figure is the registered balance in hundredths: 10000 is shown as 100.00.
        frmRegulariza r({{"Caja", 0, 0, 0, 10000}});
        EXPECT_EQ(control<QComboBox>(&r, "cmbBanco")->currentText(), "Caja");
        EXPECT_EQ(control<QLabel>(&r, "lblSaldoReg")->text(), "100.00");
        control<QLineEdit>(&r, "txtReferencia")->setText(QString::fromUtf8(c.real));
        EXPECT_EQ(control<QLabel>(&r, "lblDesfase")->text(), QString::fromUtf8(c.desfase));
        r.Genera_Regularizacion();
        ASSERT_TRUE(ventana());
        EXPECT_EQ(caja("txtImporte")->text(), QString::fromUtf8(c.importe));
        EXPECT_TRUE(control<QRadioButton>(ventana(), c.opcion)->isChecked());
        EXPECT_TRUE(caja("txtConcepto")->text().startsWith("Regularización realizada por "));
    }
}

// A real balance that is no amount, or one outside the money range, shows no difference and is
// refused with its message; no movement is opened.
TEST_F(frmMovimientosTest, RegularizacionFueraDeRango)
{
    // "1e308" would fit in a double but isn't written as an amount, so it is refused as not a
    // number. "1234567" is a proper number and fails on the range, with another message.
    const struct {
        const char* real;
        const char* mensaje;
    } casos[] = {
        {"1e308", "«Saldo real» no es un número válido. Escriba solo cifras, con coma decimal si hace falta (por ejemplo, 1,10)."},
        {"1234567", "«Saldo real» ha de estar entre -999.999,99 y 999.999,99."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.real);
        frmRegulariza r({{"Caja", 0, 0, 0, 10000}});
        control<QLineEdit>(&r, "txtReferencia")->setText(QString::fromUtf8(c.real));
        EXPECT_EQ(control<QLabel>(&r, "lblDesfase")->text(), QString());
        platform::MessageScript guion;
        guion.acceptNotices();
        r.Genera_Regularizacion();
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        EXPECT_FALSE(ventana());
    }
}

// A difference the movement window would refuse is not put there: said, and no movement opened.
TEST_F(frmMovimientosTest, RegularizacionConDiferenciaFueraDeRango)
{
    // Both balances are within the range and the difference alone is not: -50000000 hundredths is
    // -500000.00, and -500000.00 - 600000.00 = -1100000.00, beyond the 999.999,99 a movement
    // admits. The label still shows it, unlike with a real balance that is refused.
    frmRegulariza r({{"Caja", 0, 0, 0, -50000000}});
    control<QLineEdit>(&r, "txtReferencia")->setText("600000");
    EXPECT_EQ(control<QLabel>(&r, "lblDesfase")->text(), "-1100000.00");
    platform::MessageScript guion;
    guion.acceptNotices();
    r.Genera_Regularizacion();
    EXPECT_EQ(guion.texts(), QStringList {"La diferencia (-1100000.00) es mayor que el importe que admite un movimiento "
                                          "(999.999,99): regularice el saldo en varios movimientos."});
    EXPECT_FALSE(ventana());
}

} // namespace
