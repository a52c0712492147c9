// The program started without a display it can use ends with one German
// sentence and exit code 1, not with Qt's text and an abort.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "skrivolt_version.h"
#include "tests/ui/qtprinters.h"
#include "ui/app/displaycheck.h"
#include "ui/window/startarguments.h"

using namespace Qt::Literals::StringLiterals;

namespace skrivolt::test {
namespace {

// Starts the real program as a child process, with the variables that name a display taken out of
// its environment, and compares the exit code and both output streams whole. One parameterized
// suite expects a refusal on stderr with exit code 1, the other a help or version text on stdout
// with exit code 0. The plain tests at the end call the functions behind these texts and the
// argument rules directly, inside the test's own process. They also spell out the sentence for a
// missing display, which the first suite takes from a function call.
struct DisplayCase {
    const char* name;
    QString display;   // null: unset
    QString platform;  // null: unset
    QString expected;  // the whole of stderr
};

class ProgramWithoutDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ProgramWithoutDisplayTest, EndsWithOneGermanSentence) {
    const DisplayCase& c = GetParam();
    // A socket for display :77 means an X server may answer there. The program could then open its
    // window and run until the time limit, so the cases are skipped.
    if (QFileInfo::exists(u"/tmp/.X11-unix/X77"_s)) GTEST_SKIP() << "display :77 exists here";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this the child would inherit the display of the session the tests run in, and find
    // one it can use.
    for (const QString& name :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s}) {
        environment.remove(name);
    }
    // isNull, not isEmpty: a variable set to an empty value is a different case from one that is
    // not set at all.
    if (!c.display.isNull()) environment.insert(u"DISPLAY"_s, c.display);
    if (!c.platform.isNull()) environment.insert(u"QT_QPA_PLATFORM"_s, c.platform);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(SKRIVOLT_PROGRAM), QStringList{});
    // False after 30 seconds, and also when the program could not be started. ASSERT leaves the
    // test then, since exit code and output would mean nothing.
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    // Death by a signal, as after an abort, counts as CrashExit, and the exit code says nothing
    // then.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), c.expected + u'\n');
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray());
}

// The last argument turns `name` into a part of the test's name, so names need to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramWithoutDisplayTest,
    ::testing::Values(
        DisplayCase{"NoneNamed", QString(), QString(), MissingDisplaySentence()},
        DisplayCase{"NamedEmpty", u""_s, QString(), MissingDisplaySentence()},
        DisplayCase{"Stale", u":77"_s, QString(),
                    u"Skrivolt braucht eine grafische Oberfläche, aber die Anzeige lässt sich "
                    u"nicht öffnen (DISPLAY=:77)."_s},
        DisplayCase{"UnknownPlatform", u":77"_s, u"keine"_s,
                    u"Skrivolt braucht eine grafische Oberfläche, aber die Anzeige lässt sich "
                    u"nicht öffnen (DISPLAY=:77, QT_QPA_PLATFORM=keine)."_s}),
    [](const auto& p) { return std::string(p.param.name); });

struct AnswerCase {
    const char* name;
    QStringList arguments;
    QString expected;  // the whole of stdout
};

class ProgramAnswersWithoutDisplayTest : public ::testing::TestWithParam<AnswerCase> {};

// Help and version print like any command-line program's and open no window, so
// they need no display.
TEST_P(ProgramAnswersWithoutDisplayTest, PrintsOnStandardOutputAndEndsWithZero) {
    const AnswerCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No check for display :77 is needed here, because DISPLAY is not set again after this loop.
    for (const QString& name :
         {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s}) {
        environment.remove(name);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(SKRIVOLT_PROGRAM), c.arguments);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()), c.expected);
    EXPECT_EQ(program.readAllStandardError(), QByteArray());
}

// The help text comes from the function itself, so the suite checks that the program prints
// exactly that. The version line is put together here from the macro instead.
const QString kHelp = QString::fromStdString(StartHelpText());
const QString kVersion = u"skrivolt "_s + QStringLiteral(SKRIVOLT_VERSION) + u'\n';

// A file name in front does not hide an option, and of two options the first decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramAnswersWithoutDisplayTest,
    ::testing::Values(AnswerCase{"Help", {u"--help"_s}, kHelp},
                      AnswerCase{"ShortHelp", {u"-h"_s}, kHelp},
                      AnswerCase{"HelpAfterAFile", {u"g.gxt"_s, u"--help"_s}, kHelp},
                      AnswerCase{"Version", {u"--version"_s}, kVersion},
                      AnswerCase{"VersionBeforeHelp", {u"--version"_s, u"--help"_s}, kVersion}),
    [](const auto& p) { return std::string(p.param.name); });

// "--" ends the options, so a "--help" behind it still means Edit. "--helpful" does too, as
// options are compared whole and not by their beginning.
TEST(StartRequestTest, HelpAndVersionOnlyBeforeTheEndOfTheOptions) {
    const struct {
        std::vector<std::string> arguments;
        TStartRequest request;
    } cases[] = {
        {{}, TStartRequest::Edit},
        {{"g.gxt"}, TStartRequest::Edit},
        {{"--reference", "e.gxt", "g.gxt"}, TStartRequest::Edit},
        {{"--help"}, TStartRequest::Help},
        {{"-h", "g.gxt"}, TStartRequest::Help},
        {{"--version"}, TStartRequest::Version},
        {{"g.gxt", "--version", "--help"}, TStartRequest::Version},
        {{"--", "--help"}, TStartRequest::Edit},
        {{"--helpful"}, TStartRequest::Edit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartRequest(c.arguments), c.request) << testing::PrintToString(c.arguments);
    }
    EXPECT_TRUE(StartHelpText().starts_with("Aufruf: skrivolt [--reference REFERENZ.gxt] "));
    EXPECT_EQ(VersionLine(), std::string("skrivolt ") + SKRIVOLT_VERSION + "\n");
}

TEST(StartRequestTest, FilesAfterTheEndOfTheOptionsAreFiles) {
    const TStartFiles files = ParseStartFiles({"--", "--reference", "--help"});
    EXPECT_EQ(files.file, "--reference");
    EXPECT_EQ(files.reference, "");
    EXPECT_EQ(files.error, "");
}

TEST(DisplaySentenceTest, MissingDisplayIsNamed) {
    EXPECT_EQ(MissingDisplaySentence(),
              u"Skrivolt braucht eine grafische Oberfläche, aber es ist keine Anzeige verfügbar "
              u"(DISPLAY und WAYLAND_DISPLAY sind leer)."_s);
}

// The arguments stand for DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, in this order. One left
// null drops out with its comma; with all three null the brackets go too.
TEST(DisplaySentenceTest, UnusableDisplayNamesOnlyTheVariablesSet) {
    const QString start =
        u"Skrivolt braucht eine grafische Oberfläche, aber die Anzeige lässt sich nicht öffnen"_s;
    EXPECT_EQ(UnusableDisplaySentence({}, u"wayland-0"_s, {}),
              start + u" (WAYLAND_DISPLAY=wayland-0)."_s);
    EXPECT_EQ(UnusableDisplaySentence(u":1"_s, u"wayland-0"_s, u"xcb"_s),
              start + u" (DISPLAY=:1, WAYLAND_DISPLAY=wayland-0, QT_QPA_PLATFORM=xcb)."_s);
    EXPECT_EQ(UnusableDisplaySentence({}, {}, {}), start + u'.');
}

}  // namespace
}  // namespace skrivolt::test
