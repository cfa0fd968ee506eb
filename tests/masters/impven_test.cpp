#include "arts_fixture.h"
#include "masters/ImpVen.h"
#include "masters/Vendedores.h"
#include "platform/file_mark.h"
#include "platform/spreadsheet.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <limits>
#include <sqlite3.h>

#include "common/caja_que_espera.h"
#include "common/child_process.h"
#include "common/libro_openpyxl.h"

namespace {

const char* const kCarpetaImpVen = "VENDARO_IMPVEN_CARPETA";
constexpr int kFilasProceso = 20000;

platform::SheetCells hoja(const std::vector<std::vector<QVariant>>& filas)
{
    platform::SheetCells h;
    for (size_t f = 0; f < filas.size(); ++f)
        for (size_t c = 0; c < filas[f].size(); ++c)
            if (!filas[f][c].isNull())
                h.set(int(f) + 1, int(c) + 1, filas[f][c]);
    return h;
}

const QString kResumen = QStringLiteral(
    "SELECT CInt, CBarras, Concepto, PUCMon1, PUCMon2, PUCMon1Iva, PUCMon2Iva, PVPMon1, PVPMon2, PVPTickets1, Existencias, "
    "E_Minimas, CAlmacen, Marca, Familia, Proveedor, ImpVenta FROM Arts ORDER BY CInt");

} // namespace

class ImpVenTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_tasas = Basico::Tasas_Impuestos;
        Basico::Tasas_Impuestos = {0, 21, 5.2};
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        Basico::Tasas_Impuestos = m_tasas;
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    ImpVen::Resultado importa(const platform::SheetCells& h, const ImpVen::Opciones& o)
    {
        auto db = abre();
        EXPECT_TRUE(db);
        m_avance.clear();
        return ImpVen::Incorpora_Articulos(*db, h, o, [this](int hecho, int total, ImpVen::Fase fase) {
            m_avance << QStringLiteral("%1%2/%3").arg(fase == ImpVen::Fase::Comprobando ? QStringLiteral("C") : QStringLiteral("E")).arg(hecho).arg(total);
        });
    }

    std::array<double, 3> m_tasas{};
    QString m_perfil;
    QStringList m_avance;
};

// New articles numbered after the highest, cost with taxes, sale and ticket prices, the stock.
TEST_F(ImpVenTest, ArticulosNuevos)
{
    articulo({{"cint", 41}, {"CBarras", "Z9"}});
    ImpVen::Opciones o;
    o.Margen = 30;
    o.Existencias = 5;
    o.Marca = QStringLiteral("BAHCO");
    o.Familia = QStringLiteral("  ");
    const ImpVen::Resultado r =
        importa(hoja({{"A1", "Tornillo", 10}, {"A2", "Tuerca", "12,5"}, {QVariant(), "después del blanco", 3},
                      {"A3", "no leído", 1}}),
                o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Filas, 2);
    // Progress against the rows the sheet holds, ending at the rows read; then the writing of them.
    EXPECT_EQ(m_avance, (QStringList{"C1/4", "C2/4", "C2/2", "E1/2", "E2/2"}));
    EXPECT_EQ(filas(kResumen),
              (QStringList{"41|Z9|null|null|null|null|null|null|null|null|null|null|null|null|null|null|null",
                           "42|A1|Tornillo|10|10|12.62|12.62|13|13|16.41|5|null|-1|BAHCO|null|null|21 + 5.2",
                           "43|A2|Tuerca|12.5|12.5|15.78|15.78|16.25|16.25|20.51|5|null|-1|BAHCO|null|null|21 + 5.2"}));
}

