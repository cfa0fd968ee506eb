#include "foundation/globales.h"

namespace Basico {

QString Vendedor_Actual;
QString Perfil_Actual;
bool Password_Correcto = true;

} // namespace Basico
