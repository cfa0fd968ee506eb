/*
 * Builds the starting data shared by the customer tests: the main database, one database per year,
 * the currency settings and a few rows. The order matters, since the tables must exist before rows
 * are inserted. Tests derived from ClientesTest can then read a balance with saldo or add further
 * years with creaAno.
 */
#pragma once
#include <QDateTime>

#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/ventas_fixture.h"

// A data folder with "Ventas.mdb" and the yearly files in their present layout, euros with two
// decimals for totals, the clock on 15 May 2025 and a few customers and payment methods.
class ClientesTest : public VentasTest {
protected:
    void SetUp() override
    {
        {
            // The inner block lets go of this database handle before ejecuta works on the tables.
            auto db = platform::Database::create(m_carpeta.file(QStringLiteral("Ventas.mdb")));
            ASSERT_TRUE(db);
            ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) << db->lastError().toStdString();
        }
        // The year of the fixed clock and the one before it.
        for (int ano : {2024, 2025})
            creaAno(ano);
        // A text file in spite of its extension, written before Establece_Valores is called to set
        // up the currencies.
        escribe(QStringLiteral("money.jpg"), "Euro\r\nPeseta\r\n 1 \r\n 166.386 \r\n2\r\n0\r\n2\r\n0\r\nEUR\r\nPts\r\n");
        ASSERT_TRUE(Monedas::Establece_Valores());
        // The customers differ on purpose-relevant points: one has a balance of 120, one has 0,
        // and the third is inserted without any. Some identity and phone fields are NULL.
        ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('A', 1, 1)",
                 "INSERT INTO FPago (Nombre, Banco) VALUES ('Efectivo', 'Caja')",
                 "INSERT INTO FPago (Nombre, Banco) VALUES ('Tarjeta', 'Banco Sur')",
                 "INSERT INTO Clientes (Codigo, Nombre, Dni, Tfno1, Movil, Población, Provincia, Saldo) "
                 "VALUES ('1', 'García López', '12345678Z', '958111222', '600111222', 'Granada', 'Granada', 120)",
                 "INSERT INTO Clientes (Codigo, Nombre, Dni, Tfno1, Movil, Población, Provincia, Saldo) "
                 "VALUES ('2', 'Martín Ruiz', 'B18000000', '952333444', NULL, 'Málaga', 'Málaga', 0)",
                 "INSERT INTO Clientes (Codigo, Nombre, Dni, Tfno1, Movil, Población, Provincia) "
                 "VALUES ('120', 'Pérez Sanz', NULL, NULL, '699000111', 'Motril', 'Granada')"});
    }
    // A failed ASSERT leaves this helper but not its caller, so SetUp goes on with the next step.
    void creaAno(int ano)
    {
        auto db = platform::Database::create(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Ano_Actual())) << db->lastError().toStdString();
    }
    QString saldo(const QString& nombre)
    {
        // When no customer has that name, value(0) gives an empty string instead of failing.
        return filas(QStringLiteral("SELECT Saldo FROM Clientes WHERE Nombre = '%1'").arg(nombre)).value(0);
    }

    // As a member it is built before SetUp runs, so the data is created under the fixed date, and
    // it lasts until the test object is destroyed.
    testing_support::FixedClock m_reloj{QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
};
