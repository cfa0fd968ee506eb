// Worked documents through the desk editor: the totals boxes, the row the save stores (read back
// with SQL) and the ticket printed from the stored document on a file port, each against figures
// worked by hand.
#include "../lineas_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/window_driver.h"
#include "cash/escritorio_fixture.h"
#include "dialogs/Monedas.h"
#include "documents/Localizar.h"
#include "documents/windows/frmUniversal.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/ajustes_venta.h"
#include "foundation/numero_tecleado.h"
#include "masters/Clientes_datos.h"
#include "platform/windows/Grid.h"
#include "pos/ticket_fixture.h"
#include "pos/windows/ticket_escritorio.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;

namespace {

// Each value is the text put in the entry row's boxes, and each line is entered under the one
// article "A1", so price and rate come from here and not from its card. Units may be fractional
// ("0.5") or negative ("-1", a return).
struct Linea_Caso {
    const char* uds;
    const char* precio;
    const char* tasa;
};

struct Caso {
    const char* nombre;
    const char* tipo;
    // The currency file's values: both names, the active currency, then the article and the
    // total decimals of each currency; the factor is 166.386.
    const char* monedas;
    // Entered in this order, which is also the order the rates are printed in: the ticket row has
    // 10 before 21 and expects "BASE (10%)" first. With a single rate the printed label is a plain
    // "BASE:".
    std::vector<Linea_Caso> lineas;
    // Picks the customer stored with REq = 1. In "cliente con recargo" the surcharge then follows
    // each rate: 5.2 % of 80.00 is 4.16 and 0.5 % of 15.50 is 0.08, so 4.24 on screen.
    bool recargo = false;        // a party that carries the surcharge
    // Takes the VAT out of the price: 100.00 at 21 gives base 82.64 and VAT 17.36. The ticket rows
    // leave it false and still expect prices with VAT inside, 2.35 at 10 giving 2.14 and 0.21.
    bool ivaIncluido = false;
    // Empty means the box is not touched. The percentage is taken on the base after any discount:
    // 15 % of 45.90 is 6.89, and 45.90 + 8.68 - 6.89 leaves 47.69.
    const char* retencion = "";  // typed into txtPorcRet
    // An amount with VAT, spread over the rates in proportion. 10.00 off 275.00 turns the bases
    // 200.00 and 30.00 into 192.73 and 28.91; with their VAT, 40.47 and 2.89, they add up to
    // 265.00. The total box keeps 275.00 and the subtotal box shows the 265.00.
    const char* descuento = "";  // typed into txtDtoAbs
    // Replaces the rate's own surcharge: the 10 % line would carry 1.4, but with "5,2" typed the
    // row expects 5.2 % of 81.25, which is 4.23. The comma must read as a decimal separator.
    const char* recargoTecleado = "";   // typed into txtPorcRec
    // On screen: base, VAT, surcharge, withholding, total, subtotal.
    QStringList pantalla;
    // Stored: TotalMon1, TotalMon2, Importe.
    double total1, total2, importe;
    // Printed: from the "TOTAL:" line to the blank line after the totals.
    QStringList impreso;
};

// Pesetas (currency 1, no decimals) and euros (currency 2, active).
constexpr const char* kEuros = "Peseta\r\nEuro\r\n 2 \r\n0\r\n2\r\n0\r\n2";
// Euros with three decimals on lines and articles.
constexpr const char* kEurosTres = "Peseta\r\nEuro\r\n 2 \r\n0\r\n3\r\n0\r\n2";
// Pesetas active.
constexpr const char* kPesetas = "Peseta\r\nEuro\r\n 1 \r\n0\r\n2\r\n0\r\n2";
// Currency 1 active with two decimals, currency 2 without.
constexpr const char* kMoneda1 = "Euro\r\nPeseta\r\n 1 \r\n2\r\n0\r\n2\r\n0";
// Currency 2 active without decimals.
constexpr const char* kMoneda2SinDecimales = "Euro\r\nPeseta\r\n 2 \r\n2\r\n0\r\n2\r\n0";

// The sums a shop works by hand (rates 21/10/4/0 with surcharges 5.2/1.4/0.5/0).
std::vector<Caso> casos()
{
    // Several rows sit on a rounding edge, and halves go away from zero: VAT on -2.50 is -0.525,
    // expected as -0.53. Lines are rounded before they are added: 0.5 × 16.65 and 0.75 × 3.90 are
    // 8.33 and 2.93, so 11.26 and not 11.25. With withholding, the subtotal is not the total less
    // the discount: 200.00 at 21 less 12.10 has base 190.00, and 190.00 + 39.90 - 28.50 is 201.40,
    // while the total box keeps 200.00 + 42.00 - 30.00 = 212.00.
    return {
        {"factura", "Fact", kEuros, {{"3", "12.40", "21"}, {"2", "4.35", "10"}}, false, false, "", "", "",
         {"45.90", "8.68", "", "0.00", "54.58", "54.58"}, 9081, 54.58, 45.90,
         {"TOTAL:                     54.58", "BASE (21%):                37.20", "BASE (10%):                 8.70",
          "IVA(21 %):                  7.81", "IVA(10 %):                  0.87"}},
        {"factura con retención", "Fact", kEuros, {{"3", "12.40", "21"}, {"2", "4.35", "10"}}, false, false, "15", "", "",
         {"45.90", "8.68", "", "6.89", "47.69", "47.69"}, 7935, 47.69, 45.90,
         {"TOTAL:                     47.69", "BASE (21%):                37.20", "BASE (10%):                 8.70",
          "IVA(21 %):                  7.81", "IVA(10 %):                  0.87", "Retención(15 %):           -6.89"}},
        {"cliente con recargo", "Fact", kEuros, {{"1", "80.00", "21"}, {"5", "3.10", "4"}}, true, false, "", "", "",
         {"95.50", "17.42", "4.24", "0.00", "117.16", "117.16"}, 19494, 117.16, 95.50,
         {"TOTAL:                    117.16", "BASE (21%):                80.00", "BASE (4%):                 15.50",
          "IVA(21 %):                 16.80", "IVA(4 %):                   0.62", "R.E.(5.2 %):                4.16",
          "R.E.(0.5 %):                0.08"}},
        {"iva incluido", "Fact", kEuros, {{"1", "100.00", "21"}, {"2", "5.50", "10"}}, false, true, "", "", "",
         {"92.64", "18.36", "", "0.00", "111.00", "111.00"}, 18469, 111.00, 92.64,
         {"TOTAL:                    111.00", "BASE (21%):                82.64", "BASE (10%):                10.00",
          "IVA(21 %):                 17.36", "IVA(10 %):                  1.00"}},
        {"ticket", "Ticket", kEuros, {{"1", "2.35", "10"}, {"1", "7.90", "21"}}, false, false, "", "", "",
         {"8.67", "1.58", "", "0.00", "10.25", "10.25"}, 1705, 10.25, 8.67,
         {"TOTAL:                     10.25", "BASE (10%):                 2.14", "BASE (21%):                 6.53",
          "IVA(10 %):                  0.21", "IVA(21 %):                  1.37"}},
        {"descuento de 10.00", "Fact", kEuros, {{"1", "200.00", "21"}, {"1", "30.00", "10"}}, false, false, "", "10.00", "",
         {"221.64", "43.36", "", "0.00", "275.00", "265.00"}, 44092, 265, 221.64,
         {"TOTAL:                    275.00", "BASE (21%):               192.73", "BASE (10%):                28.91",
          "IVA(21 %):                 40.47", "IVA(10 %):                  2.89", "Descuento Pronto pago:     10.00",
          "Total a pagar:            265.00"}},
        {"el máximo", "Fact", kMoneda1, {{"1", "826446.27", "21"}}, false, false, "", "", "",
         {"826446.27", "173553.72", "", "0.00", "999999.99", "999999.99"}, 999999.99, 6010, 826446.27,
         {"TOTAL:                 999999.99", "BASE:                  826446.27", "IVA(21 %):             173553.72"}},
        {"cien mil", "Fact", kMoneda1, {{"1", "102030.45", "21"}}, false, false, "", "", "",
         {"102030.45", "21426.39", "", "0.00", "123456.84", "123456.84"}, 123456.84, 742, 102030.45,
         {"TOTAL:                 123456.84", "BASE:                  102030.45", "IVA(21 %):              21426.39"}},
        {"250 euros en pesetas", "Fact", kEuros, {{"1", "250.00", "0"}}, false, false, "", "", "",
         {"250.00", "0.00", "", "0.00", "250.00", "250.00"}, 41597, 250, 250,
         {"TOTAL:                    250.00", "BASE:                     250.00", "IVA(0 %):                   0.00"}},
        {"1150 pesetas en euros", "Fact", kPesetas, {{"1", "1150", "0"}}, false, false, "", "", "",
         {"1150", "0", "", "0", "1150", "1150"}, 1150, 6.91, 1150,
         {"TOTAL:                      1150", "BASE:                       1150", "IVA(0 %):                      0"}},
        {"pesados", "Ticket", kEuros, {{"0.5", "16.65", "10"}, {"0.75", "3.90", "10"}}, false, false, "", "", "",
         {"10.24", "1.02", "", "0.00", "11.26", "11.26"}, 1874, 11.26, 10.24,
         {"TOTAL:                     11.26", "BASE:                      10.24", "IVA(10 %):                  1.02"}},
        {"tres decimales", "Ticket", kEurosTres, {{"35.24", "1.589", "21"}, {"1", "1.995", "10"}}, false, false, "", "", "",
         {"48.10", "9.90", "", "0.00", "58.00", "58.00"}, 9650, 58, 48.10,
         {"TOTAL:                     58.00", "BASE (21%):                46.28", "BASE (10%):                 1.82",
          "IVA(21 %):                  9.72", "IVA(10 %):                  0.18"}},
        {"recargo tecleado", "Fact", kEuros, {{"1", "81.25", "10"}}, true, false, "", "", "5,2",
         {"81.25", "8.13", "4.23", "0.00", "93.61", "93.61"}, 15575, 93.61, 81.25,
         {"TOTAL:                     93.61", "BASE:                      81.25", "IVA(10 %):                  8.13",
          "R.E.(5.2 %):                4.23"}},
        {"descuento por tasa", "Fact", kEuros, {{"1", "72.31", "21"}, {"1", "11.36", "10"}}, false, false, "", "1.00", "",
         {"82.83", "16.17", "", "0.00", "100.00", "99.00"}, 16472, 99, 82.83,
         {"TOTAL:                    100.00", "BASE (21%):                71.59", "BASE (10%):                11.24",
          "IVA(21 %):                 15.04", "IVA(10 %):                  1.13", "Descuento Pronto pago:      1.00",
          "Total a pagar:             99.00"}},
        {"devolución", "Fact", kEuros, {{"-1", "2.50", "21"}}, false, false, "", "", "",
         {"-2.50", "-0.53", "", "0.00", "-3.03", "-3.03"}, -504, -3.03, -2.50,
         {"TOTAL:                     -3.03", "BASE:                      -2.50", "IVA(21 %):                 -0.53"}},
        {"moneda 2 sin decimales", "Fact", kMoneda2SinDecimales, {{"1", "1050", "21"}}, false, false, "", "", "",
         {"1050", "221", "", "0", "1271", "1271"}, 211476.61, 1271, 1050,
         {"TOTAL:                      1271", "BASE:                       1050", "IVA(21 %):                   221"}},
        {"retención con descuento", "Fact", kEuros, {{"1", "200.00", "21"}}, false, false, "15", "12.10", "",
         {"190.00", "39.90", "", "28.50", "212.00", "201.40"}, 33510, 201.40, 190,
         {"TOTAL:                    212.00", "BASE:                     190.00", "IVA(21 %):                 39.90",
          "Retención(15 %):          -28.50", "Descuento Pronto pago:     12.10", "Total a pagar:            201.40"}},
    };
}

// Sets up one shop for the tests below: the clock, the rates, a discount kind, a surcharge
// customer and a ticket printer on LPT1. Much of what it changes is global to the process, so
// whatever SetUp replaces, TearDown has to put back.
class DocumentosResueltosTest : public LineasTest {
protected:
    void SetUp() override
    {
        LineasTest::SetUp();
        // The day must agree with the rest of the class: documents are read back from 2026.mdb,
        // and the search in the first test asks for 10 May 2026 alone.
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        // Both hook tables start from their default values, so nothing another test installed in
        // them takes part here. This comes before Instala_Imprimir_Ticket, which sets up the
        // printing these tests do want.
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        articulo({"A1", "Pan", 10, 12.1, 6, 7, "21", {}, 1, {}, {}, 0});
        // Cleared first so that the four rates below are the whole table, with no second row for a
        // rate carrying a different surcharge.
        ventas("DELETE FROM Tasas_Imp");
        // Each string holds two SQL values, the VAT rate and its surcharge, and replaces the
        // single %1 to fill Tasa1 and Tasa2 together.
        for (const char* t : {"21, 5.2", "10, 1.4", "4, 0.5", "0, 0"})
            ventas(QStringLiteral("INSERT INTO Tasas_Imp (Tasa1, Tasa2, PVentas, PCompras) VALUES (%1, 1, 1)")
                       .arg(QString::fromLatin1(t)));
        // The tests choose the discount kind by this name, and the name is also part of the
        // printed line, "Descuento Pronto pago:".
        ventas("INSERT INTO TDescAbs (Nombre) VALUES ('Pronto pago')");
        ventas("INSERT INTO Clientes (Codigo, Nombre, REq) VALUES ('0004', 'Droguería Luz', 1)");
        testing_support::writeFile(m_carpeta.file("Serie_Def.ini"), "");
        // LPT1 is the port name the tests redirect to a file through VENDARO_PORT_LPT1; the two
        // names have to match for the output to be found.
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("ConfImpTicket.ini"),
                                         pos_test::TicketFolders::conf(QStringLiteral(" 2 "), QStringLiteral("LPT1"))));
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("CarTicket.ini"), {QStringLiteral(" 32 "), QStringLiteral(" 2 ")}));
        Principal::Graba_Imprime_Factura_Tickets(1);
        ConfGral::Fuerza_Grabacion_Al_Imprimir();
        // Returns the wait it replaces, kept for TearDown. Zero spares the tests a real pause at
        // each ticket.
        m_espera = Universal::Fija_Espera_Corte(0);
        // The earlier print function has to be taken before the next line installs the real one;
        // swapped round, TearDown would put back this test's own function.
        m_antes = Universal::Fija_Imprimir_Ticket({});
        Universal::Instala_Imprimir_Ticket();
    }
    void TearDown() override
    {
        // Cleared before the editor is unloaded, as in abreDoc, so that closing does not stop at a
        // question nobody would answer.
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        // Widgets due for deferred deletion go now, while the hooks and print function they were
        // created under are still in place.
        testing_support::flushDeletes();
        Universal::Fija_Imprimir_Ticket(m_antes);
        Universal::Fija_Espera_Corte(m_espera);
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        Universal::Ganchos() = Universal::Servicios();
        // The tests switch the active currency, a global, so it goes back to "1" for whatever runs
        // next.
        Basico::Moneda_Activa = QStringLiteral("1");
        platform::Clock::reset();
        LineasTest::TearDown();
    }
    // Unloads the editor left by the previous row and opens a new document of the given type. A
    // failed opening is recorded but does not stop the test, so callers check the pointer before
    // using it.
    frmUniversal* abreDoc(const QString& tipo)
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
    static QString texto(frmUniversal* w, const char* nombre) { return control<QLineEdit>(w, nombre)->text(); }
    // Sends real key events, so the box goes through the editor's own key handling, which setText
    // would skip. Selecting all first makes the first key replace the old content.
    static void teclea(QLineEdit* caja, const QString& texto)
    {
        caja->selectAll();
        for (QChar c : texto) {
            // Handles digits, point and comma only: for another character digitValue() is -1 and
            // the key code would be wrong.
            const Qt::Key k = c == u'.' ? Qt::Key_Period : c == u',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + c.digitValue());
            key(caja, k, QString(c));
        }
    }
    // The order is that of Caso::pantalla, and the first test also picks figures out of it by
    // index (VAT 1, surcharge 2, withholding 3, total 4, subtotal 5).
    QStringList pantalla(frmUniversal* w)
    {
        return {texto(w, "txtBase"), texto(w, "txtImpIva"), texto(w, "txtImpRec"), texto(w, "txtImpRet"),
                texto(w, "txtTotal"), texto(w, "txtSubTotal")};
    }

    int m_espera = 0;
    Universal::Impresion_Ticket m_antes;
};

