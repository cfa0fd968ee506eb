/*
 * Exercises the article search window: its filters, sort order, colours, completion, and what it
 * does with the chosen row. The fixture stores four articles, and a test opens the window, fills
 * filter boxes, searches and reads the grid, where row 0 is the header. The mode given on opening
 * decides whether a chosen article opens its card or is handed to the window that asked. Rights,
 * list headings and the linked dialogs are shared static state, so tests set them before the step
 * that reads them. Modal windows and messages need their scripted answers in place before the
 * click that raises them.
 */
#include "masters/windows/frmLocArts.h"
#include "locarts_fixture.h"
#include "common/window_driver.h"
#include "foundation/listado.h"
#include "masters/Arts_Entrega.h"
#include "masters/LocArts.h"
#include "masters/windows/frmArts.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

using namespace testing_support;
using platform::MsgResult;

// The four articles are picked to collide: code 123 is also A3's reference and the start of 1234,
// and "50%" and "PROV_1" hold characters that SQL LIKE treats as wildcards. In concept order their
// cint values run 3, 4, 2, 1, so grid row 4 is TUERCA.
class frmLocArtsTest : public BusquedaArtsTest<frmLocArts> {
protected:
    void SetUp() override
    {
        BusquedaArtsTest::SetUp();
        articulo({{"cint", 1}, {"CBarras", "1234"}, {"Referencia", "R9"}, {"Concepto", "TUERCA"}, {"Marca", "ACME"},
                  {"PVPTickets1", 1.21}, {"PVPMon1", 1}, {"Existencias", 7}});
        articulo({{"cint", 2}, {"CBarras", "123"}, {"Concepto", "DESTORNILLADOR PLANO"}, {"Marca", "BAHCO"},
                  {"Familia", "HERRAMIENTA"}, {"Existencias", 2}});
        articulo({{"cint", 3}, {"CBarras", "A3"}, {"Referencia", "123"}, {"Concepto", "DESCUENTO 50%"}, {"Marca", "ACME"}});
        articulo({{"cint", 4}, {"CBarras", "A4"}, {"Concepto", "DESCUENTO 500"}, {"Proveedor", "PROV_1"}});
    }
    void TearDown() override
    {
        // A test may leave the card open. Instancia gives null when there is none, and deleting
        // null does nothing.
        delete frmArts::Instancia();
        BusquedaArtsTest::TearDown();
    }
};

TEST_F(frmLocArtsTest, FiltrosYOrden)
{
    abre();
    EXPECT_EQ(ventana->windowTitle(), "Localización de Artículos");
    // The percent sign sorts before the digit 0, which puts "50%" ahead of "500".
    EXPECT_EQ(columna(3), (QStringList{"DESCUENTO 50%", "DESCUENTO 500", "DESTORNILLADOR PLANO", "TUERCA"}));
    EXPECT_EQ(grid->textMatrix(0, 2), "Código");
    EXPECT_EQ(grid->textMatrix(0, 5), "Precio");
    EXPECT_EQ(grid->colWidth(1), 0);
    EXPECT_TRUE(boton("Command4")->isHidden()) << "the menu's search consults";
    EXPECT_FALSE(boton("Command3")->isHidden());

    // Each entry gives a box, the text put in it and the codes expected, in concept order. So
    // "123" lists A3, found by reference, before the article whose code it is. Apart from the code
    // box, a filter matches any part of the text: TORN is found inside DESTORNILLADOR. As a
    // wildcard, "50_" would have matched both discounts.
    compruebaFiltros({
        {"cmbConcepto", "TORN", {"123"}},
        {"cmbConcepto", "torn", {"123"}},
        {"cmbCodigo", "123", {"A3", "123"}},   // the code or the reference, whole
        {"cmbCodigo", "12", {}},
        {"cmbConcepto", "50%", {"A3"}},         // wildcards found as typed
        {"cmbConcepto", "50_", {}},
        {"cmbProveedor", "V_1", {"A4"}},
        {"cmbConcepto", "O'R", {}},             // an apostrophe is only text
        {"cmbMarca", "ACM", {"A3", "1234"}},
        {"cmbFamilia", "HERR", {"123"}},
    });

    // Both filters must match.
    filtro("cmbFamilia")->setEditText(QString());
    // DESCUENTO alone finds A3 and A4, and ACME alone finds A3 and 1234; only A3 is in both.
    filtro("cmbConcepto")->setEditText("DESCUENTO");
    filtro("cmbMarca")->setEditText("ACME");
    ventana->Localizar();
    EXPECT_EQ(columna(2), QStringList{"A3"});
}

