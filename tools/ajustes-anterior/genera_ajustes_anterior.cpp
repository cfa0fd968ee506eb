// A shop worked by the program of the version before the desk's layout of tickets stopped making
// its file: on a new shop's defaults, on 14/05/2025, the desk editor loaded on tickets before any
// ticket was printed (its load reads the layout of its type, "ConfImpTicket.ini", which that
// version made from the page layout template when missing: the file the tills read their ticket
// settings from). Built against a build of that version (see README.md): VENDARO_TIENDA_SALIDA
// names the folder its files are written to.
#include "dias_tienda_fixture.h"
#include "documents/Universal.h"
#include "documents/ConfImp.h"

namespace {

class AjustesAnterior : public dias_tienda::DiasTiendaTest {
};

TEST_F(AjustesAnterior, Genera)
{
    const QString salida = qEnvironmentVariable("VENDARO_TIENDA_SALIDA");
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_TIENDA_SALIDA";
    a(QDate(2025, 5, 14), 10);
    ASSERT_FALSE(QFile::exists(m_carpeta.file(QStringLiteral("ConfImpTicket.ini"))));
    // What the editor's load does on tickets.
    ConfImp::Lee_Configuraciones_Impresion(Universal::Fichero_Configuracion(QStringLiteral("Ticket")));
    ASSERT_TRUE(QFile::exists(m_carpeta.file(QStringLiteral("ConfImpTicket.ini"))));
    const QString destino = QDir(salida).filePath(QStringLiteral("datos"));
    ASSERT_TRUE(QDir().mkpath(destino));
    // Only the files the program wrote (no journal: every save has committed).
    for (const QString& f : QDir(m_carpeta.path()).entryList(QDir::Files)) {
        if (f.endsWith(QLatin1String("-journal")) || f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
            continue;
        QFile::remove(QDir(destino).filePath(f));
        ASSERT_TRUE(QFile::copy(m_carpeta.file(f), QDir(destino).filePath(f))) << f.toStdString();
    }
}

} // namespace
