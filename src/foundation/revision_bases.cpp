#include "foundation/revision_bases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <mutex>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/actualizacion.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/db_files.h"
#include "foundation/documentos_sin_efectos.h"
#include "foundation/esquema.h"
#include "foundation/fabricante.h"
#include "foundation/rutas.h"
#include "foundation/tablas_base.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Principal {

namespace {

const QString kAtencion = QStringLiteral("Atención");
// The databases of the data folder, with pipes, devices and folders under their names (damaged).
constexpr QDir::Filters kBasesListadas = QDir::Files | QDir::System | QDir::Dirs;
// Pages copied at a time in the background: each step holds the file for a moment only.
constexpr int kPaginasPorPaso = 256;

// The record of checks is read and written by one check at a time (the start's and the
// background's).
std::mutex& mutexRegistro()
{
    static std::mutex m;
    return m;
}

std::function<void(const char*)>& pausaCopia()
{
    static std::function<void(const char*)> pausa;
    return pausa;
}

void pausa(const char* paso)
{
    if (pausaCopia())
        pausaCopia()(paso);
}
std::mutex& mutexLecturas()
{
    static std::mutex m;
    return m;
}

Lecturas_Revision& lecturas()
{
    static Lecturas_Revision l;
    return l;
}

void anotaLecturas(QHash<QString, qint64> Lecturas_Revision::*cuales, const QString& nombre, qint64 paginas)
{
    std::lock_guard<std::mutex> cerrojo(mutexLecturas());
    (lecturas().*cuales)[nombre.toLower()] += paginas;
}

// What the last check saw of each database and of the copy it made: a database that is the
// same file, with the same size and time, beside that same copy, is neither checked nor copied
// again.
const QString kRegistroRevision = QStringLiteral(".revision_bases.ini");

struct Huella_Fichero {
    qint64 tamano = -1;
    qint64 hora = 0;    // modification time in nanoseconds
    qint64 nodo = 0;
    // The engine's change counter, raised by every commit: a write within one tick of the file
    // system's clock that leaves size and time as they were still shows. -1 when unread.
    qint64 contador = -1;
    bool valida() const { return tamano >= 0; }
    bool operator==(const Huella_Fichero&) const = default;
};

Huella_Fichero huellaFichero(const QString& ruta)
{
    const QString fichero = platform::resolveCase(ruta);
    struct stat st {};
    if (::stat(QFile::encodeName(fichero).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const auto contador = platform::databaseChangeCounter(fichero);
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_ino),
            contador ? qint64(*contador) : -1};
}

struct Revision_Registrada {
    Huella_Fichero base;
    Huella_Fichero copia;
    int tablas = -1;
};
using Registro_Revision = QHash<QString, Revision_Registrada>;

QString claveRevision(const QString& nombre)
{
    return nombre.toLower();
}

Registro_Revision leeRegistroRevision()
{
    Registro_Revision registro;
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(kRegistroRevision));
    for (const QString& linea : lineas.value_or(QStringList())) {
        // A line of an older record (without the counters) costs one check and copy.
        const QStringList c = linea.split(u'\t');
        if (c.size() != 10)
            continue;
        Revision_Registrada r;
        r.base = {c[1].toLongLong(), c[2].toLongLong(), c[3].toLongLong(), c[4].toLongLong()};
        r.copia = {c[5].toLongLong(), c[6].toLongLong(), c[7].toLongLong(), c[8].toLongLong()};
        r.tablas = c[9].toInt();
        registro.insert(c[0], r);
    }
    return registro;
}

void grabaRegistroRevision(const Registro_Revision& registro)
{
    QStringList lineas;
    for (auto it = registro.cbegin(); it != registro.cend(); ++it) {
        const Revision_Registrada& r = it.value();
        QStringList c{it.key()};
        for (const Huella_Fichero& h : {r.base, r.copia})
            c << QString::number(h.tamano) << QString::number(h.hora) << QString::number(h.nodo)
              << QString::number(h.contador);
        c << QString::number(r.tablas);
        lineas << c.join(u'\t');
    }
    lineas.sort();
    // A record that cannot be written only costs a check and a copy at the next start.
    platform::writeLines(Basico::Ruta_Fichero(kRegistroRevision), lineas);
}

