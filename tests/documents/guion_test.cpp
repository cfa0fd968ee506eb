#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "documents/Guion.h"

TEST(GuionParser, ClavesYArgumentos)
{
    const struct {
        const char* linea;
        const char* clave;
        QStringList args;
    } casos[] = {
        {"TEXTO Hola,1,2", "TEXTO", {"Hola", "1", "2"}},
        {"texto Hola,1", "TEXTO", {"Hola", "1"}},
        {"TEXTO \"a, b\",3", "TEXTO", {"\"a, b\"", "3"}},
        {"TEXTO a,,b", "TEXTO", {"a", ",b"}},
        {"TEXTO a,1.5,1,5", "TEXTO", {"a", "1.5", "1", "5"}},
        {"TEXTO a , b ,", "TEXTO", {"a", "b"}},
        {"IMPRIME_MATERIAL", "", {}},
        {"", "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const QString l = QString::fromUtf8(c.linea);
        EXPECT_EQ(Guion::Devuelve_Comando_Guion(l), c.clave);
        EXPECT_EQ(Guion::Argumentos_Guion(l), c.args);
    }
    EXPECT_EQ(Guion::Busca_Separador_Guion("A a,b", 0), 4);
    EXPECT_EQ(Guion::Busca_Separador_Guion("A \"a,b\",c", 0), 8);
    EXPECT_EQ(Guion::Busca_Separador_Guion("A a", 0), 0);
}

TEST(GuionParser, NumerosColoresYMarcas)
{
    const QStringList a = {"FF", "FF00", "ff0000", "0", "zz", "255", "0.5", "1.5", "2.5", "-1", ""};
    EXPECT_EQ(Guion::Color_Hex(a, 1), 0xFF);
    EXPECT_EQ(Guion::Color_Hex(a, 2), 0xFF00);
    EXPECT_EQ(Guion::Color_Hex(a, 3), 0xFF0000);
    EXPECT_EQ(Guion::Color_Hex(a, 5), 0);
    EXPECT_EQ(Guion::Color_Decimal(a, 1), 0);
    EXPECT_EQ(Guion::Color_Decimal(a, 6), 255);
    EXPECT_FALSE(Guion::Marca(a, 7));
    EXPECT_TRUE(Guion::Marca(a, 8));
    EXPECT_TRUE(Guion::Marca(a, 9));
    EXPECT_TRUE(Guion::Marca_Leida(a, 7));
    EXPECT_FALSE(Guion::Marca(a, 12));   // missing arguments read as empty
    EXPECT_EQ(Guion::Argumento(a, 40), "");
    EXPECT_FALSE(Guion::Posicion_Valida(1000.5));
    EXPECT_TRUE(Guion::Posicion_Valida(-1000));
    EXPECT_FALSE(Guion::Tamano_Valido(9999999999999999999999.0));
    EXPECT_FALSE(Guion::Tamano_Valido(0.5));
}

TEST(GuionFichero, LecturaYPapel)
{
    testing_support::TempDataFolder d;
    QString error;
    testing_support::writeFile(d.file("ConfImpFact.ame"), "TEXTO a,1,1\r\nLINE 0,0,1,1\rTEXTO b\n");
    EXPECT_EQ(Guion::Lee_Guion("ConfImpFact.ame", &error), QStringList({"TEXTO a,1,1", "LINE 0,0,1,1", "TEXTO b"}));
    testing_support::writeFile(d.file("ConfImpAlb.ame"), QByteArray("TEXTO a\0b,1,1\r\n", 15));
    EXPECT_FALSE(Guion::Lee_Guion("ConfImpAlb.ame", &error));
    EXPECT_EQ(error, "No se puede imprimir con el guion \"ConfImpAlb.ame\": el fichero no es de texto.");
    testing_support::writeFile(d.file("ConfImpPres.ame"), QByteArray(Guion::kTamanoMaximo + 1, 'a'));
    EXPECT_FALSE(Guion::Lee_Guion("ConfImpPres.ame", &error));
    EXPECT_EQ(error, "No se puede imprimir con el guion \"ConfImpPres.ame\": el fichero pasa de 1 MB.");
    EXPECT_FALSE(Guion::Lee_Guion("ConfImpPed.ame", &error));
    EXPECT_EQ(error, "No se puede imprimir con el guion \"ConfImpPed.ame\": no se puede leer el fichero.");
    EXPECT_FALSE(Guion::Lee_Guion("../ConfImpFact.ame", &error));
    EXPECT_EQ(Guion::Cambio_Papel("Fact"), 0);
    testing_support::writeFile(d.file("ConfImpFact.np"), " 2 \r\n");
    EXPECT_EQ(Guion::Cambio_Papel("Fact"), 2);
    testing_support::writeFile(d.file("ConfImpFact.np"), "99999999999999\r\n");
    EXPECT_EQ(Guion::Cambio_Papel("Fact"), 0);
}
