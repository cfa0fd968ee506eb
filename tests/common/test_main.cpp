#ifdef VENDARO_TEST_WINDOWS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

// Every test program runs on the offscreen platform, so window tests need no display. Logic
// tests (built without VENDARO_TEST_WINDOWS) get a QCoreApplication, window tests a QApplication.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VENDARO_TEST_WINDOWS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
