/*
 * Stores, deletes, reads and lists vouchers kept in one table per yearly file. Writes go through a
 * connection to the sales file with the year attached as "ano"; plain reads open the yearly file
 * alone. Saving and deleting follow one path: check the rights, open, start a transaction, compare
 * the stored row with the copy the window read, write, commit, close, and only then record the
 * change for the online side. The window's texts are first checked by Valida_Vale and then
 * converted by Desde_Cajas, which relies on that check.
 */
#include "sales/Vales.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Contadores.h"
#include "masters/LocArts.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Vales {

namespace {

const QString kValesContador = QStringLiteral("Vales");
// %1: the customer's name as chosen.
const QString kMsgValeClienteEliminado =
    QStringLiteral("El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado el vale. Elija otro cliente.");
// Year first with fixed width, so that comparing the stored texts also compares the dates:
// "20250131" sorts before "20250201". The range conditions and the ordering of Busca_Vales depend
// on it.
const QString kValesFormatoFecha = QStringLiteral("yyyyMMdd");

// A schema name cannot be a bound parameter and is put into the SQL text with arg(), so the
// functions that receive one from outside accept only the names of this list.
bool valesEsquemaValido(const QString& esquema)
{
    static const QStringList esquemas {QStringLiteral("ano"), QStringLiteral("anomov"), QStringLiteral("anoorig"),
                                       QStringLiteral("anovale")};
    return esquemas.contains(esquema);
}

// The code a voucher of `cliente` keeps in the file attached as `esquema`: the customer chosen by
// `codigo` (under the name it bears now, in `nombre`: renamed meanwhile, the voucher follows it),
// else the first of the name, Null for a name no customer has (a bearer's free text); unset when
// the file has no column for it. False when unreadable.
bool valesCodigo(platform::Database& db, const QString& esquema, const QString& cliente, const QString& codigo,
                 std::optional<QVariant>& escrito, QString& nombre)
{
    escrito.reset();
    nombre = cliente;
    const auto columna = db.tableHasColumn(QStringLiteral("Vales"), QStringLiteral("CodCli"), esquema);
    if (!columna)
        return false;
    // `escrito` is still unset here, which tells the caller to leave CodCli out of its statement
    // altogether.
    if (!*columna)
        return true;
    // From here on the column exists, so `escrito` is set: a Null variant clears the code, unlike
    // an unset optional, which does not touch it.
    escrito = QVariant();
    if (cliente.trimmed().isEmpty() || !db.tableExists(QStringLiteral("Clientes")))
        return true;
    if (!codigo.trimmed().isEmpty()) {
        const auto elegido = Clientes::Cliente_Elegido(db, codigo, cliente, {esquema});
        if (!elegido)
            return false;
        // Any other state, or an empty name, falls through to the search by name below.
        if ((elegido->estado == Clientes::Elegido::Mismo || elegido->estado == Clientes::Elegido::Renombrado)
            && !elegido->nombre.isEmpty()) {
            escrito = codigo.trimmed();
            nombre = elegido->nombre;
            return true;
        }
    }
    // The comparison in ORDER BY gives 1 or 0, so among customers sharing the name the one with
    // the given code comes first, and otherwise the lowest rowid wins.
    const QVariant c = db.scalar(QStringLiteral("SELECT Codigo FROM main.Clientes WHERE Nombre = ? ORDER BY (Codigo = ?) DESC, rowid LIMIT 1"),
                                 {cliente, codigo});
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (c.isValid() && !c.isNull())
        escrito = c.toString();
    return true;
}

// An amount to the total decimals of the active currency.
double valesRedondea(double importe)
{
    // When the currency's decimals cannot be had, the amount goes through unrounded.
    const auto decimales = Monedas::Decimales_Final(Basico::Moneda_Activa);
    return decimales ? Monedas::Redondea_Decimales(importe, *decimales) : importe;
}

QString valesFecha(const QDate& d)
{
    // An invalid date gives an empty text, the form of a voucher not redeemed.
    return d.isValid() ? d.toString(kValesFormatoFecha) : QString();
}

QDate valesLeeFecha(const QString& texto)
{
    // Days and months are read with one or two digits, as in "5/3/2025". An empty box gives an
    // invalid date, which valesFecha later turns into empty text.
    return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

Resultado valesFallo(const QString& mensaje)
{
    Resultado r;
    r.error = mensaje;
    return r;
}

mdOnline::Clave_Online valesClave(qint32 id, qint32 numero)
{
    // Changes and deletions are both recorded under this pair, so the number must be known before
    // a row is deleted.
    return mdOnline::Clave_Online(QStringLiteral("ID"), id).y(QStringLiteral("Numero"), numero);
}

// "Ventas.mdb" with the file of year `ano` attached as "ano" (made when missing).
std::unique_ptr<platform::Database> valesAbre(int ano, bool crea)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (crea && !platform::fileExists(ruta))
        Basico::Crea_Base_Ano(ano);
    if (!platform::fileExists(ruta))
        return nullptr;
    // One connection over both files lets the voucher, the counter and the customer lookup work
    // inside a single transaction.
    auto db = Basico::abreVentas();
    if (!db || !db->attach(ruta, QStringLiteral("ano")))
        return nullptr;
    return db;
}

std::unique_ptr<platform::Database> valesAbreAno(int ano)
{
    // Here the yearly file is the main database, so the queries of its callers name the table
    // without the "ano." prefix.
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (!platform::fileExists(ruta))
        return nullptr;
    return platform::Database::open(ruta);
}

Vale valesDeFila(platform::Recordset& rs)
{
    Vale v;
    v.ID = qint32(rs.value(QStringLiteral("ID")).toLongLong());
    v.Numero = qint32(rs.value(QStringLiteral("Numero")).toLongLong());
    v.Fecha = rs.text(QStringLiteral("Fecha"));
    v.Cliente = rs.text(QStringLiteral("Cliente"));
    v.Importe = rs.number(QStringLiteral("Importe"));
    v.FEfecto = rs.text(QStringLiteral("FEfecto"));
    // Without the column, or with Null in it, CodCli stays empty; rows are read with SELECT * so
    // that such files still work.
    if (rs.hasField(QStringLiteral("CodCli")) && !rs.isNull(QStringLiteral("CodCli")))
        v.CodCli = rs.text(QStringLiteral("CodCli"));
    return v;
}

QString valesTextoFecha(const QString& aaaammdd)
{
    return QDate::fromString(aaaammdd, kValesFormatoFecha).toString(QStringLiteral("dd/MM/yyyy"));
}

// Why a stored voucher may not be saved (or deleted) from the window's copy `leido`: nullopt when
// its row still holds what was read.
std::optional<QString> valesRechazo(platform::Database& db, qint32 ID, const Vale& leido, bool borrado = false)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM ano.Vales WHERE ID = ?"), {ID});
    if (!rs)
        return kMsgValeNoGrabado;
    // No row leaves `guardado` empty, and Mensaje_Vale_Cambiado then words the refusal as a
    // deletion.
    const std::optional<Vale> guardado = rs->eof() ? std::nullopt : std::optional<Vale>(valesDeFila(*rs));
    // Amounts are compared as whole cents, since two doubles for the same money may differ in
    // their last bits: with two decimals, 12.3 and 12.2999999 both give 1230.
    const auto centimos = [](double x) { return std::llround(valesRedondea(x) * 100); };
    // These are the same five fields that Mensaje_Vale_Cambiado lists, so a refusal for a changed
    // row has at least one change to name. Keep both in step when a field is added. CodCli takes
    // no part.
    if (guardado && guardado->Numero == leido.Numero && guardado->Fecha.trimmed() == leido.Fecha.trimmed()
        && guardado->Cliente == leido.Cliente && centimos(guardado->Importe) == centimos(leido.Importe)
        && guardado->FEfecto.trimmed() == leido.FEfecto.trimmed())
        return std::nullopt;
    return Mensaje_Vale_Cambiado(leido, guardado, borrado);
}

} // namespace

