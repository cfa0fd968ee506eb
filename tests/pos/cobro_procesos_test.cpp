#include "tactil_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>

#include "common/busy_file.h"
#include "common/child_process.h"
#include "dialogs/Monedas.h"
#include "documents/carrera_fixture.h"
#include "platform/messages.h"
#include "pos/Tactil_Finaliza.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Universal.h"
#include "pos/ticket_fixture.h"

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

const char* const kCobroSalida = "VENDARO_COBRO_SALIDA";
const int kCobroVentasPorCaja = 40;

// The till's printing as the text ticket goes out: the series' port, here LPT1 on a file of the
// folder `kCobroSalida` named after this process.
cobroTactil::Pasos cobroImprimeEnPuerto()
{
    qputenv("VENDARO_PORT_LPT1", QDir(qEnvironmentVariable(kCobroSalida))
                                     .filePath(QStringLiteral("caja%1.prn").arg(QCoreApplication::applicationPid()))
                                     .toLocal8Bit());
    cobroTactil::Pasos p;
    p.Imprime = [](Tactil::Ticket& t, double entregado, bool totales, QString*) {
        QString error;
        const bool ok = Universal::Envia_Texto_Puerto(Tactil::Texto_Ticket_No_Grafico(t, entregado, totales), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    };
    return p;
}

// A printed ticket as the printer reads it: its number and the concepts of its lines.
struct Ticket_Leido {
    qint32 numero = -1;
    QStringList conceptos;
};

// The tickets in the bytes every port file of `carpeta` received: each starts with ESC @ and
// ESC t 16; the number follows "N. Ticket:"; a line's concept starts with "V" (Windows-1252).
std::vector<Ticket_Leido> cobroTicketsLeidos(const QString& carpeta)
{
    std::vector<Ticket_Leido> tickets;
    static const QRegularExpression numero(QStringLiteral("^ *N\\. Ticket: +(\\d+) A$"));
    static const QRegularExpression concepto(QStringLiteral("^ *(V\\d+-\\d+) "));
    for (const QString& nombre : QDir(carpeta).entryList({QStringLiteral("caja*.prn")}, QDir::Files)) {
        const QByteArray bytes = testing_support::readFile(QDir(carpeta).filePath(nombre));
        for (const QByteArray& trozo : bytes.split('\x1b')) {
            if (!trozo.startsWith("t\x10"))
                continue;
            Ticket_Leido t;
            for (const QString& linea : QString::fromLatin1(trozo.mid(2)).split(QStringLiteral("\r\n"))) {
                if (const auto m = numero.match(linea); m.hasMatch())
                    t.numero = m.captured(1).toInt();
                if (const auto m = concepto.match(linea); m.hasMatch())
                    t.conceptos << m.captured(1);
            }
            tickets.push_back(t);
        }
    }
    return tickets;
}

} // namespace

// Run in two processes by the test below: a till selling tickets one after another, each with
// its own concept ("V<process>-<sale>"), printed on LPT1.
TEST(CobroProcesos, DISABLED_CajaVendeTickets)
{
    carrera::Hijo hijo(kCobroCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the test of two tills";
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    const cobroTactil::Pasos pasos = cobroImprimeEnPuerto();
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    cobroTactil::Opciones o;
    o.Dependiente = QStringLiteral("Ana");
    carrera::Hijo::listo();
    for (int i = 0; i < kCobroVentasPorCaja; ++i) {
        const QString concepto = QStringLiteral(" V%1-%2").arg(QCoreApplication::applicationPid()).arg(i);
        t.Fila_Entrada = {QStringLiteral("A1"), concepto, QStringLiteral("1"), QStringLiteral("2.50"), QString(),
                          QStringLiteral("2.50")};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, {QStringLiteral("Efectivo")}, {QStringLiteral("5")}, o, pasos);
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
    }
}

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
    const cobroTactil::Pasos pasos = cobroImprimeEnPuerto();
    testing_support::tellReady();
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, kCobroNombres, kCobroTextos, cobroTactil::Opciones(), pasos);
    if (!fin.ok)
        EXPECT_EQ(fin.error, Tactil::kMsgValeCanjeado.arg(7));
}

