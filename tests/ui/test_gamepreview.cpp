// The window with the user's game folder: the rules by place among the
// findings, each key's places in its tooltip, and the selected text drawn as
// the game draws it, from tiny style and script files built here.

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "game/render.h"
#include "gxt/rules.h"
#include "platform/inifile.h"
#include "tests/support/gamefiles.h"
#include "tests/ui/windowtest.h"
#include "ui/models/gxttablemodel.h"
#include "ui/widgets/gamepreview.h"
#include "ui/widgets/textpreview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// The command decides the place: a key shown with 117 is expected as a big message, one shown with
// 118 as a brief. A key shown with both has two places.
constexpr uint16_t kShowMessage = 117;
constexpr uint16_t kShowBrief = 118;

// Compared in full with the note's text, so a change to the window's wording has to be made here
// as well.
const QString kNoFolderNote =
    u"Mit dem Datenordner des Spiels (GTA2-Data-Verzeichnis) zeigt die Vorschau den "
    u"Text mit den Schriften des Spiels, an seinem Ort."_s;

// The helpers look their widgets up again on every call instead of keeping pointers, because some
// tests close the window and start a second one. The files and settings have to be written before
// StartLoaded, so that the window finds them when it starts.
class GamePreviewTest : public WindowTest {
  protected:
    // A game folder in the scratch folder: a level style whose glyphs are all
    // 4 x 6 (a space 4 wide) and one script that shows 3001 as a brief and a
    // big message, 3002 as a big message, 3009 as a brief.
    void WriteGameFolder() {
        // The data lies one level below the folder that the setting names: the files go to
        // spiel/data, while GTA2Data is set to spiel.
        const std::string data = dir.File("spiel/data");
        std::filesystem::create_directories(data);
        TestStyle style;
        // The first two fonts, 144 glyphs each, are the ones the brief and the big message are
        // drawn with. The other five only fill their slots with a single 1 x 1 glyph.
        style.fonts = {Glyphs(144, 4, 6), Glyphs(144, 4, 6), Glyphs(1, 1, 1), Glyphs(1, 1, 1),
                       Glyphs(1, 1, 1),   Glyphs(1, 1, 1),   Glyphs(1, 1, 1)};
        style.remaps = 6;
        WriteBytes(data + "/wil.sty", BuildStyle(style));
        // 3001 stands here twice, which gives it two places to choose from. A loaded file without
        // 3009 lacks a key the script shows, so it gets a missing key finding.
        WriteBytes(data + "/wil.scr",
                   MainScript({TextCommand(kShowBrief, 3001), TextCommand(kShowMessage, 3001),
                               TextCommand(kShowMessage, 3002), TextCommand(kShowBrief, 3009)}));
        WriteSettings("[Paths]\nGTA2Data=" + dir.File("spiel") + "\n");
    }

