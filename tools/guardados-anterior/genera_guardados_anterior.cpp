// Shops worked by the program of the version before the record of money taken (commit fb61f2d),
// on a new shop's defaults and its own saves, holding the stored forms that version wrote and the
// later one must read as it meant them: invoices grouped of a cash ticket with an owed one and of
// a paid delivery note (stored not collected, their slots empty), a desk return given as a voucher
// (its voucher stored with no mark of the return), an invoice of this year made of a ticket of
// last year whose number last year holds too (with other lines, and with the same lines as the
// ticket's), a ticket of this year made of last year's quote whose number last year holds too,
// delivery notes it made of tickets after the later version upgraded the shop once, and
// desk tickets and returns it left owed with no payment row (never added to the stored balance).
// Built against a build of that version (see README.md):
// VENDARO_TIENDA_SALIDA names the folder the shops are written to; VENDARO_TEST_CASH the later
// version's test_cash, which starts the "toma" shop once in between as the login starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <tuple>

#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "documents/FactSer.h"
#include "documents/Graba_Documento.h"
#include "documents/Pasar.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "foundation/globales.h"
#include "foundation/base_ventas.h"
#include "foundation/impuestos_serie.h"
#include "masters/Arts_Graba.h"
#include "masters/Clientes_datos.h"
#include "masters/FPago.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Finaliza.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Vales.h"
#include "sales/Vales_Canje.h"
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"

namespace {

const QString kCliente = QStringLiteral("García López");
const QString kOtro = QStringLiteral("Martín Ruiz");

class Tienda {
public:
    // `moneda1`: currency 1 active with a second at 0.92 (the settings file an older program
    // kept); else currency 2 active, as the start assistant and the currency window write it.
    explicit Tienda(bool moneda1)
        : m_moneda1(moneda1)
    {
    }

    static void a(const QDate& dia, int hora = 12, int minuto = 0) { platform::Clock::set(QDateTime(dia, QTime(hora, minuto))); }

