/*
 * Checks the large memory buffer and the reading and writing of whole files. TLargeBuffer owns its
 * memory, can give back its unused tail and can be moved; TFileContent holds a file's bytes or a
 * given text and shows them as a view. The reads take an optional limit and refuse a larger file
 * by its size, or while reading if the size is not to be believed. WriteWholeFile takes its
 * content piece by piece from a callback and replaces the old file only if that succeeds. Known
 * byte patterns make misplaced or lost bytes visible.
 */
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/largebuffer.h"
#include "platform/wholefile.h"
#include "tests/support/tempdir.h"

namespace skrivolt::test {
namespace {

// Below, at and above the size from which the memory is mapped in large pages.
const std::vector<std::size_t> kSizes = {0, 1, 4096, (1u << 20) - 1, 1u << 20, (3u << 20) + 5};

TEST(LargeBuffer, HoldsEveryByteItWasAskedFor) {
    for (const std::size_t size : kSizes) {
        TLargeBuffer buffer(size);
        // This holds for size 0 as well, so callers need no special case for an empty buffer.
        ASSERT_NE(buffer.data(), nullptr) << size;
        EXPECT_EQ(buffer.size(), size);
        for (std::size_t i = 0; i < size; ++i) buffer.data()[i] = static_cast<char>(i * 7);
        // Wrong bytes are counted and checked once; an assertion for each of the millions of bytes
        // would be slow and could flood the output.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i)
            wrong += buffer.data()[i] != static_cast<char>(i * 7);
        EXPECT_EQ(wrong, 0u) << size;
    }
}

TEST(LargeBuffer, ShrinkingKeepsTheBytesInUse) {
    for (const std::size_t size : kSizes) {
        // Keeps nothing, a third or all of it. A size of 0 makes all three the same, and shrinking
        // to the full size must change nothing.
        for (const std::size_t used : {std::size_t{0}, size / 3, size}) {
            TLargeBuffer buffer(size);
            // 251 is odd, so the pattern does not line up with pages of 4096 bytes; a page moved
            // by mistake would show.
            for (std::size_t i = 0; i < used; ++i) buffer.data()[i] = static_cast<char>(i % 251);
            buffer.Shrink(used);
            EXPECT_EQ(buffer.size(), used);
            ASSERT_NE(buffer.data(), nullptr);
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < used; ++i)
                wrong += buffer.data()[i] != static_cast<char>(i % 251);
            EXPECT_EQ(wrong, 0u) << size << " " << used;
        }
    }
}

#ifdef __linux__
// The reader's order: a buffer is shrunk to the texts it holds, the system
// places other memory where its tail was, and then the buffer goes. That
// memory is someone else's and must outlive the buffer.
TEST(LargeBuffer, LeavesMemoryPlacedInItsFormerTailAlone) {
    constexpr std::size_t kPage = 4096;
    // Five bytes past a megabyte, so the last page kept is only partly used: rounding up (1048576
    // + 5 + 4095) / 4096 gives 257 pages, and the tail starts at byte 1052672.
    constexpr std::size_t kUsed = (1u << 20) + 5;
    auto buffer = std::make_unique<TLargeBuffer>(8u << 20);
    buffer->Shrink(kUsed);
    // The first whole page past the bytes kept.
    char* const tail = buffer->data() + (kUsed + kPage - 1) / kPage * kPage;
    // MAP_FIXED_NOREPLACE refuses a range that is still mapped, so success proves that Shrink gave
    // it back. Older kernels take the address as a mere hint, hence the comparison with `tail`.
    void* const other = ::mmap(tail, kPage, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(other, static_cast<void*>(tail)) << "the tail was not given back";
    std::memset(other, 'o', kPage);
    // This is where a buffer that still remembered its first 8 MB would unmap the page placed
    // above.
    buffer.reset();
    // msync refuses (ENOMEM) a range that is no longer mapped, where a touch would crash.
    ASSERT_EQ(::msync(other, kPage, MS_ASYNC), 0)
        << "the buffer unmapped memory it no longer owned";
    EXPECT_EQ(static_cast<const char*>(other)[kPage - 1], 'o');
    ::munmap(other, kPage);
}
#endif

TEST(LargeBuffer, MovesItsMemoryWithIt) {
    TLargeBuffer first(2u << 20);
    char* const memory = first.data();
    std::memset(memory, 'x', first.size());
    TLargeBuffer second = std::move(first);
    // The same address shows that the memory changed hands and was not copied.
    EXPECT_EQ(second.data(), memory);
    EXPECT_EQ(second.size(), 2u << 20);
    EXPECT_EQ(second.data()[(2u << 20) - 1], 'x');
}

// Since 31 is odd, each run of 256 bytes holds every value once, starting 0, 31, 62. Zeros and
// line ends are among them, so text handling on the way would be noticed.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31) % 256);
    return bytes;
}

TEST(FileContent, ReadsAFileOfAnySizeWhole) {
    TempDir dir;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{70000}, std::size_t{(1u << 20) + 3}}) {
        const std::string path = dir.File("content.bin");
        const std::string bytes = Pattern(size);
        std::ofstream(path, std::ios::binary) << bytes;
        const TFileContent content = TFileContent::Read(path);
        EXPECT_EQ(content.View().size(), size);
        EXPECT_TRUE(content.View() == bytes) << size;
    }
}

