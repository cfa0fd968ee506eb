/*
 * Exercises the two ways of closing a day's cash: the closing per payment method, with its VAT
 * split, printed text and numbering, and the simple closing, which adds the day's cash to an
 * opening amount and stores what is left. Each fixture first fills the 2025 database, then the
 * tests call the closings and compare results, messages and stored rows; computed amounts are in
 * cents, while the tables hold units. Storing the simple closing works once per day, and this is
 * also tried with two processes of this same test program sharing one data folder.
 */
#include <QProcess>

#include "cash/Cierre.h"
#include "cash/CierreCont.h"
#include "common/child_process.h"
#include "common/golden.h"
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "caja_dia_fixture.h"
#include "documents/Pasar.h"
#include "escritorio_fixture.h"
#include "masters/clientes_fixture.h"
#include "platform/clock.h"

namespace {

// Today is 15 May 2025; taxes 21 % and 10 %; "Cobro total" on. The day's sales made at the till:
// ticket 11 in cash, ticket 12 in cash passed into invoice 4 of series A, ticket 13 by card.
class CierreContTest : public CajaDiaTest {
protected:
    void SetUp() override
    {
        CajaDiaTest::SetUp();
        // The two counters are read differently: Fact at 3 makes the next invoice number 4,
        // whereas CierreCont at 9 makes the closing itself number 9.
        ejecuta({"INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('IVA', 1)",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CierreCont', 9, '')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 3, 'A')"});
        // The clock is moved before each sale and stays at 10:00 afterwards, the hour the printed
        // heading is expected to show.
        platform::Clock::set(QDateTime(QDate(2025, 5, 15), QTime(9, 0)));
        venta({{"A1", 1, 1.11, 21}, {"A1", 1, 1.11, 21}, {"B2", 1, 1.11, 10}}, {"3.33"});
        platform::Clock::set(QDateTime(QDate(2025, 5, 15), QTime(9, 30)));
        venta({{"A1", 1, 5, 21}}, {"5.00"});
        // Ticket 12 must be passed before the closing is computed: its 5.00 then has to count
        // once, listed under the invoice and not a second time as a ticket.
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", 12, QStringLiteral("A")),
                                                    {QStringLiteral("Factura"), QStringLiteral("A"), true});
        ASSERT_TRUE(paso.ok) << paso.error.toStdString();
        ASSERT_EQ(paso.Numero, 4);
        platform::Clock::set(QDateTime(QDate(2025, 5, 15), QTime(10, 0)));
        // The empty first amount leaves cash at nothing; the 7.00 goes in the second place, the
        // card, so a cash closing must leave it out.
        venta({{"A1", 1, 7, 21}}, {"", "7.00"});
        // As stored before, the method's name in another case: not counted.
        ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, Pago, TotalMon1) VALUES (4, 'A', '2025-05-15 12:00:00', '1efectivo', 8)",
                 "INSERT INTO DetTicket (Numero, Serie, Tasa, TotalMon1) VALUES (4, 'A', 21, '8')"},
                "2025.mdb");
    }
};

