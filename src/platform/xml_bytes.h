#pragma once
#include <QByteArrayView>
#include <QtGlobal>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <utility>

struct XML_ParserStruct;

namespace platform {

// An XML document read from its bytes for the large parts of a workbook: expat parses it a buffer
// at a time and each element and run of character data goes straight to the caller's handler,
// nothing held between them; comments and processing instructions are passed over. Expat reads
// UTF-8, UTF-16, ISO-8859-1 and US-ASCII itself (another single-byte encoding the declaration
// names is read through Qt's table of it) and checks the document is well-formed. On top: a
// document type declaration is refused (workbooks never carry one, and no entity can be declared
// without it), namespace prefixes must be declared, and these bounds: a text run or a piece of
// markup of more than `kMaxRun` bytes, a tag of more than `kMaxAttributes` attributes, elements
// nested more than `kMaxDepth`, more than `kMaxNamespaces` namespaces declared by the open elements.
class ByteXml {
public:
    // Fills `into` with up to `max` bytes of the document: the bytes given, 0 at its end, -1 when
    // it cannot be read further.
    using Source = std::function<qint64(char* into, qint64 max)>;

    static constexpr qint64 kMaxRun = qint64(1) << 20;
    static constexpr int kMaxAttributes = 128;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNamespaces = 64;

    enum class Bound { None, LongText, LongMarkup, Attributes, Depth, Namespaces };

    // The attributes of a start tag, as expat gives them: valid during the call only.
    class Attributes {
    public:
        explicit Attributes(const char** pairs)
            : m_pairs(pairs)
        {
        }
        // The value of the attribute of that qualified name, entities replaced and blanks made
        // spaces; empty when it has none, `found` telling an empty value from none.
        QByteArrayView value(const char* qualifiedName, bool* found = nullptr) const;
        // One by one, as written: `name(i)` null past the last.
        const char* name(int i) const { return m_pairs[2 * i]; }
        const char* value(int i) const { return m_pairs[2 * i + 1]; }

    private:
        const char** m_pairs;
    };

    // What the document holds, in its order. Names are without their prefix. A run of character
    // data may come in several calls (around entities, line ends, comments, buffers); a tag ends it.
    // Line ends come as "\n". Exceptions a handler throws stop the parse and come out of parse().
    class Handler {
    public:
        virtual ~Handler() = default;
        virtual void startElement(QByteArrayView name, const Attributes& attributes) = 0;
        virtual void endElement(QByteArrayView name) = 0;
        virtual void characters(QByteArrayView text) = 0;
    };

    // `buffer`: the bytes given to the parser at once (kMinChunk to kMaxChunk).
    static constexpr qsizetype kMinChunk = 4096;
    static constexpr qsizetype kMaxChunk = qsizetype(kMaxRun);
    ByteXml(Source source, Handler& handler, qsizetype buffer = qsizetype(256) << 10);
    // The same, the handler's own functions called without a virtual call.
    template <typename H>
    ByteXml(Source source, H& handler, qsizetype buffer = qsizetype(256) << 10)
        : ByteXml(std::move(source), static_cast<Handler&>(handler), buffer)
    {
        useHandlers(&ByteXml::onStartOf<H>, &ByteXml::onEndOf<H>, &ByteXml::onTextOf<H>);
    }
    ~ByteXml();
    ByteXml(const ByteXml&) = delete;
    ByteXml& operator=(const ByteXml&) = delete;

    // Parses on until the document ends or a handler pauses it: true then (ended() tells which),
    // false once it cannot go on (hasError()). A call after a pause goes on from there. Throws
    // std::bad_alloc when the parser runs out of memory.
    bool parse();
    // From a handler: parse() returns after this call (an empty element paused at its start still
    // gives its end first).
    void pause();
    // From a handler: the document is not what it should be; parse() returns false.
    void fail();
    // From a handler: the caller stops the reading for a reason of its own; parse() returns false
    // with no error of the document.
    void stop();

