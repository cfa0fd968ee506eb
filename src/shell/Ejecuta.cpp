/*
 * Runs one stored command line when the program starts, and lets an administrator change it.
 * Starting and saving both pass the line through Programa_Rechazado, so a command that is refused
 * at start cannot be stored either. The refusal is a text for the user; an empty text means the
 * line may go on. The helpers above it compare real paths and read permission bits.
 */
#include "shell/Ejecuta.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Ejecuta {

namespace {

const QString kEjecutaIni = QStringLiteral("Ejecuta.ini");

// A folder's real path (the cleaned path while it does not exist).
QString rutaReal(const QString& ruta)
{
    // canonicalFilePath resolves links and gives "" for a path that does not exist; the fallback
    // then only tidies the text, taking a relative path from the program folder.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(QDir(platform::programFolder()).absoluteFilePath(ruta)) : real;
}

bool dentroDe(const QString& ruta, const QString& carpeta)
{
    // The separator is added before comparing, so "/datos2" does not count as inside "/datos". The
    // root already ends in one, and "//" would match nothing.
    return !carpeta.isEmpty() && (ruta == carpeta || ruta.startsWith(carpeta == QLatin1String("/") ? carpeta : carpeta + u'/'));
}

bool escribibleParaOtros(const QString& ruta)
{
    const QFileInfo info(ruta);
    // A write bit for the group is enough; a missing file answers false.
    return info.exists() && (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

} // namespace

QString Lee_Ejecuta()
{
    return platform::readFirstLine(platform::programFile(kEjecutaIni)).value_or(QString());
}

QString Programa_Rechazado(const QString& linea)
{
    const QStringList partes = QProcess::splitCommand(linea);
    if (partes.isEmpty())
        return {};
    const QString programa = partes.first();
    const QString nativo = platform::nativeName(programa);
    const QString datos = rutaReal(platform::dataFolder());
    // A path names its folder whether or not the file is there.
    if (nativo.contains(u'/')) {
        // Links are resolved in the folder, so a path that reaches the data folder through a link
        // is refused too.
        const QString carpeta = rutaReal(QFileInfo(QDir(platform::programFolder()).absoluteFilePath(nativo)).absolutePath());
        if (dentroDe(carpeta, datos))
            return QStringLiteral("El programa %1 está en la carpeta de datos, que comparten todos los puestos: no se "
                                  "ejecuta al inicio. Instálelo en la carpeta del programa o en una carpeta del sistema.")
                .arg(programa);
    }
    const QString fichero = platform::findProgram(programa);
    // A program that is not found is not refused here: Ejecuta logs it when the start fails.
    if (!fichero.isEmpty() && escribibleParaOtros(fichero))
        return QStringLiteral("Otros usuarios pueden modificar el programa %1: no se ejecuta al inicio. Quítele el "
                              "permiso de escritura para los demás usuarios.")
            .arg(programa);
    return {};
}

void Ejecuta()
{
    const QString enDatos = Basico::Ruta_Fichero(kEjecutaIni);
    if (platform::fileExists(enDatos))
        qWarning().noquote() << QStringLiteral("Se ignora %1: la orden de inicio solo se lee de la carpeta del programa.")
                                    .arg(platform::resolveCase(enDatos));
    const QString linea = Lee_Ejecuta();
    QStringList partes = QProcess::splitCommand(linea);
    if (partes.isEmpty())
        return;
    if (const QString motivo = Programa_Rechazado(linea); !motivo.isEmpty()) {
        platform::aviso(motivo);
        return;
    }
    // Taking the first word off leaves just the arguments in `partes`.
    const QString programa = partes.takeFirst();
    if (!platform::startProgram(programa, partes))
        qWarning().noquote() << QStringLiteral("No se inicia la orden de %1: no se encuentra el programa %2.")
                                    .arg(kEjecutaIni, programa);
}

bool Graba_Ejecuta(const QString& linea)
{
    const bool administra = Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Administrar)
                            || !Vendedores::Existe_Acceso_Vendedores();
    // The right is asked for only when the current profile lacks it and seller access exists.
    if (!administra && !Vendedores::Comprueba_Derecho(Vendedores::Administrar))
        return false;
    if (const QString motivo = Programa_Rechazado(linea); !motivo.isEmpty()) {
        platform::aviso(motivo);
        return false;
    }
    return platform::writeLinesOrTell(platform::programFile(kEjecutaIni), {linea});
}

} // namespace Ejecuta
