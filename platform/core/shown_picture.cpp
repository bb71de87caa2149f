// The picture a backend last put on the screen (shown_picture.h).
#include "platform/core/shown_picture.h"

#include <cstddef>
#include <cstring>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace platform {
namespace {

// WebAssembly's C library compares a byte at a time; a still screen compares its whole
// picture every pass, so there rows are compared 64 bytes at a time.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t size)
{
#ifdef __wasm_simd128__
    // Whole 64-byte blocks are checked as four 16-byte loads: XOR leaves nonzero lanes where bytes
    // differ, and ORing all four lets a single any_true test decide the block; for size 200, three
    // blocks cover 192 bytes.
    size_t at = 0;
    for (; at + 64 <= size; at += 64) {
        const v128_t differ = wasm_v128_or(
            wasm_v128_or(wasm_v128_xor(wasm_v128_load(a + at), wasm_v128_load(b + at)),
                         wasm_v128_xor(wasm_v128_load(a + at + 16), wasm_v128_load(b + at + 16))),
            wasm_v128_or(wasm_v128_xor(wasm_v128_load(a + at + 32), wasm_v128_load(b + at + 32)),
                         wasm_v128_xor(wasm_v128_load(a + at + 48), wasm_v128_load(b + at + 48))));
        if (wasm_v128_any_true(differ)) {
            return false;
        }
    }
    // The tail (8 bytes in that example, or everything when size is under 64 and `at` stays 0)
    // falls to memcmp.
    return std::memcmp(a + at, b + at, size - at) == 0;
#else
    return std::memcmp(a, b, size) == 0;
#endif
}

} // namespace

bool ShownPicture::already_shown(const Frame& frame)
{
    // Bytes a row carries without the pitch's padding, e.g. width 640 at 16 bpp gives 1280; since
    // pitch may be larger, rows are compared one at a time.
    const size_t row_bytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.bpp / 8);
    // Any change of position, size, area, depth or 16-bit format means the kept rows no longer
    // line up with the frame's, so everything is taken afresh.
    const bool same_shape = valid_ && x_ == frame.x && y_ == frame.y && width_ == frame.width &&
                            height_ == frame.height && area_width_ == frame.area_width &&
                            area_height_ == frame.area_height && bpp_ == frame.bpp && format_555_ == frame.format_555;
    bool same = same_shape;
    if (!same_shape) {
        valid_ = true;
        x_ = frame.x;
        y_ = frame.y;
        width_ = frame.width;
        height_ = frame.height;
        area_width_ = frame.area_width;
        area_height_ = frame.area_height;
        bpp_ = frame.bpp;
        format_555_ = frame.format_555;
        // Zero-filled only to size the buffer: with same_shape false the row loop copies every row
        // without comparing.
        rows_.assign(row_bytes * static_cast<size_t>(frame.height), 0);
    }
    // For 8-bit frames the palette is part of the picture: the same indices through a changed
    // palette look different, so identical rows still return false.
    if (frame.bpp == 8 && !same_bytes(reinterpret_cast<const uint8_t*>(palette_rgb_),
                                      reinterpret_cast<const uint8_t*>(frame.palette_rgb), sizeof palette_rgb_)) {
        std::memcpy(palette_rgb_, frame.palette_rgb, sizeof palette_rgb_);
        same = false;
    }
    for (int y = 0; y < frame.height; ++y) {
        uint8_t* kept_row = rows_.data() + static_cast<size_t>(y) * row_bytes;
        const uint8_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.pitch;
        // The loop never stops at the first difference, so every differing row is copied and the
        // kept picture ends up equal to this frame.
        if (!same_shape || !same_bytes(kept_row, row, row_bytes)) {
            std::memcpy(kept_row, row, row_bytes);
            same = false;
        }
    }
    return same;
}

void ShownPicture::release()
{
    // With valid_ false the next already_shown treats any frame as a new shape and sizes rows_
    // again.
    valid_ = false;
    rows_.clear();
    rows_.shrink_to_fit();
}

} // namespace platform
