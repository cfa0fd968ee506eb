/*
 * Checks how pressing an article button of the till becomes a ticket line.
 * Introduce_Articulo_Boton takes the units, price and discount waiting in the ticket, adds the
 * line, refreshes the total and leaves the entry row empty for the next press; a composite article
 * first calls the question handler passed to it. State kept in the ticket therefore matters from
 * one press to the next. Further tests cover the customer display, the grouping of equal lines and
 * the article information line.
 */
#include "tactil_fixture.h"

#include "foundation/ConfGral_ajustes.h"
#include "pos_fixture.h"

namespace {

using Tactil::Ticket;

class TactilEntradaTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        // One K9 is made of 2 x A1 and 1 x B2, the quantities that the composite test multiplies.
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, EsCompuesto, PVPTickets1, ImpVenta) "
                 "VALUES (9, 'K9', 'Lote desayuno', 1, 5, '10')",
                 "INSERT INTO CArts (cint, CBarras, Concepto, Uds) VALUES (9, 'A1', 'Pan', 2)",
                 "INSERT INTO CArts (cint, CBarras, Concepto, Uds) VALUES (9, 'B2', 'Leche', 1)"});
        // Article 1 (A1) gets a price for level 2; B2 has none, so it shows the fallback to the
        // button's price.
        ejecuta({"INSERT INTO NivelesP (CInt, Nivel, PBaseImp) VALUES (1, 2, 2.2)"}, "NivelesP.mdb");
    }
    // The family panel of the till: Pan, Leche, Queso and the breakfast lot.
    Ticket conBotones()
    {
        // Buttons count from 1, so the first element of the four lists is a filler. The lists must
        // stay in step, and Num_Articulos_Botones is 4, not their length of 5.
        Ticket t = nuevo();
        t.Codigos_Botones = {"", "A1", "B2", "C3", "K9"};
        t.Conceptos_Botones = {"", "Pan", "Leche", "Queso", "Lote desayuno"};
        t.Precios_Botones = {0, 2.5, 1.2, 8, 5};
        t.Tasas_Botones = {0, 21, 10, 10, 10};
        t.Num_Articulos_Botones = 4;
        return t;
    }
    // Joins the texts of a line as code|concept|units|price|discount|amount; an empty part leaves
    // two bars together.
    QStringList resumen(const Ticket& t)
    {
        QStringList r;
        for (int i = 1; i <= t.Num_Lineas; ++i) {
            const Tactil::Fila f = Tactil::Textos_Linea(t, i);
            r << QStringList(f.begin(), f.end()).join(u'|');
        }
        return r;
    }
    // Handler for entries that must not ask. It fails the test but still answers 2, which is no,
    // so the entry can finish.
    static int sinPregunta(const QString&, const QString&, int)
    {
        ADD_FAILURE() << "unexpected question";
        return 2;
    }
    // Switches the grouping of lines in the stored general settings. They are read first, so that
    // saving writes back the other values unchanged.
    void agrupa(bool si)
    {
        ConfGral::Lee_Conf_Gral();
        const int i = ConfGral::Busca_Elemento(6, 2);
        // Positions count from 1 and the vector from 0. Without this check, a position of 0 would
        // turn into a huge index after the subtraction.
        ASSERT_GT(i, 0);
        ConfGral::Elementos_Conf_Gral()[size_t(i - 1)].Valor = si ? QStringLiteral("1") : QStringLiteral("0");
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
};

TEST_F(TactilEntradaTest, UnidadesTecleadas)
{
    Ticket t = conBotones();
    // Digits in Visor are the units of the next article and are used up by it: the second press,
    // with nothing typed, enters 1.
    t.Visor = "3";
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
    EXPECT_EQ(t.Visor, "");
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 2, sinPregunta));
    t.Fila_Entrada[2] = "4";   // the units key before the article
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 3, sinPregunta));
    EXPECT_EQ(resumen(t), (QStringList {"A1|  Pan|3|2.50||7.50", "B2|  Leche|1|1.20||1.20", "C3|  Queso|4|8.00||32.00"}));
    // Line lists also count from 1: element 2 is the rate of B2.
    EXPECT_DOUBLE_EQ(t.Tasas_Lineas[2], 10);
    EXPECT_EQ(t.Total_Texto, "40.70");
    // With three lines entered, the current line is the free one after them.
    EXPECT_EQ(t.Linea_Actual, 4);
    EXPECT_EQ(t.Fila_Entrada, Tactil::Fila());
    EXPECT_FALSE(t.Precio_Tecleado);
    // No such button: nothing entered.
    EXPECT_FALSE(Tactil::Introduce_Articulo_Boton(t, 5, sinPregunta));
    EXPECT_FALSE(Tactil::Introduce_Articulo_Boton(t, 0, sinPregunta));
    EXPECT_EQ(t.Num_Lineas, 3);
}

