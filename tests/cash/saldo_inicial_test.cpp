#include <QFile>

#include "cash/Cierre2.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"
#include "platform/database.h"

namespace {

// Today is 15 May 2025; the yearly files are 2024 and 2025 (2023 and 2026 have none); no
// "IniCierres.ini" ("Cobro total" counts as on). "Caja" (method "Efectivo") has a stored balance
// of 100 on 1 December 2024 and a Null one on 20 December; "Banco Sur" (method "Tarjeta") one of
// 500 on 10 May 2025; "Caja D'Ahorros" (method "Cheque") one of 2 on 1 November 2024. Ticket
// totals are 10 times larger in the second currency.
class SaldoInicialTest : public ClientesTest {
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
                 // The method after the state digit, with or without it; several methods
                 // without split payments name no method of the list: the cash's.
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
    qint64 saldo(const char* fecha, const char* banco, QList<int>* noLeidos = nullptr)
    {
        auto db = abre();
        return Cierre2::Saldo_Inicial(*db, QDate::fromString(QString::fromLatin1(fecha), "yyyyMMdd"), QString::fromUtf8(banco),
                                      noLeidos);
    }

    QString m_moneda;
};

TEST_F(SaldoInicialTest, SaldoAlInicioDelDiaYGuardado)
{
    const struct {
        const char* fecha;
        const char* banco;
        qint64 saldo;
    } casos[] = {
        // The stored balance of that very day.
        {"20241201", "Caja", 10000},
        // Rolled forward from it over both files: +20 -5 +30 +8 +9 +11 (2024), +2.5 -1.25 +12 (2025);
        // the Null balance of 20 December is passed over and the movement of the day is not in.
        {"20250315", "Caja", 18625},
        // From the balance just stored for the 15th.
        {"20250316", "Caja", 19025},
        // Before any stored balance: from 0 on January 1st of the first year.
        {"20241130", "Caja", 300},
        {"20240101", "Caja", 0},
        {"20231231", "Caja", 0},
        // A start in the middle of the year: only that bank's movements and card tickets after it.
        {"20250510", "Banco Sur", 50000},
        {"20250513", "Banco Sur", 58500},
        {"20250509", "Banco Sur", 105100},
        // A day whose year has no file starts with nothing.
        {"20260105", "Banco Sur", 0},
        // A name with an apostrophe.
        {"20250101", "Caja D'Ahorros", 1500},
        // A bank nothing knows.
        {"20250101", "Banco Este", 0},
        // Dates that are not days.
        {"20251301", "Caja", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.fecha) + " " + c.banco);
        EXPECT_EQ(saldo(c.fecha, c.banco), c.saldo);
    }
    EXPECT_EQ(filas("SELECT Fecha, Banco, Saldo FROM Saldo WHERE Fecha >= '20250315' AND Banco = 'Caja' ORDER BY Fecha",
                    "2025.mdb"),
              (QStringList {"20250315|Caja|186.25", "20250316|Caja|190.25"}));
    // Ticket totals in the active currency.
    Basico::Moneda_Activa = QStringLiteral("2");
    EXPECT_EQ(saldo("20250314", "Caja"), 10000 + 1625 + 70000);
}

TEST_F(SaldoInicialTest, AnoIlegibleSeNombra)
{
    ASSERT_TRUE(QFile::remove(m_carpeta.file("2024.mdb")));
    escribe(QStringLiteral("2024.mdb"), "no es una base de datos");
    QList<int> noLeidos;
    EXPECT_EQ(saldo("20250101", "Caja", &noLeidos), 0);
    EXPECT_EQ(noLeidos, QList<int> {2024});
    EXPECT_EQ(Cierre2::Aviso_No_Leidos(noLeidos),
              "No se han podido leer los datos de 2024.mdb: sus importes no están en el cierre.");
}

} // namespace
