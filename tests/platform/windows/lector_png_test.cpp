#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/child_process.h"
#include "platform/windows/lector_png.h"

namespace {

const char* const kCarpeta = "VENDARO_TEST_LECTOR_PNG";

bool pluginCargado(const char* nombre)
{
    QFile mapas(QStringLiteral("/proc/self/maps"));
    return mapas.open(QIODevice::ReadOnly) && mapas.readAll().contains(nombre);
}

QImage muestra(const QSize& tamano)
{
    QImage imagen(tamano, QImage::Format_ARGB32);
    for (int y = 0; y < tamano.height(); ++y)
        for (int x = 0; x < tamano.width(); ++x)
            imagen.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x + y) % 256, 200));
    return imagen;
}

// In a fresh process, on the pictures the parent wrote: the program's icon and a PNG file read
// without loading the JPEG plugin, pixel for pixel, and a scaled read; a JPEG under a .png name
// still read by its contents, a JPEG read when asked (its plugin loaded then); PNG bytes read by
// their contents; a damaged PNG read as nothing.
TEST(LectorPng, DISABLED_HijoLeeSinCargarOtrosPlugins)
{
    const QDir carpeta(qEnvironmentVariable(kCarpeta));
    platform::registerPngReader();
    ASSERT_FALSE(pluginCargado("libqjpeg")) << "loaded before any picture";
    const QIcon icono(QStringLiteral(":/vendaro/vendaro.png"));
    EXPECT_FALSE(icono.pixmap(32, 32).isNull());
    const QString png = carpeta.filePath(QStringLiteral("logo.png"));
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_ARGB32), muestra(QSize(37, 23)));
    QImageReader escalada(png);
    escalada.setScaledSize(QSize(10, 6));
    EXPECT_EQ(escalada.read().size(), QSize(10, 6));
    EXPECT_TRUE(QImage(carpeta.filePath(QStringLiteral("roto.png"))).isNull());
    EXPECT_FALSE(pluginCargado("libqjpeg"));

    EXPECT_EQ(QImage(carpeta.filePath(QStringLiteral("foto-jpeg.png"))).size(), QSize(16, 16));
    EXPECT_EQ(QImage(carpeta.filePath(QStringLiteral("foto.jpg"))).size(), QSize(16, 16));
    EXPECT_TRUE(pluginCargado("libqjpeg"));
    QFile bytes(png);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(QImage::fromData(bytes.readAll()).convertToFormat(QImage::Format_ARGB32), muestra(QSize(37, 23)));
}

TEST(LectorPng, LeeSinCargarOtrosPlugins)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(muestra(QSize(37, 23)).save(carpeta.filePath(QStringLiteral("logo.png")), "PNG"));
    ASSERT_TRUE(muestra(QSize(16, 16)).save(carpeta.filePath(QStringLiteral("foto.jpg")), "JPEG"));
    ASSERT_TRUE(QFile::copy(carpeta.filePath(QStringLiteral("foto.jpg")), carpeta.filePath(QStringLiteral("foto-jpeg.png"))));
    QFile roto(carpeta.filePath(QStringLiteral("roto.png")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("\x89PNG\r\n\x1a\nno es un png");
    roto.close();
    QProcess hijo;
    testing_support::startChildTest(hijo, QStringLiteral("LectorPng.DISABLED_HijoLeeSinCargarOtrosPlugins"),
                                    {{QString::fromLatin1(kCarpeta), carpeta.path()}});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    EXPECT_TRUE(testing_support::childPassed(hijo));
}

} // namespace
