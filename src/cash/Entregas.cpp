/*
 * Records the payments customers make on account and keeps four things in step with each one: its
 * row in Entregas_Saldo of a yearly file, the customer's balance, a cash movement and the
 * collections record. Lee_Entrega turns a stored row into the texts the window edits,
 * Valida_Entrega checks those texts without opening a database, and Graba_Entrega writes them in
 * one transaction after checking against the data as it is now. An Estado carries the id, year and
 * earlier copy of the entry being edited; an id of -1 marks a new one throughout. The printed
 * receipt works out the balance for itself and writes nothing.
 */
#include "cash/Entregas.h"
#include "masters/FPago.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <map>

#include "sales/Cobros_Registro.h"
#include "sales/Movimientos.h"
#include "sales/Ventas_Dia.h"
#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/conversiones.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Cliente_Elegido.h"
#include "masters/Clientes_datos.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Entregas {

namespace {

// The text promises that nothing changed, so it may be returned only while the transaction is
// still uncommitted.
const QString kMsgEntregaNoGrabada = QStringLiteral("No se pudo grabar la entrega. No se ha cambiado nada.");
const QString kCampoImporte = QStringLiteral("Importe");

// Gives an invalid QDate for text that is no day/month/year date; callers test isValid() or get an
// empty string from entregasAaaammdd.
QDate entregasFecha(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

// "5/3/2024" becomes "20240305", the form in which dates are stored and compared here; text that
// cannot be read becomes "".
QString entregasAaaammdd(const QString& texto)
{
    return entregasFecha(texto).toString(QStringLiteral("yyyyMMdd"));
}

// Why an amount box is refused: no number, or no amount from 0,01 to 999.999,99.
QString entregasImporteNoValido(const QString& texto)
{
    return Basico::Lee_Numero_Tecleado(texto) ? Basico::Texto_Importe_Positivo(kCampoImporte) : Basico::Texto_No_Numero(kCampoImporte);
}

// Goes through the displayed text and back, so the amount stored and the differences taken from it
// match what the user sees, with no hidden decimals.
double entregasRedondea(double importe)
{
    return platform::textValue(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe));
}

// Why a stored entry may not be saved from the window's copy: nullopt when its row still holds
// what the window read; else its deletion or the change made meanwhile, named.
std::optional<QString> entregasRechazo(platform::Database& db, const Estado& estado)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT Nombre, Fecha, FPago, Importe FROM ano.Entregas_Saldo WHERE ID = ?"),
                               {estado.id});
    if (!rs)
        return kMsgEntregaNoGrabada;
    const Entrega& leida = estado.anterior;
    // A ready fragment for the messages' %1: " de " and the name, or nothing when the entry had no
    // customer.
    const QString quien = leida.cliente.isEmpty() ? QString() : QStringLiteral(" de ") + leida.cliente;
    if (rs->eof())
        return QStringLiteral("La entrega%1 se ha eliminado desde que la abrió: no se ha guardado.").arg(quien);
    const QString fecha = rs->isNull(QStringLiteral("Fecha")) ? QString() : Basico::Fecha_Texto(rs->text(QStringLiteral("Fecha")));
    // Amounts are compared in whole cents because the window holds formatted text and the row a
    // floating number: 12.5 stored and "12,50" shown are both 1250.
    const auto centimos = [](const std::optional<double>& x) { return x ? Ventas_Dia::Centimos(*x) : std::nullopt; };
    // A Null amount reads as no cents, as an empty typed one does.
    const bool sinImporte = rs->isNull(QStringLiteral("Importe"));
    const double importe = sinImporte ? 0.0 : rs->number(QStringLiteral("Importe"));
    const std::optional<qint64> centimosLeidos = sinImporte ? std::nullopt : Ventas_Dia::Centimos(importe);
    QStringList cambios;
    if (rs->text(QStringLiteral("Nombre")) != leida.cliente)
        cambios << QStringLiteral("cliente %1").arg(rs->text(QStringLiteral("Nombre")));
    // Both sides pass through the same conversion, so two spellings of one day do not count as a
    // change.
    if (entregasAaaammdd(fecha) != entregasAaaammdd(leida.fecha))
        cambios << QStringLiteral("fecha %1").arg(fecha);
    if (rs->text(QStringLiteral("FPago")) != leida.fpago)
        cambios << QStringLiteral("forma de pago %1").arg(rs->text(QStringLiteral("FPago")));
    if (centimosLeidos != centimos(Basico::Lee_Importe_Tecleado(leida.importe, false)))
        cambios << QStringLiteral("importe %1").arg(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe));
    // The list holds the values found in the row now, not those the window read, so the user
    // learns what the entry has become.
    if (cambios.isEmpty())
        return std::nullopt;
    return QStringLiteral("La entrega%1 ha cambiado desde que la abrió (%2): no se ha guardado. Vuelva a abrirla.")
        .arg(quien, cambios.join(QStringLiteral(", ")));
}

