/*
 * Checks the path of a document line: from the entry boxes or an article lookup into the nine text
 * columns of the grid, and from there into grouped lines, display texts and totals. Most expected
 * values are texts, because the grid holds formatted strings and the rounding is part of the
 * result. Tests that look up articles first insert them through the fixture, and some change rows
 * or context settings between calls, so the order of steps inside a test matters. The last two
 * cover the totals panel's columns and the stored fast-entry setting.
 */
#include "lineas_fixture.h"

#include "documents/Cursor.h"
#include "documents/Lineas.h"
#include "documents/Panel_Totales.h"
#include "documents/Precios_Documento.h"
#include "platform/files.h"

namespace {

// Column order is number, code, concept, units, price, discount, amount, one left empty, and VAT
// rate. The tests below index into it: 2 is the concept, 3 the units, 4 the price, 6 the amount.
Universal::Linea lineaGrid(const char* uds, const char* precio, const char* dto, const char* importe, const char* tasa,
                           const char* codigo = "A", const char* concepto = "Uno")
{
    return {QString(), QString::fromUtf8(codigo), QString::fromUtf8(concepto), QString::fromUtf8(uds),
            QString::fromUtf8(precio), QString::fromUtf8(dto), QString::fromUtf8(importe), QString(),
            QString::fromUtf8(tasa)};
}

// Doubles are compared as two-decimal text, which hides binary noise but still catches a cent of
// difference.
QString f2(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

// Worked documents: the grid's lines as the editor holds them, their totals computed by hand.
TEST_F(LineasTest, DocumentosResueltosAMano)
{
    // Each case starts from a default header that `cabecera` alters; `obra` holds labour amounts.
    // The three lists have one entry per VAT rate, in the order of Tasas.
    struct Caso {
        const char* nombre;
        std::vector<Universal::Linea> lineas;
        std::function<void(Universal::Cabecera_Totales&)> cabecera;
        std::vector<double> obra;
        QStringList bases, ivas, recargos;
        double retencion, total, a_pagar;
    };
    const auto nada = [](Universal::Cabecera_Totales&) {};
    // Tax is rounded per rate: 21 % of 37.20 is 7.812, so 7.81. Retention is taken on the bases
    // without VAT: 15 % of 45.90 = 6.885, so 6.89. With VAT included, or on a ticket, the base is
    // taken out of the price: 7.90 / 1.21 = 6.53, leaving 1.37 of tax. Halves round away from
    // zero: -0.525 gives -0.53, and in currency 2 220.5 gives 221. Labour joins the base of the
    // default rate, 100 + 40 = 140, and a fixed rate replaces the line's own.
    const std::vector<Caso> casos = {
        {"factura", {lineaGrid("3", "12.40", "", "37.20", "21"), lineaGrid("2", "4.35", "", "8.70", "10")}, nada, {},
         {"37.20", "8.70"}, {"7.81", "0.87"}, {"0.00", "0.00"}, 0, 54.58, 54.58},
        {"factura con retención",
         {lineaGrid("3", "12.40", "", "37.20", "21"), lineaGrid("2", "4.35", "", "8.70", "10")},
         [](Universal::Cabecera_Totales& c) { c.Retencion = 15; }, {},
         {"37.20", "8.70"}, {"7.81", "0.87"}, {"0.00", "0.00"}, 6.89, 47.69, 47.69},
        {"cliente con recargo", {lineaGrid("1", "80.00", "", "80.00", "21"), lineaGrid("5", "3.10", "", "15.50", "4")},
         [](Universal::Cabecera_Totales& c) { c.Recargo_Cliente = true; }, {},
         {"80.00", "15.50"}, {"16.80", "0.62"}, {"4.16", "0.08"}, 0, 117.16, 117.16},
        {"iva incluido", {lineaGrid("1", "100.00", "", "100.00", "21"), lineaGrid("2", "5.50", "", "11.00", "10")},
         [](Universal::Cabecera_Totales& c) { c.Iva_Incluido = true; }, {},
         {"82.64", "10.00"}, {"17.36", "1.00"}, {"0.00", "0.00"}, 0, 111.00, 111.00},
        {"ticket", {lineaGrid("1", "2.35", "", "2.35", "10"), lineaGrid("1", "7.90", "", "7.90", "21")},
         [](Universal::Cabecera_Totales& c) { c.Ticket = true; }, {},
         {"2.14", "6.53"}, {"0.21", "1.37"}, {"0.00", "0.00"}, 0, 10.25, 10.25},
        {"descuento de 10.00", {lineaGrid("1", "200.00", "", "200.00", "21"), lineaGrid("1", "30.00", "", "30.00", "10")},
         [](Universal::Cabecera_Totales& c) { c.Descuento_Abs = 10; }, {},
         {"192.73", "28.91"}, {"40.47", "2.89"}, {"0.00", "0.00"}, 0, 275.00, 265.00},
        {"descuento de 12.10 con retención", {lineaGrid("1", "200.00", "", "200.00", "21")},
         [](Universal::Cabecera_Totales& c) {
             // An absolute discount comes off the amount with VAT, and the bases shrink to match:
             // 242 - 12.10 = 229.90, and 229.90 / 1.21 = 190.00. Retention is then 28.50 and
             // 201.40 is left to pay. Total stays before the discount: 242 less 15 % of the full
             // 200 is 212.00. In the case above, 275 drops to 265, so 200 becomes 200 × 265 / 275
             // = 192.73.
             c.Descuento_Abs = 12.10;
             c.Retencion = 15;
         },
         {}, {"190.00"}, {"39.90"}, {"0.00"}, 28.50, 212.00, 201.40},
        {"descuento de línea", {lineaGrid("2", "10.00", "15", "17.00", "21")}, nada, {},
         {"17.00"}, {"3.57"}, {"0.00"}, 0, 20.57, 20.57},
        {"devolución", {lineaGrid("-1", "2.50", "", "-2.50", "21")}, nada, {},
         {"-2.50"}, {"-0.53"}, {"0.00"}, 0, -3.03, -3.03},
        {"moneda 2 sin decimales", {lineaGrid("1", "1050", "", "1050", "21")},
         [](Universal::Cabecera_Totales& c) { c.Moneda = QStringLiteral("2"); }, {},
         {"1050.00"}, {"221.00"}, {"0.00"}, 0, 1271, 1271},
        {"mano de obra con dos tipos", {lineaGrid("1", "100.00", "", "100.00", "21"), lineaGrid("1", "50.00", "", "50.00", "10")},
         [](Universal::Cabecera_Totales& c) { c.Tasa_Defecto = 21; }, {40},
         {"140.00", "50.00"}, {"29.40", "5.00"}, {"0.00", "0.00"}, 0, 224.40, 224.40},
        {"tipo fijado", {lineaGrid("1", "100.00", "", "100.00", "21")},
         [](Universal::Cabecera_Totales& c) { c.Iva_Fijado = 10; }, {},
         {"100.00"}, {"10.00"}, {"0.00"}, 0, 110.00, 110.00},
    };
    for (const Caso& caso : casos) {
        // A new header for each case keeps one case's settings out of the next.
        Universal::Cabecera_Totales c;
        caso.cabecera(c);
        std::vector<Universal::Linea_Obra> obra;
        for (double o : caso.obra)
            obra.push_back({QStringLiteral("Obra"), 1, double(o), 0, double(o)});
        const Universal::Totales t = Universal::Calcula_Totales(Universal::Datos_Documento(caso.lineas, obra, c));
        QStringList bases, ivas, recargos;
        for (const auto& tasa : t.Tasas) {
            bases << f2(tasa.Base);
            ivas << f2(tasa.Iva);
            recargos << f2(tasa.Recargo);
        }
        EXPECT_EQ(bases, caso.bases) << caso.nombre;
        EXPECT_EQ(ivas, caso.ivas) << caso.nombre;
        EXPECT_EQ(recargos, caso.recargos) << caso.nombre;
        EXPECT_EQ(f2(t.Retencion), f2(caso.retencion)) << caso.nombre;
        EXPECT_EQ(f2(t.Total), f2(caso.total)) << caso.nombre;
        EXPECT_EQ(f2(t.A_Pagar), f2(caso.a_pagar)) << caso.nombre;
    }
}

// A text line has no units: the total discount leaves it, and it counts no units.
TEST_F(LineasTest, LineaDeTextoParaLosTotales)
{
    const Universal::Linea_Totales t = Universal::Linea_Para_Totales(lineaGrid("", "", "", "3.00", "", "", "Portes"));
    EXPECT_FALSE(t.Con_Unidades);
    EXPECT_EQ(t.Importe, 3);
    // The rate keeps its decimals: 5.2 must not be cut to 5.
    const Universal::Linea_Totales n = Universal::Linea_Para_Totales(lineaGrid("2", "1.5", "10", "2.70", "5.2"));
    EXPECT_TRUE(n.Con_Unidades);
    EXPECT_EQ(n.Tasa, 5.2);
}

TEST_F(LineasTest, LineaDesdeLaEntrada)
{
    Universal::Entrada_Linea e{"A", "Pan", "2", "1.5", "", "3", "", "21"};
    const Universal::Linea n = Universal::Linea_Desde_Entrada(e, 0, "1");
    EXPECT_EQ(QStringList(n.begin(), n.end()).join('|'), "1|A|Pan|2|1.50||3.00||21");
    // A text line: no price, the amount as typed, no rate with amount 0.
    Universal::Entrada_Linea t{"", "Nota", "", "7", "", "0", "", "21"};
    const Universal::Linea l = Universal::Linea_Desde_Entrada(t, 4, "1");
    EXPECT_EQ(QStringList(l.begin(), l.end()).join('|'), "5||Nota||||0||");
    // Works back to the unit price: 10 / (2 × 0.5) = 10. A discount of 100 % or zero units would
    // divide by zero, and the answer is 0 instead.
    EXPECT_DOUBLE_EQ(Universal::Precio_Desde_Total(10, 2, 50), 10);
    EXPECT_DOUBLE_EQ(Universal::Precio_Desde_Total(10, 2, 100), 0);
    EXPECT_DOUBLE_EQ(Universal::Precio_Desde_Total(10, 0, 0), 0);
}

TEST_F(LineasTest, AgrupaLineasIguales)
{
    // The variants differ from `pan` in one column each, the case of the concept or the price, and
    // either difference is enough to keep a line apart.
    const auto pan = lineaGrid("1", "1.50", "", "1.50", "21", "P", "Pan");
    auto panMinusculas = pan;
    panMinusculas[2] = "pan";
    auto otroPrecio = pan;
    otroPrecio[4] = "1.60";
    // Off: nothing changes, not even the numbers.
    std::vector<Universal::Linea> l = {pan, pan};
    Universal::Agrupa_Lineas(l, false, "1");
    EXPECT_EQ(l.size(), 2u);
    // On: three equal lines fold into the first; the others stay, numbered again.
    l = {pan, panMinusculas, pan, otroPrecio, pan};
    // The first line starts with 2 units and 3.00, so folding in two more of 1 and 1.50 must give
    // 4 and 6.00: units and amounts are added, not lines counted. The line with the other price
    // moves from fourth place to third.
    l[0][3] = "2";
    l[0][6] = "3.00";
    Universal::Agrupa_Lineas(l, true, "1");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(QStringList(l[0].begin(), l[0].end()).join('|'), "1|P|Pan|4|1.50||6.00||21");
    EXPECT_EQ(l[1][2], "pan");
    EXPECT_EQ(l[2][0], "3");
    EXPECT_EQ(l[2][4], "1.60");
    // Empty code and concept never match.
    EXPECT_FALSE(Universal::Compara_Lineas(Universal::Linea(), Universal::Linea()));
}

TEST_F(LineasTest, LineasDeComponentes)
{
    const std::vector<CArts::Componente> c = {{"C1", "Tornillo", 4, 0}, {"C2", "Tuerca", 2, 0}};
    // Units are the component's quantity times the units sold, 4 × 3 = 12. The concept is indented
    // by five blanks, and number, price, amount and rate stay empty.
    auto l = Universal::Lineas_Componentes(c, 3, 1, 0);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(QStringList(l[0].begin(), l[0].end()).join('|'), "|C1|     Tornillo|12|||||");
    // For a partitioned article the product is divided by the base units: 2 × 3 / 2 = 3.
    l = Universal::Lineas_Componentes(c, 3, 2, 2);
    EXPECT_EQ(l[1][3], "3");
    // A partitioned article without base units leaves the units empty.
    l = Universal::Lineas_Componentes(c, 3, 2, 0);
    EXPECT_EQ(l[0][3], "");
}

TEST_F(LineasTest, TextosDelVisor)
{
    // The second text is built from units, price and amount, and stays empty for a line without
    // units.
    auto t = Universal::Visor_Linea(lineaGrid("2", "1.50", "", "3.00", "21", "P", "Pan"), "1");
    EXPECT_EQ(t.Primera, "Pan");
    EXPECT_EQ(t.Segunda, "2 x 1.50 = 3.00");
    t = Universal::Visor_Linea(lineaGrid("", "", "", "3", "", "", "Nota"), "1");
    EXPECT_EQ(t.Segunda, "");
}

// The picture: the name after the last "/" or "\", inside "imagenes", picture files only.
TEST_F(LineasTest, ImagenDelArticulo)
{
    QDir().mkpath(m_carpeta.file("imagenes"));
    // The eight-byte PNG signature plus filler is enough to count as a picture, so the check goes
    // by content: "nota.png" holds plain text and is refused despite its extension.
    const QByteArray png("\x89PNG\r\n\x1a\n0000", 12);
    testing_support::writeFile(m_carpeta.file("imagenes/pan.png"), png);
    testing_support::writeFile(m_carpeta.file("imagenes/nota.png"), "texto");
    testing_support::writeFile(m_carpeta.file("fuera.png"), png);
    EXPECT_EQ(Universal::Imagen_Articulo("C:\\fotos\\pan.png"), m_carpeta.file("imagenes/pan.png"));
    EXPECT_EQ(Universal::Imagen_Articulo("/otra/carpeta\\pan.png"), m_carpeta.file("imagenes/pan.png"));
    EXPECT_EQ(Universal::Imagen_Articulo("pan.png"), m_carpeta.file("imagenes/pan.png"));
    EXPECT_EQ(Universal::Imagen_Articulo("C:\\nota.png"), "");
    // Just the last part of the path is used, so this looks for "fuera.png" inside "imagenes",
    // where there is none, although a real picture of that name lies one folder up. In the next
    // line the last part is "..", which names no picture.
    EXPECT_EQ(Universal::Imagen_Articulo("..\\..\\fuera.png"), "");
    EXPECT_EQ(Universal::Imagen_Articulo("c:\\imagenes\\.."), "");
    EXPECT_EQ(Universal::Imagen_Articulo(""), "");
}

TEST_F(LineasTest, PreciosPorLadoMonedaEIvaIncluido)
{
    // Price 10, ticket price 12.1 and cost 6.666. A purchase takes the cost whatever the ticket
    // and VAT flags say; a sale takes the ticket price when either flag is set.
    articulo({"A1", "Pan", 10, 12.1, 6.666, 7});
    struct Caso {
        bool compra, ticket, iva;
        const char* moneda;
        const char* precio;
    } casos[] = {
        {false, false, false, "1", "10.00"}, {false, false, true, "1", "12.10"}, {false, true, false, "1", "12.10"},
        {true, false, false, "1", "6.67"},   {true, true, true, "1", "6.67"},    {false, false, false, "2", "1000"},
        {false, true, false, "2", "1210"},   {true, false, false, "2", "666.60"},
    };
    for (const Caso& c : casos) {
        Universal::Contexto_Precio ctx;
        ctx.Compra = c.compra;
        ctx.Ticket = c.ticket;
        ctx.Iva_Incluido = c.iva;
        ctx.Moneda = QString::fromLatin1(c.moneda);
        // The active currency lives outside the context and outlasts each round, so every case
        // sets both to the same value.
        Basico::Moneda_Activa = ctx.Moneda;
        const auto a = Universal::Busca_Articulo_Codigo("A1", ctx);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Precio, c.precio) << c.compra << c.ticket << c.iva << c.moneda;
    }
}

TEST_F(LineasTest, ArticuloPorReferenciaExistenciasYNivel)
{
    // Stock 5 under a minimum of 10 shows red, and 12 over 10 blue. A3 has no minimum and still
    // shows 2.5. Stock of 0 (A4) and CAlmacen 0 (A5) both show nothing. The last article's code
    // equals A1's reference, to see which of the two wins.
    articulo({"A1", "Pan", 10, 12.1, 6, 7, "21", 5, 1, 10, "REF"});
    articulo({"A2", "Leche", 1, 1.1, 0.5, 8, "10", 12, 1, 10});
    articulo({"A3", "Sal", 1, 1.1, 0.5, 9, "10", 2.5, 1, QVariant()});
    articulo({"A4", "Azúcar", 1, 1.1, 0.5, 10, "10", 0, 1, QVariant()});
    articulo({"A5", "Harina", 1, 1.1, 0.5, 11, "10", 9, 0, QVariant()});
    articulo({"REF", "Otro", 3, 3.3, 1, 12});
    ejecuta("NivelesP.mdb", "INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (7, 3, 8.5, 9.35)");
    Universal::Contexto_Precio c;
    // By reference: the article's own code.
    auto a = Universal::Busca_Articulo_Codigo("REF", c);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Codigo, "REF");  // a code first
    // With that code gone, the same search falls back to the reference and returns A1 under its
    // own code.
    ventas("DELETE FROM Arts WHERE CBarras = 'REF'");
    a = Universal::Busca_Articulo_Codigo("REF", c);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Codigo, "A1");
    EXPECT_EQ(a->Existencias, "5");
    EXPECT_EQ(a->Color, Universal::Color_Existencias::Rojo);
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A2", c)->Color, Universal::Color_Existencias::Azul);
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A3", c)->Existencias, "2.5");
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A4", c)->Existencias, "");
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A5", c)->Existencias, "");
    c.Perfil = "10100000000";
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A1", c)->Existencias, "");
    EXPECT_FALSE(Universal::Busca_Articulo_Codigo("NADA", c));
    // Levels: level 3 of a sale takes the level's price; a ticket its VAT-included one; a
    // purchase or level 1 the article's.
    c.NivelPrec = 3;
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A1", c)->Precio, "8.50");
    c.Ticket = true;
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A1", c)->Precio, "9.35");
    c.Ticket = false;
    c.Compra = true;
    EXPECT_EQ(Universal::Busca_Articulo_Codigo("A1", c)->Precio, "6.00");
    c.Compra = false;
    c.NivelPrec = 1;
    EXPECT_EQ(Universal::Busca_Articulo_Concepto("Pan", c).Articulo->Precio, "10.00");
}

