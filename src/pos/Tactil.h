#pragma once
#include <memory>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "pos/Tactil_Cobro.h"
#include "sales/Totales.h"

namespace platform {
class Database;
class Query;
}
namespace Arts {
class Pendientes;
}

// The ticket of the touch till, held in memory while the till shows it and outliving the window:
// its header state, its lines as eight parallel arrays, the entry row, and the procedures that
// enter articles, group and remove lines, load, number, save, hold and delete it.
namespace Tactil {

// The six cells of a grid row: code, concept, units, unit price, discount, amount.
using Fila = std::array<QString, 6>;

struct Ticket {
    // What other windows read and set.
    qint32 Numero_Ticket = -1;   // -1 asks Muestra_Ticket for a new ticket
    int Ano = 0;                 // year of the ticket's database "<yyyy>.mdb"
    qint32 ID = -1;              // -1 while never saved, else the number it is stored under
    QString Serie;               // cmbSerie
    QString FPago = QStringLiteral("Efectivo");
    int Desglose = 0;            // 1 = print the tax breakdown

    // Header state.
    QString Fecha_Ticket;        // "dd/mm/yyyy" (lblFecha)
    QString Hora_Ticket;         // "hh:mm"
    QString Cliente;             // lblCliente
    QString CodCli;              // the code of the customer chosen or stored ("" for none on file)
    QString Dependiente;         // lblDependiente
    int Nivel_Precio_Ticket = 1;
    double Descuento_Lineas = 0;   // percent, written into every new line
    // The final discount a desk stored on the ticket (amount off the total, and its kind): the
    // till shows and charges the payable after it and its save keeps it.
    double Descuento_Abs = 0;
    QString Tipo_Descuento;
    // The withholding (percent of the base) a ticket made from a document that withholds keeps:
    // the till shows and charges the payable after it.
    double Retencion = 0;
    // What a desk stored on the ticket besides its lines, which its money takes as the desk's
    // does: the labour lines' totals (net), the rates fixed by hand (-1 when none), the rate box
    // (labour's rate when no line carries one) and the default rate (labour's with several).
    std::vector<double> Obra;
    double Iva_Fijado = -1;
    double REq_Fijado = -1;
    double Tasa_Documento = 21;
    double Tasa_Defecto = 21;
    bool Pendiente_Pago = false;   // loaded ticket whose payments fall short of its total
    double Debido_Leido = 0;       // what it owed as shown or saved (its pending part)
    double Tasa_Articulo = 0;      // tax rate of the article being entered
    bool Precio_Tecleado = false;  // the entry row keeps a price typed with the PVP key
    bool Cambio_Serie_Activo = true;

    // Lines 1..Num_Lineas; element 0 holds no line. The eight arrays always have one size.
    std::vector<QString> Codigos_Lineas{QString()};
    std::vector<QString> Conceptos_Lineas{QString()};
    std::vector<double> Unidades_Lineas{0.0};   // negative: returned goods
    std::vector<double> Precios_Lineas{0.0};    // unit price with tax, active currency
    std::vector<double> Descuentos_Lineas{0.0}; // percent
    std::vector<double> Tasas_Lineas{0.0};      // tax rate percent
    std::vector<double> Totales_Lineas{0.0};    // units x price x (1 - discount / 100)
    // Taken as an article: its code found in the article file when the line was entered or read
    // (else a free line, which moves no stock).
    std::vector<bool> Articulos_Lineas{false};
    int Num_Lineas = 0;
    int Linea_Actual = 1;            // the line entered or edited; Num_Lineas + 1 for a new one
    int Primera_Linea_Visible = 1;   // line shown in the first grid row
    int Filas_Visibles = 1;          // grid rows, set by the window

    // The grid row of Linea_Actual, where an article is written before it becomes a line.
    Fila Fila_Entrada;
    bool Articulo_Entrada = false;   // the entry row holds an article found in the file
    QString Visor;               // txtVisor: units, price or code typed
    QString Total_Texto;         // lblTotTotal: the total in the final format, "" for 0
    QString Detalles;            // lblDetalles: the article information line
    bool Detalles_Rojo = false;  // its colour: red (stock low) or blue

