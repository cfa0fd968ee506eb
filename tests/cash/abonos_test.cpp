// Credit notes and returns: what a sale took goes back in cash, what it left owed is cancelled on
// account, whatever the source; each through the program's own saves on a new shop, and what
// the day's readers and the customers' balances say afterwards.
#include "dias_tienda_fixture.h"

#include <functional>

#include "masters/Clientes_saldo.h"
#include "sales/Saldo_Cliente.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

const QDate kAbonosDia(2025, 5, 14);

// Expected figures of a day whose sales and money are these (cents).
Cifras abonosCifras(qint64 venta, qint64 efectivo, qint64 tarjeta, qint64 pendiente)
{
    dias_tienda::Dia d;
    d.Venta = venta;
    d.Efectivo = efectivo;
    d.Tarjeta = tarjeta;
    d.Pendiente = pendiente;
    return d.Cifras_Esperadas();
}

// A customer's stored balance in cents, by code.
qint64 abonosSaldoDe(const char* codigo)
{
    auto db = Basico::abreVentas();
    return db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Codigo = ?"), {QString::fromLatin1(codigo)})
                    .toLongLong()
              : -1;
}

// Each row makes a sale and its credit note; then the day's figures, and the balances of
// customers 1 and 2 (and of each in the debtors list and the balance detail).
struct Abono {
    const char* nombre;
    std::function<void(DiasTiendaTest&)> hace;
    qint64 venta, efectivo, tarjeta, pendiente;
    qint64 saldo1, saldo2;
};

void PrintTo(const Abono& a, std::ostream* os)
{
    *os << a.nombre;
}

class AbonosTest : public DiasTiendaTest, public ::testing::WithParamInterface<Abono> {};

TEST_P(AbonosTest, DevuelveLoTomadoYCancelaLoDebido)
{
    a(kAbonosDia, 10);
    dias_tienda::Cliente_Factura_A_Otro();
    GetParam().hace(*this);
    if (HasFatalFailure())
        return;
    const Abono& p = GetParam();
    EXPECT_EQ(lee(kAbonosDia), abonosCifras(p.venta, p.efectivo, p.tarjeta, p.pendiente));
    const std::vector<Clientes::Deudor> deudores = Clientes::Localiza_Deudores({});
    for (const auto& [codigo, nombre, saldo] : {std::tuple {"1", dias_tienda::kCliente, p.saldo1},
                                                std::tuple {"2", QStringLiteral("Talleres Sur"), p.saldo2}}) {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_EQ(abonosSaldoDe(codigo), saldo);
        const Clientes::Detalle_Saldo detalle = Clientes::Calcula_Saldo(nombre);
        EXPECT_TRUE(detalle.completo);
        EXPECT_EQ(std::llround(-detalle.total * 100), saldo);
        const auto d = std::find_if(deudores.begin(), deudores.end(), [&](const Clientes::Deudor& x) { return x.nombre == nombre; });
        EXPECT_EQ(d == deudores.end() ? 0 : -std::llround(d->saldo * 100), saldo);
    }
}

// An owed desk invoice of 3 × 10.00 + 21 %, partly paid as `pagos` says, and its credit note
// cut to `uds` units (its payment marked collected in cash when `efectivo`).
void abonosParcial(DiasTiendaTest& t, const std::map<QString, qint64>& pagos, int uds, bool efectivo)
{
    const qint32 n = t.ventanaCobro(DiasTiendaTest::documento("Fact", {{"B2", 3, 10.00, 21}}, "Pendiente"), pagos).Numero;
    auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Fact", n, QString()),
                                             {QStringLiteral("Factura de abono"), QString(), true});
    abono.doc.Lineas[0][3] = QString::number(-uds);
    abono.doc.Lineas[0][6] = QString::number(-10 * uds);
    escritorio_test::totales(abono, false);
    if (efectivo) {
        abono.Forma_Pago = QStringLiteral("Efectivo");
        abono.Cobrado = true;
    }
    ASSERT_TRUE(escritorio_test::graba(abono).ok);
}

