// Opening a file: through the dialog, through the language list, and loads
// that fail.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "tests/support/specialfiles.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using LoadTest = WindowTest;

// Follows one load through everything it must update: the document's name, the title, both save
// buttons, the rows, the count and the selection.
TEST_F(LoadTest, LadenLoadsTheChosenFile) {
    // The umlauts go in through Stored and must come back as the same characters in the row
    // checked below, so the conversion is tested along with the load.
    const std::string path = WriteGxt("e.gxt", {"GREET", "UMLAUT", "BANG"},
                                      {"Hallo", Stored("Grüße Ärger Öl"), "Ja! Nein"});
    TFMain& window = Start();
    // A folder unlike the chosen file's, so the folder recorded by the dialog can only have come
    // from this field.
    Ctl(window).EdGTADir->setText(u"/start/hier"_s);
    LoadThroughDialog(path);

    EXPECT_EQ(dialogs.openDirs, std::vector<QString>{u"/start/hier"_s});
    EXPECT_EQ(Window().Document().FileName(), path);
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4 - "_s + PathFromNative(path));
    EXPECT_TRUE(Ctl(window).BtSave->isEnabled());
    EXPECT_TRUE(Ctl(window).BtSaveAs->isEnabled());
    const std::vector<std::pair<QString, QString>> rows = {
        {u"GREET"_s, u"Hallo"_s}, {u"UMLAUT"_s, u"Grüße Ärger Öl"_s}, {u"BANG"_s, u"Ja! Nein"_s}};
    EXPECT_EQ(View().rows, rows);
    EXPECT_EQ(Ctl(window).LbItemsCount->text(), u"3 Schlüssel insgesamt"_s);
    EXPECT_FALSE(Ctl(window).LbItemsCount->isHidden());
    EXPECT_TRUE(NoRowSelected());
    EXPECT_TRUE(errors.Messages().empty());
}

// A file is loaded first so that there is a filled window to lose; comparing two empty views would
// prove little.
TEST_F(LoadTest, CancelledLadenChangesNothing) {
    const std::string path = WriteGxt("e.gxt", {"KEY"}, {"text"});
    Start();
    LoadThroughDialog(path);
    const TWindowView before = View();
    dialogs.openAnswers.push_back(kCancelled);
    QTest::mouseClick(Ctl(Window()).BtLoad, Qt::LeftButton);
    // Two dialogs, one for the load and one for the cancelled click: the unchanged view does not
    // come from a click that did nothing.
    EXPECT_EQ(dialogs.openDirs.size(), 2u);
    EXPECT_EQ(View(), before);
}

// After a load the key label and the text field are empty until a row is
// selected, whichever way the file came; typing reaches no row and is not kept.
TEST_F(LoadTest, LoadEmptiesEditFieldAndKeyLabelAndClearsTheSelection) {
    const std::string first = WriteGxt("first.gxt", {"A", "B"}, {"alpha", "beta"});
    // Named e.gxt because the language pass below picks index 0, which looks for that name in the
    // data directory.
    const std::string second = WriteGxt("e.gxt", {"C"}, {"gamma"});
    TFMain& window = Start({first});
    EXPECT_TRUE(Ctl(window).EdText->isReadOnly());
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()));
    for (const bool byLanguage : {false, true}) {
        // The last row differs per pass: row 1 ("beta") of the first file, then row 0 ("gamma"),
        // the only row of the file the first pass loaded.
        ClickRow(RowCount() - 1);
        // Without a filled label before the load, finding it empty afterwards would show nothing.
        ASSERT_FALSE(Ctl(window).LbKeyName->text().isEmpty());
        if (byLanguage) {
            ChooseLanguage(0);
        } else {
            LoadThroughDialog(second);
        }
        ASSERT_EQ(window.Document().FileName(), second);
        EXPECT_EQ(Ctl(window).EdText->text(), QString()) << byLanguage;
        EXPECT_EQ(Ctl(window).LbKeyName->text(), QString()) << byLanguage;
        EXPECT_TRUE(NoRowSelected());
        // With no row selected the typed letter must go nowhere: not into the field, not into the
        // row, and not into the unsaved state.
        QTest::keyClicks(Ctl(window).EdText, u"x"_s);
        EXPECT_EQ(Ctl(window).EdText->text(), QString());
        EXPECT_EQ(Row(0)->text(1), u"gamma"_s);
        EXPECT_FALSE(window.HasUnsavedEdits());
    }
    // Selecting a row makes the field usable again, so its being read-only was tied to the missing
    // selection and not to the load itself.
    ClickRow(0);
    EXPECT_EQ(Ctl(window).EdText->text(), u"gamma"_s);
    EXPECT_FALSE(Ctl(window).EdText->isReadOnly());
}

