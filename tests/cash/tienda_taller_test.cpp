// A workshop the version before the record of money taken worked with its own saves, kept in the
// tests' data ("taller", tools/tienda-anterior makes it): paid till tickets passed into repair
// orders ("Parte de Reparación"), one order carrying the ticket's collected mark, one saved again
// not collected, and an order made at the desk. Started as the login starts it, in a process of
// its own, then each order invoiced through the program's own conversion: the invoice owes only
// what is left, the ticket's sale counts once in every reader and the old days read as before.
#include "dias_tienda_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "common/child_process.h"
#include "reports/InfImp.h"
#include "sales/Saldo_Cliente.h"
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
        const QDir datos(base + QStringLiteral("/datos"));
        const QStringList ficheros = datos.entryList(QDir::Files);
        ASSERT_FALSE(ficheros.isEmpty()) << base.toStdString();
        for (const QString& f : ficheros) {
            ASSERT_TRUE(QFile::copy(datos.filePath(f), m_carpeta.file(f))) << f.toStdString();
            QFile(m_carpeta.file(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        m_lecturas = tienda_anterior::Lee_Lecturas(base + QStringLiteral("/lecturas.txt"));
        ASSERT_EQ(m_lecturas.size(), 2u);
        QFile f(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = linea.split(u' ');
            if (c.size() == 4)
                m_documentos[c[0]] = c[2].toInt();
        }
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("TiendaAnteriorArranque.DISABLED_Arranca"),
                                        {{QStringLiteral("VENDARO_TIENDA_CARPETA"), m_carpeta.path()},
                                         {QStringLiteral("VENDARO_TIENDA_AHORA"), QDateTime(kHoy, QTime(9, 0)).toString(Qt::ISODate)}});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        const QByteArray salida = hijo.readAllStandardOutput();
        ASSERT_TRUE(testing_support::childPassed(hijo, salida));
        EXPECT_TRUE(salida.contains("CAMBIADOS<>")) << salida.toStdString();
        a(kHoy, 9);
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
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
        const auto apartada = [&aparte](const QString& l) {
            return std::any_of(aparte.begin(), aparte.end(), [&l](const QString& a) { return l.startsWith(a); });
        };
        for (const auto& [dia, antes] : m_lecturas) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            auto [nuevas, perdidas] = tienda_anterior::Difieren(lecturas(dia), antes);
            nuevas.removeIf(apartada);
            perdidas.removeIf(apartada);
            EXPECT_EQ(nuevas.join(u'\n').toStdString(), perdidas.join(u'\n').toStdString()) << "ahora / antes";
        }
    }

    // What a stored document of 2025 leaves owed, in cents, as the balance reads it.
    qint64 debido(const char* tipo, qint32 n)
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        EXPECT_TRUE(db);
        if (!db)
            return -1;
        auto q = db->prepare(QStringLiteral("SELECT Pago, FPago1, IPago1, FPago2, IPago2, FPago3, IPago3, TotalMon1 FROM Gral%1 "
                                            "WHERE Numero = ?")
                                 .arg(QLatin1String(tipo)));
        if (!q || !q->bind({n}) || !q->next())
            return -1;
        std::array<QString, 3> fpago;
        std::array<double, 3> ipago {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            fpago[k] = q->text(1 + 2 * k);
            ipago[k] = q->number(2 + 2 * k);
        }
        return Cierre2::Centimos(Clientes::Importe_Debido(QString::fromLatin1(tipo), q->text(0), fpago, ipago, q->number(7)));
    }

    // What the VAT report with tickets declares from the first kept day to today: base, VAT and
    // surcharge.
    qint64 declarado()
    {
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return -1;
        Informes::Fija_Ticket(true);
        InfImp::Filtros f;
        f.Inicio = kPrimerDia;
        f.Fin = kHoy;
        qint64 total = 0;
        for (const QStringList& x : InfImp::Calcula_Informe(*db, f).Ventas)
            if (!x.value(1).isEmpty())
                for (int i = 5; i < 8; ++i)
                    total += Cierre2::Centimos(Basico::Numero_Tecleado(x.value(i)));
        Informes::Fija_Ticket(false);
        return total;
    }

    std::map<QDate, QStringList> m_lecturas;
    std::map<QString, qint32> m_documentos;
    double m_cambio = 0;
};

TEST_P(TiendaTallerTest, ParteFacturado)
{
    const Caso_Taller& c = GetParam();
    diasComoAntes();
    const qint64 antes = declarado();
    a(kHoy, 10);
    const qint32 factura = pasa("Reps", numero(c.parte), 2025, "Factura").Numero;
    ASSERT_GT(factura, 0);
    EXPECT_EQ(debido("Fact", factura), c.debe);
    EXPECT_EQ(lee(kHoy), c.hoy.Cifras_Esperadas());
    EXPECT_EQ(declarado(), antes + c.declarado);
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
