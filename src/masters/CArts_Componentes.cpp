/*
 * Looks up, merges, stores and prices the components of composite and partitioned articles. For a
 * save, Mezcla_Componentes works out the rows to store from what the card read, what it holds now
 * and what the table holds now; Graba_Compuestos replaces the rows and, for a partitioned article,
 * has Precia_Partes pass the purchase price on to the parts. Both add their online records to
 * `despues` instead of registering them directly. Lookups of kind, base units, concept and prices
 * try the code first, then the reference, and take the lowest rowid among repeats.
 */
#include "foundation/base_ventas.h"
#include "foundation/online.h"
#include "platform/query.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include "masters/Arts_Precios.h"
#include "masters/Arts_Unidad.h"
#include "masters/CArts.h"

namespace CArts {

namespace {

// Names the component rows through their article: cint equals the CInt of the Arts row whose
// CBarras is `cbarras`.
mdOnline::Clave_Online claveComponentes(const QString& cbarras)
{
    return mdOnline::Clave_Online().y_busca(QStringLiteral("cint"), QStringLiteral("Arts"), QStringLiteral("CInt"),
                                            mdOnline::Clave_Online(QStringLiteral("CBarras"), cbarras), QStringLiteral(" = "));
}

} // namespace

int DevuelveTipoCompuesto(platform::Database& db, const QString& codigo)
{
    // The reference is tried only when no article has the code. A plain article found by code
    // gives 0 at once, even if another one has that text as its reference.
    for (const char* campo : {"cbarras", "Referencia"}) {
        // COALESCE tells a Null kind (0) from a missing row.
        const QVariant tipo =
            db.scalar(QStringLiteral("SELECT COALESCE(EsCompuesto, 0) FROM Arts WHERE %1 = ? ORDER BY rowid LIMIT 1")
                          .arg(QLatin1String(campo)),
                      {codigo});
        if (tipo.isValid())
            return int(tipo.toDouble());
        // An invalid value can also mean a failed query; that ends the search here instead of
        // passing for a missing row.
        if (db.lastErrorKind() != platform::DbError::None)
            return 0;
    }
    return 0;
}

int DevuelveTipoCompuesto(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db ? DevuelveTipoCompuesto(*db, codigo) : 0;
}

bool EsCompuesto(platform::Database& db, const QString& codigo)
{
    const int tipo = DevuelveTipoCompuesto(db, codigo);
    // Not a test for non-zero: a stored kind of 3, for example, is not composite.
    return tipo == 1 || tipo == 2;
}

bool EsCompuesto(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db && EsCompuesto(*db, codigo);
}

double DevuelveUdsBase(platform::Database& db, const QString& codigo)
{
    for (const char* campo : {"cbarras", "Referencia"}) {
        // The row is told from an empty column by asking for both.
        auto rs = db.openRecordset(QStringLiteral("SELECT 1 AS hay, UdsOrigen FROM Arts WHERE %1 = ? ORDER BY rowid LIMIT 1")
                                       .arg(QLatin1String(campo)),
                                   {codigo});
        if (!rs)
            return 1;
        // A row found by code ends the search even when its UdsOrigen is empty; the reference is
        // not tried then.
        if (!rs->eof())
            return Basico::real(*rs, QStringLiteral("UdsOrigen"));
    }
    return 1;
}

double DevuelveUdsBase(const QString& codigo)
{
    auto db = Basico::abreVentas();
    return db ? DevuelveUdsBase(*db, codigo) : 1;
}

namespace {

// nullopt when the rows could not be read.
std::optional<std::vector<Componente>> leeComponentes(platform::Database& db, qint32 CodInt)
{
    std::vector<Componente> componentes;
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM CArts WHERE cint = ? ORDER BY rowid"), {CodInt});
    // A failed read is kept apart from an article without rows. Mezcla_Componentes depends on
    // this, since an empty list would look as if another till had taken away every line.
    if (!rs)
        return std::nullopt;
    for (; !rs->eof(); rs->moveNext())
        componentes.push_back({rs->text(QStringLiteral("CBarras")), rs->text(QStringLiteral("Concepto")),
                               Basico::real(*rs, QStringLiteral("Uds")), Basico::real(*rs, QStringLiteral("Ponderacion"))});
    return componentes;
}

} // namespace

std::vector<Componente> Carga_Compuestos(platform::Database& db, qint32 CodInt)
{
    // Here a failed read and an article without components both give an empty list.
    return leeComponentes(db, CodInt).value_or(std::vector<Componente>());
}

std::vector<Componente> Carga_Compuestos(qint32 CodInt)
{
    auto db = Basico::abreVentas();
    return db ? Carga_Compuestos(*db, CodInt) : std::vector<Componente>();
}

bool Graba_Compuestos(platform::Database& db, qint32 CodInt, const QString& cbarras, const Compuesto& compuesto,
                      const QString& puc, const QString& ImpVenta, Arts::Pendientes& despues)
{
    // No transaction is opened here, so the caller must hold one and undo it on false; otherwise a
    // failed insert would leave the article with its old rows gone.
    if (!db.execute(QStringLiteral("DELETE FROM CArts WHERE cint = ?"), {CodInt}))
        return false;
    // The code is captured by copy because the step may run after this function has returned.
    despues.anade([cbarras] {
        mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("CArts"), claveComponentes(cbarras));
    });
    for (const Componente& c : compuesto.Componentes)
        if (!db.execute(QStringLiteral("INSERT INTO CArts (cint, CBarras, Concepto, Uds, Ponderacion) VALUES (?, ?, ?, ?, ?)"),
                        {CodInt, c.CBarras, c.Concepto, c.Uds, c.Ponderacion}))
            return false;
    // One values record names every row of the article.
    if (!compuesto.Componentes.empty())
        despues.anade([cbarras] {
            mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("CArts"), claveComponentes(cbarras));
        });
    // Only a partitioned article passes its price on to its parts; the purchase prices of a
    // composite's components stay as they are.
    if (compuesto.TipoCompuesto != 2)
        return true;
    return Precia_Partes(db, compuesto.Componentes, Arts::Importe_Caja(puc), Arts::Importe_Caja(ImpVenta), despues);
}

