#include "sales/Saldo_Cliente.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "dialogs/Monedas.h"
#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Documento_Enviado.h"
#include "sales/Ventas_Dia.h"

namespace Clientes {

namespace {

using SaldoTitulares = Titulares_Deuda;

const char* const kSaldoTitulares[] = {"Pres", "Reps"};

QString saldoClaveTitular(const QString& tipo, qint64 numero, const QString& serie)
{
    return tipo + u'\x1f' + QString::number(numero) + u'\x1f' + serie.toLower();
}

bool saldoLeeTitulares(platform::Database& db, int ano, SaldoTitulares& t)
{
    for (const char* tipo : kSaldoTitulares) {
        const QString tabla = QStringLiteral("Gral") + QLatin1String(tipo);
        if (!db.tableExists(tabla))
            continue;
        auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Envio FROM %1 WHERE Envio IS NOT NULL AND Envio <> ''")
                                .arg(tabla));
        if (!q || !q->bind({}))
            return false;
        while (q->next())
            t.enlaces[ano].insert(saldoClaveTitular(QString::fromLatin1(tipo), q->integer(0), q->text(1)), q->text(2));
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    return true;
}

// A document passed into a quote or a repair order that was passed on in turn (through others of
// them, maybe) into one that holds debts: that one holds its debt now.
bool saldoPasadaPorTitular(const SaldoTitulares& t, int ano, const QString& serie, const QString& envio)
{
    const Universal::Enlace e = Universal::Lee_Enlace(envio);
    if (!e.Pasado())
        return false;
    for (const char* tipo : kSaldoTitulares) {
        if (e.Tipo.compare(QLatin1String(tipo), Qt::CaseInsensitive) != 0)
            continue;
        for (int y : e.Anos(ano)) {
            const auto it = t.pasados.constFind(y);
            if (it == t.pasados.cend())
                continue;
            // (a link without its year or series may name the source's series)
            for (const QString& s : e.Ano || !e.Serie.isEmpty() ? QStringList {e.Serie} : QStringList {QString(), serie})
                if (it->contains(saldoClaveTitular(QString::fromLatin1(tipo), *e.Numero, s)))
                    return true;
        }
    }
    return false;
}

// Which of them passed their debt on: straight into a document that holds debts, or into another
// of them that did (a chain is short; the bound stops a damaged one that loops).
void saldoResuelveTitulares(SaldoTitulares& t)
{
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        bool mas = false;
        for (auto ano = t.enlaces.cbegin(); ano != t.enlaces.cend(); ++ano)
            for (auto it = ano->cbegin(); it != ano->cend(); ++it) {
                if (t.pasados.value(ano.key()).contains(it.key()))
                    continue;
                const QString tipo = it.key().section(u'\x1f', 0, 0);
                const QString serie = it.key().section(u'\x1f', 2);
                if (Deuda_Pasada(tipo, it.value()) || saldoPasadaPorTitular(t, ano.key(), serie, it.value())) {
                    t.pasados[ano.key()].insert(it.key());
                    mas = true;
                }
            }
        if (!mas)
            return;
    }
}

// The customers of one name and which of them the detail reads: a row is that one's when it is
// its owner (Dueno_Fila); with no customer of the name, every row is read.
struct SaldoDeudores {
    std::vector<Fila_Cliente> clientes;
    qint64 propio = 0;
    // Whose a row of code `codigo` is: its own, another customer's of the name, or nobody's (a
    // deleted one's).
    enum class De { Suya, Otro, Nadie };
    De de(const QString& codigo) const
    {
        if (clientes.empty())
            return De::Suya;
        const qint64 dueno = Dueno_Fila(clientes, codigo);
        return dueno == 0 ? De::Nadie : dueno == propio ? De::Suya : De::Otro;
    }
};

// Reads one year's file into the detail (and what the rows of its name leave to the other
// customers of that name into `ajeno`); false when something that exists could not be read.
bool saldoLeeAno(platform::Database& db, int ano, const SaldoTitulares& titulares, const QString& nombre,
                 const SaldoDeudores& deudores, Detalle_Saldo& d, double& ajeno)
{
    const QString moneda = Basico::Moneda_Activa;
    const QString total = moneda == QStringLiteral("1") ? QStringLiteral("TotalMon1") : QStringLiteral("TotalMon2");
    bool completo = true;
    for (const char* tipo : {"Ticket", "Alb", "Fact"}) {
        const QString tabla = QStringLiteral("Gral") + QString::fromLatin1(tipo);
        if (!db.tableExists(tabla))
            continue;
        auto rs = db.openRecordset(QStringLiteral("SELECT Numero, Serie, Fecha, %1 AS Total, Envio, Pago, FPago1, IPago1, FPago2, IPago2, "
                                                  "FPago3, IPago3, CodCli FROM %2 WHERE Cliente = ? ORDER BY Fecha")
                                       .arg(total, tabla),
                                   {nombre});
        if (!rs) {
            completo = false;
            continue;
        }
        for (; !rs->eof(); rs->moveNext()) {
            // A document passed on to another: that one carries the debt.
            if (Deuda_Pasada(QString::fromLatin1(tipo), rs->text(QStringLiteral("Envio")))
                || saldoPasadaPorTitular(titulares, ano, rs->text(QStringLiteral("Serie")), rs->text(QStringLiteral("Envio"))))
                continue;
            std::array<QString, 3> fpago;
            std::array<double, 3> ipago {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                fpago[k] = rs->text(QStringLiteral("FPago%1").arg(k + 1));
                ipago[k] = rs->number(QStringLiteral("IPago%1").arg(k + 1));
            }
            const double debido = Importe_Debido(QString::fromLatin1(tipo), rs->text(QStringLiteral("Pago")), fpago, ipago,
                                                 rs->number(QStringLiteral("Total")));
            if (debido == 0)
                continue;
            if (const auto de = deudores.de(rs->text(QStringLiteral("CodCli"))); de != SaldoDeudores::De::Suya) {
                if (de == SaldoDeudores::De::Otro)
                    ajeno += debido;
                continue;
            }
            Linea_Saldo l;
            l.fecha = platform::dateFromDb(rs->value(QStringLiteral("Fecha"))).toString(QStringLiteral("dd/MM/yyyy"));
            l.concepto = QString::fromLatin1(tipo) + QStringLiteral("  nº: ") + rs->text(QStringLiteral("Numero"));
            l.importe = Monedas::Formato_Moneda_Final(moneda, -debido);
            l.documento = true;
            d.total += platform::textValue(l.importe);
            d.lineas.push_back(l);
        }
    }
    if (db.tableExists(QStringLiteral("Entregas_Saldo"))) {
        // (a payment stored with its customer's code is that one's; one of before, the first's)
        const auto conCodigo = db.tableHasColumn(QStringLiteral("Entregas_Saldo"), QStringLiteral("CodCli"));
        if (!conCodigo)
            return false;
        auto rs = db.openRecordset(QStringLiteral("SELECT Fecha, FPago, Importe, %1 AS CodCli FROM Entregas_Saldo WHERE Nombre = ? "
                                                  "ORDER BY Fecha")
                                       .arg(*conCodigo ? QStringLiteral("CodCli") : QStringLiteral("NULL")),
                                   {nombre});
        if (!rs)
            return false;
        for (; !rs->eof(); rs->moveNext()) {
            if (const auto de = deudores.de(rs->text(QStringLiteral("CodCli"))); de != SaldoDeudores::De::Suya) {
                if (de == SaldoDeudores::De::Otro)
                    ajeno -= rs->number(QStringLiteral("Importe"));
                continue;
            }
            Linea_Saldo l;
            l.fecha = Basico::Fecha_Texto(rs->text(QStringLiteral("Fecha")));
            l.concepto = QStringLiteral("Entrega en ") + rs->text(QStringLiteral("FPago"));
            l.importe = Monedas::Formato_Moneda_Final(moneda, rs->number(QStringLiteral("Importe")));
            d.total += platform::textValue(l.importe);
            d.lineas.push_back(l);
        }
    }
    return completo;
}

} // namespace

