/*
 * Reads and writes the shop's identity as six lines whose position alone tells which value they
 * hold. Graba flattens each value to one line so that it cannot shift the following ones, and Lee
 * takes them back in the same order through kept copies. Lineas_Datos builds the printed lines
 * from a Datos without touching the file.
 */
#include "masters/Empresa.h"

#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"

namespace Empresa {

namespace {

const QString Fichero_Empresa = QStringLiteral("Empresa.ini");

QString Empresa_Una_Linea(QString texto)
{
    // The pair goes first: replaced one by one, its two characters would leave two blanks.
    texto.replace(QLatin1String("\r\n"), QLatin1String(" "));
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto.trimmed();
}

Datos Empresa_Lee_Fichero(const QString& ruta)
{
    const auto lineas = platform::fileExists(ruta) ? platform::readLines(ruta) : std::nullopt;
    if (!lineas)
        return {};
    // A file with fewer lines gives empty values for the rest.
    const auto linea = [&](qsizetype i) { return i < lineas->size() ? lineas->at(i).trimmed() : QString(); };
    return {linea(0), linea(1), linea(2), linea(3), linea(4), linea(5)};
}

} // namespace

bool Datos::Vacia() const
{
    for (const QString* valor : {&Nombre, &NIF, &Direccion, &CP, &Poblacion, &Telefono}) {
        if (!valor->trimmed().isEmpty())
            return false;
    }
    return true;
}

Datos Lee()
{
    // Static, so that the kept copies outlast the call.
    static platform::KeptByFile<Datos> leidos;
    static platform::HeldSetting<Datos> retenidos {platform::HeldFrom::Files};
    return retenidos.get([] {
        const QString ruta = Basico::Ruta_Fichero(Fichero_Empresa);
        return leidos.get(ruta, [&] { return Empresa_Lee_Fichero(ruta); });
    });
}

bool Graba(const Datos& datos)
{
    const QStringList lineas = {Empresa_Una_Linea(datos.Nombre),    Empresa_Una_Linea(datos.NIF),
                                Empresa_Una_Linea(datos.Direccion), Empresa_Una_Linea(datos.CP),
                                Empresa_Una_Linea(datos.Poblacion), Empresa_Una_Linea(datos.Telefono)};
    return platform::writeLines(Basico::Ruta_Fichero(Fichero_Empresa), lineas);
}

QStringList Lineas_Datos(const Datos& datos)
{
    QStringList lineas;
    if (!datos.NIF.trimmed().isEmpty())
        lineas << QStringLiteral("NIF: ") + datos.NIF.trimmed();
    if (!datos.Direccion.trimmed().isEmpty())
        lineas << datos.Direccion.trimmed();
    // The outer trim removes the joining blank when one part is missing: no postcode and "Lugo"
    // gives "Lugo", and both empty give no line.
    const QString poblacion = (datos.CP.trimmed() + u' ' + datos.Poblacion.trimmed()).trimmed();
    if (!poblacion.isEmpty())
        lineas << poblacion;
    if (!datos.Telefono.trimmed().isEmpty())
        lineas << QStringLiteral("Tel.: ") + datos.Telefono.trimmed();
    return lineas;
}

} // namespace Empresa
