// A shop the version before the record of money taken worked day by day (its lines at 21, 10 and
// 4 %), started once by this version on 05/01/2026, then changed on 12/01/2026 by a till still on
// the version before, with that version's own saves (tools/tienda-anterior makes it; its
// cambios.txt says what was done on which document): a later payment of an owed invoice of weeks
// before and of an owed ticket of days before, an invoice saved again as it is and another with a
// line changed, a ticket of weeks before passed into an invoice and one of days before into a
// return ticket, a ticket of weeks before deleted, tickets sold and passed into a quote (one then
// invoiced there), a repair order and a delivery note, an invoice saved collected with the
// method box empty, and tickets paid by card or left owed, of 04/01 and its own, passed into
// delivery notes. Started again as the login starts it, in a
// process of its own, that day or the next: each change to a document the record knew is taken
// once, on the day it is found (the return ticket, a document of the older till's, on its own
// date), all named in one message; the earlier days read as the version before read them (but
// 04/01, where it counted the notes of that day's tickets again: as this version's own passes
// leave it), and the VAT report of every day (it reads the documents as stored) as that version
// read it once they changed.
#include "dias_tienda_fixture.h"

#include <QDir>
#include <QFile>
#include <numeric>

#include "foundation/ConfGral_ajustes.h"
#include "masters/Clientes_saldo.h"
#include "sales/Cobros_Registro.h"
#include "sales/Saldo_Cliente.h"
#include "tienda_anterior_lecturas.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::Dia;

const QDate kCambios(2026, 1, 12);   // the older till's day

// A row of the VAT report by rows (tienda_anterior::Lecturas_Impuestos).
bool tiendaViejaFilaImpuestos(const QString& l)
{
    return l.startsWith(QLatin1String("impuestos ")) && (l.contains(QLatin1String(" columnas: ")) || l.contains(QLatin1String(": |"))
                                                          || l.contains(QLatin1String(" fila: ")));
}

// The lines read now and not before, then those read before and not now (in any order), as text.
std::pair<std::string, std::string> tiendaViejaDifieren(const QStringList& ahora, const QStringList& antes)
{
    const auto [nuevas, perdidas] = tienda_anterior::Difieren(ahora, antes);
    return {nuevas.join(u'\n').toStdString(), perdidas.join(u'\n').toStdString()};
}

const QDate k1012(2025, 12, 10), k0201(2026, 1, 2), k0301(2026, 1, 3);
// The version before passed a ticket paid by card and an owed one into delivery notes on 04/01,
// and counted each sale again in the note, in cash: this version reads that day as its own
// passes leave it (TiendaViejaAnteriorTest.SusNotasDeTicketsSeLeenComoLasPropias).
const QDate k0401(2026, 1, 4);

// Where an old day reads otherwise than the version before read it, named: its lines starting so
// are left out of the comparison.
struct Diferencia {
    QDate dia;
    const char* inicio;
};
const Diferencia kDiferencias[] = {
    // The older till deleted a ticket of 10/12 and rewrote a line of an invoice of 02/01 without
    // the record: the lines they had are gone, so the readers of a day's lines (articles, hours,
    // profit by cost, the per-method closing's rates) read the documents as stored. The money of
    // those days stays as it was.
    {k1012, "cierre artículo"},
    {k1012, "cierre serie '' artículo"},
    {k1012, "beneficios por coste"},
    {k1012, "ventas por horas"},
    {k1012, "cierre por forma Efectivo"},
    {k0201, "cierre artículo"},
    {k0201, "cierre serie '' artículo"},
    // The profit and the sales by customer list each day's documents as they stand: the ticket
    // deleted, the ticket passed into an invoice listed as that invoice, the invoice's changed
    // line spread over its bases.
    {k1012, "beneficios"},
    {k1012, "ventas por cliente en base"},
    {k0201, "beneficios"},
    {k0201, "ventas por cliente en base"},
    {k0201, "cierre por forma Pendiente"},
    // Its per-method closing left out the ticket of 10/12 paid by card and cash (now passed into
    // an invoice, which it lists): it is the card's and the cash's now.
    {k1012, "cierre por forma Tarjeta"},
    // Its profit and sales by customer left out the delivery note saved collected on 03/01: a sale
    // of its day now.
    {k0301, "beneficios"},
    {k0301, "ventas por cliente"},
    // The invoice and the delivery note saved collected with no method on 03/01 were in its sales
    // and in no bank, method or column: the cash's now (LoCobradoSinFormaEsEfectivo).
    {k0301, "cierre: "},
    {k0301, "cierre serie '': "},
    {k0301, "cierre banco Caja"},
    {k0301, "arqueo"},
    {k0301, "cierre simple"},
    {k0301, "cierre por forma Efectivo"},
    {k0301, "informe de ventas"},
};

