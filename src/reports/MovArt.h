#pragma once
#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "reports/Informes.h"
#include "sales/Documento_Enviado.h"

namespace platform {
class Database;
class Query;
}

// The movements of one article without their window: every sales line (stock leaves) and every
// purchase line (stock enters) of the article in the documents of a date range, with totals.
// The rows live in memory, one result per computation.
namespace MovArt {

// One counted document line, as the grids show it.
struct Movimiento {
    QString Documento;   // "Albarán", "Factura", "Ticket" or "Reparación"
    qint32 Numero = 0;
    QDate Fecha;
    QString Cliente;
    // Units in the general number format; base, VAT and amount rounded to the article decimals.
    QString Cantidad, Base, Iva, Importe;
    double Unidades = 0, Valor_Base = 0, Valor_Iva = 0, Valor_Importe = 0;
};

// The four totals of one side ("" each when the side has no lines): units in the general number
// format, amounts with the decimals of totals.
struct Totales {
    QString Cantidad, Base, Iva, Importe;
};

struct Resultado {
    std::vector<Movimiento> Salidas;    // sales lines, oldest first
    std::vector<Movimiento> Entradas;   // purchase lines, oldest first
    Totales Total_Salidas, Total_Entradas;
    QList<int> No_Leidos;
};

// The lines whose concept is `Concepto`, or it after exactly one space, of the delivery notes,
// repair orders, invoices, purchase delivery notes, purchase invoices and tickets dated from
// `Inicio` to `Fin` (both included), each unit where the stock moved it (sales/Stock_Origenes.h):
// a document that holds its stock through its sources lists only what its lines add to theirs
// and, as negative units, what of theirs its lines no longer hold, worth what its source's line
// booked for them (a unit is its code: a line of another concept takes its sources' units of its
// code too; a line repriced on the way is its own sale); one saved with no stock sign (a repair
// order, a quote) none. A credit note's line that gives back one its source holds through its
// own sources is worth what those booked. A document stored without its sign follows its
// links: one made by passing others on into it is left out and its sources count; a credit note
// (made from one of its own type) counts, and a repair order passed into an invoice counts
// through the invoice. `db` on "Ventas.mdb"; each yearly file is attached.
Resultado Calcula_Movimientos(platform::Database& db, const QString& Concepto, const QDate& Inicio, const QDate& Fin);

// The origin tests: whether a document of a year was made from others (a header of that year or
// the year before whose link names it, Universal::Origenes_Enlace). The links of each source
// table are read once, when first needed; the year before is attached to the caller's
// connection, the year itself is the attached "ano".
class Origenes {
public:
    Origenes(platform::Database& db, int Ano);
    ~Origenes();
    Origenes(const Origenes&) = delete;
    Origenes& operator=(const Origenes&) = delete;

    bool Tiene_Documentos_Origen(const QString& Tipo, qint32 Numero, const QString& Serie);
    // Whether a header of its own type names it: a credit note made from one.
    bool Hecho_De_Su_Tipo(const QString& Tipo, qint32 Numero, const QString& Serie);

private:
    bool Nombrado(const QString& Tipo, qint32 Numero, const QString& Serie, const QStringList& Origenes);
    const Universal::Origenes_Enlace& Enlaces(const QString& esquema, const QString& Origen);

    platform::Database& m_db;
    int m_ano;
    bool m_anterior = false;   // the year before attached
    bool m_anteriorVisto = false;
    QHash<QString, Universal::Origenes_Enlace> m_enlaces;   // by "esquema.Origen"
};

// One line read with its header, its row added to the side of its type (sales or purchases).
// Tickets hold the tax in their total.
struct Linea_Leida {
    qint32 Numero = 0;
    QString Serie;
    QString Cantidad;   // stored texts
    QString Total;
    std::optional<double> Tasa;   // the line's rate; none: the header's
    double Iva_Cabecera = 0;
    bool Iva_Incluido = false;    // the document's prices hold their VAT
    double RecEq = 0;             // the document's surcharge rate
    QDate Fecha;
    QString Cliente;
    QString Codigo;               // the article code ("" for a line without one)
    std::optional<int> Signo;     // the header's stored stock sign
    QString Envio;
    QString Concepto;
    qint64 Fila = 0;              // the line's rowid
};
// The row of `Unidades` of the line's (its amounts in that proportion), valued as a line of a
// document of type `Tipo`, its document and party left empty. `formato` rounds and writes the
// amounts with the article decimals.
Movimiento Valora_Movimiento(const QString& Tipo, const Linea_Leida& linea, double Unidades,
                             const Informes::Formato_Importes& formato);
// That row listed on the line's document, on the side of its type.
void Anade_Movimiento(const QString& Tipo, const Linea_Leida& linea, double Unidades,
                      const Informes::Formato_Importes& formato, Resultado& r);

// The totals of one side.
Totales Calcula_Totales(const std::vector<Movimiento>& filas);

} // namespace MovArt
