/*
 * Turns drawing calls made in a chosen scale into items measured in twips, and sends them to a
 * printer of the system, a PDF file or a list kept in memory. A Printer holds the cursor, font,
 * colours and page number and passes finished items to its PrintSurface; a paged surface opens its
 * device with the first item and feeds sheets by the item's page number. The printer in use, the
 * recording, the hook, the job's name and the run's state are globals without a lock. Drawing is
 * closed by endDoc or killDoc; inside a PrintRun, documents of a surface that joins runs share one
 * file, closed by the run's end.
 */
#include "platform/windows/printer.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace platform {

namespace {

constexpr double kTwipsPerInchF = 1440;
constexpr double kPenTwips = 10;   // half a point: a thin rule that still shows on paper

QFont toQFont(const PrintFont& font)
{
    QFont f(font.name);
    // Qt refuses a point size of zero or less, so an unset size becomes 1 point.
    f.setPointSizeF(qMax(1.0, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QStringList textLines(const QString& text)
{
    // The pair \r\n stands first so that it counts as one break; tried after \r it would give an
    // extra empty line. Text without breaks, the empty one included, comes back as one line, so
    // callers can count on at least one.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return {text};
    return text.split(breaks);
}

double twipsPerUnit(PrintScale scale)
{
    // Example: 10 mm is 10 * 1440 / 25.4, about 567 twips; a pixel is 15 twips, which is 96 to the
    // inch.
    switch (scale) {
    case PrintScale::Twips: return 1;
    case PrintScale::Points: return 20;
    case PrintScale::Pixels: return 15;
    case PrintScale::Inches: return kTwipsPerInchF;
    case PrintScale::Millimeters: return kTwipsPerInchF / 25.4;
    case PrintScale::Centimeters: return kTwipsPerInchF / 2.54;
    }
    return 1;
}

QPageLayout::Orientation qtOrientation(PrintOrientation orientation)
{
    return orientation == PrintOrientation::Landscape ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait;
}

// Pages drawn with QPainter on a paged device (an installed printer, a PDF writer).
// The output device is opened with the first drawing of each document.
class PagedSurface : public PrintSurface {
public:
    QSizeF pageSize(PrintOrientation orientation) const override
    {
        // A copy of the layout is turned, so asking for the size in one orientation leaves the
        // device as it was. Points times 20 are twips.
        QPageLayout layout = layoutDevice()->pageLayout();
        layout.setOrientation(qtOrientation(orientation));
        return layout.paintRect(QPageLayout::Point).size() * 20;
    }

    QPaintDevice* metricsDevice() override { return layoutDevice(); }

    void draw(const PrintedItem& item, const QImage& picture,
              PrintOrientation orientation) override
    {
        // After a failed start the rest of the document is skipped, so a file chooser is not asked
        // again for every item. The flag holds until end() or abort().
        if (m_failed)
            return;
        if (!m_painter.isActive()) {
            m_device = openDevice();
            // A new device may be made at the address of the one just destroyed, so comparing
            // pointers would not show that the kept font belongs to the old one.
            m_hayLetra = false;
            if (!m_device) {   // no file for it: the document is left out
                m_failed = true;
                return;
            }
            // Set before the painter begins: the first page takes its orientation from here, the
            // later ones from the call before newPage().
            m_device->setPageOrientation(qtOrientation(orientation));
            if (!m_painter.begin(m_device)) {
                m_failed = true;
                return;
            }
            m_page = 1;
        }
        // Sheets are fed when something is drawn on a later page. An item for page 4 after one on
        // page 2 feeds twice and leaves page 3 blank; pages after the last item are not produced.
        while (m_page < item.page) {
            m_device->setPageOrientation(qtOrientation(orientation));
            m_device->newPage();
            ++m_page;
        }
        // Twips to device pixels, used for both axes. At 1200 dpi f is 1200 / 1440 = 0.833, so
        // 1440 twips (an inch) are 1200 pixels and the thinnest pen, 10 twips, is 8.3.
        const double f = m_device->logicalDpiX() / kTwipsPerInchF;
        const QColor color = item.color.isValid() ? item.color : QColor(Qt::black);
        const QPointF p1(item.x * f, item.y * f);
        const QPointF p2(item.x2 * f, item.y2 * f);
        // Width 0 is how solidBox asks for a fill with no outline; for the other kinds 0 still
        // draws the thinnest pen.
        if (item.kind == PrintedItem::Kind::FilledBox && item.width == 0)
            m_painter.setPen(Qt::NoPen);
        else
            m_painter.setPen(QPen(color, kPenTwips * std::max(item.width, 1) * f));
        m_painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case PrintedItem::Kind::Text: {
            // Consecutive texts mostly share their font: it is made and measured once for them.
            if (!m_hayLetra || !(m_letra == item.font) || m_letraDevice != m_device) {
                m_qletra = QFont(toQFont(item.font), m_device);
                // Measured on the same device that draws, as the ascent is in that device's
                // pixels.
                m_ascenso = QFontMetricsF(m_qletra, m_device).ascent();
                m_letra = item.font;
                m_letraDevice = m_device;
                m_hayLetra = true;
            }
            if (m_painter.font() != m_qletra)
                m_painter.setFont(m_qletra);
            // Opaque text clears its own rectangle first, covering what was drawn there before.
            if (!item.transparent)
                m_painter.fillRect(QRectF(p1, p2), Qt::white);
            // The item's y is the top of the line while drawText takes the baseline, so the ascent
            // is added.
            m_painter.drawText(QPointF(p1.x(), p1.y() + m_ascenso), item.text);
            break;
        }
        case PrintedItem::Kind::Line: m_painter.drawLine(p1, p2); break;
        case PrintedItem::Kind::FilledBox: m_painter.setBrush(color); [[fallthrough]];
        case PrintedItem::Kind::Box: m_painter.drawRect(QRectF(p1, p2).normalized()); break;
        case PrintedItem::Kind::Picture:
            m_painter.drawImage(QRectF(p1, p2).normalized(), picture);
            break;
        case PrintedItem::Kind::Circle: {
            const double r = item.radius * f;
            // The brush was cleared above, so a circle without a fill colour stays hollow.
            if (item.fill.isValid())
                m_painter.setBrush(item.fill);
            m_painter.drawEllipse(p1, r, r);
            break;
        }
        case PrintedItem::Kind::Arc: {
            const double r = item.radius * f;
            // Qt: sixteenths of a degree, counter-clockwise from 3 o'clock, as VB.
            const int start = qRound(item.startAngle * 180 / M_PI * 16);
            int span = qRound((item.endAngle - item.startAngle) * 180 / M_PI * 16);
            // Keeps the sweep counter-clockwise when it passes 3 o'clock. From 270 to 90 degrees
            // the span is -180 * 16 = -2880, and adding 5760 gives 2880, the half turn through 0.
            // Equal angles give a full circle.
            if (span <= 0)
                span += 360 * 16;
            m_painter.drawArc(QRectF(p1.x() - r, p1.y() - r, 2 * r, 2 * r), start, span);
            break;
        }
        }
    }

    bool end(QString* output) override
    {
        // Told before the early return, so that a document with nothing drawn also counts as
        // ended.
        documentEnded();
        if (!m_device) {   // nothing drawn, or left out: nothing to send
            m_failed = false;
            return true;
        }
        // A device that opened but whose painter did not begin comes here with m_failed set: it is
        // closed as not written and the caller gets false.
        bool ok = !m_failed;
        if (m_painter.isActive())
            ok = m_painter.end() && ok;
        // Read before finish(), which closes the device. A failed document leaves the caller's
        // string untouched.
        if (ok && output)
            *output = outputName();
        finish(ok);
        return ok;
    }

    void abort() override
    {
        documentEnded();
        if (m_painter.isActive()) {
            // The job is given up while it is still open; ending the painter first would complete
            // it and send it out.
            abortDevice();
            m_painter.end();
        }
        if (m_device)
            finish(false);
        m_failed = false;
    }

protected:
    // The device that gives page sizes and font metrics.
    virtual QPagedPaintDevice* layoutDevice() const = 0;
    // The device a new document is drawn on.
    virtual QPagedPaintDevice* openDevice() = 0;
    // After a document that was opened: written says whether it went out.
    virtual void closeDevice(bool written) = 0;
    virtual QString outputName() const { return QString(); }
    virtual void abortDevice() {}
    // At every end of a document, drawn or not.
    virtual void documentEnded() {}

private:
    void finish(bool written)
    {
        // The painter has ended by now, as it must before its device is destroyed. With m_device
        // null, a second end() or abort() finds nothing to close.
        closeDevice(written);
        m_device = nullptr;
        m_failed = false;
        m_page = 1;
    }

    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    int m_page = 1;
    // Set when the document could not be started; what is drawn after that is ignored until the
    // document ends.
    bool m_failed = false;
    // The font of the last text drawn, as made for the device, and its ascent.
    PrintFont m_letra;
    QFont m_qletra;
    double m_ascenso = 0;
    QPaintDevice* m_letraDevice = nullptr;
    bool m_hayLetra = false;
};

class InstalledSurface : public PagedSurface {
public:
    explicit InstalledSurface(const QPrinterInfo& info) : m_info(info) {}

protected:
    QPagedPaintDevice* layoutDevice() const override
    {
        // Made when first needed, be it for a page size, a text measure or a document. The same
        // object then serves to draw, so measures and output share one resolution.
        if (!m_printer) {
            m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
            m_printer->setDocName(QStringLiteral("Vendaro"));
        }
        return m_printer.get();
    }
    QPagedPaintDevice* openDevice() override
    {
        // The job's name: a PDF printer of the system takes it as the file's title.
        const QString name = printJobName();
        // The printer may already exist from measuring, with the general name, so the job's name
        // is set again before the painter begins.
        layoutDevice();
        m_printer->setDocName(name.isEmpty() ? QStringLiteral("Vendaro") : name);
        return m_printer.get();
    }
    // The next document or measure makes a new QPrinter, so a pointer from layoutDevice() must not
    // be kept past the end of a document.
    void closeDevice(bool) override { m_printer.reset(); }
    void abortDevice() override { m_printer->abort(); }

private:
    QPrinterInfo m_info;
    mutable std::unique_ptr<QPrinter> m_printer;
};

class PdfSurface : public PagedSurface {
public:
    // Each document goes to `first` when given, else to the file `next` names when the document
    // starts (an empty name: the document is not written).
    PdfSurface(std::optional<QString> first, PdfFileChooser next)
        : m_first(std::move(first))
        , m_next(std::move(next))
        , m_layout(QString())
    {
        setUp(m_layout);
    }

protected:
    QPagedPaintDevice* layoutDevice() const override { return &m_layout; }
    QPagedPaintDevice* openDevice() override
    {
        // The exchange uses up the first name, so a later document asks m_next. A first name that
        // was given but is empty still counts as given: that document is left out and m_next is
        // not asked for it.
        m_path = m_first ? *std::exchange(m_first, std::nullopt) : m_next();
        if (m_path.isEmpty())
            return nullptr;
        m_writer = std::make_unique<QPdfWriter>(m_path);
        // The same set-up as m_layout; if the two differed, texts measured on one would not fit
        // where the other draws them.
        setUp(*m_writer);
        m_writer->setTitle(printJobName());
        return m_writer.get();
    }
    void closeDevice(bool written) override
    {
        // The writer is destroyed first, which closes the file, and then the file can be removed.
        m_writer.reset();
        if (!written)   // abandoned or failed: no half file left behind
            QFile::remove(m_path);
    }
    // The first name belongs to the first document even when that one drew nothing; it does not
    // pass to the next.
    void documentEnded() override { m_first.reset(); }
    QString outputName() const override { return m_path; }

public:
    // Documents ended inside a PrintRun stay in one file, each going on from the pages of the one
    // before.
    bool joinsRun() const override { return true; }

private:
    static void setUp(QPdfWriter& writer)
    {
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Vendaro"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the paint rectangle is the whole sheet, so coordinates start at the
        // paper's corner.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }

    std::optional<QString> m_first;
    PdfFileChooser m_next;
    QString m_path;
    // Not drawn on: it gives page sizes and font measures while no file is open. Mutable because
    // the const layoutDevice() hands it out as a device that can be changed.
    mutable QPdfWriter m_layout;
    std::unique_ptr<QPdfWriter> m_writer;
};

QString temporaryPdfName()
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("vendaro-XXXXXX.pdf")));
    // The file made by open() must outlive this object: it holds the name, and the document is
    // written over it later.
    file.setAutoRemove(false);
    file.open();
    return file.fileName();
}

// Draws nothing; measures text as a 1440 dpi device, so that its pixels are twips.
class RecordingSurface : public PrintSurface {
public:
    RecordingSurface()
        : m_metrics(1, 1, QImage::Format_RGB32)
    {
        // An image keeps its resolution in dots per metre: 1440 / 0.0254 rounds to 56693, which Qt
        // reads back as 1440 dpi.
        const int dotsPerMeter = qRound(kTwipsPerInchF / 0.0254);
        m_metrics.setDotsPerMeterX(dotsPerMeter);
        m_metrics.setDotsPerMeterY(dotsPerMeter);
    }

