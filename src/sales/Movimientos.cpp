/*
 * Records money movements in yearly files and keeps the balances stored for later dates in step
 * with them. Each insertion, change or deletion pairs the row's write with Actualiza_Saldos in one
 * Transaction, committed only when both succeeded: the stored row's effect is taken out and the
 * new row's put in. Inserta and Introduce_Movimiento work on the caller's connection and alias,
 * while Graba_Movimiento and Borra_Movimiento open their own, check the seller's rights and
 * register the change online after the commit. Throughout, Entrada 0 means money in and 1 money
 * out.
 */
#include "sales/Movimientos.h"

#include "dialogs/Monedas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Contadores.h"
#include "masters/FPago.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "sales/Saldos_Cierre.h"

namespace Movimientos {

namespace {

// Year, month, day with fixed widths: text in this form sorts in date order, which the `Fecha > ?`
// comparison in Actualiza_Saldos relies on.
const QString kMovFecha = QStringLiteral("yyyyMMdd");
const QString kMsgMovNoGrabado = QStringLiteral("No se ha podido grabar el movimiento.");
const QString kMsgMovNoBorrado = QStringLiteral("No se ha podido eliminar el movimiento.");
const QString kMsgMovNoExiste =
    QStringLiteral("El movimiento ya no existe: otro puesto lo ha eliminado o cambiado. No se ha grabado nada.");

// An attached file's alias as it may stand in a statement: a plain name.
bool movimientosAliasValido(const QString& esquema)
{
    if (esquema.isEmpty())
        return false;
    for (QChar c : esquema)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

// Rows and balance changes are rounded alike, so taking an effect out cancels exactly what putting
// it in added.
double movCentimos(double importe)
{
    return Monedas::Redondea_Decimales(importe, 2);
}

Movimiento movDeFila(const platform::Recordset& rs)
{
    Movimiento m;
    m.ID = qint32(rs.value(QStringLiteral("ID")).toLongLong());
    m.Numero = qint32(rs.value(QStringLiteral("Numero")).toLongLong());
    m.Serie = rs.text(QStringLiteral("Serie"));
    // Text in another form gives an invalid date, and the effect helpers below then leave the
    // balances alone.
    m.Fecha = QDate::fromString(rs.text(QStringLiteral("Fecha")), kMovFecha);
    m.Banco = rs.text(QStringLiteral("Banco"));
    m.Concepto = rs.text(QStringLiteral("Concepto"));
    m.Cantidad = movCentimos(rs.number(QStringLiteral("Cantidad")));
    // Any value other than 0 is read as 1, so the rest of the code deals with two cases only.
    m.Entrada = rs.number(QStringLiteral("Entrada")) == 0 ? 0 : 1;
    return m;
}

// The rows of `criterio` (with its values) in the file under `esquema`; nullopt when unreadable.
std::optional<std::vector<Movimiento>> movLeeFilas(platform::Database& db, const QString& esquema,
                                                   const QString& criterio, const QVariantList& valores)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT ID, Numero, Serie, Fecha, Banco, Concepto, Cantidad, Entrada "
                                              "FROM %1.Movimientos WHERE %2")
                                   .arg(esquema, criterio),
                               valores);
    if (!rs)
        return std::nullopt;
    std::vector<Movimiento> filas;
    for (; !rs->eof(); rs->moveNext())
        filas.push_back(movDeFila(*rs));
    return filas;
}

// Call it with the row as stored, before it is overwritten or deleted: its old date, bank and
// amount decide which balances are corrected and by how much. A row without a valid date has no
// place among the balances and counts as done.
bool movQuitaEfecto(platform::Database& db, const Movimiento& m)
{
    return !m.Fecha.isValid() || Actualiza_Saldos(db, m.Fecha, m.Banco, -Efecto(m));
}

// The counterpart for a row's new values. Changing a row takes both calls, because a new date or
// bank touches other balances than the old one did.
bool movPoneEfecto(platform::Database& db, const Movimiento& m)
{
    return !m.Fecha.isValid() || Actualiza_Saldos(db, m.Fecha, m.Banco, Efecto(m));
}

} // namespace

// An amount of 25 gives +25 with Entrada 0 and -25 with Entrada 1, the reverse of what the field's
// name suggests.
double Efecto(const Movimiento& m)
{
    return m.Entrada == 0 ? m.Cantidad : -m.Cantidad;
}

