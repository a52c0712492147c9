#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skrivolt {

// A picture of Width x Height pixels, row by row, each 0xAARRGGBB.
struct TPicture {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

// The picture as the bytes of a PNG file (8-bit RGB, alpha dropped). The data
// is stored without compression, so no compression library is needed on any
// system the tool is built for.
std::string EncodePng(const TPicture& picture);

}  // namespace skrivolt
