/*
 * Checks the payment methods editor from its boxes and grid down to the FPago table. The fixture
 * seeds three rows and opens the window, and its helpers type, click and read the grid back. Edits
 * live in the grid until the list is accepted, so tests look at the grid while editing and at the
 * table afterwards. Messages are answered by a MessageScript that must exist before the action
 * that raises them. Closing deletes the window later, so flushDeletes runs before the window
 * pointer is tested.
 */
#include "masters/windows/frmFPago.h"
#include "common/window_driver.h"
#include "fpago_fixture.h"
#include "foundation/globales.h"
#include "masters/FPago.h"
#include "masters/Fichas_Cambios.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace testing_support;
using platform::MsgResult;

class frmFPagoTest : public FPagoTest {
protected:
    void SetUp() override
    {
        FPagoTest::SetUp();
        ejecuta({"INSERT INTO FPago VALUES ('Efectivo', 'Caja', 0)", "INSERT INTO FPago VALUES ('Pendiente', 'Pendiente', 0)",
                 "INSERT INTO FPago VALUES ('Transferencia', 'Banco Norte', 1.5)"});
    }
    void TearDown() override
    {
        // A window closed by the test has already set the pointer to null, so only one still open
        // is deleted here, before the base fixture is taken down.
        if (ventana)
            delete ventana.data();
        flushDeletes();
        // The profile is global and one test restricts it; left in place, it would stop later
        // tests from opening the window.
        Basico::Perfil_Actual.clear();
        FPagoTest::TearDown();
    }
    void abre()
    {
        ventana = frmFPago::Entrar();
        ASSERT_TRUE(ventana);
    }
    QLineEdit* nombre() { return control<QLineEdit>(ventana, "txtNombre"); }
    QComboBox* banco() { return control<QComboBox>(ventana, "cmbBanco"); }
    QLineEdit* comision() { return control<QLineEdit>(ventana, "txtComision"); }
    platform::Grid* rejilla() { return control<platform::Grid>(ventana, "Grid"); }
    // The grid's rows as "name|bank|commission".
    QStringList filasRejilla()
    {
        // Columns 0 and 4 are left out: the first is a narrow margin and the last has zero width.
        QStringList r;
        for (int i = 0; i < rejilla()->rows(); ++i)
            r << QStringList{rejilla()->textMatrix(i, 1), rejilla()->textMatrix(i, 2), rejilla()->textMatrix(i, 3)}.join(u'|');
        return r;
    }
    void escribe(const QString& n, const QString& b, const QString& c)
    {
        nombre()->setText(n);
        // Sets the edit line without choosing from the list, so a bank that does not exist can be
        // typed too.
        banco()->setEditText(b);
        comision()->setText(c);
    }
    void anade(const QString& n, const QString& b, const QString& c = QString())
    {
        escribe(n, b, c);
        click(control<QPushButton>(ventana, "Picture3"));
    }
    // The box with the focus (the bank box also when its edit line has it).
    QString enfocado()
    {
        // In an editable combo box the focus can sit on the inner line edit, whose parent is the
        // combo. Reporting the combo's name in that case lets tests expect "cmbBanco" either way.
        QWidget* foco = ventana->focusWidget();
        if (!foco)
            return QString();
        return foco->parent() == banco() ? banco()->objectName() : foco->objectName();
    }
    // A click on the name cell of a grid row, as the mouse gives it.
    void pulsa(int fila)
    {
        // The cells are drawn on the viewport and visualRect is given in its coordinates, so the
        // events go there and not to the grid itself.
        QWidget* vista = rejilla()->viewport();
        const QPointF centro = QRectF(rejilla()->visualRect(rejilla()->model()->index(fila, 1))).center();
        const QPointF global = vista->mapToGlobal(centro);
        // The press reports the left button as held and the release reports none held. Both are
        // delivered before pulsa returns, so a question raised by the click needs its answer
        // scripted beforehand.
        QMouseEvent press(QEvent::MouseButtonPress, centro, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centro, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vista, &release);
    }

    // Becomes null when the window is destroyed, whoever destroys it; the tests use that to tell a
    // closed window from an open one.
    QPointer<frmFPago> ventana;
};

