// A sale passed on stays where it went, on a new shop through the program's own saves and "Pasar
// a": a source whose sale a later document holds (through quotes and repair orders too) is not
// changed beneath it at the desk nor at the till, and no reader moves; a document that moved its
// stock itself stores the sign it moved it at; each debt is listed once, under its holder.
#include "dias_tienda_fixture.h"

#include "documents/Localizar.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_saldo.h"
#include "reports/EstVentasHoras.h"
#include "reports/MovArt.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::DiasTiendaTest;

const QDate kRetenidoDia(2025, 5, 14);

const QString kMsgRetenido = QStringLiteral("No se pueden cambiar sus líneas, su importe ni su pago: este documento se pasó %1, "
                                            "que sigue llevando su venta. No se ha guardado el documento.");

class VentaRetenidaTest : public DiasTiendaTest {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        Arts::Ficha f;
        f.codigo = f.concepto = QStringLiteral("A1");
        f.actuales = QStringLiteral("100");
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
        a(kRetenidoDia, 10);
    }

    static double existencias()
    {
        auto db = Basico::abreVentas();
        return db ? db->scalar(QStringLiteral("SELECT COALESCE(Existencias, 0) FROM Arts WHERE CBarras = 'A1'")).toDouble() : -1;
    }

    // The source: a desk ticket paid in cash, a note or invoice left owed, a till ticket paid in
    // cash ("Caja"), or an invoice grouping two till tickets paid in cash ("Agrupada", a line
    // naming each ticket before its own), of 3 x A1 (10.00 net, 12.10 with its tax); its type and
    // number.
    std::pair<QString, qint32> fuente(const char* inicio)
    {
        if (QLatin1String(inicio) == QLatin1String("Caja"))
            return {QStringLiteral("Ticket"), caja({{"A1", 3, 12.10}}, {{"Efectivo", 3630}})};
        if (QLatin1String(inicio) == QLatin1String("Agrupada")) {
            const qint32 a = caja({{"A1", 1, 12.10}}, {{"Efectivo", 1210}});
            const qint32 b = caja({{"A1", 2, 12.10}}, {{"Efectivo", 2420}});
            const auto r = agrupa("Ticket", {a, b}, 2025, {});
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            return {QStringLiteral("Fact"), r.Numero};
        }
        auto d = documento(inicio, {{"A1", 3, 10, 21}});
        const auto r = QLatin1String(inicio) == QLatin1String("Ticket") ? ventanaCobro(d, {{"Efectivo", 3630}})
                                                                        : escritorio_test::graba(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return {QString::fromLatin1(inicio), r.Numero};
    }

    // What every reader says over the days of a chain.
    struct Foto {
        double stock = 0;
        std::vector<std::string> movimientos;
        std::vector<Cifras> dias;
        qint64 declarado = 0;
        QStringList registro;
        qint64 saldo = 0;
    };
    Foto foto()
    {
        Foto f;
        f.stock = existencias();
        auto db = Basico::abreVentas();
        EXPECT_TRUE(db);
        if (db) {
            const MovArt::Resultado r = MovArt::Calcula_Movimientos(*db, QStringLiteral("A1"), kRetenidoDia, kRetenidoDia.addDays(5));
            for (const auto* lado : {&r.Salidas, &r.Entradas})
                for (const MovArt::Movimiento& m : *lado)
                    f.movimientos.push_back(QStringLiteral("%1 %2 %3 %4").arg(m.Documento).arg(m.Numero).arg(m.Cantidad, m.Importe).toStdString());
        }
        for (int k = 0; k <= 3; ++k)
            f.dias.push_back(lee(kRetenidoDia.addDays(k)));
        f.declarado = declarado(kRetenidoDia, kRetenidoDia.addDays(3));
        f.registro = registro();
        f.saldo = saldo();
        return f;
    }
    static void mismaFoto(const Foto& antes, const Foto& ahora)
    {
        EXPECT_EQ(ahora.stock, antes.stock);
        EXPECT_EQ(ahora.movimientos, antes.movimientos);
        EXPECT_EQ(ahora.dias, antes.dias);
        EXPECT_EQ(ahora.declarado, antes.declarado);
        EXPECT_EQ(ahora.registro, antes.registro);
        EXPECT_EQ(ahora.saldo, antes.saldo);
    }
};

