// Links between documents and the customer's balance, on a new shop's defaults: every document
// made through the program's own saves, conversions, groupings, receipts and deletions, across a
// new year whose counters start again.
#include "dias_tienda_fixture.h"

#include "cash/Recibos.h"
#include "masters/Clientes_saldo.h"
#include "sales/Documento_Enviado.h"
#include "sales/Ventas_Dia.h"

namespace {

using dias_tienda::Cifras;
using dias_tienda::Dia;

const QString kEnlacesCliente = dias_tienda::kCliente;

class EnlacesSaldosTest : public dias_tienda::DiasTiendaTest {
protected:
    std::vector<QString> textos(const std::map<QString, QString>& importes) const
    {
        std::vector<QString> t;
        for (const QString& n : m_nombres)
            t.push_back(importes.count(n) ? importes.at(n) : QString());
        return t;
    }

    // A sale of one line at the till on `dia`, paid as the payment window's rows say; its number.
    qint32 caja(const QDate& dia, double precio, const std::map<QString, QString>& pagos)
    {
        platform::Clock::set(QDateTime(dia, QTime(10, 0)));
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = kEnlacesCliente;
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("1"), QString::number(precio, 'f', 2),
                          QString(), QString::number(precio, 'f', 2)};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        return qint32(leeNumero(dia.year(), QStringLiteral("SELECT MAX(Numero) FROM GralTicket")));
    }

    // A desk document of today saved through the payment window.
    Universal::Resultado_Documento cobrado(Universal::Documento_Grabar d, const std::map<QString, QString>& pagos)
    {
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        return escritorio_test::porVentanaCobro(d, m_nombres, textos(pagos));
    }

    // An invoice of one line of `precio` (VAT included) of today, through the payment window.
    qint32 factura(double precio, const std::map<QString, QString>& pagos)
    {
        auto d = escritorio_test::escritorio("Fact", "", {{"A1", 1, precio, 21}}, "Efectivo", false, true);
        return cobrado(d, pagos).Numero;
    }

    // The customer's tickets of year `ano` grouped into an invoice of today as the grouping
    // window makes it and opens the editor for it ("Facturar Iva Incluido" ticked), given a header
    // discount of `descuento`, paid through the payment window (no rows: saved as the editor
    // opens it, not collected).
    Universal::Resultado_Documento agrupa(int ano, const std::map<QString, QString>& pagos, double descuento = 0)
    {
        const auto pendientes = FactSer::Acota(ano, QStringLiteral("Ticket"), kEnlacesCliente);
        EXPECT_TRUE(pendientes);
        QStringList perdidos;
        const FactSer::Factura_Agrupada f =
            FactSer::Agrupa(ano, 1, pendientes.value_or(std::vector<FactSer::Pendiente> {}), true, &perdidos);
        EXPECT_TRUE(perdidos.isEmpty());
        EXPECT_TRUE(Universal::Abre_Documento(FactSer::Apertura_Factura(1), {}));
        auto d = escritorio_test::escritorio("Fact", "", {}, "Efectivo", false);
        d.Corrector = Universal::Estado().Corrector;
        d.doc.Lineas = f.Lineas;
        d.doc.Obra = f.Obra;
        d.Iva_Incluido = f.Iva_Incluido;
        d.Origenes = f.Origenes;
        if (descuento != 0) {
            d.doc.ImpTDescAbs = descuento;
            d.doc.TDescAbs = QStringLiteral("Cliente fiel");
        }
        escritorio_test::totales(d, false);
        if (pagos.empty()) {
            d.doc.Fecha = platform::Clock::today();
            return Universal::Graba_Documento(d);
        }
        return cobrado(d, pagos);
    }

