#include "masters/Contadores.h"

#include <QHash>
#include <limits>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"

namespace Contadores {

namespace {

const QString kRecibos = QStringLiteral("Recibos");
const QString kVales = QStringLiteral("Vales");
const QString kMovs = QStringLiteral("Movs");

// Counters kept by code alone: one number whatever the series asked for.
bool porCodigo(const QString& codigo)
{
    return codigo == kRecibos || codigo == kVales || codigo == kMovs;
}

// The rows a counter reads and writes: its code alone, or its code and series.
struct Criterio {
    QString donde;
    QVariantList valores;
};

Criterio criterio(const QString& codigo, const QString& serie)
{
    if (porCodigo(codigo))
        return {QStringLiteral("Nombre_Form = ?"), {codigo}};
    return {QStringLiteral("Nombre_Form = ? AND Serie = ?"), {codigo, serie}};
}

// The stored counter: nullopt when the table cannot be read; `hallado` false without a row.
// Movements read the highest of their rows, so that no number repeats in another series.
struct Lectura {
    bool hallado = false;
    qint32 valor = 0;
};

std::optional<Lectura> lee(platform::Database& db, const QString& codigo, const QString& serie)
{
    const Criterio c = criterio(codigo, serie);
    const QString campo = codigo == kMovs ? QStringLiteral("MAX(Contador) AS Contador, COUNT(*) AS Filas")
                                          : QStringLiteral("Contador");
    // One row at most: read forward, without the editable copy a recordset makes.
    auto q = db.prepare(QStringLiteral("SELECT %1 FROM Contadores WHERE %2").arg(campo, c.donde));
    if (!q || !q->bind(c.valores))
        return std::nullopt;
    const bool fila = q->next();
    if (!fila && (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty()))
        return std::nullopt;
    Lectura l;
    if (codigo == kMovs)
        l.hallado = fila && q->number(1) > 0;
    else
        l.hallado = fila;
    if (l.hallado)
        l.valor = Basico::entero32(q->number(0)).value_or(0);
    return l;
}

bool anade(platform::Database& db, const QString& codigo, const QVariant& serie, qint32 valor)
{
    return db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES (?, ?, ?)"),
                      {codigo, valor, serie});
}

bool escribe(platform::Database& db, const QString& codigo, const QString& serie, qint32 valor)
{
    const Criterio c = criterio(codigo, serie);
    return db.execute(QStringLiteral("UPDATE Contadores SET Contador = ? WHERE %1").arg(c.donde),
                      QVariantList{valor} + c.valores);
}

// Stores a counter whose row may be missing (the row then takes the series given).
bool guarda(platform::Database& db, const Lectura& l, const QString& codigo, const QString& serie,
            qint32 valor)
{
    return l.hallado ? escribe(db, codigo, serie, valor) : anade(db, codigo, serie, valor);
}

qint32 ultimo(platform::Database& db, const QString& Nombre_Form, const QString& Serie)
{
    const auto l = lee(db, Nombre_Form, Serie);
    if (!l)
        return 0;
    if (l->hallado)
        return l->valor;
    // The missing row is added once: looked for again inside the write, in case another till
    // added it meanwhile.
    platform::Transaction t(db);
    const auto otra = lee(db, Nombre_Form, Serie);
    if (!t.ok() || !otra)
        return 0;
    if (otra->hallado)
        return otra->valor;
    const bool sinSerie = Nombre_Form == kRecibos || Nombre_Form == kVales;
    if (anade(db, Nombre_Form, sinSerie ? QVariant() : QVariant(Serie), 0))
        t.commit();
    return 0;
}

// The codes read at start while their counter reads 0 (Actualiza_Nuevos): by counter, the last
// row then read (its row id and code), so that a later start reads only the rows added since. One
// line a counter: its code, the row id and the row's code, tab-separated.
const QString kRevisados = QStringLiteral(".contadores_revisados.ini");

struct Ultima_Leida {
    qint64 fila = 0;
    QString codigo;
    bool operator==(const Ultima_Leida&) const = default;
};
using Revisados = QHash<QString, Ultima_Leida>;

Revisados leeRevisados(const QString& ruta)
{
    Revisados revisados;
    for (const QString& linea : platform::readLines(ruta).value_or(QStringList())) {
        const QStringList c = linea.split(u'\t');
        bool ok = false;
        const qint64 fila = c.size() == 3 ? c[1].toLongLong(&ok) : 0;
        if (ok)
            revisados.insert(c[0], {fila, c[2]});
    }
    return revisados;
}

void grabaRevisados(const QString& ruta, const Revisados& revisados)
{
    QStringList lineas;
    for (auto it = revisados.cbegin(); it != revisados.cend(); ++it)
        lineas << QStringList{it.key(), QString::number(it->fila), it->codigo}.join(u'\t');
    lineas.sort();
    // A record that cannot be written only costs a reading of the codes at the next start.
    platform::writeLines(ruta, lineas);
}

// The last row of a table of "Ventas.mdb"'s layout (row id 0 when empty) with its code in
// `campo`, or nullopt when it cannot be read; with `fila`, that row (row id 0 when missing).
std::optional<Ultima_Leida> ultimaFila(platform::Database& db, const QString& tabla, const QString& campo,
                                       std::optional<qint64> fila = std::nullopt)
{
    const Esquema::Tabla* t = Esquema::Busca(Esquema::Ventas_Actual(), tabla);
    const Esquema::Columna* c = t ? t->columna(campo) : nullptr;
    if (!c)
        return std::nullopt;
    auto q = db.prepare(fila ? QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?").arg(c->nombre, t->nombre)
                             : QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(c->nombre, t->nombre));
    if (!q || (fila && !q->bind({*fila})))
        return std::nullopt;
    if (!q->next())
        return q->lastError().isEmpty() ? std::optional<Ultima_Leida>(Ultima_Leida{}) : std::nullopt;
    return Ultima_Leida{q->integer(0), q->text(1)};
}

} // namespace

