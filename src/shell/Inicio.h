#pragma once
#include <QString>
#include <functional>

// The start of the main window: Conecta_Servidor, which the login calls first, and the load
// step that prepares the running program before the window is first shown.
namespace Principal {

// Armed by Conecta_Servidor; the main window's first activation runs only while it is set and
// clears it.
extern bool Primera_Activacion;
// Set near the end of the load: the first activation shows the background and the tips.
extern bool Mostrar_Fondo;

// Arms the first activation. (The data folder needs no connecting: every path is built from it.)
void Conecta_Servidor();

// What the load step asks of the computer. Tests replace them; empty ones take the real ones.
struct Entorno_Carga {
    // Screen width in pixels (the window library's screen when empty).
    std::function<int()> anchoPantalla;
    // Whether another program holds the data folder (platform::DataFolderAlone when empty).
    std::function<bool()> otraInstancia;
};
Entorno_Carga& Entorno();

// The load step's work on the main window itself, in the order it is called.
struct Pasos_Ventana {
    // Lays out the menus: the large-button menu when true, else the classic one.
    std::function<void(bool botonesGrandes)> Disposicion_Menus;
    // The program password prompt: true when it is accepted or none is set.
    std::function<bool()> Pide_Password;
    // Fills the print-target list and selects the current printer.
    std::function<void()> Carga_Impresoras;
    // Hides the menus the logged-in seller may not use.
    std::function<void()> Muestra_Opciones;
};

enum class Resultado_Carga {
    Cargada,
    Actualizacion_Pendiente,   // "Vendaro.new": the user was told; the program must end now
    Password_Rechazado,        // the program password was not given: the program must end
};

// The load step: menu layout, the program run at start, the remote-till synchroniser, the
// update marker, the database check (not while another instance runs), the payment window's
// print options, the yearly and small databases, the default series' taxes, the option flags,
// the screen advice, the program password, the currencies, the printers, the article lists and
// the menus by rights. A failing step never stops the others.
Resultado_Carga Carga_Principal(int anchoPantallaPixeles, const Pasos_Ventana& ventana);

// The steps of the load that stand on their own.
// Starts "sincroniza\Sincroniza.exe" of the program folder when it is there; not waited for.
void Lanza_Sincronizador();
// True (after telling the user) when the update marker "Vendaro.new" is in the program folder.
bool Actualizacion_Pendiente();
// Reads the payment window's print options from "FijaImpTicket.ini" (printing on and the VAT
// breakdown on without it: a simplified invoice shows the rates).
void Lee_Fija_Imp_Ticket();
// Reads Opciones_Generales 1 to 5 from "ConfGen.jpg"; the others, and those it lacks, are 0.
void Lee_Opciones_Generales();
// Advises a screen of at least 800x600 when it is narrower than 800 pixels.
void Aviso_Resolucion(int anchoPantallaPixeles);

} // namespace Principal