    QSizeF pageSize(PrintOrientation orientation) const override
    {
        const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
        // A4 is 210 x 297 mm: 11906 x 16838 twips, swapped for landscape.
        const QSizeF twips(qRound(mm.width() * kTwipsPerInchF / 25.4),
                           qRound(mm.height() * kTwipsPerInchF / 25.4));
        return orientation == PrintOrientation::Landscape ? twips.transposed() : twips;
    }
    QPaintDevice* metricsDevice() override { return &m_metrics; }
    void draw(const PrintedItem&, const QImage&, PrintOrientation) override {}
    bool end(QString*) override { return true; }
    void abort() override {}

private:
    QImage m_metrics;
};

// Owns the printer in use; empty until printer() first makes one or setPrinter() puts one in.
std::unique_ptr<Printer> g_current;
// Not owned: the innermost PrintRecording's printer, or null. While it is set, selecting a printer
// renames it instead of replacing it.
Printer* g_recording = nullptr;
// Run right before each print job (setBeforePrintHook).
std::function<void()> g_beforePrint;
QString g_printJobName;
// The run printing (PrintRun): its name, and whether its printer was chosen.
bool g_runActive = false;
QString g_runName;
bool g_runChosen = false;

} // namespace

Printer::Printer(const QString& deviceName, std::unique_ptr<PrintSurface> surface, bool keepItems)
    : m_deviceName(deviceName)
    , m_surface(std::move(surface))
    , m_keepItems(keepItems)
{
}

