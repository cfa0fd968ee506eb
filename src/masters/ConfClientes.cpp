/*
 * Keeps the customer field definitions in a text file by line position and creates the table for
 * their values. Lee_Campos and Graba_Campos share the four-lines-per-field layout, so a change in
 * one needs the other. The count and date queries go through Lee_Campos again on each call.
 */
#include "masters/ConfClientes.h"

#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"

namespace ConfClientes {

namespace {

const QString kFicheroConfClientes = QStringLiteral("ConfClientes.ini");

bool confClientesBandera(const QString& linea)
{
    return platform::textValue(linea.trimmed()) == 1;
}

QString confClientesBanderaTexto(bool valor)
{
    return valor ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ");
}

} // namespace

std::vector<Campo> Lee_Campos()
{
    const QStringList l = platform::readLines(Basico::Ruta_Fichero(kFicheroConfClientes)).value_or(QStringList());
    std::vector<Campo> campos(10);
    for (int k = 0; k < 10; ++k) {
        campos[k].nombre = l.value(4 * k);
        campos[k].fecha = confClientesBandera(l.value(4 * k + 1));
        campos[k].avisar = confClientesBandera(l.value(4 * k + 2));
        campos[k].dias = l.value(4 * k + 3);
    }
    return campos;
}

bool Graba_Campos(const std::vector<Campo>& campos)
{
    QStringList l;
    for (size_t k = 0; k < campos.size() && k < 10; ++k)
        l << campos[k].nombre << confClientesBanderaTexto(campos[k].fecha) << confClientesBanderaTexto(campos[k].avisar)
          << campos[k].dias;
    return platform::writeLines(Basico::Ruta_Fichero(kFicheroConfClientes), l);
}

bool Crea_Tabla()
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    if (db->tableExists(QStringLiteral("ConfClientes")))
        return true;
    return db->execute(QStringLiteral("CREATE TABLE ConfClientes(Cliente VARCHAR(50), Indice INT, Valor VARCHAR(50))"));
}

int NumCamposPersonalizables()
{
    // Counts named fields wherever they stand: names at 0 and 3 give 2, so the result is no upper
    // bound for indices.
    int n = 0;
    for (const Campo& c : Lee_Campos())
        if (!c.nombre.isEmpty())
            ++n;
    return n;
}

bool EsCampoFecha(int indice)
{
    if (indice < 0 || indice > 9)
        return false;
    return Lee_Campos()[indice].fecha;
}

} // namespace ConfClientes
