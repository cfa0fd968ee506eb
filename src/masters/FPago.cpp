#include "masters/FPago.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"

namespace FPago {

namespace {

// The first row (in table order) of the method named `nombre`: its bank ("" for Null), or
// nullopt when there is none or the table cannot be read.
std::optional<QString> fpagoBancoDe(platform::Database& db, const QString& nombre)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Banco FROM FPago WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                               {nombre});
    if (!rs || rs->eof())
        return std::nullopt;
    return rs->text(QStringLiteral("Banco"));
}

bool fpagoEmpiezaPorCifra(const QString& texto)
{
    return !texto.isEmpty() && texto.at(0) >= u'0' && texto.at(0) <= u'9';
}

// The yearly files attached for one balance, detached again when the connection is not inside
// a transaction (there detaching is refused: they stay, and the next call finds them).
struct FpagoAnosAdjuntos {
    platform::Database& db;
    QStringList alias;
    ~FpagoAnosAdjuntos()
    {
        if (db.inTransaction())
            return;
        for (const QString& a : alias)
            db.detach(a);
    }
};

// The alias under which the connection reads the yearly file of `ano`: the one it already has,
// or one attached for the call; "" when the year has no file; nullopt when it cannot be attached.
std::optional<QString> fpagoAliasAno(FpagoAnosAdjuntos& adjuntos, int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (!platform::fileExists(ruta))
        return QString();
    static const QRegularExpression nombreSimple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString buscada = QFileInfo(ruta).canonicalFilePath();
    auto rs = adjuntos.db.openRecordset(QStringLiteral("SELECT name, file FROM pragma_database_list"));
    for (; rs && !rs->eof(); rs->moveNext()) {
        const QString fichero = rs->text(QStringLiteral("file"));
        const QString alias = rs->text(QStringLiteral("name"));
        if (!fichero.isEmpty() && QFileInfo(fichero).canonicalFilePath() == buscada
            && nombreSimple.match(alias).hasMatch())
            return alias;
    }
    const QString alias = QStringLiteral("saldoinicio%1").arg(ano);
    if (!adjuntos.db.attach(ruta, alias))
        return std::nullopt;
    adjuntos.alias << alias;
    return alias;
}

// Whether the file under `alias` holds the table (an old yearly file may lack one); nullopt when
// that cannot be read.
std::optional<bool> fpagoHayTabla(platform::Database& db, const QString& alias, const QString& tabla)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list "
                                                "WHERE schema = ? AND name = ? COLLATE NOCASE"),
                                 {alias, tabla});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return v.toInt() > 0;
}

// A sum read by `sql`: 0 when Null (no rows), nullopt when the read fails.
std::optional<double> fpagoSuma(platform::Database& db, const QString& sql, const QVariantList& valores)
{
    const QVariant v = db.scalar(sql, valores);
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace

int NumFPago()
{
    auto db = Basico::abreVentas();
    return db ? NumFPago(*db) : 0;
}

int NumFPago(platform::Database& db)
{
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(Nombre) FROM FPago"));
    return n.isValid() ? n.toInt() : 0;
}

QString Devuelve_FPago(const QString& Banco)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_FPago(*db, Banco) : QString();
}

QString Devuelve_FPago(platform::Database& db, const QString& Banco)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Nombre FROM FPago WHERE Banco = ? ORDER BY rowid LIMIT 1"),
                               {Banco});
    if (!rs || rs->eof())
        return QString();
    return rs->text(QStringLiteral("Nombre"));
}

QString Devuelve_Banco(const QString& FPago, QString* sinMarca)
{
    if (FPago.isEmpty()) {
        if (sinMarca)
            sinMarca->clear();
        return QString();
    }
    auto db = Basico::abreVentas();
    if (!db) {
        if (sinMarca)
            *sinMarca = fpagoEmpiezaPorCifra(FPago) ? FPago.mid(1) : FPago;
        return QString();
    }
    return Devuelve_Banco(*db, FPago, sinMarca);
}

QString Devuelve_Banco(platform::Database& db, const QString& FPago, QString* sinMarca)
{
    const QString texto = fpagoEmpiezaPorCifra(FPago) ? FPago.mid(1) : FPago;
    if (sinMarca)
        *sinMarca = texto;
    if (FPago.isEmpty())
        return QString();
    std::optional<QString> banco = fpagoBancoDe(db, texto);
    if (!banco)
        banco = fpagoBancoDe(db, texto.mid(1));
    const QString resultado = banco.value_or(QString());
    if (resultado.isEmpty() && texto.contains(QStringLiteral("Vale"), Qt::CaseSensitive))
        return QStringLiteral("Vales");
    return resultado;
}

