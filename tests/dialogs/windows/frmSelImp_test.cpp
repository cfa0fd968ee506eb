/*
 * Checks the windows that choose which columns of an article, customer or supplier list are
 * printed, and the printout that follows. A test fills a database and a search grid, registers a
 * ModalAction, and calls Entrar, which blocks in the modal window while the action ticks boxes and
 * presses a button. The ticks go to an .Ini file in the data folder, and the pages go to a
 * PrintRecording whose texts, boxes and positions are then examined. The action and the recording
 * must therefore exist before Entrar is called. The filter captions, the active currency and the
 * clock are global state, which DatosListados sets afresh for each test.
 */
#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/SelImp.h"
#include "dialogs/windows/frmSelImp.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/listado.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

using platform::PrintedItem;
using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;
using Kind = platform::PrintedItem::Kind;

namespace {

// The date the fixture's clock is set to, in the day/month/year form the page headings print.
const QString kFechaListado = QStringLiteral("07/03/2024");

// A data folder with "Ventas.mdb" in its current layout, the clock on 7 March 2024 and no
// filters left by an earlier list.
struct DatosListados : testing_support::TempDataFolder {
    // The clock must be fixed before a list is printed, since the headings carry the date.
    // Currency "1" is the starting point, and a test for the second currency changes it after
    // building the fixture.
    DatosListados()
    {
        db = platform::Database::create(file("Ventas.mdb"));
        // The chain stops at the first step that fails, so nothing is called on a null database
        // and no commit follows a failed creation. EXPECT is used because the ASSERT macros return
        // from the function, which a constructor doesn't allow.
        EXPECT_TRUE(db && db->beginWrite() && Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual()) && db->commit());
        platform::Clock::set(QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Titulos_Parametros_Listado.clear();
        Basico::Valores_Parametros_Listado.clear();
    }
    // The fixed clock is global, so without this the tests that run later would still see 7 March
    // 2024.
    ~DatosListados() { platform::Clock::reset(); }

    // A failed ASSERT here leaves only this helper. The test is marked as failed but carries on
    // with its next statement.
    void ejecuta(const QString& sql, const QVariantList& valores = {})
    {
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(sql, valores)) << db->lastError().toStdString();
    }
    // The bar code is "C" plus the key, so a printed "C1" can be told from the key "1" in the
    // grid. Prices in the second currency are double the first: 10.125 and 12.25 are stored there
    // as 20.25 and 24.5. That lets a test see which currency was read.
    void articulo(int cint, const QString& concepto, double pvp = 0, double pvpImp = 0)
    {
        ejecuta(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Marca, PVPMon1, PVPTickets1, PVPMon2, "
                               "PVPTickets2, Existencias) VALUES (?, ?, ?, 'Acme', ?, ?, ?, ?, 4)"),
                {cint, QStringLiteral("C%1").arg(cint), concepto, pvp, pvpImp, pvp * 2, pvpImp * 2});
    }
    // A missing file comes back as the single line "no file", so it can't be mistaken for a file
    // that exists and is empty.
    QStringList marcas(const QString& fichero) const
    {
        return platform::readLines(file(fichero)).value_or(QStringList({"no file"}));
    }
    // Members are destroyed before base classes, so the database goes before the temporary folder
    // that holds its file.
    std::unique_ptr<platform::Database> db;
};

// A search list: row 0 the titles, column 1 of each row the key of its record.
void llenaBusqueda(platform::Grid& grid, const QStringList& claves)
{
    // One row more than there are keys, for the titles. An empty key list still leaves a grid with
    // its title row.
    grid.setRows(int(claves.size()) + 1);
    grid.setCols(3);
    grid.setTextMatrix(0, 1, QStringLiteral("Código"));
    for (int r = 0; r < claves.size(); ++r)
        grid.setTextMatrix(r + 1, 1, claves[r]);
}

