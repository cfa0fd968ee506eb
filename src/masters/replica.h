#pragma once
#include <QString>
#include <functional>

// Replication records of the saves of this area: the change-file writer of the program
// (mdOnline::Registra_Borrado_Online and Registra_Cambio_Online) is linked in here at start.
// Until it is, nothing is recorded.
namespace masters {

struct Replica {
    std::function<void(const QString& base, const QString& tabla, const QString& condicion)> borrado;
    std::function<void(const QString& base, const QString& tabla, const QString& condicion,
                       const QString& modo)>
        cambio;
};
Replica& replica();

void registraBorrado(const QString& tabla, const QString& condicion);
void registraCambio(const QString& tabla, const QString& condicion);

} // namespace masters
