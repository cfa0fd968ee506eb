/*
 * Turns errno values, SQLite result codes and SQLite's English messages into Spanish phrases, with
 * no state kept between calls. The two code lookups are plain switches that fall back to showing
 * the number. Messages go through a table of known forms: a row is chosen by its literal start,
 * the rest is split into the parts that vary, and these are put into the Spanish template. A
 * message that fits no row is described by its result code instead, so the caller still gets a
 * phrase.
 */
#include "platform/system_errors.h"

#include <QStringList>
#include <cerrno>
#include <optional>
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
    // A used-up quota (EDQUOT) is told as a full disk, since for the user the write fails in the
    // same way.
    case ENOSPC:
    case EDQUOT: return QStringLiteral("no queda espacio en el disco");
    case EFBIG: return QStringLiteral("el fichero es demasiado grande");
    case EEXIST: return QStringLiteral("ya existe un fichero con ese nombre");
    case EBUSY: return QStringLiteral("el dispositivo está ocupado");
    case ENXIO:
    case ENODEV: return QStringLiteral("el dispositivo no está conectado o no existe");
    case EIO: return QStringLiteral("error de lectura o escritura en el dispositivo");
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a separate case for it would not
    // compile there.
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
    // An unlisted value keeps its number in the text, so the cause can still be looked up.
    default: return QStringLiteral("error del sistema número %1").arg(err);
    }
}

QString engineErrorText(int code)
{
    // Extended SQLite codes carry the primary code in their low eight bits.
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT, so the cases
    // below need to list primary codes only.
    switch (code & 0xFF) {
    // DONE and ROW are how sqlite3_step reports success, so they count as no error, like OK.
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
    // The number shown is the whole code, not the masked one, so the detail of an extended code is
    // not lost.
    default: return QStringLiteral("error de la base de datos número %1").arg(code);
    }
}