    // A new shop: the first start with every proposal accepted, the currency, the card's method
    // booked to "Caja", two customers and two articles of 500 units each.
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
        if (m_moneda1) {
            ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("money.jpg")),
                                             {QStringLiteral("\"Euro\""), QStringLiteral("\"Dolar\""), QStringLiteral("1"),
                                              QStringLiteral("0.92"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2"),
                                              QStringLiteral("2"), QStringLiteral("\"EUR\""), QStringLiteral("\"USD\"")}));
        }
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        formas->push_back({QStringLiteral("Tarjeta"), QStringLiteral("Caja"), 0});
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        int codigo = 1;
        for (const QString& nombre : {kCliente, kOtro}) {
            Clientes::Cliente c;
            c.pon(QStringLiteral("Codigo"), QString::number(codigo++));
            c.pon(QStringLiteral("Nombre"), nombre);
            ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
        }
        for (const char* articulo : {"S1", "S2"}) {
            Arts::Ficha f;
            f.codigo = QString::fromLatin1(articulo);
            f.concepto = QStringLiteral("Artículo ") + f.codigo;
            f.actuales = QStringLiteral("500");
            f.precios.Selecciona_Nivel(1);
            f.precios.Pon_Nivel(1, QStringLiteral("10"), QStringLiteral("12.10"));
            QString error;
            ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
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

    qint32 ultimo(const char* tipo) const
    {
        auto db = platform::Database::open(m_carpeta.file(QStringLiteral("%1.mdb").arg(platform::Clock::today().year())));
        return db ? qint32(db->scalar(QStringLiteral("SELECT Numero FROM Gral%1 ORDER BY rowid DESC LIMIT 1").arg(QLatin1String(tipo)))
                               .toLongLong())
                  : 0;
    }

    // A sale at the till now: one line (code, units, price with tax) at 21 %, what was handed over
    // per method ("Efectivo", "Pendiente").
    qint32 caja(const char* codigo, double uds, double precio, const std::map<QString, qint64>& pagos, const QString& cliente,
                 const std::optional<Vales::Vale_Elegido>& vale = std::nullopt)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = cliente;
        t.Fila_Entrada = {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::number(uds), QString::number(precio, 'f', 2),
                          QString(), QString::number(uds * precio, 'f', 2)};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        t.Cobro.Vale = vale;
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin = cobroTactil::Finaliza_Venta(t, m_nombres, textos(pagos), o, cobroTactil::Pasos());
        EXPECT_TRUE(fin.ok) << fin.error.toStdString();
        return ultimo("Ticket");
    }

    // A desk invoice of today, one line at a net price and 21 %, saved collected in cash through
    // the payment window.
    qint32 factura(const char* codigo, double precio, qint64 centimos)
    {
        return cobrada("Fact", codigo, precio, {{QStringLiteral("Efectivo"), centimos}});
    }

    // A desk document of today of `tipo`, one line at a net price and 21 % (of customer 1 or 2,
    // none when 0), saved through the payment window with what was handed over per method.
    qint32 cobrada(const char* tipo, const char* codigo, double precio, const std::map<QString, qint64>& pagos, int cliente = 0)
    {
        auto d = escritorio_test::escritorio(tipo, "", {{codigo, 1, precio, 21}}, "Efectivo", false);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        if (cliente != 0) {
            d.doc.Cliente = cliente == 1 ? kCliente : kOtro;
            d.doc.CodCli = QString::number(cliente);
        }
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
        return r.Numero;
    }

    // A stored document shown in the desk editor with its "IVA incluido" box ticked (a ticket's
    // prices hold their VAT: else that version's pass into a note adds it again), passed on today
    // ("Pasar a", VAT included as offered).
    qint32 pasa(const char* tipo, qint32 numero, int ano, const char* destino)
    {
        Universal::Origen_Paso o = escritorio_test::enEditor(tipo, numero, QString(), ano);
        o.d.Iva_Incluido = true;
        const auto paso = Universal::Pasa_Documento(o, {QString::fromUtf8(destino), QString(), true});
        EXPECT_TRUE(paso.ok) << paso.error.toStdString();
        return paso.Numero;
    }

    // The day opened as the start opens it.
    void abre(const QDate& dia)
    {
        a(dia, 8);
        platform::MessageScript s;
        Basico::Comprueba_Bases();
        Principal::Abre_Caja_Dia();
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



    // A desk document of today (one line at a net price and 21 %, or with VAT for a ticket), of
    // customer 1 or 2, saved as the editor saves it.
    Universal::Documento_Grabar escritorio(const char* tipo, const char* codigo, double uds, double precio, const char* forma,
                                           bool cobrado, int cliente)
    {
        const bool ticket = QLatin1String(tipo) == QLatin1String("Ticket");
        auto d = escritorio_test::escritorio(tipo, "", {{codigo, uds, precio, 21}}, forma, cobrado, ticket);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        d.doc.Cliente = cliente == 1 ? kCliente : kOtro;
        d.doc.CodCli = QString::number(cliente);
        Universal::Estado() = {};
        return d;
    }

    // The grouping window's invoice of the customer's pending documents of `tipo` ("Ticket" or
    // "Alb") numbered `numeros` of this year, opened in the desk editor and saved as it offers
    // it: collected as the tickets were when they carry a payment, else not collected under the
    // customer's "Pendiente".
    qint32 agrupa(const char* tipo, const std::vector<qint32>& numeros, int cliente)
    {
        const int ano = platform::Clock::today().year();
        const QString parte = cliente == 1 ? kCliente : kOtro;
        const auto lista = FactSer::Acota(ano, QString::fromLatin1(tipo), parte);
        EXPECT_TRUE(lista);
        if (!lista)
            return 0;
        std::vector<FactSer::Pendiente> abajo;
        for (const FactSer::Pendiente& p : *lista)
            if (std::find(numeros.begin(), numeros.end(), p.Numero) != numeros.end())
                abajo.push_back(p);
        EXPECT_EQ(abajo.size(), numeros.size());
        FactSer::Factura_Agrupada f;
        const auto junta = [&](bool conIva) {
            f = {};
            for (const FactSer::Pendiente& p : abajo)
                EXPECT_TRUE(FactSer::Pasa_Documento_A_Factura(ano, 1, p, conIva, f));
        };
        junta(false);
        if (!FactSer::Pago_Cuadra(f))
            junta(true);
        auto d = escritorio("Fact", "C3", 0, 0, "Pendiente", false, cliente);
        // (the window opens the editor with sign 0: the sources hold the stock)
        d.Corrector = 0;
        d.doc.Lineas = f.Lineas;
        d.Iva_Incluido = f.Iva_Incluido;
        d.Origenes = f.Origenes;
        if (f.Pago) {
            d.Forma_Pago = f.Pago->Forma;
            d.Cobrado = true;
            d.doc.FPago = f.Pago->FPago;
            d.doc.IPago = f.Pago->IPago;
        }
        escritorio_test::totales(d, false);
        return escritorio_test::graba(d).Numero;
    }

    // A return of one unit of A1 at `centimos` (with VAT) given as a voucher at the desk, as the
    // editor hands it to its save (its method box on "Vale", the voucher window's voucher).
    Universal::Resultado_Documento devolucion(qint64 centimos)
    {
        auto d = escritorio("Ticket", "A1", -1, double(centimos) / 100, "Vale", false, 1);
        Vales::Vale_Nuevo v;
        v.Fecha = platform::Clock::today();
        v.Cliente = kCliente;
        v.Importe = double(centimos) / 100;
        d.Vale_Emitido = v;
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_TRUE(r.Vale);
        return r;
    }

    // The counters put back to zero for the new year, as the start's question answered yes does.
    void anoNuevo(int ano)
    {
        auto db = Basico::abreVentas();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano)), QStringLiteral("ano")));
        ASSERT_TRUE(Basico::Inicializa_Contadores(*db));
    }

    // Worked by the version before alone. On 15/12/2025: a ticket of S1 paid in cash and one of
    // 30.25 (10.00 in cash, 20.25 owed) of García López grouped into invoice 1; a desk delivery
    // note of Martín Ruiz collected in cash grouped into invoice 2; two returns at the desk given
    // as vouchers (2.42 and 3.63), the second one's voucher then paid at the till. On 22/12/2025
    // a ticket of 3.80 paid in cash; on 30/12/2025 a desk invoice of 121.00 left owed (number 3).
    // On 02/01/2026 two desk invoices paid in cash, then the ticket of 22/12 passed into invoice 3
    // of 2026.
    void trabaja()
    {
        const QDate d1(2025, 12, 15);
        abre(d1);
        a(d1, 10);
        const qint32 efectivo = caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_efectivo", "Ticket", efectivo, 2025);
        a(d1, 10, 5);
        const qint32 debido = caja("A1", 1, 30.25, {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 2025}}, kCliente);
        nombra("ticket_debido", "Ticket", debido, 2025);
        a(d1, 10, 10);
        nombra("factura_mixta", "Fact", agrupa("Ticket", {efectivo, debido}, 1), 2025);
        a(d1, 10, 20);
        auto nota = escritorio("Alb", "S2", 1, 10, "Efectivo", true, 2);
        const qint32 albaran = escritorio_test::graba(nota).Numero;
        nombra("albaran_cobrado", "Alb", albaran, 2025);
        a(d1, 10, 30);
        nombra("factura_de_albaran", "Fact", agrupa("Alb", {albaran}, 2), 2025);
        a(d1, 11);
        const auto borrable = devolucion(242);
        nombra("devolucion_borrable", "Ticket", borrable.Numero, 2025);
        a(d1, 11, 5);
        const auto canjeada = devolucion(363);
        nombra("devolucion_canjeada", "Ticket", canjeada.Numero, 2025);
        if (!borrable.Vale || !canjeada.Vale)
            return;
        m_documentos << QStringLiteral("vale_borrable Vale %1 2025").arg(borrable.Vale->Numero)
                     << QStringLiteral("vale_canjeado Vale %1 2025").arg(canjeada.Vale->Numero);
        a(d1, 11, 10);
        nombra("venta_con_vale", "Ticket",
               caja("B2", 1, 10.00, {{QStringLiteral("Vale"), 363}, {QStringLiteral("Efectivo"), 637}}, kOtro,
                    Vales::Vale_Elegido {canjeada.Vale->ID, canjeada.Vale->Ano, canjeada.Vale->Numero, 3.63}),
               2025);
        cierra(d1);

        const QDate d2(2025, 12, 22);
        abre(d2);
        a(d2, 10);
        const qint32 viejo = caja("S2", 1, 3.80, {{QStringLiteral("Efectivo"), 380}}, kCliente);
        nombra("ticket_ano_pasado", "Ticket", viejo, 2025);
        cierra(d2);

        const QDate d3(2025, 12, 30);
        abre(d3);
        a(d3, 10);
        auto debida = escritorio("Fact", "C3", 1, 100, "Pendiente", false, 1);
        nombra("factura_debida_ano_pasado", "Fact", escritorio_test::graba(debida).Numero, 2025);
        cierra(d3);

        const QDate d4(2026, 1, 2);
        abre(d4);
        anoNuevo(2026);
        for (int k = 0; k < 2; ++k) {
            a(d4, 9, k);
            nombra(k == 0 ? "factura_nueva_1" : "factura_nueva_2", "Fact", factura("C3", 10, 1210), 2026);
        }
        a(d4, 10);
        nombra("factura_de_ticket_ano_pasado", "Fact", pasa("Ticket", viejo, 2025, "Factura"), 2026);
        cierra(d4);
    }

    // Worked by the version before on 15/12/2025 (a ticket paid in cash), then started once by the
    // later version on 16/12/2025 at 9:00 (the upgrade), then the version before again that day: a
    // ticket of 30.25 (10.00 in cash, 20.25 owed, García López) and one of 60.50 paid by card
    // (Martín Ruiz), each passed into a delivery note.
    void trabajaTrasActualizar()
    {
        const QDate d1(2025, 12, 15);
        abre(d1);
        a(d1, 10);
        nombra("ticket_antes", "Ticket", caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente), 2025);
        cierra(d1);

        const QDate d2(2025, 12, 16);
        arrancaPosterior(d2);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        a(d2, 10);
        const qint32 debido = caja("A1", 1, 30.25, {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 2025}}, kCliente);
        nombra("ticket_debido", "Ticket", debido, 2025);
        a(d2, 10, 5);
        nombra("albaran_debido", "Alb", pasa("Ticket", debido, 2025, "Albarán"), 2025);
        a(d2, 10, 10);
        const qint32 tarjeta = caja("S2", 5, 12.10, {{QStringLiteral("Tarjeta"), 6050}}, kOtro);
        nombra("ticket_tarjeta", "Ticket", tarjeta, 2025);
        a(d2, 10, 15);
        nombra("albaran_tarjeta", "Alb", pasa("Ticket", tarjeta, 2025, "Albarán"), 2025);
    }

    // The shop started once by the later version's test_cash (VENDARO_TEST_CASH) at 9:00 of `dia`, as
    // the login starts it; then this version's start that day, and the day opened.
    void arrancaPosterior(const QDate& dia)
    {
        const QString hijo = qEnvironmentVariable("VENDARO_TEST_CASH");
        ASSERT_FALSE(hijo.isEmpty()) << "VENDARO_TEST_CASH";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_TIENDA_CARPETA"), m_carpeta.path());
        env.insert(QStringLiteral("VENDARO_TIENDA_AHORA"), QDateTime(dia, QTime(9, 0)).toString(Qt::ISODate));
        p.setProcessEnvironment(env);
        p.start(hijo, {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=TiendaAnteriorArranque.DISABLED_Arranca")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        for (const QString& f : QDir(m_carpeta.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal"), QStringLiteral("*-shm")}))
            QFile::remove(m_carpeta.file(f));

        a(dia, 8);
        {
            platform::MessageScript script;
            Principal::Actualiza();
        }
        abre(dia);
        Basico::Carga_Impuestos();
        ASSERT_TRUE(Monedas::Establece_Valores());
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
    }

    // Worked by the version before on 22/12/2025: a ticket of one S1 paid in cash (12.10) and one
    // of two S2 paid by card (24.20) grouped into invoice 1, and a ticket of two S1 (24.20: 5.00 in
    // cash, 19.20 owed), all of García López. Then started once by the later version on 30/12/2025
    // at 9:00 (the upgrade), and the version before again: on 02/01/2026 (counters restarted) the
    // third ticket passed into invoice 1 of 2026, then invoice 1 of 2025 deleted (which frees the
    // three tickets: their links carry no year).
    void trabajaTomaBorrada()
    {
        const QDate d1(2025, 12, 22);
        abre(d1);
        a(d1, 10);
        const qint32 efectivo = caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_efectivo", "Ticket", efectivo, 2025);
        a(d1, 10, 5);
        const qint32 tarjeta = caja("S2", 2, 12.10, {{QStringLiteral("Tarjeta"), 2420}}, kCliente);
        nombra("ticket_tarjeta", "Ticket", tarjeta, 2025);
        a(d1, 10, 10);
        const qint32 agrupada = agrupa("Ticket", {efectivo, tarjeta}, 1);
        nombra("factura_agrupada", "Fact", agrupada, 2025);
        a(d1, 10, 15);
        const qint32 debido = caja("S1", 2, 12.10, {{QStringLiteral("Efectivo"), 500}, {QStringLiteral("Pendiente"), 1920}}, kCliente);
        nombra("ticket_debido", "Ticket", debido, 2025);
        cierra(d1);

        const QDate d2(2025, 12, 30);
        arrancaPosterior(d2);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        cierra(d2);

        const QDate d3(2026, 1, 2);
        abre(d3);
        anoNuevo(2026);
        a(d3, 10);
        nombra("factura_de_ticket", "Fact", pasa("Ticket", debido, 2025, "Factura"), 2026);
        a(d3, 10, 5);
        const auto r = Universal::Borra_Documento(QStringLiteral("Fact"), agrupada, QString(), 2025, Universal::Corrector_Tipo(QStringLiteral("Fact")));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        cierra(d3);
    }

    // Worked by the version before alone: tickets of 2025 passed on 02/01/2026 (counters
    // restarted) into documents of 2026 whose numbers 2025 holds too. On 22/12/2025 a ticket of
    // one S1 paid in cash (12.10, García López), one of one S2 of 12.10 (5.00 in cash, 7.10 owed,
    // Martín Ruiz) and one of two S1 paid in cash (24.20, García López). On 30/12/2025 desk
    // documents left owed: invoice 1 of one S1 (12.10, García López) and delivery note 1 of one
    // S2 (12.10, Martín Ruiz), the same lines as the first two tickets, and delivery note 2 of one
    // S2 (12.10, García López), not the third's. On 02/01/2026 the first ticket passed into
    // invoice 1 of 2026, the second into delivery note 1 and the third into delivery note 2.
    void trabajaMismasLineas()
    {
        const QDate d1(2025, 12, 22);
        abre(d1);
        a(d1, 10);
        const qint32 factura = caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_a_factura", "Ticket", factura, 2025);
        a(d1, 10, 5);
        const qint32 nota = caja("S2", 1, 12.10, {{QStringLiteral("Efectivo"), 500}, {QStringLiteral("Pendiente"), 710}}, kOtro);
        nombra("ticket_a_albaran", "Ticket", nota, 2025);
        a(d1, 10, 10);
        const qint32 otra = caja("S1", 2, 12.10, {{QStringLiteral("Efectivo"), 2420}}, kCliente);
        nombra("ticket_a_albaran_distinto", "Ticket", otra, 2025);
        cierra(d1);

        const QDate d2(2025, 12, 30);
        abre(d2);
        a(d2, 10);
        auto f = escritorio("Fact", "S1", 1, 10, "Pendiente", false, 1);
        nombra("factura_igual_ano_pasado", "Fact", escritorio_test::graba(f).Numero, 2025);
        a(d2, 10, 5);
        auto n = escritorio("Alb", "S2", 1, 10, "Pendiente", false, 2);
        nombra("albaran_igual_ano_pasado", "Alb", escritorio_test::graba(n).Numero, 2025);
        a(d2, 10, 10);
        auto m = escritorio("Alb", "S2", 1, 10, "Pendiente", false, 1);
        nombra("albaran_distinto_ano_pasado", "Alb", escritorio_test::graba(m).Numero, 2025);
        cierra(d2);

        const QDate d3(2026, 1, 2);
        abre(d3);
        anoNuevo(2026);
        a(d3, 10);
        nombra("factura_de_ticket", "Fact", pasa("Ticket", factura, 2025, "Factura"), 2026);
        a(d3, 10, 5);
        nombra("albaran_de_ticket", "Alb", pasa("Ticket", nota, 2025, "Albarán"), 2026);
        a(d3, 10, 10);
        nombra("albaran_de_ticket_distinto", "Alb", pasa("Ticket", otra, 2025, "Albarán"), 2026);
        cierra(d3);
    }

    // Worked by the version before alone, on 15/12/2025: at the desk, a ticket of one S1 of García
    // López left owed (12.10, not collected, method "Pendiente") and a return of one S1 of his
    // left owed the same way (-12.10), and a delivery note of one S2 of Martín Ruiz paid in part
    // through the payment window (5.00 in cash, 7.10 owed).
    void trabajaEscritorio()
    {
        const QDate d1(2025, 12, 15);
        abre(d1);
        a(d1, 10);
        auto t = escritorio("Ticket", "S1", 1, 12.10, "Pendiente", false, 1);
        nombra("ticket_debido_escritorio", "Ticket", escritorio_test::graba(t).Numero, 2025);
        a(d1, 10, 5);
        auto dv = escritorio("Ticket", "S1", -1, 12.10, "Pendiente", false, 1);
        nombra("devolucion_debida_escritorio", "Ticket", escritorio_test::graba(dv).Numero, 2025);
        a(d1, 10, 10);
        nombra("albaran_en_parte", "Alb",
               cobrada("Alb", "S2", 10, {{QStringLiteral("Efectivo"), 500}, {QStringLiteral("Pendiente"), 710}}, 2), 2025);
        cierra(d1);
    }

    // Worked by the version before alone: a quote of 2025 passed on 02/01/2026 (counters
    // restarted) into ticket 1 of 2026, whose number 2025 holds too. On 20/12/2025 a till ticket
    // of one S1 paid in cash (12.10, García López, number 1); on 22/12/2025 a desk quote of one S2
    // (García López); on 02/01/2026 the quote passed into a ticket (its link carries no year).
    void trabajaTicketDePresupuesto()
    {
        const QDate d1(2025, 12, 20);
        abre(d1);
        a(d1, 10);
        nombra("ticket_de_caja", "Ticket", caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente), 2025);
        cierra(d1);

        const QDate d2(2025, 12, 22);
        abre(d2);
        a(d2, 10);
        auto p = escritorio("Pres", "S2", 1, 10, "Efectivo", false, 1);
        const qint32 presupuesto = escritorio_test::graba(p).Numero;
        nombra("presupuesto", "Pres", presupuesto, 2025);
        cierra(d2);

        const QDate d3(2026, 1, 2);
        abre(d3);
        anoNuevo(2026);
        a(d3, 10);
        nombra("ticket_de_presupuesto", "Ticket", pasa("Pres", presupuesto, 2025, "Ticket"), 2026);
        cierra(d3);
    }

    // Worked by the version before alone: a ticket of 2025 passed on 02/01/2026 (counters
    // restarted) into invoice 1 of 2026 while invoice 1 of 2025 groups two other tickets, one of
    // them of the same line. On 22/12/2025 three tickets of García López: one S1 paid in cash
    // (12.10), one S1 of 12.10 (5.00 by card, 7.10 owed) and one S2 paid in cash (3.80). On
    // 30/12/2025 the first and the third grouped into invoice 1. On 02/01/2026 the second passed
    // into invoice 1 of 2026.
    void trabajaAgrupada()
    {
        const QDate d1(2025, 12, 22);
        abre(d1);
        a(d1, 10);
        const qint32 agrupado = caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_agrupado", "Ticket", agrupado, 2025);
        a(d1, 10, 5);
        const qint32 pasado = caja("S1", 1, 12.10, {{QStringLiteral("Tarjeta"), 500}, {QStringLiteral("Pendiente"), 710}}, kCliente);
        nombra("ticket_a_factura", "Ticket", pasado, 2025);
        a(d1, 10, 10);
        const qint32 otro = caja("S2", 1, 3.80, {{QStringLiteral("Efectivo"), 380}}, kCliente);
        nombra("ticket_agrupado_otro", "Ticket", otro, 2025);
        cierra(d1);

        const QDate d2(2025, 12, 30);
        abre(d2);
        a(d2, 10);
        nombra("factura_agrupada_ano_pasado", "Fact", agrupa("Ticket", {agrupado, otro}, 1), 2025);
        cierra(d2);

        const QDate d3(2026, 1, 2);
        abre(d3);
        anoNuevo(2026);
        a(d3, 10);
        nombra("factura_de_ticket", "Fact", pasa("Ticket", pasado, 2025, "Factura"), 2026);
        cierra(d3);
    }

    // Worked by the version before alone: a ticket of 2025 passed on 02/01/2026 (counters
    // restarted) into invoice 1 of 2026 while invoice 1 of 2025 was passed from another ticket of
    // the same article and units at another price. On 22/12/2025 two tickets of García López: one
    // S1 of 12.10 left owed whole and one S1 of 24.20 paid in cash. On 30/12/2025 the second passed
    // into invoice 1. On 02/01/2026 the first passed into invoice 1 of 2026.
    void trabajaPrecioDistinto()
    {
        const QDate d1(2025, 12, 22);
        abre(d1);
        a(d1, 10);
        const qint32 debido = caja("S1", 1, 12.10, {{QStringLiteral("Pendiente"), 1210}}, kCliente);
        nombra("ticket_a_factura", "Ticket", debido, 2025);
        a(d1, 10, 5);
        const qint32 caro = caja("S1", 1, 24.20, {{QStringLiteral("Efectivo"), 2420}}, kCliente);
        nombra("ticket_caro", "Ticket", caro, 2025);
        cierra(d1);

        const QDate d2(2025, 12, 30);
        abre(d2);
        a(d2, 10);
        nombra("factura_ano_pasado", "Fact", pasa("Ticket", caro, 2025, "Factura"), 2025);
        cierra(d2);

        const QDate d3(2026, 1, 2);
        abre(d3);
        anoNuevo(2026);
        a(d3, 10);
        nombra("factura_de_ticket", "Fact", pasa("Ticket", debido, 2025, "Factura"), 2026);
        cierra(d3);
    }

    // The shop's files (no journal: every save has committed) and the documents named.
    void guarda(const QString& salida)
    {
        const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
        ASSERT_TRUE(QDir().mkpath(destino));
        QFile lista(QDir(salida).filePath(QStringLiteral("documentos.txt")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lista.write((m_documentos.join(u'\n') + u'\n').toUtf8());
        for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
            if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
                continue;
            ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
        }
    }

    bool m_moneda1;
    testing_support::TempDataFolder m_carpeta;
    std::vector<QString> m_nombres;
    QStringList m_documentos;
};

