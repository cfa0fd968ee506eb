/*
 * Prepares the databases and the currency file that workshop tests start from; year databases are
 * left out until a test asks for one through creaAno.
 */
#pragma once
#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "foundation/esquema.h"
#include "masters/ventas_fixture.h"

// A data folder with "Ventas.mdb" and "Aparatos.mdb" in their present layout and euros with two
// decimals (a factor of 1 between the currencies).
class TallerTest : public VentasTest {
protected:
    // A derived fixture that overrides this must call it before inserting rows, since the tables
    // are created here.
    void SetUp() override
    {
        for (const auto& [nombre, tablas] : {std::pair {QStringLiteral("Ventas.mdb"), &Esquema::Ventas_Actual()},
                                             std::pair {QStringLiteral("Aparatos.mdb"), &Esquema::Aparatos()}}) {
            auto db = platform::Database::create(m_carpeta.file(nombre));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, *tablas)) << db->lastError().toStdString();
        }
        // Written before Establece_Valores is called, so that the currency setup finds it.
        escribe(QStringLiteral("money.jpg"), "Euro\r\nEuro\r\n 1 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\nEUR\r\nEUR\r\n");
        ASSERT_TRUE(Monedas::Establece_Valores());
    }
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    void creaAno(int ano)
    {
        auto db = platform::Database::create(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ano_Actual())) << db->lastError().toStdString();
    }
    QStringList aparatos()
    {
        // Ordering by rowid keeps the row order fixed, so a test can compare the whole list.
        return filas(QStringLiteral("SELECT Cliente, NSerie, Tipo, Marca, Modelo FROM Aparatos ORDER BY rowid"),
                     QStringLiteral("Aparatos.mdb"));
    }
};