// A row: the day this version starts again after the older till (its hour, 9:00 or later).
struct Caso {
    const char* nombre;
    QDate hoy;
    int hora;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

// The data folder emptied for a kept folder of the shop, and the documents its documentos.txt names.
class TiendaViejaCopia : public dias_tienda::DiasTiendaTest {
public:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        m_cambio = Basico::Cambio_Monedas;
        for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::remove(m_carpeta.file(f))) << f.toStdString();
        const QString base = testing_support::testData(QStringLiteral("tienda_anterior/tillvieja"));
        QFile f(base + QStringLiteral("/documentos.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (const QStringList c = linea.split(u' '); c.size() == 4)
                m_documentos[c[0]] = Universal::Documento_Nombrado {c[1], c[2].toInt(), QString(), c[3].toInt()};
    }
    void TearDown() override
    {
        DiasTiendaTest::TearDown();
        Basico::Cambio_Monedas = m_cambio;
    }

    QString nombre(const char* documento) const
    {
        const auto it = m_documentos.find(QString::fromLatin1(documento));
        EXPECT_NE(it, m_documentos.end()) << documento;
        return it == m_documentos.end() ? QString() : it->second.Texto();
    }

    // What 04/01 sold and took as this version's own passes leave it: a ticket paid by card and
    // an owed one passed into delivery notes, and another of each passed on later.
    static Cifras dia4()
    {
        Dia d;
        d.Venta = 3000 + 4445 + 3630 + 1210;
        d.Tarjeta = 3000 + 3630;
        d.Pendiente = 4445 + 1210;
        return d.Cifras_Esperadas();
    }

    // What the first start here says of the note of the card ticket of 04/01, counted twice by the
    // version before (the owed one it counted as the closing's settings count notes left owed).
    QString contadasDosVeces() const
    {
        return QStringLiteral("El programa anterior contaba dos veces la venta pasada a estos documentos, que ahora se cuenta una vez, y "
                              "las aperturas guardadas después se ajustan a ello: %1 el 04/01/2026, 30,00 menos.")
            .arg(nombre("albaran_de_tarjeta_antes"));
    }

    // A delivery note the version before made of a ticket.
    struct Nota {
        const char* albaran;
        const char* forma;   // how its ticket was paid: "Tarjeta", or "Pendiente" left owed
        qint64 importe;
    };

    // Each note holds what its ticket took and left owed, as this version's own pass leaves it:
    // its sale took what the ticket took, by the ticket's method; what the ticket left owed the
    // sale owes, by the customer, and so does the note in the balance detail's reading.
    void notasComoSusTickets(std::initializer_list<Nota> notas)
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("2026.mdb")));
        ASSERT_TRUE(ano);
        for (const Nota& n : notas) {
            SCOPED_TRACE(n.albaran);
            const Universal::Documento_Nombrado& d = m_documentos.at(QString::fromLatin1(n.albaran));
            const Cobros_Registro::Clave clave {d.Ano, d.Tipo, d.Numero, QString()};
            const bool deja = QLatin1String(n.forma) == QLatin1String("Pendiente");
            const auto tomado = Cobros_Registro::Tomado(*db, {clave});
            ASSERT_TRUE(tomado);
            std::map<QString, qint64> porForma;
            for (const Ventas_Dia::Parte& p : *tomado)
                porForma[p.Forma] += p.Centimos;
            std::map<QString, qint64> tomaria;
            std::vector<std::pair<QString, qint64>> deberia;
            if (deja)
                deberia.emplace_back(dias_tienda::kCliente, n.importe);
            else
                tomaria[QString::fromLatin1(n.forma)] = n.importe;
            EXPECT_EQ(porForma, tomaria);
            const auto deuda = Cobros_Registro::Debido(*db, clave);
            ASSERT_TRUE(deuda);
            std::vector<std::pair<QString, qint64>> debe;
            for (const Cobros_Registro::Deuda& p : *deuda)
                debe.emplace_back(p.Cliente, p.Centimos);
            EXPECT_EQ(debe, deberia);
            EXPECT_EQ(debido(*ano, "Alb", qint32(d.Numero)), deja ? n.importe : 0);
        }
    }

    // What García López owes by the balance detail and by the debtors list, in cents.
    static std::pair<qint64, qint64> deuda()
    {
        const Clientes::Detalle_Saldo detalle = Clientes::Lee_Saldo(QStringLiteral("García López"));
        EXPECT_TRUE(detalle.completo);
        qint64 lista = 0;   // (the list shows the balance with its sign turned)
        for (const Clientes::Deudor& d : Clientes::Localiza_Deudores({}))
            if (d.nombre == QStringLiteral("García López"))
                lista = -std::llround(d.saldo * 100);
        return {std::llround(-detalle.total * 100), lista};
    }

    std::map<QString, Universal::Documento_Nombrado> m_documentos;
    double m_cambio = 0;
};

