/*
 * Splits hand-written layout script lines into a keyword and arguments, reads those arguments as
 * numbers, flags, colours and sizes, and works out the amount texts a script can print from a
 * document. Lee_Guion supplies the lines; argument text from Argumentos_Guion then goes by 1-based
 * index to the readers, which fall back to an empty text or 0 when it is missing. The amount
 * functions share Datos_Guion, take rates through Tasas_Vistas and format through Texto_Importe,
 * with -1 standing for any rate. Only Refresca_Parte changes that data, so amounts can be asked
 * for in any order.
 */
#include "documents/Guion.h"

#include <QFile>
#include <cmath>

#include "dialogs/ConfSep.h"
#include "dialogs/Monedas.h"
#include "documents/ConfImp.h"
#include "documents/Partes.h"
#include "foundation/conversiones.h"
#include "foundation/nombre_fichero.h"
#include "foundation/rutas.h"
#include "masters/Impuestos.h"
#include "platform/files.h"

namespace Guion {

namespace {

// Rates compare as the decimal values they are, never through single precision.
bool guionIgual(double a, double b)
{
    // The margin absorbs the binary error of parsed or computed rates, while rates such as 5.2 and
    // 5.25 stay apart.
    return std::abs(a - b) < 1e-9;
}

} // namespace

QString Devuelve_Comando_Guion(const QString& Linea)
{
    const qsizetype blanco = Linea.indexOf(u' ');
    return blanco < 0 ? QString() : Linea.left(blanco).toUpper();
}

int Busca_Separador_Guion(const QString& Linea, int Desde)
{
    // Positions from 1; the quotes are counted from position 2 to the comma.
    int comillas = 0;
    // Counting starts at the line's beginning whatever `Desde` is, so a search begun inside a
    // quoted text still knows it is inside. In `TEXTO "a,b",2` the comma at 9 has one quote before
    // it and is passed over; the one at 12 has two and is returned.
    int contadas = 1;
    for (int p = std::max(Desde + 1, 1); p <= Linea.size(); ++p) {
        if (Linea.at(p - 1) != u',')
            continue;
        for (; contadas < p; ++contadas)
            if (contadas >= 2 && Linea.at(contadas - 1) == u'"')
                ++comillas;
        if (comillas % 2 == 0)
            return p;
    }
    return 0;
}

QStringList Argumentos_Guion(const QString& Linea)
{
    // Busca_Separador_Guion from each separator on, the quotes counted once along the line.
    QStringList r;
    const int blanco = int(Linea.indexOf(u' ')) + 1;
    if (blanco == 0)
        return r;
    QString l = Linea;
    // The added comma closes the last argument, since an argument is only stored on reaching a
    // separator.
    if (!l.endsWith(u','))
        l += u',';
    int comillas = 0;
    int contadas = 1;
    int inicio = blanco;
    for (int p = inicio + 2; p <= l.size(); ++p) {
        if (l.at(p - 1) != u',')
            continue;
        for (; contadas < p; ++contadas)
            if (contadas >= 2 && l.at(contadas - 1) == u'"')
                ++comillas;
        // A quote left open keeps the count odd to the end, so nothing from that argument on is
        // stored.
        if (comillas % 2 != 0)
            continue;
        // `inicio` is the 1-based position of the previous separator, hence the 0-based index of
        // the character after it. For `TEXTO "a,b",2` the first pass has inicio 6 and p 12 and
        // takes five characters, `"a,b"`, with its quotes kept.
        r << l.mid(inicio, p - inicio - 1).trimmed();
        inicio = p;
        // Because of this skip, `1,,2` gives `1` and then `,2`: the second comma stays in the next
        // argument.
        ++p;   // the next search starts two characters after this separator
    }
    return r;
}

QString Argumento(const QStringList& a, int i)
{
    return i >= 1 && i <= a.size() ? a.at(i - 1) : QString();
}

double Numero(const QStringList& a, int i)
{
    return ConfImp::Numero(Argumento(a, i));
}

bool Marca(const QStringList& a, int i)
{
    // A value of 0.5 rounds to 0 and is false here, but true in Marca_Leida.
    return std::nearbyint(Numero(a, i)) != 0;
}

bool Marca_Leida(const QStringList& a, int i)
{
    return Numero(a, i) != 0;
}

qint64 Color_Hex(const QStringList& a, int i)
{
    // The mask keeps the low 24 bits, whereas Color_Decimal turns a value out of range into 0.
    return Basico::Hex_A_Numero(Argumento(a, i)) & 0xFFFFFF;
}

qint64 Color_Decimal(const QStringList& a, int i)
{
    const double v = std::nearbyint(Numero(a, i));
    return v >= 0 && v <= 0xFFFFFF ? qint64(v) : 0;
}

bool Posicion_Valida(double cm)
{
    return std::abs(cm) <= kPosicionMaxima;
}

bool Tamano_Valido(double puntos)
{
    return puntos >= kTamanoFuenteMinimo && puntos <= kTamanoFuenteMaximo;
}

std::optional<QStringList> Lee_Guion(const QString& Archivo, QString* error)
{
    auto falla = [&](const QString& motivo) -> std::optional<QStringList> {
        if (error)
            *error = QStringLiteral("No se puede imprimir con el guion \"%1\": %2").arg(Archivo, motivo);
        return std::nullopt;
    };
    if (!Basico::Nombre_Fichero_Seguro(Archivo))
        return falla(QStringLiteral("el nombre no es válido."));
    QFile f;
    QString rechazo;
    if (!platform::openForReading(f, Basico::Ruta_Fichero(Archivo), &rechazo))
        return falla(rechazo.isEmpty() ? QStringLiteral("no se puede leer el fichero.")
                                       : QStringLiteral("el fichero %1: se trata como un fichero dañado.").arg(rechazo));
    if (f.size() > kTamanoMaximo)
        return falla(QStringLiteral("el fichero pasa de 1 MB."));
    // One byte more than the limit is requested, so a file that grew after the size test is still
    // caught.
    const QByteArray bytes = f.read(kTamanoMaximo + 1);
    if (bytes.size() > kTamanoMaximo)
        return falla(QStringLiteral("el fichero pasa de 1 MB."));
    if (bytes.contains('\0'))
        return falla(QStringLiteral("el fichero no es de texto."));
    QString texto = platform::fromCp1252(bytes);
    // The pairs must go first: replacing lone carriage returns before them would turn each CRLF
    // into two line breaks.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    QStringList lineas = texto.split(u'\n');
    // A final line break leaves one empty element, which is dropped. An empty file therefore gives
    // an empty list, not nullopt.
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

int Cambio_Papel(const QString& Nombre_Form)
{
    const QString nombre = QStringLiteral("ConfImp") + Nombre_Form + QStringLiteral(".np");
    if (!Basico::Nombre_Fichero_Seguro(nombre))
        return 0;
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(nombre));
    if (!linea)
        return 0;
    const double v = std::nearbyint(ConfImp::Numero(linea->trimmed()));
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined.
    return std::abs(v) < 2147483647.0 ? int(v) : 0;
}

std::vector<Universal::Tasa_Totales> Tasas_Vistas(const Datos_Guion& d)
{
    // A negative count is raised to 0 before the cast; as size_t it would become huge and let
    // every rate through.
    const size_t n = std::min(d.Totales.Tasas.size(), size_t(std::max(d.Numero_Impuestos, 0)));
    return {d.Totales.Tasas.begin(), d.Totales.Tasas.begin() + qsizetype(n)};
}

bool Prueba_Tasa(const Datos_Guion& d, double r, bool Es_Recargo)
{
    if (Es_Recargo && !d.Recargo)
        return false;
    for (const Universal::Tasa_Totales& t : Tasas_Vistas(d)) {
        // Surcharge rates are not compared directly: each is derived from its tax rate, and `r` is
        // matched against the result.
        const double tasa = Es_Recargo ? Impuestos::Devuelve_Recargo_Segun_Iva(t.Tasa) : t.Tasa;
        if ((guionIgual(r, -1) || guionIgual(tasa, r)) && t.Base != 0)
            return true;
    }
    return false;
}

QString Texto_Importe(const Datos_Guion& d, double v)
{
    return ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final(d.Moneda, v));
}