// What a source's change at the desk is.
enum class Cambio_Retenido {
    Precio,             // its line's price 10.00 -> 50.00
    Unidades,           // its line's units 3 -> 10
    PrecioSinUnidades,  // 50.00 typed as the price of its first line without units
    TextoConImporte,    // a new line without units charging 4.00 ("Portes")
    DejaDebido,         // what it took turned owed, its lines kept
};

struct Caso_Retenido {
    const char* nombre;
    const char* inicio;               // see fuente()
    std::vector<const char*> pasos;   // the targets "Pasar a" is given, one a day
    Cambio_Retenido cambio;
    const char* titular;              // the document named as holding its sale
};

void PrintTo(const Caso_Retenido& c, std::ostream* os)
{
    *os << c.nombre;
}

class RetenidoTest : public VentaRetenidaTest, public ::testing::WithParamInterface<Caso_Retenido> {};

TEST_P(RetenidoTest, NoSeCambiaBajoQuienLlevaSuVenta)
{
    const Caso_Retenido& c = GetParam();
    auto [tipo, numero] = fuente(c.inicio);
    ASSERT_NE(numero, 0);
    QString t = tipo;
    qint32 n = numero;
    int dia = 0;
    for (const char* destino : c.pasos) {
        a(kRetenidoDia.addDays(++dia), 10);
        const auto r = pasa(t.toLatin1().constData(), n, 2025, destino);
        ASSERT_TRUE(r.ok) << destino;
        t = Universal::Destino_Pasar(QString::fromUtf8(destino))->Codigo;
        n = r.Numero;
    }
    a(kRetenidoDia.addDays(3), 10);
    const Foto antes = foto();

    // At the desk: its first line of units (or without) changed, or a line added, and saved.
    Universal::Origen_Paso o = escritorio_test::enEditor(tipo.toLatin1().constData(), numero, QString());
    if (c.cambio == Cambio_Retenido::TextoConImporte) {
        Universal::Entrada_Linea e;
        e.Concepto = QStringLiteral("Portes");
        e.Total = QStringLiteral("4");
        e.Tasa = QStringLiteral("21");
        o.d.doc.Lineas.push_back(Universal::Linea_Desde_Entrada(e, int(o.d.doc.Lineas.size()), QStringLiteral("1")));
    } else if (c.cambio == Cambio_Retenido::DejaDebido) {
        o.d.doc.FPago = {QStringLiteral("Pendiente"), QString(), QString()};
        o.d.doc.IPago = {36.30, 0, 0};
    } else {
        const bool conUnidades = c.cambio != Cambio_Retenido::PrecioSinUnidades;
        const auto cambiada = std::find_if(o.d.doc.Lineas.begin(), o.d.doc.Lineas.end(), [conUnidades](const Universal::Linea& x) {
            return (Basico::Numero_Tecleado(x[3]) != 0) == conUnidades;
        });
        ASSERT_NE(cambiada, o.d.doc.Lineas.end());
        Universal::Linea& l = *cambiada;
        if (c.cambio == Cambio_Retenido::Unidades)
            l[3] = QStringLiteral("10");
        else
            l[4] = QStringLiteral("50");
        l[6] = Basico::Numero_SQL(Universal::Importe_Linea(Basico::Numero_Tecleado(l[4]), Basico::Numero_Tecleado(l[3]), 0));
    }
    escritorio_test::totales(o.d, false);
    const auto r = Universal::Graba_Documento(o.d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kMsgRetenido.arg(QString::fromUtf8(c.titular)));
    mismaFoto(antes, foto());

    // At the till, a ticket given another unit.
    if (tipo == QLatin1String("Ticket")) {
        Tactil::Ticket tk;
        tk.Filas_Visibles = 8;
        tk.Ano = 2025;
        tk.Numero_Ticket = numero;
        ASSERT_TRUE(Tactil::Muestra_Ticket(tk));
        Tactil::Nueva_Linea_Entrada(tk);
        tk.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("12.10"), QString(),
                           QStringLiteral("12.10")};
        tk.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(tk);
        Tactil::Nueva_Linea_Entrada(tk);
        cobroTactil::Opciones op;
        op.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(tk, m_nombres, textos({{"Efectivo", 4840}}), op, cobroTactil::Pasos());
        EXPECT_FALSE(fin.ok);
        EXPECT_EQ(fin.error, QStringLiteral("Este ticket se pasó %1, que lleva ahora su venta: no se puede cambiar. No se ha guardado nada.")
                                 .arg(QString::fromUtf8(c.titular)));
        mismaFoto(antes, foto());
    }

    // Its lines, payable and payment as stored, the rest may change.
    Universal::Origen_Paso otra = escritorio_test::enEditor(tipo.toLatin1().constData(), numero, QString());
    otra.d.doc.Observaciones = QStringLiteral("Llamar antes de entregar");
    escritorio_test::totales(otra.d, false);
    const auto g = Universal::Graba_Documento(otra.d);
    EXPECT_TRUE(g.ok) << g.error.toStdString();
    mismaFoto(antes, foto());
}

