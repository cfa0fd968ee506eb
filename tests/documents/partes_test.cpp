/*
 * Checks how the other party of a document is looked up and how a customer is created. The
 * document type decides the table: purchases read Proveedores, sales read Clientes and transfers
 * read Tiendas. The creation tests follow the customer code from the proposal to the stored row
 * and its counter. The last one starts two processes on the same data folder, each running the
 * disabled test above it, and then reads the shared database to see that no code was given twice.
 */
#include "documentos_fixture.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include "common/child_process.h"
#include "documents/DatosClis.h"
#include "documents/Partes.h"
#include "foundation/ConfGral_ajustes.h"
#include "masters/Contadores.h"

namespace {

// Customer codes "Autonumérico" of four digits.
void mascaraCuatroCifras()
{
    // The stored settings are read first, so that saving the list afterwards keeps the ones not
    // changed here.
    ConfGral::Lee_Conf_Gral();
    auto pon = [](int pestana, int elemento, const QString& valor) {
        auto& lista = ConfGral::Elementos_Conf_Gral();
        // The position counts from 1, so element 3 sits at index 2 of the list; a result that is
        // not positive means the setting is absent and has to be added.
        const int i = ConfGral::Busca_Elemento(pestana, elemento);
        if (i > 0)
            lista[size_t(i - 1)].Valor = valor;
        else
            lista.push_back({pestana, elemento, valor});
    };
    pon(2, 3, QStringLiteral("Autonumérico"));
    pon(2, 4, QStringLiteral("4"));
    ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
}

// Fills in only the code and the name; the other fields keep their defaults.
DatosClis::Nuevo_Cliente nuevo(const QString& codigo, const QString& nombre)
{
    DatosClis::Nuevo_Cliente c;
    c.codigo = codigo;
    c.nombre = nombre;
    return c;
}

} // namespace

class PartesTest : public DocumentosTest {};

// The party of a purchase comes from Proveedores: payment method, surcharge, code, no
// discount; a customer of the same name does not lend its data.
TEST_F(PartesTest, UnaParteDeCompraSeLeeDeProveedores)
{
    // The two rows share a name but differ in code, payment method and surcharge, so a value read
    // from the wrong table shows at once. The doubled quote is how SQL writes an apostrophe inside
    // a text.
    ventas("INSERT INTO Proveedores (Proveedor, Codigo, [Datos Bancarios], REq) VALUES ('Hierros O''Hara', 'P1', 'Giro', 1)");
    ventas("INSERT INTO Clientes (Nombre, Codigo, [Datos Bancarios], REq, Descuento) "
           "VALUES ('Hierros O''Hara', 'C1', 'Efectivo', 0, 5)");
    const auto c = Partes::Lee_Comunes("ACompra", "Hierros O'Hara");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->datosBancarios, QStringLiteral("Giro"));
    EXPECT_TRUE(c->recargo);
    EXPECT_FALSE(c->descuento);
    EXPECT_EQ(Partes::Descuento("Compras", "Hierros O'Hara"), 0);
    // The customer's 5 % applies to an invoice, while the purchase above gets 0 for the same name.
    EXPECT_EQ(Partes::Descuento("Fact", "Hierros O'Hara"), 5);
    // A stored discount outside 0-100 % gives none.
    for (const char* descuento : {"150", "-20", "100"}) {
        ventas(QStringLiteral("UPDATE Clientes SET Descuento = %1 WHERE Codigo = 'C1'").arg(QLatin1String(descuento)));
        // Both ends are tested: 100 is still a valid discount, while 150 and -20 count as 0 and
        // are not cut to the nearest limit.
        EXPECT_EQ(Partes::Descuento("Fact", "Hierros O'Hara"), QByteArray(descuento) == "100" ? 100 : 0) << descuento;
    }
    ventas("UPDATE Clientes SET Descuento = 5 WHERE Codigo = 'C1'");
    EXPECT_EQ(Partes::Forma_Pago_Por_Codigo("Ped", "P1"), QStringLiteral("Giro"));
    // C1 exists only among the customers, so a purchase order does not find it.
    EXPECT_FALSE(Partes::Forma_Pago_Por_Codigo("Ped", "C1"));
    EXPECT_EQ(Partes::Forma_Pago_Por_Codigo("Fact", "C1"), QStringLiteral("Efectivo"));
    EXPECT_EQ(Partes::Nombre_Por_Codigo("ACompra", "P1"), QStringLiteral("Hierros O'Hara"));
    const auto b = Partes::Busca("ACompra", "Hierros O'Hara");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->codigo, "P1");
    EXPECT_FALSE(b->repetida);
    EXPECT_FALSE(Partes::Busca("ACompra", "Nadie"));
}

