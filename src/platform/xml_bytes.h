#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QStringDecoder;

namespace platform {

// An XML document read straight from its bytes, one piece at a time, for the large parts of a
// workbook: elements, their attributes and character data; comments and processing instructions
// are passed over. A document in another encoding than UTF-8 (a byte order mark or its
// declaration tells) is read through Qt's decoder. It is checked as it is read: names of end tags
// matching their start tags, attributes once each, quoted values, known entities and character
// references, characters XML allows, valid UTF-8, one root element, namespace prefixes declared.
// A document type declaration is refused (workbooks never carry one). Bounds: a text run or a
// piece of markup of more than `kMaxRun` bytes, a tag of more than `kMaxAttributes` attributes,
// elements nested more than `kMaxDepth`, more than `kMaxNamespaces` namespaces declared by the
// open elements.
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

    // `buffer`: the bytes read at once (a piece longer than that grows it).
    explicit ByteXml(Source source, qsizetype buffer = qsizetype(256) << 10);
    ~ByteXml();
    ByteXml(const ByteXml&) = delete;
    ByteXml& operator=(const ByteXml&) = delete;

    // The next piece: an empty element gives its start, then its end.
    Token next();
    Token token() const { return m_token; }
    bool atEnd() const { return m_token == EndDocument || m_token == Invalid; }
    // After a StartElement or EndElement: the element's name without its prefix.
    QByteArrayView name() const { return m_name; }
    bool isName(const char* local) const { return m_name == QByteArrayView(local); }
    // After a StartElement: the attribute of that qualified name as written (entities not
    // replaced), empty when it has none; `found` tells an empty value from none.
    QByteArrayView rawAttribute(QByteArrayView qualifiedName, bool* found = nullptr) const;
    // The same with its entities replaced and its blanks made spaces.
    QByteArray attribute(QByteArrayView qualifiedName) const;
    // After Characters: the text, entities replaced and line ends made "\n".
    QByteArrayView text();
    int depth() const { return int(m_open.size()); }   // elements open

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
    enum class Step { Done, Skip, More, Bad };
    Step scan();
    Step scanText(qsizetype from);
    Step scanMarkup(qsizetype from);
    Step scanStartTag(qsizetype from);
    Step scanEndTag(qsizetype from);
    bool fill();
    bool fillDecoded(char* into, qint64 max, qint64& got);
    bool sniffEncoding();
    bool validUtf8(const char* bytes, qint64 n);
    bool decode(QByteArrayView raw, QByteArray& into, bool attribute) const;
    bool prefixDeclared(QByteArrayView qualifiedName) const;
    Token fail(Bound bound = Bound::None);

    Source m_source;
    std::unique_ptr<QStringDecoder> m_decoder;   // for a document in another encoding
    QByteArray m_decoded;                       // its bytes as UTF-8, not yet given
    qsizetype m_decodedAt = 0;
    std::vector<char> m_buffer;
    qsizetype m_at = 0;    // where the next piece starts
    qsizetype m_end = 0;   // bytes held
    bool m_eof = false;
    bool m_started = false;
    bool m_sourceFailed = false;
    int m_utf8Pending = 0;   // continuation bytes still due at the end of what was read
    Token m_token = StartElement;
    Bound m_bound = Bound::None;
    bool m_pendingEnd = false;   // an empty element's end is next
    bool m_rootDone = false;
    // The piece read last: its name, its attributes (qualified name, raw value), its text.
    QByteArrayView m_name;
    struct Attribute {
        QByteArrayView name;
        QByteArrayView value;
    };
    std::vector<Attribute> m_attributes;
    QByteArrayView m_rawText;
    bool m_textPlain = true;   // no entity, no carriage return, not a character data section
    bool m_textSection = false;
    QByteArray m_text;
    // The open elements' qualified names, one after the other, and where each starts; the
    // namespaces each declared.
    std::string m_names;
    std::vector<std::pair<size_t, int>> m_open;
    int m_namespaces = 0;
    std::vector<std::pair<std::string, int>> m_prefixes;   // declared prefix, depth declaring it
};

} // namespace platform
