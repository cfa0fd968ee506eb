// Invoices withholding 15 %, paid on 14/05/2025 and two of them deleted at the desk on 15/05/2025:
// in a shop of the version before whose record kept no withholding in a deleted document's text
// (its files as that version left them, tools/retencion-anterior, started as the login starts
// it), and in one this version works the same way. The closing per method of each day shows the
// withholding on its row and its block adds up to the method's list, the deletion's day too.
#include "dias_tienda_fixture.h"

#include <algorithm>

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kVenta(2025, 5, 14), kBorrado(2025, 5, 15), kHoy(2025, 5, 16);

struct Tienda_Retencion {
    const char* nombre;
    bool anterior;   // the kept files of the version before, else this version's own saves
};

void PrintTo(const Tienda_Retencion& t, std::ostream* os)
{
    *os << t.nombre;
}

class RetencionBorradaTest : public DiasTiendaTest, public ::testing::WithParamInterface<Tienda_Retencion> {
public:
    void SetUp() override
    {
        if (!GetParam().anterior) {
            DiasTiendaTest::SetUp();
            trabaja();
            return;
        }
        copiaTiendaGuardada(testing_support::testData(QStringLiteral("retencion_anterior")));
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(arrancaComoLogin(QDateTime(kHoy, QTime(9, 0))), QString());
        ASSERT_FALSE(HasFailure());
    }

    // What the kept shop's version did, done by this version: 100.00 at 21 % (15.00 withheld),
    // the same less 12,10 (13.50 withheld) and 12.50 at 10 % (1.88 withheld), handed over in
    // cash through the payment window; the first two deleted the next day.
    void trabaja()
    {
        const struct {
            double precio, tasa;
            const char* descuento;
            bool borrada;
        } facturas[] = {{100.00, 21, "", true}, {100.00, 21, "12,10", true}, {12.50, 10, "", false}};
        std::vector<qint32> borrar;
        a(kVenta, 10);
        for (const auto& f : facturas) {
            auto d = documento("Fact", {{"A1", 1, f.precio, f.tasa}});
            if (*f.descuento) {
                d.doc.ImpTDescAbs = Basico::Numero_Tecleado(QString::fromLatin1(f.descuento));
                d.doc.TDescAbs = QStringLiteral("Promo");
            }
            d.doc.Retencion = QStringLiteral("15");
            escritorio_test::totales(d, false);
            const auto g = ventanaCobro(d, {{QStringLiteral("Efectivo"), std::llround(Universal::Valor(d.A_Pagar) * 100)}});
            ASSERT_TRUE(g.ok) << g.error.toStdString();
            if (f.borrada)
                borrar.push_back(g.Numero);
        }
        a(kBorrado, 10);
        for (const qint32 n : borrar)
            ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), n, QString(), 2025, -1).ok);
        a(kHoy, 9);
    }
};

TEST_P(RetencionBorradaTest, CierrePorFormaDeLosDosDias)
{
    const struct {
        QDate dia;
        qint64 base, impuestos, retencion, lista;
    } dias[] = {
        // 100.00 + 90.00 + 12.50; 21.00 + 18.90 + 1.25; 15.00 + 13.50 + 1.88; 106.00 + 95.40 + 11.87.
        {kVenta, 20250, 4115, 3038, 21327},
        // The two deleted given back.
        {kBorrado, -19000, -3990, -2850, -20140},
    };
    for (const auto& e : dias) {
        SCOPED_TRACE(e.dia.toString(Qt::ISODate).toStdString());
        const CierreCont::Resultado f = CierreCont::Calcula_Cierre_Contable(e.dia, QStringLiteral("Efectivo"), std::nullopt);
        ASSERT_TRUE(f.ok) << f.mensaje.toStdString();
        EXPECT_EQ(f.Total_Base, e.base);
        EXPECT_EQ(f.Total_Impuestos, e.impuestos);
        EXPECT_EQ(f.Retencion, e.retencion);
        EXPECT_EQ(f.Total_Lista, e.lista);
        EXPECT_EQ(f.Total - f.Retencion, f.Total_Lista);
        CierreCont::Cabecera_Ticket cab;
        cab.Caracteres = 40;
        cab.FPago = QStringLiteral("Efectivo");
        cab.Nombre_Impuesto = QStringLiteral("IVA");
        const QStringList texto = CierreCont::Texto_Cierre_Contable(f, cab).split(QStringLiteral("\r\n"));
        const QString fila = QStringLiteral("Retenciones:") + u' ' + Cierre2::Texto_Importe_Articulo(-e.retencion);
        EXPECT_TRUE(std::any_of(texto.begin(), texto.end(), [&](const QString& l) { return l.simplified() == fila; }))
            << texto.join(u'\n').toStdString();
    }
}

const Tienda_Retencion kTiendas[] = {{"version_anterior", true}, {"esta_version", false}};

INSTANTIATE_TEST_SUITE_P(Retencion, RetencionBorradaTest, ::testing::ValuesIn(kTiendas),
                         [](const ::testing::TestParamInfo<Tienda_Retencion>& i) { return std::string(i.param.nombre); });

} // namespace
