// Till sales the version before the record of money taken paid with a voucher worth the sale or
// more (tools/cambio-anterior makes the shops, with that version's own build): its till printed
// the change and the cashier paid it from the drawer. "cambio": worked by that version alone;
// "cambio_toma": the same days, this version's start run once before the sales with vouchers.
// Started as the login starts them, every reader of each day holds the voucher whole under "Vale"
// and the change out of "Efectivo" (a card handed over beyond the sale taken whole too), the
// voucher spent on its ticket's day, the openings after them what the drawer held; a voucher beyond
// the sale at this version's till reads the same.
#include "dias_tienda_fixture.h"
#include "saldo_con_detalle.h"

namespace {

using dias_tienda::Dia;

// A day of the kept shops: the ticket named, what every reader reads of its day, the voucher it
// spent (its name in documentos.txt) and the change the start names (0: read as before).
struct Dia_Cambio {
    const char* ticket;
    QDate dia;
    Dia lee;
    const char* vale;
    qint64 cambio;
};

const Dia_Cambio kDias[] = {
    // a sale of 121.00 in cash; returns given as vouchers of 12.10, 24.20 and 24.20; vouchers of
    // 20.00, 10.00 and 10.00 sold at the voucher window (no sale of the day)
    {"venta_inicial", QDate(2025, 12, 12), {.Venta = 6050, .Efectivo = 12100, .Vale = -6050}, "", 0},
    // 12.10 with the return's voucher of 12.10
    {"vale_justo", QDate(2025, 12, 15), {.Venta = 1210, .Vale = 1210}, "vale_devolucion_1210", 0},
    // 12.10 with the return's voucher of 24.20: 12.10 change
    {"vale_de_mas", QDate(2025, 12, 16), {.Venta = 1210, .Efectivo = -1210, .Vale = 2420}, "vale_devolucion_2420", 1210},
    // 24.20 with the voucher of 20.00 sold and 10.00 by card: 5.80 change
    {"vale_de_mas_tarjeta", QDate(2025, 12, 17), {.Venta = 2420, .Efectivo = -580, .Tarjeta = 1000, .Vale = 2000},
     "vale_vendido_2000", 580},
    // 7.26 with a voucher of 10.00 sold and 5.00 in cash: 7.74 change, more than the cash
    {"vale_de_mas_efectivo", QDate(2025, 12, 18), {.Venta = 726, .Efectivo = -274, .Vale = 1000}, "vale_vendido_1000", 774},
    // 12.10 with the other voucher of 10.00 and 5.00 in cash: 2.90 change, out of the cash as before
    {"cambio_del_efectivo", QDate(2025, 12, 19), {.Venta = 1210, .Efectivo = 210, .Vale = 1000}, "vale_vendido_1000_b", 0},
    {"despues", QDate(2025, 12, 22), {.Venta = 363, .Efectivo = 363}, "", 0},
};

const QDateTime kArranque(QDate(2025, 12, 23), QTime(9, 0));

class CambioAnteriorTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<const char*> {
public:
    void SetUp() override {}

    // The kept shop copied into the data folder, its documents and vouchers by name.
    void copia()
    {
        const QString base = testing_support::testData(QStringLiteral("cambio_anterior/") + QLatin1String(GetParam()));
        copiaTiendaNombrada(base, m_documentos);
    }

    qint32 numero(const char* nombre) const
    {
        const auto it = m_documentos.find(QString::fromLatin1(nombre));
        EXPECT_NE(it, m_documentos.end()) << nombre;
        return it == m_documentos.end() ? 0 : qint32(it->second.Numero);
    }

    // What the start says of the tickets whose change it now reads out of the cash.
    QString avisoEsperado() const
    {
        QStringList dichos;
        for (const Dia_Cambio& d : kDias)
            if (d.cambio != 0)
                dichos << QStringLiteral("%1 el %2, cambio de %3")
                              .arg(Universal::Documento_Nombrado {QStringLiteral("Ticket"), numero(d.ticket), QString(), 2025}.Texto(),
                                   d.dia.toString(QStringLiteral("dd/MM/yyyy")),
                                   QLocale(QLocale::Spanish, QLocale::Spain).toString(double(d.cambio) / 100, 'f', 2));
        // (the upgrade met them, or, in the shop upgraded before they were made, the take)
        return (QLatin1String(GetParam()) == QLatin1String("cambio")
                    ? QStringLiteral("El programa anterior no sacaba de la caja el cambio devuelto en efectivo en estos documentos, "
                                     "pagados de más con un vale u otra forma de pago; ahora lo entregado se cuenta entero en su forma "
                                     "de pago y el cambio sale del efectivo, y las aperturas guardadas después se ajustan a ello: %1.")
                    : QStringLiteral("Un programa anterior guardó estos documentos, pagados de más con un vale u otra forma de pago, "
                                     "sin sacar de la caja el cambio devuelto en efectivo; ahora lo entregado se cuenta entero en su "
                                     "forma de pago y el cambio sale del efectivo, y las aperturas guardadas después se ajustan a "
                                     "ello: %1."))
            .arg(dichos.join(QStringLiteral("; ")));
    }

