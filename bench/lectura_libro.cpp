// Reading a workbook of 1,048,576 rows (a full sheet: a code, a description, an amount and a
// quantity a row, the texts shared) through SheetReader as the imports read it, against a plain
// streaming reader doing the same work by hand: libzip and expat, the shared texts held once as
// UTF-8, each row's cells collected (the column from the reference, a shared text's bytes or the
// number) and handed on a row at a time; both hand each cell to the same caller. The reader does
// more in expat's handlers: the bounds of a hostile workbook, each element's prefixes and
// namespace declarations, each cell's reference against its row and column, its type and style,
// the shared text's index; and it pauses the parse after each row to hand it on. Each round reads
// floor, reader, reader, floor (the reverse in every other round: whichever side read second in a
// round of one pair ran about a sixth slower); its ratio is of each side's processor time, its two
// readings added. Goal: a median of 1.10 at most.
// Instructions (valgrind --tool=callgrind --toggle-collect='*medidaSuelo*', then '*medidaPropia*',
// bench_lectura_libro 100000 1): floor 6.16e9, reader 6.63e9, 1.08 (6.66e9 before an element's end
// took its name without the prefix from its start, not scanning it again). Expat (whose count
// moves by 0.5 % from run to run), zlib and the copies cost the same on both sides; the
// difference is the reader's own code, 0.75e9 against the floor's 0.24e9: about 60 instructions
// for each of its 40 or so events a row, compiled tight, each a check that stays.
// Memory (the same run, --cache-sim=yes --LL=4194304,16,64: a last level smaller than these tables,
// as a full sheet's outgrow the machine's 32 MB shared by eight cores): last-level read misses floor
// 126,000, reader 18,500 (161,000 when a shared text's length was read from its first bytes, which
// touched every text; it now comes from where the next text starts, as the floor's does); first-level
// misses floor 4.6 million, reader 3.6 million. Pausing at each row costs little: the floor paused
// the same way read 0.99 of itself (31 rounds of 100,000 rows).
// Runs (17 Dec 2026, Release, pinned to core 7, the other helpers' builds, benches and tests on the
// machine; the default size, 5 rounds a run; main's build and this one taking turns, load 1.5-14):
// main's build, medians 1.04 1.12 1.15 1.06 1.15 1.18 0.97 1.11 1.11 1.15 1.11 1.15 (worst
// 1.12-1.43); with the shared texts' lengths alone, 1.03 1.08 1.36 1.03 1.22 1.19 1.10 1.15 (worst
// 1.19-1.56); this build, 1.14 1.11 1.13 1.17 (worst 1.14-1.25). The floor read against itself the
// same way (load 4-7): medians 1.00 and 0.95, worst 1.03 and 0.97: a run is good to about 5 %.
// The goal is not held, before or after: the median sits at 1.10-1.15 in most runs. The reader's 8 %
// more instructions leave 2 % for that 5 %, and its rounds swing further with the load (0.9-1.5)
// than the floor's own; the two changes above cut its misses and 2 % of its own instructions but
// move no median by more than a run's swing. Where the rest of the swing comes from is not found:
// neither the instructions, nor the simulated misses, nor the pause at each row explain it.
// After the merge (main, core 7, 5 rounds a run): load 5-6, median 1.07 (worst 1.24); load 1.6-2.0,
// medians 1.08 and 1.25 (worst 1.21 and 1.58): held in two runs of three.
// Usage: bench_lectura_libro [rows] [rounds]
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <expat.h>
#include <zip.h>

#include "platform/spreadsheet.h"
#include "shop_data.h"

namespace {

// A zip entry streamed through expat: `datos` given to its handlers.
void parteExpat(zip_t* zip, const char* nombre, void* datos, XML_StartElementHandler abre, XML_EndElementHandler cierra,
                XML_CharacterDataHandler texto)
{
    zip_file_t* f = zip_fopen(zip, nombre, 0);
    if (!f)
        shopdata::die(QStringLiteral("falta una parte del libro"));
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, datos);
    XML_SetElementHandler(p, abre, cierra);
    XML_SetCharacterDataHandler(p, texto);
    for (;;) {
        void* trozo = XML_GetBuffer(p, 1 << 18);
        const zip_int64_t n = zip_fread(f, trozo, 1 << 18);
        if (n < 0 || XML_ParseBuffer(p, int(n), n == 0) != XML_STATUS_OK)
            shopdata::die(QStringLiteral("parte dañada"));
        if (n == 0)
            break;
    }
    XML_ParserFree(p);
    zip_fclose(f);
}

