// Reading the first sheet of an .xlsx workbook: a zip of XML parts, each streamed with a cap.
#include "platform/spreadsheet.h"
#include "platform/xml_bytes.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace platform {

namespace {

// Markup comes at least this often in any part a workbook program writes: a longer run of text,
// or a longer tag, comment or other piece of markup, is a damaged (or hostile) part, never held
// whole in memory.
constexpr qint64 kMaxTextRun = qint64(1) << 20;
// The attributes of one tag at most (a workbook program writes a few dozen): the XML reader
// compares each attribute of a tag with every other.
constexpr int kMaxAttributes = 128;
// Elements nested at most this deep (a sheet nests seven): the XML reader holds every open one.
constexpr int kMaxDepth = 64;
// Namespaces declared at most by the open elements (a workbook program declares about ten): the
// XML reader looks each prefix up among all of them.
constexpr int kMaxNamespaces = 64;

enum class PartFailure { None, TooLarge, LongText, LongMarkup, Attributes, Damaged, Memory };

// An entry of the zip read with a cap: fails once more than `cap` unpacked bytes come out of it.
class CappedEntry {
public:
    CappedEntry(zip_file_t* file, qint64 cap)
        : m_file(file), m_cap(cap)
    {
    }
    ~CappedEntry()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    CappedEntry(const CappedEntry&) = delete;
    CappedEntry& operator=(const CappedEntry&) = delete;
    PartFailure failure() const { return m_failure; }
    // Up to `max` bytes: the bytes given, 0 at the end, -1 once it fails.
    qint64 read(char* into, qint64 max)
    {
        if (m_failure != PartFailure::None || !m_file)
            return -1;
        const zip_int64_t got = zip_fread(m_file, into, zip_uint64_t(max));
        if (got < 0) {
            // The unpacking's own memory running out is no damage of the workbook.
            m_failure = zip_error_code_zip(zip_file_get_error(m_file)) == ZIP_ER_MEMORY ? PartFailure::Memory
                                                                                         : PartFailure::Damaged;
            return -1;
        }
        m_read += got;
        if (m_read > m_cap) {
            m_failure = PartFailure::TooLarge;
            return -1;
        }
        return got;
    }
    void fail(PartFailure failure) { m_failure = failure; }

private:
    zip_file_t* m_file;
    qint64 m_cap;
    qint64 m_read = 0;
    PartFailure m_failure = PartFailure::None;
};

// One entry of the zip read a piece at a time: fails once more than `cap` unpacked bytes, a text
// run or piece of markup past kMaxTextRun, or a tag of more than kMaxAttributes attributes come
// out of it. The markup is told apart as it passes (tags, quoted values, comments, character
// data sections, processing instructions, declarations), before the XML reader takes it.
class ZipPartDevice : public QIODevice {
public:
    ZipPartDevice(zip_file_t* file, qint64 cap)
        : m_entry(file, cap)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    PartFailure failure() const { return m_entry.failure(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 got = m_entry.read(data, maxSize);
        for (qint64 i = 0; i < got; ++i) {
            if (!scan(data[i]))
                return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class Lex { Text, Open, Tag, Quoted, EndTag, Bang, CommentStart, Comment, Section, Declaration, Instruction };

    // One more byte of the part: false once it passes a bound (m_failure tells which).
    bool scan(char c)
    {
        if (c == '\0')   // the other half of a UTF-16 character
            return true;
        ++m_run;
        switch (m_lex) {
        case Lex::Text:
            if (c == '<')
                startMarkup(Lex::Open);
            break;
        case Lex::Open:
            if (c == '!')
                m_lex = Lex::Bang;
            else if (c == '?')
                m_lex = Lex::Instruction;
            else if (c == '/')
                m_lex = Lex::EndTag;
            else {
                m_lex = Lex::Tag;
                m_attributes = 0;
                return scanTag(c);
            }
            break;
        case Lex::Tag:
            return scanTag(c);
        case Lex::Quoted:
            if (c == m_quote)
                m_lex = Lex::Tag;
            break;
        case Lex::EndTag:
            if (c == '>')
                endMarkup();
            break;
        case Lex::Bang:   // "<!": a comment, a character data section or a declaration
            m_lex = c == '-' ? Lex::CommentStart : c == '[' ? Lex::Section : Lex::Declaration;
            m_marks = 0;
            break;
        case Lex::CommentStart:
            m_lex = c == '-' ? Lex::Comment : Lex::Declaration;
            break;
        case Lex::Comment:   // up to "-->"
            if (c == '>' && m_marks >= 2)
                endMarkup();
            else
                m_marks = c == '-' ? m_marks + 1 : 0;
            break;
        case Lex::Section:   // up to "]]>"
            if (c == '>' && m_marks >= 2)
                endMarkup();
            else
                m_marks = c == ']' ? m_marks + 1 : 0;
            break;
        case Lex::Declaration:   // up to a '>' outside its [internal subset]
            if (c == '[')
                ++m_marks;
            else if (c == ']')
                --m_marks;
            else if (c == '>' && m_marks <= 0)
                endMarkup();
            break;
        case Lex::Instruction:   // up to "?>"
            if (c == '>' && m_marks == 1)
                endMarkup();
            else
                m_marks = c == '?' ? 1 : 0;
            break;
        }
        if (m_run > kMaxTextRun) {
            m_entry.fail(m_lex == Lex::Text ? PartFailure::LongText : PartFailure::LongMarkup);
            return false;
        }
        return true;
    }

    bool scanTag(char c)
    {
        if (c == '"' || c == '\'') {
            m_quote = c;
            m_lex = Lex::Quoted;
        } else if (c == '=' && ++m_attributes > kMaxAttributes) {
            m_entry.fail(PartFailure::Attributes);
            return false;
        } else if (c == '>') {
            endMarkup();
        }
        return true;
    }
    void startMarkup(Lex lex)
    {
        m_lex = lex;
        m_run = 1;
    }
    void endMarkup()
    {
        m_lex = Lex::Text;
        m_run = 0;
    }

    CappedEntry m_entry;
    qint64 m_run = 0;   // bytes of the text run or the piece of markup being read
    Lex m_lex = Lex::Text;
    char m_quote = 0;
    int m_attributes = 0;
    int m_marks = 0;
};

// A part's XML, read through step(): elements nested deeper than kMaxDepth, or declaring more
// than kMaxNamespaces namespaces between them, stop the reading with an error (passed() tells),
// before the reader takes another tag.
class PartXml : public QXmlStreamReader {
public:
    explicit PartXml(QIODevice* device)
        : QXmlStreamReader(device)
    {
    }
    TokenType step()
    {
        const TokenType token = readNext();
        if (token == StartElement) {
            const int declared = int(namespaceDeclarations().size());
            if (m_depth == kMaxDepth || m_namespaces + declared > kMaxNamespaces) {
                m_passed = m_depth == kMaxDepth ? Bound::Depth : Bound::Namespaces;
                raiseError(QStringLiteral("bound passed"));
                return Invalid;
            }
            m_declared[size_t(m_depth++)] = declared;
            m_namespaces += declared;
        } else if (token == EndElement && m_depth > 0) {
            m_namespaces -= m_declared[size_t(--m_depth)];
        }
        return token;
    }
    enum class Bound { None, Depth, Namespaces };
    Bound passed() const { return m_passed; }
    int depth() const { return m_depth; }   // elements open
private:
    int m_depth = 0;
    int m_namespaces = 0;
    std::array<int, kMaxDepth> m_declared {};   // by each open element
    Bound m_passed = Bound::None;
};

// The shared texts of a workbook, held once, as UTF-8, one after another in blocks, each found by
// where it starts: it ends where the next one starts, or where its block's texts end. Reading a
// text's place and length touches the places only, never its bytes. What it holds (blocks and
// places) never passes kMaxHeld, nor its texts kMaxCount (eight columns of a full sheet, each
// cell a text of its own: more takes seconds only to read).
class SharedTexts {
public:
    static constexpr qint64 kMaxHeld = qint64(160) << 20;
    static constexpr qsizetype kMaxCount = qsizetype(8) * kSheetMaxRows;

    // False, holding nothing more, when the text does not fit in kMaxHeld.
    bool add(const QString& text) { return addUtf8(text.toUtf8()); }
    bool addUtf8(QByteArrayView bytes)
    {
        if (m_count % kPlacesChunk == 0) {
            if (!reserve(kPlacesChunk * qint64(sizeof(quint32))))
                return false;
            m_places.push_back(std::make_unique_for_overwrite<quint32[]>(size_t(kPlacesChunk)));
        }
        // Each text starts inside its block, an empty one too.
        if (m_used + std::max<qsizetype>(bytes.size(), 1) > kBlock) {
            if (!reserve(kBlock))
                return false;
            if (!m_blocks.empty())
                m_blockEnds.push_back(quint32((m_blocks.size() - 1) * kBlock + m_used));
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(kBlock)));
            m_used = 0;
        }
        if (!bytes.isEmpty())
            std::memcpy(m_blocks.back().get() + m_used, bytes.constData(), size_t(bytes.size()));
        place(m_count) = quint32((m_blocks.size() - 1) * kBlock + m_used);
        m_used += bytes.size();
        ++m_count;
        return true;
    }
    qsizetype count() const { return m_count; }
    // Its UTF-8, held as long as the table.
    QByteArrayView bytes(qsizetype index) const
    {
        const quint32 from = place(index);
        const size_t block = from / kBlock;
        quint32 to;
        if (index + 1 < m_count) {
            to = place(index + 1);
            if (to / kBlock != block)   // the next text began a block: this one ends its own
                to = m_blockEnds[block];
        } else {
            to = quint32(block * kBlock + size_t(m_used));
        }
        return QByteArrayView(m_blocks[block].get() + from % kBlock, qsizetype(to - from));
    }

private:
    // A text (at most 32,768 characters: 98,304 bytes) never straddles two blocks.
    static constexpr qsizetype kBlock = qsizetype(1) << 20;
    static constexpr qsizetype kPlacesChunk = 16384;

    bool reserve(qint64 bytes)
    {
        if (m_held + bytes > kMaxHeld)
            return false;
        m_held += bytes;
        return true;
    }
    quint32& place(qsizetype index) const
    {
        return m_places[size_t(index / kPlacesChunk)][size_t(index % kPlacesChunk)];
    }

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<quint32> m_blockEnds;   // where the texts of each full block end
    std::vector<std::unique_ptr<quint32[]>> m_places;
    qsizetype m_used = kBlock;   // bytes used of the last block
    qsizetype m_count = 0;
    qint64 m_held = 0;
};

// Texts keep characters XML cannot carry as "_xHHHH_"; "_x005F_" stands for "_" itself.
QString unescapeText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// A large part of the zip (the sheet, the shared texts) read straight from its bytes, its events
// given to `handler`: fails once more than `cap` unpacked bytes come out of it.
class FastPart {
public:
    template <typename H>
    FastPart(zip_file_t* file, qint64 cap, H& handler)
        : m_entry(file, cap), xml([this](char* into, qint64 max) { return m_entry.read(into, max); }, handler)
    {
    }
    FastPart(const FastPart&) = delete;
    FastPart& operator=(const FastPart&) = delete;
    PartFailure failure() const { return m_entry.failure(); }

private:
    CappedEntry m_entry;

public:
    ByteXml xml;
};

// Whether an element's name is that one: compared in place, this runs for every element.
template <size_t N>
bool sheetXmlNamed(QByteArrayView name, const char (&literal)[N])
{
    return name.size() == qsizetype(N - 1) && std::memcmp(name.data(), literal, N - 1) == 0;
}

// Whether UTF-8 bytes hold "_x", which may begin an escape.
bool sheetTextMayHoldEscape(QByteArrayView bytes)
{
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while ((at = static_cast<const char*>(std::memchr(at, '_', size_t(end - at)))) && ++at < end)
        if (*at == 'x')
            return true;
    return false;
}

// The UTF-8 of a string item (<si> or <is>) as its events come: its <t> elements, phonetic runs
// left out, at most 3 * (limit + 1) bytes, which hold limit + 1 characters.
class StringItemBytes {
public:
    explicit StringItemBytes(qsizetype limit = SheetReader::kMaxCellText)
        : m_cap(3 * (limit + 1)), m_bytes(std::make_unique_for_overwrite<char[]>(size_t(m_cap)))
    {
    }
    void clear()
    {
        m_size = 0;
        m_phonetic = 0;
        m_inText = false;
    }
    // False for an element inside a <t>: character data was expected.
    bool start(QByteArrayView name)
    {
        if (m_inText)
            return false;
        if (sheetXmlNamed(name, "rPh"))
            ++m_phonetic;
        else if (sheetXmlNamed(name, "t") && m_phonetic == 0)
            m_inText = true;
        return true;
    }
    void end(QByteArrayView name)
    {
        if (m_inText)
            m_inText = false;
        else if (sheetXmlNamed(name, "rPh"))
            --m_phonetic;
    }
    void characters(QByteArrayView bytes)
    {
        if (!m_inText)
            return;
        const qsizetype n = std::min(bytes.size(), m_cap - m_size);
        std::memcpy(m_bytes.get() + m_size, bytes.data(), size_t(n));
        m_size += n;
    }
    QByteArrayView text() const { return QByteArrayView(m_bytes.get(), m_size); }

private:
    qsizetype m_cap;
    std::unique_ptr<char[]> m_bytes;   // m_cap of them
    qsizetype m_size = 0;
    int m_phonetic = 0;
    bool m_inText = false;
};

// The text of such bytes: limit + 1 characters at most, escapes replaced.
QString stringItemText(QByteArrayView bytes, qsizetype limit = SheetReader::kMaxCellText)
{
    return unescapeText(QString::fromUtf8(bytes).left(limit + 1));
}

// The characters (UTF-16 units) of valid UTF-8: one for each byte that starts a character, two
// for one of four bytes.
qsizetype sheetUtf16Length(QByteArrayView bytes)
{
    qsizetype units = 0;
    for (const char c : bytes) {
        const auto b = quint8(c);
        units += (b & 0xC0) != 0x80;
        units += b >= 0xF0;
    }
    return units;
}

// A cell's text as written, escapes replaced; false when it is longer than a cell may be.
bool sheetTextValue(QByteArrayView bytes, SheetValue& value)
{
    if (bytes.size() <= SheetReader::kMaxCellText && !sheetTextMayHoldEscape(bytes)) {
        value = SheetValue::text(bytes);
        return true;
    }
    const QString text = stringItemText(bytes);
    if (text.size() > SheetReader::kMaxCellText)
        return false;
    value = SheetValue::text(text.toUtf8());
    return true;
}

// A whole number written plainly, read at once; anything else by Qt's reading of it.
template <typename Number>
Number sheetWholeNumber(QByteArrayView bytes, bool& ok)
{
    // Up to nine digits, as a shared text's index is written, need no more than this.
    if (size_t(bytes.size()) - 1 < 9) {
        unsigned digits = 0;
        const char* c = bytes.data();
        const char* end = c + bytes.size();
        for (unsigned d; c != end && (d = unsigned(*c) - '0') <= 9; ++c)
            digits = digits * 10 + d;
        if (c == end) {
            ok = true;
            return Number(digits);
        }
    }
    Number n = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, err] = std::from_chars(bytes.data(), end, n);
    if (err == std::errc() && stop == end && !bytes.isEmpty()) {
        ok = true;
        return n;
    }
    if constexpr (sizeof(Number) == sizeof(int))
        return bytes.trimmed().toInt(&ok);
    else
        return bytes.trimmed().toLongLong(&ok);
}

// An attribute's whole number (a row's number, a style index): up to nine plain digits read
// in place, anything else as sheetWholeNumber reads it.
int sheetAttributeNumber(const char* text, bool& ok)
{
    int n = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9' && c - text < 9; ++c)
        n = n * 10 + (*c - '0');
    ok = *c == 0;
    return ok ? n : sheetWholeNumber<int>(QByteArrayView(text), ok);
}

// Whether the number a cell holds reads at once: plain digits with a point and an exponent, as
// workbook programs write them. Anything else goes to the reading of the C locale.
bool quickNumber(QByteArrayView raw, double& number)
{
    const char* end = raw.data() + raw.size();
    const auto [stop, err] = std::from_chars(raw.data(), end, number);
    return err == std::errc() && stop == end && !raw.isEmpty();
}

// Whether a number format shows a date or a time: built-in formats 14-22, 27-36, 45-47, 50-58,
// or a format whose first section holds a day, month, year, hour or second outside quoted
// text, escapes and [colour] parts.
bool isDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char(';')) {
            break;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// Column letters and row digits of a reference ("AB12"), without the regular expression the
// public form uses: this runs for every cell.
bool quickPosition(QByteArrayView reference, int& row, int& column)
{
    qsizetype i = 0;
    column = 0;
    while (i < reference.size() && i < 3) {
        char c = reference[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == reference.size() || i + 7 < reference.size())
        return false;
    row = 0;
    for (; i < reference.size(); ++i) {
        const char c = reference[i];
        if (c < '0' || c > '9')
            return false;
        row = row * 10 + (c - '0');
    }
    return row > 0;
}

// The same for a cell's reference as expat gives it, ended by a NUL.
bool quickPosition(const char* at, int& row, int& column)
{
    column = 0;
    int letters = 0;
    for (; letters < 3; ++letters, ++at) {
        char c = *at;
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
    }
    if (letters == 0)
        return false;
    row = 0;
    int digits = 0;
    for (; *at; ++at, ++digits) {
        if (digits == 7 || *at < '0' || *at > '9')
            return false;
        row = row * 10 + (*at - '0');
    }
    return digits > 0 && row > 0;
}

// Whether a NUL-ended value is that one.
template <size_t N>
bool sheetValueIs(const char* value, const char (&literal)[N])
{
    return std::memcmp(value, literal, N) == 0;
}

// "8.388.608"
QString withThousands(qint64 n)
{
    QString text = QString::number(n);
    for (qsizetype at = text.size() - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char('.'));
    return text;
}

} // namespace

struct SheetReader::Impl {
    QString path;
    int lastColumn = kSheetMaxColumns;
    zip_t* zip = nullptr;
    QString error;
    QString sheetPart;
    // Held as long as a row given points into it.
    std::shared_ptr<SharedTexts> shared = std::make_shared<SharedTexts>();
    std::vector<bool> dateStyles;       // by cell style
    bool date1904 = false;
    std::unique_ptr<FastPart> sheet;
    int lastRow = 0;
    int rowsHint = 0;   // the last row of the sheet's <dimension>
    bool ended = false;
    // Why a handler stopped the reading of a part; the part is let go once its parse returns.
    QString halted;

    // The shared texts' events: each <si> added to `shared`.
    struct SharedEvents final : ByteXml::Handler {
        explicit SharedEvents(Impl& d)
            : d(d)
        {
        }
        void startElement(QByteArrayView name, const ByteXml::Attributes& attributes) override;
        void endElement(QByteArrayView name) override;
        void characters(QByteArrayView text) override;
        Impl& d;
        ByteXml* xml = nullptr;
        StringItemBytes item;
        int itemDepth = 0;   // of the <si> being read, 0 outside one
    };
    // The sheet's events: the cells of each row into `row`, the parse paused at the end of a row
    // that has any.
    struct SheetEvents final : ByteXml::Handler {
        explicit SheetEvents(Impl& d)
            : d(d)
        {
        }
        void startElement(QByteArrayView name, const ByteXml::Attributes& attributes) override;
        void endElement(QByteArrayView name) override;
        void characters(QByteArrayView text) override;
        void startCell(ByteXml::Attributes attributes);
        void startRow(ByteXml::Attributes attributes);
        void readDimension(ByteXml::Attributes attributes);
        void endCell();
        void halt(const QString& why);
        // The rarer cases, kept out of the functions every cell runs.
        void haltMisplaced(int refRow, int refColumn);
        void haltColumns();
        void haltShared();
        void haltLong();
        void dropCell(const QString& why);
        bool slowNumber(SheetCell& cell, bool quick, double number, bool& isText);
        void reset()
        {
            inRow = false;
            column = 0;
            skipDepth = cellDepth = itemDepth = 0;
            inValue = false;
        }
        Impl& d;
        ByteXml* xml = nullptr;
        SheetRowCells* row = nullptr;
        bool rowReady = false;
        bool inRow = false;
        int column = 0;
        int skipDepth = 0;   // of an element passed over with all it holds, 0 when none
        int cellDepth = 0;   // of the <c> being read, 0 outside one
        int itemDepth = 0;   // of its <is>, 0 outside one
        bool inValue = false;   // in its <v>
        // The cell being read: its type and style, its value as written, or its text.
        enum class Type { Number, Shared, String, Error, Boolean, Other } type = Type::Number;
        bool numberType = true;   // no type, or "n"
        bool styled = false;
        int style = 0;
        bool hasValue = false;
        // Its value as written: the first kRawCap bytes, which hold kMaxCellText + 1 characters.
        static constexpr qsizetype kRawCap = 3 * (kMaxCellText + 1);
        std::unique_ptr<char[]> rawBytes = std::make_unique_for_overwrite<char[]>(size_t(kRawCap));
        qsizetype rawSize = 0;
        QByteArrayView raw() const { return QByteArrayView(rawBytes.get(), rawSize); }
        SheetValue itemValue;   // of its <is>
        bool itemWithin = true;   // not longer than a cell may be
        bool hasItem = false;
        bool hasFormula = false;   // its <f>
        StringItemBytes item;
    };
    SharedEvents sharedEvents {*this};
    SheetEvents sheetEvents {*this};

    ~Impl()
    {
        sheet.reset();
        if (zip)
            zip_discard(zip);
    }

    bool fail(const QString& why)
    {
        if (error.isEmpty())
            error = QStringLiteral("No se puede leer el libro %1: %2").arg(path, why);
        sheet.reset();
        return false;
    }

    // An entry of the zip; nullptr when it has no such entry.
    zip_file_t* entry(const QString& name) const
    {
        zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        // A part that could not be opened for want of memory is not a missing part.
        if (!file && zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_MEMORY)
            throw std::bad_alloc();
        return file;
    }
    // A part of the zip as a device; nullptr when the zip has no such entry.
    std::unique_ptr<ZipPartDevice> part(const QString& name, qint64 cap) const
    {
        zip_file_t* file = entry(name);
        return file ? std::make_unique<ZipPartDevice>(file, cap) : nullptr;
    }
    // A large part read from its bytes; nullptr when the zip has no such entry.
    template <typename H>
    std::unique_ptr<FastPart> fastPart(const QString& name, qint64 cap, H& handler) const
    {
        zip_file_t* file = entry(name);
        return file ? std::make_unique<FastPart>(file, cap, handler) : nullptr;
    }

    // What went wrong with a part once its XML stops: false after telling it.
    bool partRead(const ZipPartDevice& device, const PartXml& xml, const QString& name, qint64 cap,
                  bool brokenXmlFails)
    {
        PartXml::Bound bound = xml.passed();
        return partEnded(device.failure(), bound == PartXml::Bound::Depth ? ByteXml::Bound::Depth
                                           : bound == PartXml::Bound::Namespaces ? ByteXml::Bound::Namespaces
                                                                                 : ByteXml::Bound::None,
                         xml.hasError(), name, cap, brokenXmlFails);
    }
    bool partRead(const FastPart& part, const QString& name, qint64 cap)
    {
        if (part.xml.sourceFailed() || part.failure() != PartFailure::None)
            return partEnded(part.failure(), ByteXml::Bound::None, true, name, cap, true);
        switch (part.xml.passed()) {
        case ByteXml::Bound::LongText:
            return partEnded(PartFailure::LongText, ByteXml::Bound::None, true, name, cap, true);
        case ByteXml::Bound::LongMarkup:
            return partEnded(PartFailure::LongMarkup, ByteXml::Bound::None, true, name, cap, true);
        case ByteXml::Bound::Attributes:
            return partEnded(PartFailure::Attributes, ByteXml::Bound::None, true, name, cap, true);
        default:
            return partEnded(PartFailure::None, part.xml.passed(), part.xml.hasError(), name, cap, true);
        }
    }
    bool partEnded(PartFailure failure, ByteXml::Bound bound, bool xmlError, const QString& name, qint64 cap,
                   bool brokenXmlFails)
    {
        switch (failure) {
        case PartFailure::TooLarge:
            return fail(QStringLiteral("la parte %1 ocupa más de %2 MB sin comprimir: es más de lo que se puede leer.")
                            .arg(name)
                            .arg(cap >> 20));
        case PartFailure::LongText:
            return fail(QStringLiteral("la parte %1 tiene un texto más largo de lo que cabe en una celda.").arg(name));
        case PartFailure::LongMarkup:
            return fail(QStringLiteral("el libro está dañado: la parte %1 tiene una etiqueta de más de %2 MB.")
                            .arg(name)
                            .arg(kMaxTextRun >> 20));
        case PartFailure::Attributes:
            return fail(QStringLiteral("el libro está dañado: la parte %1 tiene una etiqueta de más de %2 atributos.")
                            .arg(name)
                            .arg(kMaxAttributes));
        case PartFailure::Damaged:
            return fail(QStringLiteral("el libro está dañado (%1).").arg(name));
        case PartFailure::Memory:
            throw std::bad_alloc();
        case PartFailure::None:
            break;
        }
        if (bound == ByteXml::Bound::Depth)
            return fail(QStringLiteral("el libro está dañado: la parte %1 anida sus elementos más de %2 niveles.")
                            .arg(name)
                            .arg(kMaxDepth));
        if (bound == ByteXml::Bound::Namespaces)
            return fail(QStringLiteral("el libro está dañado: la parte %1 declara más de %2 espacios de nombres.")
                            .arg(name)
                            .arg(kMaxNamespaces));
        if (brokenXmlFails && xmlError)
            return fail(name == sheetPart ? QStringLiteral("la hoja está dañada.")
                                          : QStringLiteral("el libro está dañado (%1).").arg(name));
        return true;
    }

    static qint64 sheetCap() { return kMaxSheetBytes; }
    bool open();
    bool openSheet();
    bool readShared();
    bool readStyles();
    QString firstSheetPart();
    bool next(SheetRowCells& row);
};

bool SheetReader::Impl::open()
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("no existe o no es un libro de Excel (.xlsx)."));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("no es un fichero sino una carpeta, una tubería u otro fichero especial."));
    }
    char head[4] = {};
    const bool old = ::pread(fd, head, 4, 0) == 4 && QByteArray(head, 4) == QByteArray("\xD0\xCF\x11\xE0", 4);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int err = 0;
    zip = zip_fdopen(fd, ZIP_RDONLY, &err);
    if (!zip) {
        ::close(fd);
        if (err == ZIP_ER_MEMORY)
            throw std::bad_alloc();
        if (old)
            return fail(QStringLiteral("es un libro de Excel antiguo (.xls). Guárdelo como libro de Excel (.xlsx) "
                                       "e impórtelo de nuevo."));
        return fail(QStringLiteral("no existe o no es un libro de Excel (.xlsx)."));
    }
    sheetPart = firstSheetPart();
    if (!error.isEmpty())
        return false;
    if (zip_name_locate(zip, sheetPart.toUtf8().constData(), ZIP_FL_NOCASE) < 0)
        return fail(QStringLiteral("no contiene ninguna hoja."));
    return readShared() && readStyles() && openSheet();
}

