#include "foundation/bases.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

#include "foundation/base_ventas.h"
#include "foundation/db_files.h"
#include "foundation/esquema.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/notas_ventas.h"
#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Basico {

namespace {

const QString kPlantilla = QStringLiteral("Blanco.mdb");
// In the current year's file while the new year's question is not settled: the till asking it.
const QString kTablaPreguntaAno = QStringLiteral("Pregunta_Ano");

bool existe(const QString& nombre)
{
    return platform::fileExists(Ruta_Fichero(nombre));
}

bool anotaPreguntaAno(platform::Database& db)
{
    return db.execute(QStringLiteral("CREATE TABLE Pregunta_Ano (Puesto VARCHAR(100), Desde DATE)"))
        && db.execute(QStringLiteral("INSERT INTO Pregunta_Ano (Puesto, Desde) VALUES (?, ?)"),
                      {platform::tempFileTag(), platform::dateToDb(platform::Clock::now())});
}

Resultado_Creacion comoResultado(dbfiles::Creation c)
{
    switch (c) {
    case dbfiles::Creation::Created:
        return Resultado_Creacion::Creada;
    case dbfiles::Creation::Existed:
        return Resultado_Creacion::Existia;
    case dbfiles::Creation::Failed:
        break;
    }
    return Resultado_Creacion::Fallida;
}

// A database of the data folder made from the template with the given tables.
Resultado_Creacion creaDesdePlantilla(const QString& nombre, const Esquema::Tablas& tablas,
                                      const Esquema::Indices& indices)
{
    // A file already there needs no template.
    if (platform::fileExists(Ruta_Fichero(nombre)))
        return Resultado_Creacion::Existia;
    const QString plantilla = Ruta_Fichero(kPlantilla);
    if (!platform::fileExists(plantilla))
        return Resultado_Creacion::Fallida;
    return comoResultado(dbfiles::createWhole(Ruta_Fichero(nombre), plantilla,
                                              [&](platform::Database& db) {
                                                  return Esquema::Crea_Tablas(db, tablas) && Esquema::Crea_Indices(db, indices);
                                              }));
}

// The highest code in use as a counter (0 for none or a negative one); nullopt when it does not
// fit a counter.
std::optional<qint64> maximoCodigo(platform::Database& db, const QString& tabla, const QString& columna)
{
    const double redondeado = std::round(std::max(0.0, Codigo_Mas_Alto(db, tabla, columna).value_or(0)));
    if (redondeado > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint64(redondeado);
}

// The counters whose numbers are kept in the yearly database: each starts again from the highest
// number the new year's file already holds (another till may have saved into it meanwhile).
bool ajustaAlAnoNuevo(platform::Database& db)
{
    const bool porSerie = db.columnExists(QStringLiteral("Contadores"), QStringLiteral("Serie"));
    const auto ajusta = [&](const QString& contador, const QString& tabla, bool deSuSerie) {
        QString sql = QStringLiteral("UPDATE Contadores SET Contador = (SELECT COALESCE(MAX(Numero), 0) FROM ano.")
            + tabla;
        if (deSuSerie && porSerie)
            sql += QStringLiteral(" WHERE COALESCE(Serie, '') = COALESCE(Contadores.Serie, '')");
        return db.execute(sql + QStringLiteral(") WHERE Nombre_Form = ?"), {contador});
    };
    for (const QString& tipo : Esquema::Tipos_Documento())
        if (!ajusta(tipo, QStringLiteral("Gral") + tipo, true))
            return false;
    // Receipts and vouchers are numbered without series; movements are looked up without it.
    return ajusta(QStringLiteral("Recibos"), QStringLiteral("Recibos"), false)
        && ajusta(QStringLiteral("Vales"), QStringLiteral("Vales"), false)
        && ajusta(QStringLiteral("Movs"), QStringLiteral("Movimientos"), false);
}

// The rows of a new "Ventas.mdb": those the upgrade's steps add when they create their tables.
bool siembraVentas(platform::Database& db)
{
    // The tax tables take the default series' taxes (none yet: those of "asat.ini") unless
    // they are loaded already.
    if (Nombres_Impuestos[1].isEmpty() && Tasas_Impuestos[1] == 0)
        Carga_Impuestos(db);
    static const char* const filas[] = {
        "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('', 1, 1)",
        "INSERT INTO Bancos (Nombre) VALUES ('Caja')",
        "INSERT INTO Bancos (Nombre) VALUES ('Pendiente')",
        "INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Efectivo', 'Caja', 0.00)",
        "INSERT INTO FPago (Nombre, Banco, Comision) VALUES ('Pendiente', 'Pendiente', 0.00)",
        "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Movs', 0, '')",
        "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Vales', 0, '')",
    };
    for (const char* sql : filas)
        if (!db.execute(QString::fromLatin1(sql)))
            return false;
    return db.execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES (?, 1)"), {Nombres_Impuestos[1]})
        && db.execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('R. Eq.', 2)"))
        && Siembra_Tasas(db);
}

} // namespace

bool Inicializa_Contadores(platform::Database& db)
{
    struct Codigo {
        const char* contador;
        const char* tabla;
        const char* columna;
    };
    static const Codigo codigos[] = {
        {"Clientes", "Clientes", "Codigo"},
        {"Arts", "Arts", "CBarras"},
        {"Proveedores", "Proveedores", "Codigo"},
    };
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    // The articles' internal numbers ("CInt_...") never start again: a deleted article's number
    // is not given to another.
    if (!db.execute(QStringLiteral("UPDATE Contadores SET Contador = 0 WHERE COALESCE(lower(substr(Nombre_Form, 1, 5)), '') "
                                   "<> 'cint_'"))
        || !ajustaAlAnoNuevo(db))
        return false;
    for (const Codigo& c : codigos) {
        const auto maximo = maximoCodigo(db, QString::fromLatin1(c.tabla), QString::fromLatin1(c.columna));
        if (!maximo || *maximo == 0)
            continue;
        const QString contador = QString::fromLatin1(c.contador);
        if (!db.execute(QStringLiteral("UPDATE Contadores SET Contador = ? WHERE Nombre_Form = ?"), {*maximo, contador}))
            return false;
        if (db.rowsAffected() == 0
            && !db.execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES (?, ?, '')"),
                           {contador, *maximo}))
            return false;
    }
    return t.commit();
}