// A stored code keeps its number and is rewritten: blank names clear their columns, a stock of
// 0 leaves the stock, the ticket price follows the article's own taxes; a code twice in the sheet
// is one article, the later row winning.
TEST_F(ImpVenTest, ArticulosExistentes)
{
    articulo({{"cint", 7}, {"CBarras", "B'1"}, {"Concepto", "Viejo"}, {"Marca", "ACME"}, {"Existencias", 9},
              {"ImpVenta", "10"}, {"PVPMon1", 99}});
    ImpVen::Opciones o;
    o.Margen = 100;
    o.Minimas = 2;
    const ImpVen::Resultado r = importa(hoja({{"B'1", "Nuevo", "4"}, {"N", "Otro", 1}, {"N", "Otro bis", 2}}), o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(filas(kResumen), (QStringList{"7|B'1|Nuevo|4|4|5.05|5.05|8|8|8.8|9|2|-1|null|null|null|10",
                                            "8|N|Otro bis|2|2|2.52|2.52|4|4|5.05|null|2|-1|null|null|null|21 + 5.2"}));
}

// A sheet row the same as its stored article writes nothing (the file is left as it was); one
// that differs writes the columns it changes, and only those.
TEST_F(ImpVenTest, SoloSeEscribeLoQueCambia)
{
    // Each column watched logs its writes (written, even with the value it had).
    ejecuta({"CREATE TABLE Escritas (Columna TEXT)"});
    for (const char* columna : {"Concepto", "PUCMon1", "PVPTickets1", "Marca", "Existencias"})
        ejecuta({QStringLiteral("CREATE TRIGGER Escrita_%1 AFTER UPDATE OF %1 ON Arts BEGIN INSERT INTO Escritas "
                                "VALUES ('%1'); END")
                     .arg(QLatin1String(columna))});
    const std::vector<std::vector<QVariant>> guardadas{{"A1", "Tornillo", 10}, {"A2", "Tuerca", 2.5}};
    const ImpVen::Opciones base{.Marca = QStringLiteral("ACME"), .Margen = 30, .Existencias = 5};
    const QString resumen = QStringLiteral("SELECT CInt, CBarras, Concepto, PUCMon1, PVPTickets1, Marca, Existencias FROM Arts "
                                           "ORDER BY CInt");
    const QStringList antes{"1|A1|Tornillo|10|16.41|ACME|5", "2|A2|Tuerca|2.5|4.1|ACME|5"};
    const struct {
        const char* caso;
        std::vector<std::vector<QVariant>> filas;
        ImpVen::Opciones opciones;
        QStringList escritas;   // sorted
        QStringList despues;    // empty: as before, the file not written
    } casos[] = {
        {"the same rows and options", guardadas, base, {}, {}},
        {"no stock given: the stock is left", guardadas, {.Marca = QStringLiteral("ACME"), .Margen = 30}, {}, {}},
        {"a description", {{"A1", "Tornillo largo", 10}, {"A2", "Tuerca", 2.5}}, base, {"Concepto"},
         {"1|A1|Tornillo largo|10|16.41|ACME|5", "2|A2|Tuerca|2.5|4.1|ACME|5"}},
        {"a description in another letter case", {{"A1", "TORNILLO", 10}, {"A2", "Tuerca", 2.5}}, base, {"Concepto"},
         {"1|A1|TORNILLO|10|16.41|ACME|5", "2|A2|Tuerca|2.5|4.1|ACME|5"}},
        {"a cost", {{"A1", "Tornillo", 10}, {"A2", "Tuerca", 3}}, base, {"PUCMon1", "PVPTickets1"},
         {"1|A1|Tornillo|10|16.41|ACME|5", "2|A2|Tuerca|3|4.92|ACME|5"}},
        {"a cost of the same prices", {{"A1", "Tornillo", 10.001}, {"A2", "Tuerca", 2.5}}, base, {"PUCMon1"},
         {"1|A1|Tornillo|10.001|16.41|ACME|5", "2|A2|Tuerca|2.5|4.1|ACME|5"}},
        {"the brand left blank", guardadas, {.Marca = QStringLiteral(" "), .Margen = 30, .Existencias = 5},
         {"Marca", "Marca"}, {"1|A1|Tornillo|10|16.41|null|5", "2|A2|Tuerca|2.5|4.1|null|5"}},
        {"another stock", guardadas, {.Marca = QStringLiteral("ACME"), .Margen = 30, .Existencias = 7},
         {"Existencias", "Existencias"}, {"1|A1|Tornillo|10|16.41|ACME|7", "2|A2|Tuerca|2.5|4.1|ACME|7"}},
        {"a new article", {{"A1", "Tornillo", 10}, {"A2", "Tuerca", 2.5}, {"A3", "Arandela", 1}}, base, {},
         {"1|A1|Tornillo|10|16.41|ACME|5", "2|A2|Tuerca|2.5|4.1|ACME|5", "3|A3|Arandela|1|1.64|ACME|5"}},
    };
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ejecuta({"DELETE FROM Arts"});
        ASSERT_TRUE(importa(hoja(guardadas), base).Ok);
        ejecuta({"DELETE FROM Escritas"});
        ASSERT_EQ(filas(resumen), antes);
        const std::optional<quint32> contador = platform::databaseChangeCounter(ventas);
        ASSERT_TRUE(contador);

        const ImpVen::Resultado r = importa(hoja(c.filas), c.opciones);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(r.Filas, int(c.filas.size()));
        QStringList escritas = filas(QStringLiteral("SELECT Columna FROM Escritas"));
        escritas.sort();
        EXPECT_EQ(escritas, c.escritas);
        if (c.despues.isEmpty()) {
            EXPECT_EQ(platform::databaseChangeCounter(ventas), contador);
            EXPECT_EQ(filas(resumen), antes);
        } else {
            EXPECT_NE(platform::databaseChangeCounter(ventas), contador);
            EXPECT_EQ(filas(resumen), c.despues);
        }
    }
}