// Only the database's own check calls it damaged (a file that is not a database, or damaged
// contents); a file beside it that is refused, a permission or an error of the disk do not.
Estado_Base segunError(platform::DbError tipo)
{
    switch (tipo) {
    case platform::DbError::Busy:
        return Estado_Base::Ocupada;
    case platform::DbError::Missing:
        return Estado_Base::Ausente;
    case platform::DbError::NotADatabase:
    case platform::DbError::Corrupt:
        return Estado_Base::Deteriorada;
    default:
        return Estado_Base::Inaccesible;
    }
}

// The state of the database file `ruta`, of the kind its name `Nombre_Base` tells; `tablas`
// receives its number of tables when sound; `motivo`, why an Inaccesible one could not be
// opened (empty when the files' check already named the file).
Estado_Base estadoDeFichero(const QString& ruta, const QString& Nombre_Base, int* tablas, QString* motivo = nullptr,
                            qint64* paginas = nullptr)
{
    // A copy being made has a hidden name: it counts as present. A folder, pipe or device in
    // its place is a damaged database (the open names it).
    platform::DbError tipo = platform::DbError::None;
    QString error;
    auto db = platform::Database::open(ruta, &error, &tipo);
    if (!db) {
        if (motivo && tipo != platform::DbError::Refused)
            *motivo = error;
        return segunError(tipo);
    }
    const bool sana = db->checkIntegrity(true);
    if (paginas)
        *paginas = db->pagesRead();
    if (!sana) {
        if (motivo)
            *motivo = db->lastError();
        return segunError(db->lastErrorKind());
    }
    // An empty or cut file reads as a database without tables.
    if (!Basico::Tiene_Tablas_Base(*db, Nombre_Base))
        return db->lastErrorKind() == platform::DbError::Busy ? Estado_Base::Ocupada : Estado_Base::Deteriorada;
    if (Nombre_Base.toUpper().contains(QLatin1String("VENTAS"))
        && !db->openRecordset(QStringLiteral("SELECT * FROM Arts LIMIT 1")))
        return segunError(db->lastErrorKind());
    if (tablas)
        *tablas = int(db->tables().size());
    return Estado_Base::Sana;
}

// The state of a database or copy of the data folder (a bare name).
Estado_Base estadoConTablas(const QString& Nombre_Base, int* tablas, QString* motivo = nullptr)
{
    return estadoDeFichero(Basico::Ruta_Fichero(Nombre_Base), Nombre_Base, tablas, motivo);
}

// The number of tables of a copy, or -1 when it cannot be read.
int tablasDeCopia(const QString& copia)
{
    int tablas = -1;
    if (estadoConTablas(copia, &tablas) != Estado_Base::Sana)
        return -1;
    return tablas;
}

// Puts the checked copy `temp` of the database `clave` in place as ".001" (`copia1`); the former
// ".001", when sound (a copy this program made and recorded is known sound), becomes the ".002":
// linked under a hidden name and moved over it, so that both names hold a whole file at every
// moment. The record is told of the new copy (of the database as `base`) before the copy takes
// its name, which keeps its mark: a stop between the two leaves a ".001" the record does not
// know, which the next check rotates; a placed copy is never rotated over the ".002" twice.
// Gives the new copy's mark, or an invalid one when it could not be placed.
Huella_Fichero colocaCopia(const QString& temp, const QString& copia1, const QString& copia2, bool copia1Conocida,
                           Registro_Revision& registro, const QString& clave, const Huella_Fichero& base, int tablas)
{
    const QString ruta1 = Basico::Ruta_Fichero(copia1);
    const QString ruta2 = Basico::Ruta_Fichero(copia2);
    if (platform::fileExists(ruta1) && (copia1Conocida || Estado_Base_Datos(copia1) == Estado_Base::Sana)) {
        const QString enlace = dbfiles::tempBeside(ruta2);
        if (::link(QFile::encodeName(platform::resolveCase(ruta1)).constData(), QFile::encodeName(enlace).constData())
                != 0
            || !dbfiles::replace(enlace, ruta2))
            QFile::remove(enlace);
    }
    pausa("rotada");
    const Huella_Fichero nueva = huellaFichero(temp);
    if (nueva.valida())
        registro.insert(clave, {base, nueva, tablas});
    else
        registro.remove(clave);
    grabaRegistroRevision(registro);
    pausa("anotada");
    if (!dbfiles::replace(temp, ruta1)) {
        QFile::remove(temp);
        registro.remove(clave);
        return {};
    }
    pausa("colocada");
    return huellaFichero(ruta1);
}

