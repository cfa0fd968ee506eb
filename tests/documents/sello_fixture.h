#pragma once
// Saves made from copies read before another till changed, passed on, grouped or paid the stored
// document: each operation as a window makes it (the copy read first, the save later), for the
// tests in one process and the races of several.
#include <QDate>
#include <functional>
#include <memory>

#include "cash/Recibos.h"
#include "documents/Graba_Documento.h"
#include "documents/FactSer.h"
#include "documents/Pasar.h"
#include "foundation/base_ventas.h"
#include "sales/Ventas_Dia.h"

namespace sello {

// The stored document as the editor holds it once shown.
inline Universal::Documento_Grabar Copia(const QString& tipo, qint32 numero)
{
    Universal::Documento_Grabar d;
    const auto g = Universal::Lee_Documento(tipo, numero, QStringLiteral("A"), 2025, Basico::Moneda_Activa);
    if (!g)
        return d;
    d.doc = *g;
    d.ID_Actual = numero;
    d.Serie_Cargada = QStringLiteral("A");
    d.Ano_Actual = 2025;
    d.Corrector = Universal::Corrector_Tipo(tipo);
    d.Nombre_Editor = g->Cliente.value_or(QString());
    d.Forma_Pago = g->Forma_Pago();
    d.Cobrado = g->Cobrado();
    double total = 0;
    for (const Universal::Linea& l : g->Lineas)
        total += Universal::Valor(l[6]);
    d.Total = QString::number(total, 'f', 2);
    d.Base = d.Total;
    d.Sello_Leido = g->Sello;
    return d;
}

// An operation of a window: reading its copy, then its save when `guarda` runs.
struct Operacion {
    std::function<bool()> lee;   // false when the copy could not be read
    std::function<std::pair<bool, QString>()> guarda;
};

// The operations by name, on document `numero` of series A of `tipo`:
//  "corrige": its lines set to 30 of A1;  "pasa:<destino>": passed on ("Pasar a");
//  "cobra": the payment window takes what it owes in cash;  "agrupa": grouped into an invoice;
//  "recibo": a receipt made from it;  "borra": deleted.
inline Operacion Prepara(const QString& nombre, const QString& tipo, qint32 numero = 1)
{
    auto copia = std::make_shared<Universal::Documento_Grabar>();
    auto grupo = std::make_shared<FactSer::Factura_Agrupada>();
    Operacion op;
    op.lee = [=] {
        *copia = Copia(tipo, numero);
        if (nombre == QLatin1String("agrupa")) {
            const auto pendientes = FactSer::Acota(2025, tipo, QString());
            if (!pendientes || pendientes->empty())
                return false;
            return FactSer::Pasa_Documento_A_Factura(2025, tipo == QLatin1String("ACompra") ? -1 : 1, pendientes->front(), false,
                                                     *grupo);
        }
        return copia->ID_Actual == numero;
    };
    op.guarda = [=]() -> std::pair<bool, QString> {
        Universal::Documento_Grabar d = *copia;
        if (nombre == QLatin1String("corrige")) {
            for (Universal::Linea& l : d.doc.Lineas) {
                l[3] = QStringLiteral("30");
                l[6] = QString::number(30 * Universal::Valor(l[4]), 'f', 2);
            }
            d.Total = QString::number(30 * Universal::Valor(d.doc.Lineas.front()[4]), 'f', 2);
            d.Base = d.Total;
            const auto r = Universal::Graba_Documento(d);
            return {r.ok, r.error};
        }
        if (nombre == QLatin1String("cobra")) {
            d.Cobrado = true;
            d.Cobro_Tomado = true;
            d.doc.FPago = {QStringLiteral("Efectivo"), QString(), QString()};
            d.doc.IPago = {Universal::Valor(d.Total), 0, 0};
            const auto r = Universal::Graba_Documento(d);
            return {r.ok, r.error};
        }
        if (nombre.startsWith(QLatin1String("pasa:"))) {
            const auto r = Universal::Pasa_Documento({d, {}}, {nombre.mid(5), QStringLiteral("A"), false});
            return {r.ok, r.error};
        }
        if (nombre == QLatin1String("agrupa")) {
            Universal::Documento_Grabar f;
            f.doc.Nombre_Form = tipo == QLatin1String("ACompra") ? QStringLiteral("Compras") : QStringLiteral("Fact");
            f.doc.Serie = QStringLiteral("A");
            f.doc.Fecha = QDate(2025, 5, 15);
            f.doc.Cliente = d.doc.Cliente;
            f.doc.Lineas = grupo->Lineas;
            f.doc.Obra = grupo->Obra;
            f.Origenes = grupo->Origenes;
            f.Forma_Pago = QStringLiteral("Efectivo");
            const auto r = Universal::Graba_Documento(f);
            return {r.ok, r.error};
        }
        if (nombre == QLatin1String("recibo")) {
            Recibos::Estado e;
            e.Origenes.push_back({tipo, numero, QStringLiteral("A"), 2025, d.Sello_Leido});
            Recibos::Recibo rec;
            rec.Numero = QStringLiteral("1");
            rec.Importe = d.Total;
            rec.Expedicion = QStringLiteral("15/05/2025");
            rec.Vencimiento = QStringLiteral("15/06/2025");
            rec.Concepto = QStringLiteral("Factura Nº: 1");
            const auto r = Recibos::Graba_Recibo(e, rec);
            return {r.ok, r.error};
        }
        if (nombre == QLatin1String("borra")) {
            const auto r = Universal::Borra_Documento(tipo, numero, QStringLiteral("A"), 2025, d.Corrector, d.Sello_Leido);
            return {r.ok, r.error};
        }
        return {false, QStringLiteral("operación desconocida")};
    };
    return op;
}

// What the record of money taken holds of 15 May 2025 (payables and cash kept, in cents), or
// with `guardados` what the stored documents say of it.
inline std::pair<qint64, qint64> Dinero_Del_Dia(bool guardados = false)
{
    auto db = Basico::abreVentas();
    if (!db)
        return {-1, -1};
    const QDate dia(2025, 5, 15);
    const Ventas_Dia::Resultado r = guardados ? Ventas_Dia::Lee_Guardados(*db, dia, dia.addDays(1), std::nullopt)
                                              : Ventas_Dia::Lee(*db, dia, dia.addDays(1), std::nullopt);
    return {r.Total(), r.Efectivo()};
}

} // namespace sello
