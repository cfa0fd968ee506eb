#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// State of the running program shared by every area.
namespace Basico {

// The logged-in seller and the seller's permission profile ("" without seller login).
extern QString Vendedor_Actual;
extern QString Perfil_Actual;
// The answer of the program password prompt at start.
extern bool Password_Correcto;

// Taxes of the current series (Carga_Impuestos, Carga_Impuestos_Serie): entries 1 and 2 are
// tax 1 and tax 2 (names, rates in percent); entry 0 is not used.
extern std::array<QString, 3> Nombres_Impuestos;
extern std::array<double, 3> Tasas_Impuestos;
extern double Retencion_Impuestos;

// The currency settings, loaded at start from "money.jpg" (Monedas::Establece_Valores).
extern QString Nombre_Moneda1;
extern QString Nombre_Moneda2;
// The currency amounts are held in: "1" or "2".
extern QString Moneda_Activa;
// Exchange factor between the currencies (0: no conversion).
extern double Cambio_Monedas;
// Printed after amounts: the first when Moneda_Activa is "1", else the second.
extern QString Simbolo_Moneda1;
extern QString Simbolo_Moneda2;

// Start-up option flags: elements 1 to 5 are read from "ConfGen.jpg" when the main window loads
// (2: automatic internal code of new articles, 3: automatic code of new sellers); the others
// stay 0.
extern std::array<quint8, 9> Opciones_Generales;
// Set to 3 when the main window loads; read by the document printing.
extern qint16 Factor_Impresion;
// The payment window's print options, read from "FijaImpTicket.ini" when the main window loads
// and written back at exit: print the document after payment, and print the VAT breakdown.
extern bool boImprimir;
extern bool boDesglosa;

} // namespace Basico
