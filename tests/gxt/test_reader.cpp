/*
 * Checks that a GXT file loads into a table and a text order as the game reads it, and that a
 * refused load changes neither. The fixture first fills both with an earlier file, so leftovers
 * and half-done loads show up. Most tests build a file's bytes, load them, and compare keys,
 * texts, order and the optional details. Others replace calls of the operating system to count
 * them or let them fail, so FaultyOs is set up after the test has written its own files. Some go
 * on to the rules and the writer with what was read.
 */
#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>

#include "gxt/charset.h"
#include "gxt/reader.h"
#include "gxt/rules.h"
#include "gxt/writer.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/results.h"
#include "tests/support/specialfiles.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::KeyField;
using test::KeyRecord;

// Loads bytes from a file into a table that already holds an earlier file, so
// that leftovers and half-done loads show.
class ReaderTest : public ::testing::Test {
  protected:
    // The old order gets out-of-sequence values and a 77 in a slot past its three entries, so a
    // load that resets only the slots it needs is found out. The copies taken at the end are what
    // ExpectUnchanged compares with.
    ReaderTest() : table(std::make_unique<TGXTFile>()), order(std::make_unique<TTextOrder>()) {
        table->Language = 'Z';
        test::FillTable(*table, *order, {"OLD1", "OLD2", "OLD3"}, {"eins", "zwei", "drei"});
        (*order)[1] = 3;
        (*order)[3] = 1;
        (*order)[4] = 77;
        before = std::make_unique<TGXTFile>(*table);
        orderBefore = *order;
    }

    // Overwrites the same file on each call but keeps the table, so successive loads in one test
    // build on each other.
    TFileResult Load(const Bytes& bytes, TReadDetails* details = nullptr) {
        test::WriteBytes(path, bytes);
        return ReadGXTFile(path, *table, *order, details);
    }

    // Loads the bytes from a file and then from memory; both must give the same single message and
    // leave the table alone. The table must equal the copies in before and orderBefore when this
    // is called, so a test that loads something first has to renew them.
    void ExpectRefused(const Bytes& bytes, const std::string& message) {
        const TFileResult result = Load(bytes);
        EXPECT_FALSE(result);
        EXPECT_EQ(test::Shown(result), std::vector<std::string>{"Fehler: " + message});
        ExpectUnchanged();
        // The same bytes from memory give the same outcome.
        const TFileResult fromMemory = ReadGXTBytes(bytes, *table, *order);
        EXPECT_EQ(test::Shown(fromMemory), std::vector<std::string>{"Fehler: " + message});
        ExpectUnchanged();
    }

    void ExpectUnchanged() {
        EXPECT_TRUE(*table == *before) << "the table changed";
        EXPECT_TRUE(*order == orderBefore) << "the text order changed";
    }

    // Slot k of the order holds the entry whose text comes k-th in the text section; 0 marks an
    // unused slot. Slot 0 is not looked at.
    std::vector<int32_t> Order(int count) const {
        std::vector<int32_t> result;
        for (int k = 1; k <= count; ++k) result.push_back((*order)[k]);
        return result;
    }

    // Must stay above path, whose initializer uses it: members are initialized in the order of
    // their declaration.
    test::TempDir dir;
    std::string path = dir.File("test.gxt");
    std::unique_ptr<TGXTFile> table;
    std::unique_ptr<TTextOrder> order;
    std::unique_ptr<TGXTFile> before;
    TTextOrder orderBefore;
};

TEST_F(ReaderTest, ReadsTheOneKeyExample) {
    // The 40 bytes are 6 of header, 8 of key tag and size, one key entry of 12, 8 of text tag and
    // size, and 6 of text: two characters and the terminator, at two bytes each.
    const Bytes bytes = {0x47, 0x42, 0x4C, 0x45, 0x64, 0x00, 0x54, 0x4B, 0x45, 0x59,
                         0x0C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x42,
                         0x43, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x44, 0x41, 0x54,
                         0x06, 0x00, 0x00, 0x00, 0x48, 0x00, 0x69, 0x00, 0x00, 0x00};
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(table->Language, 0x45);
    EXPECT_EQ(table->Count, 1);
    EXPECT_EQ(table->Data[1].Key.str(), "ABC");
    EXPECT_EQ(table->Data[1].Text, "Hi");
    EXPECT_EQ(Order(1), std::vector<int32_t>{1});
}

TEST_F(ReaderTest, ReadsTheTwoKeyExampleWithItsTextOrder) {
    // The first key's text starts at offset 4 and the second key's at 0, so the text order is 2, 1
    // although the keys stand the other way round.
    const Bytes bytes = {0x47, 0x42, 0x4C, 0x45, 0x64, 0x00, 0x54, 0x4B, 0x45, 0x59, 0x18, 0x00,
                         0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x58, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x54, 0x44, 0x41, 0x54, 0x0A, 0x00, 0x00, 0x00, 0xA8, 0x00,
                         0x00, 0x00, 0x41, 0x21, 0x62, 0x00, 0x00, 0x00};
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(table->Count, 2);
    EXPECT_EQ(table->Data[1].Key.str(), "X");
    EXPECT_EQ(table->Data[1].Text, "A!b");
    EXPECT_EQ(table->Data[2].Key.str(), "Y");
    // The text keeps the byte as stored; the game's table shows it as "ö".
    EXPECT_EQ(table->Data[2].Text, "\xA8");
    EXPECT_EQ(StoredToUtf8(table->Data[2].Text.str(), TCharTable::Game), "ö");
    EXPECT_EQ(Order(2), (std::vector<int32_t>{2, 1}));
    // Nothing of the earlier, larger file survives.
    EXPECT_EQ(table->Data[3], TGXTDataEntry{});
    // The fixture had put 1 here.
    EXPECT_EQ((*order)[3], 0);
}

