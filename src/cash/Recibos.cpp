/*
 * Keeps the receipts of the yearly databases, and the text file with their place and issuer. A
 * save has two layers: the outer Graba_Recibo attaches the files needed under fixed aliases (ano
 * for the year of issue, anoorig for the year loaded from, org2022 and the like for others), and
 * the inner one makes the whole change on them in one transaction. Documents point at their
 * receipt by a mark in Envio, so renumbering, moving or deleting a receipt rewrites those marks
 * too. Changes are recorded for the online side after the commit, once the connection is closed.
 */
#include "cash/Recibos.h"

#include <algorithm>
#include <limits>
#include <map>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/campos.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Contadores.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/itemfile.h"
#include "platform/query.h"
#include "sales/Sello_Documento.h"
#include "sales/Documento_Enviado.h"
#include "sales/Marca_Recibo.h"

namespace ConfRec {

// The first item is the place and the rest are the issuer's lines: the lines "Toledo", "" and
// "A,B" give the place Toledo and the issuer lines A and B. A file that is missing or can't be
// read gives nullopt.
std::optional<Configuracion> Lee_Configuracion()
{
    const QString ruta = Basico::Ruta_Fichero(kFichero);
    if (!platform::fileExists(ruta))
        return std::nullopt;
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    // Item by item: an empty line is an empty item, a comma ends an item as a line end does.
    QStringList items;
    for (const QString& linea : *lineas) {
        const QStringList trozos = platform::readItems(linea);
        if (trozos.isEmpty())
            items << QString();
        else
            items << trozos;
    }
    Configuracion c;
    // value(0) and mid(1) accept an empty list, so a file without items gives an empty place and
    // no issuer lines.
    c.Localidad = items.value(0);
    // Empty items before the first line of the issuer are dropped.
    bool empezado = false;
    for (const QString& item : items.mid(1)) {
        if (item.isEmpty() && !empezado)
            continue;
        // From the first line with text on, empty items are kept, so blank lines inside the
        // issuer's text survive the reading.
        empezado = true;
        c.Expedidor << item;
    }
    return c;
}

QString Localidad()
{
    const auto c = Lee_Configuracion();
    return c ? c->Localidad : QString();
}

// Writes the place as the first line and the issuer's text after it, the order in which
// Lee_Configuracion reads them. Gives nullopt when written, else the message to show.
std::optional<QString> Graba_Configuracion(const QString& Localidad, const QString& Expedidor)
{
    if (Localidad.isEmpty())
        return QStringLiteral("Es necesaria la localidad.");
    QString texto = Expedidor;
    // Splitting at LF alone would leave a CR at the end of each line of a text with CR LF ends.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas {Localidad};
    lineas << texto.split(u'\n');
    if (!platform::writeLines(Basico::Ruta_Fichero(kFichero), lineas))
        return QStringLiteral("No se pudo guardar ") + kFichero + QStringLiteral(": ") + platform::lastWriteError() + u'.';
    return std::nullopt;
}

} // namespace ConfRec

