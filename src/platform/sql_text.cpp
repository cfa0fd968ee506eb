/*
 * Rewrites SQL written for Jet into SQL that SQLite takes, working on tokens so that quoted text
 * and comments stay untouched. tokenize() cuts the text into contiguous pieces, and Statement
 * hides blanks and comments and offers bounds-checked lookahead over the rest. mapStatement() only
 * reads through that view, gathers replacements as offsets into the original text and applies them
 * to a copy at the end. selectWithRowid() uses the same view to find where a column can be
 * inserted. Apart from function-local constant tables, nothing is kept between calls.
 */
#include "platform/sql_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace platform::sqltext {

namespace {

// Letters are Unicode letters, so an accented name stays one word. A '$' may continue a word but
// not start one.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Index just past a quoted run opened at `i` and closed by `close` (a doubled `close` is kept).
int skipQuoted(QStringView s, int i, QChar close)
{
    const int n = int(s.size());
    ++i;
    while (i < n) {
        if (s[i] == close) {
            // In 'it''s' the pair in the middle is stepped over and the run ends at the last
            // quote. A ']' has no doubled form here, so the first one ends a bracketed name.
            if (close != u']' && i + 1 < n && s[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed run takes the rest of the text, so nothing after the opening quote is rewritten.
    return n;
}

int skipNumber(QStringView s, int i)
{
    const int n = int(s.size());
    while (i < n && (s[i].isDigit() || s[i] == u'.'))
        ++i;
    // The exponent belongs to the number only when a digit follows it: 1.5e-3 is one token, while
    // 2e gives the number 2 and the word e.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && s[j].isDigit()) {
            i = j;
            while (i < n && s[i].isDigit())
                ++i;
        }
    }
    return i;
}

// '#' at i opens a date literal: date and time characters up to a closing '#'.
bool isDateLiteral(QStringView s, int i)
{
    const int close = int(s.indexOf(u'#', i + 1));
    // A '#' with no partner, with its partner more than 32 places on, or directly followed by it
    // stays plain punctuation. Only the characters are checked here; dateLiteral() decides whether
    // they form a real date.
    if (close < 0 || close - i > 32 || close == i + 1)
        return false;
    for (int k = i + 1; k < close; ++k) {
        const QChar c = s[k];
        if (!c.isDigit() && !QStringView(u"/-: APMapm").contains(c))
            return false;
    }
    return true;
}

// Expects the word in upper case, as Statement::word() gives it. Date types become text because
// dateLiteral() writes dates as year-first text, which sorts in time order. An empty result means
// the declared type is left as written.
QString mappedType(const QString& word)
{
    static const QSet<QString> texts{"VARCHAR", "TEXT", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR",
                                     "MEMO", "LONGTEXT", "DATE", "DATETIME", "TIME", "TIMESTAMP"};
    static const QSet<QString> integers{"LONG", "INT", "INTEGER", "SHORT", "SMALLINT", "BYTE",
                                        "TINYINT", "BIT", "YESNO", "BOOLEAN", "COUNTER",
                                        "AUTOINCREMENT"};
    static const QSet<QString> reals{"SINGLE", "FLOAT", "DOUBLE", "CURRENCY", "MONEY", "REAL",
                                     "NUMERIC", "DECIMAL"};
    if (texts.contains(word))
        return QStringLiteral("TEXT COLLATE NOCASE_ES");
    if (integers.contains(word))
        return QStringLiteral("INTEGER");
    if (reals.contains(word))
        return QStringLiteral("REAL");
    return {};
}

// The significant tokens of a statement (no blanks or comments) with helpers to read them.
class Statement {
public:
    explicit Statement(const QString& sql)
        : m_sql(sql), m_tokens(tokenize(sql))
    {
        for (int i = 0; i < m_tokens.size(); ++i)
            if (m_tokens[i].kind != Token::Space && m_tokens[i].kind != Token::Comment)
                m_sig.append(i);
    }

    int count() const { return int(m_sig.size()); }
    const Token& token(int k) const { return m_tokens[m_sig[k]]; }
    QString text(int k) const
    {
        if (k < 0 || k >= count())
            return {};
        return m_sql.mid(token(k).start, token(k).length);
    }
    // Upper-case word at k, or "" when k is not a plain word.
    QString word(int k) const
    {
        if (k < 0 || k >= count() || token(k).kind != Token::Word)
            return {};
        return text(k).toUpper();
    }
    // False for an index outside the statement, so callers can look ahead without checking the
    // count first; token() and end() have no such check.
    bool punct(int k, QChar c) const
    {
        return k >= 0 && k < count() && token(k).kind == Token::Punct && m_sql[token(k).start] == c;
    }
    // Index of the ')' closing the '(' at k (or count() when unbalanced).
    int closing(int k) const
    {
        int depth = 0;
        for (; k < count(); ++k) {
            if (punct(k, u'('))
                ++depth;
            else if (punct(k, u')') && --depth == 0)
                return k;
        }
        return count();
    }
    // Skips a possibly qualified name ("t", "db.t") starting at k.
    int skipName(int k) const { return punct(k + 1, u'.') ? k + 3 : k + 1; }
    int end(int k) const { return token(k).start + token(k).length; }

private:
    // A reference, not a copy: the caller's string must outlive the Statement and stay unchanged,
    // since the token offsets point into it.
    const QString& m_sql;
    QList<Token> m_tokens;
    QList<int> m_sig;
};

// Offsets refer to the original statement, and an empty text deletes the range. Ranges must not
// overlap, because they are applied one by one.
struct Replacement {
    int start;
    int length;
    QString text;
};

// The type of the column definition starting at k (the column name), mapped.
void mapColumnDefinition(const Statement& st, int k, QList<Replacement>& out)
{
    // A list entry opening with one of these is a table constraint and has no type. A column so
    // named in quotes or brackets still passes, since word() is empty for quoted tokens.
    static const QSet<QString> constraints{"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
    if (k >= st.count() || constraints.contains(st.word(k)))
        return;
    const int type = k + 1;
    const QString mapped = mappedType(st.word(type));
    if (mapped.isEmpty())
        return;
    int last = type;
    if (st.word(type) == u"DOUBLE" && st.word(type + 1) == u"PRECISION")
        ++last;
    // The size goes with the type: VARCHAR(50) NOT NULL becomes TEXT COLLATE NOCASE_ES NOT NULL.
    // With an unclosed parenthesis closing() returns count(), and the definition is left alone.
    if (st.punct(last + 1, u'('))
        last = st.closing(last + 1);
    if (last >= st.count())
        return;
    const int start = st.token(type).start;
    out.append({start, st.end(last) - start, mapped});
}

// Splits the list at its top-level commas. In (a LONG, b DECIMAL(10,2)) the comma between 10 and 2
// is at depth 1 and does not start a new column.
void mapColumnList(const Statement& st, int open, QList<Replacement>& out)
{
    int k = open + 1;
    int defStart = k;
    int depth = 0;
    for (; k < st.count(); ++k) {
        if (st.punct(k, u'(')) {
            ++depth;
        } else if (st.punct(k, u')')) {
            // The opening parenthesis of the list was not counted, so a ')' met at depth 0 is the
            // one that ends it.
            if (depth-- == 0)
                break;
        } else if (depth == 0 && st.punct(k, u',')) {
            mapColumnDefinition(st, defStart, out);
            defStart = k + 1;
        }
    }
    // The last column has no comma after it, so it is handled once the loop ends.
    mapColumnDefinition(st, defStart, out);
}

} // namespace

// Every pass consumes at least one character and tokens leave no gaps. Comments are tested before
// punctuation, so the '/' of a block comment is never taken for a division.
QList<Token> tokenize(QStringView s)
{
    QList<Token> out;
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const int start = i;
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        Token::Kind kind = Token::Punct;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            kind = Token::Space;
        } else if (c == u'-' && next == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
            kind = Token::Comment;
        } else if (c == u'/' && next == u'*') {
            const int close = int(s.indexOf(u"*/", i + 2));
            i = close < 0 ? n : close + 2;
            kind = Token::Comment;
        } else if (c == u'\'') {
            i = skipQuoted(s, i, c);
            kind = Token::String;
        } else if (c == u'"' || c == u'`') {
            i = skipQuoted(s, i, c);
            kind = Token::Quoted;
        } else if (c == u'#' && isDateLiteral(s, i)) {
            i = int(s.indexOf(u'#', i + 1)) + 1;
            kind = Token::Date;
        } else if (c == u'[') {
            i = skipQuoted(s, i, u']');
            kind = Token::Quoted;
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            kind = Token::Word;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            i = skipNumber(s, i);
            kind = Token::Number;
        } else {
            ++i;
        }
        out.append({kind, start, i - start});
    }
    return out;
}

QString mapStatement(const QString& sql)
{
    const Statement st(sql);
    QList<Replacement> repl;

    if (st.word(0) == u"CREATE") {
        int k = 1;
        if (st.word(k) == u"TEMP" || st.word(k) == u"TEMPORARY")
            ++k;
        if (st.word(k) == u"TABLE") {
            ++k;
            if (st.word(k) == u"IF" && st.word(k + 1) == u"NOT" && st.word(k + 2) == u"EXISTS")
                k += 3;
            k = st.skipName(k);
            // Without a column list, as in CREATE TABLE t AS SELECT, there are no types to map.
            if (st.punct(k, u'('))
                mapColumnList(st, k, repl);
        }
    } else if (st.word(0) == u"ALTER" && st.word(1) == u"TABLE") {
        int k = st.skipName(2);
        if (st.word(k) == u"ADD") {
            ++k;
            if (st.word(k) == u"COLUMN")
                ++k;
            mapColumnDefinition(st, k, repl);
        }
    }

    if (st.word(0) == u"DELETE" && st.punct(1, u'*') && st.word(2) == u"FROM")
        repl.append({st.token(1).start, st.token(1).length, QString()});

    for (int k = 0; k < st.count(); ++k) {
        const Token& t = st.token(k);
        const QString w = st.word(k);
        // The parenthesis tells the function from the join: LEFT JOIN is kept, while Left(x, 2) is
        // renamed, also with a blank before the parenthesis.
        if ((w == u"LEFT" || w == u"RIGHT") && st.punct(k + 1, u'(')) {
            repl.append({t.start, t.length,
                         QString::fromLatin1(w == u"LEFT" ? kLeftFunction : kRightFunction)});
        } else if (st.punct(k, u'/')) {
            // Jet divides in decimals: 7 / 2 is 3.5. '*' and '/' group alike, so the
            // multiplication changes no grouping.
            repl.append({t.start, t.length, QStringLiteral("* 1.0 /")});
        } else if (t.kind == Token::Date) {
            const QString date = dateLiteral(st.text(k));
            if (!date.isEmpty())
                repl.append({t.start, t.length, date});
        }
    }

    if (repl.isEmpty())
        return sql;
    // Applied from the end backwards so that earlier offsets stay valid. In SELECT 7/2, 9/3 the
    // slashes are at 8 and 13; replacing the first one first would push the second to 19.
    std::sort(repl.begin(), repl.end(),
              [](const Replacement& a, const Replacement& b) { return a.start > b.start; });
    QString out = sql;
    for (const Replacement& r : repl)
        out.replace(r.start, r.length, r.text);
    return out;
}

// Takes the literal with or without its '#' marks. #3/1/2024 10:30 PM# splits into 3, 1, 2024 and
// a time, and gives '2024-03-01 22:30:00'. Without a time the result is midnight.
QString dateLiteral(QStringView literal)
{
    QStringView body = literal;
    if (body.startsWith(u'#') && body.endsWith(u'#'))
        body = body.mid(1, body.size() - 2);
    const QString text = body.trimmed().toString().toUpper();
    const int blank = int(text.indexOf(u' '));
    const QString datePart = blank < 0 ? text : text.left(blank);
    QString timePart = blank < 0 ? QString() : text.mid(blank + 1).trimmed();

    const QStringList parts = datePart.split(QRegularExpression(QStringLiteral("[/-]")));
    if (parts.size() != 3)
        return {};
    bool ok[3];
    const int a = parts[0].toInt(&ok[0]);
    const int b = parts[1].toInt(&ok[1]);
    const int c = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return {};
    // Year first (#2024/03/01#) or Jet's month/day/year (#3/1/2024#).
    const QDate date = parts[0].size() == 4 ? QDate(a, b, c) : QDate(c, a, b);

    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        int addHours = 0;
        bool twelve = false;
        for (const char* suffix : {"AM", "PM"}) {
            if (timePart.endsWith(QLatin1String(suffix))) {
                twelve = true;
                addHours = suffix[0] == 'P' ? 12 : 0;
                timePart = timePart.chopped(2).trimmed();
            }
        }
        // The number of colons picks the format. A time with no minutes, such as 10, fits neither
        // one, and the whole literal is then refused below.
        time = QTime::fromString(timePart, timePart.count(u':') == 2 ? QStringLiteral("H:m:s")
                                                                      : QStringLiteral("H:m"));
        if (twelve && time.isValid()) {
            // With AM or PM the hour must be on the 12-hour clock, so 13:00 PM is refused.
            if (time.hour() < 1 || time.hour() > 12)
                return {};
            // Hour 12 counts as 0 before the PM half day is added: 12 AM moves back 12 hours to 0,
            // 12 PM does not move, and 3 PM moves forward 12 to 15.
            time = time.addSecs(((time.hour() % 12) + addHours - time.hour()) * 3600);
        }
    }
    if (!date.isValid() || !time.isValid())
        return {};
    return u'\'' + QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
}

QString selectWithRowid(const QString& sql)
{
    static const QSet<QString> grouping{"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT",
                                        "WINDOW", "DISTINCT"};
    const Statement st(sql);
    if (st.word(0) != u"SELECT")
        return {};
    int from = -1;
    int depth = 0;
    // Goes on past FROM because GROUP BY or UNION comes later. Words inside parentheses are
    // ignored, so a grouped subquery does not rule the statement out.
    for (int k = 1; k < st.count(); ++k) {
        if (st.punct(k, u'('))
            ++depth;
        else if (st.punct(k, u')'))
            --depth;
        else if (depth == 0 && grouping.contains(st.word(k)))
            return {};
        else if (depth == 0 && from < 0 && st.word(k) == u"FROM")
            from = k;
    }
    if (from < 0)
        return {};
    // Inserting just before FROM puts the row id after the selected columns: SELECT a FROM t
    // becomes SELECT a , _rowid_ FROM t.
    const int at = st.token(from).start;
    return sql.left(at) + QStringLiteral(", _rowid_ ") + sql.mid(at);
}

QString quoteIdentifier(const QString& name)
{
    QString out = name;
    // An inner quote left single would end the identifier early; a"b becomes "a""b".
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace platform::sqltext
