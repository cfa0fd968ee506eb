#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// Which lines of a stored document move stock. A document made from others by a conversion or a
// grouping and saved with stock sign 0 holds the stock of its sources: its own share is its
// lines, at its type's sign, less what its sources hold. The document save (its stock change)
// and the article movements read this one rule. The forms work on the caller's connection, on
// the year files it has attached.
namespace Universal {

// The stock sign of a document type: 1 for sales and outgoing transfers, -1 for purchases and
// incoming transfers, 0 for quotes, purchase orders and unknown codes.
int Signo_Stock_Tipo(const QString& NForm);

// Whether a document saved with `signo` holds its stock through its sources: sign 0 on a type
// that moves stock (never a transfer, nor a repair order, which its opener saves with sign 0).
bool Retiene_Por_Origenes(const QString& NForm, int signo);
// Whether a document stored without its stock sign has its stock moved by the one its link
// `Envio` names: a repair order passed into an invoice, whose parts count through the invoice.
bool Movido_Por_Destino(const QString& NForm, const QString& Envio);
// The sign at which a stored document holds its lines: its stored sign (its type's when it has
// none), or its type's when it holds them through its sources; 0 when it holds none.
int Signo_Que_Lleva(const QString& NForm, std::optional<int> signo);

// The stock sign stored on the header of document `n` of `s` of `NForm` in the file under
// `esquema`: nullopt when there is no such header, an unset inner value for one stored without it.
std::optional<std::optional<int>> Signo_Guardado(platform::Database& db, const QString& esquema, const QString& NForm,
                                                 qint32 n, const QString& s);

// The years a document's sources may be in: its own and the three before.
std::vector<int> Anos_Origenes(int Ano);
// The aliases of the year files of `anos` the connection has attached, with their years.
std::vector<std::pair<QString, int>> Esquemas_Anos(platform::Database& db, const std::vector<int>& anos);

// Whether the link `Envio` of a source of year `Ano_Origen` dated `Fecha_Origen` (as stored) and
// of series `Serie_Origen` names document `n` of `s` of `NForm` of year `Ano` (Enlace::Nombra);
// for a link stored without a year, the year Enlace::Ano_Destino gives, the document looked up
// in the year files the connection has attached.
// The source is document `Numero_Origen` of `Serie_Origen` of `Tipo_Origen` in the file under
// `Esquema_Origen`: of two documents of the number, one in each year, the one holding its lines.
bool Nombra_En_Ano(platform::Database& db, const QString& Envio, const QString& NForm, qint32 n, const QString& s,
                   const QString& Serie_Origen, int Ano, int Ano_Origen, const QVariant& Fecha_Origen,
                   const QString& Esquema_Origen, const QString& Tipo_Origen, qint32 Numero_Origen);

// Whether document `nd` of `sd` of `TipoDestino` (in the file under `EsquemaDestino` of `Destino`)
// holds the lines of source `no` of `so` of `TipoOrigen` (under `EsquemaOrigen` of `Origen`) as a
// pass or a grouping copies them: each of its lines, by code, concept and units without their
// sign and its price (Mismo_Precio_Pasado), found among the document's as often (in a grouping's
// document, among those under the heading naming the source, Cabecera_Agrupada), and, for a source
// that moved stock, the document not one stored with its own stock sign that moved those goods
// the same way (a pass or a grouping stores sign 0: another sale of the same lines does not).
// True when either cannot be read: nothing then tells two documents apart.
bool Lleva_Lineas_Origen(platform::Database& Origen, const QString& EsquemaOrigen, const QString& TipoOrigen, qint32 no,
                         const QString& so, platform::Database& Destino, const QString& EsquemaDestino,
                         const QString& TipoDestino, qint32 nd, const QString& sd);

// Whether price `Precio` (stored as `Texto`) of a line made from a source's line of price
// `Precio_Origen` and VAT rate `Tasa_Origen` is that price as a pass or a grouping puts it: the
// same, or with or without its VAT, rounded to the decimals `Texto` stores.
bool Mismo_Precio_Pasado(double Precio, const QString& Texto, double Precio_Origen, double Tasa_Origen);

// The heading a grouping writes above the lines of each source, up to the source's date: "Ticket
// Nº: 14 - Fecha: ", "Albarán Nº: 5-B - Fecha: " (a ticket, a delivery note or a purchase delivery
// note "ACompra" of series "B"); "" for any other type.
QString Cabecera_Agrupada(const QString& Tipo, qint32 Numero, const QString& Serie);

// A stock line of a stored document.
struct Linea_Stock {
    QString codigo;
    QString lote;
    double cantidad = 0;
    QString concepto;
    qint64 fila = 0;   // the line's rowid
};
// The lines with a code of document `n` of series `s` of `NForm` in the file under `esquema`;
// nullopt when they could not be read.
std::optional<std::vector<Linea_Stock>> Lee_Lineas_Stock(platform::Database& db, const QString& esquema,
                                                         const QString& NForm, qint32 n, const QString& s);

// A source's lines with the sign at which it holds them (Signo_Que_Lleva), and the source: its
// type, number and series in the file under `esquema`.
struct Lineas_Origen {
    int signo = 0;
    std::vector<Linea_Stock> lineas;
    QString tipo, esquema;
    qint32 numero = 0;
    QString serie;
};
// The lines of a stored source, with the sign it holds them at; nullopt when unreadable.
std::optional<Lineas_Origen> Lee_Lineas_Origen(platform::Database& db, const QString& esquema, const QString& NForm,
                                              qint32 n, const QString& s);
// The sources whose link names document `n` of `s` of `NForm` of year `Ano`, in the year files
// `esquemas` (alias and year), with their lines. nullopt when a file could not be read.
std::optional<std::vector<Lineas_Origen>>
Lineas_De_Origenes(platform::Database& db, const std::vector<std::pair<QString, int>>& esquemas, const QString& NForm,
                   qint32 n, const QString& s, int Ano);

// The lines stored document `n` of `s` of `NForm` (year `Ano`, in `esquema`) hands on to the
// document made from it: its own at the sign it holds them; a quote or a repair order, which
// moves no stock, hands on those its own sources hold (at any depth, in `esquemas`).
std::optional<std::vector<Lineas_Origen>> Lineas_Que_Lleva(platform::Database& db,
                                                          const std::vector<std::pair<QString, int>>& esquemas,
                                                          const QString& esquema, const QString& NForm, qint32 n,
                                                          const QString& s, int Ano);

} // namespace Universal
