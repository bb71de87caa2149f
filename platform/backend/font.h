// The glyphs the text service draws with. The native build renders them from a TrueType
// font with FreeType (font_freetype.cpp); the browser build has no FreeType, so it reads
// a glyph file that a native tool rendered with that same code (platform/web/web_font.cpp),
// and text comes out pixel for pixel the same on both. The build picks the file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One character: a mask of set pixels, placed relative to the pen.
struct Glyph {
    bool rendered;
    int left;     // first column, from the pen position
    int top;      // first row, from the top of the text line
    int width;
    int height;
    int advance;  // pen movement in pixels
    std::vector<uint8_t> mask;  // width * height bytes, 1 = draw
};

struct Font;

// The font file the text service reads unless told otherwise.
extern const char* const font_default_path;

struct FontDeleter {
    void operator()(Font* font) const;
};
using FontHandle = std::unique_ptr<Font, FontDeleter>;

// The font in the file at `path` at the text service's size; null when it cannot be read.
FontHandle font_open(const char* path);
int font_ascent(const Font& font);
int font_line_height(const Font& font);
// Characters are 8-bit Latin-1, whose codes are the first 256 of Unicode. A character
// the font cannot draw is an empty glyph with no advance.
const Glyph& font_glyph(Font& font, uint8_t code);

} // namespace platform