// Enter moves along the filters and its release searches from the concept box; in the supplier
// box it searches at once, then again on the release.
TEST_F(frmLocArtsTest, EnterRecorreLosFiltrosYBusca)
{
    abre();
    // The expected tab chain. Its five boxes give four steps, so the loop stops one short of the
    // end.
    const char* cadena[] = {"cmbConcepto", "cmbCodigo", "cmbMarca", "cmbFamilia", "cmbProveedor"};
    for (int i = 0; i + 1 < 5; ++i) {
        SCOPED_TRACE(cadena[i]);
        // Press and release are sent apart because they do different work: the press moves the
        // focus, and the release then arrives at the box that has just received it.
        keyEvent(filtro(cadena[i]), QEvent::KeyPress, Qt::Key_Return, "\r");
        EXPECT_EQ(ventana->focusWidget(), filtro(cadena[i + 1]));
        // Five rows are the header and the four articles.
        EXPECT_EQ(grid->rows(), 5) << "no search on the press";
        keyEvent(filtro(cadena[i + 1]), QEvent::KeyRelease, Qt::Key_Return, "\r");
        EXPECT_EQ(ventana->focusWidget(), filtro("cmbConcepto"));
    }
    filtro("cmbMarca")->setEditText("BAHCO");
    // The filter is typed in the brand box but the search starts from the family box, where the
    // release lands. All filters are read, not just the one with the focus.
    keyEvent(filtro("cmbMarca"), QEvent::KeyPress, Qt::Key_Return, "\r");
    keyEvent(filtro("cmbFamilia"), QEvent::KeyRelease, Qt::Key_Return, "\r");
    EXPECT_EQ(columna(2), QStringList{"123"});

    filtro("cmbMarca")->setEditText(QString());
    filtro("cmbProveedor")->setEditText("NADIE");
    keyEvent(filtro("cmbProveedor"), QEvent::KeyPress, Qt::Key_Return, "\r");
    EXPECT_EQ(ventana->focusWidget(), filtro("cmbCodigo"));
    EXPECT_EQ(grid->rows(), 2) << "one empty row";
    // The text changes between press and release, so finding A4 proves that the release ran a
    // second search.
    filtro("cmbProveedor")->setEditText("PROV");
    keyEvent(filtro("cmbCodigo"), QEvent::KeyRelease, Qt::Key_Return, "\r");
    EXPECT_EQ(columna(2), QStringList{"A4"});
    EXPECT_EQ(ventana->focusWidget(), filtro("cmbConcepto"));
}

