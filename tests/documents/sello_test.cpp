/*
 * Proves that a document saved from an outdated copy is refused and leaves no trace. One test
 * plays two windows in turn within this process; the other starts a process per window through
 * carrera::Varios_A_La_Vez, and each child runs SelloProcesos.DISABLED_Opera. Both take their
 * operations from sello::Prepara, whose reading step has to come before any rival's save. Each
 * case starts from limpia and selloDocumento, then compares documents, stock, balance and money
 * taken with the figures expected for the operation that went through.
 */
#include "graba_fixture.h"
#include "sello_fixture.h"

#include <map>

#include "carrera_fixture.h"
#include "sales/Saldo_Cliente.h"

namespace {

// The race test fills these variables for each child and the child reads them back, so both sides
// share the names through these constants.
const char* const kSelloCarpeta = "VENDARO_SELLO_CARPETA";
const char* const kSelloModo = "VENDARO_SELLO_MODO";
const char* const kSelloTipo = "VENDARO_SELLO_TIPO";

} // namespace

// Run by the races below in a process of its own: a window reads document 1 of its type, then,
// let go with the others, saves its operation; it writes GRABADO or the message it was given.
TEST(SelloProcesos, DISABLED_Opera)
{
    carrera::Hijo hijo(kSelloCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the races of stale copies";
    // This is a plain TEST in a new process: no SelloTest set-up has run here, so the currency
    // values are set before the copy is read.
    ASSERT_TRUE(Monedas::Establece_Valores());
    sello::Operacion op = sello::Prepara(qEnvironmentVariable(kSelloModo), qEnvironmentVariable(kSelloTipo));
    // The copy has to be read before listo. A child that read after a rival's save would hold the
    // new state, and its own save would no longer be a stale one.
    ASSERT_TRUE(op.lee());
    hijo.listo();
    const auto [ok, error] = op.guarda();
    // The parent looks for this exact word in the child's output to tell the save that went
    // through from the refused ones.
    hijo.cuenta(ok, error, "GRABADO");
}

namespace {

// Document 1 of series A for Martín Ruiz, dated 15 May 2025, with `uds` of A1 at 2.50, saved
// through the desk's save; an invoice owes all of it.
void selloDocumento(const char* tipo, double uds)
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QString::fromLatin1(tipo);
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = 1;
    d.doc.Fecha = QDate(2025, 5, 15);
    // A purchase's party is a supplier.
    const bool compra = Universal::EsCompra(d.doc.Nombre_Form);
    d.doc.Cliente = compra ? QStringLiteral("Harinas del Sur") : QStringLiteral("Martín Ruiz");
    d.doc.CodCli = compra ? QStringLiteral("7") : QStringLiteral("2");
    // Positions matter: 3 holds the units, 4 the price and 6 the amount, which the "corrige"
    // operation rewrites and Copia adds up. With 4 units the amount is "10.00".
    d.doc.Lineas.push_back({QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QString::number(uds), QStringLiteral("2.50"),
                            QString(), QString::number(uds * 2.5, 'f', 2), QString(), QStringLiteral("21")});
    // The total is the plain sum of the line, with no tax added, so base and total are equal.
    // Copia rebuilds both the same way from the stored lines.
    d.Total = QString::number(uds * 2.5, 'f', 2);
    d.Base = d.Total;
    d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
    d.Forma_Pago = QStringLiteral("Efectivo");
    if (d.doc.Nombre_Form == QLatin1String("Fact")) {
        // The whole amount goes in as "Pendiente", 10 for 4 units, which leaves it owed. The
        // "cobra" operation later replaces this entry with "Efectivo" for the same amount.
        d.doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
        d.doc.IPago = {uds * 2.5, 0, 0};
    }
    // Saving through Graba_Documento rather than by SQL moves the stock too: a delivery note of 4
    // takes A1 from 20 to 16, the figure the cases build on.
    const auto r = Universal::Graba_Documento(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
}

class SelloTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the UPDATE below changes A1 only if its row already
        // exists; on a missing row it would change nothing and give no error.
        GrabaDocumentoTest::SetUp();
        ejecuta({"UPDATE Arts SET PUCMon1 = 1.4 WHERE CBarras = 'A1'",
                 "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)"});
    }
    // No document, nothing recorded, A1 at 20 and Martín Ruiz owing nothing; invoices of both
    // sides numbered from 11.
    void limpia()
    {
        // The cases share one test, and SetUp runs once per test, so each case calls this itself.
        // With the counters at 10 the next invoice is 11, hence "Fact11" and "Compras11" in the
        // expected lists; the other types have no counter row here and a purchase note made from
        // an order comes out as "ACompra1".
        ejecuta({"DELETE FROM Clientes WHERE Codigo = '2'",
                 "INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('2', 'Martín Ruiz', 0)",
                 "UPDATE Arts SET Existencias = 20 WHERE CBarras = 'A1'", "DELETE FROM Cobros", "DELETE FROM Contadores",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 10, 'A')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Compras', 10, 'A')"});
        // This list matches the one in documentos(). A case that creates another type needs it in
        // both, or its documents would stay for the next case and go unseen by the check.
        for (const char* t : {"Fact", "Alb", "Compras", "ACompra", "Ped"})
            ejecuta({QStringLiteral("DELETE FROM Gral%1").arg(QString::fromLatin1(t)),
                     QStringLiteral("DELETE FROM Det%1").arg(QString::fromLatin1(t))},
                    "2025.mdb");
        ejecuta({"DELETE FROM Recibos"}, "2025.mdb");
    }
    // Martín Ruiz's balance as the saves left it equals what his stored documents owe.
    void saldoComoLosDocumentos()
    {
        const double guardado = saldo(QStringLiteral("Martín Ruiz")).toDouble();
        const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(QStringLiteral("Martín Ruiz"));
        // The totals are compared only when the calculation reports itself complete.
        ASSERT_TRUE(detalle.completo);
        // The two figures carry opposite signs: a stored balance of 10 matches a calculated total
        // of -10. Rounding to whole cents keeps floating-point noise out of the comparison.
        EXPECT_EQ(std::llround(guardado * 100), std::llround(-detalle.total * 100));
    }
    // The headers stored: type and number, in type order.
    QStringList documentos()
    {
        // The order of this list fixes the order of the expected values: a purchase note passed to
        // an invoice reads "Compras11", "ACompra1", although the note was made first.
        QStringList d;
        for (const char* t : {"Fact", "Alb", "Compras", "ACompra", "Ped"})
            for (const QString& n : cabeceras(t, "Numero"))
                d << QString::fromLatin1(t) + n;
        return d;
    }
};

// Two windows read the same stored document; the first one's save goes through, the second's is
// refused with what changed, writes nothing, and every figure follows the stored documents.
TEST_F(SelloTest, UnaCopiaLeidaAntesDeOtroCambioNoSeGuarda)
{
    const QString cambiadoAlbaran = QStringLiteral("El albarán 1-A ha cambiado desde que lo abrió: vuelva a abrirlo.");
    const QString cambiadaFactura = QStringLiteral("La factura 1-A ha cambiado desde que la abrió: vuelva a abrirla.");
    // Stock figures start from A1 at 20. A purchase note of 24 gives 44, and corrected to 30 gives
    // 50; a delivery note of 4 gives 16, and corrected to 30 gives -10; an order moves nothing and
    // stays at 20. An invoice of 4 at 2.50 leaves a balance of 10, which a receipt keeps and a
    // payment brings to 0.
    const struct {
        const char* caso;
        const char* tipo;
        double uds;
        const char* primera;
        const char* segunda;
        QString mensaje;
        QStringList documentos;
        const char* existencias;   // of A1
        const char* saldo;         // of Martín Ruiz (nullptr: only as his documents say)
    } casos[] = {
        {"cobro dos veces", "Fact", 4, "cobra", "cobra",
         QStringLiteral("La factura 1-A ya se ha cobrado desde que la abrió (Efectivo 10.00): no se ha vuelto a cobrar. "
                        "Vuelva a abrirla."),
         {"Fact1"}, "16", "0"},
        {"recibo y cobro", "Fact", 4, "recibo", "cobra", cambiadaFactura, {"Fact1"}, "16", "10"},
        {"cobro y recibo", "Fact", 4, "cobra", "recibo", cambiadaFactura, {"Fact1"}, "16", "0"},
        {"cobro y borrado", "Fact", 4, "cobra", "borra", cambiadaFactura, {"Fact1"}, "16", "0"},
        {"compra corregida y pasada", "ACompra", 24, "corrige", "pasa:Factura de compra",
         QStringLiteral("El albarán de compra 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"ACompra1"}, "50", nullptr},
        {"compra pasada y corregida", "ACompra", 24, "pasa:Factura de compra", "corrige",
         QStringLiteral("El albarán de compra 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"Compras11", "ACompra1"}, "44",
         nullptr},
        {"albarán corregido y pasado", "Alb", 4, "corrige", "pasa:Factura", cambiadoAlbaran, {"Alb1"}, "-10", nullptr},
        {"albarán pasado y corregido", "Alb", 4, "pasa:Factura", "corrige", cambiadoAlbaran, {"Fact11", "Alb1"}, "16", nullptr},
        {"pedido corregido y recibido", "Ped", 24, "corrige", "pasa:Albarán de compra",
         QStringLiteral("El pedido 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"Ped1"}, "20", nullptr},
        {"albarán corregido y agrupado", "Alb", 4, "corrige", "agrupa", cambiadoAlbaran, {"Alb1"}, "-10", nullptr},
        {"albarán agrupado y corregido", "Alb", 4, "agrupa", "corrige", cambiadoAlbaran, {"Fact11", "Alb1"}, "16", nullptr},
        {"albarán corregido y borrado", "Alb", 4, "corrige", "borra", cambiadoAlbaran, {"Alb1"}, "-10", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Needed before every case: "agrupa" takes the first note that FactSer::Acota returns, so
        // one left by an earlier case could be grouped instead.
        limpia();
        selloDocumento(c.tipo, c.uds);
        sello::Operacion primera = sello::Prepara(QString::fromUtf8(c.primera), QString::fromLatin1(c.tipo));
        sello::Operacion segunda = sello::Prepara(QString::fromUtf8(c.segunda), QString::fromLatin1(c.tipo));
        ASSERT_TRUE(primera.lee());
        // Both copies are read before either save, which is what makes the second one stale.
        ASSERT_TRUE(segunda.lee());
        const auto [ok1, error1] = primera.guarda();
        ASSERT_TRUE(ok1) << error1.toStdString();
        // Taken after the first save, so the later comparison shows what the refused save alone
        // did to the money record.
        const auto antes = sello::Dinero_Del_Dia();
        const auto [ok2, error2] = segunda.guarda();
        EXPECT_FALSE(ok2);
        EXPECT_EQ(error2.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(documentos(), c.documentos);
        EXPECT_EQ(existencias("A1"), c.existencias);
        if (c.saldo)
            EXPECT_EQ(saldo(QStringLiteral("Martín Ruiz")).toStdString(), c.saldo);
        saldoComoLosDocumentos();
        EXPECT_EQ(sello::Dinero_Del_Dia(), antes);
        // The line above shows the refusal changed nothing; this one shows that the record also
        // agrees with the stored documents.
        EXPECT_EQ(sello::Dinero_Del_Dia(), sello::Dinero_Del_Dia(true));
    }
}

// Two and three windows on separate processes save from copies of the same stored document at
// once: one save goes through, every other is refused with its message, and stock, the record of
// money taken and the balance follow the stored documents.
TEST_F(SelloTest, CarrerasDeCopiasDelMismoDocumento)
{
    // %1 is the document with its article, %2 the pronoun and %3 the verb, so that gender agrees:
    // "El albarán 1-A", "lo" and "abrirlo" give "El albarán 1-A ha cambiado desde que lo abrió:
    // vuelva a abrirlo."
    const QString cambiado = QStringLiteral("%1 ha cambiado desde que %2 abrió: vuelva a %3.");
    struct Final {
        QStringList documentos;
        const char* existencias;
        const char* saldo;   // of Martín Ruiz (nullptr: only as his documents say)
    };
    const struct {
        const char* caso;
        const char* tipo;
        double uds;
        std::vector<const char*> modos;
        // More than one may fit: with a correction and two conversions, a loser may be told that
        // the note changed or that it was already passed on.
        QStringList mensajes;                     // the refusals that may be told
        // Which process wins is not fixed, so each operation that can win has its own outcome.
        // Equal operations share one entry, as in the races of payments. The std::string key
        // compares by text, not by pointer.
        std::map<std::string, Final> finales;     // by the operation that went through
    } casos[] = {
        {"dos cobros", "Fact", 4, {"cobra", "cobra"},
         {QStringLiteral("La factura 1-A ya se ha cobrado desde que la abrió (Efectivo 10.00): no se ha vuelto a cobrar. "
                         "Vuelva a abrirla.")},
         {{"cobra", {{"Fact1"}, "16", "0"}}}},
        {"tres cobros", "Fact", 4, {"cobra", "cobra", "cobra"},
         {QStringLiteral("La factura 1-A ya se ha cobrado desde que la abrió (Efectivo 10.00): no se ha vuelto a cobrar. "
                         "Vuelva a abrirla.")},
         {{"cobra", {{"Fact1"}, "16", "0"}}}},
        {"compra corregida y pasada", "ACompra", 24, {"corrige", "pasa:Factura de compra"},
         {cambiado.arg(QStringLiteral("El albarán de compra 1-A"), QStringLiteral("lo"), QStringLiteral("abrirlo"))},
         {{"corrige", {{"ACompra1"}, "50", nullptr}}, {"pasa:Factura de compra", {{"Compras11", "ACompra1"}, "44", nullptr}}}},
        {"compra corregida y pasada dos veces", "ACompra", 24, {"corrige", "pasa:Factura de compra", "pasa:Factura de compra"},
         {cambiado.arg(QStringLiteral("El albarán de compra 1-A"), QStringLiteral("lo"), QStringLiteral("abrirlo")),
          QStringLiteral("El albarán de compra 1-A ya ha sido pasado a otro documento. No se ha guardado el documento.")},
         {{"corrige", {{"ACompra1"}, "50", nullptr}}, {"pasa:Factura de compra", {{"Compras11", "ACompra1"}, "44", nullptr}}}},
        {"albarán corregido y pasado", "Alb", 4, {"corrige", "pasa:Factura"},
         {cambiado.arg(QStringLiteral("El albarán 1-A"), QStringLiteral("lo"), QStringLiteral("abrirlo"))},
         {{"corrige", {{"Alb1"}, "-10", nullptr}}, {"pasa:Factura", {{"Fact11", "Alb1"}, "16", nullptr}}}},
        {"pedido corregido y recibido", "Ped", 24, {"corrige", "pasa:Albarán de compra"},
         {cambiado.arg(QStringLiteral("El pedido 1-A"), QStringLiteral("lo"), QStringLiteral("abrirlo"))},
         {{"corrige", {{"Ped1"}, "20", nullptr}}, {"pasa:Albarán de compra", {{"ACompra1", "Ped1"}, "44", nullptr}}}},
        {"albarán corregido y agrupado", "Alb", 4, {"corrige", "agrupa"},
         {cambiado.arg(QStringLiteral("El albarán 1-A"), QStringLiteral("lo"), QStringLiteral("abrirlo"))},
         {{"corrige", {{"Alb1"}, "-10", nullptr}}, {"agrupa", {{"Fact11", "Alb1"}, "16", nullptr}}}},
        {"recibo y cobro", "Fact", 4, {"recibo", "cobra"},
         {cambiado.arg(QStringLiteral("La factura 1-A"), QStringLiteral("la"), QStringLiteral("abrirla"))},
         {{"recibo", {{"Fact1"}, "16", "10"}}, {"cobra", {{"Fact1"}, "16", "0"}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        limpia();
        selloDocumento(c.tipo, c.uds);
        std::vector<QHash<QString, QString>> entornos;
        // Every child gets this test's own folder, so they all compete for the same stored
        // document.
        for (const char* m : c.modos)
            entornos.push_back({{kSelloCarpeta, m_carpeta.path()}, {kSelloModo, QString::fromUtf8(m)},
                                {kSelloTipo, QString::fromLatin1(c.tipo)}});
        // The name has to match the TEST above, or the children would run nothing.
        const auto salidas = carrera::Varios_A_La_Vez(m_carpeta.path(), "SelloProcesos.DISABLED_Opera", entornos);
        // Outputs are paired with operations by position below, so the counts have to agree before
        // indexing.
        ASSERT_EQ(salidas.size(), c.modos.size());
        std::vector<std::string> ganadores;
        for (std::size_t i = 0; i < salidas.size(); ++i) {
            const QString salida = QString::fromUtf8(salidas[i]);
            if (salida.contains(QLatin1String("GRABADO"))) {
                ganadores.push_back(c.modos[i]);
                continue;
            }
            // The message is searched for within the output, since the child's test run may print
            // other text around it.
            EXPECT_TRUE(std::any_of(c.mensajes.begin(), c.mensajes.end(), [&](const QString& m) { return salida.contains(m); }))
                << c.modos[i] << ": " << salida.toStdString();
        }
        // Exactly one save may go through; none or two would both be wrong, and front() below
        // needs one.
        ASSERT_EQ(ganadores.size(), 1u);
        const Final& f = c.finales.at(ganadores.front());
        EXPECT_EQ(documentos(), f.documentos);
        EXPECT_EQ(existencias("A1"), f.existencias);
        if (f.saldo)
            EXPECT_EQ(saldo(QStringLiteral("Martín Ruiz")).toStdString(), f.saldo);
        saldoComoLosDocumentos();
        // No reading can be placed between the competing saves, so the money record is checked
        // only against the stored documents.
        EXPECT_EQ(sello::Dinero_Del_Dia(), sello::Dinero_Del_Dia(true));
    }
}

} // namespace
