/*
 * Reads, checks and rewrites the table of payment methods, and finds the bank behind a method's
 * name. The order of the rows matters: reads follow rowid, and a save deletes and inserts all
 * rows, so the order of the vector becomes the order of the table. The editor's save merges the
 * rows it read, the rows it edited and the rows now stored inside one transaction. Change records
 * are written only after the commit, once the connection is released.
 */
#include "masters/FPago.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Fichas_Cambios.h"
#include "platform/database.h"
#include "platform/files.h"

namespace FPago {

namespace {

// The first row (in table order) of the method named `nombre`: its bank ("" for Null), or
// nullopt when there is none or the table cannot be read.
std::optional<QString> fpagoBancoDe(platform::Database& db, const QString& nombre)
{
    // A kept statement: a sale asks it for each of its payments.
    const QVariant v = db.scalar(QStringLiteral("SELECT COALESCE(Banco, '') FROM FPago WHERE Nombre = ? ORDER BY rowid LIMIT 1"),
                                 {nombre});
    // COALESCE turns a Null bank into "", so an invalid value is left to mean that no row came
    // back.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool fpagoEmpiezaPorCifra(const QString& texto)
{
    return !texto.isEmpty() && texto.at(0) >= u'0' && texto.at(0) <= u'9';
}

} // namespace

int NumFPago()
{
    auto db = Basico::abreVentas();
    return db ? NumFPago(*db) : 0;
}

int NumFPago(platform::Database& db)
{
    // COUNT(Nombre) passes over rows whose name is Null.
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
    // When several methods share the bank, the first in table order wins.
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
        // sinMarca is filled even without a database, so the caller can still show the name.
        if (sinMarca)
            *sinMarca = fpagoEmpiezaPorCifra(FPago) ? FPago.mid(1) : FPago;
        return QString();
    }
    return Devuelve_Banco(*db, FPago, sinMarca);
}

QString Devuelve_Banco(platform::Database& db, const QString& FPago, QString* sinMarca)
{
    // One leading digit is a mark and not part of the name: "2Visa" is looked up, and handed back
    // in sinMarca, as "Visa".
    const QString texto = fpagoEmpiezaPorCifra(FPago) ? FPago.mid(1) : FPago;
    if (sinMarca)
        *sinMarca = texto;
    if (FPago.isEmpty())
        return QString();
    std::optional<QString> banco = fpagoBancoDe(db, texto);
    // Second try without one more leading character: "2XVisa" is sought as "XVisa", then as
    // "Visa". A method found with an empty bank is not tried again, and sinMarca keeps "XVisa".
    if (!banco)
        banco = fpagoBancoDe(db, texto.mid(1));
    const QString resultado = banco.value_or(QString());
    // Covers both an unknown name and a known one without a bank: "Vale 12" with no row gives
    // "Vales", while "vale 12" gives "".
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
    // The whole name must match, whatever its case: "caja" counts, "Caja Norte" does not.
    const QString b = Banco.toUpper();
    return b == QLatin1String("CAJA") || b == QLatin1String("CONTADO");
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
    // nullopt means the read failed, an empty vector an empty table; the merging save relies on
    // the difference so as not to take a failed read for a table without rows.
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
    // Zero shows as an empty box, which Valida_Linea accepts as a commission.
    return Comision == 0 ? QString() : Basico::Numero_SQL(Comision);
}

double Comision_De_Texto(const QString& Texto)
{
    return Basico::Numero_Tecleado(Texto);
}

bool Comision_Valida(const QString& Texto)
{
    // Takes one decimal mark, point or comma, with digits on at least one side: "1,5", ".5" and
    // "3." pass; "1.234,5", "5%" and an empty text do not.
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return numero.match(Texto).hasMatch();
}

// Returns the first failure found, with its message and the name of the box it belongs to, or
// nullopt when the line is good. `otros` must leave out the line being checked, or its own name
// would count as a duplicate.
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
    // Names are compared without regard to case, so "visa" clashes with "VISA"; the bank below
    // must match exactly.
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

// Gives the index of the first name that sorts after Nombre, or the end. {"Caja", "Visa"} with
// "Metálico" gives 1. Upper case sorts before lower case, so "amex" gives 2, and an equal name is
// placed after the one already there.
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
    // Deletion and inserts stand or fall together: after a failure the remaining inserts are
    // skipped and nothing is committed. The merging save calls this inside its own transaction.
    platform::Transaction t(db);
    bool ok = t.ok() && db.execute(QStringLiteral("DELETE FROM FPago"));
    for (const Forma& f : formas) {
        ok = ok && db.execute(QStringLiteral("INSERT INTO FPago (Nombre, Banco, Comision) VALUES (?, ?, ?)"),
                              {f.Nombre, f.Banco, f.Comision});
    }
    return ok && t.commit();
}