const Abono kAbonos[] = {
    {"TicketDebido",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Pendiente", 2000}});
         t.pasa("Ticket", n, 2025, "Ticket de abono");
     },
     0, 0, 0, 0, 0, 0},
    {"TicketCobradoConTarjeta",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Tarjeta", 2000}});
         t.pasa("Ticket", n, 2025, "Ticket de abono");
     },
     0, -2000, 2000, 0, 0, 0},
    {"TicketMitadDebida",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 20.00}}, {{"Efectivo", 1200}, {"Pendiente", 800}});
         t.pasa("Ticket", n, 2025, "Ticket de abono");
     },
     0, 0, 0, 0, 0, 0},
    // Only the first line of an owed ticket of two: it comes off the debt, the rest stays owed.
    {"TicketDebidoDevueltaUnaLinea",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 10.00}, {"B2", 1, 5.00}}, {{"Pendiente", 1500}});
         auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Ticket", n, QString()),
                                                  {QStringLiteral("Ticket de abono"), QString(), true});
         abono.doc.Lineas.resize(1);
         escritorio_test::totales(abono, false);
         ASSERT_TRUE(escritorio_test::graba(abono).ok);
     },
     500, 0, 0, 500, 500, 0},
    // A ticket paid 12.00 in cash, 8.00 owed, returned in part (15.00): the debt first.
    {"TicketMitadDebidaDevueltaUnaLinea",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 15.00}, {"B2", 1, 5.00}}, {{"Efectivo", 1200}, {"Pendiente", 800}});
         auto abono = Universal::Documento_Pasado(*Basico::abreVentas(), escritorio_test::enEditor("Ticket", n, QString()),
                                                  {QStringLiteral("Ticket de abono"), QString(), true});
         abono.doc.Lineas.resize(1);
         escritorio_test::totales(abono, false);
         ASSERT_TRUE(escritorio_test::graba(abono).ok);
     },
     500, 500, 0, 0, 0, 0},
    {"FacturaDeUnTicketDebido",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 12.10}}, {{"Pendiente", 1210}}, std::nullopt, QStringLiteral("Talleres Sur"));
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
     },
     0, 0, 0, 0, 0, 0},
    {"FacturaDeUnTicketCobrado",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 12.10}}, {{"Efectivo", 1210}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
     },
     0, 0, 0, 0, 0, 0},
    // An owed ticket of the first customer invoiced to the one his card says to bill, then credited:
    // that one's debt goes.
    {"FacturarAOtroDebido",
     [](DiasTiendaTest& t) {
         const qint32 n = t.caja({{"A1", 1, 8.00}}, {{"Pendiente", 800}});
         const auto f = t.pasa("Ticket", n, 2025, "Factura");
         EXPECT_EQ(abonosSaldoDe("2"), 800);
         t.pasa("Fact", f.Numero, f.Ano, "Factura de abono");
     },
     0, 0, 0, 0, 0, 0},
    // Tickets of 13.00 in cash and 5.00 owed grouped into an invoice (its window asks the 5.00
    // still owed, left owed), credited: 13.00 back in cash, the 5.00 off the debt.
    {"FacturaAgrupadaConParteDebida",
     [](DiasTiendaTest& t) {
         const qint32 a = t.caja({{"A1", 1, 13.00}}, {{"Efectivo", 1300}});
         const qint32 b = t.caja({{"A1", 1, 5.00}}, {{"Pendiente", 500}});
         const auto r = t.agrupa("Ticket", {a, b}, 2025, {{"Pendiente", 500}});
         ASSERT_TRUE(r.ok) << r.error.toStdString();
         t.pasa("Fact", r.Numero, r.Ano, "Factura de abono");
     },
     0, 0, 0, 0, 0, 0},
    {"AlbaranDebido",
     [](DiasTiendaTest& t) {
         auto alb = DiasTiendaTest::documento("Alb", {{"B2", 1, 10.00, 21}}, "Pendiente");
         const qint32 n = escritorio_test::graba(alb).Numero;
         t.pasa("Alb", n, 2025, "Albarán de abono");
     },
     0, 0, 0, 0, 0, 0},
    // An invoice of 36.30 paid 12.10 in cash, one unit credited: off the 24.20 owed.
    {"FacturaMitadDebidaDevueltaUnaUnidad",
     [](DiasTiendaTest& t) { abonosParcial(t, {{"Efectivo", 1210}, {"Pendiente", 2420}}, 1, false); },
     2420, 1210, 0, 1210, 1210, 0},
    // Three units credited: 24.20 off the debt, 12.10 back in cash.
    {"FacturaMitadDebidaDevueltaEntera",
     [](DiasTiendaTest& t) { abonosParcial(t, {{"Efectivo", 1210}, {"Pendiente", 2420}}, 3, false); },
     0, 0, 0, 0, 0, 0},
    // A credit note marked collected in cash still gives back no cash the sale never took.
    {"FacturaDebidaAbonoMarcadoEnEfectivo",
     [](DiasTiendaTest& t) { abonosParcial(t, {{"Pendiente", 3630}}, 1, true); },
     2420, 0, 0, 2420, 2420, 0},
};

