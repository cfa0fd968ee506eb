#pragma once
#include <QString>
#include <vector>

namespace platform {
class Database;
}

// Taxes per series: table Impuestos of "Ventas.mdb", one row per series (Serie, nomImp1, Tipo1,
// Tipo1C, nomImp2, Tipo2, Tipo2C, Retencion, NombreRet). A series without a row gets one from
// the shipped defaults "asat.ini" the first time it is asked for, and the readers answer the
// values of that row.
// The forms that take a connection work on the caller's, which reaches "Ventas.mdb" as its
// main file or attached as "ventas"; the others open "Ventas.mdb" themselves.
namespace Impu {

// Rate of tax `index` (1 or 2): the sales rate when iCorrector is 1, else the purchase rate
// (the sales rate when that is Null). 0 when unreadable.
double Devuelve_Tasa_Impuesto(const QString& Serie, int index, int iCorrector);
double Devuelve_Tasa_Impuesto(platform::Database& db, const QString& Serie, int index, int iCorrector);
// Name of tax `index`; "" when unreadable.
QString Devuelve_Nombre_Impuesto(const QString& Serie, int index);
QString Devuelve_Nombre_Impuesto(platform::Database& db, const QString& Serie, int index);
// Withholding rate; 0 when unreadable.
double Devuelve_Retencion(const QString& Serie);
double Devuelve_Retencion(platform::Database& db, const QString& Serie);
// Withholding name; "" without a row, name or column (no row is made).
QString Devuelve_Nombre_Retencion(const QString& Serie);
QString Devuelve_Nombre_Retencion(platform::Database& db, const QString& Serie);

// The row of a series from "asat.ini" (purchase rates equal to the sales rates), when the series
// has none. False when the row could not be written.
bool Crea_Impuestos_Serie(const QString& Serie);
bool Crea_Impuestos_Serie(platform::Database& db, const QString& Serie);

// The column NombreRet VARCHAR(50) when missing.
void Actualiza_Dto_Final();
void Actualiza_Dto_Final(platform::Database& db);

// Schema step of the start-up upgrade on an open "Ventas.mdb": the table when missing, then the
// purchase rates Tipo1C, Tipo2C and the withholding name NombreRet when missing.
void Crea_Tabla_Impuestos(platform::Database& db);

// One series' taxes in the editing window.
struct Entrada {
    QString Serie;
    QString nomImp1;
    double Tipo1 = 0;
    double Tipo1C = 0;
    QString nomImp2;
    double Tipo2 = 0;
    double Tipo2C = 0;
    double Retencion = 0;
    QString NombreRet;
    bool operator==(const Entrada&) const = default;
};

// Every row in table order (a Null purchase rate is the sales rate, other Nulls "" or 0).
std::vector<Entrada> Lee_Impuestos();
std::vector<Entrada> Lee_Impuestos(platform::Database& db);
// The entry of a series from its row, made from "asat.ini" first when missing.
Entrada Entrada_Serie(const QString& Serie);
Entrada Entrada_Serie(platform::Database& db, const QString& Serie);
// Rewrites the table with the entries in one transaction (the column NombreRet is added first
// when missing), then loads the current series' taxes again. False when it could not be
// written: the stored rows are kept.
bool Graba_Impuestos(const std::vector<Entrada>& entradas);
// The table's part inside the caller's unit of work (its own savepoint). The caller loads the
// taxes again (Basico::Carga_Impuestos) once it commits.
bool Graba_Impuestos(platform::Database& db, const std::vector<Entrada>& entradas);

} // namespace Impu
