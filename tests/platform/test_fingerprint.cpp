/*
 * Checks how a change of a file on disk is noticed. TFnvHasher hashes bytes handed over in pieces
 * of any size, TakeFingerprint records a file's size, time and content, and CompareWithDisk later
 * says whether the file is unchanged, changed or missing. The fixture writes a small file and
 * takes its fingerprint; the tests then alter bytes, size, time or kind, one or more at a time,
 * and compare. Times are set explicitly, so no result depends on how fast the test runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fingerprint.h"
#include "tests/support/specialfiles.h"
#include "tests/support/tempdir.h"

namespace skrivolt {
namespace {

using test::Bytes;
using test::TempDir;

// Hashes `pieces` one after another and then whatever is left. The sizes must not add up to more
// than the bytes there are, or the unsigned remainder would wrap round.
uint64_t HashInPieces(const Bytes& bytes, const std::vector<std::size_t>& pieces) {
    TFnvHasher hasher;
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        hasher.Add(bytes.data() + at, piece);
        at += piece;
    }
    hasher.Add(bytes.data() + at, bytes.size() - at);
    return hasher.Value();
}

TEST(FnvHasher, HowTheBytesAreSplitDoesNotMatter) {
    Bytes bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    const uint64_t whole = HashInPieces(bytes, {});
    // The splits put the borders at uneven places, before, on and after multiples of eight; {0, 0,
    // 13} adds empty pieces, which must not alter the state.
    for (const auto& pieces : std::vector<std::vector<std::size_t>>{
             {1}, {7, 1, 1}, {8, 8}, {3, 500, 9}, {999}, {0, 0, 13}}) {
        EXPECT_EQ(HashInPieces(bytes, pieces), whole) << testing::PrintToString(pieces);
    }
}

TEST(FnvHasher, TellsApartWhatDiffers) {
    // The runs of zeros differ in nothing but length, so the length has to count in the hash. The
    // other inputs differ in one byte or in the order of two.
    const std::vector<Bytes> inputs = {
        {},
        {0},
        {0, 0},
        {1},
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 2, 3, 4, 5, 6, 7, 8},
        {1, 2, 3, 4, 5, 6, 7, 9},
        {0x80, 2, 3, 4, 5, 6, 7, 8},
        {1, 2, 3, 4, 5, 6, 7, 8, 1},
        {2, 1, 3, 4, 5, 6, 7, 8, 1},
    };
    std::vector<uint64_t> hashes;
    for (const Bytes& input : inputs) {
        TFnvHasher hasher;
        // For the empty input data() may be null, with a size of 0.
        hasher.Add(input.data(), input.size());
        EXPECT_EQ(hasher.Count(), static_cast<int64_t>(input.size()));
        hashes.push_back(hasher.Value());
    }
    // Each pair is compared once: b starts after a.
    for (std::size_t a = 0; a < hashes.size(); ++a) {
        for (std::size_t b = a + 1; b < hashes.size(); ++b) {
            EXPECT_NE(hashes[a], hashes[b]) << a << " and " << b;
        }
    }
}

// Sets the file's modification time `seconds` after a fixed point a day ago
// (Windows' run-time library silently keeps a time far in the future away).
void SetTime(const std::string& path, int seconds) {
    // Static, so that all calls count from the same instant: setting 0 twice gives the same time
    // exactly, which the tests with the time set back need.
    static const std::filesystem::file_time_type base =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, base + std::chrono::seconds(seconds));
}

class CompareWithDiskTest : public ::testing::Test {
  protected:
    CompareWithDiskTest() {
        test::WriteBytes(path, {1, 2, 3, 4});
        // The time is set after the write, which would otherwise stamp the file with the present,
        // and before the fingerprint that records it.
        SetTime(path, 0);
        loaded = TakeFingerprint(path);
    }

    TempDir dir;
    // Members are built in the order they are declared, so `dir` has to stay above `path`.
    std::string path = dir.File("e.gxt");
    TFileFingerprint loaded;
};

TEST_F(CompareWithDiskTest, TheFileAsItWasIsUnchanged) {
    EXPECT_TRUE(loaded.Taken);
    EXPECT_EQ(loaded.Size, 4);
    EXPECT_NE(loaded.ModifiedNs, 0);
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Unchanged);
}

TEST_F(CompareWithDiskTest, OtherBytesOfTheSameSizeAndANewTimeAreAChange) {
    test::WriteBytes(path, {1, 2, 3, 5});
    SetTime(path, 1);
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Changed);
}

TEST_F(CompareWithDiskTest, BeforeASaveOtherBytesWithTheTimeSetBackAreAChange) {
    // As "touch -r" leaves it: the same size, the old time, other bytes.
    test::WriteBytes(path, {1, 2, 3, 5});
    SetTime(path, 0);
    // Makes sure that the time really was put back; otherwise the next check would pass for the
    // wrong reason.
    ASSERT_EQ(ModificationTimeNs(path), loaded.ModifiedNs);
    EXPECT_EQ(CompareWithDisk(loaded, path, TDiskCheck::Bytes), TDiskState::Changed);
    // The cheap look on regaining the focus trusts size and time.
    EXPECT_EQ(CompareWithDisk(loaded, path, TDiskCheck::SizeAndTime), TDiskState::Unchanged);
    // The same bytes back, the check before a save finds nothing.
    test::WriteBytes(path, {1, 2, 3, 4});
    SetTime(path, 0);
    EXPECT_EQ(CompareWithDisk(loaded, path, TDiskCheck::Bytes), TDiskState::Unchanged);
}

TEST_F(CompareWithDiskTest, AnotherSizeIsAChangeWhateverTheTime) {
    test::WriteBytes(path, {1, 2, 3, 4, 5});
    SetTime(path, 0);
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Changed);
}

TEST_F(CompareWithDiskTest, TheSameBytesSavedAgainAreNoChange) {
    test::WriteBytes(path, {1, 2, 3, 4});
    // A minute later but with equal bytes: a new time alone is only a reason to look at the
    // content.
    SetTime(path, 60);
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Unchanged);
}

TEST_F(CompareWithDiskTest, AFileReplacedByAnotherKindIsAChange) {
    std::filesystem::remove(path);
#ifdef _WIN32
    // Windows has no FIFO in a folder; a folder is another kind, too.
    std::filesystem::create_directory(path);
#else
    // Opening a FIFO with no writer would wait, so the comparison must see the kind of file
    // without blocking.
    test::MakeFifo(path);
#endif
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Changed);
}

TEST_F(CompareWithDiskTest, AMissingFileIsMissing) {
    std::filesystem::remove(path);
    EXPECT_EQ(CompareWithDisk(loaded, path), TDiskState::Missing);
}

TEST_F(CompareWithDiskTest, AFingerprintNeverTakenMatchesNoFile) {
    // A missing file is reported as missing even when there is no fingerprint to compare with.
    EXPECT_EQ(CompareWithDisk(TFileFingerprint{}, path), TDiskState::Changed);
    EXPECT_EQ(CompareWithDisk(TFileFingerprint{}, dir.File("none")), TDiskState::Missing);
}

}  // namespace
}  // namespace skrivolt
