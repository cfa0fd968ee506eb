/*
 * Drives the article search window over the ArtsExt table and checks its filters, buttons,
 * printing and export. Rows are written to Arts and ArtsExt before each test, and internal number
 * 1 exists in both under different concepts, so touching the wrong table changes an expected
 * value. A test opens the window, sets filters or a grid row, clicks, and reads the outcome from
 * the grid, the scripted messages or SQL. Grid row 0 is the heading and the rows below follow the
 * concept's alphabetical order, on which the row numbers used here rely.
 */
#include "masters/windows/frmLocArtsExt.h"
#include "masters/windows/frmArtsExt.h"
#include "locarts_fixture.h"
#include "common/window_driver.h"
#include "foundation/listado.h"
#include "masters/Arts_Entrega.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

using namespace testing_support;
using platform::MsgResult;

// A catalogue beside a main article file whose rows share internal numbers and concepts with it.
class frmLocArtsExtTest : public BusquedaArtsTest<frmLocArtsExt> {
protected:
    void SetUp() override
    {
        BusquedaArtsTest::SetUp();
        articulo({{"cint", 1}, {"CBarras", "1234"}, {"Concepto", "TUERCA PRINCIPAL"}});
        articulo({{"cint", 5}, {"CBarras", "M5"}, {"Concepto", "SOLO EN ARTS"}});
        // The two prices differ, 1.21 against 1, so a test can tell which column the grid shows.
        catalogo({{"cint", 1}, {"cbarras", "1234"}, {"Referencia", "R9"}, {"concepto", "TUERCA"}, {"marca", "ACME"},
                  {"PVPTickets1", 1.21}, {"PVPMon1", 1}, {"Existencias", 7}});
        catalogo({{"cint", 2}, {"cbarras", "123"}, {"concepto", "DESTORNILLADOR PLANO"}, {"marca", "BAHCO"},
                  {"familia", "HERRAMIENTA"}, {"Existencias", 2}});
        // This reference equals the previous row's code, so a search for 123 must return both rows
        // and still leave out 1234.
        catalogo({{"cint", 3}, {"cbarras", "A3"}, {"Referencia", "123"}, {"concepto", "DESCUENTO 50%"}});
        catalogo({{"cint", 4}, {"cbarras", "A4"}, {"concepto", "O'REILLY 500"}, {"proveedor", "PROV_1"}});
    }
    void TearDown() override
    {
        // The card opened from the window outlives the click that made it; when none was opened
        // this deletes a null pointer, which does nothing.
        delete frmArtsExt::Instancia();
        // The hooks are static and a test's lambda captures its locals by reference, so one left
        // installed would dangle in the next test.
        frmLocArtsExt::Dialogos_Busqueda() = {};
        BusquedaArtsTest::TearDown();
    }
    void catalogo(const QVariantMap& columnas) { articulo(columnas, QStringLiteral("ArtsExt")); }
};

// The catalogue's rows only, every filter taken literally: wildcards and quotes are plain text.
TEST_F(frmLocArtsExtTest, FiltraElCatalogoLiteralmente)
{
    abre();
    EXPECT_EQ(ventana->objectName(), "frmLocArtsExt");
    EXPECT_EQ(ventana->windowTitle(), "Localización de Artículos");
    EXPECT_EQ(columna(3), (QStringList{"DESCUENTO 50%", "DESTORNILLADOR PLANO", "O'REILLY 500", "TUERCA"}));
    EXPECT_EQ(grid->textMatrix(0, 2), "Código");
    EXPECT_EQ(grid->textMatrix(0, 5), "PVP");
    EXPECT_EQ(grid->textMatrix(0, 6), "Existencias");
    EXPECT_TRUE(boton("Command4")->isHidden());
    EXPECT_FALSE(boton("Command3")->isHidden());
    EXPECT_TRUE(control<QLabel>(ventana, "Label2")->isHidden());

    // Each case names a filter, the text typed and the codes expected in concept order. As a
    // wildcard, % would list all four rows, and 0_ would match both 50% and 500; the results show
    // neither happens.
    compruebaFiltros({
        {"cmbConcepto", "torn", {"123"}},
        {"cmbConcepto", "50%", {"A3"}},
        {"cmbConcepto", "%", {"A3"}},
        {"cmbConcepto", "0_", {}},
        {"cmbConcepto", "O'R", {"A4"}},       // the quote kept as typed
        {"cmbConcepto", "O´R", {}},
        {"cmbConcepto", "PRINCIPAL", {}},     // the main file is not searched
        {"cmbCodigo", "123", {"A3", "123"}},  // the whole code or reference
        {"cmbCodigo", "12", {}},
        {"cmbCodigo", "M5", {}},
        {"cmbMarca", "acm", {"1234"}},
        {"cmbFamilia", "HERR", {"123"}},
        {"cmbProveedor", "V_1", {"A4"}},
        {"cmbProveedor", "V_2", {}},
    });

    limpiaFiltros();
    filtro("cmbCodigo")->setEditText("1234");
    ventana->Localizar();
    EXPECT_EQ(grid->textMatrix(1, 5), "1.21");
    // Ticking the box swaps the price from PVPTickets1 to PVPMon1 in the listed row, with no new
    // call to Localizar and the same heading.
    control<QCheckBox>(ventana, "Check2")->setChecked(true);
    EXPECT_EQ(grid->textMatrix(1, 5), "1");
    EXPECT_EQ(grid->textMatrix(0, 5), "PVP");
    control<QCheckBox>(ventana, "Check1")->setChecked(true);
    EXPECT_EQ(grid->textMatrix(0, 2), "Referencia");
    EXPECT_EQ(columna(2), QStringList{"R9"});
    EXPECT_EQ(grid->textMatrix(1, 6), "7");
}

