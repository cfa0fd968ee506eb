/*
 * Checks the choice between two menu designs, the window that asks for it and the file
 * conf_diseno.ini that keeps it. Diseno_Moderno opens the window when nothing is stored, while
 * Elige_Diseno opens it on request with the stored choice marked. Accepting writes the file;
 * leaving by the other button or Esc writes nothing, so the question returns at the next start.
 * The first test needs Instala_Ventanas_Menus to run before Diseno_Moderno.
 */
#include <QFile>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "platform/geometry.h"
#include "shell/Diseno.h"
#include "shell/windows/frmDiseno.h"
#include "shell/windows/ventanas_menus.h"

using testing_support::click;
using testing_support::control;
using testing_support::key;
using testing_support::ModalAction;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Converted because Diseno_Moderno is given its width in twips; both calls in the first test use
// the same value.
const int kAncho = platform::pixelsToTwips(1024);

} // namespace

TEST(frmDiseno, FirstStartAsksAndOnlyAceptarStores)
{
    const struct {
        const char* accion;   // a button or a key
        bool graba;
    } casos[] = {{"cmdOk", true}, {"F6", true}, {"Enter", true}, {"Command7", false}, {"Esc", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.accion);
        testing_support::TempDataFolder folder;
        // Needed in each round, since a cancelled round ends by passing an empty value to
        // Instala_Elige_Diseno. The two cancelled cases come last, so the test also ends with it
        // emptied.
        Principal::Instala_Ventanas_Menus();
        const QString fichero = folder.file(QStringLiteral("conf_diseno.ini"));
        auto responde = [&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Tipo de menús"));
            EXPECT_TRUE(control<QRadioButton>(w, "Option1(0)")->isChecked());
            EXPECT_EQ(control<QRadioButton>(w, "Option1(0)")->text(), QStringLiteral("Nuevo diseño de menús:"));
            // F6, Enter and Esc are sent as keys; any other text is taken as the name of a button
            // to click.
            const QString accion = QString::fromLatin1(c.accion);
            if (accion == QLatin1String("F6"))
                key(w, Qt::Key_F6);
            else if (accion == QLatin1String("Enter"))
                key(w, Qt::Key_Return);
            else if (accion == QLatin1String("Esc"))
                key(w, Qt::Key_Escape);
            else
                click(control(w, accion));
        };
        {
            // The inner block ends this handler before the second one, for the repeated question,
            // is set up.
            ModalAction ventana(responde);
            // The large-button menu is built either way on this start.
            EXPECT_TRUE(Diseno::Diseno_Moderno(kAncho));
            EXPECT_TRUE(ventana.ran());
        }
        // The value is 1 after cancelling too: the first option was marked and applies to this
        // start although it is not stored.
        EXPECT_EQ(frmDiseno::iDiseno, 1);
        if (c.graba) {
            // The number is stored with a space on both sides and a CRLF.
            EXPECT_EQ(readFile(fichero), QByteArray(" 1 \r\n"));
            continue;
        }
        EXPECT_FALSE(QFile::exists(fichero));
        // Next start: asked again.
        ModalAction otra([](QWidget* w) { key(w, Qt::Key_Escape); });
        EXPECT_TRUE(Diseno::Diseno_Moderno(kAncho));
        EXPECT_TRUE(otra.ran());
        Diseno::Instala_Elige_Diseno({});
    }
}

TEST(frmDiseno, StoredChoiceIsPreselectedAndChangedFromTheMenu)
{
    // A stored "2" marks the second option and is rewritten as 0 when accepted unchanged. The
    // value " 0 " shows that the spaces the program itself writes do not disturb reading.
    const struct {
        const char* fichero;
        bool moderno;       // preselected "Nuevo diseño de menús:"
        bool elige;         // the other option is picked and accepted
        const char* queda;  // the file afterwards
    } casos[] = {
        {"2", false, false, " 0 \r\n"},
        {" 0 ", false, true, " 1 \r\n"},
        {"1", true, true, " 0 \r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        testing_support::TempDataFolder folder;
        const QString fichero = folder.file(QStringLiteral("conf_diseno.ini"));
        writeFile(fichero, c.fichero);
        ModalAction ventana([&](QWidget* w) {
            EXPECT_EQ(control<QRadioButton>(w, "Option1(0)")->isChecked(), c.moderno);
            EXPECT_EQ(control<QRadioButton>(w, "Option1(1)")->isChecked(), !c.moderno);
            if (c.elige)
                control<QRadioButton>(w, c.moderno ? "Option1(1)" : "Option1(0)")->setChecked(true);
            click(control(w, "cmdOk"));
        });
        // The result is the option finally accepted, true for the new design. With "1" stored and
        // the other option picked, true != true gives false, and the file then holds 0.
        EXPECT_EQ(frmDiseno::Elige_Diseno(), c.moderno != c.elige);
        EXPECT_EQ(readFile(fichero), QByteArray(c.queda));
    }
}
