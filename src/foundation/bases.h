#pragma once
#include <QString>

namespace platform {
class Database;
}

// The database files of the data folder: the first start's files, the yearly databases, the
// small databases, the new-year check and the first data year.
namespace Basico {

enum class Resultado_Creacion {
    Creada,    // made by this call, whole
    Existia,   // a file of that name was there (or another till made it at the same moment)
    Fallida    // nothing made (no template, folder not writable...); the next use tries again
};

// "Blanco.mdb" (the empty template) and "Ventas.mdb" when missing, so that the program starts on
// an empty folder. Run at start after the copy of "dll.spa" and before the schema upgrade.
// "Ventas.mdb" is made at the current layout with its indexes and the rows the upgrade's steps
// give a new file (default series, cash box and pending banks and payment methods, movements and
// vouchers counters, tax names and rates of "asat.ini"), in one transaction: the upgrade then
// finds nothing to do in it.
// When they cannot be made (a read-only folder, a full disk) the user is told the cause and the
// result is false.
bool Prepara_Instalacion();

// The file name of a year's database: the year in four digits and ".mdb" (999 gives "0999.mdb").
QString Nombre_Base_Ano(int Ano);

// Makes the database of a year from the template "blanco.mdb" with the whole current layout,
// when no file of that name exists. The file appears whole or not at all; the current year's
// carries the new year's question taken by this till (Atiende_Ano_Nuevo).
Resultado_Creacion Crea_Base_Ano(int Ano);
// Crea_Base_Ano with the year of today's date.
Resultado_Creacion Crea_Base_Ano_Actual();

// Start-up check: the current year's database (offered from its copies when lost, else
// created; the new year's question through Atiende_Ano_Nuevo), "CPostal.mdb" and
// "Aparatos.mdb", each created when missing.
void Comprueba_Bases();
// The new year's question ("¿Desea inicializar los contadores a cero?"), asked once per shop by
// the till that first meets the year, at a start or at a save: the current year's file is made
// holding the question, taken by this till (Crea_Base_Ano), and the question goes when it is
// answered, with the counters' reset in the same unit of work. A till whose question is left (its
// process gone, or 30 minutes for another computer's) is taken over. False, with `Aviso` telling
// why, while another till is asking: the caller takes no number of the new year until then.
// Each year is looked at until it is settled, then never again by this program. `Recien` is
// true on the call that first finds settled a year whose counters were reset at its question (by
// this till or another; the emptied question table stays in the year's file, a declined one
// goes): a number shown before then may come from the counters before their reset.
bool Atiende_Ano_Nuevo(QString* Aviso = nullptr, bool* Recien = nullptr);
// The counters back to zero at a new year, in one unit of work on the caller's connection to
// "Ventas.mdb" with the new year's database attached as "ano". None hands out a number already
// in use: the counters of article, customer and supplier codes start again from the highest code
// in use, and those of the year's records from the highest number in the new year's file. False
// when they could not be reset: none is then changed.
bool Inicializa_Contadores(platform::Database& db);
Resultado_Creacion Crea_CPostal();
Resultado_Creacion Crea_Aparatos();

// The first year of the unbroken run of yearly databases that ends with the current year (the
// current year itself when its file is missing).
int Primer_Ano_Bases();

} // namespace Basico
