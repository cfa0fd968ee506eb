#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Article label layouts: a base name (digits) and up to nine files named from it in the data
// folder, listed with the names the user gave them in "lstEti.txt". Every reader opens its file
// afresh; the getters read the layout last named with Inicializa_Ficheros.
namespace ConfEts {

// The nine file names of a base name.
struct Ficheros {
    QString Fichero, FicheroT, FicheroR, FicheroTXT, FicheroLogo, FicheroR2, FicheroTXT2, FicheroLogo2,
        FicheroDobles;
    QStringList Todos() const;
};
Ficheros Nombres_Ficheros(const QString& FEntrada);
// Names the layout the getters read; touches no file.
void Inicializa_Ficheros(const QString& FEntrada);
const Ficheros& Actuales();

// A line's value: its leading number, a decimal comma taken as the point ("2,5" is 2.5).
double Valor_Linea(const QString& linea);
// A whole value: the nearest whole number, a half to the even one.
int Entero(double valor);
// A number line: one blank (or the sign) before, one blank after (" 1 ", " 2.5 ").
QString Linea_Numero(double valor);

// The lines of a data-folder file; empty when it is missing or unreadable.
QStringList Lineas(const QString& nombre);
bool Existe(const QString& nombre);

// The values of a layout's font, reference, free-text and double-label files (the getters
// below read one of them each), read with one pass over each file: what a print job keeps.
struct Texto_Libre {
    QString Texto;   // the placeholder Texto_Empresa when the layout sets no text of its own
    int Inicio_Horizontal = 15, Inicio_Vertical = 24, Tamano = 8;
    bool Negrita = false;
};
struct Referencia {
    bool Impresion = false;
    int Inicio_Horizontal = 5, Inicio_Vertical = 24, Tamano = 8;
    bool Negrita = false;
};
struct Fuentes {
    int Tamano_Concepto = 8, Tamano_PVP = 8;
    bool Negrita_Concepto = false, Negrita_PVP = false;
};
struct Valores {
    bool Doble = false;
    bool Ean = true;
    Fuentes Fuente[2];          // first and second face
    Referencia Ref[2];
    Texto_Libre Texto[2];
};
Valores Lee_Valores(const Ficheros& f);
// The free text that stands for the shop's name ("Nombre empresa"): a layout whose text file is
// missing shows it, and a label prints the shop's name in its place.
extern const QString Texto_Empresa;

bool Es_Etiqueta_Doble();
// The EAN format: on unless the layout's double-label file turns it off.
bool Usa_Ean();
QString Devuelve_Texto_Libre();
QString Devuelve_Texto_Libre2();
int Devuelve_Inicio_Horizontal_Texto();
int Devuelve_Inicio_Horizontal_Texto2();
int Devuelve_Inicio_Vertical_Texto();
int Devuelve_Inicio_Vertical_Texto2();
int Devuelve_Tamano_Texto();
int Devuelve_Tamano_Texto2();
bool Devuelve_Negrita_Texto();
bool Devuelve_Negrita_Texto2();
bool Devuelve_Impresion_Referencia();
bool Devuelve_Impresion_Referencia2();
int Devuelve_Inicio_Horizontal_Referencia();
int Devuelve_Inicio_Horizontal_Referencia2();
int Devuelve_Inicio_Vertical_Referencia();
int Devuelve_Inicio_Vertical_Referencia2();
int Devuelve_Tamano_Referencia();
int Devuelve_Tamano_Referencia2();
bool Devuelve_Negrita_Referencia();
bool Devuelve_Negrita_Referencia2();
int Devuelve_Tamano_PVP();
int Devuelve_Tamano_PVP2();
int Devuelve_Tamano_Concepto();
int Devuelve_Tamano_Concepto2();
bool Devuelve_Negrita_PVP();
bool Devuelve_Negrita_PVP2();
bool Devuelve_Negrita_Concepto();
bool Devuelve_Negrita_Concepto2();

// The designer's fields by control name: boxes as their text, ticks as "1" or "0".
using Campos = QHash<QString, QString>;
// Field names of each file in line order (ticks: names beginning "Check", "n_" and "chEAN").
const QStringList& Campos_Eti();      // "<f>.eti", 28
const QStringList& Campos_T();        // "<f>t.eti", 8
const QStringList& Campos_Ref(int cara);   // "<f>rt.eti" / "<f>rt_2.eti", 5
const QStringList& Campos_Txt(int cara);   // "<f>txt.eti" / "<f>txt_2.eti", 5
const QStringList& Campos_Dbl();      // "<f>Dbl.eti", 2
bool Es_Marca(const QString& campo);

// The layout named by `f` as the designer shows it.
Campos Carga_Etiqueta(const Ficheros& f);
// Writes the seven files of a layout (not the logos), each whole, from the fields. False (and
// the user told why) when one could not be written; the files before it are written.
bool GrabaEtiqueta(const Ficheros& f, const Campos& campos);

// One layout of the list.
struct Entrada {
    QString Nombre;
    QString Base;
};
// "lstEti.txt": the layouts whose base name is digits, in file order, and the pairs whose base
// name names no files (kept in the file, never used).
struct Lista {
    std::vector<Entrada> Entradas;
    std::vector<Entrada> No_Validas;
    // The largest base name's value (0 for none).
    qint64 Mayor_Base() const;
};
Lista Lee_Lista();
bool Escribe_Lista(const Lista& lista);
// The message telling that a pair of the list is not used.
QString Aviso_No_Valida(const Entrada& e);

// The shipped templates, written to the data folder when missing.
void Asegura_Plantillas();
// The first list: when "lstEti.txt" is missing, the layout "Ejemplo" with base "1" and its
// files from the templates.
void Primera_Lista();
// Adds a layout named `nombre` at the end of the list (its base the largest plus one) with its
// sheet file copied from the template. Its position in the list (from 0), -1 on failure.
int Nueva_Configuracion(Lista& lista, const QString& nombre);
// Removes the layout at `posicion` (from 0) from the list and deletes all its nine files.
bool Borra_Configuracion(Lista& lista, int posicion);

} // namespace ConfEts
