#include <QLabel>
#include <QPixmap>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "shell/Activacion.h"
#include "shell/Inicio.h"
#include "shell/MenuBotones.h"
#include "shell/windows/MDIPrinc.h"
#include "shell/windows/mdDiseno.h"
#include "shell/windows/imagenes_menu.h"

namespace {

// Every large-button picture, and every one the menu's buttons name, is compiled in at 57 x 78;
// the other pictures at the size of the control that shows them.
TEST(ImagenesMenu, EveryPictureLoadsAtItsSize)
{
    const int cuantas = static_cast<int>(Principal::Textos_Imagenes().size());
    ASSERT_EQ(cuantas, 74);
    for (int i = 0; i < cuantas; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Principal::Imagen_Menu(Principal::Nombre_Imagen_Boton(i)).size(), QSize(57, 78));
    }
    for (const Principal::Marco_Menu& marco : Principal::Marcos_Menu())
        for (const Principal::Boton_Menu& boton : marco.botones) {
            SCOPED_TRACE(boton.codigo);
            EXPECT_EQ(Principal::Imagen_Menu(Principal::Nombre_Imagen_Boton(boton.imagen)).size(), QSize(57, 78));
        }
    const struct {
        const char* nombre;
        QSize tamano;
    } otras[] = {{"salir", {107, 29}}, {"impresora", {46, 49}}, {"diseno_botones", {397, 188}}, {"diseno_clasico", {397, 188}}};
    for (const auto& o : otras) {
        SCOPED_TRACE(o.nombre);
        EXPECT_EQ(Principal::Imagen_Menu(QString::fromLatin1(o.nombre)).size(), o.tamano);
    }
}

// On a screen wide enough for every tab the strip's buttons show their pictures unscaled, with
// their words as the tip (a narrower one makes the buttons of a full tab smaller).
TEST(ImagenesMenu, StripButtonsShowTheirPictures)
{
    testing_support::TempDataFolder folder;
    Principal::Entorno().anchoPantalla = [] { return 1280; };
    MDIPrinc w;
    w.resize(1280, 768);
    ASSERT_TRUE(Principal::Ganchos().Construye_Menu_Botones);
    Principal::Ganchos().Construye_Menu_Botones();
    for (int k = 1; k <= 92; ++k) {
        SCOPED_TRACE(k);
        auto* boton = static_cast<QLabel*>(w.control(QStringLiteral("pctBoton(%1)").arg(k)));
        ASSERT_TRUE(boton);
        const int imagen = mdDiseno::Devuelve_Campo(boton->property("tag").toString(), 2).toInt();
        EXPECT_EQ(boton->pixmap().size(), QSize(57, 78));
        EXPECT_EQ(boton->size(), QSize(57, 78));
        EXPECT_EQ(boton->toolTip(), Principal::Textos_Imagenes()[imagen]);
    }
    auto* salir = static_cast<QLabel*>(w.control(QStringLiteral("pctSalir")));
    EXPECT_EQ(salir->pixmap().size(), salir->size());    Principal::Entorno() = {};
}

// A pressed button is the same picture a pixel lower and to the right, darker.
TEST(ImagenesMenu, PressedButtonIsSunkAndDarker)
{
    QLabel boton;
    Principal::Pon_Imagen_Boton(&boton, 3, true);
    const QImage pulsada = boton.pixmap().toImage();
    const QImage suelta = Principal::Imagen_Menu(QStringLiteral("03")).toImage();
    ASSERT_EQ(pulsada.size(), suelta.size());
    EXPECT_EQ(qAlpha(pulsada.pixel(30, 0)), 0);
    const QColor antes = suelta.pixelColor(28, 70);
    const QColor despues = pulsada.pixelColor(29, 71);
    EXPECT_EQ(despues.alpha(), antes.alpha());
    EXPECT_LT(despues.value(), antes.value());
    Principal::Pon_Imagen_Boton(&boton, 3);
    EXPECT_EQ(boton.pixmap().toImage().convertToFormat(suelta.format()), suelta);
}

// Without its picture a control shows its words framed instead (or nothing), never a crash.
TEST(ImagenesMenu, MissingPictureShowsTheWords)
{
    const struct {
        const char* caso;
        std::function<void(QLabel*)> pon;
        const char* texto;
    } casos[] = {
        {"no such name", [](QLabel* l) { Principal::Pon_Imagen(l, QStringLiteral("no_existe"), QStringLiteral("Salir")); },
         "Salir"},
        {"button 74", [](QLabel* l) { Principal::Pon_Imagen_Boton(l, 74); }, ""},
        {"button -1 pressed", [](QLabel* l) { Principal::Pon_Imagen_Boton(l, -1, true); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QLabel label;
        Principal::Pon_Imagen_Boton(&label, 0);
        ASSERT_FALSE(label.pixmap().isNull());
        c.pon(&label);
        EXPECT_TRUE(label.pixmap().isNull());
        EXPECT_EQ(label.text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(label.frameShape(), QFrame::Box);
        Principal::Pon_Imagen_Boton(&label, 0);
        EXPECT_EQ(label.frameShape(), QFrame::NoFrame);
        EXPECT_EQ(label.pixmap().size(), QSize(57, 78));
    }
}

} // namespace
