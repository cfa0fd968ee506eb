// Races of two and three processes on one data folder, each a window saving from the copy it read
// before the others saved: deletions, payments, corrections and receipts of an owed invoice;
// deletions at the till and the desk, payments, grown lines (through the payment window or
// printed), conversions and groupings of an owed ticket; edits of a payment on account and new
// ones; a voucher's window against its redemption at the till and at the desk; and customer and
// article card edits. Seeded rounds pick the operations; after each round every
// acknowledged save and deletion holds, every refusal has its message, and stock, the balance, the
// record of the day and the voucher follow a model in whole cents and units. A few rounds run in
// `make test`; a longer run (about a second a round):
//   VENDARO_COPIAS_RONDAS=200 build/bin/test_cash --gtest_filter='CopiasCarreras*'
// (VENDARO_COPIAS_SEMILLA=N picks the seed); a failure prints its seed and round.
#include "copias_fixture.h"

#include <iostream>
#include <random>

#include "cash/Recibos.h"
#include "documents/carrera_fixture.h"
#include "sales/Documento_Enviado.h"

namespace {

using copias::CopiasTest;
using copias::Salida;

const char* const kCopiasCarpeta = "VENDARO_COPIAS_CARPETA";
const char* const kCopiasModo = "VENDARO_COPIAS_MODO";
const char* const kCopiasObjetos = "VENDARO_COPIAS_OBJETOS";

// What a round works on: the owed invoice and ticket, the payment on account, the voucher, and
// the round's number for the cards' values.
struct Objetos {
    qint32 factura = 0;
    qint32 ticket = 0;
    qint32 entrega = 0;
    Vales::Vale_Elegido vale;
    int ronda = 0;
    QString texto() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(factura).arg(ticket).arg(entrega).arg(vale.ID).arg(vale.Numero).arg(ronda);
    }
    static Objetos De(const QString& texto)
    {
        const QStringList p = texto.split(u' ');
        Objetos o;
        o.factura = p.value(0).toInt();
        o.ticket = p.value(1).toInt();
        o.entrega = p.value(2).toInt();
        o.vale = {p.value(3).toInt(), 2025, p.value(4).toInt(), 5.0};
        o.ronda = p.value(5).toInt();
        return o;
    }
};

std::vector<QString> copiasTextos(const std::vector<QString>& nombres, const std::map<QString, qint64>& importes)
{
    std::vector<QString> t;
    for (const QString& n : nombres)
        t.push_back(importes.count(n) ? Basico::Importe_SQL(double(importes.at(n)) / 100) : QString());
    return t;
}

// An operation of a window: reading its copy, then its save.
struct Operacion {
    std::function<bool()> lee;
    std::function<Salida()> guarda;
};

QString copiasTelefono(int ronda)
{
    return QStringLiteral("958%1").arg(ronda, 6, 10, QLatin1Char('0'));
}
QString copiasPoblacion(int ronda)
{
    return QStringLiteral("Pueblo %1").arg(ronda);
}
QString copiasConcepto(int ronda)
{
    return QStringLiteral("Arandela %1").arg(ronda);
}
double copiasPrecio(int ronda)
{
    return 10 + (ronda % 9) + 0.5;
}