Printer::~Printer() = default;

std::unique_ptr<Printer> Printer::installed(const QString& name)
{
    // A name the system does not know gives a null info, and the caller gets no printer.
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<Printer>(name, std::make_unique<InstalledSurface>(info), false);
}

std::unique_ptr<Printer> Printer::pdf(const QString& pdfPath, const QString& deviceName)
{
    // With no path each document gets a new temporary file; with one, each document opened goes to
    // that same path.
    PdfFileChooser each = pdfPath.isEmpty() ? PdfFileChooser(temporaryPdfName) : [pdfPath] { return pdfPath; };
    return std::make_unique<Printer>(deviceName, std::make_unique<PdfSurface>(std::nullopt, std::move(each)), false);
}

std::unique_ptr<Printer> Printer::pdfFiles(const QString& first, PdfFileChooser next, const QString& deviceName)
{
    return std::make_unique<Printer>(deviceName, std::make_unique<PdfSurface>(first, std::move(next)), false);
}

std::unique_ptr<Printer> Printer::recording(const QString& deviceName)
{
    // The one printer made here that keeps its items, which is what texts() reads.
    return std::make_unique<Printer>(deviceName, std::make_unique<RecordingSurface>(), true);
}

std::unique_ptr<Printer> Printer::byName(const QString& name, const QString& pdfPath)
{
    // Any name with PDF in it, in upper or lower case, gets the program's own PDF output and is
    // not looked up in the system. The same test stands in selectPrinter and select; the three
    // must agree.
    if (name.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
        return pdf(pdfPath, name);
    return installed(name);
}

QString Printer::pdfPrinterName()
{
    return QStringLiteral("Vendaro PDF");
}

double Printer::toTwips(double value) const
{
    // Positions are kept in twips and converted at the edges, so changing the scale does not move
    // the cursor: x set to 72 in points is 1440 twips, and reads as 1 in inches.
    return value * twipsPerUnit(m_scale);
}

double Printer::fromTwips(double twips) const
{
    return twips / twipsPerUnit(m_scale);
}

double Printer::scaleWidth() const
{
    return fromTwips(m_surface->pageSize(m_orientation).width());
}

double Printer::scaleHeight() const
{
    return fromTwips(m_surface->pageSize(m_orientation).height());
}

double Printer::currentX() const
{
    return fromTwips(m_x);
}

double Printer::currentY() const
{
    return fromTwips(m_y);
}

void Printer::setCurrentX(double x)
{
    m_x = toTwips(x);
}

void Printer::setCurrentY(double y)
{
    m_y = toTwips(y);
}

Printer::FontMeasures& Printer::measures() const
{
    // Consecutive measures mostly share a font, so the last entry found is tried before the list.
    if (m_measured && m_measured->font == m_font)
        return *m_measured;
    for (const auto& m : m_measures)
        if (m->font == m_font)
            return *(m_measured = m.get());
    // A printout uses a few fonts; a run of many leaves the oldest behind.
    if (m_measures.size() >= 64)
        m_measures.erase(m_measures.begin());
    // Entries are held by pointer so that m_measured stays valid as the list grows. If the entry
    // dropped above was the measured one, the next line replaces it before it is used.
    m_measures.push_back(std::make_unique<FontMeasures>());
    m_measured = m_measures.back().get();
    m_measured->font = m_font;
    return *m_measured;
}

// The width of the widest line, in the current scale. It is kept in twips by text, so a change of
// scale needs no new measuring.
double Printer::textWidth(const QString& text) const
{
    FontMeasures& m = measures();
    auto found = m.widths.constFind(text);
    if (found == m.widths.constEnd()) {
        QPaintDevice* device = m_surface->metricsDevice();
        const QFontMetricsF metrics(toQFont(m_font), device);
        double widest = 0;
        for (const QString& line : textLines(text))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        // Bounds the memory of a long run of differing texts. Clearing invalidates iterators, but
        // found is set again by the insert.
        if (m.widths.size() > 20000)
            m.widths.clear();
        // Device pixels to twips: 600 pixels at 1200 dpi are 600 * 1440 / 1200 = 720.
        found = m.widths.insert(text, widest * kTwipsPerInchF / device->logicalDpiX());
    }
    return fromTwips(*found);
}

double Printer::textHeight(const QString& text) const
{
    FontMeasures& m = measures();
    // A negative height means not measured yet for this font; it depends on the font alone, so one
    // measure serves any text.
    if (m.lineHeight < 0) {
        QPaintDevice* device = m_surface->metricsDevice();
        const QFontMetricsF metrics(toQFont(m_font), device);
        m.lineHeight = metrics.lineSpacing() * kTwipsPerInchF / device->logicalDpiY();
    }
    // Counts lines by their breaks: an empty text is one line high, and one ending in a break has
    // an empty last line that counts too.
    return fromTwips(m.lineHeight * textLines(text).size());
}

void Printer::output(PrintedItem item, const QImage& picture)
{
    // Pages are numbered through the run: after a document of two pages, the next one's page 1 is
    // sheet 3. Outside a run m_runPages is 0.
    item.page = m_runPages + m_page;
    // The highest page with something on it, not the page the cursor is on; endDoc and killDoc go
    // by this.
    m_drawnPage = std::max(m_drawnPage, m_page);
    m_surface->draw(item, picture, m_orientation);
    if (m_keepItems)
        m_items.push_back(std::move(item));
}

void Printer::printLines(const QString& text, bool newLine)
{
    // The height comes back in the current scale and is turned into twips again, the unit of the
    // cursor and the items.
    const double lineHeight = toTwips(textHeight(QString()));
    const QStringList lines = textLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const double width = toTwips(textWidth(line));
        // An empty line makes no item but still moves the cursor below.
        if (!line.isEmpty()) {
            PrintedItem item;
            item.kind = PrintedItem::Kind::Text;
            item.text = line;
            item.x = m_x;
            item.y = m_y;
            item.x2 = m_x + width;
            item.y2 = m_y + lineHeight;
            item.font = m_font;
            item.color = m_foreColor;
            item.transparent = m_fontTransparent;
            output(std::move(item));
        }
        // Between lines the cursor returns to the left edge, not to where the text began. Inline,
        // "ab\ncd" leaves it on the second line just after "cd"; with newLine it ends at the left
        // of the third.
        if (i + 1 < lines.size() || newLine) {
            m_x = 0;
            m_y += lineHeight;
        } else {
            m_x += width;
        }
    }
}

