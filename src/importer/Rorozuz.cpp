/*
 * Reads the menu and import configurations from text files cut into fixed-size line blocks, keeps
 * the caption and column lists of the matching step, and vets a menu entry before a run. It holds
 * no state between calls: lists and configurations belong to the caller. Captions tie the field
 * list to the configuration, so the marker Texto_Campo appends is stripped again by
 * Devuelve_Indice_Campo and looked for by Comprueba_Correspondencias. Comprueba_Nombres chains the
 * configuration reading, the database opening and Comprueba_Tabla, and stops at the first failure.
 */
#include "importer/Rorozuz.h"

#include <climits>
#include <cmath>

#include "foundation/rutas.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

namespace Rorozuz {

namespace {

constexpr int kLineasEntrada = 4;
constexpr int kLineasCampo = 6;
constexpr int kTopPrimerBoton = 120;
constexpr int kAltoBoton = 615;
constexpr int kSeparacion = 300;
const QString kMarcaRequerido = QStringLiteral("(*)");
const QString kPrefijoColumna = QStringLiteral("Col.");

// The colon is refused too, since a drive prefix such as "C:datos" leaves the folder without any
// slash.
bool llevaCarpeta(const QString& nombre)
{
    return nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char(':'));
}

// The name of the table's column that matches `nombre` regardless of case, "" when none.
QString columnaDe(const QStringList& columnas, const QString& nombre)
{
    for (const QString& c : columnas)
        if (c.compare(nombre, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

} // namespace

QString Fichero_Menu()
{
    return Basico::Ruta_Fichero(QStringLiteral("imp_menu.ini"));
}

std::optional<std::vector<Entrada_Menu>> Lee_Menu()
{
    const auto lineas = platform::readLines(Fichero_Menu());
    if (!lineas)
        return std::nullopt;
    std::vector<Entrada_Menu> entradas;
    // The bound keeps at(i + 3) inside the list: 10 lines give two entries and the last two lines
    // are ignored.
    for (qsizetype i = 0; i + kLineasEntrada <= lineas->size(); i += kLineasEntrada)
        entradas.push_back({lineas->at(i), lineas->at(i + 1), lineas->at(i + 2), lineas->at(i + 3)});
    return entradas;
}

int Top_Boton(int i)
{
    // Button 1 is at 120 and button 2 at 120 + 615 + 300 = 1035.
    return kTopPrimerBoton + (i - 1) * (kAltoBoton + kSeparacion);
}

int Alto_Menu(int n)
{
    // Measured from the slot after the last button: for n = 2, Top_Boton(3) is 1950 and the height
    // 2250.
    return Top_Boton(n + 1) + kSeparacion;
}

int Numero_Configuracion(const QString& linea)
{
    const double valor = std::nearbyint(platform::textValue(linea.trimmed()));
    // Written as a negation so that NaN, which fails both comparisons, also gives 0; converting an
    // out-of-range double to int would be undefined.
    if (!(valor > double(INT_MIN) && valor < double(INT_MAX)))
        return 0;
    return int(valor);
}

std::optional<Configuracion> Lee_Configuracion(const QString& ruta)
{
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    Configuracion conf;
    qsizetype i = 0;
    while (i < lineas->size()) {
        if (lineas->at(i).isEmpty()) {   // the ending block
            i += kLineasCampo;
            break;
        }
        if (i + kLineasCampo > lineas->size()) {   // a block cut short by the end of the file
            // Moves to the end so that the leftover lines of the cut block are not taken as fixed
            // values.
            i = lineas->size();
            break;
        }
        Campo_Importacion campo;
        campo.Nombre_Campo = lineas->at(i);
        campo.Titulo = lineas->at(i + 1);
        campo.Tipo = Numero_Configuracion(lineas->at(i + 2));
        campo.Sustituye = Numero_Configuracion(lineas->at(i + 3));
        campo.Clave = Numero_Configuracion(lineas->at(i + 4));
        campo.Requerido = Numero_Configuracion(lineas->at(i + 5));
        conf.Campos.push_back(campo);
        i += kLineasCampo;
    }
    for (; i < lineas->size(); ++i)
        conf.Fijos << lineas->at(i);
    return conf;
}

QString Texto_Campo(const Campo_Importacion& campo)
{
    const bool requerido = campo.Requerido == 1 || campo.Requerido == 3;
    return requerido ? campo.Titulo + kMarcaRequerido : campo.Titulo;
}

QStringList Lista_Campos(const Configuracion& conf)
{
    QStringList lista;
    for (const Campo_Importacion& campo : conf.Campos)
        if (campo.Tipo != 0)
            lista << Texto_Campo(campo);
    return lista;
}

QStringList Lista_Columnas()
{
    QStringList lista;
    for (int c = 1; c <= 10; ++c)
        lista << kPrefijoColumna + QString::number(c);
    return lista;
}

int Devuelve_Indice_Campo(const Configuracion& conf, const QString& texto)
{
    const QString titulo = texto.endsWith(kMarcaRequerido) ? texto.chopped(kMarcaRequerido.size()) : texto;
    // Two fields with the same caption both resolve to the first one, so captions must differ for
    // a match to reach the second.
    for (size_t i = 0; i < conf.Campos.size(); ++i)
        if (conf.Campos[i].Titulo == titulo)
            return int(i) + 1;
    return -1;
}

void Quita_Elemento_Lista(QStringList& lista, int indice)
{
    if (indice >= 0 && indice < lista.size())
        lista.removeAt(indice);
}

void Inserta_Elemento_Lista(QStringList& lista, const QString& texto, int indice)
{
    // Takes the -1 of Posicion_Campo or Posicion_Columna as it comes.
    if (indice < 0 || indice > lista.size())
        lista.append(texto);
    else
        lista.insert(indice, texto);
}

int Posicion_Campo(const Configuracion& conf, const QStringList& lista, int numero)
{
    // With fields 1, 2 and 5 listed, field 3 goes to index 2. An entry with an unknown caption
    // counts as -1 and is passed over.
    for (qsizetype k = 0; k < lista.size(); ++k)
        if (Devuelve_Indice_Campo(conf, lista.at(k)) > numero)
            return int(k);
    return -1;
}

int Posicion_Columna(const QStringList& lista, const QString& columna)
{
    const QString numero = columna.mid(kPrefijoColumna.size());
    // Going back to "Col.1", "Col.2", "Col.3", "Col.10" gets index 1, because "10" sorts after "1"
    // but before "2".
    for (qsizetype k = 0; k < lista.size(); ++k)
        if (lista.at(k).mid(kPrefijoColumna.size()) > numero)
            return int(k);
    return -1;
}

bool Comprueba_Correspondencias(const QStringList& lista)
{
    for (const QString& entrada : lista) {
        if (entrada.endsWith(kMarcaRequerido)) {
            platform::aviso(QStringLiteral("Es preciso fijar la correspondencia de ") + entrada);
            return false;
        }
    }
    return true;
}

bool Comprueba_Tabla(platform::Database& db, const QString& Base, QString& Tabla, Configuracion& conf)
{
    const QString tabla = columnaDe(db.tables(), Tabla);
    if (tabla.isEmpty()) {
        platform::aviso(QStringLiteral("La tabla %1 no existe en la base de datos %2.").arg(Tabla, Base));
        return false;
    }
    // From here the caller's name has the database's own spelling, even if a field check below
    // fails.
    Tabla = tabla;
    const QStringList columnas = db.columns(tabla);
    QStringList nombres;
    for (const Campo_Importacion& campo : conf.Campos)
        nombres << campo.Nombre_Campo;
    // The name is what stands before the first "=", so "A=b=c" checks A. Lines without "=" are not
    // checked, which lets blank lines through.
    for (const QString& fijo : conf.Fijos)
        if (fijo.contains(QLatin1Char('=')))
            nombres << fijo.section(QLatin1Char('='), 0, 0).trimmed();
    for (const QString& nombre : nombres) {
        if (columnaDe(columnas, nombre).isEmpty()) {
            platform::aviso(QStringLiteral("El campo %1 no existe en la tabla %2 de la base de datos %3. "
                                           "No se importará nada.").arg(nombre, tabla, Base));
            return false;
        }
    }
    return true;
}

std::optional<Destino> Comprueba_Nombres(const QString& Base, const QString& Tabla, const QString& Configuracion)
{
    // Trimming serves only the emptiness test; the name is used with its spaces.
    if (Base.trimmed().isEmpty() || llevaCarpeta(Base)) {
        platform::aviso(QStringLiteral("La base de datos \"%1\" ha de ser un fichero de la carpeta de datos, "
                                       "sin carpeta.").arg(Base));
        return std::nullopt;
    }
    if (Configuracion.trimmed().isEmpty() || llevaCarpeta(Configuracion)) {
        platform::aviso(QStringLiteral("El fichero de configuración \"%1\" ha de ser un fichero de la carpeta de "
                                       "datos, sin carpeta.").arg(Configuracion));
        return std::nullopt;
    }
    Destino destino;
    destino.Tabla = Tabla;
    const auto conf = Lee_Configuracion(Basico::Ruta_Fichero(Configuracion));
    if (!conf) {
        // The reading has already failed; this only chooses which message is shown.
        if (!platform::fileExists(Basico::Ruta_Fichero(Configuracion)))
            platform::aviso(QStringLiteral("No existe el fichero de configuración %1 en la carpeta de datos.").arg(Configuracion));
        else
            platform::aviso(QStringLiteral("No se puede leer el fichero de configuración %1.").arg(Configuracion));
        return std::nullopt;
    }
    destino.Conf = *conf;
    destino.Ruta_Base = Basico::Ruta_Fichero(Base);
    QString error;
    const auto db = platform::Database::open(destino.Ruta_Base, &error);
    if (!db) {
        platform::aviso(QStringLiteral("No se puede abrir la base de datos %1: %2").arg(Base, error));
        return std::nullopt;
    }
    // Works on the copies in destino, so the table name is corrected there; the result carries the
    // database's path, not this connection.
    if (!Comprueba_Tabla(*db, Base, destino.Tabla, destino.Conf))
        return std::nullopt;
    return destino;
}

QString Devuelve_Celda(const platform::SheetCells& hoja, int fila, int columna)
{
    return hoja.text(fila, columna);
}

QString Devuelve_Celda(const platform::SheetRowCells& fila, int columna)
{
    return fila.text(columna);
}

} // namespace Rorozuz