TEST_F(TactilEntradaTest, PrecioTecleadoYPrecioDelNivel)
{
    Ticket t = conBotones();
    // A typed price needs both the text and the flag; the entry clears the flag, so the price
    // serves one line.
    t.Fila_Entrada[3] = "9.99";
    t.Precio_Tecleado = true;
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
    EXPECT_EQ(Tactil::Textos_Linea(t, 1)[3], "9.99");
    EXPECT_FALSE(t.Precio_Tecleado);

    t.Nivel_Precio_Ticket = 2;
    t.Fila_Entrada[3] = "9.99";
    t.Precio_Tecleado = true;
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));   // the level price wins
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 2, sinPregunta));   // no level row: the button's price
    // mid(1) skips the first line, entered at 9.99 before the level was set.
    EXPECT_EQ(resumen(t).mid(1), (QStringList {"A1|  Pan|1|2.20||2.20", "B2|  Leche|1|1.20||1.20"}));
}

// A level row without its VAT-included price (an import whose price column was not matched)
// leaves the button's price: a level-2 customer's 3 x A1, 1 x B2, 1 x A1 came to 0.00 for A1.
TEST_F(TactilEntradaTest, NivelSinPrecioConIvaDejaElDelArticulo)
{
    const struct {
        const char* pbaseImp;   // SQL value of the level row
        const char* precio;
    } casos[] = {{"NULL", "2.50"}, {"''", "2.50"}, {"'  '", "2.50"}, {"2.2", "2.20"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pbaseImp);
        // The row from SetUp goes first, so the one under test is the sole level price. PBase
        // holds 2.07 in all the cases, so a fallback to it instead of the button's 2.50 would be
        // noticed.
        ejecuta({"DELETE FROM NivelesP",
                 QStringLiteral("INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (1, 2, 2.07, %1)").arg(QLatin1String(c.pbaseImp))},
                "NivelesP.mdb");
        Ticket t = conBotones();
        t.Nivel_Precio_Ticket = 2;
        t.Visor = "3";
        ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
        ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 2, sinPregunta));
        ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
        const QString p = QString::fromLatin1(c.precio);
        // Three units give 7.50 at 2.50 and 6.60 at 2.20.
        const double precio = p.toDouble();
        EXPECT_EQ(resumen(t), (QStringList {"A1|  Pan|3|" + p + "||" + QString::number(3 * precio, 'f', 2), "B2|  Leche|1|1.20||1.20",
                                            "A1|  Pan|1|" + p + "||" + p}));
    }
}

TEST_F(TactilEntradaTest, ElDescuentoDeRebajasSeQuedaParaLasLineasSiguientes)
{
    ejecuta({"UPDATE Arts SET PRebaja = 2 WHERE CBarras = 'A1'"});   // 20 % off 2.50
    Ticket t = conBotones();
    t.Descuento_Lineas = 5;   // the customer's
    // The sale discount replaces the customer's 5 and stays in Descuento_Lineas, so B2 gets it
    // too: 1.20 less 20 % is 0.96.
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 2, sinPregunta));
    EXPECT_EQ(resumen(t), (QStringList {"A1|  Pan|1|2.50|20|2.00", "B2|  Leche|1|1.20|20|0.96"}));
    EXPECT_EQ(t.Descuento_Lineas, 20);

    // With a level price the discount applies to it.
    Ticket n = conBotones();
    n.Nivel_Precio_Ticket = 2;
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(n, 1, sinPregunta));
    // The percentage still comes from 2.50 against 2, but is taken off the level price: 2.20 less
    // 20 % is 1.76.
    EXPECT_EQ(resumen(n), QStringList {"A1|  Pan|1|2.20|20|1.76"});
}

TEST_F(TactilEntradaTest, ElVisorRecibeElConceptoYLaCuenta)
{
    // The pseudo-terminal stands in for port COM3 and has to be open before the first entry, which
    // writes to the display.
    pos_test::PseudoTerminal com3 {"VENDARO_PORT_COM3"};
    ASSERT_TRUE(com3.ok());
    ASSERT_TRUE(platform::writeLines(m_carpeta.file("ConfImpTicketA.ini"),
                                     pos_test::confLines(" 2 ", "COM3 (Serie 3)", "chr(27) + chr(64)", "Sin corte de papel",
                                                         "Sin apertura de cajón", "COM3 (Serie 3)^16")));
    Ticket t = conBotones();
    t.Descuento_Lineas = 10;
    t.Visor = "3";
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
    // The display shows the price after discount, 2.50 less 10 % = 2.25, and 3 x 2.25 = 6.75.
    // Texts are padded to 16 columns, so "Pan" carries 13 blanks.
    EXPECT_EQ(com3.read(), QByteArray("\r\nPan             \r\n\r\n 3 x 2.25 = 6.75\r\n"));

    // 0 units: the second line is empty. A concept wider than the display is cut there only.
    t.Visor = "0";
    // A typed "0" is kept as zero units, whereas an empty Visor means 1. The handler answers no,
    // so the lot is entered without its components.
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 4, [](const QString&, const QString&, int) { return 2; }));
    EXPECT_EQ(com3.read(), QByteArray("\r\nLote desayuno   \r\n\r\n                \r\n"));
    EXPECT_EQ(Tactil::Textos_Linea(t, 2)[1], "  Lote desayuno");
    EXPECT_EQ(Tactil::Textos_Linea(t, 2)[2], "0");
    t.Conceptos_Botones[4] = "Lote desayuno completo";
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 4, [](const QString&, const QString&, int) { return 2; }));
    EXPECT_EQ(com3.read().left(20), QByteArray("\r\nLote desayuno co\r\n"));
    EXPECT_EQ(t.Conceptos_Botones[4], "Lote desayuno completo");
    EXPECT_EQ(t.Conceptos_Lineas[3], " Lote desayuno completo");
}

