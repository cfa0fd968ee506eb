/*
 * Saves and deletes articles together with the rows that depend on them: level prices, component
 * lines, list names and counters. alta and Borrar each work inside one Unidad on the caller's
 * connection and leave without committing when a step fails or is refused. Boxes pass through a
 * Fichas::Escritura, which holds the value the card read beside the new one, so another till's
 * change is noticed before the row is written. Online records collect in a local Pendientes and
 * reach the caller's list only after the commit; the forms that open the database themselves close
 * it and then register them.
 */
#include "masters/Arts_Graba.h"

#include <cmath>
#include <limits>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/online.h"
#include "masters/Arts_Ficha.h"
#include "masters/Arts_Imagenes.h"
#include "masters/Contadores.h"
#include "masters/Fichas_Cambios.h"
#include "masters/NivelPrec.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"

namespace Arts {

namespace {

// Serves twice: as the name of the counter behind the automatic codes and as the table name in the
// online records of the main file.
const QString kArts = QStringLiteral("Arts");

// The counter row of the highest internal number ever given in a catalogue.
QString contadorCIntArts(Catalogo cat)
{
    // Each catalogue has its own counter row, so numbers given in one do not push up those of the
    // other.
    return QStringLiteral("CInt_") + Tabla(cat);
}

// The second catalogue's changes are the articles right's.
bool permisoCatalogoArts(Catalogo cat)
{
    return cat == Catalogo::Arts || Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::GestionArticulos);
}

const QString kSinPermisoArts = QStringLiteral("No tiene permiso para realizar esta operación.");

// A name added to a one-column list table unless present.
bool introduceNombreArts(platform::Database& db, const QString& tabla, const QString& campo, const QString& M,
                         Pendientes& despues)
{
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // callers here pass fixed names, and the name to add is bound. An invalid count means the
    // query failed, which must not be taken for an absent name.
    const QVariant hay = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabla, campo), {M});
    if (!hay.isValid())
        return false;
    if (hay.toLongLong() > 0)
        return true;
    if (!db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabla, campo), {M}))
        return false;
    // The lambda copies its strings because it runs after the commit, when the references passed
    // in may no longer exist. A name already present leaves no record.
    despues.anade([tabla, campo, M] {
        mdOnline::Registra_Cambio_Online(Basico::kVentas, tabla, mdOnline::Clave_Online(campo, M, QStringLiteral(" = ")));
    });
    return true;
}

// The box names the refusal of a price another till changed gives.
const QString kPrecioVenta = QStringLiteral("Precio de venta (base)");
const QString kPrecioVentaImp = QStringLiteral("Precio de venta (B.+Impuestos)");
const QString kPrecioCompra = QStringLiteral("Precio de compra (base)");
const QString kPrecioCompraImp = QStringLiteral("Precio de compra (B.+Impuestos)");
const QString kCompuesto = QStringLiteral("Componentes");

// A stored row by its rowid, its columns by lower-case name; nullopt when it cannot be read.
std::optional<QVariantMap> artsFila(platform::Database& db, const QString& tabla, qint64 rowid)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(tabla), {rowid});
    if (!rs)
        return std::nullopt;
    // A row that is gone gives an empty map and only a failed read gives nullopt, so callers can
    // tell the two apart.
    QVariantMap fila;
    if (!rs->eof())
        for (const QString& c : rs->fieldNames())
            fila.insert(c.toLower(), rs->value(c));
    return fila;
}

// Returns false in all cases, so that a caller can report and leave in one statement. The message
// takes db.lastError(), so it has to be called before another statement runs on the connection.
bool falloArts(platform::Database& db, QString* error)
{
    if (error)
        *error = QStringLiteral("No se ha podido guardar el artículo: %1").arg(db.lastError());
    return false;
}

// The counter value of a numeric code ("00042" is 42); nullopt for any other code.
std::optional<qint32> valorCodigoArts(const QString& codigo)
{
    // The whole text must be a number: "00042" gives 42 and "1e3" gives 1000, while "A12" or an
    // empty code gives nullopt, and alta then leaves the counter alone.
    bool ok = false;
    const double valor = codigo.trimmed().toDouble(&ok);
    return ok ? Basico::entero32(valor) : std::nullopt;
}

