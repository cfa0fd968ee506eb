#include <QProcess>

#include "cash/Cierre.h"
#include "cash/CierreCont.h"
#include "common/child_process.h"
#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "masters/clientes_fixture.h"

namespace {

// Today is 15 May 2025; taxes 21 % and 10 %; "Cobro total" on.
class CierreContTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1)",
                 "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (10, 0, 0, 0)",
                 "INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('IVA', 1)",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 9, '')"});
        escribe("IniCierres.ini", "Cobro total\r\n1\r\nCierre albaranes\r\n0\r\n");
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, Envio) VALUES (1, 'A', '2025-05-15 09:00:00', '1Efectivo', 3.33, NULL)",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (1, 'A', 21, '1.11')",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (1, 'A', 21, '1.11')",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (1, 'A', 10, '1.11')",
                 // Passed into invoice 4 (a link stored without the series): the invoice carries it.
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1, Envio) VALUES (2, 'A', '2025-05-15 10:00:00', '1Efectivo', 5, 'Fact4')",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (2, 'A', 21, '5')",
                 "INSERT INTO GralFact (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (4, 'A', '2025-05-15 11:00:00', 'Efectivo', 12.1)",
                 "INSERT INTO DetFact (Numero, Serie, Tasa, TotalMon1) VALUES (4, 'A', 21, '10')",
                 // Another method, and the method's name in another case: not counted.
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (3, 'A', '2025-05-15 12:00:00', '1Tarjeta', 7)",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (3, 'A', 21, '7')",
                 "INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (4, 'A', '2025-05-15 12:00:00', '1efectivo', 8)",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (4, 'A', 21, '8')"},
                "2025.mdb");
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }
    QString m_moneda;
};

TEST_F(CierreContTest, PorTasaYListaConSuTicket)
{
    const auto r = CierreCont::Calcula_Cierre_Contable(QDate(2025, 5, 15), "Efectivo", std::nullopt);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    ASSERT_EQ(r.Tasas.size(), 2u);
    // 21 %: 1.11 + 1.11 + 10 * 1.21 = 14.32 -> base 11.83, tax 2.49; 10 %: 1.11 -> 1.01 and 0.10.
    EXPECT_EQ(r.Tasas[0].Total, 1432);
    EXPECT_EQ(r.Tasas[0].Base, 1183);
    EXPECT_EQ(r.Tasas[1].Base, 101);
    EXPECT_EQ(r.Total, r.Total_Base + r.Total_Impuestos);
    EXPECT_EQ(r.Total, 1543);
    // The list holds the documents the rates add up.
    EXPECT_EQ(r.Total_Lista, 333 + 1210);
    EXPECT_EQ(r.Numero, "9");
    // Today's number recorded for the method, once however often it is computed.
    CierreCont::Calcula_Cierre_Contable(QDate(2025, 5, 15), "Efectivo", std::nullopt);
    EXPECT_EQ(filas("SELECT Fecha, FPago, Numero FROM Numeros_Cierres", "2025.mdb"), QStringList {"20250515|Efectivo|9"});

    const QString texto = CierreCont::Texto_Cierre_Contable(
        r, {"EMPRESA", "C.I.F.: B1\r\n", 32, "15/05/2025", "Efectivo", "9", "IVA"});
    EXPECT_EQ(texto, QStringLiteral("EMPRESA\r\n"
                                    "C.I.F.: B1\r\n"
                                    "\r\n"
                                    "CIERRE DEL DIA 15/05/2025; 10:00\r\n"
                                    "F. de pago: Efectivo\r\n"
                                    "Número: 9\r\n"
                                    "\r\n"
                                    "\r\n"
                                    "RESUMEN TICKETS DEL DIA\r\n"
                                    "Ticket 1                    3.33\r\n"

                                    "Fact 4                     12.10\r\n"
                                    "\r\n"
                                    "Total menos retenciones:   15.43\r\n"
                                    "\r\n"
                                    "Total base+impuestos:      15.43\r\n"
                                    "\r\n"
                                    "Base al 21%:               11.83\r\n"
                                    "IVA al 21%:                 2.49\r\n"
                                    "Importe al 21%:            14.32\r\n"
                                    "\r\n"
                                    "Base al 10%:                1.01\r\n"
                                    "IVA al 10%:                 0.10\r\n"
                                    "Importe al 10%:             1.11\r\n"
                                    "\r\n"));
}