std::optional<QStringList> Formas_Pago()
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Formas_Pago(*db);
}


std::optional<QStringList> Formas_Pago(platform::Database& db)
{
    return db.texts(QStringLiteral("SELECT Nombre FROM FPago ORDER BY rowid"));
}

bool Es_Banco_Caja(const QString& Banco)
{
    const QString b = Banco.toUpper();
    return b == QLatin1String("CAJA") || b == QLatin1String("CONTADO");
}

double Devuelve_Saldo_Inicio(const QString& Fecha, const QString& Banco)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Saldo_Inicio(*db, Fecha, Banco) : 0;
}

double Devuelve_Saldo_Inicio(platform::Database& db, const QString& Fecha, const QString& Banco)
{
    const QString formato = QStringLiteral("yyyyMMdd");
    const QDate dia = QDate::fromString(Fecha, formato);
    if (Fecha.size() != 8 || !dia.isValid())
        return 0;
    FpagoAnosAdjuntos adjuntos {db, {}};
    const QString saldoTabla = QStringLiteral("Saldo");

    // Where to start: the latest stored balance on or before that day, else 0 on January 1st of
    // the first year.
    const int primero = Basico::Primer_Ano_Bases();
    QDate inicio(primero, 1, 1);
    double saldo = 0;
    for (int ano = dia.year(); ano >= primero; --ano) {
        const std::optional<QString> alias = fpagoAliasAno(adjuntos, ano);
        if (!alias)
            return 0;
        if (alias->isEmpty())
            continue;
        const std::optional<bool> hay = fpagoHayTabla(db, *alias, saldoTabla);
        if (!hay)
            return 0;
        if (!*hay)
            continue;
        auto rs = db.openRecordset(QStringLiteral("SELECT Fecha, Saldo FROM %1.Saldo WHERE Banco = ? AND Fecha <= ? "
                                                  "AND Saldo IS NOT NULL ORDER BY Fecha DESC LIMIT 1")
                                       .arg(*alias),
                                   {Banco, Fecha});
        if (!rs)
            return 0;
        if (!rs->eof()) {
            const QString guardada = rs->text(QStringLiteral("Fecha"));
            inicio = QDate::fromString(guardada, formato);
            if (guardada.size() != 8 || !inicio.isValid())
                return 0;
            saldo = rs->number(QStringLiteral("Saldo"));
            break;
        }
    }
    if (dia <= inicio)
        return saldo;

    // From the start (included) to that day (excluded): the bank's movements and the tickets
    // collected with its payment method.
    const QString metodo = Devuelve_FPago(db, Banco);
    if (db.lastErrorKind() != platform::DbError::None)
        return 0;
    const QString total = Basico::Moneda_Activa == QLatin1String("1") ? QStringLiteral("TotalMon1")
                                                                       : QStringLiteral("TotalMon2");
    const QString desde = inicio.toString(formato);
    const QString diaTicket = QStringLiteral("yyyy-MM-dd");
    const QVariantList ticket {QStringLiteral("1") + metodo, inicio.toString(diaTicket), dia.toString(diaTicket)};
    for (int ano = inicio.year(); ano <= dia.year(); ++ano) {
        const std::optional<QString> alias = fpagoAliasAno(adjuntos, ano);
        if (!alias)
            return 0;
        if (alias->isEmpty())
            continue;
        const std::optional<bool> hayMovimientos = fpagoHayTabla(db, *alias, QStringLiteral("Movimientos"));
        const std::optional<bool> hayTickets = fpagoHayTabla(db, *alias, QStringLiteral("GralTicket"));
        if (!hayMovimientos || !hayTickets)
            return 0;
        if (*hayMovimientos) {
            const QString movimientos = QStringLiteral("SELECT SUM(Cantidad) FROM %1.Movimientos WHERE Banco = ? "
                                                       "AND Entrada = ? AND Fecha >= ? AND Fecha < ?")
                                            .arg(*alias);
            const std::optional<double> entra = fpagoSuma(db, movimientos, {Banco, 0, desde, Fecha});
            const std::optional<double> sale = fpagoSuma(db, movimientos, {Banco, 1, desde, Fecha});
            if (!entra || !sale)
                return 0;
            saldo += *entra - *sale;
        }
        if (*hayTickets && !metodo.isEmpty()) {
            const std::optional<double> tickets = fpagoSuma(
                db, QStringLiteral("SELECT SUM(%2) FROM %1.GralTicket WHERE Pago = ? AND Fecha >= ? AND Fecha < ?").arg(*alias, total),
                ticket);
            if (!tickets)
                return 0;
            saldo += *tickets;
        }
    }
    return saldo;
}

