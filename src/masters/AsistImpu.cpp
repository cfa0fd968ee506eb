/*
 * Reads the tax set-up from the sales tables and "REBU.ini", checks it and writes it back.
 * Lee_Estado turns table rates into box indices and list items through the preset table;
 * Lista_Marcadas and Tasa_Item then go from ticked boxes to captions and from a caption back to
 * its rate. Comprueba has to be run before Graba, which does not repeat its checks. Graba writes
 * the flag file, then the tables in one transaction, and registers the changes for the online side
 * only once the commit has gone through.
 */
#include "masters/AsistImpu.h"

#include <algorithm>

#include "foundation/base_ventas.h"
#include "foundation/conversiones.h"
#include "foundation/online.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "platform/files.h"
#include "platform/itemfile.h"
#include "platform/messages.h"
#include "platform/processes.h"

namespace AsistImpu {

namespace {

// The order the accept step works through the presets: the rate lists show them so.
const double kOrdenGrabacion[] = {21, 10, 4, 5, 0};

// The exact comparison works because the preset rates are whole numbers, which a double holds
// exactly; a stored 5.5 matches none and gives nullptr. The pointer leads into the static vector
// of Presets, so it stays valid.
const Preset* presetDeTasa(double tasa)
{
    for (const Preset& p : Presets()) {
        if (p.tasa == tasa)
            return &p;
    }
    return nullptr;
}

} // namespace

const std::vector<Preset>& Presets()
{
    // Built once, on the first call. Each rate in kOrdenGrabacion needs an entry here, as Graba
    // uses the preset it looks up without a null test. The first number is the box index, not the
    // position: 21 % has index 6 at position 0.
    static const std::vector<Preset> presets = {
        {6, QStringLiteral("21 % (Normal)"), 21, QStringLiteral("21 % (Normal)")},
        {5, QStringLiteral("10 % (Reducido)"), 10, QStringLiteral("10 % (Reducido)")},
        {2, QStringLiteral("4 % (Superreducido)"), 4, QStringLiteral("4 % (Superreducido)")},
        {3, QStringLiteral("5 % (I.G.I.C.)"), 5, QStringLiteral("5 % (I.G.I.C.)")},
        {4, QStringLiteral("0 % (Exento)"), 0, QStringLiteral("0 %")},
    };
    return presets;
}

bool Trabaja_REBU()
{
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("REBU.ini")));
    // Only the exact text "1" turns the scheme on; an empty file counts as off.
    return lector && !lector->atEnd() && lector->next() == QStringLiteral("1");
}

Estado Lee_Estado()
{
    Estado e;
    e.nombre = QStringLiteral("I.V.A.");
    if (auto db = Basico::abreVentas()) {
        auto rs = db->openRecordset(QStringLiteral("SELECT Tasa1, Tasa2, PVentas FROM Tasas_Imp"));
        for (; rs && !rs->eof(); rs->moveNext()) {
            // An empty rate is skipped before the lookup, because 0 is a real preset (Exento) and
            // must not be confused with no rate.
            if (rs->isNull(QStringLiteral("Tasa1")))
                continue;
            const Preset* p = presetDeTasa(rs->number(QStringLiteral("Tasa1")));
            // Rates outside the presets have no box, so they are not shown; Graba does not touch
            // their rows either.
            if (!p)
                continue;
            // Both lists grow together, so one position means the same table row in each.
            e.marcadas.push_back(p->indice);
            e.lista << p->itemTabla;
            // The last marked row wins: with 21 unmarked and then 10 marked, elegida ends as 1.
            if (rs->number(QStringLiteral("PVentas")) == 1)
                e.elegida = int(e.lista.size()) - 1;
        }
        auto nombre = db->openRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"));
        // A blank name reads as "I.V.A." as everywhere else, so that Aceptar takes it at once.
        if (nombre && !nombre->eof() && !nombre->isNull(QStringLiteral("Nombre"))
            && !Basico::Quita_Espacios(nombre->text(QStringLiteral("Nombre"))).isEmpty())
            e.nombre = nombre->text(QStringLiteral("Nombre"));
    }
    // Read outside the database block, so the flag is filled in even when the sales database does
    // not open.
    e.rebu = Trabaja_REBU();
    return e;
}

