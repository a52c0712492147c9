#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <memory>
#include <random>

#include "gxt/reader.h"
#include "tests/robustness/heappeak.h"
#include "tests/robustness/readermessages.h"
#include "tests/support/gxtbytes.h"
#include "tests/support/results.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::KeyField;
using test::KeyRecord;

// What a load may hold at once: the table and the order it fills before it hands
// them over, room for the path and the message, and a small multiple of the
// file's size for the texts and the key positions.
constexpr std::size_t kFixedHeap = sizeof(TGXTFile) + sizeof(TTextOrder) + 16 * 1024;
// A text in units the table cannot show keeps them as stored besides its
// characters: two copies of its bytes, and room to read them in.
constexpr std::size_t kHeapPerFileByte = 6;

const std::string kPastEnd = "Fehler: Lesen über Dateiende!";
const std::string kNoKey =
    "Fehler: Falsches Dateiformat: Text kann nicht Schlüssel zugeordnet werden, weil kein Index "
    "auf ihn zeigt!";
const std::string kTooMany = "Fehler: Zu viele Texte in der Datei (mehr als 3000) !";
const std::string kOverflow = "Fehler: Integerüberlauf";

struct Outcome {
    bool accepted = false;
    std::vector<std::string> messages;
    std::size_t heap = 0;
};

class Robustness : public ::testing::Test {
  protected:
    Outcome Load(const Bytes& bytes) {
        // A new file each time: rewriting one in place makes some file systems
        // flush it to disk at every close.
        std::filesystem::remove(path);
        test::WriteBytes(path, bytes);
        Outcome outcome;
        TFileResult result;
        {
            test::HeapPeak peak;
            result = ReadGXTFile(path, *table, *order);
            outcome.heap = peak.Bytes();
        }
        outcome.accepted = result.Ok;
        outcome.messages = test::Shown(result);
        return outcome;
    }

    // What holds whatever the bytes: the load succeeds silently or ends in
    // exactly one of the reader's own messages, within its heap allowance.
    Outcome ExpectWellBehaved(const Bytes& bytes) {
        Outcome outcome = Load(bytes);
        if (outcome.accepted) {
            EXPECT_TRUE(outcome.messages.empty());
        } else {
            EXPECT_EQ(outcome.messages.size(), 1u);
            for (const std::string& message : outcome.messages) {
                const std::string_view prefix = "Fehler: ";
                EXPECT_TRUE(message.starts_with(prefix) &&
                            test::IsReaderMessage(message.substr(prefix.size())))
                    << message;
            }
        }
        EXPECT_LE(outcome.heap, kFixedHeap + kHeapPerFileByte * bytes.size())
            << "file of " << bytes.size() << " bytes";
        return outcome;
    }

    test::TempDir dir;
    std::string path = dir.File("input.gxt");
    std::unique_ptr<TGXTFile> table = std::make_unique<TGXTFile>();
    std::unique_ptr<TTextOrder> order = std::make_unique<TTextOrder>();
};

// Keys K1..Kn with texts of assorted lengths (some past the short-string
// size), the game's codes for German letters among them, in shuffled order.
Bytes AssortedFile(int count, std::mt19937& random) {
    std::vector<std::string> keys, texts;
    for (int i = 1; i <= count; ++i) {
        keys.push_back("K" + std::to_string(i));
        std::string text(static_cast<std::size_t>(random() % 40), 'a');
        for (char& ch : text) ch = static_cast<char>(" aZ!\x83\xa8"[random() % 6]);
        texts.push_back(text);
    }
    std::vector<int> sequence(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) sequence[static_cast<std::size_t>(i)] = i;
    std::shuffle(sequence.begin(), sequence.end(), random);
    return test::SimpleGxt(keys, texts, sequence);
}

TEST_F(Robustness, EveryCutOfAFileEndsInAMessageOrLoadsWhatItHolds) {
    std::mt19937 random(7);
    const Bytes whole = AssortedFile(60, random);
    const std::size_t textSection = 22 + 60 * 12;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const Outcome outcome = ExpectWellBehaved(Bytes(whole.begin(), whole.begin() + size));
        // Cut before its text section, a file is always short of bytes; with
        // less than one unit of text, short of bytes or of the keys' texts.
        if (size < textSection) {
            EXPECT_EQ(outcome.messages, std::vector{kPastEnd});
        } else if (size <= textSection + 1) {
            EXPECT_FALSE(outcome.accepted);
        }
    }
}

// Values that make the reader's arithmetic and limits work hardest.
constexpr std::array<int32_t, 12> kHostileLongs = {
    0, 1, -1, 12, -12, 36000, 36012, INT_MAX, INT_MIN, INT_MAX - 21, 2147483640, -2147483640};

