/*
 * Drives the seller search window over three sellers: filtering, opening a seller's card, saving a
 * change there, deleting, and handing a choice back to an opener. Tests get the window from
 * Entrar, choose a grid row and press a button or F6, then compare the grid and the Vendedores
 * table. Mode 0 works with cards and deletion, while modes 3 and 4 return code and name through a
 * callback. The message script must hold its answers before the click that asks.
 */
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmLocVendedores.h"
#include "masters/windows/frmVendedores.h"
#include "platform/messages.h"
#include "localizacion_fixture.h"

using namespace testing_support;

class frmLocVendedoresTest : public LocalizacionTest<frmLocVendedores, frmVendedores> {
protected:
    frmLocVendedoresTest() : LocalizacionTest(2) {}
    void SetUp() override
    {
        // Profile and options are globals shared by the tests in the program, so both start from a
        // known state.
        Basico::Perfil_Actual.clear();
        Basico::Opciones_Generales.fill(0);
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Vendedores"))),
              "INSERT INTO Vendedores (Codigo, Nombre, Calle, Movil, Dni) VALUES ('001', 'Juan', 'Mayor', '600111222', 'D1')",
              "INSERT INTO Vendedores (Codigo, Nombre, Calle) VALUES ('002', 'ANA', 'Sol')",
              "INSERT INTO Vendedores (Codigo, Nombre, Calle) VALUES ('003', 'Pedro', 'Luna')"});
        // Postal codes live in a database file of their own, which the seller card opened from
        // this search also works with.
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::CPostal(), QStringLiteral("CPostal")))},
             QStringLiteral("CPostal.mdb"));
    }
};

TEST_F(frmLocVendedoresTest, Filtros)
{
    ventana = frmLocVendedores::Entrar("Nombre", 0);
    EXPECT_EQ(ventana->windowTitle(), "Localización de Dependientes");
    EXPECT_EQ(nombres(), (QStringList{"ANA", "Juan", "Pedro"}));
    // Zero width hides column 1 from the user while it stays in the grid.
    EXPECT_EQ(grid()->colWidth(1), 0);
    // "an" is found in ANA and in Juan, whatever the case, and "un" in the street Luna. The mobile
    // has to match whole: 600 does not find 600111222 and leaves the single blank row.
    const struct {
        const char* caso;
        const char* nombre;
        const char* calle;
        const char* telefono;
        const char* cif;
        QStringList esperado;
    } casos[] = {
        {"dos letras en cualquier caja", "an", "", "", "", {"ANA", "Juan"}},
        {"calle", "", "un", "", "", {"Pedro"}},
        {"móvil entero", "", "", "600111222", "", {"Juan"}},
        {"parte del móvil", "", "", "600", "", {""}},
        {"nif", "", "", "", "D1", {"Juan"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Written in full on each pass, so that no filter from the case before stays in the
        // window.
        combo("cmbNombre")->setEditText(QString::fromUtf8(c.nombre));
        caja("txtCalle")->setText(QString::fromUtf8(c.calle));
        caja("txtTelefono")->setText(QString::fromUtf8(c.telefono));
        caja("txtCif")->setText(QString::fromUtf8(c.cif));
        click(boton("Command1"));
        EXPECT_EQ(nombres(), c.esperado);
    }
}

// Found, opened in its card, changed and deleted.
TEST_F(frmLocVendedoresTest, ConsultarModificarYBorrar)
{
    // Created before the card is opened, so it also covers the save: the comparison with one
    // single text further down fails if saving showed a message.
    platform::MessageScript script;
    ventana = frmLocVendedores::Entrar("Nombre", 0);
    // Sorted by name the rows are ANA, Juan, Pedro, so row 3 is Pedro.
    grid()->setRow(3);
    key(grid(), Qt::Key_F6);
    frmVendedores* ficha = frmVendedores::Abierta();
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->txtFields(Vendedores::Campo::Nombre)->text(), "Pedro");
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Modificar");
    ficha->txtFields(Vendedores::Campo::Calle)->setText("Luna 2");
    click(control<QPushButton>(ficha, "cmdOk"));
    EXPECT_EQ(filas("SELECT Calle FROM Vendedores WHERE Codigo = '003'"), QStringList{"Luna 2"});

    // Delete from the search: by name in the question, by code in the table.
    grid()->setRow(1);
    script.answer(platform::MsgResult::Yes);
    click(boton("Command2"));
    EXPECT_EQ(script.texts(), QStringList{"¿ Está seguro de eliminar el dependiente ANA ?"});
    EXPECT_EQ(filas("SELECT Nombre FROM Vendedores ORDER BY Nombre"), (QStringList{"Juan", "Pedro"}));
    EXPECT_EQ(nombres(), (QStringList{"Juan", "Pedro"}));

    // Without the administration right nothing is deleted.
    Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
    // Emptied so that positions start again: 0 is the question, 1 the refusal that follows the
    // Yes.
    script.clear();
    script.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
    // ANA is gone, so row 1 is now Juan, and he has to survive the attempt.
    grid()->setRow(1);
    click(boton("Command2"));
    EXPECT_EQ(script.texts().value(1), "No tiene permiso para realizar esta operación.");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Vendedores"), QStringList{"2"});
}

TEST_F(frmLocVendedoresTest, NadaQueBorrar)
{
    ventana = frmLocVendedores::Entrar("Nombre", 0);
    combo("cmbNombre")->setEditText("zz");
    click(boton("Command1"));
    // The heading and one blank row; that blank row is the current one when the buttons are
    // pressed.
    EXPECT_EQ(grid()->rows(), 2);
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    click(boton("Command2"));
    EXPECT_EQ(script.texts(), QStringList{"Ha de seleccionar el dependiente a eliminar."});
    // On the blank row the card button does nothing, instead of opening an empty card.
    click(boton("Command3"));
    EXPECT_EQ(frmVendedores::Abierta(), nullptr);
}

// Opened from the appointment book (3) or the appointment form (4): the chosen seller's code
// and name go back to the opener, and no card opens.
TEST_F(frmLocVendedoresTest, DesdeLaAgendaDevuelveElElegido)
{
    for (int mision : {3, 4}) {
        SCOPED_TRACE(mision);
        QString elegido;
        // The callback fills a local of the same pass, and the pass does not end before the window
        // has closed.
        ventana = frmLocVendedores::Entrar("Nombre", mision, nullptr,
                                           [&](const QString& c, const QString& n) { elegido = c + u'|' + n; });
        EXPECT_TRUE(boton("Command3")->isHidden());
        EXPECT_FALSE(boton("Command4")->isHidden());
        grid()->setRow(2);
        click(boton("Command4"));
        // Row 2 is Juan, whose code 001 comes along although only his name was sorted on.
        EXPECT_EQ(elegido, "001|Juan");
        // Closing deletes the window later, so the deletes are flushed before the pointer is
        // tested; the next pass then starts with no search open.
        flushDeletes();
        EXPECT_TRUE(ventana.isNull());
        EXPECT_EQ(frmVendedores::Abierta(), nullptr);
    }
}
