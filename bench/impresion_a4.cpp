// An A4 invoice of 300 lines printed to PDF through Universal::Imprimir, the entry point the
// document editor's print calls (layout file, fonts file, settings and the party's row in
// "Ventas.mdb" read as it reads them), on a shop of 100,000 articles with a year of 250,000 lines.
// Against the floor: the party's row read from "Ventas.mdb" in raw SQLite and the same pages drawn
// with plain Qt (QPdfWriter and QPainter: the same texts in the same fonts, the same frames),
// measured in the same run. Goal: 2 times the floor at most. Each side's best of five runs in wall
// time counts, the floor's first in each.
// Runs of 17 Dec 2026 (Release, pinned to core 5, the other helpers' builds and tests on the other
// cores, load 9.4-9.6; the default size): 1.56 (71.9 ms against 46.2 ms) and 1.42 (44.7 ms against
// 31.4 ms): within its goal; the PDF 59,518 bytes against the floor's 57,057. With the floor before,
// which read no row (main's build, load 11.9-13.7): 1.56 and 1.65.
// Usage: bench_impresion_a4 [lines] [runs]
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "documents/ConfImp.h"
#include "documents/Lineas.h"
#include "documents/windows/impresion_a4.h"
#include "foundation/base_ventas.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "platform/windows/printer.h"
#include "shop_data.h"

namespace {

// The floor: the party's row read from "Ventas.mdb" by its name; every page's company block,
// title, number, date and party, the table's six column frames with their captions, the lines'
// code, concept, units, price, amount and rate, and on the last page five totals boxes; page
// breaks where the printout breaks (the same table area and line height).
void paginasPlanas(const QString& pdf, const QString& ventas, const QString& nombre, const std::vector<Universal::Linea>& lineas)
{
    QStringList parte;
    {
        sqlite3* raw = shopdata::rawOpen(ventas);
        sqlite3_stmt* st = shopdata::rawPrepare(raw, "SELECT Nombre, Calle, Población, Provincia, Dni FROM Clientes WHERE Nombre = ?");
        shopdata::rawBindText(st, 1, nombre.toUtf8());
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                parte << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    while (parte.size() < 5)
        parte << QString();
    QPdfWriter writer(pdf);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const double cm = 1200 / 2.54;
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(10);
    QFont negrita = arial;
    negrita.setBold(true);
    QFont titulo(QStringLiteral("Arial Black"));
    titulo.setPointSizeF(18);
    const auto texto = [&](const QFont& f, double x, double y, const QString& t) {
        p.setFont(f);
        p.drawText(QPointF(x * cm, y * cm + QFontMetricsF(f, &writer).ascent()), t);
    };
    p.setFont(arial);
    const double alto = QFontMetricsF(arial, &writer).height() / cm + 0.1;
    const double columnas[] = {1, 3.8, 11.2, 13, 15.2, 16.7, 19.2};
    const char* const titulos[] = {"Código", "Concepto", "Cantidad", "Precio", "Dto.", "Total"};
    size_t i = 0;
    while (i < lineas.size()) {
        if (i > 0)
            writer.newPage();
        texto(arial, 1, 0.5, QStringLiteral("Nombre de la empresa"));
        texto(arial, 1, 0.9, QStringLiteral("Calle y número"));
        texto(arial, 1, 1.3, QStringLiteral("Código postal y población"));
        p.setPen(Qt::blue);
        texto(titulo, 12, 1, QStringLiteral("Factura"));
        p.setPen(Qt::black);
        texto(negrita, 12, 2, QStringLiteral("Número:"));
        texto(arial, 13.5, 2, QStringLiteral("41"));
        texto(negrita, 16, 2, QStringLiteral("Fecha:"));
        texto(arial, 17.2, 2, QStringLiteral("05/03/2026"));
        const char* const cliente[] = {"Nombre:", "Dirección:", "Población:", "Provincia:", "N.I.F.:"};
        for (int k = 0; k < 5; ++k) {
            texto(negrita, 12, 3.5 + 0.6 * k, QString::fromUtf8(cliente[k]));
            texto(arial, 14, 3.5 + 0.6 * k, parte[k]);
        }
        for (int k = 0; k < 6; ++k) {
            p.drawRect(QRectF(columnas[k] * cm, 8.5 * cm, (columnas[k + 1] - columnas[k]) * cm, 13.5 * cm));
            p.fillRect(QRectF(columnas[k] * cm, 8.5 * cm, (columnas[k + 1] - columnas[k]) * cm, 0.6 * cm), Qt::lightGray);
            texto(negrita, columnas[k] + 0.3, 8.6, QString::fromUtf8(titulos[k]));
        }
        double y = 9.2;
        for (; i < lineas.size() && y + 2 * alto < 22; ++i, y += alto) {
            const Universal::Linea& l = lineas[i];
            texto(arial, 1.1, y, l[1]);
            texto(arial, 3.9, y, l[2]);
            texto(arial, 12.4, y, l[3]);
            texto(arial, 14.2, y, l[4]);
            texto(arial, 18.2, y, l[6]);
            texto(arial, 19.3, y, QStringLiteral("(21%)"));
        }
    }
    for (int k = 0; k < 5; ++k) {
        p.drawRect(QRectF((3.2 + 3.2 * k) * cm, 22 * cm, 3.2 * cm, 1.4 * cm));
        texto(negrita, 3.4 + 3.2 * k, 22.1, QStringLiteral("Base imponible"));
        texto(arial, 3.6 + 3.2 * k, 22.7, QStringLiteral("1.234,56"));
    }
    texto(negrita, 1, 26.5, QStringLiteral("Forma de pago:"));
    p.end();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    const int vueltas = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    platform::setLocalFolder(dir.filePath(QStringLiteral("local")));
    Basico::Moneda_Activa = QStringLiteral("1");
    platform::writeLines(dir.filePath(QStringLiteral("money.jpg")),
                         {"Euro", "Peseta", " 1 ", " 166.386 ", "2", "0", "2", "0", "EUR", "Pts"});
    shopdata::makeVentas(dir.filePath(QStringLiteral("Ventas.mdb")), 100000);
    shopdata::makeYear(dir.filePath(QStringLiteral("2026.mdb")), 250000);
    {
        auto db = Basico::abreVentas();
        if (!db || !db->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Calle) VALUES ('1', 'Cliente 1', "
                                               "'Calle Mayor 1')")))
            shopdata::die(QStringLiteral("no se pudo crear el cliente"));
    }
    if (!ConfImp::Asegura_Modelo())
        shopdata::die(QStringLiteral("no se pudo escribir el modelo de impresión"));
    shopdata::PrintedMessages mensajes;

