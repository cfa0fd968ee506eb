/*
 * Checks the touch till from its window layout to the saving of tickets. The layout tests work on
 * plain geometry and need no data; the others use a data folder with a few extra articles and
 * drive a Ticket as a seller would: text goes into Visor, a key or Introduce_Codigo consumes it,
 * and the line arrays, shown rows or stored tables are checked. A key acts on Linea_Actual, which
 * is either a stored line picked with Selecciona_Linea or the entry row after the last one.
 * Several tests depend on that difference.
 */
#include "tactil_fixture.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/ConfGral_ajustes.h"
#include "foundation/ajustes_venta.h"
#include "masters/Arts_Unidad.h"
#include "masters/Impuestos.h"
#include "sales/Ultimo_Numero.h"
#include "pos/CBarExt.h"
#include "platform/messages.h"
#include "pos/Tactil_Disposicion.h"
#include "pos_fixture.h"

namespace {

// The %1 takes the refused text just as it stood in the display.
const QString kUnidadesNoValidas = QStringLiteral(
    "La cantidad \"%1\" no es válida: escriba un número distinto de 0, de hasta 999.999,99 unidades y con tres "
    "decimales como máximo.");
const QString kPrecioNoValido = QStringLiteral("El precio \"%1\" no es válido: escriba un número de 0 a 999.999,99.");
const QString kDescuentoNoValido =
    QStringLiteral("El descuento \"%1\" no es válido: escriba un porcentaje de 0 a 100.");

using Tactil::Ticket;

class TactilTillTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        // D4 has a supplier reference, R5 a reduced price of 8 beside its 10, O'7 a quote that
        // must not break a query, and N8 no price at all.
        ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
                 "VALUES (20, 'D4', 'Aceite', 2.35, '10', 'REF-77')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, PRebaja, ImpVenta) "
                 "VALUES (21, 'R5', 'Oferta', 10, 8, '21')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta) VALUES (22, 'O''7', 'Comilla', 3, '21')",
                 "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta) VALUES (23, 'N8', 'Sin precio', NULL, '21')"});
    }
    void agrupa(bool si)
    {
        // The settings are loaded first so that saving writes them back with one value changed.
        ConfGral::Lee_Conf_Gral();
        const int i = ConfGral::Busca_Elemento(6, 2);
        // The position found counts from 1, and 0 or less means no such element, hence the check
        // and the i - 1 below.
        ASSERT_GT(i, 0);
        ConfGral::Elementos_Conf_Gral()[size_t(i - 1)].Valor = si ? QStringLiteral("1") : QStringLiteral("0");
        ASSERT_TRUE(ConfGral::Graba_Conf_Gral());
    }
    static QString resumen(const Ticket& t, int i)
    {
        // The concept as stored, with the leading space of its row.
        Tactil::Fila f = Tactil::Textos_Linea(t, i);
        // Textos_Linea puts one more space before the concept, so the stored text goes back into
        // the row before joining.
        f[1] = t.Conceptos_Lineas[i];
        return QStringList(f.begin(), f.end()).join(u'|');
    }
    // Types `texto` on the keypad (digits and ".").
    static void teclea(Ticket& t, const QString& texto)
    {
        // Key 10 is the decimal point and keys 0 to 9 are the digits.
        for (QChar c : texto)
            Tactil::Tecla_Numero(t, c == u'.' ? 10 : c.digitValue());
    }
};

// ---- Layout ----

TEST(TactilDisposicion, PantallaDe1024x768)
{
    // Sizes are in twips, 15 to a pixel: 1024 x 768 pixels make 15360 x 11520.
    const Tactil::Disposicion d = Tactil::Dispone_Ventana(1024 * 15, 768 * 15, true, 2);
    EXPECT_EQ(d.Alto, 11520);
    EXPECT_EQ(d.Familias.Botones.size(), 20u);
    EXPECT_EQ(d.Articulos.Botones.size(), 30u);
    EXPECT_EQ(d.Lista.Lineas_Por_Pagina, 8);
    // Every control inside the window.
    for (const Tactil::Rect_Twips* r : {&d.pctCommand, &d.pctCalculadora, &d.pctPropiedades, &d.pctGrid,
                                        &d.Familias.Marco, &d.Articulos.Marco}) {
        // These frames are placed in window coordinates, so they compare directly with the
        // window's size.
        EXPECT_GE(r->Left, 0);
        EXPECT_LE(r->Right(), d.Ancho);
        EXPECT_LE(r->Bottom(), d.Alto);
    }
    // These sit inside pctCommand and are measured from its top. A hidden button may lie below the
    // edge, so just the visible ones are checked.
    for (const Tactil::Rect_Twips* r : {&d.cmdOk, &d.cmdCliente, &d.cmdEspera, &d.cmdEmpleado, &d.command10,
                                        &d.cmdImprimir, &d.Command6, &d.Command11, &d.butEliminar, &d.cmdCancel})
        if (r->Visible)
            EXPECT_LE(r->Bottom(), d.pctCommand.Height);
    // Buttons are placed relative to Rejilla, and Rejilla relative to Marco, so both offsets
    // count. The height of Avance is taken off so that no button covers the paging strip.
    for (const auto* p : {&d.Familias, &d.Articulos})
        for (const Tactil::Rect_Twips& b : p->Botones) {
            EXPECT_LE(p->Rejilla.Left + b.Right(), p->Marco.Width);
            EXPECT_LE(p->Rejilla.Top + b.Bottom(), p->Marco.Height - p->Avance.Height);
        }
    // The two panels side by side fill exactly the width that the command column leaves.
    EXPECT_EQ(d.Familias.Marco.Width + d.Articulos.Marco.Width, d.Ancho - d.pctCommand.Width);
    EXPECT_EQ(d.Familias.Marco.Top, 4455);
}

