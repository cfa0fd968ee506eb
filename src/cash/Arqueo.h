#pragma once
#include <QString>
#include <optional>
#include <vector>

// The cash count (frmArqueo): notes and coins counted in the drawer against the cash the
// closing expects. Amounts in whole cents.
namespace Arqueo {

// The face values in cents: notes 5 to 500, coins 0.01 to 2.
const std::vector<int>& Billetes();
const std::vector<int>& Monedas();

// The most pieces of one kind a box takes.
inline constexpr qint64 Cuenta_Maxima = 99999;

// A count box's number: a whole number from 0 to Cuenta_Maxima ("" is 0); nullopt for anything
// else ("-4", "2,5", "1e308").
std::optional<qint64> Cuenta(const QString& Texto);
// The box's name in messages: "Billetes de 50", "Monedas de 0,20".
QString Nombre_Pieza(int Valor);

// The money counted: each count times its face value (cents), summed; nullopt while a box holds
// no count.
struct Pieza {
    int Valor = 0;   // cents
    QString Cuenta;  // the box's text
};
std::optional<qint64> Total_Arqueo(const std::vector<Pieza>& Piezas);

} // namespace Arqueo
