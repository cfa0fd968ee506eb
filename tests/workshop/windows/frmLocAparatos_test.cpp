/*
 * Drives the device search from a customer's name to the windows it opens: the device card, for a
 * change or a new record, and the history. Each step is checked twice where it matters, in the
 * grid that the user sees and in the stored records. The changing steps depend on the grid's
 * current row, so the tests set or check that row before they click. The messages shown are caught
 * by a script, which must exist before the click that brings them up.
 */
#include "workshop/taller_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "workshop/windows/frmAparato.h"
#include "workshop/windows/frmHistorialAp.h"
#include "workshop/windows/frmLocAparatos.h"

using testing_support::click;
using testing_support::control;

namespace {

class frmLocAparatosTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        // The quote is doubled for SQL and the stored name is O'Brien, so the searches below also
        // try a name with a quote in it.
        ejecuta({"INSERT INTO Clientes (Codigo, Nombre) VALUES ('1', 'O''Brien')",
                 "INSERT INTO marca (Nombre) VALUES ('Ford')"});
        // The devices live in a database of their own, hence the second call with a file name. Two
        // share customer and make, and one of those has neither serial number nor model: a change
        // or delete that went by customer and make alone would hit both.
        ejecuta({"INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo) VALUES ('O''Brien', 'IR-1', 'Coche', 'Ford', 'Fiesta')",
                 "INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo) VALUES ('O''Brien', NULL, 'Moto', 'Ford', NULL)",
                 "INSERT INTO Aparatos (Cliente, NSerie) VALUES ('Ana', 'X1')"},
                QStringLiteral("Aparatos.mdb"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("frm")))
                w->close();
        // Closed windows may still be waiting for deletion; this finishes it before the next test
        // looks through the top-level widgets.
        testing_support::flushDeletes();
    }
    // Gives one string for each row below the heading row 0, with columns 1 to 5 joined by a bar;
    // the empty last row therefore reads "||||".
    static QStringList lista(frmLocAparatos* w)
    {
        auto* g = control<platform::Grid>(w, "Grid");
        QStringList l;
        for (int f = 1; f < g->rows(); ++f) {
            QStringList celdas;
            for (int c = 1; c <= 5; ++c)
                celdas << g->textMatrix(f, c);
            l << celdas.join(u'|');
        }
        return l;
    }
};

} // namespace

// From a customer card: the customer's devices, then the empty row; the buttons need a device
// row; change and delete act on the selected row alone.
TEST_F(frmLocAparatosTest, BuscaCambiaYElimina)
{
    frmLocAparatos* w = frmLocAparatos::Entrar(QStringLiteral("O'Brien"));
    EXPECT_EQ(lista(w), QStringList({"O'Brien|IR-1|Coche|Ford|Fiesta", "O'Brien||Moto|Ford|", "||||"}));
    auto* g = control<platform::Grid>(w, "Grid");
    // The window opens with the last device selected, not the empty row 3 after it.
    EXPECT_EQ(g->row(), 2);
    {
        platform::MessageScript m;
        m.acceptNotices();
        g->setRow(3);
        click(control<QPushButton>(w, "Command5"));
        click(control<QPushButton>(w, "butEliminar"));
        click(control<QPushButton>(w, "Command3"));
        // Row 2 is a device, but has no serial number: the history refuses it with the same words
        // as the empty row, which makes the fourth message.
        g->setRow(2);
        click(control<QPushButton>(w, "Command3"));
        EXPECT_EQ(m.texts(), QStringList({"Ha de seleccionarse el vehículo a modificar.", "Ha de seleccionarse el vehículo a eliminar.",
                                          "Ha de seleccionar un vehículo con Matrícula.",
                                          "Ha de seleccionar un vehículo con Matrícula."}));
    }
    // The device without a model is changed, not the one that has a model.
    click(control<QPushButton>(w, "Command5"));
    frmAparato* ficha = w->Ficha();
    ASSERT_TRUE(ficha);
    EXPECT_EQ(ficha->txtTipo->currentText(), "Moto");
    EXPECT_EQ(ficha->txtModelo->text(), "");
    ficha->txtModelo->setText("Ranger");
    testing_support::key(ficha->txtModelo, Qt::Key_Return);
    // The card closes on saving, but Ficha() is checked only after the pending deletes have run.
    testing_support::flushDeletes();
    EXPECT_FALSE(w->Ficha());
    EXPECT_EQ(lista(w), QStringList({"O'Brien|IR-1|Coche|Ford|Fiesta", "O'Brien||Moto|Ford|Ranger", "||||"}));
    g->setRow(2);
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(w, "butEliminar"));
        EXPECT_EQ(m.texts(), QStringList({"¿ Está seguro de eliminar el vehículo seleccionado?"}));
    }
    EXPECT_EQ(lista(w), QStringList({"O'Brien|IR-1|Coche|Ford|Fiesta", "||||"}));
    // The stored records are read too, to show that the other customer's device was left alone.
    EXPECT_EQ(aparatos(), QStringList({"O'Brien|IR-1|Coche|Ford|Fiesta", "Ana|X1|null|null|null"}));

    // The history opens on the selected row's serial number.
    g->setRow(1);
    click(control<QPushButton>(w, "Command3"));
    // Stays null when no history window is found, and the assertion then stops the test before the
    // pointer is used.
    QLineEdit* serie = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->objectName() == QLatin1String("frmHistorialAp"))
            serie = control<QLineEdit>(v, "txtSerie");
    ASSERT_TRUE(serie);
    EXPECT_EQ(serie->text(), "IR-1");
}

// Registering from the search: the customer filter goes into the record; a duplicate is told
// and the window keeps what was typed; the search lists again after the save, unpainted.
TEST_F(frmLocAparatosTest, AltaDesdeLaBusqueda)
{
    frmLocAparatos* w = frmLocAparatos::Entrar(QStringLiteral("Ana"));
    {
        platform::MessageScript m;
        m.acceptNotices();
        control<QComboBox>(w, "cmbClientes")->setEditText(QString());
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(m.texts(), QStringList({"Ha de fijarse algún dato para localizar."}));
        control<QComboBox>(w, "cmbClientes")->setEditText("Ana");
    }
    // A new script starts with no texts, so the action below sees the duplicate notice alone. It
    // is declared first because the action holds a reference to it.
    platform::MessageScript m;
    m.acceptNotices();
    testing_support::ModalAction alta([&](QWidget* d) {
        auto* ficha = static_cast<frmAparato*>(d);
        EXPECT_EQ(ficha->cmbClientes->currentText(), "Ana");
        // "x1" against the stored "X1": serial numbers of one customer are compared without regard
        // to case.
        ficha->txtNSerie->setText("x1");
        click(control<QPushButton>(d, "cmdOk"));
        EXPECT_EQ(m.texts(), QStringList({"Ya está dado de alta dicho aparato."}));
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(ficha->txtNSerie->text(), "x1");
        ficha->txtNSerie->setText("X2");
        ficha->txtMarca->setEditText("Ford");
        click(control<QPushButton>(d, "cmdOk"));
    });
    // The card is modal here, so the whole action above runs inside this click.
    click(control<QPushButton>(w, "Command4"));
    EXPECT_TRUE(alta.ran());
    EXPECT_EQ(lista(w), QStringList({"Ana|X1|||", "Ana|X2||Ford|", "||||"}));
    // Three devices were stored before, so the new one is at index 3; the boxes left blank are
    // stored as NULL.
    EXPECT_EQ(aparatos().value(3), "Ana|X2|null|Ford|null");
}