class TiendaViejaTest : public TiendaViejaCopia, public ::testing::WithParamInterface<Caso> {
public:
    // The shop as the older till left it.
    void SetUp() override
    {
        TiendaViejaCopia::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const QString base = testing_support::testData(QStringLiteral("tienda_anterior/tillvieja"));
        copiaTiendaGuardada(base);
        ASSERT_FALSE(HasFatalFailure());
        m_lecturas = tienda_anterior::Lee_Lecturas(base + QStringLiteral("/lecturas.txt"));
        m_impuestos = tienda_anterior::Lee_Lecturas(base + QStringLiteral("/impuestos_tras_cambios.txt"));
        ASSERT_FALSE(m_lecturas.empty());
        ASSERT_EQ(m_impuestos.size(), m_lecturas.size() + 1);
    }

    // The start as the login runs it at `hora` of the row's day: what it said of the documents an
    // older till changed.
    QString arranca(int hora) { return arrancaComoLogin(QDateTime(GetParam().hoy, QTime(hora, 0))); }

    // The one message: the documents paid or saved again with a change, those made from others,
    // those deleted, each year's in turn (older than 14 days too), and the one saved collected
    // with no method, counted in cash.
    QString mensaje() const
    {
        const auto nombres = [this](std::initializer_list<const char*> documentos) {
            QStringList n;
            for (const char* d : documentos)
                n << nombre(d);
            return n.join(QStringLiteral(", "));
        };
        return QStringLiteral("Un programa anterior cambió estos documentos, que se toman como están guardados, con fecha de hoy: %1.\n"
                              "Un programa anterior hizo estos documentos de otros, que toman la venta de aquellos en su fecha: %2.\n"
                              "Un programa anterior borró estos documentos, que se dan por borrados con fecha de hoy: %3.\nUn "
                              "programa anterior guardó cobrados sin forma de pago estos documentos, que no contaba en ningún banco y "
                              "ahora se cuentan en efectivo: %4 el 12/01/2026, 22,00.")
            .arg(nombres({"factura_debida_vieja", "ticket_debido", "factura_a_cambiar"}),
                 nombres({"factura_de_ticket_viejo", "presupuesto_de_ticket", "parte_de_ticket", "presupuesto_facturado", "ticket_abono",
                          "albaran_de_tarjeta_dia4", "albaran_de_debido_dia4", "albaran_de_ticket", "albaran_de_tarjeta",
                          "albaran_de_debido", "factura_de_presupuesto"}),
                 nombre("ticket_a_borrar"), nombre("factura_cobrada_sin_forma_despues"));
    }

