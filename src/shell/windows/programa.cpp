/*
 * Brings the program up: it readies the platform, connects the areas to each other's windows and
 * hands over to the login and main window. The connections are functions stored behind shared
 * accessors such as Universal::Ganchos() and Principal::Ganchos(), so an area can ask for a window
 * through its hook instead of naming it. Arranca_Programa goes through the platform calls, the
 * data folder, the hooks and then frmBienv::Arranca, in that order. Its result tells the caller
 * whether to leave with an exit code or go on to the event loop. Instala_Vales is the voucher part
 * of the hooks.
 */
#include "shell/windows/programa.h"

#include <QApplication>

#include "cash/windows/frmContabiliza.h"
#include "cash/windows/frmRec.h"
#include "foundation/windows/formularios.h"
#include "cash/windows/frmRecVales.h"
#include "cash/windows/frmVales.h"
#include "documents/Graba_Documento.h"
#include "documents/Universal.h"
#include "documents/Cursor.h"
#include "documents/windows/frmCursor.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmPeds.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "documents/windows/frmLoc.h"
#include "labels/windows/frmConfEts.h"
#include "masters/windows/frmClientes.h"
#include "labels/windows/frmEtiquetas.h"
#include "labels/windows/frmEtiquetasClientes.h"
#include "masters/windows/frmCArts.h"
#include "masters/windows/frmEmpresa.h"
#include "pos/windows/frmLogoTicket.h"
#include "pos/ConfTicket.h"
#include "reports/Informes.h"
#include "reports/Rentabilidad.h"
#include "reports/windows/frmMargenes.h"
#include "sales/Saldo_Cliente.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/qt_paths.h"
#include "platform/windows/lector_png.h"
#include "platform/windows/desktopopener.h"
#include "platform/windows/printer.h"
#include "platform/windows/qtmessages.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/windows/frmAlert.h"
#include "pos/windows/frmTactil.h"
#include "pos/windows/frmLocCliTactil.h"
#include "pos/windows/frmLocTactil.h"
#include "pos/windows/frmcobroTactil.h"
#include "pos/windows/impresion_vale.h"
#include "pos/windows/impresoras_ticket.h"
#include "pos/windows/texto_ticket.h"
#include "pos/windows/ticket_escritorio.h"
#include "shell/Acceso.h"
#include "shell/Activacion.h"
#include "shell/dispositivos_documentos.h"
#include "shell/windows/EnlacesPrincipal.h"
#include "shell/windows/FijaImpresora.h"
#include "shell/windows/enlaces_agenda.h"
#include "shell/windows/enlaces_ventas.h"
#include "shell/windows/escritorio.h"
#include "shell/windows/frmBienv.h"
#include "shell/windows/ventanas_menus.h"
#include "shops/windows/frmExistencias.h"
#include "shops/windows/frmAvisosVar.h"
#include "shops/windows/frmLotes.h"
#include "shops/windows/frmMenuTiendas.h"
#include "workshop/windows/frmAveria.h"
#include "workshop/windows/frmInsObra.h"
#include "workshop/windows/frmLocAparatos.h"

