#include "platform/wholefile.h"

#include "platform/bytefile.h"
#include "platform/errors.h"

namespace skrivolt {

namespace {

constexpr std::size_t kBlockSize = 4096;

}  // namespace

std::string ReadWholeFile(const std::string& path) {
    ByteFile file;
    file.OpenRead(path);
    std::string content;
    char block[kBlockSize];
    while (std::size_t count = file.BlockRead(block, sizeof block)) content.append(block, count);
    file.Close();
    return content;
}

void WriteWholeFile(const std::string& path, std::string_view content) {
    ReplacementFile output(path);
    // Block by block like the GXT writer.
    for (std::size_t start = 0; start < content.size(); start += kBlockSize) {
        const std::string_view block = content.substr(start, kBlockSize);
        if (output.File().BlockWrite(block.data(), block.size()) != block.size()) {
            throw Error("Schreibfehler!");
        }
    }
    output.Commit();
}

}  // namespace skrivolt