    // A level style whose big message's and brief's glyphs are `width` x 6.
    static Bytes LevelStyle(uint8_t width) {
        TestStyle style;
        // Only the width varies. The height stays 6 as in WriteGameFolder, so a big message keeps
        // its top row at 118 and the tests can tell two levels apart by the columns alone.
        style.fonts = {Glyphs(144, width, 6), Glyphs(144, width, 6), Glyphs(1, 1, 1),
                       Glyphs(1, 1, 1),       Glyphs(1, 1, 1),       Glyphs(1, 1, 1),
                       Glyphs(1, 1, 1)};
        style.remaps = 6;
        return BuildStyle(style);
    }
    // A front end's style: the menu item's and credits' fonts 4 and 5 with
    // glyphs 5 x 7, the others 4 x 6.
    void WriteFrontEnd() {
        TestStyle style;
        // All 14 fonts are filled first, so that indices 4 and 5 exist when they are replaced.
        // Their different size shows in the frame if a wrong font was used.
        style.fonts.assign(14, Glyphs(144, 4, 6));
        style.fonts[4] = Glyphs(144, 5, 7);
        style.fonts[5] = Glyphs(144, 5, 7);
        style.remaps = 16;
        WriteBytes(dir.File("spiel/data/fstyle.sty"), BuildStyle(style));
    }
    // These lookups go by object name and return null when nothing matches. The tests use most
    // results unchecked, so renaming a widget in the window means renaming it here.
    QComboBox* Styles() const { return Window().findChild<QComboBox*>(u"CbGameStyle"_s); }
    QSplitter* Splitter() const { return Window().findChild<QSplitter*>(u"SpPreview"_s); }
    QFrame* PreviewPanel() const { return Window().findChild<QFrame*>(u"PaPreview"_s); }
    // The picture as the view shows it, at its scale.
    QImage Shown() const {
        return Window().findChild<QLabel*>(u"LbGameFrame"_s)->pixmap().toImage();
    }
    // Counts exact matches of the whole QRgb value, alpha included. A blended or smoothed pixel of
    // nearly the same colour does not count.
    static int CountColour(const QImage& image, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }
    TGamePreview* Game() const { return Window().findChild<TGamePreview*>(u"PvGame"_s); }
    QComboBox* Places() const { return Window().findChild<QComboBox*>(u"CbGamePlace"_s); }
    QLabel* Note() const { return Window().findChild<QLabel*>(u"LbGameNote"_s); }
    const TGXTTableModel& Model() const { return *Window().findChild<TGXTTableModel*>(); }
    // Keeps the order of the findings and any duplicates, so an empty result means that there is
    // no finding at all.
    std::vector<TFindingKind> Kinds() const {
        std::vector<TFindingKind> kinds;
        for (const TFinding& finding : Model().Findings().All()) kinds.push_back(finding.Kind);
        return kinds;
    }
    QString KeyTip(int row) const {
        return Model().index(row, TGXTTableModel::KeyColumn).data(Qt::ToolTipRole).toString();
    }
    // The columns of the frame where row `y` has anything but the background.
    static std::pair<int, int> InkedColumns(const QImage& frame, int y) {
        // Both ends are inclusive, and -1 for both means the row is empty. Text 8 pixels wide from
        // 316 gives {316, 323}.
        int first = -1;
        int last = -1;
        // The top left pixel stands for the background, so this holds only while no text covers
        // that corner. The frame must not be null, as there would be no pixel to read.
        const QRgb back = frame.pixel(0, 0);
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixel(x, y) == back) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
};

TEST_F(GamePreviewTest,
       WithoutAFolderTheFindingsAndTheRichPreviewStayAndOneLineSaysWhatItWouldAdd) {
    // No test creates this folder, so the setting is present but leads nowhere.
    WriteSettings("[Paths]\nGTA2Data=" + dir.File("nichts") + "\n");
    // 120 units: more than a big message holds, fine for the general rules.
    StartLoaded({"3001", "3002"}, {std::string(120, 'A'), "B"});
    EXPECT_TRUE(Kinds().empty());
    EXPECT_EQ(KeyTip(0), QString());
    ClickRow(0);
    EXPECT_TRUE(Window().findChild<TTextPreview*>(u"PvText"_s)->isVisible());
    EXPECT_TRUE(Game()->isVisible());
    EXPECT_EQ(Note()->text(), kNoFolderNote);
    EXPECT_TRUE(Game()->Frame().isNull());
}

TEST_F(GamePreviewTest, TheRulesByPlaceJoinTheFindingsWithAFolder) {
    WriteGameFolder();
    // 3001 is too long for a big message; 3009, which the script shows, is missing.
    StartLoaded({"3001", "3002"}, {std::string(120, 'A'), "B"});
    // Kept in a variable because Kinds returns a new vector each time: begin and end taken from
    // two calls would belong to different vectors.
    const std::vector<TFindingKind> kinds = Kinds();
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TFindingKind::MissingKey), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), TFindingKind::PlaceTooLong), kinds.end());
    // Too long for a big message is a warning; the missing key is the file's error.
    EXPECT_EQ(Model().index(0, 0).data(TGXTTableModel::SeverityRole).toInt(),
              TGXTTableModel::WarningFinding);
    EXPECT_EQ(Model().Findings().Errors(), 1);
    EXPECT_EQ(Model().index(1, 0).data(TGXTTableModel::SeverityRole).toInt(),
              TGXTTableModel::NoFinding);
    // Only the start is compared, since this row has a finding and its tooltip goes on after the
    // places. The next row has none, so its tooltip can be compared whole.
    EXPECT_TRUE(KeyTip(0).startsWith(u"Im Spiel: Missionstext, große Meldung\n"_s))
        << KeyTip(0).toStdString();
    EXPECT_EQ(KeyTip(1), u"Im Spiel: große Meldung"_s);
    // The save asks first, as for any error.
    dialogs.errorSaveAnswers.push_back(TErrorSaveAnswer::Cancel);
    // The answer has to be queued before this, because the question is asked while the action
    // runs.
    Action("AcSave")->trigger();
    EXPECT_EQ(dialogs.errorSaveQuestions.size(), 1u);
}

