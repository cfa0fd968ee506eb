// The per-rate VAT report (InfImp::Calcula_Informe), the sales by day (InfVentas::Calcula_Informe),
// by hour, by customer and both profits, each as its window calls it (on the report windows' kept
// connection to "Ventas.mdb", Informes::Conexion_Informe, its yearly files attached by the report),
// over a year of 25,000 invoices and tickets with 250,000 lines, made by the program's creation
// code, with the record of money taken filled as the upgrade fills it. Each takes turns with its
// floor from the same run: two untimed calls of each side, then five rounds, the one that goes
// first alternating (each round's ratio printed); its figure is the best of each side's five in
// processor time. The floor is the same work by hand on a kept raw connection: for the VAT report,
// per type, the year's lines of its documents summed by document and rate, the tickets another
// document declares (the record's links), then each header's columns read, its bases, VAT and
// surcharge by rate worked out and written as the grid's text cells (each amount written once) with
// the running totals and the totals rows; for the others the record's rows and the headers they
// name, each read once and joined in plain C. Goal: 2 times the floor at most. Each also against
// the reading before the record, and against the headers alone (for the VAT report, one grouped
// pass over the lines, its floor before), those two taking turns likewise (no goal).
// The two untimed calls: a report's first two calls in a process take memory anew from the system
// (sales by hour 1,613 and 1,061 page faults, by customer 3,223 and 1,611, then none) and ran up to
// three times the steady time.
// With --anterior, the sales by hour, the profit by purchases and the sales by customer against
// the build before the record of money taken (fdc820f; bench/anterior/compila.sh builds its
// program): each round runs both programs three times in turns, each side the best of its
// processes (a process here runs at one of two paces drawn at its start). Goal: the median of 11
// rounds within 1.0 for each, pinned.
// Runs of 17 Dec 2026 (Release, main's build, pinned to core 5, the other helpers' builds and tests
// on the other cores, load 4.5-14.6; the default size; one shop kept for the runs with
// --anterior): twelve runs, ten of them with --anterior one after the other.
// Against the floors, the figures: VAT report 1.18-1.67 in eleven runs and 2.36 in one (load 5.2:
// the floor's processor time fell to 212 ms in one round against 309-417 ms in its other four, the
// report's were 499-580 ms, above its 309-423 ms best of the other runs: that process ran slow
// and its floor had one quick round); sales by day 1.15-1.40, by hour 1.07-1.29, by customer
// 1.45-1.62, profit by purchases 1.22-1.63, profit by cost 1.16-1.56: within 2 in every run. Of the
// 60 rounds of each, within 2: day and hour 60, purchases and cost 59, VAT and customer 58
// (highest 2.36 and 2.15).
// Against the other build, the medians of the ten runs: sales by hour 0.90-0.95, met in 10 of 10
// (rounds 0.61-1.63, 103 of 110 within 1.0); profit by purchases 0.89-0.93, met in 10 of 10 (0.61-1.47,
// 101 of 110); sales by customer 0.98-1.03, met in 3 of 10 (0.60-1.58, 47 of 110), the runs at load
// 6-15 and 4.5-6.2 alike. This build's code for those reports is not slower than this morning's:
// against the build of 076a7124 on the same shop (load 4.5-7.2, 11 rounds) hours 1.00, purchases 1.01,
// customers 0.97. What it runs beyond the build before (callgrind, two untimed calls and one round
// each): for the customers 971 million instructions against 917 (1.06; the day reader alone 921
// against 826), for the hours 584 against 684 (0.85), the purchases 1,017 against 1,128 (0.90).
// The medians of 0.86-0.92 for the customers measured this morning against the same build were
// taken at load 7-23 with other builds beside; with the same code, this afternoon's conditions
// gave 0.98-1.03.
// Then a query's fields were read off their value once, and the day reader took only the
// record's columns asked (no type worked out in SQL, no empty columns), its dates as text, and for
// a long range holding every row of the record (its date index tells) compares them itself:
// callgrind, customers 832 million instructions (972 before, the other build 925), hours 505,
// purchases 898. Runs after (same shop, core 5, load 1.0-6.6): seven runs with --anterior, medians
// customers 0.87-0.96, met in 7 of 7 (rounds 0.54-1.55, 65 of 77 within 1.0); hours 0.81-0.85,
// 7 of 7 (70 of 77); purchases 0.82-0.87, 7 of 7 (72 of 77); customers against their floor
// 1.27-1.49. Three more on main after the merge (core 5, load 0.0-1.8): customers 0.91, 0.88,
// 0.91; hours 0.82, 0.82, 0.83; purchases 0.82, 0.81, 0.84: each met in 10 runs of 10 this
// afternoon.
// Usage: bench_informes_impuestos [documents] [--carpeta FOLDER] [--anterior PROGRAM] [--vueltas N]
// With a folder, the shop is made there (when it holds none yet) and kept. With --anterior, the
// sales by hour, the profit by purchases and the sales by customer are also timed against another
// build on the same files: PROGRAM is bench/anterior/informes.cpp built in that build's checkout
// (bench/anterior/compila.sh), this build's the same source (bench_informes_medida, beside this
// one); each round runs both programs three times in turns, the one that goes first alternating,
// each side the best of its processes' five rounds in processor time; the ratio of each round,
// the median and the range (11 rounds unless --vueltas says), and whether the median is within 1.0.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <limits>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "reports/BenCoste.h"
#include "reports/Conexion_Informe.h"
#include "reports/Beneficios.h"
#include "reports/EstVentasHoras.h"
#include "reports/InfImp.h"
#include "reports/InfVentas.h"
#include "reports/Informes.h"
#include "reports/VolVentasClis.h"
#include "shop_data.h"

