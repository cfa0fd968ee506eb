#include "platform/sql_functions.h"

#include "platform/files.h"
#include "platform/sql_text.h"

#include <QDate>
#include <QVarLengthArray>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>
// Built twice: into the database layer, and into the loadable extension for the SQLite tools,
// where every engine call goes through the table the loading engine hands over.
#ifdef VENDARO_SQLITE_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

namespace platform::sqlfunctions {

namespace {

// Spanish folding: every character becomes a weight; letters lose case and accents, except
// 'ñ', which is a letter of its own between 'n' and 'o'. Weights are code points times two, so
// that 'ñ' fits as 'n' * 2 + 1.
using Weights = QVarLengthArray<char32_t, 64>;
constexpr char32_t kN = u'n' * 2;
constexpr char32_t kEnye = kN + 1;
constexpr char32_t kCombiningFirst = 0x300;
constexpr char32_t kCombiningLast = 0x36F;
constexpr char32_t kCombiningTilde = 0x303;

char32_t baseLetter(char32_t c)
{
    // Canonical decompositions may nest (ǘ is ü plus an accent).
    for (;;) {
        const QChar ch{char16_t(c)};
        if (ch.decompositionTag() != QChar::Canonical)
            return c;
        const QString parts = ch.decomposition();
        if (parts.isEmpty())
            return c;
        c = QChar::toLower(char32_t(parts[0].unicode()));
    }
}

const std::array<char32_t, 0x250>& latinWeights()
{
    static const std::array<char32_t, 0x250> table = [] {
        std::array<char32_t, 0x250> t{};
        for (char32_t c = 0; c < t.size(); ++c) {
            const char32_t lower = QChar::toLower(c);
            t[c] = lower == U'ñ' ? kEnye : baseLetter(lower) * 2;
        }
        return t;
    }();
    return table;
}

char32_t weightOf(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z' ? c + 32 : c) * 2;
    if (c < 0x250)
        return latinWeights()[c];
    return QChar::toLower(c) * 2;
}

// Next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t nextCodePoint(const unsigned char* s, int n, int& i)
{
    const unsigned char b = s[i];
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= n) {
        ++i;
        return b;
    }
    char32_t c = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    i += extra + 1;
    return c;
}

// The weights of UTF-8 text. Combining marks are dropped, except that a combining tilde after
// 'n' makes it 'ñ'.
void fold(const unsigned char* s, int n, Weights& out)
{
    for (int i = 0; i < n;) {
        const char32_t c = nextCodePoint(s, n, i);
        if (c < kCombiningFirst || c > kCombiningLast)
            out.append(weightOf(c));
        else if (c == kCombiningTilde && !out.isEmpty() && out.back() == kN)
            out.back() = kEnye;
    }
}

// The weights of UTF-8 text one at a time, as fold() gives them: a comparison stops at the
// first weight that differs (long texts sharing their start are compared often in an index).
class WeightReader {
public:
    WeightReader(const unsigned char* s, int n)
        : m_s(s), m_n(n)
    {
    }
    // The next weight; false at the end.
    bool next(char32_t& weight)
    {
        for (;;) {
            if (m_i >= m_n)
                return false;
            const char32_t c = nextCodePoint(m_s, m_n, m_i);
            if (c >= kCombiningFirst && c <= kCombiningLast)
                continue;
            weight = weightOf(c);
            // The combining marks after it are dropped; a tilde makes 'n' 'ñ'.
            while (m_i < m_n) {
                int j = m_i;
                const char32_t mark = nextCodePoint(m_s, m_n, j);
                if (mark < kCombiningFirst || mark > kCombiningLast)
                    break;
                if (mark == kCombiningTilde && weight == kN)
                    weight = kEnye;
                m_i = j;
            }
            return true;
        }
    }

private:
    const unsigned char* m_s;
    int m_n;
    int m_i = 0;
};

int compareSpanish(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // Plain ASCII needs no decoding.
    int i = 0;
    for (; i < n1 && i < n2 && a[i] < 0x80 && b[i] < 0x80; ++i) {
        const char32_t wa = weightOf(a[i]);
        const char32_t wb = weightOf(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i == n1 && i == n2)
        return 0;
    // Both agree on the first i ASCII characters; fold the rest from the last of them (a
    // combining tilde may turn it into 'ñ').
    if (i > 0)
        --i;
    WeightReader ra(a + i, n1 - i);
    WeightReader rb(b + i, n2 - i);
    for (;;) {
        char32_t wa = 0;
        char32_t wb = 0;
        const bool hayA = ra.next(wa);
        const bool hayB = rb.next(wb);
        if (!hayA || !hayB)
            return int(hayA) - int(hayB);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
}

// LIKE: '*' or '%' any run, '?' or '_' one character, [abc], [a-z] and [!abc] one character of
// (or not of) a list; an optional escape character takes the next one literally.
struct PatternItem {
    enum Kind { Any, One, Literal, List };
    PatternItem(Kind k, char32_t w = 0) : kind(k), weight(w) {}
    Kind kind;
    char32_t weight;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t w) const
    {
        switch (kind) {
        case One:
            return true;
        case Literal:
            return w == weight;
        case List: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (w >= lo && w <= hi);
            return in != negate;
        }
        case Any:
            break;
        }
        return false;
    }
};

// The end of the list that the '[' at `i` opens: its ']' (a ']' right after '[' or '[!' is a
// member), or 0 when it has none and the '[' is a plain character. `sinCierre` keeps where a
// search found no ']' to the end, so that a later '[' is known unclosed at once: the pattern is
// read once whatever its brackets.
std::atomic<qint64> g_caracteresBuscados{0};

size_t listEnd(const std::vector<char32_t>& p, size_t i, size_t& sinCierre)
{
    size_t close = i + 1;
    if (close < p.size() && p[close] == U'!')
        ++close;
    if (close < p.size() && p[close] == U']')
        ++close;
    if (close >= sinCierre)
        return 0;
    const size_t desde = close;
    while (close < p.size() && p[close] != U']')
        ++close;
    g_caracteresBuscados.fetch_add(qint64(close - desde), std::memory_order_relaxed);
    if (close >= p.size()) {
        sinCierre = desde;
        return 0;
    }
    return close == i + 1 ? 0 : close;
}

// Walks the pattern as the program reads it: `item` gets each item's kind and, for a list, its
// members and ranges (first and past the end of them, with the '!' told apart).
template <typename Item>
void readPattern(const std::vector<char32_t>& p, char32_t escape, Item item)
{
    size_t sinCierre = SIZE_MAX;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (escape && c == escape && i + 1 < p.size()) {
            ++i;
            item(PatternItem::Literal, p[i], size_t(0), size_t(0));
        } else if (c == U'*' || c == U'%') {
            item(PatternItem::Any, c, size_t(0), size_t(0));
        } else if (c == U'?' || c == U'_') {
            item(PatternItem::One, c, size_t(0), size_t(0));
        } else if (c == U'[') {
            const size_t close = listEnd(p, i, sinCierre);
            if (close == 0) {
                item(PatternItem::Literal, c, size_t(0), size_t(0));
                continue;
            }
            item(PatternItem::List, c, i + 1, close);
            i = close;
        } else {
            item(PatternItem::Literal, c, size_t(0), size_t(0));
        }
    }
}

