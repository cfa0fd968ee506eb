// A workshop the version before the record of money taken worked with its own saves, kept in the
// tests' data ("taller", tools/tienda-anterior makes it): paid till tickets passed into repair
// orders ("Parte de Reparación"), one order carrying the ticket's collected mark, one saved again
// not collected, and an order made at the desk. Started as the login starts it, in a process of
// its own, then each order invoiced through the program's own conversion: the invoice owes only
// what is left, the ticket's sale counts once in every reader and the old days read as before.
#include "dias_tienda_fixture.h"

#include <QDir>
#include <QFile>

#include "tienda_anterior_lecturas.h"

namespace {

using dias_tienda::Dia;

const QDate kHoy(2025, 12, 12);
const QDate kPrimerDia(2025, 12, 10);

struct Caso_Taller {
    const char* nombre;
    const char* parte;    // the order invoiced, as the kept shop names it
    Dia hoy;              // what the invoice's day reads
    qint64 debe;          // what the invoice leaves owed
    qint64 declarado;     // what the VAT report with tickets declares more over the three days
    // The per-method closing of the ticket's day once invoiced, listing the sale under the
    // invoice (%1) as every reader does (nullptr: no ticket, every old day as before).
    const char* porForma = nullptr;
};

void PrintTo(const Caso_Taller& c, std::ostream* os)
{
    *os << c.nombre;
}

Dia tallerDia(qint64 venta, qint64 pendiente)
{
    Dia d;
    d.Venta = venta;
    d.Pendiente = pendiente;
    return d;
}

class TiendaTallerTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<Caso_Taller> {
public:
    // The kept shop copied into the data folder and started as the login starts it.
    void SetUp() override
    {
        m_cambio = Basico::Cambio_Monedas;
        const QString base = testing_support::testData(QStringLiteral("tienda_anterior/taller"));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        m_lecturas = tienda_anterior::Lee_Lecturas(base + QStringLiteral("/lecturas.txt"));
        ASSERT_EQ(m_lecturas.size(), 2u);
        QFile f(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = linea.split(u' ');
            if (c.size() == 4)
                m_documentos[c[0]] = c[2].toInt();
        }
        EXPECT_EQ(arrancaComoLogin(QDateTime(kHoy, QTime(9, 0))), QString());
        ASSERT_FALSE(HasFailure());
    }
    void TearDown() override
    {
        DiasTiendaTest::TearDown();
        Basico::Cambio_Monedas = m_cambio;
    }

    qint32 numero(const char* nombre)
    {
        const auto it = m_documentos.find(QString::fromLatin1(nombre));
        EXPECT_NE(it, m_documentos.end()) << nombre;
        return it == m_documentos.end() ? 0 : it->second;
    }

    QStringList lecturas(const QDate& dia)
    {
        return tienda_anterior::Lecturas(dia, m_nombres, {QString()}) + tienda_anterior::Lecturas_Impuestos(dia, {QString()});
    }

    // Every old day reads as the version before read it (but the lines starting with one of
    // `aparte`).
    void diasComoAntes(const QStringList& aparte = {})
    {
        mismosDias(m_lecturas, [this](const QDate& dia) { return lecturas(dia); }, empiezanPor(aparte), "ahora / antes");
    }

    std::map<QDate, QStringList> m_lecturas;
    std::map<QString, qint32> m_documentos;
    double m_cambio = 0;
};

TEST_P(TiendaTallerTest, ParteFacturado)
{
    const Caso_Taller& c = GetParam();
    diasComoAntes();
    const qint64 antes = declarado(kPrimerDia, kHoy);
    a(kHoy, 10);
    const qint32 factura = pasa("Reps", numero(c.parte), 2025, "Factura").Numero;
    ASSERT_GT(factura, 0);
    {
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(ano);
        EXPECT_EQ(debido(*ano, "Fact", factura), c.debe);
    }
    EXPECT_EQ(lee(kHoy), c.hoy.Cifras_Esperadas());
    EXPECT_EQ(declarado(kPrimerDia, kHoy), antes + c.declarado);
    if (!c.porForma) {
        diasComoAntes();
    } else {
        // The readers that name the document holding a sale name the invoice now: the profit
        // (under the ticket's day) and the per-method closing; the VAT report declares it on the
        // invoice's day, once.
        diasComoAntes({QStringLiteral("beneficios"), QStringLiteral("cierre por forma"), QStringLiteral("impuestos con tickets")});
        const QString porForma = QString::fromUtf8(c.porForma).arg(factura);
        EXPECT_TRUE(lecturas(kPrimerDia).contains(porForma)) << porForma.toStdString();
    }
    a(kHoy, 20);
    arrancaSinCambios();
}

const Caso_Taller kCasosTaller[] = {
    // The order carried the paid ticket's collected mark: its sale and payment are the ticket's.
    {"parte cobrado con un ticket pagado", "parte_cobrado", {}, 0, 0,
     "cierre por forma Efectivo: total 2450 lista 2450 [Ticket 3=450 Fact %1=2000]"},
    // Saved again not collected: the same.
    {"parte no cobrado con un ticket pagado", "parte_no_cobrado", {}, 0, 0, "cierre por forma Tarjeta: total 1500 lista 1500 [Fact %1=1500]"},
    // An order holding no ticket is sold by its invoice, owed.
    {"parte sin ticket", "parte_sin_ticket", tallerDia(3630, 3630), 3630, 3630},
};

INSTANTIATE_TEST_SUITE_P(Taller, TiendaTallerTest, ::testing::ValuesIn(kCasosTaller),
                         [](const ::testing::TestParamInfo<Caso_Taller>& i) {
                             std::string n = i.param.nombre;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