TEST(TactilDisposicion, ColumnaDeMandos)
{
    const Tactil::Disposicion d = Tactil::Dispone_Ventana(1024 * 15, 768 * 15, false, 1);
    // With the third argument false the usable height is 600 less: 11520 - 600 = 10920.
    EXPECT_EQ(d.Alto, 11520 - 600);
    const std::vector<int> tops {d.cmdOk.Top, d.cmdCliente.Top, d.lblCliente.Top, d.cmdEspera.Top, d.cmdEmpleado.Top,
                                 d.lblDependiente.Top, d.command10.Top, d.cmdImprimir.Top, d.Command6.Top, d.Command11.Top};
    EXPECT_EQ(tops, (std::vector<int> {100, 1035, 1770, 2705, 3840, 4575, 5470, 6405, 7340, 8275}));
    // The last two buttons hang from the bottom edge, 835 apart, so they move with the window's
    // height while the column above stays put.
    EXPECT_EQ(d.butEliminar.Top, d.Alto - 1670);
    EXPECT_EQ(d.cmdCancel.Top, d.Alto - 835);
    // 10920 high: everything shows; the link hides.
    EXPECT_TRUE(d.Command11.Visible);
    EXPECT_FALSE(d.lblNoTactil.Visible);

    struct Caso { int alto; bool imprimir, teclado, clasico; };
    // The optional buttons drop out from the bottom up as the window gets lower. The limits are
    // 935 apart, the distance between the buttons themselves: 8811 + 935 = 9746 and 9746 + 935 =
    // 10681. At 8810, one twip short, the first of them is hidden too.
    for (const Caso c : {Caso {8810, false, false, false}, Caso {8811, true, false, false}, Caso {9746, true, true, false},
                         Caso {10681, true, true, true}}) {
        const Tactil::Disposicion e = Tactil::Dispone_Ventana(1024 * 15, c.alto, true, 1);
        EXPECT_EQ(e.cmdImprimir.Visible, c.imprimir) << c.alto;
        EXPECT_EQ(e.Command6.Visible, c.teclado) << c.alto;
        EXPECT_EQ(e.Command11.Visible, c.clasico) << c.alto;
        // The link shows exactly when Command11 does not, right under the customer's label.
        EXPECT_EQ(e.lblNoTactil.Visible, !c.clasico) << c.alto;
        EXPECT_EQ(e.lblNoTactil.Top, e.lblCliente.Bottom());
    }
}

TEST(TactilDisposicion, CabeceraSegunSeries)
{
    Tactil::Disposicion d;
    Tactil::Coloca_Cabecera(d, 2);
    EXPECT_TRUE(d.cmbSerie.Visible);
    EXPECT_EQ((std::vector<int> {d.cmdTicket[0].Left, d.lblNumero.Left, d.cmbSerie.Left, d.cmdTicket[1].Left, d.lblFecha.Left,
                                 d.Command5.Left, d.Command4.Left}),
              (std::vector<int> {0, 480, 1915, 3370, 4070, 5985, 7820}));
    // With one series there is no box to choose it, and what follows moves left by 1570: 3370
    // becomes 1800 and 4070 becomes 2500.
    Tactil::Coloca_Cabecera(d, 1);
    EXPECT_FALSE(d.cmbSerie.Visible);
    EXPECT_EQ((std::vector<int> {d.cmdTicket[1].Left, d.lblFecha.Left, d.Command5.Left, d.Command4.Left}),
              (std::vector<int> {1800, 2500, 4415, 6250}));
}

TEST(TactilDisposicion, RejillaDeBotones)
{
    Tactil::Panel_Botones p;
    p.Marco = {0, 0, 8000, 3000 + 855};
    p.Rejilla = {0, 0, 8000, 3000};
    p.Avance = {0, 3000, 8000, 855};
    Tactil::Crea_Botones(p, 1215, 1095);
    // Six columns and two rows. A column takes 1275, so the sixth button starts at 5 x 1275 = 6375
    // and a seventh would end at 8865, past 8000. A row takes 1195, and a third would end at 3485,
    // past 3000.
    ASSERT_EQ(p.Botones.size(), 12u);
    EXPECT_EQ(p.Botones[5].Left, 6375);
    EXPECT_EQ(p.Botones[6].Top, 1195);
    // The grid shrinks to its buttons plus 50: 6375 + 1215 + 50 = 7640 wide and 1195 + 1095 + 50 =
    // 2340 high.
    EXPECT_EQ(p.Rejilla.Width, 7640);
    EXPECT_EQ(p.Rejilla.Height, 2340);
    // Too small for one button: none.
    p.Rejilla = {0, 0, 1300, 1100};
    // Filled a second time on purpose: the twelve earlier buttons have to go. The bare 1215 x 1095
    // would fit into 1300 x 1100, so the room around a button counts as well.
    Tactil::Crea_Botones(p, 1215, 1095);
    EXPECT_TRUE(p.Botones.empty());
}

TEST(TactilDisposicion, FilasDeLaLista)
{
    const Tactil::Disposicion d = Tactil::Dispone_Ventana(1024 * 15, 768 * 15, true, 1);
    ASSERT_EQ(d.Lista.Filas.size(), 8u);
    // The second row starts one row height, 355, below 375.
    EXPECT_EQ(d.Lista.Filas[1][0].Top, 375 + 355);
    // The two arrows form a column to the right of the sixth cell; the lower one ends level with
    // the last row.
    EXPECT_EQ(d.Lista.Flechas[0].Left, d.Lista.Filas[0][5].Right());
    EXPECT_EQ(d.Lista.Flechas[1].Bottom(), d.Lista.Filas.back()[5].Bottom());
    // Cells and headings must start at the same places, or the columns would not line up.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(d.Lista.Filas[0][k].Left, d.Cabeceras[k].Left);
    EXPECT_LE(d.Lista.Flechas[0].Right(), d.Ancho);
}

// ---- Series, numbers and browsing ----

TEST_F(TactilTillTest, ListaDeSeries)
{
    ejecuta({"INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('C', 1, 1)",
             "INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)"});
    const Tactil::Lista_Series l = Tactil::Carga_Lista_Series();
    // Inserted as C and then B, yet listed by name. Seleccion is an index from 0, so 2 is C.
    EXPECT_EQ(l.Series, (QStringList {"A", "B", "C"}));
    EXPECT_EQ(l.Seleccion, 2);   // the last default in name order
}

TEST_F(TactilTillTest, SiguienteNumeroDelContador)
{
    Ticket t = nuevo();
    EXPECT_EQ(t.Numero_Ticket, 11);
    EXPECT_EQ(Tactil::Devuelve_Siguiente_Numero(t), 11);
    t.Serie = QStringLiteral("Z");
    // Numbers run per series: Z begins at 1 and does not go on from the 11 of series A.
    EXPECT_EQ(Tactil::Devuelve_Siguiente_Numero(t), 1);
}

TEST_F(TactilTillTest, SiguienteYAnterior)
{
    Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 2.5);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, QStringLiteral("Efectivo"), 0).ok);   // 11 stored
    // Muestra_Ticket loads whatever ticket Numero_Ticket names, so the number is set first.
    t.Numero_Ticket = 11;
    Tactil::Muestra_Ticket(t);
    ASSERT_EQ(t.ID, 11);

    // Next past the last stored ticket: a new one, never the stale number.
    EXPECT_TRUE(Tactil::Cambia_Ticket(t, 1));
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(t.Numero_Ticket, 12);
    EXPECT_EQ(t.Num_Lineas, 0);

    EXPECT_TRUE(Tactil::Cambia_Ticket(t, 0));
    EXPECT_EQ(t.ID, 11);
    EXPECT_EQ(t.Num_Lineas, 1);

    // Ticket 10 is not stored: a new ticket with the series' next number.
    EXPECT_TRUE(Tactil::Cambia_Ticket(t, 0));
    EXPECT_EQ(t.ID, -1);
    // The number is 12, the next free one, and not the 10 that was looked for: saving here must
    // not fill a gap in the series.
    EXPECT_EQ(t.Numero_Ticket, 12);
}

