/*
 * Exercises taking payment for a document: reading stored payments, checking the typed amounts,
 * spreading them over the record's payment slots, and the accept sequence that saves, prints and
 * opens the drawer. A recording editor takes the place of the real one, so Finaliza_Cobro can run
 * and be inspected. Amounts travel as typed text, in the same order as the method names, and reach
 * the shared Universal::Estado() only when the save succeeds. The clock is fixed in 2026, the year
 * the stored rows belong to.
 */
#include "documentos_fixture.h"

#include <QRegularExpression>

#include "dialogs/Monedas.h"
#include "documents/Cobro_Documento.h"
#include "foundation/numero_tecleado.h"
#include "foundation/rutas.h"
#include "pos/Ticket_Texto.h"
#include "sales/Ticket_Ajustes.h"

namespace {

class CobroDocumentoTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
    }
    void TearDown() override
    {
        // The clock is shared by the whole process, so without this the fixed date would carry
        // over into later tests.
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    // Writes a document's payments straight into the 2026 database. `pagos` must hold exactly four
    // values, name and amount twice, since with number and series they fill the six placeholders;
    // an unused payment is two null values. `tipo` completes the table name, so "Ticket" writes to
    // GralTicket.
    void pagado(const char* tipo, qint32 numero, const char* serie, const QVariantList& pagos)
    {
        ejecuta(Basico::Nombre_Base_Ano(2026),
                QStringLiteral("INSERT INTO Gral%1 (Numero, Serie, FPago1, IPago1, FPago2, IPago2) VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(QLatin1String(tipo)),
                QVariantList {numero, QString::fromLatin1(serie)} + pagos);
    }

    // An editor that records what the accept sequence asks of it.
    struct EditorFalso {
        // False acts out a failed save: Aceptar still counts the attempt but leaves the result
        // untouched.
        bool graba = true;
        // Differs from the "40" that Ticket gives, so a printed number shows whether it came from
        // the save.
        qint32 numero = 41;
        int guardados = 0;
        std::vector<std::pair<QString, bool>> impresos;   // ticket number, with totals
        std::vector<Universal::Documento_Ticket> tickets;
        QStringList cajones;
        QString dependiente, fpago;
        // The callbacks capture `this`, so the EditorFalso must stay alive and in place for as
        // long as the returned editor is used.
        Universal::Editor_Cobro editor()
        {
            Universal::Editor_Cobro ed;
            ed.Pon_Cobro = [this](const QString& d, const QString& f) {
                dependiente = d;
                fpago = f;
            };
            ed.Ticket = [] {
                Universal::Documento_Ticket t;
                t.Nombre_Form = QStringLiteral("Ticket");
                t.Numero = QStringLiteral("40");
                return t;
            };
            ed.Aceptar = [this](Universal::Resultado_Documento* r) {
                ++guardados;
                if (graba && r) {
                    r->ok = true;
                    r->Numero = numero;
                    r->Ano = 2026;
                }
                return graba;
            };
            ed.Imprime = [this](const Universal::Documento_Ticket& t, bool totales) {
                impresos.emplace_back(t.Numero, totales);
                tickets.push_back(t);
                return true;
            };
            ed.Abre_Cajon = [this](const QString& serie) { cajones << serie; };
            return ed;
        }
    };
    // A charge of 10.00 on a ticket of series A with two copies; tests change only the fields they
    // need. `textos` needs four entries, one for each name in Nombres.
    static Universal::Cobro_Aceptado cobro(std::vector<QString> textos)
    {
        Universal::Cobro_Aceptado c;
        c.Nombres = {QStringLiteral("Efectivo"), QStringLiteral("Tarjeta"), QStringLiteral("Pendiente"), QStringLiteral("Vale")};
        c.Textos = std::move(textos);
        c.Metodo = QStringLiteral("Efectivo");
        c.Dependiente = QStringLiteral("Ana");
        c.lblTotal = QStringLiteral("10.00");
        c.Es_Ticket = true;
        c.Imprimir = true;
        c.Copias = QStringLiteral("2");
        c.Serie = QStringLiteral("A");
        return c;
    }
};

TEST_F(CobroDocumentoTest, ImporteGuardadoPorNumeroYSerie)
{
    pagado("Ticket", 5, "A", {"Efectivo", 20, "Vale", 5});
    pagado("Ticket", 5, "B", {"Efectivo", 7, QVariant(), QVariant()});
    using Universal::Devuelve_Importe_Guardado;
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Efectivo", 5, "A", 2026, "Ticket"), 20);
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Vale", 5, "A", 2026, "Ticket"), 5);
    // The other series' ticket of the same number answers for itself only.
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Efectivo", 5, "B", 2026, "Ticket"), 7);
    // This ticket's second payment was stored as null: a method without an amount reads as 0, just
    // like a missing ticket.
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Vale", 5, "B", 2026, "Ticket"), 0);
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Efectivo", 6, "A", 2026, "Ticket"), 0);
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Efectivo", 5, "A", 2019, "Ticket"), 0);
    EXPECT_DOUBLE_EQ(Devuelve_Importe_Guardado("Efectivo", 5, "A", 2026, "Gral; DROP"), 0);
}

// Importes_Correctos returns a message when it refuses and nothing when it accepts. Amounts are
// compared in rounded cents: "9.999" counts as 10.00 and passes, while "9.99" is a cent short. For
// a total of -10.00, "5" is first rewritten as "-5" and then refused, because it still falls
// short.
TEST_F(CobroDocumentoTest, ComprobacionDeImportes)
{
    const std::vector<QString> nombres {"Efectivo", "Tarjeta", "Pendiente", "Vale"};
    struct Caso {
        const char* total;
        std::vector<QString> textos;
        QString mensaje;                 // empty: accepted
        std::vector<QString> despues;    // rows after the check (empty: unchanged)
    };
    // With 4 of the 10.00 paid in cash, 6.00 is left to stay pending; the message gives the 7.00
    // typed first, then that 6.00.
    const QString pendiente = Universal::kMsgCobroPendiente.arg("7.00", "6.00");
    // Each row must be valid by itself, whatever the sum: 14 and -4 add up to 10 but the negative
    // row is refused, and "1,2,3" is refused although the cash row already covers the total. In a
    // refund the sign is set row by row: "-5" stays, "5" becomes "-5", and together they make -10.
    const std::vector<Caso> casos {
        {"10.00", {"20", "", "", ""}, {}, {}},
        {"10.00", {"9.999", "", "", ""}, {}, {}},
        {"10.00", {"9.99", "", "", ""}, Universal::kMsgCobroBajo, {}},
        {"10.00", {"5", "5", "", ""}, {}, {}},
        {"0", {"", "", "", ""}, {}, {}},
        {"-10.00", {"10", "", "", ""}, {}, {"-10", "", "", ""}},
        {"-10.00", {"5", "", "", ""}, Universal::kMsgCobroDevolucion, {"-5", "", "", ""}},
        {"10.00", {"4", "", "7", ""}, pendiente, {}},
        {"10.00", {"4", "", "6", ""}, {}, {}},
        {"10.00", {"4", "3", "3", "0"}, Universal::kMsgCobroTresFormas, {}},
        // Four rows fit when the cash one is the document's method (the change comes off it).
        {"10.00", {"4", "3", "2", "1"}, {}, {}},
        {"10.00", {"5", "3", "1", "1"}, {}, {}},
        {"10.00", {"4", "6", "0", ""}, {}, {}},
        // Amounts typed with a decimal comma or thousands points count as they read.
        {"6.09", {"6,09", "", "", ""}, {}, {}},
        {"1.10", {"1,10", "", "", ""}, {}, {}},
        {"1.10", {"1.10", "", "", ""}, {}, {}},
        {"1234.56", {"1.234,56", "", "", ""}, {}, {}},
        {"1234.56", {"1.234,55", "", "", ""}, Universal::kMsgCobroBajo, {}},
        {"10.00", {"", "", "", ""}, Universal::kMsgCobroBajo, {}},
        {"10.00", {"abc", "", "", ""}, Basico::Texto_No_Numero("Efectivo"), {}},
        {"10.00", {"10", "1,2,3", "", ""}, Basico::Texto_No_Numero("Tarjeta"), {}},
        // Whole cents at any size, and every row in the money range (a sale's from 0).
        {"60000.00", {"30000", "30000", "", ""}, {}, {}},
        {"50000.01", {"50000.01", "", "", ""}, {}, {}},
        {"999999.99", {"999.999,99", "", "", ""}, {}, {}},
        {"999999.99", {"999999.98", "", "", ""}, Universal::kMsgCobroBajo, {}},
        {"10.00", {"-4", "", "", ""}, Basico::Texto_Fuera_De_Rango("Efectivo", true), {}},
        {"10.00", {"14", "-4", "", ""}, Basico::Texto_Fuera_De_Rango("Tarjeta", true), {}},
        {"10.00", {"12345678901234567890", "", "", ""}, Basico::Texto_Fuera_De_Rango("Efectivo", true), {}},
        {"10.00", {"1000000", "", "", ""}, Basico::Texto_Fuera_De_Rango("Efectivo", true), {}},
        {"-10.00", {"-5", "5", "", ""}, {}, {"-5", "-5", "", ""}},
        {"-10.00", {"-1000000", "", "", ""}, Basico::Texto_Fuera_De_Rango("Efectivo", false), {}},
    };
    for (const Caso& c : casos) {
        // The check can rewrite the rows it is given, so it gets a copy and the case keeps the
        // typed text to compare with.
        std::vector<QString> textos = c.textos;
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.total, QStringList(c.textos.begin(), c.textos.end()).join('|')).toStdString());
        const auto r = Universal::Importes_Correctos(nombres, textos, QString::fromLatin1(c.total), 2);
        EXPECT_EQ(r.value_or(QString()), c.mensaje);
        EXPECT_EQ(textos, c.despues.empty() ? c.textos : c.despues);
    }
}

