#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

// The customer block of tickets and the invoice title a ticket of an invoice shows.
namespace Universal {

// The fields of a customer the block prints; nullopt for a Null field (an empty text is set).
struct Cliente_Ticket {
    bool En_Fichero = false;
    std::optional<QString> Dni, Calle, CPostal, Poblacion, Provincia;
};
// The first customer of "Ventas.mdb" with that name (the database's comparison, case aside);
// not on file when there is none or the database cannot be read.
Cliente_Ticket Lee_Cliente_Ticket(const QString& Cliente);
Cliente_Ticket Lee_Cliente_Ticket(platform::Database& db, const QString& Cliente);

// Cuts a text into pieces that fit, broken at blanks (Basico::Parte_En_Palabras): a word too
// long for a piece of its own is cut where it stops fitting.
QStringList Parte_Texto(const QString& Texto, const std::function<bool(const QString&)>& Cabe);
// The same with at most `Caracteres` characters per piece.
QStringList Parte_Texto_Caracteres(const QString& Texto, int Caracteres);

// The block as text, lines joined by CR LF: the name wrapped to the width and, for a customer
// on file when the document is not a "Ticket" or the default series prints customer data, the
// tax id, the street (wrapped), postcode and town, and the province when it differs from the
// town.
QString Devuelve_Datos_Cliente_Para_Imprimir(const QString& Cliente, int Caracteres, const QString& NFormSub);
// The postcode and town as the text block joins them (" " between them) and as the printed
// block does ("-").
QString Linea_CPostal(const Cliente_Ticket& c, const QString& Union);
// Whether the province line prints: set, the town set, and the two different.
bool Imprime_Provincia(const Cliente_Ticket& c);
// Whether the default series prints the customer data on tickets.
bool Imprime_Datos_Cliente_Defecto();

// The line after the line "[*2*]" of "ConfImpFact.ini"; "" when there is none.
QString Devuelve_Titulo_Factura();

} // namespace Universal