// The plain reader (libzip and expat, each part streamed): the shared texts held once as UTF-8,
// then each row's cells collected as the sheet gives them (the column from the reference, a
// shared text's bytes or the number) and handed on, as the reader hands on each row.
struct CeldaPlana {
    int columna = 0;
    bool texto = false;
    double numero = 0;
    QByteArrayView bytes;
};

struct LecturaPlana {
    std::string textos;                 // the shared texts, one after another
    std::vector<qsizetype> inicios {0};   // where each starts, and where the last ends
    std::vector<CeldaPlana> fila;
    std::string valor;
    bool enValor = false;
    bool compartido = false;
    int columna = 0;
    double suma = 0;
    long celdas = 0;
};

// What the caller does with a row: the same for both readers.
inline void usaCelda(LecturaPlana& l, bool texto, qsizetype bytes, double numero)
{
    ++l.celdas;
    l.suma += texto ? double(bytes) : numero;
}

double lecturaPlana(const QString& libro, long& celdas)
{
    int err = 0;
    zip_t* zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
    if (!zip)
        shopdata::die(QStringLiteral("no se pudo abrir el libro"));
    LecturaPlana l;
    const auto texto = [](void* d, const char* s, int n) {
        auto* l = static_cast<LecturaPlana*>(d);
        if (l->enValor)
            l->valor.append(s, size_t(n));
    };
    parteExpat(
        zip, "xl/sharedStrings.xml", &l,
        [](void* d, const char* nombre, const char**) {
            auto* l = static_cast<LecturaPlana*>(d);
            if (std::strcmp(nombre, "t") == 0)
                l->enValor = true;
        },
        [](void* d, const char* nombre) {
            auto* l = static_cast<LecturaPlana*>(d);
            if (std::strcmp(nombre, "t") == 0) {
                l->enValor = false;
                l->textos += l->valor;
                l->valor.clear();
                l->inicios.push_back(qsizetype(l->textos.size()));
            }
        },
        texto);
    parteExpat(
        zip, "xl/worksheets/sheet1.xml", &l,
        [](void* d, const char* nombre, const char** atributos) {
            auto* l = static_cast<LecturaPlana*>(d);
            if (std::strcmp(nombre, "c") == 0) {
                l->compartido = false;
                for (int i = 0; atributos[i]; i += 2) {
                    if (std::strcmp(atributos[i], "t") == 0) {
                        l->compartido = std::strcmp(atributos[i + 1], "s") == 0;
                    } else if (std::strcmp(atributos[i], "r") == 0) {
                        l->columna = 0;
                        for (const char* c = atributos[i + 1]; *c >= 'A' && *c <= 'Z'; ++c)
                            l->columna = l->columna * 26 + (*c - 'A' + 1);
                    }
                }
            } else if (std::strcmp(nombre, "v") == 0) {
                l->enValor = true;
                l->valor.clear();
            }
        },
        [](void* d, const char* nombre) {
            auto* l = static_cast<LecturaPlana*>(d);
            if (std::strcmp(nombre, "row") == 0) {
                for (const CeldaPlana& c : l->fila)
                    usaCelda(*l, c.texto, c.bytes.size(), c.numero);
                l->fila.clear();
                return;
            }
            if (std::strcmp(nombre, "v") != 0)
                return;
            l->enValor = false;
            CeldaPlana& c = l->fila.emplace_back();
            c.columna = l->columna;
            const char* fin = l->valor.data() + l->valor.size();
            if (l->compartido) {
                size_t i = 0;
                std::from_chars(l->valor.data(), fin, i);
                if (i + 1 >= l->inicios.size())
                    shopdata::die(QStringLiteral("texto compartido que no hay"));
                c.texto = true;
                c.bytes = QByteArrayView(l->textos.data() + l->inicios[i], l->inicios[i + 1] - l->inicios[i]);
            } else {
                std::from_chars(l->valor.data(), fin, c.numero);
            }
        },
        texto);
    zip_discard(zip);
    celdas = l.celdas;
    return l.suma;
}

