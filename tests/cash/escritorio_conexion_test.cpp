// The desk keeps its connection from one save to the next: what another connection changed in
// between (a till's sale, a deletion at another desk, a year's file put back from its copy, a new
// year's file, a column renamed) is what the next save reads and writes.
#include <functional>

#include "cash/copias_fixture.h"
#include "common/responde_ano.h"
#include "foundation/revision_bases.h"
#include "pos/caja_tienda_nueva.h"
#include "sales/Sello_Documento.h"

namespace {

using Universal::Documento_Grabar;

class EscritorioConexionTest;

// What another connection does between the two saves, and the second save with what it leaves.
struct CambioEntreGrabaciones {
    const char* nombre;
    std::function<void(EscritorioConexionTest&)> entre;
    std::function<void(EscritorioConexionTest&, Documento_Grabar&)> segunda;
};

class EscritorioConexionTest : public CajaTiendaNueva, public ::testing::WithParamInterface<CambioEntreGrabaciones> {
public:
    using CajaTiendaNueva::existencias;
    using DiasTiendaTest::a;
    // A desk invoice of today, collected in cash: `uds` of A1 at 1 € and 21 %.
    static Documento_Grabar factura(double uds)
    {
        return documento("Fact", {{"A1", uds, 1, 21}}, "Efectivo", true);
    }
    // The stored invoice as the editor holds it, its units changed to `uds`.
    static void cambiaUnidades(Documento_Grabar& d, double uds)
    {
        const Documento_Grabar otra = factura(uds);
        d.doc.Lineas = otra.doc.Lineas;
        d.Base = otra.Base;
        d.Total = otra.Total;
        d.A_Pagar = otra.A_Pagar;
        d.PorcIva = otra.PorcIva;
    }
    // The invoices of a year: number and units of each line.
    QStringList facturas(int ano = 2025) const
    {
        return filas(QStringLiteral("SELECT g.Numero, d.Cantidad FROM GralFact g JOIN DetFact d ON d.Numero = g.Numero "
                                    "AND d.Serie = g.Serie ORDER BY g.Numero"),
                     QStringLiteral("%1.mdb").arg(ano));
    }
    // A till sale now of `uds` of A1 (1 € each), paid in cash.
    qint32 ventaCaja(double uds) { return caja({{"A1", uds, 1}}, {{QStringLiteral("Efectivo"), qint64(uds * 100)}}); }
    QString carpeta(const QString& fichero) const { return m_carpeta.file(fichero); }
};

TEST_P(EscritorioConexionTest, LaSiguienteGrabacionVeElCambio)
{
    a(QDate(2025, 5, 15), 10);
    articulo(QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1.21"));
    // The first save keeps the desk's connection; the editor then holds the stored invoice.
    Documento_Grabar primera = factura(2);
    const Universal::Resultado_Documento r = escritorio_test::graba(primera);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Numero, 1);
    Documento_Grabar copia = copias::Copia_Editor("Fact", 1);
    GetParam().entre(*this);
    GetParam().segunda(*this, copia);
}

const CambioEntreGrabaciones kCambios[] = {
    {"OtraCajaVende",
     [](EscritorioConexionTest& t) { EXPECT_EQ(t.ventaCaja(3), 1); },
     [](EscritorioConexionTest& t, Documento_Grabar& d) {
         EscritorioConexionTest::cambiaUnidades(d, 5);
         ASSERT_TRUE(Universal::Graba_Documento(d).ok);
         EXPECT_EQ(t.existencias(QStringLiteral("A1")), "2");
         EXPECT_EQ(t.facturas(), QStringList {"1|5"});
     }},
    {"OtroPuestoLaBorra",
     [](EscritorioConexionTest&) { ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), 1, QString(), 2025, 1).ok); },
     [](EscritorioConexionTest& t, Documento_Grabar& d) {
         EscritorioConexionTest::cambiaUnidades(d, 5);
         const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
         EXPECT_FALSE(r.ok);
         EXPECT_EQ(r.error, Universal::Mensaje_Eliminado(QStringLiteral("Fact"), 1, QString()));
         EXPECT_EQ(t.existencias(QStringLiteral("A1")), "10");
         EXPECT_EQ(t.facturas(), QStringList());
     }},
    {"FicheroDelAnoRepuestoDeSuCopia",
     [](EscritorioConexionTest& t) {
         // The year's copy holds the first invoice; a second one is saved after it, then the copy
         // is put back.
         EXPECT_TRUE(Principal::Copia_Bases_Cambiadas().isEmpty());
         ASSERT_TRUE(QFile::exists(t.carpeta(QStringLiteral("2025.001"))));
         Documento_Grabar otra = EscritorioConexionTest::factura(1);
         ASSERT_EQ(escritorio_test::graba(otra).Numero, 2);
         QString motivo;
         ASSERT_TRUE(Principal::Restaura_Copia(QStringLiteral("2025.mdb"), QStringLiteral("2025.001"), &motivo))
             << motivo.toStdString();
     },
     [](EscritorioConexionTest& t, Documento_Grabar& d) {
         EscritorioConexionTest::cambiaUnidades(d, 5);
         ASSERT_TRUE(Universal::Graba_Documento(d).ok);
         EXPECT_EQ(t.facturas(), QStringList {"1|5"});
     }},
    {"AnoNuevoEmpezadoEnLaCaja",
     [](EscritorioConexionTest& t) {
         EscritorioConexionTest::a(QDate(2026, 1, 2), 10);
         testing_support::RespondeAno respuestas;
         EXPECT_EQ(t.ventaCaja(3), 1);
         EXPECT_EQ(respuestas.preguntas, 1);
         ASSERT_TRUE(QFile::exists(t.carpeta(QStringLiteral("2026.mdb"))));
     },
     [](EscritorioConexionTest& t, Documento_Grabar&) {
         Documento_Grabar nueva = EscritorioConexionTest::factura(4);
         const Universal::Resultado_Documento r = escritorio_test::graba(nueva);
         ASSERT_TRUE(r.ok);
         EXPECT_EQ(r.Ano, 2026);
         EXPECT_EQ(t.facturas(2026), QStringList {"1|4"});
         EXPECT_EQ(t.facturas(), QStringList {"1|2"});
         EXPECT_EQ(t.existencias(QStringLiteral("A1")), "1");
     }},
    {"ColumnaRenombradaPorOtraConexion",
     [](EscritorioConexionTest& t) {
         auto db = platform::Database::open(t.carpeta(QStringLiteral("2025.mdb")));
         ASSERT_TRUE(db && db->execute(QStringLiteral("ALTER TABLE DetFact RENAME COLUMN Tasa TO Otra")));
     },
     [](EscritorioConexionTest& t, Documento_Grabar& d) {
         EscritorioConexionTest::cambiaUnidades(d, 5);
         const Universal::Resultado_Documento r = Universal::Graba_Documento(d);
         EXPECT_FALSE(r.ok);
         EXPECT_EQ(r.error, Universal::kMsgDocNoGrabado);
         EXPECT_EQ(t.existencias(QStringLiteral("A1")), "8");
         // Named back, the same copy saves.
         auto db = platform::Database::open(t.carpeta(QStringLiteral("2025.mdb")));
         ASSERT_TRUE(db && db->execute(QStringLiteral("ALTER TABLE DetFact RENAME COLUMN Otra TO Tasa")));
         db.reset();
         EXPECT_EQ(t.facturas(), QStringList {"1|2"});
         ASSERT_TRUE(Universal::Graba_Documento(d).ok);
         EXPECT_EQ(t.facturas(), QStringList {"1|5"});
         EXPECT_EQ(t.existencias(QStringLiteral("A1")), "5");
     }},
};

INSTANTIATE_TEST_SUITE_P(Cambios, EscritorioConexionTest, ::testing::ValuesIn(kCambios),
                         [](const ::testing::TestParamInfo<CambioEntreGrabaciones>& i) { return std::string(i.param.nombre); });

} // namespace
