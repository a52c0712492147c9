/*
 * Saves tables with WriteGXTFile and checks the bytes on disk, the messages and what a failed save
 * leaves behind. The fixture supplies a table, a text order and a temporary directory; a test
 * fills them, saves and reads the file back. The result is held against bytes spelled out by hand
 * or against the simple encoders SimpleGxt and Reference. For the failures, FaultyOs counts system
 * calls and makes a chosen one fail or stop short, after which the old target must still be there
 * with no other file beside it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "gxt/writer.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/results.h"

namespace skrivolt {
namespace {

using test::Bytes;

class WriterTest : public ::testing::Test {
  protected:
    // The language letter is the fourth byte of the file, which is why 0x45 stands there in the
    // examples.
    WriterTest() : table(std::make_unique<TGXTFile>()), order(std::make_unique<TTextOrder>()) {
        table->Language = 'E';
    }

    // May be called several times in one test; the next Write then saves the new contents over the
    // same path.
    void Fill(const std::vector<std::string>& keys, const std::vector<std::string>& texts) {
        test::FillTable(*table, *order, keys, texts);
    }

    // For saves that must succeed, and without any message. Tests of failing saves call
    // WriteGXTFile themselves.
    Bytes Write() {
        const TFileResult result = WriteGXTFile(path, *table, *order);
        EXPECT_TRUE(result);
        EXPECT_TRUE(result.Message.empty());
        return test::ReadBytes(path);
    }

    // The offset field of key record n (from 1).
    static int32_t OffsetOf(const Bytes& bytes, int n) {
        // The first record starts at 14, after 6 bytes of header, the 4 of "TKEY" and the 4 of its
        // size. A record takes 12 bytes, 4 for the offset and 8 for the key, so record 2 starts at
        // 26.
        std::size_t at = 14 + 12 * static_cast<std::size_t>(n - 1);
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                    bytes[at + 3] << 24);
    }

    // Must stay ahead of path: members are initialized in the order of their declaration, and path
    // asks dir for its name.
    test::TempDir dir;
    std::string path = dir.File("out.gxt");
    std::unique_ptr<TGXTFile> table;
    std::unique_ptr<TTextOrder> order;
};

TEST_F(WriterTest, WritesTheOneKeyExample) {
    Fill({"ABC"}, {"Hi"});
    // The key table's size is 0x0C, one record of 12 bytes. The text size is 6: two characters and
    // the closing zero, two bytes each.
    EXPECT_EQ(Write(), (Bytes{0x47, 0x42, 0x4C, 0x45, 0x64, 0x00, 0x54, 0x4B, 0x45, 0x59,
                              0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x42,
                              0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x44, 0x41, 0x54,
                              0x06, 0x00, 0x00, 0x00, 0x48, 0x00, 0x69, 0x00, 0x00, 0x00}));
}

TEST_F(WriterTest, WritesTheTwoKeyExampleInItsTextOrder) {
    // The order puts entry 2 first. Its text takes 4 bytes, so Y gets offset 0 and X offset 4,
    // while the key records stay in entry order. In "A!b" the "!" shares the unit of A as its high
    // byte.
    Fill({"X", "Y"}, {"A!b", "\xA8"});
    (*order)[1] = 2;
    (*order)[2] = 1;
    EXPECT_EQ(Write(),
              (Bytes{0x47, 0x42, 0x4C, 0x45, 0x64, 0x00, 0x54, 0x4B, 0x45, 0x59, 0x18, 0x00,
                     0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x54, 0x44, 0x41, 0x54, 0x0A, 0x00, 0x00, 0x00, 0xA8, 0x00,
                     0x00, 0x00, 0x41, 0x21, 0x62, 0x00, 0x00, 0x00}));
}

TEST_F(WriterTest, WritesTheEmptyTableAs22Bytes) {
    table->Language = 'g';
    // Six bytes of header, then two section names and two sizes of 4 bytes each. Both sizes are 0,
    // and neither section is left out.
    EXPECT_EQ(Write(), (Bytes{0x47, 0x42, 0x4C, 'g',  0x64, 0x00, 0x54, 0x4B, 0x45, 0x59, 0,
                              0,    0,    0,    0x54, 0x44, 0x41, 0x54, 0,    0,    0,    0}));
}

// A "!" in second place becomes the high byte of the first unit; anywhere else it gets a unit of
// its own. So "A!b!" gives 41 21, 62 00, 21 00 and the closing 00 00. An empty text still takes
// its closing unit.
TEST_F(WriterTest, EncodesTextsByTheHighByteRule) {
    const std::pair<std::string, Bytes> cases[] = {
        {"", {0, 0}},
        {"!", {0x21, 0, 0, 0}},
        {"!!", {0x21, 0x21, 0, 0}},
        {"A!", {0x41, 0x21, 0, 0}},
        {"A!b!", {0x41, 0x21, 0x62, 0, 0x21, 0, 0, 0}},
        {"ab!", {0x61, 0, 0x62, 0, 0x21, 0, 0, 0}},
        // Every byte goes out as the table holds it.
        {"\x83\x91\x95\x96\x9A\xA8\xAC",
         {0x83, 0, 0x91, 0, 0x95, 0, 0x96, 0, 0x9A, 0, 0xA8, 0, 0xAC, 0, 0, 0}},
        {"\xC4\xD6\xFC", {0xC4, 0, 0xD6, 0, 0xFC, 0, 0, 0}},
        {"\x83\xFF\x01", {0x83, 0, 0xFF, 0, 0x01, 0, 0, 0}},
    };
    for (const auto& [text, units] : cases) {
        Fill({"K", "N"}, {text, "z"});
        Bytes bytes = Write();
        // Skips the 22 fixed bytes and two key records of 12 bytes, which leaves the texts alone.
        Bytes section(bytes.begin() + 22 + 24, bytes.end());
        Bytes expected = units;
        expected.insert(expected.end(), {'z', 0, 0, 0});
        EXPECT_EQ(section, expected) << text;
        // The next text starts right after this one.
        EXPECT_EQ(OffsetOf(bytes, 2), static_cast<int32_t>(units.size()));
    }
}

// "cccc" goes first and takes 10 bytes with its closing unit, so A starts at 10; "aa" takes 6, so
// B starts at 16. SimpleGxt counts its order from 0, hence 2, 0, 1 for 3, 1, 2.
TEST_F(WriterTest, KeyRecordsFollowTheEntriesWhileTextsFollowTheOrder) {
    Fill({"A", "B", "C"}, {"aa", "b", "cccc"});
    (*order)[1] = 3;
    (*order)[2] = 1;
    (*order)[3] = 2;
    Bytes bytes = Write();
    EXPECT_EQ(OffsetOf(bytes, 3), 0);
    EXPECT_EQ(OffsetOf(bytes, 1), 10);
    EXPECT_EQ(OffsetOf(bytes, 2), 16);
    EXPECT_EQ(bytes, test::SimpleGxt({"A", "B", "C"}, {"aa", "b", "cccc"}, {2, 0, 1}));
}

// Usable elements are taken in turn, repeats and numbers outside 1 to Count are passed over, and
// entries not named follow in table order. So 3, 3, 0, 0 gives 3, 1, 2, 4, and 9, 2, -1, 3000
// gives 2, 1, 3, 4.
TEST_F(WriterTest, WritesEachEntryOnceWhateverTheOrderHolds) {
    Fill({"A", "B", "C", "D"}, {"a", "b", "c", "d"});
    const std::vector<std::vector<int32_t>> orders = {
        {3, 3, 0, 0},      // a repeated element and unfilled ones
        {9, 2, -1, 3000},  // elements beyond Count, negative, at the bound
        {0, 0, 0, 0},
    };
    const std::vector<std::vector<int>> expected = {{2, 0, 1, 3}, {1, 0, 2, 3}, {0, 1, 2, 3}};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        for (int k = 1; k <= 4; ++k) (*order)[k] = orders[i][static_cast<std::size_t>(k - 1)];
        (*order)[5] = 1;  // beyond Count: never looked at
        EXPECT_EQ(Write(), test::SimpleGxt({"A", "B", "C", "D"}, {"a", "b", "c", "d"}, expected[i]))
            << "order " << i;
    }
}

TEST_F(WriterTest, RefusesACountOutsideTheTableBeforeWritingAnything) {
    // An existing target shows that the refusal comes before the file is touched.
    test::WriteBytes(path, {1, 2, 3});
    // One below and one above the accepted range of 0 to 3000.
    for (int32_t count : {-1, 3001}) {
        table->Count = count;
        const TFileResult result = WriteGXTFile(path, *table, *order);
        EXPECT_FALSE(result);
        EXPECT_EQ(test::Shown(result),
                  std::vector<std::string>{"Fehler: Fehler bei Bereichsprüfung"});
        EXPECT_EQ(test::ReadBytes(path), (Bytes{1, 2, 3}));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.gxt"});
    }
}

TEST_F(WriterTest, KeepsTheRawBytesOfKeyFieldsWhileTheKeyIsUnchanged) {
    Fill({"AB", "CD", "EFGHIJKL"}, {"x", "y", "z"});
    // The raw field is kept as long as its bytes up to the first zero still spell the key. "AB"
    // does, so the junk behind it survives; "OLD" no longer matches "CD", so that field is written
    // anew and padded with zeros. A key of eight characters fills its field with no zero at the
    // end.
    table->Data[1].RawKey = {'A', 'B', 0, 'j', 'u', 'n', 'k', 0};
    table->Data[2].RawKey = {'O', 'L', 'D', 0, 'x', 0, 0, 0};  // renamed since it was read
    table->Data[3].RawKey = {'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    Bytes bytes = Write();
    // A record's key field comes 4 bytes after its start at 14, thus at 18, then 30 and 42.
    EXPECT_EQ(Bytes(bytes.begin() + 18, bytes.begin() + 26),
              (Bytes{'A', 'B', 0, 'j', 'u', 'n', 'k', 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 30, bytes.begin() + 38), (Bytes{'C', 'D', 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(bytes.begin() + 42, bytes.begin() + 50),
              (Bytes{'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}));
}

// The bytes of a table written in the most direct way, one byte after another.
Bytes Reference(const TGXTFile& table) {
    std::vector<test::KeyRecord> keys;
    Bytes section;
    for (int n = 1; n <= table.Count; ++n) {
        const std::string_view text = table.Data[n].Text;
        // Taken before the text is appended, so the section's size so far is this text's offset.
        keys.push_back(
            {static_cast<int32_t>(section.size()), test::KeyField(table.Data[n].Key.str())});
        // Gives each byte its own unit and goes by entry order. It therefore matches the writer
        // only for texts without "!" in second place and for an order that follows the entries.
        for (char ch : text) section.insert(section.end(), {static_cast<uint8_t>(ch), 0});
        section.insert(section.end(), {0, 0});
    }
    return test::BuildGxt(table.Language, keys, section);
}

TEST_F(WriterTest, OutputAcrossBlocksEqualsTheDirectEncoding) {
    // Key table of 100 records, then texts of odd lengths, so that units and
    // texts straddle every 4096-byte boundary in different places.
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 100; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back(
            std::string(static_cast<std::size_t>(37 + i * 3), static_cast<char>('a' + i % 26)));
    }
    Fill(keys, texts);
    // With no fault set it just counts calls, and it has to exist before Write for them to be
    // counted.
    test::FaultyOs os;
    Bytes bytes = Write();
    EXPECT_GT(bytes.size(), 3 * 4096u);
    EXPECT_EQ(bytes, Reference(*table));
    // The whole file in one write, then the key table in one write and the size.
    EXPECT_EQ(os.Count(test::OsCall::Write), 1 + 1 + 1);
}

// 3000 keys of 2000 characters, 12 MB: written in pieces of a few megabytes.
TEST_F(WriterTest, ALargeFileTakesFewWrites) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < kMaxEntries; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back(
            std::string(static_cast<std::size_t>(1990 + i % 20), static_cast<char>('a' + i % 26)));
    }
    Fill(keys, texts);
    {
        // Ends with the block, so that the old file is written and the second FaultyOs set up
        // without it.
        test::FaultyOs os;
        const Bytes bytes = Write();
        EXPECT_GT(bytes.size(), 12'000'000u);
        EXPECT_EQ(bytes, Reference(*table));
        EXPECT_LE(os.Count(test::OsCall::Write), 10);
        // Two of the writes belong to the second pass, so at least four means that the first pass
        // was split.
        EXPECT_GE(os.Count(test::OsCall::Write), 4);
    }
    // Each piece of the first pass is checked: a short last one fails the save.
    const Bytes old = {9, 8, 7};
    test::WriteBytes(path, old);
    test::FaultyOs os;
    os.Shorten(test::OsCall::Write, 3);
    // This is the first pass's message, not the one for the second, so the third write was still a
    // piece of the file itself.
    EXPECT_EQ(test::Shown(WriteGXTFile(path, *table, *order)),
              std::vector<std::string>{"Fehler: Schreibfehler!"});
    EXPECT_EQ(test::ReadBytes(path), old);
}

TEST_F(WriterTest, AFullTableCostsFewSystemCalls) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < kMaxEntries; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back("Text " + std::to_string(i));
    }
    Fill(keys, texts);
    test::FaultyOs os;
    Bytes bytes = Write();
    EXPECT_EQ(bytes, Reference(*table));
    // One write or seek per entry would already come to 3000.
    EXPECT_LE(os.Count(test::OsCall::Write) + os.Count(test::OsCall::Lseek), 200);
}

TEST_F(WriterTest, TextSizeFieldIsTheFileSizeMinusHeaderAndKeys) {
    for (int count : {0, 1, 7, 400}) {
        std::vector<std::string> keys, texts;
        for (int i = 0; i < count; ++i) {
            keys.push_back(std::to_string(i));
            texts.push_back(std::string(static_cast<std::size_t>(i % 5), '!'));
        }
        Fill(keys, texts);
        Bytes bytes = Write();
        // The size field follows the key records and the name "TDAT": 14 + 12 * count + 4. With
        // one empty text it lies at 30 and holds 2, the closing unit, in a file of 36 bytes.
        std::size_t at = 18 + 12 * static_cast<std::size_t>(count);
        int32_t size = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24;
        EXPECT_EQ(size, static_cast<int32_t>(bytes.size()) - 22 - 12 * count) << count;
    }
}

struct WriteFault {
    const char* name;
    test::OsCall call;
    int n;    // which call of that kind, from 1
    int err;  // 0: the call moves only part of its bytes
    // Without the "Fehler: " in front, which the test adds; "{path}" stands for the target's path.
    std::string message;
};

// WriterTest is already a test class, so only the parameter interface is added to it.
class WriterFault : public WriterTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriterFault, LeavesTheTargetAsItWasAndNoTemporaryFile) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 300; ++i) {
        keys.push_back("KEY" + std::to_string(i));
        texts.push_back("Ein Text " + std::to_string(i));
    }
    Fill(keys, texts);
    const Bytes old = {1, 2, 3, 4};
    test::WriteBytes(path, old);
    // Declared outside the block because it is checked after FaultyOs is gone; reading the file
    // and listing the directory must not run into the fault.
    TFileResult result;
    {
        test::FaultyOs os;
        const WriteFault& fault = GetParam();
        if (fault.err == 0) {
            os.Shorten(fault.call, fault.n);
        } else {
            os.Fail(fault.call, fault.n, fault.err);
        }
        result = WriteGXTFile(path, *table, *order);
        EXPECT_FALSE(result);
    }
    std::string message = GetParam().message;
    if (auto at = message.find("{path}"); at != std::string::npos) message.replace(at, 6, path);
    EXPECT_EQ(test::Shown(result), std::vector<std::string>{"Fehler: " + message});
    EXPECT_EQ(test::ReadBytes(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.gxt"});
    // The next save goes through.
    EXPECT_EQ(Write(), Reference(*table));
}

// The file of 300 keys (about 9 KB) goes out in one write; its second pass is
// the second and the third write.
INSTANTIATE_TEST_SUITE_P(
    Writer, WriterFault,
    ::testing::Values(
        WriteFault{"TargetNotWritable", test::OsCall::Open, 1, test::kAccessDenied,
                   "Dateizugriff verweigert: die Datei „{path}“ darf nicht geschrieben werden"},
        WriteFault{"CreationFails", test::OsCall::Open, 2, test::kDiskFull,
                   "Zu wenig Speicherplatz"},
        WriteFault{"BlockWriteRefused", test::OsCall::Write, 1, test::kDiskFull,
                   "Zu wenig Speicherplatz"},
        WriteFault{"KeyTableRefused", test::OsCall::Write, 2, test::kDiskFull,
                   "Zu wenig Speicherplatz"},
        WriteFault{"BlockWriteInPart", test::OsCall::Write, 1, 0, "Schreibfehler!"},
        WriteFault{"SecondPassShort", test::OsCall::Write, 2, 0,
                   "Schreibfehler beim 2. Durchgang!"},
        WriteFault{"SizePatchShort", test::OsCall::Write, 3, 0, "Schreibfehler beim 2. Durchgang!"},
        WriteFault{"SeekFails", test::OsCall::Lseek, 1, test::kDeviceError,
                   "E/A-Fehler " + std::to_string(test::kDeviceError)},
        WriteFault{"SyncFails", test::OsCall::Fsync, 1, test::kDeviceError,
                   "E/A-Fehler " + std::to_string(test::kDeviceError)},
        WriteFault{"CloseFails", test::OsCall::Close, 2, test::kDeviceError,
                   "E/A-Fehler " + std::to_string(test::kDeviceError)},
        WriteFault{"RenameFails", test::OsCall::Rename, 1, test::kAccessDenied,
                   "Dateizugriff verweigert"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace skrivolt
