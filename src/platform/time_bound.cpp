#include "platform/time_bound.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/database.h"
#include "platform/sql_functions.h"

namespace platform {

namespace timebound_detail {
// What the wrappers of one connection share: the private connection where the engine's own
// functions run, and the limit running, if any.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3* privada = nullptr;
    Watch limite;
    int usos = 0;   // the wrappers registered and the bounds living
    // The engine's functions wrapped here: they stay so (a function taken away would hide the
    // engine's own), idle between bounds.
    std::set<std::pair<QByteArray, int>> delMotor;
    std::set<std::pair<QByteArray, int>> propias;   // the program's wrapped by a bound living
};
} // namespace timebound_detail

namespace {
using Conexion = timebound_detail::Connection;
// Virtual machine steps between two looks at the clock.
constexpr int kPasosEntreMiradas = 100;

// The widths and precisions of a printf format (written, or taken from an argument with '*'),
// each counted up to `tope` + 1: the largest and their sum, the characters they make.
struct Anchos {
    qint64 mayor = 0;
    qint64 suma = 0;
};

Anchos printfAnchos(const unsigned char* f, int argc, sqlite3_value** argv, qint64 tope)
{
    Anchos a;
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
                n = n == std::numeric_limits<qint64>::min() ? tope + 1 : std::abs(n);
                ++arg;
                ++p;
            }
            for (; *p >= '0' && *p <= '9' && n <= tope; ++p)
                n = n * 10 + (*p - '0');
            n = std::min(n, tope + 1);
            a.mayor = std::max(a.mayor, n);
            a.suma = std::min(a.suma + n, tope + 1);
        }
        while (*p == 'l')
            ++p;
        if (!*p)
            break;
        ++arg;   // the value the conversion takes
    }
    return a;
}

// The engine looks at the clock between its steps, and one function call is one step however
// long it runs. While a connection is bounded, every scalar function it has that takes arguments
// (the engine's and the program's, as the connection lists them) runs through a wrapper that
// looks at the clock before each call and refuses a call whose work would keep it past the time
// left. The work is weighed as the function does it: most read their arguments once; some
// compare one text with another (Obra).
// The rates of a slow, busy machine:
constexpr qint64 kBytesPorMs = 16000;                // bytes read, converted or written
constexpr qint64 kComparacionesPorMs = 150000;       // characters compared one by one
constexpr qint64 kBytesComparadosPorMs = 2000000;    // bytes compared in one block (memcmp)
// The program's LIKE makes an item of each character of its pattern before it compares.
constexpr qint64 kBytesPorCaracterDePatron = 16;

enum class Obra {
    Lectura,       // reads its arguments once
    Conversion,    // the program's texts, converted to characters and back: twice that
    Busqueda,      // instr, replace: the second text compared at each place of the first that starts as it does
    Recorte,       // trim: each character cut is looked for among the second text's
    Patron,        // the program's LIKE: its pattern made items, the text walked again from each place for the run after a '*'
    Comodines,     // GLOB: the same, its pattern whole
    Formato,       // printf: the characters its widths make
    Tamano,        // zeroblob, randomblob: the bytes asked for
    RutasJson,     // the JSON walked for each path
    MezclaJson,    // json_patch: each key of one looked for among the other's
};

Obra obraDe(const QByteArray& nombre, bool propia)
{
    static const std::map<QByteArray, Obra> obras = {
        {"instr", Obra::Busqueda},       {"replace", Obra::Busqueda},         {"trim", Obra::Recorte},
        {"ltrim", Obra::Recorte},        {"rtrim", Obra::Recorte},            {"like", Obra::Patron},
        {"glob", Obra::Comodines},       {"printf", Obra::Formato},           {"format", Obra::Formato},
        {"zeroblob", Obra::Tamano},      {"randomblob", Obra::Tamano},        {"json_patch", Obra::MezclaJson},
        {"json_extract", Obra::RutasJson}, {"json_set", Obra::RutasJson},     {"json_insert", Obra::RutasJson},
        {"json_replace", Obra::RutasJson}, {"json_remove", Obra::RutasJson},  {"json_type", Obra::RutasJson},
        {"json_array_length", Obra::RutasJson}, {"->", Obra::RutasJson},      {"->>", Obra::RutasJson},
    };
    const auto it = obras.find(nombre.toLower());
    if (it != obras.end())
        return it->second;
    return propia ? Obra::Conversion : Obra::Lectura;
}