// Without a margin: No keeps the stored sale prices and gives new articles none.
TEST_F(ImpVenTest, SinPrecioDeVenta)
{
    articulo({{"cint", 1}, {"CBarras", "A"}, {"PVPMon1", 8}, {"PVPTickets1", 9.68}});
    ImpVen::Opciones o;
    o.Mantiene_Precios = false;
    ASSERT_TRUE(importa(hoja({{"A", "a", 5}, {"B", "b", 5}}), o).Ok);
    EXPECT_EQ(filas("SELECT CBarras, PUCMon1, PVPMon1, PVPTickets1 FROM Arts ORDER BY cint"),
              (QStringList{"A|5|8|9.68", "B|5|null|null"}));
}

// Nothing is written when a cell holds an error, the seller lacks the articles right, or a row
// cannot be saved; an empty sheet imports nothing and says so in its count.
TEST_F(ImpVenTest, TodoONada)
{
    articulo({{"cint", 1}, {"CBarras", "A"}, {"Concepto", "Igual"}});
    const QStringList antes = filas(kResumen);
    platform::SheetCells conError = hoja({{"B", "b", 5}, {"C", "c", QVariant()}});
    conError.setError(2, 3, QStringLiteral("#N/A"));
    ImpVen::Resultado r = importa(conError, {});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Error, "La celda C2 del libro no tiene un valor sino un error (#N/A). Corríjala en el libro y vuelva a "
                       "importar: no se ha importado ningún artículo.");

    Basico::Perfil_Actual = Vendedores::Perfil_Restringido;
    r = importa(hoja({{"B", "b", 5}}), {});
    EXPECT_EQ(r.Error, "No tiene permiso para realizar esta operación.");
    Basico::Perfil_Actual.clear();

    ejecuta({"CREATE TRIGGER malo BEFORE INSERT ON Arts WHEN NEW.CBarras = 'MAL' BEGIN SELECT RAISE(ABORT, 'no'); END"});
    r = importa(hoja({{"A", "cambiado", 5}, {"B", "b", 5}, {"MAL", "x", 1}}), {});
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.startsWith("No se ha importado ningún artículo: no se pudo guardar el artículo de la fila 3"))
        << r.Error.toStdString();
    EXPECT_EQ(filas(kResumen), antes);

    r = importa(hoja({{"   ", "nada", 5}}), {});
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Filas, 0);
    EXPECT_EQ(filas(kResumen), antes);
}

