#include <gtest/gtest.h>

#include "sales/Totales.h"

using Universal::Calcula_Totales;
using Universal::Datos_Totales;
using Universal::Linea_Totales;
using Universal::Tasa_Totales;

namespace {

// A line as the grid shows it: units, unit price, amount (already with its line discount), rate.
Linea_Totales linea(double unidades, double precio, double importe, double tasa)
{
    Linea_Totales l;
    l.Unidades = unidades;
    l.Precio = precio;
    l.Importe = importe;
    l.Tasa = tasa;
    return l;
}

Datos_Totales documento(std::vector<Linea_Totales> lineas)
{
    Datos_Totales d;
    d.Lineas = std::move(lineas);
    return d;
}

struct TasaEsperada {
    double tasa, recargoPorc, base, iva, recargo;
};

struct CasoTotales {
    const char* nombre;
    Datos_Totales datos;
    std::vector<TasaEsperada> tasas;
    double retencion, total, aPagar;
};

std::vector<CasoTotales> casosTotales()
{
    std::vector<CasoTotales> casos;
    const auto agrega = [&casos](const char* nombre, Datos_Totales d, std::vector<TasaEsperada> tasas,
                                 double retencion, double total, double aPagar) {
        casos.push_back({nombre, std::move(d), std::move(tasas), retencion, total, aPagar});
    };

    const auto factura = [] { return documento({linea(3, 12.40, 37.20, 21), linea(2, 4.35, 8.70, 10)}); };
    agrega("factura", factura(), {{21, 0, 37.20, 7.81, 0}, {10, 0, 8.70, 0.87, 0}}, 0, 54.58, 54.58);
    {
        // 45.90 x 15 % = 6.885: the half goes up.
        auto d = factura();
        d.Retencion = 15;
        agrega("retencion", d, {{21, 0, 37.20, 7.81, 0}, {10, 0, 8.70, 0.87, 0}}, 6.89, 47.69, 47.69);
    }
    {
        auto d = documento({linea(1, 80, 80, 21), linea(5, 3.10, 15.50, 4)});
        d.Recargo_Cliente = true;
        agrega("recargo", d, {{21, 5.2, 80, 16.80, 4.16}, {4, 0.5, 15.50, 0.62, 0.08}}, 0, 117.16, 117.16);
    }
    {
        // 81.25 x 5.2 % = 4.225, which a single-precision 5.2 would take as 4.22.
        auto d = documento({linea(1, 81.25, 81.25, 21)});
        d.Recargo_Cliente = true;
        agrega("recargo_5_2", d, {{21, 5.2, 81.25, 17.06, 4.23}}, 0, 102.54, 102.54);
    }
    {
        auto d = documento({linea(1, 100, 100, 21), linea(2, 5.50, 11, 10)});
        d.Iva_Incluido = true;
        agrega("iva_incluido", d, {{21, 0, 82.64, 17.36, 0}, {10, 0, 10, 1, 0}}, 0, 111, 111);
    }
    {
        // base = 126.20 / 1.262; the surcharge on the base, VAT the rest.
        auto d = documento({linea(1, 126.20, 126.20, 21)});
        d.Iva_Incluido = true;
        d.Recargo_Cliente = true;
        agrega("iva_incluido_recargo", d, {{21, 5.2, 100, 21, 5.20}}, 0, 126.20, 126.20);
    }
    {
        auto d = documento({linea(1, 2.35, 2.35, 10), linea(1, 7.90, 7.90, 21)});
        d.Ticket = true;
        agrega("ticket", d, {{10, 0, 2.14, 0.21, 0}, {21, 0, 6.53, 1.37, 0}}, 0, 10.25, 10.25);
    }
    {
        // 10.00 off 242 + 33: 8.80 and 1.20, each split again.
        auto d = documento({linea(1, 200, 200, 21), linea(1, 30, 30, 10)});
        d.Descuento_Abs = 10;
        agrega("descuento", d, {{21, 0, 192.73, 40.47, 0}, {10, 0, 28.91, 2.89, 0}}, 0, 275, 265);
        // Withholding on the lowered bases: 221.64 x 15 % = 33.25 against 34.50 before, so the
        // payable falls by 10.00 - 1.25.
        d.Retencion = 15;
        agrega("descuento_retencion", d, {{21, 0, 192.73, 40.47, 0}, {10, 0, 28.91, 2.89, 0}}, 33.25, 240.50,
               231.75);
    }
    {
        // 10.00 over 121, 110 and 104: 3.61 + 3.28 + 3.10 = 9.99, the cent to the largest.
        auto d = documento({linea(1, 100, 100, 21), linea(1, 100, 100, 10), linea(1, 100, 100, 4)});
        d.Descuento_Abs = 10;
        agrega("descuento_centimos", d,
               {{21, 0, 97.01, 20.37, 0}, {10, 0, 97.02, 9.70, 0}, {4, 0, 97.02, 3.88, 0}}, 0, 335, 325);
    }
    {
        // Labour joins the default rate with several rates; 65.90 x 15 % = 9.885.
        auto d = factura();
        d.Obra = {20};
        d.Tasa_Defecto = 21;
        d.Retencion = 15;
        agrega("obra_varias_tasas", d, {{21, 0, 57.20, 12.01, 0}, {10, 0, 8.70, 0.87, 0}}, 9.89, 68.89, 68.89);
    }
    {
        // The default rate carried by no line comes last.
        auto d = documento({linea(1, 10, 10, 10), linea(1, 50, 50, 4)});
        d.Obra = {30, 12.50};
        d.Tasa_Defecto = 21;
        agrega("obra_tasa_defecto", d, {{10, 0, 10, 1, 0}, {4, 0, 50, 2, 0}, {21, 0, 42.50, 8.93, 0}}, 0, 114.43,
               114.43);
    }
    {
        // With one rate, labour joins it whatever the default.
        auto d = documento({linea(1, 100, 100, 10)});
        d.Obra = {25};
        d.Tasa_Defecto = 21;
        agrega("obra_una_tasa", d, {{10, 0, 125, 12.50, 0}}, 0, 137.50, 137.50);
    }
    {
        // Labour is net in a VAT-included document: 10.00 of base, 2.10 of VAT.
        auto d = documento({linea(1, 121, 121, 21)});
        d.Iva_Incluido = true;
        d.Obra = {10};
        agrega("obra_iva_incluido", d, {{21, 0, 110, 23.10, 0}}, 0, 133.10, 133.10);
    }
    {
        auto d = documento({});
        d.Obra = {50};
        d.Tasa_Documento = 10;
        agrega("solo_obra", d, {{10, 0, 50, 5, 0}}, 0, 55, 55);
    }
    {
        // A line discount: the amount the grid shows counts, not units x price.
        auto d = documento({linea(3, 12.40, 33.48, 21)});
        agrega("descuento_linea", d, {{21, 0, 33.48, 7.03, 0}}, 0, 40.51, 40.51);
    }
    {
        // Returns: halves away from zero below 0.
        auto d = documento({linea(-1, 81.25, -81.25, 21)});
        d.Recargo_Cliente = true;
        agrega("devolucion_recargo", d, {{21, 5.2, -81.25, -17.06, -4.23}}, 0, -102.54, -102.54);
        auto f = documento({linea(-3, 12.40, -37.20, 21), linea(-2, 4.35, -8.70, 10)});
        f.Retencion = 15;
        agrega("devolucion_retencion", f, {{21, 0, -37.20, -7.81, 0}, {10, 0, -8.70, -0.87, 0}}, -6.89, -47.69,
               -47.69);
    }
    {
        // A currency without decimals: 259.14 and 2.5 of VAT.
        auto d = documento({linea(1, 1234, 1234, 21), linea(1, 25, 25, 10)});
        d.Decimales_Totales = 0;
        d.Decimales_Articulo = 0;
        agrega("moneda_sin_decimales", d, {{21, 0, 1234, 259, 0}, {10, 0, 25, 3, 0}}, 0, 1521, 1521);
    }
    {
        // A rate fixed by hand replaces the one of the lines, and its own surcharge follows.
        auto d = documento({linea(1, 100, 100, 21)});
        d.Iva_Fijado = 16;
        agrega("iva_fijado", d, {{16, 0, 100, 16, 0}}, 0, 116, 116);
        d.Recargo_Cliente = true;
        agrega("iva_fijado_recargo", d, {{16, 4, 100, 16, 4}}, 0, 120, 120);
        auto f = documento({linea(1, 100, 100, 21)});
        f.REq_Fijado = 2;
        agrega("recargo_fijado", f, {{21, 2, 100, 21, 2}}, 0, 123, 123);
        // With several rates the fixed rates play no part.
        auto g = factura();
        g.Iva_Fijado = 16;
        g.REq_Fijado = 2;
        agrega("fijados_varias_tasas", g, {{21, 0, 37.20, 7.81, 0}, {10, 0, 8.70, 0.87, 0}}, 0, 54.58, 54.58);
    }
    {
        // A zero line adds no rate; the rate comes with its first amount.
        auto d = documento({linea(1, 0, 0, 4), linea(1, 10, 10, 21), linea(1, 5, 5, 4)});
        agrega("linea_cero", d, {{21, 0, 10, 2.10, 0}, {4, 0, 5, 0.20, 0}}, 0, 17.30, 17.30);
    }
    {
        // 1.00 off 87.50 + 12.50: shares 0.87 and 0.13, each split into base and VAT and taken
        // off its rate (splitting the lowered 86.63 again would give a base of 71.60).
        auto d = documento({linea(1, 72.31, 72.31, 21), linea(1, 11.36, 11.36, 10)});
        d.Descuento_Abs = 1;
        agrega("descuento_parte_por_tasa", d, {{21, 0, 71.59, 15.04, 0}, {10, 0, 11.24, 1.13, 0}}, 0, 100, 99);
    }
    {
        // Weighed lines at three article decimals: each rate's amount is rounded to the cent
        // before it is split (1.995 is 2.00: 1.82 + 0.18), and the total is what the
        // breakdown adds up to (55.996 + 1.995 gives 58.00, not 57.99).
        auto d = documento({linea(35.24, 1.589, 55.996, 21), linea(1, 1.995, 1.995, 10)});
        d.Ticket = true;
        d.Decimales_Articulo = 3;
        agrega("ticket_tres_decimales", d, {{21, 0, 46.28, 9.72, 0}, {10, 0, 1.82, 0.18, 0}}, 0, 58, 58);
    }
    {
        // Cents are kept from 100,000 up.
        agrega("un_millon", documento({linea(1, 999999.99, 999999.99, 21)}), {{21, 0, 999999.99, 210000, 0}}, 0,
               1209999.99, 1209999.99);
        auto d = documento({linea(1, 102030.45, 102030.45, 0)});
        agrega("cien_mil", d, {{0, 0, 102030.45, 0, 0}}, 0, 102030.45, 102030.45);
    }
    {
        // A return ticket: halves away from zero below 0 (-2.00 at 10 %: -1.82 and -0.18).
        auto d = documento({linea(-1, 1.995, -1.995, 10)});
        d.Ticket = true;
        d.Decimales_Articulo = 3;
        agrega("devolucion_ticket", d, {{10, 0, -1.82, -0.18, 0}}, 0, -2, -2);
    }
    agrega("vacio", documento({}), {}, 0, 0, 0);
    {
        // A discount on nothing taxed cannot be spread: it only lowers the payable.
        auto d = documento({});
        d.Descuento_Abs = 5;
        agrega("descuento_sin_importe", d, {}, 0, 0, -5);
    }
    return casos;
}

} // namespace