INSTANTIATE_TEST_SUITE_P(Abonos, AbonosTest, ::testing::ValuesIn(kAbonos),
                         [](const ::testing::TestParamInfo<Abono>& i) { return std::string(i.param.nombre); });

// A return at the till of one A1 of `centimos`, given as a voucher as the till does when the
// shop uses vouchers for returns: the ticket's number and the voucher.
std::pair<qint32, Vales::Vale_Grabado> abonosDevuelveConVale(qint64 centimos)
{
    Tactil::Ticket t;
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    t.Cliente = dias_tienda::kCliente;
    const QString precio = QString::number(double(centimos) / 100, 'f', 2);
    t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("-1"), precio, QString(), u'-' + precio};
    t.Tasa_Articulo = 21;
    Tactil::Graba_Fila_Linea(t);
    Tactil::Nueva_Linea_Entrada(t);
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Vale);
    Vales::Vale_Nuevo v;
    v.Fecha = platform::Clock::today();
    v.Cliente = t.Cliente;
    v.Importe = Tactil::Importe_Devolucion(t);
    t.Cobro.Vale_Emitido = v;
    const Tactil::Resultado r = Tactil::Graba_Ticket(t, QString(), 0);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.Vale);
    return {r.Numero, r.Vale.value_or(Vales::Vale_Grabado {})};
}

// The vouchers of `ano` the voucher list reads, by number: redeemed or not.
std::map<qint32, bool> abonosVales(int ano = 2025)
{
    Vales::Filtro f;
    f.Desde = QDate(ano, 1, 1);
    f.Hasta = QDate(ano, 12, 31);
    std::map<qint32, bool> vales;
    for (const Vales::Fila& x : Vales::Busca_Vales(f).filas)
        vales[x.vale.Numero] = !x.vale.FEfecto.isEmpty();
    return vales;
}

// A return given as a voucher is refunded by the voucher on its day.
TEST_F(DiasTiendaTest, DevolucionConValeEsUnReembolsoEnVale)
{
    a(kAbonosDia, 10);
    abonosDevuelveConVale(1000);
    dias_tienda::Dia d;
    d.Venta = d.Vale = -1000;
    EXPECT_EQ(lee(kAbonosDia), d.Cifras_Esperadas());
    EXPECT_EQ(saldo(), 0);
}

// Deleting such a return, at the till or at the desk: refused naming its voucher once redeemed
// (also by a sale after the new year, the deletion made then); with its voucher still free, the
// voucher goes with it.
struct Borrado_Vale {
    const char* nombre;
    bool enCaja;
    bool canjeado;
    bool anoSiguiente;   // redeemed and deleted after the new year
};

void PrintTo(const Borrado_Vale& b, std::ostream* os)
{
    *os << b.nombre;
}

class AbonosBorradoValeTest : public DiasTiendaTest, public ::testing::WithParamInterface<Borrado_Vale> {};

