// A window saves from a copy read before another till deleted, paid, redeemed or changed what it
// shows: the save is refused with what happened (or writes only what the window changed), nothing
// else is written, and the record, the balance, the stock and the vouchers follow what is stored.
#include "copias_fixture.h"

#include <functional>
#include <memory>

#include "shops/Tiendas.h"

namespace {

using copias::CopiasTest;
using copias::Salida;

// The cases split their steps over these two days, and the runner compares the money of both, so a
// refused save that booked something on either day would show.
const QDate kCopiasD14(2025, 5, 14);
const QDate kCopiasD15(2025, 5, 15);

// A case: everything up to the save from the older copy, which it hands back with the message it
// must be told ("" when it is saved) and what must hold afterwards.
struct Segunda {
    // Runs after the function that built the case has returned, so it must own what it uses: the
    // copies are captured by value or through a shared pointer, and only the fixture by reference.
    std::function<Salida()> guarda;
    // Also chooses the branch in copiasAntiguasJuega: empty expects a successful save, anything
    // else expects a refusal with exactly this text.
    QString mensaje;
    std::function<void()> comprueba;
};

// The save from the older copy played and checked: told its message when refused, with nothing
// else written (no day's money, stock, stored balance or record moved); the balance follows its
// detail and the record the stored documents.
void copiasAntiguasJuega(CopiasTest& t, const Segunda& s)
{
    // These readings are taken after the case was prepared, so what the other till did is already
    // in them and only the older copy's save is measured.
    const auto d14 = t.lee(kCopiasD14);
    const auto d15 = t.lee(kCopiasD15);
    const QString existencias = t.existencias();
    const qint64 saldo0 = t.saldo();
    // Kept as the whole pair, the record and what the stored documents give, so a refusal that
    // moved either half fails the comparison below.
    const auto registro0 = copias::Registro_De_Dias(kCopiasD14, kCopiasD15);
    const Salida salida = s.guarda();
    if (s.mensaje.isEmpty()) {
        EXPECT_TRUE(salida.ok) << salida.error.toStdString();
    } else {
        EXPECT_FALSE(salida.ok);
        // Compared as standard strings so that a mismatch prints both messages as readable text.
        EXPECT_EQ(salida.error.toStdString(), s.mensaje.toStdString());
        EXPECT_EQ(t.lee(kCopiasD14), d14);
        EXPECT_EQ(t.lee(kCopiasD15), d15);
        EXPECT_EQ(t.existencias(), existencias);
        EXPECT_EQ(t.saldo(), saldo0);
        EXPECT_EQ(copias::Registro_De_Dias(kCopiasD14, kCopiasD15), registro0);
    }
    // Runs before the closing checks on purpose: a case may try a further save here (the voucher
    // one does), and the balance and the record are then checked after that one too.
    s.comprueba();
    // Checked for saved and refused cases alike: the stored balance must equal the sum its detail
    // gives, whatever the outcome was.
    const auto [saldo, detalle] = copias::Saldo_Y_Detalle();
    EXPECT_EQ(saldo, detalle);
    const auto [registro, guardados] = copias::Registro_De_Dias(kCopiasD14, kCopiasD15);
    EXPECT_EQ(registro, guardados);
}

TEST_F(CopiasTest, LoQueOtraCajaHizoEntretantoNoSeDeshace)
{
    // Each row prepares its own documents, but all rows run on one fixture, so what a row leaves
    // behind stays for the next. The rows that delete end with the stock back at 100, and the
    // voucher row counts on that when it expects 99.
    const struct {
        const char* caso;
        std::function<Segunda(CopiasTest&)> prepara;
    } casos[] = {
        {"factura pendiente borrada y cobrada en la ventana de cobro",
         [](CopiasTest& t) {
             t.a(kCopiasD14);
             auto f = t.documento("Fact", {{"R1", 4, 10, 21}});
             // 4 units at 10.00 plus 21% make 48.40, passed as 4840 because the payment maps are
             // in cents.
             const auto r = t.ventanaCobro(f, {{"Pendiente", 4840}});
             const qint32 n = r.Numero;
             // Read while the invoice is still stored and owed; this is the copy that grows old.
             const auto copia = copias::Copia_Editor("Fact", n);
             t.a(kCopiasD15);
             // The deleting window reads a copy of its own just before, so its stamp is current
             // and the deletion goes through; only `copia` is out of date.
             const auto borrado = Universal::Borra_Documento("Fact", n, QString(), 2025, 1, copias::Copia_Editor("Fact", n).Sello_Leido);
             EXPECT_TRUE(borrado.ok) << borrado.error.toStdString();
             return Segunda {[&t, copia] { return copias::Cobra_En_Ventana(copia, t.nombres(), t.textos({{"Efectivo", 4840}})); },
                             QStringLiteral("La factura %1 se ha eliminado desde que la abrió: no se ha guardado.").arg(n),
                             [&t, n] {
                                 EXPECT_EQ(t.guardados("Fact", n), 0);
                                 // The deletion gave back the 4 units and the refused payment did
                                 // not take them again.
                                 EXPECT_EQ(t.existencias(), "100");
                             }};
         }},
        {"ticket pendiente borrado en una caja y cobrado en otra",
         [](CopiasTest& t) {
             t.a(kCopiasD14);
             const qint32 n = t.caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}});
             // Shared because paying works on the ticket itself: the lambda can change it through
             // the pointer although its own captures are const, and the std::function that holds
             // it stays copyable.
             auto copia = std::make_shared<Tactil::Ticket>(copias::Copia_Caja(n));
             t.a(kCopiasD15);
             // A second, separate reading, so that deleting through it leaves the first till's
             // ticket in memory as it was.
             Tactil::Ticket otra = copias::Copia_Caja(n);
             const auto borrado = Tactil::Elimina_Ticket(otra);
             EXPECT_TRUE(borrado.ok) << borrado.error.toStdString();
             return Segunda {[&t, copia] { return copias::Cobra_En_Caja(*copia, t.nombres(), t.textos({{"Efectivo", 1210}})); },
                             Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), n, copia->Serie),
                             [&t, n] {
                                 EXPECT_EQ(t.guardados("Ticket", n), 0);
                                 EXPECT_EQ(t.existencias(), "100");
                             }};
         }},
        {"ticket al contado borrado en el escritorio y ampliado en caja",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 9);
             // Paid in full when made, so this row covers an older copy of a ticket with no debt,
             // unlike the one before it.
             const qint32 n = t.caja({{"R1", 1, 5}}, {{"Efectivo", 500}});
             auto copia = std::make_shared<Tactil::Ticket>(copias::Copia_Caja(n));
             // A ticket is found by its number and its series together, so the series goes with it
             // here, while the invoice and delivery note rows pass an empty one.
             const auto borrado = Universal::Borra_Documento("Ticket", n, copia->Serie, 2025, Universal::Corrector_Tipo("Ticket"),
                                                             copias::Copia_Caja(n).Sello_Leido);
             EXPECT_TRUE(borrado.ok) << borrado.error.toStdString();
             return Segunda {[&t, copia] {
                                 // The line adds 4.00 to the 5.00 already on the ticket, hence the
                                 // 900 cents paid in the next step.
                                 copias::Linea_Caja(*copia, copias::kArticulo, 1, 4);
                                 return copias::Cobra_En_Caja(*copia, t.nombres(), t.textos({{"Efectivo", 900}}));
                             },
                             Universal::Mensaje_Eliminado(QStringLiteral("Ticket"), n, copia->Serie),
                             [&t, n] {
                                 EXPECT_EQ(t.guardados("Ticket", n), 0);
                                 EXPECT_EQ(t.existencias(), "100");
                             }};
         }},
        {"albarán borrado y guardado desde la copia anterior",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 10);
             auto d = t.documento("Alb", {{"R1", 20, 10, 21}});
             // The save works on `d` itself: ID_Actual, read from it in the steps below, is the
             // number the note was stored under.
             escritorio_test::graba(d);
             // 100 less the 20 delivered. Checked here so that the 100 expected at the end proves
             // the deletion returned them, and not that the note never moved the stock.
             EXPECT_EQ(t.existencias(), "80");
             auto copia = copias::Copia_Editor("Alb", d.ID_Actual);
             const auto borrado = Universal::Borra_Documento("Alb", d.ID_Actual, QString(), 2025, -1,
                                                             copias::Copia_Editor("Alb", d.ID_Actual).Sello_Leido);
             EXPECT_TRUE(borrado.ok) << borrado.error.toStdString();
             const qint32 n = d.ID_Actual;
             // The copy is saved with no change at all: a plain save of a deleted note must not
             // store it again.
             return Segunda {[copia] {
                                 const auto r = Universal::Graba_Documento(copia);
                                 return Salida {r.ok, r.error};
                             },
                             QStringLiteral("El albarán %1 se ha eliminado desde que lo abrió: no se ha guardado.").arg(n),
                             [&t, n] {
                                 EXPECT_EQ(t.guardados("Alb", n), 0);
                                 EXPECT_EQ(t.existencias(), "100");
                             }};
         }},
        {"albarán de compra borrado y guardado desde la copia con su observación",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 10, 30);
             auto d = t.documento("ACompra", {{"R1", 24, 4, 21}});
             escritorio_test::graba(d);
             // A purchase note moves the stock the other way: 100 plus the 24 received. Its
             // deletion must bring it down to 100 again.
             EXPECT_EQ(t.existencias(), "124");
             auto copia = copias::Copia_Editor("ACompra", d.ID_Actual);
             const auto borrado = Universal::Borra_Documento("ACompra", d.ID_Actual, QString(), 2025, 1,
                                                             copias::Copia_Editor("ACompra", d.ID_Actual).Sello_Leido);
             EXPECT_TRUE(borrado.ok) << borrado.error.toStdString();
             const qint32 n = d.ID_Actual;
             // Mutable because the remark is written on the captured copy. A change that touches
             // neither lines nor amounts is refused all the same once the document is gone.
             return Segunda {[copia]() mutable {
                                 copia.doc.Observaciones = QStringLiteral("Revisado");
                                 const auto r = Universal::Graba_Documento(copia);
                                 return Salida {r.ok, r.error};
                             },
                             QStringLiteral("El albarán de compra %1 se ha eliminado desde que lo abrió: no se ha guardado.").arg(n),
                             [&t, n] {
                                 EXPECT_EQ(t.guardados("ACompra", n), 0);
                                 EXPECT_EQ(t.existencias(), "100");
                             }};
         }},
        {"entrega cambiada desde una copia anterior",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 11);
             const Entregas::Entrega e {copias::kCliente, QStringLiteral("15/05/2025"), QStringLiteral("Efectivo"), QStringLiteral("50,00")};
             // An empty state makes a new payment; the function answers with the failure's text,
             // so nullopt means it was stored.
             EXPECT_EQ(Entregas::Graba_Entrega({}, e), std::nullopt);
             // The save does not hand back the new row's ID, so the highest one is taken, which is
             // right only because nothing else writes payments between the two calls.
             const qint32 id = copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), QStringLiteral("SELECT MAX(ID) FROM Entregas_Saldo")).toInt();
             // The state carries the payment as read, and both windows save against this same one.
             // The fallback to an empty payment avoids reading an empty optional if the row were
             // not found.
             const Entregas::Estado leida {id, 2025, Entregas::Lee_Entrega(id, 2025).value_or(Entregas::Entrega())};
             Entregas::Entrega otra = leida.anterior;
             otra.importe = QStringLiteral("30,00");
             // The other window's save takes the payment from 50.00 to 30.00, so `leida`, which
             // still says 50.00, no longer matches what is stored.
             EXPECT_EQ(Entregas::Graba_Entrega(leida, otra), std::nullopt);
             return Segunda {[leida] {
                                 Entregas::Entrega e = leida.anterior;
                                 e.importe = QStringLiteral("40,00");
                                 // Asks for 40.00 over a copy that says 50.00 while 30.00 is
                                 // stored. The refusal names the stored amount, not the one read
                                 // or the one asked for.
                                 const auto fallo = Entregas::Graba_Entrega(leida, e);
                                 return Salida {!fallo, fallo.value_or(QString())};
                             },
                             QStringLiteral("La entrega de %1 ha cambiado desde que la abrió (importe 30.00): no se ha guardado. "
                                            "Vuelva a abrirla.")
                                 .arg(copias::kCliente),
                             [id] {
                                 // Neither the refused 40 nor the original 50: the other window's
                                 // amount stays.
                                 EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                                                           QStringLiteral("SELECT Importe FROM Entregas_Saldo WHERE ID = ?"), {id}),
                                           "30");
                             }};
         }},
        {"vale canjeado en caja y aceptado sin cambios en su ventana",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 12);
             const Vales::Vale_Elegido v = t.vale(500);
             // Read before the sale below redeems the voucher, so this copy still shows it as not
             // redeemed.
             const auto leido = Vales::Lee_Vale(2025, v.ID);
             EXPECT_TRUE(leido);
             t.caja({{"R1", 1, 5}}, {{"Vale", 500}}, v);
             return Segunda {[leido] {
                                 // The boxes repeat what was read, with the amount as the window
                                 // shows it. Storing them now would write the voucher as it stood
                                 // before the sale that spent it.
                                 const Vales::Cajas cajas {QString::number(leido->Numero), QStringLiteral("15/05/2025"),
                                                           leido->Cliente, QStringLiteral("5,00"), QString()};
                                 const auto r = Vales::Graba_Vale(2025, leido->ID, Vales::Desde_Cajas(cajas, std::nullopt), leido);
                                 return Salida {r.ok, r.error};
                             },
                             QStringLiteral("El vale %1 ha cambiado desde que lo abrió (canjeado el 15/05/2025): no se ha "
                                            "guardado. Vuelva a abrirlo.")
                                 .arg(v.Numero),
                             [&t, v] {
                                 // FEfecto holds the day of redemption as yyyyMMdd; the fallback
                                 // voucher has none, so a voucher that could not be read fails
                                 // here as well.
                                 EXPECT_EQ(Vales::Lee_Vale(2025, v.ID).value_or(Vales::Vale()).FEfecto, "20250515");
                                 // Spent once: a second sale cannot take it.
                                 Tactil::Ticket otra;
                                 otra.Filas_Visibles = 8;
                                 Tactil::Restaura(otra);
                                 otra.Cliente = copias::kCliente;
                                 copias::Linea_Caja(otra, copias::kArticulo, 1, 5);
                                 // The payment is given the voucher as first issued, so the
                                 // refusal has to come from what is stored and not from the object
                                 // passed in.
                                 const Salida s = copias::Cobra_En_Caja(otra, t.nombres(), t.textos({{"Vale", 500}}), v);
                                 EXPECT_FALSE(s.ok);
                                 EXPECT_EQ(s.error, Tactil::kMsgValeCanjeado.arg(v.Numero));
                                 // 100 less the unit of the sale that redeemed the voucher; the
                                 // refused second sale took none.
                                 EXPECT_EQ(t.existencias(), "99");
                             }};
         }},
        {"ficha de cliente guardada desde una copia anterior",
         [](CopiasTest&) {
             const auto leido = Clientes::Lee_Cliente(QStringLiteral("1"));
             EXPECT_TRUE(leido);
             Clientes::Cliente otra = *leido;
             otra.pon(QStringLiteral("Tfno1"), QStringLiteral("958000111"));
             // The answer is the failure, so false means saved. The last argument is the card as
             // read, which the save needs in order to tell the boxes its user changed.
             EXPECT_FALSE(Clientes::Graba_Cliente(otra, QStringLiteral("1"), true, {}, {}, leido));
             return Segunda {[leido] {
                                 Clientes::Cliente c = *leido;
                                 // A different box from the phone the other window stored, so the
                                 // two changes do not clash and this save is accepted.
                                 c.pon(QStringLiteral("Población"), QStringLiteral("Guadix"));
                                 const auto fallo = Clientes::Graba_Cliente(c, QStringLiteral("1"), true, {}, {}, leido);
                                 return Salida {!fallo, fallo ? fallo->mensaje : QString()};
                             },
                             QString(),
                             [] {
                                 const auto c = Clientes::Lee_Cliente(QStringLiteral("1"));
                                 ASSERT_TRUE(c);
                                 // The older copy still held the former phone. Had the save
                                 // written the whole card, this number would have been lost.
                                 EXPECT_EQ(c->texto(QStringLiteral("Tfno1")), "958000111");
                                 EXPECT_EQ(c->texto(QStringLiteral("Población")), "Guadix");
                             }};
         }},
        {"ficha de artículo renombrada desde una copia anterior",
         [](CopiasTest&) {
             // Two separate readings of one article. No earlier copy is passed when saving an
             // article, unlike a customer, so each card has to be read before the other is saved.
             Arts::Ficha leida = copias::Ficha_Articulo(copias::kArticulo);
             Arts::Ficha otra = copias::Ficha_Articulo(copias::kArticulo);
             // Base price and price with tax: 9.99 x 1.21 = 12.0879, which rounds to 12.09.
             otra.precios.Pon_Nivel(1, QStringLiteral("9.99"), QStringLiteral("12.09"));
             QString error;
             EXPECT_TRUE(Arts::alta(otra, &error)) << error.toStdString();
             return Segunda {[leida]() mutable {
                                 leida.concepto = QStringLiteral("Arandela ancha");
                                 QString e;
                                 const bool ok = Arts::alta(leida, &e);
                                 return Salida {ok, e};
                             },
                             QString(),
                             [] {
                                 const auto a = Arts::Lee_Articulo(*Arts::Busca_Articulo(true, copias::kArticulo));
                                 ASSERT_TRUE(a);
                                 EXPECT_EQ(a->value("concepto").toString(), "Arandela ancha");
                                 // The renaming card was read before the price change, so finding
                                 // 9.99 here shows that it wrote the name alone.
                                 EXPECT_DOUBLE_EQ(a->value("pvpmon1").toDouble(), 9.99);
                             }};
         }},
        {"ticket pendiente en parte cobrado en otra caja",
         [](CopiasTest& t) {
             t.a(kCopiasD15, 13);
             // A ticket of 10.00 with 4.00 paid in cash and 6.00 owed, in cents.
             const qint32 n = t.caja({{"R1", 1, 10}}, {{"Efectivo", 400}, {"Pendiente", 600}});
             auto copia = std::make_shared<Tactil::Ticket>(copias::Copia_Caja(n));
             Tactil::Ticket otra = copias::Copia_Caja(n);
             // The payments read with the ticket are cleared first; otherwise the 4.00 already
             // there would remain beside the new amount.
             otra.Cobro.Limpia();
             // Amounts set directly on the payment are in whole currency units, so 10 here is the
             // full 10.00, not cents.
             otra.Cobro.Pon(1, QStringLiteral("Efectivo"), 10);
             const auto r = Tactil::Graba_Ticket(otra, QStringLiteral("Efectivo"), 0);
             EXPECT_TRUE(r.ok) << r.error.toStdString();
             return Segunda {[copia] {
                                 // The same payment the other till has just stored. Although both
                                 // would end alike, the later one is refused, so that the money is
                                 // not taken twice.
                                 copia->Cobro.Limpia();
                                 copia->Cobro.Pon(1, QStringLiteral("Efectivo"), 10);
                                 const auto r = Tactil::Graba_Ticket(*copia, QStringLiteral("Efectivo"), 0);
                                 return Salida {r.ok, r.error};
                             },
                             Universal::Nombre_Documento(QStringLiteral("Ticket"), n, copia->Serie)
                                 + QStringLiteral(" ya se ha cobrado desde que lo abrió (Efectivo 10.00): no se ha vuelto a "
                                                  "cobrar. Vuelva a abrirlo."),
                             [&t, n] { EXPECT_EQ(t.guardados("Ticket", n), 1); }};
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The preparation is evaluated as an argument, so it has finished before the runner takes
        // its first readings.
        copiasAntiguasJuega(*this, c.prepara(*this));
    }
}