// The operations by name:
//  "borraF", "cobraF" (the payment window takes its 12.10 in cash), "corrigeF" (a remark),
//  "reciboF" (a receipt the converter makes of it): the desk on the invoice;  "borraT", "cobraT" (its 12.10 in cash), "lineaT" (one more R1 at 5.00, all
//  owed through its payment window), "imprimeT" (one more R1 at 5.00, printed without the payment
//  window): a till on the ticket;  "borraEscT", "pasaT" (into an invoice), "agrupaT" (grouped
//  into an invoice left owed): the desk on the ticket;  "entrega20", "entrega30": the payment on
//  account made that;  "entregaNueva": a new payment on account of 7.00;  "valeVentana": the
//  voucher window accepted unchanged;  "canjeaV": a till sells one R1 at 5.00 for the voucher;
//  "canjeaVE": the desk's payment window sells one R1 (6.05) for the voucher and 1.05 in cash;
//  "telefono", "poblacion": the customer card;  "precio", "nombre": the article card.
Operacion copiasOperacion(const QString& modo, const Objetos& o, const std::vector<QString>& nombres)
{
    Operacion op;
    if (modo.endsWith(u'F')) {
        auto copia = std::make_shared<Universal::Documento_Grabar>();
        auto recibo = std::make_shared<Recibos::Recibo_Previo>();
        op.lee = [=] {
            *copia = copias::Copia_Editor("Fact", o.factura);
            // The receipt window as the converter fills it from the invoice shown.
            if (modo == QLatin1String("reciboF")) {
                const auto pendientes = Recibos::Facturas_Pendientes(2025, copias::kCliente);
                if (!pendientes)
                    return false;
                std::vector<Recibos::Factura_Pendiente> suya;
                for (const auto& f : *pendientes)
                    if (f.Numero == o.factura)
                        suya.push_back(f);
                *recibo = Recibos::Agrupa_Facturas(suya, 2025, QString());
                recibo->recibo.Numero = QString::number(Recibos::Asigna_Numero());
                recibo->Origenes = {{QStringLiteral("Fact"), o.factura, QString(), 2025, copia->Sello_Leido}};
            }
            return copia->ID_Actual == o.factura;
        };
        op.guarda = [=]() -> Salida {
            if (modo == QLatin1String("reciboF")) {
                const auto r = Recibos::Graba_Recibo({-1, 2025, recibo->Origenes}, recibo->recibo);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("borraF")) {
                const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), o.factura, QString(), 2025, 1, copia->Sello_Leido);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("cobraF"))
                return copias::Cobra_En_Ventana(*copia, nombres, copiasTextos(nombres, {{"Efectivo", 1210}}));
            Universal::Documento_Grabar d = *copia;
            d.doc.Observaciones = QStringLiteral("Corregida");
            escritorio_test::totales(d, false);
            const auto r = Universal::Graba_Documento(d);
            return {r.ok, r.error};
        };
        return op;
    }
    if (modo.endsWith(u'T')) {
        // What the till shows and what the desk's editor holds of the ticket.
        auto t = std::make_shared<Tactil::Ticket>();
        auto copia = std::make_shared<Universal::Documento_Grabar>();
        auto pendientes = std::make_shared<std::vector<FactSer::Pendiente>>();
        op.lee = [=] {
            *t = copias::Copia_Caja(o.ticket);
            *copia = copias::Copia_Editor("Ticket", o.ticket, 2025, t->Serie);
            if (modo == QLatin1String("agrupaT"))
                *pendientes = FactSer::Acota(2025, QStringLiteral("Ticket"), copias::kCliente).value_or(std::vector<FactSer::Pendiente>());
            return t->ID == o.ticket && copia->ID_Actual == o.ticket;
        };
        op.guarda = [=]() -> Salida {
            if (modo == QLatin1String("borraT")) {
                const auto r = Tactil::Elimina_Ticket(*t);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("cobraT")) {
                t->Cobro.Limpia();
                t->Cobro.Pon(1, QStringLiteral("Efectivo"), 12.10);
                const auto r = Tactil::Graba_Ticket(*t, QStringLiteral("Efectivo"), 0);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("imprimeT")) {
                copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
                const auto r = Tactil::Graba_Para_Imprimir(*t);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("borraEscT")) {
                const auto r = Universal::Borra_Documento(QStringLiteral("Ticket"), o.ticket, t->Serie, 2025,
                                                          Universal::Corrector_Tipo(QStringLiteral("Ticket")), copia->Sello_Leido);
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("pasaT")) {
                const auto r = Universal::Pasa_Documento({*copia, {}}, {QStringLiteral("Factura"), QString(), true});
                return {r.ok, r.error};
            }
            if (modo == QLatin1String("agrupaT")) {
                FactSer::Factura_Agrupada agrupada;
                for (const FactSer::Pendiente& p : *pendientes)
                    if (p.Numero == o.ticket && p.Serie == t->Serie && !FactSer::Pasa_Documento_A_Factura(2025, 1, p, true, agrupada))
                        return {false, QStringLiteral("no agrupado")};
                auto f = dias_tienda::DiasTiendaTest::documento("Fact", {});
                f.doc.Numero = qint32(Universal::Numero_Propuesto(QStringLiteral("Fact"), QString()));
                f.doc.Lineas = agrupada.Lineas;
                f.Iva_Incluido = agrupada.Iva_Incluido;
                f.Origenes = agrupada.Origenes;
                // (the grouping window's invoice holds its stock through its sources)
                f.Corrector = 0;
                return copias::Cobra_En_Ventana(f, nombres, copiasTextos(nombres, {{"Pendiente", 1210}}));
            }
            copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
            return copias::Cobra_En_Caja(*t, nombres, copiasTextos(nombres, {{"Pendiente", 1710}}));
        };
        return op;
    }
    if (modo == QLatin1String("entregaNueva")) {
        op.lee = [] { return true; };
        op.guarda = []() -> Salida {
            const auto fallo = Entregas::Graba_Entrega({}, {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
                                                            QStringLiteral("7,00")});
            return {!fallo, fallo.value_or(QString())};
        };
        return op;
    }
    if (modo.startsWith(QLatin1String("entrega"))) {
        auto leida = std::make_shared<Entregas::Estado>();
        op.lee = [=] {
            const auto e = Entregas::Lee_Entrega(o.entrega, 2025);
            *leida = {o.entrega, 2025, e.value_or(Entregas::Entrega())};
            return e.has_value();
        };
        op.guarda = [=]() -> Salida {
            Entregas::Entrega e = leida->anterior;
            e.importe = modo.mid(7) + QStringLiteral(",00");
            const auto fallo = Entregas::Graba_Entrega(*leida, e);
            return {!fallo, fallo.value_or(QString())};
        };
        return op;
    }
    if (modo == QLatin1String("valeVentana")) {
        auto leido = std::make_shared<std::optional<Vales::Vale>>();
        op.lee = [=] {
            *leido = Vales::Lee_Vale(2025, o.vale.ID);
            return leido->has_value();
        };
        op.guarda = [=]() -> Salida {
            const Vales::Vale& v = **leido;
            const Vales::Cajas cajas {QString::number(v.Numero), QStringLiteral("15/05/2025"), v.Cliente, QStringLiteral("5,00"), QString()};
            const auto r = Vales::Graba_Vale(2025, v.ID, Vales::Desde_Cajas(cajas, std::nullopt), *leido);
            return {r.ok, r.error};
        };
        return op;
    }
    if (modo == QLatin1String("canjeaVE")) {
        auto d = std::make_shared<Universal::Documento_Grabar>();
        op.lee = [=] {
            *d = dias_tienda::DiasTiendaTest::documento("Fact", {{"R1", 1, 5, 21}});
            // (the number the editor proposes on opening)
            d->doc.Numero = qint32(Universal::Numero_Propuesto(QStringLiteral("Fact"), QString()));
            d->Vales = {o.vale};
            return true;
        };
        op.guarda = [=] { return copias::Cobra_En_Ventana(*d, nombres, copiasTextos(nombres, {{"Vale", 500}, {"Efectivo", 105}})); };
        return op;
    }
    if (modo == QLatin1String("canjeaV")) {
        auto t = std::make_shared<Tactil::Ticket>();
        op.lee = [=] {
            t->Filas_Visibles = 8;
            Tactil::Restaura(*t);
            t->Cliente = copias::kCliente;
            copias::Linea_Caja(*t, copias::kArticulo, 1, 5);
            return true;
        };
        op.guarda = [=] { return copias::Cobra_En_Caja(*t, nombres, copiasTextos(nombres, {{"Vale", 500}}), o.vale); };
        return op;
    }
    if (modo == QLatin1String("telefono") || modo == QLatin1String("poblacion")) {
        auto leido = std::make_shared<std::optional<Clientes::Cliente>>();
        op.lee = [=] {
            *leido = Clientes::Lee_Cliente(QStringLiteral("1"));
            return leido->has_value();
        };
        op.guarda = [=]() -> Salida {
            Clientes::Cliente c = **leido;
            if (modo == QLatin1String("telefono"))
                c.pon(QStringLiteral("Tfno1"), copiasTelefono(o.ronda));
            else
                c.pon(QStringLiteral("Población"), copiasPoblacion(o.ronda));
            const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("1"), true, {}, {}, *leido);
            return {!fallo, fallo ? fallo->mensaje : QString()};
        };
        return op;
    }
    auto ficha = std::make_shared<Arts::Ficha>();
    op.lee = [=] {
        *ficha = copias::Ficha_Articulo(copias::kArticulo);
        return ficha->CodInt_Actual > 0;
    };
    op.guarda = [=]() -> Salida {
        if (modo == QLatin1String("precio")) {
            const double p = copiasPrecio(o.ronda);
            ficha->precios.Pon_Nivel(1, Basico::Numero_SQL(p), Basico::Numero_SQL(Monedas::Redondea_Decimales(p * 1.21, 2)));
        } else {
            ficha->concepto = copiasConcepto(o.ronda);
        }
        QString error;
        const bool ok = Arts::alta(*ficha, &error);
        return {ok, error};
    };
    return op;
}

} // namespace