qint64 bytesDe(sqlite3_value* v)
{
    const int tipo = sqlite3_value_type(v);
    return tipo == SQLITE_TEXT || tipo == SQLITE_BLOB ? sqlite3_value_bytes(v) : 0;
}

const unsigned char* datosDe(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_BLOB ? static_cast<const unsigned char*>(sqlite3_value_blob(v))
                                                : sqlite3_value_text(v);
}

// The character of UTF-8 text at `i` as its bytes (the engine's trim cuts whole characters).
quint32 caracterEn(const unsigned char* s, qint64 n, qint64& i)
{
    quint32 c = s[i++];
    for (int k = 1; k < 4 && i < n && (s[i] & 0xC0) == 0x80; ++k)
        c = (c << 8) | s[i++];
    return c;
}

// Places of `a` where `b` could start (its first byte there), each compared whole at most.
qint64 bytesBuscados(sqlite3_value* a, sqlite3_value* b)
{
    const qint64 n = bytesDe(a), m = bytesDe(b);
    if (m == 0 || m > n)
        return 0;
    const unsigned char* h = datosDe(a);
    const unsigned char* aguja = datosDe(b);
    if (!h || !aguja)
        return 0;
    qint64 lugares = 0;
    for (const unsigned char* p = h; (p = static_cast<const unsigned char*>(std::memchr(p, aguja[0], size_t(n - m + 1 - (p - h))))); ++p)
        ++lugares;
    return lugares * m;
}

// The characters the engine's trim compares: each one cut is looked for in the list of the
// second text, in its order, until found.
qint64 comparacionesRecorte(const QByteArray& nombre, sqlite3_value* texto, sqlite3_value* lista)
{
    const qint64 n = bytesDe(texto), m = bytesDe(lista);
    const unsigned char* s = datosDe(texto);
    const unsigned char* l = datosDe(lista);
    if (!s || !l || n == 0)
        return 0;
    std::unordered_map<quint32, qint64> lugar;
    qint64 k = 0;
    for (qint64 i = 0; i < m;)
        lugar.emplace(caracterEn(l, m, i), ++k);
    const qint64 cuantos = k;
    qint64 total = 0;
    std::vector<qint64> lugares;   // of the characters not cut from the left, in the list (0: not there)
    const QByteArray cual = nombre.toLower();
    qint64 desde = n;   // the first character not cut from the left
    if (cual != "rtrim") {
        for (qint64 i = 0; i < n;) {
            const qint64 inicio = i;
            const auto it = lugar.find(caracterEn(s, n, i));
            total += it == lugar.end() ? cuantos : it->second;
            if (it == lugar.end()) {
                desde = inicio;
                break;
            }
        }
        if (desde == n)
            return total;
    } else {
        desde = 0;
    }
    if (cual != "ltrim") {
        // From the right: the characters from `desde` on, read once, then walked back.
        for (qint64 i = desde; i < n;) {
            const auto it = lugar.find(caracterEn(s, n, i));
            lugares.push_back(it == lugar.end() ? 0 : it->second);
        }
        for (auto it = lugares.rbegin(); it != lugares.rend(); ++it) {
            total += *it == 0 ? cuantos : *it;
            if (*it == 0)
                break;
        }
    }
    return total;
}

