/*
 * Brings the database files up to the schema that price levels need: the file NivelesP.mdb with
 * its tables and indices, then the column NivelPrec in articles, customers and the document
 * headers of the yearly files. The files are handled one after another, each connection living in
 * its own block so that it is released before the next is opened.
 */
#include "masters/NivelPrec.h"

#include "foundation/actualizacion.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"

namespace NivelPrec {

void Actualiza_Nivel_Precios()
{
    using Basico::Actualizacion;
    dbfiles::createWhole(Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb")), QString(),
                         [](platform::Database& db) {
                             // Indices come after the tables they belong to; a failure in either
                             // makes the whole step report false.
                             return Esquema::Crea_Tablas(db, Esquema::NivelesP())
                                 && Esquema::Crea_Indices(db, Esquema::Indices_NivelesP());
                         });
    {
        // The second catalogue's levels, in a file made before they had a table.
        Actualizacion niveles(QStringLiteral("NivelesP.mdb"));
        // The indices are created only after the table has just been added; a file that already
        // has it is left alone.
        if (niveles.abierta() && !niveles.db()->tableExists(QStringLiteral("NivelesPExt"))
            && niveles.crea(Esquema::NivelesP(), QStringLiteral("NivelesPExt")))
            Esquema::Crea_Indices(*niveles.db(), Esquema::Indices_NivelesP());
    }
    {
        Actualizacion ventas(QStringLiteral("Ventas.mdb"));
        ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Arts"), QStringLiteral("NivelPrec"));
        ventas.anade(Esquema::Ventas_Actual(), QStringLiteral("Clientes"), QStringLiteral("NivelPrec"));
    }
    static const char* const cabeceras[] = {"GralCompras", "GralFact", "GralPres", "GralReps",
                                            "GralAlb", "GralTicket", "GralACompra", "GralPed"};
    const int ano = platform::Clock::today().year();
    // Goes back a hundred years from the current one, both ends passed as limits: in 2024, from
    // 1924 to 2024.
    for (int a : Basico::Anos_Con_Base(ano - 100, ano)) {
        Actualizacion base(Basico::Nombre_Base_Ano(a));
        for (const char* tabla : cabeceras)
            base.anade(Esquema::Ano_Actual(), QString::fromLatin1(tabla), QStringLiteral("NivelPrec"));
        Basico::Cede();
    }
}

} // namespace NivelPrec