// Holds a file as another till would, for the test below.
TEST(CobroProcesos, DISABLED_RetieneFichero)
{
    testing_support::holdFileInChild();
}

namespace {

class CobroProcesosTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        // Series A prints its text ticket on LPT1, 32 characters a line.
        ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("ConfImpTicketA.ini")),
                                         pos_test::TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1"))));
        ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("CarTicketA.ini")),
                                         {QStringLiteral(" 32 "), QStringLiteral(" 2 ")}));
        ASSERT_TRUE(QDir().mkpath(salida()));
    }
    QString salida() const { return m_carpeta.file(QStringLiteral("impresos")); }
    // Number to concept of the stored ticket lines.
    std::map<qint32, QString> guardados()
    {
        std::map<qint32, QString> m;
        for (const QString& fila : filas("SELECT Numero, Concepto FROM DetTicket", "2025.mdb"))
            m[fila.section(u'|', 0, 0).toInt()] = fila.section(u'|', 1).trimmed();
        return m;
    }
};

// Two tills selling at once: every ticket printed carries the number its sale is stored under,
// and no number is on two tickets.
TEST_F(CobroProcesosTest, DosCajasImprimenElNumeroGuardado)
{
    carrera::Dos_A_La_Vez(m_carpeta.path(), "CobroProcesos.DISABLED_CajaVendeTickets",
                          {{QString::fromLatin1(kCobroCarpeta), m_carpeta.path()}, {QString::fromLatin1(kCobroSalida), salida()}});
    const std::map<qint32, QString> guardado = guardados();
    ASSERT_EQ(guardado.size(), size_t(2 * kCobroVentasPorCaja));
    const std::vector<Ticket_Leido> impresos = cobroTicketsLeidos(salida());
    ASSERT_EQ(impresos.size(), size_t(2 * kCobroVentasPorCaja));
    std::map<qint32, int> veces;
    for (const Ticket_Leido& t : impresos) {
        ASSERT_EQ(t.conceptos.size(), 1) << t.numero;
        ++veces[t.numero];
        ASSERT_TRUE(guardado.count(t.numero)) << t.numero;
        EXPECT_EQ(guardado.at(t.numero), t.conceptos.front()) << "ticket " << t.numero << " printed with another sale";
    }
    for (const auto& [numero, n] : veces)
        EXPECT_EQ(n, 1) << "number " << numero << " on " << n << " tickets";
}

// Two tills take the same voucher at once: one sale is saved with it, the other saves nothing.
TEST_F(CobroProcesosTest, DosCajasCanjeanUnValeUnaSolaVez)
{
    ejecuta({"INSERT INTO Vales (ID, Numero, Fecha, Cliente, Importe) VALUES (5, 7, '20240301', 'X', 15)"}, "2024.mdb");
    auto db = abre();
    ASSERT_TRUE(db->beginWrite());   // both start together
    QProcess cajas[2];
    for (QProcess& caja : cajas) {
        testing_support::startChildTest(caja, "CobroProcesos.DISABLED_CajaConVale",
                                        {{kCobroCarpeta, m_carpeta.path()}, {kCobroSalida, salida()}});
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
    // The sale refused at its save printed nothing; the one saved printed its stored number.
    const std::vector<Ticket_Leido> impresos = cobroTicketsLeidos(salida());
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(QStringList {QString::number(impresos.front().numero)}, filas("SELECT Numero FROM GralTicket", "2025.mdb"));
}

// A yearly file another till holds: the seller is asked as for the master file and, answering
// No, nothing is saved, the ticket stays, the voucher is not redeemed and the drawer does not open.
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
    platform::MessageScript script;
    script.answer(platform::MsgResult::No);
    const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, kCobroNombres, kCobroTextos, cobroTactil::Opciones(), pasos);
    otro.release();
    EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?")});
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
