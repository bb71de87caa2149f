// Glyph files, which carry the text service's glyphs to the browser build: what FreeType
// renders comes back from the file bit for bit, and anything but a whole, well-formed
// file is refused.
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/font.h"
#include "platform/core/glyph_file.h"

namespace {

platform::GlyphSet rendered_set()
{
    platform::FontHandle font = platform::font_open(platform::font_default_path);
    platform::GlyphSet set{};
    if (font == nullptr) {
        return set;
    }
    set.ascent = platform::font_ascent(*font);
    set.line_height = platform::font_line_height(*font);
    for (int code = 0; code < 256; ++code) {
        set.glyphs.push_back(platform::font_glyph(*font, static_cast<uint8_t>(code)));
    }
    return set;
}

TEST(GlyphFile, EveryGlyphComesBackAsRendered)
{
    const platform::GlyphSet original = rendered_set();
    ASSERT_EQ(original.glyphs.size(), 256u) << "the system font is missing";
    const std::vector<uint8_t> bytes = platform::glyph_file_encode(original);
    platform::GlyphSet read{};
    ASSERT_TRUE(platform::glyph_file_decode(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read.ascent, original.ascent);
    EXPECT_EQ(read.line_height, original.line_height);
    ASSERT_EQ(read.glyphs.size(), 256u);
    int drawn = 0;
    for (int code = 0; code < 256; ++code) {
        const platform::Glyph& a = original.glyphs[static_cast<size_t>(code)];
        const platform::Glyph& b = read.glyphs[static_cast<size_t>(code)];
        EXPECT_EQ(b.left, a.left) << code;
        EXPECT_EQ(b.top, a.top) << code;
        EXPECT_EQ(b.width, a.width) << code;
        EXPECT_EQ(b.height, a.height) << code;
        EXPECT_EQ(b.advance, a.advance) << code;
        EXPECT_EQ(b.mask, a.mask) << code;
        drawn += a.mask.empty() ? 0 : 1;
    }
    // Printable ASCII and most of Latin-1 have pixels: the set is a real font's.
    EXPECT_GT(drawn, 180);
}

TEST(GlyphFile, RefusesAnythingButAWholeFile)
{
    platform::GlyphSet set{12, 16, std::vector<platform::Glyph>(256)};
    set.glyphs['A'] = platform::Glyph{true, 1, 2, 3, 2, 7, {1, 0, 1, 0, 1, 0}};
    const std::vector<uint8_t> good = platform::glyph_file_encode(set);
    platform::GlyphSet read{};
    ASSERT_TRUE(platform::glyph_file_decode(good.data(), good.size(), read));
    EXPECT_EQ(read.glyphs['A'].mask, set.glyphs['A'].mask);

    for (size_t cut = 0; cut < good.size(); ++cut) {
        ASSERT_FALSE(platform::glyph_file_decode(good.data(), cut, read)) << "cut at " << cut;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(platform::glyph_file_decode(longer.data(), longer.size(), read));
    std::vector<uint8_t> other_magic = good;
    other_magic[0] = 'X';
    EXPECT_FALSE(platform::glyph_file_decode(other_magic.data(), other_magic.size(), read));
    std::vector<uint8_t> other_version = good;
    other_version[4] = 2;
    EXPECT_FALSE(platform::glyph_file_decode(other_version.data(), other_version.size(), read));
    // A glyph claiming a huge mask (width 0xFFFF) is refused, not read past the end.
    std::vector<uint8_t> huge = good;
    huge[10 + 4] = 0xFF;
    huge[10 + 5] = 0xFF;
    EXPECT_FALSE(platform::glyph_file_decode(huge.data(), huge.size(), read));
    EXPECT_FALSE(platform::glyph_file_decode(nullptr, 0, read));
}

} // namespace
