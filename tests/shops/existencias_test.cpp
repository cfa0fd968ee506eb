/*
 * Checks the stock one shop holds of one article, which reads as 0 without a row or a table, and
 * its text with a decimal comma.
 */
#include "tiendas_fixture.h"

#include "shops/Existencias.h"

TEST_F(TiendasTest, ExistenciasDeUnArticuloEnUnaTienda)
{
    // The doubled quote stores the code O'B.
    ejecuta({"INSERT INTO Tiendas_Stock VALUES ('A1', 2, 2.5)", "INSERT INTO Tiendas_Stock VALUES ('O''B', 2, 4)"});
    EXPECT_EQ(Existencias::Devuelve_Existencias("A1", 2), 2.5);
    EXPECT_EQ(Existencias::Devuelve_Existencias("A1", 3), 0);
    EXPECT_EQ(Existencias::Devuelve_Existencias("O'B", 2), 4);
    ejecuta({"DROP TABLE Tiendas_Stock"});
    EXPECT_EQ(Existencias::Devuelve_Existencias("A1", 2), 0);
    EXPECT_EQ(Existencias::Texto_Existencia(2.5), "2,5");
    EXPECT_EQ(Existencias::Texto_Existencia(-3), "-3");
}
