#include "graba_fixture.h"
#include "masters/arts_fixture.h"

#include <QRandomGenerator>
#include <csignal>
#include <map>

#include "carrera_fixture.h"
#include "documents/FactSer.h"
#include "documents/Lineas.h"
#include "sales/Totales.h"

namespace {

using FactSer::Pendiente;

const char* const kFactSerCarpeta = "VENDARO_FACTSER_CARPETA";

class FactSerTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ejecuta({"INSERT INTO Tasas_Imp (Tasa1) VALUES (21)", "INSERT INTO Tasas_Imp (Tasa1) VALUES (10)",
                 "INSERT INTO Clientes (Codigo, Nombre, FacturarA) VALUES ('3', 'Hijo SL', 'García López')"});
    }
    // A header of year 2025 with its total; Iva_Incluido as given (NULL as a text).
    void cabecera(const char* tipo, int numero, const char* serie, const char* cliente, const char* facturarA,
                  const char* envio = "NULL", const char* iva = "0")
    {
        ejecuta({QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Cliente, FacturarA, Fecha, TotalMon1, Envio, Iva_Incluido) "
                                "VALUES (%2, %3, '%4', %5, '2025-05-03 00:00:00', 12.1, %6, %7)")
                     .arg(QString::fromLatin1(tipo))
                     .arg(numero)
                     .arg(QString::fromLatin1(serie), QString::fromUtf8(cliente), QString::fromUtf8(facturarA),
                          QString::fromLatin1(envio), QString::fromLatin1(iva))},
                "2025.mdb");
    }
    void linea(const char* tipo, int numero, const char* serie, const QString& uds, const QString& precio, const QString& total,
               const char* tasa = "21", const char* codigo = "A1")
    {
        ejecuta({QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, PVPMon1, Dto, TotalMon1, NSerie, Tasa) "
                                "VALUES (%2, %3, '%4', 'Pan', '%5', '%6', '0', '%7', NULL, %8)")
                     .arg(QString::fromLatin1(tipo))
                     .arg(numero)
                     .arg(QString::fromLatin1(serie), QString::fromLatin1(codigo), uds, precio, total, QString::fromLatin1(tasa))},
                "2025.mdb");
    }
    static QStringList textos(const std::vector<Pendiente>& l)
    {
        QStringList t;
        for (const auto& p : l)
            t << QStringList {p.Texto(), p.Letra, p.Fecha, p.Cliente, p.Total, p.FacturarA}.join(u'|');
        return t;
    }
};

// The pending list: not passed on (blank counts as not), own or invoiced to the party, series
// shown after the number.
TEST_F(FactSerTest, Pendientes)
{
    cabecera("Alb", 15, "'B'", "García López", "NULL");
    cabecera("Alb", 16, "''", "García López", "''");
    cabecera("Alb", 17, "' '", "Hijo SL", "'García López'");
    cabecera("Alb", 18, "'A'", "García López", "'Martín Ruiz'");
    cabecera("Alb", 19, "'A'", "García López", "NULL", "'Fact57'");
    cabecera("Alb", 20, "'A'", "García López", "NULL", "'   '");
    const auto l = FactSer::Acota(2025, "Alb", "García López");
    ASSERT_TRUE(l);
    EXPECT_EQ(textos(*l), (QStringList {"15-B|A|03/05/2025|García López|12.10|García López",
                                        "16|A|03/05/2025|García López|12.10|García López",
                                        "17|A|03/05/2025|Hijo SL|12.10|García López",
                                        "20-A|A|03/05/2025|García López|12.10|García López"}));
    // A name with an apostrophe is a name like any other.
    cabecera("Alb", 21, "'A'", "O''Neill", "NULL");
    ASSERT_TRUE(FactSer::Acota(2025, "Alb", "O'Neill"));
    EXPECT_EQ(FactSer::Acota(2025, "Alb", "O'Neill")->size(), 1u);
    EXPECT_EQ(FactSer::Acota(2025, "Alb", "")->size(), 6u);
    EXPECT_FALSE(FactSer::Acota(2031, "Alb", ""));
}

