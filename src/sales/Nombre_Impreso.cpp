/*
 * Builds a document's readable title by looking its type code up in a fixed table, then joining
 * series and number.
 */
#include "sales/Nombre_Impreso.h"

namespace Universal {

QString Nombre_Impreso(const QString& Nombre_Form, const QString& Serie, qint32 Numero)
{
    struct Tipo_Impreso {
        const char* codigo;
        const char* nombre;
    };
    static const Tipo_Impreso tipos[] = {
        {"Fact", "Factura"},   {"Alb", "Albarán"},           {"Pres", "Presupuesto"},
        {"Ped", "Pedido"},     {"Reps", "Parte de trabajo"}, {"ACompra", "Albarán de compra"},
        {"Compras", "Factura de compra"}, {"Ticket", "Ticket"},
    };
    QString nombre = Nombre_Form;
    for (const Tipo_Impreso& t : tipos) {
        // Letter case is ignored, so "FACT" also gives "Factura"; the accented names need the
        // UTF-8 decoding.
        if (Nombre_Form.compare(QLatin1String(t.codigo), Qt::CaseInsensitive) == 0)
            nombre = QString::fromUtf8(t.nombre);
    }
    const QString serie = Serie.trimmed();
    // A blank series drops its hyphen too: "Alb", " " and 7 give "Albarán 7".
    return nombre + u' ' + (serie.isEmpty() ? QString() : serie + u'-') + QString::number(Numero);
}

} // namespace Universal
