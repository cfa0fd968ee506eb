#include "tactil_fixture.h"

#include "common/busy_file.h"
#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kTillCarpeta = "VENDARO_TILL_CARPETA";
const char* const kTillNumero = "VENDARO_TILL_NUMERO";

} // namespace

// Run by the tests below in a process of its own: another till stores ticket N of series A.
TEST(TactilTillProcesos, DISABLED_OtraCaja)
{
    const QString carpeta = qEnvironmentVariable(kTillCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the tests of two tills";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Ano = 2025;
    t.Numero_Ticket = qEnvironmentVariableIntValue(kTillNumero);
    t.Fila_Entrada = {QStringLiteral("B2"), QStringLiteral(" Leche"), QStringLiteral("1"), QStringLiteral("1.20"), QString(),
                      QStringLiteral("1.20")};
    Tactil::Graba_Fila_Linea(t);
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, t.Numero_Ticket);
    testing_support::tellReady();
}

// The child's side of a yearly file held by another till.
TEST(TactilTillProcesos, DISABLED_RetieneFichero)
{
    testing_support::holdFileInChild();
}

namespace {

class TactilTillProcesosTest : public TactilTest {};

// After "next", another till stores the number the till shows: this till's ticket is saved
// under the following number, and the other one's stays as it was.
TEST_F(TactilTillProcesosTest, SiguienteGuardadoPorOtraCaja)
{
    Tactil::Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0).ok);   // 11
    ASSERT_TRUE(Tactil::Cambia_Ticket(t, 1));
    ASSERT_EQ(t.Numero_Ticket, 12);
    ASSERT_EQ(t.ID, -1);
    linea(t, "C3", "Queso", 1, 8);

    QProcess otra;
    testing_support::startChildTest(otra, "TactilTillProcesos.DISABLED_OtraCaja",
                                    {{kTillCarpeta, m_carpeta.path()}, {kTillNumero, QStringLiteral("12")}});
    ASSERT_TRUE(testing_support::waitForLine(otra));
    ASSERT_TRUE(otra.waitForFinished(60000));
    EXPECT_TRUE(testing_support::childPassed(otra));

    const Tactil::Resultado r = Tactil::Deja_En_Espera(t);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, 13);
    EXPECT_EQ(lineas(), (QStringList {"11|A|A1|1|2.50|2.50", "12|A|B2|1|1.20|1.20", "13|A|C3|1|8.00|8.00"}));
}

// A sale or a hold while another till holds the yearly file: the seller is asked as for
// "Ventas.mdb"; No keeps the ticket on the till with its lines, Sí once the file is free saves it.
TEST_F(TactilTillProcesosTest, AnoRetenidoPreguntaComoVentas)
{
    const QString pregunta = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");
    const struct {
        const char* caso;
        bool espera;   // a hold, else a sale in cash
    } casos[] = {{"venta", false}, {"espera", true}};
    qint32 numero = 11;
    for (const auto& c : casos) {
        for (const bool reintenta : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (reintenta ? " Sí" : " No"));
            Tactil::Ticket t = nuevo();
            linea(t, "A1", "Pan", 2, 2.5);
            testing_support::ShortBusyWait espera(200);
            testing_support::FileHeldByAnotherTill retenido("TactilTillProcesos.DISABLED_RetieneFichero",
                                                            m_carpeta.file(QStringLiteral("2025.mdb")), QStringLiteral("escritura"));
            ASSERT_TRUE(retenido.ready());
            testing_support::ReleaseThenAnswer script(retenido);
            script.answer(reintenta ? platform::MsgResult::Yes : platform::MsgResult::No);
            const Tactil::Resultado r =
                c.espera ? Tactil::Deja_En_Espera(t) : Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0);
            EXPECT_EQ(script.texts(), QStringList {pregunta});
            EXPECT_EQ(r.ok, reintenta);
            if (!reintenta) {
                EXPECT_EQ(r.error, Tactil::kMsgNoGrabado);
                EXPECT_EQ(t.Num_Lineas, 1);
                EXPECT_EQ(t.ID, -1);
                EXPECT_EQ(t.Numero_Ticket, numero);
            } else {
                EXPECT_EQ(r.Numero, numero);
                ++numero;
            }
        }
    }
    EXPECT_EQ(lineas(), (QStringList {"11|A|A1|2|2.50|5.00", "12|A|A1|2|2.50|5.00"}));
    EXPECT_EQ(existencias("A1"), "46");
}

// A code scanned while another till holds the articles' file and the seller does not wait: no
// line is made (neither the article nor a " Varios" line at 0.00), the seller is told, and the
// code stays in the display; once the file is free the same code enters as usual.
TEST_F(TactilTillProcesosTest, CodigoLeidoConVentasRetenidoNoHaceLinea)
{
    ejecuta({"UPDATE Arts SET Referencia = 'REF-B' WHERE CBarras = 'B2'"});
    const QString pregunta = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");
    const struct {
        const char* codigo;
        const char* linea;   // once the file is free
    } casos[] = {
        {"A1", "A1| Pan|1|2.5"},
        {"REF-B", "B2| Leche|1|1.2"},
        {"ZZ9", "ZZ9| Varios|1|0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        Tactil::Ticket t = nuevo();
        t.Visor = QString::fromLatin1(c.codigo);
        {
            testing_support::ShortBusyWait espera(100);
            testing_support::FileHeldByAnotherTill retenido("TactilTillProcesos.DISABLED_RetieneFichero",
                                                            m_carpeta.file(QStringLiteral("Ventas.mdb")),
                                                            QStringLiteral("exclusiva"));
            ASSERT_TRUE(retenido.ready());
            platform::MessageScript script;
            script.answer(platform::MsgResult::No).answer(platform::MsgResult::Ok);
            EXPECT_EQ(Tactil::Introduce_Codigo(t), QString());
            EXPECT_EQ(script.texts(),
                      QStringList({pregunta, QStringLiteral("No se ha podido leer el artículo %1. El código sigue en "
                                                            "el visor para intentarlo de nuevo.")
                                                 .arg(QString::fromLatin1(c.codigo))}));
            EXPECT_EQ(t.Num_Lineas, 0);
            EXPECT_EQ(t.Visor, QString::fromLatin1(c.codigo));
        }
        // The file free, the same code enters.
        Tactil::Introduce_Codigo(t);
        ASSERT_EQ(t.Num_Lineas, 1);
        EXPECT_EQ(QStringList({t.Codigos_Lineas[1], t.Conceptos_Lineas[1], QString::number(t.Unidades_Lineas[1]),
                               QString::number(t.Precios_Lineas[1])})
                      .join(u'|'),
                  QString::fromLatin1(c.linea));
        EXPECT_TRUE(t.Visor.isEmpty());
    }
    EXPECT_EQ(existencias("A1"), "50");
    EXPECT_EQ(existencias("B2"), "20");
}

} // namespace