// The invoice's rows: a description row per document, then its lines priced by the rule.
TEST_F(FactSerTest, FilasDeLaFactura)
{
    cabecera("Ticket", 4, "'B'", "Hijo SL", "'García López'");
    linea("Ticket", 4, "'B'", "1", "12.10", "12.10");
    cabecera("Alb", 15, "'B'", "García López", "NULL", "NULL", "NULL");
    linea("Alb", 15, "'B'", "2", "5.00", "10.00", "10", "B2");
    const auto ticket = FactSer::Acota(2025, "Ticket", "García López")->at(0);
    const auto alb = FactSer::Acota(2025, "Alb", "García López")->at(0);

    struct Caso {
        bool conIva;
        QString precio;
    };
    for (const Caso& c : {Caso {false, "10.00"}, Caso {true, "12.10"}}) {
        FactSer::Factura_Agrupada f;
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, ticket, c.conIva, f));
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, alb, false, f));
        ASSERT_EQ(f.Lineas.size(), 4u);
        EXPECT_EQ(f.Lineas[0][2], "Ticket Nº: 4-B - Fecha: 03/05/2025 - Cliente: Hijo SL");
        EXPECT_EQ(QStringList(f.Lineas[1].begin(), f.Lineas[1].end()),
                  (QStringList {"", "A1", "Pan", "1", c.precio, "0", c.precio, "", "21"}));
        EXPECT_EQ(f.Lineas[2][2], "Albarán Nº: 15-B - Fecha: 03/05/2025");
        // A delivery note whose Iva_Incluido is Null is net: stored text kept.
        EXPECT_EQ(QStringList(f.Lineas[3].begin(), f.Lineas[3].end()),
                  (QStringList {"", "B2", "Pan", "2", "5.00", "0", "10.00", "", "10"}));
        EXPECT_FALSE(f.Iva_Incluido);   // the last document passed sets it
        ASSERT_EQ(f.Origenes.size(), 2u);
        EXPECT_EQ(f.Origenes[0].Tipo, "Ticket");
        EXPECT_EQ(f.Origenes[1].Descripcion, "El albarán 15-B");
    }
    // With one rate defined every line takes the default rate.
    ejecuta({"DELETE FROM Tasas_Imp WHERE Tasa1 = 10"});
    FactSer::Factura_Agrupada f;
    ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, alb, false, f));
    EXPECT_EQ(f.Lineas[1][8], "21");
}

// The stamps are written with the invoice; one stamped meanwhile fails the save and nothing is
// written; an invoice never saved leaves them pending.
TEST_F(FactSerTest, SellosConLaFactura)
{
    cabecera("Alb", 15, "'B'", "García López", "NULL");
    linea("Alb", 15, "'B'", "1", "5.00", "5.00");
    cabecera("Alb", 16, "''", "García López", "NULL");
    linea("Alb", 16, "''", "1", "5.00", "5.00");
    FactSer::Factura_Agrupada f;
    const auto pendientes = FactSer::Acota(2025, "Alb", "García López");
    for (const auto& p : *pendientes)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, false, f));
    Universal::Documento_Grabar d = documento("Fact", 0);
    d.doc.Lineas = f.Lineas;
    d.Corrector = 0;
    d.Origenes = f.Origenes;
    d.doc.Numero = 0;

    // Passed on into another invoice meanwhile (a receipt's mark would pass nothing on).
    ejecuta({"UPDATE GralAlb SET Envio = 'Fact3' WHERE Numero = 16"}, "2025.mdb");
    auto r = graba(d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "El albarán 16 ya ha sido pasado a otro documento. No se ha guardado el documento.");
    EXPECT_EQ(cabeceras("Fact"), QStringList());
    EXPECT_EQ(cabeceras("Alb", "Numero, COALESCE(Envio, 'NULL')"), (QStringList {"15|NULL", "16|Fact3"}));

    ejecuta({"UPDATE GralAlb SET Envio = NULL WHERE Numero = 16"}, "2025.mdb");
    r = graba(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, 11);
    // The link names the invoice's series.
    EXPECT_EQ(cabeceras("Alb", "Numero, Envio"), (QStringList {"15|Fact-11-/2025/A", "16|Fact-11-/2025/A"}));
    EXPECT_EQ(existencias("A1"), "20");
    // Right 10 is needed to stamp.
    ejecuta({"UPDATE GralAlb SET Envio = NULL"}, "2025.mdb");
    Basico::Perfil_Actual = QStringLiteral("1111111110");
    EXPECT_EQ(graba(d).error, Universal::kMsgDocSinPermisoOrigen);
}

