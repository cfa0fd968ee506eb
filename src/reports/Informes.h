#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace platform {
class Database;
class Query;
}

// What the report windows share without their widgets: the date checks of each window, the
// default dates, the page headings, the ticket flag and the walk over the yearly files of a
// date range on the caller's connection.
namespace Informes {

// The date checks: one per kind of report window, each with its own messages and focus.
enum class Comprobacion {
    Impuestos,   // frmInfImp: both given, start valid, end valid
    Volumen,     // frmVolVentasClis: start valid, end valid
    Descuentos,  // frmInfDescs: as Volumen, the focus left where it is
    Ventas,      // frmInfVentas: end given, start given, both valid, end not before start
    Horas,       // frmEstDeVentasPorHoras: both given, both valid
    Estadistica  // frmEstArts: both given, both valid, the focus on the start
};

// A failed check: its message and the box that takes the focus ("" leaves the focus alone).
struct Fallo_Fechas {
    QString mensaje;
    QString control;   // "txtFechaIni", "txtFechaFin" or ""
};
std::optional<Fallo_Fechas> Comprueba_Fechas(Comprobacion tipo, const QString& Inicio, const QString& Fin);

// A date as typed in a report's box (day first), or an invalid date.
QDate Lee_Fecha(const QString& texto);
// "dd/mm/yyyy".
QString Texto_Fecha(const QDate& fecha);
// A document's number followed by `sufijo` ("12-T"), written in one go: a report writes one a row.
QString Texto_Numero(qint64 numero, const char* sufijo = "");
// The first day of the current month and today, as the boxes show them when a report opens.
QString Inicio_Mes();
QString Hoy();

// The page heading of a report: "Vendaro - " + caption, " - " + today when `Con_Fecha`,
// then " - Pág. " (the page number is the printer's to add).
QString Cabecera(const QString& Titulo, bool Con_Fecha);

// Whether the sales reports read tickets and mark sale numbers "F"/"T". main() sets it from
// the document editor's flag.
void Fija_Ticket(bool Ticket);
bool Con_Ticket();

// The date range as bound to a query on the stored date: Fecha >= ? AND Fecha < ?.
QVariantList Rango_Fechas(const QDate& Inicio, const QDate& Fin);

// Runs `Lee(ano)` for each year from `Desde` to `Hasta` whose yearly file exists, with that file
// attached to `db` as "ano" (left attached for the next report on that connection: see
// Database::attachKept). A year whose file cannot be attached, or whose
// reading returns false, goes to `No_Leidos`. Years without a file are skipped silently.
void Recorre_Anos(platform::Database& db, int Desde, int Hasta, const std::function<bool(int ano)>& Lee,
                  QList<int>& No_Leidos);
// The message naming the yearly files a report could not read ("" when none).
QString Aviso_No_Leidos(const QList<int>& No_Leidos);

// Runs the query with its values bound and `Fila` on each row read. False when it could not
// be prepared or failed while reading.
bool Lee_Filas(platform::Database& db, const QString& sql, const QVariantList& valores,
               const std::function<void(const platform::Query& fila)>& Fila);

// The first column of every row of a pick list's query, Null values left out, and empty ones too
// unless `Con_Vacios`.
QStringList Lee_Lista(platform::Database& db, const QString& sql, bool Con_Vacios = true);

// The money format of one computation, the currency settings read once: amounts as
// Monedas::Formato_Moneda_Final (or _Articulo) writes them, and the number such a text shows.
// Each amount is written and rounded once: the cells that show it share its text.
class Formato_Importes {
public:
    explicit Formato_Importes(const QString& Moneda, bool Final = true);
    QString operator()(double Importe) const;
    double Redondea(double Importe) const;

private:
    std::optional<double> m_decimales;
    QString m_cero;   // the most frequent cell of a report
    mutable QHash<double, QString> m_escritos;
    mutable QHash<double, double> m_redondeados;   // (a report's amounts repeat: each rounded once)
};

// The day of a stored date ("yyyy-mm-dd hh:mm:ss" read without a time zone); invalid when none.
QDate Fecha_Guardada(const QVariant& valor);

// A stored number text of a document line (a decimal comma read as a point), 0 when empty.
double Valor_Texto(const QString& texto);

// What a stored line amount is divided by to give its base: the lines of a ticket or of a
// document with VAT included (`Iva_Incluido`) hold their tax at `Tasa`, and the surcharge of that
// rate when a document other than a ticket charged one (`RecEq` not 0; the till stores the
// series' second rate there, a ticket charges none); other lines are net (1).
double Divisor_Linea(bool Ticket, bool Iva_Incluido, double Tasa, double RecEq);

} // namespace Informes
