/*
 * Does the arithmetic of labour lines and turns a line into its five grid texts and back. Apart
 * from rounding, Precio_Linea undoes Total_Linea. Textos_Linea and Linea_De_Textos must keep the
 * same cell order.
 */
#include "workshop/InsObra.h"

#include "dialogs/Monedas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"

namespace InsObra {

double Total_Linea(double Horas, double Precio, double Dto, double Decimales)
{
    // 2 hours at 30 with a discount of 10 give 0.9 x 60 = 54.
    return Monedas::Redondea_Decimales((1 - Dto * 0.01) * (Precio * Horas), Decimales);
}

std::optional<double> Precio_Linea(double Total, double Horas, double Dto, double Decimales)
{
    // A total of 54 over 2 hours with a discount of 10 gives 54 / 1.8 = 30. A zero divisor has no
    // usable quotient.
    const double divisor = (1 - Dto * 0.01) * Horas;
    if (divisor == 0)
        return std::nullopt;
    return Monedas::Redondea_Decimales(Total / divisor, Decimales);
}

double Total_Obra(const std::vector<double>& Totales, double Decimales)
{
    double suma = 0;
    for (double t : Totales)
        suma += t;
    // Rounds once, after the whole sum.
    return Monedas::Redondea_Decimales(suma, Decimales);
}

Textos Textos_Linea(const Universal::Linea_Obra& linea, const QString& Moneda)
{
    return {linea.Nombre,
            linea.Horas != 0 ? Basico::Numero_SQL(linea.Horas) : QString(),
            Monedas::Formato_Moneda_Articulo(Moneda, linea.Precio),
            linea.Dto != 0 ? Basico::Numero_SQL(linea.Dto) : QString(),
            linea.Total != 0 ? Monedas::Formato_Moneda_Articulo(Moneda, linea.Total) : QString()};
}

Universal::Linea_Obra Linea_De_Textos(const Textos& textos)
{
    Universal::Linea_Obra l;
    l.Nombre = textos[0];
    l.Horas = Basico::Numero_Tecleado(textos[1]);
    l.Precio = Basico::Numero_Tecleado(textos[2]);
    l.Dto = Basico::Numero_Tecleado(textos[3]);
    l.Total = Basico::Numero_Tecleado(textos[4]);
    return l;
}

} // namespace InsObra
