#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmCierre.h"
#include "common/window_driver.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "shell/CajaDia.h"

using namespace testing_support;

namespace {

const QString kNoGrabado =
    QStringLiteral("El presente cierre, no ha sido grabado.\r\nNo se olvide de grabar el cierre definitivo pulsando sobre OK.");

// Today is 15 May 2025, opened by the day's opening step with the 100 that "Cierre.ini" holds:
// a cash invoice of 50 (its method in small letters), a card invoice of 70 and 20 taken out.
class frmCierreTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        escribe("Cierre.ini", "100\r\n");
        Principal::Abre_Caja_Dia();
        ejecuta({"INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, Pago, TotalMon1) "
                 "VALUES (1, 'A', 'García López', '2025-05-15 09:00:00', '1efectivo', 50)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, Pago, TotalMon1) "
                 "VALUES (2, 'A', 'Martín Ruiz', '2025-05-15 10:00:00', '1Tarjeta', 70)",
                 "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
                 "VALUES (1, 7, '20250515', 'Cambio', 20, 1, 'Caja')"},
                "2025.mdb");
    }
    void TearDown() override
    {
        if (frmCierre::Abierta()) {
            platform::MessageScript guion;
            guion.acceptNotices();
            delete frmCierre::Abierta();
        }
        flushDeletes();
        Basico::Moneda_Activa = m_moneda;
    }
    static frmCierre* ventana() { return frmCierre::Abierta(); }
    static QString etiqueta(const char* n) { return control<QLabel>(ventana(), n)->text(); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    // Clicks a button and gives the messages it showed.
    static QStringList pulsa(const char* boton)
    {
        platform::MessageScript guion;
        guion.acceptNotices();
        click(control<QPushButton>(ventana(), boton));
        flushDeletes();
        return guion.texts();
    }

    QString m_moneda;
};

TEST_F(frmCierreTest, CierraHoyUnaVezYAbreElDiaSiguiente)
{
    frmCierre::Entrar();
    EXPECT_EQ(ventana()->windowTitle(), "Cierre de caja");
    EXPECT_EQ(caja("txtFecha")->text(), "15/05/2025");
    EXPECT_EQ(etiqueta("lblInicio"), "100.00");
    auto* facturas = control<platform::Grid>(ventana(), "Grid1");
    ASSERT_EQ(facturas->rows(), 2);
    EXPECT_EQ(facturas->textMatrix(1, 1), "1");
    EXPECT_EQ(facturas->textMatrix(1, 2), "García López");
    EXPECT_EQ(facturas->textMatrix(1, 3), "50.00");
    EXPECT_EQ(etiqueta("lblTotFact"), "50.00");
    auto* movs = control<platform::Grid>(ventana(), "Grid2");
    ASSERT_EQ(movs->rows(), 2);
    EXPECT_EQ(movs->textMatrix(1, 2), "Cambio");
    EXPECT_EQ(movs->textMatrix(1, 3), "-20.00");
    EXPECT_EQ(etiqueta("lblMovs"), "-20.00");
    EXPECT_EQ(etiqueta("lblCierre"), "130.00");
    EXPECT_EQ(etiqueta("lblFin"), "130.00");
    EXPECT_EQ(caja("Text4")->text(), "");

    // What is taken out, typed with a decimal comma.
    caja("Text4")->setText("30,5");
    EXPECT_EQ(etiqueta("lblFin"), "99.50");
    caja("Text4")->setText("30");
    EXPECT_EQ(etiqueta("lblFin"), "100.00");
    EXPECT_EQ(pulsa("cmdOk"), QStringList());
    EXPECT_EQ(ventana(), nullptr);
    EXPECT_EQ(filas("SELECT Fecha, Cant_Ini, Cant_Fin FROM Cierre", "2025.mdb"), QStringList {"20250515|100|100"});
    EXPECT_EQ(readFile(m_carpeta.file("Cierre.ini")), QByteArray("100.00\r\n"));

    // Another till's window of the same day: told, and nothing changes.
    frmCierre::Entrar();
    caja("Text4")->setText("50");
    EXPECT_EQ(pulsa("cmdOk"), QStringList {"El cierre de este día ya ha sido grabado."});
    EXPECT_EQ(filas("SELECT Cant_Fin FROM Cierre", "2025.mdb"), QStringList {"100"});
    EXPECT_EQ(readFile(m_carpeta.file("Cierre.ini")), QByteArray("100.00\r\n"));

    // The next day opens with the cash left.
    FixedClock manana {QDateTime(QDate(2025, 5, 16), QTime(9, 0))};
    Principal::Abre_Caja_Dia();
    frmCierre::Entrar();
    EXPECT_EQ(etiqueta("lblInicio"), "100.00");
    EXPECT_EQ(etiqueta("lblCierre"), "100.00");
    EXPECT_EQ(pulsa("Command7"), QStringList {kNoGrabado});
}

