#pragma once
#include <QString>
#include <functional>

// The printing of a voucher on the ticket printer, installed by the ticket printing in main().
namespace Vales {

// The voucher as its window shows it.
struct Vale_Impreso {
    QString Numero, Fecha, Cliente, Importe;
};

using Impresor_Vale = std::function<bool(const Vale_Impreso& vale, QString* error)>;
void Instala_Impresion_Vale(Impresor_Vale impresor);
// Prints through the installed printer; without one, false with the reason.
bool Imprime_Vale(const Vale_Impreso& vale, QString* error = nullptr);

} // namespace Vales