namespace Recibos {

namespace {

const QString kRecibosContador = QStringLiteral("Recibos");

// An empty text or an impossible date such as 31/2/2024 gives an invalid QDate, so callers test
// isValid() before they use the year.
QDate recibosFecha(const QString& texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

// Null for a text that is no date. In Graba_Recibo that Null makes COALESCE keep the stored date
// of an existing receipt, and is stored as it is in a new one.
QVariant recibosFechaDb(const QString& texto)
{
    const QDate d = recibosFecha(texto);
    return d.isValid() ? QVariant(platform::dateToDb(QDateTime(d, QTime(0, 0)))) : QVariant();
}

QString recibosTextoFecha(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return platform::dateFromDb(v.toString()).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Rounds to the decimals of the active currency; when Decimales_Final gives none, the amount
// passes unchanged.
double recibosRedondea(double importe)
{
    const auto decimales = Monedas::Decimales_Final(Basico::Moneda_Activa);
    return decimales ? Monedas::Redondea_Decimales(importe, *decimales) : importe;
}

Resultado recibosFallo(const QString& mensaje)
{
    Resultado r;
    r.error = mensaje;
    return r;
}

// A text box's value for a column that keeps its stored value when the box is empty.
QVariant recibosOpcional(const QString& texto)
{
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

// The rowid of the first receipt of that number in the attached file.
std::optional<qint64> recibosFila(platform::Database& db, const QString& esquema, qint32 numero, bool* fallo)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT rowid FROM %1.Recibos WHERE Numero = ? ORDER BY rowid LIMIT 1").arg(esquema),
                                 {numero});
    // A missing row and a failed read both give nullopt, and `fallo` tells them apart. It is set
    // here but not cleared, so the caller must start it at false.
    if (db.lastErrorKind() != platform::DbError::None)
        *fallo = true;
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// The first number from `numero` on that no receipt of the file holds, other than row `propia`.
std::optional<qint32> recibosLibre(platform::Database& db, const QString& esquema, qint32 numero, std::optional<qint64> propia)
{
    // Counts in 64 bits, so the step past the largest qint32 ends the loop instead of overflowing.
    // With 7 and 8 held by other receipts, asking for 7 gives 9; when the row that holds 7 is
    // `propia`, it gives 7.
    for (qint64 n = numero; n <= std::numeric_limits<qint32>::max(); ++n) {
        const QVariant v = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.Recibos WHERE Numero = ? AND rowid <> ?").arg(esquema),
                                     {n, propia.value_or(-1)});
        // A count always has a value, so an invalid one means the query failed; it must not be
        // taken for a free number.
        if (!v.isValid())
            return std::nullopt;
        if (v.toLongLong() == 0)
            return qint32(n);
    }
    return std::nullopt;
}

// Rewrites the marks of receipt `numero` of year `ano` on the documents of the files joined as
// `esquemas` (alias and year) to `nuevo` (Null: cleared). A mark stored without the year is read
// as the receipt of its own file's year. The tables changed go into `cambiados` (year, table,
// number, series).
bool recibosCambiaMarcas(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas, qint32 numero, int ano,
                         const QVariant& nuevo, std::vector<Marca_Cambiada>& cambiados)
{
    const QString rec = QStringLiteral("Rec");
    // The SQL condition just narrows the rows to candidates. Each mark found is then parsed, and
    // Nombra decides whether it means this receipt.
    const auto [filtro, valores] = Universal::Sql_Puede_Nombrar(QStringLiteral("Envio"), rec, numero);
    for (const auto& [esquema, y] : esquemas)
        for (const QString& tipo : Universal::Tipos_Con_Recibo()) {
            const QString tabla = QStringLiteral("Gral") + tipo;
            // A file that lacks one of these tables is passed over, while a lookup that gives no
            // answer ends the whole change as failed.
            const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? "
                                                          "COLLATE NOCASE"),
                                           {esquema, tabla});
            if (!hay.isValid())
                return false;
            if (hay.toLongLong() == 0)
                continue;
            // The rows to change are gathered first and the statement is closed before the
            // updates, so the table is not rewritten while it is still being read. `filas` and
            // `marcas` run in step: the same index is the same document.
            std::vector<Marca_Cambiada> filas;
            std::vector<QString> marcas;
            auto q = db.prepare(QStringLiteral("SELECT Numero, COALESCE(Serie, ''), Envio FROM %1.%2 WHERE %3").arg(esquema, tabla, filtro));
            if (!q || !q->bind(valores))
                return false;
            while (q->next()) {
                const Universal::Enlace e = Universal::Lee_Enlace(q->text(2));
                // For receipt 12 of 2023, a mark without a year is taken in the 2023 file but
                // passed over in the 2024 file, where it means receipt 12 of 2024.
                if (!e.Nombra(rec, numero, QString(), QString(), ano) || (!e.Ano && y != ano))
                    continue;
                filas.push_back(Marca_Cambiada {y, tabla, qint32(q->integer(0)), q->text(1)});
                marcas.push_back(q->text(2));
            }
            if (q->lastErrorKind() != platform::DbError::None)
                return false;
            q.reset();
            for (std::size_t i = 0; i < filas.size(); ++i) {
                // The mark as read is part of the condition, so a row of the same number and
                // series with another mark is left alone. mid(4) takes "Gral" off the table name
                // again, because Sella is given the document type.
                if (!db.execute(QStringLiteral("UPDATE %1.%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? AND Envio = ?")
                                    .arg(esquema, tabla),
                                {nuevo, filas[i].Numero, filas[i].Serie, marcas[i]})
                    || !Universal::Sella(db, esquema, tabla.mid(4), filas[i].Numero, filas[i].Serie))
                    return false;
                cambiados.push_back(filas[i]);
            }
        }
    return true;
}

// Joins to `db` the files of the years before `ano` a receipt's documents may be in (the
// three before), as "org<year>", beside `esquemas`.
bool recibosUneAnteriores(platform::Database& db, int ano, std::vector<std::pair<QString, int>>& esquemas)
{
    // For 2024 these are 2023, 2022 and 2021. A year without a file is passed over; a file that is
    // there but can't be attached is a failure.
    for (int y = ano - 1; y >= ano - 3; --y) {
        // A year already listed under another alias is left out, so that no file is worked on
        // under two names.
        if (std::any_of(esquemas.begin(), esquemas.end(), [y](const auto& e) { return e.second == y; }))
            continue;
        const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(y));
        if (!platform::fileExists(ruta))
            continue;
        const QString alias = QStringLiteral("org%1").arg(y);
        // An alias attached earlier on this connection is not attached again, but it still joins
        // the list.
        const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"), {alias});
        if (hay.toLongLong() == 0 && !db.attach(ruta, alias))
            return false;
        esquemas.emplace_back(alias, y);
    }
    return true;
}

// Records one change for each document whose mark was rewritten, under its number and series. Both
// callers do this after their commit, so a change that was not stored is not announced.
void recibosRegistraMarcas(const std::vector<Marca_Cambiada>& cambiados)
{
    for (const Marca_Cambiada& m : cambiados)
        mdOnline::Registra_Cambio_Online(Basico::Nombre_Base_Ano(m.Ano), m.Tabla,
                                         mdOnline::Clave_Online(QStringLiteral("Numero"), m.Numero).y(QStringLiteral("Serie"), m.Serie));
}

