#pragma once
#include <QString>

// SQL statements typed in the console and the start-up script "Auto.sql".
// Both act only on database files inside the data folder, one statement at a time, and only
// with the statements that change data or tables (INSERT, UPDATE, DELETE, CREATE, ALTER, DROP).
namespace SQL {

// Runs `Sentencia` on the database `Base` (a name in the data folder), within the bounds of the
// script's statements (Auto_Actualiza). Unless `Silencioso`,
// tells the result ("... fue ejecutado con éxito." or the error). True when it ran.
bool Ejecuta_SQL(const QString& Sentencia, const QString& Base, bool Silencioso);

// Runs "Auto.sql" of the data folder, once: the script is moved aside (or, when it cannot be,
// recorded as applied) before its first statement runs, and deleted afterwards. Each statement
// runs within the time limit (Limite_Auto_Ms), makes no value over 64 MB and takes no more than
// 512 MB of memory; one that passes a bound is stopped, its changes undone. A silent record that
// fails passes unnoticed; any other record that fails, and any record stopped by a bound, stops
// the script: the message naming its line and the lines not run is kept for Muestra_Aviso_Auto.
// Every message is kept in the data folder until answered, and the records done are noted as
// they run: a start ended on the way tells them, and runs the rest, at the next one.
void Auto_Actualiza();
// Shows the message of the scripts stopped, kept until then: the start shows it with the main
// window.
void Muestra_Aviso_Auto();

// The time each statement of the console and the script may take: the seconds on the first line of
// "Auto_Tiempo.ini" (a decimal comma or point), 5 s when missing or not above 0.
inline const QString kFicheroTiempoAuto = QStringLiteral("Auto_Tiempo.ini");
int Limite_Auto_Ms();

// The path of `Base` when it names a file inside the data folder; "" and the reason otherwise.
QString Ruta_Base_Propia(const QString& Base, QString* motivo = nullptr);

// "" when `Sentencia` is one statement of an allowed kind; otherwise the reason, in Spanish.
QString Comprueba_Sentencia(const QString& Sentencia);

} // namespace SQL