namespace {

// A question held by a till of another computer longer than this is taken as left by a till
// that stopped.
constexpr qint64 kMinutosPreguntaAno = 30;

// The year (and data folder) this program last saw settled (no question pending in its file): the question can
// only go away, so later saves of that year need not look again.
QString& anoAtendido()
{
    static QString ano;
    return ano;
}

struct Pregunta_Ano {
    QString puesto;
    QString desde;
};

// The pending question in the attached year file "ano"; nullopt when none (or no table).
std::optional<Pregunta_Ano> leePreguntaAno(platform::Database& db, bool* error)
{
    *error = false;
    const QVariant tabla = db.scalar(
        QStringLiteral("SELECT count(*) FROM ano.sqlite_master WHERE type = 'table' AND name = ?"), {kTablaPreguntaAno});
    if (!tabla.isValid()) {
        *error = true;
        return std::nullopt;
    }
    if (tabla.toLongLong() == 0)
        return std::nullopt;
    auto rs = db.openRecordset(QStringLiteral("SELECT Puesto, Desde FROM ano.Pregunta_Ano ORDER BY rowid LIMIT 1"));
    if (!rs) {
        *error = true;
        return std::nullopt;
    }
    if (rs->eof())
        return std::nullopt;
    return Pregunta_Ano {rs->text(QStringLiteral("Puesto")), rs->text(QStringLiteral("Desde"))};
}

// Whether the till that holds the question is gone (this computer's) or held it too long.
bool preguntaAbandonada(const Pregunta_Ano& p)
{
    if (const auto vivo = platform::tempFileOwnerRunning(p.puesto))
        return !*vivo;
    const QDateTime desde = platform::dateFromDb(p.desde);
    return !desde.isValid() || desde.secsTo(platform::Clock::now()) > 60 * kMinutosPreguntaAno;
}

// The question settled in one unit of work: the question removed, and the counters reset when
// asked; else its table goes too, so that the year's file tells whether the counters started
// again (an empty table). Nothing when another till took it over meanwhile.
bool cierraPreguntaAno(platform::Database& db, bool reinicia, bool* reiniciado)
{
    *reiniciado = false;
    platform::Transaction t(db);
    if (!t.ok())
        return false;
    if (!db.execute(QStringLiteral("DELETE FROM ano.Pregunta_Ano WHERE Puesto = ?"), {platform::tempFileTag()}))
        return false;
    if (db.rowsAffected() == 0) {
        t.rollback();
        return true;
    }
    if (reinicia ? !Inicializa_Contadores(db) : !db.execute(QStringLiteral("DROP TABLE ano.Pregunta_Ano")))
        return false;
    if (!t.commit())
        return false;
    *reiniciado = reinicia;
    return true;
}

} // namespace

