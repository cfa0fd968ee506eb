// A till sells while a large import writes the articles of "Ventas.mdb" (the import tool's run
// and the article import's): the import commits in short writes, at once when a till waits for
// the file, and lets every waiting till in before it writes again; none is ever asked whether to
// try again.
#include "tactil_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>

#include "common/child_process.h"
#include "dialogs/Monedas.h"
#include "documents/carrera_fixture.h"
#include "foundation/actualiza.h"
#include "importer/Importacion.h"
#include "masters/ImpVen.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"
#include "pos/Tactil_Finaliza.h"

namespace {

const char* const kCarpetaCaja = "VENDARO_CAJA_IMPORTACION";
const QString kPreguntaOcupada = QStringLiteral("La base de datos está ocupada por otro puesto. ¿Reintentar?");
// The rows of the workbook: VENDARO_IMPORTACION_FILAS (200000 for the measured run). What it
// checks is time on the wall clock (a sale waits under a second; the busy question comes after 3 s
// of waiting), which the machine's load decides as much as the import, so `make test` leaves it
// out; run it where both processes have a core:
//   VENDARO_IMPORTACION_FILAS=200000 build/bin/test_pos --gtest_filter='VentasDuranteImportacion*'
// VENDARO_IMPORTACION_CADA_MS sets the time between sales (200 ms unless given).
// Measured (17 Dec 2026, afternoon, since a commit holds the files up to 2 s while no till waits;
// Release, taskset -c 0-3, load 5.7-5.9; a sale every 200, 700, 1300 and 2000 ms, one run each):
// the import tool 5.0-5.4 s, the article import 3.8-4.8 s for 200,000 rows (6.6-8.8 and 4.6-6.0 s
// before); the longest sale 27-156 ms, medians 25-105 ms; no question.
// Measured before (17 Dec 2026, Release, both processes under taskset -c 0-5 beside other helpers'
// builds, load 11-15; 13 runs, each import): a sale's median wait 54-112 ms, 90th percentile
// 86-220 ms, the longest 86-932 ms in 24 imports of 26; one import with one sale of 1,368 ms, and
// one (load 15) where a sale's save held the file over 3 s, the article import was asked whether
// to try again and four sales waited over 1 s (the longest 8.4 s). The version that waited for
// its own time before letting a waiting till in (5 + 3 runs, load 10-21): 90th percentile
// 530-724 ms, 2 sales over 1 s (1,146 and 1,149 ms) in 16 imports; the one before it, with a gap of
// 40 ms after each commit (6 runs, load 10-17): 90th 550-683 ms, 3 sales over 1 s (up to 1,480 ms)
// in 12 imports.
int filasLibro()
{
    return qEnvironmentVariableIntValue("VENDARO_IMPORTACION_FILAS");
}
// A sale every 200 ms, or every VENDARO_IMPORTACION_CADA_MS.
int cadaMs()
{
    return qEnvironmentVariableIntValue("VENDARO_IMPORTACION_CADA_MS") > 0 ? qEnvironmentVariableIntValue("VENDARO_IMPORTACION_CADA_MS")
                                                                           : 200;
}
// The longest a sale may wait for the import.
constexpr qint64 kEsperaMaximaMs = 1000;

// The till's messages: the busy question answered "Sí" and counted; any other is written out.
class MensajesDeCaja : public platform::MessageBackend {
public:
    MensajesDeCaja() { m_anterior = platform::messageBackend(), platform::setMessageBackend(this); }
    ~MensajesDeCaja() override { platform::setMessageBackend(m_anterior); }
    platform::MsgAnswer show(const platform::ShownMessage& m) override
    {
        if (m.text == kPreguntaOcupada) {
            std::printf("pregunta\n");
            return {platform::MsgResult::Yes, {}};
        }
        std::printf("mensaje %s\n", qPrintable(QString(m.text).replace(u'\n', u' ')));
        return {platform::MsgResult::Ok, {}};
    }

private:
    platform::MessageBackend* m_anterior = nullptr;
};

} // namespace

