// Shops the version before the record of money taken worked day by day with its own saves, kept in
// the tests' data with what its readers said of each of their days (tools/tienda-anterior makes
// them): one in currency 1 with a second currency at a factor, one in currency 2 as the currency
// window writes it, one with its own closing settings. Each is started as the login starts it, in
// a process of its own (nothing of the shop loaded first), then loaded as the main window loads
// it: every reader of every old day says what it said before, each stored opening meets the
// closing before it, and what is done to old documents lands on the day it is done.
#include "dias_tienda_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <numeric>

#include "cash/Entregas.h"
#include "foundation/ConfGral_ajustes.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Registro.h"
#include "sales/Saldos_Cierre.h"
#include "tienda_anterior_lecturas.h"

namespace {

const QDate kHoy(2026, 1, 12);

struct Nombrado {
    QString tipo;
    qint32 numero = 0;
    int ano = 0;
};

std::map<QString, Nombrado> leeDocumentos(const QString& fichero)
{
    std::map<QString, Nombrado> docs;
    QFile f(fichero);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fichero.toStdString();
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList c = linea.split(u' ');
        if (c.size() == 4)
            docs[c[0]] = {c[1], c[2].toInt(), c[3].toInt()};
    }
    return docs;
}

std::vector<std::string> texto(const QStringList& l)
{
    std::vector<std::string> t;
    for (const QString& x : l)
        t.push_back(x.toStdString());
    return t;
}

// What today's closing says: its sales, each bank's day column, the drawer's day.
struct Hoy {
    qint64 Ventas = 0;
    std::map<QString, qint64> Bancos;
    qint64 Caja = 0;
    bool operator==(const Hoy&) const = default;
};

void PrintTo(const Hoy& h, std::ostream* os)
{
    *os << "ventas " << h.Ventas << " caja " << h.Caja << " bancos {";
    for (const auto& [b, v] : h.Bancos)
        *os << b.toStdString() << ':' << v << ' ';
    *os << '}';
}

const QDate k0101(2025, 1, 1), k1012(2025, 12, 10), k1112(2025, 12, 11), k3012(2025, 12, 30), k3112(2025, 12, 31),
    k0101n(2026, 1, 1), k0201(2026, 1, 2), k0301(2026, 1, 3);

// Where a day reads otherwise than the version before read it, named: its lines starting so are
// left out of the comparison (in the shops named, "" every one).
struct Diferencia {
    QDate dia;
    const char* inicio;
    const char* tiendas;
};
const Diferencia kDiferencias[] = {
    // The version before counted the ticket passed into a delivery note on 11/12 twice (the ticket
    // and the delivery note): now once.
    {k1112, "cierre: ", ""},
    {k1112, "cierre serie '': ", ""},
    {k1112, "cierre artículo C3", ""},
    {k1112, "cierre serie '' artículo C3", ""},
    {k1112, "cierre banco Caja", ""},
    {k1112, "arqueo", ""},
    {k1112, "cierre por forma Efectivo", ""},
    {k1112, "informe de ventas", ""},
    // Its profit and sales by customer left out the delivery note left owed on 11/12, which its
    // closing counted where the closing's settings say so: a sale of its day now.
    {k1112, "beneficios", "propios"},
    {k1112, "ventas por cliente", "propios"},
    // Its profit listed the ticket passed into a delivery note on 11/12 as the ticket (5T), and
    // nothing of it without tickets: the sale is the delivery note's now, which the profit lists
    // as it lists delivery notes (1A; without tickets, 1).
    {k1112, "beneficios serie '' venta ", "moneda1 moneda2"},
    {k1112, "beneficios en base serie '' venta ", "moneda1 moneda2"},
    {k1112, "beneficios sin tickets ", "moneda1 moneda2"},
    // Its per-method closing left out the ticket of 10/12 paid by card and cash with change: it is
    // the card's now.
    {k1012, "cierre por forma Tarjeta", ""},
    // That ticket (12.10, 1.00 in cash and 15.00 by card): the version before took the change of 3.90
    // off the cash handed over, then off the card; the card is taken whole now and the change out of
    // the cash (2.90 more than the cash handed over), the drawer reading what it held.
    {k1012, "cierre por forma Efectivo", ""},
    {k1012, "informe de ventas", ""},
    {k1012, "arqueo", ""},
    {k1012, "cierre simple", ""},
    {k1012, "cierre banco Caja", "propios"},
    {k1012, "cierre banco Banco Sur", "propios"},
    // The ticket of 31/12 grouped into an invoice on 01/01: its sale on its own day, listed under
    // the invoice that holds it now by the profit (without tickets too) and the per-method
    // closing.
    {k3112, "beneficios", ""},
    {k3112, "cierre por forma Efectivo:", ""},
    // The ticket passed into a delivery note on 01/01/2026, counted twice before: now once.
    {k0101n, "cierre: ", ""},
    {k0101n, "cierre serie '': ", ""},
    {k0101n, "cierre artículo B2", ""},
    {k0101n, "cierre serie '' artículo B2", ""},
    {k0101n, "cierre banco Caja", ""},
    {k0101n, "arqueo", ""},
    {k0101n, "cierre por forma Efectivo", ""},
    {k0101n, "informe de ventas", ""},
    // As on 11/12, its profit lists the sale under the delivery note (1A; without tickets, 1);
    // with its own closing settings the delivery note left owed that day is a sale of its day in the
    // profit and sales by customer too, which left it out.
    {k0101n, "beneficios serie '' venta ", "moneda1 moneda2"},
    {k0101n, "beneficios en base serie '' venta ", "moneda1 moneda2"},
    {k0101n, "beneficios sin tickets ", "moneda1 moneda2"},
    {k0101n, "beneficios", "propios"},
    {k0101n, "ventas por cliente", "propios"},
};

