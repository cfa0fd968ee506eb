/*
 * Checks that a stored ticket read by one till or desk is refused on saving when somebody else has
 * changed, paid or invoiced it in between. Each action is a sello::Operacion with two steps, lee
 * and guarda, so that a test can let several parties read the same ticket before the first of them
 * saves. One test runs the steps in a fixed order in this process; the other starts a child
 * process for each action and accepts whichever wins. Both compare lines, invoices, stock and
 * balance with the state the winner should leave.
 */
#include "tactil_fixture.h"

#include <map>

#include "documents/carrera_fixture.h"
#include "documents/sello_fixture.h"
#include "sales/Sello_Documento.h"

namespace {

// The environment variables that hand the data folder and the chosen action to a child process.
const char* const kTactilSelloCarpeta = "VENDARO_TACTIL_SELLO_CARPETA";
const char* const kTactilSelloModo = "VENDARO_TACTIL_SELLO_MODO";

// Three different refusals: the ticket went into an invoice, its content changed, or it was
// already paid. The tests match the full text, so the seller learns which of them happened.
const QString kTactilSelloRetenido =
    Tactil::kMsgTicketRetenido.arg(QStringLiteral("a la factura nº 1 de la serie A del año 2025"));
const QString kTactilSelloCambiado = QStringLiteral("El ticket 11-A ha cambiado desde que lo abrió: vuelva a abrirlo.");
const QString kTactilSelloCobrado = QStringLiteral(
    "El ticket 11-A ya se ha cobrado desde que lo abrió (Efectivo 10.00): no se ha vuelto a cobrar. Vuelva a abrirlo.");

// What a till or a desk does with the stored ticket 11 of series A: read first, saved later.
//  "linea": the till adds a 5.00 line;  "cobra": the till takes its 10.00 in cash;
//  "pasa": the desk passes it into an invoice.
sello::Operacion tactilSelloOperacion(const QString& modo)
{
    if (modo == QLatin1String("pasa"))
        return sello::Prepara(QStringLiteral("pasa:Factura"), QStringLiteral("Ticket"), 11);
    // Both steps capture this pointer, so guarda saves the very ticket that lee loaded, and the
    // ticket lives as long as the operation does, after this function has returned.
    auto t = std::make_shared<Tactil::Ticket>();
    sello::Operacion op;
    // Series, number and year pick the ticket to load. An ID of 11 confirms that the stored one
    // was found and the till is not on a new ticket.
    op.lee = [t] {
        t->Serie = QStringLiteral("A");
        t->Filas_Visibles = 8;
        t->Numero_Ticket = 11;
        t->Ano = 2025;
        return Tactil::Muestra_Ticket(*t) && t->ID == 11;
    };
    op.guarda = [t, modo]() -> std::pair<bool, QString> {
        if (modo == QLatin1String("linea")) {
            t->Fila_Entrada = {QStringLiteral("C3"), QStringLiteral(" Queso"), QStringLiteral("1"), QStringLiteral("5.00"),
                               QString(), QStringLiteral("5.00")};
            t->Tasa_Articulo = 10;
            // The row is stored before a new entry row is opened, since the ticket is saved from
            // its stored lines.
            Tactil::Graba_Fila_Linea(*t);
            Tactil::Nueva_Linea_Entrada(*t);
        } else {
            // Cleared first, so that the payment is one entry of 10.00, the price of 4 x 2.50.
            t->Cobro.Limpia();
            t->Cobro.Pon(1, QStringLiteral("Efectivo"), 10);
        }
        // Adding a line keeps the payment method the ticket was loaded with; taking the money
        // changes it to cash.
        const Tactil::Resultado r =
            Tactil::Graba_Ticket(*t, modo == QLatin1String("linea") ? t->FPago : QStringLiteral("Efectivo"), 0);
        return {r.ok, r.error};
    };
    return op;
}

} // namespace

