// A shop the version before worked on a new shop's defaults (tools/vales-anterior makes it): on
// 14/05/2025 four returns at the desk given as vouchers (6.05, 3.63, 2.42, 4.84), which that
// version recorded under no method, and a till sale of 10.00 paying 3.63 with the second one's
// voucher, the rest in cash. Started as the login starts it: every reader of the day puts the
// vouchers under "Vale"; the return deleted, the one re-dated and a voucher redeemed the next day
// keep every day adding up, and a second start changes nothing.
#include "dias_tienda_fixture.h"

namespace {

class ValesAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override
    {
        const QString base = testing_support::testData(QStringLiteral("vales_anterior"));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        QFile lista(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
        // "name type number year [vale voucher]"
        for (const QString& l : QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            m_tickets[l.section(u' ', 0, 0)] = qint32(l.section(u' ', 2, 2).toInt());
            if (l.section(u' ', 4, 4) == QLatin1String("vale"))
                m_vales[l.section(u' ', 0, 0)] = qint32(l.section(u' ', 5, 5).toInt());
        }
        ASSERT_EQ(m_tickets.size(), 5u);
        EXPECT_EQ(arrancaComoLogin(QDateTime(kHoy, QTime(9, 0))), QString());
    }

    // The free voucher of number `numero`, as the redemption picks it.
    std::optional<Vales::Vale_Elegido> valeLibre(qint32 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        if (!db)
            return std::nullopt;
        auto q = db->prepare(QStringLiteral("SELECT ID, Importe FROM Vales WHERE Numero = ? AND COALESCE(FEfecto, '') = ''"));
        if (!q || !q->bind({numero}) || !q->next())
            return std::nullopt;
        return Vales::Vale_Elegido {qint32(q->integer(0)), 2025, numero, q->number(1)};
    }

    static inline const QDate kAyer {2025, 5, 14}, kHoy {2025, 5, 15};
    std::map<QString, qint32> m_tickets, m_vales;
};

TEST_F(ValesAnteriorTest, CadaLectorPoneLosValesEnSuForma)
{
    // 14/05: -6.05 -3.63 -2.42 -4.84 +10.00; 6.37 in cash, the vouchers -15.34 issued and 3.63 redeemed.
    dias_tienda::Dia ayer;
    ayer.Venta = -605 - 363 - 242 - 484 + 1000;
    ayer.Efectivo = 637;
    ayer.Vale = -605 - 363 - 242 - 484 + 363;
    EXPECT_EQ(lee(kAyer), ayer.Cifras_Esperadas()) << "tras el arranque";

    // 15/05: the return of 2.42 deleted at the desk, its voucher with it.
    a(kHoy, 10);
    dias_tienda::Dia hoy;
    ASSERT_TRUE(borraTicket(m_tickets["a_borrar"], 2025, false).ok);
    hoy.Venta += 242;
    hoy.Vale += 242;
    EXPECT_EQ(lee(kAyer), ayer.Cifras_Esperadas()) << "tras borrar";
    EXPECT_EQ(lee(kHoy), hoy.Cifras_Esperadas()) << "tras borrar";

    // The return of 4.84 re-dated to today at the desk: its sale and its voucher move along.
    a(kHoy, 11);
    Universal::Origen_Paso o = escritorio_test::enEditor("Ticket", m_tickets["a_refechar"], QString());
    o.d.doc.Fecha = kHoy;
    ASSERT_TRUE(escritorio_test::graba(o.d).ok);
    ayer.Venta += 484;
    ayer.Vale += 484;
    hoy.Venta -= 484;
    hoy.Vale -= 484;
    EXPECT_EQ(lee(kAyer), ayer.Cifras_Esperadas()) << "tras cambiar la fecha";
    EXPECT_EQ(lee(kHoy), hoy.Cifras_Esperadas()) << "tras cambiar la fecha";

    // The first return's voucher redeemed at the till for 10.00, the rest in cash.
    a(kHoy, 12);
    const auto vale = valeLibre(m_vales["sola"]);
    ASSERT_TRUE(vale);
    caja({{"B2", 1, 10.00}}, {{QStringLiteral("Vale"), 605}, {QStringLiteral("Efectivo"), 395}}, vale);
    hoy.Venta += 1000;
    hoy.Vale += 605;
    hoy.Efectivo += 395;
    EXPECT_EQ(lee(kAyer), ayer.Cifras_Esperadas()) << "tras canjear";
    EXPECT_EQ(lee(kHoy), hoy.Cifras_Esperadas()) << "tras canjear";
    arrancaSinCambios();
}

} // namespace
