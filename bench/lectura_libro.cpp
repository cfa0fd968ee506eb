// Reading a workbook of 1,048,576 rows (a full sheet: a code, a description, an amount and a
// quantity a row, the texts shared) through SheetReader as the imports read it, against a plain
// streaming reader of the format (libzip and Qt's XML stream reader: the shared texts held, each
// cell's value taken as a text or a number), measured in the same run. Goal: no slower than it.
// Usage: bench_lectura_libro [rows]
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <zip.h>

#include "platform/spreadsheet.h"
#include "shop_data.h"

namespace {

// A zip entry's whole text.
QByteArray parteEntera(zip_t* zip, const char* nombre)
{
    zip_file_t* f = zip_fopen(zip, nombre, 0);
    if (!f)
        return {};
    QByteArray bytes;
    char trozo[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, trozo, sizeof trozo)) > 0)
        bytes.append(trozo, qsizetype(n));
    zip_fclose(f);
    return bytes;
}

// The plain reader: every cell's value, a checksum of what it read.
double lecturaPlana(const QString& libro, long& celdas)
{
    int err = 0;
    zip_t* zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
    if (!zip)
        shopdata::die(QStringLiteral("no se pudo abrir el libro"));
    QStringList compartidos;
    {
        QXmlStreamReader xml(parteEntera(zip, "xl/sharedStrings.xml"));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
                compartidos << xml.readElementText();
    }
    double suma = 0;
    QXmlStreamReader xml(parteEntera(zip, "xl/worksheets/sheet1.xml"));
    QString tipo;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("c")) {
            tipo = xml.attributes().value(QLatin1String("t")).toString();
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            ++celdas;
            if (tipo == QLatin1String("s"))
                suma += compartidos.at(v.toInt()).size();
            else
                suma += QLocale::c().toDouble(v);
        }
    }
    zip_discard(zip);
    return suma;
}

double lecturaNuestra(const QString& libro, long& celdas)
{
    platform::SheetReader hoja(libro);
    platform::SheetRowCells fila;
    double suma = 0;
    while (hoja.next(fila)) {
        for (const platform::SheetCell& c : fila.cells) {
            ++celdas;
            suma += c.value.typeId() == QMetaType::QString ? c.value.toString().size() : c.value.toDouble();
        }
    }
    if (!hoja.error().isEmpty())
        shopdata::die(hoja.error());
    return suma;
}

} // namespace

int main(int argc, char** argv)
{
    const int filas = argc > 1 ? std::atoi(argv[1]) : platform::kSheetMaxRows;
    QTemporaryDir dir;
    platform::WorkbookContent contenido;
    for (int i = 0; i < filas; ++i)
        contenido.rows.push_back({shopdata::barcode(i % 1000000), QStringLiteral("Artículo importado %1").arg(i),
                                  2.5 + i % 100, 1 + i % 5});
    const QString libro = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    if (!platform::writeWorkbook(libro, contenido, &error))
        shopdata::die(error);
    contenido = {};

    long celdasPlana = 0, celdasNuestra = 0;
    QElapsedTimer reloj;
    reloj.start();
    // The unpacking alone, for scale.
    {
        int err = 0;
        zip_t* zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
        if (!zip)
            shopdata::die(QStringLiteral("no se pudo abrir el libro"));
        const qsizetype textos = parteEntera(zip, "xl/sharedStrings.xml").size();
        const qsizetype hoja = parteEntera(zip, "xl/worksheets/sheet1.xml").size();
        zip_discard(zip);
        std::printf("unpacking alone: shared texts %lld bytes, sheet %lld bytes, %.2f us\n", static_cast<long long>(textos),
                    static_cast<long long>(hoja), double(reloj.nsecsElapsed()) / 1000.0);
    }
    reloj.restart();
    const double plana = lecturaPlana(libro, celdasPlana);
    const double suelo = double(reloj.nsecsElapsed()) / 1000.0;
    reloj.restart();
    const double nuestra = lecturaNuestra(libro, celdasNuestra);
    const double medido = double(reloj.nsecsElapsed()) / 1000.0;
    std::printf("%d rows, %ld cells (plain %ld, check %.0f / %.0f)\n", filas, celdasNuestra, celdasPlana, nuestra, plana);
    shopdata::report("workbook read, SheetReader (total)", medido, suelo, 1.0);
    return celdasNuestra == celdasPlana && nuestra == plana ? 0 : 1;
}
