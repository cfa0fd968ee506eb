// The desk tests' stored document "as the editor holds it after loading it" (escritorio_test::enEditor)
// against the editor itself opened on it, on a new shop: the header its totals and "Pasar a" take
// and the totals boxes it hands to a save, for documents saved by the program's saves.
#include "cash/dias_tienda_fixture.h"
#include "common/window_driver.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"

namespace {

using dias_tienda::DiasTiendaTest;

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

} // namespace
