#include <QGuiApplication>
#include <QPalette>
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
    EXPECT_EQ(vbColor(-2147483633), vbColor(0x8000000F));   // the same value read as a Long
    EXPECT_EQ(toVbColor(QColor(0, 0, 255)), 0xFF0000);
    EXPECT_EQ(toVbColor(vbColor(0x123456)), 0x123456);
}

TEST(Fonts, InstalledFamiliesAreSortedOnce)
{
    const QStringList families = installedFontFamilies();
    ASSERT_FALSE(families.isEmpty());
    QStringList sorted = families;
    sorted.sort(Qt::CaseInsensitive);
    sorted.removeDuplicates();
    EXPECT_EQ(families, sorted);
}
