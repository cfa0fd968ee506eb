#include "dialogs/windows/exporta_listado.h"

#include "dialogs/windows/frmFileOpen.h"
#include "foundation/windows/exporta_grid.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Listados {

void Exporta(platform::Grid& Grid, bool Avisa)
{
    if (Basico::Exporta_Excel(Grid) != Basico::Resultado_Libro::Sin_Programa)
        return;   // opened, or its failure already told
    if (Avisa)
        platform::aviso(QStringLiteral("No se detecta instalado Excel, por lo que se procede a exportar en formato de "
                                       "texto separado por comas."));
    QString fichero = frmFileOpen::Devuelve_Fichero(platform::dataFolder());
    if (fichero.isEmpty())
        return;
    Basico::Exporta_CSV(QString(), Grid, fichero);
}

} // namespace Listados
