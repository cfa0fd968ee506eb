#include "cash/Cierre.h"

#include "cash/Cierre2.h"

#include <QHash>
#include <QStringList>
#include <cmath>

#include "dialogs/Monedas.h"
#include "foundation/base_ventas.h"
#include "foundation/bases.h"
#include "foundation/globales.h"
#include "foundation/rutas.h"
#include "foundation/valores_sql.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/query.h"
#include "sales/Cobros_Registro.h"
#include "sales/Ventas_Dia.h"

namespace Cierre {

namespace {

const QString kMsgSinFila = QStringLiteral("No puedo realizarse el cierre solicitado.");

std::unique_ptr<platform::Database> simpleAbre(const QDate& Fecha)
{
    const QString ruta = Basico::Ruta_Fichero(Basico::Nombre_Base_Ano(Fecha.year()));
    if (!platform::fileExists(ruta))
        return nullptr;
    return platform::Database::open(ruta);
}

} // namespace

Calculo Calcula_Cierre(const QDate& Fecha)
{
    Calculo c;
    c.mensaje = kMsgSinFila;
    auto db = simpleAbre(Fecha);
    if (!db)
        return c;
    const QString dia = Fecha.toString(QStringLiteral("yyyyMMdd"));
    auto fila = db->openRecordset(QStringLiteral("SELECT Cant_Ini, Cant_Fin FROM Cierre WHERE Fecha = ? LIMIT 1"), {dia});
    if (!fila || fila->eof())
        return c;
    // Amounts outside the money range (an old or damaged file) are refused, never wrapped.
    const double ini = fila->number(QStringLiteral("Cant_Ini"));
    const double fin = fila->number(QStringLiteral("Cant_Fin"));
    const auto inicio = Cierre2::Centimos_En_Rango(ini);
    if (!inicio || (fin != -1 && !Cierre2::Centimos_En_Rango(fin))) {
        c.mensaje = QStringLiteral("El cierre de este día guarda un importe no válido (%1) en %2: no se puede calcular.")
                        .arg(Basico::Importe_SQL(inicio ? fin : ini), Basico::Nombre_Base_Ano(Fecha.year()));
        return c;
    }
    c.Inicio = *inicio;
    if (fin != -1)
        c.Fin = Cierre2::Centimos_En_Rango(fin);
    // The day's invoices with the cash each left in the drawer (Ventas_Dia: net of change,
    // collected ones only). A ticket or delivery note passed into an invoice of its own day is
    // that invoice's: the invoice lists what it left (the record keeps it under the document that
    // made it); one invoiced on a later day stays with its own day, which lists no tickets. An
    // invoice's rows of a day before its own (money taken before it was re-dated later, or the
    // sale of a document it took given back there) are listed with what the documents it holds
    // left that day: a sale given back on its own day lists nothing.
    qint64 noEfectivoCaja = 0;
    {
        auto ventas = Basico::abreVentas();
        if (!ventas) {
            c.mensaje = QStringLiteral("No se ha podido abrir Ventas.mdb: no se puede calcular el cierre.");
            return c;
        }
        Ventas_Dia::Opciones o;
        o.Hora = false;
        o.Vendedor = false;
        const Ventas_Dia::Resultado dia = Ventas_Dia::Lee(*ventas, Fecha, Fecha.addDays(1), std::nullopt, o);
        if (!dia.No_Leidos.isEmpty()) {
            // Named: the damaged amount and its document, or the file that could not be read.
            c.mensaje = dia.Danado ? Ventas_Dia::Texto_Importe_Danado(*dia.Danado)
                                         + QStringLiteral(": corríjalo antes de cerrar.")
                                   : QStringLiteral("No se han podido leer las facturas de %1: no se puede calcular el cierre.")
                                         .arg(Basico::Nombre_Base_Ano(Fecha.year()));
            return c;
        }
        const auto claveFactura = [](int ano, qint64 numero, const QString& serie) {
            return QString::number(ano) + u'\x1f' + QString::number(numero) + u'\x1f' + serie;
        };
        // The invoices of a later day with rows of this one, and their customers.
        QHash<QString, QString> anticipadas;
        for (const Ventas_Dia::Documento& d : dia.Documentos)
            if (d.Tipo == QLatin1String("Fact") && d.Fecha_Documento.isValid() && d.Fecha < d.Fecha_Documento)
                anticipadas.insert(claveFactura(d.Ano, d.Numero, d.Serie), d.Cliente);
        auto factura = db->prepare(QStringLiteral("SELECT Fecha, Cliente FROM GralFact WHERE Numero = ? AND COALESCE(Serie, '') = ? "
                                                  "LIMIT 1"));
        QHash<QString, std::size_t> filas;   // by year, number and series
        QStringList claves;                   // each row's
        for (const Ventas_Dia::Documento& d : dia.Documentos) {
            if (d.Efectivo() == 0)
                continue;
            Fila r {QString::number(d.Numero), d.Cliente, d.Efectivo()};
            QString clave = claveFactura(d.Ano, d.Numero, d.Serie);
            if (d.Tipo != QLatin1String("Fact")) {
                // (a deleted one is held by no invoice, whatever now bears its number)
                if (d.Borrado)
                    continue;
                const auto f = Cobros_Registro::Factura_Titular(*ventas, {d.Ano, d.Tipo, d.Numero, d.Serie});
                if (!f)
                    continue;
                clave = claveFactura(f->Ano, f->Numero, f->Serie);
                r.Numero = QString::number(f->Numero);
                if (const auto a = anticipadas.constFind(clave); a != anticipadas.cend()) {
                    r.Texto = *a;
                } else {
                    if (f->Ano != Fecha.year() || !factura || !factura->bind({f->Numero, f->Serie}) || !factura->next()
                        || platform::dateFromDb(factura->value(0)).date() != Fecha)
                        continue;
                    r.Texto = factura->text(1);
                }
            }
            c.Total_Facturas += r.Importe;
            if (const auto it = filas.constFind(clave); it != filas.cend()) {
                c.Facturas[*it].Importe += r.Importe;
            } else {
                filas.insert(clave, c.Facturas.size());
                claves << clave;
                c.Facturas.push_back(r);
            }
        }
        // (an invoice whose rows here only gave back what those it holds left: none)
        std::vector<Fila> listadas;
        for (std::size_t i = 0; i < c.Facturas.size(); ++i)
            if (c.Facturas[i].Importe != 0 || !anticipadas.contains(claves[i]))
                listadas.push_back(c.Facturas[i]);
        c.Facturas = std::move(listadas);
        const auto noEfectivo = Cobros_Registro::Entregas_No_Efectivo_En_Caja(*ventas, Fecha, Fecha.addDays(1));
        if (!noEfectivo) {
            c.mensaje = QStringLiteral("No se han podido leer las entregas a cuenta: no se puede calcular el cierre.");
            return c;
        }
        noEfectivoCaja = *noEfectivo;
    }
    auto m = db->prepare(QStringLiteral("SELECT Numero, Concepto, Cantidad, Entrada FROM Movimientos WHERE Fecha = ? ORDER BY rowid"));
    if (!m || !m->bind({dia}))
        return c;
    while (m->next()) {
        const auto cantidad = Cierre2::Centimos_En_Rango(m->number(2));
        if (!cantidad) {
            c.mensaje = QStringLiteral("El movimiento %1 de %2 tiene un importe no válido (%3): corríjalo antes de cerrar.")
                            .arg(QString::number(m->integer(0)), Basico::Nombre_Base_Ano(Fecha.year()), Basico::Importe_SQL(m->number(2)));
            return c;
        }
        Fila r {QString::number(m->integer(0)), m->text(1), m->integer(3) == 0 ? *cantidad : -*cantidad};
        c.Total_Movimientos += r.Importe;
        c.Movimientos.push_back(r);
    }
    if (noEfectivoCaja != 0) {
        c.Movimientos.push_back({QString(), QStringLiteral("Entregas a cuenta no en efectivo"), -noEfectivoCaja});
        c.Total_Movimientos -= noEfectivoCaja;
    }
    c.Total_Cierre = c.Inicio + c.Total_Facturas + c.Total_Movimientos;
    c.ok = true;
    c.mensaje.clear();
    return c;
}

QString Graba_Cierre_Caja(const QDate& Fecha, qint64 Fin)
{
    if (Fecha != platform::Clock::today())
        return QString();
    if (Fin < 0)
        return QStringLiteral("La cantidad tras el cierre no puede ser negativa.");
    const QString noGrabado = QStringLiteral("No se ha podido grabar el cierre.");
    auto db = simpleAbre(Fecha);
    if (!db)
        return kMsgSinFila;
    const QString dia = Fecha.toString(QStringLiteral("yyyyMMdd"));
    {
        platform::Transaction t(*db);
        if (!t.ok())
            return noGrabado;
        // Only an open day: of two tills closing it, the second finds it closed.
        if (!db->execute(QStringLiteral("UPDATE Cierre SET Cant_Fin = ? WHERE Fecha = ? AND Cant_Fin = -1"),
                         {double(Fin) / 100.0, dia}))
            return noGrabado;
        if (db->rowsAffected() == 0) {
            const QVariant hay = db->scalar(QStringLiteral("SELECT 1 FROM Cierre WHERE Fecha = ? LIMIT 1"), {dia});
            return hay.isValid() ? kMsgCierreYaGrabado : kMsgSinFila;
        }
        if (!t.commit())
            return noGrabado;
    }
    db.reset();
    if (!platform::writeLines(Basico::Ruta_Fichero(QStringLiteral("Cierre.ini")), {Basico::Importe_SQL(double(Fin) / 100.0)}))
        return QStringLiteral("El cierre se ha grabado, pero no se ha podido escribir Cierre.ini: ") + platform::lastWriteError();
    return QString();
}

} // namespace Cierre
