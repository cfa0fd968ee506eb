#include "clientes_fixture.h"

#include <QFile>

#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/FPago.h"
#include "platform/database.h"

namespace {

// Today is 15 May 2025; the yearly files are 2024 and 2025 (2023 and 2026 have none).
// "Caja" (method "Efectivo") has a stored balance of 100 on 1 December 2024 and a Null one on
// 20 December; "Banco Sur" (method "Tarjeta") one of 500 on 10 May 2025; "Caja D'Ahorros"
// (method "Cheque") one of 2 on 1 November 2024. Ticket totals are 10 times larger in the second
// currency.
class FPagoSaldoTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO FPago (Nombre, Banco) VALUES ('Cheque', 'Caja D''Ahorros')"});
        ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20241101', 2, 'Caja D''Ahorros')",
                 "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20241201', 100, 'Caja')",
                 "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20241220', NULL, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20240601', 3, 0, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20241130', 10, 0, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20241201', 20, 0, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20241231', 5, 1, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20241210', 1000, 0, 'Banco Sur')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20241105', 7, 0, 'Caja D''Ahorros')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (1, '2024-11-20 09:00:00', '1Cheque', 6, 60, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (2, '2024-12-24 10:00:00', '1Efectivo', 30, 300, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (3, '2024-12-24 11:00:00', '1Tarjeta', 50, 500, 'A')",
                 // Not collected, without the flag, and paid in several methods: not counted.
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (4, '2024-12-24 12:00:00', '0Efectivo', 8, 80, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (5, '2024-12-24 13:00:00', 'Efectivo', 9, 90, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (6, '2024-12-24 14:00:00', '1Mixto', 11, 110, 'A')"},
                "2024.mdb");
        ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250510', 500, 'Banco Sur')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250102', 2.5, 0, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250301', 1.25, 1, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250315', 4, 0, 'Caja')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250508', 1, 0, 'Banco Sur')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250511', 40, 0, 'Banco Sur')",
                 "INSERT INTO Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250512', 15, 1, 'Banco Sur')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (1, '2025-01-10 09:00:00', '1Efectivo', 12, 120, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (2, '2025-05-11 10:00:00', '1Tarjeta', 60, 600, 'A')",
                 "INSERT INTO GralTicket (Numero, Fecha, Pago, TotalMon1, TotalMon2, Serie) "
                 "VALUES (3, '2025-05-13 00:00:00', '1Tarjeta', 70, 700, 'A')"},
                "2025.mdb");
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }

    QString m_moneda;
};

TEST_F(FPagoSaldoTest, SaldoAlInicioDelDia)
{
    const struct {
        const char* fecha;
        const char* banco;
        double saldo;
    } casos[] = {
        // The stored balance of that very day.
        {"20241201", "Caja", 100},
        // Rolled forward from it over both files: +20 -5 +30 (2024), +2.5 -1.25 +12 (2025); the
        // Null balance of 20 December is passed over and the movement of the day itself is not in.
        {"20250315", "Caja", 158.25},
        {"20250316", "Caja", 162.25},
        // Before any stored balance: from 0 on January 1st of the first year.
        {"20241130", "Caja", 3},
        {"20240101", "Caja", 0},
        {"20231231", "Caja", 0},
        // A start in the middle of the year: only that bank's movements and card tickets after it.
        {"20250510", "Banco Sur", 500},
        {"20250513", "Banco Sur", 585},
        {"20250509", "Banco Sur", 1051},
        // A year without a file adds nothing.
        {"20260105", "Banco Sur", 655},
        // A name with an apostrophe.
        {"20250101", "Caja D'Ahorros", 15},
        // A bank nothing knows.
        {"20250101", "Banco Este", 0},
        // Dates that are not days.
        {"20251301", "Caja", 0},
        {"2025031", "Caja", 0},
        {"", "Caja", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.banco);
        EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QString::fromUtf8(c.fecha), QString::fromUtf8(c.banco)), c.saldo);
    }
    // Ticket totals in the active currency.
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QStringLiteral("20250315"), QStringLiteral("Caja")), 536.25);
}

TEST_F(FPagoSaldoTest, SobreLaConexionDelLlamante)
{
    auto db = abre();
    ASSERT_TRUE(db);
    // Files attached for the call are detached after it.
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(*db, QStringLiteral("20250315"), QStringLiteral("Caja")), 158.25);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
    // Inside the caller's unit of work a file it attached is read under its alias, and so are its
    // changes not yet committed.
    ASSERT_TRUE(db->attach(m_carpeta.file("2025.mdb"), "ano"));
    {
        platform::Transaction tx(*db);
        ASSERT_TRUE(tx.ok());
        ASSERT_TRUE(db->execute("INSERT INTO ano.Movimientos (Fecha, Cantidad, Entrada, Banco) VALUES ('20250314', 1, 1, 'Caja')"));
        EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(*db, QStringLiteral("20250315"), QStringLiteral("Caja")), 157.25);
    }
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(*db, QStringLiteral("20250315"), QStringLiteral("Caja")), 158.25);
}

TEST_F(FPagoSaldoTest, AnoSinTablasYLecturasFallidas)
{
    // A yearly file without the tables adds nothing.
    ASSERT_TRUE(QFile::remove(m_carpeta.file("2024.mdb")));
    crea({"CREATE TABLE Otra (Nombre VARCHAR(50))"}, "2024.mdb");
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QStringLiteral("20250509"), QStringLiteral("Banco Sur")), 1);
    // Without the payment methods the balance cannot be rolled forward: 0; a stored one still reads.
    ejecuta({"DROP TABLE FPago"});
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QStringLiteral("20250509"), QStringLiteral("Banco Sur")), 0);
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QStringLiteral("20250510"), QStringLiteral("Banco Sur")), 500);
    // A yearly file that is not a database.
    ASSERT_TRUE(QFile::remove(m_carpeta.file("2024.mdb")));
    escribe(QStringLiteral("2024.mdb"), "no es una base de datos");
    EXPECT_DOUBLE_EQ(FPago::Devuelve_Saldo_Inicio(QStringLiteral("20250101"), QStringLiteral("Caja")), 0);
}

} // namespace
