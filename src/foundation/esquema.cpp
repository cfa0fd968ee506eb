/*
 * Holds the table and index layout of the application's databases as data and turns it into SQL.
 * Each list is a static built on first use and handed out by const reference, so pointers into it
 * stay valid while the program runs. For the yearly files and "Ventas.mdb" the layout comes in
 * stages: the tables as first created, what was added to them, and both joined into the current
 * one. Crea_Tablas sends one CREATE TABLE per table, and Crea_Indices makes the indexes a file
 * lacks, passing over those whose table or columns are not there, so tables and added columns have
 * to come before indexes.
 */
#include "foundation/esquema.h"

#include "platform/database.h"
#include "platform/query.h"

#include <QSet>

namespace Esquema {

namespace {

// A column as written in the lists below: UTF-8 literals, which columnas() turns into QString, so
// that accented names such as "Población" come out right.
struct Def {
    const char* nombre;
    const char* tipo;
};

QList<Columna> columnas(std::initializer_list<Def> defs)
{
    QList<Columna> out;
    for (const Def& d : defs)
        out.append({QString::fromUtf8(d.nombre), QString::fromUtf8(d.tipo)});
    return out;
}

Tabla tabla(const char* nombre, QList<Columna> cols)
{
    return {QString::fromUtf8(nombre), std::move(cols)};
}

QStringList nombresTablas(const QString& prefijo, const QStringList& tipos)
{
    QStringList out;
    for (const QString& t : tipos)
        out << prefijo + t;
    return out;
}

// Adds the columns of `extra` to the tables of the same name in `base` (new tables appended).
Tablas combina(Tablas base, const Tablas& extra)
{
    // Columns go after those the table has, in the order of `extra`, so the places of the base
    // columns do not move. `extra` may name a table several times; each entry adds its columns in
    // turn. A column name that the table already has is not detected here and would make its
    // CREATE TABLE fail.
    for (const Tabla& e : extra) {
        bool hallada = false;
        for (Tabla& b : base) {
            if (b.nombre.compare(e.nombre, Qt::CaseInsensitive) == 0) {
                b.columnas += e.columnas;
                hallada = true;
                break;
            }
        }
        if (!hallada)
            base.append(e);
    }
    return base;
}

// Brackets are put just around names with a space: "Datos Bancarios" becomes [Datos Bancarios].
// Other names go bare, accents included, so a new name must be a valid SQL identifier and no
// reserved word.
QString nombreSql(const QString& nombre)
{
    return nombre.contains(u' ') ? u'[' + nombre + u']' : nombre;
}

} // namespace

// The pointer leads into this table's own list: it is null when no column has the name, and a
// change to `columnas` or the end of the table makes it invalid.
const Columna* Tabla::columna(const QString& buscada) const
{
    for (const Columna& c : columnas)
        if (c.nombre.compare(buscada, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList Tabla::nombresColumnas() const
{
    QStringList out;
    for (const Columna& c : columnas)
        out << c.nombre;
    return out;
}

// The order matters: Tipos_Sin_Traspasos takes the first eight by position, so the two transfer
// types must stay last, and a new document type goes before them with the 8 there raised. The
// texts are also the endings of table names: "Fact" gives GralFact, DetFact and ObraFact.
const QStringList& Tipos_Documento()
{
    static const QStringList tipos = {
        QStringLiteral("Fact"), QStringLiteral("Alb"), QStringLiteral("Ticket"), QStringLiteral("Pres"),
        QStringLiteral("Reps"), QStringLiteral("Compras"), QStringLiteral("Ped"), QStringLiteral("ACompra"),
        QStringLiteral("TraspasoSal"), QStringLiteral("TraspasoEnt")};
    return tipos;
}

const QStringList& Tipos_Sin_Traspasos()
{
    static const QStringList tipos = Tipos_Documento().mid(0, 8);
    return tipos;
}

const QStringList& Tipos_Facturables()
{
    static const QStringList tipos = {QStringLiteral("Fact"), QStringLiteral("Alb"), QStringLiteral("Ticket"),
                                      QStringLiteral("Pres"), QStringLiteral("Reps")};
    return tipos;
}

// Every document type starts with this same header, so a repair's fields (Averia, Reparacion,
// Tecnico) exist in an invoice's table too. A document is found by Numero and Serie together, the
// pair Indices_Ano indexes; the year is not a column because each year has its own file.
const QList<Columna>& Lista_Cabecera()
{
    static const QList<Columna> lista = columnas({
        {"Numero", "LONG"},
        {"Fecha", "DATE"},
        {"Cliente", "VARCHAR(100)"},
        {"CodCli", "VARCHAR(50)"},
        {"CProv", "VARCHAR(50)"},
        {"TotalMon1", "SINGLE"},
        {"TotalMon2", "SINGLE"},
        {"Iva", "SINGLE"},
        {"RecEq", "SINGLE"},
        {"Importe", "SINGLE"},
        {"Pago", "MEMO"},
        {"Observaciones", "MEMO"},
        {"Envio", "VARCHAR(15)"},
        {"Retencion", "SINGLE"},
        {"Tipo", "VARCHAR(50)"},
        {"Marca", "VARCHAR(50)"},
        {"Modelo", "VARCHAR(50)"},
        {"NSerie", "VARCHAR(50)"},
        {"Averia", "MEMO"},
        {"Reparacion", "MEMO"},
        {"DNI", "VARCHAR(50)"},
        {"Calle", "VARCHAR(150)"},
        {"Población", "VARCHAR(50)"},
        {"Provincia", "VARCHAR(50)"},
        {"CPostal", "VARCHAR(50)"},
        {"Tfno", "VARCHAR(30)"},
        {"Desglose", "INT"},
        {"Hora", "VARCHAR(5)"},
        {"Serie", "VARCHAR(30)"},
        {"FPago1", "VARCHAR(50)"},
        {"IPago1", "SINGLE"},
        {"FPago2", "VARCHAR(50)"},
        {"IPago2", "SINGLE"},
        {"FPago3", "VARCHAR(50)"},
        {"IPago3", "SINGLE"},
        {"Iva_Incluido", "INT"},
        {"Bloqueo", "INT"},
        {"FacturarA", "VARCHAR(100)"},
        {"Tecnico", "VARCHAR(100)"},
    });
    return lista;
}

// Lines have no key of their own: Numero and Serie tie them to their header. Quantity, prices,
// discount and totals are text here, while the header's totals are SINGLE, so code that compares
// the two has to convert first.
const QList<Columna>& Lista_Lineas()
{
    static const QList<Columna> lista = columnas({
        {"Numero", "LONG"},
        {"CBarras", "VARCHAR(50)"},
        {"Concepto", "MEMO"},
        {"Cantidad", "VARCHAR(15)"},
        {"PVPMon1", "VARCHAR(15)"},
        {"PVPMon2", "VARCHAR(15)"},
        {"Dto", "VARCHAR(10)"},
        {"TotalMon1", "VARCHAR(15)"},
        {"TotalMon2", "VARCHAR(15)"},
        {"Serie", "VARCHAR(30)"},
        {"Tasa", "SINGLE"},
    });
    return lista;
}

// Labour lines, tied to their header by Numero and Serie like the article lines, but with their
// figures as SINGLE instead of text.
const QList<Columna>& Lista_Obra()
{
    static const QList<Columna> lista = columnas({
        {"Numero", "LONG"},
        {"Nombre", "VARCHAR(50)"},
        {"Horas", "SINGLE"},
        {"Precio", "SINGLE"},
        {"Dto", "SINGLE"},
        {"Total", "SINGLE"},
        {"Serie", "VARCHAR(30)"},
    });
    return lista;
}

// Ten types with three tables each and eight single tables: 38 in all. The lambda runs once, on
// the first call.
const Tablas& Ano_Creacion()
{
    static const Tablas tablas = [] {
        const QStringList& tipos = Tipos_Documento();
        // Line tables are created with ACompra before Ped.
        QStringList tiposLineas = tipos;
        // Works on a copy, so the shared list of types keeps its order. Both names have to be in
        // Tipos_Documento: indexOf would give -1 for a missing one, which is no valid place to
        // swap.
        tiposLineas.swapItemsAt(tiposLineas.indexOf(QStringLiteral("Ped")),
                                tiposLineas.indexOf(QStringLiteral("ACompra")));
        Tablas t;
        for (const QString& n : nombresTablas(QStringLiteral("Gral"), tipos))
            t.append({n, Lista_Cabecera()});
        for (const QString& n : nombresTablas(QStringLiteral("Det"), tiposLineas))
            t.append({n, Lista_Lineas()});
        for (const QString& n : nombresTablas(QStringLiteral("Obra"), tipos))
            t.append({n, Lista_Obra()});
        // Recibos types its dates as DATE, like the document headers, while the tables after it
        // keep theirs as eight characters of text.
        t.append(tabla("Recibos", columnas({
            {"Numero", "LONG"}, {"Localidad", "VARCHAR(50)"}, {"Importe", "SINGLE"},
            {"Vencimiento", "DATE"}, {"Expedicion", "DATE"}, {"Concepto", "VARCHAR(255)"},
            {"Cuenta", "VARCHAR(50)"}, {"Pagador", "VARCHAR(255)"}})));
        t.append(tabla("Movimientos", columnas({
            {"ID", "LONG"}, {"Numero", "LONG"}, {"Fecha", "VARCHAR(8)"}, {"Concepto", "VARCHAR(255)"},
            {"Cantidad", "SINGLE"}, {"Entrada", "INT"}, {"Banco", "VARCHAR(50)"}, {"Serie", "VARCHAR(30)"}})));
        t.append(tabla("Cierre", columnas({
            {"Fecha", "VARCHAR(8)"}, {"Cant_Ini", "SINGLE"}, {"Cant_Fin", "SINGLE"}})));
        t.append(tabla("Saldo", columnas({
            {"Fecha", "VARCHAR(8)"}, {"Saldo", "SINGLE"}, {"Banco", "VARCHAR(50)"}})));
        t.append(tabla("Vales", columnas({
            {"ID", "LONG"}, {"Numero", "LONG"}, {"Fecha", "VARCHAR(8)"}, {"Cliente", "VARCHAR(100)"},
            {"Importe", "SINGLE"}, {"FEfecto", "VARCHAR(8)"}, {"CodCli", "VARCHAR(50)"}})));
        t.append(tabla("NumCierres", columnas({{"Fecha", "VARCHAR(8)"}, {"NumCierre", "INT"}})));
        // ID is the number under which Cobros in "Ventas.mdb" records the payment, with type
        // "Entrega"; Documentos_Sin_Efectos matches the two by it.
        t.append(tabla("Entregas_Saldo", columnas({
            {"ID", "LONG"}, {"Nombre", "VARCHAR(50)"}, {"Fecha", "VARCHAR(8)"}, {"FPago", "VARCHAR(50)"},
            {"Importe", "SINGLE"}, {"CodCli", "VARCHAR(50)"}})));
        // Poblacion has no accent here, unlike the header's Población: to the engine they are
        // different names, so SQL written for one table fails on the other.
        t.append(tabla("Cita", columnas({
            {"ID", "LONG"}, {"NSerie", "VARCHAR(50)"}, {"Tipo", "VARCHAR(50)"}, {"Marca", "VARCHAR(50)"},
            {"Modelo", "VARCHAR(50)"}, {"Chasis", "VARCHAR(50)"}, {"Color", "VARCHAR(20)"},
            {"Descripcion", "MEMO"}, {"Reparacion", "MEMO"}, {"Nombre", "VARCHAR(150)"},
            {"CIF", "VARCHAR(50)"}, {"Direccion", "VARCHAR(150)"}, {"Poblacion", "VARCHAR(50)"},
            {"Provincia", "VARCHAR(50)"}, {"CPostal", "VARCHAR(10)"}, {"Telefono", "VARCHAR(50)"},
            {"EMail", "VARCHAR(50)"}, {"Tecnico", "VARCHAR(100)"}, {"Nota", "MEMO"},
            {"Fecha", "VARCHAR(8)"}, {"Hora", "VARCHAR(4)"}, {"Duracion", "LONG"},
            {"Motivo", "VARCHAR(100)"}})));
        return t;
    }();
    return tablas;
}

// A table can appear here several times, and combina joins the parts in this order. GralFact gains
// Vendedor, NivelPrec, IvaFijado, REqFijado, TDescAbs, ImpTDescAbs, Sello and CodFacturarA, while
// a transfer header gains Sello alone.
const Tablas& Ano_Anadidas()
{
    static const Tablas tablas = [] {
        Tablas t;
        for (const QString& tipo : Tipos_Sin_Traspasos()) {
            QList<Columna> cols = columnas({{"Vendedor", "VARCHAR(100)"}, {"NivelPrec", "INT"}});
            // Repair headers go without IvaFijado and REqFijado; SQL that names them for every
            // type would fail on GralReps.
            if (tipo != QLatin1String("Reps"))
                cols += columnas({{"IvaFijado", "SINGLE"}, {"REqFijado", "SINGLE"}});
            cols += columnas({{"TDescAbs", "VARCHAR(50)"}, {"ImpTDescAbs", "FLOAT"}});
            t.append({QStringLiteral("Gral") + tipo, cols});
        }
        for (const QString& tipo : Tipos_Sin_Traspasos())
            t.append({QStringLiteral("Det") + tipo, columnas({{"NSerie", "VARCHAR(50)"}})});
        // 1 marks an invoice collection the day closing takes off.
        t.append({QStringLiteral("Movimientos"), columnas({{"Descuenta", "INT"}})});
        // The change stamp every save of a document writes (Universal::Sello_Nuevo).
        for (const QString& tipo : Tipos_Documento())
            t.append({QStringLiteral("Gral") + tipo, columnas({{"Sello", "LONG"}})});
        // The code of the customer a sale is billed to ("Facturar a"), beside its name.
        for (const QString& tipo : Tipos_Facturables())
            t.append({QStringLiteral("Gral") + tipo, columnas({{"CodFacturarA", "VARCHAR(50)"}})});
        return t;
    }();
    return tablas;
}

// The layout of a complete yearly file, with the added columns at the end of their tables. Both
// parts are reached through function calls, so they are built before they are joined.
const Tablas& Ano_Actual()
{
    static const Tablas tablas = combina(Ano_Creacion(), Ano_Anadidas());
    return tablas;
}

// Contadores has no series here; Ventas_Anadidas brings Serie to it. A row written before that
// column was added holds NULL in it, so queries on counters have to read NULL as an empty series.
const Tablas& Ventas_Base()
{
    static const Tablas tablas = {
        tabla("Arts", columnas({
            {"cint", "LONG"}, {"CBarras", "VARCHAR(30)"}, {"Concepto", "VARCHAR(100)"},
            {"Observaciones", "MEMO"}, {"Existencias", "FLOAT"}, {"E_Minimas", "FLOAT"},
            {"PVPMon1", "FLOAT"}, {"PVPMon2", "FLOAT"}, {"PUCMon1", "FLOAT"}, {"PUCMon2", "FLOAT"},
            {"PUCMon1Iva", "FLOAT"}, {"PUCMon2Iva", "FLOAT"}, {"CAlmacen", "LONG"},
            {"Marca", "VARCHAR(30)"}, {"Familia", "VARCHAR(30)"}, {"Proveedor", "VARCHAR(100)"}})),
        tabla("Clientes", columnas({
            {"Codigo", "VARCHAR(50)"}, {"Nombre", "VARCHAR(100)"}, {"Dni", "VARCHAR(25)"},
            {"Calle", "VARCHAR(100)"}, {"CPostal", "VARCHAR(10)"}, {"Población", "VARCHAR(30)"},
            {"Provincia", "VARCHAR(30)"}, {"Tfno1", "VARCHAR(15)"}, {"Tfno2", "VARCHAR(15)"},
            {"Movil", "VARCHAR(15)"}, {"Fax", "VARCHAR(15)"}, {"EMail", "VARCHAR(50)"},
            {"Datos Bancarios", "VARCHAR(255)"}, {"Observaciones", "MEMO"}, {"Vendedor", "VARCHAR(100)"}})),
        tabla("Proveedores", columnas({
            {"Proveedor", "VARCHAR(100)"}, {"Cif", "VARCHAR(20)"}, {"Dni", "VARCHAR(20)"},
            {"PContacto", "VARCHAR(100)"}, {"Calle", "VARCHAR(100)"}, {"Cpostal", "VARCHAR(10)"},
            {"Población", "VARCHAR(30)"}, {"Provincia", "VARCHAR(30)"}, {"Tfno1", "VARCHAR(15)"},
            {"Tfno2", "VARCHAR(15)"}, {"Movil", "VARCHAR(15)"}, {"Fax", "VARCHAR(15)"},
            {"EMail", "VARCHAR(50)"}, {"Datos Bancarios", "VARCHAR(255)"}, {"Observaciones", "VARCHAR(255)"},
            {"UCPtas", "FLOAT"}, {"UCEuros", "FLOAT"}, {"UCFecha", "DATE"}, {"Albaran", "VARCHAR(15)"}})),
        // The seller card binds its boxes to the fields by position: keep this order.
        tabla("Vendedores", columnas({
            {"Codigo", "VARCHAR(10)"}, {"Dni", "VARCHAR(25)"}, {"Nombre", "VARCHAR(100)"},
            {"Calle", "VARCHAR(100)"}, {"CPostal", "VARCHAR(10)"}, {"Población", "VARCHAR(30)"},
            {"Provincia", "VARCHAR(30)"}, {"Tfno1", "VARCHAR(15)"}, {"Tfno2", "VARCHAR(15)"},
            {"Movil", "VARCHAR(15)"}, {"Fax", "VARCHAR(15)"}, {"EMail", "VARCHAR(50)"},
            {"Datos Bancarios", "MEMO"}, {"Observaciones", "MEMO"}, {"Dto", "SINGLE"},
            {"UCPtas", "FLOAT"}, {"UCEuros", "FLOAT"}, {"UCFecha", "DATE"},
            {"DeudaPtas", "FLOAT"}, {"DeudaEuros", "FLOAT"}, {"DeudaFecha", "DATE"}})),
        tabla("Contadores", columnas({{"Nombre_Form", "VARCHAR(50)"}, {"Contador", "LONG"}})),
        tabla("familia", columnas({{"Nombre", "VARCHAR(50)"}})),
        tabla("marca", columnas({{"Nombre", "VARCHAR(50)"}})),
        tabla("MObra", columnas({
            {"ID", "LONG"}, {"Nombre", "VARCHAR(100)"}, {"PVP1Hora", "FLOAT"}, {"PVP2Hora", "FLOAT"},
            {"PVP1HoraIva", "FLOAT"}, {"PVP2HoraIva", "FLOAT"}})),
    };
    return tablas;
}

// Every table named here is in Ventas_Base, so combina extends it and appends no new one. The
// additions fall after the base columns: Vendedores has 21 of them, so Perfil becomes the 22nd and
// the positions the seller card relies on do not shift.
const Tablas& Ventas_Anadidas()
{
    static const Tablas tablas = {
        tabla("Arts", columnas({
            {"Rebu", "VARCHAR(1)"}, {"e_maximas", "SINGLE"}, {"Ruta", "VARCHAR(100)"},
            {"Referencia", "VARCHAR(30)"}, {"Especifica", "INT"}, {"PVPTickets1", "SINGLE"},
            {"PVPTickets2", "SINGLE"}, {"Rebajar", "INT"}, {"NivelPrec", "INT"},
            {"ImpVenta", "VARCHAR(25)"}, {"ImpCompra", "VARCHAR(25)"}, {"EsCompuesto", "INT"},
            {"TipoPreciosC", "INT"}, {"TipoConceptosC", "INT"}, {"UdsOrigen", "FLOAT"},
            {"PRebaja", "SINGLE"}, {"UMedida", "VARCHAR(50)"}, {"Medida", "VARCHAR(50)"},
            {"F_Act", "VARCHAR(14)"}, {"F_Stock", "VARCHAR(14)"}, {"Stock_PS", "FLOAT"}})),
        tabla("Clientes", columnas({
            {"Descuento", "SINGLE"}, {"Iva_Incluido", "INT"}, {"Saldo", "SINGLE"}, {"REq", "INT"},
            {"CCC", "VARCHAR(40)"}, {"Fidelizacion", "SINGLE"}, {"NivelPrec", "INT"},
            {"FNac", "VARCHAR(8)"}, {"FAlta", "VARCHAR(8)"}, {"FacturarA", "VARCHAR(100)"},
            {"CodFacturarA", "VARCHAR(50)"}})),
        tabla("Proveedores", columnas({{"Codigo", "VARCHAR(50)"}, {"REq", "INT"}})),
        tabla("Vendedores", columnas({{"Perfil", "VARCHAR(30)"}, {"Password", "VARCHAR(30)"}})),
        tabla("Contadores", columnas({{"Serie", "VARCHAR(30)"}})),
        tabla("familia", columnas({{"Ruta", "VARCHAR(100)"}})),
    };
    return tablas;
}

// Tables with no counterpart in Ventas_Base. Ventas_Actual appends them without merging, so a name
// that repeats a base table would be listed twice and its second CREATE TABLE would fail; columns
// for a base table belong in Ventas_Anadidas.
const Tablas& Ventas_Creadas()
{
    static const Tablas tablas = {
        tabla("Series", columnas({{"Serie", "VARCHAR(30)"}, {"Defecto", "INT"}, {"Imprimir", "INT"}})),
        tabla("Impuestos", columnas({
            {"Serie", "VARCHAR(30)"}, {"nomImp1", "VARCHAR(50)"}, {"Tipo1", "SINGLE"},
            {"nomImp2", "VARCHAR(50)"}, {"Tipo2", "SINGLE"}, {"Retencion", "SINGLE"},
            {"Tipo1C", "SINGLE"}, {"Tipo2C", "SINGLE"}, {"NombreRet", "VARCHAR(50)"}})),
        tabla("Bancos", columnas({{"Nombre", "VARCHAR(50)"}})),
        tabla("FPago", columnas({{"Nombre", "VARCHAR(50)"}, {"Banco", "VARCHAR(50)"}, {"Comision", "SINGLE"}})),
        tabla("Aperturas", columnas({{"Login", "VARCHAR(100)"}, {"Fecha", "VARCHAR(12)"}, {"Tipo", "INT"}})),
        tabla("ArtsExt", columnas({
            {"cint", "LONG"}, {"cbarras", "VARCHAR(30)"}, {"concepto", "VARCHAR(100)"},
            {"Observaciones", "MEMO"}, {"Existencias", "FLOAT"}, {"E_Minimas", "FLOAT"},
            {"PVPMon1", "FLOAT"}, {"PVPMon2", "FLOAT"}, {"PUCMon1", "FLOAT"}, {"PUCMon2", "FLOAT"},
            {"PUCMon1Iva", "FLOAT"}, {"PUCMon2Iva", "FLOAT"}, {"UltCambioPrecio", "VARCHAR(50)"},
            {"CAlmacen", "INT"}, {"marca", "VARCHAR(30)"}, {"familia", "VARCHAR(30)"},
            {"proveedor", "VARCHAR(100)"}, {"conceptoorden", "VARCHAR(20)"}, {"e_maximas", "FLOAT"},
            {"Ruta", "VARCHAR(100)"}, {"Referencia", "VARCHAR(30)"}, {"Especifica", "LONG"},
            {"PVPTickets1", "FLOAT"}, {"PVPTickets2", "FLOAT"}, {"Rebajar", "LONG"},
            {"NivelPrec", "LONG"}, {"ImpVenta", "VARCHAR(25)"}, {"ImpCompra", "VARCHAR(25)"}})),
        tabla("Imagenes", columnas({
            {"Formulario", "VARCHAR(50)"}, {"Codigo", "VARCHAR(30)"}, {"Ruta", "VARCHAR(255)"},
            {"Anotacion", "VARCHAR(255)"}})),
        tabla("TDescAbs", columnas({{"Nombre", "VARCHAR(50)"}})),
        tabla("Nombres_Imp", columnas({{"Nombre", "VARCHAR(30)"}, {"Indice", "INT"}})),
        tabla("Tasas_Imp", columnas({
            {"Tasa1", "SINGLE"}, {"Tasa2", "SINGLE"}, {"PVentas", "INT"}, {"PCompras", "INT"}})),
        tabla("CArts", columnas({
            {"cint", "LONG"}, {"CBarras", "VARCHAR(30)"}, {"Concepto", "VARCHAR(100)"}, {"Uds", "SINGLE"},
            {"Ponderacion", "FLOAT"}})),
        tabla("Tiendas", columnas({{"Codigo", "INT"}, {"Nombre", "VARCHAR(30)"}, {"TiendaAct", "INT"}})),
        tabla("Tiendas_Stock", columnas({
            {"CBarras", "VARCHAR(30)"}, {"codTienda", "INT"}, {"Existencias", "FLOAT"}})),
        tabla("Avisa_Caducidades", columnas({
            {"FRevision", "VARCHAR(8)"}, {"Lote", "VARCHAR(50)"}, {"Uds", "FLOAT"}, {"IDProd", "INT"},
            {"Documento", "VARCHAR(50)"}, {"Numero", "LONG"}, {"Serie", "VARCHAR(30)"}, {"Ano", "INT"}})),
        // The units of a lot a purchase's returns take off that lot's notices (sales/Avisos_Caducidad.h).
        tabla("Avisa_Devoluciones", columnas({
            {"Lote", "VARCHAR(50)"}, {"Uds", "FLOAT"}, {"IDProd", "INT"}, {"Documento", "VARCHAR(50)"},
            {"Numero", "LONG"}, {"Serie", "VARCHAR(30)"}, {"Ano", "INT"}})),
        // What each day sold and took, by document (sales/Cobros_Registro.h), and which sale
        // documents were passed into which.
        tabla("Cobros", columnas({
            {"Fecha", "VARCHAR(8)"}, {"Hora", "VARCHAR(5)"}, {"Ano", "INT"}, {"Tipo", "VARCHAR(10)"},
            {"Numero", "LONG"}, {"Serie", "VARCHAR(30)"}, {"Cliente", "VARCHAR(100)"}, {"Forma", "VARCHAR(50)"},
            {"Banco", "VARCHAR(50)"}, {"Clase", "INT"}, {"Cobrado", "INT"}, {"Efectivo", "INT"}, {"Vale", "INT"},
            {"Centimos", "LONG"}, {"Centimos2", "LONG"}})),
        // Which document redeemed each voucher (sales/Vales_Canje.h), so that deleting it frees it.
        tabla("Vales_Canjes", columnas({{"Ano", "INT"}, {"ID", "LONG"}, {"Documento", "VARCHAR(50)"}})),
        // What a deleted sale held (its lines and rates), for the days that counted it.
        tabla("Cobros_Borrados", columnas({
            {"Ano", "INT"}, {"Tipo", "VARCHAR(10)"}, {"Numero", "LONG"}, {"Serie", "VARCHAR(30)"}, {"Datos", "MEMO"}})),
        // What each day sold of a document changed on a later day (sales/Cobros_Lineas.h).
        tabla("Cobros_Lineas", columnas({
            {"Fecha", "VARCHAR(8)"}, {"Ano", "INT"}, {"Tipo", "VARCHAR(10)"}, {"Numero", "LONG"},
            {"Serie", "VARCHAR(30)"}, {"Datos", "MEMO"}})),
        // The codes customers left (deleted, or given a new code), the name each bore there and
        // the code it took ("" deleted): masters/Cliente_Elegido.h.
        tabla("Clientes_Bajas", columnas({{"Codigo", "VARCHAR(50)"}, {"Nombre", "VARCHAR(100)"}, {"Codigo_Nuevo", "VARCHAR(50)"}})),
        tabla("Cobros_Pasos", columnas({
            {"Ano", "INT"}, {"Tipo", "VARCHAR(10)"}, {"Numero", "LONG"}, {"Serie", "VARCHAR(30)"},
            {"Ano_Destino", "INT"}, {"Tipo_Destino", "VARCHAR(10)"}, {"Numero_Destino", "LONG"},
            {"Serie_Destino", "VARCHAR(30)"}})),
    };
    return tablas;
}

const Tablas& Ventas_Actual()
{
    static const Tablas tablas = combina(Ventas_Base(), Ventas_Anadidas()) + Ventas_Creadas();
    return tablas;
}

// This Aperturas is not the one of Ventas_Creadas: it has Usuario instead of Login, Fecha is 14
// characters long instead of 12, and there is no Tipo. The two share a name and so cannot live in
// one database.
const Tablas& Cajon()
{
    static const Tablas tablas = {
        tabla("Aperturas", columnas({{"Usuario", "VARCHAR(100)"}, {"Fecha", "VARCHAR(14)"}}))};
    return tablas;
}

const Tablas& NivelesP()
{
    // The second article catalogue keeps its levels apart: the two count internal numbers apart.
    static const Tablas tablas = {
        tabla("NivelesP", columnas({{"CInt", "LONG"}, {"Nivel", "INT"}, {"PBase", "SINGLE"}, {"PBaseImp", "SINGLE"}})),
        tabla("NivelesPExt", columnas({{"CInt", "LONG"}, {"Nivel", "INT"}, {"PBase", "SINGLE"}, {"PBaseImp", "SINGLE"}}))};
    return tablas;
}

const Tablas& CPostal()
{
    static const Tablas tablas = {tabla("CPostal", columnas({
        {"Codigo", "CHAR(15)"}, {"Población", "VARCHAR(50)"}, {"Provincia", "VARCHAR(50)"}}))};
    return tablas;
}

const Tablas& Aparatos()
{
    static const Tablas tablas = {tabla("Aparatos", columnas({
        {"NSerie", "VARCHAR(50)"}, {"Marca", "VARCHAR(50)"}, {"Modelo", "VARCHAR(50)"},
        {"Tipo", "VARCHAR(50)"}, {"Cliente", "VARCHAR(150)"}}))};
    return tablas;
}

// Gives the first entry of the name, which is enough for merged lists such as Ano_Actual but not
// for Ano_Anadidas, where names repeat. The pointer leads into `tablas`: keep the list alive while
// it is used, and do not pass a temporary one.
const Tabla* Busca(const Tablas& tablas, const QString& nombre)
{
    for (const Tabla& t : tablas)
        if (t.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// CPostal gives "Create Table CPostal (Codigo CHAR(15), Población VARCHAR(50), Provincia
// VARCHAR(50))". There is no IF NOT EXISTS, so the statement fails on a table that exists, and an
// empty column list would give invalid SQL.
QString Sentencia_Creacion(const Tabla& t)
{
    QStringList cols;
    for (const Columna& c : t.columnas)
        cols << nombreSql(c.nombre) + u' ' + c.tipo;
    return QStringLiteral("Create Table ") + nombreSql(t.nombre) + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
        + u')';
}

// One column per statement, as SQLite's ALTER TABLE takes just one: "ALTER TABLE GralFact ADD
// COLUMN Sello LONG". Rows already there read NULL in the new column, as no default is given.
// Adding a column that exists is an error, so the caller has to check first.
QString Sentencia_Anade(const QString& tabla, const Columna& c)
{
    return QStringLiteral("ALTER TABLE ") + nombreSql(tabla) + QStringLiteral(" ADD COLUMN ") + nombreSql(c.nombre)
        + u' ' + c.tipo;
}

// Stops at the first failure and opens no transaction itself: the tables made until then stay
// unless the caller runs it inside one and rolls back.
bool Crea_Tablas(platform::Database& db, const Tablas& tablas)
{
    for (const Tabla& t : tablas)
        if (!db.execute(Sentencia_Creacion(t)))
            return false;
    return true;
}

namespace {

// Leaves `unico` at its default. The order of `cols` is kept and decides which searches the index
// serves, the first column leading.
Indice indiceEsquema(const char* tabla, std::initializer_list<const char*> cols)
{
    Indice i{QString::fromUtf8(tabla), {}};
    for (const char* c : cols)
        i.columnas << QString::fromUtf8(c);
    return i;
}

} // namespace

// Names an index by its content: IX_GralFact_Numero_Serie, or UX_Movimientos_ID when unique.
// Crea_Indices takes an index for done by this name, so changing its columns or uniqueness gives a
// new name and a new index, while the old one stays in the file.
QString Indice::nombre() const
{
    return (unico ? QStringLiteral("UX_") : QStringLiteral("IX_")) + tabla + u'_' + columnas.join(u'_');
}

const Indices& Indices_Ano()
{
    static const Indices indices = [] {
        Indices t;
        // Numero leads so that a search by number can use the index even where Serie is wrapped in
        // COALESCE, as in Documentos_Sin_Efectos, which an index on the bare column cannot serve.
        for (const QString& prefijo : {QStringLiteral("Gral"), QStringLiteral("Det"), QStringLiteral("Obra")})
            for (const QString& tipo : Tipos_Documento())
                t.append({prefijo + tipo, {QStringLiteral("Numero"), QStringLiteral("Serie")}});
        // Movimientos gets a plain index on ID here and the unique one at the end. Their prefixes
        // IX_ and UX_ keep the names apart, so a file whose IDs still repeat has the plain one to
        // search by.
        t += {indiceEsquema("Recibos", {"Numero"}), indiceEsquema("Vales", {"Numero"}), indiceEsquema("Movimientos", {"Numero"}),
              indiceEsquema("Movimientos", {"ID"}), indiceEsquema("NumCierres", {"NumCierre"}), indiceEsquema("NumCierres", {"Fecha"}),
              indiceEsquema("Cierre", {"Fecha"}), indiceEsquema("Saldo", {"Fecha"}), indiceEsquema("Entregas_Saldo", {"Nombre"}),
              indiceEsquema("Cita", {"Fecha"})};
        // The lots of an article read its purchase and sale lines by code.
        for (const char* tipo : {"ACompra", "Compras", "Ticket", "Alb", "Fact"})
            t.append({QStringLiteral("Det") + QLatin1String(tipo), {QStringLiteral("CBarras")}});
        // The buyers of an article in the statistics, its movements and its price history read
        // its lines by concept.
        for (const char* tipo : {"Ticket", "Fact", "Alb", "Compras", "Reps", "ACompra"})
            t.append({QStringLiteral("Det") + QLatin1String(tipo), {QStringLiteral("Concepto")}});
        // The repair history looks headers up by serial number.
        for (const char* tabla : {"GralFact", "GralAlb", "GralReps", "GralPres"})
            t.append(indiceEsquema(tabla, {"NSerie"}));
        // An article's movements look for the documents a header was passed on into by its link.
        for (const char* tipo : {"Alb", "Reps", "Fact", "ACompra", "Compras", "Ticket", "Pres"})
            t.append({QStringLiteral("Gral") + QLatin1String(tipo), {QStringLiteral("Envio")}});
        // Closings, reports and searches read documents, movements and vouchers by date range,
        // and a customer's documents by name.
        for (const QString& tipo : Tipos_Documento())
            t.append({QStringLiteral("Gral") + tipo, {QStringLiteral("Fecha")}});
        for (const QString& tipo : Tipos_Sin_Traspasos())
            t.append({QStringLiteral("Gral") + tipo, {QStringLiteral("Cliente")}});
        t += {indiceEsquema("Movimientos", {"Fecha"}), indiceEsquema("Vales", {"Fecha"}),
              indiceEsquema("Recibos", {"Expedicion"})};
        // Last: an old file's repeated IDs are renumbered before it (Completa_Bases_Anuales).
        Indice id = indiceEsquema("Movimientos", {"ID"});
        // Repeated IDs make this CREATE fail and Crea_Indices give false; being last, it holds up
        // no other index.
        id.unico = true;
        t.append(id);
        return t;
    }();
    return indices;
}

// Contadores is indexed by form and series, the pair a counter is looked up by, but this does not
// stop several rows for one pair; Documentos_Sin_Efectos takes the highest with MAX when
// "Ventas.mdb" is restored. Indexes on added columns, such as Referencia of Arts, wait until the
// column is there.
const Indices& Indices_Ventas()
{
    static const Indices indices = {
        indiceEsquema("Arts", {"CBarras"}),
        indiceEsquema("Arts", {"cint"}),
        indiceEsquema("Arts", {"Referencia"}),
        indiceEsquema("Arts", {"Concepto"}),
        indiceEsquema("Clientes", {"Codigo"}),
        indiceEsquema("Clientes", {"Nombre"}),
        indiceEsquema("Proveedores", {"Codigo"}),
        indiceEsquema("Proveedores", {"Proveedor"}),
        indiceEsquema("Vendedores", {"Nombre"}),
        indiceEsquema("Vendedores", {"Codigo"}),
        indiceEsquema("Contadores", {"Nombre_Form", "Serie"}),
        indiceEsquema("Tiendas_Stock", {"CBarras", "codTienda"}),
        indiceEsquema("CArts", {"cint"}),
        indiceEsquema("Imagenes", {"Codigo"}),
        indiceEsquema("ArtsExt", {"cbarras"}),
        indiceEsquema("ArtsExt", {"cint"}),
        indiceEsquema("ArtsExt", {"Referencia"}),
        indiceEsquema("Series", {"Serie"}),
        indiceEsquema("Impuestos", {"Serie"}),
        indiceEsquema("Avisa_Caducidades", {"IDProd"}),
        indiceEsquema("Avisa_Devoluciones", {"IDProd"}),
        indiceEsquema("Aperturas", {"Fecha"}),
        indiceEsquema("Cobros", {"Fecha"}),
        indiceEsquema("Cobros", {"Numero", "Serie"}),
        indiceEsquema("Cobros_Lineas", {"Fecha"}),
        indiceEsquema("Cobros_Lineas", {"Numero", "Serie"}),
        indiceEsquema("Cobros_Pasos", {"Numero", "Serie"}),
        indiceEsquema("Cobros_Pasos", {"Numero_Destino", "Serie_Destino"}),
    };
    return indices;
}

// The name IX_Aperturas_Fecha also comes out of Indices_Ventas; index names have to be unique
// within one database, and these are two.
const Indices& Indices_Cajon()
{
    static const Indices indices = {indiceEsquema("Aperturas", {"Fecha"})};
    return indices;
}

// With CInt leading, one index serves both the search for all the levels of an article and for a
// single level.
const Indices& Indices_NivelesP()
{
    static const Indices indices = {indiceEsquema("NivelesP", {"CInt", "Nivel"}),
                                    indiceEsquema("NivelesPExt", {"CInt", "Nivel"})};
    return indices;
}

const Indices& Indices_CPostal()
{
    static const Indices indices = {indiceEsquema("CPostal", {"Codigo"})};
    return indices;
}

const Indices& Indices_Aparatos()
{
    static const Indices indices = {indiceEsquema("Aparatos", {"NSerie"})};
    return indices;
}

// The unique entry of Indices_Ano gives "CREATE UNIQUE INDEX IF NOT EXISTS UX_Movimientos_ID ON
// Movimientos (ID)". IF NOT EXISTS goes by the index name and does not compare columns.
QString Sentencia_Indice(const Indice& i)
{
    QStringList cols;
    for (const QString& c : i.columnas)
        cols << nombreSql(c);
    return (i.unico ? QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") : QStringLiteral("CREATE INDEX IF NOT EXISTS "))
        + nombreSql(i.nombre()) + QStringLiteral(" ON ")
        + nombreSql(i.tabla) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
}

// Can be run again on the same file: indexes found by name are passed over and the rest are made.
// An index whose table or columns are missing is skipped without an error, so true does not mean
// that all exist; a later call makes it once the columns are there. On false, indexes already made
// stay unless the caller's transaction undoes them.
bool Crea_Indices(platform::Database& db, const Indices& indices)
{
    // What the main file holds, read once: the indexes, then the columns of the tables that lack one.
    QSet<QString> hechos;
    {
        // The inner block ends this query before the first CREATE INDEX changes the schema it
        // reads. Names are lowered on both sides because SQLite ignores their letter case.
        auto q = db.prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index'"));
        if (!q)
            return false;
        while (q->next())
            hechos.insert(q->text(0).toLower());
        if (q->lastErrorKind() != platform::DbError::None)
            return false;
    }
    // GralFact alone has five indexes: its columns are read for the first one missing and kept for
    // the others.
    QHash<QString, QSet<QString>> columnasDe;
    std::unique_ptr<platform::Query> columnas;
    for (const Indice& i : indices) {
        if (hechos.contains(i.nombre().toLower()))
            continue;
        const QString tabla = i.tabla.toLower();
        if (!columnasDe.contains(tabla)) {
            if (!columnas)
                columnas = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?, 'main')"));
            if (!columnas || !columnas->bind({i.tabla}))
                return false;
            // operator[] stores the entry even when no row comes back, so a missing table is
            // looked up once and remembered as an empty set.
            QSet<QString>& hay = columnasDe[tabla];
            while (columnas->next())
                hay.insert(columnas->text(0).toLower());
        }
        const QSet<QString>& hay = columnasDe[tabla];
        // No columns means no such table. With Contadores still lacking Serie, its index on
        // Nombre_Form and Serie is left for a later call.
        bool completa = !hay.isEmpty();
        for (const QString& c : i.columnas)
            completa = completa && hay.contains(c.toLower());
        if (completa && !db.execute(Sentencia_Indice(i)))
            return false;
    }
    return true;
}

} // namespace Esquema
