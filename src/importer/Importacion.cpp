#include "importer/Importacion.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <optional>

#include "foundation/esquema.h"
#include "foundation/numero_tecleado.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "platform/spreadsheet.h"
#include "platform/sql_text.h"

namespace Rorozuz {

namespace {

using platform::sqltext::quoteIdentifier;

constexpr int kRechazosListados = 1000;

// The number of a cell's text: its commas read as points, then its leading number.
double numeroTexto(QString texto)
{
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return platform::textValue(texto);
}

// A number bound as a whole number when it is one, so that it compares and stores as such.
QVariant valorNumero(double n)
{
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9e15)
        return QVariant(qint64(n));
    return QVariant(n);
}

// Whether a fixed value reads as a number as a Spanish system writes one ("1", "-2", "12,5").
bool esNumero(const QString& texto)
{
    bool ok = false;
    QLocale(QLocale::Spanish, QLocale::Spain).toDouble(texto, &ok);
    if (!ok)
        QLocale::c().toDouble(texto, &ok);
    return ok;
}

// Whether the cell holds a formula without the value it gave.
bool sinValor(const platform::SheetRowCells& fila, int columna)
{
    return std::find(fila.formulas.begin(), fila.formulas.end(), columna) != fila.formulas.end();
}

struct Columna_Tabla {
    QString nombre;
    bool numerica = false;   // INTEGER or REAL: a number is stored as a number
    bool entera = false;     // INTEGER: whole numbers only
    int longitud = 0;        // the most characters a text column holds where the layout says; 0: a cell's
    QString importe;         // "coste" or "precio" for an article's cost or price: never below 0
};

// The layout of the program's database file of that name, or nullptr for any other file.
const Esquema::Tablas* esquemaBase(const QString& base)
{
    static const QRegularExpression anual(QStringLiteral("^\\d{4}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    const QString b = base.toLower();
    if (b == QLatin1String("ventas.mdb"))
        return &Esquema::Ventas_Actual();
    if (anual.match(b).hasMatch())
        return &Esquema::Ano_Actual();
    if (b == QLatin1String("cajon.mdb"))
        return &Esquema::Cajon();
    if (b == QLatin1String("nivelesp.mdb"))
        return &Esquema::NivelesP();
    if (b == QLatin1String("cpostal.mdb"))
        return &Esquema::CPostal();
    if (b == QLatin1String("aparatos.mdb"))
        return &Esquema::Aparatos();
    return nullptr;
}

// The characters a declared text type holds, however SQL spells it ("VARCHAR(50)", "NVARCHAR (30)",
// "CHAR(2)", "CHARACTER VARYING(10)", "VARCHAR2(10 CHAR)", "NATIONAL CHARACTER(10)",
// "NCHAR VARYING(5)", "CHARACTER LARGE OBJECT(100)"); 0 for any other type.
int longitudTipo(const QString& tipo)
{
    static const QRegularExpression texto(
        QStringLiteral("^\\s*(?:(?:NATIONAL|NATIVE)\\s+)?(?:VARYING\\s+)?(?:N?VARCHAR2?|N?CHAR(?:ACTER)?|N?TEXT|N?CLOB)"
                       "(?:\\s+VARYING|\\s+LARGE\\s+OBJECT)?\\s*\\(\\s*(\\d{1,9})"
                       "(?:\\s+(?:CHAR|CHARACTERS|BYTE|OCTETS))?\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = texto.match(tipo);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The tables of articles of the program's own files, whose costs and prices are never negative.
bool tablaArticulos(const Esquema::Tablas* esquema, const QString& tabla)
{
    return esquema == &Esquema::Ventas_Actual()
        && (tabla.compare(QLatin1String("Arts"), Qt::CaseInsensitive) == 0
            || tabla.compare(QLatin1String("ArtsExt"), Qt::CaseInsensitive) == 0);
}

// What a field of the configuration is in the table. Text lengths from the program's layout for
// its own files (they declare none), else as the file declares them.
std::map<QString, Columna_Tabla> columnasTabla(platform::Database& db, const QString& tabla)
{
    std::map<QString, Columna_Tabla> columnas;
    const Esquema::Tablas* esquema = esquemaBase(QFileInfo(db.path()).fileName());
    const Esquema::Tabla* disenio = esquema ? Esquema::Busca(*esquema, tabla) : nullptr;
    const bool articulos = tablaArticulos(esquema, tabla);
    auto q = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    if (!q || !q->bind({tabla}))
        return columnas;
    while (q->next()) {
        const QString tipo = q->text(1).toUpper();
        Columna_Tabla c;
        c.nombre = q->text(0);
        c.entera = tipo.contains(QLatin1String("INT"));
        c.numerica = c.entera || tipo.contains(QLatin1String("REAL")) || tipo.contains(QLatin1String("FLOA"))
            || tipo.contains(QLatin1String("DOUB"));
        const Esquema::Columna* columna = disenio ? disenio->columna(c.nombre) : nullptr;
        c.longitud = columna ? longitudTipo(columna->tipo) : 0;
        if (c.longitud == 0)
            c.longitud = longitudTipo(tipo);
        if (articulos && c.numerica && c.nombre.startsWith(QLatin1String("PUC"), Qt::CaseInsensitive))
            c.importe = QStringLiteral("coste");
        else if (articulos && c.numerica && c.nombre.startsWith(QLatin1String("PVP"), Qt::CaseInsensitive))
            c.importe = QStringLiteral("precio");
        columnas[c.nombre.toLower()] = c;
    }
    return columnas;
}

std::function<void()>& trasTanda()
{
    static std::function<void()> f;
    return f;
}

QString numeroMostrado(double n)
{
    QString t = QString::number(n, 'g', 15);
    t.replace(u'.', u',');
    return t.replace(u'e', u'E');
}

// The highest number a numbered field holds: numbers as their whole part, texts as their
// leading number rounded; 0 for an empty table.
bool maximoCampo(platform::Database& db, const QString& tabla, const QString& campo, qint64& maximo)
{
    maximo = 0;
    const QString c = quoteIdentifier(campo), t = quoteIdentifier(tabla);
    const QVariant numeros = db.scalar(QStringLiteral("SELECT max(%1) FROM %2 WHERE typeof(%1) IN ('integer', 'real')").arg(c, t));
    if (db.lastErrorKind() != platform::DbError::None)
        return false;
    if (numeros.isValid())
        maximo = std::max<qint64>(maximo, qint64(std::trunc(numeros.toDouble())));
    auto q = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE typeof(%1) = 'text'").arg(c, t));
    if (!q)
        return false;
    while (q->next())
        maximo = std::max<qint64>(maximo, qint64(std::nearbyint(platform::textValue(q->text(0)))));
    return q->lastError().isEmpty();
}

struct Fijo {
    QString columna;       // lower case, a key of the record's values
    int copia = -1;        // the field whose value it copies, or -1
    QVariant numero;       // else the number it writes
};

class Ejecucion {
public:
    Ejecucion(platform::Database& db, const QString& tabla, const Configuracion& conf)
        : m_db(db), m_tabla(tabla), m_conf(conf)
    {
    }

    bool prepara(QString& error);
    // The highest number of each numbered field as stored now.
    bool leeMaximos(QString& error);
    // Takes the matched cells of a row, each checked against its field: false when any cell
    // cannot be stored (`rechazos` gets a line for each).
    bool lee(const platform::SheetRowCells& fila, QStringList& rechazos);
    // Writes the row last taken: false when the database refused it (`rechazo` says why).
    bool fila(QString& rechazo, bool& anadido);
    // Without triggers on the table a stored record's column that keeps its value is not
    // written again (a trigger may watch a column being written).
    void sinDisparadores(bool sin) { m_sinDisparadores = sin; }
    // The numbers given so far, kept before a row and put back when the row is undone.
    void guarda() { m_guardados = m_maximos; }
    void restaura() { m_maximos = m_guardados; }

private:
    platform::Query* busqueda(const std::vector<int>& claves);
    platform::Database& m_db;
    QString m_tabla;
    const Configuracion& m_conf;
    std::vector<QString> m_valores;        // each text field's cell text
    std::vector<char> m_llenos;            // whether each field's cell shows something
    std::vector<double> m_numeros;         // each number field's value (0 for an empty cell)
    std::map<QString, Columna_Tabla> m_columnas;
    std::vector<QString> m_nombres;        // lower-case column of each field
    std::vector<const Columna_Tabla*> m_columnaCampo;   // and what it is
    std::vector<qint64> m_maximos;
    std::vector<qint64> m_guardados;
    std::vector<Fijo> m_fijos;
    QStringList m_leidas;                  // the columns the search reads (every field's)
    // The record's columns (lower case): those the search reads, then the fixed values' others;
    // each field's and each fixed value's place among them.
    std::vector<QString> m_columnasRegistro;
    std::vector<int> m_registroCampo;
    std::vector<int> m_registroFijo;
    // The record of the row being written: its values, those known (read or written), those written.
    std::vector<QVariant> m_registro;
    std::vector<char> m_conocido;
    std::vector<char> m_escrita;
    std::map<QString, std::unique_ptr<platform::Query>> m_busquedas;
    // By the record's columns they write (a character each), "+" before them for an insert.
    std::map<QString, std::unique_ptr<platform::Query>> m_escrituras;
    bool m_sinDisparadores = false;
    std::optional<qint64> m_rowidLeido;   // the last record when the numbers were read
};

bool Ejecucion::prepara(QString& error)
{
    m_columnas = columnasTabla(m_db, m_tabla);
    m_maximos.assign(m_conf.Campos.size(), 0);
    for (size_t i = 0; i < m_conf.Campos.size(); ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        m_nombres.push_back(campo.Nombre_Campo.toLower());
        m_columnaCampo.push_back(&m_columnas[m_nombres.back()]);
        if (std::find(m_leidas.begin(), m_leidas.end(), m_nombres.back()) == m_leidas.end())
            m_leidas << m_nombres.back();
    }
    for (const QString& linea : m_conf.Fijos) {
        const qsizetype igual = linea.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        Fijo fijo;
        fijo.columna = linea.left(igual).trimmed().toLower();
        const QString valor = linea.mid(igual + 1).trimmed();
        for (size_t i = 0; i < m_conf.Campos.size() && fijo.copia < 0; ++i)
            if (m_conf.Campos[i].Nombre_Campo == valor)
                fijo.copia = int(i);
        if (fijo.copia < 0) {
            if (!esNumero(valor))
                continue;
            fijo.numero = valorNumero(numeroTexto(valor));
        }
        m_fijos.push_back(fijo);
    }
    m_columnasRegistro.assign(m_leidas.begin(), m_leidas.end());
    auto lugar = [this](const QString& columna) {
        const auto en = std::find(m_columnasRegistro.begin(), m_columnasRegistro.end(), columna);
        if (en != m_columnasRegistro.end())
            return int(en - m_columnasRegistro.begin());
        m_columnasRegistro.push_back(columna);
        return int(m_columnasRegistro.size()) - 1;
    };
    for (const QString& nombre : m_nombres)
        m_registroCampo.push_back(lugar(nombre));
    for (const Fijo& fijo : m_fijos)
        m_registroFijo.push_back(lugar(fijo.columna));
    return true;
}

bool Ejecucion::leeMaximos(QString& error)
{
    const QString t = quoteIdentifier(m_tabla);
    const QVariant ultimo = m_db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(t));
    bool bien = m_db.lastErrorKind() == platform::DbError::None;
    for (size_t i = 0; bien && i < m_conf.Campos.size(); ++i) {
        if (m_conf.Campos[i].Tipo != 0)
            continue;
        if (!m_rowidLeido) {
            bien = maximoCampo(m_db, m_tabla, m_conf.Campos[i].Nombre_Campo, m_maximos[i]);
            continue;
        }
        // Read again: only the records added since (by this run or another till).
        auto q = m_db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ?").arg(quoteIdentifier(m_conf.Campos[i].Nombre_Campo), t));
        bien = q && q->bind({*m_rowidLeido});
        while (bien && q->next()) {
            const QVariant v = q->value(0);
            const double n = v.typeId() == QMetaType::QString ? std::nearbyint(platform::textValue(v.toString())) : std::trunc(v.toDouble());
            if (!v.isNull() && std::isfinite(n))
                m_maximos[i] = std::max<qint64>(m_maximos[i], qint64(n));
        }
        bien = bien && q->lastError().isEmpty();
    }
    if (!bien) {
        error = m_db.lastError();
        return false;
    }
    m_rowidLeido = ultimo.isValid() ? ultimo.toLongLong() : 0;
    return true;
}

platform::Query* Ejecucion::busqueda(const std::vector<int>& claves)
{
    QString marca;
    for (int i : claves)
        marca += QChar(char16_t(i + 1));
    auto& q = m_busquedas[marca];
    if (!q) {
        QStringList leidas {QStringLiteral("rowid")};
        for (const QString& c : std::as_const(m_leidas))
            leidas << quoteIdentifier(c);
        QStringList condicion;
        for (int i : claves)
            condicion << quoteIdentifier(m_conf.Campos[size_t(i)].Nombre_Campo) + QStringLiteral(" = ?");
        q = m_db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                             .arg(leidas.join(QStringLiteral(", ")), quoteIdentifier(m_tabla),
                                  condicion.join(QStringLiteral(" AND "))));
    }
    return q.get();
}

bool Ejecucion::lee(const platform::SheetRowCells& fila, QStringList& rechazos)
{
    const size_t n = m_conf.Campos.size();
    m_valores.assign(n, QString());
    m_llenos.assign(n, 0);
    m_numeros.assign(n, 0.0);
    bool bien = true;
    for (size_t i = 0; i < n; ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        if (campo.Columna == -1)
            continue;
        // A number for a number field is taken as it is: its text is never empty.
        const bool celdaNumero = campo.Tipo != 1 && !fila.isError(campo.Columna)
            && fila.cell(campo.Columna).typeId() == QMetaType::Double;
        const QString texto = celdaNumero ? QString() : Devuelve_Celda(fila, campo.Columna);
        m_valores[i] = texto;
        m_llenos[i] = celdaNumero || !texto.isEmpty();
        const Columna_Tabla& columna = *m_columnaCampo[i];
        const platform::SheetCell* celda = fila.find(campo.Columna);
        QString motivo;
        if (sinValor(fila, campo.Columna)) {
            motivo = QStringLiteral("tiene una fórmula sin su valor: el libro se guardó sin calcularla (ábralo en su "
                                    "programa de hojas de cálculo y guárdelo de nuevo)");
        } else if (fila.isError(campo.Columna)) {
            motivo = QStringLiteral("no tiene un valor sino un error (%1)").arg(texto);
        } else if (campo.Tipo != 1 && celda && celda->boolean) {
            motivo = QStringLiteral("no tiene un número sino un valor lógico (%1)")
                         .arg(celda->value.toDouble() != 0 ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO"));
        } else if (campo.Tipo != 1 && celda && celda->date) {
            motivo = QStringLiteral("no tiene un número sino una fecha (%1)").arg(fila.text(campo.Columna));
        } else if (campo.Tipo == 1) {
            if (columna.longitud > 0 && texto.size() > columna.longitud)
                motivo = QStringLiteral("tiene un texto de %1 caracteres y el campo admite %2").arg(texto.size()).arg(columna.longitud);
        } else if (m_llenos[i]) {
            const QVariant valor = fila.cell(campo.Columna);
            std::optional<double> numero;
            if (valor.typeId() == QMetaType::Double)
                numero = valor.toDouble();
            else
                numero = Basico::Lee_Numero_Tecleado(texto);
            if (!numero)
                motivo = QStringLiteral("no tiene un número sino el texto «%1»").arg(texto.left(40));
            else if (columna.entera && (*numero != std::trunc(*numero) || std::fabs(*numero) > 2147483647.0))
                motivo = QStringLiteral("tiene %1, que no es un número entero de -2.147.483.647 a 2.147.483.647")
                             .arg(numeroMostrado(*numero));
            else if (!columna.entera && !Basico::Importe_Valido(*numero, false))
                motivo = QStringLiteral("tiene %1, fuera de -999.999,99 a 999.999,99").arg(numeroMostrado(*numero));
            else if (!columna.importe.isEmpty() && campo.Sustituye == 1 && *numero < 0)
                motivo = QStringLiteral("tiene un %1 negativo (%2)").arg(columna.importe, numeroMostrado(*numero));
            else
                m_numeros[i] = *numero;
        }
        if (!motivo.isEmpty()) {
            rechazos << QStringLiteral("El registro %1 no fue importado: la celda %2 (campo %3) %4.")
                            .arg(fila.row)
                            .arg(platform::sheetCellReference(fila.row, campo.Columna), campo.Titulo, motivo);
            bien = false;
        }
    }
    return bien;
}

bool Ejecucion::fila(QString& rechazo, bool& anadido)
{
    const size_t n = m_conf.Campos.size();
    const std::vector<QString>& valores = m_valores;

    // The record: found by the key cells that hold something; a row without any is always new.
    std::vector<int> claves;
    QVariantList parametros;
    for (size_t i = 0; i < n; ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        if (campo.Clave != 1 || !m_llenos[i])
            continue;
        claves.push_back(int(i));
        parametros << (campo.Tipo == 1 ? QVariant(valores[i]) : valorNumero(m_numeros[i]));
    }
    qint64 rowid = 0;
    const size_t lugares = m_columnasRegistro.size();
    m_registro.assign(lugares, QVariant());
    m_conocido.assign(lugares, 0);
    m_escrita.assign(lugares, 0);
    if (!claves.empty()) {
        platform::Query* q = busqueda(claves);
        if (!q || !q->bind(parametros)) {
            rechazo = q ? q->lastError() : m_db.lastError();
            return false;
        }
        if (q->next()) {
            rowid = q->integer(0);
            for (qsizetype c = 0; c < m_leidas.size(); ++c) {
                m_registro[size_t(c)] = q->value(int(c) + 1);
                m_conocido[size_t(c)] = 1;
            }
        } else if (!q->lastError().isEmpty()) {
            rechazo = q->lastError();
            return false;
        }
        q->reset();
    }
    anadido = rowid == 0;

    std::vector<int> escritas;   // the record's columns written, in order
    auto escribe = [&](int columna, const QVariant& valor) {
        const QVariant& guardado = m_registro[size_t(columna)];
        const bool igual = m_sinDisparadores && !anadido && m_conocido[size_t(columna)]
            && guardado.typeId() == valor.typeId() && guardado == valor;
        if (!igual && !m_escrita[size_t(columna)]) {
            m_escrita[size_t(columna)] = 1;
            escritas.push_back(columna);
        }
        m_registro[size_t(columna)] = valor;
        m_conocido[size_t(columna)] = 1;
    };
    for (size_t i = 0; i < n; ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        const int columna = m_registroCampo[i];
        if (campo.Tipo == 0) {
            if (anadido) {
                ++m_maximos[i];
                const bool numerica = m_columnaCampo[i]->numerica;
                escribe(columna, numerica ? QVariant(m_maximos[i]) : QVariant(QString::number(m_maximos[i])));
            }
        } else if (campo.Tipo == 1) {
            escribe(columna, valores[i].isEmpty() ? QStringLiteral(" ") : valores[i]);
        } else if (campo.Sustituye == 1) {
            escribe(columna, valorNumero(m_numeros[i]));
        } else {
            const QVariant actual = m_registro[size_t(columna)];
            if (actual.isValid()) {
                const double base = actual.typeId() == QMetaType::QString ? platform::textValue(actual.toString())
                                                                          : actual.toDouble();
                const double suma = base + m_numeros[i];
                const QString& importe = m_columnaCampo[i]->importe;
                if (!importe.isEmpty() && !Basico::Importe_Valido(suma, true)) {
                    rechazo = QStringLiteral("el %1 (campo %2) quedaría en %3, fuera de 0 a 999.999,99")
                                  .arg(importe, campo.Titulo, numeroMostrado(suma));
                    return false;
                }
                escribe(columna, valorNumero(suma));
            } else if (!anadido) {
                escribe(columna, QVariant());
            }
        }
    }
    for (size_t f = 0; f < m_fijos.size(); ++f) {
        const Fijo& fijo = m_fijos[f];
        escribe(m_registroFijo[f],
                fijo.copia >= 0 ? QVariant(m_registro[size_t(m_registroCampo[size_t(fijo.copia)])]) : fijo.numero);
    }

    QVariantList datos;
    QString clave = anadido ? QStringLiteral("+") : QString();
    for (int c : escritas) {
        clave += QChar(char16_t(c + 1));
        datos << m_registro[size_t(c)];
    }
    if (!anadido && escritas.empty())
        return true;
    if (!anadido)
        datos << rowid;
    auto& escritura = m_escrituras[clave];
    if (!escritura) {
        QStringList columnas;
        for (int c : escritas)
            columnas << quoteIdentifier(m_columnasRegistro[size_t(c)]);
        QString sql;
        if (anadido && columnas.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_tabla));
        else if (anadido)
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(m_tabla), columnas.join(QStringLiteral(", ")),
                           QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        else
            sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                      .arg(quoteIdentifier(m_tabla), columnas.join(QStringLiteral(" = ?, ")));
        escritura = m_db.prepare(sql);
    }
    if (!escritura) {
        rechazo = m_db.lastError();
        return false;
    }
    if (!escritura->exec(datos)) {
        rechazo = escritura->lastError();
        return false;
    }
    return true;
}

// Whether the table has triggers (on the file or on the connection), or nullopt when it cannot
// be read.
std::optional<bool> tieneDisparadores(platform::Database& db, const QString& tabla)
{
    const QVariant hay = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'trigger' "
                                                  "AND tbl_name = ? COLLATE NOCASE UNION ALL SELECT 1 FROM "
                                                  "temp.sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE)"),
                                   {tabla, tabla});
    if (db.lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    return hay.toInt() != 0;
}

} // namespace

void Prepara_Importacion(Configuracion& conf, const std::vector<std::pair<QString, QString>>& correspondencias)
{
    for (Campo_Importacion& campo : conf.Campos)
        campo.Columna = -1;
    for (const auto& [campo, columna] : correspondencias) {
        const qint64 numero = std::llround(platform::textValue(campo));
        if (numero >= 1 && numero <= qint64(conf.Campos.size()))
            conf.Campos[size_t(numero - 1)].Columna = int(std::llround(platform::textValue(columna.mid(4))));
    }
}

int Devuelve_Ultima_Columna(const Configuracion& conf)
{
    int ultima = 1;
    for (const Campo_Importacion& campo : conf.Campos)
        ultima = std::max(ultima, campo.Columna);
    return ultima;
}

bool Hay_Datos_En_Fila(const platform::SheetCells& hoja, int fila, int ultima)
{
    for (int c = 1; c <= ultima; ++c)
        if (!Devuelve_Celda(hoja, fila, c).isEmpty())
            return true;
    return false;
}

bool Hay_Datos_En_Fila(const platform::SheetRowCells& fila, int ultima)
{
    // A number's text is never empty; a formula without its value is there to be named.
    for (const platform::SheetCell& celda : fila.cells)
        if (celda.column <= ultima
            && (celda.value.typeId() == QMetaType::Double || !Devuelve_Celda(fila, celda.column).isEmpty()))
            return true;
    return std::any_of(fila.formulas.begin(), fila.formulas.end(), [ultima](int c) { return c <= ultima; });
}

Resultado_Importacion Importa_Datos(platform::Database& db, const QString& Tabla, const Configuracion& confEntrada,
                                    platform::SheetRows& hoja, const Avance_Importacion& avance)
{
    Resultado_Importacion r;
    Configuracion conf = confEntrada;
    QString tabla = Tabla;
    const QString base = QFileInfo(db.path()).fileName();
    if (!Comprueba_Tabla(db, base, tabla, conf)) {
        r.Error = QStringLiteral("La tabla o sus campos no son los de la configuración.");
        return r;
    }
    // What a run stopped part-way keeps: the commits made before, named.
    auto guardado = [&]() {
        if (r.Ultima_Guardada == 0)
            return QStringLiteral("No se ha importado nada.");
        return QStringLiteral("Quedan importadas las filas hasta la %1 (%2 registros añadidos y %3 modificados); las "
                              "siguientes no se han importado.")
            .arg(r.Ultima_Guardada)
            .arg(r.Anadidos)
            .arg(r.Modificados);
    };
    auto falla = [&](const QString& error) {
        r.Error = error;
        platform::aviso(QStringLiteral("No se pudo importar en la tabla %1 de la base de datos %2: %3\n%4")
                            .arg(tabla, base, error, guardado()));
        return r;
    };
    Ejecucion ejecucion(db, tabla, conf);
    QString error;
    if (!ejecucion.prepara(error))
        return falla(error);
    const std::optional<bool> disparadores = tieneDisparadores(db, tabla);
    if (!disparadores)
        return falla(db.lastError());
    ejecucion.sinDisparadores(!*disparadores);

    const int ultima = Devuelve_Ultima_Columna(conf);
    // The rows with data of the sheet in order, up to the run of empty rows that ends it, each
    // told to `avance` first; false when the caller stopped it.
    auto recorre = [&](Fase fase, const std::function<bool(const platform::SheetRowCells&)>& cada) {
        int anterior = 0;
        platform::SheetRowCells fila;
        while (hoja.next(fila)) {
            if (!Hay_Datos_En_Fila(fila, ultima))
                continue;
            if (fila.row - anterior - 1 > kFilasVaciasFin)
                break;
            anterior = fila.row;
            r.Ultima_Fila = fila.row;
            if (avance && !avance(fila.row, fase))
                return false;
            if (!cada(fila))
                break;
        }
        return true;
    };
    auto vacio = [&](const platform::SheetRowCells& fila) -> const Campo_Importacion* {
        for (const Campo_Importacion& campo : conf.Campos)
            if (campo.Columna != -1 && campo.Requerido == 1 && Devuelve_Celda(fila, campo.Columna).isEmpty()
                && !sinValor(fila, campo.Columna))
                return &campo;
        return nullptr;
    };
    auto interrumpida = [&]() {
        r.Cancelada = true;
        r.Error = QStringLiteral("Importación interrumpida.");
        if (r.Ultima_Guardada > 0)
            platform::aviso(r.Error + u' ' + guardado());
        return r;
    };

    // First every cell is checked against its field, nothing written: a cell its field cannot
    // hold imports nothing (the rest is only checked, to list it).
    QStringList rechazos;
    int celdasRechazadas = 0;
    if (!recorre(Fase::Comprobando, [&](const platform::SheetRowCells& fila) {
            QStringList estaFila;
            if (!vacio(fila) && !ejecucion.lee(fila, estaFila)) {
                celdasRechazadas += int(estaFila.size());
                for (const QString& linea : std::as_const(estaFila))
                    if (rechazos.size() < kRechazosListados)
                        rechazos << linea;
            }
            return true;
        }))
        return interrumpida();
    if (!hoja.error().isEmpty()) {
        r.Error = hoja.error();
        platform::aviso(r.Error + QStringLiteral("\nNo se ha importado nada."));
        return r;
    }
    if (celdasRechazadas > 0) {
        r.Errores = rechazos;
        if (celdasRechazadas > rechazos.size())
            r.Errores << (celdasRechazadas - rechazos.size() == 1
                              ? QStringLiteral("(y 1 celda más)")
                              : QStringLiteral("(y %1 celdas más)").arg(celdasRechazadas - rechazos.size()));
        r.Error = celdasRechazadas == 1
                      ? QStringLiteral("No se ha importado nada: hay 1 celda del libro que no vale para su campo. Revise "
                                       "la lista, corrija el libro y vuelva a importar.")
                      : QStringLiteral("No se ha importado nada: hay %1 celdas del libro que no valen para su campo. "
                                       "Revise la lista, corrija el libro y vuelva a importar.")
                            .arg(celdasRechazadas);
        platform::aviso(r.Error);
        return r;
    }
    if (!hoja.restart())
        return falla(hoja.error());

    // Then the rows are written in short commits (Database::bulkCommitMs, sooner when a till
    // waits): between them the tills work.
    const platform::BulkWriteCache cache(db);
    int registrosNoListados = 0;
    auto registroNoImportado = [&](const QString& linea) {
        if (r.Errores.size() < kRechazosListados)
            r.Errores << linea;
        else
            ++registrosNoListados;
    };
    std::optional<platform::Transaction> tanda;
    QElapsedTimer relojTanda;
    int filasTanda = 0, anadidos = 0, modificados = 0, ultimaTanda = 0;
    QVariant version;   // the file's version after the last commit: another till wrote when it differs
    auto cierraTanda = [&]() {
        if (!tanda)
            return true;
        // (read while the file is held: a till that writes the moment it is let go changes it)
        const QVariant antes = db.scalar(QStringLiteral("PRAGMA data_version"));
        if (!antes.isValid() || !tanda->commit())
            return false;
        tanda.reset();
        r.Anadidos += anadidos;
        r.Modificados += modificados;
        r.Ultima_Guardada = ultimaTanda;
        anadidos = modificados = filasTanda = 0;
        version = antes;
        if (trasTanda())
            trasTanda()();
        return true;
    };
    QString fallo;
    const auto escribe = [&](const platform::SheetRowCells& fila) {
        if (!tanda) {
            // After a commit, the tills waiting meanwhile take the file first.
            if (relojTanda.isValid())
                platform::Database::letWaitersIn();
            tanda.emplace(db);
            relojTanda.start();   // the time the file is held, not the wait for it
            // The numbers go on from the highest stored, read again when another till wrote.
            const QVariant ahora = tanda->ok() ? db.scalar(QStringLiteral("PRAGMA data_version")) : QVariant();
            if (!tanda->ok() || !ahora.isValid() || ((!version.isValid() || ahora != version) && !ejecucion.leeMaximos(fallo))) {
                if (fallo.isEmpty())
                    fallo = db.lastError();
                return false;
            }
            version = ahora;
        }
        ++filasTanda;
        ultimaTanda = fila.row;
        if (const Campo_Importacion* campo = vacio(fila)) {
            registroNoImportado(QStringLiteral("El registro %1 no fue importado porque el campo %2 estaba vacío.")
                                    .arg(fila.row)
                                    .arg(campo->Titulo));
            return true;
        }
        QStringList estaFila;
        if (!ejecucion.lee(fila, estaFila)) {
            // Checked before: the workbook changed since.
            fallo = QStringLiteral("el libro ha cambiado mientras se importaba (%1)").arg(estaFila.value(0));
            return false;
        }
        // A row is one write, which the engine undoes alone when it refuses it. A trigger may
        // make it several, so then each row has a savepoint of its own.
        std::optional<platform::Transaction> registro;
        if (*disparadores)
            registro.emplace(db);
        ejecucion.guarda();
        QString rechazo;
        bool anadido = false;
        if (registro && !registro->ok()) {
            rechazo = db.lastError();
        } else if (ejecucion.fila(rechazo, anadido)) {
            if (!registro || registro->commit()) {
                ++(anadido ? anadidos : modificados);
                return true;
            }
            rechazo = db.lastError();
        }
        const bool almacen = db.lastFailureIsStorage();
        if (registro)
            registro->rollback();
        ejecucion.restaura();
        // A refusal that ended the whole transaction (ON CONFLICT ROLLBACK), or a failure of the
        // file or the disk, leaves no run to go on.
        if (!db.inTransaction() || almacen) {
            fallo = rechazo.trimmed();
            return false;
        }
        registroNoImportado(QStringLiteral("El registro %1 no fue importado: %2").arg(fila.row).arg(rechazo.trimmed()));
        return true;
    };
    const bool seguida = recorre(Fase::Escribiendo, [&](const platform::SheetRowCells& fila) {
        if (!escribe(fila))
            return false;
        // A full commit ends before the next row is told: the tills have the file meanwhile.
        if (filasTanda >= platform::Database::kBulkCommitRows
            && platform::Database::bulkCommitDue(relojTanda.elapsed())
            && !cierraTanda()) {
            fallo = db.lastError();
            return false;
        }
        return true;
    });
    if (!seguida) {
        tanda.reset();
        return interrumpida();
    }
    if (!fallo.isEmpty() || !hoja.error().isEmpty()) {
        tanda.reset();
        return falla(fallo.isEmpty() ? hoja.error() : fallo);
    }
    if (!cierraTanda()) {
        const QString error = db.lastError();
        tanda.reset();
        return falla(error);
    }
    if (registrosNoListados > 0)
        r.Errores << (registrosNoListados == 1
                          ? QStringLiteral("(y 1 registro más no fue importado)")
                          : QStringLiteral("(y %1 registros más no fueron importados)").arg(registrosNoListados));
    r.Hecha = true;
    return r;
}

Resultado_Importacion Importa_Datos(platform::Database& db, const QString& Tabla, const Configuracion& conf,
                                    const platform::SheetCells& hoja, const Avance_Importacion& avance)
{
    const auto filas = hoja.rows();
    return Importa_Datos(db, Tabla, conf, *filas, avance);
}

Resultado_Importacion Importa_Datos(const QString& Ruta_Libro, const QString& Ruta_Base, const QString& Tabla,
                                    const Configuracion& conf, const Avance_Importacion& avance)
{
    Resultado_Importacion r;
    try {
        platform::SheetReader hoja(Ruta_Libro, std::max(1, Devuelve_Ultima_Columna(conf)));
        if (!hoja.ok()) {
            r.Error = hoja.error();
            platform::aviso(r.Error + QStringLiteral("\nNo se ha importado nada."));
            return r;
        }
        QString error;
        const auto db = platform::Database::open(Ruta_Base, &error);
        if (!db) {
            r.Error = error;
            platform::aviso(QStringLiteral("No se puede abrir la base de datos %1: %2\nNo se ha importado nada.")
                                .arg(QFileInfo(Ruta_Base).fileName(), error));
            return r;
        }
        return Importa_Datos(*db, Tabla, conf, hoja, avance);
    } catch (const std::bad_alloc&) {   // the write is undone with its transaction
        r.Error = QStringLiteral("No hay memoria suficiente para importar el libro.");
        platform::aviso(r.Error + QStringLiteral("\nNo se ha importado nada."));
        return r;
    }
}

void Tras_Tanda_En_Pruebas(std::function<void()> f)
{
    trasTanda() = std::move(f);
}

void Mensaje_Final(const Resultado_Importacion& r)
{
    if (r.Errores.isEmpty())
        platform::msgBox(QStringLiteral("La importación concluyó sin errores."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information, QStringLiteral("Atención"));
    else
        platform::msgBox(QStringLiteral("La importación concluyó, habiéndose producido algunos errores. Revise éstos."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención "));
}

} // namespace Rorozuz
