// Article labels as the label window prints them: Etiquetas::Imprimir of 1,000 labels (1,000
// articles of a shop of 100,000, one label each) with the shipped layout "Ejemplo", into a PDF
// file, connections, layout files and article reads included. Floor: each label's article read by
// hand (its price, unit and reference, the same statement prepared once on "Ventas.mdb"), then the
// same sheet (every text and bar of a recording of that job, at its place and font) drawn with
// plain QPainter calls on a QPdfWriter of the same page and resolution. Prints both times (the best
// of five, wall time), their ratio and both PDF sizes.
// Goal: 2 times the floor at most; the PDF within 3 times the floor's size.
// Runs of 17 Dec 2026 (Release, pinned to core 4, the default size; load 4): printing 1.48 (287.0 ms
// against 193.9 ms), 1.14, 1.41 (185.1 ms against 131.5 ms), 1.58; the PDF 1.00 of the floor's size
// (0.283 MB): within both goals in every run. Against the floor that drew the sheet without reading
// the articles (load 9-10): 1.31, 1.62, 1.71, 1.50.
// Usage: bench_etiquetas [labels] [runs] [a copy of the PDF, to look at]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/globales.h"
#include "labels/Codigos_Barras.h"
#include "labels/ConfEts.h"
#include "labels/windows/impresion_etiquetas.h"
#include "platform/files.h"
#include "platform/windows/printer.h"
#include "shop_data.h"

