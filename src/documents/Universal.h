#pragma once
#include "sales/Documento_Enviado.h"
#include "sales/Reparacion.h"
#include "sales/Stock_Origenes.h"
#include "sales/Totales.h"
#include "sales/Ultimo_Numero.h"
#include "sales/Vales_Canje.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Database;
class Grid;
}

// The commercial documents of the desk editor (frmUniversal) as data: the document types, the
// editor's state that other screens set and read, a document as the editor shows it, numbering,
// navigation and the links between documents. Everything here works without the window.
namespace Universal {

// --- Document types ------------------------------------------------------------------------

enum class Lado { Ventas, Compras, Traspaso };

struct Tipo_Documento {
    QString codigo;       // "Ticket", "Fact"...
    Lado lado = Lado::Ventas;
    QString etiqueta;     // party label
    QString fichero;      // print layout file loaded at load
    QString titulo;       // caption given by the menus ("" for Reps: its opener gives it)
};

// The ten types, in the order of the menus.
const std::vector<Tipo_Documento>& Tipos();
// The type of that code (exact comparison), or nullptr.
const Tipo_Documento* Busca_Tipo(const QString& codigo);

// EsCompra: sales/Documento_Enviado.h.
// True for the two transfer codes only.
bool EsTraspaso(const QString& Nombre);

// What an unknown code gets: the purchase party label and the "ConfImp<code>.ini" layout.
QString Etiqueta_Parte(const QString& Nombre);
QString Fichero_Configuracion(const QString& Nombre);
// The stock sign of a type (0 for an unknown code): Signo_Stock_Tipo.
int Corrector_Tipo(const QString& Nombre);
// The caption of a linked document opened in the editor ("" for any other code).
QString Devuelve_Nombre_Plural(const QString& Nombre);
// "Dim<code>.ini": the remembered window size.
QString Fichero_Dimensiones(const QString& Nombre);

// A document table ("Gral", "Det" or "Obra" and a code); nullopt unless the code is one of
// the schema's document types, so that no other text ever names a table.
std::optional<QString> Tabla_Documento(const QString& Prefijo, const QString& Nombre);

// --- State kept across loads of the editor -------------------------------------------------

// A document this one was made from: its Envio gets the link to the new document
// (Escribe_Enlace: type code, number and series), inside the save. `Solo_Pendiente`: it must
// still be pending (not passed on, Lee_Enlace) or the save fails; otherwise a missing source is
// passed over and a link overwritten.
struct Origen_Grabar {
    QString Tipo;
    qint32 Numero = 0;
    QString Serie;
    int Ano = 0;
    bool Solo_Pendiente = false;
    QString Descripcion;           // how the failure message names it ("El albarán 15-B")
    bool Femenino = false;         // the name is feminine ("La factura 3")
    qint64 Sello = -1;             // the change stamp it was read with (kSinSello: not checked)
};

struct Estado_Editor {
    // Party of the document.
    QString Nombre, DNI, Calle, Tfno, Poblacion, Provincia, CPostal, FacturarA;
    QString CodFacturarA;   // the code of the customer FacturarA names, when known
    // Repair data.
    QString NSerie, Tipo, marca, Modelo, Tecnico, Reparacion, Descripcion;
    qint32 ID_Actual = -1;
    QString Nombre_Form;
    int Corrector = 0;
    int Ano_Actual = 0;
    bool Mostrando = false;
    int NivelPrec = 1;
    bool boImpreso = false;
    int Desglose = 0;
    QString Hora;
    bool boPreguntaCierre = true;
    QString Proveedor_A_Refrescar;
    bool boTicket = false;
    bool Utilizando = false;
    bool boActuaSerie = false;
    // Payment slots of the document being edited (read by the payment window).
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago{0, 0, 0};
    // Vouchers taken in the payment, redeemed by the save (voucher ID and year).
    std::vector<Vales::Vale_Elegido> Vales;
    // The payment window is saving the payment it took: the document is collected.
    bool Cobro_Tomado = false;
    // Ticket options of the payment window (printing and breakdown: Basico::boImprimir and
    // Basico::boDesglosa): copies selected when it opened, and the gift ticket box.
    int numCopias = 1;
    bool boTiketRegalo = false;
    // Labour lines of the document being edited.
    std::vector<Linea_Obra> Lineas_Obra;
    // Seller names for the repair data dialog, in name order.
    QStringList Lista_Vendedores;
    // The sources of a grouped invoice not yet saved, stamped by its save.
    std::vector<Origen_Grabar> Origenes;
    // The change stamp the document shown was read with (kSinSello: a new one).
    qint64 Sello_Leido = -1;
};
// The one state of the editor: lives while the program runs, whether the window is open or not.
Estado_Editor& Estado();

// Empties the payment slots and the vouchers taken.
void Vacia_Pagos();
// The seller names in name order; empty when the table cannot be read.
QStringList Lee_Vendedores();
QStringList Lee_Vendedores(platform::Database& ventas);

// --- Opening -------------------------------------------------------------------------------

// What an opener asks for: a type, a number (-1 new, -2 filled by the converter) and a year;
// a series chosen before the first display; whether the close question of an open editor is
// skipped.
struct Apertura {
    QString Nombre_Form;
    qint32 ID = -1;
    int Ano = 0;                       // 0: the current year
    std::optional<int> Corrector;      // unset: the type's sign
    std::optional<QString> Serie;
    QString Titulo;                    // unset: the type's caption
    bool Sin_Pregunta = false;
};
// The steps of the opening in order, the window's part given by the window: unload the open
// editor (false when it stays open: nothing else happens), set the state, load the window and
// impose the series, show it with its caption. False when the editor could not be opened.
struct Pasos_Apertura {
    std::function<bool()> Descarga;
    std::function<void(const std::optional<QString>& serie)> Carga;
    std::function<void(const QString& titulo)> Muestra;
};
bool Abre_Documento(const Apertura& apertura, const Pasos_Apertura& pasos);
// Installed by the editor's window: opens it by the protocol above.
std::function<bool(const Apertura&)>& Abridor();
// Opens a document through the installed window; false when there is none.
bool Abre(const Apertura& apertura);
// The editor on ticket `Numero` of year `Ano` in series `Serie`: the saved ticket when there is
// one, else a new ticket of that year and series (the till hands over a number it never saved).
bool Abre_Ticket(qint32 Numero, int Ano, const QString& Serie);

// A receipt prepared from a document: the receipt window is filled with it and saves it,
// stamping the source then ("Rec" and the receipt's number).
struct Recibo_Preparado {
    QString Importe, Expedicion, Concepto, Cuenta, Pagador;
    QString Tipo;                      // the source (Numero -1: never saved, no stamp)
    qint32 Numero = -1;
    QString Serie;
    int Ano = 0;
    qint64 Sello = -1;                 // the change stamp the source was read with
};

// Services of other areas the editor uses, installed by the program: the default customer of a
// series for tickets, the pole display welcome, the serial printing window.
struct Servicios {
    std::function<QString(const QString& serie)> Cliente_Defecto;
    std::function<void()> Mensaje_Visor_Bienvenida;
    // The printing of invoices in series is open: the editor may not close meanwhile.
    std::function<bool()> Impresion_En_Serie_Abierta;
    // The touch till on ticket `Numero` of year `Ano` in series `Serie` ("Modo táctil").
    std::function<void(qint32 Numero, int Ano, const QString& Serie)> Abre_Tactil;
    // Price labels of a purchase document's lines (the editor's grid): "Etiquetas".
    std::function<void(platform::Grid& lineas)> Etiquetas_Compras;
    // The receipt window on a prepared receipt; unset: receipts are not available.
    std::function<void(const Recibo_Preparado& recibo)> Recibo;
    // The margins of the document's lines (the editor's grid) of a type, its prices with their
    // taxes or not, its customer's surcharge in them: "Márgenes".
    std::function<void(const platform::Grid& lineas, const QString& tipo, bool ivaIncluido, bool recargo)> Margenes;
    // The repair data dialog on a copy of the document's repair data, the technicians offered:
    // nullopt when closed, else the data accepted and the owner of the device looked up.
    std::function<std::optional<Reparacion_Aceptada>(const Datos_Reparacion& datos, const QStringList& tecnicos)>
        Datos_Averia;
    // The labour window on a copy of the document's labour lines: the lines on OK, else nullopt.
    std::function<std::optional<std::vector<Linea_Obra>>(const std::vector<Linea_Obra>& lineas)> Mano_Obra;
};
Servicios& Ganchos();
// The default customer of the default series' tickets ("VENTAS CONTADO" on a new shop); empty
// when no service gives it.
QString Cliente_Defecto();
// Whether `nombre` is that customer: a name never offered for registration.
bool Es_Cliente_Defecto(const QString& nombre);

// --- A document ----------------------------------------------------------------------------

// A line as the grid shows it: position, code, concept, units, price, discount, amount,
// serial text, tax rate.
using Linea = std::array<QString, 9>;

struct Documento {
    QString Nombre_Form;
    QString Serie;
    qint32 Numero = 0;
    std::optional<int> NivelPrec;
    std::optional<QString> CProv;
    std::optional<QDate> Fecha;
    std::optional<QString> Cliente;
    std::optional<QString> CodCli;
    QString Calle, Poblacion, Provincia, CPostal, Tfno, DNI, FacturarA;
    QString CodFacturarA;   // the code of the customer FacturarA names, when known
    QString Vendedor;
    std::optional<QString> Pago;
    QString Observaciones;
    QString Tipo, Marca, Modelo, NSerie, Reparacion, Averia, Tecnico;
    std::optional<QString> Iva;             // rate text with a point
    std::optional<int> Desglose;
    std::optional<QString> Hora;
    std::array<QString, 3> FPago;
    std::array<double, 3> IPago{0, 0, 0};
    std::optional<double> IvaFijado;
    std::optional<double> REqFijado;
    std::optional<QString> RecEq;
    std::optional<QString> Retencion;
    std::optional<double> ImpTDescAbs;
    QString TDescAbs;
    std::optional<QString> Envio;
    std::optional<int> Iva_Incluido;
    std::vector<Linea> Lineas;
    std::vector<Linea_Obra> Obra;
    bool Obra_Leida = true;                 // false when the labour table could not be read
    qint64 Sello = 0;                       // the change stamp it was read with (Sello_Documento.h)