TEST_F(ReaderTest, DecodesUnitsByTheHighByteRule) {
    // A unit is two bytes, low byte first. A high byte other than zero adds a second character
    // after the low one: 0x41 0x21 reads as "A!". The bytes 0x41 0x83, 0x83 0x00 therefore give
    // three characters from two units.
    const std::pair<Bytes, std::string> cases[] = {
        {{0x21, 0x00, 0x00, 0x00}, "!"},
        {{0x21, 0x21, 0x00, 0x00}, "!!"},
        {{0x61, 0x00, 0x62, 0x00, 0x21, 0x00, 0x00, 0x00}, "ab!"},
        {{0x41, 0x00, 0x42, 0x21, 0x00, 0x00}, "AB!"},
        // The high byte is a character of its own; every byte stays as stored.
        {{0x41, 0x83, 0x83, 0x00, 0x00, 0x00}, "A\x83\x83"},
        {{0xC4, 0x00, 0x41, 0xFF, 0x00, 0x00},
         "\xC4"
         "A\xFF"},
        {{0xA8, 0x00, 0xB4, 0x00, 0xE1, 0x00, 0x00, 0x00}, "\xA8\xB4\xE1"},
        {{0x00, 0x00}, ""},
        // A zero low byte ends the text whatever the high byte.
        {{0x41, 0x00, 0x00, 0x21}, "A"},
    };
    for (const auto& [units, text] : cases) {
        ASSERT_TRUE(Load(test::BuildGxt('E', {{0, KeyField("K")}}, units))) << text;
        EXPECT_EQ(table->Data[1].Text, text);
    }
}

TEST_F(ReaderTest, ReadsKeyNamesUpToTheirFirstZeroByte) {
    const Bytes field = {0x41, 0x42, 0x00, 0x43, 0x44, 0x45, 0x46, 0x47};
    const Bytes full = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    // The two units of zero are two empty texts, one for each key at offsets 0 and 2.
    ASSERT_TRUE(Load(test::BuildGxt('E', {{0, field}, {2, full}}, {0, 0, 0, 0})));
    EXPECT_EQ(table->Data[1].Key.str(), "AB");
    EXPECT_EQ(table->Data[2].Key.str(), "ABCDEFGH");
    // RawKey keeps all eight bytes of the field, also those after the zero that Key leaves out.
    EXPECT_EQ(Bytes(table->Data[1].RawKey.begin(), table->Data[1].RawKey.end()), field);
}

TEST_F(ReaderTest, IgnoresSignatureVersionAndTagsAndTheStoredTextSize) {
    Bytes bytes = test::SimpleGxt({"A", "B"}, {"x", "yz"});
    bytes[0] = 'Q';
    bytes[4] = 7;
    bytes[8] = '?';
    // The text tag follows 6 bytes of header, 8 of key tag and size, and two key entries of 12: 14
    // + 24 = 38. Its size field is four bytes further on.
    bytes[14 + 24] = '#';
    bytes[14 + 24 + 4] = 0x99;
    TReadDetails details;
    ASSERT_TRUE(Load(bytes, &details));
    EXPECT_EQ(table->Data[1].Text, "x");
    EXPECT_EQ(table->Data[2].Text, "yz");
    // What was skipped is kept for the game's rules.
    EXPECT_EQ(details.Signature, (std::array<uint8_t, 3>{'Q', 'B', 'L'}));
    EXPECT_EQ(details.Version, 7);
    EXPECT_EQ(details.KeyTag, (std::array<uint8_t, 4>{'T', 'K', '?', 'Y'}));
    EXPECT_EQ(details.TextTag, (std::array<uint8_t, 4>{'#', 'D', 'A', 'T'}));
    EXPECT_EQ(details.StoredTextSize, 0x99);
    // The size found from the file's length, whatever the size field says: "x" takes 4 bytes and
    // "yz" 6, terminators included.
    EXPECT_EQ(details.TextSectionSize, 10);
}

// A malformed file and the one message it must cause; name becomes part of the test name.
struct Refusal {
    const char* name;
    Bytes bytes;
    std::string message;
};

const std::string kPastEnd = "Lesen über Dateiende!";
// Message for an offset before or past the text section. Key and entry number, counted from 1, are
// both in it, since names need not be unique.
std::string Outside(const std::string& key, int entry) {
    return "Falsches Dateiformat: der Text zum Schlüssel „" + key + "“ (Eintrag " +
           std::to_string(entry) + ") läge außerhalb des Textteils!";
}

// Message for an offset inside the text section that is odd and so points at the second byte of a
// unit.
std::string Odd(const std::string& key, int entry) {
    return "Falsches Dateiformat: der Text zum Schlüssel „" + key + "“ (Eintrag " +
           std::to_string(entry) + ") begänne mitten in einem Zeichen!";
}

const std::string kNoKey =
    "Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein Index auf ihn "
    "zeigt!";

// The full file has 54 bytes: key entries from 14, text tag from 38, text size from 42, texts from
// 46. A size of 40 therefore ends within the tag, 44 within the size field and 20 within the first
// key entry.
Bytes Truncated(std::size_t size) {
    Bytes bytes = test::SimpleGxt({"AB", "CD"}, {"x", "y"});
    bytes.resize(size);
    return bytes;
}