// A restricted seller sees the catalogue's stock: only the main file hides it.
TEST_F(frmLocArtsExtTest, VendedorRestringidoVeLasExistencias)
{
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    abre();
    // Articles with no stock figure show an empty cell, not 0.
    EXPECT_EQ(columna(6), (QStringList{"", "2", "", "7"}));
}

// Takes the outcomes of the delete button in turn: declined, forbidden by the profile, done,
// failed because the row has gone, and nothing selected.
TEST_F(frmLocArtsExtTest, BorraSoloLaFilaElegida)
{
    // Shares internal number 1 with TUERCA, so a delete keyed on that number alone would take both
    // rows.
    catalogo({{"cint", 1}, {"cbarras", "1234B"}, {"concepto", "TUERCA BIS"}});
    abre();
    ASSERT_EQ(columna(3), (QStringList{"DESCUENTO 50%", "DESTORNILLADOR PLANO", "O'REILLY 500", "TUERCA", "TUERCA BIS"}));
    grid->setRow(5);
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        click(boton("Command2"));
        EXPECT_EQ(mensajes.texts(), QStringList{"¿ Está seguro de eliminar TUERCA BIS ?"});
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
    }
    // Under this profile the refusal is the only message, so the permission is checked before the
    // confirmation is asked.
    Basico::Perfil_Actual = QStringLiteral("11110111111");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("Command2"));
        EXPECT_EQ(mensajes.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    }
    EXPECT_EQ(filas("SELECT count(*) FROM ArtsExt"), QStringList{"5"});
    Basico::Perfil_Actual.clear();
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        click(boton("Command2"));
    }
    // The other row of internal number 1 and the main file's article stay.
    EXPECT_EQ(filas("SELECT cbarras FROM ArtsExt WHERE cint = 1"), QStringList{"1234"});
    EXPECT_EQ(filas("SELECT Concepto FROM Arts WHERE cint = 1"), QStringList{"TUERCA PRINCIPAL"});
    EXPECT_EQ(columna(3), (QStringList{"DESCUENTO 50%", "DESTORNILLADOR PLANO", "O'REILLY 500", "TUERCA"}));

    // A row gone meanwhile is told, not taken for deleted.
    grid->setRow(4);
    // The grid was listed earlier and still shows TUERCA in row 4, so the question names it before
    // the delete finds no row.
    ejecuta({"DELETE FROM ArtsExt WHERE cbarras = '1234'"});
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        mensajes.answer(MsgResult::Ok);
        click(boton("Command2"));
        EXPECT_EQ(mensajes.texts(),
                  (QStringList{"¿ Está seguro de eliminar TUERCA ?", "No se ha podido borrar el artículo."}));
    }
    // Row 0 is the heading and counts as no selection, so no question is asked.
    grid->setRow(0);
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    click(boton("Command2"));
    EXPECT_EQ(mensajes.texts(), QStringList{"Ha de seleccionar el artículo a eliminar."});
}

// Printing lists the catalogue's articles, not the main file's of the same internal number.
TEST_F(frmLocArtsExtTest, ImprimeLasFilasDelCatalogo)
{
    platform::PrintRecording grabacion;
    abre();
    filtro("cmbConcepto")->setEditText("TUERCA");
    filtro("cmbMarca")->setEditText("AC");
    ventana->Localizar();
    // Prepared before the click because the button opens a modal window, which holds up the click
    // until it is closed; the action presses that window's own Command6.
    ModalAction imprime([](QWidget* w) { click(control(w, "Command6")); });
    click(boton("Command6"));
    EXPECT_TRUE(imprime.ran());
    EXPECT_EQ(Basico::Titulos_Parametros_Listado, (QStringList{"Concepto: ", "Marca: "}));
    const QString impreso = grabacion.texts().join(u'|');
    // The joined texts are separated by bars, so the bar after TUERCA requires a text that ends
    // there; TUERCA PRINCIPAL would not match.
    EXPECT_TRUE(impreso.contains("TUERCA|")) << impreso.toStdString();
    EXPECT_FALSE(impreso.contains("PRINCIPAL")) << impreso.toStdString();
    EXPECT_EQ(grid->row(), 1);
}