void Printer::print(const QString& text)
{
    printLines(text, true);
}

void Printer::printInline(const QString& text)
{
    printLines(text, false);
}

void Printer::line(double x1, double y1, double x2, double y2, const QColor& color)
{
    drawRect(PrintedItem::Kind::Line, x1, y1, x2, y2, color);
}

void Printer::box(double x1, double y1, double x2, double y2, const QColor& color)
{
    drawRect(PrintedItem::Kind::Box, x1, y1, x2, y2, color);
}

void Printer::filledBox(double x1, double y1, double x2, double y2, const QColor& color)
{
    drawRect(PrintedItem::Kind::FilledBox, x1, y1, x2, y2, color);
}

void Printer::solidBox(double x1, double y1, double x2, double y2, const QColor& color)
{
    drawRect(PrintedItem::Kind::FilledBox, x1, y1, x2, y2, color, 0);
}

void Printer::drawRect(PrintedItem::Kind kind, double x1, double y1, double x2, double y2,
                       const QColor& color, int width)
{
    PrintedItem item;
    item.kind = kind;
    item.x = toTwips(x1);
    item.y = toTwips(y1);
    item.x2 = toTwips(x2);
    item.y2 = toTwips(y2);
    item.color = color.isValid() ? color : m_foreColor;
    // A negative width stands for the current draw width; 0 is passed on as it is, for a box with
    // no outline.
    item.width = width < 0 ? m_drawWidth : width;
    output(item);
    // The cursor is left at the second corner as given, even when that is above or left of the
    // first.
    m_x = item.x2;
    m_y = item.y2;
}

