#pragma once
#include "dialogs/Monedas.h"
#include "foundation/globales.h"
#include "foundation/impresion_ticket.h"
#include "masters/clientes_fixture.h"
#include "pos/pos_fixture.h"
#include "pos/windows/texto_ticket.h"

// The closings' windows as main() sets them up: the ticket printout installed, the ticket of the
// default series A 32 characters wide on the port LPT1 (a test points it at a file), the first
// currency active.
class CierreVentanaTest : public ClientesTest {
protected:
    void SetUp() override
    {
        ClientesTest::SetUp();
        m_impresionAntes = Basico::Impresora_Ticket();
        m_moneda = Basico::Moneda_Activa;
        Basico::Moneda_Activa = QStringLiteral("1");
        Universal::Instala_Impresion_Ticket();
        escribe(QStringLiteral("CarTicketA.ini"), " 32 \r\n 0 \r\n");
        ASSERT_TRUE(platform::writeLines(m_carpeta.file(QStringLiteral("ConfImpTicketA.ini")),
                                         pos_test::confLines(QStringLiteral(" 2 "), QStringLiteral("LPT1"), QString(),
                                                             QStringLiteral("Sin corte de papel"),
                                                             QStringLiteral("Sin apertura de cajón"), QString())));
    }
    void TearDown() override
    {
        Basico::Impresora_Ticket() = m_impresionAntes;
        Basico::Moneda_Activa = m_moneda;
    }

    Basico::Impresion_Ticket m_impresionAntes;
    QString m_moneda;
};
