/*
 * Defines the program's shared variables with their values before any settings are loaded. The
 * strings are built during static initialisation, so other static objects must not depend on them.
 */
#include "foundation/globales.h"

namespace Basico {

QString Vendedor_Actual;
QString Perfil_Actual;
bool Password_Correcto = true;

std::array<QString, 3> Nombres_Impuestos;
std::array<double, 3> Tasas_Impuestos = {0, 0, 0};
double Retencion_Impuestos = 0;

QString Nombre_Moneda1;
QString Nombre_Moneda2;
QString Moneda_Activa;
double Cambio_Monedas = 0;
QString Simbolo_Moneda1;
QString Simbolo_Moneda2;

std::array<quint8, 9> Opciones_Generales = {};
qint16 Factor_Impresion = 0;
bool boImprimir = true;
bool boDesglosa = true;

} // namespace Basico
