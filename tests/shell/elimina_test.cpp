/*
 * Checks that Principal::Elimina drops the full stops of a text and keeps its commas: "a.b,c."
 * gives "ab,c".
 */
#include <gtest/gtest.h>

#include "shell/Comandos.h"

TEST(Elimina, QuitaLosPuntos)
{
    const struct {
        const char* cadena;
        const char* resultado;
    } casos[] = {{"1.234.567", "1234567"}, {"", ""}, {"a.b,c.", "ab,c"}, {"...", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(Principal::Elimina(QString::fromLatin1(c.cadena)), QString::fromLatin1(c.resultado)) << c.cadena;
}
