// A shop the version before worked on a new shop's defaults (tools/ajustes-anterior makes it): its
// desk editor loaded on tickets before any ticket was printed, which left the page layout template
// in "ConfImpTicket.ini", where the tills read their ticket settings. Started as the login starts
// it, the next ticket the till prints heads and totals itself with the default texts, and the
// file holds the tills' settings again.
#include "dias_tienda_fixture.h"

namespace {

class AjustesAnteriorTest : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override { copiaTiendaGuardada(testing_support::testData(QStringLiteral("ajustes_anterior"))); }
};

TEST_F(AjustesAnteriorTest, LaCajaImprimeConSusAjustesDeTicket)
{
    const QString ajustes = m_carpeta.file(QStringLiteral("ConfImpTicket.ini"));
    const auto primera = [&] { return platform::readFirstLine(ajustes).value_or(QString()).trimmed().toStdString(); };
    ASSERT_EQ(primera(), "[*1*]");
    EXPECT_EQ(arrancaComoLogin(QDateTime(QDate(2025, 5, 15), QTime(9, 0))), QString());

    a(QDate(2025, 5, 15), 10);
    const qint32 n = caja({{"B2", 2, 6.05}}, {{QStringLiteral("Efectivo"), 1210}});
    ASSERT_GT(n, 0);
    const QStringList impreso = textoCaja(n);
    const std::string todo = impreso.join(u'\n').toStdString();
    const auto linea = [&](const QString& inicio) {
        const auto x = std::find_if(impreso.begin(), impreso.end(), [&](const QString& y) { return y.simplified().startsWith(inicio); });
        return x == impreso.end() ? std::string() : x->simplified().toStdString();
    };
    EXPECT_EQ(linea(QStringLiteral("N. Ticket:")), "N. Ticket: " + std::to_string(n)) << todo;
    EXPECT_EQ(linea(QStringLiteral("TOTAL TICKET:")), "TOTAL TICKET: 12.10") << todo;
    EXPECT_EQ(todo.find("[*"), std::string::npos) << todo;
    EXPECT_NE(primera().substr(0, 2), "[*");
}

} // namespace