TEST_F(DocumentosResueltosTest, EnPantallaGuardadosEImpresos)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    // Holds for the whole test and is undone when it leaves scope, also when an ASSERT returns
    // early.
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nombre);
        const QStringList monedas = QString::fromLatin1(c.monedas).split(QStringLiteral("\r\n"));
        // The factor goes in as the fourth line, between the active currency and the decimals,
        // which is why the row's text is cut after three lines.
        ASSERT_TRUE(platform::writeLines(m_carpeta.file("money.jpg"),
                                         monedas.mid(0, 3) + QStringList {QStringLiteral(" 166.386 ")} + monedas.mid(3)
                                             + QStringList {QStringLiteral("A"), QStringLiteral("B")}));
        // The currency and the factor are also held in memory, so they are set along with the
        // file. The file's value has blanks around it; the comparison with "1" further down needs
        // it trimmed.
        Basico::Moneda_Activa = monedas.at(2).trimmed();
        Basico::Cambio_Monedas = 166.386;
        // Without this, a row that printed nothing could be checked against the ticket of the row
        // before.
        QFile::remove(puerto);

        frmUniversal* w = abreDoc(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(w);
        Universal::Estado().Desglose = 1;   // tickets print their breakdown too
        // The customer is applied before any line is entered, so that the lines are worked out
        // with the surcharge.
        if (c.recargo) {
            control<QComboBox>(w, "cmbClientes")->setCurrentText(QStringLiteral("Droguería Luz"));
            w->Establece_Comunes_Clientes();
        }
        control<QCheckBox>(w, "chIvaIncluido")->setChecked(c.ivaIncluido);
        for (const Linea_Caso& l : c.lineas) {
            auto* codigo = control<QComboBox>(w, "cmbCodigo");
            // Entering and leaving the code box makes the editor take up the article. Units, price
            // and rate come after that, or the article's own values would overwrite them; the
            // click on Picture3 then adds the line.
            testing_support::focusEvent(codigo, QEvent::FocusIn);
            codigo->setEditText(QStringLiteral("A1"));
            testing_support::focusEvent(codigo, QEvent::FocusOut);
            control<QLineEdit>(w, "txtUds")->setText(QString::fromLatin1(l.uds));
            control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(l.precio));
            control<QComboBox>(w, "cmbTasa")->setCurrentText(QString::fromLatin1(l.tasa));
            click(control(w, "Picture3"));
        }
        if (*c.retencion)
            teclea(control<QLineEdit>(w, "txtPorcRet"), QString::fromLatin1(c.retencion));
        if (*c.descuento) {
            control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Pronto pago"));
            control<QLineEdit>(w, "txtDtoAbs")->setText(QString::fromLatin1(c.descuento));
        }
        if (*c.recargoTecleado)
            teclea(control<QLineEdit>(w, "txtPorcRec"), QString::fromLatin1(c.recargoTecleado));
        // Joined into one string so that a failure shows the six boxes side by side.
        EXPECT_EQ(pantalla(w).join(u'|'), c.pantalla.join(u'|'));
        // Paid exactly the payable: a ticket's total box, another document's subtotal box.
        const QString a_pagar = c.pantalla[QLatin1String(c.tipo) == QLatin1String("Ticket") ? 4 : 5];
        // The payment is filled in before printing, since printing saves the document; paid in
        // full, it must leave nothing pending below.
        Universal::Estado().FPago = {QStringLiteral("Efectivo"), QString(), QString()};
        Universal::Estado().IPago = {Basico::Numero_Tecleado(a_pagar), 0, 0};

        // Print: saved first, the stored document shown again and printed.
        click(control<QPushButton>(w, "Command26"));
        // Read after the click, because the save gives the document its number.
        const qint32 numero = Universal::Estado().ID_Actual;
        ASSERT_GT(numero, 0);
        EXPECT_EQ(pantalla(w).join(u'|'), c.pantalla.join(u'|'));
        EXPECT_FALSE(w->Pendiente_Cobro());
        auto db = abre(QStringLiteral("2026.mdb"));
        ASSERT_TRUE(db);
        // The table name depends on the type (GralFact, GralTicket) and cannot be a bound
        // parameter; the number is bound.
        auto rs = db->openRecordset(
            QStringLiteral("SELECT TotalMon1, TotalMon2, Importe FROM Gral%1 WHERE Numero = ?").arg(QLatin1String(c.tipo)),
            {numero});
        ASSERT_TRUE(rs && !rs->eof());
        // Compared exactly, without tolerance: the amounts must be stored already rounded.
        EXPECT_EQ(rs->number(QStringLiteral("TotalMon1")), c.total1);
        EXPECT_EQ(rs->number(QStringLiteral("TotalMon2")), c.total2);
        EXPECT_EQ(rs->number(QStringLiteral("Importe")), c.importe);

        // The document search lists the stored payable and bases; its taxes are what the screen's
        // add up to.
        Loc::Filtros f;
        f.Nombre_Form = QString::fromLatin1(c.tipo);
        f.Inicio = f.Fin = QDate(2026, 5, 10);
        // Both ends set to the number just saved, because earlier rows leave their documents in
        // the same database on the same day.
        f.NumIni = f.NumFin = numero;
        f.Moneda = Basico::Moneda_Activa;
        const Loc::Resultado hallados = Loc::Localizar(f);
        ASSERT_EQ(hallados.filas.size(), 1u);
        // The search gives the total in the active currency: for "1150 pesetas en euros" that is
        // 1150, not 6.91.
        EXPECT_EQ(hallados.filas[0].Total, Basico::Moneda_Activa == QLatin1String("1") ? c.total1 : c.total2);
        EXPECT_EQ(hallados.filas[0].Base, c.importe);
        // Whole cents avoid binary fractions in the sum, and an empty surcharge box has to count
        // as zero. With withholding, 868 + 0 - 689 gives 179.
        const auto centimos = [](const QString& texto) { return std::llround(Basico::Numero_Tecleado(texto) * 100); };
        EXPECT_EQ(hallados.Impuestos, centimos(c.pantalla[1]) + centimos(c.pantalla[2]) - centimos(c.pantalla[3]));

        const QByteArray bytes = testing_support::readFile(puerto);
        QStringList impreso;
        // Each printed line starts with two characters that the expected texts leave out.
        for (const QString& l : QString::fromLatin1(bytes).split(QStringLiteral("\r\n")))
            impreso << l.mid(2);
        // The pattern has to match a whole line, hence the ".*", and it is case sensitive, so
        // "Total a pagar:" is not taken for it.
        const qsizetype desde = impreso.indexOf(QRegularExpression(QStringLiteral("TOTAL:.*")));
        ASSERT_GE(desde, 0) << impreso.join(u'\n').toStdString();
        // A null QString equals an empty one, so this finds the first blank line after the totals.
        const qsizetype hasta = impreso.indexOf(QString(), desde);
        EXPECT_EQ(impreso.mid(desde, hasta - desde).join(u'\n').toStdString(), c.impreso.join(u'\n').toStdString());
    }
}

} // namespace

