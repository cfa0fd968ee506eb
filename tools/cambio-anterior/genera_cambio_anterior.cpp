// Shops worked by the program of the version before the record of money taken (commit fb61f2d),
// on a new shop's defaults and its own saves, holding till sales paid with a voucher worth the sale
// or more: that till printed the change and the cashier paid it from the drawer, while its closing
// took the change off the voucher (or the card) and never out of the cash. Built against a build
// of that version (see README.md): VENDARO_TIENDA_SALIDA names the folder the shops are written
// to; VENDARO_TEST_CASH the later version's test_cash, which starts the "cambio_toma" shop once in
// between as the login starts it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <map>
#include <tuple>

#include "common/fixtures.h"
#include "dialogs/Monedas.h"
#include "documents/Graba_Documento.h"
#include "documents/Universal.h"
#include "escritorio_fixture.h"
#include "cash/Cierre.h"
#include "cash/Cierre2.h"
#include "foundation/bases.h"
#include "foundation/ConfGral_ajustes.h"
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
#include "shell/Actualiza.h"
#include "shell/Bienv.h"
#include "shell/CajaDia.h"

namespace {

const QString kCliente = QStringLiteral("García López");
const QString kOtro = QStringLiteral("Martín Ruiz");

class Tienda {
public:
    static void a(const QDate& dia, int hora = 12, int minuto = 0) { platform::Clock::set(QDateTime(dia, QTime(hora, minuto))); }