TEST_F(PartesTest, ClientesNombresRepetidosIvaIncluidoYFacturarA)
{
    // The two customers called Ana differ in price level and in the mark for prices with VAT,
    // which shows which of them each lookup picks.
    ventas("INSERT INTO Clientes (Nombre, Codigo, NivelPrec, Iva_Incluido, FacturarA) VALUES ('Ana', '1', 3, 1, 'Empresa')");
    ventas("INSERT INTO Clientes (Nombre, Codigo, NivelPrec) VALUES ('Ana', '2', 1)");
    ventas("INSERT INTO Clientes (Nombre, Codigo) VALUES ('Luis', '3')");
    const auto b = Partes::Busca("Fact", "Ana");
    ASSERT_TRUE(b);
    // A repeated name still gives a result, the row with code 1, with a mark that tells the caller
    // the name is not unique.
    EXPECT_TRUE(b->repetida);
    EXPECT_EQ(b->codigo, "1");
    EXPECT_EQ(b->nivelPrec, 3);
    EXPECT_TRUE(Partes::Es_Iva_Incluido_Por_Codigo("1"));
    EXPECT_FALSE(Partes::Es_Iva_Incluido_Por_Codigo("2"));
    EXPECT_TRUE(Partes::Es_Iva_Incluido_Por_Nombre("Ana"));
    EXPECT_FALSE(Partes::Es_Iva_Incluido_Por_Nombre("Luis"));
    EXPECT_EQ(Partes::FacturarA("Ana").nombre, "Empresa");
    // A customer with nobody else to bill, or a name that is not in the table, is billed under its
    // own name.
    EXPECT_EQ(Partes::FacturarA("Luis").nombre, "Luis");
    EXPECT_EQ(Partes::FacturarA("Nadie").nombre, "Nadie");
    EXPECT_EQ(Partes::Lee_Cliente("Ana", "2")->codigo, "2");
    // Name and code must belong to the same row: code 3 exists but is Luis's.
    EXPECT_FALSE(Partes::Lee_Cliente("Ana", "3"));
    // The repeated name is listed once.
    EXPECT_EQ(Partes::Nombres("Fact"), QStringList({"Ana", "Luis"}));
}

TEST_F(PartesTest, UnTraspasoOfreceLasOtrasTiendas)
{
    ventas("INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (1, 'Centro', 1)");
    ventas("INSERT INTO Tiendas (Codigo, Nombre, TiendaAct) VALUES (2, 'Playa', 0)");
    // The shop marked as the current one is left out, as goods are not sent to itself.
    EXPECT_EQ(Partes::Nombres("TraspasoSal"), QStringList({"Playa"}));
    ventas("INSERT INTO Proveedores (Proveedor) VALUES ('Zeta')");
    EXPECT_EQ(Partes::Nombres("Peds"), QStringList({"Zeta"}));
}

TEST_F(PartesTest, FormasDePago)
{
    ventas("DELETE FROM FPago");
    ventas("INSERT INTO FPago (Nombre) VALUES ('Tarjeta')");
    ventas("INSERT INTO FPago (Nombre) VALUES (NULL)");
    // A payment method without a name is dropped. With true, Vale and Mixta are added after the
    // stored ones.
    EXPECT_EQ(Partes::Formas_Pago(false), QStringList({"Tarjeta"}));
    EXPECT_EQ(Partes::Formas_Pago(true), QStringList({"Tarjeta", "Vale", "Mixta"}));
}

// --- Creating a customer -----------------------------------------------------------------------

class AltaClienteTest : public DocumentosTest {};

TEST_F(AltaClienteTest, SinNombreOSinDerechoNoSeCrea)
{
    QString error;
    // A name made only of spaces counts as missing.
    EXPECT_FALSE(DatosClis::Alta_Cliente(nuevo("", "  "), true, &error));
    EXPECT_EQ(error, "Introduzca el nombre del cliente.");
    // Only the sixth mark differs from the full profile used below, so it is the one that governs
    // creating customers.
    Basico::Perfil_Actual = QStringLiteral("11111011111");
    EXPECT_FALSE(DatosClis::Alta_Cliente(nuevo("", "Ana"), true, &error));
    EXPECT_EQ(error, "No tiene permiso para dar de alta clientes.");
    // Neither refusal may leave a row behind.
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Count(*) FROM Clientes"), "0");
    Basico::Perfil_Actual = QStringLiteral("11111111111");
    EXPECT_TRUE(DatosClis::Alta_Cliente(nuevo("", "Ana"), true, &error));
}

