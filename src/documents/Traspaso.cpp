/*
 * Writes a delivery note for another shop as a list of tagged lines that describe a purchase note
 * on the receiving side. Fichero_Traspaso decides whether a transfer applies and builds the file
 * name from the positions of both shops in the synchroniser's list. Escribe_Fichero_Traspaso then
 * prepares the folder, opens the sales database and has Lineas_Traspaso build the text, which is
 * written in one go. Both steps read this shop's name from its own small file.
 */
#include "documents/Traspaso.h"

#include <QDir>
#include <QFileInfo>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "platform/database.h"
#include "platform/files.h"

namespace Universal {

namespace {

// A header box: its text when it is a number, else 0.
QString traspasoNumero(const QString& texto)
{
    bool ok = false;
    texto.trimmed().toDouble(&ok);
    return ok ? texto : QStringLiteral("0");
}

QString traspasoValor(const QString& etiqueta, const QString& texto)
{
    // Both values go in with a single arg call, so a "%1" inside the text is not taken for a
    // placeholder.
    return QStringLiteral("<%1>'%2'</%1>").arg(etiqueta, texto);
}

// The currency-2 text of an amount when an exchange factor is set; the text itself otherwise.
QString traspasoMoneda2(const QString& texto)
{
    const double cambio = Basico::Cambio_Monedas;
    // A factor of 0 means none is set, and leaving here also avoids dividing by it. With a factor
    // of 2, an amount of 10 becomes 5.
    if (cambio == 0 || Basico::Moneda_Activa != QLatin1String("1"))
        return texto;
    return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, Valor(texto) / cambio);
}

bool traspasoEsTexto(const QString& tipo)
{
    // Matches parts of the declared type, so "varchar(50)" counts as text through CHAR; a type
    // that matches none of these is written as a number.
    const QString t = tipo.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("MEMO"))
           || t.contains(QLatin1String("CLOB"));
}

} // namespace

QString Nombre_Tienda_Local()
{
    const auto l = platform::readLines(platform::programFile(QStringLiteral("sincroniza\\nombre_local.ini")));
    return l && !l->isEmpty() ? l->first().trimmed() : QString();
}

qint32 Posicion_Tienda_Sincro(const QString& Tienda)
{
    const auto l = platform::readLines(platform::programFile(QStringLiteral("sincroniza\\conf_sinc.ini")));
    if (!l)
        return -1;
    const QString buscado = Tienda.trimmed().toUpper();
    qint32 posicion = -1;
    qint32 cuenta = 0;
    // Index 5 is the sixth line, the first name; the next names are at 8 and 11. The positions
    // returned are therefore 1, 2, 3, counted from one.
    for (int i = 5; i < l->size(); i += 3) {
        ++cuenta;
        if (l->at(i).trimmed().toUpper() == buscado)
            posicion = cuenta;
    }
    return posicion;
}

std::optional<QString> Fichero_Traspaso(const QString& Nombre_Form, const QString& Tienda, qint32 Numero)
{
    if (Nombre_Form != QLatin1String("Alb")
        || !platform::fileExists(platform::programFile(QStringLiteral("sincroniza\\conf_sinc.ini"))))
        return std::nullopt;
    // The positions identify the shops in the file name: shop 1 sending note 45 to shop 3 gives
    // "1_3_45.xml". Changing the order of the shops in the list changes these names.
    const qint32 origen = Posicion_Tienda_Sincro(Nombre_Tienda_Local());
    const qint32 destino = Posicion_Tienda_Sincro(Tienda);
    if (origen == -1 || destino == -1 || origen == destino)
        return std::nullopt;
    return platform::programFolder() + QStringLiteral("/Traspasos/%1_%2_%3.xml").arg(origen).arg(destino).arg(Numero);
}