// The schema a source year is attached as; `anoOrig` 0 when the receipt does not move.
QString recibosEsquemaOrigen(int ano, int anoRecibo, int anoOrig)
{
    // The year of issue is tested first because its file is attached as ano in both layers. For a
    // receipt moved from 2023 to 2024, a document of 2024 is in ano, one of 2023 in anoorig and
    // one of 2022 in org2022.
    if (ano == anoRecibo)
        return QStringLiteral("ano");
    if (anoOrig != 0 && anoOrig == ano)
        return QStringLiteral("anoorig");
    return QStringLiteral("org%1").arg(ano);
}

} // namespace

// Gives the message of the first check that fails, nullopt when all pass. The due date may be
// empty, the date of issue may not: its year decides the file the receipt is stored in.
std::optional<QString> Valida_Recibo(const Recibo& r)
{
    if (r.Concepto.isEmpty())
        return QStringLiteral("El Concepto es obligatorio.");
    if (!r.Vencimiento.trimmed().isEmpty() && !recibosFecha(r.Vencimiento).isValid())
        return QStringLiteral("La Fecha de vencimiento no es válida.");
    if (r.Expedicion.trimmed().isEmpty())
        return QStringLiteral("La fecha de expedición es obligatoria.");
    if (!recibosFecha(r.Expedicion).isValid())
        return QStringLiteral("La Fecha de expedición no es válida.");
    if (r.Numero.trimmed().isEmpty())
        return QStringLiteral("El número es obligatorio.");
    if (!Basico::Lee_Numero_Documento(r.Numero))
        return QStringLiteral("El número no es válido: ha de ser un número entero de 0 a %1.")
            .arg(Basico::Con_Miles(Basico::Numero_Documento_Maximo));
    // Text that is no number gets a message of its own; an empty amount skips this check and is
    // left to the next one.
    if (!r.Importe.trimmed().isEmpty() && !Basico::Lee_Numero_Tecleado(r.Importe))
        return Basico::Texto_No_Numero(QStringLiteral("Importe"));
    if (!Basico::Lee_Importe_Positivo(r.Importe))
        return QStringLiteral("El importe ha de ser mayor que 0 y de 999.999,99 como mucho.");
    if (r.Concepto.size() > 255)
        return kMsgConceptoLargo;
    const std::pair<const QString*, const char*> textos[] = {
        {&r.Localidad, "La localidad"}, {&r.Cuenta, "La cuenta"}, {&r.Pagador, "El pagador"}};
    // The address of the text picks its limit: 255 characters for the payer, 50 for the place and
    // the account.
    for (const auto& [texto, nombre] : textos) {
        const int largo = texto == &r.Pagador ? 255 : 50;
        if (texto->size() > largo)
            return QStringLiteral("%1 admite como mucho %2 caracteres y tiene %3.").arg(QString::fromUtf8(nombre)).arg(largo).arg(texto->size());
    }
    return std::nullopt;
}

