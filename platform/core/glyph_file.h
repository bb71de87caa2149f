// Glyph files: the 256 Latin-1 glyphs of a font, rendered once, for builds that cannot
// render a TrueType font themselves (the browser's). Little-endian:
//
//   "RGLY"  u16 version (1)  i16 ascent  i16 line height
//   256 x { i16 left  i16 top  u16 width  u16 height  i16 advance  width*height bytes 0/1 }
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/font.h"

namespace platform {

struct GlyphSet {
    int ascent;
    int line_height;
    std::vector<Glyph> glyphs;  // 256, indexed by character code
};

// The longest glyph file there is: every glyph 256 x 256.
constexpr size_t glyph_file_largest = 10 + 256 * (10 + 256 * 256);

std::vector<uint8_t> glyph_file_encode(const GlyphSet& set);
// False for anything but a whole, well-formed glyph file (glyphs of at most 256 x 256).
bool glyph_file_decode(const uint8_t* bytes, size_t size, GlyphSet& set);
// Reads and decodes the file at `path` (the browser build's font reads its glyphs this
// way); false when it cannot be read, is longer than any glyph file, or is not one.
// `set` is changed only by a file that reads.
bool glyph_file_read(const char* path, GlyphSet& set);

} // namespace platform