double Importe_Debido(const QString& Tipo, const QString& Pago, const std::array<QString, 3>& FPago,
                      const std::array<double, 3>& IPago, double Total)
{
    const auto pendiente = [](const QString& forma) { return forma.trimmed().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0; };
    double debido = 0;
    bool filas = false;
    for (int k = 0; k < 3; ++k) {
        if (IPago[k] == 0 || FPago[k].trimmed().isEmpty())
            continue;
        filas = true;
        if (pendiente(FPago[k]))
            debido += IPago[k];
    }
    if (filas)
        return debido;
    // No payment taken: the day's figures read it owed, and so does the balance.
    return Ventas_Dia::Cobrado(Tipo, Pago) ? 0 : Total;
}

double Fuera_Del_Saldo(const QString& Tipo, const QString& Pago, const std::array<QString, 3>& FPago,
                       const std::array<double, 3>& IPago, double Total)
{
    for (int k = 0; k < 3; ++k)
        if (IPago[k] != 0 && !FPago[k].trimmed().isEmpty())
            return 0;
    if (Tipo.compare(QLatin1String("Ticket"), Qt::CaseInsensitive) == 0 && Pago.startsWith(u'1'))
        return 0;
    return Lleva_Deuda(Tipo) ? Importe_Debido(Tipo, Pago, FPago, IPago, Total) : 0;
}

