/*
 * Asks for, writes and reads small start settings, each kept in its own file of the data folder.
 * The files are read again at every call and nothing is cached, so a change takes effect at the
 * next question. ConfIni.ini has two meanings: its existence says that the first configuration was
 * done, its content whether sales open at start.
 */
#include "shell/Ajustes.h"

#include <QFile>

#include "foundation/ajustes_venta.h"
#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/itemfile.h"
#include "platform/messages.h"

namespace Principal {

void Configura_Devoluciones()
{
    const bool vales = platform::msgBox(QStringLiteral("¿Desea usar vales de devolución en vez de abonarlas?"),
                                        platform::MsgButtons::YesNo)
                       == platform::MsgResult::Yes;
    Graba_Devoluciones(vales);
}

void Configura_Inicio()
{
    const auto respuesta = platform::msgBox(
        QStringLiteral("¿Desea iniciar automáticamente el formulario de Tickets al acceder al programa?\r\n"
                       "Podrá cambiar más tarde esta opción desde Configuraciones>Configurar inicio."),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, QStringLiteral("Atención"));
    // Cancel also writes "0", so the file exists afterwards and the first configuration is not
    // offered again.
    const QString valor = respuesta == platform::MsgResult::Yes ? QStringLiteral("1") : QStringLiteral("0");
    platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini")), {valor});
}

bool Inicio_Configurado()
{
    return platform::fileExists(Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini")));
}

bool Ventas_Al_Inicio()
{
    const auto linea = platform::readFirstLine(Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini")));
    // A missing file gives false; a first line " 1 " is trimmed and gives true.
    return linea && platform::textValue(linea->trimmed()) == 1;
}

std::optional<QString> Ruta_Fondo()
{
    const QString fichero = Basico::Ruta_Fichero(QStringLiteral("Fondo.ini"));
    if (!platform::fileExists(fichero))
        return std::nullopt;
    const auto linea = platform::readFirstLine(fichero);
    if (!linea)
        return std::nullopt;
    QString ruta = linea->trimmed();
    // Only a quoted line goes through the item reader, which strips the quotes. An unquoted path
    // is kept whole, because the reader would split it at a comma.
    if (ruta.startsWith(u'"'))
        ruta = platform::ItemReader(ruta).next();
    if (ruta.isEmpty())
        return std::nullopt;
    return ruta;
}

bool Consejos_Al_Inicio()
{
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("confcon.txt")));
    // Without the file there is no reader, and the tips stay off.
    return lector && lector->nextNumber() == 1;
}

void Borra_System()
{
    const QString fichero = Basico::Ruta_Fichero(QStringLiteral("System.mdb"));
    if (platform::fileExists(fichero))
        QFile::remove(fichero);
}

} // namespace Principal
