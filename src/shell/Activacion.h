#pragma once
#include <QString>
#include <functional>

// The main window's first activation: the end of the start, run once per run.
namespace Principal {

// Windows that other areas (and the shell's own later windows) bring; each is installed here by
// its area once it exists. An empty one leaves its step without effect.
struct Ganchos_Activacion {
    // Large-button menu: built, then its first tab shown.
    std::function<void()> Construye_Menu_Botones;
    // Welcome message on the customer pole display.
    std::function<void()> Mensaje_Visor_Bienvenida;
    // The start-up assistant, shown when it is set to be shown at start.
    std::function<void()> Asistente_Inicio;
    // The barcode fast-entry dialog (also the settings entry "Configurar Recorrido del Cursor").
    std::function<void()> Configura_Cursor;
    // Loads the barcode fast-entry flag into the fast-entry window.
    std::function<void()> Cursor_Rapido;
    // Appointment book: whether it is set to appear at start, and showing it.
    std::function<bool()> Inicia_Agenda;
    std::function<void()> Entra_Agenda;
    // Automatic purchase-order proposal at start (shown only when set and it has lines).
    std::function<void()> Pedidos_Inicio;
    // Notices of expiring lots and due customer dates at start.
    std::function<void()> Avisos_Inicio;
};
Ganchos_Activacion& Ganchos();

// The main window's own part of the activation, in the order it is called.
struct Pasos_Activacion {
    // First run: the licence agreement, shown modally.
    std::function<void()> Muestra_Licencia;
    // First run: the shop's identity (name, tax number, address, phone), asked while none is
    // stored; it may be skipped.
    std::function<void()> Configura_Empresa;
    // First run: the currency and decimals dialog, then the tax assistant.
    std::function<void()> Configura_Monedas;
    std::function<void()> Configura_Impuestos;
    // First run: shows the side bar (not beside the large-button strip).
    std::function<void()> Muestra_Barra;
    // Paints the picture (a name of the data folder or a full path) behind the inner area.
    std::function<void(const QString& ruta)> Muestra_Fondo;
    // The tips window, not waited for.
    std::function<void()> Muestra_Consejos;
    // Fits the classic tool bar to a narrow window.
    std::function<void()> Ajusta_Barra;
    // Shows or hides the side bar by its remembered question.
    std::function<void()> Muestra_Barra_Lateral;
};

// The first activation: nothing unless Primera_Activacion is set (it is cleared first). Then
// the large-button menu, the pole display, the assistant, "System.mdb" deleted, the first
// configuration when "ConfIni.ini" is missing (licence, two messages around the shop's identity,
// the start question, cursor, currencies and taxes, side bar), the background and tips when Mostrar_Fondo is set,
// the fast-entry flag, the tool bar, the side bar, the appointment book, the sales window when
// set for the start, and the purchase proposal and notices. Restricted sellers get neither
// the appointment book nor the proposal nor the notices.
void Activa_Principal(const Pasos_Activacion& pasos);

// The two messages around the first configuration.
QString Mensaje_Configuracion_Inicial();
QString Mensaje_Configuracion_Final();

} // namespace Principal
