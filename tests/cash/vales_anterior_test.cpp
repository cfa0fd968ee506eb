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
    void SetUp() override { preparaTienda(true); }

    // The kept shop started as the login starts it; else (`anterior` false) the same day worked
    // by this version on a new shop: the four returns at the desk given as vouchers as the editor
    // hands them to its save, and the till's sale paying with the second one's voucher.
    void preparaTienda(bool anterior)
    {
        if (!anterior) {
            DiasTiendaTest::SetUp();
            const std::pair<const char*, qint64> devoluciones[] {{"sola", 605}, {"canjeada", 363}, {"a_borrar", 242}, {"a_refechar", 484}};
            a(kAyer, 10);
            for (const auto& [nombre, centimos] : devoluciones) {
                auto d = documento("Ticket", {{"A1", -1, double(centimos) / 100, 21}}, "Vale");
                Vales::Vale_Nuevo nuevo;
                nuevo.Fecha = platform::Clock::today();
                nuevo.Cliente = dias_tienda::kCliente;
                nuevo.Importe = double(centimos) / 100;
                d.Vale_Emitido = nuevo;
                const Universal::Resultado_Documento r = escritorio_test::graba(d);
                ASSERT_TRUE(r.ok && r.Vale);
                m_tickets[QString::fromLatin1(nombre)] = r.Numero;
                m_vales[QString::fromLatin1(nombre)] = r.Vale->Numero;
            }
            a(kAyer, 11);
            m_tickets[QStringLiteral("venta")] =
                caja({{"B2", 1, 10.00}}, {{QStringLiteral("Vale"), 363}, {QStringLiteral("Efectivo"), 637}}, valeLibre(m_vales["canjeada"]));
            a(kHoy, 9);
            return;
        }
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

    // What the day of the returns reads: -6.05 -3.63 -2.42 -4.84 +10.00; 6.37 in cash, the
    // vouchers -15.34 issued and 3.63 redeemed.
    static dias_tienda::Dia diaDevoluciones()
    {
        dias_tienda::Dia ayer;
        ayer.Venta = -605 - 363 - 242 - 484 + 1000;
        ayer.Efectivo = 637;
        ayer.Vale = -605 - 363 - 242 - 484 + 363;
        return ayer;
    }

    // The stored amount of voucher `numero`, in cents (-1 unread).
    qint64 importeVale(qint32 numero) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT ROUND(Importe * 100) FROM Vales WHERE Numero = ?"), {numero}).toLongLong() : -1;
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
    dias_tienda::Dia ayer = diaDevoluciones();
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

// A return given as a voucher reopened at the desk and saved with another amount, on the day after
// or on its own: the kept shop's returns are stored as this version stores its own, and their
// difference goes where this version's goes: under the voucher, whose amount follows the return,
// so every reader of both days adds up, as for the same returns made by this version. A return
// whose voucher was redeemed keeps its amount: refused naming the voucher, nothing moves.
struct Devolucion_Cambiada {
    const char* nombre;
    bool anterior;
    const char* ticket;
    bool mismoDia;
    double uds;
    qint64 precio;      // the line's new price with tax, in cents
    qint64 diferencia;  // what the payable moves, in cents
};

void PrintTo(const Devolucion_Cambiada& d, std::ostream* os)
{
    *os << d.nombre;
}

class ValeDevolucionCambiadaTest : public ValesAnteriorTest, public ::testing::WithParamInterface<Devolucion_Cambiada> {
public:
    void SetUp() override { preparaTienda(GetParam().anterior); }
};

TEST_P(ValeDevolucionCambiadaTest, SeGuardaComoLasDeAhora)
{
    const Devolucion_Cambiada& p = GetParam();
    const QString nombre = QString::fromLatin1(p.ticket);
    const qint64 emitido = importeVale(m_vales[nombre]);
    const QDate dia = p.mismoDia ? kAyer : kHoy;
    a(dia, 20);
    Universal::Origen_Paso o = escritorio_test::enEditor("Ticket", m_tickets[nombre], QString());
    ASSERT_EQ(o.d.doc.Lineas.size(), 1u);
    Universal::Entrada_Linea e;
    e.Codigo = e.Concepto = QStringLiteral("A1");
    e.Uds = Basico::Numero_SQL(p.uds);
    e.Precio = Basico::Numero_SQL(double(p.precio) / 100);
    e.Total = Basico::Numero_SQL(Universal::Importe_Linea(double(p.precio) / 100, p.uds, 0));
    e.Tasa = QStringLiteral("21");
    o.d.doc.Lineas[0] = Universal::Linea_Desde_Entrada(e, 0, QStringLiteral("1"));
    escritorio_test::totales(o.d, false);
    const Universal::Resultado_Documento r = Universal::Graba_Documento(o.d);
    const bool canjeado = nombre == QLatin1String("canjeada");
    if (canjeado)
        EXPECT_EQ(r.error.toStdString(), Vales::kMsgValeEmitidoCanjeadoImporte.arg(m_vales[nombre]).toStdString());
    else
        ASSERT_TRUE(r.ok) << r.error.toStdString();

    dias_tienda::Dia ayer = diaDevoluciones(), hoy;
    dias_tienda::Dia& cambiado = p.mismoDia ? ayer : hoy;
    if (!canjeado) {
        cambiado.Venta += p.diferencia;
        cambiado.Vale += p.diferencia;
    }
    EXPECT_EQ(lee(kAyer), ayer.Cifras_Esperadas());
    EXPECT_EQ(lee(kHoy), hoy.Cifras_Esperadas());
    EXPECT_EQ(importeVale(m_vales[nombre]), canjeado ? emitido : emitido - p.diferencia);
    // (stored as this version stores its own: taken under the voucher's method, no slot)
    auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
    ASSERT_TRUE(db);
    if (!canjeado)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Pago || '|' || COALESCE(FPago1, '') || '|' || IPago1 FROM GralTicket WHERE Numero = ?"),
                             {m_tickets[nombre]})
                      .toString()
                      .toStdString(),
                  "1Vale||0.0");
    EXPECT_EQ(saldo(), 0);
    arrancaSinCambios();
}

const Devolucion_Cambiada kDevolucionesCambiadas[] = {
    {"AnteriorOtroPrecioAlDiaSiguiente", true, "sola", false, -1, 484, 121},
    {"AnteriorDosUnidadesAlDiaSiguiente", true, "sola", false, -2, 605, -605},
    {"AnteriorOtroPrecioElMismoDia", true, "sola", true, -1, 484, 121},
    {"AnteriorValeCanjeadoAlDiaSiguiente", true, "canjeada", false, -1, 242, 121},
    {"NuevaOtroPrecioAlDiaSiguiente", false, "sola", false, -1, 484, 121},
    {"NuevaDosUnidadesAlDiaSiguiente", false, "sola", false, -2, 605, -605},
    {"NuevaOtroPrecioElMismoDia", false, "sola", true, -1, 484, 121},
    {"NuevaValeCanjeadoAlDiaSiguiente", false, "canjeada", false, -1, 242, 121},
};
INSTANTIATE_TEST_SUITE_P(Devoluciones, ValeDevolucionCambiadaTest, ::testing::ValuesIn(kDevolucionesCambiadas),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
