#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

#include "common/fixtures.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "platform/database.h"
#include "reports/Informes.h"

// A data folder as a new installation has it, both currencies with two decimals (exchange
// factor 166.386), the VAT rates 21, 10 and 4 (21 the default of sales), and the yearly files a
// test asks for. The ticket flag is on, as main() sets it.
class InformesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        testing_support::writeFile(m_carpeta.file("money.jpg"),
                                   "Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n2\r\n2\r\n2\r\n\x80\r\nPts\r\n");
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Cambio_Monedas = 166.386;
        Informes::Fija_Ticket(true);
        tasas({21, 10, 4});
    }
    void TearDown() override
    {
        Informes::Fija_Ticket(false);
        Basico::Moneda_Activa = QStringLiteral("1");
    }

    // The rate list, the first the default of sales and purchases.
    void tasas(const std::vector<double>& lista)
    {
        ventas("DELETE FROM Tasas_Imp");
        bool primera = true;
        for (double t : lista) {
            ventas("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)",
                   {t, primera ? 1 : 0, primera ? 1 : 0});
            primera = false;
        }
    }
    void ano(int a) { ASSERT_NE(Basico::Crea_Base_Ano(a), Basico::Resultado_Creacion::Fallida); }
    void ejecuta(const QString& base, const QString& sql, const QVariantList& params = {})
    {
        auto db = platform::Database::open(m_carpeta.file(base));
        ASSERT_TRUE(db) << base.toStdString();
        ASSERT_TRUE(db->execute(sql, params)) << sql.toStdString() << ": " << db->lastError().toStdString();
    }
    void ventas(const char* sql, const QVariantList& params = {})
    {
        ejecuta(QStringLiteral("Ventas.mdb"), QString::fromUtf8(sql), params);
    }
    void enAno(int a, const char* sql, const QVariantList& params = {})
    {
        ejecuta(Basico::Nombre_Base_Ano(a), QString::fromUtf8(sql), params);
    }
    // "Ventas.mdb", as the report windows open it for a computation.
    std::unique_ptr<platform::Database> base()
    {
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        return db;
    }

    testing_support::TempDataFolder m_carpeta;
};
