#include "importer/Importacion.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/query.h"
#include "platform/spreadsheet.h"
#include "platform/sql_text.h"

namespace Rorozuz {

namespace {

using platform::sqltext::quoteIdentifier;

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

struct Columna_Tabla {
    QString nombre;
    bool numerica = false;   // INTEGER or REAL: a number is stored as a number
};

// What a field of the configuration is in the table.
std::map<QString, Columna_Tabla> columnasTabla(platform::Database& db, const QString& tabla)
{
    std::map<QString, Columna_Tabla> columnas;
    auto q = db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    if (!q || !q->bind({tabla}))
        return columnas;
    while (q->next()) {
        const QString tipo = q->text(1).toUpper();
        const bool numerica = tipo.contains(QLatin1String("INT")) || tipo.contains(QLatin1String("REAL"))
            || tipo.contains(QLatin1String("FLOA")) || tipo.contains(QLatin1String("DOUB"));
        columnas[q->text(0).toLower()] = {q->text(0), numerica};
    }
    return columnas;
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
    Ejecucion(platform::Database& db, const QString& tabla, const Configuracion& conf, const platform::SheetCells& hoja)
        : m_db(db), m_tabla(tabla), m_conf(conf), m_hoja(hoja)
    {
    }

    bool prepara(QString& error);
    // Writes one row with data: false when the database refused it (`rechazo` says why).
    bool fila(int numero, QString& rechazo, bool& anadido);
    // The numbers given so far, kept before a row and put back when the row is undone.
    void guarda() { m_guardados = m_maximos; }
    void restaura() { m_maximos = m_guardados; }

private:
    platform::Query* busqueda(const std::vector<int>& claves);
    platform::Database& m_db;
    QString m_tabla;
    const Configuracion& m_conf;
    const platform::SheetCells& m_hoja;
    std::map<QString, Columna_Tabla> m_columnas;
    std::vector<QString> m_nombres;        // lower-case column of each field
    std::vector<qint64> m_maximos;
    std::vector<qint64> m_guardados;
    std::vector<Fijo> m_fijos;
    QStringList m_leidas;                  // the columns the search reads (every field's)
    std::map<QString, std::unique_ptr<platform::Query>> m_busquedas;
    std::map<QString, std::unique_ptr<platform::Query>> m_escrituras;   // by their statement
};

bool Ejecucion::prepara(QString& error)
{
    m_columnas = columnasTabla(m_db, m_tabla);
    m_maximos.assign(m_conf.Campos.size(), 0);
    for (size_t i = 0; i < m_conf.Campos.size(); ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        m_nombres.push_back(campo.Nombre_Campo.toLower());
        if (std::find(m_leidas.begin(), m_leidas.end(), m_nombres.back()) == m_leidas.end())
            m_leidas << m_nombres.back();
        if (campo.Tipo == 0 && !maximoCampo(m_db, m_tabla, campo.Nombre_Campo, m_maximos[i])) {
            error = m_db.lastError();
            return false;
        }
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
    return true;
}

platform::Query* Ejecucion::busqueda(const std::vector<int>& claves)
{
    QString marca;
    for (int i : claves)
        marca += QString::number(i) + QLatin1Char(',');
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

bool Ejecucion::fila(int numero, QString& rechazo, bool& anadido)
{
    const size_t n = m_conf.Campos.size();
    std::vector<QString> valores(n);
    for (size_t i = 0; i < n; ++i)
        if (m_conf.Campos[i].Columna != -1)
            valores[i] = Devuelve_Celda(m_hoja, numero, m_conf.Campos[i].Columna);

    // The record: found by the key cells that hold something; a row without any is always new.
    std::vector<int> claves;
    QVariantList parametros;
    for (size_t i = 0; i < n; ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        if (campo.Clave != 1 || valores[i].isEmpty())
            continue;
        claves.push_back(int(i));
        parametros << (campo.Tipo == 1 ? QVariant(valores[i]) : valorNumero(numeroTexto(valores[i])));
    }
    qint64 rowid = 0;
    QHash<QString, QVariant> registro;   // the record's values by lower-case column
    if (!claves.empty()) {
        platform::Query* q = busqueda(claves);
        if (!q || !q->bind(parametros)) {
            rechazo = q ? q->lastError() : m_db.lastError();
            return false;
        }
        if (q->next()) {
            rowid = q->integer(0);
            for (qsizetype c = 0; c < m_leidas.size(); ++c)
                registro.insert(m_leidas.at(c), q->value(int(c) + 1));
        } else if (!q->lastError().isEmpty()) {
            rechazo = q->lastError();
            return false;
        }
        q->reset();
    }
    anadido = rowid == 0;

    std::vector<QString> escritas;   // columns written, in order
    auto escribe = [&](const QString& columna, const QVariant& valor) {
        if (std::find(escritas.begin(), escritas.end(), columna) == escritas.end())
            escritas.push_back(columna);
        registro.insert(columna, valor);
    };
    for (size_t i = 0; i < n; ++i) {
        const Campo_Importacion& campo = m_conf.Campos[i];
        const QString& columna = m_nombres[i];
        if (campo.Tipo == 0) {
            if (anadido) {
                ++m_maximos[i];
                const bool numerica = m_columnas[columna].numerica;
                escribe(columna, numerica ? QVariant(m_maximos[i]) : QVariant(QString::number(m_maximos[i])));
            }
        } else if (campo.Tipo == 1) {
            escribe(columna, valores[i].isEmpty() ? QStringLiteral(" ") : valores[i]);
        } else if (campo.Sustituye == 1) {
            escribe(columna, valorNumero(numeroTexto(valores[i])));
        } else {
            const QVariant actual = registro.value(columna);
            if (actual.isValid()) {
                const double base = actual.typeId() == QMetaType::QString ? platform::textValue(actual.toString())
                                                                          : actual.toDouble();
                escribe(columna, valorNumero(base + numeroTexto(valores[i])));
            } else if (!anadido) {
                escribe(columna, QVariant());
            }
        }
    }
    for (const Fijo& fijo : m_fijos)
        escribe(fijo.columna, fijo.copia >= 0 ? registro.value(m_nombres[size_t(fijo.copia)]) : fijo.numero);

    QStringList columnas;
    QVariantList datos;
    for (const QString& c : escritas) {
        columnas << quoteIdentifier(c);
        datos << registro.value(c);
    }
    QString sql;
    if (anadido) {
        if (columnas.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(m_tabla));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteIdentifier(m_tabla), columnas.join(QStringLiteral(", ")),
                           QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    } else {
        if (columnas.isEmpty())
            return true;
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(quoteIdentifier(m_tabla), columnas.join(QStringLiteral(" = ?, ")));
        datos << rowid;
    }
    auto& escritura = m_escrituras[sql];
    if (!escritura)
        escritura = m_db.prepare(sql);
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

Resultado_Importacion Importa_Datos(platform::Database& db, const QString& Tabla, const Configuracion& confEntrada,
                                    const platform::SheetCells& hoja, const Avance_Importacion& avance)
{
    Resultado_Importacion r;
    Configuracion conf = confEntrada;
    QString tabla = Tabla;
    const QString base = QFileInfo(db.path()).fileName();
    if (!Comprueba_Tabla(db, base, tabla, conf)) {
        r.Error = QStringLiteral("La tabla o sus campos no son los de la configuración.");
        return r;
    }
    auto falla = [&](const QString& error) {
        r.Error = error;
        platform::aviso(QStringLiteral("No se pudo importar en la tabla %1 de la base de datos %2: %3\n"
                                       "No se ha importado nada.").arg(tabla, base, error));
        return r;
    };
    platform::Transaction unidad(db);
    if (!unidad.ok())
        return falla(db.lastError());
    Ejecucion ejecucion(db, tabla, conf, hoja);
    QString error;
    if (!ejecucion.prepara(error))
        return falla(error);

    const int ultima = Devuelve_Ultima_Columna(conf);
    int vacias = 0;
    for (int fila = 1;; ++fila) {
        if (!Hay_Datos_En_Fila(hoja, fila, ultima)) {
            if (++vacias > kFilasVaciasFin)
                break;
            continue;
        }
        vacias = 0;
        r.Ultima_Fila = fila;
        if (avance && !avance(fila)) {
            unidad.rollback();
            r.Cancelada = true;
            r.Error = QStringLiteral("Importación interrumpida.");
            return r;
        }
        const Campo_Importacion* vacio = nullptr;
        for (const Campo_Importacion& campo : conf.Campos) {
            if (campo.Columna != -1 && campo.Requerido == 1 && Devuelve_Celda(hoja, fila, campo.Columna).isEmpty()) {
                vacio = &campo;
                break;
            }
        }
        if (vacio) {
            r.Errores << QStringLiteral("El registro %1 no fue importado porque el campo %2 estaba vacío.")
                             .arg(fila)
                             .arg(vacio->Titulo);
            continue;
        }
        // Each row in a savepoint of its own: one the database refuses is undone alone.
        platform::Transaction registro(db);
        ejecucion.guarda();
        QString rechazo;
        bool anadido = false;
        if (!registro.ok()) {
            rechazo = db.lastError();
        } else if (ejecucion.fila(fila, rechazo, anadido)) {
            if (registro.commit()) {
                ++(anadido ? r.Anadidos : r.Modificados);
                continue;
            }
            rechazo = db.lastError();
        }
        registro.rollback();
        ejecucion.restaura();
        r.Errores << QStringLiteral("El registro %1 no fue importado: %2").arg(fila).arg(rechazo.trimmed());
    }
    if (!unidad.commit())
        return falla(db.lastError());
    r.Hecha = true;
    return r;
}

Resultado_Importacion Importa_Datos(const QString& Ruta_Libro, const QString& Ruta_Base, const QString& Tabla,
                                    const Configuracion& conf, const Avance_Importacion& avance)
{
    Resultado_Importacion r;
    QString error;
    const auto hoja = platform::readFirstSheet(Ruta_Libro, &error);
    if (!hoja) {
        r.Error = error;
        platform::aviso(error + QStringLiteral("\nNo se ha importado nada."));
        return r;
    }
    const auto db = platform::Database::open(Ruta_Base, &error);
    if (!db) {
        r.Error = error;
        platform::aviso(QStringLiteral("No se puede abrir la base de datos %1: %2\nNo se ha importado nada.")
                            .arg(QFileInfo(Ruta_Base).fileName(), error));
        return r;
    }
    return Importa_Datos(*db, Tabla, conf, *hoja, avance);
}

void Mensaje_Final(const Resultado_Importacion& r)
{
    if (r.Errores.isEmpty())
        platform::msgBox(QStringLiteral("La importación concluyó sin errores."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Information, QStringLiteral("Atención"));
    else
        platform::msgBox(QStringLiteral("La importación concluyó, habiédose producido algunos errores. Revise éstos."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención "));
}

} // namespace Rorozuz