// Gives the header, key tag and size only; the caller adds what should follow. The size may be
// wrong or negative on purpose.
Bytes WithKeySize(int32_t keySize) {
    Bytes bytes = {'G', 'B', 'L', 'E', 0x64, 0, 'T', 'K', 'E', 'Y'};
    test::AppendLong(bytes, keySize);
    return bytes;
}

std::vector<Refusal> Refusals() {
    Bytes twoStrayBytes = test::SimpleGxt({"A"}, {"x"});
    // One whole unit after the last terminator starts a text that no key points to.
    twoStrayBytes.insert(twoStrayBytes.end(), {0x41, 0x00});
    Bytes oneStrayByte = test::SimpleGxt({"A"}, {"x"});
    oneStrayByte.push_back(0x41);
    Bytes tooMany = WithKeySize(3001 * 12);
    // Supplies all 3001 key entries and some bytes more, so the file is refused for its number of
    // keys and not for ending early.
    tooMany.resize(tooMany.size() + 3001 * 12 + 20, 0);
    // Neighbouring cases fix which check speaks first. An offset outside the texts is named before
    // a missing key: offset 2 in an empty section is "outside", while offset 2 beside a text at 0
    // is "no key". Offset 0x7FFFFFF0 plus the text section's start at 34 exceeds the largest
    // 32-bit signed number, 0x7FFFFFFF.
    return {
        {"EmptyFile", {}, kPastEnd},
        {"ShorterThanHeader", Truncated(9), kPastEnd},
        {"CutInsideKeyEntries", Truncated(20), kPastEnd},
        {"CutInsideTextTag", Truncated(40), kPastEnd},
        {"CutInsideTextSize", Truncated(44), kPastEnd},
        {"NoTextUnitAtAll", test::BuildGxt('E', {{0, KeyField("A")}}, {}), Outside("A", 1)},
        {"UnitMissingItsSecondByte", test::BuildGxt('E', {{0, KeyField("A")}}, {0x41}), kPastEnd},
        {"KeySizeNotMultipleOf12", WithKeySize(13),
         "Falsches Dateiformat: Größe des Schlüsselteils nicht durch 12 teilbar!"},
        {"MoreThan3000Keys", tooMany, "Zu viele Texte in der Datei (mehr als 3000) !"},
        {"NoKeys", test::BuildGxt('E', {}, {0x41, 0, 0, 0}), kNoKey},
        {"NoKeyAtOffsetZero", test::BuildGxt('E', {{2, KeyField("A")}}, {0x41, 0, 0, 0}), kNoKey},
        {"EmptyTextSectionNoKeyAtZero", test::BuildGxt('E', {{2, KeyField("A")}}, {}),
         Outside("A", 1)},
        {"NegativeKeySize",
         [] {
             // Minus one key entry leaves no keys, and the text that follows then belongs to none.
             Bytes b = WithKeySize(-12);
             b.insert(b.end(), {'T', 'D', 'A', 'T', 0, 0, 0, 0, 0x41, 0, 0, 0});
             return b;
         }(),
         kNoKey},
        {"BytesAfterLastTerminator", twoStrayBytes, kNoKey},
        {"OneStrayByte", oneStrayByte, kNoKey},
        {"StrayByteWhereAKeysTextStarts",
         test::BuildGxt('E', {{0, KeyField("A")}, {4, KeyField("B")}}, {0x41, 0, 0, 0, 0x42}),
         kPastEnd},
        {"TextOffsetOverflows", test::BuildGxt('E', {{0x7FFFFFF0, KeyField("A")}}, {0, 0}),
         "Integerüberlauf"},
    };
}

