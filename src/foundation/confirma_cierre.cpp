/*
 * Decides whether the editor may close, asking the user only when the question is enabled and the
 * grid has lines.
 */
#include "foundation/confirma_cierre.h"

#include "platform/messages.h"

namespace Basico {

bool Confirma_Cierre(Editor_Cierre& editor)
{
    if (editor.Impresion_En_Serie_Abierta())
        return false;
    // A single row is the title alone, so nothing would be lost.
    if (!editor.Pregunta_Cierre() || editor.Filas_Grid() <= 1)
        return true;
    editor.Enfoca();
    const auto respuesta = platform::msgBox(QStringLiteral("¿Está seguro de cerrar esta ventana?"),
                                            platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                            editor.Titulo());
    return respuesta != platform::MsgResult::No;
}

} // namespace Basico
