#include "foundation/valores_sql.h"

#include <cmath>

namespace Basico {

namespace {

// The significant digits of a positive value (`cuantos` of them) and its decimal exponent:
// 1234.5 with 7 gives "1234500" and 3.
struct Decimal {
    QString digitos;
    int exponente = 0;
};

Decimal decimal(double valor, int cuantos)
{
    const QString e = QString::number(valor, 'e', cuantos - 1);
    const qsizetype marca = e.indexOf(u'e');
    Decimal d;
    d.digitos = e.left(1) + e.mid(2, marca - 2);
    d.exponente = e.mid(marca + 1).toInt();
    return d;
}

} // namespace

QString Importe_SQL(double Importe)
{
    if (!std::isfinite(Importe))
        return QStringLiteral("0.00");
    const double valor = std::abs(Importe);
    if (valor >= 1e15)
        return QString::number(Importe, 'f', 2);

    // Cents from the 15 significant digits: the digits up to the second decimal, plus one when
    // the next digit is 5 or more.
    const Decimal d = decimal(valor, 15);
    const int guardados = d.exponente + 3;
    qint64 centimos = 0;
    if (guardados >= d.digitos.size()) {
        centimos = d.digitos.toLongLong();
        for (int i = d.digitos.size(); i < guardados; ++i)
            centimos *= 10;
    } else if (guardados >= 0) {
        centimos = guardados > 0 ? d.digitos.left(guardados).toLongLong() : 0;
        if (d.digitos.at(guardados) >= u'5')
            ++centimos;
    }
    const QString signo = Importe < 0 && centimos > 0 ? QStringLiteral("-") : QString();
    return signo + QString::number(centimos / 100) + u'.'
        + QStringLiteral("%1").arg(centimos % 100, 2, 10, QChar(u'0'));
}

namespace {

// A number in its general form to `cifras` significant digits (see Numero_SQL).
QString numeroGeneral(double Numero, int cifras)
{
    if (!std::isfinite(Numero) || Numero == 0)
        return QStringLiteral("0");
    // A whole number of up to `cifras` digits is its own significant digits.
    if (std::abs(Numero) < std::pow(10.0, cifras) && Numero == std::trunc(Numero))
        return QString::number(qint64(Numero));
    const Decimal d = decimal(std::abs(Numero), cifras);
    if (d.exponente < -15 || d.exponente >= 15)
        return QString::number(Numero, 'G', cifras);

    QString digitos = d.digitos;
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);
    const int enteros = d.exponente + 1;
    QString texto;
    if (enteros <= 0)
        texto = QStringLiteral("0.") + QString(-enteros, u'0') + digitos;
    else if (enteros >= digitos.size())
        texto = digitos + QString(enteros - digitos.size(), u'0');
    else
        texto = digitos.left(enteros) + u'.' + digitos.mid(enteros);
    return Numero < 0 ? u'-' + texto : texto;
}

} // namespace

QString Numero_SQL(double Numero)
{
    return numeroGeneral(Numero, 7);
}

QString Numero_Exacto_SQL(double Numero)
{
    return numeroGeneral(Numero, 15);
}

QString Una_Linea(const QString& Texto)
{
    QString resultado = Texto;
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    resultado.replace(u'\r', QStringLiteral("\\n"));
    resultado.replace(u'\n', QStringLiteral("\\n"));
    return resultado;
}

QString Codifica_SQL(const QString& Texto)
{
    QString resultado = Texto;
    resultado.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    resultado.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    resultado.replace(u'\'', u'`');
    return resultado;
}

} // namespace Basico