// Run by the races below in a process of its own.
TEST(TactilSelloProcesos, DISABLED_Opera)
{
    carrera::Hijo hijo(kTactilSelloCarpeta);
    if (!hijo.activo())
        GTEST_SKIP() << "only run by the till's races";
    // This test has no fixture, so the currency values and tax rates, which live in the process,
    // are set here. The rates match the row that TactilSelloTest adds to Impuestos.
    ASSERT_TRUE(Monedas::Establece_Valores());
    Basico::Tasas_Impuestos = {0, 21, 5.2};
    sello::Operacion op = tactilSelloOperacion(qEnvironmentVariable(kTactilSelloModo));
    // Read before reporting ready: the process then holds the ticket as it was before the race,
    // which is what makes a later save by the loser out of date.
    ASSERT_TRUE(op.lee());
    hijo.listo();
    const auto [ok, error] = op.guarda();
    // The parent looks for the word GRABADO to tell the winner, and for one of the three refusals
    // otherwise.
    hijo.cuenta(ok, error, "GRABADO");
}

namespace {

class TactilSelloTest : public TactilTest {
protected:
    void SetUp() override
    {
        TactilTest::SetUp();
        ejecuta({"INSERT INTO Impuestos (Serie, nomImp1, Tipo1, nomImp2, Tipo2) VALUES ('A', 'IVA', 21, 'R.E.', 5.2)"});
    }
    // Ticket 11 for García López: 4 x A1 at 2.50, all of it owed.
    void ticketPendiente()
    {
        // Run once per case on the same data folder, so stock, balance, counter and documents go
        // back to known values first. With the counter at 10 the next ticket gets number 11.
        ejecuta({"DELETE FROM Cobros", "UPDATE Clientes SET Saldo = 120 WHERE Codigo = '1'",
                 "UPDATE Arts SET Existencias = 50 WHERE CBarras = 'A1'", "UPDATE Arts SET Existencias = 0 WHERE CBarras = 'C3'",
                 "DELETE FROM Contadores", "INSERT INTO Contadores (Nombre_Form, Contador, Serie) VALUES ('Ticket', 10, 'A')"});
        ejecuta({"DELETE FROM GralTicket", "DELETE FROM DetTicket", "DELETE FROM GralFact", "DELETE FROM DetFact"}, "2025.mdb");
        Tactil::Ticket t = nuevo();
        t.Cliente = QStringLiteral("García López");
        linea(t, "A1", "Pan", 4, 2.5);
        // Saved as owed: the balance goes from 120 to 130 and the stock of A1 from 50 to 46.
        const Tactil::Resultado r = Tactil::Graba_Ticket(t, QStringLiteral("Pendiente"), 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.Numero, 11);
    }

public:
    // Public because PrintTo, a free function, takes it as a parameter.
    struct Estado {
        QStringList ticket;        // its lines
        QStringList facturas;
        QString existencias;       // A1 and C3
        QString saldo;             // García López
        bool operator==(const Estado&) const = default;
    };

protected:
    Estado estado()
    {
        return {lineas(2025, "Numero, CBarras, Cantidad, TotalMon1"), filas("SELECT Numero, TotalMon1 FROM GralFact", "2025.mdb"),
                existencias("A1") + u'/' + existencias("C3"), saldo(QStringLiteral("García López"))};
    }
};

// GoogleTest finds this by its name and argument type and uses it to print a state when a
// comparison fails.
void PrintTo(const TactilSelloTest::Estado& e, std::ostream* os)
{
    *os << e.ticket.join(u',').toStdString() << " | " << e.facturas.join(u',').toStdString() << " | "
        << e.existencias.toStdString() << " | " << e.saldo.toStdString();
}

// A reopened ticket saved at the till after another till or the desk changed, paid or passed it
// on: refused with what happened, nothing written, and the record of money taken as stored.
TEST_F(TactilSelloTest, UnTicketCambiadoDesdeQueSeAbrioNoSeGuarda)
{
    const struct {
        const char* caso;
        const char* primera;
        const char* segunda;
        QString mensaje;
        // What the first operation alone leaves. Invoicing keeps the balance at 130 and adds
        // invoice 1 for 10; payment brings it to 120; the extra line makes it 135 and takes C3 to
        // -1.
        Estado final;
    } casos[] = {
        {"pasado y ampliado en caja", "pasa", "linea", kTactilSelloRetenido, {{"11|A1|4|10.00"}, {"1|10"}, "46/0", "130"}},
        {"pasado y cobrado en caja", "pasa", "cobra", kTactilSelloRetenido, {{"11|A1|4|10.00"}, {"1|10"}, "46/0", "130"}},
        {"cobrado por dos cajas", "cobra", "cobra", kTactilSelloCobrado, {{"11|A1|4|10.00"}, {}, "46/0", "120"}},
        {"ampliado y cobrado", "linea", "cobra", kTactilSelloCambiado, {{"11|A1|4|10.00", "11|C3|1|5.00"}, {}, "46/-1", "135"}},
        {"ampliado y pasado", "linea", "pasa", kTactilSelloCambiado, {{"11|A1|4|10.00", "11|C3|1|5.00"}, {}, "46/-1", "135"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ticketPendiente();
        sello::Operacion primera = tactilSelloOperacion(QString::fromLatin1(c.primera));
        sello::Operacion segunda = tactilSelloOperacion(QString::fromLatin1(c.segunda));
        // Both read before either saves. Reading the second after the first save would load the
        // new state, and there would be nothing to refuse.
        ASSERT_TRUE(primera.lee());
        ASSERT_TRUE(segunda.lee());
        const auto [ok1, error1] = primera.guarda();
        ASSERT_TRUE(ok1) << error1.toStdString();
        // Taken between the two saves, so that the comparison below shows a refused save adding no
        // money.
        const auto dinero = sello::Dinero_Del_Dia();
        const auto [ok2, error2] = segunda.guarda();
        EXPECT_FALSE(ok2);
        EXPECT_EQ(error2, c.mensaje);
        EXPECT_EQ(estado(), c.final);
        EXPECT_EQ(sello::Dinero_Del_Dia(), dinero);
        EXPECT_EQ(sello::Dinero_Del_Dia(), sello::Dinero_Del_Dia(true));
    }
}

// The same at once, tills and desk on processes of their own: one goes through, the others are
// told, and stock, balance and the record follow what is stored.
TEST_F(TactilSelloTest, CarrerasDeCajasYEscritorio)
{
    const struct {
        const char* caso;
        std::vector<const char*> modos;
        // The winner of a race is not known beforehand, so there is a final state for each
        // possible one. Two tills taking the cash share the entry "cobra".
        std::map<std::string, Estado> finales;   // by the operation that went through
    } casos[] = {
        {"caja y paso", {"linea", "pasa"},
         {{"linea", {{"11|A1|4|10.00", "11|C3|1|5.00"}, {}, "46/-1", "135"}}, {"pasa", {{"11|A1|4|10.00"}, {"1|10"}, "46/0", "130"}}}},
        {"cobro, cobro y paso", {"cobra", "cobra", "pasa"},
         {{"cobra", {{"11|A1|4|10.00"}, {}, "46/0", "120"}}, {"pasa", {{"11|A1|4|10.00"}, {"1|10"}, "46/0", "130"}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ticketPendiente();
        std::vector<QHash<QString, QString>> entornos;
        for (const char* m : c.modos)
            entornos.push_back({{kTactilSelloCarpeta, m_carpeta.path()}, {kTactilSelloModo, QString::fromLatin1(m)}});
        const auto salidas = carrera::Varios_A_La_Vez(m_carpeta.path(), "TactilSelloProcesos.DISABLED_Opera", entornos);
        // Outputs are matched to actions by position below, so the counts must agree before going
        // on.
        ASSERT_EQ(salidas.size(), c.modos.size());
        std::vector<std::string> ganadores;
        for (std::size_t i = 0; i < salidas.size(); ++i) {
            const QString salida = QString::fromUtf8(salidas[i]);
            if (salida.contains(QLatin1String("GRABADO")))
                ganadores.push_back(c.modos[i]);
            else
                EXPECT_TRUE(salida.contains(kTactilSelloRetenido) || salida.contains(kTactilSelloCambiado)
                            || salida.contains(kTactilSelloCobrado))
                    << c.modos[i] << ": " << salida.toStdString();
        }
        // Exactly one may go through. Two would mean that a save missed the other's change, and
        // none would leave no state to compare with.
        ASSERT_EQ(ganadores.size(), 1u);
        EXPECT_EQ(estado(), c.finales.at(ganadores.front()));
        EXPECT_EQ(sello::Dinero_Del_Dia(), sello::Dinero_Del_Dia(true));
    }
}

} // namespace
