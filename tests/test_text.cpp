// Text on surfaces: one exact colour (the nearest palette entry on 8 bits, packed on
// 16), a transparent background, the top-left corner at the given point, clipping at
// the surface's edges, and the failures: no drawing context, no font, bad arguments.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "platform/core/text.h"
#include "platform/headless/headless.h"
#include "testing/display_fixture.h"

namespace {

// The surface's pixels row by row (8 or 16 bits each, as 16-bit values).
std::vector<uint16_t> read_surface(platform::Surface* surface, int bpp)
{
    // Reads the surface's size, then locks it and walks every pixel; if the lock gives no memory
    // the loops do not run and an empty vector comes back.
    int width = 0;
    int height = 0;
    platform::surface_size(surface, width, height);
    int pitch = 0;
    std::vector<uint16_t> out;
    const uint8_t* memory = DDraw_Lock_Surface(surface, &pitch);
    for (int y = 0; memory != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by the pitch, the row's stride in bytes, not by the width; x is
            // scaled by the bytes per pixel, 1 on 8 bits and 2 on 16.
            const uint8_t* p = memory + y * pitch + x * (bpp / 8);
            // 16-bit pixels are put together low byte first, so the bytes 0xE0, 0x07 read as
            // 0x07E0.
            out.push_back(bpp == 8 ? p[0] : static_cast<uint16_t>(p[0] | p[1] << 8));
        }
    }
    // The lock is paired with an unlock so that later drawing and the flip checks find the surface
    // free.
    DDraw_Unlock_Surface(surface);
    return out;
}

// Holds the distinct new values of the changed pixels, how many changed, and the box around them.
struct Changes {
    std::set<uint16_t> values;
    int count = 0;
    // The box starts inverted so that the first changed pixel sets all four sides; with no change
    // left stays above right.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Compares two readings of the same surface index by index; before must be at least as long as
// after.
Changes changes(const std::vector<uint16_t>& before, const std::vector<uint16_t>& after, int width)
{
    Changes c;
    for (size_t i = 0; i < after.size(); ++i) {
        if (before[i] != after[i]) {
            // The flat index goes back to a point through the width: index 250 on a 120-wide
            // surface is x 10, y 2.
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            c.values.insert(after[i]);
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    }
    return c;
}

class TextTest : public reef_testing::DisplayFixture {
protected:
    // Starts a 640x480 display at the given depth and a 120x40 surface; 8-bit runs get a known
    // palette so each colour maps to one index.
    void start(int bpp)
    {
        ASSERT_EQ(1, DDraw_Init(640, 480, bpp, 0));
        surface = DDraw_Create_Surface(120, 40, 0, 0);
        ASSERT_NE(nullptr, surface);
        if (bpp == 8) {
            // Shades of grey, with pure green at 200 and a dark red at 29.
            PALETTEENTRY entries[256];
            for (int i = 0; i < 256; ++i) {
                // Entry i is grey i/2, so the greys reach only 127 and none of them is close to
                // the saturated colours below.
                const uint8_t v = static_cast<uint8_t>(i / 2);
                entries[i] = PALETTEENTRY{v, v, v, PC_NOCOLLAPSE};
            }
            entries[200] = PALETTEENTRY{0, 255, 0, PC_NOCOLLAPSE};
            entries[29] = PALETTEENTRY{180, 20, 20, PC_NOCOLLAPSE};
            Set_Palette(entries);
        }
        // Every pixel starts at 5, so ink in any other value shows up as a change.
        DDraw_Fill_Surface(surface, 5);
    }

    // The font path is reset so that a test that set a missing font cannot affect the next one.
    void TearDown() override
    {
        platform::surface_release(surface);
        platform::text_set_font_path(nullptr);
        reef_testing::DisplayFixture::TearDown();
    }

    platform::Surface* surface = nullptr;
};

TEST_F(TextTest, ColourFormDrawsOnlyGlyphPixelsInTheNearestPaletteEntry)
{
    start(8);
    const std::vector<uint16_t> before = read_surface(surface, 8);
    // A COLORREF packs red in the low byte, so 0x00ff00 is pure green.
    ASSERT_EQ(1, Draw_Text_GDI("Score : 12345", 10, 8, COLORREF{0x00ff00}, surface));
    const Changes c = changes(before, read_surface(surface, 8), 120);
    EXPECT_EQ(std::set<uint16_t>({200}), c.values);
    // Enough ink for thirteen characters, and the background left as it was.
    EXPECT_GT(c.count, 100);
    // Fewer pixels than half of a 120x16 band: the glyphs were inked and their cells were not
    // filled.
    EXPECT_LT(c.count, 120 * 16 / 2);
    // The point given is the top-left corner of the text.
    EXPECT_GE(c.left, 10);
    // Allows up to two columns between the given x and the first inked column for the glyph's side
    // bearing.
    EXPECT_LE(c.left, 12);
    EXPECT_GE(c.top, 8);
    EXPECT_LE(c.bottom, 8 + 16);
    // Thirteen characters must reach more than 60 columns past the start.
    EXPECT_GT(c.right, 10 + 60);
    // Nothing is left locked: a flip still works.
    EXPECT_EQ(1, DDraw_Flip());
}

TEST_F(TextTest, AColourNotInThePaletteTakesTheNearestEntry)
{
    start(8);
    const std::vector<uint16_t> before = read_surface(surface, 8);
    // Entry 29 (180,20,20) lies a squared distance of 100+100+0 = 200 from the colour; the closest
    // grey, 73, lies 97²+43²+53² = 14067 away, so 29 wins.
    ASSERT_EQ(1, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x141EAA}, surface));  // red 170, green 30, blue 20
    EXPECT_EQ(std::set<uint16_t>({29}), changes(before, read_surface(surface, 8), 120).values);
}

