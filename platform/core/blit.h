// Pixel kernels behind the display service: fills, copies, colour-keyed and
// stretched copies, and the conversion of a picture to 32-bit RGB for showing it.
// They work on raw rows; callers have clipped everything to the memory they own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
namespace blit {

// Pixels from one row to the next of 16-bit pixels whose rows are `pitch` bytes apart.
// Rows start on whole pixels, so an odd byte pitch loses its low bit.
constexpr std::ptrdiff_t pitch16(int64_t pitch)
{
    return static_cast<std::ptrdiff_t>(pitch >> 1);
}

void fill8(uint8_t* dst, int32_t pitch, int width, int height, uint8_t value);
void fill16(uint8_t* dst, int32_t pitch, int width, int height, uint16_t value);

// One copy of `width` x `height` pixels, rows `dst_pitch` and `src_pitch` bytes apart.
struct BlitInfo {
    uint8_t* dst;
    int32_t dst_pitch;
    const uint8_t* src;
    int32_t src_pitch;
    int width;
    int height;
    uint32_t key;                 // keyed copies leave the destination alone where the source has it
    const int32_t* xmap;          // stretched copies: destination pixel (i, j) takes source
    const int32_t* ymap;          // pixel (xmap[i], ymap[j]) of the rows from `src`
    const uint32_t* palette_rgb;  // conversions of 8-bit pictures: each index's 0x00RRGGBB
    bool format_555;              // conversions of 16-bit pictures: 5.5.5 rather than 5.6.5
};

using Kernel = void (*)(const BlitInfo& info);

// Every copy, by [16-bit pixels][keyed][stretched]: plain (source and destination may
// overlap), keyed, and either of them stretched through the maps.
extern const Kernel kernels[2][2][2];

// The copy for pixels of `bytes_per_pixel` bytes (1 or 2).
inline Kernel pick_kernel(int bytes_per_pixel, bool keyed, bool stretched)
{
    return kernels[bytes_per_pixel == 2 ? 1 : 0][keyed ? 1 : 0][stretched ? 1 : 0];
}

// Fills `map` with the source index (from 0) under the centre of each of `dst_count`
// destination pixels, when `dst_total` destination pixels show `src_count` source
// pixels; the first `dst_first_skip` destination pixels are left out (clipped away).
void stretch_map(int32_t* map, int dst_first_skip, int dst_count, int dst_total, int src_count);

// A picture converted to 32-bit 0x00RRGGBB pixels at `dst` (four-byte aligned rows): the
// presenter's palette conversion. 8-bit indices go through `palette_rgb`; 16-bit pixels
// are widened as `format_555` says. Key and maps are not used.
void indexed_to_xrgb(const BlitInfo& info);
void rgb16_to_xrgb(const BlitInfo& info);

} // namespace blit
} // namespace platform
