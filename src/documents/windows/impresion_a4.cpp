/*
 * Prints a document on the page printer, in centimetres, placing everything by a map of named
 * layout controls. Imprimir hands the job to a script file when the type has one; otherwise it
 * loads and checks the layout, then runs Paginas, Imprime_Finales and endDoc in that order.
 * Paginas prints the page blocks and the two tables. Each table header leaves the table's right
 * edge in X_Inicio_Tabla and its bottom in Y_Actual_Impresion: the rows take the bottom as their
 * limit and the totals start from both. Rows follow one another through the printer's current Y,
 * and measurements use the font set last.
 */
#include "documents/windows/impresion_a4.h"

#include "dialogs/ConfSep.h"
#include "dialogs/Monedas.h"
#include "documents/ConfImp.h"
#include "documents/Fuentes.h"
#include "documents/windows/fuentes_impresion.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/impresion_texto.h"
#include "sales/Nombre_Impreso.h"
#include "documents/Partes.h"
#include "documents/windows/impresion_guion.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "foundation/rutas.h"
#include "foundation/base_ventas.h"
#include "platform/database.h"
#include "masters/Arts_Consultas.h"
#include "masters/Empresa.h"
#include "masters/Series.h"
#include "platform/messages.h"
#include "platform/windows/colors.h"
#include "platform/windows/images.h"
#include "platform/windows/printer.h"
#include "dialogs/preguntas_recordadas.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace Universal {