QCheckBox* casillaSelImp(QWidget* w, int k)
{
    // The boxes are found by an object name that holds their index, such as "ch(0)" for the first.
    return control<QCheckBox>(w, QStringLiteral("ch(%1)").arg(k));
}

// Texts are trimmed so that tests can compare words without the padding or trailing blanks they
// are printed with.
QStringList textosDe(const platform::PrintRecording& grabacion)
{
    QStringList textos;
    for (const QString& t : grabacion.texts())
        textos << t.trimmed();
    return textos;
}

// Gives the first text equal to the one sought once trimmed, or null if none was printed. The
// pointer leads into the recording's own items, so use it while the recording lives and before
// more is printed.
const PrintedItem* impreso(const platform::PrintRecording& grabacion, const QString& texto)
{
    for (const PrintedItem& i : grabacion.items())
        if (i.kind == Kind::Text && i.text.trimmed() == texto)
            return &i;
    return nullptr;
}

// The titles of the list columns, as printed in their grey boxes (bold texts under a filled box).
QStringList titulosColumnas(const platform::PrintRecording& grabacion, int pagina = 1)
{
    QStringList titulos;
    const auto& items = grabacion.items();
    // The bound is written i + 2 < size because size() - 2 would wrap to a huge number on a
    // recording of fewer than two items. A title is the text found two items after its filled box,
    // and only the box is checked for the page.
    for (size_t i = 0; i + 2 < items.size(); ++i)
        if (items[i].kind == Kind::FilledBox && items[i].page == pagina && items[i + 2].kind == Kind::Text)
            titulos << items[i + 2].text;
    return titulos;
}

} // namespace

// The numbers are not those of Qt::CheckState: here 1 is ticked and 2 is grey, while Qt has 2 for
// checked and 1 for partially checked. The file is rewritten for each case and read straight
// through Lee_Marcas, with no window.
TEST(SelImp, TicksFileReadAsTheWindowReadsIt)
{
    DatosListados datos;
    const QString fichero = datos.file("SelImpArts.Ini");
    SelImp::Marcas todas;
    todas.fill(1);
    EXPECT_EQ(SelImp::Lee_Marcas(fichero), todas);   // created on first use
    // A missing file is created with all eleven boxes ticked. That differs from an empty file,
    // which the cases below read as all clear.
    EXPECT_EQ(testing_support::readFile(fichero), QByteArray(" 1 \r\n").repeated(11));

    const struct {
        const char* contenido;
        SelImp::Marcas marcas;
    } casos[] = {
        {"1\r\n0\r\n", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},          // missing lines take the last value
        {" 0 \r\n 1 \r\n", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {" 2 \r\nabc\r\n7\r\n1\r\n", {2, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1}},   // no number: the last; 7: clear
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"1\n1\n0\n1\n1\n1\n1\n1\n1\n1\n0\n1\n", {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0}},   // LF lines, extra lines
    };
    for (const auto& c : casos) {
        // In the third case " 2 " gives 2, "abc" repeats that 2, 7 falls outside the known states
        // and gives 0, and the 1 then fills the remaining places. An empty file has no last value
        // to repeat, so the result is all 0. In the last case the twelfth line is ignored.
        testing_support::writeFile(fichero, c.contenido);
        EXPECT_EQ(SelImp::Lee_Marcas(fichero), c.marcas) << c.contenido;
    }
}

