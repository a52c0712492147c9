// The game view on its own: the game folder read from the data directory, the
// rules and places it gives, the picture or the note in its stead, and what it
// remembers between runs.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QSplitter>
#include <filesystem>
#include <memory>

#include "core/gxtdocument.h"
#include "game/gamerules.h"
#include "gxt/rules.h"
#include "tests/support/gamefiles.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/tempdir.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gamepreview.h"
#include "ui/window/gameview.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

constexpr uint16_t kShowMessage = 117;
constexpr uint16_t kShowBrief = 118;
constexpr int kTextHeight = 40;

class GameViewTest : public ::testing::Test {
  protected:
    GameViewTest() {
        splitter.addWidget(new QWidget);
        panel = new QFrame;
        new QHBoxLayout(panel);
        splitter.addWidget(panel);
        view = std::make_unique<TGameView>(*panel, splitter, kTextHeight);
        // 3001 is too long for a big message, which the game folder knows.
        FillTable(table->GXTFile, table->TextOrder, {"3001", "3002"}, {std::string(120, 'A'), "B"});
        table->GXTFile.Language = 'e';
    }

    // A game folder: a level style "wil" whose glyphs are all 4 x 6, and a
    // script that shows 3001 as a brief and a big message.
    QString WriteGameFolder() {
        const std::string data = dir.File("spiel/data");
        std::filesystem::create_directories(data);
        TestStyle style;
        style.fonts = {Glyphs(144, 4, 6), Glyphs(144, 4, 6), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                       Glyphs(1, 1, 1),   Glyphs(1, 1, 1),   Glyphs(1, 1, 1)};
        style.remaps = 6;
        WriteBytes(data + "/wil.sty", BuildStyle(style));
        WriteBytes(data + "/wil.scr",
                   MainScript({TextCommand(kShowBrief, 3001), TextCommand(kShowMessage, 3001)}));
        return PathFromNative(dir.File("spiel"));
    }

    TGamePreview* Preview() const { return panel->findChild<TGamePreview*>(u"PvGame"_s); }
    const TGXTDataEntry& Entry(int number) const { return table->GXTFile.Data[number]; }

    TempDir dir;
    QSplitter splitter;
    QFrame* panel = nullptr;
    std::unique_ptr<TGameView> view;
    std::unique_ptr<TGXTDocument> table = std::make_unique<TGXTDocument>();
};

TEST_F(GameViewTest, WithoutAGameFolderTheGeneralRulesAndANoteInPlaceOfThePicture) {
    for (const QString& directory :
         {QString(), DefaultDataDirectory(), PathFromNative(dir.Path())}) {
        view->ReadFolder(directory);
        EXPECT_EQ(view->Folder(), nullptr) << directory.toStdString();
    }
    EXPECT_EQ(view->Problems(table->GXTFile, "e.gxt", nullptr),
              FindProblems(table->GXTFile, "e.gxt", nullptr));
    EXPECT_TRUE(view->PlacesNote("3001").isEmpty());
    // No row: no picture, and none made.
    EXPECT_FALSE(view->Show(nullptr, 0, 'e'));
    EXPECT_EQ(Preview(), nullptr);
    // A row: the note tells what the game folder would give.
    EXPECT_FALSE(view->Show(&Entry(1), 1, 'e'));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_FALSE(Preview()->isHidden());
    EXPECT_TRUE(Preview()->Frame().isNull());
    EXPECT_EQ(panel->maximumHeight(), kTextHeight);
}

TEST_F(GameViewTest, AGameFolderGivesTheRulesByPlaceThePlacesAndThePicture) {
    view->ReadFolder(WriteGameFolder());
    ASSERT_NE(view->Folder(), nullptr);
    const std::vector<TFinding> problems = view->Problems(table->GXTFile, "e.gxt", nullptr);
    EXPECT_EQ(problems, FindGameProblems(table->GXTFile, "e.gxt", nullptr, *view->Folder()));
    EXPECT_NE(problems, FindProblems(table->GXTFile, "e.gxt", nullptr));
    EXPECT_TRUE(view->PlacesNote("3001").startsWith(u"Im Spiel: "_s))
        << view->PlacesNote("3001").toStdString();
    EXPECT_NE(view->PlacesNote("3001"), view->PlacesNote("3002"));
    EXPECT_TRUE(view->Show(&Entry(1), 1, 'e'));
    ASSERT_NE(Preview(), nullptr);
    EXPECT_FALSE(Preview()->Frame().isNull());
    // No row: the picture stays, empty.
    EXPECT_FALSE(view->Show(nullptr, 0, 'e'));
    EXPECT_FALSE(Preview()->isHidden());
}

TEST_F(GameViewTest, TheLevelChosenIsRememberedAndChangesFindingsAndPicture) {
    view->Restore("ste", 250);
    EXPECT_EQ(view->LevelStyle(), "ste");
    EXPECT_EQ(view->PreviewHeight(), 250);
    view->ReadFolder(WriteGameFolder());
    ASSERT_NE(view->Folder(), nullptr);
    // The folder has no "ste": its first level draws, the choice stays.
    EXPECT_EQ(view->LevelStyle(), "ste");

    QSignalSpy changed(view.get(), &TGameView::LevelStyleChanged);
    view->Show(&Entry(1), 1, 'e');
    auto* styles = Preview()->findChild<QComboBox*>(u"CbGameStyle"_s);
    ASSERT_NE(styles, nullptr);
    ASSERT_GT(styles->count(), 0);
    styles->setCurrentIndex(0);
    emit styles->activated(0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view->LevelStyle(), styles->itemText(0).toStdString());
}

TEST_F(GameViewTest, WithoutAFolderNoLevelIsTaken) {
    view->Show(&Entry(1), 1, 'e');
    QSignalSpy changed(view.get(), &TGameView::LevelStyleChanged);
    auto* styles = Preview()->findChild<QComboBox*>(u"CbGameStyle"_s);
    ASSERT_NE(styles, nullptr);
    emit Preview()->LevelStyleChosen(u"bil"_s);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(view->LevelStyle(), "");
}

TEST_F(GameViewTest, ThePictureTakesItsRoomOnceTheWindowShowsAndTheUsersHeightIsKept) {
    splitter.resize(400, 600);
    view->ReadFolder(WriteGameFolder());
    // Not shown yet: the strip keeps the rich text's height.
    EXPECT_EQ(panel->maximumHeight(), kTextHeight);
    splitter.show();
    view->WindowShown();
    EXPECT_GT(panel->maximumHeight(), kTextHeight);
    EXPECT_GT(splitter.sizes().at(1), kTextHeight);
    splitter.setSizes({400, 200});
    emit splitter.splitterMoved(400, 1);
    EXPECT_EQ(view->PreviewHeight(), panel->height());
}

}  // namespace
}  // namespace skrivolt::test
