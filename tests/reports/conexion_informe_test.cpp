// The report windows keep "Ventas.mdb" from one report to the next: what changed in between (a
// till's sale, a deletion at the desk, a new year's file, a year's file or "Ventas.mdb" put back
// from its copy, a year's layout grown by the desk's first invoice) is what the next report reads, the same as a
// connection opened for it reads.
#include <gtest/gtest.h>

#include <functional>

#include "cash/copias_fixture.h"
#include "common/responde_ano.h"
#include "foundation/base_ventas.h"
#include "foundation/revision_bases.h"
#include "pos/caja_tienda_nueva.h"
#include "reports/Beneficios.h"
#include "reports/Conexion_Informe.h"
#include "reports/EstVentasHoras.h"
#include "reports/Informes.h"

namespace {

class ConexionInformeTest;

// What happens between two reports, and what the second one lists: the sales by hour (band,
// average sales, average amount; the days) and the profit by purchases' sales (number, date, amount).
struct CambioEntreInformes {
    const char* nombre;
    std::function<void(ConexionInformeTest&)> entre;
    QStringList horas;
    QStringList ventas;
};

class ConexionInformeTest : public CajaTiendaNueva, public ::testing::WithParamInterface<CambioEntreInformes> {
public:
    using DiasTiendaTest::a;
    using DiasTiendaTest::caja;
    // The ticket flag on, as main() sets it from the editor's.
    void SetUp() override
    {
        CajaTiendaNueva::SetUp();
        Informes::Fija_Ticket(true);
    }
    void TearDown() override
    {
        Informes::Fija_Ticket(false);
        CajaTiendaNueva::TearDown();
    }
    inline static const QDate desde {2025, 1, 1}, hasta {2026, 12, 31};
    // Both reports over 2025 and 2026 on `db`.
    static QStringList informes(platform::Database& db)
    {
        QStringList l;
        const EstVentasHoras::Resultado h = EstVentasHoras::Calcula_Estadistica(db, QString(), desde, hasta);
        for (const EstVentasHoras::Fila& f : h.filas)
            l << f.Franja + u'|' + f.Ventas + u'|' + f.Importe;
        l << QStringLiteral("días %1").arg(h.Dias);
        const Beneficios::Resultado b = Beneficios::Calcula_Beneficios(db, {desde, hasta, QString(), false});
        for (const Beneficios::Fila& f : b.Ventas)
            l << f.Numero + u'|' + f.Fecha + u'|' + f.Importe;
        return l;
    }
    // The reports as the windows compute them.
    static QStringList informesVentana()
    {
        Informes::Conexion_Informe db(desde, hasta);
        EXPECT_TRUE(db);
        return db ? informes(*db) : QStringList();
    }
    // A till sale now of `uds` of A1 (1.21 € each), paid in cash.
    qint32 ventaCaja(double uds) { return caja({{"A1", uds, 1.21}}, {{QStringLiteral("Efectivo"), qint64(uds * 121)}}); }
    // A desk invoice of today, collected in cash: `uds` of A1 at 1 € and 21 %.
    static Universal::Documento_Grabar factura(double uds) { return documento("Fact", {{"A1", uds, 1, 21}}, "Efectivo", true); }
    QString carpeta(const QString& fichero) const { return m_carpeta.file(fichero); }
    // Whether 2025's invoices have the column the desk's save adds.
    QStringList columnaCorrector() const
    {
        return filas(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('GralFact') WHERE name = 'Corrector'"));
    }
};

TEST_P(ConexionInformeTest, ElSiguienteInformeLeeElCambio)
{
    a(QDate(2025, 5, 14), 12);
    articulo(QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1.21"));
    ASSERT_EQ(ventaCaja(2), 1);
    EXPECT_EQ(informesVentana(), (QStringList {"12:00-12:59|1.00|2.00", "días 1", "1T|14/05/2025|2.42"}));
    GetParam().entre(*this);
    QStringList esperado = GetParam().horas;
    esperado << GetParam().ventas;
    EXPECT_EQ(informesVentana(), esperado);
    auto nueva = Basico::abreVentas();
    ASSERT_TRUE(nueva);
    EXPECT_EQ(informes(*nueva), esperado);
}

const CambioEntreInformes kCambios[] = {
    {"OtraCajaVende",
     [](ConexionInformeTest& t) {
         ConexionInformeTest::a(QDate(2025, 5, 14), 12, 30);
         EXPECT_EQ(t.ventaCaja(3), 2);
     },
     {"12:00-12:59|2.00|5.00", "días 1"},
     {"1T|14/05/2025|2.42", "2T|14/05/2025|3.63"}},
    {"OtroPuestoLaBorra",
     [](ConexionInformeTest&) { ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), 1, QString(), 2025, 1).ok); },
     {"días 0"},
     {}},
    {"AnoNuevoEmpezadoEnLaCaja",
     [](ConexionInformeTest& t) {
         ConexionInformeTest::a(QDate(2026, 1, 2), 9);
         testing_support::RespondeAno respuestas;
         EXPECT_EQ(t.ventaCaja(1), 1);
         EXPECT_EQ(respuestas.preguntas, 1);
         ASSERT_TRUE(QFile::exists(t.carpeta(QStringLiteral("2026.mdb"))));
     },
     // (one ticket in each band over two days: half a sale a day, shown as none)
     {"días 2"},
     {"1T|14/05/2025|2.42", "1T|02/01/2026|1.21"}},
    {"FicheroDelAnoRepuestoDeSuCopia",
     [](ConexionInformeTest& t) {
         // The year's copy holds the first ticket; a second one is sold after it, then the copy is
         // put back.
         EXPECT_TRUE(Principal::Copia_Bases_Cambiadas().isEmpty());
         ASSERT_TRUE(QFile::exists(t.carpeta(QStringLiteral("2025.001"))));
         ConexionInformeTest::a(QDate(2025, 5, 14), 13);
         EXPECT_EQ(t.ventaCaja(5), 2);
         QString motivo;
         ASSERT_TRUE(Principal::Restaura_Copia(QStringLiteral("2025.mdb"), QStringLiteral("2025.001"), &motivo))
             << motivo.toStdString();
     },
     // (the record still holds the second ticket, which the year's file no longer stores)
     {"12:00-12:59|1.00|2.00", "13:00-13:59|1.00|0.00", "días 1"},
     {"1T|14/05/2025|2.42", "2T|14/05/2025|6.05"}},
    {"VentasRepuestoDeSuCopia",
     [](ConexionInformeTest&) {
         // "Ventas.mdb" is put back from its copy, another file in its place, before the desk
         // deletes the ticket: the deletion is recorded in the file put back.
         EXPECT_TRUE(Principal::Copia_Bases_Cambiadas().isEmpty());
         QString motivo;
         ASSERT_TRUE(Principal::Restaura_Copia(QStringLiteral("Ventas.mdb"), QStringLiteral("Ventas.001"), &motivo))
             << motivo.toStdString();
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), 1, QString(), 2025, 1).ok);
     },
     {"días 0"},
     {}},
    {"PrimeraFacturaDelEscritorio",
     [](ConexionInformeTest& t) {
         // Its save adds the columns the desk keeps to the year's invoices.
         EXPECT_EQ(t.columnaCorrector(), QStringList {"0"});
         Universal::Documento_Grabar d = ConexionInformeTest::factura(4);
         ASSERT_TRUE(escritorio_test::graba(d).ok);
         EXPECT_EQ(t.columnaCorrector(), QStringList {"1"});
     },
     {"12:00-12:59|1.00|2.00", "días 1"},
     {"1F|14/05/2025|4.84", "1T|14/05/2025|2.42"}},
};

