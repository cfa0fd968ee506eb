/*
 * Runs workbook imports against a SQLite database in the test's data folder and checks the stored
 * rows, the returned result and the messages told. A configuration is built from text blocks, one
 * per field, plus pairs that tie a block's position to a sheet column; the import then takes it
 * together with the sheet's rows. Record numbers in the expected texts are sheet rows counted from
 * 1, so record 2 is the row of cell A2. A row without its required value, or one the database
 * refuses by itself, is listed while the others go in; a cell its field cannot hold, or a run that
 * is stopped, leaves the table as it was. Cases looped over in one test share a database, so they
 * clear or rebuild what the case before left.
 */
#include "importer_fixture.h"

#include <QDate>
#include <QFile>
#include <sqlite3.h>

#include "platform/messages.h"

namespace {

// The database file inside the test's data folder; the expected messages name it too, so a change
// here must reach those texts.
const QString kTienda = QStringLiteral("Tienda.mdb");

// Name in sheet column 1, stock in column 2. The column pairs of each test have to agree with this
// order. A default QVariant stands for an empty cell.
platform::SheetRow fila(const QVariant& nombre, const QVariant& stock) { return {nombre, stock}; }

} // namespace

// The example of the import: numbered from the highest code, a row without its required name
// listed, the fixed value on each record; the same name again edits its record.
TEST_F(ImportacionTest, ExampleRunNumbersListsAndEditsByKey)
{
    // Code 41 makes the numbering go on at 42. Activo starts at 0 so that the fixed value can be
    // told apart: Arandela is not in the sheet and keeps its 0, while the written records get 1.
    ejecuta(QStringLiteral("INSERT INTO Piezas (Codigo, Nombre, Stock, Activo) VALUES (41, 'Arandela', 1, 0)"));
    const auto conf = configuracion(lineasEjemplo(), {{2, 1}, {3, 2}});

    // Row 2 has a stock but no name. It is left out without using up a code, so Perno gets 43 and
    // not 44, and the last row reported is still 3 although two records were added.
    auto r = importa(conf, {fila(QStringLiteral("Tuerca"), 5), fila(QVariant(), 3), fila(QStringLiteral("Perno"), 2)});
    ASSERT_TRUE(r.Hecha);
    EXPECT_EQ(piezas(), (QStringList {"41|Arandela|1|0", "42|Tuerca|5|1", "43|Perno|2|1"}));
    EXPECT_EQ(r.Errores, QStringList {"El registro 2 no fue importado porque el campo Nombre estaba vacío."});
    EXPECT_EQ(r.Ultima_Fila, 3);
    {
        // The inner block ends this script before the second run, so the script made further down
        // counts one message of its own.
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        Rorozuz::Mensaje_Final(r);
        ASSERT_EQ(mensajes.shown().size(), 1u);
        EXPECT_EQ(mensajes.shown()[0].text,
                  QStringLiteral("La importación concluyó, habiéndose producido algunos errores. Revise éstos."));
        // The title told with errors ends in a space and the one without errors does not. The
        // comparison is exact, so the two must stay different.
        EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención "));
        EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Exclamation);
    }

    // Tuerca is now in the table, so its row edits record 42: the stock becomes 7, not 5 + 7 = 12,
    // because this field replaces instead of adding, and the code stays as it was.
    r = importa(conf, {fila(QStringLiteral("Tuerca"), 7)});
    ASSERT_TRUE(r.Hecha);
    EXPECT_EQ(piezas(), (QStringList {"41|Arandela|1|0", "42|Tuerca|7|1", "43|Perno|2|1"}));
    EXPECT_TRUE(r.Errores.isEmpty());
    EXPECT_EQ(r.Anadidos, 0);
    EXPECT_EQ(r.Modificados, 1);
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    Rorozuz::Mensaje_Final(r);
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("La importación concluyó sin errores."));
    EXPECT_EQ(mensajes.shown()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(mensajes.shown()[0].icon, platform::MsgIcon::Information);
}