    qint64 leeNumero(int ano, const QString& sql) const
    {
        auto db = platform::Database::open(m_carpeta.file(Basico::Nombre_Base_Ano(ano)));
        return db ? db->scalar(sql).toLongLong() : -1;
    }
    QString leeTexto(int ano, const QString& sql) const
    {
        auto db = platform::Database::open(m_carpeta.file(Basico::Nombre_Base_Ano(ano)));
        return db ? db->scalar(sql).toString() : QString();
    }
    // The stored balance in cents.
    qint64 saldo() const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("Ventas.mdb")));
        return db ? db->scalar(QStringLiteral("SELECT ROUND(Saldo * 100) FROM Clientes WHERE Nombre = ?"), {kEnlacesCliente}).toLongLong()
                  : -1;
    }
    // The balance detail opened: the balance it writes, which must be the one stored before; the
    // debtors list shows it too.
    void detalleIgual(qint64 esperado)
    {
        EXPECT_EQ(saldo(), esperado);
        const Clientes::Detalle_Saldo d = Clientes::Calcula_Saldo(kEnlacesCliente);
        EXPECT_TRUE(d.completo);
        EXPECT_EQ(std::llround(-d.total * 100), esperado);
        EXPECT_EQ(saldo(), esperado);
        qint64 lista = 0;   // (the list shows the balance with its sign turned)
        for (const Clientes::Deudor& x : Clientes::Localiza_Deudores({}))
            if (x.nombre == kEnlacesCliente)
                lista = -std::llround(x.saldo * 100);
        EXPECT_EQ(lista, esperado) << "deudores";
    }
    qint64 ventasDia(const QDate& dia) const
    {
        auto db = Basico::abreVentas();
        Ventas_Dia::Opciones o;
        o.Pagos = true;
        return db ? Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt, o).Total() : -1;
    }
};

// Tickets of 31/12 grouped into invoice 2 of the new year, whose counters started again: their
// link names that year, so invoice 2 of the year before is not theirs.
TEST_F(EnlacesSaldosTest, ElEnlaceNombraElAno)
{
    const QDate dic30(2026, 12, 30), dic31(2026, 12, 31), ene1(2027, 1, 1);
    platform::Clock::set(QDateTime(dic30, QTime(9, 0)));
    // (no document was numbered in 2025: the first save of 2026 asks nothing)
    ASSERT_EQ(factura(5.00, {{"Efectivo", "5.00"}}), 1);
    ASSERT_EQ(factura(7.00, {{"Efectivo", "7.00"}}), 2);
    caja(dic31, 10.00, {{"Efectivo", "10.00"}});
    caja(dic31, 38.40, {{"Efectivo", "50.00"}});
    EXPECT_EQ(ventasDia(dic31), 4840);

    // The new year's file and its counters back to zero, as the first till of the year does
    // when the user accepts.
    platform::Clock::set(QDateTime(ene1, QTime(9, 0)));
    {
        platform::MessageScript s;
        s.answer(platform::MsgResult::Yes);
        ASSERT_TRUE(Basico::Atiende_Ano_Nuevo());
        EXPECT_EQ(s.texts(), QStringList {QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los "
                                                         "contadores a cero?")});
    }
    ASSERT_EQ(factura(3.00, {{"Efectivo", "3.00"}}), 1);
    // (the tickets took it all: the payment window asks nothing, its cash row left empty)
    const auto g = agrupa(2026, {{"Efectivo", QString()}});
    ASSERT_TRUE(g.ok) << g.error.toStdString();
    ASSERT_EQ(g.Numero, 2);
    ASSERT_EQ(g.Ano, 2027);
    EXPECT_EQ(leeTexto(2026, QStringLiteral("SELECT group_concat(Envio, ' ') FROM GralTicket")),
              QStringLiteral("Fact-2-/2027/ Fact-2-/2027/"));

    struct Caso {
        const char* que;
        QDate dia;
        qint64 ventas;
    };
    const Caso dias[] = {{"the tickets on their day", dic31, 4840}, {"the grouped invoice left out", ene1, 300}};
    for (const Caso& c : dias) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(ventasDia(c.dia), c.ventas);
    }
    // Each invoice 2 finds its own sources only.
    const auto origen = Universal::Busca_Documento_Origen(QStringLiteral("Fact"), 2, QString(), 2027);
    ASSERT_TRUE(origen);
    EXPECT_EQ(origen->Texto(), QStringLiteral("Ticket.1"));
    EXPECT_EQ(origen->Ano, 2026);
    EXPECT_FALSE(Universal::Busca_Documento_Origen(QStringLiteral("Fact"), 2, QString(), 2026));

    // Deleting invoice 2 of 2026 leaves the links of 2027's invoice 2 alone: nothing to pass again.
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), 2, QString(), 2026, 0).ok);
    EXPECT_EQ(leeTexto(2026, QStringLiteral("SELECT group_concat(Envio, ' ') FROM GralTicket")),
              QStringLiteral("Fact-2-/2027/ Fact-2-/2027/"));
    EXPECT_TRUE(FactSer::Acota(2026, QStringLiteral("Ticket"), kEnlacesCliente).value().empty());
    EXPECT_EQ(ventasDia(dic31), 4840);
    // The deleted invoice's 7.00 goes back on the day of the deletion; its own day keeps it.
    EXPECT_EQ(ventasDia(dic30), 1200);
    EXPECT_EQ(ventasDia(ene1), 300 - 700);

    // Deleting 2027's invoice 2 gives its tickets back.
    ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), 2, QString(), 2027, 0).ok);
    EXPECT_EQ(FactSer::Acota(2026, QStringLiteral("Ticket"), kEnlacesCliente).value().size(), 2u);
}

