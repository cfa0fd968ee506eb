/*
 * Exercises the supplier card: numbering and saving new suppliers, refusals, changing and deleting
 * from the search, the surcharge assistant and the layout of the first row. A card comes from
 * frmProvs::Nuevo, or from the search window through Abierta(), and is held in ficha, which turns
 * null when the card is destroyed. Settings for codes are written before the card opens, since it
 * proposes its code on opening. Results are checked in the Proveedores table and, where a search
 * is open, in its grid, which has to follow the card.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Contadores.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmLocProveedores.h"
#include "masters/windows/frmProvs.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "asistrec_fixture.h"
#include "conf_proveedores.h"
#include "masters/AsistRec.h"
#include "ventas_fixture.h"

using namespace testing_support;
using Provs::Campo::Cif;
using Provs::Campo::Proveedor;

class frmProvsTest : public VentasTest {
protected:
    void SetUp() override
    {
        Basico::Perfil_Actual.clear();
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Proveedores"))),
              kContadores});
        // Codes visible and four digits wide, which is why the first proposal reads 0001. A width
        // of 3 gives 013 in a later test.
        codigosProveedor(true, 4);
        ajustaConfGral({{3, 1, "1"}});
    }
    void TearDown() override
    {
        // A test that stops half way leaves its windows open, and Abierta() would hand them to the
        // next test. They are deleted directly, the card before the search it may have come from.
        if (auto* f = frmProvs::Abierta())
            delete f;
        if (auto* b = frmLocProveedores::Abierta())
            delete b;
        flushDeletes();
        Basico::Perfil_Actual.clear();
    }
    // The card's boxes are numbered controls, so a Provs::Campo value is enough to find one. It
    // suits single-line boxes; the notes, number 13, are a QPlainTextEdit and are fetched
    // separately.
    QLineEdit* caja(int i) { return control<QLineEdit>(ficha, QStringLiteral("txtFields(%1)").arg(i)); }
    QLineEdit* codigo() { return control<QLineEdit>(ficha, "txtCodigo"); }
    QPushButton* boton(const char* nombre) { return control<QPushButton>(ficha, QString::fromLatin1(nombre)); }
    QPointer<frmProvs> ficha;
};

// A first card on a fresh counter proposes the first code in the mask; each save proposes the
// next one.
TEST_F(frmProvsTest, AltaConCodigoAutonumerico)
{
    // Holds no answers: the test ends by checking that neither save brought up a message.
    platform::MessageScript script;
    ficha = frmProvs::Nuevo();
    EXPECT_EQ(ficha->windowTitle(), "Proveedores");
    EXPECT_EQ(codigo()->text(), "0001");
    EXPECT_FALSE(codigo()->isHidden());
    caja(Proveedor)->setText("ACME");
    caja(Cif)->setText("B1");
    control<QCheckBox>(ficha, "chRecargo")->setChecked(true);
    // F6 in a box saves the card and empties it for the next supplier.
    key(caja(Cif), Qt::Key_F6);
    EXPECT_EQ(filas("SELECT Codigo, Proveedor, Cif, REq FROM Proveedores"), QStringList{"0001|ACME|B1|1"});
    // The counter keeps the last number used, not the next one: 1 is stored and the card goes on
    // to propose 0002.
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Proveedores", ""), 1);
    EXPECT_EQ(codigo()->text(), "0002");
    EXPECT_EQ(caja(Proveedor)->text(), "");
    EXPECT_FALSE(control<QCheckBox>(ficha, "chRecargo")->isChecked());

    // Enter goes along the card; in the notes it saves.
    caja(Proveedor)->setText("Otro");
    auto* notas = control<QPlainTextEdit>(ficha, "txtFields(13)");
    key(notas, Qt::Key_Return);
    EXPECT_EQ(filas("SELECT Codigo, Proveedor FROM Proveedores ORDER BY Codigo"), (QStringList{"0001|ACME", "0002|Otro"}));
    EXPECT_TRUE(script.shown().empty());
}

TEST_F(frmProvsTest, RechazosConSusMensajes)
{
    // One stored supplier serves both duplicate cases, by its code 0001 and by its name ACME.
    ejecuta({"INSERT INTO Proveedores (Codigo, Proveedor, Cif) VALUES ('0001', 'ACME', 'B1')"});
    ficha = frmProvs::Nuevo();
    // In each row just one thing is wrong: the blank code comes with a good name, and the repeated
    // name with the free code 0005, so the message shows which check stopped the save.
    const struct {
        const char* codigo;
        const char* nombre;
        const char* mensaje;
    } casos[] = {
        {"", "X", "No se puede dejar el código en blanco."},
        {"0001", "X", "Ya existe un proveedor con dicho código."},
        {"0005", "ACME", "Ya existe un proveedor con dicho nombre."},
        {"0005", "", "Debe escribir algún nombre."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // A new script per case, so texts() holds the message of that case alone.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        codigo()->setText(QString::fromUtf8(c.codigo));
        caja(Proveedor)->setText(QString::fromUtf8(c.nombre));
        click(boton("cmdOk"));
        EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        // The card keeps what was typed.
        EXPECT_EQ(caja(Proveedor)->text(), QString::fromUtf8(c.nombre));
    }
    // Still the one supplier inserted at the start: a refused card writes nothing.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores"), QStringList{"1"});
}

TEST_F(frmProvsTest, SinCodigosVisiblesTambienNumera)
{
    // Replaces the settings from SetUp, and has to come before Nuevo for the card to notice.
    codigosProveedor(false, 3);
    ejecuta({"INSERT INTO Proveedores (Codigo, Proveedor) VALUES ('012', 'ACME')"});
    ficha = frmProvs::Nuevo();
    EXPECT_TRUE(codigo()->isHidden());
    EXPECT_TRUE(control<QLabel>(ficha, "lblLabels(21)")->isHidden());
    // Nothing was saved through a card in this test, so 013 follows from the stored 012. The
    // hidden box still carries the code, as saving needs one.
    EXPECT_EQ(codigo()->text(), "013");
}

// Found in the search, changed in the card, then deleted: the search's list follows.
TEST_F(frmProvsTest, BuscarModificarYBorrar)
{
    ejecuta({"INSERT INTO Proveedores (Codigo, Proveedor, Calle) VALUES ('0001', 'ACME', 'Sol')",
             "INSERT INTO Proveedores (Codigo, Proveedor, Calle) VALUES ('0002', 'Zeta', 'Luna')"});
    platform::MessageScript script;
    // The search stays open throughout, so a plain pointer will do; TearDown deletes it.
    auto* busqueda = frmLocProveedores::Entrar("Proveedor", 0);
    platform::Grid* grid = control<platform::Grid>(busqueda, "Grid");
    ASSERT_EQ(grid->rows(), 3);
    grid->setRow(2);
    // Command3 means two things here: in the search it opens the card of the current row, in the
    // card it deletes the supplier.
    click(control<QPushButton>(busqueda, "Command3"));
    ficha = frmProvs::Abierta();
    ASSERT_TRUE(ficha);
    EXPECT_EQ(caja(Proveedor)->text(), "Zeta");
    EXPECT_EQ(codigo()->text(), "0002");
    // The code of an existing supplier cannot be edited, and Command6, which blanks a new card, is
    // hidden.
    EXPECT_FALSE(codigo()->isEnabled());
    EXPECT_EQ(boton("cmdAdd")->text(), "&Modificar");
    EXPECT_TRUE(boton("Command6")->isHidden());

    caja(Proveedor)->setText("Zeta Nueva");
    click(boton("cmdOk"));
    flushDeletes();
    // Saving a change closes this card, while saving a new supplier leaves it open with the next
    // code.
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(filas("SELECT Codigo, Proveedor FROM Proveedores ORDER BY Codigo"), (QStringList{"0001|ACME", "0002|Zeta Nueva"}));
    // The row in the search shows the new name without another search; column 3 is the name.
    EXPECT_EQ(grid->textMatrix(2, 3), "Zeta Nueva");

    // Delete from the card, through its Borrar picture: the card closes.
    grid->setRow(1);
    click(control<QPushButton>(busqueda, "Command3"));
    ficha = frmProvs::Abierta();
    script.answer(platform::MsgResult::Yes);
    click(boton("Command3"));
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, "¿ Está seguro de eliminar el presente proveedor ?");
    flushDeletes();
    EXPECT_TRUE(ficha.isNull());
    EXPECT_EQ(filas("SELECT Proveedor FROM Proveedores"), QStringList{"Zeta Nueva"});
    // The heading and Zeta Nueva: the deleted supplier has left the grid too.
    EXPECT_EQ(grid->rows(), 2);
}

TEST_F(frmProvsTest, ComillasYEsc)
{
    ficha = frmProvs::Nuevo();
    key(caja(Proveedor), Qt::Key_A, "a");
    // The apostrophe is dropped while typing, so the box still holds just the "a".
    key(caja(Proveedor), Qt::Key_Apostrophe, "'");
    EXPECT_EQ(caja(Proveedor)->text(), "a");
    click(boton("Command6"));
    EXPECT_EQ(caja(Proveedor)->text(), "");
    // Nothing was saved, so after blanking the card the same code is proposed again.
    EXPECT_EQ(codigo()->text(), "0001");
    key(caja(Proveedor), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(ficha.isNull());
}

// Ticking the surcharge, by hand or by showing a supplier that has it, offers to show it on the
// purchase printouts.
TEST_F(frmProvsTest, RecargoAbreElAsistenteDeImpresionDeCompras)
{
    // Two printouts, one for purchases and one for invoices, so the test can tell that a purchase
    // card asks about the purchase one and leaves the other as it was.
    escribeDiseno(m_carpeta, QStringLiteral("ConfImpACompra.ini"), disenoConRecargo(QStringLiteral("1")));
    escribeDiseno(m_carpeta, QStringLiteral("ConfImpFact.ini"), disenoConRecargo(QStringLiteral("1")));
    ficha = frmProvs::Nuevo();
    auto* recargo = control<QCheckBox>(ficha, "chRecargo");
    {
        // The block ends the action's life before the later clicks, where no window is expected
        // and none should be answered.
        ModalAction asistente([](QWidget* v) {
            EXPECT_EQ(control<QLabel>(v, "Label2")->text(), "Albaranes de compra.");
            // This tick, not the No itself, is what No_Preguntar reports afterwards.
            control<QCheckBox>(v, "chNoPreguntar")->setChecked(true);
            click(control<QPushButton>(v, "cmdNo"));
        });
        recargo->click();
        EXPECT_TRUE(asistente.ran());
    }
    EXPECT_EQ(AsistRec::Sin_Recargo(false).size(), 1);
    EXPECT_TRUE(AsistRec::No_Preguntar(false));
    // Remembered: unticked and ticked again, no window.
    recargo->click();
    recargo->click();
    EXPECT_TRUE(recargo->isChecked());
    EXPECT_EQ(AsistRec::Sin_Recargo(true).size(), 1);
}

// The card's first row: code, supplier and tax number each beside its own caption, no caption
// over another box.
TEST_F(frmProvsTest, PrimeraFilaSinSolapes)
{
    ficha = frmProvs::Nuevo();
    // Positions mean nothing until the card has been shown and its events processed.
    ficha->show();
    QApplication::processEvents();
    // Controls can sit in different containers, so their corners are translated to the card's
    // coordinates before they are compared.
    const auto rect = [this](const char* nombre) {
        QWidget* w = control(ficha, QString::fromLatin1(nombre));
        return QRect(w->mapTo(ficha, QPoint(0, 0)), w->size());
    };
    // Caption and box in turn, from left to right: code, supplier, tax number.
    const char* controles[] = {"lblLabels(21)", "txtCodigo", "lblLabels(0)", "txtFields(1)", "lblLabels(17)", "txtFields(4)"};
    // Starting j after i compares each pair once and no control with itself: 15 pairs for six
    // controls.
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_FALSE(rect(controles[i]).intersects(rect(controles[j]))) << controles[i] << " / " << controles[j];
    EXPECT_LT(rect("txtFields(1)").right(), rect("lblLabels(17)").left());
}
