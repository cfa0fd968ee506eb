#include "documents/ConfImp.h"

#include <QFile>

#include "foundation/rutas.h"
#include "platform/files.h"

namespace ConfImp {

namespace {

// A plain file name of the data folder: no folder part and no way up.
bool nombreSeguroConfImp(const QString& nombre)
{
    return !nombre.isEmpty() && !nombre.contains(u'/') && !nombre.contains(u'\\') && !nombre.contains(u':')
           && !nombre.contains(QLatin1String(".."));
}

} // namespace

QString& Fichero()
{
    static QString fichero;
    return fichero;
}

QStringList& Lineas_Conf_Impresion()
{
    static QStringList lineas;
    return lineas;
}

QString Linea_Conf_Impresion(int i)
{
    const QStringList& l = Lineas_Conf_Impresion();
    return i >= 1 && i <= l.size() ? l.at(i - 1) : QString();
}

void Lee_Configuraciones_Impresion(const QString& Archivo)
{
    if (!nombreSeguroConfImp(Archivo))
        return;
    auto lineas = platform::readLines(Basico::Ruta_Fichero(Archivo));
    if (!lineas)
        lineas = platform::readLines(Basico::Ruta_Fichero(QStringLiteral("ModeloConfImp.ini")));
    if (lineas)
        Lineas_Conf_Impresion() = *lineas;
}

void Fichero_Serie(const QString& NombreF, const QString& Serie)
{
    const int punto = NombreF.indexOf(u'.');
    if (punto < 0 || !nombreSeguroConfImp(NombreF))
        return;
    const QString nombre = NombreF.left(punto) + Serie + QStringLiteral(".ini");
    if (!nombreSeguroConfImp(Serie + QStringLiteral(".ini")) || !nombreSeguroConfImp(nombre)) {
        Fichero() = NombreF;
        return;
    }
    const QString ruta = Basico::Ruta_Fichero(nombre);
    if (!platform::fileExists(ruta)) {
        const QString base = Basico::Ruta_Fichero(NombreF);
        if (platform::fileExists(base))
            QFile::copy(base, ruta);
    }
    Fichero() = nombre;
}

} // namespace ConfImp
