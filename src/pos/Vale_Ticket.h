#pragma once
#include <QString>
#include <QTime>

#include "sales/Vales_Impresion.h"

// The voucher as a short ticket of the ticket settings of a series: company heading, "Vale "
// with the number, date and time, customer, amount and closing message.
namespace ValeTicket {

struct Texto_Vale {
    QString Texto;              // lines ended by CR LF (the last without)
    bool Impresora_Sistema = false;
    QString Destino;            // the printer or port line
    int Finales = 0;            // the extra line breaks of the settings
};

// The text of the voucher with the settings of `Serie` (made when missing), `Vendedor` after
// the seller caption and `hora` after the date.
Texto_Vale Compone(const Vales::Vale_Impreso& v, const QString& Serie, const QString& Vendedor, const QTime& hora);

// Writes it to its port (the settings' start sequence and margin): the text, k line breaks and
// one more. False with the reason when the port could not be written.
bool Imprime_Puerto(const Texto_Vale& t, const QString& Serie, QString* error = nullptr);

} // namespace ValeTicket
