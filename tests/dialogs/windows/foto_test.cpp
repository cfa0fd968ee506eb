/*
 * Covers choosing a picture and viewing one: the arithmetic that fits an image into a box, the
 * modal chooser that reports to a Destino, and the single viewer window. The chooser returns
 * nothing; it calls the Destino with a path, with a request to clear it, or with neither, and in
 * each tested way out tells it once that it has closed. VentanaQuePide records those calls, and a
 * ModalAction works the chooser while Elige waits. The sample pictures have known sizes, so the
 * expected previews are computed with the same Imagen functions.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "common/window_driver.h"
#include "dialogs/Imagen.h"
#include "dialogs/windows/frmFoto.h"
#include "dialogs/windows/frmImagen.h"
#include "dialogs/windows/listas_ficheros.h"

using testing_support::click;
using testing_support::control;
using testing_support::doubleClick;
using testing_support::key;
using testing_support::ModalAction;

namespace {

// What the asking window received.
struct VentanaQuePide : frmFoto::Destino {
    // A list and counters instead of flags, so that a call made twice is noticed.
    QStringList recibidas;
    int borradas = 0;
    int cierres = 0;
    void Recibe_Ruta(const QString& ruta) override { recibidas << ruta; }
    void Borra_Ruta() override { ++borradas; }
    void Al_Cerrar() override { ++cierres; }
};

void dibuja(const QString& ruta, int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    // save takes the format from the extension of the file name and does not create folders, so
    // the folder must already be there.
    ASSERT_TRUE(imagen.save(ruta));
}

struct CarpetaFotos : testing_support::TempDataFolder {
    CarpetaFotos()
    {
        // The folder is made before the pictures are saved into it.
        QDir(path()).mkpath("fotos");
        // One picture is wider than tall and the other the reverse, so each side gets to be the
        // one that limits the fit.
        dibuja(file("fotos/ancha.bmp"), 100, 50);
        dibuja(file("fotos/alta.jpg"), 50, 100);
        // A .jpg by name only: it appears in the file list but cannot be loaded as an image.
        QFile roto(file("fotos/rota.jpg"));
        roto.open(QIODevice::WriteOnly);
        roto.write("no es una imagen");
    }
    QString fotos() const { return QDir::cleanPath(file("fotos")); }
};

} // namespace

TEST(Imagen, FitRatioIsTheSmallerOne)
{
    // The ratio is the smaller of 400/100 = 4 and 400/50 = 8. With 4 the picture becomes 400 x
    // 200; with 8 it would be 800 wide and not fit.
    EXPECT_FLOAT_EQ(Imagen::Razon_Ajuste({400, 400}, {100, 50}), 4.0f);
    EXPECT_EQ(Imagen::Tamano_Ajustado({400, 400}, {100, 50}), QSize(400, 200));
    EXPECT_FLOAT_EQ(Imagen::Razon_Ajuste({5000, 4000}, {1000, 500}), 5.0f);
    EXPECT_EQ(Imagen::Tamano_Ajustado({5000, 4000}, {1000, 500}), QSize(5000, 2500));
    // Pictures larger than the box shrink: 200/2000 = 0.1.
    EXPECT_FLOAT_EQ(Imagen::Razon_Ajuste({200, 100}, {2000, 1000}), 0.1f);
    // An empty picture gives 0, with no division by its zero sides.
    EXPECT_FLOAT_EQ(Imagen::Razon_Ajuste({200, 100}, {0, 0}), 0.0f);
}

TEST(frmFoto, OpensOnTheCurrentPictureAndHandsBackTheChosenOne)
{
    CarpetaFotos carpeta;
    for (const char* como : {"Command3", "F6", "doble"}) {
        VentanaQuePide destino;
        ModalAction accion([&carpeta, como](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Fotografías"));
            auto* ficheros = control<FileListBox>(w, "File1");
            // The path passed to Elige opens its folder and selects its file.
            EXPECT_EQ(ficheros->fileName(), "ancha.bmp");
            EXPECT_EQ(ficheros->count(), 3);   // alta.jpg, ancha.bmp, rota.jpg
            auto* imagen = control<QLabel>(w, "Image1");
            EXPECT_TRUE(imagen->isVisible());
            EXPECT_EQ(imagen->pos(), QPoint(0, 0));
            // The box is measured on the window itself, so the check does not depend on the
            // layout's sizes.
            EXPECT_EQ(imagen->size(), Imagen::Tamano_Ajustado(control(w, "Picture1")->size(), {100, 50}));
            // Command3 and Command1 are alternative accept buttons; Elige's last argument, left at
            // its default here, decides which is shown.
            EXPECT_TRUE(control(w, "Command3")->isVisible());
            EXPECT_FALSE(control(w, "Command1")->isVisible());
            // A click on another file previews it.
            ficheros->setCurrentRow(0);
            EXPECT_EQ(imagen->size(), Imagen::Tamano_Ajustado(control(w, "Picture1")->size(), {50, 100}));
            const QString c = como;
            if (c == "doble")
                doubleClick(ficheros, 0);
            else if (c == "F6")
                key(ficheros, Qt::Key_F6);
            else
                click(control(w, c));
        });
        frmFoto::Elige(&destino, carpeta.file("fotos/ancha.bmp"));
        EXPECT_EQ(destino.recibidas, QStringList({carpeta.fotos() + "/alta.jpg"})) << como;
        EXPECT_EQ(destino.borradas, 0);
        // Al_Cerrar also comes after an accepted file, not just after leaving.
        EXPECT_EQ(destino.cierres, 1);
    }
}

TEST(frmFoto, AcceptWithoutFileGivesTheFolder)
{
    CarpetaFotos carpeta;
    VentanaQuePide destino;
    ModalAction accion([](QWidget* w) {
        // The named file does not exist but its folder does, so the window opens there with
        // nothing selected and no preview.
        EXPECT_TRUE(control<FileListBox>(w, "File1")->fileName().isEmpty());
        EXPECT_FALSE(control(w, "Image1")->isVisible());
        click(control(w, "Command1"));
    });
    // A relative path is taken from the program folder; the print-layout editor's button.
    frmFoto::Elige(&destino, "fotos/no_existe.jpg", "*.bmp;*.jpg;*.jpeg;", true);
    // With no file chosen, the answer is the folder with a final '/', so the caller can tell it
    // from a file.
    EXPECT_EQ(destino.recibidas, QStringList({carpeta.fotos() + "/"}));
}

TEST(frmFoto, ClearAndLeave)
{
    CarpetaFotos carpeta;
    // Command4 is the one that asks for the path to be cleared; the other three leave without a
    // path and without clearing.
    const struct {
        const char* como;
        int borradas;
    } casos[] = {{"Command4", 1}, {"Command2", 0}, {"Esc", 0}, {"close", 0}};
    for (const auto& caso : casos) {
        VentanaQuePide destino;
        ModalAction accion([&caso](QWidget* w) {
            const QString c = caso.como;
            if (c == "Esc")
                key(w, Qt::Key_Escape);
            else if (c == "close")
                w->close();
            else
                click(control(w, c));
        });
        frmFoto::Elige(&destino, carpeta.file("fotos/ancha.bmp"));
        EXPECT_TRUE(destino.recibidas.isEmpty()) << caso.como;
        EXPECT_EQ(destino.borradas, caso.borradas) << caso.como;
        EXPECT_EQ(destino.cierres, 1) << caso.como;
    }
}

TEST(frmFoto, UnreadablePictureLeavesThePreview)
{
    CarpetaFotos carpeta;
    // The window is built but not shown, so the checks use isHidden: isVisible would be false for
    // all its children.
    frmFoto ventana(nullptr);
    abreCarpeta(ventana.Dir1, ventana.File1, carpeta.fotos());
    ventana.File1->setFileName("ancha.bmp");
    const QSize antes = ventana.Image1->size();
    // A picture that fails to load leaves the earlier preview as it was, still shown at the same
    // size.
    ventana.File1->setFileName("rota.jpg");
    EXPECT_EQ(ventana.Image1->size(), antes);
    EXPECT_FALSE(ventana.Image1->isHidden());
    ventana.File1->clearSelection();
    // With no file selected, unlike with a damaged one, the preview is hidden.
    ventana.BuscaFoto();
    EXPECT_TRUE(ventana.Image1->isHidden());
}

TEST(frmImagen, OneViewerScaledToItsWindow)
{
    CarpetaFotos carpeta;
    dibuja(carpeta.file("grande.png"), 1000, 500);
    // The viewer is not modal: the call returns the open window, so no ModalAction is needed.
    frmImagen* visor = frmImagen::Muestra_Imagen(carpeta.file("grande.png"));
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->isVisible());
    EXPECT_FALSE(visor->isModal());
    EXPECT_EQ(visor->windowTitle(), "Imagen");
    EXPECT_FALSE(visor->Image1->isHidden());
    EXPECT_EQ(visor->Image1->size(), Imagen::Tamano_Ajustado(visor->size(), {1000, 500}));

    // A second call uses the same window.
    EXPECT_EQ(frmImagen::Muestra_Imagen(carpeta.file("fotos/alta.jpg")), visor);
    EXPECT_EQ(visor->Image1->size(), Imagen::Tamano_Ajustado(visor->size(), {50, 100}));

    // A missing file or an empty path: the window, without a picture.
    for (const QString& ruta : {carpeta.file("no_existe.jpg"), QString()}) {
        EXPECT_EQ(frmImagen::Muestra_Imagen(ruta), visor);
        EXPECT_TRUE(visor->isVisible());
        EXPECT_TRUE(visor->Image1->isHidden());
    }
    QPointer<frmImagen> vigila = visor;
    visor->close();
    // Closing the viewer also destroys it, but only once pending deletions are processed.
    testing_support::flushDeletes();
    EXPECT_TRUE(vigila.isNull());
}
