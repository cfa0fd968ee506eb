/*
 * Draws receipts as ruled cells on the program's printer, either one alone on a page or a numbered
 * run with three to a page. Both paths end in imprimeRecibo, which starts at the top it is given
 * and moves a vertical position down row by row; it takes the payer and the settings already read,
 * so a run need not read the settings again for each receipt. Imprime_Recibo only draws: its
 * caller must already have called beforePrint and set the scale to twips, and must call endDoc
 * afterwards. Imprime_Serie reports through a Resultado_Serie, which Aviso_Serie turns into the
 * message for the user.
 */
#include "cash/windows/impresion_recibo.h"

#include "foundation/base_ventas.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "foundation/windows/impresion_texto.h"
#include "platform/windows/printer.h"
#include "platform/database.h"

namespace Recibos {

namespace {

const QColor kReciboGris(192, 192, 192);

// Captions are bold Arial and values Courier New, both of size 10. Their line heights can differ,
// which is why the drawing code measures TA for captions and TC for values separately.
platform::PrintFont reciboFuente(bool rotulo)
{
    platform::PrintFont f;
    f.name = rotulo ? QStringLiteral("Arial") : QStringLiteral("Courier New");
    f.size = 10;
    f.bold = rotulo;
    return f;
}

// A captioned cell of a row: grey band, its caption centred, the value centred below it.
void reciboCelda(platform::Printer& p, double y, double xa, double xb, const QString& rotulo, const QString& valor,
                 bool conValor, double TA, double TC)
{
    const double c = xb - xa;
    p.setFont(reciboFuente(true));
    // The fill goes first: drawn later, it would cover the frame and the caption.
    p.filledBox(xa, y, xb, y + 1.4 * TA, kReciboGris);
    p.box(xa, y, xb, y + 1.4 * TA, Qt::black);
    // textWidth measures in the font set at that moment, so setFont has to come before it. In a
    // cell 1000 wide, a caption 400 wide starts 300 in from `xa`.
    p.setCurrentX(xa + (c - p.textWidth(rotulo)) / 2);
    p.setCurrentY(y + 0.2 * TA);
    p.print(rotulo);
    if (conValor) {
        p.setFont(reciboFuente(false));
        p.setCurrentX(xa + (c - p.textWidth(valor)) / 2);
        p.setCurrentY(y + 1.8 * TC);
        p.print(valor);
    }
    p.setFont(reciboFuente(true));
    // The outer frame is drawn with or without a value, so an empty cell still shows ruled. Its
    // height of 2.8 TA is the step the caller moves down after each row; change both together.
    p.box(xa, y, xb, y + 2.8 * TA, Qt::black);
}

// A full-width band with its caption, from x = 500 to `xb`.
void reciboBanda(platform::Printer& p, double y, double xb, const QString& rotulo, double TA)
{
    p.setFont(reciboFuente(true));
    p.filledBox(500, y, xb, y + 1.4 * TA, kReciboGris);
    p.box(500, y, xb, y + 1.4 * TA, Qt::black);
    p.setCurrentX(500 + (xb - 500 - p.textWidth(rotulo)) / 2);
    p.setCurrentY(y + 0.2 * TA);
    p.print(rotulo);
}

// The receipt with its payer's block and the receipts' settings read by the caller.
void imprimeRecibo(double Act_Y, const Recibo& r, const Pagador_Impreso& pagador,
                   const std::optional<ConfRec::Configuracion>& conf)
{
    platform::Printer& p = platform::printer();
    // Leaves 500 twips at each side: on a page 11000 wide, W is 10000 and the form runs from 500
    // to 10500.
    const double W = p.scaleWidth() - 1000;
    p.setFont(reciboFuente(false));
    const double TC = p.textHeight();
    p.setFont(reciboFuente(true));
    const double TA = p.textHeight();
    double y = Act_Y;

    // A number that comes out as 0 leaves its cell blank.
    const qint64 numero = qRound64(Basico::Numero_Tecleado(r.Numero));
    // An amount that cannot be read counts as 0, and 0 is still printed; only a negative one
    // leaves the cell blank.
    const double importe = Basico::Lee_Numero_Tecleado(r.Importe).value_or(0);
    reciboCelda(p, y, 500, 500 + 0.2 * W, QStringLiteral("Número"), QString::number(numero), numero != 0, TA, TC);
    reciboCelda(p, y, 500 + 0.2 * W, 500 + 0.8 * W, QStringLiteral("Localidad de Expedición"), r.Localidad,
                !r.Localidad.isEmpty(), TA, TC);
    reciboCelda(p, y, 500 + 0.8 * W, 500 + W, QStringLiteral("Importe"), Basico::Importe_SQL(importe), importe >= 0, TA, TC);
    y += 2.8 * TA;
    reciboCelda(p, y, 500, 500 + 0.5 * W, QStringLiteral("Fecha de Expedición"), r.Expedicion, !r.Expedicion.isEmpty(), TA, TC);
    reciboCelda(p, y, 500 + 0.5 * W, 500 + W, QStringLiteral("Fecha de Vencimiento"), r.Vencimiento, !r.Vencimiento.isEmpty(),
                TA, TC);
    y += 2.8 * TA;

    reciboBanda(p, y, 500 + W, QStringLiteral("C O N C E P T O"), TA);
    p.setFont(reciboFuente(false));
    p.setCurrentY(y + 1.6 * TC);
    // Handed to each text helper, but its value is not used here: the rows below keep their fixed
    // heights whatever the length of the text.
    int lineas = 0;
    if (!r.Concepto.isEmpty())
        Basico::Imprime_Texto_Justificado(r.Concepto, W - 1000, 1000, lineas);
    p.setFont(reciboFuente(true));
    p.box(500, y, 500 + W, y + 4.2 * TA, Qt::black);
    y += 4.2 * TA;

    reciboBanda(p, y, 500 + 0.3 * W, QStringLiteral("Cuenta"), TA);
    if (!r.Cuenta.isEmpty()) {
        p.setFont(reciboFuente(false));
        p.setCurrentX(500 + 0.3 * W + 100);
        p.setCurrentY(y + 0.2 * TC);
        p.print(r.Cuenta);
    }
    p.setFont(reciboFuente(true));
    p.box(500, y, 500 + W, y + 1.4 * TA, Qt::black);
    // The account row is 1.4 TA high; the extra 0.2 TA is the gap before the address blocks.
    y += 1.6 * TA;

    // The payer's block and the issuer's beside it.
    const double y5 = y;
    p.setCurrentX(500);
    p.setCurrentY(y5);
    p.print(QStringLiteral("Nombre y Domicilio del Pagador"));
    p.setFont(reciboFuente(false));
    if (pagador.Nombre)
        Basico::Imprime_Texto_Ajustado(*pagador.Nombre, W / 2, 500, lineas);
    if (pagador.Calle)
        Basico::Imprime_Texto_Ajustado(*pagador.Calle, W / 2, 500, lineas);
    if (!pagador.Poblacion.isEmpty())
        Basico::Imprime_Texto_Ajustado(pagador.Poblacion, W / 2 - 100, 500, lineas);

    // The issuer's block starts 100 twips right of the middle and goes back up to y5, so both
    // headings stand level.
    const double xExp = 500 + W / 2 + 100;
    p.setFont(reciboFuente(true));
    p.setCurrentX(xExp);
    p.setCurrentY(y5);
    p.print(QStringLiteral("Nombre y Domicilio del Expedidor"));
    p.setFont(reciboFuente(false));
    // Without settings the heading stays, with no lines under it.
    if (conf) {
        for (const QString& linea : conf->Expedidor)
            Basico::Imprime_Texto_Ajustado(linea, W / 2 - 100, xExp, lineas);
    }
}

} // namespace

void Imprime_Recibo(double Act_Y, const Recibo& r)
{
    imprimeRecibo(Act_Y, r, Datos_Pagador(r.Pagador), ConfRec::Lee_Configuracion());
}

bool Imprime_Recibo_Suelto(const Recibo& r, QString* error)
{
    // Kept in a local until the return, so it is still alive when endDoc runs.
    const platform::PrintJobName trabajo(QStringLiteral("Recibo ") + r.Numero);
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    // The fixed offsets, such as the 500 below, are in twips, so the scale must be set before
    // anything is measured or drawn.
    p.setScaleMode(platform::PrintScale::Twips);
    Imprime_Recibo(500, r);
    if (!p.endDoc()) {
        if (error)
            *error = QStringLiteral("No se pudo imprimir el recibo en ") + p.deviceName() + u'.';
        return false;
    }
    return true;
}

Resultado_Serie Imprime_Serie(qint32 Desde, qint32 Hasta, int Ano, const std::function<bool(int, int)>& avance)
{
    Resultado_Serie res;
    // A reversed range gives an empty list without reading the file. A failed read leaves its
    // reason in `res.error`, checked below.
    const std::vector<Recibo> recibos = Desde <= Hasta ? Lee_Recibos(Ano, Desde, Hasta, &res.error) : std::vector<Recibo>();
    std::vector<qint32> numeros;
    numeros.reserve(recibos.size());
    for (const Recibo& r : recibos)
        numeros.push_back(r.Numero.toInt());
    // Worked out before the early return, so the missing numbers can be told even when no receipt
    // was found.
    res.Rango = Serie_Impresion::Rango_De(Desde, Hasta, numeros);
    if (!res.error.isEmpty() || recibos.empty())
        return res;
    // The name uses the first and last receipts read, not the limits asked for: asking 5 to 20
    // when those are 7 and 18 gives "Recibos 7 a 18". The list cannot be empty here.
    const platform::PrintJobName trabajo(QStringLiteral("Recibos %1 a %2").arg(numeros.front()).arg(numeros.back()));
    platform::beforePrint();
    platform::Printer& p = platform::printer();
    p.setScaleMode(platform::PrintScale::Twips);
    // Takes off 500 at the top and 500 at the bottom. With a page 16000 high, H is 15000 and the
    // three receipts start at 500, 5500 and 10500.
    const double H = p.scaleHeight() - 1000;
    // The run reads the payers on one connection and the receipts' settings once.
    const auto ventas = Basico::abreVentas();
    const auto conf = ConfRec::Lee_Configuracion();
    // The receipt is picked by its position `i`, not by the number handed in, so `Existen` must
    // keep the order of `recibos`.
    const auto imprime = [&](int i, qint32) {
        // Breaks before the 4th, 7th and later thirds; the test on `i > 0` avoids a blank first
        // page.
        if (i > 0 && i % 3 == 0)
            p.newPage();
        const Recibo& r = recibos[size_t(i)];
        imprimeRecibo(500 + (i % 3) * H / 3, r, ventas ? Datos_Pagador(*ventas, r.Pagador) : Datos_Pagador(r.Pagador), conf);
        return true;
    };
    const Serie_Impresion::Resultado hecho = Serie_Impresion::Ejecuta(res.Rango.Existen, imprime, avance);
    res.Cancelado = hecho.Cancelado;
    // The three receipts of a page share one document, so a cancel drops all that was drawn and
    // `Impresos` stays 0.
    if (hecho.Cancelado) {
        p.killDoc();
        return res;
    }
    res.Impresos = hecho.Impresos;
    // Drawing is not printing: if the document fails at its end, the count goes back to 0.
    if (!p.endDoc()) {
        res.Impresos = 0;
        res.error = QStringLiteral("No se pudieron imprimir los recibos en ") + p.deviceName() + u'.';
    }
    return res;
}

QString Aviso_Serie(const Resultado_Serie& r, int Ano)
{
    QStringList partes;
    // The ending depends on whether others were printed. With "7" missing in 2024 and some
    // printed, it reads "No hay recibos con los números 7 en el año 2024; se han impreso los
    // demás."; after a cancel or with none printed it ends in a full stop.
    if (const QString faltan = Serie_Impresion::Nombra_Faltan(r.Rango); !faltan.isEmpty())
        partes << QStringLiteral("No hay recibos con los números %1 en el año %2").arg(faltan).arg(Ano)
                      + (r.Cancelado || r.Impresos == 0 ? QStringLiteral(".") : QStringLiteral("; se han impreso los demás."));
    if (const QString cuenta = Serie_Impresion::Cuenta_Faltan(r.Rango); !cuenta.isEmpty())
        partes << cuenta;
    if (r.Cancelado)
        partes << QStringLiteral("Se canceló la impresión: no se ha impreso ningún recibo.");
    if (!r.error.isEmpty())
        partes << r.error;
    return partes.join(u' ');
}

} // namespace Recibos