// Each case starts from an empty table or one stored row, imports a small sheet and compares the
// chosen columns. The cases cover how a cell is read, how a key finds its record and what is
// written when a cell or a column has no value.
TEST_F(ImportacionTest, CellsKeysAndWrittenValues)
{
    // The numbers closing a block are, in order: the kind (0 numbered by the import, 1 text, 2
    // number), whether a number replaces the stored one (1) or is added to it (0), whether the
    // field is a key, and whether it is required. Here Stock adds: 10 stored and 5 in the sheet
    // give 15. With nothing stored there is nothing to add to, so both the found record and a new
    // one keep NULL.
    const QStringList sumaStock = bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Stock", "Stock", 2, 0, 0, 0);
    // Alta is a text field, so the date is stored as day/month/year text: 5 March 2026 becomes
    // 05/03/2026.
    const QStringList conAlta = bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Alta", "Alta", 1, 0, 0, 0);
    // With no key field no record is looked up: two rows named Tuerca add two records beside the
    // stored Tuerca. Stock replaces here, so the text 12,5 is stored as the number 12.5.
    const QStringList sinClave = bloque("Nombre", "Nombre", 1, 0, 0, 0) + bloque("Stock", "Stock", 2, 1, 0, 0);
    // The key is a number that is not required. The stored row has a NULL code, but an empty key
    // cell is not taken to match it: the row is added, and its empty code is written as 0.
    const QStringList claveNumero = bloque("Codigo", "Código", 2, 1, 1, 0) + bloque("Nombre", "Nombre", 1, 0, 0, 0);
    // The text 12,5 and the number 12.5 must be the same key. The first row adds the record as
    // Doce and the second finds it and renames it Otra, so one record is left for the two rows.
    const QStringList claveReal = bloque("Stock", "Stock", 2, 1, 1, 0) + bloque("Nombre", "Nombre", 1, 0, 0, 0);
    // Only Nombre is tied to a column. The other three show what an untied field writes to a found
    // record: a replacing number gets 0 (Stock goes from 9 to 0), a text gets one blank, and an
    // adding number is left alone (Precio stays NULL).
    const QStringList sinColumna = bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Stock", "Stock", 2, 1, 0, 0)
        + bloque("Alta", "Alta", 1, 0, 0, 0) + bloque("Precio", "Precio", 2, 0, 0, 0);
    const struct {
        const char* caso;
        const char* antes;   // the row already in the table, or nullptr
        QStringList conf;
        // Each pair is the block's position and the sheet column, both from 1. In the last case
        // {2, 3} ties Stock to column 3: the row with x and 4 stores 4 and a blank name, and the
        // row with just a first cell still counts as data and stores 0.
        std::vector<std::pair<int, int>> columnas;
        // Left empty by one case, which asks the loop below to build its long sheet.
        std::vector<platform::SheetRow> hoja;
        const char* consulta;
        QStringList despues;
    } casos[] = {
        {"an adding field adds the sheet's number", "'Tuerca', 10", sumaStock, {{1, 1}, {2, 2}}, {fila(QStringLiteral("Tuerca"), 5)},
         "Nombre, Stock", {"Tuerca|15"}},
        {"an adding field without a value keeps none", "'Tuerca', NULL", sumaStock, {{1, 1}, {2, 2}},
         {fila(QStringLiteral("Tuerca"), 5), fila(QStringLiteral("Perno"), 5)}, "Nombre, Stock", {"Tuerca|NULL", "Perno|NULL"}},
        {"a key with an apostrophe finds its record", "'O''Neil', 1", sumaStock, {{1, 1}, {2, 2}},
         {fila(QStringLiteral("O'Neil"), 2)}, "Nombre, Stock", {"O'Neil|3"}},
        {"a date cell is stored as shown", nullptr, conAlta, {{1, 1}, {2, 2}}, {{QStringLiteral("Tuerca"), QDate(2026, 3, 5)}},
         "Nombre, Alta", {"Tuerca|05/03/2026"}},
        {"a number with a decimal comma", nullptr, sinClave, {{1, 1}, {2, 2}},
         {fila(QStringLiteral("A"), QStringLiteral("12,5")), fila(QStringLiteral("B"), 7.25)}, "Nombre, Stock", {"A|12.5", "B|7.25"}},
        {"a row without a key always adds", "'Tuerca', 1", sinClave, {{1, 1}, {2, 2}},
         {fila(QStringLiteral("Tuerca"), 4), fila(QStringLiteral("Tuerca"), 5)}, "Nombre, Stock", {"Tuerca|1", "Tuerca|4", "Tuerca|5"}},
        {"a row whose key cells are empty adds", "'', 1", claveNumero, {{1, 1}, {2, 2}}, {{QVariant(), QStringLiteral("Nuevo")}},
         "Codigo, Nombre", {"NULL|", "0|Nuevo"}},
        {"a number key with a decimal comma", "'Tuerca', 1", claveReal, {{1, 1}, {2, 2}},
         {{QStringLiteral("12,5"), QStringLiteral("Doce")}, {12.5, QStringLiteral("Otra")}}, "Stock, Nombre", {"1|Tuerca", "12.5|Otra"}},
        {"unmatched fields: a blank text, a 0, an unchanged sum", "'Tuerca', 9", sinColumna, {{1, 1}},
         {fila(QStringLiteral("Tuerca"), QVariant())}, "Nombre, Stock, Alta, Precio", {"Tuerca|0| |NULL"}},
        {"31 empty rows end the run, 30 do not", nullptr, sinClave, {{1, 1}, {2, 2}}, {}, "Nombre", {"A", "B"}},
        {"a cell before the last matched column makes a row with data", nullptr, sinClave, {{2, 3}},
         {{QStringLiteral("x"), QVariant(), 4}, {QStringLiteral("solo")}}, "Nombre, Stock", {" |4", " |0"}},
    };
    // The table is emptied before each case, so what one case stores cannot be found by a key of
    // the next.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ejecuta(QStringLiteral("DELETE FROM Piezas"));
        // The values are put into the statement as they stand, so each case writes them as SQL
        // literals, with their own quotes and with an apostrophe doubled.
        if (c.antes)
            ejecuta(QStringLiteral("INSERT INTO Piezas (Nombre, Stock) VALUES (%1)").arg(QString::fromUtf8(c.antes)));
        std::vector<platform::SheetRow> hoja = c.hoja;
        if (hoja.empty()) {   // A, 30 empty rows, B, 31 empty rows, C
            hoja.resize(64);
            hoja[0] = {QStringLiteral("A")};
            hoja[31] = {QStringLiteral("B")};
            hoja[63] = {QStringLiteral("C")};
        }
        // In the long sheet, rows 2 to 31 are the 30 empty ones and B in row 32 is still read.
        // Rows 33 to 63 are 31 empty ones, so the run ends before C in row 64 and still counts as
        // done.
        const auto r = importa(configuracion(c.conf, c.columnas), hoja);
        EXPECT_TRUE(r.Hecha);
        EXPECT_TRUE(r.Errores.isEmpty()) << r.Errores.join(QLatin1Char('\n')).toStdString();
        // Order by rowid is the order of adding. An edited record keeps its place and a wrongly
        // added one lengthens the list, so this one comparison tells an edit from an addition.
        EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM Piezas ORDER BY rowid").arg(QString::fromUtf8(c.consulta))), c.despues);
    }
}

