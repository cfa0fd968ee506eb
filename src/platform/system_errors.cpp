#include "platform/system_errors.h"

#include <QRegularExpression>
#include <cerrno>
#include <sqlite3.h>

namespace platform {

QString systemErrorText(int err)
{
    switch (err) {
    case 0: return QStringLiteral("sin error");
    case ENOENT: return QStringLiteral("no existe el fichero, la carpeta o el dispositivo");
    case ENOTDIR: return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR: return QStringLiteral("es una carpeta, no un fichero");
    case EACCES:
    case EPERM: return QStringLiteral("no tiene permiso de acceso");
    case EROFS: return QStringLiteral("el disco es de sólo lectura");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("no queda espacio en el disco");
    case EFBIG: return QStringLiteral("el fichero es demasiado grande");
    case EEXIST: return QStringLiteral("ya existe un fichero con ese nombre");
    case EBUSY: return QStringLiteral("el dispositivo está ocupado");
    case ENXIO:
    case ENODEV: return QStringLiteral("el dispositivo no está conectado o no existe");
    case EIO: return QStringLiteral("error de lectura o escritura en el dispositivo");
    case EAGAIN: return QStringLiteral("el dispositivo no admite datos en este momento");
    case EPIPE: return QStringLiteral("el dispositivo ha dejado de recibir datos");
    case ETIMEDOUT: return QStringLiteral("el dispositivo no responde");
    case EINTR: return QStringLiteral("la operación se ha interrumpido");
    case EMFILE:
    case ENFILE: return QStringLiteral("hay demasiados ficheros abiertos");
    case ENOMEM: return QStringLiteral("no queda memoria libre");
    case ENAMETOOLONG: return QStringLiteral("el nombre del fichero es demasiado largo");
    case ELOOP: return QStringLiteral("la ruta tiene demasiados enlaces");
    case EXDEV: return QStringLiteral("el destino está en otro disco");
    case ENOTEMPTY: return QStringLiteral("la carpeta no está vacía");
    case ETXTBSY: return QStringLiteral("el fichero está en uso");
    case EINVAL: return QStringLiteral("el dispositivo no admite esta operación");
    case ENOTTY: return QStringLiteral("no es un puerto ni un terminal");
    case ECONNREFUSED: return QStringLiteral("la conexión ha sido rechazada");
    case EHOSTUNREACH:
    case ENETUNREACH: return QStringLiteral("no hay conexión con el equipo");
    default: return QStringLiteral("error del sistema número %1").arg(err);
    }
}

QString engineErrorText(int code)
{
    switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return QStringLiteral("sin error");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("la base de datos está bloqueada");
    case SQLITE_NOTADB: return QStringLiteral("el archivo no es una base de datos");
    case SQLITE_CORRUPT: return QStringLiteral("la base de datos está dañada");
    case SQLITE_READONLY: return QStringLiteral("la base de datos es de sólo lectura");
    case SQLITE_CANTOPEN: return QStringLiteral("no se puede abrir el archivo de la base de datos");
    case SQLITE_FULL: return QStringLiteral("no queda espacio en el disco");
    case SQLITE_IOERR: return QStringLiteral("error de lectura o escritura en el disco");
    case SQLITE_PERM:
    case SQLITE_AUTH: return QStringLiteral("no tiene permiso de acceso");
    case SQLITE_NOMEM: return QStringLiteral("no queda memoria libre");
    case SQLITE_CONSTRAINT: return QStringLiteral("los datos no cumplen una restricción de la tabla");
    case SQLITE_TOOBIG: return QStringLiteral("el dato es demasiado grande");
    case SQLITE_MISMATCH: return QStringLiteral("el tipo del dato no es el de la columna");
    case SQLITE_RANGE: return QStringLiteral("parámetro fuera de rango");
    case SQLITE_INTERRUPT: return QStringLiteral("la operación se ha interrumpido");
    case SQLITE_ABORT: return QStringLiteral("la operación se ha anulado");
    case SQLITE_SCHEMA: return QStringLiteral("la estructura de la base de datos ha cambiado");
    case SQLITE_PROTOCOL: return QStringLiteral("fallo en el bloqueo del archivo");
    case SQLITE_NOLFS: return QStringLiteral("el archivo es demasiado grande para este disco");
    case SQLITE_ERROR: return QStringLiteral("error en la consulta");
    default: return QStringLiteral("error de la base de datos número %1").arg(code);
    }
}

QString engineMessageText(int code, const QString& message)
{
    struct Forma {
        const char* patron;
        const char* texto;
    };
    static const Forma formas[] = {
        {"^no such table: (.+)$", "no existe la tabla %1"},
        {"^no such column: (.+)$", "no existe la columna %1"},
        {"^table (\\S+) has no column named (.+)$", "la tabla %1 no tiene la columna %2"},
        {"^table (\\S+) already exists$", "la tabla %1 ya existe"},
        {"^index (\\S+) already exists$", "el índice %1 ya existe"},
        {"^duplicate column name: (.+)$", "la columna %1 está repetida"},
        {"^near \"(.*)\": syntax error$", "error de sintaxis cerca de \"%1\""},
        {"^UNIQUE constraint failed: (.+)$", "valor repetido en %1"},
        {"^NOT NULL constraint failed: (.+)$", "falta el valor de %1"},
        {"^CHECK constraint failed: (.+)$", "no se cumple la condición %1"},
        {"^FOREIGN KEY constraint failed$", "falta el registro al que se refiere"},
        {"^no such function: (.+)$", "no existe la función %1"},
    };
    for (const Forma& f : formas) {
        const QRegularExpression re(QString::fromLatin1(f.patron));
        const QRegularExpressionMatch m = re.match(message);
        if (!m.hasMatch())
            continue;
        QString texto = QString::fromUtf8(f.texto);
        for (int i = 1; i <= re.captureCount(); ++i)
            texto = texto.arg(m.captured(i));
        return texto;
    }
    return engineErrorText(code);
}

} // namespace platform
