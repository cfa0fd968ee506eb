/*
 * Turns what a user types in a box into checked numbers, and builds the Spanish messages for a
 * text that is refused. The decimal readings start from Lee_Numero_Tecleado, which tries a quick
 * pass over a fixed buffer and then a fuller one that knows thousands groups; both end in
 * leeCifras. Money, units and discounts add their own range to that result, while counts and whole
 * numbers have digit readings of their own that never pass through a double. The functions ending
 * in De_Caja show a message on refusal; the Lee_ ones stay silent and return nullopt. No state is
 * kept between calls.
 */
#include "foundation/numero_tecleado.h"
#include "foundation/descuento_tecleado.h"

#include "platform/files.h"
#include "platform/messages.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace Basico {

namespace {

// Only the ten ASCII digits count. QChar::isDigit would also take digits of other scripts, which
// std::from_chars cannot read.
bool esDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits grouped by `marca` in threes after a first group of one to three ("1.234.567").
bool gruposDeMiles(const QString& parte, QChar marca)
{
    // An empty text splits into one empty group and is refused. So are ".234" and "1234.567",
    // whose first groups have zero and four digits.
    const QStringList grupos = parte.split(marca);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString& g = grupos.at(i);
        const bool largoBien = i == 0 ? (g.size() >= 1 && g.size() <= 3) : g.size() == 3;
        if (!largoBien)
            return false;
        for (QChar c : g)
            if (!esDigito(c))
                return false;
    }
    return true;
}

// An empty text passes, so that " ,5" is accepted with its empty whole part. Callers that need at
// least one digit test for emptiness first.
bool soloDigitos(const QString& parte)
{
    for (QChar c : parte)
        if (!esDigito(c))
            return false;
    return true;
}

// Plain ASCII digits with at most one mark, already written to `cifras` as "digits.digits".
std::optional<double> leeCifras(const char* cifras, const char* finCifras, bool negativo)
{
    double valor = 0;
    // from_chars ignores the locale, so the mark must be a point, and it takes no plus sign, so
    // the sign travels apart in `negativo`. Comparing `fin` with the end refuses a text read only
    // in part; a number too large for a double comes back as an error.
    const auto [fin, error] = std::from_chars(cifras, finCifras, valor, std::chars_format::fixed);
    if (error != std::errc() || fin != finCifras || !std::isfinite(valor))
        return std::nullopt;
    return negativo ? -valor : valor;
}

// The common forms read without building strings: an optional sign, digits and at most one
// decimal comma or point, nothing else ("12", "-3,5", "1.50"). False when the text is of another
// form; the full reading then decides.
bool leeFormaSimple(const QString& texto, std::optional<double>& valor)
{
    const qsizetype n = texto.size();
    char cifras[64];
    // Filling in missing parts adds two characters at most: "5" becomes "5.0" and ",5" becomes
    // "0.5". Texts of up to 60 characters therefore fit in the 64; longer ones go to the full
    // reading.
    if (n == 0 || n > qsizetype(sizeof cifras) - 4)
        return false;
    const QChar* c = texto.constData();
    qsizetype i = 0;
    const bool negativo = c[0] == u'-';
    if (negativo || c[0] == u'+')
        ++i;
    qsizetype escritas = 0;
    qsizetype enteras = 0;
    qsizetype decimales = 0;
    bool marca = false;
    for (; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u >= u'0' && u <= u'9') {
            cifras[escritas++] = char(u);
            ++(marca ? decimales : enteras);
        } else if ((u == u',' || u == u'.') && !marca) {
            // A second mark fails the test above, so "1.234,56" stops at its comma and goes to the
            // full reading. "1.234" ends here as 1.234, not as a thousand and more.
            marca = true;
            if (enteras == 0)
                cifras[escritas++] = '0';
            cifras[escritas++] = '.';
        } else {
            return false;
        }
    }
    if (enteras == 0 && decimales == 0)
        return false;
    if (!marca)
        cifras[escritas++] = '.';
    if (decimales == 0)
        cifras[escritas++] = '0';
    valor = leeCifras(cifras, cifras + escritas, negativo);
    return true;
}

} // namespace

