/*
 * Caches two article columns in memory and reads them again on demand. Asking for a load only sets
 * a flag; the next getter does the reading, and the other getters then share the result. The
 * getters hand out references to the cached lists themselves, so a later load changes what a kept
 * reference shows.
 */
#include "foundation/listas_articulos.h"

#include "foundation/base_ventas.h"
#include "platform/query.h"

namespace Basico {

namespace {

struct ListasArticulos {
    QStringList conceptos{QString()};
    QStringList codigos{QString(Largo_Codigo_Lista, u' ')};
    bool pendiente = false;
};

ListasArticulos& listasArticulos()
{
    static ListasArticulos listas;
    return listas;
}

// Reads both lists when a load is pending. A failure leaves them as they were.
const ListasArticulos& leeListasArticulos()
{
    ListasArticulos& l = listasArticulos();
    if (!l.pendiente)
        return l;
    // Cleared before the attempt, so a failed read is not repeated at each call, only after the
    // next Carga_Listas_Articulos.
    l.pendiente = false;
    auto db = Basico::abreVentas();
    if (!db)
        return l;
    // One read transaction: no till can change Arts between the two queries.
    platform::Transaction lectura(*db, false);
    auto conceptos = db->prepare(QStringLiteral("SELECT Concepto FROM Arts ORDER BY Concepto"));
    auto codigos = db->prepare(QStringLiteral("SELECT CBarras FROM Arts ORDER BY CBarras"));
    if (!conceptos || !codigos)
        return l;
    // Read into local lists first; the cached pair is replaced only once both are complete.
    QStringList listaConceptos{QString()};
    while (conceptos->next())
        listaConceptos << conceptos->text(0);
    QStringList listaCodigos{QString(Largo_Codigo_Lista, u' ')};
    while (codigos->next())
        listaCodigos << codigos->text(0).left(Largo_Codigo_Lista).leftJustified(Largo_Codigo_Lista, u' ');
    // A read error ends the loops just as the last row does, so without this check a cut-off list
    // would be taken as whole.
    if (conceptos->lastErrorKind() != platform::DbError::None || codigos->lastErrorKind() != platform::DbError::None)
        return l;
    l.conceptos = std::move(listaConceptos);
    l.codigos = std::move(listaCodigos);
    return l;
}

} // namespace

const QStringList& Conceptos_Articulos() { return leeListasArticulos().conceptos; }

const QStringList& Codigos_Barras_Articulos() { return leeListasArticulos().codigos; }

int Num_Articulos_Listas() { return int(leeListasArticulos().codigos.size() - 1); }

void Carga_Listas_Articulos() { listasArticulos().pendiente = true; }

} // namespace Basico
