/*
 * Prints a desk document by running a command script against the shared printer, in centimetres.
 * The whole script is executed once per page, so headings and fixed texts repeat, while one line
 * pointer carries on from page to page and lets the table command resume where it stopped. That
 * command also decides when printing ends: it raises the final flag once the last article or
 * labour line is out, and the totals commands print their amounts only under that flag. Script
 * order therefore matters: a command placed before the table still sees the flag down on the last
 * page.
 */
#include "documents/windows/impresion_guion.h"

#include <cmath>

#include "dialogs/ConfSep.h"
#include "documents/ConfImp.h"
#include "foundation/conversiones.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/impresion_texto.h"
#include "platform/messages.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

namespace Guion {

namespace {

using Args = QStringList;

// One print run: the line pointer, the page and the two flags.
class EjecucionGuion {
public:
    explicit EjecucionGuion(Datos_Guion& d) : m_d(d), m_p(platform::printer()) {}

    bool final_ = false;
    // Tells the page loop that the script has a table, whose pointer then decides the number of
    // pages.
    bool tabla = false;
    int pagina = 1;

    // Runs one script line. A line with no command, or with a command not listed here, prints
    // nothing and raises no error. Commands with extra leading arguments hand over a.mid(n), so
    // that the helper finds x as argument 1 again.
    void ejecuta(const QString& linea)
    {
        const QString clave = Devuelve_Comando_Guion(linea);
        if (clave.isEmpty())
            return;
        const Args a = Argumentos_Guion(linea);
        if (clave == QLatin1String("LINE"))
            linea_(a);
        else if (clave == QLatin1String("TEXTO"))
            texto(a);
        else if (clave == QLatin1String("TEXTO_NO_FINAL")) {
            if (!final_)
                texto(a);
        } else if (clave == QLatin1String("TEXTO_SI_FINAL")) {
            if (final_)
                texto(a);
        } else if (clave == QLatin1String("TEXTO_BASE") || clave == QLatin1String("TEXTO_IVA")) {
            // Argument 9, just past the eight that texto reads, carries the tax rate to test. The
            // text is a label for that rate, so it appears only on the last page and only when the
            // rate passes.
            if (final_ && Prueba_Tasa(m_d, Numero(a, 9), false))
                texto(a);
        } else if (clave == QLatin1String("TEXTO_REQ")) {
            if (final_ && Prueba_Tasa(m_d, Numero(a, 9), true))
                texto(a);
        } else if (clave == QLatin1String("IMPRIME_CLIENTE"))
            cliente(a);
        else if (clave == QLatin1String("IMPRIME_NOMBRE_CLIENTE"))
            punto(m_d.Nombre.isEmpty() ? m_d.Doc.Cliente.value_or(QString()) : m_d.Nombre, a, 1, 3, false);
        else if (clave == QLatin1String("IMPRIME_DOMICILIO_CLIENTE"))
            punto(m_d.Doc.Calle, a, 1, 3, false);
        else if (clave == QLatin1String("IMPRIME_POBLACION_CLIENTE"))
            punto(m_d.Doc.CPostal + u' ' + m_d.Doc.Poblacion, a, 1, 3, false);
        else if (clave == QLatin1String("IMPRIME_CIF_CLIENTE"))
            punto(m_d.Doc.DNI, a, 1, 3, false);
        else if (clave == QLatin1String("IMPRIME_CODIGO_CLIENTE"))
            caja(m_d.Doc.CodCli.value_or(QString()), a);
        else if (clave == QLatin1String("IMPRIME_NUMERO"))
            caja(QString::number(m_d.Doc.Numero), a);
        else if (clave == QLatin1String("IMPRIME_FECHA"))
            caja(m_d.Doc.Fecha ? m_d.Doc.Fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString(), a);
        else if (clave == QLatin1String("IMPRIME_DIA"))
            caja(m_d.Doc.Fecha ? QString::number(m_d.Doc.Fecha->day()) : QString(), a);
        else if (clave == QLatin1String("IMPRIME_MES"))
            caja(m_d.Doc.Fecha ? QString::number(m_d.Doc.Fecha->month()) : QString(), a);
        else if (clave == QLatin1String("IMPRIME_MES_LITERAL"))
            caja(m_d.Doc.Fecha ? Basico::Nombre_Mes(m_d.Doc.Fecha->month()) : QString(), a);
        else if (clave == QLatin1String("IMPRIME_ANO"))
            caja(m_d.Doc.Fecha ? QString::number(m_d.Doc.Fecha->year()) : QString(), a);
        else if (clave == QLatin1String("IMPRIME_SERIE"))
            caja(m_d.Doc.Serie, a);
        else if (clave == QLatin1String("IMPRIME_CIF"))
            caja(m_d.Doc.DNI, a);
        else if (clave == QLatin1String("IMPRIME_OBSERVACIONES"))
            ajustado(m_d.Doc.Observaciones, a);
        else if (clave == QLatin1String("IMPRIME_FORMA_PAGO"))
            ajustado(m_d.Doc.Forma_Pago(), a);
        else if (clave == QLatin1String("IMPRIME_PAGINA"))
            punto(Argumento(a, 3) + u' ' + QString::number(pagina), a, 1, 4, true);
        else if (clave == QLatin1String("IMPRIME_MATERIAL"))
            material(a);
        else if (clave == QLatin1String("IMPRIME_BASE"))
            importe(Importe_Base(m_d, Numero(a, 1), int(std::nearbyint(Numero(a, 2)))), a.mid(2));
        else if (clave == QLatin1String("IMPRIME_DTO_TOTAL"))
            importe(Importe_Dto_Total(m_d, Numero(a, 1)), a.mid(1));
        else if (clave == QLatin1String("IMPRIME_IVA"))
            importe(Importe_Iva(m_d, Numero(a, 1)), a.mid(1));
        else if (clave == QLatin1String("IMPRIME_REQ")) {
            // Both flags must be set; otherwise not even an empty amount is placed.
            if (m_d.Muestra_Recargo && m_d.Recargo)
                importe(Importe_Recargo(m_d, Numero(a, 1)), a.mid(1));
        } else if (clave == QLatin1String("IMPRIME_RETENCION"))
            importe(Texto_Importe(m_d, m_d.Totales.Retencion), a);
        else if (clave == QLatin1String("IMPRIME_TOTAL"))
            importe(Texto_Importe(m_d, m_d.Totales.Total), a);
        else if (clave == QLatin1String("IMPRIME_TASA_IVA"))
            importe(ConfSep::Formateo_Numerico(m_d.Totales.Porc_Iva ? Basico::Numero_SQL(*m_d.Totales.Porc_Iva)
                                                                     : m_d.Doc.Iva.value_or(QStringLiteral("0"))),
                    a);
        else if (clave == QLatin1String("IMPRIME_TASA_RETENCION"))
            importe(ConfSep::Formateo_Numerico(m_d.Doc.Retencion.value_or(QStringLiteral("0"))), a);
    }