// Call it inside the transaction that inserts the row, as Inserta does, because the ID is only
// read here and not reserved.
std::optional<qint32> ID_Siguiente(platform::Database& db, const QString& esquema)
{
    if (!movimientosAliasValido(esquema))
        return std::nullopt;
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1.Movimientos").arg(esquema));
    // A failed query also gives an empty value, which would pass for an empty table, so the error
    // is checked first.
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // On an empty table MAX is null and reads as 0, so the first ID is 1.
    return qint32(v.toLongLong() + 1);
}

// Adds the amount to the bank's stored balances dated after the movement, in the movement's own
// year and the later ones. Returns false on a database failure, and the caller must then abandon
// its transaction, since some years may already be updated.
bool Actualiza_Saldos(platform::Database& db, const QDate& Fecha, const QString& Banco, double Importe)
{
    const double importe = movCentimos(Importe);
    // An amount that rounds to zero, such as 0.004, changes no balance and counts as done.
    if (!Fecha.isValid() || importe == 0)
        return true;
    const QString desde = Fecha.toString(kMovFecha);
    // A movement of 2023 saved in 2025 asks for the years from 2023 to 2026; one dated 2027
    // reaches to 2028.
    const int ultimo = std::max(platform::Clock::today().year(), Fecha.year()) + 1;
    for (int ano : Basico::Anos_Con_Base(Fecha.year(), ultimo)) {
        const std::optional<QString> alias = Cierres::Alias_Ano(db, ano);
        if (!alias)
            return false;
        // An empty alias means there is nothing to correct for that year, unlike nullopt above,
        // which is a failure.
        if (alias->isEmpty())
            continue;
        // A yearly file may have no Saldo table; without this test its UPDATE would fail and bring
        // down the whole movement. NOCASE matches SQLite's own treatment of table names.
        const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list "
                                                      "WHERE schema = ? AND name = 'Saldo' COLLATE NOCASE"),
                                       {*alias});
        if (db.lastErrorKind() != platform::DbError::None)
            return false;
        if (hay.toLongLong() == 0)
            continue;
        // Strictly later dates only: 25 dated 20250310 leaves a balance of that same day as it is
        // and raises one of 20250311 by 25. Rounding again stops binary fractions from building up
        // over many updates.
        if (!db.execute(QStringLiteral("UPDATE %1.Saldo SET Saldo = round(Saldo + ?, 2) WHERE Fecha > ? AND Banco = ?")
                            .arg(*alias),
                        {importe, desde, Banco}))
            return false;
    }
    return true;
}

// Adds the row under the next free ID, whatever m.ID held, and puts in its effect. `m` is also an
// output: its amount is rounded, and on success it carries the new ID.
bool Inserta(platform::Database& db, const QString& esquema, Movimiento& m)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    const std::optional<qint32> id = ID_Siguiente(db, esquema);
    if (!id)
        return false;
    m.Cantidad = movCentimos(m.Cantidad);
    // ID_Siguiente has already refused an alias that is not a plain name. The order counts: the
    // commit is reached only after the row and its effect are both written.
    if (!db.execute(QStringLiteral("INSERT INTO %1.Movimientos (ID, Numero, Fecha, Concepto, Cantidad, Entrada, Banco, Serie) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(esquema),
                    {*id, m.Numero, m.Fecha.toString(kMovFecha), m.Concepto, m.Cantidad, m.Entrada, m.Banco, m.Serie})
        || !movPoneEfecto(db, m) || !t.commit())
        return false;
    // Set after the commit, so a failed insertion leaves the caller's ID unchanged.
    m.ID = *id;
    return true;
}

// nullopt stands for a missing row as well as a failed read; callers that must tell them apart
// look at lastErrorKind() straight afterwards, as Graba_Movimiento does.
std::optional<Movimiento> Lee(platform::Database& db, const QString& esquema, qint32 ID)
{
    if (!movimientosAliasValido(esquema))
        return std::nullopt;
    const auto filas = movLeeFilas(db, esquema, QStringLiteral("ID = ? LIMIT 1"), {ID});
    if (!filas || filas->empty())
        return std::nullopt;
    return filas->front();
}

namespace {

// "Ventas.mdb" with the yearly file of `ano` attached as "ano"; null when either is missing.
std::unique_ptr<platform::Database> movAbreAno(int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    // SQLite's ATTACH can create a file that is missing, so a year without a file is turned away
    // first.
    if (!platform::fileExists(ruta))
        return nullptr;
    auto db = Basico::abreVentas();
    if (!db || !db->attach(ruta, QStringLiteral("ano")))
        return nullptr;
    return db;
}

} // namespace