// The part of the first sheet, from the workbook and its relationships; also whether the
// workbook counts its dates from 1904.
QString SheetReader::Impl::firstSheetPart()
{
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString workbookName = QStringLiteral("xl/workbook.xml");
    const QString relsName = QStringLiteral("xl/_rels/workbook.xml.rels");
    QString id;
    if (auto workbook = part(workbookName, kMaxPartBytes)) {
        PartXml wb(workbook.get());
        while (!wb.atEnd()) {
            if (wb.step() != QXmlStreamReader::StartElement)
                continue;
            if (wb.name() == QLatin1String("workbookPr")) {
                const auto v = wb.attributes().value(QLatin1String("date1904"));
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (wb.name() == QLatin1String("sheet") && id.isEmpty()) {
                for (const auto& a : wb.attributes()) {
                    if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
                        id = a.value().toString();
                }
            }
        }
        if (!partRead(*workbook, wb, workbookName, kMaxPartBytes, false))
            return {};
    }
    auto rels = part(relsName, kMaxPartBytes);
    if (!rels || id.isEmpty())
        return fallback;
    PartXml rx(rels.get());
    QString found;
    while (!rx.atEnd() && found.isEmpty()) {
        if (rx.step() == QXmlStreamReader::StartElement && rx.name() == QLatin1String("Relationship")
            && rx.attributes().value(QLatin1String("Id")) == id) {
            const QString target = rx.attributes().value(QLatin1String("Target")).toString();
            found = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    if (!partRead(*rels, rx, relsName, kMaxPartBytes, false))
        return {};
    return found.isEmpty() ? fallback : found;
}

// The shared texts, each held once. A broken table refuses the workbook: a text it lost would
// read as another, or as an empty cell.
bool SheetReader::Impl::readShared()
{
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    auto strings = fastPart(name, kMaxSharedBytes, sharedEvents);
    if (!strings)
        return true;
    sharedEvents.xml = &strings->xml;
    sharedEvents.itemDepth = 0;
    halted.clear();
    if (!strings->xml.parse() && !halted.isEmpty())
        return fail(halted);
    return partRead(*strings, name, kMaxSharedBytes);
}

[[gnu::always_inline]] inline void SheetReader::Impl::SharedEvents::startElement(QByteArrayView name, const ByteXml::Attributes&)
{
    if (itemDepth) {
        if (!item.start(name))
            xml->fail();
        return;
    }
    if (!sheetXmlNamed(name, "si"))
        return;
    if (d.shared->count() == SharedTexts::kMaxCount) {
        d.halted = QStringLiteral("tiene más de %1 textos: es más de lo que se puede leer.")
                       .arg(withThousands(SharedTexts::kMaxCount));
        return xml->stop();
    }
    itemDepth = xml->depth();
    item.clear();
}

[[gnu::always_inline]] inline void SheetReader::Impl::SharedEvents::endElement(QByteArrayView name)
{
    if (!itemDepth)
        return;
    if (xml->depth() >= itemDepth)
        return item.end(name);
    itemDepth = 0;
    // Held as written unless it holds an escape or may be longer than a cell.
    const QByteArrayView bytes = item.text();
    const bool asWritten = bytes.size() <= kMaxCellText && !sheetTextMayHoldEscape(bytes);
    if (!(asWritten ? d.shared->addUtf8(bytes) : d.shared->add(stringItemText(bytes)))) {
        d.halted = QStringLiteral("sus textos ocupan más de %1 MB en memoria: es más de lo que se puede leer.")
                       .arg(SharedTexts::kMaxHeld >> 20);
        xml->stop();
    }
}

[[gnu::always_inline]] inline void SheetReader::Impl::SharedEvents::characters(QByteArrayView text)
{
    if (itemDepth)
        item.characters(text);
}

// The cell styles (xf of cellXfs, counted from 0) whose number format shows a date.
bool SheetReader::Impl::readStyles()
{
    const QString name = QStringLiteral("xl/styles.xml");
    auto styles = part(name, kMaxPartBytes);
    if (!styles)
        return true;
    std::map<int, QString> codes;
    PartXml xml(styles.get());
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.step();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            codes[attributes.value(QLatin1String("numFmtId")).toInt()] = attributes.value(QLatin1String("formatCode")).toString();
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            const auto code = codes.find(id);
            dateStyles.push_back(isDateFormat(id, code == codes.end() ? QString() : code->second));
        }
    }
    return partRead(*styles, xml, name, kMaxPartBytes, false);
}

bool SheetReader::Impl::openSheet()
{
    sheet.reset();
    sheet = fastPart(sheetPart, sheetCap(), sheetEvents);
    if (!sheet)
        return fail(QStringLiteral("no contiene ninguna hoja."));
    sheetEvents.xml = &sheet->xml;
    sheetEvents.reset();
    lastRow = 0;
    ended = false;
    return true;
}

void SheetReader::Impl::SheetEvents::halt(const QString& why)
{
    d.halted = QStringLiteral("la hoja está dañada (%1).").arg(why);
    xml->stop();
}

[[gnu::always_inline]] inline void SheetReader::Impl::SheetEvents::startElement(QByteArrayView name, const ByteXml::Attributes& attributes)
{
    if (skipDepth)
        return;
    if (inValue)   // character data was expected
        return xml->fail();
    if (itemDepth) {
        if (!item.start(name))
            xml->fail();
        return;
    }
    if (cellDepth) {
        if (sheetXmlNamed(name, "v")) {
            inValue = true;
            hasValue = true;
            rawSize = 0;
        } else if (sheetXmlNamed(name, "is")) {
            itemDepth = xml->depth();
            item.clear();
        } else {
            hasFormula = hasFormula || sheetXmlNamed(name, "f");
            skipDepth = xml->depth();
        }
        return;
    }
    // Cells first: they are most of a sheet.
    if (sheetXmlNamed(name, "c")) {
        if (inRow)
            startCell(attributes);
        else
            skipDepth = xml->depth();
    } else if (sheetXmlNamed(name, "row")) {
        startRow(attributes);
    } else if (!inRow && sheetXmlNamed(name, "dimension")) {
        readDimension(attributes);
    }
}

// Kept out of the handler of every element, which then needs less of its own.
[[gnu::noinline]] void SheetReader::Impl::SheetEvents::startRow(ByteXml::Attributes attributes)
{
    // Its "r": plain digits read at once, anything else as Qt reads it.
    const char* r = nullptr;
    for (int i = 0; const char* a = attributes.name(i); ++i)
        if (a[0] == 'r' && a[1] == 0) {
            r = attributes.value(i);
            break;
        }
    bool numbered = false;
    int number = 0;
    if (r && *r)
        number = sheetAttributeNumber(r, numbered);
    row->row = numbered ? number : d.lastRow + 1;
    if (row->row > kSheetMaxRows)
        return halt(QStringLiteral("tiene filas más allá de la %1, la última que cabe en una hoja").arg(withThousands(kSheetMaxRows)));
    if (row->row <= d.lastRow)
        return halt(QStringLiteral("sus filas no están en orden"));
    row->cells.clear();
    row->formulas.clear();
    inRow = true;
    column = 0;
}

[[gnu::noinline]] void SheetReader::Impl::SheetEvents::readDimension(ByteXml::Attributes attributes)
{
    // "A1:C1048576": the row of the range's last cell.
    const QByteArrayView ref = attributes.value("ref");
    int hintRow = 0, hintColumn = 0;
    if (quickPosition(ref.sliced(ref.lastIndexOf(':') + 1), hintRow, hintColumn))
        d.rowsHint = std::min(hintRow, kSheetMaxRows);
}

void SheetReader::Impl::SheetEvents::startCell(ByteXml::Attributes attributes)
{
    // Its attributes "r", "t" and "s", in one pass.
    const char* reference = nullptr;
    const char* t = nullptr;
    const char* s = nullptr;
    for (int i = 0; const char* a = attributes.name(i); ++i) {
        if (a[0] == 0 || a[1] != 0)
            continue;
        if (a[0] == 'r')
            reference = attributes.value(i);
        else if (a[0] == 't')
            t = attributes.value(i);
        else if (a[0] == 's')
            s = attributes.value(i);
    }
    int refRow = 0;
    int refColumn = 0;
    if (reference && quickPosition(reference, refRow, refColumn)) {
        if (refRow != row->row || refColumn <= column)
            return haltMisplaced(refRow, refColumn);
        column = refColumn;
    } else {
        ++column;
    }
    if (column > kSheetMaxColumns)
        return haltColumns();
    if (column > d.lastColumn) {
        skipDepth = xml->depth();
        return;
    }
    numberType = !t || !*t || sheetValueIs(t, "n");
    type = numberType     ? Type::Number
        : sheetValueIs(t, "s")   ? Type::Shared
        : sheetValueIs(t, "str") ? Type::String
        : sheetValueIs(t, "e")   ? Type::Error
        : sheetValueIs(t, "b")   ? Type::Boolean
                          : Type::Other;
    styled = false;
    style = 0;
    if (s && *s)
        style = sheetAttributeNumber(s, styled);
    cellDepth = xml->depth();
    hasValue = false;
    hasItem = false;
    hasFormula = false;
}

[[gnu::always_inline]] inline void SheetReader::Impl::SheetEvents::endElement(QByteArrayView name)
{
    const int depth = xml->depth();   // the element that ends was one deeper
    if (skipDepth) {
        if (depth < skipDepth)
            skipDepth = 0;
        return;
    }
    if (inValue) {
        inValue = false;
        return;
    }
    if (itemDepth) {
        if (depth >= itemDepth)
            return item.end(name);
        itemDepth = 0;
        itemWithin = sheetTextValue(item.text(), itemValue);
        hasItem = true;
        return;
    }
    if (cellDepth) {
        cellDepth = 0;
        return endCell();
    }
    if (inRow && sheetXmlNamed(name, "row")) {
        inRow = false;
        d.lastRow = row->row;
        if (!row->cells.empty()) {
            rowReady = true;
            xml->pause();
        }
    }
}

[[gnu::always_inline]] inline void SheetReader::Impl::SheetEvents::characters(QByteArrayView text)
{
    if (skipDepth)
        return;
    if (inValue) {
        const qsizetype n = std::min(text.size(), kRawCap - rawSize);
        std::memcpy(rawBytes.get() + rawSize, text.data(), size_t(n));
        rawSize += n;
    } else if (itemDepth) {
        item.characters(text);
    }
}

// The cell whose end was just read: its value added to the row when it has one.
void SheetReader::Impl::SheetEvents::endCell()
{
    // Its value: a text, or a number; none when it has neither <v> nor <is>. A formula without
    // its value (no <v>, or an empty one where a number goes) is noted.
    if (hasFormula && !hasItem && (!hasValue || (numberType && rawSize == 0))) {
        row->formulas.push_back(column);
        return;
    }
    if (!hasValue && !hasItem)
        return;
    SheetCell& cell = row->cells.emplace_back();
    cell.column = column;
    bool within = true;
    bool isText = true;
    if (hasValue) {
        if (type == Type::Shared) {
            bool ok = false;
            const qint64 index = sheetWholeNumber<qint64>(raw(), ok);
            if (!ok || index < 0 || index >= d.shared->count())
                return haltShared();
            const QByteArrayView bytes = d.shared->bytes(index);
            cell.value.setHeldText(bytes.data(), bytes.size());
            within = bytes.size() <= kMaxCellText || sheetUtf16Length(bytes) <= kMaxCellText;
        } else if (type == Type::String || type == Type::Error) {
            within = sheetTextValue(raw(), cell.value);
        } else {
            // A number only when it is a finite one: "NaN" or "INF" stay the text they are.
            double number = 0;
            const bool quick = quickNumber(raw(), number);
            if (quick && std::isfinite(number)) {
                isText = false;
                cell.value.setNumber(number);
            } else {
                within = slowNumber(cell, quick, number, isText);
            }
        }
    } else {
        cell.value = std::move(itemValue);
        within = itemWithin;
    }
    if (!within)
        return haltLong();
    cell.error = type == Type::Error;
    cell.boolean = type == Type::Boolean && !isText;
    cell.date = !cell.error && styled && style >= 0 && size_t(style) < d.dateStyles.size() && d.dateStyles[size_t(style)]
        && !isText && numberType;
}

// A number the quick reading did not take, or took as not finite: read as the C locale reads it,
// or kept as the text it is ("NaN", "INF"). False when that text is longer than a cell may be.
[[gnu::noinline]] bool SheetReader::Impl::SheetEvents::slowNumber(SheetCell& cell, bool quick, double number, bool& isText)
{
    bool ok = quick;
    const QString shown = ok ? QString() : QString::fromUtf8(raw()).left(kMaxCellText + 1);
    if (!ok)
        number = QLocale::c().toDouble(shown.trimmed(), &ok);
    isText = !ok || !std::isfinite(number);
    if (!isText) {
        cell.value.setNumber(number);
        return true;
    }
    const QString text = ok ? QString::fromUtf8(raw()) : shown;
    cell.value = SheetValue::text(text.toUtf8());
    return text.size() <= kMaxCellText;
}

[[gnu::cold, gnu::noinline]] void SheetReader::Impl::SheetEvents::haltMisplaced(int refRow, int refColumn)
{
    halt(QStringLiteral("la celda %1%2 está fuera de su sitio").arg(sheetColumnName(refColumn)).arg(refRow));
}

[[gnu::cold, gnu::noinline]] void SheetReader::Impl::SheetEvents::haltColumns()
{
    halt(QStringLiteral("tiene más columnas de las que caben en una hoja"));
}

// The cell just added refers to a shared text the table does not have.
[[gnu::cold, gnu::noinline]] void SheetReader::Impl::SheetEvents::haltShared()
{
    dropCell(QStringLiteral("el libro está dañado: la celda %1%2 remite a un texto compartido que no tiene.")
                 .arg(sheetColumnName(column))
                 .arg(row->row));
}

// The cell just added is longer than a cell may be.
[[gnu::cold, gnu::noinline]] void SheetReader::Impl::SheetEvents::haltLong()
{
    dropCell(QStringLiteral("la celda %1%2 tiene más de %3 caracteres, más de los que caben en una celda.")
                 .arg(sheetColumnName(column))
                 .arg(row->row)
                 .arg(withThousands(kMaxCellText)));
}

// The reading stops on the cell just added, which goes, with `why` as its message.
void SheetReader::Impl::SheetEvents::dropCell(const QString& why)
{
    row->cells.pop_back();
    d.halted = why;
    xml->stop();
}

bool SheetReader::Impl::next(SheetRowCells& row)
{
    row.cells.clear();
    row.formulas.clear();
    row.date1904 = date1904;
    if (!sheet || ended)
        return false;
    if (row.texts != shared)
        row.texts = shared;
    sheetEvents.row = &row;
    sheetEvents.rowReady = false;
    halted.clear();
    if (!sheet->xml.parse()) {
        if (!halted.isEmpty())
            return fail(halted);
        partRead(*sheet, sheetPart, sheetCap());
        return false;
    }
    if (sheetEvents.rowReady)
        return true;
    ended = true;
    if (!partRead(*sheet, sheetPart, sheetCap()))
        return false;
    row.cells.clear();
    return false;
}

static QString noMemory(const QString& path)
{
    return QStringLiteral("No se puede leer el libro %1: no hay memoria suficiente para leerlo.").arg(path);
}

// What the reader holds past its bounds, or past what the system gives it, refuses the workbook.
template <typename Work>
static bool guarded(SheetReader::Impl& d, Work work)
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        if (d.error.isEmpty())
            d.error = noMemory(d.path);
        return d.fail(d.error);
    }
}

