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

// The steps; false with the reason in `error` at the first that fails. The compacted copy is
// made in "Puente.mdb" and checked first; then the engine compacts the database in place under
// its exclusive lock, so the file keeps its identity for the tills that use it and a failure
// leaves it as it was. "Puente.mdb" is never the only copy of the data.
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
    if (!platform::Database::compact(ruta, puente, &error))
        return false;

    if (falla(Step::CheckCopy, error))
        return false;
    {
        auto copia = platform::Database::open(puente, &error);
        if (!copia)
            return false;
        if (!copia->checkIntegrity()) {
            error = copia->lastError();
            return false;
        }
    }

    if (falla(Step::PutBack, error))
        return false;
    {
        auto original = platform::Database::open(ruta, &error);
        if (!original)
            return false;
        if (!original->execute(QStringLiteral("VACUUM"))) {
            error = original->lastError();
            return false;
        }
    }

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
