/*
 * Checks the loyalty text printed on a ticket and the points a purchase earns. Both depend on the
 * stored settings, which ajustes writes, and the printed text also on the customer's balance in
 * Clientes.
 */
#include "sales/Fidelizacion_Puntos.h"

#include "masters/clientes_fixture.h"

namespace {

class FidelizacionPuntosTest : public ClientesTest {
protected:
    void ajustes(const char* porcentaje, bool imprimir, bool activa)
    {
        ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({QString::fromLatin1(porcentaje), "30", imprimir, activa}));
    }
};

TEST_F(FidelizacionPuntosTest, LineasDeLosPuntosDeUnTicket)
{
    ejecuta({"UPDATE Clientes SET Fidelizacion = 40.5 WHERE Nombre = 'García López'"});
    ajustes("5", true, true);
    // 12.34 x 5 % = 0.617, printed as 0.62. The collected points are the stored 40.5 as they
    // stand, without this purchase added.
    EXPECT_EQ(Fidelizacion::Calculo_Impresion_de_Fidelizacion("Ticket", "García López", 12.34),
              (QStringList {"-------------", "", "Puntos por esta compra: 0.62", "Puntos acumulados: 40.50"}));
    // A return takes points off; a name no customer has shows none collected.
    EXPECT_EQ(Fidelizacion::Calculo_Impresion_de_Fidelizacion("Ticket", "Nadie", -20).mid(2),
              (QStringList {"Puntos por esta compra: -1.00", "Puntos acumulados: 0.00"}));

    // Each row differs in one condition from the case above that prints, so an empty list is due
    // to that condition alone.
    const struct {
        const char* caso;
        const char* documento;
        const char* cliente;
        bool imprimir;
        bool activa;
    } nada[] = {
        {"sin imprimir", "Ticket", "García López", false, true},
        {"sin fidelización", "Ticket", "García López", true, false},
        {"cliente de contado", "Ticket", "VENTAS CONTADO", true, true},
        {"factura", "Fact", "García López", true, true},
        {"albarán", "Alb", "García López", true, true},
    };
    for (const auto& c : nada) {
        ajustes("5", c.imprimir, c.activa);
        EXPECT_EQ(Fidelizacion::Calculo_Impresion_de_Fidelizacion(c.documento, QString::fromUtf8(c.cliente), 12.34),
                  QStringList()) << c.caso;
    }
}

TEST_F(FidelizacionPuntosTest, SinAjustesNoHayPuntos)
{
    // No settings are written before these two calls: no lines and 0 points.
    EXPECT_EQ(Fidelizacion::Calculo_Impresion_de_Fidelizacion("Ticket", "García López", 100), QStringList());
    EXPECT_EQ(Fidelizacion::Puntos_Compra(100), 0);
    // The percentage is stored as text and may carry a decimal comma: "2,5" on 100 gives 2.5
    // points.
    ajustes("2,5", true, true);
    EXPECT_DOUBLE_EQ(Fidelizacion::Puntos_Compra(100), 2.5);
}

} // namespace
