// Control sequences, the special output folder, ports, paper cut, cash drawer and pole display.
#include "pos/ConfTicket.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <cmath>
#include <map>
#include <memory>

#include "foundation/actualiza.h"
#include "foundation/globales.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Series.h"
#include "masters/Vendedores.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "platform/processes.h"
#include "pos/Aviso_Dispositivos.h"

namespace ConfTicket {

namespace {

// Ends each command sent to the cutter, the drawer or the display; Imprime_Visor also sends it
// ahead of its text.
const QByteArray kFinLineaDispositivo("\r\n");

// The number inside "chr(...)": blanks anywhere are skipped, &H and &O mark hexadecimal and
// octal, reading stops at the first character that cannot go on; no number is 0.
double valorCodigoSecuencia(const QString& texto)
{
    // Example: "&H1B" gives 1*16+11 = 27, "&O33" and plain "&33" give 3*8+3 = 27, and "27" goes to
    // textValue. Blanks are removed first, so "& H 1B" reads the same as "&H1B".
    QString t;
    for (const QChar c : texto)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            t += c;
    if (t.startsWith(u'&')) {
        int base = 0;
        qsizetype i = 1;
        if (t.size() > 1 && (t.at(1) == u'H' || t.at(1) == u'h')) {
            base = 16;
            i = 2;
        } else if (t.size() > 1 && (t.at(1) == u'O' || t.at(1) == u'o')) {
            base = 8;
            i = 2;
        } else {
            base = 8;
        }
        double v = 0;
        for (; i < t.size(); ++i) {
            const char16_t ch = t.at(i).toLower().unicode();
            int d = -1;
            if (ch >= u'0' && ch <= u'9')
                d = ch - u'0';
            else if (ch >= u'a' && ch <= u'f')
                d = 10 + (ch - u'a');
            // A digit too large for the base ends the number instead of rejecting it: "&O38" stops
            // at the 8 and gives 3.
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
        }
        return v;
    }
    return platform::textValue(t);
}

// Only a whole ".." component counts, so "a/../b" is caught while a name such as "a..b" passes.
bool componenteSubeCarpeta(const QString& ruta)
{
    const QStringList partes = platform::nativeName(ruta).split(u'/');
    return partes.contains(QStringLiteral(".."));
}

} // namespace

// One piece of a sequence becomes bytes: either chr(n) as a single byte or a quoted text in code
// page 1252. The parenthesis is looked for first and whatever stands before it is ignored, so
// "chr(27)" and "Chr$(27)" are equal. A piece of neither form gives no bytes.
QByteArray Traduce_Codigo(const QString& Pieza)
{
    const qsizetype abre = Pieza.indexOf(u'(');
    if (abre >= 0) {
        // One test covers two cases: a missing ")" gives -1, and a ")" that comes before the "("
        // has the smaller index.
        const qsizetype cierra = Pieza.indexOf(u')');
        if (cierra < abre)
            return {};
        const double v = std::rint(valorCodigoSecuencia(Pieza.mid(abre + 1, cierra - abre - 1)));
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
        // The check must come before the cast to int and char.
        if (!(v >= 0 && v <= 255))
            return {};
        // The count-and-fill constructor keeps chr(0) as a real one-byte array holding 0, which is
        // different from the empty result of a bad piece.
        return QByteArray(1, char(int(v)));
    }
    const qsizetype comilla = Pieza.indexOf(u'"');
    if (comilla >= 0) {
        const qsizetype otra = Pieza.indexOf(u'"', comilla + 1);
        if (otra < 0)
            return {};
        return platform::toCp1252(Pieza.mid(comilla + 1, otra - comilla - 1));
    }
    return {};
}

// Example: chr(27)+"p"+chr(0) ; note gives the bytes 1B 70 00. The line is cut at the first ";"
// and then split at every "+", quotes or not, so those two characters have to be written as
// chr(59) and chr(43). A piece that cannot be translated adds nothing and the others are still
// sent.
QByteArray Traduce_Secuencia(const QString& Linea)
{
    const qsizetype pc = Linea.indexOf(u';');
    const QString texto = (pc >= 0 ? Linea.left(pc) : Linea).trimmed();
    QByteArray bytes;
    for (const QString& pieza : texto.split(u'+', Qt::SkipEmptyParts))
        bytes += Traduce_Codigo(pieza);
    return bytes;
}

// Keeps what precedes the first blank: "LPT1 text" gives "LPT1". A text that begins with a blank
// gives an empty name.
QString Nombre_Puerto(const QString& Texto)
{
    const qsizetype blanco = Texto.indexOf(u' ');
    return blanco >= 0 ? Texto.left(blanco) : Texto;
}

namespace {

// Common way in for the per-series getters below. It sets the shared SerieT on every call, even
// when the settings themselves come from the held copy.
std::optional<Conf_Ticket> leeConfSerie(const QString& Serie)
{
    SerieT = Serie;
    // Held per series while the till is open (platform::SettingsHold): the display asks at
    // every line.
    using Retenida = platform::HeldSetting<std::optional<Conf_Ticket>>;
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<Retenida>> retenidas;
    Retenida* r;
    {
        // The lock covers only the map. Entries are never removed, so the pointer taken here stays
        // valid after the lock is released, and the file reading in get() runs without holding up
        // other series.
        QMutexLocker lock(&mutex);
        auto& p = retenidas[Serie];
        if (!p)
            p = std::make_unique<Retenida>(platform::HeldFrom::Files);
        r = p.get();
    }
    return r->get([&] {
        // Asegura_Conf has to run before Lee_Conf, the same order that Mensaje_Visor_Bienvenida
        // follows.
        Asegura_Conf(Serie);
        return Lee_Conf(Serie);
    });
}

} // namespace

// Option 1 stands for a printer reached through the print queue; another value means a port. A
// series without settings gives false, so enviaDispositivo then takes the queue.
bool Puerto_LPT1(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    return c && platform::textValue(c->Opcion.value_or(QString()).trimmed()) != 1;
}

QString Devuelve_Puerto_Impresora(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    if (!c || std::rint(platform::textValue(c->Opcion.value_or(QString()).trimmed())) == 1)
        return QString();
    return Nombre_Puerto(c->Impresora.value_or(QString()));
}

// Without a stored port the drawer falls back to Cajon_En_Impresora. A text containing "impresora"
// in lower case is reduced to the exact word "Impresora", which enviaDispositivo compares against
// to route the bytes to the ticket printer.
QString Devuelve_Puerto_Cajon(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    if (!c)
        return QString();
    const QString texto = c->Puerto_Cajon.value_or(Cajon_En_Impresora);
    if (texto.contains(QLatin1String("impresora")))
        return QStringLiteral("Impresora");
    return Nombre_Puerto(texto);
}

// A stored line that still equals the former default is read as the current one; a line that
// differs in a single character counts as the user's own and is kept. Nothing is written back.
QString Inicio_Vigente(const QString& Linea)
{
    return Linea == Inicio_Anterior ? Inicio_Defecto : Linea;
}

QByteArray Devuelve_Inicializa_Impresora(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    return c && c->Inicio ? Traduce_Secuencia(Inicio_Vigente(*c->Inicio)) : QByteArray();
}

// ESC t (1B 74) selects the printer's character table. If the configured start already holds it,
// that choice stands; otherwise Pagina_Codigos_1252 is appended, so it also takes effect when the
// start is empty.
QByteArray Inicio_Impresion(const QString& Serie)
{
    const QByteArray inicio = Devuelve_Inicializa_Impresora(Serie);
    return inicio.contains(QByteArrayLiteral("\x1b\x74")) ? inicio : inicio + Pagina_Codigos_1252;
}

// Goes through the untranslated getter so that the "no cut" marker is handled in one place. The
// raw line is needed as well, because the special folder receives the text and not the bytes.
QByteArray Devuelve_Corte_Papel(const QString& Serie)
{
    const QString linea = Devuelve_Corte_Papel_Sin_Traducir(Serie);
    return linea.isEmpty() ? QByteArray() : Traduce_Secuencia(linea);
}

QString Devuelve_Corte_Papel_Sin_Traducir(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    if (!c || !c->Corte || *c->Corte == Sin_Corte)
        return QString();
    return *c->Corte;
}

QByteArray Devuelve_Apertura_Cajon(const QString& Serie)
{
    const QString linea = Devuelve_Apertura_Cajon_Sin_Traducir(Serie);
    return linea.isEmpty() ? QByteArray() : Traduce_Secuencia(linea);
}

// An empty result means the drawer is not to be opened: no settings, no stored line, or the marker
// Sin_Apertura.
QString Devuelve_Apertura_Cajon_Sin_Traducir(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    if (!c || !c->Apertura || *c->Apertura == Sin_Apertura)
        return QString();
    return *c->Apertura;
}

// The mere presence of especiales.ini switches cut and drawer commands from the device to files;
// its content matters only for choosing the folder.
bool Hay_Especiales()
{
    return platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("especiales.ini")));
}

