#pragma once
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// Loyalty settings: "Conf_Fidelizacion.ini", four lines (percentage, validity days, print the
// points, loyalty on). Each item is a whole line, so a percentage keeps its decimal comma.
namespace Fidelizacion {

struct Ajustes {
    QString descuento;
    QString caducidad;
    bool imprimir = false;
    bool activa = false;
};

Ajustes Lee_Fidelizacion();
bool Graba_Fidelizacion(const Ajustes& a);

// Whether loyalty is on (fourth item 1) and whether the points print (third item 1).
bool Fidelizacion_Activa();
bool Fidelizacion_Imprimir();
// The percentage as a number (decimal comma or point).
double Porcentaje();

} // namespace Fidelizacion
