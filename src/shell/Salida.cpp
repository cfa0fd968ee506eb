#include "shell/Salida.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "foundation/base_ventas.h"
#include "foundation/db_files.h"
#include "foundation/globales.h"
#include "foundation/revision_bases.h"
#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/file_mark.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "pos/ConfTicket.h"
#include "shell/Acceso.h"

namespace Principal {

namespace {

// What "Ventas.mdb" was when "dll.spa" was last copied from it, and what that copy was.
const QString kRegistroSalida = QStringLiteral(".copia_salida.ini");

// A file as it was: its mark and, for a database, the engine's change counter (-1 otherwise).
struct Huella_Salida {
    platform::FileMark marca;
    qint64 contador = -1;
    bool operator==(const Huella_Salida&) const = default;
};

struct Registro_Salida {
    Huella_Salida base, copia;
};

QString rutaVentas()
{
    return Basico::Ruta_Fichero(Basico::kVentas);
}

QString rutaCopia()
{
    return Basico::Ruta_Fichero(QStringLiteral("dll.spa"));
}

std::optional<Huella_Salida> huellaSalida(const QString& ruta, bool base)
{
    const QString fichero = platform::resolveCase(ruta);
    // A link leading out of the data folder is not looked into.
    const auto marca = platform::unreadableFileReason(fichero) ? std::nullopt : platform::fileMark(fichero);
    if (!marca)
        return std::nullopt;
    Huella_Salida h {*marca};
    if (base) {
        const auto contador = platform::databaseChangeCounter(fichero);
        if (!contador)
            return std::nullopt;
        h.contador = *contador;
    }
    return h;
}

QStringList camposHuella(const Huella_Salida& h)
{
    return {QString::number(qulonglong(h.marca.device)), QString::number(qulonglong(h.marca.inode)),
            QString::number(qlonglong(h.marca.size)), QString::number(h.marca.modified),
            QString::number(h.marca.changed), QString::number(h.contador)};
}

Huella_Salida huellaDeCampos(const QStringList& c)
{
    Huella_Salida h;
    h.marca.device = dev_t(c[0].toULongLong());
    h.marca.inode = ino_t(c[1].toULongLong());
    h.marca.size = off_t(c[2].toLongLong());
    h.marca.modified = c[3].toLongLong();
    h.marca.changed = c[4].toLongLong();
    h.contador = c[5].toLongLong();
    return h;
}

std::optional<Registro_Salida> leeRegistroSalida()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(kRegistroSalida));
    const QStringList c = linea.value_or(QString()).split(u'\t');
    if (c.size() != 12)
        return std::nullopt;
    return Registro_Salida {huellaDeCampos(c.mid(0, 6)), huellaDeCampos(c.mid(6, 6))};
}

void grabaRegistroSalida(const Registro_Salida& r)
{
    platform::writeLines(Basico::Ruta_Fichero(kRegistroSalida),
                         {(camposHuella(r.base) + camposHuella(r.copia)).join(u'\t')});
}

// The record, when "Ventas.mdb" is as its exit copy was made of it (no write left half-done in
// its journal) and that copy is still in place; `ahora` is "Ventas.mdb" now.
std::optional<Registro_Salida> copiaAlDia(const std::optional<Huella_Salida>& ahora)
{
    const auto registro = leeRegistroSalida();
    if (!ahora || !registro || registro->base != *ahora || huellaSalida(rutaCopia(), false) != registro->copia
        || QFileInfo::exists(platform::resolveCase(rutaVentas()) + QStringLiteral("-journal")))
        return std::nullopt;
    return registro;
}

} // namespace

bool Confirma_Salida(const QString& titulo)
{
    const bool sale = platform::pregunta(Pregunta_Salir, titulo);
    Ejecuta_Cierre();
    return sale;
}

void Ejecuta_Cierre()
{
    platform::startProgram(platform::programFile(QStringLiteral("Cierre.exe")));
}

void Descarga_Principal()
{
    // Each program only when present: startProgram passes over a missing one.
    platform::startProgram(platform::programFile(QStringLiteral("sTransmite.exe")));
    const QString web = platform::programFile(QStringLiteral("SincronizaWeb.exe"));
    if (platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("conf_exp_web.ini"))))
        platform::startProgram(web);
    // The pole display is left blank.
    ConfTicket::Imprime_Visor(QStringLiteral(" "), false);
    ConfTicket::Imprime_Visor(QStringLiteral(" "), false);
    Acceso::Graba_Cierre(Basico::Vendedor_Actual);
    Graba_Fija_Imp_Ticket();
    Copia_Salida_Ventas();
    platform::startProgram(platform::programFile(QStringLiteral("Ruzadurov.exe")),
                           {QString::fromLatin1(platform::kDataFolderOption), platform::dataFolder()});
}