// Invoices owed grouped into a receipt: grouping marks nothing and the debt stays; a receipt made
// by the converter marks its invoice with its number and year, the debt stays on the balance, and
// deleting the receipt takes the mark off so the invoice can be grouped again.
TEST_F(EnlacesSaldosTest, RecibosNoQuitanLaDeuda)
{
    platform::Clock::set(QDateTime(QDate(2025, 5, 14), QTime(9, 0)));
    const qint32 f1 = factura(121.00, {{"Pendiente", "121.00"}});
    const qint32 f2 = factura(60.50, {{"Pendiente", "60.50"}});
    detalleIgual(18150);

    const auto pendientes = Recibos::Facturas_Pendientes(2025, kEnlacesCliente);
    ASSERT_TRUE(pendientes);
    ASSERT_EQ(pendientes->size(), 2u);
    auto previo = Recibos::Agrupa_Facturas(*pendientes, 2025, QString());
    EXPECT_TRUE(previo.Origenes.empty());
    previo.recibo.Numero = QString::number(Recibos::Asigna_Numero());
    ASSERT_TRUE(Recibos::Graba_Recibo({-1, 2025, previo.Origenes}, previo.recibo).ok);
    EXPECT_EQ(Recibos::Facturas_Pendientes(2025, kEnlacesCliente)->size(), 2u);
    detalleIgual(18150);

    // The converter's receipt of the first invoice.
    Recibos::Recibo r = previo.recibo;
    r.Numero = QString::number(Recibos::Asigna_Numero());
    r.Importe = QStringLiteral("121.00");
    const auto grabado = Recibos::Graba_Recibo({-1, 2025, {{QStringLiteral("Fact"), f1, QString(), 2025}}}, r);
    ASSERT_TRUE(grabado.ok) << grabado.error.toStdString();
    EXPECT_EQ(leeTexto(2025, QStringLiteral("SELECT Envio FROM GralFact WHERE Numero = %1").arg(f1)),
              QStringLiteral("Rec-%1-/2025/").arg(grabado.Numero));
    EXPECT_EQ(Recibos::Facturas_Pendientes(2025, kEnlacesCliente)->size(), 1u);
    detalleIgual(18150);
    ASSERT_TRUE(Recibos::Eliminar(2025, grabado.Numero).ok);
    EXPECT_EQ(leeNumero(2025, QStringLiteral("SELECT COUNT(*) FROM GralFact WHERE Envio IS NULL")), 2);
    EXPECT_EQ(Recibos::Facturas_Pendientes(2025, kEnlacesCliente)->size(), 2u);
    detalleIgual(18150);
    Q_UNUSED(f2);
}

