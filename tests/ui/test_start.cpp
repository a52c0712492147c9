// The window at start: settings file, command-line arguments, and the settings
// written at close.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "platform/errors.h"
#include "platform/inifile.h"
#include "tests/ui/windowtest.h"
#include "ui/document/bytestrings.h"
#include "ui/widgets/gxtlistview.h"
#include "ui/window/settings.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

using StartTest = WindowTest;

// The settings file without the window's section, which the close appends
// after a blank line.
std::string WithoutWindowSection(const Bytes& written) {
    std::string text(written.begin(), written.end());
    // The match starts at the newline that ends the last kept line, so cutting at window + 1 keeps
    // that newline and drops the blank line, the section and whatever follows it:
    // "Key=1\n\n[Window]\n..." becomes "Key=1\n". Text without the section comes back whole, so a
    // comparison made through this helper does not show whether the section was written.
    const std::size_t window = text.find("\n\n[Window]\n");
    if (window != std::string::npos) text.erase(window + 1);
    return text;
}

TEST_F(StartTest, WithoutSettingsFileOrArgumentsStartsEmpty) {
    TFMain& window = Start();
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4"_s);
    EXPECT_EQ(Ctl(window).EdGTADir->text(), DefaultDataDirectory());
    EXPECT_FALSE(Ctl(window).BtSave->isEnabled());
    EXPECT_FALSE(Ctl(window).BtSaveAs->isEnabled());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(Ctl(window).LbItemsCount->isHidden());
    EXPECT_EQ(Ctl(window).LbKeyName->text(), QString());
    EXPECT_EQ(Ctl(window).EdText->text(), QString());
    // Qt's index for no selection; 0 would mean that the first language is chosen.
    EXPECT_EQ(Ctl(window).CbLanguage->currentIndex(), -1);
    EXPECT_EQ(window.focusWidget(), Ctl(window).EdGTADir);
    EXPECT_EQ(Window().Document().FileName(), "");
    EXPECT_TRUE(errors.Messages().empty());
}

struct SettingsCase {
    const char* name;
    const char* content;
    QString expected;  // null: the default
};

// WindowTest already brings the ::testing::Test base, so the parameter is mixed in through
// WithParamInterface. TestWithParam would add a second Test base.
class SettingsReadTest : public WindowTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsReadTest, DataDirectoryComesFromTheSettingsFile) {
    WriteSettings(GetParam().content);
    // A null QString compares equal to an empty one, so isNull() has to tell them apart. u""_s is
    // empty but not null: "GTA2Data=" without a value must leave the field empty, while a missing
    // key or section gives the default directory.
    const QString expected =
        GetParam().expected.isNull() ? DefaultDataDirectory() : GetParam().expected;
    EXPECT_EQ(Ctl(Start()).EdGTADir->text(), expected);
}

// NamesInOtherCase also covers CRLF line ends and blanks around the value, which must not reach
// the field. The lambda makes the name part of the test's name, so a new case needs a unique one
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, SettingsReadTest,
    ::testing::Values(SettingsCase{"WindowsPath", "[Paths]\nGTA2Data=C:\\Games\\GTA2\\data\\\n",
                                   u"C:\\Games\\GTA2\\data\\"_s},
                      SettingsCase{"PresentButEmpty", "[Paths]\nGTA2Data=\n", u""_s},
                      SettingsCase{"NamesInOtherCase", "[paths]\r\ngta2data = /spiele/gta2 \r\n",
                                   u"/spiele/gta2"_s},
                      SettingsCase{"NonAsciiPath", "[Paths]\nGTA2Data=/home/jürgen/gta2\n",
                                   u"/home/jürgen/gta2"_s},
                      SettingsCase{"KeyMissing", "[Paths]\nOther=1\n", QString()},
                      SettingsCase{"SectionMissing", "[Other]\nGTA2Data=/x\n", QString()},
                      SettingsCase{"EmptyFile", "", QString()}),
    [](const auto& p) { return std::string(p.param.name); });

