#include "foundation/rutas.h"

#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/ports.h"

namespace Basico {

QString Ruta_Fichero(QString Nombre)
{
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
    static platform::HeldSetting<bool> retenido;
    return retenido.get([] {
        const QString nombre = Fichero_Abre_En_Local();
        if (!platform::fileExists(nombre))
            return false;
        const auto linea = platform::readFirstLine(nombre);
        return linea && platform::textValue(linea->trimmed()) == 1;
    });
}

bool Es_Puerto(const QString& Nombre)
{
    // The bare name only: "LPT1:" holds ':' and is left as given by Ruta_Fichero anyway.
    return !Nombre.endsWith(u':') && platform::isPortName(Nombre);
}

QString Quita_Barras_Dobles(const QString& Ruta)
{
    QString resultado;
    resultado.reserve(Ruta.size());
    for (qsizetype i = 0; i < Ruta.size(); ++i) {
        const QChar c = Ruta.at(i);
        resultado += c;
        const bool par = i + 1 < Ruta.size() && Ruta.at(i + 1) == c;
        if (par && ((c == u'\\' && i > 0) || c == u'/'))
            ++i;
    }
    return resultado;
}

} // namespace Basico