namespace {

// How an engine message goes on after its literal start: any text; a name (no blanks), the
// literal and any text; a name and the literal at the end; any text and the literal at the end;
// nothing.
enum class Forma_Mensaje { Texto, Nombre_Y_Resto, Nombre_Y_Fin, Texto_Y_Fin, Nada };

// One row of the message table. The number of % markers in `texto` has to match the parts that
// `forma` yields: none for Nada, two for Nombre_Y_Resto, one for the others. `fin` stays empty for
// Texto and Nada, which do not look at it.
struct Mensaje_Motor {
    const char16_t* inicio;
    Forma_Mensaje forma;
    const char16_t* fin;
    const char* texto;
};

// Blanks are the space and U+0009 to U+000D, tab to carriage return. Other Unicode spaces, such as
// the no-break space, count as part of a name.
bool esBlancoMensaje(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The parts of `resto` (the message past its literal start) laid out as `forma` says.
std::optional<QStringList> partesMensaje(QStringView resto, Forma_Mensaje forma, QStringView fin)
{
    switch (forma) {
    case Forma_Mensaje::Nada:
        // An empty list means the message matched and has no parts; nullopt means it did not
        // match. The caller relies on that difference.
        if (resto.isEmpty())
            return QStringList();
        return std::nullopt;
    case Forma_Mensaje::Texto:
        if (!resto.isEmpty())
            return QStringList {resto.toString()};
        return std::nullopt;
    case Forma_Mensaje::Texto_Y_Fin:
        // Only the ending is checked, so the text may hold blanks or quotes, and may be empty:
        // after the start, near "": syntax error leaves just the ending and gives one empty part.
        if (resto.endsWith(fin))
            return QStringList {resto.chopped(fin.size()).toString()};
        return std::nullopt;
    case Forma_Mensaje::Nombre_Y_Resto:
    case Forma_Mensaje::Nombre_Y_Fin: {
        qsizetype n = 0;
        // The name ends at the first blank or at the end of the text, so `n` is at most
        // resto.size() and the slice below stays in range.
        while (n < resto.size() && !esBlancoMensaje(resto.at(n)))
            ++n;
        // For "t has no column named c", `n` is 1, `tras` is " has no column named c" and `cola`
        // becomes "c". A table name with a blank in it does not fit: the literal has to follow the
        // first word directly.
        const QStringView tras = resto.sliced(n);
        if (n == 0 || !tras.startsWith(fin))
            return std::nullopt;
        const QStringView cola = tras.sliced(fin.size());
        if (forma == Forma_Mensaje::Nombre_Y_Fin)
            return cola.isEmpty() ? std::optional(QStringList {resto.first(n).toString()}) : std::nullopt;
        if (cola.isEmpty())
            return std::nullopt;
        return QStringList {resto.first(n).toString(), cola.toString()};
    }
    }
    // Reached only if `forma` holds a value outside the enumerators, since each case above
    // returns.
    return std::nullopt;
}

} // namespace

// Rows are tried in table order and the first that fits wins.
QString engineMessageText(int code, const QString& message)
{
    // Told apart without a pattern engine: a schema update meets hundreds of these. No part runs
    // over a line break; one final line break is allowed.
    static const Mensaje_Motor mensajes[] = {
        {u"no such table: ", Forma_Mensaje::Texto, u"", "no existe la tabla %1"},
        {u"no such column: ", Forma_Mensaje::Texto, u"", "no existe la columna %1"},
        {u"table ", Forma_Mensaje::Nombre_Y_Resto, u" has no column named ", "la tabla %1 no tiene la columna %2"},
        {u"table ", Forma_Mensaje::Nombre_Y_Fin, u" already exists", "la tabla %1 ya existe"},
        {u"index ", Forma_Mensaje::Nombre_Y_Fin, u" already exists", "el índice %1 ya existe"},
        {u"duplicate column name: ", Forma_Mensaje::Texto, u"", "la columna %1 está repetida"},
        {u"near \"", Forma_Mensaje::Texto_Y_Fin, u"\": syntax error", "error de sintaxis cerca de \"%1\""},
        {u"UNIQUE constraint failed: ", Forma_Mensaje::Texto, u"", "valor repetido en %1"},
        {u"NOT NULL constraint failed: ", Forma_Mensaje::Texto, u"", "falta el valor de %1"},
        {u"CHECK constraint failed: ", Forma_Mensaje::Texto, u"", "no se cumple la condición %1"},
        {u"FOREIGN KEY constraint failed", Forma_Mensaje::Nada, u"", "falta el registro al que se refiere"},
        {u"no such function: ", Forma_Mensaje::Texto, u"", "no existe la función %1"},
        {u"ESCAPE expression must be a single character", Forma_Mensaje::Nada, u"",
         "la expresión ESCAPE ha de ser un solo carácter"},
        {u"malformed JSON", Forma_Mensaje::Nada, u"", "JSON mal formado"},
        {u"JSON path error near '", Forma_Mensaje::Texto_Y_Fin, u"'", "error en la ruta JSON cerca de '%1'"},
        {u"JSON cannot hold BLOB values", Forma_Mensaje::Nada, u"", "un JSON no puede contener datos binarios (BLOB)"},
        {u"json_object() requires an even number of arguments", Forma_Mensaje::Nada, u"",
         "json_object() necesita un número par de argumentos"},
        {u"json_object() labels must be TEXT", Forma_Mensaje::Nada, u"", "las claves de json_object() han de ser textos"},
        {u"json_", Forma_Mensaje::Nombre_Y_Fin, u" needs an odd number of arguments", "json_%1 necesita un número impar de argumentos"},
    };
    // A view, so trimming it leaves `message` untouched and nothing is copied until a row's parts
    // are taken.
    QStringView linea(message);
    if (linea.endsWith(u'\n'))
        linea.chop(1);
    // Only one final break was dropped, so "x\n\n" still holds one and is described by its code.
    if (linea.contains(u'\n'))
        return engineErrorText(code);
    for (const Mensaje_Motor& m : mensajes) {
        const QStringView inicio(m.inicio);
        if (!linea.startsWith(inicio))
            continue;
        const auto partes = partesMensaje(linea.sliced(inicio.size()), m.forma, QStringView(m.fin));
        // The search goes on because rows can share a start: "table t already exists" fails the
        // "has no column named" row and is matched by the next one.
        if (!partes)
            continue;
        QString texto = QString::fromUtf8(m.texto);
        for (const QString& parte : *partes)
            texto = texto.arg(parte);
        return texto;
    }
    return engineErrorText(code);
}

} // namespace platform