// Works on a connection whose files are already attached. In one transaction it finds the stored
// row, settles the number, writes the receipt, raises the counter, carries old marks along and
// marks the source documents. Each failure returns before the commit, so a refused source document
// also undoes the receipt written before it.
Resultado Graba_Recibo(platform::Database& db, const Estado& e, const Recibo& r)
{
    // A new receipt needs the sales permission; rewriting a stored one needs the permission to
    // modify documents as well.
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::Ventas)
        || (e.ID_Actual != -1 && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::ModificarDocumentos)))
        return recibosFallo(kMsgSinPermiso);
    if (const auto fallo = Valida_Recibo(r))
        return recibosFallo(*fallo);
    // The date of issue decides the file, so a date in another year moves the receipt. Loaded from
    // 2023 and now dated 2024, `ano` is 2024 and `anoOrig` 2023; without a move `anoOrig` is 0 and
    // the loaded row is looked for in ano.
    const int ano = recibosFecha(r.Expedicion).year();
    const int anoOrig = e.ID_Actual != -1 && e.Ano_Actual != ano ? e.Ano_Actual : 0;
    const QString esquemaCargado = anoOrig ? QStringLiteral("anoorig") : QStringLiteral("ano");
    const qint32 tecleado = r.Numero.trimmed().toInt();

    platform::Transaction t(db);
    if (!t.ok())
        return recibosFallo(kMsgNoGrabado);
    bool fallo = false;
    // The row it was loaded from (none when it is gone or the loaded file is missing).
    std::optional<qint64> cargada;
    if (e.ID_Actual != -1) {
        const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"), {esquemaCargado});
        if (hay.toLongLong() > 0)
            cargada = recibosFila(db, esquemaCargado, e.ID_Actual, &fallo);
    }
    // A failed read must not pass for a missing row: the receipt would then be stored a second
    // time as a new one.
    if (fallo)
        return recibosFallo(kMsgNoGrabado);

    Resultado res;
    res.Ano = ano;
    // The order is that of the placeholders after the number in the three statements below, so a
    // new column has to go into all of them at the same place. An empty optional box is Null here,
    // which COALESCE turns into the stored value.
    const QVariantList valores {recibosOpcional(r.Localidad),
                                recibosRedondea(Basico::Lee_Numero_Tecleado(r.Importe).value_or(0)),
                                recibosFechaDb(r.Expedicion),
                                recibosFechaDb(r.Vencimiento),
                                r.Concepto,
                                recibosOpcional(r.Cuenta),
                                recibosOpcional(r.Pagador)};
    // A row found in the same year is updated in place. A row found in another year is copied here
    // and deleted there. With no row, the receipt is inserted as new, also when it had been loaded
    // and its row has gone since.
    if (cargada && !anoOrig) {
        // The row's own number counts as free, so an unchanged receipt keeps it. A number held by
        // another receipt goes up to the next free one, so what is stored can differ from what was
        // typed; the code below uses res.Numero.
        const auto n = recibosLibre(db, QStringLiteral("ano"), tecleado, cargada);
        if (!n)
            return recibosFallo(kMsgNoGrabado);
        QVariantList v {*n};
        v << valores << *cargada;
        if (!db.execute(QStringLiteral("UPDATE ano.Recibos SET Numero = ?, Localidad = COALESCE(?, Localidad), Importe = ?, "
                                       "Expedicion = COALESCE(?, Expedicion), Vencimiento = COALESCE(?, Vencimiento), "
                                       "Concepto = ?, Cuenta = COALESCE(?, Cuenta), Pagador = COALESCE(?, Pagador) "
                                       "WHERE rowid = ?"),
                        v))
            return recibosFallo(kMsgNoGrabado);
        res.Numero = *n;
    } else {
        const auto n = recibosLibre(db, QStringLiteral("ano"), tecleado, std::nullopt);
        if (!n)
            return recibosFallo(kMsgNoGrabado);
        QVariantList v {*n};
        v << valores;
        if (cargada) {
            // Moved to the file of its new issue year: the empty boxes keep the stored values.
            v << *cargada;
            // The copy reads the old row for the boxes left empty, so the delete has to come after
            // it. An insert from a SELECT that finds no row succeeds without storing anything,
            // hence the test for exactly one row before the old one is removed.
            if (!db.execute(QStringLiteral("INSERT INTO ano.Recibos (Numero, Localidad, Importe, Expedicion, Vencimiento, "
                                           "Concepto, Cuenta, Pagador) SELECT ?, COALESCE(?, Localidad), ?, "
                                           "COALESCE(?, Expedicion), COALESCE(?, Vencimiento), ?, COALESCE(?, Cuenta), "
                                           "COALESCE(?, Pagador) FROM anoorig.Recibos WHERE rowid = ?"),
                            v)
                || db.rowsAffected() != 1
                || !db.execute(QStringLiteral("DELETE FROM anoorig.Recibos WHERE rowid = ?"), {*cargada}))
                return recibosFallo(kMsgNoGrabado);
        } else if (!db.execute(QStringLiteral("INSERT INTO ano.Recibos (Numero, Localidad, Importe, Expedicion, Vencimiento, "
                                              "Concepto, Cuenta, Pagador) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               v)) {
            return recibosFallo(kMsgNoGrabado);
        }
        res.Numero = *n;
    }
    // Asigna_Numero proposes from this counter, so it is told the number stored, within the same
    // transaction as the receipt.
    if (!Contadores::Eleva_Contador(db, res.Numero, kRecibosContador, QString()))
        return recibosFallo(kMsgNoGrabado);
    // A stored receipt under another number or year: its marks follow it.
    if (cargada && (res.Numero != e.ID_Actual || anoOrig)) {
        // The list is taken from the connection, so it covers the files the caller attached. The
        // year of an org alias is read from its name: org2022 gives 2022. Other aliases, the main
        // file's among them, are left out.
        std::vector<std::pair<QString, int>> esquemas;
        auto lista = db.texts(QStringLiteral("SELECT name FROM pragma_database_list"));
        for (const QString& alias : lista.value_or(QStringList())) {
            if (alias == QLatin1String("ano"))
                esquemas.emplace_back(alias, ano);
            else if (alias == QLatin1String("anoorig"))
                esquemas.emplace_back(alias, e.Ano_Actual);
            else if (alias.startsWith(QLatin1String("org")))
                esquemas.emplace_back(alias, alias.mid(3).toInt());
        }
        if (!recibosCambiaMarcas(db, esquemas, e.ID_Actual, e.Ano_Actual,
                                 Universal::Escribe_Enlace(QStringLiteral("Rec"), res.Numero, QString(), ano), res.Marcas))
            return recibosFallo(kMsgNoGrabado);
    }
    // The documents it was made from, only while still pending.
    const QString marca = Universal::Escribe_Enlace(QStringLiteral("Rec"), res.Numero, QString(), ano);
    // The documents are marked last, when the final number and year are known, since the mark
    // holds both.
    for (const Origen& o : e.Origenes) {
        if (!Universal::Lleva_Recibo(o.Tipo))
            return recibosFallo(kMsgOrigenSinRecibo);
        const QString esquema = recibosEsquemaOrigen(o.Ano, ano, anoOrig);
        // Still the document the receipt was made from.
        const auto copia = Universal::Estado_Copia(db, esquema, o.Tipo, o.Numero, o.Serie, o.Sello);
        if (!copia)
            return recibosFallo(kMsgNoGrabado);
        // Any state other than Vigente refuses the whole save, with the message for that state.
        if (*copia != Universal::Copia_Leida::Vigente)
            return recibosFallo(Universal::Mensaje_Copia(*copia, o.Tipo, o.Numero, o.Serie));
        // The test for Null and the marking are one statement, so a document that already has a
        // mark is not overwritten: no row changes and the save is refused.
        if (!db.execute(QStringLiteral("UPDATE %1.Gral%2 SET Envio = ? WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                       "AND Envio IS NULL")
                            .arg(esquema, o.Tipo),
                        {marca, o.Numero, o.Serie}))
            return recibosFallo(kMsgNoGrabado);
        if (db.rowsAffected() == 0)
            return recibosFallo(kMsgOrigenNoPendiente.arg(o.Numero));
        if (!Universal::Sella(db, esquema, o.Tipo, o.Numero, o.Serie))
            return recibosFallo(kMsgNoGrabado);
    }
    if (!t.commit())
        return recibosFallo(kMsgNoGrabado);
    res.ok = true;
    return res;
}

// Opens and attaches what the inner save needs, runs it, closes the connection and then records
// the changes. The receipt is checked here already because its date of issue names the file to
// open, which may have to be created first.
Resultado Graba_Recibo(const Estado& e, const Recibo& r)
{
    if (const auto fallo = Valida_Recibo(r))
        return recibosFallo(*fallo);
    const int ano = recibosFecha(r.Expedicion).year();
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(ano));
    if (!platform::fileExists(ruta))
        Basico::Crea_Base_Ano(ano);
    auto db = Basico::abreVentas();
    // The file is looked for again because Crea_Base_Ano gives no result here: if it was not
    // created, the save ends with the message and attaches nothing.
    if (!db || !platform::fileExists(ruta) || !db->attach(ruta, QStringLiteral("ano")))
        return recibosFallo(kMsgNoGrabado);
    const bool movido = e.ID_Actual != -1 && e.Ano_Actual != ano;
    if (movido) {
        const QString orig = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(e.Ano_Actual));
        // A missing file of the loaded year is no failure. The inner save then finds no anoorig
        // and stores the receipt as new.
        if (platform::fileExists(orig) && !db->attach(orig, QStringLiteral("anoorig")))
            return recibosFallo(kMsgNoGrabado);
    }
    // A stored receipt's marks may be on documents of its year and the three before.
    if (e.ID_Actual != -1) {
        // This list keeps years already attached from being attached again: for a receipt moved
        // from 2024 to 2023, the 2023 file is already there as ano. The inner save builds its own
        // list from the connection.
        std::vector<std::pair<QString, int>> esquemas {{QStringLiteral("ano"), ano}};
        if (movido)
            esquemas.emplace_back(QStringLiteral("anoorig"), e.Ano_Actual);
        if (!recibosUneAnteriores(*db, e.Ano_Actual, esquemas))
            return recibosFallo(kMsgNoGrabado);
    }
    std::map<int, QString> origenes;
    for (const Origen& o : e.Origenes) {
        const QString esquema = recibosEsquemaOrigen(o.Ano, ano, movido ? e.Ano_Actual : 0);
        const bool unido = db->scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list WHERE name = ?"), {esquema}).toLongLong() > 0;
        // Documents in ano or anoorig need no attaching here, and an org alias may be there
        // already from the years joined above or from an earlier document of that year. A source
        // file that is missing or can't be attached refuses the save.
        if (esquema.startsWith(QLatin1String("org")) && !origenes.count(o.Ano) && !unido) {
            const QString ruta_o = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(o.Ano));
            if (!platform::fileExists(ruta_o) || !db->attach(ruta_o, esquema))
                return recibosFallo(kMsgOrigenNoPendiente.arg(o.Numero));
        }
        origenes[o.Ano] = Basico::Nombre_Base_Ano(o.Ano);
    }
    Resultado res = Graba_Recibo(*db, e, r);
    db.reset();
    if (!res.ok)
        return res;
    const QString base = Basico::Nombre_Base_Ano(ano);
    // The key is the number stored, not the one typed. A move counts as two events: a change in
    // the file of the new year and a deletion of the old number in the old one.
    mdOnline::Registra_Cambio_Online(base, QStringLiteral("Recibos"), mdOnline::Clave_Online(QStringLiteral("Numero"), res.Numero));
    if (movido)
        mdOnline::Registra_Borrado_Online(Basico::Nombre_Base_Ano(e.Ano_Actual), QStringLiteral("Recibos"),
                                          mdOnline::Clave_Online(QStringLiteral("Numero"), e.ID_Actual));
    for (const Origen& o : e.Origenes)
        mdOnline::Registra_Cambio_Online(Basico::Nombre_Base_Ano(o.Ano), QStringLiteral("Gral") + o.Tipo,
                                         mdOnline::Clave_Online(QStringLiteral("Numero"), o.Numero)
                                             .y(QStringLiteral("Serie"), o.Serie));
    recibosRegistraMarcas(res.Marcas);
    return res;
}

