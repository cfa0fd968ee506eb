#include "masters/Vendedores.h"

#include <gtest/gtest.h>

// The restricted seller is told by the rights of his profile: nothing beyond selling and the
// drawer, however the profile is written.
TEST(Vendedores, VendedorRestringidoPorSusDerechos)
{
    const struct {
        const char* perfil;
        bool restringido;
    } casos[] = {{"10100000000", true},  {"10000000000", true},  {"00100000000", true}, {"00000000000", true},
                 {"1010000000 0", true}, {"11100000000", false}, {"10100000001", false}, {"10101000000", false},
                 {"", false},            {"1", false},           {"11111111111", false}};
    for (const auto& c : casos)
        EXPECT_EQ(Vendedores::Vendedor_Restringido(QString::fromLatin1(c.perfil)), c.restringido) << c.perfil;
}
