/*
 * Keeps the lines of a touch till ticket in memory, from the entry row to the total shown. The
 * entry row is stored at the current line, which refreshes the total text; grouping then folds
 * equal lines together and opens a new entry row. State lives in the Ticket passed in, apart from
 * the active currency and the grouping setting. Line numbers start at 1, and the parallel arrays
 * must grow and shrink together.
 */
#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace Tactil {

namespace {

// Sizes the arrays to n + 1 because element 0 is a placeholder: 3 lines need 4 elements.
// Num_Lineas is set here too, so that count and arrays stay in step.
void tactilRedimensiona(Ticket& t, int n)
{
    const size_t tam = size_t(n) + 1;
    t.Codigos_Lineas.resize(tam);
    t.Conceptos_Lineas.resize(tam);
    t.Unidades_Lineas.resize(tam, 0.0);
    t.Precios_Lineas.resize(tam, 0.0);
    t.Descuentos_Lineas.resize(tam, 0.0);
    t.Tasas_Lineas.resize(tam, 0.0);
    t.Totales_Lineas.resize(tam, 0.0);
    t.Articulos_Lineas.resize(tam, false);
    t.Num_Lineas = n;
}

QString tactilTextoNumero(double valor)
{
    return Basico::Numero_SQL(valor);
}

} // namespace

Fila Textos_Linea(const Ticket& t, int i)
{
    Fila f;
    if (i < 1 || i > t.Num_Lineas)
        return f;
    const QString& moneda = Basico::Moneda_Activa;
    f[0] = t.Codigos_Lineas[i];
    f[1] = u' ' + t.Conceptos_Lineas[i];
    f[2] = tactilTextoNumero(t.Unidades_Lineas[i]);
    // Price, discount and amount are left blank at zero, while units show even then.
    f[3] = t.Precios_Lineas[i] == 0 ? QString() : Monedas::Formato_Moneda_Articulo(moneda, t.Precios_Lineas[i]);
    f[4] = t.Descuentos_Lineas[i] == 0 ? QString() : tactilTextoNumero(t.Descuentos_Lineas[i]);
    f[5] = t.Totales_Lineas[i] == 0 ? QString() : Monedas::Formato_Moneda_Articulo(moneda, t.Totales_Lineas[i]);
    return f;
}

std::vector<Fila> Muestra_Lineas(const Ticket& t)
{
    std::vector<Fila> filas;
    for (int r = 0; r < t.Filas_Visibles; ++r)
        filas.push_back(Textos_Linea(t, t.Primera_Linea_Visible + r));
    return filas;
}

Universal::Totales Desglose_Tactil(const Ticket& t)
{
    Universal::Datos_Totales datos;
    // Starts at 1 so that the placeholder element does not enter the totals as a line.
    for (int i = 1; i <= t.Num_Lineas; ++i) {
        Universal::Linea_Totales linea;
        linea.Unidades = t.Unidades_Lineas[i];
        linea.Precio = t.Precios_Lineas[i];
        linea.Descuento = t.Descuentos_Lineas[i];
        linea.Importe = t.Totales_Lineas[i];
        linea.Tasa = t.Tasas_Lineas[i];
        datos.Lineas.push_back(linea);
    }
    datos.Ticket = true;
    datos.Descuento_Abs = t.Descuento_Abs;
    datos.Retencion = t.Retencion;
    datos.Obra = t.Obra;
    datos.Iva_Fijado = t.Iva_Fijado;
    datos.REq_Fijado = t.REq_Fijado;
    datos.Tasa_Documento = t.Tasa_Documento;
    datos.Tasa_Defecto = t.Tasa_Defecto;
    datos.Decimales_Totales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
    datos.Decimales_Articulo = Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2);
    return Universal::Calcula_Totales(datos);
}

double Importe_Linea_Tactil(double Unidades, double Precio, double Descuento)
{
    // The discount is a percentage: 2 units at 5 with 10 off give 2 x 5 x 0.9 = 9. Two decimals
    // apply when the currency supplies none.
    return Monedas::Redondea_Decimales(Unidades * Precio * (1 - Descuento * 0.01),
                                       Monedas::Decimales_Articulo(Basico::Moneda_Activa).value_or(2));
}

void Muestra_Total(Ticket& t)
{
    const double total = Desglose_Tactil(t).A_Pagar;
    t.Total_Texto = total == 0 ? QString() : Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, total);
}

// Gives the total as rounded by its display format, and only as fresh as the last Muestra_Total.
double Total_Mostrado(const Ticket& t)
{
    return platform::textValue(t.Total_Texto.trimmed());
}

void Graba_Fila_Linea(Ticket& t)
{
    const int i = t.Linea_Actual;
    if (i < 1)
        return;
    // Linea_Actual is normally Num_Lineas + 1 here, which adds one line; a lower value overwrites
    // the stored line.
    if (i > t.Num_Lineas)
        tactilRedimensiona(t, i);
    t.Codigos_Lineas[i] = t.Fila_Entrada[0];
    t.Conceptos_Lineas[i] = t.Fila_Entrada[1];
    t.Unidades_Lineas[i] = platform::textValue(t.Fila_Entrada[2].trimmed());
    t.Precios_Lineas[i] = platform::textValue(t.Fila_Entrada[3].trimmed());
    t.Descuentos_Lineas[i] = platform::textValue(t.Fila_Entrada[4].trimmed());
    // The amount is taken from the entry row, not worked out from units and price, so the row must
    // hold it beforehand.
    t.Totales_Lineas[i] = platform::textValue(t.Fila_Entrada[5].trimmed());
    t.Tasas_Lineas[i] = t.Tasa_Articulo;
    t.Articulos_Lineas[i] = t.Articulo_Entrada;
    Muestra_Total(t);
}

