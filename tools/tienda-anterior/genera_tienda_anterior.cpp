// Shops worked day by day by the program of the version before the record of money taken, on its
// own saves (the till, the desk editor and its payment window, "Pasar a", grouping, deletions,
// payments on account, a closing each day), each copied with what every reader of that version
// said of each of its days. Built and run inside a checkout of that version (see README.md):
// VENDARO_TIENDA_SALIDA names the folder the shops are written to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <map>
#include <optional>
#include <tuple>

#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "cash/Entregas.h"
#include "common/fixtures.h"
#include "common/strict_messages.h"
#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/impuestos_serie.h"
#include "foundation/globales.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "sales/Cobro_Reglas.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"
#include TIENDA_ANTERIOR_LECTURAS

namespace {

const QString kCliente = QStringLiteral("García López");
const QString kOtro = QStringLiteral("Martín Ruiz");

// How a shop keeps its money: the currency active and its closing settings; `Impuestos` as
// `Moneda2`, its lines at 21, 10 and 4 %; `Taller` as `Moneda2`, with repair orders.
enum class Clase { Moneda1, Moneda2, Propios, Impuestos, Taller };

class Tienda {
public:
    explicit Tienda(Clase clase)
        : m_clase(clase)
    {
    }

    static void a(const QDate& dia, int hora = 12, int minuto = 0) { platform::Clock::set(QDateTime(dia, QTime(hora, minuto))); }

