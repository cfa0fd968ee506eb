// Reading a workbook of 1,048,576 rows (a full sheet: a code, a description, an amount and a
// quantity a row, the texts shared) through SheetReader as the imports read it, against a plain
// streaming reader doing the same work by hand: libzip and expat, the shared texts read whole and
// held once as UTF-8, then the sheet streamed, each row's cells collected (the column from the
// reference, a shared text's bytes or the number) and handed on, the parse paused at each row's
// end; both hand each cell to the same caller. The reader does more in expat's handlers: the
// bounds of a hostile workbook, each element's prefixes and namespace declarations, each cell's
// reference against its row and column, its type and style, the shared text's index.
// Each round: the openings (the shared texts) in the order floor, reader, reader, floor or the
// reverse, a side's the mean of its two; then the rows side by side, a slice of 1,024 of one and
// of the other in turns, each slice in processor time. The round's ratio is of the
// two sides' opening and rows added; each round prints both parts. Goal: a median of 1.10 at most.
// Instructions (valgrind --tool=callgrind --toggle-collect='*medidaSuelo*', then '*medidaPropia*',
// bench_lectura_libro 100000 1 --entera: one whole reading of each): floor 3.075e9, reader
// 3.257e9, 1.059 (1.078 before most elements took the short way into the handlers). Expat, zlib
// and the copies cost the same on both sides; the rest is the reader's own code, 0.31e9 a reading
// against the floor's 0.12e9: the cell's reference against its row, its type and style, the shared
// index, each element's name and attributes looked at for prefixes and bounds.
// Runs (17 Dec 2026, Release, pinned to core 7; the default size, 9 rounds a run): load 1.4-4.1,
// median 1.08 (rounds 1.02-1.16; rows 1.05-1.09 in every round, openings 0.78-1.52); with the full
// test suite on the other seven cores, load 3.5-7.6, medians 1.07 and 1.07 (rounds 1.04-1.15; rows
// 1.06-1.13, openings 0.88-1.38). Five rounds a run the same afternoon, load 1.6-6.3: medians 1.11, 1.05, 1.06
// (rows 1.06-1.09). The openings, one call of about a second each, take the machine's bursts as
// they come; the rows, in slices, do not. Read whole one after the other, as before, the same
// build's rounds swung 0.76-1.29 in one run at load 2-3.
// Usage: bench_lectura_libro [rows] [rounds] [--entera]
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <expat.h>
#include <zip.h>

#include "platform/spreadsheet.h"
#include "shop_data.h"

namespace {

// What the caller does with a cell: the same for both readers.
struct Uso {
    double suma = 0;
    long celdas = 0;
    void celda(bool texto, qsizetype bytes, double numero)
    {
        ++celdas;
        suma += texto ? double(bytes) : numero;
    }
};

struct CeldaPlana {
    int columna = 0;
    bool texto = false;
    double numero = 0;
    QByteArrayView bytes;
};

// The plain reader (libzip and expat): the shared texts read whole and held once as UTF-8, then
// the sheet streamed, each row's cells collected as the sheet gives them (the column from the
// reference, a shared text's bytes or the number) and handed on, the parse paused at each row's
// end as the reader's is.
class LecturaPlana {
public:
    explicit LecturaPlana(const QString& libro)
    {
        int err = 0;
        m_zip = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &err);
        if (!m_zip)
            shopdata::die(QStringLiteral("no se pudo abrir el libro"));
        abre("xl/sharedStrings.xml", &LecturaPlana::abreTexto, &LecturaPlana::cierraTexto);
        while (trozo()) {
        }
        cierra();
        abre("xl/worksheets/sheet1.xml", &LecturaPlana::abreHoja, &LecturaPlana::cierraHoja);
    }
    ~LecturaPlana()
    {
        cierra();
        zip_discard(m_zip);
    }
    LecturaPlana(const LecturaPlana&) = delete;
    LecturaPlana& operator=(const LecturaPlana&) = delete;

