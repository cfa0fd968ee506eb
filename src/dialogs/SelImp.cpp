/*
 * Describes the printable lists as tick boxes that bring one or more columns, then turns ticks and
 * record keys into rows of cell text. Descripcion_Lista gives the description, Lee_Marcas and
 * Graba_Marcas keep the ticks in a settings file, and Columnas_Elegidas picks the columns.
 * Registros reads one record per key for those columns, and Lineas_Fila gives the row's height in
 * text lines. Position ties it together: mark k belongs to box k and line k + 1 of the file, so
 * moving a box changes what saved files mean.
 */
#include "dialogs/SelImp.h"

#include <QRegularExpression>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/listado.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"

namespace SelImp {

namespace {

constexpr double kMargenesCelda = 150;   // a list cell's text keeps 75 twips from each border

// Titles and field names can hold accented letters (Población), so they are read as UTF-8; read as
// Latin-1 the field name would not match and the cell would come out empty.
Columna columnaTexto(const char* titulo, double ancho, const char* campo)
{
    return {QString::fromUtf8(titulo), ancho, QString::fromUtf8(campo), Forma::Texto};
}

Columna columnaNumero(const char* titulo, double ancho, const QString& campo, Forma forma = Forma::Numero)
{
    return {QString::fromUtf8(titulo), ancho, campo, forma};
}

Casilla casillaLista(const char* titulo, std::vector<Columna> columnas)
{
    return {QString::fromUtf8(titulo), std::move(columnas)};
}

// The boxes of the supplier, customer and seller windows: box 0 is each one's own, boxes 1 to 10
// are shared.
std::vector<Casilla> casillasPersonas(Casilla primera, const Columna& identificacion)
{
    return {
        std::move(primera),
        casillaLista("N.i.F. / C.I.F.", {identificacion}),
        casillaLista("Calle", {columnaTexto("Calle", 3500, "Calle")}),
        casillaLista("Población", {columnaTexto("Población", 2000, "Población")}),
        casillaLista("Provincia", {columnaTexto("Provincia", 2000, "Provincia")}),
        casillaLista("C. Postal", {columnaTexto("CPostal", 1500, "CPostal")}),
        casillaLista("Tfno. 1", {columnaTexto("Tfno1", 2000, "Tfno1")}),
        casillaLista("Tfno. 2", {columnaTexto("Tfno2", 2000, "Tfno2")}),
        casillaLista("Móvil", {columnaTexto("Movil", 2000, "Movil")}),
        casillaLista("Fax", {columnaTexto("Fax", 2000, "Fax")}),
        casillaLista("E. mail", {columnaTexto("EMail", 2000, "EMail")}),
    };
}

// A list's window: its title, the settings file of its ticks, the table it prints and the key
// its grid holds.
Descripcion descripcionLista(const QString& titulo, const char* fichero, const QString& tabla, const char* clave)
{
    Descripcion d;
    d.Titulo_Ventana = titulo;
    d.Etiqueta = QStringLiteral("Seleccione los campos que desea imprimir:");
    d.Fichero = QString::fromLatin1(fichero);
    d.Tabla = tabla;
    d.Clave = QString::fromLatin1(clave);
    return d;
}

// With currency 1 the fields are PVPMon1, PVPTickets1, PUCMon1 and PUCMon1Iva; a Moneda_Activa
// other than "1", empty included, gives the same names with 2. Both article tables share these
// boxes and one tick file.
Descripcion descripcionArticulos(const QString& tabla)
{
    // Prices and costs of the active currency.
    const QString m = Basico::Moneda_Activa == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    Descripcion d =
        descripcionLista(QStringLiteral("Impresión Artículos"), "SelImpArts.Ini", tabla, "CInt");
    d.Clave_Numerica = true;
    d.Casillas = {
        casillaLista("Código", {columnaTexto("Código", 2000, "CBarras")}),
        casillaLista("Concepto", {columnaTexto("Concepto", 3500, "Concepto")}),
        casillaLista("Marca", {columnaTexto("Marca", 2000, "Marca")}),
        casillaLista("Familia", {columnaTexto("Familia", 2000, "Familia")}),
        casillaLista("Proveedor", {columnaTexto("Proveedor", 3000, "Proveedor")}),
        casillaLista("Base PVP", {columnaNumero("PVP", 1500, QStringLiteral("PVPMon") + m)}),
        casillaLista("Base PVP + Imp. ", {columnaNumero("PVP+Imp.", 1500, QStringLiteral("PVPTickets") + m, Forma::Importe)}),
        casillaLista("Base Precio Coste", {columnaNumero("P.Coste", 1500, QStringLiteral("PUCMon") + m)}),
        casillaLista("Base Precio Coste + Imp. ", {columnaNumero("P.Coste+Imp", 1500, QStringLiteral("PUCMon%1Iva").arg(m))}),
        casillaLista("Existencias", {columnaNumero("Exist.", 1000, QStringLiteral("Existencias"))}),
        casillaLista("Existencias Mínimas", {columnaNumero("Mín.", 1000, QStringLiteral("E_Minimas"))}),
    };
    return d;
}

Descripcion descripcionProveedores()
{
    Descripcion d = descripcionLista(QStringLiteral("Impresión de Proveedores"), "SelImpProvs.Ini",
                                     QStringLiteral("Proveedores"), "Proveedor");
    d.Casillas = casillasPersonas(casillaLista("Nombre", {columnaTexto("Nombre", 3500, "Proveedor")}),
                                  columnaTexto("Cif/Nif", 1500, "Cif"));
    return d;
}

// Customers and sellers share the window, its boxes and its settings file.
Descripcion descripcionPersonas(const QString& tabla, bool conCodigo)
{
    Descripcion d = descripcionLista(tabla == QLatin1String("Vendedores") ? QStringLiteral("Impresión de Vendedores")
                                                                          : QStringLiteral("Impresión de Clientes"),
                                     "SelImpClis.Ini", tabla, "Codigo");
    d.EMail_Limpio = true;
    const Columna nombre = columnaTexto("Nombre", 3500, "Nombre");
    // With or without the code this stays one box, so the marks of the boxes after it keep their
    // positions in the shared settings file.
    Casilla primera = conCodigo ? casillaLista("Código y nombre", {columnaTexto("Código", 1200, "Codigo"), nombre})
                                : casillaLista("Nombre", {nombre});
    d.Casillas = casillasPersonas(std::move(primera), columnaTexto("Dni", 1500, "Dni"));
    return d;
}

// A field the record lacks, or one holding Null, gives an empty cell instead of stopping the row.
QString textoCeldaRegistro(const platform::Recordset& rs, const Columna& columna)
{
    if (!rs.hasField(columna.Campo) || rs.isNull(columna.Campo))
        return QString();
    switch (columna.Forma_Celda) {
    case Forma::Texto:
        return rs.text(columna.Campo);
    case Forma::Numero:
        // Fifteen significant digits hide binary residue: 0.1 + 0.2 is written 0.3, not
        // 0.30000000000000004.
        return QString::number(rs.number(columna.Campo), 'g', 15);
    case Forma::Importe:
        return Basico::Importe_SQL(rs.number(columna.Campo));
    }
    return QString();
}

} // namespace

Descripcion Descripcion_Lista(Lista lista)
{
    switch (lista) {
    case Lista::Articulos:
        return descripcionArticulos(QStringLiteral("Arts"));
    case Lista::Catalogo:
        return descripcionArticulos(QStringLiteral("ArtsExt"));
    case Lista::Proveedores:
        return descripcionProveedores();
    case Lista::Clientes:
        return descripcionPersonas(QStringLiteral("Clientes"), ConfGral::Usa_Codigo_Cliente());
    case Lista::Vendedores:
        return descripcionPersonas(QStringLiteral("Vendedores"), true);
    }
    return {};
}

Marcas Lee_Marcas(const QString& Fichero)
{
    Marcas marcas{};
    if (!platform::fileExists(Fichero)) {
        // The first use stores every box ticked and then reads that file back; if it cannot be
        // read, the marks returned are all 0.
        Marcas todas;
        todas.fill(1);
        Graba_Marcas(Fichero, todas);
    }
    const auto lineas = platform::readLines(Fichero);
    if (!lineas)
        return marcas;
    static const QRegularExpression conNumero(QStringLiteral("^[ \\t]*[+-]?(\\d|\\.\\d)"));
    // The last number read carries over to lines without one and past the end of the file: lines
    // "1", "x", "0" give 1, 1, 0 and then 0 for the remaining boxes.
    double ultimo = 0;
    for (int k = 0; k < kCasillas; ++k) {
        if (k < lineas->size() && conNumero.match(lineas->at(k)).hasMatch())
            ultimo = platform::textValue(lineas->at(k));
        // A mark is 0, 1 or 2; another number, such as 3 or 0.5, counts as 0.
        marcas[k] = ultimo == 0 || ultimo == 1 || ultimo == 2 ? int(ultimo) : 0;
    }
    return marcas;
}

bool Graba_Marcas(const QString& Fichero, const Marcas& marcas)
{
    QStringList lineas;
    for (int m : marcas)
        lineas << platform::settingsNumber(m);
    return platform::writeLines(Fichero, lineas);
}

// Columns follow box order, then their order within the box: for customers with code, marks of 1
// on boxes 0 and 4 give Código, Nombre, Provincia.
std::vector<Columna> Columnas_Elegidas(const Descripcion& descripcion, const Marcas& marcas)
{
    std::vector<Columna> columnas;
    for (int k = 0; k < kCasillas && k < int(descripcion.Casillas.size()); ++k) {
        // A mark of 2 survives in the file but brings no columns, just like 0.
        if (marcas[k] != 1)
            continue;
        for (const Columna& c : descripcion.Casillas[k].Columnas)
            columnas.push_back(c);
    }
    return columnas;
}

// The database is opened once here and reused by each Celdas call; a failed opening shows there as
// nullopt.
Registros::Registros(const Descripcion& descripcion)
    : m_descripcion(descripcion)
    , m_db(Basico::abreVentas())
{
}

Registros::~Registros() = default;

// Cells come back in the order of columnas, which Lineas_Fila relies on to pair each text with its
// width. When several rows share the key, the one with the lowest rowid is taken.
std::optional<QStringList> Registros::Celdas(const QString& clave, const std::vector<Columna>& columnas)
{
    if (!m_db)
        return std::nullopt;
    QVariant valor = clave;
    if (m_descripcion.Clave_Numerica) {
        bool ok = false;
        // The key " 12 " becomes 12; "12a", an empty key or a number beyond 64 bits gives nullopt.
        valor = clave.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;   // no article has such an internal code
    }
    // Table and key come from the window's description, never from the user.
    const auto rs = m_db->openRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(m_descripcion.Tabla, m_descripcion.Clave),
        {valor});
    if (!rs || rs->eof())
        return std::nullopt;
    QStringList celdas;
    for (const Columna& c : columnas)
        celdas << textoCeldaRegistro(*rs, c);
    return celdas;
}

// The row is as high as its tallest cell and at least one line. A column 3500 twips wide leaves
// 3350 for wrapping its text.
int Lineas_Fila(const QStringList& celdas, const std::vector<Columna>& columnas, const Maquetacion::Medida& TW)
{
    int lineas = 1;
    for (int k = 0; k < int(columnas.size()) && k < celdas.size(); ++k) {
        // Empty cells and numeric text count as one line without being measured, whatever the
        // column's width; a postcode made of digits is among them.
        if (!celdas[k].isEmpty() && !Basico::Es_Numerico(celdas[k]))
            lineas = qMax(lineas, Maquetacion::Cuenta_Lineas(celdas[k], columnas[k].Ancho - kMargenesCelda, TW));
    }
    return lineas;
}

} // namespace SelImp