// A level row without the price the document takes (an import whose price column was not
// matched) leaves the article's own price: no line at 0.00 by a missing value. A document priced
// with VAT takes the level's VAT-included price, as a ticket does.
TEST_F(LineasTest, NivelSinElPrecioDelDocumentoDejaElDelArticulo)
{
    articulo({"A1", "Pan", 10, 12.1, 6, 7, "21", 5, 1, 10});
    // NULL and an empty text both count as no price, but 0 is a price and gives 0.00. When the
    // level lacks the price with VAT, the article's own 12.10 is used, not the level's 8.50.
    const struct {
        const char* pbase;      // the level row's values (SQL)
        const char* pbaseImp;
        bool ticket;
        bool ivaIncluido;
        const char* precio;
    } casos[] = {
        {"8.5", "9.35", false, false, "8.50"},
        {"8.5", "9.35", true, false, "9.35"},
        {"8.5", "9.35", false, true, "9.35"},
        {"8.5", "NULL", true, false, "12.10"},
        {"8.5", "NULL", false, true, "12.10"},
        {"8.5", "''", true, false, "12.10"},
        {"NULL", "9.35", false, false, "10.00"},
        {"''", "9.35", false, false, "10.00"},
        {"NULL", "9.35", true, false, "9.35"},
        {"0", "0", true, false, "0.00"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.pbase) + " " + k.pbaseImp + " " + (k.ticket ? "ticket" : "") + (k.ivaIncluido ? "iva" : ""));
        // The table is emptied first so that each case sees its one level row.
        ejecuta("NivelesP.mdb", "DELETE FROM NivelesP");
        // The values are pasted in as SQL text, which lets a case store NULL, an empty text or a
        // number.
        ejecuta("NivelesP.mdb", QStringLiteral("INSERT INTO NivelesP (CInt, Nivel, PBase, PBaseImp) VALUES (7, 2, %1, %2)")
                                    .arg(QLatin1String(k.pbase), QLatin1String(k.pbaseImp)));
        Universal::Contexto_Precio c;
        c.NivelPrec = 2;
        c.Ticket = k.ticket;
        c.Iva_Incluido = k.ivaIncluido;
        EXPECT_EQ(Universal::Busca_Articulo_Codigo("A1", c)->Precio, k.precio);
        EXPECT_EQ(Universal::Busca_Articulo_Concepto("Pan", c).Articulo->Precio, k.precio);
    }
}

