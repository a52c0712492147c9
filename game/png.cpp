/*
 * Builds a PNG file in memory as one growing string: signature, header chunk, one data chunk, end
 * chunk. The pixels first become rows of bytes, which are wrapped in an uncompressed zlib stream
 * and then in a chunk. Two checksums apply, Adler-32 over the rows and a CRC over each chunk.
 */
#include "game/png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace skrivolt {

namespace {

// Entry n is the remainder of byte n after eight shifts, lowest bit first, so Crc can take a whole
// byte per step.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t Crc(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// The length counts the data alone, while the CRC covers tag and data; a chunk without data thus
// takes 12 bytes.
void AppendChunk(std::string& out, std::string_view tag, std::string_view data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string tagged(tag);
    tagged += data;
    out += tagged;
    AppendBigEndian(out, Crc(tagged));
}

// A zlib stream of stored blocks (at most 65535 bytes each) and its Adler-32.
std::string StoredZlib(std::string_view data) {
    std::string out = "\x78\x01";
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    // Runs at least once, so empty data still gets a final block. 70000 bytes make a block of
    // 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const std::size_t size = std::min(kBlock, data.size() - at);
        const bool last = at + size == data.size();
        out += static_cast<char>(last ? 1 : 0);
        const auto length = static_cast<uint16_t>(size);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        const auto inverse = static_cast<uint16_t>(~length);
        out += static_cast<char>(inverse & 0xFF);
        out += static_cast<char>(inverse >> 8);
        out.append(data.substr(at, size));
        at += size;
    } while (at < data.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (char ch : data) {
        // Without the cast a byte such as 0x80 would count as -128 where char is signed.
        a = (a + static_cast<uint8_t>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(out, b << 16 | a);
    return out;
}

}  // namespace

std::string EncodePng(const TPicture& picture) {
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(picture.Width));
    AppendBigEndian(header, static_cast<uint32_t>(picture.Height));
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
    AppendChunk(out, "IHDR", header);
    std::string rows;
    rows.reserve(static_cast<std::size_t>(picture.Height) * (3 * picture.Width + 1));
    for (int32_t y = 0; y < picture.Height; ++y) {
        rows += '\0';  // no filter
        for (int32_t x = 0; x < picture.Width; ++x) {
            // Pixels must hold at least Width x Height entries.
            const uint32_t pixel = picture.Pixels[static_cast<std::size_t>(y * picture.Width + x)];
            rows += static_cast<char>(pixel >> 16 & 0xFF);
            rows += static_cast<char>(pixel >> 8 & 0xFF);
            rows += static_cast<char>(pixel & 0xFF);
        }
    }
    AppendChunk(out, "IDAT", StoredZlib(rows));
    AppendChunk(out, "IEND", "");
    return out;
}

}  // namespace skrivolt