// Who deletes: the till from the ticket it shows, or the desk from the document its editor holds.
enum class Copias_Quien { Caja, Escritorio };

// What the deleting window read before anything was deleted.
struct Copias_Copia_Para_Borrar {
    Copias_Quien quien;
    // Set only for the till, which deletes from the ticket it shows; null for the desk.
    std::shared_ptr<Tactil::Ticket> ticket;
    // Set only for the desk, which deletes by the stamp of the document it read; it stays at
    // kSinSello for the till.
    qint64 sello = Universal::kSinSello;
};

// Fills just the half that the window in question uses when it deletes, and writes nothing, so two
// copies of one document can be held at once.
Copias_Copia_Para_Borrar copiasAntiguasLeeParaBorrar(Copias_Quien quien, const QString& tipo, qint32 n, const QString& serie)
{
    Copias_Copia_Para_Borrar c {quien, nullptr, Universal::kSinSello};
    if (quien == Copias_Quien::Caja) {
        c.ticket = std::make_shared<Tactil::Ticket>(copias::Copia_Caja(n));
    } else {
        const auto d = Universal::Lee_Documento(tipo, n, serie, 2025, Basico::Moneda_Activa);
        // A failed expectation does not stop the function, so the result is tested again before it
        // is read.
        EXPECT_TRUE(d);
        if (d)
            c.sello = d->Sello;
    }
    return c;
}