TEST_P(AbonosBorradoValeTest, SoloConSuValeLibre)
{
    a(kAbonosDia, 10);
    const auto [n, vale] = abonosDevuelveConVale(1000);
    dias_tienda::Dia d;
    d.Venta = d.Vale = -1000;
    const QDate canje = GetParam().anoSiguiente ? QDate(2026, 1, 2) : kAbonosDia;
    const QDate borrado = canje.addDays(1);
    if (GetParam().anoSiguiente) {
        a(canje, 10);
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);   // the new year's counters back to zero
        ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
        EXPECT_EQ(s.texts().size(), 1);
    }
    dias_tienda::Dia delCanje;
    if (GetParam().canjeado) {
        caja({{"A1", 1, 10.00}}, {{"Vale", 1000}}, Vales::Vale_Elegido {vale.ID, vale.Ano, vale.Numero, 10.00});
        delCanje.Venta = delCanje.Vale = 1000;
    }
    a(borrado, 10);
    const Universal::Resultado_Documento r = borraTicket(n, 2025, GetParam().enCaja);
    if (GetParam().canjeado) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QStringLiteral("No se puede eliminar: el vale nº %1 que se dio por esta devolución ya se ha canjeado. "
                                          "No se ha borrado nada.")
                               .arg(vale.Numero));
        EXPECT_EQ(abonosVales(), (std::map<qint32, bool> {{vale.Numero, true}}));
        EXPECT_EQ(lee(borrado), Cifras {});
    } else {
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(abonosVales(), (std::map<qint32, bool> {}));
        dias_tienda::Dia vuelta;
        vuelta.Venta = vuelta.Vale = 1000;
        EXPECT_EQ(lee(borrado), vuelta.Cifras_Esperadas());
    }
    if (GetParam().anoSiguiente) {
        EXPECT_EQ(lee(canje), delCanje.Cifras_Esperadas());
    } else {
        d.Venta += delCanje.Venta;
        d.Vale += delCanje.Vale;
    }
    EXPECT_EQ(lee(kAbonosDia), d.Cifras_Esperadas());
}

const Borrado_Vale kBorradosVale[] = {
    {"EnCajaValeLibre", true, false, false},
    {"EnCajaValeCanjeado", true, true, false},
    {"EnCajaValeLibreElAnoSiguiente", true, false, true},
    {"EnCajaValeCanjeadoElAnoSiguiente", true, true, true},
    {"EnElEscritorioValeLibre", false, false, false},
    {"EnElEscritorioValeCanjeado", false, true, false},
    {"EnElEscritorioValeCanjeadoElAnoSiguiente", false, true, true},
};

INSTANTIATE_TEST_SUITE_P(Abonos, AbonosBorradoValeTest, ::testing::ValuesIn(kBorradosVale),
                         [](const ::testing::TestParamInfo<Borrado_Vale>& i) { return std::string(i.param.nombre); });

// A return at the desk dated back into the year before, given as a voucher of the year it is
// made: deleting it, at the till or at the desk, is refused once that voucher was redeemed, and
// takes the voucher along while it is free.
struct Devolucion_Fechada_Atras {
    const char* nombre;
    bool enCaja;
    bool canjeado;
};

void PrintTo(const Devolucion_Fechada_Atras& d, std::ostream* os)
{
    *os << d.nombre;
}

class AbonosFechadaAtrasTest : public DiasTiendaTest, public ::testing::WithParamInterface<Devolucion_Fechada_Atras> {};

TEST_P(AbonosFechadaAtrasTest, ElValeDelAnoEnQueSeHizo)
{
    a(QDate(2026, 1, 2), 10);
    auto d = DiasTiendaTest::documento("Ticket", {{"A1", -1, 10.00, 0}}, "Vale");
    d.doc.Fecha = QDate(2025, 12, 30);
    Vales::Vale_Nuevo nuevo;
    nuevo.Fecha = platform::Clock::today();
    nuevo.Cliente = dias_tienda::kCliente;
    nuevo.Importe = 10.00;
    d.Vale_Emitido = nuevo;
    const auto devolucion = escritorio_test::graba(d);
    ASSERT_TRUE(devolucion.Vale);
    ASSERT_EQ(devolucion.Ano, 2025);
    ASSERT_EQ(devolucion.Vale->Ano, 2026);
    const Vales::Vale_Grabado vale = *devolucion.Vale;
    if (GetParam().canjeado)
        caja({{"A1", 1, 10.00}}, {{"Vale", 1000}}, Vales::Vale_Elegido {vale.ID, vale.Ano, vale.Numero, 10.00});
    a(QDate(2026, 1, 3), 10);
    const Universal::Resultado_Documento r = borraTicket(devolucion.Numero, 2025, GetParam().enCaja);
    const std::map<qint32, bool> vales = abonosVales(2026);
    if (GetParam().canjeado) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(),
                  QStringLiteral("No se puede eliminar: el vale nº %1 que se dio por esta devolución ya se ha canjeado. "
                                 "No se ha borrado nada.")
                      .arg(vale.Numero)
                      .toStdString());
        EXPECT_EQ(vales, (std::map<qint32, bool> {{vale.Numero, true}}));
    } else {
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(vales, (std::map<qint32, bool> {}));
    }
}

