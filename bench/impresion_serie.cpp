// Printing in series over a range typed far too wide (1 to 100,000,000) on a shop of 500
// receipts and 500 invoices: the receipts' run as its window calls it (Recibos::Imprime_Serie:
// the range read in one query, each payer's data looked up in "Ventas.mdb", three receipts a page,
// one PDF file) and the invoices' range read (IFacSer::Numeros). Against the floor, measured in the
// same run: the same rows read on a raw connection opened for the read (as the program opens the
// year) and, for the receipts, each payer looked up through one prepared statement and the same
// boxes, bands and texts drawn with plain Qt (QPdfWriter and QPainter). Goal: 2 times the floor at
// most in every round. Rounds alternate which side goes first; each prints its ratio of processor
// time. A round of the range read is 8 reads of each side, in pairs that alternate which goes
// first: a read is about a millisecond, and with one read a side the order decided the ratio.
// What the range read does beyond its floor (callgrind and strace, 500 invoices): 6.15 million
// instructions a read against the floor's 6.07 million, 77 % of both the engine reading the yearly
// file's layout as it opens it; the program's extra is the files' checks before the open.
// Runs of 17 Dec 2026 (Release, pinned to core 5, the other helpers' builds and tests on the other
// cores, load 8.3-9.6; 11 rounds of the default size, four runs): receipts in series median 1.25
// (1.14-1.54), 1.23 (0.97-2.02), 1.22 (1.07-1.31), 1.24 (0.91-1.49), within 2 in 43 of 44 rounds; the
// invoice range read 1.12 (1.06-1.17), 1.09 (1.08-1.22), 1.10 (1.01-1.14), 1.08 (1.06-1.16), within 2
// in 44 of 44. The round at 2.02 is the floor's side alone quicker: 150 ms of processor time where
// its other rounds of that run took 208-255 ms, the program's side 304 ms, within its other rounds'
// 236-311 ms: the same work's processor time moves with the machine's load. With the floor
// before, which looked no payer up on a connection kept open (main's build, load 9.4-11.9): 1.36
// and 1.37, within 2 in 22 of 22 rounds.
// Usage: bench_impresion_serie [documents] [rounds]
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "cash/Recibos.h"
#include "cash/windows/impresion_recibo.h"
#include "documents/Graba_Documento.h"
#include "documents/IFacSer.h"
#include "foundation/bases.h"
#include "masters/Clientes_datos.h"
#include "masters/Series.h"
#include "foundation/globales.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/windows/printer.h"
#include "shop_data.h"

