/*
 * Checks how the shop's details are kept in Empresa.ini, a text file with one field per line, and
 * which lines are printed from them. What Graba writes is compared byte for byte and then read
 * back through Lee. Each test works in a temporary data folder of its own.
 */
#include <cerrno>

#include "common/fixtures.h"
#include "masters/Empresa.h"
#include "platform/files.h"

namespace {

TEST(Empresa, SeGuardaEnElFicheroDeAjustesYSeReleeAlCambiar)
{
    testing_support::TempDataFolder datos;
    EXPECT_TRUE(Empresa::Lee().Vacia());

    const Empresa::Datos tienda{"Ferretería Núñez", " B12345678 ", "Calle Mayor, 3\r\n2º", "28013", "Madrid",
                                "912 345 678"};
    ASSERT_TRUE(Empresa::Graba(tienda));
    // One byte per accented letter and CRLF ends. The address's line break becomes a space, since
    // a break inside a field would shift every later line. The literal is split because the "a"
    // after \xED would be read as part of the hex escape.
    EXPECT_EQ(testing_support::readFile(datos.file("Empresa.ini")),
              QByteArray("Ferreter\xED" "a N\xFA\xF1"
                         "ez\r\nB12345678\r\nCalle Mayor, 3 2\xBA\r\n28013\r\nMadrid\r\n912 345 678\r\n"));
    const Empresa::Datos leida = Empresa::Lee();
    EXPECT_EQ(leida.Nombre, "Ferretería Núñez");
    EXPECT_EQ(leida.NIF, "B12345678");
    EXPECT_EQ(leida.Direccion, "Calle Mayor, 3 2º");
    EXPECT_EQ(leida.Telefono, "912 345 678");

    // Another till changes the file: the next read sees it; a short file leaves the rest empty.
    testing_support::writeFile(datos.file("Empresa.ini"), "Otra tienda\r\nX1\r\n");
    const Empresa::Datos otra = Empresa::Lee();
    EXPECT_EQ(otra.Nombre, "Otra tienda");
    EXPECT_EQ(otra.NIF, "X1");
    EXPECT_TRUE(otra.Direccion.isEmpty());
    EXPECT_TRUE(otra.Telefono.isEmpty());

    ASSERT_TRUE(Empresa::Graba({}));
    EXPECT_TRUE(Empresa::Lee().Vacia());
    EXPECT_TRUE((Empresa::Datos{"  ", "", "", " ", "", ""}.Vacia()));
}

TEST(Empresa, UnaEscrituraFallidaDejaElFicheroAnterior)
{
    testing_support::TempDataFolder datos;
    ASSERT_TRUE(Empresa::Graba({"Tienda", "B1", "", "", "", ""}));
    {
        platform::FailingWritesForTest disco_lleno(ENOSPC);
        EXPECT_FALSE(Empresa::Graba({"Nueva", "B2", "", "", "", ""}));
    }
    // The reason outlives the simulated failure's scope, so it can still be asked for after Graba
    // returns false.
    EXPECT_EQ(platform::lastWriteError(), "No hay espacio en el disco");
    EXPECT_EQ(Empresa::Lee().Nombre, "Tienda");
}

TEST(Empresa, LineasImpresasBajoElNombre)
{
    struct Caso {
        Empresa::Datos datos;
        QStringList lineas;
    };
    // A blank field gives neither line nor label: the NIF " " is skipped, and "08001" without a
    // town prints with no trailing space.
    const Caso casos[] = {
        {{"T", "B12345678", "Calle Mayor, 3", "28013", "Madrid", "912345678"},
         {"NIF: B12345678", "Calle Mayor, 3", "28013 Madrid", "Tel.: 912345678"}},
        {{"T", "", "", "", "Madrid", ""}, {"Madrid"}},
        {{"T", " ", "", "08001", "", ""}, {"08001"}},
        {{"T", "", "", "", "", ""}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Empresa::Lineas_Datos(c.datos), c.lineas) << c.lineas.join('|').toStdString();
}

} // namespace
