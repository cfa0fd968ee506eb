/*
 * Tests the assistant window: when it appears, what a seller's profile lets it show and do, and
 * what its buttons open. Most tests build a small data folder, open the window with
 * frmAsistente::Entrar and drive its controls by name. The editor and the browser are replaced by
 * functions that record what they were asked to open, so a test can compare the request itself.
 * The search for invoices uses the real search window over saved documents instead. The profile
 * and the openers are shared by the whole process, so they have to be put back after use.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "documents/Localizar.h"
#include "documents/Universal.h"
#include "documents/graba_fixture.h"
#include "documents/windows/frmLoc.h"
#include "foundation/globales.h"
#include "masters/Avisos_Fichas.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/Grid.h"
#include "shell/windows/frmAsistente.h"
#include "shell/windows/ventanas_menus.h"

using testing_support::click;
using testing_support::control;
using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// A data folder with customers and suppliers, the assistant closed at the end.
struct Entorno {
    // The folders are members, so they are removed only after the destructor's body has deleted
    // the window that uses them.
    TempDataFolder datos;
    testing_support::TempProgramFolder programa;
    Entorno()
    {
        // One name in each table, and a different one, so that the entries of the party list tell
        // which table was read.
        auto db = platform::Database::create(datos.file(QStringLiteral("Ventas.mdb")));
        EXPECT_TRUE(db);
        db->execute(QStringLiteral("CREATE TABLE Clientes (Nombre VARCHAR(50))"));
        db->execute(QStringLiteral("CREATE TABLE Proveedores (Proveedor VARCHAR(50))"));
        db->execute(QStringLiteral("INSERT INTO Clientes (Nombre) VALUES ('Ana')"));
        db->execute(QStringLiteral("INSERT INTO Proveedores (Proveedor) VALUES ('Almacenes')"));
    }
    ~Entorno()
    {
        // Runs also when an ASSERT leaves a test early. Deleting null does nothing, so a test may
        // have closed the window itself. A restricted profile left behind would make later tests
        // fail, such as the one that opens "Pedido".
        delete frmAsistente::Abierta();
        Basico::Perfil_Actual.clear();
        Universal::Abridor() = {};
    }
    QString ini() const { return datos.file(QStringLiteral("Asistente.ini")); }
};

// Reads the entries as they stand without opening the list, so a list not yet filled gives an
// empty result.
QStringList entradas(QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// The entries of a combo box as its list shows them once opened.
QStringList desplegadas(QComboBox* c)
{
    // Opening the list is what makes the window read the names; they are copied before it is
    // closed again.
    c->showPopup();
    const QStringList r = entradas(c);
    c->hidePopup();
    return r;
}

} // namespace

// Entrar(false) is the opening at start, which obeys the stored setting; Entrar(true) is the
// user's request, which ignores it.
TEST(frmAsistente, ShownAtStartUntilUntickedThenOnlyOnRequest)
{
    Entorno e;
    frmAsistente* w = frmAsistente::Entrar(false);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(frmAsistente::Utilizando);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Asistente"));
    EXPECT_TRUE(control<QCheckBox>(w, "Check1")->isChecked());
    // With no file there yet, the first opening shows the window and writes the setting as ticked.
    // The comparison is by exact bytes: the digit between two spaces, then CR LF.
    EXPECT_EQ(readFile(e.ini()), QByteArray(" 1 \r\n"));
    control<QCheckBox>(w, "Check1")->setChecked(false);
    // Written as soon as the box changes, without waiting for the window to close.
    EXPECT_EQ(readFile(e.ini()), QByteArray(" 0 \r\n"));
    delete w;
    EXPECT_FALSE(frmAsistente::Utilizando);

    // Null is the normal answer when the setting is 0, so a caller at start must be ready for it.
    EXPECT_EQ(frmAsistente::Entrar(false), nullptr);
    EXPECT_EQ(frmAsistente::Abierta(), nullptr);
    w = frmAsistente::Entrar(true);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(control<QCheckBox>(w, "Check1")->isChecked());
    // Opening on request leaves the setting alone: the box stays unticked and the next start shows
    // nothing.
    EXPECT_EQ(readFile(e.ini()), QByteArray(" 0 \r\n"));
}

TEST(frmAsistente, RestrictedSellerSeesOnlyTheNewDocumentGroup)
{
    Entorno e;
    // Each right is one character of the profile. Here the first and third are 1; the second and
    // fourth are 0, the rights that purchases and the cash closing need in
    // ButtonsCheckTheRightsInCode.
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    frmAsistente* w = frmAsistente::Entrar(true);
    ASSERT_NE(w, nullptr);
    // isHidden() tells whether the control itself was hidden, whatever the state of its parents.
    for (const char* visible : {"Frame1", "Image1", "Label4", "Label11", "Check1"})
        EXPECT_FALSE(control(w, visible)->isHidden()) << visible;
    for (const char* oculto : {"Frame2", "Frame3", "Frame4"})
        EXPECT_TRUE(control(w, oculto)->isHidden()) << oculto;
    // Only sales documents are left, without purchases, "Pedido" or the separator line.
    EXPECT_EQ(entradas(control<QComboBox>(w, "cmbDocumento")),
              (QStringList{"Ticket o Factura Simplificada", "Factura", "Albarán o nota de entrega", "Presupuesto",
                           "Recibo"}));
    EXPECT_EQ(control<QLabel>(w, "Label2")->text(), QStringLiteral("&Cliente:"));
    // The party names are read when the list opens, not with the window.
    auto* partes = control<QComboBox>(w, "cmbClientes");
    EXPECT_EQ(partes->count(), 0);
    EXPECT_EQ(desplegadas(partes), QStringList{"Ana"});
}

// The editor opens on the type with its stock sign and the entry's caption; the party typed
// goes with it. The separator asks for a document.
TEST(frmAsistente, CreateOpensTheEditorWithItsSign)
{
    // Each row gives the entry chosen, then the type code and sign the editor must receive: a
    // sales invoice carries 1, a purchase delivery note -1, and an order or a quotation 0.
    const struct {
        const char* entrada;
        const char* codigo;
        int corrector;
    } casos[] = {
        {"Pedido", "Ped", 0},
        {"Albarán de compra", "ACompra", -1},
        {"Presupuesto", "Pres", 0},
        {"Factura", "Fact", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        // A new environment for each entry, so every round starts with no window open and no
        // opener set.
        Entorno e;
        std::vector<Universal::Apertura> abiertas;
        // Stands in for the editor: it keeps the request and returns true, as if the document had
        // opened.
        Universal::Abridor() = [&](const Universal::Apertura& a) {
            abiertas.push_back(a);
            return true;
        };
        frmAsistente* w = frmAsistente::Entrar(true);
        ASSERT_NE(w, nullptr);
        auto* documento = control<QComboBox>(w, "cmbDocumento");
        documento->setCurrentText(QString::fromUtf8(c.entrada));
        // Brings the party list into line with the type just set, before the button is pressed.
        w->Rellena_Clientes();
        click(control(w, "Command1"));
        // Has to be an ASSERT, since the lines below read the first element.
        ASSERT_EQ(abiertas.size(), 1u);
        EXPECT_EQ(abiertas[0].Nombre_Form, QString::fromLatin1(c.codigo));
        EXPECT_EQ(abiertas[0].Corrector, c.corrector);
        EXPECT_EQ(abiertas[0].Titulo, QString::fromUtf8(c.entrada));
        EXPECT_EQ(abiertas[0].Sin_Pregunta, false);
    }
    Entorno e;
    frmAsistente* w = frmAsistente::Entrar(true);
    control<QComboBox>(w, "cmbDocumento")->setCurrentText(QStringLiteral("--------------"));
    // The same choice is refused by both buttons, creating and finding, each with its own wording.
    for (const char* boton : {"Command1", "Command10"}) {
        // One script per button, so that shown()[0] is the message of the button just pressed.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, boton));
        EXPECT_EQ(script.texts(), QStringList{QString::fromLatin1(boton) == QLatin1String("Command1")
                                                  ? QStringLiteral("Seleccione el documento a crear.")
                                                  : QStringLiteral("Seleccione el documento a localizar.")});
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
    }
}

// What a button opens is checked against the seller's rights, not only hidden.
TEST(frmAsistente, ButtonsCheckTheRightsInCode)
{
    Entorno e;
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    frmAsistente* w = frmAsistente::Entrar(true);
    std::vector<Universal::Apertura> abiertas;
    Universal::Abridor() = [&](const Universal::Apertura& a) {
        abiertas.push_back(a);
        return true;
    };
    // A purchase document the list does not offer (typed in) needs right 2.
    auto* documento = control<QComboBox>(w, "cmbDocumento");
    // The restricted list lacks this entry, so it is added by hand to get past the list and reach
    // the check made on the click.
    documento->addItem(QStringLiteral("Pedido"));
    documento->setCurrentText(QStringLiteral("Pedido"));
    platform::MessageScript script;
    // One answer for each of the two clicks; both must be refused.
    script.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
    click(control(w, "Command1"));
    click(control(w, "Command4"));   // hidden cash closing: right 4
    EXPECT_EQ(script.texts(), (QStringList{"No tiene permiso para realizar esta operación.",
                                           "No tiene permiso para realizar esta operación."}));
    // The refusal comes before the opener is called, not after.
    EXPECT_TRUE(abiertas.empty());
}

TEST(frmAsistente, SavingACustomerRefillsThePartyListKeepingTheText)
{
    Entorno e;
    Principal::Instala_Ventanas_Menus();
    frmAsistente* w = frmAsistente::Entrar(true);
    auto* partes = control<QComboBox>(w, "cmbClientes");
    // A half-typed name that matches no entry exactly: refilling the list must not replace or
    // clear it.
    partes->setEditText(QStringLiteral("Be"));
    EXPECT_EQ(desplegadas(partes), (QStringList{"Ana"}));
    {
        // Inserted straight into the table, so the open window cannot know of it until
        // Avisa_Grabacion is called. The block closes this connection first.
        auto db = platform::Database::open(e.datos.file(QStringLiteral("Ventas.mdb")));
        db->execute(QStringLiteral("INSERT INTO Clientes (Nombre) VALUES ('Beatriz')"));
    }
    Clientes::Avisa_Grabacion();
    // The notice only empties the list. The names are read at the next opening, which then finds
    // both customers.
    EXPECT_EQ(partes->count(), 0) << "read again at the next opening";
    EXPECT_EQ(desplegadas(partes), (QStringList{"Ana", "Beatriz"}));
    EXPECT_EQ(partes->currentText(), QStringLiteral("Be"));
    // Purchases list suppliers.
    control<QComboBox>(w, "cmbDocumento")->setCurrentText(QStringLiteral("Factura de compra"));
    w->Rellena_Clientes();
    EXPECT_EQ(control<QLabel>(w, "Label2")->text(), QStringLiteral("&Proveedor:"));
    EXPECT_EQ(desplegadas(partes), QStringList{"Almacenes"});
    // The typed text also survives the change from customers to suppliers, though no supplier
    // bears that name.
    EXPECT_EQ(partes->currentText(), QStringLiteral("Be"));
}

TEST(frmAsistente, ResellerNameAndLinks)
{
    Entorno e;
    // The first line is the name shown in Label4 and the second the page its link leads to. The
    // file is written before the window is opened, so that the window finds it.
    writeFile(e.programa.file(QStringLiteral("EnlaceD.ini")), "Pepe\r\npagina-pepe\r\n");
    QStringList abiertas;
    // Keeps the addresses instead of starting a browser.
    platform::setDocumentOpener([&](const QUrl& url) {
        abiertas << url.toString(QUrl::FullyEncoded);
        return true;
    });
    frmAsistente* w = frmAsistente::Entrar(true);
    EXPECT_EQ(control<QLabel>(w, "Label4")->text(), QStringLiteral("Web de Pepe"));
    click(control(w, "Label4"));
    click(control(w, "Image1"));
    click(control(w, "Label11"));
    // The opener refers to the local list above, so it must not outlive this test.
    platform::setDocumentOpener({});
    // The label and the picture lead to the same reseller page; Label11 leads to a contact page
    // that does not depend on the file.
    EXPECT_EQ(abiertas, (QStringList{"https://www.example.com/distribuidores/enlaces/pagina-pepe.html",
                                     "https://www.example.com/distribuidores/enlaces/pagina-pepe.html",
                                     "https://www.example.com/contacto_vndr.html"}));
}

namespace {

// A shop with two saved invoices of 15 May 2025: number 11 for García López, 12 for Martín Ruiz.
class AsistenteFacturasTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        Universal::Documento_Grabar d = documento("Fact", 2);
        ASSERT_TRUE(graba(d).ok);
        d = documento("Fact", 1, QDate(2025, 5, 15), 12);
        // Name and code both change, so that a search for the first customer must leave this
        // invoice out.
        d.doc.Cliente = QStringLiteral("Martín Ruiz");
        d.doc.CodCli = QStringLiteral("2");
        ASSERT_TRUE(graba(d).ok);
    }
    void TearDown() override
    {
        // Still open only if a test stopped halfway. close() needs the check for null, unlike the
        // delete below.
        if (frmLoc::Instancia())
            frmLoc::Instancia()->close();
        delete frmAsistente::Abierta();
        testing_support::flushDeletes();
        GrabaDocumentoTest::TearDown();
    }
    // Number and customer of each row listed.
    static QStringList filasLocalizadas(frmLoc* w)
    {
        auto* g = control<platform::Grid>(w, "Grid");
        QStringList l;
        // Row 0 is passed over, and so are rows without a number. Invoice 11 gives "11:García
        // López".
        for (int r = 1; r < g->rows(); ++r)
            if (!g->textMatrix(r, 1).isEmpty())
                l << g->textMatrix(r, 1) + u':' + g->textMatrix(r, 5);
        return l;
    }
};

// Finding invoices for a customer named in the assistant opens the search with that customer's
// rows already listed, whether or not the window searches on opening by itself.
TEST_F(AsistenteFacturasTest, FindingInvoicesWithANameHasAlreadySearched)
{
    for (const bool alAbrir : {false, true}) {
        SCOPED_TRACE(alAbrir);
        // Stored before the search window opens, so that each round runs with its own setting.
        ASSERT_TRUE(Loc::Graba_Opciones({0, alAbrir}));
        platform::MessageScript script;
        frmAsistente* w = frmAsistente::Entrar(true);
        ASSERT_TRUE(w);
        control<QComboBox>(w, "cmbDocumento")->setCurrentText(QStringLiteral("Factura"));
        w->Rellena_Clientes();
        control<QComboBox>(w, "cmbClientes")->setEditText(QStringLiteral("García López"));
        click(control(w, "Command10"));
        frmLoc* loc = frmLoc::Instancia();
        ASSERT_TRUE(loc);
        EXPECT_EQ(loc->Nombre_Form(), QStringLiteral("Fact"));
        // Checked straight after the click, before any pending event runs: the assistant's own
        // search must already have filled the grid.
        EXPECT_EQ(filasLocalizadas(loc), QStringList{QStringLiteral("11:García López")});
        // Lets whatever the window left for after its opening run; the rows must then be the same,
        // neither lost nor repeated.
        QApplication::processEvents();
        EXPECT_EQ(filasLocalizadas(loc), QStringList{QStringLiteral("11:García López")});
        EXPECT_EQ(control<QComboBox>(loc, "cmbClientes")->currentText(), QStringLiteral("García López"));
        EXPECT_EQ(script.texts(), QStringList{});
        // The window has to be really gone, or the next round could find this one, with its rows
        // already listed.
        loc->close();
        testing_support::flushDeletes();
    }
}

} // namespace