// Adds the refusal cases as parameters to the fixture, so each case starts from the same old
// table.
class ReaderRefusal : public ReaderTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(ReaderRefusal, ReportsOnceAndLeavesTheTableAsItWas) {
    ExpectRefused(GetParam().bytes, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Reader, ReaderRefusal, ::testing::ValuesIn(Refusals()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReaderTest, ReportsAMissingFile) {
    std::vector<std::string> messages;
    // A missing file and a missing folder have messages of their own.
    for (const char* name : {"missing.gxt", "no-folder/e.gxt"}) {
        const TFileResult result = ReadGXTFile(dir.File(name), *table, *order);
        EXPECT_FALSE(result);
        messages.push_back("Fehler: " + result.Message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Fehler: Datei nicht gefunden",
                                                  "Fehler: Ordner nicht gefunden"}));
    ExpectUnchanged();
}

// Each failing call must give its own message, close the file and leave the table alone. A refused
// open counts as an open call but leaves nothing to close, so there one close fewer is expected.
TEST_F(ReaderTest, ReportsFailuresOfTheFileSystem) {
    struct Case {
        const char* name;
        test::OsCall call;
        // Which call of that kind fails, counted from 1.
        int n;
        int err;  // 0: the call moves nothing
        std::string message;
    };
    const Case cases[] = {
        {"open refused", test::OsCall::Open, 1, test::kAccessDenied, "Dateizugriff verweigert"},
        {"too many files", test::OsCall::Open, 1, test::kTooManyFiles,
         "Zu viele geöffnete Dateien"},
        {"read fails", test::OsCall::Read, 1, test::kDeviceError,
         "E/A-Fehler " + std::to_string(test::kDeviceError)},
        {"read returns nothing", test::OsCall::Read, 1, 0, "Lesefehler!"},
        {"close fails", test::OsCall::Close, 1, test::kDeviceError,
         "E/A-Fehler " + std::to_string(test::kDeviceError)},
    };
    // A file of several blocks, which the load still reads in one call.
    std::vector<std::string> keys, texts;
    // 22 + 400 * 12 + 400 * 10 bytes make 8822.
    for (int i = 0; i < 400; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back("text");
    }
    const Bytes bytes = test::SimpleGxt(keys, texts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before FaultyOs exists, so the faults and counts concern the load alone.
        test::WriteBytes(path, bytes);
        test::FaultyOs os;
        // A read that moves nothing reports no error code, so it needs another kind of fault and
        // has a message of its own.
        if (c.err == 0) {
            os.Shorten(c.call, c.n);
        } else {
            os.Fail(c.call, c.n, c.err);
        }
        const TFileResult result = ReadGXTFile(path, *table, *order);
        EXPECT_FALSE(result);
        EXPECT_EQ(test::Shown(result), std::vector<std::string>{"Fehler: " + c.message});
        // Whatever failed, the file was closed.
        EXPECT_EQ(os.Count(test::OsCall::Close),
                  os.Count(test::OsCall::Open) - (c.call == test::OsCall::Open ? 1 : 0));
        ExpectUnchanged();
    }
}

TEST_F(ReaderTest, ReportsLackOfMemoryInGerman) {
    test::WriteBytes(path, test::SimpleGxt({"A"}, {"x"}));
    test::FaultyOs os;
#ifdef _WIN32
    // Set after FaultyOs so that this function stays in place for the load. The exception must
    // turn into a message and not leave ReadGXTFile.
    Os().readFile = [](HANDLE, void*, DWORD, DWORD*) -> BOOL { throw std::bad_alloc(); };
#else
    Os().read = [](int, void*, size_t) -> ssize_t { throw std::bad_alloc(); };
#endif
    const TFileResult result = ReadGXTFile(path, *table, *order);
    EXPECT_FALSE(result);
    EXPECT_EQ(test::Shown(result), std::vector<std::string>{"Fehler: Zu wenig Arbeitsspeicher"});
    ExpectUnchanged();
}

TEST_F(ReaderTest, OpensTheFileForReadingOnlyAndReadsItInOneCall) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back(std::string(10, 'a'));
    }
    const Bytes bytes = test::SimpleGxt(keys, texts);
    test::WriteBytes(path, bytes);
    test::FaultyOs os;
    ASSERT_TRUE(ReadGXTFile(path, *table, *order));
#ifdef _WIN32
    EXPECT_EQ(os.OpenAccess(), std::vector<DWORD>{GENERIC_READ});
#else
    ASSERT_EQ(os.OpenFlags().size(), 1u);
    // Masks out the other flags, which the reader may set as it needs; only the access mode is
    // fixed here.
    EXPECT_EQ(os.OpenFlags()[0] & O_ACCMODE, O_RDONLY);
#endif
    // The whole file in one call, however many blocks it spans.
    EXPECT_EQ(os.Count(test::OsCall::Read), 1);
}

// Windows has no FIFO in a folder.
#ifndef _WIN32
TEST_F(ReaderTest, RefusesAFifoWithoutWaitingForAWriter) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing, so its kind
    // has to be found out without such an open.
    const std::string fifo = dir.File("fifo.gxt");
    test::MakeFifo(fifo);
    // Code that waits for a writer gets one now and then, and fails instead of hanging.
    test::FifoNudger nudger(fifo);
    const TFileResult result = ReadGXTFile(fifo, *table, *order);
    EXPECT_EQ(test::Shown(result),
              std::vector<std::string>{"Fehler: „" + fifo +
                                       "“ ist keine gewöhnliche Datei, sondern eine benannte Pipe "
                                       "(FIFO)"});
    ExpectUnchanged();
}

#endif

TEST_F(ReaderTest, RefusesADevice) {
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = dir.File("nul");
    // Creating a device node takes rights that a normal user lacks, so the test is skipped there.
    if (!test::MakeNullDevice(device)) GTEST_SKIP() << test::kNeedsRoot;
#endif
    const TFileResult result = ReadGXTFile(device, *table, *order);
    EXPECT_EQ(test::Shown(result),
              std::vector<std::string>{"Fehler: „" + device +
                                       "“ ist keine gewöhnliche Datei, sondern ein "
                                       "zeichenorientiertes Gerät"});
    ExpectUnchanged();
}

TEST_F(ReaderTest, RefusesAFileLargerThanAnyGameFileWithoutReadingIt) {
    // The first size is one byte over the limit of 268435456. The last does not fit in 32 bits, so
    // a size cut to 32 bits would appear as 1 GB and give the wrong number in the message.
    const std::pair<int64_t, std::string> sizes[] = {
        {gxtformat::kLargestFile + 1, "268.435.457"},
        {int64_t{1} << 30, "1.073.741.824"},
        // Past what the key offsets can reach.
        {int64_t{5} << 30, "5.368.709.120"},
    };
    for (const auto& [size, shown] : sizes) {
        // The content is a valid small file, stretched below, so size is the only reason for a
        // refusal.
        test::WriteBytes(path, test::SimpleGxt({"A"}, {"x"}));
        // Sparse: no room on the disk.
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
        test::FaultyOs os;
        const TFileResult result = ReadGXTFile(path, *table, *order);
        EXPECT_EQ(test::Shown(result),
                  std::vector<std::string>{"Fehler: die Datei ist mit " + shown +
                                           " Bytes zu groß; eine GXT-Datei braucht höchstens "
                                           "268.435.456 Bytes (256 MB)"});
        // No read at all: the size is checked before any content is fetched.
        EXPECT_EQ(os.Count(test::OsCall::Read), 0) << shown;
        ExpectUnchanged();
    }
}

