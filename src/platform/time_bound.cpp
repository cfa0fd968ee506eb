#include "platform/time_bound.h"

#include <sqlite3.h>

#include <cstdlib>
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

TimeBound::~TimeBound()
{
    sqlite3* h = m_db.handle();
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
