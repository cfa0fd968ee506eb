#pragma once
#include "ventas_fixture.h"

// A "Ventas.mdb" with the payment methods' table (empty) and the banks "Caja", "Pendiente",
// "Banco Norte" and a Null name.
class FPagoTest : public VentasTest {
protected:
    static constexpr const char* kFPago = "CREATE TABLE FPago (Nombre VARCHAR(50), Banco VARCHAR(50), Comision SINGLE)";
    static constexpr const char* kBancos = "CREATE TABLE Bancos (Nombre VARCHAR(50))";
    void SetUp() override
    {
        crea({kFPago, kBancos, "INSERT INTO Bancos VALUES ('Caja')", "INSERT INTO Bancos VALUES ('Pendiente')",
              "INSERT INTO Bancos VALUES ('Banco Norte')", "INSERT INTO Bancos VALUES (NULL)"});
    }
    // The seeded rows and a few of a shop's own, in this order.
    void siembra()
    {
        ejecuta({"INSERT INTO FPago VALUES ('Efectivo', 'Caja', 0)", "INSERT INTO FPago VALUES ('Pendiente', 'Pendiente', 0)",
                 "INSERT INTO FPago VALUES ('Tarjeta', 'Banco Norte', 1.5)",
                 "INSERT INTO FPago VALUES ('Transferencia', 'Banco Norte', 0)",
                 "INSERT INTO FPago VALUES ('D''Ocasión', 'Caja', 0)", "INSERT INTO FPago VALUES (NULL, 'Sin nombre', 0)",
                 "INSERT INTO FPago VALUES ('Sin banco', NULL, 0)"});
    }
    QStringList tabla() { return filas("SELECT Nombre, Banco, Comision FROM FPago ORDER BY rowid"); }
};
