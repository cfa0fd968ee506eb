#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "masters/Arts_Unidad.h"

// Taxes of an article: the tax entries the card offers (rows of Tasas_Imp), the sale tax rate
// of an article and its second-hand goods flag. Connection forms: "Ventas.mdb" on the caller's
// connection.
namespace Arts {

// A row of Tasas_Imp as its entry reads: "21", "10.5", "21 + 5.2".
QString Texto_Entrada(double Tasa1, double Tasa2);

// The card's tax lists as filled from Tasas_Imp (in stored order): the entries (both lists hold
// the same), the positions chosen for sales and purchases (-1 when there is no entry), the
// caption of the sale list, whether the lists show (more than one rate) and whether the
// invitation to the tax assistant shows (one rate or none, to a seller with right 9).
struct Listas_Impuestos {
    QStringList Entradas;
    int Venta = -1;
    int Compra = -1;
    QString Titulo;
    bool Visibles = false;
    bool Invitacion = false;
};
Listas_Impuestos Rellena_Impuestos(platform::Database& db);
Listas_Impuestos Rellena_Impuestos();

// The sale tax rate of the article whose code, or else whose reference, is `C`: its ImpVenta
// read as a number; of an entry with two taxes ("21 + 5.2"), its VAT rate (21). The default
// sale rate for an empty code (without reading), a missing article, or an entry without number.
// In the second catalogue only an entry of one rate counts: "21 + 5.2" gives the default.
double Devuelve_Tasa(platform::Database& db, const QString& C, Catalogo cat = Catalogo::Arts);
// The sale rate an ImpVenta entry holds ("21 + 5.2" gives 21); nullopt when it holds no number.
std::optional<double> Tasa_Venta_Entrada(const QString& entrada);
// The default sale rate: the sales row of Tasas_Imp, 21 without one.
double Tasa_Venta_Defecto(platform::Database& db);
double Devuelve_Tasa(const QString& C, Catalogo cat = Catalogo::Arts);

// Whether the article with that code (blanks around it ignored) falls under the second-hand
// goods scheme (Rebu "1"). False for a missing article or a database that cannot be read.
bool Articulo_Es_REBU(platform::Database& db, const QString& codigo);
bool Articulo_Es_REBU(const QString& codigo);

} // namespace Arts
