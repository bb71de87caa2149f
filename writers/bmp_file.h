// BMP files built field by field: the classic layout by default, and every variant a
// test or a seed needs by changing a field - other depths and header sizes, top-down
// rows, run-length codes, bit-field masks, short colour tables, a gap before the
// pixels, sizes of 0, a wrong signature. Fields that must lie about the bytes after
// them are patched afterwards with set_le.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "writers/bytes.h"

namespace writers {

struct Rgb {
    uint8_t r, g, b;
};

struct BmpFile {
    uint16_t type = 0x4D42;        // "BM"
    int32_t width = 8;
    int32_t height = 2;            // negative: rows stored top row first
    uint16_t bits = 8;
    uint32_t info_size = 40;       // 40, 108 or 124
    uint32_t compression = 0;      // 0 plain, 1 run-length coded (RLE8), 3 bit fields
    uint32_t pixels_per_metre = 0;
    uint32_t clr_used = 0;         // the header's count of colours
    uint32_t clr_important = 0;    // the header's count of colours that matter (0: all)
    uint32_t colours = 256;        // colour-table entries written (8-bit pictures only)
    Bytes table;                   // their bytes, blue, green, red, reserved; what is missing is 0
    Bytes rows;                    // pixel rows in file order, unpadded; rows missing are 0
    Bytes raw_pixels;              // when not empty, the pixel block as stored (run-length codes)
    std::vector<uint32_t> masks;   // bit-field masks: in a longer header, or after a 40-byte one
    bool zero_size_image = false;  // biSizeImage left 0
    bool zero_offset = false;      // bfOffBits left 0
    uint32_t gap = 0;              // bytes of 0xEE between the colour table and the pixels

    // Bytes of one stored row: its pixels padded to four bytes.
    size_t stored_row() const;
    Bytes bytes() const;
};

// A colour table of the given colours.
Bytes colour_table(const std::vector<Rgb>& colours);

// An 8-bit picture as paint programs write it: 72 dots an inch, the whole colour table
// of 256 entries (and biClrUsed saying so), rows bottom-up. `pixels` holds `width` x
// `height` palette indices, top row first.
BmpFile bmp_picture(int width, int height, const Bytes& pixels, const std::vector<Rgb>& colours);

} // namespace writers
