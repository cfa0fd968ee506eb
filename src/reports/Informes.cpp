/*
 * Gives the report windows their common tools: checking and writing dates, walking the yearly
 * files, running queries and formatting money. A report typically validates its two boxes with
 * Comprueba_Fechas, turns them into bound values with Rango_Fechas, and reads rows through
 * Lee_Filas inside the callback of Recorre_Anos. Years that fail are collected for
 * Aviso_No_Leidos. Formato_Importes is created per computation and keeps its own caches, while the
 * ticket flag is shared by the whole program.
 */
#include "reports/Informes.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "dialogs/Calendar.h"
#include "dialogs/Monedas.h"
#include "foundation/bases.h"
#include "foundation/rutas.h"
#include "masters/Impuestos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Informes {

namespace {

// False until Fija_Ticket is called, so the flag has to be set before a report asks Con_Ticket.
bool g_informesTicket = false;

const QString kIni = QStringLiteral("txtFechaIni");
const QString kFin = QStringLiteral("txtFechaFin");

} // namespace

QDate Lee_Fecha(const QString& texto)
{
    // Text that is no date becomes an invalid QDate, so callers need to test isValid() and nothing
    // else.
    return Calendar::Lee_Fecha(texto).value_or(QDate());
}

QString Texto_Fecha(const QDate& fecha)
{
    int y = 0, m = 0, d = 0;
    fecha.getDate(&y, &m, &d);
    // The digits below assume a four-digit year. An invalid date also leaves here, as an empty
    // string.
    if (!fecha.isValid() || y < 1 || y > 9999)
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    // Written by hand: a report writes one a row, and the format string would be read each time.
    const char16_t texto[10] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'/', char16_t(u'0' + m / 10),
                                char16_t(u'0' + m % 10), u'/', char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10),
                                char16_t(u'0' + y / 10 % 10), char16_t(u'0' + y % 10)};
    // The array has no terminator, so the length is given. For 5 March 2024 the divisions yield 0
    // 5 / 0 3 / 2 0 2 4. The cast relies on QChar and char16_t having the same layout.
    return QString(reinterpret_cast<const QChar*>(texto), 10);
}

QString Texto_Numero(qint64 numero, const char* sufijo)
{
    char texto[32];
    // The longest qint64 takes 20 characters with its sign, so 21 are enough and the conversion
    // cannot fail. At least 12 bytes then remain for the suffix, and a longer one is cut to the
    // space left.
    char* fin = std::to_chars(texto, texto + 21, numero).ptr;
    const std::size_t n = std::min<std::size_t>(std::strlen(sufijo), std::size_t(texto + sizeof texto - fin));
    std::memcpy(fin, sufijo, n);
    return QString::fromLatin1(texto, fin + n - texto);
}

QString Inicio_Mes()
{
    return QStringLiteral("01/") + platform::Clock::today().toString(QStringLiteral("MM/yyyy"));
}

QString Hoy()
{
    return Texto_Fecha(platform::Clock::today());
}