    // What the changes take on `dia`, as a model of each change in cents: those to documents the
    // record knew on the day they are found, the return ticket the older till made (a new
    // document) on its own date.
    static Cifras esperado(const QDate& dia, const QDate& hoy)
    {
        Dia d;
        if (dia == hoy) {
            d.Efectivo += 4800;   // the owed invoice of 10/12 paid in cash
            d.Pendiente -= 4800;
            d.Tarjeta += 550;     // the owed ticket of 03/01 paid by card
            d.Pendiente -= 550;
            d.Venta += 3300;      // the owed invoice of 02/01 with a line of 30.00 at 10 % more
            d.Pendiente += 3300;
            d.Venta -= 1730;      // the cash ticket of 10/12 deleted
            d.Efectivo -= 1730;
        }
        if (dia == kCambios) {
            d.Venta -= 740;       // the return ticket of the card ticket of 02/01, given back in cash
            d.Efectivo -= 740;
            // the tickets sold and passed into a quote, a repair order, a delivery note and a quote
            // invoiced there, once
            d.Venta += 2000 + 1500 + 3025 + 1210;
            d.Efectivo += 2000 + 1000 + 1210;
            d.Tarjeta += 1500;
            d.Pendiente += 2025;
            d.Venta += 2200;      // the invoice saved collected with no method: cash
            d.Efectivo += 2200;
            // the tickets of 04/01 passed into delivery notes: nothing; the two sold and passed at
            // once, as they were paid, by card and owed
            d.Venta += 2750 + 1815;
            d.Tarjeta += 2750;
            d.Pendiente += 1815;
        }
        // (the invoice made of a ticket of 10/12 and the invoice saved as it was: nothing)
        return d.Cifras_Esperadas();
    }

    // Today's figures and those of the older till's day.
    void hoyComoSeHalla()
    {
        const QDate hoy = GetParam().hoy;
        EXPECT_EQ(lee(hoy), esperado(hoy, hoy));
        if (hoy != kCambios) {
            EXPECT_EQ(lee(kCambios), esperado(kCambios, hoy));
        }
    }

    // Every kept day reads as the version before read it (before the older till changed anything,
    // the lines in any order), and the VAT report of every day as it read it once they changed
    // (but the days of the tickets passed into a quote, a repair order or a delivery note when
    // `facturados`: those invoiced here are declared by their invoices).
    void diasComoAntes(bool facturados = false)
    {
        for (auto [dia, antes] : m_lecturas) {
            if (dia == k0401)
                continue;
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            const auto nombrada = [&dia](const QString& l) {
                for (const Diferencia& d : kDiferencias)
                    if (d.dia == dia && l.startsWith(QString::fromUtf8(d.inicio)))
                        return true;
                return tiendaViejaFilaImpuestos(l);
            };
            antes.removeIf(nombrada);
            QStringList ahora = tienda_anterior::Lecturas(dia, m_nombres, {QString()});
            ahora.removeIf(nombrada);
            const auto [nuevas, perdidas] = tiendaViejaDifieren(ahora, antes);
            EXPECT_EQ(nuevas, perdidas) << "ahora / antes";
        }
        // The version before declared the ticket it passed into a quote and that quote's invoice
        // both with tickets: now only the invoice, which holds the sale.
        const QString pasado = QStringLiteral("impuestos con tickets serie '': |%1T|").arg(m_documentos.at(QStringLiteral("ticket_a_presupuesto_facturado")).Numero);
        const auto totales = [](const QString& l) { return l.startsWith(QLatin1String("impuestos con tickets serie '': |||TOTALES|")); };
        for (auto [dia, antes] : m_impuestos) {
            if (facturados && (dia == kCambios || dia == k0301))
                continue;
            SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
            QStringList ahora = tienda_anterior::Lecturas_Impuestos(dia, {QString()});
            if (dia == kCambios) {
                EXPECT_EQ(antes.removeIf([&pasado](const QString& l) { return l.startsWith(pasado); }), 1);
                antes.removeIf(totales);
                ahora.removeIf(totales);
            }
            const auto [nuevas, perdidas] = tiendaViejaDifieren(ahora, antes);
            EXPECT_EQ(nuevas, perdidas) << "IVA ahora / antes";
        }
    }

    std::map<QDate, QStringList> m_lecturas, m_impuestos;
};

TEST_P(TiendaViejaTest, CadaCambioUnaVezElDiaQueSeHalla)
{
    const Caso& c = GetParam();
    EXPECT_EQ(arranca(c.hora), mensaje());
    hoyComoSeHalla();
    diasComoAntes();
    // Taken once: the next start finds nothing, and every day stays.
    EXPECT_EQ(arranca(c.hora + 2), QString());
    hoyComoSeHalla();
    diasComoAntes();
}

