#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <string>
#include <vector>

struct XML_ParserStruct;

namespace platform {

// An XML document read from its bytes, one piece at a time, for the large parts of a workbook:
// elements, their attributes and character data; comments and processing instructions are
// passed over. The document is parsed by expat (UTF-8, UTF-16, ISO-8859-1 and US-ASCII as it
// reads them; another single-byte encoding the declaration names is read through Qt's table of
// it), which checks it is well-formed. On top: a document type declaration is refused (workbooks
// never carry one, and no entity can be declared without it), namespace prefixes must be
// declared, and these bounds: a text run or a piece of markup of more than `kMaxRun` bytes, a
// tag of more than `kMaxAttributes` attributes, elements nested more than `kMaxDepth`, more than
// `kMaxNamespaces` namespaces declared by the open elements.
class ByteXml {
public:
    // Fills `into` with up to `max` bytes of the document: the bytes given, 0 at its end, -1 when
    // it cannot be read further.
    using Source = std::function<qint64(char* into, qint64 max)>;

    static constexpr qint64 kMaxRun = qint64(1) << 20;
    static constexpr int kMaxAttributes = 128;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNamespaces = 64;

    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };
    enum class Bound { None, LongText, LongMarkup, Attributes, Depth, Namespaces };

    // `buffer`: the bytes given to the parser at once (at least kMinChunk).
    static constexpr qsizetype kMinChunk = 4096;
    explicit ByteXml(Source source, qsizetype buffer = qsizetype(256) << 10);
    ~ByteXml();
    ByteXml(const ByteXml&) = delete;
    ByteXml& operator=(const ByteXml&) = delete;

    // The next piece: an empty element gives its start, then its end. Character data between
    // two tags comes as one piece.
    Token next();
    Token token() const { return m_token; }
    bool atEnd() const { return m_token == EndDocument || m_token == Invalid; }
    // After a StartElement or EndElement: the element's name without its prefix.
    QByteArrayView name() const { return m_name; }
    bool isName(const char* local) const { return m_name == QByteArrayView(local); }
    // After a StartElement: the value of the attribute of that qualified name, entities replaced
    // and blanks made spaces, empty when it has none; `found` tells an empty value from none.
    QByteArrayView rawAttribute(QByteArrayView qualifiedName, bool* found = nullptr) const;
    QByteArray attribute(QByteArrayView qualifiedName) const { return rawAttribute(qualifiedName).toByteArray(); }
    // After Characters: the text, entities replaced and line ends made "\n".
    QByteArrayView text() const { return m_text; }
    int depth() const { return m_depth; }   // elements open

    // The text of the element whose start was read last, its first `limit` characters: the rest
    // is passed over. An element inside it is an error.
    QString elementText(qsizetype limit);
    // The same as UTF-8 bytes: at most 3 * limit of them, which hold `limit` characters at least.
    void elementBytes(QByteArray& into, qsizetype limit);
    // Passes over the rest of the element whose start was read last.
    void skipElement();

    bool hasError() const { return m_token == Invalid; }
    Bound passed() const { return m_bound; }
    // The source said it could not be read further.
    bool sourceFailed() const { return m_sourceFailed; }

private:
    // A piece parsed and not yet given: its name, attributes and text lie in m_bytes.
    struct Piece {
        Token token;
        int depth;        // elements open once it is given
        qsizetype at;     // name or text
        qsizetype size;
        int attributes;   // index of the first in m_attributeSpans, and how many
        int count;
    };
    struct Span {
        qsizetype at;
        qsizetype size;
    };
    bool parseMore();
    void stop(Bound bound);
    bool markupWithin(qint64 at);
    void closeText();
    static void onStart(void* self, const char* name, const char** attributes);
    static void onEnd(void* self, const char* name);
    static void onText(void* self, const char* text, int size);
    static void onDoctype(void* self, const char*, const char*, const char*, int);
    bool prefixDeclared(QByteArrayView qualifiedName) const;

    Source m_source;
    XML_ParserStruct* m_parser = nullptr;
    qsizetype m_chunk;
    // Parsed and not yet given.
    std::vector<Piece> m_pieces;
    size_t m_nextPiece = 0;
    std::string m_bytes;
    std::vector<Span> m_attributeSpans;   // name, value, name, value...
    bool m_textOpen = false;   // the last piece is character data that may go on
    bool m_parsedAll = false;
    bool m_broken = false;     // the parse stopped with an error: given after the pieces before it
    bool m_sourceFailed = false;
    Bound m_bound = Bound::None;
    qint64 m_fed = 0;          // bytes given to the parser
    qint64 m_markEnd = 0;      // where the last element tag or character data seen ends
    // The parse's state: open elements' names, namespaces declared by each, prefixes in scope.
    std::string m_names;
    std::vector<std::pair<size_t, int>> m_open;
    int m_namespaces = 0;
    std::vector<std::pair<std::string, int>> m_prefixes;   // declared prefix, depth declaring it
    // The piece given last.
    Token m_token = StartElement;
    QByteArrayView m_name;
    QByteArrayView m_text;
    const Span* m_givenAttributes = nullptr;
    int m_givenCount = 0;
    int m_depth = 0;
};

} // namespace platform
