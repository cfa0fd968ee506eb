/*
 * Loads the series list, steps the till from one ticket to another, and keeps the lines on screen
 * in step with the current line. Lines count from 1 and screen rows from 0, with
 * Primera_Linea_Visible as the line on row 0. The current line is drawn from the entry row and the
 * others from their stored texts.
 */
#include "pos/Tactil.h"

#include "foundation/base_ventas.h"
#include "masters/Contadores.h"
#include "sales/Ultimo_Numero.h"
#include "platform/database.h"

// The till's series list, numbering, browsing and line list.
namespace Tactil {

namespace {

bool tactilEsNumero(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

Lista_Series Carga_Lista_Series(platform::Database& ventas)
{
    Lista_Series l;
    auto rs = ventas.openRecordset(QStringLiteral("SELECT Serie, Defecto FROM Series ORDER BY Serie"));
    if (!rs)
        return l;
    for (; !rs->eof(); rs->moveNext()) {
        l.Series << rs->text(QStringLiteral("Serie"));
        // If several series are marked as default, the last in order wins; with none, Seleccion
        // keeps its initial value.
        if (rs->number(QStringLiteral("Defecto")) == 1)
            l.Seleccion = int(l.Series.size()) - 1;
    }
    return l;
}

Lista_Series Carga_Lista_Series()
{
    auto db = Basico::abreVentas();
    return db ? Carga_Lista_Series(*db) : Lista_Series();
}

qint32 Devuelve_Siguiente_Numero(const Ticket& t)
{
    return Contadores::Devuelve_Ultimo(QStringLiteral("Ticket"), t.Serie) + 1;
}

bool Cambia_Ticket(Ticket& t, int Index)
{
    if (Index == 1) {
        ++t.Numero_Ticket;
    } else if (t.Numero_Ticket > 1) {
        --t.Numero_Ticket;
    } else {
        // The last ticket of the year before; none there (or no file) leaves the till as it is.
        const qint32 ultimo = Universal::Ultimo_Numero(t.Ano - 1, QStringLiteral("Ticket"), 0);
        if (ultimo <= 0)
            return false;
        t.Numero_Ticket = ultimo;
        --t.Ano;
    }
    Muestra_Ticket(t);
    // ID is -1 when the number reached is not stored, so stepping past the last ticket lands on
    // the next new one.
    if (t.ID == -1)
        t.Numero_Ticket = Devuelve_Siguiente_Numero(t);
    return true;
}

bool Flecha_Visible(const Ticket& t, int Index)
{
    if (Index == 0)
        return t.Primera_Linea_Visible > 1;
    return !(t.Num_Lineas < t.Primera_Linea_Visible + t.Filas_Visibles - 1);
}

void Pagina_Lineas(Ticket& t, int Index)
{
    if (Index == 1) {
        if (t.Primera_Linea_Visible + t.Filas_Visibles - 2 < t.Num_Lineas)
            ++t.Primera_Linea_Visible;
    } else if (t.Primera_Linea_Visible > 1) {
        --t.Primera_Linea_Visible;
    }
}

bool Linea_Actual_Visible(const Ticket& t)
{
    return t.Primera_Linea_Visible <= t.Linea_Actual && t.Linea_Actual <= t.Primera_Linea_Visible + t.Filas_Visibles - 1;
}

void Muestra_Linea_Actual(Ticket& t)
{
    if (Linea_Actual_Visible(t))
        return;
    if (t.Linea_Actual < t.Primera_Linea_Visible)
        t.Primera_Linea_Visible = std::max(1, t.Linea_Actual);
    else
        t.Primera_Linea_Visible = std::max(1, t.Linea_Actual - t.Filas_Visibles + 1);
}

int Devuelve_Linea_De_Fila(const Ticket& t, int Fila)
{
    return t.Primera_Linea_Visible + Fila;
}

Fila Fila_En_Pantalla(const Ticket& t, int Fila)
{
    const int L = Devuelve_Linea_De_Fila(t, Fila);
    if (L != t.Linea_Actual)
        return Textos_Linea(t, L);
    Tactil::Fila f = t.Fila_Entrada;
    // Only the copy gets the "1"; the entry row itself stays as typed.
    if (!tactilEsNumero(f[2]))
        f[2] = QStringLiteral("1");
    return f;
}

bool Selecciona_Linea(Ticket& t, int Fila)
{
    const int L = Devuelve_Linea_De_Fila(t, Fila);
    if (L < 1 || L > t.Num_Lineas) {
        Nueva_Linea_Entrada(t);
        return false;
    }
    t.Linea_Actual = L;
    t.Fila_Entrada = Textos_Linea(t, L);
    t.Articulo_Entrada = t.Articulos_Lineas[L];
    t.Precio_Tecleado = false;
    return true;
}

void Borra_Linea_Actual(Ticket& t)
{
    Elimina_Linea(t);
    Nueva_Linea_Entrada(t);
    Muestra_Total(t);
}

} // namespace Tactil
