/*
 * Carries out menu commands by handing the work to separate programs or documents, or by telling
 * the user what to do when these are absent. Backup and restore both pass through pideCopia, which
 * leaves a source and a destination in a request file and then starts the copy program. The two
 * differ in which folder goes first and in the tests made beforehand. No command here waits for
 * the program it starts or learns how its work ended.
 */
#include "shell/Comandos.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Principal {

namespace {

// Writes the copy request and starts the copy program; tells the user when either fails. An
// unwritten request starts nothing: the copy program would act on the previous one.
void pideCopia(const QString& origen, const QString& destino)
{
    // Source goes on the first line and destination on the second; this order is all that tells a
    // backup from a restore, so swapping them would reverse the direction of the copy.
    if (!platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("CopSec.ini")), {origen, destino})) {
        platform::aviso(QStringLiteral("No se pudo escribir la petición de copia de seguridad (CopSec.ini)."));
        return;
    }
    if (!platform::startProgram(platform::programFile(QStringLiteral("Copia.exe"))))
        platform::aviso(QStringLiteral("No se pudo iniciar el programa de copias de seguridad Copia."));
}

// True when `carpeta` is the data folder or lies inside it.
bool enCarpetaDatos(const QString& carpeta)
{
    // Canonical paths have links and ".." resolved, so a folder reached by another route still
    // compares equal to the data folder.
    const QString datos = QDir(platform::dataFolder()).canonicalPath();
    QString elegida = QFileInfo(carpeta).canonicalFilePath();
    // The canonical path is empty when the folder does not exist; the cleaned absolute path is
    // then compared instead, with links left unresolved.
    if (elegida.isEmpty())
        elegida = QDir::cleanPath(QDir(carpeta).absolutePath());
    // The added slash keeps a sibling out: with data in "C:/Datos", "C:/Datos/x" is inside but
    // "C:/Datos2" is not. The empty test comes first because an empty path would leave "/" as the
    // prefix to match.
    return !datos.isEmpty() && (elegida == datos || elegida.startsWith(datos + u'/'));
}

// The two steps of a copy by hand, the data folder named at the end.
QString pasosCopiaManual(const QString& titulo, const QString& copia)
{
    // `titulo` opens the text and `copia` becomes step 2; closing the program is step 1 in both
    // cases, and the path is shown with the system's own separators.
    return titulo + QStringLiteral(":\r\n1. Cierre el programa (y los demás puestos que trabajen con estos datos).\r\n2. ")
        + copia + QStringLiteral(":\r\n") + QDir::toNativeSeparators(platform::dataFolder());
}

void avisoCopia(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Copia de seguridad"));
}

} // namespace

bool Hay_Programa_Copias()
{
    return platform::programPresent(platform::programFile(QStringLiteral("Copia.exe")));
}

QString Texto_Copia_Manual()
{
    return pasosCopiaManual(QStringLiteral("Para hacer una copia de seguridad"),
                            QStringLiteral("Copie entera la carpeta de datos en un disco externo o una memoria USB"));
}

QString Texto_Restauracion_Manual()
{
    return pasosCopiaManual(QStringLiteral("Para restaurar una copia de seguridad"),
                            QStringLiteral("Copie la carpeta guardada en lugar de la carpeta de datos"));
}

void Explica_Copia_Manual()
{
    avisoCopia(Texto_Copia_Manual());
}

void Explica_Restauracion_Manual()
{
    avisoCopia(Texto_Restauracion_Manual());
}

QString Elimina(const QString& Cadena)
{
    // remove() edits the string in place, so it works on a copy and leaves the caller's text as it
    // was.
    return QString(Cadena).remove(u'.');
}

