/*
 * Checks the window for choosing where to print: two fixed rows, preview and PDF, followed by the
 * printers passed in. Llena_Destinos first fills a shared list of targets and sets the current
 * one; Selecciona_Impresora then opens the modal window and returns the pick. A pick is also
 * written back to the shared state, which Destino_Actual and Destinos_Impresion report. Closing
 * without a pick keeps the current target.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/windows/twips.h"
#include "shell/Impresion.h"
#include "shell/windows/frmSelImpresora.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

// The fixed rows come first, so Laser is row 3 and Tickets row 4 in the control names used below.
const QStringList kImpresoras = {QStringLiteral("Laser"), QStringLiteral("Tickets")};

} // namespace

TEST(frmSelImpresora, RowsTheCurrentInRedAndTheHeight)
{
    testing_support::TempDataFolder folder;
    Principal::Llena_Destinos(kImpresoras, QStringLiteral("Laser"));
    ModalAction ventana([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Selección de impresora"));
        // Rows are numbered from 1 and the list from 0, hence textos[i - 1].
        const QStringList textos = {"Vista Previa", "Generar fichero PDF", "Laser", "Tickets"};
        for (int i = 1; i <= 4; ++i) {
            auto* caption = control<QLabel>(w, QStringLiteral("lblMenu(%1)").arg(i));
            EXPECT_EQ(caption->text(), textos[i - 1]);
            // Row 3 is Laser, the current target, and is the one in red; the others are blue.
            EXPECT_EQ(caption->palette().color(QPalette::WindowText), i == 3 ? QColor(255, 0, 0) : QColor(0, 0, 255)) << i;
        }
        // Two fixed rows and two printers make four, so a fifth must not exist.
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMenu(5)")), nullptr);
        w->close();
    });
    EXPECT_EQ(frmSelImpresora::Selecciona_Impresora(QStringLiteral("Laser"), kImpresoras), QStringLiteral("Laser"));
    EXPECT_TRUE(ventana.ran());
    // The fourth row adds 790: 3730 against 2940 for three rows.
    EXPECT_EQ(frmSelImpresora::Alto_Ventana(4), 3730);
    EXPECT_EQ(frmSelImpresora::Alto_Ventana(3), 2940);
}

// A click on the caption, the icon or the box of a row picks it; the close box picks nothing.
TEST(frmSelImpresora, PickWritesBackTheTargetCloseBoxChangesNothing)
{
    const struct {
        // The number in brackets is the row for all three kinds of control, so pctHoja(4) picks
        // the same target as lblMenu(4) would.
        const char* control;   // nullptr: the close box
        const char* elegida;
    } casos[] = {
        {"lblMenu(2)", "Generar fichero PDF"},
        {"pctHoja(4)", "Tickets"},
        {"pctMenu(1)", "Vista Previa"},
        {nullptr, "Laser"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elegida);
        testing_support::TempDataFolder folder;
        // Puts the shared current target back to Laser; otherwise the pick of the previous case
        // would still be there, and the close-box case could not show that nothing changed.
        Principal::Llena_Destinos(kImpresoras, QStringLiteral("Laser"));
        ModalAction ventana([&](QWidget* w) {
            if (c.control)
                click(control(w, QString::fromLatin1(c.control)));
            else
                w->close();
        });
        EXPECT_EQ(frmSelImpresora::Selecciona_Impresora(QStringLiteral("Laser"), kImpresoras), QString::fromUtf8(c.elegida));
        EXPECT_EQ(Principal::Destino_Actual(), QString::fromUtf8(c.elegida));
    }
}

// A printer installed after the list was filled joins it when picked.
TEST(frmSelImpresora, NewPrinterJoinsTheList)
{
    testing_support::TempDataFolder folder;
    // The shared list gets Laser alone while the window is given both printers, so row 4 offers a
    // target that the list does not yet hold.
    Principal::Llena_Destinos({QStringLiteral("Laser")}, QStringLiteral("Laser"));
    ModalAction ventana([](QWidget* w) { click(control(w, "lblMenu(4)")); });
    EXPECT_EQ(frmSelImpresora::Selecciona_Impresora(QStringLiteral("Laser"), kImpresoras), QStringLiteral("Tickets"));
    EXPECT_EQ(Principal::Destino_Actual(), QStringLiteral("Tickets"));
    EXPECT_TRUE(Principal::Destinos_Impresion().contains(QStringLiteral("Tickets")));
}