    // The next row handed on to `uso`: false once the sheet has no more.
    bool fila(Uso& uso)
    {
        m_uso = &uso;
        m_filaLista = false;
        while (!m_filaLista && trozo()) {
        }
        return m_filaLista;
    }

private:
    void abre(const char* parte, XML_StartElementHandler abreElemento, XML_EndElementHandler cierraElemento)
    {
        m_archivo = zip_fopen(m_zip, parte, 0);
        if (!m_archivo)
            shopdata::die(QStringLiteral("falta una parte del libro"));
        m_parser = XML_ParserCreate(nullptr);
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(m_parser, abreElemento, cierraElemento);
        XML_SetCharacterDataHandler(m_parser, &LecturaPlana::texto);
        m_suspendido = m_final = false;
    }
    void cierra()
    {
        if (m_parser)
            XML_ParserFree(m_parser);
        if (m_archivo)
            zip_fclose(m_archivo);
        m_parser = nullptr;
        m_archivo = nullptr;
    }
    // One more step of the parse: false once the part has ended.
    bool trozo()
    {
        XML_Status estado;
        if (m_suspendido) {
            estado = XML_ResumeParser(m_parser);
        } else {
            if (m_final)
                return false;
            void* buffer = XML_GetBuffer(m_parser, 1 << 18);
            const zip_int64_t n = zip_fread(m_archivo, buffer, 1 << 18);
            if (n < 0)
                shopdata::die(QStringLiteral("parte dañada"));
            m_final = n == 0;
            estado = XML_ParseBuffer(m_parser, int(n), m_final);
        }
        if (estado == XML_STATUS_ERROR)
            shopdata::die(QStringLiteral("parte dañada"));
        m_suspendido = estado == XML_STATUS_SUSPENDED;
        return true;
    }
    static void texto(void* d, const char* s, int n)
    {
        auto* l = static_cast<LecturaPlana*>(d);
        if (l->m_enValor)
            l->m_valor.append(s, size_t(n));
    }
    static void abreTexto(void* d, const char* nombre, const char**)
    {
        if (std::strcmp(nombre, "t") == 0)
            static_cast<LecturaPlana*>(d)->m_enValor = true;
    }
    static void cierraTexto(void* d, const char* nombre)
    {
        auto* l = static_cast<LecturaPlana*>(d);
        if (std::strcmp(nombre, "t") == 0) {
            l->m_enValor = false;
            l->m_textos += l->m_valor;
            l->m_valor.clear();
            l->m_inicios.push_back(qsizetype(l->m_textos.size()));
        }
    }
    static void abreHoja(void* d, const char* nombre, const char** atributos)
    {
        auto* l = static_cast<LecturaPlana*>(d);
        if (std::strcmp(nombre, "c") == 0) {
            l->m_compartido = false;
            for (int i = 0; atributos[i]; i += 2) {
                if (std::strcmp(atributos[i], "t") == 0) {
                    l->m_compartido = std::strcmp(atributos[i + 1], "s") == 0;
                } else if (std::strcmp(atributos[i], "r") == 0) {
                    l->m_columna = 0;
                    for (const char* c = atributos[i + 1]; *c >= 'A' && *c <= 'Z'; ++c)
                        l->m_columna = l->m_columna * 26 + (*c - 'A' + 1);
                }
            }
        } else if (std::strcmp(nombre, "v") == 0) {
            l->m_enValor = true;
            l->m_valor.clear();
        }
    }
    static void cierraHoja(void* d, const char* nombre)
    {
        auto* l = static_cast<LecturaPlana*>(d);
        if (std::strcmp(nombre, "row") == 0) {
            for (const CeldaPlana& c : l->m_fila)
                l->m_uso->celda(c.texto, c.bytes.size(), c.numero);
            l->m_fila.clear();
            l->m_filaLista = true;
            XML_StopParser(l->m_parser, XML_TRUE);
            return;
        }
        if (std::strcmp(nombre, "v") != 0)
            return;
        l->m_enValor = false;
        CeldaPlana& c = l->m_fila.emplace_back();
        c.columna = l->m_columna;
        const char* fin = l->m_valor.data() + l->m_valor.size();
        if (l->m_compartido) {
            size_t i = 0;
            std::from_chars(l->m_valor.data(), fin, i);
            if (i + 1 >= l->m_inicios.size())
                shopdata::die(QStringLiteral("texto compartido que no hay"));
            c.texto = true;
            c.bytes = QByteArrayView(l->m_textos.data() + l->m_inicios[i], l->m_inicios[i + 1] - l->m_inicios[i]);
        } else {
            std::from_chars(l->m_valor.data(), fin, c.numero);
        }
    }

    zip_t* m_zip = nullptr;
    zip_file_t* m_archivo = nullptr;
    XML_Parser m_parser = nullptr;
    bool m_suspendido = false;
    bool m_final = false;
    std::string m_textos;                 // the shared texts, one after another
    std::vector<qsizetype> m_inicios {0};   // where each starts, and where the last ends
    std::vector<CeldaPlana> m_fila;
    std::string m_valor;
    bool m_enValor = false;
    bool m_compartido = false;
    int m_columna = 0;
    bool m_filaLista = false;
    Uso* m_uso = nullptr;
};

// The reader as the imports use it.
class LecturaNuestra {
public:
    explicit LecturaNuestra(const QString& libro)
        : m_hoja(libro)
    {
    }
    bool fila(Uso& uso)
    {
        if (!m_hoja.next(m_fila)) {
            if (!m_hoja.error().isEmpty())
                shopdata::die(m_hoja.error());
            return false;
        }
        for (const platform::SheetCell& c : m_fila.cells) {
            const bool texto = c.value.isText();
            uso.celda(texto, texto ? c.value.utf8().size() : 0, texto ? 0 : c.value.toDouble());
        }
        return true;
    }

private:
    platform::SheetReader m_hoja;
    platform::SheetRowCells m_fila;
};