QString Mensaje_Vale_Cambiado(const Vale& Leido, const std::optional<Vale>& Guardado, bool Borrado)
{
    const QString vale = QStringLiteral("El vale %1").arg(Leido.Numero);
    const QString noHecho = Borrado ? QStringLiteral("no se ha eliminado") : QStringLiteral("no se ha guardado");
    if (!Guardado)
        return vale + QStringLiteral(" se ha eliminado desde que lo abrió: %1.").arg(noHecho);
    // Each difference is worded with the stored value, not the one read, so the user learns what
    // the voucher holds now. Redemption comes first.
    QStringList cambios;
    if (Guardado->FEfecto.trimmed() != Leido.FEfecto.trimmed())
        cambios << (Guardado->FEfecto.trimmed().isEmpty() ? QStringLiteral("ya no está canjeado")
                                                          : QStringLiteral("canjeado el %1").arg(valesTextoFecha(Guardado->FEfecto.trimmed())));
    if (Guardado->Numero != Leido.Numero)
        cambios << QStringLiteral("número %1").arg(Guardado->Numero);
    if (Guardado->Fecha.trimmed() != Leido.Fecha.trimmed())
        cambios << QStringLiteral("fecha %1").arg(valesTextoFecha(Guardado->Fecha.trimmed()));
    if (Guardado->Cliente != Leido.Cliente)
        cambios << QStringLiteral("cliente %1").arg(Guardado->Cliente);
    if (std::llround(valesRedondea(Guardado->Importe) * 100) != std::llround(valesRedondea(Leido.Importe) * 100))
        cambios << QStringLiteral("importe %1").arg(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, Guardado->Importe));
    // Both texts go in with one arg() call, so a "%1" or "%2" inside a customer's name is not
    // taken for a placeholder.
    return vale + QStringLiteral(" ha cambiado desde que lo abrió (%1): %2. Vuelva a abrirlo.")
                      .arg(cambios.join(QStringLiteral(", ")), noHecho);
}