double Bruto_Lineas(const Datos_Guion& d, double r)
{
    const double decimales = Monedas::Decimales_Articulo(d.Moneda).value_or(2);
    double bruto = 0;
    for (const Universal::Linea& l : d.Doc.Lineas)
        if (guionIgual(r, -1) || guionIgual(ConfImp::Numero(l[8]), r))
            bruto += Monedas::Redondea_Decimales(ConfImp::Numero(l[3]) * ConfImp::Numero(l[4]), decimales);
    return bruto;
}

QString Importe_Base(const Datos_Guion& d, double r, int Modo)
{
    // Mode 1 takes the base from the totals and stays empty when no rate matches; other modes
    // format the sum of the lines, even if none matched.
    if (Modo != 1)
        return Texto_Importe(d, Bruto_Lineas(d, r));
    QString t;
    for (const Universal::Tasa_Totales& e : Tasas_Vistas(d))
        if (guionIgual(r, -1) || guionIgual(e.Tasa, r))
            t = Texto_Importe(d, e.Base);
    return t;
}

QString Importe_Dto_Total(const Datos_Guion& d, double r)
{
    QString t;
    const double bruto = Bruto_Lineas(d, r);
    for (const Universal::Tasa_Totales& e : Tasas_Vistas(d))
        if (guionIgual(e.Tasa, r)) {
            // The discount is what separates the lines' gross from the base: 100 against 90 gives
            // 10. Rounding before the zero test keeps a tiny floating-point remainder from
            // printing as an amount.
            const double dto = Monedas::Redondea_Decimales(bruto - e.Base, Monedas::Decimales_Final(d.Moneda).value_or(2));
            t = dto == 0 ? QString() : Texto_Importe(d, dto);
        }
    return t;
}

