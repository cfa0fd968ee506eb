/*
 * Lays out article price labels on the printer in millimetres and paints their barcodes as filled
 * boxes. Imprimir reads the layout, sets aside the rows whose code cannot be drawn, builds one
 * Trabajo and gives Imprime_Hoja a callback that runs ImprimeEtiqueta for each label. That method
 * measures the texts of both faces, shrinks each barcode's box around them, draws logos and bars,
 * and prints the texts last. Measuring uses the printer's current font and scale, so both must be
 * set beforehand. DrawBarcode stands apart: it paints a Code 39 picture and puts it on the
 * clipboard.
 */
#include "labels/windows/impresion_etiquetas.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "labels/Codigos_Barras.h"
#include "labels/ConfEts.h"
#include "masters/Arts_Code39.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/images.h"
#include "platform/windows/printer.h"

namespace Etiquetas {

namespace {

constexpr double kModuloEanMm = 0.27;                   // about 80 % of the nominal EAN module
// 15 twips at 1440 to the inch, about 0.265 mm.
constexpr double kUnidadCode39Mm = 15 * 25.4 / 1440.0;  // one screen pixel
// Quiet zones, counted in modules. Ancho_Barras and imprimeEan must use the same ones, or a symbol
// drawn at its own width would not get modules of kModuloEanMm.
constexpr int kSilencioEanIzquierda13 = 11, kSilencioEanIzquierda8 = 7, kSilencioEanDerecha = 7;
constexpr double kHolguraMm = 1;                        // between a barcode and a text

// Width and drawing both decide the symbology here, so they agree. A code that fails the check
// goes to Code 39 even when EAN was asked.
bool esEan(const QString& codigo, bool ean)
{
    return ean && Comprueba_EAN(codigo);
}

// A text of the label and the box it takes, in millimetres.
struct TextoEtiqueta {
    QString texto;
    double x = 0, y = 0;
    double tamano = 8;
    bool negrita = false;
    double x2 = 0, y2 = 0;
};

// The text's box at its font; an empty text takes none.
TextoEtiqueta midoTexto(platform::Printer& p, QString texto, double x, double y, double tamano, bool negrita)
{
    // The printer is left on this text's font, and the box comes out in the printer's current
    // scale, which has to be millimetres to match x and y.
    TextoEtiqueta t {std::move(texto), x, y, tamano, negrita};
    p.setFontSize(tamano);
    p.setFontBold(negrita);
    t.x2 = x + (t.texto.isEmpty() ? 0 : p.textWidth(t.texto));
    t.y2 = y + (t.texto.isEmpty() ? 0 : p.textHeight());
    return t;
}

void imprimeTextoEtiqueta(platform::Printer& p, const TextoEtiqueta& t)
{
    if (t.texto.isEmpty())
        return;
    p.setFontSize(t.tamano);
    p.setFontBold(t.negrita);
    p.setCurrentX(t.x);
    p.setCurrentY(t.y);
    p.print(t.texto);
}

// A barcode's box, made smaller until no text of the label lies on it: a text to its right
// ends its width, a text under its top ends its height, a text over its top pushes it down.
struct CajaBarras {
    double x, y, ancho, alto;
    bool vacia() const { return ancho <= 0 || alto <= 0; }
};

bool seCruzan(const CajaBarras& c, const TextoEtiqueta& t)
{
    // The comparisons are strict, so a text that just touches the edge of the box does not count
    // as lying on it.
    return !t.texto.isEmpty() && t.x < c.x + c.ancho && t.x2 > c.x && t.y < c.y + c.alto && t.y2 > c.y;
}

CajaBarras libreDeTextos(CajaBarras c, const std::vector<TextoEtiqueta>& textos)
{
    // Each cut leaves the text kHolguraMm outside the box, and the box only ever shrinks, so a
    // text once cleared never crosses again and the loop ends. A text less than that gap from the
    // corner gives a negative side, which vacia() reports.
    for (bool cambio = true; cambio && !c.vacia();) {
        cambio = false;
        for (const TextoEtiqueta& t : textos) {
            if (c.vacia() || !seCruzan(c, t))
                continue;
            // For a box at (5, 5) of 30 x 15, a text starting at x = 20 leaves a width of 20 - 1 -
            // 5 = 14. One starting at x = 3, y = 15 leaves a height of 15 - 1 - 5 = 9.
            if (t.x > c.x) {
                c.ancho = t.x - kHolguraMm - c.x;
            } else if (t.y > c.y) {
                c.alto = t.y - kHolguraMm - c.y;
            } else {
                // The bottom edge stays where it was: with the same box and a text ending at y =
                // 7, the top moves from 5 to 8 and the height falls from 15 to 12.
                const double arriba = t.y2 + kHolguraMm;
                c.alto -= arriba - c.y;
                c.y = arriba;
            }
            cambio = true;
        }
    }
    return c;
}

// The font size whose line is `alto` millimetres, at most `maximo` points.
double tamanoParaAlto(double alto, double maximo)
{
    // A point is 0.3528 mm and a line is taken as 1.15 times the font size, so 3 mm give 3 /
    // 0.3528 / 1.15, about 7.4 points. `maximo` must not be below 3, the lower bound of the clamp.
    return std::clamp(alto / 0.3528 / 1.15, 3.0, maximo);
}

// Draws the dark runs of `modulos` from x, each module `m` wide; the guards (by Es_Guarda_EAN
// when `guardas`) reach `altoGuardas`, the others `alto`.
void imprimeModulos(platform::Printer& p, const std::vector<bool>& modulos, bool guardas, double x, double y,
                    double m, double alto, double altoGuardas)
{
    const int n = int(modulos.size());
    for (int i = 0; i < n;) {
        if (!modulos[size_t(i)]) {
            ++i;
            continue;
        }
        // Neighbouring dark modules are joined into one box, which leaves no seam inside a wide
        // bar. The run also stops where guard and ordinary modules meet, because their heights
        // differ.
        const bool guarda = guardas && Es_Guarda_EAN(n, i);
        int j = i + 1;
        while (j < n && modulos[size_t(j)] && (guardas && Es_Guarda_EAN(n, j)) == guarda)
            ++j;
        p.solidBox(x + i * m, y, x + j * m, y + (guarda ? altoGuardas : alto), Qt::black);
        i = j;
    }
}

// The text under the bars, centred on `centro`, its line from `arriba`.
void imprimeBajoBarras(platform::Printer& p, const QString& texto, double centro, double arriba)
{
    p.setCurrentX(centro - p.textWidth(texto) / 2);
    p.setCurrentY(arriba);
    p.print(texto);
}

void imprimeEan(platform::Printer& p, const QString& codigo, double x, double y, double ancho, double alto)
{
    const std::vector<bool> modulos = Modulos_EAN(codigo);
    const bool trece = modulos.size() == 95;
    const int izquierda = trece ? kSilencioEanIzquierda13 : kSilencioEanIzquierda8;
    // Bars and both quiet zones share the width: an EAN-13 of 30.51 mm gives 30.51 / (11 + 95 + 7)
    // = 0.27 mm a module.
    const double m = ancho / (izquierda + int(modulos.size()) + kSilencioEanDerecha);
    const int porLado = trece ? 6 : 4;
    // The first digit of an EAN-13 is printed apart, in the left quiet zone, leaving two groups of
    // six.
    const QString digitos = trece ? codigo.mid(1) : codigo;
    // The digits: a line of a fifth of the height, each group inside its half of the symbol.
    const double mitad = 7 * porLado * m * 0.9;
    p.setFontBold(false);
    p.setFontSize(tamanoParaAlto(alto * 0.2, 24));
    // Width grows with font size, so the ratio shrinks a group that is too wide; it never enlarges
    // one. The 0.01 avoids dividing by a zero width.
    const double ajuste = std::min(1.0, mitad / std::max(0.01, p.textWidth(digitos.left(porLado))));
    p.setFontSize(std::max(3.0, p.font().size * ajuste));
    // Measured after the final font size is set, because the bars get whatever height the line of
    // digits leaves.
    const double th = p.textHeight();
    const double barras = alto - th;
    if (barras <= 0)
        return;
    const double x0 = x + izquierda * m;
    // The guards reach half a text line further down, into the gaps beside the digit groups.
    imprimeModulos(p, modulos, true, x0, y, m, barras, barras + th / 2);
    if (trece)
        imprimeBajoBarras(p, codigo.left(1), x + izquierda * m / 2, y + barras);
    for (int lado = 0; lado < 2; ++lado) {
        // Three modules of start guard come first, and five of centre guard between the halves.
        // For an EAN-13 the halves start at modules 3 and 50 and their centres fall at 24 and 71;
        // for an EAN-8 they start at 3 and 36, with centres at 17 and 50.
        const int desde = 3 + lado * (7 * porLado + 5);
        imprimeBajoBarras(p, digitos.mid(lado * porLado, porLado), x0 + (desde + 3.5 * porLado) * m, y + barras);
    }
}

void imprimeCode39(platform::Printer& p, const QString& codigo, double x, double y, double ancho, double alto)
{
    // Bars that drop a character would read as another code: none at all then.
    if (!Arts::Fuera_De_Code39(codigo).isEmpty())
        return;
    const QString texto = codigo.toUpper();
    const std::vector<Tramo> tramos = Tramos_Code39(texto);
    // The units are stretched or squeezed to fill the given width exactly; max keeps an empty
    // symbol from dividing by zero.
    const double u = ancho / std::max(1, Unidades(tramos));
    p.setFontBold(false);
    p.setFontSize(tamanoParaAlto(alto * 0.2, 10));
    const double th = p.textHeight();
    const double barras = alto - th;
    if (barras <= 0)
        return;
    // The runs are spread into single modules so that imprimeModulos can draw them as it does an
    // EAN, without guards.
    std::vector<bool> modulos;
    for (const Tramo& t : tramos)
        modulos.insert(modulos.end(), size_t(t.unidades), t.negro);
    imprimeModulos(p, modulos, false, x, y, u, barras, barras);
    imprimeBajoBarras(p, texto, x + ancho / 2, y + barras);
}

} // namespace

void DrawBarcode(const QString& bc_string, QImage& obj)
{
    const QString texto = bc_string.toUpper();
    // Read before `obj` is replaced below, since the caller's image serves to give the height. A
    // null image counts as one pixel high.
    const int alto = std::max(1, obj.height());
    const int u = Unidad_Code39(alto);
    const auto tramos = Tramos_Code39(texto);
    const int ancho = Unidades(tramos) * u;
    obj = QImage(std::max(1, ancho), alto, QImage::Format_RGB32);
    obj.fill(Qt::white);
    QPainter pintor(&obj);
    QFont fuente(QStringLiteral("Sans Serif"));
    fuente.setPointSizeF(8);
    pintor.setFont(fuente);
    const QFontMetricsF m(fuente, &obj);
    const double th = m.height();
    // The bars stop one and a half text lines above the bottom; the text line sits in that band
    // with a quarter of a line free above and below.
    const double y2 = alto - 1.5 * th;
    int x = 0;
    for (const Tramo& t : tramos) {
        if (t.negro)
            pintor.fillRect(QRectF(x, 0, t.unidades * u, std::max(1.0, y2)), Qt::black);
        x += t.unidades * u;
    }
    pintor.setPen(Qt::black);
    pintor.drawText(QPointF((ancho - m.horizontalAdvance(texto)) / 2, y2 + 0.25 * th + m.ascent()), texto);
    // Painting must be finished before the image is handed to the clipboard.
    pintor.end();
    if (QClipboard* portapapeles = QGuiApplication::clipboard())
        portapapeles->setImage(obj);
}

double Ancho_Barras(const QString& codigo, bool ean)
{
    if (esEan(codigo, ean)) {
        const bool trece = codigo.size() == 13;
        // (11 + 95 + 7) x 0.27 = 30.51 mm for an EAN-13 and (7 + 67 + 7) x 0.27 = 21.87 mm for an
        // EAN-8.
        return (trece ? kSilencioEanIzquierda13 + 95 : kSilencioEanIzquierda8 + 67) * kModuloEanMm +
               kSilencioEanDerecha * kModuloEanMm;
    }
    return Unidades(Tramos_Code39(codigo.toUpper())) * kUnidadCode39Mm;
}

void Imprime_Barras(platform::Printer& p, const QString& codigo, bool ean, double x, double y, double ancho,
                    double alto)
{
    if (ancho <= 0 || alto <= 0)
        return;
    if (esEan(codigo, ean))
        imprimeEan(p, codigo, x, y, ancho, alto);
    else
        imprimeCode39(p, codigo, x, y, ancho, alto);
}

Trabajo::Trabajo(const Disposicion& disposicion)
    : d(disposicion)
{
    // The pointers go to the job's own copy `d`, which is initialised before this body runs. A
    // logo without a name or without a file leaves its picture null, and ImprimeEtiqueta then
    // skips it.
    const std::optional<Logotipo>* logos[2] = {&d.Logo, &d.Logo2};
    for (int i = 0; i < 2; ++i) {
        const std::optional<Logotipo>& logo = *logos[i];
        if (!logo || logo->Fichero.isEmpty())
            continue;
        const QString ruta = Basico::Ruta_Imagen_O_Avisa(logo->Fichero, QStringLiteral("del logotipo de la etiqueta"));
        if (!ruta.isEmpty())
            Logo[i] = platform::imageFromFile(ruta);
    }
}

void ImprimeEtiqueta(platform::Printer& p, const Trabajo& t, Lector_Articulos* articulos, const Fila& fila, int X,
                     int Y)
{
    const Disposicion& d = t.d;
    const ConfEts::Valores& v = d.Valores;
    const platform::PrintScale escala = p.scaleMode();
    p.setScaleMode(platform::PrintScale::Millimeters);
    // Top left corner of the cell plus the margin: with labels 70 mm wide and a side margin of 5,
    // column 2 starts at 2 x 70 + 5 = 145 mm. Every position of the layout is added to this
    // origin.
    const double ox = X * d.ancho_etiqueta + d.lat_margen;
    const double oy = Y * d.alto_etiqueta + d.sup_margen;
    const Articulo a = articulos ? articulos->Lee(fila.Codigo, fila.Catalogo) : Articulo {};
    const bool doble = v.Doble;

    // The texts of both faces first: the barcodes keep clear of them.
    std::vector<TextoEtiqueta> textos;
    const QString precio = a.encontrado ? Texto_Precio(a) : QString();
    for (int cara = 0; cara < (doble ? 2 : 1); ++cara) {
        const ConfEts::Fuentes& f = v.Fuente[cara];
        const bool conPrecio = cara == 0 ? d.Check2 : d.Check12;
        const bool conConcepto = cara == 0 ? d.Check3 : d.Check10;
        if (conPrecio && a.encontrado) {
            const double px = ox + (cara == 0 ? d.h_PVP : d.h_PVP2), py = oy + (cara == 0 ? d.v_PVP : d.v_PVP2);
            const TextoEtiqueta pvp = midoTexto(p, precio, px, py, f.Tamano_PVP, f.Negrita_PVP);
            textos.push_back(pvp);
            if (cara == 0) {
                // The unit price goes one measured line below the price, on the first face alone;
                // an empty price takes no line and the unit price moves up into its place.
                const double linea = precio.isEmpty() ? 0 : pvp.y2 - pvp.y;
                textos.push_back(midoTexto(p, Texto_Precio_Unidad(a), px, py + linea, 7, false));
            }
        }
        if (conConcepto) {
            // Concepto_Ajustado measures through the callback with whatever font is current, so
            // the concept's own font has to be set first.
            p.setFontSize(f.Tamano_Concepto);
            p.setFontBold(f.Negrita_Concepto);
            const QString concepto = Concepto_Ajustado(fila.Concepto, d.ancho_etiqueta,
                                                       [&p](const QString& s) { return p.textWidth(s); });
            textos.push_back(midoTexto(p, concepto, ox + (cara == 0 ? d.h_concepto : d.h_concepto2),
                                       oy + (cara == 0 ? d.v_concepto : d.v_concepto2), f.Tamano_Concepto,
                                       f.Negrita_Concepto));
        }
        const ConfEts::Referencia& r = v.Ref[cara];
        if (r.Impresion && !a.Referencia.trimmed().isEmpty())
            textos.push_back(midoTexto(p, a.Referencia, ox + r.Inicio_Horizontal, oy + r.Inicio_Vertical, r.Tamano,
                                       r.Negrita));
        const ConfEts::Texto_Libre& libre = v.Texto[cara];
        textos.push_back(midoTexto(p, libre.Texto, ox + libre.Inicio_Horizontal, oy + libre.Inicio_Vertical,
                                   libre.Tamano, libre.Negrita));
    }

    for (int cara = 0; cara < (doble ? 2 : 1); ++cara) {
        if (!t.Logo[cara].isNull()) {
            // A picture that is not null was loaded from this same optional, so the optional holds
            // a value here.
            const Logotipo& logo = cara == 0 ? *d.Logo : *d.Logo2;
            p.drawPicture(t.Logo[cara], ox + logo.Inicio_X, oy + logo.Inicio_Y, logo.Ancho, logo.Alto);
        }
        if (!(cara == 0 ? d.Check1 : d.Check8))
            continue;
        // The first face takes the symbol's own width for a width of 0; the second prints none.
        const double h = cara == 0 ? d.h_cbarras : d.h_cbarras2;
        double ancho = cara == 0 ? d.ancho_cbarras : d.ancho_cbarras2;
        // An EAN ignores the layout's width and takes its own. For Code 39 the layout's width
        // stands, save for the case of the first face.
        if (esEan(fila.Codigo, v.Ean) || (cara == 0 && ancho <= 0))
            ancho = Ancho_Barras(fila.Codigo, v.Ean);
        // Keeps the bars inside the label's right edge: at h = 50 on a 70 mm label, an EAN-13 of
        // 30.51 mm is squeezed to 20. A start beyond the edge gives a negative width, and nothing
        // is drawn.
        if (d.ancho_etiqueta > 0)
            ancho = std::min(ancho, d.ancho_etiqueta - h);
        const CajaBarras c = libreDeTextos({ox + h, oy + (cara == 0 ? d.v_cbarras : d.v_cbarras2), ancho,
                                            cara == 0 ? d.alto_cbarras : d.alto_cbarras2},
                                           textos);
        if (!c.vacia())
            Imprime_Barras(p, fila.Codigo, v.Ean, c.x, c.y, c.ancho, c.alto);
    }
    for (const TextoEtiqueta& texto : textos)
        imprimeTextoEtiqueta(p, texto);
    p.setFontBold(false);
    // The caller's scale comes back, as Imprime_Hoja runs the job in twips. The font size stays as
    // the last text left it.
    p.setScaleMode(escala);
}

bool Imprimir(const std::vector<Fila>& filas, int iPos, int FilaIni, int ColumnaIni)
{
    const std::optional<Disposicion> d = LeeEtiqueta(iPos);
    if (!d) {
        platform::aviso(QStringLiteral("No se encuentra la configuración de etiquetas elegida."));
        return false;
    }
    // Works on a copy, as Aparta_Sin_Code39 takes rows out of the list it is given. The job goes
    // on with the rest, and fails here only if none is left.
    std::vector<Fila> imprimibles = filas;
    if (const QString apartadas = Aparta_Sin_Code39(imprimibles, *d); !apartadas.isEmpty()) {
        platform::aviso(apartadas);
        if (imprimibles.empty())
            return false;
    }
    // Must outlive the call below, because the callback holds it by reference.
    const Trabajo t(*d);
    return Imprime_Hoja(imprimibles, FilaIni, ColumnaIni, d->filas, d->columnas, [&t](platform::Database* ventas) {
        // One article reader is made per job and owned by the callback. Imprime_Hoja destroys the
        // callback before closing the connection the reader was built on.
        return [&t, articulos = std::make_unique<Lector_Articulos>(ventas)](platform::Printer& p, const Fila& f, int X,
                                                                          int Y) {
            ImprimeEtiqueta(p, t, articulos.get(), f, X, Y);
        };
    });
}

} // namespace Etiquetas