std::optional<qint32> Devuelve_Siguiente_ID(platform::Database& db, const QString& esquema)
{
    if (!valesEsquemaValido(esquema))
        return std::nullopt;
    bool ok = false;
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(ID) FROM %1.Vales").arg(esquema));
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // MAX over an empty table is Null and leads to ID 1; a highest ID of 7 leads to 8. A value
    // that does not convert to a number gives nullopt instead of restarting at 1.
    const qint64 maximo = v.isNull() ? 0 : v.toLongLong(&ok);
    if (!v.isNull() && !ok)
        return std::nullopt;
    return qint32(maximo + 1);
}

Vale_Nuevo Vale_Del_Cliente(Vale_Nuevo v, const QString& mostrado, const QString& nombre, const QString& codigo)
{
    // A voucher made out to some other name is that person's and keeps both its name and its code.
    if (v.Cliente == mostrado) {
        v.Cliente = nombre;
        v.CodCli = codigo;
    }
    return v;
}

std::optional<Vale_Grabado> Emite_Vale(platform::Database& db, const QString& esquema, int ano, const Vale_Nuevo& v)
{
    if (!valesEsquemaValido(esquema) || !v.Fecha.isValid())
        return std::nullopt;
    // Every early return below leaves before t.commit(). Graba_Vale calls this with its own
    // transaction already open, so a new voucher also depends on that outer commit.
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    // Read inside the transaction that inserts the row, so the ID is computed together with its
    // use.
    const auto id = Devuelve_Siguiente_ID(db, esquema);
    if (!id)
        return std::nullopt;
    qint32 numero = 0;
    // A typed number is used as it is and only pushes the counter up; without one the number comes
    // from the counter itself. In both cases a failure of the counter stops the save.
    if (v.Numero) {
        numero = *v.Numero;
        if (!Contadores::Eleva_Contador(db, numero, kValesContador, QString()))
            return std::nullopt;
    } else {
        const auto n = Contadores::Toma_Siguiente(db, kValesContador, QString());
        if (!n)
            return std::nullopt;
        numero = *n;
    }
    // `codigo` has three outcomes: unset (no such column), Null (no customer of that name) or a
    // code. `cliente` may come back as the customer's present name instead of the one passed in.
    std::optional<QVariant> codigo;
    QString cliente;
    if (!valesCodigo(db, esquema, v.Cliente, v.CodCli, codigo, cliente))
        return std::nullopt;
    QVariantList valores {*id, numero, valesFecha(v.Fecha), cliente, valesRedondea(v.Importe), valesFecha(v.FEfecto)};
    if (codigo)
        valores << *codigo;
    // The column list, the question marks and `valores` must agree: six of each without the code
    // column, seven with it. Only the checked schema name and fixed fragments enter the SQL text.
    if (!db.execute(QStringLiteral("INSERT INTO %1.Vales (ID, Numero, Fecha, Cliente, Importe, FEfecto%2) VALUES (?, ?, ?, ?, ?, ?%3)")
                        .arg(esquema, codigo ? QStringLiteral(", CodCli") : QString(), codigo ? QStringLiteral(", ?") : QString()),
                    valores))
        return std::nullopt;
    if (!t.commit())
        return std::nullopt;
    return Vale_Grabado{*id, numero, ano};
}

