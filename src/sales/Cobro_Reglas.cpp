/*
 * Turns the payment rows of a sale or return into checked amounts and the three slots a document
 * stores. Names and typed texts travel as parallel vectors, one index per row, and Centimos turns
 * each text into integer cents, so sums and comparisons are exact. Importes_Correctos validates
 * the rows and rewrites a return's positive texts as negative. Reparte and Calcula_Cambio take the
 * signs as they find them, so a return's rows need that rewriting first. Encaja_Huecos serves
 * Reparte when four rows must share three slots, while Propuestos_Guardado works the other way,
 * from an amount due to proposed rows.
 */
#include "sales/Cobro_Reglas.h"

#include "foundation/numero_tecleado.h"

#include <algorithm>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/FPago.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Cobro {

namespace {

// Rounds to `decimales` decimals, halves away from zero as the amount reads in decimal (Monedas):
// no tolerance, so 50.000,01 stays 5000001 cents. Far outside the money range gives 0 (the
// payment's check refuses such a row with its message).
qint64 cobroReglasRedondea(double valor, int decimales)
{
    // llround has no defined result for NaN or for values beyond qint64; within this limit two
    // decimals give at most 9e14, which fits.
    if (!std::isfinite(valor) || std::abs(valor) > 9e12)
        return 0;
    // The product may fall just short of a whole number in binary (1.15 * 100 gives
    // 114.99999999999999), so it is rounded again rather than truncated.
    return std::llround(Monedas::Redondea_Decimales(valor, decimales) * std::pow(10.0, decimales));
}

} // namespace

Formas_Pago Carga_Formas_Pago(platform::Database& db)
{
    Formas_Pago f;
    // Row number counted from 1, with 0 meaning not found; if several names match, the last one
    // wins.
    int efectivo = 0;
    for (const QString& nombre : FPago::Formas_Pago(db).value_or(QStringList())) {
        f.Nombres.push_back(nombre);
        if (nombre.trimmed() == QLatin1String("EFECTIVO"))
            efectivo = int(f.Nombres.size());
    }
    f.Nombres.push_back(kFormaVale);
    for (size_t i = 0; i < f.Nombres.size(); ++i) {
        if (!FPago::Es_Banco_Caja(FPago::Devuelve_Banco(db, f.Nombres[i])))
            continue;
        // Copied before the erase, which destroys the element.
        const QString caja = f.Nombres[i];
        f.Nombres.erase(f.Nombres.begin() + qsizetype(i));
        f.Nombres.insert(f.Nombres.begin(), caja);
        // Moving row `movida` to the front pushes down by one the rows that stood before it and
        // leaves later ones in place. With EFECTIVO in row 2 and the cash box in row 3, EFECTIVO
        // ends in row 3.
        const int movida = int(i) + 1;
        if (efectivo == movida)
            efectivo = 1;
        else if (efectivo != 0 && efectivo < movida)
            ++efectivo;
        break;
    }
    // Without an "EFECTIVO" row the notes go to row 1, the cash box's when there is one.
    f.Fila_Efectivo = efectivo > 0 ? efectivo : 1;
    return f;
}

Formas_Pago Carga_Formas_Pago()
{
    auto db = Basico::abreVentas();
    if (!db) {
        // Without the database the list still has one row, and the default Fila_Efectivo of 1
        // points at it.
        Formas_Pago f;
        f.Nombres.push_back(kFormaVale);
        return f;
    }
    return Carga_Formas_Pago(*db);
}

int Decimales_Totales()
{
    // The decimals are counted on a formatted zero: "0.00" gives 4 - 1 - 1 = 2, "0" has no point
    // and gives 0, and a longer fraction is capped at 2 because amounts are kept in cents.
    const QString cero = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, 0);
    if (cero.isEmpty())
        return 2;
    const qsizetype punto = cero.indexOf(u'.');
    if (punto < 0)
        return 0;
    return int(qMin<qsizetype>(2, cero.size() - punto - 1));
}

qint64 Centimos(const QString& texto, int decimales)
{
    const int d = qBound(0, decimales, 2);
    const qint64 n = cobroReglasRedondea(Basico::Numero_Tecleado(texto), d);
    // The rounded number is in units of the last decimal kept, so it is scaled up to cents:
    // "12.34" with one decimal gives 123, then 1230; "12.5" with none gives 13, then 1300.
    qint64 factor = 1;
    for (int i = d; i < 2; ++i)
        factor *= 10;
    return n * factor;
}

std::optional<QString> Importe_No_Numerico(const std::vector<QString>& nombres, const std::vector<QString>& textos)
{
    for (size_t i = 0; i < textos.size(); ++i)
        if (!textos[i].trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(textos[i]))
            return Basico::Texto_No_Numero(i < nombres.size() ? nombres[i].trimmed() : QStringLiteral("Importe"));
    return std::nullopt;
}