// Every cell is checked before anything is written: each one that cannot be stored is named by
// its cell and nothing is imported; nothing is ever sold at 0 for want of a cost.
TEST_F(ImpVenTest, CeldasQueNoCaben)
{
    const struct {
        std::vector<QVariant> fila;   // row 2, after a good row 1
        double margen;
        const char* motivo;
    } casos[] = {
        {{"B", "b", "abc"}, 30, "La celda C2 del libro no tiene un número sino el texto «abc»"},
        {{"B", "b", -12.5}, 30, "La celda C2 del libro tiene un coste negativo (-12,5)"},
        {{"B", "b", 1e308}, 30, "La celda C2 del libro tiene un coste de más de 999.999,99 (1E+308)"},
        {{"B", "b", QVariant()}, 30, "La celda C2 del libro está vacía y ha de tener el coste"},
        {{"B", "b", 900000}, 30, "La celda C2 del libro da un precio de venta de 1170000, fuera de 0 a 999.999,99"},
        {{"B", "b", 10}, -300, "La celda C2 del libro da un precio de venta de -20, fuera de 0 a 999.999,99"},
        {{"B", QString(101, u'd'), 1}, 30, "La celda B2 del libro tiene un texto de 101 caracteres y caben 100"},
        {{QString(31, u'c'), "b", 1}, 30, "La celda A2 del libro tiene un texto de 31 caracteres y caben 30"},
        {{"B", "b", std::numeric_limits<double>::quiet_NaN()}, 30, "La celda C2 del libro no tiene un número sino «nan»"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        ImpVen::Opciones o;
        o.Margen = c.margen;
        const ImpVen::Resultado r = importa(hoja({{"A", "a", 0}, c.fila}), o);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Rechazos, QStringList {QString::fromUtf8(c.motivo)});
        EXPECT_EQ(r.Error, QString::fromUtf8(c.motivo)
                               + QStringLiteral(". Corríjala en el libro y vuelva a importar: no se ha importado ningún artículo."));
        // Both rows checked, none written.
        EXPECT_EQ(m_avance, (QStringList {"C1/2", "C2/2"}));
        EXPECT_EQ(filas(kResumen), QStringList());
    }
    // Several are listed, the first twenty in the message.
    std::vector<std::vector<QVariant>> malas;
    for (int i = 1; i <= 25; ++i)
        malas.push_back({QStringLiteral("X%1").arg(i), "x", "?"});
    const ImpVen::Resultado r = importa(hoja(malas), {});
    EXPECT_EQ(r.Celdas_Rechazadas, 25);
    EXPECT_EQ(r.Rechazos.size(), 25);
    EXPECT_TRUE(r.Error.startsWith("Hay 25 celdas del libro que no se pueden importar. Corríjalas en el libro y vuelva a "
                                   "importar: no se ha importado ningún artículo.\nLa celda C1 del libro no tiene un número "
                                   "sino el texto «?»."))
        << r.Error.toStdString();
    EXPECT_TRUE(r.Error.endsWith("\n(y 5 más)")) << r.Error.toStdString();
}

