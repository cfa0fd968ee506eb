// The article list's export as a spreadsheet program reads it (openpyxl).
#include "masters/windows/frmLocArts.h"
#include "locarts_fixture.h"

#include "common/golden.h"
#include "common/libro_openpyxl.h"
#include "masters/Arts_Graba.h"

namespace {

// Takes the search window, its opening and its button lookup from BusquedaArtsTest, and checks
// cell types and formats as well as values, since a code saved as a number would lose its leading
// zeros.
class ExportaLibroArtsTest : public BusquedaArtsTest<frmLocArts> {};

TEST_F(ExportaLibroArtsTest, CodigosComoTextoFechasYImportes)
{
    // Set before the articles are added, because the F_Act cell is expected to hold exactly this
    // moment.
    testing_support::FixedClock reloj(QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30)));
    const struct {
        const char* codigo;
        const char* concepto;
        const char* base;
        const char* pvp;
    } fichas[] = {
        {"8410000000003", "Bolígrafo azul", "3.20", "3.87"},
        {"00123", "Goma de borrar", "0.5", "0.61"},
    };
    for (const auto& a : fichas) {
        Arts::Ficha f;
        f.codigo = QString::fromUtf8(a.codigo);
        f.concepto = QString::fromUtf8(a.concepto);
        f.actuales = QStringLiteral("144");
        // The first price is the one expected under PVPMon1 below: 3.20 comes back as 3.2, not
        // 3.87.
        f.precios.Pon_Nivel(1, QString::fromUtf8(a.base), QString::fromUtf8(a.pvp));
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }
    abre();

    // The export is started by the click inside the lambda, and the helper returns the workbook as
    // openpyxl read it.
    const testing_support::LibroOpenpyxl libro =
        testing_support::libroExportado([this] { testing_support::click(boton("Command8")); });
    ASSERT_TRUE(libro.error.isEmpty()) << libro.error.toStdString();

    ASSERT_TRUE(libro.celda(1, 1)) << "no empty column A";
    // Columns are looked up by heading, so their order may change; 0 means the heading was not
    // found.
    const int codigo = libro.columna("CBarras"), concepto = libro.columna("Concepto"), pvp = libro.columna("PVPMon1"),
              existencias = libro.columna("Existencias"), actualizado = libro.columna("F_Act");
    ASSERT_TRUE(codigo && concepto && pvp && existencias && actualizado);

    // Rows in the list's order, by concept.
    const struct {
        // Row 1 holds the headings, so the first article, "Bolígrafo azul", is in row 2 and "Goma
        // de borrar" in row 3.
        int fila, columna;
        const char* tipo;
        const char* valor;
        const char* formato;
    } casos[] = {
        {2, codigo, "texto", "8410000000003", "General"},
        {3, codigo, "texto", "00123", "General"},
        {2, concepto, "texto", "Bolígrafo azul", "General"},
        {2, pvp, "numero", "3.2", "#,##0.00"},
        {3, pvp, "numero", "0.5", "#,##0.00"},
        {2, existencias, "numero", "144", "General"},
        {2, actualizado, "fecha", "2026-03-05T10:20:30", "dd/mm/yyyy hh:mm:ss"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const testing_support::CeldaOpenpyxl* celda = libro.celda(c.fila, c.columna);
        // A null pointer stands for a missing cell, so the test stops before reading its fields.
        ASSERT_TRUE(celda);
        EXPECT_EQ(celda->tipo, c.tipo);
        EXPECT_EQ(celda->valor, QString::fromUtf8(c.valor));
        EXPECT_EQ(celda->formato, c.formato);
    }
    // The code's column shows all 13 digits.
    const QString letra = QChar(u'A' + codigo - 1);
    // The letter comes from the column number, 1 giving A, which holds up to 26 for Z. The entry
    // must exist before at() is called, as that throws on an unknown key.
    ASSERT_TRUE(libro.anchos.count(letra));
    EXPECT_GE(libro.anchos.at(letra), 13.0);
}

} // namespace