// The merged component lines of a card that read them (only when they changed), and a partitioned
// article's parts priced again when its lines, purchase price or tax changed, from what is stored
// now.
bool grabaComponentesLeidos(platform::Database& db, qint64 rowid, qint32 cint, const QString& codigo,
                            const CArts::Componentes_Grabados& componentes, int tipo, bool precioCambiado, Pendientes& despues)
{
    // (kind 0: the rows alone; the parts are priced below from the stored row)
    CArts::Compuesto filas;
    filas.Componentes = componentes.Componentes;
    // Unchanged lines are not written again, which leaves them as they are stored.
    if (componentes.cambios && !CArts::Graba_Compuestos(db, cint, codigo, filas, QString(), QString(), despues))
        return false;
    // Lines merged onto an article another till left without a kind take the card's (else composite).
    if (componentes.cambios && !componentes.Componentes.empty()
        && !db.execute(QStringLiteral("UPDATE Arts SET EsCompuesto = ? WHERE rowid = ? AND COALESCE(EsCompuesto, 0) = 0"),
                       {tipo == 2 ? 2 : 1, rowid}))
        return false;
    if (!componentes.cambios && !precioCambiado)
        return true;
    // Kind, purchase price and tax are read back from the row, which alta has already written,
    // because a box its user did not touch may hold an older value than the one another till
    // stored. Only kind 2, the partitioned article, has parts to price.
    auto rs = db.openRecordset(QStringLiteral("SELECT EsCompuesto, PUCMon1, ImpVenta FROM Arts WHERE rowid = ?"), {rowid});
    if (!rs)
        return false;
    if (rs->eof() || rs->number(QStringLiteral("EsCompuesto")) != 2)
        return true;
    return CArts::Precia_Partes(db, componentes.Componentes, rs->number(QStringLiteral("PUCMon1")),
                                Importe_Caja(rs->text(QStringLiteral("ImpVenta"))), despues);
}

} // namespace

// Gives the next internal number and records it in the counter row. With a highest stored number
// of 120 and a counter of 125 the next is 126; if the option to number loose rows is on and three
// rows have no number, they take 126 to 128 and the caller receives 129, which is also what the
// counter keeps. alta calls it inside its Unidad, so that the number, the counter and the new row
// are committed together.
std::optional<qint32> AsignaCodInt(platform::Database& db, Catalogo cat)
{
    const QString tabla = Tabla(cat);
    const QString kContadorCInt = contadorCIntArts(cat);
    // max(cint) is Null in an empty table and then counts as 0. Because Null is a legitimate
    // answer here, a failure is recognised by the error kind and not by the value.
    const QVariant maximo = db.scalar(QStringLiteral("SELECT max(cint) FROM %1").arg(tabla));
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // The highest number ever given, so that a deleted article's number is not given again.
    auto rs = db.openRecordset(QStringLiteral("SELECT rowid AS Fila, Contador FROM Contadores WHERE Nombre_Form = ? "
                                              "ORDER BY rowid LIMIT 1"),
                               {kContadorCInt});
    if (!rs)
        return std::nullopt;
    const QVariant fila = rs->eof() ? QVariant() : rs->value(QStringLiteral("Fila"));
    const double dado = rs->eof() ? 0 : rs->number(QStringLiteral("Contador"));
    // The sum is made in double, where the largest 32-bit number plus one is still exact, so it
    // cannot overflow before entero32 converts it. An empty result ends the call without a number.
    auto siguiente = Basico::entero32(std::max(maximo.toDouble(), dado) + 1);
    if (!siguiente)
        return std::nullopt;
    if (Basico::Opciones_Generales[2] == 1) {
        auto sinNumero = db.openRecordset(QStringLiteral("SELECT rowid AS Fila FROM %1 WHERE cint IS NULL ORDER BY rowid").arg(tabla));
        if (!sinNumero)
            return std::nullopt;
        for (; !sinNumero->eof(); sinNumero->moveNext()) {
            if (!db.execute(QStringLiteral("UPDATE %1 SET cint = ? WHERE rowid = ?").arg(tabla),
                            {*siguiente, sinNumero->value(QStringLiteral("Fila"))}))
                return std::nullopt;
            ++*siguiente;
        }
    }
    // The row found above is updated by its rowid; without one the counter is created. Either way
    // it keeps the number returned, so the next call starts above it even if the article is
    // deleted later.
    const bool anotado = fila.isValid()
        ? db.execute(QStringLiteral("UPDATE Contadores SET Contador = ? WHERE rowid = ?"), {*siguiente, fila})
        : db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES (?, ?, '')"),
                     {kContadorCInt, *siguiente});
    return anotado ? siguiente : std::nullopt;
}

