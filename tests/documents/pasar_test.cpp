#include "graba_fixture.h"
#include "masters/arts_fixture.h"

#include <QRandomGenerator>
#include <QThread>
#include <csignal>

#include "carrera_fixture.h"
#include "common/child_process.h"
#include "documents/FactSer.h"
#include "documents/Pasar.h"
#include "platform/messages.h"
#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"

namespace {

using Universal::Documento_Grabar;

class PasarTest : public GrabaDocumentoTest {
protected:
    void SetUp() override
    {
        GrabaDocumentoTest::SetUp();
        ejecuta({"UPDATE Arts SET PUCMon1 = 1.4 WHERE CBarras = 'A1'",
                 "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)"});
    }
    // A saved document of `tipo` with 3 of A1 at 2.50 (prices with VAT for a ticket), as the
    // editor holds it after loading.
    Universal::Origen_Paso guardado(const char* tipo, qint32 numero = 11, const char* serie = "A")
    {
        Documento_Grabar d = documento(tipo, 3, QDate(2025, 5, 15), numero);
        d.doc.Serie = QString::fromLatin1(serie);
        const auto r = graba(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        cargado(d, r);
        return Universal::Origen_Paso {d, {}};
    }
    // Back to the fixture's state between the cases of a table.
    void limpia()
    {
        for (const char* t : {"Pres", "Alb", "Fact", "Ticket", "Ped", "ACompra", "Compras"})
            ejecuta({QStringLiteral("DELETE FROM Gral%1").arg(QString::fromLatin1(t)),
                     QStringLiteral("DELETE FROM Det%1").arg(QString::fromLatin1(t))},
                    "2025.mdb");
        ejecuta({"DELETE FROM Contadores", "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 10, 'A')",
                 "UPDATE Arts SET Existencias = 20 WHERE CBarras = 'A1'"});
        // What the record of money taken holds of the documents removed above goes with them.
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        for (const QString& t : db->tables())
            if (t.startsWith(QLatin1String("Cobros")))
                ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM ") + t));
    }
    QString envio(const char* tipo, qint32 numero, const char* serie = "A")
    {
        return filas(QStringLiteral("SELECT COALESCE(Envio, 'NULL') FROM Gral%1 WHERE Numero = %2 AND Serie = '%3'")
                         .arg(QString::fromLatin1(tipo))
                         .arg(numero)
                         .arg(QString::fromLatin1(serie)),
                     "2025.mdb")
            .value(0);
    }
    QString cabecera(const QString& tipo, qint32 numero, const QString& serie)
    {
        return filas(QStringLiteral("SELECT Corrector, Iva_Incluido, Pago, TotalMon1 FROM Gral%1 WHERE Numero = %2 AND "
                                    "Serie = '%3'")
                         .arg(tipo)
                         .arg(numero)
                         .arg(serie),
                     "2025.mdb")
            .value(0);
    }
    QString linea(const QString& tipo, qint32 numero, const QString& serie)
    {
        return filas(QStringLiteral("SELECT Cantidad, PVPMon1, TotalMon1 FROM Det%1 WHERE Numero = %2 AND Serie = '%3'")
                         .arg(tipo)
                         .arg(numero)
                         .arg(serie),
                     "2025.mdb")
            .value(0);
    }
};

// Each conversion saved on the real files: the new document's type, number, sign, prices and
// stock, and the link written into its source.
TEST_F(PasarTest, TablaDeConversiones)
{
    struct Caso {
        const char* origen;
        const char* destino;
        const char* serie;
        bool iva;
        const char* tipo;
        qint32 numero;
        const char* enlace;
        const char* cabecera;   // Corrector|Iva_Incluido|Pago|TotalMon1
        const char* linea;      // Cantidad|PVPMon1|TotalMon1
        const char* existencias;
    };
    // (a sale made from a quote of its own lines moves them itself: its type's sign)
    const Caso casos[] = {
        {"Pres", "Albarán", "A", true, "Alb", 1, "Alb-1-/2025/A", "1|0|0Efectivo|9.08", "3|2.50|7.50", "17"},
        {"Pres", "Factura", "A", true, "Fact", 11, "Fact-11-/2025/A", "1|0|0Efectivo|9.08", "3|2.50|7.50", "17"},
        {"Pres", "Ticket", "", true, "Ticket", 1, "Ticket-1-/2025/", "1|0|0Efectivo|9.08", "3|3.025|9.08", "17"},
        {"Alb", "Factura", "B", true, "Fact", 1, "Fact-1-/2025/B", "0|0|0Efectivo|9.08", "3|2.50|7.50", "17"},
        {"Ped", "Albarán de compra", "A", true, "ACompra", 1, "ACompra-1-/2025/A", "-1|0|0Efectivo|9.08", "3|2.50|7.50", "23"},
        // The source left its stored 7.50 owed: cancelled on account, the rest given back in cash.
        {"Fact", "Factura de abono", "A", true, "Fact", 12, "Fact-12-/2025/A", "1|0|1Efectivo|-9.08", "-3|2.50|-7.50", "20"},
        {"Alb", "Pedido", "A", true, "Ped", 1, "Ped-1-/2025/A", "0|0|0Efectivo|5.08", "3|1.40|4.20", "17"},
        {"Ticket", "Factura", "A", true, "Fact", 11, "Fact-11-/2025/A", "0|1|1Efectivo|7.5", "3|2.50|7.50", "17"},
        // Net prices with the decimals that keep the 7.50 paid.
        {"Ticket", "Factura", "A", false, "Fact", 11, "Fact-11-/2025/A", "0|0|1Efectivo|7.5", "3|2.066116|6.20", "17"},
        {"Alb", "Ticket", "A", true, "Ticket", 1, "Ticket-1-/2025/A", "0|0|0Efectivo|9.08", "3|3.025|9.08", "17"},
        {"Alb", "Texto tecleado", "A", true, "Alb", 12, "Alb-12-/2025/A", "1|0|0Efectivo|9.08", "3|2.50|7.50", "14"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origen) + " > " + c.destino + (c.iva ? " con IVA" : ""));
        limpia();
        const auto o = guardado(c.origen);
        const auto r = Universal::Pasa_Documento(o, {QString::fromUtf8(c.destino), QString::fromLatin1(c.serie), c.iva});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.Abre.Nombre_Form, c.tipo);
        EXPECT_EQ(r.Numero, c.numero);
        EXPECT_EQ(r.Abre.ID, c.numero);
        EXPECT_EQ(r.Envio, c.enlace);
        EXPECT_EQ(envio(c.origen, 11), c.enlace);
        EXPECT_EQ(cabecera(c.tipo, c.numero, c.serie), c.cabecera);
        EXPECT_EQ(linea(c.tipo, c.numero, c.serie), c.linea);
        EXPECT_EQ(existencias("A1"), c.existencias);
    }
}