// Run by the races below in a process of its own: reads its copy, then, let go with the others,
// saves; it writes GRABADO or the message it was given.
TEST(CopiasProcesos, DISABLED_Opera)
{
    carrera::Hijo hijo(kCopiasCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the races of older copies";
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Carga_Impuestos();
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    const std::vector<QString> nombres = Cobro::Carga_Formas_Pago().Nombres;
    Operacion op = copiasOperacion(qEnvironmentVariable(kCopiasModo), Objetos::De(qEnvironmentVariable(kCopiasObjetos)), nombres);
    ASSERT_TRUE(op.lee());
    hijo.listo();
    const Salida s = op.guarda();

    hijo.cuenta(s.ok, s.error, "GRABADO");
}

namespace {

const QDate kCarrerasDia(2025, 5, 15);

class CopiasCarrerasTest : public CopiasTest {
protected:
    // The round's documents, payment on account and voucher, made through the program's saves.
    Objetos prepara(int ronda)
    {
        a(kCarrerasDia, 10);
        Objetos o;
        o.ronda = ronda;
        o.factura = ventanaCobro(documento("Fact", {{"R1", 1, 10, 21}}), {{"Pendiente", 1210}}).Numero;
        o.ticket = caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}});
        EXPECT_EQ(Entregas::Graba_Entrega({}, {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"),
                                               QStringLiteral("10,00")}),
                  std::nullopt);
        o.entrega = copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), QStringLiteral("SELECT MAX(ID) FROM Entregas_Saldo")).toInt();
        o.vale = vale(500);
        // The receipts' counter as the receipt window's first opening adds it (a write the
        // windows' reads then need not make while the round holds the folder).
        Recibos::Asigna_Numero();
        return o;
    }
    qint64 saldoGuardado() const { return copias::Saldo_Y_Detalle().first; }

    // One round: the operations at once, then every check; false when one failed.
    bool ronda(int n, const std::vector<QString>& modos)
    {
        const Objetos o = prepara(n);
        const int existencias0 = existencias().toInt();
        const qint64 saldo0 = saldoGuardado();
        std::vector<QHash<QString, QString>> entornos;
        for (const QString& m : modos)
            entornos.push_back({{kCopiasCarpeta, m_carpeta.path()}, {kCopiasModo, m}, {kCopiasObjetos, o.texto()}});
        const auto salidas = carrera::Varios_A_La_Vez(m_carpeta.path(), "CopiasProcesos.DISABLED_Opera", entornos);
        if (salidas.size() != modos.size())
            return false;
        std::map<QString, int> ganadas;   // by operation
        const auto gana = [&](const char* m) { return ganadas[QString::fromLatin1(m)]; };
        const QString serieT = Lee_Serie_Ticket(o.ticket);
        // The invoice the ticket was passed or grouped into, when one was.
        std::optional<Universal::Documento_Nombrado> destinoT;
        if (auto db = Basico::abreVentas(); db && db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2025)), QStringLiteral("ano")))
            destinoT = Universal::Venta_Pasada(*db, QStringLiteral("ano"), QStringLiteral("Ticket"), o.ticket, serieT, 2025);
        const QString entregaCambiada = QStringLiteral("La entrega de %1 ha cambiado desde que la abrió (").arg(copias::kCliente);
        for (std::size_t i = 0; i < salidas.size(); ++i) {
            const QString salida = QString::fromUtf8(salidas[i]);
            const QString& m = modos[i];
            if (salida.contains(QLatin1String("GRABADO"))) {
                ++ganadas[m];
                continue;
            }
            QStringList validos;
            if (m.endsWith(u'F'))
                validos << Universal::Mensaje_Eliminado(QStringLiteral("Fact"), o.factura, QString())
                        << Universal::Nombre_Documento(QStringLiteral("Fact"), o.factura, QString())
                               + QStringLiteral(" ya se ha eliminado desde que la abrió.")
                        << Universal::Mensaje_Cambiado(QStringLiteral("Fact"), o.factura, QString())
                        << Universal::Nombre_Documento(QStringLiteral("Fact"), o.factura, QString())
                               + QStringLiteral(" ya se ha cobrado desde que la abrió (Efectivo 12.10): no se ha vuelto a "
                                                "cobrar. Vuelva a abrirla.");
            else if (m.endsWith(u'T'))
                validos << Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), o.ticket, serieT)
                        << Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT)
                               + QStringLiteral(" ya se ha eliminado desde que lo abrió.")
                        << Universal::Mensaje_Cambiado(QStringLiteral("Ticket"), o.ticket, serieT)
                        << Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT)
                               + QStringLiteral(" ya se ha cobrado desde que lo abrió (Efectivo 12.10): no se ha vuelto a "
                                                "cobrar. Vuelva a abrirlo.");
            if (m.endsWith(u'T') && destinoT)
                validos << Tactil::kMsgTicketRetenido.arg(destinoT->Texto()) << Universal::Mensaje_Venta_Pasada(*destinoT)
                        << Universal::kMsgDocOrigenPasado.arg(Universal::Nombre_Documento(QStringLiteral("Ticket"), o.ticket, serieT));
            else if (m == QLatin1String("canjeaVE"))
                validos << Universal::kMsgDocValeCanjeado.arg(o.vale.Numero);
            else if (m.startsWith(QLatin1String("entrega")))
                for (const char* importe : {"20.00", "30.00"})
                    validos << entregaCambiada + QStringLiteral("importe %1): no se ha guardado. Vuelva a abrirla.").arg(QLatin1String(importe));
            else if (m == QLatin1String("valeVentana"))
                validos << QStringLiteral("El vale %1 ha cambiado desde que lo abrió (canjeado el 15/05/2025): no se ha guardado. "
                                          "Vuelva a abrirlo.")
                               .arg(o.vale.Numero);
            else if (m == QLatin1String("canjeaV"))
                validos << Tactil::kMsgValeCanjeado.arg(o.vale.Numero);
            EXPECT_TRUE(std::any_of(validos.begin(), validos.end(), [&](const QString& v) { return salida.contains(v); }))
                << m.toStdString() << ": " << salida.toStdString();
        }
        // Of the saves from copies of one thing, the first goes through and the others are refused.
        const auto presentes = [&](std::initializer_list<const char*> grupo) {
            int n = 0;
            for (const char* g : grupo)
                n += int(std::count(modos.begin(), modos.end(), QString::fromLatin1(g)));
            return n;
        };
        const auto ganadasDe = [&](std::initializer_list<const char*> grupo) {
            int n = 0;
            for (const char* g : grupo)
                n += gana(g);
            return n;
        };
        for (const auto& grupo : {std::initializer_list<const char*> {"borraF", "cobraF", "corrigeF", "reciboF"},
                                  std::initializer_list<const char*> {"borraT", "cobraT", "lineaT", "imprimeT", "borraEscT", "pasaT",
                                                                      "agrupaT"},
                                  std::initializer_list<const char*> {"entrega20", "entrega30"},
                                  std::initializer_list<const char*> {"canjeaV", "canjeaVE"}})
            EXPECT_EQ(ganadasDe(grupo), std::min(presentes(grupo), 1)) << *grupo.begin();
        for (const char* carta : {"telefono", "poblacion", "precio", "nombre", "entregaNueva"})
            EXPECT_EQ(gana(carta), presentes({carta})) << carta;

        // The invoice.
        const bool facturaBorrada = gana("borraF") > 0;
        EXPECT_EQ(guardados("Fact", o.factura), facturaBorrada ? 0 : 1);
        const bool facturaCobrada = gana("cobraF") > 0;
        // On a receipt: marked with it, its debt still owed.
        if (!facturaBorrada)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Envio, '') FROM GralFact WHERE Numero = ?",
                                      {o.factura})
                          .startsWith(QLatin1String("Rec")),
                      gana("reciboF") > 0);
        if (!facturaBorrada)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Observaciones, '') FROM GralFact WHERE Numero = ?",
                                      {o.factura}),
                      gana("corrigeF") ? "Corregida" : "");
        // The ticket.
        const bool ticketBorrado = gana("borraT") + gana("borraEscT") > 0;
        EXPECT_EQ(guardados("Ticket", o.ticket), ticketBorrado ? 0 : 1);
        const bool ticketCobrado = gana("cobraT") > 0;
        const bool ticketAmpliado = gana("lineaT") + gana("imprimeT") > 0;
        // Passed or grouped: an invoice holds its sale and its debt.
        const bool ticketPasado = gana("pasaT") + gana("agrupaT") > 0;
        EXPECT_EQ(destinoT.has_value(), ticketPasado);
        if (!ticketBorrado)
            EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                                      "SELECT ROUND(TotalMon1 * 100) FROM GralTicket WHERE Numero = ?", {o.ticket})
                          .toDouble(),
                      ticketAmpliado ? 1710 : 1210);
        // The payment on account.
        qint64 entrega = 1000;
        if (gana("entrega20"))
            entrega = 2000;
        if (gana("entrega30"))
            entrega = 3000;
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT ROUND(Importe * 100) FROM Entregas_Saldo WHERE ID = ?",
                                  {o.entrega})
                      .toDouble(),
                  double(entrega));
        // The voucher: redeemed once, by the sale that took it.
        const int canjes = gana("canjeaV") + gana("canjeaVE");
        EXPECT_EQ(Vales::Lee_Vale(2025, o.vale.ID).value_or(Vales::Vale()).FEfecto, canjes ? "20250515" : "");
        // The cards: each change acknowledged holds.
        const auto cliente = Clientes::Lee_Cliente(QStringLiteral("1"));
        if (gana("telefono"))
            EXPECT_EQ(cliente->texto(QStringLiteral("Tfno1")), copiasTelefono(n));
        if (gana("poblacion"))
            EXPECT_EQ(cliente->texto(QStringLiteral("Población")), copiasPoblacion(n));
        const auto articulo = Arts::Lee_Articulo(*Arts::Busca_Articulo(true, copias::kArticulo));
        if (gana("precio"))
            EXPECT_DOUBLE_EQ(articulo->value("pvpmon1").toDouble(), copiasPrecio(n));
        if (gana("nombre"))
            EXPECT_EQ(articulo->value("concepto").toString(), copiasConcepto(n));

        // Stock in units and balance in cents, as the model says.
        const int existencias1 =
            existencias0 + (facturaBorrada ? 1 : 0) + (ticketBorrado ? 1 : 0) - (ticketAmpliado ? 1 : 0) - canjes;
        EXPECT_EQ(existencias().toInt(), existencias1);
        const qint64 saldo1 = saldo0 - (facturaBorrada || facturaCobrada ? 1210 : 0) - (ticketBorrado || ticketCobrado ? 1210 : 0)
                              + (ticketAmpliado ? 500 : 0) + (1000 - entrega) - 700 * gana("entregaNueva");
        const auto [saldo, detalle] = copias::Saldo_Y_Detalle();
        EXPECT_EQ(saldo, saldo1);
        EXPECT_EQ(saldo, detalle);
        const auto [registro, guardados] = copias::Registro_De_Dias(kCarrerasDia, kCarrerasDia);
        EXPECT_EQ(registro, guardados);
        return !::testing::Test::HasFailure();
    }
    static QString Lee_Serie_Ticket(qint32 numero)
    {
        return copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), "SELECT COALESCE(Serie, '') FROM GralTicket WHERE Numero = ?", {numero});
    }
};

