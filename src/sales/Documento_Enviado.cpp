/*
 * Writes, reads and resolves the text link by which a header names the document it was passed on
 * to. Lee_Enlace splits the text into an Enlace, Nombra and Ano_Destino settle which document and
 * year it means, and the Sql_ functions test the same syntax inside SQLite. Busca_Documento_Origen
 * follows links back to a source, Venta_Pasada follows one forward to the document that now holds
 * the sale, and Origenes_Enlace indexes links for repeated lookups. The link's syntax lives in
 * Escribe_Enlace, Lee_Enlace, Sql_Pasado and Sql_Puede_Nombrar alike, so a change to it must reach
 * all four.
 */
#include "sales/Documento_Enviado.h"

#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

#include "platform/query.h"
#include "sales/Stock_Origenes.h"

#include <map>
#include <vector>

#include <QStringList>

namespace Universal {

namespace {

// The header table of a known document type (names only from the schema's list).
std::optional<QString> enviadoCabecera(const QString& NForm)
{
    // The name is pasted into SQL text, where a table cannot be a bound value, so a code outside
    // the list must stop here.
    if (!Esquema::Tipos_Documento().contains(NForm))
        return std::nullopt;
    return QStringLiteral("Gral") + NForm;
}

// Null when the year has no file; callers must test the pointer before using it.
std::unique_ptr<platform::Database> enviadoAbreAno(int Ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    if (!platform::fileExists(ruta))
        return nullptr;
    return platform::Database::open(ruta);
}

// A null Serie means any series: if several series hold the same number, the first row the query
// yields decides.
QString enviadoCliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString* Serie)
{
    const auto tabla = enviadoCabecera(NForm);
    if (!tabla)
        return QString();
    const QVariant v = Serie ? ano.scalar(QStringLiteral("SELECT Cliente FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                          {ID, *Serie})
                             : ano.scalar(QStringLiteral("SELECT Cliente FROM %1 WHERE Numero = ?").arg(*tabla), {ID});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Plain ASCII ranges, so that this test agrees with the letter set and the GLOB ranges used in the
// SQL versions.
bool enlaceLetra(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool enlaceDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The 0x1f separators keep number and series apart: number 5 of series "1" and number 51 of the
// unnamed series would otherwise share a key. Type and series are lowered because links compare in
// any letter case. Year 0 stands for a link that names no year.
QString enlaceClave(const QString& Tipo, qint64 Numero, const QString& Serie, int Ano)
{
    return Tipo.toLower() + QString::number(Numero) + QChar(0x1f) + Serie.toLower() + QChar(0x1f) + QString::number(Ano);
}

// The mark on each side of the year a link names ("Fact-2-/2027/A").
constexpr QChar kEnlaceAno = u'/';

// A document that holds a sale: neither a quote nor a purchase.
// A sale document or a quote, which holds the sales passed into it until one is made from it.
bool enlaceLlevaVenta(const QString& tipo)
{
    return !EsCompra(tipo);
}

// The schema's type code a link's code names (any letter case); "" for a receipt or unknown code.
QString enlaceTipoDocumento(const QString& codigo)
{
    // Gives back the schema's own spelling ("fact" becomes "Fact"), which the table name and the
    // exact comparisons in EsCompra need.
    for (const QString& t : Esquema::Tipos_Documento())
        if (t.compare(codigo, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

// Holds its own single quotes, because it is pasted as a SQL literal into ltrim().
const QString kEnlaceLetras = QStringLiteral("'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'");
const QChar kEnlaceMarca = u'-';
const QString kEnlaceRecibo = QStringLiteral("Rec");

} // namespace

bool Enlace::Pasado_A(const QStringList& Tipos) const
{
    return Pasado() && Tipos.contains(Tipo, Qt::CaseInsensitive);
}

bool Enlace::Pasado_A_Documento() const
{
    return Pasado() && !enlaceTipoDocumento(Tipo).isEmpty();
}

bool Enlace::Recibo() const
{
    return Pasado() && Tipo.compare(kEnlaceRecibo, Qt::CaseInsensitive) == 0;
}

bool Enlace::Nombra(const QString& TipoDoc, qint64 NumeroDoc, const QString& SerieDoc, const QString& Serie_Origen,
                    int AnoDoc) const
{
    // The year is compared only when the link carries one; Pasado() comes first because it
    // guarantees that Numero is set before it is dereferenced.
    if (!Pasado() || *Numero != NumeroDoc || Tipo.compare(TipoDoc, Qt::CaseInsensitive) != 0 || (Ano && *Ano != AnoDoc))
        return false;
    // A link that names its year names its series too ("" the unnamed one); one stored before
    // without either may name the source's own series.
    if (!Serie.isEmpty() || Ano)
        return Serie.compare(SerieDoc, Qt::CaseInsensitive) == 0;
    // "Fact5" read on a source of series A names invoice 5 of the unnamed series or of A, but not
    // of B.
    return SerieDoc.isEmpty() || SerieDoc.compare(Serie_Origen, Qt::CaseInsensitive) == 0;
}

QList<int> Enlace::Anos(int Ano_Origen) const
{
    if (Ano)
        return {*Ano};
    // The next year is included because a source from December may be passed on in January.
    return {Ano_Origen, Ano_Origen + 1};
}

// Sorts the candidate years into those whose document is dated on or after the source and, as a
// fallback, the first one dated before it. For a source of 20 December 2026 with link "Fact5", an
// invoice 5 of February 2026 is the fallback and one of January 2027 is a real candidate, so 2027
// is returned.
int Enlace::Ano_Destino(int Ano_Origen, const QDate& Fecha_Origen, const std::function<std::optional<QDate>(int)>& Fecha,
                        const std::function<bool(int)>& Lleva) const
{
    if (Ano)
        return *Ano;
    std::optional<int> hallado;
    QList<int> hechos;   // dated on or after the source
    for (const int a : Anos(Ano_Origen)) {
        const std::optional<QDate> f = Fecha(a);
        if (!f)
            continue;
        // A missing date on either side cannot rule the year out, so it counts as made from the
        // source.
        if (!f->isValid() || !Fecha_Origen.isValid() || *f >= Fecha_Origen) {
            // With no Lleva to break a tie the first match is final, and the next year is not
            // looked up.
            if (!Lleva)
                return a;
            hechos << a;
        } else if (!hallado)
            hallado = a;
    }
    // Lleva is asked only when two years compete; if neither is confirmed, the earlier one is
    // taken below.
    if (hechos.size() > 1 && Lleva)
        for (const int a : hechos)
            if (Lleva(a))
                return a;
    if (!hechos.isEmpty())
        return hechos.first();
    return hallado.value_or(Ano_Origen);
}

QString Escribe_Enlace(const QString& Tipo, qint64 Numero, const QString& Serie, int Ano)
{
    // Fact 5 of series A in 2027 gives "Fact-5-/2027/A". A year of 0 or less selects the older
    // forms without a year.
    if (Ano > 0)
        return Tipo + kEnlaceMarca + QString::number(Numero) + kEnlaceMarca + kEnlaceAno + QString::number(Ano) + kEnlaceAno
               + Serie;
    // A series that begins with a digit would run into the number: such a link marks where the
    // number begins and ends ("Fact-1-2025"), a form no link without the marks can take.
    if (!Serie.isEmpty() && enlaceDigito(Serie.at(0)))
        return Tipo + kEnlaceMarca + QString::number(Numero) + kEnlaceMarca + Serie;
    return Tipo + QString::number(Numero) + Serie;
}

// Scans letters, an optional mark, then digits; what follows is the series, perhaps led by a year.
// "Fact-5-/2027/A" gives type Fact, number 5, year 2027, series A and shown text "5A"; "Fact5A"
// gives the same without the year. Text that doesn't fit leaves Numero unset, so Pasado() is
// false.
Enlace Lee_Enlace(const QString& Envio)
{
    Enlace e;
    qsizetype i = 0;
    while (i < Envio.size() && enlaceLetra(Envio.at(i)))
        ++i;
    e.Tipo = Envio.left(i);
    // The shown text starts at the first digit wherever it stands, so it is filled even when no
    // valid link is found, as in "57".
    for (qsizetype k = 0; k < Envio.size(); ++k)
        if (enlaceDigito(Envio.at(k))) {
            e.Texto_Numero = Envio.mid(k);
            break;
        }
    // The marked form: the mark, the number, the mark, the series.
    const bool marcado = i < Envio.size() && Envio.at(i) == kEnlaceMarca;
    const qsizetype desde = marcado ? i + 1 : i;
    qsizetype j = desde;
    while (j < Envio.size() && enlaceDigito(Envio.at(j)))
        ++j;
    // An opening mark needs its closing one: "Fact-5" keeps its type and shown text but gets no
    // number, and so names nothing.
    if (marcado && (j == Envio.size() || Envio.at(j) != kEnlaceMarca))
        return e;
    // Digits without a type code before them are not a link.
    if (j > desde && !e.Tipo.isEmpty()) {
        bool ok = false;
        // Eighteen digits always fit in a qint64, whose largest value has nineteen, so the
        // conversion cannot overflow.
        const qint64 n = Envio.mid(desde, std::min<qsizetype>(j - desde, 18)).toLongLong(&ok);
        if (ok)
            e.Numero = n;
        // In the marked form j stands on the closing mark, which is skipped; otherwise the series
        // starts right at j.
        e.Serie = Envio.mid(marcado ? j + 1 : j);
        // The year between its marks; without the closing mark the rest is the series, as read
        // before the year was written.
        if (marcado && e.Serie.startsWith(kEnlaceAno)) {
            qsizetype k = 1;
            while (k < e.Serie.size() && enlaceDigito(e.Serie.at(k)))
                ++k;
            // k ends just past the year's digits, so this accepts one to four of them followed by
            // the closing mark. For "/2027/A" k is 5.
            if (k > 1 && k <= 5 && k < e.Serie.size() && e.Serie.at(k) == kEnlaceAno) {
                e.Ano = e.Serie.mid(1, k - 1).toInt();
                e.Serie = e.Serie.mid(k + 1);
                // Rebuilt to leave the year out of the shown text. A mark returns only before a
                // series that starts with a digit: number 1 of series "2025" shows as "1-2025",
                // number 5 of series A as "5A".
                e.Texto_Numero = QString::number(n) + (!e.Serie.isEmpty() && enlaceDigito(e.Serie.at(0)) ? QString(kEnlaceMarca) : QString())
                                 + e.Serie;
            }
        }
    }
    return e;
}

bool Enlace_Visible(const std::optional<QString>& Envio)
{
    return Envio && !Envio->trimmed().isEmpty() && *Envio != QLatin1String("0");
}

// Columna is pasted in as a SQL expression, so it must be a column name and never user text. On a
// Null column the result is Null, not false, which is why the negated filters test IS NULL first.
QString Sql_Pasado(const QString& Columna)
{
    // Letters, then a digit right after them, or the mark, digits and the mark.
    const QString resto = QStringLiteral("ltrim(%1, %2)").arg(Columna, kEnlaceLetras);
    // For "Fact-5-/2027/A" the rest after the letters is "-5-/2027/A"; dropping its first
    // character and the digits leaves "-/2027/A", which begins with the mark and passes. "Fact-5"
    // leaves an empty text and fails, just as in Lee_Enlace.
    return QStringLiteral("(%1 GLOB '[A-Za-z]*' AND (%2 GLOB '[0-9]*' OR (%2 GLOB '%3[0-9]*' "
                          "AND ltrim(substr(%2, 2), '0123456789') GLOB '%3*')))")
        .arg(Columna, resto, QString(kEnlaceMarca));
}

// Deliberately too wide: for invoice 5 the pattern "Fact5%" also lets "Fact57" through, so each
// row must still be checked after parsing. The two values must be bound in the order given.
std::pair<QString, QVariantList> Sql_Puede_Nombrar(const QString& Columna, const QString& Tipo, qint64 Numero)
{
    const QString n = QString::number(Numero);
    return {QStringLiteral("(%1 LIKE ? OR %1 LIKE ?)").arg(Columna),
            {Tipo + n + u'%', Tipo + kEnlaceMarca + n + kEnlaceMarca + u'%'}};
}

QString Sql_No_Pasado(const QString& Columna)
{
    // The length of the column minus its length without leading letters counts the letters of the
    // type code, so substr cuts out exactly that code. "Rec-3-/2027/" gives "rec" and therefore
    // counts as not passed on.
    return QStringLiteral("(%1 IS NULL OR NOT %2 OR lower(substr(%1, 1, length(%1) - length(ltrim(%1, %3)))) = '%4')")
        .arg(Columna, Sql_Pasado(Columna), kEnlaceLetras, kEnlaceRecibo.toLower());
}

QString Sql_No_Pasado_A(const QString& Columna, const QStringList& Tipos)
{
    // Keeping nothing but letters means no quote can end the SQL literals built here. An empty
    // Tipos gives "IN ()", which SQLite accepts as false, so every row then passes the filter.
    QStringList codigos;
    for (const QString& t : Tipos) {
        QString c;
        for (QChar ch : t)
            if (enlaceLetra(ch))
                c += ch.toLower();
        codigos << u'\'' + c + u'\'';
    }
    return QStringLiteral("(%1 IS NULL OR NOT (%2 AND lower(substr(%1, 1, length(%1) - length(ltrim(%1, %3)))) IN (%4)))")
        .arg(Columna, Sql_Pasado(Columna), kEnlaceLetras, codigos.join(u','));
}

// Esquema and Tipo are pasted into the statement, so the caller must have checked them, as Lee
// does for the type. Lee reads the columns by position: link, series, number.
QString Sql_Enlaces_Pasados(const QString& Esquema, const QString& Tipo)
{
    // "Envio > ''" lets the link's index pick the rows; "+rowid" keeps the planner from walking
    // the whole table in rowid order instead.
    return QStringLiteral("SELECT Envio, Serie, Numero FROM %1.Gral%2 WHERE Envio > '' AND %3 ORDER BY +rowid")
        .arg(Esquema, Tipo, Sql_Pasado(QStringLiteral("Envio")));
}

// Adds to what earlier calls stored and never replaces an entry, so the order of calls and of
// Tipos sets the precedence. A table that fails is skipped and the rest are still read; the map
// may then be partly filled although the result is false.
bool Origenes_Enlace::Lee(platform::Database& db, const QString& Esquema, const QStringList& Tipos)
{
    bool ok = true;
    for (const QString& t : Tipos) {
        if (!Esquema::Tipos_Documento().contains(t))
            continue;
        // Asking the catalogue first separates a table the file lacks, which is normal and counts
        // 0, from a failed query, which yields an invalid value.
        const QVariant hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_list WHERE schema = ? AND name = ? "
                                                      "COLLATE NOCASE"),
                                       {Esquema, QStringLiteral("Gral") + t});
        if (!hay.isValid()) {
            ok = false;
            continue;
        }
        if (hay.toLongLong() == 0)
            continue;
        auto q = db.prepare(Sql_Enlaces_Pasados(Esquema, t));
        if (!q || !q->bind({})) {
            ok = false;
            continue;
        }
        while (q->next()) {
            const Enlace e = Lee_Enlace(q->text(0));
            if (!e.Pasado())
                continue;
            const Fuente f {t, q->integer(2), q->isNull(1) ? QString() : q->text(1)};
            // A link without a series also names the number in the source's own series.
            for (const QString& serie : {e.Serie, e.Serie.isEmpty() ? f.Serie : e.Serie}) {
                // "Fact5" on a source of series A is stored twice, under the unnamed series and
                // under A, both with year 0. When the link names a series, both passes build the
                // same key and the second adds nothing.
                const QString clave = enlaceClave(e.Tipo, *e.Numero, serie, e.Ano.value_or(0));
                if (!m_fuentes.contains(clave))
                    m_fuentes.insert(clave, f);
            }
        }
        // next() also returns false on an error, so a loop that ended early has to be told apart
        // from one that reached the last row.
        if (q->lastErrorKind() != platform::DbError::None)
            ok = false;
    }
    return ok;
}

std::optional<Origenes_Enlace::Fuente> Origenes_Enlace::Origen(const QString& Tipo, qint64 Numero, const QString& Serie,
                                                               int Ano) const
{
    // A link that names the year exactly is preferred to one stored without a year, whichever was
    // read first.
    for (const int a : {Ano, 0}) {
        const auto it = m_fuentes.constFind(enlaceClave(Tipo, Numero, Serie, a));
        if (it != m_fuentes.cend())
            return *it;
    }
    return std::nullopt;
}

QString Documento_Nombrado::Texto() const
{
    struct Nombre {
        const char* tipo;
        const char* nombre;
    };
    static const Nombre nombres[] = {{"Fact", "la factura"},  {"Alb", "el albarán"},    {"Ticket", "el ticket"},
                                     {"Pres", "el presupuesto"}, {"Reps", "el parte de reparación"}, {"Ped", "el pedido"},
                                     {"ACompra", "el albarán de compra"}, {"Compras", "la factura de compra"}};
    // Used for a type outside the table above. Like the names there, it begins with an article,
    // which Texto_A relies on.
    QString texto = QStringLiteral("el documento ") + Tipo;
    for (const Nombre& n : nombres)
        if (Tipo == QLatin1String(n.tipo))
            texto = QString::fromUtf8(n.nombre);
    texto += QStringLiteral(" nº ") + QString::number(Numero);
    if (!Serie.trimmed().isEmpty())
        texto += QStringLiteral(" de la serie ") + Serie;
    return texto + QStringLiteral(" del año ") + QString::number(Ano);
}

const QStringList& Tipos_Origen(const QString& Nombre_Form)
{
    static const QStringList ventas = {QStringLiteral("Pres"), QStringLiteral("Alb"), QStringLiteral("Reps"),
                                       QStringLiteral("Fact"), QStringLiteral("Ticket")};
    static const QStringList compras = {QStringLiteral("ACompra"), QStringLiteral("Compras"), QStringLiteral("Ped")};
    // A purchase order is also made from a sale ("Pasar a" Pedido).
    static const QStringList pedidos = {QStringLiteral("Pres"), QStringLiteral("Alb"),     QStringLiteral("Fact"),
                                        QStringLiteral("Ticket"), QStringLiteral("ACompra"), QStringLiteral("Compras"),
                                        QStringLiteral("Ped")};
    // Must come before the EsCompra test, which is true for "Ped" and would leave out the sales
    // types.
    if (Nombre_Form == QLatin1String("Ped"))
        return pedidos;
    return EsCompra(Nombre_Form) ? compras : ventas;
}

std::optional<Origen> Busca_Documento_Origen(const QString& Nombre_Form, qint32 ID, const QString& Serie, int Ano)
{
    const QStringList& tipos = Tipos_Origen(Nombre_Form);
    // Only links that begin with the type code and number can name it.
    const auto [filtro, valores] = Sql_Puede_Nombrar(QStringLiteral("Envio"), Nombre_Form, ID);
    // Covers four years: for 2027 it tries 2027, 2026, 2025 and 2024, and stops at the first that
    // yields a source.
    for (int y = Ano; y >= Ano - 3; --y) {
        auto db = enviadoAbreAno(y);
        if (!db)
            continue;
        // Lives outside the loop over types, which doesn't stop at a hit: if a quote and a
        // delivery note of the same year both name the invoice, "Alb" overwrites "Pres" because it
        // comes later in the list.
        std::optional<Origen> hallado;
        for (const QString& t : tipos) {
            const auto tabla = enviadoCabecera(t);
            if (!tabla)
                continue;
            auto q = db->prepare(QStringLiteral("SELECT Numero, Serie, Envio, Fecha FROM %1 WHERE %2 ORDER BY rowid").arg(*tabla, filtro));
            if (!q || !q->bind(valores))
                continue;
            struct Fuente {
                qint32 numero;
                QString serie, envio;
                QVariant fecha;
            };
            // The rows are copied out and the statement released first, because Nombra_En_Ano is
            // given the same connection.
            std::vector<Fuente> leidas;
            while (q->next())
                leidas.push_back({qint32(q->integer(0)), q->isNull(1) ? QString() : q->text(1), q->text(2), q->value(3)});
            q.reset();
            // A link without a year names the document of the year the stock and the deletion read.
            for (const Fuente& f : leidas)
                if (Nombra_En_Ano(*db, f.envio, Nombre_Form, ID, Serie, f.serie, Ano, y, f.fecha, QStringLiteral("main"), t, f.numero)) {
                    hallado = Origen {t, f.numero, y, f.serie};
                    break;
                }
        }
        if (hallado)
            return hallado;
    }
    return std::nullopt;
}

// Reads the source's link, finds the year of the document it names and confirms that the document
// exists. The lambdas share two caches: otros keeps the opened year files, hallados the series and
// date found in each year.
std::optional<Documento_Nombrado> Venta_Pasada(platform::Database& db, const QString& Esquema, const QString& Tipo,
                                               qint32 Numero, const QString& Serie, int Ano)
{
    const auto tabla = enviadoCabecera(Tipo);
    if (!tabla || !enlaceLlevaVenta(Tipo))
        return std::nullopt;
    // COALESCE lets a header stored with a Null series match the unnamed series "".
    auto q = db.prepare(QStringLiteral("SELECT Envio, Fecha FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ?").arg(Esquema, *tabla));
    if (!q || !q->bind({Numero, Serie}) || !q->next() || q->isNull(0))
        return std::nullopt;
    const Enlace e = Lee_Enlace(q->text(0));
    const QDateTime fechaOrigen = platform::dateFromDb(q->value(1));
    q.reset();
    // A receipt or an unknown code leaves this empty, which ends the search below.
    const QString destino = e.Pasado() ? enlaceTipoDocumento(e.Tipo) : QString();
    if (destino.isEmpty() || !enlaceLlevaVenta(destino))
        return std::nullopt;
    // For a link without a series the unnamed one is tried before the source's own.
    const QStringList series = e.Serie.isEmpty() ? QStringList {QString(), Serie} : QStringList {e.Serie};
    // The series it names in a year, and the date stored there.
    QHash<int, std::pair<QString, QDate>> hallados;
    // The file of a year: this one, or another opened once for its date and its lines alike;
    // null when it has none.
    std::map<int, std::unique_ptr<platform::Database>> otros;
    // The source's year must go through db under the caller's schema name, while a file opened
    // here is its own "main". A year without a file is cached as null, so it is looked for only
    // once.
    const auto abre = [&](int a, QString& esquema) -> platform::Database* {
        esquema = Esquema;
        if (a == Ano)
            return &db;
        esquema = QStringLiteral("main");
        auto it = otros.find(a);
        if (it == otros.end())
            it = otros.emplace(a, enviadoAbreAno(a)).first;
        return it->second.get();
    };
    // Besides giving Ano_Destino the date, it records which series matched, which lleva and the
    // final result need.
    const auto busca = [&](int a) -> std::optional<QDate> {
        QString esquema;
        platform::Database* base = abre(a, esquema);
        if (!base)
            return std::nullopt;
        for (const QString& s : series) {
            auto f = base->prepare(QStringLiteral("SELECT Fecha FROM %1.Gral%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                                       .arg(esquema, destino));
            if (f && f->bind({*e.Numero, s}) && f->next()) {
                const QDate fecha = platform::dateFromDb(f->value(0)).date();
                hallados.insert(a, {s, fecha});
                return fecha;
            }
        }
        return std::nullopt;
    };
    const auto lleva = [&](int a) {
        QString esquema;
        platform::Database* base = abre(a, esquema);
        return !base || Lleva_Lineas_Origen(db, Esquema, Tipo, Numero, Serie, *base, esquema, destino, *e.Numero, hallados.value(a).first);
    };
    // When the link names its year, this returns at once without calling busca, so hallados is
    // still empty; the second test below then does the lookup. If the document is in no candidate
    // year, that lookup fails too and nothing is returned.
    const int a = e.Ano_Destino(Ano, fechaOrigen.date(), busca, lleva);
    if (const auto it = hallados.constFind(a); it != hallados.cend())
        return Documento_Nombrado {destino, *e.Numero, it->first, a};
    if (busca(a))
        return Documento_Nombrado {destino, *e.Numero, hallados.value(a).first, a};
    return std::nullopt;
}

QString Documento_Nombrado::Texto_A() const
{
    const QString texto = Texto();
    // "al ticket", not "a el ticket"
    if (texto.startsWith(QLatin1String("el ")))
        return QStringLiteral("al ") + texto.mid(3);
    return QStringLiteral("a ") + texto;
}

QString Mensaje_Venta_Pasada(const Documento_Nombrado& Destino)
{
    // Texto_A supplies the preposition, so the sentence itself must not contain "a" before the
    // placeholder.
    return QStringLiteral("No se puede eliminar: este documento se pasó %1, que sigue llevando su venta. "
                          "Elimine antes ese documento. No se ha borrado nada.")
        .arg(Destino.Texto_A());
}

QString Mensaje_Venta_Retenida(const Documento_Nombrado& Destino)
{
    return QStringLiteral("No se pueden cambiar sus líneas, su importe ni su pago: este documento se pasó %1, que sigue "
                          "llevando su venta. No se ha guardado el documento.")
        .arg(Destino.Texto_A());
}

bool EsCompra(const QString& Nombre)
{
    // Compared letter for letter: "fact" would count as a purchase, so pass the schema's spelling.
    static const QStringList ventas = {QStringLiteral("Alb"),    QStringLiteral("Pres"),        QStringLiteral("Reps"),
                                       QStringLiteral("Fact"),   QStringLiteral("Ticket"),      QStringLiteral("TraspasoEnt"),
                                       QStringLiteral("TraspasoSal")};
    return !ventas.contains(Nombre);
}

bool Enviado(platform::Database& ano, qint32 Numero, const QString& Serie, const QString& NFormEnt)
{
    const auto tabla = enviadoCabecera(NFormEnt);
    if (!tabla)
        return false;
    const QVariant v = ano.scalar(QStringLiteral("SELECT Envio FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                  {Numero, Serie});
    return v.isValid() && !v.isNull() && Lee_Enlace(v.toString()).Pasado();
}

bool Enviado(qint32 Numero, const QString& Serie, int Ano, const QString& NFormEnt)
{
    // The type is checked before the file is opened, so an unknown code costs no database access.
    auto db = enviadoCabecera(NFormEnt) ? enviadoAbreAno(Ano) : nullptr;
    return db && Enviado(*db, Numero, Serie, NFormEnt);
}

QDate Devuelve_Fecha(platform::Database& ano, const QString& NForm, qint32 ID, const QString& SerieEnt)
{
    if (const auto tabla = enviadoCabecera(NForm)) {
        const QVariant v = ano.scalar(QStringLiteral("SELECT Fecha FROM %1 WHERE Numero = ? AND Serie = ?").arg(*tabla),
                                      {ID, SerieEnt});
        const QDateTime f = platform::dateFromDb(v);
        // A missing header, a Null and an unreadable date all end in today's date, so the result
        // is always valid but doesn't prove that the document exists.
        if (f.isValid())
            return f.date();
    }
    return platform::Clock::today();
}

QDate Devuelve_Fecha(const QString& NForm, qint32 ID, const QString& SerieEnt, int Ano)
{
    auto db = enviadoCabecera(NForm) ? enviadoAbreAno(Ano) : nullptr;
    return db ? Devuelve_Fecha(*db, NForm, ID, SerieEnt) : platform::Clock::today();
}

QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID)
{
    return enviadoCliente(ano, NForm, ID, nullptr);
}

QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString& Serie)
{
    return enviadoCliente(ano, NForm, ID, &Serie);
}

QString Devuelve_Cliente(const QString& NForm, qint32 ID, int Ano)
{
    auto db = enviadoCabecera(NForm) ? enviadoAbreAno(Ano) : nullptr;
    return db ? Devuelve_Cliente(*db, NForm, ID) : QString();
}

} // namespace Universal
