/*
 * Turns a payment's slots into text rows to edit and back again, with Texto_Importe formatting
 * each amount on the way out and Importe_De_Texto parsing it when rows are summed or returned.
 */
#include "sales/FPagoM.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"

namespace FPagoM {

QString Texto_Importe(double importe)
{
    const QString texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe);
    return texto.isEmpty() ? Basico::Importe_SQL(importe) : texto;
}

double Importe_De_Texto(const QString& texto)
{
    return Basico::Numero_Tecleado(texto);
}

std::vector<Fila> Filas_Iniciales(const Pagos& pagos)
{
    std::vector<Fila> filas;
    for (int i = 0; i < Max_Pagos; ++i) {
        // A zero amount skips the slot even if it has a method text, so amounts 10, 0, 5 give two
        // rows, and Devuelve_Pagos would put them back in slots 0 and 1.
        if (pagos.IPago[i] != 0)
            filas.push_back({pagos.FPago[i], Texto_Importe(pagos.IPago[i])});
    }
    return filas;
}

double Entregado(const std::vector<Fila>& filas)
{
    double suma = 0;
    for (const Fila& f : filas)
        suma += Importe_De_Texto(f.Importe);
    return suma;
}

std::optional<QString> Valida_Pago(const QString& fpago, int filas)
{
    if (fpago.isEmpty())
        return QStringLiteral("Es preciso introducir la forma de pago.");
    // `filas` is the count before the addition: 2 still passes, 3 is refused.
    if (filas >= Max_Pagos)
        return QStringLiteral("No se permiten más de tres formas de pago diferentes.");
    return std::nullopt;
}

Resultado Devuelve_Pagos(const std::vector<Fila>& filas, double total, const std::vector<Vale>& vales)
{
    Resultado r;
    double suma = 0;
    for (int i = 0; i < Max_Pagos && i < int(filas.size()); ++i) {
        r.pagos.FPago[i] = filas[i].FPago;
        r.pagos.IPago[i] = Importe_De_Texto(filas[i].Importe);
        suma += r.pagos.IPago[i];
    }
    // Positive when too much was handed over: rows of 20 and 5 against a total of 22.50 leave
    // 2.50; a short payment gives a negative change.
    const double cambio = suma - total;
    const QString texto = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, cambio);
    r.Cambio = texto.isEmpty() ? Basico::Importe_SQL(cambio) : texto;
    r.Vales = vales;
    return r;
}

} // namespace FPagoM