const Devolucion_Fechada_Atras kFechadasAtras[] = {
    {"EnCajaValeLibre", true, false},
    {"EnCajaValeCanjeado", true, true},
    {"EnElEscritorioValeLibre", false, false},
    {"EnElEscritorioValeCanjeado", false, true},
};

INSTANTIATE_TEST_SUITE_P(Abonos, AbonosFechadaAtrasTest, ::testing::ValuesIn(kFechadasAtras),
                         [](const ::testing::TestParamInfo<Devolucion_Fechada_Atras>& i) { return std::string(i.param.nombre); });

// A sale leaving a part owed to the default cash customer, to a name no customer has, or to none:
// at the till (a "Pendiente" row, or all of it), at the desk (through the payment window, saved
// with its method "Pendiente", or saved not collected under another method), or made owed by
// "Pasar a" from a quote. Refused, naming why; nothing stored, nobody owes.
enum class Pendiente_Donde { Caja, Ventana, Forma_Pendiente, Sin_Cobrar, Paso };
struct Pendiente_Sin_Cliente {
    const char* nombre;
    Pendiente_Donde donde;
    const char* cliente;
    const char* tipo = "Fact";   // the desk's document, or what the quote is passed into
    const char* forma = "Efectivo";
};

void PrintTo(const Pendiente_Sin_Cliente& p, std::ostream* os)
{
    *os << p.nombre;
}

class AbonosPendienteTest : public DiasTiendaTest, public ::testing::WithParamInterface<Pendiente_Sin_Cliente> {};

TEST_P(AbonosPendienteTest, NecesitaUnCliente)
{
    a(kAbonosDia, 10);
    const Pendiente_Sin_Cliente& p = GetParam();
    const QString cliente = QString::fromUtf8(p.cliente);
    QString error;
    if (p.donde == Pendiente_Donde::Caja) {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = cliente;
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("6.98"), QString(),
                          QStringLiteral("6.98")};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        cobroTactil::Opciones o;
        o.Imprimir = false;
        // 5.00 in cash and 1.98 left owed, or all of it owed.
        const std::map<QString, qint64> pagos = QLatin1String(p.forma) == QLatin1String("Pendiente")
            ? std::map<QString, qint64> {{QStringLiteral("Pendiente"), 698}}
            : std::map<QString, qint64> {{QStringLiteral("Efectivo"), 500}, {QStringLiteral("Pendiente"), 198}};
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        error = fin.error;
    } else if (p.donde == Pendiente_Donde::Ventana) {
        // As the payment window hands it to the save: 5.00 in cash, 1.98 left owed.
        auto f = documento(p.tipo, {{"B2", 1, 5.77, 21}}, "Efectivo", true);
        f.doc.Cliente = cliente;
        f.doc.CodCli.reset();
        f.doc.FPago = {QStringLiteral("Efectivo"), QStringLiteral("Pendiente"), QString()};
        f.doc.IPago = {5.00, 1.98, 0};
        f.Cobro_Tomado = true;
        const auto r = Universal::Graba_Documento(f);
        EXPECT_FALSE(r.ok);
        error = r.error;
    } else if (p.donde == Pendiente_Donde::Paso) {
        // A quote of the customer, stored (it owes nothing), then passed on: the new document
        // would owe its 6.98.
        auto presupuesto = documento("Pres", {{"B2", 1, 5.77, 21}}, p.forma);
        presupuesto.doc.Cliente = cliente;
        presupuesto.doc.CodCli.reset();
        const qint32 n = escritorio_test::graba(presupuesto).Numero;
        const auto r = Universal::Pasa_Documento(escritorio_test::enEditor("Pres", n, QString(), kAbonosDia.year()),
                                                 {QString::fromUtf8(p.tipo), QString(), true});
        EXPECT_FALSE(r.ok);
        error = r.error;
        auto db = platform::Database::open(m_carpeta.file(Basico::Nombre_Base_Ano(kAbonosDia.year())));
        ASSERT_TRUE(db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM GralFact) + (SELECT COUNT(*) FROM GralAlb)")).toInt(), 0);
    } else {
        // Saved with the editor's own button, not collected (its method "Pendiente" or another):
        // the whole 6.98 left owed.
        auto f = documento(p.tipo, {{"B2", 1, 5.77, 21}}, p.forma);
        f.doc.Cliente = cliente;
        f.doc.CodCli.reset();
        const auto r = Universal::Graba_Documento(f);
        EXPECT_FALSE(r.ok);
        error = r.error;
    }
    EXPECT_EQ(error, cliente.isEmpty()
                         ? QStringLiteral("Para dejar una parte «Pendiente» elija el cliente que la debe. No se ha guardado nada.")
                         : QStringLiteral("Para dejar una parte «Pendiente» elija el cliente que la debe: «%1» no está en la ficha de "
                                          "clientes. No se ha guardado nada.")
                               .arg(cliente));
    EXPECT_EQ(lee(kAbonosDia), Cifras {});
    EXPECT_TRUE(Clientes::Localiza_Deudores({}).empty());
}