// Each of the quote, the repair order and the delivery note the older till made of its tickets,
// and the quote that version made of a ticket before this version's first start, invoiced here
// after the start (through "Pasar a", as the desk does), then the invoice saved again unchanged
// (and the invoices that version made of its quotes, after the first start and before it): the
// sales stay the tickets', once, on their day, in every reader; what was owed stays owed, now by
// the invoice; the VAT report declares each sale once; the next start finds nothing.
TEST_P(TiendaViejaTest, LoQueHizoDeSusTicketsSeFacturaAqui)
{
    const Caso& c = GetParam();
    EXPECT_EQ(arranca(c.hora), mensaje());
    const QDate hoy = c.hoy;
    const qint64 declaradoAntes = declarado(k1012, hoy);
    const qint64 saldoAntes = saldo();
    const auto deudaAntes = deuda();
    EXPECT_EQ(deudaAntes.first, deudaAntes.second);
    struct Fila {
        const char* documento;
        qint64 debe;
    };
    const Fila filas[] = {{"presupuesto_de_ticket", 0}, {"parte_de_ticket", 0}, {"albaran_de_ticket", 2025}, {"presupuesto_antes", 0}};
    int minuto = 0;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.documento);
        const Universal::Documento_Nombrado& d = m_documentos.at(QString::fromLatin1(f.documento));
        a(hoy, c.hora, minuto += 5);
        const auto factura = pasa(d.Tipo.toLatin1().constData(), d.Numero, d.Ano, "Factura");
        ASSERT_TRUE(factura.ok);
        a(hoy, c.hora, minuto += 5);
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", factura.Numero, QString(), hoy.year());
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(hoy.year())));
        ASSERT_TRUE(ano);
        EXPECT_EQ(debido(*ano, "Fact", factura.Numero), f.debe);
    }
    // (and the invoices that version made of its quotes, saved again unchanged)
    for (const char* nombre : {"factura_de_presupuesto", "factura_de_presupuesto_antes"}) {
        SCOPED_TRACE(nombre);
        const Universal::Documento_Nombrado& d = m_documentos.at(QString::fromLatin1(nombre));
        a(hoy, c.hora, minuto += 5);
        Universal::Origen_Paso o = escritorio_test::enEditor("Fact", d.Numero, QString(), d.Ano);
        escritorio_test::totales(o.d, false);
        ASSERT_TRUE(escritorio_test::graba(o.d).ok);
    }
    hoyComoSeHalla();
    EXPECT_EQ(declarado(k1012, hoy), declaradoAntes);
    EXPECT_EQ(saldo(), saldoAntes);
    EXPECT_EQ(deuda(), deudaAntes);
    diasComoAntes(true);
    a(hoy, c.hora + 1);
    EXPECT_EQ(arranca(c.hora + 2), QString());
    hoyComoSeHalla();
}

// A day's figures the version before read: the amount after `clave` in its line starting with
// `inicio` (cents, or a report's amount with its decimals).
qint64 tiendaViejaLeido(const QStringList& lineas, const QString& inicio, const QString& clave)
{
    for (const QString& l : lineas)
        if (l.startsWith(inicio)) {
            const qsizetype i = l.indexOf(clave);
            if (i < 0)
                break;
            const QString x = l.mid(i + clave.size()).section(u' ', 0, 0).remove(u']');
            return x.contains(u'.') ? std::llround(x.toDouble() * 100) : x.toLongLong();
        }
    ADD_FAILURE() << inicio.toStdString() << " … " << clave.toStdString();
    return 0;
}