TEST_F(ReaderTest, FingerprintsTheFileItReadOnce) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 700; ++i) {
        keys.push_back("K" + std::to_string(i));
        // Lengths run from 0 to 12, so empty texts are among them.
        texts.push_back(std::string(static_cast<std::size_t>(i % 13), 'f'));
    }
    const Bytes bytes = test::SimpleGxt(keys, texts);
    test::WriteBytes(path, bytes);
    TReadDetails details;
    {
        // The block ends the counting before TakeFingerprint below reads the file again.
        test::FaultyOs os;
        ASSERT_TRUE(ReadGXTFile(path, *table, *order, &details));
        // The hash came from the bytes the load read anyway.
        EXPECT_EQ(os.Count(test::OsCall::Read), 1);
    }
    EXPECT_TRUE(details.Fingerprint.Taken);
    EXPECT_EQ(details.Fingerprint.Size, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(details.Fingerprint, TakeFingerprint(path));
    EXPECT_EQ(CompareWithDisk(details.Fingerprint, path), TDiskState::Unchanged);
    Bytes changed = bytes;
    // Changes the last byte, part of the final terminator, and keeps the length, so the size alone
    // could not reveal the change.
    changed.back() = 'g';
    test::WriteBytes(path, changed);
    EXPECT_EQ(CompareWithDisk(details.Fingerprint, path), TDiskState::Changed);
}

// The key counts whose "TDAT" tag or text-size field a block boundary splits.
TEST_F(ReaderTest, LoadsFilesWhoseBlockBoundaryFallsInsideASkippedStretch) {
    // The text tag starts at 14 + 12 * count. For 340 keys that is 4094, so the tag lies across
    // byte 4096; 1364 and 2388 do the same at 16384 and 28672. The other counts are their
    // neighbours on both sides.
    for (int count : {340, 1364, 2388, 339, 341, 1363, 1365, 2387, 2389}) {
        SCOPED_TRACE(count);
        std::vector<std::string> keys, texts;
        for (int i = 0; i < count; ++i) {
            keys.push_back("K" + std::to_string(i));
            texts.push_back("T" + std::to_string(i));
        }
        TReadDetails details;
        ASSERT_TRUE(Load(test::SimpleGxt(keys, texts, {}, 'g'), &details));
        EXPECT_EQ(table->Language, 'g');
        EXPECT_EQ(details.TextTag, (std::array<uint8_t, 4>{'T', 'D', 'A', 'T'}));
        ASSERT_EQ(table->Count, count);
        for (int i = 0; i < count; ++i) {
            // The built lists count from 0, the table from 1.
            ASSERT_EQ(table->Data[i + 1].Key.str(), keys[i]);
            ASSERT_EQ(table->Data[i + 1].Text, texts[i]);
        }
    }
}

TEST_F(ReaderTest, Loads3000KeysWithTheirTextOrder) {
    std::vector<std::string> keys, texts;
    std::vector<int> sequence;
    // 3000 is the largest number of keys that is accepted; one more is refused.
    for (int i = 0; i < 3000; ++i) {
        keys.push_back("K" + std::to_string(i));
        texts.push_back("Text " + std::to_string(i));
        sequence.push_back((i * 7) % 3000);  // 7 and 3000 share no factor: a permutation
    }
    ASSERT_TRUE(Load(test::SimpleGxt(keys, texts, sequence)));
    EXPECT_EQ(table->Count, 3000);
    EXPECT_EQ(table->Data[3000].Text, "Text 2999");
    // sequence names keys from 0 and the order names entries from 1, hence the two shifts by one.
    for (int k = 1; k <= 3000; ++k) ASSERT_EQ((*order)[k], sequence[k - 1] + 1);
}

TEST_F(ReaderTest, KeysSharingATextStartAllGetTheText) {
    const Bytes units = {0x41, 0, 0, 0, 0x42, 0, 0, 0};
    // The text at offset 0 has entries 2 and 3, the one at offset 4 has entries 1 and 4. The
    // lowest of each gives the order 2, 1, and the other two entries leave their slots at 0.
    ASSERT_TRUE(Load(test::BuildGxt(
        'E', {{4, KeyField("C")}, {0, KeyField("A")}, {0, KeyField("B")}, {4, KeyField("D")}},
        units)));
    EXPECT_EQ(table->Data[1].Text, "B");
    EXPECT_EQ(table->Data[2].Text, "A");
    EXPECT_EQ(table->Data[3].Text, "A");
    EXPECT_EQ(table->Data[4].Text, "B");
    // One buffer serves every key of a shared text.
    EXPECT_EQ(table->Data[2].Text.data(), table->Data[3].Text.data());
    // Only the lowest entry of each start takes a place in the order.
    EXPECT_EQ(Order(4), (std::vector<int32_t>{2, 1, 0, 0}));
}