TEST_F(TactilTillTest, AnteriorAlPrimeroCruzaElAno)
{
    ejecuta({"INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1) VALUES (812, 'A', '2024-12-30', 5)",
             "INSERT INTO GralTicket (Numero, Serie, Fecha, TotalMon1) VALUES (3, 'B', '2024-01-30', 5)"},
            QStringLiteral("2024.mdb"));
    Ticket t = nuevo();
    // There is nothing before ticket 1 in its own year, so the step back goes to the last ticket
    // of the year before.
    t.Numero_Ticket = 1;
    EXPECT_TRUE(Tactil::Cambia_Ticket(t, 0));
    EXPECT_EQ(t.Ano, 2024);
    EXPECT_EQ(t.Numero_Ticket, 812);
    EXPECT_EQ(t.ID, 812);
}

TEST_F(TactilTillTest, AnteriorSinTicketPrevioSeQueda)
{
    // 2023 has no file; 2024's holds no ticket: the till stays on ticket 1 of 2025, never 0.
    for (int ano : {2025, 2024}) {
        Ticket t = nuevo();
        t.Ano = ano;
        t.Numero_Ticket = 1;
        // False tells the caller that the till has not moved; number and year must both be as
        // before, not half changed.
        EXPECT_FALSE(Tactil::Cambia_Ticket(t, 0)) << ano;
        EXPECT_EQ(t.Numero_Ticket, 1);
        EXPECT_EQ(t.Ano, ano);
    }
}

TEST_F(TactilTillTest, UltimoNumeroDeUnAno)
{
    // A year without a file gives 0, whatever the third argument. A file without tickets gives
    // that argument back, here 7.
    EXPECT_EQ(Universal::Ultimo_Numero(2023, QStringLiteral("Ticket"), 1), 0);
    EXPECT_EQ(Universal::Ultimo_Numero(2024, QStringLiteral("Ticket"), 7), 7);
    ejecuta({"INSERT INTO GralTicket (Numero, Serie) VALUES (3, '')", "INSERT INTO GralTicket (Numero, Serie) VALUES (12, 'B')"},
            QStringLiteral("2024.mdb"));
    // The highest number in the table counts, whatever its series: 12 from series B wins over the
    // 7 passed in.
    EXPECT_EQ(Universal::Ultimo_Numero(2024, QStringLiteral("Ticket"), 7), 12);
    // Only known document types name a table.
    EXPECT_EQ(Universal::Ultimo_Numero(2024, QStringLiteral("Ticket; DROP TABLE GralTicket"), 7), 7);
    // Both rows are still there, so the text given as document type never ran as SQL.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM GralTicket", QStringLiteral("2024.mdb")), QStringList {"2"});
}

// ---- Line list ----

TEST_F(TactilTillTest, VeinteLineasEnOchoFilas)
{
    Ticket t = nuevo(8);
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 0));
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 1));
    // The entry row of an empty ticket already proposes one unit.
    EXPECT_EQ(Tactil::Fila_En_Pantalla(t, 0)[2], "1");
    for (int i = 1; i <= 20; ++i)
        linea(t, "A1", "Pan", 1, i);
    EXPECT_EQ(t.Linea_Actual, 21);
    // Twenty lines and the entry row make 21, and eight rows show: 21 - 8 + 1 = 14.
    EXPECT_EQ(t.Primera_Linea_Visible, 14);
    EXPECT_TRUE(Tactil::Flecha_Visible(t, 0));
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 1));
    Tactil::Pagina_Lineas(t, 0);
    EXPECT_EQ(t.Primera_Linea_Visible, 13);
    EXPECT_TRUE(Tactil::Flecha_Visible(t, 1));
    EXPECT_FALSE(Tactil::Linea_Actual_Visible(t));
    Tactil::Pagina_Lineas(t, 1);
    Tactil::Pagina_Lineas(t, 1);   // no further than the new line in the bottom row
    EXPECT_EQ(t.Primera_Linea_Visible, 14);
    for (int i = 0; i < 30; ++i)
        Tactil::Pagina_Lineas(t, 0);
    EXPECT_EQ(t.Primera_Linea_Visible, 1);
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 0));
    EXPECT_EQ(Tactil::Fila_En_Pantalla(t, 2)[3], "3.00");
}

TEST_F(TactilTillTest, LineasQueCabenONo)
{
    Ticket t = nuevo(8);
    for (int i = 1; i <= 7; ++i)
        linea(t, "A1", "Pan", 1, i);
    // Seven lines and the entry row fill the eight rows exactly, so nothing scrolls yet.
    EXPECT_EQ(t.Primera_Linea_Visible, 1);
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 0));
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 1));
    linea(t, "A1", "Pan", 1, 8);
    EXPECT_EQ(t.Primera_Linea_Visible, 2);
    EXPECT_TRUE(Tactil::Flecha_Visible(t, 0));
    EXPECT_FALSE(Tactil::Flecha_Visible(t, 1));
}

TEST_F(TactilTillTest, TocarFilasYBorrar)
{
    Ticket t = nuevo(8);
    linea(t, "A1", "Pan", 2, 2.5);
    linea(t, "B2", "Leche", 1, 1.2);
    // Under the last line: the new line, no question.
    EXPECT_FALSE(Tactil::Selecciona_Linea(t, 5));
    EXPECT_EQ(t.Linea_Actual, 3);
    EXPECT_TRUE(Tactil::Selecciona_Linea(t, 0));
    EXPECT_EQ(t.Linea_Actual, 1);
    // Choosing a stored line copies it into Fila_Entrada. The true result tells the caller that a
    // stored line was touched.
    EXPECT_EQ(t.Fila_Entrada[0], "A1");
    Tactil::Borra_Linea_Actual(t);
    EXPECT_EQ(t.Num_Lineas, 1);
    EXPECT_EQ(t.Codigos_Lineas[1], "B2");
    EXPECT_EQ(t.Linea_Actual, 2);
    EXPECT_EQ(t.Total_Texto, "1.20");
    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 0));
    Tactil::Borra_Linea_Actual(t);
    EXPECT_EQ(t.Num_Lineas, 0);
    EXPECT_EQ(t.Total_Texto, "");
}

// ---- Keys ----

