/*
 * Tests ParseCommandLine on small commands made up here, which differ in their number of files and
 * in their options. The accepting tests look at the fields of the resulting TCommandLine.
 * RefusesWrongCalls runs a table of bad calls and compares the text of each UsageError exactly, so
 * a reworded message has to be changed there too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command.h"

namespace skrivolt::cli {
namespace {

const TOption kOutputOnly[] = {kOutputOption};
const TOption kFormatOptions[] = {kFormatOption, kReferenceOption, kOutputOption};
// A flag, as a command may take one.
bool TCommandLine::*const kHelpFlag = &TCommandLine::Help;
// `Flag` names the TCommandLine member that the option sets. The tests borrow Help for "--plain",
// which is why SetsAFlag looks at `line.Help`.
const TOption kFlagOptions[] = {{.Name = "--plain", .Flag = kHelpFlag}, kReferenceOption};

const TCommand kOneFile = {.Name = "one", .MinFiles = 1, .MaxFiles = 1, .Options = kOutputOnly};
const TCommand kTwoFiles = {.Name = "two", .MinFiles = 2, .MaxFiles = 2, .Options = kFormatOptions};
// Takes no options at all, so even "-o" is unknown to it.
const TCommand kManyFiles = {.Name = "many", .MinFiles = 1, .MaxFiles = kAnyNumber};
// ReferenceFormat ties "--reference" to one format: without "--format po" the reference is
// refused. The file counts stay at the defaults of TCommand, here and in kFlag.
const TCommand kFormats = {.Name = "formats", .Options = kFormatOptions, .ReferenceFormat = "po"};
const TCommand kFlag = {.Name = "flag", .Options = kFlagOptions};

TEST(ParseCommandLine, TakesFilesAndOutputInAnyOrder) {
    const std::vector<std::vector<std::string>> calls = {{"a.gxt", "-o", "out.csv"},
                                                         {"-o", "out.csv", "a.gxt"}};
    for (const auto& args : calls) {
        TCommandLine line = ParseCommandLine(kOneFile, args);
        EXPECT_FALSE(line.Help);
        EXPECT_EQ(line.Files, std::vector<std::string>{"a.gxt"});
        EXPECT_EQ(line.Output, "out.csv");
    }
}

TEST(ParseCommandLine, LeavesOutputEmptyWithoutOption) {
    TCommandLine line = ParseCommandLine(kManyFiles, std::vector<std::string>{"a", "b", "c"});
    EXPECT_EQ(line.Files, (std::vector<std::string>{"a", "b", "c"}));
    // The output is an optional, so a missing "-o" can be told from one with a value.
    EXPECT_FALSE(line.Output.has_value());
}

TEST(ParseCommandLine, DoubleDashEndsTheOptions) {
    // "--help" wins over other problems elsewhere, yet after "--" it is a plain file name like
    // "-o".
    TCommandLine line =
        ParseCommandLine(kManyFiles, std::vector<std::string>{"--", "-o", "--help"});
    EXPECT_FALSE(line.Help);
    EXPECT_EQ(line.Files, (std::vector<std::string>{"-o", "--help"}));
}

TEST(ParseCommandLine, TreatsALoneDashAsAFileName) {
    // A dash with nothing after it must not end up as an unknown option.
    TCommandLine line = ParseCommandLine(kOneFile, std::vector<std::string>{"-"});
    EXPECT_EQ(line.Files, std::vector<std::string>{"-"});
}

TEST(ParseCommandLine, TakesADashOutputAsStandardOutput) {
    TCommandLine line = ParseCommandLine(kOneFile, std::vector<std::string>{"a", "-o", "-"});
    EXPECT_EQ(line.Output, "-");
    // The first dash is the input and the second the output. The rule that "-" can be given once
    // concerns reading, so this call is accepted.
    line = ParseCommandLine(kOneFile, std::vector<std::string>{"-", "-o", "-"});
    EXPECT_EQ(line.Files, std::vector<std::string>{"-"});
    EXPECT_EQ(line.Output, "-");
}

TEST(ParseCommandLine, TakesLongOptionsWithTheirValueAfterAnEqualsSign) {
    // Between them the three calls give both options joined by "=" and as two arguments, before
    // and after the file.
    const std::vector<std::vector<std::string>> calls = {
        {"--format=po", "--reference=e.gxt", "g.gxt"},
        {"--format", "po", "--reference=e.gxt", "g.gxt"},
        {"g.gxt", "--reference", "e.gxt", "--format=po"},
    };
    for (const auto& args : calls) {
        TCommandLine line = ParseCommandLine(kFormats, args);
        EXPECT_EQ(line.Format, "po") << testing::PrintToString(args);
        EXPECT_EQ(line.Reference, "e.gxt") << testing::PrintToString(args);
        EXPECT_EQ(line.Files, std::vector<std::string>{"g.gxt"});
    }
    // Only the first "=" separates; the value may hold more of them.
    TCommandLine line =
        ParseCommandLine(kFormats, std::vector<std::string>{"--format=po", "--reference=a=b", "g"});
    EXPECT_EQ(line.Reference, "a=b");
}

TEST(ParseCommandLine, SetsAFlag) {
    TCommandLine line = ParseCommandLine(kFlag, std::vector<std::string>{"a", "--plain"});
    // True because kFlagOptions points "--plain" at Help, not because help was asked for. The
    // second call below shows that the flag is off unless given.
    EXPECT_TRUE(line.Help);
    EXPECT_EQ(line.Files, std::vector<std::string>{"a"});
    line = ParseCommandLine(kFlag, std::vector<std::string>{"a"});
    EXPECT_FALSE(line.Help);
}

TEST(ParseCommandLine, TakesOneDashAsInputBesideOtherFiles) {
    TCommandLine line = ParseCommandLine(kTwoFiles, std::vector<std::string>{"g.gxt", "-"});
    EXPECT_EQ(line.Files, (std::vector<std::string>{"g.gxt", "-"}));
    // The dash may also be the reference, as long as no file is a dash too; RefusesWrongCalls has
    // the call with both.
    line =
        ParseCommandLine(kFormats, std::vector<std::string>{"--format=po", "--reference=-", "g"});
    EXPECT_EQ(line.Reference, "-");
}

TEST(ParseCommandLine, TakesFormatAndReferenceWhereTheCommandHasThem) {
    TCommandLine line = ParseCommandLine(
        kFormats, std::vector<std::string>{"--reference", "e.gxt", "g.gxt", "--format", "po"});
    EXPECT_EQ(line.Files, std::vector<std::string>{"g.gxt"});
    EXPECT_EQ(line.Format, "po");
    EXPECT_EQ(line.Reference, "e.gxt");
    // The other format does without a reference, and the field then stays without a value.
    line = ParseCommandLine(kFormats, std::vector<std::string>{"--format", "csv", "g.gxt"});
    EXPECT_EQ(line.Format, "csv");
    EXPECT_FALSE(line.Reference.has_value());
}

TEST(ParseCommandLine, HelpWinsOverEveryOtherProblem) {
    for (const char* help : {"--help", "-h"}) {
        TCommandLine line =
            ParseCommandLine(kOneFile, std::vector<std::string>{"-x", "a", "b", help});
        EXPECT_TRUE(line.Help) << help;
    }
}

TEST(ParseCommandLine, RefusesWrongCalls) {
    // One bad call with the command it is parsed for; `message` is the full text expected.
    struct Case {
        const TCommand* command;
        std::vector<std::string> args;
        std::string message;
    };
    // Some pairs of rows belong together. "--output=x" is reported as "--output", cut at the "=",
    // whereas "-o=x" is reported whole, as a short option takes no joined value. "--format p"
    // shows that the start of a format's name is not enough. The dash is refused twice among the
    // files and also when split between a file and the reference. A repeated option is refused
    // even with the same value.
    const Case cases[] = {
        {&kOneFile, {}, "es fehlt eine Datei"},
        {&kOneFile, {"-o", "x"}, "es fehlt eine Datei"},
        {&kOneFile, {"a", "b"}, "zu viele Argumente: „b“"},
        {&kOneFile, {"a", "-o"}, "nach „-o“ fehlt der Dateiname"},
        {&kOneFile, {"a", "-o", "x", "-o", "y"}, "die Option „-o“ ist doppelt angegeben"},
        {&kOneFile, {"a", "--output"}, "unbekannte Option „--output“"},
        {&kManyFiles, {"a", "-o", "x"}, "unbekannte Option „-o“"},
        {&kManyFiles, {"-v", "a"}, "unbekannte Option „-v“"},
        {&kOneFile, {"a", "-o=x"}, "unbekannte Option „-o=x“"},
        {&kOneFile, {"a", "--output=x"}, "unbekannte Option „--output“"},
        {&kFormats, {"a", "--format="}, "nach „--format“ fehlt der Wert"},
        {&kFormats, {"a", "--format=xml"}, "unbekanntes Format „xml“, möglich: csv|po"},
        {&kFormats,
         {"a", "--format=po", "--format", "po"},
         "die Option „--format“ ist doppelt angegeben"},
        {&kFlag, {"a", "--plain=1"}, "die Option „--plain“ nimmt keinen Wert"},
        {&kFlag, {"a", "--plain", "--plain"}, "die Option „--plain“ ist doppelt angegeben"},
        {&kTwoFiles, {"-", "-"}, "„-“ (die Standardeingabe) lässt sich nur einmal lesen"},
        {&kManyFiles,
         {"a", "-", "b", "-"},
         "„-“ (die Standardeingabe) lässt sich nur einmal lesen"},
        {&kFormats,
         {"--format=po", "--reference=-", "-"},
         "„-“ (die Standardeingabe) lässt sich nur einmal lesen"},
        {&kOneFile, {"a", "--format", "po"}, "unbekannte Option „--format“"},
        {&kOneFile, {"a", "--reference", "e"}, "unbekannte Option „--reference“"},
        {&kFormats, {"a", "--format", "xml"}, "unbekanntes Format „xml“, möglich: csv|po"},
        {&kFormats, {"a", "--format", "p"}, "unbekanntes Format „p“, möglich: csv|po"},
        {&kFormats, {"a", "--format"}, "nach „--format“ fehlt der Wert"},
        {&kFormats,
         {"a", "--format", "po", "--format", "po"},
         "die Option „--format“ ist doppelt angegeben"},
        {&kFormats, {"a", "--reference", "e"}, "„--reference“ gilt nur mit „--format po“"},
        {&kFormats,
         {"a", "--format", "csv", "--reference", "e"},
         "„--reference“ gilt nur mit „--format po“"},
    };
    for (const Case& c : cases) {
        try {
            ParseCommandLine(*c.command, c.args);
            // Reached when nothing was thrown; without this line a bad call that is accepted would
            // pass the test.
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
        } catch (const UsageError& error) {
            // `message` is a std::string, so the characters are compared, not pointers.
            EXPECT_EQ(error.what(), c.message) << testing::PrintToString(c.args);
        }
    }
}

}  // namespace
}  // namespace skrivolt::cli
