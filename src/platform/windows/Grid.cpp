#include "platform/windows/Grid.h"

#include "platform/geometry.h"

#include <QAbstractTableModel>
#include <QVarLengthArray>
#include <QHeaderView>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace {

// Numbers as the lists show them: "12.5", "-3", "1.234,56", "12,50".
// (QLocale's Spanish reading refuses "1.234,56": it wants five digits before grouping.)
// Read by hand, without a pattern engine: every painted cell asks. The forms, after an optional
// sign: digits with an optional point and digits; one to three digits, groups of a point and
// three digits, an optional comma and digits; digits, a comma and digits. Digits are 0 to 9.
bool gridLooksNumeric(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    const qsizetype n = t.size();
    // The digits from i on: how many, and i moved past them.
    const auto digits = [&](qsizetype& i) {
        const qsizetype from = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - from;
    };
    const auto is = [&](qsizetype i, char16_t c) { return i < n && t[i] == c; };
    qsizetype start = 0;
    if (is(0, u'+') || is(0, u'-'))
        start = 1;
    // Digits with an optional point and digits, or digits, a comma and digits.
    {
        qsizetype i = start;
        if (digits(i) > 0) {
            if (i == n)
                return true;
            if (is(i, u'.') || is(i, u',')) {
                ++i;
                if (digits(i) > 0 && i == n)
                    return true;
            }
        }
    }
    // Grouped thousands with an optional comma and digits.
    qsizetype i = start;
    const qsizetype first = digits(i);
    if (first < 1 || first > 3)
        return false;
    while (is(i, u'.')) {
        ++i;
        if (digits(i) != 3)
            return false;
    }
    if (i == n)
        return true;
    if (!is(i, u','))
        return false;
    ++i;
    return digits(i) > 0 && i == n;
}

} // namespace

// The formats a cell was given, in 16 bytes; bold -1 and size 0 are "not given".
struct GridCellFormat {
    QRgb fore = 0;
    QRgb back = 0;
    float points = 0;
    qint8 bold = -1;
    bool hasFore = false;
    bool hasBack = false;
};

// The blocks of the rows' texts, in shared chunks, each twice the one before up to 1 MB (a block
// too big for that has one of its own): a block is known by 32 bits, its place among 64 KB
// pieces of the chunks, one after the other. Large chunks lie apart from the small allocations
// of the heap, so that what a fill takes and frees beside them (a query's page cache) leaves no
// holes the heap cannot give back. A block replaced or dropped is left as waste until the grid
// packs its rows' blocks again.
class GridTextPool {
public:
    static constexpr quint32 kNone = 0xffffffff;

    const char* at(quint32 block) const
    {
        return block == kNone ? nullptr : m_pieces[block >> 16] + (block & 0xffff);
    }
    // Room for a block of n bytes, and the block's number.
    char* allocate(size_t n, quint32& block)
    {
        m_live += n;
        if (n > m_end - m_at) {
            const size_t grown = std::min(kPiece << std::min(m_chunks.size(), size_t(4)), kPiece * 16);
            addChunk(std::max(grown, (n + kPiece - 1) / kPiece * kPiece));
        }
        block = quint32(m_at);
        char* out = m_pieces[m_at >> 16] + (m_at & 0xffff);
        m_at += n;
        return out;
    }
    // A block of n bytes no longer used.
    void release(size_t n)
    {
        m_live -= n;
        m_waste += n;
    }
    // More waste than blocks in use.
    bool wasteful() const { return m_waste > 4 * kPiece && m_waste > m_live; }
    void clear() { *this = GridTextPool(); }

private:
    static constexpr size_t kPiece = 65536;
    void addChunk(size_t size)
    {
        const size_t pieces = size / kPiece;
        if (m_pieces.size() + pieces >= 65536)   // the last number is kNone
            qFatal("Grid: more than 4 GB of texts");
        m_chunks.emplace_back(new char[size]);
        for (size_t k = 0; k < pieces; ++k)
            m_pieces.push_back(m_chunks.back().get() + k * kPiece);
        m_at = (m_pieces.size() - pieces) * kPiece;
        m_end = m_pieces.size() * kPiece;
    }
    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::vector<char*> m_pieces;   // where each 64 KB piece of the chunks starts
    size_t m_at = 0;               // the next block's place, up to m_end
    size_t m_end = 0;
    size_t m_live = 0;
    size_t m_waste = 0;
};

// A row's texts packed in one block of the grid's text pool, so that a grid of many rows holds
// little more than its texts: the number of cells, each cell's head (7 bits a byte, the high bit
// saying that more follow: the length in characters, shifted left one, the low bit set for a cell
// held in UTF-16), then the cells: a byte a character where every character fits in one
// (Latin-1), two where not. Empty cells at the end are not held; a row without texts has no block.
struct GridRowTexts {
    static quint64 headOf(QStringView text)
    {
        const char16_t* in = text.utf16();
        char16_t any = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            any |= in[i];
        return (quint64(text.size()) << 1) | (any < 0x100 ? 0 : 1);
    }
    static size_t bytesOf(quint64 head) { return size_t(head >> 1) << (head & 1); }
    static char* encode(char* out, QStringView text, quint64 head)
    {
        const char16_t* in = text.utf16();
        const qsizetype length = text.size();
        if (head & 1) {
            std::memcpy(out, in, size_t(length) * 2);
            return out + length * 2;
        }
        for (qsizetype i = 0; i < length; ++i)
            out[i] = char(in[i]);
        return out + length;
    }
    static QString decode(const char* p, quint64 head)
    {
        const qsizetype length = qsizetype(head >> 1);
        if (!(head & 1))
            return QString::fromLatin1(p, length);
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), p, size_t(length) * 2);
        return text;
    }

    // The cells a block holds; 0 without one.
    static int size(const char* p) { return p ? int(readNumber(p)) : 0; }
    static QString at(const char* p, int c)
    {
        if (!p || c < 0)
            return {};
        const quint64 n = readNumber(p);
        if (quint64(c) >= n)
            return {};
        size_t start = 0;
        quint64 head = 0;
        for (quint64 i = 0; i < n; ++i) {
            const quint64 h = readNumber(p);
            if (i < quint64(c))
                start += bytesOf(h);
            else if (i == quint64(c))
                head = h;
        }
        return decode(p + start, head);
    }
    // The bytes of a block.
    static size_t blockSize(const char* p)
    {
        const char* from = p;
        const quint64 n = readNumber(p);
        size_t cells = 0;
        for (quint64 i = 0; i < n; ++i)
            cells += bytesOf(readNumber(p));
        return size_t(p - from) + cells;
    }
    // cell(c, head, bytes) for each cell held.
    template <typename Cell>
    static void forEach(const char* p, const Cell& cell)
    {
        if (!p)
            return;
        const quint64 n = readNumber(p);
        QVarLengthArray<quint64, 32> heads(static_cast<qsizetype>(n));
        for (quint64 i = 0; i < n; ++i)
            heads[qsizetype(i)] = readNumber(p);
        for (quint64 i = 0; i < n; ++i) {
            cell(int(i), heads[qsizetype(i)], p);
            p += bytesOf(heads[qsizetype(i)]);
        }
    }
    // Packs n cells, textAt(c) giving each one's text: its head first, then its bytes.
    template <typename TextAt>
    static quint32 pack(GridTextPool& pool, int n, const TextAt& textAt)
    {
        QVarLengthArray<quint64, 32> heads(n);
        for (int c = 0; c < n; ++c)
            heads[c] = headOf(textAt(c));
        return packCells(
            pool, n, [&](int c) { return heads[c]; },
            [&](int c, char* out) { return encode(out, textAt(c), heads[c]); });
    }
    // Packs n cells already encoded: headAt(c) their heads, write(c, out) copies a cell's bytes
    // and returns the end. The block has their exact size; none when all are empty.
    template <typename HeadAt, typename Write>
    static quint32 packCells(GridTextPool& pool, int n, const HeadAt& headAt, const Write& write)
    {
        while (n > 0 && (headAt(n - 1) >> 1) == 0)
            --n;
        if (n <= 0)
            return GridTextPool::kNone;
        size_t total = numberSize(quint64(n));
        for (int c = 0; c < n; ++c)
            total += numberSize(headAt(c)) + bytesOf(headAt(c));
        quint32 block = GridTextPool::kNone;
        char* out = writeNumber(pool.allocate(total, block), quint64(n));
        for (int c = 0; c < n; ++c)
            out = writeNumber(out, headAt(c));
        for (int c = 0; c < n; ++c)
            out = write(c, out);
        return block;
    }
    // The first n cells of a block at most, in a new block (or none).
    static quint32 shrink(GridTextPool& pool, const char* p, int n)
    {
        QVarLengthArray<quint64, 32> heads;
        QVarLengthArray<const char*, 32> cells;
        forEach(p, [&](int c, quint64 head, const char* bytes) {
            if (c < n) {
                heads.append(head);
                cells.append(bytes);
            }
        });
        return packCells(
            pool, int(heads.size()), [&](int c) { return heads[c]; },
            [&](int c, char* out) {
                const size_t k = bytesOf(heads[c]);
                if (k > 0)
                    std::memcpy(out, cells[c], k);
                return out + k;
            });
    }

