#include "graba_fixture.h"

#include <QThread>
#include <cstdio>

#include "common/child_process.h"
#include "common/responde_ano.h"
#include "documents/carrera_fixture.h"
#include "documents/Universal.h"
#include "foundation/bases.h"
#include "platform/clock.h"

namespace {

const char* const kAnoNuevoEscritorioCarpeta = "VENDARO_ANO_NUEVO_ESCRITORIO";

// A desk shop whose 2025 files exist, the template new years' files are made from, and a deleted
// article's internal number.
class AnoNuevoEscritorioTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ASSERT_TRUE(Basico::Prepara_Instalacion());
        ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('CInt_Arts', 301, '')"});
    }
    QStringList facturas(int ano)
    {
        return filas(QStringLiteral("SELECT Numero FROM GralFact WHERE Serie = 'A' ORDER BY Numero"),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    // The next invoice as the editor shows and saves it.
    static Universal::Resultado_Documento factura(QDate fecha, qint64 numero)
    {
        return Universal::Graba_Documento(documento("Fact", 1, fecha, qint32(numero)));
    }
    // A desk left open over New Year: an invoice saved at 23:50, the next one shown under 12 and
    // dated `fecha`, saved after midnight, then two more as the editor shows them.
    void abiertoEnAnoNuevo(QDate fecha, const QStringList& viejo, const QStringList& nuevo)
    {
        testing_support::RespondeAno respuestas;
        platform::Clock::set(QDateTime(QDate(2025, 12, 31), QTime(23, 50)));
        ASSERT_TRUE(factura(QDate(2025, 12, 31), Universal::Numero_Propuesto("Fact", "A")).ok);
        ASSERT_EQ(Universal::Numero_Propuesto("Fact", "A"), 12);
        platform::Clock::set(QDateTime(QDate(2026, 1, 1), QTime(0, 5)));
        const Universal::Resultado_Documento r = factura(fecha, 12);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(respuestas.preguntas, 1);
        for (int i = 0; i < 2; ++i) {
            const Universal::Resultado_Documento n = factura(QDate(2026, 1, 1), Universal::Numero_Propuesto("Fact", "A"));
            ASSERT_TRUE(n.ok) << n.error.toStdString();
        }
        EXPECT_EQ(respuestas.preguntas, 1);
        EXPECT_EQ(facturas(2025), viejo);
        EXPECT_EQ(facturas(2026), nuevo);
        EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Pregunta_Ano"), QStringLiteral("2026.mdb")),
                  QStringList {QStringLiteral("0")});
        EXPECT_EQ(filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CInt_Arts'")),
                  QStringList {QStringLiteral("301")});
    }
};

} // namespace

// The invoice begun in the old year is saved there under its number; the question comes once, at
// that save, and the new year's invoices start from 1.
TEST_F(AnoNuevoEscritorioTest, ADeskLeftOpenAsksAtTheSaveOfTheOldYearsInvoice)
{
    abiertoEnAnoNuevo(QDate(2025, 12, 31), {QStringLiteral("11"), QStringLiteral("12")},
                      {QStringLiteral("1"), QStringLiteral("2")});
}

// An invoice of the new year shown under a number of the old counters takes 1 after the reset.
TEST_F(AnoNuevoEscritorioTest, ADeskLeftOpenRenumbersTheNewYearsInvoiceShownBeforeTheQuestion)
{
    abiertoEnAnoNuevo(QDate(2026, 1, 1), {QStringLiteral("11")},
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

// Run by the test below in two processes at New Year: each desk left open shows its first invoice
// under the old counters, then saves ten of the new year, a save refused while the other asks
// tried again under the number shown. Prints how many times this desk was asked.
TEST_F(AnoNuevoEscritorioTest, DISABLED_Escritorio)
{
    const QString carpeta = qEnvironmentVariable(kAnoNuevoEscritorioCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the test of two desks at New Year";
    platform::setDataFolder(carpeta);
    platform::Database::setBusyTimeout(60000);
    testing_support::RespondeAno respuestas;
    // The first invoice shown before midnight, dated and saved after it.
    platform::Clock::set(QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
    qint64 numero = Universal::Numero_Propuesto("Fact", "A");
    platform::Clock::set(QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    testing_support::tellReady();
    testing_support::Guarda_Al_Cambiar_De_Ano(respuestas, 10, [&] {
        const Universal::Resultado_Documento r = factura(QDate(2026, 1, 1), numero);
        if (r.ok)
            numero = Universal::Numero_Propuesto("Fact", "A");
        return std::pair(r.ok, r.error);
    });
}

// Two desks meet the new year at once: one of them asks, once; no invoice of the new year keeps a
// number from before the reset.
TEST_F(AnoNuevoEscritorioTest, TwoDesksAtNewYearAskOnceAndNoEarlyNumberSurvives)
{
    const auto salidas = carrera::Dos_A_La_Vez(m_carpeta.path(), "AnoNuevoEscritorioTest.DISABLED_Escritorio",
                                               {{QString::fromLatin1(kAnoNuevoEscritorioCarpeta), m_carpeta.path()}});
    ASSERT_EQ(salidas.size(), 2u);
    EXPECT_EQ(testing_support::Preguntas_Contestadas(salidas), 1);
    QStringList esperados;
    for (int n = 1; n <= 20; ++n)
        esperados << QString::number(n);
    EXPECT_EQ(facturas(2026), esperados);
    EXPECT_EQ(filas(QStringLiteral("SELECT Contador FROM Contadores WHERE Nombre_Form = 'CInt_Arts'")),
              QStringList {QStringLiteral("301")});
}
