#include "taller_fixture.h"

#include "workshop/HistorialAp.h"

namespace {

class HistorialTest : public TallerTest {
protected:
    void SetUp() override
    {
        TallerTest::SetUp();
        for (int ano : {2026, 2025, 2023})
            creaAno(ano);
    }
    void cabecera(int ano, const char* tabla, int numero, const char* serie, const char* averia = "Ruido")
    {
        ejecuta({QStringLiteral("INSERT INTO %1 (Numero, Serie, Fecha, NSerie, Averia, Reparacion) "
                                "VALUES (%2, 'A', '%3-03-05 00:00:00', %4, %5, 'Cambio')")
                     .arg(QString::fromLatin1(tabla))
                     .arg(numero)
                     .arg(ano)
                     .arg(serie ? QStringLiteral("'%1'").arg(QString::fromUtf8(serie)) : QStringLiteral("NULL"),
                          averia ? QStringLiteral("'%1'").arg(QString::fromUtf8(averia)) : QStringLiteral("NULL"))},
                QStringLiteral("%1.mdb").arg(ano));
    }
    QStringList historial(const char* serie)
    {
        QStringList l;
        for (const HistorialAp::Fila& f : HistorialAp::Localizar(QString::fromUtf8(serie)))
            l << QStringList {f.Fecha, f.Averia, f.Reparacion, f.Numero, f.Etiqueta}.join(u'|');
        return l;
    }
    testing_support::FixedClock m_reloj {QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
};

} // namespace

// The current year, then the year before; a gap ends the walk (2023 is not read). Within a
// year invoices, delivery notes, repair orders, quotes; the serial matched whole, letter case
// aside; documents without a serial are not listed.
TEST_F(HistorialTest, AnoPorAnoHastaElPrimerHueco)
{
    cabecera(2026, "GralPres", 3, "X1");
    cabecera(2026, "GralFact", 7, "x1", nullptr);
    cabecera(2026, "GralReps", 2, "X10");
    cabecera(2026, "GralAlb", 9, nullptr);
    cabecera(2025, "GralReps", 4, "X1");
    cabecera(2025, "GralAlb", 5, "X1");
    cabecera(2023, "GralFact", 1, "X1");
    EXPECT_EQ(historial("X1"), QStringList({"05/03/2026||Cambio|7|Fact", "05/03/2026|Ruido|Cambio|3|Pres",
                                            "05/03/2025|Ruido|Cambio|5|Alb", "05/03/2025|Ruido|Cambio|4|Rep"}));
    EXPECT_EQ(historial("X10"), QStringList({"05/03/2026|Ruido|Cambio|2|Rep"}));
    EXPECT_EQ(historial("O'Brien"), QStringList());
    EXPECT_EQ(historial(""), QStringList());
}

// Without the current year's file nothing is read.
TEST_F(HistorialTest, SinElAnoEnCursoNada)
{
    cabecera(2025, "GralFact", 1, "X1");
    QFile::remove(m_carpeta.file(QStringLiteral("2026.mdb")));
    EXPECT_EQ(historial("X1"), QStringList());
}
