/*
 * Holds the classic menu tree, the button bar, the side bar and the commands that have no menu
 * entry as tables built on first use, and decides from them what a profile may see and run. Two
 * paths start from these tables. To run a command, its name is resolved to a right by climbing the
 * menu tree, and that right is checked. To show the menus, the rights missing from the profile
 * become a list of hidden names, which Muestra_Opciones adds to one shared set read by
 * Opcion_Visible. That set only grows between calls to Restablece_Opciones, apart from one entry
 * that follows the database.
 */
#include "shell/Menus.h"

#include <QHash>
#include <QSet>

#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/database.h"

namespace Principal {

namespace {

using namespace Vendedores;

// Builds the menu table: menus open with `menu`, their entries follow until `fin`.
class Constructor {
public:
    // Adds the menu's own row before pushing its name, so the row gets the enclosing menu as
    // parent and not itself. Each call needs a matching fin(), or the rows that follow land inside
    // this menu and inherit its right.
    void menu(const char* nombre, const char* caption, int derecho = 0)
    {
        add(nombre, caption, derecho).submenu = true;
        m_padres << QString::fromLatin1(nombre);
    }
    // Closes the innermost open menu. The stack must not be empty here, since removeLast on an
    // empty list is not allowed.
    void fin() { m_padres.removeLast(); }
    // A right of 0 does not mean the entry is free: Derecho_Opcion then takes the right of the
    // nearest menu above that has one. Pass a right here only when the entry needs a different one
    // from its menu. The shortcut is kept as text, empty when there is none.
    Opcion_Menu& entrada(const char* nombre, const char* caption, const char* atajo = "",
                         int derecho = 0)
    {
        Opcion_Menu& o = add(nombre, caption, derecho);
        o.atajo = QString::fromLatin1(atajo);
        return o;
    }
    // Separators are named rows like the others, so they can be hidden by name together with the
    // entries they set apart.
    Opcion_Menu& separador(const char* nombre)
    {
        Opcion_Menu& o = add(nombre, "", 0);
        o.separador = true;
        return o;
    }
    std::vector<Opcion_Menu> tabla;

private:
    // Common path of the three kinds of row. The table ends up in display order, with each menu
    // ahead of its own entries. The returned reference points into the vector and the next
    // push_back may move it, so callers must finish changing the row before they add another.
    Opcion_Menu& add(const char* nombre, const char* caption, int derecho)
    {
        Opcion_Menu o;
        o.nombre = QString::fromLatin1(nombre);
        // With no menu open the parent stays empty, which marks a top-level row and ends the climb
        // in Derecho_Opcion.
        o.padre = m_padres.isEmpty() ? QString() : m_padres.last();
        // Captions carry accented letters and are read as UTF-8; names and shortcuts are plain
        // ASCII, for which Latin-1 is enough.
        o.caption = QString::fromUtf8(caption);
        o.derecho = derecho;
        tabla.push_back(o);
        return tabla.back();
    }
    // Names of the menus still open, outermost first; the last one is the parent of the next row.
    QStringList m_padres;
};

// Writes the tree as a flat list whose nesting comes only from the pairing of menu() and fin().
// Names are the keys of the right lookup and of the hidden sets, so they must be unique; a
// repeated name would overwrite the right and parent of the earlier row.
std::vector<Opcion_Menu> construyeMenu()
{
    Constructor m;

    // The right is given once, on the menu: its entries pass none and inherit Ventas, and hiding
    // this single row is enough to take them all out of sight.
    m.menu("mnuVentas", "&Ventas", Ventas);
    m.entrada("mnuTickets", "&Ticket o Factura Simplificada", "F8");
    m.entrada("mnuLocTickets", "Lo&calización de Tickets o Facturas Simplificadas", "Ctrl+F8");
    m.entrada("mnuCierre", "&Cierre de caja. Arqueos");
    m.entrada("mnuimptiser", "Impresión de Tickets en serie");
    m.separador("mnuSepVentas1");
    m.entrada("mnuFac", "&Facturas", "F9");
    m.entrada("mnuLocFact", "Locali&zación de Facturas", "Ctrl+F9");
    m.entrada("mnuPasFac", "A&grupar varios documentos en una factura");
    m.entrada("mnuIFacSer", "Impresión de Facturas en &Serie");
    m.separador("mnuSepVentas2");
    m.entrada("mnuAlbs", "&Albaranes o Notas de Entrega", "F12");
    m.entrada("mnuLocAlbs", "Loca&lización de Albaranes", "Ctrl+F12");
    m.separador("mnuSepVentas3");
    m.entrada("mnuPresups", "&Presupuestos", "F11");
    m.entrada("mnuLocPres", "Lo&calización Presupuestos", "Ctrl+F11");
    m.separador("mnuSepVentasReps");
    m.entrada("mnuReps", "Partes &de trabajo (reparaciones)");
    m.entrada("mnuLocReps", "Localización de partes de traba&jo");
    m.separador("mnuSepVentas4");
    m.entrada("mnuGenAbono", "&Generar abono");
    m.entrada("mnuEmVales", "&Emitir Vales de Devolución");
    m.entrada("mnuLocVales", "Local&ización de Vales de Devolución");
    m.separador("mnuSepVentas5");
    m.entrada("mnuRecs", "&Recibos");
    m.entrada("mnuLocRecs", "Localizar R&ecibos");
    m.entrada("mnuAgRec", "Agrupar en Reci&bos");
    m.entrada("mnuIRecSer", "Impresi&ón de recibos en Serie");
    m.fin();

    m.menu("mnuCompras", "&Compras", Compras);
    m.entrada("mnuControlAbars", "&Facturas de Compra");
    m.entrada("mnuLocCompras", "Localización de F&acturas de Compra");
    m.entrada("mnuVarFactCompra", "&Agrupar varios albaranes en una factura de compra");
    m.separador("mnuSepCompras1");
    m.entrada("mnuAlbsCompra", "&Albaranes de compra");
    m.entrada("mnuLocAlbCompra", "Localización de A&lbaranes de Compra");
    m.separador("mnuSepCompras2");
    m.entrada("mnuPeds", "&Pedidos");
    m.entrada("mnuLocPeds", "Localización de P&edidos");
    m.entrada("mnuGenPeds", "&Generación automática de pedidos");
    m.fin();

    // This menu has no right of its own because its entries need two different ones. A profile
    // with AbrirCajon but not MovimientosBancos still gets the menu, with mnuOpenCajon in it and
    // the other entries hidden one by one.
    m.menu("mnuCaja", "C&aja y bancos");
    m.entrada("mnuOpenCajon", "&Abrir cajón", "F2", AbrirCajon);
    m.separador("mnuSepCaja1");
    m.entrada("mnuCierreCaja", "&Cierre de caja. Arqueos", "", MovimientosBancos);
    m.entrada("mnuCierreCont", "&Cierre contable", "", MovimientosBancos);
    m.entrada("mnuMovsExt", "&Movimientos", "", MovimientosBancos);
    m.entrada("mnuLocMovExt", "&Localización de movimientos", "", MovimientosBancos);
    m.entrada("mnuBancos", "&Gestión de Bancos", "", MovimientosBancos);
    m.entrada("mnuFPago", "Gestión de &Formas de pago", "", MovimientosBancos);
    m.fin();

    // Again no right on the outer menu: each submenu directly below brings its own, so a profile
    // may see some of them and not the others.
    m.menu("mnuFichGen", "&Ficheros generales");
    m.menu("mnuArticulos", "&Artículos", GestionArticulos);
    m.entrada("mnuAltaArts", "Al&ta de Artículos", "F5");
    m.entrada("mnuLocArts", "&Localización de Artículos", "Ctrl+F5");
    m.entrada("mnuGenWeb", "Generar web con tienda on-line");
    m.separador("mnuSepArts1");
    // Rows marked oculta stay out of sight whatever the profile's rights, yet remain in the table,
    // so their names still resolve to a right. The separator mnuArtsExtGui is hidden along with
    // its two entries; otherwise it would directly follow mnuSepArts1.
    m.entrada("mnuArtsExt", "Artículos &Externos").oculta = true;
    m.entrada("mnuLocArtsExts", "Localización de Artículos E&xternos").oculta = true;
    m.separador("mnuArtsExtGui").oculta = true;
    m.entrada("mnuGestFam", "Gestión de &Familias");
    m.entrada("mnuGestMarc", "Gestión de &Marcas");
    m.separador("mnuSepArts2");
    m.menu("mnuHist", "&Historiales");
    m.entrada("mnuHistVent", "Historial de &ventas");
    m.entrada("mnuHistCompras", "Historial de &compras");
    m.entrada("mnuHistEntSal", "Historial de &entradas-salidas");
    m.fin();
    m.menu("mnuRentArt", "&Rentabilidad");
    m.entrada("mnuRentArtCos", "Según los precios de &coste");
    m.entrada("mnuRentArtCom", "Según las compras &realizadas");
    m.fin();
    m.separador("mnuSepArts3");
    m.entrada("mnuGestRebajas", "&Gestión de rebajas");
    m.entrada("mnuActPrecios", "&Actualización automática de precios");
    m.entrada("mnuConAlm", "&Generación automática de pedidos");
    m.entrada("mnuCBarExt", "&Balanzas y códigos de barras externos");
    m.fin();
    m.menu("mnuClientes", "Clie&ntes", GestionClientes);
    m.entrada("mnuAltCli", "&Alta de Clientes", "F7");
    m.entrada("mnuLocCli", "&Localización de Clientes", "Ctrl+F7");
    m.separador("mnuSepClis1");
    m.entrada("mnuRecPends", "&Entregas a cuenta o recuperación de pagos pendientes");
    m.entrada("mnuClisPaPends", "Clientes con pagos &pendientes o entregas a cuenta");
    m.entrada("mnuFideliza", "Fidelización de Clientes");
    m.separador("mnuSepClis2");
    m.entrada("mnuVolVentsClis", "&Volumen de ventas a clientes");
    m.entrada("mnuRenClisVol", "&Rentabilidad de clientes");
    m.fin();
    // Uses the same right as mnuClientes, so a profile gets or loses both submenus together.
    m.menu("mnuGuion", "&Proveedores", GestionClientes);
    m.entrada("mnuAltaProvs", "&Alta de Proveedores");
    m.entrada("mnuLocProvs", "&Localización de Proveedores");
    m.separador("mnuSepProvs1");
    m.entrada("mnuRenVolProvs", "&Rentabilidad y volumen de compras a proveedores");
    m.fin();
    m.menu("mnuguiasdf", "&Dependientes", Administrar);
    m.entrada("mnuAltTecn", "&Alta de Dependientes");
    m.entrada("mnuLocTecn", "Localización de &Dependientes");
    m.separador("mnuSepDeps1");
    m.entrada("mnuRentDep", "&Rentabilidad y volumen de ventas por dependiente");
    m.fin();
    m.separador("mnuSepFich1");
    m.entrada("mnuMultTiendas", "&Tiendas y almacenes");
    m.fin();

    // The right on this row covers the whole subtree, however deep. mnuRentProvs, for example,
    // climbs through mnuEstProvs and mnuEstadisticas, both 0, and ends at Listados.
    m.menu("mnuListados", "&Informes", Listados);
    m.menu("mnuLists", "&Listados");
    m.menu("mnuListaArts", "&Artículos");
    m.entrada("mnuOrdCods", "&Orden por Códigos");
    m.entrada("mnuOrdConcs", "Orden por &Conceptos");
    m.fin();
    m.menu("mnuListaProvs", "&Proveedores");
    m.entrada("mnuClisNombs", "Orden por &Nombres");
    m.entrada("mnuProvOrdPob", "Orden por P&oblación");
    m.entrada("mnuClisProv", "Orden por &Provincia");
    m.fin();
    m.menu("mnuListaClis", "&Clientes");
    m.entrada("mnuListaOrdNoms", "Orden por &Nombres");
    m.entrada("mnuCliOrdPob", "Orden por P&oblación");
    m.entrada("mnuOrdProv", "Orden por &Provincia");
    m.fin();
    m.separador("mnuSepLists1");
    m.entrada("mnuListApCajon", "A&perturas de cajón");
    m.entrada("mnuApCierres", "Ap&erturas y cierres del programa");
    m.fin();
    m.menu("mnuInvent", "&Inventario");
    m.entrada("mnuInvCods", "Orden por &Códigos");
    m.entrada("mnuInvConc", "Orden por C&onceptos");
    m.entrada("mnuInvExt", "Orden por &Existencias");
    m.entrada("mnuInvPrecio", "Orden por &Precio");
    m.entrada("mnuOrdVal", "Orden por &Valor Total");
    m.fin();
    m.menu("mnuEstadisticas", "&Estadísticas");
    m.menu("mnuEstArts", "De &artículos");
    m.entrada("mnuEstArtsTickets", "Estadísticas de &artículos vendidos");
    m.fin();
    m.entrada("mnuEstTicks", "Estadísticas de &Tickets");
    m.entrada("mnuEstFact", "Estadísticas de &Facturas");
    m.entrada("mnuEstTotAlb", "Estadísticas de Todos los &Albaranes");
    m.entrada("mnuComCli", "Estadísticas &de Albaranes sin Facturar");
    m.entrada("mnuEstComProv", "&Estadísticas de Facturas de Compra");
    // Hidden with the two entries after it; if it alone were shown, it would stand right next to
    // mnuSepEst1.
    m.separador("mnuCualqGui1").oculta = true;
    m.entrada("mnuEstTotRep", "Estadísticas de Todas las Re&paraciones").oculta = true;
    m.entrada("mnuEstRepsFact", "Estadísticas de &Reparaciones sin Facturar").oculta = true;
    m.separador("mnuSepEst1");
    m.menu("mnuInfRent", "&Rentabilidad");
    m.entrada("mnuRentCost", "Según los precios de &coste");
    m.entrada("mnuRentComp", "Según las compras &realizadas");
    m.fin();
    m.menu("mnuEstClis", "De &clientes");
    m.entrada("mnuVolClis", "&Volumen de ventas a cliente");
    m.entrada("mnuRentClis", "&Rentabilidad de clientes");
    m.fin();
    m.menu("mnuEstProvs", "De &proveedores");
    m.entrada("mnuRentProvs", "&Rentabilidad y volumen de compras a proveedores");
    m.fin();
    m.menu("mnuEstDeps", "De &dependientes");
    m.entrada("mnuRetDep", "&Rentabilidad y volumen de ventas por dependiente");
    m.fin();
    m.fin();
    m.separador("mnuSepInf1");
    m.entrada("mnuInfVentas", "Informe de &ventas");
    m.entrada("mnuInfPol", "Informe &policial");
    m.menu("mnuBenef", "&Beneficios");
    m.entrada("mnuBensPrecs", "Según los &precios de coste");
    m.entrada("mnuBenCompras", "Según las &compras");
    m.fin();
    m.entrada("mnuDescsTots", "Informe de &descuentos finales");
    m.separador("mnuSepInf2");
    m.entrada("mnuImpRep", "Autoliquidaciones. Impuestos Repercutidos y Soportados");
    m.entrada("mnu347", "Declaración de operaciones con terceros (347)");
    m.fin();

    // Administrar is the one right with an exception: while no stored seller holds it,
    // Derecho_Concedido grants it to any profile, so this menu stays reachable.
    m.menu("mnuConfiguraciones", "C&onfiguraciones", Administrar);
    m.entrada("mnuPantalla", "&Fondo de pantalla");
    m.entrada("mnuDisMen", "&Diseño de menús");
    m.separador("mnuSepConf1");
    m.entrada("mnuConfGral", "Configuraciones &Generales");
    m.entrada("mnuConfEnvio", "&Control on-line. Avisos por e-mail.");
    m.separador("mnuSepConf2");
    m.entrada("mnuContadores", "C&ontadores");
    m.entrada("mnuSeries", "&Series de tickets, facturación ...");
    m.separador("mnuSepConf3");
    m.menu("mnuConfImpVents", "Configurar impresiones de &ventas");
    m.entrada("mnuConfImpTickets", "Configurar impresiones de &tickets o facturas simplificadas");
    m.entrada("mnuConfImpPres", "Configurar impresiones de &presupuestos");
    m.entrada("mnuConfImpAlb", "Configurar impresiones de &albaranes");
    m.entrada("mnuConfImpFact", "Configurar impresiones de &facturas");
    m.entrada("mnuConfImpRecs", "Configurar Impresiones R&ecibos");
    m.fin();
    m.menu("mnuConfImpCompras", "Configurar impresiones de &compras");
    m.entrada("mnuConfImpPeds", "Configurar impresiones de &pedidos");
    m.entrada("mnuConfImpACompra", "Configurar impresiones de &albaranes de compra");
    m.entrada("mnuConfImpCom", "Configurar impresiones de &facturas de compra");
    m.fin();
    m.separador("mnuSepConf4");
    m.entrada("mnuEuro", "Configurar &monedas y decimales");
    m.entrada("mnuIvas", "&Configurar Impuestos");
    m.entrada("mnuConfNivPrecs", "Niveles de &Precios");
    m.separador("mnuSepConf5");
    m.entrada("mnuConfIni", "Con&figurar Inicio");
    m.entrada("mnuConfCur", "Configurar Recorrido del Cursor");
    m.entrada("mnuDescuento", "Configurar &descuento por defecto");
    m.entrada("mnuDescAbs", "Configurar tipos de de&scuentos finales");
    m.entrada("mnuConfDef", "Configuración de &vales de devolución");
    m.separador("mnuSepConf6");
    m.entrada("mnuBarLateral", "&Barra lateral");
    m.entrada("mnuPregsAlerts", "&Preguntas y alertas");
    m.fin();

    m.menu("mnuUtilidades", "&Utilidades", Utilidades);
    m.entrada("mnuSinc", "&Puestos remotos");
    m.entrada("mnuRorozuz", "&Importar datos y tablas desde ficheros excel");
    m.separador("mnuSepUtil1");
    m.entrada("mnuCopSeg", "&Copia de Seguridad");
    m.entrada("mnuRestaura", "&Restaurar Copia de Seguridad");
    m.entrada("mnuCompacta", "C&ompactar las bases de datos");
    m.separador("mnuSepUtil2");
    m.entrada("mnuAsistente", "&Asistente");
    m.entrada("mnuProgSQL", "&Programación SQL");
    m.entrada("mnuEjecIni", "&Ejecutar al inicio");
    m.separador("mnuSepUtil3");
    m.entrada("mnuListTel", "Listín Telefónico");
    m.entrada("mnuNotas", "&Anotaciones");
    m.entrada("mnuBloc", "&Bloc de Notas");
    m.entrada("mnuCalc", "&Calculadora");
    m.separador("mnuSepUtil4");
    m.entrada("mnuLicencia", "&Licencia");
    m.fin();

    m.menu("mnuAyuda", "&Ayuda");
    m.entrada("mnuCont", "&Contenido");
    m.entrada("mnuContenido", "C&onsejos");
    m.separador("mnuSepAyuda1");
    m.entrada("mnuAcercaDe", "A&cerca De");
    m.fin();

    // Added after the last fin(), so it has no parent and no right and is open to every profile.
    m.entrada("mnuSalir", "&Salir");
    return m.tabla;
}

// Rows are filled by position, so their order must match the fields of Grupo_Barra. A group with a
// right is hidden as a whole; pctBancos and pctFGen have 0 because their buttons need different
// rights and are judged singly. From pctBancos on, the first two numbers of a row add up to the
// first of the next: 5040 + 1440 = 6480, then 6480 + 1740 = 8220.
std::vector<Grupo_Barra> construyeGrupos()
{
    return {
        {QStringLiteral("pctVentas"), 0, 2920, Ventas, true},
        {QStringLiteral("pctCompras"), 2880, 2175, Compras, true},
        {QStringLiteral("pctBancos"), 5040, 1440, 0, true},
        {QStringLiteral("pctFGen"), 6480, 1740, 0, true},
        {QStringLiteral("pctOtros"), 8220, 420, 0, true},
        {QStringLiteral("pctUtils"), 8640, 1440, 0, false},
    };
}

// Builds the name from control and index, so "pctMenuP" with 8 gives "pctMenuP(8)". That name is
// the key used for the button's right and for hiding it, and the control part keeps equal indices
// of the two bars apart.
Boton_Principal boton(const char* control, int indice, const char* grupo, const char* texto,
                      const char* tip, int codigo, int derecho, bool oculta)
{
    Boton_Principal b;
    b.nombre = QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(indice);
    b.indice = indice;
    b.grupo = QString::fromLatin1(grupo);
    b.texto = QString::fromUtf8(texto);
    b.tip = QString::fromUtf8(tip);
    b.codigo = codigo;
    b.derecho = derecho;
    b.ocultaSinDerecho = oculta;
    return b;
}

// The last argument says whether the button itself is hidden when its right is missing. It is
// false for the sales and purchase buttons because their whole group goes, and true for most of
// pctBancos and all of pctFGen, whose groups stay. Indices 1 and 25 are not used, so a position in
// this list is not the button's index.
std::vector<Boton_Principal> construyeBarra()
{
    const char* p = "pctMenuP";
    return {
        boton(p, 0, "pctOtros", "Tec", "", 90, 0, false),
        boton(p, 2, "pctVentas", "F", "Facturas", 3, Ventas, false),
        boton(p, 3, "pctVentas", "LF", "Localización de Facturas", 4, Ventas, false),
        boton(p, 4, "pctVentas", "A", "Albaranes", 19, Ventas, false),
        boton(p, 5, "pctVentas", "LA", "Localización de Albaranes", 20, Ventas, false),
        boton(p, 6, "pctVentas", "P", "Presupuestos", 5, Ventas, false),
        boton(p, 7, "pctVentas", "LP", "Localización de Presupuestos", 6, Ventas, false),
        boton(p, 8, "pctVentas", "T", "Tickets", 1, Ventas, false),
        boton(p, 9, "pctVentas", "LT", "Localización de Tickets", 2, Ventas, false),
        boton(p, 10, "pctCompras", "FC", "Facturas de Compra", 29, Compras, false),
        boton(p, 11, "pctCompras", "LFC", "Localización de Facturas de Compra", 30, Compras, false),
        boton(p, 12, "pctCompras", "AC", "Albaranes de Compra", 31, Compras, false),
        boton(p, 13, "pctCompras", "LAC", "Localización de Albaranes de Compra", 32, Compras, false),
        boton(p, 14, "pctCompras", "Pd", "Pedidos", 33, Compras, false),
        boton(p, 15, "pctCompras", "LPd", "Localizar de Pedidos", 34, Compras, false),
        boton(p, 16, "pctBancos", "M", "Movimientos", 11, MovimientosBancos, true),
        boton(p, 17, "pctBancos", "LM", "Localización de Movimientos", 12, MovimientosBancos, true),
        boton(p, 18, "pctBancos", "Ci", "Cierre de caja. Arqueos", 14, MovimientosBancos, true),
        boton(p, 19, "pctBancos", "Cj", "Abrir Cajón", 13, AbrirCajon, false),
        boton(p, 20, "pctFGen", "Ar", "Alta de Artículos", 7, GestionArticulos, true),
        boton(p, 21, "pctFGen", "LAr", "Localización de Artículos", 8, GestionArticulos, true),
        boton(p, 22, "pctFGen", "BM", "Artículos y repuestos bajo mínimos", 35, GestionArticulos, true),
        boton(p, 23, "pctFGen", "Cl", "Alta de Clientes", 9, GestionClientes, true),
        boton(p, 24, "pctFGen", "LCl", "Localización de Clientes", 10, GestionClientes, true),
        boton(p, 26, "pctUtils", "Ed", "", 81, 0, false),
        boton(p, 27, "pctUtils", "Ca", "", 78, 0, false),
        boton(p, 28, "pctUtils", "As", "", 77, 0, false),
        boton(p, 29, "pctUtils", "Ag", "", 74, 0, false),
    };
}

// The side bar. The article, customer and automatic-order buttons are never hidden, but what
// they open is guarded by the right of the same window's menu entry.
std::vector<Boton_Principal> construyeLateral()
{
    // The list is in order of group, not of index: 13 comes between 3 and 4. Find a button by its
    // index or name, not by its position.
    const char* b = "butG";
    return {
        boton(b, 0, "0", "Tickets", "Alta de tickets", 0, Ventas, true),
        boton(b, 1, "0", "Facturas", "Alta de facturas", 0, Ventas, true),
        boton(b, 2, "0", "Albaranes", "Alta de albaranes", 0, Ventas, true),
        boton(b, 3, "0", "Presupuestos", "Alta de presupuestos", 0, Ventas, true),
        boton(b, 13, "0", "Partes de trabajo", "Alta de partes de trabajo (reparaciones)", 0, Ventas, true),
        boton(b, 4, "1", "Facturas", "Alta de facturas de compra", 0, Compras, true),
        boton(b, 5, "1", "Albaranes", "Alta de albaranes de compra", 0, Compras, true),
        boton(b, 6, "1", "Pedidos", "Alta de pedidos", 0, Compras, true),
        boton(b, 7, "2", "Cajón", "Abrir el cajón", 0, AbrirCajon, true),
        boton(b, 8, "2", "Cierre", "Cierre de caja", 0, MovimientosBancos, true),
        boton(b, 9, "2", "Movimientos", "Alta de movimientos", 0, MovimientosBancos, true),
        boton(b, 10, "3", "Artículos", "Ficha de artículos", 0, GestionArticulos, false),
        boton(b, 11, "3", "Clientes", "Alta de clientes", 0, GestionClientes, false),
        boton(b, 12, "3", "Pedidos autom.", "Generación automática de pedidos", 0, Compras, false),
    };
}

// These commands have no menu row above them to inherit from, so each must state its own right. A
// command missing from every table resolves to 0, which Comprueba_Derecho_Menu lets through for
// everyone; a new guarded command without an entry needs a row here.
std::vector<Comando_Sin_Entrada> construyeSinEntrada()
{
    auto c = [](const char* nombre, int derecho) { return Comando_Sin_Entrada{QString::fromLatin1(nombre), derecho}; };
    return {
        c("Configura_Impresion_Reparaciones", Administrar),
        c("Tactil", Ventas),
        c("Localiza_Aparatos", GestionClientes),
        c("Historial_Aparatos", GestionClientes),
        c("Lista_Mano_Obra", GestionArticulos),
        c("Mano_Obra_Nueva", GestionArticulos),
        c("Importa_Articulos", GestionArticulos),
        c("Password_Programa", Administrar),
        c("Password_Administrador", Administrar),
    };
}

// Lookup by name over all the tables. Only menu rows have a parent; for buttons and commands the
// climb stops after their own right.
struct Indice {
    QHash<QString, int> derecho;   // own right of every named control
    QHash<QString, QString> padre;
};

// Built once, on the first lookup, from tables that do not change afterwards. All the names share
// one hash and insert replaces an existing key, so a name used in two tables would keep the right
// of the last one read.
const Indice& indice()
{
    static const Indice i = [] {
        Indice r;
        for (const Opcion_Menu& o : Menu_Clasico()) {
            r.derecho.insert(o.nombre, o.derecho);
            r.padre.insert(o.nombre, o.padre);
        }
        // Loops over pointers to the two lists, which avoids copying them; the lists are static
        // and outlive the loop.
        for (const auto* lista : {&Botones_Barra(), &Botones_Laterales()})
            for (const Boton_Principal& b : *lista)
                r.derecho.insert(b.nombre, b.derecho);
        for (const Comando_Sin_Entrada& c : Comandos_Sin_Entrada())
            r.derecho.insert(c.nombre, c.derecho);
        return r;
    }();
    return i;
}

// The one piece of state here that changes: the names hidden for the current profile.
// Muestra_Opciones fills it, Opcion_Visible reads it and Restablece_Opciones empties it.
QSet<QString>& ocultasPorDerechos()
{
    static QSet<QString> s;
    return s;
}

// Kept apart from the names hidden by rights, so that clearing those does not bring these rows
// back.
QSet<QString> ocultasPorDiseno()
{
    QSet<QString> s;
    for (const Opcion_Menu& o : Menu_Clasico())
        if (o.oculta)
            s.insert(o.nombre);
    return s;
}

} // namespace

// The table is built on the first call, which makes it usable from other static initialisers
// whatever their order. The reference stays valid until the program ends; the four accessors below
// work the same way.
const std::vector<Opcion_Menu>& Menu_Clasico()
{
    static const std::vector<Opcion_Menu> tabla = construyeMenu();
    return tabla;
}

const std::vector<Comando_Sin_Entrada>& Comandos_Sin_Entrada()
{
    static const std::vector<Comando_Sin_Entrada> tabla = construyeSinEntrada();
    return tabla;
}

const std::vector<Grupo_Barra>& Grupos_Barra()
{
    static const std::vector<Grupo_Barra> tabla = construyeGrupos();
    return tabla;
}

const std::vector<Boton_Principal>& Botones_Barra()
{
    static const std::vector<Boton_Principal> tabla = construyeBarra();
    return tabla;
}

const std::vector<Boton_Principal>& Botones_Laterales()
{
    static const std::vector<Boton_Principal> tabla = construyeLateral();
    return tabla;
}

// Returns the first right other than 0 on the way from the name up to the top menu. mnuHistVent
// has 0, its parent mnuHist has 0, and mnuArticulos gives GestionArticulos. The nearest right wins
// and is not combined with those further up. The result is 0 when the whole chain has none, as for
// mnuCont under mnuAyuda, and also for an unknown name.
int Derecho_Opcion(const QString& nombre)
{
    const Indice& i = indice();
    QString actual = nombre;
    while (!actual.isEmpty()) {
        const int d = i.derecho.value(actual, 0);
        if (d != 0)
            return d;
        // A name without a parent yields an empty string, which ends the loop.
        actual = i.padre.value(actual);
    }
    return 0;
}

// With existeAcceso false nobody holds the administration right, so it is granted to any profile;
// otherwise no one could reach the options it guards. Other rights have no such exception. The
// value 0 gets no special treatment here, so callers must deal with it first.
bool Derecho_Concedido(const QString& perfil, int n, bool existeAcceso)
{
    if (Tiene_Permiso(perfil, n))
        return true;
    return n == Administrar && !existeAcceso;
}

// The check for running a command by name, and it works whether or not the command is shown. A
// button's name resolves to the button's own right.
bool Comprueba_Opcion(const QString& nombre)
{
    return Comprueba_Derecho_Menu(Derecho_Opcion(nombre));
}

// Goes from the cheapest test to the last resort: no right needed or already held, then the
// administration exception, and finally Comprueba_Derecho, whose answer is returned as it is.
bool Comprueba_Derecho_Menu(int n)
{
    if (n == 0 || Tiene_Permiso(Basico::Perfil_Actual, n))
        return true;
    // The order of the operands matters: stored sellers are only consulted when the right asked
    // for is Administrar.
    if (n == Administrar && !Existe_Acceso_Vendedores())
        return true;
    return Comprueba_Derecho(n);
}

// Works only from its arguments and the tables and leaves the shared hidden set alone. Each row is
// judged by its own right, not an inherited one. For a profile lacking just Ventas the list is
// pctVentas, mnuVentas, butG(0) to butG(3) and butG(13); the entries of mnuVentas are not in it,
// since they disappear with their menu.
Opciones_Perfil Calcula_Opciones(const QString& perfil, bool existeAcceso,
                                 bool hayDescuentosFinales)
{
    Opciones_Perfil r;
    // A right of 0 is never missing; this test keeps 0 away from Derecho_Concedido.
    auto falta = [&](int n) { return n != 0 && !Derecho_Concedido(perfil, n, existeAcceso); };
    for (const Grupo_Barra& g : Grupos_Barra())
        if (falta(g.derecho))
            r.ocultas << g.nombre;
    for (const Opcion_Menu& o : Menu_Clasico())
        if (falta(o.derecho))
            r.ocultas << o.nombre;
    // Buttons without the flag are left out even when the right is missing: pctMenuP(19), for
    // example, stays on the bar without AbrirCajon.
    for (const auto* lista : {&Botones_Barra(), &Botones_Laterales()})
        for (const Boton_Principal& b : *lista)
            if (b.ocultaSinDerecho && falta(b.derecho))
                r.ocultas << b.nombre;
    r.descuentosFinales = hayDescuentosFinales;
    return r;
}

// Applies the current profile to the shared set and returns the same result to the caller. Names
// are added and, save for mnuDescsTots, not taken out, so when moving to a profile with more
// rights Restablece_Opciones must run first or the old names stay hidden. For a profile holding
// the administration right existeAcceso is left false, which is harmless because Derecho_Concedido
// accepts that profile before looking at it.
Opciones_Perfil Muestra_Opciones()
{
    const QString perfil = Basico::Perfil_Actual;
    // Only a profile without the administration right needs to know who else holds it.
    const bool existeAcceso = !Tiene_Permiso(perfil, Administrar) && Existe_Acceso_Vendedores();
    Opciones_Perfil r = Calcula_Opciones(perfil, existeAcceso, Hay_Descuentos_Finales());
    // The const view keeps the loop from detaching, and so copying, the shared Qt container.
    for (const QString& nombre : std::as_const(r.ocultas))
        ocultasPorDerechos().insert(nombre);
    // This entry depends on data and not on rights, so it is set in both directions and can
    // reappear without a reset. Its own right is 0, so removing it cannot undo a hiding made by
    // rights. It is not added to r.ocultas; callers see it through r.descuentosFinales.
    if (r.descuentosFinales)
        ocultasPorDerechos().remove(QStringLiteral("mnuDescsTots"));
    else
        ocultasPorDerechos().insert(QStringLiteral("mnuDescsTots"));
    return r;
}

// Looks at this name only, not at the menus above it: with mnuVentas hidden, mnuTickets still
// gives true. A name found in neither set, even an unknown one, counts as visible.
bool Opcion_Visible(const QString& nombre)
{
    static const QSet<QString> diseno = ocultasPorDiseno();
    return !diseno.contains(nombre) && !ocultasPorDerechos().contains(nombre);
}

// Until Muestra_Opciones runs again, everything not hidden by design counts as visible,
// mnuDescsTots included.
void Restablece_Opciones()
{
    ocultasPorDerechos().clear();
}

// Opens the database and counts on each call, so the answer follows the table as it is now. When
// it cannot be read the answer is false, and the entry that depends on it is hidden.
bool Hay_Descuentos_Finales()
{
    auto db = Basico::abreVentas();
    if (!db)
        return false;
    // COUNT over a column skips nulls, so rows without a Nombre do not count. An invalid or null
    // result is taken as no discounts.
    const QVariant n = db->scalar(QStringLiteral("SELECT COUNT(Nombre) AS Contador FROM TDescAbs"));
    return n.isValid() && !n.isNull() && n.toLongLong() != 0;
}

} // namespace Principal
