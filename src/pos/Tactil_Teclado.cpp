#include "pos/Tactil.h"

#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"
#include "platform/messages.h"

#include <cmath>
#include <optional>

// The till's keypad and line keys.
namespace Tactil {

namespace {

// The largest amount of units or price the till takes.
constexpr double kTactilMaximo = 999999.99;

enum class Valor_Tecla { Unidades, Precio, Descuento };

// The display's number for a key: read by the typed-number reader ("12,50" is 12.5) and kept
// within what a shop sells (units not 0, up to 999,999.99 and three decimals; prices from 0 to
// 999,999.99; discounts from 0 to 100). Anything else is refused with a message and the display
// emptied: nullopt, and nothing is written.
std::optional<double> tactilValorTecla(Ticket& t, Valor_Tecla tipo)
{
    const QString visor = t.Visor;
    const auto v = Basico::Lee_Numero_Tecleado(visor);
    bool valido = v && std::isfinite(*v);
    if (valido) {
        switch (tipo) {
        case Valor_Tecla::Unidades:
            valido = *v != 0 && std::fabs(*v) <= kTactilMaximo
                && std::fabs(*v * 1000 - std::round(*v * 1000)) < 1e-6;
            break;
        case Valor_Tecla::Precio:
            valido = *v >= 0 && *v <= kTactilMaximo;
            break;
        case Valor_Tecla::Descuento:
            valido = *v >= 0 && *v <= 100;
            break;
        }
    }
    if (valido)
        return *v == 0 ? 0.0 : *v;   // never "-0"
    QString mensaje;
    switch (tipo) {
    case Valor_Tecla::Unidades:
        mensaje = QStringLiteral("La cantidad \"%1\" no es válida: escriba un número distinto de 0, de hasta "
                                 "999.999,99 unidades y con tres decimales como máximo.");
        break;
    case Valor_Tecla::Precio:
        mensaje = QStringLiteral("El precio \"%1\" no es válido: escriba un número de 0 a 999.999,99.");
        break;
    case Valor_Tecla::Descuento:
        mensaje = QStringLiteral("El descuento \"%1\" no es válido: escriba un porcentaje de 0 a 100.");
        break;
    }
    platform::msgBox(mensaje.arg(visor), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                     QStringLiteral("Atención"));
    t.Visor.clear();
    return std::nullopt;
}

// Units as the entry row keeps them: a point, no trailing zeros ("12.5").
QString tactilTextoUnidades(double v)
{
    QString texto = QString::number(v, 'f', 3);
    while (texto.endsWith(u'0'))
        texto.chop(1);
    if (texto.endsWith(u'.'))
        texto.chop(1);
    return texto;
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
    const auto v = tactilValorTecla(t, Valor_Tecla::Unidades);
    if (!v)
        return;
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[2] = tactilTextoUnidades(*v);
    if (tactilLineaExistente(t)) {
        t.Unidades_Lineas[t.Linea_Actual] = *v;
        tactilCierraCambio(t);
    }
    t.Visor.clear();
}

void Tecla_PVP(Ticket& t)
{
    if (t.Visor.isEmpty())
        return;
    const auto v = tactilValorTecla(t, Valor_Tecla::Precio);
    if (!v)
        return;
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[3] = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, *v);
    if (tactilLineaExistente(t)) {
        t.Precios_Lineas[t.Linea_Actual] = *v;
        tactilCierraCambio(t);
    } else {
        t.Precio_Tecleado = true;
    }
    t.Visor.clear();
}

void Tecla_Dto(Ticket& t)
{
    if (t.Visor.isEmpty())
        return;
    const auto v = tactilValorTecla(t, Valor_Tecla::Descuento);
    if (!v)
        return;
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[4] = Basico::Numero_SQL(*v);
    if (tactilLineaExistente(t)) {
        t.Descuentos_Lineas[t.Linea_Actual] = *v;
        tactilCierraCambio(t);
    }
    t.Visor.clear();
}

void Tecla_Dev(Ticket& t)
{
    if (t.Visor.isEmpty())
        t.Visor = QStringLiteral("1");
    const auto v = tactilValorTecla(t, Valor_Tecla::Unidades);
    if (!v)
        return;
    Muestra_Linea_Actual(t);
    t.Fila_Entrada[2] = tactilTextoUnidades(-*v);
    if (tactilLineaExistente(t)) {
        t.Unidades_Lineas[t.Linea_Actual] = -*v;
        tactilCierraCambio(t);
    }
    t.Visor.clear();
}

} // namespace Tactil