TEST_F(GamePreviewTest, DrawsTheSelectedTextInItsPlaceAndFollowsTheTyping) {
    WriteGameFolder();
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    EXPECT_FALSE(Window().findChild<TTextPreview*>(u"PvText"_s)->isVisible());
    EXPECT_EQ(Game()->Frame().size(), QSize(640, 480));
    EXPECT_EQ(Game()->ShownPlace(), TTextPlace::Message);
    EXPECT_FALSE(Places()->isVisible());
    // A big message: centred, 8 pixels wide, at y (480 - 6) / 4.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(316, 323));
    // The row above the text must be empty. Together with the ink in row 118 this pins the top
    // edge, where (480 - 6) / 4 = 118.5 is cut to 118.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 117).first, -1);

    // The typing adds to the text already there: CDEF is 4 x 4 = 16 pixels wide, so it starts at
    // (640 - 16) / 2 = 312 and ends at 327.
    TypeIntoRow(1, u"EF"_s);
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(312, 327));
}

TEST_F(GamePreviewTest, AKeyWithSeveralPlacesIsDrawnInTheOneChosen) {
    WriteGameFolder();
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(0);
    ASSERT_TRUE(Places()->isVisible());
    ASSERT_EQ(Places()->count(), 2);
    EXPECT_EQ(Places()->itemText(0), u"Missionstext"_s);
    EXPECT_EQ(Game()->ShownPlace(), TTextPlace::Brief);
    // A brief: from x 64, its foot at 480.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 474), std::make_pair(64, 71));

    // Setting the index in code does not send activated, which Qt keeps for a choice made by the
    // user. The test therefore sends it itself.
    Places()->setCurrentIndex(1);
    emit Places()->activated(1);
    EXPECT_EQ(Game()->ShownPlace(), TTextPlace::Message);
    // Row 474 is where the brief's 6 pixel high line began (480 - 6). It must be empty now, so the
    // old place is not left in the picture.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 474).first, -1);
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(316, 323));
}

TEST_F(GamePreviewTest, ATextLongerThanItsPlaceHoldsIsMarkedWhereItStops) {
    WriteGameFolder();
    // 100 is the shortest length that fails, one more than the 99 a big message holds.
    StartLoaded({"3001", "3002"}, {"AB", std::string(100, 'A')});
    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_EQ(Note()->text(),
              u"Passt nicht: große Meldung hält 99 Zeichen; das Spiel zeigt den "
              u"Text nur bis Zeichen 99 von 100."_s);
    // A text that fits must take the note away again, or it would seem to be about the newly
    // selected row.
    ClickRow(0);
    EXPECT_FALSE(Note()->isVisible());
}

TEST_F(GamePreviewTest, APlaceTheFolderCannotDrawSaysWhyAndKeepsTheRichPreview) {
    WriteGameFolder();
    // Removing the style leaves the script in place, so the key's place is still known and only
    // the drawing fails.
    std::filesystem::remove(dir.File("spiel/data/wil.sty"));
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    EXPECT_TRUE(Game()->Frame().isNull());
    EXPECT_EQ(Note()->text(), QString::fromUtf8("für große Meldung fehlt die Stildatei des Levels "
                                                "(wil.sty, ste.sty oder bil.sty)"));
    EXPECT_TRUE(Window().findChild<TTextPreview*>(u"PvText"_s)->isVisible());
}

