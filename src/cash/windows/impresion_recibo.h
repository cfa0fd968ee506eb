#pragma once
#include <QList>

#include "cash/Recibos.h"

// The receipt form on the program's printer (twips): ruled cells with grey caption bands, the
// payer's and the issuer's blocks. It neither chooses the printer nor ends pages or documents.
namespace Recibos {

// Draws the receipt of the boxes `r` with its top at `Act_Y`.
void Imprime_Recibo(double Act_Y, const Recibo& r);
// One receipt alone on a page: the printer choice, the receipt at 500, the end of the document.
// False with the reason when the printer did not take it.
bool Imprime_Recibo_Suelto(const Recibo& r, QString* error = nullptr);

// The receipts `Desde` to `Hasta` of the file of year `Ano`, three to a page, in one document
// after the printer choice. The numbers not stored are passed over and named.
struct Resultado_Serie {
    int Impresos = 0;
    QList<qint32> Faltan;
    QString error;   // the printer or the file failed
};
Resultado_Serie Imprime_Serie(qint32 Desde, qint32 Hasta, int Ano);
// The message after a run: the numbers missing and the failure, "" when there is nothing to tell.
QString Aviso_Serie(const Resultado_Serie& r, int Ano);

} // namespace Recibos
