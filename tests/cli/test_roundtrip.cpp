#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/gxtdata.h"
#include "tests/cli/runtool.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/letterfiles.h"

namespace skrivolt::test {
namespace {

// Every byte a text can hold: each table shows every byte as a character of its own.
std::vector<uint8_t> StableTextBytes() {
    std::vector<uint8_t> bytes;
    for (int b = 1; b <= 255; ++b) bytes.push_back(static_cast<uint8_t>(b));
    return bytes;
}

const std::string kCsvDelimiters = ",\"\r\n";

uint8_t PickByte(std::mt19937& random, const std::vector<uint8_t>& pool) {
    if (random() % 3 == 0)
        return static_cast<uint8_t>(kCsvDelimiters[random() % kCsvDelimiters.size()]);
    return pool[random() % pool.size()];
}

// The units of one text as the writer would store it: high byte 0, except a
// 0x21 in the first unit that stands for an exclamation mark as second character.
Bytes GenerateText(std::mt19937& random, const std::vector<uint8_t>& pool) {
    Bytes units;
    const auto length = static_cast<unsigned>(random() % 30);
    const bool markInFirstUnit = length > 0 && random() % 8 == 0;
    for (unsigned i = 0; i < length; ++i) {
        uint8_t low = PickByte(random, pool);
        // As a second unit of its own, "!" would be folded into the first unit's high byte.
        while (i == 1 && !markInFirstUnit && low == '!') low = PickByte(random, pool);
        units.push_back(low);
        units.push_back(i == 0 && markInFirstUnit ? '!' : 0);
    }
    units.push_back(0);
    units.push_back(0);
    return units;
}

// A key field: up to 8 bytes, any value but zero; after a zero, sometimes
// leftovers that the writer keeps while the key is unchanged.
Bytes GenerateKeyField(std::mt19937& random, const std::vector<Bytes>& earlier) {
    if (!earlier.empty() && random() % 10 == 0) return earlier[random() % earlier.size()];
    Bytes field(8, 0);
    const auto length = static_cast<unsigned>(random() % 9);
    for (unsigned i = 0; i < length; ++i) {
        field[i] = random() % 4 == 0 ? static_cast<uint8_t>(kCsvDelimiters[random() % 4])
                                     : static_cast<uint8_t>(random() % 255 + 1);
    }
    if (length < 7 && random() % 4 == 0) {
        for (unsigned i = length + 1; i < 8; ++i) field[i] = static_cast<uint8_t>(random());
    }
    return field;
}

// A file in the form the writer produces: every key its own text, the texts in a
// random order, back to back.
Bytes GenerateGxt(std::mt19937& random, int keyCount, const Bytes& firstText) {
    const std::vector<uint8_t> pool = StableTextBytes();
    std::vector<Bytes> texts;
    std::vector<KeyRecord> keys;
    std::vector<Bytes> fields;
    for (int i = 0; i < keyCount; ++i) {
        texts.push_back(i == 0 && !firstText.empty() ? firstText : GenerateText(random, pool));
        fields.push_back(GenerateKeyField(random, fields));
        keys.push_back({0, fields.back()});
    }
    std::vector<int> order(static_cast<std::size_t>(keyCount));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), random);
    Bytes section;
    for (int index : order) {
        keys[static_cast<std::size_t>(index)].offset = static_cast<int32_t>(section.size());
        const Bytes& text = texts[static_cast<std::size_t>(index)];
        section.insert(section.end(), text.begin(), text.end());
    }
    return BuildGxt(static_cast<uint8_t>(random()), keys, section);
}

// One text holding every stable byte, so the table sees all of them once.
Bytes EveryStableByte() {
    Bytes units;
    for (uint8_t b : StableTextBytes()) {
        units.push_back(b);
        units.push_back(0);
    }
    units.push_back(0);
    units.push_back(0);
    return units;
}

TEST(ExportImport, UnchangedTableGivesTheFileBackByteForByte) {
    std::mt19937 random(20240515);
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    const std::string csv = dir.File("e.csv");
    const std::string back = dir.File("back.gxt");
    for (int round = 0; round < 60; ++round) {
        const int keyCount = round == 0 ? kMaxEntries : static_cast<int>(random() % 40 + 1);
        const Bytes original =
            GenerateGxt(random, keyCount, round % 2 == 0 ? EveryStableByte() : Bytes{});
        WriteBytes(gxt, original);

        TToolRun exported = RunTool({"export", gxt, "-o", csv});
        ASSERT_EQ(exported.Code, 0) << "round " << round << ": " << exported.Err;
        TToolRun imported = RunTool({"import", gxt, csv, "-o", back});
        ASSERT_EQ(imported.Code, 0) << "round " << round << ": " << imported.Err;
        ASSERT_EQ(ReadBytes(back), original) << "round " << round;
        EXPECT_NE(imported.Out.find(", davon 0 geändert"), std::string::npos) << imported.Out;
    }
}

TEST(ExportImport, InPlaceImportOfTheExportLeavesTheFileAsItWas) {
    std::mt19937 random(1252);
    TempDir dir;
    const std::string gxt = dir.File("e.gxt");
    const Bytes original = GenerateGxt(random, 25, EveryStableByte());
    WriteBytes(gxt, original);
    TToolRun exported = RunTool({"export", gxt});
    ASSERT_EQ(exported.Code, 0);
    WriteBytes(dir.File("e.csv"), AsBytes(exported.Out));
    ASSERT_EQ(RunTool({"import", gxt, dir.File("e.csv")}).Code, 0);
    EXPECT_EQ(ReadBytes(gxt), original);
}

TEST(ExportImport, RealStyleFilesComeBackByteForByte) {
    TempDir dir;
    for (const TLetterFile& file : RealStyleFiles()) {
        const std::string gxt = dir.File(file.FileName);
        const Bytes original = file.FileBytes();
        WriteBytes(gxt, original);
        ASSERT_EQ(RunTool({"export", gxt, "-o", dir.File("t.csv")}).Code, 0) << file.Name;
        TToolRun imported = RunTool({"import", gxt, dir.File("t.csv")});
        ASSERT_EQ(imported.Code, 0) << file.Name << ": " << imported.Err;
        EXPECT_EQ(ReadBytes(gxt), original) << file.Name;
    }
}

}  // namespace
}  // namespace skrivolt::test
