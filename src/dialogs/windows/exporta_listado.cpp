/*
 * Exports grids to workbooks and falls back to comma-separated text when no program takes them.
 * The result of Basico::Exporta_Excel steers both functions: only Sin_Programa leads to the file
 * dialog, while an opened workbook or a failure already told ends that attempt.
 */
#include "dialogs/windows/exporta_listado.h"

#include "dialogs/Monedas.h"
#include "dialogs/windows/frmFileOpen.h"
#include "foundation/globales.h"
#include "foundation/windows/exporta_grid.h"
#include "platform/documents.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Listados {

namespace {

// Amounts in the workbook carry the active currency's decimals.
int decimalesExportacion()
{
    // Two decimals are used when the active currency gives no value.
    return int(Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2));
}

} // namespace

void Exporta(platform::Grid& Grid, bool Avisa)
{
    if (Basico::Exporta_Excel(Grid, decimalesExportacion()) != Basico::Resultado_Libro::Sin_Programa)
        return;   // opened, or its failure already told
    if (Avisa)
        platform::aviso(Basico::Aviso_Sin_Hoja_Calculo);
    QString fichero = frmFileOpen::Devuelve_Fichero(platform::documentsFolder());
    if (fichero.isEmpty())
        return;
    Basico::Exporta_CSV(QString(), Grid, fichero);
}

void Exporta_Tablas(platform::Grid& Grid1, platform::Grid& Grid2)
{
    // Remembers that the first list is already open as a workbook, so the text fallback leaves it
    // out.
    bool libro1 = false;
    switch (Basico::Exporta_Excel(Grid1, decimalesExportacion())) {
    case Basico::Resultado_Libro::Fallido:
        return;   // already told
    case Basico::Resultado_Libro::Abierto:
        libro1 = true;
        // The second list goes as text when the desktop does not take its workbook.
        if (Basico::Exporta_Excel(Grid2, decimalesExportacion()) != Basico::Resultado_Libro::Sin_Programa)
            return;
        break;
    case Basico::Resultado_Libro::Sin_Programa:
        break;
    }
    platform::aviso(Basico::Aviso_Sin_Hoja_Calculo);
    int tabla = 0;
    for (platform::Grid* grid : {&Grid1, &Grid2}) {
        // Counted before the skip, so the number matches the grid: if Grid1 opened and Grid2 found
        // no program, the loop passes over table 1 and asks for a file for TABLA 2.
        ++tabla;
        if (tabla == 1 && libro1)
            continue;
        platform::msgBox(QStringLiteral("Indique a continuación la ruta donde se grabará la exportación de la TABLA %1")
                             .arg(tabla),
                         platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
        QString fichero = frmFileOpen::Devuelve_Fichero(platform::documentsFolder());
        if (!fichero.isEmpty())
            Basico::Exporta_CSV(QString(), *grid, fichero);   // tells how it went
    }
}

} // namespace Listados
