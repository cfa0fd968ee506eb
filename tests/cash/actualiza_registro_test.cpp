// A shop worked as the version before the record of money taken stored it (no record, links
// without a year, the closings' openings stored day by day), then upgraded: every reader of every
// old day says what it said before, each closing meets the opening stored after it, and what is
// done afterwards to the old documents lands on the day it is done.
#include "dias_tienda_fixture.h"

#include <QRegularExpression>

#include "documents/FactSer.h"
#include "foundation/ConfGral_ajustes.h"
#include "platform/query.h"
#include "reports/BenCoste.h"
#include "reports/EstVentasHoras.h"
#include "sales/Cobros_Registro.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

const QDate kA(2025, 12, 10);    // a ticket passed into an invoice, a card paid with change
const QDate kA2(2025, 12, 11);   // a ticket passed into a delivery note
const QDate kB(2025, 12, 29);    // a ticket paid in cash...
const QDate kC(2025, 12, 30);    // ...passed into an invoice the next day
const QDate kD(2025, 12, 31);    // an owed ticket, grouped in the new year; a cash ticket
const QDate kE(2026, 1, 2);      // the grouping, and an owed invoice numbered as an old link
const QDate kF(2026, 1, 3);      // a day with nothing: its opening stored
const QDate kHoy(2026, 1, 12);   // after the upgrade
const std::vector<QDate> kDias {kA, kA2, kB, kC, kD, kE, kF};

// What every reader says of a day, the hourly report and the profit by cost included.
struct Todo {
    Cifras c;
    QString Horas_Ventas, Horas_Importes, Coste_Base;
    std::vector<std::pair<QString, std::pair<qint64, qint64>>> Saldos;   // bank: opening, closing
    bool operator==(const Todo&) const = default;
};

void PrintTo(const Todo& t, std::ostream* os)
{
    dias_tienda::PrintTo(t.c, os);
    *os << " horas " << t.Horas_Ventas.toStdString() << '/' << t.Horas_Importes.toStdString() << " coste "
        << t.Coste_Base.toStdString();
    for (const auto& [b, s] : t.Saldos)
        *os << ' ' << b.toStdString() << ' ' << s.first << '>' << s.second;
}

class ActualizaRegistroTest : public DiasTiendaTest, public ::testing::WithParamInterface<bool> {
public:
    // With its own closing settings: delivery notes counted whether collected or not.
    bool propios() const { return GetParam(); }

    Todo todo(const QDate& dia)
    {
        Todo t;
        t.c = lee(dia);
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (!db)
            return t;
        const EstVentasHoras::Resultado h = EstVentasHoras::Calcula_Estadistica(*db, QString(), dia, dia);
        t.Horas_Ventas = h.Total_Ventas;
        t.Horas_Importes = h.Total_Importes;
        t.Coste_Base = BenCoste::Calcula_Beneficios_Coste(*db, {dia, dia, 0}).Base;
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        for (const Cierre2::Saldo_Banco& b : r.Bancos)
            t.Saldos.push_back({b.Banco, {b.Inicio, b.Cierre}});
        return t;
    }

    // Links as the version before wrote them: without the destination's year ("Fact1").
    void enlacesSinAno()
    {
        static const QRegularExpression conAno(QStringLiteral("^([A-Za-z]+)-(\\d+)-/\\d+/(.*)$"));
        for (int ano : {2025, 2026}) {
            auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
            if (!db)
                continue;
            for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
                const QString tabla = QStringLiteral("Gral") + QLatin1String(tipo);
                auto q = db->prepare(QStringLiteral("SELECT rowid, Envio FROM %1 WHERE Envio > ''").arg(tabla));
                ASSERT_TRUE(q && q->bind({}));
                std::vector<std::pair<qint64, QString>> nuevos;
                while (q->next()) {
                    const auto m = conAno.match(q->text(1));
                    if (m.hasMatch())
                        nuevos.emplace_back(q->integer(0), m.captured(1) + m.captured(2) + m.captured(3));
                }
                q.reset();
                for (const auto& [fila, envio] : nuevos)
                    ASSERT_TRUE(db->execute(QStringLiteral("UPDATE %1 SET Envio = ? WHERE rowid = ?").arg(tabla), {envio, fila}));
            }
        }
    }

    QString envio(int ano, const char* tipo, qint32 numero)
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(ano)));
        return db ? db->scalar(QStringLiteral("SELECT Envio FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(tipo)), {numero}).toString()
                  : QString();
    }

    // The day closed as the till closes it: its opening balances stored.
    void cierra(const QDate& dia)
    {
        a(dia, 21);
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    }
};

