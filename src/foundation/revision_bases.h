#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// The start-up test of every database of the data folder and its rotating safety copies
// ("Ventas.001" the newest, "Ventas.002" the one before).
namespace Principal {

enum class Estado_Base {
    Sana,          // opens and reads as a sound database
    Ocupada,       // another till holds it locked: neither tested further nor copied
    Deteriorada,   // cannot be read as a database: its own check, or no regular file in its place
    Ausente,       // no such file
    Inaccesible    // cannot be opened for another reason (its journal is no file, a permission):
                   // not damaged, never restored
};

// The state of a database of the data folder (a bare file name): it must pass the quick
// integrity check and hold the base tables of its kind (an empty or cut file is damaged). A
// name holding "VENTAS" in any letter case must also read its table Arts.
Estado_Base Estado_Base_Datos(const QString& Nombre_Base);
// True when the database is sound.
bool Verifica_Base(const QString& Nombre_Base);

// The names of the safety copies of a database: "mdb" replaced by "001" and "002" (letter case
// kept: "X.MDB" has no copy names and gives empty texts).
QString Nombre_Copia(const QString& Nombre_Base, int copia);

// Tests one database: a sound one rotates its copies; a damaged one, or one with fewer tables
// than its newest copy, is offered for restore from the newest sound copy (the damaged file is
// kept aside, No the proposed answer); a busy one is left alone; one that cannot be opened for
// another reason is told with that reason.
void Revisa_Base(const QString& Nombre_Base);
// Revisa_Base for every "*.mdb" file of the data folder. A database unchanged (same file, size,
// time and change counter) since the copy this check last made of it, beside that same copy, is
// neither checked nor copied again.
void Revisa_Bases();
// When "Ventas.mdb" is missing, offers its copies as for a damaged one (told as missing), the
// newest first: a copy that is not sound, or that could not be put in place, is passed over for
// the next. Gives the copies passed over so.
QStringList Revisa_Ventas_Ausente();
// The same for any database of the data folder (the current year's file).
QStringList Revisa_Base_Ausente(const QString& Nombre_Base);
// Puts the copy `Copia` (a bare name: "dll.spa", "Ventas.001") in place of the database,
// byte for byte, once it reads as a sound database of that kind; whatever held the name is kept
// aside, and the journals beside the name are set aside (named) before the engine may open it.
// False, with the cause in `Motivo`, when it could not.
bool Restaura_Copia(const QString& Nombre_Base, const QString& Copia, QString* Motivo = nullptr);
// True when a check of this program found the database damaged and it was not restored since:
// its exit copy must not be made from it.
bool Hallada_Deteriorada(const QString& Nombre_Base);

// Before the login: what the start writes into before the main window shows is checked before
// it writes, in "Ventas.mdb" and in each yearly file the upgrade opens (the tables it writes and
// their indexes, with the schema and the base tables; the whole file when the upgrade will change
// its layout). A file that fails goes at once to its restore offer, so that a restore declined
// finds it as it was. A file unchanged since the copy the last check made of it is not read
// again; the whole check of what changed is its copy's, once the main window shows. `avance`
// (files done, files) tells how far it got.
void Revisa_Bases_Antes_Del_Acceso(const std::function<void(int, int)>& avance = {});

// The check and safety copy of every database changed since its last copy, made to run in a
// background thread while the tills sell: no message, and no lock held longer than a moment.
// Each changed database is copied as one state, in short steps, to a hidden file beside its
// copies, and that copy is checked (quick check, base tables, not fewer tables than the newest
// copy): only a sound copy becomes ".001", the former ".001" becoming ".002", and at every
// moment both names hold a whole file, so that a copy cut short leaves them as they were.
// `detener`, asked between files, ends it early. Gives the names of the databases found
// damaged, for Ofrece_Restaurar on the main thread. A damaged database this session already
// offered, whose restore was declined or had no sound copy, is left out: used as it is, neither
// copied nor offered again.
QStringList Copia_Bases_Cambiadas(const std::function<bool()>& detener = {});
// A damaged database: its restore from the newest sound copy is offered, or the user is told
// that there is none.
void Ofrece_Restaurar(const QString& Nombre_Base);
// Runs `escribe`, a write of the program's own log to the database `Nombre_Base` (the openings
// and closings of the program) that its safety copy need not hold: a database unchanged since its
// last copy stays so for this write alone, when nothing else wrote it meanwhile, and is not copied
// again for it. `escribe` tells whether it wrote.
void Escritura_Propia(const QString& Nombre_Base, const std::function<bool()>& escribe);
// Test seam: the pages the checks read from each file (lower-case name) since the last call: before
// the login, and in the background (the database as it is copied, and the copy as it is checked).
struct Lecturas_Revision {
    QHash<QString, qint64> antes;
    QHash<QString, qint64> copiada;
    QHash<QString, qint64> comprobada;
};
Lecturas_Revision Toma_Lecturas_Revision();
// Test seam: called at the steps of a background copy ("copiada": the copy made, nothing
// replaced; "rotada": ".002" replaced, ".001" not yet).
void Pausa_Copia_En_Pruebas(std::function<void(const char* paso)> pausa);

// The start-up step: Revisa_Bases, unless another program holds the data folder
// (platform::DataFolderAlone); `otraInstancia`, when given, replaces that test.
void Revisa_Bases_Inicio(const std::function<bool()>& otraInstancia = {});

} // namespace Principal