using enum Cambio_Retenido;

const Caso_Retenido kRetenidos[] = {
    {"TicketPresupuestoFacturaPrecio", "Ticket", {"Presupuesto", "Factura"}, Precio, "al presupuesto nº 1 del año 2025"},
    {"AlbaranPresupuestoFactura", "Alb", {"Presupuesto", "Factura"}, Unidades, "al presupuesto nº 1 del año 2025"},
    {"AlbaranPresupuestoAlbaran", "Alb", {"Presupuesto", "Albarán"}, Unidades, "al presupuesto nº 1 del año 2025"},
    {"FacturaPresupuestoAlbaran", "Fact", {"Presupuesto", "Albarán"}, Unidades, "al presupuesto nº 1 del año 2025"},
    {"CajaPresupuestoFactura", "Caja", {"Presupuesto", "Factura"}, Unidades, "al presupuesto nº 1 del año 2025"},
    {"AgrupadaPresupuestoPrecio", "Agrupada", {"Presupuesto"}, Precio, "al presupuesto nº 1 del año 2025"},
    // A price on a line without units (the grouping's line naming its ticket) changes its lines
    // as well, and so does a new line without units that charges something.
    {"AgrupadaPresupuestoPrecioSinUnidades", "Agrupada", {"Presupuesto"}, PrecioSinUnidades, "al presupuesto nº 1 del año 2025"},
    {"AlbaranPresupuestoTextoConImporte", "Alb", {"Presupuesto", "Factura"}, TextoConImporte, "al presupuesto nº 1 del año 2025"},
    {"TicketParte", "Ticket", {"Parte de Reparación"}, Unidades, "al parte de reparación nº 1 del año 2025"},
    {"TicketParteFactura", "Ticket", {"Parte de Reparación", "Factura"}, Unidades, "al parte de reparación nº 1 del año 2025"},
    // A quote not passed on leaves an owed source its debt to take, never a paid one's payment to undo.
    {"TicketPresupuestoDejaDebido", "Ticket", {"Presupuesto"}, DejaDebido, "al presupuesto nº 1 del año 2025"},
    // Straight into an invoice, a new price is refused as well.
    {"AlbaranFacturaPrecio", "Alb", {"Factura"}, Precio, "a la factura nº 1 del año 2025"},
};

INSTANTIATE_TEST_SUITE_P(Cadenas, RetenidoTest, ::testing::ValuesIn(kRetenidos),
                         [](const ::testing::TestParamInfo<Caso_Retenido>& i) { return std::string(i.param.nombre); });