// Returns nothing when the file cannot be read or its first line points elsewhere: an absolute
// path, a drive letter or a ".." component. An empty line is valid and means the data folder
// itself.
std::optional<QString> Carpeta_Especiales()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("especiales.ini")));
    if (!linea)
        return std::nullopt;
    const QString carpeta = linea->trimmed();
    // The folder stays inside the data folder.
    if (carpeta.startsWith(u'/') || carpeta.startsWith(u'\\') || carpeta.contains(u':')
        || componenteSubeCarpeta(carpeta))
        return std::nullopt;
    if (carpeta.isEmpty())
        return Basico::Ruta_Fichero(QStringLiteral("."));
    return Basico::Ruta_Fichero(carpeta);
}

// Counts up from 0 to the first free name: with ddhhmmss0.prt and ddhhmmss1.prt present it returns
// ddhhmmss2.prt. The letters are literal text, and a folder of that name also counts as taken.
QString Nombre_Especial(const QString& carpeta, const QString& extension)
{
    for (int n = 0;; ++n) {
        const QString nombre = QDir(carpeta).filePath(QStringLiteral("ddhhmmss%1%2").arg(n).arg(extension));
        if (!platform::fileExists(nombre) && !platform::folderExists(nombre))
            return nombre;
    }
}

namespace {

// A new file of the special folder; false when there is no usable folder or it cannot be written.
bool escribeEspecial(const QString& extension, const QByteArray& contenido)
{
    const auto carpeta = Carpeta_Especiales();
    if (!carpeta || !QDir().mkpath(*carpeta))
        return false;
    QFile f(Nombre_Especial(*carpeta, extension));
    // NewOnly makes the open fail if another process created the same name after Nombre_Especial
    // looked, so an existing file is never overwritten. A short write counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(contenido) == contenido.size();
}

// True means that special mode is on and has taken the command, so the caller must not also send
// it to the device. The file holds two lines: the drawer port and the sequence as configured,
// untranslated.
bool comandoEspecial(const QString& Serie, const QString& secuencia)
{
    if (!Hay_Especiales())
        return false;
    const QString puerto = Devuelve_Puerto_Cajon(Serie);
    escribeEspecial(QStringLiteral(".prt"),
                    platform::toCp1252(puerto + QStringLiteral("\r\n") + secuencia + QStringLiteral("\r\n")));
    return true;
}

} // namespace

