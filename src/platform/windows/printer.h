#pragma once
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

// The printer the system draws its pages on, as the VB Printer object: a current position,
// a current font and colour, text, lines, boxes and pictures, new page and end of document.
// Positions and sizes are in the scale unit (twips unless set otherwise), measured from the
// top left corner of the page's printable area.
namespace platform {

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintFont&) const = default;
};

enum class PrintOrientation { Portrait, Landscape };

// The file a PDF target writes the document starting now to; empty leaves the document out.
using PdfFileChooser = std::function<QString()>;
enum class PrintScale { Twips, Points, Pixels, Inches, Millimeters, Centimeters };

// One thing drawn, as the recording keeps it. Always in twips.
struct PrintedItem {
    enum class Kind { Text, Line, Box, FilledBox, Picture, Circle, Arc };
    Kind kind = Kind::Text;
    int page = 1;
    QString text;
    double x = 0, y = 0;     // text: top left of its line; line: start; box, picture: a corner;
                             // circle, arc: the centre
    double x2 = 0, y2 = 0;   // text: right and bottom of its line; line: end; box: other corner
    PrintFont font;          // text
    QColor color;            // text, line, outline or fill
    int width = 1;           // line, box, circle, arc: the drawing width in printer dots (0: a
                             // filled box without outline)
    bool transparent = true; // text: false paints the background behind it white
    double radius = 0;       // circle, arc (twips)
    double startAngle = 0;   // arc: radians counter-clockwise from 3 o'clock, drawn from start
    double endAngle = 0;     // to end counter-clockwise
    QColor fill;             // circle: the inside's colour; invalid leaves the inside unpainted
};

// How closed figures (circles) are filled (FillStyle: solid 0, transparent 1).
enum class PrintFill { Solid, Transparent };

// Where the pages go: a paint device (an installed printer, a PDF file) or nothing (recording).
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    // Printable size of a page in twips.
    virtual QSizeF pageSize(PrintOrientation orientation) const = 0;
    // The device whose font metrics measure text.
    virtual QPaintDevice* metricsDevice() = 0;
    // Draws on page `item.page` (pages start when first drawn on).
    virtual void draw(const PrintedItem& item, const QImage& picture,
                      PrintOrientation orientation) = 0;
    // Ends the document; false when it could not be written. The output name, if any, in *output.
    virtual bool end(QString* output) = 0;
    virtual void abort() = 0;
    // A file target: the documents of a run (PrintRun) go into one file.
    virtual bool joinsRun() const { return false; }
};

class Printer {
public:
    Printer(const QString& deviceName, std::unique_ptr<PrintSurface> surface, bool keepItems);
    ~Printer();

    // An installed printer (CUPS) by its name; nullptr when there is none of that name.
    static std::unique_ptr<Printer> installed(const QString& name);
    // The PDF target: each document is written to `pdfPath` (a new temporary file when empty),
    // titled with the job's name (printJobName).
    static std::unique_ptr<Printer> pdf(const QString& pdfPath = QString(),
                                        const QString& deviceName = pdfPrinterName());
    // The PDF target writing its first document to `first` and each following one to the file
    // `next` gives when that document starts. Its files carry the job's name (printJobName) as
    // their title.
    static std::unique_ptr<Printer> pdfFiles(const QString& first, PdfFileChooser next,
                                             const QString& deviceName = pdfPrinterName());
    // Keeps every item drawn, draws nothing (tests). A4 pages.
    static std::unique_ptr<Printer> recording(const QString& deviceName = QStringLiteral("Grabación"));
    // By name: a name holding "PDF" in any case is the PDF target writing to `pdfPath`;
    // any other name is the installed printer of that name (nullptr when missing).
    static std::unique_ptr<Printer> byName(const QString& name, const QString& pdfPath = QString());
    // The name of the built-in PDF printer.
    static QString pdfPrinterName();

    QString deviceName() const { return m_deviceName; }

    // Scale unit of every position and size (twips at first).
    PrintScale scaleMode() const { return m_scale; }
    void setScaleMode(PrintScale scale) { m_scale = scale; }
    // The printable width and height of the page in the scale unit (ScaleWidth, ScaleHeight).
    double scaleWidth() const;
    double scaleHeight() const;

    PrintOrientation orientation() const { return m_orientation; }
    // Takes effect on the next page started.
    void setOrientation(PrintOrientation orientation) { m_orientation = orientation; }

