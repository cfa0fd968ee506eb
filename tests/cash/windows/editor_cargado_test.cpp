// The desk tests' stored document "as the editor holds it after loading it" (escritorio_test::enEditor)
// against the editor itself opened on it, on a new shop: the header its totals and "Pasar a" take
// and the totals boxes it hands to a save, for documents saved by the program's saves.
#include <QTemporaryDir>

#include <algorithm>

#include "cash/dias_tienda_fixture.h"
#include "common/lector_pdf.h"
#include "common/window_driver.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/printer.h"
#include "foundation/rutas.h"
#include "pos/Ticket_Texto.h"
#include "pos/windows/ticket_escritorio.h"

namespace {

using dias_tienda::DiasTiendaTest;

// The line of `impreso` that starts with `inicio` (blanks folded), "" when none does.
QString lineaQueEmpieza(const QStringList& impreso, const QString& inicio)
{
    const auto x = std::find_if(impreso.begin(), impreso.end(), [&](const QString& y) { return y.simplified().startsWith(inicio); });
    return x == impreso.end() ? QString() : x->simplified();
}

// The desk's ticket drawn, read back from its PDF, line by line.
QStringList dibujado(const Universal::Documento_Ticket& t)
{
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("ticket.pdf"));
    auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
    QString impresora;
    Universal::Imprimir_Ticket_Grafico(t, impresora, false, true);
    platform::setPrinter(std::move(previa));
    return testing_support::salidaPoppler("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).split(u'\n');
}

class EditorCargadoTest : public DiasTiendaTest {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        a(QDate(2025, 5, 14), 10);
        Universal::Estado() = Universal::Estado_Editor();
        frmUniversal::Instala();
        frmTicket::Instala();
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        DiasTiendaTest::TearDown();
    }
    // The desk editor, whatever it showed, opened on the document `tipo` numbered `numero` of
    // 2025 (-1: a new one); nullptr when it did not open.
    static frmUniversal* abreEditor(const QString& tipo, qint32 numero)
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = numero;
        ap.Ano = 2025;
        return frmUniversal::Abre(ap) ? frmUniversal::Instancia() : nullptr;
    }
    static QStringList cabecera(const Universal::Cabecera_Totales& c)
    {
        const auto n = [](double x) { return Basico::Numero_SQL(x); };
        return {QStringLiteral("ticket ") + n(c.Ticket),     QStringLiteral("ivainc ") + n(c.Iva_Incluido),
                QStringLiteral("recargo ") + n(c.Recargo_Cliente), QStringLiteral("ivafijado ") + n(c.Iva_Fijado),
                QStringLiteral("reqfijado ") + n(c.REq_Fijado), QStringLiteral("tasa ") + n(c.Tasa_Documento),
                QStringLiteral("defecto ") + n(c.Tasa_Defecto), QStringLiteral("retencion ") + n(c.Retencion),
                QStringLiteral("descuento ") + n(c.Descuento_Abs), QStringLiteral("moneda ") + c.Moneda};
    }
    // The totals boxes a save takes, as amounts (a box's text format aside).
    static QStringList cajas(const Universal::Documento_Grabar& d)
    {
        const auto n = [](const QString& t) { return t.trimmed().isEmpty() ? QString() : Basico::Numero_SQL(Universal::Valor(t)); };
        return {QStringLiteral("total ") + n(d.Total),       QStringLiteral("pagar ") + n(d.A_Pagar),
                QStringLiteral("base ") + n(d.Base),         QStringLiteral("iva ") + n(d.PorcIva),
                QStringLiteral("rec ") + n(d.PorcRec),       QStringLiteral("ret ") + n(d.PorcRet),
                QStringLiteral("ivafijado ") + Basico::Numero_SQL(d.Iva_Fijado),
                QStringLiteral("reqfijado ") + Basico::Numero_SQL(d.REq_Fijado),
                QStringLiteral("cobrado ") + Basico::Numero_SQL(d.Cobrado), QStringLiteral("forma ") + d.Forma_Pago};
    }
};

