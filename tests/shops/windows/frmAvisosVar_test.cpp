/*
 * Drives the notices window, which lists lots close to their expiry in one grid and customers with
 * a due date in another. The number passed to Entrar decides whether it opens and which lists it
 * offers: 0 is the start of the program, 1 shows the lots and also the customers if there are
 * some, and 2 shows customers alone. The days ahead and the tick for notifying at start live in
 * "Caducidades.ini", which closing the window writes. The pointer to the window clears itself on
 * deletion, so the tests can tell whether it closed.
 */
#include "shops/windows/frmAvisosVar.h"
#include "avisos_fixture.h"
#include "common/window_driver.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testing_support;

class frmAvisosVarTest : public AvisosTest {
protected:
    void TearDown() override
    {
        // A test that fails early can leave the window open; it goes here, before the base fixture
        // is torn down.
        if (ventana)
            delete ventana.data();
        flushDeletes();
        AvisosTest::TearDown();
    }
    platform::Grid* lotes() { return control<platform::Grid>(ventana, "Grid"); }
    platform::Grid* clientes() { return control<platform::Grid>(ventana, "Grid2"); }
    QStringList fila(platform::Grid* g, int r)
    {
        // Column 0 is left out, so index 0 of the result is grid column 1.
        QStringList t;
        for (int c = 1; c < g->cols(); ++c)
            t << g->textMatrix(r, c);
        return t;
    }
    void cierra()
    {
        click(control<QPushButton>(ventana, "Command7"));
        // Runs the pending deletions, without which the pointer could still be set after the
        // click.
        flushDeletes();
        EXPECT_FALSE(ventana);
    }

    QPointer<frmAvisosVar> ventana;
};

TEST_F(frmAvisosVarTest, AlIniciarSoloConAvisos)
{
    // Nothing to notify: not shown.
    EXPECT_EQ(frmAvisosVar::Entrar(0), nullptr);
    articulo(2, "B3", "Queso", 3);
    aviso(2, "20260501", "Q1/01/05/2026", 5, "ACompra15A");
    ventana = frmAvisosVar::Entrar(0);
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->windowTitle(), "Avisos");
    EXPECT_EQ(control<QLineEdit>(ventana, "txtDias")->text(), "30");
    EXPECT_TRUE(control<QCheckBox>(ventana, "chAviso")->isChecked());
    EXPECT_EQ(lotes()->rows(), 2);
    EXPECT_EQ(fila(lotes(), 0), (QStringList {"", "Lote/Caduc.", "Producto", "Doc. Entrada", "Cant."}));
    // The quantity expected is 3, the last figure given to `articulo`, not the 5 given to `aviso`.
    EXPECT_EQ(fila(lotes(), 1), (QStringList {"2", "Q1/01/05/2026", "B3-Queso", "Albarán de compra: 15A", "3"}));
    // No customers due: their list hides.
    EXPECT_TRUE(clientes()->isHidden());
    EXPECT_FALSE(lotes()->isHidden());
    // No "Caducidades.ini": closing writes the defaults.
    cierra();
    EXPECT_EQ(readFile(m_carpeta.file("Caducidades.ini")), QByteArray("30\r\n1\r\n"));
}

TEST_F(frmAvisosVarTest, SinAvisarAlInicioElMenuLoAbreIgual)
{
    articulo(2, "B3", "Queso", 3);
    aviso(2, "20260501", "Q1", 5, "Compras1");
    // First line the days, second the tick. With 0 there, Entrar(0) opens nothing although a
    // notice is due, while Entrar(1) ignores the tick.
    escribe("Caducidades.ini", "30\r\n0\r\n");
    EXPECT_EQ(frmAvisosVar::Entrar(0), nullptr);
    EXPECT_EQ(frmAvisosVar::Entrar(3), nullptr);
    ventana = frmAvisosVar::Entrar(1);
    ASSERT_TRUE(ventana);
    EXPECT_FALSE(control<QCheckBox>(ventana, "chAviso")->isChecked());
    EXPECT_TRUE(clientes()->isHidden());
    EXPECT_EQ(lotes()->rows(), 2);
    // Ticked, and days typed: written at close.
    control<QCheckBox>(ventana, "chAviso")->setChecked(true);
    control<QLineEdit>(ventana, "txtDias")->setText("10");
    // Setting the text from code does not emit this signal, so the test sends what leaving the box
    // would.
    emit control<QLineEdit>(ventana, "txtDias")->editingFinished();
    cierra();
    EXPECT_EQ(readFile(m_carpeta.file("Caducidades.ini")), QByteArray("10\r\n1\r\n"));
}

