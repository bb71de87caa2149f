// Glyphs from a glyph file (platform/core/glyph_file.h): the browser build has no FreeType,
// so make_glyphs renders the font at build time and the page brings the file along.
#include <cstdio>
#include <vector>

#include "platform/backend/font.h"
#include "platform/core/glyph_file.h"

namespace platform {

const char* const font_default_path = "/fonts/DejaVuSans-13.glyphs";

struct Font {
    GlyphSet set;
};

void FontDeleter::operator()(Font* font) const
{
    delete font;
}

FontHandle font_open(const char* path)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[16384];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    FontHandle font(new Font);
    if (!read || !glyph_file_decode(bytes.data(), bytes.size(), font->set)) {
        return nullptr;
    }
    return font;
}

int font_ascent(const Font& font)
{
    return font.set.ascent;
}

int font_line_height(const Font& font)
{
    return font.set.line_height;
}

const Glyph& font_glyph(Font& font, uint8_t code)
{
    return font.set.glyphs[code];
}

} // namespace platform