    // Article buttons of the family shown; element 0 holds no article.
    std::vector<QString> Codigos_Botones{QString()};
    std::vector<QString> Conceptos_Botones{QString()};
    std::vector<double> Precios_Botones{0.0};   // ticket price of the active currency, with tax
    std::vector<double> Tasas_Botones{0.0};     // sales tax rate
    int Num_Articulos_Botones = 0;

    cobroTactil::Pagos Cobro;    // the payment window's rows

    bool Entrada_En_Curso = false;   // an article entry is under way: another press waits its turn

    QString Huella_Grabada;          // what the stored ticket held when shown or saved (Huella)
    qint64 Sello_Leido = -1;         // its change stamp when shown or saved (kSinSello: none)
};

// ---- Lines ----

// The grid texts of line i (empty cells for a line past the last).
Fila Textos_Linea(const Ticket& t, int i);
// The grid rows: Filas_Visibles rows from line Primera_Linea_Visible, empty after the last line.
std::vector<Fila> Muestra_Lineas(const Ticket& t);
// The ticket's money by the documents' totals rule (prices with taxes included): per-rate bases
// and taxes, and the total to pay, which the till shows, prints and stores.
Universal::Totales Desglose_Tactil(const Ticket& t);
// A line amount: units x price less the discount, rounded to the article decimals.
double Importe_Linea_Tactil(double Unidades, double Precio, double Descuento);
// lblTotTotal from Desglose_Tactil: the final format of the active currency, "" for 0.
void Muestra_Total(Ticket& t);
// The total as the till shows it, read back as a number (0 when blank).
double Total_Mostrado(const Ticket& t);
// The entry row becomes line Linea_Actual (numbers read back, empty = 0; the rate from
// Tasa_Articulo, the article mark from Articulo_Entrada); past the last line the ticket grows by
// one. Then the total is shown.
void Graba_Fila_Linea(Ticket& t);
// A fresh empty entry row after the last line, the visible lines moved to show it.
void Nueva_Linea_Entrada(Ticket& t);
// Whether lines p and q hold the same code, concept, price, discount and rate (trimmed texts).
bool Lineas_Iguales(const Ticket& t, int p, int q);
// Merges each line into the first earlier line equal to it (units added, amount recomputed; taken
// as an article when either was).
// Nothing without the general setting "Agrupar líneas con el mismo concepto". True when lines
// were merged (a new entry row and the total then follow).
bool Agrupa_Lineas(Ticket& t);
bool Agrupa_Lineas(Ticket& t, bool Auna);
// Removes line Linea_Actual; the caller redraws.
void Elimina_Linea(Ticket& t);
// What a ticket paid by `FPago` owes of `total`: all of it when "Pendiente", the pending slots
// when "Mixto", else nothing.
double Debido_Ticket(const QString& FPago, double total, const cobroTactil::Pagos& pagos);
// Whether any line has negative units.
bool Hay_Devoluciones(const Ticket& t);
// The voucher amount of a ticket whose shown total is negative, else 0.
double Importe_Devolucion(const Ticket& t);

// ---- Loading and numbering ----

// Shows ticket Numero_Ticket of Serie from the database of year Ano: header, lines and payments,
// ID set to its number, Pendiente_Pago worked out. When it is not stored (always for -1), sets
// up a new ticket: the current year (its database made when missing), the next number of the
// series' ticket counter when Numero_Ticket is -1, today, the default customer, level and
// discount, "Efectivo", no lines. False when the databases could not be read (a new ticket is
// set up all the same).
bool Muestra_Ticket(Ticket& t);
// Takes up the series in Serie: with Nuevo_Numero the next number of its ticket counter, then
// shows that ticket. Nothing while Cambio_Serie_Activo is false.
void Cambia_Serie(Ticket& t, bool Nuevo_Numero);
// What the ticket holds that its print shows: customer, seller, series and lines.
QString Huella(const Ticket& t);
// A stored ticket whose figures differ from those it was shown or saved with.
bool Cambiado_Desde_Grabado(const Ticket& t);
// Whether closing the till asks first: a ticket with lines never stored, or changed since.
bool Pregunta_Cierre(const Ticket& t);
// A new empty ticket (number and ID -1, then Muestra_Ticket).
void Restaura(Ticket& t);
// For a ticket never saved: moves Numero_Ticket on past every stored ticket of its series. The
// connection form reaches GralTicket of the ticket's year (main file or attached).
void Revisa_Numero(Ticket& t);
bool Revisa_Numero(platform::Database& db, Ticket& t);
// The till's connection for its sales, kept from one sale to the next while it reaches the same
// files: "Ventas.mdb" with the year `Ano` attached as "ano" (and today's as "anomov" when it
// differs). nullptr when they cannot be opened. Valid until the next save or call.
platform::Database* Conexion_Venta(int Ano);

// ---- Saving, holding, deleting ----

struct Resultado {
    bool ok = false;
    qint32 Numero = -1;   // the number the ticket is stored under
    QString error;        // what to tell the seller when not ok
    std::optional<Vales::Vale_Grabado> Vale;   // the voucher issued with it
};

inline const QString kMsgNoGrabado = QStringLiteral("No se pudo grabar el ticket. No se ha guardado ningún cambio.");
// %1: the customer's name as chosen.
inline const QString kMsgClienteEliminado =
    QStringLiteral("El cliente «%1» se ha eliminado desde que lo eligió: no se ha guardado el ticket. Elija otro cliente.");
inline const QString kMsgNoEliminado = QStringLiteral("No se pudo eliminar el ticket. No se ha borrado nada.");
// A ticket made from other documents (a conversion, a credit note): the desk's deletion gives
// them back; %1 names the source ("el albarán nº 3 de la serie A del año 2026").
inline const QString kMsgTicketConOrigen = QStringLiteral(
    "Este ticket se hizo con %1: elimínelo desde Documentos (Tickets), que deja libre ese documento. No se ha "
    "borrado nada.");
// %1 names the document holding its sale after "a" ("al presupuesto nº 1 del año 2026").
inline const QString kMsgTicketRetenido =
    QStringLiteral("Este ticket se pasó %1, que lleva ahora su venta: no se puede cambiar. No se ha guardado nada.");
inline const QString kMsgSinArticulos = QStringLiteral("Se ha de introducir algún artículo.");
inline const QString kMsgValeCanjeado = QStringLiteral("El vale nº %1 ya se ha canjeado en otra venta. No se ha grabado el ticket.");
inline const QString kMsgSinPermiso = QStringLiteral("No tiene permiso para variar o eliminar el presente documento.");

// Stores the ticket with every effect, all or nothing: header and lines in the year's file,
// stock moved by the difference with the lines stored before, the counter raised to the number,
// the customer's balance moved by what is pending now less what was pending before, and a cash
// movement in today's file for each payment that changes method on a ticket of an earlier day.
// A new ticket's number is checked again inside the write; the series' counter rises to it when
// the ticket is of the current year. The ticket is then marked stored
// (ID and Numero_Ticket the number used). Change records follow the commit.
// A voucher in Cobro.Vale is redeemed in the same write, and only while still unredeemed:
// otherwise nothing is saved (kMsgValeCanjeado). A voucher in Cobro.Vale_Emitido is issued in
// today's file in the same write.
// `FPago` is the method text ("" holds, "Pendiente", "Mixto"...), `Desglose` 1 prints the breakdown.
// With `Registra_Cajon` the drawer's opening after the sale is logged in "Cajon.mdb" within the
// same unit of work, without a flush of its own (ConfTicket::Registra_Apertura_Venta); when that
// file cannot join it, the row is written on its own after the commit.
Resultado Graba_Ticket(Ticket& t, const QString& FPago, int Desglose, bool Registra_Cajon = false);
// The connection form: "Ventas.mdb" as the main file, the ticket's year attached as "ano" and,
// when today's year differs, today's file as "anomov"; a voucher of another year, its file as "anovale". The change records go into `despues`.
Resultado Graba_Ticket(platform::Database& db, Ticket& t, const QString& FPago, int Desglose, Arts::Pendientes& despues);
// Holds the ticket (saved with no method) and sets up a new one; a failed save keeps it, and a
// ticket without lines is not held.
Resultado Deja_En_Espera(Ticket& t);
// Deletes the stored ticket with its lines, labour lines and effects (stock given back, the
// pending amount taken off the balance), all or nothing, then sets up a new ticket. A stored
// ticket needs right 10 of the logged-in seller. A ticket never saved just gives way to a new one.
Resultado Elimina_Ticket(Ticket& t);

// ---- Article entry ----

// Asks a yes/no question: message, title, default button; answers 1 (yes) or 2 (no).
using Pregunta = std::function<int(const QString& Mensaje, const QString& Encabezado, int Defecto)>;

// Article button `a` (1..Num_Articulos_Botones) into the entry row, then a new line: units typed
// in Visor, the button's price unless one was typed, the sale discount, the level price, the pole
// display, the components of a composite article when `pregunta` says yes, and the grouping.
// False (nothing entered) for a position out of range or while another entry is under way.
bool Introduce_Articulo_Boton(Ticket& t, int a, const Pregunta& pregunta);
// The price of level `nivel` of article `codigo` into the entry row, with discount d; nothing
// (the article's own price stands) when the article, its level row or that row's VAT-included
// price is missing. The connection form needs "Ventas.mdb" and
// "NivelesP.mdb" (attached as "nivelesp").
void Aplica_Nivel_Precio(Ticket& t, const QString& codigo, int nivel, double d);
void Aplica_Nivel_Precio(platform::Database& db, Ticket& t, const QString& codigo, int nivel, double d);
// The information line of an article into Detalles and Detalles_Rojo.
void Muestra_Detalles_Articulo(Ticket& t, const QString& codigo);
// One line per component of composite article `codigo`, `U` units of the composite.
void Introduce_Componentes(Ticket& t, const QString& codigo, double U);
void Introduce_Linea_Componente(Ticket& t, const QString& codigo, const QString& concepto, double u);


// ---- The till: series, numbering and browsing ----

// The series list: every Serie of "Series" in name order, and the entry of the default series
// (the last one marked, -1 when none is).
struct Lista_Series {
    QStringList Series;
    int Seleccion = -1;
};
Lista_Series Carga_Lista_Series();
Lista_Series Carga_Lista_Series(platform::Database& ventas);
// The next ticket number of the ticket's series: its counter plus one (1 without a counter).
qint32 Devuelve_Siguiente_Numero(const Ticket& t);
// The previous (0) or next (1) ticket. A ticket not found is new: ID -1 and the series' next
// number. Before ticket 1 comes the last ticket of the year before; with no earlier ticket the
// till stays where it is and the answer is false.
bool Cambia_Ticket(Ticket& t, int Index);

// ---- The till: line list ----

// The paging arrows: up (0) shows while lines are above the page, down (1) while the new line
// is not yet on it.
bool Flecha_Visible(const Ticket& t, int Index);
// One line up (0) or down (1); the current line does not follow the page.
void Pagina_Lineas(Ticket& t, int Index);
// Whether the current line is on the page.
bool Linea_Actual_Visible(const Ticket& t);
// Pages the list back to the current line when it is off the page (before a key or a code
// writes to it).
void Muestra_Linea_Actual(Ticket& t);
// The ticket line shown in grid row `Fila` (from 0).
int Devuelve_Linea_De_Fila(const Ticket& t, int Fila);
// The texts of grid row `Fila` (from 0): the entry row for the current line (units 1 when it
// holds no number), the stored line for the others.
Fila Fila_En_Pantalla(const Ticket& t, int Fila);
// A touch on grid row `Fila`: a row under the last line goes to the new line (false); a line
// becomes the current one, its row the entry row (true: the till then offers to delete it).
bool Selecciona_Linea(Ticket& t, int Fila);
// Deletes the current line and goes back to the new line.
void Borra_Linea_Actual(Ticket& t);

// ---- The till: keys and codes ----

// Keypad key 0..9, "." (10) or "C" (11) on Visor.
void Tecla_Numero(Ticket& t, int Index);
// The line keys on Visor: units, price, discount, return. On the new line they fill its entry
// row; on a stored line (the entry row has a code) they change it and go back to the new line.
// Visor is read by the typed-number reader ("12,50" is 12.5); a value that is no finite number
// within what a shop sells (units not 0, up to 999,999.99 and three decimals; prices 0 to
// 999,999.99; discounts 0 to 100) is refused with a message, Visor emptied and nothing written.
void Tecla_Uds(Ticket& t);
void Tecla_PVP(Ticket& t);
void Tecla_Dto(Ticket& t);
void Tecla_Dev(Ticket& t);
// Enters the code typed in Visor as a line: an article by its code or its Referencia, a scale
// label, else a " Varios" line. Gives the text sent to the pole display ("3 x 2.35 = 7.05").
// An empty (or blank) Visor matches nothing: it adds no line, unless a price was typed (PVP),
// which makes a " Varios" line of that price.
// When the articles cannot be read (another till holds the file and the seller did not wait),
// no line is made: a message says so and the code stays in Visor.
// The connection form needs "Ventas.mdb", with "NivelesP.mdb" attached as "nivelesp" for the
// price levels.
QString Introduce_Codigo(Ticket& t);
QString Introduce_Codigo(platform::Database& db, Ticket& t);

// The statements of a code's entry, prepared once on a connection the till keeps for its life
// (it must outlive them).
class Consultas_Codigo {
public:
    explicit Consultas_Codigo(platform::Database& db);
    ~Consultas_Codigo();
    platform::Database& db() { return m_db; }
    // The article of a code: its code, concept, ticket prices, tax and sale price; reset after use.
    platform::Query* Articulo();
    // The code of the first article with a supplier reference.
    platform::Query* Por_Referencia();
    // Both in one statement: the article of the code; else, with column 6 at 1, the first article
    // with that reference, its code in column 7 and the first article with that code in columns
    // 0-5 (null when none). nullptr (and Sin_Referencia() true) on a file whose layout refuses it.
    platform::Query* Codigo_O_Referencia();
    bool Sin_Referencia() const { return m_sinReferencia; }
    // The default sale tax rate (21 without one), kept while the till's settings are held.
    double Tasa_Defecto();

private:
    platform::Query* prepara(std::unique_ptr<platform::Query>& q, const char* sql);
    platform::Database& m_db;
    std::unique_ptr<platform::Query> m_articulo, m_referencia, m_codigoOReferencia, m_tasa;
    bool m_sinReferencia = false;
    double m_tasaDefecto = 0;
    quint64 m_generacionTasa = 0;
};
QString Introduce_Codigo(Consultas_Codigo& c, Ticket& t);

// ---- The till: seller, customer, article panels ----

// Names of the table "Vendedores" or "Clientes" in name order (any other table: none). The
// customers' list starts with "Introducir nuevo" and the series' default customer.
QStringList Lista_Nombres(const QString& Tabla, const QString& Serie);
// The customer on the ticket, with its code (the first customer of that name; none when no
// customer has it), the larger of the default discount and the customer's, and the customer's
// price level (1 when no customer has that name; unchanged when it has none).
// With `Codigo`, the customer of that code under the name it bears now; a code no customer has
// stays on the ticket (its save refuses it).
void Fija_Cliente(Ticket& t, const QString& Nombre, const QString& Codigo = QString());
void Fija_Cliente(platform::Database& ventas, Ticket& t, const QString& Nombre, const QString& Codigo = QString());

// One page of a panel of buttons.
struct Pagina_Panel {
    QStringList Textos;       // captions of buttons 1.. of the page
    QStringList Imagenes;     // their picture files ("" without one)
    bool Anterior = false;    // back arrow
    bool Siguiente = false;   // forward arrow
    QString Rango;            // lblfamilias / lblArticulos: "1 a 12"
    QString Total;            // lblTotFamilias / lblTotArticulos: "(30 Articulos)"
};
// Families page P of B buttons.
Pagina_Panel Carga_Familias(int B, int P);
// Articles page P of B buttons of family `Familia`; the ticket's button lists get the articles up
// to the end of the page, so that button i of the page is entry (P - 1) x B + i.
Pagina_Panel Carga_Articulos(Ticket& t, const QString& Familia, int B, int P);

// ---- The till: actions on the whole ticket ----

// Whether the seller may change and save the ticket again: a new ticket, a held one, or right 10.
bool Puede_Variar(const Ticket& t);
// What the pay button does.
enum class Cobro { Sin_Lineas, Sin_Permiso, Vale, Ventana_Cobro };
// A return becomes a voucher only for a new ticket whose total is below 0, with vouchers in use.
Cobro Comprueba_Cobro(const Ticket& t, bool Usa_Vales);
// The till's save of a ticket that may be stored and paid: refused without Puede_Variar.
Resultado Graba_Con_Permiso(Ticket& t, const QString& FPago, int Desglose);
// The save before printing: a stored ticket keeps its method and payments, a new one is saved as
// "Efectivo"; then the ticket is shown again as stored.
Resultado Graba_Para_Imprimir(Ticket& t);
// The save before leaving for the classic window: only a ticket whose total is not 0; a stored
// ticket keeps its method. ok when nothing needed saving.
Resultado Graba_Para_Clasico(Ticket& t);

} // namespace Tactil