void Registra_Vale(const Vale_Grabado& v)
{
    // Needs only the stored key and the year, so it can run once the connection that wrote the
    // voucher is closed.
    mdOnline::Registra_Cambio_Online(Basico::Nombre_Base_Ano(v.Ano), QStringLiteral("Vales"), valesClave(v.ID, v.Numero));
}

Resultado Graba_Vale(int Ano, qint32 ID, const Vale_Nuevo& v, const std::optional<Vale>& Leido)
{
    // The second right is asked for whenever an ID is given, even if that row turns out to be gone
    // and the voucher ends up stored as a new one.
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Ventas)
        || (ID != -1 && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::ModificarDocumentos)))
        return valesFallo(kMsgSinPermiso);
    // Checked before valesAbre, which would otherwise create the yearly file for a voucher that
    // cannot be stored.
    if (!v.Fecha.isValid())
        return valesFallo(kMsgValeNoGrabado);
    auto db = valesAbre(Ano, true);
    if (!db)
        return valesFallo(kMsgValeNoGrabado);
    Resultado r;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return valesFallo(kMsgValeNoGrabado);
        // Holds the stored number when the row exists. It stays unset for a new voucher and for an
        // ID no longer there, and that decides below between updating and inserting.
        std::optional<qint32> guardado;
        if (ID != -1) {
            // COALESCE reads a Null number as 0, so an invalid result, once errors are ruled out,
            // means that there is no such row.
            const QVariant n = db->scalar(QStringLiteral("SELECT COALESCE(Numero, 0) FROM ano.Vales WHERE ID = ?"), {ID});
            if (db->lastErrorKind() != platform::DbError::None)
                return valesFallo(kMsgValeNoGrabado);
            if (n.isValid())
                guardado = qint32(n.toLongLong());
        }
        // The voucher the window shows is still the stored one: a redemption or deletion made
        // meanwhile is never undone from its copy.
        if (ID != -1 && Leido)
            if (const auto rechazo = valesRechazo(*db, ID, *Leido))
                return valesFallo(*rechazo);
        // A customer chosen by code whose code is now another's or free is refused; a voucher as
        // stored keeps its own.
        if (!v.CodCli.trimmed().isEmpty() && !v.Cliente.trimmed().isEmpty()
            && !(Leido && Leido->CodCli.trimmed() == v.CodCli.trimmed() && Leido->Cliente == v.Cliente)) {
            // Asked inside the transaction, before any write. Mismo and Renombrado pass, and
            // valesCodigo then writes the present name; the other states end the save with a
            // message of their own.
            const auto elegido = Clientes::Cliente_Elegido(*db, v.CodCli, v.Cliente, {QStringLiteral("ano")});
            if (!elegido)
                return valesFallo(kMsgValeNoGrabado);
            if (elegido->estado == Clientes::Elegido::Eliminado)
                return valesFallo(kMsgValeClienteEliminado.arg(v.Cliente));
            if (elegido->estado != Clientes::Elegido::Mismo && elegido->estado != Clientes::Elegido::Renombrado)
                return valesFallo(Clientes::Texto_Elegido(*elegido, v.CodCli, v.Cliente, QStringLiteral("el vale")));
        }
        if (guardado) {
            // Without a typed number the voucher keeps its stored one; no new number is taken from
            // the counter on an update.
            const qint32 numero = v.Numero.value_or(*guardado);
            std::optional<QVariant> codigo;
            QString cliente;
            if (!valesCodigo(*db, QStringLiteral("ano"), v.Cliente, v.CodCli, codigo, cliente))
                return valesFallo(kMsgValeNoGrabado);
            QString sql = QStringLiteral("UPDATE ano.Vales SET Numero = ?, Fecha = ?, Cliente = ?, Importe = ?");
            QVariantList valores {numero, valesFecha(v.Fecha), cliente, valesRedondea(v.Importe)};
            // SQL text and values grow side by side, so each optional column must add its question
            // mark and its value together and in the same order.
            if (codigo) {
                sql += QStringLiteral(", CodCli = ?");
                valores << *codigo;
            }
            // The redemption only as typed in the window, never from what it read.
            if (!Leido || valesFecha(v.FEfecto) != Leido->FEfecto.trimmed()) {
                sql += QStringLiteral(", FEfecto = ?");
                valores << valesFecha(v.FEfecto);
            }
            // The ID is appended last because its question mark closes the statement. The counter
            // is raised to the number as well, since an edit may have typed a higher one.
            if (!db->execute(sql + QStringLiteral(" WHERE ID = ?"), valores << ID)
                || !Contadores::Eleva_Contador(*db, numero, kValesContador, QString()))
                return valesFallo(kMsgValeNoGrabado);
            r.vale = {ID, numero, Ano};
        } else {
            // Reached for ID -1 and for a row that is gone when no `Leido` was given. The voucher
            // gets a fresh ID, so callers must take it from r.vale and not reuse the one they
            // passed.
            const auto nuevo = Emite_Vale(*db, QStringLiteral("ano"), Ano, v);
            if (!nuevo)
                return valesFallo(kMsgValeNoGrabado);
            r.vale = *nuevo;
        }
        if (!t.commit())
            return valesFallo(kMsgValeNoGrabado);
    }
    // The block above has ended, and the transaction with it, before its connection is released.
    // The change is recorded only now, so a failed save leaves no record of it.
    db.reset();
    Registra_Vale(r.vale);
    r.ok = true;
    return r;
}