// Sums to the cent: with VAT included each rate's amount and the total are the sums of their
// lines; with net delivery notes each rate's base is the sum of theirs and the VAT is taken once.
TEST_F(FactSerTest, SumasAlCentimo)
{
    QRandomGenerator azar(39);
    std::map<double, qint64> centimos;
    for (int n = 1; n <= 300; ++n) {
        const int c = int(azar.bounded(1, 10000));
        const char* tasa = n % 2 ? "21" : "10";
        const QString importe = QString::number(c / 100.0, 'f', 2);
        cabecera("Ticket", n, "'A'", "García López", "NULL");
        linea("Ticket", n, "'A'", "1", importe, importe, tasa);
        centimos[n % 2 ? 21.0 : 10.0] += c;
    }
    FactSer::Factura_Agrupada f;
    const auto tickets = FactSer::Acota(2025, "Ticket", "García López");
    for (const auto& p : *tickets)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, true, f));
    Universal::Cabecera_Totales cab;
    cab.Iva_Incluido = f.Iva_Incluido;
    const auto t = Universal::Calcula_Totales(Universal::Datos_Documento(f.Lineas, {}, cab));
    ASSERT_EQ(t.Tasas.size(), 2u);
    for (const auto& tasa : t.Tasas)
        EXPECT_EQ(qRound64(tasa.Importe * 100), centimos[tasa.Tasa]) << tasa.Tasa;
    EXPECT_EQ(qRound64(t.Total * 100), centimos[21] + centimos[10]);

    std::map<double, qint64> bases;
    for (int n = 1; n <= 40; ++n) {
        const int c = int(azar.bounded(1, 10000));
        const char* tasa = n % 2 ? "21" : "10";
        const QString importe = QString::number(c / 100.0, 'f', 2);
        cabecera("Alb", n, "'A'", "Martín Ruiz", "NULL");
        linea("Alb", n, "'A'", "1", importe, importe, tasa);
        bases[n % 2 ? 21.0 : 10.0] += c;
    }
    FactSer::Factura_Agrupada g;
    const auto albaranes = FactSer::Acota(2025, "Alb", "Martín Ruiz");
    for (const auto& p : *albaranes)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, false, g));
    const auto u = Universal::Calcula_Totales(Universal::Datos_Documento(g.Lineas, {}, {}));
    ASSERT_EQ(u.Tasas.size(), 2u);
    for (const auto& tasa : u.Tasas) {
        EXPECT_EQ(qRound64(tasa.Base * 100), bases[tasa.Tasa]) << tasa.Tasa;
        EXPECT_EQ(qRound64(tasa.Iva * 100), qRound64(bases[tasa.Tasa] * tasa.Tasa / 100.0)) << tasa.Tasa;
    }
}

// Grouped tickets carry their payment only at what they charged: net prices that round the
// payable away from it do not add up, VAT-included ones do.
TEST_F(FactSerTest, ElPagoAgrupadoCuadraConLoCobrado)
{
    struct Caso {
        const char* precio;
        bool neto_cuadra;
    };
    for (const Caso& c : {Caso {"2.05", false}, Caso {"12.10", true}}) {
        SCOPED_TRACE(c.precio);
        ejecuta({"DELETE FROM GralTicket", "DELETE FROM DetTicket"}, "2025.mdb");
        for (const qint32 n : {1, 2}) {
            Universal::Documento_Grabar t = documento("Ticket", 1, QDate(2025, 5, 15), n);
            t.doc.Lineas[0][4] = t.doc.Lineas[0][6] = t.Total = QString::fromLatin1(c.precio);
            t.Forma_Pago = QStringLiteral("Tarjeta");
            t.doc.FPago = {QStringLiteral("Tarjeta"), QString(), QString()};
            t.doc.IPago = {Universal::Valor(t.Total), 0, 0};
            ASSERT_TRUE(graba(t).ok);
        }
        const auto tickets = FactSer::Acota(2025, "Ticket", "García López");
        ASSERT_TRUE(tickets);
        for (const bool conIva : {false, true}) {
            FactSer::Factura_Agrupada f;
            for (const auto& p : *tickets)
                ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, conIva, f));
            ASSERT_TRUE(f.Pago);
            EXPECT_EQ(FactSer::Pago_Cuadra(f), conIva || c.neto_cuadra) << conIva;
        }
    }
}

} // namespace

// Run by the test below in a process of its own: groups the pending notes of García López into
// one invoice, both processes starting together.
TEST(FactSerProcesos, DISABLED_Agrupa)
{
    carrera::Hijo hijo(kFactSerCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the grouping processes test";
    ASSERT_TRUE(Monedas::Establece_Valores());
    FactSer::Factura_Agrupada f;
    const auto pendientes = FactSer::Acota(2025, "Alb", "García López");
    for (const auto& p : *pendientes)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, false, f));
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Fact");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.doc.Lineas = f.Lineas;
    d.Origenes = f.Origenes;
    hijo.listo();
    const auto r = Universal::Graba_Documento(d);
    hijo.cuenta(r.ok, r.error, "GRABADA");
}

namespace {

// Two processes group the same pending notes at once: one invoice gets them, the other is told
// and saves nothing.
TEST_F(FactSerTest, DosProcesosAgrupanLosMismosAlbaranes)
{
    for (int n = 1; n <= 5; ++n) {
        cabecera("Alb", n, "'A'", "García López", "NULL");
        linea("Alb", n, "'A'", "1", "5.00", "5.00");
    }
    EXPECT_EQ(carrera::A_La_Vez(m_carpeta.path(), kFactSerCarpeta, "FactSerProcesos.DISABLED_Agrupa", "GRABADA",
                                "ya ha sido pasado a otro documento", "AVISADA"),
              (QStringList {"AVISADA", "GRABADA"}));
    EXPECT_EQ(cabeceras("Fact"), QStringList {"11|A"});
    EXPECT_EQ(filas("SELECT DISTINCT Envio FROM GralAlb", "2025.mdb"), QStringList {"Fact-11-/2025/A"});
    EXPECT_EQ(filas("SELECT count(*) FROM DetFact", "2025.mdb"), QStringList {"10"});
}

} // namespace