TEST(Totales, WorkedDocumentsByHand)
{
    for (const auto& caso : casosTotales()) {
        SCOPED_TRACE(caso.nombre);
        const auto t = Calcula_Totales(caso.datos);
        ASSERT_EQ(t.Tasas.size(), caso.tasas.size());
        double base = 0, iva = 0, recargo = 0;
        for (std::size_t i = 0; i < caso.tasas.size(); ++i) {
            const auto& e = caso.tasas[i];
            const auto& r = t.Tasas[i];
            EXPECT_DOUBLE_EQ(r.Tasa, e.tasa) << i;
            EXPECT_DOUBLE_EQ(r.Tasa_Recargo, e.recargoPorc) << i;
            EXPECT_DOUBLE_EQ(r.Base, e.base) << i;
            EXPECT_DOUBLE_EQ(r.Iva, e.iva) << i;
            EXPECT_DOUBLE_EQ(r.Recargo, e.recargo) << i;
            EXPECT_NEAR(r.Importe, e.base + e.iva + e.recargo, 1e-9) << i;
            base += e.base;
            iva += e.iva;
            recargo += e.recargo;
        }
        EXPECT_NEAR(t.Base, base, 1e-9);
        EXPECT_NEAR(t.Iva, iva, 1e-9);
        EXPECT_NEAR(t.Recargo, recargo, 1e-9);
        EXPECT_DOUBLE_EQ(t.Retencion, caso.retencion);
        EXPECT_DOUBLE_EQ(t.Total, caso.total);
        EXPECT_DOUBLE_EQ(t.A_Pagar, caso.aPagar);
    }
}