// Run by the test below in a process of its own: a till selling one bread through its own save
// every 200 ms (the busy wait and question of any till) until the file "fin" appears; each
// sale's time is written out.
TEST(VentasDuranteImportacion, DISABLED_CajaVende)
{
    carrera::Hijo hijo(kCarpetaCaja);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the test of a till during an import";
    platform::Database::setBusyTimeout(3000);
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    const QString fin = QDir(qEnvironmentVariable(kCarpetaCaja)).filePath(QStringLiteral("fin"));
    Tactil::Ticket t;
    t.Serie = QStringLiteral("A");
    t.Filas_Visibles = 8;
    Tactil::Restaura(t);
    cobroTactil::Opciones o;
    o.Imprimir = false;
    o.Dependiente = QStringLiteral("Ana");
    MensajesDeCaja mensajes;
    carrera::Hijo::listo();
    QElapsedTimer reloj;
    reloj.start();
    // (a parent that ended without its mark leaves no till selling for ever)
    for (int i = 0; !QFile::exists(fin) && reloj.elapsed() < 900000; ++i) {
        t.Fila_Entrada = {QStringLiteral("A1"), QStringLiteral(" Pan"), QStringLiteral("1"), QStringLiteral("2.50"), QString(),
                          QStringLiteral("2.50")};
        t.Tasa_Articulo = 21;
        Tactil::Graba_Fila_Linea(t);
        Tactil::Nueva_Linea_Entrada(t);
        QElapsedTimer venta;
        venta.start();
        const cobroTactil::Fin hecha = cobroTactil::Finaliza_Venta(t, {QStringLiteral("Efectivo")}, {QStringLiteral("5")}, o, {});
        std::printf("venta %lld %d\n", venta.elapsed(), hecha.ok ? 1 : 0);
        std::fflush(stdout);
        const qint64 siguiente = qint64(i + 1) * cadaMs();
        if (reloj.elapsed() < siguiente)
            QThread::msleep(siguiente - reloj.elapsed());
    }
}

