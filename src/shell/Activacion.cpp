/*
 * Runs the closing steps of the start in a fixed order, once, when the main window is first
 * activated. Steps come from two sets of callbacks: Ganchos, filled by other areas and kept for
 * the run, and Pasos_Activacion, passed in by the caller. Both go through llamaActivacion, which
 * skips the empty ones. The missing start setting adds the first configuration in the middle of
 * the sequence.
 */
#include "shell/Activacion.h"

#include "foundation/globales.h"
#include "foundation/modo_tactil.h"
#include "foundation/rutas.h"
#include "masters/Empresa.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "pos/ConfTicket.h"
#include "shell/Ajustes.h"
#include "shell/Inicio.h"

namespace Principal {

namespace {

// Calling an empty std::function throws std::bad_function_call; the test turns a step that nobody
// set into a no-op.
template <class F, class... A>
void llamaActivacion(const F& paso, A&&... args)
{
    if (paso)
        paso(std::forward<A>(args)...);
}

void avisoConfiguracion(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Atención"));
}

void configuracionInicial(const Pasos_Activacion& pasos)
{
    llamaActivacion(pasos.Muestra_Licencia);
    avisoConfiguracion(Mensaje_Configuracion_Inicial());
    if (Empresa::Lee().Vacia())
        llamaActivacion(pasos.Configura_Empresa);
    // Writes the file that Inicio_Configurado looks for. From here on the first configuration
    // counts as done, even if the program ends during the steps below.
    Configura_Inicio();
    llamaActivacion(Ganchos().Configura_Cursor);
    llamaActivacion(pasos.Configura_Monedas);
    llamaActivacion(pasos.Configura_Impuestos);
    llamaActivacion(pasos.Muestra_Barra);
    avisoConfiguracion(Mensaje_Configuracion_Final());
}

} // namespace

Ganchos_Activacion& Ganchos()
{
    // The pole display message is preset here; the other hooks stay empty until an area assigns
    // them.
    static Ganchos_Activacion ganchos = [] {
        Ganchos_Activacion g;
        g.Mensaje_Visor_Bienvenida = [] { ConfTicket::Mensaje_Visor_Bienvenida(); };
        return g;
    }();
    return ganchos;
}

QString Mensaje_Configuracion_Inicial()
{
    return QStringLiteral("A continuación se procederá a configurar los parámetros básicos del programa.\r\n"
                          "En caso de duda, simplemente pulse sobre Ok o Aceptar.");
}

QString Mensaje_Configuracion_Final()
{
    return QStringLiteral("Recuerde: tan sólo se han configurado los parámetros básicos.\r\n"
                          "Más tarde deberá configurar otros parámetros como impresiones, tipo de impresora, "
                          "visor, cajón portamonedas, etc. desde Configuraciones.");
}

void Activa_Principal(const Pasos_Activacion& pasos)
{
    if (!Primera_Activacion)
        return;
    // Cleared before any step runs, so a further activation while one of the dialogs below is open
    // returns at once.
    Primera_Activacion = false;

    const Ganchos_Activacion& g = Ganchos();
    llamaActivacion(g.Construye_Menu_Botones);
    llamaActivacion(g.Mensaje_Visor_Bienvenida);
    llamaActivacion(g.Asistente_Inicio);
    Borra_System();
    if (!Inicio_Configurado())
        configuracionInicial(pasos);

    if (Mostrar_Fondo) {
        // The full path serves only to test that the picture exists; the step receives the name as
        // it was read from the setting.
        if (const auto ruta = Ruta_Fondo(); ruta && platform::fileExists(Basico::Ruta_Fichero(*ruta)))
            llamaActivacion(pasos.Muestra_Fondo, *ruta);
        Mostrar_Fondo = false;
        if (Consejos_Al_Inicio())
            llamaActivacion(pasos.Muestra_Consejos);
    }
    llamaActivacion(g.Cursor_Rapido);
    llamaActivacion(pasos.Ajusta_Barra);
    llamaActivacion(pasos.Muestra_Barra_Lateral);

    const bool restringido = Vendedores::Vendedor_Restringido(Basico::Perfil_Actual);
    // Inicia_Agenda is called for restricted sellers too; only showing the book is withheld from
    // them.
    if (g.Inicia_Agenda && g.Inicia_Agenda() && !restringido)
        llamaActivacion(g.Entra_Agenda);
    // Nothing to ask while no sales window can be opened.
    if (Ventas_Al_Inicio() && Basico::Hay_Ventana_Ventas())
        Basico::Abre_Ventas();
    if (!restringido) {
        llamaActivacion(g.Pedidos_Inicio);
        llamaActivacion(g.Avisos_Inicio);
    }
}

} // namespace Principal
