/*
 * Checks how a target picked from the list of print destinations reaches the printer, and what
 * becomes of the finished document. The selection is shared state: Llena_Destinos fills the list
 * and sets a first choice, Selecciona_Destino changes it, and Fija_Impresora turns it into the
 * current printer, which has to happen before the job is printed. Message scripts and modal
 * actions play the user, and Lanzamientos notes what is handed to the viewer. The last tests cover
 * the settings files of the ticket printer. Selection, printer and hook outlive a test, so tests
 * that change the hook put the former one back.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "principal_fixture.h"
#include "common/herramientas.h"
#include "common/lector_pdf.h"
#include "common/window_driver.h"
#include "foundation/windows/frmDir.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/desktopopener.h"
#include "platform/windows/printer.h"
#include "shell/Impresion.h"
#include "shell/windows/FijaImpresora.h"
#include "shell/windows/MDIPrinc.h"

using namespace Principal;
using namespace shell_testing;

namespace {

// The question put when the preview is chosen and no installed printer counts as a PDF one. It is
// compared whole, line break included.
const QString kPregunta = QStringLiteral("No tiene instalada ninguna impresora de PDF.\r\n"
    "¿ Desea descargarse ahora una impresora PDF gratuita que le permitirá generar vistas previas y ficheros PDF ?");

} // namespace

TEST(DestinosImpresion, CurrentPrinterSelectedLastOfItsNameElsePreview)
{
    // Two fixed entries come first, so installed printer i sits at i + 2: "Tickets", second of
    // two, is 1 + 2 = 3. With "Laser" listed twice the later one wins, also 3. A name that is not
    // in the list, or an empty list, falls back to 0, the preview.
    const struct {
        QStringList instaladas;
        QString actual;
        int seleccionado;
    } casos[] = {
        {{"Laser", "Tickets"}, "Tickets", 3},
        {{"Laser", "Tickets"}, "Laser", 2},
        {{"Laser", "Laser"}, "Laser", 3},
        {{"Laser"}, "Desaparecida", 0},
        {{}, "Laser", 0},
    };
    for (const auto& c : casos) {
        Llena_Destinos(c.instaladas, c.actual);
        // Exact equality also shows that each call replaces the former list and that a repeated
        // name keeps both its entries.
        EXPECT_EQ(Destinos_Impresion(), QStringList({"Vista Previa", "Generar fichero PDF"}) + c.instaladas);
        EXPECT_EQ(Destino_Seleccionado(), c.seleccionado) << c.actual.toStdString();
    }
}

TEST(DestinosImpresion, PrinterServingEachEntry)
{
    // Two names count as PDF printers, whatever the case of their letters. The preview and the PDF
    // file take the later one, "Mypdf", yet "Oficina PDF" still serves its own entry.
    const QStringList dosPdf = {"Oficina PDF", "Laser", "Mypdf", "Tickets"};
    const struct {
        QStringList instaladas;
        int indice;
        QString texto;
        QString impresora;
    } casos[] = {
        {dosPdf, 0, "Vista Previa", "Mypdf"},            // the PDF printer listed last
        {dosPdf, 1, "Generar fichero PDF", "Mypdf"},
        {dosPdf, 3, "Laser", "Laser"},
        {dosPdf, 2, "Oficina PDF", "Oficina PDF"},
        {dosPdf, 4, "laser", ""},                        // names compare exactly
        {{"Laser"}, 2, "Retirada", ""},                  // removed since the start
        {{"Laser", "Tickets"}, 0, "Vista Previa", ""},
    };
    // An empty result means that no printer serves the entry. For installed printers the text
    // decides and not the position: index 4 is the place of "Mypdf", but the text "laser" finds
    // nothing, and "Retirada" at index 2 does not become "Laser".
    for (const auto& c : casos)
        EXPECT_EQ(Impresora_Para_Destino(c.indice, c.texto, c.instaladas), c.impresora)
            << c.indice << " " << c.texto.toStdString();
}

TEST(FijaImpresora, PreviewWithoutPdfPrinterAsksAndKeepsTheCurrentPrinter)
{
    for (const bool descarga : {false, true}) {
        platform::PrintRecording grabacion;
        Lanzamientos lanzados;
        platform::MessageScript script;
        // Both answers are queued before anything is asked: the first is for the question, the
        // second for the notice that follows it whichever way the question is answered.
        script.answer(descarga ? platform::MsgResult::Yes : platform::MsgResult::No);
        script.answer(platform::MsgResult::Ok);
        Llena_Destinos({"Laser", "Tickets"}, "Laser");
        // Llena_Destinos has just selected "Laser", entry 2, because it was given as the current
        // printer. The preview has to be chosen explicitly.
        ASSERT_TRUE(Selecciona_Destino(0));
        Fija_Impresora({"Laser", "Tickets"});

        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_EQ(script.shown()[0].text, kPregunta);
        EXPECT_EQ(script.shown()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Question);
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(script.shown()[1].icon, platform::MsgIcon::Information);
        if (descarga) {
            EXPECT_EQ(script.shown()[1].text, QStringLiteral("Se va a proceder a descargar la impresora PDF. Una vez descargada instálela."));
            // Saying yes hands the download address to the same opener that shows documents, hence
            // the single launch.
            ASSERT_EQ(lanzados.documentos.size(), 1);
            EXPECT_EQ(lanzados.documentos[0], QUrl(Direccion_Impresora_PDF()));
        } else {
            EXPECT_EQ(script.shown()[1].text, QStringLiteral("El documento se imprimirá mediante la impresora predeterminada.\r\n"
                                                             "Podrá descargársela más tarde o instalarla desde el CD de instalación."));
            EXPECT_TRUE(lanzados.documentos.isEmpty());
        }
        // "Grabación" is the name of the recording printer set up above. Finding it here shows
        // that neither answer replaces the current printer, not even with the "Laser" of the list.
        EXPECT_EQ(platform::printer().deviceName(), QStringLiteral("Grabación"));
    }
}

TEST(FijaImpresora, ChosenTargetBecomesTheCurrentPrinter)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    // Entries 0 and 1 both end on the last PDF printer of the list, while 3 is the second
    // installed name, 3 - 2 = 1 counting from zero.
    const struct {
        int destino;
        QStringList instaladas;
        QString impresora;
    } casos[] = {
        {0, {"Oficina PDF", "Mypdf"}, "Mypdf"},
        {1, {"Oficina PDF", "Mypdf"}, "Mypdf"},
        {3, {"Laser", pdf}, pdf},
        {2, {"Laser", pdf}, "Grabación"},   // not installed here: the current printer stays
    };
    for (const auto& c : casos) {
        platform::PrintRecording grabacion;
        platform::MessageScript script;
        Llena_Destinos(c.instaladas, QString());
        ASSERT_TRUE(Selecciona_Destino(c.destino));
        Fija_Impresora(c.instaladas);
        EXPECT_EQ(platform::printer().deviceName(), c.impresora) << c.destino;
        // No answer is queued, because none of these targets should ask. Even the printer that
        // cannot be set is passed over in silence.
        EXPECT_TRUE(script.shown().empty());
    }
}

TEST(FijaImpresora, PreviewOpensTheWrittenDocument)
{
    // Without an argument the recorder behaves as if a viewer had taken the document. With false,
    // as in a later test, the launch is noted but fails.
    Lanzamientos lanzados;
    const QString pdf = platform::Printer::pdfPrinterName();
    Llena_Destinos({pdf}, QString());
    Selecciona_Destino(0);
    // This call has to come after the selection and before the printing, since it is what makes
    // the chosen target the current printer.
    Fija_Impresora({pdf});
    EXPECT_EQ(platform::printer().deviceName(), pdf);
    platform::printer().print(QStringLiteral("Vista previa"));
    ASSERT_TRUE(platform::printer().endDoc());
    platform::setPrinter(nullptr);
    ASSERT_EQ(lanzados.documentos.size(), 1);
    // The preview's file name is not known beforehand, so it is taken from the address handed to
    // the opener.
    const QString fichero = lanzados.documentos[0].toLocalFile();
    // Every PDF file begins with this mark, which makes it a cheap proof that a real document was
    // written.
    EXPECT_TRUE(testing_support::readFile(fichero).startsWith("%PDF"));
    QFile::remove(fichero);
}

TEST(FijaImpresora, PdfFileGoesWhereTheUserSaysAndIsTold)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    const QDir documentos(platform::documentsFolder());
    // A name without extension gets ".pdf", so "listado" becomes "listado.pdf", and one that
    // already has it, even in capitals, is kept as typed. Cancelling the chooser does not cancel
    // the print: the document is still saved and the user told where.
    const struct {
        const char* nombre;   // typed in the file chooser; nullptr: cancelled
        const char* fichero;  // expected in the documents folder; empty: a dated name
    } casos[] = {{"listado", "listado.pdf"}, {"ventas.PDF", "ventas.PDF"}, {nullptr, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "cancelado");
        Lanzamientos lanzados;
        testing_support::ModalAction elige([&c, &documentos](QWidget* w) {
            // Comparing QDir objects and not strings keeps a different spelling of the same folder
            // from failing the check.
            EXPECT_EQ(QDir(testing_support::control<ListaCarpetas>(w, "Dir1")->path()), documentos);
            if (c.nombre) {
                testing_support::control<QLineEdit>(w, "txtFile")->setText(QString::fromLatin1(c.nombre));
                // Command1 accepts the chooser and Command2, below, cancels it.
                testing_support::click(testing_support::control(w, "Command1"));
            } else {
                testing_support::click(testing_support::control(w, "Command2"));
            }
        });
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        Llena_Destinos({pdf}, QString());
        ASSERT_TRUE(Selecciona_Destino(Destino_Fichero_PDF));
        Fija_Impresora({pdf});
        // The chooser has already run at this point, before a line is printed: the file is settled
        // when the printer is fixed, not when the job ends.
        EXPECT_TRUE(elige.ran());
        platform::printer().print(QStringLiteral("Listado"));
        ASSERT_TRUE(platform::printer().endDoc());
        platform::setPrinter(nullptr);
        const QStringList escritos = documentos.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files);
        // Exactly one PDF may be in the folder, so this also depends on earlier tests and cases
        // having removed theirs.
        ASSERT_EQ(escritos.size(), 1);
        // The dated name changes with the clock, so for the cancelled case just its beginning is
        // checked.
        if (*c.fichero)
            EXPECT_EQ(escritos[0], QString::fromLatin1(c.fichero));
        else
            EXPECT_TRUE(escritos[0].startsWith(QStringLiteral("Listado "))) << escritos[0].toStdString();
        const QString ruta = documentos.filePath(escritos[0]);
        EXPECT_TRUE(testing_support::readFile(ruta).startsWith("%PDF"));
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("El fichero PDF se ha guardado en %1").arg(ruta)});
        // A viewer is available here, yet nothing is launched: this target saves and tells, and
        // does not open.
        EXPECT_TRUE(lanzados.documentos.isEmpty());
        QFile::remove(ruta);
    }
}

// The document being printed names its PDF: proposed in the chooser, made a plain file name.
TEST(FijaImpresora, PdfFileIsProposedUnderTheDocumentsName)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    const QDir documentos(platform::documentsFolder());
    Lanzamientos lanzados;
    testing_support::ModalAction elige([](QWidget* w) {
        // The slash of "A/B-12" would read as a folder separator in a path, so it becomes a
        // hyphen: "Factura A-B-12.pdf".
        EXPECT_EQ(testing_support::control<QLineEdit>(w, "txtFile")->text(), QStringLiteral("Factura A-B-12.pdf"));
        testing_support::click(testing_support::control(w, "Command1"));
    });
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    {
        // The name holds while this object lives. It has to exist before Fija_Impresora, which
        // opens the chooser and needs the name for its proposal, and it is gone once the block
        // ends.
        const platform::PrintJobName trabajo(QStringLiteral("Factura A/B-12"));
        Llena_Destinos({pdf}, QString());
        ASSERT_TRUE(Selecciona_Destino(Destino_Fichero_PDF));
        Fija_Impresora({pdf});
        platform::printer().print(QStringLiteral("Factura"));
        ASSERT_TRUE(platform::printer().endDoc());
    }
    EXPECT_TRUE(platform::printJobName().isEmpty());
    platform::setPrinter(nullptr);
    const QString ruta = documentos.filePath(QStringLiteral("Factura A-B-12.pdf"));
    EXPECT_TRUE(testing_support::readFile(ruta).startsWith("%PDF"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("El fichero PDF se ha guardado en %1").arg(ruta)});
    QFile::remove(ruta);
}

// With no viewer the preview is not lost: it moves to the documents folder under the
// document's name (a number added when the name is taken) and the user is told where.
TEST(FijaImpresora, PreviewThatNoViewerOpensIsKeptAndTold)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    const QDir documentos(platform::documentsFolder());
    Lanzamientos lanzados(false);
    QStringList rutas;
    // Both passes print under the same job name. The first takes "Albarán 7.pdf" and leaves it
    // there, so the second has to move to "Albarán 7 (2).pdf".
    for (const char* esperado : {"Albarán 7.pdf", "Albarán 7 (2).pdf"}) {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        {
            const platform::PrintJobName trabajo(QStringLiteral("Albarán 7"));
            Llena_Destinos({pdf}, QString());
            Selecciona_Destino(0);
            Fija_Impresora({pdf});
            platform::printer().print(QStringLiteral("Albarán"));
            ASSERT_TRUE(platform::printer().endDoc());
        }
        platform::setPrinter(nullptr);
        const QString ruta = documentos.filePath(QString::fromUtf8(esperado));
        rutas << ruta;
        EXPECT_TRUE(testing_support::readFile(ruta).startsWith("%PDF")) << esperado;
        EXPECT_EQ(script.texts(), QStringList{QStringLiteral("No hay ningún programa para ver ficheros PDF.\r\n"
                                                             "El documento se ha guardado en %1")
                                                  .arg(ruta)});
        // The recorder lives outside the loop and gathers the launches of both passes, so the last
        // one belongs to the current pass.
        ASSERT_FALSE(lanzados.documentos.isEmpty());
        EXPECT_FALSE(QFile::exists(lanzados.documentos.last().toLocalFile())) << "the temporary file is moved";
    }
    // Removal waits until both passes are over, because the second needs the first name to be
    // taken.
    for (const QString& ruta : rutas)
        QFile::remove(ruta);
}

// After "Generar fichero PDF" a print that does not choose its target (a report printing on
// the current printer) asks for a file of its own, proposed under its name and numbered when
// that name is taken; a file named twice is replaced only when the user says so.
TEST(FijaImpresora, EveryPrintToThePdfFileTargetWritesItsOwnFile)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    const QDir documentos(platform::documentsFolder());
    Lanzamientos lanzados;
    platform::MessageScript script;
    // Answers are used in the order the messages appear. The first two prints end in a notice
    // each, the third gets just the question and is refused, and the fourth gets the question and
    // then its notice: five answers for four prints.
    for (int i = 0; i < 2; ++i)
        script.answer(platform::MsgResult::Ok);
    script.answer(platform::MsgResult::No);    // the invoice's file again: kept
    script.answer(platform::MsgResult::Yes);   // and again: replaced
    script.answer(platform::MsgResult::Ok);
    QStringList propuestos;
    // One print: the chooser (a name typed, else the one proposed) and the job.
    const auto imprime = [&](const QString& nombre, bool elige, const QString& tecleado = QString()) {
        // A new action is made for each print, so ran() below proves that this very print opened a
        // chooser and not an earlier one.
        testing_support::ModalAction eleccion([&](QWidget* w) {
            auto* caja = testing_support::control<QLineEdit>(w, "txtFile");
            // The proposal is noted before a typed name overwrites it.
            propuestos << caja->text();
            if (!tecleado.isEmpty())
                caja->setText(tecleado);
            testing_support::click(testing_support::control(w, "Command1"));
        });
        const platform::PrintJobName trabajo(nombre);
        // Just the first print runs the step that applies the selected target. The others use the
        // printer it left current and still have to ask for a file.
        if (elige)
            platform::beforePrint();
        platform::printer().print(nombre);
        EXPECT_TRUE(platform::printer().endDoc());
        EXPECT_TRUE(eleccion.ran()) << nombre.toStdString();
    };
    // The present hook is kept so that it can be put back after the prints, once
    // Instala_Fija_Impresora has set its own.
    const auto previo = platform::setBeforePrintHook({});
    Instala_Fija_Impresora();
    Llena_Destinos({pdf}, QString());
    ASSERT_TRUE(Selecciona_Destino(Destino_Fichero_PDF));
    imprime(QStringLiteral("Factura A-1"), true);
    imprime(QStringLiteral("Factura A-1"), false);
    // Typed here with the extension and in the next print without it. Both raise the same
    // question, so the extension is completed before looking for an existing file.
    imprime(QStringLiteral("Declaración 347"), false, QStringLiteral("Factura A-1.pdf"));
    imprime(QStringLiteral("Declaración 347"), false, QStringLiteral("Factura A-1"));
    platform::setBeforePrintHook(previo);
    platform::setPrinter(nullptr);

    // The second print is offered "(2)" because the first file exists. The last two get the same
    // plain proposal, since the refused print left no file under that name.
    EXPECT_EQ(propuestos, QStringList({"Factura A-1.pdf", "Factura A-1 (2).pdf", "Declaración 347.pdf", "Declaración 347.pdf"}));
    const QString factura = documentos.filePath(QStringLiteral("Factura A-1.pdf"));
    const QString segunda = documentos.filePath(QStringLiteral("Factura A-1 (2).pdf"));
    EXPECT_EQ(script.texts(), QStringList({QStringLiteral("El fichero PDF se ha guardado en %1").arg(factura),
                                           QStringLiteral("El fichero PDF se ha guardado en %1").arg(segunda),
                                           QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?"),
                                           QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?"),
                                           QStringLiteral("El fichero PDF se ha guardado en %1").arg(factura)}));
    // Each job prints its own name as its text, so the content tells which job wrote a file: the
    // numbered one is untouched and the first now holds the later document.
    EXPECT_EQ(testing_support::textoPdf(segunda).trimmed(), QStringLiteral("Factura A-1"));
    EXPECT_EQ(testing_support::textoPdf(factura).trimmed(), QStringLiteral("Declaración 347")) << "replaced when told so";
    EXPECT_EQ(testing_support::tituloPdf(factura), QStringLiteral("Declaración 347"));
    // Four prints leave two files: one print was refused and another replaced a file that was
    // already there.
    EXPECT_EQ(documentos.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    EXPECT_TRUE(lanzados.documentos.isEmpty());
    QFile::remove(factura);
    QFile::remove(segunda);
}

// The desktop's own opener, present but finding no viewer for PDF files (xdg-open ends with 3):
// the preview is kept in the documents folder and the user is told where.
TEST(FijaImpresora, PreviewThatTheDesktopOpenerCannotShowIsKeptAndTold)
{
    const QString pdf = platform::Printer::pdfPrinterName();
    platform::MessageScript script;
    script.answer(platform::MsgResult::Ok);
    {
        testing_support::CarpetasHerramientas carpetas;   // the PATH holds only the test's opener
        const QString abridor = carpetas.sistema(QStringLiteral("xdg-open"));
        testing_support::writeFile(abridor, "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
        // The script needs the execute bit to be started at all. Without it the launch would fail
        // for another reason than the exit code under test.
        QFile::setPermissions(abridor, QFile::permissions(abridor) | QFileDevice::ExeOwner);
        // Here the real opener is put in place, which runs the desktop's program, where other
        // tests use the recorder. It is taken out again below, so that later tests do not launch
        // anything through it.
        platform::installDesktopOpener();
        const platform::PrintJobName trabajo(QStringLiteral("Presupuesto 4"));
        Llena_Destinos({pdf}, QString());
        Selecciona_Destino(Destino_Vista_Previa);
        Fija_Impresora({pdf});
        platform::printer().print(QStringLiteral("Presupuesto"));
        ASSERT_TRUE(platform::printer().endDoc());
    }
    platform::setPrinter(nullptr);
    platform::setDocumentOpener({});
    const QString ruta = QDir(platform::documentsFolder()).filePath(QStringLiteral("Presupuesto 4.pdf"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("No hay ningún programa para ver ficheros PDF.\r\n"
                                                         "El documento se ha guardado en %1")
                                              .arg(ruta)});
    EXPECT_EQ(testing_support::textoPdf(ruta).trimmed(), QStringLiteral("Presupuesto"));
    EXPECT_EQ(testing_support::tituloPdf(ruta), QStringLiteral("Presupuesto 4"));
    QFile::remove(ruta);
}

TEST(FijaImpresora, InstalledAsTheStepBeforeEveryPrintJob)
{
    // The recording printer is current at the start, so the change of name checked at the end can
    // be put down to the hook.
    platform::PrintRecording grabacion;
    platform::MessageScript script;
    const auto previo = platform::setBeforePrintHook({});
    Instala_Fija_Impresora();
    // The platform's own list is used because the preview needs a PDF printer among the installed
    // ones.
    Llena_Destinos(platform::installedPrinters(), QString());
    ASSERT_TRUE(Selecciona_Destino(0));
    // Runs the installed step by itself, with no job after it: choosing the printer does not
    // depend on anything being printed.
    platform::beforePrint();
    platform::setBeforePrintHook(previo);
    EXPECT_EQ(platform::printer().deviceName(), platform::Printer::pdfPrinterName());
    EXPECT_TRUE(script.shown().empty());
}

TEST(FijaImpresora, MainWindowListMirrorsTheChosenTarget)
{
    platform::PrintRecording grabacion;
    MDIPrinc w;
    w.Carga_Impresoras();
    auto* lista = w.findChild<QComboBox*>(QStringLiteral("cmbImpresora"));
    ASSERT_TRUE(lista);
    QStringList entradas;
    for (int i = 0; i < lista->count(); ++i)
        entradas << lista->itemText(i);
    EXPECT_EQ(entradas, QStringList({"Vista Previa", "Generar fichero PDF"}) + platform::installedPrinters());
    EXPECT_EQ(lista->currentIndex(), 0) << "the recording printer is no installed printer";

    // One direction: picking an entry in the window's list changes the shared selection.
    lista->setCurrentIndex(2);
    EXPECT_EQ(Destino_Seleccionado(), 2);
    // The popup chooser writes the chosen entry's text.
    EXPECT_TRUE(Selecciona_Destino(QStringLiteral("Generar fichero PDF")));
    // The other direction: a selection made by text moves the window's list. A text that matches
    // no entry returns false and leaves both where they were, as checked next.
    EXPECT_EQ(lista->currentIndex(), 1);
    EXPECT_FALSE(Selecciona_Destino(QStringLiteral("Ninguna")));
    EXPECT_EQ(lista->currentIndex(), 1);

    // entradas already includes the two fixed entries, so the position found in it is the list's
    // own index and nothing is added.
    lista->setCurrentIndex(int(entradas.indexOf(platform::Printer::pdfPrinterName())));
    w.Fija_Impresora();
    EXPECT_EQ(platform::printer().deviceName(), platform::Printer::pdfPrinterName());
}

TEST(SalidaFact, InvoicesOnTheTicketPrinter)
{
    // The line is read as a number from its beginning, with blanks around it allowed, and anything
    // but zero means the ticket printer. "1abc" gives 1 and counts, while "abc" and an empty line
    // give 0.
    const struct {
        const char* linea;
        bool tickets;
    } casos[] = {
        {"-1", true}, {"2", true}, {" 1 ", true}, {"1abc", true},
        {"0", false}, {"", false}, {"abc", false}, {" 0 ", false},
    };
    for (const auto& c : casos) {
        // A new data folder for each case keeps the settings file of the previous one out of the
        // way.
        testing_support::TempDataFolder folder;
        testing_support::writeFile(folder.file(QStringLiteral("SalidaFact.ini")), QByteArray(c.linea) + "\r\n");
        EXPECT_EQ(Imprime_Factura_Por_Ticket(), c.tickets) << c.linea;
    }
    testing_support::TempDataFolder folder;
    EXPECT_FALSE(Imprime_Factura_Por_Ticket()) << "missing file";
    Graba_Imprime_Factura_Tickets(1);
    // The number is written with a blank on each side, a form the reader accepts as the cases
    // above show. The second argument is what comes back when there is no file, so a missing write
    // is plain to see.
    EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("SalidaFact.ini")), "<no existe>"), QByteArray(" 1 \r\n"));
    EXPECT_TRUE(Imprime_Factura_Por_Ticket());
    Graba_Imprime_Factura_Tickets(0);
    EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("SalidaFact.ini")), "<no existe>"), QByteArray(" 0 \r\n"));
    EXPECT_FALSE(Imprime_Factura_Por_Ticket());
}

TEST(InicializaImpresora, WritesTheDeviceModeLineToTheTicketDevice)
{
    // Line 1, a count of 2 with its lines, ten lines whose last counts 1 more line, then the
    // device-mode line and the device.
    const QStringList cabecera = {"Cabecera", " 2 ", "a", "b", "1", "2", "3", "4", "5", "6", "7", "8", "9", " 1 ", "c"};
    // The mode line is copied as it stands, blanks included, and ended with CR LF. The device is
    // the first word of its line, so "salida.prn resto de la línea" writes to "salida.prn".
    const struct {
        QStringList resto;
        QByteArray escrito;   // in "salida.prn"
    } casos[] = {
        {{" 0 ", "salida.prn resto de la línea"}, " 0 \r\n"},
        {{"3", "salida.prn"}, "3\r\n"},
        {{" 1 ", "salida.prn"}, "<no existe>"},   // mode 1 writes nothing
        {{" 0 "}, "<no existe>"},                 // the file ends before the device
    };
    for (const auto& c : casos) {
        testing_support::TempDataFolder folder;
        ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("ConfImpTicket.ini")), cabecera + c.resto));
        Inicializa_Impresora();
        // A device given as a plain file name lands in the data folder, which lets an ordinary
        // file stand for the printer.
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("salida.prn")), "<no existe>"), c.escrito) << c.resto.join(u'|').toStdString();
    }
    testing_support::TempDataFolder folder;
    Inicializa_Impresora();   // no settings file: nothing happens
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST(InicializaImpresora, ADeviceThatCannotBeOpenedIsTold)
{
    const QStringList ajustes = {"Cabecera", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", " 0 "};
    // The port is recognised with or without its colon and in small letters, and the same variable
    // redirects it. The notice repeats the name as the settings file spells it.
    const struct {
        const char* dispositivo;
        const char* destino;   // where VENDARO_PORT_LPT2 points
        const char* aviso;     // the start of the notice; nullptr: written, no notice
    } casos[] = {
        {"LPT2", "impresora.prn", nullptr},
        {"LPT2:", "impresora.prn", nullptr},
        {"LPT2:", "/dev/vendaro_sin_impresora", "No se puede abrir el puerto LPT2:"},
        {"lpt2", "sin_carpeta/impresora.prn", "No se puede abrir el puerto lpt2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dispositivo);
        testing_support::TempDataFolder folder;
        // A path from the root is used as it is, and the others go inside this case's folder.
        // "sin_carpeta" is not created, so opening a file in it fails.
        const QString destino = QString::fromLatin1(c.destino).startsWith(u'/') ? QString::fromLatin1(c.destino)
                                                                                : folder.file(QString::fromLatin1(c.destino));
        qputenv("VENDARO_PORT_LPT2", destino.toLocal8Bit());
        ASSERT_TRUE(platform::writeLines(folder.file(QStringLiteral("ConfImpTicket.ini")), ajustes + QStringList{c.dispositivo}));
        platform::MessageScript script;
        if (c.aviso)
            script.answer(platform::MsgResult::Ok);
        Inicializa_Impresora();
        // Cleared before the checks, because a failing ASSERT leaves the test at once and the
        // variable would stay set for the tests that follow.
        qunsetenv("VENDARO_PORT_LPT2");
        if (c.aviso) {
            ASSERT_EQ(script.shown().size(), 1u);
            EXPECT_TRUE(script.shown()[0].text.startsWith(QString::fromLatin1(c.aviso))) << script.shown()[0].text.toStdString();
            EXPECT_EQ(script.shown()[0].icon, platform::MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(script.shown().empty());
            EXPECT_EQ(testing_support::readFile(destino, "<no existe>"), QByteArray(" 0 \r\n"));
        }
    }
}
