/*
 * Walks a file made of a signature, a 16-bit version and a run of chunks, handing each chunk's tag
 * and data to a callback in file order. Bad input throws an Error with a German message. Chunks
 * before a damaged one have already been handed over by then.
 */
#include "game/chunkedfile.h"

#include <cstring>
#include <string>

#include "platform/errors.h"

namespace skrivolt {

namespace {

constexpr std::size_t kChunkHead = 8;

// A tag as the user reads it: printable ASCII as itself, any other byte as "?".
std::string ShownTag(std::string_view tag) {
    std::string shown;
    for (char ch : tag) shown += (ch >= 0x20 && ch <= 0x7E) ? ch : '?';
    return shown;
}

}  // namespace

void ForEachChunk(std::span<const uint8_t> bytes, const TChunkedKind& kind,
                  const std::function<void(std::string_view, std::span<const uint8_t>)>& take) {
    const std::size_t head = kind.Signature.size() + 2;
    // The length is tested first, so that neither the comparison nor the version read below leaves
    // the input.
    if (bytes.size() < head ||
        std::memcmp(bytes.data(), kind.Signature.data(), kind.Signature.size()) != 0) {
        throw Error("keine " + std::string(kind.Name) + " des Spiels (sie beginnt nicht mit „" +
                    std::string(kind.Signature) + "“)");
    }
    const uint16_t version = LittleU16(bytes, kind.Signature.size());
    if (version != kind.Version) {
        throw Error(std::string(kind.Name) + " der Version " + std::to_string(version) + " statt " +
                    std::to_string(kind.Version));
    }
    std::size_t at = head;
    while (at < bytes.size()) {
        if (bytes.size() - at < kChunkHead) {
            throw Error("die " + std::string(kind.Name) + " endet mitten in einem Teilkopf");
        }
        const std::string_view tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const uint32_t size = LittleU32(bytes, at + 4);
        at += kChunkHead;
        // Compared with what is left, since `at + size` could wrap where std::size_t has 32 bits.
        // With 12 bytes left, a size of 12 passes and 13 is refused.
        if (size > bytes.size() - at) {
            throw Error("der Teil „" + ShownTag(tag) + "“ reicht über das Dateiende hinaus");
        }
        // Tag and data are views into `bytes`, valid only as long as that buffer.
        take(tag, bytes.subspan(at, size));
        at += size;
    }
}

}  // namespace skrivolt