    // IMPRIME_MATERIAL's lines: the article lines, then the labour lines.
    int totalLineas() const { return int(m_d.Doc.Lineas.size() + m_d.Doc.Obra.size()); }

private:
    // True only when every value passes. Callers test before touching the printer's state, so a
    // command with a bad coordinate is dropped whole instead of being drawn in part.
    static bool posiciones(std::initializer_list<double> v)
    {
        for (double x : v)
            if (!Posicion_Valida(x))
                return false;
        return true;
    }
    // Gives 0 for a size that is not valid; fuente and cliente then leave the printer's current
    // size as it was.
    static double tamano(const Args& a, int i)
    {
        const double t = Numero(a, i);
        return Tamano_Valido(t) ? t : 0;
    }
    // Sets the printer font from four consecutive arguments starting at i: name, size, bold,
    // italic. The font stays set afterwards, unlike the colour, which the callers put back.
    void fuente(const Args& a, int i, bool leida)
    {
        m_p.setFontName(Argumento(a, i));
        if (const double t = tamano(a, i + 1); t > 0)
            m_p.setFontSize(t);
        m_p.setFontBold(leida ? Marca_Leida(a, i + 2) : Marca(a, i + 2));
        m_p.setFontItalic(leida ? Marca_Leida(a, i + 3) : Marca(a, i + 3));
    }