// Unlike the cut and drawer commands, this returns whether the file was written, and it relies on
// Carpeta_Especiales to fail when there is no especiales.ini.
bool Impresion_Especial(const QString& FEspecial, const QString& /*Serie*/)
{
    return escribeEspecial(QStringLiteral(".prn"), platform::toCp1252(FEspecial + QStringLiteral("\r\n")));
}

bool Corte_Especial(const QString& Serie)
{
    return comandoEspecial(Serie, Devuelve_Corte_Papel_Sin_Traducir(Serie));
}

bool Apertura_Especial(const QString& Serie)
{
    return comandoEspecial(Serie, Devuelve_Apertura_Cajon_Sin_Traducir(Serie));
}

// Decides where a port text may write. Port names pass unchanged, and a path under /dev/ passes if
// it has no ".." component. Any other text must be a bare name, which becomes a file in the data
// folder: "salida.txt" is accepted, "sub/salida.txt" is not.
std::optional<QString> Destino_Puerto(const QString& Puerto)
{
    if (Puerto.trimmed().isEmpty())
        return std::nullopt;
    if (platform::isPortName(Puerto))
        return Puerto;
    if (Puerto.startsWith(QLatin1String("/dev/")))
        return componenteSubeCarpeta(Puerto) ? std::nullopt : std::optional<QString>(Puerto);
    if (Puerto.contains(u'/') || Puerto.contains(u'\\') || Puerto.contains(u':') || Puerto == QLatin1String("..")
        || Puerto == QLatin1String("."))
        return std::nullopt;
    return Basico::Ruta_Fichero(Puerto);
}

