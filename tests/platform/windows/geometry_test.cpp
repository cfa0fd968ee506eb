/*
 * Checks conversion between twips and pixels at 15 twips to the pixel, first for single lengths,
 * then rectangles, then a child widget placed, moved and resized.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/geometry.h"
#include "platform/windows/twips.h"

using namespace platform;

TEST(Geometry, TwipsToPixels)
{
    // Results round to the nearest pixel: 7/15 = 0.47 gives 0, 8/15 = 0.53 gives 1.
    const std::pair<double, int> cases[] = {
        {0, 0}, {15, 1}, {7, 0}, {8, 1}, {1000, 67}, {15360, 1024}, {-15, -1},
    };
    for (const auto& [twips, pixels] : cases)
        EXPECT_EQ(twipsToPixels(twips), pixels) << twips;
    EXPECT_EQ(pixelsToTwips(800), 12000);
}

TEST(Geometry, RectangleFromTwips)
{
    // Every side is a multiple of 15 (7335 / 15 = 489), so the way back loses nothing.
    EXPECT_EQ(rectFromTwips(120, 1800, 7335, 3975), QRect(8, 120, 489, 265));
    EXPECT_EQ(rectToTwips(QRect(8, 120, 489, 265)), QRect(120, 1800, 7335, 3975));
}

TEST(Geometry, WidgetPlacedInTwips)
{
    QWidget parent;
    QWidget child(&parent);
    setGeometryTwips(&child, 240, 360, 3000, 1500);
    EXPECT_EQ(child.geometry(), QRect(16, 24, 200, 100));
    EXPECT_EQ(geometryTwips(&child), QRect(240, 360, 3000, 1500));
    moveTwips(&child, 0, 150);
    resizeTwips(&child, 1500, 300);
    EXPECT_EQ(geometryTwips(&child), QRect(0, 150, 1500, 300));
}
