/*
 * Supplies what a sales document needs for printing: its totals, its loyalty lines and the call
 * that prints it. The printing function is held in one static slot that Fija_Imprimir_Ticket
 * fills; while the slot is empty, Imprimir_Ticket returns false. Loyalty lines combine the current
 * settings with the points stored for the customer.
 */
#include "masters/DocumentoTicket.h"

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Fidelizacion.h"
#include "platform/database.h"

namespace Universal {

namespace {

Impresion_Ticket& impresionTicketDocumento()
{
    static Impresion_Ticket impresion;
    return impresion;
}

} // namespace

QString Documento_Ticket::Total_Lineas() const
{
    if (!Descuento_Visible)
        return txtTotal;
    // The forms hold these boxes the other way round: on "Ticket" the subtotal is before the
    // discount and the total after it, elsewhere the reverse, which Total_Con_Descuento mirrors.
    return Nombre_Form == QLatin1String("Ticket") ? txtSubTotal : txtTotal;
}

QString Documento_Ticket::Total_Con_Descuento() const
{
    if (!Descuento_Visible)
        return txtTotal;
    return Nombre_Form == QLatin1String("Ticket") ? txtTotal : txtSubTotal;
}

Impresion_Ticket Fija_Imprimir_Ticket(Impresion_Ticket impresion)
{
    // After the swap the parameter holds the function installed before, so a caller can put it
    // back later.
    std::swap(impresionTicketDocumento(), impresion);
    return impresion;
}

bool Imprimir_Ticket(const Documento_Ticket& Documento, bool Imprime_Totales)
{
    const Impresion_Ticket& impresion = impresionTicketDocumento();
    return impresion ? impresion(Documento, Imprime_Totales) : false;
}

double Puntos_Acumulados_del_Cliente(const QString& Cliente)
{
    auto db = Basico::abreVentas();
    return db ? Puntos_Acumulados_del_Cliente(*db, Cliente) : 0;
}

double Puntos_Acumulados_del_Cliente(platform::Database& db, const QString& Cliente)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT Fidelizacion FROM Clientes WHERE Nombre = ?"), {Cliente});
    return v.isValid() && !v.isNull() ? v.toDouble() : 0;
}

QStringList Lineas_Fidelizacion(const QString& Nombre_Form, const QString& Cliente, double Total)
{
    const Fidelizacion::Ajustes a = Fidelizacion::Lee_Fidelizacion();
    if (Nombre_Form != QLatin1String("Ticket") || !a.imprimir || !a.activa
        || Cliente == QLatin1String("VENTAS CONTADO"))
        return {};
    // A total of 50 at 2 percent gives 1 point; the accumulated figure below is read as stored,
    // without adding these.
    const double puntos = Total * Fidelizacion::Porcentaje() / 100;
    return {QStringLiteral("-------------"), QString(),
            QStringLiteral("Puntos por esta compra: ") + Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, puntos),
            QStringLiteral("Puntos acumulados: ")
                + Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, Puntos_Acumulados_del_Cliente(Cliente))};
}

} // namespace Universal