// A repair order already invoiced takes no more labour.
TEST_F(VentaRetenidaTest, ParteFacturadoSinMasManoDeObra)
{
    auto d = escritorio_test::escritorio("Reps", "", {{"A1", 1, 10, 21}}, "Efectivo", false, false, false, 0,
                                         {{QStringLiteral("Revisión"), 1, 10, 0, 10}});
    d.doc.Fecha = platform::Clock::today();
    d.Corrector = 0;
    const auto p = escritorio_test::graba(d);
    ASSERT_TRUE(p.ok);
    a(kRetenidoDia.addDays(1), 10);
    const auto f = pasa("Reps", p.Numero, 2025, "Factura");
    ASSERT_TRUE(f.ok);
    const Foto antes = foto();
    Universal::Origen_Paso o = escritorio_test::enEditor("Reps", p.Numero, QString());
    o.d.doc.Obra.push_back({QStringLiteral("Una hora más"), 1, 10, 0, 10});
    escritorio_test::totales(o.d, false);
    const auto r = Universal::Graba_Documento(o.d);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, kMsgRetenido.arg(QStringLiteral("a la factura nº %1 del año 2025").arg(f.Numero)));
    mismaFoto(antes, foto());
    const auto guardado = Universal::Lee_Documento(QStringLiteral("Reps"), p.Numero, QString(), 2025, Basico::Moneda_Activa);
    ASSERT_TRUE(guardado);
    EXPECT_EQ(guardado->Obra.size(), 1u);
}

// The stock sign stored on a document made from others: its type's where it moved its lines
// itself (what a till of the previous version gives back by when it deletes or changes it), 0
// where its sources hold them.
struct Caso_Signo {
    const char* nombre;
    const char* inicio;   // see fuente(); "Pres": a quote of its own lines, "Reps" a repair order
    std::vector<const char*> pasos;
    int signo;            // stored on the last one
    double movidas;       // the units its save took out of stock
    double mas = 0;       // units of A1 added on the quote before the last pass
    // The movements of A1 ("document units") after the last pass, when checked.
    std::vector<std::string> movimientos = {};
};

void PrintTo(const Caso_Signo& c, std::ostream* os)
{
    *os << c.nombre;
}

class SignoTest : public VentaRetenidaTest, public ::testing::WithParamInterface<Caso_Signo> {};

