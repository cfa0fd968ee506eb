#include <QApplication>
#include <gtest/gtest.h>

#include "common/strict_messages.h"

// Every test program runs with a QApplication on the offscreen platform, so window tests
// need no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installStrictMessages();
    return RUN_ALL_TESTS();
}
