// Glyph files, which carry the text service's glyphs to the browser build: what FreeType
// renders comes back from the file bit for bit, every field at its ends and the largest
// file there is read back, and anything but a whole, well-formed file is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/backend/font.h"
#include "platform/core/glyph_file.h"
#include "testing/files.h"
#include "testing/glyph_set.h"

namespace {

void expect_same(const platform::GlyphSet& a, const platform::GlyphSet& b)
{
    EXPECT_EQ(a.ascent, b.ascent);
    EXPECT_EQ(a.line_height, b.line_height);
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
    for (size_t code = 0; code < a.glyphs.size(); ++code) {
        const platform::Glyph& x = a.glyphs[code];
        const platform::Glyph& y = b.glyphs[code];
        EXPECT_EQ(x.left, y.left) << code;
        EXPECT_EQ(x.top, y.top) << code;
        EXPECT_EQ(x.width, y.width) << code;
        EXPECT_EQ(x.height, y.height) << code;
        EXPECT_EQ(x.advance, y.advance) << code;
        EXPECT_EQ(x.mask, y.mask) << code;
    }
}

TEST(GlyphFile, EveryGlyphComesBackAsRendered)
{
    const platform::GlyphSet original = reef_testing::rendered_glyph_set();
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

// Every field at both ends of its range, and glyphs of the largest side: 256 x 256.
TEST(GlyphFile, EveryFieldAtItsEndsComesBack)
{
    platform::GlyphSet set = reef_testing::empty_glyph_set(-32768, 32767);
    set.glyphs['W'] = reef_testing::patterned_glyph(-32768, 32767, 256, 1, 32767);
    set.glyphs['I'] = reef_testing::patterned_glyph(32767, -32768, 1, 256, -32768);
    set.glyphs[0] = reef_testing::patterned_glyph(-1, -1, 256, 256, -1);
    set.glyphs[255] = reef_testing::patterned_glyph(0, 0, 3, 3, 0);
    for (platform::Glyph& glyph : set.glyphs) {
        glyph.rendered = true;
    }
    const std::vector<uint8_t> bytes = platform::glyph_file_encode(set);
    platform::GlyphSet read{};
    ASSERT_TRUE(platform::glyph_file_decode(bytes.data(), bytes.size(), read));
    expect_same(set, read);

    // One pixel wider or taller than the largest side is refused.
    for (const platform::Glyph& too_big : {reef_testing::patterned_glyph(0, 0, 257, 1, 4),
                                           reef_testing::patterned_glyph(0, 0, 1, 257, 4)}) {
        platform::GlyphSet big = reef_testing::empty_glyph_set();
        big.glyphs['M'] = too_big;
        const std::vector<uint8_t> refused = platform::glyph_file_encode(big);
        EXPECT_FALSE(platform::glyph_file_decode(refused.data(), refused.size(), read)) << too_big.width;
    }
}

// The largest glyph file there is (every glyph 256 x 256) is read from disk; a byte
// more is refused, as are a missing file and a folder. A file that cannot be read
// leaves the set as it was; one read twice reads the same.
TEST(GlyphFile, TheLargestFileIsReadFromDiskAndAnythingMoreIsNot)
{
    platform::GlyphSet largest = reef_testing::empty_glyph_set(11, 15);
    for (int code = 0; code < 256; ++code) {
        largest.glyphs[static_cast<size_t>(code)] = reef_testing::patterned_glyph(code % 5, 1, 256, 256, code % 9);
    }
    std::vector<uint8_t> bytes = platform::glyph_file_encode(largest);
    ASSERT_EQ(platform::glyph_file_largest, bytes.size());
    ASSERT_TRUE(reef_testing::write_file("largest.glyphs", bytes));
    for (int round = 0; round < 2; ++round) {
        platform::GlyphSet read = reef_testing::empty_glyph_set();
        ASSERT_TRUE(platform::glyph_file_read("largest.glyphs", read)) << "round " << round;
        EXPECT_EQ(11, read.ascent);
        EXPECT_EQ(largest.glyphs[200].mask, read.glyphs[200].mask);
        EXPECT_EQ(4, read.glyphs[9].left);
    }

    bytes.push_back(0);
    ASSERT_TRUE(reef_testing::write_file("longer.glyphs", bytes));
    ASSERT_TRUE(mkdir("folder.glyphs", 0755) == 0 || errno == EEXIST);
    for (const char* path : {"longer.glyphs", "missing.glyphs", "folder.glyphs"}) {
        platform::GlyphSet kept = reef_testing::empty_glyph_set(3, 4);
        EXPECT_FALSE(platform::glyph_file_read(path, kept)) << path;
        EXPECT_EQ(3, kept.ascent) << path;
        EXPECT_EQ(256u, kept.glyphs.size()) << path;
    }
    platform::GlyphSet kept{};
    EXPECT_FALSE(platform::glyph_file_read(nullptr, kept));
    std::remove("largest.glyphs");
    std::remove("longer.glyphs");
}

} // namespace
