#include "foundation/SQL.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <utility>

#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/time_bound.h"

namespace SQL {

namespace {

const QString kScript = QStringLiteral("Auto.sql");
const QString kApartado = QStringLiteral("Auto_Ejecutado.sql");    // the script while it runs
const QString kRegistro = QStringLiteral("Auto_Ejecutados.ini");   // scripts that could not be moved
constexpr int kTiempoAutoMs = 5000;

// The message of the last script stopped, until the start shows it.
QString g_avisoAuto;

// The statements of a text split at the semicolons outside quotes, comments left out.
QStringList sentencias(const QString& s)
{
    QStringList out;
    QString actual;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        const QChar sig = i + 1 < n ? s.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar fin = c == u'[' ? QChar(u']') : c;
            actual += c;
            for (++i; i < n; ++i) {
                actual += s.at(i);
                if (s.at(i) != fin)
                    continue;
                if (fin != u']' && i + 1 < n && s.at(i + 1) == fin)
                    actual += s.at(++i);   // a doubled quote stays inside
                else
                    break;
            }
        } else if (c == u'-' && sig == u'-') {
            while (i < n && s.at(i) != u'\n')
                ++i;
            actual += u' ';
        } else if (c == u'/' && sig == u'*') {
            const qsizetype fin = s.indexOf(QStringLiteral("*/"), i + 2);
            i = fin < 0 ? n : fin + 1;
            actual += u' ';
        } else if (c == u';') {
            out << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    out << actual;
    QStringList llenas;
    for (const QString& t : out)
        if (!t.trimmed().isEmpty())
            llenas << t.trimmed();
    return llenas;
}

enum class Apartado { Movido, Registrado, No };

// Takes the script out of the way of the next start before it runs: moved to "Auto_Ejecutado.sql",
// or, when it cannot be moved, its content recorded as applied. A script already recorded, or
// one that can be neither moved nor recorded, is not run.
Apartado aparta(const QString& script, const QString& apartado)
{
    if (QFileInfo::exists(apartado))
        QFile::remove(apartado);
    if (QFile::rename(script, apartado))
        return Apartado::Movido;

    const auto contenido = platform::readWholeFile(script);
    if (!contenido)
        return Apartado::No;
    const QString huella = QString::fromLatin1(
        QCryptographicHash::hash(*contenido, QCryptographicHash::Sha256).toHex());
    const QString registro = Basico::Ruta_Fichero(kRegistro);
    if (platform::readLines(registro).value_or(QStringList()).contains(huella))
        return Apartado::No;
    return platform::appendLines(registro, {huella}) ? Apartado::Registrado : Apartado::No;
}

} // namespace

QString Comprueba_Sentencia(const QString& Sentencia)
{
    const QStringList lista = sentencias(Sentencia);
    if (lista.isEmpty())
        return QStringLiteral("No se ha escrito ninguna sentencia SQL.");
    if (lista.size() > 1)
        return QStringLiteral("Escriba una sola sentencia SQL.");
    static const QRegularExpression palabra(QStringLiteral("^([A-Za-z]+)(\\s+([A-Za-z]+))?"));
    const auto m = palabra.match(lista.first());
    const QString primera = m.captured(1).toUpper();
    if (primera == QLatin1String("SELECT"))
        return QStringLiteral("No se puede ejecutar una consulta de selección.");
    static const QStringList permitidas = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                           QStringLiteral("DELETE"), QStringLiteral("CREATE"),
                                           QStringLiteral("ALTER"), QStringLiteral("DROP")};
    if (!permitidas.contains(primera) || (primera == QLatin1String("CREATE") && m.captured(3).toUpper() == QLatin1String("VIRTUAL")))
        return QStringLiteral("Sentencia SQL no permitida. Solo se ejecutan INSERT, UPDATE, DELETE, CREATE, ALTER y DROP.");
    return QString();
}

QString Ruta_Base_Propia(const QString& Base, QString* motivo)
{
    const auto falla = [&](const QString& m) {
        if (motivo)
            *motivo = m;
        return QString();
    };
    if (Base.trimmed().isEmpty())
        return falla(QStringLiteral("No se ha indicado la base de datos."));
    const QString fuera = QStringLiteral("La base de datos ha de estar en la carpeta de datos del programa.");
    QString nombre = Base;
    if (nombre.startsWith(u'\\'))
        nombre.remove(0, 1);
    if (Base.contains(u':') || platform::nativeName(nombre).startsWith(u'/'))
        return falla(fuera);

    const QString carpeta = QDir::cleanPath(platform::dataFolder());
    const QString ruta = QDir::cleanPath(Basico::Ruta_Fichero(Base));
    if (!ruta.startsWith(carpeta + u'/'))
        return falla(fuera);
    const QFileInfo fi(ruta);
    if (fi.exists()) {
        const QString real = fi.canonicalFilePath();
        const QString carpetaReal = QFileInfo(carpeta).canonicalFilePath();
        if (!real.startsWith(carpetaReal + u'/'))
            return falla(fuera);
    }
    return ruta;
}

