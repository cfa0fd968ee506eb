// The import tool into the program's article tables: costs and prices are never below 0, as in
// the article import, and codes are held to their column.
#include "masters/arts_fixture.h"

#include <QFile>
#include <QScopeGuard>
#include <QThread>
#include <QJsonArray>
#include <sqlite3.h>

#include "common/caja_que_espera.h"
#include "common/libro_openpyxl.h"
#include "importer/Importacion.h"
#include "importer/Rorozuz.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

class ImportacionArticulosTest : public ArtsTest {
protected:
    // The code (key, required) from column 1, the cost from column 2 and the sale price from
    // column 3, both replacing what is stored (`sustituye` 1) or added to it (0).
    Rorozuz::Configuracion configuracion(int sustituye)
    {
        const auto bloque = [](const char* campo, const char* titulo, int tipo, int sustituye, int clave, int requerido) {
            return QStringList {QString::fromUtf8(campo), QString::fromUtf8(titulo), QString::number(tipo),
                                QString::number(sustituye), QString::number(clave), QString::number(requerido)};
        };
        const QString ruta = m_carpeta.file(QStringLiteral("conf_articulos.txt"));
        EXPECT_TRUE(platform::writeLines(ruta, bloque("CBarras", "Código", 1, 0, 1, 1) + bloque("PUCMon1", "Coste", 2, sustituye, 0, 0)
                                                   + bloque("PVPMon1", "Precio", 2, sustituye, 0, 0)));
        auto conf = Rorozuz::Lee_Configuracion(ruta);
        EXPECT_TRUE(conf.has_value());
        Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")},
                                             {QStringLiteral("2"), QStringLiteral("Col.2")},
                                             {QStringLiteral("3"), QStringLiteral("Col.3")}});
        return *conf;
    }
    // The number, the code (key, required) from column 1 and the cost from column 2, replacing
    // what is stored.
    Rorozuz::Configuracion numeroCodigoCoste()
    {
        const QString ruta = m_carpeta.file(QStringLiteral("conf_numerada.txt"));
        EXPECT_TRUE(platform::writeLines(ruta, {"cint", "Número", "0", "0", "0", "0", "CBarras", "Código", "1", "0", "1", "1",
                                                "PUCMon1", "Coste", "2", "1", "0", "0"}));
        auto conf = Rorozuz::Lee_Configuracion(ruta);
        EXPECT_TRUE(conf.has_value());
        Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("2"), QStringLiteral("Col.1")}, {QStringLiteral("3"), QStringLiteral("Col.2")}});
        return *conf;
    }
    // A sheet of `total` rows: codes I1, I2… and costs from 1.5 to 100.5.
    QString libroGrande(int total)
    {
        std::vector<platform::SheetRow> hoja;
        for (int i = 1; i <= total; ++i)
            hoja.push_back({QStringLiteral("I%1").arg(i), i % 100 + 0.5});
        const QString libro = m_carpeta.file(QStringLiteral("grande.xlsx"));
        EXPECT_TRUE(platform::writeWorkbook(libro, {QString(), hoja, {}}));
        return libro;
    }
    Rorozuz::Resultado_Importacion importa(const Rorozuz::Configuracion& conf, const std::vector<platform::SheetRow>& hoja,
                                           const QString& tabla)
    {
        const QString libro = m_carpeta.file(QStringLiteral("articulos.xlsx"));
        EXPECT_TRUE(platform::writeWorkbook(libro, {QString(), hoja, {}}));
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        return Rorozuz::Importa_Datos(libro, m_carpeta.file(QStringLiteral("Ventas.mdb")), tabla, conf);
    }
};

