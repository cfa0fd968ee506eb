/*
 * Recognises bar codes by their first characters and cuts an amount and a concept out of them, and
 * asks a scale for its reading over a port. The layout and the scale's port are kept one value per
 * line in a settings file, so the line order is the format. The checks made for each code use a
 * held copy of the settings, while the amount, the concept and the port are read from the file at
 * each call. Each of these reads also refreshes the shared `Actuales`.
 */
#include "pos/CBarExt.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cmath>

#include "foundation/rutas.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/ports.h"
#include "pos/ConfTicket.h"

namespace CBarExt {

Valores Actuales;

namespace {

int esperaBalanzaMs = 3000;

QString rutaOCBar()
{
    return Basico::Ruta_Fichero(QStringLiteral("OCBar.ini"));
}

int enteroOCBar(const QString& linea)
{
    // Bounded before the conversion, since a double outside the range of int has no defined
    // result.
    const double v = std::rint(platform::textValue(linea.trimmed()));
    return int(qBound(-1e6, v, 1e6));
}

// The characters of the code from position `inicio` (from 1), as many as exist.
QString trozoCodigo(const QString& codigo, int inicio, int longitud)
{
    // A length below zero must stop here: mid() would take it as "all the rest". It comes up when
    // there are more decimals than total digits.
    if (inicio < 1 || longitud <= 0 || inicio > codigo.size())
        return QString();
    return codigo.mid(inicio - 1, longitud);
}

} // namespace

Valores Inicializa_Valores_Otro_Codigo()
{
    Valores v;
    const auto lineas = platform::readLines(rutaOCBar());
    if (lineas) {
        // value() gives an empty text for a line the file lacks, so a short file is still read.
        auto linea = [&](int n) { return lineas->value(n - 1); };
        v.IniImp = enteroOCBar(linea(1));
        v.LongTotImp = enteroOCBar(linea(2));
        v.DecsImp = enteroOCBar(linea(3));
        v.IniCod = enteroOCBar(linea(4));
        v.LongCod = enteroOCBar(linea(5));
        v.OConcepto = linea(6);
        v.Activa = enteroOCBar(linea(7));
        v.SecIni = lineas->size() >= 8 ? linea(8).trimmed() : QStringLiteral("25");
        v.Puerto = lineas->size() >= 9 ? linea(9) : Sin_Balanza;
    }
    Actuales = v;
    return v;
}

bool Graba_Valores(const Valores& v)
{
    // Same order as Inicializa_Valores_Otro_Codigo reads them; a change here needs the same change
    // there.
    return platform::writeLines(rutaOCBar(),
                                {QString::number(v.IniImp), QString::number(v.LongTotImp),
                                 QString::number(v.DecsImp), QString::number(v.IniCod),
                                 QString::number(v.LongCod), v.OConcepto, QString::number(v.Activa),
                                 v.SecIni, v.Puerto});
}

namespace {

// Held while the till is open (platform::SettingsHold): asked for every unknown code.
Valores valoresRetenidos()
{
    static platform::HeldSetting<Valores> retenidos {platform::HeldFrom::Files};
    const Valores v = retenidos.get(Inicializa_Valores_Otro_Codigo);
    Actuales = v;
    return v;
}

} // namespace

bool Activo_Otro_Codigo()
{
    return valoresRetenidos().Activa == 1;
}

bool Es_Codigo_Externo(const QString& OCBarras)
{
    const Valores v = valoresRetenidos();
    return v.SecIni.size() <= OCBarras.size() && OCBarras.startsWith(v.SecIni);
}

double Devuelve_Importe(const QString& OCBarras)
{
    const Valores v = Inicializa_Valores_Otro_Codigo();
    // With IniImp 8, LongTotImp 5 and DecsImp 2, "2500012012345" gives "012" from position 8 and
    // "34" from position 11, joined as "012.34".
    const QString entera = trozoCodigo(OCBarras, v.IniImp, v.LongTotImp - v.DecsImp);
    const QString decimal = trozoCodigo(OCBarras, v.IniImp + v.LongTotImp - v.DecsImp, v.DecsImp);
    return (platform::textValue(entera + u'.' + decimal));
}

QString Devuelve_Concepto(const QString& OCBarras)
{
    const Valores v = Inicializa_Valores_Otro_Codigo();
    return v.OConcepto + u' ' + trozoCodigo(OCBarras, v.IniCod, v.LongCod);
}

QString Devuelve_Puerto()
{
    const auto lineas = platform::readLines(rutaOCBar());
    Actuales.Puerto = lineas && lineas->size() >= 9 ? lineas->at(8) : Sin_Balanza;
    if (Actuales.Puerto == Sin_Balanza) {
        Actuales.Puerto.clear();
        return QString();
    }
    // Only the part before the first blank names the port; `Actuales.Puerto` keeps the whole line.
    const qsizetype blanco = Actuales.Puerto.indexOf(u' ');
    return blanco >= 0 ? Actuales.Puerto.left(blanco) : Actuales.Puerto;
}

int Espera_Balanza()
{
    return esperaBalanzaMs;
}

void Fija_Espera_Balanza(int milisegundos)
{
    esperaBalanzaMs = qMax(0, milisegundos);
}

namespace {

// The reading of the scale's answer: blanks dropped, "," as ".", digits and points kept.
QString lecturaBalanza(const QByteArray& respuesta)
{
    QString texto;
    for (const char c : respuesta) {
        if (c == ',' || c == '.')
            texto += u'.';
        else if (c >= '0' && c <= '9')
            texto += QLatin1Char(c);
    }
    // Format 'g' drops trailing zeros: an answer "1,250kg" becomes "1.250" and is returned as
    // "1.25".
    return QString::number(platform::textValue(texto), 'g', 15);
}

QString balanzaNoLeida()
{
    platform::aviso(QStringLiteral("No se ha podido leer la balanza."));
    return QString();
}

} // namespace

QString Lee_Balanza()
{
    const QString puerto = Devuelve_Puerto();
    if (puerto.isEmpty())
        return balanzaNoLeida();
    // A port takes 9600 baud, no parity, 8 bits, 1 stop bit; another name is a data-folder file.
    const auto destino = ConfTicket::Destino_Puerto(puerto);
    if (!destino)
        return balanzaNoLeida();
    // The colon is taken off first so that it is not doubled: "COM1:" becomes "COM1:9600,n,8,1".
    const QString dispositivo = platform::isPortName(puerto)
        ? QString(puerto).remove(u':') + QStringLiteral(":9600,n,8,1")
        : *destino;
    // One deadline covers both opening the port and waiting for the answer, so time spent on
    // retries is taken from the reading.
    QDeadlineTimer plazo(esperaBalanzaMs);
    // Opened once for the request and its answer: a terminal closed in between loses it.
    platform::Port port;
    // The deadline is looked at after a failed try, so the port is tried at least once even with a
    // wait of 0.
    while (!port.open(dispositivo, platform::Port::Mode::ReadWrite)) {
        if (plazo.hasExpired())
            return balanzaNoLeida();
        QThread::msleep(50);
    }
    if (!port.write(QByteArrayLiteral("$\r\n")))
        return balanzaNoLeida();
    QByteArray respuesta;
    bool terminada = false;
    while (!terminada && respuesta.size() < 2999) {
        const qint64 queda = plazo.remainingTime();
        if (queda <= 0)
            break;
        // Byte by byte, to stop right at the carriage return or "\x03" that ends the answer.
        const QByteArray trozo = port.read(1, int(queda));
        if (trozo.isEmpty()) {
            QThread::msleep(10);
            continue;
        }
        const char c = trozo.at(0);
        if (c == '\r' || c == '\x03')
            terminada = true;
        else if (c != ' ')
            respuesta += c;
    }
    port.close();
    // An answer cut short by the deadline is refused, as it could pass for a smaller weight; one
    // that filled the 2999 bytes is taken without its end mark.
    if (!terminada && respuesta.size() < 2999)
        return balanzaNoLeida();
    return lecturaBalanza(respuesta);
}

} // namespace CBarExt
