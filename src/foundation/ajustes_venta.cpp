/*
 * Keeps three settings of the sales screens, each as a number on the first line of its own file in
 * the data folder. The readers go back to the file at each call and hold no value here. The
 * discount passes the same range check when it is saved and when it is read.
 */
#include "foundation/ajustes_venta.h"

#include "foundation/descuento_tecleado.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace Principal {

bool Usa_Vales()
{
    const QString fichero = Basico::Ruta_Fichero(QStringLiteral("Devoluciones.ini"));
    if (!platform::fileExists(fichero))
        return false;
    const auto linea = platform::readFirstLine(fichero);
    // The number is inverted against the question: 0 answers yes and 1 no, and a stored 2 also
    // counts as yes.
    return linea && platform::textValue(linea->trimmed()) != 1;
}

bool Graba_Devoluciones(bool Vales)
{
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Devoluciones.ini")),
                                {platform::settingsNumber(Vales ? 0 : 1)});
}

bool Imprime_Factura_Por_Ticket()
{
    // A missing file reads as no line.
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("SalidaFact.ini")));
    return linea && platform::textValue(linea->trimmed()) != 0;
}

void Graba_Imprime_Factura_Tickets(int Valor)
{
    platform::writeLinesOrTell(Basico::Ruta_Fichero(QStringLiteral("SalidaFact.ini")), {platform::settingsNumber(Valor)});
}

bool Graba_Descuento_Defecto(const QString& Tecleado)
{
    const double descuento = Basico::Numero_Tecleado(Tecleado);
    // Checked before the write, so a refused 120 leaves the stored discount as it was.
    if (!Basico::Descuento_Valido(descuento))
        return false;
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Descuento.ini")),
                                {Basico::Numero_SQL(descuento)});
}

QString Texto_Descuento_Defecto()
{
    // A stored 150 comes out as 0 here, through the reader's check.
    return Basico::Numero_SQL(Universal::Descuento_Defecto());
}

} // namespace Principal

namespace Universal {

double Descuento_Defecto()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("Descuento.ini")));
    // A stored value outside 0-100 % gives no discount.
    const double descuento = linea ? static_cast<double>(platform::textValue(linea->trimmed())) : 0.0;
    return Basico::Descuento_Valido(descuento) ? descuento : 0.0;
}

} // namespace Universal
