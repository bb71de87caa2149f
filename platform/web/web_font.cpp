// Glyphs from a glyph file (platform/core/glyph_file.h): the browser build has no
// FreeType, so make_glyphs renders the font at build time and the page brings the file
// along.
// The glyph file's fuzz target builds this file natively too (in place of FreeType's),
// so it reads and draws glyph files through the page's own code.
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
    FontHandle font(new Font);
    if (!glyph_file_read(path, font->set)) {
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