// Checks size and order together. Sorted as text, K999 would come last; K2999 in row 2999 shows
// that the rows keep the order of the file.
TEST_F(LoadTest, ThreeThousandEntriesFillTheList) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 3000; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back("Text " + std::to_string(i));
    }
    TFMain& window = Start({WriteGxt("big.gxt", keys, texts)});
    // Stops the test here if rows are missing, since the next lines reach for row 2999.
    ASSERT_EQ(RowCount(), 3000);
    EXPECT_EQ(Row(2999)->text(0), u"K2999"_s);
    EXPECT_EQ(Row(2999)->text(1), u"Text 2999"_s);
    EXPECT_EQ(Ctl(window).LbItemsCount->text(), u"3000 Schlüssel insgesamt"_s);
}

// The language list finds the game's file in the data directory.
struct LanguageCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores; hence "Franzoesisch".
    const char* name;
    int index;
    const char* fileName;
    // Whether the data directory is entered with a "/" at its end. Both spellings must lead to the
    // same file name.
    bool trailingSeparator;
};

class LanguageLoadTest : public WindowTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageLoadTest, ChoiceLoadsTheLanguageFile) {
    const LanguageCase& c = GetParam();
    // The single entry's text is the file's own name, so the row shows which file was really read.
    const std::string expected = WriteGxt(c.fileName, {"LANG"}, {c.fileName});
    TFMain& window = Start();
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path() + (c.trailingSeparator ? "/" : "")));
    ChooseLanguage(c.index);

    EXPECT_EQ(Window().Document().FileName(), expected);
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4 - "_s + PathFromNative(expected));
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0)->text(1), QString::fromLatin1(c.fileName));
    EXPECT_TRUE(Ctl(window).BtSave->isEnabled());
    EXPECT_TRUE(Ctl(window).CbLanguage->isEnabled());
    // The choice stays on the loaded language, and the list, which is disabled during a load, is
    // usable again.
    EXPECT_EQ(Ctl(window).CbLanguage->currentIndex(), c.index);
    EXPECT_TRUE(errors.Messages().empty());
}

// Covers indexes 0 to 4, one per language file. The directory ends in a separator for the odd
// indexes and has none for the even ones.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageLoadTest,
                         ::testing::Values(LanguageCase{"Englisch", 0, "e.gxt", false},
                                           LanguageCase{"Deutsch", 1, "g.gxt", true},
                                           LanguageCase{"Franzoesisch", 2, "f.gxt", false},
                                           LanguageCase{"Spanisch", 3, "s.gxt", true},
                                           LanguageCase{"Italienisch", 4, "i.gxt", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LoadTest, MissingLanguageFileIsReportedAndChangesNothing) {
    const std::string loaded = WriteGxt("loaded.gxt", {"KEY"}, {"text"});
    TFMain& window = Start({loaded});
    const TWindowView before = View();
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()));
    // Index 1 stands for g.gxt, which was never written to the scratch folder.
    ChooseLanguage(1);

    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{"Fehler: Datei existiert nicht: " + dir.Path() + "/g.gxt"});
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(Ctl(window).CbLanguage->isEnabled());
    // The list keeps the failed choice although the window still shows loaded.gxt.
    EXPECT_EQ(Ctl(window).CbLanguage->currentIndex(), 1);
}