// Deletes the receipt and clears its marks in one transaction, so no document is left pointing at
// a deleted receipt. A number without a row is no error: the result is ok, with nothing cleared or
// recorded. The year's file is the main one of this connection, not ano as in a save.
Resultado Eliminar(int Ano, qint32 Numero)
{
    if (!Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::ModificarDocumentos))
        return recibosFallo(kMsgSinPermiso);
    const QString base = Basico::Nombre_Base_Ano(Ano);
    const QString ruta = Basico::Ruta_Fichero(base);
    auto db = platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
    // The documents it marked go back to pending of a receipt: those of its year and the three before.
    std::vector<std::pair<QString, int>> esquemas {{QStringLiteral("main"), Ano}};
    if (!db || !recibosUneAnteriores(*db, Ano, esquemas))
        return recibosFallo(kMsgNoBorrado);
    bool borrado = false;
    std::vector<Marca_Cambiada> marcas;
    {
        // The inner block ends the transaction object before the connection it works on is closed
        // below.
        platform::Transaction t(*db);
        if (!t.ok())
            return recibosFallo(kMsgNoBorrado);
        bool fallo = false;
        const auto fila = recibosFila(*db, QStringLiteral("main"), Numero, &fallo);
        // The marks are rewritten to Null, which is what Facturas_Pendientes and the save look
        // for, so the documents can go on a receipt again.
        if (fallo || (fila && !db->execute(QStringLiteral("DELETE FROM Recibos WHERE rowid = ?"), {*fila}))
            || (fila && !recibosCambiaMarcas(*db, esquemas, Numero, Ano, QVariant(), marcas)) || !t.commit())
            return recibosFallo(kMsgNoBorrado);
        borrado = fila.has_value();
    }
    db.reset();
    if (borrado)
        mdOnline::Registra_Borrado_Online(base, QStringLiteral("Recibos"), mdOnline::Clave_Online(QStringLiteral("Numero"), Numero));
    recibosRegistraMarcas(marcas);
    Resultado r;
    r.ok = true;
    r.Numero = Numero;
    r.Ano = Ano;
    return r;
}

