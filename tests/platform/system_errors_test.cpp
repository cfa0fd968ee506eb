/*
 * Checks that failures reach the user in Spanish, at two levels. The first takes short causes,
 * built from C library error numbers and from SQLite codes with their messages; the second takes
 * the full sentences of a database and a port that cannot be opened, which embed such a cause and
 * add advice. suenaIngles serves both levels as a check that no original wording has slipped
 * through.
 */
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/database.h"
#include "platform/ports.h"
#include "platform/system_errors.h"

using platform::engineErrorText;
using platform::engineMessageText;
using platform::systemErrorText;

namespace {

// Words the C library and SQLite write, which a Spanish message must not carry.
bool suenaIngles(const QString& texto)
{
    // The match is by substring and respects case, so a name kept in a message can trigger it too:
    // a table called Portables contains "table". Names used in the cases must avoid these words.
    for (const char* palabra : {"No such", "file", "database is", "denied", "disk", "Permission",
                                "constraint", "table", "syntax", "locked", "Device", "directory"})
        if (texto.contains(QLatin1String(palabra)))
            return true;
    return false;
}

} // namespace

TEST(SystemErrors, SystemCausesInSpanish)
{
    // The causes are fragments without capital or full stop, since they end up inside a longer
    // sentence, as in the port message below. A number without a text of its own, such as 12345,
    // is shown as it is, so the cause can still be looked up.
    const struct {
        int err;
        const char* texto;
    } casos[] = {
        {ENOENT, "no existe el fichero, la carpeta o el dispositivo"},
        {EACCES, "no tiene permiso de acceso"},
        {ENOSPC, "no queda espacio en el disco"},
        {EBUSY, "el dispositivo está ocupado"},
        {ENXIO, "el dispositivo no está conectado o no existe"},
        {EIO, "error de lectura o escritura en el dispositivo"},
        {EPIPE, "el dispositivo ha dejado de recibir datos"},
        {EROFS, "el disco es de sólo lectura"},
        {12345, "error del sistema número 12345"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(systemErrorText(c.err), QString::fromUtf8(c.texto)) << c.err;
}

TEST(SystemErrors, EngineMessagesInSpanishKeepingTheNames)
{
    // One code covers many failures, SQLITE_ERROR above all, so the message decides the text and
    // the names in it are carried over. A pattern must cover the whole message: "malformed JSON"
    // is recognised, but "malformed JSON here" gets the general text. An unrecognised message is
    // never passed on in its own words.
    const struct {
        int code;
        const char* mensaje;   // as SQLite writes it
        const char* texto;
    } casos[] = {
        {SQLITE_NOTADB, "file is not a database", "el archivo no es una base de datos"},
        {SQLITE_CORRUPT, "database disk image is malformed", "la base de datos está dañada"},
        {SQLITE_BUSY, "database is locked", "la base de datos está bloqueada"},
        {SQLITE_READONLY, "attempt to write a readonly database", "la base de datos es de sólo lectura"},
        {SQLITE_FULL, "database or disk is full", "no queda espacio en el disco"},
        {SQLITE_CANTOPEN, "unable to open database file", "no se puede abrir el archivo de la base de datos"},
        {SQLITE_ERROR, "no such table: Articulos", "no existe la tabla Articulos"},
        {SQLITE_ERROR, "no such column: PVP9", "no existe la columna PVP9"},
        {SQLITE_ERROR, "table Arts has no column named Precio", "la tabla Arts no tiene la columna Precio"},
        {SQLITE_ERROR, "near \"FORM\": syntax error", "error de sintaxis cerca de \"FORM\""},
        {SQLITE_CONSTRAINT, "UNIQUE constraint failed: Arts.Codigo", "valor repetido en Arts.Codigo"},
        {SQLITE_CONSTRAINT, "CHECK constraint failed: N < 2", "no se cumple la condición N < 2"},
        {SQLITE_ERROR, "table Arts already exists", "la tabla Arts ya existe"},
        {SQLITE_ERROR, "index iArts already exists", "el índice iArts ya existe"},
        {SQLITE_ERROR, "duplicate column name: PVP2", "la columna PVP2 está repetida"},
        {SQLITE_ERROR, "near \"\": syntax error", "error de sintaxis cerca de \"\""},
        {SQLITE_CONSTRAINT, "NOT NULL constraint failed: Arts.Codigo", "falta el valor de Arts.Codigo"},
        {SQLITE_CONSTRAINT, "FOREIGN KEY constraint failed", "falta el registro al que se refiere"},
        {SQLITE_ERROR, "no such function: ICASE", "no existe la función ICASE"},
        {SQLITE_ERROR, "malformed JSON", "JSON mal formado"},
        {SQLITE_ERROR, "JSON path error near 'a['", "error en la ruta JSON cerca de 'a['"},
        {SQLITE_ERROR, "JSON cannot hold BLOB values", "un JSON no puede contener datos binarios (BLOB)"},
        {SQLITE_ERROR, "json_object() requires an even number of arguments", "json_object() necesita un número par de argumentos"},
        {SQLITE_ERROR, "json_object() labels must be TEXT", "las claves de json_object() han de ser textos"},
        {SQLITE_ERROR, "json_insert() needs an odd number of arguments", "json_insert() necesita un número impar de argumentos"},
        {SQLITE_ERROR, "malformed JSON here", "error en la consulta"},
        // A name holds no blank; no part runs over a line break, the message may end with one.
        {SQLITE_ERROR, "table Arts Viejos already exists", "error en la consulta"},
        {SQLITE_ERROR, "table Arts\thas no column named Precio", "error en la consulta"},
        {SQLITE_ERROR, "no such table: Arts\nViejos", "error en la consulta"},
        {SQLITE_ERROR, "no such table: Arts\n", "no existe la tabla Arts"},
        {SQLITE_ERROR, "no such table: ", "error en la consulta"},
        {SQLITE_ERROR, "something new", "error en la consulta"},
        {SQLITE_IOERR_SHORT_READ, "disk I/O error", "error de lectura o escritura en el disco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        const QString texto = engineMessageText(c.code, QString::fromLatin1(c.mensaje));
        EXPECT_EQ(texto, QString::fromUtf8(c.texto));
        EXPECT_FALSE(suenaIngles(texto));
    }
    // An extended code keeps its primary code in the low byte: SQLITE_IOERR_SHORT_READ is 522,
    // that is 10 + 2*256, and 10 is SQLITE_IOERR. Both must give the same text.
    EXPECT_EQ(engineErrorText(SQLITE_IOERR_SHORT_READ), engineErrorText(SQLITE_IOERR));
}

// The messages the user reads: the cause in Spanish and what to do.
TEST(SystemErrors, MessagesCarryNoEnglishAndSayWhatToDo)
{
    QTemporaryDir dir;
    {
        // The inner block closes the file, so its bytes are written out before the database is
        // opened.
        QFile f(dir.filePath(QStringLiteral("Basura.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file needs content that is not a database, because SQLite takes an empty file for a
        // new one.
        f.write(QByteArray(4096, 'x'));
    }
    QString error;
    EXPECT_FALSE(platform::Database::open(dir.filePath(QStringLiteral("Basura.mdb")), &error));
    // The engine's cause goes in parentheses, between the explanation and the advice.
    EXPECT_EQ(error, QStringLiteral("No se puede abrir la base de datos %1. El archivo no es una base de datos "
                                    "válida o está dañado (el archivo no es una base de datos). Restaure la última "
                                    "copia de seguridad.")
                         .arg(dir.filePath(QStringLiteral("Basura.mdb"))))
        << error.toStdString();

    // The variable sends LPT3 to a file, so no device is needed. Its folder does not exist, which
    // makes opening fail with the same cause as ENOENT above.
    qputenv("VENDARO_PORT_LPT3", dir.filePath(QStringLiteral("sin_carpeta/ticket.prn")).toLocal8Bit());
    platform::Port port;
    EXPECT_FALSE(port.open(QStringLiteral("LPT3"), platform::Port::Mode::Output));
    // Cleared so that later tests in this process do not inherit it. The check before it is an
    // EXPECT, which does not leave the test, so a failure there still reaches this line.
    qunsetenv("VENDARO_PORT_LPT3");
    EXPECT_EQ(port.errorString(),
              QStringLiteral("No se puede abrir el puerto LPT3 (%1): no existe el fichero, la carpeta o el dispositivo. "
                             "Compruebe que el aparato está conectado y encendido.")
                  .arg(dir.filePath(QStringLiteral("sin_carpeta/ticket.prn"))));
    // Only what follows the first colon is examined, which leaves out the port's path: a temporary
    // folder may contain any word.
    EXPECT_FALSE(suenaIngles(port.errorString().section(u':', 1)));
}
