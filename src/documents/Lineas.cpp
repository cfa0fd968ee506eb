/*
 * Computes and reshapes document lines whose columns are all text: 0 line number, 1 code, 2
 * concept, 3 units, 4 price, 5 discount, 6 amount, 7 serial and 8 rate. The functions here share
 * those positions, so moving a column means changing them together. Numbers are read with Valor
 * and written back through Numero_SQL or the currency's article format. Datos_Documento converts
 * finished lines and labour into the input for the totals, and two further functions sign and
 * bound the final discount. Only Dispositivos keeps state between calls.
 */
#include "documents/Lineas.h"

#include "dialogs/Monedas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Imagenes.h"

#include <cmath>

namespace Universal {

double Importe_Linea(double Precio, double Uds, double Dto)
{
    return Precio * Uds * (1 - Dto * 0.01);
}

double Precio_Desde_Total(double Total, double Uds, double Dto)
{
    // What one unit of price contributes to the total: 3 units at 5% give 2.85, so a total of 28.5
    // returns a price of 10. No units or a 100% discount make it 0, which must not be divided by.
    const double d = (1 - Dto * 0.01) * Uds;
    return d == 0 ? 0 : Total / d;
}

Linea Linea_Desde_Entrada(const Entrada_Linea& e, int fila, const QString& Moneda)
{
    Linea l;
    // Tests the text, not its value: a typed "0" still counts as units, so price and amount are
    // formatted.
    const bool sinUds = e.Uds.isEmpty();
    l[0] = QString::number(fila + 1);
    l[1] = e.Codigo;
    l[2] = e.Concepto;
    l[3] = e.Uds;
    l[4] = sinUds ? QString() : Monedas::Formato_Moneda_Articulo(Moneda, Valor(e.Precio));
    l[5] = e.Dto;
    l[6] = sinUds ? e.Total : Monedas::Formato_Moneda_Articulo(Moneda, Valor(e.Total));
    l[7] = e.Serie;
    l[8] = Valor(e.Total) != 0 ? e.Tasa : QString();
    return l;
}

bool Compara_Lineas(const Linea& a, const Linea& b)
{
    // Lines with neither code nor concept never match, not even each other, so blank lines survive
    // the grouping.
    if (a[1].isEmpty() && a[2].isEmpty())
        return false;
    // Units and amount are left out because Agrupa_Lineas adds and recomputes them. The rest is
    // compared as text, so discounts of "5" and "5.0" keep two lines apart.
    for (int c : {1, 2, 4, 5, 7, 8})
        if (a[size_t(c)] != b[size_t(c)])
            return false;
    return true;
}

void Agrupa_Lineas(std::vector<Linea>& lineas, bool Auna, const QString& Moneda)
{
    if (!Auna)
        return;
    for (size_t i = 0; i < lineas.size(); ++i) {
        size_t k = i + 1;
        // After a merge k stays put, because the erase has moved the next line into that position;
        // advancing would skip it.
        while (k < lineas.size()) {
            if (!Compara_Lineas(lineas[i], lineas[k])) {
                ++k;
                continue;
            }
            Linea& l = lineas[i];
            const double uds = Valor(l[3]) + Valor(lineas[k][3]);
            l[3] = Basico::Numero_SQL(uds);
            // Computed from the summed units rather than by adding both amounts: 2 and 3 units at
            // 4 with 10% discount give 5 x 4 x 90 / 100 = 18.
            l[6] = Monedas::Formato_Moneda_Articulo(Moneda, uds * Valor(l[4]) * (100 - Valor(l[5])) / 100);
            lineas.erase(lineas.begin() + std::ptrdiff_t(k));
        }
    }
    // Runs even when nothing was merged, so the numbers match the positions whenever grouping is
    // on.
    for (size_t i = 0; i < lineas.size(); ++i)
        lineas[i][0] = QString::number(i + 1);
}

std::vector<Linea> Lineas_Componentes(const std::vector<CArts::Componente>& componentes, double unidades, int Tipo,
                                      double Uds_Base)
{
    std::vector<Linea> out;
    for (const CArts::Componente& c : componentes) {
        Linea l;
        l[1] = c.CBarras;
        l[2] = QStringLiteral("     ") + c.Concepto;
        // With 2 units per component and 3 entered, kind 1 gives 6; any other kind with base units
        // of 10 gives 0.6. Price and amount are not filled in here.
        if (Tipo == 1)
            l[3] = Basico::Numero_SQL(c.Uds * unidades);
        else if (Uds_Base != 0)
            l[3] = Basico::Numero_SQL(c.Uds * unidades / Uds_Base);
        out.push_back(l);
    }
    return out;
}

Textos_Visor Visor_Linea(const Linea& l, const QString& Moneda)
{
    Textos_Visor t;
    t.Primera = l[2];
    const double uds = Valor(l[3]);
    if (uds == 0)
        return t;
    const double importe = Valor(l[6]);
    // The unit figure is the amount divided by the units, so it already carries the discount: 28.5
    // for 3 units shows 9.5 each, not the list price.
    t.Segunda = Basico::Numero_SQL(uds) + QStringLiteral(" x ") + Monedas::Formato_Moneda_Articulo(Moneda, importe / uds)
                + QStringLiteral(" = ") + Monedas::Formato_Moneda_Articulo(Moneda, importe);
    return t;
}

Linea_Totales Linea_Para_Totales(const Linea& l)
{
    Linea_Totales t;
    t.Unidades = Valor(l[3]);
    t.Precio = Valor(l[4]);
    t.Descuento = Valor(l[5]);
    t.Importe = Valor(l[6]);
    t.Tasa = Valor(l[8]);
    // Taken from the text, so a typed 0 has units while a blank column does not.
    t.Con_Unidades = !l[3].trimmed().isEmpty();
    return t;
}

Datos_Totales Datos_Documento(const std::vector<Linea>& lineas, const std::vector<Linea_Obra>& obra,
                              const Cabecera_Totales& c)
{
    Datos_Totales d;
    for (const Linea& l : lineas)
        d.Lineas.push_back(Linea_Para_Totales(l));
    for (const Linea_Obra& o : obra)
        d.Obra.push_back(o.Total);
    d.Ticket = c.Ticket;
    d.Iva_Incluido = c.Iva_Incluido;
    d.Recargo_Cliente = c.Recargo_Cliente;
    d.Iva_Fijado = c.Iva_Fijado;
    d.REq_Fijado = c.REq_Fijado;
    d.Tasa_Documento = c.Tasa_Documento;
    d.Tasa_Defecto = c.Tasa_Defecto;
    d.Retencion = c.Retencion;
    d.Descuento_Abs = c.Descuento_Abs;
    // Two decimals are used when the currency yields no setting of its own.
    d.Decimales_Totales = Monedas::Decimales_Final(c.Moneda).value_or(2);
    d.Decimales_Articulo = Monedas::Decimales_Articulo(c.Moneda).value_or(2);
    return d;
}

double Descuento_Final(double Tecleado, const std::vector<Linea>& lineas, const std::vector<Linea_Obra>& obra)
{
    double suma = 0;
    for (const Linea& l : lineas)
        suma += Valor(l[6]);
    for (const Linea_Obra& o : obra)
        suma += o.Total;
    // On a negative sum, 5 and -5 typed both become -5; otherwise the typed sign is kept.
    return suma < 0 ? -std::fabs(Tecleado) : Tecleado;
}

std::optional<QString> Descuento_Fuera_De_Lineas(double A_Pagar, double Descuento)
{
    // Whole cents keep floating-point residue from deciding the sign tests below.
    const auto centimos = [](double x) { return std::llround(x * 100); };
    const qint64 descuento = centimos(Descuento);
    const qint64 pagable = centimos(A_Pagar);
    // The payable plus the discount gives back what the lines made. A payable of -5 after a
    // discount of 30 means lines of 25: the signs differ, so it is refused, naming 30 and 25. A
    // payable of exactly 0 passes.
    const qint64 lineas = pagable + descuento;
    if (descuento == 0 || (lineas >= 0 && pagable >= 0) || (lineas <= 0 && pagable <= 0))
        return std::nullopt;
    const auto texto = [](qint64 c) { return Basico::Importe_SQL(double(std::llabs(c)) / 100); };
    return QStringLiteral("El descuento final (%1) no puede pasar del importe de las líneas (%2). No se ha guardado el documento.")
        .arg(texto(descuento), texto(lineas));
}

QString Imagen_Articulo(const QString& Ruta)
{
    const QString ruta = Arts::Ruta_Mostrada(Ruta);
    return Arts::Es_Imagen(ruta) ? ruta : QString();
}

Dispositivos_Lineas& Dispositivos()
{
    // One instance serves the whole program. Its functions are empty until installed, and calling
    // an empty std::function throws, so callers must test each one first.
    static Dispositivos_Lineas d;
    return d;
}

} // namespace Universal