TEST_P(SignoTest, SignoDeQuienMueveSuStock)
{
    const Caso_Signo& c = GetParam();
    QString t;
    qint32 n = 0;
    if (QLatin1String(c.inicio) == QLatin1String("Pres") || QLatin1String(c.inicio) == QLatin1String("Reps")) {
        auto d = documento(c.inicio, {{"A1", 3, 10, 21}});
        d.Corrector = 0;
        n = escritorio_test::graba(d).Numero;
        t = QString::fromLatin1(c.inicio);
    } else {
        std::tie(t, n) = fuente(c.inicio);
    }
    ASSERT_NE(n, 0);
    for (const char* destino : c.pasos) {
        if (c.mas != 0 && destino == c.pasos.back()) {
            Universal::Origen_Paso o = escritorio_test::enEditor(t.toLatin1().constData(), n, QString());
            lineaMas(o.d, "A1");
            Universal::Linea& l = o.d.doc.Lineas.back();
            l[3] = Basico::Numero_SQL(c.mas);
            l[6] = Basico::Numero_SQL(Universal::Importe_Linea(Basico::Numero_Tecleado(l[4]), c.mas, 0));
            escritorio_test::totales(o.d, false);
            ASSERT_TRUE(escritorio_test::graba(o.d).ok);
        }
        const double antes = existencias();
        const auto r = pasa(t.toLatin1().constData(), n, 2025, destino);
        ASSERT_TRUE(r.ok) << destino;
        t = Universal::Destino_Pasar(QString::fromUtf8(destino))->Codigo;
        n = r.Numero;
        if (destino == c.pasos.back()) {
            EXPECT_EQ(antes - existencias(), c.movidas);
        }
    }
    const auto signo = [&] {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT Corrector FROM Gral%1 WHERE Numero = ?").arg(t), {n}).toInt() : -9;
    };
    EXPECT_EQ(signo(), c.signo);
    if (!c.movimientos.empty()) {
        std::vector<std::string> movidos;
        for (const std::string& m : foto().movimientos)
            movidos.push_back(QString::fromStdString(m).section(u' ', 0, 0).toStdString() + ' '
                              + QString::fromStdString(m).section(u' ', 2, 2).toStdString());
        std::sort(movidos.begin(), movidos.end());
        EXPECT_EQ(movidos, c.movimientos);
    }

    // Re-saved with 5 units: 2 more out, the sign kept.
    const double antes = existencias();
    Universal::Origen_Paso o = escritorio_test::enEditor(t.toLatin1().constData(), n, QString());
    o.d.Corrector = 0;   // (as "Pasar a" opens the editor on it)
    Universal::Linea& l = o.d.doc.Lineas.at(0);
    l[3] = QStringLiteral("5");
    l[6] = Basico::Numero_SQL(Universal::Importe_Linea(Basico::Numero_Tecleado(l[4]), 5, 0));
    escritorio_test::totales(o.d, false);
    ASSERT_TRUE(escritorio_test::graba(o.d).ok);
    EXPECT_EQ(antes - existencias(), 2);
    EXPECT_EQ(signo(), c.signo);
    // Deleted: back what it took.
    ASSERT_TRUE(Universal::Borra_Documento(t, n, QString(), 2025, 0).ok);
    EXPECT_EQ(antes - existencias(), -c.movidas);
}