// Lines after the blocks' end give a field a fixed value, which is either a number or the name of
// another field to copy from. They are applied after the sheet's cells and to edited and added
// records alike.
TEST_F(ImportacionTest, FixedValuesAfterTheSheet)
{
    ejecuta(QStringLiteral("INSERT INTO Piezas (Codigo, Nombre, Stock) VALUES (7, 'Tuerca', 2)"));
    // Stock=1 wins over the sheet's 5 and 6, and Stock=palabra after it must not blank that 1. The
    // line without an equals sign must not disturb the others. Precio=2,5 is read with its decimal
    // comma and stored as 2.5.
    const auto conf = configuracion(bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
                                        + bloque("Stock", "Stock", 2, 1, 0, 0) + fin()
                                        + QStringList {"Activo = Codigo", "Precio=2,5", "Alta=Nombre", "Stock=1",
                                                       "Stock=palabra", "Activo=codigo", "sin igual"},
                                    {{2, 1}, {3, 2}});
    // Tuerca is found by name and keeps code 7; Perno is new and gets 8. Activo copies the code,
    // so for a new record the number has to be given before the fixed values are worked out.
    const auto r = importa(conf, {fila(QStringLiteral("Tuerca"), 5), fila(QStringLiteral("Perno"), 6)});
    ASSERT_TRUE(r.Hecha);
    // Activo copies the code (the found record's own, the new record's new one), Precio and
    // Stock take their numbers over the sheet's, a word naming no field writes nothing.
    EXPECT_EQ(filas(QStringLiteral("SELECT Codigo, Nombre, Stock, Activo, Precio, Alta FROM Piezas ORDER BY rowid")),
              (QStringList {"7|Tuerca|1|7|2.5|Tuerca", "8|Perno|1|8|2.5|Perno"}));
}

// Two numbered fields in one record, one over a text column and one over a number column, each go
// on from their own highest value.
TEST_F(ImportacionTest, NumberingFromNumbersAndTexts)
{
    // Nombre is the third block, hence the pair {3, 1}; the two numbered fields take nothing from
    // the sheet.
    const auto conf = configuracion(bloque("Alta", "Alta", 0, 0, 0, 0) + bloque("Codigo", "Código", 0, 0, 0, 0)
                                        + bloque("Nombre", "Nombre", 1, 0, 1, 1),
                                    {{3, 1}});
    // The highest text must be found by number: compared as text, '9' comes after '12.6 uds' and
    // would lead to 10. As numbers, 12.6 rounds to 13 and the next is 14. In Codigo 3.9 counts as
    // 3, so the next is 4 and not 5. The NULLs, the x and the negative code do not raise either
    // result.
    ejecuta(QStringLiteral("INSERT INTO Piezas (Alta, Codigo, Nombre) VALUES ('12.6 uds', 3.9, 'a'), ('9', 2, 'b'), "
                           "(NULL, NULL, 'c'), ('x', -5, 'd')"));
    ASSERT_TRUE(importa(conf, {{QStringLiteral("Nueva")}}).Hecha);
    // A text's leading number rounded (13), a number's whole part (3); a text field gets the text.
    EXPECT_EQ(filas(QStringLiteral("SELECT Alta, Codigo FROM Piezas WHERE Nombre = 'Nueva'")), QStringList {"14|4"});
    EXPECT_EQ(filas(QStringLiteral("SELECT typeof(Alta), typeof(Codigo) FROM Piezas WHERE Nombre = 'Nueva'")),
              QStringList {"text|integer"});
}

