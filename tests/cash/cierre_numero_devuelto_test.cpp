// A ticket or delivery note paid in cash one day and deleted the next, its number given again
// that day to a new one of the customer's, owed and grouped into an invoice on account: the
// simple closing lists no invoice with what the deletion gave back (the deleted one is held by
// no invoice), while the closing per method still gives it back in cash.
#include "dias_tienda_fixture.h"

#include "shell/CajaDia.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kVenta(2025, 5, 14), kBorrado(2025, 5, 15);

struct Fila_Numero {
    const char* tipo;
    // The prices typed (a ticket's with VAT, a note's without): 12.10 and 24.20 to pay.
    double viejo, nuevo;
};

void PrintTo(const Fila_Numero& f, std::ostream* os)
{
    *os << f.tipo;
}

class CierreNumeroDevueltoTest : public DiasTiendaTest, public ::testing::WithParamInterface<Fila_Numero> {};

TEST_P(CierreNumeroDevueltoTest, LaFacturaDelNuevoNoListaLaDevolucion)
{
    const char* tipo = GetParam().tipo;
    a(kVenta, 10);
    const auto viejo = ventanaCobro(documento(tipo, {{"A1", 1, GetParam().viejo, 21}}), {{QStringLiteral("Efectivo"), 1210}});
    ASSERT_TRUE(viejo.ok) << viejo.error.toStdString();
    a(kBorrado, 10);
    ASSERT_TRUE(Universal::Borra_Documento(QString::fromLatin1(tipo), viejo.Numero, QString(), 2025, -1).ok);
    const auto nuevo = ventanaCobro(documento(tipo, {{"B2", 1, GetParam().nuevo, 21}}), {{QStringLiteral("Pendiente"), 2420}});
    ASSERT_TRUE(nuevo.ok) << nuevo.error.toStdString();
    ASSERT_EQ(nuevo.Numero, viejo.Numero) << "el número del borrado, devuelto";
    const auto factura = agrupa(tipo, {nuevo.Numero}, 2025, {{QStringLiteral("Pendiente"), 2420}});
    ASSERT_TRUE(factura.ok) << factura.error.toStdString();
    Principal::Abre_Caja_Dia();
    const Cierre::Calculo c = Cierre::Calcula_Cierre(kBorrado);
    ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
    EXPECT_EQ(c.Total_Facturas, 0);
    EXPECT_TRUE(c.Facturas.empty());
    const CierreCont::Resultado e = CierreCont::Calcula_Cierre_Contable(kBorrado, QStringLiteral("Efectivo"), std::nullopt);
    EXPECT_EQ(e.Total_Lista, -1210) << "el efectivo devuelto al borrarlo";
}

const Fila_Numero kFilas[] = {{"Ticket", 12.10, 24.20}, {"Alb", 10.00, 20.00}};

INSTANTIATE_TEST_SUITE_P(Tipos, CierreNumeroDevueltoTest, ::testing::ValuesIn(kFilas),
                         [](const ::testing::TestParamInfo<Fila_Numero>& i) { return std::string(i.param.tipo); });

}   // namespace
