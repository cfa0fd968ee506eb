#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "foundation/Registro_Fuente.h"

namespace platform {
class Database;
}

// Ticket settings of every series and the shop devices they name (ticket printer, cash drawer,
// pole display). Five settings files per series, found through Basico::Ruta_Fichero_Local:
// "ConfImpTicket<serie>.ini", "CarTicket<serie>.ini", "Fuentes_Ticket<serie>.ini",
// "Cliente_Def<serie>.ini" and "ConfConc<serie>.ini"; "ConfImpTicket.ini" (the empty series)
// is also the template of a new series. Every getter reads its file afresh.
namespace ConfTicket {

// The printer settings of one series as the settings window and the ticket printing hold them.
struct Variables_Impresora {
    quint8 Opcion = 0;           // 1 = a printer of the system, 2 = a port
    QString Impresora;           // printer name or port text ("COM2 (Serie 2)")
    qint16 Caracteres = 0;       // characters per ticket line
    qint16 Margen = 0;           // left margin in characters
    QString Inicio;              // printer start sequence (as stored)
    QString Corte;               // paper cut sequence, or "Sin corte de papel"
    QString Apertura;            // drawer sequence, or "Sin apertura de cajón"
    QString Visor;               // display: port text "^" width
    QString Puerto_Cajon;        // drawer port text, or "Conectado a la impresora"
    qint16 Lineas_Finales = 0;   // blank lines after a ticket
    qint16 Impresora_Grafica = 0;
    bool operator==(const Variables_Impresora&) const = default;
};

// The series last read or printed, and the working printer settings.
extern QString SerieT;
extern Variables_Impresora Variables;

// Fonts of the graphic ticket: entries 1 to 13 are the printed elements (0 and 14-100 unused).
using Tabla_Fuentes = std::array<Basico::Registro_Fuente, 101>;
extern Tabla_Fuentes Fuentes_Ticket_Grafico;

inline const QString Sin_Corte = QStringLiteral("Sin corte de papel");
inline const QString Sin_Apertura = QStringLiteral("Sin apertura de cajón");
inline const QString Cajon_En_Impresora = QStringLiteral("Conectado a la impresora");
inline const QString Sin_Visor = QStringLiteral("Sin Visor");
// ESC @ (the printer's reset); files written before it hold Inicio_Anterior, read as the default.
inline const QString Inicio_Defecto = QStringLiteral("chr(27) + chr(64) ; (Impresora estándar)");
inline const QString Inicio_Anterior = QStringLiteral("chr(27) + chr(24) ; (Impresora estándar)");
inline const QString Apertura_Defecto =
    QStringLiteral("chr(27) + chr(112) + chr(0) + chr(60) + chr(240)        // generica");
inline const QString Puerto_Defecto = QStringLiteral("LPT1 (Paralelo)");
// The company block a new settings file is made with: placeholders, never the shop's own.
inline const QString Nombre_Empresa_Defecto = QStringLiteral("MI EMPRESA, S.L.");
inline const QStringList Datos_Empresa_Defecto = {QStringLiteral("C.I.F.: XXXXXXXX"),
                                                  QStringLiteral("C/ Mayor, 1 - 28001 Madrid"),
                                                  QStringLiteral("Tfno.: 900 000 000")};

// File names of a series (bare names, to pass through Ruta_Fichero_Local): the prefix, the
// series and ".ini"; a series that would not make a plain file name
// (Basico::Nombre_Fichero_Seguro) gives the prefix's own file.
QString Fichero_Serie(const char* Prefijo, const QString& Serie);
QString Fichero_Conf(const QString& Serie);
QString Fichero_Car(const QString& Serie);
QString Fichero_Fuentes(const QString& Serie);
QString Fichero_Cliente(const QString& Serie);
QString Fichero_Conc(const QString& Serie);

// The installed printers as a new settings file names them (the PDF target not counted).
// The windows library installs the real list; without one there are none.
using Lista_Impresoras = std::function<QStringList()>;
void Fija_Lista_Impresoras(Lista_Impresoras lista);
QStringList Impresoras_Instaladas();

// Everything "ConfImpTicket<serie>.ini" holds, as read: an absent line is nullopt.
struct Conf_Ticket {
    QString Nombre_Empresa;
    QStringList Datos_Empresa;
    QStringList Resenas;   // the eight captions, number to change
    QString Total_Segunda_Moneda;
    QStringList Pie;
    std::optional<QString> Opcion, Impresora, Caracteres, Inicio, Corte, Apertura, Visor,
        Puerto_Cajon, Lineas_Finales, Imprimir_Hora;
};
// Reads the settings file of a series (nullopt when it cannot be read); does not create it.
std::optional<Conf_Ticket> Lee_Conf(const QString& Serie);
// The settings as printed: where the company name, or the data lines, are empty or the
// placeholders of a new file, the shop's identity (masters/Empresa.h) takes their place when it
// holds them; a name or data the shop typed stay.
Conf_Ticket Con_Identidad(Conf_Ticket c);
// True when the footer tells the customer the prices include the tax ("IVA INCLUIDO", in any
// case): the lines then print their amounts with taxes, the breakdown beneath them.
bool Pie_Iva_Incluido(const Conf_Ticket& c);
// The lines of a multi-line text block: CR ends a line, LF is dropped, a last line counts when
// not empty. Written after their count.
QStringList Lineas_Texto(const QString& Texto);

// Creates a settings file: a copy of "ConfImpTicket.ini" when that exists, else the default
// lines. False when it could not be written.
bool Crea_Ticket(const QString& NombreF);
// Creates "ConfImpTicket<serie>.ini" when missing, or when it holds a page layout instead (as an
// earlier version's desk could leave it).
void Asegura_Conf(const QString& Serie);

// Getters of the settings files.
bool Imprime_Hora(const QString& Serie);
QString Devuelve_Nombre_Empresa();
QString Devuelve_Datos_Empresa();
QString Impresora_Tickets(const QString& Serie);
QString Devuelve_Impresora(const QString& Serie);
void Lee_Fuentes_Ticket(const QString& Serie);
// The fonts of a series without touching the global table: element 1..13 and the graphic flag.
struct Fuentes_Serie {
    Tabla_Fuentes fuentes;
    std::optional<qint16> Impresora_Grafica;
};
Fuentes_Serie Lee_Fuentes(const QString& Serie);
bool Es_Impresion_Grafica(const QString& Serie);
qint32 Devuelve_Caracteres_Ticket(const QString& Serie);
qint32 Devuelve_Margen_Ticket(const QString& Serie);
// The default customer; creates the file with "VENTAS CONTADO" when missing. nullopt when the
// file can neither be read nor created.
std::optional<QString> Devuelve_Cliente_Defecto(const QString& Serie);
std::optional<bool> Imprime_Datos_Cliente(const QString& Serie);
bool Ticket_Ampliado();
bool Imprime_Codigo();
int Tipo_Concepto(const QString& Serie);
// How a series' tickets show a line's concept: on a line of its own above the amounts
// (`Ampliado`, any type but 0), after the article's code (`Codigo`, type 2).
struct Forma_Concepto {
    bool Ampliado = false;
    bool Codigo = false;
};
Forma_Concepto Forma_Concepto_Serie(const QString& Serie);

// The footer split at its first "^".
QString Devuelve_Resena_Dependiente(const QString& Cadena);
QString Devuelve_Mensaje(const QString& Cadena);

// Printer port and control sequences.
bool Puerto_LPT1(const QString& Serie);
QString Devuelve_Puerto_Impresora(const QString& Serie);
QString Devuelve_Puerto_Cajon(const QString& Serie);
QByteArray Devuelve_Inicializa_Impresora(const QString& Serie);
// A stored start line as the settings hold it: the earlier default reads as Inicio_Defecto, any
// other line as it stands.
QString Inicio_Vigente(const QString& Linea);
// ESC t 16: the printer's Windows-1252 page, the bytes every text printout sends.
inline const QByteArray Pagina_Codigos_1252("\x1b\x74\x10", 3);
// What a text printout to a port starts with: the start sequence of the series, then the code
// page unless that sequence selects one itself (ESC t).
QByteArray Inicio_Impresion(const QString& Serie);
// ESC d 5: five lines fed so that the last printed line passes the cutter.
inline const QByteArray Avance_Corte("\x1b\x64\x05", 3);
QByteArray Devuelve_Corte_Papel(const QString& Serie);
QString Devuelve_Corte_Papel_Sin_Traducir(const QString& Serie);
QByteArray Devuelve_Apertura_Cajon(const QString& Serie);
QString Devuelve_Apertura_Cajon_Sin_Traducir(const QString& Serie);
// The port name of a port text: the text before its first blank.
QString Nombre_Puerto(const QString& Texto);

// One piece of a sequence ("chr(27)", "\"p\"") as bytes; empty when it stands for nothing.
QByteArray Traduce_Codigo(const QString& Pieza);
// A stored sequence line as bytes: the text before ";", pieces joined by "+".
QByteArray Traduce_Secuencia(const QString& Linea);

// Files instead of printing: while "especiales.ini" exists, its first line names a folder of
// the data folder that receives ".prn" ticket texts and ".prt" device commands.
bool Hay_Especiales();
// The special-output folder (a path), or nullopt when there is none or it leaves the data
// folder (an absolute path or "..").
std::optional<QString> Carpeta_Especiales();
// The next free "ddhhmmss<n><extension>" of that folder.
QString Nombre_Especial(const QString& carpeta, const QString& extension);
bool Impresion_Especial(const QString& FEspecial, const QString& Serie);
bool Corte_Especial(const QString& Serie);
bool Apertura_Especial(const QString& Serie);

// Where a port text's output goes: a port name (LPT1-3, COM1-6, also with its colon) or a
// device path under /dev as given, any other bare name as a file of the data folder; nullopt
// for a name with a folder part, which is never written.
std::optional<QString> Destino_Puerto(const QString& Puerto);
// Writes bytes to a port name as Destino_Puerto resolves it. False with `error` set when it
// could not.
bool Escribe_Puerto(const QString& Puerto, const QByteArray& bytes, QString* error = nullptr);

// Sends the paper cut of the series to the drawer's port, or to the ticket printer when the drawer
// hangs on it, the paper fed past the cutter first (Avance_Corte) unless the cut feeds itself
// (GS V 65/66). False when it was due and failed.
bool Corta_Papel(const QString& Serie, QString* error = nullptr);

// The per-computer question of the accept step, asked when the program runs against a server
// folder ("Conf_Red.ini"): Yes writes "1" into "Abre_En_Local.ini", No "0".
void Acepta_Configuracion();

// Everything the settings window shows and saves for one series.
struct Configuracion {
    QString Nombre;
    QString Datos;                 // lines joined by CR LF
    QStringList Resenas;           // eight captions
    bool Moneda2 = false;
    QString Dependiente;
    QString Mensaje;
    bool Imprimir_Hora = true;
    QString Cliente;
    bool Imprimir_Cliente = true;
    int Tipo_Concepto = 0;
    Variables_Impresora Impresora;
    Tabla_Fuentes Fuentes;
};
// Loads a series' settings, creating its files as the window does.
Configuracion Carga_Configuracion_Ticket(const QString& Serie);
// Writes the five files of the series. False when one could not be written (the others are).
bool Graba_Configuracion_Ticket(const QString& Serie, const Configuracion& c);

// The cash drawer. Opens it through the series' drawer settings: its own port, or the ticket
// printer's port or queue when it hangs on the printer. Without the drawer right of the
// logged-in seller nothing happens unless boFuerza (sale paths). With boRegistra the opening
// is logged in "Aperturas" of "Cajon.mdb" (on `cajon` when given). False when the opening was
// due and could not be sent (`error` says why); the log row is written all the same.
bool Abre_Cajon(const QString& Serie, bool boRegistra, bool boFuerza, QString* error = nullptr);
bool Abre_Cajon(platform::Database& cajon, const QString& Serie, bool boRegistra, bool boFuerza,
                QString* error = nullptr);
// Adds one drawer log row for the seller at the present time.
bool Registra_Apertura(platform::Database& cajon, const QString& Usuario);
bool Registra_Apertura(const QString& Usuario);
// Whether Abre_Cajon(Serie, true, boFuerza) would log an opening (a drawer configured, not
// through the special folder, the right held or forced): a sale then logs it in its own unit
// of work (Tactil::Graba_Ticket) and opens the drawer without logging.
bool Cajon_Registrable(const QString& Serie, bool boFuerza);
// The sale's log row: "Cajon.mdb" attached to the sale's connection as "cajon" (made when
// missing), joining its units of work without a flush of its own. False when it cannot be attached.
bool Adjunta_Cajon_Venta(platform::Database& db);
// The row for the seller on a connection with "Cajon.mdb" attached as "cajon", inside the
// caller's unit of work; its change record is due after the commit (Registra_Cambio_Apertura).
std::optional<QString> Registra_Apertura_Venta(platform::Database& db, const QString& Usuario);
void Registra_Cambio_Apertura(const QString& Usuario, const QString& Fecha);

// The pole display of the default series.
QString Puerto_Visor(const QString& Serie);
int Caracteres_Visor(const QString& Serie);
// Writes CR LF, the text fitted to the width, CR LF. `texto` holds the fitted text afterwards.
bool Imprime_Visor(QString& texto, bool Alinea_Dcha, QString* error = nullptr);
bool Imprime_Visor(const QString& texto, bool Alinea_Dcha);
void Mensaje_Visor_Bienvenida();
// Writes the text and CR LF straight to the display of a series, at 9600,n,8,1 on a serial
// port, when the series has a display of its own: nothing when it has none or when it is the
// default series' display (which Imprime_Visor already reaches). True when nothing was due or
// the line went out.
bool Imprime_Visor_Serie(const QString& Serie, const QString& texto, QString* error = nullptr);

} // namespace ConfTicket