// The sale-period discount: only sales, and only above the party's discount.
TEST_F(LineasTest, DescuentoDeRebaja)
{
    articulo({"A1", "Pan", 10, 12, 6, 7});
    ventas("UPDATE Arts SET PRebaja = 9 WHERE cint = 7");
    Universal::Contexto_Precio c;
    c.Descuento_Cliente = 10;
    // The discount is measured against the ticket price of 12: (12 - 9) / 12 = 25 %. That beats
    // the party's 10 %, so it comes back with the normal price, 10.00, not the reduced one.
    auto r = Universal::Aplica_Descuento_Rebaja(7, c);
    EXPECT_EQ(r.Precio.value_or("-"), "10.00");
    EXPECT_EQ(r.Dto.value_or("-"), "25");
    // When the default discount is already 25, the price still comes back but Dto is left unset.
    // With the party at 30 %, above the 25, neither applies.
    c.Descuento_Defecto = 25;
    r = Universal::Aplica_Descuento_Rebaja(7, c);
    EXPECT_EQ(r.Precio.value_or("-"), "10.00");
    EXPECT_FALSE(r.Dto);
    c.Descuento_Cliente = 30;
    EXPECT_FALSE(Universal::Aplica_Descuento_Rebaja(7, c).Precio);
    c.Descuento_Cliente = 0;
    c.Compra = true;
    EXPECT_FALSE(Universal::Aplica_Descuento_Rebaja(7, c).Precio);
}

