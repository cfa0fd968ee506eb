/*
 * Checks the choice of web pages and the arithmetic that places a window. The page to open depends
 * on two things read from the program folder: which product files are there and which base address
 * the settings file gives. Each case therefore gets its own temporary folder, filled before the
 * functions are called. The placing is tested on plain sizes, with no window.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/fabricante.h"
#include "foundation/windows/formularios.h"
#include "promo/Ruzadurov.h"

#include <QFile>

using testing_support::TempProgramFolder;
using testing_support::writeFile;

namespace {

// Ends in a slash, so page names are appended directly.
const QString kSitio = QStringLiteral("https://www.example.com/");

} // namespace

TEST(Ruzadurov, BuyPageOfTheFirstProductFound)
{
    // File names match without regard to case, but the page keeps the list's own spelling:
    // "vendarom" leads to the VendaroM page. The name must match whole, so an added "2" or a .txt
    // ending finds nothing.
    const struct {
        std::vector<const char*> files;
        const char* page;
    } cases[] = {
        {{}, "index.html"},
        {{"Vendaro", "VendaroM"}, "redirecciones/comprar_Vendaro.html"},  // list order wins
        {{"vendarom", "tesmarin"}, "redirecciones/comprar_VendaroM.html"},
        {{"VENDAROM.EXE"}, "redirecciones/comprar_VendaroM.html"},       // a Windows file counts too
        {{"Tesmarin.exe", "Lobrenti"}, "redirecciones/comprar_Lobrenti.html"},
        {{"Vendaro.txt", "Vendaro2", "online.exe"}, "index.html"},
    };
    for (const auto& c : cases) {
        // Made anew in each round, since files left from an earlier case would be found too.
        TempProgramFolder folder;
        std::string trace;
        for (const char* name : c.files) {
            writeFile(folder.file(QString::fromLatin1(name)));
            trace += std::string(name) + " ";
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(Ruzadurov::Pagina_Compra(), kSitio + QString::fromLatin1(c.page));
        // The folder may be given with its final separator, as a drive's root is.
        EXPECT_EQ(Ruzadurov::Pagina_Compra(folder.path() + QStringLiteral("/")), kSitio + QString::fromLatin1(c.page));
    }
}

TEST(Ruzadurov, AFolderNamedAsAProductIsNoProduct)
{
    TempProgramFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("Durelna"));
    writeFile(folder.file(QStringLiteral("Corvelin")));
    EXPECT_EQ(Ruzadurov::Pagina_Compra(), kSitio + QStringLiteral("redirecciones/comprar_Corvelin.html"));
}

TEST(Ruzadurov, MakersAddressFromItsSettingsFile)
{
    // Only the first line counts, with the blanks around it removed. It must start as a web
    // address, and a final slash is added only when missing. Anything else gives the default
    // address.
    const struct {
        const char* line;  // nullptr: no file
        const char* address;
    } cases[] = {
        {nullptr, "https://www.example.com/"},
        {"https://www.mitienda.es", "https://www.mitienda.es/"},
        {"  http://soporte.mitienda.es/tpv/ \r\nsegunda", "http://soporte.mitienda.es/tpv/"},
        {"", "https://www.example.com/"},
        {"www.mitienda.es", "https://www.example.com/"},
        {"file:///etc/passwd", "https://www.example.com/"},
        {"javascript:alert(1)", "https://www.example.com/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(no file)");
        TempProgramFolder folder;
        // A null line leaves the file out, while an empty string writes an empty one; both must
        // end in the default.
        if (c.line)
            writeFile(folder.file(QStringLiteral("Ruzadurov.ini")), c.line);
        EXPECT_EQ(Basico::Direccion_Web(), QString::fromLatin1(c.address));
    }

    TempProgramFolder folder;
    // The file is found although its name differs in case from the one used above.
    writeFile(folder.file(QStringLiteral("ruzadurov.INI")), "https://www.mitienda.es/\r\n");
    EXPECT_EQ(Ruzadurov::Pagina_Asistencia(), QStringLiteral("https://www.mitienda.es/redirecciones/conexion_remota.html"));
    // The folder holds no product, so the home page is expected, now under the configured address.
    EXPECT_EQ(Ruzadurov::Pagina_Compra(), QStringLiteral("https://www.mitienda.es/index.html"));
}

TEST(Ruzadurov, WindowCentredAtOneThirdOfTheFreeHeight)
{
    // Each axis is limited to zero by itself: on 600x300 the left is (600 - 497) / 2 = 51, while
    // 300 - 404 is negative and gives top 0.
    const struct {
        QSize screen;
        QSize window;
        QPoint place;
    } cases[] = {
        {{1024, 768}, {497, 404}, {263, 121}},
        {{800, 600}, {497, 404}, {151, 65}},
        {{800, 600}, {500, 401}, {150, 66}},  // fractions are dropped
        {{400, 300}, {497, 404}, {0, 0}},     // a smaller screen: never off its edge
        {{600, 300}, {497, 404}, {51, 0}},
        {{497, 404}, {497, 404}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        EXPECT_EQ(Basico::Posicion_Centrada_Alto(c.screen, c.window), c.place);
    }
}
