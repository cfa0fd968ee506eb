#include "workshop/Citas.h"

namespace Citas {

QString Texto_Duracion(qint64 Minutos)
{
    const qint64 m = Minutos % 60;
    const qint64 h = (Minutos - m) / 60;
    if (h == 0)
        return QString::number(m) + QStringLiteral(" mins");
    if (m == 0)
        return QString::number(h) + u'h';
    return QString::number(h) + QStringLiteral("h y ") + QString::number(m) + QStringLiteral(" mins");
}

namespace {

// The digits of a run, kept in order, as a number (0 for none).
qint64 horasDigitos(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            digitos += c;
    return digitos.left(9).toLongLong();
}

// A duration as the linked hours read it: the digits before the first "h" are hours, the digits
// after it (all of them without an "h") minutes.
// In 64 bits: a stored duration of 2,147,483,647 minutes plus its hour passes 32.
qint64 horasLeeDuracion(const QString& texto)
{
    const qsizetype h = texto.indexOf(u'h');
    if (h < 0)
        return horasDigitos(texto);
    return horasDigitos(texto.left(h)) * 60 + horasDigitos(texto.mid(h + 1));
}

// "h:mm" as minutes from midnight; nullopt without ':'.
std::optional<qint64> horasLeeHora(const QString& texto)
{
    const qsizetype p = texto.indexOf(u':');
    if (p < 0)
        return std::nullopt;
    return horasDigitos(texto.left(p)) * 60 + horasDigitos(texto.mid(p + 1));
}

QString horasDos(qint64 n)
{
    return n < 0 ? QString::number(n) : QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

QString horasEscribe(qint64 minutos)
{
    qint64 h = minutos / 60;
    qint64 m = minutos % 60;
    if (m < 0) {
        m += 60;
        --h;
    }
    return horasDos(h) + u':' + horasDos(m);
}

} // namespace

qint32 Minutos_Duracion(const QString& Texto)
{
    const qsizetype p = Texto.indexOf(u'h');
    const qsizetype q = Texto.indexOf(QStringLiteral("min"));
    const qint32 horas = p < 0 ? 0 : horasDigitos(Texto.left(p));
    const qsizetype desde = p < 0 ? 0 : p + 1;
    const qint32 minutos = q < 0 ? 0 : horasDigitos(Texto.mid(desde, q - desde));
    return horas * 60 + minutos;
}

QStringList Horas_Lista()
{
    QStringList horas;
    for (int m = 0; m < 24 * 60; m += 5)
        horas << horasEscribe(m);
    return horas;
}

QStringList Duraciones_Lista()
{
    QStringList duraciones;
    for (int m = 0; m < 16 * 60; m += 5)
        duraciones << Texto_Duracion(m);
    return duraciones;
}

std::optional<QString> Calcula_Hora_Fin(const QString& Inicio, const QString& Duracion)
{
    const auto inicio = horasLeeHora(Inicio);
    if (!inicio)
        return std::nullopt;
    return horasEscribe(*inicio + horasLeeDuracion(Duracion));
}

std::optional<QString> Calcula_Hora_Inicio(const QString& Fin, const QString& Duracion)
{
    const auto fin = horasLeeHora(Fin);
    if (!fin)
        return std::nullopt;
    return horasEscribe(*fin - horasLeeDuracion(Duracion));
}

std::optional<QString> Calcula_Duracion(const QString& Inicio, const QString& Fin)
{
    const auto inicio = horasLeeHora(Inicio);
    const auto fin = horasLeeHora(Fin);
    if (!inicio || !fin)
        return std::nullopt;
    return Texto_Duracion(*fin - *inicio);
}

} // namespace Citas
