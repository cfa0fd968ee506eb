/*
 * Follows a labour rate through its life: typed and saved in the rate window, shown again, listed,
 * printed and deleted. The rate window and the list share the MObra table, and the tests compare
 * what the boxes show with what that table holds. ID_Actual tells which stored rate the window is
 * on, with -1 when it is on none. The currency and tax values are globals, so the fixture sets
 * them before a window is opened.
 */
#include "workshop/taller_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/globales.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "workshop/windows/frmLocMObra.h"
#include "workshop/windows/frmObra.h"

using testing_support::click;
using testing_support::control;
using testing_support::focusEvent;

namespace {

class frmObraTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        Basico::Moneda_Activa = QStringLiteral("1");
        // Index 1 holds the 21 that the expected prices use: 100 becomes 121.00. With a factor of
        // 1 the second currency shows the same figures as the first.
        Basico::Tasas_Impuestos = {0, 21, 0};
        Basico::Cambio_Monedas = 1;
    }
    // Windows opened by Entrar outlive the test body, so they are closed by name and their
    // deletion is carried out here.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmObra") || w->objectName() == QLatin1String("frmLocMObra"))
                w->close();
        testing_support::flushDeletes();
    }
    static QString texto(QWidget* w, const char* caja) { return control<QLineEdit>(w, caja)->text(); }
    static void teclea(QWidget* w, const char* caja, const char* texto)
    {
        auto* c = control<QLineEdit>(w, caja);
        c->setText(QString::fromUtf8(texto));
        // QLineEdit emits textEdited only for the user's own typing, not for setText; the signal
        // is sent by hand so that the window treats the text as typed.
        emit c->textEdited(c->text());
    }
};

} // namespace

// Leaving a price box puts the other three in step (taxes 21 and 0, factor 1); a price with a
// decimal comma is stored as typed; the first rate is ID 1, a name taken asks before it is
// rewritten.
TEST_F(frmObraTest, PreciosYGrabacion)
{
    frmObra* w = frmObra::Entrar(-1);
    teclea(w, "txtNombre", "Chapa");
    teclea(w, "txtPVPMon1", "100");
    focusEvent(control<QLineEdit>(w, "txtPVPMon1"), QEvent::FocusOut);
    EXPECT_EQ(texto(w, "txtPVPMon1Iva"), "121.00");
    EXPECT_EQ(texto(w, "txtPVPMon2"), "100.00");
    EXPECT_EQ(texto(w, "txtPVPMon2Iva"), "121.00");
    // Typed and saved at once (Enter): the save puts the box in step first.
    teclea(w, "txtPVPMon1", "12,4");
    // No focus event comes between typing and saving. 12.4 × 1.21 = 15.004 is stored as 15, so the
    // tax price is rounded to two decimals while the typed 12.4 is kept.
    testing_support::key(control<QLineEdit>(w, "txtPVPMon1"), Qt::Key_Return);
    EXPECT_EQ(filas("SELECT ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva FROM MObra"),
              QStringList({"1|Chapa|12.4|15|12.4|15"}));
    // After a save the window is empty and ready for a new rate, which is why the next name typed
    // can clash with the one just stored.
    EXPECT_EQ(texto(w, "txtNombre"), "");
    EXPECT_EQ(w->ID_Actual, -1);

    // Differs from the stored name only in case, and still counts as taken.
    teclea(w, "txtNombre", "chapa");
    teclea(w, "txtPVPMon1", "20");
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::No);
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_EQ(m.texts(), QStringList({"Dicho Nombre ya existe, ¿ sobreescribir ?"}));
    }
    // After No the typed values stay in the boxes and the table is unchanged.
    EXPECT_EQ(texto(w, "txtNombre"), "chapa");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM MObra"), QStringList({"1"}));
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(w, "cmdOk"));
    }
    // Yes rewrites the stored row: the ID is still 1, while name and price are the new ones.
    EXPECT_EQ(filas("SELECT ID, Nombre, PVP1Hora FROM MObra"), QStringList({"1|chapa|20"}));
    {
        platform::MessageScript m;
        m.acceptNotices();
        teclea(w, "txtPVPMon1", "abc");
        click(control<QPushButton>(w, "cmdOk"));
        // Both boxes are wrong at this point, but the name is checked first and the save stops
        // there, so the price is told only at the next try.
        EXPECT_EQ(m.texts(), QStringList({"No puede dejarse el nombre en blanco."}));
        teclea(w, "txtNombre", "Pintura");
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_EQ(m.texts().size(), 2);
        EXPECT_TRUE(m.texts().value(1).startsWith("«Precio» no es un número válido."));
    }
    EXPECT_EQ(texto(w, "txtNombre"), "Pintura");
}