private:
    static quint64 readNumber(const char*& p)
    {
        quint64 v = 0;
        int shift = 0;
        unsigned char b;
        do {
            b = static_cast<unsigned char>(*p++);
            v |= quint64(b & 0x7f) << shift;
            shift += 7;
        } while (b & 0x80);
        return v;
    }
    static char* writeNumber(char* p, quint64 v)
    {
        while (v >= 0x80) {
            *p++ = char((v & 0x7f) | 0x80);
            v >>= 7;
        }
        *p++ = char(v);
        return p;
    }
    static size_t numberSize(quint64 v)
    {
        size_t n = 1;
        for (; v >= 0x80; v >>= 7)
            ++n;
        return n;
    }
};

// A row being written cell by cell: its cells encoded as packed, one after the other in a buffer
// that keeps its room from one row to the next; a cell written again goes to the end.
class GridOpenRow {
public:
    int row = -1;
    int left = std::numeric_limits<int>::max();   // the columns written
    int right = -1;

    void open(int r, const char* texts, int cols)
    {
        row = r;
        left = std::numeric_limits<int>::max();
        right = -1;
        m_cells.assign(size_t(cols), Cell());
        m_used = 0;
        m_dropped = 0;
        GridRowTexts::forEach(texts, [&](int c, quint64 head, const char* p) {
            if (c >= cols)
                return;
            const size_t n = GridRowTexts::bytesOf(head);
            m_cells[size_t(c)] = {m_used, head};
            std::memcpy(room(n), p, n);
            m_used += n;
        });
    }
    void close()
    {
        row = -1;
        left = std::numeric_limits<int>::max();
        right = -1;
        m_cells.clear();
        m_used = 0;
        m_dropped = 0;
    }
    QString at(int c) const
    {
        if (c < 0 || size_t(c) >= m_cells.size())
            return {};
        return GridRowTexts::decode(m_bytes.get() + m_cells[size_t(c)].offset, m_cells[size_t(c)].head);
    }
    // Writes a cell's text, in one pass when it fits in Latin-1. True when most of the buffer
    // now holds texts written over.
    bool set(int c, QStringView text)
    {
        const char16_t* in = text.utf16();
        const qsizetype length = text.size();
        char* out = room(size_t(length) * 2);
        char16_t any = 0;
        for (qsizetype i = 0; i < length; ++i) {
            any |= in[i];
            out[i] = char(in[i]);
        }
        quint64 head = quint64(length) << 1;
        if (any >= 0x100) {
            head |= 1;
            std::memcpy(out, in, size_t(length) * 2);
        }
        left = std::min(left, c);
        right = std::max(right, c);
        Cell& cell = m_cells[size_t(c)];
        const quint64 old = cell.head;
        cell = {m_used, head};
        m_used += GridRowTexts::bytesOf(head);
        if (old == 0)
            return false;
        m_dropped += GridRowTexts::bytesOf(old);
        return m_dropped > 4096 && m_dropped > m_used / 2;
    }
    // The row's block in the pool.
    quint32 pack(GridTextPool& pool) const
    {
        // Cells written in order lie one after the other: copied in one go.
        const char* from = nullptr;
        const char* to = nullptr;
        char* end = nullptr;
        const quint32 block = GridRowTexts::packCells(
            pool, int(m_cells.size()), [&](int c) { return m_cells[size_t(c)].head; },
            [&](int c, char* out) {
                const Cell& cell = m_cells[size_t(c)];
                const char* bytes = m_bytes.get() + cell.offset;
                const size_t n = GridRowTexts::bytesOf(cell.head);
                if (bytes != to) {
                    if (to != from)
                        std::memcpy(end, from, size_t(to - from));
                    from = bytes;
                    end = out;
                }
                to = bytes + n;
                return out + n;
            });
        if (to != from)
            std::memcpy(end, from, size_t(to - from));
        return block;
    }

private:
    // Room for n more bytes at the end.
    char* room(size_t n)
    {
        if (m_used + n > m_capacity) {
            const size_t capacity = std::max({m_used + n, 2 * m_capacity, size_t(256)});
            std::unique_ptr<char[]> bytes(new char[capacity]);
            if (m_used > 0)
                std::memcpy(bytes.get(), m_bytes.get(), m_used);
            m_bytes = std::move(bytes);
            m_capacity = capacity;
        }
        return m_bytes.get() + m_used;
    }
    struct Cell {
        size_t offset = 0;
        quint64 head = 0;
    };
    std::vector<Cell> m_cells;
    std::unique_ptr<char[]> m_bytes;
    size_t m_used = 0;
    size_t m_capacity = 0;
    size_t m_dropped = 0;
};

struct GridRowCells {
    quint32 texts = GridTextPool::kNone;   // the block of its texts; none until a text is written
    qint32 key = 0;   // the row's key while every key fits in 32 bits
};