// The customer an entry is paid by, as stored now: the one of the code chosen, under the name it
// bears now (renamed meanwhile, the entry follows it; its code given to another customer or
// freed, refused), else the first of the name typed. The refusal's text when there is none; nullopt
// when the file could not be read.
struct Pagador {
    QString nombre;
    QString codigo;
    QString rechazo;
};
// Callers must test two things: nullopt for a failed read, then `rechazo`, which when filled comes
// with an empty name and code. Graba_Entrega and Saldo_Tras_Entrega share this, so the receipt's
// balance is that of the customer the entry is saved under.
std::optional<Pagador> entregasPagador(platform::Database& db, const Entrega& e)
{
    if (!e.codigo.trimmed().isEmpty()) {
        const auto elegido = Clientes::Cliente_Elegido(db, e.codigo, e.cliente, {QStringLiteral("ano")});
        if (!elegido)
            return std::nullopt;
        switch (elegido->estado) {
        case Clientes::Elegido::Mismo:
        // The stored name is taken even when it differs from the typed one, since the code
        // identifies the customer.
        case Clientes::Elegido::Renombrado:
            return Pagador{elegido->nombre, e.codigo.trimmed(), QString()};
        case Clientes::Elegido::Eliminado:
            return Pagador{QString(), QString(), kMsgClienteEliminado.arg(e.cliente)};
        default:
            return Pagador{QString(), QString(), Clientes::Texto_Elegido(*elegido, e.codigo, e.cliente, QStringLiteral("la entrega"))};
        }
    }
    // Without a code the name must match exactly, and the lowest rowid wins among customers of the
    // same name. The code of that row is returned too, so the entry gains one.
    auto rs = db.openRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE Nombre = ? ORDER BY rowid LIMIT 1"), {e.cliente});
    if (!rs)
        return std::nullopt;
    if (rs->eof())
        return Pagador{QString(), QString(), kMsgClienteDesconocido.arg(e.cliente)};
    return Pagador{rs->text(QStringLiteral("Nombre")), rs->text(QStringLiteral("Codigo")), QString()};
}

} // namespace

