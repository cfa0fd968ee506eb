#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "masters/Arts_Unidad.h"

// The article search without its window: the statements built from the filters (every typed
// text a bound parameter), the rows they give, and the rights that limit what a seller sees.
// It reads either article file (Arts::Catalogo): the main one or the second catalogue.
namespace LocArts {

struct Filtros {
    QString concepto;   // found anywhere in the field, as are brand, family and supplier
    QString codigo;     // the whole code or the whole supplier reference
    QString marca;
    QString familia;
    QString proveedor;
};

struct Consulta {
    QString sql;
    QVariantList parametros;
};

// A typed text as a LIKE pattern that finds it anywhere, its wildcard characters taken
// literally (escaped with '\').
QString Patron_Contiene(const QString& texto);

// The order of the searches: "CBarras" or "Concepto" (anything else orders by concept).
QString Columna_Orden(const QString& Orden);

// The search of the file `cat`: internal number, code (or reference), concept, supplier, price (ticket
// price, or the base with `base`) of the active currency and stock, in `Orden`; last the row's
// own key (rowid), which tells apart rows that share an internal number.
Consulta Consulta_Busqueda(const Filtros& f, bool referencia, bool base, const QString& Orden,
                           Arts::Catalogo cat = Arts::Catalogo::Arts);
// The export: every column of the matching articles.
Consulta Consulta_Exportacion(const Filtros& f, const QString& Orden, Arts::Catalogo cat = Arts::Catalogo::Arts);

struct Resultado {
    QStringList campos;
    std::vector<QStringList> filas;   // values as texts ("" for Null)
    bool ok = false;
};
// Runs a statement on "Ventas.mdb".
Resultado Ejecuta(const Consulta& c);
// Runs a statement on "Ventas.mdb" reading its rows forward-only, nothing kept: `fila` gets each
// row's values as texts ("" for Null). `campos`, when given, gets the column names. False when
// the file or the statement cannot be read.
bool Recorre(const Consulta& c, const std::function<void(QStringList& fila)>& fila, QStringList* campos = nullptr);
bool Recorre(platform::Database& db, const Consulta& c, const std::function<void(QStringList& fila)>& fila,
             QStringList* campos = nullptr);

// Deletes the one catalogue row of that key (its rowid) and nothing else. Needs the articles
// right of the logged-in seller; false without it, when no row had that key or on failure.
bool Borra_Catalogo(platform::Database& db, qint64 fila);
bool Borra_Catalogo(qint64 fila);


} // namespace LocArts