enum class Trabajo { Tienda, Toma, Mismas_Lineas, Escritorio, Ticket_De_Presupuesto, Agrupada, Toma_Borrada, Precio_Distinto };

void generaTienda(Trabajo trabajo, const char* nombre)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const QString moneda = Basico::Moneda_Activa;
    Tienda t(false);
    t.prepara(QDate(2025, 12, 15));
    if (::testing::Test::HasFatalFailure())
        return;
    switch (trabajo) {
    case Trabajo::Tienda:
        t.trabaja();
        break;
    case Trabajo::Toma:
        t.trabajaTrasActualizar();
        break;
    case Trabajo::Mismas_Lineas:
        t.trabajaMismasLineas();
        break;
    case Trabajo::Escritorio:
        t.trabajaEscritorio();
        break;
    case Trabajo::Ticket_De_Presupuesto:
        t.trabajaTicketDePresupuesto();
        break;
    case Trabajo::Agrupada:
        t.trabajaAgrupada();
        break;
    case Trabajo::Toma_Borrada:
        t.trabajaTomaBorrada();
        break;
    case Trabajo::Precio_Distinto:
        t.trabajaPrecioDistinto();
        break;
    }
    if (::testing::Test::HasFailure())
        return;
    t.guarda(QDir(salida).filePath(QString::fromLatin1(nombre)));
    platform::Clock::reset();
    Basico::Moneda_Activa = moneda;
}

TEST(GuardadosAnterior, Tienda)
{
    generaTienda(Trabajo::Tienda, "tienda");
}

TEST(GuardadosAnterior, Toma)
{
    generaTienda(Trabajo::Toma, "toma");
}

TEST(GuardadosAnterior, MismasLineas)
{
    generaTienda(Trabajo::Mismas_Lineas, "mismas_lineas");
}

TEST(GuardadosAnterior, Escritorio)
{
    generaTienda(Trabajo::Escritorio, "escritorio");
}

TEST(GuardadosAnterior, TicketDePresupuesto)
{
    generaTienda(Trabajo::Ticket_De_Presupuesto, "ticket_de_presupuesto");
}

TEST(GuardadosAnterior, Agrupada)
{
    generaTienda(Trabajo::Agrupada, "agrupada");
}

TEST(GuardadosAnterior, TomaBorrada)
{
    generaTienda(Trabajo::Toma_Borrada, "toma_borrada");
}

TEST(GuardadosAnterior, PrecioDistinto)
{
    generaTienda(Trabajo::Precio_Distinto, "precio_distinto");
}

} // namespace