// A duplicate: the type's own sign, the document's series and date, no link.
TEST_F(PasarTest, Duplicados)
{
    const auto factura = guardado("Fact");
    auto r = Universal::Duplica_Documento(factura, QStringLiteral("Albarán"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Abre.Nombre_Form, "Alb");
    EXPECT_EQ(r.Abre.Serie, "A");
    EXPECT_EQ(cabecera("Alb", r.Numero, "A"), "1|0|0Efectivo|9.08");
    EXPECT_EQ(existencias("A1"), "14");
    EXPECT_EQ(envio("Fact", 11), "NULL");

    const auto pedido = guardado("Ped");
    r = Universal::Duplica_Documento(pedido, QStringLiteral("Factura de Compra"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(cabecera("Compras", r.Numero, "A"), "-1|0|0Efectivo|9.08");
    EXPECT_EQ(existencias("A1"), "17");
    // The purchase spelling of the conversion list is not a duplication target: same type.
    r = Universal::Duplica_Documento(pedido, QStringLiteral("Factura de compra"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Abre.Nombre_Form, "Ped");
    EXPECT_EQ(existencias("A1"), "17");
}

// Number 8 in two series, and the chosen series' counter on a taken number: the link names the
// number saved and reaches only the document loaded.
TEST_F(PasarTest, EnlaceAlDocumentoCargadoYAlNumeroGuardado)
{
    guardado("Alb", 8, "A");
    const auto b = guardado("Alb", 8, "B");
    ejecuta({"INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Fact', 4, 'C')"});
    guardado("Fact", 5, "C");
    const auto r = Universal::Pasa_Documento(b, {QStringLiteral("Factura"), QStringLiteral("C"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Numero, 6);
    EXPECT_EQ(r.Abre.ID, 6);
    EXPECT_EQ(r.Abre.Serie, "C");
    EXPECT_EQ(envio("Alb", 8, "B"), "Fact-6-/2025/C");
    EXPECT_EQ(envio("Alb", 8, "A"), "NULL");
    EXPECT_EQ(contador("Fact", "C"), "6");
}

// A save that fails changes neither document; rights 1, 2 and 10 are checked.
TEST_F(PasarTest, FallosYPermisos)
{
    const auto alb = guardado("Alb");
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Tasa TO Otra"}, "2025.mdb");
    auto r = Universal::Pasa_Documento(alb, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Universal::kMsgPasoNoHecho);
    EXPECT_EQ(envio("Alb", 11), "NULL");
    EXPECT_EQ(cabeceras("Fact"), QStringList());
    ejecuta({"ALTER TABLE DetFact RENAME COLUMN Otra TO Tasa"}, "2025.mdb");

    struct Caso {
        const char* perfil;
        const char* destino;
        QString error;
    };
    const Caso casos[] = {
        {"0111111111", "Factura", Universal::kMsgPasoSinPermiso},
        {"1011111111", "Pedido", Universal::kMsgPasoSinPermiso},
        {"1111111110", "Factura", Universal::kMsgDocSinPermisoOrigen},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.perfil);
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        r = Universal::Pasa_Documento(alb, {QString::fromUtf8(c.destino), QStringLiteral("A"), true});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(envio("Alb", 11), "NULL");
    }
    Basico::Perfil_Actual.clear();
    // A line the save would not take (a discount beyond 100 %) is refused as the save refuses it
    // (an unsaved source: a stored one is passed on as stored).
    for (const char* dto : {"150", "-10"}) {
        SCOPED_TRACE(dto);
        auto malo = alb;
        malo.d.ID_Actual = -1;
        malo.d.doc.Lineas[0][5] = QString::fromLatin1(dto);
        r = Universal::Pasa_Documento(malo, {QStringLiteral("Factura"), QStringLiteral("A"), true});
        EXPECT_EQ(r.error, Universal::kMsgDocDescuento);
        EXPECT_EQ(envio("Alb", 11), "NULL");
        EXPECT_EQ(cabeceras("Fact"), QStringList());
    }
    Basico::Perfil_Actual = QStringLiteral("1011111111");
    EXPECT_EQ(Universal::Duplica_Documento(guardado("Ped"), QStringLiteral("Pedido")).error, Universal::kMsgPasoSinPermiso);
    // An unsaved document is converted without a link, whatever right 10.
    Basico::Perfil_Actual = QStringLiteral("1111111110");
    auto nuevo = alb;
    nuevo.d.ID_Actual = -1;
    r = Universal::Pasa_Documento(nuevo, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.Envio, "");
}

// A payment carried into the new document adds up to its payable: prices without VAT are kept
// when they leave the amount charged as it was, and keep their VAT when they would change it.
TEST_F(PasarTest, ElPagoLlevadoCuadraConElImporte)
{
    struct Caso {
        const char* precio;
        const char* cabecera;   // Iva_Incluido|TotalMon1|FPago1|IPago1
        const char* linea;      // PVPMon1|TotalMon1
    };
    const Caso casos[] = {
        {"2.05", "1|2.05|Tarjeta|2.05", "2.05|2.05"},
        {"12.10", "0|12.1|Tarjeta|12.1", "10.00|10.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precio);
        limpia();
        Documento_Grabar t = documento("Ticket", 1, QDate(2025, 5, 15), 1);
        t.doc.Lineas[0][4] = t.doc.Lineas[0][6] = t.Total = QString::fromLatin1(c.precio);
        t.Forma_Pago = QStringLiteral("Tarjeta");
        t.doc.FPago = {QStringLiteral("Tarjeta"), QString(), QString()};
        t.doc.IPago = {Universal::Valor(t.Total), 0, 0};
        const auto g = graba(t);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        cargado(t, g);
        const auto r = Universal::Pasa_Documento({t, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), false});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(cabeceras("Fact", "Iva_Incluido, TotalMon1, FPago1, IPago1"), QStringList {QString::fromLatin1(c.cabecera)});
        EXPECT_EQ(linea("Fact", r.Numero, "A"), QStringLiteral("1|") + QString::fromLatin1(c.linea));
    }
}

// A ticket with a 12.5 % total discount on lines at 10 % and 4 % passed on: each rate keeps its
// base and its tax. Net prices are written when they can keep both (the largest line of a rate
// takes the cents its net price moved); else the prices keep their VAT, whatever the box says.
TEST_F(PasarTest, CadaTasaConservaSuBase)
{
    struct Caso {
        double precio10, precio4;
        const char* destino;
        bool conIva;            // "Pasar con Iva Incluido"
        int ivaIncluido;        // stored mark of the new document
        const char* tasas;      // base/VAT per rate, then the payable
    };
    const Caso casos[] = {
        {3.45, 9.99, "Factura", false, 1, "2.75/0.27 8.4/0.34 11.76"},
        {3.45, 9.99, "Parte de Reparación", true, 1, "2.75/0.27 8.4/0.34 11.76"},
        {3.45, 9.99, "Albarán", true, 1, "2.75/0.27 8.4/0.34 11.76"},
        {1.49, 3.00, "Factura", false, 0, "1.18/0.12 2.53/0.1 3.93"},
        {1.49, 3.00, "Presupuesto", false, 0, "1.18/0.12 2.53/0.1 3.93"},
        {1.49, 3.00, "Parte de Reparación", true, 0, "1.18/0.12 2.53/0.1 3.93"},
    };
    const auto tasas = [](const Universal::Totales& t) {
        QStringList s;
        for (const auto& tasa : t.Tasas)
            s << QStringLiteral("%1/%2").arg(tasa.Base).arg(tasa.Iva);
        return (s << QString::number(t.A_Pagar)).join(u' ');
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.destino) + " " + std::to_string(c.precio10));
        limpia();
        Documento_Grabar t = documento("Ticket", 1, QDate(2025, 5, 15), 1);
        const auto linea = [](double precio, const char* tasa) {
            return Universal::Linea {QString(), QStringLiteral("A1"), QStringLiteral("Pan"), QStringLiteral("1"),
                                     QString::number(precio, 'f', 2), QStringLiteral("12.5"),
                                     QString::number(Monedas::Redondea_Decimales(precio * 0.875, 2), 'f', 2), QString(),
                                     QString::fromLatin1(tasa)};
        };
        t.doc.Lineas = {linea(c.precio10, "10"), linea(c.precio4, "4")};
        Universal::Cabecera_Totales ticket;
        ticket.Ticket = true;
        const Universal::Totales antes = Universal::Calcula_Totales(Universal::Datos_Documento(t.doc.Lineas, {}, ticket));
        ASSERT_EQ(tasas(antes), QString::fromLatin1(c.tasas));
        t.Total = t.A_Pagar = QString::number(antes.A_Pagar, 'f', 2);
        const auto g = graba(t);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        cargado(t, g);

        const auto r = Universal::Pasa_Documento({t, ticket}, {QString::fromUtf8(c.destino), QStringLiteral("A"), c.conIva});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const auto guardado = Universal::Lee_Documento(r.Abre.Nombre_Form, r.Numero, QStringLiteral("A"), r.Ano, QStringLiteral("1"));
        ASSERT_TRUE(guardado);
        EXPECT_EQ(guardado->Iva_Incluido.value_or(-1), c.ivaIncluido);
        Universal::Cabecera_Totales cab;
        cab.Iva_Incluido = guardado->Iva_Incluido.value_or(0) == 1;
        EXPECT_EQ(tasas(Universal::Calcula_Totales(Universal::Datos_Documento(guardado->Lineas, guardado->Obra, cab))),
                  QString::fromLatin1(c.tasas));
    }
}

// A document is passed on once: converting it again, from the screen it was left on or loaded
// anew, is refused and saves nothing, in either grammatical gender.
TEST_F(PasarTest, UnDocumentoSePasaUnaVez)
{
    const auto ticket = guardado("Ticket", 1, "");
    auto r = Universal::Pasa_Documento(ticket, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    for (const char* destino : {"Factura", "Albarán"}) {
        SCOPED_TRACE(destino);
        r = Universal::Pasa_Documento(ticket, {QString::fromUtf8(destino), QStringLiteral("A"), true});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "El ticket 1 ya ha sido pasado a otro documento. No se ha guardado el documento.");
    }
    EXPECT_EQ(cabeceras("Fact"), QStringList {"11|A"});
    EXPECT_EQ(cabeceras("Alb"), QStringList());
    EXPECT_EQ(envio("Ticket", 1, ""), "Fact-11-/2025/A");
    EXPECT_EQ(contador("Fact", "A"), "11");
    EXPECT_EQ(existencias("A1"), "17");

    const auto factura = guardado("Fact", 20, "A");
    ASSERT_TRUE(Universal::Pasa_Documento(factura, {QStringLiteral("Factura de abono"), QStringLiteral("A"), true}).ok);
    r = Universal::Pasa_Documento(factura, {QStringLiteral("Factura de abono"), QStringLiteral("A"), true});
    EXPECT_EQ(r.error, "La factura 20-A ya ha sido pasada a otro documento. No se ha guardado el documento.");
    EXPECT_EQ(cabeceras("Fact"), (QStringList {"11|A", "20|A", "21|A"}));
}

// A sale passed into an invoice of a series whose name begins with a digit: the link reads back
// as that invoice, which finds its source; deleting the invoice gives the ticket back.
TEST_F(PasarTest, SerieQueEmpiezaPorCifra)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('2025', 0, 1)"});
    const auto ticket = guardado("Ticket", 1, "");
    const auto r = Universal::Pasa_Documento(ticket, {QStringLiteral("Factura"), QStringLiteral("2025"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.Numero, 1);
    EXPECT_EQ(envio("Ticket", 1, ""), r.Envio);
    const Universal::Enlace e = Universal::Lee_Enlace(r.Envio);
    EXPECT_TRUE(e.Nombra("Fact", 1, "2025", "", 2025));
    EXPECT_FALSE(e.Nombra("Fact", 12025, "", "", 2025));
    EXPECT_FALSE(e.Nombra("Fact", 1, "2025", "", 2026));
    const auto origen = Universal::Busca_Documento_Origen("Fact", 1, "2025", 2025);
    ASSERT_TRUE(origen);
    EXPECT_EQ(origen->Texto(), "Ticket.1");
    EXPECT_FALSE(Universal::Busca_Documento_Origen("Fact", 12025, "", 2025));
    // Moved to series A, the link follows it; deleted, the ticket is free again.
    Documento_Grabar f = ticket.d;
    f.doc.Nombre_Form = QStringLiteral("Fact");
    f.doc.Serie = QStringLiteral("A");
    f.doc.Numero = 0;
    f.ID_Actual = 1;
    f.Serie_Cargada = QStringLiteral("2025");
    f.Corrector = 0;
    const auto g = graba(f);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    EXPECT_EQ(cabeceras("Fact"), QStringList {"11|A"});
    EXPECT_EQ(envio("Ticket", 1, ""), "Fact-11-/2025/A");
    ASSERT_TRUE(Universal::Borra_Documento("Fact", 11, "A", 2025, 0).ok);
    EXPECT_EQ(envio("Ticket", 1, ""), "NULL");
}

// Deleting a document that carries another's payment gives its source back as it was: the
// link cleared and what the sale left owing still on the balance; a later change of what the
// invoice leaves owing is undone with it. A grouped invoice frees each source.
TEST_F(PasarTest, BorrarElDocumentoDevuelveSusOrigenes)
{
    Documento_Grabar t = documento("Ticket", 3.2, QDate(2025, 5, 15), 1);
    t.doc.Serie = QString();
    t.doc.FPago = {QStringLiteral("Efectivo"), QStringLiteral("Pendiente"), QString()};
    t.doc.IPago = {3, 5, 0};
    auto g = graba(t);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    cargado(t, g);
    EXPECT_EQ(saldo("García López"), "125");
    auto r = Universal::Pasa_Documento({t, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(saldo("García López"), "125");
    EXPECT_EQ(cabeceras("Fact", "Numero, FPago1, IPago1, FPago2, IPago2"), QStringList {"11|Efectivo|3|Pendiente|5"});
    ASSERT_TRUE(Universal::Borra_Documento("Fact", 11, "A", 2025, 0).ok);
    EXPECT_EQ(saldo("García López"), "125");
    EXPECT_EQ(envio("Ticket", 1, ""), "NULL");

    // Passed again, the invoice re-saved owing 2 less: deleting it takes off only those 2.
    r = Universal::Pasa_Documento({t, {}}, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    Documento_Grabar f = t;
    f.doc.Nombre_Form = QStringLiteral("Fact");
    f.doc.Serie = QStringLiteral("A");
    f.doc.Numero = r.Numero;
    f.ID_Actual = r.Numero;
    f.Serie_Cargada = QStringLiteral("A");
    f.Corrector = 0;
    f.doc.IPago = {5, 3, 0};
    ASSERT_TRUE(graba(f).ok);
    EXPECT_EQ(saldo("García López"), "123");
    ASSERT_TRUE(Universal::Borra_Documento("Fact", r.Numero, "A", 2025, 0).ok);
    EXPECT_EQ(saldo("García López"), "125");
    EXPECT_EQ(envio("Ticket", 1, ""), "NULL");
    EXPECT_EQ(existencias("A1"), "16.8");

    // A grouped invoice: each delivery note comes back.
    // (delivery notes whose payment was not taken are owed, as the day's figures read them)
    for (const qint32 n : {30, 31})
        ASSERT_TRUE(graba(documento("Alb", 1, QDate(2025, 5, 15), n)).ok);
    EXPECT_EQ(saldo("García López"), "130");
    FactSer::Factura_Agrupada agrupada;
    const auto pendientes = FactSer::Acota(2025, "Alb", "García López");
    ASSERT_TRUE(pendientes);
    for (const auto& p : *pendientes)
        ASSERT_TRUE(FactSer::Pasa_Documento_A_Factura(2025, 1, p, false, agrupada));
    Documento_Grabar fg = documento("Fact", 0, QDate(2025, 5, 15), 0);
    fg.doc.Lineas = agrupada.Lineas;
    fg.Origenes = agrupada.Origenes;
    fg.Corrector = 0;
    g = graba(fg);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    const QString enlace = Universal::Escribe_Enlace("Fact", g.Numero, "A", 2025);
    EXPECT_EQ(envio("Alb", 30) + u' ' + envio("Alb", 31), enlace + u' ' + enlace);
    ASSERT_TRUE(Universal::Borra_Documento("Fact", g.Numero, "A", 2025, 0).ok);
    EXPECT_EQ(envio("Alb", 30) + u' ' + envio("Alb", 31), "NULL NULL");
    EXPECT_EQ(saldo("García López"), "130");
}

// A credit note's lines and labour are the exact negatives, whatever their digits; a text
// line keeps its empty units.
TEST(PasarSigno, LineasYManoDeObra)
{
    std::vector<Universal::Linea> lineas {
        {"1", "A1", "Pan", "1", "999999.99", "", "999999.99", "", "21"},
        {"2", "A1", "Pan", "-2.5", "3.125", "10", "-7.031", "", "21"},
        {"3", "", "Texto", "", "", "", "", "", ""},
        {"4", "A1", "Pan", "0", "1.00", "", "0.00", "", "21"},
    };
    Universal::Cambia_Signo_Lineas(lineas);
    QStringList leidas;
    for (const auto& l : lineas)
        leidas << l[3] + u'|' + l[4] + u'|' + l[5] + u'|' + l[6];
    EXPECT_EQ(leidas, (QStringList {"-1|999999.99||-999999.99", "2.5|3.125|10|7.031", "|||", "0|1.00||0.00"}));
    std::vector<Universal::Linea_Obra> obra {{QStringLiteral("Montaje"), 2, 45.175, 5, 85.83}};
    Universal::Cambia_Signo_Obra(obra);
    EXPECT_EQ(obra.front(), (Universal::Linea_Obra {QStringLiteral("Montaje"), -2, 45.175, 5, -85.83}));
}

// The lists of the converter by the open document's type.
TEST(PasarListas, PorTipo)
{
    EXPECT_EQ(Universal::Tipos_Pasar("Reps"), (QStringList {"Factura", "Presupuesto"}));
    EXPECT_EQ(Universal::Tipo_Pasar_Inicial("Reps"), "");
    EXPECT_EQ(Universal::Tipo_Pasar_Inicial("Fact"), "Recibo");
    EXPECT_EQ(Universal::Tipos_Pasar("TraspasoSal"), QStringList());
    EXPECT_EQ(Universal::Tipos_Duplicar("Ped"), (QStringList {"Pedido", "Albarán de Compra", "Factura de Compra"}));
    EXPECT_EQ(Universal::Tipo_Duplicar_Inicial("Ped"), "Pedido");
    EXPECT_EQ(Universal::Tipo_Duplicar_Inicial("Reps"), "");
    EXPECT_EQ(Universal::Signo_Pasar("Albarán de abono de compra", "ACompra"), -1);
    EXPECT_EQ(Universal::Signo_Pasar("Presupuesto", "Alb"), 0);
    EXPECT_EQ(Universal::Signo_Pasar("Parte de Reparación", "Ticket"), 0);
}

} // namespace

namespace {

const char* const kPasarCarpeta = "VENDARO_PASAR_CARPETA";

// A delivery note of 300 lines of one unit of B2, number `n` of series A.
Universal::Documento_Grabar albaranDeProceso(qint32 n)
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Alb");
    d.doc.Serie = QStringLiteral("A");
    d.doc.Numero = n;
    d.doc.Fecha = QDate(2025, 5, 15);
    d.doc.Cliente = QStringLiteral("García López");
    d.Corrector = 1;
    for (int i = 0; i < 300; ++i)
        d.doc.Lineas.push_back({QString::number(i + 1), QStringLiteral("B2"), QStringLiteral("Leche"), QStringLiteral("1"),
                                QStringLiteral("1.20"), QString(), QStringLiteral("1.20"), QString(), QStringLiteral("10")});
    d.Total = QStringLiteral("360.00");
    return d;
}

} // namespace

// Run by the test below in a process of its own: turns each pending delivery note 1 to 20 into
// its credit note, one after the other, until it is killed.
TEST(PasarProcesos, DISABLED_Abonos)
{
    const QString carpeta = qEnvironmentVariable(kPasarCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the conversion processes test";
    platform::setDataFolder(carpeta);
    testing_support::FixedClock reloj {QDateTime(QDate(2025, 5, 15), QTime(10, 0))};
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Perfil_Actual.clear();
    testing_support::tellReady();
    for (qint32 n = 1; n <= 20; ++n) {
        if (Universal::Enviado(n, QStringLiteral("A"), 2025, QStringLiteral("Alb")))
            continue;
        Universal::Origen_Paso o {albaranDeProceso(n), {}};
        o.d.ID_Actual = n;
        o.d.Serie_Cargada = QStringLiteral("A");
        o.d.Ano_Actual = 2025;
        const auto r = Universal::Pasa_Documento(o, {QStringLiteral("Albarán de abono"), QStringLiteral("A"), true});
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
}

// Run by the test below in a process of its own: passes ticket 1 into an invoice of series A,
// both processes starting together.
TEST(PasarProcesos, DISABLED_PasaTicket)
{
    carrera::Hijo hijo(kPasarCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the conversion processes test";
    ASSERT_TRUE(Monedas::Establece_Valores());
    Universal::Origen_Paso o {albaranDeProceso(1), {}};
    o.d.doc.Nombre_Form = QStringLiteral("Ticket");
    o.d.doc.Serie.clear();
    o.d.ID_Actual = 1;
    o.d.Ano_Actual = 2025;
    o.d.Forma_Pago = QStringLiteral("Efectivo");
    hijo.listo();
    const auto r = Universal::Pasa_Documento(o, {QStringLiteral("Factura"), QStringLiteral("A"), true});
    hijo.cuenta(r.ok, r.error, "PASADO");
}

namespace {

// Two processes pass the same ticket at once: one invoice gets it, the other is told and saves
// nothing.
TEST_F(PasarTest, DosProcesosPasanElMismoTicket)
{
    Documento_Grabar t = albaranDeProceso(1);
    t.doc.Nombre_Form = QStringLiteral("Ticket");
    t.doc.Serie.clear();
    t.Forma_Pago = QStringLiteral("Efectivo");
    ASSERT_TRUE(graba(t).ok);
    EXPECT_EQ(carrera::A_La_Vez(m_carpeta.path(), kPasarCarpeta, "PasarProcesos.DISABLED_PasaTicket", "PASADO",
                                "El ticket 1 ya ha sido pasado a otro documento.", "AVISADO"),
              (QStringList {"AVISADO", "PASADO"}));
    EXPECT_EQ(cabeceras("Fact"), QStringList {"11|A"});
    EXPECT_EQ(filas("SELECT Envio FROM GralTicket", "2025.mdb"), QStringList {"Fact-11-/2025/A"});
    EXPECT_EQ(filas("SELECT count(*) FROM DetFact", "2025.mdb"), QStringList {"300"});
    EXPECT_EQ(contador("Fact", "A"), "11");
}

// A child killed at 20 random moments while it converts: never a credit note without its link
// and its stock, nor a link without its credit note.
TEST_F(PasarTest, ConversionMatadaNoDejaMediasTintas)
{
    for (qint32 n = 1; n <= 20; ++n)
        ASSERT_TRUE(graba(albaranDeProceso(n)).ok);
    ASSERT_EQ(existencias("B2"), "-5000");
    QRandomGenerator azar(39);
    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        QProcess p;
        testing_support::startChildTest(p, "PasarProcesos.DISABLED_Abonos", {{kPasarCarpeta, m_carpeta.path()}});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(testing_support::waitForLine(p));
        QThread::msleep(azar.bounded(0, 800));
        ::kill(pid_t(p.processId()), SIGKILL);
        ASSERT_TRUE(p.waitForFinished(30000));

        const QStringList abonos = filas("SELECT Numero FROM GralAlb WHERE Numero > 20 ORDER BY Numero", "2025.mdb");
        for (const QString& a : abonos) {
            EXPECT_EQ(filas(QStringLiteral("SELECT count(*), sum(Cantidad) FROM DetAlb WHERE Numero = %1").arg(a), "2025.mdb"),
                      QStringList {"300|-300"});
            EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM GralAlb WHERE Envio = 'Alb-%1-/2025/A'").arg(a), "2025.mdb"),
                      QStringList {"1"});
        }
        EXPECT_EQ(filas("SELECT count(*) FROM GralAlb WHERE Numero <= 20 AND Envio IS NOT NULL", "2025.mdb"),
                  QStringList {QString::number(abonos.size())});
        EXPECT_EQ(existencias("B2"), QString::number(-5000 + 300 * abonos.size()));
        EXPECT_EQ(contador("Alb", "A"), QString::number(20 + abonos.size()));
        // Back to the pending notes for the next moment.
        ejecuta({"DELETE FROM DetAlb WHERE Numero > 20", "DELETE FROM GralAlb WHERE Numero > 20", "UPDATE GralAlb SET Envio = NULL"},
                "2025.mdb");
        ejecuta({"UPDATE Arts SET Existencias = -5000 WHERE CBarras = 'B2'",
                 "UPDATE Contadores SET Contador = 20 WHERE Nombre_Form = 'Alb' AND Serie = 'A'"});
    }
}

} // namespace

