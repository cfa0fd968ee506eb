#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Plain-text printouts on the ticket printer of the default series (proofs of payment). The
// ticket printing lives in an area above this one and installs these in main(); while they
// are not installed the printout fails with a message and the company heading is empty.
namespace Basico {

struct Impresion_Ticket {
    // The company name and the company data lines (each ended by CR LF) of the ticket settings.
    std::function<QString()> Nombre_Empresa;
    std::function<QString()> Datos_Empresa;
    // Prints a text whose lines end with CR LF on the ticket printer of the default series.
    // False, with the reason in `error`, when it could not be printed.
    std::function<bool(const QString& Cadena, QString* error)> Imprime;
    // The characters a line of the default series' ticket holds.
    std::function<int()> Caracteres;
    // Opens the cash drawer of the default series (logged, not forced); false with the reason.
    std::function<bool(QString* error)> Abre_Cajon;
};
Impresion_Ticket& Impresora_Ticket();

// The company heading of the ticket settings ("" while not installed).
QString Nombre_Empresa_Ticket();
QString Datos_Empresa_Ticket();
// The characters a ticket line holds (40 while not installed).
int Caracteres_Ticket();

// Cuts a text into lines that fit (`Cabe`), breaking at blanks: a line takes the words that fit
// on it; a word too long for a line of its own is cut where it stops fitting. The blanks at a
// break are left out. The second form: at most `Caracteres` characters a line.
QStringList Parte_En_Palabras(const QString& Texto, const std::function<bool(const QString&)>& Cabe);
QStringList Parte_En_Palabras(const QString& Texto, int Caracteres);

// A caption and its amount on a ticket line of `Ancho` characters: the amount ends at the edge,
// at least one blank after the caption. A caption too long for that is wrapped at blanks so
// that its last piece fits before the amount; when a word would have to be cut for that, the
// caption is wrapped to the width and the amount goes on a line of its own. Lines joined by CR LF.
QString Linea_Importe_Ticket(const QString& Resena, const QString& Importe, int Ancho);

// A text of CR LF lines kept to `Caracteres` characters a line: a longer line is broken at its
// blanks (Parte_En_Palabras); the others stay as they are. No limit below 1.
QString Ajusta_Al_Ticket(const QString& Cadena, int Caracteres);

// Prints through the installed printout, each line kept to the ticket's width (Ajusta_Al_Ticket,
// Caracteres_Ticket); false with the reason when it is not installed or
// the printer could not be reached.
bool Imprime_Texto_Ticket(const QString& Cadena, QString* error = nullptr);

// Opens the drawer through the installed printout; false with the reason when it is not
// installed or the drawer could not be opened.
bool Abre_Cajon_Ticket(QString* error = nullptr);

} // namespace Basico
