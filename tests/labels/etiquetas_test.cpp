/*
 * Checks the label rules that can be tested without a printer: how labels are laid out on a sheet,
 * how quantities, prices and concepts become text, how lines from other lists become label rows,
 * and how customer addresses and layout files are read. The sheet and text tests pass tables of
 * cases straight to the functions. Those built on VentasEtiquetas read a Ventas.mdb that SetUp
 * creates for each test, and the price test also depends on the currency globals set there. The
 * configuration test uses a data folder without a database and works in order: templates, reading,
 * saving.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/globales.h"
#include "labels/Etiquetas.h"
#include "labels/EtiquetasClientes.h"
#include "platform/database.h"
#include "platform/files.h"

namespace {

// A data folder with a "Ventas.mdb" holding a few articles and customers.
class VentasEtiquetas : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use *db
    // without checking it again.
    void SetUp() override
    {
        db = platform::Database::create(d.file(QStringLiteral("Ventas.mdb")));
        ASSERT_TRUE(db);
        // The two ticket prices of A1 differ (3 and 0.02), so a price taken from the wrong
        // currency's column shows up. A3 to A5 carry the awkward values: Null ticket prices, Null
        // PVPMon prices with an empty unit, and a measure that is not a number. Two customers are
        // named Ana, to settle which one a lookup returns.
        for (const char* s :
             {"CREATE TABLE Arts (CBarras VARCHAR(50), Concepto VARCHAR(100), Referencia VARCHAR(50), "
              "PVPTickets1 DOUBLE, PVPTickets2 DOUBLE, PVPMon1 DOUBLE, PVPMon2 DOUBLE, UMedida VARCHAR(50), "
              "Medida VARCHAR(50))",
              "INSERT INTO Arts VALUES ('A1', 'Arroz', 'R-1', 3, 0.02, 2.48, 0.01, 'kg', '0.5')",
              "INSERT INTO Arts VALUES ('A2', 'Aceite', 'R-2', 3, 0.02, 2.48, 0.01, 'kg', '1,5')",
              "INSERT INTO Arts VALUES ('A3', 'Sal', NULL, NULL, NULL, 1, 1, 'kg', '1')",
              "INSERT INTO Arts VALUES ('A4', 'Azúcar', NULL, 2, 2, NULL, NULL, '', '1')",
              "INSERT INTO Arts VALUES ('A5', 'Harina', NULL, 2, 2, 1.5, 1.5, 'kg', 'x')",
              "CREATE TABLE Clientes (Nombre VARCHAR(100), Calle VARCHAR(100), [Población] VARCHAR(50), "
              "CPostal VARCHAR(10), Provincia VARCHAR(50))",
              "INSERT INTO Clientes VALUES ('Ana', 'Mayor 1', 'Madrid', '28001', 'Madrid')",
              "INSERT INTO Clientes VALUES ('Luis', NULL, 'Alcalá', '28801', 'Madrid')",
              "INSERT INTO Clientes VALUES ('O''Brien', 'Calle 2', 'Toledo', '45001', 'Toledo')",
              "INSERT INTO Clientes VALUES ('Ana', 'Otra 9', 'Sevilla', '41001', 'Sevilla')"})
            ASSERT_TRUE(db->execute(QString::fromUtf8(s))) << s << db->lastError().toStdString();
        // These globals outlive a test, and PreciosDelArticulo leaves the active currency at 2, so
        // they are set again before each test.
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Simbolo_Moneda1 = QStringLiteral("€");
        Basico::Simbolo_Moneda2 = QStringLiteral("Pts");
    }
    testing_support::TempDataFolder d;
    // Declared after the folder because members are destroyed in reverse order: the database is
    // released while its folder object still exists.
    std::unique_ptr<platform::Database> db;
};

} // namespace

// The start row and column count from 1, the resulting X and Y from 0, and pages from 1. The walk
// runs along a row, then down, then to a new page. Starting at row 2, column 3 of an 8 x 3 sheet
// gives X 2, Y 1; the next label wraps to X 0, Y 2.
TEST(EtiquetasHoja, RecorridoDesdeUnaCelda)
{
    struct Caso {
        int total, fila, columna, filas, columnas;
        std::vector<std::array<int, 3>> celdas;   // page, column, row
    };
    const Caso casos[] = {
        {5, 2, 3, 8, 3, {{1, 2, 1}, {1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {1, 0, 3}}},
        {3, 2, 2, 2, 2, {{1, 1, 1}, {2, 0, 0}, {2, 1, 0}}},   // a new sheet right after the last cell
        {2, 1, 1, 1, 1, {{1, 0, 0}, {2, 0, 0}}},
        {0, 1, 1, 8, 3, {}},
        {2, 1, 1, 0, 3, {}},   // no rows: nothing, never an endless walk
    };
    for (const Caso& c : casos) {
        const auto r = Etiquetas::Recorrido(c.total, c.fila, c.columna, c.filas, c.columnas);
        // Stops the test on a different length, since the loop below indexes celdas by the size of
        // r.
        ASSERT_EQ(r.size(), c.celdas.size()) << c.total << " " << c.fila << " " << c.columna;
        for (size_t i = 0; i < r.size(); ++i)
            EXPECT_EQ((std::array<int, 3> {r[i].pagina, r[i].X, r[i].Y}), c.celdas[i]) << i;
    }
}

// Both ends of each range are valid: 1,1 and 8,3 pass on an 8 x 3 sheet, while 0 and 9 fail for
// the row and 4 and -1 for the column. An accepted start gives no message.
TEST(EtiquetasHoja, InicioFueraDeLaHojaSeRechaza)
{
    const std::tuple<int, int, const char*> casos[] = {
        {1, 1, nullptr}, {8, 3, nullptr},
        {0, 1, "La fila de inicio ha de estar entre 1 y 8."}, {9, 1, "La fila de inicio ha de estar entre 1 y 8."},
        {1, 4, "La columna de inicio ha de estar entre 1 y 3."}, {1, -1, "La columna de inicio ha de estar entre 1 y 3."},
    };
    for (const auto& [fila, columna, mensaje] : casos) {
        const auto r = Etiquetas::Comprueba_Inicio(fila, columna, 8, 3);
        EXPECT_EQ(r.value_or(QString()), mensaje ? QString::fromUtf8(mensaje) : QString()) << fila << "," << columna;
    }
}

// Halves round to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Leading spaces and text after
// the number are tolerated, so " 7 uds" is 7. Empty, non-numeric and negative texts give 0, which
// means no labels rather than an error.
TEST(EtiquetasHoja, CantidadDeEtiquetas)
{
    const std::pair<const char*, int> casos[] = {{"3", 3}, {"2.5", 2}, {"3.5", 4}, {"2,5", 2}, {"", 0},
                                                 {"abc", 0}, {"-2", 0}, {"0", 0}, {" 7 uds", 7}};
    for (const auto& [texto, n] : casos)
        EXPECT_EQ(Etiquetas::Cantidad(QString::fromUtf8(texto)), n) << texto;
}

// The unit price is the ticket price divided by the measure: 3 / 0.5 = 6.00 for A1, and 3 / 1.5 =
// 2.00 for A2, whose measure has a decimal comma. A4 shows that a Null PVPMon price blanks the
// price line even though its ticket price is 2. An unknown code gives empty texts, not a failure.
TEST_F(VentasEtiquetas, PreciosDelArticulo)
{
    struct Caso {
        const char* codigo;
        const char* precio;
        const char* porUnidad;
    };
    const Caso casos[] = {
        {"A1", "3.00 €", "PVP/kg: 6.00€"}, {"A2", "3.00 €", "PVP/kg: 2.00€"},
        {"A3", "", "PVP/kg: 0.00€"},   // Null ticket price: no price line, the unit price at 0
        {"A4", "", ""},                // Null price without taxes, no unit
        {"A5", "2.00 €", ""},          // a measure without a number
        {"ZZ", "", ""},
    };
    for (const Caso& c : casos) {
        const auto a = Etiquetas::Lee_Articulo(*db, QString::fromLatin1(c.codigo));
        EXPECT_EQ(Etiquetas::Texto_Precio(a), QString::fromUtf8(c.precio)) << c.codigo;
        EXPECT_EQ(Etiquetas::Texto_Precio_Unidad(a), QString::fromUtf8(c.porUnidad)) << c.codigo;
    }
    // The active currency selects both the price column and the symbol. With 2, A1 costs 0.02, and
    // its unit price is 0.02 / 0.5 = 0.04.
    Basico::Moneda_Activa = QStringLiteral("2");
    const auto a = Etiquetas::Lee_Articulo(*db, QStringLiteral("A1"));
    EXPECT_EQ(Etiquetas::Texto_Precio(a), QStringLiteral("0.02 Pts"));
    EXPECT_EQ(Etiquetas::Texto_Precio_Unidad(a), QStringLiteral("PVP/kg: 0.04Pts"));
    EXPECT_EQ(a.Referencia, QStringLiteral("R-1"));
}

// A line whose code is no article's CBarras is looked up by Referencia, so R-2 becomes A2. X9
// matches neither and stays as written, and the blank fourth line is dropped, leaving three rows.
TEST_F(VentasEtiquetas, ListaDeUnaCompraTraduceReferencias)
{
    const QStringList lineas[] = {{"", "A1", "Arroz", "2"}, {"", "R-2", "Aceite", "1"}, {"", "X9", "Otro", "4"},
                                  {"", "", "", ""}};
    const auto filas = Etiquetas::Filas_Compras(*db, 4, [&](int f, int c) { return lineas[f].value(c); });
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0].Codigo, QStringLiteral("A1"));
    EXPECT_EQ(filas[1].Codigo, QStringLiteral("A2"));
    EXPECT_EQ(filas[2].Codigo, QStringLiteral("X9"));
    // One label for each line; its units kept as the other choice.
    EXPECT_EQ(filas[2].Cantidad, QStringLiteral("1"));
    EXPECT_EQ(filas[2].Unidades, QStringLiteral("4"));

    // Here row 0 holds the headings and is skipped, the code sits in column 2, and the 6 passed
    // below is the stock column that fills Unidades.
    const QStringList busqueda[] = {{"", "", "Código", "Concepto", "", "", "Stock"}, {"", "", "A1", "Arroz", "", "", "144"}};
    const auto lista = Etiquetas::Filas_Busqueda(db.get(), 2, 6, [&](int f, int c) { return busqueda[f].value(c); });
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].Cantidad, QStringLiteral("1"));
    EXPECT_EQ(lista[0].Unidades, QStringLiteral("144"));
    EXPECT_EQ(lista[0].Catalogo, Arts::Catalogo::Arts);
    // A stock column of -1 means there is none, so Unidades falls back to 1. The last argument
    // marks the rows with the catalogue they come from; without it, as above, they belong to Arts.
    const auto sinColumna = Etiquetas::Filas_Busqueda(db.get(), 2, -1, [&](int f, int c) { return busqueda[f].value(c); },
                                                      Arts::Catalogo::ArtsExt);
    EXPECT_EQ(sinColumna[0].Cantidad, QStringLiteral("1"));
    EXPECT_EQ(sinColumna[0].Unidades, QStringLiteral("1"));
    EXPECT_EQ(sinColumna[0].Catalogo, Arts::Catalogo::ArtsExt);
}

// The text is shortened until it measures strictly less than the width: at 5, with one unit per
// character, four characters remain. At width 0 or below not even an empty text is narrower, so
// the shortening has to stop once nothing is left.
TEST(EtiquetasTextos, ConceptoAjustadoTerminaSiempre)
{
    auto ancho = [](const QString& t) { return double(t.size()); };
    EXPECT_EQ(Etiquetas::Concepto_Ajustado(QStringLiteral("Arroz largo"), 5, ancho), QStringLiteral("Arro"));
    EXPECT_EQ(Etiquetas::Concepto_Ajustado(QStringLiteral("Arroz"), 0, ancho), QString());
    EXPECT_EQ(Etiquetas::Concepto_Ajustado(QStringLiteral("Arroz"), -3, ancho), QString());
}

// Names match without regard to case, but the result keeps the name as it was asked for, so "ana"
// stays "ana". The province is left out when it equals the town: Madrid appears once for Ana,
// while Luis gets "28801 - Alcalá - Madrid". Quotes inside a name are matched as plain text, and
// an unknown name gives no street and an empty postal line.
TEST_F(VentasEtiquetas, DireccionDelCliente)
{
    struct Caso {
        const char* nombre;
        const char* calle;   // nullptr: no street line
        const char* postal;
    };
    const Caso casos[] = {
        {"Ana", "Mayor 1", "28001 - Madrid"},   // the first of two with that name
        {"ana", "Mayor 1", "28001 - Madrid"},
        {"Luis", nullptr, "28801 - Alcalá - Madrid"},
        {"O'Brien", "Calle 2", "45001 - Toledo"},
        {"Nadie", nullptr, ""},
        {"' OR '1'='1", nullptr, ""},
    };
    for (const Caso& c : casos) {
        const auto dir = EtiquetasClientes::Lee_Direccion(*db, QString::fromUtf8(c.nombre));
        EXPECT_EQ(dir.Nombre, QString::fromUtf8(c.nombre));
        EXPECT_EQ(dir.Calle.has_value(), c.calle != nullptr) << c.nombre;
        if (c.calle) {
            EXPECT_EQ(*dir.Calle, QString::fromUtf8(c.calle));
        }
        EXPECT_EQ(dir.Linea_Postal, QString::fromUtf8(c.postal)) << c.nombre;
    }
}

// The data folder object comes first, because the functions below take only a layout number and
// find their files through it. The templates must then exist before layout 1 can be read.
TEST(EtiquetasClientesConfiguracion, PlantillasYFicherosCortos)
{
    testing_support::TempDataFolder d;
    EtiquetasClientes::Prepara_Configuraciones();
    EXPECT_EQ(testing_support::readFile(d.file(QStringLiteral("ConfEtClis1.dll"))),
              testing_support::readFile(platform::resolveCase(d.file(QStringLiteral("ConfEt1.dll")))));
    const auto hoja = EtiquetasClientes::LeeEtiqueta(1);
    EXPECT_EQ((std::array<int, 4> {hoja.filas, hoja.columnas, hoja.ancho, hoja.alto}), (std::array<int, 4> {8, 3, 70, 37}));

    // A short file reads its missing lines as 0; a comma reads as the decimal point.
    testing_support::writeFile(d.file(QStringLiteral("ConfEtClis2.dll")), "7\r\n2\r\n0\r\n0\r\n62,5\r\n");
    const auto corta = EtiquetasClientes::LeeEtiqueta(2);
    // The width is the fifth line, 62,5, and comes out as the integer 62. The height would be the
    // sixth line, which this file does not have, so it is 0.
    EXPECT_EQ((std::array<int, 4> {corta.filas, corta.columnas, corta.ancho, corta.alto}), (std::array<int, 4> {7, 2, 62, 0}));
    // Carga_Configuracion returns the fields as text, so the fraction that LeeEtiqueta drops is
    // still there.
    EXPECT_EQ(EtiquetasClientes::Carga_Configuracion(2).at(4), QStringLiteral("62.5"));

    // Saving treats the fields differently: field 0 is written just as typed, comma included,
    // while field 6 gets a space on each side. The saved file has 17 lines.
    QStringList campos = EtiquetasClientes::Carga_Configuracion(1);
    campos[0] = QStringLiteral("2,5");
    campos[6] = QStringLiteral("1");
    ASSERT_TRUE(EtiquetasClientes::Graba_Configuracion(1, campos));
    const QStringList l = *platform::readLines(d.file(QStringLiteral("ConfEtClis1.dll")));
    ASSERT_EQ(l.size(), 17);
    EXPECT_EQ(l.at(0), QStringLiteral("2,5"));
    EXPECT_EQ(l.at(6), QStringLiteral(" 1 "));
    // With no postcode and a town equal to the province, a single word remains, without a leading
    // or doubled separator.
    EXPECT_EQ(EtiquetasClientes::Linea_Postal(QString(), QStringLiteral("Madrid"), QStringLiteral("Madrid")),
              QStringLiteral("Madrid"));
}
