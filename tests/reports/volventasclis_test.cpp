#include <gtest/gtest.h>

#include "informes_fixture.h"
#include "reports/VolVentasClis.h"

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
    void doc(int a, const char* tipo, int numero, const char* cliente, double total, double importe, const char* pago,
             const QVariant& envio = QVariant(), const char* fecha = nullptr)
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, TotalMon1, TotalMon2, Importe, Pago, Envio) "
                               "VALUES (?, '', ?, ?, ?, ?, ?, ?, ?)")
                    .arg(QString::fromLatin1(tipo)),
                {numero, fecha ? QString::fromLatin1(fecha) : QStringLiteral("%1-12-31 00:00:00").arg(a),
                 QString::fromUtf8(cliente), total, total * 2, importe, QString::fromUtf8(pago), envio});
    }
    VolVentasClis::Resultado calcula(VolVentasClis::Filtros f)
    {
        if (!f.Inicio.isValid()) {
            f.Inicio = QDate(2025, 12, 1);
            f.Fin = QDate(2026, 12, 31);
        }
        auto db = base();
        return VolVentasClis::Calcula_Volumen(*db, f);
    }
    static QStringList filas(const VolVentasClis::Resultado& r)
    {
        QStringList l;
        for (const auto& f : r.filas)
            l << f.Codigo + u'|' + f.Nombre + u'|' + f.Importe;
        return l;
    }
};

TEST_F(VolVentasClisTest, OneRowPerNameNegativesListed)
{
    doc(2025, "Ticket", 1, "Ana", 10, 8, "1Efectivo");
    doc(2026, "Fact", 1, "ANA", 20, 16, "0Efectivo");
    doc(2026, "Ticket", 2, "Ana", 5, 4, "Tarjeta", QStringLiteral("Fact1"));   // counted through its invoice
    doc(2026, "Ticket", 3, "Zoe", 7, 6, "Efectivo", QStringLiteral("Alb3"));
    doc(2026, "Ticket", 4, "Devuelve", -3, -2, "Efectivo");
    doc(2026, "Ticket", 5, "O'Brien", 1.5, 1, "Tarjeta");
    doc(2026, "Ticket", 6, "Nadie", 100, 80, "Efectivo");   // no such customer
    doc(2026, "Ticket", 7, "Zoe", 100, 80, "Efectivo", QVariant(), "2027-01-01 00:00:00");   // out of range
    auto r = calcula({});
    EXPECT_EQ(filas(r), QStringList({"1|Ana|30.00", "7|Devuelve|-3.00", "6|O'Brien|1.50", "3|Zoe|7.00"}));
    EXPECT_EQ(r.Total, QStringLiteral("35.50"));

    VolVentasClis::Filtros f;
    f.Por_Codigo = true;
    f.Base = true;
    f.Forma_Pago = QStringLiteral("Efectivo");
    r = calcula(f);
    EXPECT_EQ(filas(r), QStringList({"1|Ana|24.00", "3|Zoe|6.00", "7|Devuelve|-2.00"}));
    Basico::Moneda_Activa = QStringLiteral("2");
    f = {};
    f.Forma_Pago = QStringLiteral("Tarjeta");
    EXPECT_EQ(filas(calcula(f)), QStringList({"6|O'Brien|3.00"}));
}

TEST_F(VolVentasClisTest, PaymentListAndUnreadableYear)
{
    ventas("DELETE FROM FPago");
    ventas("INSERT INTO FPago (Nombre) VALUES ('Tarjeta'), (NULL), ('Efectivo')");
    auto db = base();
    EXPECT_EQ(VolVentasClis::Rellena_Formas_Pago(*db), QStringList({"", "Tarjeta", "Efectivo"}));
    testing_support::writeFile(m_carpeta.file("2025.mdb"), "roto");
    doc(2026, "Fact", 1, "Zoe", 20, 16, "Efectivo");
    const auto r = calcula({});
    EXPECT_EQ(r.No_Leidos, QList<int>({2025}));
    EXPECT_EQ(filas(r), QStringList({"3|Zoe|20.00"}));
}
