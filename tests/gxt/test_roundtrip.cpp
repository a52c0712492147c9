#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

#include "gxt/reader.h"
#include "gxt/writer.h"
#include "tests/support/faultyos.h"
#include "tests/support/gxtbytes.h"

namespace skrivolt {
namespace {

using test::Bytes;

uint8_t RandomByte(std::mt19937& random) {
    return static_cast<uint8_t>(std::uniform_int_distribution<int>(1, 255)(random));
}

// The units of one text in the game's own form: high bytes 0 except, perhaps, a
// 0x21 in the first unit; never a first unit with high byte 0 followed by 21 00.
Bytes RandomUnits(std::mt19937& random) {
    const int length = std::uniform_int_distribution<int>(0, 40)(random);
    Bytes units;
    for (int i = 0; i < length; ++i) {
        uint8_t low = RandomByte(random);
        if (i == 1 && low == 0x21 && units[1] == 0) low = 0x22;
        units.push_back(low);
        units.push_back(i == 0 && random() % 4 == 0 ? 0x21 : 0);
    }
    units.insert(units.end(), {0, 0});
    return units;
}

// A key field: a name of 1..8 bytes, then zeros or, when `junk`, anything.
Bytes RandomKeyField(std::mt19937& random, bool junk) {
    const int length = std::uniform_int_distribution<int>(1, 8)(random);
    Bytes field;
    for (int i = 0; i < 8; ++i) {
        if (i < length) {
            field.push_back(RandomByte(random));
        } else if (i == length) {
            field.push_back(0);
        } else {
            field.push_back(junk ? static_cast<uint8_t>(random()) : 0);
        }
    }
    return field;
}

// A file in the game's own form with its texts in a random order.
Bytes RandomGameFile(std::mt19937& random, int count, bool junk) {
    std::vector<int> sequence(static_cast<std::size_t>(count));
    std::iota(sequence.begin(), sequence.end(), 0);
    std::shuffle(sequence.begin(), sequence.end(), random);
    std::vector<test::KeyRecord> keys(static_cast<std::size_t>(count));
    Bytes section;
    for (int index : sequence) {
        keys[static_cast<std::size_t>(index)].offset = static_cast<int32_t>(section.size());
        Bytes units = RandomUnits(random);
        section.insert(section.end(), units.begin(), units.end());
    }
    for (auto& key : keys) key.field = RandomKeyField(random, junk);
    return test::BuildGxt(static_cast<uint8_t>(random()), keys, section);
}

class RoundTrip : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string source = dir.File("in.gxt");
    std::string copy = dir.File("out.gxt");
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
};

TEST_F(RoundTrip, GameFilesComeBackByteForByte) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        const int count =
            round < 3 ? round + 1 : std::uniform_int_distribution<int>(1, 400)(random);
        const Bytes bytes = RandomGameFile(random, count, round % 2 == 1);
        test::WriteBytes(source, bytes);
        ASSERT_TRUE(ReadGXTFile(source, *table, *order)) << "round " << round;
        ASSERT_TRUE(WriteGXTFile(copy, *table, *order)) << "round " << round;
        const Bytes back = test::ReadBytes(copy);
        auto diff = std::mismatch(back.begin(), back.end(), bytes.begin(), bytes.end());
        ASSERT_EQ(back, bytes) << "round " << round << ", " << count
                               << " keys, first difference at " << (diff.first - back.begin());
    }
}

TEST_F(RoundTrip, AFullFileComesBackByteForByte) {
    std::mt19937 random(3000);
    const Bytes bytes = RandomGameFile(random, 3000, true);
    test::WriteBytes(source, bytes);
    ASSERT_TRUE(ReadGXTFile(source, *table, *order));
    ASSERT_TRUE(WriteGXTFile(copy, *table, *order));
    EXPECT_EQ(test::ReadBytes(copy), bytes);
}