double Fuera_Tras(double Fuera, double Debido)
{
    const double r = Fuera > 0 ? std::min(Fuera, std::max(Debido, 0.0)) : Fuera < 0 ? std::max(Fuera, std::min(Debido, 0.0)) : 0;
    return Monedas::Redondea_Decimales(r, 2);
}

bool Asegura_Columna_Fuera(platform::Database& db, const QString& Esquema, const QString& Tabla)
{
    const auto hay = db.tableHasColumn(Tabla, kColumna_Fuera, Esquema);
    if (!hay)
        return false;
    return *hay || db.execute(QStringLiteral("ALTER TABLE %1.%2 ADD COLUMN %3 DOUBLE").arg(Esquema, Tabla, kColumna_Fuera));
}

std::optional<double> Lee_Fuera(platform::Database& db, const QString& Esquema, const QString& Tabla, qint64 Numero,
                                const QString& Serie)
{
    const auto hay = db.tableHasColumn(Tabla, kColumna_Fuera, Esquema);
    if (!hay)
        return std::nullopt;
    if (!*hay)
        return 0.0;
    const QVariant v = db.scalar(QStringLiteral("SELECT COALESCE(%3, 0) FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ?")
                                     .arg(Esquema, Tabla, kColumna_Fuera),
                                 {Numero, Serie});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return v.isValid() ? v.toDouble() : 0.0;
}

bool Lleva_Deuda(const QString& Tipo)
{
    for (const char* t : {"Ticket", "Alb", "Fact"})
        if (Tipo.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::optional<bool> Puede_Deber(platform::Database& db, const QString& Cliente)
{
    if (Cliente.trimmed().isEmpty())
        return false;
    const QVariant hay = db.scalar(QStringLiteral("SELECT 1 FROM main.Clientes WHERE Nombre = ? LIMIT 1"), {Cliente});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return hay.isValid();
}

QString Mensaje_Pendiente_Sin_Cliente(const QString& Cliente)
{
    if (Cliente.trimmed().isEmpty())
        return QStringLiteral("Para dejar una parte «Pendiente» elija el cliente que la debe. No se ha guardado nada.");
    return QStringLiteral("Para dejar una parte «Pendiente» elija el cliente que la debe: «%1» no está en la ficha de clientes. "
                          "No se ha guardado nada.")
        .arg(Cliente);
}

std::optional<QString> Rechazo_Deuda(platform::Database& db, const QString& Cliente, double Debido)
{
    // (what is owed to the customer is on account too: neither sign for one who may not owe)
    if (Ventas_Dia::Centimos(Debido).value_or(0) == 0)
        return QString();
    const auto puede = Puede_Deber(db, Cliente);
    if (!puede)
        return std::nullopt;
    return *puede ? QString() : Mensaje_Pendiente_Sin_Cliente(Cliente);
}

bool Deuda_Pasada(const QString& Tipo, const QString& Envio)
{
    const Universal::Enlace e = Universal::Lee_Enlace(Envio);
    return e.Pasado() && Lleva_Deuda(e.Tipo) && e.Tipo.compare(Tipo, Qt::CaseInsensitive) != 0;
}

std::optional<Titulares_Deuda> Lee_Titulares_Deuda()
{
    Titulares_Deuda t;
    for (int ano : Basico::Anos_Con_Base(1, 9999)) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!QFileInfo::exists(ruta))
            continue;
        auto db = platform::Database::open(ruta);
        if (!db || !saldoLeeTitulares(*db, ano, t))
            return std::nullopt;
    }
    saldoResuelveTitulares(t);
    return t;
}

