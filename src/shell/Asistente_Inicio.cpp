/*
 * Supplies the start-up assistant with its data: the documents and buttons a profile allows, the
 * customer or supplier names for a document code, whether to show at start, and the distributor's
 * name and web pages. Permissions are worked out from the profile passed in, not from the current
 * seller. The settings come from two places: Asistente.ini in the data folder and EnlaceD.ini
 * beside the program.
 */
#include "shell/Asistente_Inicio.h"

#include <QUrl>

#include "foundation/fabricante.h"
#include "foundation/rutas.h"
#include "masters/Vendedores.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Asistente {

namespace {

const QString kAsistenteIni = QStringLiteral("Asistente.ini");

} // namespace

Lista_Documentos Documentos(const QString& perfil)
{
    Lista_Documentos l;
    const bool ventas = Vendedores::Tiene_Permiso(perfil, Vendedores::Ventas);
    const bool compras = Vendedores::Tiene_Permiso(perfil, Vendedores::Compras);
    if (ventas) {
        l.textos << QStringLiteral("Ticket o Factura Simplificada") << QStringLiteral("Factura")
                 << QStringLiteral("Albarán o nota de entrega") << QStringLiteral("Presupuesto");
        // Index 0 is the ticket, the first text added, so it is preselected whenever the profile
        // may sell.
        l.seleccionado = 0;
        l.textos << QStringLiteral("Recibo");
        // The separator is added only when a purchase group follows the sales group.
        if (compras)
            l.textos << Separador;
    }
    if (compras) {
        l.textos << QStringLiteral("Pedido") << QStringLiteral("Albarán de compra") << QStringLiteral("Factura de compra");
        // With purchases alone the list holds three texts, so the index is 3 - 1 = 2, "Factura de
        // compra".
        if (!ventas)
            l.seleccionado = static_cast<int>(l.textos.size()) - 1;
    }
    return l;
}

// Codes are compared with letter case; one that is not named here, even an unknown one, gives 1.
int Corrector(const QString& codigo)
{
    if (codigo == QLatin1String("Pres") || codigo == QLatin1String("Ped"))
        return 0;
    if (codigo == QLatin1String("ACompra") || codigo == QLatin1String("Compras"))
        return -1;
    return 1;
}

bool Lista_Proveedores(const QString& codigo)
{
    return codigo == QLatin1String("Ped") || codigo == QLatin1String("ACompra") || codigo == QLatin1String("Compras");
}

QStringList Nombres_Partes(platform::Database& db, const QString& codigo)
{
    const QString sql = Lista_Proveedores(codigo) ? QStringLiteral("SELECT Proveedor FROM Proveedores ORDER BY Proveedor")
                                                  : QStringLiteral("SELECT Nombre FROM Clientes ORDER BY Nombre");
    // A failed query gives an empty list, which the caller cannot tell from a table without rows.
    return db.texts(sql).value_or(QStringList());
}

QStringList Nombres_Partes(const QString& codigo)
{
    auto db = platform::Database::open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    return db ? Nombres_Partes(*db, codigo) : QStringList();
}

Permisos Aplica_Permisos(const QString& perfil)
{
    auto tiene = [&](int n) { return Vendedores::Tiene_Permiso(perfil, n); };
    Permisos p;
    // Either right is enough, matching Documentos, which then lists only the permitted group.
    p.nuevoDocumento = tiene(Vendedores::Ventas) || tiene(Vendedores::Compras);
    p.cajaYFicheros = tiene(Vendedores::MovimientosBancos);
    p.articulos = tiene(Vendedores::GestionArticulos);
    p.clientes = tiene(Vendedores::GestionClientes);
    p.utilidades = tiene(Vendedores::Utilidades);
    return p;
}

bool Muestra_Al_Inicio()
{
    const QString ruta = Basico::Ruta_Fichero(kAsistenteIni);
    // Until a choice has been stored the assistant is shown; once the file exists, only the value
    // 1 shows it.
    if (!platform::fileExists(ruta))
        return true;
    return platform::textValue(platform::readFirstLine(ruta).value_or(QString()).trimmed()) == 1;
}

bool Graba_Muestra_Al_Inicio(bool muestra)
{
    return platform::writeLinesOrTell(Basico::Ruta_Fichero(kAsistenteIni), {platform::settingsNumber(muestra ? 1 : 0)});
}

std::optional<QString> Distribuidor()
{
    const auto lineas = platform::readLines(platform::programFile(QStringLiteral("EnlaceD.ini")));
    if (!lineas)
        return std::nullopt;
    // An empty file gives an empty name, not nullopt, which is kept for a file that could not be
    // read.
    return lineas->value(0).trimmed();
}

QString Pagina_Distribuidor()
{
    const auto lineas = platform::readLines(platform::programFile(QStringLiteral("EnlaceD.ini")));
    if (!lineas)
        return Basico::Direccion_Web() + QStringLiteral("prog_vndr.html");
    // The second line names the page; a file with a single line uses that line for both name and
    // page.
    const QString nombre = (lineas->size() >= 2 ? lineas->at(1) : lineas->value(0)).trimmed();
    // The name must be a single path segment, so separators, ".." and colons are refused. The
    // empty result means that there is no page to open.
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QLatin1String(".."))
        || nombre.contains(u':'))
        return {};
    // Percent-encoding turns "Mi Tienda" into "Mi%20Tienda"; the encoded bytes are plain ASCII, so
    // fromLatin1 loses nothing.
    return Basico::Direccion_Web() + QStringLiteral("distribuidores/enlaces/")
           + QString::fromLatin1(QUrl::toPercentEncoding(nombre)) + QStringLiteral(".html");
}

QString Pagina_Contacto()
{
    return Basico::Direccion_Web() + QStringLiteral("contacto_vndr.html");
}

} // namespace Asistente
