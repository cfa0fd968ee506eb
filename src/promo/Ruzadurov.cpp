/*
 * Works out which web page each link of the promotional window opens. The buy page depends on
 * which product's program is found on disk, while the assistance page is fixed.
 */
#include "promo/Ruzadurov.h"

#include "foundation/fabricante.h"
#include "platform/files.h"
#include "platform/processes.h"

#include <QDir>

namespace Ruzadurov {

// The order decides the buy page: with both Durelna.exe and Vendaro.exe present, Durelna wins.
const QStringList& Productos()
{
    static const QStringList productos = {
        QStringLiteral("Durelna"),  QStringLiteral("Vendaro"),  QStringLiteral("Brumelta"),
        QStringLiteral("Corvelin"), QStringLiteral("VendaroM"), QStringLiteral("Pomerdi"),
        QStringLiteral("Brenquia"), QStringLiteral("Solvandi"), QStringLiteral("Marfelo"),
        QStringLiteral("Nostrela"), QStringLiteral("Gavinoro"), QStringLiteral("Feltrano"),
        QStringLiteral("Lobrenti"), QStringLiteral("Tesmarin"),
    };
    return productos;
}

QString Pagina_Asistencia()
{
    // Nothing is put between the two parts, so the base address must bring its own final slash.
    return Basico::Direccion_Web() + QStringLiteral("redirecciones/conexion_remota.html");
}

QString Pagina_Compra(const QString& carpeta)
{
    const QDir folder(carpeta.isEmpty() ? platform::programFolder() : carpeta);
    for (const QString& nombre : Productos()) {
        // One name gives both the program and its page: Vendaro.exe leads to comprar_Vendaro.html.
        if (platform::programPresent(folder.filePath(nombre + QStringLiteral(".exe"))))
            return Basico::Direccion_Web() + QStringLiteral("redirecciones/comprar_") + nombre + QStringLiteral(".html");
    }
    return Basico::Direccion_Web() + QStringLiteral("index.html");
}

} // namespace Ruzadurov