TEST_F(ImportacionArticulosTest, CostsAndPricesNeverBelowZero)
{
    for (const QString tabla : {QStringLiteral("Arts"), QStringLiteral("ArtsExt")}) {
        SCOPED_TRACE(tabla.toStdString());
        const QString resumen = QStringLiteral("SELECT CBarras, PUCMon1, PVPMon1 FROM %1 ORDER BY rowid").arg(tabla);
        const auto sustituye = configuracion(1);

        // A negative cell imports nothing.
        auto r = importa(sustituye, {{QStringLiteral("A"), 12.5, 16.25}, {QStringLiteral("B"), -12.5, 3},
                                     {QStringLiteral("C"), 1, -16.25}, {QString(31, u'c'), 1, 2}},
                         tabla);
        EXPECT_FALSE(r.Hecha);
        EXPECT_EQ(r.Errores, (QStringList {
                                 "El registro 2 no fue importado: la celda B2 (campo Coste) tiene un coste "
                                 "negativo (-12,5).",
                                 "El registro 3 no fue importado: la celda C3 (campo Precio) tiene un precio "
                                 "negativo (-16,25).",
                                 "El registro 4 no fue importado: la celda A4 (campo Código) tiene un texto de "
                                 "31 caracteres y el campo admite 30.",
                             }));
        EXPECT_EQ(filas(resumen), QStringList());
        r = importa(sustituye, {{QStringLiteral("A"), 12.5, 16.25}, {QStringLiteral("B"), 0, 0}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_EQ(filas(resumen), (QStringList {"A|12.5|16.25", "B|0|0"}));

        // Added to what is stored: a row that would leave a price below 0 is left out alone.
        const auto suma = configuracion(0);
        r = importa(suma, {{QStringLiteral("A"), -2, -20}, {QStringLiteral("B"), 1, 2}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_EQ(r.Errores, QStringList {"El registro 1 no fue importado: el precio (campo Precio) quedaría en -3,75, fuera "
                                          "de 0 a 999.999,99"});
        EXPECT_EQ(filas(resumen), (QStringList {"A|12.5|16.25", "B|1|2"}));
        r = importa(suma, {{QStringLiteral("A"), -2, -1}}, tabla);
        EXPECT_TRUE(r.Hecha);
        EXPECT_TRUE(r.Errores.isEmpty()) << r.Errores.join(u'\n').toStdString();
        EXPECT_EQ(filas(resumen), (QStringList {"A|10.5|15.25", "B|1|2"}));
    }
}

// Cells an outside program (openpyxl) writes that hold no number, or no value: a date or a truth
// value in a number field, a formula saved without its value in any field. Each is named by its
// cell and nothing is imported; a date in a text field is taken as the sheet shows it.
TEST_F(ImportacionArticulosTest, FechasValoresLogicosYFormulasSinValor)
{
    // The code the required key, the concept a text, the cost a number replacing the stored one.
    const QString ruta = m_carpeta.file(QStringLiteral("conf_celdas.txt"));
    ASSERT_TRUE(platform::writeLines(ruta, {"CBarras", "Código", "1", "0", "1", "1", "Concepto", "Concepto", "1", "0", "0", "0",
                                            "PUCMon1", "Coste", "2", "1", "0", "0"}));
    auto conf = Rorozuz::Lee_Configuracion(ruta);
    ASSERT_TRUE(conf);
    Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")},
                                         {QStringLiteral("2"), QStringLiteral("Col.2")},
                                         {QStringLiteral("3"), QStringLiteral("Col.3")}});
    const QString sinValor = QStringLiteral("tiene una fórmula sin su valor: el libro se guardó sin calcularla (ábralo en su "
                                            "programa de hojas de cálculo y guárdelo de nuevo).");
    const struct {
        const char* caso;
        QJsonArray fila;    // row 2, after "A1", "Tuerca", 5
        QString error;      // empty: both rows imported
        const char* guardada;
    } casos[] = {
        {"a date as a cost", {QStringLiteral("A2"), QStringLiteral("Perno"), QStringLiteral("fecha:2026-12-16")},
         QStringLiteral("la celda C2 (campo Coste) no tiene un número sino una fecha (16/12/2026)."), nullptr},
        {"TRUE as a cost", {QStringLiteral("A2"), QStringLiteral("Perno"), true},
         QStringLiteral("la celda C2 (campo Coste) no tiene un número sino un valor lógico (VERDADERO)."), nullptr},
        {"a formula without its value as a cost", {QStringLiteral("A2"), QStringLiteral("Perno"), QStringLiteral("=C1*2")},
         QStringLiteral("la celda C2 (campo Coste) ") + sinValor, nullptr},
        {"a formula without its value as a concept", {QStringLiteral("A2"), QStringLiteral("=B1"), 3},
         QStringLiteral("la celda B2 (campo Concepto) ") + sinValor, nullptr},
        {"a formula without its value as the required code", {QStringLiteral("=A1"), QStringLiteral("Perno"), 3},
         QStringLiteral("la celda A2 (campo Código) ") + sinValor, nullptr},
        {"a date as a concept", {QStringLiteral("A2"), QStringLiteral("fecha:2026-12-16"), 3}, QString(), "A2|16/12/2026|3"},
    };
    std::vector<std::pair<QString, QJsonArray>> libros;
    for (const auto& c : casos)
        libros.emplace_back(m_carpeta.file(QStringLiteral("celdas%1.xlsx").arg(libros.size())),
                            QJsonArray {QJsonArray {QStringLiteral("A1"), QStringLiteral("Tuerca"), 5}, c.fila});
    ASSERT_EQ(testing_support::escribeConOpenpyxl(libros), QString());
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        const QString& libro = libros[i].first;
        SCOPED_TRACE(c.caso);
        ejecuta({QStringLiteral("DELETE FROM Arts")});
        platform::MessageScript mensajes;
        mensajes.acceptNotices();
        const auto r = Rorozuz::Importa_Datos(libro, m_carpeta.file(QStringLiteral("Ventas.mdb")), QStringLiteral("Arts"), *conf);
        EXPECT_EQ(r.Hecha, c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_EQ(filas(QStringLiteral("SELECT CBarras, Concepto, PUCMon1 FROM Arts ORDER BY rowid")),
                      (QStringList {"A1|Tuerca|5", QString::fromUtf8(c.guardada)}));
            continue;
        }
        EXPECT_EQ(r.Errores, QStringList {QStringLiteral("El registro 2 no fue importado: ") + c.error});
        EXPECT_EQ(mensajes.texts(), QStringList {"No se ha importado nada: hay 1 celda del libro que no vale para su campo. "
                                                 "Revise la lista, corrija el libro y vuelva a importar."});
        EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Arts")), QStringList {"0"});
    }
}

// A large import leaves "Ventas.mdb" to the tills between its commits: a till that never waits
// reads at every row written and sells (a new article numbered after the highest) at the start of
// each commit, which the numbering then goes on from. The disk filling up part-way stops the run:
// the commits made stay, and the message names them exactly. The commits are the shortest there
// are (their rows' time not counted), so that they fall on the same rows at every run.
TEST_F(ImportacionArticulosTest, LasCajasTrabajanEntreLasTandasDeUnaImportacionGrande)
{
    const Rorozuz::Configuracion conf = numeroCodigoCoste();
    ASSERT_FALSE(HasFailure());
    const int tanda = platform::Database::kBulkCommitRows;
    const int total = 35 * tanda + 50;
    const int msAntes = platform::Database::bulkCommitMs();
    platform::Database::setBulkCommitMs(0);
    const auto restaura = qScopeGuard([msAntes] { platform::Database::setBulkCommitMs(msAntes); });
    const QString libro = libroGrande(total);
    ASSERT_FALSE(HasFailure());
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));

    sqlite3* caja = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ventas).constData(), &caja, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(caja, 0);
    const auto sql = [caja](const QByteArray& sentencia) { return sqlite3_exec(caja, sentencia.constData(), nullptr, nullptr, nullptr); };
    QList<int> ventasHechas;
    int lecturasFallidas = 0;
    const auto avance = [&](int fila, Rorozuz::Fase fase) {
        if (fase != Rorozuz::Fase::Escribiendo)
            return true;
        if (sql("SELECT count(*) FROM Arts") != SQLITE_OK)
            ++lecturasFallidas;
        if (sql("INSERT INTO Arts (cint, CBarras, Concepto) SELECT coalesce(max(cint), 0) + 1, 'CAJA" + QByteArray::number(fila)
                + "', 'Venta' FROM Arts")
            == SQLITE_OK)
            ventasHechas << fila;
        return true;
    };
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    auto r = Rorozuz::Importa_Datos(libro, ventas, QStringLiteral("Arts"), conf, avance);
    EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(r.Anadidos, total);
    EXPECT_EQ(r.Ultima_Guardada, total);
    EXPECT_EQ(mensajes.texts(), QStringList());
    QList<int> alEmpezarCadaTanda;
    for (int fila = 1; fila <= total; fila += tanda)
        alEmpezarCadaTanda << fila;
    EXPECT_EQ(ventasHechas, alEmpezarCadaTanda);
    EXPECT_EQ(lecturasFallidas, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*), count(DISTINCT cint), sum(CBarras LIKE 'CAJA%') FROM Arts")),
              QStringList {QStringLiteral("%1|%1|%2").arg(total + alEmpezarCadaTanda.size()).arg(alEmpezarCadaTanda.size())});

    sqlite3_close(caja);
    // The disk full part-way (the file may grow by half what the whole run took).
    {
        auto db = platform::Database::open(ventas);
        ASSERT_TRUE(db);
        const int llena = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
        ASSERT_TRUE(db->execute(QStringLiteral("DELETE FROM Arts")));
        ASSERT_TRUE(db->execute(QStringLiteral("VACUUM"))) << db->lastError().toStdString();
        const int vacia = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
        ASSERT_TRUE(db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(vacia + (llena - vacia) / 2)));
        platform::SheetReader lector(libro, 2);
        mensajes.clear();
        r = Rorozuz::Importa_Datos(*db, QStringLiteral("Arts"), conf, lector, {});
    }
    EXPECT_FALSE(r.Hecha);
    EXPECT_GT(r.Ultima_Guardada, 0);
    EXPECT_LT(r.Ultima_Guardada, total);
    EXPECT_EQ(r.Ultima_Guardada % tanda, 0);
    EXPECT_EQ(r.Anadidos, r.Ultima_Guardada);
    ASSERT_EQ(mensajes.texts().size(), 1);
    EXPECT_TRUE(mensajes.texts()[0].startsWith(QStringLiteral("No se pudo importar en la tabla Arts de la base de datos Ventas.mdb: ")));
    EXPECT_TRUE(mensajes.texts()[0].endsWith(
        QStringLiteral("\nQuedan importadas las filas hasta la %1 (%1 registros añadidos y 0 modificados); las siguientes no se "
                       "han importado.")
            .arg(r.Ultima_Guardada)))
        << mensajes.texts()[0].toStdString();
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*), max(cint), sum(CBarras = 'I' || cint) FROM Arts")),
              QStringList {QStringLiteral("%1|%1|%1").arg(r.Ultima_Guardada)});
}