std::optional<double> Lee_Numero_Tecleado(const QString& texto)
{
    std::optional<double> simple;
    if (leeFormaSimple(texto, simple))
        return simple;
    // Outer blanks go before the sign is taken off, so " -5 " is read. In "- 5" the inner blank
    // stays in front of the digit and soloDigitos refuses it.
    QString t = texto.trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.at(0) == u'-' || t.at(0) == u'+')) {
        negativo = t.at(0) == u'-';
        t.remove(0, 1);
    }
    const qsizetype comas = t.count(u',');
    const qsizetype puntos = t.count(u'.');

    QString entera = t;
    QString decimales;
    if (comas > 0 && puntos > 0) {
        // Both marks: points group thousands and one comma after them marks the decimals.
        if (comas != 1 || t.indexOf(u',') < t.lastIndexOf(u'.'))
            return std::nullopt;
        // "1.234,56" is cut at p = 5 into "1.234" and "56"; with its point removed it is read as
        // "1234.56".
        const qsizetype p = t.indexOf(u',');
        entera = t.left(p);
        decimales = t.mid(p + 1);
        if (!gruposDeMiles(entera, u'.'))
            return std::nullopt;
        entera.remove(u'.');
    } else if (comas + puntos > 1) {
        // Points used several times: thousands only ("1.234.567").
        if (comas > 0 || !gruposDeMiles(t, u'.'))
            return std::nullopt;
        entera = t;
        entera.remove(u'.');
    } else if (comas + puntos == 1) {
        const qsizetype p = comas > 0 ? t.indexOf(u',') : t.indexOf(u'.');
        entera = t.left(p);
        decimales = t.mid(p + 1);
    }
    if (entera.isEmpty() && decimales.isEmpty())
        return std::nullopt;
    if (!soloDigitos(entera) || !soloDigitos(decimales))
        return std::nullopt;

    const QString plano = (entera.isEmpty() ? QStringLiteral("0") : entera) + u'.'
        + (decimales.isEmpty() ? QStringLiteral("0") : decimales);
    // Only ASCII digits and one point by now: read as the C locale reads them, rounded to nearest.
    const QByteArray cifras = plano.toLatin1();
    return leeCifras(cifras.constData(), cifras.constData() + cifras.size(), negativo);
}

double Numero_Tecleado(const QString& texto)
{
    if (const auto valor = Lee_Numero_Tecleado(texto))
        return *valor;
    QString numero = texto;
    numero.replace(u',', u'.');
    return platform::textValue(numero);
}

QString Texto_No_Numero(const QString& campo)
{
    return QStringLiteral("«%1» no es un número válido. Escriba solo cifras, con coma decimal "
                          "si hace falta (por ejemplo, 1,10).")
        .arg(campo);
}

void Avisa_No_Numero(const QString& campo)
{
    platform::aviso(Texto_No_Numero(campo));
}

std::optional<double> Numero_De_Caja(const QString& texto, const QString& campo)
{
    const auto valor = Lee_Numero_Tecleado(texto);
    if (!valor)
        Avisa_No_Numero(campo);
    return valor;
}

bool Importe_Valido(double importe, bool desdeCero)
{
    // Both limits are included. With `desdeCero` the lower one is 0, otherwise the same maximum
    // with a minus sign.
    return std::isfinite(importe) && importe <= Importe_Maximo && importe >= (desdeCero ? 0.0 : -Importe_Maximo);
}

QString Texto_Fuera_De_Rango(const QString& campo, bool desdeCero)
{
    // The limits are written out as text, so a change to Importe_Maximo needs the same change
    // here. Both values go in one arg call, so a "%2" inside the caption is not taken for a place
    // to fill.
    return QStringLiteral("«%1» ha de estar entre %2 y 999.999,99.").arg(campo, desdeCero ? QStringLiteral("0") : QStringLiteral("-999.999,99"));
}

std::optional<double> Lee_Importe_Tecleado(const QString& texto, bool desdeCero)
{
    const auto valor = Lee_Numero_Tecleado(texto);
    if (!valor)
        return std::nullopt;
    // Rounding comes before the range test: "999999,994" becomes 999999.99 and is accepted, while
    // "999999,996" becomes 1000000 and is refused.
    const double centimos = std::round(*valor * 100) / 100;
    return Importe_Valido(centimos, desdeCero) ? std::optional<double>(centimos) : std::nullopt;
}

std::optional<double> Lee_Importe_Positivo(const QString& texto)
{
    const auto importe = Lee_Importe_Tecleado(texto, true);
    // The test sees the rounded amount: "0,004" has become 0 and gives nothing, "0,006" has become
    // 0.01 and is kept.
    return importe && *importe > 0 ? importe : std::nullopt;
}

bool Unidades_Validas(double unidades)
{
    return std::isfinite(unidades) && std::fabs(unidades) <= Unidades_Maximas;
}

std::optional<double> Lee_Unidades_Tecleadas(const QString& texto)
{
    const auto v = Lee_Numero_Tecleado(texto);
    // Units are not rounded: "1,2345" keeps its four decimals.
    return v && Unidades_Validas(*v) ? v : std::nullopt;
}

QString Texto_Unidades_No_Validas(const QString& texto)
{
    return QStringLiteral("La cantidad \"%1\" no es válida: escriba un número de hasta 999.999,99 unidades.")
        .arg(texto.trimmed());
}

QString Texto_Importe_Positivo(const QString& campo)
{
    return QStringLiteral("«%1» ha de ser mayor que 0 y de 999.999,99 como mucho.").arg(campo);
}