// Serves for both deletions, the first that must succeed and the later one that must be refused,
// and brings the results of till and desk to one shape.
Salida copiasAntiguasBorra(const Copias_Copia_Para_Borrar& c, const QString& tipo, qint32 n, const QString& serie)
{
    if (c.quien == Copias_Quien::Caja) {
        const auto r = Tactil::Elimina_Ticket(*c.ticket);
        return {r.ok, r.error};
    }
    const auto r = Universal::Borra_Documento(tipo, n, serie, 2025, Universal::Corrector_Tipo(tipo), c.sello);
    return {r.ok, r.error};
}

// A document deleted at one till and deleted again from a copy another read before: refused,
// naming the deletion, and nothing else moves, for every type the desk deletes and both ways
// between the till and the desk for a ticket.
TEST_F(CopiasTest, LoBorradoEnOtraCajaNoSeVuelveABorrar)
{
    // The other shop the transfers go to and come from, as its window saves it.
    ASSERT_TRUE(Tiendas::Graba_Tiendas({{QStringLiteral("1"), QStringLiteral("Principal")}, {QStringLiteral("2"), QStringLiteral("Centro")}},
                                       QStringLiteral("Principal")));
    // A desk document of one line of R1 made on the 14th: owed through the payment window when it
    // carries a debt, else saved as the editor saves it.
    const auto escritorio = [](const char* tipo, double uds, double precio, bool debe) {
        // Captures by value because the maker is kept in the table after the outer call ends;
        // `tipo` is copied as a pointer, which is sound as every row passes a string literal.
        return [=](CopiasTest& t) {
            auto d = t.documento(tipo, {{"R1", uds, precio, 21}});
            // Matches both TraspasoSal and TraspasoEnt. Their other party is a shop, so its name
            // takes the customer's place and the customer's code is removed.
            if (QString::fromLatin1(tipo).startsWith(QLatin1String("Traspaso"))) {
                d.doc.Cliente = QStringLiteral("Centro");
                d.doc.CodCli.reset();
            }
            if (debe)
                return t.ventanaCobro(d, {{"Pendiente", std::llround(uds * precio * 121)}}).Numero;
            return escritorio_test::graba(d).Numero;
        };
    };
    const struct {
        const char* caso;
        const char* tipo;
        std::function<qint32(CopiasTest&)> guarda;
        Copias_Quien primero, despues;
    } casos[] = {
        {"factura pendiente", "Fact", escritorio("Fact", 4, 10, true), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"albarán pendiente", "Alb", escritorio("Alb", 2, 10, true), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"presupuesto", "Pres", escritorio("Pres", 3, 10, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"pedido", "Ped", escritorio("Ped", 5, 10, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"parte de reparación", "Reps", escritorio("Reps", 1, 30, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"albarán de compra", "ACompra", escritorio("ACompra", 24, 4, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"factura de compra", "Compras", escritorio("Compras", 12, 4, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"traspaso de salida", "TraspasoSal", escritorio("TraspasoSal", 6, 10, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"traspaso de entrada", "TraspasoEnt", escritorio("TraspasoEnt", 7, 10, false), Copias_Quien::Escritorio, Copias_Quien::Escritorio},
        {"ticket pendiente borrado en dos cajas", "Ticket",
         [](CopiasTest& t) { return t.caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}}); }, Copias_Quien::Caja, Copias_Quien::Caja},
        {"ticket borrado en el escritorio y después en caja", "Ticket",
         [](CopiasTest& t) { return t.caja({{"R1", 2, 5}}, {{"Efectivo", 1000}}); }, Copias_Quien::Escritorio, Copias_Quien::Caja},
        {"ticket pendiente borrado en caja y después en el escritorio", "Ticket",
         [](CopiasTest& t) { return t.caja({{"R1", 1, 12.10}}, {{"Pendiente", 1210}}); }, Copias_Quien::Caja, Copias_Quien::Escritorio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString tipo = QString::fromLatin1(c.tipo);
        // Goes back to the 14th on each row, since the row before left the clock on the 15th.
        a(kCopiasD14, 10);
        const qint32 n = c.guarda(*this);
        ASSERT_GT(n, 0);
        // Makes sure the document is really there, so that the count of 0 after the deletion means
        // something.
        ASSERT_EQ(guardados(c.tipo, n), 1);
        // Read from the stored row because the till may give its tickets a series; a null one
        // becomes an empty text, the form the reading and deleting calls take.
        const QString serie = copias::Lee_Uno(Basico::Nombre_Base_Ano(2025),
                                              QStringLiteral("SELECT COALESCE(Serie, '') FROM Gral%1 WHERE Numero = ?").arg(tipo), {n});
        // Both windows read it before either deletes it.
        const Copias_Copia_Para_Borrar primera = copiasAntiguasLeeParaBorrar(c.primero, tipo, n, serie);
        const Copias_Copia_Para_Borrar segunda = copiasAntiguasLeeParaBorrar(c.despues, tipo, n, serie);
        // The deletion falls on a later day than the document, so both days are worth comparing
        // when the second deletion is refused.
        a(kCopiasD15, 11);
        const Salida borrado = copiasAntiguasBorra(primera, tipo, n, serie);
        // Stops the test if the first deletion fails: with the document still stored, the second
        // one would not be a repeated deletion.
        ASSERT_TRUE(borrado.ok) << borrado.error.toStdString();
        EXPECT_EQ(guardados(c.tipo, n), 0);
        // Holds for every type, whether it took units out, brought them in or moved none, and
        // leaves the stock ready for the next row.
        EXPECT_EQ(existencias(), "100");
        // The readings inside the runner start after the first deletion, so they catch a second
        // return of stock or debt. The captures copy `segunda`, and with it the shared ticket,
        // which keeps the copy alive.
        copiasAntiguasJuega(*this, Segunda {[=] { return copiasAntiguasBorra(segunda, tipo, n, serie); },
                                            Universal::Nombre_Documento(tipo, n, serie)
                                                + (Universal::Nombre_Femenino(tipo) ? QStringLiteral(" ya se ha eliminado desde que la abrió.")
                                                                                    : QStringLiteral(" ya se ha eliminado desde que lo abrió.")),
                                            [this, c, n] {
                                                EXPECT_EQ(guardados(c.tipo, n), 0);
                                                EXPECT_EQ(existencias(), "100");
                                            }});
    }
}

// A stored ticket of the customer reopened at the till, grown by one line of 5.00 and saved
// without the payment window (printed, left for the classic window, held): the balance moves by
// what its detail, the day's closing and the record read of the stored ticket; one all owed
// owes its new total.
TEST_F(CopiasTest, UnaLineaMasSinVentanaDeCobro)
{
    const struct {
        const char* caso;
        std::map<QString, qint64> pagos;   // how it was first paid at the till
        // Given the ticket after its new line was added; the result tells whether the till saved
        // it.
        std::function<Tactil::Resultado(Tactil::Ticket&)> graba;
        qint64 debe;   // what it owes afterwards, in cents
    } casos[] = {
        {"pendiente, impreso", {{"Pendiente", 1210}}, [](Tactil::Ticket& t) { return Tactil::Graba_Para_Imprimir(t); }, 1710},
        {"pendiente, a la ventana clásica", {{"Pendiente", 1210}}, [](Tactil::Ticket& t) { return Tactil::Graba_Para_Clasico(t); },
         1710},
        // (held, it has no method: the part left owed stays, the new line waits as a held sale does)
        {"pendiente, en espera", {{"Pendiente", 1210}}, [](Tactil::Ticket& t) { return Tactil::Deja_En_Espera(t); }, 1210},
        // (the new line goes under its method, "Mixto": its owed part stays)
        {"pendiente en parte, impreso", {{"Efectivo", 400}, {"Pendiente", 810}},
         [](Tactil::Ticket& t) { return Tactil::Graba_Para_Imprimir(t); }, 810},
        {"al contado, impreso", {{"Efectivo", 1210}}, [](Tactil::Ticket& t) { return Tactil::Graba_Para_Imprimir(t); }, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        a(kCopiasD15, 10);
        // Every row sells to the same customer and the debts add up, so the checks compare the
        // change since this point and not the balance itself.
        const qint64 saldo0 = saldo();
        const auto pendienteDia = [this] {
            const auto bancos = lee(kCopiasD15).Bancos;
            // A day with nothing owed may have no such entry, which counts as 0.
            return bancos.count(QStringLiteral("Pendiente")) ? bancos.at(QStringLiteral("Pendiente")) : 0;
        };
        const qint64 pendiente0 = pendienteDia();
        const qint32 n = caja({{"R1", 1, 12.10}}, c.pagos);
        Tactil::Ticket t = copias::Copia_Caja(n);
        // One more unit at 5.00 on a ticket of 12.10, so each row must store a total of 17.10.
        copias::Linea_Caja(t, copias::kArticulo, 1, 5);
        const Tactil::Resultado r = c.graba(t);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // The stored total is converted to whole cents before comparing, so a fraction in its
        // floating-point form cannot fail the check. It is 1710 in every row, also where the debt
        // is smaller.
        EXPECT_EQ(copias::Lee_Uno(Basico::Nombre_Base_Ano(2025), QStringLiteral("SELECT ROUND(TotalMon1 * 100) FROM GralTicket WHERE Numero = ?"),
                                  {n})
                      .toDouble(),
                  1710);
        // For example, the ticket with 4.00 paid and 8.10 owed must move the balance by 810 only,
        // while the one wholly owed moves it by 1710.
        EXPECT_EQ(saldo() - saldo0, c.debe);
        const auto [guardado, detalle] = copias::Saldo_Y_Detalle();
        EXPECT_EQ(guardado, detalle);
        const auto [registro, guardados] = copias::Registro_De_Dias(kCopiasD15, kCopiasD15);
        EXPECT_EQ(registro, guardados);
        // The day's closing leaves owed what the balance holds.
        EXPECT_EQ(pendienteDia() - pendiente0, c.debe);
    }
}

} // namespace