// The days the version before saved a till ticket held (02/01) and an invoice and a delivery note
// collected with the method box empty (03/01): what the held ticket sold is in the day's sales
// and in no bank, method or column, as it took no money yet, and so it was; the others took
// their money, the cash's now, so that every column adds up to the total and the closings by
// bank and by method agree. Both saved again here unchanged book nothing, nor does the invoice the
// older till saved so on 12/01, after the upgrade (cash from the start that found it on).
TEST_P(TiendaViejaTest, LoCobradoSinFormaEsEfectivo)
{
    const Caso& c = GetParam();
    EXPECT_EQ(arranca(c.hora), mensaje());
    struct Fila {
        QDate dia;
        qint64 espera;       // what tickets held took of the day's sales: no money
        qint64 sinForma;     // what was collected naming no method
    };
    const Fila filas[] = {{k0201, 330, 0}, {k0301, 0, 1210 + 520}};
    const auto suma = [](const std::map<QString, qint64>& m) {
        return std::accumulate(m.begin(), m.end(), qint64(0), [](qint64 s, const auto& x) { return s + x.second; });
    };
    std::map<QDate, Cifras> leidas;
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.dia.toString(Qt::ISODate).toStdString());
        Cifras d = lee(f.dia);
        leidas[f.dia] = d;
        ASSERT_TRUE(d.Informe_Total);
        EXPECT_EQ(*d.Informe_Total - suma(d.Informe), f.espera) << "informe de ventas";
        EXPECT_EQ(d.Ventas - suma(d.Bancos), f.espera) << "cierre";
        EXPECT_EQ(suma(d.Formas), suma(d.Bancos)) << "cierre por forma / cierre por banco";
        const QStringList& antes = m_lecturas.at(f.dia);
        EXPECT_EQ(d.Informe[QStringLiteral("Efectivo")],
                  tiendaViejaLeido(antes, QStringLiteral("informe de ventas"), QStringLiteral("Efectivo=")) + f.sinForma);
        EXPECT_EQ(d.Bancos[QStringLiteral("Caja")],
                  tiendaViejaLeido(antes, QStringLiteral("cierre banco Caja"), QStringLiteral(" día ")) + f.sinForma);
        EXPECT_EQ(d.Formas[QStringLiteral("Efectivo")],
                  tiendaViejaLeido(antes, QStringLiteral("cierre por forma Efectivo:"), QStringLiteral(" lista ")) + f.sinForma);
        EXPECT_EQ(d.Caja, tiendaViejaLeido(antes, QStringLiteral("arqueo"), QStringLiteral(": ")) + f.sinForma);
    }
    int minuto = 0;
    for (const char* nombre : {"factura_cobrada_sin_forma", "albaran_cobrado_sin_forma", "factura_cobrada_sin_forma_despues"}) {
        SCOPED_TRACE(nombre);
        const Universal::Documento_Nombrado& d = m_documentos.at(QString::fromLatin1(nombre));
        a(c.hoy, c.hora, minuto += 5);
        Universal::Origen_Paso o = escritorio_test::enEditor(d.Tipo.toLatin1().constData(), d.Numero, QString(), d.Ano);
        escritorio_test::totales(o.d, false);
        ASSERT_TRUE(escritorio_test::graba(o.d).ok);
    }
    hoyComoSeHalla();
    for (const auto& [dia, d] : leidas)
        EXPECT_EQ(lee(dia), d) << dia.toString(Qt::ISODate).toStdString();
}

// The delivery notes the older till made of tickets, of 04/01 and sold there, one paid by card
// and one left owed of each: each holds what its ticket took and left owed (no cash nobody paid),
// 04/01 and the older till's day read as this version's own passes leave them, and the
// customer's balance detail and the debtors list agree.
TEST_P(TiendaViejaTest, SusNotasDeTicketsTomanLoQueTomaronSusTickets)
{
    const Caso& c = GetParam();
    EXPECT_EQ(arranca(c.hora), mensaje());
    notasComoSusTickets({{"albaran_de_tarjeta_dia4", "Tarjeta", 3630},
                         {"albaran_de_debido_dia4", "Pendiente", 1210},
                         {"albaran_de_tarjeta", "Tarjeta", 2750},
                         {"albaran_de_debido", "Pendiente", 1815},
                         // (made before the first start here, by the version before)
                         {"albaran_de_tarjeta_antes", "Tarjeta", 3000},
                         {"albaran_de_debido_antes", "Pendiente", 4445}});
    hoyComoSeHalla();
    EXPECT_EQ(lee(k0401), dia4());
    const auto [detalle, lista] = deuda();
    EXPECT_EQ(detalle, lista);
}