// Only the length of the mask matters, as the width to fill with zeros: a mask of five characters
// and a counter of 41 give "00042". A number wider than the mask is not cut, so 99999 is followed
// by "100000". The addition is made in 64 bits so that the largest counter does not overflow.
QString Codigo_Propuesto(const QString& mascara, qint32 contador)
{
    if (mascara.isEmpty())
        return QString();
    return QStringLiteral("%1").arg(qint64(contador) + 1, int(mascara.size()), 10, QLatin1Char('0'));
}

namespace {

// The highest leading number of the codes no longer than the mask (halves to even); 0 for none.
qint32 mayorCodigoArts(Catalogo cat, const QString& mascara)
{
    auto db = Basico::abreVentas();
    if (!db)
        return 0;
    // The length limit keeps long bar codes out of the sequence: with a mask of five characters a
    // code of thirteen digits is not looked at, and so cannot make the next proposal jump to its
    // value.
    auto rs = db->openRecordset(
        QStringLiteral("SELECT cbarras FROM %1 WHERE cbarras IS NOT NULL AND length(cbarras) <= ?").arg(Tabla(cat)),
        {int(mascara.size())});
    qint32 mayor = 0;
    for (; rs && !rs->eof(); rs->moveNext()) {
        const double valor = std::nearbyint(Basico::Numero_Tecleado(rs->text(QStringLiteral("cbarras"))));
        // The limit is one below the largest 32-bit number, which leaves room for the one that
        // Codigo_Propuesto adds. If the file cannot be read the result stays 0 and the proposal is
        // number 1.
        if (valor > mayor && valor <= std::numeric_limits<qint32>::max() - 1)
            mayor = qint32(valor);
    }
    return mayor;
}

} // namespace

// The main file proposes from its counter, which alta raises when a numeric code is saved; the
// second catalogue has its codes scanned on each call instead. The result is a proposal only: alta
// still checks, inside its transaction, that no other article has the code.
QString AsignaCodigo(Catalogo cat)
{
    const QString mascara = ConfGral::Formato_Codigo_Articulos();
    if (mascara.isEmpty())
        return QString();
    return Codigo_Propuesto(mascara, cat == Catalogo::Arts ? Contadores::Devuelve_Ultimo(kArts, QString())
                                                           : mayorCodigoArts(cat, mascara));
}

