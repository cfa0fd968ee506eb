#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "foundation/windows/frmDir.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/frmSQL.h"

namespace {

QRect areaGlobal(MDIPrinc& principal)
{
    QMdiArea* area = principal.mdiArea();
    return QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
}

} // namespace

TEST(Centra_Formulario, CentresInTheMainWindowsInnerArea)
{
    MDIPrinc principal;
    principal.show();
    ASSERT_EQ(Basico::ventanaPrincipal(), &principal);
    ASSERT_EQ(Basico::areaPrincipal(), principal.mdiArea());
    const QRect zona = areaGlobal(principal);

    QWidget ventana;
    ventana.resize(200, 100);
    Basico::Centra_Formulario(&ventana);
    EXPECT_EQ(ventana.pos(), zona.topLeft() + QPoint((zona.width() - 200) / 2, (zona.height() - 100) / 2));
}

TEST(Centra_Formulario, WindowLargerThanTheAreaGoesToItsCorner)
{
    MDIPrinc principal;
    principal.show();
    const QRect zona = areaGlobal(principal);
    QWidget ventana;
    ventana.resize(zona.width() + 300, zona.height() + 200);
    Basico::Centra_Formulario(&ventana);
    EXPECT_EQ(ventana.pos(), zona.topLeft());
}

TEST(Centra_Formulario, ChildWindowInsideTheArea)
{
    MDIPrinc principal;
    principal.show();
    auto* hija = new QWidget;
    hija->resize(120, 80);
    form_support::showForm(hija, principal.mdiArea());
    auto* marco = qobject_cast<QMdiSubWindow*>(hija->parentWidget());
    ASSERT_NE(marco, nullptr);
    const QSize zona = principal.mdiArea()->viewport()->size();
    const QPoint centro((zona.width() - marco->width()) / 2, (zona.height() - marco->height()) / 2);
    EXPECT_EQ(marco->pos(), centro) << "showForm centres";
    Basico::Centra_Formulario(hija);
    EXPECT_EQ(marco->pos(), centro);

    form_support::closeForm(hija);
    testing_support::flushDeletes();
    EXPECT_TRUE(principal.mdiArea()->subWindowList().isEmpty());
}

TEST(Centra_Formulario, WithoutMainWindowCentresOnTheScreen)
{
    ASSERT_EQ(Basico::ventanaPrincipal(), nullptr);
    QWidget ventana;
    ventana.resize(200, 100);
    Basico::Centra_Formulario(&ventana);
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(ventana.pos(), pantalla.topLeft() + QPoint((pantalla.width() - 200) / 2, (pantalla.height() - 100) / 2));
}

TEST(Centra_Formulario, DialogsOpenedOverAWindowCentreInTheMainArea)
{
    testing_support::TempDataFolder datos;
    MDIPrinc principal;
    principal.show();
    const QRect zona = areaGlobal(principal);
    auto* hija = new QWidget;
    hija->resize(120, 80);
    form_support::showForm(hija, principal.mdiArea());

    const struct {
        const char* ventana;
        std::function<void()> abre;
    } casos[] = {
        {"frmSQL", [&] { frmSQL::Entrar(&principal); }},
        {"frmDir", [&] { frmDir::Selecciona_Ruta(hija); }},
    };
    for (const auto& caso : casos) {
        testing_support::ModalAction accion([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), caso.ventana);
            EXPECT_EQ(w->pos(), zona.topLeft() + QPoint((zona.width() - w->width()) / 2, (zona.height() - w->height()) / 2))
                << caso.ventana;
            w->close();
        });
        caso.abre();
        EXPECT_TRUE(accion.ran()) << caso.ventana;
    }
    form_support::closeForm(hija);
}
