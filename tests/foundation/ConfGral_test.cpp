/*
 * Checks how the settings in "Conf_Gral.ini" and the closing flags in "IniCierres.ini" are read,
 * defaulted, completed and written back. Most tests open a temporary data folder, put a file there
 * through writeConfGral or from a stored sample, and compare what the getters return. The records
 * pass through one list in memory, Elementos_Conf_Gral, which outlives a single test, so each test
 * sets or reloads it before relying on its contents. Whole-file comparisons with the samples pin
 * down the written format.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/fixtures.h"
#include "foundation/ConfGral_ajustes.h"

using namespace testing_support;

namespace {

// Writes "Conf_Gral.ini" from (tab, item, value) records, as the system writes it.
void writeConfGral(const TempDataFolder& folder, const std::vector<ConfGral::Elemento_Conf_Gral>& records)
{
    // Replaces the shared list, which still holds these records afterwards. The ASSERT below
    // leaves only this helper, so a test goes on even if the write failed.
    ConfGral::Elementos_Conf_Gral() = records;
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
}

// Turns a flag into text so that one table of cases can hold getters of both kinds.
QString text(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

TEST(ConfGral, GettersWithoutFileGiveTheirDefaults)
{
    TempDataFolder folder;
    const struct {
        const char* getter;
        std::function<QString()> call;
        QString expected;
    } cases[] = {
        {"Formato_Codigo_Articulos", ConfGral::Formato_Codigo_Articulos, "00000"},
        {"Tipo_Codigo_Cliente", ConfGral::Tipo_Codigo_Cliente, "000"},
        {"Tipo_Codigo_Proveedor", ConfGral::Tipo_Codigo_Proveedor, "000"},
        {"Usa_Codigo_Cliente", [] { return text(ConfGral::Usa_Codigo_Cliente()); }, "false"},
        {"Usa_Codigo_Proveedor", [] { return text(ConfGral::Usa_Codigo_Proveedor()); }, "false"},
        {"boRepite_Clientes", [] { return text(ConfGral::boRepite_Clientes()); }, "true"},
        {"boRepite_Proveedores", [] { return text(ConfGral::boRepite_Proveedores()); }, "true"},
        {"boRepite_Conceptos_Articulos", [] { return text(ConfGral::boRepite_Conceptos_Articulos()); }, "true"},
        {"Devuelve_Resena_Descuento", ConfGral::Devuelve_Resena_Descuento, "Descuento"},
        {"Graba_Antes_Imprimir", [] { return text(ConfGral::Graba_Antes_Imprimir()); }, "false"},
        {"Auna_Lineas", [] { return text(ConfGral::Auna_Lineas()); }, "false"},
        {"Muestra_Descuento_En_Documento", [] { return text(ConfGral::Muestra_Descuento_En_Documento()); }, "false"},
        {"Muestra_Saldos_Cierre", [] { return text(ConfGral::Muestra_Saldos_Cierre()); }, "false"},
        {"Devuelve_N_Caja", [] { return QString::number(ConfGral::Devuelve_N_Caja()); }, "0"},
        {"Inicializa_Cierre", [] { return text(ConfGral::Inicializa_Cierre("Caja")); }, "true"},
    };
    // EXPECT rather than ASSERT, so one wrong default does not hide the others; the getter's name
    // tells which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.getter;
    EXPECT_FALSE(QFile::exists(folder.file("Conf_Gral.ini"))) << "a getter never writes";
}

TEST(ConfGral, DefaultListWritesTheKnownFile)
{
    TempDataFolder folder;
    // Without a file, reading fills the list with the defaults. It has to come before the write,
    // which saves whatever the list holds.
    ConfGral::Lee_Conf_Gral();
    ASSERT_EQ(ConfGral::Elementos_Conf_Gral().size(), 16u);
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    EXPECT_EQ(readFile(folder.file("Conf_Gral.ini")), readFile(testData("Conf_Gral_defecto.ini")));
}

// A caption holding a comma and quotes, an item given twice and a typed decimal comma.
TEST(ConfGral, FileWithCommasReadsAndWritesBackUnchanged)
{
    TempDataFolder folder;
    // The copy has another letter case than the name used elsewhere. Reading must find it and
    // writing must go to that same file, since the last check reads it back under this name.
    copyTestData(folder, "Conf_Gral_comas.ini", "conf_gral.INI");

    EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), QStringLiteral("Dto., \"neto\""));
    EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), "000000") << "the later 2.4 counts, records after the comma stay in place";
    EXPECT_TRUE(ConfGral::Usa_Codigo_Cliente());
    EXPECT_EQ(ConfGral::Tipo_Codigo_Proveedor(), "");
    EXPECT_FALSE(ConfGral::boRepite_Proveedores());
    EXPECT_EQ(ConfGral::Devuelve_N_Caja(), 2);
    EXPECT_TRUE(ConfGral::Graba_Antes_Imprimir());
    EXPECT_TRUE(ConfGral::Muestra_Descuento_En_Documento());
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "") << "1.1 Libre, whatever 1.2 says";

    // Items 1.3 and 2.1 are not completed: the rewritten file is the same file.
    ConfGral::Lee_Conf_Gral();
    EXPECT_EQ(ConfGral::Elementos_Conf_Gral().size(), 15u);
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    EXPECT_EQ(readFile(folder.file("conf_gral.INI")), readFile(testData("Conf_Gral_comas.ini")));
}

TEST(ConfGral, ValuesWithCommasAndQuotesComeBackAsTyped)
{
    TempDataFolder folder;
    for (const QString& value : {QStringLiteral("a,b"), QStringLiteral("\"Dto\""), QStringLiteral(",\","),
                                QStringLiteral(" con blancos "), QStringLiteral("")}) {
        // The tested value goes first on purpose: if its commas or quotes were split wrongly, the
        // records after it would shift and 2.4 would no longer give four zeros.
        writeConfGral(folder, {{6, 4, value}, {2, 2, "1"}, {2, 4, "4"}});
        EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), value);
        EXPECT_TRUE(ConfGral::Usa_Codigo_Cliente()) << value.toStdString();
        EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), "0000") << value.toStdString();
    }
}

TEST(ConfGral, FileWrittenWithLineFeedsOrCutShortStillReads)
{
    TempDataFolder folder;
    // A record takes three lines: tab, item and value. Here 1.2 is "4" and 6.4 is "Rebaja", with
    // blanks around the numbers ignored; the last "2" starts a record that has no item or value.
    writeFile(folder.file("Conf_Gral.ini"), " 1 \n 2 \n4\n 6 \n 4 \nRebaja\n 2 \n");
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "0000");
    EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), "Rebaja");
    ConfGral::Lee_Conf_Gral();
    EXPECT_EQ(ConfGral::Elementos_Conf_Gral().size(), 2u + 3 + 1 + 3 + 1 + 3) << "the cut record is left out";
}

TEST(ConfGral, MissingItemsAreCompletedByGroup)
{
    TempDataFolder folder;
    // 2.3 and 2.4 present without 2.2: the whole group is appended after them.
    writeConfGral(folder, {{2, 3, "Libre"}, {2, 4, "9"}, {1, 2, "4"}});
    // A file without 6.4 gives "Dto.", while no file at all gives "Descuento". The repeat flags
    // differ in the same way: true without a file, false when the file lacks 1.3 or 2.1.
    EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), "Dto.");
    EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), "000") << "the appended 2.3 and 2.4 count";
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "0000") << "1.1 absent keeps the zeros";
    EXPECT_FALSE(ConfGral::boRepite_Conceptos_Articulos()) << "1.3 absent is not completed";
    EXPECT_FALSE(ConfGral::boRepite_Clientes()) << "2.1 absent is not completed";
    EXPECT_TRUE(ConfGral::boRepite_Proveedores());
}

// Customer and supplier masks drop the fraction, article masks round it: "3.5" gives 3 and 4
// zeros, "2.5" gives 2 and 2, and "7,5" gives 7 and 8 with the comma read as a decimal point. Text
// after a leading number is ignored, and zero, negative or non-numeric values give an empty mask.
TEST(ConfGral, CodeMasksFromTheDigitsTyped)
{
    TempDataFolder folder;
    const struct {
        const char* digits;
        const char* customers;   // whole numbers up to the value
        const char* articles;    // nearest whole number, halves to even
    } cases[] = {
        {"3", "000", "000"},
        {"3.5", "000", "0000"},
        {"2.5", "00", "00"},
        {"3,9", "000", "0000"},
        {"7,5", "0000000", "00000000"},
        {"0", "", ""},
        {"-2", "", ""},
        {"abc", "", ""},
        {"4 dígitos", "0000", "0000"},
    };
    for (const auto& c : cases) {
        // 2.2 must be present, or its group would be completed with defaults placed after these
        // records and the customer mask would no longer come from the tested digits.
        writeConfGral(folder, {{1, 2, c.digits}, {2, 4, c.digits}, {3, 4, c.digits}, {2, 2, "1"}, {3, 2, "1"}});
        EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), c.customers) << c.digits;
        EXPECT_EQ(ConfGral::Tipo_Codigo_Proveedor(), c.customers) << c.digits;
        EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), c.articles) << c.digits;
    }
    writeConfGral(folder, {{1, 2, "1E12"}});
    EXPECT_EQ(ConfGral::Formato_Codigo_Articulos().size(), 255) << "an absurd length is held at 255 digits";
}

TEST(ConfGral, FormatOtherThanAutonumericGivesFreeCodes)
{
    TempDataFolder folder;
    // A small initial or a missing accent is enough to make the codes free, and the 5 digits in
    // 1.2 are then ignored.
    for (const char* format : {"Libre", "autonumérico", "Autonumerico", ""}) {
        writeConfGral(folder, {{1, 1, format}, {1, 2, "5"}, {2, 2, "1"}, {2, 3, format}, {3, 2, "1"}, {3, 3, format}});
        EXPECT_EQ(ConfGral::Formato_Codigo_Articulos(), "") << format;
        EXPECT_EQ(ConfGral::Tipo_Codigo_Cliente(), "") << format;
        EXPECT_EQ(ConfGral::Tipo_Codigo_Proveedor(), "") << format;
    }
}

// The value is compared as text, not as a number: " 0" and "00" do not allow repeats, and neither
// does an empty value.
TEST(ConfGral, OnlyTheExactZeroAllowsRepeats)
{
    TempDataFolder folder;
    const struct {
        const char* value;
        bool repeats;
    } cases[] = {{"0", true}, {" 0", false}, {"00", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        writeConfGral(folder, {{1, 3, c.value}, {2, 1, c.value}, {3, 1, c.value}});
        EXPECT_EQ(ConfGral::boRepite_Conceptos_Articulos(), c.repeats) << c.value;
        EXPECT_EQ(ConfGral::boRepite_Clientes(), c.repeats) << c.value;
        EXPECT_EQ(ConfGral::boRepite_Proveedores(), c.repeats) << c.value;
    }
}

// Here the values are read as numbers, so " 1 ", "1abc" and "1,0" all count as 1. The till rounds
// halves to even: "2,5" gives 2 and "3,5" gives 4. Three flags need exactly 1, while
// Muestra_Saldos_Cierre is true for any till but 0, also for -1.
TEST(ConfGral, NumbersOfTheFlagsAndTheTill)
{
    TempDataFolder folder;
    const struct {
        const char* value;
        bool one;
        int till;
    } cases[] = {{"1", true, 1}, {" 1 ", true, 1}, {"1abc", true, 1}, {"1,0", true, 1}, {"0", false, 0},
                 {"2,5", false, 2}, {"3,5", false, 4}, {"-1", false, -1}, {"x", false, 0}};
    for (const auto& c : cases) {
        writeConfGral(folder, {{6, 1, c.value}, {6, 2, c.value}, {6, 3, c.value}, {4, 1, c.value}});
        EXPECT_EQ(ConfGral::Graba_Antes_Imprimir(), c.one) << c.value;
        EXPECT_EQ(ConfGral::Auna_Lineas(), c.one) << c.value;
        EXPECT_EQ(ConfGral::Muestra_Descuento_En_Documento(), c.one) << c.value;
        EXPECT_EQ(ConfGral::Devuelve_N_Caja(), c.till) << c.value;
        EXPECT_EQ(ConfGral::Muestra_Saldos_Cierre(), c.till != 0) << c.value;
    }
}

TEST(ConfGral, ForcedSavingOnPrintKeepsTheOtherItems)
{
    TempDataFolder folder;
    writeConfGral(folder, {{6, 1, "0"}, {6, 4, "Rebaja, neta"}, {6, 1, "0"}});
    ConfGral::Elementos_Conf_Gral().clear();   // whatever is in memory, the file is read first
    ConfGral::Fuerza_Grabacion_Al_Imprimir();
    EXPECT_TRUE(ConfGral::Graba_Antes_Imprimir());
    EXPECT_EQ(ConfGral::Devuelve_Resena_Descuento(), "Rebaja, neta");
    // The getter alone would pass if just one of the two 6.1 entries had changed, so both are
    // counted in the list.
    int found = 0;
    for (const auto& e : ConfGral::Elementos_Conf_Gral())
        found += (e.Num_Pestana == 6 && e.Num_Elemento == 1 && e.Valor == "1");
    EXPECT_EQ(found, 2) << "every entry of 6.1";
}

// Positions count from 1, as 0 means not found: 2.4 is at 1 and 3, and the result is 3. Take one
// off before indexing the list.
TEST(ConfGral, BusquedaFindsTheLastEntry)
{
    ConfGral::Elementos_Conf_Gral() = {{2, 4, "3"}, {6, 4, "x"}, {2, 4, "5"}};
    EXPECT_EQ(ConfGral::Busca_Elemento(2, 4), 3);
    EXPECT_EQ(ConfGral::Busca_Elemento(6, 4), 2);
    EXPECT_EQ(ConfGral::Busca_Elemento(4, 2), 0);
}

TEST(IniCierres, FlagsByBankName)
{
    TempDataFolder folder;
    EXPECT_TRUE(ConfGral::Inicializa_Cierre("Cualquiera")) << "no file: every bank ticked";

    copyTestData(folder, "IniCierres_bancos.ini", "IniCierres.Ini");
    // Case and surrounding blanks do not matter in a name. Once the file exists, an unknown or
    // empty name gives false, the opposite of having no file.
    const struct {
        const char* name;
        bool flag;
    } cases[] = {{"Caja", true}, {"caja ", true}, {"  CAJA", true}, {"Banco & Co", false},
                 {"Cobro total", true}, {"Cierre albaranes", false}, {"Otro banco", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ConfGral::Inicializa_Cierre(c.name), c.flag) << c.name;
}

TEST(IniCierres, WrittenPairsReadBack)
{
    TempDataFolder folder;
    // The two last arguments are saved as the pairs "Cobro total" and "Cierre albaranes", after
    // those of the banks.
    ASSERT_TRUE(ConfGral::Graba_Cierres({{"Caja", true}, {"Banco & Co", false}}, true, false));
    EXPECT_EQ(readFile(folder.file("IniCierres.ini")), readFile(testData("IniCierres_bancos.ini")));

    // A bank named like an option shares its flag: the option's pair, written last, decides.
    ASSERT_TRUE(ConfGral::Graba_Cierres({{"Cobro total", true}, {"Caja, central", true}}, false, true));
    EXPECT_FALSE(ConfGral::Inicializa_Cierre("Cobro total"));
    EXPECT_TRUE(ConfGral::Inicializa_Cierre("Caja, central"));
    EXPECT_TRUE(ConfGral::Inicializa_Cierre("Cierre albaranes"));
    const auto pairs = ConfGral::Lee_Cierres();
    ASSERT_TRUE(pairs);
    // Two banks and two options: the repeated name keeps both its pairs, and nothing is left of
    // the first write.
    EXPECT_EQ(pairs->size(), 4u);
}