// Gives nullopt for the new-entry id, a yearly file that does not exist or open, and a row that is
// not there. The result is text as the window shows it; entregasRechazo later compares such a copy
// with the row.
std::optional<Entrega> Lee_Entrega(qint32 id, int ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (id == -1 || !QFileInfo::exists(ruta))
        return std::nullopt;
    auto db = platform::Database::open(ruta);
    if (!db)
        return std::nullopt;
    // Not every yearly file has the CodCli column: naming it in the query where it is absent would
    // make the read fail, so it is asked for only when found. Without it the code stays empty and
    // the customer is looked up by name.
    const bool conCodigo = db->tableHasColumn(QStringLiteral("Entregas_Saldo"), QStringLiteral("CodCli")).value_or(false);
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre, Fecha, FPago, Importe%1 FROM Entregas_Saldo WHERE ID = ?")
                                    .arg(conCodigo ? QStringLiteral(", CodCli") : QString()),
                                {id});
    if (!rs || rs->eof())
        return std::nullopt;
    Entrega e;
    e.cliente = rs->text(QStringLiteral("Nombre"));
    if (conCodigo)
        e.codigo = rs->text(QStringLiteral("CodCli"));
    e.fecha = rs->isNull(QStringLiteral("Fecha")) ? QString() : Basico::Fecha_Texto(rs->text(QStringLiteral("Fecha")));
    e.fpago = rs->text(QStringLiteral("FPago"));
    // A Null amount leaves the box empty instead of showing a zero.
    if (!rs->isNull(QStringLiteral("Importe")))
        e.importe = Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, rs->number(QStringLiteral("Importe")));
    return e;
}

// Validation, saving, balance and receipt all read the new amount through here, so they agree on
// which texts count as an amount.
std::optional<double> Valor_Importe(const QString& texto)
{
    return Basico::Lee_Importe_Positivo(texto);
}

const QString kMsgFormaSinDinero =
    QStringLiteral("Una entrega a cuenta es dinero entregado: elija una forma de pago que lo cobre (no «Pendiente»).");

// Refuses when either the method or its bank is the pending account, ignoring case and outer
// blanks: such a payment would lower the balance with no money received. An empty bank passes,
// which lets Valida_Entrega test the name alone.
bool Forma_Admitida(const QString& forma, const QString& banco)
{
    return forma.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0
           && banco.trimmed().compare(Ventas_Dia::kCuentaPendiente, Qt::CaseInsensitive) != 0;
}

QStringList Formas_Entrega()
{
    QStringList formas;
    auto db = Basico::abreVentas();
    if (!db)
        return formas;
    // The bank is looked up for each method because one with an ordinary name may still be
    // assigned to the pending account. A list that cannot be read gives no methods.
    for (const QString& f : FPago::Formas_Pago(*db).value_or(QStringList()))
        if (Forma_Admitida(f, FPago::Devuelve_Banco(*db, f)))
            formas << f;
    return formas;
}

// Builds the lines in three steps: read them in name order, add the code to repeated names, then
// settle clashes between the resulting texts.
std::vector<Cliente_Lista> Clientes_Entrega()
{
    std::vector<Cliente_Lista> lista;
    auto db = Basico::abreVentas();
    if (!db)
        return lista;
    auto rs = db->openRecordset(QStringLiteral("SELECT Codigo, Nombre FROM Clientes WHERE COALESCE(Nombre, '') <> '' "
                                               "AND COALESCE(Codigo, '') <> '' ORDER BY Nombre, Codigo"));
    for (; rs && !rs->eof(); rs->moveNext())
        lista.push_back({rs->text(QStringLiteral("Codigo")), rs->text(QStringLiteral("Nombre")), QString()});
    // (in name order: those of one name lie together)
    for (size_t i = 0; i < lista.size(); ++i) {
        // Comparing with the two neighbours is enough only because the query sorts by name;
        // another order would leave repeated names without their codes. Two customers "Ana" with
        // codes 7 and 51 become "Ana (7)" and "Ana (51)".
        const bool repetido = (i > 0 && lista[i - 1].nombre == lista[i].nombre)
                              || (i + 1 < lista.size() && lista[i + 1].nombre == lista[i].nombre);
        lista[i].texto = repetido ? Texto_Cliente(lista[i].nombre, lista[i].codigo) : lista[i].nombre;
    }
    // A name that reads as another line's name and code ("Ana Ruiz (51)") shows its own code too:
    // no two lines read alike.
    std::map<QString, int> textos;
    for (const Cliente_Lista& c : lista)
        ++textos[c.texto];
    // Only lines still showing a bare name are changed. If a third customer, code 9, is really
    // named "Ana (51)", that text counts twice and this line becomes "Ana (51) (9)", while the one
    // built from "Ana" stays.
    for (Cliente_Lista& c : lista)
        if (textos[c.texto] > 1 && c.texto == c.nombre)
            c.texto = Texto_Cliente(c.nombre, c.codigo);
    return lista;
}