// The days the version before counted a sale twice (a ticket passed into a delivery note), told
// at the first start: the document now holding it and what the day reads less.
struct LeidoOtro {
    QDate dia;
    const char* documento;
    const char* menos;
};
const LeidoOtro kLeidosOtro[] = {
    {k1112, "albaran_de_ticket", "8,00"},
    {k0101n, "albaran_de_ticket_nuevo", "10,00"},
};

bool enTienda(const char* tiendas, const char* tienda)
{
    return QLatin1String(tiendas).isEmpty() || QString::fromLatin1(tiendas).split(u' ').contains(QLatin1String(tienda));
}

// Where the version before counted a sale twice or kept a change in the drawer, the openings it
// stored after that day are carried along by what the day reads otherwise (in the shops whose
// closings roll a bank over).
struct Traslado {
    QDate dia;
    const char* banco;
    qint64 centimos;
    const char* tiendas;
};
const Traslado kTraslados[] = {
    // (the change of the ticket of 10/12 out of the cash, where the card's bank took it before)
    {k1012, "Caja", -290, "propios"},
    {k1012, "Banco Sur", 290, "propios"},
    {k1112, "Caja", -800, "propios"},
    {k0101n, "Caja", -1000, "propios"},
};

// A kept line of `dia` as it reads once the openings before it are carried along: a bank's
// opening and closing, the cash count, the closing's balances.
QString trasladada(const QString& linea, const QDate& dia, const char* tienda)
{
    static const QRegularExpression banco(QStringLiteral("^cierre banco (.+): inicio (-?\\d+) día (-?\\d+) comisión (-?\\d+) cierre (-?\\d+)$"));
    static const QRegularExpression arqueo(QStringLiteral("^arqueo: (-?\\d+)$"));
    static const QRegularExpression saldos(QStringLiteral("^(cierre: ventas -?\\d+ movimientos -?\\d+ saldos )(-?\\d+)$"));
    std::map<QString, qint64> movido;
    qint64 total = 0;
    for (const Traslado& t : kTraslados)
        if (t.dia < dia && enTienda(t.tiendas, tienda)) {
            movido[QString::fromLatin1(t.banco)] += t.centimos;
            total += t.centimos;
        }
    if (total == 0 && movido.empty())
        return linea;
    if (const auto m = banco.match(linea); m.hasMatch() && movido.count(m.captured(1)))
        return QStringLiteral("cierre banco %1: inicio %2 día %3 comisión %4 cierre %5")
            .arg(m.captured(1))
            .arg(m.captured(2).toLongLong() + movido[m.captured(1)])
            .arg(m.captured(3), m.captured(4))
            .arg(m.captured(5).toLongLong() + movido[m.captured(1)]);
    if (const auto m = arqueo.match(linea); m.hasMatch() && movido.count(QStringLiteral("Caja")))
        return QStringLiteral("arqueo: %1").arg(m.captured(1).toLongLong() + movido[QStringLiteral("Caja")]);
    if (const auto m = saldos.match(linea); m.hasMatch())
        return m.captured(1) + QString::number(m.captured(2).toLongLong() + total);
    return linea;
}

class TiendaAnteriorTest;

// A row: what is measured, in which kept shops ("" every one); `antes`, what is done to the kept
// shop before its first start, gives what that start tells besides.
struct Caso {
    const char* nombre;
    const char* tiendas;
    std::function<void(TiendaAnteriorTest&)> comprueba;
    std::function<QString(TiendaAnteriorTest&)> antes = nullptr;
};

struct Parametro {
    const char* tienda;
    Caso caso;
};

