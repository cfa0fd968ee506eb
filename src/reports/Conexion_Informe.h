#pragma once
#include "foundation/conexion_guardada.h"

namespace Informes {

// "Ventas.mdb" for one report's computation, as the report windows take it: one connection kept
// from one report to the next with the yearly files they attached (Basico::Conexion_Guardada),
// so that the next report reads the record from the engine's cache. What another till or window
// saved meanwhile is read; a file deleted or put in another's place opens it again.
class Conexion_Informe {
public:
    Conexion_Informe();
    Conexion_Informe(const Conexion_Informe&) = delete;
    Conexion_Informe& operator=(const Conexion_Informe&) = delete;
    explicit operator bool() const { return m_uso.db() != nullptr; }
    platform::Database& operator*() const { return *m_uso.db(); }
    platform::Database* operator->() const { return m_uso.db(); }

    // The most it keeps of "Ventas.mdb" in memory (KiB): the record of several years.
    static constexpr int kCacheKiB = 32 * 1024;

private:
    Basico::Uso_Conexion m_uso;
};

} // namespace Informes
