/*
 * Checks the report of purchase invoice lines over a date range, and the shop code kept in a file.
 * Invoices go in as rows of GralCompras and DetCompras in the database of their year, while the
 * article that gives a line its family sits in Arts. The report then runs over the range, and its
 * rows come back as strings compared in order.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "informes_fixture.h"
#include "reports/InfPol.h"

class InfPolTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        ano(2023);
        ano(2024);
        ventas("INSERT INTO Arts (CBarras, Concepto, Familia) VALUES ('R1', 'Reloj', 'Relojes')");
    }
    void cabecera(int a, int numero, const char* serie, const char* fecha, const char* proveedor)
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO GralCompras (Numero, Serie, Fecha, Cliente, DNI, Calle, Población, Provincia) "
                               "VALUES (?, ?, ?, ?, '12345678Z', 'Mayor 1', 'Soria', 'Soria')"),
                {numero, QString::fromUtf8(serie), QString::fromLatin1(fecha), QString::fromUtf8(proveedor)});
    }
    // Writes no header, so a line needs a cabecera() call with the same year, number and series.
    // TotalMon2 is fixed at '1' so that an amount read from that column would show: 1.21 instead
    // of 121.00 for 100 at 21.
    void linea(int a, int numero, const char* serie, const char* codigo, const char* concepto, const QVariant& tasa,
               const QVariant& importe)
    {
        ejecuta(Basico::Nombre_Base_Ano(a),
                QStringLiteral("INSERT INTO DetCompras (Numero, Serie, CBarras, Concepto, Tasa, TotalMon1, TotalMon2) "
                               "VALUES (?, ?, ?, ?, ?, ?, '1')"),
                {numero, QString::fromUtf8(serie), QString::fromLatin1(codigo), QString::fromUtf8(concepto), tasa, importe});
    }
    // A blank field still shows, as two bars in a row.
    QStringList informe(const QDate& inicio, const QDate& fin)
    {
        auto db = base();
        const InfPol::Resultado r = InfPol::Crea_Informe(*db, inicio, fin);
        QStringList l;
        for (const auto& f : r.filas)
            l << QStringList {f.Numero,   f.Proveedor, f.Nif,      f.Domicilio, f.Localidad,   f.Provincia,
                              f.Familia,  f.Concepto,  f.Abonado,  f.Fecha_Compra}
                     .join(u'|');
        return l;
    }
};

// Every line of the invoices in the range, with its supplier and the amount with its tax; both
// ends of the range included, the series matched exactly (an apostrophe too), over two years.
TEST_F(InfPolTest, LinesOfTheRange)
{
    cabecera(2023, 1, "", "2023-12-31 00:00:00", "Ana");
    linea(2023, 1, "", "R1", "Reloj de oro", 21, "100");
    cabecera(2024, 2, "B'1", "2024-01-08 00:00:00", "Luis");
    // SetUp adds no article X9, so the family comes out as Varios; with no rate, 50.5 gets no tax.
    linea(2024, 2, "B'1", "X9", "Anillo", QVariant(), "50.5");
    linea(2024, 2, "B'1", "R1", "Sin importe", 21, "");
    // Invoice 2 of 2024 exists only in series B'1, so this line has no header and must not appear.
    linea(2024, 2, "", "R1", "De otra serie", 21, "7");
    cabecera(2024, 3, "", "2024-01-09 00:00:00", "Fuera");
    linea(2024, 3, "", "R1", "Fuera", 21, "1");
    cabecera(2024, 4, "", "2024-01-05 00:00:00", "Sin lineas");
    EXPECT_EQ(informe(QDate(2023, 12, 31), QDate(2024, 1, 8)),
              QStringList({"1|Ana|12345678Z|Mayor 1|Soria|Soria|Relojes|Reloj de oro|121.00|31/12/2023",
                           "2|Luis|12345678Z|Mayor 1|Soria|Soria|Varios|Anillo|50.50|08/01/2024",
                           "2|Luis|12345678Z|Mayor 1|Soria|Soria|Relojes|Sin importe||08/01/2024"}));
    EXPECT_TRUE(informe(QDate(2024, 1, 10), QDate(2024, 1, 31)).isEmpty());
}

// The shop code: empty without the file, written as the file's only line.
TEST_F(InfPolTest, ShopCodeFile)
{
    EXPECT_EQ(InfPol::Lee_Codigo_Tienda(), QString());
    ASSERT_TRUE(InfPol::Graba_Codigo_Tienda(QStringLiteral("T-07")));
    EXPECT_EQ(InfPol::Lee_Codigo_Tienda(), QStringLiteral("T-07"));
    // The stored bytes end in CR LF, which the read above leaves out.
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("CodTPol.ini")), QByteArray("T-07\r\n"));
}