bool Atiende_Ano_Nuevo(QString* Aviso, bool* Recien)
{
    const int ano = platform::Clock::today().year();
    // The year of this data folder.
    const QString clave = platform::dataFolder() + u'|' + QString::number(ano);
    if (Recien)
        *Recien = false;
    if (anoAtendido() == clave)
        return true;
    // Found settled: after a reset of the counters (by this till or another), numbers this
    // program showed before may come from the counters before it.
    const auto atendido = [&](bool reiniciado) {
        anoAtendido() = clave;
        if (Recien)
            *Recien = reiniciado;
        return true;
    };
    const QString nombre = Nombre_Base_Ano(ano);
    if (Crea_Base_Ano(ano) == Resultado_Creacion::Fallida)
        return true;
    {
        // A plain read first: a settled year takes no lock (the caller may hold one already).
        auto soloAno = platform::Database::open(Ruta_Fichero(nombre));
        if (!soloAno)
            return true;
        const QVariant tabla = soloAno->scalar(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {kTablaPreguntaAno});
        if (!tabla.isValid())
            return true;
        if (tabla.toLongLong() == 0)
            return atendido(false);
        const QVariant pendientes = soloAno->scalar(QStringLiteral("SELECT count(*) FROM Pregunta_Ano"));
        if (!pendientes.isValid())
            return true;
        if (pendientes.toLongLong() == 0)
            return atendido(true);
    }
    auto db = abreVentas();
    // What cannot be read here fails in the save itself, with its own message.
    if (!db || !db->attach(Ruta_Fichero(nombre), QStringLiteral("ano")))
        return true;
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return true;
        bool error = false;
        const auto pregunta = leePreguntaAno(*db, &error);
        if (error)
            return true;
        if (!pregunta) {
            // Settled since the plain read.
            const QVariant tabla = db->scalar(QStringLiteral("SELECT count(*) FROM ano.sqlite_master WHERE type = 'table' "
                                                             "AND name = ?"),
                                              {kTablaPreguntaAno});
            return atendido(tabla.toLongLong() > 0);
        }
        if (pregunta->puesto != platform::tempFileTag()) {
            if (!preguntaAbandonada(*pregunta)) {
                if (Aviso)
                    *Aviso = QStringLiteral("Otro puesto está preguntando si se inicializan los contadores del nuevo año. "
                                            "Espere a que conteste y vuelva a intentarlo.");
                return false;
            }
            // Taken over from a till that stopped.
            if (!db->execute(QStringLiteral("UPDATE ano.Pregunta_Ano SET Puesto = ?, Desde = ? WHERE Puesto = ?"),
                             {platform::tempFileTag(), platform::dateToDb(platform::Clock::now()), pregunta->puesto})
                || db->rowsAffected() == 0)
                return true;
        }
        if (!t.commit())
            return true;
    }
    // Counters that never ran (a new shop) need no question.
    // (documents' counters: the codes of customers, articles and suppliers follow their tables)
    const QVariant corrio = db->scalar(QStringLiteral(
        "SELECT 1 FROM Contadores WHERE Contador <> 0 AND COALESCE(lower(substr(Nombre_Form, 1, 5)), '') <> 'cint_' "
        "AND COALESCE(lower(Nombre_Form), '') NOT IN ('clientes', 'arts', 'proveedores') LIMIT 1"));
    bool reinicia = false;
    if (corrio.isValid()) {
        reinicia = platform::pregunta(
            QStringLiteral("Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?"));
        if (!reinicia)
            platform::msgBox(QStringLiteral("Podrá inicializar más tarde los contadores desde 'Configuración>Contadores'."));
    }
    bool reiniciado = false;
    if (!cierraPreguntaAno(*db, reinicia, &reiniciado)) {
        platform::msgBox(QStringLiteral("No se han podido inicializar los contadores. Podrá inicializarlos más "
                                        "tarde desde 'Configuración>Contadores'."),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        // Asked once: the question goes whatever the outcome.
        platform::Transaction t(*db);
        if (db->execute(QStringLiteral("DELETE FROM ano.Pregunta_Ano WHERE Puesto = ?"), {platform::tempFileTag()})
            && db->rowsAffected() > 0)
            db->execute(QStringLiteral("DROP TABLE ano.Pregunta_Ano"));
        t.commit();
    }
    return atendido(reiniciado);
}