// The engine joins ten files at most: a report over nine years, each with its file (as many as a
// connection opened for it joins), after one of another year, reads them all.
TEST_F(ConexionInformeTest, NueveAnosTrasUnInformeDeOtro)
{
    a(QDate(2025, 5, 14), 12);
    articulo(QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1.21"));
    ASSERT_EQ(ventaCaja(2), 1);
    EXPECT_EQ(informesVentana(), (QStringList {"12:00-12:59|1.00|2.00", "días 1", "1T|14/05/2025|2.42"}));
    for (int ano = 2016; ano <= 2024; ++ano)
        ASSERT_NE(Basico::Crea_Base_Ano(ano), Basico::Resultado_Creacion::Fallida);
    const QDate desde(2016, 1, 1), hasta(2024, 12, 31);
    Informes::Conexion_Informe db(desde, hasta);
    ASSERT_TRUE(db);
    EXPECT_EQ(EstVentasHoras::Calcula_Estadistica(*db, QString(), desde, hasta).No_Leidos, QList<int>());
    EXPECT_EQ(Beneficios::Calcula_Beneficios(*db, {desde, hasta, QString(), false}).No_Leidos, QList<int>());
}

INSTANTIATE_TEST_SUITE_P(Cambios, ConexionInformeTest, ::testing::ValuesIn(kCambios),
                         [](const ::testing::TestParamInfo<CambioEntreInformes>& i) { return std::string(i.param.nombre); });

} // namespace
