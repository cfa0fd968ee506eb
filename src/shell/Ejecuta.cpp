#include "shell/Ejecuta.h"

#include <QProcess>

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/processes.h"

namespace Ejecuta {

QString Lee_Ejecuta()
{
    return platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Ejecuta.ini"))).value_or(QString());
}

void Ejecuta()
{
    QStringList partes = QProcess::splitCommand(Lee_Ejecuta());
    if (partes.isEmpty())
        return;
    const QString programa = partes.takeFirst();
    platform::startProgram(programa, partes);
}

} // namespace Ejecuta
