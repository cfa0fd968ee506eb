#pragma once
// A shop's day at the till for the closing tests: rates of 21 % and 10 %, the banks "Caja",
// "Banco Sur", "Pendiente" and "Vales", series A and the unnamed one with their taxes, the
// article D4 at 12.32 and the closing's settings (delivery notes counted).
#include "pos/tactil_fixture.h"

#include <optional>
#include <tuple>
#include <vector>

#include "pos/Tactil_Finaliza.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Vales.h"

class CajaDiaTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
                 "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (10, 0, 0, 0)",
                 "INSERT INTO Bancos (Nombre) VALUES ('Caja')", "INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')",
                 "INSERT INTO Bancos (Nombre) VALUES ('Pendiente')", "INSERT INTO Bancos (Nombre) VALUES ('Vales')",
                 "INSERT INTO FPago (Nombre, Banco) VALUES ('Pendiente', 'Pendiente')",
                 "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 0, 1)",
                 "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)",
                 "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('', 'IVA', 21, 'R.E.', 5.2)",
                 "INSERT INTO Arts (cint, CBarras, Concepto, Existencias, PVPTickets1, ImpVenta) "
                 "VALUES (4, 'D4', 'Aceite', 50, 12.32, '10')"});
        escribe("IniCierres.ini", "Caja\r\n0\r\nBanco Sur\r\n0\r\nPendiente\r\n0\r\nVales\r\n0\r\nCobro total\r\n1\r\n"
                                  "Cierre albaranes\r\n0\r\n");
    }

    // A voucher of 9.95 of "García López" issued on `fecha`, as the payment window takes it.
    Vales::Vale_Elegido vale(const QDate& fecha)
    {
        Vales::Vale_Nuevo nuevo;
        nuevo.Fecha = fecha;
        nuevo.Cliente = QStringLiteral("García López");
        nuevo.Importe = 9.95;
        const Vales::Resultado v = Vales::Graba_Vale(fecha.year(), -1, nuevo);
        EXPECT_TRUE(v.ok) << v.error.toStdString();
        return Vales::Vale_Elegido {v.vale.ID, v.vale.Ano, v.vale.Numero, 9.95};
    }

    // A sale of "García López" at the till, paid as the payment window's rows say (Efectivo,
    // Tarjeta, Pendiente, Vale).
    void venta(const std::vector<std::tuple<const char*, double, double, double>>& lineas, const std::vector<QString>& textos,
               std::optional<Vales::Vale_Elegido> vale = std::nullopt)
    {
        Tactil::Ticket t = nuevo();
        t.Cliente = QStringLiteral("García López");
        for (const auto& [codigo, uds, precio, tasa] : lineas)
            linea(t, codigo, codigo, uds, precio, 0, tasa);
        t.Cobro.Vale = vale;
        cobroTactil::Opciones o;
        o.Imprimir = false;
        o.Dependiente = QStringLiteral("Ana");
        const cobroTactil::Fin fin =
            cobroTactil::Finaliza_Venta(t, Cobro::Carga_Formas_Pago().Nombres, textos, o, cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    }
};
