/*
 * Splits a text into items by moving one position forward through it. Each call to next() skips
 * leading blanks and empty lines, takes a quoted or a bare item and then consumes a single
 * separator, so the following call starts on fresh text. fromFile decodes the whole file first,
 * and the reader keeps its own copy of the text.
 */
#include "platform/itemfile.h"

#include <QFile>

#include "platform/files.h"

namespace platform {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
}

ItemReader::ItemReader(const QString& text)
    : m_text(text)
{
}

std::optional<ItemReader> ItemReader::fromFile(const QString& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    return ItemReader(fromCp1252(*bytes));
}

bool ItemReader::atEnd() const
{
    // Looks ahead on a copy of the position, so asking changes nothing; trailing blanks and empty
    // lines count as the end.
    int p = m_pos;
    while (p < m_text.size() && (isBlank(m_text[p]) || isLineEnd(m_text[p])))
        ++p;
    return p >= m_text.size();
}

QString ItemReader::next()
{
    const int n = m_text.size();
    // Blanks and empty lines before an item are skipped.
    while (m_pos < n && (isBlank(m_text[m_pos]) || isLineEnd(m_text[m_pos])))
        ++m_pos;
    if (m_pos >= n)
        return QString();

    QString item;
    if (m_text[m_pos] == u'"') {
        const int close = m_text.indexOf(u'"', m_pos + 1);
        // A quote that is never closed takes the rest of the text as its item.
        const int end = close < 0 ? n : close;
        item = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? n : close + 1;
        // Whatever follows the closing quote up to the separator is dropped.
        while (m_pos < n && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
    } else {
        const int start = m_pos;
        while (m_pos < n && m_text[m_pos] != u',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        item = m_text.mid(start, m_pos - start).trimmed();
    }
    // Consume one separator: a comma, or one line end (CR LF, CR or LF).
    if (m_pos < n) {
        // Only one separator goes, so "a,,b" gives "a", "" and "b", while "a," gives just "a"
        // because nothing is left after the comma.
        if (m_text[m_pos] == u',') {
            ++m_pos;
        } else if (m_text[m_pos] == u'\r') {
            ++m_pos;
            if (m_pos < n && m_text[m_pos] == u'\n')
                ++m_pos;
        } else if (m_text[m_pos] == u'\n') {
            ++m_pos;
        }
    }
    return item;
}

double ItemReader::nextNumber()
{
    return textValue(next());
}

QStringList ItemReader::rest()
{
    QStringList items;
    // Ends because next() consumes at least one character whenever atEnd() is false.
    while (!atEnd())
        items << next();
    return items;
}

QStringList readItems(const QString& text)
{
    ItemReader reader(text);
    return reader.rest();
}

QString quotedItem(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace platform
