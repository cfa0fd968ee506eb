/*
 * Turns typed amounts and tax entries into formatted prices, keeps the card's price pairs and its
 * table of levels in step, and moves level prices between that table and the database. Text
 * changes enter through Cambia, which recomputes the partner box; Sale then formats the amount and
 * stores the sale pair for the chosen level. The rows returned when an article is shown are meant
 * to come back to Graba_Precios_Niveles, which merges them with the card and with what is stored
 * by then. The bulk revisions round stored prices, each inside one unit of work.
 */
#include "masters/Arts_Precios.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "foundation/numero_tecleado.h"
#include "masters/NivelPrec.h"
#include "platform/files.h"

namespace Arts {

namespace {

// Inner blanks go too, not just those at the ends, so "1 234,5" is read as "1234,5" and not as 1.
QString sinBlancos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (!c.isSpace())
            r += c;
    return r;
}

} // namespace

double Importe_Caja(const QString& texto)
{
    return Basico::Numero_Tecleado(sinBlancos(texto));
}

bool Es_Importe(const QString& texto)
{
    const QString numero = sinBlancos(texto);
    return numero.isEmpty() || Basico::Lee_Numero_Tecleado(numero).has_value();
}

double Tasa_Entrada(const QString& entrada)
{
    const qsizetype mas = entrada.indexOf(u'+');
    // Only the first plus sign splits the entry: "21 + 5.2" becomes 21 and 5.2, which gives 26.2.
    if (mas < 0)
        return Importe_Caja(entrada.trimmed());
    return Importe_Caja(entrada.left(mas).trimmed()) + (Importe_Caja(entrada.mid(mas + 1).trimmed()));
}

std::optional<QString> Formato_Precio(double importe)
{
    // NaN and infinities are refused along with amounts beyond roughly the single-precision range,
    // so no such text reaches a box.
    if (!std::isfinite(importe) || std::abs(importe) > 3.4e38)
        return std::nullopt;
    const QString texto = Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, importe);
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

std::optional<int> Decimales_Precio()
{
    // The settings are not asked for the decimals directly: zero is formatted and the characters
    // after the point are counted. "0.00" has 4 characters with the point at 1, so 4 - 1 - 1 = 2;
    // "0" has no point and gives 0.
    const auto cero = Formato_Precio(0);
    if (!cero)
        return std::nullopt;
    const qsizetype punto = cero->indexOf(u'.');
    return punto < 0 ? 0 : int(cero->size() - punto - 1);
}

double Redondea_Precio(double importe, std::optional<int> decimales)
{
    if (!std::isfinite(importe))
        return 0;
    if (decimales)
        return Monedas::Redondea_Decimales(importe, *decimales);   // as Formato_Decimales writes it
    return Basico::Importe_SQL(importe).toDouble();
}

double Redondea_Precio(double importe)
{
    return Redondea_Precio(importe, Decimales_Precio());
}

std::optional<QString> Con_Impuestos(const QString& base, const QString& entrada)
{
    // A base of 100 with the entry "21 + 5.2" is multiplied by 1.262 and gives 126.2 before
    // formatting.
    return Formato_Precio(Importe_Caja(base) * (1 + Tasa_Entrada(entrada) * 0.01));
}

std::optional<QString> Sin_Impuestos(const QString& conImpuestos, const QString& entrada)
{
    // The inverse of Con_Impuestos: 121 with the entry "21" is divided by 1.21 and gives 100. The
    // zero test below prevents a division by zero.
    const double divisor = double(Tasa_Entrada(entrada)) * 0.01 + 1;
    if (divisor == 0)
        return std::nullopt;
    return Formato_Precio(Importe_Caja(conImpuestos) / divisor);
}

// --- The card's price boxes ---

Precios_Ficha::Precios_Ficha(int niveles)
    : m_base(std::max(niveles, 1) + 1)
    , m_conImpuestos(std::max(niveles, 1) + 1)
{
}