namespace {

struct ReciboPlano {
    qint64 numero = 0;
    QString localidad, concepto, cuenta, pagador, calle, poblacion, expedicion, vencimiento;
    double importe = 0;
};

// The floor's drawing: per receipt the five captioned cells (grey band, frame, caption, value),
// the concept band and box, the account band and the two address blocks' captions, three to a
// page.
void recibosPlanos(const QString& pdf, const std::vector<ReciboPlano>& recibos)
{
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const double f = 1200.0 / 1440;   // twips to dots
    QFont rotulo(QStringLiteral("Arial"));
    rotulo.setPointSizeF(10);
    rotulo.setBold(true);
    QFont valor(QStringLiteral("Courier New"));
    valor.setPointSizeF(10);
    const double TA = QFontMetricsF(rotulo, &writer).height() / f;
    const double W = 11906 - 1000;
    const double H = 16838 - 1000;
    const auto texto = [&](const QFont& letra, double x, double y, const QString& t) {
        p.setFont(letra);
        p.drawText(QPointF(x * f, y * f + QFontMetricsF(letra, &writer).ascent()), t);
    };
    const auto celda = [&](double y, double xa, double xb, const QString& r, const QString& v) {
        p.fillRect(QRectF(xa * f, y * f, (xb - xa) * f, 1.4 * TA * f), QColor(192, 192, 192));
        p.drawRect(QRectF(xa * f, y * f, (xb - xa) * f, 1.4 * TA * f));
        texto(rotulo, xa + 100, y + 0.2 * TA, r);
        texto(valor, xa + 100, y + 1.6 * TA, v);
        p.drawRect(QRectF(xa * f, y * f, (xb - xa) * f, 2.8 * TA * f));
    };
    for (size_t i = 0; i < recibos.size(); ++i) {
        if (i > 0 && i % 3 == 0)
            writer.newPage();
        const ReciboPlano& r = recibos[i];
        double y = 500 + double(i % 3) * H / 3;
        celda(y, 500, 500 + 0.2 * W, QStringLiteral("Número"), QString::number(r.numero));
        celda(y, 500 + 0.2 * W, 500 + 0.8 * W, QStringLiteral("Localidad de Expedición"), r.localidad);
        celda(y, 500 + 0.8 * W, 500 + W, QStringLiteral("Importe"), QString::number(r.importe, 'f', 2));
        y += 2.8 * TA;
        celda(y, 500, 500 + 0.5 * W, QStringLiteral("Fecha de Expedición"), r.expedicion);
        celda(y, 500 + 0.5 * W, 500 + W, QStringLiteral("Fecha de Vencimiento"), r.vencimiento);
        y += 2.8 * TA;
        celda(y, 500, 500 + W, QStringLiteral("C O N C E P T O"), r.concepto);
        y += 4.2 * TA;
        celda(y, 500, 500 + 0.3 * W, QStringLiteral("Cuenta"), r.cuenta);
        y += 1.6 * TA;
        texto(rotulo, 500, y, QStringLiteral("Nombre y Domicilio del Pagador"));
        texto(valor, 500, y + TA, r.pagador);
        texto(valor, 500, y + 2 * TA, r.calle);
        texto(valor, 500, y + 3 * TA, r.poblacion);
        texto(rotulo, 500 + W / 2 + 100, y, QStringLiteral("Nombre y Domicilio del Expedidor"));
    }
    p.end();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int documentos = argc > 1 ? std::atoi(argv[1]) : 500;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 0)));
    if (!Basico::Prepara_Instalacion() || Basico::Crea_Base_Ano(2026) == Basico::Resultado_Creacion::Fallida)
        shopdata::die(QStringLiteral("no se pudo crear la tienda"));
    Basico::Moneda_Activa = QStringLiteral("1");
    const QString serie = Series::Serie_Defecto();
    {
        Clientes::Cliente c;
        c.pon(QStringLiteral("Codigo"), Clientes::Siguiente_Codigo());
        c.pon(QStringLiteral("Nombre"), QStringLiteral("Contado"));
        if (Clientes::Graba_Cliente(c, QString()))
            shopdata::die(QStringLiteral("cliente"));
    }
    for (int n = 1; n <= documentos; ++n) {
        Recibos::Recibo r;
        r.Numero = QString::number(n);
        r.Importe = QString::number(10 + n % 90);
        r.Localidad = QStringLiteral("Granada");
        r.Concepto = QStringLiteral("Reparación del aparato %1").arg(n);
        r.Expedicion = QStringLiteral("15/05/2026");
        r.Pagador = QStringLiteral("Cliente %1").arg(n % 40);
        if (!Recibos::Graba_Recibo({}, r).ok)
            shopdata::die(QStringLiteral("recibo %1").arg(n));
        Universal::Documento_Grabar d;
        d.doc.Nombre_Form = QStringLiteral("Fact");
        d.doc.Numero = n;
        d.doc.Fecha = QDate(2026, 5, 10);
        d.doc.Serie = serie;
        d.doc.Cliente = QStringLiteral("Contado");
        d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Caja"), QStringLiteral("1"), QStringLiteral("10.00"),
                                QString(), QStringLiteral("10.00"), QString(), QStringLiteral("21")});
        d.Total = QStringLiteral("12.10");
        d.Forma_Pago = QStringLiteral("Efectivo");
        if (!Universal::Graba_Documento(d).ok)
            shopdata::die(QStringLiteral("factura %1").arg(n));
    }
    const qint32 hasta = 100000000;
    const QString ano = dir.filePath(QStringLiteral("2026.mdb"));
    const QString pdf = dir.filePath(QStringLiteral("serie.pdf"));

    // The program: the run the window makes, onto the PDF printer.
    platform::setPrinter(platform::Printer::pdf(pdf));
    int impresos = 0;
    const auto programa = [&] {
        impresos = Recibos::Imprime_Serie(1, hasta, 2026).Impresos;
        if (impresos != documentos)
            shopdata::die(QStringLiteral("se imprimieron %1 recibos").arg(impresos));
    };

    // The floor: the same rows read on a raw connection to the yearly file, each payer's name and
    // address looked up in "Ventas.mdb" through one prepared statement, drawn with plain Qt.
    const QString ventas = dir.filePath(QStringLiteral("Ventas.mdb"));
    const auto suelo = [&] {
        std::vector<ReciboPlano> recibos;
        sqlite3* raw = shopdata::rawOpen(ano);
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Numero, Localidad, Importe, Expedicion, Vencimiento, Concepto, Cuenta, "
                                                     "Pagador FROM Recibos WHERE Numero BETWEEN 1 AND 100000000 ORDER BY Numero");
        const auto texto = [](sqlite3_stmt* q, int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            ReciboPlano r;
            r.numero = sqlite3_column_int64(st, 0);
            r.localidad = texto(st, 1);
            r.importe = sqlite3_column_double(st, 2);
            r.expedicion = texto(st, 3);
            r.vencimiento = texto(st, 4);
            r.concepto = texto(st, 5);
            r.cuenta = texto(st, 6);
            r.pagador = texto(st, 7);
            recibos.push_back(std::move(r));
        }
        sqlite3_finalize(st);
        sqlite3_close(raw);
        sqlite3* partes = shopdata::rawOpen(ventas);
        sqlite3_stmt* pagador =
            shopdata::rawPrepare(partes, "SELECT Nombre, Calle, Población, CPostal, Provincia FROM Clientes WHERE Nombre = ?");
        for (ReciboPlano& r : recibos) {
            shopdata::rawBindText(pagador, 1, r.pagador.toUtf8());
            if (sqlite3_step(pagador) == SQLITE_ROW) {
                r.pagador = texto(pagador, 0);
                r.calle = texto(pagador, 1);
                r.poblacion = texto(pagador, 2) + QStringLiteral(" - ") + texto(pagador, 3) + u' ' + texto(pagador, 4);
            }
            sqlite3_reset(pagador);
        }
        sqlite3_finalize(pagador);
        sqlite3_close(partes);
        recibosPlanos(pdf, recibos);
    };

    size_t existen = 0;
    const auto rango = [&] {
        existen = IFacSer::Numeros(1, hasta, 2026, serie, false).Existen.size();
        if (existen != size_t(documentos))
            shopdata::die(QStringLiteral("%1 facturas en el rango").arg(existen));
    };
    // Its floor opens the yearly file too, as the window's read does at each print.
    const auto rangoSuelo = [&] {
        std::vector<qint32> numeros;
        sqlite3* abierta = shopdata::rawOpen(ano);
        sqlite3_stmt* st = shopdata::rawPrepare(abierta, "SELECT DISTINCT Numero FROM GralFact WHERE Numero BETWEEN 1 AND 100000000 "
                                                     "AND Serie = ?");
        shopdata::rawBindText(st, 1, serie.toUtf8());
        while (sqlite3_step(st) == SQLITE_ROW)
            numeros.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(abierta);
    };

    // Range reads of each side in a round.
    constexpr int kLecturasRango = 8;
    // Each side once before the timing; then rounds, each side after its floor in one round and
    // before it in the next.
    programa();
    suelo();
    rango();
    rangoSuelo();
    std::printf("%d receipts and invoices, range 1 to %d, %d rounds\n", documentos, hasta, vueltas);
    shopdata::Rounds recibos("receipts in series to one PDF (Recibos::Imprime_Serie)", 2);
    shopdata::Rounds facturas("invoice range read (IFacSer::Numeros)", 2);
    for (int r = 0; r < vueltas; ++r) {
        const auto mide = [](auto&& f) {
            const double cpu0 = shopdata::cpuMicros();
            f();
            return shopdata::cpuMicros() - cpu0;
        };
        double p, f;
        if (r % 2) {
            f = mide(suelo), p = mide(programa);
        } else {
            p = mide(programa), f = mide(suelo);
        }
        recibos.add(p, f);
        // A range read is about a millisecond: a round takes several of each side, in pairs that
        // alternate which goes first (the first of a pair pays for the caches the other leaves).
        double rp = 0, rf = 0;
        for (int l = 0; l < kLecturasRango; ++l) {
            if ((l + r) % 2) {
                rf += mide(rangoSuelo), rp += mide(rango);
            } else {
                rp += mide(rango), rf += mide(rangoSuelo);
            }
        }
        facturas.add(rp, rf);
    }
    recibos.summary();
    facturas.summary();
    platform::setPrinter(nullptr);
    return 0;
}
