#include "masters/clientes_fixture.h"

#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "sales/Saldos_Cierre.h"
#include "platform/database.h"

namespace {

// Stored balances of "Caja" on 1 and 20 December 2024 and 1, 10 and 15 May 2025; today is 15 May 2025.
class SaldosCierreTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20241201', 1, 'Caja')",
                 "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20241220', 2, 'Caja')"},
                "2024.mdb");
        ejecuta({"INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250501', 3, 'Caja')",
                 "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250510', 4, 'Banco Sur')",
                 "INSERT INTO Saldo (Fecha, Saldo, Banco) VALUES ('20250515', 5, 'Caja')"},
                "2025.mdb");
    }
    QStringList saldos()
    {
        return filas("SELECT Fecha FROM Saldo ORDER BY Fecha", "2024.mdb") + filas("SELECT Fecha FROM Saldo ORDER BY Fecha", "2025.mdb");
    }
    bool depura(QDate fecha)
    {
        auto db = abre();
        return db && Cierres::Depura_Cierres(*db, fecha);
    }
};

TEST_F(SaldosCierreTest, DesdeLaFechaHastaElAnoActual)
{
    const QStringList todos {"20241201", "20241220", "20250501", "20250510", "20250515"};
    // Today and a later year discard nothing.
    EXPECT_TRUE(depura(QDate(2025, 5, 15)));
    EXPECT_TRUE(depura(QDate(2026, 1, 2)));
    EXPECT_EQ(saldos(), todos);
    // A later day of this year: only its own rows.
    EXPECT_TRUE(depura(QDate(2025, 5, 12)));
    EXPECT_EQ(saldos(), (QStringList {"20241201", "20241220", "20250501", "20250510"}));
    // A day of this year, that day included.
    EXPECT_TRUE(depura(QDate(2025, 5, 10)));
    EXPECT_EQ(saldos(), (QStringList {"20241201", "20241220", "20250501"}));
    // A day of an earlier year without a file: the years after it are purged all the same.
    ASSERT_FALSE(platform::fileExists(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2023))));
    EXPECT_TRUE(depura(QDate(2023, 12, 31)));
    EXPECT_EQ(saldos(), QStringList());
}

// On the caller's unit of work: a file attached is used under its alias, and a rollback keeps all.
TEST_F(SaldosCierreTest, DentroDeLaTransaccionDelLlamante)
{
    {
        auto db = abre();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->attach(m_carpeta.file("2025.mdb"), "ano"));
        platform::Transaction tx(*db);
        ASSERT_TRUE(tx.ok());
        EXPECT_TRUE(Cierres::Depura_Cierres(*db, QDate(2024, 12, 5)));
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM ano.Saldo").toInt(), 0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM saldos2024.Saldo").toInt(), 1);
    }
    EXPECT_EQ(saldos().size(), 5);
    // A year without the table has nothing to discard.
    ejecuta({"DROP TABLE Saldo"}, "2024.mdb");
    EXPECT_TRUE(depura(QDate(2024, 1, 1)));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Saldo", "2025.mdb"), QStringList {"0"});
}

} // namespace