// A till that writes the moment a commit of the import lets the file go: the import's numbers go
// on after the till's article, none given twice.
TEST_F(ImportacionArticulosTest, UnaCajaQueEscribeNadaMasTerminarUnaTandaNoRepiteNumeros)
{
    const Rorozuz::Configuracion conf = numeroCodigoCoste();
    ASSERT_FALSE(HasFailure());
    const int tanda = platform::Database::kBulkCommitRows;
    const int total = 4 * tanda;
    const int msAntes = platform::Database::bulkCommitMs();
    platform::Database::setBulkCommitMs(0);
    const auto restaura = qScopeGuard([msAntes] {
        platform::Database::setBulkCommitMs(msAntes);
        Rorozuz::Tras_Tanda_En_Pruebas({});
    });
    const QString libro = libroGrande(total);
    ASSERT_FALSE(HasFailure());
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));
    int tandas = 0;
    bool vendida = false;
    Rorozuz::Tras_Tanda_En_Pruebas([&] {
        if (++tandas != 2)
            return;
        auto caja = platform::Database::open(ventas);
        vendida = caja && caja->execute(QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto) "
                                                       "SELECT coalesce(max(cint), 0) + 1, 'CAJA', 'Venta' FROM Arts"));
    });
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto r = Rorozuz::Importa_Datos(libro, ventas, QStringLiteral("Arts"), conf, {});
    EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_TRUE(vendida);
    EXPECT_EQ(r.Anadidos, total);
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*), count(DISTINCT cint) FROM Arts")),
              QStringList {QStringLiteral("%1|%1").arg(total + 1)});
    EXPECT_EQ(filas(QStringLiteral("SELECT cint FROM Arts WHERE CBarras = 'CAJA'")), QStringList {QString::number(2 * tanda + 1)});
}

