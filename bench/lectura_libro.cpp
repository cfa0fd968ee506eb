// Reading a workbook of 1,048,576 rows (a full sheet: a code, a description, an amount and a
// quantity a row, the texts shared) through SheetReader as the imports read it, against a plain
// streaming reader doing the same work: libzip and expat, the shared texts held once as UTF-8,
// each row's cells collected (the column from the reference, a shared text's bytes or the number)
// and handed on a row at a time; both hand each cell to the same caller. The reader does more in
// expat's handlers (the bounds of a hostile workbook, each cell's place, type and style checked,
// the parse paused at each row). Rounds take turns; each side's processor time (the machine is
// shared), the ratio of each round, the median and the worst. Goal: a median of 1.1 at most.
// Measured (Release, 8 cores shared with test runs, load 12-17; 7 rounds): 1.18 1.33 1.21 1.04
// 1.11 1.10 1.14, median 1.14, worst 1.33; best of each 2.40 s against 2.13 s. Another run
// (load 18-20, 9 rounds): 0.83 0.70 0.74 0.92 0.96 0.96 1.49 1.56 1.24, median 0.96, worst 1.56:
// on a machine this loaded the time of a round swings more than the gap between the two.
// Instructions, which no other process changes (valgrind --tool=callgrind
// --toggle-collect='*medidaSuelo*', then '*medidaPropia*', bench_lectura_libro 100000 1):
// floor 3.070e9, reader 3.329e9, 1.08 (3.338e9, 1.09, before rows and numbers were read without
// the slow path's strings and calls). Expat, zlib and from_chars cost the same on both sides; the
// rest is the handlers, ours 0.38e9 against the floor's 0.14e9. Ours, per 100,000 rows: the sheet's
// element starts 0.084e9 (each name taken without its prefix, its attributes counted and looked
// at for prefixes and namespace declarations, the depth kept, then the cell's state), a cell's
// start 0.056e9 (its reference checked against its row and column), its end 0.051e9, the
// element ends 0.045e9, text 0.028e9, rows 0.012e9; the shared texts 0.087e9 (the same checks
// on each <si> and <t>, then the text held); the rows handed on 0.014e9. The floor checks none
// of this: the 0.24e9 between them is about 75 instructions for each of the 3.2 million events.
// Time (Release, load 13-16, 7 rounds): 1.31 1.25 0.78 1.08 1.05 1.11 1.00, median 1.08,
// worst 1.31; best of each 2.32 s against 2.18 s.
// Again (16 Dec 2026, load about 15, 5 rounds): 1.04 0.98 1.02 1.10 0.93, median 1.02, worst 1.10.
// Two runs one after the other (16 Dec 2026, load 16-19, 5 rounds each, the default size): 1.08
// 0.85 1.37 1.29 1.07, median 1.08, worst 1.37 (best of each 1.07); then 1.40 1.61 1.18 0.83 1.07,
// median 1.18, worst 1.61 (best of each 1.04). The median is within its goal in one run of two at
// this load: a round's ratio swings from 0.83 to 1.61 with the load while the best of each side
// stays within 1.07, so the goal is not yet held in every run at load 16-19.
// Last measured (16 Dec 2026, Release, 8 cores shared with other helpers' builds, benches and
// tests, two runs of 5 rounds of the default size): at load 20-21, 1.23 1.41 1.17 1.18 1.28, median
// 1.23, worst 1.41 (best of each 3.01 s against 2.37 s); at load 28-30, 1.08 1.21 0.99 1.39 1.07,
// median 1.08, worst 1.39 (best of each 1.07). Within the goal in one run of two at these loads;
// nothing of the reader changed since the runs above: the gap is the handlers' checks named above,
// for which no cheaper form has been found yet.
// Latest runs (16-17 Dec 2026, Release, pinned to a core the other helpers' builds and tests left
// free): at load 8-10 on the others, 5 rounds: 1.19 1.13 1.14 1.07 1.13, median 1.13, worst 1.19
// (best of each 1.08): above its goal; at load 20-22, 9 rounds: 1.18 1.06 1.09 1.16 1.17 1.04 0.79
// 1.09 1.02, median 1.09, worst 1.18 (best of each 1.04): within it; again at load 21, 9 rounds:
// 1.13 1.12 1.10 1.09 1.06 1.05 1.20 1.11 1.04, median 1.10, worst 1.20 (best of each 1.09): at its
// line. Callgrind again (100,000 rows, this build): floor 3.091e9 instructions, reader 3.330e9,
// 1.08: expat, zlib and the unpacking cost about the same on both sides; the 0.24e9 between them is
// in the handlers, as above (the sheet's element starts 0.085e9, cells' starts 0.056e9 and ends
// 0.052e9, the element ends 0.045e9, the shared texts' handlers 0.087e9). The median sits at its
// line, above it in one run of three: no cheaper form of those checks found yet.
// Last measured (17 Dec 2026, Release, pinned to cores 6-7, the other helpers' builds and tests on
// the other six): rounds of one pair each, alternating which side went first (load 24-26): 1.12
// 0.83 1.16 0.85 1.13, median 1.12: the ratio followed the order, not the reader, so each round now
// reads both sides twice in mirrored order (above). So (load 27-30, 5 rounds): 1.03 1.13 1.13 1.09
// 1.06, median 1.09, worst 1.13; (load 30, 7 rounds): 1.15 1.15 1.44 1.12 1.09 0.93 1.05, median
// 1.12, worst 1.44. Within the goal in one run of two at load 27-30; not shown held at load 8.
// Callgrind (100,000 rows, one round) again: floor 3.073e9 instructions, reader 3.330e9, 1.084;
// expat, zlib, from_chars and the copies cost the same on both sides; the reader's handlers
// 0.38e9 against the floor's 0.13e9: the sheet's element starts 0.085e9 (about 94 instructions
// each: the bounds and prefixes of ByteXml, then the cell's state), a cell's start 0.056e9 (its
// reference against its row and column, its type and style), its end 0.052e9 (the shared text's
// index checked, the cell's length, date and type marks), the element ends 0.045e9, the shared
// texts' handlers 0.087e9. No check dropped; no cheaper form of them found in this pass.
// Run of 17 Dec 2026 (Release, pinned to core 6 alone, the other helpers' builds and tests on cores 0-5, load
// 16-24; the default size): three runs of 5 rounds: 0.86 1.03 1.01 1.14 1.13, median 1.03, worst 1.14 (best
// of each 1.08); 1.15 1.10 1.09 1.10 1.13, median 1.10, worst 1.15; 1.13 1.16 1.08 1.11 1.10, median 1.11,
// worst 1.16. A fourth, from this build (load 12, tests on cores 0-5): 1.10 1.10 1.13 1.09 1.09, median 1.10,
// worst 1.13 (best of each 1.11). The median within 1.10 in three runs of four, the other 0.01 above: the
// reader's 1.08 times the floor's instructions (its handlers' checks above) leaves no room for the load's
// swing; not held in every run.
// At low load (17 Dec 2026, pinned to core 7, load 2-3; the default size): median 1.10, worst 1.12,
// best of each 1.10: at the goal's edge; at load 7-8: median 1.13, worst 1.14 (best 1.17).
// Run of 17 Dec 2026, late morning (Release, pinned to core 7, other helpers' builds and tests on the
// other cores; the default size, 5 rounds a run). Before, main's build at load 9-17 (this helper's
// build running beside it in the first three): medians 1.11, 1.26, 1.12, 1.17, 1.12, worst 1.24-1.58.
// After the cells' rare cases (messages, the slow number reading) left the two functions every cell
// runs, at load 9.4-10.4: medians 1.10, 1.08, 1.08, 1.13, 1.14, worst 1.13-1.22: within 1.10 in three
// runs of five. Callgrind of 20,000 rows, one round: floor 1,226.1 million instructions, the reader
// 1,324.1 million before (1.080), 1,320.9 million after (1.077). Every handler compiles tight (about
// 94 instructions an element start with its bounds and prefixes, 139 a cell's start with its
// reference, 129 its end); expat and zlib cost the same on both sides and the reader's own code is
// the checks named above, none of which can go. So the goal is held in some runs and not others at
// this load: the reader's 8 % more instructions leave no room for the load's swing.
// After the merge (17 Dec 2026, pinned to core 7, load 1.0, the machine otherwise idle; three runs):
// medians 1.11, 1.13, 1.19, worst 1.14-1.36: not within 1.10; the goal is not met.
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