TEST_F(GamePreviewTest, TheLevelChosenDrawsTheInGamePlacesAndIsRememberedForTheNextStart) {
    WriteGameFolder();
    WriteBytes(dir.File("spiel/data/ste.sty"), LevelStyle(5));
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    ASSERT_TRUE(Styles()->isVisible());
    ASSERT_EQ(Styles()->count(), 2);
    EXPECT_EQ(Styles()->itemText(0), u"wil"_s);
    EXPECT_EQ(Styles()->itemText(1), u"ste"_s);
    EXPECT_EQ(Styles()->currentText(), u"wil"_s);
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(316, 323));

    Styles()->setCurrentIndex(1);
    emit Styles()->activated(1);
    // ste's letters are 5 wide: 10 pixels from 315.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(315, 324));
    // The setting is read after the window has closed, and the second start below then has to pick
    // the level up from the same file.
    Close();
    EXPECT_EQ(IniFile(settingsPath).ReadString("Window", "LevelStyle", ""), "ste");

    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    EXPECT_EQ(Styles()->currentText(), u"ste"_s);
    EXPECT_EQ(InkedColumns(Game()->Frame(), 118), std::make_pair(315, 324));
}

TEST_F(GamePreviewTest, ALevelRememberedThatTheFolderLacksGivesWayToOneItHas) {
    WriteGameFolder();
    // Renaming leaves bil as the only level, while the settings written next remember ste, for
    // which there is no file.
    std::filesystem::rename(dir.File("spiel/data/wil.sty"), dir.File("spiel/data/bil.sty"));
    WriteSettings("[Paths]\nGTA2Data=" + dir.File("spiel") + "\n[Window]\nLevelStyle=ste\n");
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    EXPECT_EQ(Styles()->count(), 1);
    EXPECT_EQ(Styles()->currentText(), u"bil"_s);
}

TEST_F(GamePreviewTest, WithoutALevelStyleInGamePlacesSayWhyWhileTheFrontEndsAreDrawn) {
    WriteGameFolder();
    std::filesystem::remove(dir.File("spiel/data/wil.sty"));
    WriteFrontEnd();
    // The keys' order fixes the rows clicked below: 0 is the big message and brief key, 1 the
    // credits, 2 and 3 the menu items.
    StartLoaded({"3001", "credits", "options", "play"}, {"AB", "*#WAB*#BCD*", "Play", "Play"});
    ClickRow(0);
    EXPECT_TRUE(Game()->Frame().isNull());
    EXPECT_EQ(Note()->text(), QString::fromUtf8("für Missionstext fehlt die Stildatei des Levels "
                                                "(wil.sty, ste.sty oder bil.sty)"));
    EXPECT_FALSE(Styles()->isVisible());

    ClickRow(3);
    ASSERT_FALSE(Game()->Frame().isNull());
    EXPECT_EQ(Game()->ShownPlace(), TTextPlace::Menu);
    // "Play" in font 4, 20 pixels wide, where the main menu's first item stands.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 250), std::make_pair(300, 319));
    // An empty row 249 shows that 250 is the item's top row and not one from its middle.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 249).first, -1);
    EXPECT_FALSE(Styles()->isVisible());
    // The same text under the second item's key stands where that item does.
    ClickRow(2);
    EXPECT_EQ(InkedColumns(Game()->Frame(), 270), std::make_pair(300, 319));
    EXPECT_EQ(InkedColumns(Game()->Frame(), 250).first, -1);

    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    EXPECT_EQ(Game()->ShownPlace(), TTextPlace::Credits);
    // Two lines of 10 pixels, 20 pixels apart from the top, in their styles' colours.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 0), std::make_pair(315, 324));
    EXPECT_EQ(InkedColumns(Game()->Frame(), 20), std::make_pair(315, 324));
    // The glyphs are 7 high and fill rows 0 to 6, so row 7 is the first free one below the first
    // line.
    EXPECT_EQ(InkedColumns(Game()->Frame(), 7).first, -1);
    EXPECT_NE(Game()->Frame().pixel(315, 0), Game()->Frame().pixel(315, 20));
    EXPECT_FALSE(Note()->isVisible());
}

