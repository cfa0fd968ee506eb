// Hostile workbooks into both imports (the article import and the import tool), each run in a
// process of its own under a memory limit: each ends with a clear Spanish message and either
// every row or none.
#include "masters/arts_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <zip.h>

#include "common/child_process.h"
#include "foundation/globales.h"
#include "importer/Importacion.h"
#include "importer/Rorozuz.h"
#include "masters/ImpVen.h"
#include "platform/messages.h"
#include "platform/spreadsheet.h"

namespace {

// The parent test passes these three to the child process: the data folder, the index of the case
// in casosHostiles, and "articulos" for the article import or another word for the import tool.
const char* const kCarpetaHostil = "VENDARO_HOSTIL_CARPETA";
const char* const kCasoHostil = "VENDARO_HOSTIL_CASO";
const char* const kImportacionHostil = "VENDARO_HOSTIL_IMPORTACION";
// What the import may add to the address space of its process.
constexpr qint64 kMemoriaImportacion = qint64(200) << 20;
// 2^20, the last row number a sheet can hold; row 1048577 is refused as damage further down.
constexpr int kFilasHojaEntera = 1048576;
// An import still running after this long is taken as hung (each prints how long it took).
constexpr int kSegundosImportacion = 300;

// The bytes of a part, a piece at a time: false once there are no more.
using Trozos = std::function<bool(QByteArray&)>;

struct ParteLibro {
    const char* nombre;
    std::function<Trozos()> trozos;   // from the start each time the zip reads the part
};

// The whole part in one piece, then false. The flag lives inside the returned closure, so reading
// the part again needs a new closure from the part's factory, not this one once more.
Trozos deUnaVez(const QByteArray& bytes)
{
    return [bytes, dado = false](QByteArray& trozo) mutable {
        if (dado)
            return false;
        trozo = bytes;
        dado = true;
        return true;
    };
}

// A zip source that takes its bytes from a part's pieces, so that a part of any size is written
// without being held.
struct FuenteTrozos {
    // Kept beside the generator because a used generator cannot go back: opening the source calls
    // this for a new one.
    std::function<Trozos()> crea;
    Trozos trozos;
    // The piece being handed out; desde is the offset of its first byte not yet copied, so a piece
    // can span several reads.
    QByteArray pendiente;
    qsizetype desde = 0;
    zip_error_t error {};
};

// The callback libzip drives, with the FuenteTrozos as its state. A normal part goes through open,
// reads until one returns 0, and close; free comes once libzip has finished with the source.
zip_int64_t leeFuenteTrozos(void* datos, void* destino, zip_uint64_t largo, zip_source_cmd_t orden)
{
    auto* f = static_cast<FuenteTrozos*>(datos);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        // Starts the part over and drops what was left of an earlier reading, otherwise a second
        // opening would go on from the middle.
        f->trozos = f->crea();
        f->pendiente.clear();
        f->desde = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t hecho = 0;
        auto* salida = static_cast<char*>(destino);
        // Fills the buffer across as many pieces as it takes. The count falls short of largo only
        // when the generator has ended, and a later read then returns 0, which libzip takes as the
        // end of the part.
        while (hecho < largo) {
            if (f->desde >= f->pendiente.size()) {
                // The piece must be handed over empty: hojaDeFilas appends its rows to whatever it
                // receives, so old bytes would be written twice.
                f->pendiente.clear();
                f->desde = 0;
                if (!f->trozos(f->pendiente))
                    break;
                // Goes round again and does not copy yet, because a generator may return true with
                // an empty piece.
                continue;
            }
            // The smaller of the room left and the bytes left: with 100 bytes of room and a piece
            // of 250, it copies 100 and leaves desde at 100 for the next read.
            const auto n = std::min<zip_uint64_t>(largo - hecho, zip_uint64_t(f->pendiente.size() - f->desde));
            std::memcpy(salida + hecho, f->pendiente.constData() + f->desde, n);
            hecho += n;
            f->desde += qsizetype(n);
        }
        return zip_int64_t(hecho);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT:
        // Leaves every field marked as unknown, the size among them, since a generated part has no
        // length until it has been run through. The return value is the size of the structure
        // filled, as libzip expects.
        zip_stat_init(static_cast<zip_stat_t*>(destino));
        return sizeof(zip_stat_t);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&f->error, destino, largo);
    case ZIP_SOURCE_FREE:
        // libzip owns the state from the moment the source is made, so this is where it is
        // released; escribeZip must not delete it.
        delete f;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Seeking is not offered, so the part is read forwards only. The -1 ends the variable
        // argument list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        // Stored in the state so that the ZIP_SOURCE_ERROR branch can give libzip the reason for
        // the -1.
        zip_error_set(&f->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// Writes the parts as a zip at ruta. The ASSERT macros leave only this function, so after a
// failure the caller carries on with the test already marked as failed.
void escribeZip(const QString& ruta, const std::vector<ParteLibro>& partes)
{
    int error = 0;
    // ZIP_TRUNCATE discards the workbook of the case before, which was written under the same
    // name; without it old parts, such as shared texts, could stay in the new one.
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const ParteLibro& parte : partes) {
        // Only the factory is set; the other members take their defaults and are filled when
        // libzip opens the source.
        zip_source_t* fuente = zip_source_function(zip, leeFuenteTrozos, new FuenteTrozos {parte.trozos});
        ASSERT_TRUE(fuente);
        const zip_int64_t indice = zip_file_add(zip, parte.nombre, fuente, ZIP_FL_OVERWRITE);
        ASSERT_GE(indice, 0) << zip_strerror(zip);
        // Level 1 is the quickest deflate. Some parts run to hundreds of megabytes of repeated
        // bytes, which shrink greatly even so.
        zip_set_file_compression(zip, zip_uint64_t(indice), ZIP_CM_DEFLATE, 1);
    }
    // The generators run here, not in the loop above: adding a part only registers its source, and
    // closing reads, compresses and writes it. An error in a part therefore shows up at this line.
    ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

// Has to stay above kCabeceraHoja and kCabeceraTextos, which are built from it at start-up:
// globals in one source file are initialised in the order they are defined.
const QByteArray kEspacio = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// The parts a workbook needs around its sheet. The caller adds xl/worksheets/sheet1.xml, and
// xl/sharedStrings.xml when its cells use shared texts; the relationship to the latter is written
// in either case. Used alone, this gives the workbook without a sheet.
std::vector<ParteLibro> partesFijas()
{
    return {
        {"[Content_Types].xml",
         [] {
             return deUnaVez(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
                 "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                 "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/><Override "
                 "PartName=\"/xl/worksheets/sheet1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>");
         }},
        {"xl/workbook.xml",
         [] {
             return deUnaVez("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + kEspacio
                             + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                               "<sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
         }},
        {"xl/_rels/workbook.xml.rels",
         [] {
             return deUnaVez("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                             "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                             "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                             "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>");
         }},
    };
}

// A sheet of `filas` rows, each given whole (<row>...</row>) by `fila`, with `extra` after them.
ParteLibro hojaDeFilas(int filas, std::function<QByteArray(int)> fila)
{
    return {"xl/worksheets/sheet1.xml", [filas, fila] {
                // siguiente holds the state: 0 before the heading, 1 to filas for the next row,
                // filas + 2 once the closing tags are out. With 2500 rows the pieces are the
                // heading, rows 1 to 1000, 1001 to 2000, and 2001 to 2500 with the closing tags;
                // the fifth call returns false.
                return Trozos([filas, fila, siguiente = 0](QByteArray& trozo) mutable {
                    if (siguiente > filas + 1)
                        return false;
                    if (siguiente == 0)
                        trozo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kEspacio + "><sheetData>";
                    // A thousand rows at a time keeps a sheet of a million rows from being held
                    // whole. The first call adds none, as siguiente is still 0.
                    for (int n = 0; n < 1000 && siguiente >= 1 && siguiente <= filas; ++n)
                        trozo += fila(siguiente++);
                    if (siguiente == 0)
                        siguiente = 1;
                    else if (siguiente > filas) {
                        trozo += "</sheetData></worksheet>";
                        // Skips filas + 1, so the next call passes the test at the top and ends
                        // the part. With no rows at all it works the same: siguiente goes from 0
                        // to 1 to 2.
                        siguiente = filas + 2;
                    }
                    return true;
                });
            }};
}

// t="s" makes the value an index into the shared texts, counted from 0, so the cell reads as a
// text and not as the number written in it.
QByteArray compartido(const char* columna, int fila, qint64 indice)
{
    return "<c r=\"" + QByteArray(columna) + QByteArray::number(fila) + "\" t=\"s\"><v>" + QByteArray::number(indice)
        + "</v></c>";
}
// The text sits in the cell itself. It is not escaped, and one test relies on that to put an
// element inside it.
QByteArray texto(const char* columna, int fila, const QByteArray& t)
{
    return "<c r=\"" + QByteArray(columna) + QByteArray::number(fila) + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
}
// Without a t attribute a cell counts as a number. The digits are written as given, so "NaN" or
// "-INF" can be put where a number belongs.
QByteArray numero(const char* columna, int fila, const QByteArray& n)
{
    return "<c r=\"" + QByteArray(columna) + QByteArray::number(fila) + "\"><v>" + n + "</v></c>";
}
QByteArray error(const char* columna, int fila, const QByteArray& e)
{
    return "<c r=\"" + QByteArray(columna) + QByteArray::number(fila) + "\" t=\"e\"><v>" + e + "</v></c>";
}
// Numbers the row; the cells bring their own row numbers, which must agree with n unless the test
// wants a damaged sheet.
QByteArray fila(int n, const QByteArray& celdas)
{
    return "<row r=\"" + QByteArray::number(n) + "\">" + celdas + "</row>";
}

// A small workbook: its rows as written.
void libroDeFilas(const QString& ruta, const std::vector<QByteArray>& filas)
{
    auto partes = partesFijas();
    // Sheet rows count from 1 and the vector from 0. The rows are captured by copy, since the part
    // may be generated after this lambda's surroundings have moved on.
    partes.push_back(hojaDeFilas(int(filas.size()), [filas](int n) { return fila(n, filas[size_t(n - 1)]); }));
    escribeZip(ruta, partes);
}

// A part that is `inicio`, `trozo` `veces` times over, then `fin`: a zip of a few hundred KB that
// unpacks to as many MB as a hostile workbook needs.
ParteLibro repetida(const char* nombre, const QByteArray& inicio, const QByteArray& trozo, qint64 veces,
                    const QByteArray& fin)
{
    return {nombre, [inicio, trozo, veces, fin] {
                // n is -1 before the opening text, then the copies written so far, and veces + 1
                // once fin has gone out. An empty fin leaves the part cut off after its last copy,
                // which the nested-tag cases use to leave their elements open.
                return Trozos([inicio, trozo, veces, fin, n = qint64(-1)](QByteArray& pieza) mutable {
                    if (n > veces)
                        return false;
                    if (n < 0) {
                        pieza = inicio;
                        n = 0;
                        return true;
                    }
                    // About a megabyte per piece, and at least one copy however long trozo is. For
                    // "<x>" that is 1048576 / 3 + 1 = 349526 copies, so 30 million take 86 pieces,
                    // the last one shorter.
                    const qint64 estas = std::min<qint64>(veces - n, qint64(1 << 20) / trozo.size() + 1);
                    pieza = trozo.repeated(qsizetype(estas));
                    n += estas;
                    if (n == veces) {
                        pieza += fin;
                        n = veces + 1;
                    }
                    return true;
                });
            }};
}

const QByteArray kCabeceraHoja = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + kEspacio + "><sheetData>";
const QByteArray kCabeceraTextos = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + kEspacio + ">";

// A full sheet's code (13 digits) and description (100 characters), row n.
QByteArray codigoHojaEntera(int n)
{
    // Always 13 digits: row 1 gives 8400000000001 and the last row 8400001048576, the code the
    // parent test looks for afterwards.
    return QByteArray::number(8400000000000LL + n);
}
QByteArray descripcionHojaEntera(int n)
{
    // The number is padded to seven digits, enough for 1048576, so each description has 95
    // characters whatever its row.
    QString d = QStringLiteral("Artículo número %1, con la descripción larga que una tienda escribe en su hoja de cálculo ")
                    .arg(n, 7, 10, QLatin1Char('0'));
    // Five x bring it to exactly 100. This counts characters, before the change to UTF-8, where
    // the accented letters take two bytes each; the parent's check on length counts characters as
    // well.
    d = d.leftJustified(100, u'x', true);
    return d.toUtf8();
}

// A good article row: code, description and cost.
QByteArray articulo(int n)
{
    // The columns A, B and C are the ones configuracionArticulos maps. Row 1 costs 1.25 and row
    // 1001 costs 1.25 again, because the whole part is n % 1000.
    return texto("A", n, "C" + QByteArray::number(n)) + texto("B", n, "Artículo " + QByteArray::number(n))
        + numero("C", n, QByteArray::number(n % 1000) + ".25");
}

// One workbook and what both imports must do with it. The messages are compared by their beginning
// only, so the detail after it is left free.
struct CasoHostil {
    const char* caso;
    std::function<void(const QString&)> escribe;
    int filas;                 // the rows every import takes, or 0 when it refuses the workbook
    const char* articulos;     // what the article import's message begins with ("" when imported)
    const char* herramienta;   // the same for the import tool
};

// Built on first use and then shared. Parent and child run the same list and pass a case by its
// index, so its order must not depend on anything that differs between processes. The parent
// writes the workbook; the child uses only the expected results.
const std::vector<CasoHostil>& casosHostiles()
{
    static const std::vector<CasoHostil> casos = {
        {"an expanding sheet",
         [](const QString& ruta) {
             // 600 MB of comments in a workbook of less than 1 MB.
             auto partes = partesFijas();
             // 65536 characters and the seven of the comment marks, 65543 bytes; 9600 of them make
             // about 629 million bytes.
             const QByteArray comentario = "<!--" + QByteArray(65536, 'x') + "-->";
             partes.push_back({"xl/worksheets/sheet1.xml", [comentario] {
                                   return Trozos([comentario, n = 0](QByteArray& trozo) mutable {
                                       if (n == 9600)
                                           return false;
                                       // A good article comes before the comments, so an import
                                       // that kept the rows read before giving up would leave one
                                       // row and fail the count.
                                       trozo = n == 0 ? "<?xml version=\"1.0\"?><worksheet " + kEspacio + "><sheetData>"
                                                          + fila(1, articulo(1))
                                                      : QByteArray();
                                       trozo += comentario;
                                       ++n;
                                       return true;
                                   });
                               }});
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"1,048,576 rows of 13-digit codes and 100-character descriptions", [](const QString& ruta) {
             // Codes and descriptions as shared texts, as a spreadsheet program saves them.
             auto partes = partesFijas();
             partes.push_back({"xl/sharedStrings.xml", [] {
                                   return Trozos([n = 0](QByteArray& trozo) mutable {
                                       if (n > kFilasHojaEntera)
                                           return false;
                                       trozo = n == 0 ? kCabeceraTextos : QByteArray();
                                       // Two texts per row, code then description, a thousand rows
                                       // to a piece. The order fixes the indices: row n has its
                                       // code at 2(n - 1) and its description at 2n - 1.
                                       for (int i = 0; i < 1000 && n < kFilasHojaEntera; ++i) {
                                           ++n;
                                           trozo += "<si><t>" + codigoHojaEntera(n) + "</t></si><si><t>"
                                               + descripcionHojaEntera(n) + "</t></si>";
                                       }
                                       if (n == kFilasHojaEntera) {
                                           trozo += "</sst>";
                                           // Moves n past the row count, so the next call ends the
                                           // part without writing the closing tag again.
                                           ++n;
                                       }
                                       return true;
                                   });
                               }});
             // Row 1 refers to texts 0 and 1, row 2 to texts 2 and 3, and the last row to 2097150
             // and 2097151, the end of the table.
             partes.push_back(hojaDeFilas(kFilasHojaEntera, [](int n) {
                 return fila(n, compartido("A", n, 2 * (n - 1)) + compartido("B", n, 2 * n - 1)
                                    + numero("C", n, QByteArray::number(n % 1000) + ".25"));
             }));
             escribeZip(ruta, partes);
         },
         kFilasHojaEntera, "", ""},
        {"nested tags in the sheet",
         [](const QString& ruta) {
             // 30 million elements opened one inside the other in a cell.
             auto partes = partesFijas();
             // Row 1 is complete and good, and the elements opened in A2 are never closed. A
             // reader that keeps something for each open element grows with all 30 million.
             partes.push_back(repetida("xl/worksheets/sheet1.xml", kCabeceraHoja + fila(1, articulo(1)) + "<row r=\"2\"><c r=\"A2\">",
                                       "<x>", 30000000, QByteArray()));
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"nested tags in the shared texts",
         [](const QString& ruta) {
             auto partes = partesFijas();
             // The first text is whole and the second never ends. The sheet below uses only the
             // first, so the refusal has to come from reading the table and not from a cell.
             partes.push_back(repetida("xl/sharedStrings.xml", kCabeceraTextos + "<si><t>C1</t></si><si>", "<r>", 30000000,
                                       QByteArray()));
             partes.push_back(hojaDeFilas(1, [](int n) {
                 return fila(n, compartido("A", n, 0) + texto("B", n, "x") + numero("C", n, "1"));
             }));
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"entities that expand in the shared texts",
         [](const QString& ruta) {
             // Ten levels of ten references each: a few hundred bytes that would make 10^10 "lol".
             QByteArray tipo = "<!DOCTYPE sst [<!ENTITY l0 \"lol\">";
             // Each entity is ten references to the one before: l1 stands for ten "lol", l2 for a
             // hundred, and so on up to l9, the one the shared text refers to.
             for (int i = 1; i < 10; ++i)
                 tipo += "<!ENTITY l" + QByteArray::number(i) + " \"" + ("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
             tipo += "]>";
             auto partes = partesFijas();
             partes.push_back({"xl/sharedStrings.xml", [tipo] {
                                   return deUnaVez("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + tipo + "<sst " + kEspacio
                                                   + "><si><t>&l9;</t></si></sst>");
                               }});
             partes.push_back(hojaDeFilas(1, [](int n) {
                 return fila(n, compartido("A", n, 0) + texto("B", n, "x") + numero("C", n, "1"));
             }));
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"300,000 attributes in one cell",
         [](const QString& ruta) {
             QByteArray atributos;
             // The names run from a0 to a299999 without repeats, since XML forbids the same
             // attribute twice in an element; a repeated name would be refused for that and not
             // for the number of them.
             for (int i = 0; i < 300000; ++i)
                 atributos += " a" + QByteArray::number(i) + "=\"\"";
             libroDeFilas(ruta, {articulo(1), "<c r=\"A2\" t=\"inlineStr\"" + atributos + "><is><t>X2</t></is></c>"
                                     + numero("C", 2, "1")});
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"a shared-text index out of range",
         [](const QString& ruta) {
             // Row 3 points past the table: read as an empty code, it would end the list there.
             auto partes = partesFijas();
             partes.push_back({"xl/sharedStrings.xml", [] {
                                   return deUnaVez(kCabeceraTextos + "<si><t>C1</t></si><si><t>C2</t></si><si><t>C4</t></si>"
                                                   "<si><t>Artículo</t></si></sst>");
                               }});
             partes.push_back(hojaDeFilas(4, [](int n) {
                 // The table has four texts, 0 to 3. Rows 1, 2 and 4 take codes 0, 1 and 2, and
                 // row 3 asks for 4, one past the end. Row 4 is good, so a list that stopped at
                 // row 3 would lose it without a word.
                 return fila(n, compartido("A", n, n == 3 ? 4 : n == 4 ? 2 : n - 1) + compartido("B", n, 3)
                                    + numero("C", n, "1"));
             }));
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"a shared-text count bomb",
         [](const QString& ruta) {
             // 53 million empty texts, just within the shared texts' cap on bytes.
             auto partes = partesFijas();
             // At five bytes each the elements take 265 million bytes. Even four bytes of memory
             // kept per text would be 212 million, more than the 209715200 the import may add, so
             // reading them all into a table cannot fit.
             partes.push_back(repetida("xl/sharedStrings.xml", kCabeceraTextos + "<si><t>C1</t></si>", "<si/>", 53000000,
                                       "</sst>"));
             partes.push_back(hojaDeFilas(1, [](int n) {
                 return fila(n, compartido("A", n, 0) + texto("B", n, "x") + numero("C", n, "1"));
             }));
             escribeZip(ruta, partes);
         },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"wrong types",
         [](const QString& ruta) {
             // Four cells of column C are counted, one in each of rows 2 to 5: a word, a negative
             // cost, a number near the largest a double holds, and a number with a unit after it.
             // Good articles stand before and after them and must not be stored either.
             libroDeFilas(ruta, {articulo(1), texto("A", 2, "X2") + texto("B", 2, "x") + texto("C", 2, "abc"),
                                 texto("A", 3, "X3") + numero("C", 3, "-12.5"), texto("A", 4, "X4") + numero("C", 4, "1e308"),
                                 texto("A", 5, "X5") + texto("C", 5, "12 cm"), articulo(6)});
         },
         0, "Hay 4 celdas del libro que no se pueden importar", "No se ha importado nada: hay 4 celdas"},
        {"error cells",
         [](const QString& ruta) {
             // Both faults are in row 2, so the count of 2 shows that cells are counted and not
             // rows.
             libroDeFilas(ruta, {articulo(1), texto("A", 2, "X2") + error("B", 2, "#DIV/0!") + error("C", 2, "#N/A"),
                                 articulo(3)});
         },
         0, "Hay 2 celdas del libro que no se pueden importar", "No se ha importado nada: hay 2 celdas"},
        {"long texts",
         [](const QString& ruta) {
             // The text is short enough for a sheet cell, whose limit is 32767 characters, so the
             // workbook reads well and the refusal comes from the width of the code field.
             libroDeFilas(ruta, {articulo(1), texto("A", 2, QByteArray(10240, 'A')) + texto("B", 2, "x") + numero("C", 2, "1"),
                                 articulo(3)});
         },
         0, "La celda A2 del libro tiene un texto de 10240 caracteres y caben 30", "No se ha importado nada: hay 1 celda del libro que no vale"},
        {"a cell longer than a cell may be",
         [](const QString& ruta) { libroDeFilas(ruta, {articulo(1), texto("A", 2, "X2") + texto("B", 2, QByteArray(2 << 20, 'b'))}); },
         0, "No se puede leer el libro", "No se puede leer el libro"},
        {"not a zip", [](const QString& ruta) { testing_support::writeFile(ruta, "Código;Precio\r\nA;1\r\n"); }, 0,
         "No se puede leer el libro", "No se puede leer el libro"},
        {"a zip without a sheet", [](const QString& ruta) { escribeZip(ruta, partesFijas()); }, 0,
         "No se puede leer el libro", "No se puede leer el libro"},
    };
    return casos;
}

// The import tool's configuration for the articles: code (key, required), description, cost.
Rorozuz::Configuracion configuracionArticulos(const QString& carpeta)
{
    // The six lines of a field, with its name used as its title too. The order is the one
    // Lee_Configuracion reads: name, title, type, replaces, key, required.
    const auto bloque = [](const char* campo, int tipo, int sustituye, int clave, int requerido) {
        return QStringList {QString::fromLatin1(campo), QString::fromLatin1(campo), QString::number(tipo),
                            QString::number(sustituye), QString::number(clave), QString::number(requerido)};
    };
    const QString ruta = carpeta + QStringLiteral("/conf_articulos.txt");
    EXPECT_TRUE(platform::writeLines(ruta, bloque("CBarras", 1, 0, 1, 1) + bloque("Concepto", 1, 0, 0, 0)
                                               + bloque("PUCMon1", 2, 1, 0, 0)));
    auto conf = Rorozuz::Lee_Configuracion(ruta);
    EXPECT_TRUE(conf.has_value());
    // Each pair is the field's position in the file and the sheet column it comes from: CBarras
    // from A, Concepto from B and PUCMon1 from C, the layout articulo writes.
    Rorozuz::Prepara_Importacion(*conf, {{QStringLiteral("1"), QStringLiteral("Col.1")},
                                         {QStringLiteral("2"), QStringLiteral("Col.2")},
                                         {QStringLiteral("3"), QStringLiteral("Col.3")}});
    return *conf;
}

// A figure of this process in bytes, or 0 when it cannot be read. campo includes the colon, as in
// "VmSize:".
qint64 memoriaProceso(const char* campo)
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives these figures in kB: a line "VmSize: 204800 kB" leaves "204800" as its
    // first word, and the shift by 10 makes it 209715200 bytes.
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(qsizetype(std::strlen(campo))).trimmed().split(' ').first().toLongLong() << 10;
    return 0;
}

} // namespace

// Run by the test below in a process of its own: one import of one workbook, under a limit on
// what it may add to the process's address space.
TEST(LibrosHostiles, DISABLED_Importa)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaHostil);
    // Keeps the test harmless when someone runs the disabled tests by hand, without the variables
    // the parent sets.
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the hostile workbook test";
    // A new process has none of the parent's globals, only its environment, so the folder,
    // currency, taxes and profile are set here before either import runs.
    platform::setDataFolder(carpeta);
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Tasas_Impuestos = {0, 21, 0};
    Basico::Perfil_Actual.clear();
    // at() throws on an index outside the list, which makes the child fail and not run some other
    // case.
    const CasoHostil& caso = casosHostiles().at(size_t(qEnvironmentVariableIntValue(kCasoHostil)));
    const bool articulos = qEnvironmentVariable(kImportacionHostil) == QLatin1String("articulos");
    const QString libro = carpeta + QStringLiteral("/libro.xlsx");
    // Prepared before the memory is measured, like the list of cases, so that neither counts
    // against what the import may add.
    const Rorozuz::Configuracion conf = configuracionArticulos(carpeta);

    const qint64 antes = memoriaProceso("VmSize:");
    // The limit is on the whole address space, so it is what the process has now plus the
    // allowance: 300 MB in use gives a limit of 500 MB. The hard limit is lowered too, which is
    // fine because this process runs one import and ends.
    const rlimit limite {rlim_t(antes + kMemoriaImportacion), rlim_t(antes + kMemoriaImportacion)};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limite), 0);
    // Stands in for the person at the screen: it accepts the notices and keeps their texts, which
    // is where the import tool's message is read from.
    platform::MessageScript guion;
    guion.acceptNotices();
    QElapsedTimer reloj;
    reloj.start();
    QString mensaje;
    int filas = 0;
    if (articulos) {
        const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, {});
        mensaje = r.Error;
        // Counts rows only for an import that reports success, so a refusal is compared as 0
        // whatever else the result holds.
        filas = r.Ok ? r.Filas : 0;
    } else {
        const auto r = Rorozuz::Importa_Datos(libro, carpeta + QStringLiteral("/Ventas.mdb"), QStringLiteral("Arts"), conf);
        // A refusal gives exactly one message and a success none; several would mean the user is
        // told the same failure more than once.
        EXPECT_EQ(guion.texts().size(), r.Hecha ? 0 : 1) << guion.texts().join(u'\n').toStdString();
        mensaje = guion.texts().value(0);
        filas = r.Hecha ? r.Anadidos : 0;
    }
    rusage uso {};
    ::getrusage(RUSAGE_SELF, &uso);
    // The parent picks this line out of the output by the words "added to the address space", so
    // the two texts must change together. The peak is compared with the size before the import,
    // not with zero.
    std::printf("%s, %s: %lld MB added to the address space, peak resident %lld MB, %.1f s (%.1f s of CPU)\n", caso.caso,
                articulos ? "article import" : "import tool", (memoriaProceso("VmPeak:") - antes) >> 20,
                memoriaProceso("VmHWM:") >> 20, double(reloj.elapsed()) / 1000,
                double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) + double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6);
    EXPECT_EQ(filas, caso.filas);
    const char* esperado = articulos ? caso.articulos : caso.herramienta;
    // An empty expectation means that no message may appear at all; since every text begins with
    // "", the prefix test alone would let any message through.
    if (*esperado == '\0')
        EXPECT_TRUE(mensaje.isEmpty()) << mensaje.toStdString();
    else
        EXPECT_TRUE(mensaje.startsWith(QString::fromUtf8(esperado))) << mensaje.toStdString();
    // Whatever the reason given, a refusal must also say that nothing was imported; the two
    // spellings cover the phrase at the start of a sentence and inside one.
    if (caso.filas == 0)
        EXPECT_TRUE(mensaje.contains(QStringLiteral("No se ha importado")) || mensaje.contains(QStringLiteral("no se ha importado")))
            << mensaje.toStdString();
}

class LibrosHostilesTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        auto db = abre();
        // Adds the sales indexes to the base fixture's database, so both imports insert into a
        // table that has to keep them up to date.
        ASSERT_TRUE(db && Esquema::Crea_Indices(*db, Esquema::Indices_Ventas()));
    }
};

TEST_F(LibrosHostilesTest, CadaLibroTodoONada)
{
    // The number of rows, and 1 if one of them is the last article of the full sheet with its
    // whole description and its cost (1048576 % 1000 = 576, plus .25). On an empty table max gives
    // null, hence "0|null" below.
    const QString resumen = QStringLiteral(
        "SELECT count(*), max(CBarras = '8400001048576' AND length(Concepto) = 100 AND PUCMon1 = 576.25) FROM Arts");
    for (size_t i = 0; i < casosHostiles().size(); ++i) {
        const CasoHostil& caso = casosHostiles()[i];
        SCOPED_TRACE(caso.caso);
        // Written once here, outside the child's memory limit, and read by both imports.
        caso.escribe(m_carpeta.file(QStringLiteral("libro.xlsx")));
        for (const char* importacion : {"articulos", "herramienta"}) {
            SCOPED_TRACE(importacion);
            // Emptied before each import, so the rows counted afterwards can only come from this
            // one.
            ejecuta({QStringLiteral("DELETE FROM Arts")});
            QProcess hijo;
            testing_support::startChildTest(hijo, QStringLiteral("LibrosHostiles.DISABLED_Importa"),
                                            {{kCarpetaHostil, m_carpeta.path()},
                                             {kCasoHostil, QString::number(i)},
                                             {kImportacionHostil, QString::fromLatin1(importacion)}});
            // A child that hangs is killed and recorded as a failure, and the loop goes on, so the
            // other cases still run. The second wait has no time limit: the child must have ended
            // before its output and exit are read.
            if (!hijo.waitForFinished(kSegundosImportacion * 1000)) {
                hijo.kill();
                hijo.waitForFinished(-1);
                ADD_FAILURE() << "the import still ran after " << kSegundosImportacion << " s";
            }
            const QByteArray salida = hijo.readAllStandardOutput();
            for (const QByteArray& linea : salida.split('\n'))
                if (linea.contains("added to the address space"))
                    std::printf("%s\n", linea.constData());
            // The child checks the message and the count the import reports; the query after it
            // checks what the database really holds. Both are needed, as an import could report a
            // refusal and still leave rows.
            EXPECT_TRUE(testing_support::childPassed(hijo, salida));
            // Every row or none.
            const QStringList ahora = filas(resumen);
            // Holds for each refused workbook, also those whose first row is a good article.
            if (caso.filas == 0)
                EXPECT_EQ(ahora, QStringList {"0|null"});
            else
                EXPECT_EQ(ahora, QStringList {QStringLiteral("%1|1").arg(caso.filas)});
        }
    }
}

// Cells that hold no number in a number field: a value that is not a number ("NaN", "INF"), and
// TRUE or FALSE, each named for what it is.
TEST_F(LibrosHostilesTest, CeldasQueNoSonNumeros)
{
    const QString libro = m_carpeta.file(QStringLiteral("libro.xlsx"));
    // Row 1 is good and each other row has one bad cell in C. t="b" marks a logical value, stored
    // as 1 or 0, which would pass for a number if the type were not looked at.
    libroDeFilas(libro, {::articulo(1), texto("A", 2, "X2") + numero("C", 2, "NaN"), texto("A", 3, "X3") + numero("C", 3, "-INF"),
                         texto("A", 4, "X4") + "<c r=\"C4\" t=\"b\"><v>1</v></c>",
                         texto("A", 5, "X5") + "<c r=\"C5\" t=\"b\"><v>0</v></c>"});
    const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, {});
    EXPECT_FALSE(r.Ok);
    // The whole list is compared, so every bad cell must be named, in sheet order; stopping at the
    // first one would fail.
    EXPECT_EQ(r.Rechazos, (QStringList {
                              "La celda C2 del libro no tiene un número sino el texto «NaN»",
                              "La celda C3 del libro no tiene un número sino el texto «-INF»",
                              "La celda C4 del libro no tiene un número sino un valor lógico (VERDADERO)",
                              "La celda C5 del libro no tiene un número sino un valor lógico (FALSO)",
                          }));
    platform::MessageScript mensajes;
    mensajes.acceptNotices();
    const auto herramienta = Rorozuz::Importa_Datos(libro, m_carpeta.file(QStringLiteral("Ventas.mdb")), QStringLiteral("Arts"),
                                                    configuracionArticulos(m_carpeta.path()));
    EXPECT_FALSE(herramienta.Hecha);
    // The tool tells the same faults in its own words, with the record number and the field the
    // column feeds. Row 1 is good, so the numbers begin at 2.
    EXPECT_EQ(herramienta.Errores, (QStringList {
                                       "El registro 2 no fue importado: la celda C2 (campo PUCMon1) no tiene un "
                                       "número sino el texto «NaN».",
                                       "El registro 3 no fue importado: la celda C3 (campo PUCMon1) no tiene un "
                                       "número sino el texto «-INF».",
                                       "El registro 4 no fue importado: la celda C4 (campo PUCMon1) no tiene un "
                                       "número sino un valor lógico (VERDADERO).",
                                       "El registro 5 no fue importado: la celda C5 (campo PUCMon1) no tiene un "
                                       "número sino un valor lógico (FALSO).",
                                   }));
    // Checked after both imports: the good row 1 must not have been stored by either.
    EXPECT_EQ(filas(QStringLiteral("SELECT count(*) FROM Arts")), QStringList {"0"});
}