const QString& Precios_Ficha::texto(Caja caja) const
{
    return m_cajas[int(caja)];
}

void Precios_Ficha::Cambia(Caja caja, const QString& texto)
{
    m_cajas[int(caja)] = texto;
    recalcula(caja);
}

// Recomputes the partner of the box that changed, the purchase pair with ImpCompra and the sale
// pair with ImpVenta. An empty box passes Es_Importe and counts as 0, so clearing one box puts a
// formatted zero in the other.
void Precios_Ficha::recalcula(Caja desde)
{
    // A box holding no number leaves the other box as it is, until the card refuses it.
    if (!m_recalcula || !Es_Importe(texto(desde)))
        return;
    m_recalcula = false;
    std::optional<QString> nuevo;
    Caja destino = desde;
    switch (desde) {
    case Caja::puc:
        nuevo = Con_Impuestos(texto(desde), ImpCompra);
        destino = Caja::pucimp;
        break;
    case Caja::pucimp:
        nuevo = Sin_Impuestos(texto(desde), ImpCompra);
        destino = Caja::puc;
        break;
    case Caja::pvp:
        nuevo = Con_Impuestos(texto(desde), ImpVenta);
        destino = Caja::pvpImp;
        break;
    case Caja::pvpImp:
        nuevo = Sin_Impuestos(texto(desde), ImpVenta);
        destino = Caja::pvp;
        break;
    }
    // Written straight into the box and not through Cambia, which would compute back into the box
    // being typed in. When no price could be computed, the partner keeps its old text.
    if (nuevo)
        m_cajas[int(destino)] = *nuevo;
    m_recalcula = true;
}

void Precios_Ficha::Sale(Caja caja)
{
    // A text that is no number is neither reformatted nor recomputed, but a sale pair is still
    // stored, so the level table holds exactly what the boxes show.
    if (!Es_Importe(texto(caja))) {
        if (caja == Caja::pvp || caja == Caja::pvpImp)
            Guarda_Precios_Nivel();
        return;
    }
    // Only a text that formatting really alters goes through Cambia. Recomputing on every exit
    // could shift prices by rounding: at 21 with two decimals, 1.07 with taxes gives a base of
    // 0.88, and merely leaving that base box would turn 1.07 into 1.06.
    if (const auto formateado = Formato_Precio(double(Importe_Caja(texto(caja)))); formateado && *formateado != texto(caja))
        Cambia(caja, *formateado);
    if (caja == Caja::pvp || caja == Caja::pvpImp)
        Guarda_Precios_Nivel();
}

void Precios_Ficha::Cambia_ImpVenta(const QString& entrada)
{
    // The new entry must be set first, because recalcula reads it. The shown price with taxes
    // stays fixed and the base moves: 121.00 going from "21" to "10" gets a base of 110.00.
    ImpVenta = entrada;
    recalcula(Caja::pvpImp);
    // The purchase tax changes before the purchase pair is recomputed at the end, so that last
    // step already uses the new rate. An entry missing from the list leaves ImpCompra as it was.
    if (Entradas.contains(entrada))
        ImpCompra = entrada;
    Recalcula_Niveles();
    // The cost is the supplier's base: it stays, and its price with taxes follows the new rate.
    recalcula(Caja::puc);
}

void Precios_Ficha::Selecciona_Nivel(int nivel)
{
    // The boxes are filled directly, without Cambia, so the stored pair appears unaltered even
    // where its two prices do not match the current rate. The pair shown until now is not saved
    // here: call Guarda_Precios_Nivel before this if it must be kept. A level out of range shows
    // two empty boxes.
    m_nivel = nivel;
    m_cajas[int(Caja::pvp)] = PBase_Nivel(nivel);
    m_cajas[int(Caja::pvpImp)] = PBaseImp_Nivel(nivel);
}

