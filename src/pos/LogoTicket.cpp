/*
 * Reads and writes small logo files, one value per line, in a layout that depends on the mode.
 * Loading and saving pass each number through the same conversion, so both give one textual form.
 * The single-value getters work only on a series' file and open it again on every call.
 */
#include "pos/LogoTicket.h"

#include "foundation/rutas.h"
#include "pos/ConfTicket.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace LogoTicket {

namespace {

QString rutaLogo(const QString& Serie_O_Fichero, int Modo)
{
    return Basico::Ruta_Fichero(Modo == 1 ? Fichero_Logo(Serie_O_Fichero) : Serie_O_Fichero);
}

QString numeroLogo(const QString& texto)
{
    return Basico::Numero_SQL(float(platform::textValue(texto.trimmed())));
}

// Takes n counted from 1, so the width getter's 3 reads index 2. An unreadable file gives 0, the
// same as a stored 0.
float lineaLogo(const QString& Serie, int n)
{
    const auto l = platform::readLines(rutaLogo(Serie, 1));
    return l ? float(platform::textValue(l->value(n - 1).trimmed())) : 0.0f;
}

} // namespace

QString Fichero_Logo(const QString& Serie)
{
    return ConfTicket::Fichero_Serie("LogoTicket", Serie);
}

std::optional<Logotipo> Carga_Logotipo(const QString& Serie_O_Fichero, int Modo)
{
    if (Modo != 1 && Modo != 2)
        return std::nullopt;
    const auto l = platform::readLines(rutaLogo(Serie_O_Fichero, Modo));
    if (!l)
        return std::nullopt;
    Logotipo logo;
    logo.Ruta = l->value(0);
    logo.IniX = numeroLogo(l->value(1));
    logo.Ancho = numeroLogo(l->value(2));
    // The height moves with the mode: index 3 in mode 1, index 4 in mode 2, where the vertical
    // start comes first. Graba_Logotipo must keep this order.
    if (Modo == 1) {
        logo.Alto = numeroLogo(l->value(3));
    } else {
        logo.IniY = numeroLogo(l->value(3));
        logo.Alto = numeroLogo(l->value(4));
    }
    return logo;
}

bool Graba_Logotipo(const QString& Serie_O_Fichero, int Modo, const Logotipo& logo)
{
    if (Modo != 1 && Modo != 2)
        return false;
    QStringList l {logo.Ruta, numeroLogo(logo.IniX), numeroLogo(logo.Ancho)};
    if (Modo == 2)
        l << numeroLogo(logo.IniY);
    l << numeroLogo(logo.Alto);
    return platform::writeLines(rutaLogo(Serie_O_Fichero, Modo), l);
}

QString Ruta_Logotipo(const QString& Serie)
{
    const auto l = platform::readLines(rutaLogo(Serie, 1));
    return l ? l->value(0) : QString();
}

float Inicio_Logotipo(const QString& Serie) { return lineaLogo(Serie, 2); }
float Ancho_Logotipo(const QString& Serie) { return lineaLogo(Serie, 3); }
float Alto_Logotipo(const QString& Serie) { return lineaLogo(Serie, 4); }

} // namespace LogoTicket