void Printer::circle(double x, double y, double radius, const QColor& color)
{
    PrintedItem item;
    item.kind = PrintedItem::Kind::Circle;
    // Otherwise the fill is left unset, which the paged surface reads as hollow.
    if (m_fillStyle == PrintFill::Solid)
        item.fill = m_fillColor;
    drawRound(std::move(item), x, y, radius, color);
}

void Printer::arc(double x, double y, double radius, double start, double end,
                  const QColor& color)
{
    PrintedItem item;
    item.kind = PrintedItem::Kind::Arc;
    item.startAngle = start;
    item.endAngle = end;
    drawRound(std::move(item), x, y, radius, color);
}

void Printer::drawRound(PrintedItem item, double x, double y, double radius, const QColor& color)
{
    item.x = item.x2 = toTwips(x);
    item.y = item.y2 = toTwips(y);
    // A negative radius is taken by its size. The corners hold the centre twice, and the cursor
    // ends there.
    item.radius = std::abs(toTwips(radius));
    item.color = color.isValid() ? color : m_foreColor;
    item.width = m_drawWidth;
    output(item);
    m_x = item.x;
    m_y = item.y;
}

void Printer::drawPicture(const QImage& picture, double x, double y, double width, double height)
{
    if (picture.isNull())
        return;
    // The picture's own size at its resolution (96 dpi when it tells none).
    const double dpiX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() * 0.0254 : 96;
    const double dpiY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() * 0.0254 : 96;
    PrintedItem item;
    item.kind = PrintedItem::Kind::Picture;
    item.x = toTwips(x);
    item.y = toTwips(y);
    // Each side is settled on its own: a negative one takes the picture's size, 192 pixels at 96
    // dpi being 2880 twips or two inches. Giving one side does not scale the other to keep the
    // proportions. Unlike lines and boxes, a picture leaves the cursor where it was.
    item.x2 = item.x + (width < 0 ? picture.width() * kTwipsPerInchF / dpiX : toTwips(width));
    item.y2 = item.y + (height < 0 ? picture.height() * kTwipsPerInchF / dpiY : toTwips(height));
    output(item, picture);
}