TEST_F(TextTest, PaletteFormUsesTheWorkingPaletteColourAtTheMomentOfTheCall)
{
    start(8);
    const std::vector<uint16_t> before = read_surface(surface, 8);
    // A plain int selects a palette index rather than a colour.
    ASSERT_EQ(1, Draw_Text_GDI("Reef", 0, 0, 29, surface));
    EXPECT_EQ(std::set<uint16_t>({29}), changes(before, read_surface(surface, 8), 120).values);

    // Only the working copy says green now: the text is drawn in the entry showing green.
    palette[29] = PALETTEENTRY{0, 255, 0, PC_NOCOLLAPSE};
    // The surface is refilled so the second draw is compared against the same before.
    DDraw_Fill_Surface(surface, 5);
    ASSERT_EQ(1, Draw_Text_GDI("Reef", 0, 0, 29, surface));
    EXPECT_EQ(std::set<uint16_t>({200}), changes(before, read_surface(surface, 8), 120).values);

    // Indices outside 0..255 are refused with 0.
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, 256, surface));
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, -1, surface));
}

TEST_F(TextTest, SixteenBitSurfacesTakeThePackedColourOfTheirFormat)
{
    struct Case {
        int format;
        uint16_t green, orange;
    };
    // Format 16 is 5-6-5 and 15 is 5-5-5; orange is red 31 plus green 128 cut to 32<<5 = 0x0400 on
    // 5-6-5 (0xF800|0x0400 = 0xFC00) and 16<<5 = 0x0200 on 5-5-5 (0x7C00|0x0200 = 0x7E00).
    const Case cases[] = {{16, 0x07E0, 0xFC00}, {15, 0x03E0, 0x7E00}};
    for (const Case& c : cases) {
        // Set before start, which calls DDraw_Init for the round.
        platform::headless::set_16bit_format(c.format);
        start(16);
        const std::vector<uint16_t> before = read_surface(surface, 16);
        ASSERT_EQ(1, Draw_Text_GDI("Hi", 2, 2, COLORREF{0x00ff00}, surface));
        ASSERT_EQ(1, Draw_Text_GDI("Hi", 40, 2, COLORREF{0x0080ff}, surface));  // red 255, green 128
        // Exactly the two packed colours appear; any rounding or blending would add values.
        EXPECT_EQ(std::set<uint16_t>({c.green, c.orange}), changes(before, read_surface(surface, 16), 120).values)
            << c.format;
        // Each round shuts the display down so the next format starts fresh; the pointer is
        // cleared so TearDown does not release this surface again.
        platform::surface_release(surface);
        surface = nullptr;
        DDraw_Shutdown();
    }
}

TEST_F(TextTest, TextReachingPastAnyEdgeIsClippedToTheSurface)
{
    start(8);
    struct Case {
        int x, y;
    };
    // Points far outside on every side, some near the limits of int; each call must still succeed.
    const Case cases[] = {{-30, -6}, {100, 30}, {-2000000000, 5}, {5, 2000000000}, {2147483000, 0}, {110, -2147483000}};
    for (const Case& c : cases) {
        EXPECT_EQ(1, Draw_Text_GDI("Shield WWWWWW", c.x, c.y, COLORREF{0x00ff00}, surface)) << c.x << "," << c.y;
    }
    // Partly inside: the part inside is drawn.
    DDraw_Fill_Surface(surface, 5);
    const std::vector<uint16_t> before = read_surface(surface, 8);
    // Starting left of and above the surface, the visible part must reach column 0 and row 0.
    Draw_Text_GDI("WWWW", -10, -5, COLORREF{0x00ff00}, surface);
    const Changes c = changes(before, read_surface(surface, 8), 120);
    EXPECT_GT(c.count, 0);
    EXPECT_EQ(0, c.left);
    EXPECT_EQ(0, c.top);
}