// A ticket paid partly in cash: the part owed stays on the balance when the detail is opened.
TEST_F(EnlacesSaldosTest, ElDetalleCuentaLaParteDebida)
{
    caja(QDate(2025, 5, 14), 30.25, {{"Efectivo", "10.00"}, {"Pendiente", "20.25"}});
    detalleIgual(2025);
    const Clientes::Detalle_Saldo d = Clientes::Calcula_Saldo(kEnlacesCliente);
    ASSERT_EQ(d.lineas.size(), 1u);
    EXPECT_EQ(d.lineas[0].concepto, QStringLiteral("Ticket  nº: 1"));
}

// A ticket with a part owed grouped with another into an invoice: the balance is what the invoice
// says is owed, never what the tickets took; deleting the invoice gives the tickets' debt back, and a
// ticket whose sale the invoice holds is not deleted. Given a header discount and saved as the
// editor opens it, the discount comes off what is owed; beyond it, the customer owes nothing and
// what the tickets took over the payable is given back in cash, as change. Each row groups on a
// day of its own, read by every reader then, and again once the invoice is deleted (nothing).
TEST_F(EnlacesSaldosTest, AgruparNoCuentaLaDeudaDosVeces)
{
    struct Caso {
        const char* que;
        std::map<QString, QString> pagos;
        double descuento;   // the invoice's header discount
        qint64 saldo;
        Dia dia;            // what its day sold and took
    };
    const Caso casos[] = {
        // (what the tickets took is shown apart: the window asks their 5.00 owed)
        {"the window as it proposes: the 5.00 owed", {{"Pendiente", "5.00"}}, 0, 500, {}},
        {"the window takes the 5.00", {{"Efectivo", "5.00"}}, 0, 0, {.Efectivo = 500, .Pendiente = -500}},
        {"the window takes the 5.00 by card", {{"Tarjeta", "5.00"}}, 0, 0, {.Tarjeta = 500, .Pendiente = -500}},
        {"no window: saved as the editor opens it", {}, 0, 500, {}},
        {"no window, 3.00 off: 2.00 owed", {}, 3.00, 200, {.Venta = -300, .Pendiente = -300}},
        {"no window, 5.00 off: nothing owed", {}, 5.00, 0, {.Venta = -500, .Pendiente = -500}},
        {"no window, 6.00 off: 1.00 given back", {}, 6.00, 0, {.Venta = -600, .Efectivo = -100, .Pendiente = -500}},
    };
    const QDate dia(2025, 5, 14);
    caja(dia, 10.00, {{"Efectivo", "10.00"}});
    const qint32 t2 = caja(dia, 8.00, {{"Efectivo", "3.00"}, {"Pendiente", "5.00"}});
    detalleIgual(500);
    const Cifras primero = lee(dia);
    EXPECT_EQ(primero, (Dia {.Venta = 1800, .Efectivo = 1300, .Pendiente = 500}.Cifras_Esperadas()));
    QDate otro = dia;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        otro = otro.addDays(1);
        platform::Clock::set(QDateTime(otro, QTime(11, 0)));
        const auto g = agrupa(2025, c.pagos, c.descuento);
        ASSERT_TRUE(g.ok) << g.error.toStdString();
        detalleIgual(c.saldo);
        EXPECT_EQ(lee(otro), c.dia.Cifras_Esperadas());
        EXPECT_EQ(lee(dia), primero);
        // The ticket whose sale the invoice holds: refused by the desk and by the till.
        const QString mensaje = QStringLiteral("No se puede eliminar: este documento se pasó a la factura nº %1 del año 2025, "
                                               "que sigue llevando su venta. Elimine antes ese documento. No se ha borrado nada.")
                                    .arg(g.Numero);
        EXPECT_EQ(Universal::Borra_Documento(QStringLiteral("Ticket"), t2, QString(), 2025, -1).error, mensaje);
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = t2;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(Tactil::Elimina_Ticket(t).error, mensaje);
        EXPECT_EQ(leeNumero(2025, QStringLiteral("SELECT COUNT(*) FROM GralTicket")), 2);
        detalleIgual(c.saldo);
        // Saved again at the till: refused, naming the invoice that holds it; the balance does not move.
        EXPECT_EQ(Tactil::Graba_Ticket(t, t.FPago, 0).error,
                  Tactil::kMsgTicketRetenido.arg(QStringLiteral("a la factura nº %1 del año 2025").arg(g.Numero)));
        detalleIgual(c.saldo);
        // The invoice reopened and paid at the desk, what it owes now in cash: nothing owed.
        if (c.saldo != 0) {
            auto d = escritorio_test::enEditor("Fact", g.Numero, QString());
            d.d.Cobrado = false;
            escritorio_test::totales(d.d, false);
            const auto pagado = cobrado(d.d, {{"Efectivo", Basico::Importe_SQL(double(c.saldo) / 100)}});
            ASSERT_TRUE(pagado.ok) << pagado.error.toStdString();
            detalleIgual(0);
        }
        // Deleted: the tickets hold their sale and their debt again, and the day books nothing.
        ASSERT_TRUE(Universal::Borra_Documento(QStringLiteral("Fact"), g.Numero, QString(), 2025, 0).ok);
        detalleIgual(500);
        EXPECT_EQ(lee(otro), Cifras());
        EXPECT_EQ(lee(dia), primero);
    }
    arrancaSinCambios();
}