TEST_F(frmLocArtsTest, OrdenPorCodigosYColumnas)
{
    // This entry does not go through the fixture's abre, so the grid has to be fetched by hand for
    // columna to work.
    ventana = frmLocArts::Entrar_Lista("CBarras");
    grid = control<platform::Grid>(ventana, "Grid");
    // Codes are compared as text: "123" comes before "1234", and digits before letters.
    EXPECT_EQ(columna(2), (QStringList{"123", "1234", "A3", "A4"}));
    EXPECT_TRUE(boton("Command2")->isHidden());
    EXPECT_TRUE(boton("Command3")->isHidden());
    EXPECT_EQ(columna(5)[1], "1.21");
    // Ticking the box switches the price from PVPTickets1, 1.21, to PVPMon1, 1, without a new call
    // to Localizar here.
    control<QCheckBox>(ventana, "Check2")->setChecked(true);
    EXPECT_EQ(columna(5)[1], "1");
    control<QCheckBox>(ventana, "Check1")->setChecked(true);
    EXPECT_EQ(grid->textMatrix(0, 2), "Referencia");
    // The code column now shows references, but the rows keep their code order: 123 has no
    // reference and 1234 has R9. The stock figures 2 and 7 below confirm that order.
    EXPECT_EQ(columna(2).first(), "");
    EXPECT_EQ(columna(2)[1], "R9");
    EXPECT_EQ(columna(6), (QStringList{"2", "7", "", ""}));

    // A seller without the articles right sees no stock and may not export.
    Basico::Perfil_Actual = QStringLiteral("10100000000");
    ventana->Localizar();
    // The mark replaces the stock on every row, also where none was stored, so a blank does not
    // give that away.
    EXPECT_EQ(columna(6), (QStringList{"?", "?", "?", "?"}));
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    click(boton("Command8"));
    EXPECT_EQ(mensajes.texts(), QStringList{"No tiene permisos para realizar esta opción."});
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::None);
}

TEST_F(frmLocArtsTest, ColoresDeFilas)
{
    {
        // The qualified name is needed because the fixture's own abre opens the window. The block
        // ends the transaction and releases the handle before the search starts.
        auto db = ArtsTest::abre();
        ASSERT_TRUE(db);
        platform::Transaction t(*db);
        // Adds 246 articles, 10 to 255. With the four of the fixture and the header row the grid
        // gets 251 rows, enough to pass the point where colouring stops. The ZZ prefix and padded
        // number keep the new ones last and in order.
        for (int i = 10; i < 256; ++i)
            ASSERT_TRUE(db->execute("INSERT INTO Arts (cint, CBarras, Concepto) VALUES (?, ?, ?)",
                                    {i, QStringLiteral("Z%1").arg(i), QStringLiteral("ZZ %1").arg(i, 3, 10, QChar(u'0'))}));
        ASSERT_TRUE(t.commit());
    }
    abre();
    ASSERT_EQ(grid->rows(), 251);
    // The grid reports the colour of its current cell, so reading a row means moving there first.
    auto fondo = [this](int fila) {
        grid->setRow(fila);
        grid->setCol(3);
        return grid->cellBackColor();
    };
    // Odd rows are white and even rows grey up to row 201; row 202 has the grid's plain
    // background.
    EXPECT_EQ(fondo(1), QColor(255, 255, 255));
    EXPECT_EQ(fondo(2), QColor(224, 224, 224));
    EXPECT_EQ(fondo(201), QColor(255, 255, 255));
    EXPECT_EQ(fondo(202), grid->backColor());
    // 201 rows coloured: the next search starts grey.
    ventana->Localizar();
    // The alternation carries over between searches. Row 201 was white, an odd count, so the next
    // colour due is grey and row 1 gets it.
    EXPECT_EQ(fondo(1), QColor(224, 224, 224));

    // As drawn: a row past the coloured ones on the grid's white, the grid lines light grey.
    ventana->resize(900, 600);
    QCoreApplication::processEvents();
    // Row 240 must be scrolled into view before the grab; cellRect would otherwise be empty and
    // there would be no pixels to sample.
    grid->setTopRow(240);
    QCoreApplication::processEvents();
    const QImage imagen = grid->grab().toImage();
    const QRect celda = grid->cellRect(240, 3);
    ASSERT_FALSE(celda.isEmpty());
    // One pixel inside the left edge samples the background; one pixel below the bottom edge falls
    // on the grid line.
    EXPECT_EQ(QColor(imagen.pixel(celda.left() + 1, celda.center().y())), QColor(255, 255, 255));
    EXPECT_EQ(QColor(imagen.pixel(celda.center().x(), celda.bottom() + 1)), QColor(192, 192, 192));
}