// The grid's cells: rows of 8 bytes (their texts' block and key), formats beside them. The
// views are told of written cells once per turn of the event loop (one rectangle round them
// all), and so of rows added at the end, so that filling many cells costs no more than storing
// them. Other rows and
// columns added or removed are told at once, after whatever was waiting. An index asked for a
// row not told yet tells it first.
class GridModel final : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_told;
    }
    // Rows held, the ones not told yet included.
    int size() const { return int(m_rows.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (row >= m_told && row < size() && !parent.isValid())
            const_cast<GridModel*>(this)->flush();
        return QAbstractTableModel::index(row, column, parent);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_cols;
    }
    int cols() const { return m_cols; }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (isFixed(index.row(), index.column()))
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int r = index.row();
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return text(r, c);
        case Qt::TextAlignmentRole:
            return int(alignment(r, c));
        case Qt::FontRole: {
            const GridCellFormat* f = format(r, c);
            if (!f || (f->bold < 0 && f->points <= 0))
                return {};
            return cellFont(f);
        }
        case Qt::ForegroundRole: {
            const GridCellFormat* f = format(r, c);
            return f && f->hasFore ? QVariant(QBrush(QColor::fromRgba(f->fore))) : QVariant();
        }
        case Qt::BackgroundRole: {
            const GridCellFormat* f = format(r, c);
            if (f && f->hasBack)
                return QBrush(QColor::fromRgba(f->back));
            return isFixed(r, c) ? QVariant(QBrush(fixedColor)) : QVariant();
        }
        default:
            return {};
        }
    }

    bool isFixed(int r, int c) const { return r < fixedRows || c < fixedCols; }

    QString text(int r, int c) const
    {
        if (const GridOpenRow* open = findOpen(r))
            return open->at(c);
        return GridRowTexts::at(textsOf(r), c);
    }

    // False for a cell the grid lacks.
    bool setText(int r, int c, const QString& text)
    {
        if (r < 0 || c < 0 || size_t(r) >= m_rows.size() || c >= m_cols)
            return false;
        GridOpenRow* open = findOpen(r);
        if (!open) {
            if (text.isEmpty() && c >= GridRowTexts::size(textsOf(r)))
                return true;
            open = openRow(r);
        }
        if (open->set(c, text))
            packOpen();
        return true;
    }

    void setTexts(int r, const QStringList& list, int from)
    {
        const int last = qMin(m_cols - 1, from + int(list.size()) - 1);
        if (last < from)
            return;
        GridOpenRow* open = findOpen(r);
        if (!open && m_rows[size_t(r)].texts == GridTextPool::kNone) {
            // An empty row is packed at once.
            m_rows[size_t(r)].texts = packList(list, from);
            changed(r, from, r, last);
            return;
        }
        if (!open)
            open = openRow(r);
        bool wasteful = false;
        for (int c = from; c <= last; ++c)
            wasteful = open->set(c, list[c - from]) || wasteful;
        if (wasteful)
            packOpen();
    }

    Qt::Alignment alignment(int r, int c) const
    {
        Qt::Alignment a = colAlignment[size_t(c)];
        if (!a)
            a = gridLooksNumeric(text(r, c)) ? Qt::AlignRight : Qt::AlignLeft;
        return a | Qt::AlignVCenter;
    }

    QFont cellFont(const GridCellFormat* f) const
    {
        QFont result = font;
        if (f && f->bold >= 0)
            result.setBold(f->bold != 0);
        if (f && f->points > 0)
            result.setPointSizeF(f->points);
        return result;
    }

    const GridCellFormat* format(int r, int c) const
    {
        const qint32 at = size_t(r) < m_formatOf.size() ? m_formatOf[size_t(r)] : -1;
        return at < 0 ? nullptr : formatRow(at) + c;
    }

    GridCellFormat& formatToWrite(int r, int c)
    {
        changed(r, c, r, c);
        return formatRow(formatsToWrite(r))[c];
    }

    // The background of cells first..last of row r, the cells in range.
    void setBacks(int r, int first, int last, QRgb rgba, bool has)
    {
        GridCellFormat* f = formatRow(formatsToWrite(r));
        for (int c = first; c <= last; ++c) {
            f[c].back = rgba;
            f[c].hasBack = has;
        }
        changed(r, first, r, last);
    }

    // A colour as a cell keeps it. Lists give many cells the same colour: the last one is kept,
    // known by its bytes (a colour of other bytes is only converted again).
    QRgb rgbaOf(const QColor& color)
    {
        if (std::memcmp(&color, &m_lastColor, sizeof(QColor)) != 0) {
            m_lastColor = color;
            m_lastRgba = color.rgba();
        }
        return m_lastRgba;
    }

    qint64 key(int r) const { return m_wideKeys.empty() ? m_rows[size_t(r)].key : m_wideKeys[size_t(r)]; }
    void setKey(int r, qint64 key)
    {
        if (m_wideKeys.empty() && key == qint32(key)) {
            m_rows[size_t(r)].key = qint32(key);
            return;
        }
        if (m_wideKeys.empty()) {
            m_wideKeys.reserve(m_rows.capacity());
            for (const GridRowCells& row : m_rows)
                m_wideKeys.push_back(row.key);
        }
        m_wideKeys[size_t(r)] = key;
    }

    void resizeRows(int n)
    {
        const int old = int(m_rows.size());
        if (n == old)
            return;
        flush();
        if (n > old) {
            beginInsertRows({}, old, n - 1);
            m_rows.resize(size_t(n));
            if (!m_wideKeys.empty())
                m_wideKeys.resize(size_t(n));
            m_told = n;
            endInsertRows();
        } else {
            beginRemoveRows({}, n, old - 1);
            for (int r = n; r < old; ++r) {
                dropFormats(r);
                dropTexts(r);
            }
            m_rows.resize(size_t(n));
            if (!m_wideKeys.empty())
                m_wideKeys.resize(size_t(n));
            if (m_formatOf.size() > size_t(n))
                m_formatOf.resize(size_t(n));
            m_told = n;
            endRemoveRows();
            packFormatsIfSparse();
            packTextsIfWasteful();
        }
        fixedRows = qMin(fixedRows, n);
    }

    void resizeCols(int n)
    {
        const int old = m_cols;
        if (n == old)
            return;
        flush();
        if (n > old) {
            beginInsertColumns({}, old, n - 1);
            m_cols = n;
            colAlignment.resize(size_t(n), Qt::Alignment());
            packFormats(old);
            endInsertColumns();
        } else {
            beginRemoveColumns({}, n, old - 1);
            m_cols = n;
            colAlignment.resize(size_t(n));
            for (int r = 0; r < int(m_rows.size()); ++r)
                if (GridRowTexts::size(textsOf(r)) > n)
                    replaceTexts(r, GridRowTexts::shrink(m_texts, textsOf(r), n));
            packFormats(old);
            endRemoveColumns();
        }
        fixedCols = qMin(fixedCols, n);
    }

    // The formats of the rows that have any, m_cols a row, kFormatRows rows a chunk: one
    // allocation for many rows. A row removed leaves its formats unused until they are packed.
    static constexpr int kFormatRows = 256;
    GridCellFormat* formatRow(qint32 at) const
    {
        return m_formatChunks[size_t(at / kFormatRows)].get() + size_t(at % kFormatRows) * size_t(m_cols);
    }
    qint32 newFormatRow()
    {
        if (m_formatRowsUsed == qint64(m_formatChunks.size()) * kFormatRows)
            m_formatChunks.emplace_back(new GridCellFormat[size_t(kFormatRows) * size_t(m_cols)]);
        ++m_formatRowsLive;
        return qint32(m_formatRowsUsed++);
    }
    void dropFormats(int r)
    {
        if (size_t(r) < m_formatOf.size() && m_formatOf[size_t(r)] >= 0) {
            m_formatOf[size_t(r)] = -1;
            --m_formatRowsLive;
        }
    }
    // A row's formats, given now if it has none.
    qint32 formatsToWrite(int r)
    {
        if (m_formatOf.size() <= size_t(r))
            m_formatOf.resize(size_t(r) + 1, -1);
        qint32& at = m_formatOf[size_t(r)];
        if (at < 0)
            at = newFormatRow();
        return at;
    }
    // The rows' formats again in as few chunks as they need, each row's `oldCols` formats taken
    // into m_cols.
    void packFormats(int oldCols)
    {
        std::vector<std::unique_ptr<GridCellFormat[]>> old = std::move(m_formatChunks);
        m_formatChunks.clear();
        m_formatRowsUsed = 0;
        m_formatRowsLive = 0;
        for (qint32& at : m_formatOf) {
            if (at < 0)
                continue;
            const GridCellFormat* from = old[size_t(at / kFormatRows)].get() + size_t(at % kFormatRows) * size_t(oldCols);
            at = newFormatRow();
            std::copy_n(from, qMin(oldCols, m_cols), formatRow(at));
        }
    }
    // Packed when most of them belong to no row.
    void packFormatsIfSparse()
    {
        if (m_formatRowsUsed > 2 * m_formatRowsLive + kFormatRows)
            packFormats(m_cols);
    }

    void insertRowAt(int at, QStringList texts, qint64 key)
    {
        flush();
        GridRowCells row;
        row.texts = packList(texts);
        beginInsertRows({}, at, at);
        m_rows.insert(m_rows.begin() + at, row);
        if (!m_wideKeys.empty())
            m_wideKeys.insert(m_wideKeys.begin() + at, 0);
        if (size_t(at) < m_formatOf.size())
            m_formatOf.insert(m_formatOf.begin() + at, -1);
        setKey(at, key);
        ++m_told;
        endInsertRows();
    }

    // Tells the views of the rows added at the end, now.
    void tellRows()
    {
        if (m_told < size()) {
            beginInsertRows({}, m_told, size() - 1);
            m_told = size();
            endInsertRows();
        }
    }

    // A row at the end, told with the next notice.
    void appendRow(const QStringList& texts, qint64 key)
    {
        GridRowCells row;
        row.texts = packList(texts);
        m_rows.push_back(row);
        if (!m_wideKeys.empty())
            m_wideKeys.push_back(0);
        setKey(size() - 1, key);
        queueFlush();
    }

    // Packs texts from column `from` on as a row's, those past the last column dropped: whole
    // texts are read twice (which bytes they need, then the bytes), no copy between.
    quint32 packList(const QStringList& texts, int from = 0)
    {
        const int last = qMin(m_cols - 1, from + int(texts.size()) - 1);
        return GridRowTexts::pack(m_texts, last + 1,
                                  [&](int c) { return c < from ? QStringView() : QStringView(texts[c - from]); });
    }

    const char* textsOf(int r) const { return m_texts.at(m_rows[size_t(r)].texts); }
    // A row's texts in another block: the old one is waste.
    void replaceTexts(int r, quint32 block)
    {
        dropTexts(r);
        m_rows[size_t(r)].texts = block;
        packTextsIfWasteful();
    }
    void dropTexts(int r)
    {
        quint32& block = m_rows[size_t(r)].texts;
        if (block != GridTextPool::kNone) {
            m_texts.release(GridRowTexts::blockSize(m_texts.at(block)));
            block = GridTextPool::kNone;
        }
    }
    // The rows' blocks again one after the other, in as few chunks as they need.
    void packTextsIfWasteful()
    {
        if (!m_texts.wasteful())
            return;
        GridTextPool old = std::move(m_texts);
        m_texts.clear();
        for (GridRowCells& row : m_rows) {
            if (row.texts == GridTextPool::kNone)
                continue;
            const char* from = old.at(row.texts);
            const size_t n = GridRowTexts::blockSize(from);
            std::memcpy(m_texts.allocate(n, row.texts), from, n);
        }
    }

    void removeRowAt(int at)
    {
        flush();
        beginRemoveRows({}, at, at);
        dropFormats(at);
        dropTexts(at);
        m_rows.erase(m_rows.begin() + at);
        if (!m_wideKeys.empty())
            m_wideKeys.erase(m_wideKeys.begin() + at);
        if (size_t(at) < m_formatOf.size())
            m_formatOf.erase(m_formatOf.begin() + at);
        --m_told;
        endRemoveRows();
        packFormatsIfSparse();
        packTextsIfWasteful();
    }

    void clearCells()
    {
        dropOpen();
        for (GridRowCells& row : m_rows)
            row = GridRowCells();
        m_texts.clear();
        m_wideKeys.clear();
        m_formatOf.clear();
        m_formatChunks.clear();
        m_formatRowsUsed = 0;
        m_formatRowsLive = 0;
        changedAll();
    }

    void changedAll()
    {
        if (!m_rows.empty() && m_cols > 0)
            changed(0, 0, int(m_rows.size()) - 1, m_cols - 1);
    }

    void changedCol(int c)
    {
        if (!m_rows.empty())
            changed(0, c, int(m_rows.size()) - 1, c);
    }

    // Tells the views of the rows added at the end and the cells written since the last time.
    void flush()
    {
        packOpen();
        m_queued = false;
        tellRows();
        if (m_top < 0)
            return;
        const int bottom = qMin(m_bottom, m_told - 1);
        const int right = qMin(m_right, m_cols - 1);
        const int top = m_top;
        const int left = m_left;
        m_top = -1;
        if (top <= bottom && left <= right)
            emit dataChanged(index(top, left), index(bottom, right));
    }

    int fixedRows = 1;
    int fixedCols = 1;
    QColor fixedColor;
    QFont font;
    std::vector<Qt::Alignment> colAlignment;   // 0: general