// GLOB walks the text again from each place for its whole pattern, once it has a '*'.
qint64 comparacionesGlob(sqlite3_value* patron, sqlite3_value* texto)
{
    const qint64 m = bytesDe(patron), n = bytesDe(texto);
    const unsigned char* p = datosDe(patron);
    if (!p || !std::memchr(p, '*', size_t(m)))
        return 0;
    return n * (m + 1);
}

std::mutex g_mutexConexiones;
std::map<sqlite3*, Conexion*> g_conexiones;

Conexion* tomaConexion(sqlite3* h)
{
    std::lock_guard<std::mutex> cerrojo(g_mutexConexiones);
    Conexion*& c = g_conexiones[h];
    if (!c) {
        c = new Conexion;
        c->db = h;
    }
    ++c->usos;
    return c;
}

void sueltaConexion(Conexion* c)
{
    std::lock_guard<std::mutex> cerrojo(g_mutexConexiones);
    if (--c->usos > 0)
        return;
    g_conexiones.erase(c->db);
    sqlite3_close_v2(c->privada);
    delete c;
}

struct Envoltura {
    Conexion* conexion = nullptr;
    QByteArray nombre;
    Obra obra = Obra::Lectura;
    sqlfunctions::Call propia = nullptr;              // the program's own, called in place
    std::map<QByteArray, sqlite3_stmt*> sentencias;   // the engine's, by the shape of the call
    ~Envoltura()
    {
        for (const auto& [forma, st] : sentencias)
            sqlite3_finalize(st);
        sueltaConexion(conexion);
    }
};

void borraEnvoltura(void* e)
{
    delete static_cast<Envoltura*>(e);
}

// The milliseconds a call would take at the slow rates.
qint64 msDeLlamada(const Envoltura& e, sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qint64 leidos = 0;
    for (int i = 0; i < argc; ++i)
        leidos += bytesDe(argv[i]);
    const qint64 largo = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    qint64 bytes = leidos, comparaciones = 0, bloque = 0;
    switch (e.obra) {
    case Obra::Lectura:
        break;
    case Obra::Conversion:
        bytes = 2 * leidos;
        break;
    case Obra::Busqueda:
        if (argc >= 2) {
            bloque = bytesBuscados(argv[0], argv[1]);
            // replace writes the text with each place found replaced, up to the length limit
            if (argc >= 3 && bytesDe(argv[1]) > 0)
                bytes += std::min(largo, bytesDe(argv[0]) + bloque / bytesDe(argv[1]) * bytesDe(argv[2]));
        }
        break;
    case Obra::Recorte:
        if (argc >= 2)
            comparaciones = comparacionesRecorte(e.nombre, argv[0], argv[1]);
        break;
    case Obra::Patron:
        if (argc >= 2) {
            // The pattern read as the LIKE reads it (its escape, its lists): made items, then the
            // text folded and walked again from each place for the longest run after a wildcard.
            char32_t escape = 0;
            if (argc >= 3 && bytesDe(argv[2]) > 0) {
                const QString e = QString::fromUtf8(reinterpret_cast<const char*>(datosDe(argv[2])), int(bytesDe(argv[2])));
                if (!e.isEmpty())
                    escape = e.toUcs4().value(0);
            }
            const unsigned char* p = datosDe(argv[0]);
            const sqlfunctions::LikeWork w = p ? sqlfunctions::likeWork(p, int(bytesDe(argv[0])), escape) : sqlfunctions::LikeWork{};
            bytes += bytesDe(argv[0]) * kBytesPorCaracterDePatron + bytesDe(argv[1]);
            if (w.longestRun >= 0)
                comparaciones = bytesDe(argv[1]) * (w.longestRun + 1);
        }
        break;
    case Obra::Comodines:
        if (argc >= 2)
            comparaciones = comparacionesGlob(argv[0], argv[1]);
        break;
    case Obra::Formato:
        if (argc >= 1 && sqlite3_value_type(argv[0]) != SQLITE_NULL)
            bytes += printfAnchos(sqlite3_value_text(argv[0]), argc, argv, largo).suma;
        break;
    case Obra::Tamano:
        if (argc >= 1)
            bytes += std::clamp<qint64>(sqlite3_value_int64(argv[0]), 0, largo);
        break;
    case Obra::RutasJson:
        if (argc >= 1)
            bytes += bytesDe(argv[0]) * std::max(1, argc - 1);
        break;
    case Obra::MezclaJson:
        if (argc >= 2)
            comparaciones = bytesDe(argv[0]) / 4 * (bytesDe(argv[1]) / 4);
        break;
    }
    return bytes / kBytesPorMs + comparaciones / kComparacionesPorMs + bloque / kBytesComparadosPorMs;
}

