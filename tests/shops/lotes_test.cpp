#include "lotes_fixture.h"

#include "shops/Lotes.h"

namespace {

using Lotes::Fila_Stock;
using Lotes::Fila_Venta;

TEST_F(LotesTest, UnidadesCubiertasDeLaCompraMasNueva)
{
    // Newest first: L3 4 (2026, invoice), L2 4 (2025, invoice 9), L1 5 (2025, invoice 8).
    linea(2025, "Compras", 8, "A", "Q4", "5", "L1");
    linea(2025, "Compras", 9, "A", "Q4", "4", "L2");
    linea(2026, "Compras", 2, "A", "Q4", "4", "L3");
    linea(2026, "Compras", 3, "A", "OTRO", "9", "X");
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 10), (std::vector<Fila_Stock> {{"L3", "4"}, {"L2", "4"}, {"L1", "2"}}));
    // More stock than lines: the rest as "?".
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 17),
              (std::vector<Fila_Stock> {{"L3", "4"}, {"L2", "4"}, {"L1", "5"}, {"?", "4"}}));
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 2.5), (std::vector<Fila_Stock> {{"L3", "2.5"}}));
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 0), std::vector<Fila_Stock>());
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", -3), std::vector<Fila_Stock>());
    EXPECT_EQ(Lotes::Unidades_En_Stock("NADA", 4), (std::vector<Fila_Stock> {{"?", "4"}}));
}

TEST_F(LotesTest, AlbaranesAntesQueFacturasYLosPasadosNoCuentan)
{
    // Delivery note 5 became invoice 1 (same units): counted once, as the invoice's.
    cabecera(2026, "ACompra", 5, "", QDate(2026, 3, 1), "Compras1");
    linea(2026, "ACompra", 5, "", "Q4", "3", "LA");
    linea(2026, "Compras", 1, "", "Q4", "3", "LA");
    cabecera(2026, "ACompra", 6, "", QDate(2026, 3, 2));
    linea(2026, "ACompra", 6, "", "Q4", "2", QVariant());
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 6), (std::vector<Fila_Stock> {{"", "2"}, {"LA", "3"}, {"?", "1"}}));
}

TEST_F(LotesTest, AnosYTablasQueFaltanNoAnadenNada)
{
    linea(2024, "Compras", 1, "", "Q4", "2", "L24");
    linea(2026, "Compras", 1, "", "Q4", "1", "L26");
    ano(2025);
    ejecuta({"DROP TABLE DetCompras"}, "2025.mdb");
    // A file of a later year is not read.
    linea(2027, "Compras", 1, "", "Q4", "9", "L27");
    EXPECT_EQ(Lotes::Unidades_En_Stock("Q4", 3), (std::vector<Fila_Stock> {{"L26", "1"}, {"L24", "2"}}));
}

TEST_F(LotesTest, HistorialDeVentasUnaFilaPorTipoYAno)
{
    cabecera(2026, "Fact", 57, "A", QDate(2026, 2, 3));
    linea(2026, "Fact", 57, "A", "Q4", "2", "F57");
    linea(2026, "Fact", 12, "A", "Q4", "1", "F12");
    // The highest ticket was invoiced: no ticket row.
    cabecera(2026, "Ticket", 9, "", QDate(2026, 4, 1), "Fact57");
    linea(2026, "Ticket", 9, "", "Q4", "1", "T9");
    linea(2026, "Ticket", 8, "", "Q4", "1", "T8");
    // A delivery note without header: today's date.
    linea(2026, "Alb", 4, "B", "Q4", "3", QVariant());
    linea(2025, "Fact", 3, "A", "Q4", "1", "F3");
    EXPECT_EQ(Lotes::Historial_Ventas("Q4", 2026, 2026),
              (std::vector<Fila_Venta> {{"", "Alb.  4 B /  15/05/2026", "3"}, {"F57", "Fact.  57 A /  03/02/2026", "2"}}));
    EXPECT_EQ(Lotes::Historial_Ventas("Q4", 2025, 2026).size(), 3u);
    EXPECT_EQ(Lotes::Historial_Ventas("Q4", 2025, 2026).back(), (Fila_Venta {"F3", "Fact.  3 A /  15/05/2026", "1"}));
    EXPECT_EQ(Lotes::Historial_Ventas("Q4", 2020, 2024), std::vector<Fila_Venta>());
}

TEST_F(LotesTest, TipoDeLoteYSuTitulo)
{
    ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, Especifica) VALUES (4, 'Q4', 'Queso', 4)"});
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote("Q4"), 4);
    EXPECT_EQ(Lotes::Devuelve_Tipo_Lote("O'B"), 0);
    const char* titulos[] = {"", "N.Serie", "Lote", "F.Caduc.", "Lote/F.Caduc.", ""};
    for (int t = 0; t <= 5; ++t)
        EXPECT_EQ(Lotes::Titulo_Lote(t), QString::fromUtf8(titulos[t])) << t;
}

// The schema step adds the document's number, series and year to a table that lacks them, once;
// a notice whose purchase is in no year file takes year 0. Rows below 0 an earlier version wrote
// for returns move to the returns' table.
TEST_F(LotesTest, PasoDeEsquemaDeLosAvisos)
{
    ejecuta({"DROP TABLE Avisa_Caducidades", "DROP TABLE IF EXISTS Avisa_Devoluciones",
             "CREATE TABLE Avisa_Caducidades (FRevision VARCHAR(8), Lote VARCHAR(50), Uds FLOAT, IDProd INT, "
             "Documento varchar(50))",
             "INSERT INTO Avisa_Caducidades VALUES ('20260101', 'L', 1, 4, 'Compras1')",
             "INSERT INTO Avisa_Caducidades VALUES ('20260101', 'L', -2, 4, 'Compras2')"});
    Lotes::Actualiza_Avisos_Caducidad();
    Lotes::Actualiza_Avisos_Caducidad();
    EXPECT_EQ(filas("SELECT Documento, Numero, Serie, Ano FROM Avisa_Caducidades"), QStringList {"Compras1|null|null|0"});
    EXPECT_EQ(filas("SELECT Lote, Uds, IDProd, Documento, Ano FROM Avisa_Devoluciones"), QStringList {"L|2|4|Compras2|0"});
    ejecuta({"DROP TABLE Avisa_Caducidades"});
    Lotes::Actualiza_Avisos_Caducidad();
    EXPECT_EQ(filas("SELECT COUNT(*) FROM pragma_table_info('Avisa_Caducidades')"), QStringList {"8"});
}

} // namespace