QString Importe_Iva(const Datos_Guion& d, double r)
{
    QString t;
    double suma = 0;
    for (const Universal::Tasa_Totales& e : Tasas_Vistas(d)) {
        if (guionIgual(r, -1))
            suma += e.Iva;
        else if (guionIgual(e.Tasa, r))
            t = Texto_Importe(d, e.Iva);
    }
    // With -1 the sum is formatted once, after the loop; a single rate that is not found leaves
    // the text empty.
    return guionIgual(r, -1) ? Texto_Importe(d, suma) : t;
}

QString Importe_Recargo(const Datos_Guion& d, double r)
{
    QString t;
    double suma = 0;
    for (const Universal::Tasa_Totales& e : Tasas_Vistas(d)) {
        // `d.Recargo` is not consulted here, unlike in Prueba_Tasa.
        if (guionIgual(r, -1))
            suma += e.Recargo;
        else if (guionIgual(Impuestos::Devuelve_Recargo_Segun_Iva(e.Tasa), r))
            t = Texto_Importe(d, e.Recargo);
    }
    return guionIgual(r, -1) ? Texto_Importe(d, suma) : t;
}

void Refresca_Parte(Datos_Guion& d)
{
    const QString nombre = d.Doc.Cliente.value_or(QString());
    if (nombre.isEmpty() || nombre == d.Nombre)
        return;
    // The name is noted before the lookup, so a party that is not found keeps the old data and is
    // not searched for again on the next call.
    d.Nombre = nombre;
    const auto p = Partes::Lee_Parte(d.Doc.Nombre_Form, nombre, d.Doc.CodCli.value_or(QString()));
    if (!p)
        return;
    d.Doc.Calle = p->calle;
    d.Doc.Poblacion = p->poblacion;
    d.Doc.Provincia = p->provincia;
    d.Doc.CPostal = p->cpostal;
    d.Doc.DNI = p->dni;
    d.Doc.Tfno = p->tfno;
}

} // namespace Guion
