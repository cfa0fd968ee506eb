#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "platform/files.h"

// The till's keypad and line keys.
namespace Tactil {

namespace {

bool tactilTeclaEsNumero(const QString& texto, double* valor)
{
    bool ok = false;
    *valor = texto.trimmed().toDouble(&ok);
    return ok;
}

// The entry row belongs to a stored line: the keys change that line.
bool tactilLineaExistente(const Ticket& t)
{
    return t.Linea_Actual >= 1 && t.Linea_Actual <= t.Num_Lineas && !t.Fila_Entrada[0].isEmpty();
}

// A stored line's amount again from its units, price and discount, then back to the new line.
void tactilCierraCambio(Ticket& t)
{
    const int L = t.Linea_Actual;
    t.Totales_Lineas[L] = Importe_Linea_Tactil(t.Unidades_Lineas[L], t.Precios_Lineas[L], t.Descuentos_Lineas[L]);
    Nueva_Linea_Entrada(t);
    Muestra_Total(t);
}

} // namespace

void Tecla_Numero(Ticket& t, int Index)
{
    if (Index >= 0 && Index <= 9)
        t.Visor += QChar(u'0' + Index);
    else if (Index == 10)
        t.Visor += u'.';
    else if (Index == 11)
        t.Visor.clear();
}

void Tecla_Uds(Ticket& t)
{
    if (t.Visor.isEmpty())
        return;
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[2] = t.Visor;
    if (tactilLineaExistente(t)) {
        t.Unidades_Lineas[t.Linea_Actual] = platform::textValue(t.Visor.trimmed());
        tactilCierraCambio(t);
    }
    t.Visor.clear();
}

void Tecla_PVP(Ticket& t)
{
    double v = 0;
    if (tactilTeclaEsNumero(t.Visor, &v)) {
        Muestra_Linea_Actual(t);
        t.Fila_Entrada[3] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, v);
        if (tactilLineaExistente(t)) {
            t.Precios_Lineas[t.Linea_Actual] = v;
            tactilCierraCambio(t);
        } else {
            t.Precio_Tecleado = true;
        }
    }
    t.Visor.clear();
}

void Tecla_Dto(Ticket& t)
{
    double v = 0;
    if (tactilTeclaEsNumero(t.Visor, &v)) {
        Muestra_Linea_Actual(t);
        t.Fila_Entrada[4] = t.Visor;
        if (tactilLineaExistente(t)) {
            t.Descuentos_Lineas[t.Linea_Actual] = v;
            tactilCierraCambio(t);
        }
    }
    t.Visor.clear();
}

void Tecla_Dev(Ticket& t)
{
    if (t.Visor.isEmpty())
        t.Visor = QStringLiteral("1");
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[2] = u'-' + t.Visor;
    if (tactilLineaExistente(t)) {
        t.Unidades_Lineas[t.Linea_Actual] = -platform::textValue(t.Visor.trimmed());
        tactilCierraCambio(t);
    }
    t.Visor.clear();
}

} // namespace Tactil
