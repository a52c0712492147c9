// The document's tests need an event loop for its timers and queued work, but
// no display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // No test reaches the user's own settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
