/*
 * Checks the decisions behind the start assistant without opening its window: which documents and
 * groups a rights profile allows, the stock sign and party names of each document, whether to show
 * at the start, and which web page belongs to the reseller. Most tests run a table of cases
 * through functions that take a profile or document code, or read files from the current data or
 * program folder. Those temporary folders and files therefore have to exist before the call.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/database.h"
#include "shell/Asistente_Inicio.h"

using testing_support::readFile;
using testing_support::TempDataFolder;
using testing_support::writeFile;

namespace {

// "Ventas.mdb" with a few customers (a Null and a twin among them) and suppliers.
void creaPartes(const TempDataFolder& folder)
{
    auto db = platform::Database::create(folder.file(QStringLiteral("Ventas.mdb")));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Clientes (Nombre VARCHAR(50))")));
    ASSERT_TRUE(db->execute(QStringLiteral("CREATE TABLE Proveedores (Proveedor VARCHAR(50))")));
    for (const QVariant& n : {QVariant(QStringLiteral("Zoe")), QVariant(), QVariant(QStringLiteral("Ana")),
                              QVariant(QStringLiteral("Ana"))})
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Clientes (Nombre) VALUES (?)"), {n}));
    // Inserted against alphabetical order, like the customers above, so the expected lists prove
    // that the names come back sorted.
    for (const char* p : {"Suministros", "Almacenes"})
        ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Proveedores (Proveedor) VALUES (?)"), {QString::fromLatin1(p)}));
}

} // namespace

TEST(Asistente, DocumentListByRights)
{
    const QStringList ventas = {"Ticket o Factura Simplificada", "Factura", "Albarán o nota de entrega", "Presupuesto",
                                "Recibo"};
    const QStringList compras = {"Pedido", "Albarán de compra", "Factura de compra"};
    // The first place of the profile gives the sales documents and the second the purchase ones;
    // an empty profile gives both. The dashes appear only between two groups. The selected index
    // is 0 when there are sales documents, 2 ("Factura de compra") with purchases alone, and -1
    // for an empty list.
    const struct {
        const char* perfil;
        QStringList textos;
        int seleccionado;
    } casos[] = {
        {"", ventas + QStringList{"--------------"} + compras, 0},
        {"10100000000", ventas, 0},
        {"01000000000", compras, 2},
        {"00111111111", {}, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        const Asistente::Lista_Documentos l = Asistente::Documentos(QString::fromLatin1(c.perfil));
        EXPECT_EQ(l.textos, c.textos);
        EXPECT_EQ(l.seleccionado, c.seleccionado);
    }
}

TEST(Asistente, StockSignAndPartiesByDocument)
{
    TempDataFolder folder;
    creaPartes(folder);
    // The Null name is dropped, but both customers called Ana stay, so equal names are not merged.
    const QStringList clientes = {"Ana", "Ana", "Zoe"};
    const QStringList proveedores = {"Almacenes", "Suministros"};
    // The sign is 1 for sales, -1 for purchases and 0 for "Pres" and "Ped", which leave the stock
    // alone. An empty code is treated as a sale to a customer.
    const struct {
        const char* codigo;
        int corrector;
        QStringList partes;
    } casos[] = {
        {"Ticket", 1, clientes}, {"Fact", 1, clientes},         {"Alb", 1, clientes},
        {"Pres", 0, clientes},   {"Rec", 1, clientes},          {"", 1, clientes},
        {"Ped", 0, proveedores}, {"ACompra", -1, proveedores},  {"Compras", -1, proveedores},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(Asistente::Corrector(QString::fromLatin1(c.codigo)), c.corrector);
        EXPECT_EQ(Asistente::Nombres_Partes(QString::fromLatin1(c.codigo)), c.partes);
    }
    // A folder without "Ventas.mdb" must give an empty list.
    TempDataFolder vacia;
    EXPECT_EQ(Asistente::Nombres_Partes(QStringLiteral("Fact")), QStringList{});
}

TEST(Asistente, RightsHideGroups)
{
    // An empty profile hides nothing. A new document needs a right in the first or second place:
    // "01011000100" has the second, while "00011111111" has neither and loses that group alone.
    const struct {
        const char* perfil;
        bool nuevo, caja, articulos, clientes, utilidades;
    } casos[] = {
        {"", true, true, true, true, true},
        {"10100000000", true, false, false, false, false},
        {"01011000100", true, true, true, false, true},
        {"00011111111", false, true, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        const Asistente::Permisos p = Asistente::Aplica_Permisos(QString::fromLatin1(c.perfil));
        EXPECT_EQ(p.nuevoDocumento, c.nuevo);
        EXPECT_EQ(p.cajaYFicheros, c.caja);
        EXPECT_EQ(p.articulos, c.articulos);
        EXPECT_EQ(p.clientes, c.clientes);
        EXPECT_EQ(p.utilidades, c.utilidades);
    }
}

TEST(Asistente, ShowAtStartSetting)
{
    // A missing file and an empty one differ: the first shows the assistant, the second does not.
    // Only the first line counts, so "1\r\n0" still shows it.
    const struct {
        const char* fichero;   // nullptr: none
        bool muestra;
    } casos[] = {{nullptr, true}, {" 1 ", true}, {"1\r\n0", true}, {" 0 ", false}, {"", false}, {"2", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero ? c.fichero : "(none)");
        TempDataFolder folder;
        if (c.fichero)
            writeFile(folder.file(QStringLiteral("Asistente.ini")), c.fichero);
        EXPECT_EQ(Asistente::Muestra_Al_Inicio(), c.muestra);
    }
    TempDataFolder folder;
    // Written with a space on each side, a form the reader accepts, as the " 1 " and " 0 " cases
    // above show.
    ASSERT_TRUE(Asistente::Graba_Muestra_Al_Inicio(false));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Asistente.ini"))), QByteArray(" 0 \r\n"));
    ASSERT_TRUE(Asistente::Graba_Muestra_Al_Inicio(true));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("Asistente.ini"))), QByteArray(" 1 \r\n"));
}

// The reseller's page is one path segment under the maker's site; a name that would leave it
// opens nothing.
TEST(Asistente, ResellerPage)
{
    const QString sitio = QStringLiteral("https://www.example.com/");
    // The first line is the name on the label and, when it stands alone, also the page. A second
    // line replaces the page but not the label: "pagina-pepe" is opened under the name "Pepe". A
    // blank second line does not fall back to the name; it gives no page. Characters such as a
    // space, ? or # are percent-encoded, whereas slashes, backslashes and the "javascript:" form
    // give an empty page.
    const struct {
        const char* enlace;    // "EnlaceD.ini" (nullptr: none)
        const char* nombre;    // what the web label names
        const char* pagina;
    } casos[] = {
        {nullptr, nullptr, "https://www.example.com/prog_vndr.html"},
        {" Tienda Pepe \r\n", "Tienda Pepe", "https://www.example.com/distribuidores/enlaces/Tienda%20Pepe.html"},
        {"Pepe\r\n pagina-pepe \r\notra\r\n", "Pepe", "https://www.example.com/distribuidores/enlaces/pagina-pepe.html"},
        {"Pepe\r\nu?x#y z\r\n", "Pepe", "https://www.example.com/distribuidores/enlaces/u%3Fx%23y%20z.html"},
        {"Pepe\r\n../../admin\r\n", "Pepe", ""},
        {"Pepe\r\na/b\r\n", "Pepe", ""},
        {"Pepe\r\na\\b\r\n", "Pepe", ""},
        {"Pepe\r\njavascript:alert(1)\r\n", "Pepe", ""},
        {"Pepe\r\n   \r\n", "Pepe", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.enlace ? c.enlace : "(none)");
        TempDataFolder folder;
        // "EnlaceD.ini" is read from the program folder, not from the data folder, so this test
        // needs both.
        testing_support::TempProgramFolder programa;
        if (c.enlace)
            writeFile(programa.file(QStringLiteral("EnlaceD.ini")), c.enlace);
        // Without the file there is no name at all, yet the page is still a general one and not
        // empty.
        EXPECT_EQ(Asistente::Distribuidor(), c.nombre ? std::optional<QString>(QString::fromUtf8(c.nombre)) : std::nullopt);
        EXPECT_EQ(Asistente::Pagina_Distribuidor(), QString::fromUtf8(c.pagina));
    }
    EXPECT_EQ(Asistente::Pagina_Contacto(), sitio + QStringLiteral("contacto_vndr.html"));
}