TEST_F(CobroDocumentoTest, RepartoYRedondeoCompartidos)
{
    const std::vector<QString> nombres {"Efectivo", "Tarjeta", "Pendiente", "Vale"};
    Cobro::Reparto r = Cobro::Reparte(nombres, {"20", "", "", ""}, "Efectivo", 2);
    EXPECT_EQ(r.FPago[0], "Efectivo");
    EXPECT_DOUBLE_EQ(r.IPago[0], 20);    // handed over, not the total
    EXPECT_EQ(r.Metodo, "Efectivo");
    // Two filled rows take one slot each and the method becomes "Mixto". The unused third slot
    // keeps an empty name and 0.
    r = Cobro::Reparte(nombres, {"5", "5.005", "", ""}, "Efectivo", 2);
    EXPECT_EQ(r.Metodo, "Mixto");
    EXPECT_EQ(r.FPago[1], "Tarjeta");
    EXPECT_DOUBLE_EQ(r.IPago[1], 5.01);
    EXPECT_TRUE(r.FPago[2].isEmpty());
    EXPECT_EQ(r.IPago[2], 0);
    // Four rows: three slots and the document's method, which the record reads as what the slots
    // leave short of the payable; the cash one when there is one, else any that takes money when
    // they add up to the payable exactly.
    struct Cuatro {
        std::vector<QString> textos;
        qint64 total;
        bool cabe;
        std::array<QString, 3> fpago;
        QString metodo;
    };
    const std::vector<QString> cinco {"Efectivo", "Tarjeta", "Transferencia", "Pendiente", "Vale"};
    // Totals are in cents. In the first case the slots hold 3 + 2 + 1 = 6, and 11.00 less 6 leaves
    // the 5 of cash. With 9 in cash the slots still leave 5, and the other 4 is change. Without
    // cash, 3 + 4 + 1 = 8 leaves exactly the 2 of "Transferencia"; with "Vale" at 2 the rows make
    // 11 against 10.00 and do not fit. Five filled rows do not fit even when they add up.
    const Cuatro cuatro[] = {
        {{"5", "3", "2", "", "1"}, 1100, true, {"Tarjeta", "Transferencia", "Vale"}, "Efectivo"},
        {{"9", "3", "2", "", "1"}, 1100, true, {"Tarjeta", "Transferencia", "Vale"}, "Efectivo"},
        {{"", "3", "2", "4", "1"}, 1000, true, {"Tarjeta", "Pendiente", "Vale"}, "Transferencia"},
        {{"", "3", "2", "4", "2"}, 1000, false, {}, {}},
        {{"1", "3", "2", "4", "1"}, 1100, false, {}, {}},
    };
    for (const Cuatro& c : cuatro) {
        SCOPED_TRACE(QStringList(c.textos.begin(), c.textos.end()).join('|').toStdString());
        const Cobro::Reparto x = Cobro::Reparte(cinco, c.textos, "Efectivo", 2, c.total, "Efectivo");
        EXPECT_EQ(x.Cabe, c.cabe);
        // Without the total the amount left to the method cannot be worked out, so none of these
        // cases fits.
        EXPECT_FALSE(Cobro::Reparte(cinco, c.textos, "Efectivo", 2).Cabe);
        if (c.cabe) {
            EXPECT_EQ(x.FPago, c.fpago);
            EXPECT_EQ(x.Metodo, c.metodo);
        }
    }
    // Halves round away from zero, so -2.345 becomes -2.35. The result is in hundredths even for a
    // currency without decimals: 2.5 rounds to 3, which is 300.
    EXPECT_EQ(Cobro::Centimos("-2.345", 2), -235);
    EXPECT_EQ(Cobro::Centimos("2.5", 0), 300);
    // An exact payment shows a change of nothing, not an empty box.
    EXPECT_EQ(Cobro::Calcula_Cambio({"10", ""}, "10.00", 2).Importe, "0.00");
}