TEST_F(CierreContTest, PorTasaYListaConQuienLlevaLaVenta)
{
    const auto r = CierreCont::Calcula_Cierre_Contable(QDate(2025, 5, 15), "Efectivo", std::nullopt);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    ASSERT_EQ(r.Tasas.size(), 2u);
    // 21 %: ticket 11's 2.22 -> base 1.83, ticket 12's 5.00 (passed into invoice 4) -> base 4.13: 7.22, 5.96 and 1.26;
    // 10 %: 1.11 -> 1.01 and 0.10.
    EXPECT_EQ(r.Tasas[0].Total, 722);
    // The base is rounded document by document, then added: 2.22 / 1.21 gives 1.83 and 5.00 / 1.21
    // gives 4.13, together 5.96. Dividing the sum instead, 7.22 / 1.21, would give 5.97 and fail
    // here.
    EXPECT_EQ(r.Tasas[0].Base, 596);
    EXPECT_EQ(r.Tasas[1].Base, 101);
    // Bases 596 + 101 = 697 and taxes 126 + 10 = 136 make 833, so no cent is lost between the
    // rates and the total.
    EXPECT_EQ(r.Total, r.Total_Base + r.Total_Impuestos);
    EXPECT_EQ(r.Total, 833);
    // The list holds the documents the rates add up.
    EXPECT_EQ(r.Total_Lista, 333 + 500);
    EXPECT_EQ(r.Numero, "9");
    // Today's number recorded for the method, once however often it is computed.
    CierreCont::Calcula_Cierre_Contable(QDate(2025, 5, 15), "Efectivo", std::nullopt);
    // A row added by the second computation would make this list longer; the number also stays at
    // 9 instead of moving on to 10.
    EXPECT_EQ(filas("SELECT Fecha, FPago, Numero FROM Numeros_Cierres", "2025.mdb"), QStringList {"20250515|Efectivo|9"});

    // The 32 is the width of the paper in characters: amounts are padded to end at that column.
    // The tax id brings its own line break, so one blank line follows it in the text.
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
                                    "Ticket 11                   3.33\r\n"
                                    // The sale passed into invoice 4 is listed as that invoice, which holds it.
                                    "Fact 4                      5.00\r\n"
                                    "\r\n"
                                    "Total menos retenciones:    8.33\r\n"
                                    "\r\n"
                                    "Total base+impuestos:       8.33\r\n"
                                    "\r\n"
                                    "Base al 21%:                5.96\r\n"
                                    "IVA al 21%:                 1.26\r\n"
                                    "Importe al 21%:             7.22\r\n"
                                    "\r\n"
                                    "Base al 10%:                1.01\r\n"
                                    "IVA al 10%:                 0.10\r\n"
                                    "Importe al 10%:             1.11\r\n"
                                    "\r\n"));
}

// Covers which number a method gets on a day: the one already recorded for that day, or one more
// than the maximum the user set, or 1 when there is neither.
TEST_F(CierreContTest, NumerosPorFormaDePago)
{
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre(QDate(2025, 5, 14)), 0);
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Efectivo"), 1);
    ASSERT_TRUE(CierreCont::Graba_Numero_Cierre(QDate(2025, 5, 15), "Efectivo", 9));
    ASSERT_TRUE(CierreCont::Graba_Numero_Cierre(QDate(2025, 5, 14), "Efectivo", 3));
    // The answer is the 9 recorded for the 15th itself, not the 4 that would follow the 3 of the
    // day before.
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Efectivo"), 9);
    // A number the user sets takes effect at the next closing of the method.
    ASSERT_TRUE(CierreCont::Graba_Maximo_Cierre(QDate(2025, 5, 14), "Tarjeta", 20, true));
    // Nothing is recorded for the card, so the maximum of 20 set on the 14th leads to 21; asking
    // does not raise the stored maximum, as the next check shows.
    EXPECT_EQ(CierreCont::Devuelve_Numero_Cierre_Ant(QDate(2025, 5, 15), "Tarjeta"), 21);
    EXPECT_EQ(filas("SELECT FPago, Numero FROM Maximos_Cierres", "2025.mdb"), QStringList {"Tarjeta|20"});
}

// The simple closing: 100 at the start, a cash invoice of 50 and 20 out.
class CierreSimpleTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        // The active currency is a global that outlives the test, so its value is kept here and
        // put back in TearDown; otherwise later tests would run with this one.
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        // A Cant_Fin of -1 marks a day still open, which is why a negative final amount cannot be
        // stored. The movement is subtracted even though its Entrada is 1. Unlike the closing per
        // method, this one does count a payment stored as '1efectivo'.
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
    // 100 + 50 - 20 = 130, in cents; the card invoice of 70 stays out of both the total and the
    // list.
    EXPECT_EQ(c.Total_Cierre, 13000);
    EXPECT_EQ(c.Facturas.size(), 1u);
    // The 14th has no row in Cierre, so there is no opening amount to start from.
    EXPECT_EQ(Cierre::Calcula_Cierre(QDate(2025, 5, 14)).mensaje, "No puedo realizarse el cierre solicitado.");
    // A refused amount must leave the day open, or the valid one that follows would be turned
    // down.
    EXPECT_EQ(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), -1), "La cantidad tras el cierre no puede ser negativa.");
    EXPECT_EQ(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), 10000), "");
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cierre.ini")), QByteArray("100.00\r\n"));
    // The refusal must come before anything is written: both the row and Cierre.ini are checked
    // below to still hold 100.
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
    // Both processes write to the same database, so one that finds it locked waits up to 60
    // seconds for the other instead of failing at once.
    platform::Database::setBusyTimeout(60000);
    testing_support::tellReady();
    // The marks around the message let the parent cut it out of the test framework's own output,
    // even when it is empty.
    std::printf("DICHO<%s>\n", qPrintable(Cierre::Graba_Cierre_Caja(QDate(2025, 5, 15), qEnvironmentVariableIntValue("VENDARO_CIERRE_FIN"))));
    std::fflush(stdout);
}