// Returns the first failure found, so the order of the tests decides which message appears and
// which box gets the focus. Emptiness is tested before validity where a window has a message for
// it, since empty text would otherwise be reported as an invalid date.
std::optional<Fallo_Fechas> Comprueba_Fechas(Comprobacion tipo, const QString& Inicio, const QString& Fin)
{
    const bool iniVacia = Inicio.trimmed().isEmpty();
    const bool finVacia = Fin.trimmed().isEmpty();
    const QDate ini = Lee_Fecha(Inicio);
    const QDate fin = Lee_Fecha(Fin);
    switch (tipo) {
    case Comprobacion::Impuestos:
        if (iniVacia || finVacia)
            return Fallo_Fechas {QStringLiteral("Han de rellenarse las dos fechas."), kIni};
        if (!ini.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha de inicio no es válida."), kIni};
        if (!fin.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha de fin no es válida."), kFin};
        return std::nullopt;
    case Comprobacion::Volumen:
    case Comprobacion::Descuentos: {
        // Both kinds share tests and messages; Descuentos returns an empty control name, which
        // leaves the focus where it was.
        const bool foco = tipo == Comprobacion::Volumen;
        if (!ini.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha inicial no es válida."), foco ? kIni : QString()};
        if (!fin.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha final no es válida."), foco ? kFin : QString()};
        return std::nullopt;
    }
    case Comprobacion::Ventas:
        if (finVacia)
            return Fallo_Fechas {QStringLiteral("Se ha de introducir la fecha final."), kFin};
        if (iniVacia)
            return Fallo_Fechas {QStringLiteral("Se ha de introducir la fecha inicial."), kIni};
        if (!ini.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha inicial no es válida."), kIni};
        if (!fin.isValid())
            return Fallo_Fechas {QStringLiteral("La fecha final no es válida."), kFin};
        // Equal dates pass, giving a report of one day. The comparison comes last because both
        // dates must be valid for it to mean anything.
        if (fin < ini)
            return Fallo_Fechas {QStringLiteral("La fecha final es menor que la inicial."), kFin};
        return std::nullopt;
    case Comprobacion::Horas:
        if (iniVacia || finVacia)
            return Fallo_Fechas {QStringLiteral("Han de rellenarse todas las fechas."), kIni};
        if (!ini.isValid() || !fin.isValid())
            return Fallo_Fechas {QStringLiteral("Alguna de las fechas no es válida."), kFin};
        return std::nullopt;
    case Comprobacion::Estadistica:
        if (iniVacia || finVacia)
            return Fallo_Fechas {QStringLiteral("Han de rellenarse las dos fechas."), kIni};
        if (!ini.isValid() || !fin.isValid())
            return Fallo_Fechas {QStringLiteral("Alguna de las fechas no es válida."), kIni};
        return std::nullopt;
    }
    return std::nullopt;
}

QString Cabecera(const QString& Titulo, bool Con_Fecha)
{
    QString texto = QStringLiteral("Vendaro - ") + Titulo;
    if (Con_Fecha)
        texto += QStringLiteral(" - ") + Hoy();
    return texto + QStringLiteral(" - Pág. ");
}

void Fija_Ticket(bool Ticket)
{
    g_informesTicket = Ticket;
}

bool Con_Ticket()
{
    return g_informesTicket;
}

QVariantList Rango_Fechas(const QDate& Inicio, const QDate& Fin)
{
    // The end is bound as the following day so that times on the last day still match: with Fin on
    // 2024-03-31 the bound is 2024-04-01, and a sale stored as 2024-03-31 18:30:00 falls inside.
    // Year-first text sorts in date order.
    return {Inicio.toString(QStringLiteral("yyyy-MM-dd")), Fin.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
}

void Recorre_Anos(platform::Database& db, int Desde, int Hasta, const std::function<bool(int ano)>& Lee,
                  QList<int>& No_Leidos)
{
    // The callback's SQL must name its tables through this alias.
    const QString alias = QStringLiteral("ano");
    for (int ano = Desde; ano <= Hasta; ++ano) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        // Checked before attaching, so that a year with no file is not reported as unreadable.
        // Failed years are appended to No_Leidos; whatever the caller had there stays.
        if (!platform::fileExists(ruta))
            continue;
        if (!db.attachKept(ruta, alias)) {
            No_Leidos << ano;
            continue;
        }
        if (!Lee(ano))
            No_Leidos << ano;
    }
}

QString Aviso_No_Leidos(const QList<int>& No_Leidos)
{
    if (No_Leidos.isEmpty())
        return QString();
    QStringList nombres;
    for (int ano : No_Leidos)
        nombres << Basico::Nombre_Base_Ano(ano);
    return QStringLiteral("No se han podido leer los ficheros anuales: %1. El informe no incluye sus datos.")
        .arg(nombres.join(QStringLiteral(", ")));
}

bool Lee_Filas(platform::Database& db, const QString& sql, const QVariantList& valores,
               const std::function<void(const platform::Query& fila)>& Fila)
{
    auto q = db.prepare(sql);
    if (!q || !q->bind(valores))
        return false;
    // Each row is handed over as it is read, so a failure halfway leaves the earlier rows already
    // delivered. A caller that sums them must drop its results on false, as Calcula_Inventario
    // does.
    while (q->next())
        Fila(*q);
    // next() stops both at the end and on an error; the error text tells the two apart.
    return q->lastError().isEmpty();
}

QStringList Lee_Lista(platform::Database& db, const QString& sql, bool Con_Vacios)
{
    QStringList l;
    Lee_Filas(db, sql, {}, [&](const platform::Query& q) {
        if (!q.isNull(0) && (Con_Vacios || !q.text(0).isEmpty()))
            l << q.text(0);
    });
    return l;
}

// m_cero is built from m_decimales, so the members must stay declared in that order. Without a
// number of decimals, amounts are written as empty text and rounded to 0.
Formato_Importes::Formato_Importes(const QString& Moneda, bool Final)
    : m_decimales(Final ? Monedas::Decimales_Final(Moneda) : Monedas::Decimales_Articulo(Moneda))
    , m_cero(m_decimales ? Monedas::Formato_Decimales(0, *m_decimales) : QString())
{
}

QString Formato_Importes::operator()(double Importe) const
{
    // Also catches -0, which is therefore written like 0.
    if (Importe == 0)
        return m_cero;
    if (!m_decimales)
        return QString();
    // NaN differs from itself, so it would never be found in the cache and each use would add an
    // entry.
    if (!std::isfinite(Importe))
        return Monedas::Formato_Decimales(Importe, *m_decimales);
    // The key is the amount before rounding, so 1.001 and 1.002 take two entries even if their
    // texts agree. The cache is filled from a const method, so one object should not be used from
    // two threads at once.
    auto it = m_escritos.constFind(Importe);
    if (it == m_escritos.cend())
        it = m_escritos.insert(Importe, Monedas::Formato_Decimales(Importe, *m_decimales));
    return *it;
}

double Formato_Importes::Redondea(double Importe) const
{
    if (!m_decimales)
        return 0;
    // (0 and -0 share a key, and a value that is no number finds none: both rounded each time)
    if (Importe == 0 || !std::isfinite(Importe))
        return Monedas::Redondea_Decimales(Importe, *m_decimales);
    auto it = m_redondeados.constFind(Importe);
    if (it == m_redondeados.cend())
        it = m_redondeados.insert(Importe, Monedas::Redondea_Decimales(Importe, *m_decimales));
    return *it;
}

QDate Fecha_Guardada(const QVariant& valor)
{
    const QString t = valor.toString();
    // The fast path picks the digits by position: "2024-03-05 10:20:00" gives 2024, 03 and 05, and
    // the time is ignored. Other shapes, and impossible days such as 2024-02-31, go on to
    // dateFromDb.
    if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        bool a = false, m = false, d = false;
        const QDate fecha(t.left(4).toInt(&a), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
        if (a && m && d && fecha.isValid())
            return fecha;
    }
    return platform::dateFromDb(valor).date();
}

double Valor_Texto(const QString& texto)
{
    QString t = texto;
    t.replace(u',', u'.');
    return platform::textValue(t);
}

double Divisor_Linea(bool Ticket, bool Iva_Incluido, double Tasa, double RecEq)
{
    if (!Ticket && !Iva_Incluido)
        return 1;
    // RecEq acts as a switch; the percentage comes from the rate. With a rate of 21 and a
    // surcharge of 5.2 the divisor is 1.262, while a ticket at 21 gives 1.21.
    const double recargo = !Ticket && RecEq != 0 ? Impuestos::Devuelve_Recargo_Segun_Iva(Tasa) : 0;
    return 1 + 0.01 * (Tasa + recargo);
}

} // namespace Informes
