#pragma once
#include <QString>
#include <QtGlobal>

namespace platform {
class Database;
}

namespace Universal {

// The highest number of documents of type NForm ("Ticket", "Fact"...) stored in the yearly file
// of Ano, over all series. Numero_Def when the file holds none of that type or cannot be read;
// Numero_Def - 1 when the year has no file. A type outside the known documents gives Numero_Def.
qint32 Ultimo_Numero(int Ano, const QString& NForm, qint32 Numero_Def);
// The same on an open yearly file.
qint32 Ultimo_Numero(platform::Database& ano, const QString& NForm, qint32 Numero_Def);

} // namespace Universal