// The number is a proposal: the save looks again for a free one from it on. The sum is made in 64
// bits, so a counter at the largest qint32 does not overflow.
qint64 Asigna_Numero()
{
    return qint64(Contadores::Devuelve_Ultimo(kRecibosContador, QString())) + 1;
}

namespace {

// A receipt of its row in the table.
Recibo reciboDeFila(const platform::Recordset& rs, qint32 Numero)
{
    Recibo r;
    r.Numero = QString::number(Numero);
    r.Localidad = rs.text(QStringLiteral("Localidad"));
    // A Null amount leaves the box empty, so it can be told from a stored 0.
    if (!rs.isNull(QStringLiteral("Importe")))
        r.Importe = Basico::Importe_SQL(rs.number(QStringLiteral("Importe")));
    r.Expedicion = recibosTextoFecha(rs.value(QStringLiteral("Expedicion")));
    r.Vencimiento = recibosTextoFecha(rs.value(QStringLiteral("Vencimiento")));
    r.Concepto = rs.text(QStringLiteral("Concepto"));
    r.Cuenta = rs.text(QStringLiteral("Cuenta"));
    r.Pagador = rs.text(QStringLiteral("Pagador"));
    return r;
}

// The rows of `sql` in the year's file; nullptr with the message when it cannot be read, and
// when it is missing (no message).
std::unique_ptr<platform::Recordset> recibosLee(int Ano, const QString& sql, const QVariantList& valores, QString* error)
{
    const QString base = Basico::Nombre_Base_Ano(Ano);
    const QString ruta = Basico::Ruta_Fichero(base);
    if (!platform::fileExists(ruta))
        return nullptr;
    auto db = platform::Database::open(ruta);
    auto rs = db ? db->openRecordset(sql, valores) : nullptr;
    if (!rs && error)
        *error = QStringLiteral("No se pudo leer el archivo ") + base + QStringLiteral(".");
    return rs;
}

} // namespace

// Takes the first row by rowid, the same one recibosFila picks, so the receipt shown is the one a
// save or a deletion acts on. With nullopt, `error` tells a failed read from a receipt that is not
// there; a missing file sets no message.
std::optional<Recibo> Lee_Recibo(int Ano, qint32 Numero, QString* error)
{
    auto rs = recibosLee(Ano, QStringLiteral("SELECT * FROM Recibos WHERE Numero = ? ORDER BY rowid LIMIT 1"), {Numero}, error);
    if (!rs || rs->eof())
        return std::nullopt;
    return reciboDeFila(*rs, Numero);
}

std::vector<Recibo> Lee_Recibos(int Ano, qint32 Desde, qint32 Hasta, QString* error)
{
    std::vector<Recibo> recibos;
    auto rs = recibosLee(Ano, QStringLiteral("SELECT * FROM Recibos WHERE Numero BETWEEN ? AND ? ORDER BY Numero, rowid"),
                         {Desde, Hasta}, error);
    if (!rs)
        return recibos;
    // Starts one below the range, so it equals no number in it, and in 64 bits, so the smallest
    // qint32 does not overflow. The rows come ordered by number and rowid, which puts repeated
    // numbers side by side with the first stored in front.
    qint64 anterior = qint64(Desde) - 1;
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 n = qint32(rs->number(QStringLiteral("Numero")));
        if (n == anterior)   // the first stored of a number, as the window reads it
            continue;
        anterior = n;
        recibos.push_back(reciboDeFila(*rs, n));
    }
    return recibos;
}