std::optional<double> Importe_De_Caja(const QString& texto, const QString& campo, bool desdeCero)
{
    const auto valor = Numero_De_Caja(texto, campo);
    // Numero_De_Caja has already shown its message, so this return adds none and the user sees one
    // message per refusal.
    if (!valor)
        return std::nullopt;
    const double centimos = std::round(*valor * 100) / 100;
    if (!Importe_Valido(centimos, desdeCero)) {
        platform::aviso(Texto_Fuera_De_Rango(campo, desdeCero));
        return std::nullopt;
    }
    return centimos;
}

std::optional<qint64> Lee_Cantidad_Tecleada(const QString& texto, qint64 maximo)
{
    const QString t = texto.trimmed();
    // Eighteen digits always fit in a qint64, whose maximum has nineteen. Leading zeros count
    // towards the limit, and a sign or a point fails the digit test below.
    bool ok = !t.isEmpty() && t.size() <= 18;
    for (const QChar c : t)
        ok = ok && esDigito(c);
    const qint64 valor = ok ? t.toLongLong(&ok) : 0;
    return ok && valor <= maximo ? std::optional<qint64>(valor) : std::nullopt;
}

std::optional<qint32> Lee_Numero_Documento(const QString& texto)
{
    const auto n = Lee_Cantidad_Tecleada(texto, Numero_Documento_Maximo);
    // The limit passed above is the largest qint32, so the narrowing loses nothing.
    return n ? std::optional<qint32>(qint32(*n)) : std::nullopt;
}

std::optional<qint64> Lee_Entero_Tecleado(const QString& texto)
{
    QString t = texto.trimmed();
    bool negativo = false;
    if (!t.isEmpty() && (t.at(0) == u'-' || t.at(0) == u'+')) {
        negativo = t.at(0) == u'-';
        t.remove(0, 1);
    }
    // A point can only group thousands here: "1.000" is 1000, where Lee_Numero_Tecleado reads it
    // as 1. Without points the digits need no grouping, so "1000" passes too.
    if (t.isEmpty() || (t.contains(u'.') && !gruposDeMiles(t, u'.')))
        return std::nullopt;
    t.remove(u'.');
    // The digits are counted once the points are gone, so grouping does not use up the limit. With
    // at most 18 of them, neither the conversion nor the change of sign can overflow.
    if (t.size() > 18 || !soloDigitos(t))
        return std::nullopt;
    const qint64 valor = t.toLongLong();
    return negativo ? -valor : valor;
}

QString Texto_Cantidad_No_Valida(const QString& campo, qint64 maximo)
{
    return QStringLiteral("«%1» ha de ser un número entero de 0 a %2.").arg(campo, Con_Miles(maximo));
}

QString Con_Miles(qint64 numero)
{
    // Thousands by threes, as Spanish writes them (the locale leaves the first group of four).
    QString cifras = QString::number(numero);
    // Going from right to left keeps the positions still to come unchanged: 1234567 gets points at
    // 4 and then 1, giving "1.234.567". The lower bound of 1 for negatives keeps -123456 from
    // becoming "-.123.456".
    for (qsizetype i = cifras.size() - 3; i > (cifras.startsWith(u'-') ? 1 : 0); i -= 3)
        cifras.insert(i, u'.');
    return cifras;
}

std::optional<qint64> Cantidad_De_Caja(const QString& texto, const QString& campo, qint64 maximo)
{
    const auto valor = Lee_Cantidad_Tecleada(texto, maximo);
    if (!valor)
        platform::aviso(Texto_Cantidad_No_Valida(campo, maximo));
    return valor;
}

std::optional<QString> Texto_De_Caja(const QString& texto, const QString& campo, int longitud)
{
    // The length is counted in UTF-16 units, and the text goes back untrimmed, so blanks count as
    // well.
    if (texto.size() <= longitud)
        return texto;
    platform::aviso(QStringLiteral("«%1» admite como mucho %2 caracteres y tiene %3.")
                        .arg(campo)
                        .arg(longitud)
                        .arg(texto.size()));
    return std::nullopt;
}

bool Descuento_Valido(double porcentaje)
{
    return std::isfinite(porcentaje) && porcentaje >= 0 && porcentaje <= 100;
}

std::optional<double> Lee_Descuento_Tecleado(const QString& texto)
{
    const auto valor = Lee_Numero_Tecleado(texto);
    if (!valor || !Descuento_Valido(*valor))
        return std::nullopt;
    // "-0" reads as negative zero, which passes the range test because it equals 0; this returns
    // it as plain 0.
    return *valor == 0 ? 0.0 : *valor;
}

QString Texto_Descuento_No_Valido(const QString& campo)
{
    return QStringLiteral("«%1» ha de ser un porcentaje de 0 a 100.").arg(campo);
}

} // namespace Basico