bool Precia_Partes(platform::Database& db, const std::vector<Componente>& componentes, double precio, double tasa,
                   Arts::Pendientes& despues)
{
    for (const Componente& c : componentes) {
        // With a price of 200, a weighting of 25 and a tax rate of 21, the part costs 50, and 50 *
        // 1.21 = 60.5 with tax. The tax is worked out on the price already rounded, so the two
        // stored figures agree with each other.
        const double compra = Arts::Redondea_Precio(c.Ponderacion * precio / 100);
        const double conIva = Arts::Redondea_Precio(compra * (tasa * 0.01 + 1));
        // Both currencies get the same figures. The subquery limits the change to the first
        // article with that code when the code is repeated.
        if (!db.execute(QStringLiteral("UPDATE Arts SET PUCMon1 = ?, PUCMon1Iva = ?, PUCMon2 = ?, PUCMon2Iva = ? WHERE rowid = "
                                       "(SELECT rowid FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1)"),
                        {compra, conIva, compra, conIva, c.CBarras}))
            return false;
        // A component whose code matches no article updates nothing; that is not a failure, and it
        // leaves no change record.
        if (db.rowsAffected() > 0) {
            // Copied because `c` refers to the caller's vector, which may be gone when the step
            // runs.
            const QString parte = c.CBarras;
            despues.anade([parte] {
                mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Arts"),
                                                 mdOnline::Clave_Online(QStringLiteral("CBarras"), parte, QStringLiteral(" = ")));
            });
        }
    }
    return true;
}

namespace {

const QStringList& cajasComponente()
{
    // The order must match the values filasComponentes puts in each row, as captions and values
    // are paired by position; position 3, the weighting, is used directly in Mezcla_Componentes.
    static const QStringList cajas = {QStringLiteral("Código"), QStringLiteral("Concepto"), QStringLiteral("Uds/Cant"),
                                      QStringLiteral("%Valor")};
    return cajas;
}

// The lines as rows keyed by code (else concept); a code repeated is numbered from its second line.
std::vector<Fichas::Fila> filasComponentes(const std::vector<Componente>& componentes)
{
    std::vector<Fichas::Fila> filas;
    QHash<QString, int> vistas;
    for (const Componente& c : componentes) {
        const QString base = c.CBarras.isEmpty() ? c.Concepto : c.CBarras;
        // A new key starts at 0 in the hash, so the first line gets 1 and keeps its plain key.
        // Codes P1, P1 and an empty one with concept "Mano" give the keys "P1", "P1 (2)" and
        // "Mano".
        const int n = ++vistas[base];
        filas.push_back({n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n), {c.CBarras, c.Concepto, c.Uds, c.Ponderacion}});
    }
    return filas;
}

