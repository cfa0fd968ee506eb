/*
 * Maintains the product families in table `familia` and their pictures in a folder beside the
 * data. Each operation opens its own connection through abreFamilias, which first supplies the
 * table or picture column if absent. Saving and deleting leave a change record once their own
 * write has succeeded and the connection is released.
 */
#include "masters/GestFam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/base_ventas.h"
#include "foundation/conversiones.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "masters/Arts_Imagenes.h"
#include "platform/files.h"

namespace GestFam {

namespace {

const QString kTablaFamiliasGestFam = QStringLiteral("familia");

// "Ventas.mdb" with the family table and its picture column.
std::unique_ptr<platform::Database> abreFamilias()
{
    // A null result means the database did not open, and every caller tests for it before going
    // on.
    auto db = Basico::abreVentas();
    if (!db)
        return db;
    if (!db->tableExists(kTablaFamiliasGestFam))
        db->execute(QStringLiteral("CREATE TABLE familia (Nombre VARCHAR(50), Ruta VARCHAR(100))"));
    else if (!db->columnExists(kTablaFamiliasGestFam, QStringLiteral("Ruta")))
        db->execute(QStringLiteral("ALTER TABLE familia ADD COLUMN Ruta VARCHAR(100)"));
    return db;
}

QString carpetaFamilias()
{
    return QDir::cleanPath(Basico::Ruta_Fichero(QString()) + QStringLiteral("/imagenes_familias"));
}

} // namespace

QStringList Familias()
{
    QStringList nombres;
    auto db = abreFamilias();
    if (!db)
        return nombres;
    auto rs = db->openRecordset(QStringLiteral("SELECT Nombre FROM familia ORDER BY Nombre"));
    for (; rs && !rs->eof(); rs->moveNext())
        if (!rs->value(QStringLiteral("Nombre")).isNull())
            nombres << rs->value(QStringLiteral("Nombre")).toString();
    return nombres;
}

// Nullopt means the family could not be read or does not exist; an empty text means it exists but
// has no picture file to show.
std::optional<QString> Imagen_Familia(const QString& nombre)
{
    auto db = abreFamilias();
    if (!db)
        return std::nullopt;
    // Where several rows share a name, the lowest rowid is taken, the same row that the update and
    // the delete choose.
    auto rs = db->openRecordset(QStringLiteral("SELECT Ruta FROM familia WHERE Nombre = ? ORDER BY rowid LIMIT 1"), {nombre});
    if (!rs || rs->eof())
        return std::nullopt;
    const QVariant ruta = rs->value(QStringLiteral("Ruta"));
    if (ruta.isNull())
        return QString();
    const QString fichero = Arts::Ruta_Mostrada_Familia(ruta.toString());
    return QFileInfo(fichero).isFile() ? fichero : QString();
}

QString Graba_Familia(const QString& elegida, const QString& nombre, const QString& lblRuta)
{
    // The result is the warning to show, empty on success. An empty `elegida` adds a family;
    // otherwise it is the current name of the row to change, and `nombre` may rename it.
    if (nombre.isEmpty())
        return QStringLiteral("Ha de escribir el elemento a insertar.");
    auto db = abreFamilias();
    if (!db)
        return QStringLiteral("No se ha podido abrir la base de datos.");
    // Begun before the count, so the duplicate check and the write belong to one transaction; the
    // returns before the commit leave nothing confirmed.
    platform::Transaction t(*db, true);
    // Skipped when the name stays the same, because the row would count itself: saving "Pan" as
    // "Pan" just to change its picture would be refused.
    if (elegida.isEmpty() || nombre != elegida) {
        const QVariant hay = db->scalar(QStringLiteral("SELECT count(*) FROM familia WHERE Nombre = ?"), {nombre});
        if (hay.toLongLong() > 0)
            return QStringLiteral("Ya existe el elemento a insertar.");
    }
    const QString carpeta = carpetaFamilias();
    // The copy is named after the family, always a file of the folder; one that cannot be kept
    // refuses the save.
    const QString ruta = Arts::Nombre_Imagen(nombre, Basico::Extension_Fichero(lblRuta));
    if (!lblRuta.isEmpty()) {
        const QString origen = Basico::Ruta_Fichero(lblRuta);
        // The picture is kept before the row is written, so a failed copy stops the save. A path
        // that is not an existing file copies nothing and does not stop it.
        if (QFileInfo(origen).isFile())
            if (const QString fallo = Arts::Guarda_Imagen(origen, carpeta, ruta); !fallo.isEmpty())
                return fallo + QStringLiteral(" La familia no se ha guardado.");
    }
    bool ok = false;
    if (elegida.isEmpty()) {
        ok = db->execute(QStringLiteral("INSERT INTO familia (Nombre, Ruta) VALUES (?, ?)"), {nombre, ruta});
    } else {
        // The row is found by its old name, while the change record below carries the new one.
        ok = db->execute(QStringLiteral("UPDATE familia SET Nombre = ?, Ruta = ? WHERE rowid = (SELECT rowid FROM familia "
                                        "WHERE Nombre = ? ORDER BY rowid LIMIT 1)"),
                         {nombre, ruta, elegida});
    }
    if (!ok || !t.commit())
        return QStringLiteral("No se ha podido guardar la familia.");
    db.reset();
    mdOnline::Registra_Cambio_Online(Basico::kVentas, kTablaFamiliasGestFam, mdOnline::Clave_Online(QStringLiteral("Nombre"), nombre));
    return QString();
}

bool Borra_Familia(const QString& nombre)
{
    auto db = abreFamilias();
    if (!db)
        return false;
    // Removes one row even if others share the name, and leaves the picture file in its folder.
    if (!db->execute(QStringLiteral("DELETE FROM familia WHERE rowid = (SELECT rowid FROM familia WHERE Nombre = ? "
                                    "ORDER BY rowid LIMIT 1)"),
                     {nombre}))
        return false;
    db.reset();
    mdOnline::Registra_Borrado_Online(Basico::kVentas, kTablaFamiliasGestFam,
                                      mdOnline::Clave_Online(QStringLiteral("Nombre"), nombre, QStringLiteral(" = ")));
    return true;
}

} // namespace GestFam