// Both whole-file reads with a limit: what `read` gives for `path`, or the error's message.
std::string ReadLimited(const std::string& path, const TSizeLimit& limit, bool asContent) {
    try {
        // The view points into a temporary TFileContent, so it is copied into a string while that
        // still lives.
        return asContent ? std::string(TFileContent::Read(path, limit).View())
                         : ReadWholeFile(path, limit);
    } catch (const Error& error) {
        return error.what();
    }
}

TEST(FileContent, RefusesAFileOverItsLimitSayingTheSize) {
    TempDir dir;
    const std::string path = dir.File("table.csv");
    struct Case {
        std::size_t size;
        TSizeLimit limit;
        std::string expected;  // empty: the file's bytes
    };
    // The limit itself is allowed: 1024 bytes pass a limit of 1024, and 1025 do not. A limit of 0
    // still lets the empty file through. From a megabyte on, the message adds the limit in MB.
    const std::vector<Case> cases = {
        {0, {0, "eine Tabelle"}, ""},
        {1024, {1024, "eine Tabelle"}, ""},
        {1025,
         {1024, "eine Tabelle"},
         "die Datei ist mit 1.025 Bytes zu groß; eine Tabelle braucht höchstens 1.024 Bytes"},
        {(1u << 20) + 1,
         {1 << 20, "eine GXT-Datei"},
         "die Datei ist mit 1.048.577 Bytes zu groß; eine GXT-Datei braucht höchstens 1.048.576 "
         "Bytes (1 MB)"},
    };
    for (const Case& c : cases) {
        const std::string bytes = Pattern(c.size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // Both ways of reading must give the same bytes and the same message.
        for (const bool asContent : {false, true}) {
            EXPECT_EQ(ReadLimited(path, c.limit, asContent),
                      c.expected.empty() ? bytes : c.expected)
                << c.size << (asContent ? " as content" : " as string");
        }
    }
}

TEST(FileContent, RefusesAHugeFileByItsSizeBeforeReadingIt) {
    TempDir dir;
    const std::string path = dir.File("huge.po");
    // Sparse: a gigabyte that takes no room on the disk.
    std::ofstream(path, std::ios::binary).close();
    std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    for (const bool asContent : {false, true}) {
        EXPECT_EQ(ReadLimited(path, {1 << 20, "eine PO-Datei"}, asContent),
                  "die Datei ist mit 1.073.741.824 Bytes zu groß; eine PO-Datei braucht höchstens "
                  "1.048.576 Bytes (1 MB)");
    }
}

#ifdef __linux__
TEST(FileContent, StopsAFileThatGivesMoreThanItsSizeAtTheLimit) {
    // The system's own files say they are empty and then give their lines.
    for (const bool asContent : {false, true}) {
        // Here the size check passes with 0, so the limit has to be kept during the read too. The
        // full length is then unknown, hence "mehr als" in the message.
        EXPECT_EQ(ReadLimited("/proc/self/maps", {16, "eine Tabelle"}, asContent),
                  "die Datei ist mit mehr als 16 Bytes zu groß; eine Tabelle braucht höchstens 16 "
                  "Bytes");
    }
}
#endif

TEST(FileContent, HoldsAGivenTextAsItIs) {
    // The length is given because a literal alone would end at the zero byte.
    EXPECT_EQ(TFileContent(std::string("a\0b", 3)).View(), std::string_view("a\0b", 3));
    EXPECT_TRUE(TFileContent().View().empty());
}

TEST(FileContent, NamesAMissingFile) {
    TempDir dir;
    EXPECT_THROW(TFileContent::Read(dir.File("missing.csv")), std::exception);
}

TEST(WholeFileInPieces, WritesThePiecesInTurnAndReplacesTheFile) {
    TempDir dir;
    const std::string path = dir.File("pieces.csv");
    std::ofstream(path, std::ios::binary) << "old content that is longer than the new";
    // An empty piece in the middle must neither end the content nor count as an error.
    const std::vector<std::string> pieces = {"key,text\r\n", "", Pattern(100000), "end"};
    WriteWholeFile(path, [&](const std::function<void(std::string_view)>& put) {
        for (const std::string& piece : pieces) put(piece);
    });
    std::string expected;
    for (const std::string& piece : pieces) expected += piece;
    EXPECT_TRUE(TFileContent::Read(path).View() == expected);
}

TEST(WholeFileInPieces, LeavesTheFileAsItWasWhenTheContentFails) {
    TempDir dir;
    const std::string path = dir.File("kept.csv");
    std::ofstream(path, std::ios::binary) << "kept";
    // The exception comes after a piece was already put, and must reach the caller with its type
    // unchanged.
    EXPECT_THROW(WriteWholeFile(path,
                                [](const std::function<void(std::string_view)>& put) {
                                    put("half");
                                    throw std::runtime_error("no more");
                                }),
                 std::runtime_error);
    EXPECT_EQ(TFileContent::Read(path).View(), "kept");
    // The half-written content must not stay behind under another name.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.csv"});
}

}  // namespace
}  // namespace skrivolt::test