double lecturaNuestra(const QString& libro, long& celdas)
{
    platform::SheetReader hoja(libro);
    platform::SheetRowCells fila;
    LecturaPlana l;
    while (hoja.next(fila))
        for (const platform::SheetCell& c : fila.cells) {
            const bool texto = c.value.isText();
            usaCelda(l, texto, texto ? c.value.utf8().size() : 0, texto ? 0 : c.value.toDouble());
        }
    if (!hoja.error().isEmpty())
        shopdata::die(hoja.error());
    celdas = l.celdas;
    return l.suma;
}

// Each reading alone, under a name of its own: callgrind --toggle-collect counts its instructions.
[[gnu::noinline]] double medidaSuelo(const QString& libro, long& celdas)
{
    return lecturaPlana(libro, celdas);
}

[[gnu::noinline]] double medidaPropia(const QString& libro, long& celdas)
{
    return lecturaNuestra(libro, celdas);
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

    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QElapsedTimer reloj;
    reloj.start();
    // The unpacking alone, for scale.
    {
        int err = 0;
        zip_t* zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
        if (!zip)
            shopdata::die(QStringLiteral("no se pudo abrir el libro"));
        qint64 bytes[2] = {0, 0};
        int i = 0;
        for (const char* parte : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
            zip_file_t* f = zip_fopen(zip, parte, 0);
            static char trozo[1 << 16];
            zip_int64_t n;
            while (f && (n = zip_fread(f, trozo, sizeof trozo)) > 0)
                bytes[i] += n;
            if (f)
                zip_fclose(f);
            ++i;
        }
        zip_discard(zip);
        std::printf("unpacking alone: shared texts %lld bytes, sheet %lld bytes, %.2f us\n", static_cast<long long>(bytes[0]),
                    static_cast<long long>(bytes[1]), double(reloj.nsecsElapsed()) / 1000.0);
    }
    long celdasPlana = 0, celdasNuestra = 0;
    double plana = 0, nuestra = 0, suelo = -1, medido = -1;
    std::vector<double> cocientes;
    for (int v = 0; v < vueltas; ++v) {
        // Each round reads floor, reader, reader, floor (the reverse in every other round), so
        // that each side is as often first as second: whichever read second in a round of one
        // pair ran about a sixth slower, which a single order put on one side (a run of five such
        // rounds at load 24-26 read 1.12 1.16 1.13 with the floor first, 0.83 0.85 after it). The
        // round's ratio is of each side's two readings added.
        double us[2] = {0, 0};
        for (int lado = 0; lado < 4; ++lado) {
            const bool propio = (lado == 1 || lado == 2) == (v % 2 == 0);
            const double desde = shopdata::cpuMicros();
            if (propio) {
                celdasNuestra = 0;
                nuestra = medidaPropia(libro, celdasNuestra);
            } else {
                celdasPlana = 0;
                plana = medidaSuelo(libro, celdasPlana);
            }
            const double tomado = shopdata::cpuMicros() - desde;
            us[propio] += tomado;
            if (propio)
                medido = medido < 0 ? tomado : std::min(medido, tomado);
            else
                suelo = suelo < 0 ? tomado : std::min(suelo, tomado);
        }
        cocientes.push_back(us[1] / us[0]);
    }
    std::printf("%d rows, %ld cells (plain %ld, check %.0f / %.0f)\n", filas, celdasNuestra, celdasPlana, nuestra, plana);
    std::printf("ratio by round:");
    for (double c : cocientes)
        std::printf(" %.2f", c);
    std::vector<double> orden = cocientes;
    std::sort(orden.begin(), orden.end());
    const size_t n = orden.size();
    const double mediana = n % 2 ? orden[n / 2] : (orden[n / 2 - 1] + orden[n / 2]) / 2;
    std::printf("\nratio median %.2f, worst %.2f (goal: median <= 1.10)\n", mediana, orden.back());
    shopdata::report("workbook read, SheetReader (best)", medido, suelo, 1.1);
    return celdasNuestra == celdasPlana && nuestra == plana ? 0 : 1;
}
