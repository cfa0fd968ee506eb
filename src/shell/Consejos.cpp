/*
 * Reads and writes the tip settings and fetches single tips by number. Nothing is cached: each
 * read opens its file anew.
 */
#include "shell/Consejos.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/itemfile.h"

namespace Consejos {

namespace {

// 8-bit values as kept in the settings: 0 to 255.
int byteConsejos(double valor)
{
    // Clamped before the conversion, since casting a double outside the range of int is undefined:
    // 300 gives 255, -4 gives 0.
    return valor < 0 ? 0 : valor > 255 ? 255 : int(valor);
}

} // namespace

std::optional<Ajustes> Lee_Ajustes()
{
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("confcon.txt")));
    if (!lector)
        return std::nullopt;
    Ajustes a;
    // Items are read in sequence, so these three lines must keep the order Graba_Ajustes writes.
    a.mostrar = int(lector->nextNumber());
    a.consejo = byteConsejos(lector->nextNumber());
    a.total = byteConsejos(lector->nextNumber());
    return a;
}

bool Graba_Ajustes(bool mostrar, int consejo, int total)
{
    return platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("confcon.txt")),
                                {mostrar ? QStringLiteral("1") : QStringLiteral("0"),
                                 platform::settingsNumber(consejo), platform::settingsNumber(total)});
}

std::optional<Consejo> Lee_Consejo(int n)
{
    if (n < 1)
        return std::nullopt;
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("consejos.txt")));
    if (!lector)
        return std::nullopt;
    Consejo c;
    // Earlier tips are read and overwritten just to move past them; tip 3 consumes six items.
    for (int i = 1; i <= n; ++i) {
        if (lector->atEnd())
            return std::nullopt;
        c.titulo = lector->next();
        c.texto = lector->next();
    }
    return c;
}

int Siguiente(int n, int total)
{
    // With a total of 5, 4 gives 5 and 5 gives 1; a total of 0 gives 1 for n from 0 up.
    return n + 1 > total ? 1 : n + 1;
}

} // namespace Consejos
