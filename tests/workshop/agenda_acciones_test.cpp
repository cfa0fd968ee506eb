/*
 * Checks which document names a rights profile offers in the appointment book, and which opening
 * call each name leads to from the create and locate functions. The fixture swaps the shared hook
 * tables for lambdas that append a line of text per call, so a test compares the whole sequence,
 * arguments and order included, with a list of strings. The sales mode is set through a settings
 * file in a temporary folder, and message boxes are answered by a script.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "foundation/modo_tactil.h"
#include "platform/messages.h"
#include "workshop/Agenda_Acciones.h"

namespace {

// The book's hooks recording what they were asked to open, one line per call.
class AgendaAccionesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both accessors return references to shared tables, so copies are taken before the first
        // hook is replaced.
        m_anteriores = Agenda::Ganchos();
        m_aperturas = Basico::Aperturas();
        auto& g = Agenda::Ganchos();
        g.Nuevo_Documento = [this](const QString& tipo, int corrector, const QString& titulo, const QString& cliente) {
            // The brackets make a missing customer visible: an order gives "nuevo Ped 0 Pedido
            // []".
            m_llamadas << QStringLiteral("nuevo %1 %2 %3 [%4]").arg(tipo).arg(corrector).arg(titulo, cliente);
        };
        g.Localiza_Documentos = [this](const QString& tipo, int corrector, const QString& futuro, const QString& titulo,
                                       const QString& cliente) {
            m_llamadas << QStringLiteral("localiza %1 %2 %3 / %4 [%5]").arg(tipo).arg(corrector).arg(futuro, titulo, cliente);
        };
        g.Localiza_Tickets_Tactil = [this] { m_llamadas << QStringLiteral("tickets táctil"); };
        g.Nuevo_Recibo = [this](const QString& cliente) { m_llamadas << QStringLiteral("recibo [%1]").arg(cliente); };
        g.Localiza_Recibos = [this] { m_llamadas << QStringLiteral("recibos"); };
        Basico::Aperturas().Abre_Tickets = [this] { m_llamadas << QStringLiteral("ventas clásica"); };
        Basico::Aperturas().Abre_Tactil = [this] { m_llamadas << QStringLiteral("ventas táctil"); };
    }
    void TearDown() override
    {
        // The lambdas capture this fixture, so left in place they would use a destroyed object
        // when a later test opened something.
        Agenda::Ganchos() = m_anteriores;
        Basico::Aperturas() = m_aperturas;
    }

    testing_support::TempDataFolder m_carpeta;
    QStringList m_llamadas;
    Agenda::Ganchos_Agenda m_anteriores;
    Basico::Aperturas_Venta m_aperturas;
};

} // namespace

// The list by rights: sales alone, purchases alone, both with the separator, neither empty.
TEST(AgendaDocumentos, ListaPorDerechos)
{
    const QStringList ventas {"Ticket o Fact.Simp.", "Factura", "Presupuesto", "Albarán o nota de entrega", "Recibo"};
    const QStringList compras {"Pedido", "Albarán de compra", "Factura de compra"};
    struct Caso {
        const char* perfil;
        QStringList entradas;
        // Index into entradas of the entry selected at first, -1 when the list is empty.
        int elegida;
    };
    // Purchases alone select index 2, "Factura de compra"; once sales are present it is index 0.
    // An empty profile gives the same list as both rights, while the third digit alone gives
    // nothing.
    const Caso casos[] = {
        {"10000000000", ventas, 0},
        {"01000000000", compras, 2},
        {"11000000000", ventas + QStringList {"--------------"} + compras, 0},
        {"", ventas + QStringList {"--------------"} + compras, 0},
        {"00100000000", {}, -1},
    };
    for (const Caso& c : casos) {
        const auto l = Agenda::Documentos_Agenda(QString::fromUtf8(c.perfil));
        EXPECT_EQ(l.Entradas, c.entradas) << c.perfil;
        EXPECT_EQ(l.Elegida, c.elegida) << c.perfil;
    }
}

// Nuevo: an order opens with sign 0 and no customer, a purchase delivery note -1, an invoice 1
// with the book's customer; a receipt gets the customer; a ticket opens the sales window.
TEST_F(AgendaAccionesTest, Nuevo)
{
    testing_support::writeFile(m_carpeta.file(QStringLiteral("Modo_Tactil.ini")), "0\r\n");
    for (const char* texto : {"Pedido", "Albarán de compra", "Factura", "Presupuesto", "Recibo", "Ticket o Fact.Simp."})
        Agenda::Nuevo_Documento(QString::fromUtf8(texto), QStringLiteral("Ana"));
    // Each call passes Ana, yet the two purchase documents drop her. Presupuesto has the same 0 as
    // Pedido but keeps her, so the sign does not decide it.
    EXPECT_EQ(m_llamadas, (QStringList {"nuevo Ped 0 Pedido []", "nuevo ACompra -1 Albarán de compra []",
                                        "nuevo Fact 1 Factura [Ana]", "nuevo Pres 0 Presupuesto [Ana]", "recibo [Ana]",
                                        "ventas clásica"}));
}

// Localizar: by type with the customer filter; tickets by the sales mode; receipts.
TEST_F(AgendaAccionesTest, Localizar)
{
    testing_support::writeFile(m_carpeta.file(QStringLiteral("Modo_Tactil.ini")), "0\r\n");
    Agenda::Localiza_Documento(QStringLiteral("Factura"), QString());
    Agenda::Localiza_Documento(QStringLiteral("Factura de compra"), QStringLiteral("Ana"));
    Agenda::Localiza_Documento(QStringLiteral("Ticket o Fact.Simp."), QStringLiteral("Ana"));
    Agenda::Localiza_Documento(QStringLiteral("Recibo"), QStringLiteral("Ana"));
    // Changing the file between two calls shows that the mode is read again for each search; a
    // remembered 0 would record "localiza Ticket" twice.
    testing_support::writeFile(m_carpeta.file(QStringLiteral("Modo_Tactil.ini")), "1\r\n");
    Agenda::Localiza_Documento(QStringLiteral("Ticket o Fact.Simp."), QStringLiteral("Ana"));
    EXPECT_EQ(m_llamadas, (QStringList {"localiza Fact 1 Factura / Localización de Factura []",
                                        "localiza Compras -1 Factura de compra / Localización de Factura de compra [Ana]",
                                        "localiza Ticket 1 Tickets / Localización de Tickets []", "recibos",
                                        "tickets táctil"}));
}

// The separator or a typed text: each button tells its message and opens nothing.
TEST_F(AgendaAccionesTest, SinDocumento)
{
    // "Facturas" is one letter away from a real entry, so names have to match whole.
    for (const char* texto : {"--------------", "Facturas", ""}) {
        platform::MessageScript guion;
        // One answer for each of the two buttons pressed below.
        guion.answer(platform::MsgResult::Ok).answer(platform::MsgResult::Ok);
        Agenda::Nuevo_Documento(QString::fromUtf8(texto), QStringLiteral("Ana"));
        Agenda::Localiza_Documento(QString::fromUtf8(texto), QStringLiteral("Ana"));
        EXPECT_EQ(guion.texts(), (QStringList {"Seleccione el documento a crear.", "Seleccione el documento a localizar."}));
        EXPECT_EQ(guion.shown()[0].title, QStringLiteral("Atención"));
    }
    // The record runs over all three texts, so this one check covers the six calls.
    EXPECT_TRUE(m_llamadas.isEmpty());
}
