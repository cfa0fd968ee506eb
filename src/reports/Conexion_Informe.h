#pragma once
#include <QDate>

#include "foundation/conexion_guardada.h"

namespace Informes {

// "Ventas.mdb" for one report's computation over a date range, as the report windows take it:
// one connection kept from one report to the next (Basico::Conexion_Guardada), the yearly files
// of the range (and of the year before) that earlier reports attached kept attached, so that the
// next report reads the record and those files from the engine's cache. What another till or
// window saved meanwhile is read; a file deleted or put in another's place opens it again.
class Conexion_Informe {
public:
    Conexion_Informe(const QDate& Inicio, const QDate& Fin);
    Conexion_Informe(const Conexion_Informe&) = delete;
    Conexion_Informe& operator=(const Conexion_Informe&) = delete;
    explicit operator bool() const { return m_uso.db() != nullptr; }
    platform::Database& operator*() const { return *m_uso.db(); }
    platform::Database* operator->() const { return m_uso.db(); }

    // The most it keeps in memory (KiB) of "Ventas.mdb" (the record of several years) and of
    // each yearly file (the headers a report reads of a year).
    static constexpr int kCacheKiB = 32 * 1024;
    static constexpr int kCacheAnoKiB = 8 * 1024;

private:
    Basico::Uso_Conexion m_uso;
};

} // namespace Informes
