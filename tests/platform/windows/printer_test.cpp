/*
 * Checks the printing layer through two sorts of target: recording printers, whose items are
 * inspected in memory, and PDF printers, whose files are read back as text. Drawing calls take
 * positions in the current scale mode and move the current position, while recorded items hold
 * twips and a page number. A document lasts until endDoc closes it or killDoc drops it. The
 * current printer, the step run before printing and the printer list read ahead are shared by the
 * whole process, so tests that replace the printer or that step put the earlier one back. The last
 * tests follow documents into PDF files, one file per document or one for a whole run.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "common/lector_pdf.h"
#include "platform/files.h"
#include "platform/windows/printer.h"

using namespace platform;
using Kind = PrintedItem::Kind;

TEST(Printer, PrintsAtTheCurrentPositionAndMovesToTheNextLine)
{
    auto printer = Printer::recording();
    printer->setFont({QStringLiteral("Courier New"), 10, true, false, false});
    printer->setForeColor(QColor(0, 0, 192));
    printer->setCurrentX(400);
    printer->setCurrentY(300);
    // Measured after setFont, because the line height depends on the font in force.
    const double h = printer->textHeight();
    ASSERT_GT(h, 0);

    // Ending the line takes X back to 0, not to the 400 it started from, and lowers Y by one line
    // height.
    printer->print(QStringLiteral("Listado de artículos"));
    EXPECT_DOUBLE_EQ(printer->currentX(), 0);
    EXPECT_DOUBLE_EQ(printer->currentY(), 300 + h);

    ASSERT_EQ(printer->items().size(), 1u);
    const PrintedItem& item = printer->items()[0];
    EXPECT_EQ(item.kind, Kind::Text);
    EXPECT_EQ(item.text, QStringLiteral("Listado de artículos"));
    EXPECT_DOUBLE_EQ(item.x, 400);
    EXPECT_DOUBLE_EQ(item.y, 300);
    // The item's x2 is the right edge of the text, so its width must agree with what textWidth
    // measures for the same font.
    EXPECT_NEAR(item.x2 - item.x, printer->textWidth(item.text), 0.001);
    EXPECT_EQ(item.font.name, QStringLiteral("Courier New"));
    EXPECT_TRUE(item.font.bold);
    EXPECT_EQ(item.color, QColor(0, 0, 192));
    EXPECT_EQ(item.page, 1);
}

// Traced in line heights: the label and 12,50 share the line at 0, the empty print goes from 1 to
// 2, and the two address lines stand at 2 and 3, leaving Y at 4.
TEST(Printer, InlineEmptyAndMultiLinePrints)
{
    auto printer = Printer::recording();
    const double h = printer->textHeight();
    printer->setCurrentX(100);
    printer->printInline(QStringLiteral("Total: "));
    const double afterLabel = printer->currentX();
    EXPECT_NEAR(afterLabel, 100 + printer->textWidth(QStringLiteral("Total: ")), 0.001);
    EXPECT_DOUBLE_EQ(printer->currentY(), 0);
    // Goes on from the X that printInline left, on the same line, and then closes that line, so Y
    // moves from 0 to h just once for both pieces.
    printer->print(QStringLiteral("12,50"));
    EXPECT_DOUBLE_EQ(printer->currentY(), h);

    printer->print();   // an empty line only moves down
    EXPECT_DOUBLE_EQ(printer->currentY(), 2 * h);

    printer->setCurrentX(500);
    printer->print(QStringLiteral("Calle Mayor, 1\r\nMadrid"));
    EXPECT_DOUBLE_EQ(printer->currentY(), 4 * h);

    // The empty print leaves no item, and the text with a line break leaves two, without the break
    // characters. That makes four items and fixes the indexes used below.
    EXPECT_EQ(printer->texts(), QStringList({"Total: ", "12,50", "Calle Mayor, 1", "Madrid"}));
    const auto& items = printer->items();
    EXPECT_DOUBLE_EQ(items[1].x, afterLabel);
    EXPECT_DOUBLE_EQ(items[2].x, 500);
    EXPECT_DOUBLE_EQ(items[3].x, 0);   // later lines start at the left edge
    EXPECT_DOUBLE_EQ(items[3].y, 3 * h);
}

TEST(Printer, TextMeasuresFollowTheFont)
{
    auto printer = Printer::recording();
    const QString text = QStringLiteral("Concepto");
    printer->setFontSize(10);
    const double w10 = printer->textWidth(text);
    const double h10 = printer->textHeight();
    printer->setFontSize(20);
    // Doubling the point size need not double the measures exactly, since font metrics can be
    // rounded for each size; a tenth of the smaller measure is allowed.
    EXPECT_NEAR(printer->textWidth(text), 2 * w10, w10 * 0.1);
    EXPECT_NEAR(printer->textHeight(), 2 * h10, h10 * 0.1);
    // A carriage return with its line feed counts as one break, so this is two lines and not
    // three. The width of a text of several lines is that of its widest line, here abcd.
    EXPECT_DOUBLE_EQ(printer->textHeight(QStringLiteral("a\r\nb")), 2 * printer->textHeight());
    EXPECT_DOUBLE_EQ(printer->textWidth(QStringLiteral("ab\nabcd")),
                     printer->textWidth(QStringLiteral("abcd")));
    // A 10-point line is about 10 points high (200 twips), give or take the leading.
    EXPECT_GT(h10, 180);
    EXPECT_LT(h10, 300);
}

TEST(Printer, LinesAndBoxesMoveThePosition)
{
    auto printer = Printer::recording();
    printer->setForeColor(Qt::black);
    const QColor grey(240, 240, 240);
    printer->filledBox(400, 1000, 1400, 1300, grey);
    // With no colour given the outline takes the fore colour, black here. The position ends at the
    // second corner, 1400 by 1300, and is read before the line below is drawn.
    printer->box(400, 1000, 1400, 1300);
    EXPECT_DOUBLE_EQ(printer->currentX(), 1400);
    EXPECT_DOUBLE_EQ(printer->currentY(), 1300);
    printer->line(300, 2000, 8000, 2000, Qt::red);

    const auto& items = printer->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, Kind::FilledBox);
    EXPECT_EQ(items[0].color, grey);
    EXPECT_EQ(items[1].kind, Kind::Box);
    EXPECT_EQ(items[1].color, QColor(Qt::black));
    EXPECT_EQ(items[2].kind, Kind::Line);
    EXPECT_EQ(items[2].color, QColor(Qt::red));
    EXPECT_DOUBLE_EQ(items[2].x, 300);
    EXPECT_DOUBLE_EQ(items[2].x2, 8000);
}

TEST(Printer, CirclesArcsFillAndTransparentText)
{
    auto printer = Printer::recording();
    printer->setScaleMode(PrintScale::Centimeters);
    // An inch is 1440 twips or 2.54 cm, so a centimetre is about 566.93 twips. The circle's centre
    // at 2 cm is therefore expected at about 1133.86 in the recorded item.
    const double twipsPerCm = 1440 / 2.54;
    const QColor grey(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(printer->fillStyle(), PrintFill::Transparent);
    EXPECT_TRUE(printer->fontTransparent());

    printer->circle(2, 3, 0.5);   // transparent fill: an outline only
    // Fill style and colour are taken when a shape is drawn: the circle already recorded keeps its
    // empty fill, and this one gets grey. Going back to transparent below leaves the arcs without
    // fill although the fill colour is still set.
    printer->setFillStyle(PrintFill::Solid);
    printer->setFillColor(grey);
    printer->circle(2, 3, 0.5, grey);
    printer->setFillStyle(PrintFill::Transparent);
    // Angles are in radians, counterclockwise from the right: 1.5708 is a quarter turn (top) and
    // 4.7124 three quarters (bottom), so the arc goes through the left side.
    printer->arc(2, 3, 0.5, 1.5708, 4.7124, Qt::black);   // the left half
    // The start is greater than the end, so this arc passes through angle 0 on the right. The item
    // keeps the start as given, 4.7124, without bringing it into another range.
    printer->arc(9, 3, 0.5, 4.7124, 1.5708);              // the right half
    // After an arc the position is its centre, given back in centimetres because that is the scale
    // mode in force.
    EXPECT_DOUBLE_EQ(printer->currentX(), 9);
    EXPECT_DOUBLE_EQ(printer->currentY(), 3);
    // The transparent flag is stored with the item when it is printed, so turning it on again for
    // the next text does not change this one.
    printer->setFontTransparent(false);
    printer->print(QStringLiteral("opaco"));
    printer->setFontTransparent(true);
    printer->print(QStringLiteral("transparente"));

    const auto& items = printer->items();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, Kind::Circle);
    EXPECT_NEAR(items[0].x, 2 * twipsPerCm, 1e-6);
    EXPECT_NEAR(items[0].y, 3 * twipsPerCm, 1e-6);
    EXPECT_NEAR(items[0].radius, 0.5 * twipsPerCm, 1e-6);
    // An invalid colour in fill is how an item says that it is an outline with nothing inside.
    EXPECT_FALSE(items[0].fill.isValid());
    EXPECT_EQ(items[0].color, QColor(Qt::black));
    EXPECT_EQ(items[1].kind, Kind::Circle);
    EXPECT_EQ(items[1].fill, grey);
    EXPECT_EQ(items[1].color, grey);
    EXPECT_EQ(items[2].kind, Kind::Arc);
    EXPECT_DOUBLE_EQ(items[2].startAngle, 1.5708);
    EXPECT_DOUBLE_EQ(items[2].endAngle, 4.7124);
    EXPECT_FALSE(items[2].fill.isValid());
    EXPECT_EQ(items[3].kind, Kind::Arc);
    EXPECT_DOUBLE_EQ(items[3].startAngle, 4.7124);
    EXPECT_FALSE(items[4].transparent);
    EXPECT_TRUE(items[5].transparent);
}

TEST(Printer, PicturesTakeTheirOwnSizeUnlessGivenOne)
{
    auto printer = Printer::recording();
    QImage logo(10, 20, QImage::Format_RGB32);
    // At 96 dots per inch a pixel measures 15 twips, so 10 by 20 pixels give 150 by 300 twips, and
    // from 100, 200 the far corner is 250, 500. Qt keeps whole dots per metre (3779.53 becomes
    // 3780), which is why the check allows half a twip.
    logo.setDotsPerMeterX(qRound(96 / 0.0254));
    logo.setDotsPerMeterY(qRound(96 / 0.0254));
    printer->drawPicture(logo, 100, 200);
    // A size given in the call replaces the one worked out from the pixels and the resolution;
    // from 0, 0 the far corner equals that size.
    printer->drawPicture(logo, 0, 0, 3000, 1500);
    // A null image is passed over without an item, so the count below stays at two.
    printer->drawPicture(QImage(), 0, 0);
    const auto& items = printer->items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, Kind::Picture);
    EXPECT_NEAR(items[0].x2, 250, 0.5);
    EXPECT_NEAR(items[0].y2, 500, 0.5);
    EXPECT_DOUBLE_EQ(items[1].x2, 3000);
    EXPECT_DOUBLE_EQ(items[1].y2, 1500);
}

TEST(Printer, PagesOrientationAndScale)
{
    auto printer = Printer::recording();
    const double width = printer->scaleWidth();
    const double height = printer->scaleHeight();
    // A4 is 210 by 297 mm, which at 1440 twips per 25.4 mm comes to about 11905.5 by 16837.8;
    // hence the margin of one twip.
    EXPECT_NEAR(width, 11906, 1);   // A4
    EXPECT_NEAR(height, 16838, 1);
    printer->setOrientation(PrintOrientation::Landscape);
    EXPECT_DOUBLE_EQ(printer->scaleWidth(), height);
    EXPECT_DOUBLE_EQ(printer->scaleHeight(), width);

    printer->setScaleMode(PrintScale::Centimeters);
    // The page is still landscape, so its height is the short side of the sheet, 210 mm.
    EXPECT_NEAR(printer->scaleHeight(), 21.0, 0.01);
    // X at 2.54 cm is one inch, 1440 twips, and Y at 1 cm is about 566.9. The scale mode affects
    // what the caller gives and reads, not the unit in which items are kept.
    printer->setCurrentX(2.54);
    printer->setCurrentY(1);
    printer->print(QStringLiteral("x"));
    EXPECT_NEAR(printer->items().back().x, 1440, 0.001);   // recorded in twips
    EXPECT_NEAR(printer->items().back().y, 1440 / 2.54, 0.001);

    printer->setScaleMode(PrintScale::Twips);
    // A new page puts Y back at the top; the text printed before it had left Y lower down.
    printer->newPage();
    EXPECT_EQ(printer->page(), 2);
    EXPECT_DOUBLE_EQ(printer->currentY(), 0);
    printer->print(QStringLiteral("y"));
    EXPECT_EQ(printer->items().back().page, 2);
    // Ending the document takes the page number back to 1 for the next one, and counts one
    // document although it had two pages.
    EXPECT_TRUE(printer->endDoc());
    EXPECT_EQ(printer->page(), 1);
    EXPECT_EQ(printer->documentsEnded(), 1);
}

TEST(Printer, KillDocDropsOnlyTheAbandonedDocument)
{
    auto printer = Printer::recording();
    printer->print(QStringLiteral("primero"));
    printer->endDoc();
    printer->print(QStringLiteral("abandonado"));
    // Gives the abandoned document a second page, so that killDoc has to bring the page number
    // back to 1 as well as drop the items.
    printer->newPage();
    printer->killDoc();
    // Items printed before the last endDoc belong to a finished document and stay, as does the
    // count of documents ended.
    EXPECT_EQ(printer->texts(), QStringList{QStringLiteral("primero")});
    EXPECT_EQ(printer->page(), 1);
    EXPECT_EQ(printer->documentsEnded(), 1);
}

TEST(Printer, ChoosingByName)
{
    EXPECT_TRUE(installedPrinters().contains(Printer::pdfPrinterName()));
    EXPECT_FALSE(defaultPrinterName().isEmpty());
    // The PDF printer can be had under another name, here with pdf in lower case, and the printer
    // made keeps the name it was asked by. An unknown name gives null instead of falling back on
    // the default printer.
    auto pdf = Printer::byName(QStringLiteral("Oficina pdf"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->deviceName(), QStringLiteral("Oficina pdf"));
    EXPECT_EQ(Printer::byName(QStringLiteral("No existe esta impresora")), nullptr);
}

// The printer list the tool bar shows at start, read by the lister program beside the start.
TEST(Printer, ChoiceFromTheListerProgram)
{
    const QString pdf = Printer::pdfPrinterName();
    // What this process finds when it reads the printers itself: the expected result wherever the
    // lister's answer cannot be used.
    const PrinterChoice aqui {installedPrinters(), defaultPrinterName()};
    struct Caso {
        const char* que;
        QByteArray guion;   // the lister's body; empty: no program at all
        QStringList instaladas;
        QString actual;
    };
    // The lister answers with the default printer on the first line, which may be empty, and then
    // one installed printer per line, each closed by a line feed. The PDF printer is added at the
    // end of the list and becomes the current one when there is no default. An answer is dropped
    // whole if the program exits with an error, is killed or leaves its last line open: "Oficina,
    // Ofic" does not yield a printer called Ofic. The doubled backslashes leave the line feeds for
    // the shell's printf to write.
    const std::vector<Caso> casos {
        {"default and two printers", "printf 'Oficina\\nOficina\\nAlmacén Ñ\\n'",
         {QStringLiteral("Oficina"), QStringLiteral("Almacén Ñ"), pdf}, QStringLiteral("Oficina")},
        {"no default printer", "printf '\\nOficina\\n'", {QStringLiteral("Oficina"), pdf}, pdf},
        {"no printer at all", "printf '\\n'", {pdf}, pdf},
        {"a lister that fails", "printf 'Oficina\\nOficina\\n'; exit 3", aqui.installed, aqui.current},
        {"an answer cut short", "printf 'Oficina\\nOfic'", aqui.installed, aqui.current},
        {"a lister killed", "kill -9 $$", aqui.installed, aqui.current},
        {"no lister", "", aqui.installed, aqui.current},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case has its own path, made from its label with underscores for spaces. For the
        // case with an empty body nothing is written there, so the path leads to no program.
        const QString ruta = dir.filePath(QString::fromLatin1(c.que).replace(u' ', u'_'));
        if (!c.guion.isEmpty()) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + c.guion + "\n");
            // Closing writes out the buffered text, and Linux can refuse to run a file that is
            // still open for writing, so this comes before the lister is started.
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Goes before printerChoice in every pass: the first printerChoice uses up the answer, and
        // the second one, at the end of the pass, has to read the printers in this process again.
        listPrintersAhead(ruta);
        const PrinterChoice eleccion = printerChoice();
        EXPECT_EQ(eleccion.installed, c.instaladas);
        EXPECT_EQ(eleccion.current, c.actual);
        // Taken once: then read here.
        EXPECT_EQ(printerChoice().installed, aqui.installed);
    }
}

TEST(Printer, ChoiceKeepsTheCurrentPrinterAndMatchesTheRealLister)
{
    // The lister built beside the programs answers what this process reads itself.
    ASSERT_TRUE(QFileInfo(QDir(programFolder()).filePath(QStringLiteral("vendaro-impresoras"))).isExecutable());
    // Without a path the default lister is used, so this compares the real program's answer with
    // the list read here.
    listPrintersAhead();
    const PrinterChoice eleccion = printerChoice();
    EXPECT_EQ(eleccion.installed, installedPrinters());
    EXPECT_EQ(eleccion.current, printer().deviceName());

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("lista"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf 'Oficina\\nOficina\\n'\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The recording becomes the current printer under a name the lister does not give. The lister
    // says Oficina is the default, yet the choice must answer Mostrador, since a printer already
    // in use goes before the default.
    auto previa = setPrinter(Printer::recording(QStringLiteral("Mostrador")));
    listPrintersAhead(ruta);
    EXPECT_EQ(printerChoice().current, QStringLiteral("Mostrador"));
    // Gives the current printer back to the process; without this, later tests would print on the
    // recording.
    setPrinter(std::move(previa));
}

TEST(Printer, BeforePrintRunsTheInstalledStepUntilItIsReplaced)
{
    // Installing a step returns the one it replaces. Starting from an empty one makes the test
    // independent of what was installed before.
    const auto previo = setBeforePrintHook({});
    beforePrint();   // none installed: nothing runs, nothing fails
    int veces = 0;
    // The step refers to a local counter, so it has to be taken out before the test returns.
    setBeforePrintHook([&] { ++veces; });
    beforePrint();
    beforePrint();
    EXPECT_EQ(veces, 2);
    // Puts the earlier step back and receives the counting one, which can still be called by hand:
    // that last call takes the count from 2 to 3.
    const auto quitado = setBeforePrintHook(previo);
    beforePrint();
    EXPECT_EQ(veces, 2) << "the replaced step no longer runs";
    ASSERT_TRUE(quitado);
    quitado();
    EXPECT_EQ(veces, 3);
}

TEST(Printer, RecordingIsTheCurrentPrinterWhileItLives)
{
    // Recordings nest: the inner one takes over as current printer when it is made, and the outer
    // one is current again when the inner one is destroyed.
    PrintRecording outer;
    {
        PrintRecording recording;
        EXPECT_EQ(&printer(), &recording.printer());
        // While a recording is current, choosing a printer changes the device name it reports, not
        // the object, so output keeps going to the recording. A name that is not found answers
        // false and leaves the name chosen before.
        ASSERT_TRUE(selectPrinter(Printer::pdfPrinterName()));
        EXPECT_FALSE(selectPrinter(QStringLiteral("No existe esta impresora")));
        EXPECT_EQ(&printer(), &recording.printer());
        EXPECT_EQ(printer().deviceName(), Printer::pdfPrinterName());
        printer().print(QStringLiteral("Pág. 1"));
        EXPECT_EQ(recording.texts(), QStringList{QStringLiteral("Pág. 1")});
    }
    EXPECT_EQ(&printer(), &outer.printer());
    // What was printed while the inner recording was current went to that one alone.
    EXPECT_TRUE(outer.items().empty());
    // The outer recording stays current when a printer is chosen.
    ASSERT_TRUE(selectPrinter(QStringLiteral("Otra PDF")));
    EXPECT_EQ(&printer(), &outer.printer());
    EXPECT_EQ(printer().deviceName(), QStringLiteral("Otra PDF"));
}

namespace {

QString pdftotext()
{
    // Gives an empty string when the program is not on the search path; the test that uses it
    // checks for that first.
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// Text of a PDF page (all pages when 0); with bbox, the words with their boxes in points.
QString pdfText(const QString& file, int page = 0, bool bbox = false)
{
    // The same number as first and last page limits the output to that page.
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    if (bbox)
        args << QStringLiteral("-bbox");
    // A dash as the output file sends the text to standard output, where it is read below.
    args << file << QStringLiteral("-");
    QProcess process;
    process.start(pdftotext(), args);
    // Waits without a time limit, so that the whole output is there to be read. If the program
    // cannot start, the result is an empty string.
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(Printer, PdfTargetWritesTheTextWhereItWasPrinted)
{
    // The set-up installs it (poppler-utils): without it the PDF's text is not checked at all.
    ASSERT_FALSE(pdftotext().isEmpty()) << "pdftotext is not installed (poppler-utils)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("factura.pdf"));
    auto printer = Printer::byName(Printer::pdfPrinterName(), file);
    ASSERT_NE(printer, nullptr);
    QString written;
    // The callback hands over the path of the finished file, so the check after endDoc shows both
    // that it was called and with which file.
    printer->setDocumentWritten([&](const QString& output) { written = output; });

    printer->setFont({QStringLiteral("Arial"), 12, false, false, false});
    printer->setCurrentX(2000);
    printer->setCurrentY(3000);
    printer->print(QStringLiteral("Factura"));
    // The shapes take the PDF target through its box, circle and arc drawing, with a solid fill.
    // The checks below read text, so they say nothing about how the shapes look.
    printer->box(400, 400, 4000, 1000);
    printer->setFillStyle(PrintFill::Solid);
    printer->setFillColor(QColor(0xC0, 0xC0, 0xC0));
    printer->circle(400, 700, 300);
    printer->arc(4000, 700, 300, 4.7124, 1.5708);
    printer->setFontTransparent(false);
    printer->print(QStringLiteral("Opaco"));
    printer->newPage();
    printer->setCurrentX(1000);
    printer->setCurrentY(1000);
    printer->print(QStringLiteral("Segunda"));
    printer->newPage();   // followed by the end: no blank third page
    ASSERT_TRUE(printer->endDoc());
    EXPECT_EQ(written, file);
    ASSERT_TRUE(QFile::exists(file));

    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Factura")));
    EXPECT_TRUE(pdfText(file, 1).contains(QStringLiteral("Opaco")));
    EXPECT_FALSE(pdfText(file, 1).contains(QStringLiteral("Segunda")));
    EXPECT_TRUE(pdfText(file, 2).contains(QStringLiteral("Segunda")));
    EXPECT_EQ(pdfText(file).count(QLatin1Char('\f')), 2);   // one form feed per page

    // The word's box, in points (20 twips): left at x, top near y.
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">Factura</word>"));
    const QRegularExpressionMatch m = word.match(pdfText(file, 1, true));
    ASSERT_TRUE(m.hasMatch());
    // The word was printed at 2000, 3000 twips, which is 100 points from the left and 150 from the
    // top. The check allows 2 points across and 4 down.
    EXPECT_NEAR(m.captured(1).toDouble(), 2000 / 20.0, 2);
    EXPECT_NEAR(m.captured(2).toDouble(), 3000 / 20.0, 4);
}

TEST(Printer, PdfTargetWithoutDrawingOrKilledLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vacio.pdf"));
    auto printer = Printer::pdf(file);
    // Measuring text must work before anything is drawn and must not count as drawing: the endDoc
    // that follows succeeds and leaves no file.
    EXPECT_GT(printer->textWidth(QStringLiteral("abc")), 0);
    EXPECT_TRUE(printer->endDoc());
    EXPECT_FALSE(QFile::exists(file));

    // The same printer and path serve for the killed document and for the next one, so killing has
    // to leave the printer ready to start afresh.
    printer->print(QStringLiteral("abandonado"));
    printer->killDoc();
    EXPECT_FALSE(QFile::exists(file));

    // A document after a killed one is written normally.
    printer->print(QStringLiteral("bueno"));
    EXPECT_TRUE(printer->endDoc());
    EXPECT_TRUE(QFile::exists(file));
}

TEST(Printer, PdfTargetWithoutPathWritesATemporaryFile)
{
    // With no path the target picks one itself, and the test learns it from the callback alone.
    auto printer = Printer::pdf();
    QString written;
    printer->setDocumentWritten([&](const QString& output) { written = output; });
    printer->print(QStringLiteral("Vista previa"));
    ASSERT_TRUE(printer->endDoc());
    ASSERT_FALSE(written.isEmpty());
    EXPECT_TRUE(written.endsWith(QStringLiteral(".pdf")));
    EXPECT_GT(QFile(written).size(), 0);
    // The file is outside any temporary folder of this test, so it has to be removed by hand.
    QFile::remove(written);
}

// The file target of "Generar fichero PDF": the first document goes to the file named for it,
// each following one to the file asked when it starts, never into an earlier one; a document
// given no file is left out. Each file carries its job's name as its title.
TEST(Printer, PdfFilesTargetWritesEachDocumentToItsOwnFile)
{
    QTemporaryDir dir;
    // Answers in the order they are asked for; the empty one stands for a document given no file.
    // takeFirst needs a list that is not empty, so there must be an answer for every time the
    // printer asks.
    QStringList answers = {dir.filePath(QStringLiteral("347.pdf")), QString(), dir.filePath(QStringLiteral("ventas.pdf"))};
    int asked = 0;
    auto printer = Printer::pdfFiles(dir.filePath(QStringLiteral("factura.pdf")), [&] {
        ++asked;
        return answers.takeFirst();
    });
    QStringList written;
    printer->setDocumentWritten([&](const QString& output) { written << output; });
    const auto document = [&](const QString& job, bool draws = true) {
        // The job name has to live through both the printing and endDoc, since the file takes its
        // title from it; it goes out of scope after the result is worked out.
        const PrintJobName name(job);
        if (draws)
            printer->print(job);
        return printer->endDoc();
    };

    ASSERT_TRUE(document(QStringLiteral("Factura A-1")));
    EXPECT_EQ(asked, 0);
    ASSERT_TRUE(document(QStringLiteral("Vacío"), false));
    EXPECT_EQ(asked, 0) << "a document that draws nothing asks for no file";
    // This document takes the first answer, 347.pdf. The next one takes the empty answer and still
    // ends with true, and the last takes ventas.pdf, so the printer has asked three times and told
    // of three files, counting factura.pdf.
    ASSERT_TRUE(document(QStringLiteral("Declaración 347")));
    ASSERT_TRUE(document(QStringLiteral("Sin fichero")));   // no name: left out, nothing said
    ASSERT_TRUE(document(QStringLiteral("Ventas por cliente")));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(written, QStringList({dir.filePath(QStringLiteral("factura.pdf")), dir.filePath(QStringLiteral("347.pdf")),
                                    dir.filePath(QStringLiteral("ventas.pdf"))}));
    const struct {
        const char* file;
        const char* title;
    } files[] = {{"factura.pdf", "Factura A-1"}, {"347.pdf", "Declaración 347"}, {"ventas.pdf", "Ventas por cliente"}};
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.file));
        // Comparing the whole text, not just looking for the job name in it, shows that no later
        // document was added to the file.
        EXPECT_EQ(testing_support::textoPdf(path).trimmed(), QString::fromUtf8(f.title)) << f.file;
        EXPECT_EQ(testing_support::tituloPdf(path), QString::fromUtf8(f.title)) << f.file;
    }
    // Neither the document without drawing nor the one without a file left anything behind in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);

    // The file named first is for the first document only: ended undrawn, it is dropped.
    answers = {dir.filePath(QStringLiteral("otro.pdf"))};
    // The undrawn first document uses up primero.pdf without creating it, so the next one has to
    // ask and goes to otro.pdf.
    auto another = Printer::pdfFiles(dir.filePath(QStringLiteral("primero.pdf")), [&] { return answers.takeFirst(); });
    EXPECT_TRUE(another->endDoc());
    another->print(QStringLiteral("Otro"));
    ASSERT_TRUE(another->endDoc());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("primero.pdf"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("otro.pdf"))));
}

// A run of documents (printing in series) on a PDF target: one file, a page per document (two
// for a document of two pages, none for one that draws nothing), titled with the run's name,
// told once at the end; the printer chosen before the first document only. A document abandoned
// after drawing gives the whole file up; one abandoned before drawing leaves it as it was. After
// the run each document is its own file again.
TEST(Printer, RunOnPdfIsOneFile)
{
    const struct {
        const char* name;
        std::vector<int> pages;   // per document; -1: abandoned after drawing, -2: before
        QStringList pageTexts;    // the file's pages; empty: no file
        bool ended;               // what the run's end answers
    } cases[] = {
        {"Facturas 1 a 3", {1, 1, 1}, {"Doc1-1", "Doc2-1", "Doc3-1"}, true},
        {"Facturas 1 a 4", {1, 2, 0, 1}, {"Doc1-1", "Doc2-1", "Doc2-2", "Doc4-1"}, true},
        {"Facturas 1 a 3", {1, -2, 1}, {"Doc1-1", "Doc3-1"}, true},
        {"Facturas 1 a 3", {1, -1, 1}, {}, false},
        {"Nada", {0, 0}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        int chosen = 0;
        const auto previous = setBeforePrintHook([&] { ++chosen; });
        QStringList written;
        {
            auto pdf = Printer::pdf(dir.filePath(QStringLiteral("serie.pdf")));
            pdf->setDocumentWritten([&](const QString& output) { written << output; });
            // The PDF printer is made current before the run is opened, and the one it replaces is
            // kept here to be put back after the run ends.
            auto kept = setPrinter(std::move(pdf));
            PrintRun run(QString::fromUtf8(c.name));
            for (size_t d = 0; d < c.pages.size(); ++d) {
                const PrintJobName job(QStringLiteral("Factura %1").arg(d + 1));
                beforePrint();
                Printer& p = printer();
                const int pages = c.pages[d];
                // The loop body is skipped for 0 and -2, which draw nothing. For -1 the upper
                // limit becomes 1, so one page is drawn before the document is abandoned; for 2 it
                // runs twice, with a new page in between.
                for (int page = 1; page <= std::max(pages, 1) && pages != 0 && pages != -2; ++page) {
                    if (page > 1)
                        p.newPage();
                    // Page numbers start again at 1 in each document even though the file goes on:
                    // Doc4-1 is the fourth page of its file but page 1 of its document.
                    EXPECT_EQ(p.page(), page);
                    p.print(QStringLiteral("Doc%1-%2").arg(d + 1).arg(page));
                }
                // Both negative cases are killed, one with a page drawn and one without. For the
                // others, endDoc must succeed unless an earlier document has -1: in 1, -1, 1 the
                // first answers true and the third false. The find covers just the documents
                // before this one, and reaching the end of that range means none was given up.
                if (pages < 0)
                    p.killDoc();
                else   // after a document given up, the run's file is gone
                    EXPECT_EQ(p.endDoc(), std::find(c.pages.begin(), c.pages.begin() + d, -1) == c.pages.begin() + d);
                EXPECT_EQ(written, QStringList()) << "told once, at the end";
            }
            // Ending the run, not the last endDoc, is what finishes the file and calls the
            // callback. The step before printing was asked for with every document but ran once.
            EXPECT_EQ(run.end(), c.ended);
            EXPECT_EQ(chosen, 1);
            setPrinter(std::move(kept));
        }
        // The counting step refers to a variable of this pass, so it is taken out before the pass
        // ends.
        setBeforePrintHook(previous);
        const QString file = dir.filePath(QStringLiteral("serie.pdf"));
        // No pages expected covers two endings: a run given up, which answers false, and one where
        // nothing was drawn, which answers true. Neither leaves a file or calls the callback.
        if (c.pageTexts.isEmpty()) {
            EXPECT_TRUE(written.isEmpty());
            EXPECT_FALSE(QFile::exists(file));
            continue;
        }
        EXPECT_EQ(written, QStringList {file});
        QStringList pages = testing_support::textoPdf(file).split(u'\f');
        pages.removeLast();   // after the last page's form feed
        for (QString& t : pages)
            t = t.trimmed();
        EXPECT_EQ(pages, c.pageTexts);
        // The title is the run's name, although every document had a job name of its own while it
        // was printed.
        EXPECT_EQ(testing_support::tituloPdf(file), QString::fromUtf8(c.name));
    }

    // After the run each document is told again.
    QTemporaryDir dir;
    // Used directly, without being made current and with no run open, so the two endDoc calls
    // bring the count to 2.
    auto pdf = Printer::pdf(dir.filePath(QStringLiteral("suelto.pdf")));
    int told = 0;
    pdf->setDocumentWritten([&](const QString&) { ++told; });
    for (int d = 0; d < 2; ++d) {
        pdf->print(QStringLiteral("Suelto"));
        EXPECT_TRUE(pdf->endDoc());
    }
    EXPECT_EQ(told, 2);
}