TEST_F(CobroDocumentoTest, AceptarGrabaImprimeConElNumeroGrabadoYAbreElCajon)
{
    EditorFalso f;
    Universal::Cobro_Aceptado c = cobro({"20", "", "", ""});
    c.Regalo = true;
    ASSERT_TRUE(Universal::Finaliza_Cobro(c, f.editor()));
    const Universal::Estado_Editor& e = Universal::Estado();
    EXPECT_EQ(e.FPago[0], "Efectivo");
    EXPECT_FLOAT_EQ(e.IPago[0], 20);
    EXPECT_EQ(f.fpago, "Efectivo");
    EXPECT_EQ(f.dependiente, "Ana");
    EXPECT_EQ(e.Hora, "12:30");
    EXPECT_EQ(f.guardados, 1);
    // Two copies and the gift ticket, under the number the save gave.
    const std::vector<std::pair<QString, bool>> esperados {{"41", true}, {"41", true}, {"41", false}};
    EXPECT_EQ(f.impresos, esperados);
    EXPECT_EQ(f.cajones, QStringList {"A"});
    // A successful accept also stores the drawer choice and the number of copies.
    EXPECT_EQ(Ticket::Lee_Apertura(), 0);
    EXPECT_EQ(Ticket::Lee_Copias(), 2);

    // The drawer that opened with the window does not open again; greyed, never, file kept.
    for (int cajon : {1, 2}) {
        EditorFalso g;
        // The accept does not store a 2, so the file gets it beforehand; otherwise it would still
        // hold the 1 from the previous turn.
        if (cajon == 2)
            ASSERT_TRUE(platform::writeLines(Basico::Ruta_Fichero("apertura.ini"), {QStringLiteral("2")}));
        Universal::Cobro_Aceptado d = cobro({"10", "", "", ""});
        d.Cajon = cajon;
        ASSERT_TRUE(Universal::Finaliza_Cobro(d, g.editor()));
        EXPECT_TRUE(g.cajones.isEmpty());
        EXPECT_EQ(Ticket::Lee_Apertura(), cajon);
    }
}

