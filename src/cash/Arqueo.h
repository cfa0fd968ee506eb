#pragma once
#include <QString>
#include <vector>

// The cash count (frmArqueo): notes and coins counted in the drawer against the cash the
// closing expects. Amounts in whole cents.
namespace Arqueo {

// The face values in cents: notes 5 to 500, coins 0.01 to 2.
const std::vector<int>& Billetes();
const std::vector<int>& Monedas();

// A count box's number: its leading number, a decimal comma allowed ("" and "abc" are 0).
double Cuenta(const QString& Texto);

// The money counted: each count times its face value (cents), summed.
struct Pieza {
    int Valor = 0;   // cents
    QString Cuenta;  // the box's text
};
qint64 Total_Arqueo(const std::vector<Pieza>& Piezas);

} // namespace Arqueo