// One side's reading: its opening (the shared texts), then its rows a slice at a time.
template <class Lectura>
struct Lado {
    std::optional<Lectura> lectura;
    Uso uso;
    double us = 0;
    bool acabado = false;
    void abre(const QString& libro)
    {
        const double desde = shopdata::cpuMicros();
        lectura.emplace(libro);
        us += shopdata::cpuMicros() - desde;
    }
    void rebanada(int filas)
    {
        const double desde = shopdata::cpuMicros();
        for (int i = 0; i < filas && !acabado; ++i)
            acabado = !lectura->fila(uso);
        us += shopdata::cpuMicros() - desde;
    }
    // Let go: timed with the rest of its reading unless `contado` is false.
    void cierra(bool contado = true)
    {
        const double desde = shopdata::cpuMicros();
        lectura.reset();
        if (contado)
            us += shopdata::cpuMicros() - desde;
    }
};

// Each side alone, under a name of its own: callgrind --toggle-collect counts its instructions.
template <class Lectura>
[[gnu::noinline]] double leeEntera(const QString& libro, long& celdas)
{
    Lado<Lectura> lado;
    lado.abre(libro);
    while (!lado.acabado)
        lado.rebanada(1 << 20);
    lado.cierra();
    celdas = lado.uso.celdas;
    return lado.uso.suma;
}

[[gnu::noinline]] double medidaSuelo(const QString& libro, long& celdas)
{
    return leeEntera<LecturaPlana>(libro, celdas);
}

[[gnu::noinline]] double medidaPropia(const QString& libro, long& celdas)
{
    return leeEntera<LecturaNuestra>(libro, celdas);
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

    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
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
    // Callgrind's runs: each side read whole, once.
    if (argc > 3 && std::strcmp(argv[3], "--entera") == 0) {
        long celdasPlana = 0, celdasNuestra = 0;
        const double plana = medidaSuelo(libro, celdasPlana);
        const double nuestra = medidaPropia(libro, celdasNuestra);
        return celdasNuestra == celdasPlana && nuestra == plana ? 0 : 1;
    }
    long celdasPlana = 0, celdasNuestra = 0;
    double plana = 0, nuestra = 0, suelo = -1, medido = -1;
    std::vector<double> cocientes;
    for (int v = 0; v < vueltas; ++v) {
        // Each side opens the workbook twice (its shared texts read whole), in the order floor,
        // reader, reader, floor, the reverse in every other round; the first opened is let go,
        // untimed. A side's opening is the mean of its two. Then both read their rows side by
        // side, a slice of kRebanada rows of one and then of the other, each slice timed in
        // processor time: a burst of load on the machine falls on both alike, where a
        // whole reading of each (3 s) took such bursts on one side only (rounds then read 0.76 to
        // 1.29 in one run at load 2-3).
        constexpr int kRebanada = 1024;
        Lado<LecturaPlana> plano, planoSuelto;
        Lado<LecturaNuestra> propio, propioSuelto;
        const bool propioFuera = v % 2 == 0;   // the reader's openings first and last
        if (propioFuera) {
            propioSuelto.abre(libro), propioSuelto.cierra(false);
            planoSuelto.abre(libro), planoSuelto.cierra(false);
            plano.abre(libro), propio.abre(libro);
        } else {
            planoSuelto.abre(libro), planoSuelto.cierra(false);
            propioSuelto.abre(libro), propioSuelto.cierra(false);
            propio.abre(libro), plano.abre(libro);
        }
        const double abrePropio = (propio.us + propioSuelto.us) / 2;
        const double abrePlano = (plano.us + planoSuelto.us) / 2;
        propio.us = plano.us = 0;
        while (!plano.acabado || !propio.acabado) {
            if (propioFuera)
                propio.rebanada(kRebanada), plano.rebanada(kRebanada);
            else
                plano.rebanada(kRebanada), propio.rebanada(kRebanada);
        }
        propio.cierra();
        plano.cierra();
        celdasPlana = plano.uso.celdas;
        celdasNuestra = propio.uso.celdas;
        plana = plano.uso.suma;
        nuestra = propio.uso.suma;
        const double tomado = abrePropio + propio.us, tomadoPlano = abrePlano + plano.us;
        std::printf("round %d: opening %.0f ms against %.0f (%.2f), rows %.0f ms against %.0f (%.2f): %.2f\n", v + 1,
                    abrePropio / 1000, abrePlano / 1000, abrePropio / abrePlano, propio.us / 1000, plano.us / 1000,
                    propio.us / plano.us, tomado / tomadoPlano);
        medido = medido < 0 ? tomado : std::min(medido, tomado);
        suelo = suelo < 0 ? tomadoPlano : std::min(suelo, tomadoPlano);
        cocientes.push_back(tomado / tomadoPlano);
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