Resultado Elimina_Vale(int Ano, qint32 ID, const std::optional<Vale>& Leido)
{
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::ModificarDocumentos))
        return valesFallo(kMsgSinPermiso);
    // With false a missing yearly file is not created, and the deletion fails.
    auto db = valesAbre(Ano, false);
    if (!db)
        return valesFallo(kMsgValeNoBorrado);
    Resultado r;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return valesFallo(kMsgValeNoBorrado);
        // The number is read before the row goes, because the deletion record needs it for its
        // key.
        const QVariant n = db->scalar(QStringLiteral("SELECT COALESCE(Numero, 0) FROM ano.Vales WHERE ID = ?"), {ID});
        if (db->lastErrorKind() != platform::DbError::None)
            return valesFallo(kMsgValeNoBorrado);
        // One redeemed or changed meanwhile stays (one gone already is what was asked).
        if (Leido && n.isValid())
            if (const auto rechazo = valesRechazo(*db, ID, *Leido, true))
                return valesFallo(*rechazo);
        if (!db->execute(QStringLiteral("DELETE FROM ano.Vales WHERE ID = ?"), {ID}) || !t.commit())
            return valesFallo(kMsgValeNoBorrado);
        r.vale = {ID, qint32(n.toLongLong()), Ano};
        // For the moment `ok` means that there was a row to delete; it decides whether a deletion
        // is recorded. A voucher already gone is then still answered as a success, without a
        // record.
        r.ok = n.isValid();
    }
    db.reset();
    if (r.ok)
        mdOnline::Registra_Borrado_Online(Basico::Nombre_Base_Ano(Ano), QStringLiteral("Vales"),
                                          valesClave(r.vale.ID, r.vale.Numero));
    r.ok = true;
    return r;
}

std::optional<Vale> Lee_Vale(int Ano, qint32 ID)
{
    auto db = valesAbreAno(Ano);
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Vales WHERE ID = ?"), {ID});
    if (!rs || rs->eof())
        return std::nullopt;
    // The fields are copied into a Vale, so the result outlives the recordset and the connection,
    // which close here.
    return valesDeFila(*rs);
}

std::optional<qint32> Localiza_Vale(int Ano, qint32 Numero)
{
    auto db = valesAbreAno(Ano);
    if (!db)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT ID FROM Vales WHERE Numero = ?"), {Numero});
    // No file, a failed query, no match and a Null ID all come back as the same nullopt.
    if (!rs || rs->eof() || rs->isNull(QStringLiteral("ID")))
        return std::nullopt;
    return qint32(rs->value(QStringLiteral("ID")).toLongLong());
}

qint64 Devuelve_Numero_Nuevo()
{
    // Widened to 64 bits before adding, so a counter at the top of the 32-bit range does not
    // overflow.
    return qint64(Contadores::Devuelve_Ultimo(kValesContador, QString())) + 1;
}

std::optional<Fallo> Valida_Vale(const Cajas& c)
{
    // The first check that fails ends the validation, so one message appears at a time. Problems
    // with the number send the focus to the customer box.
    const QString numero = c.Numero.trimmed();
    if (numero.isEmpty())
        return Fallo{QStringLiteral("Es necesario el número del vale."), QStringLiteral("cmbCliente")};
    if (!Basico::Lee_Numero_Documento(numero))
        return Fallo{QStringLiteral("No es válido el número del vale: ha de ser un número entero de 0 a %1.")
                         .arg(Basico::Con_Miles(Basico::Numero_Documento_Maximo)),
                     QStringLiteral("cmbCliente")};
    if (!valesLeeFecha(c.Fecha).isValid())
        return Fallo{QStringLiteral("No es válida la fecha introducida."), QStringLiteral("txtFecha")};
    // A voucher of nothing, less than nothing or more than the money range means nothing.
    if (!c.Importe.trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(c.Importe))
        return Fallo{Basico::Texto_No_Numero(QStringLiteral("Importe")), QStringLiteral("txtImporte")};
    // Text that is not a number was already answered above with its own message; this one covers
    // an empty box and amounts outside the range.
    if (!Basico::Lee_Importe_Positivo(c.Importe))
        return Fallo{Basico::Texto_Importe_Positivo(QStringLiteral("Importe")), QStringLiteral("txtImporte")};
    return std::nullopt;
}