std::optional<QString> Importe_No_Valido(const std::vector<QString>& nombres, const std::vector<QString>& textos,
                                         bool desdeCero)
{
    // Every row is checked for being a number before the first range check, so a non-number in a
    // later row is reported ahead of an out-of-range amount in an earlier one.
    if (auto mensaje = Importe_No_Numerico(nombres, textos))
        return mensaje;
    for (size_t i = 0; i < textos.size(); ++i)
        if (!textos[i].trimmed().isEmpty() && !Basico::Lee_Importe_Tecleado(textos[i], desdeCero))
            return Basico::Texto_Fuera_De_Rango(i < nombres.size() ? nombres[i].trimmed() : QStringLiteral("Importe"),
                                                desdeCero);
    return std::nullopt;
}

std::optional<QString> Importes_Correctos(const std::vector<QString>& nombres, std::vector<QString>& textos,
                                          const QString& total, int decimales)
{
    const qint64 t = Centimos(total, decimales);
    // A sale takes rows from 0; a return pays out, its rows turned negative below.
    if (auto mensaje = Importe_No_Valido(nombres, textos, t >= 0))
        return mensaje;
    qint64 s = 0;
    qint64 pendiente = 0;
    for (size_t i = 0; i < textos.size(); ++i) {
        // For a total of -10.00 a typed "10" becomes "-10", while a row already negative stays.
        // The caller's texts keep this change even when a later check refuses the rows.
        if (t < 0 && Centimos(textos[i], decimales) > 0)
            textos[i] = u'-' + textos[i].trimmed();
        // Read again because the line above may have changed the sign.
        const qint64 c = Centimos(textos[i], decimales);
        s += c;
        if (i < nombres.size() && nombres[i].trimmed().compare(QLatin1String("PENDIENTE"), Qt::CaseInsensitive) == 0)
            pendiente += c;
    }
    if (!Basico::Importe_Valido(double(s) / 100.0, t >= 0))
        return Basico::Texto_Fuera_De_Rango(QStringLiteral("Total entregado"), t >= 0);
    if (t > 0 && t > s)
        return kMsgCobroBajo;
    if (t < 0 && t != s)
        return kMsgCobroDevolucion;
    // The amount left owed may not pass what the other rows leave unpaid.
    const qint64 resto = std::max<qint64>(0, t - (s - pendiente));
    if (pendiente > 0 && pendiente > resto)
        return kMsgCobroPendiente.arg(Texto_Centimos(pendiente), Texto_Centimos(resto));
    return std::nullopt;
}

QString Texto_Centimos(qint64 centimos)
{
    return Basico::Importe_SQL(double(centimos) / 100.0);
}

Cambio Calcula_Cambio(const std::vector<QString>& textos, const QString& total, int decimales)
{
    qint64 pagado = 0;
    for (const QString& t : textos)
        pagado += Centimos(t, decimales);
    const qint64 importeTotal = Centimos(total, decimales);
    Cambio c;
    c.Diferencia = pagado - importeTotal;
    if (c.Diferencia < 0) {
        c.Rotulo = QStringLiteral("Faltan:");
        c.Importe = Texto_Centimos(-c.Diferencia);
        c.Falta = true;
    } else {
        c.Rotulo = QStringLiteral("Cambio:");
        // With a total below 0 the amount stays empty, and only the caption is set.
        if (importeTotal >= 0)
            c.Importe = Texto_Centimos(c.Diferencia);
    }
    return c;
}

std::optional<Huecos> Encaja_Huecos(const std::vector<std::pair<QString, qint64>>& Partes, qint64 Total, const QString& Efectivo)
{
    const auto pendiente = [](const QString& f) { return f.trimmed().compare(QLatin1String("PENDIENTE"), Qt::CaseInsensitive) == 0; };
    const auto efectivo = [&Efectivo](const QString& f) {
        const QString n = f.trimmed();
        return n.compare(QLatin1String("Efectivo"), Qt::CaseInsensitive) == 0 || (!Efectivo.trimmed().isEmpty() && n == Efectivo.trimmed());
    };
    if (Partes.size() > 4)
        return std::nullopt;
    // Index of the part that becomes the document's method instead of taking a slot; equal to the
    // size when all parts fit in slots.
    size_t fuera = Partes.size();
    if (Partes.size() == 4) {
        qint64 suma = 0;
        for (const auto& [forma, c] : Partes)
            suma += c;
        // Cash may be left out of the slots whatever the sum, since it absorbs the change. Another
        // method needs the exact total, because only then does the remainder read back equal its
        // amount.
        const auto valida = [&](size_t k) {
            const QString& f = Partes[k].first;
            return !f.trimmed().isEmpty() && !pendiente(f) && f.trimmed() != kFormaVale && (efectivo(f) || suma == Total);
        };
        // Cash is preferred, from the first part on; failing that, the last valid method is taken.
        // Efectivo 2000, Tarjeta 1000, Vale 500 and Pendiente 500 leave Efectivo as the method and
        // the other three in slots.
        for (size_t k = 0; k < 4 && fuera == 4; ++k)
            if (efectivo(Partes[k].first) && valida(k))
                fuera = k;
        for (size_t k = 4; k-- > 0 && fuera == 4;)
            if (valida(k))
                fuera = k;
        if (fuera == 4)
            return std::nullopt;
    }
    Huecos h;
    size_t n = 0;
    for (size_t k = 0; k < Partes.size(); ++k) {
        if (k == fuera)
            continue;
        h.FPago[n] = Partes[k].first;
        h.IPago[n] = double(Partes[k].second) / 100.0;
        ++n;
    }
    h.Metodo = fuera < Partes.size() ? Partes[fuera].first : n == 1 ? h.FPago[0] : n > 1 ? QStringLiteral("Mixto") : QString();
    return h;
}

