/*
 * Lists the documents of a party that were not passed on yet and gathers the chosen ones into a
 * single invoice in memory. Acota reads the yearly file and then, for sales, filters the list
 * against Ventas. Agrupa feeds each chosen document to Pasa_Documento_A_Factura, which appends
 * rows, labour and source and merges a ticket's payment. Pago_Cuadra then compares that payment
 * with the invoice's payable and may cause a second pass with VAT-included prices. The active
 * currency decides which amount columns are read throughout. Nothing is stored here: the sources
 * are only noted for the invoice's save.
 */
#include "documents/FactSer.h"

#include <QDateTime>
#include <QSet>

#include "dialogs/Monedas.h"
#include "documents/Lineas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "masters/Arts_Impuestos.h"
#include "masters/Clientes_datos.h"
#include "masters/Impuestos.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Registro.h"
#include "sales/Stock_Origenes.h"
#include "sales/Ventas_Dia.h"

namespace FactSer {

namespace {

// A year without a file gives null, which the callers turn into nullopt or false.
std::unique_ptr<platform::Database> factSerAbreAno(int Ano)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Ano));
    if (!platform::fileExists(ruta))
        return nullptr;
    return platform::Database::open(ruta);
}

QString factSerFecha(const QString& texto)
{
    // In a Qt date pattern "MM" is the month, while "mm" would print minutes. A text that is not a
    // date gives an empty string.
    const QDateTime f = platform::dateFromDb(texto);
    return f.isValid() ? f.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Adds a ticket's payment to the invoice's: its slots (or, without any, its whole total under its
// method) summed per method. Nothing owed and no more than three methods, else none is offered.
void factSerSumaPago(platform::Recordset& cab, Factura_Agrupada& f)
{
    const QString pago = cab.text(QStringLiteral("Pago"));
    std::vector<std::pair<QString, double>> partes;
    for (int k = 1; k <= 3; ++k) {
        const QString forma = QStringLiteral("FPago%1").arg(k);
        const double importe = cab.number(QStringLiteral("IPago%1").arg(k));
        // A slot with a blank but not Null method is kept on purpose: the loop below then refuses
        // the payment instead of losing the amount.
        if (!cab.isNull(forma) && importe != 0)
            partes.emplace_back(cab.text(forma), importe);
    }
    const double total =
        cab.number(Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1"));
    // Added even when the payment turns out not to fit, as this is the sum of what the tickets
    // asked, not of what the slots hold.
    f.Cobrado += total;
    // (what the slots leave short of the payable was paid under the ticket's method)
    double enHuecos = 0;
    for (const auto& [forma, importe] : partes)
        enHuecos += importe;
    // Compared in whole cents so that binary fractions leave no false remainder. A total of 50.00
    // with 30.00 in the slots is short by 2000, so 20.00 goes under the ticket's own method. Slots
    // above the total, as when change was given, make this negative and add nothing.
    const qint64 falta = Ventas_Dia::Centimos(total).value_or(0) - Ventas_Dia::Centimos(enHuecos).value_or(0);
    if (partes.empty() || (total > 0 && falta > 0))
        partes.emplace_back(Ventas_Dia::Nombre_Forma(pago), partes.empty() ? total : double(falta) / 100);
    // Sin_Pago stays set once a source has set it, so no later ticket can bring the payment back.
    bool cabe = !f.Sin_Pago && Ventas_Dia::Cobrado(QStringLiteral("Ticket"), pago);
    // Works on a copy, which replaces the invoice's payment only when every part of this ticket
    // has found a slot.
    Pago_Agrupado p = f.Pago.value_or(Pago_Agrupado {});
    const double decimales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
    for (const auto& [forma, importe] : partes) {
        if (!cabe)
            break;
        if (forma.trimmed().isEmpty() || forma.trimmed().compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0) {
            cabe = false;
            break;
        }
        // Stops at the slot of the same method, whatever its case, or at the first empty one. With
        // "Efectivo" 10 and "Tarjeta" 20 already there, another "efectivo" 5 makes the first slot
        // 15. Reaching 3 means a fourth method, which has no place.
        size_t k = 0;
        while (k < 3 && !p.FPago[k].isEmpty() && p.FPago[k].compare(forma, Qt::CaseInsensitive) != 0)
            ++k;
        if (k == 3) {
            cabe = false;
            break;
        }
        if (p.FPago[k].isEmpty())
            p.FPago[k] = forma;
        p.IPago[k] = Monedas::Redondea_Decimales(p.IPago[k] + importe, decimales);
    }
    if (!cabe) {
        f.Sin_Pago = true;
        f.Pago.reset();
        return;
    }
    // Slots fill from the left, so an empty second slot means a single method.
    p.Forma = p.FPago[1].isEmpty() ? p.FPago[0] : QStringLiteral("Mixto");
    f.Pago = p;
}

} // namespace

QString Pendiente::Texto() const
{
    const QString n = QString::number(Numero);
    return Serie.trimmed().isEmpty() ? n : n + u'-' + Serie;
}

QString Tipo_Listado(int iCorrector, bool Tickets)
{
    if (iCorrector != 1)
        return QStringLiteral("ACompra");
    return Tickets ? QStringLiteral("Ticket") : QStringLiteral("Alb");
}

std::optional<std::vector<Pendiente>> Acota(platform::Database& ano, const QString& Tipo, const QString& Parte)
{
    const auto gral = Universal::Tabla_Documento(QStringLiteral("Gral"), Tipo);
    if (!gral)
        return std::nullopt;
    const QString total = Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("TotalMon2") : QStringLiteral("TotalMon1");
    // The party's code: the bill-to's beside its name, else the document's own.
    const bool codCli = ano.tableHasColumn(*gral, QStringLiteral("CodCli")).value_or(false);
    const bool codFacturar = ano.tableHasColumn(*gral, QStringLiteral("CodFacturarA")).value_or(false);
    const QString codigo =
        QStringLiteral("CASE WHEN COALESCE(FacturarA, '') = '' THEN %1 ELSE %2 END")
            .arg(codCli ? QStringLiteral("COALESCE(CodCli, '')") : QStringLiteral("''"),
                 codFacturar ? QStringLiteral("COALESCE(CodFacturarA, '')") : QStringLiteral("''"));
    // The columns are read by position further down: 5 is the total and 7 the party's code, so a
    // new column belongs at the end. Table and column names are put in as text, while the party's
    // name is bound.
    QString sql = QStringLiteral("SELECT Numero, Serie, Cliente, FacturarA, Fecha, %1, Envio, %4 FROM %2 WHERE %3")
                      .arg(total, *gral, Universal::Sql_No_Pasado(QStringLiteral("Envio")), codigo);
    QVariantList valores;
    if (!Parte.isEmpty()) {
        // A document of customer A to be invoiced to B is listed for B and not for A, which is why
        // the first half asks for an empty FacturarA.
        sql += QStringLiteral(" AND ((Cliente = ? AND (FacturarA IS NULL OR FacturarA = '')) OR FacturarA = ?)");
        valores << Parte << Parte;
    }
    auto q = ano.prepare(sql + QStringLiteral(" ORDER BY rowid"));
    if (!q || !q->bind(valores))
        return std::nullopt;
    // Pasa_Documento_A_Factura later tells tickets from delivery notes by this letter alone.
    const QString letra = Tipo == QLatin1String("Alb") ? QStringLiteral("A")
                          : Tipo == QLatin1String("Ticket") ? QStringLiteral("T")
                                                            : QString();
    std::vector<Pendiente> lista;
    while (q->next()) {
        Pendiente p;
        p.Numero = qint32(q->integer(0));
        p.Serie = q->isNull(1) ? QString() : q->text(1);
        p.Letra = letra;
        p.Cliente = q->isNull(2) ? QString() : q->text(2);
        p.FacturarA = q->isNull(3) ? QString() : q->text(3);
        // Filling this in lets the grouping compare both names and mention the customer only when
        // another party is invoiced.
        if (p.FacturarA.trimmed().isEmpty())
            p.FacturarA = p.Cliente;
        p.CodFacturarA = q->text(7).trimmed();
        p.Fecha = q->isNull(4) ? QString() : factSerFecha(q->text(4));
        p.Total = q->isNull(5) ? QString() : Basico::Importe_SQL(q->number(5));
        lista.push_back(p);
    }
    // The loop ends the same way at the last row and on an error, so without this check a list cut
    // short would pass for a complete one.
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return std::nullopt;
    return lista;
}

std::optional<std::vector<Pendiente>> Acota(int Ano, const QString& Tipo, const QString& Parte, const QString& Codigo)
{
    auto db = factSerAbreAno(Ano);
    if (!db)
        return std::nullopt;
    auto lista = Acota(*db, Tipo, Parte);
    db.reset();
    // Purchase documents and empty lists are finished here, as the checks below concern sales only
    // and need the Ventas file.
    if (!lista || !Cobros_Registro::Es_Venta(Tipo) || lista->empty())
        return lista;
    // A sale an invoice holds (an invoice passed into it) is not invoiced again: not listed. Only a
    // document holding sales passed into it can hold one.
    auto ventas = Basico::abreVentas();
    if (!ventas)
        return std::nullopt;
    // Of customers of one name, the documents of the one chosen.
    if (!Parte.isEmpty()) {
        // The chosen code and each document's code are resolved by the same function, so a
        // document without a code is compared as the customer its name stands for.
        const auto elegido = Clientes::Codigo_Nombrado(*ventas, Parte, Codigo);
        if (!elegido)
            return std::nullopt;
        QHash<QString, QString> suyos;   // the customer each code names under the party's name
        for (Pendiente& p : *lista) {
            // Each distinct code is looked up once, however many documents carry it. A failed
            // lookup gives up the whole list instead of dropping documents from it.
            if (!suyos.contains(p.CodFacturarA)) {
                const auto c = Clientes::Codigo_Nombrado(*ventas, Parte, p.CodFacturarA);
                if (!c)
                    return std::nullopt;
                suyos.insert(p.CodFacturarA, *c);
            }
        }
        std::erase_if(*lista, [&](const Pendiente& p) { return suyos.value(p.CodFacturarA) != *elegido; });
        if (lista->empty())
            return lista;
    }
    if (!Cobros_Registro::Hay_Registro(*ventas))
        return lista;
    QSet<QString> conPasos;
    auto q = ventas->prepare(QStringLiteral("SELECT Numero_Destino, Serie_Destino FROM %1 WHERE Ano_Destino = ? AND Tipo_Destino = ?")
                                 .arg(Cobros_Registro::kTablaPasos));
    if (!q || !q->bind({Ano, Tipo}))
        return std::nullopt;
    // The separator keeps keys apart: without it number 1 of series "23" and number 12 of series
    // "3" would both read "123". The series is lowered here and in the test below, so case does
    // not matter.
    while (q->next())
        conPasos.insert(q->text(0) + u'\x1f' + q->text(1).toLower());
    if (q->lastErrorKind() != platform::DbError::None)
        return std::nullopt;
    // The statement is released before the loop makes further queries on the same connection.
    q.reset();
    // Goes backwards so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = lista->size(); i-- > 0;) {
        const Pendiente& p = (*lista)[i];
        // A cheap filter: only documents that had something passed into them go on to the costlier
        // question.
        if (!conPasos.contains(QString::number(p.Numero) + u'\x1f' + p.Serie.toLower()))
            continue;
        if (Cobros_Registro::Factura_Llevada(*ventas, {Ano, Tipo, p.Numero, p.Serie}))
            lista->erase(lista->begin() + std::ptrdiff_t(i));
        else if (ventas->lastErrorKind() != platform::DbError::None)
            return std::nullopt;
    }
    return lista;
}

// Rows are collected in a local list and join the invoice only after the last read that can fail,
// so a false result leaves the invoice as it was.
bool Pasa_Documento_A_Factura(platform::Database& ano, int Ano, int iCorrector, const Pendiente& p, bool Con_Iva,
                              Factura_Agrupada& f)
{
    const bool ventas = iCorrector == 1;
    const bool ticket = ventas && p.Letra == QLatin1String("T");
    const QString tipo = !ventas ? QStringLiteral("ACompra") : ticket ? QStringLiteral("Ticket") : QStringLiteral("Alb");
    const QString gral = QStringLiteral("Gral") + tipo;
    const QString det = QStringLiteral("Det") + tipo;
    // The same condition and key serve the header and the lines. A blank series has no
    // placeholder, so the key then holds the number alone.
    const QString serie = p.Serie.trimmed().isEmpty() ? QStringLiteral("(Serie IS NULL OR Serie = '')") : QStringLiteral("Serie = ?");
    QVariantList clave {p.Numero};
    if (!p.Serie.trimmed().isEmpty())
        clave << p.Serie;
    auto cab = ano.openRecordset(QStringLiteral("SELECT * FROM %1 WHERE Numero = ? AND %2").arg(gral, serie), clave);
    if (!cab || cab->eof())
        return false;
    // Iva_Incluido Null (documents saved before the column) counts as 0.
    const bool ivaIncluido = ticket
                             || (ventas && cab->hasField(QStringLiteral("Iva_Incluido"))
                                 && !cab->isNull(QStringLiteral("Iva_Incluido")) && cab->number(QStringLiteral("Iva_Incluido")) == 1);
    const QString serieGuardada = cab->isNull(QStringLiteral("Serie")) ? QString() : cab->text(QStringLiteral("Serie"));
    auto q = ano.prepare(QStringLiteral("SELECT CBarras, Concepto, Cantidad, PVPMon%1, Dto, TotalMon%1, NSerie, Tasa FROM %2 "
                                        "WHERE Numero = ? AND %3 ORDER BY rowid")
                             .arg(Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"), det,
                                  serie));
    if (!q || !q->bind(clave))
        return false;
    auto vdb = Basico::abreVentas();
    const int impuestos = vdb ? Impuestos::Numero_Impuestos(*vdb) : 0;
    const double defecto = vdb ? Impuestos::Devuelve_Tasa_Defecto(*vdb) : 0;

    std::vector<Universal::Linea> filas;
    Universal::Linea descripcion;
    // The heading row has only its concept, naming the source and its date; the lines that follow
    // belong to it.
    descripcion[2] = Universal::Cabecera_Agrupada(tipo, p.Numero, p.Serie) + p.Fecha;
    if (p.FacturarA != p.Cliente && !p.Cliente.isEmpty())
        descripcion[2] += (ventas ? QStringLiteral(" - Cliente: ") : QStringLiteral(" - Proveedor: ")) + p.Cliente;
    filas.push_back(descripcion);
    const auto texto = [&q](int c) { return q->isNull(c) ? QString() : q->text(c); };
    while (q->next()) {
        Universal::Linea l;
        double tasa = defecto;
        // With more than one tax the line's stored rate counts, and the article's own where that
        // is Null. Otherwise every line takes the default rate.
        if (impuestos > 1)
            tasa = !q->isNull(7) ? q->number(7) : (vdb ? Arts::Devuelve_Tasa(*vdb, texto(0)) : 0);
        // Used for both the unit price and the line total. At 21 % a VAT-included 12.10 becomes
        // 12.10 / 1.21 = 10.00, or stays 12.10 when Con_Iva is set. A price stored without VAT is
        // passed on as it is, and Null stays blank.
        const auto precio = [&](int c) -> QString {
            if (q->isNull(c))
                return QString();
            if (!ivaIncluido)
                return q->text(c);
            const double v = platform::textValue(q->text(c));
            return Monedas::Formato_Moneda_Articulo(Basico::Moneda_Activa, Con_Iva ? v : v / (tasa * 0.01 + 1));
        };
        l[1] = texto(0);
        l[2] = texto(1);
        l[3] = texto(2);
        l[4] = precio(3);
        l[5] = texto(4);
        l[6] = precio(5);
        l[7] = texto(6);
        l[8] = Basico::Numero_SQL(tasa);
        filas.push_back(l);
    }
    if (q->lastErrorKind() != platform::DbError::None || !q->lastError().isEmpty())
        return false;
    // Read before anything is appended, with the series as stored in the header, so a failure here
    // still adds nothing.
    const auto obra = Universal::Lee_Obra(ano, tipo, p.Numero, serieGuardada);
    if (!obra)
        return false;
    f.Lineas.insert(f.Lineas.end(), filas.begin(), filas.end());
    f.Obra.insert(f.Obra.end(), obra->begin(), obra->end());
    f.Iva_Incluido = Con_Iva;
    if (ticket) {
        factSerSumaPago(*cab, f);
    } else {
        // A delivery note brings no payment, and one among the sources withdraws that of the
        // tickets, whether they come before or after it.
        f.Sin_Pago = true;
        f.Pago.reset();
    }
    const QString nombre = !ventas ? QStringLiteral("El albarán de compra ") : ticket ? QStringLiteral("El ticket ")
                                                                                      : QStringLiteral("El albarán ");
    f.Origenes.push_back(Universal::Origen_Grabar {tipo, p.Numero, serieGuardada, Ano, true, nombre + p.Texto()});
    // The invoice's save checks that the source is still the one its lines were read from.
    f.Origenes.back().Sello = cab->hasField(QStringLiteral("Sello")) ? cab->value(QStringLiteral("Sello")).toLongLong() : 0;
    return true;
}

bool Pago_Cuadra(const Factura_Agrupada& f)
{
    if (!f.Pago)
        return true;
    Universal::Cabecera_Totales cab;
    cab.Iva_Incluido = f.Iva_Incluido;
    // Computes the totals from the rows and labour gathered so far, as for an invoice with only
    // the VAT box set. Both amounts are rounded to the currency's decimals before the exact
    // comparison: a payable of 9.99 against 10.00 charged does not match.
    const auto t = Universal::Calcula_Totales(Universal::Datos_Documento(f.Lineas, f.Obra, cab));
    const double decimales = Monedas::Decimales_Final(Basico::Moneda_Activa).value_or(2);
    return Monedas::Redondea_Decimales(t.A_Pagar, decimales) == Monedas::Redondea_Decimales(f.Cobrado, decimales);
}

bool Pasa_Documento_A_Factura(int Ano, int iCorrector, const Pendiente& p, bool Con_Iva, Factura_Agrupada& f)
{
    auto db = factSerAbreAno(Ano);
    return db && Pasa_Documento_A_Factura(*db, Ano, iCorrector, p, Con_Iva, f);
}

Factura_Agrupada Agrupa(int Ano, int iCorrector, const std::vector<Pendiente>& elegidos, bool Con_Iva, QStringList* perdidos)
{
    Factura_Agrupada f;
    const auto agrupa = [&](bool conIva) {
        // Both results start afresh on each pass; otherwise the second one would double the rows
        // and name the lost documents twice.
        f = {};
        if (perdidos)
            perdidos->clear();
        for (const Pendiente& p : elegidos)
            if (!Pasa_Documento_A_Factura(Ano, iCorrector, p, conIva, f) && perdidos)
                *perdidos << p.Texto();
    };
    agrupa(Con_Iva);
    // The tickets' payment asks what they charged: net prices that round it away keep their VAT.
    if (!Con_Iva && !Pago_Cuadra(f))
        agrupa(true);
    return f;
}

Universal::Apertura Apertura_Factura(int iCorrector)
{
    Universal::Apertura a;
    // The side changes only the form and the title; the ID and the zero sign are the same for
    // sales and purchases.
    a.Nombre_Form = iCorrector == 1 ? QStringLiteral("Fact") : QStringLiteral("Compras");
    a.ID = -1;
    a.Corrector = 0;
    a.Titulo = iCorrector == 1 ? QStringLiteral("Facturas") : QStringLiteral("Facturas de compra");
    return a;
}

} // namespace FactSer
