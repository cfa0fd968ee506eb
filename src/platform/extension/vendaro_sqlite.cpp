// The loadable SQLite extension: the layer's collation NOCASE_ES and its SQL functions, so that
// the shop's files open in the standard SQLite tools (sqlite3 -cmd ".load <bin>/vendaro" Ventas.mdb).
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/sql_functions.h"

extern "C" {

// The entry point SQLite looks for in "vendaro.so".
__attribute__((visibility("default"))) int sqlite3_vendaro_init(sqlite3* db, char** error,
                                                                  const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    if (platform::sqlfunctions::registerAll(db))
        return SQLITE_OK;
    if (error)
        *error = sqlite3_mprintf("vendaro: no se pudieron registrar la ordenación y las funciones");
    return SQLITE_ERROR;
}

} // extern "C"
