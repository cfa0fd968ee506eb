#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Print layouts of the documents: one file per document type and series ("ConfImpAlb.ini",
// "ConfImpAlbB.ini") in numbered sections ("[*1*]".."[*7*]"), one value per line. A layout is a
// value: the designer, the editor's totals panel and each printer hold their own.
namespace ConfImp {

struct Entrada {
    QString Texto;
    int Seccion = 0;
    bool operator==(const Entrada&) const = default;
};

// The element (from 1) of fixed line L (1..101) of a layout whose entry k is `Entrada(k)`:
// L up to 7, L + N1 up to 52, L + N1 + N2 after, N1 being entry 7 and N2 entry N1 + 52 taken
// to the nearest whole number. The one rule for editors, writer, printers and totals panel.
int Elemento_Linea(const std::function<QString(int)>& Entrada, int L);

struct Disposicion {
    std::vector<Entrada> Entradas;   // entry k is Entradas[k - 1]
    int Ultima_Seccion = 0;

    int Num_Lineas() const { return int(Entradas.size()); }
    // Entry k ("" beyond the layout).
    QString Texto(int k) const;
    // The element of fixed line L (Elemento_Linea).
    int Elemento(int L) const;
    // The value of fixed line L ("" when the layout lacks it).
    QString Valor(int L) const;
    // Writes the value of fixed line L; false when the layout lacks it.
    bool Fija(int L, const QString& Valor);
    // The company (N1) or conformity (N2) lines, in order.
    QStringList Empresa() const;
    QStringList Conformidad() const;
    bool operator==(const Disposicion&) const = default;
};

// The number of a layout value: blanks ignored, an optional sign, digits with at most one "."
// ("2.5cm" 2.5, "2,5" 2, "abc" 0).
double Numero(const QString& Valor);
// That number taken to the nearest whole number (too large a number reads as 0).
int Entero(const QString& Valor);

// A layout from the lines of its file: a line "[*n*]" opens section n (a marker with a blank is
// a value); lines before the first marker or in section 0 are dropped. A layout whose last
// section is 6 gains section 7 with its defaults.
Disposicion Lee_Lineas(const QStringList& Lineas);
// The lines of a layout file: the markers of sections 1 to the last, each followed by its
// values through Normaliza_Decimales.
QStringList Lineas_Fichero(const Disposicion& d);
// The layout with its company and conformity texts replaced (count line, then one entry per
// line of the text; line ends "\n", "\r\n" or "\r"; a final line end gives a last empty line).
Disposicion Con_Textos(const Disposicion& d, const QString& Empresa, const QString& Conformidad);
// The lines of a multi-line box as layout values.
QStringList Divide_Texto(const QString& Texto);

// A layout file of the data folder; the template "ModeloConfImp.ini" is copied to it first
// when it is missing (read alone for a ticket's, whose name the ticket printer settings bear).
// nullopt (nothing copied) for a name that would leave the data folder or when neither file can
// be read.
std::optional<Disposicion> Lee_Disposicion(const QString& Archivo);

// Writes the layout file (and its ".pre" with the do-not-print-prices flag), each whole or not
// at all. False, with the reason in `error`, when either could not be written.
bool Graba_Configuraciones_Impresion(const QString& Archivo, const Disposicion& d, bool No_Precios,
                                     QString* error = nullptr);

// Value conversions of the layout lines.
QString Normaliza_Decimales(const QString& Valor);
QString Parte_Numerica(const QString& Valor);
QString Parte_No_Numerica(const QString& Valor);

// The companion of a layout file: every "ini" of its name as "pre".
QString Fichero_Precios(const QString& Fich);
// True unless the ".pre" of the layout holds 1.
bool Muestra_Precios(const QString& Fich);
// True when "bases.ini" exists and its first line is not 0.
bool Imprime_2_Precios();

// The layout file of a series: the base name up to its first "." followed by the series and
// ".ini", copied from the base file when missing (never again after). A series that holds "/",
// "\", ":" or ".." never names a file: the base file is used. "" for a name without ".".
QString Nombre_Serie(const QString& NombreF, const QString& Serie);

// Restores the initial layout "ConfImp.ini" of the program folder over the layout file, whole
// or not at all. False, with the message to show in `error`, when it is missing or could not
// be copied.
bool Restaura_Configuracion_Inicial(const QString& Archivo, QString* error);

// The complete A4 layout every new layout file starts from (the program's "ConfImp.ini").
QStringList Disposicion_Inicial();
// The title a type's layouts start with ("Factura", "Albarán"...; "" for an unknown code). A
// layout file made from the template or restored to the initial layout gets its type's title
// when the template has none.
QString Titulo_Tipo(const QString& Nombre_Form);
// The logo picture of a layout: a name inside the data folder, or a path the user picked in this
// till's picture chooser (Recuerda_Logotipo keeps them in the till's own folder). An absolute
// path, a drive, "..", or anything that is not a regular file inside the data folder is refused:
// "" with the message for the user in `motivo`. A missing picture is "" with no message.
QString Ruta_Logotipo(const QString& Ruta, QString* motivo = nullptr);
void Recuerda_Logotipo(const QString& Ruta);
// True when a company text is the initial layout's placeholder ("Nombre de la empresa" ...),
// blanks around its lines ignored: the printouts put the shop's identity in its place.
bool Es_Empresa_Modelo(const QString& Texto);
// The program's initial layout as the layout file `Archivo` would start with it.
Disposicion Disposicion_Modelo(const QString& Archivo);
// Writes "ModeloConfImp.ini" into the data folder when it is missing; false when it could not.
bool Asegura_Modelo();

// --- The document editor's layout ------------------------------------------------------------

// The layout file the editor uses (a name in the data folder).
QString& Fichero();
// The layout the editor last loaded.
Disposicion& Disposicion_Editor();
// Entry i (from 1) of the editor's layout; "" beyond its end.
QString Linea_Conf_Impresion(int i);
// Loads the editor's layout; a file that cannot be read leaves the layout as it was.
void Lee_Configuraciones_Impresion(const QString& Archivo);
// Fichero() becomes Nombre_Serie (nothing when that is "").
void Fichero_Serie(const QString& NombreF, const QString& Serie);

} // namespace ConfImp
