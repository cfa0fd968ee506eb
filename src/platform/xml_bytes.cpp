#include "platform/xml_bytes.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <expat.h>
#include <new>
#include <utility>

namespace platform {

namespace {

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

QByteArrayView ByteXml::Attributes::value(const char* qualifiedName, bool* found) const
{
    for (const char** a = m_pairs; *a; a += 2) {
        if (std::strcmp(*a, qualifiedName) == 0) {
            if (found)
                *found = true;
            return QByteArrayView(a[1]);
        }
    }
    if (found)
        *found = false;
    return {};
}

ByteXml::ByteXml(Source source, Handler& handler, qsizetype buffer)
    : m_source(std::move(source))
    , m_handler(handler)
    , m_parser(XML_ParserCreate(nullptr))
    , m_chunk(std::clamp<qsizetype>(buffer, kMinChunk, kMaxChunk))
{
    if (!m_parser)
        throw std::bad_alloc();
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &ByteXml::onStart, &ByteXml::onEnd);
    XML_SetCharacterDataHandler(m_parser, &ByteXml::onText);
    XML_SetStartDoctypeDeclHandler(m_parser, &ByteXml::onDoctype);
    // Every other piece of the document comes to a handler of its own, which notes where the
    // pieces before it end.
    XML_SetCommentHandler(m_parser, &ByteXml::onComment);
    XML_SetProcessingInstructionHandler(m_parser, &ByteXml::onInstruction);
    XML_SetCdataSectionHandler(m_parser, &ByteXml::onSection, &ByteXml::onSection);
    XML_SetDefaultHandler(m_parser, &ByteXml::onOther);
    XML_SetUnknownEncodingHandler(m_parser, &xmlSingleByteEncoding, nullptr);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

ByteXml::~ByteXml()
{
    XML_ParserFree(m_parser);
}

void ByteXml::breakOff(Bound bound)
{
    if (m_bound == Bound::None)
        m_bound = bound;
    if (!m_broken)
        XML_StopParser(m_parser, XML_FALSE);
    m_broken = true;
    m_heed = true;
}

void ByteXml::pause()
{
    if (!m_broken)
        XML_StopParser(m_parser, XML_TRUE);
}

void ByteXml::fail()
{
    breakOff(Bound::None);
}

void ByteXml::stop()
{
    m_stopped = true;
    breakOff(Bound::None);
}

// A handler's exception is let out once expat has returned.
void ByteXml::caught()
{
    if (!m_thrown)
        m_thrown = std::current_exception();
    stop();
}

// Whether the markup from the end of the last piece seen to the end of this one stays within the
// bound (comments, instructions and blanks between tags count with the tag after them). Asked of
// expat only while a call of the parser may pass the bound: see within().
bool ByteXml::markupWithin()
{
    const qint64 end = XML_GetCurrentByteIndex(m_parser) + XML_GetCurrentByteCount(m_parser);
    if (end - m_markEnd > kMaxRun) {
        breakOff(Bound::LongMarkup);
        return false;
    }
    m_markEnd = std::max(m_markEnd, end);
    return true;
}

// Whether a piece is given, once the parse is broken or pieces are measured.
bool ByteXml::heeded()
{
    return !m_broken && (!m_measure || markupWithin());
}

// Where the last piece seen ends, once it is the last piece expat has read (between calls of the
// parser, or at the start of another piece).
void ByteXml::noteMarkEnd()
{
    if (!m_markPending)
        return;
    m_markPending = false;
    const XML_Index at = XML_GetCurrentByteIndex(m_parser);
    if (at >= 0)
        m_markEnd = std::max(m_markEnd, qint64(at));
}

// Whether no piece of what the parser has been given can end past the bound: then no piece is
// measured while it reads (nothing read ends past m_fed, and m_markEnd only grows).
bool ByteXml::within()
{
    if (m_fed - m_markEnd <= kMaxRun)
        return true;
    noteMarkEnd();
    return m_fed - m_markEnd <= kMaxRun;
}

bool ByteXml::prefixDeclared(const char* qualifiedName) const
{
    const char* colon = std::strchr(qualifiedName, ':');
    if (!colon)
        return true;
    const QByteArrayView prefix(qualifiedName, colon - qualifiedName);
    if (prefix == "xml" || prefix == "xmlns")
        return true;
    for (int i = 0; i < m_prefixCount; ++i)
        if (QByteArrayView(m_prefixes[i]) == prefix)
            return true;
    return false;
}

// What opens() leaves to the rarer cases: a bound passed, namespaces declared, a prefix used.
bool ByteXml::opensFurther(const char* name, const char** attributes, int count, int declared, bool prefixed,
                           QByteArrayView local)
{
    if (count > kMaxAttributes) {
        breakOff(Bound::Attributes);
        return false;
    }
    if (m_depth == kMaxDepth) {
        breakOff(Bound::Depth);
        return false;
    }
    if (m_namespaces + declared > kMaxNamespaces) {
        breakOff(Bound::Namespaces);
        return false;
    }
    const int depth = m_depth + 1;
    for (int i = 0; declared && i < count; ++i) {
        const char* a = attributes[2 * i];
        if (std::strncmp(a, "xmlns:", 6) == 0) {
            m_prefixes[m_prefixCount].assign(a + 6);
            m_prefixDepths[m_prefixCount++] = depth;
        }
    }
    if (prefixed) {
        bool declaredAll = prefixDeclared(name);
        for (int i = 0; declaredAll && i < count; ++i)
            declaredAll = prefixDeclared(attributes[2 * i]);
        if (!declaredAll) {
            fail();
            return false;
        }
    }
    m_textRun = 0;
    m_declared[m_depth] = declared;
    m_open[m_depth] = {int(local.data() - name), int(local.size())};
    m_depth = depth;
    m_namespaces += declared;
    return true;
}

void ByteXml::closesFurther(int depth)
{
    m_namespaces -= std::exchange(m_declared[depth], 0);
    while (m_prefixCount > 0 && m_prefixDepths[m_prefixCount - 1] > depth)
        --m_prefixCount;
}

void ByteXml::useHandlers(void (*start)(void*, const char*, const char**), void (*end)(void*, const char*),
                          void (*text)(void*, const char*, int))
{
    XML_SetElementHandler(m_parser, start, end);
    XML_SetCharacterDataHandler(m_parser, text);
}

void ByteXml::onStart(void* self, const char* name, const char** attributes)
{
    auto* x = static_cast<ByteXml*>(self);
    QByteArrayView local;
    if (!x->opens(name, attributes, local))
        return;
    try {
        x->m_handler.startElement(local, Attributes(attributes));
    } catch (...) {
        x->caught();
    }
}

void ByteXml::onEnd(void* self, const char* name)
{
    auto* x = static_cast<ByteXml*>(self);
    QByteArrayView local;
    if (!x->closes(name, local))
        return;
    try {
        x->m_handler.endElement(local);
    } catch (...) {
        x->caught();
    }
}

void ByteXml::onText(void* self, const char* text, int size)
{
    auto* x = static_cast<ByteXml*>(self);
    if (!x->takesText(size))
        return;
    try {
        x->m_handler.characters(QByteArrayView(text, size));
    } catch (...) {
        x->caught();
    }
}

void ByteXml::onDoctype(void* self, const char*, const char*, const char*, int)
{
    static_cast<ByteXml*>(self)->fail();
}

void ByteXml::onComment(void* self, const char*)
{
    static_cast<ByteXml*>(self)->noteMarkEnd();
}

void ByteXml::onInstruction(void* self, const char*, const char*)
{
    static_cast<ByteXml*>(self)->noteMarkEnd();
}

void ByteXml::onSection(void* self)
{
    static_cast<ByteXml*>(self)->noteMarkEnd();
}

void ByteXml::onOther(void* self, const char*, int)
{
    static_cast<ByteXml*>(self)->noteMarkEnd();
}

// What a call of the parser left: false when the parse cannot go on.
bool ByteXml::settle(int status)
{
    if (m_thrown) {
        m_broken = true;
        std::rethrow_exception(std::exchange(m_thrown, nullptr));
    }
    if (status == XML_STATUS_ERROR || m_broken) {
        m_broken = true;
        // The parser's own memory running out is no fault of the document.
        if (XML_GetErrorCode(m_parser) == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        return false;
    }
    m_suspended = status == XML_STATUS_SUSPENDED;
    return true;
}

bool ByteXml::parse()
{
    while (!m_broken && !m_ended) {
        if (m_suspended) {
            m_measure = !within();
            m_heed = m_broken || m_measure;
            if (!settle(XML_ResumeParser(m_parser)))
                return false;
        } else if (m_finalGiven) {
            m_ended = true;
            break;
        } else {
            // The parser reads an unfinished piece again from its start at each call: the buffer
            // is filled whole, whatever the source gives at once. Asking for it loses where the
            // last piece read ends.
            noteMarkEnd();
            char* into = static_cast<char*>(XML_GetBuffer(m_parser, int(m_chunk)));
            if (!into)
                throw std::bad_alloc();
            qint64 n = 0;
            bool last = false;
            for (;;) {
                const qint64 got = m_source(into + n, m_chunk - n);
                if (got < 0) {
                    m_sourceFailed = true;
                    m_broken = true;
                    return false;
                }
                n += got;
                last = got == 0;
                if (last || n == m_chunk)
                    break;
            }
            m_fed += n;
            m_finalGiven = last;
            m_measure = !within();
            m_heed = m_broken || m_measure;
            if (!settle(XML_ParseBuffer(m_parser, int(n), last)))
                return false;
        }
        if (m_suspended)
            return true;
        if (!m_finalGiven && !within()) {
            // A piece of markup not closed yet, already too long.
            m_bound = Bound::LongMarkup;
            m_broken = true;
            return false;
        }
    }
    return !m_broken;
}

} // namespace platform
