#include "foundation/online.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

#include "foundation/Tiendas_consulta.h"
#include "foundation/rutas.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"

namespace mdOnline {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kReintentos = 4;          // readings after the first one
constexpr int kEsperaMs = 1500;         // between two readings
constexpr int kMaxContador = 100000;    // names tried in one second before giving up

// Destination shop of the outgoing transfer whose rows are being written.
QString Tienda_Destino_Online;

QString ruta(const QString& nombre)
{
    return platform::resolveCase(Basico::Ruta_Fichero(nombre));
}

QString carpetaEnvio()
{
    return ruta(QStringLiteral("\\online\\enviar"));
}

QString sello()
{
    return platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString contador(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Creates a new change file "<prefijo><sello><contador>_.onl" in the outbox. The name is taken
// only by creating it (exclusive create), so two tills never share one; a taken name raises the
// counter. `n` comes in as the first counter to try and goes out as the one used.
bool escribeFichero(const QString& prefijo, const QString& selloTiempo, int& n, const QString& texto)
{
    const QString carpeta = carpetaEnvio();
    if (!platform::folderExists(carpeta))
        return false;
    const QByteArray datos = platform::toCp1252(texto);
    for (; n < kMaxContador; ++n) {
        QFile f(carpeta + u'/' + prefijo + selloTiempo + contador(n) + QStringLiteral("_.onl"));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool ok = f.write(datos) == datos.size() && f.flush();
            f.close();
            if (!ok)
                f.remove();   // a cut record must not reach the sender
            return ok;
        }
        if (!QFileInfo::exists(f.fileName()))
            return false;     // not a taken name: the folder cannot be written
    }
    return false;
}

QString doblaComillas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

QString lineas(const QStringList& l)
{
    return l.join(kCrLf) + kCrLf;
}

QString numeroGeneral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    default:
        break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString().replace(u',', u'.');
    if (d == 0)
        return QStringLiteral("0");
    // 15 significant digits; plain decimals from 1E-15 to below 1E+15, else "1.5E+20".
    const double a = std::fabs(d);
    if (a < 1e-15 || a >= 1e15)
        return QString::number(d, 'g', 15).toUpper();
    const int exponente = int(std::floor(std::log10(a)));
    QString s = QString::number(d, 'f', std::max(0, 14 - exponente));
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString fechaTexto(const QVariant& v)
{
    QDateTime f = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : platform::dateFromDb(v);
    if (!f.isValid())
        f = v.toDateTime();
    return f.toString(QStringLiteral("yyyy/MM/dd"));
}

// The queue of records in call order. A job returns false to be read again later.
struct Trabajo {
    std::function<bool(bool ultima)> ejecuta;
    int reintentos = 0;
};
std::deque<Trabajo> g_cola;
bool g_procesando = false;
bool g_temporizador = false;
bool g_alSalir = false;

void programaReintento()
{
    auto* app = QCoreApplication::instance();
    if (!app || g_temporizador)
        return;
    g_temporizador = true;
    QTimer::singleShot(kEsperaMs, app, [] {
        g_temporizador = false;
        Procesa_Pendientes_Online(false);
    });
}

void encola(std::function<bool(bool)> ejecuta)
{
    if (!g_alSalir && QCoreApplication::instance()) {
        g_alSalir = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { Procesa_Pendientes_Online(true); });
    }
    const bool libre = g_cola.empty();
    g_cola.push_back({std::move(ejecuta), 0});
    if (libre)
        Procesa_Pendientes_Online(false);
}

// Writes the rows of one values call; false when no row was found and another reading may come.
bool escribeValores(const QString& base, const QString& tabla, const QString& condicion,
                    const QString& modo, bool ultima)
{
    auto db = platform::Database::open(ruta(base));
    if (!db)
        return true;
    QString sql = QStringLiteral("SELECT * FROM ") + tabla;
    if (!condicion.isEmpty()) {
        const QString resuelta = Resuelve_Condicion_Online(condicion, *db);
        if (resuelta.isEmpty())
            return ultima;    // the lookup found nothing: no row
        sql += QStringLiteral(" WHERE ") + resuelta;
    }
    auto rs = db->openRecordset(sql);
    if (!rs)
        return true;          // not a valid query: nothing to wait for
    if (rs->eof())
        return ultima;

    // The shop code last looked up, so that rows of one destination read "Ventas.mdb" once.
    QString tiendaBuscada;
    QString codigoBuscado;
    bool buscado = false;
    const auto codigoDe = [&](const QString& tienda) {
        if (!buscado || tienda != tiendaBuscada) {
            tiendaBuscada = tienda;
            codigoBuscado = Tiendas::Devuelve_Codigo_Tienda(tienda);
            buscado = true;
        }
        return codigoBuscado;
    };

    QString codigoTienda;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        QString cbarras;
        if (tabla == QLatin1String("DetTraspasoSal")) {
            cbarras = rs->text(QStringLiteral("CBarras"));
        } else if (tabla == QLatin1String("GralTraspasoSal")) {
            const QString cliente = rs->text(QStringLiteral("Cliente"));
            Tienda_Destino_Online = codigoDe(cliente).isEmpty() ? QString() : cliente;
        } else {
            Tienda_Destino_Online.clear();
        }
        const QString bloque = Serializa_Registro_Online(*rs, Tienda_Destino_Online, 1);
        const QString modoLinea = QStringLiteral("[") + modo + QStringLiteral("Values]");

        const QString s = sello();
        int n = 0;
        escribeFichero(QString(), s, n, lineas({base, tabla, condicion, modoLinea}) + bloque + kCrLf);

        if (!Tienda_Destino_Online.isEmpty()) {
            codigoTienda = codigoDe(Tienda_Destino_Online);
            QString destino = tabla;
            destino.remove(QStringLiteral("Sal"));
            escribeFichero(QStringLiteral("t_") + codigoTienda + u'_', s, n,
                           lineas({base, destino, condicion, modoLinea}) + bloque + kCrLf);
        }
        if (!cbarras.isEmpty() && !codigoTienda.isEmpty())
            Registra_Articulo_Traspaso_Online(cbarras, codigoTienda);
    }
    return true;
}

