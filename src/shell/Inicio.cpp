/*
 * Carries out the load of the main window as a fixed sequence and reports how it ended.
 * Carga_Principal does its work through the functions below, the global settings in Basico and the
 * window's own callbacks, any of which may be empty. An update marker or a rejected password ends
 * the sequence early, and the steps after that point do not run. The option readers set their
 * defaults themselves when a file is missing, so a first start needs no settings files.
 */
#include "shell/Inicio.h"

#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/impuestos_serie.h"
#include "foundation/rutas.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/itemfile.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "shell/Diseno.h"
#include "shell/Ejecuta.h"

namespace Principal {

bool Primera_Activacion = false;
bool Mostrar_Fondo = false;

void Conecta_Servidor()
{
    Primera_Activacion = true;
}

Entorno_Carga& Entorno()
{
    // Built at the first call and returned by reference, so a replacement assigned to it holds for
    // later callers.
    static Entorno_Carga entorno;
    return entorno;
}

Resultado_Carga Carga_Principal(int anchoPantallaPixeles, const Pasos_Ventana& ventana)
{
    // The style is worked out as the callback's argument: without a callback nothing is read or
    // asked. The width goes over in twips, the unit of Ancho_Minimo_Twips.
    if (ventana.Disposicion_Menus)
        ventana.Disposicion_Menus(Diseno::Diseno_Moderno(platform::pixelsToTwips(anchoPantallaPixeles)));
    Ejecuta::Ejecuta();
    Lanza_Sincronizador();
    // Comes before the databases are checked and the settings read, so none of that happens while
    // an update is pending.
    if (Actualizacion_Pendiente())
        return Resultado_Carga::Actualizacion_Pendiente;
    Lee_Fija_Imp_Ticket();
    Basico::Comprueba_Bases();
    Basico::Carga_Impuestos();
    Lee_Opciones_Generales();
    Aviso_Resolucion(anchoPantallaPixeles);
    // A window without a prompt counts as accepted. The answer is also kept in Basico for the rest
    // of the program.
    Basico::Password_Correcto = ventana.Pide_Password ? ventana.Pide_Password() : true;
    if (!Basico::Password_Correcto)
        return Resultado_Carga::Password_Rechazado;
    Basico::Factor_Impresion = 3;
    Monedas::Establece_Valores();
    // Reached only after the password is accepted; a load that ends early does not set it.
    Mostrar_Fondo = true;
    if (ventana.Carga_Impresoras)
        ventana.Carga_Impresoras();
    if (ventana.Muestra_Opciones)
        ventana.Muestra_Opciones();
    return Resultado_Carga::Cargada;
}

void Lanza_Sincronizador()
{
    // startProgram passes over a missing program.
    platform::startProgram(platform::programFile(QStringLiteral("sincroniza\\Sincroniza.exe")));
}

bool Actualizacion_Pendiente()
{
    const QString marca = platform::programFile(QStringLiteral("Vendaro.new"));
    // Only the marker's existence counts; its content is not read.
    if (!platform::fileExists(marca))
        return false;
    platform::msgBox(QStringLiteral("Se está instalando una actualización del programa (existe el fichero %1).")
                             .arg(marca)
                         + QStringLiteral("\r\n")
                         + QStringLiteral("El programa no se iniciará hasta que termine la actualización."),
                     platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
    return true;
}

void Lee_Fija_Imp_Ticket()
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(QStringLiteral("FijaImpTicket.ini")));
    if (!lineas) {
        Basico::boImprimir = true;
        Basico::boDesglosa = true;
        return;
    }
    // A line that is not there repeats the one read before it.
    const QString primera = lineas->value(0);
    // A file with the single line "1" therefore turns both options on.
    const QString segunda = lineas->size() > 1 ? lineas->at(1) : primera;
    Basico::boImprimir = platform::textValue(primera.trimmed()) == 1;
    Basico::boDesglosa = platform::textValue(segunda.trimmed()) == 1;
}

void Lee_Opciones_Generales()
{
    // Clearing first means a missing or short file leaves zeros, not values from an earlier read.
    // Position 0 is not filled from the file.
    Basico::Opciones_Generales.fill(0);
    auto lector = platform::ItemReader::fromFile(Basico::Ruta_Fichero(QStringLiteral("ConfGen.jpg")));
    if (!lector)
        return;
    for (int i = 1; i <= 5 && !lector->atEnd(); ++i) {
        // A value that does not fit a byte leaves its flag at 0.
        const double valor = std::nearbyint(lector->nextNumber());
        // The range is tested before the conversion: 256 leaves a 0, and the next item still goes
        // to the next flag.
        if (valor >= 0 && valor <= 255)
            Basico::Opciones_Generales[i] = quint8(valor);
    }
}

void Aviso_Resolucion(int anchoPantallaPixeles)
{
    // Exactly 800 gives no advice; the height is not looked at.
    if (anchoPantallaPixeles < 800)
        platform::aviso(QStringLiteral("Se recomienda una resolución mínima de 800x600"));
}

} // namespace Principal