TEST(SelImp, RowHeightCountsEveryTextAsTheListPrintsIt)
{
    // A measure of exactly 100 twips per character keeps the expected line counts independent of
    // the fonts installed.
    const Maquetacion::Medida fija = [](const QString& t) { return 100.0 * t.size(); };
    const std::vector<SelImp::Columna> columnas = {
        {"EMail", 1000, "EMail", SelImp::Forma::Texto}, {"PVP", 500, "PVPMon1", SelImp::Forma::Numero}};
    const struct {
        QStringList celdas;
        int lineas;
    } casos[] = {
        {{"abcdefghijklmnop", "1"}, 3},   // pieces of seven within 850 twips
        {{"corto", "123456789012"}, 1},   // numbers stay on one line
        {{"", ""}, 1},
        {{"uno dos tres cuatro"}, 3},
    };
    // The row takes the height of its tallest cell. "uno dos tres cuatro" breaks at its blanks
    // into "uno dos", "tres" and "cuatro", since "tres cuatro" would need 1100 twips. That case
    // also has one cell for two columns, and an empty row still counts as one line.
    for (const auto& c : casos)
        EXPECT_EQ(SelImp::Lineas_Fila(c.celdas, columnas, fija), c.lineas) << c.celdas.join('|').toStdString();
}