void Precios_Ficha::Guarda_Precios_Nivel()
{
    Pon_Nivel(m_nivel, texto(Caja::pvp), texto(Caja::pvpImp));
}

QString Precios_Ficha::PBase_Nivel(int nivel) const
{
    // Slot 0 of the table exists but belongs to no level, so levels index the vectors directly;
    // anything outside 1..Num_Niveles reads as empty.
    return nivel >= 1 && nivel <= Num_Niveles() ? m_base[size_t(nivel)] : QString();
}

QString Precios_Ficha::PBaseImp_Nivel(int nivel) const
{
    return nivel >= 1 && nivel <= Num_Niveles() ? m_conImpuestos[size_t(nivel)] : QString();
}

void Precios_Ficha::Pon_Nivel(int nivel, const QString& base, const QString& conImpuestos)
{
    // A level out of range is ignored without notice, so storing the pair of such a chosen level
    // has no effect.
    if (nivel < 1 || nivel > Num_Niveles())
        return;
    m_base[size_t(nivel)] = base;
    m_conImpuestos[size_t(nivel)] = conImpuestos;
}

void Precios_Ficha::Vacia_Niveles()
{
    for (size_t i = 0; i < m_base.size(); ++i) {
        m_base[i].clear();
        m_conImpuestos[i].clear();
    }
}

int Precios_Ficha::Ultimo_Nivel_Con_Precio() const
{
    // The scan does not stop at a gap: with prices at levels 2 and 4 only, the result is 4. Texts
    // without a number count as 0, that is, as no price.
    int ultimo = 1;
    for (int i = 2; i <= Num_Niveles(); ++i)
        if (Importe_Caja(PBase_Nivel(i)) != 0 || Importe_Caja(PBaseImp_Nivel(i)) != 0)
            ultimo = i;
    return ultimo;
}

void Precios_Ficha::Recalcula_Niveles()
{
    for (int i = 1; i <= Num_Niveles(); ++i) {
        // The shown level is skipped because its pair lives in the boxes, where the price with
        // taxes was the side kept; its table entry follows at the next Guarda_Precios_Nivel.
        if (i == m_nivel || (PBase_Nivel(i).trimmed().isEmpty() && PBaseImp_Nivel(i).trimmed().isEmpty()))
            continue;
        if (const auto conImpuestos = Con_Impuestos(PBase_Nivel(i), ImpVenta))
            m_conImpuestos[size_t(i)] = *conImpuestos;
    }
}

std::optional<Precios_Ficha::Caja> Precios_Ficha::ActualizaPrecios(int Corrector, int Opcion, double Porcentaje)
{
    // A percentage becomes a factor: 10 gives 1.1, so a purchase price of 50.00 with Corrector 1
    // and Opcion 0 gives a sale price of 55.00. Results are set through Cambia, so each partner
    // box with taxes follows.
    const double f = double(Porcentaje) * 0.01 + 1;
    auto aplica = [&](Caja destino, Caja origen) {
        if (const auto nuevo = Formato_Precio(f * Importe_Caja(texto(origen))))
            Cambia(destino, *nuevo);
    };
    switch (Corrector) {
    case 1:
        if (Opcion != 1 && Opcion != 0)
            return std::nullopt;
        aplica(Caja::pvp, Opcion == 1 ? Caja::pvp : Caja::puc);
        return Caja::pvp;
    case -1:
        if (Opcion != 1)
            return std::nullopt;
        aplica(Caja::puc, Caja::puc);
        return Caja::puc;
    // Opcion plays no part here: both prices are raised from their own values.
    case 0:
        aplica(Caja::pvp, Caja::pvp);
        aplica(Caja::puc, Caja::puc);
        return Caja::pvp;
    default:
        return std::nullopt;
    }
}

// --- Level prices in "NivelesP.mdb" ---