TEST_F(TextTest, NoDrawingContextOrBadArgumentsDrawNothing)
{
    start(8);
    const std::vector<uint16_t> before = read_surface(surface, 8);
    // Injects a fault into getting a drawing context, so the next draw cannot get one.
    platform::fault_inject("surface.get_dc", 1);
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x00ff00}, surface));
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x00ff00}, nullptr));
    EXPECT_EQ(0, Draw_Text_GDI(nullptr, 0, 0, COLORREF{0x00ff00}, surface));
    // An empty string is a success that draws nothing.
    EXPECT_EQ(1, Draw_Text_GDI("", 0, 0, COLORREF{0x00ff00}, surface));
    // None of the calls above may have touched a pixel.
    EXPECT_EQ(before, read_surface(surface, 8));

    // A handle that was already released is refused instead of drawn on.
    platform::Surface* gone = DDraw_Create_Surface(8, 8, 0, 0);
    platform::surface_release(gone);
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, 7, gone));
}

TEST_F(TextTest, AMissingFontFailsWithOneClearLine)
{
    start(8);
    platform::text_set_font_path("/nonexistent/NoSuchFont.ttf");
    testing::internal::CaptureStderr();
    // The failing font is tried twice, yet the message is expected once.
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x00ff00}, surface));
    EXPECT_EQ(0, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x00ff00}, surface));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("/nonexistent/NoSuchFont.ttf")) << said;
    // Exactly one newline in everything written to stderr.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;

    // A null path goes back to the default font, and drawing works again.
    platform::text_set_font_path(nullptr);
    EXPECT_EQ(1, Draw_Text_GDI("Reef", 0, 0, COLORREF{0x00ff00}, surface));
}

TEST(TextService, ContextsFollowTheirSettingsAndAreCheckedHandles)
{
    int width = 0;
    int height = 0;
    // Measuring needs no display; the length is passed separately from the string.
    ASSERT_TRUE(platform::text_extent("Score : 12345", 13, width, height));
    EXPECT_GT(width, 60);
    EXPECT_LT(width, 130);
    EXPECT_GE(height, 14);
    EXPECT_LE(height, 18);
    EXPECT_FALSE(platform::text_extent(nullptr, 3, width, height));

    // Each call given a null handle returns its failure value.
    EXPECT_EQ(nullptr, platform::surface_get_dc(nullptr));
    EXPECT_FALSE(platform::dc_text_out(nullptr, 0, 0, "x", 1));
    EXPECT_EQ(0u, platform::dc_set_text_color(nullptr, 5));
    EXPECT_EQ(0, platform::dc_set_background_mode(nullptr, platform::BACKGROUND_TRANSPARENT));
    EXPECT_FALSE(platform::surface_release_dc(nullptr, nullptr));
}

TEST_F(TextTest, AnOpaqueBackgroundFillsTheTextCell)
{
    start(8);
    platform::DeviceContext* dc = platform::surface_get_dc(surface);
    ASSERT_NE(nullptr, dc);
    // Setting a colour returns the previous one: 0 for text and white for the background on a
    // fresh context.
    EXPECT_EQ(0u, platform::dc_set_text_color(dc, 0x00ff00));
    EXPECT_EQ(0xFFFFFFu, platform::dc_set_background_color(dc, 0x000000));
    EXPECT_EQ(platform::BACKGROUND_OPAQUE, platform::dc_set_background_mode(dc, platform::BACKGROUND_OPAQUE));
    // An unknown mode is refused with 0.
    EXPECT_EQ(0, platform::dc_set_background_mode(dc, 7));
    EXPECT_TRUE(platform::dc_text_out(dc, 4, 4, "Reef", 4));
    // A release naming no surface fails and leaves the context open, since the next line can still
    // release it.
    EXPECT_FALSE(platform::surface_release_dc(nullptr, dc));
    EXPECT_TRUE(platform::surface_release_dc(surface, dc));
    EXPECT_FALSE(platform::surface_release_dc(surface, dc));  // already gone

    int width = 0;
    int height = 0;
    // The cell is measured so that only pixels inside it are collected below.
    ASSERT_TRUE(platform::text_extent("Reef", 4, width, height));
    const std::vector<uint16_t> after = read_surface(surface, 8);
    std::set<uint16_t> inside;
    for (int y = 4; y < 4 + height; ++y) {
        for (int x = 4; x < 4 + width; ++x) {
            // Pixels of the 120-wide surface are indexed as y * 120 + x.
            inside.insert(after[static_cast<size_t>(y * 120 + x)]);
        }
    }
    EXPECT_EQ(std::set<uint16_t>({0, 200}), inside);  // black paper, green ink
    // The pixel just above and left of the cell keeps the fill, so the opaque paper stays inside
    // the cell.
    EXPECT_EQ(5, after[static_cast<size_t>(3 * 120 + 3)]);
}

} // namespace