TEST_F(LineasTest, ConversionesYAltaDeArticulo)
{
    EXPECT_EQ(Universal::Precio_En_Final("100", 21), "121.00");
    EXPECT_EQ(Universal::Precio_En_Base("121", 21), "100.00");
    EXPECT_EQ(Universal::Precio_En_Final("10", 21), "12.10");
    EXPECT_EQ(Universal::Precio_En_Base("12.10", 21), "10.00");
    articulo({"A1", "Pan", 10, 12, 6, 7});
    // A given concept decides by itself: "Pan" exists, so the unknown code does not matter, and
    // "Bollo" is missing although A1 exists. The code counts when the concept is empty, and with
    // both empty nothing is missing.
    EXPECT_FALSE(Universal::Falta_Articulo("Pan", "X", false));
    EXPECT_TRUE(Universal::Falta_Articulo("Bollo", "A1", false));
    EXPECT_FALSE(Universal::Falta_Articulo("", "A1", false));
    EXPECT_TRUE(Universal::Falta_Articulo("", "O'Brien", false));
    EXPECT_FALSE(Universal::Falta_Articulo("", "", false));
    // The third argument alone changes the answer for this code: with true, the article is not
    // reported as missing.
    EXPECT_FALSE(Universal::Falta_Articulo("Bollo", "2500001001234", true));
    EXPECT_TRUE(Universal::Falta_Articulo("Bollo", "2500001001234", false));
    EXPECT_EQ(Universal::Tasa_Articulo("A1").value_or(-1), 21);
    EXPECT_FALSE(Universal::Tasa_Articulo("X"));
}

