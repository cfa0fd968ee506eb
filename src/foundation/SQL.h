#pragma once
#include <QString>

// SQL statements typed in the console and the start-up script "Auto.sql".
// Both act only on database files inside the data folder, one statement at a time, and only
// with the statements that change data or tables (INSERT, UPDATE, DELETE, CREATE, ALTER, DROP).
namespace SQL {

// Runs `Sentencia` on the database `Base` (a name in the data folder). Unless `Silencioso`,
// tells the result ("... fue ejecutado con éxito." or the error). True when it ran.
bool Ejecuta_SQL(const QString& Sentencia, const QString& Base, bool Silencioso);

// Runs "Auto.sql" of the data folder, once: the script is moved aside (or, when it cannot be,
// recorded as applied) before its first statement runs, and deleted afterwards. A silent record
// that fails passes unnoticed; any other record that fails stops the script with one message
// naming its line.
void Auto_Actualiza();

// The path of `Base` when it names a file inside the data folder; "" and the reason otherwise.
QString Ruta_Base_Propia(const QString& Base, QString* motivo = nullptr);

// "" when `Sentencia` is one statement of an allowed kind; otherwise the reason, in Spanish.
QString Comprueba_Sentencia(const QString& Sentencia);

} // namespace SQL
