#include "documents/graba_fixture.h"

#include "common/child_process.h"
#include "dialogs/Monedas.h"

namespace {

const char* const kReparacionCarpeta = "VENDARO_REPARACION_CARPETA";

// A repair order with a line, three labour lines and the repair data of a new device.
Universal::Documento_Grabar ordenDeReparacion(int i)
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Reps");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = 1;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.Corrector = 0;
    d.doc.NSerie = QStringLiteral("S%1-%2").arg(qApp->applicationPid()).arg(i);
    d.doc.Marca = QStringLiteral("Seat");
    d.doc.Averia = QStringLiteral("Ruido");
    d.doc.Lineas.push_back({QStringLiteral("1"), QStringLiteral("B2"), QStringLiteral("Pieza"), QStringLiteral("1"),
                            QStringLiteral("100.00"), QString(), QStringLiteral("100.00"), QString(), QStringLiteral("21")});
    for (int h = 1; h <= 3; ++h)
        d.doc.Obra.push_back({QStringLiteral("Mecánica %1").arg(h), double(h), 25, 0, 25.0 * h});
    d.Total = QStringLiteral("272.25");
    d.Base = QStringLiteral("250.00");
    return d;
}

} // namespace

// Run by the test below in a process of its own: saves repair orders until it is killed.
TEST(ReparacionProcesos, DISABLED_Guardado)
{
    const QString carpeta = qEnvironmentVariable(kReparacionCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by UnaOrdenMatadaEsTodoONada";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    platform::Database::setBusyTimeout(120000);
    testing_support::tellReady();
    for (int i = 0;; ++i) {
        const auto r = Universal::Graba_Documento(ordenDeReparacion(i));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

namespace {

class ReparacionProcesosTest : public GrabaDocumentoTest {};

// Killed at 20 random moments while saving repair orders: every order stored has its three
// labour rows and its device, and nothing else is left.
TEST_F(ReparacionProcesosTest, UnaOrdenMatadaEsTodoONada)
{
    {
        auto db = platform::Database::create(m_carpeta.file(QStringLiteral("Aparatos.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(Esquema::Crea_Tablas(*db, Esquema::Aparatos()));
    }
    testing_support::killAtRandomMoments(QStringLiteral("ReparacionProcesos.DISABLED_Guardado"),
                                         {{kReparacionCarpeta, m_carpeta.path()}}, 20);
    auto ano = abre(QStringLiteral("2025.mdb"));
    ASSERT_TRUE(ano);
    ASSERT_TRUE(ano->attach(m_carpeta.file(QStringLiteral("Aparatos.mdb")), QStringLiteral("aparatos")));
    EXPECT_TRUE(ano->checkIntegrity());
    const int ordenes = ano->scalar(QStringLiteral("SELECT COUNT(*) FROM GralReps")).toInt();
    EXPECT_GT(ordenes, 0);
    EXPECT_EQ(filas("SELECT COUNT(*) FROM DetReps", "2025.mdb"), QStringList({QString::number(ordenes)}));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM ObraReps", "2025.mdb"), QStringList({QString::number(3 * ordenes)}));
    // Each order's labour rows and device, and no row without its order.
    EXPECT_EQ(ano->scalar(QStringLiteral("SELECT COUNT(*) FROM GralReps g WHERE (SELECT COUNT(*) FROM ObraReps o "
                                         "WHERE o.Numero = g.Numero AND o.Serie = g.Serie) <> 3 "
                                         "OR NOT EXISTS (SELECT 1 FROM aparatos.Aparatos a WHERE a.NSerie = g.NSerie)"))
                  .toInt(),
              0);
    EXPECT_EQ(ano->scalar(QStringLiteral("SELECT COUNT(*) FROM aparatos.Aparatos a "
                                         "WHERE NOT EXISTS (SELECT 1 FROM GralReps g WHERE g.NSerie = a.NSerie)"))
                  .toInt(),
              0);
}

} // namespace
