// The suite's main: one QApplication for all tests, on the offscreen platform unless the
// caller chose another (QT_QPA_PLATFORM=xcb shows the windows on a display).
#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
