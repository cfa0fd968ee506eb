/*
 * Ties control names of the main window to the actions they run, and answers lookups on that
 * table. A name arrives as a menu entry, a butG button or a tool-bar picture; Entrada_Del_Boton
 * turns it into its entry, Comando_De finds the command and Comando_Disponible says whether it can
 * run now. The helpers in the unnamed namespace are either commands themselves or functions that
 * return one with its texts already bound. The tables are function statics, built on first use and
 * then only read, and the window is passed in at each run, so no command keeps one.
 */
#include "shell/windows/ComandosPrincipal.h"

#include <QSet>

#include "cash/windows/frmCierre2.h"
#include "cash/windows/frmCierreCont.h"
#include "cash/windows/frmDeudores.h"
#include "cash/windows/frmConfRec.h"
#include "cash/windows/frmLocMovs.h"
#include "cash/windows/frmMovimientos.h"
#include "cash/windows/frmEntregas.h"
#include "cash/windows/frmIRecSer.h"
#include "cash/windows/frmLocRecs.h"
#include "cash/windows/frmLocVales.h"
#include "cash/windows/frmRec.h"
#include "cash/windows/frmRecSer.h"
#include "cash/windows/frmVales.h"
#include "dialogs/windows/frmCor.h"
#include "dialogs/windows/frmRuta2.h"
#include "masters/windows/frmImpVen.h"
#include "documents/Universal.h"
#include "documents/windows/frmConfImp.h"
#include "documents/windows/frmFactSer.h"
#include "documents/windows/frmLoc.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmPeds.h"
#include "foundation/ajustes_venta.h"
#include "foundation/modo_tactil.h"
#include "foundation/programas.h"
#include "foundation/rutas.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/frmConfEnvio.h"
#include "foundation/windows/frmConfGral.h"
#include "foundation/windows/frmDir.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmArtsExt.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmContadores.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocArtsExt.h"
#include "masters/Series.h"
#include "masters/windows/frmFPago.h"
#include "masters/windows/frmFidelizacion.h"
#include "masters/windows/frmFijaSerie.h"
#include "masters/windows/frmGestFam.h"
#include "masters/windows/frmLocClientes.h"
#include "masters/windows/frmLocProveedores.h"
#include "masters/windows/frmLocVendedores.h"
#include "masters/windows/frmProvs.h"
#include "masters/windows/frmSeries.h"
#include "masters/windows/frmTelefonos.h"
#include "masters/windows/frmVendedores.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "pos/ConfTicket.h"
#include "pos/windows/frmAperturas.h"
#include "pos/windows/frmCBarExt.h"
#include "pos/windows/frmConfTicket.h"
#include "pos/windows/frmLocTactil.h"
#include "pos/windows/frmTactil.h"
#include "platform/files.h"
#include "platform/windows/progress.h"
#include "reports/windows/frmBen.h"
#include "reports/windows/frmBenCoste.h"
#include "reports/windows/frmDec347.h"
#include "reports/windows/frmEst.h"
#include "reports/windows/frmEstArts.h"
#include "reports/windows/frmHistVentas.h"
#include "reports/windows/frmInfDescs.h"
#include "reports/windows/frmInfImp.h"
#include "reports/windows/frmInfPol.h"
#include "reports/windows/frmInfVentas.h"
#include "reports/windows/frmInv.h"
#include "reports/windows/frmMovArt.h"
#include "reports/windows/frmRentVar.h"
#include "reports/windows/frmRentabilidad.h"
#include "reports/windows/frmVolVentasClis.h"
#include "shell/Activacion.h"
#include "shell/Ajustes.h"
#include "shell/Comandos.h"
#include "shell/Compactacion.h"
#include "platform/geometry.h"
#include "shell/Pantalla.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAcercaDe.h"
#include "shell/windows/frmAdministrador.h"
#include "shell/windows/frmAsistente.h"
#include "shell/windows/frmCon.h"
#include "shell/windows/frmConfPregs.h"
#include "shell/windows/frmDiseno.h"
#include "shell/windows/frmEjecuta.h"
#include "shell/windows/frmLibreta.h"
#include "shell/windows/frmLicencia.h"
#include "shell/windows/frmLocAccesos.h"
#include "shell/windows/frmLogo.h"
#include "shell/windows/frmPassword.h"
#include "shell/windows/mdDiseno.h"
#include "shell/windows/frmSQL.h"
#include "shops/windows/frmMenuTiendas.h"
#include "workshop/windows/frmAgenda.h"
#include "workshop/windows/frmHistorialAp.h"
#include "workshop/windows/frmLocAparatos.h"
#include "workshop/windows/frmLocMObra.h"
#include "workshop/windows/frmObra.h"