TEST_F(ReaderTest, AKeyInsideAnotherTextGetsItsRestAsTheGameReadsIt) {
    // "AB!C" as units A, B with "!" high, C; then "D". Entry 1 points at B, entry 3
    // at the first text's terminator, entry 4 at C.
    const Bytes units = {0x41, 0, 0x42, 0x21, 0x43, 0, 0, 0, 0x44, 0, 0, 0};
    TReadDetails details;
    ASSERT_TRUE(Load(test::BuildGxt('E',
                                    {{2, KeyField("IN")},
                                     {0, KeyField("A")},
                                     {6, KeyField("END")},
                                     {4, KeyField("C")},
                                     {8, KeyField("D")}},
                                    units),
                     &details));
    EXPECT_EQ(table->Data[1].Text, "B!C");
    EXPECT_EQ(table->Data[2].Text, "AB!C");
    EXPECT_EQ(table->Data[3].Text, "");
    EXPECT_EQ(table->Data[4].Text, "C");
    EXPECT_EQ(table->Data[5].Text, "D");
    // Only entries 2 and 5 point at the start of a text. A key within a text or at its terminator
    // takes no place in the order.
    EXPECT_EQ(Order(3), (std::vector<int32_t>{2, 5, 0}));
    // Each pair is an entry that starts inside a text and the entry that owns this text.
    EXPECT_EQ(details.InnerStarts,
              (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {3, 2}, {4, 2}}));
    // Entry 1 starts at the unit of B, whose high byte is "!", and this is taken even though the
    // unit is not the first of the whole text.
    EXPECT_EQ(details.FirstHighBytes, (std::vector<uint8_t>{0x21, 0, 0, 0, 0}));
}

TEST_F(ReaderTest, AKeyInsideALongTextCrossingBlocks) {
    // A text longer than a read block, with keys inside it on either side of a
    // block boundary, including one whose unit straddles it.
    Bytes units;
    std::string whole;
    for (int i = 0; i < 5000; ++i) {
        const char ch = static_cast<char>('a' + i % 26);
        units.push_back(static_cast<uint8_t>(ch));
        units.push_back(0);
        whole.push_back(ch);
    }
    // The terminator, one unit of two zero bytes.
    units.push_back(0);
    units.push_back(0);
    std::vector<test::KeyRecord> keys = {{0, KeyField("A")}};
    // The text section starts at 22 + 12 * keys, so unit boundaries fall across
    // block boundaries at several places.
    const std::vector<int32_t> inside = {2, 4052, 4054, 4056, 8188, 8190, 9998};
    for (std::size_t i = 0; i < inside.size(); ++i) {
        keys.push_back({inside[i], KeyField("K" + std::to_string(i))});
    }
    ASSERT_TRUE(Load(test::BuildGxt('E', keys, units)));
    EXPECT_EQ(table->Data[1].Text, whole);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        SCOPED_TRACE(inside[i]);
        // Entry 1 is the whole text, so the inner keys start at entry 2. Each character takes one
        // unit here, so byte offset 4052 is character 2026, and 9998 is the last one.
        EXPECT_EQ(table->Data[static_cast<int32_t>(i) + 2].Text.str(),
                  whole.substr(static_cast<std::size_t>(inside[i] / 2)));
    }
}

TEST_F(ReaderTest, AKeyInsideAnotherTextIsWarnedOfAndSavedAsATextOfItsOwn) {
    const Bytes units = {0x41, 0, 0x42, 0, 0, 0};
    TReadDetails details;
    ASSERT_TRUE(
        Load(test::BuildGxt('E', {{0, KeyField("A")}, {2, KeyField("B")}}, units), &details));
    std::vector<std::string> described;
    // The load itself accepts such a key; only the rules mention it, from what details recorded
    // about inner starts.
    for (const TFinding& finding : FindProblems(*table, "e.gxt", &details)) {
        described.push_back(std::to_string(finding.Entry) + " " + DescribeFinding(finding));
    }
    EXPECT_EQ(described,
              std::vector<std::string>{
                  "2 Warnung: der Text beginnt mitten im Text von Eintrag 1, Schlüssel „A“; das "
                  "Spiel liest dessen Rest, und beim Speichern wird er ein eigener Text"});

    const std::string saved = path + ".saved.gxt";
    ASSERT_TRUE(WriteGXTFile(saved, *table, *order));
    TReadDetails again;
    ASSERT_TRUE(ReadGXTFile(saved, *table, *order, &again));
    EXPECT_EQ(table->Data[1].Text, "AB");
    EXPECT_EQ(table->Data[2].Text, "B");
    EXPECT_TRUE(again.InnerStarts.empty());
    // "AB" now takes three units, 6 bytes, and "B" follows as a separate text. The shared bytes
    // are gone, so the rules have nothing left to report.
    EXPECT_EQ(again.TextOffsets, (std::vector<int32_t>{0, 6}));
    EXPECT_TRUE(FindProblems(*table, "e.gxt", &again).empty());
}

TEST_F(ReaderTest, WhatTheWriterWritesWithoutKeysIsReadBackAndWarnedOf) {
    TGXTFile empty;
    empty.Language = 'E';
    const TTextOrder noOrder{};
    ASSERT_TRUE(WriteGXTFile(path, empty, noOrder));
    // 6 bytes of header and twice 8 for a tag and a size, with no entries and no texts.
    EXPECT_EQ(test::ReadBytes(path).size(), 22u);
    TReadDetails details;
    ASSERT_TRUE(ReadGXTFile(path, *table, *order, &details));
    EXPECT_EQ(table->Count, 0);
    const std::vector<TFinding> findings = FindProblems(*table, "e.gxt", &details);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(DescribeFinding(findings[0]),
              "Warnung: die Datei enthält keinen Schlüssel; das Spiel findet keinen Text");
    // It stays a warning, so a table without keys can be written and read again.
    EXPECT_FALSE(IsError(findings[0].Kind));
}

