/*
 * Starts a desktop helper program from a short table of candidates. Each opening function keeps
 * its own table of program names, fallback script and failure message, and hands it to one shared
 * routine. That routine tries the names in order over the permitted folders, then the script, and
 * shows the message only when nothing could be started. The folder list is worked out afresh on
 * each search, so a changed program folder or PATH counts from the next search on.
 */
#include "foundation/programas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "foundation/rutas.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Basico {

namespace {

QString g_carpetaHerramientas;

struct HerramientaEscritorio {
    QStringList programas;   // the desktops' programs, in order of preference
    const char* guion;       // the installation's own script of the program folder
    const char* falta;       // what the user is told when neither is there
};

QString carpetaProgramaHerramientas()
{
    return g_carpetaHerramientas.isEmpty() ? QCoreApplication::applicationDirPath() : g_carpetaHerramientas;
}

// Compares whole folder names, on text only: with "/datos" as the folder, "/datos" and "/datos/x"
// are inside, "/datos2" is not.
bool dentroDeCarpeta(const QString& ruta, const QString& carpeta)
{
    const QString r = QDir::cleanPath(ruta);
    const QString c = QDir::cleanPath(carpeta);
    // After cleaning, only the root still ends in a slash; a second one would give "//", which no
    // cleaned path starts with.
    return r == c || r.startsWith(c.endsWith(u'/') ? c : c + u'/');
}

// The first executable file of that name in the folders, or "".
QString buscaHerramienta(const QStringList& carpetas, const QString& nombre)
{
    for (const QString& carpeta : carpetas) {
        const QFileInfo fichero(QDir(carpeta).filePath(nombre));
        if (fichero.isFile() && fichero.isExecutable())
            return fichero.absoluteFilePath();
    }
    return {};
}

void abreHerramienta(const HerramientaEscritorio& h)
{
    // The order of names outweighs the order of folders: the first name in the last folder wins
    // over the second name in the first. A program that is found but does not start gives way to
    // the next name.
    for (const QString& programa : h.programas) {
        const QString ruta = buscaHerramienta(Carpetas_Herramientas(), programa);
        if (!ruta.isEmpty() && platform::startProgram(ruta))
            return;
    }
    // The script is run by the shell: it needs no execute bit.
    const QFileInfo guion(QDir(carpetaProgramaHerramientas()).filePath(QString::fromLatin1(h.guion)));
    if (guion.isFile() && platform::startProgram(guion.absoluteFilePath()))
        return;
    platform::msgBox(QString::fromUtf8(h.falta), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
}

} // namespace

QStringList Carpetas_Herramientas()
{
    const QString programa = QDir::cleanPath(carpetaProgramaHerramientas());
    // The file need not exist: its name only serves to learn the data folder from Ruta_Fichero.
    const QString datos = QFileInfo(Ruta_Fichero(QStringLiteral("Vendaro.tmp"))).absolutePath();
    QStringList carpetas{programa};
    // An empty PATH entry traditionally means the current folder, so it is dropped like the
    // relative ones below.
    const QStringList path = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& entrada : path) {
        if (QDir::isRelativePath(entrada))
            continue;
        const QString carpeta = QDir::cleanPath(entrada);
        // Both sides are cleaned by now, so "/usr/bin" and "/usr/bin/" give one entry.
        if (dentroDeCarpeta(carpeta, datos) || carpetas.contains(carpeta))
            continue;
        carpetas << carpeta;
    }
    return carpetas;
}

void Fija_Carpeta_Herramientas(const QString& Carpeta)
{
    g_carpetaHerramientas = Carpeta;
}

void Abre_Bloc_Notas()
{
    static const HerramientaEscritorio h{
        {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
         QStringLiteral("kwrite"), QStringLiteral("kate"), QStringLiteral("xed"), QStringLiteral("pluma")},
        "bloc_notas.sh",
        "No se encuentra ningún editor de textos. Instale uno, por ejemplo el paquete "
        "gnome-text-editor o mousepad."};
    abreHerramienta(h);
}

void Abre_Calculadora()
{
    static const HerramientaEscritorio h{
        {QStringLiteral("gnome-calculator"), QStringLiteral("galculator"), QStringLiteral("kcalc"),
         QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk")},
        "calculadora.sh",
        "No se encuentra ninguna calculadora. Instale una, por ejemplo el paquete "
        "gnome-calculator o galculator."};
    abreHerramienta(h);
}

void Abre_Teclado()
{
    // With a single candidate, the script is the next thing tried when it is not found or does not
    // start.
    static const HerramientaEscritorio h{
        {QStringLiteral("onboard")},
        "teclado.sh",
        "No se encuentra el teclado en pantalla. Instale el paquete onboard."};
    abreHerramienta(h);
}

} // namespace Basico