TEST_F(CierreSimpleTest, DosCajasGrabanUnaVez)
{
    QProcess cajas[2];
    for (int i = 0; i < 2; ++i) {
        // Each process offers a different amount, 1000 and 2000 cents, so the stored value tells
        // that a single one was written whole.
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
    // Either process may win; sorting puts the winner's empty message first, so the comparison
    // does not depend on which it was.
    dichos.sort();
    EXPECT_EQ(dichos, (QStringList {"", "El cierre de este día ya ha sido grabado."}));
    const QStringList fin = filas("SELECT Cant_Fin FROM Cierre", "2025.mdb");
    EXPECT_TRUE(fin == QStringList {"10"} || fin == QStringList {"20"}) << fin.join(',').toStdString();
}

// A stored amount out of the money range stops the simple closing with its document, column and
// value named, wherever it lies: the payable, a payment slot, a line.
TEST_F(CierreSimpleTest, UnImporteDanadoSeNombraConSuDocumento)
{
    // Each case holds the damage, the statement that undoes it and the message expected. In the
    // last one each line of 600000 is accepted by itself, but together with 21 % they make 1200000
    // x 1.21 = 1452000, which is out of range: the sum has to be checked as well as its parts.
    const struct {
        const char* dano;
        const char* arreglo;
        const char* mensaje;
    } casos[] = {
        {"UPDATE GralFact SET TotalMon1 = 1e20 WHERE Numero = 1", "UPDATE GralFact SET TotalMon1 = 50 WHERE Numero = 1",
         "La factura 1 de la serie A de 2025.mdb guarda un importe no válido (1E+20) en TotalMon1: corríjalo antes de cerrar."},
        {"UPDATE GralFact SET FPago1 = 'Efectivo', IPago1 = -5e15 WHERE Numero = 2",
         "UPDATE GralFact SET FPago1 = NULL, IPago1 = NULL WHERE Numero = 2",
         "La factura 2 de la serie A de 2025.mdb guarda un importe no válido (-5E+15) en IPago1: corríjalo antes de cerrar."},
        {"INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Tasa) "
         "VALUES (1, 'A', '1', 'Roto', 1, 1, 1e20, 21)",
         "DELETE FROM DetFact",
         "La factura 1 de la serie A de 2025.mdb guarda un importe no válido (1E+20) en TotalMon1 de una línea: "
         "corríjalo antes de cerrar."},
        {"INSERT INTO DetFact (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, TotalMon1, Tasa) "
         "VALUES (1, 'A', '1', 'Caro', 1, 1, 600000, 21), (1, 'A', '2', 'Caro', 1, 1, 600000, 21)",
         "DELETE FROM DetFact",
         "La factura 1 de la serie A de 2025.mdb guarda un importe no válido (1452000) en el total de sus "
         "líneas: corríjalo antes de cerrar."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dano);
        ejecuta({c.dano}, "2025.mdb");
        const auto r = Cierre::Calcula_Cierre(QDate(2025, 5, 15));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
        ejecuta({c.arreglo}, "2025.mdb");
        // A closing that works again proves the damage was undone, so the next case's message can
        // come only from its own damage.
        EXPECT_TRUE(Cierre::Calcula_Cierre(QDate(2025, 5, 15)).ok);
    }
}
