/*
 * Finds the font and colour that a fonts table gives one element and leaves them set on the shared
 * printer for the text measured or printed next; the overload taking a form and a series reads the
 * table on each call.
 */
#include "documents/windows/fuentes_impresion.h"

#include "documents/Fuentes.h"
#include "foundation/windows/impresion_texto.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

namespace Fuentes {

void Fija_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                          const QString& Serie)
{
    Fija_Letra_Impresion(Lee_Tabla_Fuentes(Formulario, Serie), Seccion, Elemento);
}

void Fija_Letra_Impresion(const Tabla_Fuentes& Tabla, const QString& Seccion, const QString& Elemento)
{
    const Fuente_Color f = Devuelve_Letra_Impresion(Tabla, Seccion, Elemento);
    platform::Printer& impresora = platform::printer();
    impresora.setFontName(QStringLiteral("Arial"));
    impresora.setFontSize(8);
    impresora.setForeColor(Qt::black);
    Basico::Registro_Fuente fuente = f.Fuente;
    // Done on a local copy: a size of 0.5 or 1200 becomes 0, and the table keeps what it holds.
    if (!(fuente.Tamano >= 1 && fuente.Tamano <= 1000))
        fuente.Tamano = 0;
    Basico::Fija_Fuente_Impresora(fuente);
    impresora.setForeColor(platform::vbColor(Numero_Color(f.Color)));
    impresora.setFontTransparent(true);
}

} // namespace Fuentes