// A ticket with a part owed passed on: the new document holds the debt, once, whatever it is;
// deleted, the ticket holds it again. Moved to another number, the ticket's link follows it.
TEST_F(EnlacesSaldosTest, PasarLlevaLaDeuda)
{
    const QDate dia(2025, 5, 14);
    const qint32 t = caja(dia, 8.00, {{"Efectivo", "3.00"}, {"Pendiente", "5.00"}});
    detalleIgual(500);
    for (const char* destino : {"Factura", "Albarán", "Presupuesto"}) {
        SCOPED_TRACE(destino);
        platform::Clock::set(QDateTime(dia.addDays(1), QTime(12, 0)));
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", t, QString()),
                                                    {QString::fromUtf8(destino), QString(), true});
        ASSERT_TRUE(paso.ok) << paso.error.toStdString();
        EXPECT_EQ(Universal::Lee_Enlace(paso.Envio).Ano, std::optional<int>(2025));
        detalleIgual(500);
        ASSERT_TRUE(Universal::Borra_Documento(paso.Abre.Nombre_Form, paso.Numero, QString(), 2025, Universal::Corrector_Tipo(paso.Abre.Nombre_Form)).ok);
        EXPECT_EQ(leeNumero(2025, QStringLiteral("SELECT COUNT(*) FROM GralTicket WHERE Envio IS NULL")), 1);
        detalleIgual(500);
    }
    // The invoice re-saved under another number: the ticket's link names it there.
    const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor("Ticket", t, QString()),
                                                {QStringLiteral("Factura"), QString(), true});
    ASSERT_TRUE(paso.ok) << paso.error.toStdString();
    auto f = escritorio_test::enEditor("Fact", paso.Numero, QString());
    f.d.doc.Numero = 7;
    escritorio_test::totales(f.d, false);
    ASSERT_TRUE(escritorio_test::graba(f.d).ok);
    EXPECT_EQ(leeTexto(2025, QStringLiteral("SELECT Envio FROM GralTicket WHERE Numero = %1").arg(t)), QStringLiteral("Fact-7-/2025/"));
    detalleIgual(500);
}

} // namespace