namespace Principal {

namespace {

// "&Fondo de pantalla": the chosen picture is recorded and painted; nothing chosen forgets it
// for the next start and leaves the present background.
void Fondo_Pantalla(MDIPrinc& w)
{
    const QString ruta = frmRuta2::Selecciona(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    // Both calls run even when `ruta` is empty: passing the empty choice on is what forgets the
    // former picture. Putting them under the test below would leave the old one recorded.
    Basico::Recuerda_Imagen_Elegida(ruta);
    Graba_Fondo(ruta);
    // The existence test is made on the path that Ruta_Fichero gives, while Muestra receives the
    // choice as it was selected. A picture that is not found has been recorded above but is not
    // painted, and the present background stays.
    if (!ruta.isEmpty() && platform::fileExists(Basico::Ruta_Fichero(ruta)))
        frmLogo::Muestra(w, ruta);
}

// "&Control on-line. Avisos por e-mail.": its settings only where the sender is installed.
void Control_Online(MDIPrinc& w)
{
    // When the check answers false the command ends here and no window is opened.
    if (Comprueba_Transmisor())
        frmConfEnvio::Entrar(w.mdiArea());
}

// The name-list editor on one of its tables, with its caption.
Comando Lista_Nombres(const QString& tabla, const QString& titulo)
{
    // The texts are captured by value. The arguments are temporaries of the table's initializer
    // and the command runs long after they are gone, so a capture by reference would dangle. The
    // same holds for the other functions here that return a Comando.
    return [tabla, titulo](MDIPrinc&) { frmCor::Entrar(tabla, titulo); };
}

// The compaction under its progress bar.
void Compacta(MDIPrinc& w)
{
    // The bar is a local declared before the work starts, so it outlives the use Compacta_Bases
    // makes of its callback and is destroyed on leaving the function, by an exception too. The
    // callback must not be kept after the call, since it belongs to a bar that no longer exists.
    platform::ProgressBar barra(QStringLiteral("Compactando las bases de datos..."), &w);
    Compacta_Bases(barra.callback());
}

// "&Abrir cajón": the drawer of the default series, logged; a port that fails is told.
void Abre_Cajon()
{
    QString error;
    // The two flags are `registra` and `fuerza`, in the order the drawer hook of the document
    // devices passes them: the opening is recorded and not forced. `error` is read only when the
    // call returns false; on success nothing is shown.
    if (!ConfTicket::Abre_Cajon(Series::Serie_Defecto(), true, false, &error))
        platform::aviso(error);
}

// The ticket settings of the series chosen (the only one without asking).
void Configura_Tickets(MDIPrinc& w)
{
    // The series is settled before Mostrar is entered, because it is an argument of the call.
    // Configura_Facturas also comes through here when invoices go to the ticket printer, so a
    // change here reaches both entries.
    frmConfTicket::Mostrar(w.mdiArea(), frmFijaSerie::Devuelve_Serie(&w));
}

// The A4 layout designer on the layout of the series chosen (the only one without asking).
Comando Configura_Disposicion(const QString& fichero, const QString& titulo)
{
    // Only the file name and the caption are bound when the table is built. The series is asked
    // for inside the lambda, at each run; moved outside, it would be asked once while the table is
    // being built, with no window at hand.
    return [fichero, titulo](MDIPrinc& w) {
        frmConfImp::Abre(w.mdiArea(), fichero, frmFijaSerie::Devuelve_Serie(&w), titulo);
    };
}

// Invoices on the ticket printer (its settings) or on the A4 layout (the designer).
void Configura_Facturas(MDIPrinc& w)
{
    // Only an explicit Yes chooses the ticket printer. Whatever else the box returns falls to the
    // A4 branch below, which also writes its setting, so answering No is recorded as a choice and
    // is not a way of leaving things as they were.
    if (platform::msgBox(QStringLiteral("¿Desea imprimir la factura mediante la impresora de tickets?"),
                         platform::MsgButtons::YesNo, platform::MsgIcon::None, QStringLiteral("Atención"), 1)
        == platform::MsgResult::Yes) {
        // The choice is stored before the settings window opens, so it holds whatever the user
        // then does in that window.
        Graba_Imprime_Factura_Tickets(1);
        Configura_Tickets(w);
        // Needed to keep the branches apart: without it the setting just written as 1 would be
        // overwritten with 0 and the A4 designer would open as well.
        return;
    }
    Graba_Imprime_Factura_Tickets(0);
    // Configura_Disposicion only builds a command; the final (w) runs it at once. The table stores
    // the same kind of command unrun for the other layouts, for example ConfImpPres.ini. Invoices
    // need the question first, so they cannot be a plain table row like those.
    Configura_Disposicion(QStringLiteral("ConfImpFact.ini"), QStringLiteral("Configurar Impresiones Facturas"))(w);
}

// The sales window by the touch mode (entries enabled only while both windows exist).
void Abre_Ventas_Principal(MDIPrinc&)
{
    // The window parameter is unnamed and unused; it is there so that the function fits the
    // Comando type. Whether the entry may run is decided in Comando_Disponible by
    // Hay_Ventana_Ventas, not here.
    Basico::Abre_Ventas();
}

// The supplier list in an order: the search without deleting or consulting.
Comando Lista_Proveedores(const QString& orden)
{
    // Entrar returns the window it opened and the two actions are hidden on it afterwards. The
    // entry mnuLocProvs calls the same Entrar without this last step, which is the whole
    // difference between searching for suppliers and listing them by "Proveedor".
    return [orden](MDIPrinc& w) { frmLocProveedores::Entrar(orden, 0, w.mdiArea())->Oculta_Borrar_Consultar(); };
}

// A new document of a type in the desk editor, of the current year.
Comando Documento_Nuevo(const QString& tipo)
{
    return [tipo](MDIPrinc&) {
        // A fresh Apertura is made at each run, so nothing from an earlier document is carried
        // over. Only the type is set and the other fields keep their defaults. Repair orders
        // therefore do not go through here: they also need their own Corrector and Titulo, which
        // Reparacion_Nueva sets.
        Universal::Apertura a;
        a.Nombre_Form = tipo;
        Universal::Abre(a);
    };
}

// A new repair order: stock sign 0. An open editor closes first through its own close question,
// so that its lines are never taken over as a repair order.
void Reparacion_Nueva(MDIPrinc&)
{
    Universal::Apertura a;
    a.Nombre_Form = QStringLiteral("Reps");
    // Has to be set before Abre, which receives the finished Apertura. Documento_Nuevo leaves this
    // field at its default, so replacing this function with Documento_Nuevo("Reps") would lose the
    // zero sign and the caption.
    a.Corrector = 0;
    a.Titulo = QStringLiteral("Reparaciones");
    Universal::Abre(a);
}

// The customer list in an order: the search in browse mode without "Consultar".
Comando Lista_Clientes(const QString& orden)
{
    // The order travels as text and is handed on untouched, accents included: the table uses
    // "Nombre", "Población" and "Provincia". The entry mnuLocCli does not come through here; it
    // calls frmLocClientes::Abre, the ordinary search.
    return [orden](MDIPrinc& w) { frmLocClientes::Abre_Lista(orden, w.mdiArea()); };
}

// The article profitability by cost prices (1) or by purchases (2).
Comando Abre_Rentabilidad(int tipo)
{
    // Two entries share each value: mnuRentArtCos and mnuRentCost run 1, mnuRentArtCom and
    // mnuRentComp run 2. A change to one row of a pair should be made to the other too.
    return [tipo](MDIPrinc& w) { frmRentabilidad::Entrar(w.mdiArea(), tipo); };
}

// The profitability by customer, supplier or seller ("Clientes", "Proveedores", "Dependientes").
Comando Abre_Rentabilidad_Partes(const QString& orientacion)
{
    // The comparison is exact and the last case is the fallback: any text other than "Clientes" or
    // "Proveedores", a misspelt one included, is worded as "dependientes". `orientacion` itself
    // still goes to the window as it was given, so a new kind needs its own case here.
    const QString quien = orientacion == QLatin1String("Clientes")      ? QStringLiteral("clientes")
                          : orientacion == QLatin1String("Proveedores") ? QStringLiteral("proveedores")
                                                                        : QStringLiteral("dependientes");
    // Only customers are measured by what they buy; suppliers and sellers share the wording about
    // sales.
    const QString umbral = orientacion == QLatin1String("Clientes") ? QStringLiteral("con compras inferiores a:")
                                                                    : QStringLiteral("con ventas inferiores a:");
    // The wording is worked out once, when the table is built, and the lambda carries copies of
    // `orientacion`, `quien` and `umbral`. `orientacion` is a reference parameter, but [=] copies
    // the string it refers to, so the command does not depend on the caller's argument.
    return [=](MDIPrinc& w) {
        // With "Clientes" the title is "Informe de rentabilidad de clientes" and the check text
        // "&Totalizar en VARIOS los clientes con compras inferiores a:". With "Dependientes" the
        // check text ends "los dependientes con ventas inferiores a:". The space between the two
        // parts is added here, since neither of them carries it.
        frmRentVar::Entrar(w.mdiArea(), orientacion, QStringLiteral("Informe de rentabilidad de ") + quien,
                           QStringLiteral("&Totalizar en VARIOS los ") + quien + u' ' + umbral);
    };
}

// The statistics of a document type: its filter ("F": not carried into an invoice) and caption.
Comando Abre_Estadistica(const QString& filtro, const QString& tipo, const QString& titulo)
{
    // An empty filter asks for every document of the type. The same type can thus serve two
    // entries: "Alb" without a filter is mnuEstTotAlb and with "F" is mnuComCli, and "Reps" is
    // split the same way between mnuEstTotRep and mnuEstRepsFact.
    return [=](MDIPrinc& w) { frmEst::Entrar(w.mdiArea(), filtro, tipo, titulo); };
}

// The document search of a type.
Comando Localiza_Documentos(const QString& tipo)
{
    // Tickets are the one type whose entry does not use this function: mnuLocTickets runs
    // Localiza_Tickets, which may choose the touch finder instead and otherwise makes this same
    // Abre_Tipo call with "Ticket".
    return [tipo](MDIPrinc& w) { frmLoc::Abre_Tipo(tipo, w.mdiArea()); };
}

// The ticket search: the touch finder in the touch mode once it can open the till on the
// ticket chosen, the desk search otherwise.
void Localiza_Tickets(MDIPrinc& w)
{
    // Both conditions are needed. In touch mode with no touch opening available, the desk search
    // is used, so the entry still finds tickets. Hay_Apertura_Tactil is asked only outside the
    // classic mode, and both answers are taken afresh at each run, so a change of mode counts from
    // the next click.
    if (!Basico::Modo_Clasico() && frmLocTactil::Hay_Apertura_Tactil())
        frmLocTactil::Entra_Localiza_Tickets();
    else
        frmLoc::Abre_Tipo(QStringLiteral("Ticket"), w.mdiArea());
}

} // namespace

// To add an entry, give it a row here under its exact control name; Comando_De and
// Comando_Disponible then find it with no further change, unless its window can be absent, in
// which case Comando_Disponible needs a test as well. Some commands appear under two names, such
// as mnuCierre and mnuCierreCaja or mnuGenPeds and mnuConAlm, and those rows should be kept alike.
// Other rows open one form and differ only in a number: frmHistVentas takes 1 for mnuHistVent and
// -1 for mnuHistCompras.
const QHash<QString, Comando>& Comandos_Principal()
{
    // Built once, at the first call, and constant afterwards, which lets Comando_De hand out
    // pointers into it. Each key must appear once: with a repeated key the later row would
    // silently replace the earlier one. Rows that call a helper, such as Lista_Nombres(...), run
    // that helper now and store the command it returns; rows that name a function or hold a lambda
    // do nothing until they are clicked.
    static const QHash<QString, Comando> tabla = {
        {QStringLiteral("mnuFPago"), [](MDIPrinc& w) { frmFPago::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuBancos"), Lista_Nombres(QStringLiteral("Bancos"), QStringLiteral("Gestión de Bancos"))},
        {QStringLiteral("mnuGestMarc"), Lista_Nombres(QStringLiteral("Marca"), QStringLiteral("Gestión de Marcas"))},
        {QStringLiteral("mnuPantalla"), Fondo_Pantalla},
        {QStringLiteral("mnuConfGral"), [](MDIPrinc& w) { frmConfGral::Mostrar(w.mdiArea()); }},
        {QStringLiteral("mnuConfEnvio"), Control_Online},
        {QStringLiteral("mnuContadores"), [](MDIPrinc& w) { frmContadores::Mostrar(w.mdiArea()); }},
        {QStringLiteral("mnuSeries"), [](MDIPrinc& w) { frmSeries::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuEuro"), [](MDIPrinc& w) { w.Configura_Monedas(); }},
        {QStringLiteral("mnuIvas"), [](MDIPrinc& w) { w.Configura_Impuestos(); }},
        {QStringLiteral("mnuDescAbs"),
         Lista_Nombres(QStringLiteral("TDescAbs"), QStringLiteral("Tipos de descuentos totales"))},
        {QStringLiteral("mnuBarLateral"),
         [](MDIPrinc& w) {
             // The design is asked at each click, since the table outlives a change of it.
             // Olvida_Barra_Lateral is called only outside the modern design; in the modern one
             // the user's click leads to Avisa_Barra_En_Tira instead.
             if (w.disenoModerno())
                 Avisa_Barra_En_Tira();
             else
                 Olvida_Barra_Lateral();
             // Comes last for both designs, after the call that deals with the bar's state. The
             // Picture3 row keeps the same order: Cierra_Barra_Lateral first, then this.
             w.Muestra_Barra_Lateral();
         }},
        {QStringLiteral("Picture3"), [](MDIPrinc& w) { Cierra_Barra_Lateral(); w.Muestra_Barra_Lateral(); }},
        {QStringLiteral("mnuSinc"), [](MDIPrinc&) { Puestos_Remotos(); }},
        {QStringLiteral("mnuRorozuz"), [](MDIPrinc&) { Ejecuta_Rorozuz(); }},
        // Without the outside copy program the entries say how to copy the data folder by hand.
        {QStringLiteral("mnuCopSeg"),
         [](MDIPrinc& w) {
             // The program is looked for before the folder is asked, so the user is not made to
             // choose one that would not be used. The folder goes to Copia_Seguridad just as the
             // picker returns it.
             if (Hay_Programa_Copias())
                 Copia_Seguridad(frmDir::Selecciona_Ruta(&w));
             else
                 Explica_Copia_Manual();
         }},
        {QStringLiteral("mnuRestaura"),
         [](MDIPrinc& w) {
             // Same order as in the copy entry above; keep the two alike, so that a till that can
             // make copies with the program also restores with it.
             if (Hay_Programa_Copias())
                 Restaura_Copia(frmDir::Selecciona_Ruta(&w));
             else
                 Explica_Restauracion_Manual();
         }},
        {QStringLiteral("mnuCompacta"), Compacta},
        {QStringLiteral("mnuApCierres"), [](MDIPrinc& w) { frmLocAccesos::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuProgSQL"), [](MDIPrinc& w) { frmSQL::Entrar(&w); }},
        {QStringLiteral("mnuCont"), [](MDIPrinc&) { Abre_Manual(); }},
        {QStringLiteral("mnuOpenCajon"), [](MDIPrinc&) { Abre_Cajon(); }},
        {QStringLiteral("mnuConfImpTickets"), Configura_Tickets},
        {QStringLiteral("mnuConfImpFact"), Configura_Facturas},
        {QStringLiteral("mnuConfImpPres"),
         Configura_Disposicion(QStringLiteral("ConfImpPres.ini"), QStringLiteral("Configurar Impresiones Presupuestos"))},
        {QStringLiteral("mnuConfImpAlb"),
         Configura_Disposicion(QStringLiteral("ConfImpAlb.ini"), QStringLiteral("Configurar Impresiones Albaranes"))},
        {QStringLiteral("mnuConfImpPeds"),
         Configura_Disposicion(QStringLiteral("ConfImpPed.ini"), QStringLiteral("Configurar Impresiones Pedidos"))},
        {QStringLiteral("mnuConfImpACompra"), Configura_Disposicion(QStringLiteral("ConfImpACompra.ini"),
                                                                    QStringLiteral("Configurar impresiones de albaranes de compra"))},
        {QStringLiteral("mnuConfImpCom"),
         Configura_Disposicion(QStringLiteral("ConfImpCompras.ini"), QStringLiteral("Configurar Impresiones Compras"))},
        {QStringLiteral("mnuCBarExt"), [](MDIPrinc& w) { frmCBarExt::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuListApCajon"), [](MDIPrinc& w) { frmAperturas::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuImpRep"), [](MDIPrinc& w) { frmInfImp::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuVolClis"), [](MDIPrinc& w) { frmVolVentasClis::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuVolVentsClis"), [](MDIPrinc& w) { frmVolVentasClis::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuInfVentas"), [](MDIPrinc& w) { frmInfVentas::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnu347"), [](MDIPrinc& w) { frmDec347::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuInfPol"), [](MDIPrinc& w) { frmInfPol::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuHistVent"), [](MDIPrinc& w) { frmHistVentas::Entrar(1, w.mdiArea()); }},
        {QStringLiteral("mnuHistCompras"), [](MDIPrinc& w) { frmHistVentas::Entrar(-1, w.mdiArea()); }},
        {QStringLiteral("mnuHistEntSal"), [](MDIPrinc& w) { frmMovArt::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuRentArtCos"), Abre_Rentabilidad(1)},
        {QStringLiteral("mnuRentCost"), Abre_Rentabilidad(1)},
        {QStringLiteral("mnuRentArtCom"), Abre_Rentabilidad(2)},
        {QStringLiteral("mnuRentComp"), Abre_Rentabilidad(2)},
        {QStringLiteral("mnuRenClisVol"), Abre_Rentabilidad_Partes(QStringLiteral("Clientes"))},
        {QStringLiteral("mnuRentClis"), Abre_Rentabilidad_Partes(QStringLiteral("Clientes"))},
        {QStringLiteral("mnuRenVolProvs"), Abre_Rentabilidad_Partes(QStringLiteral("Proveedores"))},
        {QStringLiteral("mnuRentProvs"), Abre_Rentabilidad_Partes(QStringLiteral("Proveedores"))},
        {QStringLiteral("mnuRentDep"), Abre_Rentabilidad_Partes(QStringLiteral("Dependientes"))},
        {QStringLiteral("mnuRetDep"), Abre_Rentabilidad_Partes(QStringLiteral("Dependientes"))},
        {QStringLiteral("mnuInvCods"), [](MDIPrinc& w) { frmInv::Inventariar(w.mdiArea(), 0); }},
        {QStringLiteral("mnuInvConc"), [](MDIPrinc& w) { frmInv::Inventariar(w.mdiArea(), 1); }},
        {QStringLiteral("mnuInvExt"), [](MDIPrinc& w) { frmInv::Inventariar(w.mdiArea(), 2); }},
        {QStringLiteral("mnuInvPrecio"), [](MDIPrinc& w) { frmInv::Inventariar(w.mdiArea(), 3); }},
        {QStringLiteral("mnuOrdVal"), [](MDIPrinc& w) { frmInv::Inventariar(w.mdiArea(), 4); }},
        {QStringLiteral("mnuEstArtsTickets"), [](MDIPrinc& w) { frmEstArts::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuEstTicks"), Abre_Estadistica(QString(), QStringLiteral("Ticket"), QStringLiteral("Estadística de Tickets"))},
        {QStringLiteral("mnuEstFact"), Abre_Estadistica(QString(), QStringLiteral("Fact"), QStringLiteral("Estadística de Facturas"))},
        {QStringLiteral("mnuEstTotAlb"),
         Abre_Estadistica(QString(), QStringLiteral("Alb"), QStringLiteral("Estadística de Todos los Albaranes"))},
        {QStringLiteral("mnuComCli"),
         Abre_Estadistica(QStringLiteral("F"), QStringLiteral("Alb"), QStringLiteral("Estadística de Albaranes sin Facturar"))},
        {QStringLiteral("mnuEstComProv"),
         Abre_Estadistica(QString(), QStringLiteral("Compras"), QStringLiteral("Estadísticas de Compras"))},
        {QStringLiteral("mnuEstTotRep"),
         Abre_Estadistica(QString(), QStringLiteral("Reps"), QStringLiteral("Estadística de Todas las Reparaciones"))},
        {QStringLiteral("mnuEstRepsFact"),
         Abre_Estadistica(QStringLiteral("F"), QStringLiteral("Reps"), QStringLiteral("Estadística de Reparaciones sin Facturar"))},
        {QStringLiteral("mnuBensPrecs"), [](MDIPrinc& w) { frmBenCoste::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuBenCompras"), [](MDIPrinc& w) { frmBen::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuDescsTots"), [](MDIPrinc& w) { frmInfDescs::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuSalir"), [](MDIPrinc& w) { w.close(); }},
        {QStringLiteral("mnuTickets"), Abre_Ventas_Principal},
        {QStringLiteral("mnuLocTickets"), Localiza_Tickets},
        {QStringLiteral("mnuLocFact"), Localiza_Documentos(QStringLiteral("Fact"))},
        {QStringLiteral("mnuLocAlbs"), Localiza_Documentos(QStringLiteral("Alb"))},
        {QStringLiteral("mnuLocPres"), Localiza_Documentos(QStringLiteral("Pres"))},
        {QStringLiteral("mnuLocCompras"), Localiza_Documentos(QStringLiteral("Compras"))},
        {QStringLiteral("mnuLocAlbCompra"), Localiza_Documentos(QStringLiteral("ACompra"))},
        {QStringLiteral("mnuLocPeds"), Localiza_Documentos(QStringLiteral("Ped"))},
        {QStringLiteral("mnuFac"), Documento_Nuevo(QStringLiteral("Fact"))},
        {QStringLiteral("mnuAlbs"), Documento_Nuevo(QStringLiteral("Alb"))},
        {QStringLiteral("mnuPresups"), Documento_Nuevo(QStringLiteral("Pres"))},
        {QStringLiteral("mnuPeds"), Documento_Nuevo(QStringLiteral("Ped"))},
        {QStringLiteral("mnuAlbsCompra"), Documento_Nuevo(QStringLiteral("ACompra"))},
        {QStringLiteral("mnuControlAbars"), Documento_Nuevo(QStringLiteral("Compras"))},
        {QStringLiteral("mnuConfIni"), [](MDIPrinc&) { Configura_Inicio(); }},
        {QStringLiteral("mnuConfCur"), [](MDIPrinc& w) { w.Configura_Cursor(); }},
        {QStringLiteral("mnuDescuento"), [](MDIPrinc& w) { w.Establece_Descuento_Defecto(); }},
        {QStringLiteral("mnuConfDef"), [](MDIPrinc&) { Configura_Devoluciones(); }},
        {QStringLiteral("mnuNotas"), [](MDIPrinc& w) { frmLibreta::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuBloc"), [](MDIPrinc&) { Basico::Abre_Bloc_Notas(); }},
        {QStringLiteral("mnuCalc"), [](MDIPrinc&) { Basico::Abre_Calculadora(); }},
        {QStringLiteral("pctMenuP(0)"), [](MDIPrinc&) { Basico::Abre_Teclado(); }},
        {QStringLiteral("pctMenuP(29)"), [](MDIPrinc& w) { frmAgenda::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuLicencia"), [](MDIPrinc& w) { frmLicencia::Entrar(&w); }},
        {QStringLiteral("mnuContenido"), [](MDIPrinc& w) { frmCon::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuAcercaDe"), [](MDIPrinc& w) { frmAcercaDe::Entrar(&w); }},
        {QStringLiteral("mnuAltaProvs"), [](MDIPrinc& w) { frmProvs::Nuevo(w.mdiArea()); }},
        {QStringLiteral("mnuLocProvs"), [](MDIPrinc& w) { frmLocProveedores::Entrar(QStringLiteral("Proveedor"), 0, w.mdiArea()); }},
        {QStringLiteral("mnuClisNombs"), Lista_Proveedores(QStringLiteral("Proveedor"))},
        {QStringLiteral("mnuProvOrdPob"), Lista_Proveedores(QStringLiteral("Población"))},
        {QStringLiteral("mnuClisProv"), Lista_Proveedores(QStringLiteral("Provincia"))},
        {QStringLiteral("mnuAltTecn"), [](MDIPrinc& w) { frmVendedores::Nuevo(w.mdiArea()); }},
        {QStringLiteral("mnuLocTecn"), [](MDIPrinc& w) { frmLocVendedores::Entrar(QStringLiteral("Nombre"), 0, w.mdiArea()); }},
        {QStringLiteral("mnuListTel"), [](MDIPrinc& w) { frmTelefonos::Mostrar(w.mdiArea()); }},
        {QStringLiteral("mnuAltCli"), [](MDIPrinc& w) { frmClientes::Entrar(QString(), w.mdiArea()); }},
        {QStringLiteral("mnuLocCli"), [](MDIPrinc& w) { frmLocClientes::Abre(0, QStringLiteral("Nombre"), {}, w.mdiArea()); }},
        {QStringLiteral("mnuRecPends"), [](MDIPrinc& w) { frmEntregas::Entrar(-1, platform::Clock::today().year(), w.mdiArea()); }},
        {QStringLiteral("mnuClisPaPends"), [](MDIPrinc& w) { frmDeudores::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuRecs"), [](MDIPrinc& w) { frmRec::Abre(w.mdiArea()); }},
        {QStringLiteral("mnuLocRecs"), [](MDIPrinc& w) { frmLocRecs::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuAgRec"), [](MDIPrinc& w) { frmRecSer::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuimptiser"), [](MDIPrinc& w) { frmIFacSer::Entra(true, w.mdiArea()); }},
        {QStringLiteral("mnuIFacSer"), [](MDIPrinc& w) { frmIFacSer::Entra(false, w.mdiArea()); }},
        {QStringLiteral("mnuGenPeds"), [](MDIPrinc& w) { frmPeds::Entrar(true, w.mdiArea()); }},
        {QStringLiteral("mnuConAlm"), [](MDIPrinc& w) { frmPeds::Entrar(true, w.mdiArea()); }},
        {QStringLiteral("mnuPasFac"), [](MDIPrinc& w) { frmFactSer::Entrar(1, w.mdiArea()); }},
        {QStringLiteral("mnuVarFactCompra"), [](MDIPrinc& w) { frmFactSer::Entrar(-1, w.mdiArea()); }},
        {QStringLiteral("mnuIRecSer"), [](MDIPrinc& w) { frmIRecSer::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuConfImpRecs"), [](MDIPrinc& w) { frmConfRec::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuEmVales"),
         [](MDIPrinc& w) { frmVales::Entrar(-1, platform::Clock::today().year(), 0, QString(), 1, {}, &w); }},
        {QStringLiteral("mnuLocVales"), [](MDIPrinc& w) { frmLocVales::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuCierre"), [](MDIPrinc& w) { frmCierre2::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuCierreCaja"), [](MDIPrinc& w) { frmCierre2::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuCierreCont"), [](MDIPrinc& w) { frmCierreCont::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuLocMovExt"), [](MDIPrinc& w) { frmLocMovs::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuMovsExt"), [](MDIPrinc& w) { frmMovimientos::Entrar(-1, platform::Clock::today().year(), w.mdiArea()); }},
        {QStringLiteral("mnuFideliza"), [](MDIPrinc& w) { frmFidelizacion::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuAltaArts"), [](MDIPrinc& w) { frmArts::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuArtsExt"), [](MDIPrinc& w) { frmArtsExt::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuLocArts"), [](MDIPrinc& w) { frmLocArts::Entrar(QStringLiteral("Concepto"), 0, nullptr, w.mdiArea()); }},
        {QStringLiteral("mnuOrdCods"), [](MDIPrinc& w) { frmLocArts::Entrar_Lista(QStringLiteral("CBarras"), w.mdiArea()); }},
        {QStringLiteral("mnuLocArtsExts"),
         [](MDIPrinc& w) { frmLocArtsExt::Entrar(QStringLiteral("Concepto"), 0, nullptr, w.mdiArea()); }},
        {QStringLiteral("mnuGestFam"), [](MDIPrinc& w) { frmGestFam::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuMultTiendas"), [](MDIPrinc& w) { frmMenuTiendas::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuOrdConcs"), [](MDIPrinc& w) { frmLocArts::Entrar_Lista(QStringLiteral("Concepto"), w.mdiArea()); }},
        {QStringLiteral("mnuPregsAlerts"), [](MDIPrinc& w) { frmConfPregs::Entrar(&w); }},
        {QStringLiteral("mnuEjecIni"), [](MDIPrinc& w) { frmEjecuta::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuDisMen"),
         [](MDIPrinc& w) { frmDiseno::Cambia_Diseno(w.disenoModerno(), platform::pixelsToTwips(MDIPrinc::anchoPantalla())); }},
        {QStringLiteral("mnuAsistente"), [](MDIPrinc& w) { frmAsistente::Entrar(true, w.mdiArea()); }},
        {QStringLiteral("mnuListaOrdNoms"), Lista_Clientes(QStringLiteral("Nombre"))},
        {QStringLiteral("mnuCliOrdPob"), Lista_Clientes(QStringLiteral("Población"))},
        {QStringLiteral("mnuOrdProv"), Lista_Clientes(QStringLiteral("Provincia"))},
        // The workshop's repair orders.
        {QStringLiteral("mnuReps"), Reparacion_Nueva},
        {QStringLiteral("mnuLocReps"), Localiza_Documentos(QStringLiteral("Reps"))},
        // Commands without an entry (Comandos_Sin_Entrada).
        {QStringLiteral("Configura_Impresion_Reparaciones"),
         [](MDIPrinc& w) {
             // Configura_Disposicion is not used because it would ask for a series: the repair
             // layout is opened with an empty one. That is the only difference from the rows for
             // the other layouts.
             frmConfImp::Abre(w.mdiArea(), QStringLiteral("ConfImpReps.ini"), QString(),
                              QStringLiteral("Configurar Impresiones Reparaciones"));
         }},
        {QStringLiteral("Tactil"), [](MDIPrinc&) { frmTactil::Abre_Nuevo(); }},
        {QStringLiteral("Localiza_Aparatos"), [](MDIPrinc& w) { frmLocAparatos::Entrar(QString(), w.mdiArea()); }},
        {QStringLiteral("Historial_Aparatos"), [](MDIPrinc& w) { frmHistorialAp::Entrar(QString(), w.mdiArea()); }},
        {QStringLiteral("Lista_Mano_Obra"), [](MDIPrinc& w) { frmLocMObra::Entrar(w.mdiArea()); }},
        {QStringLiteral("Mano_Obra_Nueva"), [](MDIPrinc& w) { frmObra::Entrar(-1, w.mdiArea()); }},
        {QStringLiteral("Importa_Articulos"), [](MDIPrinc&) { Abre_Importacion_Articulos(); }},
        {QStringLiteral("Password_Programa"), [](MDIPrinc&) { frmPassword::Entrar(); }},
        {QStringLiteral("Password_Administrador"), [](MDIPrinc& w) { frmAdministrador::Entrar(&w); }},
    };
    // Returned by reference to the static, so callers share one table and may keep the reference
    // for as long as the program runs.
    return tabla;
}

// Looks first in the fixed list of butG buttons, then tries the name as a tool-bar picture, and
// otherwise gives it back unchanged. It translates once and does not check that the result has a
// command; that is left to the two functions below. Both of them call it first, which is what
// keeps a button and its entry enabled and run alike.
QString Entrada_Del_Boton(const QString& nombre)
{
    // The right-hand names must be keys of Comandos_Principal, or the button would stay disabled.
    // The indices follow no menu order: butG(13) is the repair order, next to the other documents,
    // and butG(4) and butG(5) are purchases and purchase delivery notes.
    static const QHash<QString, QString> entradas = {
        {QStringLiteral("butG(0)"), QStringLiteral("mnuTickets")},
        {QStringLiteral("butG(1)"), QStringLiteral("mnuFac")},
        {QStringLiteral("butG(2)"), QStringLiteral("mnuAlbs")},
        {QStringLiteral("butG(3)"), QStringLiteral("mnuPresups")},
        {QStringLiteral("butG(13)"), QStringLiteral("mnuReps")},
        {QStringLiteral("butG(4)"), QStringLiteral("mnuControlAbars")},
        {QStringLiteral("butG(5)"), QStringLiteral("mnuAlbsCompra")},
        {QStringLiteral("butG(6)"), QStringLiteral("mnuPeds")},
        {QStringLiteral("butG(7)"), QStringLiteral("mnuOpenCajon")},
        {QStringLiteral("butG(8)"), QStringLiteral("mnuCierreCaja")},
        {QStringLiteral("butG(9)"), QStringLiteral("mnuMovsExt")},
        {QStringLiteral("butG(10)"), QStringLiteral("mnuAltaArts")},
        {QStringLiteral("butG(11)"), QStringLiteral("mnuAltCli")},
        {QStringLiteral("butG(12)"), QStringLiteral("mnuGenPeds")},
    };
    if (const auto it = entradas.find(nombre); it != entradas.end())
        return it.value();
    // A tool-bar picture runs its code's entry.
    static const QString imagen = QStringLiteral("pctMenuP(");
    // Requiring both the opening text and the closing bracket also guarantees at least ten
    // characters, so the length worked out below cannot be negative.
    if (nombre.startsWith(imagen) && nombre.endsWith(u')')) {
        bool ok = false;
        // Takes what stands between the brackets. For "pctMenuP(12)" the prefix is 9 characters
        // long and the name 12, so 12 - 9 - 1 = 2 characters are read from position 9, giving
        // "12". Empty brackets or text that is not a number leave `ok` false.
        const int indice = nombre.mid(imagen.size(), nombre.size() - imagen.size() - 1).toInt(&ok);
        // Two steps: the picture's index gives a menu code and the code gives the entry's name.
        // With no valid index neither is called, so the 0 that a failed toInt returns is not
        // mistaken for the first picture.
        const QString entrada = ok ? mdDiseno::Entrada_Codigo(mdDiseno::Codigo_Menu_Imagen(indice)) : QString();
        // A picture whose code has no entry keeps its own name. This is how a row filed directly
        // under a picture's name, such as "pctMenuP(0)" or "pctMenuP(29)", can be reached; an
        // entry found here takes precedence over such a row.
        if (!entrada.isEmpty())
            return entrada;
    }
    // Menu entries and the names of commands without an entry end here. So do unknown names, for
    // which Comando_De then gives nullptr and Comando_Disponible false.
    return nombre;
}

const Comando* Comando_De(const QString& nombre)
{
    const auto& tabla = Comandos_Principal();
    const auto it = tabla.find(Entrada_Del_Boton(nombre));
    // The pointer leads into the static table: the caller does not own it and must not delete it,
    // and it stays valid because the table is not changed once built. It says only that a command
    // exists; whether it can run now is for Comando_Disponible.
    return it == tabla.end() ? nullptr : &it.value();
}

// Narrows step by step: no row in the table means false, then the entries that depend on something
// installed elsewhere are tested, and the rest are available. "butG(1)", for example, becomes
// "mnuFac", which has a row and belongs to the document set, so the answer is whether a document
// opener is installed. Nothing is remembered between calls, so the answer follows what is
// installed at that moment.
bool Comando_Disponible(const QString& control)
{
    const QString nombre = Entrada_Del_Boton(control);
    // Has to come first: the last line answers true for whatever gets that far, so an unknown name
    // would otherwise be shown as enabled.
    if (!Comandos_Principal().contains(nombre))
        return false;
    static const QSet<QString> ventas = {QStringLiteral("mnuTickets")};
    if (ventas.contains(nombre))
        return Basico::Hay_Ventana_Ventas();
    // These are the entries that end in Universal::Abre: the six rows made with Documento_Nuevo,
    // and mnuReps through Reparacion_Nueva. A new row of that kind must be added here too, or it
    // would be enabled with no opener installed.
    static const QSet<QString> documentos = {QStringLiteral("mnuFac"),        QStringLiteral("mnuAlbs"),
                                             QStringLiteral("mnuPresups"),    QStringLiteral("mnuPeds"),
                                             QStringLiteral("mnuAlbsCompra"), QStringLiteral("mnuControlAbars"),
                                             QStringLiteral("mnuReps")};
    if (documentos.contains(nombre))
        return bool(Universal::Abridor());
    // Its row calls the window's Configura_Cursor, but the entry counts as available only while
    // the hook of that name is set.
    if (nombre == QLatin1String("mnuConfCur"))
        return bool(Ganchos().Configura_Cursor);
    return true;
}

// Public, unlike the helpers above, so it can be called without a main window at hand; for that
// reason it takes the area from Basico::areaPrincipal() and not from a parameter. Within the table
// it is reached under the name "Importa_Articulos".
void Abre_Importacion_Articulos()
{
    frmImpVen::Mostrar(Basico::areaPrincipal());
}

} // namespace Principal