// A value comes back exactly from a close and the next start.
class SettingsRoundTripTest : public WindowTest, public ::testing::WithParamInterface<QString> {};

// The value goes from the file into the window, back into the file at close, and into a second
// window. Checking the file and the second window separately shows which half of the trip changed
// it.
TEST_P(SettingsRoundTripTest, CloseWritesTheDataDirectoryExactly) {
    WriteSettings("[Paths]\nGTA2Data=" + NativeFromPath(GetParam()) + "\n");
    Start();
    Close();
    // The fallback "missing" is unlike each parameter, so a dropped key cannot pass for the empty
    // value that the second case expects.
    EXPECT_EQ(IniFile(settingsPath).ReadString("Paths", "GTA2Data", "missing"),
              NativeFromPath(GetParam()));
    EXPECT_EQ(Ctl(Start()).EdGTADir->text(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRoundTripTest,
                         ::testing::Values(u"C:\\Games\\GTA2\\data\\"_s, u""_s,
                                           u"/spiele/gta 2/"_s));

TEST_F(StartTest, BeendenWritesTheTypedDirectoryAndCloses) {
    TFMain& window = Start();
    // The field starts with the default directory; without the selection the typed characters
    // would be added to it instead of replacing it.
    Ctl(window).EdGTADir->selectAll();
    QTest::keyClicks(Ctl(window).EdGTADir, u"/neu/daten"_s);
    QTest::mouseClick(Ctl(window).BtExit, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(IniFile(settingsPath).ReadString("Paths", "GTA2Data", "missing"), "/neu/daten");
}

// The comment line, the foreign section and the order of the lines must survive the close; the
// value of GTA2Data is the one thing that changes ahead of the window's own section.
TEST_F(StartTest, CloseCommandWritesSettingsAndKeepsOtherLines) {
    WriteSettings("; remembered by the editor\n[Paths]\nGTA2Data=/alt\n[Other]\nKey=1\n");
    TFMain& window = Start();
    Ctl(window).EdGTADir->setText(u"/neu"_s);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(WithoutWindowSection(ReadBytes(settingsPath)),
              "; remembered by the editor\n[Paths]\nGTA2Data=/neu\n[Other]\nKey=1\n");
}

TEST_F(StartTest, UnwritableSettingsFileIsReportedAndTheWindowClosesAnyway) {
    // A folder in the settings file's place can be written by nobody, root included.
    std::filesystem::create_directory(settingsPath);
    TFMain& window = Start();
    window.close();
    EXPECT_FALSE(window.isVisible());
    // Exactly one report is asserted before the index below, since reading element 0 of an empty
    // list would be undefined.
    ASSERT_EQ(dialogs.errorReports.size(), 1u);
    EXPECT_EQ(dialogs.errorReports[0], u"nach "_s +
                                           QDir::toNativeSeparators(PathFromNative(settingsPath)) +
                                           u" kann nicht geschrieben werden"_s);
}

TEST_F(StartTest, FirstArgumentIsLoadedAndASecondIgnored) {
    const std::string first = WriteGxt("first.gxt", {"ONE", "TWO"}, {"eins", "zwei"});
    const std::string second = WriteGxt("second.gxt", {"OTHER"}, {"anders"});
    TFMain& window = Start({first, second});
    EXPECT_EQ(Window().Document().FileName(), first);
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4 - "_s + PathFromNative(first));
    EXPECT_TRUE(Ctl(window).BtSave->isEnabled());
    EXPECT_TRUE(Ctl(window).BtSaveAs->isEnabled());
    const std::vector<std::pair<QString, QString>> rows = {{u"ONE"_s, u"eins"_s},
                                                           {u"TWO"_s, u"zwei"_s}};
    EXPECT_EQ(View().rows, rows);
    EXPECT_EQ(Ctl(window).LbItemsCount->text(), u"2 Schlüssel insgesamt"_s);
    EXPECT_FALSE(Ctl(window).LbItemsCount->isHidden());
    EXPECT_TRUE(errors.Messages().empty());
}

// The "/./" would disappear if the path were normalised on the way, so finding it in both the
// document's name and the title shows that the argument is passed on as given.
TEST_F(StartTest, ArgumentIsTakenUnchanged) {
    WriteGxt("file.gxt", {"KEY"}, {"text"});
    const std::string relative = dir.Path() + "/./file.gxt";
    TFMain& window = Start({relative});
    EXPECT_EQ(Window().Document().FileName(), relative);
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4 - "_s + PathFromNative(relative));
}

TEST_F(StartTest, MissingArgumentFileIsReportedAndTheWindowStartsEmpty) {
    const std::string missing = dir.File("missing.gxt");
    TFMain& window = Start({missing});
    // The whole list is compared, so a second message for the same missing file would fail as
    // well.
    EXPECT_EQ(errors.Messages(), std::vector<std::string>{"Fehler: Datei nicht gefunden"});
    EXPECT_EQ(window.windowTitle(), u"Skrivolt v1.4"_s);
    EXPECT_EQ(Window().Document().FileName(), "");
    EXPECT_FALSE(Ctl(window).BtSave->isEnabled());
    EXPECT_TRUE(Ctl(window).LbItemsCount->isHidden());
}

struct SettingsPathCase {
    const char* name;
    QString exePath;
    bool folderWritable;
    QString expected;
};

class SettingsPathTest : public ::testing::TestWithParam<SettingsPathCase> {};

TEST_P(SettingsPathTest, ExtensionReplacedOrUserFolder) {
    const SettingsPathCase& c = GetParam();
    EXPECT_EQ(SettingsFilePath(c.exePath, c.folderWritable, u"/home/user/.config/skrivolt"_s),
              c.expected);
}

// DotInFolderOnly guards against cutting at the last dot of the whole path, which would turn
// "/opt/app.d/skrivolt" into "/opt/app.ini". ReadOnlyFolder moves the file to the user's folder
// under the same base name.
INSTANTIATE_TEST_SUITE_P(
    Paths, SettingsPathTest,
    ::testing::Values(SettingsPathCase{"NoExtension", u"/opt/skrivolt/skrivolt"_s, true,
                                       u"/opt/skrivolt/skrivolt.ini"_s},
                      SettingsPathCase{"ExtensionReplaced", u"/opt/skrivolt/Skrivolt.exe"_s, true,
                                       u"/opt/skrivolt/Skrivolt.ini"_s},
                      SettingsPathCase{"DotInFolderOnly", u"/opt/app.d/skrivolt"_s, true,
                                       u"/opt/app.d/skrivolt.ini"_s},
                      SettingsPathCase{"ReadOnlyFolder", u"/nonexistent-folder/skrivolt"_s, false,
                                       u"/home/user/.config/skrivolt/skrivolt.ini"_s}),
    [](const auto& p) { return std::string(p.param.name); });

// A plain TEST registers as SettingsPathTest, while the parameterised cases run as
// Paths/SettingsPathTest, so the two can share the name despite their different fixtures. Here an
// existing, writable file outweighs a folder reported as not writable.
TEST(SettingsPathTest, ReadOnlyFolderWithSettingsFileKeepsIt) {
    TempDir folder;
    WriteBytes(folder.File("skrivolt.ini"), {});
    const QString exe = PathFromNative(folder.File("skrivolt"));
    EXPECT_EQ(SettingsFilePath(exe, false, u"/home/user/.config/skrivolt"_s),
              PathFromNative(folder.File("skrivolt.ini")));
}

// Runs `check` as a user without root's right to write every file: in a child
// process with the user "nobody" when the tests run as root.
bool AsUnprivileged(const std::function<bool()>& check) {
    // Without root the check runs in this process. In the child its result travels back as the
    // exit code, 0 for true, so `check` has to return a bool: a failed EXPECT there would be
    // recorded in the child's memory alone.
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group must go first, because after setuid the process no longer has the right to
        // change it. A failed drop counts as a failed check. The _exit below skips destructors and
        // exit handlers, so the child does not remove the parent's temporary folder.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    // The order matters: a failed fork gives -1 and is never waited for, and status is read after
    // waitpid has filled it in. A child ended by a signal gives false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The folder is opened with mode 0755 so that the unprivileged child can reach the file inside it;
// the file's mode 0444 then denies the write. Root could write the file despite that mode, hence
// the detour through AsUnprivileged.
TEST(SettingsPathTest, ASettingsFileThatCannotBeWrittenGivesWayToTheUsersFolder) {
    TempDir folder;
    ::chmod(folder.Path().c_str(), 0755);
    const std::string file = folder.File("skrivolt.ini");
    WriteBytes(file, {});
    ::chmod(file.c_str(), 0444);
    const QString exe = PathFromNative(folder.File("skrivolt"));
    const QString user = u"/home/user/.config/skrivolt"_s;
    // Both values must give the user's folder: a file that cannot be written decides the matter
    // even when its folder is writable.
    for (bool folderWritable : {true, false}) {
        EXPECT_TRUE(AsUnprivileged([&] {
            return SettingsFilePath(exe, folderWritable, user) == user + u"/skrivolt.ini"_s;
        })) << folderWritable;
    }
    // Writable, it stays where it is.
    ::chmod(file.c_str(), 0666);
    EXPECT_TRUE(
        AsUnprivileged([&] { return SettingsFilePath(exe, false, user) == PathFromNative(file); }));
}

// The two bytes are not valid UTF-8, so a trip through the text field would lose them; an
// untouched field must therefore write back the bytes that were read. In the literal, the "-"
// after \xFE matters too: a hex digit there would be taken into the escape.
TEST_F(StartTest, ADataFolderThatIsNoValidTextKeepsItsBytes) {
    WriteSettings("[Paths]\nGTA2Data=/daten/\xFF\xFE-alt\n");
    Start();
    Close();
    EXPECT_EQ(WithoutWindowSection(ReadBytes(settingsPath)),
              "[Paths]\nGTA2Data=/daten/\xFF\xFE-alt\n");

    // A path the user typed is written as typed.
    Start();
    Ctl(Window()).EdGTADir->setText(u"/neu/daten"_s);
    Close();
    EXPECT_EQ(IniFile(settingsPath).ReadString("Paths", "GTA2Data", "missing"), "/neu/daten");
}

TEST(SettingsPathTest, FailedWriteNamesThePathInThePlatformsOwnForm) {
    TempDir folder;
    // A folder in the file's place can be written by nobody.
    std::filesystem::create_directory(folder.File("skrivolt.ini"));
    const QString path = PathFromNative(folder.Path()) + u"/skrivolt.ini"_s;
    try {
        // The call must throw. Without the ADD_FAILURE after it, a write that succeeded would pass
        // unnoticed, as the expectation stands in the handler.
        WriteClosingSettings(path, {u"/daten"_s, {}, {}});
        ADD_FAILURE() << "the write did not fail";
    } catch (const Error& error) {
        EXPECT_EQ(MessageFromUtf8(error.what()), u"nach "_s + QDir::toNativeSeparators(path) +
                                                     u" kann nicht geschrieben werden"_s);
    }
}

// Two levels are absent, "config" and "skrivolt" inside it, so creating just the last folder would
// not be enough.
TEST(SettingsPathTest, WriteCreatesAMissingUserFolder) {
    TempDir folder;
    const QString path = PathFromNative(folder.File("config/skrivolt/skrivolt.ini"));
    WriteClosingSettings(path, {u"/daten"_s, {}, {}});
    EXPECT_EQ(ReadDataDirectory(path), u"/daten"_s);
}

}  // namespace
}  // namespace skrivolt::test