namespace {

constexpr int kArticulos = 100000;

// The shop's articles, their ticket prices set; the labels' codes are the valid EAN-13 ones.
std::vector<Etiquetas::Fila> preparaTienda(const QString& carpeta, int etiquetas)
{
    const QString ventas = carpeta + QStringLiteral("/Ventas.mdb");
    shopdata::makeVentas(ventas, kArticulos);
    {
        auto db = platform::Database::open(ventas);
        if (!db || !db->execute(QStringLiteral("UPDATE Arts SET PVPTickets1 = PVPMon1 * 1.21, UMedida = 'ud', "
                                               "Medida = '1'")))
            shopdata::die(QStringLiteral("no se pudieron poner los precios"));
    }
    std::vector<Etiquetas::Fila> filas;
    for (int i = 0; i < kArticulos && int(filas.size()) < etiquetas; ++i) {
        const QString codigo = shopdata::barcode(i);
        if (Etiquetas::Comprueba_EAN(codigo))
            filas.push_back({codigo, QStringLiteral("Artículo número %1").arg(i), QStringLiteral("1")});
    }
    if (int(filas.size()) < etiquetas)
        shopdata::die(QStringLiteral("no hay bastantes códigos EAN"));
    return filas;
}

// The job as the program prints it into `pdf`; microseconds.
double imprime(const std::vector<Etiquetas::Fila>& filas, const QString& pdf)
{
    auto anterior = platform::setPrinter(platform::Printer::pdf(pdf));
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = Etiquetas::Imprimir(filas, 0, 1, 1);
    const double us = double(reloj.nsecsElapsed()) / 1000;
    platform::setPrinter(std::move(anterior));
    if (!ok)
        shopdata::die(QStringLiteral("no se imprimieron las etiquetas"));
    return us;
}

// The floor: each label's article read by hand (its price, unit and reference, one statement
// prepared once on "Ventas.mdb"), then the recorded texts and bars drawn with QPainter on a
// QPdfWriter; microseconds.
double suelo(const std::vector<Etiquetas::Fila>& filas, const QString& ventas, const std::vector<platform::PrintedItem>& elementos,
             const QString& pdf)
{
    QElapsedTimer reloj;
    reloj.start();
    struct Articulo {
        double pvp = 0;
        QString umedida, medida, referencia;
    };
    std::vector<Articulo> articulos;
    {
        sqlite3* db = shopdata::rawOpen(ventas);
        sqlite3_stmt* st = shopdata::rawPrepare(db, "SELECT PVPTickets1, PVPMon1, UMedida, Medida, Referencia FROM Arts WHERE CBarras = ?");
        const auto texto = [st](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        };
        for (const Etiquetas::Fila& f : filas) {
            shopdata::rawBindText(st, 1, f.Codigo.toUtf8());
            if (sqlite3_step(st) == SQLITE_ROW)
                articulos.push_back({sqlite3_column_double(st, 0), texto(2), texto(3), texto(4)});
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (articulos.size() != filas.size())
        shopdata::die(QStringLiteral("el suelo no halla los artículos"));
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const double f = 1200.0 / 1440.0;   // device dots a twip
    p.setPen(Qt::black);
    int pagina = 1;
    platform::PrintFont actual;
    bool conFuente = false;
    double ascenso = 0;
    for (const platform::PrintedItem& e : elementos) {
        while (pagina < e.page) {
            writer.newPage();
            ++pagina;
        }
        if (e.kind == platform::PrintedItem::Kind::FilledBox) {
            p.fillRect(QRectF(QPointF(e.x * f, e.y * f), QPointF(e.x2 * f, e.y2 * f)), Qt::black);
        } else if (e.kind == platform::PrintedItem::Kind::Text) {
            if (!conFuente || !(e.font == actual)) {
                QFont fuente(e.font.name);
                fuente.setPointSizeF(e.font.size);
                fuente.setBold(e.font.bold);
                p.setFont(fuente);
                ascenso = p.fontMetrics().ascent();
                actual = e.font;
                conFuente = true;
            }
            p.drawText(QPointF(e.x * f, e.y * f + ascenso), e.text);
        }
    }
    p.end();
    return double(reloj.nsecsElapsed()) / 1000;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int etiquetas = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int vueltas = argc > 2 ? std::atoi(argv[2]) : 5;
    QApplication app(argc, argv);
    shopdata::PrintedMessages mensajes;
    QTemporaryDir carpeta;
    platform::setDataFolder(carpeta.path());
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Simbolo_Moneda1 = QStringLiteral("€");
    const std::vector<Etiquetas::Fila> filas = preparaTienda(carpeta.path(), etiquetas);
    ConfEts::Primera_Lista();

    // What the job draws, for the floor.
    std::vector<platform::PrintedItem> elementos;
    {
        platform::PrintRecording grabacion;
        if (!Etiquetas::Imprimir(filas, 0, 1, 1))
            shopdata::die(QStringLiteral("no se grabaron las etiquetas"));
        elementos = grabacion.items();
    }

    const QString pdf = carpeta.filePath(QStringLiteral("etiquetas.pdf"));
    const QString pdfSuelo = carpeta.filePath(QStringLiteral("suelo.pdf"));
    double programa = -1, base = -1;
    for (int v = 0; v < vueltas; ++v) {
        const double us = imprime(filas, pdf);
        programa = programa < 0 ? us : std::min(programa, us);
        const double usSuelo = suelo(filas, carpeta.filePath(QStringLiteral("Ventas.mdb")), elementos, pdfSuelo);
        base = base < 0 ? usSuelo : std::min(base, usSuelo);
    }
    const double tamano = QFileInfo(pdf).size(), tamanoSuelo = QFileInfo(pdfSuelo).size();
    std::printf("etiquetas: %d (%zu elementos dibujados)\n", etiquetas, elementos.size());
    std::printf("Etiquetas::Imprimir a PDF: %.1f ms, suelo (artículos leídos a mano, QPainter en QPdfWriter): %.1f ms, razón %.2fx (meta <= 2x)\n",
                programa / 1000, base / 1000, programa / base);
    std::printf("PDF: %.3f MB, suelo: %.3f MB, razón %.2fx (meta <= 3x)\n", tamano / 1e6, tamanoSuelo / 1e6,
                tamano / tamanoSuelo);
    if (argc > 3)
        QFile::copy(pdf, QString::fromLocal8Bit(argv[3]));
    return 0;
}