TEST_F(CierreContTest, NumerosPorFormaDePago)
{
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre(QDate(2025, 5, 14)), 0);
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Efectivo"), 1);
    ASSERT_TRUE(CierreCont::Graba_Numero_Cierre(QDate(2025, 5, 15), "Efectivo", 9));
    ASSERT_TRUE(CierreCont::Graba_Numero_Cierre(QDate(2025, 5, 14), "Efectivo", 3));
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Efectivo"), 9);
    // A number the user sets takes effect at the next closing of the method.
    ASSERT_TRUE(CierreCont::Graba_Maximo_Cierre(QDate(2025, 5, 14), "Tarjeta", 20, true));
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Tarjeta"), 21);
    EXPECT_EQ(filas("SELECT FPago, Numero FROM Maximos_Cierres", "2025.mdb"), QStringList {"Tarjeta|20"});
}

// The simple closing: 100 at the start, a cash invoice of 50 and 20 out.
class CierreSimpleTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        ejecuta({"INSERT INTO Cierre (Fecha, Cant_Ini, Cant_Fin) VALUES ('20250515', 100, -1)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, Pago, TotalMon1) VALUES (1, 'A', 'García', '2025-05-15 09:00:00', '1efectivo', 50)",
                 "INSERT INTO GralFact (Numero, Serie, Cliente, Fecha, Pago, TotalMon1) VALUES (2, 'A', 'García', '2025-05-15 09:00:00', '1Tarjeta', 70)",
                 "INSERT INTO Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco) VALUES (1, 1, '20250515', 'Cambio', 20, 1, 'Caja')"},
                "2025.mdb");
    }
    void TearDown() override { Basico::Moneda_Activa = m_moneda; }
    QString m_moneda;
};

TEST_F(CierreSimpleTest, CalculaYGrabaUnaVez)
{
    const auto c = Cierre::Calcula_Cierre(QDate(2025, 5, 15));
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.Total_Cierre, 13000);
    EXPECT_EQ(c.Facturas.size(), 1u);
    EXPECT_EQ(Cierre::Calcula_Cierre(QDate(2025, 5, 14)).mensaje, "No puedo realizarse el cierre solicitado.");
    EXPECT_EQ(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), -1), "La cantidad tras el cierre no puede ser negativa.");
    EXPECT_EQ(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), 10000), "");
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cierre.ini")), QByteArray("100.00\r\n"));
    EXPECT_EQ(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), 9000), "El cierre de este día ya ha sido grabado.");
    EXPECT_EQ(filas("SELECT Cant_Fin FROM Cierre", "2025.mdb"), QStringList {"100"});
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cierre.ini")), QByteArray("100.00\r\n"));
}

} // namespace

// Run by the test below in a process of its own: stores today's simple closing and writes
// what it was told to its output.
TEST(CierreSimpleProcesos, DISABLED_Graba)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CIERRE_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by DosCajasGrabanUnaVez";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(60000);
    testing_support::tellReady();
    std::printf("DICHO<%s>\n", qPrintable(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), qEnvironmentVariableIntValue("VENDARO_CIERRE_FIN"))));
    std::fflush(stdout);
}

TEST_F(CierreSimpleTest, DosCajasGrabanUnaVez)
{
    QProcess cajas[2];
    for (int i = 0; i < 2; ++i) {
        testing_support::startChildTest(cajas[i], "CierreSimpleProcesos.DISABLED_Graba",
                                        {{"VENDARO_CIERRE_CARPETA", m_carpeta.path()},
                                         {"VENDARO_CIERRE_FIN", QString::number(1000 * (i + 1))}});
        ASSERT_TRUE(cajas[i].waitForStarted());
    }
    QStringList dichos;
    for (QProcess& c : cajas) {
        ASSERT_TRUE(c.waitForFinished(60000));
        const QByteArray salida = c.readAllStandardOutput();
        EXPECT_TRUE(testing_support::childPassed(c, salida));
        const qsizetype a = salida.indexOf("DICHO<") + 6;
        dichos << QString::fromUtf8(salida.mid(a, salida.indexOf(">\n", a) - a));
    }
    dichos.sort();
    EXPECT_EQ(dichos, (QStringList {"", "El cierre de este día ya ha sido grabado."}));
    const QStringList fin = filas("SELECT Cant_Fin FROM Cierre", "2025.mdb");
    EXPECT_TRUE(fin == QStringList {"10"} || fin == QStringList {"20"}) << fin.join(',').toStdString();
}
