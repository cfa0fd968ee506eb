// A receipt asks for payment of a delivery note; it does not pass the note on: the note stays
// invoiceable by "Pasar a" and by the grouping, shows its receipt, and the invoice made from it
// takes the receipt's mark along. Every path through the program's own saves on a new shop.
#include "dias_tienda_fixture.h"

#include "cash/Recibos.h"
#include "documents/FactSer.h"
#include "foundation/rutas.h"

namespace {

using dias_tienda::DiasTiendaTest;

const QDate kReciboDia(2025, 5, 14);

enum class Factura_Via {
    Ninguna,
    Pasar,     // "Pasar a" → "Factura"
    Agrupar,   // "Agrupar albaranes en factura"
};

struct Caso_Recibo {
    const char* nombre;
    Factura_Via via;
    bool borraRecibo;   // the receipt deleted after (or, with no invoice, instead of) the invoice
    bool sinAno = false;   // the note's mark in the form stored before the year was written ("Rec3")
};

void PrintTo(const Caso_Recibo& c, std::ostream* os)
{
    *os << c.nombre;
}

class ReciboAlbaranTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso_Recibo> {
protected:
    static QString envio(const char* tipo, qint32 numero)
    {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        if (!db)
            return QStringLiteral("?");
        const QVariant v = db->scalar(QStringLiteral("SELECT Envio FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)), {numero});
        return v.isNull() ? QString() : v.toString();
    }
    static bool pendiente(qint32 albaran)
    {
        const auto lista = FactSer::Acota(2025, QStringLiteral("Alb"), dias_tienda::kCliente);
        EXPECT_TRUE(lista);
        for (const FactSer::Pendiente& p : lista.value_or(std::vector<FactSer::Pendiente>()))
            if (p.Numero == albaran)
                return true;
        return false;
    }
};

TEST_P(ReciboAlbaranTest, ElAlbaranSigueFacturable)
{
    const Caso_Recibo& c = GetParam();
    a(kReciboDia, 10);
    auto nota = documento("Alb", {{"A1", 1, 10.00, 21}});
    const auto g = escritorio_test::graba(nota);
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    const qint32 albaran = g.Numero;

    Recibos::Recibo r;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    r.Importe = QStringLiteral("12.10");
    r.Expedicion = QStringLiteral("14/05/2025");
    r.Concepto = QStringLiteral("Albarán Nº: ") + QString::number(albaran);
    const auto recibo = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Alb"), albaran, QString(), 2025}}}, r);
    ASSERT_TRUE(recibo.ok) << recibo.error.toStdString();
    const QString marca = Universal::Escribe_Enlace(QStringLiteral("Rec"), recibo.Numero, QString(), 2025);
    EXPECT_EQ(envio("Alb", albaran), marca);
    if (c.sinAno) {
        auto db = platform::Database::open(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)));
        ASSERT_TRUE(db && db->execute(QStringLiteral("UPDATE GralAlb SET Envio = ? WHERE Numero = ?"),
                                      {QStringLiteral("Rec%1").arg(recibo.Numero), albaran}));
    }

    // The note shows its receipt and still offers "Pasar a"; the grouping lists it.
    const Universal::Enlace_Destino muestra = Universal::Decodifica_Envio(envio("Alb", albaran), QStringLiteral("Alb"));
    EXPECT_TRUE(muestra.paso.startsWith(QStringLiteral("Con Recibo Nº:")));
    EXPECT_TRUE(muestra.pasable);
    EXPECT_TRUE(pendiente(albaran));
    // A second receipt of it is refused.
    const auto otro = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Alb"), albaran, QString(), 2025}}}, r);
    EXPECT_FALSE(otro.ok);

    qint32 factura = 0;
    a(kReciboDia.addDays(1), 10);
    if (c.via == Factura_Via::Pasar) {
        factura = pasa("Alb", albaran, 2025, "Factura").Numero;
    } else if (c.via == Factura_Via::Agrupar) {
        const auto f = agrupa("Alb", {albaran}, 2025, {{QStringLiteral("Pendiente"), 1210}});
        ASSERT_TRUE(f.ok) << f.error.toStdString();
        factura = f.Numero;
    }
    if (c.via != Factura_Via::Ninguna) {
        ASSERT_NE(factura, 0);
        EXPECT_TRUE(Universal::Lee_Enlace(envio("Alb", albaran)).Nombra(QStringLiteral("Fact"), factura, QString(), QString(), 2025));
        EXPECT_FALSE(pendiente(albaran));
        // The invoice carries the receipt's mark and shows it.
        EXPECT_EQ(envio("Fact", factura), marca);
        EXPECT_TRUE(Universal::Decodifica_Envio(envio("Fact", factura), QStringLiteral("Fact")).paso.startsWith(QStringLiteral("Con Recibo Nº:")));
    }

    if (c.borraRecibo) {
        const auto b = Recibos::Eliminar(2025, recibo.Numero);
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        if (c.via == Factura_Via::Ninguna) {
            EXPECT_EQ(envio("Alb", albaran), QString());
            EXPECT_TRUE(pendiente(albaran));
        } else {
            EXPECT_EQ(envio("Fact", factura), QString());
            EXPECT_TRUE(Universal::Lee_Enlace(envio("Alb", albaran)).Nombra(QStringLiteral("Fact"), factura, QString(), QString(), 2025));
        }
    }
}

const Caso_Recibo kCasosRecibo[] = {
    {"SinFacturar", Factura_Via::Ninguna, false},
    {"ReciboBorradoSinFacturar", Factura_Via::Ninguna, true},
    {"PasadoAFactura", Factura_Via::Pasar, false},
    {"PasadoAFacturaYReciboBorrado", Factura_Via::Pasar, true},
    {"AgrupadoEnFactura", Factura_Via::Agrupar, false},
    {"AgrupadoEnFacturaYReciboBorrado", Factura_Via::Agrupar, true},
    {"MarcaSinAnoPasadaAFacturaYReciboBorrado", Factura_Via::Pasar, true, true},
    {"MarcaSinAnoAgrupadaEnFactura", Factura_Via::Agrupar, false, true},
};

INSTANTIATE_TEST_SUITE_P(Recibos, ReciboAlbaranTest, ::testing::ValuesIn(kCasosRecibo),
                         [](const ::testing::TestParamInfo<Caso_Recibo>& i) { return std::string(i.param.nombre); });

} // namespace
