#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

#include "documents/Graba_Documento.h"
#include "sales/Cobro_Reglas.h"
#include "sales/DocumentoTicket.h"

namespace platform {
class Database;
}

// The payment of a desk document (the payment window frmTicket) without the window: the stored
// amounts a row opens with, the check of the amounts typed, the split into the payment record
// and the accept sequence (save, ticket, drawer).
namespace Universal {

using Cobro::kMsgCobroBajo;
using Cobro::kMsgCobroDevolucion;
using Cobro::kMsgCobroPendiente;
inline const QString kMsgCobroTresFormas =
    QStringLiteral("Sólo se permite un máximo de tres formas de pago diferentes por ticket.");

// The amount the stored document (type, number and series of the year) paid with a method;
// 0 when there is no such document or method, or it cannot be read.
double Devuelve_Importe_Guardado(const QString& FPago, qint32 Numero, const QString& Serie, int Ano, const QString& Tipo);
double Devuelve_Importe_Guardado(platform::Database& ano, const QString& FPago, qint32 Numero, const QString& Serie,
                                 const QString& Tipo);

// The check of the rows typed against the total: the rules of both payment windows
// (Cobro::Importes_Correctos, a return's rows turned negative in `textos`), then no more than
// three rows holding text, or four that fit the document (Cobro::Encaja_Huecos).
std::optional<QString> Importes_Correctos(const std::vector<QString>& nombres, std::vector<QString>& textos,
                                          const QString& total, int decimales);

// The editor's document as the payment window opens on it.
struct Documento_Cobro {
    QString Total;              // the payable the save stores (after the final discount and withholding)
    qint32 Numero = 0;
    QString Serie;
    int Ano = 0;
    QString Nombre_Form;
    QString FPago;              // the payment method box's text
    QString Dependiente;        // the seller box's text
    QStringList Dependientes;   // the seller list offered (empty: hidden)
    QString Cliente;            // the customer box's text
    bool Guardado = false;      // Numero, Serie and Ano name the stored document loaded
    std::vector<Origen_Grabar> Origenes;   // the sources a document not stored yet is made from
};

// What the sales a document holds took before it (its sources: passed on, grouped, through a
// quote or a repair order), by row of `Nombres`; all 0 for one holding none, or whose payable
// `doc.Total` is below it. The payment window shows it apart and asks the rest.
std::vector<double> Tomado_Antes(const std::vector<QString>& Nombres, const Documento_Cobro& doc);
std::vector<double> Tomado_Antes(platform::Database& ventas, const std::vector<QString>& Nombres,
                                 const Documento_Cobro& doc);
// What is owed now: the payable less what was taken before (`Tomado`, by row).
double Debido_Ahora(const Documento_Cobro& doc, const std::vector<double>& Tomado);

// What the rows of the payment window open with, one amount per name of `Nombres`: the stored
// document's slots; for one holding sales made before, those slots less what the sales took
// (Tomado_Antes), and what is owed now in "Pendiente" when the customer may owe, else in the
// cash row: the rows add up to what is owed now, so the window accepts them as offered.
std::vector<double> Importes_Propuestos(const std::vector<QString>& Nombres, const Documento_Cobro& doc);
std::vector<double> Importes_Propuestos(platform::Database& ventas, const std::vector<QString>& Nombres,
                                        const Documento_Cobro& doc);

// What the payment window hands to the accept sequence.
struct Cobro_Aceptado {
    std::vector<QString> Nombres;   // row names, "Vale" last
    std::vector<QString> Textos;    // row texts as checked
    QString Metodo;                 // the payment method text the window holds
    QString Dependiente;
    QString lblTotal, lblCambio;    // what is owed now, the change
    std::vector<double> Tomado;     // taken before, by row (Tomado_Antes): stored with the rows
    bool Es_Ticket = false;         // the ticket options are shown
    bool Imprimir = false;
    bool Desglose = false;
    QString Copias;                 // the copies list's text
    bool Regalo = false;
    int Cajon = 0;                  // drawer box: 0 cleared, 1 ticked, 2 greyed
    bool Cajon_Al_Mostrar = false;  // the drawer was due to open when the window showed
    QString Serie;                  // the editor's series (drawer)
};

// What the accept sequence needs of the editor, given by the program.
struct Editor_Cobro {
    // Writes the seller and the payment method into the editor's boxes.
    std::function<void(const QString& Dependiente, const QString& FPago)> Pon_Cobro;
    // The document shown, as the ticket printers read it.
    std::function<Documento_Ticket()> Ticket;
    // The editor's save: false when the document could not be stored (the user was told).
    std::function<bool(Resultado_Documento* grabado)> Aceptar;
    // The ticket printer (one ticket; Imprime_Totales false: the gift ticket).
    std::function<bool(const Documento_Ticket&, bool Imprime_Totales)> Imprime;
    // The drawer of a series, forced open (the sale is complete).
    std::function<void(const QString& Serie)> Abre_Cajon;
    // The pole display's welcome.
    std::function<void()> Bienvenida;
};

// The accept sequence: what was taken before added to the rows and the total, print options written, payment record set from the rows, the editor's
// boxes and state set, the document saved (vouchers redeemed inside the save), then its ticket
// printed under the number stored (one per copy, then the gift ticket), the drawer opened
// unless it opened with the window, and the drawer option written. A failed save restores the
// payment record, prints nothing and opens no drawer: false. Rows holding an amount past the
// third that do not fit the document against the total `lblTotal` (Cobro::Reparte) are refused
// first (kMsgCobroTresFormas shown), nothing written or redeemed: false.
bool Finaliza_Cobro(const Cobro_Aceptado& c, const Editor_Cobro& ed);

// A cancelled payment: the vouchers it picked are dropped, never redeemed by a later one.
void Cancela_Cobro();

} // namespace Universal