Vale_Nuevo Desde_Cajas(const Cajas& c, std::optional<qint64> propuesto)
{
    Vale_Nuevo v;
    const qint32 numero = Basico::Lee_Numero_Documento(c.Numero).value_or(0);
    // An untouched proposal is left unset so that Emite_Vale takes the number at the moment of
    // writing: if 41 was proposed and another voucher has used it meanwhile, this one gets 42. Any
    // other number counts as typed.
    if (!propuesto || numero != *propuesto)
        v.Numero = numero;
    v.Fecha = valesLeeFecha(c.Fecha);
    v.Cliente = c.Cliente;
    // After Valida_Vale the fallback to 0 is not reached, here or for the number above. The boxes
    // carry no customer code, so CodCli stays empty for the caller to fill.
    v.Importe = Basico::Lee_Importe_Positivo(c.Importe).value_or(0);
    v.FEfecto = valesLeeFecha(c.FEfecto);
    return v;
}

Lista Busca_Vales(const Filtro& f)
{
    Lista l;
    if (!f.Desde.isValid() || !f.Hasta.isValid())
        return l;
    QString sql = QStringLiteral("SELECT * FROM Vales WHERE Fecha >= ? AND Fecha <= ?");
    QVariantList valores {valesFecha(f.Desde), valesFecha(f.Hasta)};
    if (f.Desde_Rec.isValid()) {
        // COALESCE turns Null into empty text, which sorts before every date, so a lower limit
        // leaves out the vouchers not redeemed.
        sql += QStringLiteral(" AND COALESCE(FEfecto, '') >= ?");
        valores << valesFecha(f.Desde_Rec);
    }
    if (f.Hasta_Rec.isValid()) {
        // By the same ordering, empty text is below any upper limit, so this condition alone keeps
        // the vouchers not redeemed.
        sql += QStringLiteral(" AND COALESCE(FEfecto, '') <= ?");
        valores << valesFecha(f.Hasta_Rec);
    }
    if (!f.Cliente.isEmpty()) {
        sql += QStringLiteral(" AND Cliente LIKE ? ESCAPE '\\'");
        // The name is bound as a pattern, and the ESCAPE clause makes a backslash in it take the
        // next character literally.
        valores << LocArts::Patron_Contiene(f.Cliente);
    }
    if (f.Solo_Pendientes)
        sql += QStringLiteral(" AND (FEfecto IS NULL OR FEfecto = '')");
    sql += QStringLiteral(" ORDER BY Fecha DESC, Numero");
    // One statement serves every year, with the full issue range bound each time. The ordering
    // holds within each file, so a range from 2024 to 2025 lists all of 2024 first.
    for (int ano = f.Desde.year(); ano <= f.Hasta.year(); ++ano) {
        const QString nombre = Basico::Nombre_Base_Ano(ano);
        // A year without a file is simply passed over; a file that exists but cannot be opened or
        // queried is named in No_Leidos, so the user can tell that the list is incomplete.
        if (!platform::fileExists(Basico::Ruta_Fichero(nombre)))
            continue;
        auto db = valesAbreAno(ano);
        auto rs = db ? db->openRecordset(sql, valores) : nullptr;
        if (!rs) {
            l.No_Leidos << nombre;
            continue;
        }
        for (; !rs->eof(); rs->moveNext()) {
            Fila fila {valesDeFila(*rs), ano};
            // Each amount is rounded before adding, so the total matches the figures listed, and
            // the sum is rounded again to drop binary residue: with two decimals, 0.1 + 0.2 gives
            // 0.3. It must come before the row is moved away.
            l.Total = valesRedondea(l.Total + valesRedondea(fila.vale.Importe));
            l.filas.push_back(std::move(fila));
        }
    }
    return l;
}

} // namespace Vales