TEST_F(TactilTillTest, TecladoNumerico)
{
    Ticket t = nuevo();
    teclea(t, "12.5");
    EXPECT_EQ(t.Visor, "12.5");
    // Key 11 empties the display.
    Tactil::Tecla_Numero(t, 11);
    EXPECT_EQ(t.Visor, "");
}

TEST_F(TactilTillTest, TeclasSobreUnaLineaGuardada)
{
    Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 2, 10);
    linea(t, "B2", "Leche", 1, 1.2);
    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 0));
    t.Visor = "3";
    Tactil::Tecla_Uds(t);
    EXPECT_DOUBLE_EQ(t.Unidades_Lineas[1], 3);
    // The line's own price and discount still apply: 3 x 2 = 6, less 10 % = 5.40. With the 1.20 of
    // the other line the ticket adds up to 6.60.
    EXPECT_DOUBLE_EQ(t.Totales_Lineas[1], 5.4);
    // A key used on a stored line ends on the entry row again, which is why a line is selected
    // before each key below.
    EXPECT_EQ(t.Linea_Actual, 3);
    EXPECT_EQ(t.Total_Texto, "6.60");

    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 1));
    t.Visor = "7";
    Tactil::Tecla_PVP(t);
    EXPECT_DOUBLE_EQ(t.Precios_Lineas[2], 7);
    EXPECT_FALSE(t.Precio_Tecleado);

    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 1));
    Tactil::Tecla_Dev(t);   // empty: one returned unit, whatever it had
    EXPECT_DOUBLE_EQ(t.Unidades_Lineas[2], -1);
    // The price set just before stays: -1 x 7 = -7.
    EXPECT_DOUBLE_EQ(t.Totales_Lineas[2], -7);

    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 1));
    t.Visor = "x";
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        Tactil::Tecla_Dto(t);   // not a number: refused, an empty entry box
        EXPECT_EQ(script.texts(), QStringList {kDescuentoNoValido.arg("x")});
    }
    EXPECT_EQ(t.Visor, "");
    EXPECT_DOUBLE_EQ(t.Descuentos_Lineas[2], 0);
}

TEST_F(TactilTillTest, TeclasSobreLaLineaNueva)
{
    Ticket t = nuevo();
    t.Visor = "3";
    Tactil::Tecla_Uds(t);
    // On the entry row the key changes the pending row and stores nothing; the units wait there
    // for the article.
    EXPECT_EQ(Tactil::Fila_En_Pantalla(t, 0)[2], "3");
    EXPECT_EQ(t.Num_Lineas, 0);
    Tactil::Tecla_Dev(t);
    // With an empty display the key sets one returned unit, replacing the 3 typed before and not
    // turning it into -3.
    EXPECT_EQ(t.Fila_Entrada[2], "-1");
    t.Visor = "abc";
    {
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        Tactil::Tecla_PVP(t);
        EXPECT_EQ(script.texts(), QStringList {kPrecioNoValido.arg("abc")});
    }
    EXPECT_FALSE(t.Precio_Tecleado);
    EXPECT_EQ(t.Visor, "");
}