// A stored absolute discount whose kind has since left the list (the list empty now): it
// reopens with its amount and its kind, and the payable takes it off (275.00 - 10.00).
TEST_F(DocumentosResueltosTest, DescuentoGuardadoConSuTipoFueraDeLaLista)
{
    // Emptied before the document is saved and reopened, so the kind can come from the stored
    // document alone.
    ventas("DELETE FROM TDescAbs");
    ASSERT_NE(Basico::Crea_Base_Ano(platform::Clock::today().year()), Basico::Resultado_Creacion::Fallida);
    Clientes::Cliente c;
    c.pon(QStringLiteral("Codigo"), QStringLiteral("1"));
    c.pon(QStringLiteral("Nombre"), QStringLiteral("García López"));
    ASSERT_FALSE(Clientes::Graba_Cliente(c, QString()));
    // One unit at 250 with 10 % VAT makes 275, and the last argument is the discount of 10. The
    // kind expected below, "Cliente fiel", comes from the helper.
    auto d = escritorio_test::escritorio("Fact", "", {{"A1", 1, 250, 10}}, "Efectivo", true, false, false, 10);
    d.doc.Fecha = platform::Clock::today();
    const auto r = escritorio_test::graba(d);
    ASSERT_TRUE(r.ok);
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();
    Universal::Apertura ap;
    ap.Nombre_Form = QStringLiteral("Fact");
    // Number, year and series together identify the stored document; abreDoc leaves them unset and
    // gets a new one.
    ap.ID = r.Numero;
    ap.Ano = r.Ano;
    ap.Serie = QString();
    ASSERT_TRUE(frmUniversal::Abre(ap));
    frmUniversal* w = frmUniversal::Instancia();
    const auto F = [](double x) { return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, x); };
    // isHidden() asks whether the panel itself was hidden, so the check does not depend on the
    // window being on screen.
    EXPECT_FALSE(control<QWidget>(w, "Picture7")->isHidden());
    EXPECT_EQ(texto(w, "txtDtoAbs"), F(10));
    EXPECT_EQ(control<QComboBox>(w, "cmbTDescuento")->currentText(), "Cliente fiel");
    EXPECT_EQ(texto(w, "txtTotal"), F(275));
    EXPECT_EQ(texto(w, "txtSubTotal"), F(265));
}

