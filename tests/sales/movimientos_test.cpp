/*
 * Checks that collecting a pending document writes a numbered row into Movimientos of the current
 * year's file. One form of the call works alone; the other takes the caller's connection and the
 * alias of the attached year, so that the row lives or dies with the caller's transaction. Today
 * is 15 May 2025 unless a test fixes another clock.
 */
#include "sales/Movimientos.h"

#include "masters/clientes_fixture.h"
#include "foundation/base_ventas.h"
#include "masters/Contadores.h"

namespace {

class MovimientosTest : public ClientesTest {
protected:
    QStringList movimientos(int ano = 2025)
    {
        return filas("SELECT ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie FROM Movimientos ORDER BY Numero",
                     QStringLiteral("%1.mdb").arg(ano));
    }
};

// The movement keeps its exact amount and lands in the bank the method feeds.
TEST_F(MovimientosTest, CobroDeUnDocumentoPendienteConSuImporteExacto)
{
    // Switched on before the movements, so that registrosOnline has an entry for each.
    activaOnline();
    ASSERT_TRUE(Universal::Anado_Movimiento_Caja(12.5, "Efectivo", "A"));
    ASSERT_TRUE(Universal::Anado_Movimiento_Caja(13.5, "Tarjeta", "B"));
    EXPECT_EQ(movimientos(), (QStringList {"1|1|20250515|Recuperación pendiente a efectivo|12.5|0|Caja|A",
                                           "2|2|20250515|Recuperación pendiente a efectivo|13.5|0|Banco Sur|B"}));
    // Numbers run on across the series: the only movement of A is number 1, yet its last number is
    // 2 after the one of B.
    EXPECT_EQ(Contadores::Devuelve_Ultimo("Movs", "A"), 2);
    EXPECT_EQ(registrosOnline(), (QStringList {"Movimientos|Numero=1|[Values]", "Movimientos|Numero=2|[Values]"}));
}

TEST_F(MovimientosTest, EnLaUnidadDeTrabajoDelLlamador)
{
    auto db = Basico::abreVentas();
    ASSERT_TRUE(db);
    // The year is attached to the sales connection, so one transaction can cover both files.
    ASSERT_TRUE(db->attach(m_carpeta.file("2025.mdb"), "anomov"));
    {
        platform::Transaction t(*db);
        const auto n = Universal::Anado_Movimiento_Caja(*db, "anomov", 7.25, "Efectivo", "A");
        ASSERT_TRUE(n);
        EXPECT_EQ(*n, 1);
        // Rolled back with the caller: no row, and the number goes back.
    }
    EXPECT_EQ(movimientos(), QStringList());
    {
        platform::Transaction t(*db);
        // Number 1 again, which shows that the counter was rolled back with the row. Comparing
        // with an optional also fails cleanly if no number is returned.
        EXPECT_EQ(Universal::Anado_Movimiento_Caja(*db, "anomov", 7.25, "Efectivo", "A"), std::optional<qint32>(1));
        ASSERT_TRUE(t.commit());
    }
    EXPECT_EQ(movimientos(), QStringList {"1|1|20250515|Recuperación pendiente a efectivo|7.25|0|Caja|A"});
    // Only a plain alias reaches the statement.
    EXPECT_FALSE(Universal::Anado_Movimiento_Caja(*db, "anomov.x; --", 1, "Efectivo", "A"));
    EXPECT_FALSE(Universal::Anado_Movimiento_Caja(*db, "", 1, "Efectivo", "A"));
}

TEST_F(MovimientosTest, SiempreEnElAnoDeHoy)
{
    ASSERT_TRUE(platform::Database::create(m_carpeta.file("Blanco.mdb")));
    // In force to the end of the test: with today in January 2026 the row goes to 2026.mdb and
    // 2025.mdb stays empty.
    testing_support::FixedClock enero {QDateTime(QDate(2026, 1, 3), QTime(9, 0))};
    ASSERT_TRUE(Universal::Anado_Movimiento_Caja(40, "Efectivo", "A"));
    EXPECT_EQ(movimientos(2026), QStringList {"1|1|20260103|Recuperación pendiente a efectivo|40|0|Caja|A"});
    EXPECT_EQ(movimientos(2025), QStringList());
}

} // namespace
