// Reading the first sheet of an .xlsx workbook: a zip of XML parts.
#include "platform/spreadsheet.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <zip.h>

namespace platform {

namespace {

class ZipArchive {
public:
    explicit ZipArchive(const QString& path)
    {
        int err = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    }
    ~ZipArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    bool isOpen() const { return m_zip != nullptr; }

    // The whole entry, or nullopt when the archive has no such entry.
    std::optional<QByteArray> entry(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(m_zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        zip_file_t* file = zip_fopen(m_zip, n.constData(), ZIP_FL_NOCASE);
        if (!file)
            return std::nullopt;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            return std::nullopt;
        return data;
    }

private:
    zip_t* m_zip = nullptr;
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

// The text of a string item (<si> or <is>): its <t> elements, phonetic runs left out.
QString readStringItem(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return unescapeText(text);
}

QStringList readSharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings << readStringItem(xml);
    }
    return strings;
}

// The part of the first sheet, from the workbook and its relationships.
QString firstSheetPart(const ZipArchive& zip)
{
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = zip.entry(QStringLiteral("xl/workbook.xml"));
    const auto rels = zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels)
        return fallback;

    QString id;
    QXmlStreamReader wb(*workbook);
    while (!wb.atEnd() && id.isEmpty()) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet")) {
            for (const auto& a : wb.attributes()) {
                if (a.name() == QLatin1String("id") && a.namespaceUri().contains(QLatin1String("relationships")))
                    id = a.value().toString();
            }
        }
    }
    QXmlStreamReader rx(*rels);
    while (!rx.atEnd() && !id.isEmpty()) {
        if (rx.readNext() == QXmlStreamReader::StartElement && rx.name() == QLatin1String("Relationship")
            && rx.attributes().value(QLatin1String("Id")) == id) {
            const QString target = rx.attributes().value(QLatin1String("Target")).toString();
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return fallback;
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

// The cell styles (xf of cellXfs, counted from 0) whose number format shows a date.
std::set<int> readDateStyles(const QByteArray& data)
{
    std::map<int, QString> codes;
    std::set<int> dates;
    QXmlStreamReader xml(data);
    bool inCellXfs = false;
    int xf = 0;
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
            if (isDateFormat(id, code == codes.end() ? QString() : code->second))
                dates.insert(xf);
            ++xf;
        }
    }
    return dates;
}

// Whether the workbook counts its dates from 1904.
bool uses1904(const QByteArray& workbook)
{
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("workbookPr")) {
            const auto v = xml.attributes().value(QLatin1String("date1904"));
            return v == QLatin1String("1") || v == QLatin1String("true");
        }
    }
    return false;
}

QVariant cellValue(const QString& type, const QString& raw, const QStringList& shared)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = raw.toInt(&ok);
        return ok && index >= 0 && index < shared.size() ? QVariant(shared.at(index)) : QVariant();
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return unescapeText(raw);
    bool ok = false;
    const double number = QLocale::c().toDouble(raw.trimmed(), &ok);
    return ok ? QVariant(number) : QVariant(raw);
}

// False when the sheet's XML is broken.
bool readSheet(const QByteArray& data, const QStringList& shared, const std::set<int>& dateStyles, SheetCells& cells)
{
    QXmlStreamReader xml(data);
    int row = 0;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            row = r > 0 ? r : row + 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c")) {
            const auto position = cellPosition(xml.attributes().value(QLatin1String("r")).toString());
            if (position) {
                row = position->first;
                column = position->second;
            } else {
                ++column;
            }
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            const bool dateStyle = dateStyles.count(xml.attributes().value(QLatin1String("s")).toInt()) > 0
                && xml.attributes().hasAttribute(QLatin1String("s"));
            QVariant value;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v"))
                    value = cellValue(type, xml.readElementText(), shared);
                else if (xml.name() == QLatin1String("is"))
                    value = readStringItem(xml);
            }
            if (value.isNull() || row <= 0)
                continue;
            if (type == QLatin1String("e"))
                cells.setError(row, column, value.toString());
            else if (dateStyle && value.typeId() == QMetaType::Double && (type.isEmpty() || type == QLatin1String("n")))
                cells.setDate(row, column, value.toDouble());
            else
                cells.set(row, column, value);
        }
    }
    return !xml.hasError();
}

} // namespace

std::optional<SheetCells> readFirstSheet(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<SheetCells> {
        if (error)
            *error = QStringLiteral("No se puede leer el libro %1: %2").arg(path, why);
        return std::nullopt;
    };
    const ZipArchive zip(path);
    if (!zip.isOpen()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\xD0\xCF\x11\xE0", 4))
            return fail(QStringLiteral("es un libro de Excel antiguo (.xls). Guárdelo como libro de Excel (.xlsx) "
                                       "e impórtelo de nuevo."));
        return fail(QStringLiteral("no existe o no es un libro de Excel (.xlsx)."));
    }
    const auto sheet = zip.entry(firstSheetPart(zip));
    if (!sheet)
        return fail(QStringLiteral("no contiene ninguna hoja."));
    QStringList shared;
    if (const auto strings = zip.entry(QStringLiteral("xl/sharedStrings.xml")))
        shared = readSharedStrings(*strings);
    std::set<int> dateStyles;
    if (const auto styles = zip.entry(QStringLiteral("xl/styles.xml")))
        dateStyles = readDateStyles(*styles);
    SheetCells cells;
    if (const auto workbook = zip.entry(QStringLiteral("xl/workbook.xml")))
        cells.setDate1904(uses1904(*workbook));
    if (!readSheet(*sheet, shared, dateStyles, cells))
        return fail(QStringLiteral("la hoja está dañada."));
    return cells;
}

} // namespace platform
