/*
 * Checks the font chooser and its list selection helper. The dialog tests hand onModal a handler
 * before they call Elige_Fuente; the handler works the dialog's widgets by object name and closes
 * it, and the returned record is then compared with the one passed in. Fuente_Dialogo is shared
 * state that outlives the call and may differ from the returned font. The expected face names come
 * from the system running the tests, so some checks depend on at least one font being installed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/windows/fuentes.h"
#include "platform/windows/fonts.h"
#include "settings_support.h"

using namespace settings_test;
using Basico::Registro_Fuente;

namespace {

// A face installed here, or empty when the system has no fonts.
QString installedFace()
{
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

// "Arial" stands at 0 and 2, and the later one wins. "arial" equals no entry, so the index 0 set
// before the call is still expected.
TEST(SeleccionaFuente, SelectsTheLastEqualEntryCaseCounting)
{
    const struct {
        const char* text;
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
    // Esc is typed into the size box, not the dialog itself, so the key has to work while a field
    // has the focus.
    const struct {
        const char* how;
        std::function<void(QWidget*)> cancel;
    } cases[] = {
        {"button", [](QWidget* w) { child<QPushButton>(w, "cmdCancelar")->click(); }},
        {"Esc", [](QWidget* w) { typeKey(child<QWidget>(w, "txtTamano"), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        onModal([&c](QWidget* w) {
            // Both edits differ from the given 12 points without italics, so an equal result shows
            // they were dropped.
            child<QLineEdit>(w, "txtTamano")->setText("30");
            child<QCheckBox>(w, "chCursiva")->click();
            c.cancel(w);
        });
        EXPECT_EQ(Basico::Elige_Fuente(given), given) << c.how;
        // After a cancel the two differ: the call returns 12, while Fuente_Dialogo still holds the
        // 30 typed.
        EXPECT_EQ(Basico::Fuente_Dialogo.Tamano, 30.f) << "the working font keeps the change";
    }
}

TEST(EligeFuente, AcceptingUntouchedGivesTheSameFont)
{
    const QString face = installedFace();
    if (face.isEmpty())
        GTEST_SKIP() << "no fonts installed";
    // 10.5 has an exact float value, so the trip through the text "10,5" can be compared with
    // plain equality.
    const Registro_Fuente given = font(face, 10.5f, false, true, true);
    onModal([&face](QWidget* w) {
        auto* list = child<QComboBox>(w, "cmbTipo");
        EXPECT_EQ(list->currentText(), face);
        EXPECT_EQ(child<QLineEdit>(w, "txtTamano")->text(), "10,5");
        EXPECT_EQ(w->windowTitle(), "Form1");
        typeKey(list, Qt::Key_F6);
    });
    EXPECT_EQ(Basico::Elige_Fuente(given), given) << "10,5 reads back as ten and a half";
}

TEST(EligeFuente, FaceNotInstalledShowsNoSelectionAndIsKept)
{
    // With nothing selected, accepting must keep the given name and not replace it with the list's
    // empty text.
    const Registro_Fuente given = font("Fuente Que No Existe", 9, true);
    onModal([](QWidget* w) {
        EXPECT_EQ(child<QComboBox>(w, "cmbTipo")->currentIndex(), -1);
        child<QPushButton>(w, "cmdAceptar")->click();
    });
    EXPECT_EQ(Basico::Elige_Fuente(given), given);
}

TEST(EligeFuente, ChangesAreTakenOnAccept)
{
    onModal([](QWidget* w) {
        auto* list = child<QComboBox>(w, "cmbTipo");
        // Without installed fonts the list is empty and the name stays as given; the check on
        // Nombre below is skipped in the same case.
        if (list->count() > 0)
            list->setCurrentIndex(list->count() - 1);
        child<QLineEdit>(w, "txtTamano")->setText("7,5");
        // A click toggles: bold starts false in font(), so one click leaves it true.
        child<QCheckBox>(w, "chNegrita")->click();
        child<QPushButton>(w, "cmdAceptar")->click();
    });
    const Registro_Fuente chosen = Basico::Elige_Fuente(font("Fuente Que No Existe", 9));
    EXPECT_FLOAT_EQ(chosen.Tamano, 7.5f);
    EXPECT_TRUE(chosen.Negrita);
    EXPECT_FALSE(chosen.Cursiva);
    const QStringList families = platform::installedFontFamilies();
    if (!families.isEmpty()) {
        QStringList sorted = families;
        std::sort(sorted.begin(), sorted.end());
        // The list is sorted, so its last entry is the greatest name in QString order.
        EXPECT_EQ(chosen.Nombre, sorted.back());
    }
}

TEST(EligeFuente, ListHoldsEveryInstalledFaceSorted)
{
    onModal([](QWidget* w) {
        auto* list = child<QComboBox>(w, "cmbTipo");
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        QStringList expected = platform::installedFontFamilies();
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        // The dialog has to be closed here for Elige_Fuente to return; its result is of no
        // interest.
        child<QPushButton>(w, "cmdCancelar")->click();
    });
    Basico::Elige_Fuente(font("x", 10));
}