// The progress ends at its total whatever ends the rows: a blank code, blank rows the sheet
// still declares, refused rows (counted as they are read), or the last row.
TEST_F(ImpVenTest, ElAvanceTerminaEnSuTotal)
{
    const struct {
        const char* caso;
        std::vector<std::vector<QVariant>> filas;
        QStringList avance;
    } casos[] = {
        {"every row written", {{"A1", "a", 1}, {"A2", "b", 2}}, {"C1/2", "C2/2", "E1/2", "E2/2"}},
        {"a blank code then more rows", {{"A1", "a", 1}, {"A2", "b", 2}, {QVariant(), "c", 3}, {"A4", "d", 4}},
         {"C1/4", "C2/4", "C2/2", "E1/2", "E2/2"}},
        {"blank rows at the end", {{"A1", "a", 1}, {"   ", "", QVariant()}, {QVariant(), QVariant(), 0}},
         {"C1/3", "C1/1", "E1/1"}},
        {"a refused row", {{"A1", "a", 1}, {"A2", "b", "x"}, {"A3", "c", 3}}, {"C1/3", "C2/3", "C3/3"}},
        {"only refused rows", {{"A1", "a", -1}, {"A2", "b", "x"}}, {"C1/2", "C2/2"}},
        {"no row", {{"", "a", 1}}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        importa(hoja(c.filas), {});
        EXPECT_EQ(m_avance, c.avance);
    }
}

// The workbook form: read from the file; one that is no workbook writes nothing.
TEST_F(ImpVenTest, DesdeElLibro)
{
    const QString libro = m_carpeta.file(QStringLiteral("arts.xlsx"));
    ASSERT_TRUE(platform::writeWorkbook(libro, {QString(), {{QStringLiteral("8412345678901"), QStringLiteral("Martillo"), 7.5}}}));
    ImpVen::Opciones o;
    o.Margen = 20;
    ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, o);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(filas("SELECT CInt, CBarras, Concepto, PUCMon1, PVPMon1 FROM Arts"), QStringList{"1|8412345678901|Martillo|7.5|9"});
    escribe(QStringLiteral("roto.xlsx"), "no es un libro");
    r = ImpVen::Incorpora_Articulos(m_carpeta.file(QStringLiteral("roto.xlsx")), o);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Error.endsWith("No se ha importado ningún artículo.")) << r.Error.toStdString();
}

// Run by the test below in a process of its own: imports the workbook of its data folder.
TEST(ImpVenProcesos, DISABLED_Importa)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaImpVen);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the import process test";
    platform::setDataFolder(carpeta);
    Basico::Perfil_Actual.clear();
    ImpVen::Opciones o;
    o.Margen = 50;
    const ImpVen::Resultado r =
        ImpVen::Incorpora_Articulos(carpeta + QStringLiteral("/arts.xlsx"), o, [](int hecho, int, ImpVen::Fase fase) {
            if (hecho == 1 && fase == ImpVen::Fase::Escribiendo)
                testing_support::tellReady();
        });
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
}

// An import killed at any moment while it writes leaves the articles as they were or with the
// rows of its whole commits, the first of the sheet: never a commit in part.
TEST_F(ImpVenTest, ImportacionInterrumpidaGuardaTandasEnteras)
{
    {
        // The indexes a shop's file has: each row finds its code without a scan.
        auto db = abre();
        ASSERT_TRUE(db && Esquema::Crea_Indices(*db, Esquema::Indices_Ventas()));
    }
    articulo({{"cint", 1}, {"CBarras", "A1"}, {"PUCMon1", 3}});
    std::vector<platform::SheetRow> filasLibro;
    for (int i = 1; i <= kFilasProceso; ++i)
        filasLibro.push_back({QStringLiteral("A%1").arg(i), QStringLiteral("Artículo %1").arg(i), 2});
    ASSERT_TRUE(platform::writeWorkbook(m_carpeta.file(QStringLiteral("arts.xlsx")), {QString(), filasLibro}));
    const QString resumen = QStringLiteral("SELECT count(*), sum(PUCMon1), max(cint) FROM Arts");
    const QStringList antes{"1|3|1"};
    const QStringList entera{QStringLiteral("%1|%2|%1").arg(kFilasProceso).arg(kFilasProceso * 2)};
    auto deshaz = [this] {
        ejecuta({"DELETE FROM Arts WHERE cint > 1", "UPDATE Arts SET PUCMon1 = 3"});
    };

    QElapsedTimer reloj;
    reloj.start();
    {
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ImpVenProcesos.DISABLED_Importa"), {{kCarpetaImpVen, m_carpeta.path()}});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        EXPECT_TRUE(testing_support::childPassed(hijo));
    }
    const int duracion = int(reloj.elapsed());
    std::printf("an uncut import of %d rows: %d ms\n", kFilasProceso, duracion);
    ASSERT_EQ(filas(resumen), entera);
    deshaz();

    for (int vez = 0; vez < 20; ++vez) {
        SCOPED_TRACE(vez);
        QProcess hijo;
        testing_support::startChildTest(hijo, QStringLiteral("ImpVenProcesos.DISABLED_Importa"), {{kCarpetaImpVen, m_carpeta.path()}});
        ASSERT_TRUE(hijo.waitForStarted());
        ASSERT_TRUE(testing_support::waitForLine(hijo));
        QThread::msleep(QRandomGenerator::global()->bounded(std::max(duracion, 1)));
        ::kill(pid_t(hijo.processId()), SIGKILL);
        ASSERT_TRUE(hijo.waitForFinished(30000));
        const QStringList ahora = filas(resumen);
        if (ahora == antes)
            continue;
        // The first n rows: "A1" updated, the others added and numbered after it.
        const int n = filas(QStringLiteral("SELECT count(*) FROM Arts")).value(0).toInt();
        ASSERT_EQ(ahora, QStringList{QStringLiteral("%1|%2|%1").arg(n).arg(n * 2)});
        deshaz();
    }
}