TEST_P(ActualizaRegistroTest, LosDiasGuardadosLeenComoAntesYLoNuevoVaAlDiaEnQueSeHace)
{
    if (propios()) {
        // The card to a bank of its own; the cash box and the bank carried over from day to day.
        {
            auto db = Basico::abreVentas();
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')")));
        }
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        for (FPago::Forma& f : *formas)
            if (f.Nombre == QLatin1String("Tarjeta"))
                f.Banco = QStringLiteral("Banco Sur");
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        ASSERT_TRUE(ConfGral::Graba_Cierres({{"Caja", false}, {"Banco Sur", false}}, true, false));
    }
    // The version before: no record.
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros")));
        ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE Cobros_Pasos")));
    }
    a(kA, 10);
    const qint32 t1 = caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
    const auto f1 = pasa("Ticket", t1, 2025, "Factura");
    a(kA, 11);
    // More handed over than the cash part gives back.
    caja({{"B2", 1, 12.10}}, {{"Efectivo", 100}, {"Tarjeta", 1500}});
    cierra(kA);
    a(kA2, 10);
    const qint32 t3 = caja({{"C3", 1, 8}}, {{"Efectivo", 800}});
    const auto albaran = pasa("Ticket", t3, 2025, "Albarán");
    cierra(kA2);
    a(kB, 10);
    const qint32 t4 = caja({{"A1", 1, 5}}, {{"Efectivo", 500}});
    cierra(kB);
    a(kC, 10);
    const auto f2 = pasa("Ticket", t4, 2025, "Factura");
    cierra(kC);
    a(kD, 10);
    const qint32 t5 = caja({{"D4", 1, 7}}, {{"Pendiente", 700}});
    a(kD, 17);
    caja({{"A1", 1, 3}}, {{"Efectivo", 300}});
    cierra(kD);
    a(kE, 10);
    {
        // The first save of the new year asks about the counters.
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        agrupa("Ticket", {t5}, 2025, {{"Efectivo", 700}});
    }
    // An owed invoice numbered as the link of the ticket of 29/12 reads without a year.
    auto debida = documento("Fact", {{"B2", 1, 10, 21}});
    escritorio_test::graba(debida);
    ASSERT_EQ(debida.ID_Actual, f2.Numero);
    cierra(kE);
    enlacesSinAno();
    cierra(kF);
    ASSERT_EQ(envio(2025, "Ticket", t5), QStringLiteral("Fact1"));
    ASSERT_EQ(envio(2025, "Ticket", t4), QStringLiteral("Fact%1").arg(f2.Numero));

    a(kHoy, 9);
    std::map<QDate, Todo> antes;
    for (const QDate& d : kDias)
        antes[d] = todo(d);
    // The day the version before left the owed invoice on: none.
    EXPECT_EQ(antes[kE].c.Ventas, 700);
    {
        platform::MessageScript script;
        Principal::Actualiza();
    }
    // Nothing taken for changed: every document reads as the record holds it.
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
    // Each sale once: the ticket passed into a delivery note that copied its payment was counted
    // by both before (the drawer held its cash once); the upgrade counts the ticket alone.
    const qint64 alb = pagable("Alb", albaran.Numero, 2025);
    EXPECT_EQ(alb, 800);
    for (const QDate& d : kDias) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        Todo esperado = antes[d];
        if (d == kA2) {
            esperado.c = dias_tienda::Dia {800, 800, 0, 0, 0, 0}.Cifras_Esperadas();
            esperado.Coste_Base = QStringLiteral("8.00");
            for (auto& [banco, saldo] : esperado.Saldos)
                if (banco == QLatin1String("Caja"))
                    saldo.second -= alb;
        }
        EXPECT_EQ(todo(d), esperado);
    }
    // Each closing meets the opening stored for the next day (the banks carried over), but the
    // day whose stored next opening holds the delivery note's copy of the ticket's cash.
    for (std::size_t i = 0; propios() && i + 1 < kDias.size(); ++i) {
        SCOPED_TRACE(kDias[i].toString(Qt::ISODate).toStdString());
        const Todo hoy = todo(kDias[i]), despues = todo(kDias[i + 1]);
        ASSERT_EQ(hoy.Saldos.size(), despues.Saldos.size());
        for (std::size_t b = 0; b < hoy.Saldos.size(); ++b) {
            const bool copia = kDias[i] == kA2 && hoy.Saldos[b].first == QLatin1String("Caja");
            EXPECT_EQ(hoy.Saldos[b].second.second + (copia ? alb : 0), despues.Saldos[b].second.first)
                << hoy.Saldos[b].first.toStdString();
        }
    }

    // Paid today: the sale and the money on today, no old day changed.
    a(kHoy, 10);
    pagaDespues("Fact", debida.ID_Actual, 2026, {{"Efectivo", 1210}});
    EXPECT_EQ(lee(kHoy), (dias_tienda::Dia {1210, 1210, 0, 0, 0, 0}.Cifras_Esperadas()));
    EXPECT_EQ(todo(kE), antes[kE]);
    // Saved again unchanged: nothing moves.
    {
        auto o = escritorio_test::enEditor("Fact", f2.Numero, QString(), 2025);
        escritorio_test::totales(o.d, false);
        escritorio_test::graba(o.d);
    }
    EXPECT_EQ(lee(kHoy), (dias_tienda::Dia {1210, 1210, 0, 0, 0, 0}.Cifras_Esperadas()));
    EXPECT_EQ(todo(kC), antes[kC]);
    // Deleted: what the invoice added is given back today, its ticket keeps its day; the ticket
    // of 31/12 grouped into the invoice of the same number of 2026 stays with it.
    EXPECT_EQ(pagable("Fact", f1.Numero, 2025), 1000);
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), f1.Numero, QString(), 2025, 1).ok);
    EXPECT_EQ(envio(2025, "Ticket", t5), QStringLiteral("Fact1"));
    EXPECT_TRUE(envio(2025, "Ticket", t1).isEmpty());
    const auto pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), dias_tienda::kCliente);
    ASSERT_TRUE(pendientes);
    EXPECT_TRUE(std::none_of(pendientes->begin(), pendientes->end(), [t5](const FactSer::Pendiente& p) { return p.Numero == t5; }));
    EXPECT_EQ(lee(kHoy), (dias_tienda::Dia {1210, 1210, 0, 0, 0, 0}.Cifras_Esperadas()));
    EXPECT_EQ(todo(kA).c, antes[kA].c);
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());

    // A till still running the version before takes the payment of an owed ticket: the next start
    // takes it as stored, today, and names it.
    a(kHoy, 12);
    const qint32 debido = caja({{"C3", 1, 18.15}}, {{"Pendiente", 1815}});
    EXPECT_EQ(lee(kHoy), (dias_tienda::Dia {1210 + 1815, 1210, 0, 0, 1815, 0}.Cifras_Esperadas()));
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2026.mdb")));
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute(QStringLiteral("UPDATE GralTicket SET Pago = 'Efectivo', FPago1 = 'Efectivo', IPago1 = 18.15 WHERE Numero = ?"),
                                {debido}));
    }
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(),
              QStringLiteral("Un programa anterior cambió el pago de estos documentos, que se toman como están guardados, con fecha "
                             "de hoy: el ticket nº %1 del año 2026.")
                  .arg(debido));
    EXPECT_EQ(lee(kHoy), (dias_tienda::Dia {1210 + 1815, 1210 + 1815, 0, 0, 0, 0}.Cifras_Esperadas()));
    EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
}

INSTANTIATE_TEST_SUITE_P(Tiendas, ActualizaRegistroTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "CierrePropio" : "CierrePorDefecto"; });

} // namespace
