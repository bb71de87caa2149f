// PNG files as tests read and write them: 8-bit RGBA, row after row, whatever the file
// stores (the same picture may be compressed differently by another zlib).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reef_testing {

struct PngPicture {
    int width = 0;
    int height = 0;
    bool had_alpha = false;     // the file itself has an alpha channel
    std::vector<uint8_t> rgba;  // width * height * 4 bytes; empty when it could not be read
};

// The picture of a PNG file; `rgba` is empty when it cannot be read.
PngPicture read_png(const std::string& path);

// Writes `picture` as a PNG file; false when it cannot.
bool write_png(const std::string& path, const PngPicture& picture);

} // namespace reef_testing