// The sheet read a row at a time: what each row holds, whatever surrounds its cells (rich and
// phonetic runs, formulas, references left out, a cell outside a row, rows without a value, a
// cell past the last column read); a damaged sheet refuses the workbook, naming its fault.
TEST_F(LibrosHostilesTest, HojasLeidasFilaAFilaYDanadasNombradas)
{
    const QString libro = m_carpeta.file(QStringLiteral("libro.xlsx"));
    // Takes rows already whole, unlike libroDeFilas, so a test can misnumber a row or leave a cell
    // outside one. The table holds a single shared text, "C1", at index 0.
    const auto conTextos = [&](const std::vector<QByteArray>& filas) {
        auto partes = partesFijas();
        partes.push_back({"xl/sharedStrings.xml", [] { return deUnaVez(kCabeceraTextos + "<si><t>C1</t></si></sst>"); }});
        partes.push_back(hojaDeFilas(int(filas.size()), [filas](int n) { return filas[size_t(n - 1)]; }));
        escribeZip(libro, partes);
    };
    // Row 1 joins "ab" and "c " but not the phonetic X, and takes the formula's value 3. In row 2
    // the cell has no value and A9 lies outside any row, so nothing is seen. Row 3 has no
    // references and its cells count from column 1; the third is malformed but past the two
    // columns read. Row 4 is empty, and row 5 starts at column 2.
    const QByteArray leidas[] = {
        fila(1, "<c r=\"A1\" t=\"inlineStr\"><is><r><t>ab</t></r><rPh><t>X</t></rPh><r><t xml:space=\"preserve\">c </t></r>"
                "</is></c><c r=\"B1\"><f>SUM(A1)</f><v>3</v></c>"),
        fila(2, "<c r=\"A2\" s=\"0\"/>") + "<c r=\"A9\"><v>9</v></c>",
        fila(3, "<c t=\"s\"><v>0</v></c><c><v>2.5</v></c><c><v>1<x/></v></c>"),
        fila(4, QByteArray()),
        fila(5, numero("B", 5, "7")),
    };
    conTextos({std::begin(leidas), std::end(leidas)});
    {
        // Reads two columns at most. The block around it closes the reader before the same file is
        // written again below.
        platform::SheetReader hoja(libro, 2);
        platform::SheetRowCells f;
        QStringList visto;
        while (hoja.next(f))
            for (const platform::SheetCell& c : f.cells)
                visto << QStringLiteral("%1,%2=%3").arg(f.row).arg(c.column).arg(c.value.toString());
        // next() returns false both at the end and on a fault, so the empty error is what tells a
        // sheet read to its end.
        EXPECT_EQ(hoja.error(), QString());
        EXPECT_EQ(visto, (QStringList {"1,1=abc ", "1,2=3", "3,1=C1", "3,2=2.5", "5,2=7"}));
    }

    // Left without a full stop, because a case adds either that or the detail in brackets.
    const QString danada = QStringLiteral("No se puede leer el libro %1: la hoja está dañada").arg(libro);
    const struct {
        const char* caso;
        std::vector<QByteArray> filas;
        QString mensaje;
    } casos[] = {
        {"an element inside a value", {fila(1, numero("A", 1, "1")), fila(2, "<c r=\"A2\"><v>1<b/></v></c>")}, danada + u'.'},
        {"an element inside a text", {fila(1, texto("A", 1, "a<b/>"))}, danada + u'.'},
        {"a cell before the one beside it", {fila(1, numero("B", 1, "1") + numero("A", 1, "2"))},
         danada + QStringLiteral(" (la celda A1 está fuera de su sitio).")},
        {"a cell of another row", {fila(1, numero("A", 2, "1"))}, danada + QStringLiteral(" (la celda A2 está fuera de su sitio).")},
        {"rows out of order", {fila(2, numero("A", 2, "1")), fila(1, numero("A", 1, "1"))},
         danada + QStringLiteral(" (sus filas no están en orden).")},
        {"a row past the last a sheet holds", {fila(1, numero("A", 1, "1")), fila(1048577, numero("A", 1048577, "1"))},
         danada + QStringLiteral(" (tiene filas más allá de la 1.048.576, la última que cabe en una hoja).")},
        {"a shared text it does not have", {fila(1, compartido("A", 1, 1))},
         QStringLiteral("No se puede leer el libro %1: el libro está dañado: la celda A1 remite a un texto compartido que no "
                        "tiene.").arg(libro)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        conTextos(c.filas);
        QString error;
        // No rows come back even when those before the fault were good, as in the cases whose
        // first row is right.
        EXPECT_FALSE(platform::readFirstSheet(libro, &error).has_value());
        EXPECT_EQ(error, c.mensaje);
    }
}

// Shared texts of more than a block of the reader's table (a megabyte): one ends a block exactly and
// an empty one follows it, another does not fit where the last ended and starts a block, the last
// is empty right after a full block. Each cell reads back its own text whole.
TEST_F(LibrosHostilesTest, TextosCompartidosDeVariosBloques)
{
    std::vector<QByteArray> textos;
    // Adds a text of exactly largo bytes that begins with its own index, so a cell given its
    // neighbour's text is noticed. Text 34, four bytes long, is "34:i"; a text shorter than its
    // mark is cut, so text 100 is just "10".
    const auto anade = [&](qsizetype largo) {
        const QByteArray marca = QByteArray::number(textos.size()) + ':';
        textos.push_back(largo == 0 ? QByteArray() : (marca + QByteArray(largo, char('a' + textos.size() % 26))).left(largo));
    };
    // 32767 is the most characters a cell can hold. Thirty-two of them make 1048544 bytes, 32
    // short of a megabyte.
    for (int i = 0; i < 32; ++i)
        anade(32767);
    anade(32);   // the block full to its last byte
    anade(0);
    // Opens the second block. With the 32 long texts after it the block holds 1048548 bytes, which
    // leaves the 28 that the next short text does not fit in.
    anade(4);
    for (int i = 0; i < 32; ++i)
        anade(32767);
    anade(30);   // 28 bytes left in the block: starts another
    for (int i = 0; i < 32; ++i)
        anade(32767);
    // The third block holds 30 + 1048544 = 1048574 bytes, so these two fill it exactly.
    anade(2);   // full again, and the last text empty
    anade(0);
    QByteArray tabla = kCabeceraTextos;
    for (const QByteArray& t : textos)
        tabla += t.isEmpty() ? QByteArray("<si/>") : "<si><t>" + t + "</t></si>";
    tabla += "</sst>";
    const QString libro = m_carpeta.file(QStringLiteral("libro.xlsx"));
    auto partes = partesFijas();
    partes.push_back({"xl/sharedStrings.xml", [tabla] { return deUnaVez(tabla); }});
    // Row n points to text n - 1 and carries n as a number, so both the text and the row it landed
    // in can be checked.
    partes.push_back(hojaDeFilas(int(textos.size()), [](int n) {
        return fila(n, compartido("A", n, n - 1) + numero("B", n, QByteArray::number(n)));
    }));
    escribeZip(libro, partes);

    platform::SheetReader hoja(libro);
    platform::SheetRowCells f;
    int filas = 0;
    while (hoja.next(f)) {
        ++filas;
        SCOPED_TRACE(f.row);
        // These stop the test, because the lines after them use both cells and would read past the
        // end of a shorter row.
        ASSERT_EQ(f.cells.size(), 2u);
        ASSERT_TRUE(f.cells[0].value.isText());
        EXPECT_EQ(f.cells[0].value.utf8(), textos[size_t(f.row - 1)]);
        EXPECT_EQ(f.cells[1].value.toDouble(), f.row);
    }
    EXPECT_EQ(hoja.error(), QString());
    // The loop checks only the rows it gets; this catches a reading that ends early.
    EXPECT_EQ(filas, int(textos.size()));
}

namespace {

const char* const kCarpetaSinMemoria = "VENDARO_SIN_MEMORIA_CARPETA";

} // namespace

// Run by the test below in a process of its own: the same article import under limits on the
// address space from tight to loose; what each run tells.
TEST(LibrosHostiles, DISABLED_SinMemoria)
{
    const QString carpeta = qEnvironmentVariable(kCarpetaSinMemoria);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only run by the out-of-memory test";
    platform::setDataFolder(carpeta);
    Basico::Moneda_Activa = QStringLiteral("1");
    Basico::Tasas_Impuestos = {0, 21, 0};
    Basico::Perfil_Actual.clear();
    const QString libro = carpeta + QStringLiteral("/libro.xlsx");
    // Kept so that the limit can be put back after each run.
    rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &original), 0);
    platform::MessageScript guion;
    guion.acceptNotices();
    int sinMemoria = 0, hechas = 0;
    // From 256 KB up to 15.25 MB in steps of 1 MB, sixteen runs, so that memory runs out at
    // different points of the import.
    for (qint64 holgura = qint64(256) << 10; holgura <= qint64(16) << 20; holgura += qint64(1) << 20) {
        // Measured again in each round, because earlier runs may have left the process larger and
        // an old figure would give a tighter limit than intended.
        const qint64 antes = memoriaProceso("VmSize:");
        rlimit limite = original;
        // Only the soft limit is lowered. A process may raise that again up to the hard one,
        // whereas a lowered hard limit could not normally be undone for the next round.
        limite.rlim_cur = rlim_t(antes + holgura);
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &limite), 0);
        const ImpVen::Resultado r = ImpVen::Incorpora_Articulos(libro, {});
        // Put back before anything else, as the checks and their messages need memory of their
        // own.
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &original), 0);
        SCOPED_TRACE(holgura);
        if (r.Ok) {
            ++hechas;
            continue;
        }
        // Never the workbook blamed: memory is named, or the database's own failure.
        EXPECT_FALSE(r.Error.contains(QStringLiteral("dañad"))) << r.Error.toStdString();
        if (r.Error.contains(QStringLiteral("memoria")))
            ++sinMemoria;
        EXPECT_TRUE(r.Error.contains(QStringLiteral("No se ha importado")) || r.Error.contains(QStringLiteral("no se ha importado")))
            << r.Error.toStdString();
    }
    std::printf("%d runs out of memory, %d done\n", sinMemoria, hechas);
    // At least one run must have run out of memory, or the test has shown nothing. The number of
    // finished imports is only printed, since it depends on the machine.
    EXPECT_GT(sinMemoria, 0);
}

