/*
 * Keeps the fonts and colours of printed elements in text files whose records are seven lines
 * long, and finds the one to print an element with. Names built from a form and series, or from a
 * layout file, become paths through Ruta_Fuentes, which the reader and writer functions share.
 * Printing reads the lines into a Tabla_Fuentes and searches it by section and element, with fixed
 * rules when there is no file. The editing side loads whole records, starts from Fuentes_Defecto
 * and writes everything back. No state is held between calls, so the record layout in
 * fuentesRegistro and Graba_Fuentes must stay the same.
 */
#include "documents/Fuentes.h"

#include <QDir>
#include <QStringList>
#include <cmath>

#include "documents/ConfImp.h"
#include "foundation/conversiones.h"
#include "foundation/nombre_fichero.h"
#include "foundation/valores_sql.h"
#include "platform/files.h"

namespace Fuentes {

namespace {

// Taken in order by the nullptr entries of the element table, one each; a nullptr added there
// without a header here would read past the end of this array.
const char* const kSeccionesFuentes[] = {
    "---- Datos documento -------------------------------------------",
    "---- Datos cliente -----------------------------------------------",
    "---- Datos líneas -------------------------------------------------",
    "---- Datos final -------------------------------------------------",
};

// The element table: name and its index of section header (-1 none).
const char* const kElementosFuentes[] = {
    "Datos empresa", "Pie de página", nullptr,
    "Nombre", "Nombre(reseña)", "Número", "Número (reseña)", "Fecha", "Fecha (reseña)", nullptr,
    "Nombre", "Nombre (reseña)", "Dirección", "Dirección (reseña)", "Población", "Población (reseña)", "Provincia",
    "Provincia (reseña)", "CIF", "CIF (reseña)", "Teléfono", "Teléfono (reseña)", "Reseña datos cliente", nullptr,
    "Código", "Código (reseña)", "Concepto", "Concepto (reseña)", "Cantidad", "Cantidad (reseña)", "Importe",
    "Importe (reseña)", "Descuento", "Descuento (reseña)", "Total", "Total (reseña)", "Líneas de la tabla",
    "Sombreado de la tabla", nullptr,
    "Base imponible", "Base imponible (reseña)", "Impuesto 1", "Impuesto 1 (reseña)", "Impuesto 2",
    "Impuesto 2 (reseña)", "Retención", "Retención (reseña)", "Total", "Total (reseña)", "Forma de pago",
    "Forma de pago (reseña)", "Observaciones", "Observaciones (reseña)",
};

bool fuentesEsResena(const QString& nombre)
{
    // The opening parenthesis matters: "Nombre(reseña)" and "Nombre (reseña)" are captions, while
    // "Reseña datos cliente" is not.
    return nombre.contains(QStringLiteral("(reseña"), Qt::CaseInsensitive);
}

QString fuentesSinBlancos(QString t, bool guiones)
{
    t.remove(u' ');
    if (guiones)
        t.remove(u'-');
    return t;
}

Elemento fuentesRegistro(const QStringList& l, qsizetype i)
{
    // A file cut short in its last record yields empty text for the missing lines, which replaces
    // the defaults of Elemento: a lone name line gives an empty face, not "Arial".
    auto linea = [&](int k) { return i + k < l.size() ? l.at(i + k) : QString(); };
    Elemento e;
    e.Nombre = linea(0);
    e.Valor.Fuente.Nombre = linea(1);
    e.Valor.Fuente.Tamano = float(Lee_Tamano(linea(2)));
    e.Valor.Fuente.Negrita = Lee_Marca(linea(3));
    e.Valor.Fuente.Cursiva = Lee_Marca(linea(4));
    e.Valor.Fuente.Subrayada = Lee_Marca(linea(5));
    e.Valor.Color = linea(6);
    return e;
}

} // namespace

QString Fichero_Impresion(const QString& Formulario, const QString& Serie)
{
    return QStringLiteral("tlConfImp") + Formulario + Serie + QStringLiteral(".ini");
}

// For a layout file called "ConfImpFactB.ini" this gives "tlConfImpFactB.ini", the same name
// Fichero_Impresion builds from "Fact" and "B".
QString Fichero_Diseno(const QString& Fichero_Disposicion)
{
    return QStringLiteral("tl") + Fichero_Disposicion;
}

QString Ruta_Fuentes(const QString& Fichero)
{
    // The empty path is the signal callers test: the readers treat it as a missing file, and
    // Graba_Fuentes reports an invalid name.
    if (!Basico::Nombre_Fichero_Seguro(Fichero))
        return QString();
    return QDir(platform::localFolder()).filePath(Fichero);
}

double Lee_Tamano(const QString& Linea)
{
    return ConfImp::Numero(Linea.trimmed());
}

bool Lee_Marca(const QString& Linea)
{
    return ConfImp::Numero(Linea.trimmed()) == 1;
}

qint64 Numero_Color(const QString& Color)
{
    const QString t = Color.trimmed();
    // "&HC0C0C0&" loses its prefix and closing ampersand, leaving "C0C0C0" to convert.
    if (t.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive))
        return Basico::Hex_A_Numero(t.mid(2).remove(u'&'));
    const double v = ConfImp::Numero(t);
    // A decimal outside 0 to 16777215 becomes 0, black.
    return v >= 0 && v <= 0xFFFFFF ? qint64(v) : 0;
}