Reparto Reparte(const std::vector<QString>& nombres, const std::vector<QString>& textos, const QString& Metodo_Inicial,
                int decimales, std::optional<qint64> Total, const QString& Efectivo)
{
    Reparto r;
    r.Metodo = Metodo_Inicial;
    std::vector<std::pair<QString, qint64>> filas;
    for (size_t i = 0; i < textos.size(); ++i) {
        const qint64 c = Centimos(textos[i], decimales);
        r.Entregado += c;
        if (c == 0)
            continue;
        filas.emplace_back(i < nombres.size() ? nombres[i] : QString(), c);
        // Usados goes on counting past 3, which is how the overflow is noticed below, while the
        // slots keep the first three rows.
        if (++r.Usados > 3)
            continue;
        r.FPago[size_t(r.Usados - 1)] = filas.back().first;
        r.IPago[size_t(r.Usados - 1)] = double(c) / 100.0;
        r.Metodo = r.Usados == 1 ? filas.back().first : QStringLiteral("Mixto");
    }
    // Without a total, with five or more rows or with four that do not fit, Cabe turns false and
    // the slots hold only the first three rows, under "Mixto".
    if (r.Usados > 3) {
        const auto h = Total ? Encaja_Huecos(filas, *Total, Efectivo) : std::nullopt;
        r.Cabe = bool(h);
        if (h) {
            r.FPago = h->FPago;
            r.IPago = h->IPago;
            r.Metodo = h->Metodo;
        }
    }
    return r;
}

std::optional<size_t> Fila(const std::vector<QString>& Nombres, const QString& Forma)
{
    for (size_t i = 0; i < Nombres.size(); ++i)
        if (Nombres[i].trimmed().compare(Forma.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

std::vector<qint64> Propuestos_Guardado(const std::vector<QString>& Nombres, const std::vector<qint64>& Antes, qint64 Debido,
                                        qint64 Pendiente_Guardado, bool Puede_Deber, const QString& Efectivo)
{
    std::vector<qint64> filas(Nombres.size(), 0);
    if (Debido == 0)
        return filas;
    const auto fila = [&Nombres](const QString& forma) { return Fila(Nombres, forma); };
    qint64 suma = 0;
    const auto pendiente = fila(QStringLiteral("Pendiente"));
    if (pendiente) {
        // The bounds follow the sign of Debido: 7000 stored against 5000 due gives 5000, and 2000
        // stored against -3000 due gives 0.
        suma = std::clamp<qint64>(Pendiente_Guardado, std::min<qint64>(0, Debido), std::max<qint64>(0, Debido));
        filas[*pendiente] = suma;
    }
    if (suma == Debido)
        return filas;
    // (the voucher takes back at most what it gave: the rest goes by the other methods)
    if (const auto vale = fila(kFormaVale); vale && *vale < Antes.size() && Antes[*vale] < 0) {
        // A negative entry in Antes is what the voucher gave out. With 5000 due, 1000 of it on
        // account and -3000 before, the voucher takes 3000 and 1000 remains. When the remainder is
        // negative, min picks it whole, so a further refund goes entirely to the voucher.
        const qint64 v = std::min(Debido - suma, -Antes[*vale]);
        filas[*vale] += v;
        suma += v;
        if (suma == Debido)
            return filas;
    }
    std::optional<size_t> resto;
    // Only money still to be collected can be left owed; a remainder to give back goes to the cash
    // row.
    if (Debido - suma > 0 && pendiente && Puede_Deber)
        resto = pendiente;
    else
        resto = fila(Efectivo);
    // Added rather than assigned, as the Pendiente row may already hold the stored debt. If the
    // chosen row does not exist, the remainder is left out and the rows sum to less than Debido in
    // size.
    if (resto)
        filas[*resto] += Debido - suma;
    return filas;
}

} // namespace Cobro
