#include "platform/xml_bytes.h"

#include <QStringDecoder>
#include <array>
#include <optional>
#include <cstring>

namespace platform {

namespace {

bool xmlBytesBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool xmlBytesNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == ':' || u >= 0x80;
}

bool xmlBytesNameChar(char c)
{
    return xmlBytesNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

QByteArrayView xmlBytesLocal(QByteArrayView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// A character XML 1.0 allows.
bool xmlBytesAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void xmlBytesAppendUtf8(QByteArray& into, char32_t c)
{
    if (c < 0x80) {
        into.append(char(c));
    } else if (c < 0x800) {
        into.append(char(0xC0 | (c >> 6)));
        into.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        into.append(char(0xE0 | (c >> 12)));
        into.append(char(0x80 | ((c >> 6) & 0x3F)));
        into.append(char(0x80 | (c & 0x3F)));
    } else {
        into.append(char(0xF0 | (c >> 18)));
        into.append(char(0x80 | ((c >> 12) & 0x3F)));
        into.append(char(0x80 | ((c >> 6) & 0x3F)));
        into.append(char(0x80 | (c & 0x3F)));
    }
}

// Where `what` next appears in bytes [from, end) of `data`, or -1.
qsizetype xmlBytesFind(const char* data, qsizetype from, qsizetype end, QByteArrayView what)
{
    const qsizetype at = QByteArrayView(data + from, end - from).indexOf(what);
    return at < 0 ? -1 : from + at;
}

} // namespace

ByteXml::ByteXml(Source source, qsizetype buffer)
    : m_source(std::move(source))
    , m_buffer(size_t(std::max<qsizetype>(buffer, 16)))
{
}

ByteXml::~ByteXml() = default;

ByteXml::Token ByteXml::fail(Bound bound)
{
    if (bound != Bound::None && m_bound == Bound::None)
        m_bound = bound;
    m_token = Invalid;
    return m_token;
}

bool ByteXml::validUtf8(const char* bytes, qint64 n)
{
    qint64 i = 0;
    while (i < n) {
        if (m_utf8Pending == 0) {
            // Eight plain ASCII bytes at a time.
            while (i + 8 <= n) {
                quint64 word;
                std::memcpy(&word, bytes + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                i += 8;
            }
            if (i >= n)
                break;
        }
        const auto c = static_cast<unsigned char>(bytes[i++]);
        if (m_utf8Pending > 0) {
            if ((c & 0xC0) != 0x80)
                return false;
            --m_utf8Pending;
        } else if (c >= 0x80) {
            if (c >= 0xC2 && c <= 0xDF)
                m_utf8Pending = 1;
            else if (c >= 0xE0 && c <= 0xEF)
                m_utf8Pending = 2;
            else if (c >= 0xF0 && c <= 0xF4)
                m_utf8Pending = 3;
            else
                return false;
        }
    }
    return true;
}

// The encoding the first bytes tell: a byte order mark, UTF-16 without one, or the declaration's.
// Another than UTF-8 is read through a decoder; one Qt does not know refuses the document.
bool ByteXml::sniffEncoding()
{
    const char* p = m_buffer.data();
    const qsizetype n = m_end;
    auto starts = [&](const char* s, qsizetype k) { return n >= k && std::memcmp(p, s, size_t(k)) == 0; };
    std::optional<QStringConverter::Encoding> encoding;
    QByteArray named;
    if (starts("\xEF\xBB\xBF", 3)) {
        m_at = 3;
        return true;
    }
    if (starts("\xFE\xFF", 2) || starts("\x00\x3C\x00\x3F", 4))
        encoding = QStringConverter::Utf16BE;
    else if (starts("\xFF\xFE", 2) || starts("\x3C\x00\x3F\x00", 4))
        encoding = QStringConverter::Utf16LE;
    else if (starts("<?xml", 5)) {
        const qsizetype end = xmlBytesFind(p, 0, std::min<qsizetype>(n, 4096), "?>");
        const QByteArrayView declaration(p, end < 0 ? 0 : end);
        const qsizetype at = declaration.indexOf("encoding");
        if (at >= 0) {
            qsizetype i = at + 8;
            while (i < declaration.size() && (xmlBytesBlank(declaration[i]) || declaration[i] == '='))
                ++i;
            if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'')) {
                const qsizetype close = declaration.indexOf(declaration[i], i + 1);
                if (close > i)
                    named = declaration.sliced(i + 1, close - i - 1).toByteArray().toLower();
            }
        }
        if (named.isEmpty() || named == "utf-8" || named == "utf8")
            return true;
    } else {
        return true;
    }
    m_decoder = encoding ? std::make_unique<QStringDecoder>(*encoding)
                         : std::make_unique<QStringDecoder>(named.constData());
    if (!m_decoder->isValid())
        return false;
    // What was read so far goes through the decoder too.
    m_decoded = QString(m_decoder->decode(QByteArrayView(p, n))).toUtf8();
    if (m_decoded.startsWith("\xEF\xBB\xBF"))
        m_decoded.remove(0, 3);
    m_decodedAt = 0;
    m_end = 0;
    m_at = 0;
    return !m_decoder->hasError();
}

bool ByteXml::fillDecoded(char* into, qint64 max, qint64& got)
{
    got = 0;
    while (m_decodedAt == m_decoded.size()) {
        std::array<char, 65536> raw;
        const qint64 n = m_source(raw.data(), qint64(raw.size()));
        if (n < 0) {
            m_sourceFailed = true;
            return false;
        }
        if (n == 0)
            return true;
        m_decoded = QString(m_decoder->decode(QByteArrayView(raw.data(), n))).toUtf8();
        m_decodedAt = 0;
        if (m_decoder->hasError())
            return false;
    }
    got = std::min<qint64>(max, m_decoded.size() - m_decodedAt);
    std::memcpy(into, m_decoded.constData() + m_decodedAt, size_t(got));
    m_decodedAt += got;
    return true;
}

// More bytes after those held, keeping the piece being read: false at the end of the document
// (m_eof) or when it cannot be read (m_sourceFailed, or bytes that are no UTF-8).
bool ByteXml::fill()
{
    if (m_eof || m_sourceFailed)
        return false;
    if (m_at > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_at, size_t(m_end - m_at));
        m_end -= m_at;
        m_at = 0;
    }
    if (m_end == qsizetype(m_buffer.size()))
        m_buffer.resize(m_buffer.size() * 2);
    char* into = m_buffer.data() + m_end;
    const qint64 room = qint64(m_buffer.size()) - m_end;
    qint64 got = 0;
    if (m_decoder) {
        if (!fillDecoded(into, room, got))
            return fail(), false;
    } else {
        got = 0;
        for (qint64 n = 1; n > 0 && got < room; got += n) {
            n = m_source(into + got, room - got);
            if (n < 0) {
                m_sourceFailed = true;
                return false;
            }
        }
        if (!m_started && got > 0) {
            // The encoding is told by the first bytes: the declaration whole, when there is one.
            m_started = true;
            m_end += got;
            // The declaration whole before its encoding is read (within its first 4 KB).
            auto declaracionAbierta = [this] {
                const QByteArrayView held(m_buffer.data(), m_end);
                return held.startsWith("<?xml") && !held.contains("?>") && m_end < 4096;
            };
            if (declaracionAbierta() && m_buffer.size() < 4096)
                m_buffer.resize(4096);
            while (declaracionAbierta()) {
                const qint64 n = m_source(m_buffer.data() + m_end, 4096 - m_end);
                if (n < 0) {
                    m_sourceFailed = true;
                    return false;
                }
                if (n == 0)
                    break;
                m_end += n;
            }
            if (!sniffEncoding())
                return fail(), false;
            if (m_decoder)
                return fill();
            if (!validUtf8(m_buffer.data() + m_at, m_end - m_at))
                return fail(), false;
            return true;
        }
        if (!validUtf8(into, got))
            return fail(), false;
    }
    if (got == 0) {
        m_eof = true;
        if (m_utf8Pending > 0)
            fail();
        return false;
    }
    m_end += got;
    return true;
}