namespace {

// Shared by the plain port writer and the displays. A null `serie` leaves the line settings alone;
// `error` may be null and is written only on failure.
bool escribePuertoCon(const QString& Puerto, const QByteArray& bytes, const platform::SerialSettings* serie,
                      QString* error)
{
    const auto destino = Destino_Puerto(Puerto);
    if (!destino) {
        if (error)
            *error = QStringLiteral("El puerto \"%1\" no es válido.").arg(Puerto);
        return false;
    }
    platform::Port port;
    // Each step runs only if the one before it worked, and the serial settings go in before the
    // first byte. The port is closed on success and on failure alike.
    bool bien = port.open(*destino, platform::Port::Mode::Output);
    if (bien && serie)
        bien = port.setSerial(*serie);
    if (bien)
        bien = port.write(bytes);
    // The message is read before close(), so that closing has no chance to change it.
    if (!bien && error)
        *error = port.errorString() + QStringLiteral("\r\n") + Donde_Elegir_Impresora;
    port.close();
    return bien;
}

} // namespace

bool Escribe_Puerto(const QString& Puerto, const QByteArray& bytes, QString* error)
{
    return escribePuertoCon(Puerto, bytes, nullptr, error);
}

// User and time together identify the row, so Fecha must be the very text that was inserted, not a
// newly taken time.
void Registra_Cambio_Apertura(const QString& Usuario, const QString& Fecha)
{
    mdOnline::Registra_Cambio_Online(QStringLiteral("Cajon.mdb"), QStringLiteral("Aperturas"),
                                     mdOnline::Clave_Online(QStringLiteral("Usuario"), Usuario, QStringLiteral(" = "))
                                         .y(QStringLiteral("Fecha"), Fecha, QStringLiteral(" = "))
                                         .enlace(QStringLiteral(" AND ")));
}

bool Registra_Apertura(platform::Database& cajon, const QString& Usuario)
{
    const QString fecha = platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The change is announced only once the row exists; a failed insert leaves no online record
    // pointing at nothing.
    if (!cajon.execute(QStringLiteral("INSERT INTO Aperturas (Usuario, Fecha) VALUES (?, ?)"), {Usuario, fecha}))
        return false;
    Registra_Cambio_Apertura(Usuario, fecha);
    return true;
}

// Has to succeed before Registra_Apertura_Venta is used on the same connection, since that insert
// names the schema "cajon" attached here. The file is checked again after Crea_Cajon because
// creating it may have failed.
bool Adjunta_Cajon_Venta(platform::Database& db)
{
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Cajon.mdb"));
    if (!platform::fileExists(ruta))
        Principal::Crea_Cajon();
    return platform::fileExists(ruta) && db.attachUnflushed(ruta, QStringLiteral("cajon"));
}

// Inserts through the sale's own connection and announces nothing online. The time is returned
// because Registra_Cambio_Apertura needs exactly that text for its key.
std::optional<QString> Registra_Apertura_Venta(platform::Database& db, const QString& Usuario)
{
    const QString fecha = platform::Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    if (!db.execute(QStringLiteral("INSERT INTO cajon.Aperturas (Usuario, Fecha) VALUES (?, ?)"), {Usuario, fecha}))
        return std::nullopt;
    return fecha;
}

// For callers without an open drawer database: creates the file if it is missing and opens a
// connection just for this row.
bool Registra_Apertura(const QString& Usuario)
{
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("Cajon.mdb"));
    if (!platform::fileExists(ruta))
        Principal::Crea_Cajon();
    auto db = platform::Database::open(ruta);
    return db && Registra_Apertura(*db, Usuario);
}