SheetReader::SheetReader(const QString& path, int lastColumn)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->lastColumn = std::clamp(lastColumn, 1, kSheetMaxColumns);
    guarded(*d, [this] { return d->open(); });
}

SheetReader::~SheetReader() = default;

bool SheetReader::ok() const
{
    return d->error.isEmpty();
}

bool SheetReader::next(SheetRowCells& row)
{
    return d->error.isEmpty() && guarded(*d, [&] { return d->next(row); });
}

bool SheetReader::restart()
{
    return d->error.isEmpty() && guarded(*d, [this] { return d->openSheet(); });
}

QString SheetReader::error() const
{
    return d->error;
}

int SheetReader::rowsHint() const
{
    return d->rowsHint;
}

std::optional<SheetCells> readFirstSheet(const QString& path, QString* error, int lastRow, int lastColumn)
{
    SheetReader reader(path, lastColumn);
    SheetCells cells;
    SheetRowCells row;
    try {
        while (reader.next(row) && row.row <= lastRow) {
        for (const SheetCell& cell : row.cells) {
            if (cell.error)
                cells.setError(row.row, cell.column, cell.value.toString());
            else if (cell.date)
                cells.setDate(row.row, cell.column, cell.value.toDouble());
            else
                cells.set(row.row, cell.column, cell.value);
            if (cell.boolean)
                cells.setBoolean(row.row, cell.column);
        }
        }
    } catch (const std::bad_alloc&) {
        if (error)
            *error = noMemory(path);
        return std::nullopt;
    }
    if (!reader.error().isEmpty()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    cells.setDate1904(row.date1904);
    return cells;
}

} // namespace platform
