/*
 * Checks how the printout's fonts are chosen, first from built-in rules and then from a settings
 * file kept per document type and series. Each test starts with no such file in the till's folder.
 * It then writes one through Graba_Fuentes or as raw lines and reads it back with
 * Devuelve_Letra_Impresion or Lee_Fichero_Fuentes. The tests share that folder, so one test's file
 * would change the next one's results if it stayed.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "common/fixtures.h"
#include "documents/Fuentes.h"
#include "platform/files.h"

namespace {

// The till's folder of the run, emptied of fonts files by each test.
class FuentesTest : public ::testing::Test {
protected:
    void SetUp() override { limpia(); }
    void TearDown() override { limpia(); }
    static void limpia()
    {
        // Only plain files whose names begin with "tl" go; a folder that does not exist yet gives
        // an empty list.
        QDir d(platform::localFolder());
        for (const QString& f : d.entryList({QStringLiteral("tl*")}, QDir::Files))
            d.remove(f);
    }
    static QString ruta(const QString& n) { return QDir(platform::localFolder()).filePath(n); }
    // ASSERT_TRUE returns from this helper alone, so after a failed write the calling test still
    // runs on.
    static void escribe(const QString& n, const QStringList& lineas)
    {
        QDir().mkpath(platform::localFolder());
        ASSERT_TRUE(platform::writeLines(ruta(n), lineas));
    }
};

// One record is seven consecutive lines: name, face, size, bold mark, two marks kept at "0" here,
// and colour.
QStringList fuentesRegistro(const char* nombre, const char* cara, const char* tamano, const char* negrita,
                            const char* color)
{
    return {QString::fromUtf8(nombre), cara, tamano, negrita, "0", "0", color};
}

} // namespace

TEST_F(FuentesTest, SinFicheroLasReglasFijas)
{
    // "Total" is bold in the final block but not in the lines, so the section counts as well as
    // the element. "(reseña)" gives bold in capitals too, Ñ included.
    const struct {
        const char* seccion;
        const char* elemento;
        const char* cara;
        double tamano;
        bool negrita;
        const char* color;
    } casos[] = {
        {"Datos documento", "Nombre", "Arial Black", 18, false, "16711680"},
        {"Datos cliente", "Nombre", "Arial", 10, false, "000000"},
        {"Datos cliente", "Nombre (reseña)", "Arial", 10, true, "000000"},
        {"Datos cliente", "Nombre (RESEÑA)", "Arial", 10, true, "000000"},
        {"Datos final", "Total", "Arial", 10, true, "000000"},
        {"Datos líneas", "Total", "Arial", 10, false, "000000"},
        {"Datos líneas", "Sombreado de la tabla", "Arial", 10, false, "&HC0C0C0"},
        {"", "Datos empresa", "Arial", 10, false, "000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elemento);
        const Fuentes::Fuente_Color f =
            Fuentes::Devuelve_Letra_Impresion(QString::fromUtf8(c.seccion), QString::fromUtf8(c.elemento), "Fact", "");
        EXPECT_EQ(f.Fuente.Nombre, c.cara);
        EXPECT_EQ(f.Fuente.Tamano, c.tamano);
        EXPECT_EQ(f.Fuente.Negrita, c.negrita);
        EXPECT_EQ(f.Color, c.color);
    }
}

TEST_F(FuentesTest, BusquedaPorSeccionYElemento)
{
    // The defaults as the window writes them, then a few changed records.
    std::vector<Fuentes::Elemento> e = Fuentes::Fuentes_Defecto();
    // The records are changed by position, so a new or moved default shifts these indexes. "Total"
    // occurs twice, and the two faces show which record a lookup reached.
    e[34].Valor.Fuente.Nombre = "Linea";     // "Total" of the lines
    e[47].Valor.Fuente.Nombre = "Final";     // "Total" of the final block
    e[11].Valor.Fuente.Nombre = "Cliente";   // "Nombre (reseña)" of the customer
    e[0].Valor.Fuente.Nombre = "Empresa";
    ASSERT_TRUE(Fuentes::Graba_Fuentes("tlConfImpFactB.ini", e));
    auto cara = [](const char* s, const char* el) {
        return Fuentes::Devuelve_Letra_Impresion(QString::fromUtf8(s), QString::fromUtf8(el), "Fact", "B").Fuente.Nombre;
    };
    EXPECT_EQ(cara("Datos final", "Total"), "Final");
    EXPECT_EQ(cara("Datos líneas", "Total"), "Linea");
    // Record 4 is spelled "Nombre(reseña)", without the space, so it does not match. The search
    // runs on past the document's section and ends at the customer's record 11.
    EXPECT_EQ(cara("Datos documento", "Nombre (reseña)"), "Cliente");
    EXPECT_EQ(cara("", "Datos empresa"), "Empresa");
    // A section in other letters and an element that is not there: the start values.
    const Fuentes::Fuente_Color inicio;
    EXPECT_EQ(Fuentes::Devuelve_Letra_Impresion("datos final", "Total", "Fact", "B"), inicio);
    EXPECT_EQ(Fuentes::Devuelve_Letra_Impresion("Datos final", "Otro", "Fact", "B"), inicio);
    // The file of the empty series is another one: the built-in rules.
    EXPECT_EQ(cara("Datos documento", "Nombre"), "Arial Black");
    EXPECT_EQ(Fuentes::Devuelve_Letra_Impresion("Datos documento", "Nombre", "Fact", "").Fuente.Tamano, 18);
    // A series naming a folder never reads outside the till's folder.
    EXPECT_EQ(Fuentes::Ruta_Fuentes(Fuentes::Fichero_Impresion("Fact", "/../x")), "");
}

TEST_F(FuentesTest, LecturaDeMarcasTamanosYColores)
{
    // Raw lines are written here because Graba_Fuentes would not produce these spellings of sizes
    // and marks.
    escribe("tlConfImpAlb.ini",
            fuentesRegistro("Datos empresa", "Courier New", "10,5", "-1", "&HC0C0C0")
                + fuentesRegistro("Pie de página", "Arial", " ", "True", "12632256")
                + fuentesRegistro("Nombre", "Arial", "12.5", " 1 ", "255"));
    const auto a = Fuentes::Devuelve_Letra_Impresion("", "Datos empresa", "Alb", "");
    EXPECT_EQ(a.Fuente.Nombre, "Courier New");
    // Reading stops at the comma, so "10,5" gives 10, while "12.5" with a point keeps its half.
    EXPECT_EQ(a.Fuente.Tamano, 10);
    // Of the marks "-1", "True" and " 1 ", only the last means bold, its spaces ignored.
    EXPECT_FALSE(a.Fuente.Negrita);
    const auto b = Fuentes::Devuelve_Letra_Impresion("", "Pie de página", "Alb", "");
    EXPECT_EQ(b.Fuente.Tamano, 0);
    EXPECT_FALSE(b.Fuente.Negrita);
    // The hexadecimal and decimal forms are one colour: 192 x 65536 + 192 x 256 + 192 = 12632256.
    EXPECT_EQ(Fuentes::Numero_Color(a.Color), Fuentes::Numero_Color(b.Color));
    EXPECT_EQ(Fuentes::Numero_Color(a.Color), 12632256);
    const auto c = Fuentes::Devuelve_Letra_Impresion("", "Nombre", "Alb", "");
    EXPECT_TRUE(c.Fuente.Negrita);
    EXPECT_EQ(c.Fuente.Tamano, 12.5f);
    // Text that is no number gives 0 instead of an error.
    EXPECT_EQ(Fuentes::Numero_Color("&Hxx"), 0);
    EXPECT_EQ(Fuentes::Numero_Color("000000"), 0);
}

TEST_F(FuentesTest, DefectoYFicheroDeLaVentana)
{
    const auto d = Fuentes::Fuentes_Defecto();
    // Stops here on another count, since the fixed indexes below need these records.
    ASSERT_EQ(d.size(), 53u);
    EXPECT_EQ(std::count_if(d.begin(), d.end(), [](const auto& e) { return e.Nombre.startsWith(u'-'); }), 4);
    EXPECT_EQ(d[3].Valor.Fuente.Nombre, "Arial Black");
    // The built-in rule gives the customer's name size 10, so the 12 looked up after saving can
    // only come from the file.
    EXPECT_EQ(d[10].Valor.Fuente.Tamano, 12);
    EXPECT_TRUE(d[10].Valor.Fuente.Negrita);
    EXPECT_TRUE(d[11].Valor.Fuente.Negrita);
    EXPECT_TRUE(d[4].Valor.Fuente.Negrita);
    EXPECT_EQ(d[4].Nombre, "Nombre(reseña)");
    EXPECT_EQ(d[37].Valor.Color, "&HC0C0C0");
    ASSERT_TRUE(Fuentes::Graba_Fuentes("tlConfImpFact.ini", d));
    const auto lineas = platform::readLines(ruta("tlConfImpFact.ini"));
    ASSERT_TRUE(lineas);
    // 53 records of 7 lines make 371.
    EXPECT_EQ(lineas->size(), 371);
    EXPECT_EQ(lineas->mid(21, 7), QStringList({"Nombre", "Arial Black", "18", "0", "0", "0", "16711680"}));
    EXPECT_EQ(Fuentes::Lee_Fichero_Fuentes("tlConfImpFact.ini"), d);
    // Once saved, the printout follows the window's values.
    EXPECT_EQ(Fuentes::Devuelve_Letra_Impresion("Datos cliente", "Nombre", "Fact", "").Fuente.Tamano, 12);
    // A file of 10 records stays of 10; one of 120 keeps its first 100.
    std::vector<Fuentes::Elemento> diez(d.begin(), d.begin() + 10);
    ASSERT_TRUE(Fuentes::Graba_Fuentes("tlConfImpAlb.ini", diez));
    EXPECT_EQ(Fuentes::Lee_Fichero_Fuentes("tlConfImpAlb.ini")->size(), 10u);
    std::vector<Fuentes::Elemento> muchos(120, d[0]);
    ASSERT_TRUE(Fuentes::Graba_Fuentes("tlConfImpAlb.ini", muchos));
    EXPECT_EQ(Fuentes::Lee_Fichero_Fuentes("tlConfImpAlb.ini")->size(), 100u);
    // A missing file gives no value at all, which callers can tell from an empty list.
    EXPECT_FALSE(Fuentes::Lee_Fichero_Fuentes("tlNoHay.ini"));
    // Sizes are written with a point, the form that reads back whole.
    EXPECT_EQ(Fuentes::Texto_Tamano(10.5), "10.5");
}
