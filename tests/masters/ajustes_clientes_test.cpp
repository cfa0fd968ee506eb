/*
 * Checks two settings files, custom client fields and loyalty scheme, by writing them through the
 * program and comparing bytes, and by writing them by hand and reading values back. A missing file
 * reads as no fields and as a scheme switched off.
 */
#include "common/fixtures.h"
#include "masters/ConfClientes.h"
#include "masters/Fidelizacion.h"
#include "platform/files.h"

namespace {

TEST(AjustesClientes, CamposPersonalizadosLineaALinea)
{
    testing_support::TempDataFolder datos;
    EXPECT_EQ(ConfClientes::NumCamposPersonalizables(), 0);
    EXPECT_FALSE(ConfClientes::EsCampoFecha(0));
    // Four lines make a field: name, two flags and days. Flags are read with or without
    // surrounding spaces, but saved with them.
    testing_support::writeFile(datos.file("ConfClientes.ini"), "Color, \"tono\"\r\n 0 \r\n 0 \r\n0\r\nAlta\r\n1\r\n 1 \r\n5\r\n");
    EXPECT_EQ(ConfClientes::NumCamposPersonalizables(), 2);
    struct Caso {
        int indice;
        bool fecha;
    };
    // Indexes outside the two fields, such as -1, 2 and 10, answer false.
    for (const Caso c : {Caso{-1, false}, Caso{0, false}, Caso{1, true}, Caso{2, false}, Caso{10, false}})
        EXPECT_EQ(ConfClientes::EsCampoFecha(c.indice), c.fecha) << c.indice;
    const auto campos = ConfClientes::Lee_Campos();
    EXPECT_EQ(campos[0].nombre, "Color, \"tono\"");
    EXPECT_EQ(campos[1].dias, "5");
    EXPECT_TRUE(campos[1].avisar);
    ASSERT_TRUE(ConfClientes::Graba_Campos({campos[0], campos[1]}));
    EXPECT_EQ(testing_support::readFile(datos.file("ConfClientes.ini")),
              "Color, \"tono\"\r\n 0 \r\n 0 \r\n0\r\nAlta\r\n 1 \r\n 1 \r\n5\r\n");
    ASSERT_TRUE(ConfClientes::Graba_Campos({}));
    EXPECT_EQ(ConfClientes::NumCamposPersonalizables(), 0);
}

TEST(AjustesClientes, FidelizacionConComaDecimal)
{
    testing_support::TempDataFolder datos;
    EXPECT_FALSE(Fidelizacion::Fidelizacion_Activa());
    EXPECT_FALSE(Fidelizacion::Fidelizacion_Imprimir());
    ASSERT_TRUE(Fidelizacion::Graba_Fidelizacion({"2,5", "30", true, true}));
    EXPECT_EQ(testing_support::readFile(datos.file("Conf_Fidelizacion.ini")), "2,5\r\n30\r\n 1 \r\n 1 \r\n");
    EXPECT_TRUE(Fidelizacion::Fidelizacion_Activa());
    EXPECT_TRUE(Fidelizacion::Fidelizacion_Imprimir());
    EXPECT_EQ(Fidelizacion::Porcentaje(), 2.5);
    EXPECT_EQ(Fidelizacion::Lee_Fidelizacion().caducidad, "30");
    // Different flags show their order: the third line governs printing, the fourth whether the
    // scheme is active.
    testing_support::writeFile(datos.file("Conf_Fidelizacion.ini"), "5\r\n30\r\n0\r\n1\r\n");
    EXPECT_TRUE(Fidelizacion::Fidelizacion_Activa());
    EXPECT_FALSE(Fidelizacion::Fidelizacion_Imprimir());
}

} // namespace
