#include "tactil_fixture.h"

#include <QFile>

#include "common/busy_file.h"
#include "common/child_process.h"
#include "dialogs/Monedas.h"
#include "platform/messages.h"
#include "pos/Tactil_Finaliza.h"

namespace {

const char* const kCobroCarpeta = "VENDARO_COBRO_CARPETA";

// A till's ticket of one 20.00 line, paid 5.00 cash and the voucher 7 of 2024 (15.00).
Tactil::Ticket cobroTicketConVale()
{
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral(" Pan"), QStringLiteral("1"), QStringLiteral("20.00"), QString(),
                      QStringLiteral("20.00")};
    t.Tasa_Articulo = 21;
    Tactil::Graba_Fila_Linea(t);
    Tactil::Nueva_Linea_Entrada(t);
    t.Cobro.Vale = Vales::Vale_Elegido {5, 2024, 7, 15};
    return t;
}

const std::vector<QString> kCobroNombres {QStringLiteral("Efectivo"), QStringLiteral("Vale")};
const std::vector<QString> kCobroTextos {QStringLiteral("5"), QStringLiteral("15")};

} // namespace

// Run in a process of its own by the test below: a till finishing a sale paid with voucher 7.
TEST(CobroProcesos, DISABLED_CajaConVale)
{
    const QString carpeta = qEnvironmentVariable(kCobroCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the test of two tills";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    Tactil::Ticket t = cobroTicketConVale();
    testing_support::tellReady();
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, kCobroNombres, kCobroTextos, cobroTactil::Opciones(), cobroTactil::Pasos());
    if (!fin.ok)
        EXPECT_EQ(fin.error, Tactil::kMsgValeCanjeado.arg(7));
}

// Holds a file as another till would, for the test below.
TEST(CobroProcesos, DISABLED_RetieneFichero)
{
    testing_support::holdFileInChild();
}

namespace {

class CobroProcesosTest : public TactilTest {};

// Two tills take the same voucher at once: one sale is saved with it, the other saves nothing.
TEST_F(CobroProcesosTest, DosCajasCanjeanUnValeUnaSolaVez)
{
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe) VALUES (5, 7, '20240301', 'X', 15)"}, "2024.mdb");
    auto db = abre();
    ASSERT_TRUE(db->beginWrite());   // both start together
    QProcess cajas[2];
    for (QProcess& caja : cajas) {
        testing_support::startChildTest(caja, "CobroProcesos.DISABLED_CajaConVale", {{kCobroCarpeta, m_carpeta.path()}});
        ASSERT_TRUE(caja.waitForStarted());
    }
    for (QProcess& caja : cajas)
        ASSERT_TRUE(testing_support::waitForLine(caja));
    ASSERT_TRUE(db->rollback());
    db.reset();
    for (QProcess& caja : cajas) {
        ASSERT_TRUE(caja.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(caja));
    }
    EXPECT_EQ(filas("SELECT count(*), FPago2, IPago2 FROM GralTicket", "2025.mdb"), QStringList {"1|Vale|15"});
    EXPECT_EQ(filas("SELECT count(*) FROM DetTicket", "2025.mdb"), QStringList {"1"});
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2024.mdb"), QStringList {"20250515"});
    EXPECT_EQ(existencias("A1"), "49");
}

// A yearly file another till holds: the save fails after the wait (this till holds the master
// file, so it does not ask), nothing is saved, the ticket stays, the voucher is not redeemed and the drawer does not open.
TEST_F(CobroProcesosTest, UnFicheroOcupadoNoTerminaLaVenta)
{
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe) VALUES (5, 7, '20240301', 'X', 15)"}, "2024.mdb");
    Tactil::Ticket t = cobroTicketConVale();
    testing_support::ShortBusyWait espera(200);
    testing_support::FileHeldByAnotherTill otro("CobroProcesos.DISABLED_RetieneFichero", m_carpeta.file(QStringLiteral("2025.mdb")),
                                                QStringLiteral("escritura"));
    ASSERT_TRUE(otro.ready());
    int cajones = 0;
    cobroTactil::Pasos pasos;
    pasos.Abre_Cajon = [&cajones] { ++cajones; };
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, kCobroNombres, kCobroTextos, cobroTactil::Opciones(), pasos);
    otro.release();
    EXPECT_FALSE(fin.ok);
    EXPECT_EQ(fin.error, Tactil::kMsgNoGrabado);
    EXPECT_EQ(cajones, 0);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(t.ID, -1);
    EXPECT_TRUE(t.Cobro.Vale);
    EXPECT_EQ(filas("SELECT count(*) FROM GralTicket", "2025.mdb"), QStringList {"0"});
    EXPECT_EQ(filas("SELECT FEfecto FROM Vales", "2024.mdb"), QStringList {"null"});
    EXPECT_FALSE(QFile::exists(m_carpeta.file(QStringLiteral("apertura.ini"))));
}

} // namespace
