/*
 * Checks the line list of a till ticket: entering, showing, merging and removing lines, and the
 * total, tax base and refund worked out from them. The tests drive the Tactil functions on a
 * Ticket held in memory, then read its parallel arrays or the texts of its rows. Graba_Fila_Linea
 * stores the entry row and Nueva_Linea_Entrada moves on to a fresh one, so after an entry
 * Linea_Actual stands one past Num_Lineas. Line numbers start at 1.
 */
#include "tactil_fixture.h"

namespace {

using Tactil::Ticket;

class TactilLineasTest : public TactilTest {
protected:
    // Joins the six cells of a line with "|", so that a whole ticket compares as one list of
    // strings and a failed check prints readable rows.
    QStringList resumen(const Ticket& t)
    {
        QStringList r;
        for (int i = 1; i <= t.Num_Lineas; ++i)
        {
            const Tactil::Fila f = Tactil::Textos_Linea(t, i);
            r << QStringList(f.begin(), f.end()).join(u'|');
        }
        return r;
    }
    // The arrays run in parallel and slot 0 holds no line: a ticket of 3 lines needs 4 slots in
    // each. An add, merge or removal that misses one array shows here.
    static void todasDelMismoTamano(const Ticket& t)
    {
        const size_t n = size_t(t.Num_Lineas) + 1;
        EXPECT_EQ(t.Codigos_Lineas.size(), n);
        EXPECT_EQ(t.Conceptos_Lineas.size(), n);
        EXPECT_EQ(t.Unidades_Lineas.size(), n);
        EXPECT_EQ(t.Precios_Lineas.size(), n);
        EXPECT_EQ(t.Descuentos_Lineas.size(), n);
        EXPECT_EQ(t.Tasas_Lineas.size(), n);
        EXPECT_EQ(t.Totales_Lineas.size(), n);
    }
};

TEST_F(TactilLineasTest, LaFilaDeEntradaPasaALineaYElTotalSeMuestra)
{
    // Three visible rows, so the third stored line already pushes the entry row out of view.
    Ticket t = nuevo(3);
    EXPECT_EQ(t.Linea_Actual, 1);
    EXPECT_EQ(t.Total_Texto, "");
    linea(t, "A1", " Pan", 2, 2.5, 10, 21);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(t.Conceptos_Lineas[1], " Pan");
    EXPECT_DOUBLE_EQ(t.Unidades_Lineas[1], 2);
    // 2 x 2.50 = 5.00, less 10 % = 4.50.
    EXPECT_DOUBLE_EQ(t.Totales_Lineas[1], 4.5);
    EXPECT_DOUBLE_EQ(t.Tasas_Lineas[1], 21);
    EXPECT_EQ(t.Total_Texto, "4.50");
    // The shown concept has one space more than the stored one: " Pan" in the array, "  Pan" in
    // the row.
    EXPECT_EQ(Tactil::Textos_Linea(t, 1), (Tactil::Fila {"A1", "  Pan", "2", "2.50", "10", "4.50"}));
    EXPECT_EQ(Tactil::Textos_Linea(t, 2), Tactil::Fila());

    // Empty cells read 0; the grid shows no price, discount or amount of 0.
    t.Fila_Entrada = {"", " Nota", "", "", "", ""};
    Tactil::Graba_Fila_Linea(t);
    EXPECT_EQ(Tactil::Textos_Linea(t, 2), (Tactil::Fila {"", "  Nota", "0", "", "", ""}));
    Tactil::Nueva_Linea_Entrada(t);

    // Past the visible rows the first visible line moves so that the entry row shows.
    linea(t, "B2", " Leche", 1, 1.2);
    EXPECT_EQ(t.Num_Lineas, 3);
    EXPECT_EQ(t.Linea_Actual, 4);
    EXPECT_EQ(t.Primera_Linea_Visible, 2);
    EXPECT_EQ(t.Total_Texto, "5.70");
    const std::vector<Tactil::Fila> grid = Tactil::Muestra_Lineas(t);
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0][1], "  Nota");
    EXPECT_EQ(grid[1][0], "B2");
    EXPECT_EQ(grid[2], Tactil::Fila());
    todasDelMismoTamano(t);

    // A line changed in place: the row of that line rewritten.
    t.Linea_Actual = 1;
    t.Fila_Entrada = Tactil::Textos_Linea(t, 1);
    t.Fila_Entrada[2] = "1";
    // The amount goes in along with the units: 1 x 2.50 less 10 % = 2.25. The ticket then adds up
    // to 2.25 + 0 + 1.20 = 3.45.
    t.Fila_Entrada[5] = "2.25";
    Tactil::Graba_Fila_Linea(t);
    EXPECT_EQ(t.Num_Lineas, 3);
    EXPECT_EQ(t.Total_Texto, "3.45");
}