std::optional<std::vector<Fichas::Fila>> Niveles_Guardados(platform::Database& db, qint32 CodInt, int niveles, Catalogo cat)
{
    auto rs = db.openRecordset(
        QStringLiteral("SELECT Nivel, PBase, PBaseImp FROM %1 WHERE CInt = ? ORDER BY rowid").arg(Tabla_Niveles(cat)), {CodInt});
    if (!rs)
        return std::nullopt;
    std::vector<Fichas::Fila> filas;
    // One Null row is laid out per level before reading, so level n always sits at index n - 2,
    // with or without a stored row. With fewer than two levels the result is an empty list, not
    // nullopt.
    for (int i = 2; i <= niveles; ++i)
        filas.push_back({QString::number(i), {QVariant(), QVariant()}});
    for (; !rs->eof(); rs->moveNext()) {
        if (rs->isNull(QStringLiteral("Nivel")))
            continue;
        const double nivel = rs->number(QStringLiteral("Nivel"));
        // The range test protects the index: with 4 levels, level 3 goes to index 1 while levels 1
        // and 5 are dropped. Rows come in rowid order, so a later duplicate overwrites an earlier
        // one.
        if (nivel >= 2 && nivel <= niveles)
            filas[size_t(nivel) - 2].valores = {rs->value(QStringLiteral("PBase")), rs->value(QStringLiteral("PBaseImp"))};
    }
    return filas;
}

bool Lee_Precios_Niveles(platform::Database& db, qint32 CodInt, Precios_Ficha& precios, Catalogo cat)
{
    const auto filas = Niveles_Guardados(db, CodInt, precios.Num_Niveles(), cat);
    if (!filas)
        return false;
    // A row with one Null side is still taken, and that side becomes a zero price; only rows Null
    // on both sides are passed over.
    for (const Fichas::Fila& f : *filas)
        if (!f.valores[0].isNull() || !f.valores[1].isNull())
            precios.Pon_Nivel(f.clave.toInt(), Basico::Importe_SQL(f.valores[0].toDouble()),
                              Basico::Importe_SQL(f.valores[1].toDouble()));
    return true;
}

std::optional<std::vector<Fichas::Fila>> Muestra_Niveles_Articulo(platform::Database& db, qint32 CodInt,
                                                                  Precios_Ficha& precios, Catalogo cat)
{
    if (NivelPrec::Devuelve_Nivel_Precios() <= 1)
        return std::nullopt;
    // The order matters. The level 1 pair is copied from the boxes and stored in the table,
    // emptied first so that nothing of the previous article remains, before Selecciona_Nivel
    // overwrites those boxes with the default level.
    const QString base = precios.texto(Precios_Ficha::Caja::pvp);
    const QString conImpuestos = precios.texto(Precios_Ficha::Caja::pvpImp);
    precios.Vacia_Niveles();
    precios.Pon_Nivel(1, base, conImpuestos);
    // These raw stored values go back to the caller, while the card receives formatted texts; the
    // save needs the raw ones to tell an edit from mere rounding.
    auto leidos = Niveles_Guardados(db, CodInt, precios.Num_Niveles(), cat);
    if (leidos)
        Lee_Precios_Niveles(db, CodInt, precios, cat);
    precios.Selecciona_Nivel(NivelPrec::Devuelve_Nivel_Defecto());
    return leidos;
}

void Vacia_Niveles_Ficha(Precios_Ficha& precios)
{
    precios.Vacia_Niveles();
    precios.Selecciona_Nivel(NivelPrec::Devuelve_Nivel_Defecto());
}

namespace {

bool conPrecioArts(const Fichas::Fila& f)
{
    return !Fichas::Mismo_Valor(f.valores.value(0), 0) || !Fichas::Mismo_Valor(f.valores.value(1), 0);
}

} // namespace