QString Texto_Tamano(double Tamano)
{
    return Basico::Numero_SQL(Tamano);
}

Tabla_Fuentes Lee_Tabla_Fuentes(const QString& Formulario, const QString& Serie)
{
    Tabla_Fuentes t;
    const QString ruta = Ruta_Fuentes(Fichero_Impresion(Formulario, Serie));
    if (ruta.isEmpty() || !platform::fileExists(ruta))
        return t;
    // Set before reading, so a file that exists but can't be read gives plain Arial 10 and not the
    // built-in rules.
    t.Existe = true;
    t.Lineas = platform::readLines(ruta).value_or(QStringList());
    return t;
}

Fuente_Color Devuelve_Letra_Impresion(const Tabla_Fuentes& Tabla, const QString& Seccion, const QString& Elemento)
{
    Fuente_Color r;
    // These rules are separate from Fuentes_Defecto: a change to one doesn't reach the other.
    // 16711680 is 0xFF0000, blue because red sits in the lowest byte.
    if (!Tabla.Existe) {
        if (Seccion == QStringLiteral("Datos documento") && Elemento == QStringLiteral("Nombre")) {
            r.Fuente.Nombre = QStringLiteral("Arial Black");
            r.Fuente.Tamano = 18;
            r.Color = QStringLiteral("16711680");
        } else if (fuentesEsResena(Elemento)) {
            r.Fuente.Negrita = true;
        } else if (Seccion == QStringLiteral("Datos final") && Elemento == QStringLiteral("Total")) {
            r.Fuente.Negrita = true;
        } else if (Seccion == QStringLiteral("Datos líneas") && Elemento == QStringLiteral("Sombreado de la tabla")) {
            r.Color = QStringLiteral("&HC0C0C0");
        }
        return r;
    }
    const QStringList& lineas = Tabla.Lineas;
    qsizetype i = 0;
    // "---- Datos cliente ---" is reduced to "Datoscliente" and compared with the section asked
    // for, less its blanks. The element search then starts at the next record, so the customer's
    // "Nombre" isn't taken from "Datos documento" above it. An empty section searches from the
    // top, where "Datos empresa" and "Pie de página" stand before any header.
    if (!Seccion.isEmpty()) {
        const QString buscada = fuentesSinBlancos(Seccion, false);
        for (; i < lineas.size(); i += 7)
            if (fuentesSinBlancos(lineas.at(i), true) == buscada)
                break;
        if (i >= lineas.size())
            return r;
        i += 7;
    }
    // Element names must match exactly, blanks and case included.
    for (; i < lineas.size(); i += 7)
        if (lineas.at(i) == Elemento)
            return fuentesRegistro(lineas, i).Valor;
    return r;
}