TEST(Totales, TotalDiscountTouchesOnlyLinesWithUnits)
{
    auto d = documento({linea(3, 2, 6, 21), linea(0, 5, 5, 21), linea(2, 1.25, 2.25, 10)});
    d.Lineas[1].Con_Unidades = false;
    d.Lineas[2].Descuento = 10;
    d.Descuento_Total = 10;
    const auto t = Calcula_Totales(d);
    ASSERT_EQ(t.Lineas.size(), 3u);
    EXPECT_DOUBLE_EQ(t.Lineas[0].Descuento, 10);
    EXPECT_DOUBLE_EQ(t.Lineas[0].Importe, 5.40);
    EXPECT_DOUBLE_EQ(t.Lineas[1].Descuento, 0);
    EXPECT_DOUBLE_EQ(t.Lineas[1].Importe, 5);
    EXPECT_DOUBLE_EQ(t.Lineas[2].Importe, 2.25);
    // 10.40 at 21 %, 2.25 at 10 %.
    ASSERT_EQ(t.Tasas.size(), 2u);
    EXPECT_DOUBLE_EQ(t.Tasas[0].Base, 10.40);
    EXPECT_DOUBLE_EQ(t.Tasas[0].Iva, 2.18);
    EXPECT_DOUBLE_EQ(t.Tasas[1].Iva, 0.23);
    EXPECT_DOUBLE_EQ(t.Total, 15.06);
    EXPECT_DOUBLE_EQ(t.Unidades, 5);

    // Applying 0 gives the undiscounted amounts back, rounded to the article decimals.
    d.Descuento_Total = 0;
    d.Decimales_Articulo = 3;
    d.Lineas[0] = linea(3, 1.3335, 0, 21);
    EXPECT_DOUBLE_EQ(Calcula_Totales(d).Lineas[0].Importe, 4.001);
    EXPECT_DOUBLE_EQ(Calcula_Totales(d).Lineas[2].Importe, 2.5);
}