// Works on the connection without opening a unit of its own, so a false result may follow partial
// writes and the caller has to roll back. Both pointers are dereferenced unchecked and must not be
// null; `*conPrecio` is set only once the merge, or the deletion replacing it, has succeeded.
bool Graba_Precios_Niveles(platform::Database& db, qint32 CodInt, const Precios_Ficha& precios,
                           const std::optional<std::vector<Fichas::Fila>>& leidos, Catalogo cat,
                           std::optional<QString>* rechazo, bool* conPrecio)
{
    const QString tabla = Tabla_Niveles(cat);
    const int niveles = std::min(NivelPrec::Devuelve_Nivel_Precios(), precios.Num_Niveles());
    const auto guardadas = Niveles_Guardados(db, CodInt, niveles, cat);
    if (!guardadas)
        return false;
    const auto decimales = Decimales_Precio();
    const auto redondeado = [decimales](const QVariant& v) { return Redondea_Precio(v.toDouble(), decimales); };
    // The card's levels in stored form; a level shown as read keeps what was read.
    std::vector<Fichas::Fila> nuevas;
    for (int i = 2; i <= niveles; ++i) {
        // Card and read prices pass through the same rounding with the same decimals, which is
        // what makes the exact comparison below valid.
        const double base = Redondea_Precio(Importe_Caja(precios.PBase_Nivel(i)), decimales);
        const double conImpuestos = Redondea_Precio(Importe_Caja(precios.PBaseImp_Nivel(i)), decimales);
        Fichas::Fila f{QString::number(i), {base, conImpuestos}};
        // A level with both prices 0 is turned into Nulls, the form Niveles_Guardados gives a
        // level without a row.
        if (base == 0 && conImpuestos == 0)
            f.valores = {QVariant(), QVariant()};
        // Example with two decimals: a stored 10.004 is shown as 10.00, both round to the same
        // price, and 10.004 is put back, so the merge sees no edit and the stored figure is not
        // rounded by accident.
        if (leidos)
            for (const Fichas::Fila& l : *leidos)
                if (l.clave == f.clave && redondeado(l.valores.value(0)) == base
                    && redondeado(l.valores.value(1)) == conImpuestos)
                    f.valores = l.valores;
        nuevas.push_back(f);
    }
    std::vector<Fichas::Fila> escritas = nuevas;
    if (leidos) {
        // Three states meet here: the levels as the card read them, as the card holds them now,
        // and as the table holds them at this moment.
        Fichas::Mezcla m = Fichas::Mezcla_Filas(*leidos, nuevas, *guardadas,
                                                {QStringLiteral("Precio de venta (base)"),
                                                 QStringLiteral("Precio de venta (B.+Impuestos)")},
                                                kCajaNivel);
        if (m.rechazo) {
            *rechazo = m.rechazo;
            return false;
        }
        escritas = m.filas;
    } else if (!db.execute(QStringLiteral("DELETE FROM %1 WHERE CInt = ?").arg(tabla), {CodInt})) {
        return false;
    }
    *conPrecio = false;
    // `*conPrecio` is updated before unchanged levels are skipped, so a price that needs no
    // writing counts too. The comparison with the stored rows goes by position, which relies on
    // both lists starting at level 2 in the same order.
    for (size_t i = 0; i < escritas.size(); ++i) {
        const Fichas::Fila& f = escritas[i];
        *conPrecio = *conPrecio || conPrecioArts(f);
        // Only a level that differs from what is stored is written.
        if (leidos && i < guardadas->size() && Fichas::Mismo_Valor(f.valores[0], (*guardadas)[i].valores[0])
            && Fichas::Mismo_Valor(f.valores[1], (*guardadas)[i].valores[1]))
            continue;
        const int nivel = f.clave.toInt();
        // Deleting first also clears duplicate rows of the level, and an emptied level simply gets
        // no new row. Without `leidos` all the article's rows are already gone at this point.
        if (leidos && !db.execute(QStringLiteral("DELETE FROM %1 WHERE CInt = ? AND Nivel = ?").arg(tabla), {CodInt, nivel}))
            return false;
        // When only one side has a price, the Null side is written as 0.
        if (conPrecioArts(f)
            && !db.execute(QStringLiteral("INSERT INTO %1 (CInt, Nivel, PBase, PBaseImp) VALUES (?, ?, ?, ?)").arg(tabla),
                           {CodInt, nivel, f.valores[0].isNull() ? QVariant(0.0) : f.valores[0],
                            f.valores[1].isNull() ? QVariant(0.0) : f.valores[1]}))
            return false;
    }
    return true;
}

