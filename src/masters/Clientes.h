#pragma once

// The customer file (table Clientes of "Ventas.mdb").
namespace Clientes {

// Schema step of the start-up upgrade: FNac, FAlta and FacturarA in Clientes, then FacturarA in
// the document headers of every yearly database from ten years ahead down to a thousand back;
// then CodFacturarA beside them, filled where exactly one customer bears the FacturarA name.
void Actualiza_Otros();

} // namespace Clientes