TEST(Totales, RateBoxesShowTheRateChargedOrTheEffectiveRate)
{
    const struct {
        const char* nombre;
        Datos_Totales datos;
        std::optional<double> iva, recargo;
    } casos[] = {
        {"una_tasa", documento({linea(1, 100, 100, 21)}), 21, std::nullopt},
        {"vacio", documento({}), std::nullopt, std::nullopt},
        {"fijado_sin_lineas", [] { auto d = documento({}); d.Iva_Fijado = 10; return d; }(), 10, std::nullopt},
        {"recargo", [] { auto d = documento({linea(1, 100, 100, 21)}); d.Recargo_Cliente = true; return d; }(), 21,
         5.2},
        {"recargo_sin_lineas", [] { auto d = documento({}); d.Recargo_Cliente = true; d.Tasa_Documento = 4; return d; }(),
         std::nullopt, 0.5},
        {"recargo_fijado", [] { auto d = documento({linea(1, 100, 100, 21)}); d.REq_Fijado = 0; return d; }(), 21, 0},
        // (7.81 + 0.87) x 100 / 45.90
        {"varias", documento({linea(3, 12.40, 37.20, 21), linea(2, 4.35, 8.70, 10)}), 868.0 / 45.90, std::nullopt},
        {"varias_recargo",
         [] { auto d = documento({linea(1, 100, 100, 21), linea(1, 100, 100, 10)}); d.Recargo_Cliente = true; return d; }(),
         15.5, 3.3},
        {"varias_base_cero", documento({linea(1, 10, 10, 21), linea(-1, 10, -10, 10)}), std::nullopt, std::nullopt},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const auto t = Calcula_Totales(caso.datos);
        ASSERT_EQ(t.Porc_Iva.has_value(), caso.iva.has_value());
        if (caso.iva) {
            EXPECT_NEAR(*t.Porc_Iva, *caso.iva, 1e-9);
        }
        ASSERT_EQ(t.Porc_Rec.has_value(), caso.recargo.has_value());
        if (caso.recargo) {
            EXPECT_NEAR(*t.Porc_Rec, *caso.recargo, 1e-9);
        }
    }
}

