#include "foundation/impresion_ticket.h"

namespace Basico {

Impresion_Ticket& Impresora_Ticket()
{
    static Impresion_Ticket impresion;
    return impresion;
}

QString Nombre_Empresa_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Nombre_Empresa ? i.Nombre_Empresa() : QString();
}

QString Datos_Empresa_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Datos_Empresa ? i.Datos_Empresa() : QString();
}

int Caracteres_Ticket()
{
    const auto& i = Impresora_Ticket();
    return i.Caracteres ? i.Caracteres() : 40;
}

bool Imprime_Texto_Ticket(const QString& Cadena, QString* error)
{
    const auto& i = Impresora_Ticket();
    if (!i.Imprime) {
        if (error)
            *error = QStringLiteral("La impresión de tickets no está disponible en este programa.");
        return false;
    }
    QString motivo;
    if (i.Imprime(Cadena, &motivo))
        return true;
    if (error)
        *error = motivo.isEmpty() ? QStringLiteral("No se pudo imprimir en la impresora de tickets.") : motivo;
    return false;
}

bool Abre_Cajon_Ticket(QString* error)
{
    const auto& i = Impresora_Ticket();
    if (!i.Abre_Cajon) {
        if (error)
            *error = QStringLiteral("El cajón no está disponible en este programa.");
        return false;
    }
    return i.Abre_Cajon(error);
}

} // namespace Basico