    // A new shop: the first start with every proposal accepted, currency 2 active, the card's
    // method booked to "Caja", the banks' balances carried from day to day (the closing's
    // settings: none started at zero, delivery notes as by default), two customers and two
    // articles of 500 units each.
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
        ASSERT_TRUE(Monedas::Establece_Valores());
        Basico::Carga_Impuestos();
        auto formas = FPago::Lee_Formas_Pago();
        ASSERT_TRUE(formas);
        formas->push_back({QStringLiteral("Tarjeta"), QStringLiteral("Caja"), 0});
        ASSERT_TRUE(FPago::Graba_Formas_Pago(*formas));
        ASSERT_TRUE(ConfGral::Graba_Cierres({{QStringLiteral("Caja"), false}}, true, true));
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
    // per method ("Efectivo", "Tarjeta", "Vale" with the voucher chosen as the voucher row fills
    // it: the voucher's whole amount).
    qint32 caja(const char* codigo, double uds, double precio, const std::map<QString, qint64>& pagos,
                const std::optional<Vales::Vale_Elegido>& vale = std::nullopt)
    {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        Tactil::Restaura(t);
        t.Cliente = kOtro;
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

    // A return of one unit of A1 at `centimos` (with VAT) given as a voucher at the desk, as the
    // editor hands it to its save.
    Vales::Vale_Elegido devolucion(const char* nombre, qint64 centimos)
    {
        const bool ticket = true;
        auto d = escritorio_test::escritorio("Ticket", "", {{"A1", -1, double(centimos) / 100, 21}}, "Vale", false, ticket);
        d.doc.Fecha = platform::Clock::today();
        d.doc.Hora = platform::Clock::now().toString(QStringLiteral("hh:mm"));
        d.doc.Cliente = kCliente;
        d.doc.CodCli = QStringLiteral("1");
        Universal::Estado() = {};
        Vales::Vale_Nuevo v;
        v.Fecha = platform::Clock::today();
        v.Cliente = kCliente;
        v.Importe = double(centimos) / 100;
        d.Vale_Emitido = v;
        const auto r = Universal::Graba_Documento(d);
        EXPECT_TRUE(r.ok && r.Vale) << r.error.toStdString();
        if (!r.Vale)
            return {};
        nombra(nombre, "Ticket", r.Numero, 2025);
        m_documentos << QStringLiteral("vale_%1 Vale %2 2025").arg(QLatin1String(nombre)).arg(r.Vale->Numero);
        return Vales::Vale_Elegido {r.Vale->ID, r.Vale->Ano, r.Vale->Numero, double(centimos) / 100};
    }

    // A voucher the voucher window issues (sold to a customer), of `centimos`.
    Vales::Vale_Elegido vendido(const char* nombre, qint64 centimos)
    {
        Vales::Vale_Nuevo v;
        v.Fecha = platform::Clock::today();
        v.Cliente = kCliente;
        v.Importe = double(centimos) / 100;
        const Vales::Resultado r = Vales::Graba_Vale(v.Fecha.year(), -1, v);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        m_documentos << QStringLiteral("vale_%1 Vale %2 2025").arg(QLatin1String(nombre)).arg(r.vale.Numero);
        return Vales::Vale_Elegido {r.vale.ID, r.vale.Ano, r.vale.Numero, v.Importe};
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

    // 12/12/2025: a cash sale of 121.00; returns at the desk given as vouchers of 12.10, 24.20 and
    // 24.20 (the last left for the later version's till); vouchers of 20.00, 10.00 and 10.00 the
    // voucher window issues. Then one till sale a day, each closed: 15/12 one of 12.10 paid with the
    // voucher of 12.10; 16/12 one of 12.10 with the voucher of 24.20 (12.10 change); 17/12 one of
    // 24.20 with the voucher of 20.00 and 10.00 by card (5.80 change); 18/12 one of 7.26 with a
    // voucher of 10.00 and 5.00 in cash (7.74 change); 19/12 one of 12.10 with the other voucher of
    // 10.00 and 5.00 in cash (2.90 change); 22/12 one of 3.63 in cash.
    void trabaja(bool conToma)
    {
        const QDate d0(2025, 12, 12);
        abre(d0);
        a(d0, 10);
        nombra("venta_inicial", "Ticket", caja("A1", 5, 24.20, {{QStringLiteral("Efectivo"), 12100}}), 2025);
        a(d0, 10, 5);
        const auto justo = devolucion("devolucion_1210", 1210);
        a(d0, 10, 10);
        const auto grande = devolucion("devolucion_2420", 2420);
        a(d0, 10, 15);
        devolucion("devolucion_libre", 2420);
        a(d0, 10, 20);
        const auto veinte = vendido("vendido_2000", 2000);
        a(d0, 10, 25);
        const auto diez = vendido("vendido_1000", 1000);
        a(d0, 10, 30);
        const auto otro = vendido("vendido_1000_b", 1000);
        cierra(d0);
        if (::testing::Test::HasFailure())
            return;
        if (conToma)
            arrancaPosterior(QDateTime(QDate(2025, 12, 15), QTime(7, 0)));

        const auto dia = [this](const QDate& d, const char* nombre, const std::function<qint32()>& venta) {
            abre(d);
            a(d, 10);
            nombra(nombre, "Ticket", venta(), 2025);
            cierra(d);
        };
        dia(QDate(2025, 12, 15), "vale_justo", [&] { return caja("S1", 1, 12.10, {{QStringLiteral("Vale"), 1210}}, justo); });
        dia(QDate(2025, 12, 16), "vale_de_mas", [&] { return caja("S1", 1, 12.10, {{QStringLiteral("Vale"), 2420}}, grande); });
        dia(QDate(2025, 12, 17), "vale_de_mas_tarjeta",
            [&] { return caja("A1", 2, 12.10, {{QStringLiteral("Vale"), 2000}, {QStringLiteral("Tarjeta"), 1000}}, veinte); });
        dia(QDate(2025, 12, 18), "vale_de_mas_efectivo",
            [&] { return caja("A1", 1, 7.26, {{QStringLiteral("Vale"), 1000}, {QStringLiteral("Efectivo"), 500}}, diez); });
        dia(QDate(2025, 12, 19), "cambio_del_efectivo",
            [&] { return caja("A1", 1, 12.10, {{QStringLiteral("Vale"), 1000}, {QStringLiteral("Efectivo"), 500}}, otro); });
        dia(QDate(2025, 12, 22), "despues", [&] { return caja("S2", 1, 3.63, {{QStringLiteral("Efectivo"), 363}}); });
    }

    // The later version's start as the login runs it, at `ahora` (the upgrade); then the version
    // before goes on working the shop.
    void arrancaPosterior(const QDateTime& ahora)
    {
        const QString hijo = qEnvironmentVariable("VENDARO_TEST_CASH");
        ASSERT_FALSE(hijo.isEmpty()) << "VENDARO_TEST_CASH";
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VENDARO_TIENDA_CARPETA"), m_carpeta.path());
        env.insert(QStringLiteral("VENDARO_TIENDA_AHORA"), ahora.toString(Qt::ISODate));
        p.setProcessEnvironment(env);
        p.start(hijo, {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=TiendaAnteriorArranque.DISABLED_Arranca")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
        for (const QString& f : QDir(m_carpeta.path()).entryList({QStringLiteral("*-journal"), QStringLiteral("*-wal"), QStringLiteral("*-shm")}))
            QFile::remove(m_carpeta.file(f));
        a(ahora.date(), 7, 30);
        {
            platform::MessageScript script;
            Principal::Actualiza();
        }
        Basico::Carga_Impuestos();
        ASSERT_TRUE(Monedas::Establece_Valores());
        m_nombres = Cobro::Carga_Formas_Pago().Nombres;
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

    testing_support::TempDataFolder m_carpeta;
    std::vector<QString> m_nombres;
    QStringList m_documentos;
};

void generaTienda(bool conToma, const char* nombre)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    const QString moneda = Basico::Moneda_Activa;
    Tienda t;
    t.prepara(QDate(2025, 12, 12));
    if (::testing::Test::HasFatalFailure())
        return;
    t.trabaja(conToma);
    if (::testing::Test::HasFailure())
        return;
    t.guarda(QDir(salida).filePath(QString::fromLatin1(nombre)));
    platform::Clock::reset();
    Basico::Moneda_Activa = moneda;
}

TEST(CambioAnterior, Tienda)
{
    generaTienda(false, "cambio");
}

// The same days, the later version's upgrade run once before the sales with vouchers.
TEST(CambioAnterior, Toma)
{
    generaTienda(true, "cambio_toma");
}

} // namespace