#ifndef _WIN32
// Things that can sit at a language file's path without being a regular file. These cases are not
// built on Windows.
struct NotAFileCase {
    const char* name;
    // Creates the thing at the path it is given.
    std::function<void(const std::string&)> make;
    // The part of the error message that must name what was found.
    std::string saying;
};

class LanguageNotAFileTest : public LoadTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(LanguageNotAFileTest, IsNamedForWhatItIsAndChangesNothing) {
    const std::string loaded = WriteGxt("loaded.gxt", {"KEY"}, {"text"});
    TFMain& window = Start({loaded});
    const TWindowView before = View();
    // Put where index 1 will look. Opening a FIFO for reading normally waits for a writer, so a
    // load that simply opened it could hang here instead of reporting.
    GetParam().make(dir.File("g.gxt"));
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()));
    ChooseLanguage(1);

    const std::vector<std::string> messages = errors.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(GetParam().saying), std::string::npos) << messages[0];
    // Something does exist at the path, so the message for a missing file would mislead.
    EXPECT_EQ(messages[0].find("existiert nicht"), std::string::npos) << messages[0];
    EXPECT_EQ(View(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageNotAFileTest,
                         ::testing::Values(NotAFileCase{"Fifo", MakeFifo, "benannte Pipe (FIFO)"},
                                           NotAFileCase{"Folder",
                                                        [](const std::string& path) {
                                                            // create_directory is overloaded, so its bare name
                                                            // could not be stored in the std::function; the
                                                            // lambda picks the overload.
                                                            std::filesystem::create_directory(path);
                                                        },
                                                        "ist ein Ordner"}),
                         [](const auto& p) { return std::string(p.param.name); });
#endif

// An empty directory still gets its separator: "" plus "/" plus "e.gxt" gives "/e.gxt", not a path
// relative to the current folder.
TEST_F(LoadTest, EmptyDataDirectoryLooksAtTheRoot) {
    // With a real file there the load could succeed or fail for another reason, and the expected
    // message would not appear.
    if (std::filesystem::exists("/e.gxt")) GTEST_SKIP() << "/e.gxt exists on this machine";
    TFMain& window = Start();
    Ctl(window).EdGTADir->clear();
    ChooseLanguage(0);
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Fehler: Datei existiert nicht: /e.gxt"});
    EXPECT_EQ(Window().Document().FileName(), "");
}

TEST_F(LoadTest, DataDirectoryIsNotTrimmed) {
    // A good file in the folder without the blank: if the blank were trimmed, the load would
    // succeed and no message would come.
    WriteGxt("e.gxt", {"KEY"}, {"text"});
    TFMain& window = Start();
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()) + u" "_s);
    ChooseLanguage(0);
    EXPECT_EQ(errors.Messages(),
              std::vector<std::string>{"Fehler: Datei existiert nicht: " + dir.Path() + " /e.gxt"});
}

TEST_F(LoadTest, LanguageListIsDisabledWhileTheFileLoads) {
    // The file has to be broken, because the error box is the one moment at which this test can
    // look inside a running load.
    WriteBrokenGxt("e.gxt");
    TFMain& window = Start();
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()));
    std::vector<bool> enabledDuringLoad;
    dialogs.onErrorBox = [&] { enabledDuringLoad.push_back(Ctl(window).CbLanguage->isEnabled()); };
    ChooseLanguage(0);
    // Exactly one entry: one box was shown, and the list was disabled at that moment.
    EXPECT_EQ(enabledDuringLoad, std::vector<bool>{false});
    EXPECT_TRUE(Ctl(window).CbLanguage->isEnabled());
}