// The reverse of filasComponentes: values are taken by position and the key is dropped, so the
// numbering of repeats never reaches the table.
std::vector<Componente> componentesDeFilas(const std::vector<Fichas::Fila>& filas)
{
    std::vector<Componente> componentes;
    for (const Fichas::Fila& f : filas)
        componentes.push_back({f.valores.value(0).toString(), f.valores.value(1).toString(), f.valores.value(2).toDouble(),
                               f.valores.value(3).toDouble()});
    return componentes;
}

} // namespace

std::optional<Componentes_Grabados> Mezcla_Componentes(platform::Database& db, qint32 CodInt,
                                                       const std::optional<std::vector<Componente>>& leidos,
                                                       const Compuesto& compuesto)
{
    Componentes_Grabados g;
    // Without the rows as read there is nothing to compare with, so the card's rows are all to be
    // written.
    if (!leidos) {
        g.Componentes = compuesto.Componentes;
        g.cambios = true;
        return g;
    }
    const auto guardadas = leeComponentes(db, CodInt);
    if (!guardadas)
        return std::nullopt;
    // The three lists are keyed by the same rule, so a line can be followed from the card's
    // reading to its present state and to the stored rows.
    const std::vector<Fichas::Fila> ahora = filasComponentes(*guardadas);
    const std::vector<Fichas::Fila> antes = filasComponentes(*leidos);
    const std::vector<Fichas::Fila> nuevas = filasComponentes(compuesto.Componentes);
    const QString fila = QStringLiteral("Componente %1");
    Fichas::Mezcla m = Fichas::Mezcla_Filas(antes, nuevas, ahora, cajasComponente(), kCajaComponente, fila);
    g.rechazo = m.rechazo;
    g.cambios = m.cambios;
    g.Componentes = componentesDeFilas(m.filas);
    // Lines merged with another till's must still make up the whole of a partitioned article.
    if (g.cambios && compuesto.TipoCompuesto == 2 && !g.Componentes.empty()
        && !Valida_Componentes(g.Componentes, 2, std::max(compuesto.UdsOrigen, 1.0)).isEmpty()) {
        // The source units were raised to at least 1 for the test above, so only the weightings
        // can have failed it. Clearing the flag tells the caller that there are no rows to write.
        g.cambios = false;
        // First comes a stored line that is new, or whose weighting is not the one read. If the
        // card read A 50 and B 50 and changed only A's units, while D 10 was added elsewhere, the
        // merge weighs 110 and the message names D with its 10.
        for (const Fichas::Fila& f : ahora) {
            const auto leida = std::find_if(antes.begin(), antes.end(), [&f](const Fichas::Fila& l) { return l.clave == f.clave; });
            if (leida == antes.end() || !Fichas::Mismo_Valor(leida->valores.value(3), f.valores.value(3))) {
                g.rechazo = Fichas::Mensaje_Cambiada(kCajaComponente.arg(cajasComponente().value(3), f.clave), f.valores.value(3));
                return g;
            }
        }
        // Next comes a line the card read that is no longer stored; its lost weighting explains a
        // sum that falls short.
        for (const Fichas::Fila& l : antes)
            if (std::none_of(ahora.begin(), ahora.end(), [&l](const Fichas::Fila& f) { return f.clave == l.clave; })) {
                g.rechazo = Fichas::kMsgFilaEliminada.arg(fila.arg(l.clave));
                return g;
            }
        // No weighting or line differs between the reading and the table, so the imbalance is in
        // the card's own lines and the general message is given.
        g.rechazo = Valida_Componentes(g.Componentes, 2, std::max(compuesto.UdsOrigen, 1.0));
    }
    return g;
}

