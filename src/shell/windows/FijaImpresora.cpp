#include "shell/windows/FijaImpresora.h"

#include <QDir>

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

// Where "Generar fichero PDF" writes: the file the user names, proposed in the documents
// folder; without a name, a dated one there.
QString ficheroPDF()
{
    QString fichero = frmFileOpen::Devuelve_Fichero(platform::documentsFolder());
    if (fichero.isEmpty())
        fichero = QDir(platform::documentsFolder())
                      .filePath(QStringLiteral("Listado %1.pdf")
                                    .arg(platform::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"))));
    else if (!fichero.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fichero += QStringLiteral(".pdf");
    return fichero;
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
    Llena_Destinos(platform::installedPrinters(), platform::printer().deviceName());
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
        if (!platform::selectPrinter(nombre, ficheroPDF()))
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
    if (nombre.contains(QLatin1String("PDF"), Qt::CaseInsensitive))
        platform::printer().setDocumentWritten([](const QString& fichero) { platform::openDocument(fichero); });
}

} // namespace Principal