    // A new shop: the first start with every proposal accepted, the currency set in its window
    // (currency 2 active), the card's method, two customers; for currency 1 the settings file
    // as an older program kept it (currency 1 active, a second currency at its factor).
    void prepara(const QDate& dia)
    {
        a(dia, 8);
        {
            platform::MessageScript script;
            Bienv::Prepara_Bases([] { return false; });
            Principal::Actualiza();
            Basico::Comprueba_Bases();
        }
        ASSERT_TRUE(Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")}));
        if (m_clase == Clase::Moneda1) {
            ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("money.jpg")),
                                             {QStringLiteral("\"Euro\""), QStringLiteral("\"Dolar\""), QStringLiteral("1"),
                                              QStringLiteral("0.92"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"),
                                              QStringLiteral("2"), QStringLiteral("\"EUR\""), QStringLiteral("\"USD\"")}));
        }
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        if (m_clase == Clase::Propios) {
            auto db = Basico::abreVentas();
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->execute(QStringLiteral("INSERT INTO Bancos (Nombre) VALUES ('Banco Sur')")));
        }
        formas->push_back({QStringLiteral("Tarjeta"), m_clase == Clase::Propios ? QStringLiteral("Banco Sur") : QStringLiteral("Caja"), 0});
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        if (m_clase == Clase::Propios) {
            ASSERT_TRUE(ConfGral::Graba_Cierres({{QStringLiteral("Caja"), false}, {QStringLiteral("Banco Sur"), false}}, true, false));
        }
        int codigo = 1;
        for (const QString& nombre : {kCliente, kOtro}) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::number(codigo++));
            c.pon(QStringLiteral("Nombre"), nombre);
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        }
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
    }

    std::vector<QString> textos(const std::map<QString, qint64>& importes) const
    {
        std::vector<QString> t;
        for (const QString& n : m_nombres)
            t.push_back(importes.count(n) ? Basico::Importe_SQL(double(importes.at(n)) / 100) : QString());
        return t;
    }

    // The number of the document of a type stored last in today's yearly file.
    qint32 ultimo(const char* tipo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(platform::Clock::today().year())));
        return db ? qint32(db->scalar(QStringLiteral("SELECT Numero FROM Gral%1 ORDER BY rowid DESC LIMIT 1").arg(QLatin1String(tipo)))
                               .toLongLong())
                  : 0;
    }

    // A sale at the till now: lines (code, quantity, price with tax) at 21 %, what was handed
    // over per method ("Efectivo", "Tarjeta", "Pendiente").
    qint32 caja(const std::vector<std::tuple<const char*, double, double>>& lineas, const std::map<QString, qint64>& pagos,
                const QString& cliente = kCliente)
    {
        std::vector<std::tuple<const char*, double, double, double>> conTasa;
        for (const auto& [codigo, uds, precio] : lineas)
            conTasa.emplace_back(codigo, uds, precio, 21);
        return caja(conTasa, pagos, cliente);
    }
    // The same, each line at its own rate.
    qint32 caja(const std::vector<std::tuple<const char*, double, double, double>>& lineas, const std::map<QString, qint64>& pagos,
                const QString& cliente = kCliente)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = cliente;
        for (const auto& [codigo, uds, precio, tasa] : lineas) {
            t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::number(uds),
                              QString::number(precio, 'f', 2), QString(), QString::number(uds * precio, 'f', 2)};
            t.Tasa_Articulo = tasa;
            Tactil::Graba_Fila_Linea(t);
            Tactil::Nueva_Linea_Entrada(t);
        }
        cobroTactil::Opciones o;
        o.Imprimir = false;
        if (pagos.empty()) {
            // Left held at the till ("Espera"): stored with no payment yet.
            EXPECT_TRUE(Tactil::Deja_En_Espera(t).ok);
            return ultimo("Ticket");
        }
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        return ultimo("Ticket");
    }

    // A desk document of today: lines at net prices and 21 %.
    static Universal::Documento_Grabar documento(const char* tipo, const std::vector<escritorio_test::Linea>& lineas,
                                                 const char* forma = "Efectivo", bool cobrado = false)
    {
        auto d = escritorio_test::escritorio(tipo, "", lineas, forma, cobrado);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        return d;
    }

    // Saved through the payment window, handed over as `pagos`, as the editor hands it over.
    Universal::Resultado_Documento ventanaCobro(Universal::Documento_Grabar d, const std::map<QString, qint64>& pagos)
    {
        Universal::Estado() = {};
        Universal::Cobro_Aceptado c;
        c.Nombres = m_nombres;
        c.Textos = textos(pagos);
        c.Metodo = d.Forma_Pago;
        Universal::Editor_Cobro ed;
        Universal::Resultado_Documento r;
        ed.Pon_Cobro = [&d](const QString&, const QString& forma) { d.Forma_Pago = forma; };
        ed.Aceptar = [&d, &r](Universal::Resultado_Documento* g) {
            d.doc.FPago = Universal::Estado().FPago;
            d.doc.IPago = Universal::Estado().IPago;
            d.Cobro_Tomado = Universal::Estado().Cobro_Tomado;
            d.Cobrado = d.Cobrado || d.Cobro_Tomado;
            r = escritorio_test::graba(d);
            *g = r;
            return r.ok;
        };
        EXPECT_TRUE(Universal::Finaliza_Cobro(c, ed));
        return r;
    }

    // A stored document reopened and paid through the payment window today.
    Universal::Resultado_Documento pagaDespues(const char* tipo, qint32 numero, int ano, const std::map<QString, qint64>& pagos)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString(), ano);
        escritorio_test::totales(o.d, false);
        return ventanaCobro(o.d, pagos);
    }

    Universal::Resultado_Paso pasa(const char* tipo, qint32 numero, int ano, const char* destino)
    {
        const auto paso = Universal::Pasa_Documento(escritorio_test::enEditor(tipo, numero, QString(), ano),
                                                    {QString::fromUtf8(destino), QString(), true});
        EXPECT_TRUE(paso.ok) << paso.error.toStdString();
        return paso;
    }

    // The customer's pending documents of `tipo` grouped into one invoice today, paid as `pagos`.
    Universal::Resultado_Documento agrupa(const char* tipo, const std::vector<qint32>& numeros, int ano,
                                          const std::map<QString, qint64>& pagos)
    {
        const auto pendientes = FactSer::Acota(ano, QString::fromLatin1(tipo), kCliente);
        EXPECT_TRUE(pendientes);
        FactSer::Factura_Agrupada agrupada;
        for (const FactSer::Pendiente& p : pendientes.value_or(std::vector<FactSer::Pendiente>()))
            if (p.Serie.isEmpty() && std::find(numeros.begin(), numeros.end(), p.Numero) != numeros.end()) {
                EXPECT_TRUE(FactSer::Pasa_Documento_A_Factura(ano, 1, p, true, agrupada));
            }
        auto f = documento("Fact", {});
        f.doc.Lineas = agrupada.Lineas;
        f.Iva_Incluido = agrupada.Iva_Incluido;
        f.Origenes = agrupada.Origenes;
        escritorio_test::totales(f, false);
        return ventanaCobro(f, pagos);
    }

    // The customer's tickets paid at the till grouped into one invoice today, collected as they
    // were (the grouping window offers their payment and ticks the invoice collected).
    Universal::Resultado_Documento agrupaPagados(const std::vector<qint32>& numeros, int ano)
    {
        const auto pendientes = FactSer::Acota(ano, QStringLiteral("Ticket"), kCliente);
        EXPECT_TRUE(pendientes);
        FactSer::Factura_Agrupada agrupada;
        for (const FactSer::Pendiente& p : pendientes.value_or(std::vector<FactSer::Pendiente>()))
            if (p.Serie.isEmpty() && std::find(numeros.begin(), numeros.end(), p.Numero) != numeros.end()) {
                EXPECT_TRUE(FactSer::Pasa_Documento_A_Factura(ano, 1, p, true, agrupada));
            }
        EXPECT_TRUE(agrupada.Pago);
        auto f = documento("Fact", {}, "Efectivo", true);
        f.doc.Lineas = agrupada.Lineas;
        f.Iva_Incluido = agrupada.Iva_Incluido;
        f.Origenes = agrupada.Origenes;
        if (agrupada.Pago) {
            f.doc.FPago = agrupada.Pago->FPago;
            f.doc.IPago = agrupada.Pago->IPago;
            f.Forma_Pago = agrupada.Pago->Forma;
        }
        escritorio_test::totales(f, false);
        return escritorio_test::graba(f);
    }

    void entrega(const char* forma, const char* importe, const QString& cliente = kCliente)
    {
        const Entregas::Entrega e {cliente, platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(forma),
                                   QString::fromLatin1(importe)};
        const auto fallo = Entregas::Graba_Entrega({}, e);
        EXPECT_FALSE(fallo) << fallo.value_or(QString()).toStdString();
    }

    // The day opened as the start opens it.
    void abre(const QDate& dia)
    {
        a(dia, 8);
        Basico::Comprueba_Bases();
        Principal::Abre_Caja_Dia();
        m_dias.push_back(dia);
    }

    // The day closed at the till: the closing printed (its openings stored), the cash left stored.
    void cierra(const QDate& dia)
    {
        a(dia, 21);
        const Cierre2::Resultado r = Cierre2::Cierre(dia, std::nullopt);
        EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
        const Cierre::Calculo c = Cierre::Calcula_Cierre(dia);
        ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
        EXPECT_EQ(Cierre::Graba_Cierre_Caja(dia, c.Total_Cierre), QString());
    }

    void nombra(const char* nombre, const char* tipo, qint32 numero, int ano)
    {
        m_documentos << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(nombre), QLatin1String(tipo)).arg(numero).arg(ano);
    }

    // The shop's days, every kind of document and payment, each day closed.
    void trabaja()
    {
        abre(QDate(2025, 1, 1));
        a(QDate(2025, 1, 1), 10);
        // A paid invoice of 01/01: saved again unchanged, given back on 31/12.
        const auto pagada = ventanaCobro(documento("Fact", {{"A1", 1, 20, 21}}), {{QStringLiteral("Efectivo"), 2420}});
        nombra("factura_pagada", "Fact", pagada.Numero, 2025);
        a(QDate(2025, 1, 1), 11);
        nombra("ticket_enero", "Ticket", caja({{"C3", 1, 12.10}}, {{QStringLiteral("Efectivo"), 1210}}), 2025);
        cierra(QDate(2025, 1, 1));

        const QDate d2(2025, 12, 10);
        abre(d2);
        a(d2, 10);
        // A ticket passed into an invoice, a card paid with change, an owed invoice, a payment on
        // account by card.
        const qint32 t1 = caja({{"A1", 1, 10}}, {{QStringLiteral("Efectivo"), 1000}});
        nombra("factura_de_ticket", "Fact", pasa("Ticket", t1, 2025, "Factura").Numero, 2025);
        a(d2, 11);
        caja({{"B2", 1, 12.10}}, {{QStringLiteral("Efectivo"), 100}, {QStringLiteral("Tarjeta"), 1500}});
        a(d2, 12);
        auto debida = documento("Fact", {{"B2", 1, 60, 21}}, "Pendiente");
        escritorio_test::graba(debida);
        nombra("factura_debida", "Fact", debida.ID_Actual, 2025);
        a(d2, 13);
        entrega("Tarjeta", "20");
        a(d2, 17);
        caja({{"D4", 2, 4.5}}, {{QStringLiteral("Efectivo"), 900}}, kOtro);
        cierra(d2);

        const QDate d3(2025, 12, 11);
        abre(d3);
        a(d3, 10);
        pagaDespues("Fact", debida.ID_Actual, 2025, {{QStringLiteral("Efectivo"), 7260}});
        a(d3, 11);
        const qint32 t3 = caja({{"C3", 1, 8}}, {{QStringLiteral("Efectivo"), 800}});
        nombra("albaran_de_ticket", "Alb", pasa("Ticket", t3, 2025, "Albarán").Numero, 2025);
        a(d3, 12);
        auto albaran = documento("Alb", {{"C3", 2, 5, 21}}, "Pendiente");
        escritorio_test::graba(albaran);
        nombra("albaran_debido", "Alb", albaran.ID_Actual, 2025);
        a(d3, 16);
        nombra("ticket_tarjeta_diciembre", "Ticket", caja({{"A1", 3, 2.42}}, {{QStringLiteral("Tarjeta"), 726}}), 2025);
        cierra(d3);

        const QDate d4(2025, 12, 29);
        abre(d4);
        a(d4, 10);
        const qint32 t2 = caja({{"A1", 1, 36.30}}, {{QStringLiteral("Tarjeta"), 3630}});
        nombra("ticket_tarjeta", "Ticket", t2, 2025);
        a(d4, 12);
        nombra("ticket_efectivo", "Ticket", caja({{"A1", 1, 5}}, {{QStringLiteral("Efectivo"), 500}}), 2025);
        cierra(d4);

        const QDate d5(2025, 12, 30);
        abre(d5);
        a(d5, 10);
        // A return made from a ticket paid by card: its money given back in cash.
        nombra("ticket_abono", "Ticket", pasa("Ticket", t2, 2025, "Ticket de abono").Numero, 2025);
        a(d5, 11);
        const qint32 t5 = caja({{"D4", 1, 7}}, {{QStringLiteral("Pendiente"), 700}});
        nombra("ticket_debido", "Ticket", t5, 2025);
        a(d5, 12);
        caja({{"B2", 1, 110.12}}, {{QStringLiteral("Efectivo"), 11012}});
        cierra(d5);

        const QDate d6(2025, 12, 31);
        abre(d6);
        a(d6, 10);
        // The invoice of 01/01 given back.
        nombra("factura_abono", "Fact", pasa("Fact", pagada.Numero, 2025, "Factura de abono").Numero, 2025);
        a(d6, 12);
        // An owed invoice left owed.
        auto vieja = documento("Fact", {{"D4", 4, 10, 21}}, "Pendiente");
        vieja.doc.Cliente = kOtro;
        vieja.doc.CodCli = QStringLiteral("2");
        escritorio_test::graba(vieja);
        nombra("factura_debida_vieja", "Fact", vieja.ID_Actual, 2025);
        a(d6, 17);
        caja({{"A1", 1, 3}}, {{QStringLiteral("Efectivo"), 300}});
        a(d6, 18);
        // A ticket paid in cash, grouped into an invoice collected as it was on the first day of
        // the new year.
        const qint32 t6 = caja({{"A1", 2, 12.10}}, {{QStringLiteral("Efectivo"), 2420}});
        nombra("ticket_a_agrupar", "Ticket", t6, 2025);
        cierra(d6);

        const QDate d0(2026, 1, 1);
        a(d0, 8);
        {
            // The first start of the year makes its file and asks about the counters.
            platform::MessageScript s;
            s.answer(platform::MsgResult::Yes);
            abre(d0);
        }
        a(d0, 10);
        nombra("factura_de_ticket_31", "Fact", agrupaPagados({t6}, 2025).Numero, 2026);
        a(d0, 11);
        // A ticket passed into a delivery note (the version before counted it twice), and a
        // delivery note left owed.
        const qint32 t0 = caja({{"B2", 1, 10}}, {{QStringLiteral("Efectivo"), 1000}});
        nombra("albaran_de_ticket_nuevo", "Alb", pasa("Ticket", t0, 2026, "Albarán").Numero, 2026);
        a(d0, 12);
        auto albaranNuevo = documento("Alb", {{"C3", 3, 10, 21}}, "Pendiente");
        albaranNuevo.doc.Cliente = kOtro;
        albaranNuevo.doc.CodCli = QStringLiteral("2");
        escritorio_test::graba(albaranNuevo);
        nombra("albaran_debido_nuevo", "Alb", albaranNuevo.ID_Actual, 2026);
        cierra(d0);

        const QDate d7(2026, 1, 2);
        abre(d7);
        a(d7, 10);
        nombra("factura_agrupada", "Fact", agrupa("Ticket", {t5}, 2025, {{QStringLiteral("Efectivo"), 700}}).Numero, 2026);
        a(d7, 11);
        const qint32 t7 = caja({{"B2", 1, 12.10}}, {{QStringLiteral("Efectivo"), 1210}});
        nombra("factura_nueva_de_ticket", "Fact", pasa("Ticket", t7, 2026, "Factura").Numero, 2026);
        a(d7, 12);
        // A ticket made and deleted the same day.
        const qint32 borrado = caja({{"C3", 1, 4}}, {{QStringLiteral("Efectivo"), 400}});
        EXPECT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), borrado, QString(), 2026, -1).ok);
        a(d7, 13);
        entrega("Efectivo", "15");
        a(d7, 18);
        nombra("ticket_ano_nuevo", "Ticket", caja({{"A1", 2, 6.05}}, {{QStringLiteral("Efectivo"), 1210}}, kOtro), 2026);
        cierra(d7);

        const QDate d8(2026, 1, 3);
        abre(d8);
        a(d8, 10);
        caja({{"C3", 1, 9.68}}, {{QStringLiteral("Tarjeta"), 968}});
        cierra(d8);
    }

    // The shop with lines at several rates, a few days: what an older till changes afterwards
    // (see `cambiaComoTillVieja`): owed documents of weeks and of days before, documents to save
    // again as they are and with a line changed, tickets to pass on and to delete.
    void trabajaImpuestos()
    {
        const QDate d1(2025, 12, 10);
        abre(d1);
        a(d1, 10);
        nombra("ticket_a_borrar", "Ticket", caja({{"A1", 1, 12.10, 21}, {"C3", 2, 2.60, 4}}, {{QStringLiteral("Efectivo"), 1730}}), 2025);
        a(d1, 11);
        auto debida = documento("Fact", {{"B2", 2, 10, 10}, {"C3", 1, 25, 4}}, "Pendiente");
        escritorio_test::graba(debida);
        nombra("factura_debida_vieja", "Fact", debida.ID_Actual, 2025);
        a(d1, 12);
        nombra("ticket_a_factura", "Ticket",
               caja({{"D4", 1, 11, 10}, {"A1", 1, 12.10, 21}}, {{QStringLiteral("Efectivo"), 2000}, {QStringLiteral("Tarjeta"), 310}}), 2025);
        a(d1, 17);
        caja({{"B2", 3, 1.10, 10}}, {{QStringLiteral("Efectivo"), 500}}, kOtro);
        cierra(d1);

        // (the first start of the year makes its file)
        const QDate d2(2026, 1, 2);
        abre(d2);
        a(d2, 10);
        const auto pagada = ventanaCobro(documento("Fact", {{"A1", 1, 20, 21}, {"C3", 1, 10, 4}}), {{QStringLiteral("Efectivo"), 3460}});
        nombra("factura_a_regrabar", "Fact", pagada.Numero, 2026);
        a(d2, 11);
        auto cambiar = documento("Fact", {{"B2", 1, 30, 10}, {"A1", 1, 10, 21}}, "Pendiente");
        cambiar.doc.Cliente = kOtro;
        cambiar.doc.CodCli = QStringLiteral("2");
        escritorio_test::graba(cambiar);
        nombra("factura_a_cambiar", "Fact", cambiar.ID_Actual, 2026);
        a(d2, 12);
        nombra("ticket_a_abono", "Ticket", caja({{"C3", 1, 5.20, 4}, {"D4", 1, 2.20, 10}}, {{QStringLiteral("Tarjeta"), 740}}), 2026);
        a(d2, 13);
        // A ticket left held at the till: no method, no money taken.
        nombra("ticket_en_espera", "Ticket", caja({{"D4", 1, 3.30, 10}}, {}), 2026);
        cierra(d2);

        const QDate d3(2026, 1, 3);
        abre(d3);
        a(d3, 10);
        nombra("ticket_debido", "Ticket", caja({{"D4", 1, 5.50, 10}}, {{QStringLiteral("Pendiente"), 550}}), 2026);
        a(d3, 12);
        caja({{"A1", 2, 3.63, 21}, {"C3", 1, 1.04, 4}}, {{QStringLiteral("Efectivo"), 1000}});
        // An invoice and a delivery note saved "Cobrado" with the method box left empty.
        a(d3, 13);
        auto factura = documento("Fact", {{"A1", 1, 10, 21}}, "", true);
        escritorio_test::graba(factura);
        nombra("factura_cobrada_sin_forma", "Fact", factura.ID_Actual, 2026);
        a(d3, 13, 30);
        auto albaran = documento("Alb", {{"C3", 1, 5, 4}}, "", true);
        escritorio_test::graba(albaran);
        nombra("albaran_cobrado_sin_forma", "Alb", albaran.ID_Actual, 2026);
        // Tickets passed into a quote: one left there, one then invoiced.
        a(d3, 14);
        const qint32 aPresupuesto = caja({{"A1", 1, 16, 21}}, {{QStringLiteral("Efectivo"), 1600}});
        nombra("ticket_a_presupuesto_antes", "Ticket", aPresupuesto, 2026);
        nombra("presupuesto_antes", "Pres", pasa("Ticket", aPresupuesto, 2026, "Presupuesto").Numero, 2026);
        a(d3, 14, 30);
        const qint32 aFacturar = caja({{"B2", 1, 9.90, 10}}, {{QStringLiteral("Tarjeta"), 990}});
        nombra("ticket_a_presupuesto_facturado_antes", "Ticket", aFacturar, 2026);
        const qint32 presupuesto = pasa("Ticket", aFacturar, 2026, "Presupuesto").Numero;
        nombra("presupuesto_facturado_antes", "Pres", presupuesto, 2026);
        nombra("factura_de_presupuesto_antes", "Fact", pasa("Pres", presupuesto, 2026, "Factura").Numero, 2026);
        cierra(d3);

        // A ticket paid by card and one left owed, each passed at once into a delivery note (the
        // version before stores such a note collected in cash, with no slot but what was owed);
        // and two more, one by card and one owed, that the older till passes into notes later.
        const QDate d4(2026, 1, 4);
        abre(d4);
        struct Pase {
            const char* ticket;
            const char* albaran;   // nullptr: left for the older till
            std::tuple<const char*, double, double, double> linea;
            std::map<QString, qint64> pagos;
        };
        const Pase pases[] = {
            {"ticket_tarjeta_a_albaran_antes", "albaran_de_tarjeta_antes", {"C3", 1, 30, 4}, {{QStringLiteral("Tarjeta"), 3000}}},
            {"ticket_debido_a_albaran_antes", "albaran_de_debido_antes", {"A1", 1, 44.45, 21}, {{QStringLiteral("Pendiente"), 4445}}},
            {"ticket_tarjeta_dia4", nullptr, {"A1", 3, 12.10, 21}, {{QStringLiteral("Tarjeta"), 3630}}},
            {"ticket_debido_dia4", nullptr, {"D4", 1, 12.10, 10}, {{QStringLiteral("Pendiente"), 1210}}},
        };
        int hora = 10;
        for (const Pase& p : pases) {
            a(d4, hora++);
            const qint32 t = caja({p.linea}, p.pagos);
            nombra(p.ticket, "Ticket", t, 2026);
            if (p.albaran)
                nombra(p.albaran, "Alb", pasa("Ticket", t, 2026, "Albarán").Numero, 2026);
        }
        cierra(d4);
    }

    // A workshop's days: paid till tickets passed into repair orders (one order then saved again
    // not collected) and an order made at the desk, none invoiced yet.
    void trabajaTaller()
    {
        const QDate d1(2025, 12, 10);
        abre(d1);
        a(d1, 10);
        const qint32 t1 = caja({{"A1", 1, 20}}, {{QStringLiteral("Efectivo"), 2000}});
        nombra("ticket_a_parte", "Ticket", t1, 2025);
        nombra("parte_cobrado", "Reps", pasa("Ticket", t1, 2025, "Parte de Reparación").Numero, 2025);
        a(d1, 11);
        const qint32 t2 = caja({{"C3", 1, 15}}, {{QStringLiteral("Tarjeta"), 1500}});
        nombra("ticket_a_parte_no_cobrado", "Ticket", t2, 2025);
        const qint32 p2 = pasa("Ticket", t2, 2025, "Parte de Reparación").Numero;
        nombra("parte_no_cobrado", "Reps", p2, 2025);
        a(d1, 11, 30);
        {
            Universal::Origen_Paso o = escritorio_test::enEditor("Reps", p2, QString(), 2025);
            o.d.Cobrado = false;
            escritorio_test::totales(o.d, false);
            escritorio_test::graba(o.d);
        }
        a(d1, 12);
        auto sinTicket = documento("Reps", {{"B2", 1, 30, 21}}, "Efectivo");
        escritorio_test::graba(sinTicket);
        nombra("parte_sin_ticket", "Reps", sinTicket.ID_Actual, 2025);
        a(d1, 17);
        caja({{"D4", 1, 4.5}}, {{QStringLiteral("Efectivo"), 450}}, kOtro);
        cierra(d1);

        const QDate d2(2025, 12, 11);
        abre(d2);
        a(d2, 10);
        caja({{"A1", 1, 6.05}}, {{QStringLiteral("Efectivo"), 605}});
        cierra(d2);
    }

    // An older till on the folder this version upgraded: started as its login starts it on
    // `dia`, then a later payment of an owed invoice of weeks before and of an owed ticket of
    // days before, an invoice saved again as it is and another with a line changed, a ticket of
    // weeks before passed into an invoice, one of days before into a return ticket, a ticket of
    // weeks before deleted, tickets sold and passed on, and an invoice saved collected with the
    // method box empty. `nota` gets what was done on which document.
    void cambiaComoTillVieja(const QDate& dia, const std::map<QString, std::pair<QString, qint32>>& docs, QStringList& nota)
    {
        a(dia, 8);
        {
            platform::MessageScript script;
            Principal::Actualiza();
        }
        abre(dia);
        Basico::Carga_Impuestos();
        ASSERT_TRUE(Monedas::Establece_Valores());
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        const auto numero = [&docs](const char* nombre) {
            const auto it = docs.find(QString::fromLatin1(nombre));
            EXPECT_NE(it, docs.end()) << nombre;
            return it == docs.end() ? 0 : it->second.second;
        };
        const auto hecho = [&nota](const QString& linea) { nota << platform::Clock::now().toString(QStringLiteral("dd/MM/yyyy hh:mm ")) + linea; };

        a(dia, 10);
        const qint32 vieja = numero("factura_debida_vieja");
        EXPECT_TRUE(pagaDespues("Fact", vieja, 2025, {{QStringLiteral("Efectivo"), 4800}}).ok);
        hecho(QStringLiteral("factura_debida_vieja (Fact %1 de 2025, 10/12): pagada, 48.00 en efectivo").arg(vieja));
        a(dia, 10, 15);
        const qint32 debido = numero("ticket_debido");
        EXPECT_TRUE(pagaDespues("Ticket", debido, 2026, {{QStringLiteral("Tarjeta"), 550}}).ok);
        hecho(QStringLiteral("ticket_debido (Ticket %1 de 2026, 03/01): pagado, 5.50 con tarjeta").arg(debido));
        a(dia, 10, 30);
        const qint32 regrabar = numero("factura_a_regrabar");
        {
            Universal::Origen_Paso o = escritorio_test::enEditor("Fact", regrabar, QString(), 2026);
            escritorio_test::totales(o.d, false);
            escritorio_test::graba(o.d);
        }
        hecho(QStringLiteral("factura_a_regrabar (Fact %1 de 2026, 02/01): guardada otra vez sin cambios").arg(regrabar));
        a(dia, 10, 45);
        const qint32 cambiar = numero("factura_a_cambiar");
        {
            Universal::Origen_Paso o = escritorio_test::enEditor("Fact", cambiar, QString(), 2026);
            o.d.doc.Lineas = documento("Fact", {{"B2", 2, 30, 10}, {"A1", 1, 10, 21}}).doc.Lineas;
            escritorio_test::totales(o.d, false);
            escritorio_test::graba(o.d);
        }
        hecho(QStringLiteral("factura_a_cambiar (Fact %1 de 2026, 02/01): guardada otra vez con B2 de 1 a 2 unidades (45.10 a 78.10, debida)")
                  .arg(cambiar));
        a(dia, 11);
        const qint32 aFactura = numero("ticket_a_factura");
        const qint32 factura = pasa("Ticket", aFactura, 2025, "Factura").Numero;
        nombra("factura_de_ticket_viejo", "Fact", factura, 2026);
        hecho(QStringLiteral("ticket_a_factura (Ticket %1 de 2025, 10/12): pasado a Factura, la %2 de 2026").arg(aFactura).arg(factura));
        a(dia, 11, 30);
        const qint32 aAbono = numero("ticket_a_abono");
        const qint32 abono = pasa("Ticket", aAbono, 2026, "Ticket de abono").Numero;
        nombra("ticket_abono", "Ticket", abono, 2026);
        hecho(QStringLiteral("ticket_a_abono (Ticket %1 de 2026, 02/01): pasado a Ticket de abono, el %2 de 2026").arg(aAbono).arg(abono));
        a(dia, 12);
        const qint32 borrar = numero("ticket_a_borrar");
        EXPECT_TRUE(Universal::Borra_Documento(QStringLiteral("Ticket"), borrar, QString(), 2025, -1).ok);
        hecho(QStringLiteral("ticket_a_borrar (Ticket %1 de 2025, 10/12): borrado").arg(borrar));
        // Tickets sold at this till and passed on at once into a quote, a repair order and a
        // delivery note (that one partly owed).
        struct Pase {
            const char* ticket;
            const char* nombre;
            const char* tipo;
            const char* destino;
            std::tuple<const char*, double, double, double> linea;
            std::map<QString, qint64> pagos;
            const char* pago;
        };
        const Pase pases[] = {
            {"ticket_a_presupuesto", "presupuesto_de_ticket", "Pres", "Presupuesto", {"A1", 1, 20, 21}, {{QStringLiteral("Efectivo"), 2000}},
             "20.00 en efectivo"},
            {"ticket_a_parte", "parte_de_ticket", "Reps", "Parte de Reparación", {"D4", 1, 15, 10}, {{QStringLiteral("Tarjeta"), 1500}},
             "15.00 con tarjeta"},
            {"ticket_a_albaran", "albaran_de_ticket", "Alb", "Albarán", {"C3", 1, 30.25, 4},
             {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 2025}}, "10.00 en efectivo y 20.25 pendiente"},
        };
        int minuto = 30;
        for (const Pase& p : pases) {
            a(dia, 12, minuto);
            minuto += 10;
            const qint32 t = caja({p.linea}, p.pagos);
            nombra(p.ticket, "Ticket", t, 2026);
            const qint32 d = pasa("Ticket", t, 2026, p.destino).Numero;
            nombra(p.nombre, p.tipo, d, 2026);
            hecho(QStringLiteral("%1 (Ticket %2 de 2026, vendido %3): pasado a %4, el %5 de 2026")
                      .arg(QLatin1String(p.ticket))
                      .arg(t)
                      .arg(QLatin1String(p.pago), QString::fromUtf8(p.destino))
                      .arg(d));
        }
        // A ticket passed into a quote, the quote then into an invoice.
        a(dia, 13, 10);
        const qint32 t = caja({{"B2", 2, 6.05, 21}}, {{QStringLiteral("Efectivo"), 1210}});
        nombra("ticket_a_presupuesto_facturado", "Ticket", t, 2026);
        const qint32 p = pasa("Ticket", t, 2026, "Presupuesto").Numero;
        nombra("presupuesto_facturado", "Pres", p, 2026);
        const qint32 f = pasa("Pres", p, 2026, "Factura").Numero;
        nombra("factura_de_presupuesto", "Fact", f, 2026);
        hecho(QStringLiteral("ticket_a_presupuesto_facturado (Ticket %1 de 2026, vendido 12.10 en efectivo): pasado a Presupuesto, el %2 "
                             "de 2026, y este a Factura, la %3 de 2026")
                  .arg(t)
                  .arg(p)
                  .arg(f));
        // An invoice saved "Cobrado" at the desk with the method box left empty.
        a(dia, 13, 30);
        auto sinForma = documento("Fact", {{"B2", 1, 20, 10}}, "", true);
        escritorio_test::graba(sinForma);
        nombra("factura_cobrada_sin_forma_despues", "Fact", sinForma.ID_Actual, 2026);
        hecho(QStringLiteral("factura_cobrada_sin_forma_despues (Fact %1 de 2026): guardada cobrada con la forma de pago vacía, 22.00")
                  .arg(sinForma.ID_Actual));
        // Tickets of 04/01, one by card and one owed, passed into delivery notes, and two sold here
        // and passed at once, one by card and one owed.
        struct AAlbaran {
            const char* ticket;
            const char* albaran;
            std::optional<std::tuple<const char*, double, double, double>> linea;   // sold now
            std::map<QString, qint64> pagos;
            const char* pago;
        };
        const AAlbaran aAlbaran[] = {
            {"ticket_tarjeta_dia4", "albaran_de_tarjeta_dia4", std::nullopt, {}, "36.30 con tarjeta el 04/01"},
            {"ticket_debido_dia4", "albaran_de_debido_dia4", std::nullopt, {}, "12.10 pendiente el 04/01"},
            {"ticket_tarjeta_a_albaran", "albaran_de_tarjeta", std::tuple<const char*, double, double, double> {"B2", 1, 27.50, 10},
             {{QStringLiteral("Tarjeta"), 2750}}, "vendido 27.50 con tarjeta"},
            {"ticket_debido_a_albaran", "albaran_de_debido", std::tuple<const char*, double, double, double> {"A1", 1, 18.15, 21},
             {{QStringLiteral("Pendiente"), 1815}}, "vendido 18.15 pendiente"},
        };
        minuto = 0;
        for (const AAlbaran& p : aAlbaran) {
            a(dia, 14, minuto);
            minuto += 10;
            qint32 ticket = 0;
            if (p.linea) {
                ticket = caja({*p.linea}, p.pagos);
                nombra(p.ticket, "Ticket", ticket, 2026);
            } else {
                ticket = numero(p.ticket);
            }
            const qint32 albaran = pasa("Ticket", ticket, 2026, "Albarán").Numero;
            nombra(p.albaran, "Alb", albaran, 2026);
            hecho(QStringLiteral("%1 (Ticket %2 de 2026, %3): pasado a Albarán, el %4 de 2026")
                      .arg(QLatin1String(p.ticket))
                      .arg(ticket)
                      .arg(QLatin1String(p.pago))
                      .arg(albaran));
        }
    }

    // The folder, with what every reader said of each day and the documents named.
    void guarda(const QString& salida)
    {
        a(QDate(2026, 1, 5), 9);
        const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
        ASSERT_TRUE(QDir().mkpath(destino));
        QStringList lecturas;
        const QStringList series {QString()};
        for (const QDate& dia : m_dias) {
            lecturas << QStringLiteral("== ") + dia.toString(Qt::ISODate);
            lecturas << tienda_anterior::Lecturas(dia, m_nombres, series);
            if (m_clase == Clase::Impuestos || m_clase == Clase::Taller)
                lecturas << tienda_anterior::Lecturas_Impuestos(dia, series);
        }
        const auto escribe = [](const QString& fichero, const QStringList& lineas) {
            QFile f(fichero);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((lineas.join(u'\n') + u'\n').toUtf8());
        };
        escribe(QDir(salida).filePath(QStringLiteral("lecturas.txt")), lecturas);
        escribe(QDir(salida).filePath(QStringLiteral("documentos.txt")), m_documentos);
        // Only the files the program wrote (no journal: every save has committed).
        const QStringList ficheros = QDir(m_carpeta.path()).entryList(QDir::Files);
        for (const QString& f : ficheros) {
            if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
                continue;
            QFile::remove(QDir(destino).filePath(f));
            ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
        }
    }

    Clase m_clase;
    testing_support::TempDataFolder m_carpeta;
    std::vector<QString> m_nombres;
    std::vector<QDate> m_dias;
    QStringList m_documentos;
};