private:
    // Rows written cell by cell stay open until the next notice (or until too many are), so that
    // filling a row costs one packing; the cells written are told when they are packed.
    static constexpr int kOpenRows = 16;
    GridOpenRow* findOpen(int r) const
    {
        if (r == m_lastRow)
            return m_lastOpen;
        if (r < m_openLow || r > m_openHigh)
            return nullptr;
        for (int i = 0; i < m_openCount; ++i)
            if (m_open[size_t(i)].row == r) {
                m_lastRow = r;
                return m_lastOpen = &m_open[size_t(i)];
            }
        return nullptr;
    }
    // Opens a row not open yet.
    GridOpenRow* openRow(int r)
    {
        if (m_openCount == kOpenRows)
            packOpen();
        if (m_open.empty())
            m_open.resize(kOpenRows);   // never again: the slots stay where they are
        GridOpenRow& slot = m_open[size_t(m_openCount++)];
        slot.open(r, textsOf(r), m_cols);
        m_lastOpen = &slot;
        m_lastRow = r;
        m_openLow = qMin(m_openLow, r);
        m_openHigh = qMax(m_openHigh, r);
        queueFlush();
        return &slot;
    }
    void packOpen()
    {
        for (int i = 0; i < m_openCount; ++i) {
            const GridOpenRow& slot = m_open[size_t(i)];
            replaceTexts(slot.row, slot.pack(m_texts));
            if (slot.right >= 0)
                changed(slot.row, slot.left, slot.row, slot.right);
        }
        dropOpen();
    }
    void dropOpen()
    {
        for (int i = 0; i < m_openCount; ++i)
            m_open[size_t(i)].close();
        m_openCount = 0;
        m_lastOpen = nullptr;
        m_lastRow = -1;
        m_openLow = std::numeric_limits<int>::max();
        m_openHigh = -1;
    }
    mutable std::vector<GridOpenRow> m_open;
    int m_openCount = 0;
    mutable GridOpenRow* m_lastOpen = nullptr;   // the open row used last, m_lastRow
    mutable int m_lastRow = -1;
    int m_openLow = std::numeric_limits<int>::max();   // the open rows lie within [low, high]
    int m_openHigh = -1;

    void changed(int top, int left, int bottom, int right)
    {
        if (m_top < 0) {
            m_top = top;
            m_left = left;
            m_bottom = bottom;
            m_right = right;
            queueFlush();
            return;
        }
        m_top = qMin(m_top, top);
        m_left = qMin(m_left, left);
        m_bottom = qMax(m_bottom, bottom);
        m_right = qMax(m_right, right);
    }

    void queueFlush()
    {
        if (m_queued)
            return;
        m_queued = true;
        QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
    }

    std::vector<GridRowCells> m_rows;
    GridTextPool m_texts;
    std::vector<qint64> m_wideKeys;   // every row's key, once one needs more than 32 bits
    // The rows' formats among the grid's, -1 for none, up to the last row given any.
    std::vector<qint32> m_formatOf;
    std::vector<std::unique_ptr<GridCellFormat[]>> m_formatChunks;
    qint64 m_formatRowsUsed = 0;   // rows of formats handed out
    qint64 m_formatRowsLive = 0;   // of them, the ones a row has
    QColor m_lastColor;
    QRgb m_lastRgba = QColor().rgba();
    int m_told = 0;   // rows the views know
    bool m_queued = false;
    int m_cols = 0;
    // Cells written and not told yet (m_top -1: none).
    int m_top = -1;
    int m_left = 0;
    int m_bottom = 0;
    int m_right = 0;
};

// Some of the grid's rows, for a view that keeps no entry for the others; the columns and the
// cells are the grid model's.
class GridSomeRowsModel : public QAbstractTableModel {
public:
    explicit GridSomeRowsModel(GridModel* source)
        : QAbstractTableModel(source)
        , m_source(source)
        , m_cols(source->cols())
    {
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
        connect(source, &QAbstractItemModel::columnsInserted, this, [this] {
            m_cols = m_source->cols();
            endInsertColumns();
        });
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
        connect(source, &QAbstractItemModel::columnsRemoved, this, [this] {
            m_cols = m_source->cols();
            endRemoveColumns();
        });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    const auto [first, last] = rowsWithin(from.row(), to.row());
                    if (first <= last)
                        emit dataChanged(index(first, from.column()), index(last, to.column()), roles);
                });
    }

    // The grid's row shown as row i.
    virtual int sourceRow(int i) const = 0;

    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const QModelIndex cell = sourceIndex(index);
        return cell.isValid() ? m_source->flags(cell) : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QModelIndex cell = sourceIndex(index);
        return cell.isValid() ? m_source->data(cell, role) : QVariant();
    }
    // A row's header is the grid's row's.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
            section = sourceRow(section);
        return m_source->headerData(section, orientation, role);
    }

protected:
    // The rows shown, first..last, among the grid's rows from..to; last < first for none.
    virtual std::pair<int, int> rowsWithin(int from, int to) const = 0;
    QModelIndex sourceIndex(const QModelIndex& index) const
    {
        if (!index.isValid())
            return {};
        const int r = sourceRow(index.row());
        return r < m_source->rowCount() ? m_source->index(r, index.column()) : QModelIndex();
    }

    GridModel* m_source;
    int m_cols = 0;
};

// The grid's fixed rows alone (rows 0.. of the grid's model), for the views of the fixed rows.
// The grid sets how many; rows the grid's model removes from among them go too.
class GridFixedRowsModel final : public GridSomeRowsModel {
public:
    explicit GridFixedRowsModel(GridModel* source)
        : GridSomeRowsModel(source)
    {
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    if (first >= m_rows)
                        return;
                    last = qMin(last, m_rows - 1);
                    m_removing = last - first + 1;
                    beginRemoveRows({}, first, last);
                });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
            if (m_removing > 0) {
                m_rows -= m_removing;
                m_removing = 0;
                endRemoveRows();
            }
        });
        // Rows inserted among them move the texts down.
        connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
            if (first < m_rows && m_cols > 0)
                emit dataChanged(index(first, 0), index(m_rows - 1, m_cols - 1));
        });
    }

    int sourceRow(int i) const override { return i; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }

    void setRows(int n)
    {
        if (n > m_rows) {
            beginInsertRows({}, m_rows, n - 1);
            m_rows = n;
            endInsertRows();
        } else if (n < m_rows) {
            beginRemoveRows({}, n, m_rows - 1);
            m_rows = n;
            endRemoveRows();
        }
    }

private:
    std::pair<int, int> rowsWithin(int from, int to) const override { return {from, qMin(to, m_rows - 1)}; }

    int m_rows = 0;
    int m_removing = 0;
};

// The rows the grid shows now, for the view of the fixed columns, so that it keeps no entry for
// the rest: the rows from the top one down to the bottom of the grid's cells, and, for a merged
// cell of a fixed column cut by the top or the bottom, the rest of its rows. The view lies in a
// frame over the grid's left margin, moved up by the height of the rows above the top one.
class GridShownRowsModel final : public GridSomeRowsModel {
public:
    GridShownRowsModel(GridModel* source, Grid* grid)
        : GridSomeRowsModel(source)
        , m_grid(grid)
    {
    }
    void setView(QTableView* view) { m_view = view; }