void PrintTo(const Parametro& p, std::ostream* os)
{
    *os << p.tienda << ' ' << p.caso.nombre;
}

class TiendaAnteriorTest : public dias_tienda::DiasTiendaTest, public ::testing::WithParamInterface<Parametro> {
public:
    // The kept shop copied into the data folder (what a first start would make is not made).
    void SetUp() override
    {
        m_cambio = Basico::Cambio_Monedas;
        const QString base = testing_support::testData(QStringLiteral("tienda_anterior/") + QLatin1String(GetParam().tienda));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        m_lecturas = tienda_anterior::Lee_Lecturas(base + QStringLiteral("/lecturas.txt"));
        for (auto& [dia, l] : m_lecturas)
            for (QString& x : l)
                x = trasladada(x, dia, GetParam().tienda);
        m_documentos = leeDocumentos(base + QStringLiteral("/documentos.txt"));
        ASSERT_FALSE(m_lecturas.empty());
        QStringList leidos;
        for (const LeidoOtro& l : kLeidosOtro) {
            const Nombrado& d = doc(l.documento);
            leidos << QStringLiteral("el albarán nº %1 del año %2 el %3, %4 menos")
                          .arg(d.numero)
                          .arg(d.ano)
                          .arg(l.dia.toString(QStringLiteral("dd/MM/yyyy")), QLatin1String(l.menos));
        }
        const QString ademas = GetParam().caso.antes ? GetParam().caso.antes(*this) : QString();
        ASSERT_FALSE(HasFatalFailure());
        arranca(QStringLiteral("El programa anterior contaba dos veces la venta pasada a estos documentos, que ahora se cuenta una "
                               "vez, y las aperturas guardadas después se ajustan a ello: %1.\n"
                               "El programa anterior no sacaba de la caja el cambio devuelto en efectivo en estos documentos, pagados "
                               "de más con un vale u otra forma de pago; ahora lo entregado se cuenta entero en su forma de pago y el "
                               "cambio sale del efectivo, y las aperturas guardadas después se ajustan a ello: el ticket nº 3 del año "
                               "2025 el 10/12/2025, cambio de 3,90.")
                    .arg(leidos.join(QStringLiteral("; ")))
                + (ademas.isEmpty() ? QString() : u'\n' + ademas));
    }
    void TearDown() override
    {
        DiasTiendaTest::TearDown();
        Basico::Cambio_Monedas = m_cambio;
    }

    // The start as the login runs it, in a process of its own, telling what an older till changed
    // as `cambiados` (nothing: ""); then the shop loaded as the main window loads it.
    void arranca(const QString& cambiados = QString())
    {
        EXPECT_EQ(arrancaComoLogin(QDateTime(kHoy, QTime(9, 0))).toStdString(), cambiados.toStdString());
        ASSERT_FALSE(HasFailure());
        for (const auto& [dia, l] : m_lecturas)
            m_trasArranque[dia] = lecturas(dia);
    }

    // What is done today leaves every old day as the start left it (but the lines starting with
    // one of `aparte`).
    void diasSinCambios(const QStringList& aparte = {})
    {
        mismosDias(m_trasArranque, [this](const QDate& dia) { return lecturas(dia); }, empiezanPor(aparte), "ahora / tras arrancar");
    }

    // An old document opened at the desk and saved as it is: today reads as it did.
    void guardaIgual(const QString& nombre)
    {
        SCOPED_TRACE(nombre.toStdString());
        const Nombrado& d = doc(nombre.toLatin1().constData());
        const QStringList antes = lecturas(kHoy);
        Universal::Origen_Paso o = escritorio_test::enEditor(d.tipo.toLatin1().constData(), d.numero, QString(), d.ano);
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
        EXPECT_EQ(hoy(), Hoy {});
        const auto [nuevas, perdidas] = tienda_anterior::Difieren(lecturas(kHoy), antes);
        EXPECT_EQ(texto(nuevas), texto(perdidas)) << "hoy ahora / antes";
    }

    const Nombrado& doc(const char* nombre)
    {
        const auto it = m_documentos.find(QString::fromLatin1(nombre));
        EXPECT_NE(it, m_documentos.end()) << nombre;
        static const Nombrado nada;
        return it == m_documentos.end() ? nada : it->second;
    }

    QStringList lecturas(const QDate& dia) { return tienda_anterior::Lecturas(dia, m_nombres, {QString()}); }

    // Every old day reads as the version before read it (the order of the lines and the named
    // differences aside): the lines it reads otherwise now, and those it no longer reads.
    void diasComoAntes()
    {
        const auto nombrada = [this](const QDate& dia, const QString& l) {
            for (const Diferencia& d : kDiferencias)
                if (d.dia == dia && enTienda(d.tiendas, GetParam().tienda) && l.startsWith(QString::fromUtf8(d.inicio)))
                    return true;
            return false;
        };
        mismosDias(m_lecturas, [this](const QDate& dia) { return lecturas(dia); }, nombrada, "ahora / antes");
    }

