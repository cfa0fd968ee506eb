/*
 * Turns a grid of display texts, whose first row holds the headings, into a typed spreadsheet
 * workbook or a CSV file. For the workbook, the heading and all the values of a column decide one
 * type for that column, and each cell is then converted to it, so figures and dates arrive as real
 * values. The recognisers of numbers, dates and time stamps return an empty optional for a text
 * they don't accept, and such a cell stays text. The CSV route keeps the texts, escapes them and
 * encodes the result in code page 1252. The two export functions at the end report failures to the
 * user and hand back the file name through a parameter.
 */
#include "foundation/exportacion.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>

#include "foundation/conversiones.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"

namespace Basico {

namespace {

constexpr int kMaxDigitosNumero = 15;   // what a double keeps exactly

// sign, whole part and decimals as text: the number, unless the whole part looks like a code.
std::optional<double> numeroDeCelda(const QString& signo, QString entera, const QString& decimales)
{
    // Points left in the whole part are thousands marks, as in "1.234.567".
    entera.remove(QLatin1Char('.'));
    // "007" stays text so its zeros survive, while "0" and the "0" of "0,5" are single digits and
    // pass.
    if (entera.size() > 1 && entera.startsWith(QLatin1Char('0')))
        return std::nullopt;
    // Decimals count too: 13 whole digits and 3 decimals make 16, and the cell stays text.
    if (entera.size() + decimales.size() > kMaxDigitosNumero)
        return std::nullopt;
    bool ok = false;
    const double valor = (signo + entera + QLatin1Char('.') + (decimales.isEmpty() ? QStringLiteral("0") : decimales))
                             .toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

} // namespace

// The forms are tried in order and the first match decides, even when numeroDeCelda then refuses
// it. As the lone point comes before the thousands form, "1.234" is 1.234, whereas "1.234,5" is
// 1234.5 and "1.234.567" is 1234567.
std::optional<double> Valor_Numero(const QString& Texto)
{
    static const QRegularExpression entero(QStringLiteral("^([+-]?)(\\d+)$"));
    static const QRegularExpression punto(QStringLiteral("^([+-]?)(\\d+)\\.(\\d+)$"));
    static const QRegularExpression miles(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d+))?$"));
    static const QRegularExpression coma(QStringLiteral("^([+-]?)(\\d+),(\\d+)$"));
    const QString texto = Texto.trimmed();
    for (const QRegularExpression* forma : {&entero, &punto, &miles, &coma}) {
        const QRegularExpressionMatch m = forma->match(texto);
        if (m.hasMatch())
            return numeroDeCelda(m.captured(1), m.captured(2), m.captured(3));
    }
    return std::nullopt;
}

std::optional<QDate> Fecha_Celda(const QString& Texto)
{
    // The \2 demands the same separator twice, so "25/12-2016" is no date.
    static const QRegularExpression diaPrimero(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression anoPrimero(QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    const QString texto = Texto.trimmed();
    QDate fecha;
    if (const auto m = diaPrimero.match(texto); m.hasMatch()) {
        int ano = m.captured(4).toInt();
        if (m.captured(4).size() == 2)
            ano = Basico::Ano_De_Dos_Cifras(ano);
        fecha = QDate(ano, m.captured(3).toInt(), m.captured(1).toInt());
    } else if (const auto m = anoPrimero.match(texto); m.hasMatch()) {
        fecha = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    // The date is invalid both when neither form matched and when the day doesn't exist, such as
    // 31/02/2024.
    return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
}

// Types a cell by its own text, with no regard to its column. A text of blanks alone isn't empty
// here and comes back unchanged, unlike in Celda_Columna.
QVariant Celda_Libro(const QString& Texto)
{
    if (Texto.isEmpty())
        return QVariant();
    if (const auto numero = Valor_Numero(Texto))
        return *numero;
    if (const auto fecha = Fecha_Celda(Texto))
        return *fecha;
    return Texto;
}

namespace {

// A heading as letters and digits only, lower case, without accents: "Cód. Barras" "codbarras".
QString clavesEncabezado(const QString& Encabezado)
{
    QString clave;
    // Decomposition splits an accented letter into the letter and a combining mark; the mark is
    // neither letter nor digit, so it drops out.
    for (const QChar c : Encabezado.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber())
            clave += c.toLower();
    return clave;
}

// The prefixes must be written as clavesEncabezado leaves a heading: lower case, no accents, no
// punctuation.
bool empiezaPorAlguno(const QString& clave, std::initializer_list<const char*> prefijos)
{
    for (const char* p : prefijos)
        if (clave.startsWith(QLatin1String(p)))
            return true;
    return false;
}

bool encabezadoIdentificador(const QString& clave)
{
    // The two short keys are compared whole, since as prefixes they would also take in longer
    // headings that merely begin with those letters.
    return clave == QLatin1String("cp") || clave == QLatin1String("cint")
        || empiezaPorAlguno(clave, {"cod", "cbarras", "ref", "ean", "nif", "cif", "dni", "tfno", "telef", "movil",
                                    "fax", "cpostal", "ccc", "iban", "cuenta", "nserie", "numserie", "lote", "imei",
                                    "matricula", "bastidor"});
}

bool encabezadoImporte(const QString& clave)
{
    return empiezaPorAlguno(clave, {"precio", "prec", "pvp", "puc", "importe", "total", "coste", "costo", "base",
                                    "cuota", "saldo", "pendiente", "cobrado", "pagado", "entregado", "cambio",
                                    "neto", "bruto", "beneficio", "deuda", "uceuros", "acuenta", "efectivo"});
}

bool encabezadoFecha(const QString& Encabezado)
{
    // The raw heading is tested first because the key loses the underscore and the point: "F_Alta"
    // would become "falta" and look like any word with an f.
    const QString t = Encabezado.trimmed();
    return t.startsWith(QLatin1String("F_"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("F."), Qt::CaseInsensitive)
        || clavesEncabezado(t).startsWith(QLatin1String("fecha"));
}

// "25/12/2016 10:30" or "25/12/2016 10:30:15".
std::optional<QDateTime> fechaHoraCelda(const QString& Texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\S+)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = forma.match(Texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto fecha = Fecha_Celda(m.captured(1));
    // Without seconds the fourth capture is empty and toInt gives 0, so "10:30" is 10:30:00. An
    // hour such as 24:00 makes the time invalid.
    const QTime hora(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!fecha || !hora.isValid())
        return std::nullopt;
    return QDateTime(*fecha, hora);
}

// "yyyyMMddHHmmss" (14 digits) or "yyyyMMdd" (8), as the tables store their time stamps.
std::optional<QDateTime> marcaTiempo(const QString& Texto, int digitos)
{
    const QString t = Texto.trimmed();
    static const QRegularExpression cifras(QStringLiteral("^\\d+$"));
    // The exact length keeps the two stamps apart; digits that form no real date, such as month
    // 13, are refused by the validity test below.
    if (t.size() != digitos || !cifras.match(t).hasMatch())
        return std::nullopt;
    const QDateTime v = digitos == 14 ? QDateTime::fromString(t, QStringLiteral("yyyyMMddHHmmss"))
                                      : QDateTime(QDate::fromString(t, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    return v.isValid() ? std::optional<QDateTime>(v) : std::nullopt;
}

// Twelve or more bare digits, as in a 13-digit bar code, would still pass Valor_Numero, which
// takes up to 15; this test keeps them as text.
bool pareceCodigo(const QString& Texto)
{
    static const QRegularExpression largo(QStringLiteral("^\\d{12,}$"));
    return largo.match(Texto.trimmed()).hasMatch();
}

// The decimals a number shows: the digits after its decimal mark (a comma, or a lone point).
int decimalesCelda(const QString& Texto)
{
    // Agrees with how Valor_Numero reads the text: "1.234,50" shows 2 decimals, "1.234" shows 3
    // and "1.234.567" none.
    const QString t = Texto.trimmed();
    const qsizetype coma = t.lastIndexOf(QLatin1Char(','));
    if (coma >= 0)
        return int(t.size() - coma - 1);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0 && t.indexOf(QLatin1Char('.'), punto + 1) < 0)
        return int(t.size() - punto - 1);
    return 0;
}

// The order of the tests is the rule here: an identifying heading wins over any values, then
// dates, then numbers, and text is what remains. Blank cells have no say, but one filled cell that
// doesn't fit rules a type out for the whole column.
Tipo_Columna tipoColumna(const Tabla_Exportacion& Filas, int c, int Decimales)
{
    // QList::value gives an empty string past the end, so rows shorter than the heading row are
    // allowed.
    const QString encabezado = Filas.empty() ? QString() : Filas.front().value(c);
    const QString clave = clavesEncabezado(encabezado);
    if (encabezadoIdentificador(clave))
        return Tipo_Columna::Texto;
    QStringList valores;
    for (size_t r = 1; r < Filas.size(); ++r)
        if (!Filas[r].value(c).trimmed().isEmpty())
            valores << Filas[r].value(c);
    if (valores.isEmpty())
        return Tipo_Columna::Texto;
    const auto todos = [&valores](auto prueba) {
        return std::all_of(valores.cbegin(), valores.cend(), prueba);
    };
    // Must come before the date-time test, which also accepts plain dates and would otherwise
    // claim pure date columns.
    if (todos([](const QString& v) { return bool(Fecha_Celda(v)); }))
        return Tipo_Columna::Fecha;
    if (todos([](const QString& v) { return Fecha_Celda(v) || fechaHoraCelda(v); }))
        return Tipo_Columna::Fecha_Hora;
    // Stamps count only under a date heading, because 20161225 is also a plain number. Under a
    // neutral heading that value makes a number column, and a 14-digit stamp makes a text column
    // through pareceCodigo.
    if (encabezadoFecha(encabezado)) {
        if (todos([](const QString& v) { return bool(marcaTiempo(v, 14)); }))
            return Tipo_Columna::Fecha_Hora;
        if (todos([](const QString& v) { return bool(marcaTiempo(v, 8)); }))
            return Tipo_Columna::Fecha;
    }
    if (!todos([](const QString& v) { return Valor_Numero(v) && !pareceCodigo(v); }))
        return Tipo_Columna::Texto;
    if (encabezadoImporte(clave))
        return Tipo_Columna::Importe;
    // With Decimales 2, "3" and "4,50" give an amount column, "3" and "4" a number column, and a
    // single "4,5" makes the column a number at once, so a fixed two-decimal format isn't imposed
    // on it.
    bool conDecimales = false;
    for (const QString& v : valores) {
        const int d = decimalesCelda(v);
        if (d != 0 && d != Decimales)
            return Tipo_Columna::Numero;
        conDecimales |= d != 0;
    }
    return conDecimales ? Tipo_Columna::Importe : Tipo_Columna::Numero;
}

// What a cell shows in the workbook, to size its column.
qsizetype anchoCelda(const QVariant& v, const QString& Texto)
{
    // The source text can be shorter than the date shown: the stamp "20161225" has 8 characters
    // and "25/12/2016" has 10, or 19 with " 10:30:15".
    switch (v.typeId()) {
    case QMetaType::QDate: return 10;
    case QMetaType::QDateTime: return 19;
    default: return Texto.trimmed().size();
    }
}

constexpr double kAnchoMaximoColumna = 60;

} // namespace

// The longest row sets the number of columns, and the result is indexed by source column.
std::vector<Tipo_Columna> Tipos_Columnas(const Tabla_Exportacion& Filas, int Decimales)
{
    int columnas = 0;
    for (const QStringList& fila : Filas)
        columnas = std::max(columnas, int(fila.size()));
    std::vector<Tipo_Columna> tipos;
    for (int c = 0; c < columnas; ++c)
        tipos.push_back(tipoColumna(Filas, c, Decimales));
    return tipos;
}

// A text that doesn't convert to the column's type is returned unchanged rather than lost; blanks
// become an empty cell.
QVariant Celda_Columna(const QString& Texto, Tipo_Columna Tipo)
{
    if (Texto.trimmed().isEmpty())
        return QVariant();
    switch (Tipo) {
    case Tipo_Columna::Numero:
    case Tipo_Columna::Importe:
        if (const auto n = Valor_Numero(Texto))
            return *n;
        break;
    case Tipo_Columna::Fecha:
        if (const auto f = Fecha_Celda(Texto))
            return *f;
        if (const auto m = marcaTiempo(Texto, 8))
            return m->date();
        break;
    case Tipo_Columna::Fecha_Hora:
        if (const auto f = fechaHoraCelda(Texto))
            return *f;
        // A plain date in a date-time column gets midnight, so the column holds one kind of value.
        if (const auto f = Fecha_Celda(Texto))
            return QDateTime(*f, QTime(0, 0));
        if (const auto m = marcaTiempo(Texto, 14))
            return *m;
        break;
    case Tipo_Columna::Texto:
        break;
    }
    return Texto;
}

platform::WorkbookContent Libro_Tabla(const Tabla_Exportacion& Filas, int Decimales)
{
    const std::vector<Tipo_Columna> tipos = Tipos_Columnas(Filas, Decimales);
    // Columns with a filled cell somewhere, the heading included.
    std::vector<int> columnas;
    // A column with a heading but no values stays. From here on, k is the position in the workbook
    // and columnas[k] the source column, which is also the index into tipos.
    for (int c = 0; c < int(tipos.size()); ++c)
        if (std::any_of(Filas.cbegin(), Filas.cend(), [c](const QStringList& f) { return !f.value(c).trimmed().isEmpty(); }))
            columnas.push_back(c);
    // Decimales 2 gives "#,##0.00"; zero or less gives "#,##0".
    const QString decimales = Decimales > 0 ? QStringLiteral(".") + QString(Decimales, QLatin1Char('0')) : QString();
    platform::WorkbookContent libro;
    for (int c : columnas)
        libro.columnFormats.push_back(tipos[size_t(c)] == Tipo_Columna::Importe ? QStringLiteral("#,##0") + decimales
                                                                                  : QString());
    std::vector<qsizetype> anchos(columnas.size(), 0);
    for (size_t r = 0; r < Filas.size(); ++r) {
        platform::SheetRow celdas;
        for (size_t k = 0; k < columnas.size(); ++k) {
            const QString texto = Filas[r].value(columnas[k]);
            // The headings stay texts.
            const QVariant celda = r == 0 ? Celda_Columna(texto, Tipo_Columna::Texto)
                                          : Celda_Columna(texto, tipos[size_t(columnas[k])]);
            anchos[k] = std::max(anchos[k], anchoCelda(celda, texto));
            celdas.push_back(celda);
        }
        libro.rows.push_back(std::move(celdas));
    }
    // Two characters of margin, then the limit: a longest text of 10 gives 12, one of 80 gives 60.
    for (qsizetype a : anchos)
        libro.columnWidths.push_back(std::min(kAnchoMaximoColumna, double(a) + 2));
    return libro;
}

QString Campo_CSV(const QString& Texto)
{
    QString campo = Texto_Sin_Saltos(Texto);
    static const QString formula = QStringLiteral("=+-@");
    // A spreadsheet would evaluate a text with such a first character as a formula; the apostrophe
    // prevents that. Negative numbers such as "-12,50" are let through. This comes before the
    // quoting so that the apostrophe lands inside the quotes.
    if (!campo.isEmpty() && formula.contains(campo.front()) && !Valor_Numero(campo))
        campo.prepend(QLatin1Char('\''));
    static const QRegularExpression especial(QStringLiteral("[,\"\r\n]"));
    if (campo.contains(especial)) {
        // Inner quotes are doubled before the outer ones are added, or those would be doubled as
        // well: a "b", c becomes "a ""b"", c".
        campo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        campo = QLatin1Char('"') + campo + QLatin1Char('"');
    }
    return campo;
}

QByteArray Texto_CSV(const QString& Titulo, const Tabla_Exportacion& Filas)
{
    QString texto;
    // The title takes a line of its own above the headings; an empty title adds no line.
    if (!Titulo.isEmpty())
        texto += Campo_CSV(Titulo) + QStringLiteral("\r\n");
    for (const QStringList& fila : Filas) {
        QStringList campos;
        for (const QString& celda : fila)
            campos << Campo_CSV(celda);
        texto += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return platform::toCp1252(texto);
}

QString Nombre_CSV(const QString& Fichero)
{
    // Another extension is kept and added to: "ventas.txt" becomes "ventas.txt.csv".
    if (Fichero.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return Fichero;
    return Fichero + QStringLiteral(".csv");
}

bool Exporta_CSV(const QString& Titulo, const Tabla_Exportacion& Filas, QString& Fichero)
{
    if (Fichero.trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("No se ha indicado el nombre del fichero."));
        return false;
    }
    // The extension goes on before the existence check, so the question concerns the file that
    // will really be written. The caller sees the completed name even if the user declines or the
    // writing fails.
    Fichero = Nombre_CSV(Fichero);
    const QFileInfo destino(Fichero);
    // A folder of that name skips the question; opening it for writing then fails and ends in the
    // error message.
    if (destino.exists() && !destino.isDir()) {
        const auto respuesta = platform::msgBox(QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?"),
                                                platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (respuesta != platform::MsgResult::Yes)
            return false;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so an existing file
    // keeps its content if a step fails.
    QSaveFile fichero(Fichero);
    const bool escrito = fichero.open(QIODevice::WriteOnly) && fichero.write(Texto_CSV(Titulo, Filas)) >= 0
        && fichero.commit();
    if (!escrito) {
        fichero.cancelWriting();
        platform::msgBox(QStringLiteral("No se pudo escribir el fichero %1.").arg(QDir::toNativeSeparators(Fichero)));
        return false;
    }
    platform::msgBox(QStringLiteral("La exportación concluyó con éxito."), platform::MsgButtons::Ok,
                     platform::MsgIcon::Information, QStringLiteral("Atención"));
    return true;
}

// Fallido means the user has already seen a message; Sin_Programa comes without one, leaving that
// to the caller. Fichero may be null and is filled only when the workbook was opened.
Resultado_Libro Exporta_Libro(const Tabla_Exportacion& Filas, int Decimales, QString* Fichero)
{
    const platform::WorkbookContent libro = Libro_Tabla(Filas, Decimales);
    QTemporaryFile sitio(QDir::temp().filePath(QStringLiteral("Vendaro-XXXXXX.xlsx")));
    QString error;
    if (!sitio.open()) {
        platform::msgBox(QStringLiteral("No se pudo crear el libro en la carpeta temporal."));
        return Resultado_Libro::Fallido;
    }
    // Opening created the file under a unique name. It is closed so that writeWorkbook can write
    // to it by path, and it exists until sitio is destroyed.
    const QString ruta = sitio.fileName();
    sitio.close();
    if (!platform::writeWorkbook(ruta, libro, &error)) {
        platform::msgBox(error);
        return Resultado_Libro::Fallido;
    }
    if (!platform::openDocument(ruta))
        return Resultado_Libro::Sin_Programa;   // the temporary file goes with `sitio`
    // Without this the destructor would delete the workbook while the other program is showing it;
    // from here on the file stays in the temporary folder.
    sitio.setAutoRemove(false);
    if (Fichero)
        *Fichero = ruta;
    return Resultado_Libro::Abierto;
}

} // namespace Basico