std::optional<std::vector<Forma>> Lee_Formas_Pago()
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Lee_Formas_Pago(*db);
}

std::optional<std::vector<Forma>> Lee_Formas_Pago(platform::Database& db)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Nombre, Banco, Comision FROM FPago ORDER BY rowid"));
    if (!rs)
        return std::nullopt;
    std::vector<Forma> formas;
    for (; !rs->eof(); rs->moveNext())
        formas.push_back({rs->text(QStringLiteral("Nombre")), rs->text(QStringLiteral("Banco")),
                          rs->number(QStringLiteral("Comision"))});
    return formas;
}

std::optional<QStringList> Bancos()
{
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    return Bancos(*db);
}

std::optional<QStringList> Bancos(platform::Database& db)
{
    return db.texts(QStringLiteral("SELECT Nombre FROM Bancos ORDER BY Nombre"));
}

QString Texto_Comision(double Comision)
{
    return Comision == 0 ? QString() : Basico::Numero_SQL(Comision);
}

double Comision_De_Texto(const QString& Texto)
{
    return Basico::Numero_Tecleado(Texto);
}

bool Comision_Valida(const QString& Texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(Texto).hasMatch();
}

std::optional<Fallo> Valida_Linea(const QString& Nombre, const QString& Banco, const QString& Comision,
                                  const QStringList& otros, const QStringList& bancos)
{
    const QString nombre = QStringLiteral("txtNombre");
    const QString banco = QStringLiteral("cmbBanco");
    if (Nombre.trimmed().isEmpty())
        return Fallo{QStringLiteral("El nombre de la tarjeta de pago es obligatorio."), nombre};
    if (Nombre.size() > Largo_Nombre)
        return Fallo{QStringLiteral("El nombre de la forma de pago no puede tener más de %1 caracteres.").arg(Largo_Nombre),
                     nombre};
    if (Banco.isEmpty())
        return Fallo{QStringLiteral("El banco es obligatorio."), banco};
    if (!Comision.isEmpty() && !Comision_Valida(Comision))
        return Fallo{QStringLiteral("La comisión introducida no es válida."), QStringLiteral("txtComision")};
    const QString mayusculas = Nombre.toUpper();
    for (const QString& otro : otros) {
        if (otro.toUpper() == mayusculas)
            return Fallo{QStringLiteral("Ya existe una forma de pago con dicho nombre."), nombre};
    }
    if (!bancos.contains(Banco, Qt::CaseSensitive))
        return Fallo{QStringLiteral("No existe ningún banco con dicho nombre."), banco};
    return std::nullopt;
}

bool Forma_Bloqueada(const QString& Nombre)
{
    return Nombre == QLatin1String("Caja");
}

int Posicion_Insercion(const QStringList& nombres, const QString& Nombre)
{
    for (int i = 0; i < nombres.size(); ++i) {
        if (QString::compare(nombres[i], Nombre, Qt::CaseSensitive) > 0)
            return i;
    }
    return int(nombres.size());
}

bool Graba_Formas_Pago(platform::Database& db, const std::vector<Forma>& formas)
{
    platform::Transaction t(db);
    bool ok = t.ok() && db.execute(QStringLiteral("DELETE FROM FPago"));
    for (const Forma& f : formas) {
        ok = ok && db.execute(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES (?, ?, ?)"),
                              {f.Nombre, f.Banco, f.Comision});
    }
    return ok && t.commit();
}

bool Graba_Formas_Pago(const std::vector<Forma>& formas)
{
    auto db = Basico::abreVentas();
    if (!db || !Graba_Formas_Pago(*db, formas))
        return false;
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("FPago"), mdOnline::Clave_Online());
    for (const Forma& f : formas) {
        mdOnline::Registra_Cambio_Online(
            Basico::kVentas, QStringLiteral("FPago"),
            mdOnline::Clave_Online(QStringLiteral("Nombre"), f.Nombre).y(QStringLiteral("Banco"), f.Banco).enlace(QStringLiteral(" AND ")));
    }
    return true;
}

} // namespace FPago
