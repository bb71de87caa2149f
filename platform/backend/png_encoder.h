// The PNG encoder under the platform's PNG files (platform/core/png_writer.h), one per
// build: libpng natively (platform/native/png_libpng.cpp), uncompressed blocks in the
// browser build (platform/web/web_png_writer.cpp).
#pragma once

#include <cstdint>

namespace platform {

// Writes `width` x `height` pixels, top row first, of `channels` bytes each: 3 (RGB) or
// 4 (RGBA). Nothing in the file depends on when or where it was written, so the same
// pixels give the same bytes. False if the file cannot be written.
bool write_png_file(const char* path, const uint8_t* pixels, int width, int height, int channels);

} // namespace platform