    int sourceRow(int i) const override { return m_rows[size_t(i)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    // Takes the rows, their heights and merged cells from the grid as it is shown now.
    void sync()
    {
        if (m_syncing || !m_view)
            return;
        m_syncing = true;
        const QTableView* main = m_grid;
        const int told = m_source->rowCount();
        QVarLengthArray<int, 4> merged;
        for (int c = 0; c < m_grid->fixedCols(); ++c)
            if (m_grid->mergeCol(c))
                merged.append(c);
        std::vector<int> rows;
        int above = 0;
        const int top = main->rowAt(0);
        if (top >= 0 && !m_view->parentWidget()->isHidden()) {
            int first = top;
            for (int c : merged)
                first = qMin(first, runEnd(top, c, -1));
            // The top row may lie partly above (the last rows scrolled up to the bottom).
            const int topAt = main->rowViewportPosition(top);
            above = -topAt;
            for (int r = first; r < top; ++r)
                if (!main->isRowHidden(r)) {
                    rows.push_back(r);
                    above += main->rowHeight(r);
                }
            int r = top;
            for (int height = topAt; r < told && (r == top || height < m_grid->viewport()->height()); ++r)
                if (!main->isRowHidden(r)) {
                    rows.push_back(r);
                    height += main->rowHeight(r);
                }
            int end = r - 1;
            for (int c : merged)
                end = qMax(end, runEnd(r - 1, c, 1));
            for (; r <= end; ++r)
                if (!main->isRowHidden(r))
                    rows.push_back(r);
        }
        if (rows != m_rows) {
            if (!m_rows.empty()) {
                beginRemoveRows({}, 0, int(m_rows.size()) - 1);
                m_rows.clear();
                endRemoveRows();
            }
            if (!rows.empty()) {
                beginInsertRows({}, 0, int(rows.size()) - 1);
                m_rows = std::move(rows);
                endInsertRows();
            }
        }
        for (int i = 0; i < int(m_rows.size()); ++i) {
            const int pixels = main->rowHeight(m_rows[size_t(i)]);
            if (m_view->rowHeight(i) != pixels)
                m_view->setRowHeight(i, pixels);
        }
        applySpans(merged);
        const QWidget* frame = m_view->parentWidget();
        m_view->setGeometry(0, -above, frame->width(), frame->height() + above);
        m_syncing = false;
    }

private:
    // Runs longer than this are cut where the view's rows end.
    static constexpr int kRunRows = 256;
    // The last row (step 1) or first row (step -1) of the merged run of column c through row r.
    int runEnd(int r, int c, int step) const
    {
        const QString text = m_source->text(r, c);
        if (text.isEmpty())
            return r;
        const int fixedRows = m_grid->fixedRows();
        const int told = m_source->rowCount();
        for (int n = 0; n < kRunRows; ++n) {
            const int next = r + step;
            if (next < fixedRows || next >= told || m_source->text(next, c) != text)
                break;
            r = next;
        }
        return r;
    }
    // The grid's merged cells among the rows shown.
    void applySpans(const QVarLengthArray<int, 4>& merged)
    {
        if (merged.isEmpty() && !m_spans)
            return;
        m_view->clearSpans();
        m_spans = false;
        const int n = int(m_rows.size());
        for (int c : merged)
            for (int i = 0; i < n;) {
                const QString text = m_source->text(m_rows[size_t(i)], c);
                int j = i + 1;
                while (!text.isEmpty() && j < n && runEnd(m_rows[size_t(j - 1)], c, 1) >= m_rows[size_t(j)])
                    ++j;
                if (j - i > 1) {
                    m_view->setSpan(i, c, j - i, 1);
                    m_spans = true;
                }
                i = j;
            }
    }
    std::pair<int, int> rowsWithin(int from, int to) const override
    {
        const auto first = std::lower_bound(m_rows.begin(), m_rows.end(), from);
        const auto last = std::upper_bound(m_rows.begin(), m_rows.end(), to);
        return {int(first - m_rows.begin()), int(last - m_rows.begin()) - 1};
    }

    Grid* m_grid;
    QTableView* m_view = nullptr;
    std::vector<int> m_rows;
    bool m_syncing = false;
    bool m_spans = false;
};

void syncGridShownRows(QTableView* leftView)
{
    if (leftView)
        static_cast<GridShownRowsModel*>(leftView->model())->sync();
}

// A view of the grid's model laid over one of the grid's margins, showing fixed cells. It
// takes no focus and selects nothing; the grid places and scrolls it, and hears its mouse.
class GridFixedView final : public QTableView {
public:
    GridFixedView(Grid* grid, QWidget* parent, QAbstractItemModel* model, int rowSize)
        : QTableView(parent)
    {
        setModel(model);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::NoSelection);
        setAutoScroll(false);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        horizontalHeader()->hide();
        verticalHeader()->hide();
        verticalHeader()->setDefaultSectionSize(rowSize);
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setMinimumSectionSize(1);
        setWordWrap(false);
        viewport()->setMouseTracking(true);
        viewport()->installEventFilter(grid);
        hide();
    }
};

Grid::Grid(QWidget* parent)
    : QTableView(parent)
    , m_model(new GridModel(this))
{
    m_model->fixedColor = palette().color(QPalette::Button);
    m_model->font = font();
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // The headers are never seen: sized to the fixed cells, they keep the margins where the
    // fixed views lie.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setCornerButtonEnabled(false);
    const int rowSize = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(rowSize);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setWordWrap(false);
    viewport()->setMouseTracking(true);

    m_made = true;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { followScroll(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { followScroll(); });
    }

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int pixels) {
                if (!m_syncing && col < int(m_colTwips.size()) && pixels > 0)
                    m_colTwips[size_t(col)] = pixelsToTwips(pixels);
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { takeViewSelection(); });
    // Merged columns follow their texts (told once per turn of the event loop) and the rows.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int c = from.column(); c <= to.column() && c < int(m_mergeCols.size()); ++c)
            if (m_mergeCols[size_t(c)]) {
                applyMerges();
                return;
            }
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, [this] { applyMerges(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { takeViewSelection(); });

    setRows(2);
    setCols(2);
    moveFixedRows(0, fixedRows());
    updateGeometries();
    setPosition(1, 1, 1, 1);
}

Grid::~Grid() = default;

GridFixedView* Grid::makeFixedView(QWidget* parent, QAbstractItemModel* model)
{
    auto* view = new GridFixedView(this, parent, model, verticalHeader()->defaultSectionSize());
    // Its cells are told as the grid's model's.
    const auto cell = [this, view](const QModelIndex& index) {
        const auto* rows = static_cast<const GridSomeRowsModel*>(view->model());
        return m_model->index(rows->sourceRow(index.row()), index.column());
    };
    connect(view, &QAbstractItemView::pressed, this, [this, cell](const QModelIndex& i) { emit pressed(cell(i)); });
    connect(view, &QAbstractItemView::clicked, this, [this, cell](const QModelIndex& i) { emit clicked(cell(i)); });
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this, cell](const QModelIndex& i) { emit doubleClicked(cell(i)); });
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { followScroll(); });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { followScroll(); });
    }
    return view;
}

bool Grid::lacksFixedViews(int width, int height) const
{
    return (height > 0 && !m_topView) || (width > 0 && !m_leftView) || (width > 0 && height > 0 && !m_cornerView);
}

// A grid never shown, or shown without fixed cells, has no views for them: they are made here,
// once the grid is shown, and take the columns' widths, the fixed rows' heights and the merged
// cells from the grid.
void Grid::makeFixedViews(int width, int height)
{
    if (!isVisible() || !lacksFixedViews(width, height))
        return;
    const bool top = height > 0 && !m_topView;
    const bool left = width > 0 && !m_leftView;
    const bool corner = width > 0 && height > 0 && !m_cornerView;
    if ((top || corner) && !m_fixedRowsModel) {
        m_fixedRowsModel = new GridFixedRowsModel(m_model);
        m_fixedRowsModel->setRows(fixedRows());
    }
    if (top)
        m_topView = makeFixedView(this, m_fixedRowsModel);
    if (left) {
        auto* shownRows = new GridShownRowsModel(m_model, this);
        auto* frame = new QWidget(this);
        frame->hide();
        m_leftView = makeFixedView(frame, shownRows);
        m_leftView->show();
        shownRows->setView(m_leftView);
    }
    if (corner)
        m_cornerView = makeFixedView(this, m_fixedRowsModel);
    for (int c = 0; c < cols(); ++c) {
        const int twips = m_colTwips[size_t(c)];
        if (top)
            applyColumnTo(m_topView, c, twips, twips <= 0 || c < fixedCols());
        if (left)
            applyColumnTo(m_leftView, c, twips, twips <= 0);
        if (corner)
            applyColumnTo(m_cornerView, c, twips, twips <= 0);
    }
    for (int r = 0; r < fixedRows(); ++r)
        applyFixedRow(r);
    applyMerges();
}

int Grid::rows() const
{
    return m_model->size();
}

int Grid::cols() const
{
    return m_model->cols();
}

int Grid::fixedRows() const
{
    return m_model->fixedRows;
}

int Grid::fixedCols() const
{
    return m_model->fixedCols;
}

bool Grid::isFixed(int row, int col) const
{
    return m_model->isFixed(row, col);
}

bool Grid::inRange(int row, int col) const
{
    return row >= 0 && col >= 0 && row < m_model->size() && col < m_model->cols();
}

