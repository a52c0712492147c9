// The files opened last, on their own: this window's ahead of another's, what
// the settings file keeps, and the menu that opens them.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include "tests/support/tempdir.h"
#include "tests/ui/fakedialogs.h"
#include "ui/document/bytestrings.h"
#include "ui/window/recentfiles.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

class RecentFilesMenuTest : public ::testing::Test {
  protected:
    // What another window left in the settings file when it closed.
    void AnotherWindowClosed(const QStringList& files) {
        // Goes to the same settings path that `recent` was built with, so this stands in for a
        // second window sharing the file.
        WriteClosingSettings(settings, {DefaultDataDirectory(), {}, files});
    }
    QStringList MenuEntries() {
        // Sends by hand the signal QMenu gives before opening, so the entries are read as a user
        // would find them, without showing a menu.
        emit recent.Menu()->aboutToShow();
        QStringList entries;
        for (const QAction* entry : recent.Menu()->actions()) entries.append(entry->text());
        return entries;
    }

    TempDir dir;
    QString settings = PathFromNative(dir.File("s.ini"));
    TFakeDialogs dialogs;
    QWidget window;
    // Declared last because it is built from the three members above, and members are initialised
    // in the order of their declaration.
    TRecentFiles recent{settings, dialogs, window};
};

TEST_F(RecentFilesMenuTest, ThisWindowsFilesComeFirstAndOnlyThenAreRemembered) {
    AnotherWindowClosed({u"/anderes/x.gxt"_s, u"/anderes/y.gxt"_s});
    EXPECT_EQ(recent.Files(), (QStringList{u"/anderes/x.gxt"_s, u"/anderes/y.gxt"_s}));
    // Nothing opened here: the other window's list stays as it is.
    EXPECT_EQ(recent.ToRemember(), std::nullopt);

    recent.Remember(NativeFromPath(u"/hier/a.gxt"_s));
    // Also in the other window's list. Opening it here moves it to the front and it appears once:
    // y, then a, then the remaining x.
    recent.Remember(NativeFromPath(u"/anderes/y.gxt"_s));
    const QStringList expected = {u"/anderes/y.gxt"_s, u"/hier/a.gxt"_s, u"/anderes/x.gxt"_s};
    EXPECT_EQ(recent.Files(), expected);
    EXPECT_EQ(recent.ToRemember(), std::optional(expected));
}

TEST_F(RecentFilesMenuTest, TheMenuNumbersTheFilesAndOpensTheOneChosen) {
    EXPECT_EQ(MenuEntries(), QStringList{u"(keine)"_s});
    // The placeholder for an empty list cannot be chosen.
    EXPECT_FALSE(recent.Menu()->actions().constFirst()->isEnabled());

    recent.Remember(NativeFromPath(u"/hier/a.gxt"_s));
    recent.Remember(NativeFromPath(u"/hier/b.gxt"_s));
    EXPECT_EQ(MenuEntries(), (QStringList{u"&1  "_s + QDir::toNativeSeparators(u"/hier/b.gxt"_s),
                                          u"&2  "_s + QDir::toNativeSeparators(u"/hier/a.gxt"_s)}));
    QSignalSpy open(&recent, &TRecentFiles::OpenRequested);
    // The second entry is the older file, a.gxt, since the newest comes first. The signal carries
    // the path with "/", not the numbered text in native form.
    recent.Menu()->actions().at(1)->trigger();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString(), u"/hier/a.gxt"_s);
}

TEST_F(RecentFilesMenuTest, TheTenthEntryTakesTheDigitZero) {
    // Twelve files go in, numbered 0 to 11, more than the menu holds; the oldest drop out.
    for (int i = 0; i < 12; ++i) recent.Remember(NativeFromPath(u"/x/%1.gxt"_s.arg(i)));
    const QStringList entries = MenuEntries();
    ASSERT_EQ(entries.size(), kRecentFiles);
    // The digits 1 to 9 are used up by then, so the tenth entry gets 0 as its shortcut key.
    EXPECT_TRUE(entries.last().startsWith(u"&0  "_s)) << entries.last().toStdString();
}

}  // namespace
}  // namespace skrivolt::test