TEST_F(EditorCargadoTest, ComoElEditorLoMuestra)
{
    // A customer carrying the equivalence surcharge.
    Clientes::Cliente luz;
    luz.pon(QStringLiteral("Codigo"), QStringLiteral("7"));
    luz.pon(QStringLiteral("Nombre"), QStringLiteral("Droguería Luz"));
    luz.pon(QStringLiteral("REq"), 1);
    ASSERT_FALSE(Clientes::Graba_Cliente(luz, QString()));

    struct Caso {
        const char* nombre;
        std::function<std::pair<const char*, qint32>()> guarda;   // the type and number stored
    };
    const auto factura = [](const char* descuento, const char* retencion, double ivaFijado = -1, bool recargo = false) {
        auto d = documento("Fact", {{"A1", 1, 100.00, 21}, {"B2", 2, 5.50, 10}});
        if (recargo) {
            d.doc.Cliente = QStringLiteral("Droguería Luz");
            d.doc.CodCli = QStringLiteral("7");
        }
        if (*descuento) {
            d.doc.ImpTDescAbs = Basico::Numero_Tecleado(QString::fromLatin1(descuento));
            d.doc.TDescAbs = QStringLiteral("Promo");
        }
        if (*retencion)
            d.doc.Retencion = QString::fromLatin1(retencion);
        d.Iva_Fijado = ivaFijado;
        escritorio_test::totales(d, recargo);
        return d;
    };
    const Caso casos[] = {
        {"factura", [&] { auto d = factura("", ""); return std::pair("Fact", escritorio_test::graba(d).Numero); }},
        {"factura con descuento y retención",
         [&] { auto d = factura("12,10", "15"); return std::pair("Fact", escritorio_test::graba(d).Numero); }},
        {"factura con el IVA fijado",
         [&] { auto d = factura("", "", 10); return std::pair("Fact", escritorio_test::graba(d).Numero); }},
        {"factura con recargo",
         [&] { auto d = factura("", "", -1, true); return std::pair("Fact", escritorio_test::graba(d).Numero); }},
        {"ticket de una factura con retención",
         [&] {
             auto d = factura("", "15");
             const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), std::llround(Universal::Valor(d.A_Pagar) * 100)}});
             EXPECT_TRUE(g.ok) << g.error.toStdString();
             return std::pair("Ticket", pasa("Fact", g.Numero, 2025, "Ticket").Numero);
         }},
        {"ticket de la caja", [&] { return std::pair("Ticket", caja({{"A1", 2, 6.05}}, {{QStringLiteral("Efectivo"), 1210}})); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto [tipo, numero] = c.guarda();
        ASSERT_GT(numero, 0);
        const Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString(), 2025);

        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Apertura ap;
        ap.Nombre_Form = QString::fromLatin1(tipo);
        ap.ID = numero;
        ap.Ano = 2025;
        ap.Serie = QString();
        ASSERT_TRUE(frmUniversal::Abre(ap));
        frmUniversal* w = frmUniversal::Instancia();
        ASSERT_TRUE(w);
        EXPECT_EQ(cabecera(o.cabecera).join(u'|').toStdString(), cabecera(w->Cabecera_Actual()).join(u'|').toStdString());
        EXPECT_EQ(cajas(o.d).join(u'|').toStdString(), cajas(w->Documento_Actual()).join(u'|').toStdString());
    }
}