namespace {

// Device bytes to a port text, or, for "Impresora", to the ticket printer: its port or a raw
// job to its print queue.
bool enviaDispositivo(const QString& Serie, const QString& puerto, const QByteArray& bytes, QString* error)
{
    // Anything but the exact word "Impresora" is taken as a port of its own.
    if (puerto != QLatin1String("Impresora"))
        return Escribe_Puerto(puerto, bytes, error);
    if (Puerto_LPT1(Serie))
        return Escribe_Puerto(Devuelve_Puerto_Impresora(Serie), bytes, error);
    // With no queue name "-d" is left out and lp uses its default destination. The raw option
    // stops the print system from filtering the job, so the control bytes reach the printer
    // unchanged.
    QStringList argumentos;
    const QString cola = Devuelve_Impresora(Serie);
    if (!cola.isEmpty())
        argumentos << QStringLiteral("-d") << cola;
    argumentos << QStringLiteral("-o") << QStringLiteral("raw");
    return platform::runSystemProgram(QStringLiteral("lp"), argumentos, bytes, error);
}

// GS V 65 n and GS V 66 n feed the paper to the cutter themselves.
bool corteAvanzaSolo(const QByteArray& corte)
{
    // The length is tested first because at() must not go past the end. 1D 56 41 matches, while 1D
    // 56 00 does not and gets Avance_Corte in front of it.
    return corte.size() >= 3 && corte.at(0) == '\x1d' && corte.at(1) == 'V' && (corte.at(2) == 'A' || corte.at(2) == 'B');
}

// A missing sequence or port counts as success, since a shop without a drawer has nothing to send;
// `error` is left untouched.
bool abreCajonSinRegistro(const QString& Serie, QString* error)
{
    const QByteArray secuencia = Devuelve_Apertura_Cajon(Serie);
    if (secuencia.isEmpty())
        return true;
    const QString puerto = Devuelve_Puerto_Cajon(Serie);
    if (puerto.isEmpty())
        return true;
    return enviaDispositivo(Serie, puerto, secuencia + kFinLineaDispositivo, error);
}

} // namespace

bool Corta_Papel(const QString& Serie, QString* error)
{
    const QByteArray corte = Devuelve_Corte_Papel(Serie);
    const QString puerto = Devuelve_Puerto_Cajon(Serie);
    if (corte.isEmpty() || puerto.isEmpty())
        return true;
    // The special folder replaces the device. This comes after the empty checks, so no file is
    // written for a series that does not cut.
    if (Corte_Especial(Serie))
        return true;
    const QByteArray avance = corteAvanzaSolo(corte) ? QByteArray() : Avance_Corte;
    return enviaDispositivo(Serie, puerto, avance + corte + kFinLineaDispositivo, error);
}

namespace {

// Answers, without opening anything, whether abreCajon would reach its recording step. Special
// mode gives false because abreCajon returns there before recording. The two sets of conditions
// must be changed together.
bool cajonRegistrable(const QString& Serie, bool boFuerza)
{
    if (!boFuerza && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::AbrirCajon))
        return false;
    if (Hay_Especiales())
        return false;
    return !Devuelve_Apertura_Cajon(Serie).isEmpty() && !Devuelve_Puerto_Cajon(Serie).isEmpty();
}

// Holds the rules for both Abre_Cajon overloads; `registra` is the only part that differs, writing
// through a new connection or the caller's. Without the right, and unless forced, it returns true:
// the drawer stays shut and no error is reported.
template <typename Registro>
bool abreCajon(const QString& Serie, bool boRegistra, bool boFuerza, QString* error, Registro registra)
{
    if (!boFuerza && !Vendedores::Tiene_Permiso(Basico::Perfil_Actual, Vendedores::AbrirCajon))
        return true;
    if (Apertura_Especial(Serie))
        return true;
    if (Devuelve_Apertura_Cajon(Serie).isEmpty() || Devuelve_Puerto_Cajon(Serie).isEmpty())
        return true;
    const bool bien = abreCajonSinRegistro(Serie, error);
    // Recording follows the attempt whether or not the device accepted it; the returned value
    // speaks only for the device.
    if (boRegistra)
        registra();
    return bien;
}

} // namespace

bool Cajon_Registrable(const QString& Serie, bool boFuerza)
{
    return cajonRegistrable(Serie, boFuerza);
}

bool Abre_Cajon(const QString& Serie, bool boRegistra, bool boFuerza, QString* error)
{
    return abreCajon(Serie, boRegistra, boFuerza, error, [] { Registra_Apertura(Basico::Vendedor_Actual); });
}

bool Abre_Cajon(platform::Database& cajon, const QString& Serie, bool boRegistra, bool boFuerza, QString* error)
{
    return abreCajon(Serie, boRegistra, boFuerza, error,
                     [&cajon] { Registra_Apertura(cajon, Basico::Vendedor_Actual); });
}

// The stored line is the port, then "^" and the width. Cutting at the first blank turns "COM1 ^40"
// into "COM1" but leaves "COM1^40" whole, which is why the callers split at "^" again.
QString Puerto_Visor(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    const QString linea = c ? c->Visor.value_or(QString()) : QString();
    if (linea == Sin_Visor || linea.section(u'^', 0, 0) == Sin_Visor)
        return QString();
    return Nombre_Puerto(linea);
}

