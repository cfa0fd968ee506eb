#include "promo/Ruzadurov.h"

#include "platform/files.h"
#include "platform/processes.h"

#include <QDir>
#include <QUrl>
#include <cmath>

namespace Ruzadurov {

namespace {
const QString kDireccionPorDefecto = QStringLiteral("https://www.example.com/");
}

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

QString Direccion_Web()
{
    const auto linea = platform::readFirstLine(
        platform::resolveCase(QDir(platform::programFolder()).filePath(QStringLiteral("Ruzadurov.ini"))));
    if (!linea)
        return kDireccionPorDefecto;
    QString direccion = linea->trimmed();
    const QUrl url(direccion, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return kDireccionPorDefecto;
    if (!direccion.endsWith(QLatin1Char('/')))
        direccion += QLatin1Char('/');
    return direccion;
}

QString Pagina_Asistencia()
{
    return Direccion_Web() + QStringLiteral("redirecciones/conexion_remota.html");
}

QString Pagina_Compra(const QString& carpeta)
{
    const QDir folder(carpeta.isEmpty() ? platform::programFolder() : carpeta);
    for (const QString& nombre : Productos()) {
        if (platform::programPresent(folder.filePath(nombre + QStringLiteral(".exe"))))
            return Direccion_Web() + QStringLiteral("redirecciones/comprar_") + nombre + QStringLiteral(".html");
    }
    return Direccion_Web() + QStringLiteral("index.html");
}

QPoint Posicion_Centrada_Alto(const QSize& pantalla, const QSize& ventana)
{
    const int arriba = int(std::floor((pantalla.height() - ventana.height()) / 3.0));
    const int izquierda = int(std::floor((pantalla.width() - ventana.width()) / 2.0));
    return {std::max(izquierda, 0), std::max(arriba, 0)};
}

} // namespace Ruzadurov