void generaTienda(Clase clase, const char* nombre)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const QString moneda = Basico::Moneda_Activa;
    Tienda t(clase);
    t.prepara(QDate(2025, 1, 1));
    if (::testing::Test::HasFatalFailure())
        return;
    if (clase == Clase::Impuestos)
        t.trabajaImpuestos();
    else if (clase == Clase::Taller)
        t.trabajaTaller();
    else
        t.trabaja();
    if (::testing::Test::HasFatalFailure())
        return;
    t.guarda(QDir(salida).filePath(QString::fromLatin1(nombre)));
    platform::Clock::reset();
    Basico::Moneda_Activa = moneda;
}

TEST(TiendaAnterior, Moneda1)
{
    generaTienda(Clase::Moneda1, "moneda1");
}

TEST(TiendaAnterior, Moneda2)
{
    generaTienda(Clase::Moneda2, "moneda2");
}

TEST(TiendaAnterior, CierresPropios)
{
    generaTienda(Clase::Propios, "propios");
}

// The shop with several rates, kept in "tillvieja": upgraded afterwards by the later version,
// then changed by an older till (TiendaAnterior.DISABLED_TillVieja).
TEST(TiendaAnterior, Impuestos)
{
    generaTienda(Clase::Impuestos, "tillvieja");
}

