/*
 * Drives the supplier search window against a small table of three suppliers, checking filters,
 * sort order, row colours, deletion, rights and printing. Tests open the window with Entrar, which
 * takes the sort column, a mode and sometimes a callback, and keep it in ventana. They then press
 * controls by object name and read the outcome from the grid through nombres() or from the table
 * through filas(). Answers to message boxes and actions for modal dialogs have to be set up before
 * the click that brings them up. The profile in Basico is a global that decides which operations
 * are allowed.
 */
#include <QApplication>
#include <QLabel>

#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/listado.h"
#include "masters/Vendedores.h"
#include "masters/windows/frmLocProveedores.h"
#include "masters/windows/frmProvs.h"
#include "platform/messages.h"
#include "conf_proveedores.h"
#include "localizacion_fixture.h"

using namespace testing_support;

class frmLocProveedoresTest : public LocalizacionTest<frmLocProveedores, frmProvs> {
protected:
    frmLocProveedoresTest() : LocalizacionTest(3) {}
    void SetUp() override
    {
        // The profile is global and outlives a test: the export test ends with the restricted one
        // still set, so it has to be emptied before the next window opens.
        Basico::Perfil_Actual.clear();
        // Inserted as 3, 1, 2, an order that neither sorting by town nor by name gives, so a
        // missing ORDER BY would show. The third supplier has no phone, fax or Dni, which puts
        // NULLs in the way of the filters.
        crea({Esquema::Sentencia_Creacion(*Esquema::Busca(Esquema::Ventas_Actual(), QStringLiteral("Proveedores"))),
              kContadores,
              "INSERT INTO Proveedores (Codigo, Proveedor, Población, Provincia, Tfno1, Fax, Dni) "
              "VALUES ('3', 'Casa Pérez', 'Zamora', 'Zamora', '111', '980000', 'X1')",
              "INSERT INTO Proveedores (Codigo, Proveedor, Población, Provincia, Tfno1, Fax) "
              "VALUES ('1', 'SANZ', 'Ávila', 'Ávila', '222', '333')",
              "INSERT INTO Proveedores (Codigo, Proveedor, Población, Provincia) VALUES ('2', 'Barrio', 'Burgos', 'Burgos')"});
        codigosProveedor(true, 0);
    }
};