TEST_F(ReaderTest, AKeyOutsideTheTextsOrAtAnOddOffsetIsRefusedByName) {
    const Bytes units = {0x41, 0, 0x42, 0, 0, 0};
    const struct {
        int32_t offset;
        std::string message;
    } cases[] = {
        {6, Outside("OLD1", 1)},  // just past the last byte
        {1000, Outside("OLD1", 1)}, {-2, Outside("OLD1", 1)},
        {1, Odd("OLD1", 1)},        {3, Odd("OLD1", 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const TFileResult result =
            Load(test::BuildGxt('E', {{c.offset, KeyField("OLD1")}, {0, KeyField("A")}}, units));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Message, c.message);
    }
}

TEST_F(ReaderTest, AFileWithoutKeysIsAnEmptyTable) {
    table->Count = 3;
    // No keys and no texts fit together. With texts but no keys the file is refused, as in the
    // NoKeys case above.
    ASSERT_TRUE(Load(test::BuildGxt('F', {}, {})));
    EXPECT_EQ(table->Count, 0);
    EXPECT_EQ(table->Language, 'F');
}

// A negative key section leaves no keys; the table must still count none, not
// a negative number that every loop over it would trust.
TEST_F(ReaderTest, ANegativeKeySectionWithoutTextsIsAnEmptyTable) {
    // Minus one key entry and minus 65536 of them; both sizes divide by 12, so that check does not
    // stop them.
    for (const int32_t keySize : {-12, -65536 * 12}) {
        Bytes bytes = WithKeySize(keySize);
        bytes.insert(bytes.end(), {'T', 'D', 'A', 'T', 0, 0, 0, 0});
        TReadDetails details;
        ASSERT_TRUE(Load(bytes, &details)) << keySize;
        EXPECT_EQ(table->Count, 0) << keySize;
        EXPECT_EQ(details.TextCount, 0) << keySize;
        // The fixture had keys in the table; the first slot must be cleared although the file
        // brings none.
        EXPECT_EQ(table->Data[1].Key.size(), 0u) << keySize;
    }
}

TEST_F(ReaderTest, ALastTextWithoutTerminatorKeepsWhatWasRead) {
    // The second text ends with the file, without a zero unit. It is kept, because a whole unit
    // was read last; half a unit would be refused.
    const Bytes units = {0x41, 0, 0, 0, 0x42, 0x21, 0x43, 0};
    TReadDetails details;
    ASSERT_TRUE(
        Load(test::BuildGxt('E', {{0, KeyField("A")}, {4, KeyField("B")}}, units), &details));
    EXPECT_EQ(table->Data[1].Text, "A");
    EXPECT_EQ(table->Data[2].Text, "B!C");
    EXPECT_EQ(Order(2), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(details.LastTextTerminated);
    EXPECT_EQ(details.FirstHighBytes, (std::vector<uint8_t>{0, 0x21}));
}

TEST_F(ReaderTest, ReportsWhatTheFileHeldBeyondTheTable) {
    TReadDetails details;
    // The sequence puts B's text first: "z" and its terminator take 4 bytes, so B starts at 0 and
    // A at 4. With the 6 bytes of "xy" the section has 10.
    test::WriteBytes(path, test::SimpleGxt({"A", "B"}, {"xy", "z"}, {1, 0}));
    ASSERT_TRUE(ReadGXTFile(path, *table, *order, &details));
    EXPECT_EQ(details.TextOffsets, (std::vector<int32_t>{4, 0}));
    EXPECT_EQ(details.StoredTextSize, 10);
    EXPECT_EQ(details.TextCount, 2);
    EXPECT_EQ(details.Signature, (std::array<uint8_t, 3>{'G', 'B', 'L'}));
    EXPECT_EQ(details.Version, 100);
    EXPECT_EQ(details.KeyTag, (std::array<uint8_t, 4>{'T', 'K', 'E', 'Y'}));
    EXPECT_EQ(details.TextTag, (std::array<uint8_t, 4>{'T', 'D', 'A', 'T'}));
    EXPECT_EQ(details.TextSectionSize, 10);
    EXPECT_TRUE(details.LastTextTerminated);
    EXPECT_EQ(details.FirstHighBytes, (std::vector<uint8_t>{0, 0}));
}

// Texts of 6 bytes over 1000 keys: block boundaries fall on text starts and
// inside texts.
TEST_F(ReaderTest, ReportsTheFirstUnitsHighByteAcrossBlocks) {
    std::vector<KeyRecord> keys;
    Bytes units;
    std::vector<uint8_t> expected;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back({static_cast<int32_t>(units.size()), KeyField("K" + std::to_string(i))});
        const uint8_t high = i % 3 == 0 ? 0x21 : 0;
        // The offset was taken before this line, so each key points at the text added here. The
        // high byte is set for each third text, starting with the first.
        units.insert(units.end(), {'y', high, 'b', 0, 0, 0});
        expected.push_back(high);
    }
    TReadDetails details;
    ASSERT_TRUE(Load(test::BuildGxt('E', keys, units), &details));
    EXPECT_EQ(details.FirstHighBytes, expected);
    EXPECT_EQ(table->Data[1].Text, "y!b");
    EXPECT_EQ(table->Data[2].Text, "yb");
}

// Only the first unit's high byte counts, for each key that shares the text;
// a key whose offset names no text start has none.
TEST_F(ReaderTest, ReportsTheHighByteOfEachTextsFirstUnit) {
    // Entries 1 and 3 share the first text and both get its 0x21. The second text has a 0x21 only
    // in its second unit, so entry 2 gets 0.
    const Bytes units = {'l', 0x21, 'a', 0, 0, 0, 'b', 0, 'c', 0x21, 0, 0, 'A', 0x22, 0, 0};
    TReadDetails details;
    ASSERT_TRUE(Load(test::BuildGxt('E',
                                    {{0, KeyField("A")},
                                     {6, KeyField("B")},
                                     {0, KeyField("C")},
                                     {12, KeyField("D")},
                                     {2, KeyField("E")}},
                                    units),
                     &details));
    EXPECT_EQ(details.FirstHighBytes, (std::vector<uint8_t>{0x21, 0, 0x21, 0x22, 0}));
    EXPECT_TRUE(details.LastTextTerminated);
}

// One table loaded again and again, as the editor does: each load must leave
// exactly what a load into a fresh table leaves, whatever the table held before.
TEST_F(ReaderTest, ALoadIntoAUsedTableEqualsALoadIntoAFreshOne) {
    std::vector<std::string> manyKeys, manyTexts, fewKeys, fewTexts;
    for (int i = 0; i < 3000; ++i) {
        manyKeys.push_back("M" + std::to_string(1000 + i));
        // Each seventh text is empty, beginning with the first, so used and empty slots alternate
        // in the table that is loaded over.
        manyTexts.push_back(i % 7 == 0 ? std::string() : "text " + std::to_string(i));
    }
    fewKeys = {"A", "B"};
    fewTexts = {"kurz", ""};
    const Bytes many = test::SimpleGxt(manyKeys, manyTexts);
    // Texts in another order than the keys, and a German letter.
    const Bytes few = test::SimpleGxt(fewKeys, {"k\xFCrzer", "x"}, {1, 0}, 'G');
    const std::string manyPath = dir.File("many.gxt");
    const std::string fewPath = dir.File("few.gxt");
    test::WriteBytes(manyPath, many);
    test::WriteBytes(fewPath, few);
    // Loads a file into a table and an order that never held anything, which gives the result
    // every reused table must match.
    auto fresh = [](const std::string& file) {
        auto pair = std::make_pair(std::make_unique<TGXTFile>(), std::make_unique<TTextOrder>());
        EXPECT_TRUE(ReadGXTFile(file, *pair.first, *pair.second));
        return pair;
    };
    const auto freshMany = fresh(manyPath);
    const auto freshFew = fresh(fewPath);
    ASSERT_EQ(freshMany.first->Count, 3000);
    ASSERT_EQ(freshFew.first->Count, 2);
    // Covers a large file over a small one, a small over a large, and the same file twice in a
    // row.
    for (const std::string& file : {manyPath, fewPath, manyPath, manyPath, fewPath}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(ReadGXTFile(file, *table, *order));
        const auto& expected = file == manyPath ? freshMany : freshFew;
        EXPECT_TRUE(*table == *expected.first);
        EXPECT_TRUE(*order == *expected.second);
    }
    EXPECT_EQ(table->Data[1].Text, "k\xFCrzer");
    EXPECT_EQ(table->Data[3].Text, "");
    EXPECT_EQ(table->Data[3].Key.str(), "");
    // The large file had filled slot 3 of the order; it must be 0 again.
    EXPECT_EQ(Order(3), (std::vector<int32_t>{2, 1, 0}));
}

TEST_F(ReaderTest, AFailedLoadAfterALargeOneLeavesTheLargeOne) {
    std::vector<std::string> keys, texts;
    for (int i = 0; i < 2500; ++i) {
        keys.push_back("K" + std::to_string(10000 + i));
        texts.push_back(std::string(static_cast<std::size_t>(i % 40), 'a'));
    }
    ASSERT_TRUE(Load(test::SimpleGxt(keys, texts)));
    // The table now differs from the fixture's, so ExpectRefused needs the new state to compare
    // with.
    before = std::make_unique<TGXTFile>(*table);
    orderBefore = *order;
    Bytes cut = test::SimpleGxt({"A", "B", "C"}, {"eins", "zwei", "drei"});
    // "drei" and its terminator take 10 bytes; without the last 5 the file ends in the middle of a
    // unit.
    cut.resize(cut.size() - 5);
    ExpectRefused(cut, "Lesen über Dateiende!");
    // The first 20 bytes end within the first key entry, so this load fails before it reaches the
    // texts.
    ExpectRefused(Bytes(cut.begin(), cut.begin() + 20), "Lesen über Dateiende!");
}

// Texts of a load share one buffer; a text kept elsewhere outlives every
// later load into the table it came from.
TEST_F(ReaderTest, AKeptTextOutlivesTheNextLoads) {
    ASSERT_TRUE(Load(test::SimpleGxt({"A", "B"}, {"erster Text", "zweiter Text"})));
    // This copy must keep its characters after the entry it was taken from has been overwritten
    // twice.
    const TText kept = table->Data[2].Text;
    ASSERT_TRUE(Load(test::SimpleGxt({"C"}, {"anderes"})));
    ASSERT_TRUE(Load(test::SimpleGxt({"D", "E", "F"}, {"x", "y", "z"})));
    EXPECT_EQ(kept, "zweiter Text");
    // The entry itself has moved on to the newest load, so the kept text and the table no longer
    // affect each other.
    EXPECT_EQ(table->Data[2].Text, "y");
}

}  // namespace
}  // namespace skrivolt
