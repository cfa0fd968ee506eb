#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <utility>
#include <optional>

namespace platform {
class Database;
}

// What the lines of a saved document need to know of its header, shared by the document editor,
// the lots of an article and the reports. The forms on a connection find the header table by
// its plain name (the year's file as the main file, or attached).
namespace Universal {

// False for the sales and transfer codes ("Alb", "Pres", "Reps", "Fact", "Ticket",
// "TraspasoEnt", "TraspasoSal"), true for every other text (an unknown code too).
bool EsCompra(const QString& Nombre);

// --- The link "Envio" ------------------------------------------------------------------------
// A header's Envio names the document it was passed on to: the destination's type code, its
// number, its year and its series ("Fact-5-/2027/A"; "Fact-5-/2027/" for the unnamed series), so
// that counters restarting at a new year never make one link read as another. A receipt's mark
// is "Rec" in the same form. Links stored before the year was written carry none and are read as
// they always were: "Fact5A", "Fact5" (the unnamed series or the source's own, when stored before
// the grouping wrote the series) and, for a series that begins with a digit, the number between
// marks ("Fact-1-2025"). The type code is the leading run of letters (A-Z, a-z), compared in any
// letter case. Every form reads as passed on to readers of the forms before it.
struct Enlace {
    QString Tipo;                   // as written ("" when the text begins with no letter)
    std::optional<qint64> Numero;   // unset: no digit right after the type
    QString Serie;                  // the series named
    QString Texto_Numero;           // the number and series as shown ("57A", "1-2025")
    std::optional<int> Ano;         // the destination's year; unset in a link stored without it
    // A link to a document: a type code followed by a number.
    bool Pasado() const { return !Tipo.isEmpty() && Numero.has_value(); }
    // Passed on into one of `Tipos` (type codes, any letter case).
    bool Pasado_A(const QStringList& Tipos) const;
    // Passed on into a document (a type of the schema), not into a receipt.
    bool Pasado_A_Documento() const;
    // A receipt's mark: it asks for payment and passes nothing on.
    bool Recibo() const;
    // Whether it names document `Numero` of `Serie` of type `Tipo` of year `Ano`, read on a source
    // of series `Serie_Origen` (a link without a series: the unnamed series or the source's own;
    // a link without a year: any year).
    bool Nombra(const QString& Tipo, qint64 Numero, const QString& Serie, const QString& Serie_Origen, int Ano) const;
    // The years the named document may be in, read on a source of year `Ano_Origen`: its own,
    // or for a link without one the source's year, then the next.
    QList<int> Anos(int Ano_Origen) const;
    // The year of the document it names, read on a source of year `Ano_Origen` dated
    // `Fecha_Origen`: its own; for a link without one, the first of Anos() whose file holds the
    // document dated on or after the source (made from it), else the first that holds it at
    // all, else the source's year. `Fecha` gives the named document's date in a year (nullopt:
    // not there; an invalid date: undated). Counters restart each year: when both years hold
    // one made on or after the source, `Lleva` (when given) tells which holds the source's lines
    // (Stock_Origenes.h, Lleva_Lineas_Origen), and the first that does is the one.
    int Ano_Destino(int Ano_Origen, const QDate& Fecha_Origen, const std::function<std::optional<QDate>(int)>& Fecha,
                    const std::function<bool(int)>& Lleva = {}) const;
};

// The link the save writes on a source passed into document `Numero` of `Serie` of type `Tipo`
// of year `Ano`.
QString Escribe_Enlace(const QString& Tipo, qint64 Numero, const QString& Serie, int Ano);
// The link read back (a Null value reads as empty).
Enlace Lee_Enlace(const QString& Envio);
// Whether a header's link shows at all: not Null, not blank and not "0".
bool Enlace_Visible(const std::optional<QString>& Envio);

// A document a link names, as found.
struct Documento_Nombrado {
    QString Tipo;   // the schema's type code ("Fact")
    qint64 Numero = 0;
    QString Serie;
    int Ano = 0;
    // "la factura nº 2 de la serie A del año 2027" ("del año" right after the number for the
    // unnamed series).
    QString Texto() const;
    // The same after "a": "al presupuesto nº 1 del año 2026", "a la factura nº 2 del año 2026".
    QString Texto_A() const;
};
// The document that holds the sale of document `Numero` of series `Serie` of type `Tipo` now:
// a sale document or a quote in the file of year `Ano` reached as `Esquema` on `db` (other years
// opened apart), passed on into a sale document or a quote (which holds the sale until a sale
// document is made from it) that exists. nullopt when it was not passed on, was passed into a
// receipt or a purchase, or that one is gone.
std::optional<Documento_Nombrado> Venta_Pasada(platform::Database& db, const QString& Esquema, const QString& Tipo,
                                               qint32 Numero, const QString& Serie, int Ano);
// The message of a deletion refused because of it.
QString Mensaje_Venta_Pasada(const Documento_Nombrado& Destino);
// The message of a save refused because of it: the lines, payable or payment changed.
QString Mensaje_Venta_Retenida(const Documento_Nombrado& Destino);

// The source of a document: the first source type (the later in the list wins within a year)
// whose link names this document (Enlace::Nombra), in this year and the three before, newest
// first.
struct Origen {
    QString Nombre_Form;
    qint32 Numero = 0;
    int Ano = 0;
    QString Serie;
    QString Texto() const { return Nombre_Form + u'.' + QString::number(Numero); }
};
std::optional<Origen> Busca_Documento_Origen(const QString& Nombre_Form, qint32 ID, const QString& Serie, int Ano);
// The types a document of this type may be made from: those whose conversion list names it
// (Tipos_Pasar) or that group into it; a purchase order from sales and purchases.
const QStringList& Tipos_Origen(const QString& Nombre_Form);

// The same tests in SQL on a column holding Envio, for statements that filter headers: passed
// on, not passed on (Null included, and a receipt's mark, which passes nothing on) and not passed
// into one of `Tipos` (type codes of letters only).
QString Sql_Pasado(const QString& Columna);
QString Sql_No_Pasado(const QString& Columna);
QString Sql_No_Pasado_A(const QString& Columna, const QStringList& Tipos);
// The filter that keeps the links that may name document `Numero` of type `Tipo` (any series,
// any year), with the values it binds; Enlace::Nombra decides among them.
std::pair<QString, QVariantList> Sql_Puede_Nombrar(const QString& Columna, const QString& Tipo, qint64 Numero);

// The statement Origenes_Enlace reads the passed-on headers of Gral`Tipo` with, in the file
// under `Esquema`, in stored order.
QString Sql_Enlaces_Pasados(const QString& Esquema, const QString& Tipo);

// The documents made from others, read from the links of the headers of a yearly file.
class Origenes_Enlace {
public:
    struct Fuente {
        QString Tipo;
        qint64 Numero = 0;
        QString Serie;
    };
    // Adds the links of the headers of `Tipos` (in that order: the first source found of a
    // document is kept) of the file under `Esquema`; a table the file lacks has none. False
    // when a table could not be read.
    bool Lee(platform::Database& db, const QString& Esquema, const QStringList& Tipos);
    // The first source read whose link names the document of year `Ano` (a link that names
    // another year never does; one stored without a year names it in any year).
    std::optional<Fuente> Origen(const QString& Tipo, qint64 Numero, const QString& Serie, int Ano) const;
    bool Vacio() const { return m_fuentes.isEmpty(); }

private:
    QHash<QString, Fuente> m_fuentes;   // by type, number, series and year (0: none written)
};

// Whether the document was passed on to another (its link names a document); false when
// the file, the table or the header is missing.
bool Enviado(platform::Database& ano, qint32 Numero, const QString& Serie, const QString& NFormEnt);
bool Enviado(qint32 Numero, const QString& Serie, int Ano, const QString& NFormEnt);
// Its date; today when missing or empty.
QDate Devuelve_Fecha(platform::Database& ano, const QString& NForm, qint32 ID, const QString& SerieEnt);
QDate Devuelve_Fecha(const QString& NForm, qint32 ID, const QString& SerieEnt, int Ano);
// Its party ("" when missing or Null): in any series, or in `Serie` only.
QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID);
QString Devuelve_Cliente(platform::Database& ano, const QString& NForm, qint32 ID, const QString& Serie);
QString Devuelve_Cliente(const QString& NForm, qint32 ID, int Ano);

} // namespace Universal