// Repair orders holding paid tickets, kept in "taller".
TEST(TiendaAnterior, Taller)
{
    generaTienda(Clase::Taller, "taller");
}

// VENDARO_TIENDA_VIEJA names a kept folder (its "datos" the later version has upgraded): an older
// till changes documents on 12/01/2026; the files it leaves replace "datos", what it did is added
// to "cambios.txt", the documents it made to "documentos.txt".
TEST(TiendaAnterior, DISABLED_TillVieja)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_TIENDA_VIEJA");
    ASSERT_FALSE(carpeta.isEmpty()) << "VENDARO_TIENDA_VIEJA";
    const QString moneda = Basico::Moneda_Activa;
    const QDir datos(QDir(carpeta).filePath(QStringLiteral("datos")));
    Tienda t(Clase::Impuestos);
    for (const QString& f : datos.entryList(QDir::Files)) {
        QFile::remove(t.m_carpeta.file(f));
        ASSERT_TRUE(QFile::copy(datos.filePath(f), t.m_carpeta.file(f))) << f.toStdString();
        QFile(t.m_carpeta.file(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    std::map<QString, std::pair<QString, qint32>> docs;
    QStringList nombrados;
    {
        QFile f(QDir(carpeta).filePath(QStringLiteral("documentos.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        nombrados = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& l : nombrados) {
            const QStringList c = l.split(u' ');
            if (c.size() == 4)
                docs[c[0]] = {c[1], c[2].toInt()};
        }
    }
    QStringList nota;
    t.cambiaComoTillVieja(QDate(2026, 1, 12), docs, nota);
    if (::testing::Test::HasFailure())
        return;
    const auto escribe = [](const QString& fichero, const QStringList& lineas) {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lineas.join(u'\n') + u'\n').toUtf8());
    };
    escribe(QDir(carpeta).filePath(QStringLiteral("documentos.txt")), nombrados + t.m_documentos);
    escribe(QDir(carpeta).filePath(QStringLiteral("cambios.txt")), nota);
    // The VAT report reads the documents as stored: what it said of each day once they changed.
    {
        QFile f(QDir(carpeta).filePath(QStringLiteral("lecturas.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList impuestos;
        std::vector<QDate> dias;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts))
            if (l.startsWith(QLatin1String("== ")))
                dias.push_back(QDate::fromString(l.mid(3), Qt::ISODate));
        dias.push_back(QDate(2026, 1, 12));
        for (const QDate& dia : dias) {
            impuestos << QStringLiteral("== ") + dia.toString(Qt::ISODate);
            impuestos << tienda_anterior::Lecturas_Impuestos(dia, {QString()});
        }
        escribe(QDir(carpeta).filePath(QStringLiteral("impuestos_tras_cambios.txt")), impuestos);
    }
    for (const QString& f : QDir(t.m_carpeta.path()).entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
            continue;
        QFile::remove(datos.filePath(f));
        ASSERT_TRUE(QFile::copy(t.m_carpeta.file(f), datos.filePath(f))) << f.toStdString();
    }
    platform::Clock::reset();
    Basico::Moneda_Activa = moneda;
}

} // namespace