// Example: "COM1 ^40" gives 40; without "^" or without a display the width is 20. The result may
// be zero or negative, and Imprime_Visor limits it.
int Caracteres_Visor(const QString& Serie)
{
    const auto c = leeConfSerie(Serie);
    const QString linea = c ? c->Visor.value_or(QString()) : QString();
    const qsizetype p = linea.indexOf(u'^');
    if (linea == Sin_Visor || p < 0)
        return 20;
    const double v = std::rint(platform::textValue(linea.mid(p + 1)));
    // Limited before the cast, because converting a double that does not fit in an int is
    // undefined.
    return int(qBound(-1e6, v, 1e6));
}

// Shows the text on the default series' display. `texto` is also an output: it comes back padded
// or cut to the display's width, except when there is no display, where it is left as it was and
// the result is true.
bool Imprime_Visor(QString& texto, bool Alinea_Dcha, QString* error)
{
    const QString defecto = Series::Serie_Defecto();
    const QString texto_puerto = Puerto_Visor(defecto);
    if (texto_puerto.trimmed().isEmpty())
        return true;
    QString puerto = texto_puerto;
    int ancho = 0;
    // A "^" is still here only when the stored line had no blank before it, and then the width is
    // read from this text; otherwise Caracteres_Visor reads it from the full line.
    const qsizetype p = texto_puerto.indexOf(u'^');
    if (p >= 0) {
        puerto = texto_puerto.left(p);
        const double v = std::rint(platform::textValue(texto_puerto.mid(p + 1)));
        ancho = v > 0 ? int(qMin(v, 1e4)) : 20;
    } else {
        ancho = Caracteres_Visor(defecto);
    }
    if (puerto == Sin_Visor || puerto.isEmpty())
        return true;
    // A negative count would make QString::left return the whole text, so it is raised to 0 first.
    ancho = qMax(0, ancho);
    // With width 20, "Total" gets 15 blanks, in front when aligned right and behind otherwise.
    // Filling the full width overwrites what the previous text left.
    if (texto.size() < ancho)
        texto = Alinea_Dcha ? texto.rightJustified(ancho, u' ') : texto.leftJustified(ancho, u' ');
    else
        texto = texto.left(ancho);
    const QByteArray bytes = kFinLineaDispositivo + platform::toCp1252(texto) + kFinLineaDispositivo;
    // A display on a serial port takes 9600 baud, no parity, 8 bits, 1 stop bit.
    const platform::SerialSettings serie;
    // Only COM names get line settings; for other destinations the null pointer skips that step.
    const bool esCom = platform::isPortName(puerto) && puerto.startsWith(QLatin1String("COM"), Qt::CaseInsensitive);
    return escribePuertoCon(puerto, bytes, esCom ? &serie : nullptr, error);
}

bool Imprime_Visor(const QString& texto, bool Alinea_Dcha)
{
    QString t = texto;
    return Imprime_Visor(t, Alinea_Dcha);
}

// Writes to a series' own display, as given: no padding, no cutting and no line end in front.
bool Imprime_Visor_Serie(const QString& Serie, const QString& texto, QString* error)
{
    const QString defecto = Puerto_Visor(Series::Serie_Defecto()).section(u'^', 0, 0).trimmed();
    const QString puerto = Puerto_Visor(Serie).section(u'^', 0, 0).trimmed();
    if (puerto.isEmpty() || puerto == Sin_Visor)
        return true;
    // Nothing is sent when the series shares the default display. Both sides are compared without
    // their width and without regard to case, so "COM1^20" and "com1" are the same display.
    if (puerto.compare(defecto, Qt::CaseInsensitive) == 0)
        return true;
    const platform::SerialSettings serie;
    const bool esCom = platform::isPortName(puerto) && puerto.startsWith(QLatin1String("COM"), Qt::CaseInsensitive);
    return escribePuertoCon(puerto, platform::toCp1252(texto) + kFinLineaDispositivo, esCom ? &serie : nullptr, error);
}

void Mensaje_Visor_Bienvenida()
{
    const QString defecto = Series::Serie_Defecto();
    // Reads the settings directly rather than through the held copy, so the name shown is the one
    // stored now.
    Asegura_Conf(defecto);
    const auto c = Lee_Conf(defecto);
    Imprime_Visor(c ? Con_Identidad(*c).Nombre_Empresa : QString(), false);
    // A single blank is padded to the full width, which sends a second, empty line below the
    // company name.
    Imprime_Visor(QStringLiteral(" "), false);
}

} // namespace ConfTicket