TEST_F(RoundTrip, UnitsOutsideTheGameFormComeBackAsStoredWhileTheTextIsUnchanged) {
    // The units as stored; the text the table shows; the units the writer makes
    // of that text once it is edited (an "x" appended).
    const struct {
        Bytes stored;
        std::string text;
        Bytes edited;
    } cases[] = {
        // "!" in a unit of its own after the first letter: no portrait by the file's rule.
        {{0x6C, 0, 0x21, 0, 0, 0}, "l!", {0x6C, 0x21, 0x78, 0, 0, 0}},
        {{0x41, 0, 0x21, 0, 0, 0}, "A!", {0x41, 0x21, 0x78, 0, 0, 0}},
        // A high byte in mid-text.
        {{0x41, 0, 0x42, 0x21, 0, 0}, "AB!", {0x41, 0, 0x42, 0, 0x21, 0, 0x78, 0, 0, 0}},
        {{0x41, 0x83, 0, 0}, "A\x83", {0x41, 0, 0x83, 0, 0x78, 0, 0, 0}},
        {{0x41, 0xC4, 0, 0}, "A\xC4", {0x41, 0, 0xC4, 0, 0x78, 0, 0, 0}},
        // A terminator with a high byte.
        {{0xC4, 0, 0, 0x21}, "\xC4", {0xC4, 0, 0x78, 0, 0, 0}},
        {{0x41, 0, 0, 0x41}, "A", {0x41, 0, 0x78, 0, 0, 0}},
        {{0, 0x41}, "", {0x78, 0, 0, 0}},
        // A "!" in the first unit's high byte is the game's form: nothing kept aside.
        {{0x6C, 0x21, 0x42, 0, 0, 0}, "l!B", {0x6C, 0x21, 0x42, 0, 0x78, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Bytes file = test::BuildGxt('E', {{0, test::KeyField("K")}}, c.stored);
        test::WriteBytes(source, file);
        ASSERT_TRUE(ReadGXTFile(source, *table, *order));
        EXPECT_EQ(table->Data[1].Text, c.text);
        ASSERT_TRUE(WriteGXTFile(copy, *table, *order));
        EXPECT_EQ(test::ReadBytes(copy), file) << "a save without changes";

        table->Data[1].Text = c.text + "x";
        ASSERT_TRUE(WriteGXTFile(copy, *table, *order));
        EXPECT_EQ(test::ReadBytes(copy), test::BuildGxt('E', {{0, test::KeyField("K")}}, c.edited))
            << "an edited text";
    }
}

TEST_F(RoundTrip, OddUnitsOfSeveralTextsAndKeysInsideThemComeBackAsStored) {
    // Two texts with odd units, one in the game's form under two keys. A save
    // keeps the odd units byte for byte; the shared text is stored once a key.
    const Bytes units = {0x41, 0,    0x21, 0, 0x42, 0x43, 0, 0x41,  // "A", "!", "B"+C, end 0x4100
                         0x6C, 0,    0x21, 0, 0,    0,              // "l", "!"
                         0x5A, 0x21, 0,    0};                      // "Z!" as the game stores it
    test::WriteBytes(source, test::BuildGxt('E',
                                            {{0, test::KeyField("A")},
                                             {8, test::KeyField("B")},
                                             {14, test::KeyField("C")},
                                             {14, test::KeyField("D")}},
                                            units));
    ASSERT_TRUE(ReadGXTFile(source, *table, *order));
    ASSERT_TRUE(WriteGXTFile(copy, *table, *order));
    TGXTFile back;
    TTextOrder backOrder{};
    ASSERT_TRUE(ReadGXTFile(copy, back, backOrder));
    EXPECT_TRUE(back == *table) << "the table read back differs";
    const Bytes written = test::ReadBytes(copy);
    const Bytes expectedTexts = {0x41, 0, 0x21, 0,    0x42, 0x43, 0, 0x41, 0x6C, 0, 0x21,
                                 0,    0, 0,    0x5A, 0x21, 0,    0, 0x5A, 0x21, 0, 0};
    ASSERT_GE(written.size(), expectedTexts.size());
    EXPECT_TRUE(std::equal(expectedTexts.begin(), expectedTexts.end(),
                           written.end() - static_cast<std::ptrdiff_t>(expectedTexts.size())));
}

TEST_F(RoundTrip, ReadingAWrittenTableGivesItBack) {
    std::mt19937 random(42);
    auto written = std::make_unique<TGXTFile>();
    auto writtenOrder = std::make_unique<TTextOrder>();
    for (int round = 0; round < 100; ++round) {
        const int count = std::uniform_int_distribution<int>(1, 300)(random);
        written->Language = static_cast<uint8_t>(random());
        written->Count = count;
        for (int n = 1; n <= count; ++n) {
            std::string key, text;
            for (auto i = random() % 9; i > 0; --i)
                key.push_back(static_cast<char>(RandomByte(random)));
            for (auto i = random() % 30; i > 0; --i)
                text.push_back(static_cast<char>(RandomByte(random)));
            written->Data[n] = TGXTDataEntry{TKeyName(key), text, {}, {}};
            (*writtenOrder)[n] = n;
        }
        std::vector<int32_t> sequence(static_cast<std::size_t>(count));
        std::iota(sequence.begin(), sequence.end(), 1);
        std::shuffle(sequence.begin(), sequence.end(), random);
        for (int k = 1; k <= count; ++k)
            (*writtenOrder)[k] = sequence[static_cast<std::size_t>(k - 1)];

        ASSERT_TRUE(WriteGXTFile(copy, *written, *writtenOrder));
        ASSERT_TRUE(ReadGXTFile(copy, *table, *order));
        ASSERT_EQ(table->Language, written->Language);
        ASSERT_EQ(table->Count, count);
        for (int n = 1; n <= count; ++n) {
            ASSERT_EQ(table->Data[n].Key, written->Data[n].Key)
                << "round " << round << " entry " << n;
            ASSERT_EQ(table->Data[n].Text, written->Data[n].Text)
                << "round " << round << " entry " << n;
        }
        for (int k = 1; k <= count; ++k) ASSERT_EQ((*order)[k], (*writtenOrder)[k]);
    }
}

TEST_F(RoundTrip, SharedTextsAreWrittenOncePerKey) {
    // Two keys share a text; after a save each key has a text of its own.
    const Bytes units = {0x41, 0, 0, 0, 0x42, 0, 0, 0};
    test::WriteBytes(
        source,
        test::BuildGxt(
            'E', {{0, test::KeyField("A")}, {4, test::KeyField("B")}, {0, test::KeyField("C")}},
            units));
    ASSERT_TRUE(ReadGXTFile(source, *table, *order));
    ASSERT_TRUE(WriteGXTFile(copy, *table, *order));
    EXPECT_EQ(test::ReadBytes(copy), test::SimpleGxt({"A", "B", "C"}, {"A", "B", "A"}));
}

}  // namespace
}  // namespace skrivolt