void Grid::setRows(int rows)
{
    rows = qMax(0, rows);
    const int fixed = fixedRows();
    m_model->resizeRows(rows);
    if (m_fixedRowSizes.size() > size_t(fixedRows()))
        m_fixedRowSizes.resize(size_t(fixedRows()));
    if (fixedRows() != fixed)
        updateGeometries();
    if (m_row >= rows || m_rowSel >= rows) {
        const int last = qMax(0, rows - 1);
        setPosition(qMin(m_row, last), m_col, qMin(m_rowSel, last), m_colSel);
    }
}

void Grid::setCols(int cols)
{
    cols = qMax(0, cols);
    m_model->resizeCols(cols);
    m_colTwips.resize(size_t(cols), m_defaultColTwips);
    m_syncing = true;
    for (int c = 0; c < cols; ++c)
        applyColumn(c);
    m_syncing = false;
    updateGeometries();
    if (m_col >= cols || m_colSel >= cols) {
        const int last = qMax(0, cols - 1);
        setPosition(m_row, qMin(m_col, last), m_rowSel, qMin(m_colSel, last));
    }
}

void Grid::setFixedRows(int fixedRows)
{
    m_model->tellRows();
    const int old = this->fixedRows();
    m_model->fixedRows = qBound(0, fixedRows, rows());
    moveFixedRows(old, this->fixedRows());
    m_model->changedAll();
    updateGeometries();
    showSelection();
}

void Grid::setFixedCols(int fixedCols)
{
    m_model->fixedCols = qBound(0, fixedCols, cols());
    m_syncing = true;
    for (int c = 0; c < cols(); ++c)
        applyColumn(c);
    m_syncing = false;
    m_model->changedAll();
    updateGeometries();
    showSelection();
}

// The scrolling views (the grid and the fixed rows) hide the fixed columns; the views of
// the fixed columns show them. Every view hides a column of width 0.
void Grid::applyColumn(int col)
{
    const int twips = m_colTwips[size_t(col)];
    const bool fixed = col < fixedCols();
    applyColumnTo(this, col, twips, twips <= 0 || fixed);
    if (m_topView)
        applyColumnTo(m_topView, col, twips, twips <= 0 || fixed);
    for (QTableView* view : {static_cast<QTableView*>(m_leftView), static_cast<QTableView*>(m_cornerView)})
        if (view)
            applyColumnTo(view, col, twips, twips <= 0);
}

void Grid::applyColumnTo(QTableView* view, int col, int twips, bool hidden)
{
    view->setColumnHidden(col, hidden);
    const int pixels = qMax(1, twipsToPixels(twips));
    if (twips > 0 && view->columnWidth(col) != pixels)
        view->setColumnWidth(col, pixels);
}

// A fixed row's height and hidden state in the views of the fixed rows.
void Grid::applyFixedRow(int row)
{
    const FixedRow& size = m_fixedRowSizes[size_t(row)];
    for (QTableView* view : {m_topView, m_cornerView}) {
        if (!view)
            continue;
        view->setRowHidden(row, size.hidden);
        if (!size.hidden && view->rowHeight(row) != size.pixels)
            view->setRowHeight(row, size.pixels);
    }
}

// A row's own height and hidden state live where the grid keeps its kind: a fixed row's in the
// grid's list of them (and the views of the fixed rows), another's in the grid view, which hides
// the fixed rows (the view of the fixed columns takes them from it). Rows old..now-1 that become
// fixed, or now..old-1 that stop being fixed, take theirs along.
void Grid::moveFixedRows(int old, int now)
{
    if (old == now)
        return;
    if (now > old) {
        for (int r = old; r < now; ++r) {
            const bool hidden = QTableView::isRowHidden(r);
            m_fixedRowSizes.push_back({hidden ? verticalHeader()->defaultSectionSize() : QTableView::rowHeight(r), hidden});
            QTableView::setRowHidden(r, true);
        }
    } else {
        for (int r = now; r < old; ++r) {
            const FixedRow& size = m_fixedRowSizes[size_t(r)];
            QTableView::setRowHidden(r, size.hidden);
            if (!size.hidden && QTableView::rowHeight(r) != size.pixels)
                QTableView::setRowHeight(r, size.pixels);
        }
        m_fixedRowSizes.resize(size_t(now));
    }
    if (m_fixedRowsModel)
        m_fixedRowsModel->setRows(now);
    for (int r = old; r < now; ++r)
        applyFixedRow(r);
    syncGridShownRows(m_leftView);
}

int Grid::colPixels(int col) const
{
    const int twips = m_colTwips[size_t(col)];
    return twips > 0 ? qMax(1, twipsToPixels(twips)) : 0;
}

int Grid::fixedRowPixels(int row) const
{
    if (size_t(row) >= m_fixedRowSizes.size())
        return 0;
    const FixedRow& size = m_fixedRowSizes[size_t(row)];
    return size.hidden ? 0 : size.pixels;
}

int Grid::fixedWidth() const
{
    int width = 0;
    for (int c = 0; c < fixedCols() && size_t(c) < m_colTwips.size(); ++c)
        width += colPixels(c);
    return width;
}

int Grid::fixedHeight() const
{
    int height = 0;
    for (int r = 0; r < fixedRows(); ++r)
        height += fixedRowPixels(r);
    return height;
}

void Grid::updateGeometries()
{
    if (m_placing || !m_made) {
        QTableView::updateGeometries();
        return;
    }
    m_placing = true;
    const int width = fixedWidth();
    const int height = fixedHeight();
    if (horizontalHeader()->height() != height || horizontalHeader()->minimumHeight() != height)
        horizontalHeader()->setFixedHeight(height);
    if (verticalHeader()->width() != width || verticalHeader()->minimumWidth() != width)
        verticalHeader()->setFixedWidth(width);
    horizontalHeader()->setVisible(height > 0);
    verticalHeader()->setVisible(width > 0);
    QTableView::updateGeometries();
    placeFixedViews();
    m_placing = false;
}

// The fixed views over the margins the headers keep: the fixed rows above the scrolling
// cells, the fixed columns on their left, the corner between.
void Grid::placeFixedViews()
{
    const QRect cells = viewport()->geometry();
    const int width = fixedWidth();
    const int height = fixedHeight();
    makeFixedViews(width, height);
    if (m_topView) {
        m_topView->setGeometry(cells.left(), cells.top() - height, cells.width(), height);
        m_topView->setVisible(height > 0);
    }
    if (m_leftView) {
        m_leftView->parentWidget()->setGeometry(cells.left() - width, cells.top(), width, cells.height());
        m_leftView->parentWidget()->setVisible(width > 0);
    }
    if (m_cornerView) {
        m_cornerView->setGeometry(cells.left() - width, cells.top() - height, width, height);
        m_cornerView->setVisible(width > 0 && height > 0);
    }
    for (GridFixedView* view : {m_topView, m_leftView, m_cornerView}) {
        if (!view)
            continue;
        (view == m_leftView ? view->parentWidget() : view)->raise();
        if (view->isVisible())
            view->doItemsLayout();
    }
    followScroll();
}

// The fixed rows scroll across with the grid, the fixed columns down; nothing else moves them.
void Grid::followScroll()
{
    if (!m_made)
        return;
    if (m_topView) {
        m_topView->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
        m_topView->verticalScrollBar()->setValue(0);
    }
    for (GridFixedView* view : {m_leftView, m_cornerView})
        if (view) {
            view->horizontalScrollBar()->setValue(0);
            view->verticalScrollBar()->setValue(0);
        }
    syncGridShownRows(m_leftView);
}

QPoint Grid::cellAtViewport(const QPoint& point) const
{
    m_model->tellRows();
    int row = -1;
    int col = -1;
    if (point.y() >= 0) {
        row = rowAt(point.y());
    } else {
        int y = point.y() + fixedHeight();
        for (int r = 0; y >= 0 && r < fixedRows(); ++r) {
            y -= fixedRowPixels(r);
            if (y < 0)
                row = r;
        }
    }
    if (point.x() >= 0) {
        col = columnAt(point.x());
    } else {
        int x = point.x() + fixedWidth();
        for (int c = 0; x >= 0 && c < fixedCols(); ++c) {
            x -= colPixels(c);
            if (x < 0)
                col = c;
        }
    }
    return {row, col};
}

QModelIndex Grid::indexAt(const QPoint& point) const
{
    const QPoint cell = cellAtViewport(point);
    if (cell.x() < 0 || cell.y() < 0)
        return {};
    return m_model->index(cell.x(), cell.y());
}

bool Grid::event(QEvent* event)
{
    syncSelection();
    // Shown with fixed cells it has no views for yet.
    if (event->type() == QEvent::Show && m_made && !m_placing && lacksFixedViews(fixedWidth(), fixedHeight()))
        placeFixedViews();
    return QTableView::event(event);
}

