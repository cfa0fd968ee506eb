#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "cash/windows/frmRec.h"
#include "cash/windows/frmRecSer.h"
#include "common/window_driver.h"
#include "masters/Contadores.h"
#include "masters/clientes_fixture.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using namespace testing_support;

namespace {

class frmRecTest : public ClientesTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(frmRec::Abierta())})
            delete w;
        flushDeletes();
    }
    static frmRec* ventana() { return frmRec::Abierta(); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    QStringList recibos()
    {
        return filas("SELECT Numero, Importe, Concepto, Pagador FROM Recibos ORDER BY rowid", "2025.mdb");
    }
};

// A new receipt: the counter's next number, today; accepting unprinted asks to print; the
// window then offers the next one. A failed check keeps everything and names the fault.
TEST_F(frmRecTest, NuevoReciboPreguntaPorLaImpresion)
{
    Contadores::Actualiza_Contador(42, "Recibos", "");
    frmRec::Abre();
    EXPECT_EQ(ventana()->windowTitle(), "Recibos");
    EXPECT_EQ(caja("txtNumero")->text(), "43");
    EXPECT_EQ(caja("txtExpedicion")->text(), "15/05/2025");
    caja("txtImporte")->setText("12,50");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {"El Concepto es obligatorio."});
    }
    EXPECT_EQ(caja("txtImporte")->text(), "12,50");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Factura 12");
    control<QComboBox>(ventana(), "cmbNombre")->setEditText(QString::fromUtf8("García López"));
    platform::PrintRecording impresion;
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8("El recibo no fue impreso, ¿ Desea Imprimirlo ahora ?")});
    }
    EXPECT_TRUE(impresion.texts().contains("12.50"));
    EXPECT_EQ(recibos(), QStringList {QString::fromUtf8("43|12.5|Factura 12|García López")});
    EXPECT_EQ(caja("txtNumero")->text(), "44");
    EXPECT_EQ(caja("txtImporte")->text(), "");
}

// A save that fails keeps the window as it was, with the message.
TEST_F(frmRecTest, UnGuardadoFallidoConservaLaVentana)
{
    frmRec::Abre_Recibo(7, 2025);   // not stored: empty boxes under the proposed number
    Basico::Perfil_Actual = QStringLiteral("00000000000");
    EXPECT_EQ(caja("txtExpedicion")->text(), "");   // not stored: every box empty
    caja("txtExpedicion")->setText("15/05/2025");
    caja("txtImporte")->setText("10");
    control<QPlainTextEdit>(ventana(), "txtConcepto")->setPlainText("Algo");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        key(ventana(), Qt::Key_F6);
        EXPECT_EQ(guion.texts(), QStringList {QString::fromUtf8("No tiene permiso para realizar esta operación.")});
    }
    Basico::Perfil_Actual.clear();
    EXPECT_EQ(control<QPlainTextEdit>(ventana(), "txtConcepto")->toPlainText(), "Algo");
    EXPECT_EQ(recibos(), QStringList());
}

// Grouping: the invoices moved down make one receipt in the receipt window, which marks none of
// them when it is saved.
TEST_F(frmRecTest, AgruparEnRecibo)
{
    ejecuta({"INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (12, 'A', 'Ana', '2025-03-01 00:00:00', 100, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (15, 'A', 'Ana', '2025-03-02 00:00:00', 50.5, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (18, 'A', 'Ana', '2025-03-03 00:00:00', 20.25, NULL)",
             "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, TotalMon1, Envio) VALUES (20, 'A', 'Ana', '2025-03-04 00:00:00', 9, '')"},
            "2025.mdb");
    frmRecSer* g = frmRecSer::Entrar();
    auto* grid1 = control<platform::Grid>(g, "Grid1");
    EXPECT_EQ(grid1->rows(), 5);   // header, three invoices, the empty row
    click(control<QPushButton>(g, "Command4"));
    EXPECT_EQ(control<platform::Grid>(g, "Grid2")->rows(), 5);
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Yes);
        guion.answerText("30/06/2025");
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(g, "Command1"));
        EXPECT_EQ(guion.texts().value(2),
                  QStringLiteral("Los datos ya han sido pasados. No se olvide de pulsar OK para guardar el Recibo."));
    }
    flushDeletes();
    ASSERT_TRUE(ventana());
    EXPECT_EQ(caja("txtImporte")->text(), "170.75");
    EXPECT_EQ(control<QPlainTextEdit>(ventana(), "txtConcepto")->toPlainText(), QString::fromUtf8("Facturas Nº: 12, 15, 18"));
    EXPECT_EQ(caja("txtVencimiento")->text(), "30/06/2025");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        key(ventana(), Qt::Key_F6);
    }
    EXPECT_EQ(filas("SELECT Numero, Envio FROM GralFact ORDER BY Numero", "2025.mdb"),
              (QStringList {"12|null", "15|null", "18|null", "20|"}));
}

} // namespace