    // Arguments: two corners, hexadecimal colour, shape, width. B draws an outline, BF a filled
    // box, and anything else, an empty shape included, a straight line.
    void linea_(const Args& a)
    {
        const double x1 = Numero(a, 1), y1 = Numero(a, 2), x2 = Numero(a, 3), y2 = Numero(a, 4);
        if (!posiciones({x1, y1, x2, y2}))
            return;
        const QColor color = platform::vbColor(Color_Hex(a, 5));
        const QString forma = Argumento(a, 6).trimmed().toUpper();
        const double ancho = Numero(a, 7);
        // The width belongs to the shared printer, so it is saved here and restored after drawing;
        // otherwise a thick line would thicken whatever is drawn next.
        const int anterior = m_p.drawWidth();
        // A missing or zero width keeps the current one. The cap at 1000 is applied before the
        // conversion, so a huge number cannot overflow the int; 2.6 becomes 3.
        if (ancho > 0)
            m_p.setDrawWidth(int(std::min(std::nearbyint(ancho), 1000.0)));
        if (forma == QLatin1String("B"))
            m_p.box(x1, y1, x2, y2, color);
        else if (forma == QLatin1String("BF"))
            m_p.filledBox(x1, y1, x2, y2, color);
        else
            m_p.line(x1, y1, x2, y2, color);
        m_p.setDrawWidth(anterior);
    }

    // TEXTO: text, x, y, font, size, bold, italic, decimal colour.
    void texto(const Args& a) { punto(Argumento(a, 1), a, 2, 4, false); }

    // Point mode: x and y from argument `ix`, font, size, bold, italic and colour from `ifuente`.
    void punto(QString t, const Args& a, int ix, int ifuente, bool hex)
    {
        const double x = Numero(a, ix), y = Numero(a, ix + 1);
        if (!posiciones({x, y}))
            return;
        // The colour always sits four places after the font name, but its notation depends on the
        // command: the page number takes hexadecimal, the other point commands decimal.
        const QColor color = platform::vbColor(hex ? Color_Hex(a, ifuente + 4) : Color_Decimal(a, ifuente + 4));
        Basico::Imprime_Texto_Fuente(t, x, y, Argumento(a, ifuente), tamano(a, ifuente + 1), Marca(a, ifuente + 2),
                                     Marca(a, ifuente + 3), color);
    }

    // Box mode: x, y, width, font, size, bold, italic, hexadecimal colour.
    void caja(QString t, const Args& a)
    {
        const double x = Numero(a, 1), y = Numero(a, 2), w = Numero(a, 3);
        if (!posiciones({x, y, w}))
            return;
        Basico::Imprime_Texto_Caja(t, x, y, w, Argumento(a, 4), tamano(a, 5), Marca(a, 6), Marca(a, 7),
                                   platform::vbColor(Color_Hex(a, 8)));
    }

    // Wrap mode: x, y, width, font, size, bold, italic, (not read), hexadecimal colour.
    void ajustado(QString t, const Args& a)
    {
        const double x = Numero(a, 1), y = Numero(a, 2), w = Numero(a, 3);
        if (!posiciones({x, y, w}))
            return;
        // A caret in the text stands for a line break.
        t.replace(u'^', QStringLiteral("\n"));
        m_p.setCurrentX(x);
        m_p.setCurrentY(y);
        fuente(a, 4, true);
        const QColor anterior = m_p.foreColor();
        m_p.setForeColor(platform::vbColor(Color_Hex(a, 9)));
        int n = 0;
        Basico::Imprime_Texto_Ajustado(t, w, x, n);
        m_p.setForeColor(anterior);
    }

    // The party block: name (always bold) and street wrapped, town, province when there is one,
    // tax number.
    void cliente(const Args& a)
    {
        Refresca_Parte(m_d);
        const double x = Numero(a, 1), y = Numero(a, 2), w = Numero(a, 3);
        if (!posiciones({x, y, w}))
            return;
        const QColor anterior = m_p.foreColor();
        m_p.setForeColor(platform::vbColor(Color_Hex(a, 9)));
        m_p.setFontName(Argumento(a, 5));
        if (const double t = tamano(a, 6); t > 0)
            m_p.setFontSize(t);
        m_p.setFontBold(true);
        m_p.setFontItalic(Marca(a, 8));
        m_p.setCurrentY(y);
        int n = 0;
        const QString nombre = m_d.Nombre.isEmpty() ? m_d.Doc.Cliente.value_or(QString()) : m_d.Nombre;
        Basico::Imprime_Texto_Ajustado(nombre, w, x, n);
        // X is set again before each row, while Y is left to run on from the previous text, so a
        // name that wraps pushes the street, town and tax number down.
        m_p.setCurrentX(x);
        m_p.setFontBold(Marca(a, 7));
        Basico::Imprime_Texto_Ajustado(m_d.Doc.Calle, w, x, n);
        m_p.setCurrentX(x);
        m_p.print(m_d.Doc.CPostal + u' ' + m_d.Doc.Poblacion);
        if (!m_d.Doc.Provincia.isEmpty()) {
            m_p.setCurrentX(x);
            m_p.print(m_d.Doc.Provincia);
        }
        m_p.setCurrentX(x);
        m_p.print(m_d.Doc.DNI);
        m_p.setForeColor(anterior);
    }