// The look of the search: blue Verdana cells, the header row in the button colours, grey
// behind the last row, the filters in dark blue and the labels in bold Tahoma.
TEST_F(frmLocArtsTest, LetrasYColores)
{
    abre();
    // Sizing the window and running events lays out the cells before anything is measured or
    // grabbed.
    ventana->resize(900, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->font().family(), "Verdana");
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 9.75);
    grid->setRow(0);
    grid->setCol(3);
    EXPECT_TRUE(grid->cellFontBold());
    EXPECT_DOUBLE_EQ(grid->cellFontSize(), 8);
    grid->setRow(2);
    EXPECT_EQ(grid->cellForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(grid->backColorSel(), QColor(255, 255, 128));
    EXPECT_EQ(grid->foreColorSel(), QColor(0, 0, 255));

    // Puts the current cell on row 1, away from rows 0, 3 and 4, so that selection colours do not
    // reach the pixels sampled below.
    grid->setRow(1);
    grid->setCol(1);
    QCoreApplication::processEvents();
    const QImage imagen = grid->grab().toImage();
    // Pixels of a cell's text: blue ones and black ones.
    auto tinta = [&imagen](const QRect& r, bool azul) {
        // Counts pixels of nearly pure ink. The limits of 80 and 200 leave out the blended shades
        // at the edges of smoothed letters, so a count of 0 means the other ink is absent.
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c(imagen.pixel(x, y));
                n += azul ? (c.blue() > 200 && c.red() < 80 && c.green() < 80)
                          : (c.blue() < 80 && c.red() < 80 && c.green() < 80);
            }
        return n;
    };
    const QRect cabecera = grid->cellRect(0, 3), dato = grid->cellRect(3, 3);
    EXPECT_EQ(tinta(cabecera, true), 0) << "the header row is not blue";
    EXPECT_GT(tinta(cabecera, false), 0);
    EXPECT_GT(tinta(dato, true), 0);
    EXPECT_EQ(tinta(dato, false), 0);
    EXPECT_EQ(QColor(imagen.pixel(cabecera.left() + 1, cabecera.center().y())),
              grid->palette().color(QPalette::Button));
    const QRect ultima = grid->cellRect(4, 3);
    // Guards the next read: a point ten pixels under the last row has to lie inside the image.
    ASSERT_LT(ultima.bottom() + 10, imagen.height());
    EXPECT_EQ(QColor(imagen.pixel(ultima.center().x(), ultima.bottom() + 10)), QColor(128, 128, 128));

    QComboBox* concepto = filtro("cmbConcepto");
    // Qt sets a widget's final font and palette when it is polished, normally on first show; this
    // forces it before they are read.
    concepto->ensurePolished();
    EXPECT_EQ(concepto->font().family(), "Verdana");
    EXPECT_DOUBLE_EQ(concepto->font().pointSizeF(), 9.75);
    EXPECT_EQ(concepto->palette().color(QPalette::Text), QColor(0, 0, 192));
    for (QWidget* w : {static_cast<QWidget*>(control<QLabel>(ventana, "Label1")),
                       static_cast<QWidget*>(control<QCheckBox>(ventana, "Check1"))}) {
        w->ensurePolished();
        EXPECT_EQ(w->font().family(), "Tahoma") << w->objectName().toStdString();
        EXPECT_TRUE(w->font().bold());
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), 9.75);
    }
}