const Caso_Signo kSignos[] = {
    {"PresupuestoAlbaran", "Pres", {"Albarán"}, 1, 3},
    {"PresupuestoFactura", "Pres", {"Factura"}, 1, 3},
    {"PresupuestoTicket", "Pres", {"Ticket"}, 1, 3},
    {"ParteFactura", "Reps", {"Factura"}, 1, 3},
    {"TicketPresupuestoAlbaran", "Ticket", {"Presupuesto", "Albarán"}, 0, 0},
    // The quote's own line moves with the note, the ticket's units stay where they went.
    {"TicketPresupuestoMasAlbaran", "Ticket", {"Presupuesto", "Albarán"}, 0, 2, 2, {"Albarán 2", "Ticket 3"}},
    {"AlbaranFactura", "Alb", {"Factura"}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Pasos, SignoTest, ::testing::ValuesIn(kSignos),
                         [](const ::testing::TestParamInfo<Caso_Signo>& i) { return std::string(i.param.nombre); });

// A ticket passed into a quote whose price is lowered, then into a ticket: each day's sales by
// hour read the part it sold, and over the days they add up to the last ticket's own base (each
// ticket's base rounded as its document rounds it, never the difference rounded apart). That
// ticket deleted on a later day: the days before read as they did, and the deletion's day gives
// back exactly the base its own day sold.
TEST_F(VentaRetenidaTest, TicketDeCadenaSumaSuBasePorHoras)
{
    struct Caso {
        const char* nombre;
        double neto;     // the ticket's line, net
        double rebaja;   // the quote's line, with its VAT as the quote keeps the ticket's prices
        qint64 base;     // the last ticket's, in cents
    } casos[] = {{"BajaRedondeaArriba", 60.59, 42.80, 3537}, {"BajaRedondeaAbajo", 10.01, 7.29, 602}};
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QDate primero = kRetenidoDia.addDays(dia);
        a(primero, 10);
        auto d = documento("Ticket", {{"A1", 1, c.neto, 21}});
        escritorio_test::totales(d, false);
        const auto t = ventanaCobro(d, {{"Efectivo", std::llround(Basico::Numero_Tecleado(d.A_Pagar) * 100)}});
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        a(primero.addDays(1), 10);
        const auto p = pasa("Ticket", t.Numero, 2025, "Presupuesto");
        ASSERT_TRUE(p.ok);
        Universal::Origen_Paso o = escritorio_test::enEditor("Pres", p.Numero, QString());
        Universal::Linea& l = o.d.doc.Lineas.at(0);
        l[4] = Basico::Numero_SQL(c.rebaja);
        l[6] = Basico::Numero_SQL(Universal::Importe_Linea(c.rebaja, 1, 0));
        escritorio_test::totales(o.d, false);
        ASSERT_TRUE(escritorio_test::graba(o.d).ok);
        a(primero.addDays(2), 10);
        const auto u = pasa("Pres", p.Numero, 2025, "Ticket");
        ASSERT_TRUE(u.ok);
        dia += 4;
        // (each day's base by hour)
        const auto porHoras = [&primero] {
            std::vector<qint64> dias;
            auto db = Basico::abreVentas();
            EXPECT_TRUE(db);
            for (int k = 0; k < 3 && db; ++k) {
                dias.push_back(0);
                for (const EstVentasHoras::Fila& f : EstVentasHoras::Calcula_Estadistica(*db, QString(), primero.addDays(k), primero.addDays(k)).filas)
                    dias.back() += Cierre2::Centimos(Basico::Numero_Tecleado(f.Importe));
            }
            return dias;
        };
        const std::vector<qint64> horas = porHoras();
        ASSERT_EQ(horas.size(), 3u);
        auto ano = platform::Database::open(m_carpeta.file(QStringLiteral("2025.mdb")));
        ASSERT_TRUE(ano);
        const qint64 base = Cierre2::Centimos(ano->scalar(QStringLiteral("SELECT Importe FROM GralTicket WHERE Numero = ?"), {u.Numero}).toDouble());
        ano.reset();
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(horas[0] + horas[1] + horas[2], base);
        a(primero.addDays(3), 10);
        ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), u.Numero, QString(), 2025, Universal::Corrector_Tipo(QStringLiteral("Ticket"))).ok);
        EXPECT_EQ(porHoras(), horas) << "días antes del borrado";
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        qint64 devuelta = 0;
        for (const Ventas_Dia::Documento& d : Ventas_Dia::Lee(*db, primero.addDays(3), primero.addDays(4), std::nullopt, {}).Documentos)
            if (d.Tipo == QLatin1String("Ticket") && d.Numero == u.Numero)
                devuelta += d.Base;
        EXPECT_EQ(devuelta, -horas[2]) << "base del día del borrado";
    }
}

