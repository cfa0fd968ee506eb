#include "shell/windows/ComandosPrincipal.h"

#include <QSet>

#include "cash/windows/frmDeudores.h"
#include "cash/windows/frmEntregas.h"
#include "dialogs/windows/frmCor.h"
#include "dialogs/windows/frmRuta2.h"
#include "documents/Universal.h"
#include "documents/windows/frmLoc.h"
#include "foundation/modo_tactil.h"
#include "foundation/programas.h"
#include "foundation/rutas.h"
#include "foundation/windows/frmConfEnvio.h"
#include "foundation/windows/frmConfGral.h"
#include "foundation/windows/frmDir.h"
#include "masters/windows/frmArts.h"
#include "masters/windows/frmClientes.h"
#include "masters/windows/frmContadores.h"
#include "masters/windows/frmLocArts.h"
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
#include "platform/files.h"
#include "platform/windows/progress.h"
#include "reports/windows/frmInfDescs.h"
#include "reports/windows/frmInfImp.h"
#include "reports/windows/frmInfVentas.h"
#include "reports/windows/frmVolVentasClis.h"
#include "shell/Activacion.h"
#include "shell/Ajustes.h"
#include "shell/Comandos.h"
#include "shell/Compactacion.h"
#include "shell/Pantalla.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmAcercaDe.h"
#include "shell/windows/frmCon.h"
#include "shell/windows/frmLibreta.h"
#include "shell/windows/frmLicencia.h"
#include "shell/windows/frmLocAccesos.h"
#include "shell/windows/frmLogo.h"
#include "shell/windows/frmSQL.h"