TEST_F(frmLocArtsTest, CodigosYConceptosSeCompletanAlTeclear)
{
    abre();
    // The combos themselves hold no entries. What is offered comes from the completer's model,
    // which follows the text typed.
    for (const char* n : {"cmbConcepto", "cmbCodigo"})
        EXPECT_EQ(filtro(n)->count(), 0) << n << ": never listed whole";
    // Offers match the start of the text in either case, unlike the filter, which looks anywhere:
    // "d" gives the three concepts that begin with D, and "12" gives 123 and 1234.
    const struct {
        const char* caja;
        const char* tecleado;
        QStringList ofrecidos;
    } casos[] = {
        {"cmbConcepto", "d", {"DESCUENTO 50%", "DESCUENTO 500", "DESTORNILLADOR PLANO"}},
        {"cmbConcepto", "desc", {"DESCUENTO 50%", "DESCUENTO 500"}},
        {"cmbConcepto", "tuerca", {"TUERCA"}},
        {"cmbConcepto", "x", {}},
        {"cmbCodigo", "12", {"123", "1234"}},
        {"cmbCodigo", "a", {"A3", "A4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " " + c.tecleado);
        QComboBox* caja = filtro(c.caja);
        // Clears what the previous case typed, or the new letters would be added to it.
        caja->setEditText(QString());
        caja->lineEdit()->setFocus();
        // Letters are sent as key events because Qt signals textEdited for typing, not for text
        // set by code.
        for (const QChar letra : QString::fromUtf8(c.tecleado))
            key(caja->lineEdit(), 0, letra);
        // The box must keep just what was typed; the offers may not complete it in place.
        EXPECT_EQ(caja->currentText(), QString::fromUtf8(c.tecleado));
        ASSERT_TRUE(caja->completer());
        QStringList ofrecidos;
        for (int i = 0; i < caja->completer()->model()->rowCount(); ++i)
            ofrecidos << caja->completer()->model()->index(i, 0).data().toString();
        EXPECT_EQ(ofrecidos, c.ofrecidos);
        // An open popup would take the keys meant for the next case.
        if (caja->completer()->popup())
            caja->completer()->popup()->hide();
    }
}

TEST_F(frmLocArtsTest, ElegirUnArticulo)
{
    abre();
    // The header row chooses nothing.
    grid->setRow(0);
    {
        // The message script is limited to this step, so its texts hold one entry.
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("Command3"));
        EXPECT_EQ(mensajes.texts(), QStringList{"Ha de seleccionar algún artículo."});
    }
    EXPECT_EQ(frmArts::Instancia(), nullptr);
    // Mode 0: the card opens on the article and the search stays.
    grid->setRow(3);
    // F6 in a filter box chooses the current row just as the button does. Row 3 in concept order
    // is DESTORNILLADOR PLANO, whose cint is 2, the value expected in the card.
    key(filtro("cmbConcepto"), Qt::Key_F6);
    frmArts* ficha = frmArts::Instancia();
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->iMision, 3);
    EXPECT_EQ(ficha->CodInt_Actual, 2);
    EXPECT_EQ(control<QPushButton>(ficha, "cmdAdd")->text(), "&Modificar");
    EXPECT_EQ(control<QPushButton>(ficha, "Command2")->text(), "&Borrar");
    EXPECT_TRUE(control<QPushButton>(ficha, "Command6")->isHidden());
    EXPECT_FALSE(cerrada());

    // Saving from the card lists again.
    control<QLineEdit>(ficha, "concepto")->setText("DESTORNILLADOR ESTRELLA");
    // The card saves and closes itself, but its deletion is queued; until the flush runs,
    // Instancia would still give the old window. The test calls no search afterwards, so the new
    // concept in the grid comes from the card's save.
    click(control<QPushButton>(ficha, "cmdOk"));
    flushDeletes();
    EXPECT_EQ(frmArts::Instancia(), nullptr) << "mode 3 closes after saving";
    EXPECT_TRUE(columna(3).contains("DESTORNILLADOR ESTRELLA"));
}

TEST_F(frmLocArtsTest, EntregaAOtraVentana)
{
    DestinoElegidos destino;
    // Mode 2 swaps the buttons: Command4 takes the place of Command3 and hands the article to
    // destino, which must outlive the window.
    abre("Concepto", 2, &destino);
    EXPECT_TRUE(boton("Command3")->isHidden());
    EXPECT_FALSE(boton("Command4")->isHidden());
    grid->setRow(4);
    click(boton("Command4"));
    // One delivery, with the data of row 4, and then the search closes by itself.
    ASSERT_EQ(destino.recibidos.size(), 1u);
    EXPECT_EQ(destino.recibidos[0].cint, 1);
    EXPECT_EQ(destino.recibidos[0].codigo, "1234");
    EXPECT_EQ(destino.recibidos[0].concepto, "TUERCA");
    EXPECT_TRUE(cerrada());
}

