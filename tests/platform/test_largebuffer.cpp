#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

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
        ASSERT_NE(buffer.data(), nullptr) << size;
        EXPECT_EQ(buffer.size(), size);
        for (std::size_t i = 0; i < size; ++i) buffer.data()[i] = static_cast<char>(i * 7);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i)
            wrong += buffer.data()[i] != static_cast<char>(i * 7);
        EXPECT_EQ(wrong, 0u) << size;
    }
}

TEST(LargeBuffer, ShrinkingKeepsTheBytesInUse) {
    for (const std::size_t size : kSizes) {
        for (const std::size_t used : {std::size_t{0}, size / 3, size}) {
            auto* memory = static_cast<char*>(AllocateLarge(size));
            for (std::size_t i = 0; i < used; ++i) memory[i] = static_cast<char>(i % 251);
            auto* kept = static_cast<char*>(ShrinkLarge(memory, size, used));
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < used; ++i) wrong += kept[i] != static_cast<char>(i % 251);
            EXPECT_EQ(wrong, 0u) << size << " " << used;
            FreeLarge(kept, size);
        }
    }
}

TEST(LargeBuffer, MovesItsMemoryWithIt) {
    TLargeBuffer first(2u << 20);
    char* const memory = first.data();
    std::memset(memory, 'x', first.size());
    TLargeBuffer second = std::move(first);
    EXPECT_EQ(second.data(), memory);
    EXPECT_EQ(second.size(), 2u << 20);
    EXPECT_EQ(second.data()[(2u << 20) - 1], 'x');
}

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

TEST(FileContent, HoldsAGivenTextAsItIs) {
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
    EXPECT_THROW(WriteWholeFile(path,
                                [](const std::function<void(std::string_view)>& put) {
                                    put("half");
                                    throw std::runtime_error("no more");
                                }),
                 std::runtime_error);
    EXPECT_EQ(TFileContent::Read(path).View(), "kept");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.csv"});
}

}  // namespace
}  // namespace skrivolt::test
