#include "shell/windows/FijaImpresora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "dialogs/windows/frmFileOpen.h"
#include "platform/clock.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/windows/printer.h"
#include "shell/Impresion.h"

namespace Principal {

namespace {

void sinImpresoraPDF()
{
    using namespace platform;
    const QString texto = QStringLiteral("No tiene instalada ninguna impresora de PDF.\r\n"
        "¿ Desea descargarse ahora una impresora PDF gratuita que le permitirá generar vistas "
        "previas y ficheros PDF ?");
    if (pregunta(texto)) {
        msgBox(QStringLiteral("Se va a proceder a descargar la impresora PDF. Una vez descargada instálela."),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Atención"));
        openDocument(Direccion_Impresora_PDF());
    } else {
        msgBox(QStringLiteral("El documento se imprimirá mediante la impresora predeterminada.\r\n"
                              "Podrá descargársela más tarde o instalarla desde el CD de instalación."),
               MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Atención"));
    }
}

// The name a PDF is proposed under: the document being printed ("Factura A-12.pdf"), made a
// plain file name; without one, a dated list.
QString nombrePDF()
{
    QString nombre = platform::printJobName();
    for (QChar& c : nombre) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    nombre = nombre.trimmed();
    while (nombre.startsWith(u'.'))
        nombre.remove(0, 1);
    if (nombre.isEmpty())
        nombre = QStringLiteral("Listado %1").arg(platform::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    return nombre + QStringLiteral(".pdf");
}

// A name of `carpeta` that no file takes yet: `nombre`, else "name (2).pdf", "name (3).pdf"...
QString nombreLibre(const QString& carpeta, const QString& nombre)
{
    const QDir dir(carpeta);
    const QString base = nombre.chopped(4);
    QString libre = nombre;
    for (int n = 2; QFileInfo::exists(dir.filePath(libre)); ++n)
        libre = QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
    return dir.filePath(libre);
}

// Where "Generar fichero PDF" writes: the file the user names, proposed in the documents
// folder under the document's name (numbered when a file takes it); without a name, the
// proposed one there. A file that exists is replaced only when the user says so; otherwise
// the answer is empty and nothing is written.
QString ficheroPDF()
{
    const QString carpeta = platform::documentsFolder();
    const QString propuesto = nombreLibre(carpeta, nombrePDF());
    QString fichero = frmFileOpen::Devuelve_Fichero(carpeta, QFileInfo(propuesto).fileName());
    if (fichero.isEmpty())
        return propuesto;
    if (!fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichero += QStringLiteral(".pdf");
    if (QFileInfo::exists(fichero)
        && platform::msgBox(QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, QStringLiteral("Atención"))
            != platform::MsgResult::Yes)
        return QString();
    return fichero;
}

// A preview that no viewer opened is kept in the documents folder under the document's name,
// and the user is told where it is.
void sinVisorPDF(const QString& temporal, const QString& propuesto)
{
    QString destino = nombreLibre(platform::documentsFolder(), propuesto);
    if (!QFile::rename(temporal, destino)) {
        if (QFile::copy(temporal, destino))
            QFile::remove(temporal);
        else
            destino = temporal;
    }
    platform::msgBox(QStringLiteral("No hay ningún programa para ver ficheros PDF.\r\nEl documento se ha guardado en %1")
                         .arg(QDir::toNativeSeparators(destino)),
                     platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}

} // namespace

void Instala_Fija_Impresora()
{
    platform::setBeforePrintHook([] { Fija_Impresora(); });
}

QString Direccion_Impresora_PDF()
{
    return QStringLiteral("https://packages.debian.org/stable/printer-driver-cups-pdf");
}

void Carga_Impresoras()
{
    const platform::PrinterChoice eleccion = platform::printerChoice();
    Llena_Destinos(eleccion.installed, eleccion.current);
}

void Fija_Impresora()
{
    Fija_Impresora(platform::installedPrinters());
}

void Fija_Impresora(const QStringList& instaladas)
{
    const int destino = Destino_Seleccionado();
    const QString nombre = Impresora_Para_Destino(destino, Destino_Actual(), instaladas);
    if (nombre.isEmpty()) {
        if (destino <= 1)
            sinImpresoraPDF();
        return;
    }
    if (destino == 1 && nombre == platform::Printer::pdfPrinterName()) {
        // The file of the print starting now is asked now; a print that follows without
        // choosing its target (some reports) asks for a file of its own when it starts.
        if (!platform::selectPrinter(nombre, ficheroPDF(), ficheroPDF))
            return;
        platform::printer().setDocumentWritten([](const QString& fichero) {
            platform::msgBox(QStringLiteral("El fichero PDF se ha guardado en %1").arg(QDir::toNativeSeparators(fichero)),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
        });
        return;
    }
    if (!platform::selectPrinter(nombre))
        return;
    // A PDF printer is the preview: what it writes opens in the desktop's viewer, which can
    // also keep the file.
    if (nombre.contains(QLatin1String("PDF"), Qt::CaseInsensitive)) {
        platform::printer().setDocumentWritten([propuesto = nombrePDF()](const QString& fichero) {
            if (!platform::openDocument(fichero))
                sinVisorPDF(fichero, propuesto);
        });
    }
}

} // namespace Principal