// A net invoice of two units with a line discount passed into a ticket keeps the prices with tax
// the conversion worked out (8.22 net: 9.9462). The desk editor opened on that ticket prints the
// line before its discount from the stored price, as the till does (as text and drawn, read back
// from its PDF), and the same after the desk saves the ticket again: the save keeps the price.
TEST_F(EditorCargadoTest, TicketDeFacturaImpresoEnElEscritorioConSuPrecioGuardado)
{
    struct Caso {
        const char* nombre;
        double precio;       // net, 2 units at 21 %
        const char* dto;     // the line's discount
        const char* bruto;   // the line before its discount, and the discount, as printed
        const char* menos;
        qint64 pagable;
    };
    // 9.9462 x 2 = 19.8924, less 5 %: 18.90, 0.99 off. 8.23: 17.42 where 12,5 % off 19.9166
    // would give 17.43 (the invoice's 14.40 + 3.02): the price is worked back from the line,
    // 9.954286 x 2 = 19.908572, 2.49 off.
    const Caso casos[] = {
        {"5 %", 8.22, "5", "19.89", "-0.99", 1890},
        {"céntimo devuelto a la línea", 8.23, "12,5", "19.91", "-2.49", 1742},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto d = documento("Fact", {{"A1", 2, c.precio, 21}});
        conDtoLinea(d, c.dto);
        escritorio_test::totales(d, false);
        const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), c.pagable}});
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        const auto p = pasaConVentana(escritorio_test::enEditor("Fact", g.Numero, QString(), 2025), {QStringLiteral("Ticket"), QString(), true});
        ASSERT_TRUE(p.r.ok) << p.r.error.toStdString();
        const qint32 ticket = p.r.Numero;
        ASSERT_EQ(pagable("Ticket", ticket, 2025), c.pagable);
        const QString precio = precioTicket(ticket);
        ASSERT_NE(Universal::Valor(precio), std::round(Universal::Valor(precio) * 100) / 100) << precio.toStdString();

        const auto imprime = [&](const char* cuando) {
            SCOPED_TRACE(cuando);
            frmUniversal* w = abreEditor(QStringLiteral("Ticket"), ticket);
            ASSERT_TRUE(w);
            // What the editor hands its ticket printer, as text and drawn.
            const Universal::Documento_Ticket t = w->Documento_Para_Ticket();
            const QStringList texto = Universal::Texto_Ticket_No_Grafico(t, false, true).Texto.split(QStringLiteral("\r\n"));
            for (const QStringList& impreso : {texto, dibujado(t)}) {
                const std::string todo = impreso.join(u'\n').toStdString();
                // The article's line ends in its amount before the discount, the discount's in what it takes off.
                EXPECT_TRUE(lineaQueEmpieza(impreso, QStringLiteral("A1")).endsWith(u' ' + QString::fromLatin1(c.bruto))) << todo;
                EXPECT_TRUE(lineaQueEmpieza(impreso, QStringLiteral("Dto. ")).endsWith(u' ' + QString::fromLatin1(c.menos))) << todo;
            }
            EXPECT_EQ(precioTicket(ticket).toStdString(), precio.toStdString());
            EXPECT_EQ(pagable("Ticket", ticket, 2025), c.pagable);
        };
        imprime("como lo guardó el paso");
        // Saved again as the editor holds it.
        auto o = escritorio_test::enEditor("Ticket", ticket, QString(), 2025);
        const auto r = escritorio_test::graba(o.d);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        imprime("grabado de nuevo en el escritorio");
    }
}

// A new shop has no ticket printer settings until a ticket is printed. The desk editor opened on
// tickets before that (a new one, or one "Pasar a" made) leaves them to the tills: the next ticket
// printed at the till heads and totals itself with the default texts, not with a page layout's.
TEST_F(EditorCargadoTest, LosTicketsAbiertosEnElEscritorioDejanLosAjustesDeLaCaja)
{
    struct Caso {
        const char* nombre;
        std::function<qint32()> abre;   // opens the editor on a ticket: the number, -1 for a new one
    };
    const Caso casos[] = {
        {"un ticket nuevo", [] { return -1; }},
        {"una factura pasada a ticket",
         [&] {
             auto d = documento("Fact", {{"A1", 1, 10.00, 21}});
             escritorio_test::totales(d, false);
             const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), 1210}});
             EXPECT_TRUE(g.ok) << g.error.toStdString();
             return pasa("Fact", g.Numero, 2025, "Ticket").Numero;
         }},
    };
    const QString ajustes = Basico::Ruta_Fichero_Local(QStringLiteral("ConfImpTicket.ini"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // (as a new shop has them: none)
        QFile::remove(ajustes);
        ASSERT_TRUE(abreEditor(QStringLiteral("Ticket"), c.abre()));

        const qint32 n = caja({{"B2", 2, 6.05}}, {{QStringLiteral("Efectivo"), 1210}});
        ASSERT_GT(n, 0);
        const QStringList impreso = textoCaja(n);
        const std::string todo = impreso.join(u'\n').toStdString();
        EXPECT_EQ(lineaQueEmpieza(impreso, QStringLiteral("N. Ticket:")).toStdString(), "N. Ticket: " + std::to_string(n)) << todo;
        EXPECT_EQ(lineaQueEmpieza(impreso, QStringLiteral("TOTAL TICKET:")).toStdString(), "TOTAL TICKET: 12.10") << todo;
        EXPECT_FALSE(platform::readFirstLine(ajustes).value_or(QString()).startsWith(QStringLiteral("[*"))) << todo;
    }
}

} // namespace