TEST_F(TactilEntradaTest, ArticuloCompuesto)
{
    Ticket t = conBotones();
    t.Visor = "3";
    QStringList preguntas;
    // The handler presses another button while its own entry is still waiting for the answer. That
    // press must return false and leave the ticket alone, or its line would land in the middle of
    // the lot.
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 4, [&](const QString& m, const QString& e, int d) {
        preguntas << m + u'|' + e + u'|' + QString::number(d);
        // A second press while the question is up waits its turn: nothing is entered.
        EXPECT_FALSE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
        // 1 is yes, so the components follow the lot, multiplied by its units: 3 x 2 = 6 Pan and 3
        // x 1 = 3 Leche. They carry no price, and the total stays at 15.00.
        return 1;
    }));
    EXPECT_EQ(preguntas, QStringList {"El artículo a introducir es compuesto. ¿Desea mostrar sus componentes?|Atención|1"});
    EXPECT_EQ(resumen(t), (QStringList {"K9|  Lote desayuno|3|5.00||15.00", "A1|      Pan|6|||", "B2|      Leche|3|||"}));
    EXPECT_DOUBLE_EQ(t.Tasas_Lineas[3], 10);
    EXPECT_EQ(t.Total_Texto, "15.00");
    // Left set, this flag would keep blocking later presses.
    EXPECT_FALSE(t.Entrada_En_Curso);

    // Answered no: the composite alone. A plain article asks nothing.
    Ticket n = conBotones();
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(n, 4, [](const QString&, const QString&, int) { return 2; }));
    EXPECT_EQ(n.Num_Lineas, 1);
}

TEST_F(TactilEntradaTest, CadaEntradaAgrupaLasLineas)
{
    agrupa(true);
    Ticket t = conBotones();
    // The four presses leave two lines in order of first appearance, A1 and then B2, with 2 units
    // each: 5.00 + 2.40 = 7.40.
    for (int a : {1, 2, 2, 1})
        ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, a, sinPregunta));
    EXPECT_EQ(resumen(t), (QStringList {"A1|  Pan|2|2.50||5.00", "B2|  Leche|2|1.20||2.40"}));
    EXPECT_EQ(t.Total_Texto, "7.40");
    EXPECT_EQ(t.Linea_Actual, 3);
    // The setting takes effect on the next entry: with grouping off, another A1 gets its own third
    // line.
    agrupa(false);
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 1, sinPregunta));
    EXPECT_EQ(t.Num_Lineas, 3);
}

TEST_F(TactilEntradaTest, LineaDeInformacion)
{
    // Under the restricted profile the stock figure of C3 disappears but the red mark stays, so
    // the colour does not depend on the right to see the figure. An unknown code gives an empty
    // text without red.
    const struct {
        const char* codigo;
        const char* perfil;
        const char* texto;
        bool rojo;
    } casos[] = {
        {"A1", "", "A1 Pan - Existencias: 50 - Marca: Horno", false},
        {"C3", "", "C3 Queso - Existencias: 0", true},
        {"C3", "10100000000", "C3 Queso", true},
        {"B2", "", "B2 Leche", false},
        {"ZZ", "", "", false},
    };
    for (const auto& c : casos) {
        Basico::Perfil_Actual = QString::fromLatin1(c.perfil);
        // A new ticket for each case, so no text or colour remains from the one before.
        Ticket t = conBotones();
        Tactil::Muestra_Detalles_Articulo(t, QString::fromLatin1(c.codigo));
        EXPECT_EQ(t.Detalles, QString::fromUtf8(c.texto)) << c.codigo;
        EXPECT_EQ(t.Detalles_Rojo, c.rojo) << c.codigo;
    }
    ejecuta({"UPDATE Arts SET Existencias = 3 WHERE CBarras = 'A1'"});   // under its minimum of 5
    Ticket t = conBotones();
    Tactil::Muestra_Detalles_Articulo(t, "A1");
    EXPECT_TRUE(t.Detalles_Rojo);
}

} // namespace