namespace Principal {

namespace {

// "&Fondo de pantalla": the chosen picture is recorded and painted; nothing chosen forgets it
// for the next start and leaves the present background.
void Fondo_Pantalla(MDIPrinc& w)
{
    const QString ruta = frmRuta2::Selecciona(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    Graba_Fondo(ruta);
    if (!ruta.isEmpty() && platform::fileExists(Basico::Ruta_Fichero(ruta)))
        frmLogo::Muestra(w, ruta);
}

// "&Control on-line. Avisos por e-mail.": its settings only where the sender is installed.
void Control_Online(MDIPrinc& w)
{
    if (Comprueba_Transmisor())
        frmConfEnvio::Entrar(w.mdiArea());
}

// The name-list editor on one of its tables, with its caption.
Comando Lista_Nombres(const QString& tabla, const QString& titulo)
{
    return [tabla, titulo](MDIPrinc&) { frmCor::Entrar(tabla, titulo); };
}

// The compaction under its progress bar.
void Compacta(MDIPrinc& w)
{
    platform::ProgressBar barra(QStringLiteral("Compactando las bases de datos..."), &w);
    Compacta_Bases(barra.callback());
}

// "&Abrir cajón": the drawer of the default series, logged; a port that fails is told.
void Abre_Cajon()
{
    QString error;
    if (!ConfTicket::Abre_Cajon(Series::Serie_Defecto(), true, false, &error))
        platform::aviso(error);
}

// The ticket settings of the series chosen (the only one without asking).
void Configura_Tickets(MDIPrinc& w)
{
    frmConfTicket::Mostrar(w.mdiArea(), frmFijaSerie::Devuelve_Serie(&w));
}

// The sales window by the touch mode (entries enabled only while both windows exist).
void Abre_Ventas_Principal(MDIPrinc&)
{
    Basico::Abre_Ventas();
}

// The supplier list in an order: the search without deleting or consulting.
Comando Lista_Proveedores(const QString& orden)
{
    return [orden](MDIPrinc& w) { frmLocProveedores::Entrar(orden, 0, w.mdiArea())->Oculta_Borrar_Consultar(); };
}

// A new document of a type in the desk editor, of the current year.
Comando Documento_Nuevo(const QString& tipo)
{
    return [tipo](MDIPrinc&) {
        Universal::Apertura a;
        a.Nombre_Form = tipo;
        Universal::Abre(a);
    };
}

// The document search of a type.
Comando Localiza_Documentos(const QString& tipo)
{
    return [tipo](MDIPrinc& w) { frmLoc::Abre_Tipo(tipo, w.mdiArea()); };
}

// The ticket search: the touch finder in the touch mode once it can open the till on the
// ticket chosen, the desk search otherwise.
void Localiza_Tickets(MDIPrinc& w)
{
    if (!Basico::Modo_Clasico() && frmLocTactil::Hay_Apertura_Tactil())
        frmLocTactil::Entra_Localiza_Tickets();
    else
        frmLoc::Abre_Tipo(QStringLiteral("Ticket"), w.mdiArea());
}

} // namespace

const QHash<QString, Comando>& Comandos_Principal()
{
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
        {QStringLiteral("mnuBarLateral"), [](MDIPrinc& w) { Olvida_Barra_Lateral(); w.Muestra_Barra_Lateral(); }},
        {QStringLiteral("Picture3"), [](MDIPrinc& w) { Cierra_Barra_Lateral(); w.Muestra_Barra_Lateral(); }},
        {QStringLiteral("mnuSinc"), [](MDIPrinc&) { Puestos_Remotos(); }},
        {QStringLiteral("mnuRorozuz"), [](MDIPrinc&) { Ejecuta_Rorozuz(); }},
        {QStringLiteral("mnuCopSeg"), [](MDIPrinc& w) { Copia_Seguridad(frmDir::Selecciona_Ruta(&w)); }},
        {QStringLiteral("mnuRestaura"), [](MDIPrinc& w) { Restaura_Copia(frmDir::Selecciona_Ruta(&w)); }},
        {QStringLiteral("mnuCompacta"), Compacta},
        {QStringLiteral("mnuApCierres"), [](MDIPrinc& w) { frmLocAccesos::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuProgSQL"), [](MDIPrinc& w) { frmSQL::Entrar(&w); }},
        {QStringLiteral("mnuCont"), [](MDIPrinc&) { Abre_Manual(); }},
        {QStringLiteral("mnuOpenCajon"), [](MDIPrinc&) { Abre_Cajon(); }},
        {QStringLiteral("pctMenuP(19)"), [](MDIPrinc&) { Abre_Cajon(); }},
        {QStringLiteral("butG(7)"), [](MDIPrinc&) { Abre_Cajon(); }},
        {QStringLiteral("mnuConfImpTickets"), Configura_Tickets},
        {QStringLiteral("mnuCBarExt"), [](MDIPrinc& w) { frmCBarExt::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuListApCajon"), [](MDIPrinc& w) { frmAperturas::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuImpRep"), [](MDIPrinc& w) { frmInfImp::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuVolClis"), [](MDIPrinc& w) { frmVolVentasClis::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuVolVentsClis"), [](MDIPrinc& w) { frmVolVentasClis::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuInfVentas"), [](MDIPrinc& w) { frmInfVentas::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuDescsTots"), [](MDIPrinc& w) { frmInfDescs::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuSalir"), [](MDIPrinc& w) { w.close(); }},
        {QStringLiteral("mnuTickets"), Abre_Ventas_Principal},
        {QStringLiteral("mnuLocTickets"), Localiza_Tickets},
        {QStringLiteral("pctMenuP(9)"), Localiza_Tickets},
        {QStringLiteral("mnuLocFact"), Localiza_Documentos(QStringLiteral("Fact"))},
        {QStringLiteral("pctMenuP(3)"), Localiza_Documentos(QStringLiteral("Fact"))},
        {QStringLiteral("mnuLocAlbs"), Localiza_Documentos(QStringLiteral("Alb"))},
        {QStringLiteral("pctMenuP(5)"), Localiza_Documentos(QStringLiteral("Alb"))},
        {QStringLiteral("mnuLocPres"), Localiza_Documentos(QStringLiteral("Pres"))},
        {QStringLiteral("pctMenuP(7)"), Localiza_Documentos(QStringLiteral("Pres"))},
        {QStringLiteral("mnuLocCompras"), Localiza_Documentos(QStringLiteral("Compras"))},
        {QStringLiteral("pctMenuP(11)"), Localiza_Documentos(QStringLiteral("Compras"))},
        {QStringLiteral("mnuLocAlbCompra"), Localiza_Documentos(QStringLiteral("ACompra"))},
        {QStringLiteral("pctMenuP(13)"), Localiza_Documentos(QStringLiteral("ACompra"))},
        {QStringLiteral("mnuLocPeds"), Localiza_Documentos(QStringLiteral("Ped"))},
        {QStringLiteral("pctMenuP(15)"), Localiza_Documentos(QStringLiteral("Ped"))},
        {QStringLiteral("pctMenuP(8)"), Abre_Ventas_Principal},
        {QStringLiteral("butG(0)"), Abre_Ventas_Principal},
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
        {QStringLiteral("pctMenuP(26)"), [](MDIPrinc&) { Basico::Abre_Bloc_Notas(); }},
        {QStringLiteral("mnuCalc"), [](MDIPrinc&) { Basico::Abre_Calculadora(); }},
        {QStringLiteral("pctMenuP(27)"), [](MDIPrinc&) { Basico::Abre_Calculadora(); }},
        {QStringLiteral("pctMenuP(0)"), [](MDIPrinc&) { Basico::Abre_Teclado(); }},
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
        {QStringLiteral("pctMenuP(23)"), [](MDIPrinc& w) { frmClientes::Entrar(QString(), w.mdiArea()); }},
        {QStringLiteral("mnuLocCli"), [](MDIPrinc& w) { frmLocClientes::Abre(0, QStringLiteral("Nombre"), {}, w.mdiArea()); }},
        {QStringLiteral("pctMenuP(24)"), [](MDIPrinc& w) { frmLocClientes::Abre(0, QStringLiteral("Nombre"), {}, w.mdiArea()); }},
        {QStringLiteral("mnuRecPends"), [](MDIPrinc& w) { frmEntregas::Entrar(-1, platform::Clock::today().year(), w.mdiArea()); }},
        {QStringLiteral("mnuClisPaPends"), [](MDIPrinc& w) { frmDeudores::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuFideliza"), [](MDIPrinc& w) { frmFidelizacion::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuAltaArts"), [](MDIPrinc& w) { frmArts::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuLocArts"), [](MDIPrinc& w) { frmLocArts::Entrar(QStringLiteral("Concepto"), 0, nullptr, w.mdiArea()); }},
        {QStringLiteral("mnuOrdCods"), [](MDIPrinc& w) { frmLocArts::Entrar_Lista(QStringLiteral("CBarras"), w.mdiArea()); }},
        {QStringLiteral("mnuGestFam"), [](MDIPrinc& w) { frmGestFam::Entrar(w.mdiArea()); }},
        {QStringLiteral("mnuOrdConcs"), [](MDIPrinc& w) { frmLocArts::Entrar_Lista(QStringLiteral("Concepto"), w.mdiArea()); }},
    };
    return tabla;
}

bool Comando_Disponible(const QString& nombre)
{
    if (!Comandos_Principal().contains(nombre))
        return false;
    static const QSet<QString> ventas = {QStringLiteral("mnuTickets"), QStringLiteral("pctMenuP(8)"),
                                         QStringLiteral("butG(0)")};
    if (ventas.contains(nombre))
        return Basico::Hay_Ventana_Ventas();
    static const QSet<QString> documentos = {QStringLiteral("mnuFac"), QStringLiteral("mnuAlbs"),
                                             QStringLiteral("mnuPresups"), QStringLiteral("mnuPeds"),
                                             QStringLiteral("mnuAlbsCompra"), QStringLiteral("mnuControlAbars")};
    if (documentos.contains(nombre))
        return bool(Universal::Abridor());
    if (nombre == QLatin1String("mnuConfCur"))
        return bool(Ganchos().Configura_Cursor);
    return true;
}

} // namespace Principal