int main(int argc, char** argv)
{
    int documentos = 25000, vueltasAnterior = 11;
    QString carpeta, anterior;
    for (int a = 1; a < argc; ++a) {
        const QString arg = QString::fromLocal8Bit(argv[a]);
        if (a + 1 < argc && arg == QLatin1String("--carpeta"))
            carpeta = QString::fromLocal8Bit(argv[++a]);
        else if (a + 1 < argc && arg == QLatin1String("--anterior"))
            anterior = QString::fromLocal8Bit(argv[++a]);
        else if (a + 1 < argc && arg == QLatin1String("--vueltas"))
            vueltasAnterior = std::max(1, std::atoi(argv[++a]));
        else
            documentos = std::atoi(argv[a]);
    }
    QTemporaryDir temporal;
    const QDir dir(carpeta.isEmpty() ? temporal.path() : carpeta);
    if (!carpeta.isEmpty() && !QDir().mkpath(carpeta))
        shopdata::die(QStringLiteral("no se pudo crear ") + carpeta);
    platform::setDataFolder(dir.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Cambio_Monedas = 166.386;
    Informes::Fija_Ticket(true);
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    const bool hecha = QFileInfo::exists(ventas) && QFileInfo::exists(ano);
    if (!hecha) {
        shopdata::makeVentas(ventas, 1000);
        {
            auto db = platform::Database::open(ventas);
            for (const char* sql : {"DELETE FROM Tasas_Imp",
                                    "INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (21, 0, 1, 1), (10, 0, 0, 0), (4, 0, 0, 0)",
                                    "INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2, Retencion, Tipo1C, Tipo2C) "
                                    "VALUES ('', 'IVA', 21, 'R.E.', 0, 0, 21, 0)",
                                    "DELETE FROM FPago",
                                    "INSERT INTO FPago (Nombre) VALUES ('Efectivo'), ('Tarjeta'), ('Bizum')"})
                if (!db->execute(QString::fromLatin1(sql)))
                    shopdata::die(db->lastError());
            for (int c = 0; c < 300; ++c)
                if (!db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre) VALUES (?, ?)"),
                                 {QString::number(c + 1), QStringLiteral("Cliente %1").arg(c)}))
                    shopdata::die(db->lastError());
        }
        const double tasas[] = {21, 10, 4};
        const char* pagos[] = {"1Efectivo", "0Tarjeta", "1Bizum"};
        shopdata::makeFilled(ano, Esquema::Ano_Actual(), Esquema::Indices_Ano(), [&](platform::Database& db) {
            for (const char* tipo : {"Fact", "Ticket"}) {
                auto cab = shopdata::prepared(db, QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, Fecha, Cliente, DNI, Importe, "
                                                                 "TotalMon1, TotalMon2, Iva, RecEq, Iva_Incluido, Pago, Hora, Vendedor) "
                                                                 "VALUES (?, '', ?, ?, 'B1', 100, 121, 0.73, 21, ?, ?, ?, ?, 'Ana')")
                                                      .arg(QString::fromLatin1(tipo))
                                                      .toUtf8()
                                                      .constData());
                auto lin = shopdata::prepared(db, QStringLiteral("INSERT INTO Det%1 (Numero, Serie, CBarras, Concepto, Cantidad, "
                                                                 "TotalMon1, TotalMon2, Tasa) VALUES (?, '', ?, 'Artículo', '1', ?, ?, ?)")
                                                      .arg(QString::fromLatin1(tipo))
                                                      .toUtf8()
                                                      .constData());
                const bool ticket = QLatin1String(tipo) == QLatin1String("Ticket");
                for (int n = 1; n <= documentos / 2; ++n) {
                    const QDate d = QDate(2026, 1, 1).addDays((n * 365LL) / (documentos / 2 + 1));
                    if (!cab->exec({n, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")), QStringLiteral("Cliente %1").arg(n % 300),
                                    !ticket && n % 7 == 0 ? 5.2 : 0.0, ticket || n % 5 == 0 ? 1 : 0,
                                    QString::fromLatin1(pagos[n % 3]),
                                    QStringLiteral("%1:%2").arg(9 + n % 12, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0'))}))
                        shopdata::die(cab->lastError());
                    for (int l = 0; l < 10; ++l) {
                        const QString importe = QString::number(1.25 + (n * 10 + l) % 97, 'f', 2);
                        if (!lin->exec({n, shopdata::barcode((n + l) % 1000), importe, importe, tasas[(n + l) % 3]}))
                            shopdata::die(lin->lastError());
                    }
                }
            }
        });

        // The record of money taken as the upgrade fills it: the sales reports read it.
        shopdata::fillRecord(ventas);
    }

    // Each figure is the best of its runs in processor time (the floors too): on a shared machine
    // the others' load only ever adds, and a wall clock counts what other processes take.
    const int vueltas = 5;
    // Floors: one grouped pass on a kept connection.
    sqlite3* rawAno = shopdata::rawOpen(ano);
    const auto pasada = [&](sqlite3* db, std::initializer_list<const char*> consultas) {
        long n = 0;
        for (const char* sql : consultas) {
            sqlite3_stmt* st = shopdata::rawPrepare(db, sql);
            while (sqlite3_step(st) == SQLITE_ROW)
                ++n;
            sqlite3_finalize(st);
        }
        return n;
    };
    long grupos = 0, dias = 0;
    const auto sueloLineasImpuestos = [&] {
        grupos = pasada(rawAno, {"SELECT Numero, Tasa, SUM(CAST(TotalMon1 AS REAL)) FROM DetFact WHERE Serie = '' GROUP BY Numero, Tasa",
                         "SELECT Numero, Tasa, SUM(CAST(TotalMon1 AS REAL)) FROM DetTicket WHERE Serie = '' GROUP BY Numero, Tasa"});
    };
    const auto sueloVentas = [&] {
        dias = pasada(rawAno, {"SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralTicket GROUP BY 1, 2",
                       "SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralFact GROUP BY 1, 2",
                       "SELECT substr(Fecha, 1, 10), Pago, SUM(TotalMon1) FROM GralAlb GROUP BY 1, 2"});
    };
    // The other sales reports: their headers (and the lines to cost) in one pass each.
    // Each of the other sales reports reads the record (what each day sold, of which document)
    // and the stored headers it names: its floor is that work in plain C over raw SQLite, the
    // fastest straightforward way. The record's rows of the year in one pass (a passed-on sale
    // under its holder, from Cobros_Pasos), each type's headers of the year in one pass (each
    // checked to be known to the record), joined and summed in hash tables. The headers alone
    // (the reading before the record) are measured beside: the report against the reading before.
    sqlite3* raw = shopdata::rawOpen(ventas);
    if (sqlite3_exec(raw, QStringLiteral("ATTACH '%1' AS ano").arg(ano).toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        shopdata::die(QString::fromUtf8(sqlite3_errmsg(raw)));
    struct Doc {
        int tipo = 0;   // 0 ticket, 1 delivery note, 2 invoice
        long long numero = 0;
        std::string serie;
        bool operator==(const Doc&) const = default;
    };
    struct DocHash {
        std::size_t operator()(const Doc& d) const noexcept
        {
            return std::hash<long long>()(d.numero * 3 + d.tipo) ^ std::hash<std::string>()(d.serie);
        }
    };
    static const char* const kTipos[] = {"Ticket", "Alb", "Fact"};
    const auto tipoDe = [](const unsigned char* t) {
        const char* c = reinterpret_cast<const char*>(t);
        return !c ? -1 : std::strcmp(c, "Ticket") == 0 ? 0 : std::strcmp(c, "Alb") == 0 ? 1 : std::strcmp(c, "Fact") == 0 ? 2 : -1;
    };
    const auto texto = [](sqlite3_stmt* st, int c) {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(st, c))) : std::string();
    };
    struct Venta {
        int fecha = 0;
        Doc doc;
        long long centimos = 0;
    };
    // The record's sale rows of the year (of one type when asked), each under its holder.
    const auto leeVentas = [&](int soloTipo) {
        std::vector<Venta> v;
        v.reserve(std::size_t(documentos) + 16);
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT CAST(Fecha AS INTEGER), Tipo, Numero, Serie, Centimos FROM Cobros NOT INDEXED "
                                                     "WHERE Fecha COLLATE BINARY >= '20260101' AND Fecha COLLATE BINARY < '20270101' "
                                                     "AND Clase = 0 AND Ano = 2026 ORDER BY rowid");
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int tipo = tipoDe(sqlite3_column_text(st, 1));
            if (tipo < 0 || (soloTipo >= 0 && tipo != soloTipo))
                continue;
            v.push_back({sqlite3_column_int(st, 0), {tipo, sqlite3_column_int64(st, 2), texto(st, 3)}, sqlite3_column_int64(st, 4)});
        }
        sqlite3_finalize(st);
        std::unordered_map<Doc, Doc, DocHash> pasos;
        st = shopdata::rawPrepare(raw, "SELECT Tipo, Numero, Serie, Tipo_Destino, Numero_Destino, Serie_Destino FROM Cobros_Pasos");
        while (sqlite3_step(st) == SQLITE_ROW)
            pasos[{tipoDe(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1), texto(st, 2)}] = {
                tipoDe(sqlite3_column_text(st, 3)), sqlite3_column_int64(st, 4), texto(st, 5)};
        sqlite3_finalize(st);
        if (!pasos.empty())
            for (Venta& x : v)
                if (const auto it = pasos.find(x.doc); it != pasos.end())
                    x.doc = it->second;
        return v;
    };
    const auto conocidos = [&](const std::vector<Venta>& v) {
        std::unordered_set<Doc, DocHash> k;
        k.reserve(v.size());
        for (const Venta& x : v)
            k.insert(x.doc);
        return k;
    };
    // Each header of the year of a type, with `columnas` from column 2 on, handed to `cada`;
    // those the record does not know counted.
    long desconocidos = 0;
    const auto cabeceras = [&](int tipo, const char* columnas, const std::unordered_set<Doc, DocHash>& conocido,
                               const std::function<void(const Doc&, sqlite3_stmt*)>& cada) {
        sqlite3_stmt* st = shopdata::rawPrepare(raw, QStringLiteral("SELECT Numero, Serie%1 FROM ano.Gral%2 NOT INDEXED WHERE Fecha >= "
                                                                    "'2026-01-01' AND Fecha < '2027-01-01'")
                                                         .arg(QLatin1String(columnas), QLatin1String(kTipos[tipo]))
                                                         .toUtf8()
                                                         .constData());
        while (sqlite3_step(st) == SQLITE_ROW) {
            const Doc d {tipo, sqlite3_column_int64(st, 0), texto(st, 1)};
            if (!conocido.contains(d))
                ++desconocidos;
            cada(d, st);
        }
        sqlite3_finalize(st);
    };
    // Sales by day: every row of the record summed by day and payment part.
    const auto sueloDias = [&]() -> long {
        struct Suma {
            int clase, cobrado;
            std::string forma, banco;
            long long centimos;
        };
        std::unordered_map<int, std::vector<Suma>> dias;
        std::unordered_set<Doc, DocHash> conocido;
        conocido.reserve(std::size_t(documentos));
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT CAST(Fecha AS INTEGER), Tipo, Numero, Serie, Clase, Centimos, Forma, Banco, "
                                                     "Cobrado FROM Cobros NOT INDEXED WHERE Fecha COLLATE BINARY >= '20260101' AND "
                                                     "Fecha COLLATE BINARY < '20270101' ORDER BY rowid");
        int ultimo = -1;
        std::vector<Suma>* dia = nullptr;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int tipo = tipoDe(sqlite3_column_text(st, 1));
            if (tipo < 0)
                continue;
            conocido.insert({tipo, sqlite3_column_int64(st, 2), texto(st, 3)});
            if (const int fecha = sqlite3_column_int(st, 0); !dia || fecha != ultimo) {
                ultimo = fecha;
                dia = &dias[fecha];
            }
            const int clase = sqlite3_column_int(st, 4), cobrado = sqlite3_column_int(st, 8);
            const char* forma = reinterpret_cast<const char*>(sqlite3_column_text(st, 6));
            const char* banco = reinterpret_cast<const char*>(sqlite3_column_text(st, 7));
            const auto igual = [](const std::string& a, const char* b) { return b ? a == b : a.empty(); };
            auto it = std::find_if(dia->begin(), dia->end(), [&](const Suma& x) {
                return x.clase == clase && x.cobrado == cobrado && igual(x.forma, forma) && igual(x.banco, banco);
            });
            if (it == dia->end())
                it = dia->insert(dia->end(), {clase, cobrado, forma ? forma : "", banco ? banco : "", 0});
            it->centimos += sqlite3_column_int64(st, 5);
        }
        sqlite3_finalize(st);
        for (int t = 0; t < 3; ++t)
            cabeceras(t, "", conocido, [](const Doc&, sqlite3_stmt*) {});
        return long(dias.size());
    };
    // Sales by hour: the tickets' sales with their header's hour, seller and base.
    const auto sueloHoras = [&]() -> long {
        const std::vector<Venta> v = leeVentas(0);
        struct Cab {
            int hora = -1;
            bool ana = false;
            double base = 0, total = 0;
        };
        std::unordered_map<Doc, Cab, DocHash> cab;
        cab.reserve(v.size());
        cabeceras(0, ", Hora, Vendedor, Importe, TotalMon1", conocidos(v), [&](const Doc& d, sqlite3_stmt* st) {
            const unsigned char* h = sqlite3_column_text(st, 2);
            const unsigned char* vendedor = sqlite3_column_text(st, 3);
            cab[d] = {h ? std::atoi(reinterpret_cast<const char*>(h)) : -1,
                      vendedor && std::strcmp(reinterpret_cast<const char*>(vendedor), "Ana") == 0, sqlite3_column_double(st, 4),
                      sqlite3_column_double(st, 5)};
        });
        std::array<long long, 24> cuentas {};
        std::array<double, 24> sumas {};
        std::unordered_set<int> dias;
        for (const Venta& x : v) {
            const auto it = cab.find(x.doc);
            if (it == cab.end() || !it->second.ana)
                continue;
            dias.insert(x.fecha);
            if (it->second.hora >= 0 && it->second.hora < 24 && it->second.total != 0) {
                ++cuentas[std::size_t(it->second.hora)];
                sumas[std::size_t(it->second.hora)] += it->second.base * double(x.centimos) / 100 / it->second.total;
            }
        }
        return long(dias.size()) + long(std::count_if(cuentas.begin(), cuentas.end(), [](long long c) { return c > 0; }));
    };
    // Sales by customer: every sale under its header's customer.
    const auto sueloClientes = [&]() -> long {
        const std::vector<Venta> v = leeVentas(-1);
        std::unordered_map<Doc, std::string, DocHash> cliente;
        cliente.reserve(v.size());
        const auto conocido = conocidos(v);
        for (int t = 0; t < 3; ++t)
            cabeceras(t, ", Cliente, Pago", conocido, [&](const Doc& d, sqlite3_stmt* st) { cliente[d] = texto(st, 2); });
        std::unordered_map<std::string, long long> sumas;
        for (const Venta& x : v)
            if (const auto it = cliente.find(x.doc); it != cliente.end())
                sumas[it->second] += x.centimos;
        long n = 0;
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT rowid, Nombre FROM Clientes WHERE Nombre IS NOT NULL ORDER BY Nombre");
        while (sqlite3_step(st) == SQLITE_ROW)
            n += sumas.count(texto(st, 1)) ? 1 : 0;
        sqlite3_finalize(st);
        return n;
    };
    // Profit by purchases: each sale a row with its header's customer; the purchases' headers.
    const auto sueloBeneficios = [&]() -> long {
        const std::vector<Venta> v = leeVentas(-1);
        struct Cab {
            std::string cliente;
            double base = 0, total = 0;
        };
        std::unordered_map<Doc, Cab, DocHash> cab;
        cab.reserve(v.size());
        const auto conocido = conocidos(v);
        for (int t = 0; t < 3; ++t)
            cabeceras(t, ", Cliente, Importe, TotalMon1", conocido, [&](const Doc& d, sqlite3_stmt* st) {
                cab[d] = {texto(st, 2), sqlite3_column_double(st, 3), sqlite3_column_double(st, 4)};
            });
        struct Fila {
            long long numero;
            int fecha;
            std::string cliente;
            long long centimos;
        };
        std::vector<Fila> filas;
        filas.reserve(v.size());
        for (const Venta& x : v)
            if (const auto it = cab.find(x.doc); it != cab.end())
                filas.push_back({x.doc.numero, x.fecha, it->second.cliente, x.centimos});
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Fecha, Cliente, TotalMon1 FROM ano.GralCompras WHERE Serie = '' AND "
                                                     "Fecha >= '2026-01-01' AND Fecha < '2027-01-01'");
        while (sqlite3_step(st) == SQLITE_ROW)
            filas.push_back({sqlite3_column_int64(st, 0), 0, texto(st, 2), 0});
        sqlite3_finalize(st);
        return long(filas.size());
    };
    // Profit by cost: each sale a row costed from its lines, each article's purchase price read once.
    const auto sueloCoste = [&]() -> long {
        const std::vector<Venta> v = leeVentas(-1);
        struct Cab {
            std::string cliente;
            double total = 0, coste = 0;
        };
        std::unordered_map<Doc, Cab, DocHash> cab;
        cab.reserve(v.size());
        std::unordered_map<std::string, double> precios;
        sqlite3_stmt* precio = shopdata::rawPrepare(raw, "SELECT PUCMon1 FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1");
        const auto conocido = conocidos(v);
        for (int t = 0; t < 3; ++t) {
            cabeceras(t, ", Cliente, TotalMon1", conocido, [&](const Doc& d, sqlite3_stmt* st) {
                cab[d] = {texto(st, 2), sqlite3_column_double(st, 3), 0};
            });
            sqlite3_stmt* st = shopdata::rawPrepare(raw, QStringLiteral("SELECT d.Numero, d.Serie, d.CBarras, d.Cantidad, d.TotalMon1, d.Tasa "
                                                                        "FROM ano.Gral%1 g JOIN ano.Det%1 d ON d.Numero = g.Numero AND "
                                                                        "d.Serie = g.Serie WHERE g.Fecha >= '2026-01-01' AND g.Fecha < "
                                                                        "'2027-01-01'")
                                                             .arg(QLatin1String(kTipos[t]))
                                                             .toUtf8()
                                                             .constData());
            while (sqlite3_step(st) == SQLITE_ROW) {
                const std::string codigo = texto(st, 2);
                auto p = precios.find(codigo);
                if (p == precios.end()) {
                    sqlite3_reset(precio);
                    sqlite3_bind_text(precio, 1, codigo.c_str(), int(codigo.size()), SQLITE_TRANSIENT);
                    p = precios.emplace(codigo, sqlite3_step(precio) == SQLITE_ROW ? sqlite3_column_double(precio, 0) : 0.0).first;
                }
                if (const auto it = cab.find({t, sqlite3_column_int64(st, 0), texto(st, 1)}); it != cab.end())
                    it->second.coste += p->second * sqlite3_column_double(st, 3);
            }
            sqlite3_finalize(st);
        }
        sqlite3_finalize(precio);
        long n = 0;
        for (const Venta& x : v)
            if (const auto it = cab.find(x.doc); it != cab.end())
                n += it->second.total != 0 || it->second.coste != 0 ? 1 : 0;
        return n;
    };
    // The VAT report: per type, the year's lines of its documents (the report's statement) summed
    // by document and rate, the tickets another document declares (the record's links, the
    // report's statements), then each header with its columns: its bases, VAT and surcharge by
    // rate worked out from its lines and written as the grid's cells, with the running totals.
    long filasImpuestos = 0;
    const auto sueloImpuestos = [&]() -> long {
        const auto recargoDe = [](double tasa) { return tasa == 21 ? 5.2 : tasa == 10 ? 1.4 : tasa == 4 ? 0.5 : 0.0; };
        // Each amount written once (a year's cells repeat a few thousand amounts).
        std::unordered_map<double, QString> escritas;
        const auto celda = [&escritas](double v) {
            auto it = escritas.find(v);
            if (it == escritas.end())
                it = escritas.emplace(v, QString::number(std::round(v * 100) / 100, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))).first;
            return it->second;
        };
        const double tasasLista[] = {21, 10, 4};
        std::vector<QStringList> filasVentas, filasCompras;
        std::array<double, 3> sumaVentas {}, sumaCompras {};
        for (const char* tipo : {"Fact", "Ticket", "Compras"}) {
            const bool ticket = std::strcmp(tipo, "Ticket") == 0, compra = std::strcmp(tipo, "Compras") == 0;
            // Each document's lines by rate (a document's rows come together).
            std::unordered_map<long long, std::array<double, 3>> lineas;
            sqlite3_stmt* st = shopdata::rawPrepare(raw, QStringLiteral("SELECT Numero, CASE WHEN instr(TotalMon1, ',') THEN "
                                                                        "CAST(REPLACE(TotalMon1, ',', '.') AS REAL) ELSE "
                                                                        "CAST(TotalMon1 AS REAL) END, Tasa FROM ano.Det%1 WHERE Serie = '' "
                                                                        "AND Numero IN (SELECT Numero FROM ano.Gral%1 WHERE Serie = '' AND "
                                                                        "Fecha >= '2026-01-01' AND Fecha < '2027-01-01')")
                                                             .arg(QLatin1String(tipo))
                                                             .toUtf8()
                                                             .constData());
            while (sqlite3_step(st) == SQLITE_ROW) {
                const double tasa = sqlite3_column_double(st, 2);
                const std::size_t i = tasa == 21 ? 0 : tasa == 10 ? 1 : 2;
                lineas[sqlite3_column_int64(st, 0)][i] += sqlite3_column_double(st, 1);
            }
            sqlite3_finalize(st);
            std::unordered_set<long long> ajenos;
            if (ticket) {
                for (const char* sql : {"WITH RECURSIVE abajo(Ano, Tipo, Numero, Serie, Ticket) AS (SELECT Ano_Destino, Tipo_Destino, "
                                        "Numero_Destino, Serie_Destino, Numero FROM Cobros_Pasos WHERE Ano = 2026 AND Tipo = 'Ticket' AND "
                                        "Serie = '' UNION SELECT p.Ano_Destino, p.Tipo_Destino, p.Numero_Destino, p.Serie_Destino, a.Ticket "
                                        "FROM Cobros_Pasos p JOIN abajo a ON p.Numero = a.Numero AND p.Serie = a.Serie AND p.Ano = a.Ano "
                                        "AND p.Tipo = a.Tipo) SELECT DISTINCT Ticket FROM abajo WHERE Tipo = 'Fact'",
                                        "WITH RECURSIVE arriba(Ano, Tipo, Numero, Serie, Ticket) AS (SELECT Ano, Tipo, Numero, Serie, "
                                        "Numero_Destino FROM Cobros_Pasos WHERE Ano_Destino = 2026 AND Tipo_Destino = 'Ticket' AND "
                                        "Serie_Destino = '' UNION SELECT p.Ano, p.Tipo, p.Numero, p.Serie, a.Ticket FROM Cobros_Pasos p "
                                        "JOIN arriba a ON p.Numero_Destino = a.Numero AND p.Serie_Destino = a.Serie AND p.Ano_Destino = "
                                        "a.Ano AND p.Tipo_Destino = a.Tipo) SELECT DISTINCT Ticket FROM arriba WHERE Tipo IN ('Fact', "
                                        "'Ticket')",
                                        }) {
                    st = shopdata::rawPrepare(raw, sql);
                    while (sqlite3_step(st) == SQLITE_ROW)
                        ajenos.insert(sqlite3_column_int64(st, 0));
                    sqlite3_finalize(st);
                }
                // The invoices' links to the tickets passed into them ("Ticket <n>").
                st = shopdata::rawPrepare(raw, "SELECT Envio, Serie, Numero FROM ano.GralFact WHERE Envio > '' ORDER BY +rowid");
                while (sqlite3_step(st) == SQLITE_ROW)
                    if (const char* e = reinterpret_cast<const char*>(sqlite3_column_text(st, 0)); e && std::strncmp(e, "Ticket", 6) == 0)
                        ajenos.insert(std::atoll(e + 6));
                sqlite3_finalize(st);
            }
            std::vector<QStringList>& filas = compra ? filasCompras : filasVentas;
            std::array<double, 3>& suma = compra ? sumaCompras : sumaVentas;
            st = shopdata::rawPrepare(raw, QStringLiteral("SELECT Numero, Fecha, Cliente, DNI, Importe, Iva, RecEq, Iva_Incluido, IvaFijado, "
                                                          "REqFijado, ImpTDescAbs, TotalMon1, Envio FROM ano.Gral%1 WHERE Serie = '' AND "
                                                          "Fecha >= '2026-01-01' AND Fecha < '2027-01-01' ORDER BY rowid")
                                               .arg(QLatin1String(tipo))
                                               .toUtf8()
                                               .constData());
            while (sqlite3_step(st) == SQLITE_ROW) {
                const long long numero = sqlite3_column_int64(st, 0);
                const char* envio = reinterpret_cast<const char*>(sqlite3_column_text(st, 12));
                if (ticket && (ajenos.count(numero) || (envio && std::strncmp(envio, "Fact", 4) == 0)))
                    continue;
                QStringList fila(8 + 9);
                fila[1] = QString::number(numero) + (compra ? QString() : ticket ? QStringLiteral("T") : QStringLiteral("F"));
                const QByteArray fecha(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
                fila[2] = QString::fromLatin1(fecha.mid(8, 2) + '/' + fecha.mid(5, 2) + '/' + fecha.left(4));
                fila[3] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), sqlite3_column_bytes(st, 2));
                fila[4] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), sqlite3_column_bytes(st, 3));
                const bool incluido = sqlite3_column_int(st, 7) == 1 && !compra;
                const bool recargo = !ticket && sqlite3_column_double(st, 6) > 0;
                std::array<double, 3> total {};
                const auto it = lineas.find(numero);
                for (std::size_t i = 0; i < 3; ++i) {
                    const double importe = it == lineas.end() ? 0 : it->second[i];
                    const double re = recargo ? recargoDe(tasasLista[i]) : 0;
                    const double base = std::round((incluido ? importe / (1 + (tasasLista[i] + re) / 100) : importe) * 100) / 100;
                    const double valores[] = {base, std::round(base * tasasLista[i]) / 100, std::round(base * re) / 100};
                    for (std::size_t j = 0; j < 3; ++j) {
                        fila[8 + 3 * int(i) + int(j)] = celda(valores[j]);
                        total[j] += valores[j];
                    }
                }
                for (std::size_t j = 0; j < 3; ++j) {
                    fila[5 + int(j)] = celda(total[j]);
                    suma[j] += total[j];
                }
                filas.push_back(std::move(fila));
            }
            sqlite3_finalize(st);
        }
        filasImpuestos = long(filasVentas.size() + filasCompras.size());
        // The totals rows under each grid.
        for (const std::array<double, 3>* suma : {&sumaVentas, &sumaCompras}) {
            QStringList fila(8 + 9);
            fila[3] = QStringLiteral("TOTALES");
            for (std::size_t j = 0; j < 3; ++j)
                fila[5 + int(j)] = celda((*suma)[j]);
            (suma == &sumaVentas ? filasVentas : filasCompras).push_back(std::move(fila));
        }
        return filasImpuestos;
    };
    // The reading before the record, on its headers alone: what it was measured against before.
    const auto sueloCabeceras = [&](std::initializer_list<const char*> consultas) {
        return [&raw, &pasada, lista = std::vector<const char*>(consultas)] {
            for (const char* sql : lista)
                pasada(raw, {sql});
        };
    };
    const auto antesHoras = sueloCabeceras({"SELECT COUNT(DISTINCT substr(Fecha, 1, 10)) FROM ano.GralTicket WHERE Vendedor = 'Ana'",
                                              "SELECT substr(Hora, 1, 2), COUNT(*), SUM(Importe) FROM ano.GralTicket WHERE Vendedor = 'Ana' "
                                              "GROUP BY 1"});
    const auto antesClientes = sueloCabeceras({"SELECT Cliente, SUM(TotalMon1) FROM ano.GralTicket WHERE Envio IS NULL GROUP BY Cliente",
                                                 "SELECT Cliente, SUM(TotalMon1) FROM ano.GralFact GROUP BY Cliente"});
    const auto antesBeneficios = sueloCabeceras({"SELECT Numero, Fecha, Cliente, TotalMon1 FROM ano.GralFact WHERE Serie = ''",
                                                   "SELECT Numero, Fecha, Cliente, TotalMon1 FROM ano.GralTicket WHERE Serie = '' AND Envio IS NULL",
                                                   "SELECT Numero, Fecha, Cliente, TotalMon1 FROM ano.GralCompras WHERE Serie = ''"});
    const auto antesCoste = sueloCabeceras({"SELECT g.Numero, g.Fecha, g.Cliente, g.TotalMon1, d.CBarras, d.Cantidad, d.Tasa FROM "
                                              "ano.GralTicket g JOIN ano.DetTicket d ON d.Numero = g.Numero AND d.Serie = g.Serie WHERE g.Envio IS NULL",
                                              "SELECT g.Numero, g.Fecha, g.Cliente, g.TotalMon1, d.CBarras, d.Cantidad, d.Tasa FROM "
                                              "ano.GralFact g JOIN ano.DetFact d ON d.Numero = g.Numero AND d.Serie = g.Serie"});

    InfImp::Filtros f;
    f.Inicio = QDate(2026, 1, 1);
    f.Fin = QDate(2026, 12, 31);
    // Each report as its window calls it: on the report windows' kept connection.
    // Each report takes turns with its floor (2 times at most), five rounds, the best of each
    // side kept; then, the record set aside, the reading before it takes turns with the headers'
    // floor before it.
    const auto mide = [&](const char* que, const std::function<long()>& suelo, const std::function<void()>& cabeceras,
                          const std::function<std::size_t(platform::Database&)>& informe) {
        std::size_t n = 0;
        long filasSuelo = 0;
        const auto vuelta = [&] {
            Informes::Conexion_Informe db(f.Inicio, f.Fin);
            n = informe(*db);
        };
        const auto vueltaSuelo = [&] { filasSuelo = suelo(); };
        // Two untimed calls of each side first: a report's first two calls after the record was put
        // back run up to three times its steady time.
        for (int w = 0; w < 2; ++w)
            vuelta(), vueltaSuelo();
        shopdata::Rounds rondas(que, 2);
        rondas.alternate(vueltas, vuelta, vueltaSuelo);
        const double us = rondas.bestMeasured();
        shopdata::report(que, us, rondas.bestFloor(), 2);
        std::printf("  %ld floor rows\n", filasSuelo);
        shopdata::Rounds antes("  the reading before the record against the headers' floor", 0);
        shopdata::withoutRecord(ventas, [&] {
            for (int w = 0; w < 2; ++w)
                vuelta(), cabeceras();
            antes.alternate(vueltas, vuelta, cabeceras);
            return 0.0;
        });
        std::printf("  %.2f times the reading before the record (%.0f us); %.2f times the headers' floor before it (%.0f us)\n",
                    us / antes.bestMeasured(), antes.bestMeasured(), us / antes.bestFloor(), antes.bestFloor());
        return n;
    };
    const std::size_t filas = mide("VAT report by rate, 25,000 documents, 250,000 lines", sueloImpuestos, sueloLineasImpuestos,
                                   [&](platform::Database& db) { return InfImp::Calcula_Informe(db, f).Ventas.size(); });
    const std::size_t filasDias = mide("sales by day, 25,000 documents", sueloDias, sueloVentas, [&](platform::Database& db) {
        return InfVentas::Calcula_Informe(db, f.Inicio, f.Fin, false, InfVentas::Carga_Formas_Pago(db)).filas.size();
    });
    const std::size_t horas = mide("sales by hour, 12,500 tickets", sueloHoras, antesHoras, [&](platform::Database& db) {
        return EstVentasHoras::Calcula_Estadistica(db, QStringLiteral("Ana"), f.Inicio, f.Fin).filas.size();
    });
    const std::size_t clientes = mide("sales by customer, 25,000 documents", sueloClientes, antesClientes, [&](platform::Database& db) {
        VolVentasClis::Filtros v;
        v.Inicio = f.Inicio;
        v.Fin = f.Fin;
        return VolVentasClis::Calcula_Volumen(db, v).filas.size();
    });
    const std::size_t beneficios = mide("profit by purchases, 25,000 documents", sueloBeneficios, antesBeneficios, [&](platform::Database& db) {
        return Beneficios::Calcula_Beneficios(db, {f.Inicio, f.Fin, QString(), false}).Ventas.size();
    });
    const std::size_t costes = mide("profit by cost, 25,000 documents, 250,000 lines", sueloCoste, antesCoste, [&](platform::Database& db) {
        return BenCoste::Calcula_Beneficios_Coste(db, {f.Inicio, f.Fin, 0}).filas.size();
    });
    sqlite3_close(raw);
    sqlite3_close(rawAno);
    if (desconocidos != 0)
        shopdata::die(QStringLiteral("%1 documentos que el registro no conoce").arg(desconocidos));
    if (!anterior.isEmpty()) {
        // Both builds' programs on these files, in turns: each process's best of its rounds.
        const QString propio = QFileInfo(QString::fromLocal8Bit(argv[0])).dir().filePath(QStringLiteral("bench_informes_medida"));
        const auto corre = [&](const QString& programa) {
            QProcess p;
            p.start(programa, {dir.path(), QStringLiteral("5")});
            if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                shopdata::die(QStringLiteral("%1 no terminó bien: %2").arg(programa, QString::fromLocal8Bit(p.readAllStandardError())));
            std::array<double, 3> mejores;
            mejores.fill(std::numeric_limits<double>::max());
            for (const QString& linea : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList c = linea.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (c.size() < 6)
                    shopdata::die(QStringLiteral("%1 no dio sus tiempos").arg(programa));
                for (std::size_t k = 0; k < 3; ++k)
                    mejores[k] = std::min(mejores[k], c[qsizetype(2 * k + 1)].toDouble());
            }
            return mejores;
        };
        // A process runs at one of two paces drawn at its start: each side of a round is the
        // best of three processes, started in turns, so that a round compares the builds and
        // not the paces they drew.
        const auto mejorDe = [&](const QString& primero, const QString& segundo) {
            std::array<double, 3> a;
            a.fill(std::numeric_limits<double>::max());
            std::array<double, 3> b = a;
            for (int k = 0; k < 3; ++k) {
                const auto x = corre(primero), y = corre(segundo);
                for (std::size_t i = 0; i < 3; ++i) {
                    a[i] = std::min(a[i], x[i]);
                    b[i] = std::min(b[i], y[i]);
                }
            }
            return std::pair {a, b};
        };
        // The rounds alternate which build goes first; each round's ratio is this build's against
        // the other's (the other in the floor's column).
        std::array<shopdata::Rounds, 3> rondas {shopdata::Rounds("sales by hour against the other build", 1.0, "other"),
                                                shopdata::Rounds("profit by purchases against the other build", 1.0, "other"),
                                                shopdata::Rounds("sales by customer against the other build", 1.0, "other")};
        for (int v = 0; v < vueltasAnterior; ++v) {
            std::array<double, 3> nuestra, suya;
            if (v % 2 == 0)
                std::tie(nuestra, suya) = mejorDe(propio, anterior);
            else
                std::tie(suya, nuestra) = mejorDe(anterior, propio);
            for (std::size_t i = 0; i < 3; ++i)
                rondas[i].add(nuestra[i], suya[i]);
        }
        for (const shopdata::Rounds& r : rondas) {
            r.summary();
            std::printf("  median goal <= 1.0: %s\n", r.median() <= 1.0 ? "met" : "NOT MET");
        }
    }
    std::printf("%zu hour rows, %zu customer rows, %zu profit rows, %zu cost rows\n", horas, clientes, beneficios, costes);
    std::printf("%zu VAT rows, %zu day rows, %ld groups, %ld day groups\n", filas, filasDias, grupos, dias);
    return filas > 0 && filasDias > 0 && horas > 0 && clientes > 0 && beneficios > 0 && costes > 0 ? 0 : 1;
}