qint32 Devuelve_Ultimo(const QString& Nombre_Form, const QString& Serie)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Ultimo(*db, Nombre_Form, Serie) : 0;
}

qint32 Devuelve_Ultimo(platform::Database& db, const QString& Nombre_Form, const QString& Serie)
{
    return ultimo(db, Nombre_Form, Serie);
}

std::vector<qint32> Devuelve_Ultimos(const std::vector<std::pair<QString, QString>>& Pedidos)
{
    auto db = Basico::abreVentas();
    return db ? Devuelve_Ultimos(*db, Pedidos) : std::vector<qint32>(Pedidos.size(), 0);
}

std::vector<qint32> Devuelve_Ultimos(platform::Database& db, const std::vector<std::pair<QString, QString>>& Pedidos)
{
    std::vector<qint32> valores(Pedidos.size(), 0);
    for (size_t i = 0; i < Pedidos.size(); ++i)
        valores[i] = ultimo(db, Pedidos[i].first, Pedidos[i].second);
    return valores;
}

void Actualiza_Contador(qint32 Valor, const QString& Nombre_Form, const QString& Serie)
{
    if (auto db = Basico::abreVentas())
        Actualiza_Contador(*db, Valor, Nombre_Form, Serie);
}

bool Actualiza_Contador(platform::Database& db, qint32 Valor, const QString& Nombre_Form, const QString& Serie)
{
    platform::Transaction t(db);
    const auto l = t.ok() ? lee(db, Nombre_Form, Serie) : std::nullopt;
    return l && guarda(db, *l, Nombre_Form, Serie, Valor) && t.commit();
}

bool Actualiza_Contadores(const std::vector<Valor_Contador>& Valores)
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    platform::Transaction t(*db);
    bool ok = t.ok();
    for (const Valor_Contador& v : Valores)
        ok = ok && Actualiza_Contador(*db, v.Valor, v.Nombre_Form, v.Serie);
    return ok && t.commit();
}

std::optional<qint32> Valor_Tecleado(const QString& Texto)
{
    return Basico::entero32(platform::textValue(Texto));
}

std::optional<qint32> Toma_Siguiente(const QString& Nombre_Form, const QString& Serie,
                                     const std::function<bool(qint32)>& enUso)
{
    auto db = Basico::abreVentas();
    return db ? Toma_Siguiente(*db, Nombre_Form, Serie, enUso) : std::nullopt;
}