namespace {

// Font section of the article table; the totals boxes take their line and shading colours from it
// too.
const QString kLineas = QStringLiteral("Datos líneas");
// Quarter and three-quarter turn in radians, to four decimals: the arc between them is the left
// half of a circle, and taken the other way round the right half.
constexpr double kMedioPi = 1.5708;
constexpr double kTresMediosPi = 4.7124;

platform::Printer& impresora()
{
    return platform::printer();
}

// Sets the name, size, bold and transparency and nothing else, so the text colour stays as the
// last Letra or setForeColor left it.
void Fija_Arial(double Tamano, bool Negrita)
{
    impresora().setFontName(QStringLiteral("Arial"));
    impresora().setFontSize(Tamano);
    impresora().setFontBold(Negrita);
    impresora().setFontTransparent(true);
}

// A labour number: up to seven significant digits, a decimal comma, no grouping.
QString Numero_General(double v)
{
    // 12.5 gives "12,5" and 1234567.8 gives "1234568"; from eight whole digits on, the 'g' format
    // turns to an exponent, so 12345678 gives "1,234568e+07".
    return QString::number(v, 'g', 7).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The text at x moved right so that it ends 0.1 cm inside a column of width Ancho.
double Alinea_Derecha(double x, double Ancho, const QString& Texto)
{
    // With x 10, a width of 2 and a text 0.8 wide, d is 1.1: the text starts at 11.1 and ends at
    // 11.9. A text too wide for the column starts at x and runs out on the right. The font must be
    // set before the call, as the width is measured here.
    const double d = Ancho - impresora().textWidth(Texto) - 0.1;
    return d > 0 ? x + d : x;
}

// The text cut at its end to fit `Ancho` in the printer's font (nothing when no room).
QString Corta_A_Ancho(const QString& Texto, double Ancho)
{
    platform::Printer& p = impresora();
    if (p.textWidth(Texto) <= Ancho)
        return Texto;
    // Drops one character at a time from the end and measures the whole prefix again, so the
    // result is the longest prefix that fits in the font now set.
    qsizetype n = Texto.size();
    while (n > 0 && p.textWidth(Texto.left(n)) > Ancho)
        --n;
    return Texto.left(n);
}

// The cursor is left where print leaves it, so a caller that still needs its old Y has to save it
// before or set it again after.
void Imprime_En(double x, double y, const QString& Texto)
{
    impresora().setCurrentX(x);
    impresora().setCurrentY(y);
    impresora().print(Texto);
}

// A curved end of a caption band from Y0 to YB at x: a disc of radius R in `Relleno`, its outer
// half outlined in `Arco`, and the band's edges drawn on across the page (rightwards from a left
// end, leftwards from a right one).
void Extremo_Curvo(double x, double Y0, double R, double YB, bool Izquierda, const QColor& Relleno,
                   const QColor& Arco)
{
    // The disc is filled first and the outline drawn over it. The fill style goes back to
    // transparent before the arc, and stays so on return, so that the outline does not fill its
    // own circle.
    platform::Printer& p = impresora();
    p.setFillStyle(platform::PrintFill::Solid);
    p.setFillColor(Relleno);
    p.circle(x, Y0 + R, R, Relleno);
    p.setFillStyle(platform::PrintFill::Transparent);
    if (Izquierda)
        p.arc(x, Y0 + R, R, kMedioPi, kTresMediosPi, Arco);
    else
        p.arc(x, Y0 + R, R, kTresMediosPi, kMedioPi, Arco);
    // The edges run 100 cm towards the other end, from x 2 to 102 for a left end, so the caller
    // need not pass the width of the band.
    const double largo = Izquierda ? 100 : -100;
    p.line(x, Y0, x + largo, Y0);
    p.line(x, YB, x + largo, YB);
}

// The totals boxes right to left: what hides each, its width, its caption and the font
// elements of its caption and amount.
enum class Caja { Total, Retencion, Imp2, Imp1, Base };
// The strings are keys: the first three name layout controls, and the last two name font elements.
// The elements carry accents and must be converted with fromUtf8, while the control names are
// plain ASCII.
struct Caja_Final {
    Caja caja;
    const char *oculta, *ancho, *resena, *elemResena, *elemImporte;
};
// The order is the order on paper, from the right edge leftwards, since each box starts where the
// one before it ended. With the table's edge at 20, a Total 3 wide takes 17 to 20; if the next
// three are hidden, a Base 4 wide takes 13 to 17.
const Caja_Final kCajas[] = {
    {Caja::Total, "chTTotal", "txtTTotalAncho", "txtResTTotal", "Total (reseña)", "Total"},
    {Caja::Retencion, "chRet", "txtRetAncho", "txtResRet", "Retención (reseña)", "Retención"},
    {Caja::Imp2, "chImp2", "txtImp2Ancho", "txtResImp2", "Impuesto 2 (reseña)", "Impuesto 2"},
    {Caja::Imp1, "chImp1", "txtImp1Ancho", "txtResImp1", "Impuesto 1 (reseña)", "Impuesto 1"},
    {Caja::Base, "chBase", "txtBaseAncho", "txtResBase", "Base imponible (reseña)", "Base imponible"},
};

// The amounts and rates of the totals arrive as text, so they are parsed again to decide whether
// they are worth printing.
bool No_Cero(const QString& v)
{
    return ConfImp::Numero(v.trimmed()) != 0;
}

// "21" gives "(21%)" and an empty rate gives "(%)"; callers that must not show the latter test the
// rate with No_Cero first.
QString Porcentaje(const QString& v)
{
    return QStringLiteral("(") + v + QStringLiteral("%)");
}

} // namespace

// The fonts table is looked up with the form and series in m_d, so m_d has to stay declared before
// m_fuentes in the class: members are initialised in declaration order. The settings are read once
// here, which keeps all the pages of a job alike even if a setting changes meanwhile.
Impresion_A4::Impresion_A4(Datos_Impresion Datos)
    : m_d(std::move(Datos))
    , m_fuentes(Fuentes::Lee_Tabla_Fuentes(m_d.Doc.Nombre_Form, m_d.Doc.Serie))
    , m_dosPrecios(ConfImp::Imprime_2_Precios())
    , m_muestraDescuento(ConfGral::Muestra_Descuento_En_Documento())
    , m_usaCodigo(ConfGral::Usa_Codigo_Cliente())
    , m_separadores(ConfSep::Lee_Separadores())
{
    // The layout's placeholder company text gives way to the shop's identity, when there is one.
    const QString empresa = QStringLiteral("txtEmpresa");
    if (ConfImp::Es_Empresa_Modelo(m_d.Controles.value(empresa))) {
        const Empresa::Datos datos = Empresa::Lee();
        // With no identity stored, the placeholder text stays in the control and is printed as it
        // is.
        if (!datos.Vacia()) {
            QStringList lineas;
            if (!datos.Nombre.trimmed().isEmpty())
                lineas << datos.Nombre.trimmed();
            lineas << Empresa::Lineas_Datos(datos);
            // The name and the data lines become one text with line feeds, which
            // Imprime_Empresa_Pie prints as several lines. The change is made in this object's
            // copy of the controls.
            m_d.Controles[empresa] = lineas.join(u'\n');
        }
    }
}

// Puts in the separators read at construction. It is for showing only: the tests for zero in the
// rows and the totals parse the text as it was before this call.
QString Impresion_A4::Formato(const QString& Numero) const
{
    return ConfSep::Formateo_Numerico(Numero, m_separadores);
}

// Defined here, where platform/database.h is included, so that the connection held by m_ventas is
// destroyed with its full type known.
Impresion_A4::~Impresion_A4() = default;

// Opens the sales database at the first need and keeps it for the job. The attempt is marked
// before opening, so a failure is not tried again for each row and page. The result may be null,
// which callers must test, and the pointer belongs to this object.
platform::Database* Impresion_A4::Ventas()
{
    if (!m_ventasIntentada) {
        m_ventasIntentada = true;
        m_ventas = Basico::abreVentas();
    }
    return m_ventas.get();
}

// A layout control read as a number. Positions and widths are in centimetres, the scale Imprimir
// sets on the printer.
double Impresion_A4::Numero(const char* Control) const
{
    return ConfImp::Numero(m_d.Controles.value(QLatin1String(Control)));
}

QString Impresion_A4::Texto(const char* Control) const
{
    return m_d.Controles.value(QLatin1String(Control));
}

// The sense of a mark depends on the control. Those of the logo, prices, appliance, fault, second
// currency and totals boxes leave the thing out when set; those of the customer's fields and of
// the customer's frame make it print when set.
bool Impresion_A4::Marca(const char* Control) const
{
    return ConfImp::Numero(m_d.Controles.value(QLatin1String(Control))) != 0;
}

// The frame style: 0 is shaded, 2 is shaded with rounded ends, and 3 is pre-printed paper, where
// the table frames and captions are left to the sheet. Another value, such as 1, draws plain
// boxes.
int Impresion_A4::Estilo() const
{
    return ConfImp::Entero(m_d.Controles.value(QStringLiteral("Combo1")));
}

bool Impresion_A4::EsPreImpreso() const
{
    return Estilo() == 3;
}

bool Impresion_A4::EsRecuadroSombreado() const
{
    return Estilo() == 0 || Estilo() == 2;
}

bool Impresion_A4::EsRecuadroSuavizado() const
{
    return Estilo() == 2;
}

// Changes the shared printer and not this object, hence const. It has to come before textWidth,
// textHeight or the line counters, since they measure in the font now set; moving a call past a
// measurement shifts the text placed by it.
void Impresion_A4::Letra(const QString& Seccion, const QString& Elemento) const
{
    Fuentes::Fija_Letra_Impresion(m_fuentes, Seccion, Elemento);
}

void Impresion_A4::Texto_Cortado(const QString& Texto, double Ancho, double X, double Limite,
                                 double h, bool Cortar) const
{
    int lineas = 0;
    // The number of lines that fit down to Limite; -1 stays when nothing is to be cut. From Y 18.5
    // to a limit of 20 with lines of 0.5, three fit. The 1e-9 keeps a quotient such as
    // 2.9999999999 from being rounded down to 2, and the maximum with 0 covers a cursor already
    // past the limit.
    int maximo = -1;
    if (Cortar && h > 0)
        maximo = std::max(0, int(std::floor((Limite - impresora().currentY()) / h + 1e-9)));
    Basico::Imprime_Texto_Justificado(Texto, Ancho, X, lineas, maximo);
}

// --- The page loop ---------------------------------------------------------------------------

void Impresion_A4::Paginas(const std::function<void()>& Bloques_Pagina)
{
    platform::Printer& p = impresora();
    const int L = int(m_d.Doc.Lineas.size());
    const int N = int(m_d.Doc.Obra.size());
    // With no rows in either table nothing is printed, the page blocks included.
    if (L <= 0 && N <= 0)
        return;
    const double inicioY = Numero("txtLinIniY");
    int paginaConBloques = 0;
    // Runs the page blocks once for each page. When the second table starts on the page where the
    // first ended, the page number has not changed and they are not printed again over themselves.
    // The blocks move the cursor, so the table top is set from saved values and not from the
    // current Y.
    const auto bloques = [&] {
        if (p.page() != paginaConBloques && Bloques_Pagina)
            Bloques_Pagina();
        paginaConBloques = p.page();
    };
    // One table over its pages; `Arriba` is its top on the page it starts on.
    const auto tabla = [&](int Total, double Arriba, bool Obra) {
        // The row index lives outside the page loop: each turn of the outer loop is one page or
        // part of it, and continues where the last stopped. With 30 rows and room for 12, the
        // pages take rows 1 to 12, 13 to 24 and 25 to 30.
        int i = 1;
        bool primeraPagina = true;
        while (i <= Total) {
            bloques();
            X_Inicio_Tabla = Numero("txtLinIniX");
            Y_Actual_Impresion = primeraPagina ? Arriba : inicioY;
            // An exact comparison serves, because both sides come from the same inicioY. A table
            // that starts lower, under the other one, first gets a fresh page for a row that does
            // not fit. On a full table the row has to be cut: left unprinted, it would ask for a
            // new page without end.
            const bool tablaEntera = Y_Actual_Impresion == inicioY;
            if (Obra)
                Imprime_Cabecera_MObra();
            else
                Imprime_Cabecera_Lineas();
            bool vacia = true;
            while (i <= Total) {
                bool impresa = Obra ? Imprime_Linea_MObra(i) : Imprime_Linea_Articulo(i);
                // A line taller than the whole table prints cut rather than never.
                if (!impresa && vacia && tablaEntera)
                    impresa = Obra ? Imprime_Linea_MObra(i, true) : Imprime_Linea_Articulo(i, true);
                if (!impresa)
                    break;
                vacia = false;
                ++i;
            }
            // A page is added only while rows remain, so the totals fall on the page of the last
            // row.
            primeraPagina = false;
            if (i <= Total)
                p.newPage();
        }
    };
    // 0 puts labour before the articles and another value puts it after. The second table starts
    // at the Y the first one left under its last row, or at the normal top when the first has no
    // rows.
    const bool obraPrimero = Numero("optMostrarMObra") == 0;
    if (obraPrimero) {
        p.setCurrentY(inicioY);
        double alturaObra = inicioY;
        if (N > 0) {
            tabla(N, inicioY, true);
            alturaObra = p.currentY();
        }
        if (L > 0)
            tabla(L, alturaObra, false);
    } else {
        double alturaLineas = inicioY;
        if (L > 0) {
            tabla(L, inicioY, false);
            alturaLineas = p.currentY();
        }
        if (N > 0)
            tabla(N, alturaLineas, true);
    }
}

// --- Page blocks -----------------------------------------------------------------------------

void Impresion_A4::Imprime_Empresa_Pie()
{
    platform::Printer& p = impresora();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(8);
    // A logo that does not load (a missing file, a path of another system) prints nothing.
    if (!m_logo) {
        // The empty image is stored before the attempt, so the file is read and a warning shown
        // once in the job and not on each page. An empty image afterwards means that there is
        // nothing to draw.
        m_logo = QImage();
        if (!Marca("chLogo") && !EsPreImpreso()) {
            QString motivo;
            const QString ruta = ConfImp::Ruta_Logotipo(Texto("lblRuta"), &motivo);
            if (!motivo.isEmpty())
                platform::msgBox(motivo, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                                 QStringLiteral("Atención"));
            if (!ruta.isEmpty())
                m_logo = platform::imageFromFile(ruta);
        }
    }
    const QImage& logo = *m_logo;
    if (!Marca("chLogo") && !EsPreImpreso() && !logo.isNull())
        p.drawPicture(logo, Numero("txtLogoIniH"), Numero("txtLogoIniY"), Numero("txtLogoAncho"),
                      Numero("txtLogoAlto"));
    Letra(QString(), QStringLiteral("Datos empresa"));
    if (!EsPreImpreso())
        Basico::Imprime_Multilinea(Numero("txtEmpresaIniX"), Numero("txtEmpresaIniY"), Texto("txtEmpresa"));
    const QString pie = Texto("txtPie");
    // The footer keeps 1.5 cm free on each side: a page 21 wide leaves 18 for the text.
    const double PW = p.scaleWidth();
    const int n = Basico::Cuenta_Lineas_Texto(pie, PW - 3, 1.5);
    p.setCurrentY(p.scaleHeight() - 1.5 * p.textHeight(QStringLiteral("A")) * n);
    if (!EsPreImpreso()) {
        Letra(QString(), QStringLiteral("Pie de página"));
        int lineas = 0;
        Basico::Imprime_Texto_Justificado(pie, PW - 3, 1.5, lineas);
    }
}

void Impresion_A4::Imprime_Cabecera_Documento()
{
    // Runs on each page. What it looks up is written back to m_d or kept in the optional members,
    // so the following pages print the same data without asking the database again.
    platform::Printer& p = impresora();
    Documento& doc = m_d.Doc;
    const QString documento = QStringLiteral("Datos documento");
    const QString cliente = QStringLiteral("Datos cliente");
    const bool pre = EsPreImpreso();
    const bool compra = EsCompra(doc.Nombre_Form);
    const QString lista = doc.Cliente.value_or(QString());

    // The party data of the name in the document, when they are not the ones held.
    if (m_d.Nombre != lista && !lista.isEmpty()) {
        // The name is taken over before the search, so the test above fails on later pages even if
        // no party was found. In that case the address and the other data stay as the document
        // brought them.
        m_d.Nombre = lista;
        const auto parte = Ventas() ? Partes::Lee_Parte(*Ventas(), doc.Nombre_Form, lista, doc.CodCli.value_or(QString()))
                                    : std::nullopt;
        if (parte) {
            doc.Calle = parte->calle;
            doc.Poblacion = parte->poblacion;
            doc.Provincia = parte->provincia;
            doc.CPostal = parte->cpostal;
            doc.DNI = parte->dni;
            doc.Tfno = parte->tfno;
        }
    }
    const bool usaCodigo = m_usaCodigo;
    // An unset value means not looked up yet; an empty string means looked up, or not needed, and
    // without a code. It is sought for documents that are not purchases, and when the setting
    // prints customer codes.
    if (!m_codigoCliente) {
        m_codigoCliente = QString();
        if (!compra && usaCodigo && !lista.isEmpty() && Ventas())
            if (const auto c = Partes::Lee_Cliente(*Ventas(), lista))
                m_codigoCliente = c->codigo;
    }
    const QString codigoCliente = *m_codigoCliente;

    Letra(documento, QStringLiteral("Nombre"));
    p.setCurrentX(Numero("txtTitIniX"));
    p.setCurrentY(Numero("txtTitIniY"));
    if (!pre)
        p.print(Texto("txtTitulo"));
    p.setFontTransparent(true);

    const double nx = Numero("txtNumeroIniX"), ny = Numero("txtNumeroIniY");
    Letra(documento, QStringLiteral("Número (reseña)"));
    // W stays 0 on pre-printed paper, which puts the number at the layout position itself;
    // otherwise it follows its caption and a blank.
    double W = 0;
    if (!pre) {
        W = p.textWidth(Texto("txtResNumero") + QLatin1Char(' '));
        Imprime_En(nx, ny, Texto("txtResNumero"));
    }
    Letra(documento, QStringLiteral("Número"));
    const QString numero = QString::number(doc.Numero);
    Imprime_En(nx + W, ny, numero);
    // Asked once in the job. Without a database the series is printed.
    if (!m_imprimeSerie)
        m_imprimeSerie = !Ventas() || Series::Imprime_Serie(*Ventas(), doc.Serie);
    if (*m_imprimeSerie) {
        // Measured while the number's own font is still set; after the next Letra the width would
        // be that of the caption's font, and the series would overlap the number or stand away
        // from it.
        const double x = nx + W + p.textWidth(numero + QLatin1Char(' '));
        Letra(documento, QStringLiteral("Número (reseña)"));
        if (!doc.Serie.isEmpty())
            Imprime_En(x, ny, QStringLiteral("/") + doc.Serie);
    }

    const double fx = Numero("txtFechaIniX"), fy = Numero("txtFechaIniY");
    p.setCurrentX(fx);
    p.setCurrentY(fy);
    if (!pre) {
        Letra(documento, QStringLiteral("Fecha (reseña)"));
        Imprime_En(fx, fy, Texto("txtResFecha"));
        // Measured in the caption's font, before the change to the date's font below.
        p.setCurrentX(fx + p.textWidth(Texto("txtResFecha") + QLatin1Char(' ')));
        p.setCurrentY(fy);
    }
    Letra(documento, QStringLiteral("Fecha"));
    p.print(doc.Fecha ? doc.Fecha->toString(QStringLiteral("dd/MM/yyyy")) : QString());

    struct Campo {
        const char *marca, *resena, *x, *y, *elemResena, *elemValor;
        QString valor;
    };
    // "28001" and "Madrid" give "28001 Madrid"; without a postal code the town stands alone.
    const QString poblacion = doc.CPostal.isEmpty()
        ? doc.Poblacion
        : (doc.CPostal + QLatin1Char(' ')).trimmed() + QLatin1Char(' ') + doc.Poblacion;
    // The name has to stay first: the loop below treats the first entry apart, adding the customer
    // code, wrapping it over several lines and starting the frame's corners from it.
    const Campo campos[] = {
        {"chNombre", "txtResNombre", "txtNombreIniX", "txtNombreIniY", "Nombre (reseña)", "Nombre", m_d.Nombre},
        {"chDireccion", "txtResDireccion", "txtDireccionIniX", "txtDireccionIniY", "Dirección (reseña)", "Dirección",
         doc.Calle},
        {"chPoblacion", "txtResPoblacion", "txtPoblacionIniX", "txtPoblacionIniY", "Población (reseña)", "Población",
         poblacion},
        {"chProvincia", "txtResProvincia", "txtProvinciaIniX", "txtProvinciaIniY", "Provincia (reseña)", "Provincia",
         doc.Provincia},
        {"chCif", "txtResCif", "txtCifIniX", "txtCifIniY", "CIF (reseña)", "CIF", doc.DNI},
        {"chTfno", "txtResTfno", "txtTfnoIniX", "txtTfnoIniY", "Teléfono (reseña)", "Teléfono", doc.Tfno},
    };
    // The widest caption of all the fields, marked or not, so that the values line up in one
    // column. The CIF is the exception: its value follows its own caption.
    W = 0;
    if (!pre)
        for (const Campo& c : campos) {
            Letra(cliente, QString::fromUtf8(c.elemResena));
            W = std::max(W, p.textWidth(Texto(c.resena) + QLatin1Char(' ')));
        }
    // Corners of the area the fields cover, grown field by field for the frame drawn at the end.
    // Fields that are not marked count too, by their position and the width of their value.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool primero = true;
    for (const Campo& c : campos) {
        const double IX = Numero(c.x), IY = Numero(c.y);
        const bool cif = QLatin1String(c.marca) == QLatin1String("chCif");
        X1 = primero ? IX : std::min(X1, IX);
        Y1 = primero ? IY : std::min(Y1, IY);
        Letra(cliente, QString::fromUtf8(c.elemResena));
        const bool marcado = Marca(c.marca);
        if (marcado && !pre)
            Imprime_En(IX, IY, Texto(c.resena));
        const double x = cif ? IX + p.textWidth(Texto(c.resena) + QLatin1Char(' ')) : IX + W;
        Letra(cliente, QString::fromUtf8(c.elemValor));
        p.setCurrentX(x);
        p.setCurrentY(IY);
        // The right end of the value, held 1 cm inside the page: on a page 21 wide, a value that
        // would reach 23 counts as ending at 20, where the wrapped or cut text also stops.
        const double R = std::min(x + p.textWidth(c.valor), p.scaleWidth() - 1);
        X2 = primero ? R : std::max(X2, R);
        if (marcado) {
            if (primero) {
                int lineas = 0;
                const QString nombre = usaCodigo ? codigoCliente + QLatin1Char(' ') + m_d.Nombre : m_d.Nombre;
                Basico::Imprime_Texto_Ajustado(nombre, (p.scaleWidth() - 1) - x, x, lineas);
            } else {
                p.print(Corta_A_Ancho(c.valor, (p.scaleWidth() - 1) - x));
            }
        }
        Y2 = primero ? p.currentY() : std::max(Y2, p.currentY());
        primero = false;
    }

    Letra(cliente, QStringLiteral("Reseña datos cliente"));
    // The frame stands one letter away from the fields on each side, measured in the font of its
    // caption.
    const double HA = p.textHeight(QStringLiteral("A")), WA = p.textWidth(QStringLiteral("A"));
    const double YT = Y1 - HA, XL = X1 - WA, YB = Y2 + HA, XR = X2 + WA;
    const QString resenaCli = Texto("txtResCli");
    if (Marca("chRecCliente") && !pre) {
        // The top edge is drawn in two pieces to leave a gap for the caption: a short one before
        // it, and the rest from the width of the caption plus a letter on each side. Without a
        // caption the second piece is the whole edge.
        p.line(XL, YT, XL + WA - 0.1, YT);
        if (!resenaCli.isEmpty())
            p.line(XL + p.textWidth(QStringLiteral("A") + resenaCli + QStringLiteral("A")), YT, XR, YT);
        else
            p.line(XL, YT, XR, YT);
        p.line(XR, YT, XR, YB);
        p.line(XR, YB, XL, YB);
        p.line(XL, YB, XL, YT);
    }
    // Raised 0.6 of a line over the edge, so that the line would cross the letters near their
    // middle, in the gap left for them.
    Imprime_En(XL + WA, YT - 0.6 * HA, resenaCli);
}

void Impresion_A4::Imprime_Datos_Reparacion()
{
    platform::Printer& p = impresora();
    const Documento& doc = m_d.Doc;
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(10);
    p.setFontTransparent(true);
    // Captions are left to the pre-printed paper, as every other block's.
    const auto elemento = [&](const char* resena, const char* x, const char* y, const QString& valor, bool ajustado) {
        if (valor.isEmpty())
            return;
        const double X = Numero(x), Y = Numero(y);
        p.setFontBold(true);
        if (!EsPreImpreso())
            Imprime_En(X, Y, Texto(resena));
        // The caption is measured in bold, as it is printed, before bold goes off. Its room is
        // kept on pre-printed paper as well, so the value stands in the same place on both.
        const double W = p.textWidth(Texto(resena) + QLatin1Char(' '));
        p.setFontBold(false);
        p.setCurrentX(X + W);
        p.setCurrentY(Y);
        if (ajustado) {
            int lineas = 0;
            Basico::Imprime_Texto_Ajustado(valor, p.scaleWidth() - (X + W) - 1, X + W, lineas);
        } else {
            p.print(valor);
        }
    };
    if (!Marca("chAparato")) {
        elemento("txtResTipo", "txtTipoIniX", "txtTipoIniY", doc.Tipo, false);
        elemento("txtResSerie", "txtSerieIniX", "txtSerieIniY", doc.NSerie, false);
        elemento("txtResMarca", "txtMarcaIniX", "txtMarcaIniY", doc.Marca, false);
        elemento("txtResModelo", "txtModeloIniX", "txtModeloIniY", doc.Modelo, false);
    }
    if (!Marca("chAveria")) {
        elemento("txtResAveria", "txtAveriaIniX", "txtAveriaIniY", doc.Averia, true);
        elemento("txtResRep", "txtRepIniX", "txtRepIniY", doc.Reparacion, true);
        // This text comes from the layout and not from the document: it prints even when the fault
        // and the repair above are both empty.
        const QString conformidad = Texto("txtConformidad");
        if (!conformidad.isEmpty()) {
            const double X = Numero("txtConformidadIniX");
            p.setCurrentX(X);
            p.setCurrentY(Numero("txtConformidadIniY"));
            int lineas = 0;
            Basico::Imprime_Texto_Ajustado(conformidad, p.scaleWidth() - X - 1, X, lineas);
        }
    }
}

// --- Labour table ----------------------------------------------------------------------------

void Impresion_A4::Imprime_Cabecera_MObra()
{
    platform::Printer& p = impresora();
    Fija_Arial(10, true);
    const double L = X_Inicio_Tabla;
    const double T = Y_Actual_Impresion;
    const double H = p.textHeight(QStringLiteral("A"));
    const double banda = T + 1.4 * H;
    // The frame ends where the table area ends, so that the totals under it stay on the page.
    const double F = std::max(Numero("txtLinIniY") + Numero("txtLinAlto"), banda);
    const double cod = Numero("txtCodAncho"), concepto = Numero("txtConceptoAncho");
    const double derecha = Numero("txtLinIniX") + Numero("txtLinAncho");
    struct Columna {
        double x1, x2, w;
        const char* titulo;
    };
    // Column edges, from left to right. Code and concept are one column here, since a labour row
    // has a name and no code, and the last column takes what is left up to the table's right edge.
    const double x2a = L + cod + concepto;
    const double x2b = x2a + Numero("txtCantidadAncho");
    const double x2c = x2b + Numero("txtImporteAncho");
    const double x2d = x2c + Numero("txtDescuentoAncho");
    const Columna columnas[] = {
        {L, x2a, cod + concepto, "txtResMObra"},
        {x2a, x2b, Numero("txtCantidadAncho"), "txtResHorasMObra"},
        {x2b, x2c, Numero("txtImporteAncho"), "txtResPHoraMObra"},
        {x2c, x2d, Numero("txtDescuentoAncho"), "txtResDtoMObra"},
        {x2d, derecha, derecha - x2d, "txtResTotalMObra"},
    };
    const bool pre = EsPreImpreso();
    for (const Columna& c : columnas) {
        if (!pre) {
            // The frame of the whole column, then the shading of the caption band, then the band's
            // outline: drawn before the shading, the outline would be covered by it.
            p.box(c.x1, T, c.x2, F);
            if (EsRecuadroSombreado())
                p.filledBox(c.x1, T, c.x2, banda, QColor(192, 192, 192));
            p.box(c.x1, T, c.x2, banda);
        }
        const QString titulo = Texto(c.titulo);
        p.setCurrentX(c.x1 + (c.w - p.textWidth(titulo)) / 2);
        p.setCurrentY(T + 0.2 * H);
        if (!pre)
            p.print(titulo);
    }
    // From here on the two members mean the right edge and the bottom of the table: the rows stop
    // at this Y, and the totals start from this corner. The current Y is that of the first row.
    X_Inicio_Tabla = derecha;
    Y_Actual_Impresion = F;
    p.setCurrentY(banda + Numero("txtSep"));
}

bool Impresion_A4::Imprime_Linea_MObra(int i, bool Cortar)
{
    // Rows are numbered from 1; false for a number out of range is the same answer as for a row
    // that does not fit.
    if (i < 1 || i > int(m_d.Doc.Obra.size()))
        return false;
    const Linea_Obra& o = m_d.Doc.Obra[size_t(i - 1)];
    platform::Printer& p = impresora();
    Fija_Arial(10, false);
    const double y0 = p.currentY();
    // An empty print moves the cursor down one line, which gives the real line pitch of the font;
    // the row itself is then placed from y0.
    p.print();
    const double h = p.currentY() - y0;
    const double X0 = Numero("txtLinIniX");
    const double anchoNombre = Numero("txtCodAncho") + Numero("txtConceptoAncho");
    const int n = Basico::Cuenta_Lineas_Justificadas(o.Nombre, anchoNombre - 0.2);
    // The name's lines plus one spare must end above the table's bottom. From 20 with two lines of
    // 0.5, the row needs a limit beyond 21.5. Without Cortar a row that fails this prints no text
    // and returns false, and the caller moves on to a new page.
    const bool cabe = y0 + (n + 1) * h < Y_Actual_Impresion;
    if (!cabe && !Cortar)
        return false;
    const bool primeraCabe = y0 + h <= Y_Actual_Impresion;

    p.setCurrentX(X0 + 0.1);
    p.setCurrentY(y0);
    Texto_Cortado(o.Nombre, anchoNombre - 0.2, X0 + 0.1, Y_Actual_Impresion, h, !cabe);
    // Kept before the figures are printed on the first line, because they move the cursor; the
    // next row starts under the last line of the name.
    const double yD = p.currentY();

    if (cabe || primeraCabe) {
        double x1 = X0 + anchoNombre;
        const struct {
            double w, v;
        } columnas[] = {{Numero("txtCantidadAncho"), o.Horas},
                        {Numero("txtImporteAncho"), o.Precio},
                        {Numero("txtDescuentoAncho"), o.Dto}};
        // A zero leaves its cell blank but still takes its width, so the following columns stay in
        // place.
        for (const auto& c : columnas) {
            const QString t = Numero_General(c.v);
            if (c.v != 0)
                Imprime_En(Alinea_Derecha(x1, c.w, t), y0, t);
            x1 += c.w;
        }
        const QString t = Numero_General(o.Total);
        if (o.Total != 0)
            Imprime_En(X0 + Numero("txtLinAncho") - p.textWidth(t) - 0.1, y0, t);
    }
    p.setCurrentY(yD + Numero("txtSep"));
    return true;
}

// --- Article table ---------------------------------------------------------------------------

void Impresion_A4::Celda_Cabecera(double L, double R, double Y0, double YB, double H,
                                  const QColor& Linea, const QColor& Sombra,
                                  bool Color_Celda) const
{
    // The same order as in the labour header: column frame, shading, and the band's outline over
    // the shading. The band is 1.4 letter heights, a figure the callers rely on for the first row
    // and the rounded ends.
    platform::Printer& p = impresora();
    if (EsPreImpreso())
        return;
    p.box(L, Y0, R, YB, Linea);
    if (EsRecuadroSombreado())
        p.filledBox(L, Y0, R, Y0 + 1.4 * H, Sombra);
    p.box(L, Y0, R, Y0 + 1.4 * H, Color_Celda ? Linea : QColor());
}

void Impresion_A4::Imprime_Cabecera_Lineas()
{
    platform::Printer& p = impresora();
    const Fuentes::Fuente_Color lineas =
        Fuentes::Devuelve_Letra_Impresion(m_fuentes, kLineas, QStringLiteral("Líneas de la tabla"));
    const QColor LC = platform::vbColor(Fuentes::Numero_Color(lineas.Color));
    // The shading colour is obtained by making that element's font the printer's and reading the
    // text colour back. The loop sets each caption's font afterwards, so nothing is printed in
    // this one.
    Letra(kLineas, QStringLiteral("Sombreado de la tabla"));
    const QColor SC = p.foreColor();
    const double X0 = X_Inicio_Tabla;
    const double Y0 = Y_Actual_Impresion;
    const double YB = Numero("txtLinIniY") + Numero("txtLinAlto");
    const double XR = Numero("txtLinIniX") + Numero("txtLinAncho");
    struct Columna {
        const char* ancho;
        const char* titulo;
        const char* elemento;
    };
    // From left to right. A null width marks the last column, which takes the rest of the table
    // and is the one that publishes the table's right edge and bottom.
    static const Columna columnas[] = {
        {"txtCodAncho", "txtResCodigo", "Código (reseña)"},
        {"txtConceptoAncho", "txtResConcepto", "Concepto (reseña)"},
        {"txtCantidadAncho", "txtResCantidad", "Cantidad (reseña)"},
        {"txtImporteAncho", "txtResImporte", "Importe (reseña)"},
        {"txtDescuentoAncho", "txtResDescuento", "Descuento (reseña)"},
        {nullptr, "txtResTotal", "Total (reseña)"},
    };
    double L = X0;
    double YH = Y0;
    double radio = 0;
    for (size_t k = 0; k < std::size(columnas); ++k) {
        const Columna& c = columnas[k];
        Letra(kLineas, QString::fromUtf8(c.elemento));
        double R = 0;
        double W = 0;
        if (c.ancho) {
            W = Numero(c.ancho);
            R = L + W;
        } else {
            R = XR;
            W = R - L;
            X_Inicio_Tabla = XR;
            Y_Actual_Impresion = YB;
        }
        // Each caption has its own font, so H and YH change from column to column; after the loop
        // YH is that of the last column, and the first row starts under it.
        const double H = p.textHeight(QStringLiteral("A"));
        YH = Y0 + 1.4 * H;
        // The discount cell's outline takes the caption's colour.
        Celda_Cabecera(L, R, Y0, YB, H, LC, SC, k != 4);
        const QString titulo = Texto(c.titulo);
        p.setCurrentX(L + (W - p.textWidth(titulo)) / 2);
        p.setCurrentY(Y0 + 0.2 * H);
        // A column of zero width is one the layout does without, so its caption is left out.
        if (!EsPreImpreso() && W > 0)
            p.print(titulo);
        // Rounded ends go on the first and the last column. Both use the radius of the first, half
        // its band: a letter height of 0.5 gives a band of 0.7 and a radius of 0.35.
        if (EsRecuadroSuavizado() && (k == 0 || !c.ancho)) {
            if (k == 0)
                radio = (YH - Y0) / 2;
            Extremo_Curvo(k == 0 ? X0 : XR, Y0, radio, YH, k == 0, SC, LC);
        }
        L = R;
    }
    p.setCurrentY(YH + Numero("txtSep"));
}

bool Impresion_A4::Imprime_Linea_Articulo(int Fila, bool Cortar)
{
    if (Fila < 1 || Fila > int(m_d.Doc.Lineas.size()))
        return false;
    // Cells used here: 1 code, 2 concept, 3 units, 4 price, 5 discount, 6 amount, 7 serial text, 8
    // tax rate.
    const Linea& l = m_d.Doc.Lineas[size_t(Fila - 1)];
    const QString& codigo = l[1];
    const QString& concepto = l[2];
    platform::Printer& p = impresora();
    Fija_Arial(10, false);
    const double y0 = p.currentY();
    p.print();
    const double h = p.currentY() - y0;
    // Null for a row without a code as well as without a database, so the lookups below need one
    // test for both.
    platform::Database* ventas = codigo.isEmpty() ? nullptr : Ventas();
    // The serial text's row: only a line that holds one asks its article, all in one go.
    if (!m_especifican) {
        QStringList codigos;
        for (const Linea& otra : m_d.Doc.Lineas)
            if (!otra[7].trimmed().isEmpty())
                codigos << otra[1];
        // Kept for the rest of the rows. With no serial texts or no database the set is empty but
        // no longer unset, so the question is not repeated, and no row prints a serial text.
        m_especifican = codigos.isEmpty() || !Ventas() ? QSet<QString>() : Arts::Codigos_A_Especificar(*Ventas(), codigos);
    }
    const bool especifica = !codigo.isEmpty() && m_especifican->contains(codigo);

    const double XL = Numero("txtLinIniX");
    const double XR = XL + Numero("txtLinAncho");
    const double anchoCod = Numero("txtCodAncho");
    const double anchoConcepto = Numero("txtConceptoAncho");
    const double anchoCantidad = Numero("txtCantidadAncho");
    const double anchoImporte = Numero("txtImporteAncho");
    const double anchoDto = Numero("txtDescuentoAncho");
    const double L2 = XL + anchoCod, L3 = L2 + anchoConcepto, L4 = L3 + anchoCantidad,
                 L5 = L4 + anchoImporte;

    // The lines as printed: the concept at its printing width and its extra text line.
    Letra(kLineas, QStringLiteral("Concepto"));
    // Two wrapped lines of concept and a serial text make 3. A concept column of no width counts
    // as one line, because the other cells still need it.
    const int n = (anchoConcepto > 0 ? Basico::Cuenta_Lineas_Justificadas(concepto, anchoConcepto - 0.2) : 1)
        + (especifica && anchoConcepto > 0 ? 1 : 0);
    // The same rule as for labour rows, one spare line included: from 20 with n 3 and lines of
    // 0.5, the limit must lie beyond 22.
    const bool cabe = y0 + h + n * h < Y_Actual_Impresion;
    if (!cabe && !Cortar)
        return false;
    const bool primeraCabe = y0 + h <= Y_Actual_Impresion;

    QString C = codigo;
    // The supplier's reference replaces the code. When the article has none, the code itself may
    // be a reference: if it leads to an article K with this same concept, the code is printed as
    // it stands, and otherwise K is. If nothing is found, or there is no database, the cell stays
    // empty.
    if (m_d.Referencias_Proveedor) {
        C = ventas ? Arts::Devuelve_Referencia(*ventas, codigo) : QString();
        if (C.isEmpty() && ventas) {
            const QString K = Arts::Devuelve_Codigo_Segun_Referencia(*ventas, codigo);
            if (!K.isEmpty())
                C = Arts::Devuelve_Concepto(*ventas, K) == concepto ? codigo : K;
        }
    }
    Letra(kLineas, QStringLiteral("Código"));
    if (anchoCod > 0 && primeraCabe)
        Imprime_En(XL + 0.1, y0, Corta_A_Ancho(C, anchoCod - 0.2));

    Letra(kLineas, QStringLiteral("Concepto"));
    p.setCurrentY(y0);
    if (anchoConcepto > 0) {
        p.setCurrentX(L2 + 0.1);
        Texto_Cortado(concepto, anchoConcepto - 0.2, L2 + 0.1, Y_Actual_Impresion, h, !cabe);
        // The serial text goes on the line where the concept ended; in a cut row it prints only if
        // one more line fits above the table's bottom.
        if (especifica && (cabe || p.currentY() + h <= Y_Actual_Impresion))
            Imprime_En(L2 + 0.1, p.currentY(), QStringLiteral("     ") + l[7]);
    }
    // The cells that follow are printed at y0 and move the cursor, so the end of the concept is
    // kept here for the next row.
    const double YC = p.currentY();

    if (primeraCabe) {
        Letra(kLineas, QStringLiteral("Cantidad"));
        const QString cantidad = Formato(l[3]);
        if (ConfImp::Numero(l[3]) != 0 && anchoCantidad > 0)
            Imprime_En(Alinea_Derecha(L3, anchoCantidad, cantidad), y0, cantidad);
        Letra(kLineas, QStringLiteral("Importe"));
    }
    if (primeraCabe && !Marca("chPrecios")) {
        // Two prices are shown for a document that is not a purchase, when the setting asks for
        // them and the row has no discount text. The price column then shows the article's base
        // price and the discount column the row's own: base 12 and price 10 print as 12 and 10.
        // Without a base price both columns show 10.
        const bool dosPrecios = !EsCompra(m_d.Doc.Nombre_Form) && m_dosPrecios && l[5].isEmpty();
        const bool hayPrecio = ConfImp::Numero(l[4]) != 0;
        QString T = Formato(l[4]);
        const QString P1 = T;
        if (hayPrecio) {
            Letra(kLineas, QStringLiteral("Importe"));
            if (dosPrecios && ventas) {
                const QString B = Monedas::Formato_Moneda_Articulo(m_d.Moneda, Arts::Devuelve_Base_Venta(*ventas, codigo));
                if (ConfImp::Numero(B.trimmed()) != 0)
                    T = Formato(B);
            }
            Imprime_En(Alinea_Derecha(L4, anchoImporte, T), y0, T);
        }
        Letra(kLineas, QStringLiteral("Descuento"));
        T = Formato(l[5]);
        if (dosPrecios) {
            if (hayPrecio)
                T = P1;
        } else if (ConfImp::Numero(l[5]) == 0 || m_muestraDescuento) {
            T.clear();
        }
        // Blank for a zero discount, and also when discounts go in rows of their own:
        // Pasa_Descuentos_A_Importes leaves cell 5 filled, so it has to be emptied here.
        Imprime_En(Alinea_Derecha(L5, anchoDto, T), y0, T);

        Letra(kLineas, QStringLiteral("Total"));
        T = Formato(l[6]);
        if (ConfImp::Numero(l[6]) != 0)
            Imprime_En(XR - p.textWidth(T) - 0.1, y0, T);

        // The tax rate stands outside the table, to the right of its edge, when the totals are
        // broken down by rate.
        if (m_d.Totales_Doc.Muestra_Desglose && !l[8].trimmed().isEmpty()) {
            QString R = Formato(l[8]);
            const double aa = p.textWidth(QStringLiteral("AA"));
            bool relleno = false;
            // A short rate is filled with blanks up to the width of two letters and then loses one
            // of them, so that "4" and "21" take a similar width between the brackets.
            while (p.textWidth(R) < aa) {
                R.prepend(QLatin1Char(' '));
                relleno = true;
            }
            if (relleno)
                R.remove(0, 1);
            Imprime_En(XR + 0.1, y0, QStringLiteral("(") + R + QStringLiteral("%)"));
        }
    }
    p.setCurrentY(YC + Numero("txtSep"));
    return true;
}

// Moves line discounts into rows of their own, one for each tax rate, leaving the sum of the
// amounts the same. A row of 2 units at 10 with amount 18 and rate 21 becomes 20, and a row of -2
// at rate 21 is added at the end. The list is changed in place, so it has to be a copy of the
// document's.
void Pasa_Descuentos_A_Importes(std::vector<Linea>& Lineas, const QString& Moneda)
{
    std::vector<std::pair<double, double>> sumas;   // rate, discounts
    // The rates are collected first, in order of appearance, which is also the order of the rows
    // added. Each is parsed from the same kind of cell, so an exact comparison finds it again.
    for (const Linea& l : Lineas) {
        const double tasa = ConfImp::Numero(l[8]);
        if (std::none_of(sumas.begin(), sumas.end(), [&](const auto& s) { return s.first == tasa; }))
            sumas.push_back({tasa, 0});
    }
    for (Linea& l : Lineas) {
        if (ConfImp::Numero(l[5]) == 0)
            continue;
        const double tasa = ConfImp::Numero(l[8]);
        const double antes = ConfImp::Numero(l[6]);
        l[6] = Monedas::Formato_Moneda_Articulo(Moneda, ConfImp::Numero(l[3]) * ConfImp::Numero(l[4]));
        // What was added to the amount, taken from the formatted text and not from the product, so
        // that the discount row matches the rounded figures that are printed.
        for (auto& s : sumas)
            if (s.first == tasa)
                s.second += ConfImp::Numero(l[6]) - antes;
    }
    for (const auto& [tasa, suma] : sumas) {
        // A rate whose discounts add up to nothing gets no row.
        if (suma == 0)
            continue;
        Linea fila;
        fila[2] = ConfGral::Devuelve_Resena_Descuento();
        fila[6] = Monedas::Formato_Moneda_Articulo(Moneda, -suma);
        fila[8] = Basico::Numero_SQL(tasa);
        Lineas.push_back(fila);
    }
}

// --- The job ---------------------------------------------------------------------------------

void Imprimir(Datos_Impresion d)
{
    const QString tipo = d.Doc.Nombre_Form;
    // A local kept to the end of the function, so it outlives the whole job on each way out.
    const platform::PrintJobName trabajo(Nombre_Impreso(tipo, d.Doc.Serie, d.Doc.Numero));
    const QString guion = QStringLiteral("ConfImp") + tipo + QStringLiteral(".ame");
    // A script for the type, "ConfImpFact.ame" for "Fact", takes over the whole print: neither the
    // layout nor the question about references below is reached. The script's name depends on the
    // type alone, while that of the layout also takes the series.
    if (QFileInfo(Basico::Ruta_Fichero(guion)).isFile()) {
        Guion::Datos_Guion g;
        g.Doc = d.Doc;
        g.Totales = d.Totales_Doc;
        g.Nombre = d.Nombre;
        g.Moneda = d.Moneda;
        Guion::Imprime_Guion(guion, g);
        return;
    }
    // The question is put for purchases only, as && stops before it for the other types.
    d.Referencias_Proveedor = EsCompra(tipo)
        && frmYesNoMem::Pregunta(Preguntas_Recordadas::Referencias_Proveedor,
                                 QStringLiteral("Atención"), 1)
            == 1;
    platform::beforePrint();
    platform::Printer& p = impresora();
    // The layout's figures are centimetres, so the scale has to be set before anything is measured
    // or placed.
    p.setScaleMode(platform::PrintScale::Centimeters);
    if (d.Doc.Lineas.empty() && d.Doc.Obra.empty())
        return;
    // The copy only: the document keeps its own lines.
    if (ConfGral::Muestra_Descuento_En_Documento())
        Pasa_Descuentos_A_Importes(d.Doc.Lineas, d.Moneda);
    const QString fichero = ConfImp::Nombre_Serie(QStringLiteral("ConfImp") + tipo + QStringLiteral(".ini"), d.Doc.Serie);
    std::optional<ConfImp::Disposicion> disposicion = ConfImp::Lee_Disposicion(fichero);
    // A second reading follows only when the first failed and the template could be provided; if
    // that fails too, the reason set below stands.
    if (!disposicion && ConfImp::Asegura_Modelo())   // the template a missing layout starts from
        disposicion = ConfImp::Lee_Disposicion(fichero);
    const bool precios = ConfImp::Muestra_Precios(fichero);
    // Starts as a failure, and a layout that was read replaces it with the result of its check,
    // which is empty when the page is usable. One test below thus covers both an unreadable layout
    // and a bad one.
    QString motivo = QStringLiteral("no se puede leer.");
    if (disposicion) {
        d.Controles = ConfImp::Carga_Controles(*disposicion, precios);
        motivo = ConfImp::Comprueba_Pagina(*disposicion, d.Controles);
    }
    // A layout that cannot serve is named, and the program's initial layout prints this time.
    if (!motivo.isEmpty()) {
        platform::msgBox(QStringLiteral("La configuración de impresión \"%1\" no sirve: %2 El documento se imprime "
                                        "con la configuración inicial del programa; corríjala o restáurela en la "
                                        "configuración de impresión.")
                             .arg(fichero, motivo),
                         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, QStringLiteral("Atención"));
        ConfImp::Disposicion modelo = ConfImp::Disposicion_Modelo(fichero);
        d.Controles = ConfImp::Carga_Controles(modelo, precios);
    }
    // d is moved from here and must not be used afterwards. The layout's controls have to be in it
    // by now, because the constructor already looks at the company text.
    Impresion_A4 imp(std::move(d));
    imp.Paginas([&imp] {
        imp.Imprime_Empresa_Pie();
        imp.Imprime_Cabecera_Documento();
        imp.Imprime_Datos_Reparacion();
    });
    // Has to follow Paginas, which leaves the corner of the last table in the two position
    // members, and to come before endDoc, which closes the job.
    imp.Imprime_Finales();
    p.endDoc();
}

// --- Totals ----------------------------------------------------------------------------------

std::pair<double, double> Devuelve_Par_Valores(const QString& Cadena, int N)
{
    // Item text is made of values split by "|", taken in pairs numbered from 1: in "21|100|21|21",
    // pair 1 is 21 and 100, and pair 2 is 21 and 21. The closing bar is added when missing, so
    // that the last field is dropped as empty in both forms.
    QString c = Cadena;
    if (!c.endsWith(QLatin1Char('|')))
        c += QLatin1Char('|');
    QStringList campos = c.split(QLatin1Char('|'));
    campos.removeLast();   // after the last "|"
    const int k = 2 * (N - 1);
    // A pair number below 1, or one past the end of the text, gives two zeros.
    if (N < 1 || k + 1 >= campos.size())
        return {0, 0};
    const auto numero = [](QString t) { return ConfImp::Numero(t.remove(QLatin1Char(' '))); };
    return {numero(campos[k]), numero(campos[k + 1])};
}

void Impresion_A4::Imprime_Finales()
{
    platform::Printer& p = impresora();
    const Totales& t = m_d.Totales_Doc;
    const Documento& doc = m_d.Doc;
    const QString seccion = QStringLiteral("Datos final");
    const auto letra = [&](const char* e) { Letra(seccion, QString::fromUtf8(e)); };
    const auto fmt = [this](const QString& v) { return Formato(v); };
    const auto importe = [&](double v) { return Monedas::Formato_Moneda_Final(m_d.Moneda, v); };
    const auto noCero = No_Cero;
    Fija_Arial(12, false);
    const QString sym = Simbolo();
    const auto color = [&](const QString& e) {
        return platform::vbColor(Fuentes::Numero_Color(
            Fuentes::Devuelve_Letra_Impresion(m_fuentes, kLineas, e).Color));
    };
    const QColor LC = color(QStringLiteral("Líneas de la tabla"));
    const QColor SC = color(QStringLiteral("Sombreado de la tabla"));
    // The corner left by the header of the last table printed: the boxes grow leftwards from its
    // right edge, directly under its bottom.
    const double XR = X_Inicio_Tabla;
    const double Y0 = Y_Actual_Impresion;
    double XL = XR, XMIN = XR, XMAX = XR;
    double YB = Y0;
    double fondo = Y0;   // the boxes' lowest edge
    bool algunaCaja = false;
    const bool pre = EsPreImpreso();

    if (!Marca("chPrecios")) {
        const Textos_Totales x = Textos_Finales();
        const QString &total = x.Total, &impRet = x.ImpRet, &porcRet = x.PorcRet, &impRec = x.ImpRec,
                      &porcRec = x.PorcRec, &impIva = x.ImpIva, &porcIva = x.PorcIva, &base = x.Base;
        // One item needs no rows: the boxes then show a single amount, with the rate in the
        // caption.
        const bool desglose = t.Muestra_Desglose && t.Desglose.size() > 1;
        const int n = int(t.Desglose.size());
        // These two decide which pair of an item each tax box reads, since a hidden column has no
        // pair. With both shown, base, first and second tax are pairs 1, 2 and 3; with the base
        // hidden, the taxes are 1 and 2.
        const bool baseVisible = !Marca("chBase");
        const bool ivaVisible = !Marca("chImp1");

        for (const Caja_Final& c : kCajas) {
            if (Marca(c.oculta))
                continue;
            algunaCaja = true;
            const double X = XL;
            XL = X - Numero(c.ancho);
            letra(c.elemResena);
            double H = p.textHeight(QStringLiteral("A"));
            // Room for the caption and a row for each item, or for a single amount. With a letter
            // height of 0.4, three items make a box 2.24 high and a single amount one of 1.12. The
            // height follows each caption's font, so the boxes can differ, and fondo keeps the
            // lowest.
            YB = desglose ? Y0 + 1.4 * H * (n + 1) : Y0 + 2.8 * H;
            fondo = std::max(fondo, YB);
            if (!pre)
                p.box(X, Y0, XL, YB, LC);
            // From here YB is the bottom of the caption band and no longer that of the box.
            YB = Y0 + 1.4 * H;
            if (!pre && EsRecuadroSombreado())
                p.filledBox(X, Y0, XL, YB, SC);
            if (!pre)
                p.box(X, Y0, XL, YB, LC);
            // X is the right edge and XL the left one, so the difference is negative. With X 20,
            // XL 17 and a text 1 wide the result is 18, which leaves 1 cm on each side.
            const auto centrado = [&](const QString& medido) {
                return X + ((XL - X) - p.textWidth(medido)) / 2;
            };
            QString resena = Texto(c.resena);
            QString medido = resena;
            const auto porcentaje = Porcentaje;
            // The text measured is not in each case the text printed: the withholding is centred
            // as if it carried its percentage, the second tax as if it did not, and the first as
            // printed.
            switch (c.caja) {
            case Caja::Retencion:
                medido = resena + porcentaje(porcRet);
                if (noCero(porcRet))
                    resena = medido;
                break;
            case Caja::Imp2:
                if (noCero(porcRec) && !desglose)
                    resena += porcentaje(porcRec);
                break;
            case Caja::Imp1:
                if (noCero(porcIva) && !desglose)
                    resena += porcentaje(porcIva);
                medido = resena;
                break;
            default: break;
            }
            p.setCurrentX(centrado(medido));
            p.setCurrentY(Y0 + 0.2 * H);
            if (!pre)
                p.print(resena);

            letra(c.elemImporte);
            // Measured again, since the amount has another font than the caption.
            H = p.textHeight(QStringLiteral("A"));
            // The rows of the breakdown: pair P of every item, right-aligned in the box.
            const auto filas = [&](int P, double margen, const QString& relleno, bool tasas) {
                p.setCurrentY(p.currentY() + 0.2 * H);
                for (const QString& item : t.Desglose) {
                    const double y = p.currentY();
                    const auto [tasa, valor] = Devuelve_Par_Valores(item, P);
                    // A zero amount is left blank but still filled and printed, because it is the
                    // print that moves down to the next row; skipping it would put the columns out
                    // of step. The filler goes in front until the text is as wide as the box less
                    // the margin, which pushes the figures to the right.
                    QString T = valor != 0 ? fmt(Monedas::Formato_Moneda_Final(m_d.Moneda, valor)) : QString();
                    while (p.textWidth(T) < X - XL - margen)
                        T.prepend(relleno);
                    p.setCurrentX(XL + 0.1);
                    p.print(T);
                    if (tasas) {
                        // The rate goes to the left of the base box, in grey and on the same line.
                        // The Y of the next row and the text colour are saved and put back, so
                        // that this extra print does not disturb the column.
                        const double siguiente = p.currentY();
                        const QString RT = QStringLiteral("(") + fmt(Basico::Numero_SQL(tasa)) + QStringLiteral("%)");
                        const QColor antes = p.foreColor();
                        p.setForeColor(QColor(0x80, 0x80, 0x80));
                        Imprime_En(XL - 0.2 - p.textWidth(RT), y, RT);
                        p.setForeColor(antes);
                        p.setCurrentY(siguiente);
                    }
                }
            };
            switch (c.caja) {
            case Caja::Total: {
                const double x = centrado(total + QLatin1Char(' ') + sym);
                if (noCero(total))
                    Imprime_En(x, Y0 + 1.6 * H, fmt(total) + QLatin1Char(' ') + sym);
                break;
            }
            case Caja::Retencion: {
                // There is one withholding for the whole document, so with a breakdown it goes on
                // the last row: with a letter height of 0.4 and three items, 1.84 under the top
                // and not 0.64.
                double y = Y0 + 1.6 * H;
                if (desglose) {
                    YB = Y0 + 1.4 * H * (n + 1);
                    y = YB - H;
                }
                // On pre-printed paper the caption is not printed, so its percentage goes after
                // the amount; the tax boxes below do the same.
                if (noCero(impRet))
                    Imprime_En(centrado(impRet), y,
                               pre ? fmt(impRet) + QStringLiteral(" (") + porcRet + QStringLiteral("%)") : fmt(impRet));
                break;
            }
            case Caja::Imp2:
            case Caja::Imp1: {
                const QString& imp = c.caja == Caja::Imp2 ? impRec : impIva;
                const QString& porc = c.caja == Caja::Imp2 ? porcRec : porcIva;
                p.setCurrentY(Y0 + 1.6 * H);
                if (!desglose) {
                    if (noCero(imp))
                        Imprime_En(centrado(imp), Y0 + 1.6 * H,
                                   pre ? fmt(imp) + QStringLiteral(" (") + porc + QStringLiteral("%)") : fmt(imp));
                } else if (c.caja == Caja::Imp2) {
                    filas(1 + int(baseVisible) + int(ivaVisible), 0.3, QStringLiteral("  "), false);
                } else {
                    filas(1 + int(baseVisible), 0.2, QStringLiteral(" "), false);
                }
                break;
            }
            case Caja::Base:
                p.setCurrentY(Y0 + 1.6 * H);
                if (!desglose) {
                    if (noCero(base))
                        Imprime_En(centrado(base), Y0 + 1.6 * H, fmt(base));
                } else {
                    filas(1, 0.2, QStringLiteral(" "), true);
                }
                break;
            }
            XMIN = std::min(XMIN, XL);
            XMAX = std::max(XMAX, X);
        }

        // The discount on the whole and what is left to pay: a row of its own under the boxes,
        // ending at their right edge.
        if (doc.ImpTDescAbs.value_or(0) != 0) {
            letra("Total");
            p.setFontBold(true);
            const QString tipo = doc.TDescAbs.trimmed();
            const QString fila = QStringLiteral("Descuento") + (tipo.isEmpty() ? QString() : QLatin1Char(' ') + tipo)
                + QStringLiteral(": ") + fmt(importe(*doc.ImpTDescAbs)) + QLatin1Char(' ') + sym
                + QStringLiteral("     Total a pagar: ") + fmt(importe(t.A_Pagar)) + QLatin1Char(' ') + sym;
            const double H = p.textHeight(QStringLiteral("A"));
            // The row ends 0.1 inside the table's right edge: with the edge at 20 and a row 8 wide
            // it starts at 11.9. A very long one starts at 0.5 instead of running off the left of
            // the page.
            Imprime_En(std::max(XR - p.textWidth(fila) - 0.1, 0.5), fondo + 0.3 * H, fila);
        }

        if (!Marca("chMon2")) {
            // The discount row may have left bold on.
            p.setFontBold(false);
            Segunda_Moneda(total, true);
        }

        // Without a box there is no band to end.
        if (EsRecuadroSuavizado() && algunaCaja) {
            Extremo_Curvo(XMIN, Y0, (YB - Y0) / 2, YB, true, SC, LC);
            Extremo_Curvo(XMAX, Y0, (YB - Y0) / 2, YB, false, SC, LC);
        }
    }

    // Outside the test on prices, so the remarks and the payment method print even when the
    // amounts are hidden. A caption uses the font element of its text with " (reseña)" added.
    Observaciones_Y_Pago([&](bool Resena, const char* Elemento) {
        letra(Resena ? (QByteArray(Elemento) + " (reseña)").constData() : Elemento);
    });
}

// The total in the other currency. From currency 1 it is divided by the exchange rate, and from
// the other it is multiplied: at a rate of 2, 10 becomes 5 and 5 becomes 10. A rate or a total of
// zero gives 0, and nothing is printed.
void Impresion_A4::Segunda_Moneda(const QString& Total, bool Separadores) const
{
    const double total1 = ConfImp::Numero(Total);
    double A = 0;
    QString C, S;
    if (m_d.Moneda == QLatin1String("1")) {
        A = Basico::Cambio_Monedas != 0 ? total1 / Basico::Cambio_Monedas : 0;
        C = QStringLiteral("2");
        S = Basico::Simbolo_Moneda2;
    } else {
        A = total1 * Basico::Cambio_Monedas;
        C = QStringLiteral("1");
        S = Basico::Simbolo_Moneda1;
    }
    if (A == 0)
        return;
    const QString importe = Monedas::Formato_Moneda_Final(C, A);
    Imprime_En(Numero("txtMon2IniX"), Numero("txtMon2IniY"),
               (Separadores ? Formato(importe) : importe) + QLatin1Char(' ') + S);
}

void Impresion_A4::Observaciones_Y_Pago(const std::function<void(bool Resena, const char* Elemento)>& Fuente) const
{
    platform::Printer& p = impresora();
    // Each text after its caption, where the caption ends also when it is left to the paper.
    const auto bloque = [&](const char* x, const char* y, const char* ancho, const char* resena, const char* elemento,
                            const QString& texto) {
        p.setCurrentX(Numero(x));
        p.setCurrentY(Numero(y));
        Fuente(true, elemento);
        // The caption's font has to be set before this measure. A caption 2 wide in a block of 10
        // leaves 8 for the text, which starts 2 to the right; its further lines keep that same
        // margin.
        const double W = p.textWidth(Texto(resena) + QLatin1Char(' '));
        if (!EsPreImpreso())
            p.print(Texto(resena));
        Fuente(false, elemento);
        // Set again, because printing the caption moves the cursor and the text has to start on
        // the same line.
        p.setCurrentY(Numero(y));
        int lineas = 0;
        Basico::Imprime_Texto_Justificado(texto, Numero(ancho) - W, Numero(x) + W, lineas);
    };
    bloque("txtObsIniX", "txtObsIniY", "txtObsAncho", "txtResObservaciones", "Observaciones", m_d.Doc.Observaciones);
    bloque("txtFPagoIniX", "txtFPagoIniY", "txtFPagoAncho", "txtResPago", "Forma de pago", m_d.Doc.Forma_Pago());
}

QString Impresion_A4::Simbolo() const
{
    return m_d.Moneda == QLatin1String("1") ? Basico::Simbolo_Moneda1 : Basico::Simbolo_Moneda2;
}

// The texts for the totals boxes, without the separators of Formato, which the caller adds if it
// wants them. Without a surcharge rate both surcharge texts are empty, so the box keeps its
// caption but no amount. The tax rate falls back to the document's own text when the totals hold
// none.
Impresion_A4::Textos_Totales Impresion_A4::Textos_Finales() const
{
    const Totales& t = m_d.Totales_Doc;
    const auto importe = [&](double v) { return Monedas::Formato_Moneda_Final(m_d.Moneda, v); };
    Textos_Totales x;
    // The payable: what the base, the taxes and the withholding of the row add up to.
    x.Total = importe(t.A_Pagar);
    x.ImpRet = importe(t.Retencion);
    x.PorcRet = m_d.Doc.Retencion.value_or(QString());
    x.ImpRec = t.Porc_Rec ? importe(t.Recargo) : QString();
    x.PorcRec = t.Porc_Rec ? Basico::Numero_SQL(*t.Porc_Rec) : QString();
    x.ImpIva = importe(t.Iva);
    x.PorcIva = t.Porc_Iva ? Basico::Numero_SQL(*t.Porc_Iva) : m_d.Doc.Iva.value_or(QString());
    x.Base = importe(t.Base);
    return x;
}

// A plainer version of the totals: the same boxes from right to left, in Arial with grey shading,
// without a breakdown by rate, the discount row or the separators.
void Impresion_A4::Imprime_Finales_Sencillos()
{
    platform::Printer& p = impresora();
    const QColor gris = platform::vbColor(0xC0C0C0);
    Fija_Arial(8, false);
    Fija_Arial(12, false);
    const QString sym = Simbolo();
    const double XR = X_Inicio_Tabla;
    const double Y0 = Y_Actual_Impresion;
    double XL = XR, XMIN = XR, XMAX = XR;
    // 0 means that no box has been drawn, which the rounded ends test after the loop.
    double YB = 0;
    const bool pre = EsPreImpreso();
    // Asks when the layout hides prices with the value 1; with another value the || ends before
    // the question and the totals print.
    const bool P = ConfImp::Entero(Texto("chPrecios")) != 1
        || platform::msgBox(QStringLiteral("¿Desea imprimir los totales?"), platform::MsgButtons::YesNo,
                            platform::MsgIcon::Question, QStringLiteral("Atención"))
            == platform::MsgResult::Yes;
    if (P) {
        const Textos_Totales x = Textos_Finales();
        for (const Caja_Final& c : kCajas) {
            if (Marca(c.oculta))
                continue;
            const double X = XL;
            XL = X - Numero(c.ancho);
            p.setFontBold(true);
            const double H = p.textHeight(QStringLiteral("A"));
            YB = Y0 + 2.8 * H;
            if (!pre)
                p.box(X, Y0, XL, YB);
            // As in Imprime_Finales, YB passes from the bottom of the box to that of the caption
            // band, the height the rounded ends need.
            YB = Y0 + 1.4 * H;
            if (!pre && EsRecuadroSombreado())
                p.filledBox(X, Y0, XL, YB, gris);
            if (!pre)
                p.box(X, Y0, XL, YB);
            const auto centrado = [&](const QString& medido) { return X + ((XL - X) - p.textWidth(medido)) / 2; };
            // The amount and the percentage of the box; captions with a percentage are centred
            // as if they carried it.
            QString importe, porcentaje;
            // Stays true for the three boxes that carry a rate; the total and the base turn it
            // off.
            bool conPorcentaje = true;
            switch (c.caja) {
            case Caja::Total: importe = x.Total; conPorcentaje = false; break;
            case Caja::Retencion: importe = x.ImpRet; porcentaje = x.PorcRet; break;
            case Caja::Imp2: importe = x.ImpRec; porcentaje = x.PorcRec; break;
            case Caja::Imp1: importe = x.ImpIva; porcentaje = x.PorcIva; break;
            case Caja::Base: importe = x.Base; conPorcentaje = false; break;
            }
            const QString resena = Texto(c.resena);
            const QString medido = conPorcentaje ? resena + Porcentaje(porcentaje) : resena;
            if (!pre)
                Imprime_En(centrado(medido), Y0 + 0.2 * H,
                           conPorcentaje && No_Cero(porcentaje) ? medido : resena);
            p.setFontBold(false);
            if (No_Cero(importe)) {
                QString T = importe;
                double x0 = centrado(importe);
                // The total is centred together with its currency symbol. On pre-printed paper the
                // boxes with a rate print it after the amount, which keeps the position it would
                // have alone.
                if (c.caja == Caja::Total) {
                    T = importe + QLatin1Char(' ') + sym;
                    x0 = centrado(T);
                } else if (conPorcentaje && pre) {
                    T = importe + QStringLiteral(" ") + Porcentaje(porcentaje);
                }
                Imprime_En(x0, Y0 + 1.6 * H, T);
            }
            XMIN = std::min(XMIN, XL);
            XMAX = std::max(XMAX, X);
        }
        if (!Marca("chMon2")) {
            p.setFontBold(false);
            Segunda_Moneda(x.Total, false);
        }
        // Without a box there is no band to end.
        if (EsRecuadroSuavizado() && YB != 0) {
            Extremo_Curvo(XMIN, Y0, (YB - Y0) / 2, YB, true, gris, Qt::black);
            Extremo_Curvo(XMAX, Y0, (YB - Y0) / 2, YB, false, gris, Qt::black);
        }
    }
    // The font elements are not used here: captions are bold and texts are not.
    Observaciones_Y_Pago([&p](bool Resena, const char*) { p.setFontBold(Resena); });
}

} // namespace Universal
