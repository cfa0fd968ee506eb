/*
 * Drives the window that takes payments on account, from filling its boxes to the rows it leaves
 * in Entregas_Saldo, Movimientos and Clientes. Saving checks the boxes, asks about the proof if it
 * was not printed, stores the payment and lowers the balance of the customer; a refusal leaves all
 * of these as they were. The tests also cover editing a stored payment, customers who share a name
 * and a customer changed elsewhere while the window is open. Answers to messages are queued before
 * the click that raises them.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "cash/windows/frmEntregas.h"
#include "common/window_driver.h"
#include "foundation/impresion_ticket.h"
#include "masters/Clientes_datos.h"
#include "masters/clientes_fixture.h"
#include "masters/windows/frmLocClientes.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "pos/pos_fixture.h"
#include "pos/windows/texto_ticket.h"

using namespace testing_support;

namespace {

const char* const kNoNumero = "«Importe» no es un número válido. Escriba solo cifras, con coma decimal si hace falta "
                              "(por ejemplo, 1,10).";
const char* const kFueraDeRango = "«Importe» ha de ser mayor que 0 y de 999.999,99 como mucho.";

class frmEntregasTest : public ClientesTest {
protected:
    // The ticket printout as main() installs it, on a printer of the system for series A.
    void SetUp() override
    {
        ClientesTest::SetUp();
        // Impresora_Ticket() hands out a shared setting that the next line replaces, so the
        // previous one is kept here for TearDown to put back.
        m_impresionAntes = Basico::Impresora_Ticket();
        Universal::Instala_Impresion_Ticket();
        escribe(QStringLiteral("CarTicketA.ini"), " 40 \r\n 0 \r\n");
        // A failed ASSERT in SetUp keeps the test body from running, so no test prints with half
        // of its settings written.
        ASSERT_TRUE(platform::writeLines(
            m_carpeta.file(QStringLiteral("ConfImpTicketA.ini")),
            pos_test::confLines(QStringLiteral(" 1 "), QStringLiteral("NoExiste"), QString(), QStringLiteral("Sin corte de papel"),
                                QStringLiteral("Sin apertura de cajón"), QString())));
    }
    void TearDown() override
    {
        Basico::Impresora_Ticket() = m_impresionAntes;
        // A window can still be open here, for instance when an ASSERT ended the test early.
        if (frmEntregas::Abierta())
            delete frmEntregas::Abierta();
        if (frmLocClientes::Abierta())
            delete frmLocClientes::Abierta();
        flushDeletes();
    }
    // Looked up anew at each call, because a test may close the window and open another. The two
    // helpers below go through it and therefore need an open window.
    static frmEntregas* ventana() { return frmEntregas::Abierta(); }
    static QLineEdit* caja(const char* n) { return control<QLineEdit>(ventana(), n); }
    static QComboBox* combo(const char* n) { return control<QComboBox>(ventana(), n); }
    Basico::Impresion_Ticket m_impresionAntes;
};

TEST_F(frmEntregasTest, NuevaEntregaPreguntaPorElJustificante)
{
    // -1 asks for a new payment, and the year selects the yearly file it will be stored in.
    frmEntregas::Entrar(-1, 2025);
    EXPECT_EQ(ventana()->windowTitle(), "Recuperación de pagos pendientes y entregas a cuenta");
    // No date has been typed yet: the window fills this one in itself.
    EXPECT_EQ(caja("txtFecha")->text(), "15/05/2025");
    EXPECT_EQ(combo("cmbFPago")->count(), 2);
    EXPECT_EQ(combo("cmbClientes")->count(), 3);
    combo("cmbClientes")->setEditText("García López");
    combo("cmbFPago")->setEditText("Tarjeta");
    caja("txtImporte")->setText("50");
    platform::PrintRecording impresion;
    {
        platform::MessageScript guion;
        // The question comes up inside the click on cmdOk, so the answer is queued first. Yes
        // prints the proof and then carries on saving.
        guion.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList{"El justificante no fue impreso, ¿desea imprimirlo ahora?"});
    }
    // The heading of the ticket settings of series A, then the payment with its date and the
    // balance it leaves (blank lines print nothing).
    EXPECT_EQ(impresion.printer().texts(),
              (QStringList{"EMPRESA", "C.I.F.: B1", "Fecha: 15/05/2025", "Entrega de 50.00 EUR", "realizada por García López",
                           "Saldo pendiente: 70.00 EUR"}));
    // The window closes after saving but is deleted later; without this step ventana() could still
    // find it.
    flushDeletes();
    EXPECT_FALSE(ventana());
    // 120 owed less the 50 paid.
    EXPECT_EQ(saldo("García López"), "70");
    // The payment also enters the cash movements, under a bank. filas() joins the columns of a row
    // with "|".
    EXPECT_EQ(filas("SELECT Cantidad, Banco FROM Movimientos", "2025.mdb"), QStringList{"50|Banco Sur"});
}

TEST_F(frmEntregasTest, ValidacionYEdicionConOtroCliente)
{
    frmEntregas::Entrar(-1, 2025);
    // One refused form: the four boxes as typed and the message expected.
    struct Caso {
        const char* importe;
        const char* cliente;
        const char* fecha;
        const char* fpago;
        const char* mensaje;
        const char* foco;
    };
    const Caso casos[] = {
        {"abc", "García López", "10/05/2025", "Efectivo", kNoNumero, "txtImporte"},
        {"12abc", "García López", "10/05/2025", "Efectivo", kNoNumero, "txtImporte"},
        {"", "García López", "10/05/2025", "Efectivo", "El importe introducido no es válido.", "txtImporte"},
        {"5", "", "10/05/2025", "Efectivo", "El cliente introducido no es válido.", "cmbClientes"},
        {"5", "García López", "31/02/2024", "Efectivo", "La fecha introducida no es válida.", "txtFecha"},
        {"5", "García López", "10/05/2025", "", "La forma de pago introducida no es válida.", "cmbFPago"},
        // Hostile amounts: none becomes a deposit or a cash movement.
        {"0", "García López", "10/05/2025", "Efectivo", "El importe introducido no es válido.", "txtImporte"},
        {"0,001", "García López", "10/05/2025", "Efectivo", "El importe introducido no es válido.", "txtImporte"},
        {"1e308", "García López", "10/05/2025", "Efectivo", kNoNumero, "txtImporte"},
        {"NaN", "García López", "10/05/2025", "Efectivo", kNoNumero, "txtImporte"},
        {"-4", "García López", "10/05/2025", "Efectivo", kFueraDeRango, "txtImporte"},
        {"-1.000.000.000", "García López", "10/05/2025", "Efectivo", kFueraDeRango, "txtImporte"},
        {"999999999999", "García López", "10/05/2025", "Efectivo", kFueraDeRango, "txtImporte"},
        {"99999999999999999999", "García López", "10/05/2025", "Efectivo", kFueraDeRango, "txtImporte"},
    };
    // One window serves all rows, since a refusal leaves it open. Each round therefore sets all
    // four boxes again, so that nothing remains of the row before.
    for (const Caso& c : casos) {
        caja("txtImporte")->setText(QString::fromLatin1(c.importe));
        // Names carry accents and are decoded as UTF-8; the amounts, dates and payment methods of
        // the table are plain ASCII.
        combo("cmbClientes")->setEditText(QString::fromUtf8(c.cliente));
        caja("txtFecha")->setText(QString::fromLatin1(c.fecha));
        combo("cmbFPago")->setEditText(QString::fromLatin1(c.fpago));
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        // F6 starts the saving from the keyboard. Only the refusal is shown, so these checks come
        // before the question about the proof.
        key(caja("txtImporte"), Qt::Key_F6);
        EXPECT_EQ(guion.texts(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    EXPECT_TRUE(filas("SELECT * FROM Entregas_Saldo", "2025.mdb").isEmpty());
    EXPECT_TRUE(filas("SELECT * FROM Movimientos", "2025.mdb").isEmpty());
    EXPECT_EQ(saldo("García López"), "120");

    // A proof of an amount that is no number is not printed.
    caja("txtImporte")->setText("12abc");
    combo("cmbFPago")->setEditText("Efectivo");
    {
        platform::PrintRecording impresion;
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        // Command26 prints the proof without saving, and it has to check the amount by itself.
        click(control<QPushButton>(ventana(), "Command26"));
        EXPECT_EQ(guion.texts(), QStringList{QString::fromUtf8(kNoNumero)});
        EXPECT_TRUE(impresion.printer().texts().isEmpty());
    }

    // Printed first, then saved: no question.
    combo("cmbFPago")->setEditText("Efectivo");
    caja("txtImporte")->setText("40");
    {
        platform::PrintRecording impresion;
        click(control<QPushButton>(ventana(), "Command26"));
        click(control<QPushButton>(ventana(), "cmdOk"));
    }
    flushDeletes();
    // 120 less 40. The refused rows above took nothing off.
    EXPECT_EQ(saldo("García López"), "80");

    // The stored entry opened again and moved to another customer: each balance is right.
    frmEntregas::Entrar(1, 2025);
    EXPECT_EQ(combo("cmbClientes")->currentText(), "García López");
    EXPECT_EQ(caja("txtImporte")->text(), "40.00");
    // The customer chosen through the search.
    click(control<QPushButton>(ventana(), "Command4"));
    frmLocClientes* busca = frmLocClientes::Abierta();
    ASSERT_TRUE(busca);
    // Command4 of the search is the button that hands the chosen customer back, and it has to be
    // visible when the search is opened from this window.
    EXPECT_TRUE(control<QPushButton>(busca, "Command4")->isVisibleTo(busca));
    control<QComboBox>(busca, "cmbNombre")->setEditText("Martín");
    click(control<QPushButton>(busca, "Command1"));
    // The search for "Martín" leaves his row first below the heading.
    control<platform::Grid>(busca, "Grid")->setRow(1);
    click(control<QPushButton>(busca, "Command4"));
    EXPECT_EQ(combo("cmbClientes")->currentText(), "Martín Ruiz");
    click(control<QPushButton>(ventana(), "cmdOk"));
    flushDeletes();
    // Moving the payment gives its 40 back to the first customer, 80 + 40 = 120, and takes it from
    // the second, 0 - 40 = -40.
    EXPECT_EQ(saldo("García López"), "120");
    EXPECT_EQ(saldo("Martín Ruiz"), "-40");
    // The sum is still 40: saving again did not add a second cash movement on top of the first.
    EXPECT_EQ(filas("SELECT SUM(Cantidad) FROM Movimientos", "2025.mdb"), QStringList{"40"});
}

// Two customers of one name, made by their card: the list tells them apart by the code beside the
// name; the one chosen is the one the payment lowers, and its stored payment shows it again.
TEST_F(frmEntregasTest, DosClientesDeUnNombre)
{
    for (const char* codigo : {"50", "51"}) {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        c.pon(QStringLiteral("Nombre"), QStringLiteral("Ana Ruiz"));
        // Graba_Cliente gives back something that tests true when it fails, so false means the
        // card was stored.
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    }
    frmEntregas::Entrar(-1, 2025);
    QStringList listados;
    for (int i = 0; i < combo("cmbClientes")->count(); ++i)
        listados << combo("cmbClientes")->itemText(i);
    // Only the names that occur twice carry their code; the others are listed bare.
    EXPECT_EQ(listados, (QStringList {"Ana Ruiz (50)", "Ana Ruiz (51)", "García López", "Martín Ruiz", "Pérez Sanz"}));
    combo("cmbClientes")->setCurrentIndex(combo("cmbClientes")->findText("Ana Ruiz (51)"));
    combo("cmbFPago")->setEditText("Efectivo");
    caja("txtImporte")->setText("5");
    {
        platform::PrintRecording impresion;
        click(control<QPushButton>(ventana(), "Command26"));
        // The code belongs to the list alone: the proof prints the plain name.
        EXPECT_TRUE(impresion.printer().texts().contains("realizada por Ana Ruiz"));
        click(control<QPushButton>(ventana(), "cmdOk"));
    }
    flushDeletes();
    // Name and code are stored apart, and the code is what tells the two customers from each
    // other.
    EXPECT_EQ(filas("SELECT Nombre, CodCli FROM Entregas_Saldo", "2025.mdb"), QStringList {"Ana Ruiz|51"});
    // Customer 51 paid 5 without owing anything, 0 - 5 = -5, and the one of the same name stays at
    // 0.
    EXPECT_EQ(filas("SELECT Codigo, Saldo FROM Clientes WHERE Nombre = 'Ana Ruiz' ORDER BY Codigo"), (QStringList {"50|0", "51|-5"}));
    frmEntregas::Entrar(1, 2025);
    EXPECT_EQ(combo("cmbClientes")->currentText(), "Ana Ruiz (51)");
}

// Customers 50 and 51 named "Ana Ruiz" and 60 named "Ana Ruiz (51)", each made by its card: no
// two lines of the list read alike, and the line picked is the customer the payment names.
TEST_F(frmEntregasTest, LaLineaElegidaEsLaDeSuCodigo)
{
    // The name of 60 is unique, but bare it would read just like the line of 51, so it gets its
    // code as well: "Ana Ruiz (51) (60)".
    for (const auto& [codigo, nombre] : {std::pair {"50", "Ana Ruiz"}, std::pair {"51", "Ana Ruiz"}, std::pair {"60", "Ana Ruiz (51)"}}) {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        c.pon(QStringLiteral("Nombre"), QString::fromLatin1(nombre));
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    }
    const struct {
        const char* codigo;   // of the line picked
        const char* nombre;
        const char* texto;    // the line's text
    } casos[] = {
        {"51", "Ana Ruiz", "Ana Ruiz (51)"},
        {"60", "Ana Ruiz (51)", "Ana Ruiz (51) (60)"},
        {"50", "Ana Ruiz", "Ana Ruiz (50)"},
    };
    // Each round stores one payment in the same yearly file, so the IDs run 1, 2, 3 along with the
    // rounds.
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        frmEntregas::Entrar(-1, 2025);
        QStringList listados;
        for (int i = 0; i < combo("cmbClientes")->count(); ++i)
            listados << combo("cmbClientes")->itemText(i);
        EXPECT_EQ(listados, (QStringList {"Ana Ruiz (50)", "Ana Ruiz (51)", "Ana Ruiz (51) (60)", "García López", "Martín Ruiz",
                                          "Pérez Sanz"}));
        // The data behind a line is the pair of code and name, which finds the customer without
        // relying on how the line reads.
        const int linea = combo("cmbClientes")->findData(QStringList {QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre)});
        ASSERT_GE(linea, 0);
        EXPECT_EQ(combo("cmbClientes")->itemText(linea), QString::fromLatin1(c.texto));
        combo("cmbClientes")->setCurrentIndex(linea);
        combo("cmbFPago")->setEditText("Efectivo");
        caja("txtImporte")->setText("5");
        {
            platform::MessageScript guion;
            guion.answer(platform::MsgResult::No);
            click(control<QPushButton>(ventana(), "cmdOk"));
        }
        flushDeletes();
        ++id;
        // For the second round this is "Ana Ruiz (51)|60": the name as on the card, without the
        // code added for the list.
        EXPECT_EQ(filas(QStringLiteral("SELECT Nombre, CodCli FROM Entregas_Saldo WHERE ID = %1").arg(id), "2025.mdb"),
                  QStringList {QString::fromLatin1(c.nombre) + u'|' + QString::fromLatin1(c.codigo)});
        // Each customer is picked in one round only, so each ends at -5.
        EXPECT_EQ(filas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Codigo = '%1'").arg(QLatin1String(c.codigo))),
                  QStringList {"-5"});
        // A save that was refused would leave the window open, and the next round has to start
        // from a new one.
        if (frmEntregas::Abierta())
            delete frmEntregas::Abierta();
        flushDeletes();
    }
}

// "Ana Ruiz" 50 given code 60 at another till after the window listed it: the line picked is
// refused naming the change, nothing stored, and the window reads its list again: the customer is
// picked anew there, by its new code.
TEST_F(frmEntregasTest, TrasUnRechazoLeeLaListaOtraVez)
{
    for (const char* codigo : {"50", "51"}) {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), QString::fromLatin1(codigo));
        c.pon(QStringLiteral("Nombre"), QStringLiteral("Ana Ruiz"));
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    }
    frmEntregas::Entrar(-1, 2025);
    {
        // The change goes straight to the customer data, behind the back of the open window, whose
        // list still says 50.
        const auto leido = Clientes::Lee_Ficha(QStringLiteral("50"));
        ASSERT_TRUE(leido);
        Clientes::Cliente c = *leido;
        c.pon(QStringLiteral("Codigo"), QStringLiteral("60"));
        // The second argument is the code the card had until now; the card as it was read goes
        // along as the last one.
        ASSERT_FALSE(Clientes::Graba_Cliente(c, QStringLiteral("50"), true, *c.fotos, *c.personalizados, leido));
    }
    combo("cmbClientes")->setCurrentIndex(combo("cmbClientes")->findText("Ana Ruiz (50)"));
    combo("cmbFPago")->setEditText("Efectivo");
    caja("txtImporte")->setText("5");
    {
        // The answers are used in order: No to printing the proof, then Ok to the refusal. The
        // change of code is thus noticed after the question, unlike the faulty boxes, which are
        // refused before it.
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), (QStringList {"El justificante no fue impreso, ¿desea imprimirlo ahora?",
                                               "Desde que eligió a «Ana Ruiz», su código ha cambiado de 50 a 60: no se ha guardado "
                                               "la entrega. Vuelva a elegir el cliente."}));
    }
    flushDeletes();
    // The refusal must keep the window open, since the rest of the test goes on in it.
    ASSERT_TRUE(ventana());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Entregas_Saldo", "2025.mdb"), QStringList {"0"});
    QStringList listados;
    for (int i = 0; i < combo("cmbClientes")->count(); ++i)
        listados << combo("cmbClientes")->itemText(i);
    EXPECT_EQ(listados, (QStringList {"Ana Ruiz (51)", "Ana Ruiz (60)", "García López", "Martín Ruiz", "Pérez Sanz"}));
    // No line is selected after the new reading, so the payment cannot slip to another customer.
    EXPECT_EQ(combo("cmbClientes")->currentText(), "");
    // Only the customer is chosen again; the amount and the payment method typed before are still
    // in their boxes.
    combo("cmbClientes")->setCurrentIndex(combo("cmbClientes")->findText("Ana Ruiz (60)"));
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::No);
        click(control<QPushButton>(ventana(), "cmdOk"));
    }
    flushDeletes();
    // A single row: the refused attempt left nothing behind, and the payment names the new code.
    EXPECT_EQ(filas("SELECT Nombre, CodCli FROM Entregas_Saldo", "2025.mdb"), QStringList {"Ana Ruiz|60"});
}

TEST_F(frmEntregasTest, EscapeCierraSinGrabar)
{
    frmEntregas::Entrar(7, 2025);   // no such entry: a new one
    EXPECT_EQ(caja("txtFecha")->text(), "15/05/2025");
    // The form is filled in completely, so that Escape and not a missing value is what prevents
    // the saving.
    combo("cmbClientes")->setEditText("García López");
    caja("txtImporte")->setText("5");
    combo("cmbFPago")->setEditText("Efectivo");
    key(caja("txtImporte"), Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(ventana());
    EXPECT_EQ(saldo("García López"), "120");
}

TEST_F(frmEntregasTest, JustificanteQueNoSeImprimeSeAvisaYSeVuelveAPreguntar)
{
    // Emptying the setting that SetUp installed leaves the program without ticket printing;
    // TearDown restores it.
    Basico::Impresora_Ticket() = {};
    frmEntregas::Entrar(-1, 2025);
    combo("cmbClientes")->setEditText("García López");
    combo("cmbFPago")->setEditText("Efectivo");
    caja("txtImporte")->setText("20");
    {
        platform::MessageScript guion;
        guion.answer(platform::MsgResult::Ok);
        click(control<QPushButton>(ventana(), "Command26"));
        EXPECT_EQ(guion.texts(), QStringList{"La impresión de tickets no está disponible en este programa."});
    }
    {
        platform::MessageScript guion;
        // A proof that failed to print does not count as printed, so the question comes up again
        // here.
        guion.answer(platform::MsgResult::No);
        click(control<QPushButton>(ventana(), "cmdOk"));
        EXPECT_EQ(guion.texts(), QStringList{"El justificante no fue impreso, ¿desea imprimirlo ahora?"});
    }
    flushDeletes();
    EXPECT_FALSE(ventana());
    // 120 less 20: the payment is stored even though no proof came out.
    EXPECT_EQ(saldo("García López"), "100");
}

} // namespace