// What the display holds before a line key: read with a decimal comma, and refused with a message
// when it is no finite number a shop sells; a refused value writes nothing, the line stays as it
// was, and the article entered after it takes its usual units, price and discount.
TEST_F(TactilTillTest, TeclasLeenElNumeroDelVisor)
{
    enum Tecla { Uds, PVP, Dto, Dev };
    // A point alone is a decimal point, but before a comma it separates thousands: "1.500,25" is
    // 1500.25. Amounts round to cents, half away from zero: 12.5 x 2.35 = 29.375 gives 29.38 and
    // -2.5 x 2.35 = -5.875 gives -5.88. A price of 0 is accepted while 0 units are refused, and
    // four decimals are too many for units.
    const struct {
        const char* visor;
        Tecla tecla;
        const char* linea;   // the line of D4 entered after the key ("" with a message)
        const char* mensaje;   // nullptr: none
    } casos[] = {
        {"12,50", Uds, "D4| Aceite|12.5|2.35||29.38", nullptr},
        {"12.5", Uds, "D4| Aceite|12.5|2.35||29.38", nullptr},
        {"0,125", Uds, "D4| Aceite|0.125|2.35||0.29", nullptr},
        {"1.500,25", Uds, "D4| Aceite|1500.25|2.35||3525.59", nullptr},
        {"2,5", Dev, "D4| Aceite|-2.5|2.35||-5.88", nullptr},
        {"1,5", PVP, "D4| Aceite|1|1.50||1.50", nullptr},
        {"0", PVP, "D4| Aceite|1|||", nullptr},   // a zero amount shows blank
        {"12,5", Dto, "D4| Aceite|1|2.35|12.5|2.06", nullptr},
        {"abc", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"inf", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"nan", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"-0", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"0", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"1e308", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"1000000", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"1,2345", Uds, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"0", Dev, "D4| Aceite|1|2.35||2.35", "unidades"},
        {"abc", PVP, "D4| Aceite|1|2.35||2.35", "precio"},
        {"-1", PVP, "D4| Aceite|1|2.35||2.35", "precio"},
        {"1000000", PVP, "D4| Aceite|1|2.35||2.35", "precio"},
        {"101", Dto, "D4| Aceite|1|2.35||2.35", "descuento"},
        {"-5", Dto, "D4| Aceite|1|2.35||2.35", "descuento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.visor) + " " + std::to_string(c.tecla));
        Ticket t = nuevo();
        t.Visor = QString::fromLatin1(c.visor);
        // A fresh script per case, with an answer ready just where a message is expected.
        platform::MessageScript script;
        if (c.mensaje)
            script.answer(platform::MsgResult::Ok);
        switch (c.tecla) {
        case Uds: Tactil::Tecla_Uds(t); break;
        case PVP: Tactil::Tecla_PVP(t); break;
        case Dto: Tactil::Tecla_Dto(t); break;
        case Dev: Tactil::Tecla_Dev(t); break;
        }
        EXPECT_EQ(t.Visor, "");
        EXPECT_EQ(t.Num_Lineas, 0);
        if (c.mensaje) {
            const QString visor = QString::fromLatin1(c.visor);
            const QString esperado = QString::fromLatin1(c.mensaje) == "unidades" ? kUnidadesNoValidas.arg(visor)
                : QString::fromLatin1(c.mensaje) == "precio"                      ? kPrecioNoValido.arg(visor)
                                                                                  : kDescuentoNoValido.arg(visor);
            EXPECT_EQ(script.texts(), QStringList {esperado});
        }
        // Entering an article afterwards shows what the key left behind: an accepted value appears
        // in this line, and a refused one leaves 1 unit at 2.35.
        t.Visor = "D4";
        Tactil::Introduce_Codigo(t);
        ASSERT_EQ(t.Num_Lineas, 1);
        EXPECT_EQ(resumen(t, 1), QString::fromLatin1(c.linea));
    }
}

TEST_F(TactilTillTest, UnaTeclaVuelveAMostrarLaLineaActual)
{
    Ticket t = nuevo(8);
    for (int i = 1; i <= 10; ++i)
        linea(t, "A1", "Pan", 1, 1);
    for (int i = 0; i < 5; ++i)
        Tactil::Pagina_Lineas(t, 0);
    ASSERT_FALSE(Tactil::Linea_Actual_Visible(t));
    t.Visor = "4";
    Tactil::Tecla_Uds(t);
    EXPECT_TRUE(Tactil::Linea_Actual_Visible(t));
    // The difference between the current line and the first visible one is the screen row, counted
    // from 0.
    EXPECT_EQ(Tactil::Fila_En_Pantalla(t, t.Linea_Actual - t.Primera_Linea_Visible)[2], "4");
    t.Visor = "A1";
    Tactil::Introduce_Codigo(t);
    EXPECT_DOUBLE_EQ(t.Unidades_Lineas[11], 4);
}

// A price typed for the new line stays with its mark while the list is paged: the article then
// takes that price, never an emptied one.
TEST_F(TactilTillTest, PrecioTecleadoSobreviveAlPaginar)
{
    Ticket t = nuevo(4);
    for (int i = 0; i < 6; ++i)
        linea(t, "A1", "Pan", 1, 1);
    t.Visor = "7";
    Tactil::Tecla_PVP(t);
    Tactil::Pagina_Lineas(t, 0);
    Tactil::Pagina_Lineas(t, 0);
    // Scrolling must leave both the typed price and its mark alone. If one were lost, D4 would
    // come in at its own 2.35 or with no price.
    EXPECT_TRUE(t.Precio_Tecleado);
    t.Visor = "D4";
    Tactil::Introduce_Codigo(t);
    EXPECT_DOUBLE_EQ(t.Precios_Lineas[7], 7);
    // Touching a line drops the typed price with the new line's row.
    t.Visor = "5";
    Tactil::Tecla_PVP(t);
    ASSERT_TRUE(Tactil::Selecciona_Linea(t, 0));
    EXPECT_FALSE(t.Precio_Tecleado);
}

// ---- Code entry ----

TEST_F(TactilTillTest, EntradaDeCodigos)
{
    struct Caso {
        const char* nombre;
        // Runs before the code is typed, to press keys or change settings; nullptr where there is
        // nothing to prepare.
        std::function<void(Ticket&)> antes;
        const char* codigo;
        const char* linea;     // code|concept|units|price|discount|amount
        const char* visor;
    };
    // The setting is saved and so outlasts a case. That is why the case with the scale off writes
    // it explicitly, right after the one that turned it on.
    const auto escala = [](bool activa) {
        CBarExt::Valores v;
        v.Activa = activa ? 1 : 0;
        ASSERT_TRUE(CBarExt::Graba_Valores(v));
    };
    // A discount fixed on the ticket wins over the one typed: 2.35 less 10 % = 2.115, shown as
    // 2.12. Without it the typed 15 % counts: 1.9975, shown as 2.00. A code that finds no article
    // still makes a " Varios" line, at 0 or at the typed price. The customer's text shows the unit
    // price after discount.
    const std::vector<Caso> casos {
        {"unidades", [](Ticket& t) { t.Visor = "3"; Tactil::Tecla_Uds(t); }, "D4", "D4| Aceite|3|2.35||7.05", "3 x 2.35 = 7.05"},
        {"referencia", nullptr, "REF-77", "D4| Aceite|1|2.35||2.35", "1 x 2.35 = 2.35"},
        {"devolucion", [](Ticket& t) { t.Visor = "2"; Tactil::Tecla_Dev(t); }, "D4", "D4| Aceite|-2|2.35||-4.70",
         "-2 x 2.35 = -4.70"},
        {"balanza", [&](Ticket&) { escala(true); }, "2500120012340", "2500120012340|Varios nº: 0120|1|12.34||12.34",
         "1 x 12.34 = 12.34"},
        {"balanza apagada", [&](Ticket&) { escala(false); }, "2500120012340", "2500120012340| Varios|1|||", "1 x 0.00 = 0.00"},
        {"precio tecleado", [](Ticket& t) { t.Visor = "4.5"; Tactil::Tecla_PVP(t); }, "", "| Varios|1|4.50||4.50",
         "1 x 4.50 = 4.50"},
        {"comilla", nullptr, "O'7", "O'7| Comilla|1|3.00||3.00", "1 x 3.00 = 3.00"},
        {"comilla sin articulo", nullptr, "X'1", "X'1| Varios|1|||", "1 x 0.00 = 0.00"},
        {"precio nulo", nullptr, "N8", "N8| Sin precio|1|||", "1 x 0.00 = 0.00"},
        {"descuento del ticket", [](Ticket& t) { t.Descuento_Lineas = 10; t.Visor = "15"; Tactil::Tecla_Dto(t); }, "D4",
         "D4| Aceite|1|2.35|10|2.12", "1 x 2.12 = 2.12"},
        {"descuento tecleado", [](Ticket& t) { t.Visor = "15"; Tactil::Tecla_Dto(t); }, "D4", "D4| Aceite|1|2.35|15|2.00",
         "1 x 2.00 = 2.00"},
    };
    for (const Caso& c : casos) {
        Ticket t = nuevo();
        if (c.antes)
            c.antes(t);
        // Set after the preparation, because the keys read the display and empty it.
        t.Visor = QString::fromUtf8(c.codigo);
        const QString visor = Tactil::Introduce_Codigo(t);
        ASSERT_EQ(t.Num_Lineas, 1) << c.nombre;
        EXPECT_EQ(resumen(t, 1), QString::fromUtf8(c.linea)) << c.nombre;
        EXPECT_EQ(visor, QString::fromUtf8(c.visor)) << c.nombre;
        EXPECT_EQ(t.Visor, "") << c.nombre;
        // The typed price is used up by the line; a mark left on would carry it over to the next
        // article.
        EXPECT_FALSE(t.Precio_Tecleado) << c.nombre;
        EXPECT_EQ(t.Linea_Actual, 2) << c.nombre;
    }
}

// A code is looked up as a code first, then as a supplier reference; the line takes the code as
// typed, or the code of the article the reference names (the first article with it).
TEST_F(TactilTillTest, CodigoAntesQueReferencia)
{
    // The rows clash on purpose: a reference equal to another article's code and a code equal to
    // another's reference, one code on two articles, one reference on two articles, and references
    // whose article has an empty or NULL code.
    ejecuta({"INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (30, 'E5', 'Huevos', 1, '10', 'A1')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta) VALUES (31, 'F6', 'Harina', 1, '10')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (32, 'F6', 'Harina integral', 1, '10', 'REF-F')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (33, 'G7', 'Sal', 1, '10', 'REF-G')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (34, 'H8', 'Azúcar', 1, '10', 'REF-G')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (35, '', 'Sin código', 1, '10', 'REF-V')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (36, NULL, 'Código nulo', 1, '10', 'REF-N')",
             "INSERT INTO Arts (cint, CBarras, Concepto, PVPTickets1, ImpVenta, Referencia) "
             "VALUES (37, 'REF-77', 'Código como referencia', 1, '10', NULL)"});
    const struct {
        const char* tecleado;
        const char* linea;   // code|concept
    } casos[] = {
        {"A1", "A1| Pan"},                          // a code wins over another article's reference
        {"REF-77", "REF-77| Código como referencia"},
        {"REF-F", "F6| Harina"},                    // the first article with the reference's code
        {"F6", "F6| Harina"},
        {"REF-G", "G7| Sal"},                       // the first article with that reference
        {"d4", "d4| Aceite"},                       // letter case aside, the code as typed
        {"ref-g", "G7| Sal"},
        {"REF-V", "REF-V| Varios"},                 // a reference without a code names no article
        {"REF-N", "REF-N| Varios"},
        {"NADA", "NADA| Varios"},
    };
    for (const auto& c : casos) {
        Ticket t = nuevo();
        t.Visor = QString::fromUtf8(c.tecleado);
        Tactil::Introduce_Codigo(t);
        ASSERT_EQ(t.Num_Lineas, 1) << c.tecleado;
        // Code and concept are compared together, since a line could take the right code and the
        // name of another article.
        EXPECT_EQ(t.Codigos_Lineas[1] + u'|' + t.Conceptos_Lineas[1], QString::fromUtf8(c.linea)) << c.tecleado;
    }
}

// A file whose articles have no reference column: codes still enter, a reference is an unknown
// code, and nobody is told of a failure.
TEST_F(TactilTillTest, ArticulosSinColumnaDeReferencia)
{
    // The index goes first, since a column that an index still uses cannot be dropped.
    ejecuta({"DROP INDEX IF EXISTS IX_Arts_Referencia", "ALTER TABLE Arts DROP COLUMN Referencia"});
    auto db = Arts::abreArticulos();
    ASSERT_TRUE(db);
    ASSERT_FALSE(db->columnExists(QStringLiteral("Arts"), QStringLiteral("Referencia")));
    // Built once and used for three codes in a row, on a connection that has to stay open for as
    // long as the queries are used.
    Tactil::Consultas_Codigo consultas(*db);
    Ticket t = nuevo();
    // REF-77 is the reference of D4, which cannot be found without the column. D4 comes again
    // after it to show that the failed search leaves the queries usable.
    for (const char* codigo : {"D4", "REF-77", "D4"}) {
        t.Visor = QString::fromUtf8(codigo);
        Tactil::Introduce_Codigo(consultas, t);
    }
    ASSERT_EQ(t.Num_Lineas, 3);
    EXPECT_EQ(QStringList({t.Conceptos_Lineas[1], t.Conceptos_Lineas[2], t.Conceptos_Lineas[3]}),
              QStringList({" Aceite", " Varios", " Aceite"}));
}

TEST_F(TactilTillTest, PrecioRebajadoSubeElDescuentoDeLasSiguientes)
{
    Ticket t = nuevo();
    t.Descuento_Lineas = 5;
    t.Visor = "R5";
    Tactil::Introduce_Codigo(t);
    // The line keeps the full price and shows the reduction as a discount: 8 instead of 10 is 20
    // %, which replaces the ticket's 5 %.
    EXPECT_EQ(resumen(t, 1), "R5| Oferta|1|10.00|20|8.00");
    t.Visor = "D4";
    Tactil::Introduce_Codigo(t);
    // D4 has no reduced price but takes over the raised discount: 2.35 less 20 % = 1.88.
    EXPECT_EQ(resumen(t, 2), "D4| Aceite|1|2.35|20|1.88");
    // A new ticket takes the default discount again.
    Tactil::Restaura(t);
    EXPECT_EQ(t.Descuento_Lineas, 0);
}

TEST_F(TactilTillTest, MismoArticuloSeAgrupa)
{
    agrupa(true);
    Ticket t = nuevo();
    for (int i = 0; i < 2; ++i) {
        t.Visor = "D4";
        Tactil::Introduce_Codigo(t);
    }
    ASSERT_EQ(t.Num_Lineas, 1);
    EXPECT_DOUBLE_EQ(t.Unidades_Lineas[1], 2);
    // Changed in the middle of a ticket: the next code must follow the new setting, while the line
    // already merged keeps its 2 units.
    agrupa(false);
    t.Visor = "D4";
    Tactil::Introduce_Codigo(t);
    EXPECT_EQ(t.Num_Lineas, 2);
}

TEST_F(TactilTillTest, ListaLlenaSigueMostrandoLaNueva)
{
    Ticket t = nuevo(4);
    for (int i = 0; i < 6; ++i) {
        t.Visor = "D4";
        Tactil::Introduce_Codigo(t);
        EXPECT_TRUE(Tactil::Linea_Actual_Visible(t));
    }
    EXPECT_EQ(t.Primera_Linea_Visible, 4);
    EXPECT_EQ(Tactil::Fila_En_Pantalla(t, 2)[0], "D4");
}

// ---- Seller, customer, panels ----

TEST_F(TactilTillTest, ListasDeNombres)
{
    ejecuta({"INSERT INTO Vendedores (Nombre) VALUES ('Luis')", "INSERT INTO Vendedores (Nombre) VALUES ('Ana')",
             "INSERT INTO Vendedores (Nombre) VALUES (NULL)"});
    // Names come sorted, and a row without a name is left out.
    EXPECT_EQ(Tactil::Lista_Nombres(QStringLiteral("Vendedores"), "A"), (QStringList {"Ana", "Luis"}));
    // Two fixed entries come ahead of the sorted customers: the one for adding a customer, and
    // cash sales.
    EXPECT_EQ(Tactil::Lista_Nombres(QStringLiteral("Clientes"), "A"),
              (QStringList {"Introducir nuevo", "VENTAS CONTADO", "García López", "Martín Ruiz", "Pérez Sanz"}));
    // A text that is not one of the known tables gives an empty list. The count below, which
    // includes the row with a NULL name, shows that nothing was deleted.
    EXPECT_TRUE(Tactil::Lista_Nombres(QStringLiteral("Vendedores; DELETE FROM Vendedores"), "A").isEmpty());
    EXPECT_TRUE(Tactil::Lista_Nombres(QStringLiteral("Arts"), "A").isEmpty());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Vendedores"), QStringList {"3"});
}

TEST_F(TactilTillTest, ClienteTraeDescuentoYNivel)
{
    ejecuta({"UPDATE Clientes SET Descuento = 15, NivelPrec = 2 WHERE Nombre = 'García López'",
             "UPDATE Clientes SET Descuento = 5, NivelPrec = NULL WHERE Nombre = 'Martín Ruiz'"});
    ASSERT_TRUE(Principal::Graba_Descuento_Defecto(QStringLiteral("10")));
    Ticket t = nuevo();
    t.Nivel_Precio_Ticket = 3;
    Tactil::Fija_Cliente(t, QStringLiteral("Martín Ruiz"));
    EXPECT_EQ(t.Cliente, "Martín Ruiz");
    // The higher of the customer's discount and the shop's default applies: 5 against 10 gives 10,
    // and 15 against 10 gives 15 further down.
    EXPECT_DOUBLE_EQ(t.Descuento_Lineas, 10);
    EXPECT_EQ(t.Nivel_Precio_Ticket, 3);   // none of its own: unchanged
    Tactil::Fija_Cliente(t, QStringLiteral("García López"));
    EXPECT_DOUBLE_EQ(t.Descuento_Lineas, 15);
    EXPECT_EQ(t.Nivel_Precio_Ticket, 2);
    // A name that is not stored, with a quote that must not break the search: the default discount
    // returns and the price level goes back to 1, not staying at the 2 of the customer before.
    Tactil::Fija_Cliente(t, QStringLiteral("O'Nadie"));
    EXPECT_DOUBLE_EQ(t.Descuento_Lineas, 10);
    EXPECT_EQ(t.Nivel_Precio_Ticket, 1);

    // A stored discount outside 0-100 % (an old or imported row) gives none of its own: 150 %
    // sold below zero.
    for (const char* descuento : {"150", "-20", "1e300"}) {
        SCOPED_TRACE(descuento);
        ejecuta({QStringLiteral("UPDATE Clientes SET Descuento = %1 WHERE Nombre = 'García López'").arg(QLatin1String(descuento))});
        Tactil::Fija_Cliente(t, QStringLiteral("García López"));
        // Had the stored value been used, 150 would have won over the default of 10; the till
        // falls back to the default instead.
        EXPECT_DOUBLE_EQ(t.Descuento_Lineas, 10);
    }
}

TEST_F(TactilTillTest, PanelesPorPaginas)
{
    QStringList sql;
    // The numbers in the names are padded to two digits, so that order by name and order by number
    // agree and Art 28 is the 28th button. The family's name has a quote to test the queries.
    for (int i = 1; i <= 30; ++i)
        sql << QStringLiteral("INSERT INTO Arts (cint, CBarras, Concepto, Familia, PVPTickets1, ImpVenta) "
                              "VALUES (%1, 'P%1', 'Art %2', 'D''Casa', 1.5, NULL)")
                   .arg(100 + i)
                   .arg(i, 2, 10, QChar(u'0'));
    sql << "INSERT INTO Familia (nombre, Ruta) VALUES ('D''Casa', 'C:\\fotos\\..\\casa.png')"
        << "INSERT INTO Familia (nombre) VALUES ('Bebidas')";
    ejecuta(sql);
    const Tactil::Pagina_Panel f = Tactil::Carga_Familias(20, 1);
    EXPECT_EQ(f.Textos, (QStringList {"Bebidas", "D'Casa"}));
    EXPECT_EQ(f.Rango, "1 a 2");
    EXPECT_EQ(f.Total, "(2 familias)");
    EXPECT_FALSE(f.Anterior || f.Siguiente);

    Ticket t = nuevo();
    Tactil::Pagina_Panel a = Tactil::Carga_Articulos(t, QStringLiteral("D'Casa"), 12, 1);
    EXPECT_EQ(a.Rango, "1 a 12");
    EXPECT_EQ(a.Total, "(30 artículos)");
    EXPECT_TRUE(a.Siguiente);
    EXPECT_FALSE(a.Anterior);
    a = Tactil::Carga_Articulos(t, QStringLiteral("D'Casa"), 12, 3);
    // Page 3 with 12 buttons a page starts at 2 x 12 + 1 = 25 and holds the remaining 6.
    EXPECT_EQ(a.Rango, "25 a 30");
    EXPECT_EQ(a.Textos.size(), 6);
    EXPECT_FALSE(a.Siguiente);
    EXPECT_TRUE(a.Anterior);
    // The ticket keeps the articles of the whole family and not just those of the page shown. They
    // count from 1, so slot 28 is P128.
    EXPECT_EQ(t.Num_Articulos_Botones, 30);
    EXPECT_EQ(t.Codigos_Botones[28], "P128");
    // The article has no tax of its own (NULL), so its button carries the default rate.
    EXPECT_DOUBLE_EQ(t.Tasas_Botones[28], Impuestos::Devuelve_Tasa_Defecto());
    // The button number runs through the pages: two full pages of 12 plus the fourth button is 28.
    ASSERT_TRUE(Tactil::Introduce_Articulo_Boton(t, 2 * 12 + 4, nullptr));
    EXPECT_EQ(t.Codigos_Lineas[1], "P128");
    // One of each: the word in the singular.
    ejecuta(QStringList {"INSERT INTO Arts (CBarras, Concepto, Familia, PVPTickets1) VALUES ('U1', 'Único', 'Bebidas', 1)"});
    EXPECT_EQ(Tactil::Carga_Articulos(t, QStringLiteral("Bebidas"), 12, 1).Total, "(1 artículo)");
    ejecuta(QStringList {"DELETE FROM Familia WHERE nombre = 'Bebidas'"});
    EXPECT_EQ(Tactil::Carga_Familias(20, 1).Total, "(1 familia)");
}

TEST_F(TactilTillTest, ImagenesSoloDeSuCarpeta)
{
    ASSERT_TRUE(QDir(m_carpeta.path()).mkpath(QStringLiteral("imagenes_familias")));
    escribe(QStringLiteral("imagenes_familias/casa.png"), "\x89PNG");
    // Placed exactly where '../secreto.png' leads from the pictures' folder, so following that
    // path would find a file and the check below would fail.
    escribe(QStringLiteral("secreto.png"), "\x89PNG");
    ejecuta({"INSERT INTO Familia (nombre, Ruta) VALUES ('Casa', 'C:\\fotos\\casa.png')",
             "INSERT INTO Familia (nombre, Ruta) VALUES ('Fuera', '../secreto.png')",
             "INSERT INTO Familia (nombre, Ruta) VALUES ('Nada', NULL)"});
    const Tactil::Pagina_Panel f = Tactil::Carga_Familias(20, 1);
    ASSERT_EQ(f.Imagenes.size(), 3);
    // Of a stored Windows path just the file name counts, looked up in imagenes_familias.
    // Canonical paths are compared so that links or a different spelling of the folder do not
    // matter.
    EXPECT_EQ(QFileInfo(f.Imagenes[0]).canonicalFilePath(),
              QFileInfo(m_carpeta.file(QStringLiteral("imagenes_familias/casa.png"))).canonicalFilePath());
    EXPECT_EQ(f.Imagenes[1], "");
    EXPECT_EQ(f.Imagenes[2], "");
}

// ---- Pay checks and saves ----

TEST_F(TactilTillTest, ComprobacionesDeCobro)
{
    Ticket t = nuevo();
    // With no lines there is nothing to pay, and this comes before the other answers.
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Sin_Lineas);
    linea(t, "A1", "Pan", -1, 12.5);
    // For a return the flag decides between a voucher and the payment window; the line of -12.50
    // gives one or the other.
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Vale);
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, false), Tactil::Cobro::Ventana_Cobro);
    EXPECT_DOUBLE_EQ(Tactil::Importe_Devolucion(t), 12.5);
    // A sale and a return adding up to more than 0: payment, never a voucher of 0.
    linea(t, "B2", "Leche", 1, 20);
    // -12.50 + 20 = 7.50 is to be paid, so the returned line alone does not lead to a voucher.
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, true), Tactil::Cobro::Ventana_Cobro);
}

