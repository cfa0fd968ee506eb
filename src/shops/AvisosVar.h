#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// The notices: lots about to expire while in stock (table Avisa_Caducidades of "Ventas.mdb")
// and customers whose custom fields fall due, with their settings file "Caducidades.ini" (days
// ahead; show at start). Dates are compared as "yyyymmdd" texts.
namespace AvisosVar {

inline const QString kFicheroCaducidades = QStringLiteral("Caducidades.ini");

// The settings as the window keeps them: the days text and the show-at-start flag.
struct Ajustes {
    QString Dias = QStringLiteral("30");
    int Aviso = 1;
};
// "Caducidades.ini": line 1 trimmed, line 2 read as a number; the defaults when missing.
Ajustes Lee_Ajustes();
// Writes both lines (Windows-1252, CR LF). False when the file could not be written.
bool Graba_Ajustes(const Ajustes& a);
// The days of line 1 (30 when the file is missing); whether line 2 asks to show at start.
int Devuelve_Dias();
bool Avisa();

// A days text: trimmed, its leading number taken to the nearest whole number (0 for no number).
int Dias_De_Texto(const QString& texto);
// Today plus `dias`, as "yyyymmdd".
QString Fecha_Dentro_De(int dias);

// A row of the lots list.
struct Aviso_Lote {
    qint32 IDProd = 0;
    QString Lote;
    QString Producto;    // code "-" concept
    QString Documento;   // "Albarán de compra: 15A"
    QString Unidades;
    bool operator==(const Aviso_Lote&) const = default;
};
// Each article with a notice due within `dias` (expired ones included), in order of its first
// such notice, with its notices, latest review date first, sharing out the stock: each shows
// its units while the stock not yet shown covers them, else what is left of it, and none is
// shown once the stock is shared out; with no stock left (0.01 or less) the notices are deleted.
// A notice's units are less what returns of its lot took off (Avisa_Devoluciones, taken from the
// lot's notices in that order): a lot returned whole shows none, nor makes its article due.
std::vector<Aviso_Lote> Avisos_Lotes(int dias);
std::vector<Aviso_Lote> Avisos_Lotes(platform::Database& db, int dias);
// The purchase document of a notice's key text ("ACompra15A" is "Albarán de compra: 15A").
QString Documento_Entrada(const QString& Documento);

// A row of the customers list.
struct Aviso_Cliente {
    QString Codigo;
    QString Nombre;
    QString Aviso;       // field name ": " value (a date field's as "dd/mm/yyyy")
    bool operator==(const Aviso_Cliente&) const = default;
};
// Every value of a named custom field with days ahead of 1 or more that falls due within them.
std::vector<Aviso_Cliente> Avisos_Clientes();
std::vector<Aviso_Cliente> Avisos_Clientes(platform::Database& db);

// Whether there is something to notify within the days of the settings: a row of the lots list
// (whose reading deletes the notices of articles out of stock) or a customer's field.
bool Hay_Avisos();

} // namespace AvisosVar