bool ByteXml::decode(QByteArrayView raw, QByteArray& into, bool attribute) const
{
    into.clear();
    into.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&' && !m_textSection) {
            const qsizetype end = raw.indexOf(';', i + 1);
            if (end < 0 || end - i > 12)
                return false;
            const QByteArrayView entity = raw.sliced(i + 1, end - i - 1);
            if (entity == "lt")
                into.append('<');
            else if (entity == "gt")
                into.append('>');
            else if (entity == "amp")
                into.append('&');
            else if (entity == "apos")
                into.append('\'');
            else if (entity == "quot")
                into.append('"');
            else if (entity.startsWith('#') && entity.size() > 1) {
                const bool hex = entity[1] == 'x';
                const QByteArrayView digits = entity.sliced(hex ? 2 : 1);
                char32_t code = 0;
                if (digits.isEmpty())
                    return false;
                for (char d : digits) {
                    int v;
                    if (d >= '0' && d <= '9')
                        v = d - '0';
                    else if (hex && d >= 'a' && d <= 'f')
                        v = d - 'a' + 10;
                    else if (hex && d >= 'A' && d <= 'F')
                        v = d - 'A' + 10;
                    else
                        return false;
                    code = code * (hex ? 16 : 10) + char32_t(v);
                    if (code > 0x10FFFF)
                        return false;
                }
                if (!xmlBytesAllowed(code))
                    return false;
                xmlBytesAppendUtf8(into, code);
            } else {
                return false;
            }
            i = end;
        } else if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            into.append(attribute ? ' ' : '\n');
        } else if (attribute && (c == '\n' || c == '\t')) {
            into.append(' ');
        } else {
            into.append(c);
        }
    }
    return true;
}

