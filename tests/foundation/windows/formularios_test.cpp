/*
 * Checks how windows are placed and shown: centred in the inner area of the main window, or on the
 * screen when there is no main window, and fitted with scrolling when they are larger than that
 * area. Top-level windows are compared in screen coordinates, child windows in those of the area's
 * viewport, where their frames live. A main window exists only within the test that creates it,
 * and the functions under test find it by themselves. The final test looks at the pictures of
 * buttons.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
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

// The area knows its position only relative to its parent, while a top-level window is placed on
// the screen, so its corner is mapped to screen coordinates.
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
    // If the main window were not found, the position would be worked out from the screen, so the
    // test stops here rather than compare the wrong thing.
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
    // Plain centring would put this window 150 pixels left of the area and 100 above it, with its
    // title out of reach; the corner is used instead.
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
    // The frame is a child of the viewport, so its position needs no mapping to the screen. The
    // sums below use the size of the frame, not that of the widget within it.
    const QSize zona = principal.mdiArea()->viewport()->size();
    const QPoint centro((zona.width() - marco->width()) / 2, (zona.height() - marco->height()) / 2);
    EXPECT_EQ(marco->pos(), centro) << "showForm centres";
    Basico::Centra_Formulario(hija);
    EXPECT_EQ(marco->pos(), centro);

    form_support::closeForm(hija);
    // Closing leaves deletions pending, which must be carried out before the list of windows is
    // read.
    testing_support::flushDeletes();
    EXPECT_TRUE(principal.mdiArea()->subWindowList().isEmpty());
}

TEST(Centra_Formulario, WithoutMainWindowCentresOnTheScreen)
{
    // This holds only if the main windows of other tests are gone, so one left alive would show up
    // here.
    ASSERT_EQ(Basico::ventanaPrincipal(), nullptr);
    QWidget ventana;
    ventana.resize(200, 100);
    Basico::Centra_Formulario(&ventana);
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(ventana.pos(), pantalla.topLeft() + QPoint((pantalla.width() - 200) / 2, (pantalla.height() - 100) / 2));
}

TEST(Centra_Formulario, DialogsOpenedOverAWindowCentreInTheMainArea)
{
    // Declared first, the data folder is destroyed last and outlives the main window.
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
        // The call that opens a dialog does not return until it closes, so the action is set up
        // beforehand. It checks the dialog while it is open and then closes it.
        testing_support::ModalAction accion([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), caso.ventana);
            EXPECT_EQ(w->pos(), zona.topLeft() + QPoint((zona.width() - w->width()) / 2, (zona.height() - w->height()) / 2))
                << caso.ventana;
            w->close();
        });
        caso.abre();
        // The position is checked only inside the action, so a dialog that never opened would
        // otherwise pass unnoticed.
        EXPECT_TRUE(accion.ran()) << caso.ventana;
    }
    form_support::closeForm(hija);
}

namespace {

// A window that lays out more than the area holds, with its exit button at the bottom.
QWidget* ventanaGrande(const QSize& minimo, QPushButton** salir)
{
    auto* w = new QWidget;
    // Closing has to delete the window, as the test later checks that its pointer has become null.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("Grande"));
    auto* columna = new QVBoxLayout(w);
    auto* relleno = new QWidget(w);
    // The empty filler imposes its minimum size on the layout, and with it on the whole window.
    relleno->setMinimumSize(minimo);
    columna->addWidget(relleno);
    *salir = form_support::exitButton(w, QStringLiteral("Command7"));
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(*salir);
    columna->addLayout(fila);
    QObject::connect(*salir, &QPushButton::clicked, w, [w] { form_support::closeForm(w); });
    return w;
}

} // namespace

// Whatever a window asks for, its frame lies whole in the inner area: a window laid out larger
// scrolls inside its frame, a window that places its controls itself is not left as a title bar.
TEST(Encaja_En_Area, ChildWindowsFitTheInnerArea)
{
    MDIPrinc principal;
    // The size is fixed so that the cases do not depend on the screen: 1500 pixels are too wide
    // for it and 1200 too high, each in one direction only.
    principal.resize(1024, 768);
    principal.show();
    QApplication::processEvents();
    QMdiArea* area = principal.mdiArea();
    const QRect zona(QPoint(0, 0), area->viewport()->size());
    const struct {
        QSize minimo;     // the layout's minimum; empty: a window placing its controls itself
        QSize tamano;     // the size a window placing its controls gives itself
        bool desplaza;    // scrolls inside its frame
    } casos[] = {
        {{300, 200}, {}, false},
        {{1500, 300}, {}, true},
        {{300, 1200}, {}, true},
        {{}, {500, 400}, false},
        {{}, {1400, 1000}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.minimo.width() << "x" << c.minimo.height() << " " << c.tamano.width());
        QPushButton* salir = nullptr;
        // The guarded pointer turns null when the window is deleted, which lets the end of the
        // loop check it without touching freed memory.
        QPointer<QWidget> w;
        // A QSize built without values counts as empty, which marks the windows that have no
        // layout.
        if (!c.minimo.isEmpty()) {
            w = ventanaGrande(c.minimo, &salir);
        } else {
            w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->resize(c.tamano);
            salir = form_support::exitButton(w, QStringLiteral("Command7"));
            // The button goes near the bottom right corner. In the window of 1400 by 1000 that is
            // (1280, 960), beyond the area until the contents are scrolled.
            salir->move(c.tamano.width() - 120, c.tamano.height() - 40);
            QObject::connect(salir, &QPushButton::clicked, w, [w] { form_support::closeForm(w); });
        }
        form_support::showForm(w, area);
        QApplication::processEvents();
        QMdiSubWindow* marco = Basico::Subventana(w);
        ASSERT_TRUE(marco);
        EXPECT_TRUE(zona.contains(marco->geometry()));
        // A window that fits is the frame's own widget; one that scrolls sits inside another
        // widget, which takes its place in the frame.
        EXPECT_EQ(marco->widget() != w, c.desplaza);
        // Without a layout the window has no minimum size to hold it open, so this tells a usable
        // window from one shrunk to its title bar.
        EXPECT_GT(w->height(), 100);
        if (!c.minimo.isEmpty()) {
            // Scrolling must not squeeze the contents: the window keeps at least the minimum of
            // its layout, even where the area is smaller.
            EXPECT_GE(w->width(), c.minimo.width());
            EXPECT_GE(w->height(), c.minimo.height());
            EXPECT_EQ(marco->windowTitle(), QStringLiteral("Grande"));
        }
        // The button is first scrolled into view. Its rectangle must then lie whole within the
        // area, and the visible region shows that no parent clips it away.
        Basico::Muestra_Control(salir);
        EXPECT_TRUE(zona.contains(QRect(salir->mapTo(area->viewport(), QPoint(0, 0)), salir->size())));
        EXPECT_FALSE(salir->visibleRegion().isEmpty());
        // The window's own exit closes the frame too.
        testing_support::click(salir);
        QApplication::processEvents();
        // The window and its frame are deleted later than the click, so the pending deletions are
        // run before both are checked.
        testing_support::flushDeletes();
        EXPECT_TRUE(area->subWindowList().isEmpty());
        EXPECT_FALSE(w);
    }
}

// A button with one of the style's pictures keeps only the size it shows, which still tells
// the style's picture apart from another.
TEST(botonImagen, KeepsOnlyThePictureItShows)
{
    QWidget ventana;
    QPushButton* guardar = Basico::botonImagen(&ventana, QStringLiteral("Guardar"), QStringLiteral("Guardar"),
                                               int(QStyle::SP_DialogSaveButton));
    QPushButton* borrar =
        Basico::botonImagen(&ventana, QStringLiteral("Borrar"), QStringLiteral("Borrar"), int(QStyle::SP_TrashIcon));
    EXPECT_EQ(guardar->objectName(), QStringLiteral("Guardar"));
    EXPECT_EQ(guardar->text(), QStringLiteral("Guardar"));
    // The icon must offer one size only, the one the button draws, and not the others that the
    // style may supply.
    EXPECT_EQ(guardar->icon().availableSizes(), QList<QSize>{guardar->iconSize()});
    // Icons have no comparison of their own, so the pictures are compared pixel by pixel as images
    // of the same size.
    const QImage mostrada = guardar->icon().pixmap(guardar->iconSize()).toImage();
    EXPECT_EQ(mostrada, ventana.style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(guardar->iconSize()).toImage());
    EXPECT_NE(mostrada, borrar->icon().pixmap(borrar->iconSize()).toImage());
}