// Gives 0 when the year has no file, when it can't be opened, and when the table is empty, since
// its MAX is Null.
qint32 Ultimo_Numero(int Ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    auto db = platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
    return db ? qint32(db->scalar(QStringLiteral("SELECT MAX(Numero) FROM Recibos")).toLongLong()) : 0;
}

QString Cuenta_Pagador(platform::Database& ventas, const QString& Pagador)
{
    if (Pagador.isEmpty())
        return QString();
    const QVariant v = ventas.scalar(QStringLiteral("SELECT [Datos Bancarios] FROM Clientes WHERE Nombre = ?"), {Pagador});
    // A customer without an account and a name not on file both give an empty text, so the caller
    // can't tell them apart.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString Cuenta_Pagador(const QString& Pagador)
{
    auto db = Basico::abreVentas();
    return db ? Cuenta_Pagador(*db, Pagador) : QString();
}

// When the main database can't be opened the payer still comes back with the name, just without an
// address.
Pagador_Impreso Datos_Pagador(const QString& Pagador)
{
    if (Pagador.isEmpty())
        return Pagador_Impreso();
    auto db = Basico::abreVentas();
    if (!db) {
        Pagador_Impreso p;
        p.Nombre = Pagador;
        return p;
    }
    return Datos_Pagador(*db, Pagador);
}

Pagador_Impreso Datos_Pagador(platform::Database& ventas, const QString& Pagador)
{
    Pagador_Impreso p;
    if (Pagador.isEmpty())
        return p;
    // Set before the lookup, so a payer who is not on file is still printed by name.
    p.Nombre = Pagador;
    // (a kept statement: a run in series asks at every receipt)
    auto q = ventas.prepare(QStringLiteral("SELECT Nombre, Calle, Población, CPostal, Provincia FROM Clientes "
                                           "WHERE Nombre = ?"));
    if (!q || !q->bind({Pagador}) || !q->next())
        return p;
    // Keeps a Null column apart from an empty text: the first gives nullopt, the second an empty
    // string.
    const auto campo = [&q](int columna) -> std::optional<QString> {
        return q->isNull(columna) ? std::nullopt : std::optional<QString>(q->text(columna));
    };
    p.Nombre = campo(0);
    p.Calle = campo(1);
    // Each part brings its own separator: Getafe, 28901 and Madrid give "Getafe - 28901 Madrid",
    // and without a town the line is "28901 Madrid".
    if (const auto poblacion = campo(2))
        p.Poblacion = *poblacion + QStringLiteral(" - ");
    if (const auto cp = campo(3))
        p.Poblacion += *cp;
    if (const auto provincia = campo(4))
        p.Poblacion += u' ' + *provincia;
    return p;
}

QStringList Nombres_Clientes()
{
    auto db = Basico::abreVentas();
    if (!db)
        return {};
    return db->texts(QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre")).value_or(QStringList());
}

// Runs one statement over the file of each year of the range, oldest first, so the list is ordered
// by year and then by number. A year without a file is passed over, while one that can't be read
// is named in No_Leidos. An invalid date gives an empty list.
Lista_Recibos Busca_Recibos(const QDate& Desde, const QDate& Hasta, const QString& Pagador)
{
    Lista_Recibos l;
    if (!Desde.isValid() || !Hasta.isValid())
        return l;
    QString sql = QStringLiteral("SELECT Numero, Expedicion, Pagador, Importe FROM Recibos WHERE Numero IS NOT NULL "
                                 "AND Expedicion >= ? AND Expedicion < ? AND Importe IS NOT NULL");
    // Stored dates begin "yyyy-MM-dd": the range is read through the date's index.
    QVariantList valores {Desde.toString(QStringLiteral("yyyy-MM-dd")), Hasta.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))};
    if (!Pagador.isEmpty()) {
        // The receipt window stores the payer cleaned as its fields clean what is typed: the
        // name is found as typed and as that window would have stored it.
        sql += QStringLiteral(" AND Pagador IN (?, ?)");
        valores << Pagador << Basico::Texto_Normalizado(Pagador);
    }
    sql += QStringLiteral(" ORDER BY Numero");
    for (int ano = Desde.year(); ano <= Hasta.year(); ++ano) {
        const QString base = Basico::Nombre_Base_Ano(ano);
        const QString ruta = Basico::Ruta_Fichero(base);
        if (!platform::fileExists(ruta))
            continue;
        auto db = platform::Database::open(ruta);
        auto rs = db ? db->openRecordset(sql, valores) : nullptr;
        if (!rs) {
            l.No_Leidos << base;
            continue;
        }
        for (; !rs->eof(); rs->moveNext()) {
            const QDate d = platform::dateFromDb(rs->text(QStringLiteral("Expedicion"))).date();
            // The statement compares texts; the date as read is checked once more, so each row
            // listed lies within the range as a date.
            if (d < Desde || d > Hasta)
                continue;
            Fila_Recibo f;
            f.Numero = qint32(rs->value(QStringLiteral("Numero")).toLongLong());
            f.Expedicion = d;
            f.Pagador = rs->text(QStringLiteral("Pagador"));
            f.Importe = rs->number(QStringLiteral("Importe"));
            f.Ano = ano;
            l.filas.push_back(std::move(f));
        }
    }
    return l;
}

