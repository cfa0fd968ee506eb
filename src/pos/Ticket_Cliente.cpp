/*
 * Builds the customer block of a ticket as text and looks up the title an invoice prints. The
 * customer is read by name from the sales database, and a Null field travels as nullopt to the
 * line builders, which decide whether it is dropped. Devuelve_Datos_Cliente_Para_Imprimir ties the
 * steps together: it wraps the name, then adds the stored data if the form and the default series
 * allow it. The invoice title comes separately, from a settings file.
 */
#include "pos/Ticket_Cliente.h"

#include "foundation/base_ventas.h"
#include "foundation/impresion_ticket.h"
#include "foundation/rutas.h"
#include "masters/Series.h"
#include "platform/database.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"

namespace Universal {

namespace {

const QString kCrLfCliente = QStringLiteral("\r\n");

// Folds a column the recordset lacks and a Null into the same nullopt, so callers test one
// condition.
std::optional<QString> campoClienteTicket(const platform::Recordset& rs, const QString& campo)
{
    if (!rs.hasField(campo) || rs.isNull(campo))
        return std::nullopt;
    return rs.text(campo);
}

} // namespace

Cliente_Ticket Lee_Cliente_Ticket(platform::Database& db, const QString& Cliente)
{
    Cliente_Ticket c;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT Dni, Calle, CPostal, Población, Provincia FROM Clientes WHERE Nombre = ?"), {Cliente});
    if (!rs || rs->eof())
        return c;
    c.En_Fichero = true;
    c.Dni = campoClienteTicket(*rs, QStringLiteral("Dni"));
    c.Calle = campoClienteTicket(*rs, QStringLiteral("Calle"));
    c.CPostal = campoClienteTicket(*rs, QStringLiteral("CPostal"));
    c.Poblacion = campoClienteTicket(*rs, QStringLiteral("Población"));
    c.Provincia = campoClienteTicket(*rs, QStringLiteral("Provincia"));
    return c;
}

Cliente_Ticket Lee_Cliente_Ticket(const QString& Cliente)
{
    auto db = Basico::abreVentas();
    return db ? Lee_Cliente_Ticket(*db, Cliente) : Cliente_Ticket();
}

QStringList Parte_Texto(const QString& Texto, const std::function<bool(const QString&)>& Cabe)
{
    return Basico::Parte_En_Palabras(Texto, Cabe);
}

QStringList Parte_Texto_Caracteres(const QString& Texto, int Caracteres)
{
    return Parte_Texto(Texto, [Caracteres](const QString& s) { return s.size() <= Caracteres; });
}

QString Linea_CPostal(const Cliente_Ticket& c, const QString& Union)
{
    if (c.CPostal && c.Poblacion)
        return *c.CPostal + Union + *c.Poblacion;
    if (c.CPostal)
        return *c.CPostal;
    // A town alone keeps the separator in front: with "-" and "Toledo" the result is "-Toledo".
    if (c.Poblacion)
        return Union + *c.Poblacion;
    return QString();
}

bool Imprime_Provincia(const Cliente_Ticket& c)
{
    return c.Provincia && c.Poblacion && *c.Provincia != *c.Poblacion;
}

bool Imprime_Datos_Cliente_Defecto()
{
    return ConfTicket::Imprime_Datos_Cliente(Series::Serie_Defecto()).value_or(false);
}

QString Devuelve_Datos_Cliente_Para_Imprimir(const QString& Cliente, int Caracteres, const QString& NFormSub)
{
    QString texto = Parte_Texto_Caracteres(Cliente, Caracteres).join(kCrLfCliente);
    const Cliente_Ticket c = Lee_Cliente_Ticket(Cliente);
    // The series setting is consulted just for a "Ticket" of a customer on file; other forms print
    // the data regardless of it.
    if (!c.En_Fichero || (NFormSub == QLatin1String("Ticket") && !Imprime_Datos_Cliente_Defecto()))
        return texto;
    texto += kCrLfCliente;
    if (c.Dni)
        texto += *c.Dni + kCrLfCliente;
    if (c.Calle)
        texto += Parte_Texto_Caracteres(*c.Calle, Caracteres).join(kCrLfCliente);
    // This break ends the street line and is added without a street too, which leaves an empty
    // line in its place.
    texto += kCrLfCliente + Linea_CPostal(c, QStringLiteral(" ")) + kCrLfCliente;
    if (Imprime_Provincia(c))
        texto += *c.Provincia;
    return texto;
}

QString Devuelve_Titulo_Factura()
{
    const auto lineas = platform::readLines(Basico::Ruta_Fichero(QStringLiteral("ConfImpFact.ini")));
    if (!lineas)
        return QString();
    // Stopping one short of the end keeps at(i + 1) inside the list, so a marker on the last line
    // finds no title.
    for (qsizetype i = 0; i + 1 < lineas->size(); ++i)
        if (lineas->at(i).trimmed() == QLatin1String("[*2*]"))
            return lineas->at(i + 1);
    return QString();
}

} // namespace Universal
