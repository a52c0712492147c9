// What the tool refuses in its inputs before it uses them: files larger than
// their format can need, and table keys the game never asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt::test {
namespace {

// Makes `path` a gigabyte long without taking room on the disk.
void MakeHuge(const std::string& path) {
    // resize_file changes a file that already exists, so the tests write a few bytes first. The
    // new length is 2^30 = 1,073,741,824 bytes, the number TooLarge spells out, and lies above
    // both limits below.
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
}

// The size in the message is fixed to what MakeHuge produces; changing one means changing the
// other. `kind` and `limit` are the parts that differ by input format.
std::string TooLarge(const std::string& path, const std::string& kind, const std::string& limit) {
    return path + ": Fehler: die Datei ist mit 1.073.741.824 Bytes zu groß; " + kind +
           " braucht höchstens " + limit + "\n";
}

// 256 * 1024 * 1024 = 268,435,456; the table limit is twice that. Both are written with German
// thousands separators, as the tool prints them.
const std::string kGxtLimit = "268.435.456 Bytes (256 MB)";
const std::string kTableLimit = "536.870.912 Bytes (512 MB)";

TEST(InputSizes, EachInputOverWhatItsFormatCanNeedIsRefusedSayingItsSize) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    const std::string huge = dir.File("huge.gxt");
    const std::string csv = dir.File("t.csv");
    const std::string po = dir.File("t.po");
    WriteBytes(gxt, SimpleGxt({"A", "B"}, {"eins", "zwei"}, {}, 'G'));
    WriteBytes(huge, SimpleGxt({"A"}, {"x"}));
    MakeHuge(huge);
    for (const std::string& table : {csv, po}) {
        // The PO file gets CSV content too. The expected message speaks of the size alone, so a
        // complaint about the content would fail the test.
        WriteBytes(table, AsBytes("key,text\n"));
        MakeHuge(table);
    }
    // Taken before the first command, so that a change made by either import shows in the
    // comparison after the loop.
    const Bytes original = ReadBytes(gxt);
    const std::string written = dir.File("neu.gxt");
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"info", huge}, TooLarge(huge, "eine GXT-Datei", kGxtLimit)},
        {{"check", huge}, TooLarge(huge, "eine GXT-Datei", kGxtLimit)},
        {{"export", huge, "-o", dir.File("t2.csv")}, TooLarge(huge, "eine GXT-Datei", kGxtLimit)},
        {{"import", gxt, csv}, TooLarge(csv, "eine CSV-Tabelle oder PO-Datei", kTableLimit)},
        {{"import", gxt, po}, TooLarge(po, "eine CSV-Tabelle oder PO-Datei", kTableLimit)},
        {{"build", "--language", "G", po, "-o", written},
         TooLarge(po, "eine CSV-Tabelle oder PO-Datei", kTableLimit)},
    };
    for (const auto& c : cases) {
        const TToolRun run = RunTool(c.args);
        EXPECT_EQ(run.Code, 1) << c.args[0];
        EXPECT_EQ(run.Err, c.err) << c.args[0];
        EXPECT_EQ(run.Out, "") << c.args[0];
    }
    EXPECT_EQ(ReadBytes(gxt), original);
    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(dir.File("t2.csv")));
}

TEST(InputSizes, AStateFileOverWhatItCanNeedIsRefusedAndKept) {
    TempDir dir;
    const std::string gxt = dir.File("g.gxt");
    // The state file is found by its name, the GXT path with ".skrivolt" appended; the import call
    // below does not mention it.
    const std::string state = gxt + ".skrivolt";
    const std::string csv = dir.File("t.csv");
    WriteBytes(gxt, SimpleGxt({"A", "B"}, {"eins", "zwei"}, {}, 'G'));
    WriteBytes(state, AsBytes("{}"));
    MakeHuge(state);
    WriteBytes(csv, AsBytes("key,text\nA,neu\n"));
    const Bytes original = ReadBytes(gxt);
    const TToolRun run = RunTool({"import", gxt, csv});
    EXPECT_EQ(run.Code, 1);
    const std::string refusal = TooLarge(state, "eine Zustandsdatei", "268.435.456 Bytes (256 MB)");
    // Compares only the beginning of the error text, so further lines may follow the refusal.
    EXPECT_EQ(run.Err.substr(0, refusal.size()), refusal) << run.Err;
    EXPECT_EQ(ReadBytes(gxt), original);
    // The unchanged length shows that import neither deleted the refused state file nor replaced
    // it with a fresh, short one.
    EXPECT_EQ(std::filesystem::file_size(state), std::uintmax_t{1} << 30);
}

// The game asks for "1001", never for "1001 "; nor for a name with a control character.
TEST(BuildCommand, RefusesKeysTheGameNeverAsksForAndWritesNothing) {
    // Blanks are refused at either edge, and the message suggests the trimmed name. Control
    // characters are refused at the end as well as inside a key, and shown as codes such as \x09.
    const struct {
        std::string key;
        std::string why;
    } cases[] = {
        {"1001 ",
         "der Schlüssel „1001 “ beginnt oder endet mit einem Leerzeichen; das Spiel "
         "fragt nur nach Namen ohne (etwa „1001“) und fände ihn nie"},
        {" 1002",
         "der Schlüssel „ 1002“ beginnt oder endet mit einem Leerzeichen; das Spiel "
         "fragt nur nach Namen ohne (etwa „1002“) und fände ihn nie"},
        {"a\x01",
         "im Schlüssel „a\\x01“ steht das Steuerzeichen 0x01; das Spiel fragt nie nach "
         "einem solchen Namen"},
        {"a\tb",
         "im Schlüssel „a\\x09b“ steht das Steuerzeichen 0x09 (Tabulator); das Spiel "
         "fragt nie nach einem solchen Namen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        const std::string csv = dir.File("t.csv");
        WriteBytes(csv, AsBytes("key,text\r\n1000,gut\r\n\"" + c.key + "\",neu\r\n"));
        const std::string built = dir.File("neu.gxt");
        const TToolRun run = RunTool({"build", "--language", "G", csv, "-o", built});
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err, csv + ", Zeile 3: " + c.why + "\n" + built + ": nichts geschrieben\n");
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(std::filesystem::exists(built));
    }
}

}  // namespace
}  // namespace skrivolt::test