TEST_F(LineasTest, ColumnasDelPanelDeTotales)
{
    QStringList entradas(300, QString());
    // Entries are numbered from 1, and a number outside the list reads as empty.
    auto entrada = [&](int k) { return k >= 1 && k <= entradas.size() ? entradas.at(k - 1) : QString(); };
    auto v = Universal::Columnas_Visibles(entrada);
    EXPECT_EQ(v, (std::array<bool, 5>{true, true, true, true, true}));
    // Columns are packed against the right edge: 10695 - 255 = 10440, less the five widths (9145),
    // puts the first at 1295 and ends the last at 10440.
    const std::array<double, 5> avances = {1500, 2100, 1935, 2095, 1515};
    auto izq = Universal::Izquierdas_Columnas(v, avances, 10695, 255);
    EXPECT_EQ(izq, (std::array<double, 5>{1295, 2795, 4895, 6830, 8925}));
    // Block base b = N(7) + N(52 + N(7)): entry 7 "2", entry 54 "10" give b = 12; base mark at 85.
    entradas[6] = "2";
    entradas[53] = "10";
    entradas[84] = "1";
    entradas[96] = "1";  // the total's mark: the total stays
    v = Universal::Columnas_Visibles(entrada);
    EXPECT_EQ(v, (std::array<bool, 5>{false, true, true, true, true}));
    izq = Universal::Izquierdas_Columnas(v, avances, 10695, 255);
    // With the first column hidden the other four keep their places: 10440 - 7645 = 2795, as
    // before.
    EXPECT_EQ(izq[1], 10695 - 255 - (2100 + 1935 + 2095 + 1515));
}

