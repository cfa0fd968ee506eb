// Reading the first sheet of an .xlsx workbook: a zip of XML parts, each streamed with a cap.
#include "platform/spreadsheet.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace platform {

namespace {

// Markup comes at least this often in any part a workbook program writes: a longer run of text
// without '<' or '>' is a damaged (or hostile) part, never held whole in memory.
constexpr qint64 kMaxTextRun = qint64(1) << 20;

enum class PartFailure { None, TooLarge, LongText, Damaged };

// The shared texts of a workbook kept in memory at most.
constexpr qsizetype kMaxSharedCharacters = 64000000;

// One entry of the zip read a piece at a time: fails once more than `cap` unpacked bytes or a
// text run past kMaxTextRun come out of it.
class ZipPartDevice : public QIODevice {
public:
    ZipPartDevice(zip_file_t* file, qint64 cap)
        : m_file(file), m_cap(cap)
    {
        open(QIODevice::ReadOnly);
    }
    ~ZipPartDevice() override
    {
        if (m_file)
            zip_fclose(m_file);
    }
    bool isSequential() const override { return true; }
    PartFailure failure() const { return m_failure; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_failure != PartFailure::None || !m_file)
            return -1;
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (got < 0) {
            m_failure = PartFailure::Damaged;
            return -1;
        }
        m_read += got;
        if (m_read > m_cap) {
            m_failure = PartFailure::TooLarge;
            return -1;
        }
        for (zip_int64_t i = 0; i < got; ++i) {
            const char c = data[i];
            if (c == '<' || c == '>')
                m_run = 0;
            else if (++m_run > kMaxTextRun) {
                m_failure = PartFailure::LongText;
                return -1;
            }
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    qint64 m_cap;
    qint64 m_read = 0;
    qint64 m_run = 0;
    PartFailure m_failure = PartFailure::None;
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

// The text of a string item (<si> or <is>): its <t> elements, phonetic runs left out. Past
// `limit` characters the rest is passed over: the text then has limit + 1 characters.
QString readStringItem(QXmlStreamReader& xml, qsizetype limit = SheetReader::kMaxCellText)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0 && text.size() <= limit)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    if (text.size() > limit)
        text.truncate(limit + 1);
    return unescapeText(text);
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
bool quickPosition(QStringView reference, int& row, int& column)
{
    qsizetype i = 0;
    column = 0;
    while (i < reference.size() && i < 3 && reference[i].isLetter() && reference[i].unicode() < 128) {
        column = column * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == reference.size() || i + 7 < reference.size())
        return false;
    row = 0;
    for (; i < reference.size(); ++i) {
        const char16_t c = reference[i].unicode();
        if (c < '0' || c > '9')
            return false;
        row = row * 10 + (c - '0');
    }
    return row > 0;
}

QString columnName(int column)
{
    QString name;
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

} // namespace

struct SheetReader::Impl {
    QString path;
    int lastColumn = kSheetMaxColumns;
    zip_t* zip = nullptr;
    QString error;
    QString sheetPart;
    QString pool;                       // every shared text, one after another
    std::vector<quint32> starts{0};     // where each shared text starts in the pool; one more at the end
    std::vector<bool> dateStyles;       // by cell style
    bool date1904 = false;
    std::unique_ptr<ZipPartDevice> device;
    std::unique_ptr<QXmlStreamReader> xml;
    int lastRow = 0;
    bool ended = false;

    ~Impl()
    {
        xml.reset();
        device.reset();
        if (zip)
            zip_discard(zip);
    }

    bool fail(const QString& why)
    {
        if (error.isEmpty())
            error = QStringLiteral("No se puede leer el libro %1: %2").arg(path, why);
        xml.reset();
        device.reset();
        return false;
    }

    // A part of the zip as a device; nullptr when the zip has no such entry.
    std::unique_ptr<ZipPartDevice> part(const QString& name, qint64 cap) const
    {
        zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        return file ? std::make_unique<ZipPartDevice>(file, cap) : nullptr;
    }