    Universal::Datos_Impresion d;
    d.Doc.Nombre_Form = QStringLiteral("Fact");
    d.Doc.Numero = 41;
    d.Doc.Fecha = QDate(2026, 3, 5);
    d.Doc.Cliente = QStringLiteral("Cliente 1");
    d.Doc.Pago = QStringLiteral("0Transferencia");
    for (int i = 0; i < n; ++i) {
        const QString precio = QString::number(1.5 + i % 100, 'f', 2);
        d.Doc.Lineas.push_back({QString::number(i + 1), shopdata::barcode(i * 331 % 100000),
                                QStringLiteral("Artículo número %1").arg(i * 331 % 100000), QStringLiteral("1"), precio,
                                QString(), precio, QString(), QStringLiteral("21")});
    }
    d.Totales_Doc = Universal::Calcula_Totales(
        Universal::Datos_Documento(d.Doc.Lineas, d.Doc.Obra, Universal::Cabecera_Totales()));
    d.Nombre = QString();   // the party's data are read as the editor's print reads them

    const QString pdf = dir.filePath(QStringLiteral("factura.pdf"));
    const QString plano = dir.filePath(QStringLiteral("plano.pdf"));
    QElapsedTimer timer;
    double suelo = 1e18, medido = 1e18;
    for (int v = 0; v < vueltas; ++v) {
        timer.start();
        paginasPlanas(plano, dir.filePath(QStringLiteral("Ventas.mdb")), QStringLiteral("Cliente 1"), d.Doc.Lineas);
        suelo = std::min(suelo, double(timer.nsecsElapsed()) / 1000.0);

        auto previa = platform::setPrinter(platform::Printer::pdf(pdf));
        timer.restart();
        Universal::Imprimir(d);
        medido = std::min(medido, double(timer.nsecsElapsed()) / 1000.0);
        platform::setPrinter(std::move(previa));
    }
    shopdata::report("A4 invoice of 300 lines to PDF (best run)", medido, suelo, 2);
    std::printf("PDF %lld bytes, floor's %lld bytes\n", QFileInfo(pdf).size(), QFileInfo(plano).size());
    return QFileInfo(pdf).size() > 0 ? 0 : 1;
}