// An import that runs out of memory says so, whatever allocation fails (the unpacking's own
// included), and imports nothing.
TEST_F(LibrosHostilesTest, SinMemoriaLoDiceYNoCulpaAlLibro)
{
    platform::WorkbookContent contenido;
    // Codes of 13 digits, "84" and the row padded to eleven, and costs from 2.5 to 101.5: all
    // good, so a refusal can only be due to memory or the database.
    for (int i = 0; i < 5000; ++i)
        contenido.rows.push_back({QStringLiteral("84%1").arg(i, 11, 10, QLatin1Char('0')),
                                  QStringLiteral("Artículo de prueba número %1").arg(i), 2.5 + i % 100});
    ASSERT_TRUE(platform::writeWorkbook(m_carpeta.file(QStringLiteral("libro.xlsx")), contenido));
    QProcess hijo;
    testing_support::startChildTest(hijo, QStringLiteral("LibrosHostiles.DISABLED_SinMemoria"),
                                    {{kCarpetaSinMemoria, m_carpeta.path()}});
    // Stops the test if the child takes too long; the QProcess then goes out of scope, and its
    // destructor kills a process still running.
    ASSERT_TRUE(hijo.waitForFinished(kSegundosImportacion * 1000));
    const QByteArray salida = hijo.readAllStandardOutput();
    // The checks on each run are made in the child, so its result is the result of this test.
    EXPECT_TRUE(testing_support::childPassed(hijo, salida));
}
