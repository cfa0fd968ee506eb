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
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace Basico {

namespace {

const QString kPlantilla = QStringLiteral("Blanco.mdb");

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
    if (!db.execute(QStringLiteral("UPDATE Contadores SET Contador = 0")) || !ajustaAlAnoNuevo(db))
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

// At the first start of a new year, once its database `nombreAno` is made: offer to put the
// counters back to zero.
void preguntaContadores(const QString& nombreAno)
{
    auto db = abreVentas();
    if (!db)
        return;
    const QVariant primero = db->scalar(QStringLiteral("SELECT Contador FROM Contadores ORDER BY rowid LIMIT 1"));
    if (primero.toDouble() == 0)
        return;
    if (platform::pregunta(QStringLiteral(
            "Se ha detectado el comienzo de un nuevo año. ¿Desea inicializar los contadores a cero?"))) {
        if (!db->attach(Ruta_Fichero(nombreAno), QStringLiteral("ano")) || !Inicializa_Contadores(*db))
            platform::msgBox(QStringLiteral("No se han podido inicializar los contadores. Podrá inicializarlos más "
                                            "tarde desde 'Configuración>Contadores'."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    } else {
        platform::msgBox(QStringLiteral(
            "Podrá inicializar más tarde los contadores desde 'Configuración>Contadores'."));
    }
}

bool existe(const QString& nombre)
{
    return platform::fileExists(Ruta_Fichero(nombre));
}

} // namespace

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
    return creaDesdePlantilla(Nombre_Base_Ano(Ano), Esquema::Ano_Actual(), Esquema::Indices_Ano());
}

Resultado_Creacion Crea_Base_Ano_Actual()
{
    return Crea_Base_Ano(platform::Clock::today().year());
}

void Comprueba_Bases()
{
    const QString actual = Nombre_Base_Ano(platform::Clock::today().year());
    if (!existe(actual) && Crea_Base_Ano_Actual() == Resultado_Creacion::Creada)
        preguntaContadores(actual);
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