// The cash box carried over from day to day (the closing's settings as their window saves
// them), and the day after the older till's read by this version before its next start (a till
// still open reads the next day's closing): the start corrects the older till's day, and the
// opening of the day after still meets that day's closing, bank by bank.
TEST_P(TiendaViejaTest, LaAperturaSiguienteCuadraConElDiaCorregido)
{
    const Caso& c = GetParam();
    ASSERT_TRUE(ConfGral::Graba_Cierres({{QStringLiteral("Caja"), false}}, true, true));
    const QDate siguiente = kCambios.addDays(1);
    if (c.hoy == siguiente) {
        a(siguiente, c.hora - 1);
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        ASSERT_TRUE(Cierre2::Cierre(siguiente, std::nullopt).ok);
    }
    EXPECT_EQ(arranca(c.hora), mensaje());
    hoyComoSeHalla();
    const Cierre2::Resultado dia = Cierre2::Cierre(kCambios, std::nullopt), despues = Cierre2::Cierre(siguiente, std::nullopt);
    ASSERT_TRUE(dia.ok && despues.ok);
    int bancos = 0;
    for (const Cierre2::Saldo_Banco& b : despues.Bancos) {
        const auto previo = std::find_if(dia.Bancos.begin(), dia.Bancos.end(), [&b](const Cierre2::Saldo_Banco& x) { return x.Banco == b.Banco; });
        if (previo == dia.Bancos.end() || b.Banco == QLatin1String("Pendiente") || b.Banco == QLatin1String("Vales"))
            continue;
        ++bancos;
        EXPECT_EQ(b.Inicio, previo->Cierre) << b.Banco.toStdString();
    }
    EXPECT_GT(bancos, 0);
}

const Caso kCasos[] = {
    {"ElMismoDia", kCambios, 18},
    {"AlDiaSiguiente", kCambios.addDays(1), 9},
};

INSTANTIATE_TEST_SUITE_P(Casos, TiendaViejaTest, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

// The same shop as the version before left it, before this version first started it.
using TiendaViejaAnteriorTest = TiendaViejaCopia;

// Its first start here, as the login runs it on 05/01/2026, tells which documents that version
// saved collected with no method (03/01), each with its day and amount, counted in cash from now
// on (after the note of 04/01 it counted twice); the next start tells nothing.
TEST_F(TiendaViejaAnteriorTest, ElPrimerArranqueNombraLoCobradoSinForma)
{
    copiaTiendaGuardada(testing_support::testData(QStringLiteral("tienda_anterior/tillvieja/anterior")));
    ASSERT_FALSE(HasFatalFailure());
    struct Fila {
        const char* documento;
        const char* importe;   // as the message writes it
    };
    const Fila filas[] = {{"albaran_cobrado_sin_forma", "5,20"}, {"factura_cobrada_sin_forma", "12,10"}};
    QStringList dichos;
    for (const Fila& f : filas)
        dichos << QStringLiteral("%1 el 03/01/2026, %2 más").arg(nombre(f.documento), QLatin1String(f.importe));
    const QDateTime primero(QDate(2026, 1, 5), QTime(9, 0));
    EXPECT_EQ(arrancaComoLogin(primero).toStdString(),
              (contadasDosVeces() + u'\n').toStdString() + QStringLiteral("El programa anterior no contaba en ningún banco lo cobrado sin forma de pago en estos documentos, que "
                             "ahora se cuenta en efectivo, y las aperturas guardadas después se ajustan a ello: %1.")
                  .arg(dichos.join(QStringLiteral("; ")))
                  .toStdString());
    EXPECT_EQ(arrancaComoLogin(primero.addSecs(3600)).toStdString(), "");
}

// The delivery notes the version before made on 04/01 of a ticket paid by card and of an owed
// one, which it counted again in cash: its first start here names each once, 04/01 then reads as
// this version's own passes leave it, each note holding what its ticket took and left owed.
TEST_F(TiendaViejaAnteriorTest, SusNotasDeTicketsSeLeenComoLasPropias)
{
    copiaTiendaGuardada(testing_support::testData(QStringLiteral("tienda_anterior/tillvieja/anterior")));
    ASSERT_FALSE(HasFatalFailure());
    const QDateTime primero(QDate(2026, 1, 5), QTime(9, 0));
    EXPECT_TRUE(arrancaComoLogin(primero).startsWith(contadasDosVeces() + u'\n'));
    notasComoSusTickets({{"albaran_de_tarjeta_antes", "Tarjeta", 3000}, {"albaran_de_debido_antes", "Pendiente", 4445}});
    EXPECT_EQ(lee(k0401), dia4());
    // (the owed note's 44.45 in the balance detail as in the debtors list)
    const auto [detalle, lista] = deuda();
    EXPECT_EQ(detalle, lista);
}

} // namespace