namespace {

class VentasDuranteImportacionTest : public TactilTest {
protected:
    // The shop's files with the indexes every start gives them: without them each row's search
    // reads the whole table, and a large import never ends.
    void SetUp() override
    {
        TactilTest::SetUp();
        Principal::Crea_Indices();
        Principal::Completa_Bases_Anuales();
    }
    // A workbook of `filasLibro()` rows: codes A1 (stored) and new ones, a description, a cost.
    QString libro()
    {
        const QString ruta = m_carpeta.file(QStringLiteral("articulos.xlsx"));
        if (QFile::exists(ruta))
            return ruta;
        std::vector<platform::SheetRow> filas;
        filas.reserve(filasLibro());
        for (int i = 1; i <= filasLibro(); ++i)
            filas.push_back({QStringLiteral("I%1").arg(i), QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
        EXPECT_TRUE(platform::writeWorkbook(ruta, {QString(), filas, {}}));
        return ruta;
    }

    struct Ventas {
        int hechas = 0, fallidas = 0, preguntas = 0, largas = 0;   // largas: over kEsperaMaximaMs
        qint64 masLarga = 0, importacion = 0;
        std::vector<qint64> esperas;
        QStringList mensajes;
    };
    // Runs `importa` while a till sells in another process; what the till met.
    Ventas mientras(const std::function<void()>& importa)
    {
        QFile::remove(m_carpeta.file(QStringLiteral("fin")));
        QProcess caja;
        testing_support::startChildTest(caja, QStringLiteral("VentasDuranteImportacion.DISABLED_CajaVende"),
                                        {{QString::fromLatin1(kCarpetaCaja), m_carpeta.path()}});
        EXPECT_TRUE(testing_support::waitForLine(caja));
        QElapsedTimer reloj;
        reloj.start();
        importa();
        Ventas v;
        v.importacion = reloj.elapsed();
        testing_support::writeFile(m_carpeta.file(QStringLiteral("fin")), QByteArray());
        EXPECT_TRUE(caja.waitForFinished(120000));
        const QByteArray salida = caja.readAllStandardOutput();
        EXPECT_TRUE(testing_support::childPassed(caja, salida));
        for (const QByteArray& linea : salida.split('\n')) {
            const QList<QByteArray> partes = linea.trimmed().split(' ');
            if (partes.value(0) == "venta") {
                ++(partes.value(2) == "1" ? v.hechas : v.fallidas);
                const qint64 espera = partes.value(1).toLongLong();
                v.masLarga = std::max(v.masLarga, espera);
                v.esperas.push_back(espera);
                v.largas += espera > kEsperaMaximaMs;
            } else if (partes.value(0) == "pregunta") {
                ++v.preguntas;
            } else if (partes.value(0) == "mensaje") {
                v.mensajes << QString::fromUtf8(linea.mid(8));
            }
        }
        return v;
    }
};

} // namespace

// The till sells through both imports of a large workbook: every sale saved within a second, no
// busy question, no message; the longest wait is written out.
TEST_F(VentasDuranteImportacionTest, LaCajaVendeSinPreguntasDuranteLasImportaciones)
{
    if (filasLibro() <= 0)
        GTEST_SKIP() << "run with VENDARO_IMPORTACION_FILAS=200000";
    const QString ruta = libro();
    const struct {
        const char* caso;
        std::function<void()> importa;
    } casos[] = {
        {"la herramienta de importación",
         [&] {
             const QString conf = m_carpeta.file(QStringLiteral("conf_articulos.txt"));
             ASSERT_TRUE(platform::writeLines(conf, {"CBarras", "Código", "1", "0", "1", "1", "Concepto", "Concepto", "1",
                                                     "0", "0", "0", "PUCMon1", "Coste", "2", "1", "0", "0"}));
             auto c = Rorozuz::Lee_Configuracion(conf);
             ASSERT_TRUE(c);
             Rorozuz::Prepara_Importacion(*c, {{QStringLiteral("1"), QStringLiteral("Col.1")},
                                               {QStringLiteral("2"), QStringLiteral("Col.2")},
                                               {QStringLiteral("3"), QStringLiteral("Col.3")}});
             platform::MessageScript mensajes;
             const auto r = Rorozuz::Importa_Datos(ruta, m_carpeta.file(QStringLiteral("Ventas.mdb")), QStringLiteral("Arts"), *c);
             EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
             EXPECT_EQ(r.Anadidos + r.Modificados, filasLibro());
             EXPECT_EQ(mensajes.texts(), QStringList());
         }},
        {"la importación de artículos",
         [&] {
             ImpVen::Opciones o;
             o.Margen = 30;
             const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(ruta, o);
             EXPECT_TRUE(r.Ok) << r.Error.toStdString();
             EXPECT_EQ(r.Filas, filasLibro());
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int antes = filas(QStringLiteral("SELECT count(*) FROM GralTicket"), QStringLiteral("2025.mdb")).value(0).toInt();
        const Ventas v = mientras(c.importa);
        std::printf("%s: %d rows in %lld ms; %d sales, the longest %lld ms, %d over %lld ms\n", c.caso, filasLibro(),
                    v.importacion, v.hechas, v.masLarga, v.largas, kEsperaMaximaMs);
        std::vector<qint64> esperas = v.esperas;
        std::sort(esperas.begin(), esperas.end());
        if (!esperas.empty())
            std::printf("  waits: median %lld ms, 90th %lld ms\n", esperas[esperas.size() / 2], esperas[esperas.size() * 9 / 10]);
        std::fflush(stdout);
        EXPECT_EQ(v.preguntas, 0);
        EXPECT_EQ(v.largas, 0);
        EXPECT_EQ(v.mensajes, QStringList());
        EXPECT_EQ(v.fallidas, 0);
        EXPECT_GT(v.hechas, 0);
        EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM GralTicket"), QStringLiteral("2025.mdb")).value(0).toInt(),
                  antes + v.hechas);
    }
}