namespace {

// Runs one statement, stopped after `limiteMs` when above 0 (`detenida` then set); the error in
// Spanish, or "" when it ran.
QString ejecutaSentenciaSQL(const QString& Sentencia, const QString& Base, int limiteMs = 0, bool* detenida = nullptr)
{
    QString error;
    const QString ruta = Ruta_Base_Propia(Base, &error);
    if (ruta.isEmpty())
        return error;
    auto db = platform::Database::open(ruta, &error);
    if (!db)
        return error.isEmpty() ? QStringLiteral("No se puede abrir la base de datos ") + Base + u'.' : error;
    if (error = Comprueba_Sentencia(Sentencia); !error.isEmpty())
        return error;
    platform::TimeBound limite(*db, limiteMs);
    if (!db->execute(Sentencia)) {
        if (limite.passed()) {
            if (detenida)
                *detenida = true;
            return QStringLiteral("«%1» en %2 no ha terminado en %3 segundos: se ha detenido sin cambiar nada.")
                .arg(Sentencia, Base, QLocale(QLocale::Spanish).toString(limiteMs / 1000.0));
        }
        error = db->lastError();
        if (error.isEmpty())
            error = QStringLiteral("No se pudo ejecutar la sentencia.");
    }
    return error;
}

} // namespace

bool Ejecuta_SQL(const QString& Sentencia, const QString& Base, bool Silencioso)
{
    const QString error = ejecutaSentenciaSQL(Sentencia, Base);
    if (!Silencioso) {
        if (error.isEmpty())
            platform::msgBox(Sentencia + QStringLiteral(" en ") + Base + QStringLiteral(" fue ejecutado con éxito."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
        else
            platform::msgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                             QStringLiteral("Atención"));
    }
    return error.isEmpty();
}

int Limite_Auto_Ms()
{
    const QString fichero = Basico::Ruta_Fichero(kFicheroTiempoAuto);
    if (!platform::fileExists(fichero))
        return kTiempoAutoMs;
    const QStringList lineas = platform::readLines(fichero).value_or(QStringList());
    const auto segundos = lineas.isEmpty() ? std::nullopt : Basico::Lee_Numero_Tecleado(lineas.first().trimmed());
    if (!segundos || *segundos <= 0 || *segundos > 86400)
        return kTiempoAutoMs;
    return qMax(1, int(*segundos * 1000));
}

QString Toma_Aviso_Auto()
{
    return std::exchange(g_avisoAuto, QString());
}

void Auto_Actualiza()
{
    const QString script = Basico::Ruta_Fichero(kScript);
    if (!platform::fileExists(script))
        return;
    const auto lineas = platform::readLines(script);
    if (!lineas)
        return;
    const QString apartado = Basico::Ruta_Fichero(kApartado);
    const Apartado como = aparta(script, apartado);
    if (como == Apartado::No)
        return;
    const int limiteMs = Limite_Auto_Ms();

    // Records of two or three lines: an optional "0" (silent), the database, the statement.
    struct Registro {
        bool silencioso;
        QString base, sentencia;
        qsizetype linea;    // of the statement, from 1
    };
    std::vector<Registro> registros;
    const QStringList& l = *lineas;
    for (qsizetype i = 0; i < l.size();) {
        const bool silencioso = l.at(i).trimmed() == QLatin1String("0");
        if (silencioso)
            ++i;
        if (i + 1 >= l.size())
            break;      // a record without its statement is not run
        registros.push_back({silencioso, l.at(i), l.at(i + 1), i + 2});
        i += 2;
    }
    for (size_t r = 0; r < registros.size(); ++r) {
        const Registro& reg = registros[r];
        bool detenida = false;
        const QString error = ejecutaSentenciaSQL(reg.sentencia, reg.base, limiteMs, &detenida);
        // A silent record's failure (a column added before) passes unnoticed; not its time.
        if (reg.silencioso && !detenida)
            continue;
        if (error.isEmpty()) {
            platform::msgBox(reg.sentencia + QStringLiteral(" en ") + reg.base + QStringLiteral(" fue ejecutado con éxito."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
            continue;
        }
        // A record that fails stops the script: what follows may depend on it, and a damaged
        // file would give one message per record.
        g_avisoAuto = QStringLiteral("%1, línea %2: %3").arg(kScript).arg(reg.linea).arg(error);
        QStringList siguen;
        for (size_t k = r + 1; k < registros.size(); ++k)
            siguen << QString::number(registros[k].linea);
        if (!siguen.isEmpty())
            g_avisoAuto += QStringLiteral("\r\n") + QStringLiteral("No se ejecutan las sentencias que siguen (%1 %2).")
                                                        .arg(siguen.size() == 1 ? QStringLiteral("línea") : QStringLiteral("líneas"),
                                                             siguen.join(QStringLiteral(", ")));
        break;
    }

    QFile::remove(como == Apartado::Movido ? apartado : script);
}

} // namespace SQL