TEST_F(frmFPagoTest, CargaLasFormasYLosBancos)
{
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Formas de pago");
    // A commission of 0 is shown as an empty cell, while 1.5 is shown as it is.
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|Caja|", "Pendiente|Pendiente|", "Transferencia|Banco Norte|1.5"}));
    EXPECT_EQ(rejilla()->cols(), 5);
    EXPECT_EQ(rejilla()->colWidth(0), 250);
    EXPECT_EQ(rejilla()->colWidth(4), 0);
    EXPECT_EQ(rejilla()->col(), 4) << "the current cell is parked in the hidden column";
    QStringList bancos;
    for (int i = 0; i < banco()->count(); ++i)
        bancos << banco()->itemText(i);
    EXPECT_EQ(bancos, (QStringList{"Banco Norte", "Caja", "Pendiente"}));
    // -1 means that no row is loaded for change, so the next add makes a new row.
    EXPECT_EQ(ventana->Fila_Editada(), -1);
    EXPECT_EQ(control<QPushButton>(ventana, "Picture3")->toolTip(), "Introducir la línea");
}

TEST_F(frmFPagoTest, SinElDerechoDeCajaNoSeAbre)
{
    // All digits are 1 except the fourth; that single 0 is enough for Entrar to refuse, give the
    // notice and return null.
    Basico::Perfil_Actual = QStringLiteral("11101111111");
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    EXPECT_EQ(frmFPago::Entrar(), nullptr);
    EXPECT_EQ(mensajes.texts(), QStringList{"No tiene permiso para realizar esta operación."});
}

TEST_F(frmFPagoTest, LasFormasNuevasSeColocanPorSuNombre)
{
    abre();
    anade("Tarjeta", "Banco Norte", "2.5");
    anade("cheque", "Caja", "-3");
    anade("Bono", "Caja", "2,5");
    anade("Vale regalo", "Pendiente", "");
    // Names are ordered with capitals before small letters, so "cheque" comes after "Vale regalo".
    // "2.5" and "2,5" give the same commission, a negative one is accepted, and an empty one stays
    // empty.
    EXPECT_EQ(filasRejilla(), (QStringList{"Bono|Caja|2.5", "Efectivo|Caja|", "Pendiente|Pendiente|", "Tarjeta|Banco Norte|2.5",
                                           "Transferencia|Banco Norte|1.5", "Vale regalo|Pendiente|", "cheque|Caja|-3"}));
    EXPECT_EQ(nombre()->text(), "");
    EXPECT_EQ(banco()->currentText(), "");
    EXPECT_EQ(comision()->text(), "");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM FPago"), QStringList{"3"}) << "nothing written before accepting";
}

TEST_F(frmFPagoTest, CadaComprobacionAvisaYLlevaElFoco)
{
    abre();
    ventana->show();
    // Upper and lower case are treated differently by the two name checks: "EFECTIVO" clashes with
    // "Efectivo", yet "caja" does not find the bank "Caja".
    const struct {
        const char* nombre;
        const char* banco;
        const char* comision;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", "Caja", "", "El nombre de la tarjeta de pago es obligatorio.", "txtNombre"},
        {"Tarjeta", "", "", "El banco es obligatorio.", "cmbBanco"},
        {"Tarjeta", "Caja", "dos", "La comisión introducida no es válida.", "txtComision"},
        {"EFECTIVO", "Caja", "", "Ya existe una forma de pago con dicho nombre.", "txtNombre"},
        {"Tarjeta", "caja", "", "No existe ningún banco con dicho nombre.", "cmbBanco"},
    };
    // One window serves all the cases. That works because each add is refused, so the grid still
    // has its three rows when the next case starts.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // A new script for each case keeps its list of texts down to the message of that case.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        anade(QString::fromUtf8(c.nombre), QString::fromUtf8(c.banco), QString::fromUtf8(c.comision));
        EXPECT_EQ(mensajes.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].title, "Atención");
        EXPECT_EQ(enfocado(), QString::fromLatin1(c.foco));
        EXPECT_EQ(rejilla()->rows(), 3);
        EXPECT_EQ(nombre()->text(), QString::fromUtf8(c.nombre)) << "the boxes keep what was typed";
    }
}

