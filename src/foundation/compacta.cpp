#include "foundation/compacta.h"

#include <QFile>

#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace compaction {

namespace {
std::function<bool(Step)>& failure()
{
    static std::function<bool(Step)> f;
    return f;
}
} // namespace

void setFailure(std::function<bool(Step)> f)
{
    failure() = std::move(f);
}

} // namespace compaction

namespace Basico {

namespace {

using compaction::Step;

bool falla(Step paso, QString& error)
{
    if (compaction::failure() && compaction::failure()(paso)) {
        error = QStringLiteral("Error de la base de datos.");
        return true;
    }
    return false;
}

// The steps; false with the reason in `error` at the first that fails. The database itself is
// only ever written by the engine's copy of the checked compacted file onto it, which either
// completes or leaves it as it was, so "Puente.mdb" is never the only copy of the data.
bool compacta(const QString& ruta, const QString& puente, QString& error)
{
    if (falla(Step::RemoveScratch, error))
        return false;
    if (platform::fileExists(puente) && !QFile::remove(platform::resolveCase(puente))) {
        error = QStringLiteral("No se puede borrar la base de datos Puente.mdb.");
        return false;
    }

    if (falla(Step::Compact, error))
        return false;
    auto original = platform::Database::open(ruta, &error);
    if (!original)
        return false;
    // Changes committed by another till while the copy is made would be lost by putting it back.
    const QVariant version = original->scalar(QStringLiteral("PRAGMA data_version"));
    if (!platform::Database::compact(ruta, puente, &error))
        return false;

    if (falla(Step::CheckCopy, error))
        return false;
    auto copia = platform::Database::open(puente, &error);
    if (!copia)
        return false;
    if (!copia->checkIntegrity()) {
        error = copia->lastError();
        return false;
    }

    if (falla(Step::PutBack, error))
        return false;
    if (original->scalar(QStringLiteral("PRAGMA data_version")) != version) {
        error = QStringLiteral("La base de datos ha sido modificada desde otro puesto durante la compactación.");
        return false;
    }
    original.reset();
    if (!copia->backupTo(ruta)) {
        error = copia->lastError();
        return false;
    }
    copia.reset();

    if (falla(Step::RemoveScratchAfter, error))
        return false;
    if (!QFile::remove(puente)) {
        error = QStringLiteral("No se puede borrar la base de datos Puente.mdb.");
        return false;
    }
    return true;
}

} // namespace

bool Compacta_Base(const QString& Nombre_Base, bool Muestra_Errores)
{
    QString error;
    if (compacta(Ruta_Fichero(Nombre_Base), Ruta_Fichero(QStringLiteral("Puente.mdb")), error))
        return true;
    if (Muestra_Errores) {
        platform::msgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        platform::msgBox(QStringLiteral("No se compactó correctamente la base de datos ") + Nombre_Base,
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    }
    return false;
}

} // namespace Basico
