/*
 * Checks how the screen width, a stored setting and a question to the user decide between large
 * buttons and the classic menu, and how that setting is stored. The question is a callback shared
 * by the whole program, so each case installs its own and takes it away again.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "platform/geometry.h"
#include "shell/Diseno.h"

using testing_support::TempDataFolder;
using testing_support::writeFile;

TEST(Diseno, NarrowScreenStoredChoiceOrTheQuestion)
{
    const struct {
        int anchoPixeles;
        // An existing file settles the matter even when it is empty: "" and "2" give the classic
        // menu without a question, while "1x" counts as 1.
        const char* fichero;   // "conf_diseno.ini" (nullptr: none)
        bool respuesta;        // what the question answers when asked
        bool preguntado;
        bool botones;
    } casos[] = {
        {1023, nullptr, true, false, false},   // too narrow: no question, no file read
        {1023, "1", true, false, false},
        {1024, nullptr, true, true, true},
        {1024, nullptr, false, true, false},
        {1024, " 1 ", false, false, true},
        {1024, "1\r\n0", false, false, true},   // the first line only
        {1024, " 0 ", true, false, false},
        {1024, "2", true, false, false},
        {1024, "", true, false, false},
        {1920, "1x", true, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.anchoPixeles << " " << (c.fichero ? c.fichero : "(none)"));
        TempDataFolder folder;
        if (c.fichero)
            writeFile(folder.file(QStringLiteral("conf_diseno.ini")), c.fichero);
        bool preguntado = false;
        Diseno::Instala_Elige_Diseno([&] {
            preguntado = true;
            return c.respuesta;
        });
        EXPECT_EQ(Diseno::Diseno_Moderno(platform::pixelsToTwips(c.anchoPixeles)), c.botones);
        EXPECT_EQ(preguntado, c.preguntado);
        // The callback holds references to locals of this pass, so it must go before they do.
        Diseno::Instala_Elige_Diseno({});
    }
}

TEST(Diseno, StoredAsOneNumberLine)
{
    TempDataFolder folder;
    for (const int valor : {1, 0}) {
        ASSERT_TRUE(Diseno::Graba_Diseno(valor));
        EXPECT_EQ(testing_support::readFile(folder.file(QStringLiteral("conf_diseno.ini"))),
                  valor == 1 ? QByteArray(" 1 \r\n") : QByteArray(" 0 \r\n"));
        EXPECT_EQ(Diseno::Lee_Diseno(), valor);
    }
}