// Cells an outside program (openpyxl) writes that hold no cost: a date, a time, a truth value, a
// formula saved without its value. Each is named by its cell and nothing is imported.
TEST_F(ImpVenTest, FechasHorasYFormulasSinValorNoSonCostes)
{
    const QString sinValor = QStringLiteral("tiene una fórmula sin su valor: el libro se guardó sin calcularla (ábralo en "
                                            "su programa de hojas de cálculo y guárdelo de nuevo)");
    const struct {
        const char* caso;
        QJsonArray fila;   // row 2, after "A1", "Tuerca", 5
        QString rechazo;
    } casos[] = {
        {"una fecha", {QStringLiteral("A2"), QStringLiteral("Perno"), QStringLiteral("fecha:2026-12-16")},
         QStringLiteral("La celda C2 del libro no tiene un número sino una fecha (16/12/2026)")},
        {"una hora", {QStringLiteral("A2"), QStringLiteral("Perno"), QStringLiteral("hora:12:30")},
         QStringLiteral("La celda C2 del libro no tiene un número sino una hora (12:30:00)")},
        {"VERDADERO", {QStringLiteral("A2"), QStringLiteral("Perno"), true},
         QStringLiteral("La celda C2 del libro no tiene un número sino un valor lógico (VERDADERO)")},
        {"una fórmula sin valor", {QStringLiteral("A2"), QStringLiteral("Perno"), QStringLiteral("=C1*2")},
         QStringLiteral("La celda C2 del libro ") + sinValor},
        {"una fórmula sin valor como descripción", {QStringLiteral("A2"), QStringLiteral("=B1"), 3},
         QStringLiteral("La celda B2 del libro ") + sinValor},
        {"una fórmula sin valor como código", {QStringLiteral("=A1"), QStringLiteral("Perno"), 3},
         QStringLiteral("La celda A2 del libro ") + sinValor},
    };
    std::vector<std::pair<QString, QJsonArray>> libros;
    for (const auto& c : casos)
        libros.emplace_back(m_carpeta.file(QStringLiteral("celdas%1.xlsx").arg(libros.size())),
                            QJsonArray {QJsonArray {QStringLiteral("A1"), QStringLiteral("Tuerca"), 5}, c.fila});
    ASSERT_EQ(testing_support::escribeConOpenpyxl(libros), QString());
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].caso);
        const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libros[i].first, {});
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Rechazos, QStringList {casos[i].rechazo});
        EXPECT_EQ(r.Error, casos[i].rechazo
                               + QStringLiteral(". Corríjala en el libro y vuelva a importar: no se ha importado ningún artículo."));
        EXPECT_EQ(filas(kResumen), QStringList());
    }
}