// The export writes the list as shown: the visible columns of the listed rows.
TEST_F(frmLocArtsExtTest, ExportaLaLista)
{
    abre();
    filtro("cmbConcepto")->setEditText("DES");
    ventana->Localizar();
    const auto hoja = exporta();
    ASSERT_TRUE(hoja);
    QStringList celdas;
    // Sheet rows and columns count from 1; the cells go into one flat list, so the checks don't
    // depend on where each value lands.
    for (int f = 1; f <= hoja->rowCount(); ++f)
        for (int c = 1; c <= hoja->columnCount(); ++c)
            celdas << hoja->cell(f, c).toString();
    EXPECT_TRUE(celdas.contains("Concepto"));
    EXPECT_TRUE(celdas.contains("DESCUENTO 50%"));
    EXPECT_TRUE(celdas.contains("DESTORNILLADOR PLANO"));
    EXPECT_FALSE(celdas.contains("TUERCA"));
}

// The labels button waits for the labels window; installed, it gets the grid and the stock column.
TEST_F(frmLocArtsExtTest, EtiquetasPorElEnganche)
{
    abre();
    EXPECT_TRUE(boton("Command7")->isHidden());
    // The window is closed and opened again around installing the hook, since the button's
    // visibility is checked on a fresh window.
    delete ventana.data();
    flushDeletes();
    std::vector<QString> conceptos;
    frmLocArtsExt::Dialogos_Busqueda().Etiquetas = [&](platform::Grid& g, int col) {
        EXPECT_EQ(col, 6);
        conceptos.push_back(g.textMatrix(1, 3));
    };
    abre();
    EXPECT_FALSE(boton("Command7")->isHidden());
    click(boton("Command7"));
    EXPECT_EQ(conceptos, std::vector<QString>{"DESCUENTO 50%"});
}

// Mode 0: the chosen row opens on a fresh catalogue card with the catalogue's own data, and the
// search stays; a change saved there lists the search again.
TEST_F(frmLocArtsExtTest, AbreLaFichaDelCatalogo)
{
    abre();
    grid->setRow(0);
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("Command3"));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ha de seleccionar algún artículo."});
    }
    EXPECT_EQ(frmArtsExt::Instancia(), nullptr);
    grid->setRow(4);
    click(boton("Command3"));
    frmArtsExt* ficha = frmArtsExt::Instancia();
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->iMision, 1);
    EXPECT_EQ(ficha->CodInt_Actual, 1);
    EXPECT_EQ(control<QLineEdit>(ficha, "concepto")->text(), "TUERCA") << "not the main file's article 1";
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Modificar");
    EXPECT_EQ(control<QPushButton>(ficha, "Command2")->text(), "&Borrar");
    EXPECT_TRUE(control<QPushButton>(ficha, "Command6")->isHidden());
    EXPECT_FALSE(cerrada());

    control<QLineEdit>(ficha, "concepto")->setText("TUERCA M8");
    click(control<QPushButton>(ficha, "cmdOk"));
    EXPECT_EQ(filas("SELECT concepto FROM ArtsExt WHERE cbarras = '1234'"), QStringList{"TUERCA M8"});
    EXPECT_EQ(filas("SELECT Concepto FROM Arts WHERE cint = 1"), QStringList{"TUERCA PRINCIPAL"});
    EXPECT_TRUE(columna(3).contains("TUERCA M8"));
}

// Opened with mode 2 and a receiver, the window hides Command3 and hands over through Command4:
// the click delivers the row's internal number and concept once and closes the window.
TEST_F(frmLocArtsExtTest, EntregaAlQueLaPidio)
{
    DestinoElegidos destino;
    abre("Concepto", 2, &destino);
    EXPECT_TRUE(boton("Command3")->isHidden());
    grid->setRow(4);
    click(boton("Command4"));
    ASSERT_EQ(destino.recibidos.size(), 1u);
    EXPECT_EQ(destino.recibidos[0].cint, 1);
    EXPECT_EQ(destino.recibidos[0].concepto, "TUERCA");
    EXPECT_TRUE(cerrada());
}