// "Pendientes de pago" lists each debt once, under the document that holds it, as the balance
// detail, the balance and the debtors list read it; the one listed takes its payment in its own
// window, a source whose debt went on refuses it.
TEST_F(VentaRetenidaTest, PendientesUnaVezEnSuTitular)
{
    struct Caso {
        const char* nombre;
        const char* inicio;   // an owed note, or a till ticket left owed ("Caja")
        std::vector<const char*> pasos;
        const char* listado;   // the document "Pendientes de pago" lists for it ("tipo número")
        // When given, the source's own window is then asked to take its 36.30 in cash: "" it
        // takes it (and nothing of it is listed after), else the holder its refusal names.
        const char* cobro = nullptr;
        std::vector<const char*> luego = {};   // passes of the last document after that
    } casos[] = {
        {"AlbaranFactura", "Alb", {"Factura"}, "Fact 1"},
        {"CajaFactura", "Caja", {"Factura"}, "Fact 2"},
        {"AlbaranPresupuestoFactura", "Alb", {"Presupuesto", "Factura"}, "Fact 3", "al presupuesto nº 1 del año 2025"},
        // A quote holds no debt: the note keeps it.
        {"AlbaranPresupuesto", "Alb", {"Presupuesto"}, "Alb 3"},
        // Nor does a purchase order made from the quote: the note keeps it and takes it.
        {"AlbaranPresupuestoPedido", "Alb", {"Presupuesto", "Pedido"}, "Alb 4", ""},
        // Taken on the note, the invoice made from the quote later owes nothing.
        {"AlbaranPresupuestoCobradoFactura", "Alb", {"Presupuesto"}, "Alb 5", "", {"Factura"}},
    };
    // What the balance detail, the balance and the debtors list read, as "tipo número".
    const auto detalle = [] {
        QStringList d;
        const Clientes::Detalle_Saldo s = Clientes::Lee_Saldo(dias_tienda::kCliente);
        for (const Clientes::Linea_Saldo& l : s.lineas)
            if (l.documento)
                d << l.concepto.section(u' ', 0, 0) + u' ' + l.concepto.section(u' ', -1);
        d.sort();
        return std::pair(d, std::llround(-s.total * 100));
    };
    const auto deudores = [] {
        for (const Clientes::Deudor& x : Clientes::Localiza_Deudores({}))
            if (x.nombre == dias_tienda::kCliente)
                return std::llround(-x.saldo * 100);
        return 0LL;
    };
    // (each row's debt stays listed under its holder through the rows after it)
    QStringList esperados;
    const auto comprueba = [&] {
        QStringList listados;
        for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
            Loc::Filtros f;
            f.Nombre_Form = QString::fromLatin1(tipo);
            f.Inicio = f.Fin = kRetenidoDia;
            f.Pendientes = true;
            for (const Loc::Fila& x : Loc::Localizar(f).filas)
                listados << QStringLiteral("%1 %2").arg(QLatin1String(tipo)).arg(x.Numero);
        }
        listados.sort();
        esperados.sort();
        EXPECT_EQ(listados, esperados);
        const auto [enDetalle, total] = detalle();
        EXPECT_EQ(enDetalle, esperados);
        EXPECT_EQ(total, saldo());
        EXPECT_EQ(deudores(), saldo());
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString t;
        qint32 n = 0;
        if (QLatin1String(c.inicio) == QLatin1String("Caja")) {
            t = QStringLiteral("Ticket");
            n = caja({{"A1", 1, 12.10}}, {{"Pendiente", 1210}});
        } else {
            std::tie(t, n) = fuente(c.inicio);
        }
        ASSERT_NE(n, 0);
        const QString tipoFuente = t;
        const qint32 numeroFuente = n;
        const auto pasaTodos = [&](const std::vector<const char*>& pasos) {
            for (const char* destino : pasos) {
                const auto r = pasa(t.toLatin1().constData(), n, 2025, destino);
                ASSERT_TRUE(r.ok) << destino;
                t = Universal::Destino_Pasar(QString::fromUtf8(destino))->Codigo;
                n = r.Numero;
            }
        };
        pasaTodos(c.pasos);
        esperados << QString::fromLatin1(c.listado);
        comprueba();
        if (!c.cobro)
            continue;
        const bool toma = *c.cobro == '\0';
        const qint64 saldoAntes = saldo();
        const qint64 cajaAntes = lee(kRetenidoDia).Caja;
        const auto r = pagaDespues(tipoFuente.toLatin1().constData(), numeroFuente, 2025, {{"Efectivo", 3630}}, std::nullopt, toma);
        EXPECT_EQ(r.ok, toma);
        if (toma) {
            esperados.removeOne(QString::fromLatin1(c.listado));
            EXPECT_EQ(saldo(), saldoAntes - 3630);
            EXPECT_EQ(lee(kRetenidoDia).Caja, cajaAntes + 3630);
        } else {
            EXPECT_EQ(r.error, kMsgRetenido.arg(QString::fromUtf8(c.cobro)));
            EXPECT_EQ(saldo(), saldoAntes);
            EXPECT_EQ(lee(kRetenidoDia).Caja, cajaAntes);
        }
        comprueba();
        pasaTodos(c.luego);
        comprueba();
        EXPECT_EQ(lee(kRetenidoDia).Caja, cajaAntes + (toma ? 3630 : 0));
    }
}

} // namespace

