// Internal to the graphics library: locked surface memory seen as rows of 8- or 16-bit
// pixels, and runs of one colour written into them. The raster routines take a byte
// pointer and a pitch in bytes; their 16-bit forms count the pitch in whole pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <reef/gfx/gfx.h>

#include "platform/core/blit.h"

namespace gfx {

template <typename Pixel>
Pixel* first_pixel(uint8_t* buffer)
{
    return reinterpret_cast<Pixel*>(buffer);
}

// Pixels from one row to the next.
template <typename Pixel>
std::ptrdiff_t row_pitch(int lpitch)
{
    return sizeof(Pixel) == 2 ? platform::blit::pitch16(lpitch) : lpitch;
}

// Bytes from one row to the next for pixels of `bytes_per_pixel` bytes: whole pixels
// apart, so a 16-bit row with an odd byte pitch loses its last byte.
inline int64_t row_step_bytes(int64_t lpitch, int bytes_per_pixel)
{
    return bytes_per_pixel == 2 ? platform::blit::pitch16(lpitch) * 2 : lpitch;
}

// `num_words` little-endian copies of the two bytes from `dest`, at any alignment
// (display.cpp).
void fill_words(uint8_t* dest, uint8_t low, uint8_t high, int32_t num_words);

// `num_words` 16-bit values from `dest`, at any alignment: what Mem_Set_WORD stores,
// without its checks, for runs already cut to their memory.
inline void set_words(uint8_t* dest, uint16_t value, int32_t num_words)
{
    const auto low = static_cast<uint8_t>(value);
    const auto high = static_cast<uint8_t>(value >> 8);
    if (low == high) {
        if (num_words > 0) {
            std::memset(dest, low, static_cast<size_t>(num_words) * 2);
        }
        return;
    }
    fill_words(dest, low, high, num_words);
}

// `count` pixels of `color` from `first`: bytes by memset, 16-bit words by set_words.
inline void fill_run(uint8_t* first, uint8_t color, int count)
{
    std::memset(first, color, static_cast<size_t>(count));
}

inline void fill_run(uint16_t* first, uint16_t color, int count)
{
    set_words(reinterpret_cast<uint8_t*>(first), color, count);
}

} // namespace gfx