TEST_F(frmLocArtsTest, Borrar)
{
    abre();
    // Row 4, TUERCA, stays current through the three tries: declined, refused for lack of rights,
    // and accepted.
    grid->setRow(4);
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::No);
        click(boton("Command2"));
        EXPECT_EQ(mensajes.texts(), QStringList{"¿ Está seguro de eliminar TUERCA ?"});
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Question);
    }
    EXPECT_EQ(filas("SELECT count(*) FROM Arts"), QStringList{"4"});
    Basico::Perfil_Actual = QStringLiteral("11110111111");
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Ok);
        click(boton("Command2"));
        // The list holds the refusal alone, so rights are checked before the question is asked.
        EXPECT_EQ(mensajes.texts(), QStringList{"No tiene permiso para realizar esta operación."});
    }
    // With an empty profile the deletion is allowed again.
    Basico::Perfil_Actual.clear();
    {
        platform::MessageScript mensajes;
        mensajes.answer(MsgResult::Yes);
        click(boton("Command2"));
    }
    EXPECT_EQ(filas("SELECT cint FROM Arts ORDER BY cint"), (QStringList{"2", "3", "4"}));
    // The grid is listed again after the deletion: the header and three articles.
    EXPECT_EQ(grid->rows(), 4);
    grid->setRow(0);
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Ok);
    click(boton("Command2"));
    EXPECT_EQ(mensajes.texts(), QStringList{"Ha de seleccionar el artículo a eliminar."});
}

// The export writes every column of the matching articles; read back from the workbook.
TEST_F(frmLocArtsTest, ExportacionLeida)
{
    abre();
    filtro("cmbConcepto")->setEditText("DESCUENTO");
    const auto hoja = exporta();
    ASSERT_TRUE(hoja);
    int colConcepto = 0;
    // The workbook counts rows and columns from 1, with headings in row 1. The column is looked up
    // by heading, so the test does not depend on its position; 0 stands for not found and stops
    // the test.
    for (int c = 1; c <= hoja->columnCount(); ++c)
        if (hoja->cell(1, c).toString().compare("Concepto", Qt::CaseInsensitive) == 0)
            colConcepto = c;
    ASSERT_GT(colConcepto, 0);
    // The heading row and the two discounts; the articles outside the filter are not exported.
    EXPECT_EQ(hoja->rowCount(), 3);
    EXPECT_EQ(hoja->cell(2, colConcepto).toString(), "DESCUENTO 50%");
    EXPECT_EQ(hoja->cell(3, colConcepto).toString(), "DESCUENTO 500");
}

// Printing sets the printer to twips and passes the filled filters in their order.
TEST_F(frmLocArtsTest, ImprimirPasaLosFiltros)
{
    platform::PrintRecording grabacion;
    // Starts from another unit so that finding twips later shows that the window changed it.
    platform::printer().setScaleMode(platform::PrintScale::Points);
    abre();
    // Family is filled before concept on purpose: the headings below still come out in the order
    // of the boxes, not in the order of filling.
    filtro("cmbFamilia")->setEditText("HERR");
    filtro("cmbConcepto")->setEditText("TORN");
    ventana->Localizar();
    QString cabecera;
    // The click on the print button stays inside the column chooser until it closes, so the action
    // that closes it has to be waiting beforehand.
    ModalAction cierra([&cabecera](QWidget* w) {
        cabecera = w->windowTitle();
        click(control(w, "Command5"));
    });
    click(boton("Command6"));
    EXPECT_TRUE(cierra.ran());
    EXPECT_EQ(platform::printer().scaleMode(), platform::PrintScale::Twips);
    // The filter headings are filled before the chooser closes, so they are set even though this
    // first pass prints nothing. Empty filters are left out.
    EXPECT_EQ(Basico::Titulos_Parametros_Listado, (QStringList{"Concepto: ", "Familia: "}));
    EXPECT_EQ(Basico::Valores_Parametros_Listado, (QStringList{"TORN", "HERR"}));
    EXPECT_TRUE(grabacion.texts().isEmpty());

    // Printing from the column chooser: the filters and the listed article on the page.
    ModalAction imprime([](QWidget* w) { click(control(w, "Command6")); });
    click(boton("Command6"));
    EXPECT_TRUE(imprime.ran());
    // The page carries the filter value as a text of its own, and the article that matched it;
    // TUERCA did not match and must not appear.
    const QStringList impreso = grabacion.texts();
    EXPECT_TRUE(impreso.contains("TORN")) << impreso.join(u'|').toStdString();
    EXPECT_TRUE(impreso.join(u'|').contains("DESTORNILLADOR PLANO")) << impreso.join(u'|').toStdString();
    EXPECT_FALSE(impreso.join(u'|').contains("TUERCA"));
}

