#pragma once
#include <QString>
#include <QStringList>

// The lists of all article descriptions and bar codes that fill the pick lists. They are read
// when first needed after a Carga_Listas_Articulos (not at start), forward-only through the
// indexes of both columns, so no whole-table sort runs.
namespace Basico {

// Entries 1 to Num_Articulos_Listas(): every `Concepto` of `Arts` in its text order ("" for a
// Null); entry 0 is empty and not used.
const QStringList& Conceptos_Articulos();
// Entries 1 to Num_Articulos_Listas(): every `CBarras` of `Arts` in its text order, each in
// exactly 25 characters (cut, or filled with blanks); entry 0 is not used.
const QStringList& Codigos_Barras_Articulos();
int Num_Articulos_Listas();

constexpr int Largo_Codigo_Lista = 25;

// The lists are to be read again from "Ventas.mdb" (at start, and when the article cards close):
// the next of the three calls above reads them. Both are read in one snapshot of the table, so
// they hold the same number of entries; when the database or the table cannot be read the lists
// and the count stay as they were.
void Carga_Listas_Articulos();

} // namespace Basico