void Graba_Fija_Imp_Ticket()
{
    platform::writeLinesOrTell(Basico::Ruta_Fichero(QStringLiteral("FijaImpTicket.ini")),
                               {platform::settingsNumber(Basico::boImprimir ? 1 : 0),
                                platform::settingsNumber(Basico::boDesglosa ? 1 : 0)});
}

bool Copia_Salida_Ventas()
{
    // Taken before the copy: a commit while it copies makes the next exit copy again.
    const auto antes = huellaSalida(rutaVentas(), true);
    if (copiaAlDia(antes))
        return true;
    const auto avisa = [](const QString& texto) {
        platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        return false;
    };
    const QString copia = platform::resolveCase(rutaCopia());
    const QString conserva = QFileInfo(copia).isFile()
        ? QStringLiteral("se conserva la última copia sana (dll.spa).")
        : QStringLiteral("no se hace la copia de salida dll.spa.");
    // Only a database the start did not find damaged and that passes the quick check now: a
    // damaged one would replace the sound copy that a lost "Ventas.mdb" is brought back from.
    if (Hallada_Deteriorada(Basico::kVentas))
        return avisa(QStringLiteral("La base de datos Ventas.mdb se halló deteriorada al empezar y no se ha restaurado: ")
                     + conserva);
    platform::DbError tipo = platform::DbError::None;
    QString motivo;
    auto db = platform::Database::open(rutaVentas(), &motivo, &tipo);
    if (!db)
        return tipo == platform::DbError::Missing ? false
                                                  : avisa(motivo + QStringLiteral("\r\nNo se copia Ventas.mdb: ") + conserva);
    if (!db->checkIntegrity(true)) {
        if (db->lastErrorKind() == platform::DbError::Busy)
            return false;
        return avisa(QStringLiteral("La base de datos Ventas.mdb no pasa la comprobación (%1): ").arg(db->lastError())
                     + conserva);
    }
    // Made beside and renamed over the old copy: whole or not at all, and never written through
    // whatever holds the name.
    QString error;
    const QString temp = dbfiles::copyBeside(rutaVentas(), copia, &error);
    db.reset();
    if (temp.isEmpty())
        return avisa(QStringLiteral("No se ha podido hacer la copia de salida dll.spa: %1.").arg(error));
    if (!dbfiles::replace(temp, copia, &error)) {
        QFile::remove(temp);
        return avisa(QStringLiteral("No se ha podido hacer la copia de salida dll.spa: el fichero %1 %2.")
                         .arg(QDir::toNativeSeparators(copia),
                              platform::unreadableFileReason(copia).value_or(error)));
    }
    if (const auto hecha = huellaSalida(rutaCopia(), false); antes && hecha)
        grabaRegistroSalida({*antes, *hecha});
    return true;
}

void Anota_Ventas_Igual_A_Copia()
{
    const auto base = huellaSalida(rutaVentas(), true);
    const auto copia = huellaSalida(rutaCopia(), false);
    if (base && copia)
        grabaRegistroSalida({*base, *copia});
}

void Escritura_Propia_Ventas(const std::function<bool()>& escribe)
{
    const auto antes = huellaSalida(rutaVentas(), true);
    const auto registro = copiaAlDia(antes);
    bool escrita = false;
    Escritura_Propia(Basico::kVentas, [&] { return escrita = escribe(); });
    if (!escrita || !registro)
        return;
    // The one commit since the mark was taken is this write: another program's commit before or
    // after it would have raised the counter again.
    const auto despues = huellaSalida(rutaVentas(), true);
    if (!despues || despues->marca.device != antes->marca.device || despues->marca.inode != antes->marca.inode
        || despues->contador != ((antes->contador + 1) & 0xFFFFFFFF)
        || QFileInfo::exists(platform::resolveCase(rutaVentas()) + QStringLiteral("-journal")))
        return;
    grabaRegistroSalida({*despues, registro->copia});
}

} // namespace Principal