void Printer::newPage()
{
    // Counts only; the sheet is fed when something is drawn on the new page, so a call just before
    // endDoc adds no blank page.
    ++m_page;
    m_x = 0;
    m_y = 0;
}

bool Printer::endDoc()
{
    if (g_runActive && m_surface->joinsRun()) {
        // The document stays in the run's file; the next one starts on a page of its own.
        m_runPages += m_drawnPage;
        m_drawnPage = 0;
        ++m_documentsEnded;
        // Marks where the next document's items begin, so that killDoc removes that document's and
        // keeps those of the ended ones.
        m_documentStart = m_items.size();
        m_page = 1;
        m_x = 0;
        m_y = 0;
        return !m_runFailed;
    }
    m_drawnPage = 0;
    QString written;
    const bool ok = m_surface->end(&written);
    ++m_documentsEnded;
    m_documentStart = m_items.size();
    m_page = 1;
    m_x = 0;
    m_y = 0;
    // Told once the printer is back at page 1, so that the callback finds it ready for another
    // document. No file, as with nothing drawn, means no call.
    if (ok && !written.isEmpty() && m_written)
        m_written(written);
    return ok;
}

bool Printer::endRun()
{
    // No document left pages in the run's file and none spoiled it: there is nothing to close, and
    // that is no failure.
    if (m_runPages == 0 && !m_runFailed)
        return true;
    // The flag is cleared as it is read, so the next run does not start out failed.
    const bool failed = std::exchange(m_runFailed, false);
    m_runPages = 0;
    m_drawnPage = 0;
    if (failed) {   // nothing half written is left
        m_surface->abort();
        return false;
    }
    QString written;
    const bool ok = m_surface->end(&written);
    if (ok && !written.isEmpty() && m_written)
        m_written(written);
    return ok;
}

