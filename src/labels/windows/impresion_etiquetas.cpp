#include "labels/windows/impresion_etiquetas.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

#include "foundation/base_ventas.h"
#include "foundation/rutas.h"
#include "labels/Codigos_Barras.h"
#include "labels/ConfEts.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/windows/printer.h"

namespace Etiquetas {

namespace {

constexpr double kTwipsPorMm = 1440.0 / 25.4;

// Screen pixels (15 twips) to millimetres.
double pixelesAMm(double px)
{
    return px * 15.0 / kTwipsPorMm;
}

void imprimeEn(platform::Printer& p, double x, double y, const QString& texto)
{
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(texto);
}

void imprimeLogo(platform::Printer& p, const std::optional<Logotipo>& logo, double ox, double oy)
{
    if (!logo || logo->Fichero.isEmpty())
        return;
    const QString ruta = Basico::Ruta_Fichero(logo->Fichero);
    if (!platform::fileExists(ruta))
        return;
    const QImage imagen(ruta);
    if (!imagen.isNull())
        p.drawPicture(imagen, ox + logo->Inicio_X, oy + logo->Inicio_Y, logo->Ancho, logo->Alto);
}

void imprimeCode39(platform::Printer& p, const QString& codigo, double x, double y, double ancho, double alto,
                   bool anchoPropio)
{
    QImage imagen(1, 56, QImage::Format_RGB32);
    DrawBarcode(codigo, imagen);
    if (anchoPropio && ancho <= 0)
        ancho = pixelesAMm(imagen.width());
    if (ancho <= 0 || alto <= 0)
        return;
    p.drawPicture(imagen, x, y, ancho, alto);
}

void imprimeTexto(platform::Printer& p, double x, double y, int tamano, bool negrita, const QString& texto)
{
    p.setFontSize(tamano);
    p.setFontBold(negrita);
    imprimeEn(p, x, y, texto);
}

} // namespace

void DrawBarcode(const QString& bc_string, QImage& obj)
{
    const QString texto = bc_string.toUpper();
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
    const double y2 = alto - 1.5 * th;
    int x = 0;
    for (const Tramo& t : tramos) {
        if (t.negro)
            pintor.fillRect(QRectF(x, 0, t.unidades * u, std::max(1.0, y2)), Qt::black);
        x += t.unidades * u;
    }
    pintor.setPen(Qt::black);
    pintor.drawText(QPointF((ancho - m.horizontalAdvance(texto)) / 2, y2 + 0.25 * th + m.ascent()), texto);
    pintor.end();
    if (QClipboard* portapapeles = QGuiApplication::clipboard())
        portapapeles->setImage(obj);
}

double Ancho_EAN_mm(int digitos)
{
    return digitos * 133.5 / kTwipsPorMm;
}

QImage Imagen_EAN(const QString& codigo, double ancho_mm, double alto_mm)
{
    const std::vector<bool> modulos = Modulos_EAN(codigo);
    if (modulos.empty() || ancho_mm <= 0 || alto_mm <= 0)
        return {};
    const bool trece = modulos.size() == 95;
    const int izquierda = trece ? 11 : 7, derecha = 7;   // quiet zones in modules
    const int total = izquierda + int(modulos.size()) + derecha;
    constexpr int kPx = 6;   // pixels per module
    const int w = total * kPx;
    const int h = std::max(20, int(std::lround(w * alto_mm / ancho_mm)));
    QImage imagen(w, h, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    QFont fuente(QStringLiteral("Sans Serif"));
    fuente.setPixelSize(std::max(6, std::min(int(h * 0.2), 7 * kPx)));
    pintor.setFont(fuente);
    const QFontMetricsF m(fuente, &imagen);
    const double altoTexto = m.height();
    const double barras = h - altoTexto;
    const double guardas = h - altoTexto / 2;
    for (int i = 0; i < int(modulos.size()); ++i)
        if (modulos[size_t(i)])
            pintor.fillRect(QRectF((izquierda + i) * kPx, 0, kPx,
                                   Es_Guarda_EAN(int(modulos.size()), i) ? guardas : barras),
                            Qt::black);
    pintor.setPen(Qt::black);
    const int porLado = trece ? 6 : 4;
    const QString digitos = trece ? codigo.mid(1) : codigo;
    auto digito = [&](const QString& d, double centro) {
        pintor.drawText(QPointF(centro - m.horizontalAdvance(d) / 2, h - m.descent()), d);
    };
    if (trece)
        digito(codigo.left(1), izquierda * kPx / 2.0);
    for (int k = 0; k < porLado * 2; ++k) {
        const int mitad = k < porLado ? 0 : 1;
        const int modulo = 3 + mitad * 5 + 7 * k;
        digito(digitos.mid(k, 1), (izquierda + modulo + 3.5) * kPx);
    }
    pintor.end();
    return imagen;
}

void ImprimeEtiqueta(platform::Printer& p, const Disposicion& d, platform::Database* ventas, const Fila& fila,
                     int X, int Y)
{
    const platform::PrintScale escala = p.scaleMode();
    p.setScaleMode(platform::PrintScale::Millimeters);
    const double ox = X * d.ancho_etiqueta + d.lat_margen;
    const double oy = Y * d.alto_etiqueta + d.sup_margen;
    const QString& codigo = fila.Codigo;
    auto concepto = [&](double limite) {
        return Concepto_Ajustado(fila.Concepto, limite, [&p](const QString& t) { return p.textWidth(t); });
    };

    // First face.
    imprimeLogo(p, d.Logo, ox, oy);
    const Articulo a = ventas ? Lee_Articulo(*ventas, codigo) : Articulo {};
    if (d.Check1) {
        if (ConfEts::Usa_Ean() && Comprueba_EAN(codigo)) {
            const double ancho = Ancho_EAN_mm(int(codigo.size()));
            const QImage ean = Imagen_EAN(codigo, ancho, d.alto_cbarras);
            if (!ean.isNull())
                p.drawPicture(ean, ox + d.h_cbarras, oy + d.v_cbarras, ancho, d.alto_cbarras);
        } else {
            imprimeCode39(p, codigo, ox + d.h_cbarras, oy + d.v_cbarras, d.ancho_cbarras, d.alto_cbarras, true);
        }
    }
    if (d.Check2 && a.encontrado) {
        p.setCurrentY(oy + d.v_PVP);
        const QString precio = Texto_Precio(a);
        if (!precio.isEmpty())
            imprimeTexto(p, ox + d.h_PVP, oy + d.v_PVP, ConfEts::Devuelve_Tamano_PVP(), ConfEts::Devuelve_Negrita_PVP(),
                         precio);
        const QString porUnidad = Texto_Precio_Unidad(a);
        if (!porUnidad.isEmpty())
            imprimeTexto(p, ox + d.h_PVP, p.currentY(), 7, false, porUnidad);
    }
    if (d.Check3) {
        p.setFontSize(ConfEts::Devuelve_Tamano_Concepto());
        p.setFontBold(ConfEts::Devuelve_Negrita_Concepto());
        imprimeEn(p, ox + d.h_concepto, oy + d.v_concepto, concepto(d.ancho_etiqueta));
    }
    if (ConfEts::Devuelve_Impresion_Referencia() && !a.Referencia.trimmed().isEmpty())
        imprimeTexto(p, ox + ConfEts::Devuelve_Inicio_Horizontal_Referencia(),
                     oy + ConfEts::Devuelve_Inicio_Vertical_Referencia(), ConfEts::Devuelve_Tamano_Referencia(),
                     ConfEts::Devuelve_Negrita_Referencia(), a.Referencia);
    p.setFontBold(false);
    imprimeTexto(p, ox + ConfEts::Devuelve_Inicio_Horizontal_Texto(), oy + ConfEts::Devuelve_Inicio_Vertical_Texto(),
                 ConfEts::Devuelve_Tamano_Texto(), ConfEts::Devuelve_Negrita_Texto(), ConfEts::Devuelve_Texto_Libre());

    // Second face: barcode always in Code 39, the same ticket price.
    if (ConfEts::Es_Etiqueta_Doble()) {
        imprimeLogo(p, d.Logo2, ox, oy);
        if (d.Check8)
            imprimeCode39(p, codigo, ox + d.h_cbarras2, oy + d.v_cbarras2, d.ancho_cbarras2, d.alto_cbarras2, false);
        if (d.Check12 && a.encontrado) {
            const QString precio = Texto_Precio(a);
            if (!precio.isEmpty())
                imprimeTexto(p, ox + d.h_PVP2, oy + d.v_PVP2, ConfEts::Devuelve_Tamano_PVP2(),
                             ConfEts::Devuelve_Negrita_PVP2(), precio);
        }
        if (d.Check10) {
            p.setFontSize(ConfEts::Devuelve_Tamano_Concepto2());
            p.setFontBold(ConfEts::Devuelve_Negrita_Concepto2());
            imprimeEn(p, ox + d.h_concepto2, oy + d.v_concepto2, concepto(d.ancho_etiqueta));
        }
        if (ConfEts::Devuelve_Impresion_Referencia2() && !a.Referencia.trimmed().isEmpty())
            imprimeTexto(p, ox + ConfEts::Devuelve_Inicio_Horizontal_Referencia2(),
                         oy + ConfEts::Devuelve_Inicio_Vertical_Referencia2(), ConfEts::Devuelve_Tamano_Referencia2(),
                         ConfEts::Devuelve_Negrita_Referencia2(), a.Referencia);
        p.setFontBold(false);
        imprimeTexto(p, ox + ConfEts::Devuelve_Inicio_Horizontal_Texto2(),
                     oy + ConfEts::Devuelve_Inicio_Vertical_Texto2(), ConfEts::Devuelve_Tamano_Texto2(),
                     ConfEts::Devuelve_Negrita_Texto2(), ConfEts::Devuelve_Texto_Libre2());
    }
    p.setFontBold(false);
    p.setScaleMode(escala);
}

bool Imprimir(const std::vector<Fila>& filas, int iPos, int FilaIni, int ColumnaIni)
{
    const std::optional<Disposicion> d = LeeEtiqueta(iPos);
    if (!d) {
        platform::aviso(QStringLiteral("No se encuentra la configuración de etiquetas elegida."));
        return false;
    }
    return Imprime_Hoja(filas, FilaIni, ColumnaIni, d->filas, d->columnas,
                        [&d](platform::Printer& p, platform::Database* ventas, const Fila& f, int X, int Y) {
                            ImprimeEtiqueta(p, *d, ventas, f, X, Y);
                        });
}

} // namespace Etiquetas
