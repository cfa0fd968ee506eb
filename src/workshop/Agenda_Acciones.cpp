/*
 * Creates or looks up documents from the appointment book. The list from Documentos_Agenda offers
 * visible texts; Nuevo_Documento and Localiza_Documento turn the chosen one into an internal code
 * and pick the opener by it. The openers are the functions in Ganchos(), set from outside, and an
 * empty one makes the action do nothing. Tickets and receipts have their own paths, and the
 * remaining codes share the general opener.
 */
#include "workshop/Agenda_Acciones.h"

#include "foundation/modo_tactil.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"
#include "sales/Nombre_Interno.h"

namespace Agenda {

Ganchos_Agenda& Ganchos()
{
    static Ganchos_Agenda ganchos;
    return ganchos;
}

// The profile's permissions decide the contents: with both, entries 0 to 4 are sales, 5 the
// separator and 6 to 8 purchases. With neither, the list is empty.
Lista_Documentos Documentos_Agenda(const QString& Perfil)
{
    const bool ventas = Vendedores::Tiene_Permiso(Perfil, Vendedores::Ventas);
    const bool compras = Vendedores::Tiene_Permiso(Perfil, Vendedores::Compras);
    Lista_Documentos l;
    if (ventas) {
        l.Entradas << QStringLiteral("Ticket o Fact.Simp.") << QStringLiteral("Factura") << QStringLiteral("Presupuesto")
                   << QStringLiteral("Albarán o nota de entrega") << QStringLiteral("Recibo");
        l.Elegida = 0;
        if (compras)
            l.Entradas << QStringLiteral("--------------");
    }
    if (compras) {
        // Without sales these three start at 0, so Elegida = 2 selects "Factura de compra". With
        // sales, the ticket at 0 stays selected.
        l.Entradas << QStringLiteral("Pedido") << QStringLiteral("Albarán de compra") << QStringLiteral("Factura de compra");
        if (!ventas)
            l.Elegida = 2;
    }
    return l;
}

namespace {

bool accionesCompra(const QString& codigo)
{
    return codigo == QLatin1String("Ped") || codigo == QLatin1String("ACompra") || codigo == QLatin1String("Compras");
}

} // namespace

// "Ped" is also a purchase code, so the test for 0 must come first or orders would get -1.
// "ACompra" gives -1 and a sales invoice 1.
int Corrector_Documento(const QString& Codigo)
{
    if (Codigo == QLatin1String("Pres") || Codigo == QLatin1String("Ped"))
        return 0;
    return accionesCompra(Codigo) ? -1 : 1;
}

void Nuevo_Documento(const QString& Texto, const QString& Cliente)
{
    const QString codigo = Asistente::Devuelve_Nombre_Interno(Texto);
    if (codigo.isEmpty()) {
        platform::aviso(QStringLiteral("Seleccione el documento a crear."));
        return;
    }
    const Ganchos_Agenda& g = Ganchos();
    // A new ticket opens the sales window and does not take the customer along.
    if (codigo == QLatin1String("Ticket")) {
        Basico::Abre_Ventas();
    } else if (codigo == QLatin1String("Rec")) {
        if (g.Nuevo_Recibo)
            g.Nuevo_Recibo(Cliente);
    } else if (g.Nuevo_Documento) {
        // Purchase documents get an empty customer, as the name in the book belongs to a customer
        // and not to a supplier.
        g.Nuevo_Documento(codigo, Corrector_Documento(codigo), Texto, accionesCompra(codigo) ? QString() : Cliente);
    }
}

void Localiza_Documento(const QString& Texto, const QString& Cliente)
{
    const QString codigo = Asistente::Devuelve_Nombre_Interno(Texto);
    if (codigo.isEmpty()) {
        platform::aviso(QStringLiteral("Seleccione el documento a localizar."));
        return;
    }
    const Ganchos_Agenda& g = Ganchos();
    if (codigo == QLatin1String("Ticket")) {
        // Classic mode uses the general search, with sign 1 and no customer filter; touch mode has
        // its own ticket search, which takes no arguments.
        if (Basico::Modo_Clasico()) {
            if (g.Localiza_Documentos)
                g.Localiza_Documentos(codigo, 1, QStringLiteral("Tickets"), QStringLiteral("Localización de Tickets"), QString());
        } else if (g.Localiza_Tickets_Tactil) {
            g.Localiza_Tickets_Tactil();
        }
    } else if (codigo == QLatin1String("Rec")) {
        if (g.Localiza_Recibos)
            g.Localiza_Recibos();
    } else if (g.Localiza_Documentos) {
        g.Localiza_Documentos(codigo, Corrector_Documento(codigo), Texto, QStringLiteral("Localización de ") + Texto, Cliente);
    }
}

} // namespace Agenda