std::optional<qint32> Toma_Siguiente(platform::Database& db, const QString& Nombre_Form, const QString& Serie,
                                     const std::function<bool(qint32)>& enUso)
{
    platform::Transaction t(db);
    if (!t.ok())
        return std::nullopt;
    const auto l = lee(db, Nombre_Form, Serie);
    if (!l || l->valor == std::numeric_limits<qint32>::max())
        return std::nullopt;
    qint32 numero = l->valor + 1;
    while (enUso && enUso(numero) && numero < std::numeric_limits<qint32>::max())
        ++numero;
    if (!guarda(db, *l, Nombre_Form, Serie, numero) || !t.commit())
        return std::nullopt;
    return numero;
}

bool Eleva_Contador(qint32 Valor, const QString& Nombre_Form, const QString& Serie)
{
    auto db = Basico::abreVentas();
    return db && Eleva_Contador(*db, Valor, Nombre_Form, Serie);
}

bool Eleva_Contador(platform::Database& db, qint32 Valor, const QString& Nombre_Form, const QString& Serie)
{
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    const auto l = lee(db, Nombre_Form, Serie);
    if (!l)
        return false;
    if (l->hallado && l->valor >= Valor)
        return t.commit();
    return guarda(db, *l, Nombre_Form, Serie, Valor) && t.commit();
}

void Actualiza_Nuevos()
{
    if (auto db = Basico::abreVentas())
        Actualiza_Nuevos(*db);
}

void Actualiza_Nuevos(platform::Database& db)
{
    struct Codigos {
        const char* contador;
        const char* campo;
    };
    static const Codigos pares[] = {
        {"Clientes", "Codigo"},
        {"Arts", "CBarras"},
        {"Proveedores", "Codigo"},
    };
    const QString ruta = Basico::Ruta_Fichero(kRevisados);
    Revisados revisados = leeRevisados(ruta);
    const Revisados antes = revisados;
    for (const Codigos& p : pares) {
        const QString codigo = QString::fromLatin1(p.contador);
        const QString campo = QString::fromLatin1(p.campo);
        if (ultimo(db, codigo, QString()) != 0) {
            revisados.remove(codigo);
            continue;
        }
        // Rows read by an earlier start are not read again: only those added since, while the
        // last row then read is still there as it was (else the table was emptied or put back
        // from a copy, and is read whole).
        const std::optional<Ultima_Leida> ultima = ultimaFila(db, codigo, campo);
        const auto previa = revisados.constFind(codigo);
        std::optional<qint64> desde;
        if (ultima && previa != revisados.cend() && ultima->fila >= previa->fila
            && ultimaFila(db, codigo, campo, previa->fila) == *previa) {
            if (ultima->fila == previa->fila)
                continue;
            desde = previa->fila;
        }
        const double maximo = Basico::Codigo_Mas_Alto(db, codigo, campo, desde).value_or(0);
        const auto valor = Basico::entero32(maximo);
        // The row holds 0 already (ultimo added it when missing): 0 is not written again.
        if (valor && *valor != 0 && Actualiza_Contador(db, *valor, codigo, QString())) {
            revisados.remove(codigo);
            continue;
        }
        if (ultima && ultima->fila > 0)
            revisados.insert(codigo, *ultima);
        else
            revisados.remove(codigo);
    }
    if (revisados != antes)
        grabaRevisados(ruta, revisados);
}

bool Anade_Columna_Serie(platform::Database& db)
{
    return Basico::anadeColumna(db, Esquema::Ventas_Actual(), QStringLiteral("Contadores"), QStringLiteral("Serie"));
}

void Vacia_Series(platform::Database& db)
{
    db.execute(QStringLiteral("UPDATE Contadores SET Serie = ''"));
}

void Asegura_Movs_Vales(platform::Database& db)
{
    if (auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = 'Movs'")); rs && rs->eof())
        db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador) VALUES ('Movs', 0)"));
    if (auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Contadores WHERE Nombre_Form = 'Vales'")); rs && rs->eof())
        db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Vales', 0, '')"));
}

void Serie_Movimientos(platform::Database& db, const QString& Serie_Defecto)
{
    // A row already in that series is not written again (the empty default series at every start).
    db.execute(QStringLiteral("UPDATE Contadores SET Serie = ? WHERE Nombre_Form = 'Movs' AND (Serie = '' OR Serie IS NULL) "
                              "AND Serie IS NOT ?"),
               {Serie_Defecto, Serie_Defecto});
}

} // namespace Contadores