void Printer::killDoc()
{
    // A document that drew nothing leaves the run's file as it was. One that did spoils the whole
    // run: later endDoc calls return false, and so does endRun, which also drops what was drawn
    // afterwards.
    if (g_runActive && m_surface->joinsRun()) {
        // What this document drew cannot be taken out of the run's file: the file is given up.
        if (m_drawnPage > 0) {
            m_surface->abort();
            m_runPages = 0;
            m_runFailed = true;
        }
        m_drawnPage = 0;
        m_items.erase(m_items.begin() + qMin(m_documentStart, m_items.size()), m_items.end());
        m_page = 1;
        m_x = 0;
        m_y = 0;
        return;
    }
    m_drawnPage = 0;
    m_surface->abort();
    // Items of documents already ended stay. The qMin keeps the start within the list.
    m_items.erase(m_items.begin() + qMin(m_documentStart, m_items.size()), m_items.end());
    m_page = 1;
    m_x = 0;
    m_y = 0;
}

QStringList Printer::texts() const
{
    QStringList list;
    for (const PrintedItem& item : m_items)
        if (item.kind == PrintedItem::Kind::Text)
            list << item.text;
    return list;
}

QStringList installedPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << Printer::pdfPrinterName();
    return names;
}

QString defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    // With no default printer in the system, the program's PDF output stands in.
    return name.isEmpty() ? Printer::pdfPrinterName() : name;
}

namespace {

QPointer<QProcess> g_printerLister;

// The lister's answer: the default printer's name on the first line (empty when there is
// none), then one installed printer a line. Nothing when it could not run or failed.
std::optional<PrinterChoice> takeListerAnswer()
{
    // Taken out of the global, so an answer serves once; later questions go to the system
    // directly. The QPointer reads null if the application has already destroyed the process.
    const QPointer<QProcess> lister = std::exchange(g_printerLister, nullptr);
    if (!lister)
        return std::nullopt;
    const std::unique_ptr<QProcess> owned(lister.data());
    // Freed from its parent, leaving the unique_ptr as the one owner on each return below.
    owned->setParent(nullptr);
    // Blocks the caller for up to ten seconds when the lister is still running; after that it is
    // killed and its answer given up.
    if (owned->state() != QProcess::NotRunning && !owned->waitForFinished(10000)) {
        owned->kill();
        owned->waitForFinished(1000);
        return std::nullopt;
    }
    if (owned->error() == QProcess::FailedToStart || owned->exitStatus() != QProcess::NormalExit
        || owned->exitCode() != 0)
        return std::nullopt;
    const QByteArray output = owned->readAllStandardOutput();
    // An answer cut short or empty is refused. The final break also ensures that the split gives
    // at least two parts, so that one is left for takeFirst() after removeLast().
    if (!output.endsWith('\n'))
        return std::nullopt;
    QStringList lines = QString::fromUtf8(output).split(u'\n');
    lines.removeLast();
    PrinterChoice answer;
    // Example: "A\nA\nB\n" gives A as the default and A, B as installed. An empty first line
    // leaves current empty, for printerChoice to fill.
    answer.current = lines.takeFirst();
    for (const QString& name : std::as_const(lines))
        if (!name.isEmpty())
            answer.installed << name;
    return answer;
}

} // namespace

void listPrintersAhead(const QString& lister)
{
    const QString program = lister.isEmpty() ? QDir(programFolder()).filePath(QStringLiteral("vendaro-impresoras")) : lister;
    // A lister started before and not yet asked is dropped. Deleting through the QPointer is
    // harmless when it is null.
    delete g_printerLister.data();
    // With no lister to run the pointer stays null, and printerChoice asks the system itself.
    if (!QFileInfo(program).isExecutable())
        return;
    // Needs the application object to exist, as it becomes the process's parent and destroys it if
    // nobody takes the answer.
    g_printerLister = new QProcess(QCoreApplication::instance());
    g_printerLister->setProgram(program);
    g_printerLister->setStandardInputFile(QProcess::nullDevice());
    // The lister's messages go to the program's own error output, so that standard output holds
    // just the names.
    g_printerLister->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    g_printerLister->start(QIODevice::ReadOnly);
}

