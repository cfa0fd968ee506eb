/*
 * Drives the openings window through its named controls and reads its two grids back. It checks
 * the list shown on opening, a search by start date and seller, a search refused for an impossible
 * end date, and closing with Escape. The steps share one window, so each starts from the fields
 * and rows the previous one left.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "common/fixtures.h"
#include "common/golden.h"
#include "common/window_driver.h"
#include "foundation/actualiza.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "pos/Aperturas.h"
#include "pos/aperturas_fixture.h"
#include "pos/windows/frmAperturas.h"

using namespace testing_support;
using pos_test::AperturasTest;

namespace {

TEST_F(AperturasTest, WindowListsTodayAndSearchesBySeller)
{
    // A QPointer turns null once its object is destroyed, so the last check tells a deleted window
    // from a hidden one.
    QPointer<frmAperturas> w = frmAperturas::Entrar(nullptr);
    auto* grid1 = control<platform::Grid>(w, QStringLiteral("Grid1"));
    auto* grid2 = control<platform::Grid>(w, QStringLiteral("Grid2"));
    EXPECT_EQ(control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(grid1->rows(), 5);
    EXPECT_EQ(grid1->textMatrix(1, 2), QStringLiteral("15/03/2024"));
    EXPECT_EQ(grid1->textMatrix(1, 3), QStringLiteral("09:30:07"));
    EXPECT_EQ(grid2->textMatrix(2, 1), QStringLiteral("LUIS"));
    EXPECT_EQ(grid2->textMatrix(2, 2), QStringLiteral("1"));
    EXPECT_FALSE(control(w, QStringLiteral("Command26"))->isEnabled());

    control<QLineEdit>(w, QStringLiteral("txtFechaIni"))->setText(QStringLiteral("14/03/2024"));
    control<QComboBox>(w, QStringLiteral("cmbDependientes"))->setEditText(QStringLiteral("ANA"));
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(grid1->rows(), 3);
    EXPECT_EQ(grid2->textMatrix(1, 2), QStringLiteral("2"));
    // Repeating the search must leave the count at 2: counts added to those of the first press
    // would show here.
    click(control(w, QStringLiteral("Command1")));
    EXPECT_EQ(grid2->textMatrix(1, 2), QStringLiteral("2"));

    control<QLineEdit>(w, QStringLiteral("txtFechaFin"))->setText(QStringLiteral("31/02/2024"));
    {
        // The answer is queued before the click that raises the message.
        platform::MessageScript script;
        script.answer(platform::MsgResult::Ok);
        click(control(w, QStringLiteral("Command1")));
        EXPECT_EQ(script.texts(), QStringList {QStringLiteral("La fecha final no es válida.")});
    }
    EXPECT_EQ(grid1->rows(), 3);
    key(control<QLineEdit>(w, QStringLiteral("txtFechaFin")), Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
}

} // namespace