bool ByteXml::prefixDeclared(QByteArrayView qualifiedName) const
{
    const qsizetype colon = qualifiedName.indexOf(':');
    if (colon < 0)
        return true;
    const QByteArrayView prefix = qualifiedName.first(colon);
    if (prefix == "xml" || prefix == "xmlns")
        return true;
    for (const auto& [declared, depth] : m_prefixes)
        if (QByteArrayView(declared) == prefix)
            return true;
    return false;
}

ByteXml::Step ByteXml::scanText(qsizetype from)
{
    const char* data = m_buffer.data();
    const void* lt = std::memchr(data + from, '<', size_t(m_end - from));
    if (!lt && !m_eof)
        return Step::More;
    const qsizetype stop = lt ? static_cast<const char*>(lt) - data : m_end;
    bool plain = true;
    for (qsizetype i = from; i < stop; ++i) {
        const char c = data[i];
        if (static_cast<unsigned char>(c) < 0x20) {
            if (c == '\r')
                plain = false;
            else if (c != '\t' && c != '\n')
                return Step::Bad;
        } else if (c == '&') {
            plain = false;
        }
    }
    m_at = stop;
    if (m_open.empty()) {
        // Outside the root element only blanks.
        for (qsizetype i = from; i < stop; ++i)
            if (!xmlBytesBlank(data[i]))
                return Step::Bad;
        return Step::Skip;
    }
    m_textSection = false;
    m_rawText = QByteArrayView(data + from, stop - from);
    if (!plain) {
        if (!decode(m_rawText, m_text, false))
            return Step::Bad;
        m_rawText = m_text;
    }
    m_token = Characters;
    return Step::Done;
}

ByteXml::Step ByteXml::scanMarkup(qsizetype from)
{
    const char* data = m_buffer.data();
    if (from + 1 >= m_end)
        return m_eof ? Step::Bad : Step::More;
    const char second = data[from + 1];
    if (second == '/')
        return scanEndTag(from);
    if (second == '?') {
        const qsizetype end = xmlBytesFind(data, from + 2, m_end, "?>");
        if (end < 0)
            return m_eof ? Step::Bad : Step::More;
        m_at = end + 2;
        return Step::Skip;
    }
    if (second == '!') {
        if (m_end - from < 9 && !m_eof)
            return Step::More;
        const QByteArrayView head(data + from, std::min<qsizetype>(9, m_end - from));
        if (head.startsWith("<!--")) {
            const qsizetype end = xmlBytesFind(data, from + 4, m_end, "-->");
            if (end < 0)
                return m_eof ? Step::Bad : Step::More;
            m_at = end + 3;
            return Step::Skip;
        }
        if (head == "<![CDATA[" && !m_open.empty()) {
            const qsizetype end = xmlBytesFind(data, from + 9, m_end, "]]>");
            if (end < 0)
                return m_eof ? Step::Bad : Step::More;
            const QByteArrayView raw(data + from + 9, end - from - 9);
            for (char c : raw)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return Step::Bad;
            m_textSection = true;
            const bool ok = decode(raw, m_text, false);
            m_textSection = false;
            if (!ok)
                return Step::Bad;
            m_rawText = m_text;
            m_at = end + 3;
            m_token = Characters;
            return Step::Done;
        }
        return Step::Bad;   // a document type declaration, or a section outside the root
    }
    return scanStartTag(from);
}