const QRegularExpression& patronFechaBase()
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return re;
}

} // namespace

bool Online_Activo()
{
    const QString carpeta = platform::programFolder();
    return platform::fileExists(carpeta + QStringLiteral("/online.exe"))
        || platform::fileExists(carpeta + QStringLiteral("/online"));
}

void Registra_Cambio_Online(const QString& base, const QString& tabla, const QString& condicion,
                            const QString& modo)
{
    if (!Online_Activo())
        return;
    encola([=](bool ultima) { return escribeValores(base, tabla, condicion, modo, ultima); });
}

void Registra_Borrado_Online(const QString& base, const QString& tabla, const QString& condicion)
{
    if (!Online_Activo())
        return;
    encola([=](bool) {
        int n = 0;
        escribeFichero(QString(), sello(), n, lineas({base, tabla, condicion, QStringLiteral("[Delete]")}));
        return true;
    });
}

void Registra_Incremento_Online(const QString& base, const QString& tabla, const QString& condicion,
                                const QString& campo, const QString& incremento)
{
    if (!platform::folderExists(ruta(QStringLiteral("online"))))
        return;
    encola([=](bool) {
        int n = 0;
        escribeFichero(QString(), sello(), n,
                       lineas({base, tabla, condicion, QStringLiteral("[+]"), campo, incremento}));
        return true;
    });
}

void Fuerza_Envio_Online()
{
    if (!Online_Activo())
        return;
    platform::writeLines(ruta(QStringLiteral("\\online\\FEnvia.ini")), {platform::settingsNumber(1)});
}

void Registra_Articulo_Traspaso_Online(const QString& cbarras, const QString& codigoTienda)
{
    const QString s = sello();
    const QString condicion = Condicion_Texto(QStringLiteral("CBarras"), cbarras);
    QString bloque;
    if (auto db = platform::Database::open(ruta(QStringLiteral("Ventas.mdb")))) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Arts WHERE CBarras = ?"), {cbarras});
        if (rs && !rs->eof())
            bloque = Serializa_Registro_Online(*rs, QString(), 0, QStringLiteral("Arts"));
    }
    int n = 0;
    escribeFichero(QStringLiteral("t_") + codigoTienda + u'_', s, n,
                   lineas({QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), condicion,
                           QStringLiteral("[Values]")})
                       + bloque + kCrLf);
}