    // The kept line of a day that starts with `inicio`.
    QString linea(const QDate& dia, const QString& inicio)
    {
        for (const QString& l : m_lecturas[dia])
            if (l.startsWith(inicio))
                return l;
        return QString();
    }
    QString lineaAhora(const QDate& dia, const QString& inicio)
    {
        for (const QString& l : lecturas(dia))
            if (l.startsWith(inicio))
                return l;
        return QString();
    }

    // Each worked day's closing balances are what the next one opens with (0 for a bank the
    // settings start at 0 every day), and its simple closing meets the cash left stored for it,
    // which the next day opens with. Not where the version before read a day otherwise than it
    // stored it: the simple closing of 10/12, read with the cash of an invoice paid on 11/12 that
    // 11/12 takes again as its movement (stored before that payment).
    void aperturas()
    {
        std::optional<QDate> antes;
        for (const auto& [dia, l] : m_lecturas) {
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            const Cierre::Calculo simple = Cierre::Calcula_Cierre(dia);
            ASSERT_TRUE(simple.ok) << simple.mensaje.toStdString();
            if (dia != k1012) {
                EXPECT_EQ(simple.Fin, std::optional<qint64>(simple.Total_Cierre)) << "cierre simple";
            }
            if (antes && *antes != k1012) {
                const Cierre::Calculo previo = Cierre::Calcula_Cierre(*antes);
                EXPECT_EQ(simple.Inicio, previo.Total_Cierre) << "cierre simple: apertura";
            }
            if (antes) {
                const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt), p = Cierre2::Cierre(*antes, std::nullopt);
                for (const Cierre2::Saldo_Banco& b : r.Bancos) {
                    const auto previa = std::find_if(p.Bancos.begin(), p.Bancos.end(),
                                                     [&b](const Cierre2::Saldo_Banco& x) { return x.Banco == b.Banco; });
                    if (previa == p.Bancos.end() || b.Banco == QLatin1String("Pendiente") || b.Banco == QLatin1String("Vales"))
                        continue;
                    EXPECT_EQ(b.Inicio, ConfGral::Inicializa_Cierre(b.Banco) ? 0 : previa->Cierre) << "apertura de " << b.Banco.toStdString();
                }
            }
            antes = dia;
        }
    }

    Hoy hoy()
    {
        Hoy h;
        const Cierre2::Resultado r = Cierre2::Cierre(kHoy, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        h.Ventas = r.Total_Ventas;
        qint64 inicio = 0;
        for (const Cierre2::Saldo_Banco& b : r.Bancos) {
            if (b.Dia != 0)
                h.Bancos[b.Banco] = b.Dia;
            if (b.Banco == QLatin1String("Caja"))
                inicio = b.Inicio;
        }
        h.Caja = r.Total_Caja - inicio;
        return h;
    }

    // `hacer` run as a till still on a version before.
    void anterior(const std::function<void()>& hacer) { comoCajaAnterior(hacer, {2025, 2026}); }

    // The ticket of 02/01 passed into an invoice at a till on a version before, then two starts.
    void paseEnCajaAnterior()
    {
        const Nombrado& pasado = doc("ticket_ano_nuevo");
        a(kHoy, 10);
        qint32 factura = 0;
        anterior([&] { factura = pasa("Ticket", pasado.numero, pasado.ano, "Factura").Numero; });
        if (::testing::Test::HasFatalFailure())
            return;
        const auto trasArranque = m_trasArranque;
        const auto comprueba = [&] {
            m_trasArranque = trasArranque;
            EXPECT_EQ(hoy(), Hoy {});
            diasSinCambios({QStringLiteral("beneficios"), QStringLiteral("cierre por forma"), QStringLiteral("impuestos con tickets")});
            // The profit lists it under the invoice, with the ticket's amount.
            EXPECT_TRUE(lecturas(k0201).contains(QStringLiteral("beneficios serie '' venta %1F 02/01/2026 Martín Ruiz: 12.10").arg(factura)));
        };
        arranca(QStringLiteral("Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: la "
                               "factura nº %1 del año 2026.")
                    .arg(factura));
        comprueba();
        // Taken once: the next start finds nothing, and every day stays.
        arranca();
        comprueba();
    }

    // The ticket of 31/12 grouped on 01/01 linked to its invoice as a program before the
    // destination's year in links wrote it ("Fact" and the number): the link names the invoice of
    // 2026 made from it (the one of that number of 2025 is dated before the ticket), so the days
    // before counted that sale on its day, as that program's closing printed on 31/12 did and the
    // cash it left stored holds: the start has nothing to tell.
    QString enlaceSinAno()
    {
        const Nombrado& t = doc("ticket_a_agrupar");
        const Nombrado& f = doc("factura_de_ticket_31");
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(t.ano)));
        EXPECT_TRUE(db);
        EXPECT_TRUE(db && db->execute(QStringLiteral("UPDATE GralTicket SET Envio = ? WHERE Numero = ?"),
                                      {QStringLiteral("Fact%1").arg(f.numero), t.numero}));
        return QString();
    }

    // Tickets sold at a till still on a version before, each passed there into a quote, a repair
    // order and a delivery note (one part owed), then the start, then each invoiced here: the
    // sales are the tickets', once, on their day; invoicing them books nothing, and what is owed
    // stays owed by the customer, in the invoice.
    void pasadasEnCajaAnterior()
    {
        struct Pase {
            const char* destino;
            const char* tipo;
            std::map<QString, qint64> pagos;
            qint32 numero = 0;
        };
        std::vector<Pase> pases {{"Presupuesto", "Pres", {{QStringLiteral("Efectivo"), 2000}}},
                                 {"Parte de Reparación", "Reps", {{QStringLiteral("Tarjeta"), 1500}}},
                                 {"Albarán", "Alb", {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 2025}}}};
        const qint64 saldoAntes = saldo();
        a(kHoy, 10);
        anterior([&] {
            for (Pase& p : pases) {
                const qint32 t = caja({{"A1", 1, double(std::accumulate(p.pagos.begin(), p.pagos.end(), qint64(0),
                                                                         [](qint64 s, const auto& x) { return s + x.second; }))
                                                        / 100}},
                                      p.pagos);
                p.numero = pasa("Ticket", t, 2026, p.destino).Numero;
            }
        });
        ASSERT_FALSE(HasFatalFailure());
        QStringList hechos;
        for (const Pase& p : pases)
            hechos << Universal::Documento_Nombrado {QString::fromLatin1(p.tipo), p.numero, QString(), 2026}.Texto();
        arranca(QStringLiteral("Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: %1.")
                    .arg(hechos.join(QStringLiteral(", "))));
        Hoy esperado;
        esperado.Ventas = 6525;
        esperado.Bancos = {{QStringLiteral("Caja"), propios() ? 3000 : 4500}, {QStringLiteral("Pendiente"), 2025}};
        if (propios())
            esperado.Bancos[QStringLiteral("Banco Sur")] = 1500;
        esperado.Caja = 3000;
        EXPECT_EQ(hoy(), esperado);
        EXPECT_EQ(saldo(), saldoAntes + 2025);
        const qint64 declaradoAntes = declarado(kHoy, kHoy);
        const QStringList antes = lecturas(kHoy);
        a(kHoy, 12);
        for (const Pase& p : pases) {
            SCOPED_TRACE(p.tipo);
            const auto f = pasa(p.tipo, p.numero, 2026, "Factura");
            ASSERT_TRUE(f.ok);
            auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("2026.mdb")));
            ASSERT_TRUE(ano);
            EXPECT_EQ(debido(*ano, "Fact", f.Numero), p.pagos.count(QStringLiteral("Pendiente")) ? 2025 : 0);
        }
        EXPECT_EQ(hoy(), esperado);
        EXPECT_EQ(saldo(), saldoAntes + 2025);
        EXPECT_EQ(declarado(kHoy, kHoy), declaradoAntes);
        // (the readers that name the document holding a sale name the invoice now; the VAT
        // report declares the invoices instead of the tickets, the same amounts)
        const auto aparte = empiezanPor({QStringLiteral("beneficios"), QStringLiteral("cierre por forma"), QStringLiteral("impuestos")});
        QStringList ahora = lecturas(kHoy), previas = antes;
        ahora.removeIf([&](const QString& l) { return aparte(kHoy, l); });
        previas.removeIf([&](const QString& l) { return aparte(kHoy, l); });
        const auto [nuevas, perdidas] = tienda_anterior::Difieren(ahora, previas);
        EXPECT_EQ(texto(nuevas), texto(perdidas)) << "hoy ahora / antes de facturar";
        diasSinCambios();
        arranca();
        EXPECT_EQ(hoy(), esperado);
    }

    bool propios() const { return QLatin1String(GetParam().tienda) == QLatin1String("propios"); }

    std::map<QDate, QStringList> m_lecturas, m_trasArranque;
    std::map<QString, Nombrado> m_documentos;
    double m_cambio = 0;
};