TEST_F(GamePreviewTest, TheViewOutlinesTheFirstUnitThatDoesNotFitTheFrameStaysTheGames) {
    WriteGameFolder();
    // The last unit is a different letter, but it is its position, the 100th after 99 that fit,
    // that makes it the marked one.
    StartLoaded({"3001", "3002"}, {"AB", std::string(99, 'A') + "B"});
    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    // The 100th unit: the line's last, 4 x 6.
    const QRect mark = Game()->UnfitMark();
    EXPECT_EQ(mark.size(), QSize(4, 6));
    // QRect's right edge is left + width - 1, an inclusive column like those of InkedColumns, so
    // the two can be compared directly.
    EXPECT_EQ(InkedColumns(Game()->Frame(), mark.top()).second, mark.right());
    // The user picks the scale 1x.
    auto* scale = Game()->findChild<QComboBox*>(u"CbGameScale"_s);
    ASSERT_NE(scale, nullptr);
    // At 1x a pixel of the shown picture has the same coordinates as in the frame, which lets the
    // mark's position be used on both below.
    scale->setCurrentIndex(TGamePreview::ScaleOne);
    emit scale->activated(TGamePreview::ScaleOne);
    EXPECT_EQ(CountColour(Game()->Frame(), TGamePreview::kUnfitColour), 0);
    const QImage shown = Shown();
    EXPECT_GT(CountColour(shown, TGamePreview::kUnfitColour), 0);
    // The outline runs outside the glyph: 2 pixels to its left is the mark's colour, 4 pixels to
    // its left no longer is.
    EXPECT_EQ(shown.pixel(mark.left() - 2, mark.top() + 2), TGamePreview::kUnfitColour);
    EXPECT_NE(shown.pixel(mark.left() - 4, mark.top() + 2), TGamePreview::kUnfitColour);

    ClickRow(0);
    EXPECT_TRUE(Game()->UnfitMark().isNull());
    EXPECT_EQ(CountColour(Shown(), TGamePreview::kUnfitColour), 0);
}

TEST_F(GamePreviewTest, ABriefTallerThanTheScreenIsMarkedWhereItLeavesIt) {
    WriteGameFolder();
    std::string tall = "A";
    // With the first line this makes 81 lines. At 6 pixels each they need 486 rows, more than the
    // 480 of the screen.
    for (int i = 0; i < 80; ++i) tall += "\nB";
    StartLoaded({"3001", "3009"}, {"AB", tall});
    ClickRow(1);
    ASSERT_FALSE(Game()->Frame().isNull());
    // No single glyph is marked here but one pixel at the brief's left edge, x 64, in the screen's
    // top row.
    EXPECT_EQ(Game()->UnfitMark(), QRect(64, 0, 1, 1));
    EXPECT_EQ(Note()->text(),
              u"Passt nicht: der Text reicht über den Rand des Bildschirms hinaus."_s);
}

TEST_F(GamePreviewTest, WithTheGamesPictureThePreviewTakesHalfTheRoomAndKeepsTheHeightGiven) {
    WriteSettings("[Paths]\nGTA2Data=" + dir.File("nichts") + "\n");
    StartLoaded({"3001"}, {"AB"});
    // Measured without a game folder as the height to compare with. The maximum being equal to it
    // shows that the panel cannot be pulled any taller in this state.
    const int textHeight = PreviewPanel()->height();
    EXPECT_EQ(PreviewPanel()->maximumHeight(), textHeight);
    Close();

    WriteGameFolder();
    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    ClickRow(1);
    // The handle takes part of the splitter's height, so only the rest is shared out. The
    // tolerance of 2 below allows for rounding when it is halved.
    const int room = Splitter()->height() - Splitter()->handleWidth();
    EXPECT_GT(PreviewPanel()->height(), textHeight);
    EXPECT_NEAR(PreviewPanel()->height(), room / 2, 2);
    Splitter()->setSizes({room - 300, 300});
    // setSizes does not send splitterMoved, which reports a drag of the handle. Sending it here
    // makes the new height count as one the user has chosen.
    emit Splitter()->splitterMoved(room - 300, 1);
    Close();
    EXPECT_EQ(IniFile(settingsPath).ReadString("Window", "GamePreview", ""), "300");

    StartLoaded({"3001", "3002"}, {"AB", "CD"});
    EXPECT_EQ(PreviewPanel()->height(), 300);
}

}  // namespace
}  // namespace skrivolt::test