// Makes a fresh copy of a sound database under the "001" name; the former "001", when sound,
// becomes the "002" (a copy this program made and recorded is known sound without a check).
// Gives the new copy's mark, or an invalid one when the database could not be copied.
Huella_Fichero rotaCopias(const QString& nombre, const QString& copia1, const QString& copia2, bool copia1Conocida,
                          Registro_Revision& registro, const Huella_Fichero& base, int tablas)
{
    const QString ruta1 = Basico::Ruta_Fichero(copia1);
    const QString temp = dbfiles::copyBeside(Basico::Ruta_Fichero(nombre), ruta1);
    if (temp.isEmpty())
        return {};
    return colocaCopia(temp, copia1, copia2, copia1Conocida, registro, claveRevision(nombre), base, tablas);
}

std::mutex& mutexHalladas()
{
    static std::mutex m;
    return m;
}

// The databases this program's checks found damaged and that were not restored since.
QSet<QString>& halladasDeterioradas()
{
    static QSet<QString> halladas;
    return halladas;
}

// The file by its path: the same name in another data folder is another file.
QString claveHallada(const QString& nombre)
{
    return claveRevision(Basico::Ruta_Fichero(nombre));
}

// The damaged databases the user chose to use as they are, or had no sound copy to restore from:
// not offered again in this session.
QSet<QString>& dejadasComoEstan()
{
    static QSet<QString> dejadas;
    return dejadas;
}

void anotaDeteriorada(const QString& nombre, bool deteriorada)
{
    std::lock_guard<std::mutex> cerrojo(mutexHalladas());
    if (deteriorada) {
        halladasDeterioradas().insert(claveHallada(nombre));
    } else {
        halladasDeterioradas().remove(claveHallada(nombre));
        dejadasComoEstan().remove(claveHallada(nombre));
    }
}

void anotaDejada(const QString& nombre)
{
    std::lock_guard<std::mutex> cerrojo(mutexHalladas());
    dejadasComoEstan().insert(claveHallada(nombre));
}

bool dejadaComoEsta(const QString& nombre)
{
    std::lock_guard<std::mutex> cerrojo(mutexHalladas());
    return dejadasComoEstan().contains(claveHallada(nombre));
}

// Puts the copy, byte for byte, in place of the damaged database, which is kept aside under
// another name (or in place of a missing one); the copy is checked as the database it becomes
// first. The journals beside the name are set aside (dbfiles::placeNew).
bool restaura(const QString& nombre, const QString& copia, QString* motivo = nullptr)
{
    const QString destino = Basico::Ruta_Fichero(nombre);
    const QString temp = dbfiles::copyBytesBeside(Basico::Ruta_Fichero(copia), destino, motivo);
    if (temp.isEmpty())
        return false;
    if (estadoDeFichero(temp, nombre, nullptr) != Estado_Base::Sana) {
        if (motivo)
            *motivo = QStringLiteral("La copia %1 no es una base de datos sana.").arg(copia);
        QFile::remove(temp);
        return false;
    }
    // Whatever holds the name (a pipe, a folder, a link) is kept aside and replaced.
    struct stat st {};
    if (::lstat(QFile::encodeName(platform::resolveCase(destino)).constData(), &st) != 0) {
        if (dbfiles::placeNew(temp, destino, motivo) == dbfiles::Placed::Done) {
            anotaDeteriorada(nombre, false);
            return true;
        }
        QFile::remove(temp);
        return false;
    }
    const QString apartada = dbfiles::keepAside(platform::resolveCase(destino));
    if (apartada.isEmpty()) {
        QFile::remove(temp);
        return false;
    }
    if (dbfiles::placeNew(temp, destino, motivo) != dbfiles::Placed::Done) {
        QFile::remove(temp);
        dbfiles::placeNew(apartada, destino);
        return false;
    }
    anotaDeteriorada(nombre, false);
    return true;
}

