#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "shell/Activacion.h"
#include "shell/windows/ComandosPrincipal.h"
#include "shell/windows/enlaces_agenda.h"
#include "workshop/Agenda_Acciones.h"
#include "workshop/windows/frmAgenda.h"

// The tool bar's book button runs; the start-up hooks open the book only when its settings say
// so; the book's actions reach the other areas' windows.
TEST(EnlacesAgenda, BotonYArranque)
{
    testing_support::TempDataFolder carpeta;
    const Principal::Ganchos_Activacion antes = Principal::Ganchos();
    const Agenda::Ganchos_Agenda antesAgenda = Agenda::Ganchos();
    EXPECT_TRUE(Principal::Comando_Disponible(QStringLiteral("pctMenuP(29)")));
    Principal::Instala_Enlaces_Agenda();
    const auto& g = Principal::Ganchos();
    ASSERT_TRUE(g.Inicia_Agenda && g.Entra_Agenda);
    EXPECT_FALSE(g.Inicia_Agenda());
    g.Entra_Agenda();
    EXPECT_TRUE(frmAgenda::Abierta());
    delete frmAgenda::Abierta();
    testing_support::flushDeletes();
    const auto& a = Agenda::Ganchos();
    EXPECT_TRUE(a.Nuevo_Documento && a.Localiza_Documentos && a.Localiza_Tickets_Tactil && a.Nuevo_Recibo && a.Localiza_Recibos);
    Principal::Ganchos() = antes;
    Agenda::Ganchos() = antesAgenda;
}
