#include "foundation/revision_bases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db_files.h"
#include "foundation/fabricante.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace Principal {

namespace {

const QString kAtencion = QStringLiteral("Atención");

Estado_Base segunError(platform::DbError tipo)
{
    switch (tipo) {
    case platform::DbError::Busy:
        return Estado_Base::Ocupada;
    case platform::DbError::Missing:
        return Estado_Base::Ausente;
    default:
        return Estado_Base::Deteriorada;
    }
}

// Makes a fresh copy of a sound database under the "001" name; the former "001", when sound,
// becomes the "002". Nothing changes when the database cannot be copied.
void rotaCopias(const QString& nombre, const QString& copia1, const QString& copia2)
{
    const QString ruta1 = Basico::Ruta_Fichero(copia1);
    const QString temp = dbfiles::copyBeside(Basico::Ruta_Fichero(nombre), ruta1);
    if (temp.isEmpty())
        return;
    if (platform::fileExists(ruta1) && Estado_Base_Datos(copia1) == Estado_Base::Sana)
        dbfiles::replace(ruta1, Basico::Ruta_Fichero(copia2));
    if (!dbfiles::replace(temp, ruta1))
        QFile::remove(temp);
}

// Puts the copy in place of the damaged database, which is kept aside under another name.
bool restaura(const QString& nombre, const QString& copia)
{
    const QString destino = Basico::Ruta_Fichero(nombre);
    const QString temp = dbfiles::copyBeside(Basico::Ruta_Fichero(copia), destino);
    if (temp.isEmpty())
        return false;
    const QString apartada = dbfiles::keepAside(destino);
    if (apartada.isEmpty()) {
        QFile::remove(temp);
        return false;
    }
    if (dbfiles::placeNew(temp, destino) != dbfiles::Placed::Done) {
        QFile::remove(temp);
        dbfiles::placeNew(apartada, destino);
        return false;
    }
    return true;
}

QString deteriorada(const QString& nombre)
{
    return QStringLiteral("Se ha detectado deteriorada la base de datos: ") + nombre;
}

} // namespace

Estado_Base Estado_Base_Datos(const QString& Nombre_Base)
{
    const QString ruta = Basico::Ruta_Fichero(Nombre_Base);
    if (!platform::fileExists(ruta))
        return Estado_Base::Ausente;
    platform::DbError tipo = platform::DbError::None;
    auto db = platform::Database::open(ruta, nullptr, &tipo);
    if (!db)
        return segunError(tipo);
    if (!db->checkIntegrity())
        return segunError(db->lastErrorKind());
    if (Nombre_Base.toUpper().contains(QLatin1String("VENTAS"))
        && !db->openRecordset(QStringLiteral("SELECT * FROM Arts LIMIT 1")))
        return segunError(db->lastErrorKind());
    return Estado_Base::Sana;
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
    QFile::remove(Basico::Ruta_Fichero(QStringLiteral("puente.mdb")));

    const QString copia1 = Nombre_Copia(Nombre_Base, 1);
    const QString copia2 = Nombre_Copia(Nombre_Base, 2);
    switch (Estado_Base_Datos(Nombre_Base)) {
    case Estado_Base::Sana:
        if (!copia1.isEmpty())
            rotaCopias(Nombre_Base, copia1, copia2);
        return;
    case Estado_Base::Ocupada:
    case Estado_Base::Ausente:
        return;
    case Estado_Base::Deteriorada:
        break;
    }

    QString elegida;
    if (!copia1.isEmpty() && Verifica_Base(copia1))
        elegida = copia1;
    else if (!copia2.isEmpty() && Verifica_Base(copia2))
        elegida = copia2;

    if (elegida.isEmpty()) {
        platform::msgBox(deteriorada(Nombre_Base)
                             + QStringLiteral(". Dicha base de datos no ha podido ser reconstruida. El motivo más "
                                              "probable es un cierre inesperado del programa o un corte de luz. Puede "
                                              "funcionarle indebidamente el programa. Si es así contacte con ")
                             + Basico::Direccion_Web(),
                         platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
        return;
    }

    const QString fecha = QFileInfo(Basico::Ruta_Fichero(elegida))
                              .lastModified()
                              .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const auto respuesta = platform::msgBox(
        deteriorada(Nombre_Base)
            + QStringLiteral(". Dicha base de datos puede ser restaurada a una copia de la misma que se guarda con "
                             "fecha: ")
            + fecha
            + QStringLiteral(". Perderá algunos datos posteriores a dicha fecha. Si no se restaura el programa "
                             "funcionará indebidamente. ¿ Desea restaurarla ?"),
        platform::MsgButtons::YesNo, platform::MsgIcon::Critical, kAtencion);
    if (respuesta == platform::MsgResult::Yes) {
        if (!restaura(Nombre_Base, elegida))
            platform::msgBox(QStringLiteral("No se ha podido restaurar la base de datos ") + Nombre_Base
                                 + QStringLiteral(". El programa puede funcionar indebidamente."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Critical, kAtencion);
    } else {
        platform::msgBox(QStringLiteral("El programa puede funcionar indebidamente."), platform::MsgButtons::Ok,
                         platform::MsgIcon::Critical, kAtencion);
    }
}

void Revisa_Bases()
{
    const QStringList nombres = QDir(platform::dataFolder())
                                    .entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    for (const QString& nombre : nombres) {
        // The compaction's scratch file is removed before each test.
        if (nombre.compare(QLatin1String("puente.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        Revisa_Base(nombre);
    }
}

void Revisa_Bases_Inicio(const std::function<bool()>& otraInstancia)
{
    if (otraInstancia ? otraInstancia() : platform::otherInstanceRunning())
        return;
    Revisa_Bases();
}

} // namespace Principal
