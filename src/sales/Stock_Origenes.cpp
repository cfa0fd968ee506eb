/*
 * Traces a document back to the documents it was made from and gives their stock lines, each set
 * with the sign it moves stock by. Lineas_De_Origenes and Lineas_Que_Lleva share one recursion:
 * stockOrigenes searches the given years and source types for headers whose Envio names the
 * document, and stockLleva either takes a document's own lines or goes on to its sources.
 * Nombra_En_Ano settles which year a link means, comparing the lines of both documents through
 * Lleva_Lineas_Origen when asked. In the walk a failed read gives nullopt, so it is not mistaken
 * for a document without sources.
 */
#include "sales/Stock_Origenes.h"

#include <algorithm>
#include <cmath>

#include "foundation/bases.h"
#include "foundation/esquema.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Anos_Adjuntos.h"
#include "sales/Documento_Enviado.h"

namespace Universal {

namespace {

// A document table of a known type ("Gral" or "Det" and a code).
std::optional<QString> stockTabla(const QString& prefijo, const QString& tipo)
{
    // The name goes into the SQL text, where it cannot be bound, so a type outside the known list
    // gets no table.
    if (!Esquema::Tipos_Documento().contains(tipo))
        return std::nullopt;
    return prefijo + tipo;
}

bool stockTieneColumna(platform::Database& db, const QString& esquema, const QString& tabla, const QString& columna)
{
    // A lookup that fails counts as a missing column, and the queries then put a constant in its
    // place or give up.
    return db.tableHasColumn(tabla, columna, esquema).value_or(false);
}

bool stockTraspaso(const QString& tipo)
{
    return tipo == QLatin1String("TraspasoSal") || tipo == QLatin1String("TraspasoEnt");
}

} // namespace

// The factor for a document's units: 1 where goods leave, -1 where they come in, 0 for a type in
// neither list, such as "Pres". Units can be negative themselves, so a return on a ticket, 1 times
// -2, brings goods in.
int Signo_Stock_Tipo(const QString& NForm)
{
    static const QStringList salen = {QStringLiteral("Ticket"), QStringLiteral("Fact"), QStringLiteral("Alb"),
                                      QStringLiteral("Reps"), QStringLiteral("TraspasoSal")};
    static const QStringList entran = {QStringLiteral("ACompra"), QStringLiteral("Compras"), QStringLiteral("TraspasoEnt")};
    if (salen.contains(NForm))
        return 1;
    return entran.contains(NForm) ? -1 : 0;
}

// True for a document stored with sign 0 although its type moves stock, which means that its
// sources moved it. "Fact" with 0 gives true; "Pres" with 0 gives false because its type has no
// sign; transfers and "Reps" are left out, so their 0 stays a plain 0.
bool Retiene_Por_Origenes(const QString& NForm, int signo)
{
    return signo == 0 && Signo_Stock_Tipo(NForm) != 0 && !stockTraspaso(NForm) && NForm != QLatin1String("Reps");
}

bool Movido_Por_Destino(const QString& NForm, const QString& Envio)
{
    return NForm == QLatin1String("Reps") && Lee_Enlace(Envio).Pasado_A({QStringLiteral("Fact")});
}

// Gives the sign to count a document's lines with, whoever moved them. "Fact" with no stored sign
// or with 0 gives 1, "Alb" with -1 keeps -1, and "Reps" with 0 stays 0.
int Signo_Que_Lleva(const QString& NForm, std::optional<int> signo)
{
    const int s = signo.value_or(Signo_Stock_Tipo(NForm));
    return Retiene_Por_Origenes(NForm, s) ? Signo_Stock_Tipo(NForm) : s;
}

// The two optionals differ: the outer one is empty when the document was not found or could not be
// read, the inner one when its row has no sign stored.
std::optional<std::optional<int>> Signo_Guardado(platform::Database& db, const QString& esquema, const QString& NForm,
                                                 qint32 n, const QString& s)
{
    const auto gral = stockTabla(QStringLiteral("Gral"), NForm);
    // Asking for the Numero column also covers a table that this yearly file does not have.
    if (!gral || !stockTieneColumna(db, esquema, *gral, QStringLiteral("Numero")))
        return std::nullopt;
    const bool conSigno = stockTieneColumna(db, esquema, *gral, QStringLiteral("Corrector"));
    auto q = db.prepare(QStringLiteral("SELECT %1 FROM %2.%3 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1")
                            .arg(conSigno ? QStringLiteral("Corrector") : QStringLiteral("NULL"), esquema, *gral));
    if (!q || !q->bind({n, s}) || !q->next())
        return std::nullopt;
    return q->isNull(0) ? std::optional<int>() : std::optional<int>(int(q->integer(0)));
}

std::vector<int> Anos_Origenes(int Ano)
{
    // The document's year and the three before it, newest first: 2025 gives 2025, 2024, 2023 and
    // 2022.
    return {Ano, Ano - 1, Ano - 2, Ano - 3};
}

std::vector<std::pair<QString, int>> Esquemas_Anos(platform::Database& db, const std::vector<int>& anos)
{
    std::vector<std::pair<QString, int>> esquemas;
    // A year without a schema on this connection is dropped, so the result can be shorter than
    // `anos`; the order is kept.
    for (const int y : anos)
        if (const QString e = Esquema_Del_Ano(db, y); !e.isEmpty())
            esquemas.emplace_back(e, y);
    return esquemas;
}

std::optional<Lineas_Origen> Lee_Lineas_Origen(platform::Database& db, const QString& esquema, const QString& NForm,
                                              qint32 n, const QString& s)
{
    const auto signo = Signo_Guardado(db, esquema, NForm, n, s);
    auto lineas = Lee_Lineas_Stock(db, esquema, NForm, n, s);
    if (!lineas)
        return std::nullopt;
    // Lines whose header could not be read are still given, with sign 0.
    return Lineas_Origen {signo ? Signo_Que_Lleva(NForm, *signo) : 0, std::move(*lineas), NForm, esquema, n, s};
}

namespace {

// The grouping's heading of each type of source it takes.
struct Cabecera_Tipo {
    const char* tipo;
    const char* texto;
};
// Cabecera_Agrupada builds headings from these texts and stockCabeceraDe recognises stored ones by
// them, so changing a text here makes headings already stored read as ordinary lines.
constexpr Cabecera_Tipo kCabeceras[] = {{"Ticket", "Ticket Nº: "}, {"Alb", "Albarán Nº: "}, {"ACompra", "Albarán de compra Nº: "}};
const QString kCabeceraFecha = QStringLiteral(" - Fecha: ");

QString stockNumeroMostrado(qint32 n, const QString& s)
{
    const QString numero = QString::number(n);
    return s.trimmed().isEmpty() ? numero : numero + u'-' + s;
}

// The source a line of a grouping's document heads: its type and its number as shown, "" for
// any other line.
QString stockCabeceraDe(const QString& codigo, const QString& concepto)
{
    // A heading is a line of text without an article code, so a line with a code is never taken
    // for one.
    if (!codigo.isEmpty())
        return QString();
    for (const Cabecera_Tipo& c : kCabeceras) {
        const QString texto = QString::fromUtf8(c.texto);
        if (!concepto.startsWith(texto))
            continue;
        // The number is what stands between the type's text and the date label. "Ticket Nº: 12-A -
        // Fecha: " followed by a date gives Ticket and 12-A joined by the separator. With no label
        // or no number between them, the line is an ordinary one.
        const qsizetype fin = concepto.indexOf(kCabeceraFecha, texto.size());
        if (fin > texto.size())
            return QString::fromLatin1(c.tipo) + u'\x1f' + concepto.mid(texto.size(), fin - texto.size());
    }
    return QString();
}

// A stored line as a pass copies it: code, concept and units without their sign as one key, and
// its price as stored with its VAT rate.
struct Linea_Pasada {
    // The price is kept as text as well because its count of decimals sets the rounding that
    // Mismo_Precio_Pasado allows.
    QString clave, precioTexto;
    double precio = 0, tasa = 0;
    bool conPrecio = false;
};

// Each line of a stored document as a pass copies it, in stored order, under the grouping's
// heading it follows ("" before any); `unidades` (when given) adds up those lines' units with
// their sign.
std::optional<std::vector<std::pair<QString, std::vector<Linea_Pasada>>>>
stockLineasPasadas(platform::Database& db, const QString& esquema, const QString& NForm, qint32 n, const QString& s,
                   double* unidades = nullptr)
{
    const auto det = stockTabla(QStringLiteral("Det"), NForm);
    if (!det || !stockTieneColumna(db, esquema, *det, QStringLiteral("Numero")))
        return std::nullopt;
    const bool conConcepto = stockTieneColumna(db, esquema, *det, QStringLiteral("Concepto"));
    const bool conPrecio = stockTieneColumna(db, esquema, *det, QStringLiteral("PVPMon1"));
    const bool conTasa = stockTieneColumna(db, esquema, *det, QStringLiteral("Tasa"));
    // Constants stand in for missing columns, so the five results keep their positions. The rowid
    // order matters: a line belongs to the last heading before it.
    auto q = db.prepare(QStringLiteral("SELECT COALESCE(CBarras, ''), %1, COALESCE(Cantidad, ''), %4, %5 FROM %2.%3 WHERE Numero = ? "
                                       "AND COALESCE(Serie, '') = ? ORDER BY rowid")
                            .arg(conConcepto ? QStringLiteral("COALESCE(Concepto, '')") : QStringLiteral("''"), esquema, *det,
                                 conPrecio ? QStringLiteral("PVPMon1") : QStringLiteral("NULL"),
                                 conTasa ? QStringLiteral("Tasa") : QStringLiteral("0")));
    if (!q || !q->bind({n, s}))
        return std::nullopt;
    // Starts with one part under an empty heading, so back() is valid from the first line on, and
    // a size of 1 means that the document has no headings.
    std::vector<std::pair<QString, std::vector<Linea_Pasada>>> partes(1);
    while (q->next()) {
        const QString codigo = q->text(0).trimmed(), concepto = q->text(1).trimmed();
        if (codigo.isEmpty() && concepto.isEmpty())
            continue;
        if (const QString cabecera = stockCabeceraDe(codigo, concepto); !cabecera.isEmpty()) {
            partes.emplace_back(cabecera, std::vector<Linea_Pasada>());
            continue;
        }
        const double conSigno = platform::textValue(q->text(2).trimmed());
        if (unidades)
            *unidades += conSigno;
        const double uds = std::abs(conSigno);
        Linea_Pasada l;
        // Units lose their sign so that a return matches the lines it returns: code A1, concept
        // Tornillo and -2 units give the same key as 2 units, ending in 2.000000. The separator
        // keeps neighbouring fields from running together.
        l.clave = codigo + u'\x1f' + concepto + u'\x1f' + QString::number(uds, 'f', 6);
        // A Null or blank price is marked as absent, not read as 0; stockContiene then matches on
        // the key alone.
        l.conPrecio = !q->isNull(3) && !q->text(3).trimmed().isEmpty();
        l.precioTexto = q->text(3).trimmed();
        l.precio = platform::textValue(l.precioTexto);
        l.tasa = q->isNull(4) ? 0 : q->number(4);
        partes.back().second.push_back(std::move(l));
    }
    // next() gives false both at the end and on an error, so the error is checked here before a
    // shortened list can pass for the whole document.
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return partes;
}

// Whether `lineas` (a document's) holds each of `suyas` (its source's) as often, each at its
// price as a pass puts it.
bool stockContiene(std::vector<Linea_Pasada> lineas, const std::vector<Linea_Pasada>& suyas)
{
    // `lineas` is a copy because each match is removed from it: two equal lines in the source need
    // two in the document. Further lines in the document do no harm, and an empty source is
    // contained in any document.
    for (const Linea_Pasada& o : suyas) {
        const auto l = std::find_if(lineas.begin(), lineas.end(), [&](const Linea_Pasada& l) {
            return l.clave == o.clave
                   && (!l.conPrecio || !o.conPrecio || Mismo_Precio_Pasado(l.precio, l.precioTexto, o.precio, o.tasa));
        });
        if (l == lineas.end())
            return false;
        lineas.erase(l);
    }
    return true;
}

} // namespace

// Accepts the source's price unchanged, with VAT taken off or with VAT added, as a pass may
// convert between them. With a source price of 10 at 21 %, the factor is 1.21, and both "12.10"
// (10 * 1.21) and "8.26" (10 / 1.21 = 8.2645) match.
bool Mismo_Precio_Pasado(double Precio, const QString& Texto, double Precio_Origen, double Tasa_Origen)
{
    const QString texto = Texto.trimmed();
    const qsizetype punto = texto.indexOf(u'.');
    const int decimales = punto < 0 ? 0 : int(texto.size() - punto - 1);
    // Half a unit of the last decimal written: "8.26" has two decimals and allows 0.005, which
    // covers its distance of 0.0045 from 8.2645. A text without a point allows 0.5. The 1e-9
    // absorbs the error of double arithmetic.
    const double margen = 0.5 * std::pow(10.0, -decimales) + 1e-9;
    const double factor = 1 + Tasa_Origen / 100;
    return std::abs(Precio - Precio_Origen) <= 1e-9 || std::abs(Precio - Precio_Origen / factor) <= margen
           || std::abs(Precio - Precio_Origen * factor) <= margen;
}

// Ends just before the date: type "Alb", number 7 and series "B" give "Albarán Nº: 7-B - Fecha: ".
// A type without a heading gives an empty text.
QString Cabecera_Agrupada(const QString& Tipo, qint32 Numero, const QString& Serie)
{
    for (const Cabecera_Tipo& c : kCabeceras)
        if (Tipo == QLatin1String(c.tipo))
            return QString::fromUtf8(c.texto) + stockNumeroMostrado(Numero, Serie) + kCabeceraFecha;
    return QString();
}

// Tells whether the destination can be the document made from this source: first its lines have to
// hold the source's, then the stock both moved must not show two separate movements in the same
// direction.
bool Lleva_Lineas_Origen(platform::Database& Origen, const QString& EsquemaOrigen, const QString& TipoOrigen, qint32 no,
                         const QString& so, platform::Database& Destino, const QString& EsquemaDestino,
                         const QString& TipoDestino, qint32 nd, const QString& sd)
{
    double unidadesOrigen = 0, unidadesDestino = 0;
    const auto suyas = stockLineasPasadas(Origen, EsquemaOrigen, TipoOrigen, no, so, &unidadesOrigen);
    const auto lleva = stockLineasPasadas(Destino, EsquemaDestino, TipoDestino, nd, sd, &unidadesDestino);
    // Lines that cannot be read prove nothing against the link, so it is taken to hold.
    if (!suyas || !lleva)
        return true;
    std::vector<Linea_Pasada> propias;
    // The source may be a grouping itself; its parts are joined and its headings dropped, since
    // just the goods are compared.
    for (const auto& parte : *suyas)
        propias.insert(propias.end(), parte.second.begin(), parte.second.end());
    if (lleva->size() == 1) {
        if (!stockContiene(lleva->front().second, propias))
            return false;
    } else {
        // A grouping heads each source's lines with its type and number: it holds those of the
        // sources it names, under their heading.
        const QString suya = TipoOrigen + u'\x1f' + stockNumeroMostrado(no, so);
        // The search begins at the second part because the first holds what stands before any
        // heading. The heading is compared as type and number, so equal lines under another
        // source's heading do not count.
        if (std::none_of(lleva->begin() + 1, lleva->end(),
                         [&](const auto& parte) { return parte.first == suya && stockContiene(parte.second, propias); }))
            return false;
    }
    // A pass or a grouping of a source that moved stock stores its document with sign 0 (it holds
    // the stock through the source). One stored with its own sign that moved those goods the way
    // the source did is another sale of the same lines, not the one made from it (a return made
    // from it moves them back).
    const auto signoOrigen = Signo_Guardado(Origen, EsquemaOrigen, TipoOrigen, no, so);
    const auto signoDestino = Signo_Guardado(Destino, EsquemaDestino, TipoDestino, nd, sd);
    // Without a destination sign other than 0, or for a type that moves no stock, the lines found
    // above decide alone.
    if (!signoOrigen || !signoDestino || !*signoDestino || **signoDestino == 0 || Signo_Stock_Tipo(TipoDestino) == 0)
        return true;
    const double mueveOrigen = Signo_Que_Lleva(TipoOrigen, *signoOrigen) * unidadesOrigen;
    const double mueveDestino = **signoDestino * unidadesDestino;
    // A delivery note of 3 units with sign 1 moves 3. An invoice of the same 3 with its own sign 1
    // also moves 3, so it is another sale and gives false; one of -3 units moves -3 and is
    // accepted as the return. A product of 0 on either side is accepted too.
    return !((mueveOrigen > 0 && mueveDestino > 0) || (mueveOrigen < 0 && mueveDestino < 0));
}

bool Nombra_En_Ano(platform::Database& db, const QString& Envio, const QString& NForm, qint32 n, const QString& s,
                   const QString& Serie_Origen, int Ano, int Ano_Origen, const QVariant& Fecha_Origen,
                   const QString& Esquema_Origen, const QString& Tipo_Origen, qint32 Numero_Origen)
{
    const Enlace e = Lee_Enlace(Envio);
    // The link itself is checked first because the rest may open another file and read both
    // documents.
    if (!e.Nombra(NForm, n, s, Serie_Origen, Ano))
        return false;
    // A link that carries its year was already given Ano in the check above; what follows is for
    // links that leave the year open.
    if (e.Ano)
        return true;
    const auto gral = stockTabla(QStringLiteral("Gral"), NForm);
    // A year the connection has not attached is read from its own file.
    std::unique_ptr<platform::Database> otro;
    // The year that `otro` stands for, 0 before the first. A year with no file is remembered too,
    // as a null `otro`, so asking again does not repeat the attempt.
    int anoOtro = 0;
    const auto base = [&](int a, QString& esquema) -> platform::Database* {
        esquema = Esquema_Del_Ano(db, a);
        if (!esquema.isEmpty())
            return &db;
        if (anoOtro != a) {
            anoOtro = a;
            const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(a));
            // Replacing `otro` closes the file of the year before, so a pointer from `base` is
            // good just until the next call for another year not attached here.
            otro = platform::fileExists(ruta) ? platform::Database::open(ruta) : nullptr;
        }
        // On a connection of its own, SQLite calls the opened file "main".
        esquema = QStringLiteral("main");
        return otro.get();
    };
    const auto fecha = [&](int a) -> std::optional<QDate> {
        QString esquema;
        platform::Database* en = base(a, esquema);
        if (!en || !gral)
            return std::nullopt;
        auto q = en->prepare(QStringLiteral("SELECT Fecha FROM %1.%2 WHERE Numero = ? AND COALESCE(Serie, '') = ? LIMIT 1").arg(esquema, *gral));
        if (!q || !q->bind({n, s}) || !q->next())
            return std::nullopt;
        return platform::dateFromDb(q->value(0)).date();
    };
    const auto lleva = [&](int a) {
        QString esquema;
        platform::Database* en = base(a, esquema);
        // A year whose file is absent or cannot be opened has no lines to speak against it, so it
        // passes here, while `fecha` gives no date for it.
        return !en || Lleva_Lineas_Origen(db, Esquema_Origen, Tipo_Origen, Numero_Origen, Serie_Origen, *en, esquema, NForm, n, s);
    };
    // Ano_Destino picks one year from the source's year and date and the two lookups; the link
    // counts just when that year is the one asked about.
    return e.Ano_Destino(Ano_Origen, platform::dateFromDb(Fecha_Origen).date(), fecha, lleva) == Ano;
}

