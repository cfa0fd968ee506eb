#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// Counters of "Ventas.mdb" (table Contadores: Nombre_Form, Contador, Serie): the last number
// used per counter code and series. Receipts ("Recibos") and vouchers ("Vales") are counted by
// code alone; cash movements ("Movs") are one run of numbers for every series.
//
// Every procedure has a form on the caller's connection (the `platform::Database&` first),
// which reaches "Ventas.mdb" as its main file or attached as "ventas", and works inside the
// caller's unit of work: a number taken there is the caller's once the caller commits, and
// goes back with the caller's rollback. The form without a connection opens "Ventas.mdb" and
// is a unit of work of its own.
namespace Contadores {

// The last number of a counter in a series; 0 when none yet or when the table cannot be read.
// A missing row is added with 0 (its series left Null for "Recibos" and "Vales").
qint32 Devuelve_Ultimo(const QString& Nombre_Form, const QString& Serie);
qint32 Devuelve_Ultimo(platform::Database& db, const QString& Nombre_Form, const QString& Serie);
// Devuelve_Ultimo for several counters (code and series each) on one opening of "Ventas.mdb",
// in the order given; all 0 when it cannot be opened.
std::vector<qint32> Devuelve_Ultimos(const std::vector<std::pair<QString, QString>>& Pedidos);
std::vector<qint32> Devuelve_Ultimos(platform::Database& db, const std::vector<std::pair<QString, QString>>& Pedidos);

// Stores `Valor` as the counter (lowering as readily as raising); a row is added when missing.
// The connection form tells whether it was stored.
void Actualiza_Contador(qint32 Valor, const QString& Nombre_Form, const QString& Serie);
bool Actualiza_Contador(platform::Database& db, qint32 Valor, const QString& Nombre_Form, const QString& Serie);

// A counter as the counters window saves it.
struct Valor_Contador {
    QString Nombre_Form;
    QString Serie;
    qint32 Valor = 0;
};
// Stores every counter given, all or none, in one unit of work. False when none was stored.
bool Actualiza_Contadores(const std::vector<Valor_Contador>& Valores);

// A number typed in a counter box: its leading number rounded to the nearest whole number,
// halves to the even neighbour ("12.5" is 12, "abc" is 0); nullopt when it does not fit a
// signed 32-bit number (then nothing is stored).
std::optional<qint32> Valor_Tecleado(const QString& Texto);

// Takes the next number: the counter plus one, moved on while `enUso` says the number is already
// stored, and writes it as the new counter, all in one write transaction (or savepoint of the
// caller's), so that two tills never get the same number. nullopt when the counter cannot be
// read or written.
std::optional<qint32> Toma_Siguiente(const QString& Nombre_Form, const QString& Serie,
                                     const std::function<bool(qint32)>& enUso = {});
std::optional<qint32> Toma_Siguiente(platform::Database& db, const QString& Nombre_Form, const QString& Serie,
                                     const std::function<bool(qint32)>& enUso = {});

// Raises the counter to `Valor` when it is higher, in one write transaction (never lowers it).
// False when the counter cannot be read or written.
bool Eleva_Contador(qint32 Valor, const QString& Nombre_Form, const QString& Serie);
bool Eleva_Contador(platform::Database& db, qint32 Valor, const QString& Nombre_Form, const QString& Serie);

// Brings the counters of customer, article and supplier codes (empty series) up to the highest
// code in use (its leading number) that a counter can hold, but only while they read 0: once
// recorded, later starts read no codes. Codes beyond a counter (EAN-13 bar codes) are passed over.
void Actualiza_Nuevos();
void Actualiza_Nuevos(platform::Database& db);

// Schema steps of the start-up upgrade on an open "Ventas.mdb".
// The column Serie VARCHAR(30); false when it was there already or could not be added.
bool Anade_Columna_Serie(platform::Database& db);
// Every counter row into the empty series (follow-up of the creation of the series table).
void Vacia_Series(platform::Database& db);
// The "Movs" row (Null series) and the "Vales" row (series "") when missing.
void Asegura_Movs_Vales(platform::Database& db);
// The "Movs" rows of the empty or Null series into `Serie_Defecto`.
void Serie_Movimientos(platform::Database& db, const QString& Serie_Defecto);

} // namespace Contadores
