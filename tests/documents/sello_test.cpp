#include "sello_fixture.h"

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
    d.doc.Cliente = QStringLiteral("Martín Ruiz");
    d.doc.CodCli = QStringLiteral("2");
    d.doc.Lineas.push_back({QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QString::number(uds), QStringLiteral("2.50"),
                            QString(), QString::number(uds * 2.5, 'f', 2), QString(), QStringLiteral("21")});
    d.Total = QString::number(uds * 2.5, 'f', 2);
    d.Base = d.Total;
    d.Corrector = Universal::Corrector_Tipo(d.doc.Nombre_Form);
    d.Forma_Pago = QStringLiteral("Efectivo");
    if (d.doc.Nombre_Form == QLatin1String("Fact")) {
        d.doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
        d.doc.IPago = {uds * 2.5, 0, 0};
    }
    const auto r = Universal::Graba_Documento(d);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
}

class SelloTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ejecuta({"UPDATE Arts SET PUCMon1 = 1.4 WHERE CBarras = 'A1'",
                 "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)"});
    }
    // The headers stored: type and number, in type order.
    QStringList documentos()
    {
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
    const struct {
        const char* caso;
        const char* tipo;
        double uds;
        const char* primera;
        const char* segunda;
        QString mensaje;
        QStringList documentos;
        const char* existencias;   // of A1
        const char* saldo;         // of Martín Ruiz
    } casos[] = {
        {"cobro dos veces", "Fact", 4, "cobra", "cobra",
         QStringLiteral("La factura 1-A ya se ha cobrado desde que la abrió (Efectivo 10.00): no se ha vuelto a cobrar. "
                        "Vuelva a abrirla."),
         {"Fact1"}, "16", "0"},
        {"recibo y cobro", "Fact", 4, "recibo", "cobra", cambiadaFactura, {"Fact1"}, "16", "10"},
        {"cobro y recibo", "Fact", 4, "cobra", "recibo", cambiadaFactura, {"Fact1"}, "16", "0"},
        {"cobro y borrado", "Fact", 4, "cobra", "borra", cambiadaFactura, {"Fact1"}, "16", "0"},
        {"compra corregida y pasada", "ACompra", 24, "corrige", "pasa:Factura de compra",
         QStringLiteral("El albarán de compra 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"ACompra1"}, "50", "0"},
        {"compra pasada y corregida", "ACompra", 24, "pasa:Factura de compra", "corrige",
         QStringLiteral("El albarán de compra 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"Compras11", "ACompra1"}, "44",
         "0"},
        {"albarán corregido y pasado", "Alb", 4, "corrige", "pasa:Factura", cambiadoAlbaran, {"Alb1"}, "-10", "0"},
        {"albarán pasado y corregido", "Alb", 4, "pasa:Factura", "corrige", cambiadoAlbaran, {"Fact11", "Alb1"}, "16", "0"},
        {"pedido corregido y recibido", "Ped", 24, "corrige", "pasa:Albarán de compra",
         QStringLiteral("El pedido 1-A ha cambiado desde que lo abrió: vuelva a abrirlo."), {"Ped1"}, "20", "0"},
        {"albarán corregido y agrupado", "Alb", 4, "corrige", "agrupa", cambiadoAlbaran, {"Alb1"}, "-10", "0"},
        {"albarán agrupado y corregido", "Alb", 4, "agrupa", "corrige", cambiadoAlbaran, {"Fact11", "Alb1"}, "16", "0"},
        {"albarán corregido y borrado", "Alb", 4, "corrige", "borra", cambiadoAlbaran, {"Alb1"}, "-10", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ejecuta({"DELETE FROM Clientes WHERE Codigo = '2'",
                 "INSERT INTO Clientes (Codigo, Nombre, Saldo) VALUES ('2', 'Martín Ruiz', 0)",
                 "UPDATE Arts SET Existencias = 20 WHERE CBarras = 'A1'", "DELETE FROM Cobros", "DELETE FROM Contadores"});
        for (const char* t : {"Fact", "Alb", "Compras", "ACompra", "Ped"})
            ejecuta({QStringLiteral("DELETE FROM Gral%1").arg(QString::fromLatin1(t)),
                     QStringLiteral("DELETE FROM Det%1").arg(QString::fromLatin1(t))},
                    "2025.mdb");
        ejecuta({"DELETE FROM Recibos"}, "2025.mdb");
        ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 10, 'A')",
                 "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Compras', 10, 'A')"});
        selloDocumento(c.tipo, c.uds);
        sello::Operacion primera = sello::Prepara(QString::fromUtf8(c.primera), QString::fromLatin1(c.tipo));
        sello::Operacion segunda = sello::Prepara(QString::fromUtf8(c.segunda), QString::fromLatin1(c.tipo));
        ASSERT_TRUE(primera.lee());
        ASSERT_TRUE(segunda.lee());
        const auto [ok1, error1] = primera.guarda();
        ASSERT_TRUE(ok1) << error1.toStdString();
        const auto antes = sello::Dinero_Del_Dia();
        const auto [ok2, error2] = segunda.guarda();
        EXPECT_FALSE(ok2);
        EXPECT_EQ(error2.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(documentos(), c.documentos);
        EXPECT_EQ(existencias("A1"), c.existencias);
        EXPECT_EQ(saldo(QStringLiteral("Martín Ruiz")).toStdString(), c.saldo);
        EXPECT_EQ(sello::Dinero_Del_Dia(), antes);
        EXPECT_EQ(sello::Dinero_Del_Dia(), sello::Dinero_Del_Dia(true));
    }
}

} // namespace
