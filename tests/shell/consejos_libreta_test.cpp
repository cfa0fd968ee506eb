/*
 * Checks three small readers of text files in the data folder: the tips and their settings, the
 * notepad, and the licence agreement. The files hold items parted by commas or line ends, and
 * quotes keep commas and line breaks inside an item, so much of the checking is about what is
 * quoted and what is not. Tests compare both the values read and the exact bytes written. Each
 * test, or each case where files would mix, gets a temporary data folder of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/fixtures.h"
#include "shell/Consejos.h"
#include "shell/Libreta.h"
#include "shell/Licencia.h"

using namespace testing_support;

namespace {

// Quotes around both items, around the text alone and around neither: the three forms have to read
// alike. Only the quoted text may hold commas.
const char kConsejos[] =
    "\"Primero\",\"Texto uno\"\r\n"
    "Segundo,\"Con comas, dentro, del texto\"\r\n"
    "Tercero,Texto tres\r\n";

} // namespace

TEST(Consejos, SettingsReadAndWritten)
{
    TempDataFolder folder;
    // Without the file the result is empty, which a caller can tell from settings that hold zeros.
    EXPECT_FALSE(Consejos::Lee_Ajustes());
    writeFile(folder.file(QStringLiteral("confcon.txt")), "1\r\n 5 \r\n 12 \r\n");
    const auto a = Consejos::Lee_Ajustes();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mostrar, 1);
    EXPECT_EQ(a->consejo, 5);
    EXPECT_EQ(a->total, 12);
    ASSERT_TRUE(Consejos::Graba_Ajustes(false, 6, 12));
    // The two numbers are written with a space on either side and the flag with none; reading
    // drops those spaces again.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("0\r\n 6 \r\n 12 \r\n"));
    ASSERT_TRUE(Consejos::Graba_Ajustes(true, 1, 0));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("1\r\n 1 \r\n 0 \r\n"));
}

TEST(Consejos, TipsByNumberAndNextWrapsAtTheCount)
{
    TempDataFolder folder;
    EXPECT_FALSE(Consejos::Lee_Consejo(1));
    writeFile(folder.file(QStringLiteral("consejos.txt")), kConsejos);
    // Tips count from 1. Both 0 and 4, one past the last, give no tip instead of the nearest one.
    const struct {
        int n;
        const char* titulo;   // nullptr: none
        const char* texto;
    } casos[] = {{1, "Primero", "Texto uno"}, {2, "Segundo", "Con comas, dentro, del texto"},
                 {3, "Tercero", "Texto tres"}, {4, nullptr, nullptr}, {0, nullptr, nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.n);
        const auto consejo = Consejos::Lee_Consejo(c.n);
        ASSERT_EQ(bool(consejo), c.titulo != nullptr);
        if (consejo) {
            EXPECT_EQ(consejo->titulo, QString::fromLatin1(c.titulo));
            EXPECT_EQ(consejo->texto, QString::fromLatin1(c.texto));
        }
    }
    // After tip 12 of 12 comes tip 1. With a count of 0 the answer is also 1, so an empty count
    // still gives a valid first number.
    EXPECT_EQ(Consejos::Siguiente(1, 12), 2);
    EXPECT_EQ(Consejos::Siguiente(12, 12), 1);
    EXPECT_EQ(Consejos::Siguiente(0, 0), 1);
}

TEST(Libreta, AnyTextComesBackExactly)
{
    // Quotes, commas, line breaks and outer spaces mean something in the file, so they are the
    // ones that could be lost; the last text also needs characters outside the code page.
    const char* casos[] = {
        "",
        "una línea",
        "varias\nlíneas, con comas,\n\ny una vacía",
        "con \"comillas\" dentro y \"\" dobles",
        "\"empieza y acaba con comillas\"",
        "  espacios al principio y al final  ",
        "euro € y ñ",
        "fuera de la página de códigos: 漢字 ✓",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        TempDataFolder folder;
        const QString texto = QString::fromUtf8(c);
        ASSERT_TRUE(Libreta::Graba_Notas(texto));
        EXPECT_EQ(Libreta::Lee_Notas(), texto);
    }
}

TEST(Libreta, FileIsOneQuotedItemWithCrLf)
{
    TempDataFolder folder;
    EXPECT_EQ(Libreta::Lee_Notas(), QString());
    ASSERT_TRUE(Libreta::Graba_Notas(QStringLiteral("Pedir \"cajas\",\nllamar")));
    // Quotes inside the text are doubled and the line break becomes CR LF; reading undoes both, so
    // the pad works with a plain line feed.
    EXPECT_EQ(readFile(folder.file(QStringLiteral("libreta.txt"))), QByteArray("\"Pedir \"\"cajas\"\",\r\nllamar\"\r\n"));
    // Files written before: one quoted item, or an unquoted one up to the first comma.
    QFile::remove(folder.file(QStringLiteral("libreta.txt")));
    // The name is found whatever its capitals. The new "libreta.txt" had to be removed first, or
    // two files would answer to the same name.
    writeFile(folder.file(QStringLiteral("Libreta.TXT")), "\"Notas, antiguas\r\nsegunda\"\r\n");
    EXPECT_EQ(Libreta::Lee_Notas(), QStringLiteral("Notas, antiguas\nsegunda"));
    writeFile(folder.file(QStringLiteral("Libreta.TXT")), "  sin comillas, resto\r\n");
    // Without quotes the outer spaces are dropped and what follows the comma is not read.
    EXPECT_EQ(Libreta::Lee_Notas(), QStringLiteral("sin comillas"));
}

// The pad shows a long line in pieces of at most kLargoVista characters (a character of two halves
// never split), each but the last going on in the next; joined, they give the text back.
TEST(Libreta, LongLinesShowInPiecesThatJoinBack)
{
    const int n = Libreta::kLargoVista;
    // One character that takes two QChar units, so it counts as 2 in the lengths below.
    const QString cara = QString::fromUcs4(U"\U0001F600");
    const struct {
        const char* caso;
        QString texto;
        std::vector<std::pair<qsizetype, bool>> trozos;   // length, goes on
    } casos[] = {
        {"vacío", QString(), {{0, false}}},
        {"corta", QStringLiteral("hola"), {{4, false}}},
        {"justa", QString(n, u'a'), {{n, false}}},
        {"una más", QString(n + 1, u'a'), {{n, true}, {1, false}}},
        {"dos líneas, larga la segunda", QStringLiteral("a\n") + QString(2 * n + 5, u'b'), {{1, false}, {n, true}, {n, true}, {5, false}}},
        {"termina en salto", QStringLiteral("a\n"), {{1, false}, {0, false}}},
        {"una línea de 20 MB", QString(20 * n * 1024 + 7, u'x'), {}},
        {"carácter de dos mitades en el corte", QString(n - 1, u'a') + cara + QStringLiteral("z"), {{n - 1, true}, {3, false}}},
    };
    // In the last case a cut at n would fall between the two halves of the character. The first
    // piece therefore stops at n - 1, and the second holds both halves and the z, 3 units. An
    // ending line break gives a last empty piece, as in "a\n".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto vista = Libreta::Vista_Notas(c.texto);
        std::vector<std::pair<qsizetype, bool>> trozos;
        for (const auto& l : vista)
            trozos.emplace_back(l.texto.size(), l.sigue);
        // An empty list marks the case too long to write out: 20 * 1024 full pieces that go on and
        // a last one of 7 that does not.
        if (c.trozos.empty()) {
            // (20,480 full pieces and the rest)
            EXPECT_EQ(trozos.size(), size_t(20 * 1024 + 1));
            EXPECT_EQ(trozos.back(), (std::pair<qsizetype, bool>(7, false)));
            EXPECT_TRUE(std::all_of(trozos.begin(), trozos.end() - 1, [n](const auto& t) { return t == std::pair<qsizetype, bool>(n, true); }));
        } else {
            EXPECT_EQ(trozos, c.trozos);
        }
        // The flag is what tells a cut from a real line break, so joining must add a break only
        // after a piece that does not go on.
        EXPECT_EQ(Libreta::Une_Vista(vista), c.texto);
    }
}

// A comma outside quotes parts two items, so "Primera, segunda" takes two lines, and in quotes it
// takes one. No file at all gives empty text, without even the leading line break.
TEST(Licencia, EveryItemOnItsOwnLineAfterAnEmptyOne)
{
    const struct {
        const char* datos;      // in the data folder; nullptr: no file
        const char* programa;   // in the program folder; nullptr: no file
        const char* texto;
    } casos[] = {
        {"Uno\r\nDos\r\nTres\r\n", nullptr, "\r\nUno\r\nDos\r\nTres"},
        {"Primera, segunda\r\n", nullptr, "\r\nPrimera\r\nsegunda"},
        {"\"Primera, segunda\"\r\n", nullptr, "\r\nPrimera, segunda"},
        {nullptr, nullptr, ""},
        // The one shipped with the programs, unless the shop keeps its own.
        {nullptr, "Instalada\r\n", "\r\nInstalada"},
        {"Propia\r\n", "Instalada\r\n", "\r\nPropia"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.datos ? c.datos : "(none)");
        TempDataFolder folder;
        testing_support::TempProgramFolder programa;
        if (c.datos)
            writeFile(folder.file(QStringLiteral("Licencia.txt")), c.datos);
        if (c.programa)
            writeFile(programa.file(QStringLiteral("Licencia.txt")), c.programa);
        EXPECT_EQ(Licencia::Texto_Licencia(), QString::fromLatin1(c.texto));
    }
}

TEST(Licencia, TheProgramsShipTheirAgreement)
{
    TempDataFolder folder;   // a first start: nothing in the data folder
    // The program folder is not replaced here, so this reads the agreement that goes with the
    // build. A paragraph missing its quotes would be cut at a comma and its first part would not
    // end in a full stop.
    const QStringList lineas = Licencia::Texto_Licencia().split(QStringLiteral("\r\n"));
    ASSERT_GT(lineas.size(), 5);
    EXPECT_EQ(lineas[0], QString());
    EXPECT_EQ(lineas[1], QStringLiteral("CONTRATO DE LICENCIA DE USO DE VENDARO"));
    // Paragraphs with commas stay whole.
    for (const QString& l : lineas.mid(2))
        EXPECT_TRUE(l.endsWith(u'.')) << l.toStdString();
}