namespace {

// How the document printers read a breakdown line: fields up to each "|", in pairs, blanks
// dropped, each the leading number.
std::vector<std::pair<double, double>> paresDesglose(QString linea)
{
    if (!linea.endsWith(u'|'))
        linea += u'|';
    QStringList campos = linea.split(u'|');
    campos.removeLast();
    std::vector<std::pair<double, double>> pares;
    for (qsizetype i = 0; i + 1 < campos.size(); i += 2)
        pares.emplace_back(campos[i].remove(u' ').toDouble(), campos[i + 1].remove(u' ').toDouble());
    return pares;
}

} // namespace

TEST(Totales, BreakdownLinesOfSeveralRates)
{
    auto d = documento({linea(1, 100, 100, 21), linea(1, 10, 10, 4)});
    d.Recargo_Cliente = true;
    auto t = Calcula_Totales(d);
    EXPECT_TRUE(t.Muestra_Desglose);
    EXPECT_EQ(t.Desglose, QStringList({"21|  100.00 |  21|    21.00  |5.2|    5.20  ",
                                        " 4|   10.00 |   4|     0.40  | .5|    0.05  "}));

    // Without surcharge the line ends with the VAT; one rate has no breakdown.
    d.Recargo_Cliente = false;
    EXPECT_EQ(Calcula_Totales(d).Desglose.first(), "21|  100.00 |  21|    21.00");
    const auto una = Calcula_Totales(documento({linea(1, 100, 100, 21)}));
    EXPECT_TRUE(una.Desglose.isEmpty());
    EXPECT_FALSE(una.Muestra_Desglose);

    // The breakdown holds the bases after the absolute discount.
    auto c = documento({linea(1, 200, 200, 21), linea(1, 30, 30, 10)});
    c.Descuento_Abs = 10;
    EXPECT_EQ(Calcula_Totales(c).Desglose.first(), "21|  192.73 |  21|    40.47");

    // No box shown: nothing to show.
    d.Muestra_Base = d.Muestra_Iva = d.Muestra_Recargo = false;
    EXPECT_FALSE(Calcula_Totales(d).Muestra_Desglose);
}

TEST(Totales, PrintersReadThePairsOfTheBoxesShown)
{
    const Tasa_Totales tasa{21, 5.2, 100, 21, 5.2, 126.2};
    const std::pair<double, double> base{21, 100}, iva{21, 21}, recargo{5.2, 5.2};
    for (int marcas = 1; marcas < 8; ++marcas) {
        const bool b = marcas & 1, i = marcas & 2, r = marcas & 4;
        std::vector<std::pair<double, double>> esperados;
        if (b)
            esperados.push_back(base);
        if (i)
            esperados.push_back(iva);
        if (r)
            esperados.push_back(recargo);
        const QString linea = Universal::Linea_Desglose(tasa, 2, b, i, r);
        EXPECT_EQ(paresDesglose(linea), esperados) << linea.toStdString();
    }
    // Rates with decimals keep them; a surcharge rate below 1 loses its leading zero.
    EXPECT_EQ(Universal::Linea_Desglose({5.5, 0.5, 10, 0.55, 0.05, 10.6}, 2, true, true, true),
              "5.5|   10.00 | 5.5|     0.55  | .5|    0.05  ");
    EXPECT_EQ(Universal::Linea_Desglose({21, 0, 1234, 259, 0, 1493}, 0, true, true, false), "21|    1234 |  21|      259");
}