void Nueva_Linea_Entrada(Ticket& t)
{
    t.Linea_Actual = t.Num_Lineas + 1;
    // Puts the new line in the last grid row once the page is full: with 7 lines and 5 rows, the
    // current line is 8 and the page starts at 8 - 5 + 1 = 4. With 4 lines it still starts at 1.
    t.Primera_Linea_Visible = t.Num_Lineas < t.Filas_Visibles ? 1 : t.Linea_Actual - t.Filas_Visibles + 1;
    t.Fila_Entrada = Fila();
    t.Articulo_Entrada = false;
    t.Precio_Tecleado = false;
}

bool Lineas_Iguales(const Ticket& t, int p, int q)
{
    if (p < 1 || q < 1 || p > t.Num_Lineas || q > t.Num_Lineas)
        return false;
    // Numbers are compared as formatted text, so they match when they would be written alike.
    // Units are left out, since grouping adds them up.
    const auto campos = [&t](int i) {
        return std::array<QString, 5> {t.Codigos_Lineas[i].trimmed(), t.Conceptos_Lineas[i].trimmed(),
                                       tactilTextoNumero(t.Precios_Lineas[i]), tactilTextoNumero(t.Descuentos_Lineas[i]),
                                       tactilTextoNumero(t.Tasas_Lineas[i])};
    };
    return campos(p) == campos(q);
}

bool Agrupa_Lineas(Ticket& t)
{
    return Agrupa_Lineas(t, ConfGral::Auna_Lineas());
}

bool Agrupa_Lineas(Ticket& t, bool Auna)
{
    if (!Auna || t.Num_Lineas < 2)
        return false;
    std::vector<bool> unida(size_t(t.Num_Lineas) + 1, false);
    bool alguna = false;
    for (int i = 1; i < t.Num_Lineas; ++i) {
        if (unida[i])
            continue;
        for (int j = i + 1; j <= t.Num_Lineas; ++j) {
            if (unida[j] || !Lineas_Iguales(t, i, j))
                continue;
            t.Unidades_Lineas[i] += t.Unidades_Lineas[j];
            t.Totales_Lineas[i] = Importe_Linea_Tactil(t.Unidades_Lineas[i], t.Precios_Lineas[i], t.Descuentos_Lineas[i]);
            t.Articulos_Lineas[i] = t.Articulos_Lineas[i] || t.Articulos_Lineas[j];
            unida[j] = true;
            alguna = true;
        }
    }
    if (!alguna)
        return false;
    // Goes from the last line down because each removal shifts the later ones: erasing 4 before 2
    // leaves index 2 correct.
    for (int j = t.Num_Lineas; j >= 1; --j)
        if (unida[j]) {
            t.Linea_Actual = j;
            Elimina_Linea(t);
        }
    // Elimina_Linea works through Linea_Actual, so the loop above has moved it; this sets it back
    // to the new line.
    Nueva_Linea_Entrada(t);
    Muestra_Total(t);
    return true;
}

// Erases the same index from all eight arrays, leaving element 0 in place. Linea_Actual is
// unchanged and now points at the following line, or one past the end. The total text is not
// refreshed, so the caller must do that.
void Elimina_Linea(Ticket& t)
{
    const int k = t.Linea_Actual;
    if (k < 1 || k > t.Num_Lineas)
        return;
    t.Codigos_Lineas.erase(t.Codigos_Lineas.begin() + k);
    t.Conceptos_Lineas.erase(t.Conceptos_Lineas.begin() + k);
    t.Unidades_Lineas.erase(t.Unidades_Lineas.begin() + k);
    t.Precios_Lineas.erase(t.Precios_Lineas.begin() + k);
    t.Descuentos_Lineas.erase(t.Descuentos_Lineas.begin() + k);
    t.Tasas_Lineas.erase(t.Tasas_Lineas.begin() + k);
    t.Totales_Lineas.erase(t.Totales_Lineas.begin() + k);
    t.Articulos_Lineas.erase(t.Articulos_Lineas.begin() + k);
    --t.Num_Lineas;
}

bool Hay_Devoluciones(const Ticket& t)
{
    for (int i = 1; i <= t.Num_Lineas; ++i)
        if (t.Unidades_Lineas[i] < 0)
            return true;
    return false;
}

// Turns the sign round: a shown total of -12.5 gives 12.5. It depends on the whole ticket, so a
// returned line outweighed by sales gives 0 although Hay_Devoluciones is true.
double Importe_Devolucion(const Ticket& t)
{
    const double total = Total_Mostrado(t);
    return total < 0 ? -total : 0;
}

} // namespace Tactil