PrinterChoice printerChoice()
{
    std::optional<PrinterChoice> answer = takeListerAnswer();
    // The slower way: the system is asked now, and printer() makes the current printer if there is
    // none yet.
    if (!answer)
        return {installedPrinters(), printer().deviceName()};
    answer->installed << Printer::pdfPrinterName();
    // A printer already in use goes before the system's default. When there is none, its name is
    // worked out without making it.
    if (g_current)
        answer->current = g_current->deviceName();
    else if (answer->current.isEmpty())
        answer->current = Printer::pdfPrinterName();
    return *answer;
}

Printer& printer()
{
    if (!g_current) {
        // The default may not open by its name, in which case a PDF printer takes its place; the
        // function thus has a printer to return.
        g_current = Printer::byName(defaultPrinterName());
        if (!g_current)
            g_current = Printer::pdf();
    }
    return *g_current;
}

std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> next)
{
    // The caller receives the former printer. Dropping it destroys it, and references taken from
    // printer() before then dangle. Setting null makes the next printer() call start again from
    // the default.
    std::swap(g_current, next);
    return next;
}

bool selectPrinter(const QString& name, const QString& pdfPath)
{
    return Printer::select(name, [&] { return Printer::byName(name, pdfPath); });
}

bool selectPrinter(const QString& name, const QString& first, PdfFileChooser next)
{
    // Taking next by reference and moving it is sound because select() calls this at most once,
    // before returning.
    return Printer::select(name, [&]() -> std::unique_ptr<Printer> {
        if (!name.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
            return Printer::installed(name);
        return Printer::pdfFiles(first, std::move(next), name);
    });
}

bool Printer::select(const QString& name, const std::function<std::unique_ptr<Printer>()>& make)
{
    if (g_recording) {
        // While recording, the recording stays in place and takes the chosen name, so the
        // documents go on being recorded. An unknown name fails, as it would with real printers.
        const bool known = name.contains(QLatin1String("PDF"), Qt::CaseInsensitive)
            || installedPrinters().contains(name);
        if (known)
            g_recording->m_deviceName = name;
        return known;
    }
    std::unique_ptr<Printer> chosen = make();
    // A failed choice leaves the printer in use untouched.
    if (!chosen)
        return false;
    setPrinter(std::move(chosen));
    return true;
}

std::function<void()> setBeforePrintHook(std::function<void()> hook)
{
    std::swap(g_beforePrint, hook);
    return hook;
}

void beforePrint()
{
    // Outside a run the hook is called before each job. In a run the first call marks it chosen
    // and goes on to the hook; the later ones return here, so the run keeps the printer chosen
    // first.
    if (g_runActive && std::exchange(g_runChosen, true))
        return;
    if (g_beforePrint)
        g_beforePrint();
}

PrintJobName::PrintJobName(const QString& name)
    : m_previous(g_printJobName)
{
    // The former name is put back by the destructor, so names can be nested as scopes are.
    g_printJobName = name;
}

PrintJobName::~PrintJobName()
{
    g_printJobName = m_previous;
}

QString printJobName()
{
    // During a run its name covers those of the documents inside, as they may share one file.
    return g_runActive ? g_runName : g_printJobName;
}

PrintRun::PrintRun(const QString& name)
    : m_outer(!g_runActive)
{
    // A run inside another changes nothing: its documents belong to the outer one, which alone
    // closes the file.
    if (!m_outer)
        return;
    g_runActive = true;
    g_runName = name;
    g_runChosen = false;
}

PrintRun::~PrintRun()
{
    end();
}

bool PrintRun::end()
{
    // The destructor calls this too, so a run ended by hand is not ended twice. An inner run
    // reports success, and the outcome comes from the outer one; a caller who needs it must call
    // end(), as the destructor drops it.
    if (!m_outer || std::exchange(m_ended, true))
        return true;
    // Ended with the run over, so that what the file's end tells prints nothing into it.
    g_runActive = false;
    g_runName.clear();
    g_runChosen = false;
    // Ends the file of the printer in use at this moment, so the run's documents must have gone to
    // that same printer.
    return printer().endRun();
}

PrintRecording::PrintRecording()
{
    std::unique_ptr<Printer> recording = Printer::recording();
    // Taken before the move: from then on g_current owns the printer and this pointer just refers
    // to it.
    m_printer = recording.get();
    m_previous = setPrinter(std::move(recording));
    m_previousRecording = g_recording;
    g_recording = m_printer;
}

PrintRecording::~PrintRecording()
{
    // Cleared before the former printer returns, so the global does not point to the recording as
    // it is destroyed. Nested recordings must end in reverse order, each giving back what it
    // found.
    g_recording = m_previousRecording;
    setPrinter(std::move(m_previous));
}

} // namespace platform