    // Right-aligned amount, only on the last page: x, y, width, font, size, bold, italic, colour.
    void importe(QString t, const Args& a)
    {
        // On earlier pages the text is emptied rather than the command skipped, so the font is
        // still set but no amount shows.
        if (!final_)
            t.clear();
        const double x = Numero(a, 1), y = Numero(a, 2), w = Numero(a, 3);
        if (!posiciones({x, y, w}))
            return;
        fuente(a, 4, true);
        const QColor anterior = m_p.foreColor();
        m_p.setForeColor(platform::vbColor(Color_Hex(a, 8)));
        const double ancho = m_p.textWidth(t);
        // Keeps 0.1 cm clear of the right edge: with x 15, width 3 and a text 1.2 wide, printing
        // starts at 16.7. A text as wide as the box or wider starts at x + 0.1 and runs out to the
        // right instead.
        m_p.setCurrentX(w - ancho > 0 ? x + w - 0.1 - ancho : x + 0.1);
        m_p.setCurrentY(y);
        m_p.print(t);
        m_p.setForeColor(anterior);
    }

    // The texts of line k (from 1): code, description and the cell of column c.
    QString celda(int k, int c) const
    {
        const int articulos = int(m_d.Doc.Lineas.size());
        if (k <= articulos)
            return c >= 0 && c <= 8 ? m_d.Doc.Lineas[size_t(k - 1)][size_t(c)] : QString();
        const Universal::Linea_Obra& o = m_d.Doc.Obra[size_t(k - articulos - 1)];
        switch (c) {
        case 2: return o.Nombre;
        case 3: return o.Horas != 0 ? Basico::Numero_SQL(o.Horas) : QString();
        case 4: return o.Precio != 0 ? Basico::Importe_SQL(o.Precio) : QString();
        case 5: return o.Total != 0 ? Basico::Importe_SQL(o.Total) : QString();
        default: return QString();
        }
    }

