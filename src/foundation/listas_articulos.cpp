#include "foundation/listas_articulos.h"

#include "foundation/base_ventas.h"

namespace Basico {

QStringList Conceptos_Articulos{QString()};
QStringList Codigos_Barras_Articulos{QString(Largo_Codigo_Lista, u' ')};
int Num_Articulos_Listas = 0;

void Carga_Listas_Articulos()
{
    auto db = Basico::abreVentas();
    if (!db)
        return;
    // One read transaction: no till can change Arts between the two queries.
    platform::Transaction lectura(*db, false);
    auto conceptos = db->openRecordset(
        QStringLiteral("Select CInt, CBarras, Concepto, PVPMon1, PVPMon2 From Arts Order By Concepto"));
    if (!conceptos)
        return;
    auto codigos = db->openRecordset(QStringLiteral("Select CBarras From Arts Order By CBarras"));
    if (!codigos)
        return;

    QStringList listaConceptos{QString()};
    for (conceptos->moveFirst(); !conceptos->eof(); conceptos->moveNext())
        listaConceptos << conceptos->text(QStringLiteral("Concepto"));
    QStringList listaCodigos{QString(Largo_Codigo_Lista, u' ')};
    for (codigos->moveFirst(); !codigos->eof(); codigos->moveNext())
        listaCodigos << codigos->text(QStringLiteral("CBarras"))
                            .left(Largo_Codigo_Lista)
                            .leftJustified(Largo_Codigo_Lista, u' ');

    Conceptos_Articulos = listaConceptos;
    Codigos_Barras_Articulos = listaCodigos;
    Num_Articulos_Listas = int(listaCodigos.size() - 1);
}

} // namespace Basico