    bool ended() const { return m_ended; }
    int depth() const { return m_depth; }   // elements open
    bool hasError() const { return m_broken && !m_stopped; }
    Bound passed() const { return m_bound; }
    // The source said it could not be read further.
    bool sourceFailed() const { return m_sourceFailed; }

private:
    // What comes before a handler is given a piece: false when it is not to be given it.
    bool opens(const char* name, const char** attributes, QByteArrayView& local);
    bool opensFurther(const char* name, const char** attributes, int count, int declared, bool prefixed,
                      QByteArrayView local);
    bool closes(const char* name, QByteArrayView& local);
    void closesFurther(int depth);
    bool takesText(int size);
    static QByteArrayView localName(const char* qualified, bool& prefixed);
    void useHandlers(void (*start)(void*, const char*, const char**), void (*end)(void*, const char*),
                     void (*text)(void*, const char*, int));
    bool opensPlainly(const char* name, const char** attributes, QByteArrayView& local);
    // Most elements of a large part open plainly; the others go the longer way, out of line.
    template <typename H>
    static void onStartOf(void* self, const char* name, const char** attributes)
    {
        auto* x = static_cast<ByteXml*>(self);
        QByteArrayView local;
        if (!x->opensPlainly(name, attributes, local))
            return onStartFurtherOf<H>(self, name, attributes);
        try {
            static_cast<H&>(x->m_handler).H::startElement(local, Attributes(attributes));
        } catch (...) {
            x->caught();
        }
    }
    template <typename H>
    [[gnu::noinline]] static void onStartFurtherOf(void* self, const char* name, const char** attributes)
    {
        auto* x = static_cast<ByteXml*>(self);
        QByteArrayView local;
        if (!x->opens(name, attributes, local))
            return;
        try {
            static_cast<H&>(x->m_handler).H::startElement(local, Attributes(attributes));
        } catch (...) {
            x->caught();
        }
    }
    template <typename H>
    static void onEndOf(void* self, const char* name)
    {
        auto* x = static_cast<ByteXml*>(self);
        QByteArrayView local;
        if (!x->closes(name, local))
            return;
        try {
            static_cast<H&>(x->m_handler).H::endElement(local);
        } catch (...) {
            x->caught();
        }
    }
    template <typename H>
    static void onTextOf(void* self, const char* text, int size)
    {
        auto* x = static_cast<ByteXml*>(self);
        if (!x->takesText(size))
            return;
        try {
            static_cast<H&>(x->m_handler).H::characters(QByteArrayView(text, size));
        } catch (...) {
            x->caught();
        }
    }
    bool settle(int status);
    void breakOff(Bound bound);
    bool heeded();
    bool markupWithin();
    void noteMarkEnd();
    bool within();
    bool prefixDeclared(const char* qualifiedName) const;
    static void onStart(void* self, const char* name, const char** attributes);
    static void onEnd(void* self, const char* name);
    static void onText(void* self, const char* text, int size);
    static void onDoctype(void* self, const char*, const char*, const char*, int);
    static void onComment(void* self, const char*);
    static void onInstruction(void* self, const char*, const char*);
    static void onSection(void* self);
    static void onOther(void* self, const char*, int);
    void caught();

