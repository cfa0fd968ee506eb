// Reading the first sheet of an .xlsx workbook: a zip of XML parts.
#include "platform/spreadsheet.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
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
bool readSheet(const QByteArray& data, const QStringList& shared, SheetCells& cells)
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
            if (!value.isNull() && row > 0)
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
    if (!zip.isOpen())
        return fail(QStringLiteral("no existe o no es un libro de Excel (.xlsx)."));
    const auto sheet = zip.entry(firstSheetPart(zip));
    if (!sheet)
        return fail(QStringLiteral("no contiene ninguna hoja."));
    QStringList shared;
    if (const auto strings = zip.entry(QStringLiteral("xl/sharedStrings.xml")))
        shared = readSharedStrings(*strings);
    SheetCells cells;
    if (!readSheet(*sheet, shared, cells))
        return fail(QStringLiteral("la hoja está dañada."));
    return cells;
}

} // namespace platform
