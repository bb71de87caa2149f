// Glyph sets made up and rendered.
#include "testing/glyph_set.h"

#include "platform/backend/font.h"

namespace reef_testing {

platform::GlyphSet empty_glyph_set(int ascent, int line_height)
{
    // Holds 256 value-initialised glyphs, one for each 8-bit code.
    return platform::GlyphSet{ascent, line_height, std::vector<platform::Glyph>(256)};
}

platform::Glyph patterned_glyph(int left, int top, int width, int height, int advance)
{
    platform::Glyph glyph{true, left, top, width, height, advance, {}};
    // The mask is `width` x `height`, row by row.
    glyph.mask.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < glyph.mask.size(); ++i) {
        const size_t x = i % static_cast<size_t>(width);
        const size_t y = i / static_cast<size_t>(width);
        // Sets every pixel where (x + y) is a multiple of 3: row 0 sets columns 0, 3 and 6, and
        // row 1 sets columns 2 and 5.
        glyph.mask[i] = (x + y) % 3 == 0 ? 1 : 0;
    }
    return glyph;
}

platform::GlyphSet rendered_glyph_set()
{
    // Stays zeroed and holds no glyphs when the font cannot be opened.
    platform::GlyphSet set{};
    platform::FontHandle font = platform::font_open(platform::font_default_path);
    if (font == nullptr) {
        return set;
    }
    set.ascent = platform::font_ascent(*font);
    set.line_height = platform::font_line_height(*font);
    // Has one glyph per code from 0 to 255, so a glyph's index is its code.
    for (int code = 0; code < 256; ++code) {
        set.glyphs.push_back(platform::font_glyph(*font, static_cast<uint8_t>(code)));
    }
    return set;
}

} // namespace reef_testing