QString Texto_Cliente(const QString& nombre, const QString& codigo)
{
    return codigo.isEmpty() ? nombre : QStringLiteral("%1 (%2)").arg(nombre, codigo);
}

// Returns the first failure with the name of the control it concerns, or nullopt when the entry
// passes. It sees only the typed texts; whether the customer exists and which bank the method has
// are checked in Graba_Entrega.
std::optional<Fallo> Valida_Entrega(const Entrega& e)
{
    // Rounded to the cent before the zero test: "0,001" is no amount.
    const auto numero = Basico::Lee_Numero_Tecleado(e.importe);
    // "0,004" gives 0.4 cents, rounds to 0 and stops here. Text that is no number, or a number out
    // of range, goes on to the next two tests, each with its own message.
    if (e.importe.trimmed().isEmpty() || (numero && std::round(*numero * 100) == 0))
        return Fallo{QStringLiteral("El importe introducido no es válido."), QStringLiteral("txtImporte")};
    if (!numero)
        return Fallo{Basico::Texto_No_Numero(kCampoImporte), QStringLiteral("txtImporte")};
    if (!Valor_Importe(e.importe))
        return Fallo{Basico::Texto_Importe_Positivo(kCampoImporte), QStringLiteral("txtImporte")};
    if (e.cliente.trimmed().isEmpty())
        return Fallo{QStringLiteral("El cliente introducido no es válido."), QStringLiteral("cmbClientes")};
    if (e.fecha.trimmed().isEmpty())
        return Fallo{QStringLiteral("La fecha introducida no es válida."), QStringLiteral("txtFecha")};
    if (e.fpago.trimmed().isEmpty())
        return Fallo{QStringLiteral("La forma de pago introducida no es válida."), QStringLiteral("cmbFPago")};
    if (!Forma_Admitida(e.fpago, QString()))
        return Fallo{kMsgFormaSinDinero, QStringLiteral("cmbFPago")};
    // The form of the date is tested last, so a missing method is reported before a badly written
    // date.
    if (!entregasFecha(e.fecha).isValid())
        return Fallo{QStringLiteral("La fecha introducida no es válida."), QStringLiteral("txtFecha")};
    return std::nullopt;
}

QString Concepto(double importe, const QString& cliente)
{
    const QString simbolo = Basico::Moneda_Activa == QStringLiteral("1") ? Basico::Simbolo_Moneda1 : Basico::Simbolo_Moneda2;
    return QStringLiteral("Entrega de ") + Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe) + u' ' + simbolo
           + QStringLiteral(" realizada por ") + cliente;
}

