/*
 * Checks the accounting close for one payment method: calculating the day, printing it on the
 * ticket port and storing its number. Command1 calculates and Command6 prints, and the tests click
 * them in that order. The fixture leaves one cash ticket and one tax rate, small enough to follow
 * each figure by hand. One test shows that a bad closing number stops both the printing and the
 * storing, the other follows a good one through to the file and the table.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmCierreCont.h"
#include "common/pty.h"
#include "common/window_driver.h"
#include "cash/cierre_fixture.h"
#include "platform/messages.h"

using namespace testing_support;

namespace {

class frmCierreContTest : public CierreVentanaTest {
protected:
    void SetUp() override
    {
        CierreVentanaTest::SetUp();
        escribe("IniCierres.ini", "Cobro total\r\n0\r\nCierre albaranes\r\n0\r\n");
        // The rate of 21 and the name IVA end up in the printed labels, as in "IVA al 21%". This
        // window shows the counter as stored, 4.
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
                 "INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('IVA', 1)",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 4, '')"});
        // The 12.10 includes tax: 12.10 / 1.21 = 10.00 of base, which leaves 2.10 of tax.
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (7, 'A', '2025-05-15 09:00:00', '1Efectivo', 12.1)",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (7, 'A', 21, '12.10')"},
                "2025.mdb");
    }
    void TearDown() override
    {
        CierreVentanaTest::TearDown();
        // No test for an open window is needed, since deleting a null pointer does nothing.
        delete frmCierreCont::Abierta();
        flushDeletes();
    }
};

// A closing number that is no whole number is refused when printing: nothing stored, nothing printed.
TEST_F(frmCierreContTest, NumeroDeCierreQueNoEsEnteroSeRechaza)
{
    const QString puerto = m_carpeta.file("lpt1.txt");
    EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
    frmCierreCont* w = frmCierreCont::Entrar();
    click(control<QPushButton>(w, "Command1"));
    // Taken after the calculation, so the comparison at the end covers only what the print button
    // does.
    const QStringList antes = filas("SELECT Fecha, FPago, Numero FROM Numeros_Cierres", "2025.mdb");
    // Covers a huge exponent, a whole number above the 32-bit limit of 2147483647, a fraction, a
    // negative and plain text.
    for (const char* numero : {"1e308", "99999999999", "2,5", "-4", "abc"}) {
        control<QLineEdit>(w, "txtNumero")->setText(QString::fromLatin1(numero));
        platform::MessageScript guion;
        guion.acceptNotices();
        click(control<QPushButton>(w, "Command6"));
        // Joining the notices makes a second, unexpected message fail the comparison too.
        EXPECT_EQ(guion.texts().join(u'|').toStdString(), "«Cierre número» ha de ser un número entero de 0 a 2.147.483.647.") << numero;
    }
    // The port is a plain file that does not exist beforehand, so its absence shows that not even
    // the printer's opening bytes were sent.
    EXPECT_FALSE(QFile::exists(puerto));
    EXPECT_EQ(filas("SELECT Fecha, FPago, Numero FROM Numeros_Cierres", "2025.mdb"), antes);
}

TEST_F(frmCierreContTest, CalculaEImprimeEnElPuerto)
{
    const QString puerto = m_carpeta.file("lpt1.txt");
    EnvOverride lpt1 {"VENDARO_PORT_LPT1", puerto};
    frmCierreCont* w = frmCierreCont::Entrar();
    EXPECT_EQ(w->windowTitle(), "Cierre contable");
    EXPECT_EQ(control<QComboBox>(w, "cmbFPago")->currentText(), "Efectivo");
    click(control<QPushButton>(w, "Command1"));
    EXPECT_EQ(control<QLineEdit>(w, "txtNumero")->text(), "4");
    EXPECT_EQ(control<QLabel>(w, "lblTotal1")->text(), "12.10");
    EXPECT_EQ(control<QLabel>(w, "lblBase1")->text(), "10.00");
    click(control<QPushButton>(w, "Command6"));
    QFile f(puerto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray leido = f.readAll();
    // The escape sequence sits in a literal of its own because the E of EMPRESA is a hex digit and
    // would be read as part of "\x10". In "N\xfamero" no split is needed, as m is not one. Base
    // and tax, 10.00 + 2.10, add up to the 12.10 of the ticket.
    EXPECT_EQ(leido, QByteArray("\x1b\x74\x10"   // ESC t 16: the Windows-1252 page
                                "EMPRESA\r\n"
                                      "C.I.F.: B1\r\n"
                                      "\r\n"
                                      "CIERRE DEL DIA 15/05/2025; 10:00\r\n"
                                      "F. de pago: Efectivo\r\n"
                                      "N\xfamero: 4\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "RESUMEN TICKETS DEL DIA\r\n"
                                      "Ticket 7                   12.10\r\n"
                                      "\r\n"
                                      "Total menos retenciones:   12.10\r\n"
                                      "\r\n"
                                      "Total base+impuestos:      12.10\r\n"
                                      "\r\n"
                                      "Base al 21%:               10.00\r\n"
                                      "IVA al 21%:                 2.10\r\n"
                                      "Importe al 21%:            12.10\r\n"
                                      "\r\n"
                                      "\r\n"));
    // Printing also stores the close: the date without separators, the payment method and the
    // number, with the columns joined by a bar.
    EXPECT_EQ(filas("SELECT Fecha, FPago, Numero FROM Numeros_Cierres", "2025.mdb"), QStringList {"20250515|Efectivo|4"});

    // A later date is refused and today put back.
    control<QLineEdit>(w, "txtFecha")->setText("16/05/2025");
    platform::MessageScript guion;
    guion.acceptNotices();
    // The date is checked when calculating, before anything is printed. The clock stands at 15
    // May, so 16 May counts as ahead.
    click(control<QPushButton>(w, "Command1"));
    EXPECT_EQ(guion.texts(), QStringList {"El cierre no se puede adelantar."});
    EXPECT_EQ(control<QLineEdit>(w, "txtFecha")->text(), "15/05/2025");
}

} // namespace
