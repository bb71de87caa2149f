// Pictures in memory, as the bitmap loader leaves them.
#include "testing/picture.h"

#include <cstdlib>
#include <cstring>

namespace reef_testing {

Picture::Picture(int width, int height, int bits, const PixelFn& pixel)
{
    // A pixel takes bits / 8 bytes, 1 for 8 bits and 2 for 16, and rows are packed, so pixel (x,
    // y) starts at byte (y * width + x) * bytes.
    const size_t bytes = static_cast<size_t>(bits / 8);
    const auto columns = static_cast<size_t>(width);
    record.info_header.biWidth = width;
    record.info_header.biHeight = height;
    record.info_header.biBitCount = static_cast<uint16_t>(bits);
    record.buffer = static_cast<uint8_t*>(std::malloc(columns * static_cast<size_t>(height) * bytes));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, y);
            // Only the first `bytes` bytes of v are copied, which on a little-endian machine are
            // its low-order bits.
            std::memcpy(record.buffer + (static_cast<size_t>(y) * columns + static_cast<size_t>(x)) * bytes, &v, bytes);
        }
    }
}

Picture::~Picture()
{
    Unload_Bitmap_File(&record);
}

} // namespace reef_testing