QString Texto_Recargo(const Preset& p)
{
    const double recargo = Impuestos::Devuelve_Recargo_Segun_Iva(p.tasa);
    if (recargo == 0)
        return QString();
    // The decimal point becomes a comma for display, so 5.2 is shown as "R.E. 5,2 %".
    return QStringLiteral("R.E. %1 %").arg(Basico::Numero_SQL(recargo).replace(u'.', u','));
}

QStringList Lista_Marcadas(const std::vector<int>& marcadas)
{
    QStringList lista;
    // Walking the presets and not the ticks gives box order and drops repeats: {5, 6, 5} gives the
    // 21 % caption, then the 10 % one.
    for (const Preset& p : Presets()) {
        if (std::find(marcadas.begin(), marcadas.end(), p.indice) != marcadas.end())
            lista << p.titulo;
    }
    return lista;
}

std::optional<double> Tasa_Item(const QString& item)
{
    // Both texts are accepted because the list may come from Lee_Estado or from Lista_Marcadas.
    // They differ for the exempt rate only: "0 %" from the table, "0 % (Exento)" from the boxes.
    for (const Preset& p : Presets()) {
        if (item == p.titulo || item == p.itemTabla)
            return p.tasa;
    }
    return std::nullopt;
}

QString Comprueba(const QString& nombre, const std::vector<int>& marcadas)
{
    // The name is tested first, so its message is the one given when both entries are wrong.
    if (Basico::Quita_Espacios(nombre).isEmpty())
        return QStringLiteral("El nombre del impuesto no se puede dejar en blanco.");
    if (marcadas.empty())
        return QStringLiteral("Se ha de seleccionar alguna tasa.");
    return QString();
}

bool Graba(const std::vector<int>& marcadas, std::optional<double> defecto, const QString& nombre, bool rebu)
{
    // The file is outside the transaction, and the result of this function tells only about the
    // tables.
    if (!platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("REBU.ini")),
                              {rebu ? QStringLiteral("1") : QStringLiteral("0")}))
        platform::aviso(QStringLiteral("No se ha podido grabar la opción REBU en el fichero \"REBU.ini\"."));
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    platform::Transaction t(*db);
    // Once ok is false, the && in each later step skips its statement and the commit is not
    // reached.
    bool ok = t.ok();
    // All five rates are deleted, ticked or not: unticked ones disappear and ticked ones are
    // inserted below without leaving duplicates.
    for (double tasa : kOrdenGrabacion)
        ok = ok && db->execute(QStringLiteral("DELETE FROM Tasas_Imp WHERE Tasa1 = ?"), {double(tasa)});
    for (double tasa : kOrdenGrabacion) {
        const Preset* p = presetDeTasa(tasa);
        if (std::find(marcadas.begin(), marcadas.end(), p->indice) == marcadas.end())
            continue;
        // Testing the optional itself lets 0 be a default rate. With boxes 6 and 2 ticked and a
        // default of 4, the row for 21 gets 0 and the row for 4 gets 1; a default that is not
        // ticked marks no row.
        const int marca = defecto && *defecto == tasa ? 1 : 0;
        ok = ok && db->execute(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (?, 0, ?, ?)"),
                               {double(tasa), marca, marca});
    }
    ok = ok && db->execute(QStringLiteral("DELETE FROM Nombres_Imp WHERE Indice = 1"))
        && db->execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES (?, 1)"), {nombre});
    if (!ok || !t.commit())
        return false;
    db.reset();

    // Reached only after the commit, so no record is made for a change that did not take place.
    // Deletions are registered before the new values, in the same order as the statements above.
    for (double tasa : kOrdenGrabacion)
        mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("Tasas_Imp"), {QStringLiteral("Tasa1"), double(tasa)});
    mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Tasas_Imp"), {});
    const mdOnline::Clave_Online indice(QStringLiteral("Indice"), 1, QStringLiteral(" = "));
    mdOnline::Registra_Borrado_Online(Basico::kVentas, QStringLiteral("Nombres_Imp"), indice);
    mdOnline::Registra_Cambio_Online(Basico::kVentas, QStringLiteral("Nombres_Imp"), indice);
    return true;
}

bool Arranca_Cambio_Iva()
{
    return platform::startProgram(platform::programFile(QStringLiteral("Cambio_Iva.exe")));
}

} // namespace AsistImpu