TEST_F(frmFPagoTest, IntroPasaDeCajaEnCajaYAnade)
{
    abre();
    ventana->show();
    nombre()->setFocus();
    nombre()->setText("Tarjeta");
    key(nombre(), Qt::Key_Return);
    EXPECT_EQ(enfocado(), "cmbBanco");
    banco()->setEditText("Banco Norte");
    // The key goes to the combo's inner line edit, which is what holds the focus while a bank is
    // typed.
    key(banco()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(enfocado(), "txtComision");
    comision()->setText("1");
    key(comision(), Qt::Key_Return);
    // "Tarjeta" sorts after "Pendiente" and before "Transferencia", which puts it at index 2.
    EXPECT_EQ(filasRejilla().at(2), "Tarjeta|Banco Norte|1");
    EXPECT_EQ(enfocado(), "txtNombre");
}

TEST_F(frmFPagoTest, PulsarUnaFilaLaBorraOLaCarga)
{
    // Two names that differ only in case. They are added after the three seeded rows and show up
    // as grid rows 3 and 4.
    ejecuta({"INSERT INTO FPago VALUES ('Caja', 'Caja', 0)", "INSERT INTO FPago VALUES ('caja', 'Caja', 0)"});
    abre();
    ASSERT_EQ(rejilla()->rows(), 5);
    {
        // Only the row named exactly "Caja" is locked.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        pulsa(3);
        EXPECT_EQ(mensajes.texts(), QStringList{"La forma seleccionada no puede ser modificada ni eliminada."});
        EXPECT_EQ(rejilla()->rows(), 5);
        EXPECT_EQ(ventana->Fila_Editada(), -1);
    }
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        // Row 4 is "caja" in small letters; it can be deleted, unlike "Caja" just above it.
        pulsa(4);
        EXPECT_EQ(mensajes.texts(), QStringList{"¿ Desea eliminar la forma de pago seleccionada ?"});
    }
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|Caja|", "Pendiente|Pendiente|", "Transferencia|Banco Norte|1.5", "Caja|Caja|"}));
    {
        // No: the row is loaded for change; changed without renaming it is no duplicate.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        pulsa(2);
        EXPECT_EQ(ventana->Fila_Editada(), 2);
        EXPECT_EQ(nombre()->text(), "Transferencia");
        EXPECT_EQ(banco()->currentText(), "Banco Norte");
        EXPECT_EQ(comision()->text(), "1.5");
        EXPECT_EQ(rejilla()->col(), 4);
    }
    comision()->setText("0");
    click(control<QPushButton>(ventana, "Picture3"));
    // The changed row is taken out and placed again. None of the names left sorts after
    // "Transferencia", so it goes to the end, from row 2 to row 3. Its commission of 0 is now an
    // empty cell.
    EXPECT_EQ(filasRejilla(), (QStringList{"Efectivo|Caja|", "Pendiente|Pendiente|", "Caja|Caja|", "Transferencia|Banco Norte|"}));
    EXPECT_EQ(ventana->Fila_Editada(), -1);

    // The seeded cash row is not locked: it can be renamed.
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        pulsa(0);
    }
    nombre()->setText("Metálico");
    click(control<QPushButton>(ventana, "Picture3"));
    // "Pendiente" is the first name that sorts after "Metálico", so the renamed row stays at index
    // 0. The rows are not sorted as a whole: "Caja" keeps its place further down.
    EXPECT_EQ(filasRejilla(), (QStringList{"Metálico|Caja|", "Pendiente|Pendiente|", "Caja|Caja|", "Transferencia|Banco Norte|"}))
        << "placed before the first name that sorts after it";

    // A click below the rows does nothing.
    ventana->Pulsa_Fila(9);
    ventana->Pulsa_Fila(-1);
}

// A change pending on one row follows it when another row is deleted, and ends when its own
// row is deleted: an add never removes another row.
TEST_F(frmFPagoTest, UnCambioPendienteSigueASuFila)
{
    abre();
    {
        platform::MessageScript mensajes;
        // The answers are used in order: No loads the first row pressed for change, Yes deletes
        // the second.
        mensajes.answer(MsgResult::No).answer(MsgResult::Yes);
        ventana->Pulsa_Fila(2);   // Transferencia loaded
        ventana->Pulsa_Fila(0);   // Efectivo deleted
    }
    // Transferencia was loaded as row 2; deleting row 0 moves it up to row 1, and the pending
    // change must move with it. With the old index, the add below would not replace the right row.
    EXPECT_EQ(ventana->Fila_Editada(), 1);
    nombre()->setText("Transferencia SEPA");
    ventana->Introduce_Forma_Pago();
    EXPECT_EQ(filasRejilla(), (QStringList{"Pendiente|Pendiente|", "Transferencia SEPA|Banco Norte|1.5"}));

    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No).answer(MsgResult::Yes);
        ventana->Pulsa_Fila(0);   // Pendiente loaded
        ventana->Pulsa_Fila(0);   // and deleted
    }
    EXPECT_EQ(ventana->Fila_Editada(), -1);
    // Deleting the row ends the change but leaves the boxes filled, so the next add makes a new
    // row from them.
    EXPECT_EQ(nombre()->text(), "Pendiente");
    ventana->Introduce_Forma_Pago();   // added again as a new row
    EXPECT_EQ(filasRejilla(), (QStringList{"Pendiente|Pendiente|", "Transferencia SEPA|Banco Norte|1.5"}));
}