// A row the database refuses is undone alone and listed; the numbers go on without a gap.
// A row the database refuses is undone alone, with what its table's trigger wrote for it.
TEST_F(ImportacionTest, ARefusedRowIsUndoneAlone)
{
    // Filled by the trigger of the second case, so it shows whether a refused row leaves anything
    // behind outside its own table.
    ejecuta(QStringLiteral("CREATE TABLE Altas (Nombre VARCHAR(50))"));
    const auto conf = configuracion(bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
                                        + bloque("Precio", "Precio", 2, 1, 0, 0),
                                    {{2, 1}, {3, 2}});
    // The case without a trigger has to come first: the trigger stays on the table once created,
    // and Altas is not emptied between cases.
    const struct {
        const char* disparador;   // "" for none
        double precio;            // row B's
        const char* motivo;
    } casos[] = {
        {"", -1, "no se cumple la condición"},
        // The trigger's own write is kept before it fails the row.
        {"CREATE TRIGGER Alta AFTER INSERT ON Piezas BEGIN INSERT INTO Altas VALUES (NEW.Nombre); "
         "SELECT RAISE(FAIL, 'nombre reservado') WHERE NEW.Nombre = 'B'; END",
         2, "no cumplen una restricción"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.disparador);
        // With the table empty the codes start again at 1, so both cases expect the same two rows.
        ejecuta(QStringLiteral("DELETE FROM Piezas"));
        if (*c.disparador)
            ejecuta(QString::fromUtf8(c.disparador));
        // B comes between two good rows. C must still go in, and with code 2: the number tried for
        // B is given back.
        const auto r = importa(conf, {fila(QStringLiteral("A"), 1), fila(QStringLiteral("B"), c.precio), fila(QStringLiteral("C"), 3)});
        ASSERT_TRUE(r.Hecha);
        EXPECT_EQ(filas(QStringLiteral("SELECT Codigo, Nombre, Precio FROM Piezas ORDER BY rowid")),
                  (QStringList {"1|A|1", "2|C|3"}));
        ASSERT_EQ(r.Errores.size(), 1);
        EXPECT_TRUE(r.Errores[0].startsWith(QStringLiteral("El registro 2 no fue importado: "))) << r.Errores[0].toStdString();
        EXPECT_TRUE(r.Errores[0].contains(QString::fromUtf8(c.motivo))) << r.Errores[0].toStdString();
    }
    // RAISE(FAIL) stops the statement but keeps what it had already written, here B's record and
    // its line in Altas. The import has to undo both itself, row by row; otherwise B would be
    // listed between A and C.
    EXPECT_EQ(filas(QStringLiteral("SELECT Nombre FROM Altas ORDER BY rowid")), (QStringList {"A", "C"}));
}

// A refusal that ends the whole transaction ends the run: nothing kept, not even the rows after it.
TEST_F(ImportacionTest, ARefusalThatEndsTheTransactionImportsNothing)
{
    // ON CONFLICT ROLLBACK makes SQLite end the whole transaction on a repeated name, not just the
    // failing statement, so the first row is lost along with the second.
    ejecuta(QStringLiteral("CREATE TABLE Lotes (Codigo LONG, Nombre VARCHAR(50) UNIQUE ON CONFLICT ROLLBACK, Precio FLOAT)"));
    // Nombre is required but is no key. As a key, the second A would find the first and edit it,
    // and the UNIQUE rule would never be met.
    const auto conf = configuracion(bloque("Codigo", "Código", 0, 0, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 0, 1)
                                        + bloque("Precio", "Precio", 2, 1, 0, 0),
                                    {{2, 1}, {3, 2}});
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    // C is valid and follows the refusal. With the transaction gone, going on would store C by
    // itself, so the run has to stop at row 2.
    const auto r = importa(conf, {fila(QStringLiteral("A"), 1), fila(QStringLiteral("A"), 2), fila(QStringLiteral("C"), 3)},
                           QStringLiteral("Lotes"));
    EXPECT_FALSE(r.Hecha);
    // The first A had been added before the rollback, yet the count must be 0 to agree with the
    // empty table.
    EXPECT_EQ(r.Anadidos, 0);
    ASSERT_EQ(mensajes.texts().size(), 1);
    EXPECT_TRUE(mensajes.texts()[0].startsWith(QStringLiteral("No se pudo importar en la tabla Lotes")))
        << mensajes.texts()[0].toStdString();
    EXPECT_TRUE(mensajes.texts()[0].endsWith(QStringLiteral("No se ha importado nada."))) << mensajes.texts()[0].toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Lotes")), QStringList {"0"});
}