// An invoice is pending while its Envio is Null. A saved receipt writes its mark there, which
// takes the invoice off this list. An empty Cliente gives the invoices of all customers.
std::optional<std::vector<Factura_Pendiente>> Facturas_Pendientes(platform::Database& ano, const QString& Cliente)
{
    // A column name can't be a bound value, so it goes into the statement as text; it is one of
    // two fixed names, chosen by the active currency.
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    QString sql = QStringLiteral("SELECT Numero, Serie, Fecha, Cliente, %1 FROM GralFact WHERE Envio IS NULL").arg(total);
    if (!Cliente.isEmpty())
        sql += QStringLiteral(" AND Cliente = ?");
    auto q = ano.prepare(sql);
    if (!q)
        return std::nullopt;
    if (!Cliente.isEmpty())
        q->bindValue(0, Cliente);
    std::vector<Factura_Pendiente> lista;
    while (q->next()) {
        Factura_Pendiente f;
        f.Numero = qint32(q->integer(0));
        f.Serie = q->text(1);
        if (!q->isNull(2)) {
            // "yyyy-MM-dd ..." as stored; any other form through the layer's reading.
            const QString fecha = q->text(2);
            // The usual form is cut by position: "2024-03-05" gives year 2024 from position 0,
            // month 3 from position 5 and day 5 from position 8. The result may still be no valid
            // date, which the next test sends to the general reading.
            if (fecha.size() >= 10 && fecha.at(4) == u'-' && fecha.at(7) == u'-')
                f.Fecha = QDate(QStringView(fecha).mid(0, 4).toInt(), QStringView(fecha).mid(5, 2).toInt(),
                                QStringView(fecha).mid(8, 2).toInt());
            if (!f.Fecha.isValid())
                f.Fecha = platform::dateFromDb(fecha).date();
        }
        f.Cliente = q->text(3);
        f.Total = q->number(4);
        lista.push_back(std::move(f));
    }
    // A read cut short gives nullopt, not the rows so far, which would look like a complete list
    // with fewer invoices.
    if (!q->lastError().isEmpty())
        return std::nullopt;
    return lista;
}

// Opens the year's file for the search above; here nullopt also means that the year has no file.
std::optional<std::vector<Factura_Pendiente>> Facturas_Pendientes(int Ano, const QString& Cliente)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    if (!platform::fileExists(ruta))
        return std::nullopt;
    auto db = platform::Database::open(ruta);
    if (!db)
        return std::nullopt;
    return Facturas_Pendientes(*db, Cliente);
}

// Fills in a receipt as a proposal for the window and stores nothing. No invoices give a receipt
// with amount 0 and no payer.
Recibo_Previo Agrupa_Facturas(const std::vector<Factura_Pendiente>& facturas, int Ano, const QString& Vencimiento)
{
    Recibo_Previo p;
    QStringList numeros;
    double importe = 0;
    // Grouping marks nothing: the invoices stay pending of a receipt and on the balance.
    Q_UNUSED(Ano);
    for (const Factura_Pendiente& f : facturas) {
        numeros << QString::number(f.Numero);
        // Each total is rounded before it is added, so the sum is that of the amounts as rounded:
        // with two decimals, 10.004 twice gives 20.00 and not 20.01. Rounding the sum as well
        // keeps binary remainders from piling up.
        importe = recibosRedondea(importe + recibosRedondea(f.Total));
    }
    Recibo& r = p.recibo;
    // Within what the save takes: the numbers that fit, then how many more there are.
    r.Concepto = QStringLiteral("Facturas Nº: ") + numeros.join(QStringLiteral(", "));
    // Drops numbers from the end until the text fits the 255 characters Valida_Recibo allows, and
    // keeps at least the first. With 60 invoices of six digits, the first 29 stay and the text
    // ends in "y 31 más", 252 characters in all.
    for (qsizetype n = numeros.size() - 1; r.Concepto.size() > 255 && n > 0; --n)
        r.Concepto = QStringLiteral("Facturas Nº: ") + numeros.first(n).join(QStringLiteral(", "))
                     + QStringLiteral(" y %1 más").arg(numeros.size() - n);
    r.Importe = Basico::Importe_SQL(importe);
    r.Expedicion = platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
    r.Vencimiento = Vencimiento;
    r.Localidad = ConfRec::Localidad();
    if (!facturas.empty()) {
        // The payer and the account come from the last invoice alone, so the list should hold the
        // invoices of one customer.
        r.Pagador = facturas.back().Cliente;
        r.Cuenta = Cuenta_Pagador(r.Pagador);
    }
    return p;
}

} // namespace Recibos
