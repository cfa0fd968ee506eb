/*
 * Checks the price arithmetic of the article card, mostly on a Precios_Ficha in memory, and then
 * the bulk rounding, the level settings and the name lists against the fixture's files. Cambia
 * stands for typing in a box and derives its partner through the tax; Sale stands for leaving the
 * box, which reformats it and stores the sale pair for the selected level. The taxes must
 * therefore be set before the first Cambia. The decimals come from a shared setting that monedas
 * changes.
 */
#include "arts_fixture.h"

#include "masters/Arts_Listas.h"
#include "masters/Arts_Precios.h"
#include "masters/NivelPrec.h"

using Caja = Arts::Precios_Ficha::Caja;

namespace {

Arts::Precios_Ficha preciosArts(const QString& venta, const QString& compra = QString())
{
    Arts::Precios_Ficha p(3);
    p.Entradas = {QStringLiteral("21"), QStringLiteral("10"), QStringLiteral("21 + 5.2")};
    p.ImpVenta = venta;
    // Only a null text copies the sale tax. An empty but not null text would stay as a purchase
    // without tax.
    p.ImpCompra = compra.isNull() ? venta : compra;
    return p;
}

} // namespace

// The pairs of a box typed and the one derived from it.
TEST_F(ArtsTest, ParesDePrecios)
{
    struct Caso {
        const char* nombre;
        const char* impuesto;
        Caja caja;
        const char* tecleado;
        Caja otra;
        const char* derivado;
    };
    // Worked cases: 10 / 1.21 = 8.264, shown as 8.26; 8.264 x 1.21 = 9.99944, shown as 10.00;
    // 12,50 x 1.21 = 15.125, shown as 15.13. When a comma marks the decimals, points separate
    // thousands. An empty box counts as 0, but a text that is no number leaves the partner alone,
    // and so does a rate of -100, which would divide by zero.
    const Caso casos[] = {
        {"base al 21", "21", Caja::pvp, "100", Caja::pvpImp, "121.00"},
        {"dos impuestos", "21 + 5.2", Caja::pvp, "100", Caja::pvpImp, "126.20"},
        {"con impuestos al 21", "21", Caja::pvpImp, "10", Caja::pvp, "8.26"},
        {"8.264 da 10.00", "21", Caja::pvp, "8.264", Caja::pvpImp, "10.00"},
        {"coma decimal", "21", Caja::pvp, "12,50", Caja::pvpImp, "15.13"},
        {"puntos de millar", "21", Caja::pvp, "1.000,00", Caja::pvpImp, "1210.00"},
        {"no es un número", "21", Caja::pvp, "abc", Caja::pvpImp, "antes"},
        {"caja vacía", "21", Caja::pvp, "", Caja::pvpImp, "0.00"},
        {"sin impuesto elegido", "", Caja::pvp, "7.5", Caja::pvpImp, "7.50"},
        {"blancos dentro", "21", Caja::pvp, " 1 00", Caja::pvpImp, "121.00"},
        {"compra", "21", Caja::puc, "100", Caja::pucimp, "121.00"},
        {"compra con impuestos", "10", Caja::pucimp, "11", Caja::puc, "10.00"},
        {"tasas que suman -100", "-100", Caja::pvpImp, "5", Caja::pvp, "antes"},
    };
    for (const Caso& c : casos) {
        Arts::Precios_Ficha p = preciosArts(QString::fromLatin1(c.impuesto));
        // The marker is not a number, so writing it derives nothing, and finding it afterwards
        // proves that the partner box was not touched.
        p.Cambia(c.otra, QStringLiteral("antes"));
        p.Cambia(c.caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(p.texto(c.otra), c.derivado) << c.nombre;
        EXPECT_EQ(p.texto(c.caja), c.tecleado) << c.nombre << ": the typed box stays as typed";
    }
    // No decimals for article prices.
    monedas(0);
    Arts::Precios_Ficha p = preciosArts(QStringLiteral("21 + 5.2"));
    p.Cambia(Caja::pvp, QStringLiteral("100"));
    EXPECT_EQ(p.texto(Caja::pvpImp), "126");
}

// Leaving a box reformats it; the reformatting recomputes the other box; the sale pair is
// stored for the chosen level.
TEST_F(ArtsTest, SalirDeUnaCaja)
{
    Arts::Precios_Ficha p = preciosArts(QStringLiteral("21"));
    p.Selecciona_Nivel(2);
    p.Cambia(Caja::pvpImp, QStringLiteral("10"));
    p.Sale(Caja::pvpImp);
    EXPECT_EQ(p.texto(Caja::pvpImp), "10.00");
    EXPECT_EQ(p.texto(Caja::pvp), "8.26");
    EXPECT_EQ(p.PBase_Nivel(2), "8.26");
    EXPECT_EQ(p.PBaseImp_Nivel(2), "10.00");
    EXPECT_EQ(p.PBase_Nivel(1), "");

    p.Cambia(Caja::pvp, QStringLiteral("8.264"));
    // While typing, 8.264 showed 10.00 with taxes. Leaving the box cuts it to 8.26, and 8.26 x
    // 1.21 = 9.9946 turns the partner into 9.99.
    p.Sale(Caja::pvp);
    EXPECT_EQ(p.texto(Caja::pvp), "8.26");
    EXPECT_EQ(p.texto(Caja::pvpImp), "9.99");

    p.Cambia(Caja::puc, QString());
    EXPECT_EQ(p.texto(Caja::pucimp), "0.00");
    p.Sale(Caja::puc);
    EXPECT_EQ(p.texto(Caja::puc), "0.00");

    // Showing a level puts its prices as they are, recomputing nothing.
    p.Pon_Nivel(3, QStringLiteral("1"), QStringLiteral("5"));
    p.Selecciona_Nivel(3);
    EXPECT_EQ(p.texto(Caja::pvp), "1");
    EXPECT_EQ(p.texto(Caja::pvpImp), "5");
}

// Another sale tax keeps the sale prices with taxes of the shown pairs and the purchase base
// (the cost), the purchase tax follows, and the other levels keep their bases.
TEST_F(ArtsTest, CambioDelImpuestoDeVenta)
{
    Arts::Precios_Ficha p = preciosArts(QStringLiteral("21"));
    p.Cambia(Caja::pvp, QStringLiteral("100"));
    p.Cambia(Caja::puc, QStringLiteral("50"));
    p.Guarda_Precios_Nivel();
    p.Pon_Nivel(2, QStringLiteral("80.00"), QStringLiteral("96.80"));
    // The shown pair keeps what the customer pays, so its base becomes 121 / 1.10 = 110.00. Level
    // 2 keeps its base instead, and its price with taxes becomes 80 x 1.10 = 88.00. The cost of 50
    // stays and gives 55.00.
    p.Cambia_ImpVenta(QStringLiteral("10"));
    EXPECT_EQ(p.ImpCompra, "10");
    EXPECT_EQ(p.texto(Caja::pvpImp), "121.00");
    EXPECT_EQ(p.texto(Caja::pvp), "110.00");
    EXPECT_EQ(p.texto(Caja::puc), "50");
    EXPECT_EQ(p.texto(Caja::pucimp), "55.00");
    EXPECT_EQ(p.PBase_Nivel(2), "80.00");
    EXPECT_EQ(p.PBaseImp_Nivel(2), "88.00");
    EXPECT_EQ(p.PBase_Nivel(3), "") << "a level without prices stays without";

    // An entry the purchase list does not have leaves the purchase tax.
    p.Cambia_ImpVenta(QStringLiteral("4"));
    EXPECT_EQ(p.ImpCompra, "10");
}

TEST_F(ArtsTest, ReglasDePrecio)
{
    struct Caso {
        int corrector, opcion;
        double porcentaje;
        const char* pvp;
        const char* puc;
        std::optional<Caja> foco;
    };
    // Corrector 1 acts on the sale price, -1 on the purchase price and 0 on both; other values do
    // nothing. Option 1 applies the percentage, while option 0 ignores it and only reformats the
    // sale price, so 100 becomes 100.00. The result is the box to focus, the sale box first when
    // both change, or none when nothing was done.
    const Caso casos[] = {
        {1, 1, 10, "110.00", "80", Caja::pvp},
        {1, 1, -10, "90.00", "80", Caja::pvp},
        {1, 0, 25, "100.00", "80", Caja::pvp},
        {0, 1, 10, "110.00", "88.00", Caja::pvp},
        {-1, 1, 10, "100", "88.00", Caja::puc},
        {-1, 0, 10, "100", "80", std::nullopt},
        {1, 2, 10, "100", "80", std::nullopt},
        {3, 1, 10, "100", "80", std::nullopt},
    };
    for (const Caso& c : casos) {
        Arts::Precios_Ficha p = preciosArts(QStringLiteral("21"));
        p.Cambia(Caja::pvp, QStringLiteral("100"));
        p.Cambia(Caja::puc, QStringLiteral("80"));
        EXPECT_EQ(p.ActualizaPrecios(c.corrector, c.opcion, c.porcentaje), c.foco) << c.corrector << c.opcion;
        EXPECT_EQ(p.texto(Caja::pvp), c.pvp) << c.corrector << c.opcion;
        EXPECT_EQ(p.texto(Caja::puc), c.puc) << c.corrector << c.opcion;
    }
    Arts::Precios_Ficha p = preciosArts(QStringLiteral("21"));
    p.Cambia(Caja::pvp, QStringLiteral("12,50"));
    p.ActualizaPrecios(1, 1, 10);
    // The typed comma is read as decimal: 12.5 x 1.10 = 13.75. The partner follows, 13.75 x 1.21 =
    // 16.6375, shown as 16.64.
    EXPECT_EQ(p.texto(Caja::pvp), "13.75");
    EXPECT_EQ(p.texto(Caja::pvpImp), "16.64");
}

TEST_F(ArtsTest, TasaDeUnaEntrada)
{
    EXPECT_FLOAT_EQ(Arts::Tasa_Entrada("21"), 21);
    // The rates of an entry are added up. Text without a number counts as 0.
    EXPECT_FLOAT_EQ(Arts::Tasa_Entrada("21 + 5.2"), 26.2);
    EXPECT_FLOAT_EQ(Arts::Tasa_Entrada("+ 4"), 4);
    EXPECT_FLOAT_EQ(Arts::Tasa_Entrada(""), 0);
    EXPECT_FLOAT_EQ(Arts::Tasa_Entrada("IVA"), 0);
}

// Bulk rounding to the configured decimals; Nulls stay; one record per article.
TEST_F(ArtsTest, RevisionesDePrecios)
{
    activaOnline();
    monedas(3);
    ejecuta({"INSERT INTO NivelesP VALUES (1, 2, 10.45678, NULL)"}, "NivelesP.mdb");
    articulo({{"CBarras", "A1"}, {"PVPMon1", 10.45678}, {"PVPMon2", 1.0001}, {"PUCMon1", 2.00049}, {"PVPTickets1", 12.3456}});
    articulo({{"CBarras", "B2"}});
    ASSERT_TRUE(Arts::Revisa_Precios());
    ASSERT_TRUE(Arts::Revisa_Precios_Niveles());
    EXPECT_EQ(filas("SELECT PBase, PBaseImp FROM NivelesP", "NivelesP.mdb"), QStringList{"10.457|null"});
    // Three decimals turn 10.45678 into 10.457 and 2.00049 into 2. PVPTickets1 is not part of the
    // rounding. B2 has nothing to round and still leaves a record below.
    EXPECT_EQ(filas("SELECT CBarras, PVPMon1, PVPMon2, PUCMon1, PUCMon2, PVPTickets1 FROM Arts"),
              (QStringList{"A1|10.457|1|2|null|12.3456", "B2|null|null|null|null|null"}));
    EXPECT_EQ(registrosOnline(), (QStringList{"Arts|CBarras='A1'|[Values]", "Arts|CBarras='B2'|[Values]"}));

    ASSERT_TRUE(QFile::remove(m_carpeta.file("NivelesP.mdb")));
    // Revisa_Precios depends on the levels file and reports failure when it is gone.
    EXPECT_FALSE(Arts::Revisa_Precios());
}

TEST_F(ArtsTest, NivelesConfigurados)
{
    struct Caso {
        const char* fichero;
        int niveles, defecto;
    };
    // The first line is the number of levels, the second the default one. Blanks are trimmed and
    // decimals cut, so 4.7 means 4. A missing file, a missing line, text, zero or a negative
    // number all fall back to 1.
    const Caso casos[] = {
        {nullptr, 1, 1}, {"3\r\n2\r\n", 3, 2}, {" 4.7 \r\n", 4, 1}, {"0\r\n-2\r\n", 1, 1}, {"abc\r\nx\r\n", 1, 1}, {"", 1, 1},
    };
    for (const Caso& c : casos) {
        QFile::remove(m_carpeta.file("NPrecios.ini"));
        if (c.fichero)
            escribe("NPrecios.ini", c.fichero);
        EXPECT_EQ(NivelPrec::Devuelve_Nivel_Precios(), c.niveles) << (c.fichero ? c.fichero : "sin fichero");
        EXPECT_EQ(NivelPrec::Devuelve_Nivel_Defecto(), c.defecto) << (c.fichero ? c.fichero : "sin fichero");
    }
}

TEST_F(ArtsTest, ListasDeMarcasFamiliasYProveedores)
{
    EXPECT_EQ(Arts::ActualizaMarcas(), QStringList());
    ejecuta({"INSERT INTO marca (Nombre) VALUES ('')", "INSERT INTO marca (Nombre) VALUES (NULL)",
             "INSERT INTO marca (Nombre) VALUES ('Zeta')", "INSERT INTO marca (Nombre) VALUES ('alfa')",
             "INSERT INTO familia (Nombre) VALUES ('Ñu')", "INSERT INTO familia (Nombre) VALUES ('Nube')",
             "INSERT INTO proveedores (Proveedor) VALUES ('')", "INSERT INTO proveedores (Proveedor) VALUES (NULL)",
             "INSERT INTO proveedores (Proveedor) VALUES ('Zeta')"});
    // Sorting ignores letter case, as alfa before Zeta shows. Brands drop blank names, whereas the
    // supplier list below keeps one empty entry for its two blank rows.
    EXPECT_EQ(Arts::ActualizaMarcas(), (QStringList{"alfa", "Zeta"}));
    EXPECT_EQ(Arts::ActualizaFamilias(), (QStringList{"Nube", "Ñu"}));
    EXPECT_EQ(Arts::ActualizaProveedores(), (QStringList{"", "Zeta"}));
    ejecuta({"DROP TABLE marca"});
    // A table that cannot be read gives an empty list, not an error.
    EXPECT_EQ(Arts::ActualizaMarcas(), QStringList());
}

// Showing an article: level 1 from its own prices, the others from NivelesP (rows of level 1,
// without level or above the configured ones passed over), the default level shown.
TEST_F(ArtsTest, NivelesDeUnArticuloMostrado)
{
    niveles(3, 2);
    ejecuta({"INSERT INTO NivelesP VALUES (4, 2, 9.5, 11.5)", "INSERT INTO NivelesP VALUES (4, 1, 1, 1)",
             "INSERT INTO NivelesP VALUES (4, NULL, 2, 2)", "INSERT INTO NivelesP VALUES (4, 7, 3, 3)",
             "INSERT INTO NivelesP VALUES (5, 3, 4, 4)"},
            "NivelesP.mdb");
    Arts::Precios_Ficha p(3);
    p.Pon_Nivel(1, QStringLiteral("otro"), QStringLiteral("artículo"));
    p.Pon_Nivel(3, QStringLiteral("7"), QStringLiteral("8"));
    p.Selecciona_Nivel(3);
    p.ImpVenta = QStringLiteral("21");
    // Level 1 is taken from the sale boxes, so they must hold the article's own prices before
    // Muestra_Niveles_Articulo runs. Here 12.10 / 1.21 gives the base 10.00. The leftover texts in
    // levels 1 and 3 must not survive, and the level 3 row belongs to article 5.
    p.Cambia(Caja::pvpImp, QStringLiteral("12.10"));
    auto db = Arts::abreArticulos();
    Arts::Muestra_Niveles_Articulo(*db, 4, p);
    EXPECT_EQ(p.PBase_Nivel(1), "10.00");
    EXPECT_EQ(p.PBaseImp_Nivel(1), "12.10");
    EXPECT_EQ(p.PBase_Nivel(3), "");
    EXPECT_EQ(p.Nivel(), 2);
    EXPECT_EQ(p.texto(Caja::pvp), "9.50");
    EXPECT_EQ(p.texto(Caja::pvpImp), "11.50");

    Arts::Vacia_Niveles_Ficha(p);
    EXPECT_EQ(p.PBase_Nivel(1), "");
    EXPECT_EQ(p.texto(Caja::pvp), "");
}
