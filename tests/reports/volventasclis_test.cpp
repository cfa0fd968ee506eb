/*
 * Checks the sales volume per customer. Documents are saved through the desk in two year
 * databases, some are then passed into another document, and the calculation over both years is
 * compared as text rows of code, name and amount. Date range, payment method, order and net or
 * gross amounts come from the filters, while the currency is a global setting read when computing.
 */
#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/VolVentasClis.h"

// Fixture with a customer table full of edge cases: two names that differ only in case, one
// without a name, one with an apostrophe and one without sales.
class VolVentasClisTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2025);
        ano(2026);
        ventas("DELETE FROM Clientes");
        ventas("INSERT INTO Clientes (Codigo, Nombre) VALUES ('3', 'Zoe'), ('1', 'Ana'), ('2', 'ana'), ('4', 'Sin ventas'), "
               "('5', NULL), ('6', 'O''Brien'), ('7', 'Devuelve')");
    }
    // A sale of 31 December of year `a` (or of `fecha`), saved by the desk.
    Universal::Documento_Grabar doc(int a, const char* tipo, int numero, const char* cliente, double total, double importe,
                                    const char* forma, QDate fecha = {})
    {
        // An invalid date, the default, means 31 December, the last day of the default range, so
        // that its upper end is tested as included.
        return venta(tipo, numero, fecha.isValid() ? fecha : QDate(a, 12, 31), cliente, total, importe, forma);
    }
    VolVentasClis::Resultado calcula(VolVentasClis::Filtros f)
    {
        // The default range runs from December 2025 to the end of 2026, which makes the
        // calculation read both year databases. An end date without a start is overwritten.
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2025, 12, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = base();
        return VolVentasClis::Calcula_Volumen(*db, f);
    }
    // The amount is already text in the result, so its formatting is compared too.
    static QStringList filas(const VolVentasClis::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << f.Codigo + u'|' + f.Nombre + u'|' + f.Importe;
        return l;
    }
};

// Ana's row joins both years and both spellings under code 1: 10 + 20 + 5 = 35.00. Customers
// without sales are not listed, but a negative one is. The total is that of the rows, 35 - 3 +
// 1.50 + 7 = 40.50, so Nadie's 100 is in neither.
TEST_F(VolVentasClisTest, OneRowPerNameNegativesListed)
{
    doc(2025, "Ticket", 1, "Ana", 10, 8.26, "Efectivo");
    doc(2026, "Fact", 1, "ANA", 20, 16.53, "Efectivo");
    // Counted once, through the invoice it was passed into (5.00, with the ticket's card).
    pasa(doc(2026, "Ticket", 2, "Ana", 5, 4.13, "Tarjeta"), "Factura", QDate(2026, 12, 31));
    // Passed into a delivery note: the note holds the sale now, of the same customer.
    pasa(doc(2026, "Ticket", 3, "Zoe", 7, 5.79, "Efectivo"), "Albarán", QDate(2026, 12, 31));
    doc(2026, "Ticket", 4, "Devuelve", -3, -2.48, "Efectivo");
    doc(2026, "Ticket", 5, "O'Brien", 1.5, 1.24, "Tarjeta");
    doc(2026, "Ticket", 6, "Nadie", 100, 82.64, "Efectivo");   // no such customer
    doc(2026, "Ticket", 7, "Zoe", 100, 82.64, "Efectivo", QDate(2027, 1, 1));   // out of range
    auto r = calcula({});
    EXPECT_EQ(filas(r), QStringList({"1|Ana|35.00", "7|Devuelve|-3.00", "6|O'Brien|1.50", "3|Zoe|7.00"}));
    EXPECT_EQ(r.Total, QStringLiteral("40.50"));

    VolVentasClis::Filtros f;
    f.Por_Codigo = true;
    f.Base = true;
    f.Forma_Pago = QStringLiteral("Efectivo");
    r = calcula(f);
    // Net cash sales by code: Ana has 8.26 + 16.53, without the 4.13 paid by card, and O'Brien,
    // who paid only by card, drops out.
    EXPECT_EQ(filas(r), QStringList({"1|Ana|24.79", "3|Zoe|5.79", "7|Devuelve|-2.48"}));
    // The other currency: the amounts the save wrote in it.
    Basico::Moneda_Activa = QStringLiteral("2");
    // Resetting the filters also returns to gross amounts and to order by name.
    f = {};
    f.Forma_Pago = QStringLiteral("Tarjeta");
    EXPECT_EQ(filas(calcula(f)), QStringList({"1|Ana|0.03", "6|O'Brien|0.01"}));
}

TEST_F(VolVentasClisTest, PaymentListAndUnreadableYear)
{
    ventas("DELETE FROM FPago");
    ventas("INSERT INTO FPago (Nombre) VALUES ('Tarjeta'), (NULL), ('Efectivo')");
    auto db = base();
    // The list opens with an empty entry, leaves out the method without a name and keeps the order
    // of the table.
    EXPECT_EQ(VolVentasClis::Rellena_Formas_Pago(*db), QStringList({"", "Tarjeta", "Efectivo"}));
    // Replaces the year's database with text that is none. The year has to be reported while the
    // other is still computed.
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "roto");
    doc(2026, "Fact", 1, "Zoe", 20, 16.53, "Efectivo");
    const auto r = calcula({});
    EXPECT_EQ(r.No_Leidos, QList<int>({2025}));
    EXPECT_EQ(filas(r), QStringList({"3|Zoe|20.00"}));
}