namespace {

// Each row by the name it was read under, its name a box of its own.
std::vector<Fichas::Fila> fpagoFilas(const std::vector<Forma>& formas)
{
    std::vector<Fichas::Fila> filas;
    // The key is the name before editing, so a "Visa" renamed to "Visa Oro" is still matched with
    // the stored "Visa". The values go as name, bank, commission, the order in which the save
    // labels them and reads them back.
    for (const Forma& f : formas)
        filas.push_back({f.Leida.isEmpty() ? f.Nombre : f.Leida, {f.Nombre, f.Banco, f.Comision}});
    return filas;
}

// The change records of a rewritten table.
void fpagoRegistra(const std::vector<Forma>& formas)
{
    // The deletion is recorded before the rows, in the same order as the table was rewritten; the
    // other way round it would follow the new rows.
    mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("FPago"), mdOnline::Clave_Online());
    for (const Forma& f : formas) {
        mdOnline::Registra_Cambio_Online(
            Basico::kVentas, QStringLiteral("FPago"),
            mdOnline::Clave_Online(QStringLiteral("Nombre"), f.Nombre).y(QStringLiteral("Banco"), f.Banco).enlace(QStringLiteral(" AND ")));
    }
}

} // namespace

// False with a text in `rechazo` means the save was refused for that reason; false with it empty
// means the database failed. `rechazo` must not be null.
bool Graba_Formas_Pago(const std::vector<Forma>& leidas, const std::vector<Forma>& formas, QString* rechazo)
{
    rechazo->clear();
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    std::vector<Forma> escritas;
    {
        // The enclosing block ends the transaction before db.reset() drops the connection it works
        // on.
        platform::Transaction t(*db);
        // Read inside the transaction that also writes, so that the merge works on the very rows
        // about to be replaced.
        const auto guardadas = t.ok() ? Lee_Formas_Pago(*db) : std::nullopt;
        if (!guardadas)
            return false;
        const Fichas::Mezcla m = Fichas::Mezcla_Filas(fpagoFilas(leidas), fpagoFilas(formas), fpagoFilas(*guardadas),
                                                      {QStringLiteral("Nombre"), QStringLiteral("Banco"), QStringLiteral("Comisión")});
        if (m.rechazo) {
            *rechazo = *m.rechazo;
            return false;
        }
        // Nothing to change: the table is not rewritten and no change records are made.
        if (!m.cambios)
            return true;
        // An added or renamed method goes where the editor puts it: by name.
        for (const Fichas::Fila& f : m.filas) {
            // Rebuilt for each row, because the position must count only the rows placed so far.
            QStringList nombres;
            for (const Forma& e : escritas)
                nombres << e.Nombre;
            const Forma forma{f.valores.value(0).toString(), f.valores.value(1).toString(), f.valores.value(2).toDouble()};
            // A row counts as new when its name differs from its key or when no stored row has
            // that key.
            const bool nueva = forma.Nombre != f.clave
                               || !std::any_of(guardadas->begin(), guardadas->end(), [&f](const Forma& g) { return g.Nombre == f.clave; });
            // (a row renamed into the name another till gave a method meanwhile)
            if (nueva && std::count_if(m.filas.begin(), m.filas.end(), [&forma](const Fichas::Fila& o) {
                    // The row itself is among those counted, so one match is normal and a second
                    // one is the clash.
                    return o.valores.value(0).toString().compare(forma.Nombre, Qt::CaseInsensitive) == 0;
                }) > 1) {
                *rechazo = QStringLiteral("Ya existe una forma de pago con dicho nombre.");
                return false;
            }
            // Rows that are not new go to the end and so keep the order of the merge; only new
            // ones are placed by name.
            escritas.insert(escritas.begin() + (nueva ? Posicion_Insercion(nombres, forma.Nombre) : int(escritas.size())), forma);
        }
        // The inner save commits only its own step; this commit makes the whole save final.
        if (!Graba_Formas_Pago(*db, escritas) || !t.commit())
            return false;
    }
    db.reset();
    fpagoRegistra(escritas);
    return true;
}

// Replaces the table with the rows given, without merging: rows stored meanwhile that are not in
// `formas` are lost.
bool Graba_Formas_Pago(const std::vector<Forma>& formas)
{
    auto db = Basico::abreVentas();
    if (!db || !Graba_Formas_Pago(*db, formas))
        return false;
    db.reset();
    fpagoRegistra(formas);
    return true;
}

} // namespace FPago