    // IMPRIME_MATERIAL: N, x, y, height, then N pairs (column, width), then font, size, bold,
    // italic. Only the pairs the arguments give are taken.
    void material(const Args& a)
    {
        tabla = true;
        const double x0 = Numero(a, 2), y0 = Numero(a, 3), h = Numero(a, 4);
        const qint64 pedidas = qint64(std::max(0.0, std::min(Numero(a, 1), 1e9)));
        // Four arguments come before the pairs, so 8 arguments hold at most (8 - 4) / 2 = 2 pairs
        // even if the script asks for 5. The font is then looked for right after the pairs taken,
        // at 2n + 5.
        const int n = int(std::min<qint64>(pedidas, std::max<qint64>(0, (a.size() - 4) / 2)));
        if (!posiciones({x0, y0, h})) {
            // With no usable area no line could ever be printed, so the pointer is moved past the
            // end and the run marked final; otherwise the page loop would not stop.
            m_puntero = totalLineas() + 1;
            final_ = true;
            return;
        }
        struct Columna {
            int c;
            double w;
        };
        std::vector<Columna> columnas;
        double wd = 0;
        for (int i = 1; i <= n; ++i) {
            // The column number is clamped before rounding to keep the conversion in range. A
            // number without data still makes a column that takes up its width, whereas a column
            // with an invalid width is dropped and the next ones move left.
            const Columna col{int(std::nearbyint(std::clamp(Numero(a, 2 * i + 3), -1.0, 99.0))), Numero(a, 2 * i + 4)};
            if (!Posicion_Valida(col.w))
                continue;
            columnas.push_back(col);
            if (col.c == 2)
                wd = col.w;
        }
        // The font has to be set before the row height and the wrapped rows are measured below, as
        // both depend on it.
        fuente(a, 2 * n + 5, true);
        m_p.setCurrentY(y0);
        const double antes = m_p.currentY();
        // An empty print moves the printer down one row, which gives the row height lh. The move
        // does no harm, because every cell sets its own position from y.
        m_p.print();
        const double lh = m_p.currentY() - antes;
        double y = y0;
        bool primera = true;
        while (m_puntero <= totalLineas()) {
            const int k = m_puntero;
            // The line needs its wrapped rows plus one letter height. With y0 8, height 10, rows
            // of 0.5 and a letter of 0.45, a three-row line needs 1.95, so it prints only while y
            // is under 16.05. Otherwise it waits for the next page.
            const int lineas = Basico::Cuenta_Lineas_Texto(celda(k, 2), wd, 0);
            // A line that cannot fit an empty area prints once all the same.
            if (!(y0 + h > y + lineas * lh + m_p.textHeight(QStringLiteral("A"))) && !primera)
                break;
            // Since the first line of a pass is exempt from the fit test, each page advances the
            // pointer by at least one and the page loop must end.
            primera = false;
            const bool obra = k > int(m_d.Doc.Lineas.size());
            double x = x0;
            double finDescripcion = 0;
            for (const Columna& col : columnas) {
                m_p.setCurrentY(y);
                if (col.c == 1) {
                    m_p.setCurrentX(x + 0.1);
                    if (!obra)
                        m_p.print(celda(k, 1));
                } else if (col.c == 2) {
                    int impresas = 0;
                    m_p.setCurrentX(x + 0.1);
                    Basico::Imprime_Texto_Justificado(celda(k, 2), col.w - 0.2, x + 0.1, impresas);
                    finDescripcion = m_p.currentY();
                } else {
                    const QString valor = celda(k, col.c);
                    const QString t = obra ? valor : ConfSep::Formateo_Numerico(valor);
                    // Zero values leave the cell blank. The test uses the raw value, before any
                    // separators are added for print. Figures are right-aligned, and one too wide
                    // for its column starts at the column's left edge.
                    if (ConfImp::Numero(valor) != 0) {
                        const double ancho = m_p.textWidth(t);
                        m_p.setCurrentX(col.w - ancho - 0.1 > 0 ? x + col.w - 0.1 - ancho : x);
                        m_p.print(t);
                    }
                }
                x += col.w;
            }
            ++m_puntero;
            if (m_puntero > totalLineas())
                final_ = true;
            // The next line starts where the description ended, or at the current height if no
            // description column was printed. If that is not below y, one row is added, so lines
            // cannot land on top of each other.
            const double siguiente = finDescripcion > 0 ? finDescripcion : m_p.currentY();
            y = siguiente > y ? siguiente : y + lh;
        }
        // Also covers a document without lines: the loop never runs, but the pointer, 1, is
        // already past 0.
        if (m_puntero > totalLineas())
            final_ = true;
    }

    // The caller's own data, held by reference, so it must outlive the run.
    Datos_Guion& m_d;
    platform::Printer& m_p;
    // Next line to print, from 1. It is never reset between pages, which is how the table
    // continues.
    int m_puntero = 1;
};

} // namespace

// Returns false, after showing the error, when the script cannot be read; that happens before the
// printer is touched. Returns true once the last document has been ended.
bool Imprime_Guion(const QString& Archivo, Datos_Guion& d)
{
    QString error;
    const auto guion = Lee_Guion(Archivo, &error);
    if (!guion) {
        platform::msgBox(error, platform::MsgButtons::Ok, platform::MsgIcon::Critical);
        return false;
    }
    // The printer is chosen here, so this comes before the printer is fetched, its scale is set
    // and the run object binds to it.
    platform::beforePrint();
    platform::Printer& impresora = platform::printer();
    impresora.setScaleMode(platform::PrintScale::Centimeters);
    const int papel = Cambio_Papel(d.Doc.Nombre_Form);
    EjecucionGuion e(d);
    for (;;) {
        for (const QString& linea : *guion)
            e.ejecuta(linea.trimmed());
        // A script without a table has nothing to continue, so one pass is the whole printout.
        if (!e.tabla)
            e.final_ = true;
        // Tested before moving to a new page, so no blank sheet follows the last one.
        if (e.final_)
            break;
        // With a paper change in force, each page is sent as its own document and the user is
        // asked to adjust the paper before the next. The centimetre scale is set again for the new
        // document, since all script positions rely on it.
        if (papel > 0) {
            impresora.endDoc();
            impresora.setScaleMode(platform::PrintScale::Centimeters);
            platform::msgBox(QStringLiteral("Existe más de una página. Ajuste el papel para continuar."),
                             platform::MsgButtons::Ok, platform::MsgIcon::Information);
        } else {
            impresora.newPage();
        }
        ++e.pagina;
    }
    impresora.endDoc();
    return true;
}

} // namespace Guion