ByteXml::Step ByteXml::scanStartTag(qsizetype from)
{
    const char* data = m_buffer.data();
    qsizetype i = from + 1;
    if (!xmlBytesNameStart(data[i]))
        return Step::Bad;
    while (i < m_end && xmlBytesNameChar(data[i]))
        ++i;
    if (i >= m_end)
        return m_eof ? Step::Bad : Step::More;
    const QByteArrayView qualified(data + from + 1, i - from - 1);
    m_attributes.clear();
    bool empty = false;
    for (;;) {
        const qsizetype before = i;
        while (i < m_end && xmlBytesBlank(data[i]))
            ++i;
        if (i >= m_end)
            return m_eof ? Step::Bad : Step::More;
        const char c = data[i];
        if (c == '>') {
            ++i;
            break;
        }
        if (c == '/') {
            if (i + 1 >= m_end)
                return m_eof ? Step::Bad : Step::More;
            if (data[i + 1] != '>')
                return Step::Bad;
            empty = true;
            i += 2;
            break;
        }
        if (i == before || !xmlBytesNameStart(c))
            return Step::Bad;
        const qsizetype nameAt = i;
        while (i < m_end && xmlBytesNameChar(data[i]))
            ++i;
        const QByteArrayView name(data + nameAt, i - nameAt);
        while (i < m_end && xmlBytesBlank(data[i]))
            ++i;
        if (i >= m_end)
            return m_eof ? Step::Bad : Step::More;
        if (data[i] != '=')
            return Step::Bad;
        ++i;
        while (i < m_end && xmlBytesBlank(data[i]))
            ++i;
        if (i >= m_end)
            return m_eof ? Step::Bad : Step::More;
        const char quote = data[i];
        if (quote != '"' && quote != '\'')
            return Step::Bad;
        ++i;
        const void* close = std::memchr(data + i, quote, size_t(m_end - i));
        if (!close)
            return m_eof ? Step::Bad : Step::More;
        const qsizetype end = static_cast<const char*>(close) - data;
        const QByteArrayView value(data + i, end - i);
        i = end + 1;
        if (value.contains('<'))
            return Step::Bad;
        if (int(m_attributes.size()) == kMaxAttributes) {
            m_bound = Bound::Attributes;
            return Step::Bad;
        }
        for (const Attribute& a : m_attributes)
            if (a.name == name)
                return Step::Bad;
        if (value.contains('&') && !decode(value, m_text, true))
            return Step::Bad;
        m_attributes.push_back({name, value});
    }
    if (m_open.empty() && m_rootDone)
        return Step::Bad;   // a second root element
    int declared = 0;
    for (const Attribute& a : m_attributes)
        if (a.name == "xmlns" || a.name.startsWith("xmlns:"))
            ++declared;
    if (int(m_open.size()) == kMaxDepth) {
        m_bound = Bound::Depth;
        return Step::Bad;
    }
    if (m_namespaces + declared > kMaxNamespaces) {
        m_bound = Bound::Namespaces;
        return Step::Bad;
    }
    for (const Attribute& a : m_attributes)
        if (a.name.startsWith("xmlns:"))
            m_prefixes.emplace_back(std::string(a.name.sliced(6).data(), size_t(a.name.size() - 6)), depth() + 1);
    if (!prefixDeclared(qualified))
        return Step::Bad;
    for (const Attribute& a : m_attributes)
        if (!prefixDeclared(a.name))
            return Step::Bad;
    m_open.emplace_back(m_names.size(), declared);
    m_names.append(qualified.data(), size_t(qualified.size()));
    m_namespaces += declared;
    m_name = xmlBytesLocal(qualified);
    m_pendingEnd = empty;
    m_at = i;
    m_token = StartElement;
    return Step::Done;
}