TEST(frmSelImpArts, FirstUseTicksEveryBoxAndPrintsTheChosenColumns)
{
    DatosListados datos;
    datos.articulo(1, QStringLiteral("Tornillo de acero"), 12.5, 15.5);
    datos.articulo(2, QStringLiteral("Tuerca"), 0.1, 0.12);
    platform::Grid grid;
    // The grid holds record keys, not the data to print, so each row is looked up in the database.
    // Only keys 1 and 2 exist in Arts.
    llenaBusqueda(grid, {"1", "99", "abc", "", "2"});   // 99 and the others find no article
    Basico::Titulos_Parametros_Listado = QStringList({"Concepto: ", "Familia: "});
    Basico::Valores_Parametros_Listado = QStringList({"tor", "Ferretería"});
    platform::PrintRecording grabacion;

    ModalAction accion([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmSelImpArts");
        EXPECT_EQ(w->windowTitle(), "Impresión Artículos");
        EXPECT_EQ(control<QLabel>(w, "Label1")->text(), "Seleccione los campos que desea imprimir:");
        const char* titulos[] = {"Código", "Concepto", "Marca", "Familia", "Proveedor", "Base PVP", "Base PVP + Imp. ",
                                 "Base Precio Coste", "Base Precio Coste + Imp. ", "Existencias",
                                 "Existencias Mínimas"};
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(casillaSelImp(w, k)->text(), QString::fromUtf8(titulos[k]));
            EXPECT_TRUE(casillaSelImp(w, k)->isChecked()) << k;
        }
        // Unticking these five leaves boxes 0, 1, 5, 6, 9 and 10, which are the six columns and
        // the six " 1 " lines checked after the window closes.
        for (int k : {2, 3, 4, 7, 8})
            click(casillaSelImp(w, k));
        click(control(w, "Command6"));
    });
    // The last argument matches the number of filter captions set above: 2 here, 0 in lists
    // without filters and 5 in the long list.
    frmSelImpArts::Entrar(grid, QStringLiteral("Localización de Artículos"), 2);
    // The checks inside the action count for nothing if no window opened, so the test makes sure
    // that it ran.
    EXPECT_TRUE(accion.ran());

    EXPECT_EQ(datos.marcas("SelImpArts.Ini"),
              QStringList({" 1 ", " 1 ", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", " 0 ", " 0 ", " 1 ", " 1 "}));
    EXPECT_EQ(titulosColumnas(grabacion), QStringList({"Código", "Concepto", "PVP", "PVP+Imp.", "Exist.", "Mín."}));
    const QStringList textos = textosDe(grabacion);
    EXPECT_TRUE(textos.contains("Vendaro - Localización de Artículos - " + kFechaListado + " - Pág. 1.A"));
    // The price without tax is printed as stored, 12.5, while the price with tax is padded to two
    // decimals, 15.50.
    for (const char* celda : {"C1", "Tornillo de acero", "12.5", "15.50", "4", "C2", "Tuerca", "0.1", "0.12"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(celda))) << celda;
    EXPECT_EQ(textos.filter(QStringLiteral("C9")).size(), 0);
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);   // given back
    EXPECT_EQ(impreso(grabacion, "Tuerca")->font.name, "Courier New");

    // Filter lines: captions in bold from x = 1000, each value right after its caption.
    const PrintedItem* titulo = impreso(grabacion, "Familia:");
    const PrintedItem* valor = impreso(grabacion, QString::fromUtf8("Ferretería"));
    ASSERT_TRUE(titulo && valor);
    EXPECT_TRUE(titulo->font.bold);
    EXPECT_FALSE(valor->font.bold);
    EXPECT_DOUBLE_EQ(titulo->x, 1000);
    // Caption and value are separate texts in different fonts, so the value has to start where the
    // bold caption ends, within rounding.
    EXPECT_NEAR(valor->x, titulo->x2, 0.01);
    EXPECT_DOUBLE_EQ(valor->y, titulo->y);
    EXPECT_GT(impreso(grabacion, "C1")->y, valor->y);   // the table under them
}

TEST(frmSelImpArts, SecondCurrencyAndWrappedConcepts)
{
    DatosListados datos;
    Basico::Moneda_Activa = QStringLiteral("2");
    const QString largo = QStringLiteral("Juego de destornilladores de precisión con mango ergonómico y estuche");
    datos.articulo(1, largo, 10.125, 12.25);
    datos.articulo(2, QStringLiteral("Tuerca"), 1, 2);
    // Only eight lines, with 1 for boxes 0, 1, 5 and 6. The last line is 0, so boxes 8 to 10 stay
    // clear and four columns are printed.
    testing_support::writeFile(datos.file("SelImpArts.Ini"), " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n");
    platform::Grid grid;
    llenaBusqueda(grid, {"1", "2"});
    platform::PrintRecording grabacion;
    ModalAction accion([](QWidget* w) { click(control(w, "Command6")); });
    frmSelImpArts::Entrar(grid, QStringLiteral("Artículos"), 0);

    // The boxes after the file's last line take its value: clear.
    EXPECT_EQ(titulosColumnas(grabacion), QStringList({"Código", "Concepto", "PVP", "PVP+Imp."}));
    const QStringList textos = textosDe(grabacion);
    EXPECT_TRUE(textos.contains("20.25")) << textos.join('|').toStdString();   // PVPMon2
    EXPECT_TRUE(textos.contains("24.50"));   // PVPTickets2
    // 12.25 is the first currency's price with tax, so finding it would mean that the wrong price
    // columns were read.
    EXPECT_FALSE(textos.contains("12.25"));

    // The concept wraps within its 3500 twips; the row is as high as its lines.
    platform::Printer& p = grabacion.printer();
    // The height is measured in the font the list prints with, otherwise the expected row height
    // below would be off.
    p.setFont({QStringLiteral("Courier New"), 10, false, false, false});
    const double h = p.textHeight(QStringLiteral("A"));
    int lineas = 0;
    // Starts above any real position, so the first piece found replaces it.
    double arriba = 1e9;
    // Pieces of the wrapped concept are recognised by being part of the long text. The limit on x
    // leaves out short texts from the code column that might also occur in it.
    for (const PrintedItem& i : grabacion.items())
        if (i.kind == Kind::Text && largo.contains(i.text.trimmed()) && i.x > 2000) {
            ++lineas;
            arriba = std::min(arriba, i.y);
            // The right edge is the left margin of 400, the code column of 2000 and the concept's
            // 3500, less 75 of inner margin, plus 1 for rounding: 5826.
            EXPECT_LE(i.x2, 400 + 2000 + 3500 - 75 + 1) << i.text.toStdString();
        }
    ASSERT_GE(lineas, 3);
    // Each line takes 1.4 times the text height, so a concept of three lines pushes the next row
    // down by 4.2 heights.
    EXPECT_NEAR(impreso(grabacion, "Tuerca")->y - arriba, 1.4 * h * lineas, 0.01);
}

TEST(frmSelImpArts, LongListPagesAndParts)
{
    DatosListados datos;
    QStringList claves;
    // The seventy inserts share one transaction, which must be committed before the list is
    // printed.
    ASSERT_TRUE(datos.db->beginWrite());
    for (int i = 1; i <= 70; ++i) {
        // Two digits with a leading zero, as in "Artículo 07". The same expression builds the
        // expected list further down, so both must change together.
        datos.articulo(i, QStringLiteral("Artículo %1").arg(i, 2, 10, QLatin1Char('0')), i);
        claves << QString::number(i);
    }
    ASSERT_TRUE(datos.db->commit());
    platform::Grid grid;
    llenaBusqueda(grid, claves);
    Basico::Titulos_Parametros_Listado = QStringList({"A: ", "B: ", "C: ", "D: ", "E: "});
    Basico::Valores_Parametros_Listado = QStringList({"1", "2", "3", "4", "5"});
    platform::PrintRecording grabacion;
    ModalAction accion([](QWidget* w) { click(control(w, "Command6")); });
    frmSelImpArts::Entrar(grid, QStringLiteral("Artículos"), 5);

    // Every page of rows in two sheets (the eleven columns do not fit across), each titled.
    std::map<int, QStringList> porPagina;   // sheet -> concepts
    int paginas = 0;
    for (const PrintedItem& i : grabacion.items()) {
        if (i.kind != Kind::Text)
            continue;
        if (i.text.startsWith(QStringLiteral("Artículo ")))
            porPagina[i.page] << i.text.trimmed();
        const QString prefijo = "Vendaro - Artículos - " + kFechaListado + " - Pág. ";
        if (i.text.startsWith(prefijo)) {
            // Two sheets make one page: sheets 1 and 2 are 1.A and 1.B, sheet 3 is 2.A.
            const int n = (i.page + 1) / 2;
            EXPECT_EQ(i.text, prefijo + QString::number(n) + (i.page % 2 ? ".A" : ".B"));
            paginas = std::max(paginas, n);
        }
    }
    ASSERT_GE(paginas, 3);
    EXPECT_EQ(grabacion.printer().documentsEnded(), 1);
    QStringList todos;
    // The map is ordered by sheet, so joining its lists gives the concepts in the order they were
    // printed. A row lost or repeated at a page break would show in the comparison with esperados.
    for (const auto& [hoja, conceptos] : porPagina) {
        EXPECT_EQ(hoja % 2, 1) << "concepts print on the first sheet of each page";
        todos += conceptos;
    }
    QStringList esperados;
    for (int i = 1; i <= 70; ++i)
        esperados << QStringLiteral("Artículo %1").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(todos, esperados);   // each once, in order
    EXPECT_LT(porPagina[1].size(), porPagina[3].size());   // the filters take room on the first
    // The second sheet carries the last four of the eleven columns. All are ticked because this
    // folder had no ticks file.
    EXPECT_EQ(titulosColumnas(grabacion, 2), QStringList({"P.Coste", "P.Coste+Imp", "Exist.", "Mín."}));
}

TEST(frmSelImpClis, CustomersByCodeWithEveryColumnAndTheSellerList)
{
    DatosListados datos;
    // This setting is what makes the customer window offer "Código y nombre"; with the settings
    // emptied at the end of the test, the same box reads just "Nombre". The list is global and is
    // also saved, so it is put back by hand and not by the temporary folder.
    ConfGral::Elementos_Conf_Gral() = {{2, 2, "1"}};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    datos.ejecuta(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Fax, EMail) VALUES "
                                 "('V1', 'Cliente Uno', '910000000', 'uno@example.com')"));
    // The seller has the same code as the customer, so one grid serves both lists and the name
    // printed tells which table was read.
    datos.ejecuta(QStringLiteral("INSERT INTO Vendedores (Codigo, Nombre, Calle) VALUES ('V1', 'Ana Vendedora', 'Mayor, 1')"));
    platform::Grid grid;
    llenaBusqueda(grid, {"V1"});
    {
        platform::PrintRecording grabacion;
        ModalAction accion([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Impresión de Clientes");
            EXPECT_EQ(control<QLabel>(w, "Label1")->text(), "Seleccione los campos que desea imprimir:");
            EXPECT_EQ(casillaSelImp(w, 0)->text(), "Código y nombre");
            EXPECT_EQ(casillaSelImp(w, 1)->text(), "N.i.F. / C.I.F.");
            EXPECT_FALSE(casillaSelImp(w, 10)->isChecked());   // "E. mail" opens clear
            click(casillaSelImp(w, 10));
            click(control(w, "Command6"));
        });
        frmSelImpClis::Entrar(grid, QStringLiteral("Localización de Clientes"), 0);
        // Twelve columns, every one printed.
        QStringList titulos = titulosColumnas(grabacion, 1) + titulosColumnas(grabacion, 2);
        // Eleven boxes give twelve columns, because the first box stands for both code and name.
        // The columns are spread over two sheets, whose titles are joined here.
        EXPECT_EQ(titulos, QStringList({"Código", "Nombre", "Dni", "Calle", "Población", "Provincia", "CPostal",
                                        "Tfno1", "Tfno2", "Movil", "Fax", "EMail"}));
        EXPECT_TRUE(textosDe(grabacion).contains("Cliente Uno"));
        // The address is wider than its column: cut into lines that the row makes room for.
        const PrintedItem* arroba = nullptr;
        for (const PrintedItem& i : grabacion.items())
            if (i.kind == Kind::Text && i.text.startsWith(QStringLiteral("uno@")))
                arroba = &i;
        ASSERT_NE(arroba, nullptr);
        // The pieces are joined without a separator, so the address is found only if no character
        // was lost at the cuts.
        EXPECT_TRUE(textosDe(grabacion).join(QString()).contains("uno@example.com"));
        double bajo = 0;
        // Finds the bottom of the cell: the lowest edge among the boxes on that page whose top is
        // level with the first piece.
        for (const PrintedItem& i : grabacion.items())
            if (i.kind == Kind::Box && i.page == arroba->page && qAbs(i.y - arroba->y) < 0.01)
                bajo = std::max(bajo, i.y2);
        double ultima = 0;
        // Finds the bottom of the last piece. The list has a single row, so texts at the same x
        // from there down belong to this cell.
        for (const PrintedItem& i : grabacion.items())
            if (i.kind == Kind::Text && i.page == arroba->page && i.x == arroba->x && i.y >= arroba->y)
                ultima = std::max(ultima, i.y2);
        EXPECT_GT(ultima, arroba->y2);   // more than one line
        EXPECT_LE(ultima, bajo + 0.01);
    }
    EXPECT_EQ(datos.marcas("SelImpClis.Ini"), QStringList(11, " 1 "));
    {
        // The seller list reads the sellers.
        platform::PrintRecording grabacion;
        ModalAction accion([](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), "Impresión de Vendedores");
            EXPECT_EQ(casillaSelImp(w, 0)->text(), "Código y nombre");
            click(control(w, "Command6"));
        });
        // The final true switches the window from customers to sellers.
        frmSelImpClis::Entrar(grid, QStringLiteral("Localización de Dependientes"), 0, true);
        const QStringList textos = textosDe(grabacion);
        EXPECT_TRUE(textos.contains("Ana Vendedora")) << textos.join('|').toStdString();
        EXPECT_TRUE(textos.contains("Mayor, 1"));
        EXPECT_FALSE(textos.contains("Cliente Uno"));
        EXPECT_TRUE(textos.contains("Vendaro - Localización de Dependientes - " + kFechaListado + " - Pág. 1.A"));
    }
    ConfGral::Elementos_Conf_Gral() = {};
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    // No recording is set up here, because Esc closes the window without printing.
    ModalAction sinCodigo([](QWidget* w) {
        EXPECT_EQ(casillaSelImp(w, 0)->text(), "Nombre");
        key(w, Qt::Key_Escape);
    });
    frmSelImpClis::Entrar(grid, QStringLiteral("Clientes"), 0);
    EXPECT_TRUE(sinCodigo.ran());
}

