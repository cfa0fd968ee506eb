#include "shell/Ejecuta.h"

#include <QProcess>
#include <QDebug>

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace Ejecuta {

namespace {

const QString kEjecutaIni = QStringLiteral("Ejecuta.ini");

} // namespace

QString Lee_Ejecuta()
{
    return platform::readFirstLine(platform::programFile(kEjecutaIni)).value_or(QString());
}

void Ejecuta()
{
    const QString enDatos = Basico::Ruta_Fichero(kEjecutaIni);
    if (platform::fileExists(enDatos))
        qWarning().noquote() << QStringLiteral("Se ignora %1: la orden de inicio solo se lee de la carpeta del programa.")
                                    .arg(platform::resolveCase(enDatos));
    QStringList partes = QProcess::splitCommand(Lee_Ejecuta());
    if (partes.isEmpty())
        return;
    const QString programa = partes.takeFirst();
    if (!platform::startProgram(programa, partes))
        qWarning().noquote() << QStringLiteral("No se inicia la orden de %1: no se encuentra el programa %2.")
                                    .arg(kEjecutaIni, programa);
}

} // namespace Ejecuta
