#include "documents/ConfImp.h"

#include <QFile>

#include "foundation/nombre_fichero.h"
#include "foundation/rutas.h"
#include "platform/files.h"

namespace ConfImp {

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
    if (!Basico::Nombre_Fichero_Seguro(Archivo))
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
    if (punto < 0 || !Basico::Nombre_Fichero_Seguro(NombreF))
        return;
    const QString nombre = NombreF.left(punto) + Serie + QStringLiteral(".ini");
    if (!Basico::Nombre_Fichero_Seguro(Serie + QStringLiteral(".ini")) || !Basico::Nombre_Fichero_Seguro(nombre)) {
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
