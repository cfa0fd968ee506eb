/*
 * Finds and changes one line of the print layout files, and does so for the three document types
 * of sales or of purchases. Sin_Recargo picks the layouts that hide the surcharge and
 * Muestra_Recargo rewrites just those, collecting failures instead of stopping at the first. The
 * remembered answer has its own file for each side; it does not affect the other functions, so the
 * caller has to ask No_Preguntar before making the offer.
 */
#include "masters/AsistRec.h"

#include "foundation/rutas.h"
#include "platform/files.h"

namespace ConfImp {

namespace {

// Position in the file of the surcharge line, or -1 when the file has none.
qsizetype asistRecLineaRecargo(const QStringList& lineas)
{
    qsizetype i = 0;
    // The first marker counts, and blanks around it are ignored.
    for (; i < lineas.size(); ++i)
        if (lineas.at(i).trimmed() == QLatin1String("[*5*]"))
            break;
    if (i >= lineas.size())
        return -1;
    // A marker at position 10 gives position 19, so that file needs at least 20 lines; a shorter
    // one is treated as having no surcharge line.
    const qsizetype linea = i + 9;
    return linea < lineas.size() ? linea : -1;
}

} // namespace

bool Imprime_Recargo_Equivalencia(const QString& Ruta)
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(Ruta));
    // An unreadable layout counts as showing the surcharge, so Sin_Recargo leaves it out.
    if (!lineas)
        return true;
    const qsizetype linea = asistRecLineaRecargo(*lineas);
    // The test for a negative position must come first, as at() needs a valid index.
    return linea < 0 || platform::textValue(lineas->at(linea).trimmed()) != 1;
}

bool Escribe_Recargo_Equivalencia(const QString& Ruta, QString* error)
{
    const QString ruta = Basico::Ruta_Fichero(Ruta);
    auto lineas = platform::readLines(ruta);
    if (!lineas) {
        if (error)
            *error = QStringLiteral("No se pudo leer el fichero \"%1\".").arg(Ruta);
        return false;
    }
    const qsizetype linea = asistRecLineaRecargo(*lineas);
    // With no surcharge line there is nothing hidden, so this is a success and the file is not
    // rewritten.
    if (linea < 0)
        return true;
    (*lineas)[linea] = QStringLiteral("0");
    if (platform::writeLines(ruta, *lineas))
        return true;
    if (error)
        *error = platform::lastWriteError();
    return false;
}

} // namespace ConfImp

namespace AsistRec {

QList<Documento> Documentos(bool boVentas)
{
    if (boVentas)
        return {{QStringLiteral("Facturas"), QStringLiteral("ConfImpFact.ini")},
                {QStringLiteral("Albaranes"), QStringLiteral("ConfImpAlb.ini")},
                {QStringLiteral("Presupuestos"), QStringLiteral("ConfImpPres.ini")}};
    return {{QStringLiteral("Facturas de compra"), QStringLiteral("ConfImpCompras.ini")},
            {QStringLiteral("Albaranes de compra"), QStringLiteral("ConfImpACompra.ini")},
            {QStringLiteral("Pedidos"), QStringLiteral("ConfImpPed.ini")}};
}

QString Fichero_Respuesta(bool boVentas)
{
    return boVentas ? QStringLiteral("AsistRecV.ini") : QStringLiteral("AsistRecC.ini");
}

bool No_Preguntar(bool boVentas)
{
    // Without a readable first line the answer is false, so the question is still asked.
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(Fichero_Respuesta(boVentas)));
    return linea && platform::textValue(linea->trimmed()) == 1;
}

bool Graba_No_Preguntar(bool boVentas)
{
    return platform::writeLines(Basico::Ruta_Fichero(Fichero_Respuesta(boVentas)), {platform::settingsNumber(1)});
}

QList<Documento> Sin_Recargo(bool boVentas)
{
    QList<Documento> r;
    for (const Documento& d : Documentos(boVentas))
        if (!ConfImp::Imprime_Recargo_Equivalencia(d.fichero))
            r << d;
    return r;
}

QStringList Muestra_Recargo(bool boVentas)
{
    QStringList fallidos;
    // The list is complete before the first layout is rewritten, so the writes cannot affect which
    // documents are picked.
    for (const Documento& d : Sin_Recargo(boVentas)) {
        QString error;
        if (!ConfImp::Escribe_Recargo_Equivalencia(d.fichero, &error))
            fallidos << d.titulo + QStringLiteral(": ") + error;
    }
    return fallidos;
}

} // namespace AsistRec
