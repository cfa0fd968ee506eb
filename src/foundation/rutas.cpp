/*
 * Turns names from settings and callers into paths on disk, under the shared data folder or the
 * till's own folder. Port names and names holding ':' pass through untouched; the rest are matched
 * to the existing file by platform::resolveCase. Pictures take a stricter route: a name must
 * resolve inside the data folder or be listed in "Logotipos.ini", which Recuerda_Imagen_Elegida
 * fills and Ruta_Imagen reads.
 */
#include "foundation/rutas.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <mutex>

#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ports.h"

namespace Basico {

QString Ruta_Fichero(QString Nombre)
{
    // Tested before any folder is added: "LPT1" has to reach the caller as it is, not as a file of
    // the data folder.
    if (Nombre.contains(u':') || Es_Puerto(Nombre))
        return Nombre;
    // A full path, as one with a drive letter was.
    if (Nombre.startsWith(u'/'))
        return platform::resolveCase(Nombre);

    QString carpeta = platform::dataFolder();
    if (carpeta.endsWith(u'/'))
        carpeta.chop(1);
    if (Nombre.startsWith(u'\\'))
        Nombre.remove(0, 1);
    return platform::resolveCase(carpeta + u'/' + platform::nativeName(Nombre));
}

QString Ruta_Fichero_Local(const QString& Nombre)
{
    // Names that are not relative mean the same with the switch on or off, so Ruta_Fichero settles
    // them.
    if (!Abre_En_Local() || Nombre.contains(u':') || Es_Puerto(Nombre) || Nombre.startsWith(u'/'))
        return Ruta_Fichero(Nombre);
    QString nombre = Nombre;
    if (nombre.startsWith(u'\\'))
        nombre.remove(0, 1);
    return platform::resolveCase(platform::localFolder() + u'/' + platform::nativeName(nombre));
}

QString Fichero_Abre_En_Local()
{
    return platform::resolveCase(platform::localFolder() + QStringLiteral("/Abre_En_Local.ini"));
}

bool Abre_En_Local()
{
    // Held while the till is open (platform::SettingsHold): every local path asks.
    static platform::HeldSetting<bool> retenido {platform::HeldFrom::Files};
    return retenido.get([] {
        const QString nombre = Fichero_Abre_En_Local();
        if (!platform::fileExists(nombre))
            return false;
        // A file without a first line leaves `linea` empty and counts as off, like a missing file.
        const auto linea = platform::readFirstLine(nombre);
        return linea && platform::textValue(linea->trimmed()) == 1;
    });
}

bool Es_Puerto(const QString& Nombre)
{
    // The bare name only: "LPT1:" holds ':' and is left as given by Ruta_Fichero anyway.
    return !Nombre.endsWith(u':') && platform::isPortName(Nombre);
}

namespace {

QString ficheroImagenesElegidas()
{
    return QDir(platform::localFolder()).filePath(QStringLiteral("Logotipos.ini"));
}

} // namespace

QString Ruta_Imagen(const QString& Ruta, QString* motivo)
{
    // A blank setting means no picture: no reason is given, so Ruta_Imagen_O_Avisa stays silent.
    if (Ruta.trimmed().isEmpty())
        return QString();
    const auto rechaza = [&](const QString& porque) {
        if (motivo)
            *motivo = porque;
        return QString();
    };
    // Compared as the exact text that was picked; the same path in another spelling falls through
    // to the folder tests. The list is read at each call, so a new pick counts at once.
    if (platform::readLines(ficheroImagenesElegidas()).value_or(QStringList()).contains(Ruta))
        return Ruta_Fichero(Ruta);
    const QString nombre = platform::nativeName(Ruta);
    // Ruta_Fichero gives such a name back unchanged, and the folder test below would then resolve
    // it against the working directory.
    if (nombre.contains(u':'))
        return rechaza(QStringLiteral("está fuera de la carpeta de datos"));
    const QString ruta = Ruta_Fichero(Ruta);
    const QString carpeta = QDir::cleanPath(QFileInfo(platform::dataFolder()).absoluteFilePath());
    // cleanPath folds ".." first: with the data folder "/srv/datos", "..\a.png" becomes
    // "/srv/a.png" and is refused. The added '/' keeps out a sibling such as "/srv/datos2/a.png".
    if (!QDir::cleanPath(QFileInfo(ruta).absoluteFilePath()).startsWith(carpeta + u'/'))
        return rechaza(nombre.startsWith(u'/') ? QStringLiteral("está fuera de la carpeta de datos")
                                               : QStringLiteral("sale de la carpeta de datos"));
    // A missing picture shows nothing; what is there is read through the files' check, which
    // names a pipe, a folder or a link leading out.
    return QFileInfo::exists(ruta) ? ruta : QString();
}

void Recuerda_Imagen_Elegida(const QString& Ruta)
{
    if (Ruta.trimmed().isEmpty())
        return;
    QStringList elegidas = platform::readLines(ficheroImagenesElegidas()).value_or(QStringList());
    if (elegidas.contains(Ruta))
        return;
    elegidas << Ruta;
    platform::writeLines(ficheroImagenesElegidas(), elegidas);
}

QString Ruta_Imagen_O_Avisa(const QString& Ruta, const QString& donde)
{
    QString motivo;
    const QString ruta = Ruta_Imagen(Ruta, &motivo);
    // No reason covers both a picture found and one missing; only a refusal goes on to the
    // message.
    if (motivo.isEmpty())
        return ruta;
    static std::mutex mutex;
    static QSet<QString> avisadas;
    {
        // The lock covers only the shared set and is released before the message, so other callers
        // do not wait on it. The key includes the reason, so the same picture refused for another
        // reason is told again.
        std::lock_guard<std::mutex> cerrojo(mutex);
        const QString clave = donde + u'|' + Ruta + u'|' + motivo;
        if (avisadas.contains(clave))
            return QString();
        avisadas.insert(clave);
    }
    platform::aviso(QStringLiteral("La imagen \"%1\" %2 %3: no se imprime ni se muestra. Elíjala de nuevo.")
                        .arg(Ruta, donde, motivo));
    return QString();
}

QString Quita_Barras_Dobles(const QString& Ruta)
{
    QString resultado;
    resultado.reserve(Ruta.size());
    for (qsizetype i = 0; i < Ruta.size(); ++i) {
        const QChar c = Ruta.at(i);
        resultado += c;
        const bool par = i + 1 < Ruta.size() && Ruta.at(i + 1) == c;
        // Skipping the twin makes each pair count once: "\\srv\\datos//x" gives "\\srv\datos/x",
        // and "///" leaves "//".
        if (par && ((c == u'\\' && i > 0) || c == u'/'))
            ++i;
    }
    return resultado;
}

} // namespace Basico
