// Glyphs rendered by FreeType from a TrueType font, each once, unsmoothed, so every
// drawn pixel has exactly the text colour.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

#include "platform/backend/font.h"

namespace platform {

// Only the path a caller may pass; font_open itself takes any path and answers null for a null
// one.
const char* const font_default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// About the height of a desktop's default UI font: 16-pixel lines.
constexpr int font_pixel_size = 13;

// Owns the FreeType library and the face opened from it, plus one cached glyph for each byte code;
// copying is deleted so the two handles are released only once.
struct Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int ascent = 0;
    int line_height = 0;
    std::array<Glyph, 256> glyphs{};

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font()
    {
        // The null checks let a Font that font_open gave up on partway be destroyed; the face is
        // released before the library it came from.
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

void FontDeleter::operator()(Font* font) const
{
    delete font;
}

FontHandle font_open(const char* path)
{
    // Held by the handle from the start, so returning null below deletes it and releases whatever
    // was already opened.
    FontHandle opened(new Font);
    // The steps short-circuit in order, since each needs the one before it.
    if (path == nullptr || FT_Init_FreeType(&opened->library) != 0 ||
        FT_New_Face(opened->library, path, 0, &opened->face) != 0 ||
        FT_Set_Pixel_Sizes(opened->face, 0, font_pixel_size) != 0) {
        return nullptr;
    }
    const FT_Size_Metrics& metrics = opened->face->size->metrics;
    // Metrics are 26.6 fixed point; adding 63 before the shift rounds up, so 832 (13.0 px) gives
    // 13 and 833 gives 14.
    opened->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
    opened->line_height = static_cast<int>((metrics.height + 63) >> 6);
    return opened;
}

int font_ascent(const Font& font)
{
    return font.ascent;
}

int font_line_height(const Font& font)
{
    return font.line_height;
}

const Glyph& font_glyph(Font& font, uint8_t code)
{
    Glyph& glyph = font.glyphs[code];
    if (glyph.rendered) {
        return glyph;
    }
    // Marked before loading, so a glyph that fails is not retried and keeps zero size and advance.
    glyph.rendered = true;
    const FT_UInt index = FT_Get_Char_Index(font.face, code);
    if (FT_Load_Glyph(font.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
        return glyph;  // drawn as nothing, with no advance
    }
    const FT_GlyphSlot slot = font.face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Adding 32 rounds to the nearest pixel: 480 (7.5 px) gives 8.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    // Measured down from the line's top: with ascent 12 and bitmap_top 9, the bitmap starts on row
    // 3.
    glyph.top = font.ascent - slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.mask.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
        const uint8_t* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < glyph.width; ++col) {
            // A mono row packs eight pixels a byte, leftmost in the top bit: column 10 is bit 5 of
            // byte 1; any other mode is read one byte a pixel, set from 128 up.
            const bool set = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((bits[col >> 3] >> (7 - (col & 7))) & 1) != 0
                                                                      : bits[col] >= 128;
            glyph.mask[static_cast<size_t>(row * glyph.width + col)] = set ? 1 : 0;
        }
    }
    return glyph;
}

} // namespace platform