bool Grid::viewportEvent(QEvent* event)
{
    syncSelection();
    return QTableView::viewportEvent(event);
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    bool fromFixed = false;
    for (const GridFixedView* view : {m_topView, m_leftView, m_cornerView})
        fromFixed = fromFixed || (view && watched == view->viewport());
    if (!fromFixed)
        return QTableView::eventFilter(watched, event);
    syncSelection();
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* from = static_cast<QWidget*>(watched);
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        takeMouse(QPointF(from->mapTo(this, at.toPoint()) - viewport()->geometry().topLeft()));
        if (event->type() != QEvent::MouseMove && focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        break;
    }
    case QEvent::Wheel:
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    default:
        break;
    }
    return false;
}

QString Grid::textMatrix(int row, int col) const
{
    return inRange(row, col) ? m_model->text(row, col) : QString();
}

bool Grid::setTextMatrix(int row, int col, const QString& text)
{
    return m_model->setText(row, col, text);
}

bool Grid::setRowTexts(int row, const QStringList& texts, int fromCol)
{
    if (!inRange(row, fromCol))
        return false;
    m_model->setTexts(row, texts, fromCol);
    return true;
}

qint64 Grid::rowData(int row) const
{
    return row >= 0 && row < rows() ? m_model->key(row) : 0;
}

bool Grid::setRowData(int row, qint64 key)
{
    if (row < 0 || row >= rows())
        return false;
    m_model->setKey(row, key);
    return true;
}

void Grid::setPosition(int row, int col, int rowSel, int colSel)
{
    const bool moved = row != m_row || col != m_col;
    const bool selected = moved || rowSel != m_rowSel || colSel != m_colSel;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    if (!m_selectionWaits)
        showSelection();
    // Signals nothing listens to are not sent: a list formatting its cells moves the current
    // cell once a cell.
    if (moved && m_heardRowColChange)
        emit rowColChange();
    if (selected && m_heardSelChange)
        emit selChange();
}

void Grid::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&Grid::rowColChange))
        m_heardRowColChange = true;
    else if (signal == QMetaMethod::fromSignal(&Grid::selChange))
        m_heardSelChange = true;
    QTableView::connectNotify(signal);
}

bool Grid::setRow(int row)
{
    if (row < 0 || row >= rows())
        return false;
    setPosition(row, m_col, row, m_col);
    return true;
}

bool Grid::setCol(int col)
{
    if (col < 0 || col >= cols())
        return false;
    setPosition(m_row, col, m_row, col);
    return true;
}

bool Grid::setRowSel(int row)
{
    if (row < 0 || row >= rows())
        return false;
    setPosition(m_row, m_col, row, m_colSel);
    return true;
}

bool Grid::setColSel(int col)
{
    if (col < 0 || col >= cols())
        return false;
    setPosition(m_row, m_col, m_rowSel, col);
    return true;
}

// The view shows the grid's cell and selection at the next turn of the event loop, or before the
// grid handles an event, so that moving the current cell while filling (to format cells) costs
// nothing; `now` shows them at once.
void Grid::showSelection(bool now)
{
    if (m_syncing)
        return;
    if (!m_selectionWaits) {
        m_selectionWaits = true;
        if (!now)
            QMetaObject::invokeMethod(this, [this] { syncSelection(); }, Qt::QueuedConnection);
    }
    if (now)
        syncSelection();
}

// Shows (row, col)-(rowSel, colSel) in the view, leaving the fixed cells out.
void Grid::syncSelection()
{
    if (!m_selectionWaits || m_syncing)
        return;
    m_selectionWaits = false;
    m_syncing = true;
    const int top = qMax(qMin(m_row, m_rowSel), fixedRows());
    const int bottom = qMax(m_row, m_rowSel);
    const int left = qMax(qMin(m_col, m_colSel), fixedCols());
    const int right = qMax(m_col, m_colSel);
    // The view's current cell is the moving end of the selection, as a drag leaves it.
    if (inRange(m_rowSel, m_colSel) && !isFixed(m_rowSel, m_colSel))
        selectionModel()->setCurrentIndex(m_model->index(m_rowSel, m_colSel), QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    if (top <= bottom && left <= right && bottom < rows() && right < cols())
        selection.select(m_model->index(top, left), m_model->index(bottom, right));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

// The user moved the current cell or the selection: the grid's cell and corners follow.
void Grid::takeViewSelection()
{
    if (m_syncing)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int r = current.row();
    const int c = current.column();
    const QItemSelection ranges = selectionModel()->selection();
    // A click on a fixed cell empties the view's selection and makes the cell current: the
    // grid's cell and selection stay as they were.
    if (isFixed(r, c) || ranges.isEmpty()) {
        showSelection(true);
        return;
    }
    // One block, maybe in pieces; the fixed cells in it (select all) are left out.
    int top = ranges.front().top();
    int left = ranges.front().left();
    int bottom = ranges.front().bottom();
    int right = ranges.front().right();
    for (const QItemSelectionRange& other : ranges) {
        top = qMin(top, other.top());
        left = qMin(left, other.left());
        bottom = qMax(bottom, other.bottom());
        right = qMax(right, other.right());
    }
    const bool withFixed = top < fixedRows() || left < fixedCols();
    top = qMax(top, fixedRows());
    left = qMax(left, fixedCols());
    // The view changes its selection and its current cell one after the other: wait until
    // the current cell is inside the selection.
    if (r < top || r > bottom || c < left || c > right)
        return;
    // The current cell is the end the user moved to; the anchor is the opposite corner.
    const int anchorRow = r == top ? bottom : top;
    const int anchorCol = c == left ? right : left;
    m_syncing = true;
    setPosition(anchorRow, anchorCol, r, c);
    m_syncing = false;
    if (withFixed)
        showSelection(true);
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= int(m_colTwips.size()))
        return 0;
    return isColumnHidden(col) ? 0 : m_colTwips[size_t(col)];
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    m_syncing = true;
    m_colTwips[size_t(col)] = qMax(0, twips);
    applyColumn(col);
    m_syncing = false;
    if (col < fixedCols())
        updateGeometries();
}

int Grid::rowHeight(int row) const
{
    m_model->tellRows();
    if (row < 0 || row >= rows() || isRowHidden(row))
        return 0;
    return pixelsToTwips(row < fixedRows() ? fixedRowPixels(row) : QTableView::rowHeight(row));
}

void Grid::setRowHeight(int row, int twips)
{
    m_model->tellRows();
    if (row < 0 || row >= rows())
        return;
    if (row < fixedRows()) {
        FixedRow& size = m_fixedRowSizes[size_t(row)];
        size.hidden = twips <= 0;
        if (twips > 0)
            size.pixels = qMax(1, twipsToPixels(twips));
        applyFixedRow(row);
        updateGeometries();
    } else {
        QTableView::setRowHidden(row, twips <= 0);
        if (twips > 0)
            QTableView::setRowHeight(row, qMax(1, twipsToPixels(twips)));
        syncGridShownRows(m_leftView);
    }
}

bool Grid::isColumnHidden(int col) const
{
    return col >= 0 && size_t(col) < m_colTwips.size() && m_colTwips[size_t(col)] <= 0;
}

bool Grid::isRowHidden(int row) const
{
    m_model->tellRows();
    if (row >= 0 && row < fixedRows())
        return size_t(row) < m_fixedRowSizes.size() && m_fixedRowSizes[size_t(row)].hidden;
    return QTableView::isRowHidden(row);
}

// Columns are placed by the grid when scrolling, by the grid's own widths when fixed, laid
// from the left of the fixed ones; rows alike.
QRect Grid::cellRect(int row, int col) const
{
    m_model->tellRows();
    if (!inRange(row, col) || isRowHidden(row) || isColumnHidden(col))
        return {};
    const QRect cells = viewport()->geometry();
    const bool fixedRow = row < fixedRows();
    const bool fixedCol = col < fixedCols();
    int x = cells.left() + columnViewportPosition(col);
    if (fixedCol) {
        x = cells.left() - fixedWidth();
        for (int c = 0; c < col; ++c)
            x += colPixels(c);
    }
    int y = cells.top() + rowViewportPosition(row);
    if (fixedRow) {
        y = cells.top() - fixedHeight();
        for (int r = 0; r < row; ++r)
            y += fixedRowPixels(r);
    }
    const int line = showGrid() ? 1 : 0;
    const int width = (fixedCol ? colPixels(col) : columnWidth(col)) - line;
    const int height = (fixedRow ? fixedRowPixels(row) : QTableView::rowHeight(row)) - line;
    if (width <= 0 || height <= 0)
        return {};
    return {x, y, width, height};
}

int Grid::cellLeft() const
{
    return pixelsToTwips(cellRect(m_row, m_col).left());
}

int Grid::cellTop() const
{
    return pixelsToTwips(cellRect(m_row, m_col).top());
}

int Grid::cellWidth() const
{
    return pixelsToTwips(cellRect(m_row, m_col).width());
}

int Grid::cellHeight() const
{
    return pixelsToTwips(cellRect(m_row, m_col).height());
}

int Grid::topRow() const
{
    m_model->tellRows();
    const int shown = rowAt(0);
    return qBound(0, qMax(shown, fixedRows()), qMax(0, rows() - 1));
}

// Rows scroll one by one: the scroll bar's value counts the rows shown above the top one
// (the fixed rows are hidden in the view, so the first scrolling row is value 0).
int Grid::scrollValueOfRow(int row) const
{
    int hiddenAbove = 0;
    if (verticalHeader()->hiddenSectionCount() == fixedRows()) {
        hiddenAbove = qMin(row, fixedRows());
    } else {
        for (int r = 0; r < row; ++r)
            hiddenAbove += QTableView::isRowHidden(r) ? 1 : 0;
    }
    return row - hiddenAbove;
}

bool Grid::setTopRow(int row)
{
    m_model->tellRows();
    if (row < fixedRows() || row >= rows())
        return false;
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scrollValueOfRow(row));
    return true;
}

