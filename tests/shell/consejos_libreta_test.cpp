#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "shell/Consejos.h"
#include "shell/Libreta.h"
#include "shell/Licencia.h"

using namespace testing_support;

namespace {

const char kConsejos[] =
    "\"Primero\",\"Texto uno\"\r\n"
    "Segundo,\"Con comas, dentro, del texto\"\r\n"
    "Tercero,Texto tres\r\n";

} // namespace

TEST(Consejos, SettingsReadAndWritten)
{
    TempDataFolder folder;
    EXPECT_FALSE(Consejos::Lee_Ajustes());
    writeFile(folder.file(QStringLiteral("confcon.txt")), "1\r\n 5 \r\n 12 \r\n");
    const auto a = Consejos::Lee_Ajustes();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->mostrar, 1);
    EXPECT_EQ(a->consejo, 5);
    EXPECT_EQ(a->total, 12);
    ASSERT_TRUE(Consejos::Graba_Ajustes(false, 6, 12));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("0\r\n 6 \r\n 12 \r\n"));
    ASSERT_TRUE(Consejos::Graba_Ajustes(true, 1, 0));
    EXPECT_EQ(readFile(folder.file(QStringLiteral("confcon.txt"))), QByteArray("1\r\n 1 \r\n 0 \r\n"));
}

TEST(Consejos, TipsByNumberAndNextWrapsAtTheCount)
{
    TempDataFolder folder;
    EXPECT_FALSE(Consejos::Lee_Consejo(1));
    writeFile(folder.file(QStringLiteral("consejos.txt")), kConsejos);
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
    EXPECT_EQ(Consejos::Siguiente(1, 12), 2);
    EXPECT_EQ(Consejos::Siguiente(12, 12), 1);
    EXPECT_EQ(Consejos::Siguiente(0, 0), 1);
}

TEST(Libreta, AnyTextComesBackExactly)
{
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
    EXPECT_EQ(readFile(folder.file(QStringLiteral("libreta.txt"))), QByteArray("\"Pedir \"\"cajas\"\",\r\nllamar\"\r\n"));
    // Files written before: one quoted item, or an unquoted one up to the first comma.
    QFile::remove(folder.file(QStringLiteral("libreta.txt")));
    writeFile(folder.file(QStringLiteral("Libreta.TXT")), "\"Notas, antiguas\r\nsegunda\"\r\n");
    EXPECT_EQ(Libreta::Lee_Notas(), QStringLiteral("Notas, antiguas\nsegunda"));
    writeFile(folder.file(QStringLiteral("Libreta.TXT")), "  sin comillas, resto\r\n");
    EXPECT_EQ(Libreta::Lee_Notas(), QStringLiteral("sin comillas"));
}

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
    const QStringList lineas = Licencia::Texto_Licencia().split(QStringLiteral("\r\n"));
    ASSERT_GT(lineas.size(), 5);
    EXPECT_EQ(lineas[0], QString());
    EXPECT_EQ(lineas[1], QStringLiteral("CONTRATO DE LICENCIA DE USO DE VENDARO"));
    // Paragraphs with commas stay whole.
    for (const QString& l : lineas.mid(2))
        EXPECT_TRUE(l.endsWith(u'.')) << l.toStdString();
}