TEST_F(frmLocProveedoresTest, OrdenYFiltros)
{
    ventana = frmLocProveedores::Entrar("Población", 0);
    EXPECT_EQ(ventana->windowTitle(), "Localización de Proveedores");
    // Town order is Ávila, Burgos, Zamora. A plain byte comparison would place the accented Á
    // after Z and put SANZ last.
    EXPECT_EQ(nombres(), (QStringList{"SANZ", "Barrio", "Casa Pérez"}));
    // Row 0 holds the headings, so the suppliers start at row 1; column 2 is the code.
    EXPECT_EQ(grid()->textMatrix(0, 2), "Código");
    EXPECT_EQ(grid()->textMatrix(1, 2), "1");
    EXPECT_EQ(grid()->row(), 1);
    // Mode 0 offers Command3, which opens the card, and hides Command4, which hands the choice
    // back to an opener. Mode 1 swaps the two.
    EXPECT_FALSE(boton("Command3")->isHidden());
    EXPECT_TRUE(boton("Command4")->isHidden());
    EXPECT_EQ(combo("cmbNombre")->count(), 3);

    // The name filter takes any part in either case: "sa" is in SANZ and in Casa Pérez, and the
    // town order chosen at opening is kept. The phone box also looks in the fax but wants the
    // whole number, so 98 does not find 980000. A search without matches leaves one blank row,
    // hence the expected list with one empty text instead of an empty list. The apostrophe has to
    // reach the query as plain text.
    const struct {
        const char* caso;
        const char* nombre;
        const char* telefono;
        const char* cif;
        QStringList esperado;
    } casos[] = {
        {"parte del nombre en cualquier caja", "sa", "", "", {"SANZ", "Casa Pérez"}},
        {"fax entero", "", "980000", "", {"Casa Pérez"}},
        {"parte de un número", "", "98", "", {""}},
        {"cif igual", "", "", "X1", {"Casa Pérez"}},
        {"apóstrofo", "O'B", "", "", {""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The same window serves the whole table, so the three boxes are written on each pass,
        // blanks included; otherwise the filter of the previous case would still count.
        combo("cmbNombre")->setEditText(QString::fromUtf8(c.nombre));
        caja("txtTelefono")->setText(QString::fromUtf8(c.telefono));
        caja("txtCif")->setText(QString::fromUtf8(c.cif));
        click(boton("Command1"));
        EXPECT_EQ(nombres(), c.esperado);
    }
}

// The sort column comes from a fixed list: anything else sorts by name.
TEST_F(frmLocProveedoresTest, OrdenDesconocidoOrdenaPorNombre)
{
    ventana = frmLocProveedores::Entrar("Proveedor; DELETE FROM Proveedores", 0);
    EXPECT_EQ(nombres(), (QStringList{"Barrio", "Casa Pérez", "SANZ"}));
    // Three rows left show that the text after the semicolon was not run as a statement.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores"), QStringList{"3"});
}

TEST_F(frmLocProveedoresTest, ColoresAlternosQueSiguenEntreBusquedas)
{
    ventana = frmLocProveedores::Entrar("Proveedor", 0);
    // The colour is read from the current cell, so the helper has to move the grid's row and
    // column first; it leaves the selection on the row it asked for.
    auto color = [this](int fila) {
        grid()->setRow(fila);
        grid()->setCol(3);
        return grid()->cellBackColor();
    };
    const QColor gris(0xE0, 0xE0, 0xE0);
    EXPECT_EQ(color(1), QColor(Qt::white));
    EXPECT_EQ(color(2), gris);
    EXPECT_EQ(color(3), QColor(Qt::white));
    // The next search starts where the last one left.
    click(boton("Command1"));
    // Three rows go white, grey, white, so the next search begins with grey. An even number of
    // rows would end on grey and start on white again, and the carry-over would not be noticed.
    EXPECT_EQ(color(1), gris);
}

TEST_F(frmLocProveedoresTest, BorrarConConfirmacionYDerecho)
{
    ventana = frmLocProveedores::Entrar("Proveedor", 0);
    platform::MessageScript script;
    // Nothing found: an empty row, and nothing to delete.
    combo("cmbNombre")->setEditText("nadie");
    // Enter in the name box runs the search just as Command1 does.
    key(combo("cmbNombre"), Qt::Key_Return);
    // One heading row plus the blank row.
    EXPECT_EQ(grid()->rows(), 2);
    script.answer(platform::MsgResult::Ok);
    click(boton("Command2"));
    EXPECT_EQ(script.texts().value(0), "Ha de seleccionar el Proveedor a eliminar.");
    // F6 on the empty row opens nothing.
    key(grid(), Qt::Key_F6);
    EXPECT_EQ(frmProvs::Abierta(), nullptr);

    combo("cmbNombre")->setEditText(QString());
    click(boton("Command1"));
    grid()->setRow(2);   // Casa Pérez, code 3
    script.answer(platform::MsgResult::No);
    click(boton("Command2"));
    EXPECT_EQ(script.texts().value(1), "¿ Está seguro de eliminar el Proveedor 3 ?");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores"), QStringList{"3"});

    // The right is checked in the code, whoever opened the search.
    Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
    // The question comes before the check of the right, so two answers are needed. The texts pile
    // up in the script: 0 is the missing selection, 1 and 2 the two questions, 3 the refusal.
    script.answer(platform::MsgResult::Yes).answer(platform::MsgResult::Ok);
    click(boton("Command2"));
    EXPECT_EQ(script.texts().value(3), "No tiene permiso para realizar esta operación.");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Proveedores"), QStringList{"3"});
    Basico::Perfil_Actual.clear();

    grid()->setRow(2);
    script.answer(platform::MsgResult::Yes);
    click(boton("Command2"));
    EXPECT_EQ(filas("SELECT Proveedor FROM Proveedores ORDER BY Proveedor"), (QStringList{"Barrio", "SANZ"}));
    // The grid is filled again by the deletion itself, with no new click on Command1.
    EXPECT_EQ(nombres(), (QStringList{"Barrio", "SANZ"}));
    // The drop-down list still offers it until the window is opened anew.
    EXPECT_EQ(combo("cmbNombre")->findText("Casa Pérez"), 1);
}

// Opened from a document (or the document search, or the invoice grouping): the chosen
// supplier's code and name go back to the opener and the search closes.
TEST_F(frmLocProveedoresTest, DesdeUnDocumentoDevuelveElElegido)
{
    QString codigo, nombre;
    // The callback writes into locals by reference, so they are declared before the window and
    // live until the test ends.
    ventana = frmLocProveedores::Entrar("Proveedor", 1, nullptr, [&](const QString& c, const QString& n) {
        codigo = c;
        nombre = n;
    });
    // Fills in the name and searches by itself, without Command1, and shows the notice in Label2.
    ventana->Varios_Con_Nombre("sa");
    EXPECT_FALSE(control<QLabel>(ventana, "Label2")->isHidden());
    EXPECT_EQ(control<QLabel>(ventana, "Label2")->text(), "Existe más de un proveedor con dicho nombre. Seleccione el adecuado.");
    EXPECT_EQ(nombres(), (QStringList{"Casa Pérez", "SANZ"}));
    EXPECT_TRUE(boton("Command3")->isHidden());
    EXPECT_FALSE(boton("Command4")->isHidden());
    grid()->setRow(2);
    click(boton("Command4"));
    EXPECT_EQ(codigo, "1");
    EXPECT_EQ(nombre, "SANZ");
    // The window goes away by a deferred delete, so pending deletes have to run before the pointer
    // can read null.
    flushDeletes();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(frmProvs::Abierta(), nullptr);
}

// The list openers hide "Borrar" and "Consultar"; F6 still opens the card.
TEST_F(frmLocProveedoresTest, ListadoSinBorrarNiConsultar)
{
    ventana = frmLocProveedores::Entrar("Provincia", 0);
    ventana->Oculta_Borrar_Consultar();
    EXPECT_TRUE(boton("Command2")->isHidden());
    EXPECT_TRUE(boton("Command3")->isHidden());
    EXPECT_TRUE(boton("Command4")->isHidden());
    // No row is chosen here: the first one is already current, and sorting by province puts Ávila,
    // and so SANZ, there.
    key(grid(), Qt::Key_F6);
    ASSERT_NE(frmProvs::Abierta(), nullptr);
    EXPECT_EQ(control<QLineEdit>(frmProvs::Abierta(), "txtFields(1)")->text(), "SANZ");
}

TEST_F(frmLocProveedoresTest, ExportarPideElDerechoDeListados)
{
    ventana = frmLocProveedores::Entrar("Proveedor", 0);
    // Set after opening, which shows that the right is looked up at the click and not when the
    // window is built.
    Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    click(boton("Command8"));
    EXPECT_EQ(script.texts(), QStringList{"No tiene permisos para realizar esta opción."});
}

// Printing fills the filter lines the column-choice dialog prints.
TEST_F(frmLocProveedoresTest, LineasDeFiltroAlImprimir)
{
    ventana = frmLocProveedores::Entrar("Proveedor", 0);
    combo("cmbNombre")->setEditText("sa");
    combo("cmbProvincia")->setEditText("Zamora");
    // Command6 waits inside a modal dialog, so the action that closes it must exist before the
    // click. ran() is checked afterwards because the expectation inside would pass unnoticed if
    // the dialog did not appear.
    ModalAction cerrar([](QWidget* dialogo) {
        EXPECT_EQ(dialogo->objectName(), "frmSelImpProvs");
        dialogo->close();
    });
    click(boton("Command6"));
    EXPECT_TRUE(cerrar.ran());
    // Titles and values run in parallel, one pair per filter in use: the phone and Dni filters are
    // blank and add no line.
    EXPECT_EQ(Basico::Titulos_Parametros_Listado, (QStringList{"Nombre: ", "Provincia: "}));
    EXPECT_EQ(Basico::Valores_Parametros_Listado, (QStringList{"sa", "Zamora"}));
}
