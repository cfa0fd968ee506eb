#include "tactil_fixture.h"

#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kValeCarpeta = "VENDARO_VALE_CARPETA";

Vales::Vale_Nuevo valeDevolucion()
{
    Vales::Vale_Nuevo v;
    v.Fecha = QDate(2025, 5, 15);
    v.Cliente = QStringLiteral("García López");
    v.Importe = 2.5;
    return v;
}

} // namespace

// Run by the test below in a process of its own: return tickets saved with their voucher until
// the process is killed.
TEST(TactilValeProcesos, DISABLED_Devoluciones)
{
    const QString carpeta = qEnvironmentVariable(kValeCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the test of a killed till";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    for (;;) {
        Tactil::Ticket t = ticketDeCaja(1 + QRandomGenerator::global()->bounded(3));
        t.Cobro.Limpia();
        t.Cobro.Vale_Emitido = valeDevolucion();
        const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

namespace {

using TactilValeTest = TactilTest;

// The voucher of a return goes with the ticket: both stored, or neither.
TEST_F(TactilValeTest, ElValeSeGuardaConElTicket)
{
    activaOnline();
    Tactil::Ticket t = ticketDeCaja(1);
    t.Cobro.Limpia();
    t.Cobro.Vale_Emitido = valeDevolucion();
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(r.Vale);
    EXPECT_EQ(r.Vale->ID, 1);
    EXPECT_EQ(r.Vale->Numero, 1);
    EXPECT_EQ(r.Vale->Ano, 2025);
    EXPECT_EQ(filas("SELECT ID, Numero, Fecha, Cliente, Importe, FEfecto FROM Vales", "2025.mdb"),
              QStringList {"1|1|20250515|García López|2.5|"});
    EXPECT_TRUE(registrosOnline().contains("Vales|ID=1 And Numero=1|[Values]"));

    // A save that fails (the voucher already redeemed) issues no voucher either.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (7, 70, '20250501', 'Ana', 5, '20250510')"}, "2025.mdb");
    Tactil::Ticket otro = ticketDeCaja(1);
    otro.Cobro.Vale = Vales::Vale_Elegido {7, 2025, 70, 5};
    otro.Cobro.Vale_Emitido = valeDevolucion();
    EXPECT_EQ(Tactil::Graba_Ticket(otro, QString(), 0).error, Tactil::kMsgValeCanjeado.arg(70));
    EXPECT_EQ(filas("SELECT count(*) FROM Vales", "2025.mdb"), QStringList {"2"});
    EXPECT_EQ(filas("SELECT count(*) FROM GralTicket", "2025.mdb"), QStringList {"1"});
}

// A till killed at 20 random moments while it saves return tickets with their vouchers: never a
// ticket without its voucher, nor a voucher without its ticket.
TEST_F(TactilValeTest, MatadaNuncaUnoSinOtro)
{
    testing_support::killAtRandomMoments("TactilValeProcesos.DISABLED_Devoluciones", {{kValeCarpeta, m_carpeta.path()}}, 20);
    const QString tickets = filas("SELECT count(*) FROM GralTicket", "2025.mdb").value(0);
    ASSERT_GT(tickets.toInt(), 0);
    EXPECT_EQ(filas("SELECT count(*), count(DISTINCT ID), count(DISTINCT Numero) FROM Vales", "2025.mdb"),
              QStringList {tickets + u'|' + tickets + u'|' + tickets});
}

} // namespace
