/*
 * Maps the numeric codes of the large-button menu to what they run. Registra_Codigos fills a
 * Registro with three kinds of entry: the name of a main-window command, a function with the right
 * it needs, or a group that opens a submenu of further codes. Codigos builds the table once, on
 * first use, and Ejecuta_Opcion looks a code up and runs it. A group calls Ejecuta_Opcion again
 * with the code picked, so submenus nest, sharing one submenu list and one popup title.
 */
#include "shell/windows/mdDiseno.h"

#include "dialogs/windows/frmCor.h"
#include "masters/Vendedores.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "reports/windows/frmEstDeVentasPorHoras.h"
#include "shell/Menus.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmSubM.h"
#include "shops/windows/frmAvisosVar.h"

namespace mdDiseno {

namespace {

using namespace Vendedores;

void contacto(const QString& texto)
{
    platform::msgBox(texto, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

// The web-shop settings program, found in the program folder only.
void sincronizaWeb(MDIPrinc&)
{
    const QString programa = platform::programFile(QStringLiteral("SincronizaWebConf.exe"));
    if (!platform::programPresent(programa)) {
        platform::aviso(QStringLiteral("No se encuentra el programa de configuración de la tienda on-line "
                                       "(SincronizaWebConf) en la carpeta del programa."));
        return;
    }
    platform::startProgram(programa);
}

} // namespace

// The name goes to MDIPrinc::Ejecuta_Comando when the code runs. The action stays empty and the
// right 0, since Ejecuta_Opcion uses neither for an entry with a name.
void Registro::entrada(int codigo, const char* nombre)
{
    // QHash::insert replaces an existing key silently, so a code registered twice would lose its
    // first meaning; the assertion stops on that in debug builds. Codes must be unique across both
    // registration functions, as they fill the same table.
    Q_ASSERT(!tabla.contains(codigo));
    tabla.insert(codigo, {QString::fromLatin1(nombre), {}, 0});
}

// The empty name is what marks the entry as a function: Ejecuta_Opcion and Opcion_Disponible test
// the name first. The action runs only when Comprueba_Derecho_Menu accepts `derecho`.
void Registro::accion(int codigo, int derecho, Accion accion)
{
    Q_ASSERT(!tabla.contains(codigo));
    tabla.insert(codigo, {QString(), std::move(accion), derecho});
}

// A group is an ordinary action whose function shows a submenu, so its right is checked before the
// popup opens. The option picked then runs like any other code: under 27, "Documentos en recibos"
// runs 1002, the command mnuAgRec.
void Registro::grupo(int codigo, int derecho, const QString& encabezado,
                     std::initializer_list<Opcion_Submenu> opciones)
{
    // The initializer_list's array ends with the call to grupo, while the function runs later, so
    // the options are copied into a vector that the lambda owns.
    const std::vector<Opcion_Submenu> lista(opciones);
    accion(codigo, derecho, [encabezado, lista](MDIPrinc& w) {
        // The order matters: the popup reads the title and the list in its constructor, and
        // Inicia_Submenu must come before the options are added, so that the list holds this group
        // alone.
        frmSubM::Encabezado() = encabezado;
        Inicia_Submenu();
        for (const Opcion_Submenu& o : lista)
            Agrega_Opcion_Submenu(o.caption, o.codigo);
        // A popup closed without a pick gives -1, which no line below registers, so Ejecuta_Opcion
        // finds nothing to run. The popup has already closed here, so a nested group can refill
        // the shared list.
        Ejecuta_Opcion(w, Muestra_Submenu());
    });
}

// An option may name a code registered further down, because codes are looked up only when they
// run, after the whole table is built. The order of the lines is therefore free, but a number must
// not be reused.
void Registra_Codigos(Registro& r)
{
    // Inicio.
    r.entrada(1, "mnuTickets");
    r.entrada(2, "mnuLocTickets");
    r.entrada(3, "mnuFac");
    r.entrada(4, "mnuLocFact");
    r.entrada(5, "mnuPresups");
    r.entrada(6, "mnuLocPres");
    r.entrada(7, "mnuAltaArts");
    r.entrada(8, "mnuLocArts");
    r.entrada(9, "mnuAltCli");
    r.entrada(10, "mnuLocCli");
    r.entrada(11, "mnuMovsExt");
    r.entrada(12, "mnuLocMovExt");
    r.entrada(13, "mnuOpenCajon");
    r.entrada(14, "mnuCierreCaja");
    // Ventas.
    r.entrada(19, "mnuAlbs");
    r.entrada(20, "mnuLocAlbs");
    r.entrada(23, "mnuEmVales");
    r.entrada(24, "mnuLocVales");
    r.entrada(25, "mnuRecs");
    r.entrada(26, "mnuLocRecs");
    r.grupo(27, Ventas, QStringLiteral("Agrupar en ..."),
            {{QStringLiteral("Documentos en una factura"), 1001}, {QStringLiteral("Documentos en recibos"), 1002}});
    r.entrada(91, "mnuReps");
    r.entrada(92, "mnuLocReps");
    // Options are added in the order written, not by code: 1005 comes before 1003 and 1004.
    r.grupo(28, Ventas, QStringLiteral("Impresión en serie de ..."),
            {{QStringLiteral("Tickets"), 1005}, {QStringLiteral("Facturas"), 1003}, {QStringLiteral("Recibos"), 1004}});
    // Compras.
    r.entrada(29, "mnuControlAbars");
    r.entrada(30, "mnuLocCompras");
    r.entrada(31, "mnuAlbsCompra");
    r.entrada(32, "mnuLocAlbCompra");
    r.entrada(33, "mnuPeds");
    r.entrada(34, "mnuLocPeds");
    r.entrada(35, "mnuGenPeds");
    r.entrada(36, "mnuVarFactCompra");
    // Ficheros.
    r.grupo(39, GestionArticulos, QStringLiteral("Artículos - Otros..."),
            {{QStringLiteral("Gestión de familias"), 1010},
             {QStringLiteral("Gestión de marcas"), 1011},
             {QStringLiteral("Gestión de rebajas"), 1012},
             {QStringLiteral("Avisos de caducidad"), 1017},
             {QStringLiteral("Sincronización tienda on-line"), 1013},
             {QStringLiteral("Actualización masiva de precios"), 1014},
             {QStringLiteral("Balanzas y códigos externos"), 1015},
             {QStringLiteral("Unidades de peso y volumen"), 1016}});
    r.entrada(43, "mnuAltaProvs");
    r.entrada(44, "mnuLocProvs");
    r.entrada(45, "mnuRecPends");
    r.entrada(46, "mnuClisPaPends");
    r.entrada(47, "mnuAltTecn");
    r.entrada(48, "mnuLocTecn");
    r.entrada(87, "mnuMultTiendas");
    // Options 4100 and 4101 have no line in this function, nor do the options from 3001 to 3204
    // used below; a code that neither registration function adds does nothing when picked.
    r.grupo(410, GestionClientes, QStringLiteral("Clientes - Otros"),
            {{QStringLiteral("Avisos campos personalizados"), 4100}, {QStringLiteral("Fidelización de Clientes"), 4101}});
    // Caja y bancos.
    r.entrada(53, "mnuBancos");
    r.entrada(54, "mnuFPago");
    r.entrada(88, "mnuCierreCont");
    // Informes.
    r.grupo(55, Listados, QStringLiteral("Listados"),
            {{QStringLiteral("Artículos"), 1020},
             {QStringLiteral("Clientes"), 1021},
             {QStringLiteral("Proveedores"), 1022},
             {QStringLiteral("Aperturas cajón"), 1023},
             {QStringLiteral("Aperturas y cierres programa"), 1024}});
    r.grupo(56, Listados, QStringLiteral("Estadísticas"),
            {{QStringLiteral("Estadísticas de artículos"), 1030},
             {QStringLiteral("Estadísticas de clientes"), 1031},
             {QStringLiteral("Estadísticas de proveedores"), 1032},
             {QStringLiteral("Estadísticas de dependientes"), 1033},
             {QStringLiteral("Estadística de ventas por horas"), 2037}});
    r.grupo(57, Listados, QStringLiteral("Inventarios"),
            {{QStringLiteral("Orden por códigos"), 1040},
             {QStringLiteral("Orden por conceptos"), 1041},
             {QStringLiteral("Orden por existencias"), 1042},
             {QStringLiteral("Orden por precios"), 1043},
             {QStringLiteral("Orden por valor total"), 1044}});
    r.entrada(58, "mnuInfVentas");
    r.grupo(59, Listados, QStringLiteral("Beneficios"),
            {{QStringLiteral("Según los precios de coste"), 1050}, {QStringLiteral("Según las compras"), 1051}});
    // These four codes are also offered under the statistics groups 1030 to 1033, so changing what
    // one runs changes both places. 1060 opens another group; the other three run commands.
    r.grupo(60, Listados, QStringLiteral("Rentabilidad"),
            {{QStringLiteral("Rentabilidad de artículos"), 1060},
             {QStringLiteral("Rentabilidad de clientes"), 1061},
             {QStringLiteral("Rentabilidad de proveedores"), 1062},
             {QStringLiteral("Rentabilidad de dependientes"), 1063}});
    r.grupo(61, Listados, QStringLiteral("Historiales"),
            {{QStringLiteral("Historial de ventas"), 1070},
             {QStringLiteral("Historial de compras"), 1071},
             {QStringLiteral("Historial de entradas-salidas"), 1072}});
    r.entrada(62, "mnuImpRep");
    r.entrada(63, "mnu347");
    r.grupo(64, Listados, QStringLiteral("Otros"), {{QStringLiteral("Informe policial tiendas 2ª mano"), 1080}});
    // Configuraciones.
    r.entrada(65, "mnuConfGral");
    r.entrada(66, "mnuSeries");
    r.entrada(67, "mnuContadores");
    r.grupo(68, Administrar, QStringLiteral("Configuración de Impresiones"),
            {{QStringLiteral("De ventas"), 3001}, {QStringLiteral("De compras"), 3002}});
    r.entrada(69, "mnuIvas");
    r.entrada(70, "mnuEuro");
    r.accion(71, Administrar, [](MDIPrinc&) {
        contacto(QStringLiteral("Contacte con Quenlar para informarse acerca del control on-line."));
    });
    r.grupo(72, Administrar, QStringLiteral("Personalizar Vendaro"),
            {{QStringLiteral("Fondo de pantalla"), 3010},
             {QStringLiteral("Inicio"), 3011},
             {QStringLiteral("Recorrido del cursor"), 3012},
             {QStringLiteral("Preguntas y alertas"), 3013},
             {QStringLiteral("Diseño de menús"), 3015},
             {QStringLiteral("Barra lateral"), 3014}});
    r.grupo(73, Administrar, QStringLiteral("Otras configuraciones"),
            {{QStringLiteral("Varios precios"), 3020},
             {QStringLiteral("Descuento por defecto"), 3021},
             {QStringLiteral("Descuentos finales"), 3022},
             {QStringLiteral("Vales de devolución"), 3023},
             {QStringLiteral("Preguntas y alertas"), 3024},
             {QStringLiteral("Personalizar ficha cliente"), 3025}});
    // Utilidades.
    r.entrada(74, "pctMenuP(29)");
    r.entrada(75, "mnuRorozuz");
    r.grupo(76, Utilidades, QStringLiteral("Seguridad"),
            {{QStringLiteral("Realizar copia seguridad"), 3200}, {QStringLiteral("Restaurar copia seguridad"), 3201}});
    r.entrada(77, "mnuAsistente");
    r.entrada(78, "mnuCalc");
    r.entrada(79, "mnuNotas");
    r.entrada(80, "mnuListTel");
    r.entrada(81, "mnuBloc");
    r.grupo(82, Utilidades, QStringLiteral("Otros - Utilidades"),
            {{QStringLiteral("Compactar bases de datos"), 3202},
             {QStringLiteral("Programación SQL"), 3203},
             {QStringLiteral("Ejecutar al inicio"), 3204}});
    r.accion(89, Utilidades, sincronizaWeb);
    // Ayuda, and the keyboard picture.
    r.entrada(83, "mnuCont");
    r.entrada(84, "mnuContenido");
    r.entrada(85, "mnuAcercaDe");
    r.entrada(86, "mnuLicencia");
    r.entrada(90, "pctMenuP(0)");

    // Grouping and serial printing.
    r.entrada(1001, "mnuPasFac");
    r.entrada(1002, "mnuAgRec");
    r.entrada(1003, "mnuIFacSer");
    r.entrada(1004, "mnuIRecSer");
    r.entrada(1005, "mnuimptiser");
    // Article extras.
    r.entrada(1010, "mnuGestFam");
    r.entrada(1011, "mnuGestMarc");
    r.entrada(1012, "mnuGestRebajas");
    r.accion(1013, GestionArticulos, [](MDIPrinc&) {
        contacto(QStringLiteral("Contacte con Quenlar para informarse acerca de la sincronización de tienda on-line."));
    });
    r.entrada(1014, "mnuActPrecios");
    r.entrada(1015, "mnuCBarExt");
    r.accion(1016, GestionArticulos,
             [](MDIPrinc&) { frmCor::Entrar(QStringLiteral("UMedida"), QStringLiteral("Unidades de peso y volumen")); });
    // The window arrives with each call, so the table holds no pointer to it.
    r.accion(1017, GestionArticulos, [](MDIPrinc& w) { frmAvisosVar::Entrar(1, w.mdiArea()); });
    // Lists.
    r.grupo(1020, Listados, QStringLiteral("Listados de artículos"),
            {{QStringLiteral("Orden por códigos"), 2001}, {QStringLiteral("Orden por conceptos"), 2002}});
    r.grupo(1021, Listados, QStringLiteral("Listados de clientes"),
            {{QStringLiteral("Orden por nombre"), 2011},
             {QStringLiteral("Orden por población"), 2012},
             {QStringLiteral("Orden por provincia"), 2013}});
    r.grupo(1022, Listados, QStringLiteral("Listados de proveedores"),
            {{QStringLiteral("Orden por nombre"), 2021},
             {QStringLiteral("Orden por población"), 2022},
             {QStringLiteral("Orden por provincia"), 2023}});
    r.entrada(1023, "mnuListApCajon");
    r.entrada(1024, "mnuApCierres");
    r.entrada(2001, "mnuOrdCods");
    r.entrada(2002, "mnuOrdConcs");
    r.entrada(2011, "mnuListaOrdNoms");
    r.entrada(2012, "mnuCliOrdPob");
    r.entrada(2013, "mnuOrdProv");
    r.entrada(2021, "mnuClisNombs");
    r.entrada(2022, "mnuProvOrdPob");
    r.entrada(2023, "mnuClisProv");
    // Statistics.
    r.grupo(1030, Listados, QStringLiteral("Estadísticas de artículos"),
            {{QStringLiteral("Estadística de artículos vendidos"), 2031},
             {QStringLiteral("Estadística de tickets o Fact.Simp."), 2032},
             {QStringLiteral("Estadística de facturas de venta"), 2033},
             {QStringLiteral("Estadística de albaranes"), 2034},
             {QStringLiteral("Estadística de albaranes sin facturar"), 2035},
             {QStringLiteral("Estadística de facturas de compra"), 2036},
             {QStringLiteral("Rentabilidad de artículos"), 1060}});
    r.grupo(1031, Listados, QStringLiteral("Estadísticas de clientes"),
            {{QStringLiteral("Volumen de ventas a clientes"), 2040}, {QStringLiteral("Rentabilidad de clientes"), 1061}});
    // A group with a single option still opens its popup; 64 and 1033 work the same way.
    r.grupo(1032, Listados, QStringLiteral("Estadísticas de proveedores"),
            {{QStringLiteral("Rentabilidad y volumen de compras a proveedores"), 1062}});
    r.grupo(1033, Listados, QStringLiteral("Estadísticas de dependientes"),
            {{QStringLiteral("Rentabilidad y Volumen de ventas"), 1063}});
    r.accion(2037, Listados, [](MDIPrinc& w) { frmEstDeVentasPorHoras::Entrar(w.mdiArea()); });
    r.entrada(2031, "mnuEstArtsTickets");
    r.entrada(2032, "mnuEstTicks");
    r.entrada(2033, "mnuEstFact");
    r.entrada(2034, "mnuEstTotAlb");
    r.entrada(2035, "mnuComCli");
    r.entrada(2036, "mnuEstComProv");
    r.entrada(2040, "mnuVolVentsClis");
    // Inventories.
    r.entrada(1040, "mnuInvCods");
    r.entrada(1041, "mnuInvConc");
    r.entrada(1042, "mnuInvExt");
    r.entrada(1043, "mnuInvPrecio");
    r.entrada(1044, "mnuOrdVal");
    // Profit, profitability and histories.
    r.entrada(1050, "mnuBensPrecs");
    r.entrada(1051, "mnuBenCompras");
    r.grupo(1060, Listados, QStringLiteral("Rentabilidad de artículos"),
            {{QStringLiteral("Según los precios de coste"), 2050}, {QStringLiteral("Según las compras realizadas"), 2051}});
    r.entrada(2050, "mnuRentArtCos");
    r.entrada(2051, "mnuRentArtCom");
    r.entrada(1061, "mnuRenClisVol");
    r.entrada(1062, "mnuRenVolProvs");
    r.entrada(1063, "mnuRentDep");
    r.entrada(1070, "mnuHistVent");
    r.entrada(1071, "mnuHistCompras");
    r.entrada(1072, "mnuHistEntSal");
    r.entrada(1080, "mnuInfPol");
}

const QHash<int, Opcion>& Codigos()
{
    // Built on the first call and unchanged afterwards, so references and iterators into it stay
    // valid. The registration functions must not call Codigos themselves: entering a static again
    // while it is being initialised is undefined.
    static const QHash<int, Opcion> tabla = [] {
        Registro r;
        Registra_Codigos(r);
        Registra_Codigos_Ajustes(r);
        return r.tabla;
    }();
    return tabla;
}

QString Entrada_Codigo(int codigo)
{
    // value gives a default Opcion for an unknown code, so that case, a function and a group alike
    // return an empty string.
    return Codigos().value(codigo).entrada;
}

bool Opcion_Disponible(int codigo)
{
    const auto it = Codigos().find(codigo);
    if (it == Codigos().end())
        return false;
    // A named entry is available when Comando_Disponible says so; a function or group whenever its
    // action is set, without looking at its right, which is tested when it runs.
    return it->entrada.isEmpty() ? bool(it->accion) : Principal::Comando_Disponible(it->entrada);
}

void Ejecuta_Opcion(MDIPrinc& principal, int codigo)
{
    const auto it = Codigos().find(codigo);
    if (it == Codigos().end())
        return;
    // A command is left wholly to Ejecuta_Comando; the right of 0 stored with it is not tested
    // here.
    if (!it->entrada.isEmpty()) {
        principal.Ejecuta_Comando(it->entrada);
        return;
    }
    // The right is tested at each run, so a group and a function picked from it are checked in
    // turn, as with 39 and then 1013, both under GestionArticulos. The iterator stays valid while
    // nested popups run, since the table no longer changes.
    if (it->accion && Principal::Comprueba_Derecho_Menu(it->derecho))
        it->accion(principal);
}

} // namespace mdDiseno