    // What went wrong with a part once its XML stops: false after telling it.
    bool partRead(const ZipPartDevice& device, const QXmlStreamReader& xml, const QString& name, qint64 cap,
                  bool brokenXmlFails)
    {
        switch (device.failure()) {
        case PartFailure::TooLarge:
            return fail(QStringLiteral("la parte %1 ocupa más de %2 MB sin comprimir: es más de lo que se puede leer.")
                            .arg(name)
                            .arg(cap >> 20));
        case PartFailure::LongText:
            return fail(QStringLiteral("la parte %1 tiene un texto más largo de lo que cabe en una celda.").arg(name));
        case PartFailure::Damaged:
            return fail(QStringLiteral("el libro está dañado (%1).").arg(name));
        case PartFailure::None:
            break;
        }
        if (brokenXmlFails && xml.hasError())
            return fail(QStringLiteral("la hoja está dañada."));
        return true;
    }

    static qint64 sheetCap() { return kMaxSheetBytes; }
    bool open();
    bool openSheet();
    bool readShared();
    bool readStyles();
    QString firstSheetPart();
    bool next(SheetRowCells& row);
    bool readCell(SheetRowCells& row, int& column);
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
        QXmlStreamReader wb(workbook.get());
        while (!wb.atEnd()) {
            if (wb.readNext() != QXmlStreamReader::StartElement)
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
    QXmlStreamReader rx(rels.get());
    QString found;
    while (!rx.atEnd() && found.isEmpty()) {
        if (rx.readNext() == QXmlStreamReader::StartElement && rx.name() == QLatin1String("Relationship")
            && rx.attributes().value(QLatin1String("Id")) == id) {
            const QString target = rx.attributes().value(QLatin1String("Target")).toString();
            found = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    if (!partRead(*rels, rx, relsName, kMaxPartBytes, false))
        return {};
    return found.isEmpty() ? fallback : found;
}

bool SheetReader::Impl::readShared()
{
    const QString name = QStringLiteral("xl/sharedStrings.xml");
    auto strings = part(name, kMaxSharedBytes);
    if (!strings)
        return true;
    QXmlStreamReader xml(strings.get());
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            pool += readStringItem(xml);
            if (pool.size() > kMaxSharedCharacters)
                return fail(QStringLiteral("sus textos pasan de %1 millones de caracteres: es más de lo que se puede leer.")
                                .arg(kMaxSharedCharacters / 1000000));
            starts.push_back(quint32(pool.size()));
        }
    }
    pool.squeeze();
    starts.shrink_to_fit();
    return partRead(*strings, xml, name, kMaxSharedBytes, false);
}

// The cell styles (xf of cellXfs, counted from 0) whose number format shows a date.
bool SheetReader::Impl::readStyles()
{
    const QString name = QStringLiteral("xl/styles.xml");
    auto styles = part(name, kMaxPartBytes);
    if (!styles)
        return true;
    std::map<int, QString> codes;
    QXmlStreamReader xml(styles.get());
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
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
    xml.reset();
    device = part(sheetPart, sheetCap());
    if (!device)
        return fail(QStringLiteral("no contiene ninguna hoja."));
    xml = std::make_unique<QXmlStreamReader>(device.get());
    lastRow = 0;
    ended = false;
    return true;
}

// One <c> element, the reader on its start: its value added to the row when it has one.
bool SheetReader::Impl::readCell(SheetRowCells& row, int& column)
{
    const QXmlStreamAttributes attributes = xml->attributes();
    int refRow = 0;
    int refColumn = 0;
    if (quickPosition(attributes.value(QLatin1String("r")), refRow, refColumn)) {
        if (refRow != row.row || refColumn <= column)
            return fail(QStringLiteral("la hoja está dañada (la celda %1%2 está fuera de su sitio).")
                            .arg(columnName(refColumn))
                            .arg(refRow));
        column = refColumn;
    } else {
        ++column;
    }
    if (column > kSheetMaxColumns)
        return fail(QStringLiteral("la hoja está dañada (tiene más columnas de las que caben en una hoja)."));
    if (column > lastColumn) {
        xml->skipCurrentElement();
        return true;
    }
    const QStringView type = attributes.value(QLatin1String("t"));
    bool styled = false;
    const int style = attributes.value(QLatin1String("s")).toInt(&styled);
    QString raw;
    QVariant value;
    bool hasValue = false;
    while (!xml->atEnd()) {
        xml->readNext();
        if (xml->isEndElement() && xml->name() == QLatin1String("c"))
            break;
        if (!xml->isStartElement())
            continue;
        if (xml->name() == QLatin1String("v")) {
            raw = xml->readElementText();
            hasValue = true;
        } else if (xml->name() == QLatin1String("is")) {
            value = readStringItem(*xml);
        } else {
            xml->skipCurrentElement();
        }
    }
    if (xml->hasError())
        return false;
    SheetCell cell;
    cell.column = column;
    if (hasValue) {
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qint64 index = raw.toLongLong(&ok);
            if (ok && index >= 0 && quint64(index) + 1 < starts.size())
                value = pool.mid(starts[size_t(index)], starts[size_t(index) + 1] - starts[size_t(index)]);
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            value = unescapeText(raw);
        } else {
            bool ok = false;
            const double number = QLocale::c().toDouble(raw.trimmed(), &ok);
            value = ok ? QVariant(number) : QVariant(raw);
        }
    }
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString && value.toString().size() > kMaxCellText)
        return fail(QStringLiteral("la celda %1%2 tiene más de %3 caracteres, más de los que caben en una celda.")
                        .arg(columnName(column))
                        .arg(row.row)
                        .arg(QLocale(QLocale::Spanish, QLocale::Spain).toString(kMaxCellText)));
    cell.error = type == QLatin1String("e");
    cell.date = !cell.error && styled && style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)]
        && value.typeId() == QMetaType::Double && (type.isEmpty() || type == QLatin1String("n"));
    cell.value = std::move(value);
    row.cells.push_back(std::move(cell));
    return true;
}

