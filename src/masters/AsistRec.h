#pragma once
#include <QString>
#include <QStringList>

// The surcharge line of a print layout file: the ninth value after the marker line "[*5*]"
// (1 hides the equivalence surcharge on the printed totals, any other value shows it). The
// layout designer's other file services join these.
namespace ConfImp {

// True when the layout file shows the surcharge: no file, no marker, nothing after it, or a
// ninth value whose number is not 1.
bool Imprime_Recargo_Equivalencia(const QString& Ruta);
// Sets the surcharge line to "0" (shown), every other line as it was. False, with the reason
// in `error`, when the file could not be read or written (it is then left as it was).
bool Escribe_Recargo_Equivalencia(const QString& Ruta, QString* error = nullptr);

} // namespace ConfImp

// The equivalence-surcharge print assistant: when a customer (sales) or a supplier (purchases)
// is given the surcharge, it offers to show it on the printouts of that side's documents.
namespace AsistRec {

// A document type of one side: its caption and its base layout file.
struct Documento {
    QString titulo;
    QString fichero;
};
// Sales: invoices, delivery notes, quotes. Purchases: purchase invoices, purchase delivery
// notes, orders.
QList<Documento> Documentos(bool boVentas);

// "AsistRecV.ini" (sales) or "AsistRecC.ini" (purchases): the remembered answer.
QString Fichero_Respuesta(bool boVentas);
// True when the user asked not to be asked again.
bool No_Preguntar(bool boVentas);
// Remembers not to ask again; false (with the reason in platform::lastWriteError) when the
// file could not be written.
bool Graba_No_Preguntar(bool boVentas);

// The documents of the side whose layout hides the surcharge.
QList<Documento> Sin_Recargo(bool boVentas);

// Shows the surcharge in the layouts of those documents; the captions of those that could not
// be changed, each followed by the reason.
QStringList Muestra_Recargo(bool boVentas);

} // namespace AsistRec