std::vector<PatternItem> compilePattern(const std::vector<char32_t>& p, char32_t escape)
{
    std::vector<PatternItem> items;
    readPattern(p, escape, [&](PatternItem::Kind kind, char32_t c, size_t desde, size_t hasta) {
        switch (kind) {
        case PatternItem::Literal:
            if (c < kCombiningFirst || c > kCombiningLast)
                items.push_back({PatternItem::Literal, weightOf(c)});
            else if (c == kCombiningTilde && !items.empty() && items.back().kind == PatternItem::Literal
                     && items.back().weight == kN)
                items.back().weight = kEnye;
            break;
        case PatternItem::Any:
            if (items.empty() || items.back().kind != PatternItem::Any)
                items.push_back({PatternItem::Any});
            break;
        case PatternItem::One:
            items.push_back({PatternItem::One});
            break;
        case PatternItem::List: {
            PatternItem list{PatternItem::List};
            size_t k = desde;
            if (p[k] == U'!') {
                list.negate = true;
                ++k;
            }
            for (; k < hasta; ++k) {
                const char32_t lo = weightOf(p[k]);
                if (k + 2 < hasta && p[k + 1] == U'-') {
                    list.ranges.emplace_back(lo, weightOf(p[k + 2]));
                    k += 2;
                } else {
                    list.ranges.emplace_back(lo, lo);
                }
            }
            items.push_back(std::move(list));
            break;
        }
        }
    });
    return items;
}

bool likeMatch(const std::vector<PatternItem>& p, const Weights& t)
{
    size_t pi = 0;
    size_t ti = 0;
    size_t starP = SIZE_MAX;
    size_t starT = 0;
    while (ti < size_t(t.size())) {
        if (pi < p.size() && p[pi].kind == PatternItem::Any) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && p[pi].matches(t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatternItem::Any)
        ++pi;
    return pi == p.size();
}

std::vector<char32_t> codePoints(sqlite3_value* v)
{
    const auto* s = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    std::vector<char32_t> out;
    out.reserve(n);
    for (int i = 0; i < n;)
        out.push_back(nextCodePoint(s, n, i));
    return out;
}

struct CompiledPattern {
    char32_t escape;
    std::vector<PatternItem> items;
};

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        const auto esc = codePoints(argv[2]);
        // The engine's own words, which the program's messages put in Spanish.
        if (esc.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = esc[0];
    }
    // A constant pattern is compiled once per statement and kept by the engine.
    auto* cached = static_cast<CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<CompiledPattern> fresh;
    if (!cached || cached->escape != escape) {
        fresh.reset(new CompiledPattern{escape, compilePattern(codePoints(argv[0]), escape)});
        cached = fresh.get();
    }
    Weights text;
    fold(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), text);
    sqlite3_result_int(ctx, likeMatch(cached->items, text) ? 1 : 0);
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(),
                            [](void* p) { delete static_cast<CompiledPattern*>(p); });
}

