#include "platform/xml_bytes.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <expat.h>

namespace platform {

namespace {

QByteArrayView xmlLocalName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// An encoding expat does not know itself: one byte a character, as Qt's table of it gives them.
int XMLCALL xmlSingleByteEncoding(void*, const char* name, XML_Encoding* info)
{
    if (!QStringDecoder(name).isValid())
        return XML_STATUS_ERROR;
    for (int b = 0; b < 256; ++b) {
        QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
        const char byte = char(b);
        const QString c = decoder.decode(QByteArrayView(&byte, 1));
        info->map[b] = decoder.hasError() || c.size() != 1 || c.at(0).isSurrogate() ? -1 : c.at(0).unicode();
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

ByteXml::ByteXml(Source source, qsizetype buffer)
    : m_source(std::move(source))
    , m_parser(XML_ParserCreate(nullptr))
    , m_chunk(std::clamp<qsizetype>(buffer, kMinChunk, qsizetype(1) << 24))
{
    if (!m_parser)
        throw std::bad_alloc();
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &ByteXml::onStart, &ByteXml::onEnd);
    XML_SetCharacterDataHandler(m_parser, &ByteXml::onText);
    XML_SetStartDoctypeDeclHandler(m_parser, &ByteXml::onDoctype);
    XML_SetUnknownEncodingHandler(m_parser, &xmlSingleByteEncoding, nullptr);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

ByteXml::~ByteXml()
{
    XML_ParserFree(m_parser);
}

void ByteXml::stop(Bound bound)
{
    if (m_bound == Bound::None)
        m_bound = bound;
    if (!m_broken)
        XML_StopParser(m_parser, XML_FALSE);
    m_broken = true;
}

// Whether the markup from the end of the last piece seen to the end of the one at `at` stays
// within the bound (comments, instructions and blanks between tags count with the tag after them).
bool ByteXml::markupWithin(qint64 at)
{
    const qint64 end = at + XML_GetCurrentByteCount(m_parser);
    if (end - m_markEnd > kMaxRun) {
        stop(Bound::LongMarkup);
        return false;
    }
    m_markEnd = std::max(m_markEnd, end);
    return true;
}

void ByteXml::closeText()
{
    m_textOpen = false;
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

void ByteXml::onStart(void* self, const char* name, const char** attributes)
{
    auto* x = static_cast<ByteXml*>(self);
    if (x->m_broken || !x->markupWithin(XML_GetCurrentByteIndex(x->m_parser)))
        return;
    int count = 0;
    int declared = 0;
    for (; attributes[2 * count]; ++count) {
        const char* a = attributes[2 * count];
        if (std::strncmp(a, "xmlns", 5) == 0 && (a[5] == 0 || a[5] == ':'))
            ++declared;
    }
    if (count > kMaxAttributes)
        return x->stop(Bound::Attributes);
    if (int(x->m_open.size()) == kMaxDepth)
        return x->stop(Bound::Depth);
    if (x->m_namespaces + declared > kMaxNamespaces)
        return x->stop(Bound::Namespaces);
    const int depth = int(x->m_open.size()) + 1;
    for (int i = 0; declared && i < count; ++i) {
        const char* a = attributes[2 * i];
        if (std::strncmp(a, "xmlns:", 6) == 0)
            x->m_prefixes.emplace_back(std::string(a + 6), depth);
    }
    const QByteArrayView qualified(name);
    bool declaredAll = !std::strchr(name, ':') || x->prefixDeclared(qualified);
    for (int i = 0; declaredAll && i < count; ++i)
        declaredAll = !std::strchr(attributes[2 * i], ':') || x->prefixDeclared(QByteArrayView(attributes[2 * i]));
    if (!declaredAll)
        return x->stop(Bound::None);
    x->closeText();
    x->m_open.emplace_back(x->m_names.size(), declared);
    x->m_names.append(qualified.data(), size_t(qualified.size()));
    x->m_namespaces += declared;
    const QByteArrayView local = xmlLocalName(qualified);
    Piece piece {StartElement, depth, qsizetype(x->m_bytes.size()), local.size(), int(x->m_attributeSpans.size()), count};
    x->m_bytes.append(local.data(), size_t(local.size()));
    for (int i = 0; i < 2 * count; ++i) {
        const size_t size = std::strlen(attributes[i]);
        x->m_attributeSpans.push_back({qsizetype(x->m_bytes.size()), qsizetype(size)});
        x->m_bytes.append(attributes[i], size);
    }
    x->m_pieces.push_back(piece);
}

void ByteXml::onEnd(void* self, const char* name)
{
    auto* x = static_cast<ByteXml*>(self);
    if (x->m_broken || !x->markupWithin(XML_GetCurrentByteIndex(x->m_parser)))
        return;
    x->closeText();
    x->m_namespaces -= x->m_open.back().second;
    x->m_names.resize(x->m_open.back().first);
    x->m_open.pop_back();
    const int depth = int(x->m_open.size());
    while (!x->m_prefixes.empty() && x->m_prefixes.back().second > depth)
        x->m_prefixes.pop_back();
    const QByteArrayView local = xmlLocalName(QByteArrayView(name));
    x->m_pieces.push_back({EndElement, depth, qsizetype(x->m_bytes.size()), local.size(), 0, 0});
    x->m_bytes.append(local.data(), size_t(local.size()));
}

void ByteXml::onText(void* self, const char* text, int size)
{
    auto* x = static_cast<ByteXml*>(self);
    if (x->m_broken || !x->markupWithin(XML_GetCurrentByteIndex(x->m_parser)))
        return;
    if (!x->m_textOpen) {
        x->m_pieces.push_back({Characters, int(x->m_open.size()), qsizetype(x->m_bytes.size()), 0, 0, 0});
        x->m_textOpen = true;
    }
    Piece& piece = x->m_pieces.back();
    if (piece.size + size > kMaxRun)
        return x->stop(Bound::LongText);
    x->m_bytes.append(text, size_t(size));
    piece.size += size;
}

void ByteXml::onDoctype(void* self, const char*, const char*, const char*, int)
{
    static_cast<ByteXml*>(self)->stop(Bound::None);
}

bool ByteXml::parseMore()
{
    // The pieces given are let go; a text that may go on is kept, at the start.
    if (m_textOpen && m_nextPiece + 1 == m_pieces.size()) {
        Piece text = m_pieces.back();
        m_bytes.erase(0, size_t(text.at));
        text.at = 0;
        m_pieces.assign(1, text);
    } else {
        m_bytes.clear();
        m_pieces.clear();
    }
    m_attributeSpans.clear();
    m_nextPiece = 0;
    // The parser reads an unfinished piece again from its start at each call: the buffer is
    // filled whole, whatever the source gives at once.
    char* into = static_cast<char*>(XML_GetBuffer(m_parser, int(m_chunk)));
    if (!into)
        throw std::bad_alloc();
    qint64 n = 0;
    bool ended = false;
    for (;;) {
        const qint64 got = m_source(into + n, m_chunk - n);
        if (got < 0) {
            m_sourceFailed = true;
            m_broken = true;
            return false;
        }
        n += got;
        ended = got == 0;
        if (ended || n == m_chunk)
            break;
    }
    m_fed += n;
    if (XML_ParseBuffer(m_parser, int(n), ended) != XML_STATUS_OK) {
        m_broken = true;
        return false;
    }
    if (ended) {
        m_parsedAll = true;
        closeText();
    } else if (m_fed - m_markEnd > kMaxRun) {
        // A piece of markup not closed yet, already too long.
        m_bound = Bound::LongMarkup;
        m_broken = true;
        return false;
    }
    return true;
}

ByteXml::Token ByteXml::next()
{
    if (atEnd())
        return m_token;
    // A piece is ready when another follows it, or when nothing can be added to it.
    const auto ready = [this] {
        return m_nextPiece < m_pieces.size() && (m_nextPiece + 1 < m_pieces.size() || !m_textOpen);
    };
    while (!ready() && !m_parsedAll && !m_broken)
        parseMore();
    if (!ready()) {
        m_name = {};
        m_text = {};
        m_givenCount = 0;
        return m_token = m_broken ? Invalid : EndDocument;
    }
    const Piece& piece = m_pieces[m_nextPiece++];
    const QByteArrayView bytes(m_bytes.data() + piece.at, piece.size);
    m_token = piece.token;
    m_depth = piece.depth;
    if (piece.token == Characters) {
        m_text = bytes;
    } else {
        m_name = bytes;
        m_givenAttributes = m_attributeSpans.data() + piece.attributes;
        m_givenCount = piece.count;
    }
    return m_token;
}

QByteArrayView ByteXml::rawAttribute(QByteArrayView qualifiedName, bool* found) const
{
    if (m_token == StartElement) {
        for (int i = 0; i < m_givenCount; ++i) {
            const Span& n = m_givenAttributes[2 * i];
            if (QByteArrayView(m_bytes.data() + n.at, n.size) == qualifiedName) {
                if (found)
                    *found = true;
                const Span& v = m_givenAttributes[2 * i + 1];
                return QByteArrayView(m_bytes.data() + v.at, v.size);
            }
        }
    }
    if (found)
        *found = false;
    return {};
}

void ByteXml::elementBytes(QByteArray& into, qsizetype limit)
{
    into.clear();
    const qsizetype cap = 3 * limit;
    while (!atEnd()) {
        switch (next()) {
        case Characters:
            if (into.size() < cap)
                into.append(m_text.first(std::min(m_text.size(), cap - into.size())));
            break;
        case StartElement:
            // character data was expected
            m_broken = true;
            m_token = Invalid;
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
