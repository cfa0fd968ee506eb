#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/database.h"

namespace Basico {

// A connection to "Ventas.mdb" kept from one use to the next while it reaches the same files:
// the data folder's "Ventas.mdb" and every file it keeps attached are still the files they were
// (one deleted or another put in its place, and it is opened again). The schema is read once,
// its statements stay prepared and the engine's cache warm. It holds no lock between uses: each
// statement or transaction of a use starts by reading the file's change counter, so what another
// connection wrote since is read.
class Conexion_Guardada {
public:
    // Alias and path of files to attach, in that order.
    using Ficheros = std::vector<std::pair<QString, QString>>;

    // The most the connection keeps in memory (KiB, > 0) of "Ventas.mdb" and of each file a use
    // attaches; the engine's default otherwise.
    explicit Conexion_Guardada(int cacheKiB = 0, int cacheUnidosKiB = 0);
    ~Conexion_Guardada();
    Conexion_Guardada(const Conexion_Guardada&) = delete;
    Conexion_Guardada& operator=(const Conexion_Guardada&) = delete;

    // The connection for a use, or nullptr when the files cannot be opened. With `ficheros` it
    // has exactly those attached. Without, it keeps attached of what earlier uses attached the
    // files of `conservar` alone (the engine joins few files at once): the use attaches what else
    // it reads. A use inside another gets a connection of its own in `propia`.
    platform::Database* toma(const Ficheros* ficheros, std::unique_ptr<platform::Database>& propia,
                             const QStringList& conservar = {});
    // The end of a use. Kept only when it ended well, outside a transaction and, for one that
    // named its files, with just those attached.
    void deja(bool bien);
    void suelta();

private:
    struct Unido {
        QString nombre, fichero;
        quint64 device = 0, inode = 0;
        bool operator==(const Unido&) const = default;
    };
    std::unique_ptr<platform::Database> abre(const Ficheros& ficheros) const;
    // The files the connection reaches now, main first, each with the mark it has now.
    std::vector<Unido> unidos() const;
    // Whether the same files are attached and each is still the file it was.
    bool vigente(const std::vector<Unido>& ahora) const;
    // Detaches the files attached that are none of `conservar`.
    bool conservaSolo(const QStringList& conservar);

    int m_cacheKiB, m_cacheUnidosKiB;
    std::unique_ptr<platform::Database> m_db;
    QString m_ventas;
    std::optional<Ficheros> m_ficheros;
    std::vector<Unido> m_unidos;
    bool m_enUso = false;
};

// One use of a kept connection, given back when it goes: kept for the next use only once `bien`.
class Uso_Conexion {
public:
    explicit Uso_Conexion(Conexion_Guardada& conexion) : m_conexion(conexion) {}
    ~Uso_Conexion();
    Uso_Conexion(const Uso_Conexion&) = delete;
    Uso_Conexion& operator=(const Uso_Conexion&) = delete;
    // Conexion_Guardada::toma, once a use.
    platform::Database* toma(const Conexion_Guardada::Ficheros* ficheros = nullptr, const QStringList& conservar = {});
    platform::Database* db() const { return m_db; }
    bool bien = false;

private:
    Conexion_Guardada& m_conexion;
    platform::Database* m_db = nullptr;
    std::unique_ptr<platform::Database> m_propia;
};

} // namespace Basico
