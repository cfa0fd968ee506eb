#include "documents/windows/impresion_a4.h"

#include "dialogs/ConfSep.h"
#include "dialogs/Monedas.h"
#include "documents/ConfImp.h"
#include "documents/Fuentes.h"
#include "documents/windows/fuentes_impresion.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/windows/impresion_texto.h"
#include "masters/Arts_Consultas.h"
#include "platform/windows/colors.h"
#include "platform/windows/printer.h"

#include <algorithm>
#include <cmath>

namespace Universal {

namespace {

const QString kLineas = QStringLiteral("Datos líneas");
constexpr double kMedioPi = 1.5708;
constexpr double kTresMediosPi = 4.7124;

platform::Printer& impresora()
{
    return platform::printer();
}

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
    return QString::number(v, 'g', 7).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The text at x moved right so that it ends 0.1 cm inside a column of width Ancho.
double Alinea_Derecha(double x, double Ancho, const QString& Texto)
{
    const double d = Ancho - impresora().textWidth(Texto) - 0.1;
    return d > 0 ? x + d : x;
}

void Imprime_En(double x, double y, const QString& Texto)
{
    impresora().setCurrentX(x);
    impresora().setCurrentY(y);
    impresora().print(Texto);
}

} // namespace

Impresion_A4::Impresion_A4(Datos_Impresion Datos)
    : m_d(std::move(Datos))
{
}

double Impresion_A4::Numero(const char* Control) const
{
    return ConfImp::Numero(m_d.Controles.value(QLatin1String(Control)));
}

QString Impresion_A4::Texto(const char* Control) const
{
    return m_d.Controles.value(QLatin1String(Control));
}

bool Impresion_A4::Marca(const char* Control) const
{
    return ConfImp::Numero(m_d.Controles.value(QLatin1String(Control))) != 0;
}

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

void Impresion_A4::Letra(const QString& Seccion, const QString& Elemento) const
{
    Fuentes::Fija_Letra_Impresion(Seccion, Elemento, m_d.Doc.Nombre_Form, m_d.Doc.Serie);
}

void Impresion_A4::Texto_Cortado(const QString& Texto, double Ancho, double X, double Limite,
                                 double h, bool Cortar) const
{
    int lineas = 0;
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
    if (L <= 0 && N <= 0)
        return;
    const double inicioY = Numero("txtLinIniY");
    int paginaConBloques = 0;
    const auto bloques = [&] {
        if (p.page() != paginaConBloques && Bloques_Pagina)
            Bloques_Pagina();
        paginaConBloques = p.page();
    };
    // One table over its pages; `Arriba` is its top on the page it starts on.
    const auto tabla = [&](int Total, double Arriba, bool Obra) {
        int i = 1;
        bool primeraPagina = true;
        while (i <= Total) {
            bloques();
            X_Inicio_Tabla = Numero("txtLinIniX");
            Y_Actual_Impresion = primeraPagina ? Arriba : inicioY;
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
            primeraPagina = false;
            if (i <= Total)
                p.newPage();
        }
    };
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

// --- Labour table ----------------------------------------------------------------------------

void Impresion_A4::Imprime_Cabecera_MObra()
{
    platform::Printer& p = impresora();
    Fija_Arial(10, true);
    const double L = X_Inicio_Tabla;
    const double T = Y_Actual_Impresion;
    const double H = p.textHeight(QStringLiteral("A"));
    const double banda = T + 1.4 * H;
    // Three table heights as laid out, never past the printable page: what lies below is lost.
    const double F = std::min(T + 3 * Numero("txtLinAlto"), p.scaleHeight());
    const double cod = Numero("txtCodAncho"), concepto = Numero("txtConceptoAncho");
    const double derecha = Numero("txtLinIniX") + Numero("txtLinAncho");
    struct Columna {
        double x1, x2, w;
        const char* titulo;
    };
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
    X_Inicio_Tabla = derecha;
    Y_Actual_Impresion = F;
    p.setCurrentY(banda + Numero("txtSep"));
}

bool Impresion_A4::Imprime_Linea_MObra(int i, bool Cortar)
{
    if (i < 1 || i > int(m_d.Doc.Obra.size()))
        return false;
    const Linea_Obra& o = m_d.Doc.Obra[size_t(i - 1)];
    platform::Printer& p = impresora();
    Fija_Arial(10, false);
    const double y0 = p.currentY();
    p.print();
    const double h = p.currentY() - y0;
    const double X0 = Numero("txtLinIniX");
    const double anchoNombre = Numero("txtCodAncho") + Numero("txtConceptoAncho");
    const int n = Basico::Cuenta_Lineas_Justificadas(o.Nombre, anchoNombre - 0.2);
    const bool cabe = y0 + (n + 1) * h < Y_Actual_Impresion;
    if (!cabe && !Cortar)
        return false;
    const bool primeraCabe = y0 + h <= Y_Actual_Impresion;

    p.setCurrentX(X0 + 0.1);
    p.setCurrentY(y0);
    Texto_Cortado(o.Nombre, anchoNombre - 0.2, X0 + 0.1, Y_Actual_Impresion, h, !cabe);
    const double yD = p.currentY();

    if (cabe || primeraCabe) {
        double x1 = X0 + anchoNombre;
        const struct {
            double w, v;
        } columnas[] = {{Numero("txtCantidadAncho"), o.Horas},
                        {Numero("txtImporteAncho"), o.Precio},
                        {Numero("txtDescuentoAncho"), o.Dto}};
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
    const Fuentes::Fuente_Color lineas = Fuentes::Devuelve_Letra_Impresion(
        kLineas, QStringLiteral("Líneas de la tabla"), m_d.Doc.Nombre_Form, m_d.Doc.Serie);
    const QColor LC = platform::vbColor(Fuentes::Numero_Color(lineas.Color));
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
        const double H = p.textHeight(QStringLiteral("A"));
        YH = Y0 + 1.4 * H;
        // The discount cell's outline takes the caption's colour.
        Celda_Cabecera(L, R, Y0, YB, H, LC, SC, k != 4);
        const QString titulo = Texto(c.titulo);
        p.setCurrentX(L + (W - p.textWidth(titulo)) / 2);
        p.setCurrentY(Y0 + 0.2 * H);
        if (!EsPreImpreso() && W > 0)
            p.print(titulo);
        if (EsRecuadroSuavizado() && (k == 0 || !c.ancho)) {
            if (k == 0)
                radio = (YH - Y0) / 2;
            const double x = k == 0 ? X0 : XR;
            const double largo = k == 0 ? 100 : -100;
            p.setFillStyle(platform::PrintFill::Solid);
            p.setFillColor(SC);
            p.circle(x, Y0 + radio, radio, SC);
            p.setFillStyle(platform::PrintFill::Transparent);
            if (k == 0)
                p.arc(x, Y0 + radio, radio, kMedioPi, kTresMediosPi, LC);
            else
                p.arc(x, Y0 + radio, radio, kTresMediosPi, kMedioPi, LC);
            p.line(x, Y0, x + largo, Y0);
            p.line(x, YH, x + largo, YH);
        }
        L = R;
    }
    p.setCurrentY(YH + Numero("txtSep"));
}

bool Impresion_A4::Imprime_Linea_Articulo(int Fila, bool Cortar)
{
    if (Fila < 1 || Fila > int(m_d.Doc.Lineas.size()))
        return false;
    const Linea& l = m_d.Doc.Lineas[size_t(Fila - 1)];
    const QString& codigo = l[1];
    const QString& concepto = l[2];
    platform::Printer& p = impresora();
    Fija_Arial(10, false);
    const double y0 = p.currentY();
    p.print();
    const double h = p.currentY() - y0;
    const bool especifica = !codigo.isEmpty() && Arts::NecesitaEspecificar(codigo);

    const double XL = Numero("txtLinIniX");
    const double XR = XL + Numero("txtLinAncho");
    const double anchoCod = Numero("txtCodAncho");
    const double anchoConcepto = Numero("txtConceptoAncho");
    const double anchoCantidad = Numero("txtCantidadAncho");
    const double anchoImporte = Numero("txtImporteAncho");
    const double anchoDto = Numero("txtDescuentoAncho");
    const double L2 = XL + anchoCod, L3 = L2 + anchoConcepto, L4 = L3 + anchoCantidad,
                 L5 = L4 + anchoImporte;

    // The lines as printed: the concept at its printing width and the specification line.
    Letra(kLineas, QStringLiteral("Concepto"));
    const int n = (anchoConcepto > 0 ? Basico::Cuenta_Lineas_Justificadas(concepto, anchoConcepto - 0.2) : 1)
        + (especifica && anchoConcepto > 0 ? 1 : 0);
    const bool cabe = y0 + h + n * h < Y_Actual_Impresion;
    if (!cabe && !Cortar)
        return false;
    const bool primeraCabe = y0 + h <= Y_Actual_Impresion;

    QString C = codigo;
    if (m_d.Referencias_Proveedor) {
        C = Arts::Devuelve_Referencia(codigo);
        if (C.isEmpty()) {
            const QString K = Arts::Devuelve_Codigo_Segun_Referencia(codigo);
            if (!K.isEmpty())
                C = Arts::Devuelve_Concepto(K) == concepto ? codigo : K;
        }
    }
    Letra(kLineas, QStringLiteral("Código"));
    if (anchoCod > 0 && primeraCabe)
        Imprime_En(XL + 0.1, y0, C);

    Letra(kLineas, QStringLiteral("Concepto"));
    p.setCurrentY(y0);
    if (anchoConcepto > 0) {
        p.setCurrentX(L2 + 0.1);
        Texto_Cortado(concepto, anchoConcepto - 0.2, L2 + 0.1, Y_Actual_Impresion, h, !cabe);
        if (especifica && (cabe || p.currentY() + h <= Y_Actual_Impresion))
            Imprime_En(L2 + 0.1, p.currentY(), QStringLiteral("     ") + l[7]);
    }
    const double YC = p.currentY();

    if (primeraCabe) {
        Letra(kLineas, QStringLiteral("Cantidad"));
        const QString cantidad = ConfSep::Formateo_Numerico(l[3]);
        if (ConfImp::Numero(l[3]) != 0 && anchoCantidad > 0)
            Imprime_En(Alinea_Derecha(L3, anchoCantidad, cantidad), y0, cantidad);
        Letra(kLineas, QStringLiteral("Importe"));
    }
    if (primeraCabe && !Marca("chPrecios")) {
        const bool dosPrecios = !EsCompra(m_d.Doc.Nombre_Form) && ConfImp::Imprime_2_Precios()
            && l[5].isEmpty();
        const bool hayPrecio = ConfImp::Numero(l[4]) != 0;
        QString T = ConfSep::Formateo_Numerico(l[4]);
        const QString P1 = T;
        if (hayPrecio) {
            Letra(kLineas, QStringLiteral("Importe"));
            if (dosPrecios && !codigo.isEmpty()) {
                const QString B = Monedas::Formato_Moneda_Articulo(m_d.Moneda, Arts::Devuelve_Base_Venta(codigo));
                if (ConfImp::Numero(B.trimmed()) != 0)
                    T = ConfSep::Formateo_Numerico(B);
            }
            Imprime_En(Alinea_Derecha(L4, anchoImporte, T), y0, T);
        }
        Letra(kLineas, QStringLiteral("Descuento"));
        T = ConfSep::Formateo_Numerico(l[5]);
        if (dosPrecios) {
            if (hayPrecio)
                T = P1;
        } else if (ConfImp::Numero(l[5]) == 0 || ConfGral::Muestra_Descuento_En_Documento()) {
            T.clear();
        }
        Imprime_En(Alinea_Derecha(L5, anchoDto, T), y0, T);

        Letra(kLineas, QStringLiteral("Total"));
        T = ConfSep::Formateo_Numerico(l[6]);
        if (ConfImp::Numero(l[6]) != 0)
            Imprime_En(XR - p.textWidth(T) - 0.1, y0, T);

        if (m_d.Totales_Doc.Muestra_Desglose && !l[8].trimmed().isEmpty()) {
            QString R = ConfSep::Formateo_Numerico(l[8]);
            const double aa = p.textWidth(QStringLiteral("AA"));
            bool relleno = false;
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

} // namespace Universal