// --- Bulk revisions ---

namespace {

QVariant redondeadoArts(const platform::Recordset& rs, const QString& campo, std::optional<int> decimales)
{
    return rs.isNull(campo) ? QVariant() : QVariant(Redondea_Precio(rs.number(campo), decimales));
}

} // namespace

// The unit is opened before the rows are read, and any failed update returns before its commit, so
// a partly rounded table is never committed here.
bool Revisa_Precios(platform::Database& niveles)
{
    Unidad u(niveles);
    if (!u.ok())
        return false;
    auto rs = niveles.openRecordset(QStringLiteral("SELECT rowid AS Fila, PBase, PBaseImp FROM NivelesP ORDER BY rowid"));
    if (!rs)
        return false;
    const auto decimales = Decimales_Precio();
    auto redondeado = [&](const char* campo) { return redondeadoArts(*rs, QLatin1String(campo), decimales); };
    for (; !rs->eof(); rs->moveNext())
        if (!niveles.execute(QStringLiteral("UPDATE NivelesP SET PBase = ?, PBaseImp = ? WHERE rowid = ?"),
                             {redondeado("PBase"), redondeado("PBaseImp"), rs->value(QStringLiteral("Fila"))}))
            return false;
    return u.commit();
}

bool Revisa_Precios()
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("NivelesP.mdb")));
    return db && Revisa_Precios(*db);
}

// Despite its name it rounds the prices in the article table itself, not those per level. Steps
// already queued in `despues` stay there on failure, so the caller must run them only after a true
// result and its own commit.
bool Revisa_Precios_Niveles(platform::Database& db, Pendientes& despues, Catalogo cat)
{
    const QString tabla = Tabla(cat);
    Unidad u(db);
    if (!u.ok())
        return false;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT rowid AS Fila, CBarras, PUCMon1, PUCMon2, PVPMon1, PVPMon2 FROM %1 ORDER BY rowid").arg(tabla));
    if (!rs)
        return false;
    const auto decimales = Decimales_Precio();
    auto redondeado = [&](const char* campo) { return redondeadoArts(*rs, QLatin1String(campo), decimales); };
    for (; !rs->eof(); rs->moveNext()) {
        if (!db.execute(QStringLiteral("UPDATE %1 SET PUCMon1 = ?, PUCMon2 = ?, PVPMon1 = ?, PVPMon2 = ? WHERE rowid = ?")
                            .arg(tabla),
                        {redondeado("PUCMon1"), redondeado("PUCMon2"), redondeado("PVPMon1"), redondeado("PVPMon2"),
                         rs->value(QStringLiteral("Fila"))}))
            return false;
        if (cat != Catalogo::Arts)
            continue;
        const QString cbarras = rs->text(QStringLiteral("CBarras"));
        // The code is captured by value because the step runs later, when the recordset has moved
        // on and this function has returned.
        despues.anade([cbarras] {
            mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Arts"),
                                             mdOnline::Clave_Online(QStringLiteral("CBarras"), cbarras));
        });
    }
    return u.commit();
}

bool Revisa_Precios_Niveles(Catalogo cat)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    Pendientes despues;
    // On failure the local queue is destroyed without being run, so no change is recorded for
    // prices that were not committed.
    if (!Revisa_Precios_Niveles(*db, despues, cat))
        return false;
    despues.registra();
    return true;
}

} // namespace Arts