// A proposed code is taken from the counter past the codes in use; a typed code raises the
// counter; every text goes in as typed.
TEST_F(AltaClienteTest, CodigoPropuestoYCodigoTecleado)
{
    mascaraCuatroCifras();
    EXPECT_EQ(DatosClis::Codigo_Propuesto(), "0001");
    // These rows go in by SQL and do not pass through the counter, so the codes in use run ahead
    // of it.
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('0001', 'Existente')");
    ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('0002', 'Otro')");
    // The code 0001 was proposed, as the last argument says, but it is taken by now. The new
    // customer gets the next free one, 0003, and the counter moves to 3.
    const auto codigo = DatosClis::Alta_Cliente({"0001", "Bar O'Neill", "C/ Mayor", "Soria", "Soria", "42001",
                                                 "12345678Z", "975"},
                                                true);
    ASSERT_TRUE(codigo);
    EXPECT_EQ(*codigo, "0003");
    EXPECT_EQ(leeUno("Ventas.mdb", "SELECT Nombre || '|' || Calle || '|' || Población || '|' || Dni || '|' || Tfno1 "
                                   "FROM Clientes WHERE Codigo = '0003'"),
              "Bar O'Neill|C/ Mayor|Soria|12345678Z|975");
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Clientes", ""), 3);
    // With false the code was typed and is kept as it is; being above 3, it raises the counter to
    // 40.
    EXPECT_EQ(DatosClis::Alta_Cliente(nuevo("0040", "Tecleado"), false), QStringLiteral("0040"));
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Clientes", ""), 40);
    EXPECT_EQ(DatosClis::Alta_Cliente(nuevo("0010", "Menor"), false), QStringLiteral("0010"));
    // A typed code below the counter leaves it alone. Lowering it to 10 would lead the next
    // proposals back to codes already passed.
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Clientes", ""), 40);
    EXPECT_EQ(DatosClis::Alta_Cliente(nuevo("", "Siguiente"), true), QStringLiteral("0041"));
}

// Run by the test below in a process of its own: creates customers through the dialog's logic.
TEST(AltaClienteProcesos, DISABLED_Creador)
{
    // The parent test passes the folder through the environment; without it the test skips itself,
    // even when disabled tests are run.
    const QString carpeta = qEnvironmentVariable("VENDARO_ALTAS_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasCreanClientesDistintos";
    platform::setDataFolder(carpeta);
    // Both processes write to the same database, so each may wait up to two minutes for the
    // other's lock before giving up.
    platform::Database::setBusyTimeout(120000);
    const QString prefijo = qEnvironmentVariable("VENDARO_ALTAS_PREFIJO");
    testing_support::tellReady();
    for (int i = 0; i < 50; ++i) {
        QString error;
        // Both processes may be proposed the same code. The call passes true, so the final code is
        // settled when the customer is created.
        const auto codigo = DatosClis::Alta_Cliente(nuevo(DatosClis::Codigo_Propuesto(), prefijo + QString::number(i)),
                                                    true, &error);
        ASSERT_TRUE(codigo) << error.toStdString();
    }
}

// Two tills creating 50 customers each: 100 distinct codes in the mask, the counter at the
// highest.
TEST_F(AltaClienteTest, DosCajasCreanClientesDistintos)
{
    // Saved before either child starts: the children do not set the mask themselves, and the check
    // for four characters below depends on it.
    mascaraCuatroCifras();
    QProcess a, b;
    testing_support::startChildTest(a, "AltaClienteProcesos.DISABLED_Creador",
                                    {{"VENDARO_ALTAS_CARPETA", m_carpeta.path()}, {"VENDARO_ALTAS_PREFIJO", "A"}});
    testing_support::startChildTest(b, "AltaClienteProcesos.DISABLED_Creador",
                                    {{"VENDARO_ALTAS_CARPETA", m_carpeta.path()}, {"VENDARO_ALTAS_PREFIJO", "B"}});
    EXPECT_TRUE(testing_support::waitForLine(a));
    EXPECT_TRUE(testing_support::waitForLine(b));
    // Each wait is limited to three minutes, longer than the two a child may spend on one lock.
    a.waitForFinished(180000);
    b.waitForFinished(180000);
    EXPECT_TRUE(testing_support::childPassed(a));
    EXPECT_TRUE(testing_support::childPassed(b));
    auto db = abre("Ventas.mdb");
    auto rs = db->openRecordset("SELECT Codigo FROM Clientes");
    QSet<QString> codigos;
    for (; !rs->eof(); rs->moveNext()) {
        EXPECT_EQ(rs->text("Codigo").size(), 4);
        // The set drops repeated codes, so 100 entries at the end mean that all 2 x 50 customers
        // got their own.
        codigos << rs->text("Codigo");
    }
    EXPECT_EQ(codigos.size(), 100);
    // With 100 different codes, 0100 in use and the counter at 100, the numbering was not pushed
    // beyond the customers created.
    EXPECT_TRUE(codigos.contains("0100"));
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Clientes", ""), 100);
}