TEST_F(TactilTillTest, DerechoDiezParaUnTicketCobrado)
{
    Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 30);
    // Paid in full by card, so the ticket loaded below is no longer pending and changing it needs
    // the right.
    t.Cobro.Pon(1, QStringLiteral("Tarjeta"), 30);
    ASSERT_TRUE(Tactil::Graba_Ticket(t, QStringLiteral("Tarjeta"), 0).ok);
    t.Numero_Ticket = 11;
    Tactil::Muestra_Ticket(t);
    ASSERT_FALSE(t.Pendiente_Pago);

    // The tenth position is 0: the right to change a paid ticket is taken away and the others
    // stay.
    Basico::Perfil_Actual = QStringLiteral("11111111101");
    EXPECT_FALSE(Tactil::Puede_Variar(t));
    EXPECT_EQ(Tactil::Comprueba_Cobro(t, false), Tactil::Cobro::Sin_Permiso);
    linea(t, "B2", "Leche", 1, 1);
    const Tactil::Resultado r = Tactil::Graba_Para_Imprimir(t);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, Tactil::kMsgSinPermiso);
    EXPECT_EQ(Tactil::Graba_Para_Clasico(t).error, Tactil::kMsgSinPermiso);
    // A refusal leaves the new line on the till and the stored ticket with its single one, so no
    // work is lost and nothing is written.
    EXPECT_EQ(t.Num_Lineas, 2);
    EXPECT_EQ(lineas(), (QStringList {"11|A|A1|1|30.00|30.00"}));

    // A held ticket may be finished by anyone.
    Ticket e = nuevo();
    linea(e, "A1", "Pan", 1, 30);
    // Only 10 of the 30 are paid, which leaves the ticket pending when it is loaded again. The
    // profile is cleared for the save and restricted again before the check.
    e.Cobro.Pon(1, QStringLiteral("Efectivo"), 10);
    Basico::Perfil_Actual.clear();
    ASSERT_TRUE(Tactil::Graba_Ticket(e, QStringLiteral("Efectivo"), 0).ok);
    e.Numero_Ticket = 12;
    Tactil::Muestra_Ticket(e);
    Basico::Perfil_Actual = QStringLiteral("11111111101");
    EXPECT_TRUE(e.Pendiente_Pago);
    EXPECT_EQ(Tactil::Comprueba_Cobro(e, false), Tactil::Cobro::Ventana_Cobro);

    // With the right the stored ticket is saved, keeping its method and payment.
    Basico::Perfil_Actual = QStringLiteral("11111111111");
    ASSERT_TRUE(Tactil::Graba_Para_Imprimir(t).ok);
    // The total rises to 31 with the added line, while the payment stays at the 30 taken by card.
    EXPECT_EQ(cabeceras().value(0), "11|A|VENTAS CONTADO|31|1Tarjeta|Tarjeta|30");
    EXPECT_EQ(t.ID, 11);
    EXPECT_EQ(t.Num_Lineas, 2);
}