bool Prepara_Instalacion()
{
    QString error;
    bool hecha = true;
    if (!existe(kPlantilla))
        hecha = dbfiles::createWhole(Ruta_Fichero(kPlantilla), QString(), {}, &error) != dbfiles::Creation::Failed;
    if (hecha && !existe(kVentas))
        hecha = dbfiles::createWhole(Ruta_Fichero(kVentas), QString(),
                                     [](platform::Database& db) {
                                         return Esquema::Crea_Tablas(db, Esquema::Ventas_Actual())
                                             && Esquema::Crea_Indices(db, Esquema::Indices_Ventas()) && siembraVentas(db);
                                     },
                                     &error)
            != dbfiles::Creation::Failed;
    if (!hecha)
        platform::msgBox(QStringLiteral("No se han podido crear las bases de datos del programa en la carpeta de datos "
                                        "\"%1\": %2.")
                             .arg(platform::dataFolder(), dbfiles::failureCause(platform::dataFolder(), error)),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Atención"));
    return hecha;
}

QString Nombre_Base_Ano(int Ano)
{
    return QStringLiteral("%1.mdb").arg(Ano, 4, 10, QLatin1Char('0'));
}

Resultado_Creacion Crea_Base_Ano(int Ano)
{
    if (Ano < 0 || Ano > 9999)
        return Resultado_Creacion::Fallida;
    const QString nombre = Nombre_Base_Ano(Ano);
    if (existe(nombre))
        return Resultado_Creacion::Existia;
    const QString plantilla = Ruta_Fichero(kPlantilla);
    if (!platform::fileExists(plantilla))
        return Resultado_Creacion::Fallida;
    // The file of the year that begins after another carries the new year's question, taken by
    // this till (a new shop's first year has none).
    const bool actual = Ano == platform::Clock::today().year() && existe(Nombre_Base_Ano(Ano - 1));
    return comoResultado(dbfiles::createWhole(Ruta_Fichero(nombre), plantilla, [&](platform::Database& db) {
        return Esquema::Crea_Tablas(db, Esquema::Ano_Actual()) && Esquema::Crea_Indices(db, Esquema::Indices_Ano())
            && Notas_Ventas::Crea(db, QStringLiteral("main")) && (!actual || anotaPreguntaAno(db));
    }));
}

Resultado_Creacion Crea_Base_Ano_Actual()
{
    return Crea_Base_Ano(platform::Clock::today().year());
}

void Comprueba_Bases()
{
    const QString actual = Nombre_Base_Ano(platform::Clock::today().year());
    // A year file lost during the year is offered from its copies first; declined, it stays
    // missing until a save needs it (the offer named it).
    const bool conCopias = existe(Principal::Nombre_Copia(actual, 1)) || existe(Principal::Nombre_Copia(actual, 2));
    if (!existe(actual) && conCopias)
        Principal::Revisa_Base_Ausente(actual);
    // Another till asking the question already: this one goes on, its saves wait for the answer.
    if (existe(actual) || !conCopias)
        Atiende_Ano_Nuevo();
    if (!existe(QStringLiteral("CPostal.mdb")))
        Crea_CPostal();
    if (!existe(QStringLiteral("Aparatos.mdb")))
        Crea_Aparatos();
}

Resultado_Creacion Crea_CPostal()
{
    return creaDesdePlantilla(QStringLiteral("CPostal.mdb"), Esquema::CPostal(), Esquema::Indices_CPostal());
}

Resultado_Creacion Crea_Aparatos()
{
    return creaDesdePlantilla(QStringLiteral("Aparatos.mdb"), Esquema::Aparatos(), Esquema::Indices_Aparatos());
}

int Primer_Ano_Bases()
{
    const int actual = platform::Clock::today().year();
    int primero = actual;
    for (int ano = actual; ano >= 0 && existe(Nombre_Base_Ano(ano)); --ano)
        primero = ano;
    return primero;
}

} // namespace Basico
