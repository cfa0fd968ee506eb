/*
 * Keeps the list of print targets and the selected position in one object shared by the whole
 * process, and tells a single listener when they change. Llena_Destinos rebuilds the list and
 * Selecciona_Destino moves the selection; both store the new state before calling the listener,
 * which can therefore read it back at once. Inicializa_Impresora stands apart: it walks a settings
 * file and writes one line to a device.
 */
#include "shell/Impresion.h"

#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ports.h"
#include "pos/Aviso_Dispositivos.h"

namespace Principal {

namespace {

struct Destinos {
    QStringList entradas;
    int seleccionado = 0;
    std::function<void()> aviso;
};

Destinos& destinos()
{
    static Destinos d;
    return d;
}

void avisa()
{
    if (destinos().aviso)
        destinos().aviso();
}

} // namespace

QStringList Destinos_Impresion()
{
    return destinos().entradas;
}

int Destino_Seleccionado()
{
    return destinos().seleccionado;
}

QString Destino_Actual()
{
    const Destinos& d = destinos();
    // value() gives an empty text for a position outside the list, so an empty list needs no test.
    return d.entradas.value(d.seleccionado);
}

void Llena_Destinos(const QStringList& instaladas, const QString& actual)
{
    Destinos& d = destinos();
    d.entradas = QStringList{Destino_Vista_Previa, Destino_Fichero_PDF} + instaladas;
    d.seleccionado = 0;
    // The loop runs to the end, so the last of several equal names wins. The 2 skips the virtual
    // entries: with printers A and B and B current, i is 1 and the selection 3.
    for (int i = 0; i < instaladas.size(); ++i)
        if (instaladas.at(i) == actual)
            d.seleccionado = i + 2;
    avisa();
}

bool Selecciona_Destino(int indice)
{
    Destinos& d = destinos();
    if (indice < 0 || indice >= d.entradas.size())
        return false;
    // Choosing the entry already selected succeeds without calling the listener.
    if (d.seleccionado != indice) {
        d.seleccionado = indice;
        avisa();
    }
    return true;
}

bool Selecciona_Destino(const QString& texto)
{
    // A text not in the list gives -1, which the range check of the other overload refuses.
    return Selecciona_Destino(int(destinos().entradas.indexOf(texto)));
}

void Al_Cambiar_Destino(std::function<void()> aviso)
{
    // Replaces the listener set before; an empty function ends the calls.
    destinos().aviso = std::move(aviso);
}

QString Impresora_Para_Destino(int indice, const QString& texto, const QStringList& instaladas)
{
    QString elegida;
    for (const QString& nombre : instaladas) {
        const bool sirve = indice <= 1 ? nombre.toUpper().contains(QLatin1String("PDF"))
                                       : nombre == texto;
        if (sirve)
            elegida = nombre;
    }
    return elegida;
}

void Inicializa_Impresora()
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero_Local(QStringLiteral("ConfImpTicket.ini")));
    if (!lineas)
        return;
    qsizetype pos = 0;
    // Each read past the end of the file ends the walk.
    auto lee = [&](QString* linea) {
        if (pos >= lineas->size())
            return false;
        *linea = lineas->at(pos++);
        return true;
    };
    auto salta = [&](double n) {
        // The count is capped at the number of lines before the conversion, so a huge value cannot
        // overflow; a negative one skips nothing.
        if (n > 0)
            pos += qsizetype(qMin(n, double(lineas->size())));
    };
    QString linea;
    if (!lee(&linea) || !lee(&linea))
        return;
    salta(platform::textValue(linea.trimmed()));
    // The tenth line read here holds the second count. With counts 2 and 0, the mode is the
    // fifteenth line of the file and the device the sixteenth.
    for (int i = 0; i < 10; ++i)
        if (!lee(&linea))
            return;
    salta(platform::textValue(linea.trimmed()));

    QString modo;
    if (!lee(&modo) || platform::textValue(modo.trimmed()) == 1)
        return;
    QString dispositivo;
    if (!lee(&dispositivo))
        return;
    // Only the text before the first blank names the device.
    const qsizetype blanco = dispositivo.indexOf(u' ');
    if (blanco >= 0)
        dispositivo.truncate(blanco);
    if (dispositivo.isEmpty())
        return;
    platform::Port puerto;
    if (!puerto.open(Basico::Ruta_Fichero(dispositivo), platform::Port::Mode::Output)
        || !puerto.write(platform::toCp1252(modo) + "\r\n"))
        platform::aviso(puerto.errorString() + QStringLiteral("\r\n") + ConfTicket::Donde_Elegir_Impresora);
}

} // namespace Principal
