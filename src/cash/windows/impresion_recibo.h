#pragma once
#include <functional>

#include "cash/Recibos.h"
#include "foundation/serie_impresion.h"

// The receipt form on the program's printer (twips): ruled cells with grey caption bands, the
// payer's and the issuer's blocks. It neither chooses the printer nor ends pages or documents.
namespace Recibos {

// Draws the receipt of the boxes `r` with its top at `Act_Y`.
void Imprime_Recibo(double Act_Y, const Recibo& r);
// One receipt alone on a page: the printer choice, the receipt at 500, the end of the document.
// False with the reason when the printer did not take it.
bool Imprime_Recibo_Suelto(const Recibo& r, QString* error = nullptr);

// The receipts `Desde` to `Hasta` of the file of year `Ano`, read in one query, three to a page,
// in one document after the printer choice. The numbers not stored are passed over and counted.
// `avance` is told the receipts drawn of the total; when it answers false nothing is printed.
struct Resultado_Serie {
    int Impresos = 0;
    Serie_Impresion::Rango Rango;
    bool Cancelado = false;
    QString error;   // the printer or the file failed
};
Resultado_Serie Imprime_Serie(qint32 Desde, qint32 Hasta, int Ano, const std::function<bool(int, int)>& avance = {});
// The message after a run: the numbers missing, the cancel and the failure, "" when there is
// nothing to tell.
QString Aviso_Serie(const Resultado_Serie& r, int Ano);

} // namespace Recibos
