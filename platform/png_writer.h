// Writing pictures as PNG files (screenshots, test pictures, icons).
#pragma once

#include <cstdint>

namespace platform {

// Writes `width` x `height` RGB triples, top row first. False if the file cannot be written.
bool write_png(const char* path, const uint8_t* rgb, int width, int height);
// The same with RGBA quadruples: alpha 0 is see-through, 255 opaque (icons).
bool write_png_rgba(const char* path, const uint8_t* rgba, int width, int height);
// Writes the visible picture (what display_capture returns).
bool capture_png(const char* path);

// The encoder under the three above, one per build: libpng natively (png_libpng.cpp),
// uncompressed blocks in the browser build (web/web_png_writer.cpp). `channels` is 3
// (RGB) or 4 (RGBA); nothing in the file depends on when or where it was written, so
// the same pixels give the same bytes.
bool write_png_file(const char* path, const uint8_t* pixels, int width, int height, int channels);

} // namespace platform