void PutLong(Bytes& bytes, std::size_t at, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
        bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

// One random change: a byte, a 32-bit field, a run inserted, cut or repeated.
void Mutate(Bytes& bytes, std::mt19937& random) {
    auto at = [&](std::size_t limit) { return limit ? random() % limit : 0; };
    switch (random() % 6) {
        case 0:
            if (!bytes.empty()) bytes[at(bytes.size())] ^= static_cast<uint8_t>(1u << random() % 8);
            break;
        case 1:
            if (!bytes.empty()) bytes[at(bytes.size())] = "\x00\xff\x21\x83"[random() % 4];
            break;
        case 2:
            PutLong(bytes, at(bytes.size()), kHostileLongs[random() % kHostileLongs.size()]);
            break;
        case 3:
            bytes.insert(bytes.begin() + static_cast<long>(at(bytes.size() + 1)), 1 + random() % 16,
                         static_cast<uint8_t>(random()));
            break;
        case 4: {
            std::size_t from = at(bytes.size() + 1);
            std::size_t length = std::min<std::size_t>(bytes.size() - from, 1 + random() % 64);
            bytes.erase(bytes.begin() + static_cast<long>(from),
                        bytes.begin() + static_cast<long>(from + length));
            break;
        }
        default: {
            std::size_t from = at(bytes.size() + 1);
            std::size_t length = std::min<std::size_t>(bytes.size() - from, 1 + random() % 64);
            Bytes run(bytes.begin() + static_cast<long>(from),
                      bytes.begin() + static_cast<long>(from + length));
            bytes.insert(bytes.begin() + static_cast<long>(at(bytes.size() + 1)), run.begin(),
                         run.end());
        }
    }
}

TEST_F(Robustness, MangledFilesEndInAMessageOrLoad) {
    std::mt19937 random(2024);
    const std::vector<Bytes> seeds = {
        AssortedFile(3, random),
        AssortedFile(40, random),
        // "TDAT" across the first block boundary.
        AssortedFile(340, random),
        test::BuildGxt('E', {{0, KeyField("A")}, {0, KeyField("B")}, {4, KeyField("12345678")}},
                       {0x41, 0x21, 0, 0, 0x42, 0, 0, 0}),
    };
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = seeds[static_cast<std::size_t>(round) % seeds.size()];
        for (int changes = 1 + static_cast<int>(random() % 4); changes > 0; --changes) {
            Mutate(bytes, random);
        }
        SCOPED_TRACE(round);
        if (!ExpectWellBehaved(bytes).accepted) ++refused;
        if (HasFailure()) break;
    }
    // The changes must reach the refusals, or this test proves little.
    EXPECT_GT(refused, 1000);
}

// A file of `count` keys, all at `offset`, with `units` bytes of text section.
Bytes KeysAt(int count, int32_t offset, const Bytes& units) {
    std::vector<KeyRecord> keys;
    for (int i = 0; i < count; ++i) keys.push_back({offset, KeyField("K" + std::to_string(i))});
    return test::BuildGxt('E', keys, units);
}

Bytes Units(std::size_t count, uint8_t low, uint8_t high, bool terminated) {
    Bytes units;
    for (std::size_t i = 0; i < count; ++i) units.insert(units.end(), {low, high});
    if (terminated) units.insert(units.end(), {0, 0});
    return units;
}

Bytes WithKeySize(int32_t keySize, const Bytes& rest) {
    Bytes bytes = {'G', 'B', 'L', 'E', 0x64, 0, 'T', 'K', 'E', 'Y'};
    test::AppendLong(bytes, keySize);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

struct Hostile {
    const char* name;
    Bytes bytes;
    std::string message;  // empty: the file loads
};

std::vector<Hostile> HostileFiles() {
    const Bytes tdat = {'T', 'D', 'A', 'T', 0, 0, 0, 0, 'A', 0, 0, 0};
    Bytes strayAfterShared = Units(20000, 'A', 0, true);
    strayAfterShared.push_back('A');
    return {
        {"LargestKeySizeThatIsAMultipleOf12", WithKeySize(2147483640, {}), kTooMany},
        {"MostNegativeKeySize", WithKeySize(-2147483640, tdat), kNoKey},
        {"3000KeysAnnouncedNoneThere", WithKeySize(36000, {}), kPastEnd},
        {"OffsetsThatOverflow", KeysAt(3000, INT_MAX - 21, Units(1, 'A', 0, true)), kOverflow},
        {"EveryKeyPastTheEnd", KeysAt(3000, INT_MAX - 36022, Units(1, 'A', 0, true)),
         "Fehler: Falsches Dateiformat: der Text zum Schlüssel „K0“ (Eintrag 1) läge außerhalb "
         "des Textteils!"},
        // The 3000 keys share one long text; the byte after it belongs to none.
        {"SharedTextThenAStrayByte", KeysAt(3000, 0, strayAfterShared), kNoKey},
        {"LongTextWithoutTerminator", KeysAt(1, 0, Units(500000, 'A', 0, false)), ""},
        {"HighByteInEveryUnit", KeysAt(1, 0, Units(200000, 'A', 'B', true)), ""},
        {"3000EmptyTexts",
         [] {
             std::vector<KeyRecord> keys;
             for (int i = 0; i < 3000; ++i)
                 keys.push_back({2 * i, KeyField("E" + std::to_string(i))});
             return test::BuildGxt('E', keys, Bytes(6000, 0));
         }(),
         ""},
    };
}

void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileFile : public Robustness, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileFile, EndsAsExpectedWithinItsHeapAllowance) {
    const Outcome outcome = ExpectWellBehaved(GetParam().bytes);
    if (GetParam().message.empty()) {
        EXPECT_TRUE(outcome.accepted);
    } else {
        EXPECT_EQ(outcome.messages, std::vector{GetParam().message});
    }
}

INSTANTIATE_TEST_SUITE_P(Reader, HostileFile, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(HeapPeak, SeesWhatALoadAllocates) {
    test::HeapPeak peak;
    auto block = std::make_unique<char[]>(100000);
    block[0] = 1;
    block.reset();
    EXPECT_GE(peak.Bytes(), 100000u);
    test::HeapPeak fresh;
    EXPECT_EQ(fresh.Bytes(), 0u);
}

}  // namespace
}  // namespace skrivolt