TEST_F(LoadTest, LanguageListIsEnabledAgainWhenAnErrorEscapesTheLoad) {
    WriteBrokenGxt("e.gxt");
    TFMain& window = Start();
    Ctl(window).EdGTADir->setText(PathFromNative(dir.Path()));
    // An error box that fails lets an error escape the load.
    dialogs.onErrorBox = [] { throw std::runtime_error("Box kaputt"); };
    ChooseLanguage(0);
    EXPECT_TRUE(Ctl(window).CbLanguage->isEnabled());
    // The escaped error ends up as a report with the exception's own text, and the window stays
    // open.
    EXPECT_EQ(dialogs.errorReports, std::vector<QString>{u"Box kaputt"_s});
    EXPECT_TRUE(window.isVisible());
}

TEST_F(LoadTest, NoLanguageChosenDoesNothing) {
    TFMain& window = Start();
    // -1 is QComboBox's index for no selection. The handler is then called directly, so the check
    // does not depend on which signals the list sends for that change.
    Ctl(window).CbLanguage->setCurrentIndex(-1);
    window.CbLanguageChange();
    EXPECT_TRUE(errors.Messages().empty());
    EXPECT_EQ(Window().Document().FileName(), "");
}

// A failed load leaves the window exactly as it was, whichever way it came.
enum class LoadWay { Dialog, Language };

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the value would appear as a number or as bytes. The test names come from the lambda at the
// instantiation instead.
void PrintTo(LoadWay way, std::ostream* out) {
    *out << (way == LoadWay::Dialog ? "Dialog" : "Language");
}

class FailedLoadTest : public WindowTest, public ::testing::WithParamInterface<LoadWay> {
  protected:
    // Both ways lead to the same broken file: the dialog gets its path, while the language list
    // finds it as e.gxt through index 0 and the data directory.
    void LoadBroken() {
        const std::string broken = WriteBrokenGxt("e.gxt");
        if (GetParam() == LoadWay::Dialog) {
            LoadThroughDialog(broken);
        } else {
            Ctl(Window()).EdGTADir->setText(PathFromNative(dir.Path()));
            ChooseLanguage(0);
        }
    }
};

TEST_P(FailedLoadTest, AfterAFileWasLoaded) {
    // Must not be called e.gxt, or LoadBroken would write over it.
    const std::string good = WriteGxt("good.gxt", {"KEEP", "ME"}, {"bleibt", "auch"});
    const Bytes goodBytes = ReadBytes(good);
    Start({good});
    const TWindowView before = View();
    // Held by value, so that it can be compared with the window's table after the failed load; the
    // view alone covers only what the window shows.
    const TGXTFile table = Window().Document().Table();
    LoadBroken();

    ASSERT_EQ(errors.Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(errors.Messages()[0].rfind("Fehler: ", 0), 0u);
    EXPECT_EQ(View(), before);
    EXPECT_TRUE(Window().Document().Table() == table);
    // "Speichern" still writes the file that was loaded, unchanged.
    QTest::mouseClick(Ctl(Window()).BtSave, Qt::LeftButton);
    EXPECT_EQ(ReadBytes(good), goodBytes);
    // Still the one message from the failed load: the save added none.
    EXPECT_EQ(errors.Messages().size(), 1u);
}

// With no earlier file there is nothing to fall back on, so the window must stay in its empty
// state, with saving disabled and the count hidden.
TEST_P(FailedLoadTest, AsTheFirstLoad) {
    Start();
    const TWindowView before = View();
    LoadBroken();
    EXPECT_EQ(errors.Messages().size(), 1u);
    EXPECT_EQ(View(), before);
    EXPECT_FALSE(Ctl(Window()).BtSave->isEnabled());
    EXPECT_TRUE(Ctl(Window()).LbItemsCount->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedLoadTest,
                         ::testing::Values(LoadWay::Dialog, LoadWay::Language), [](const auto& p) {
                             return std::string(p.param == LoadWay::Dialog ? "Dialog" : "Language");
                         });

}  // namespace
}  // namespace skrivolt::test