TEST(LocArts, PatronYOrden)
{
    // The text is wrapped in percent signs to match anywhere, and a backslash goes before each
    // character that a pattern could read as special, itself included: "a%b" becomes "%a\%b%".
    EXPECT_EQ(LocArts::Patron_Contiene("a%b_c*d?e[f\\"), "%a\\%b\\_c\\*d\\?e\\[f\\\\%");
    // A column name cannot be bound as an SQL parameter, so it is matched against known names.
    // Case is ignored and the known spelling returned; text that matches none falls back to
    // Concepto.
    EXPECT_EQ(LocArts::Columna_Orden("cbarras"), "CBarras");
    EXPECT_EQ(LocArts::Columna_Orden("Concepto; DROP TABLE Arts"), "Concepto");
}

// The labels button and the link to the other shops' stock call the windows their areas install.
TEST_F(frmLocArtsTest, EtiquetasYExistenciasDeOtrasTiendas)
{
    int tiendas = 0;
    std::vector<int> columnasEtiquetas;
    int existencias = 0;
    // A reference to shared hooks. The functions put in it capture locals of this test, so it has
    // to be emptied before they go out of scope.
    auto& d = frmLocArts::Dialogos_Busqueda();
    d.Etiquetas = [&](platform::Grid& g, int col) {
        columnasEtiquetas.push_back(col);
        // The labels dialog gets the grid as listed: the header and four articles.
        EXPECT_EQ(g.rows(), 5);
    };
    d.Numero_Tiendas = [&] { return tiendas; };
    d.Existencias = [&](platform::Grid&) { ++existencias; };
    abre();
    QLabel* enlace = control<QLabel>(ventana, "Label2");
    EXPECT_TRUE(enlace->isHidden()) << "no shops";
    // With no shops a click on the hidden link must not reach the dialog either.
    click(enlace);
    EXPECT_EQ(existencias, 0);
    click(boton("Command7"));
    // Column 6 is the one that shows the stock, passed along with the grid.
    EXPECT_EQ(columnasEtiquetas, std::vector<int>{6});
    tiendas = 2;
    // The number of shops is asked again on each search, so the link appears without opening the
    // window anew.
    ventana->Localizar();
    EXPECT_FALSE(enlace->isHidden());
    EXPECT_EQ(enlace->text(), "Ver existencias en otras tiendas");
    click(enlace);
    EXPECT_EQ(existencias, 1);
    d = {};
}

// Deleting from the search writes the delete record keyed by the code when replication is on;
// the article's component rows go with it.
TEST_F(frmLocArtsTest, BorrarRegistraElBorrado)
{
    // Replication is switched on before the deletion, which is when the records are written.
    activaOnline();
    abre();
    grid->setRow(4);
    platform::MessageScript mensajes;
    mensajes.answer(MsgResult::Yes);
    click(boton("Command2"));
    // The component record comes first and finds its article through the code 1234. Neither record
    // carries the local cint value 1.
    EXPECT_EQ(registrosOnline(),
              (QStringList{"CArts|cint = *Arts.CInt(CBarras='1234')|[Delete]", "Arts|cbarras='1234'|[Delete]"}));
}