// A stored rate shows its prices as stored; deleting it asks; a rate deleted meanwhile is told
// when shown.
TEST_F(frmObraTest, MuestraYElimina)
{
    // 14 is not 12.5 plus 21 %, so the check below would fail if the window worked the tax price
    // out again on loading; the NULL must show as an empty box.
    ejecuta({"INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva, PVP2Hora, PVP2HoraIva) VALUES (4, 'Chapa', 12.5, 14, 10, NULL)"});
    frmObra* w = frmObra::Entrar(4);
    EXPECT_EQ(texto(w, "txtNombre"), "Chapa");
    EXPECT_EQ(texto(w, "txtPVPMon1"), "12.5");
    EXPECT_EQ(texto(w, "txtPVPMon1Iva"), "14");
    EXPECT_EQ(texto(w, "txtPVPMon2Iva"), "");
    EXPECT_TRUE(control<QPushButton>(w, "Command6")->isHidden());
    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(w, "Command1"));
        EXPECT_EQ(m.texts(), QStringList({"¿ Está seguro de eliminar el presente registro ?"}));
    }
    EXPECT_EQ(filas("SELECT COUNT(*) FROM MObra"), QStringList({"0"}));
    EXPECT_EQ(w->ID_Actual, -1);
    // The notice comes up inside Entrar, so the script has to be ready before that call.
    platform::MessageScript m;
    m.acceptNotices();
    w = frmObra::Entrar(4);
    EXPECT_EQ(m.texts(), QStringList({"Dicha mano de obra ya no existe: se ha eliminado desde otro puesto."}));
    EXPECT_EQ(w->ID_Actual, -1);
}

// The list: every rate in name order, found by part of its name; open and delete need a row;
// the print carries the heading, the filter line and the rows.
TEST_F(frmObraTest, ListaEImpresion)
{
    ejecuta({"INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva) VALUES (1, 'Chapa', 30, 36.3)",
             "INSERT INTO MObra (ID, Nombre, PVP1Hora, PVP1HoraIva) VALUES (2, 'Pintura', 40, 48.4)"});
    // The printed heading carries the date, so the clock is held at a known day while the list is
    // opened and printed.
    testing_support::FixedClock reloj {QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    frmLocMObra* l = frmLocMObra::Entrar();
    auto* grid = control<platform::Grid>(l, "Grid");
    // The heading row and two rates. No row is selected yet, so both buttons below give the same
    // notice.
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->textMatrix(1, 1), "Chapa");
    EXPECT_EQ(grid->textMatrix(2, 3), "48.4");
    {
        platform::MessageScript m;
        m.acceptNotices();
        click(control<QPushButton>(l, "Command3"));
        click(control<QPushButton>(l, "Command2"));
        EXPECT_EQ(m.texts(), QStringList(2, "Ha de Seleccionar la Mano de Obra a Consultar."));
    }
    // Matches the middle of "Pintura" in another case, and does not match "Chapa".
    control<QComboBox>(l, "cmbNombre")->setEditText("INT");
    click(control<QPushButton>(l, "Command1"));
    ASSERT_EQ(grid->rows(), 2);
    grid->setRow(1);
    click(control<QPushButton>(l, "Command3"));
    ASSERT_TRUE(frmObra::Abierta());
    EXPECT_EQ(frmObra::Abierta()->ID_Actual, 2);

    // Must be alive when the print button is clicked, as it collects the printed texts.
    platform::PrintRecording impresion;
    click(control<QPushButton>(l, "Command6"));
    QStringList textos;
    for (const QString& t : impresion.printer().texts())
        textos << t.trimmed();
    EXPECT_EQ(textos.value(0), "Vendaro - Localización de Mano de Obra - 05/03/2026 - Pág. 1");
    EXPECT_TRUE(textos.contains("Nombre:")) << textos.join(" / ").toStdString();
    EXPECT_TRUE(textos.contains("INT"));
    EXPECT_TRUE(textos.contains("Pintura"));
    EXPECT_FALSE(textos.contains("Chapa"));
    // Printing must leave the selected row as it was: the delete that follows acts on it.
    EXPECT_EQ(grid->row(), 1);

    {
        platform::MessageScript m;
        m.answer(platform::MsgResult::Yes);
        click(control<QPushButton>(l, "Command2"));
        EXPECT_EQ(m.texts(), QStringList({"¿ Está seguro de eliminar el registro seleccionado ?"}));
    }
    // Only the heading is left because the list is still filtered; the rate outside the filter is
    // still in the table.
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(filas("SELECT Nombre FROM MObra"), QStringList({"Chapa"}));
}