TEST_F(CobroDocumentoTest, GrabacionFallidaNoImprimeNiAbreNiCambiaElCobro)
{
    // An earlier charge, unlike the one tried below, which would put "Efectivo" and 5 in the first
    // slot if it reached the state.
    Universal::Estado().FPago = {QStringLiteral("Tarjeta"), QString(), QString()};
    Universal::Estado().IPago = {10, 0, 0};
    EditorFalso f;
    f.graba = false;
    Universal::Cobro_Aceptado c = cobro({"5", "5", "", ""});
    c.Regalo = true;
    EXPECT_FALSE(Universal::Finaliza_Cobro(c, f.editor()));
    EXPECT_EQ(f.guardados, 1);
    EXPECT_TRUE(f.impresos.empty());
    EXPECT_TRUE(f.cajones.isEmpty());
    // No value means the drawer choice was not stored at all; a successful accept would have left
    // a 0.
    EXPECT_FALSE(Ticket::Lee_Apertura().has_value());
    EXPECT_EQ(Universal::Estado().FPago[0], "Tarjeta");
    EXPECT_FLOAT_EQ(Universal::Estado().IPago[0], 10);
}

TEST_F(CobroDocumentoTest, FacturaNoImprimeTicketYCancelarOlvidaLosVales)
{
    EditorFalso f;
    Universal::Cobro_Aceptado c = cobro({"5", "5", "", ""});
    // Printing and the gift ticket are both still requested, so this flag alone keeps the printer
    // idle.
    c.Es_Ticket = false;
    c.Regalo = true;
    ASSERT_TRUE(Universal::Finaliza_Cobro(c, f.editor()));
    EXPECT_TRUE(f.impresos.empty());
    EXPECT_EQ(f.fpago, "Mixto");
    EXPECT_EQ(Universal::Estado().FPago[1], "Tarjeta");

    // Chosen vouchers sit in the shared state, where they would outlast a cancelled charge unless
    // cleared.
    Universal::Estado().Vales = {Vales::Vale_Elegido {3, 2026, 12, 5}};
    Universal::Cancela_Cobro();
    EXPECT_TRUE(Universal::Estado().Vales.empty());
}