std::optional<Movimiento> Lee(int Ano, qint32 ID)
{
    auto db = movAbreAno(Ano);
    return db ? Lee(*db, QStringLiteral("ano"), ID) : std::nullopt;
}

std::optional<qint32> Busca_Por_Numero(int Ano, qint32 Numero, const QString& Serie)
{
    auto db = movAbreAno(Ano);
    if (!db)
        return std::nullopt;
    // Several rows may share a number and series; the lowest ID is returned.
    const QVariant id = db->scalar(QStringLiteral("SELECT ID FROM ano.Movimientos WHERE Numero = ? AND Serie = ? "
                                                  "ORDER BY ID LIMIT 1"),
                                   {Numero, Serie});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return qint32(id.toLongLong());
}

// Only a proposal: nothing is reserved here, so two callers may be given the same number.
// Introduce_Movimiento takes its new numbers inside its transaction instead.
qint32 Siguiente_Numero(const QString& Serie)
{
    return Contadores::Devuelve_Ultimo(QStringLiteral("Movs"), Serie) + 1;
}

// With NumMov -1 it adds a movement under a new number; otherwise it rewrites the rows that have
// that number in the default series. It returns the number, not the ID, and registers nothing
// online itself.
std::optional<qint32> Introduce_Movimiento(platform::Database& db, const QString& esquema, qint32 NumMov,
                                           const QString& Fecha, const QString& Banco, const QString& concepto,
                                           double importe, bool EsEntrada)
{
    // The alias goes into the statement: only a plain name is taken.
    if (!movimientosAliasValido(esquema))
        return std::nullopt;
    // Formatting and parsing back gives the amount the decimals of the total format; it is rounded
    // to cents again before it is stored.
    const double cantidad = platform::textValue(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe));
    const int entrada = EsEntrada ? 0 : 1;
    const QDate fecha = QDate::fromString(Fecha, kMovFecha);
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    const QString serie = Series::Serie_Defecto(db);
    if (NumMov == -1) {
        // The number is taken within the same transaction as the row that uses it.
        const auto numero = Contadores::Toma_Siguiente(db, QStringLiteral("Movs"), serie);
        if (!numero)
            return std::nullopt;
        Movimiento m {-1, *numero, serie, fecha, Banco, concepto, cantidad, entrada};
        if (!Inserta(db, esquema, m))
            return std::nullopt;
        NumMov = *numero;
    } else {
        // The rows of that number keep their series; their old effect goes, the new one comes.
        const auto viejos = movLeeFilas(db, esquema, QStringLiteral("Numero = ? AND Serie = ?"), {NumMov, serie});
        if (!viejos)
            return std::nullopt;
        for (const Movimiento& v : *viejos) {
            // Changing money in from 25 to 40 on the same date and bank applies -25 and then +40,
            // so later balances rise by 15.
            const Movimiento nuevo {v.ID, v.Numero, v.Serie, fecha, Banco, concepto, movCentimos(cantidad), entrada};
            if (!movQuitaEfecto(db, v) || !movPoneEfecto(db, nuevo))
                return std::nullopt;
        }
        if (!db.execute(QStringLiteral("UPDATE %1.Movimientos SET Fecha = ?, Concepto = ?, Banco = ?, Cantidad = ?, "
                                       "Entrada = ? WHERE Numero = ? AND Serie = ?")
                            .arg(esquema),
                        {Fecha, concepto, Banco, movCentimos(cantidad), entrada, NumMov, serie}))
            return std::nullopt;
    }
    if (!t.commit())
        return std::nullopt;
    return NumMov;
}

// An empty text means the movement may be saved. Lengths are counted in QString's UTF-16 units, so
// a character outside the basic plane counts as two.
QString Motivo_Invalido(const Movimiento& m)
{
    if (m.Concepto.size() > Largo_Concepto)
        return QStringLiteral("El concepto admite como mucho %1 caracteres y tiene %2.").arg(Largo_Concepto).arg(m.Concepto.size());
    if (m.Banco.size() > Largo_Banco)
        return QStringLiteral("El banco admite como mucho %1 caracteres y tiene %2.").arg(Largo_Banco).arg(m.Banco.size());
    if (!Basico::Importe_Valido(m.Cantidad, false))
        return Basico::Texto_Fuera_De_Rango(QStringLiteral("Importe"), false);
    return {};
}

