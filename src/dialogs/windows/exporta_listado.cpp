#include "dialogs/windows/exporta_listado.h"

#include "dialogs/windows/frmFileOpen.h"
#include "foundation/windows/exporta_grid.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Listados {

void Exporta(platform::Grid& Grid, bool Avisa)
{
    if (Basico::Exporta_Excel(Grid) != Basico::Resultado_Libro::Sin_Programa)
        return;   // opened, or its failure already told
    if (Avisa)
        platform::aviso(Basico::Aviso_Sin_Hoja_Calculo);
    QString fichero = frmFileOpen::Devuelve_Fichero(platform::documentsFolder());
    if (fichero.isEmpty())
        return;
    Basico::Exporta_CSV(QString(), Grid, fichero);
}

} // namespace Listados