bool SheetReader::Impl::next(SheetRowCells& row)
{
    row.cells.clear();
    row.date1904 = date1904;
    if (!xml || ended)
        return false;
    bool inRow = false;
    int column = 0;
    while (!xml->atEnd()) {
        const auto token = xml->readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml->name() == QLatin1String("row")) {
                bool numbered = false;
                const int number = xml->attributes().value(QLatin1String("r")).toInt(&numbered);
                row.row = numbered ? number : lastRow + 1;
                if (row.row <= lastRow || row.row > kSheetMaxRows)
                    return fail(QStringLiteral("la hoja está dañada (sus filas no están en orden)."));
                row.cells.clear();
                inRow = true;
                column = 0;
            } else if (xml->name() == QLatin1String("c")) {
                if (!inRow) {
                    xml->skipCurrentElement();
                    continue;
                }
                if (!readCell(row, column)) {
                    if (error.isEmpty())
                        partRead(*device, *xml, sheetPart, sheetCap(), true);
                    return false;
                }
            }
        } else if (token == QXmlStreamReader::EndElement && inRow && xml->name() == QLatin1String("row")) {
            inRow = false;
            lastRow = row.row;
            if (!row.cells.empty())
                return true;
        }
    }
    ended = true;
    if (!partRead(*device, *xml, sheetPart, sheetCap(), true))
        return false;
    row.cells.clear();
    return false;
}

SheetReader::SheetReader(const QString& path, int lastColumn)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->lastColumn = std::clamp(lastColumn, 1, kSheetMaxColumns);
    d->open();
}

SheetReader::~SheetReader() = default;

bool SheetReader::ok() const
{
    return d->error.isEmpty();
}

bool SheetReader::next(SheetRowCells& row)
{
    return d->error.isEmpty() && d->next(row);
}

bool SheetReader::restart()
{
    return d->error.isEmpty() && d->openSheet();
}

QString SheetReader::error() const
{
    return d->error;
}

std::optional<SheetCells> readFirstSheet(const QString& path, QString* error, int lastRow, int lastColumn)
{
    SheetReader reader(path, lastColumn);
    SheetCells cells;
    SheetRowCells row;
    while (reader.next(row) && row.row <= lastRow) {
        for (const SheetCell& cell : row.cells) {
            if (cell.error)
                cells.setError(row.row, cell.column, cell.value.toString());
            else if (cell.date)
                cells.setDate(row.row, cell.column, cell.value.toDouble());
            else
                cells.set(row.row, cell.column, cell.value);
        }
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