bool Grid::showRow(int row)
{
    m_model->tellRows();
    if (row < 0 || row >= rows() || isRowHidden(row))
        return false;
    if (row < fixedRows())
        return true;
    executeDelayedItemsLayout();
    if (rowIsVisible(row))
        return true;
    if (rowViewportPosition(row) < 0) {
        verticalScrollBar()->setValue(scrollValueOfRow(row));
        return true;
    }
    // Below the view: the view's own scrolling finds the top that shows it last; the
    // columns stay where they were.
    int col = columnAt(0);
    for (int c = 0; col < 0 && c < cols(); ++c)
        if (!QTableView::isColumnHidden(c))
            col = c;
    if (col < 0) {
        verticalScrollBar()->setValue(scrollValueOfRow(row));
        return true;
    }
    const int left = horizontalScrollBar()->value();
    scrollTo(m_model->index(row, col), QAbstractItemView::PositionAtBottom);
    horizontalScrollBar()->setValue(left);
    return true;
}

bool Grid::rowIsVisible(int row) const
{
    m_model->tellRows();
    if (row < 0 || row >= rows() || isRowHidden(row))
        return false;
    if (row < fixedRows())
        return true;
    const int top = rowViewportPosition(row);
    return top >= 0 && top + QTableView::rowHeight(row) <= viewport()->height();
}

void Grid::takeMouse(const QPointF& position)
{
    const QPoint cell = cellAtViewport(position.toPoint());
    m_mouseRow = cell.x();
    m_mouseCol = cell.y();
}

void Grid::mouseMoveEvent(QMouseEvent* event)
{
    takeMouse(event->position());
    QTableView::mouseMoveEvent(event);
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    takeMouse(event->position());
    QTableView::mousePressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    takeMouse(event->position());
    QTableView::mouseDoubleClickEvent(event);
}

void Grid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        m_model->font = font();
        m_model->changedAll();
    }
    QTableView::changeEvent(event);
}

void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= cols())
        return;
    m_model->colAlignment[size_t(col)] = alignment & Qt::AlignHorizontal_Mask;
    m_model->changedCol(col);
}

bool Grid::cellFontBold() const
{
    if (!inRange(m_row, m_col))
        return font().bold();
    return m_model->cellFont(m_model->format(m_row, m_col)).bold();
}

void Grid::setCellFontBold(bool bold)
{
    if (inRange(m_row, m_col))
        m_model->formatToWrite(m_row, m_col).bold = bold ? 1 : 0;
}

double Grid::cellFontSize() const
{
    if (!inRange(m_row, m_col))
        return font().pointSizeF();
    return m_model->cellFont(m_model->format(m_row, m_col)).pointSizeF();
}

void Grid::setCellFontSize(double points)
{
    if (inRange(m_row, m_col) && points > 0)
        m_model->formatToWrite(m_row, m_col).points = float(points);
}

QColor Grid::cellForeColor() const
{
    const GridCellFormat* f = inRange(m_row, m_col) ? m_model->format(m_row, m_col) : nullptr;
    return f && f->hasFore ? QColor::fromRgba(f->fore) : palette().color(QPalette::Text);
}

void Grid::setCellForeColor(const QColor& color)
{
    if (inRange(m_row, m_col)) {
        GridCellFormat& f = m_model->formatToWrite(m_row, m_col);
        f.fore = m_model->rgbaOf(color);
        f.hasFore = color.isValid();
    }
}

QColor Grid::cellBackColor() const
{
    if (!inRange(m_row, m_col))
        return backColor();
    const GridCellFormat* f = m_model->format(m_row, m_col);
    if (f && f->hasBack)
        return QColor::fromRgba(f->back);
    return isFixed(m_row, m_col) ? m_model->fixedColor : backColor();
}

void Grid::setCellBackColor(const QColor& color)
{
    if (inRange(m_row, m_col)) {
        GridCellFormat& f = m_model->formatToWrite(m_row, m_col);
        f.back = m_model->rgbaOf(color);
        f.hasBack = color.isValid();
    }
}

bool Grid::setRowBackColor(int row, int firstCol, int lastCol, const QColor& color)
{
    if (!inRange(row, firstCol) || lastCol < firstCol)
        return false;
    m_model->setBacks(row, firstCol, qMin(lastCol, cols() - 1), m_model->rgbaOf(color), color.isValid());
    return true;
}

QColor Grid::backColor() const
{
    return palette().color(QPalette::Base);
}

void Grid::setBackColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor Grid::backColorFixed() const
{
    return m_model->fixedColor;
}

void Grid::setBackColorFixed(const QColor& color)
{
    m_model->fixedColor = color;
    m_model->changedAll();
}

QColor Grid::foreColorSel() const
{
    return palette().color(QPalette::HighlightedText);
}

void Grid::setForeColorSel(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::HighlightedText, color);
    setPalette(p);
}

QColor Grid::backColorSel() const
{
    return palette().color(QPalette::Highlight);
}

void Grid::setBackColorSel(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Highlight, color);
    setPalette(p);
}

bool Grid::addItem(const QString& item, int index)
{
    if (index == -1)
        index = rows();
    if (index < fixedRows() || index > rows())
        return false;
    m_model->insertRowAt(index, item.split(QLatin1Char('\t')), 0);
    showSelection();
    return true;
}

void Grid::addRow(const QStringList& texts, qint64 key)
{
    m_model->appendRow(texts, key);
}

bool Grid::removeItem(int index)
{
    if (index < fixedRows() || index >= rows())
        return false;
    m_model->removeRowAt(index);
    const int last = qMax(0, rows() - 1);
    const int row = m_row > index ? m_row - 1 : qMin(m_row, last);
    const int rowSel = m_rowSel > index ? m_rowSel - 1 : qMin(m_rowSel, last);
    m_row = -1;   // the position is told again
    setPosition(row, m_col, rowSel, m_colSel);
    return true;
}

void Grid::setMergeCol(int col, bool merge)
{
    if (col < 0)
        return;
    if (m_mergeCols.size() <= size_t(col))
        m_mergeCols.resize(size_t(col) + 1, false);
    m_mergeCols[size_t(col)] = merge;
    applyMerges();
}

bool Grid::mergeCol(int col) const
{
    return col >= 0 && size_t(col) < m_mergeCols.size() && m_mergeCols[size_t(col)];
}

// The grid holds every span; the views of the fixed rows those of the fixed rows, the view of
// the fixed columns those among the rows it has.
void Grid::applyMerges()
{
    QVarLengthArray<QTableView*, 3> views {this};
    for (QTableView* v : {static_cast<QTableView*>(m_topView), static_cast<QTableView*>(m_cornerView)})
        if (v)
            views.append(v);
    bool any = false;
    for (bool m : m_mergeCols)
        any = any || m;
    for (QTableView* v : views)
        v->clearSpans();
    if (!any) {
        syncGridShownRows(m_leftView);
        return;
    }
    m_model->tellRows();
    const int n = rows();
    for (int c = 0; c < cols() && size_t(c) < m_mergeCols.size(); ++c) {
        if (!m_mergeCols[size_t(c)])
            continue;
        for (int r = 0; r < n;) {
            const QString& text = m_model->text(r, c);
            const bool fixed = r < fixedRows();
            int end = r + 1;
            while (!text.isEmpty() && end < n && (end < fixedRows()) == fixed && m_model->text(end, c) == text)
                ++end;
            if (end - r > 1)
                for (QTableView* v : views)
                    if (fixed || v == this)
                        v->setSpan(r, c, end - r, 1);
            r = end;
        }
    }
    syncGridShownRows(m_leftView);
}

void Grid::clear()
{
    m_model->clearCells();
    showSelection();
}

} // namespace platform