std::optional<std::vector<Linea_Stock>> Lee_Lineas_Stock(platform::Database& db, const QString& esquema,
                                                         const QString& NForm, qint32 n, const QString& s)
{
    const auto det = stockTabla(QStringLiteral("Det"), NForm);
    if (!det)
        return std::nullopt;
    const bool conLote = stockTieneColumna(db, esquema, *det, QStringLiteral("NSerie"));
    const bool conConcepto = stockTieneColumna(db, esquema, *det, QStringLiteral("Concepto"));
    auto q = db.prepare(QStringLiteral("SELECT CBarras, Cantidad, %1, %4, rowid FROM %2.%3 WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                       "ORDER BY rowid")
                            .arg(conLote ? QStringLiteral("NSerie") : QStringLiteral("''"), esquema, *det,
                                 conConcepto ? QStringLiteral("Concepto") : QStringLiteral("''")));
    if (!q || !q->bind({n, s}))
        return std::nullopt;
    std::vector<Linea_Stock> lineas;
    while (q->next()) {
        // A line without a code or with a Null quantity has nothing to move and is skipped; one
        // with a quantity of 0 is kept.
        if (q->isNull(0) || q->text(0).isEmpty() || q->isNull(1))
            continue;
        // The quantity is stored as text and read with its sign; the rowid goes along so that a
        // line can be traced to its stored row.
        lineas.push_back({q->text(0), q->text(2), platform::textValue(q->text(1).trimmed()), q->isNull(3) ? QString() : q->text(3),
                          q->integer(4)});
    }
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return std::nullopt;
    return lineas;
}

namespace {

// Declared ahead because stockLleva and stockOrigenes call each other.
std::optional<std::vector<Lineas_Origen>> stockOrigenes(platform::Database& db,
                                                       const std::vector<std::pair<QString, int>>& esquemas,
                                                       const QString& NForm, qint32 n, const QString& s, int Ano, int hondo);

// A quote or a repair order moves no stock of its own.
bool stockSinStock(const QString& tipo)
{
    return tipo == QLatin1String("Pres") || tipo == QLatin1String("Reps");
}

std::optional<std::vector<Lineas_Origen>> stockLleva(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas,
                                                    const QString& esquema, const QString& tipo, qint32 n, const QString& s,
                                                    int ano, int hondo)
{
    auto propias = Lee_Lineas_Origen(db, esquema, tipo, n, s);
    if (!propias)
        return std::nullopt;
    // A document's own lines are the answer when it has a sign, or when its type is neither a
    // quote nor a repair order. Otherwise its sources answer for it, which can give an empty list.
    // The depth limit ends the recursion if links form a circle; the document reached there gives
    // its own lines.
    if (propias->signo != 0 || !stockSinStock(tipo) || hondo > 16)
        return std::vector<Lineas_Origen> {std::move(*propias)};
    return stockOrigenes(db, esquemas, tipo, n, s, ano, hondo + 1);
}

// Two years run through here that differ by a capital: `Ano` is the year of the document whose
// sources are sought, `ano` the year of the file being searched. Sources come out in the order of
// `esquemas`, then of the source types.
std::optional<std::vector<Lineas_Origen>> stockOrigenes(platform::Database& db,
                                                       const std::vector<std::pair<QString, int>>& esquemas,
                                                       const QString& NForm, qint32 n, const QString& s, int Ano, int hondo)
{
    std::vector<Lineas_Origen> origenes;
    // The SQL condition is a first sieve on Envio; its values must be bound with it, and
    // Nombra_En_Ano makes the final choice.
    const auto [filtro, valores] = Sql_Puede_Nombrar(QStringLiteral("Envio"), NForm, n);
    for (const auto& [esquema, ano] : esquemas) {
        for (const QString& tipo : Tipos_Origen(NForm)) {
            const auto gral = stockTabla(QStringLiteral("Gral"), tipo);
            // A yearly file whose header table lacks Envio holds no links to follow, so that type
            // is passed over and is not an error.
            if (!gral || !stockTieneColumna(db, esquema, *gral, QStringLiteral("Envio")))
                continue;
            struct Fuente {
                qint32 numero;
                QString serie, envio;
                QVariant fecha;
            };
            // The candidates are read to the end and the query released before they are examined,
            // because Nombra_En_Ano and the recursion run queries of their own on this connection.
            std::vector<Fuente> leidas;
            auto q = db.prepare(QStringLiteral("SELECT Numero, Serie, Envio, Fecha FROM %1.%2 WHERE %3").arg(esquema, *gral, filtro));
            if (!q || !q->bind(valores))
                return std::nullopt;
            while (q->next())
                leidas.push_back({qint32(q->integer(0)), q->isNull(1) ? QString() : q->text(1), q->text(2), q->value(3)});
            if (q->lastErrorKind() != platform::DbError::None)
                return std::nullopt;
            q.reset();
            std::vector<std::pair<qint32, QString>> claves;
            for (const Fuente& f : leidas)
                if (Nombra_En_Ano(db, f.envio, NForm, n, s, f.serie, Ano, ano, f.fecha, esquema, tipo, f.numero))
                    claves.emplace_back(f.numero, f.serie);
            for (const auto& [numero, serie] : claves) {
                // Goes on with `ano`, the source's own year, since any further sources are linked
                // to the document of that year.
                auto lineas = stockLleva(db, esquemas, esquema, tipo, numero, serie, ano, hondo);
                // One source that cannot be read voids the whole result: a partial list would look
                // complete and give wrong stock.
                if (!lineas)
                    return std::nullopt;
                for (Lineas_Origen& l : *lineas)
                    origenes.push_back(std::move(l));
            }
        }
    }
    return origenes;
}

} // namespace

// Starts at the document itself, so one that carries a sign gives its own lines, and a quote or
// repair order with sign 0 gives those of its sources.
std::optional<std::vector<Lineas_Origen>> Lineas_Que_Lleva(platform::Database& db,
                                                          const std::vector<std::pair<QString, int>>& esquemas,
                                                          const QString& esquema, const QString& NForm, qint32 n,
                                                          const QString& s, int Ano)
{
    return stockLleva(db, esquemas, esquema, NForm, n, s, Ano, 0);
}

// Starts one step further back: the document's own lines are not read as the answer, and an empty
// list means that no source was found.
std::optional<std::vector<Lineas_Origen>>
Lineas_De_Origenes(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas, const QString& NForm,
                   qint32 n, const QString& s, int Ano)
{
    return stockOrigenes(db, esquemas, NForm, n, s, Ano, 0);
}

} // namespace Universal