    Source m_source;
    Handler& m_handler;
    XML_ParserStruct* m_parser = nullptr;
    qsizetype m_chunk;
    bool m_suspended = false;
    bool m_finalGiven = false;
    bool m_ended = false;
    bool m_broken = false;
    bool m_stopped = false;
    bool m_sourceFailed = false;
    Bound m_bound = Bound::None;
    std::exception_ptr m_thrown;
    qint64 m_fed = 0;        // bytes given to the parser
    qint64 m_markEnd = 0;    // where the last element tag or character data seen ends
    // A tag or character data was seen after m_markEnd was last set: it ends where expat has read
    // up to, until another piece comes.
    bool m_markPending = false;
    // Each piece measured as it comes: the bytes given since m_markEnd may hold one too long.
    bool m_measure = false;
    bool m_heed = false;   // m_broken or m_measure: each piece looked at before it is given
    qint64 m_textRun = 0;    // bytes of the run of character data going on
    // Open elements: the namespaces each declared; the prefixes in scope and the depth declaring each.
    int m_depth = 0;
    int m_namespaces = 0;
    // (0 once it is closed: an element opened without declaring any leaves it so).
    int m_declared[kMaxDepth] = {};
    // Where each open element's name starts without its prefix, and its length: its end tag is
    // the same name.
    struct LocalName {
        int from;
        int size;
    };
    LocalName m_open[kMaxDepth] = {};
    std::string m_prefixes[kMaxNamespaces];
    int m_prefixDepths[kMaxNamespaces] = {};
    int m_prefixCount = 0;
};

// The name without its prefix; whether it has one.
inline QByteArrayView ByteXml::localName(const char* qualified, bool& prefixed)
{
    const char* local = qualified;
    const char* c = qualified;
    for (; *c; ++c)
        if (*c == ':')
            local = c + 1;
    prefixed = local != qualified;
    return QByteArrayView(local, c - local);
}

inline bool ByteXml::opens(const char* name, const char** attributes, QByteArrayView& local)
{
    if (m_heed && !heeded())
        return false;
    m_markPending = true;
    bool prefixed = false;
    local = localName(name, prefixed);
    int count = 0;
    int declared = 0;
    for (; const char* a = attributes[2 * count]; ++count) {
        if (a[1] == 0) {   // a one-letter name, as a sheet's cells have
            prefixed |= a[0] == ':';
            continue;
        }
        if (a[0] == 'x' && std::strncmp(a, "xmlns", 5) == 0 && (a[5] == 0 || a[5] == ':')) {
            ++declared;
            continue;
        }
        if (!prefixed)
            prefixed = std::strchr(a, ':') != nullptr;
    }
    if (count > kMaxAttributes || m_depth == kMaxDepth || declared || prefixed)
        return opensFurther(name, attributes, count, declared, prefixed, local);
    m_textRun = 0;
    m_open[m_depth++] = {int(local.data() - name), int(local.size())};
    return true;
}

// What opens() does for an element whose name and attributes' names have no prefix, and whose
// attributes' names do not begin with 'x' (as "xmlns" does), while no bound is near: false, having
// done nothing, for any other.
inline bool ByteXml::opensPlainly(const char* name, const char** attributes, QByteArrayView& local)
{
    if (m_heed || m_depth == kMaxDepth)
        return false;
    const char* end = name;
    for (; *end; ++end)
        if (*end == ':')
            return false;
    int count = 0;
    for (; const char* a = attributes[2 * count]; ++count) {
        if (a[0] == 'x' || a[0] == ':')   // xmlns, xml:space, x14ac:...
            return false;
        for (const char* c = a + 1; *c; ++c)
            if (*c == ':')
                return false;
    }
    if (count > kMaxAttributes)
        return false;
    m_markPending = true;
    m_textRun = 0;
    local = QByteArrayView(name, end - name);
    m_open[m_depth++] = {0, int(end - name)};
    return true;
}

inline bool ByteXml::closes(const char* name, QByteArrayView& local)
{
    if (m_heed && !heeded())
        return false;
    m_markPending = true;
    m_textRun = 0;
    const int depth = --m_depth;
    if (m_declared[depth])
        closesFurther(depth);
    local = QByteArrayView(name + m_open[depth].from, m_open[depth].size);
    return true;
}

inline bool ByteXml::takesText(int size)
{
    if (m_heed && !heeded())
        return false;
    m_markPending = true;
    if (m_textRun + size > kMaxRun) {
        breakOff(Bound::LongText);
        return false;
    }
    m_textRun += size;
    return true;
}

} // namespace platform