TEST_F(CopiasCarrerasTest, VentanasQueGuardanDesdeCopiasAnteriores)
{
    static const char* const kModos[] = {"borraF",    "cobraF",   "corrigeF",  "reciboF", "borraT",    "cobraT",       "lineaT",
                                         "imprimeT",  "borraEscT", "pasaT",    "agrupaT",   "entrega20",    "entrega30",
                                         "entregaNueva", "valeVentana", "canjeaV", "canjeaVE", "telefono", "poblacion",
                                         "precio",    "nombre"};
    static const char* const kTarjetas[] = {"telefono", "poblacion", "precio", "nombre"};
    const int rondas = qEnvironmentVariableIsSet("VENDARO_COPIAS_RONDAS") ? qEnvironmentVariableIntValue("VENDARO_COPIAS_RONDAS") : 12;
    // (the suite's run always plays the same rounds; a longer run asked for picks its seed)
    const unsigned semilla = qEnvironmentVariableIsSet("VENDARO_COPIAS_SEMILLA") ? qEnvironmentVariable("VENDARO_COPIAS_SEMILLA").toUInt()
                             : qEnvironmentVariableIsSet("VENDARO_COPIAS_RONDAS") ? std::random_device {}()
                                                                                 : 1u;
    std::mt19937 azar(semilla);
    // The first rounds: what the measures found, then chosen at random.
    const std::vector<std::vector<QString>> fijas = {{"borraF", "cobraF"}, {"borraT", "cobraT", "lineaT"},
                                                     {"entrega20", "entrega30"}, {"valeVentana", "canjeaV", "canjeaVE"},
                                                     {"telefono", "poblacion", "borraF"}, {"precio", "nombre", "lineaT"},
                                                     {"pasaT", "borraEscT", "imprimeT"}, {"agrupaT", "cobraT", "entregaNueva"},
                                                     {"reciboF", "borraF", "corrigeF"}};
    for (int n = 0; n < rondas; ++n) {
        std::vector<QString> modos;
        if (n < int(fijas.size())) {
            modos = fijas[n];
        } else {
            const int cuantos = 2 + int(azar() % 2);
            while (int(modos.size()) < cuantos) {
                const QString m = QString::fromLatin1(kModos[azar() % std::size(kModos)]);
                // A card's change is made once a round.
                if (std::find(std::begin(kTarjetas), std::end(kTarjetas), m) != std::end(kTarjetas)
                    && std::find(modos.begin(), modos.end(), m) != modos.end())
                    continue;
                modos.push_back(m);
            }
        }
        const QString lista = modos.size() == 2 ? modos[0] + u' ' + modos[1] : modos[0] + u' ' + modos[1] + u' ' + modos[2];
        SCOPED_TRACE(QStringLiteral("semilla %1 ronda %2: %3").arg(semilla).arg(n).arg(lista).toStdString());
        if (!ronda(n, modos)) {
            std::cerr << "VENDARO_COPIAS_SEMILLA=" << semilla << " VENDARO_COPIAS_RONDAS=" << (n + 1) << " repite el fallo (ronda " << n
                      << ": " << lista.toStdString() << ")\n";
            return;
        }
    }
}

} // namespace