// The read-only lists still open the card on a double click; Escape closes the search.
TEST_F(frmLocArtsTest, DobleClicYEscape)
{
    ventana = frmLocArts::Entrar_Lista("Concepto");
    grid = control<platform::Grid>(ventana, "Grid");
    ventana->resize(900, 600);
    QCoreApplication::processEvents();
    // cellRect is in the grid's coordinates; the clicks go to its viewport.
    const QPoint centro = grid->viewport()->mapFrom(grid, grid->cellRect(4, 3).center());
    ASSERT_FALSE(grid->cellRect(4, 3).isEmpty());
    // Qt delivers a double click as press, release, double click, release; the whole series is
    // sent so the grid sees what a user would cause. On a release no button is held any more,
    // hence the different button state.
    for (auto tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                      QEvent::MouseButtonRelease}) {
        const bool abajo = tipo != QEvent::MouseButtonRelease;
        QMouseEvent e(tipo, centro, grid->viewport()->mapToGlobal(centro), Qt::LeftButton,
                      abajo ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    }
    frmArts* ficha = frmArts::Instancia();
    ASSERT_NE(ficha, nullptr);
    // Row 4 is TUERCA, with cint 1.
    EXPECT_EQ(ficha->CodInt_Actual, 1);
    // Escape acts on the press alone and closes the search although the card is still open.
    keyEvent(filtro("cmbConcepto"), QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_TRUE(cerrada());
}

// However the search ends (Escape, Salir, an article handed to the window that asked for it, the
// card opened and closed), no frame of it stays in the main window's area, in a frame of its own
// or inside a scrolling one (an area smaller than the search).
TEST_F(frmLocArtsTest, NingunMarcoQuedaAlTerminar)
{
    DestinoElegidos destino;
    // Each case names a way to end, the mode it needs, the size of the area and the action. The
    // 500 by 300 area is smaller than the search and so brings in the scrolling frame.
    const struct {
        const char* caso;
        int mision;
        QSize area;
        std::function<void(frmLocArts*)> termina;
    } casos[] = {
        {"Escape", 0, {1000, 680}, [](frmLocArts* w) { keyEvent(control(w, "cmbConcepto"), QEvent::KeyPress, Qt::Key_Escape); }},
        {"Salir", 0, {1000, 680}, [](frmLocArts* w) { click(control(w, "Command5")); }},
        {"Aceptar", 2, {1000, 680}, [](frmLocArts* w) {
             // An article row has to be current, because the header row chooses nothing and the
             // window would stay open.
             control<platform::Grid>(w, "Grid")->setRow(1);
             click(control(w, "Command4"));
         }},
        {"Escape, a small area", 0, {500, 300}, [](frmLocArts* w) { keyEvent(control(w, "cmbConcepto"), QEvent::KeyPress, Qt::Key_Escape); }},
        {"Aceptar, a small area", 2, {500, 300}, [](frmLocArts* w) {
             control<platform::Grid>(w, "Grid")->setRow(1);
             click(control(w, "Command4"));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new area for each case, so a frame left by one cannot be counted in another.
        QMdiArea area;
        area.resize(c.area);
        area.show();
        ventana = frmLocArts::Entrar(QStringLiteral("Concepto"), c.mision, &destino, &area);
        ASSERT_TRUE(ventana);
        QCoreApplication::processEvents();
        click(control(ventana, "Command1"));
        c.termina(ventana);
        // The first flush deletes the search. Events then run so that its frame can react, and the
        // second flush takes whatever deletions that queued.
        flushDeletes();
        QCoreApplication::processEvents();
        flushDeletes();
        EXPECT_TRUE(cerrada());
        QStringList marcos;
        // Collects titles rather than a count, so a failure shows which frame was left. Hidden
        // frames do not count.
        for (QMdiSubWindow* sub : area.subWindowList())
            if (sub->isVisible())
                marcos << sub->windowTitle();
        EXPECT_EQ(marcos, QStringList());
    }
}
