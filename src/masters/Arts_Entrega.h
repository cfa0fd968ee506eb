#pragma once
#include <QString>

#include "masters/Arts_Unidad.h"

// How the article windows hand an article back to the window that opened them. The document
// editor and the lists implement these; the article card and the article search call them.
namespace Arts {

// A document editor whose line asked the article card for a new article (the card's mode 2).
class Linea_Documento {
public:
    virtual ~Linea_Documento() = default;
    // The kind of document: a purchase takes the purchase price, a ticket the price with taxes,
    // any other the sale base.
    virtual bool EsCompra() const = 0;
    virtual bool EsTicket() const = 0;
    // Cells of the editor's line grid (row 0 is the header; columns: 1 code, 3 units, 4 unit
    // price, 5 discount in percent, 6 line amount, 8 tax entry).
    virtual QString Celda(int fila, int columna) const = 0;
    virtual void Pon_Celda(int fila, int columna, const QString& texto) = 0;
    // The document's totals computed again after the line changed.
    virtual void Actualiza_Final() = 0;
    // The card closed: the editor reloads its article and party lists.
    virtual void Refresca_Listas() = 0;
};

// The new article the card writes into the line.
struct Articulo_Linea {
    QString codigo;
    QString puc;        // price boxes as the card shows them
    QString pvp;
    QString pvpImp;
    QString ImpVenta;   // sale tax entry text
};

// Writes the article into row `fila`: code, unit price by the kind of document, the line amount
// (units x price less the discount), both with the article decimals of the active currency as
// the editor writes them, and the sale tax entry; the totals are computed again.
void Escribe_Linea(Linea_Documento& editor, int fila, const Articulo_Linea& articulo);

// The article chosen in the article search.
struct Articulo_Elegido {
    qint32 cint = -1;
    QString codigo;     // column 2 of the search grid (the supplier reference when shown)
    QString concepto;
};
// The chosen article's own code (CBarras), read by its internal number in the article file `cat`
// on `ventas` (the search's code column may show the supplier reference instead); the column's
// text when no article has that number. The second form opens "Ventas.mdb" for the call.
QString Codigo_Elegido(platform::Database& ventas, const Articulo_Elegido& articulo, Catalogo cat = Catalogo::Arts);
QString Codigo_Elegido(const Articulo_Elegido& articulo, Catalogo cat = Catalogo::Arts);

// A window that opened the article search to receive an article (a document line, the price
// history, the article movements, the document search, the composite components). `consulta`
// says the search was in its consult layout.
class Destino_Articulo {
public:
    virtual ~Destino_Articulo() = default;
    virtual void Recibe_Articulo(const Articulo_Elegido& articulo, bool consulta) = 0;
};

} // namespace Arts