// A return paid back in cash: the desk's text tickets say what was handed back.
TEST_F(CobroDocumentoTest, LaDevolucionImprimeLoDevuelto)
{
    // The currency as the first start's window saves it.
    ASSERT_TRUE(Monedas::Graba_Ajustes({QStringLiteral("Euro"), QStringLiteral("EUR"), QStringLiteral("2"), QStringLiteral("2")}));
    ASSERT_TRUE(Monedas::Establece_Valores());
    EditorFalso f;
    Universal::Cobro_Aceptado c = cobro({"10", "", "", ""});
    c.lblTotal = QStringLiteral("-10.00");
    c.Copias = QStringLiteral("1");
    // More than a check: it turns the typed "10" into "-10" in c.Textos, so it has to run before
    // the accept, which takes the rows as they stand.
    ASSERT_FALSE(Universal::Importes_Correctos(c.Nombres, c.Textos, c.lblTotal, 2));
    ASSERT_TRUE(Universal::Finaliza_Cobro(c, f.editor()));
    ASSERT_EQ(f.tickets.size(), 1u);
    Universal::Documento_Ticket d = f.tickets[0];
    // The recording editor's ticket has no payment text, so the method is filled in by hand before
    // rendering.
    d.txtFPago = QStringLiteral("Efectivo");
    // In this pattern " +" means one or more spaces, not a plus sign, so the padding may vary. The
    // line breaks at both ends require a line of its own.
    const QRegularExpression devuelto(QStringLiteral("\\r\\nDevolución: +10\\.00\\r\\n"));
    const QString texto = Universal::Texto_Ticket_No_Grafico(d, false, true).Texto;
    EXPECT_TRUE(texto.contains(devuelto)) << texto.toStdString();
    const QString antiguo = Universal::Texto_Ticket_Antiguo(d).Texto;
    EXPECT_TRUE(antiguo.contains(devuelto)) << antiguo.toStdString();
    EXPECT_FALSE(Universal::Texto_Ticket_Antiguo(d).Texto.contains(QStringLiteral("Entregado:")));
}

} // namespace
