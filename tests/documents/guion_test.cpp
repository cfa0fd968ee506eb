/*
 * Checks print scripts from the text of one command up to the figures of a whole document. The
 * parser tests pass strings straight in, while the file test writes scripts and paper settings
 * into a temporary data folder and reads them back by name. The GuionDatos tests build a
 * Datos_Guion whose totals come from Calcula_Totales, then ask it for rates, amounts and party
 * data, so a change in the tax calculation shows up here too.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "documents/Guion.h"

TEST(GuionParser, ClavesYArgumentos)
{
    // Keywords come back in capitals. A comma inside quotes does not split and the quotes stay in
    // the argument; outer blanks and a trailing comma are dropped. In "a,,b" the second comma
    // stays with the last argument, giving ",b" rather than an empty one. A keyword with nothing
    // after it yields no key at all.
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
    // Positions count from 1 and 0 means no separator. In the second string the comma at 5 lies
    // inside quotes, so the one at 8 is returned.
    EXPECT_EQ(Guion::Busca_Separador_Guion("A a,b", 0), 4);
    EXPECT_EQ(Guion::Busca_Separador_Guion("A \"a,b\",c", 0), 8);
    EXPECT_EQ(Guion::Busca_Separador_Guion("A a", 0), 0);
}

TEST(GuionParser, NumerosColoresYMarcas)
{
    // Argument numbers count from 1, so 5 is "zz" and 12 is one past the end. Text that is no
    // number in the asked base reads as 0. Marca and Marca_Leida part ways on 0.5: off for the
    // first, on for the second.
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
    // The length is passed because the array would otherwise end at the zero byte, the very byte
    // that makes the file count as not text.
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
    // Blanks around the number are accepted; a missing file and a number too big for 32 bits both
    // give 0.
    testing_support::writeFile(d.file("ConfImpFact.np"), " 2 \r\n");
    EXPECT_EQ(Guion::Cambio_Papel("Fact"), 2);
    testing_support::writeFile(d.file("ConfImpFact.np"), "99999999999999\r\n");
    EXPECT_EQ(Guion::Cambio_Papel("Fact"), 0);
}

#include "documents/Lineas.h"
#include "documentos_fixture.h"

namespace {

Universal::Linea guionLineaTasa(const char* precio, const char* tasa)
{
    return {"1", "A", "a", "1", precio, "", precio, "", tasa};
}

Guion::Datos_Guion guionConTasas(std::initializer_list<std::pair<const char*, const char*>> lineas, bool recargo)
{
    Guion::Datos_Guion d;
    d.Doc.Nombre_Form = QStringLiteral("Fact");
    for (const auto& [precio, tasa] : lineas)
        d.Doc.Lineas.push_back(guionLineaTasa(precio, tasa));
    Universal::Cabecera_Totales c;
    c.Recargo_Cliente = recargo;
    // The flag goes in twice: the header's makes Calcula_Totales work out the surcharges, this one
    // is what Prueba_Tasa looks at.
    d.Recargo = recargo;
    d.Totales = Universal::Calcula_Totales(Universal::Datos_Documento(d.Doc.Lineas, {}, c));
    return d;
}

class GuionDatos : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        testing_support::writeFile(m_carpeta.file("money.jpg"),
                                   "Euro\r\nEuro\r\n 1 \r\n 1 \r\n 3 \r\n 3 \r\n 2 \r\n 2 \r\n\x80\r\n\x80\r\n");
    }
};

} // namespace

// The surcharge of a VAT rate is the one rule of the taxes: 18 % pairs with 4, 8 % with 1.
TEST_F(GuionDatos, RecargoYTasasDelDocumento)
{
    const Guion::Datos_Guion d = guionConTasas({{"100", "21"}, {"50", "10"}, {"10", "18"}, {"10", "8"}}, true);
    EXPECT_TRUE(Guion::Prueba_Tasa(d, 5.2, true));
    EXPECT_TRUE(Guion::Prueba_Tasa(d, 4, true));
    EXPECT_FALSE(Guion::Prueba_Tasa(d, 1, true));   // 8 % is the fourth rate: three are looked at
    Guion::Datos_Guion todas = d;
    todas.Numero_Impuestos = 4;
    EXPECT_TRUE(Guion::Prueba_Tasa(todas, 1, true));
    // A rate of -1 matches whatever rates the document has; 7 is on no line.
    EXPECT_TRUE(Guion::Prueba_Tasa(d, -1, false));
    EXPECT_FALSE(Guion::Prueba_Tasa(d, 7, false));
    Guion::Datos_Guion sin = d;
    sin.Recargo = false;
    EXPECT_FALSE(Guion::Prueba_Tasa(sin, 5.2, true));
    // Surcharges are 5.2 % of 100 = 5.20 and 1.4 % of 50 = 0.70, together 5,90; VAT is 21 + 5 =
    // 26,00. Without a discount the text is empty, not "0,00".
    const Guion::Datos_Guion e = guionConTasas({{"100", "21"}, {"50", "10"}}, true);
    EXPECT_EQ(Guion::Importe_Recargo(e, -1), "5,90");
    EXPECT_EQ(Guion::Importe_Recargo(e, 5.2), "5,20");
    EXPECT_EQ(Guion::Importe_Iva(e, -1), "26,00");
    EXPECT_EQ(Guion::Importe_Base(e, -1, 1), "50,00");
    EXPECT_EQ(Guion::Importe_Base(e, -1, 0), "150,00");
    EXPECT_EQ(Guion::Importe_Dto_Total(e, 21), "");
    EXPECT_EQ(Guion::Importe_Dto_Total(e, 4), "");
}

// IMPRIME_CLIENTE: another name in the document's party box brings that party's data, its name
// bound as a value (a quote in it finds it); the same name reads nothing.
TEST_F(GuionDatos, ParteRefrescadaPorNombre)
{
    ventas("INSERT INTO Clientes (Nombre, Codigo, Calle, [Población], Provincia, CPostal, Dni) "
           "VALUES ('O''Brien', '7', 'Mayor 1', 'Soria', 'Soria', '42001', '123')");
    Guion::Datos_Guion d;
    d.Doc.Nombre_Form = QStringLiteral("Fact");
    d.Doc.Cliente = QStringLiteral("O'Brien");
    d.Doc.CodCli = QStringLiteral("7");
    d.Nombre = QStringLiteral("Otro");
    d.Doc.Calle = QStringLiteral("vieja");
    // Nombre holds the party last read. It differs from the box here, so the data is fetched and
    // Nombre updated; the second call finds them equal and must leave "igual" alone.
    Guion::Refresca_Parte(d);
    EXPECT_EQ(d.Nombre, "O'Brien");
    EXPECT_EQ(d.Doc.Calle, "Mayor 1");
    EXPECT_EQ(d.Doc.Poblacion, "Soria");
    EXPECT_EQ(d.Doc.DNI, "123");
    d.Doc.Calle = QStringLiteral("igual");
    Guion::Refresca_Parte(d);
    EXPECT_EQ(d.Doc.Calle, "igual");
    // A supplier document reads the suppliers.
    ventas("INSERT INTO Proveedores (Proveedor, Codigo, Calle, Cif) VALUES ('Prov', '1', 'Calle P', 'B1')");
    d.Doc.Nombre_Form = QStringLiteral("Compras");
    d.Doc.Cliente = QStringLiteral("Prov");
    d.Doc.CodCli = QStringLiteral("1");
    Guion::Refresca_Parte(d);
    EXPECT_EQ(d.Doc.Calle, "Calle P");
    EXPECT_EQ(d.Doc.DNI, "B1");
}
