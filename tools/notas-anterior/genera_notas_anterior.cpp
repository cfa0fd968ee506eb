// Shops worked by the program of the version before the record of money taken (commit fb61f2d),
// on a new shop's defaults and its own saves: till tickets, one part owed and one wholly owed,
// passed into delivery notes at the desk ("Pasar a"), and tickets of one year passed into the next
// year's note and invoice, whose numbers the year before also holds. Built against a build of that
// version (see README.md): VENDARO_TIENDA_SALIDA names the folder the shops are written to;
// VENDARO_TEST_CASH the later version's test_cash, which starts the "toma" shops once in between
// (the upgrade) as the login starts them, before the version before passes their tickets on.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <tuple>

#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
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
    qint32 caja(const char* codigo, double uds, double precio, const std::map<QString, qint64>& pagos, const QString& cliente)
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
        auto d = escritorio_test::escritorio("Fact", "", {{codigo, 1, precio, 21}}, "Efectivo", false);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        Universal::Estado() = {};
        Universal::Cobro_Aceptado c;
        c.Nombres = m_nombres;
        c.Textos = textos({{QStringLiteral("Efectivo"), centimos}});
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

    // The part owed ticket (30.25: 10.00 in cash, 20.25 owed, García López) and the wholly owed
    // one (24.20, Martín Ruiz).
    qint32 debido(int minuto)
    {
        a(platform::Clock::today(), 11, minuto);
        return caja("A1", 1, 30.25, {{QStringLiteral("Efectivo"), 1000}, {QStringLiteral("Pendiente"), 2025}}, kCliente);
    }
    qint32 todoDebido(int minuto)
    {
        a(platform::Clock::today(), 11, minuto);
        return caja("B2", 1, 24.20, {{QStringLiteral("Pendiente"), 2420}}, kOtro);
    }

    // Worked by the version before alone: on 15/12/2025 the owed tickets passed into delivery
    // notes (numbers 1 and 2 of 2025), a ticket of S1 and one of S2 paid in cash and a desk
    // invoice (number 1 of 2025); on 02/01/2026 those two tickets passed into a delivery note and
    // an invoice of 2026, each number 1 as the documents of 2025 made after the tickets.
    void trabaja()
    {
        const QDate d1(2025, 12, 15);
        abre(d1);
        a(d1, 10);
        const qint32 aNota = caja("S1", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_a_albaran_nuevo", "Ticket", aNota, 2025);
        a(d1, 10, 10);
        const qint32 aFactura = caja("S2", 1, 12.10, {{QStringLiteral("Efectivo"), 1210}}, kCliente);
        nombra("ticket_a_factura_nueva", "Ticket", aFactura, 2025);
        const qint32 t1 = debido(0);
        nombra("ticket_parte_debido", "Ticket", t1, 2025);
        a(d1, 11, 5);
        nombra("albaran_parte_debido", "Alb", pasa("Ticket", t1, 2025, "Albarán"), 2025);
        const qint32 t2 = todoDebido(10);
        nombra("ticket_debido", "Ticket", t2, 2025);
        a(d1, 11, 15);
        nombra("albaran_debido", "Alb", pasa("Ticket", t2, 2025, "Albarán"), 2025);
        a(d1, 12);
        nombra("factura_de_caja", "Fact", factura("C3", 20, 2420), 2025);
        cierra(d1);

        const QDate d2(2026, 1, 2);
        abre(d2);
        {
            // The counters put back to zero for the new year, as the start's question answered
            // yes does.
            auto db = Basico::abreVentas();
            ASSERT_TRUE(db);
            ASSERT_TRUE(db->attach(Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(2026)), QStringLiteral("ano")));
            ASSERT_TRUE(Basico::Inicializa_Contadores(*db));
        }
        a(d2, 10);
        nombra("albaran_nuevo", "Alb", pasa("Ticket", aNota, 2025, "Albarán"), 2026);
        a(d2, 10, 10);
        nombra("factura_nueva", "Fact", pasa("Ticket", aFactura, 2025, "Factura"), 2026);
        cierra(d2);
    }

    // Worked by the version before on 02/01/2026 (the part owed ticket), then started once by the
    // later version on 05/01/2026 at 9:00 (the upgrade), then the version before again that day:
    // the wholly owed ticket sold, both passed into delivery notes.
    void trabajaTrasActualizar()
    {
        const QDate d1(2026, 1, 2);
        abre(d1);
        const qint32 t1 = debido(0);
        nombra("ticket_parte_debido", "Ticket", t1, 2026);
        cierra(d1);

        const QString hijo = qEnvironmentVariable("VENDARO_TEST_CASH");
        ASSERT_FALSE(hijo.isEmpty()) << "VENDARO_TEST_CASH";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_TIENDA_CARPETA"), m_carpeta.path());
        env.insert(QStringLiteral("VENDARO_TIENDA_AHORA"), QStringLiteral("2026-01-05T09:00:00"));
        p.setProcessEnvironment(env);
        p.start(hijo, {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=TiendaAnteriorArranque.DISABLED_Arranca")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        for (const QString& f : QDir(m_carpeta.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal"), QStringLiteral("*-shm")}))
            QFile::remove(m_carpeta.file(f));

        const QDate d2(2026, 1, 5);
        a(d2, 8);
        {
            platform::MessageScript script;
            Principal::Actualiza();
        }
        abre(d2);
        Basico::Carga_Impuestos();
        ASSERT_TRUE(Monedas::Establece_Valores());
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
        a(d2, 10);
        nombra("albaran_parte_debido", "Alb", pasa("Ticket", t1, 2026, "Albarán"), 2026);
        const qint32 t2 = todoDebido(0);
        nombra("ticket_debido", "Ticket", t2, 2026);
        a(d2, 11, 5);
        nombra("albaran_debido", "Alb", pasa("Ticket", t2, 2026, "Albarán"), 2026);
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

void generaTienda(bool moneda1, bool trasActualizar, const char* nombre)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const QString moneda = Basico::Moneda_Activa;
    Tienda t(moneda1);
    t.prepara(trasActualizar ? QDate(2026, 1, 2) : QDate(2025, 12, 15));
    if (::testing::Test::HasFatalFailure())
        return;
    if (trasActualizar)
        t.trabajaTrasActualizar();
    else
        t.trabaja();
    if (::testing::Test::HasFailure())
        return;
    t.guarda(QDir(salida).filePath(QString::fromLatin1(nombre)));
    platform::Clock::reset();
    Basico::Moneda_Activa = moneda;
}

TEST(NotasAnterior, Moneda1)
{
    generaTienda(true, false, "moneda1");
}

TEST(NotasAnterior, Moneda2)
{
    generaTienda(false, false, "moneda2");
}

TEST(NotasAnterior, TomaMoneda1)
{
    generaTienda(true, true, "toma1");
}

TEST(NotasAnterior, TomaMoneda2)
{
    generaTienda(false, true, "toma2");
}

} // namespace
