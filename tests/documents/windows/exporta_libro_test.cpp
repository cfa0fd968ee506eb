// The document search's export as a spreadsheet program reads it (openpyxl).
#include "localizar_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

#include "common/libro_openpyxl.h"
#include "common/window_driver.h"
#include "documents/windows/frmLoc.h"
#include "platform/messages.h"
#include "platform/processes.h"

using testing_support::click;
using testing_support::control;

namespace {

class ExportaLibroLocTest : public LocalizarTest {
protected:
    void TearDown() override
    {
        // The search window is closed and the deferred deletes run before the base teardown, so
        // nothing of the window outlives what the base fixture takes down.
        if (frmLoc::Instancia())
            frmLoc::Instancia()->close();
        testing_support::flushDeletes();
        LocalizarTest::TearDown();
    }
};

TEST_F(ExportaLibroLocTest, NumerosFechasTextosEImportes)
{
    // Known starting options: the old ini goes first, then the options are saved, both before the
    // window opens.
    QFile::remove(Basico::Ruta_Fichero(QStringLiteral("frmLoc.ini")));
    Loc::Graba_Opciones({0, false});
    frmLoc* w = frmLoc::Abre_Tipo(QStringLiteral("Fact"));
    QApplication::processEvents();
    ASSERT_TRUE(w);
    // The range crosses the end of the year; the invoice checked below, of 15/01/2016, falls
    // inside it.
    control<QLineEdit>(w, "txtFechaIni")->setText(QStringLiteral("15/11/2015"));
    control<QLineEdit>(w, "txtFechaFin")->setText(QStringLiteral("10/02/2016"));
    click(control<QPushButton>(w, "Command1"));

    // The export click is handed over as a function, so the helper runs it and returns the
    // workbook as read back. The error is checked before any cell.
    const testing_support::LibroOpenpyxl libro =
        testing_support::libroExportado([w] { click(control<QPushButton>(w, "Command6")); });
    ASSERT_TRUE(libro.error.isEmpty()) << libro.error.toStdString();

    // The grid's empty column 0 is left out: the headings start in column A.
    ASSERT_TRUE(libro.celda(1, 1));
    EXPECT_EQ(libro.celda(1, 1)->valor, "Número");
    // Columns are found by their heading, so their order may change; a 0 stops the test before it
    // is used as a position.
    const int numero = libro.columna("Número"), fecha = libro.columna("Fecha"), nif = libro.columna("NIF/CIF"),
              base = libro.columna("Base"), impuestos = libro.columna("Impuestos"), total = libro.columna("Total");
    ASSERT_TRUE(numero && fecha && nif && base && impuestos && total);

    // The invoice listed first: 3 A of 15/01/2016, 200.00 + 42.00 = 242.00.
    const struct {
        int columna;
        const char* tipo;
        const char* valor;
        const char* formato;
    } casos[] = {
        {numero, "numero", "3", "General"},
        {fecha, "fecha", "2016-01-15T00:00:00", "dd/mm/yyyy"},
        {nif, "texto", "DNI3", "General"},
        {base, "numero", "200", "#,##0.00"},
        {impuestos, "numero", "42", "#,##0.00"},
        {total, "numero", "242", "#,##0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Row 1 holds the headings, so the first invoice is in row 2.
        const testing_support::CeldaOpenpyxl* celda = libro.celda(2, c.columna);
        ASSERT_TRUE(celda);
        // The type is checked apart from the value: a 200 written as text would show the same
        // value and fail here.
        EXPECT_EQ(celda->tipo, c.tipo);
        EXPECT_EQ(celda->valor, c.valor);
        EXPECT_EQ(celda->formato, c.formato);
    }
    // Wide enough for a date and for each heading.
    const QString letraFecha = QChar(u'A' + fecha - 1);
    // Column 1 gives A, 3 gives C; this holds up to column 26. A column with no stored width
    // counts as 0 and fails.
    EXPECT_GE(libro.anchos.count(letraFecha) ? libro.anchos.at(letraFecha) : 0.0, 10.0);
}

} // namespace