// The engine's function on the private connection, under the connection's length limit.
void llamadaDelMotor(Envoltura& e, sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3* privada = e.conexion->privada;
    const int largo = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    // The engine would spend seconds on a width past the length limit before finding its result
    // too long, and give NULL for it: that is the error.
    if (e.obra == Obra::Formato && argc > 0 && sqlite3_value_type(argv[0]) != SQLITE_NULL
        && printfAnchos(sqlite3_value_text(argv[0]), argc, argv, largo).mayor > largo) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    // A JSON value keeps its mark through json() (json_array(json_object(...)) nests it).
    QByteArray forma = QByteArray::number(argc);
    for (int i = 0; i < argc; ++i)
        forma += sqlite3_value_subtype(argv[i]) == 'J' ? 'j' : '.';
    sqlite3_stmt*& st = e.sentencias[forma];
    if (!st) {
        QByteArray sql = "SELECT \"" + e.nombre + "\"(";
        for (int i = 0; i < argc; ++i)
            sql += (i == 0 ? "" : ",") + (forma.at(forma.size() - argc + i) == 'j' ? "json(?)" : QByteArray("?"));
        sql += ')';
        if (sqlite3_prepare_v2(privada, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_result_error(ctx, sqlite3_errmsg(privada), -1);
            e.sentencias.erase(forma);
            return;
        }
    }
    sqlite3_limit(privada, SQLITE_LIMIT_LENGTH, largo);
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(st, i + 1, argv[i]);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        sqlite3_value* v = sqlite3_column_value(st, 0);
        // printf and format give NULL for a result past the length limit: that is the error.
        if (e.obra == Obra::Formato && sqlite3_value_type(v) == SQLITE_NULL && argc > 0
            && sqlite3_value_type(argv[0]) != SQLITE_NULL)
            sqlite3_result_error_toobig(ctx);
        else
            sqlite3_result_value(ctx, v);
    } else {
        sqlite3_result_error(ctx, sqlite3_errmsg(privada), -1);
        sqlite3_result_error_code(ctx, sqlite3_errcode(privada));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

void llamadaAcotada(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* e = static_cast<Envoltura*>(sqlite3_user_data(ctx));
    const timebound_detail::Watch& l = e->conexion->limite;
    if (l.clock) {
        const qint64 queda = l.limit - l.clock->elapsed();
        if (queda <= 0 || msDeLlamada(*e, ctx, argc, argv) >= queda) {
            *l.passed = true;
            if (queda > 0)
                *l.foreseen = true;
            sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
            return;
        }
    }
    if (e->propia)
        e->propia(ctx, argc, argv);
    else
        llamadaDelMotor(*e, ctx, argc, argv);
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
    if (maxValueBytes > 0) {
        const int largo = int(qMin<qint64>(maxValueBytes, 0x7fffffff));
        m_previousLength = sqlite3_limit(h, SQLITE_LIMIT_LENGTH, largo);
    }
    if (m_limit > 0 || maxValueBytes > 0) {
        if (m_limit > 0)
            m_clock.start();
        envuelveFunciones();
    }
    if (m_limit > 0)
        sqlite3_progress_handler(h, kPasosEntreMiradas, &TimeBound::check, this);
    if (maxHeapBytes > 0) {
        m_previousHeap = sqlite3_hard_heap_limit64(-1);
        const sqlite3_int64 limite = sqlite3_memory_used() + maxHeapBytes;
        sqlite3_hard_heap_limit64(m_previousHeap > 0 ? qMin<sqlite3_int64>(m_previousHeap, limite) : limite);
    }
}

void TimeBound::envuelveFunciones()
{
    sqlite3* h = m_db.handle();
    Conexion* c = tomaConexion(h);
    m_connection = c;
    m_previousWatch = c->limite;
    if (m_limit > 0)
        c->limite = {&m_clock, m_limit, &m_passed, &m_foreseen};
    if (!c->privada && sqlite3_open_v2(":memory:", &c->privada, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(c->privada);
        c->privada = nullptr;
        return;
    }
    // The scalars the connection has, by name and number of arguments: the program's where it
    // has one (it stands over the engine's of the same form), else the engine's. A name that is
    // also an aggregate (max, min) is left alone, or a scalar of the same name would hide it.
    const char* sql = "SELECT name, narg, min(builtin), max(flags) FROM pragma_function_list WHERE narg <> 0 AND type = 's' "
                      "AND name NOT IN (SELECT name FROM pragma_function_list WHERE type <> 's') GROUP BY name, narg";
    struct Funcion {
        QByteArray nombre;
        int argumentos;
        bool deAplicacion;   // registered on the connection, not built into the engine
        int marcas;
    };
    std::vector<Funcion> funciones;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            funciones.push_back({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), sqlite3_column_int(st, 1),
                                 sqlite3_column_int(st, 2) == 0,
                                 sqlite3_column_int(st, 3) & (SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY | SQLITE_INNOCUOUS | SQLITE_SUBTYPE)});
    sqlite3_finalize(st);
    for (const Funcion& f : funciones) {
        if (std::find(std::begin(kFuncionesEnLinea), std::end(kFuncionesEnLinea), f.nombre) != std::end(kFuncionesEnLinea)
            || c->delMotor.count({f.nombre, f.argumentos}) || c->propias.count({f.nombre, f.argumentos}))
            continue;
        // (an app-defined function that is none of the program's is the engine's: its full-text
        // and r-tree functions)
        const sqlfunctions::Call propia = f.deAplicacion ? sqlfunctions::ownFunction(f.nombre, f.argumentos) : nullptr;
        {
            std::lock_guard<std::mutex> cerrojo(g_mutexConexiones);
            ++c->usos;
        }
        auto* e = new Envoltura;
        e->conexion = c;
        e->nombre = f.nombre;
        e->propia = propia;
        e->obra = obraDe(f.nombre, propia != nullptr);
        if (sqlite3_create_function_v2(h, f.nombre.constData(), f.argumentos, SQLITE_UTF8 | f.marcas, e, &llamadaAcotada, nullptr,
                                       nullptr, &borraEnvoltura)
            != SQLITE_OK)
            continue;   // (the engine destroyed the wrapper)
        if (propia) {
            m_ownWrapped.emplace_back(f.nombre, f.argumentos);
            c->propias.insert({f.nombre, f.argumentos});
        } else {
            c->delMotor.insert({f.nombre, f.argumentos});
        }
    }
}

TimeBound::~TimeBound()
{
    sqlite3* h = m_db.handle();
    if (!h)
        return;
    if (m_limit > 0)
        sqlite3_progress_handler(h, 0, nullptr, nullptr);
    if (m_connection) {
        m_connection->limite = m_previousWatch;
        // The program's functions come back; one the engine keeps wrapped (a statement still
        // running) calls it in place.
        for (const auto& [nombre, argumentos] : m_ownWrapped) {
            sqlfunctions::registerOwnFunction(h, nombre, argumentos);
            m_connection->propias.erase({nombre, argumentos});
        }
        sueltaConexion(m_connection);
    }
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