TEST_F(TactilLineasTest, AgrupaLineasIguales)
{
    struct Entrada {
        const char* codigo;
        const char* concepto;
        double uds;
        double precio;
        double dto;
    };
    // Equal lines join into the first of them, wherever they stand, and the rest keep their order.
    // In the case of three, 1 + 2 + 3 = 6 units make 15.00, and the extra leading spaces of "
    // Pan" do not keep it apart; letter case, price and discount do.
    const struct {
        const char* caso;
        bool auna;
        std::vector<Entrada> entradas;
        QStringList quedan;
    } casos[] = {
        {"sin agrupar", false, {{"A1", " Pan", 1, 2.5, 0}, {"A1", " Pan", 1, 2.5, 0}},
         {"A1|  Pan|1|2.50||2.50", "A1|  Pan|1|2.50||2.50"}},
        {"dos pulsaciones", true, {{"A1", " Pan", 1, 2.5, 0}, {"A1", " Pan", 1, 2.5, 0}}, {"A1|  Pan|2|2.50||5.00"}},
        {"tres iguales en la primera", true,
         {{"A1", " Pan", 1, 2.5, 0}, {"B2", " Leche", 1, 1.2, 0}, {"A1", " Pan", 2, 2.5, 0}, {"A1", "   Pan", 3, 2.5, 0}},
         {"A1|  Pan|6|2.50||15.00", "B2|  Leche|1|1.20||1.20"}},
        {"A B B A", true,
         {{"A1", " Pan", 1, 2.5, 0}, {"B2", " Leche", 1, 1.2, 0}, {"B2", " Leche", 1, 1.2, 0}, {"A1", " Pan", 1, 2.5, 0}},
         {"A1|  Pan|2|2.50||5.00", "B2|  Leche|2|1.20||2.40"}},
        {"otro descuento u otro precio", true,
         {{"A1", " Pan", 1, 2.5, 0}, {"A1", " Pan", 1, 2.5, 10}, {"A1", " Pan", 1, 2.4, 0}},
         {"A1|  Pan|1|2.50||2.50", "A1|  Pan|1|2.50|10|2.25", "A1|  Pan|1|2.40||2.40"}},
        {"venta y devolución", true, {{"A1", " Pan", 2, 2.5, 0}, {"A1", " Pan", -2, 2.5, 0}}, {"A1|  Pan|0|2.50||"}},
        {"mayúsculas cuentan", true, {{"A1", " Pan", 1, 2.5, 0}, {"A1", " PAN", 1, 2.5, 0}},
         {"A1|  Pan|1|2.50||2.50", "A1|  PAN|1|2.50||2.50"}},
    };
    for (const auto& c : casos) {
        Ticket t = nuevo();
        for (const Entrada& e : c.entradas)
            linea(t, e.codigo, e.concepto, e.uds, e.precio, e.dto);
        const bool agrupadas = Tactil::Agrupa_Lineas(t, c.auna);
        // The result must be true exactly when some line was merged away.
        EXPECT_EQ(agrupadas, size_t(t.Num_Lineas) != c.entradas.size()) << c.caso;
        EXPECT_EQ(resumen(t), c.quedan) << c.caso;
        // Merging shortens the list, so the entry row has to move back to just after the last
        // line.
        EXPECT_EQ(t.Linea_Actual, t.Num_Lineas + 1) << c.caso;
        const double suma = Tactil::Desglose_Tactil(t).A_Pagar;
        // A ticket adding up to 0 shows no total at all. In the sale and return case 2 - 2 leaves
        // a line of 0 units and an empty total.
        EXPECT_EQ(t.Total_Texto, suma == 0 ? QString() : Monedas::Formato_Moneda_Final("1", suma)) << c.caso;
        todasDelMismoTamano(t);
    }
}

TEST_F(TactilLineasTest, AgruparSigueElAjusteGeneral)
{
    Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 2.5);
    linea(t, "A1", " Pan", 1, 2.5);
    // Without the second argument the choice comes from the general settings.
    EXPECT_FALSE(Tactil::Agrupa_Lineas(t));   // without "Conf_Gral.ini" lines stay apart
    EXPECT_EQ(t.Num_Lineas, 2);
}

TEST_F(TactilLineasTest, QuitarLineas)
{
    Ticket t = nuevo();
    linea(t, "A1", " Pan", 1, 2.5);
    linea(t, "B2", " Leche", 1, 1.2);
    linea(t, "C3", " Queso", 1, 8);
    t.Linea_Actual = 2;
    Tactil::Elimina_Linea(t);
    EXPECT_EQ(resumen(t), (QStringList {"A1|  Pan|1|2.50||2.50", "C3|  Queso|1|8.00||8.00"}));
    t.Linea_Actual = 7;   // no such line
    Tactil::Elimina_Linea(t);
    EXPECT_EQ(t.Num_Lineas, 2);
    for (int i : {1, 1}) {
        t.Linea_Actual = i;
        Tactil::Elimina_Linea(t);
    }
    EXPECT_EQ(t.Num_Lineas, 0);
    // An emptied ticket still keeps slot 0 in its arrays.
    todasDelMismoTamano(t);
}

TEST_F(TactilLineasTest, DevolucionesYBase)
{
    Ticket t = nuevo();
    EXPECT_FALSE(Tactil::Hay_Devoluciones(t));
    EXPECT_EQ(Tactil::Importe_Devolucion(t), 0);
    EXPECT_EQ(Tactil::Desglose_Tactil(t).Base, 0);

    // 2 x 12.10 = 24.20 with 21 % tax inside; 24.20 / 1.21 gives a base of 20.00.
    linea(t, "A1", " Pan", 2, 12.10, 0, 21);
    linea(t, "B2", " Leche", 1, 10.00, 50, 10);
    // The sum of the rounded bases: 20.00 + 4.55 (5.00 / 1.10 = 4.545...).
    EXPECT_DOUBLE_EQ(Tactil::Desglose_Tactil(t).Base, 24.55);
    EXPECT_FALSE(Tactil::Hay_Devoluciones(t));
    EXPECT_EQ(Tactil::Importe_Devolucion(t), 0);

    Ticket d = nuevo();
    linea(d, "A1", " Pan", -5, 2.5, 0, 21);
    EXPECT_TRUE(Tactil::Hay_Devoluciones(d));
    EXPECT_EQ(d.Total_Texto, "-12.50");
    // The refund is a positive amount although the total is negative: 5 x 2.50 = 12.50.
    EXPECT_DOUBLE_EQ(Tactil::Importe_Devolucion(d), 12.5);
}

} // namespace
