#include "foundation/SQL.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <utility>

#include "foundation/avisos_pendientes.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/excerpt.h"
#include "platform/messages.h"
#include "platform/time_bound.h"

namespace SQL {

namespace {

const QString kScript = QStringLiteral("Auto.sql");
const QString kApartado = QStringLiteral("Auto_Ejecutado.sql");    // the script while it runs
const QString kRegistro = QStringLiteral("Auto_Ejecutados.ini");   // scripts that could not be moved
constexpr int kTiempoAutoMs = 5000;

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

QString huellaScript(const QByteArray& contenido)
{
    return QString::fromLatin1(QCryptographicHash::hash(contenido, QCryptographicHash::Sha256).toHex());
}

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
    const QString huella = huellaScript(*contenido);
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

// The bounds of every statement of the console and the script: no value longer than 64 MB, and
// no more than 512 MB of the engine's memory.
constexpr qint64 kLargoMaximo = qint64(64) << 20;
constexpr qint64 kMemoriaMaxima = qint64(512) << 20;

// A statement as its messages name it: an excerpt, and where it came from when cut.
QString sentenciaNombrada(const QString& sentencia, const QString& origen)
{
    const QString extracto = platform::excerpt(sentencia);
    return extracto.size() < sentencia.size() && !origen.isEmpty() ? extracto + QStringLiteral(" (") + origen + u')' : extracto;
}

QString mensajeExito(const QString& sentencia, const QString& base, const QString& origen)
{
    return sentenciaNombrada(sentencia, origen) + QStringLiteral(" en ") + platform::excerpt(base)
        + QStringLiteral(" fue ejecutado con éxito.");
}

// Runs one statement within the bounds (the time when `limiteMs` is above 0: `detenida` set when
// any bound stopped it); the error in Spanish, or "" when it ran. `origen` names where it came from.
QString ejecutaSentenciaSQL(const QString& Sentencia, const QString& Base, int limiteMs, bool* detenida,
                            const QString& origen = QString())
{
    QString error;
    const QString ruta = Ruta_Base_Propia(Base, &error);
    if (ruta.isEmpty())
        return error;
    auto db = platform::Database::open(ruta, &error);
    if (!db)
        return error.isEmpty() ? QStringLiteral("No se puede abrir la base de datos ") + platform::excerpt(Base) + u'.'
                               : platform::excerpt(error);
    if (error = Comprueba_Sentencia(Sentencia); !error.isEmpty())
        return error;
    platform::TimeBound limite(*db, limiteMs, kLargoMaximo, kMemoriaMaxima);
    if (db->execute(Sentencia))
        return QString();
    const QString nombrada = QStringLiteral("«%1» en %2").arg(sentenciaNombrada(Sentencia, origen), platform::excerpt(Base));
    const QLocale es(QLocale::Spanish);
    QString motivo;
    switch (limite.failure()) {
    case platform::TimeBound::Passed::Time:
        motivo = QStringLiteral("no ha terminado en %1 segundos").arg(es.toString(limiteMs / 1000.0));
        break;
    case platform::TimeBound::Passed::Foreseen:
        motivo = QStringLiteral("no terminaría en %1 segundos (una función recibe textos demasiado largos)")
                     .arg(es.toString(limiteMs / 1000.0));
        break;
    case platform::TimeBound::Passed::Length:
        motivo = QStringLiteral("da un valor de más de %1 MB").arg(kLargoMaximo >> 20);
        break;
    case platform::TimeBound::Passed::Memory:
        motivo = QStringLiteral("necesita más de %1 MB de memoria").arg(kMemoriaMaxima >> 20);
        break;
    case platform::TimeBound::Passed::None:
        error = platform::excerpt(db->lastError());
        return error.isEmpty() ? QStringLiteral("No se pudo ejecutar la sentencia.") : error;
    }
    if (detenida)
        *detenida = true;
    return QStringLiteral("%1 %2: se ha detenido sin cambiar nada.").arg(nombrada, motivo);
}

// The run of a script under way: the fingerprint of the script and the records it has done,
// so that a start ended on the way goes on from there at the next one.
const QString kAvanceAuto = QStringLiteral("Auto_Avance.ini");
// The message of the record just run, until answered.
const QString kAvisoEjecutada = QStringLiteral("Auto_Aviso.txt");
// The message of the last script stopped, until the start shows it.
const QString kAvisoDetenida = QStringLiteral("Auto_Detenido.txt");

// Records of two or three lines: an optional "0" (silent), the database, the statement.
struct RegistroAuto {
    bool silencioso;
    QString base, sentencia;
    qsizetype linea;    // of the statement, from 1
};

std::vector<RegistroAuto> registrosScript(const QStringList& l)
{
    std::vector<RegistroAuto> registros;
    for (qsizetype i = 0; i < l.size();) {
        const bool silencioso = l.at(i).trimmed() == QLatin1String("0");
        if (silencioso)
            ++i;
        if (i + 1 >= l.size())
            break;      // a record without its statement is not run
        registros.push_back({silencioso, l.at(i), l.at(i + 1), i + 2});
        i += 2;
    }
    return registros;
}

// Runs the records of a script from `desde`, its progress kept under `huella`.
void ejecutaScript(const QStringList& lineas, const QString& huella, size_t desde)
{
    const int limiteMs = Limite_Auto_Ms();
    const std::vector<RegistroAuto> registros = registrosScript(lineas);
    const QString ruta = Basico::Ruta_Fichero(kAvanceAuto);
    for (size_t r = desde; r < registros.size(); ++r) {
        const RegistroAuto& reg = registros[r];
        const QString origen = QStringLiteral("%1, línea %2").arg(kScript).arg(reg.linea);
        bool detenida = false;
        const QString error = ejecutaSentenciaSQL(reg.sentencia, reg.base, limiteMs, &detenida, origen);
        QString exito, detencion;
        // A silent record's failure (a column added before) passes unnoticed; not its bounds.
        if (!reg.silencioso || detenida) {
            if (error.isEmpty()) {
                exito = mensajeExito(reg.sentencia, reg.base, origen);
            } else {
                // A record that fails stops the script: what follows may depend on it, and a
                // damaged file would give one message per record.
                detencion = origen + QStringLiteral(": ") + error;
                QStringList siguen;
                for (size_t k = r + 1; k < registros.size(); ++k)
                    siguen << QString::number(registros[k].linea);
                if (!siguen.isEmpty())
                    detencion += QStringLiteral("\r\n")
                        + QStringLiteral("No se ejecutan las sentencias que siguen (%1 %2).")
                              .arg(siguen.size() == 1 ? QStringLiteral("línea") : QStringLiteral("líneas"),
                                   platform::excerpt(siguen.join(QStringLiteral(", "))));
            }
        }
        // What the record has to tell is kept before the run moves past it.
        if (!exito.isEmpty())
            Avisos_Pendientes::Guarda(kAvisoEjecutada, exito);
        if (!detencion.isEmpty())
            Avisos_Pendientes::Anota(kAvisoDetenida, detencion);
        platform::writeLines(ruta, {huella, QString::number(detencion.isEmpty() ? r + 1 : registros.size())});
        if (!exito.isEmpty())
            Avisos_Pendientes::Muestra(kAvisoEjecutada, platform::MsgIcon::Information);
        if (!detencion.isEmpty())
            break;
    }
}

// The rest of a script whose start ended on the way, when its progress names it.
void retomaScript()
{
    const QString avance = Basico::Ruta_Fichero(kAvanceAuto);
    if (!platform::fileExists(avance))
        return;
    const QStringList estado = platform::readLines(avance).value_or(QStringList());
    const qsizetype hechos = estado.size() == 2 ? estado.at(1).toLongLong() : -1;
    for (const QString& nombre : {kApartado, kScript}) {
        const QString ruta = Basico::Ruta_Fichero(nombre);
        if (hechos < 0 || !platform::fileExists(ruta))
            continue;
        const auto contenido = platform::readWholeFile(ruta);
        const auto lineas = platform::readLines(ruta);
        if (!contenido || !lineas || huellaScript(*contenido) != estado.at(0))
            continue;
        ejecutaScript(*lineas, estado.at(0), size_t(hechos));
        QFile::remove(platform::resolveCase(ruta));
        break;
    }
    QFile::remove(platform::resolveCase(avance));
}

} // namespace

bool Ejecuta_SQL(const QString& Sentencia, const QString& Base, bool Silencioso)
{
    const QString error = ejecutaSentenciaSQL(Sentencia, Base, Limite_Auto_Ms(), nullptr);
    if (!Silencioso) {
        if (error.isEmpty())
            platform::msgBox(mensajeExito(Sentencia, Base, QString()), platform::MsgButtons::Ok, platform::MsgIcon::Information,
                             QStringLiteral("Atención"));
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

void Muestra_Aviso_Auto()
{
    Avisos_Pendientes::Muestra(kAvisoDetenida);
}

void Auto_Actualiza()
{
    // A start ended on the way: its message first, then the rest of its script.
    Avisos_Pendientes::Muestra(kAvisoEjecutada, platform::MsgIcon::Information);
    retomaScript();

    const QString script = Basico::Ruta_Fichero(kScript);
    if (!platform::fileExists(script))
        return;
    const auto contenido = platform::readWholeFile(script);
    const auto lineas = platform::readLines(script);
    if (!contenido || !lineas)
        return;
    const QString huella = huellaScript(*contenido);
    // (the progress first: a start ended before the move finds the script where it was)
    platform::writeLines(Basico::Ruta_Fichero(kAvanceAuto), {huella, QStringLiteral("0")});
    const QString apartado = Basico::Ruta_Fichero(kApartado);
    const Apartado como = aparta(script, apartado);
    if (como != Apartado::No)
        ejecutaScript(*lineas, huella, 0);
    if (como != Apartado::No)
        QFile::remove(como == Apartado::Movido ? apartado : script);
    QFile::remove(Basico::Ruta_Fichero(kAvanceAuto));
}

} // namespace SQL

// The notices kept for the start (foundation/avisos_pendientes.h): here, beside their first user.
namespace Avisos_Pendientes {

bool Anota(const QString& fichero, const QString& texto)
{
    const QString previo = Lee(fichero);
    return Guarda(fichero, previo.isEmpty() ? texto : previo + u'\n' + texto);
}

bool Guarda(const QString& fichero, const QString& texto)
{
    const QString ruta = Basico::Ruta_Fichero(fichero);
    if (texto.isEmpty())
        return !platform::fileExists(ruta) || QFile::remove(platform::resolveCase(ruta));
    return platform::writeFileWhole(ruta, texto.toUtf8()) == 0;
}

QString Lee(const QString& fichero)
{
    const QString ruta = Basico::Ruta_Fichero(fichero);
    if (!platform::fileExists(ruta))
        return QString();
    return QString::fromUtf8(platform::readWholeFile(ruta).value_or(QByteArray()));
}

void Muestra(const QString& fichero, platform::MsgIcon icono)
{
    if (const QString aviso = Lee(fichero); !aviso.isEmpty()) {
        platform::msgBox(aviso, platform::MsgButtons::Ok, icono, QStringLiteral("Atención"));
        Guarda(fichero, QString());
    }
}

} // namespace Avisos_Pendientes