// Runs that cannot start, are stopped by the caller or no longer fit the table must leave the
// stored row as it was and not claim to be done.
TEST_F(ImportacionTest, NothingImportedWhenTheRunCannotBeDone)
{
    ejecuta(QStringLiteral("INSERT INTO Piezas (Nombre, Stock) VALUES ('Tuerca', 1)"));
    const auto conf = configuracion(lineasEjemplo(), {{2, 1}, {3, 2}});
    // Taken before any run, as the state that each failed one is compared with.
    const QStringList antes = piezas();

    // A workbook that cannot be read, an old one, a missing database.
    testing_support::writeFile(datos(QStringLiteral("roto.xlsx")), "Nombre;Stock\r\n");
    testing_support::copyTestData(m_datos, QStringLiteral("antiguo.xls"), QStringLiteral("antiguo.xls"));
    // The cases are a text file under a workbook's name, a workbook of the old format and a
    // readable workbook with no database to go to. Only the end of each message is compared.
    const struct {
        QString libro;
        QString base;
        const char* mensaje;
    } casos[] = {
        {datos(QStringLiteral("roto.xlsx")), datos(kTienda), "no existe o no es un libro de Excel (.xlsx).\nNo se ha importado nada."},
        {datos(QStringLiteral("antiguo.xls")), datos(kTienda), "Guárdelo como libro de Excel (.xlsx) e impórtelo de nuevo.\nNo se ha importado nada."},
        {libro({fila(QStringLiteral("Perno"), 1)}), datos(QStringLiteral("Otra.mdb")), "\nNo se ha importado nada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        const auto r = Rorozuz::Importa_Datos(c.libro, c.base, QStringLiteral("Piezas"), conf);
        EXPECT_FALSE(r.Hecha);
        // One failure is told once: a second message for the same run would fail here.
        ASSERT_EQ(mensajes.texts().size(), 1);
        EXPECT_TRUE(mensajes.texts()[0].endsWith(QString::fromUtf8(c.mensaje))) << mensajes.texts()[0].toStdString();
        EXPECT_EQ(piezas(), antes);
    }

    // Stopped by the caller half-way: nothing kept.
    const auto r = Rorozuz::Importa_Datos(libro({fila(QStringLiteral("A"), 1), fila(QStringLiteral("B"), 2)}), datos(kTienda),
                                          QStringLiteral("Piezas"), conf, [](int fila, Rorozuz::Fase) { return fila < 2; });
    // The callback returns false at row 2, after row 1 had been let through. A stop is told apart
    // from a failure by Cancelada, and A is not kept either.
    EXPECT_TRUE(r.Cancelada);
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(piezas(), antes);

    // The table changed under the configuration since it was checked: told, nothing imported.
    ejecuta(QStringLiteral("ALTER TABLE Piezas RENAME COLUMN Stock TO Cantidad"));
    // The same configuration is used again although Stock is now called Cantidad, so the field
    // names have to be checked against the table at the run itself and not just when the
    // configuration is made.
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    EXPECT_FALSE(importa(conf, {fila(QStringLiteral("A"), 1)}).Hecha);
    EXPECT_EQ(mensajes.texts(), QStringList {"El campo Stock no existe en la tabla Piezas de la base de datos Tienda.mdb. "
                                             "No se importará nada."});
    // Counting the rows names no column, so it works after the rename.
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Piezas")), QStringList {"1"});
}

// A cell its field cannot hold (an error value, a text or a number out of range in a number
// field, a fraction in a whole-number field) imports nothing: every such cell is listed by row
// and column and the run is told as not done.
TEST_F(ImportacionTest, CellsTheirFieldsCannotHoldImportNothing)
{
    // The first sheet row is valid and would add 5 to this 10. The stock still being 10 at the end
    // shows that good rows are held back too.
    ejecuta(QStringLiteral("INSERT INTO Piezas (Codigo, Nombre, Stock) VALUES (1, 'Tuerca', 10)"));
    const auto conf = configuracion(bloque("Codigo", "Código", 2, 1, 0, 0) + bloque("Nombre", "Nombre", 1, 0, 1, 1)
                                        + bloque("Stock", "Stock", 2, 0, 0, 0),
                                    {{1, 1}, {2, 2}, {3, 3}});
    const QString libroMalo = datos(QStringLiteral("malo.xlsx"));
    // Row 2 has two bad cells and row 3 has one, so the message must say 3, the number of cells,
    // and not 2, the number of rows. Row 3's 1e7 is a number, but above 999.999,99. Row 4's text
    // 1.234,5 is accepted as a number with a thousands point and a decimal comma, so it is not
    // listed.
    ASSERT_TRUE(platform::writeWorkbook(libroMalo, {QString(), {{1, QStringLiteral("Tuerca"), 5},
                                                                {2.5, QStringLiteral("Perno"), QStringLiteral("abc")},
                                                                {3, QStringLiteral("Arandela"), 1e7},
                                                                {4, QStringLiteral("Clavo"), QStringLiteral("1.234,5")}},
                                                    {}}));
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto r = Rorozuz::Importa_Datos(libroMalo, datos(QStringLiteral("Tienda.mdb")), QStringLiteral("Piezas"), conf);
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(r.Errores, (QStringList {
                             "El registro 2 no fue importado: la celda A2 (campo Código) tiene 2,5, que no es un "
                             "número entero de -2.147.483.647 a 2.147.483.647.",
                             "El registro 2 no fue importado: la celda C2 (campo Stock) no tiene un número sino el "
                             "texto «abc».",
                             "El registro 3 no fue importado: la celda C3 (campo Stock) tiene 10000000, fuera de "
                             "-999.999,99 a 999.999,99.",
                         }));
    EXPECT_EQ(mensajes.texts(), QStringList {"No se ha importado nada: hay 3 celdas del libro que no valen para su campo. "
                                             "Revise la lista, corrija el libro y vuelva a importar."});
    EXPECT_EQ(piezas(), QStringList {"1|Tuerca|10|NULL"});
}

// A table another program made keeps the sizes it declares: a text longer than its column is a
// cell the field cannot hold, as in the program's own files.
TEST_F(ImportacionTest, TextsHeldToTheSizeTheFileDeclares)
{
    // The table is made through a plain SQLite connection, so its declared types reach the file as
    // written here. Opening without the create flag fails if the database is not there, instead of
    // making an empty one.
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(datos(kTienda)).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otra, "CREATE TABLE Externa (Nombre VARCHAR(50), Clave NCHAR (3), Nota TEXT, Stock FLOAT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the import opens the same file, so that no second connection is left on it.
    sqlite3_close(otra);
    const auto conf = configuracion(bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Clave", "Clave", 1, 0, 0, 0)
                                        + bloque("Nota", "Nota", 1, 0, 0, 0),
                                    {{1, 1}, {2, 2}, {3, 3}});
    // 32767 characters is the most an Excel cell holds. Nota declares no size and must take it
    // whole, while Nombre refuses the same text for its 50.
    const QString largo(32767, u'n');
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    // Row 1 sits exactly on the limits, 50 and 3 characters, and must not be listed. Row 2 goes
    // over both, and both cells are told. SQLite does not hold a text to its declared length, so
    // the refusal has to come from the import.
    auto r = importa(conf, {{QString(50, u'a'), QStringLiteral("ABC"), largo}, {largo, QStringLiteral("ABCD"), QStringLiteral("x")}},
                     QStringLiteral("Externa"));
    EXPECT_FALSE(r.Hecha);
    EXPECT_EQ(r.Errores, (QStringList {
                             "El registro 2 no fue importado: la celda A2 (campo Nombre) tiene un texto de "
                             "32767 caracteres y el campo admite 50.",
                             "El registro 2 no fue importado: la celda B2 (campo Clave) tiene un texto de 4 "
                             "caracteres y el campo admite 3.",
                         }));
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Externa")), QStringList {"0"});

    // The good row alone goes in, which shows that the run before was stopped by row 2 and that no
    // text is cut short.
    r = importa(conf, {{QString(50, u'a'), QStringLiteral("ABC"), largo}}, QStringLiteral("Externa"));
    EXPECT_TRUE(r.Hecha);
    EXPECT_EQ(filas(QStringLiteral("SELECT length(Nombre), Clave, length(Nota) FROM Externa")), QStringList {"50|ABC|32767"});
}

// A size is read under every spelling SQL has for a text column: each column below holds 3
// characters, so a cell of 4 is refused in each, and a cell of 3 goes in.
TEST_F(ImportacionTest, SizesReadUnderEverySpelling)
{
    // The spellings also vary in letter case, in the blanks between words and in the blanks around
    // the brackets and the size. Each type becomes a column named by its position, C1 to C18.
    const char* const tipos[] = {
        "CHARACTER VARYING(3)", "VARCHAR2(3)",  "NATIONAL CHARACTER(3)", "NATIONAL CHARACTER VARYING(3)",
        "NCHAR(3)",             "CHAR(3)",      "CHAR VARYING(3)",       "NATIONAL CHAR VARYING(3)",
        "NVARCHAR2(3)",         "VARCHAR2 (3)", "NCHAR VARYING ( 3 )", "character  varying(3)",
        "VARYING CHARACTER(3)", "NATIVE CHARACTER(3)", "CHARACTER(3)",  "CHARACTER LARGE OBJECT(3)",
        "NATIONAL CHAR(3)",     "NATIONAL VARCHAR(3)",
    };
    QStringList columnas;
    QStringList lineas;
    std::vector<std::pair<int, int>> orden;
    std::vector<QVariant> largo, justo;
    for (int i = 0; i < int(std::size(tipos)); ++i) {
        const QByteArray nombre = "C" + QByteArray::number(i + 1);
        columnas << QStringLiteral("%1 %2").arg(QString::fromLatin1(nombre), QString::fromLatin1(tipos[i]));
        // One key is enough for the configuration to look records up, so only C1 is marked.
        lineas += bloque(nombre.constData(), nombre.constData(), 1, 0, i == 0 ? 1 : 0, 0);
        orden.emplace_back(i + 1, i + 1);
        // Both texts must keep their exact length for every column: i % 10 stays at one digit,
        // giving 4 characters, and the two-digit padding below gives 3, such as A07.
        largo.emplace_back(QStringLiteral("ABC%1").arg(i % 10));
        justo.emplace_back(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    sqlite3* otra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(datos(kTienda)).constData(), &otra, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray crea = "CREATE TABLE Externa (" + columnas.join(QStringLiteral(", ")).toUtf8() + ")";
    ASSERT_EQ(sqlite3_exec(otra, crea.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(otra);
    const auto conf = configuracion(lineas, orden);
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    // One row holds a text that is too long for each of the 18 columns, so a spelling whose size
    // is not read shows up as a line lacking from the list.
    auto r = importa(conf, {platform::SheetRow(largo.begin(), largo.end())}, QStringLiteral("Externa"));
    EXPECT_FALSE(r.Hecha);
    QStringList esperados;
    for (int i = 0; i < int(std::size(tipos)); ++i)
        esperados << QStringLiteral("El registro 1 no fue importado: la celda %1 (campo C%2) tiene un texto de "
                                    "4 caracteres y el campo admite 3.")
                         .arg(platform::sheetCellReference(1, i + 1))
                         .arg(i + 1);
    EXPECT_EQ(r.Errores, esperados);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Externa")), QStringList {"0"});

    r = importa(conf, {platform::SheetRow(justo.begin(), justo.end())}, QStringLiteral("Externa"));
    EXPECT_TRUE(r.Hecha);
    // The first and last columns are read back: position 0 gives A00 and position 17 gives A17.
    EXPECT_EQ(filas(QStringLiteral("SELECT C1, C18 FROM Externa")), QStringList {"A00|A17"});
}

// The rows a run leaves out are listed up to a thousand, then counted.
TEST_F(ImportacionTest, RowsLeftOutListedUpToAThousand)
{
    const auto conf = configuracion(lineasEjemplo(), {{2, 1}, {3, 2}});
    // One good row and then 1500 without a name, which are records 2 to 1501.
    std::vector<platform::SheetRow> hoja {fila(QStringLiteral("Tuerca"), 1)};
    for (int i = 0; i < 1500; ++i)
        hoja.push_back(fila(QVariant(), i));
    const auto r = importa(conf, hoja);
    ASSERT_TRUE(r.Hecha);
    // 1000 lines and the closing count. The thousandth line, at index 999, is record 1001, and the
    // 500 after it are only counted.
    ASSERT_EQ(r.Errores.size(), 1001);
    EXPECT_EQ(r.Errores.first(), QStringLiteral("El registro 2 no fue importado porque el campo Nombre estaba vacío."));
    EXPECT_EQ(r.Errores.at(999), QStringLiteral("El registro 1001 no fue importado porque el campo Nombre estaba vacío."));
    EXPECT_EQ(r.Errores.last(), QStringLiteral("(y 500 registros más no fueron importados)"));
    // The long list does not stop the run: rows without their name are left out and the good one
    // is stored, with code 1 in the empty table.
    EXPECT_EQ(piezas(), QStringList {"1|Tuerca|1|1"});
}

// The counts the run tells are singular for one: one cell its field cannot hold, one cell past
// the thousand listed, one record past the thousand listed.
TEST_F(ImportacionTest, CountsOfOneAreSingular)
{
    const auto conf = configuracion(lineasEjemplo(), {{2, 1}, {3, 2}});
    // The message has three states: a text is compared in full, an empty one means the run is
    // done, and nullptr means it is not done but only the number of messages is checked. No last
    // line is compared where the list is too short to have a closing count.
    const struct {
        int malas;             // rows whose stock is no number
        int vacias;            // rows without their required name
        const char* mensaje;   // what the run tells ("" when done)
        const char* ultima;    // the list's last line
    } casos[] = {
        {1, 0, "No se ha importado nada: hay 1 celda del libro que no vale para su campo. Revise la lista, corrija el "
               "libro y vuelva a importar.", nullptr},
        {2, 0, "No se ha importado nada: hay 2 celdas del libro que no valen para su campo. Revise la lista, corrija el "
               "libro y vuelva a importar.", nullptr},
        {1001, 0, nullptr, "(y 1 celda más)"},
        {1002, 0, nullptr, "(y 2 celdas más)"},
        {0, 1001, "", "(y 1 registro más no fue importado)"},
        {0, 1002, "", "(y 2 registros más no fueron importados)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.malas + c.vacias);
        // The good first row lets the runs that only lack names end with something imported.
        std::vector<platform::SheetRow> hoja {fila(QStringLiteral("Tuerca"), 1)};
        for (int i = 0; i < c.malas; ++i)
            hoja.push_back(fila(QStringLiteral("Pieza %1").arg(i), QStringLiteral("abc")));
        for (int i = 0; i < c.vacias; ++i)
            hoja.push_back(fila(QVariant(), i));
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        const auto r = importa(conf, hoja);
        // The null test has to come before the first character is read. The two kinds of bad row
        // part here: a stock that is no number stops the whole run, a name left empty does not.
        if (c.mensaje && *c.mensaje) {
            EXPECT_FALSE(r.Hecha);
            EXPECT_EQ(mensajes.texts(), QStringList {QString::fromUtf8(c.mensaje)});
        } else if (c.mensaje) {
            EXPECT_TRUE(r.Hecha);
        } else {
            EXPECT_FALSE(r.Hecha);
            EXPECT_EQ(mensajes.texts().size(), 1);
        }
        if (c.ultima)
            EXPECT_EQ(r.Errores.last(), QString::fromUtf8(c.ultima));
    }
}

// A found record is rewritten with the sheet's values; a column that keeps its stored value is
// written again only when a trigger watches the table, so the trigger still sees every column
// the import writes. A stored text that differs only in its letters' case is rewritten.
TEST_F(ImportacionTest, AColumnKeepingItsValueIsWrittenWhenATriggerWatches)
{
    // Nombre is the key and is also written, so a record found by it can still have its letters'
    // case changed. Stock replaces.
    const auto conf = configuracion(bloque("Nombre", "Nombre", 1, 0, 1, 1) + bloque("Stock", "Stock", 2, 1, 0, 0),
                                    {{1, 1}, {2, 2}});
    // Without a trigger Cambios stays empty and the case rests on the stored rows. With one, the
    // two columns must arrive in a single update: the line for Arandela shows the new name and
    // 1.0>3.0 together.
    const struct {
        const char* disparador;   // "" for none
        QStringList escritos;     // what the trigger saw written
    } casos[] = {
        {"", {}},
        {"CREATE TRIGGER Vigila AFTER UPDATE OF Nombre ON Juntas BEGIN INSERT INTO Cambios VALUES "
         "(OLD.Nombre || '>' || NEW.Nombre || ' ' || OLD.Stock || '>' || NEW.Stock); END",
         {"tuerca>tuerca 2.0>2.0", "Arandela>arandela 1.0>3.0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.disparador);
        // Dropping a table drops its triggers too, so each case starts without the trigger of the
        // one before.
        ejecuta(QStringLiteral("DROP TABLE IF EXISTS Juntas"));
        ejecuta(QStringLiteral("DROP TABLE IF EXISTS Cambios"));
        // NOCASE is what lets the sheet's arandela find the stored Arandela. The two count as
        // equal in SQL, so whether the text has changed must be judged letter by letter for the
        // new form to be stored.
        ejecuta(QStringLiteral("CREATE TABLE Juntas (Nombre VARCHAR(50) COLLATE NOCASE, Stock FLOAT)"));
        ejecuta(QStringLiteral("CREATE TABLE Cambios (Que TEXT)"));
        ejecuta(QStringLiteral("INSERT INTO Juntas (Nombre, Stock) VALUES ('tuerca', 2), ('Arandela', 1)"));
        if (*c.disparador)
            ejecuta(QString::fromUtf8(c.disparador));
        // The first row changes nothing and the second changes both columns. UPDATE OF Nombre
        // fires when the statement sets Nombre, even to the same value, so the line for tuerca
        // appears only if the unchanged name is written again.
        const auto r = importa(conf, {{QStringLiteral("tuerca"), 2}, {QStringLiteral("arandela"), 3}}, QStringLiteral("Juntas"));
        ASSERT_TRUE(r.Hecha);
        // A found record counts as modified even when its values stay the same, as with tuerca.
        EXPECT_EQ(r.Modificados, 2);
        EXPECT_EQ(filas(QStringLiteral("SELECT Nombre, Stock FROM Juntas ORDER BY rowid")),
                  (QStringList {"tuerca|2", "arandela|3"}));
        EXPECT_EQ(filas(QStringLiteral("SELECT Que FROM Cambios ORDER BY rowid")), c.escritos);
    }
}