// A large article import leaves "Ventas.mdb" to the tills between its commits, as the import tool
// does: a till that never waits reads at every row written and sells (an article numbered after
// the highest) once each commit has ended, and the import numbers on from it. The commits are
// the shortest there are (their rows' time not counted), so that they end on the same rows at
// every run.
TEST_F(ImpVenTest, LasCajasTrabajanEntreSusTandas)
{
    const int tanda = platform::Database::kBulkCommitRows;
    const int total = 35 * tanda + 50;
    const int msAntes = platform::Database::bulkCommitMs();
    platform::Database::setBulkCommitMs(0);
    const auto restaura = qScopeGuard([msAntes] { platform::Database::setBulkCommitMs(msAntes); });
    articulo({{"cint", 1}, {"CBarras", "I7"}, {"PUCMon1", 3}});
    std::vector<platform::SheetRow> libroFilas;
    for (int i = 1; i <= total; ++i)
        libroFilas.push_back({QStringLiteral("I%1").arg(i), QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
    const QString libro = m_carpeta.file(QStringLiteral("grande.xlsx"));
    ASSERT_TRUE(platform::writeWorkbook(libro, {QString(), libroFilas, {}, {}}));

    sqlite3* caja = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(m_carpeta.file(QStringLiteral("Ventas.mdb"))).constData(), &caja,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto cierra = qScopeGuard([caja] { sqlite3_close(caja); });
    sqlite3_busy_timeout(caja, 0);
    const auto sql = [caja](const QByteArray& sentencia) { return sqlite3_exec(caja, sentencia.constData(), nullptr, nullptr, nullptr); };
    QList<int> ventasHechas;
    int lecturasFallidas = 0;
    ImpVen::Opciones o;
    o.Margen = 30;
    const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, o, [&](int hecho, int, ImpVen::Fase fase) {
        if (fase != ImpVen::Fase::Escribiendo)
            return;
        if (sql("SELECT count(*) FROM Arts") != SQLITE_OK)
            ++lecturasFallidas;
        if (sql("INSERT INTO Arts (cint, CBarras, Concepto) SELECT coalesce(max(cint), 0) + 1, 'CAJA" + QByteArray::number(hecho)
                + "', 'Venta' FROM Arts")
            == SQLITE_OK)
            ventasHechas << hecho;
    });
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Filas, total);
    QList<int> alTerminarCadaTanda;
    for (int fila = tanda; fila < total; fila += tanda)
        alTerminarCadaTanda << fila;
    EXPECT_EQ(ventasHechas, alTerminarCadaTanda);
    EXPECT_EQ(lecturasFallidas, 0);
    // Every number once; the stored article "I7" kept its own and took the sheet's cost.
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*), count(DISTINCT cint), sum(CBarras LIKE 'CAJA%') FROM Arts")),
              QStringList {QStringLiteral("%1|%1|%2").arg(total + alTerminarCadaTanda.size()).arg(alTerminarCadaTanda.size())});
    EXPECT_EQ(filas(QStringLiteral("SELECT cint, PUCMon1 FROM Arts WHERE CBarras = 'I7'")), QStringList {"1|7.5"});
}