// nullopt means saved; a text is the reason for refusing, ready to show. The amount is checked
// again here, and the steps on the data run in a single transaction so that entry, balances,
// movement and record change together or not at all.
std::optional<QString> Graba_Entrega(const Estado& estado, const Entrega& e)
{
    const auto importe = Valor_Importe(e.importe);
    if (!importe)
        return entregasImporteNoValido(e.importe);
    // A stored amount outside the money range (an old file) is not changed from here.
    const auto guardado = estado.id == -1 ? std::optional<double>(0)
                                          : Basico::Lee_Importe_Tecleado(estado.anterior.importe, false);
    // Without a readable earlier amount the difference for the balance and the movement cannot be
    // worked out. A new entry counts 0 as its earlier amount, so its whole amount is the
    // difference.
    if (!guardado)
        return QStringLiteral("La entrega guardada tiene un importe no válido (%1). No se ha cambiado nada.").arg(estado.anterior.importe);
    const double nuevo = entregasRedondea(*importe);
    const double anterior = entregasRedondea(*guardado);
    // A new entry goes into the current year's file whatever its date, an edited one stays in the
    // file it was read from.
    const int ano = estado.id == -1 ? platform::Clock::today().year() : estado.ano;
    const QString fecha = entregasAaaammdd(e.fecha);
    // A new payment is money of its date; what an edit changes, of the day it is made.
    const QDate hoy = platform::Clock::today();
    const QString fecha_mov = estado.id == -1 ? fecha : hoy.toString(QStringLiteral("yyyyMMdd"));
    // The movement's file follows the movement's own date. A new entry typed on 2/1/2025 and dated
    // 30/12/2024 is stored in the 2025 file, and its movement in the 2024 one.
    const int ano_mov = fecha_mov.left(4).toInt();
    const QString base = Basico::Nombre_Base_Ano(ano);
    const QString base_mov = Basico::Nombre_Base_Ano(ano_mov);
    const QString ruta = Basico::Ruta_Fichero(base);
    const QString ruta_mov = Basico::Ruta_Fichero(base_mov);
    // Both yearly files have to exist beforehand; nothing in this function creates them.
    if (!QFileInfo::exists(ruta) || !QFileInfo::exists(ruta_mov))
        return kMsgEntregaNoGrabada;
    auto db = Basico::abreVentas();
    if (!db || !db->attach(ruta, QStringLiteral("ano")))
        return kMsgEntregaNoGrabada;
    // When both years are the same the file is attached once and serves under "ano"; otherwise the
    // movement's file gets a name of its own.
    const QString esquema_mov = ano_mov == ano ? QStringLiteral("ano") : QStringLiteral("anomov");
    if (ano_mov != ano && !db->attach(ruta_mov, esquema_mov))
        return kMsgEntregaNoGrabada;
    // `id` receives the number of a new entry further down, so from then on only `estado.id` still
    // tells a new entry from an edited one.
    qint32 id = estado.id;
    std::optional<qint32> movimiento;
    QString cliente;
    {
        platform::Transaction t(*db);
        // Each return inside this block comes before a successful commit, so the writes made up to
        // that point are not confirmed.
        if (!t.ok())
            return kMsgEntregaNoGrabada;
        // A stored entry is still the one the window read: another till's change or deletion is
        // never undone from this copy.
        if (id != -1)
            if (auto rechazo = entregasRechazo(*db, estado))
                return rechazo;
        // Valida_Entrega could not see the bank; here it is read in the same transaction that
        // writes the entry.
        if (!Forma_Admitida(e.fpago, FPago::Devuelve_Banco(*db, e.fpago)))
            return kMsgFormaSinDinero;
        // The customer paying, as it is now: a rename made meanwhile is followed by its code.
        const auto pagador = entregasPagador(*db, e);
        if (!pagador)
            return kMsgEntregaNoGrabada;
        if (!pagador->rechazo.isEmpty())
            return pagador->rechazo;
        cliente = pagador->nombre;
        const QString codigo = pagador->codigo;
        // Here a failed check stops the save, since taking it for "no column" would store the
        // entry without its customer's code.
        const auto conCodigo = db->tableHasColumn(QStringLiteral("Entregas_Saldo"), QStringLiteral("CodCli"), QStringLiteral("ano"));
        if (!conCodigo)
            return kMsgEntregaNoGrabada;
        const QString columnaCodigo = *conCodigo ? QStringLiteral(", CodCli") : QString();
        // The order has to follow the placeholders of both statements below: name, date, method,
        // amount, the code if there is a column for it, and the ID last.
        QVariantList valores {cliente, fecha, e.fpago, nuevo};
        if (*conCodigo)
            valores << codigo;
        bool ok;
        if (id == -1) {
            // In an empty table MAX gives Null, which reads as 0, so the first entry gets 1.
            // Taking the number inside the transaction keeps it together with the insert that uses
            // it.
            id = qint32(db->scalar(QStringLiteral("SELECT MAX(ID) FROM ano.Entregas_Saldo")).toLongLong() + 1);
            ok = db->execute(QStringLiteral("INSERT INTO ano.Entregas_Saldo (Nombre, Fecha, FPago, Importe%1, ID) "
                                            "VALUES (?, ?, ?, ?%2, ?)")
                                 .arg(columnaCodigo, *conCodigo ? QStringLiteral(", ?") : QString()),
                             valores << id);
        } else {
            // An update that touches no row is a failure too: otherwise balance and movement would
            // change for an entry that is not there.
            ok = db->execute(QStringLiteral("UPDATE ano.Entregas_Saldo SET Nombre = ?, Fecha = ?, FPago = ?, Importe = ?%1 "
                                            "WHERE ID = ?")
                                 .arg(*conCodigo ? QStringLiteral(", CodCli = ?") : QString()),
                             valores << id)
                 && db->rowsAffected() > 0;
        }
        // The earlier amount goes back to the customer it was paid by, the new one comes off
        // the customer now named (the same customer gets the difference), each by its code.
        const QString cliente_anterior = estado.id == -1 ? QString() : estado.anterior.cliente;
        // (an entry stored without a code was the first of its name's)
        QString codigo_anterior = estado.anterior.codigo.trimmed();
        if (!cliente_anterior.isEmpty() && codigo_anterior.isEmpty()) {
            const auto c = Clientes::Codigo_Nombrado(*db, cliente_anterior, QString());
            if (!c)
                return kMsgEntregaNoGrabada;
            codigo_anterior = *c;
        }
        // Name and code must both agree: two customers may share a name, and then the money has to
        // move from one to the other.
        const bool mismo = !cliente_anterior.isEmpty() && cliente_anterior == cliente && codigo_anterior == codigo.trimmed();
        if (ok && !cliente_anterior.isEmpty() && !mismo && anterior != 0)
            ok = Clientes::Aumenta_Saldo(*db, cliente_anterior, anterior, estado.anterior.codigo);
        // Editing 50 to 30 for the same customer raises the balance by 20. If the customer
        // changed, the earlier one got 50 back above and the new one goes down by 30. A new entry
        // of 30 is simply -30.
        const double diferencia = mismo ? anterior - nuevo : -nuevo;
        if (ok && diferencia != 0)
            ok = Clientes::Aumenta_Saldo(*db, cliente, diferencia, codigo);
        if (ok) {
            // Only the difference is booked, 30 - 50 = -20 in that example, while the concept
            // quotes the full new amount.
            movimiento = Movimientos::Introduce_Movimiento(*db, esquema_mov, -1, fecha_mov,
                                                           FPago::Devuelve_Banco(*db, e.fpago),
                                                           Concepto(nuevo, cliente), nuevo - anterior, true);
            ok = movimiento.has_value();
        }
        // The record: what the earlier method took goes, the new one takes the amount now.
        const QDate dia_mov = QDate::fromString(fecha_mov, QStringLiteral("yyyyMMdd"));
        const auto centimos = [](double x) { return Ventas_Dia::Centimos(x).value_or(0); };
        // Unlike the movement, the record is not given the difference: the 5000 cents are returned
        // under the earlier customer and method and 3000 registered under the current ones, which
        // also covers an edit that changes only the method.
        if (ok && estado.id != -1)
            ok = Cobros_Registro::Devuelve_Entrega(*db, ano, id, estado.anterior.cliente, estado.anterior.fpago, dia_mov,
                                                   centimos(anterior));
        if (ok)
            ok = Cobros_Registro::Registra_Entrega(*db, ano, id, cliente, e.fpago, dia_mov, centimos(nuevo));
        if (!ok || !t.commit())
            return kMsgEntregaNoGrabada;
    }
    // The connection is released and the changes announced only after the commit, so no change is
    // reported that was not saved.
    db.reset();
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Entregas_Saldo"), mdOnline::Clave_Online(QStringLiteral("ID"), id));
    Clientes::Registra_Saldo(cliente);
    // A change of customer altered two balances, so the earlier customer's is announced as well.
    if (estado.id != -1 && !estado.anterior.cliente.isEmpty() && estado.anterior.cliente != cliente)
        Clientes::Registra_Saldo(estado.anterior.cliente);
    mdOnline::Registra_Cambio_Online(base_mov, QStringLiteral("Movimientos"),
                                     mdOnline::Clave_Online(QStringLiteral("Numero"), *movimiento));
    return std::nullopt;
}

