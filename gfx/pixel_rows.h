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

// `count` pixels of `color` from `first`: bytes by memset, 16-bit words by Mem_Set_WORD.
inline void fill_run(uint8_t* first, uint8_t color, int count)
{
    std::memset(first, color, static_cast<size_t>(count));
}

inline void fill_run(uint16_t* first, uint16_t color, int count)
{
    Mem_Set_WORD(first, color, count);
}

} // namespace gfx
