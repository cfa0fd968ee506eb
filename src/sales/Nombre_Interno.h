#pragma once
#include <QString>

// The document captions the start-up assistant and the appointment book offer, and the type
// code each stands for.
namespace Asistente {

// "Factura" gives "Fact", "Ticket o Fact.Simp." "Ticket", "Recibo" "Rec"...; "" for any other text.
QString Devuelve_Nombre_Interno(const QString& Documento);

} // namespace Asistente