TEST_F(frmFPagoTest, AceptarGrabaLaListaYCierra)
{
    abre();
    ventana->show();
    anade("Tarjeta", "Banco Norte", "2,5");
    // Typed but never added with the button, so this text must not reach the table when the list
    // is accepted.
    escribe("Sin añadir", "Caja", "");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        ventana->Pulsa_Fila(0);
    }
    // F6 accepts the list from the keyboard, as cmdOk does with the mouse.
    key(nombre(), Qt::Key_F6);
    flushDeletes();
    EXPECT_FALSE(ventana);
    EXPECT_EQ(tabla(), (QStringList{"Pendiente|Pendiente|0", "Tarjeta|Banco Norte|2.5", "Transferencia|Banco Norte|1.5"}));
}

// "Transferencia" renamed in this window while another till's window changed the list: the row is
// the one read, whatever its name. Deleted there, the rename is refused naming it and never brings
// it back; its bank changed there, the rename keeps that bank; the new name given there to another
// method, the rename is refused.
TEST_F(frmFPagoTest, RenombreContraOtroPuesto)
{
    // Plays the other till: reads the list, changes a copy and saves, handing over both the list
    // as read and the changed one. The ASSERT leaves only this lambda, so the caller has to check
    // for a fatal failure itself.
    const auto otroPuesto = [](const std::function<void(std::vector<FPago::Forma>&)>& cambia) {
        const std::vector<FPago::Forma> leidas = *FPago::Lee_Formas_Pago();
        std::vector<FPago::Forma> formas = leidas;
        cambia(formas);
        QString rechazo;
        ASSERT_TRUE(FPago::Graba_Formas_Pago(leidas, formas, &rechazo)) << rechazo.toStdString();
    };
    // The iterator is used without comparing it with end(), so "Transferencia" must be in the
    // list. Each case seeds it again, and the other till saves before this window does.
    const auto transferencia = [](std::vector<FPago::Forma>& f) {
        return std::find_if(f.begin(), f.end(), [](const FPago::Forma& x) { return x.Nombre == QLatin1String("Transferencia"); });
    };
    // An empty notice means that the save must go through without a message.
    const struct {
        const char* caso;
        std::function<void(std::vector<FPago::Forma>&)> otro;
        QString aviso;
        QStringList tabla;
    } casos[] = {
        {"borrada allí", [&](auto& f) { f.erase(transferencia(f)); }, Fichas::kMsgFilaEliminada.arg(QStringLiteral("Transferencia")),
         {"Efectivo|Caja|0", "Pendiente|Pendiente|0"}},
        {"su banco cambiado allí", [&](auto& f) { transferencia(f)->Banco = QStringLiteral("Caja"); }, QString(),
         {"Efectivo|Caja|0", "Pendiente|Pendiente|0", "Transferencia SEPA|Caja|1.5"}},
        {"el nombre nuevo dado allí a otra", [](auto& f) { f.push_back({QStringLiteral("Transferencia SEPA"), QStringLiteral("Caja"), 0}); },
         QStringLiteral("Ya existe una forma de pago con dicho nombre."),
         {"Efectivo|Caja|0", "Pendiente|Pendiente|0", "Transferencia|Banco Norte|1.5", "Transferencia SEPA|Caja|0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case left its own result in the table, so the three rows are put back
        // before the window reads them.
        ejecuta({"DELETE FROM FPago", "INSERT INTO FPago VALUES ('Efectivo', 'Caja', 0)",
                 "INSERT INTO FPago VALUES ('Pendiente', 'Pendiente', 0)", "INSERT INTO FPago VALUES ('Transferencia', 'Banco Norte', 1.5)"});
        abre();
        {
            platform::MessageScript mensajes;
            mensajes.answer(MsgResult::No);
            ventana->Pulsa_Fila(2);
        }
        nombre()->setText("Transferencia SEPA");
        ventana->Introduce_Forma_Pago();
        // Runs after this window has read the list and renamed the row, but before it saves, so
        // the save meets a table that is no longer the one it read.
        ASSERT_NO_FATAL_FAILURE(otroPuesto(c.otro));
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        ventana->Graba_Formas_Pago();
        flushDeletes();
        EXPECT_EQ(mensajes.texts(), c.aviso.isEmpty() ? QStringList() : QStringList {c.aviso});
        // In the second case both changes survive: the name "Transferencia SEPA" comes from this
        // window, the bank "Caja" from the other till, and the commission stays 1.5.
        EXPECT_EQ(tabla(), c.tabla);
        // A window still open has to go before the next case, because Entrar returns an open
        // window with its boxes as they were instead of making a new one.
        if (ventana)
            delete ventana.data();
        flushDeletes();
    }
}

TEST_F(frmFPagoTest, BorrarTodoYAceptarVaciaLaTabla)
{
    abre();
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes).answer(MsgResult::Yes).answer(MsgResult::Yes);
        // Row 0 is pressed three times because each deletion moves the next row up into its place.
        for (int i = 0; i < 3; ++i)
            ventana->Pulsa_Fila(0);
    }
    EXPECT_EQ(rejilla()->rows(), 0);
    click(control<QPushButton>(ventana, "cmdOk"));
    flushDeletes();
    EXPECT_FALSE(ventana);
    // An empty list that was read properly and then emptied by the seller is accepted, unlike one
    // that could not be read.
    EXPECT_EQ(tabla(), QStringList{});
}

