/*
 * Prints and measures text on the shared printer, leaving the line breaking to Maquetacion. Each
 * routine hands over a function that measures in the printer's current font, gets back lines or
 * word positions, and prints them from the current y down. The font must therefore be set before a
 * call that wraps, counts or cuts, and must stay the same between counting lines and printing
 * them.
 */
#include "foundation/windows/impresion_texto.h"

#include "foundation/maquetacion.h"
#include "platform/windows/printer.h"

namespace Basico {

namespace {

// The function returned measures at the moment it is called, so it follows a later font change; it
// holds a reference to the shared printer, not a copy.
Maquetacion::Medida medidaImpresoraActual()
{
    platform::Printer& impresora = platform::printer();
    return [&impresora](const QString& texto) { return impresora.textWidth(texto); };
}

void imprimeLineaEn(double x, const QString& texto)
{
    platform::printer().setCurrentX(x);
    platform::printer().print(texto);
}

// Font and colour of Imprime_Texto_Caja and Imprime_Texto_Fuente; the old colour comes back.
QColor preparaTextoFuente(QString& Texto, const QString& Fuente, double Tamano, bool Negrita, bool Cursiva,
                    const QColor& Color)
{
    platform::Printer& impresora = platform::printer();
    const QColor anterior = impresora.foreColor();
    // An invalid colour leaves the current one in use, and a size of 0 or less does the same for
    // the font size.
    if (Color.isValid())
        impresora.setForeColor(Color);
    // Quotes go before the caller measures the text, so that the width matches what is printed.
    Texto.remove(QLatin1Char('"'));
    impresora.setFontName(Fuente);
    if (Tamano > 0)
        impresora.setFontSize(Tamano);
    impresora.setFontBold(Negrita);
    impresora.setFontItalic(Cursiva);
    return anterior;
}

} // namespace

void Imprime_Texto_Ajustado(const QString& Texto, double Ancho, double X, int& Lineas)
{
    const QStringList lineas = Maquetacion::Lineas_Ajustadas(Texto, Ancho, medidaImpresoraActual());
    // x is set for each line, while y moves down by itself with each print.
    for (const QString& linea : lineas)
        imprimeLineaEn(X, linea);
    Lineas = int(lineas.size());
}

void Imprime_Texto_Justificado(const QString& Texto, double Ancho, double X, int& Lineas, int Maximo)
{
    auto lineas = Maquetacion::Lineas_Justificadas(Texto, Ancho, medidaImpresoraActual());
    // A negative `Maximo` means no limit and is ruled out before the cast to an unsigned type.
    // With 0 nothing is printed and `Lineas` becomes 0.
    if (Maximo >= 0 && size_t(Maximo) < lineas.size())
        lineas.resize(size_t(Maximo));
    for (const auto& linea : lineas) {
        if (linea.Justificada) {
            // Imprime_Linea_Justificada spreads the words from the current x, so x must be set
            // before it.
            platform::printer().setCurrentX(X);
            Imprime_Linea_Justificada(linea.Texto, Ancho);
        } else {
            imprimeLineaEn(X, linea.Texto);
        }
    }
    // Taken after the cut, so it counts the lines printed and not those of the whole text.
    Lineas = int(lineas.size());
}

int Cuenta_Lineas_Justificadas(const QString& Texto, double Ancho)
{
    return int(Maquetacion::Lineas_Justificadas(Texto, Ancho, medidaImpresoraActual()).size());
}

void Imprime_Linea_Justificada(const QString& Linea, double Ancho)
{
    platform::Printer& impresora = platform::printer();
    const double x = impresora.currentX();
    const double y = impresora.currentY();
    // Word positions are offsets from the starting x. Each word sets x and y anew, so they all
    // stay on one line wherever the last one left the printer.
    for (const auto& palabra : Maquetacion::Linea_Justificada(Linea, Ancho, medidaImpresoraActual())) {
        impresora.setCurrentX(x + palabra.X);
        impresora.setCurrentY(y);
        impresora.printInline(palabra.Texto);
    }
    // Back to the line's own y, then one empty print, so the line moves y down just once whatever
    // its number of words.
    impresora.setCurrentY(y);
    impresora.print();
}

int Cuenta_Lineas_Texto(const QString& Texto, double Ancho, double X)
{
    platform::printer().setCurrentX(X);
    return Maquetacion::Cuenta_Lineas(Texto, Ancho, medidaImpresoraActual());
}

void Imprime_Texto_Caja(QString& Texto, double X, double Y, double Ancho, const QString& Fuente, double Tamano,
                        bool Negrita, bool Cursiva, const QColor& Color)
{
    platform::Printer& impresora = platform::printer();
    const QColor anterior = preparaTextoFuente(Texto, Fuente, Tamano, Negrita, Cursiva, Color);
    impresora.setCurrentY(Y);
    // Measured once the font is set. A text 600 wide in a box of 1000 leaves 400 free and starts
    // 200 in; with nothing free it starts at X and may run past the box.
    const double libre = Ancho - impresora.textWidth(Texto);
    impresora.setCurrentX(libre > 0 ? X + libre / 2 : X);
    impresora.print(Texto);
    impresora.setForeColor(anterior);
}

void Imprime_Texto_Fuente(QString& Texto, double X, double Y, const QString& Fuente, double Tamano, bool Negrita,
                          bool Cursiva, const QColor& Color)
{
    platform::Printer& impresora = platform::printer();
    const QColor anterior = preparaTextoFuente(Texto, Fuente, Tamano, Negrita, Cursiva, Color);
    impresora.setCurrentX(X);
    impresora.setCurrentY(Y);
    impresora.print(Texto);
    impresora.setForeColor(anterior);
}

void Imprime_Multilinea(double X, double Y, const QString& Texto)
{
    platform::printer().setCurrentX(X);
    platform::printer().setCurrentY(Y);
    for (const QString& linea : Maquetacion::Lineas_Multilinea(Texto))
        imprimeLineaEn(X, linea);
}

void Fija_Fuente_Impresora(const Registro_Fuente& Fuente)
{
    platform::Printer& impresora = platform::printer();
    impresora.setFontBold(Fuente.Negrita);
    impresora.setFontItalic(Fuente.Cursiva);
    impresora.setFontName(Fuente.Nombre);
    // A record without a positive size keeps the printer's current size, while the name and the
    // styles still change.
    if (Fuente.Tamano > 0)
        impresora.setFontSize(Fuente.Tamano);
    impresora.setFontUnderline(Fuente.Subrayada);
}

QString Ajusta_Texto_Ancho(QString& Texto, double Ancho)
{
    // The cut text replaces the caller's and is also returned, so a caller that needs the full
    // text must keep its own copy.
    Texto = Maquetacion::Ajusta_Texto_Ancho(Texto, Ancho, medidaImpresoraActual());
    return Texto;
}

QString Rellena_Texto_Ancho(QString& Texto, double Ancho, int Derecha)
{
    Texto = Maquetacion::Rellena_Texto_Ancho(Texto, Ancho, Derecha != 0, medidaImpresoraActual());
    return Texto;
}

} // namespace Basico
