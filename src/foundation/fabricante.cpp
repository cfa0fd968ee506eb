/*
 * Works out the web address and hands pages to the desktop's browser. The address is read from the
 * file at each call, so a changed file takes effect without a restart.
 */
#include "foundation/fabricante.h"

#include <QDir>
#include <QUrl>

#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Basico {

namespace {
const QString kDireccionPorDefecto = QStringLiteral("https://www.example.com/");
}

QString Direccion_Web()
{
    const auto linea = platform::readFirstLine(platform::programFile(QStringLiteral("Ruzadurov.ini")));
    if (!linea)
        return kDireccionPorDefecto;
    QString direccion = linea->trimmed();
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    // A line without a scheme in front parses as a path with an empty host, so it falls back to
    // the default address.
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return kDireccionPorDefecto;
    // Matches the ending of the default address, so a page name can be appended to either.
    if (!direccion.endsWith(QLatin1Char('/')))
        direccion += QLatin1Char('/');
    return direccion;
}

QString No_Abre_Pagina(const QString& direccion)
{
    return QStringLiteral("No se ha podido abrir la página %1. Compruebe que hay un navegador de internet instalado.")
        .arg(direccion);
}

bool Abre_Pagina(const QString& direccion)
{
    if (platform::openDocument(direccion))
        return true;
    platform::aviso(No_Abre_Pagina(direccion));
    return false;
}

} // namespace Basico