// The date line is left out when the date is blank, and the balance line when `saldo` is nullopt.
// An amount that cannot be read would print as zero, which Imprime_Justificante prevents by
// checking it first.
QString Texto_Justificante(const QString& empresa, const QString& datos, const QString& importe, const QString& cliente,
                           const QString& fecha, std::optional<double> saldo)
{
    const QString fin = QStringLiteral("\r\n");
    const auto dinero = [](double x) {
        return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x) + u' ' + Basico::Simbolo_Moneda1;
    };
    QString texto = empresa + fin + datos;
    if (!datos.isEmpty() && !datos.endsWith(fin))
        texto += fin;
    texto += fin;
    if (!fecha.trimmed().isEmpty())
        texto += QStringLiteral("Fecha: ") + fecha.trimmed() + fin;
    texto += QStringLiteral("Entrega de ") + dinero(Valor_Importe(importe).value_or(0)) + fin
             + QStringLiteral("realizada por ") + cliente + fin;
    if (saldo)
        texto += QStringLiteral("Saldo pendiente: ") + dinero(*saldo) + fin;
    return texto;
}

// Works the balance out from the database and the typed entry without saving. nullopt means it
// cannot be told: no valid amount, no customer accepted, or a failed read.
std::optional<double> Saldo_Tras_Entrega(const Estado& estado, const Entrega& e)
{
    const std::optional<double> nuevo = Valor_Importe(e.importe);
    if (!nuevo)
        return std::nullopt;
    auto db = Basico::abreVentas();
    if (!db)
        return std::nullopt;
    const auto pagador = entregasPagador(*db, e);
    if (!pagador || !pagador->rechazo.isEmpty())
        return std::nullopt;
    // The balance is read by rowid from the very row found for this name and code, so customers
    // sharing a name are not mixed up.
    const auto fila = Clientes::Fila_Deudor(*db, pagador->nombre, pagador->codigo);
    if (!fila)
        return std::nullopt;
    auto rs = db->openRecordset(QStringLiteral("SELECT Saldo FROM Clientes WHERE rowid = ?"), {*fila});
    if (!rs || rs->eof())
        return std::nullopt;
    const double saldo = Basico::real(*rs, QStringLiteral("Saldo"));
    // A stored entry of the same customer is already in the balance: only the difference moves it.
    const double anterior = estado.id != -1 && estado.anterior.cliente == pagador->nombre
            && (estado.anterior.codigo.isEmpty() || estado.anterior.codigo == pagador->codigo)
        ? Valor_Importe(estado.anterior.importe).value_or(0)
        : 0;
    // With a balance of 100 and a stored entry of 50 now typed as 30, the result is 100 + 50 - 30
    // = 120; a new entry of 30 gives 70.
    return Monedas::Redondea_Decimales(saldo + anterior - *nuevo, 2);
}

// Only the amount can stop the printing here; when the balance cannot be worked out the receipt is
// printed without it.
bool Imprime_Justificante(const Estado& estado, const Entrega& e, QString* error)
{
    if (!Valor_Importe(e.importe)) {
        if (error)
            *error = entregasImporteNoValido(e.importe);
        return false;
    }
    return Basico::Imprime_Texto_Ticket(Texto_Justificante(Basico::Nombre_Empresa_Ticket(), Basico::Datos_Empresa_Ticket(),
                                                           e.importe, e.cliente, e.fecha, Saldo_Tras_Entrega(estado, e)),
                                        error);
}

} // namespace Entregas
