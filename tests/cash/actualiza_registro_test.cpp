// A shop worked as the version before the record of money taken stored it (no record, links
// without a year, the closings' openings stored day by day), then upgraded: every reader of every
// old day says what it said before, each closing meets the opening stored after it, and what is
// done afterwards to the old documents lands on the day it is done.
#include "dias_tienda_fixture.h"

#include <QRegularExpression>
#include <functional>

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

class ActualizaRegistroTest;

// A row: one thing measured on the upgraded shop, in a shop with or without its own closing
// settings (delivery notes counted whether collected or not, the cash box and the card's bank
// carried over from day to day).
struct Caso {
    const char* nombre;
    bool propios;
    std::function<void(ActualizaRegistroTest&)> comprueba;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class ActualizaRegistroTest : public DiasTiendaTest, public ::testing::WithParamInterface<Caso> {
public:
    bool propios() const { return GetParam().propios; }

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

    // The shop as the version before stored it, every day closed at the till, then upgraded;
    // what every reader said of each day before the upgrade kept in `antes`.
    void construye()
    {
        if (propios()) {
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
        t1 = caja({{"A1", 1, 10}}, {{"Efectivo", 1000}});
        f1 = pasa("Ticket", t1, 2025, "Factura").Numero;
        a(kA, 11);
        // More handed over than the sale, the change out of the cash handed over (a change beyond it,
        // which the version before took off the card, is read out of the cash now: the kept shops of
        // tests/cash/data/cambio_anterior and tienda_anterior hold it with the openings that version
        // stored).
        caja({{"B2", 1, 12.10}}, {{"Efectivo", 500}, {"Tarjeta", 1000}});
        cierra(kA);
        a(kA2, 10);
        const qint32 t3 = caja({{"C3", 1, 8}}, {{"Efectivo", 800}});
        albaran = pasa("Ticket", t3, 2025, "Albarán").Numero;
        cierra(kA2);
        a(kB, 10);
        const qint32 t4 = caja({{"A1", 1, 5}}, {{"Efectivo", 500}});
        cierra(kB);
        a(kC, 10);
        f2 = pasa("Ticket", t4, 2025, "Factura").Numero;
        cierra(kC);
        a(kD, 10);
        t5 = caja({{"D4", 1, 7}}, {{"Pendiente", 700}});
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
        auto d = documento("Fact", {{"B2", 1, 10, 21}});
        escritorio_test::graba(d);
        debida = d.ID_Actual;
        ASSERT_EQ(debida, f2);
        cierra(kE);
        enlacesSinAno();
        cierra(kF);
        ASSERT_EQ(envio(2025, "Ticket", t5), QStringLiteral("Fact1"));
        ASSERT_EQ(envio(2025, "Ticket", t4), QStringLiteral("Fact%1").arg(f2));
        a(kHoy, 9);
        for (const QDate& dia : kDias)
            antes[dia] = todo(dia);
        // The owed invoice numbered as the old link is on its day: the link names the invoice of
        // 2025 made from its ticket.
        ASSERT_EQ(antes[kE].c.Ventas, 700 + 1210);
        platform::MessageScript script;
        Principal::Actualiza();
        // The start's message, as the start shows it right after the upgrade.
        aviso = Cobros_Registro::Toma_Cambiados();
    }

    qint32 t1 = 0, t5 = 0, f1 = 0, f2 = 0, albaran = 0, debida = 0;
    std::map<QDate, Todo> antes;
    QString aviso;
};

// What a day said before, but the day of the ticket passed into a delivery note that copied its
// payment: the version before counted that sale twice (once in the note), the record once; the
// cash box rolled over opens and closes without it after that day.
Todo esperadoTras(ActualizaRegistroTest& t, const QDate& dia)
{
    Todo e = t.antes[dia];
    if (dia > kA2 && t.propios())
        for (auto& [banco, saldo] : e.Saldos)
            if (banco == QLatin1String("Caja")) {
                saldo.first -= 800;
                saldo.second -= 800;
            }
    if (dia == kA2) {
        const qint64 alb = t.pagable("Alb", t.albaran, 2025);
        EXPECT_EQ(alb, 800);
        e.c = dias_tienda::Dia {800, 800, 0, 0, 0, 0}.Cifras_Esperadas();
        e.Coste_Base = QStringLiteral("8.00");
        for (auto& [banco, saldo] : e.Saldos)
            if (banco == QLatin1String("Caja"))
                saldo.second -= alb;
    }
    return e;
}

const std::vector<Caso>& casos()
{
    static const std::vector<Caso> c = [] {
        std::vector<Caso> filas;
        for (const bool propios : {false, true}) {
            filas.push_back({"CadaLectorDeCadaDiaComoAntes", propios, [](ActualizaRegistroTest& t) {
                                 for (const QDate& d : kDias) {
                                     SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
                                     EXPECT_EQ(t.todo(d), esperadoTras(t, d));
                                 }
                                 // Nothing taken for changed by an older program; the day read
                                 // otherwise told once.
                                 EXPECT_EQ(t.aviso,
                                           QStringLiteral("El programa anterior contaba dos veces la venta pasada a estos documentos, "
                                                          "que ahora se cuenta una vez, y las aperturas guardadas después se ajustan "
                                                          "a ello: el albarán nº %1 del año 2025 el %2, 8,00 menos.")
                                               .arg(t.albaran)
                                               .arg(kA2.toString(QStringLiteral("dd/MM/yyyy"))));
                                 EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
                             }});
            filas.push_back({"CadaCierreCasaConLaAperturaGuardadaDespues", propios, [](ActualizaRegistroTest& t) {
                                 for (std::size_t i = 0; i + 1 < kDias.size(); ++i) {
                                     SCOPED_TRACE(kDias[i].toString(Qt::ISODate).toStdString());
                                     const Todo hoy = t.todo(kDias[i]), despues = t.todo(kDias[i + 1]);
                                     ASSERT_EQ(hoy.Saldos.size(), despues.Saldos.size());
                                     for (std::size_t b = 0; b < hoy.Saldos.size(); ++b) {
                                         // Banks closed each day open at nothing; the others
                                         // (what is left owed too) carry their closing, the openings
                                         // stored after the delivery note's copy along.
                                         const bool rueda = t.propios();
                                         EXPECT_EQ(rueda ? hoy.Saldos[b].second.second : 0,
                                                   despues.Saldos[b].second.first)
                                             << hoy.Saldos[b].first.toStdString();
                                     }
                                 }
                             }});
            filas.push_back({"FacturaDebidaDeSuDiaPagadaHoy", propios, [](ActualizaRegistroTest& t) {
                                 t.a(kHoy, 10);
                                 t.pagaDespues("Fact", t.debida, 2026, {{"Efectivo", 1210}});
                                 // Its sale stays on its day: today takes the cash of its debt.
                                 EXPECT_EQ(t.lee(kHoy), (dias_tienda::Dia {.Efectivo = 1210, .Pendiente = -1210}.Cifras_Esperadas()));
                                 EXPECT_EQ(t.todo(kE), esperadoTras(t, kE));
                             }});
            filas.push_back({"FacturaRegrabadaSinCambiosNoMueveNada", propios, [](ActualizaRegistroTest& t) {
                                 t.a(kHoy, 10);
                                 auto o = escritorio_test::enEditor("Fact", t.f2, QString(), 2025);
                                 escritorio_test::totales(o.d, false);
                                 escritorio_test::graba(o.d);
                                 EXPECT_EQ(t.lee(kHoy), dias_tienda::Cifras {});
                                 EXPECT_EQ(t.todo(kC), esperadoTras(t, kC));
                             }});
            filas.push_back({"BorrarLaFacturaDelAnoAnteriorDejaElEnlaceSinAno", propios, [](ActualizaRegistroTest& t) {
                                 t.a(kHoy, 10);
                                 EXPECT_EQ(t.pagable("Fact", t.f1, 2025), 1000);
                                 ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), t.f1, QString(), 2025, 1).ok);
                                 // Its own ticket goes back; the one grouped into the invoice of
                                 // the same number of 2026 stays with it.
                                 EXPECT_TRUE(t.envio(2025, "Ticket", t.t1).isEmpty());
                                 EXPECT_EQ(t.envio(2025, "Ticket", t.t5), QStringLiteral("Fact1"));
                                 const auto pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), dias_tienda::kCliente);
                                 ASSERT_TRUE(pendientes);
                                 EXPECT_TRUE(std::none_of(pendientes->begin(), pendientes->end(),
                                                          [&t](const FactSer::Pendiente& p) { return p.Numero == t.t5; }));
                                 // The invoice added nothing to its ticket: nothing today, and
                                 // the ticket keeps its day.
                                 EXPECT_EQ(t.lee(kHoy), dias_tienda::Cifras {});
                                 EXPECT_EQ(t.todo(kA).c, t.antes[kA].c);
                             }});
            filas.push_back({"LaBarraCuentaSusPasosHastaElFinal", propios, [](ActualizaRegistroTest& t) {
                                 // The upgrade again from no record: every step of one maximum,
                                 // never back, the last one at it; told through the write
                                 // transaction too (said so), never a step of more than an
                                 // eighth of the bar.
                                 auto db = Basico::abreVentas();
                                 ASSERT_TRUE(db);
                                 for (const char* tabla : {"Cobros", "Cobros_Pasos", "Cobros_Borrados"})
                                     ASSERT_TRUE(db->execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(tabla))));
                                 struct Paso {
                                     int hechos, total;
                                     bool escribiendo, abierta;
                                 };
                                 std::vector<Paso> pasos;
                                 ASSERT_TRUE(Cobros_Registro::Actualiza_Registro(*db, [&](int hechos, int total, bool escribiendo) {
                                     pasos.push_back({hechos, total, escribiendo, db->inTransaction()});
                                 }));
                                 ASSERT_FALSE(pasos.empty());
                                 const int maximo = pasos.back().total;
                                 EXPECT_GT(maximo, 0);
                                 EXPECT_EQ(pasos.back().hechos, maximo);
                                 EXPECT_FALSE(pasos.back().escribiendo);
                                 int escribiendo = 0, antes = 0;
                                 for (std::size_t i = 0; i < pasos.size(); ++i) {
                                     const Paso& p = pasos[i];
                                     EXPECT_EQ(p.total, maximo) << i;
                                     EXPECT_LE(p.hechos, maximo) << i;
                                     EXPECT_GE(p.hechos, antes) << i;
                                     EXPECT_LE(8 * (p.hechos - antes), maximo) << i << ": " << antes << " -> " << p.hechos;
                                     EXPECT_EQ(p.escribiendo, p.abierta) << i;
                                     if (i + 1 < pasos.size())
                                         EXPECT_LT(p.hechos, maximo) << i;
                                     escribiendo += p.escribiendo ? 1 : 0;
                                     antes = p.hechos;
                                 }
                                 EXPECT_GE(escribiendo, 8);
                             }});
            filas.push_back({"TicketCobradoPorUnaCajaSinActualizar", propios, [](ActualizaRegistroTest& t) {
                                 t.a(kHoy, 12);
                                 const qint32 debido = t.caja({{"C3", 1, 18.15}}, {{"Pendiente", 1815}});
                                 EXPECT_EQ(t.lee(kHoy), (dias_tienda::Dia {1815, 0, 0, 0, 1815, 0}.Cifras_Esperadas()));
                                 {
                                     auto db = platform::Database::open(t.m_carpeta.file(QStringLiteral("2026.mdb")));
                                     ASSERT_TRUE(db);
                                     ASSERT_TRUE(db->execute(QStringLiteral("UPDATE GralTicket SET Pago = 'Efectivo', FPago1 = "
                                                                            "'Efectivo', IPago1 = 18.15 WHERE Numero = ?"),
                                                             {debido}));
                                 }
                                 EXPECT_EQ(Cobros_Registro::Toma_Cambiados(),
                                           QStringLiteral("Un programa anterior cambió estos documentos, que se toman "
                                                          "como están guardados, con fecha de hoy: el ticket nº %1 del año 2026.")
                                               .arg(debido));
                                 EXPECT_EQ(t.lee(kHoy), (dias_tienda::Dia {1815, 1815, 0, 0, 0, 0}.Cifras_Esperadas()));
                                 EXPECT_EQ(Cobros_Registro::Toma_Cambiados(), QString());
                             }});
        }
        return filas;
    }();
    return c;
}

TEST_P(ActualizaRegistroTest, TiendaActualizada)
{
    construye();
    if (HasFatalFailure())
        return;
    GetParam().comprueba(*this);
}

INSTANTIATE_TEST_SUITE_P(Casos, ActualizaRegistroTest, ::testing::ValuesIn(casos()), [](const ::testing::TestParamInfo<Caso>& i) {
    return std::string(i.param.nombre) + (i.param.propios ? "_CierrePropio" : "_CierrePorDefecto");
});

} // namespace
