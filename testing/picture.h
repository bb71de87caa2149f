// Pictures in memory as the bitmap loader leaves them (packed rows, top row first), for
// tests that cut images and sprite frames without a file in between.
#pragma once

#include <cstdint>
#include <functional>

#include <reef/gfx/gfx.h>

namespace reef_testing {

using PixelFn = std::function<uint32_t(int x, int y)>;

// A picture record of `width` x `height` pixels of `bits` (8 or 16) whose pixel (x, y)
// is pixel(x, y); the record's buffer is released with it.
class Picture {
public:
    Picture(int width, int height, int bits, const PixelFn& pixel);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    BITMAP_FILE_TAG record{};
};

} // namespace reef_testing