TEST_P(TiendaAnteriorTest, Caso)
{
    GetParam().caso.comprueba(*this);
}


const Caso kCasos[] = {
    // The start upgraded before the currency was loaded: every old day read 0.00 where the
    // second currency is active.
    {"cada dia antiguo como antes", "",
     [](TiendaAnteriorTest& t) {
         t.diasComoAntes();
         t.aperturas();
         for (const auto& [dia, l] : t.m_lecturas)
             EXPECT_NE(t.lineaAhora(dia, QStringLiteral("cierre: ")), QStringLiteral("cierre: ventas 0 movimientos 0 saldos 0"))
                 << dia.toString(Qt::ISODate).toStdString();
         // The sale the version before counted twice, once: 8.00 less.
         const auto ventas = [](const QString& l) { return l.section(u' ', 2, 2).toLongLong(); };
         EXPECT_EQ(ventas(t.lineaAhora(k1112, QStringLiteral("cierre: "))), ventas(t.linea(k1112, QStringLiteral("cierre: "))) - 800);
     }},
    // A record an upgrade wrote before the currency was loaded (every second-currency amount 0)
    // is mended at the next start.
    {"registro sin segunda moneda, arreglado al arrancar", "moneda1 moneda2",
     [](TiendaAnteriorTest& t) {
         {
             auto db = platform::Database::open(t.m_carpeta.file(QStringLiteral("Ventas.mdb")));
             ASSERT_TRUE(db);
             ASSERT_TRUE(db->execute(QStringLiteral("UPDATE Cobros SET Centimos2 = 0")));
         }
         t.arranca();
         t.diasComoAntes();
         t.diasSinCambios();
     }},
    // A paid invoice of 01/01 saved again unchanged books nothing.
    {"factura pagada guardada otra vez sin cambios", "",
     [](TiendaAnteriorTest& t) {
         const Nombrado& f = t.doc("factura_pagada");
         t.a(kHoy, 10);
         Universal::Origen_Paso o = escritorio_test::enEditor("Fact", f.numero, QString(), f.ano);
         escritorio_test::totales(o.d, false);
         escritorio_test::graba(o.d);
         EXPECT_EQ(t.hoy(), Hoy {});
         t.diasSinCambios();
     }},
    // Every old document saved again as it is books nothing, however the upgrade recorded its sale
    // (grouped across the new year, passed on, given back): today reads in every reader as before,
    // and so does every old day (the owed ticket of 30/12 grouped into the paid invoice of 02/01
    // saved last: its lines stay on 02/01, where the invoice sold it).
    {"cada documento antiguo guardado otra vez sin cambios", "",
     [](TiendaAnteriorTest& t) {
         t.a(kHoy, 10);
         const QStringList agrupados {QStringLiteral("ticket_debido"), QStringLiteral("factura_agrupada")};
         for (const auto& [nombre, d] : t.m_documentos)
             if (!agrupados.contains(nombre))
                 t.guardaIgual(nombre);
         t.diasSinCambios();
         for (const QString& nombre : agrupados)
             t.guardaIgual(nombre);
         t.diasSinCambios();
     }},
    // The same two the other way round: the invoice first follows the ticket's lines with its own.
    {"factura agrupada guardada otra vez antes que su ticket", "",
     [](TiendaAnteriorTest& t) {
         t.a(kHoy, 10);
         for (const QString& nombre : {QStringLiteral("factura_agrupada"), QStringLiteral("ticket_debido")}) {
             t.guardaIgual(nombre);
             t.diasSinCambios();
         }
     }},
    // A return made from a ticket paid by card ("Pasar a Ticket de abono") counts once, as its
    // own refund: its day's sales, its customer's and the card as before.
    {"abono hecho de un ticket, una vez", "",
     [](TiendaAnteriorTest& t) {
         for (const QString& l : {QStringLiteral("cierre: "), QStringLiteral("ventas por cliente: "), QStringLiteral("cierre banco Caja"),
                                  QStringLiteral("cierre por forma Tarjeta"), QStringLiteral("cierre por forma Efectivo")})
             EXPECT_EQ(t.lineaAhora(k3012, l), t.linea(k3012, l)) << l.toStdString();
         EXPECT_NE(t.linea(k3012, QStringLiteral("cierre: ")), QString());
     }},
    // The simple closing of the day an invoice of 01/01 was given back and of the day a ticket was
    // passed into an invoice (the invoice lists the ticket's cash, 02/01 and 10/12) reads as
    // before; each meets its stored end (10/12 aside: see aperturas), which the next day opens with.
    {"cierre simple de dias antiguos", "",
     [](TiendaAnteriorTest& t) {
         for (const QDate& dia : {k0101, k1012, k3112, k0201}) {
             SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
             const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
             ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
             EXPECT_EQ(t.lineaAhora(dia, QStringLiteral("cierre simple")), t.linea(dia, QStringLiteral("cierre simple")));
             if (dia == k1012)
                 continue;
             EXPECT_EQ(c.Fin, std::optional<qint64>(c.Total_Cierre));
             const auto siguiente = std::next(t.m_lecturas.find(dia));
             ASSERT_NE(siguiente, t.m_lecturas.end());
             EXPECT_EQ(Cierre::Calcula_Cierre(siguiente->first).Inicio, c.Total_Cierre);
         }
         // The ticket's invoice of 02/01, once, with the ticket's cash.
         const Cierre::Calculo c = Cierre::Calcula_Cierre(k0201);
         const Nombrado& f = t.doc("factura_nueva_de_ticket");
         EXPECT_EQ(std::count_if(c.Facturas.begin(), c.Facturas.end(),
                                 [&f](const Cierre::Fila& x) { return x.Numero == QString::number(f.numero) && x.Importe == 1210; }),
                   1);
     }},
    // The simple closing of 31/12 lists the credit note of that day and not the invoice of 01/01
    // the ticket of 31/12 was grouped into (which gives that ticket's sale back on 31/12): it
    // meets its stored end.
    {"cierre simple del 31/12 sin la factura del 01/01", "",
     [](TiendaAnteriorTest& t) {
         const Cierre::Calculo c = Cierre::Calcula_Cierre(k3112);
         ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
         std::vector<std::string> listadas;
         for (const Cierre::Fila& f : c.Facturas)
             listadas.push_back(f.Numero.toStdString());
         EXPECT_EQ(listadas, std::vector<std::string> {QString::number(t.doc("factura_abono").numero).toStdString()});
         EXPECT_EQ(c.Fin, std::optional<qint64>(c.Total_Cierre));
     }},
    // With its own closing settings each old day closes at the opening stored for the next.
    {"cierres propios: cada dia cierra en la apertura del siguiente", "propios",
     [](TiendaAnteriorTest& t) {
         t.aperturas();
         EXPECT_EQ(t.lineaAhora(k0101, QStringLiteral("cierre banco Banco Sur")), t.linea(k0101, QStringLiteral("cierre banco Banco Sur")));
         EXPECT_EQ(t.lineaAhora(k0101, QStringLiteral("cierre banco Caja")), t.linea(k0101, QStringLiteral("cierre banco Caja")));
     }},
    // A payment on account taken by card before the upgrade and corrected to cash after it is
    // in the drawer once: on its own day, as before.
    {"entrega con tarjeta corregida a efectivo", "",
     [](TiendaAnteriorTest& t) {
         const auto antes = Entregas::Lee_Entrega(1, 2025);
         ASSERT_TRUE(antes);
         ASSERT_EQ(antes->fpago, QStringLiteral("Tarjeta"));
         t.a(kHoy, 10);
         Entregas::Entrega e = *antes;
         e.fpago = QStringLiteral("Efectivo");
         const auto fallo = Entregas::Graba_Entrega({1, 2025, *antes}, e);
         ASSERT_FALSE(fallo) << fallo->toStdString();
         const Hoy h = t.hoy();
         EXPECT_EQ(h.Caja, 0);
         EXPECT_EQ(h.Ventas, 0);
         t.diasSinCambios();
     }},
    // A later payment of an old owed invoice takes its money today, no sale.
    {"pago de una factura debida antigua", "",
     [](TiendaAnteriorTest& t) {
         const Nombrado& f = t.doc("factura_debida_vieja");
         t.a(kHoy, 10);
         const auto r = t.pagaDespues("Fact", f.numero, f.ano, {{QStringLiteral("Efectivo"), 4840}});
         ASSERT_TRUE(r.ok);
         Hoy esperado;
         esperado.Bancos = {{QStringLiteral("Caja"), 4840}, {QStringLiteral("Pendiente"), -4840}};
         esperado.Caja = 4840;
         EXPECT_EQ(t.hoy(), esperado);
         t.diasSinCambios();
     }},
    // An old ticket deleted gives its sale and cash back today.
    {"borrado de un ticket antiguo", "",
     [](TiendaAnteriorTest& t) {
         const Nombrado& d = t.doc("ticket_efectivo");
         t.a(kHoy, 10);
         ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), d.numero, QString(), d.ano, -1).ok);
         Hoy esperado;
         esperado.Ventas = -500;
         esperado.Bancos = {{QStringLiteral("Caja"), -500}};
         esperado.Caja = -500;
         EXPECT_EQ(t.hoy(), esperado);
         // (the VAT report with tickets lists the tickets stored: the deleted one leaves its day's)
         t.diasSinCambios({QStringLiteral("impuestos con tickets ")});
     }},
    // An old invoice given back today: its credit note is today's.
    {"abono de una factura antigua", "",
     [](TiendaAnteriorTest& t) {
         const Nombrado& f = t.doc("factura_de_ticket");
         t.a(kHoy, 10);
         t.pasa("Fact", f.numero, f.ano, "Factura de abono");
         Hoy esperado;
         esperado.Ventas = -1000;
         esperado.Bancos = {{QStringLiteral("Caja"), -1000}};
         esperado.Caja = -1000;
         EXPECT_EQ(t.hoy(), esperado);
         t.diasSinCambios();
     }},
    // An old owed invoice paid at a till still on the version before: the next start (nothing of
    // the shop loaded) takes its money today in the shop's own currency, no sale, and names it.
    {"pago en una caja anterior, tomado al arrancar", "",
     [](TiendaAnteriorTest& t) {
         const Nombrado& f = t.doc("factura_debida_vieja");
         t.a(kHoy, 10);
         t.anterior([&t, &f] { ASSERT_TRUE(t.pagaDespues("Fact", f.numero, f.ano, {{QStringLiteral("Efectivo"), 4840}}).ok); });
         const auto trasArranque = t.m_trasArranque;
         t.arranca(QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha de hoy: "
                                  "la factura nº %1 del año %2.")
                       .arg(f.numero)
                       .arg(f.ano));
         t.m_trasArranque = trasArranque;
         Hoy esperado;
         esperado.Bancos = {{QStringLiteral("Caja"), 4840}, {QStringLiteral("Pendiente"), -4840}};
         esperado.Caja = 4840;
         EXPECT_EQ(t.hoy(), esperado);
         t.diasSinCambios();
         // Each amount taken kept in both currencies (none at a factor of 0).
         auto db = platform::Database::open(t.m_carpeta.file(QStringLiteral("Ventas.mdb")));
         ASSERT_TRUE(db);
         EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros WHERE Fecha = ? AND (Centimos = 0) <> (Centimos2 = 0)"),
                              {kHoy.toString(QStringLiteral("yyyyMMdd"))})
                       .toLongLong(),
                   0);
         EXPECT_GT(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Cobros WHERE Fecha = ?"), {kHoy.toString(QStringLiteral("yyyyMMdd"))})
                       .toLongLong(),
                   0);
     }},
    // An old ticket passed into an invoice at a till still on a version before: the next start
    // takes the invoice with the ticket's sale on the ticket's day in the shop's own currency:
    // nothing today, and the old days' figures stay (but the document each reader lists the sale
    // under, the invoice now, as a pass here lists it); the ticket's day's simple closing, which
    // lists no tickets, as it was. The start after it finds nothing. Its link without the
    // destination's year, as a version before that wrote it (the links stored before keep theirs:
    // on invoice 1/2025, to its credit note 4/2025, whose number the new invoice of 2026 takes
    // again).
    {"pase a factura en una caja anterior, tomado al arrancar", "", [](TiendaAnteriorTest& t) { t.paseEnCajaAnterior(); }},
    // Tickets an older till sold and passed into a quote, a repair order and a delivery note,
    // invoiced here after the start.
    {"ventas de una caja anterior pasadas a presupuesto, parte y albaran, facturadas aqui", "",
     [](TiendaAnteriorTest& t) { t.pasadasEnCajaAnterior(); }},
    // The ticket of 31/12 grouped on 01/01, its link as an older program wrote it: the upgrade
    // records the sale on its own day once, as a grouping here does, and the invoice saved again
    // unchanged books nothing.
    {"ticket del 31/12 agrupado el 01/01 con un enlace sin ano", "",
     [](TiendaAnteriorTest& t) {
         // (every day as a grouping of this version's reads it: the kept shop's)
         t.diasComoAntes();
         t.aperturas();
         t.a(kHoy, 10);
         t.guardaIgual(QStringLiteral("factura_de_ticket_31"));
         t.diasSinCambios();
     },
     [](TiendaAnteriorTest& t) { return t.enlaceSinAno(); }},
};

std::vector<Parametro> parametros()
{
    std::vector<Parametro> p;
    for (const char* tienda : {"moneda1", "moneda2", "propios"})
        for (const Caso& c : kCasos)
            if (enTienda(c.tiendas, tienda))
                p.push_back({tienda, c});
    return p;
}

std::string nombreParametro(const ::testing::TestParamInfo<Parametro>& i)
{
    std::string n = std::string(i.param.tienda) + '_' + i.param.caso.nombre;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Tiendas, TiendaAnteriorTest, ::testing::ValuesIn(parametros()), nombreParametro);

// The child of arrancaComoLogin.
TEST(TiendaAnteriorArranque, DISABLED_Arranca)
{
    dias_tienda::arrancaEnHijo();
}

} // namespace
