/*
 * Reads files whole, into a string or a TFileContent, and writes a content whole through a
 * ReplacementFile. The readers check the size reported after opening and then the bytes received
 * after each block, as a file may deliver more than it reported. The writers call Commit after the
 * last piece, so an exception on the way leaves the function without it.
 */
#include "platform/wholefile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/bytefile.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

constexpr std::size_t kBlockSize = 4096;

// Lets the overloads without a limit share the checked code: no int64_t size exceeds it.
constexpr TSizeLimit kNoLimit{std::numeric_limits<int64_t>::max(), {}};

}  // namespace

std::string ReadWholeFile(const std::string& path, const TSizeLimit& limit) {
    ByteFile file;
    file.OpenRead(path);
    CheckSize(file.Size(), limit);
    std::string content;
    char block[kBlockSize];
    while (std::size_t count = file.BlockRead(block, sizeof block)) {
        content.append(block, count);
        CheckSizeSoFar(static_cast<int64_t>(content.size()), limit);
    }
    file.Close();
    return content;
}

std::string ReadWholeFile(const std::string& path) {
    return ReadWholeFile(path, kNoLimit);
}

TFileContent TFileContent::Read(const std::string& path, const TSizeLimit& limit) {
    ByteFile file;
    file.OpenRead(path);
    const int64_t size = file.Size();
    CheckSize(size, limit);
    TFileContent content;
    // One byte more than the size, so that a file that grew meanwhile shows.
    std::size_t room = static_cast<std::size_t>(std::max<int64_t>(size, 0)) + 1;
    content.buffer_ = TLargeBuffer(room);
    // For a size of 10, `room` is 11: an unchanged file fills 10 bytes and the next read returns
    // 0. Should an 11th byte arrive, the buffer doubles to 22. BlockRead is thus never asked for 0
    // bytes, which would look like the end of the file.
    while (std::size_t count =
               file.BlockRead(content.buffer_.data() + content.size_, room - content.size_)) {
        content.size_ += count;
        CheckSizeSoFar(static_cast<int64_t>(content.size_), limit);
        if (content.size_ < room) continue;
        TLargeBuffer larger(2 * room);
        std::memcpy(larger.data(), content.buffer_.data(), content.size_);
        content.buffer_ = std::move(larger);
        room *= 2;
    }
    file.Close();
    return content;
}

TFileContent TFileContent::Read(const std::string& path) {
    return Read(path, kNoLimit);
}

void WriteWholeFile(const std::string& path, const TPieceWriter& write) {
    ReplacementFile output(path);
    write([&](std::string_view piece) {
        // A short count would leave a hole in the content, so it ends the write before Commit.
        if (output.File().BlockWrite(piece.data(), piece.size()) != piece.size()) {
            throw Error("Schreibfehler!");
        }
    });
    output.Commit();
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    ReplacementFile output(path);
    // Block by block like the GXT writer.
    for (std::size_t start = 0; start < content.size(); start += kBlockSize) {
        // `substr` shortens the last block by itself: 5000 bytes go out as 4096 and 904.
        const std::string_view block = content.substr(start, kBlockSize);
        if (output.File().BlockWrite(block.data(), block.size()) != block.size()) {
            throw Error("Schreibfehler!");
        }
    }
    output.Commit();
}

}  // namespace skrivolt
