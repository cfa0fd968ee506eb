/*
 * Tests the font dialog opened by Elige_Fuente and the helper that selects a face in a combo box.
 * Each dialog test sets up a ModalAction first, because Elige_Fuente blocks until the window
 * closes, and then compares the font returned with the one given. Installed fonts differ between
 * systems, so expectations are built from the platform's own list and allow for an empty one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/window_driver.h"
#include "foundation/windows/fuentes.h"
#include "platform/windows/fonts.h"

using namespace testing_support;
using Basico::Registro_Fuente;

namespace {

// A face installed here, or empty when the system has no fonts.
QString installedFace()
{
    // The first family serves as a face sure to be in the dialog's list. An empty result lets a
    // test skip itself or go on with an empty name.
    const QStringList families = platform::installedFontFamilies();
    return families.isEmpty() ? QString() : families.front();
}

Registro_Fuente font(const QString& name, float size, bool bold = false, bool italic = false, bool underline = false)
{
    Registro_Fuente f;
    f.Nombre = name;
    f.Tamano = size;
    f.Negrita = bold;
    f.Cursiva = italic;
    f.Subrayada = underline;
    return f;
}

} // namespace

TEST(SeleccionaFuente, SelectsTheLastEqualEntryCaseCounting)
{
    const struct {
        const char* text;
        // Position expected afterwards. The list starts at 0, so 0 for "arial", "Ninguna" or the
        // empty text means the selection was left alone. "Arial" stands at 0 and 2, and the last
        // one wins.
        int selected;
    } cases[] = {{"Arial", 2}, {"arial", 0}, {"Courier", 1}, {"Ninguna", 0}, {"", 0}};
    for (const auto& c : cases) {
        QComboBox list;
        list.addItems({"Arial", "Courier", "Arial", "Times"});
        list.setCurrentIndex(0);
        Basico::Selecciona_Fuente_En_Lista(&list, c.text);
        EXPECT_EQ(list.currentIndex(), c.selected) << c.text;
    }
}

TEST(EligeFuente, CancelGivesTheFontBackWhateverWasChanged)
{
    const Registro_Fuente given = font(installedFace(), 12, true);
    const struct {
        const char* how;
        std::function<void(QWidget*)> cancel;
    } cases[] = {
        {"button", [](QWidget* w) { control<QPushButton>(w, "cmdCancelar")->click(); }},
        {"Esc", [](QWidget* w) { key(control<QWidget>(w, "txtTamano"), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        // Size and italics are changed before leaving, so a cancel that returned the edited font
        // would differ from the given one.
        ModalAction modal([&c](QWidget* w) {
            control<QLineEdit>(w, "txtTamano")->setText("30");
            control<QCheckBox>(w, "chCursiva")->click();
            c.cancel(w);
        });
        EXPECT_EQ(Basico::Elige_Fuente(given), given) << c.how;
        EXPECT_TRUE(modal.ran()) << c.how;
        // Fuente_Dialogo is shared and still holds 30 after a cancel, so a caller must use the
        // returned font and not this variable.
        EXPECT_EQ(Basico::Fuente_Dialogo.Tamano, 30.f) << "the working font keeps the change";
    }
}

TEST(EligeFuente, AcceptingUntouchedGivesTheSameFont)
{
    const QString face = installedFace();
    if (face.isEmpty())
        GTEST_SKIP() << "no fonts installed";
    const Registro_Fuente given = font(face, 10.5f, false, true, true);
    ModalAction modal([&face](QWidget* w) {
        auto* list = control<QComboBox>(w, "cmbTipo");
        EXPECT_EQ(list->currentText(), face);
        // The size is shown with a decimal comma and has to be read back the same way, or 10.5
        // would not survive an untouched accept.
        EXPECT_EQ(control<QLineEdit>(w, "txtTamano")->text(), "10,5");
        EXPECT_EQ(w->windowTitle(), "Form1");
        key(list, Qt::Key_F6);
    });
    EXPECT_EQ(Basico::Elige_Fuente(given), given) << "10,5 reads back as ten and a half";
    EXPECT_TRUE(modal.ran());
}

TEST(EligeFuente, FaceNotInstalledShowsNoSelectionAndIsKept)
{
    const Registro_Fuente given = font("Fuente Que No Existe", 9, true);
    ModalAction modal([](QWidget* w) {
        // With no face selected, accepting must keep the name it was given and not replace it with
        // an empty one.
        EXPECT_EQ(control<QComboBox>(w, "cmbTipo")->currentIndex(), -1);
        control<QPushButton>(w, "cmdAceptar")->click();
    });
    EXPECT_EQ(Basico::Elige_Fuente(given), given);
    EXPECT_TRUE(modal.ran());
}

TEST(EligeFuente, ChangesAreTakenOnAccept)
{
    ModalAction modal([](QWidget* w) {
        auto* list = control<QComboBox>(w, "cmbTipo");
        // On a system without fonts the list is empty and the selection is left alone; the name
        // check at the end is skipped for the same reason.
        if (list->count() > 0)
            list->setCurrentIndex(list->count() - 1);
        control<QLineEdit>(w, "txtTamano")->setText("7,5");
        control<QCheckBox>(w, "chNegrita")->click();
        control<QPushButton>(w, "cmdAceptar")->click();
    });
    const Registro_Fuente chosen = Basico::Elige_Fuente(font("Fuente Que No Existe", 9));
    EXPECT_TRUE(modal.ran());
    EXPECT_FLOAT_EQ(chosen.Tamano, 7.5f);
    EXPECT_TRUE(chosen.Negrita);
    EXPECT_FALSE(chosen.Cursiva);
    const QStringList families = platform::installedFontFamilies();
    if (!families.isEmpty()) {
        QStringList sorted = families;
        std::sort(sorted.begin(), sorted.end());
        // The dialog's last entry was picked, and its list is sorted, so the name must be the
        // greatest in the same QString order.
        EXPECT_EQ(chosen.Nombre, sorted.back());
    }
}

TEST(EligeFuente, ListHoldsEveryInstalledFaceSorted)
{
    ModalAction modal([](QWidget* w) {
        auto* list = control<QComboBox>(w, "cmbTipo");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QStringList expected = platform::installedFontFamilies();
        // The platform's list may come in another order, so it is sorted by QString's own
        // comparison, where capitals go before small letters.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        control<QPushButton>(w, "cmdCancelar")->click();
    });
    Basico::Elige_Fuente(font("x", 10));
    EXPECT_TRUE(modal.ran());
}