TEST_F(frmAvisosVarTest, RefrescarConOtrosDias)
{
    articulo(1, "A7", "Yogur", 7);
    articulo(2, "B3", "Queso", 3);
    aviso(1, "20260601", "L1", 5, "Compras1");
    aviso(2, "20260520", "Q1", 1, "Compras2");
    ventana = frmAvisosVar::Entrar(1);
    ASSERT_TRUE(ventana);
    EXPECT_EQ(lotes()->rows(), 3);
    // Today is 15 May 2026: 30 days reach 14 June and take in both lots, while 10 days reach 25
    // May and drop the one of 1 June.
    control<QLineEdit>(ventana, "txtDias")->setText("10");
    click(control<QPushButton>(ventana, "Command1"));
    EXPECT_EQ(lotes()->rows(), 2);
    EXPECT_EQ(lotes()->textMatrix(1, 2), "Q1");
    EXPECT_EQ(lotes()->row(), 1);
}

TEST_F(frmAvisosVarTest, ModoClientes)
{
    campos({{"Revisión", true, "15"}});
    valor("7", 0, "20260101");
    ventana = frmAvisosVar::Entrar(2);
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(lotes()->isHidden());
    EXPECT_TRUE(control<QLineEdit>(ventana, "txtDias")->isHidden());
    EXPECT_FALSE(clientes()->isHidden());
    EXPECT_EQ(fila(clientes(), 0), (QStringList {"", "Cliente", "Aviso"}));
    EXPECT_EQ(fila(clientes(), 1), (QStringList {"7", "", "Revisión: 01/01/2026"}));
}

TEST_F(frmAvisosVarTest, ImprimeAmbasListas)
{
    articulo(2, "B3", "Queso", 3);
    aviso(2, "20260501", "Q1", 5, "Compras1");
    campos({{"Revisión", true, "15"}});
    valor("7", 0, "20260101");
    ventana = frmAvisosVar::Entrar(1);
    ASSERT_TRUE(ventana);
    platform::PrintRecording impresion;
    click(control<QPushButton>(ventana, "command26"));
    QStringList textos;
    for (const QString& t : impresion.texts())
        textos << t.trimmed();
    ASSERT_FALSE(textos.isEmpty());
    EXPECT_EQ(textos[0], "Vendaro - Avisos - 15/05/2026 - Pág. 1");
    // indexOf gives -1 for a missing text, so being above 0 proves that the product was printed
    // and comes after the page heading at 0.
    const int producto = int(textos.indexOf("B3-Queso"));
    const int cliente = int(textos.indexOf("Revisión: 01/01/2026"));
    EXPECT_GT(producto, 0) << textos.join(" / ").toStdString();
    // The lots are printed before the customers, and both lists go into one document.
    EXPECT_GT(cliente, producto) << textos.join(" / ").toStdString();
    EXPECT_EQ(impresion.printer().documentsEnded(), 1);
}

TEST_F(frmAvisosVarTest, DobleClicEnLaCabeceraNoHaceNada)
{
    articulo(2, "B3", "Queso", 3);
    aviso(2, "20260501", "Q1", 5, "Compras1");
    ventana = frmAvisosVar::Entrar(1);
    ASSERT_TRUE(ventana);
    // Row 0 is the heading and stands for no article or customer.
    ventana->Abre_Articulo(0);
    ventana->Abre_Cliente(0);
    EXPECT_EQ(lotes()->rows(), 2);
}