namespace Principal {

// Both issuing hooks open frmVales for the amount and customer they are given and pass on the
// caller's `graba`. The till hook also returns the window's result to its caller, while the return
// hook gives nothing back.
void Instala_Vales()
{
    Universal::Instala_Impresion_Vale();
    // The parent is looked up when the selector runs, so the picker belongs to the payment window
    // that is modal at that moment; Qt gives null when none is.
    Vales::Instala_Selector_Vale([] { return frmRecVales::Entrar(QApplication::activeModalWidget()); });
    // The year is read at each call and not at installation, so a till left running past 31
    // December passes the new year.
    Tactil::Ganchos().Abre_Vale = [](double importe, const QString& cliente, const Vales::Graba_Con_Vale& graba) {
        return frmVales::Entrar(-1, platform::Clock::today().year(), importe, cliente, 2, graba, QApplication::activeWindow());
    };
    Universal::Ganchos_Grabado().Vale_Devolucion = [](double importe, const QString& cliente, const Vales::Graba_Con_Vale& graba) {
        frmVales::Entrar(-1, platform::Clock::today().year(), importe, cliente, 2, graba, QApplication::activeWindow());
    };
}

// The lambdas set here are only stored; their bodies run later, when an area calls the hook. What
// they look up, such as the active window or the main area, is therefore the state at the call and
// not at the start.
std::optional<int> Arranca_Programa(QApplication& app)
{
    platform::useInstalledQtPaths();
    platform::registerPngReader();
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    Principal::Prepara_Escritorio(app);
    platform::installQtMessages();
    platform::installDesktopOpener();
    // Without a data folder the start stops with exit code 1, before the hooks are installed and
    // before the login.
    if (!platform::startDataFolder(QCoreApplication::arguments()))
        return 1;
    // The printer list of the tool bar, read beside the start.
    platform::listPrintersAhead();
    Principal::Instala_Fija_Impresora();
    Principal::Instala_Ventanas_Menus();
    ConfTicket::Instala_Impresoras_Ticket();
    Universal::Instala_Impresion_Ticket();
    Universal::Instala_Imprimir_Ticket();
    frmUniversal::Instala();
    frmTicket::Instala();
    // Must come before the next line, which hands this same value to the reports; the other way
    // round they would be given the earlier one.
    Universal::Estado().boTicket = true;
    Informes::Fija_Ticket(Universal::Estado().boTicket);
    // This hook has to give a string, so a series without a default customer becomes an empty one.
    // The profitability hook further down passes the optional result on as it is, and so can still
    // tell "no default" from a customer.
    Universal::Ganchos().Cliente_Defecto = [](const QString& serie) {
        return ConfTicket::Devuelve_Cliente_Defecto(serie).value_or(QString());
    };
    Rentabilidad::Cliente_Defecto() = [](const QString& serie) { return ConfTicket::Devuelve_Cliente_Defecto(serie); };
    Universal::Ganchos().Margenes = [](const platform::Grid& lineas, const QString& tipo, bool ivaIncluido, bool recargo) {
        frmMargenes::Entrar(lineas, tipo, {ivaIncluido, recargo}, QApplication::activeWindow());
    };
    Universal::Ganchos().Mensaje_Visor_Bienvenida = [] { ConfTicket::Mensaje_Visor_Bienvenida(); };
    Principal::Instala_Dispositivos_Lineas();
    Principal::Ganchos().Configura_Cursor = [] { frmCursor::Entrar(QApplication::activeWindow()); };
    Principal::Ganchos().Cursor_Rapido = [] { Cursor::CursorRapido(); };
    Principal::Ganchos().Pedidos_Inicio = [] { frmPeds::Entrar(false); };
    // Asks the window at each call instead of keeping a flag, so the caller gets the state of that
    // moment.
    Universal::Ganchos().Impresion_En_Serie_Abierta = [] { return frmIFacSer::boAbierto(); };
    // The booking of a collected document: asked in the cash area's window, written by the save.
    Universal::Ganchos_Grabado().Contabiliza = [](const QString& texto, qint32 numero, const QString& NForm,
                                                  double importe) -> std::optional<Universal::Contabilizacion> {
        // The window only supplies the bank and the concept; the amount goes from the save to the
        // result untouched, so 121.00 in gives {Banco, Concepto, 121.00}. No choice in the window
        // becomes an empty result, which tells the save that there is no booking to write.
        const auto eleccion = frmContabiliza::Contabiliza(texto, numero, NForm);
        if (!eleccion)
            return std::nullopt;
        return Universal::Contabilizacion {eleccion->Banco, eleccion->Concepto, importe};
    };
    Instala_Vales();
    frmAlert::Instala();
    frmTactil::Instala_Apertura();
    frmcobroTactil::Instala();
    frmLocTactil::Instala();
    frmLocTactil::Fija_Apertura_Tactil(
        [](qint32 Numero, int Ano, const QString& Serie) { frmTactil::Entrar(Numero, Ano, Serie); });
    frmLocCliTactil::Instala();
    Principal::Instala_Enlaces_Ventas();
    // The appointment book: at start when set, and the windows of other areas it opens.
    Principal::Instala_Enlaces_Agenda();
    // Labels: the article and customer searches, the editor's labels of a purchase and the
    // label logos through the ticket logo dialog.
    frmEtiquetas::Instala();
    frmEtiquetasClientes::Instala();
    frmCArts::Instala();
    frmEmpresa::Instala();
    Universal::Ganchos().Etiquetas_Compras = [](platform::Grid& lineas) { frmEtiquetas::Entrar_Compras(lineas); };
    // The converter's receipt: the receipt window on it, the source stamped when it is saved.
    Universal::Ganchos().Recibo = [](const Universal::Recibo_Preparado& p) {
        // Carries the prepared receipt over to the type the receipt window takes. A field added to
        // Recibo_Preparado reaches the window only if it is copied here too.
        Recibos::Recibo_Previo previo;
        previo.recibo.Importe = p.Importe;
        previo.recibo.Expedicion = p.Expedicion;
        previo.recibo.Concepto = p.Concepto;
        previo.recibo.Cuenta = p.Cuenta;
        previo.recibo.Pagador = p.Pagador;
        // Number -1 means that the receipt has no source document, so Origenes stays empty. With
        // number 57 it gets one entry, holding the type, series, year and stamp of document 57.
        if (p.Numero != -1)
            previo.Origenes.push_back(Recibos::Origen {p.Tipo, p.Numero, p.Serie, p.Ano, p.Sello});
        frmRec::Abre_Previo(previo, Basico::areaPrincipal());
    };
    frmConfEts::Dialogo_Logotipo() = [](const QString& fichero, QWidget* padre) {
        frmLogoTicket::Entrar(fichero, 2, padre);
    };
    // Shops: transfers open the editor and the search of the documents area; the article search
    // offers the stock in other shops once there is a shop.
    frmMenuTiendas::Aperturas().Nuevo = [](const QString& tipo, int corrector, const QString& titulo) {
        // Only these three members are set; the others keep the values a new Apertura starts with.
        Universal::Apertura a;
        a.Nombre_Form = tipo;
        a.Corrector = corrector;
        a.Titulo = titulo;
        Universal::Abre(a);
    };
    // The main area is asked for inside the lambda because this line runs before frmBienv::Arranca
    // brings up the login and the main window; an area fetched at installation could be missing or
    // out of date.
    frmMenuTiendas::Aperturas().Localiza = [](const QString& tipo) { frmLoc::Abre_Tipo(tipo, Basico::areaPrincipal()); };
    frmExistencias::Instala();
    frmLotes::Instala();
    // The notices at start (the activation leaves the restricted seller out).
    Principal::Ganchos().Avisos_Inicio = [] { frmAvisosVar::Entrar(0, Basico::areaPrincipal()); };
    // Workshop: the editor's repair data and labour windows, the customer cards' device search.
    Universal::Ganchos().Datos_Averia = [](const Universal::Datos_Reparacion& datos, const QStringList& tecnicos) {
        // The repair data comes in as const, so what the user enters goes back to the editor
        // through the returned value. The labour hook below works the same way.
        return frmAveria::Entrar(datos, tecnicos, QApplication::activeWindow());
    };
    Universal::Ganchos().Mano_Obra = [](const std::vector<Universal::Linea_Obra>& lineas) {
        return frmInsObra::Entrar(lineas, QApplication::activeWindow());
    };
    frmClientes::Fija_Aparatos([](const QString& nombre) { frmLocAparatos::Entrar(nombre, Basico::areaPrincipal()); });
    // The customer card's deletion reads what the documents leave owed.
    Clientes::Instala_Lector_Deuda();

    Principal::Conecta_Enlaces();
    // From here on windows can open and call the hooks, so a new hook belongs above this line; set
    // after it, it would be missing during the login and the start of the main window.
    frmBienv::Arranca();
    // The login may have ended the program already. Exit code 0 marks that as a normal end and
    // keeps the caller from entering an event loop.
    if (Acceso::Programa_Terminado())
        return 0;
    // An empty result is the sign to run the event loop; any number here would be taken as an exit
    // code.
    return std::nullopt;
}

} // namespace Principal