Fuente_Color Devuelve_Letra_Impresion(const QString& Seccion, const QString& Elemento, const QString& Formulario,
                                      const QString& Serie)
{
    // Reads the file on each call; for many elements, read the table once and use the other
    // overload.
    return Devuelve_Letra_Impresion(Lee_Tabla_Fuentes(Formulario, Serie), Seccion, Elemento);
}

std::vector<Elemento> Fuentes_Defecto()
{
    std::vector<Elemento> r;
    int cabecera = 0;
    for (const char* n : kElementosFuentes) {
        Elemento e;
        e.Nombre = QString::fromUtf8(n ? n : kSeccionesFuentes[cabecera++]);
        r.push_back(e);
    }
    for (size_t k = 0; k < r.size(); ++k) {
        Basico::Registro_Fuente& f = r[k].Valor.Fuente;
        // Positions count from 1 and include the section headers: 4 is the document's "Nombre", 11
        // and 12 the customer's name and its caption, 38 the table shading, 48 the final "Total".
        // Inserting or removing a table entry shifts those after it, so these numbers must follow.
        const int numero = int(k) + 1;
        f.Negrita = fuentesEsResena(r[k].Nombre) || numero == 48 || numero == 11;
        if (numero == 4) {
            f.Nombre = QStringLiteral("Arial Black");
            f.Tamano = 18;
            r[k].Valor.Color = QStringLiteral("16711680");
        } else if (numero == 11 || numero == 12) {
            f.Tamano = 12;
        } else if (numero == 38) {
            r[k].Valor.Color = QStringLiteral("&HC0C0C0");
        }
    }
    return r;
}

std::optional<std::vector<Elemento>> Lee_Fichero_Fuentes(const QString& Fichero)
{
    const QString ruta = Ruta_Fuentes(Fichero);
    if (ruta.isEmpty() || !platform::fileExists(ruta))
        return std::nullopt;
    const auto lineas = platform::readLines(ruta);
    if (!lineas)
        return std::nullopt;
    std::vector<Elemento> r;
    // An empty file gives an empty list, distinct from nullopt. The limit of 100 records means
    // that lines from the 701st on are ignored.
    for (qsizetype i = 0; i < lineas->size() && int(r.size()) < kMaximoElementos; i += 7)
        r.push_back(fuentesRegistro(*lineas, i));
    return r;
}

bool Graba_Fuentes(const QString& Fichero, const std::vector<Elemento>& Elementos, QString* error)
{
    const QString ruta = Ruta_Fuentes(Fichero);
    QStringList l;
    for (size_t k = 0; k < Elementos.size() && int(k) < kMaximoElementos; ++k) {
        const Elemento& e = Elementos[k];
        auto marca = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        // Same order as fuentesRegistro reads, always seven lines, with empty values written too:
        // one line fewer would misplace every later record.
        l << e.Nombre << e.Valor.Fuente.Nombre << Texto_Tamano(e.Valor.Fuente.Tamano) << marca(e.Valor.Fuente.Negrita)
          << marca(e.Valor.Fuente.Cursiva) << marca(e.Valor.Fuente.Subrayada) << e.Valor.Color;
    }
    // An invalid name stops here before the folder is created or anything is written.
    if (!ruta.isEmpty() && QDir().mkpath(platform::localFolder()) && platform::writeLines(ruta, l))
        return true;
    // Both values go in one arg call, so a "%2" inside the file name is not replaced by the
    // reason.
    if (error)
        *error = QStringLiteral("No se pudieron guardar los tipos de letra \"%1\": %2")
                     .arg(Fichero, ruta.isEmpty() ? QStringLiteral("el nombre no es válido.") : platform::lastWriteError());
    return false;
}

} // namespace Fuentes
