// The upgrade: a "Ventas.mdb" without the record gets it from the stored sale documents, as the
// days read them before (Cobros_Registro::Actualiza_Registro).
#include "sales/Cobros_Registro.h"

#include <QHash>
#include <QSet>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>

#include "dialogs/Monedas.h"
#include "dialogs/Monedas_Fichero.h"
#include "foundation/actualizacion.h"
#include "foundation/avisos_pendientes.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "masters/FPago.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/query.h"
#include "sales/Cobro_Reglas.h"
#include "sales/Cobros_Registro_Interno.h"
#include "sales/Documento_Enviado.h"
#include "sales/Saldos_Cierre.h"
#include "sales/Vales_Canje.h"

namespace Cobros_Registro {

CobrosMonedas cobrosMonedasTienda()
{
    CobrosMonedas m;
    if (const auto v = Monedas::Lee_Valores()) {
        m.segunda = v->Activa == QLatin1String("2");
        m.cambio = v->Cambio;
        m.leidas = true;
    }
    return m;
}

namespace {

// The links of the sources of one yearly file to the documents holding their sale: every
// one (also a ticket passed into a delivery note, which the days read before counted on its own,
// and a sale passed into a quote or a repair order, which holds it for the document made of it),
// each naming a document of its own year first, then of the next (a link stored without a year).
// A quote's own link is not followed: a document the version before made of one counted its sale
// again, and keeps it so.
bool cobrosSiembraPasos(platform::Database& db, const QString& alias, int ano)
{
    // The date of a document in a year (nullopt: not there), each looked up once.
    QHash<QString, std::optional<QDate>> fechas;
    const auto fecha = [&db, &fechas](int a, const QString& tipo, qint64 numero, const QString& serie) -> std::optional<QDate> {
        const QString clave = QString::number(a) + u'\x1f' + tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
        if (const auto it = fechas.constFind(clave); it != fechas.cend())
            return *it;
        std::optional<QDate> f;
        const auto otro = Cierres::Alias_Ano(db, a);
        if (otro && !otro->isEmpty()) {
            auto q = db.prepare(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                    .arg(*otro, tipo));
            if (q && q->bind({numero, serie}) && q->next())
                f = platform::dateFromDb(q->value(0)).date();
        }
        fechas.insert(clave, f);
        return f;
    };
    // The sign of a stored document's payable (0 when not there).
    const auto signo = [&db](int a, const QString& tipo, qint64 numero, const QString& serie) {
        const auto otro = Cierres::Alias_Ano(db, a);
        if (!otro || otro->isEmpty())
            return 0;
        const QVariant t = db.scalar(QStringLiteral("SELECT TotalMon1 FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                         .arg(*otro, tipo),
                                     {numero, serie});
        const double x = t.toDouble();
        return x > 0 ? 1 : x < 0 ? -1 : 0;
    };
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Envio, Fecha, TotalMon1 FROM %1.Gral%2 WHERE Envio > ''")
                                .arg(alias, tipo));
        if (!q || !q->bind({}))
            return false;
        struct Paso {
            qint64 numero;
            QString serie;
            Universal::Enlace e;
            QDate fecha;
            int signo;
        };
        std::vector<Paso> pasos;
        while (q->next()) {
            Universal::Enlace e = Universal::Lee_Enlace(q->text(2));
            const double total = q->number(4);
            if (e.Pasado() && !cobrosTitularTipo(e.Tipo).isEmpty())
                pasos.push_back({q->integer(0), q->text(1), std::move(e), platform::dateFromDb(q->value(3)).date(),
                                 total > 0 ? 1 : total < 0 ? -1 : 0});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
        q.reset();
        for (const Paso& p : pasos) {
            const QString destino = cobrosTitularTipo(p.e.Tipo);
            // A link without a series: the unnamed series, else the source's own.
            QString serie = p.e.Serie;
            if (serie.isEmpty() && !p.serie.isEmpty() && !fecha(ano, destino, *p.e.Numero, QString())
                && !fecha(ano + 1, destino, *p.e.Numero, QString()))
                serie = p.serie;
            const int anoDestino =
                p.e.Ano_Destino(ano, p.fecha, [&](int a) { return fecha(a, destino, *p.e.Numero, serie); },
                                [&](int a) { return cobrosLlevaOrigen(db, {ano, tipo, p.numero, p.serie}, {a, destino, *p.e.Numero, serie}); });
            if (!fecha(anoDestino, destino, *p.e.Numero, serie))
                continue;
            // A credit note (made into its source's own type) leaves its source a sale of its own;
            // so does any sale whose document made one of the other sign, as a save leaves it.
            if (tipo == destino)
                continue;
            if (p.signo * signo(anoDestino, destino, *p.e.Numero, serie) < 0)
                continue;
            if (!db.execute(QStringLiteral("INSERT INTO Cobros_Pasos (Ano, Tipo, Numero, Serie, Ano_Destino, Tipo_Destino, "
                                           "Numero_Destino, Serie_Destino) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {ano, tipo, p.numero, p.serie, anoDestino, destino, *p.e.Numero, serie}))
                return false;
        }
    }
    return true;
}

// A day the upgrade reads otherwise than the version before: a document whose sources that
// version counted too, what the day reads less (of the active currency), by closing line.
struct CobrosLeidoOtro {
    QDate dia;
    Clave doc;
    qint64 venta = 0;
    QHash<QString, qint64> cuentas;
};

qint64 cobrosActiva(const CobrosDos& c)
{
    return Basico::Moneda_Activa == QLatin1String("2") ? c.dos : c.uno;
}

// Whether `d`, whose sale and its sources' the record sums as `grupo` (its own rows `propia`), is a
// delivery note the version before made of tickets (cobrosNotaDeTickets), its empty slots given
// what they left owed (cobrosLlenaNotaDeTickets); nullopt when unread or unwritten.
std::optional<bool> cobrosLeeNotaDeTickets(platform::Database& db, const Clave& d, const CobrosSuma& grupo, const CobrosSuma& propia)
{
    if (d.Tipo != QLatin1String("Alb") && d.Tipo != QLatin1String("Fact"))
        return false;
    const auto g = cobrosGuardado(db, d);
    if (!g)
        return false;
    auto q = db.prepare(QStringLiteral("SELECT Ano, Tipo, Numero, Serie FROM Cobros_Pasos WHERE Ano_Destino = ? AND Tipo_Destino = ? AND "
                                       "Numero_Destino = ? AND Serie_Destino = ?"));
    if (!q || !q->bind(cobrosClave(d)))
        return std::nullopt;
    std::vector<Clave> origenes;
    while (q->next())
        origenes.push_back({int(q->integer(0)), q->text(1), q->integer(2), q->text(3)});
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // (what they left owed: the group's owed parts less its own)
    const auto sinRegistro = cobrosDebidoSinRegistro(db, d);
    if (!sinRegistro)
        return std::nullopt;
    qint64 debido = *sinRegistro;
    for (const auto& [lugar, p] : grupo.partes)
        if (!p.Cobrado)
            debido += cobrosActiva(grupo.de(lugar) - propia.de(lugar));
    if (!cobrosNotaDeTickets(*g, origenes, debido) && !cobrosCopiaHuecos(db, *g, origenes))
        return false;
    if (!cobrosLlenaNotaDeTickets(db, *g, origenes, debido))
        return std::nullopt;
    return true;
}

// A document the days counted and whose sources they counted too (a ticket passed into a
// delivery note, an invoice passed into a ticket) records only what it adds to them, as a save
// passing them on does: its payable less theirs, and its payment less theirs when it was taken
// (else the difference owed). Into `leidos`, each day that reads less for it.
// `hechos`: the documents done already (left as they are), and then those done now; `solo`: only
// those.
bool cobrosSoloLoQueAnade(platform::Database& db, std::vector<CobrosLeidoOtro>& leidos, std::vector<Clave>& hechos,
                          const std::vector<Clave>* solo = nullptr)
{
    auto q = db.prepare(QStringLiteral(
        "SELECT DISTINCT p.Ano_Destino, p.Tipo_Destino, p.Numero_Destino, p.Serie_Destino FROM Cobros_Pasos p WHERE EXISTS (SELECT 1 "
        "FROM Cobros c WHERE c.Ano = p.Ano_Destino AND c.Tipo = p.Tipo_Destino AND c.Numero = p.Numero_Destino AND c.Serie = "
        "p.Serie_Destino AND c.Centimos <> 0) AND (EXISTS (SELECT 1 FROM Cobros c WHERE c.Ano = p.Ano AND c.Tipo = p.Tipo AND "
        "c.Numero = p.Numero AND c.Serie = p.Serie AND c.Centimos <> 0) OR EXISTS (SELECT 1 FROM Cobros_Pasos q WHERE q.Ano_Destino "
        "= p.Ano AND q.Tipo_Destino = p.Tipo AND q.Numero_Destino = p.Numero AND q.Serie_Destino = p.Serie))"));
    if (!q || !q->bind({}))
        return false;
    std::vector<Clave> destinos;
    while (q->next()) {
        const Clave d {int(q->integer(0)), q->text(1), q->integer(2), q->text(3)};
        if (std::none_of(hechos.begin(), hechos.end(), [&d](const Clave& h) { return cobrosIgual(h, d); })
            && (!solo || std::any_of(solo->begin(), solo->end(), [&d](const Clave& h) { return cobrosIgual(h, d); })))
            destinos.push_back(d);
    }
    if (q->lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    hechos.insert(hechos.end(), destinos.begin(), destinos.end());
    for (const Clave& d : destinos) {
        CobrosSuma propia;
        const auto grupo = cobrosSumaGrupo(db, d);
        if (!grupo || !cobrosSuma(db, d, propia))
            return false;
        const CobrosDos suyas = grupo->deVenta() - propia.deVenta();
        if (suyas.cero())
            continue;
        auto f = db.prepare(QStringLiteral("SELECT Fecha, Hora, Cliente FROM Cobros WHERE %1 ORDER BY rowid LIMIT 1").arg(kCobrosClave));
        if (!f || !f->bind(cobrosClave(d)) || !f->next())
            return false;
        const QString dia = f->text(0), hora = f->text(1), cliente = f->text(2);
        f.reset();
        CobrosEscribe e(db, QDate::fromString(dia, kCobrosDia), d, cliente, hora);
        if (!e.venta(-suyas))
            return false;
        CobrosLeidoOtro& leido = leidos.emplace_back();
        leido.dia = QDate::fromString(dia, kCobrosDia);
        leido.doc = d;
        leido.venta = -cobrosActiva(suyas);
        // A delivery note that version made of tickets is paid as they were (its stored payment
        // is not what they took): of its own parts only what its payable adds stays, taken as it
        // says (in cash).
        const auto notaDeTickets = cobrosLeeNotaDeTickets(db, d, *grupo, propia);
        if (!notaDeTickets)
            return false;
        const CobrosDos anade = propia.deVenta() - suyas;
        if (*notaDeTickets
            && (anade.cero() || std::any_of(propia.partes.begin(), propia.partes.end(), [](const auto& p) { return p.second.Cobrado && !p.second.Vale; }))) {
            bool puesto = anade.cero();
            for (const auto& [lugar, p] : propia.partes) {
                CobrosDos menos = -propia.de(lugar);
                if (!puesto && p.Cobrado && !p.Vale) {
                    menos += anade;
                    puesto = true;
                }
                if (!e.parte(p, menos))
                    return false;
                leido.cuentas[p.Cuenta()] += cobrosActiva(menos);
            }
            continue;
        }
        const bool tomado = std::any_of(propia.partes.begin(), propia.partes.end(),
                                        [](const auto& p) { return p.second.Cobrado && p.second.Centimos != 0; });
        if (tomado) {
            // Its payment less theirs, by method, bank and state.
            for (const auto& [lugar, p] : grupo->partes) {
                const CobrosDos menos = -(grupo->de(lugar) - propia.de(lugar));
                if (!e.parte(p, menos))
                    return false;
                leido.cuentas[p.Cuenta()] += cobrosActiva(menos);
            }
            continue;
        }
        Ventas_Dia::Parte p;
        p.Forma = Ventas_Dia::kCuentaPendiente;
        p.Banco = FPago::Devuelve_Banco(db, p.Forma);
        p.Cobrado = false;
        for (const auto& [l, x] : propia.partes)
            if (!x.Cobrado) {
                p = x;
                break;
            }
        if (!e.parte(p, -suyas))
            return false;
        leido.cuentas[p.Cuenta()] -= cobrosActiva(suyas);
    }
    return true;
}

// What the upgrade of this process read otherwise than the version before (counted twice, on
// no day, collected under no method in no bank, or its change kept in the drawer), told once.
QStringList g_leidosOtro, g_sinContar, g_enEfectivo, g_cambios;

QString cobrosAvisoLeidos(const QStringList& leidos, const QStringList& sinContar, const QStringList& enEfectivo,
                          const QStringList& cambios)
{
    QStringList frases;
    if (!leidos.isEmpty())
        frases << QStringLiteral("El programa anterior contaba dos veces la venta pasada a estos documentos, que ahora se cuenta "
                                 "una vez, y las aperturas guardadas después se ajustan a ello: %1.")
                      .arg(leidos.join(QStringLiteral("; ")));
    if (!sinContar.isEmpty())
        frases << QStringLiteral("El programa anterior no contaba en ningún día la venta de estos documentos, pasada a otro, "
                                 "que ahora se cuenta en su día, y las aperturas guardadas después se ajustan a ello: %1.")
                      .arg(sinContar.join(QStringLiteral("; ")));
    if (!enEfectivo.isEmpty())
        frases << QStringLiteral("El programa anterior no contaba en ningún banco lo cobrado sin forma de pago en estos documentos, "
                                 "que ahora se cuenta en efectivo, y las aperturas guardadas después se ajustan a ello: %1.")
                      .arg(enEfectivo.join(QStringLiteral("; ")));
    if (!cambios.isEmpty())
        frases << QStringLiteral("El programa anterior no sacaba de la caja el cambio devuelto en efectivo en estos documentos, "
                                 "pagados de más con un vale u otra forma de pago; ahora lo entregado se cuenta entero en su forma "
                                 "de pago y el cambio sale del efectivo, y las aperturas guardadas después se ajustan a ello: %1.")
                      .arg(cambios.join(QStringLiteral("; ")));
    return frases.join(u'\n');
}

// A sale the days counted in the document it was passed into, as stored.
struct CobrosLlevado {
    Clave doc;
    QDate fecha;
    QString cliente, hora;
    CobrosDos venta;
    // (most sales have one part: kept in place)
    QVarLengthArray<std::pair<Ventas_Dia::Parte, CobrosDos>, 1> partes;
};

// Whether a sale read has any amount to write (else it writes no row).
bool cobrosConImporte(const CobrosLlevado& c)
{
    return !c.venta.cero() || std::any_of(c.partes.begin(), c.partes.end(), [](const auto& p) { return !p.second.cero(); });
}

// Each carried sale becomes its own document's on its own day, and the document it went into
// gives it back there (it keeps what the days counted of it on its own day): each day reads as
// before, the sale is its own document's (as a save passing it on leaves it), and deleting the
// one it went into later gives back only what that one added. A sale carried into a document the
// days left out too (one made later from sources all collected before) was counted on no day: it
// is its own on its own day and the document holding it gives nothing back, as a grouping here
// leaves them; such a day goes into `noContados`. `escritos` counts, by year, the carried documents that got rows of
// their own; `cada` is told after each one.
bool cobrosLlevadosEnSuDia(platform::Database& db, const std::vector<CobrosLlevado>& llevados, QHash<int, qint64>& escritos,
                           std::vector<CobrosLeidoOtro>& noContados, const std::function<void()>& cada, std::vector<Clave>& devuelven,
                           std::vector<CobrosLeidoOtro>& movidos);

bool cobrosLlenaDejados(platform::Database& db);

bool cobrosLlevados(platform::Database& db, const std::vector<CobrosLlevado>& llevados, QHash<int, qint64>& escritos,
                    std::vector<CobrosLeidoOtro>& noContados, std::vector<CobrosLeidoOtro>& comoOrigenes,
                    const std::function<void()>& cada, std::vector<Clave>& devuelven)
{
    // (devuelven: the documents that gave a carried sale back)
    if (!cobrosLlevadosEnSuDia(db, llevados, escritos, noContados, cada, devuelven, comoOrigenes))
        return false;
    // A delivery note or an invoice that version made of tickets and notes is paid as they were (its
    // stored payment is not what they took): of its own parts only what its payable adds stays,
    // under its own payment; each day it changes carries the openings after it along.
    for (const Clave& d : devuelven) {
        const auto g = cobrosGuardado(db, d);
        if (!g)
            continue;
        CobrosSuma propia;
        const auto grupo = cobrosSumaGrupo(db, d);
        if (!grupo || !cobrosSuma(db, d, propia))
            return false;
        const auto nota = cobrosLeeNotaDeTickets(db, d, *grupo, propia);
        if (!nota)
            return false;
        if (!*nota)
            continue;
        auto f = db.prepare(QStringLiteral("SELECT Fecha, Hora, Cliente FROM Cobros WHERE %1 ORDER BY rowid LIMIT 1").arg(kCobrosClave));
        if (!f || !f->bind(cobrosClave(d)) || !f->next())
            return false;
        const QDate dia = QDate::fromString(f->text(0), kCobrosDia);
        CobrosEscribe e(db, dia, d, f->text(2), f->text(1));
        f.reset();
        CobrosLeidoOtro leido;
        leido.dia = dia;
        leido.doc = d;
        for (const auto& [lugar, p] : propia.partes) {
            const CobrosDos menos = -propia.de(lugar);
            if (menos.cero())
                continue;
            if (!e.parte(p, menos))
                return false;
            leido.cuentas[p.Cuenta()] += cobrosActiva(menos);
        }
        const CobrosDos anade = propia.deVenta();
        if (!anade.cero()) {
            const std::vector<Ventas_Dia::Parte> pagos = Pagos(db, g->doc.Tipo, g->pago, g->huecos, g->pagable);
            Ventas_Dia::Parte suya;
            suya.Forma = Ventas_Dia::kCuentaPendiente;
            suya.Banco = FPago::Devuelve_Banco(db, suya.Forma);
            suya.Cobrado = false;
            const auto cobrada = std::find_if(pagos.begin(), pagos.end(), [](const Ventas_Dia::Parte& p) { return p.Cobrado && !p.Vale; });
            if (cobrada != pagos.end())
                suya = *cobrada;
            if (!e.parte(suya, anade))
                return false;
            leido.cuentas[suya.Cuenta()] += cobrosActiva(anade);
        }
        comoOrigenes.push_back(std::move(leido));
    }
    return cobrosLlenaDejados(db);
}

// A delivery note or an invoice that version made of tickets and notes and that the days left out
// (made on a later day of sources collected before, which keep their money on their days) holds
// what they left owed in its empty slots too: the balance reads it from there.
bool cobrosLlenaDejados(platform::Database& db)
{
    auto q = db.prepare(QStringLiteral(
        "SELECT DISTINCT p.Ano_Destino, p.Tipo_Destino, p.Numero_Destino, p.Serie_Destino FROM Cobros_Pasos p WHERE p.Tipo_Destino IN "
        "('Alb', 'Fact') AND NOT EXISTS (SELECT 1 FROM Cobros c WHERE c.Ano = p.Ano_Destino AND c.Tipo = p.Tipo_Destino AND c.Numero "
        "= p.Numero_Destino AND c.Serie = p.Serie_Destino AND (c.Centimos <> 0 OR c.Centimos2 <> 0))"));
    if (!q || !q->bind({}))
        return false;
    std::vector<Clave> dejados;
    while (q->next())
        dejados.push_back({int(q->integer(0)), q->text(1), q->integer(2), q->text(3)});
    if (q->lastErrorKind() != platform::DbError::None)
        return false;
    q.reset();
    for (const Clave& d : dejados) {
        CobrosSuma propia;
        const auto grupo = cobrosSumaGrupo(db, d);
        if (!grupo || !cobrosSuma(db, d, propia) || !cobrosLeeNotaDeTickets(db, d, *grupo, propia))
            return false;
    }
    return true;
}

bool cobrosLlevadosEnSuDia(platform::Database& db, const std::vector<CobrosLlevado>& llevados, QHash<int, qint64>& escritos,
                           std::vector<CobrosLeidoOtro>& noContados, const std::function<void()>& cada, std::vector<Clave>& devuelven,
                           std::vector<CobrosLeidoOtro>& movidos)
{
    auto destino = db.prepare(QStringLiteral("SELECT Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino FROM Cobros_Pasos "
                                             "WHERE %1 LIMIT 1")
                                  .arg(kCobrosClave));
    if (!destino)
        return false;
    QSet<QString> fuera;   // the documents the days left out or carried, by key
    const auto clave = [](const Clave& c) {
        return QString::number(c.Ano) + u'\x1f' + c.Tipo + u'\x1f' + QString::number(c.Numero) + u'\x1f' + c.Serie.toLower();
    };
    for (const CobrosLlevado& l : llevados)
        fuera.insert(clave(l.doc));
    for (const CobrosLlevado& l : llevados) {
        cada();
        if (!destino->bind(cobrosClave(l.doc)) || !destino->next())
            continue;
        const Clave d {int(destino->integer(0)), destino->text(1), destino->integer(2), destino->text(3)};
        // (a document left out itself passes nothing on)
        bool dejado = false;
        if (fuera.contains(clave(d))) {
            if (!destino->bind(cobrosClave(d)))
                return false;
            dejado = !destino->next();
            if (destino->lastErrorKind() != platform::DbError::None)
                return false;
        }
        if (!dejado && std::none_of(devuelven.begin(), devuelven.end(), [&d](const Clave& x) { return cobrosIgual(x, d); }))
            devuelven.push_back(d);
        // A ticket or a note that took money, in a delivery note or an invoice of a later day: that
        // version counted its money on the day of the one made of it; it is its own day's (what
        // it took was taken then), and that one gives it back on its own day.
        QDate diaVuelta = l.fecha;
        if (!dejado && (l.doc.Tipo == QLatin1String("Ticket") || l.doc.Tipo == QLatin1String("Alb"))
            && (d.Tipo == QLatin1String("Alb") || d.Tipo == QLatin1String("Fact"))
            && std::any_of(l.partes.begin(), l.partes.end(), [](const auto& p) { return p.first.Cobrado && !p.second.cero(); })) {
            const auto g = cobrosGuardado(db, d);
            if (g && g->fecha.isValid() && g->fecha > l.fecha) {
                diaVuelta = g->fecha;
                CobrosLeidoOtro suyo, suyoVuelta;
                suyo.dia = l.fecha;
                suyo.doc = l.doc;
                suyoVuelta.dia = diaVuelta;
                suyoVuelta.doc = d;
                for (const auto& [p, c] : l.partes) {
                    suyo.cuentas[p.Cuenta()] += cobrosActiva(c);
                    suyoVuelta.cuentas[p.Cuenta()] -= cobrosActiva(c);
                }
                movidos.push_back(std::move(suyo));
                movidos.push_back(std::move(suyoVuelta));
            }
        }
        CobrosEscribe suya(db, l.fecha, l.doc, l.cliente, l.hora);
        CobrosEscribe vuelta(db, diaVuelta, d, l.cliente, l.hora);
        if (!suya.venta(l.venta) || (!dejado && !vuelta.venta(-l.venta)))
            return false;
        for (const auto& [p, c] : l.partes)
            if (!suya.parte(p, c) || (!dejado && !vuelta.parte(p, -c)))
                return false;
        if (cobrosConImporte(l))
            ++escritos[l.doc.Ano];
        if (dejado && cobrosConImporte(l)) {
            CobrosLeidoOtro& n = noContados.emplace_back();
            n.dia = l.fecha;
            n.doc = l.doc;
            n.venta = cobrosActiva(l.venta);
            for (const auto& [p, c] : l.partes)
                n.cuentas[p.Cuenta()] += cobrosActiva(c);
        }
    }
    return true;
}

// Every stored sale document of a yearly file the record does not know yet gets a row of its
// own of nothing, on its stored day: the record knows it, so what a save does to it later lands
// on the day of the save.
bool cobrosPresencias(platform::Database& db, const QString& alias, int ano)
{
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        if (!db.execute(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, Cobrado, "
                                       "Efectivo, Vale, Centimos, Centimos2) SELECT COALESCE(strftime('%Y%m%d', substr(g.Fecha, 1, 10)), ''), "
                                       "COALESCE(g.Hora, ''), ?, ?, g.Numero, COALESCE(g.Serie, ''), COALESCE(g.Cliente, ''), '', '', 0, 0, "
                                       "0, 0, 0, 0 FROM %1.Gral%2 g WHERE g.Numero IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Cobros c WHERE "
                                       "c.Ano = ? AND c.Tipo = ? AND c.Numero = g.Numero AND c.Serie = COALESCE(g.Serie, ''))")
                            .arg(alias, tipo),
                        {ano, tipo, ano, tipo}))
            return false;
    }
    return true;
}

// The rows of many documents of the record, through one statement prepared once, each value
// bound only when it differs from the one bound before (consecutive rows share most of theirs);
// the rows as CobrosEscribe writes one document's.
class CobrosFilas {
public:
    explicit CobrosFilas(platform::Database& db)
        : m_q(db.prepare(QStringLiteral("INSERT INTO Cobros (Fecha, Hora, Ano, Tipo, Numero, Serie, Cliente, Forma, Banco, Clase, "
                                        "Cobrado, Efectivo, Vale, Centimos, Centimos2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?)")))
    {
    }
    bool documento(const CobrosLlevado& c)
    {
        if (!m_q)
            return false;
        if (!cobrosConImporte(c))
            return true;
        if (c.fecha != m_fecha) {
            m_fecha = c.fecha;
            m_dia = c.fecha.toString(kCobrosDia);
        }
        if (!texto(0, m_dia) || !texto(1, c.hora) || !numero(2, c.doc.Ano) || !texto(3, c.doc.Tipo) || !numero(4, c.doc.Numero)
            || !texto(5, c.doc.Serie) || !texto(6, c.cliente))
            return false;
        if (!c.venta.cero() && !fila(QString(), QString(), 0, false, false, false, c.venta))
            return false;
        for (const auto& [p, dos] : c.partes)
            if (!dos.cero() && !fila(p.Forma, p.Banco, 1, p.Cobrado, p.Efectivo, p.Vale, dos))
                return false;
        return true;
    }

private:
    bool fila(const QString& forma, const QString& banco, int clase, bool cobrado, bool efectivo, bool vale, const CobrosDos& c)
    {
        return texto(7, forma) && texto(8, banco) && numero(9, clase) && numero(10, cobrado ? 1 : 0) && numero(11, efectivo ? 1 : 0)
               && numero(12, vale ? 1 : 0) && numero(13, c.uno) && numero(14, c.dos) && m_q->exec();
    }
    bool texto(int i, const QString& v)
    {
        if (m_puesto[i] && m_textos[i] == v)
            return true;
        m_puesto[i] = true;
        m_textos[i] = v;
        return m_q->bindValue(i, v) || (m_puesto[i] = false);
    }
    bool numero(int i, qint64 v)
    {
        if (m_puesto[i] && m_numeros[i] == v)
            return true;
        m_puesto[i] = true;
        m_numeros[i] = v;
        return m_q->bindValue(i, v) || (m_puesto[i] = false);
    }
    std::unique_ptr<platform::Query> m_q;
    std::array<bool, 15> m_puesto {};
    std::array<QString, 15> m_textos;
    std::array<qint64, 15> m_numeros {};
    QDate m_fecha;
    QString m_dia;
};

// The two totals each sale document of a yearly file stores (TotalMon1, TotalMon2), in cents, by
// type, number and series.
using CobrosTotales = QHash<QString, CobrosDos>;

QString cobrosClaveTotales(const QString& tipo, qint64 numero, const QString& serie)
{
    return tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
}

bool cobrosLeeTotales(platform::Database& db, const QString& alias, CobrosTotales& totales)
{
    for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
        if (!cobrosTieneCabeceras(db, alias, tipo))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), TotalMon1, TotalMon2 FROM %1.Gral%2").arg(alias, tipo));
        if (!q || !q->bind({}))
            return false;
        while (q->next()) {
            const auto uno = Ventas_Dia::Centimos(q->number(2)), dos = Ventas_Dia::Centimos(q->number(3));
            if (uno && dos)
                totales.insert(cobrosClaveTotales(tipo, q->integer(0), q->text(1)), {*uno, *dos});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    return true;
}

// A document's amounts of the active currency in both as the document stores its two totals: the
// payable is its other total, each part its share of it (the shares rounded so that they add up
// to it). A document whose totals do not tell (none stored, or 0) is taken at the file's factor.
class CobrosEnDos {
public:
    CobrosEnDos(const CobrosMonedas& m, qint64 activa, const CobrosDos* totales)
        : m_monedas(m), m_activa(activa)
    {
        if (totales && activa != 0 && (m.segunda ? totales->dos : totales->uno) == activa)
            m_otra = m.segunda ? totales->uno : totales->dos;
    }
    CobrosDos venta() const { return m_otra ? par(m_activa, *m_otra) : m_monedas.alCambio(m_activa); }
    // Each part in turn.
    CobrosDos parte(qint64 centimos)
    {
        if (!m_otra)
            return m_monedas.alCambio(centimos);
        const qint64 antes = parteDe(m_llevado);
        m_llevado += centimos;
        return par(centimos, parteDe(m_llevado) - antes);
    }

private:
    CobrosDos par(qint64 activa, qint64 otra) const { return m_monedas.segunda ? CobrosDos {otra, activa} : CobrosDos {activa, otra}; }
    qint64 parteDe(qint64 centimos) const
    {
        return std::llround(double(centimos) * double(*m_otra) / double(m_activa));
    }
    const CobrosMonedas& m_monedas;
    qint64 m_activa = 0;
    std::optional<qint64> m_otra;
    qint64 m_llevado = 0;
};

// The sale documents stored in each yearly file of `anos` (0 for one that cannot be read).
std::vector<int> cobrosDocumentos(platform::Database& db, const QList<int>& anos)
{
    std::vector<int> n;
    for (const int ano : anos) {
        qint64 suma = 0;
        const auto alias = Cierres::Alias_Ano(db, ano);
        for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")})
            if (alias && !alias->isEmpty() && cobrosTieneCabeceras(db, *alias, tipo))
                suma += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.Gral%2").arg(*alias, tipo)).toLongLong();
        n.push_back(int(std::min<qint64>(suma, 100'000'000)));
    }
    return n;
}

// Every yearly file of `anos` made to note them, in one unit of work.
bool cobrosVigilaAnos(platform::Database& db, const QList<int>& anos)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    for (const int ano : anos) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias || (!alias->isEmpty() && !cobrosVigila(db, *alias)))
            return false;
    }
    return t.commit();
}

// The bar's steps of the upgrade: each stored document read, each one's rows written, then the
// writes made in whole statements, each weighed by about how long it takes against writing a
// document's rows (an index of the record a fifth of them all, the documents it does not know an
// eighth of their year's, the links a sixteenth). The total is known from the start; the count
// is told every 1/256 of it or so, and at the end of each part, said to be inside a write
// transaction whenever the connection holds one open.
class CobrosAvance {
public:
    CobrosAvance(platform::Database& db, const Progreso_Registro& progreso, const std::vector<int>& documentos)
        : m_db(db), m_progreso(progreso)
    {
        for (const int n : documentos)
            m_documentos += n;
        m_total = 2 * m_documentos + 2 * indice() + 4 * indicePequeno() + llevados();
        for (const int n : documentos)
            m_total += pasos(n) + presencias(n);
        m_total = std::max<qint64>(m_total, 1);
        m_cada = std::max<qint64>(1, m_total / 256);
    }
    static qint64 pasos(int documentos) { return documentos / 16; }
    static qint64 presencias(int documentos) { return documentos / 8; }
    qint64 indice() const { return m_documentos / 5; }
    qint64 indicePequeno() const { return m_documentos / 64; }
    qint64 llevados() const { return m_documentos / 32; }
    qint64 documentos() const { return m_documentos; }
    qint64 hechos() const { return m_hechos; }
    void suma(qint64 n) { hasta(m_hechos + n, false); }
    // The count brought to `marca` (a part's end) and told.
    void hasta(qint64 marca) { hasta(marca, true); }
    // A part of `pasos` steps made of `piezas` pieces done one by one (pieza()), the steps shared
    // among them (other steps may come between them).
    void tramo(qint64 pasos, qint64 piezas) { m_tramo = {pasos, std::max<qint64>(piezas, 1), 0}; }
    void pieza()
    {
        const qint64 antes = m_tramo.hecho();
        m_tramo.hechas = std::min(m_tramo.hechas + 1, m_tramo.piezas);
        suma(m_tramo.hecho() - antes);
    }
    void finTramo()
    {
        const qint64 antes = m_tramo.hecho();
        m_tramo.hechas = m_tramo.piezas;
        hasta(m_hechos + m_tramo.hecho() - antes);
    }
    void fin()
    {
        m_hechos = m_total;
        dice();
    }

private:
    void hasta(qint64 marca, bool siempre)
    {
        m_hechos = std::clamp(marca, m_hechos, m_total - 1);
        if (siempre || m_hechos - m_dicho >= m_cada)
            dice();
    }
    // (told in int: a count too large for it scaled down)
    void dice()
    {
        m_dicho = m_hechos;
        if (!m_progreso)
            return;
        const qint64 tope = std::min<qint64>(m_total, 1'000'000'000);
        m_progreso(int(m_hechos * tope / m_total), int(tope), m_db.inTransaction());
    }
    platform::Database& m_db;
    const Progreso_Registro& m_progreso;
    qint64 m_documentos = 0, m_total = 0, m_hechos = 0, m_dicho = 0, m_cada = 1;
    struct {
        qint64 pasos = 0, piezas = 1, hechas = 0;
        qint64 hecho() const { return pasos * hechas / piezas; }
    } m_tramo;
};

} // namespace

// What reading a stored document's change out of the cash (Ventas_Dia::Reparte_Pagos) moves from
// how the days read it before the record: off the cash handed over first, then off the other
// parts from the last one, a voucher last of all, so that a voucher or a card handed over beyond
// the sale read as taken only up to it and the change paid from the drawer was never taken out.
// `pagos` are the parts read now and `cambio` the change; nullopt when both read it alike by
// method, else what moves by closing line (none when the methods share a bank).
std::optional<QHash<QString, qint64>> cobrosCambioPrevio(const std::vector<Ventas_Dia::Parte>& pagos, qint64 cambio)
{
    std::vector<Ventas_Dia::Parte> antes = pagos;
    // (what was handed over: the change back on the cash part it came off; none left means the
    // cash handed over was the change, which both readings take off it)
    const auto efectivo = std::find_if(antes.rbegin(), antes.rend(), [](const Ventas_Dia::Parte& p) { return p.Efectivo; });
    if (cambio == 0 || efectivo == antes.rend())
        return std::nullopt;
    efectivo->Centimos += cambio;
    qint64 sobra = cambio;
    for (int pasada = 0; pasada < 3 && sobra != 0; ++pasada)
        for (auto it = antes.rbegin(); it != antes.rend() && sobra != 0; ++it) {
            if ((pasada == 0 && !it->Efectivo) || (pasada == 1 && (it->Efectivo || it->Vale)) || (pasada == 2 && !it->Vale))
                continue;
            const qint64 quita = sobra > 0 ? std::min(sobra, std::max<qint64>(it->Centimos, 0))
                                           : std::max(sobra, std::min<qint64>(it->Centimos, 0));
            it->Centimos -= quita;
            sobra -= quita;
        }
    QHash<QString, qint64> mueve, porForma;
    for (const Ventas_Dia::Parte& p : pagos) {
        mueve[p.Cuenta()] += p.Centimos;
        porForma[p.Forma] += p.Centimos;
    }
    for (const Ventas_Dia::Parte& p : antes) {
        mueve[p.Cuenta()] -= p.Centimos;
        porForma[p.Forma] -= p.Centimos;
    }
    const auto cero = [](const QHash<QString, qint64>::iterator it) { return it.value() == 0; };
    mueve.removeIf(cero);
    porForma.removeIf(cero);
    if (porForma.isEmpty())
        return std::nullopt;
    return mueve;
}

// A record written before it kept both currencies gets the second one, converted at the factor
// those days were read with; and the table of what deleted sales held.
bool cobrosAseguraDos(platform::Database& db)
{
    if (!cobrosCreaTablas(db))
        return false;
    const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Cobros') WHERE name = 'Centimos2'"));
    if (!hay.isValid())
        return false;
    if (hay.toLongLong() > 0)
        return true;
    platform::Transaction t(db);
    if (!t.ok() || !db.execute(QStringLiteral("ALTER TABLE Cobros ADD COLUMN Centimos2 INTEGER")))
        return false;
    auto lee = db.prepare(QStringLiteral("SELECT rowid, Centimos FROM Cobros"));
    auto pon = db.prepare(QStringLiteral("UPDATE Cobros SET Centimos2 = ? WHERE rowid = ?"));
    if (!lee || !pon || !lee->bind({}))
        return false;
    std::vector<std::pair<qint64, qint64>> filas;
    while (lee->next())
        filas.emplace_back(lee->integer(0), lee->integer(1));
    if (lee->lastErrorKind() != platform::DbError::None)
        return false;
    for (const auto& [fila, centimos] : filas) {
        const qint64 dos = centimos == 0 ? 0 : std::llround(Monedas::Importes_Dos_Monedas(double(centimos) / 100.0, true).second * 100.0);
        if (!pon->exec({dos, fila}))
            return false;
    }
    return t.commit();
}

namespace {

// A record an earlier upgrade wrote before the shop's currencies were loaded holds 0 in the
// second currency of every amount it wrote (and the saves since then made up the difference
// there): its first amount tells. Each row's second amount is then its first one as its document
// stores its two totals (at the file's factor for a payment on account or a document no longer
// stored), in one unit of work; a mended record is not mended again.
bool cobrosArreglaDos(platform::Database& db)
{
    const QVariant primera = db.scalar(QStringLiteral("SELECT Centimos <> 0 AND Centimos2 = 0 FROM Cobros WHERE Centimos <> 0 OR "
                                                      "Centimos2 <> 0 ORDER BY rowid LIMIT 1"));
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (!primera.isValid() || primera.toLongLong() == 0)
        return true;
    CobrosMonedas primeraActiva = cobrosMonedasTienda();
    primeraActiva.segunda = false;
    // (the yearly files attached before the unit of work)
    QHash<int, std::optional<QString>> alias;
    {
        auto q = db.prepare(QStringLiteral("SELECT DISTINCT Ano FROM Cobros"));
        if (!q || !q->bind({}))
            return false;
        while (q->next())
            alias.insert(int(q->integer(0)), std::nullopt);
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    for (auto it = alias.begin(); it != alias.end(); ++it) {
        const auto a = Cierres::Alias_Ano(db, it.key());
        if (!a)
            return false;
        it.value() = *a;
    }
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    struct Fila {
        qint64 fila;
        Clave doc;
        qint64 centimos;
    };
    std::vector<Fila> filas;
    {
        auto q = db.prepare(QStringLiteral("SELECT rowid, Ano, Tipo, Numero, Serie, Centimos FROM Cobros WHERE Centimos <> 0 OR "
                                           "Centimos2 <> 0"));
        if (!q || !q->bind({}))
            return false;
        while (q->next())
            filas.push_back({q->integer(0), {int(q->integer(1)), q->text(2), q->integer(3), q->text(4)}, q->integer(5)});
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    QHash<int, CobrosTotales> porAno;
    auto pon = db.prepare(QStringLiteral("UPDATE Cobros SET Centimos2 = ? WHERE rowid = ?"));
    if (!pon)
        return false;
    for (const Fila& f : filas) {
        if (!porAno.contains(f.doc.Ano)) {
            CobrosTotales totales;
            const QString a = alias.value(f.doc.Ano).value_or(QString());
            if (!a.isEmpty() && !cobrosLeeTotales(db, a, totales))
                return false;
            porAno.insert(f.doc.Ano, std::move(totales));
        }
        const CobrosTotales& totales = porAno[f.doc.Ano];
        const auto d = totales.constFind(cobrosClaveTotales(f.doc.Tipo, f.doc.Numero, f.doc.Serie));
        qint64 dos = primeraActiva.alCambio(f.centimos).dos;
        if (d != totales.cend() && d->uno != 0)
            dos = std::llround(double(f.centimos) * double(d->dos) / double(d->uno));
        if (!pon->exec({dos, f.fila}))
            return false;
    }
    return t.commit();
}

// The returns given as vouchers that a version before stored with no note of their voucher are
// noted with the one it issued (Vales::Anota_Emisiones_Guardadas), in one unit of work: deleting
// one here takes its voucher along, or is refused once the voucher was spent.
bool cobrosAnotaValesGuardados(platform::Database& db)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    for (const int ano : Basico::Anos_Con_Base(1, 9999)) {
        const auto alias = Cierres::Alias_Ano(db, ano);
        if (!alias)
            return false;
        if (!alias->isEmpty() && !Vales::Anota_Emisiones_Guardadas(db, *alias, ano))
            return false;
    }
    return t.commit();
}

// A return given as a voucher at the desk of the version before was recorded as a held ticket,
// its voucher under no method: the parts of no method of a ticket that issued a voucher are the
// voucher's, in one unit of work (a record so mended reads no such part again).
bool cobrosArreglaValesEmitidos(platform::Database& db)
{
    if (!db.tableExists(Vales::kTablaEmisiones))
        return db.lastErrorKind() == platform::DbError::None;
    std::vector<Clave> devoluciones;
    {
        auto q = db.prepare(QStringLiteral("SELECT DISTINCT Documento FROM %1").arg(Vales::kTablaEmisiones));
        if (!q || !q->bind({}))
            return false;
        while (q->next()) {
            const Universal::Enlace e = Universal::Lee_Enlace(q->text(0));
            if (e.Pasado() && e.Ano && e.Tipo.compare(QLatin1String("Ticket"), Qt::CaseInsensitive) == 0)
                devoluciones.push_back({*e.Ano, QStringLiteral("Ticket"), *e.Numero, e.Serie});
        }
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    const QString sinForma = QStringLiteral("Clase = 1 AND COALESCE(Forma, '') = '' AND ") + kCobrosClave;
    std::vector<Clave> sinMetodo;
    for (const Clave& c : devoluciones) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM Cobros WHERE %1 LIMIT 1").arg(sinForma), {c.Ano, c.Tipo, c.Numero, c.Serie});
        if (db.lastErrorKind() != platform::DbError::None)
            return false;
        if (hay.isValid())
            sinMetodo.push_back(c);
    }
    if (sinMetodo.empty())
        return true;
    const QString banco = FPago::Devuelve_Banco(db, Cobro::kFormaVale);
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    for (const Clave& c : sinMetodo)
        if (!db.execute(QStringLiteral("UPDATE Cobros SET Forma = ?, Banco = ?, Cobrado = 1, Efectivo = 0, Vale = 1 WHERE %1").arg(sinForma),
                        {Cobro::kFormaVale, banco, c.Ano, c.Tipo, c.Numero, c.Serie}))
            return false;
    return t.commit();
}

} // namespace

bool Actualiza_Registro(platform::Database& db, const Progreso_Registro& Progreso)
{
    if (!cobrosAnotaValesGuardados(db))
        return false;
    if (Hay_Registro(db))
        return cobrosAseguraDos(db) && cobrosArreglaDos(db) && cobrosArreglaValesEmitidos(db);
    // The settings (currencies, paths) read once for the whole upgrade, not at every amount.
    const platform::SettingsHold retenidos;
    // Every stored sale as the days read it before the record (delivery notes not collected only
    // where the closing counted them), read first, then written in one transaction. Read in the
    // shop's own currency, as its files hold it, each amount kept in both as the document stores
    // its two totals.
    const bool albaranesCobrados = ConfGral::Inicializa_Cierre(QString::fromUtf8(ConfGral::Nombre_Cierre_Albaranes));
    const CobrosMonedas monedas = cobrosMonedasTienda();
    const CobrosMonedaLeida leida(monedas);
    const QList<int> anos = Basico::Anos_Con_Base(1, 9999);
    // A document the version before made of others whose sources its deletion of the other
    // year's document of the number freed gets them back before the days are read, so that they
    // read it as passed into (a second start finds none such).
    {
        platform::Transaction t(db);
        if (!t.ok())
            return false;
        if (!Hay_Registro(db) && (!cobrosDevuelveOrigenes(db, anos, false) || !t.commit()))
            return false;
    }
    const std::vector<int> documentos = cobrosDocumentos(db, anos);
    CobrosAvance avance(db, Progreso, documentos);
    avance.hasta(0);
    // The files note from now on what any program writes to them: what another till does
    // meanwhile is taken at the next start (Toma_Cambiados).
    if (!cobrosVigilaAnos(db, anos))
        return false;
    avance.hasta(0);
    std::vector<CobrosLlevado> contados, llevados;
    std::vector<CobrosLeidoOtro> enEfectivo, cambios;
    QHash<int, qint64> escritos;   // by year, the documents that got rows
    contados.reserve(std::size_t(std::accumulate(documentos.begin(), documentos.end(), qint64(0))));
    for (int k = 0; k < anos.size(); ++k) {
        const int ano = anos[k];
        Ventas_Dia::Opciones o;
        o.Totales = false;
        o.Cliente = true;
        o.Hora = true;
        o.Vendedor = false;
        o.Llevados = true;
        o.Dos_Totales = true;
        o.Albaranes_Cobrados = albaranesCobrados;
        const qint64 inicio = avance.hechos();
        int leidos = 0;
        o.Cada = [&](const Ventas_Dia::Documento& d) {
            if (++leidos <= documentos[k])
                avance.suma(1);
            if (!d.Fecha.isValid())
                return;
            // One carried by the one it was passed into (or left to its sources) is counted there.
            std::optional<CobrosDos> totales;
            if (d.Totales_Monedas)
                totales = CobrosDos {d.Totales_Monedas->first, d.Totales_Monedas->second};
            CobrosEnDos dos(monedas, d.A_Pagar, totales ? &*totales : nullptr);
            // (made in its place in the list)
            CobrosLlevado& l = (d.Llevado ? llevados : contados).emplace_back();
            l.doc = {d.Ano, d.Tipo, d.Numero, d.Serie};
            l.fecha = d.Fecha;
            l.cliente = d.Cliente;
            l.hora = d.Hora;
            l.venta = dos.venta();
            for (const Ventas_Dia::Parte& p : d.Pagos)
                l.partes.emplace_back(p, dos.parte(p.Centimos));
            // (collected under no method: the cash's now, where the days before booked it to no bank)
            if (!d.Llevado && d.A_Pagar != 0 && Ventas_Dia::Cobrado_Sin_Forma(d.Tipo, d.Pago) && d.Pagos.size() == 1
                && d.Pagos.front().Efectivo) {
                CobrosLeidoOtro& e = enEfectivo.emplace_back();
                e.dia = d.Fecha;
                e.doc = l.doc;
                e.venta = d.A_Pagar;
                e.cuentas[d.Pagos.front().Banco] = d.A_Pagar;
            }
            // (its change out of the cash, where the days before kept it in the drawer)
            if (!d.Llevado)
                if (auto mueve = cobrosCambioPrevio(d.Pagos, d.Cambio)) {
                    CobrosLeidoOtro& c = cambios.emplace_back();
                    c.dia = d.Fecha;
                    c.doc = l.doc;
                    c.venta = d.Cambio;
                    c.cuentas = std::move(*mueve);
                }
        };
        // (a file or a document that cannot be read stays unknown to the record: read as stored)
        Ventas_Dia::Lee_Guardados(db, QDate(ano, 1, 1), QDate(ano + 1, 1, 1), std::nullopt, o);
        avance.hasta(inicio + documentos[k]);
    }
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // Another till upgraded the file meanwhile.
    if (Hay_Registro(db)) {
        t.rollback();
        avance.fin();
        return true;
    }
    if (!cobrosCreaTablas(db))
        return false;
    // The writing of each document read, those carried by another's included, takes the
    // documents' share of the bar.
    avance.tramo(avance.documentos(), qint64(contados.size() + llevados.size()));
    {
        CobrosFilas filas(db);
        for (const CobrosLlevado& c : contados) {
            if (!filas.documento(c))
                return false;
            if (cobrosConImporte(c))
                ++escritos[c.doc.Ano];
            avance.pieza();
        }
    }
    for (int k = 0; k < anos.size(); ++k) {
        const auto alias = Cierres::Alias_Ano(db, anos[k]);
        if (!alias || (!alias->isEmpty() && !cobrosSiembraPasos(db, *alias, anos[k])))
            return false;
        avance.suma(CobrosAvance::pasos(documentos[k]));
    }
    // Each index its own step.
    for (const Esquema::Indice& i : Esquema::Indices_Ventas()) {
        if (!i.tabla.startsWith(kTabla))
            continue;
        if (!Esquema::Crea_Indices(db, {i}))
            return false;
        avance.suma(i.tabla == kTabla ? avance.indice() : avance.indicePequeno());
    }
    // The openings stored after such a day are carried along: each meets the closing before it.
    std::vector<CobrosLeidoOtro> leidos;
    // (not those a carried sale is given back to: they take theirs with it below)
    std::vector<Clave> soloLoQueAnade;
    {
        auto destino = db.prepare(QStringLiteral("SELECT Ano_Destino, Tipo_Destino, Numero_Destino, Serie_Destino FROM Cobros_Pasos "
                                                 "WHERE %1 LIMIT 1")
                                      .arg(kCobrosClave));
        if (!destino)
            return false;
        for (const CobrosLlevado& l : llevados) {
            if (!destino->bind(cobrosClave(l.doc)))
                return false;
            if (destino->next())
                soloLoQueAnade.push_back({int(destino->integer(0)), destino->text(1), destino->integer(2), destino->text(3)});
            if (destino->lastErrorKind() != platform::DbError::None)
                return false;
        }
    }
    if (!cobrosSoloLoQueAnade(db, leidos, soloLoQueAnade))
        return false;
    for (const CobrosLeidoOtro& l : leidos)
        for (auto c = l.cuentas.cbegin(); c != l.cuentas.cend(); ++c)
            if (!Cierres::Traslada_Aperturas(db, l.dia, c.key(), c.value()))
                return false;
    avance.suma(avance.llevados());
    std::vector<CobrosLeidoOtro> noContados, comoOrigenes;
    std::vector<Clave> devuelven;
    if (!cobrosLlevados(db, llevados, escritos, noContados, comoOrigenes, [&avance] { avance.pieza(); }, devuelven))
        return false;
    // A carried document whose sources the days counted on their own (a ticket in a delivery note
    // invoiced later) got its rows only now: it too records only what it adds.
    {
        std::vector<Clave> solo;
        for (const CobrosLlevado& l : llevados)
            if ((l.doc.Tipo == QLatin1String("Alb") || l.doc.Tipo == QLatin1String("Fact"))
                && std::none_of(devuelven.begin(), devuelven.end(), [&l](const Clave& d) { return cobrosIgual(d, l.doc); }))
                solo.push_back(l.doc);
        const std::size_t antes = leidos.size();
        if (!solo.empty() && !cobrosSoloLoQueAnade(db, leidos, soloLoQueAnade, &solo))
            return false;
        for (std::size_t k = antes; k < leidos.size(); ++k)
            for (auto c = leidos[k].cuentas.cbegin(); c != leidos[k].cuentas.cend(); ++c)
                if (!Cierres::Traslada_Aperturas(db, leidos[k].dia, c.key(), c.value()))
                    return false;
    }
    for (const std::vector<CobrosLeidoOtro>* lista : {&noContados, &enEfectivo, &comoOrigenes, &cambios})
        for (const CobrosLeidoOtro& l : *lista)
            for (auto c = l.cuentas.cbegin(); c != l.cuentas.cend(); ++c)
                if (!Cierres::Traslada_Aperturas(db, l.dia, c.key(), c.value()))
                    return false;
    avance.finTramo();
    // A year whose every stored document got rows has none left to make known (its documents
    // counted again now that no till can add one).
    const auto todosEscritos = [&db, &escritos](const QString& alias, int ano) {
        qint64 n = 0;
        for (const QString& tipo : {QStringLiteral("Ticket"), QStringLiteral("Alb"), QStringLiteral("Fact")}) {
            if (!cobrosTieneCabeceras(db, alias, tipo))
                continue;
            const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.Gral%2").arg(alias, tipo));
            if (!v.isValid())
                return false;
            n += v.toLongLong();
        }
        return n > 0 && escritos.value(ano) == n;
    };
    for (int k = 0; k < anos.size(); ++k) {
        const auto alias = Cierres::Alias_Ano(db, anos[k]);
        if (!alias || (!alias->isEmpty() && !todosEscritos(*alias, anos[k]) && !cobrosPresencias(db, *alias, anos[k])))
            return false;
        // What the version before left out of the customers' stored balances, kept on each document.
        if (!alias->isEmpty() && !cobrosMarcaFueraAno(db, anos[k]))
            return false;
        avance.suma(CobrosAvance::presencias(documentos[k]));
    }
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    const auto dichos = [&es](const std::vector<CobrosLeidoOtro>& lista) {
        QStringList dichos;
        for (const CobrosLeidoOtro& l : lista)
            if (l.venta != 0)
                dichos << QStringLiteral("%1 el %2, %3 %4")
                              .arg(Universal::Documento_Nombrado {l.doc.Tipo, l.doc.Numero, l.doc.Serie, l.doc.Ano}.Texto(),
                                   l.dia.toString(QStringLiteral("dd/MM/yyyy")), es.toString(double(std::abs(l.venta)) / 100, 'f', 2),
                                   l.venta < 0 ? QStringLiteral("menos") : QStringLiteral("más"));
        return dichos;
    };
    const QStringList leidosOtro = dichos(leidos), sinContar = dichos(noContados), cobradosSinForma = dichos(enEfectivo);
    QStringList cambiosDichos;
    for (const CobrosLeidoOtro& c : cambios)
        cambiosDichos << QStringLiteral("%1 el %2, cambio de %3")
                             .arg(Universal::Documento_Nombrado {c.doc.Tipo, c.doc.Numero, c.doc.Serie, c.doc.Ano}.Texto(),
                                  c.dia.toString(QStringLiteral("dd/MM/yyyy")), es.toString(double(std::abs(c.venta)) / 100, 'f', 2));
    const QString aviso = cobrosAvisoLeidos(leidosOtro, sinContar, cobradosSinForma, cambiosDichos);
    // The notice is kept from before the commit until the start shows it.
    const QString previo = Avisos_Pendientes::Lee(kCobrosAviso);
    if (!aviso.isEmpty())
        Avisos_Pendientes::Anota(kCobrosAviso, aviso);
    if (!t.commit()) {
        if (!aviso.isEmpty())
            Avisos_Pendientes::Guarda(kCobrosAviso, previo);
        return false;
    }
    g_leidosOtro << leidosOtro;
    g_sinContar << sinContar;
    g_enEfectivo << cobradosSinForma;
    g_cambios << cambiosDichos;
    avance.fin();
    return true;
}

QString Aviso_Actualizacion()
{
    const QString aviso = cobrosAvisoLeidos(g_leidosOtro, g_sinContar, g_enEfectivo, g_cambios);
    g_leidosOtro.clear();
    g_sinContar.clear();
    g_enEfectivo.clear();
    g_cambios.clear();
    return aviso;
}

void Actualiza_Registro(const Progreso_Registro& Progreso)
{
    auto db = Basico::abreVentas();
    if (db)
        Actualiza_Registro(*db, Progreso);
}

} // namespace Cobros_Registro
