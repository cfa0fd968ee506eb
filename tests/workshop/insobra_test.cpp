#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/numero_tecleado.h"
#include "workshop/InsObra.h"

// Hours, price and discount as typed, with two line decimals.
TEST(InsObra, TotalYPrecioDeLinea)
{
    struct Caso {
        const char* horas;
        const char* precio;
        const char* dto;
        const char* total;        // typed total, "" when the total is worked out
        const char* esperado;     // line total, or the price worked back; "igual" when it stays
    };
    const Caso casos[] = {
        {"2", "25", "10", "", "45"},
        {"1,5", "10", "", "", "15"},
        {"1", "0.333", "", "", "0.33"},
        {"2", "10", "100", "", "0"},
        {"2", "10", "150", "", "-10"},
        {"3", "", "10", "54", "20"},
        {"4", "", "", "10", "2.5"},
        {"3", "", "100", "54", "igual"},
        {"0", "", "10", "54", "igual"},
        {"", "", "", "54", "igual"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.horas << " h, " << c.precio << ", dto " << c.dto << ", total " << c.total);
        const double h = Basico::Numero_Tecleado(QString::fromUtf8(c.horas));
        const double d = Basico::Numero_Tecleado(QString::fromUtf8(c.dto));
        if (*c.total == 0) {
            const double p = Basico::Numero_Tecleado(QString::fromUtf8(c.precio));
            EXPECT_DOUBLE_EQ(InsObra::Total_Linea(h, p, d, 2), QString::fromLatin1(c.esperado).toDouble());
            continue;
        }
        const auto p = InsObra::Precio_Linea(Basico::Numero_Tecleado(QString::fromUtf8(c.total)), h, d, 2);
        if (QByteArray(c.esperado) == "igual")
            EXPECT_FALSE(p);
        else
            EXPECT_DOUBLE_EQ(p.value_or(-1), QString::fromLatin1(c.esperado).toDouble());
    }
}

// The grand total adds the rounded line totals, not the products.
TEST(InsObra, TotalDeLasLineasRedondeadas)
{
    std::vector<double> totales;
    for (int i = 0; i < 3; ++i)
        totales.push_back(InsObra::Total_Linea(1, 0.333, 0, 2));
    EXPECT_DOUBLE_EQ(InsObra::Total_Obra(totales, 2), 0.99);
    EXPECT_DOUBLE_EQ(InsObra::Total_Obra({}, 2), 0);
}

// A stored line in its grid row and back: zero hours, discount and total show empty cells, a
// zero price the formatted zero; the row reads back with decimal commas typed over it.
TEST(InsObra, LineaEnSuFilaYDeVuelta)
{
    testing_support::TempDataFolder carpeta;
    testing_support::writeFile(carpeta.file(QStringLiteral("money.jpg")),
                               "Euro\r\nEuro\r\n 1 \r\n 1 \r\n2\r\n2\r\n2\r\n2\r\nEUR\r\nEUR\r\n");
    const InsObra::Textos vacia = InsObra::Textos_Linea({QStringLiteral("Revisión"), 0, 0, 0, 0}, QStringLiteral("1"));
    EXPECT_EQ(vacia, (InsObra::Textos {"Revisión", "", "0.00", "", ""}));
    const InsObra::Textos llena = InsObra::Textos_Linea({QStringLiteral("Chapa"), 1.5, 20, 10, 27}, QStringLiteral("1"));
    EXPECT_EQ(llena, (InsObra::Textos {"Chapa", "1.5", "20.00", "10", "27.00"}));
    const Universal::Linea_Obra l = InsObra::Linea_De_Textos({"Pintura", "1,5", "20,00", "", "30"});
    EXPECT_EQ(l.Nombre, "Pintura");
    EXPECT_DOUBLE_EQ(l.Horas, 1.5);
    EXPECT_DOUBLE_EQ(l.Precio, 20);
    EXPECT_DOUBLE_EQ(l.Dto, 0);
    EXPECT_DOUBLE_EQ(l.Total, 30);
}