QString deteriorada(const QString& nombre)
{
    return QStringLiteral("Se ha detectado deteriorada la base de datos: ") + nombre;
}

// The newest sound copy of a database, or an empty text.
QString copiaSana(const QString& copia1, const QString& copia2)
{
    if (!copia1.isEmpty() && Verifica_Base(copia1))
        return copia1;
    if (!copia2.isEmpty() && Verifica_Base(copia2))
        return copia2;
    return QString();
}

enum class Oferta_Restauracion { Restaurada, Rechazada, Fallida };

// Offers the restore of a damaged (or missing) database from its copy `elegida`.
Oferta_Restauracion ofreceRestaurar(const QString& Nombre_Base, const QString& elegida)
{
    const QString fecha = QFileInfo(Basico::Ruta_Fichero(elegida))
                              .lastModified()
                              .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A missing file is told as missing, not as damaged.
    const bool falta = !platform::fileExists(Basico::Ruta_Fichero(Nombre_Base));
    // The documents saved after the copy that the restore leaves on one side only are named.
    const QString sinEfectos = Texto_Sin_Efectos(Nombre_Base, Documentos_Sin_Efectos(Nombre_Base, elegida));
    const auto respuesta = platform::msgBox(
        (falta ? QStringLiteral("No se encuentra la base de datos: ") + Nombre_Base : deteriorada(Nombre_Base))
            + QStringLiteral(". Dicha base de datos puede ser restaurada a una copia de la misma que se guarda con "
                             "fecha: ")
            + fecha
            + QStringLiteral(". Perderá algunos datos posteriores a dicha fecha. Si no se restaura el programa "
                             "funcionará indebidamente. ¿ Desea restaurarla ?")
            + (sinEfectos.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + sinEfectos),
        platform::MsgButtons::YesNo, platform::MsgIcon::Critical, kAtencion, 1);
    if (respuesta != platform::MsgResult::Yes) {
        platform::msgBox(QStringLiteral("El programa puede funcionar indebidamente."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, kAtencion);
        return Oferta_Restauracion::Rechazada;
    }
    if (restaura(Nombre_Base, elegida)) {
        if (!sinEfectos.isEmpty())
            platform::msgBox(QStringLiteral("Restaurada la base de datos %1. ").arg(Nombre_Base) + sinEfectos, platform::MsgButtons::Ok,
                             platform::MsgIcon::Exclamation, kAtencion);
        return Oferta_Restauracion::Restaurada;
    }
    platform::msgBox(QStringLiteral("No se ha podido restaurar la base de datos ") + Nombre_Base
                         + QStringLiteral(". El programa puede funcionar indebidamente."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
    return Oferta_Restauracion::Fallida;
}

void ofreceCopiaSana(const QString& Nombre_Base);

// What the record says of a database before it is checked.
struct Vista_Previa {
    Huella_Fichero antes;
    bool copiaConocida = false;   // its ".001" is the copy the last check made
    bool sinCambios = false;      // unchanged since that copy
};

Vista_Previa vistaPrevia(const QString& Nombre_Base, const Registro_Revision& registro)
{
    Vista_Previa v;
    const QString copia1 = Nombre_Copia(Nombre_Base, 1);
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    v.antes = huellaFichero(ruta);
    const auto previa = registro.constFind(claveRevision(Nombre_Base));
    v.copiaConocida = !copia1.isEmpty() && previa != registro.cend() && previa->copia.valida()
        && huellaFichero(Basico::Ruta_Fichero(copia1)) == previa->copia;
    // Unchanged since its last copy (and no write left half-done in its journal).
    v.sinCambios = v.copiaConocida && v.antes.valida() && v.antes.contador >= 0 && previa->base == v.antes
        && !QFileInfo::exists(platform::resolveCase(ruta) + QStringLiteral("-journal"));
    return v;
}

void revisaUna(const QString& Nombre_Base, Registro_Revision& registro)
{
    QFile::remove(Basico::Ruta_Fichero(QStringLiteral("puente.mdb")));

    const QString copia1 = Nombre_Copia(Nombre_Base, 1);
    const QString copia2 = Nombre_Copia(Nombre_Base, 2);
    const QString clave = claveRevision(Nombre_Base);
    const Vista_Previa v = vistaPrevia(Nombre_Base, registro);
    const auto previa = registro.constFind(clave);
    const bool copiaConocida = v.copiaConocida;
    const Huella_Fichero antes = v.antes;
    if (v.sinCambios)
        return;

    int tablas = -1;
    QString motivo;
    Estado_Base estado = estadoConTablas(Nombre_Base, &tablas, &motivo);
    if (estado == Estado_Base::Sana && !copia1.isEmpty()) {
        // A file with fewer tables than its last copy lost some: it never replaces that copy.
        const int tablasCopia = copiaConocida ? previa->tablas : tablasDeCopia(copia1);
        if (tablasCopia > tablas)
            estado = Estado_Base::Deteriorada;
    }
    switch (estado) {
    case Estado_Base::Sana:
        if (!copia1.isEmpty()) {
            const Huella_Fichero nueva = rotaCopias(Nombre_Base, copia1, copia2, copiaConocida, registro, antes, tablas);
            if (nueva.valida())
                registro.insert(clave, {antes, nueva, tablas});
            else
                registro.remove(clave);
        }
        return;
    case Estado_Base::Ocupada:
    case Estado_Base::Ausente:
        return;
    case Estado_Base::Inaccesible:
        if (!motivo.isEmpty())
            platform::msgBox(motivo + QStringLiteral("\r\nLa base de datos %1 no está dañada y no se restaura: "
                                                     "corrija la causa y vuelva a abrir el programa.")
                                          .arg(Nombre_Base),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
        return;
    case Estado_Base::Deteriorada:
        break;
    }

    registro.remove(clave);
    anotaDeteriorada(Nombre_Base, true);
    ofreceCopiaSana(Nombre_Base);
}

// The background check and copy of one database (see Copia_Bases_Cambiadas).
Estado_Base copiaEnFondo(const QString& Nombre_Base, Registro_Revision& registro, const std::function<bool()>& detener)
{
    const QString copia1 = Nombre_Copia(Nombre_Base, 1);
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    const QString clave = claveRevision(Nombre_Base);
    const Vista_Previa v = vistaPrevia(Nombre_Base, registro);
    // Missing, or no regular file in its place (damaged).
    if (!v.antes.valida())
        return estadoConTablas(Nombre_Base, nullptr);
    if (v.sinCambios)
        return Estado_Base::Sana;
    // Without copy names it can only be checked where it is.
    if (copia1.isEmpty())
        return estadoConTablas(Nombre_Base, nullptr);

    // The database as one state, taken in short steps, into a hidden file beside its copies.
    const QString ruta1 = Basico::Ruta_Fichero(copia1);
    platform::DbError tipo = platform::DbError::None;
    auto db = platform::Database::open(ruta, nullptr, &tipo);
    if (!db)
        return segunError(tipo);
    const QString temp = dbfiles::tempBeside(ruta1);
    // An exit meanwhile stops it at once, its temporary files removed.
    const bool copiada = db->backupTo(temp, kPaginasPorPaso, detener);
    const platform::DbError errorCopia = db->lastErrorKind();
    anotaLecturas(&Lecturas_Revision::copiada, Nombre_Base, db->pagesRead());
    db.reset();
    if (!copiada) {
        QFile::remove(temp);
        return segunError(errorCopia);
    }
    pausa("copiada");

    // The copy itself is checked, so that only what passed becomes the newest copy; a file with
    // fewer tables than its last copy lost some.
    int tablas = -1;
    qint64 paginas = 0;
    Estado_Base estado = estadoDeFichero(temp, Nombre_Base, &tablas, nullptr, &paginas);
    anotaLecturas(&Lecturas_Revision::comprobada, Nombre_Base, paginas);
    const auto previa = registro.constFind(clave);
    if (estado == Estado_Base::Sana) {
        const int tablasCopia = v.copiaConocida ? previa->tablas : tablasDeCopia(copia1);
        if (tablasCopia > tablas)
            estado = Estado_Base::Deteriorada;
    }
    if (estado != Estado_Base::Sana) {
        QFile::remove(temp);
        if (estado == Estado_Base::Deteriorada) {
            registro.remove(clave);
            anotaDeteriorada(Nombre_Base, true);
        }
        return estado;
    }
    const Huella_Fichero nueva =
        colocaCopia(temp, copia1, Nombre_Copia(Nombre_Base, 2), v.copiaConocida, registro, clave, v.antes, tablas);
    if (!nueva.valida()) {
        registro.remove(clave);
        return Estado_Base::Sana;
    }
    registro.insert(clave, {v.antes, nueva, tablas});
    return Estado_Base::Sana;
}

void ofreceCopiaSana(const QString& Nombre_Base)
{
    const QString copia1 = Nombre_Copia(Nombre_Base, 1);
    const QString copia2 = Nombre_Copia(Nombre_Base, 2);
    const QString elegida = copiaSana(copia1, copia2);
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    if (elegida.isEmpty()) {
        anotaDejada(Nombre_Base);
        // No regular file under the name: that is the cause, not a crash.
        if (const auto motivo = platform::unreadableFileReason(ruta)) {
            platform::msgBox(QStringLiteral("La base de datos %1 no se puede usar: %2. No hay ninguna copia sana de la que "
                                            "restaurarla: bórrela o sustitúyala por el fichero correcto.")
                                 .arg(Nombre_Base, *motivo),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
            return;
        }
        platform::msgBox(deteriorada(Nombre_Base)
                             + QStringLiteral(". Dicha base de datos no ha podido ser reconstruida. El motivo más "
                                              "probable es un cierre inesperado del programa o un corte de luz. Puede "
                                              "funcionarle indebidamente el programa. Si es así contacte con ")
                             + Basico::Direccion_Web(),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
        return;
    }
    if (ofreceRestaurar(Nombre_Base, elegida) == Oferta_Restauracion::Rechazada)
        anotaDejada(Nombre_Base);
}

// The tables the start writes into before the main window shows, in a file whose layout is
// current: the counters it reviews and the openings log in "Ventas.mdb", the rows the upgrade
// completes; the schema in every file.
const QStringList& tablasQueEscribe(bool ventas)
{
    static const QStringList deVentas{QStringLiteral("Contadores"),
                                      QStringLiteral("Aperturas"), QStringLiteral("Series"), QStringLiteral("FPago"),
                                      QStringLiteral("Bancos")};
    static const QStringList deAno;
    return ventas ? deVentas : deAno;
}

// True when the upgrade changes the layout of the file: a table, column or index of its current
// layout is missing (it then writes the schema, builds indexes and fills columns).
bool disposicionAtrasada(platform::Database& db, const Esquema::Tablas& tablas, const Esquema::Indices& indices)
{
    const QStringList hay = db.tables();
    for (const Esquema::Tabla& t : tablas) {
        if (!hay.contains(t.nombre, Qt::CaseInsensitive))
            return true;
        const QStringList columnas = db.columns(t.nombre);
        for (const Esquema::Columna& c : t.columnas)
            if (!columnas.contains(c.nombre, Qt::CaseInsensitive))
                return true;
    }
    const auto nombres = db.texts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    if (!nombres)
        return true;
    for (const Esquema::Indice& i : indices)
        if (hay.contains(i.tabla, Qt::CaseInsensitive) && !nombres->contains(i.nombre(), Qt::CaseInsensitive))
            return true;
    return false;
}

// The state of a database before the start writes into it: its schema, then the tables it writes
// and their indexes one by one (every table when its layout is behind), `paso` told between them;
// the base tables, as the whole check reads them.
Estado_Base estadoAntesDeEscribir(const QString& Nombre_Base, const std::function<void()>& paso)
{
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    if (!platform::fileExists(ruta))
        return Estado_Base::Ausente;
    platform::DbError tipo = platform::DbError::None;
    auto db = platform::Database::open(ruta, nullptr, &tipo);
    if (!db)
        return segunError(tipo);
    const bool ventas = Nombre_Base.compare(Basico::kVentas, Qt::CaseInsensitive) == 0;
    const auto lecturas = qScopeGuard([&] { anotaLecturas(&Lecturas_Revision::antes, Nombre_Base, db->pagesRead()); });
    // The schema first: a file that is no database fails here.
    if (!db->checkIntegrity(true, {QStringLiteral("sqlite_schema")}))
        return segunError(db->lastErrorKind());
    const QStringList tablas = disposicionAtrasada(*db, ventas ? Esquema::Ventas_Actual() : Esquema::Ano_Actual(),
                                                   ventas ? Esquema::Indices_Ventas() : Esquema::Indices_Ano())
        ? db->tables()
        : tablasQueEscribe(ventas);
    for (const QString& tabla : tablas) {
        if (paso)
            paso();
        if (!db->checkIntegrity(true, {tabla}))
            return segunError(db->lastErrorKind());
    }
    if (!Basico::Tiene_Tablas_Base(*db, Nombre_Base))
        return db->lastErrorKind() == platform::DbError::Busy ? Estado_Base::Ocupada : Estado_Base::Deteriorada;
    if (ventas && !db->openRecordset(QStringLiteral("SELECT * FROM Arts LIMIT 1")))
        return segunError(db->lastErrorKind());
    return Estado_Base::Sana;
}

} // namespace

Estado_Base Estado_Base_Datos(const QString& Nombre_Base)
{
    return estadoConTablas(Nombre_Base, nullptr);
}

bool Verifica_Base(const QString& Nombre_Base)
{
    return Estado_Base_Datos(Nombre_Base) == Estado_Base::Sana;
}

QString Nombre_Copia(const QString& Nombre_Base, int copia)
{
    QString nombre = Nombre_Base;
    nombre.replace(QLatin1String("mdb"), QStringLiteral("%1").arg(copia, 3, 10, QLatin1Char('0')));
    return nombre == Nombre_Base ? QString() : nombre;
}

void Revisa_Base(const QString& Nombre_Base)
{
    std::lock_guard<std::mutex> cerrojo(mutexRegistro());
    Registro_Revision registro = leeRegistroRevision();
    revisaUna(Nombre_Base, registro);
    grabaRegistroRevision(registro);
}

void Revisa_Bases()
{
    const QStringList nombres =
        platform::folderEntriesEndingWith(platform::dataFolder(), u".mdb", kBasesListadas, QDir::Name);
    std::lock_guard<std::mutex> cerrojo(mutexRegistro());
    Registro_Revision registro = leeRegistroRevision();
    for (const QString& nombre : nombres) {
        // The compaction's scratch file is removed before each test.
        if (nombre.compare(QLatin1String("puente.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        revisaUna(nombre, registro);
    }
    grabaRegistroRevision(registro);
}

QStringList Revisa_Ventas_Ausente()
{
    return Revisa_Base_Ausente(QStringLiteral("Ventas.mdb"));
}

bool Hallada_Deteriorada(const QString& Nombre_Base)
{
    std::lock_guard<std::mutex> cerrojo(mutexHalladas());
    return halladasDeterioradas().contains(claveHallada(Nombre_Base));
}

bool Restaura_Copia(const QString& Nombre_Base, const QString& Copia, QString* Motivo)
{
    return restaura(Nombre_Base, Copia, Motivo);
}

QStringList Revisa_Base_Ausente(const QString& ventas)
{
    QStringList fallidas;
    for (int n = 1; n <= 2; ++n) {
        if (platform::fileExists(Basico::Ruta_Fichero(ventas)))
            break;
        const QString copia = Nombre_Copia(ventas, n);
        if (!platform::fileExists(Basico::Ruta_Fichero(copia)))
            continue;
        // A copy that does not read as a sound database, or that could not be put in place, is
        // passed over for the next one.
        if (!Verifica_Base(copia) || ofreceRestaurar(ventas, copia) == Oferta_Restauracion::Fallida) {
            fallidas << copia;
            continue;
        }
        break;
    }
    return fallidas;
}

void Revisa_Bases_Antes_Del_Acceso(const std::function<void(int, int)>& avance)
{
    // "Ventas.mdb", then the yearly files the upgrade opens; those unchanged since the copy the last
    // check made of them are sound.
    QStringList nombres{Basico::kVentas};
    for (const int a : Basico::Anos_Con_Base(1, 9999))
        nombres << Basico::Nombre_Base_Ano(a);
    {
        std::lock_guard<std::mutex> cerrojo(mutexRegistro());
        const Registro_Revision registro = leeRegistroRevision();
        nombres.removeIf([&](const QString& n) { return vistaPrevia(n, registro).sinCambios; });
    }
    int pasos = 0;
    for (const QString& nombre : nombres) {
        // What the start writes is checked before it writes: a damaged file is offered for restore
        // while it is still as it was found. A file another till holds is left alone, as the whole
        // check leaves it; the rest of the file is checked by its copy once the main window shows.
        const Estado_Base estado = estadoAntesDeEscribir(nombre, [&] {
            if (avance)
                avance(++pasos, 0);
        });
        if (estado != Estado_Base::Deteriorada)
            continue;
        if (avance)
            avance(1, 1);
        std::lock_guard<std::mutex> cerrojo(mutexRegistro());
        Registro_Revision registro = leeRegistroRevision();
        registro.remove(claveRevision(nombre));
        grabaRegistroRevision(registro);
        anotaDeteriorada(nombre, true);
        ofreceCopiaSana(nombre);
    }
    if (avance && pasos > 0)
        avance(1, 1);
}

QStringList Copia_Bases_Cambiadas(const std::function<bool()>& detener)
{
    const QStringList nombres =
        platform::folderEntriesEndingWith(platform::dataFolder(), u".mdb", kBasesListadas, QDir::Name);
    QStringList deterioradas;
    std::lock_guard<std::mutex> cerrojo(mutexRegistro());
    Registro_Revision registro = leeRegistroRevision();
    for (const QString& nombre : nombres) {
        if (detener && detener())
            break;
        // One the user chose to use as it is: its copies stay those of its sound state, and it is
        // not offered again.
        if (nombre.compare(QLatin1String("puente.mdb"), Qt::CaseInsensitive) == 0 || dejadaComoEsta(nombre))
            continue;
        if (copiaEnFondo(nombre, registro, detener) == Estado_Base::Deteriorada)
            deterioradas << nombre;
        // Written after each file: a copy cut short later keeps what the earlier ones did.
        grabaRegistroRevision(registro);
    }
    return deterioradas;
}

void Ofrece_Restaurar(const QString& Nombre_Base)
{
    std::lock_guard<std::mutex> cerrojo(mutexRegistro());
    ofreceCopiaSana(Nombre_Base);
}

void Escritura_Propia(const QString& Nombre_Base, const std::function<bool()>& escribe)
{
    // While the background copy holds the record the write goes alone: the next check copies.
    std::unique_lock<std::mutex> cerrojo(mutexRegistro(), std::try_to_lock);
    if (!cerrojo.owns_lock()) {
        escribe();
        return;
    }
    Registro_Revision registro = leeRegistroRevision();
    const Vista_Previa v = vistaPrevia(Nombre_Base, registro);
    if (!escribe() || !v.sinCambios)
        return;
    // The one commit since the mark was taken is this write: another program's commit before or
    // after it would have raised the counter again.
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    const Huella_Fichero despues = huellaFichero(ruta);
    if (!despues.valida() || despues.nodo != v.antes.nodo || despues.contador != ((v.antes.contador + 1) & 0xFFFFFFFF)
        || QFileInfo::exists(platform::resolveCase(ruta) + QStringLiteral("-journal")))
        return;
    registro[claveRevision(Nombre_Base)].base = despues;
    grabaRegistroRevision(registro);
}

Lecturas_Revision Toma_Lecturas_Revision()
{
    std::lock_guard<std::mutex> cerrojo(mutexLecturas());
    return std::exchange(lecturas(), {});
}

void Pausa_Copia_En_Pruebas(std::function<void(const char* paso)> pausa)
{
    pausaCopia() = std::move(pausa);
}

void Revisa_Bases_Inicio(const std::function<bool()>& otraInstancia)
{
    if (otraInstancia ? otraInstancia() : !platform::DataFolderAlone().held())
        return;
    Revisa_Bases();
}

} // namespace Principal