TEST_F(TactilTillTest, ImprimirUnNuevoLoGuardaEnEfectivoYQuedaPendiente)
{
    Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 30);
    ASSERT_TRUE(Tactil::Graba_Para_Imprimir(t).ok);
    // The saved ticket stays on the till under its stored ID, so that it can be printed or paid
    // afterwards.
    EXPECT_EQ(t.ID, 11);
    EXPECT_TRUE(t.Pendiente_Pago);
    // The method is cash, but the amount paid is 0: printing does not count as taking the money.
    EXPECT_EQ(cabeceras().value(0), "11|A|VENTAS CONTADO|30|1Efectivo||0");
}

TEST_F(TactilTillTest, ClasicoSinTotalNoGuarda)
{
    Ticket t = nuevo();
    const Tactil::Resultado r = Tactil::Graba_Para_Clasico(t);
    // With nothing to save the answer is still a success, so the change of screen can go ahead,
    // and no empty ticket is stored.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(cabeceras().isEmpty());
    linea(t, "A1", "Pan", 1, 3);
    ASSERT_TRUE(Tactil::Graba_Para_Clasico(t).ok);
    // Unlike saving for the printer, this names no payment method.
    EXPECT_EQ(cabeceras().value(0), "11|A|VENTAS CONTADO|3|1||0");
}

TEST_F(TactilTillTest, GuardadoFallidoConservaLasLineas)
{
    Ticket t = nuevo();
    linea(t, "A1", "Pan", 1, 3);
    // Without the table of lines the save is bound to fail, whatever the ticket holds.
    ejecuta({"DROP TABLE DetTicket"}, QStringLiteral("2025.mdb"));
    // The three ways of saving run one after another on the same ticket, so each failure must
    // leave it fit for the next attempt.
    for (const auto& guarda : std::vector<std::function<Tactil::Resultado(Ticket&)>> {
             Tactil::Graba_Para_Imprimir, Tactil::Graba_Para_Clasico, Tactil::Deja_En_Espera}) {
        const Tactil::Resultado r = guarda(t);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, Tactil::kMsgNoGrabado);
        EXPECT_EQ(t.Num_Lineas, 1);
        // Still -1: the ticket must not take itself for stored after a save that failed.
        EXPECT_EQ(t.ID, -1);
    }
}

} // namespace
