#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/command.h"

namespace skrivolt::cli {
namespace {

const TCommand kOneFile = {.Name = "one", .MinFiles = 1, .MaxFiles = 1, .TakesOutput = true};
const TCommand kDashIsStdout = {
    .Name = "dash", .TakesOutput = true, .DashMeansStandardOutput = true};
const TCommand kManyFiles = {.Name = "many", .MinFiles = 1, .MaxFiles = kAnyNumber};
const TCommand kFormats = {.Name = "formats",
                           .TakesOutput = true,
                           .TakesReference = true,
                           .Formats = "csv|po",
                           .ReferenceFormat = "po"};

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
    EXPECT_FALSE(line.Output.has_value());
}

TEST(ParseCommandLine, DoubleDashEndsTheOptions) {
    TCommandLine line =
        ParseCommandLine(kManyFiles, std::vector<std::string>{"--", "-o", "--help"});
    EXPECT_FALSE(line.Help);
    EXPECT_EQ(line.Files, (std::vector<std::string>{"-o", "--help"}));
}

TEST(ParseCommandLine, TreatsALoneDashAsAFileName) {
    TCommandLine line = ParseCommandLine(kOneFile, std::vector<std::string>{"-"});
    EXPECT_EQ(line.Files, std::vector<std::string>{"-"});
}

TEST(ParseCommandLine, TakesADashOutputWhereItMeansStandardOutput) {
    TCommandLine line = ParseCommandLine(kDashIsStdout, std::vector<std::string>{"a", "-o", "-"});
    EXPECT_EQ(line.Output, "-");
}

TEST(ParseCommandLine, TakesFormatAndReferenceWhereTheCommandHasThem) {
    TCommandLine line = ParseCommandLine(
        kFormats, std::vector<std::string>{"--reference", "e.gxt", "g.gxt", "--format", "po"});
    EXPECT_EQ(line.Files, std::vector<std::string>{"g.gxt"});
    EXPECT_EQ(line.Format, "po");
    EXPECT_EQ(line.Reference, "e.gxt");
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
    struct Case {
        const TCommand* command;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {&kOneFile, {}, "es fehlt eine Datei"},
        {&kOneFile, {"-o", "x"}, "es fehlt eine Datei"},
        {&kOneFile, {"a", "b"}, "zu viele Argumente: „b“"},
        {&kOneFile, {"a", "-o"}, "nach „-o“ fehlt der Dateiname"},
        {&kOneFile, {"a", "-o", "x", "-o", "y"}, "die Option „-o“ ist doppelt angegeben"},
        {&kOneFile, {"a", "--output"}, "unbekannte Option „--output“"},
        {&kManyFiles, {"a", "-o", "x"}, "unbekannte Option „-o“"},
        {&kManyFiles, {"-v", "a"}, "unbekannte Option „-v“"},
        {&kOneFile, {"a", "-o", "-"}, "„-“ ist als Ausgabedatei nicht möglich"},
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
            ADD_FAILURE() << "accepted: " << testing::PrintToString(c.args);
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.message) << testing::PrintToString(c.args);
        }
    }
}

}  // namespace
}  // namespace skrivolt::cli