// Saves a new movement (ID -1) or a stored one, which Ano_Guardado locates by year. After a change
// of year the row has another ID, so callers should go on with the ID and Ano of the result.
Resultado Graba_Movimiento(Movimiento m, int Ano_Guardado)
{
    Resultado r;
    const bool guardado = m.ID != -1;
    // Every save needs right 4, and changing a stored movement needs right 10 as well; a refusal
    // returns without setting a message.
    if (!Vendedores::Comprueba_Derecho(4) || (guardado && !Vendedores::Comprueba_Derecho(10)))
        return r;
    if (!m.Fecha.isValid()) {
        r.mensaje = QStringLiteral("La fecha no es válida.");
        return r;
    }
    if (r.mensaje = Motivo_Invalido(m); !r.mensaje.isEmpty())
        return r;
    // Set in advance so that the early returns below report it; it is replaced if the row has gone
    // and cleared on success.
    r.mensaje = kMsgMovNoGrabado;
    const int ano = m.Fecha.year();
    Basico::Crea_Base_Ano(ano);
    const QString base = Basico::Nombre_Base_Ano(ano);
    const QString baseOrig = Basico::Nombre_Base_Ano(Ano_Guardado);
    // A movement stored in 2024 and now dated 2025 has to change files: it is deleted under
    // "anoorig" and inserted under "ano".
    const bool mueve = guardado && Ano_Guardado != ano;
    auto db = Basico::abreVentas();
    if (!db || !db->attach(Basico::Ruta_Fichero(base), QStringLiteral("ano")))
        return r;
    const QString orig = mueve ? QStringLiteral("anoorig") : QStringLiteral("ano");
    if (mueve && (!platform::fileExists(Basico::Ruta_Fichero(baseOrig))
                  || !db->attach(Basico::Ruta_Fichero(baseOrig), orig)))
        return r;
    m.Cantidad = movCentimos(m.Cantidad);
    // Declared outside the block because the online deletion record needs the old number and
    // series after the commit.
    std::optional<Movimiento> viejo;
    {
        // The block ends the transaction's life before db.reset() destroys the connection it
        // refers to.
        platform::Transaction t(*db);
        if (!t.ok())
            return r;
        if (guardado) {
            viejo = Lee(*db, orig, m.ID);
            if (!viejo) {
                // No error means the read worked and the row is gone; a real failure keeps the
                // general message.
                if (db->lastErrorKind() == platform::DbError::None)
                    r.mensaje = kMsgMovNoExiste;
                return r;
            }
            // The effect comes from the row as stored now, not from `m`, which already holds the
            // new values.
            if (!movQuitaEfecto(*db, *viejo))
                return r;
        }
        if (guardado && !mueve) {
            // rowsAffected() has to be read before movPoneEfecto, which runs statements of its own
            // on the same connection.
            if (!db->execute(QStringLiteral("UPDATE ano.Movimientos SET Numero = ?, Serie = ?, Fecha = ?, Concepto = ?, "
                                            "Cantidad = ?, Entrada = ?, Banco = ? WHERE ID = ?"),
                             {m.Numero, m.Serie, m.Fecha.toString(kMovFecha), m.Concepto, m.Cantidad, m.Entrada, m.Banco,
                              m.ID})
                || db->rowsAffected() != 1 || !movPoneEfecto(*db, m))
                return r;
        } else {
            // The DELETE must come before Inserta, which overwrites m.ID with the ID given in the
            // new file.
            if (mueve && !db->execute(QStringLiteral("DELETE FROM anoorig.Movimientos WHERE ID = ?"), {m.ID}))
                return r;
            if (!Inserta(*db, QStringLiteral("ano"), m))
                return r;
        }
        // Only movements dated in the current year raise the counter, so saving one in another
        // year's file does not affect the next number.
        if (ano == platform::Clock::today().year()
            && !Contadores::Eleva_Contador(*db, m.Numero, QStringLiteral("Movs"), m.Serie))
            return r;
        if (!t.commit())
            return r;
    }
    db.reset();
    // The old file's record uses the old number and series, as the edit may have changed both; the
    // new file's record below uses the new ones.
    if (mueve)
        mdOnline::Registra_Borrado_Online(baseOrig, QStringLiteral("Movimientos"),
                                          mdOnline::Clave_Online(QStringLiteral("Numero"), viejo->Numero)
                                              .y(QStringLiteral("Serie"), viejo->Serie));
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Movimientos"),
                                     mdOnline::Clave_Online(QStringLiteral("Numero"), m.Numero)
                                         .y(QStringLiteral("Serie"), m.Serie));
    r.ok = true;
    r.mensaje.clear();
    r.ID = m.ID;
    r.Ano = ano;
    return r;
}

