#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The device store: table Aparatos of "Aparatos.mdb" (owner by name, serial number, type,
// brand, model; no key). A listed device is addressed by its rowid alone. Connection forms:
// "Aparatos.mdb" on the caller's connection.
namespace Aparatos {

struct Aparato {
    qint64 rowid = 0;
    QString Cliente, NSerie, Tipo, Marca, Modelo;   // Null as ""
};

// "Aparatos.mdb" of the data folder, or nullptr (the reason in *error).
std::unique_ptr<platform::Database> Abre(QString* error = nullptr);

// The search filters: owner, brand and model begin with their text, the serial number equals
// it (letter case aside); typed wildcard characters are taken literally.
struct Filtros {
    QString Cliente, NSerie, Marca, Modelo;
    bool Vacios() const { return Cliente.isEmpty() && NSerie.isEmpty() && Marca.isEmpty() && Modelo.isEmpty(); }
};
// The devices matching the filters, in stored order; nullopt when the store cannot be read.
std::optional<std::vector<Aparato>> Localiza(platform::Database& aparatos, const Filtros& f);
std::optional<std::vector<Aparato>> Localiza(const Filtros& f);

// A save: "" when done, else the message to show (nothing written).
struct Resultado {
    bool ok = false;
    QString mensaje;
};
// Registers a new device: something besides the owner and the owner are needed, and no stored
// device of that owner may match every filled field (letter case aside). The test and the
// insert are one write transaction. Empty fields are stored as Null.
Resultado Da_De_Alta(platform::Database& aparatos, const Aparato& a);
Resultado Da_De_Alta(const Aparato& a);
// Rewrites the device of `rowid` (no duplicate test); reports a row gone meanwhile.
Resultado Modifica(platform::Database& aparatos, qint64 rowid, const Aparato& a);
Resultado Modifica(qint64 rowid, const Aparato& a);
// Deletes the device of `rowid` alone.
Resultado Elimina(platform::Database& aparatos, qint64 rowid);
Resultado Elimina(qint64 rowid);

// The one device with that serial number exactly as typed (letter case aside); nullopt when
// none, several, or the store cannot be read.
std::optional<Aparato> Busca_Por_Serie(platform::Database& aparatos, const QString& NSerie);
std::optional<Aparato> Busca_Por_Serie(const QString& NSerie);

} // namespace Aparatos
