#pragma once

// Price levels: the database "NivelesP.mdb" (the prices of levels above 1, per article) and the
// level columns of articles, customers and documents.
namespace NivelPrec {

// Schema step of the start-up upgrade: "NivelesP.mdb" (or its NivelesPExt table) when missing,
// NivelPrec in Arts and Clientes of "Ventas.mdb", and NivelPrec in the document headers of every
// yearly database from a hundred years back to the current year.
void Actualiza_Nivel_Precios();

// The number of price levels in use: the whole part of the first line of "NPrecios.ini", at
// least 1; 1 when the file is missing.
int Devuelve_Nivel_Precios();
// The default price level: the whole part of its second line, at least 1; 1 when the file or
// the line is missing. A thousand at most.
int Devuelve_Nivel_Defecto();

} // namespace NivelPrec