const Pendiente_Sin_Cliente kPendientesSinCliente[] = {
    {"EnCajaVentasContado", Pendiente_Donde::Caja, "VENTAS CONTADO"},
    {"EnCajaSinCliente", Pendiente_Donde::Caja, ""},
    {"EnCajaTodoPendienteNombreSinFicha", Pendiente_Donde::Caja, "Luis Martín", "Ticket", "Pendiente"},
    {"EnElEscritorioVentasContado", Pendiente_Donde::Ventana, "VENTAS CONTADO"},
    {"EnElEscritorioSinCliente", Pendiente_Donde::Ventana, ""},
    {"EnElEscritorioFormaPendienteVentasContado", Pendiente_Donde::Forma_Pendiente, "VENTAS CONTADO", "Fact", "Pendiente"},
    {"EnElEscritorioFormaPendienteSinCliente", Pendiente_Donde::Forma_Pendiente, "", "Fact", "Pendiente"},
    {"FacturaSinCobrarVentasContado", Pendiente_Donde::Sin_Cobrar, "VENTAS CONTADO"},
    {"FacturaSinCobrarSinCliente", Pendiente_Donde::Sin_Cobrar, ""},
    {"FacturaSinCobrarConTarjetaNombreSinFicha", Pendiente_Donde::Sin_Cobrar, "Luis Martín", "Fact", "Tarjeta"},
    {"AlbaranSinCobrarVentasContado", Pendiente_Donde::Sin_Cobrar, "VENTAS CONTADO", "Alb"},
    {"PresupuestoPasadoAFacturaVentasContado", Pendiente_Donde::Paso, "VENTAS CONTADO", "Factura"},
    {"PresupuestoPasadoAAlbaranNombreSinFicha", Pendiente_Donde::Paso, "Luis Martín", "Albarán"},
};

INSTANTIATE_TEST_SUITE_P(Abonos, AbonosPendienteTest, ::testing::ValuesIn(kPendientesSinCliente),
                         [](const ::testing::TestParamInfo<Pendiente_Sin_Cliente>& i) { return std::string(i.param.nombre); });

// A repair order saved as collected would book money on no day: refused; saved without the mark
// and invoiced, its invoice takes the payment on its day.
TEST_F(DiasTiendaTest, ParteDeReparacionCobradoSeRechaza)
{
    a(kAbonosDia, 10);
    auto parte = documento("Reps", {{"B2", 1, 48.00, 21}}, "Efectivo", true);
    const auto r = Universal::Graba_Documento(parte);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("Un parte de reparación no se cobra: se cobra la factura que se haga de él. Quite la marca "
                                      "«Cobrado». No se ha guardado nada."));
    parte.Cobrado = false;
    const qint32 n = escritorio_test::graba(parte).Numero;
    EXPECT_EQ(lee(kAbonosDia), Cifras {});
    a(kAbonosDia.addDays(1), 10);
    const auto f = pasa("Reps", n, 2025, "Factura");
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(lee(kAbonosDia.addDays(1)), abonosCifras(5808, 0, 0, 5808));
}

} // namespace
