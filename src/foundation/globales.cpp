#include "foundation/globales.h"

namespace Basico {

QString Vendedor_Actual;
QString Perfil_Actual;
bool Password_Correcto = true;

std::array<QString, 3> Nombres_Impuestos;
std::array<float, 3> Tasas_Impuestos = {0, 0, 0};
float Retencion_Impuestos = 0;

} // namespace Basico