TEST_F(frmCierreTest, FechasRechazadasYDiasPasados)
{
    frmCierre::Entrar();
    const struct {
        const char* fecha;
        const char* mensaje;
    } casos[] = {
        {"", "Es necesaria la introducción de la fecha del cierre."},
        {"31/02/2025", "La fecha no es válida."},
        {"16/05/2025", "No es válida una fecha futura."},
        {"14/05/2025", "No puedo realizarse el cierre solicitado."},
    };
    for (const auto& c : casos) {
        caja("txtFecha")->setText(QString::fromUtf8(c.fecha));
        EXPECT_EQ(pulsa("Command1"), QStringList {QString::fromUtf8(c.mensaje)}) << c.fecha;
        // The figures keep what they showed.
        EXPECT_EQ(etiqueta("lblCierre"), "130.00") << c.fecha;
    }

    // A past day closed with 90 left: the amount taken out shows, OK stores nothing and the
    // window closes without the reminder.
    ejecuta({"INSERT INTO Cierre (Fecha, Cant_Ini, Cant_Fin) VALUES ('20250514', 80, 90)",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) VALUES (2, 8, '20250514', 'Entra', 5, 0, 'Caja')",
             "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) VALUES (3, 9, '20250514', 'Sale', 5, 1, 'Caja')"},
            "2025.mdb");
    caja("txtFecha")->setText("14/05/2025");
    EXPECT_EQ(pulsa("Command1"), QStringList());
    // The rows alternately white and light grey; the lists hold that day only.
    auto* movs = control<platform::Grid>(ventana(), "Grid2");
    ASSERT_EQ(movs->rows(), 3);
    EXPECT_EQ(control<platform::Grid>(ventana(), "Grid1")->rows(), 1);
    for (int fila : {1, 2}) {
        movs->setRow(fila);
        for (int c = 1; c <= 3; ++c) {
            movs->setCol(c);
            EXPECT_EQ(movs->cellBackColor(), fila == 1 ? QColor(255, 255, 255) : QColor(224, 224, 224)) << fila << " " << c;
        }
    }
    EXPECT_EQ(etiqueta("lblInicio"), "80.00");
    EXPECT_EQ(etiqueta("lblCierre"), "80.00");
    EXPECT_EQ(etiqueta("lblFin"), "90.00");
    EXPECT_EQ(caja("Text4")->text(), "-10.00");
    caja("Text4")->setText("5");
    EXPECT_EQ(pulsa("cmdOk"), QStringList());
    EXPECT_EQ(filas("SELECT Fecha, Cant_Fin FROM Cierre ORDER BY Fecha", "2025.mdb"),
              (QStringList {"20250514|90", "20250515|-1"}));
    EXPECT_EQ(ventana(), nullptr);

    // A past day left open can only be viewed: its marker is no amount, and nothing is pending.
    ejecuta({"UPDATE Cierre SET Cant_Fin = -1 WHERE Fecha = '20250514'"}, "2025.mdb");
    frmCierre::Entrar();
    caja("txtFecha")->setText("14/05/2025");
    EXPECT_EQ(pulsa("Command1"), QStringList());
    EXPECT_EQ(etiqueta("lblFin"), "80.00");
    EXPECT_EQ(caja("Text4")->text(), "");
    EXPECT_EQ(pulsa("Command7"), QStringList());
}

TEST_F(frmCierreTest, ImportesRechazados)
{
    const QString kNoNumero = QStringLiteral("«Al cierre se sacan» no es un número válido. Escriba solo cifras, con coma decimal "
                                             "si hace falta (por ejemplo, 1,10).");
    const QString kFueraDeRango = QStringLiteral("«Al cierre se sacan» ha de estar entre 0 y 999.999,99.");
    frmCierre::Entrar();
    const struct {
        const char* sacado;
        QStringList mensajes;
    } casos[] = {
        // More than the box holds: refused, and the window closes with the reminder.
        {"130,01", {"La cantidad tras el cierre no puede ser negativa.", kNoGrabado}},
        {"3x", {kNoNumero, kNoGrabado}},
        {"1e308", {kNoNumero, kNoGrabado}},
        {"NaN", {kNoNumero, kNoGrabado}},
        // Outside the money range, or less than nothing: never a wrapped closing amount.
        {"-4", {kFueraDeRango, kNoGrabado}},
        {"-1.000.000.000", {kFueraDeRango, kNoGrabado}},
        {"999999999999", {kFueraDeRango, kNoGrabado}},
        {"99999999999999999999", {kFueraDeRango, kNoGrabado}},
    };
    for (const auto& c : casos) {
        if (!ventana())
            frmCierre::Entrar();
        caja("Text4")->setText(QString::fromUtf8(c.sacado));
        // What is no amount leaves the figure after the closing blank.
        EXPECT_EQ(etiqueta("lblFin"), QString::fromUtf8(c.sacado) == "130,01" ? "-0.01" : "") << c.sacado;
        EXPECT_EQ(pulsa("cmdOk"), c.mensajes) << c.sacado;
        EXPECT_EQ(ventana(), nullptr);
        EXPECT_EQ(filas("SELECT Cant_Fin FROM Cierre", "2025.mdb"), QStringList {"-1"}) << c.sacado;
        EXPECT_EQ(readFile(m_carpeta.file("Cierre.ini")), QByteArray("100\r\n")) << c.sacado;
    }
}

// A movement an old file holds outside the money range stops the closing with a message naming
// it, never a wrapped sum.
TEST_F(frmCierreTest, MovimientoAntiguoFueraDeRango)
{
    ejecuta({"INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) "
             "VALUES (2, 8, '20250515', 'Dañado', 1e20, 0, 'Caja')"},
            "2025.mdb");
    platform::MessageScript guion;
    guion.acceptNotices();
    frmCierre::Entrar();
    EXPECT_EQ(guion.texts(), QStringList {"El movimiento 8 de 2025.mdb tiene un importe no válido (100000000000000000000.00): "
                                          "corríjalo antes de cerrar."});
}

} // namespace