    bool operator==(const Documento&) const = default;

    // The payment method text of Pago (from its second character) and the collected mark.
    QString Forma_Pago() const;
    bool Cobrado() const;
    // Whether it was stored charging the equivalence surcharge: its surcharge rate box stored
    // above 0, as the readers take it (a ticket's prices hold its taxes: never). What the party's
    // card says now applies to new documents only.
    bool Con_Recargo() const;
};

// Reads a saved document from the yearly database of `Ano` (or the caller's connection to it):
// nullopt when the file, the table or the header row is missing. `Moneda` "1" reads the amounts
// of currency 1, anything else those of currency 2.
std::optional<Documento> Lee_Documento(const QString& Nombre_Form, qint32 Numero, const QString& Serie, int Ano,
                                       const QString& Moneda);
// `Esquema`: the alias of the yearly file on a connection that joins several (a save's); there a
// table that cannot be read gives nullopt.
std::optional<Documento> Lee_Documento(platform::Database& ano, const QString& Nombre_Form, qint32 Numero,
                                       const QString& Serie, const QString& Moneda, const QString& Esquema = QString());

// The labour lines stored with a document, in their order; nullopt when its table cannot be read.
// A document without a series matches its lines stored with an empty or a Null one.
std::optional<std::vector<Linea_Obra>> Lee_Obra(platform::Database& ano, const QString& Nombre_Form, qint32 Numero,
                                                const QString& Serie, const QString& Esquema = QString());

// The yearly database of a year, or nullptr when it is missing or cannot be opened.
std::unique_ptr<platform::Database> Abre_Ano(int Ano);
bool Existe_Ano(int Ano);

// --- Numbering -----------------------------------------------------------------------------

// The highest number of the type in a year: Universal::Ultimo_Numero (sales/Ultimo_Numero.h).
// Whether the document exists in that year (false on any failure).
bool Existe_Documento(const QString& NForm, qint32 Numero, const QString& Serie, int Ano);
// The number a new document is saved or printed under: a number already taken in the year moves
// on past the counter and past every taken number, so it is always free. A saved document
// (ID_Actual other than -1) keeps its number.
qint32 Refresca_Numero(const QString& NForm, qint32 Numero, const QString& Serie, int Ano, qint32 ID_Actual);
// The number a new document of the series is shown under: the counter's next. As at the touch
// till, the first till to meet a new year has its question asked first (Basico::Atiende_Ano_Nuevo);
// while another till is asking it, the number shown is taken again at the save.
qint64 Numero_Propuesto(const QString& NForm, const QString& Serie);

// --- Navigation and links ------------------------------------------------------------------

struct Posicion {
    qint32 Numero = 0;
    int Ano = 0;
};
// "Previous": one number down; from number 1 (or below) the highest number of the type in the
// year before over every series (the same number when that year holds none of the type), in
// that year; with no file for the year before it stays on 1 in the same year.
Posicion Anterior(const QString& NForm, qint32 Numero, int Ano);
// "Next": one number up, same year.
Posicion Siguiente(qint32 Numero, int Ano);

// The destination link of a header's Envio.
struct Enlace_Destino {
    bool hay = false;
    QString paso;            // lblPaso caption (when set)
    QString destino;         // cmdDestino caption (when set)
    QString tooltip;         // cmdDestino tooltip (when set)
    bool fija_paso = false, fija_destino = false, fija_tooltip = false;
    std::optional<bool> destino_visible;   // unset: unchanged
    QString numero;
    int ano = 0;             // the destination's year (0: a link stored without it)
    bool pasable = false;    // still offered to "Pasar a": a receipt's mark passes nothing on
};
Enlace_Destino Decodifica_Envio(const std::optional<QString>& Envio, const QString& Nombre_Form);
// What "Pasar a" offers a stored document whose link is `Envio`: its conversion list, with a
// receipt's mark on it only the types that take the mark over (no second "Recibo").
QStringList Tipos_Pasar_Enlace(const QString& Nombre_Form, const std::optional<QString>& Envio);

// The type a destination caption ("Pasado a Alb.12") opens from an editor of type Nombre_Form,
// with the number text; nullopt when nothing opens (a receipt, an unknown code).
struct Destino_Enlace {
    QString Nombre_Form;
    QString Numero;
};
std::optional<Destino_Enlace> Tipo_Destino(const QString& Caption, const QString& Nombre_Form);

// The source of a document (Busca_Documento_Origen) and the types it may be made from
// (Tipos_Origen): sales/Documento_Enviado.h.

// Whether it was passed on, its date and its party: Universal::Enviado, Devuelve_Fecha,
// Devuelve_Cliente (sales/Documento_Enviado.h).
// Whether the saved document has prices with VAT (always for a ticket, never for a purchase).
bool EsIvaIncluido(qint32 Numero, const QString& Serie, const QString& NForm, platform::Database& ano);

// --- Texts ---------------------------------------------------------------------------------

// The answer to the total discount prompt: nothing (blank or cancelled), a percentage to give
// every line (a number above 0 and below 100, read by the typed-number reader: "12,5" is 12.5)
// or not valid (any other text).
struct Respuesta_Descuento {
    enum Tipo { Nada, Aplica, No_Valido } tipo = Nada;
    double valor = 0;
};
Respuesta_Descuento Descuento_Total(const QString& respuesta);

// The leading number of a text with a point as decimal separator (0 when none).
double Valor(const QString& texto);
// A number box's value as a whole number (nearest).
qint32 Entero(const QString& texto);

} // namespace Universal