    double currentX() const;
    double currentY() const;
    void setCurrentX(double x);
    void setCurrentY(double y);

    const PrintFont& font() const { return m_font; }
    void setFont(const PrintFont& font) { m_font = font; m_measured = nullptr; }
    void setFontName(const QString& name) { m_font.name = name; m_measured = nullptr; }
    void setFontSize(double points) { m_font.size = points; m_measured = nullptr; }
    void setFontBold(bool on) { m_font.bold = on; m_measured = nullptr; }
    void setFontItalic(bool on) { m_font.italic = on; m_measured = nullptr; }
    void setFontUnderline(bool on) { m_font.underline = on; m_measured = nullptr; }

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    // Whether text leaves the background behind it as it is (FontTransparent; on at first).
    bool fontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool on) { m_fontTransparent = on; }
    // The inside of circles: transparent at first; solid paints it in the fill colour.
    PrintFill fillStyle() const { return m_fillStyle; }
    void setFillStyle(PrintFill style) { m_fillStyle = style; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }
    // Width of lines and box outlines in printer dots (DrawWidth; 1 at first, at least 1).
    int drawWidth() const { return m_drawWidth; }
    void setDrawWidth(int dots) { m_drawWidth = dots < 1 ? 1 : dots; }

    // Prints the text at the current position and moves to the start of the next line
    // (x = 0, y one line further). Every line of a multi-line text is one printed line; the
    // lines after the first start at x = 0. An empty text only moves one line down.
    void print(const QString& text = QString());
    // Prints the text at the current position and leaves the position just after it, on the
    // same line (Print with a trailing semicolon).
    void printInline(const QString& text);

    // Width of the widest line and height of all lines, in the current font.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("A")) const;

    // Invalid colours mean the fore colour. The current position moves to (x2, y2).
    void line(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    void box(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    void filledBox(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    // A box filled in the colour without an outline: exactly its rectangle (barcode bars). Its
    // recorded drawing width is 0.
    void solidBox(double x1, double y1, double x2, double y2, const QColor& color = QColor());
    // A full circle around (x, y), outlined in the colour (invalid: the fore colour) and filled
    // as the fill style says. The current position moves to the centre.
    void circle(double x, double y, double radius, const QColor& color = QColor());
    // Part of that circle's outline, from `start` to `end` radians counter-clockwise from the
    // 3 o'clock direction (0 to 2π; an end below the start goes on past 3 o'clock). Not filled.
    void arc(double x, double y, double radius, double start, double end,
             const QColor& color = QColor());
    // The picture stretched into the rectangle; a width or height below 0 takes the picture's own.
    void drawPicture(const QImage& picture, double x, double y, double width = -1,
                     double height = -1);

    // Page number in the document (1 at the start).
    int page() const { return m_page; }
    // Ends the page; the next page starts when something is drawn on it, so a new page
    // followed by the end of the document adds no blank page.
    void newPage();
    // Ends the document and sends it to its target; false when it could not be written.
    // The position goes back to (0, 0) and the page number to 1.
    bool endDoc();
    // Abandons the document: nothing of it is printed.
    void killDoc();
    // Ends the file a run's documents were joined in (PrintRun::end); true when there is none.
    bool endRun();

    // Called with the file written (PDF target) after each successful end of document.
    void setDocumentWritten(std::function<void(const QString& output)> callback)
    {
        m_written = std::move(callback);
    }

    // Recording printers: everything drawn, in order.
    const std::vector<PrintedItem>& items() const { return m_items; }
    QStringList texts() const;
    int documentsEnded() const { return m_documentsEnded; }
    void clearItems() { m_items.clear(); }

private:
    friend bool selectPrinter(const QString&, const QString&);
    friend bool selectPrinter(const QString&, const QString&, PdfFileChooser);
    static bool select(const QString& name, const std::function<std::unique_ptr<Printer>()>& make);
    double toTwips(double value) const;
    double fromTwips(double twips) const;
    void output(PrintedItem item, const QImage& picture = QImage());
    void printLines(const QString& text, bool newLine);
    void drawRound(PrintedItem item, double x, double y, double radius, const QColor& color);
    void drawRect(PrintedItem::Kind kind, double x1, double y1, double x2, double y2,
                  const QColor& color, int width = -1);

    QString m_deviceName;
    std::unique_ptr<PrintSurface> m_surface;
    bool m_keepItems = false;
    PrintScale m_scale = PrintScale::Twips;
    PrintOrientation m_orientation = PrintOrientation::Portrait;
    double m_x = 0;   // twips
    double m_y = 0;
    PrintFont m_font;
    // Widths and line heights already measured, in twips, for each font a printout uses and
    // each text: the current font's found once until it changes.
    struct FontMeasures {
        PrintFont font;
        double lineHeight = -1;
        QHash<QString, double> widths;
    };
    FontMeasures& measures() const;
    mutable std::vector<std::unique_ptr<FontMeasures>> m_measures;
    mutable FontMeasures* m_measured = nullptr;
    QColor m_foreColor = Qt::black;
    int m_drawWidth = 1;
    bool m_fontTransparent = true;
    PrintFill m_fillStyle = PrintFill::Transparent;
    QColor m_fillColor = Qt::black;
    int m_page = 1;
    // In a run joined in one file: the pages of its earlier documents, and the last page the
    // current document drew on.
    int m_runPages = 0;
    int m_drawnPage = 0;
    bool m_runFailed = false;
    size_t m_documentStart = 0;   // first item of the current document
    int m_documentsEnded = 0;
    std::vector<PrintedItem> m_items;
    std::function<void(const QString&)> m_written;
};

// The installed printers' names, the built-in PDF printer last.
QStringList installedPrinters();
// The system's default printer, or the PDF printer when none is installed.
QString defaultPrinterName();

// Starts the printer lister ("vendaro-impresoras" of the program folder, or `lister`), which
// reads the installed printers and the default one in a process of its own: the print system's
// libraries then load into this process only when something prints. printerChoice() takes
// its answer.
void listPrintersAhead(const QString& lister = QString());
// The installed printers (as installedPrinters()) and the name of the current printer (the
// default printer while none is current yet): from the lister's answer when it was started
// and answers, else read in this process. The lister's answer is taken once.
struct PrinterChoice {
    QStringList installed;
    QString current;
};
PrinterChoice printerChoice();

// The program's current printer, where every print job goes. Made at first use from the
// default printer.
Printer& printer();
// Replaces the current printer; gives the one it replaces back.
std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> next);
// Makes the printer of that name current (byName); false, and nothing changed, when there is
// no such printer. While a PrintRecording lives the recording printer stays current and only
// takes the chosen name.
bool selectPrinter(const QString& name, const QString& pdfPath = QString());
// The same, a PDF target writing as Printer::pdfFiles.
bool selectPrinter(const QString& name, const QString& first, PdfFileChooser next);

// The step every print job runs right before it prints: the program's choice of printer, which
// the program installs at start (lower areas never reach the main window). Without one nothing
// runs. setBeforePrintHook gives the one it replaces back.
std::function<void()> setBeforePrintHook(std::function<void()> hook);
void beforePrint();

// The name of the document being printed ("Factura A-12"), set by the code that prints it around
// its job (before beforePrint): a PDF written for it is proposed under this name. Nested jobs
// give the outer name back when they end.
class PrintJobName {
public:
    explicit PrintJobName(const QString& name);
    ~PrintJobName();
    PrintJobName(const PrintJobName&) = delete;
    PrintJobName& operator=(const PrintJobName&) = delete;

private:
    QString m_previous;
};
// The name of the job being printed; "" outside one.
QString printJobName();

// Documents printed one after another as one run (printing in series). While it lives the
// printer choice (beforePrint) runs for the first document only, the job's name is the run's,
// and on a PDF target each document's end only starts a new page: the run's one file is
// written, and told (setDocumentWritten) once, when the run ends.
class PrintRun {
public:
    explicit PrintRun(const QString& name);
    ~PrintRun();
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
    // Ends the run's file; false when it could not be written. The destructor ends it too.
    bool end();

private:
    bool m_outer = false;   // a run inside another leaves it to the outer one
    bool m_ended = false;
};

// Test helper: while alive the current printer is a recording one.
class PrintRecording {
public:
    PrintRecording();
    ~PrintRecording();
    Printer& printer() { return *m_printer; }
    const std::vector<PrintedItem>& items() const { return m_printer->items(); }
    QStringList texts() const { return m_printer->texts(); }

private:
    Printer* m_printer = nullptr;
    Printer* m_previousRecording = nullptr;
    std::unique_ptr<Printer> m_previous;
};

} // namespace platform