// A till that comes to wait for "Ventas.mdb" while the article import writes gets the file at the
// import's next rows, not at the end of its commit's time (ten minutes here): its sale lands
// between the import's rows and the import goes on after it.
TEST_F(ImpVenTest, UnaCajaQueEsperaEntraEnLasFilasSiguientes)
{
    const int total = 20 * platform::Database::kBulkCommitRows;
    const testing_support::UnidadesLargas largas;
    std::vector<platform::SheetRow> libroFilas;
    for (int i = 1; i <= total; ++i)
        libroFilas.push_back({QStringLiteral("I%1").arg(i), QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
    const QString libro = m_carpeta.file(QStringLiteral("grande.xlsx"));
    ASSERT_TRUE(platform::writeWorkbook(libro, {QString(), libroFilas, {}, {}}));

    testing_support::CajaQueEspera caja;
    int escritas = 0;
    ImpVen::Opciones o;
    o.Margen = 30;
    const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, o, [&](int, int, ImpVen::Fase fase) {
        if (fase == ImpVen::Fase::Escribiendo && ++escritas == 3 * platform::Database::kBulkCommitRows)
            caja.vende(m_carpeta.file(QStringLiteral("Ventas.mdb")));
    });
    caja.termina();
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Filas, total);
    EXPECT_TRUE(caja.esperaVista);
    EXPECT_TRUE(caja.vendida);
    const QStringList despues = filas(QStringLiteral(
        "SELECT count(*) > 0, count(*) <= %1 FROM Arts WHERE cint > (SELECT cint FROM Arts WHERE CBarras = 'CAJA')")
                                          .arg(total - 3 * platform::Database::kBulkCommitRows));
    EXPECT_EQ(despues, QStringList {"1|1"});
}

// Past the rows read ahead, a commit that no till waits for reads the next ones inside it rather
// than ending there (each commit writes again every page its rows touch); a till that comes while
// it reads them gets the file at once, the rows read so far written after its sale.
TEST_F(ImpVenTest, MasAllaDeLasFilasAdelantadas)
{
    {
        auto db = abre();   // the indexes a shop's file has
        ASSERT_TRUE(db && Esquema::Crea_Indices(*db, Esquema::Indices_Ventas()));
    }
    const int total = ImpVen::kFilasAdelantadas + 2 * platform::Database::kBulkCommitRows;
    const testing_support::UnidadesLargas largas;
    // Two workbooks of new articles, "I1"... and "J1"...
    QString libros[2];
    for (int l = 0; l < 2; ++l) {
        std::vector<platform::SheetRow> libroFilas;
        for (int i = 1; i <= total; ++i)
            libroFilas.push_back({QStringLiteral("%1%2").arg(QChar(u'I' + l)).arg(i), QStringLiteral("Artículo %1").arg(i), i % 100 + 0.5});
        libros[l] = m_carpeta.file(QStringLiteral("grande%1.xlsx").arg(l));
        ASSERT_TRUE(platform::writeWorkbook(libros[l], {QString(), libroFilas, {}, {}}));
    }
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));
    ImpVen::Opciones o;
    o.Margen = 30;

    {
        SCOPED_TRACE("ninguna caja espera");
        QStringList vistasAlFinal;   // what another till reads at the last row: nothing yet committed
        const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libros[0], o, [&](int hecho, int, ImpVen::Fase fase) {
            if (fase == ImpVen::Fase::Escribiendo && hecho == total) {
                auto otra = platform::Database::open(ventas);
                vistasAlFinal << otra->scalar(QStringLiteral("SELECT count(*) FROM Arts WHERE CBarras LIKE 'I%'")).toString();
            }
        });
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_EQ(vistasAlFinal, QStringList {"0"});
        EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Arts WHERE CBarras LIKE 'I%'")), QStringList {QString::number(total)});
    }
    {
        SCOPED_TRACE("una caja llega mientras lee las siguientes");
        testing_support::CajaQueEspera caja;
        const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libros[1], o, [&](int hecho, int, ImpVen::Fase fase) {
            if (fase == ImpVen::Fase::Escribiendo && hecho == ImpVen::kFilasAdelantadas)
                caja.vende(ventas);
        });
        caja.termina();
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        EXPECT_TRUE(caja.esperaVista);
        EXPECT_TRUE(caja.vendida);
        EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Arts WHERE cint > (SELECT cint FROM Arts WHERE CBarras = 'CAJA')")),
                  QStringList {QString::number(total - ImpVen::kFilasAdelantadas)});
    }
}
