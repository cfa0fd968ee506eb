// Articles at shop scale, on the program's own layout and code: lookups by code (barcode), by internal number
// and by supplier reference among 100,000 articles, and 10,000 stock changes in one unit of work as a
// document save makes them (Arts::Variaciones: each line's change summed per article, then applied through
// one statement prepared for the save, whether change records are kept asked once), each against the same
// statements prepared once on a kept connection (the floor; for the stock changes it also asks once whether
// the records' folder exists and takes the time stamp once, as the save does), measured in the same run.
// Goal: each kind within 2 times its floor (wall time).
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size), concept by code, code by internal
// number, code by reference, stock change: at load 9, 0.98, 1.14, 1.08, 1.13 and 1.06, 1.04, 0.98, 1.21;
// at load 15 (a build beside them), 1.05, 0.91, 1.62, 0.81 and 0.97, 0.57, 0.96, 1.06: each within its goal
// in every run.
// Usage: bench_articulos [articles] [lookups] [stock changes] [--sin-indices]
// The indexes the layout declares for these columns are made unless --sin-indices is given
// (then every lookup reads the whole table: use small counts).
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

#include "foundation/esquema.h"
#include "masters/Arts_Consultas.h"
#include "sales/Arts_Existencias.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace {

QString codigoBench(int i) { return QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')); }
QString referenciaBench(int i) { return QStringLiteral("REF-%1").arg(i); }

// One statement prepared once on a kept connection: the floor.
class Preparada {
public:
    Preparada(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
    }
    ~Preparada() { sqlite3_finalize(m_st); }
    sqlite3_stmt* operator*() const { return m_st; }
    void texto(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    bool paso() { return sqlite3_step(m_st) == SQLITE_ROW; }
    void reinicia() { sqlite3_reset(m_st); }

private:
    sqlite3_stmt* m_st = nullptr;
};

struct Medida {
    double programa = 0;
    double suelo = 0;
};

void informa(const char* que, int veces, const Medida& m)
{
    const double ratio = m.suelo > 0 ? m.programa / m.suelo : 0.0;
    std::printf("%-44s %8.2f us  floor %8.2f us  ratio %5.2f   (goal <= 2.0: %s)\n", que, m.programa / veces / 1000.0,
                m.suelo / veces / 1000.0, ratio, ratio <= 2.0 ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char** argv)
{
    bool indices = true;
    std::vector<int> numeros;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sin-indices") == 0)
            indices = false;
        else
            numeros.push_back(std::atoi(argv[i]));
    }
    const int articulos = numeros.size() > 0 ? numeros[0] : 100000;
    const int consultas = numeros.size() > 1 ? numeros[1] : 20000;
    const int cambios = numeros.size() > 2 ? numeros[2] : 10000;

    QTemporaryDir carpeta;
    platform::setDataFolder(carpeta.path());
    const QString ruta = carpeta.filePath(QStringLiteral("Ventas.mdb"));
    {
        auto db = platform::Database::create(ruta);
        if (!db || !Esquema::Crea_Tablas(*db, Esquema::Ventas_Actual())) {
            std::fprintf(stderr, "cannot create Ventas.mdb\n");
            return 1;
        }
        if (indices)
            for (const char* sql : {"CREATE INDEX Arts_CBarras ON Arts (CBarras)", "CREATE INDEX Arts_cint ON Arts (cint)",
                                    "CREATE INDEX Arts_Referencia ON Arts (Referencia)"})
                db->execute(QString::fromLatin1(sql));
        platform::Transaction t(*db);
        for (int i = 0; i < articulos; ++i)
            db->execute(QStringLiteral("INSERT INTO Arts (cint, CBarras, Referencia, Concepto, Existencias, PVPMon1, "
                                       "PVPTickets1, EsCompuesto) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                        {i + 1, codigoBench(i), referenciaBench(i), QStringLiteral("Artículo número %1").arg(i), 100,
                         i * 0.01, i * 0.0121});
        t.commit();
    }
    std::printf("%d articles, %d lookups of each kind, %d stock changes%s\n", articulos, consultas, cambios,
                indices ? "" : " (no indexes)");

    auto db = platform::Database::open(ruta);
    sqlite3* crudo = db->handle();
    auto cual = [&](int i) { return int((qint64(i) * 7919) % articulos); };
    QElapsedTimer reloj;
    int hallados = 0;

    // Warm the file cache and the schema before timing.
    for (int i = 0; i < std::min(consultas, 5000); ++i)
        hallados -= !Arts::Devuelve_Concepto(*db, codigoBench(cual(i))).isEmpty();

    // By code (barcode).
    Medida codigo;
    reloj.start();
    for (int i = 0; i < consultas; ++i)
        hallados += !Arts::Devuelve_Concepto(*db, codigoBench(cual(i))).isEmpty();
    codigo.programa = double(reloj.nsecsElapsed());
    {
        Preparada st(crudo, "SELECT Concepto FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
        reloj.restart();
        for (int i = 0; i < consultas; ++i) {
            st.texto(1, codigoBench(cual(i)));
            hallados += st.paso();
            st.reinicia();
        }
        codigo.suelo = double(reloj.nsecsElapsed());
    }
    informa("concept by code (Devuelve_Concepto)", consultas, codigo);

    // By internal number.
    Medida interno;
    reloj.restart();
    for (int i = 0; i < consultas; ++i)
        hallados += !Arts::Devuelve_CBarras(*db, cual(i) + 1).isEmpty();
    interno.programa = double(reloj.nsecsElapsed());
    {
        Preparada st(crudo, "SELECT CBarras FROM Arts WHERE cint = ? ORDER BY rowid LIMIT 1");
        reloj.restart();
        for (int i = 0; i < consultas; ++i) {
            sqlite3_bind_int(*st, 1, cual(i) + 1);
            hallados += st.paso();
            st.reinicia();
        }
        interno.suelo = double(reloj.nsecsElapsed());
    }
    informa("code by internal number (Devuelve_CBarras)", consultas, interno);

    // By supplier reference.
    Medida referencia;
    reloj.restart();
    for (int i = 0; i < consultas; ++i)
        hallados += !Arts::Devuelve_Codigo_Segun_Referencia(*db, referenciaBench(cual(i))).isEmpty();
    referencia.programa = double(reloj.nsecsElapsed());
    {
        Preparada st(crudo, "SELECT CBarras FROM Arts WHERE Referencia = ? ORDER BY rowid LIMIT 1");
        reloj.restart();
        for (int i = 0; i < consultas; ++i) {
            st.texto(1, referenciaBench(cual(i)));
            hallados += st.paso();
            st.reinicia();
        }
        referencia.suelo = double(reloj.nsecsElapsed());
    }
    informa("code by reference", consultas, referencia);

    // Stock changes of a document save: one unit of work, the lines summed per article and applied
    // as the save applies them.
    Medida stock;
    {
        Arts::Pendientes despues;
        reloj.restart();
        platform::Transaction t(*db);
        Arts::Variaciones variaciones;
        for (int i = 0; i < cambios; ++i) {
            const Arts::Linea_Variacion linea{i + 1, QString(), 0, 0, true};
            variaciones.suma(codigoBench(cual(i)), -1, std::nullopt, &linea);
        }
        QString rechazo;
        if (!variaciones.aplica(*db, despues, QStringLiteral("Fact"), &rechazo))
            std::fprintf(stderr, "stock change refused: %s\n", qPrintable(rechazo));
        t.commit();
        stock.programa = double(reloj.nsecsElapsed());
    }
    {
        Preparada busca(crudo, "SELECT rowid, CBarras, EsCompuesto FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
        Preparada cambia(crudo, "UPDATE Arts SET Existencias = COALESCE(Existencias, 0) + ?, F_Stock = ? WHERE rowid = ?");
        reloj.restart();
        sqlite3_exec(crudo, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // Whether change records are kept, once for the save.
        [[maybe_unused]] const bool registros = QFileInfo(carpeta.filePath(QStringLiteral("online"))).isDir();
        const QString sello = platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
        for (int i = 0; i < cambios; ++i) {
            busca.texto(1, codigoBench(cual(i)));
            if (busca.paso() && sqlite3_column_int(*busca, 2) != 2) {
                const sqlite3_int64 fila = sqlite3_column_int64(*busca, 0);
                sqlite3_bind_double(*cambia, 1, 1.0);
                cambia.texto(2, sello);
                sqlite3_bind_int64(*cambia, 3, fila);
                sqlite3_step(*cambia);
                cambia.reinicia();
            }
            busca.reinicia();
        }
        sqlite3_exec(crudo, "COMMIT", nullptr, nullptr, nullptr);
        stock.suelo = double(reloj.nsecsElapsed());
    }
    informa("stock change in one unit of work (Variaciones)", cambios, stock);

    // For comparison: the form that opens "Ventas.mdb" for each call.
    {
        const int veces = std::min(consultas, 2000);
        reloj.restart();
        for (int i = 0; i < veces; ++i)
            Arts::Devuelve_Concepto(codigoBench(cual(i)));
        std::printf("%-44s %8.2f us (open per call)\n", "concept by code, own opening", reloj.nsecsElapsed() / veces / 1000.0);
    }

    const double total = codigo.programa + interno.programa + referencia.programa + stock.programa;
    const double suelo = codigo.suelo + interno.suelo + referencia.suelo + stock.suelo;
    std::printf("found %d; all together: ratio %.2f\n", hallados, suelo > 0 ? total / suelo : 0.0);
    return 0;
}
