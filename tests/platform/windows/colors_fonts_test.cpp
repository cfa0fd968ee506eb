/*
 * Checks three things separately: stored colour numbers against QColor, widgets coloured through
 * setBackColor and setForeColor, and the list of installed font families. The drawing test takes a
 * style sheet as its reference: it builds two equal widgets per case, colours one each way, grabs
 * both and compares the pictures.
 */
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/windows/colors.h"
#include "platform/windows/fonts.h"

using namespace platform;

TEST(Colors, StoredLongsAndSystemColours)
{
    EXPECT_EQ(vbColor(0xFF0000), QColor(0, 0, 255));       // red in the lowest byte
    EXPECT_EQ(vbColor(0xC00000), QColor(0, 0, 192));
    EXPECT_EQ(vbColor(0xE0E0E0), QColor(224, 224, 224));
    EXPECT_EQ(vbColor(255), QColor(255, 0, 0));
    EXPECT_EQ(vbColor(0x8000000F), QGuiApplication::palette().color(QPalette::Button));
    // As a signed 32-bit number, 0x8000000F is 2147483663 - 4294967296 = -2147483633, so both
    // forms must give the palette's button colour.
    EXPECT_EQ(vbColor(-2147483633), vbColor(0x8000000F));   // the same value read as a Long
    EXPECT_EQ(toVbColor(QColor(0, 0, 255)), 0xFF0000);
    // The three bytes differ: 0x56 is red, 0x34 green and 0x12 blue, and each must return to its
    // own place.
    EXPECT_EQ(toVbColor(vbColor(0x123456)), 0x123456);
}

// Both drawn alike, pixel for pixel: a style sheet's colours and the palette that stands for it.
TEST(Colors, BackAndForeColoursDrawAsTheStyleSheet)
{
    struct Caso {
        const char* nombre;
        bool boton;
        bool activo;
        bool hundido;
    };
    const Caso casos[] = {
        {"botón", true, true, false},
        {"botón desactivado", true, false, false},
        {"botón pulsado", true, true, true},
        {"etiqueta", false, true, false},
        {"etiqueta desactivada", false, false, false},
    };
    QFont negrita(QStringLiteral("Verdana"));
    negrita.setPointSizeF(9.75);
    negrita.setBold(true);
    for (const QRgb fondo : {0xFFFFC0u, 0xC0FFC0u, 0x8080FFu, 0x400000u}) {
        const QColor color(fondo);
        for (const Caso& caso : casos) {
            SCOPED_TRACE(QStringLiteral("%1 en %2").arg(QString::fromUtf8(caso.nombre), color.name()).toStdString());
            // The parents own the widgets made below, so each pass deletes its pair when the array
            // goes out of scope.
            QWidget padres[2];
            QWidget* hechos[2];
            for (int i = 0; i < 2; ++i) {
                QWidget* w;
                if (caso.boton) {
                    auto* b = new QToolButton(&padres[i]);
                    b->setText(QStringLiteral("Ventas"));
                    b->setDown(caso.hundido);
                    w = b;
                } else {
                    auto* l = new QLabel(QStringLiteral("---- Ventas ----"), &padres[i]);
                    l->setAlignment(Qt::AlignCenter);
                    w = l;
                }
                w->setFont(negrita);
                w->setEnabled(caso.activo);
                w->setGeometry(0, 0, 150, 40);
                padres[i].resize(160, 50);
                hechos[i] = w;
            }
            // Only labels get a text colour, here and through setForeColor; buttons keep their
            // default one on both sides.
            const QString azul = caso.boton ? QString() : QStringLiteral(" color: #0000FF;");
            hechos[0]->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()) + azul);
            setBackColor(hechos[1], color);
            if (!caso.boton)
                setForeColor(hechos[1], QColor(0, 0, 255));
            // Both grabs are brought to one format because QImage equality also depends on the
            // format, not just on the colours seen.
            const QImage hoja = hechos[0]->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage paleta = hechos[1]->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(hoja.size(), paleta.size());
            EXPECT_TRUE(hoja == paleta);
            if (!caso.boton)   // not a blank picture on both sides
                EXPECT_EQ(paleta.pixelColor(75, 2).rgb(), color.rgb());
        }
    }
}

TEST(Fonts, InstalledFamiliesAreSortedOnce)
{
    const QStringList families = installedFontFamilies();
    ASSERT_FALSE(families.isEmpty());
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    // removeDuplicates drops exact repeats only; names differing in case would both stay.
    sorted.removeDuplicates();
    EXPECT_EQ(families, sorted);
}
