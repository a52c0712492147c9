// The document's tests need an event loop for its timers and queued work, but
// no display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <string_view>

namespace skrivolt::test {
int KeepAnEditUntilKilled(const char* file, const char* folder);
}

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // No test reaches the user's own settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
    // The process a test kills, as a crash would end a window.
    if (argc == 4 && std::string_view(argv[1]) == "--keep-an-edit-until-killed") {
        return skrivolt::test::KeepAnEditUntilKilled(argv[2], argv[3]);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