// Needs right 4 only. The row is read first because its effect on the balances, and the number and
// series of the online record, are lost once it is deleted.
Resultado Borra_Movimiento(int Ano, qint32 ID)
{
    Resultado r;
    if (!Vendedores::Comprueba_Derecho(4))
        return r;
    r.mensaje = kMsgMovNoBorrado;
    const QString base = Basico::Nombre_Base_Ano(Ano);
    const QString ruta = Basico::Ruta_Fichero(base);
    if (!platform::fileExists(ruta))
        return r;
    auto db = Basico::abreVentas();
    if (!db || !db->attach(ruta, QStringLiteral("ano")))
        return r;
    std::optional<Movimiento> viejo;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return r;
        viejo = Lee(*db, QStringLiteral("ano"), ID);
        if (!viejo) {
            if (db->lastErrorKind() == platform::DbError::None)
                r.mensaje = kMsgMovNoExiste;
            return r;
        }
        // Correction and deletion share the transaction, so the balances never stop counting a row
        // that is still stored.
        if (!movQuitaEfecto(*db, *viejo)
            || !db->execute(QStringLiteral("DELETE FROM ano.Movimientos WHERE ID = ?"), {ID}) || !t.commit())
            return r;
    }
    db.reset();
    mdOnline::Registra_Borrado_Online(base, QStringLiteral("Movimientos"),
                                      mdOnline::Clave_Online(QStringLiteral("Numero"), viejo->Numero)
                                          .y(QStringLiteral("Serie"), viejo->Serie));
    r.ok = true;
    r.mensaje.clear();
    r.Ano = Ano;
    r.ID = ID;
    return r;
}

} // namespace Movimientos

namespace Universal {

// Adds an entry dated today to the file under `esquema` and returns its number. A caller with its
// own transaction still has to commit, as the overload below does, and registers the change online
// itself.
std::optional<qint32> Anado_Movimiento_Caja(platform::Database& db, const QString& esquema, double Cantidad,
                                            const QString& FPago, const QString& Serie)
{
    if (!Movimientos::movimientosAliasValido(esquema))
        return std::nullopt;
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    const auto numero = Contadores::Toma_Siguiente(db, QStringLiteral("Movs"), Serie);
    if (!numero)
        return std::nullopt;
    // The money lands where the method feeds ("Efectivo" into "Caja"), where that bank's
    // closing looks for it; a method no row names keeps its own name.
    QString banco = FPago::Devuelve_Banco(db, FPago);
    if (banco.isEmpty())
        banco = FPago;
    // The -1 is replaced by Inserta, and the final 0 marks money in, so a positive Cantidad raises
    // the bank's later balances.
    Movimientos::Movimiento m {-1, *numero, Serie, platform::Clock::today(), banco,
                               QStringLiteral("Recuperación pendiente a efectivo"), Cantidad, 0};
    if (!Movimientos::Inserta(db, esquema, m) || !t.commit())
        return std::nullopt;
    return numero;
}

// The standalone form: it creates and attaches the current year's file, wraps the insertion in its
// own transaction and registers the change only after the commit.
bool Anado_Movimiento_Caja(double Cantidad, const QString& FPago, const QString& Serie)
{
    const int ano = platform::Clock::today().year();
    Basico::Crea_Base_Ano(ano);
    const QString base = Basico::Nombre_Base_Ano(ano);
    auto db = Basico::abreVentas();
    if (!db || !db->attach(Basico::Ruta_Fichero(base), QStringLiteral("ano")))
        return false;
    std::optional<qint32> numero;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return false;
        numero = Anado_Movimiento_Caja(*db, QStringLiteral("ano"), Cantidad, FPago, Serie);
        if (!numero || !t.commit())
            return false;
    }
    db.reset();
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Movimientos"), mdOnline::Clave_Online(QStringLiteral("Numero"), *numero));
    return true;
}

} // namespace Universal