TEST(frmSelImpProvs, SuppliersByNameEvenWithAnApostrophe)
{
    DatosListados datos;
    // The name is bound as a parameter, so its apostrophe doesn't end the SQL text. Suppliers are
    // looked up by this name, and the list must find the row in spite of the apostrophe.
    datos.ejecuta(QStringLiteral("INSERT INTO Proveedores (Proveedor, Cif, EMail) VALUES (?, 'B123', 'p@example.com')"),
                  {QStringLiteral("Hermanos O'Brien, S.L.")});
    testing_support::writeFile(datos.file("SelImpProvs.Ini"), " 1 \r\n 1 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
    platform::Grid grid;
    llenaBusqueda(grid, {"Hermanos O'Brien, S.L."});
    platform::PrintRecording grabacion;
    ModalAction accion([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Impresión de Proveedores");
        EXPECT_TRUE(casillaSelImp(w, 10)->isChecked());   // kept as stored here
        click(control(w, "Command6"));
    });
    frmSelImpProvs::Entrar(grid, QStringLiteral("Proveedores"), 0);
    EXPECT_EQ(titulosColumnas(grabacion), QStringList({"Nombre", "Cif/Nif", "EMail"}));
    const QStringList textos = textosDe(grabacion);
    EXPECT_TRUE(textos.contains("B123"));
    EXPECT_TRUE(textos.contains("p@example.com"));
}

TEST(frmSelImp, NothingToListClosingAndGreyedBoxes)
{
    DatosListados datos;
    testing_support::writeFile(datos.file("SelImpProvs.Ini"), " 2 \r\n 0 \r\n");
    platform::Grid grid;
    // No keys, so the grid has its title row and nothing else.
    llenaBusqueda(grid, {});
    platform::PrintRecording grabacion;

    // Esc and the close button: nothing saved, nothing printed.
    for (const char* como : {"Esc", "Command5"}) {
        ModalAction accion([como](QWidget* w) {
            EXPECT_EQ(casillaSelImp(w, 0)->checkState(), Qt::PartiallyChecked);
            // Changes a box before leaving. The file keeping its two original lines then proves
            // that the change was dropped.
            click(casillaSelImp(w, 1));
            if (QString(como) == "Esc")
                key(w, Qt::Key_Escape);
            else
                click(control(w, como));
        });
        frmSelImpProvs::Entrar(grid, QStringLiteral("Proveedores"), 0);
        EXPECT_TRUE(accion.ran());
        EXPECT_EQ(datos.marcas("SelImpProvs.Ini"), QStringList({" 2 ", " 0 "})) << como;
    }

    // A list of the title row alone prints nothing; the ticks are still kept, the grey one as it is.
    ModalAction imprime([](QWidget* w) {
        click(casillaSelImp(w, 1));
        click(control(w, "Command6"));
    });
    frmSelImpProvs::Entrar(grid, QStringLiteral("Proveedores"), 0);
    EXPECT_TRUE(grabacion.items().empty());
    EXPECT_EQ(grabacion.printer().documentsEnded(), 0);
    // Accepting writes all eleven states, so the two-line file grows: the grey 2 is kept, the
    // clicked box becomes 1 and the missing ones are stored as 0.
    EXPECT_EQ(datos.marcas("SelImpProvs.Ini"), QStringList({" 2 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
                                                             " 0 ", " 0 ", " 0 "}));
    EXPECT_EQ(grabacion.printer().orientation(), platform::PrintOrientation::Portrait);
}