// Jet functions over texts.
QString textArg(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

template <int Part>
void datePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv) || sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_null(ctx);
    const QDate date = QDate::fromString(textArg(argv[0]).left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, Part == 0 ? date.year() : Part == 1 ? date.month() : date.day());
}

void ucase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void lcase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// The value of the usual code, whole digits alone (after blanks and a sign, at most 15 digits,
// no point or exponent after them), read straight from its bytes: what textValue gives, as such a
// number is exact in a double. Other texts: nullopt.
std::optional<double> valueOfPlainDigits(const unsigned char* s, int n)
{
    int i = 0;
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const bool negative = i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    const int start = i;
    qint64 value = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9' && i - start < 15)
        value = value * 10 + (s[i++] - '0');
    if (i < n && (s[i] == '.' || s[i] == 'e' || s[i] == 'E' || (s[i] >= '0' && s[i] <= '9')))
        return std::nullopt;
    if (i == start)
        return 0.0;   // no number
    return negative ? -double(value) : double(value);
}

void val(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
    if (const auto plain = valueOfPlainDigits(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0])))
        return sqlite3_result_double(ctx, *plain);
    sqlite3_result_double(ctx, textValue(textArg(argv[0])));
}

// Int: the whole number at or below, kept a decimal number as Jet keeps it (so that a
// division of it stays a decimal division).
void intPart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}

// A count or position argument; negative counts as 0.
int countArg(sqlite3_value* v)
{
    const sqlite3_int64 n = sqlite3_value_int64(v);
    return n < 0 ? 0 : n > INT_MAX ? INT_MAX : int(n);
}

void left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).left(countArg(argv[1])));
}

void right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).right(countArg(argv[1])));
}

// Mid(text, start[, length]) with start counted from 1.
void mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString text = textArg(argv[0]);
    const int start = std::max(1, countArg(argv[1]));
    if (start > text.size())
        return resultText(ctx, QString());
    resultText(ctx, argc == 3 ? text.mid(start - 1, countArg(argv[2])) : text.mid(start - 1));
}

void len(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

} // namespace

namespace {

struct Function {
    const char* name;
    int args;
    Call call;
};

const Function kFunctions[] = {
    {"like", 2, like},
    {"like", 3, like},
    {"Year", 1, datePart<0>},
    {"Month", 1, datePart<1>},
    {"Day", 1, datePart<2>},
    {"UCase", 1, ucase},
    {"LCase", 1, lcase},
    {"Val", 1, val},
    {"Int", 1, intPart},
    {sqltext::kLeftFunction, 2, left},
    {sqltext::kRightFunction, 2, right},
    {"Mid", 2, mid},
    {"Mid", 3, mid},
    {"Len", 1, len},
};

bool registerFunction(sqlite3* db, const Function& f)
{
    return sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.call, nullptr,
                                      nullptr, nullptr)
        == SQLITE_OK;
}

const Function* findFunction(const QByteArray& name, int args)
{
    for (const Function& f : kFunctions)
        if (f.args == args && name.compare(f.name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

bool registerAll(sqlite3* db)
{
    bool ok = sqlite3_create_collation_v2(db, "NOCASE_ES", SQLITE_UTF8, nullptr, compareSpanish,
                                          nullptr) == SQLITE_OK;
    for (const Function& f : kFunctions)
        ok = registerFunction(db, f) && ok;
    return ok;
}

Call ownFunction(const QByteArray& name, int args)
{
    const Function* f = findFunction(name, args);
    return f ? f->call : nullptr;
}

bool registerOwnFunction(sqlite3* db, const QByteArray& name, int args)
{
    const Function* f = findFunction(name, args);
    return f && registerFunction(db, *f);
}

LikeWork likeWork(const unsigned char* pattern, int bytes, char32_t escape)
{
    std::vector<char32_t> p;
    p.reserve(size_t(std::max(bytes, 0)));
    for (int i = 0; i < bytes;)
        p.push_back(nextCodePoint(pattern, bytes, i));
    LikeWork w;
    qint64 tramo = 0;
    readPattern(p, escape, [&](PatternItem::Kind kind, char32_t, size_t desde, size_t hasta) {
        ++w.items;
        if (kind == PatternItem::Any) {
            w.longestRun = std::max<qint64>(w.longestRun, 0);
            tramo = 0;
        } else if (w.longestRun >= 0) {
            // A list compares a character with each of its members.
            tramo += kind == PatternItem::List ? qint64(hasta - desde) : 1;
            w.longestRun = std::max(w.longestRun, tramo);
        }
    });
    return w;
}

qint64 patternCharactersSearched()
{
    return g_caracteresBuscados.load(std::memory_order_relaxed);
}

int compareTexts(const QByteArray& a, const QByteArray& b)
{
    return compareSpanish(nullptr, int(a.size()), a.constData(), int(b.size()), b.constData());
}

} // namespace platform::sqlfunctions