bool Deuda_Llevada(const Titulares_Deuda& t, const QString& Tipo, int Ano, const QString& Serie, const QString& Envio)
{
    return Deuda_Pasada(Tipo, Envio) || saldoPasadaPorTitular(t, Ano, Serie, Envio);
}

Detalle_Saldo Lee_Saldo(const QString& nombre, const QString& codigo)
{
    Detalle_Saldo d;
    // The customers of the name, and the one read.
    SaldoDeudores deudores;
    {
        auto ventas = Basico::abreVentas();
        auto clientes = ventas ? Lee_Clientes_Nombre(*ventas, nombre) : std::nullopt;
        if (!clientes) {
            d.completo = false;
            return d;
        }
        deudores.clientes = std::move(*clientes);
        deudores.propio = Dueno_Fila(deudores.clientes, codigo);
        d.fila = deudores.propio;
    }
    double ajeno = 0;
    // Every year file there is (a year with none is skipped, not the end of the run).
    std::vector<std::pair<int, std::unique_ptr<platform::Database>>> anos;
    SaldoTitulares titulares;
    for (int ano : Basico::Anos_Con_Base(1, 9999)) {
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
        if (!QFileInfo::exists(ruta))
            continue;
        auto db = platform::Database::open(ruta);
        if (db && !saldoLeeTitulares(*db, ano, titulares))
            db.reset();
        anos.emplace_back(ano, std::move(db));
    }
    saldoResuelveTitulares(titulares);
    for (auto& [ano, db] : anos) {
        if (!db || !saldoLeeAno(*db, ano, titulares, nombre, deudores, d, ajeno)) {
            d.completo = false;
            d.no_leidos << Basico::Nombre_Base_Ano(ano);
        }
    }
    d.total_texto = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, d.total);
    d.ajeno = Monedas::Redondea_Decimales(ajeno, 2);
    return d;
}

QString Mensaje_Diferencia(const QString& nombre, double guardado, double leido)
{
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    return QStringLiteral("El saldo guardado de «%1» (%2) es %3 mayor que lo que suman sus documentos y entregas (%4): "
                          "no se ha cambiado.")
        .arg(nombre, F(guardado), F(guardado - leido), F(leido));
}

Detalle_Saldo Calcula_Saldo(const QString& nombre, const QString& codigo)
{
    Detalle_Saldo d = Lee_Saldo(nombre, codigo);
    if (!d.completo)
        return d;
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return d;
    const double saldo = -platform::textValue(d.total_texto);
    const double nuevo = saldo == 0 ? 0.0 : Monedas::Redondea_Decimales(saldo, 2);
    platform::Transaction t(*ventas);
    if (!t.ok())
        return d;
    // (the customer read, as it stands now)
    const auto fila = Fila_Deudor(*ventas, nombre, codigo);
    if (!fila || *fila != d.fila)
        return d;
    if (*fila == 0) {
        d.grabado = t.commit();
        return d;
    }
    auto rs = ventas->openRecordset(QStringLiteral("SELECT Saldo FROM Clientes WHERE rowid = ?"), {*fila});
    if (!rs)
        return d;
    // A balance above what the sources say owes what they cannot account for: it stays, unless
    // the difference is what the rows of its name leave to another customer of that name (a
    // debt once raised on all of them).
    const double guardado = rs->eof() ? 0.0 : Basico::real(*rs, QStringLiteral("Saldo"));
    rs.reset();
    const qint64 exceso = Ventas_Dia::Centimos(guardado).value_or(0) - Ventas_Dia::Centimos(nuevo).value_or(0);
    if (exceso > 0 && exceso > Ventas_Dia::Centimos(d.ajeno).value_or(0)) {
        d.diferencia = Mensaje_Diferencia(nombre, guardado, nuevo);
        return d;
    }
    d.grabado = ventas->execute(QStringLiteral("UPDATE Clientes SET Saldo = ? WHERE rowid = ?"), {nuevo, *fila}) && t.commit();
    return d;
}

void Instala_Lector_Deuda()
{
    Lector_Deuda() = [](const QString& nombre, const QString& codigo) -> std::optional<double> {
        const Detalle_Saldo d = Lee_Saldo(nombre, codigo);
        if (!d.completo)
            return std::nullopt;
        // What the balance reads: its documents owed less its payments on account.
        return -platform::textValue(d.total_texto);
    };
}

} // namespace Clientes