// Saves the card as one unit: number, code check, row, level prices, components, list names and
// code counter. A card with CodInt_Actual -1 gets a new number. On false, `error` holds either a
// refusal (no right, repeated code, a change made by another till) or the database's message, and
// `existenciasGuardadas` is filled only when the stock was the reason. The online records join
// `despues` after the commit, and the caller must register them. The card is left on price level 1
// once the prices are reached, even if a later step refuses the save.
bool alta(platform::Database& db, Ficha& ficha, Pendientes& despues, QString* error,
          std::optional<double>* existenciasGuardadas)
{
    const Catalogo cat = ficha.catalogo;
    const QString tabla = Tabla(cat);
    const bool principal = cat == Catalogo::Arts;
    if (!permisoCatalogoArts(cat)) {
        if (error)
            *error = kSinPermisoArts;
        return false;
    }
    // Kept apart from the caller's list so that a save that fails halfway announces no change.
    Pendientes propios;
    Unidad u(db);
    if (!u.ok())
        return falloArts(db, error);
    qint32 cint = ficha.CodInt_Actual;
    if (cint == -1) {
        const auto nuevo = AsignaCodInt(db, cat);
        if (!nuevo)
            return falloArts(db, error);
        cint = *nuevo;
    }
    // Another till may have saved the code since the card was checked.
    const QVariant repetido = db.scalar(
        QStringLiteral("SELECT count(*) FROM %1 WHERE cbarras = ? AND (cint IS NULL OR cint <> ?)").arg(tabla),
        {ficha.codigo, cint});
    if (!repetido.isValid())
        return falloArts(db, error);
    if (repetido.toLongLong() > 0) {
        if (error)
            *error = QStringLiteral("Ya existe un artículo con dicho código.");
        return false;
    }
    const QVariant fila =
        db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE cint = ? ORDER BY rowid LIMIT 1").arg(tabla), {cint});
    // No row and a failed query both give an invalid value, so the error kind has to be asked
    // before the missing row is taken as a new article.
    if (db.lastErrorKind() != platform::DbError::None)
        return falloArts(db, error);
    qint64 rowid = fila.toLongLong();
    // A card that read a stored article another till deleted meanwhile does not bring it back.
    if (!fila.isValid() && ficha.leida) {
        if (error)
            *error = Fichas::kMsgFichaEliminada.arg(QStringLiteral("El artículo %1").arg(ficha.codigo));
        return false;
    }
    // A new article starts as a row holding only its number, so that the rest of the save can
    // update by rowid in the same way for new and stored articles.
    if (!fila.isValid()) {
        if (!db.execute(QStringLiteral("INSERT INTO %1 (cint) VALUES (?)").arg(tabla), {cint}))
            return falloArts(db, error);
        // Has to follow the INSERT directly: SQLite answers with the last row inserted on this
        // connection, and a later insert into another table would change it.
        rowid = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }

    Precios_Ficha& precios = ficha.precios;
    const auto decimales = Decimales_Precio();
    // A stored article gets only the boxes its user changed; one another till changed meanwhile
    // refuses the save.
    const QVariantMap* leida = fila.isValid() && ficha.leida ? &*ficha.leida : nullptr;
    // Keeps two cases apart: nullopt when there is no read row to compare with, and a Null value
    // when the card read the column and it was Null.
    const auto leidaDe = [leida](const char* columna) -> std::optional<QVariant> {
        if (!leida)
            return std::nullopt;
        return leida->value(QString::fromLatin1(columna).toLower());
    };
    Fichas::Escritura escritura;
    auto pon = [&](const char* columna, const QString& nombre, const QVariant& valor) {
        escritura.Caja(QString::fromLatin1(columna), nombre, valor, leidaDe(columna));
    };
    // A box that shows the stored value rounded: its shown value is the one compared.
    auto ponMostrado = [&](const char* columna, const QString& nombre, const QVariant& valor,
                           const std::function<double(double)>& comoMuestra) {
        const auto leido = leidaDe(columna);
        std::optional<QVariant> mostrado;
        // With two decimals a stored 10.126 is shown as 10.13, so a box still holding 10.13 counts
        // as untouched and the stored decimals survive. A Null column has no shown value to
        // compute.
        if (leido && !leido->isNull())
            mostrado = comoMuestra(leido->toDouble());
        escritura.Caja(QString::fromLatin1(columna), nombre, valor, leido, mostrado);
    };
    const auto precioMostrado = [decimales](double v) { return Redondea_Precio(v, decimales); };
    // Goes through the same text as the card's box, so that both sides of the comparison are
    // rounded alike.
    const auto existenciasMostradas = [](double v) { return Importe_Caja(Texto_Existencias(v)); };
    // An empty box is not written, so the stored text stays. Code, reference, picture and concept
    // go through pon instead, which also passes on an empty text.
    auto ponTexto = [&](const char* columna, const QString& nombre, const QString& texto) {
        if (!texto.isEmpty())
            pon(columna, nombre, texto);
    };
    auto ponNumero = [&](const char* columna, const QString& nombre, const QString& texto) {
        if (!texto.isEmpty())
            ponMostrado(columna, nombre, Importe_Caja(texto), existenciasMostradas);
    };
    pon("CBarras", QStringLiteral("Código"), ficha.codigo);
    pon("Referencia", QStringLiteral("Referencia proveedor"), ficha.txtReferencia);
    // The catalogue's pictures are named by its internal numbers, apart from the main file's codes.
    // A picture that cannot be kept refuses the whole save: the card stays as typed.
    QString imagenRechazada;
    const QString ruta =
        Copia_Imagen(ficha.lblRuta, principal ? ficha.codigo : QStringLiteral("%1_%2").arg(tabla).arg(cint), &imagenRechazada);
    // Checked before the row is written, and inside the Unidad, so leaving here commits nothing.
    if (!imagenRechazada.isEmpty()) {
        if (error)
            *error = imagenRechazada + QStringLiteral(" El artículo no se ha guardado.");
        return false;
    }
    pon("Ruta", QStringLiteral("Imagen"), ruta);
    pon("Concepto", QStringLiteral("Concepto"), ficha.concepto);
    ponTexto("Marca", QStringLiteral("Marca"), ficha.marca);
    ponTexto("Familia", QStringLiteral("Familia"), ficha.familia);
    ponTexto("Proveedor", QStringLiteral("Proveedor"), ficha.proveedor);
    ponTexto("Observaciones", QStringLiteral("Observaciones"), ficha.observaciones);
    // The stock as the card showed it is not written back: documents saved meanwhile moved it.
    if (!ficha.actuales.isEmpty()) {
        const double tecleadas = Importe_Caja(ficha.actuales);
        const auto& mostradas = ficha.actualesMostradas;
        // Without a shown stock, or for a new row, the typed stock is written as it is. Otherwise
        // it is written only if the user changed it and the file still holds what was shown. Say
        // the card showed 10 and a sale has left 9: an untouched 10 writes nothing and 9 stays,
        // while a typed 12 is refused with both figures, and 9 goes back to the caller.
        if (!fila.isValid() || !mostradas) {
            escritura.Caja(QStringLiteral("Existencias"), QStringLiteral("Actuales"), tecleadas, std::nullopt);
        } else if (!Mismas_Existencias(tecleadas, Importe_Caja(Texto_Existencias(*mostradas)))) {
            const QVariant v = db.scalar(QStringLiteral("SELECT Existencias FROM %1 WHERE rowid = ?").arg(tabla), {rowid});
            if (db.lastErrorKind() != platform::DbError::None)
                return falloArts(db, error);
            // Null counts as 0, as it does in the stock the card keeps as shown; otherwise an
            // article that never had a stock would look changed.
            const double guardadas = v.isNull() ? 0 : v.toDouble();
            if (!Mismas_Existencias(guardadas, *mostradas)) {
                if (error)
                    *error = kMsgExistenciasCambiadas.arg(Texto_Existencias(*mostradas), Texto_Existencias(guardadas));
                if (existenciasGuardadas)
                    *existenciasGuardadas = guardadas;
                return false;
            }
            // No read value is handed over because the comparison with the stored stock has just
            // been made.
            escritura.Caja(QStringLiteral("Existencias"), QStringLiteral("Actuales"), tecleadas, std::nullopt);
        }
    }
    ponNumero("E_Minimas", QStringLiteral("Mínimas"), ficha.minimas);
    ponNumero("e_maximas", QStringLiteral("Máximas"), ficha.maximas);
    // The stored sale prices are those of level 1: the card shows them from here on.
    precios.Selecciona_Nivel(1);
    // Both texts are taken after the switch to level 1; read earlier, they would be the prices of
    // whichever level the user had open.
    const QString pvp = precios.texto(Precios_Ficha::Caja::pvp);
    const QString pvpImp = precios.texto(Precios_Ficha::Caja::pvpImp);
    if (!pvp.isEmpty()) {
        const double base = Redondea_Precio(Importe_Caja(pvp), decimales);
        ponMostrado("PVPMon1", kPrecioVenta, base, precioMostrado);
        ponMostrado("PVPMon2", kPrecioVenta, base, precioMostrado);
    }
    // A card that knows one level only leaves the stored levels alone.
    if (NivelPrec::Devuelve_Nivel_Precios() > 1 && precios.Num_Niveles() > 1) {
        // Stays unset when the database fails and holds the message when the prices are refused,
        // which is how the branch below chooses the text for `error`.
        std::optional<QString> rechazo;
        bool conPrecio = false;
        if (!Graba_Precios_Niveles(db, cint, precios, leida ? ficha.nivelesLeidos : std::nullopt, cat, &rechazo,
                                   &conPrecio)) {
            if (!rechazo)
                return falloArts(db, error);
            if (error)
                *error = *rechazo;
            return false;
        }
        // The mark follows the levels as stored now, whoever priced them.
        const QVariant marca = leida ? db.scalar(QStringLiteral("SELECT NivelPrec FROM %1 WHERE rowid = ?").arg(tabla), {rowid})
                                     : QVariant();
        if (db.lastErrorKind() != platform::DbError::None)
            return falloArts(db, error);
        // The read value handed over is the mark as stored at this moment and not the one the card
        // read, so a mark another till changed does not by itself refuse the save.
        escritura.Caja(QStringLiteral("NivelPrec"), QStringLiteral("Nivel de precios"), conPrecio ? 1 : 0,
                       leida ? std::optional<QVariant>(marca) : std::nullopt);
    } else {
        pon("NivelPrec", QStringLiteral("Nivel de precios"), precios.Ultimo_Nivel_Con_Precio() > 1 ? 1 : 0);
    }
    const double ticket = Importe_Caja(pvpImp);
    ponMostrado("PVPTickets1", kPrecioVentaImp, ticket, precioMostrado);
    ponMostrado("PVPTickets2", kPrecioVentaImp, ticket, precioMostrado);
    // The box is ticked only for a stored 1, in line with EsRebajable; any other stored value
    // compares as 0 and does not count as a change.
    ponMostrado("Rebajar", QStringLiteral("Artículo no rebajable"), ficha.chRebaja ? 1 : 0,
                [](double v) { return v == 1 ? 1.0 : 0.0; });
    const double compra = Redondea_Precio(Importe_Caja(precios.texto(Precios_Ficha::Caja::puc)), decimales);
    const double compraIva = Redondea_Precio(Importe_Caja(precios.texto(Precios_Ficha::Caja::pucimp)), decimales);
    // The Mon1 and Mon2 columns take the same figures, so Devuelve_Coste, which reads PUCMon2
    // whatever the active currency, finds the price saved here.
    ponMostrado("PUCMon1", kPrecioCompra, compra, precioMostrado);
    ponMostrado("PUCMon1Iva", kPrecioCompraImp, compraIva, precioMostrado);
    ponMostrado("PUCMon2", kPrecioCompra, compra, precioMostrado);
    ponMostrado("PUCMon2Iva", kPrecioCompraImp, compraIva, precioMostrado);
    // (the box shows ticked any stored value but 0)
    const auto calmacen = leidaDe("CAlmacen");
    // A tick is stored as -1. A row holding 1 also shows ticked, so it is compared as -1 and an
    // untouched box leaves it alone.
    escritura.Caja(QStringLiteral("CAlmacen"), QStringLiteral("Control de Almacén"), ficha.control ? -1 : 0, calmacen,
                   calmacen ? std::optional<QVariant>(calmacen->toDouble() != 0 ? -1 : 0) : std::nullopt);
    pon("Especifica", QStringLiteral("Especificar"), ficha.cmbEspecifica);
    pon("ImpVenta", QStringLiteral("Impuestos"), precios.ImpVenta);
    pon("ImpCompra", QStringLiteral("Impuestos compra (%)"), precios.ImpCompra);
    const CArts::Compuesto& c = ficha.compuesto;
    // The component lines this save stores: the card's, merged with another till's.
    const std::optional<std::vector<CArts::Componente>> componentesLeidos =
        leida && principal ? ficha.componentesLeidos : std::nullopt;
    // The starting value serves the second catalogue, which has no merge: the card's own lines and
    // no refusal. In the main file the merge replaces it, and an empty result there means the
    // database failed, while a conflict with another till comes back in `rechazo`.
    std::optional<CArts::Componentes_Grabados> componentes = CArts::Componentes_Grabados{c.Componentes, true, std::nullopt};
    if (principal && !(componentes = CArts::Mezcla_Componentes(db, cint, componentesLeidos, c)))
        return falloArts(db, error);
    if (componentes->rechazo) {
        if (error)
            *error = *componentes->rechazo;
        return false;
    }
    if (principal) {
        const auto rebu = leidaDe("Rebu");
        escritura.Caja(QStringLiteral("Rebu"), QStringLiteral("Artículo sujeto a REBU"),
                       ficha.Check1 ? QStringLiteral("1") : QStringLiteral("0"), rebu,
                       rebu ? std::optional<QVariant>(rebu->toString().trimmed() == QStringLiteral("1") ? QStringLiteral("1")
                                                                                                        : QStringLiteral("0"))
                            : std::nullopt);
        pon("UMedida", QStringLiteral("Unidad de medida"), ficha.cmbUMedida);
        pon("Medida", QStringLiteral("Peso/Vol."), ficha.txtPeso);
        // Without component lines the kind and the source units are stored as 0, whatever the card
        // still holds, so the article does not pass for a composite. The merged lines decide, not
        // those on the card.
        const bool conComponentes = !componentes->Componentes.empty();
        pon("EsCompuesto", kCompuesto, conComponentes ? c.TipoCompuesto : 0);
        pon("TipoPreciosC", kCompuesto, c.TipoPrecio);
        pon("TipoConceptosC", kCompuesto, c.TipoConcepto);
        pon("UdsOrigen", kCompuesto, conComponentes ? c.UdsOrigen : 0.0);
        escritura.Con_Cambios(QStringLiteral("F_Act"), platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss")));
    }
    // The row as stored now, for a card that read it.
    std::optional<QVariantMap> ahora = QVariantMap();
    // Read as late as possible and inside the transaction, so that the values compared are the
    // ones about to be overwritten. With nothing to write the read is spared.
    if (leida && !escritura.Vacia() && !(ahora = artsFila(db, tabla, rowid)))
        return falloArts(db, error);
    std::optional<QString> rechazo;
    if (!escritura.Graba_Fila(db, tabla, rowid, [&ahora](const QString& c) { return ahora->value(c.toLower()); }, &rechazo)) {
        if (!rechazo)
            return falloArts(db, error);
        if (error)
            *error = *rechazo;
        return false;
    }
    if (principal) {
        // The article's record goes first: the component records name it by its code.
        const QString codigo = ficha.codigo;
        // The code is copied because the record is made after this call has returned, when the
        // card may already show another article.
        propios.anade([codigo] {
            mdOnline::Registra_Cambio_Online(Basico::kVentas, kArts,
                                             mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo, QStringLiteral(" = ")));
        });
        // A card that read no component lines hands over its own, with its purchase price and tax.
        // One that did read them stores the merged lines, and its parts are priced again if lines
        // changed or this save wrote PUCMon1 or ImpVenta.
        if (!componentesLeidos) {
            if (!CArts::Graba_Compuestos(db, cint, ficha.codigo, c, precios.texto(Precios_Ficha::Caja::puc),
                                         precios.ImpVenta, propios))
                return falloArts(db, error);
        } else if (!grabaComponentesLeidos(db, rowid, cint, ficha.codigo, *componentes, c.TipoCompuesto,
                                           escritura.Columnas().contains(QStringLiteral("PUCMon1"))
                                               || escritura.Columnas().contains(QStringLiteral("ImpVenta")),
                                           propios)) {
            return falloArts(db, error);
        }
    }
    // The list names are added in the same unit, so a brand, family or supplier typed for the
    // first time is not left behind by a save that fails.
    if (!ficha.marca.isEmpty() && !IntroduceMarca(db, ficha.marca, propios))
        return falloArts(db, error);
    if (!ficha.familia.isEmpty() && !IntroduceFamilia(db, ficha.familia, propios))
        return falloArts(db, error);
    if (!ficha.proveedor.isEmpty() && !IntroduceProveedor(db, ficha.proveedor, propios))
        return falloArts(db, error);
    // The counter rises in the same unit of work as the article it numbers.
    if (const auto valor = valorCodigoArts(ficha.codigo);
        principal && valor && !Contadores::Eleva_Contador(db, *valor, kArts, QString()))
        return falloArts(db, error);
    if (!u.commit())
        return falloArts(db, error);
    // The card takes its number only after the commit. After a failed save it is still -1, and the
    // next attempt asks for a number again.
    ficha.CodInt_Actual = cint;
    // The records go over as a single entry, which keeps their order, with the article ahead of
    // its components; the shared pointer keeps them alive until the caller registers them.
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool alta(Ficha& ficha, QString* error, std::optional<double>* existenciasGuardadas)
{
    // The level prices are written only where the shop has more than one level.
    auto db = abreArticulos(NivelPrec::Devuelve_Nivel_Precios() > 1 && ficha.precios.Num_Niveles() > 1);
    if (!db) {
        if (error)
            *error = QStringLiteral("No se ha podido abrir la base de datos de artículos.");
        return false;
    }
    Pendientes despues;
    if (!alta(*db, ficha, despues, error, existenciasGuardadas))
        return false;
    // The connection is released before the records are registered, so that work does not run with
    // the article database still held by this call.
    db.reset();
    despues.registra();
    return true;
}

// Deletes the first row with that number, and its dependent rows when no other row shares it.
// False means no right or a failed statement; a number that no article has gives true, since there
// is nothing left to delete.
bool Borrar(platform::Database& db, qint32 codigoPrivado, Pendientes& despues, Catalogo cat)
{
    if (!permisoCatalogoArts(cat))
        return false;
    const QString tabla = Tabla(cat);
    const bool principal = cat == Catalogo::Arts;
    // The row is found inside the write transaction, so that it is the one deleted.
    Unidad u(db);
    if (!u.ok())
        return false;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT rowid AS Fila, CBarras FROM %1 WHERE cint = ? ORDER BY rowid LIMIT 1").arg(tabla),
        {codigoPrivado});
    if (!rs)
        return false;
    if (rs->eof())
        return u.commit();
    // Kept before the DELETE, because the component and online records still need the code once
    // the row is gone.
    const QString codigo = rs->text(QStringLiteral("CBarras"));
    if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabla), {rs->value(QStringLiteral("Fila"))}))
        return false;
    Pendientes propios;
    // The article's own rows elsewhere go with it, unless another row still carries the number.
    const QVariant otras = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE cint = ?").arg(tabla), {codigoPrivado});
    if (!otras.isValid())
        return false;
    if (otras.toLongLong() == 0) {
        // An empty Compuesto has no lines, so storing it is how the article's components are
        // removed.
        if (principal
            && !CArts::Graba_Compuestos(db, codigoPrivado, codigo, CArts::Compuesto(), QString(), QString(), propios))
            return false;
        const QString niveles = Tabla_Niveles(cat);
        // Asks for no rows and serves only to see whether the level table exists, as preparing the
        // query fails if it does not. The result must be taken from lastErrorKind at once, before
        // another statement replaces it.
        db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(niveles));
        const bool conNiveles = db.lastErrorKind() == platform::DbError::None;
        if (conNiveles && !db.execute(QStringLiteral("DELETE FROM %1 WHERE CInt = ?").arg(niveles), {codigoPrivado}))
            return false;
    }
    // Here the article's record follows those of its components, the reverse of the order in alta.
    if (principal)
        propios.anade([codigo] {
            mdOnline::Registra_Borrado_Online(Basico::kVentas, kArts,
                                              mdOnline::Clave_Online(QStringLiteral("cbarras"), codigo));
        });
    if (!u.commit())
        return false;
    despues.anade([p = std::make_shared<Pendientes>(std::move(propios))] { p->registra(); });
    return true;
}

bool Borrar(qint32 codigoPrivado, Catalogo cat)
{
    auto db = abreArticulos();
    if (!db)
        return false;
    Pendientes despues;
    if (!Borrar(*db, codigoPrivado, despues, cat))
        return false;
    // As in alta, the database is closed before the records are registered, and a failed deletion
    // has already returned without registering any.
    db.reset();
    despues.registra();
    return true;
}

// The three list functions differ only in table and column. A name already listed counts as
// success, so alta can call them on each save without adding it twice.
bool IntroduceMarca(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("marca"), QStringLiteral("nombre"), M, despues);
}

bool IntroduceFamilia(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("familia"), QStringLiteral("nombre"), M, despues);
}

bool IntroduceProveedor(platform::Database& db, const QString& M, Pendientes& despues)
{
    return introduceNombreArts(db, QStringLiteral("proveedores"), QStringLiteral("proveedor"), M, despues);
}

} // namespace Arts