TEST_F(LineasTest, AjusteDeEntradaRapida)
{
    Cursor::CursorRapido();
    EXPECT_FALSE(Cursor::boRapidoPermanente());
    const struct {
        const char* contenido;
        bool rapido;
    } casos[] = {{"1\r\n", true}, {"2\r\n", true}, {" 1\r\n", true}, {"0\r\n", false}, {"", false}, {"abc\r\n", false}};
    // CursorRapido reads the file again on each call. A number other than zero turns the mode on,
    // blanks before it allowed; zero, an empty file or text turns it off.
    for (const auto& c : casos) {
        testing_support::writeFile(m_carpeta.file("Cursor.ini"), c.contenido);
        Cursor::CursorRapido();
        EXPECT_EQ(Cursor::boRapidoPermanente(), c.rapido) << c.contenido;
    }
    // Graba_Modo changes the value in memory as well as the file, so no CursorRapido call is
    // needed after it.
    ASSERT_TRUE(Cursor::Graba_Modo(true));
    EXPECT_TRUE(Cursor::boRapidoPermanente());
    ASSERT_TRUE(Cursor::Graba_Modo(false));
    EXPECT_FALSE(Cursor::boRapidoPermanente());
    EXPECT_EQ(testing_support::readFile(m_carpeta.file("Cursor.ini")), "0\r\n");
}
