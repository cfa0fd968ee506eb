/*
 * Records changes to database rows as small text files in an outbox folder, each naming the
 * database, the table, a condition and a kind of change, some followed by the row's fields.
 * Registra_Cambio_Online, Registra_Borrado_Online and Registra_Incremento_Online put jobs in one
 * queue, and Procesa_Pendientes_Online runs them in call order. A job whose row is not found yet
 * stays at the front and holds back the later ones until a timer tries again or the application
 * quits. Rows of an outgoing transfer also produce a file for the destination shop, remembered
 * between jobs in Tienda_Destino_Online. The queue and its flags are plain globals without a lock,
 * so calls belong on one thread.
 */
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
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/sql_text.h"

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

// The stamp goes down to the second only; files written within the same second are told apart by
// the counter.
QString sello()
{
    return platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Two digits are the minimum, not a limit: 7 gives "07" and 123 stays "123".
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
    // The outbox is not created here; without the folder no file is written.
    if (!platform::folderExists(carpeta))
        return false;
    const QByteArray datos = platform::toCp1252(texto);
    for (; n < kMaxContador; ++n) {
        QFile f(carpeta + u'/' + prefijo + selloTiempo + contador(n) + QStringLiteral("_.onl"));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // QFile buffers what it is given, so a full disk may show only at the flush; both
            // results count before the file is kept.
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

// The last line is closed too, so a field block can be appended directly after the header.
QString lineas(const QStringList& l)
{
    return l.join(kCrLf) + kCrLf;
}

// Writes a value with a decimal point whatever the locale: a Bool as -1 or 0, bytes as upper-case
// hex, and anything that does not convert to a number as its text with commas turned into points.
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
    // Negative zero compares equal as well, so it is written without its sign; zero must also not
    // reach log10 below.
    if (d == 0)
        return QStringLiteral("0");
    // 15 significant digits; plain decimals from 1E-15 to below 1E+15, else "1.5E+20".
    const double a = std::fabs(d);
    if (a < 1e-15 || a >= 1e15)
        return QString::number(d, 'g', 15).toUpper();
    // The decimals are chosen to give 15 significant digits: 1234.5 has exponent 3, so 11 decimals
    // are written and the trailing zeros cut. 0.1 + 0.2 comes out as "0.3". The max covers log10
    // rounding up to 15 just below 1E+15.
    const int exponente = int(std::floor(std::log10(a)));
    QString s = QString::number(d, 'f', std::max(0, 14 - exponente));
    // Zeros are cut only after a point; without this test 100000000000000 would shrink to "1".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

// Only the day is written; the time of day is dropped. A value that neither conversion can read
// gives an empty text.
QString fechaTexto(const QVariant& v)
{
    QDateTime f = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : platform::dateFromDb(v);
    if (!f.isValid())
        f = v.toDateTime();
    return f.toString(QStringLiteral("yyyy/MM/dd"));
}

// The queue of records in call order. A job returns false to be read again later.
struct Trabajo {
    // `ultima` tells the job that no later reading is planned. It must then return true, or it
    // would stay at the front and block the queue.
    std::function<bool(bool ultima)> ejecuta;
    int reintentos = 0;
};
// The front element is the job running or waiting for another reading; it leaves only when done. A
// deque keeps references to its elements valid on push_back, which the loop in
// Procesa_Pendientes_Online needs if a record is queued while a job runs.
std::deque<Trabajo> g_cola;
// Set while the queue loop runs, so that a nested call returns at once instead of running the
// front job twice.
bool g_procesando = false;
// True while a retry is scheduled, so that only one timer is pending at a time.
bool g_temporizador = false;
bool g_alSalir = false;

void programaReintento()
{
    auto* app = QCoreApplication::instance();
    if (!app || g_temporizador)
        return;
    g_temporizador = true;
    // Passing `app` as context drops the shot if the application object is destroyed first.
    QTimer::singleShot(kEsperaMs, app, [] {
        // Cleared before the queue runs, because a job that fails again has to be able to schedule
        // the next shot.
        g_temporizador = false;
        Procesa_Pendientes_Online(false);
    });
}

void encola(std::function<bool(bool)> ejecuta)
{
    // The exit handler is connected once, by the first record queued while an application object
    // exists. It gives the waiting jobs their last reading before the program ends.
    if (!g_alSalir && QCoreApplication::instance()) {
        g_alSalir = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { Procesa_Pendientes_Online(true); });
    }
    // Asked before the push. On an empty queue the job runs at once, inside the caller's call;
    // otherwise it waits its turn, and the waiting front job does not lose one of its readings to
    // the newcomer.
    const bool libre = g_cola.empty();
    g_cola.push_back({std::move(ejecuta), 0});
    if (libre)
        Procesa_Pendientes_Online(false);
}

// Bool is not among these types, so Clave_Online::y keeps a Bool as the text "true" or "false".
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool esEntero(const QVariant& v)
{
    return esNumero(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// A key's value as the written clause gives it.
QString literalClave(const QVariant& v)
{
    if (esEntero(v))
        return v.toString();
    if (esNumero(v))
        return Basico::Numero_SQL(v.toDouble());
    return u'\'' + doblaComillas(v.toString()) + u'\'';
}

// A key's value bound for reading: what its written form reads as.
QVariant valorLectura(const QVariant& v)
{
    if (esEntero(v))
        return v.toLongLong();
    // The number goes through its written form and back, so the search here uses the same value as
    // the clause in the file, even if writing it drops digits.
    if (esNumero(v))
        return platform::textValue(Basico::Numero_SQL(v.toDouble()));
    return v.toString();
}

// How a reading of the rows a key names ended.
enum class Lectura { Hecha, SinFila, Invalida };

// A name as the database's own list spells it, or "" when the list lacks it.
QString nombreEnLista(const QStringList& lista, const QString& nombre)
{
    for (const QString& n : lista)
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

// Table names cannot be bound as parameters, so only a spelling taken from the database's own list
// goes into the SQL.
QString tablaDeLaBase(platform::Database& db, const QString& tabla)
{
    return nombreEnLista(db.tables(), tabla);
}

// Declared ahead because the two functions call each other: a key may contain a lookup, and a
// lookup has a key of its own.
Lectura condicionDeClave(platform::Database& db, const QString& tabla, const Clave_Online& clave,
                         QString* donde, QVariantList* valores);

// The value a lookup gives: its column of the first row its key names.
Lectura valorBuscado(platform::Database& db, const Busqueda_Online& b, QVariant* valor)
{
    const QString tabla = tablaDeLaBase(db, b.tabla);
    const QString campo = tabla.isEmpty() ? QString() : nombreEnLista(db.columns(tabla), b.campo);
    // An unknown table or column is Invalida, which ends the job, whereas SinFila lets it be read
    // again later.
    if (campo.isEmpty())
        return Lectura::Invalida;
    QString donde;
    QVariantList valores;
    const Lectura l = condicionDeClave(db, tabla, b.clave, &donde, &valores);
    if (l != Lectura::Hecha)
        return l;
    QString sql = QStringLiteral("SELECT ") + platform::sqltext::quoteIdentifier(campo) + QStringLiteral(" FROM ")
        + platform::sqltext::quoteIdentifier(tabla);
    if (!donde.isEmpty())
        sql += QStringLiteral(" WHERE ") + donde;
    auto rs = db.openRecordset(sql, valores);
    if (!rs)
        return Lectura::Invalida;
    if (rs->eof() || rs->isNull(campo))
        return Lectura::SinFila;
    const QVariant v = rs->value(campo);
    // A date names no row: the clause has no form for it.
    if (Tipo_Campo_Online(v) == QLatin1String("Fecha"))
        return Lectura::SinFila;
    *valor = v;
    return Lectura::Hecha;
}

// The condition of a key over `tabla` (the database's spelling): its columns checked and quoted,
// its values (and those lookups give) bound.
Lectura condicionDeClave(platform::Database& db, const QString& tabla, const Clave_Online& clave,
                         QString* donde, QVariantList* valores)
{
    // An empty key leaves `donde` empty and the callers then omit WHERE, so it covers the whole
    // table; a lookup with such a key takes the first row.
    if (clave.campos().empty())
        return Lectura::Hecha;
    const QStringList columnas = db.columns(tabla);
    // The search joins its parts with "=" and AND. The sign in `igual` and the word set by
    // `enlace` affect only the written text.
    QStringList partes;
    for (const Campo_Clave& c : clave.campos()) {
        const QString columna = nombreEnLista(columnas, c.campo);
        if (columna.isEmpty())
            return Lectura::Invalida;
        QVariant v;
        if (c.busqueda) {
            const Lectura l = valorBuscado(db, *c.busqueda, &v);
            if (l != Lectura::Hecha)
                return l;
        } else {
            v = valorLectura(c.valor);
        }
        partes << platform::sqltext::quoteIdentifier(columna) + QStringLiteral(" = ?");
        // The values are appended in the same order as the question marks, which is how they are
        // matched when the query is opened.
        valores->append(v);
    }
    *donde = partes.join(QStringLiteral(" AND "));
    return Lectura::Hecha;
}

// Writes the rows of one values call; false when no row was found and another reading may come.
bool escribeValores(const QString& base, const QString& tabla, const Clave_Online& clave,
                    const QString& modo, bool ultima)
{
    auto db = platform::Database::open(ruta(base));
    // True means finished, not written: a database that does not open ends the job without another
    // reading.
    if (!db)
        return true;
    const QString tablaBase = tablaDeLaBase(*db, tabla);
    if (tablaBase.isEmpty())
        return true;          // no such table: nothing to wait for
    QString donde;
    QVariantList valores;
    switch (condicionDeClave(*db, tablaBase, clave, &donde, &valores)) {
    case Lectura::Invalida:
        return true;
    case Lectura::SinFila:
        // While readings remain this is false, and the job is kept for later; on the last one it
        // is true, and the job is dropped without a file.
        return ultima;        // the lookup found nothing: no row
    case Lectura::Hecha:
        break;
    }
    QString sql = QStringLiteral("SELECT * FROM ") + platform::sqltext::quoteIdentifier(tablaBase);
    if (!donde.isEmpty())
        sql += QStringLiteral(" WHERE ") + donde;
    auto rs = db->openRecordset(sql, valores);
    if (!rs)
        return true;
    if (rs->eof())
        return ultima;
    const QString condicion = clave.Texto();

    // The shop code last looked up, so that rows of one destination read "Ventas.mdb" once.
    QString tiendaBuscada;
    QString codigoBuscado;
    // Tells "not looked up yet" from an empty shop name, which would otherwise match the empty
    // `tiendaBuscada`.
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
        // A detail row sets no destination and uses the one left by the last GralTraspasoSal row.
        // The transfer's header must therefore be registered before its details, with no other
        // table between them, since other tables clear it.
        if (tabla == QLatin1String("DetTraspasoSal")) {
            cbarras = rs->text(QStringLiteral("CBarras"));
        } else if (tabla == QLatin1String("GralTraspasoSal")) {
            const QString cliente = rs->text(QStringLiteral("Cliente"));
            // A customer without a shop code is no shop, so the destination stays empty and no
            // second file is written.
            Tienda_Destino_Online = codigoDe(cliente).isEmpty() ? QString() : cliente;
        } else {
            Tienda_Destino_Online.clear();
        }
        const QString bloque = Serializa_Registro_Online(*rs, Tienda_Destino_Online, 1);
        // An empty `modo` gives "[Values]"; any other text goes in front of "Values".
        const QString modoLinea = QStringLiteral("[") + modo + QStringLiteral("Values]");

        const QString s = sello();
        // The counter is shared by both files of the row: the second starts from the number the
        // first one used, so the pair normally has the same stamp and counter and differs only in
        // the "t_" prefix and shop code.
        int n = 0;
        escribeFichero(QString(), s, n, lineas({base, tabla, condicion, modoLinea}) + bloque + kCrLf);

        if (!Tienda_Destino_Online.isEmpty()) {
            codigoTienda = codigoDe(Tienda_Destino_Online);
            // The destination receives the row under the table name without "Sal": DetTraspasoSal
            // becomes DetTraspaso.
            QString destino = tabla;
            destino.remove(QStringLiteral("Sal"));
            escribeFichero(QStringLiteral("t_") + codigoTienda + u'_', s, n,
                           lineas({base, destino, condicion, modoLinea}) + bloque + kCrLf);
        }
        // Only detail rows fill `cbarras`, and the code is set only when there is a destination,
        // so the article's own record follows each such transferred line.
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
    // Held while the till is open (platform::SettingsHold): a sale asks at every record it writes.
    static platform::HeldSetting<bool> retenido {platform::HeldFrom::Files};
    return retenido.get([] {
        const QString carpeta = platform::programFolder();
        return platform::fileExists(carpeta + QStringLiteral("/online.exe"))
            || platform::fileExists(carpeta + QStringLiteral("/online"));
    });
}

// The test is a folder called "online", not the program file Online_Activo looks for, so
// increments can be on while the other records are off, and the reverse.
bool Incrementos_Activos()
{
    // ruta gives the name with its letter case already resolved.
    return QFileInfo(ruta(QStringLiteral("online"))).isDir();
}

Clave_Online::Clave_Online(const QString& campo, const QVariant& valor, const QString& igual)
{
    y(campo, valor, igual);
}

// Numbers keep their type and everything else is turned into text here, so the later steps deal
// only with numbers and strings. A null value becomes an empty text.
Clave_Online& Clave_Online::y(const QString& campo, const QVariant& valor, const QString& igual)
{
    m_campos.push_back({campo, esNumero(valor) ? valor : QVariant(valor.toString()), igual, nullptr});
    return *this;
}

Clave_Online& Clave_Online::y_busca(const QString& campo, const QString& tabla, const QString& campoBuscado,
                                    const Clave_Online& clave, const QString& igual)
{
    m_campos.push_back({campo, QVariant(), igual,
                        std::make_shared<const Busqueda_Online>(Busqueda_Online{tabla, campoBuscado, clave})});
    return *this;
}

Clave_Online& Clave_Online::enlace(const QString& palabra)
{
    m_enlace = palabra;
    return *this;
}

// With "=" as the sign, a text key gives CBarras='123', its inner quotes doubled. A lookup gives
// Id=*Arts.Id(CBarras='123'), with its own key between the brackets.
QString Clave_Online::Texto() const
{
    QStringList partes;
    for (const Campo_Clave& c : m_campos) {
        if (c.busqueda)
            partes << c.campo + c.igual + u'*' + c.busqueda->tabla + u'.' + c.busqueda->campo + u'('
                    + c.busqueda->clave.Texto() + u')';
        else
            partes << c.campo + c.igual + literalClave(c.valor);
    }
    return partes.join(m_enlace);
}

void Registra_Cambio_Online(const QString& base, const QString& tabla, const Clave_Online& clave,
                            const QString& modo)
{
    if (!Online_Activo())
        return;
    // The arguments are captured by value because the job may run after this call has returned.
    // The row is read when the job runs, so the file holds the values of that moment.
    encola([=](bool ultima) { return escribeValores(base, tabla, clave, modo, ultima); });
}

void Registra_Borrado_Online(const QString& base, const QString& tabla, const Clave_Online& clave)
{
    if (!Online_Activo())
        return;
    // The deletion reads no row and so never waits for one, but it still goes through the queue to
    // stay behind earlier changes of the same record.
    const QString condicion = clave.Texto();
    encola([=](bool) {
        int n = 0;
        escribeFichero(QString(), sello(), n, lineas({base, tabla, condicion, QStringLiteral("[Delete]")}));
        return true;
    });
}

void Registra_Incremento_Online(const QString& base, const QString& tabla, const Clave_Online& clave,
                                const QString& campo, const QString& incremento)
{
    if (!Incrementos_Activos())
        return;
    const QString condicion = clave.Texto();
    encola([=](bool) {
        int n = 0;
        // The file carries the field's name and the increment as given, on two lines after "[+]",
        // instead of the row's contents.
        escribeFichero(QString(), sello(), n,
                       lineas({base, tabla, condicion, QStringLiteral("[+]"), campo, incremento}));
        return true;
    });
}

void Fuerza_Envio_Online()
{
    if (!Online_Activo())
        return;
    // Written at once, outside the queue, so records still waiting for their row may not have a
    // file yet.
    platform::writeLines(ruta(QStringLiteral("\\online\\FEnvia.ini")), {platform::settingsNumber(1)});
}

// Writes directly instead of queueing, as it is called from inside a running job. It does not ask
// Online_Activo; that job was queued only after the test.
void Registra_Articulo_Traspaso_Online(const QString& cbarras, const QString& codigoTienda)
{
    const QString s = sello();
    const QString condicion = Clave_Online(QStringLiteral("CBarras"), cbarras).Texto();
    QString bloque;
    if (auto db = platform::Database::open(ruta(QStringLiteral("Ventas.mdb")))) {
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Arts WHERE CBarras = ?"), {cbarras});
        // The 0 together with "Arts" makes the serializer leave out Existencias, so this shop's
        // figure does not travel with the article.
        if (rs && !rs->eof())
            bloque = Serializa_Registro_Online(*rs, QString(), 0, QStringLiteral("Arts"));
    }
    int n = 0;
    escribeFichero(QStringLiteral("t_") + codigoTienda + u'_', s, n,
                   lineas({QStringLiteral("Ventas.mdb"), QStringLiteral("Arts"), condicion,
                           QStringLiteral("[Values]")})
                       + bloque + kCrLf);
}

// Each field takes two lines, its name and then its value; null fields are left out altogether.
// Field names are compared with exact case, except for the password column.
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
            // Line breaks become "^" because a value must stay on one line. In a transfer, Cliente
            // holds the destination, so the current shop is written in its place.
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

// A text counts as a date only if all of it has the form of date plus time; a day alone stays
// Cadena. Bool and bytes fall under Numerico, and numeroGeneral has a form for each.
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

// Includes the job being run or waiting for a retry, since it leaves the queue only when finished.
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
        // With kReintentos at 4, the fifth reading is the last, after four waits of 1.5 seconds,
        // about 6 seconds in all. Without an application object there is no timer, so the first
        // reading is already the last.
        const bool ultima = ultimaLectura || t.reintentos >= kReintentos || !QCoreApplication::instance();
        // Stopping at the first unfinished job, rather than skipping it, keeps the files in the
        // order of the calls.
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
