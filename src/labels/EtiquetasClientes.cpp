/*
 * Keeps the two customer label layouts as text files of 17 lines and builds the address texts.
 * Reading goes through one list of 17 numbers, which the editor gets as field texts and a print
 * gets as four whole numbers; writing turns the editor's fields back into lines. A field's place
 * in the list is its line in the file, so that order must stay the same in every function here.
 */
#include "labels/EtiquetasClientes.h"

#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "labels/ConfEts.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace EtiquetasClientes {

QString Fichero_Configuracion(int tipo)
{
    return tipo == 2 ? QStringLiteral("ConfEtClis2.dll") : QStringLiteral("ConfEtClis1.dll");
}

void Prepara_Configuraciones()
{
    ConfEts::Asegura_Plantillas();
    for (int tipo : {1, 2}) {
        const QString destino = Fichero_Configuracion(tipo);
        // A layout file already there is kept, so values saved by the user are not overwritten by
        // the template.
        if (ConfEts::Existe(destino))
            continue;
        const QString plantilla = tipo == 2 ? QStringLiteral("ConfEt2.dll") : QStringLiteral("ConfEt1.dll");
        if (const auto l = platform::readLines(Basico::Ruta_Fichero(plantilla)))
            platform::writeLines(Basico::Ruta_Fichero(destino), *l);
    }
}

bool Es_Marca(int linea)
{
    return linea == 7 || linea == 12 || linea == 15;
}

QList<double> Lee_Valores(int tipo)
{
    const QStringList l = ConfEts::Lineas(Fichero_Configuracion(tipo));
    QList<double> v;
    for (int i = 0; i < 17; ++i)
        v << (i < l.size() ? ConfEts::Valor_Linea(l.at(i)) : 0.0);
    return v;
}

QStringList Carga_Configuracion(int tipo)
{
    const QList<double> v = Lee_Valores(tipo);
    QStringList campos;
    for (int i = 0; i < v.size(); ++i)
        campos << (Es_Marca(i + 1) ? QString::number(ConfEts::Entero(v.at(i)) == 1 ? 1 : 0) : Basico::Numero_SQL(v.at(i)));
    return campos;
}

bool Graba_Configuracion(int tipo, const QStringList& campos)
{
    QStringList l;
    for (int i = 0; i < 17; ++i) {
        const QString c = campos.value(i);
        // Es_Marca counts lines from 1 and the loop from 0, hence i + 1. A field beyond the end of
        // `campos` is written as an empty line.
        l << (Es_Marca(i + 1) ? ConfEts::Linea_Numero(c == QStringLiteral("1") ? 1 : 0) : c);
    }
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(Fichero_Configuracion(tipo)), l);
}

Hoja LeeEtiqueta(int tipo)
{
    const QList<double> v = Lee_Valores(tipo);
    return {ConfEts::Entero(v.at(0)), ConfEts::Entero(v.at(1)), ConfEts::Entero(v.at(4)), ConfEts::Entero(v.at(5))};
}

QString Linea_Postal(const QString& cpostal, const QString& poblacion, const QString& provincia)
{
    QStringList partes;
    for (const QString& p : {cpostal, poblacion == provincia ? QString() : poblacion, provincia})
        if (!p.isEmpty())
            partes << p;
    return partes.join(QStringLiteral(" - "));
}

Direccion Lee_Direccion(platform::Database& ventas, const QString& nombre)
{
    Direccion d;
    d.Nombre = nombre;
    auto q = ventas.prepare(QStringLiteral("SELECT Calle, [Población], CPostal, Provincia FROM Clientes WHERE Nombre = ?"));
    // A failed query ends like an unknown customer: the name alone, with Calle nullopt.
    if (!q || !q->bind({nombre}) || !q->next())
        return d;
    if (!q->isNull(0))
        d.Calle = q->text(0);
    d.Linea_Postal = Linea_Postal(q->text(2), q->text(1), q->text(3));
    return d;
}

} // namespace EtiquetasClientes
