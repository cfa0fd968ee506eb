#pragma once
#include "documents/Cobro_Documento.h"
#include "documents/Graba_Documento.h"
#include "documents/Lineas.h"

#include <QString>
#include <array>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

// Passing the document shown in the editor on to another type (a quote into a delivery note, a
// delivery note into its invoice, a sale into a purchase order, a document into its credit
// note), duplicating it, or preparing a receipt for it. Each conversion and duplication is one
// unit of work: the new document with its stock and counter, and the source's link (Envio).
namespace Universal {

inline const QString kMsgPasoSinPermiso = QStringLiteral("No tiene permiso para realizar esta operación.");
inline const QString kMsgPasoNoHecho =
    QStringLiteral("No se ha podido pasar el documento. No se ha cambiado ninguno de los dos documentos.");
inline const QString kMsgPasoNoDuplicado = QStringLiteral("No se ha podido duplicar el documento. No se ha guardado nada.");
inline const QString kMsgPasoHecho = QStringLiteral("Los datos ya han sido pasados.");
inline const QString kMsgDuplicado = QStringLiteral("El documento fue duplicado.");
inline const QString kMsgReciboPreparado = QStringLiteral(
    "Los datos ya han sido pasados. Añada la fecha de Vencimiento y no se olvide de pulsar OK para guardarlos.");
inline const QString kMsgTicketSinImpuestos = QStringLiteral(
    "Un ticket no puede llevar los impuestos de este documento sin cambiarlos. No se ha pasado el documento.");
inline const QString kMsgPasoFormasDeMas = QStringLiteral(
    "Lo que se cobró de las ventas que lleva este documento se reparte en más formas de pago de las que caben en uno nuevo. "
    "No se ha pasado el documento.");
inline const QString kMsgSinRecibos = QStringLiteral("Los recibos no están disponibles en esta versión.");

// A target of the converter: the texts of its lists, matched exactly.
struct Destino_Paso {
    QString Texto;
    QString Codigo;     // "" for "Recibo"
    QString Titulo;     // the editor's caption
};
// The conversion list of a source type and the entry shown at start ("" when none).
QStringList Tipos_Pasar(const QString& Nombre_Form);
QString Tipo_Pasar_Inicial(const QString& Nombre_Form);
// The duplication list of a source type and the entry shown at start.
QStringList Tipos_Duplicar(const QString& Nombre_Form);
QString Tipo_Duplicar_Inicial(const QString& Nombre_Form);

// The stock sign a conversion gives: the table's by source type; a credit note the sign of its
// source type; any other text the source's (the document is saved again as its own type).
std::optional<Destino_Paso> Destino_Pasar(const QString& Texto);
std::optional<Destino_Paso> Destino_Duplicar(const QString& Texto);
int Signo_Pasar(const QString& Texto, const QString& Origen);
int Signo_Duplicar(const QString& Codigo);

// Units and line amounts negated with every digit their texts hold (description rows too);
// prices and discounts kept.
void Cambia_Signo_Lineas(std::vector<Linea>& lineas);
// Hours and totals of the labour lines negated; prices and discounts kept.
void Cambia_Signo_Obra(std::vector<Linea_Obra>& obra);
// Every line at the article's purchase price (0 for a code that is no article); the amount is
// price x units, the discount kept as text and not applied.
void Aplica_Precios_Compra(platform::Database& ventas, std::vector<Linea>& lineas);

// What the converter takes from the editor: the document shown as the save takes it, the
// editor's totals header and where the document was loaded from.
struct Origen_Paso {
    Documento_Grabar d;              // ID_Actual, Serie_Cargada, Ano_Actual: the loaded key
    Cabecera_Totales cabecera;
};
// What the payment window took for the document made (its slots and method text).
struct Pago_Paso {
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago {0, 0, 0};
    QString Forma;
};
// The choices of the dialog.
struct Eleccion_Paso {
    QString Destino;                 // target text
    QString Serie;                   // series text
    bool Iva_Incluido = true;        // "Pasar con Iva Incluido"
    std::optional<Pago_Paso> Pago = std::nullopt; // the document made is collected so, through the payment window
};

struct Resultado_Paso {
    bool ok = false;
    QString error;                   // the message when not ok
    Apertura Abre;                   // the saved document to show
    qint32 Numero = 0;
    int Ano = 0;
    QString Envio;                   // the link written into the source ("" when none)
};

// The converted document, not yet saved: type, sign, date, series, payment and lines by the
// target's rules, the totals computed again. It keeps its source's payable and taxes to the
// cent: a credit note is their exact negative (lines, labour, the absolute discount; the rates
// and the withholding kept); a ticket made from net prices takes each line's charged rate (fixed
// rate and surcharge, the surcharge of one rate as its fixed surcharge) into its prices, with the
// decimals and the cents that leave each rate's amount as it was; net prices made from a
// ticket's are kept only when they leave payable and taxes as they were, else the prices keep
// their VAT. A purchase never carries the VAT-included mark. A ticket that cannot hold the
// source's payable and taxes to the cent (a surcharge on several rates; a surcharge whose cents
// its split would move) sets `rechazo` to kMsgTicketSinImpuestos.
Documento_Grabar Documento_Pasado(platform::Database& ventas, const Origen_Paso& o, const Eleccion_Paso& e,
                                  QString* rechazo = nullptr);

// Converts and saves: the new document (first free number of the chosen series) and the link
// in the source found by the number, series and year it was loaded with, in one transaction.
// A ticket that cannot keep them is refused (kMsgTicketSinImpuestos) and nothing is saved.
// Needs right 1 (sales target) or 2 (purchases), and 10 when a saved source gets its link.
Resultado_Paso Pasa_Documento(const Origen_Paso& o, const Eleccion_Paso& e);
// Duplicates into a type of the same side: the same contents saved as a new document of the
// target type in the document's own series with the type's own stock sign; no link.
Resultado_Paso Duplica_Documento(const Origen_Paso& o, const QString& Destino);

// The payment window's document for a conversion that must be collected as it is made: one
// that would leave a part owed by a customer who may not owe (not in the customer file, as the
// cash customer). nullopt when none is needed (or the conversion is refused anyway, as one naming
// no customer).
std::optional<Documento_Cobro> Cobro_Para_Pasar(const Origen_Paso& o, const Eleccion_Paso& e);

// The ticket a conversion into a ticket makes, as the ticket printers read it (its lines, party,
// seller, totals and final discount; the time and breakdown as the payment window set them), before
// it is stored: the payment window's accept prints it under the number stored.
Documento_Ticket Ticket_Pasado(const Origen_Paso& o, const Eleccion_Paso& e);

// The receipt of the document, for the receipt window (Ganchos().Recibo).
Recibo_Preparado Prepara_Recibo(const Origen_Paso& o);

} // namespace Universal