// A table that refuses a row: nothing is written, the seller is told, the editor keeps its rows.
TEST_F(frmFPagoTest, UnFalloAlGrabarNoCambiaNadaYConservaLasFilas)
{
    // The trigger refuses just the added name. The other rows could be written, so finding the
    // table unchanged shows that a save is done whole or not at all.
    ejecuta({"CREATE TRIGGER sinBizum BEFORE INSERT ON FPago WHEN NEW.Nombre = 'Bizum' "
             "BEGIN SELECT RAISE(ABORT, 'no'); END"});
    abre();
    anade("Bizum", "Banco Norte");
    const QStringList enVentana = filasRejilla();
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(control<QPushButton>(ventana, "cmdOk"));
        EXPECT_EQ(mensajes.texts(), QStringList{"No se han podido grabar las formas de pago. La tabla queda como estaba."});
    }
    // Carries out any pending deletion first; otherwise a window about to be destroyed would still
    // look open in the next check.
    flushDeletes();
    ASSERT_TRUE(ventana);
    EXPECT_EQ(filasRejilla(), enVentana);
    EXPECT_EQ(tabla(), (QStringList{"Efectivo|Caja|0", "Pendiente|Pendiente|0", "Transferencia|Banco Norte|1.5"}));
}

TEST_F(frmFPagoTest, EscCierraSinGrabar)
{
    abre();
    ventana->show();
    anade("Tarjeta", "Caja");
    key(nombre(), Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(ventana);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM FPago"), QStringList{"3"});
}

TEST_F(frmFPagoTest, EntrarOtraVezRecargaLaTablaYConservaLasCajas)
{
    abre();
    anade("Tarjeta", "Caja");
    escribe("A medias", "Caja", "1");
    // Added between the two calls to Entrar, so it can appear in the combo only if the second call
    // reads the banks again.
    ejecuta({"INSERT INTO Bancos VALUES ('Banco Sur')"});
    EXPECT_EQ(frmFPago::Entrar(), ventana.data());
    // The reload drops "Tarjeta", which was in the grid but had not been saved.
    EXPECT_EQ(rejilla()->rows(), 3);
    EXPECT_EQ(nombre()->text(), "A medias");
    EXPECT_EQ(banco()->currentText(), "Caja");
    // The three banks from before plus the new one; refilling the combo must not clear the text
    // typed in it.
    EXPECT_EQ(banco()->count(), 4);
}

// Without the table the editor says so and cannot empty it by accepting.
TEST_F(frmFPagoTest, SinTablaNoSePuedeAceptar)
{
    ejecuta({"DROP TABLE FPago"});
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    abre();
    EXPECT_EQ(mensajes.texts(), QStringList{"No se han podido leer las formas de pago."});
    EXPECT_FALSE(control<QPushButton>(ventana, "cmdOk")->isEnabled());
    // The disabled button does not by itself prove that the keyboard route is closed, so F6 is
    // tried as well.
    key(nombre(), Qt::Key_F6);
    flushDeletes();
    EXPECT_TRUE(ventana);
}
