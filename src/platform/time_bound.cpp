#include "platform/time_bound.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <cstring>
#include <limits>

#include "platform/database.h"

namespace platform {

namespace {
// Virtual machine steps between two looks at the clock.
constexpr int kPasosEntreMiradas = 1000;

// The engine's printf (and format) gives NULL, not an error, when its result would pass the length
// limit. On a connection once bounded they are the engine's own, run on a private connection (the
// function's data, closed with it) under the connection's length limit of the moment, and a NULL
// from a format that is not NULL is the error it stands for.
// Whether a width or precision of the format (written or taken from an argument with '*') passes
// `limite`: the engine would spend seconds on it before finding its result too long.
bool printfAnchoExcesivo(const unsigned char* f, int argc, sqlite3_value** argv, qint64 limite)
{
    int arg = 1;
    for (const unsigned char* p = f; *p; ++p) {
        if (*p != '%')
            continue;
        if (*++p == '%')
            continue;
        while (*p && std::strchr("-+ #!0,", *p))
            ++p;
        for (int parte = 0; parte < 2; ++parte) {   // the width, then the precision
            if (parte == 1) {
                if (*p != '.')
                    break;
                ++p;
            }
            qint64 n = 0;
            if (*p == '*') {
                n = arg < argc ? sqlite3_value_int64(argv[arg]) : 0;
                n = n == std::numeric_limits<qint64>::min() ? limite + 1 : std::abs(n);
                ++arg;
                ++p;
            }
            for (; *p >= '0' && *p <= '9' && n <= limite; ++p)
                n = n * 10 + (*p - '0');
            if (n > limite)
                return true;
        }
        while (*p == 'l')
            ++p;
        if (!*p)
            break;
        ++arg;   // the value the conversion takes
    }
    return false;
}

void printfAcotado(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3* privada = static_cast<sqlite3*>(sqlite3_user_data(ctx));
    const int largo = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    if (argc > 0 && sqlite3_value_type(argv[0]) != SQLITE_NULL
        && printfAnchoExcesivo(sqlite3_value_text(argv[0]), argc, argv, largo)) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    sqlite3_limit(privada, SQLITE_LIMIT_LENGTH, largo);
    QByteArray sql = "SELECT printf(";
    for (int i = 0; i < argc; ++i)
        sql += i == 0 ? "?" : ",?";
    sql += ')';
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(privada, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(privada), -1);
        return;
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sqlite3_result_error_code(ctx, sqlite3_errcode(privada));
    } else {
        sqlite3_value* v = sqlite3_column_value(st, 0);
        if (sqlite3_value_type(v) == SQLITE_NULL && argc > 0 && sqlite3_value_type(argv[0]) != SQLITE_NULL)
            sqlite3_result_error_toobig(ctx);
        else
            sqlite3_result_value(ctx, v);
    }
    sqlite3_finalize(st);
}

void cierraPrivada(void* privada)
{
    sqlite3_close_v2(static_cast<sqlite3*>(privada));
}

const char* const kFuncionesPrintf[] = {"printf", "format"};

// The engine looks at the clock between its steps, and one function call is one step however
// long it runs. While a time limit is set, every built-in scalar function that takes arguments
// runs through this wrapper: it looks at the clock before each call, and refuses a call whose
// texts and blobs would keep it past the time left. A built-in does at most the work of
// comparing its two longest arguments with each other (instr, replace, trim, like do that), so
// the product of their lengths bounds it; a single long argument costs its length. The built-in
// itself runs on a private connection (the engine's own, untouched), under the connection's
// length limit of the moment.
constexpr qint64 kUnidadesPorMs = 100000;   // bytes compared per millisecond, on a slow machine

// The limit running on each connection, looked up by the wrappers (a connection keeps its
// wrappers once made: a function removed would hide the engine's own).
struct LimiteActivo {
    const QElapsedTimer* reloj = nullptr;
    qint64 limite = 0;
    bool* pasado = nullptr;
    bool* previsto = nullptr;
};
std::mutex g_mutexLimites;
std::map<sqlite3*, LimiteActivo> g_limites;

// The private connection the wrappers of one connection share, closed with the last of them.
struct Privada {
    sqlite3* db = nullptr;
    int usos = 0;
};

struct Envoltura {
    Privada* privada = nullptr;
    QByteArray nombre;
    std::map<QByteArray, sqlite3_stmt*> sentencias;   // by the shape of the call
    ~Envoltura()
    {
        for (const auto& [forma, st] : sentencias)
            sqlite3_finalize(st);
        if (--privada->usos == 0) {
            sqlite3_close_v2(privada->db);
            delete privada;
        }
    }
};

void borraEnvoltura(void* e)
{
    delete static_cast<Envoltura*>(e);
}

void llamadaAcotada(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* e = static_cast<Envoltura*>(sqlite3_user_data(ctx));
    std::optional<LimiteActivo> activo;
    {
        std::lock_guard<std::mutex> cerrojo(g_mutexLimites);
        if (const auto it = g_limites.find(sqlite3_context_db_handle(ctx)); it != g_limites.end())
            activo = it->second;
    }
    qint64 mayor = 0, segundo = 0;
    QByteArray forma = QByteArray::number(argc);
    for (int i = 0; i < argc; ++i) {
        const int tipo = sqlite3_value_type(argv[i]);
        if (tipo == SQLITE_TEXT || tipo == SQLITE_BLOB) {
            const qint64 n = sqlite3_value_bytes(argv[i]);
            if (n > mayor) {
                segundo = mayor;
                mayor = n;
            } else if (n > segundo) {
                segundo = n;
            }
        }
        // A JSON value keeps its mark through json() (json_array(json_object(...)) nests it).
        forma += sqlite3_value_subtype(argv[i]) == 'J' ? 'j' : '.';
    }
    if (activo) {
        const qint64 queda = activo->limite - activo->reloj->elapsed();
        const qint64 coste = mayor * std::max<qint64>(segundo, 1);
        if (queda <= 0 || coste / kUnidadesPorMs >= queda) {
            *activo->pasado = true;
            if (queda > 0)
                *activo->previsto = true;
            sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
            return;
        }
    }
    sqlite3* privada = e->privada->db;
    sqlite3_stmt*& st = e->sentencias[forma];
    if (!st) {
        QByteArray sql = "SELECT \"" + e->nombre + "\"(";
        for (int i = 0; i < argc; ++i)
            sql += (i == 0 ? "" : ",") + (forma.at(forma.size() - argc + i) == 'j' ? "json(?)" : QByteArray("?"));
        sql += ')';
        if (sqlite3_prepare_v2(privada, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_result_error(ctx, sqlite3_errmsg(privada), -1);
            e->sentencias.erase(forma);
            return;
        }
    }
    sqlite3_limit(privada, SQLITE_LIMIT_LENGTH, sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(privada), -1);
        sqlite3_result_error_code(ctx, sqlite3_errcode(privada));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// The engine writes these itself where they are called (no call to bound): they stay its own.
const char* const kFuncionesEnLinea[] = {"coalesce", "ifnull", "iif", "if", "unlikely", "likely", "likelihood", "sqlite_offset"};
} // namespace

TimeBound::TimeBound(Database& db, int milliseconds, qint64 maxValueBytes, qint64 maxHeapBytes)
    : m_db(db)
    , m_limit(milliseconds)
{
    sqlite3* h = m_db.handle();
    if (!h)
        return;
    if (m_limit > 0) {
        m_clock.start();
        sqlite3_progress_handler(h, kPasosEntreMiradas, &TimeBound::check, this);
        envuelveFunciones();
    }
    if (maxValueBytes > 0) {
        const int largo = int(qMin<qint64>(maxValueBytes, 0x7fffffff));
        m_previousLength = sqlite3_limit(h, SQLITE_LIMIT_LENGTH, largo);
        for (const char* f : kFuncionesPrintf) {
            sqlite3* privada = nullptr;
            if (sqlite3_open_v2(":memory:", &privada, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK)
                sqlite3_create_function_v2(h, f, -1, SQLITE_UTF8, privada, &printfAcotado, nullptr, nullptr, &cierraPrivada);
            else
                sqlite3_close_v2(privada);
        }
    }
    if (maxHeapBytes > 0) {
        m_previousHeap = sqlite3_hard_heap_limit64(-1);
        const sqlite3_int64 limite = sqlite3_memory_used() + maxHeapBytes;
        sqlite3_hard_heap_limit64(m_previousHeap > 0 ? qMin<sqlite3_int64>(m_previousHeap, limite) : limite);
    }
}

void TimeBound::envuelveFunciones()
{
    sqlite3* h = m_db.handle();
    {
        std::lock_guard<std::mutex> cerrojo(g_mutexLimites);
        g_limites[h] = {&m_clock, m_limit, &m_passed, &m_foreseen};
    }
    // Once per connection: its wrappers are there when "instr" is no longer the engine's.
    sqlite3_stmt* st = nullptr;
    bool hechas = false;
    if (sqlite3_prepare_v2(h, "SELECT 1 FROM pragma_function_list WHERE name = 'instr' AND NOT builtin", -1, &st, nullptr) == SQLITE_OK)
        hechas = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    if (hechas)
        return;
    auto* privada = new Privada;
    if (sqlite3_open_v2(":memory:", &privada->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(privada->db);
        delete privada;
        return;
    }
    privada->usos = 1;   // held while the list is read
    // The built-in scalars by name and number of arguments; a name that is also an aggregate
    // (max, min) is left alone, or a scalar of the same name would hide it.
    const char* sql = "SELECT name, narg, flags FROM pragma_function_list WHERE builtin AND narg <> 0 AND type = 's' "
                      "AND name NOT IN (SELECT name FROM pragma_function_list WHERE type <> 's') GROUP BY name, narg";
    st = nullptr;
    if (sqlite3_prepare_v2(privada->db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray nombre(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (std::find(std::begin(kFuncionesPrintf), std::end(kFuncionesPrintf), nombre) != std::end(kFuncionesPrintf)
                || std::find(std::begin(kFuncionesEnLinea), std::end(kFuncionesEnLinea), nombre) != std::end(kFuncionesEnLinea))
                continue;
            const int argumentos = sqlite3_column_int(st, 1);
            const int marcas =
                sqlite3_column_int(st, 2) & (SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY | SQLITE_INNOCUOUS | SQLITE_SUBTYPE);
            auto* e = new Envoltura;
            e->privada = privada;
            ++privada->usos;
            e->nombre = nombre;
            sqlite3_create_function_v2(h, nombre.constData(), argumentos, SQLITE_UTF8 | marcas, e, &llamadaAcotada, nullptr,
                                       nullptr, &borraEnvoltura);
        }
    }
    sqlite3_finalize(st);
    if (--privada->usos == 0) {
        sqlite3_close_v2(privada->db);
        delete privada;
    }
}

TimeBound::~TimeBound()
{
    sqlite3* h = m_db.handle();
    if (m_limit > 0) {
        std::lock_guard<std::mutex> cerrojo(g_mutexLimites);
        g_limites.erase(h);
    }
    if (!h)
        return;
    if (m_limit > 0)
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
    if (m_previousLength >= 0)
        sqlite3_limit(h, SQLITE_LIMIT_LENGTH, m_previousLength);

    if (m_previousHeap >= 0)
        sqlite3_hard_heap_limit64(m_previousHeap);
}

TimeBound::Passed TimeBound::failure() const
{
    if (m_foreseen)
        return Passed::Foreseen;
    if (m_passed)
        return Passed::Time;
    sqlite3* h = m_db.handle();
    const int code = h ? sqlite3_errcode(h) : SQLITE_OK;
    if (code == SQLITE_TOOBIG && m_previousLength >= 0)
        return Passed::Length;
    if (code == SQLITE_NOMEM && m_previousHeap >= 0)
        return Passed::Memory;
    return Passed::None;
}

int TimeBound::check(void* self)
{
    auto* t = static_cast<TimeBound*>(self);
    if (t->m_clock.elapsed() < t->m_limit)
        return 0;
    t->m_passed = true;
    return 1;
}

} // namespace platform