    // Every reader of every day, the VAT report, the vouchers, the balances and the openings after
    // them, as the rows say.
    void compara()
    {
        std::map<QString, qint64> aperturas;   // by bank, the days before
        for (const Dia_Cambio& d : kDias) {
            SCOPED_TRACE(d.ticket);
            EXPECT_EQ(lee(d.dia), d.lee.Cifras_Esperadas()) << "lectores del día";
            EXPECT_EQ(declarado(d.dia, d.dia), d.lee.Venta) << "declarado";
            const Cierre2::Resultado r = Cierre2::Cierre(d.dia, std::nullopt);
            std::map<QString, qint64> leidas;
            for (const Cierre2::Saldo_Banco& b : r.Bancos)
                if (b.Inicio != 0)
                    leidas[b.Banco] = b.Inicio;
            EXPECT_EQ(leidas, aperturas) << "aperturas";
            // (the shop's banks: "Caja" alone, the card booked to it)
            if (const qint64 caja = d.lee.Efectivo + d.lee.Tarjeta; caja != 0 && (aperturas[QStringLiteral("Caja")] += caja) == 0)
                aperturas.erase(QStringLiteral("Caja"));
        }
        // Each voucher spent whole on its ticket's day.
        Vales::Filtro f;
        f.Desde = QDate(2025, 1, 1);
        f.Hasta = QDate(2025, 12, 31);
        std::map<qint32, QString> leidos;
        for (const Vales::Fila& x : Vales::Busca_Vales(f).filas)
            leidos[x.vale.Numero] = QString::number(std::llround(x.vale.Importe * 100)) + u' ' + x.vale.FEfecto;
        for (const Dia_Cambio& d : kDias) {
            if (*d.vale)
                EXPECT_EQ(leidos[numero(d.vale)], QString::number(d.lee.Vale) + u' ' + d.dia.toString(QStringLiteral("yyyyMMdd"))) << d.vale;
        }
        for (const char* cliente : {"1", "2"})
            EXPECT_EQ(saldoConDetalle(QString::fromLatin1(cliente)), std::make_pair(qint64(0), qint64(0))) << "saldo de " << cliente;
    }

    std::map<QString, Universal::Documento_Nombrado> m_documentos;
};

// The release's tickets read as its till took their money after the start, and again after a
// second start, which says nothing; this version's till then takes the voucher left of 24.20 for
// a sale of 12.10 and its day reads as the release's ticket of the same sale.
TEST_P(CambioAnteriorTest, ValeDeMasSeLeeEnteroConElCambioFueraDeLaCaja)
{
    copia();
    ASSERT_FALSE(HasFatalFailure());
    const QString aviso = arrancaComoLogin(kArranque);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(aviso.toStdString(), avisoEsperado().toStdString());
    {
        SCOPED_TRACE("tras el arranque");
        compara();
    }
    EXPECT_EQ(arrancaComoLogin(kArranque.addSecs(3600)), QString());
    {
        SCOPED_TRACE("tras un segundo arranque");
        compara();
    }
    a(kArranque.date(), 11);
    const auto id = Vales::Localiza_Vale(2025, numero("vale_devolucion_libre"));
    ASSERT_TRUE(id);
    caja({{"S1", 1, 12.10}}, {{QStringLiteral("Vale"), 2420}}, Vales::Vale_Elegido {*id, 2025, numero("vale_devolucion_libre"), 24.20});
    EXPECT_EQ(lee(kArranque.date()), kDias[2].lee.Cifras_Esperadas()) << "la venta de esta versión";
}

// A ticket paid with a voucher beyond the sale, grouped at the desk with one left owed whole:
// the grouping's payment window shows apart what the first took net of its change and offers the
// other's debt still owed; nothing changes hands and the debt stays the customer's.
TEST_P(CambioAnteriorTest, AgrupadoConUnoDebidoDejaLaDeudaSinTocarLaCaja)
{
    copia();
    ASSERT_FALSE(HasFatalFailure());
    arrancaComoLogin(kArranque);
    ASSERT_FALSE(HasFailure());
    a(kArranque.date(), 11);
    const auto id = Vales::Localiza_Vale(2025, numero("vale_devolucion_libre"));
    ASSERT_TRUE(id);
    const qint32 pagado =
        caja({{"S1", 1, 12.10}}, {{QStringLiteral("Vale"), 2420}}, Vales::Vale_Elegido {*id, 2025, numero("vale_devolucion_libre"), 24.20});
    const qint32 debido = caja({{"S1", 1, 6.05}}, {{QStringLiteral("Pendiente"), 605}});
    const auto antes = lee(kArranque.date());
    ASSERT_EQ(saldoConDetalle(QStringLiteral("1")), std::make_pair(qint64(605), qint64(605)));
    std::map<QString, qint64> ofrecido;
    // (handed over as the window offers it)
    const auto comoOfrece = [&ofrecido](std::map<QString, qint64>& pagos, qint64) { pagos = ofrecido; };
    const auto r = agrupa("Ticket", {pagado, debido}, 2025, {}, true, comoOfrece, 0, true, &ofrecido);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(ofrecido, (std::map<QString, qint64> {{QStringLiteral("Pendiente"), 605}}));
    EXPECT_EQ(lee(kArranque.date()), antes) << "lectores del día";
    EXPECT_EQ(saldoConDetalle(QStringLiteral("1")), std::make_pair(qint64(605), qint64(605))) << "saldo y detalle";
}

INSTANTIATE_TEST_SUITE_P(Tiendas, CambioAnteriorTest, ::testing::Values("cambio", "cambio_toma"));

} // namespace
