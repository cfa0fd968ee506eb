#pragma once
#include <QString>
#include <functional>

// The start-up test of every database of the data folder and its rotating safety copies
// ("Ventas.001" the newest, "Ventas.002" the one before).
namespace Principal {

enum class Estado_Base {
    Sana,          // opens and reads as a sound database
    Ocupada,       // another till holds it locked: neither tested further nor copied
    Deteriorada,   // cannot be read as a database
    Ausente        // no such file
};

// The state of a database of the data folder (a bare file name). A name holding "VENTAS" in any
// letter case must also read its table Arts.
Estado_Base Estado_Base_Datos(const QString& Nombre_Base);
// True when the database is sound.
bool Verifica_Base(const QString& Nombre_Base);

// The names of the safety copies of a database: "mdb" replaced by "001" and "002" (letter case
// kept: "X.MDB" has no copy names and gives empty texts).
QString Nombre_Copia(const QString& Nombre_Base, int copia);

// Tests one database: a sound one rotates its copies; a damaged one is offered for restore from
// the newest sound copy (the damaged file is kept aside); a busy one is left alone.
void Revisa_Base(const QString& Nombre_Base);
// Revisa_Base for every "*.mdb" file of the data folder.
void Revisa_Bases();

// The start-up step: Revisa_Bases, unless another instance of the program runs on this computer.
// `otraInstancia` is the previous-instance test (platform::otherInstanceRunning by default).
void Revisa_Bases_Inicio(const std::function<bool()>& otraInstancia = {});

} // namespace Principal