void Ejecuta_Rorozuz()
{
    const QString programa = platform::programFile(QStringLiteral("Rorozuz.exe"));
    if (!platform::programPresent(programa)) {
        platform::msgBox(QStringLiteral("No se encuentra el programa de importación Rorozuz en la carpeta del programa."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                         QStringLiteral("Atención"));
        return;
    }
    platform::startProgram(programa, {QString::fromLatin1(platform::kDataFolderOption), platform::dataFolder()});
}

void Abre_Manual()
{
    const QString manual = platform::programFile(QStringLiteral("Manual.pdf"));
    const bool existe = platform::fileExists(manual);
    // Opening is tried only when the file exists. Reaching the message therefore means either no
    // file or a failed opening, and `existe` picks the text and the icon for each.
    if (existe && platform::openDocument(manual))
        return;
    platform::msgBox(existe ? Manual_Sin_Visor : Manual_Ausente, platform::MsgButtons::Ok,
                     existe ? platform::MsgIcon::Exclamation : platform::MsgIcon::Information, QStringLiteral("Atención"));
}

void Puestos_Remotos()
{
    const QString une = platform::programFile(QStringLiteral("Une.exe"));
    const QString sinc = platform::programFile(QStringLiteral("sincroniza\\ConfSinc.exe"));
    // The remote-posts program works on the shop's files; the synchroniser's settings beside
    // the synchroniser, in the program folder.
    if (platform::programPresent(une)) {
        // When both programs are installed this one wins, and the synchroniser settings are not
        // reached.
        platform::startProgram(une);
    } else if (platform::programPresent(sinc)) {
        // The empty argument list is there only to reach the third parameter, the working folder.
        platform::startProgram(sinc, {}, platform::programFolder());
    } else {
        platform::msgBox(QStringLiteral("Contacte con Darezudevido Quenlar para informarse sobre la consulta de "
                                        "existencias en tiendas remotas, el traspaso de productos, así como la "
                                        "consulta de tiendas desde puestos remotos."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
    }
}

bool Comprueba_Transmisor()
{
    // Only looks for the program and starts nothing; on false the message has already been shown,
    // so a caller need not add its own.
    if (platform::programPresent(platform::programFile(QStringLiteral("sTransmite.exe"))))
        return true;
    platform::msgBox(QStringLiteral("Contacte con Darezudevido Quenlar para poder transmitir los datos remotamente "
                                    "y consultarlos desde otro ordenador, desde su e-mail o a través de internet."));
    return false;
}

void Copia_Seguridad(const std::optional<QString>& carpeta)
{
    if (!carpeta)
        return;
    // Tested before pideCopia, so a refused folder leaves the previous "CopSec.ini" untouched.
    if (enCarpetaDatos(*carpeta)) {
        platform::aviso(QStringLiteral("La copia de seguridad no puede guardarse dentro de la carpeta de datos. "
                                       "Elija otra carpeta, mejor en un disco externo o una memoria USB."));
        return;
    }
    // Choosing "E:/Copias" gives "E:/Copias/Vendaro" as the destination.
    pideCopia(platform::dataFolder(), QDir(*carpeta).filePath(QStringLiteral("Vendaro")));
}

void Restaura_Copia(const std::optional<QString>& carpeta)
{
    if (!carpeta)
        return;
    // Must precede the test for "Ventas.mdb": the data folder normally holds that file too and
    // would pass it, making source and destination the same.
    if (enCarpetaDatos(*carpeta)) {
        platform::aviso(QStringLiteral("La carpeta elegida es la propia carpeta de datos. Elija la carpeta de la copia."));
        return;
    }
    // Looked for directly in the chosen folder, not below it, so picking the parent of a saved
    // copy is refused.
    if (!platform::fileExists(QDir(*carpeta).filePath(QStringLiteral("Ventas.mdb")))) {
        platform::msgBox(QStringLiteral("El directorio de destino no es una copia de seguridad válida."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
        return;
    }
    // The chosen folder is used as it is, with no "Vendaro" added as in the backup.
    pideCopia(*carpeta, platform::dataFolder());
}

} // namespace Principal
