/*
 * Checks that reading a game script yields the keys of the texts its commands show, each paired
 * with the place it is shown in. MissionScript and MainScript build the scripts in memory as two
 * layouts of a command list, and Uses reads them and demands success. Refusals call the reader
 * directly, because there the message and the untouched output list are what counts. The last test
 * goes through files in a temporary directory, where the size limit comes in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script.h"
#include "tests/support/gamefiles.h"

namespace skrivolt::test {
namespace {

constexpr auto kBrief = TTextPlace::Brief;
constexpr auto kMessage = TTextPlace::Message;

// A failed read is reported with the reader's message but does not end the test, so the caller
// still gets the list as the reader left it.
std::vector<TKeyUse> Uses(const Bytes& bytes) {
    std::vector<TKeyUse> uses;
    const TFileResult result = ReadScriptBytes(bytes, uses);
    EXPECT_TRUE(result) << result.Message;
    return uses;
}

TEST(ScriptReader, ListsTheKeysOfEachTextCommandWithItsPlace) {
    const std::vector<TestCommand> commands = {
        TextCommand(117, 1244),      // DISPLAY_MESSAGE
        TextCommand(118, 1001),      // DISPLAY_BRIEF
        TextCommand(279, 1002),      // DISPLAY_BRIEF_NOW
        TextCommand(321, 1003),      // DISPLAY_BRIEF_SOON
        TextCommand(422, 4310, 10),  // START_BASIC_KF
        TextCommand(5, 999),         // no text
        TextCommand(117, 1001),      // shown again, now as a message
        TextCommand(118, 1001),      // the same use again
    };
    // Eight commands give six uses, in order of first appearance: type 5 shows no text, and the
    // second brief of 1001 is dropped. The message of 1001 stays, because a use is the pair of key
    // and place, not the key alone.
    const std::vector<TKeyUse> expected = {{"1244", kMessage}, {"1001", kBrief},
                                           {"1002", kBrief},   {"1003", kBrief},
                                           {"4310", kBrief},   {"1001", kMessage}};
    EXPECT_EQ(Uses(MainScript(commands)), expected);
    EXPECT_EQ(Uses(MissionScript(commands)), expected);
}

TEST(ScriptReader, DerivesThePhoneTemplatesAndDeathBasesKeys) {
    // One number stands for eight keys, from 7 below it to 1 above it without the one 3 below:
    // 1098 gives 1091 to 1099, but not 1095.
    const std::vector<TKeyUse> phone = {{"1091", kBrief}, {"1092", kBrief}, {"1093", kBrief},
                                        {"1094", kBrief}, {"1096", kBrief}, {"1097", kBrief},
                                        {"1098", kBrief}, {"1099", kBrief}};
    EXPECT_EQ(Uses(MissionScript({TextCommand(263, 1098)})), phone);
    EXPECT_EQ(Uses(MissionScript({TextCommand(329, 1098)})), phone);
    // The game makes a key with "%d", also of a number below 7.
    EXPECT_EQ(Uses(MissionScript({TextCommand(263, 5)}))[0], (TKeyUse{"-2", kBrief}));
    for (const uint16_t type : {uint16_t{435}, uint16_t{436}, uint16_t{437}}) {
        const std::vector<TKeyUse> uses = Uses(MainScript({TextCommand(type, 4200, 12)}));
        // This has to end the test on a mismatch, since front() and back() of an empty list are
        // undefined.
        ASSERT_EQ(uses.size(), 10u);
        EXPECT_EQ(uses.front(), (TKeyUse{"4200", kBrief}));
        EXPECT_EQ(uses.back(), (TKeyUse{"4209", kBrief}));
    }
}

TEST(ScriptReader, ReadsAMissionWhosePointersCountFromItsLevelsCommands) {
    const Bytes mission =
        MissionScript({TextCommand(118, 2001), TextCommand(117, 2002)}, 1371, 26096);
    EXPECT_EQ(Uses(mission), (std::vector<TKeyUse>{{"2001", kBrief}, {"2002", kMessage}}));
}

TEST(ScriptReader, ReadsAnEmptyScript) {
    EXPECT_TRUE(Uses(MissionScript({})).empty());
    EXPECT_TRUE(Uses(MainScript({})).empty());
}

struct RefusalCase {
    const char* name;
    Bytes bytes;
    std::string message;
};

TEST(ScriptReader, RefusesWhatIsNoScriptAndPointersOutsideItsCommands) {
    const std::string kNoScript =
        "keine Skriptdatei des Spiels (weder Hauptskript noch Mission: die Größenangaben passen "
        "nicht zur Dateigröße)";
    Bytes mission = MissionScript({TextCommand(118, 2001), TextCommand(118, 2002)});
    // A single missing byte is enough for the refusal, because the sizes stated in the file must
    // match its length.
    const Bytes cutMission(mission.begin(), mission.end() - 1);
    Bytes strayPointer = mission;
    // Pointer 1 leads 100 bytes past the commands.
    strayPointer[8 + 2] = static_cast<uint8_t>(30000 + 120);
    // A mission's pointers start at byte 8 and take two bytes each, low byte first: 30120 is
    // 0x75A8, so byte 10 gets 0xA8 and byte 11 gets 0x75.
    strayPointer[8 + 3] = static_cast<uint8_t>((30000 + 120) >> 8);
    Bytes wrongIndex = mission;
    // The commands start after 3072 bytes of pointers. Only the low byte of the number changes:
    // 1200 is 0x04B0, and 0x0407 is 1031.
    wrongIndex[8 + 3072] = 7;  // the first command names itself 1031 instead of 1200
    // The second command stops before its text number, so reading that number would run past the
    // end of the commands.
    Bytes shortCommand = MissionScript({TextCommand(118, 2001), TestCommand{117, {}}});
    Bytes main = MainScript({TextCommand(118, 1)});
    Bytes cutMain = main;
    // One byte less than the 77538 that come before the string table of a main script.
    cutMain.resize(6000 * 2 + 65536 + 1);
    Bytes mainPastEnd = main;
    mainPastEnd[2] = 0xFC;  // pointer 1 at 65532: no room for a whole header
    mainPastEnd[3] = 0xFF;
    const RefusalCase cases[] = {
        {"empty", {}, kNoScript},
        {"cut mission", cutMission, kNoScript},
        {"cut main script", cutMain, kNoScript},
        {"pointer past the commands", strayPointer,
         "der Befehl 1201 liegt außerhalb der Befehle des Skripts"},
        {"pointer to another command", wrongIndex, "der Zeiger 1200 führt zum Befehl 1031"},
        {"text number past the end", shortCommand,
         "der Befehl 1201 liegt außerhalb der Befehle des Skripts"},
        {"main pointer past the end", mainPastEnd,
         "der Befehl 1 liegt außerhalb der Befehle des Skripts"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry put in beforehand shows that a refused script neither clears the caller's list
        // nor adds to it.
        std::vector<TKeyUse> uses = {{"kept", kBrief}};
        const TFileResult result = ReadScriptBytes(c.bytes, uses);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(uses, (std::vector<TKeyUse>{{"kept", kBrief}}));
    }
}

TEST(ScriptReader, ReadsAFile) {
    TempDir dir;
    WriteBytes(dir.File("wil_zm1.scr"), MissionScript({TextCommand(117, 1244)}));
    std::vector<TKeyUse> uses;
    EXPECT_TRUE(ReadScriptFile(dir.File("wil_zm1.scr"), uses));
    EXPECT_EQ(uses, (std::vector<TKeyUse>{{"1244", kMessage}}));
    EXPECT_FALSE(ReadScriptFile(dir.File("none.scr"), uses));
    // Larger than a main script with a full string table can be: not read.
    WriteBytes(dir.File("huge.scr"), Bytes(6000 * 2 + 65536 + 2 + 65536, 0));
    const TFileResult huge = ReadScriptFile(dir.File("huge.scr"), uses);
    // 12000 + 65536 + 2 + 65536 is 143074, one byte over the limit.
    EXPECT_EQ(huge.Message,
              "keine Skriptdatei des Spiels (143074 Bytes, Skripte haben höchstens 143073)");
    EXPECT_EQ(uses, (std::vector<TKeyUse>{{"1244", kMessage}}));
    // The largest main script is read.
    Bytes largest = MainScript({TextCommand(118, 7)});
    largest.resize(6000 * 2 + 65536 + 2 + 65535, 0);
    WriteBytes(dir.File("largest.scr"), largest);
    EXPECT_TRUE(ReadScriptFile(dir.File("largest.scr"), uses));
    // The earlier 1244 is gone: a successful read replaces the list instead of appending to it.
    EXPECT_EQ(uses, (std::vector<TKeyUse>{{"7", kBrief}}));
}

}  // namespace
}  // namespace skrivolt::test