ByteXml::Step ByteXml::scanEndTag(qsizetype from)
{
    const char* data = m_buffer.data();
    qsizetype i = from + 2;
    while (i < m_end && xmlBytesNameChar(data[i]))
        ++i;
    const QByteArrayView qualified(data + from + 2, i - from - 2);
    while (i < m_end && xmlBytesBlank(data[i]))
        ++i;
    if (i >= m_end)
        return m_eof ? Step::Bad : Step::More;
    if (data[i] != '>' || m_open.empty())
        return Step::Bad;
    const size_t start = m_open.back().first;
    if (QByteArrayView(m_names.data() + start, qsizetype(m_names.size() - start)) != qualified)
        return Step::Bad;
    m_at = i + 1;
    m_name = xmlBytesLocal(qualified);
    m_token = EndElement;
    return Step::Done;
}

ByteXml::Token ByteXml::next()
{
    if (atEnd())
        return m_token;
    auto close = [this] {
        m_namespaces -= m_open.back().second;
        m_names.resize(m_open.back().first);
        m_open.pop_back();
        while (!m_prefixes.empty() && m_prefixes.back().second > depth())
            m_prefixes.pop_back();
        if (m_open.empty())
            m_rootDone = true;
    };
    if (m_pendingEnd) {
        m_pendingEnd = false;
        close();
        return m_token = EndElement;
    }
    for (;;) {
        if (m_at == m_end) {
            if (!m_eof) {
                if (!fill() && (m_sourceFailed || m_token == Invalid))
                    return fail();
                continue;
            }
            if (!m_open.empty() || !m_rootDone)
                return fail();   // the document ends early
            return m_token = EndDocument;
        }
        const bool markup = m_buffer[size_t(m_at)] == '<';
        const qsizetype start = m_at;
        const Step step = markup ? scanMarkup(m_at) : scanText(m_at);
        if ((step == Step::Done || step == Step::Skip) && m_at - start > kMaxRun)
            return fail(markup ? Bound::LongMarkup : Bound::LongText);
        if (step == Step::Skip)   // a comment, an instruction or blanks
            continue;
        if (step == Step::Done) {
            if (m_token == EndElement)
                close();
            return m_token;
        }
        if (step == Step::Bad)
            return fail();
        if (m_end - m_at > kMaxRun)
            return fail(markup ? Bound::LongMarkup : Bound::LongText);
        if (!fill() && (m_sourceFailed || m_token == Invalid))
            return fail();
    }
}

QByteArrayView ByteXml::rawAttribute(QByteArrayView qualifiedName, bool* found) const
{
    for (const Attribute& a : m_attributes) {
        if (a.name == qualifiedName) {
            if (found)
                *found = true;
            return a.value;
        }
    }
    if (found)
        *found = false;
    return {};
}

QByteArray ByteXml::attribute(QByteArrayView qualifiedName) const
{
    const QByteArrayView raw = rawAttribute(qualifiedName);
    QByteArray value;
    if (!decode(raw, value, true))
        return raw.toByteArray();
    return value;
}

QByteArrayView ByteXml::text()
{
    return m_rawText;
}

void ByteXml::elementBytes(QByteArray& into, qsizetype limit)
{
    into.clear();
    const qsizetype cap = 3 * limit;
    while (!atEnd()) {
        switch (next()) {
        case Characters:
            if (into.size() < cap)
                into.append(m_rawText.first(std::min(m_rawText.size(), cap - into.size())));
            break;
        case StartElement:
            fail();   // character data was expected
            return;
        default:
            return;
        }
    }
}

QString ByteXml::elementText(qsizetype limit)
{
    QByteArray bytes;
    elementBytes(bytes, limit);
    return QString::fromUtf8(bytes).left(limit);
}

void ByteXml::skipElement()
{
    const int open = depth();
    while (!atEnd()) {
        if (next() == EndElement && depth() < open)
            return;
    }
}

} // namespace platform
