#include "graba_fixture.h"

#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kValeDocCarpeta = "VENDARO_VALE_DOC_CARPETA";

Vales::Vale_Nuevo valeDeTicket()
{
    Vales::Vale_Nuevo v;
    v.Fecha = QDate(2025, 5, 15);
    v.Importe = 2.5;
    return v;
}

// A return ticket of one unit of A1, paid with a voucher.
Universal::Documento_Grabar ticketDevolucion(qint32 numero)
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Ticket");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = numero;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.Corrector = -1;
    d.doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("-1"),
                            QStringLiteral("2.50"), QString(), QStringLiteral("-2.50"), QString(), QStringLiteral("21")});
    d.Total = QStringLiteral("-2.50");
    d.Forma_Pago = QStringLiteral("Vale");
    d.Vale_Emitido = valeDeTicket();
    return d;
}

} // namespace

// Run by the test below in a process of its own: return tickets saved with their voucher until
// the process is killed.
TEST(GrabaValeProcesos, DISABLED_Devoluciones)
{
    const QString carpeta = qEnvironmentVariable(kValeDocCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the test of a killed save";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    for (;;) {
        const auto r = Universal::Graba_Documento(ticketDevolucion(1));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

namespace {

using GrabaValeTest = GrabaDocumentoTest;

TEST_F(GrabaValeTest, ElValeSeGuardaConElDocumento)
{
    activaOnline();
    const auto r = Universal::Graba_Documento(ticketDevolucion(1));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_TRUE(r.Vale);
    EXPECT_EQ(r.Vale->ID, 1);
    EXPECT_EQ(r.Vale->Numero, 1);
    EXPECT_EQ(filas("SELECT ID, Numero, Fecha, Importe, FEfecto FROM Vales", "2025.mdb"), QStringList {"1|1|20250515|2.5|"});
    EXPECT_TRUE(registrosOnline().contains("Vales|ID=1 And Numero=1|[Values]"));
    // A failed save (a voucher taken that was redeemed meanwhile) issues nothing.
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto) VALUES (7, 70, '20250501', 'Ana', 5, '20250510')"}, "2025.mdb");
    Universal::Documento_Grabar d = ticketDevolucion(2);
    d.Vales = {Vales::Vale_Elegido {7, 2025, 70, 5}};
    EXPECT_EQ(Universal::Graba_Documento(d).error, Universal::kMsgDocValeCanjeado.arg(70));
    EXPECT_EQ(filas("SELECT count(*) FROM Vales", "2025.mdb"), QStringList {"2"});
}

// A desk save killed at 20 random moments: never a return ticket without its voucher, nor a
// voucher without its ticket.
TEST_F(GrabaValeTest, MatadoNuncaUnoSinOtro)
{
    testing_support::killAtRandomMoments("GrabaValeProcesos.DISABLED_Devoluciones", {{kValeDocCarpeta, m_carpeta.path()}}, 20);
    const QString tickets = filas("SELECT count(*) FROM GralTicket", "2025.mdb").value(0);
    ASSERT_GT(tickets.toInt(), 0);
    EXPECT_EQ(filas("SELECT count(*), count(DISTINCT ID), count(DISTINCT Numero) FROM Vales", "2025.mdb"),
              QStringList {tickets + u'|' + tickets + u'|' + tickets});
}

} // namespace