QString Serializa_Registro_Online(const platform::Recordset& rs, const QString& tiendaDestino,
                                  int iExistencias, const QString& tablaAbierta)
{
    QString out;
    for (const QString& campo : rs.fieldNames()) {
        // Secrets never leave the till: a password column is not written.
        if (rs.isNull(campo) || campo.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
            continue;
        const QVariant v = rs.value(campo);
        const QString tipo = Tipo_Campo_Online(v);
        if (tipo == QLatin1String("Cadena")) {
            out += campo + kCrLf;
            if (campo != QLatin1String("Cliente") || tiendaDestino.isEmpty())
                out += v.toString().replace(kCrLf, QStringLiteral("^"));
            else
                out += Tiendas::Devuelve_Tienda_Actual();
            out += kCrLf;
        } else if (tipo == QLatin1String("Fecha")) {
            out += campo + kCrLf + fechaTexto(v) + kCrLf;
        } else {
            if (campo == QLatin1String("Existencias") && tablaAbierta == QLatin1String("Arts") && iExistencias <= 0)
                continue;
            out += campo + kCrLf + numeroGeneral(v) + kCrLf;
        }
    }
    return out;
}

QString Resuelve_Condicion_Online(const QString& condicion, platform::Database& db)
{
    const QString& s = condicion;
    if (!s.contains(u'*'))
        return s;
    const qsizetype e = s.indexOf(u'=');
    if (e < 0)
        return s;
    const QString campo = s.left(e).trimmed();
    const qsizetype p = s.indexOf(u'.', e);
    if (p < 0)
        return s;
    const QString tabla = s.mid(e + 1, p - e - 1).trimmed().remove(u'*');
    const qsizetype a = s.indexOf(u'(', p);
    if (a < 0)
        return s;
    const QString campo2 = s.mid(p + 1, a - p - 1);
    const qsizetype z = s.lastIndexOf(u')');
    if (z < a)
        return s;
    const QString cond = s.mid(a + 1, z - a - 1);

    QString resultado;
    auto rs = db.openRecordset(QStringLiteral("SELECT ") + campo2 + QStringLiteral(" FROM ") + tabla
                               + QStringLiteral(" WHERE ") + cond);
    if (!rs)
        return s;             // left unresolved: the reading fails and writes nothing
    if (!rs->eof() && !rs->fieldNames().isEmpty()) {
        const QString f = rs->fieldNames().first();
        if (!rs->isNull(f)) {
            const QVariant v = rs->value(f);
            const QString tipo = Tipo_Campo_Online(v);
            if (tipo == QLatin1String("Cadena"))
                resultado = campo + QStringLiteral(" = '") + doblaComillas(v.toString()) + u'\'';
            else if (tipo == QLatin1String("Numerico"))
                resultado = campo + QStringLiteral(" = ") + numeroGeneral(v);
        }
    }
    return resultado + s.mid(z + 1);
}

QString Tipo_Campo_Online(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QString:
        return patronFechaBase().match(valor.toString()).hasMatch() ? QStringLiteral("Fecha")
                                                                     : QStringLiteral("Cadena");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("Fecha");
    default:
        return QStringLiteral("Numerico");
    }
}

QString Condicion_Texto(const QString& campo, const QString& valor)
{
    return campo + QStringLiteral("='") + doblaComillas(valor) + u'\'';
}

int Pendientes_Online()
{
    return int(g_cola.size());
}

void Procesa_Pendientes_Online(bool ultimaLectura)
{
    if (g_procesando)
        return;
    g_procesando = true;
    while (!g_cola.empty()) {
        Trabajo& t = g_cola.front();
        const bool ultima = ultimaLectura || t.reintentos >= kReintentos || !QCoreApplication::instance();
        if (!t.ejecuta(ultima)) {
            ++t.reintentos;
            programaReintento();
            break;
        }
        g_cola.pop_front();
    }
    g_procesando = false;
}

} // namespace mdOnline