// A till that comes to wait for "Ventas.mdb" while the import tool writes gets the file at the
// import's next rows, not at the end of its commit's time (ten minutes here): its sale lands
// between the import's rows and the import goes on after it.
TEST_F(ImportacionArticulosTest, UnaCajaQueEsperaEntraEnLasFilasSiguientes)
{
    const Rorozuz::Configuracion conf = numeroCodigoCoste();
    ASSERT_FALSE(HasFailure());
    const int tanda = platform::Database::kBulkCommitRows;
    const int total = 20 * tanda;
    const testing_support::UnidadesLargas largas;
    const QString libro = libroGrande(total);
    ASSERT_FALSE(HasFailure());
    const QString ventas = m_carpeta.file(QStringLiteral("Ventas.mdb"));

    testing_support::CajaQueEspera caja;
    int escritas = 0;
    const auto avance = [&](int, Rorozuz::Fase fase) {
        if (fase == Rorozuz::Fase::Escribiendo && ++escritas == 3 * tanda)
            caja.vende(ventas);
        return true;
    };
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto r = Rorozuz::Importa_Datos(libro, ventas, QStringLiteral("Arts"), conf, avance);
    caja.termina();
    EXPECT_TRUE(r.Hecha) << r.Error.toStdString();
    EXPECT_EQ(r.Anadidos, total);
    EXPECT_EQ(mensajes.texts(), QStringList());
    EXPECT_TRUE(caja.esperaVista);
    EXPECT_TRUE(caja.vendida);
    // Every number once; rows of the import after the sale, which came after the 300th.
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*), count(DISTINCT cint) FROM Arts")),
              QStringList {QStringLiteral("%1|%1").arg(total + 1)});
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) > 0, count(*) <= %1 FROM Arts WHERE cint > (SELECT cint FROM Arts WHERE "
                                   "CBarras = 'CAJA')")
                        .arg(total - 3 * tanda)),
              QStringList {"1|1"});
}