// The till ticket printed from the editor's boxes as typed: a final discount typed with a comma
// reads as the editor reads it, and base, VAT, withholding and "Total a pagar" are the
// computation's (worked by hand here).
TEST_F(DocumentosResueltosTest, TicketImpresoConDescuentoTecleado)
{
    const QString puerto = m_carpeta.file(QStringLiteral("lpt1.prn"));
    testing_support::EnvOverride lpt1("VENDARO_PORT_LPT1", puerto);
    const QStringList monedas = QString::fromLatin1(kEuros).split(QStringLiteral("\r\n"));
    ASSERT_TRUE(platform::writeLines(m_carpeta.file("money.jpg"),
                                     monedas.mid(0, 3) + QStringList {QStringLiteral(" 166.386 ")} + monedas.mid(3)
                                         + QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    Basico::Moneda_Activa = QStringLiteral("2");
    Basico::Cambio_Monedas = 166.386;
    struct Fila {
        const char* nombre;
        const char* tipo;
        const char* precio;
        const char* tasa;
        const char* descuento;
        const char* retencion;
        QStringList impreso;   // from "TOTAL:" on, blanks run together
    };
    // Shared by the first two rows, since point and comma must print the same. 12.10 less 2.10
    // leaves 10.00, and 10.00 / 1.21 is 8.26 of base and 1.74 of VAT.
    const QStringList ticket {"TOTAL: 12.10", "BASE: 8.26", "IVA(21 %): 1.74", "Descuento Pronto pago: 2.10",
                              "Total a pagar: 10.00"};
    const Fila filas[] = {
        {"ticket, descuento con punto", "Ticket", "12.10", "21", "2.10", "", ticket},
        {"ticket, descuento con coma", "Ticket", "12.10", "21", "2,10", "", ticket},
        {"factura, descuento con coma", "Fact", "19.99", "4", "0,79", "",
         {"TOTAL: 20.79", "BASE: 19.23", "IVA(4 %): 0.77", "Descuento Pronto pago: 0.79", "Total a pagar: 20.00"}},
        // 1.50 off 121.00: 1.24 of the base; 15 % of 98.76 withheld.
        {"factura con retención, descuento con coma", "Fact", "100.00", "21", "1,50", "15",
         {"TOTAL: 106.00", "BASE: 98.76", "IVA(21 %): 20.74", "Retención(15 %): -14.81", "Descuento Pronto pago: 1.50",
          "Total a pagar: 104.69"}},
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.nombre);
        QFile::remove(puerto);
        frmUniversal* w = abreDoc(QString::fromLatin1(f.tipo));
        ASSERT_TRUE(w);
        Universal::Estado().Desglose = 1;
        auto* codigo = control<QComboBox>(w, "cmbCodigo");
        testing_support::focusEvent(codigo, QEvent::FocusIn);
        codigo->setEditText(QStringLiteral("A1"));
        testing_support::focusEvent(codigo, QEvent::FocusOut);
        control<QLineEdit>(w, "txtUds")->setText(QStringLiteral("1"));
        control<QLineEdit>(w, "txtPrecio")->setText(QString::fromLatin1(f.precio));
        control<QComboBox>(w, "cmbTasa")->setCurrentText(QString::fromLatin1(f.tasa));
        click(control(w, "Picture3"));
        if (*f.retencion)
            teclea(control<QLineEdit>(w, "txtPorcRet"), QString::fromLatin1(f.retencion));
        control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Pronto pago"));
        // Typed key by key, unlike in the first test, because the comma as the clerk enters it is
        // what is under test here.
        teclea(control<QLineEdit>(w, "txtDtoAbs"), QString::fromLatin1(f.descuento));
        // Prints straight from what the boxes hold, with no save before it.
        ASSERT_TRUE(Universal::Imprimir_Ticket(w->Documento_Para_Ticket(), true));
        QStringList impreso;
        // simplified() runs the padding together, so this test checks figures and labels while the
        // first one checks the column layout.
        for (const QString& l : QString::fromLatin1(testing_support::readFile(puerto)).split(QStringLiteral("\r\n")))
            impreso << l.mid(2).simplified();
        const qsizetype desde = impreso.indexOf(QRegularExpression(QStringLiteral("TOTAL:.*")));
        ASSERT_GE(desde, 0) << impreso.join(u'\n').toStdString();
        const qsizetype hasta = impreso.indexOf(QString(), desde);
        EXPECT_EQ(impreso.mid(desde, hasta - desde).join(u'\n').toStdString(), f.impreso.join(u'\n').toStdString());
    }
}