namespace {

QStringList columnaArticulos(platform::Database& db, const char* columna)
{
    QStringList valores;
    // A column name cannot be a bound parameter, so it goes into the text, in all three places at
    // once; callers must pass a fixed name. Repeated values stay repeated, and a query that cannot
    // be prepared gives an empty list.
    auto q = db.prepare(QStringLiteral("SELECT %1 FROM Arts WHERE %1 IS NOT NULL AND %1 <> '' ORDER BY %1")
                            .arg(QLatin1String(columna)));
    while (q && q->next())
        valores << q->text(0);
    return valores;
}

// The first article row with that code, else that reference: its rowid, or nullopt.
std::optional<qint64> filaPorCodigo(platform::Database& db, const QString& codigo)
{
    for (const char* campo : {"CBarras", "Referencia"}) {
        const QVariant fila =
            db.scalar(QStringLiteral("SELECT rowid FROM Arts WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(QLatin1String(campo)),
                      {codigo});
        if (fila.isValid())
            return fila.toLongLong();
    }
    return std::nullopt;
}

} // namespace

QStringList Codigos_Articulos(platform::Database& db)
{
    return columnaArticulos(db, "CBarras");
}

QStringList Conceptos_Articulos(platform::Database& db)
{
    return columnaArticulos(db, "Concepto");
}

std::optional<QString> Concepto_De_Codigo(platform::Database& db, const QString& codigo)
{
    // Finding the row first keeps two cases apart: an article with an empty concept gives "", no
    // article gives nullopt.
    const std::optional<qint64> fila = filaPorCodigo(db, codigo);
    if (!fila)
        return std::nullopt;
    return db.scalar(QStringLiteral("SELECT COALESCE(Concepto, '') FROM Arts WHERE rowid = ?"), {*fila}).toString();
}

std::optional<QString> Codigo_De_Concepto(platform::Database& db, const QString& concepto)
{
    // Only the first article with the concept is looked at; when its code is empty the result is
    // nullopt, even if a later one has a code.
    const QString codigo =
        db.scalar(QStringLiteral("SELECT COALESCE(CBarras, '') FROM Arts WHERE Concepto = ? ORDER BY rowid LIMIT 1"), {concepto})
            .toString();
    if (codigo.isEmpty())
        return std::nullopt;
    return codigo;
}

Precios_Componentes Calcula_Precios(platform::Database& db, const std::vector<Componente>& componentes, int TipoCompuesto,
                                    const QString& moneda)
{
    // Any currency other than "2" is read as "1". The digit becomes part of the column names, so
    // the caller's text never goes into the statement itself.
    const QString n = moneda == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
    auto q = db.prepare(QStringLiteral("SELECT PVPMon%1, PUCMon%1 FROM Arts WHERE rowid = ?").arg(n));
    Precios_Componentes p;
    for (const Componente& c : componentes) {
        const std::optional<qint64> fila = filaPorCodigo(db, c.CBarras);
        // The order matters: the row must be known before it is bound, and bound before it is
        // read. If the statement could not be prepared, each component is skipped and both totals
        // stay 0.
        if (!fila || !q || !q->bind({*fila}) || !q->next())
            continue;
        // A composite with 3 units at 10 adds 30; a partitioned article with 2 units at 10 and a
        // weighting of 25 adds 2 * 25 * 0.01 * 10 = 5.
        const double factor = TipoCompuesto == 1 ? c.Uds : c.Uds * c.Ponderacion * 0.01;
        p.Venta += q->number(0) * factor;
        p.Compra += q->number(1) * factor;
        // The statement is used again for the next component, and SQLite accepts new bindings only
        // after a reset.
        q->reset();
    }
    return p;
}

QString Valida_Componentes(const std::vector<Componente>& componentes, int TipoCompuesto, double UdsOrigen)
{
    if (TipoCompuesto != 2)
        return QString();
    if (UdsOrigen < 0.1)
        return QStringLiteral("Las unidades del producto origen no son válidas.");
    // Summed in hundredths of a percent: 33.33 + 33.33 + 33.34 is exactly 100.
    qint64 suma = 0;
    for (const Componente& c : componentes)
        suma += qRound64(c.Ponderacion * 100);
    // Three parts of 33.33 give 9999, one hundredth off, and pass; 99.98 gives 9998 and is
    // refused. An empty list sums to 0 and is refused too, which is why Mezcla_Componentes tests
    // for that before calling.
    if (std::llabs(suma - 10000) > 1)
        return QStringLiteral("La suma de los valores de las ponderaciones no es el 100%");
    return QString();
}

} // namespace CArts