QStringList Lineas_Traspaso(const Datos_Traspaso& d, const QString& Local, platform::Database& ventas)
{
    // The sender's delivery note is the receiver's purchase note, hence the kind ACompra with this
    // shop as the supplier. CPROV joins number and series, so 12 in series A gives "12A".
    QStringList l {QStringLiteral("<FORMULARIO>ACompra</FORMULARIO>"),
                   QStringLiteral("<PROVEEDOR>%1</PROVEEDOR>").arg(Local),
                   QStringLiteral("<FECHA>%1</FECHA>").arg(d.Fecha.toString(QStringLiteral("yyyyMMdd"))),
                   QStringLiteral("<CPROV>%1%2</CPROV>").arg(QString::number(d.Numero), d.Serie),
                   QStringLiteral("<BASE>%1</BASE>").arg(traspasoNumero(d.Base)),
                   QStringLiteral("<IVA>%1</IVA>").arg(traspasoNumero(d.Iva)),
                   QStringLiteral("<RECEQ>%1</RECEQ>").arg(traspasoNumero(d.RecEq)),
                   QStringLiteral("<TOTAL>%1</TOTAL>").arg(traspasoNumero(d.Total))};
    // The article table's columns in their order, with their types.
    std::vector<std::pair<QString, bool>> columnas;
    // If the columns cannot be read the list stays empty: the document lines are still written,
    // with nothing inside their PRODUCTO blocks.
    if (auto rs = ventas.openRecordset(QStringLiteral("SELECT name, type FROM pragma_table_info('Arts')")))
        for (; !rs->eof(); rs->moveNext())
            columnas.emplace_back(rs->text(QStringLiteral("name")), traspasoEsTexto(rs->text(QStringLiteral("type"))));
    // The article's cint, stock and stock limits are not sent. Names are compared in capitals, so
    // additions to this list must be in capitals.
    static const QStringList omitidas {QStringLiteral("CINT"), QStringLiteral("EXISTENCIAS"), QStringLiteral("E_MINIMAS"),
                                       QStringLiteral("E_MAXIMAS")};
    for (const Linea& x : d.Lineas) {
        l << QStringLiteral("<LINEA>") << traspasoValor(QStringLiteral("CBarras"), x[1])
          << traspasoValor(QStringLiteral("Concepto"), x[2]) << traspasoValor(QStringLiteral("Cantidad"), x[3])
          << traspasoValor(QStringLiteral("PVPMon1"), x[4]) << traspasoValor(QStringLiteral("PVPMon2"), traspasoMoneda2(x[4]))
          << traspasoValor(QStringLiteral("Dto"), x[5]) << traspasoValor(QStringLiteral("TotalMon1"), x[6])
          << traspasoValor(QStringLiteral("TotalMon2"), traspasoMoneda2(x[6])) << traspasoValor(QStringLiteral("NSerie"), x[7])
          << traspasoValor(QStringLiteral("Tasa"), x[8]) << QStringLiteral("</LINEA>") << QStringLiteral("<PRODUCTO>");
        // The line's code picks the article; a line whose code is in no article still gets its
        // PRODUCTO block, left empty.
        auto rs = ventas.openRecordset(QStringLiteral("SELECT * FROM Arts WHERE CBarras = ? ORDER BY rowid LIMIT 1"), {x[1]});
        if (rs && !rs->eof()) {
            for (const auto& [nombre, texto] : columnas) {
                // NULL columns are skipped, so the receiver finds no element for them rather than
                // an empty one.
                if (omitidas.contains(nombre.toUpper()) || !rs->hasField(nombre) || rs->isNull(nombre))
                    continue;
                // Text goes in quotes and numbers without them. Line breaks inside a text become
                // spaces, which keeps each element on one line.
                const QString valor = texto ? QStringLiteral("'%1'").arg(rs->text(nombre).replace(QStringLiteral("\r\n"),
                                                                                               QStringLiteral(" ")))
                                            : Basico::Numero_SQL(rs->number(nombre));
                l << QStringLiteral("<%1>%2</%1/>").arg(nombre, valor);
            }
        }
        l << QStringLiteral("</PRODUCTO>");
    }
    return l;
}

bool Escribe_Fichero_Traspaso(const QString& Fichero, const Datos_Traspaso& d)
{
    // mkpath also succeeds when the folder already exists, so repeated transfers pass here.
    if (!QDir().mkpath(QFileInfo(Fichero).absolutePath()))
        return false;
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return false;
    const QStringList lineas = Lineas_Traspaso(d, Nombre_Tienda_Local(), *ventas);
    // The text is complete by now, so the database is released before the file is written.
    ventas.reset();
    return platform::writeLines(Fichero, lineas);
}

} // namespace Universal
