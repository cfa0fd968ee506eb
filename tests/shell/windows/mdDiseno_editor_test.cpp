/*
 * Drives the sales editor, the touch till, the ticket search and the assistant through the main
 * window's entry points: menu entries, side-bar buttons, large buttons and option codes. Each test
 * triggers an entry point, then reads which window is open and the shared Universal::Estado(),
 * which holds the type, sign, id and year of the current document. A MessageScript stands in for
 * the user, supplying answers and recording every message, so an unexpected question shows up in
 * its texts. The hooks and state are static, so the fixture puts them back around each test.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/Universal.h"
#include "documents/windows/frmLoc.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/modo_tactil.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "masters/Series.h"
#include "platform/windows/Grid.h"
#include "pos/ConfTicket.h"
#include "pos/tactil_fixture.h"
#include "pos/windows/frmTactil.h"
#include "shell/Activacion.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAsistente.h"
#include "shell/windows/enlaces_ventas.h"
#include "shell/windows/mdDiseno.h"

using testing_support::click;

namespace {

// Compared whole with the recorded message, so it has to match the editor's question to the
// letter.
const QString kCerrarEditor = QStringLiteral("¿Está seguro de cerrar esta ventana?");

// The desk editor and the till as the program installs them, in classic mode, on the till's shop.
class mdDisenoEditorTest : public TactilTest {
protected:
    // Gives each test fresh hooks and state. The resets come before the installers, because
    // assigning a new Servicios afterwards would discard any hook an installer had put there.
    // Touch mode is turned off last; the one test that needs the till turns it on itself.
    void SetUp() override
    {
        TactilTest::SetUp();
        Universal::Ganchos() = Universal::Servicios();
        Universal::Estado() = Universal::Estado_Editor();
        frmUniversal::Instala();
        frmTactil::Instala_Apertura();
        Principal::Instala_Enlaces_Ventas();
        ASSERT_TRUE(Basico::Graba_Modo_Tactil(false));
    }
    // Closes whatever the test left open without asking anything. boPreguntaCierre stays false
    // until flushDeletes has run, so that an editor still holding lines, such as the invoice of
    // the first test, can go with no script there to answer; then it returns to true for the next
    // test. The empty QSize drops the screen size set by the touch test.
    void TearDown() override
    {
        delete frmAsistente::Abierta();
        delete frmTactil::Abierto();
        frmTactil::Fija_Pantalla(QSize());
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Estado().boPreguntaCierre = true;
        Universal::Ganchos() = Universal::Servicios();
        TactilTest::TearDown();
    }
};

// An invoice holding two lines not saved: every way to a new document or to the sales window
// asks the editor's close question; No leaves the invoice as it was and opens nothing.
TEST_F(mdDisenoEditorTest, UnsavedLinesAreNotDroppedWithoutTheCloseQuestion)
{
    // The four ways run one after another on the same invoice, so each round also relies on the
    // one before having left it untouched. Code 1 opens a sale and code 5 a quote, which covers
    // both the same-window and the other-document cases.
    MDIPrinc w;
    const struct {
        const char* via;
        std::function<void()> ejecuta;
    } vias[] = {
        {"F8", [&] { w.opcion(QStringLiteral("mnuTickets"))->trigger(); }},
        {"code 1", [&] { mdDiseno::Ejecuta_Opcion(w, 1); }},
        {"butG(0)", [&] { click(w.control(QStringLiteral("butG(0)"))); }},
        {"code 5", [&] { mdDiseno::Ejecuta_Opcion(w, 5); }},
    };
    Universal::Apertura factura;
    factura.Nombre_Form = QStringLiteral("Fact");
    ASSERT_TRUE(Universal::Abre(factura));
    // A QPointer turns null when its object is destroyed, so an editor that was closed and
    // replaced could not pass for the first one, even at the same address.
    QPointer<frmUniversal> editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    auto* g = testing_support::control<platform::Grid>(editor, "Grid");
    // Row 0 is the heading, so three rows make two document lines: 1 x 2,5 = 2,5 and 2 x 1,2 =
    // 2,4. The texts go straight into the grid and nothing is saved, which is what makes the close
    // question necessary.
    g->setRows(3);
    g->setRowTexts(1, {"1", "A1", "Pan", "1", "2,5", "", "2,5", "", "21"});
    g->setRowTexts(2, {"2", "B2", "Leche", "2", "1,2", "", "2,4", "", "10"});
    for (const auto& v : vias) {
        SCOPED_TRACE(v.via);
        platform::MessageScript script;
        script.answer(platform::MsgResult::No);
        v.ejecuta();
        // Runs pending deletions before the checks, so an editor merely scheduled for deletion
        // would be noticed here.
        testing_support::flushDeletes();
        // One question and no more: a list with a second message would differ.
        EXPECT_EQ(script.texts(), QStringList{kCerrarEditor});
        ASSERT_EQ(frmUniversal::Instancia(), editor.data());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Facturas"));
        EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Fact"));
        // 1 is the sign of an invoice. A quote would have set 0, so this catches a state
        // overwritten before the question was answered.
        EXPECT_EQ(Universal::Estado().Corrector, 1);
        EXPECT_TRUE(Universal::Estado().boPreguntaCierre);
        EXPECT_EQ(g->rows(), 3);
        EXPECT_EQ(g->textMatrix(2, 2), QStringLiteral("Leche"));
        EXPECT_FALSE(frmTactil::Abierto());
    }
}

// The side bar's document buttons open a new document of their type, sign and caption.
TEST_F(mdDisenoEditorTest, SideBarButtonsOpenNewDocuments)
{
    // The six cases run in one window, each opening over the empty document of the previous one.
    // No lines have been entered, so the editor can change type without the close question. The
    // sign is 1 for sales invoices and delivery notes, -1 for their purchase counterparts and 0
    // for quotes and orders.
    MDIPrinc w;
    const struct {
        const char* boton;
        const char* tipo;
        int signo;
        const char* titulo;
    } casos[] = {
        {"butG(1)", "Fact", 1, "Facturas"},           {"butG(2)", "Alb", 1, "Albaranes"},
        {"butG(3)", "Pres", 0, "Presupuestos"},       {"butG(4)", "Compras", -1, "Facturas de compra"},
        {"butG(5)", "ACompra", -1, "Albaranes de Compra"}, {"butG(6)", "Ped", 0, "Pedidos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.boton);
        platform::MessageScript script;
        click(w.control(QString::fromLatin1(c.boton)));
        testing_support::flushDeletes();
        frmUniversal* editor = frmUniversal::Instancia();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(Universal::Estado().Nombre_Form, QString::fromLatin1(c.tipo));
        EXPECT_EQ(Universal::Estado().Corrector, c.signo);
        // -1 marks a document with no stored id yet; opening an existing one by mistake would show
        // its own id here.
        EXPECT_EQ(Universal::Estado().ID_Actual, -1);
        EXPECT_EQ(Universal::Estado().Ano_Actual, platform::Clock::today().year());
    }
}

// A click on the large button tagged 16 folds to code 2 and opens the ticket search.
TEST_F(mdDisenoEditorTest, LargeButtonTaggedSixteenOpensTheTicketSearch)
{
    // The large buttons do not exist until the hook builds them, hence the check that it is
    // installed and the call before the search. Code 16 has no action of its own in the code
    // table, so the search can only open if the click turns it into 2.
    MDIPrinc w;
    ASSERT_TRUE(Principal::Ganchos().Construye_Menu_Botones);
    Principal::Ganchos().Construye_Menu_Botones();
    QWidget* boton = nullptr;
    for (int k = 1; k <= 90 && !boton; ++k) {
        QWidget* b = w.control(QStringLiteral("pctBoton(%1)").arg(k));
        if (b && b->property("tag").toString() == QLatin1String("8-7-16"))
            boton = b;
    }
    ASSERT_TRUE(boton);
    // Makes sure that the search window found after the click was opened by it.
    ASSERT_FALSE(frmLoc::Instancia());
    platform::MessageScript script;
    click(boton);
    testing_support::flushDeletes();
    ASSERT_TRUE(frmLoc::Instancia());
    EXPECT_EQ(frmLoc::Instancia()->Nombre_Form(), QStringLiteral("Ticket"));
    EXPECT_EQ(script.texts(), QStringList{});
}

// A seller limited to sales and the drawer, while another holds the administration right,
// gets the sales window by code 1.
TEST_F(mdDisenoEditorTest, RestrictedSellerOpensTheSalesWindowByCode)
{
    // Only the full-rights seller is stored; the restricted profile is set directly as the current
    // one. Code 1 must then pass the rights check through the sales right alone, with touch mode
    // off, so the editor opens and not the till.
    ejecuta({"DELETE FROM Vendedores", "INSERT INTO Vendedores (Nombre, Perfil) VALUES ('Jefe', '11111111111')"});
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    MDIPrinc w;
    platform::MessageScript script;
    mdDiseno::Ejecuta_Opcion(w, 1);
    frmUniversal* editor = frmUniversal::Instancia();
    ASSERT_TRUE(editor);
    EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Ticket"));
}

// In touch mode the assistant's new ticket opens the till for the default series; an empty
// party gets the series' default customer, a chosen one stays.
TEST_F(mdDisenoEditorTest, AssistantTouchTicketTakesTheSeriesDefaultCustomerWhenNoneIsChosen)
{
    ASSERT_EQ(Series::Serie_Defecto(), QStringLiteral("A"));
    // Loads the series' settings, changes the customer and saves them back, so the other ticket
    // settings keep their values.
    ConfTicket::Configuracion conf = ConfTicket::Carga_Configuracion_Ticket(QStringLiteral("A"));
    conf.Cliente = QStringLiteral("CLIENTES DE PASO");
    ASSERT_TRUE(ConfTicket::Graba_Configuracion_Ticket(QStringLiteral("A"), conf));
    // Stores an answer to the full-screen question beforehand; otherwise opening the till could
    // ask it and the empty message list expected below would fail.
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(
        QStringLiteral("¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?"),
        QStringLiteral("Atención"), 1));
    // The size is in twips, 15 to the pixel: 1024 x 768 pixels become 15360 x 11520.
    frmTactil::Fija_Pantalla(QSize(1024 * 15, 768 * 15));
    ASSERT_TRUE(Basico::Graba_Modo_Tactil(true));
    const struct {
        const char* parte;
        const char* cliente;
    } casos[] = {{"", "CLIENTES DE PASO"}, {"Martín Ruiz", "Martín Ruiz"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.parte);
        // Removes the till of the previous case, so that the one checked below was opened by this
        // click and carries this customer.
        delete frmTactil::Abierto();
        testing_support::flushDeletes();
        platform::MessageScript script;
        frmAsistente* w = frmAsistente::Entrar(true);
        ASSERT_TRUE(w);
        testing_support::control<QComboBox>(w, "cmbDocumento")->setCurrentText(QStringLiteral("Ticket o Factura Simplificada"));
        // The list is filled before the customer is typed, since adding items to an editable combo
        // can replace its edit text.
        w->Rellena_Clientes();
        testing_support::control<QComboBox>(w, "cmbClientes")->setEditText(QString::fromUtf8(c.parte));
        click(testing_support::control(w, "Command1"));
        ASSERT_TRUE(frmTactil::Abierto());
        EXPECT_FALSE(frmUniversal::Instancia());
        EXPECT_EQ(frmTactil::Ticket_Tactil().Serie, QStringLiteral("A"));
        EXPECT_EQ(frmTactil::Ticket_Tactil().Cliente, QString::fromUtf8(c.cliente));
        EXPECT_EQ(testing_support::control<QLabel>(frmTactil::Abierto(), "lblCliente")->text(), QString::fromUtf8(c.cliente));
        EXPECT_EQ(script.texts(), QStringList{});
    }
}

// The repair order opens from its menu entry, its side-bar button and its large button: a new
// document of its type, with stock sign 0 and its caption; its search from its entry and button.
TEST_F(mdDisenoEditorTest, RepairOrderOpensFromItsEntryButtonAndLargeButton)
{
    // Each way must start with no editor open, otherwise the window left by the previous one would
    // satisfy the checks even if this way did nothing.
    MDIPrinc w;
    const struct {
        const char* via;
        std::function<void()> ejecuta;
    } vias[] = {
        {"mnuReps", [&] { w.opcion(QStringLiteral("mnuReps"))->trigger(); }},
        {"butG(13)", [&] { click(w.control(QStringLiteral("butG(13)"))); }},
        {"code 91", [&] { mdDiseno::Ejecuta_Opcion(w, 91); }},
    };
    for (const auto& v : vias) {
        SCOPED_TRACE(v.via);
        platform::MessageScript script;
        v.ejecuta();
        frmUniversal* editor = frmUniversal::Instancia();
        ASSERT_TRUE(editor);
        EXPECT_EQ(Universal::Estado().Nombre_Form, QStringLiteral("Reps"));
        EXPECT_EQ(Universal::Estado().ID_Actual, -1);
        EXPECT_EQ(Universal::Estado().Corrector, 0);
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Reparaciones"));
        EXPECT_EQ(script.texts(), QStringList{});
        // Unloads without the close question, then turns it back on so that the next way runs
        // under the normal setting.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Estado().boPreguntaCierre = true;
    }
    for (const auto& busca : {std::function<void()>([&] { w.opcion(QStringLiteral("mnuLocReps"))->trigger(); }),
                              std::function<void()>([&] { mdDiseno::Ejecuta_Opcion(w, 92); })}) {
        busca();
        QWidget* l = w.mdiArea()->findChild<frmLoc*>();
        ASSERT_TRUE(l);
        EXPECT_EQ(l->windowTitle(), QStringLiteral("Localización de Reparaciones"));
        // Deleted at once, so the second round cannot find the search window opened by the first.
        delete l;
        testing_support::flushDeletes();
    }
}

} // namespace
