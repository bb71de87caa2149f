// The display: start-up and its failure paths, locks, flips, fills, clippers, the
// colour packers and when pictures go to the presenter, on the headless backend (whose
// pitch is wider than a row).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <reef/gfx/gfx.h>

#include "platform/backend/backend.h"
#include "platform/core/clock.h"
#include "platform/core/display.h"
#include "platform/core/fault.h"
#include "platform/core/window.h"
#include "platform/headless/headless.h"
#include "testing/display_fixture.h"
#include "testing/files.h"

namespace {

using DisplayTest = reef_testing::DisplayFixture;

TEST(ColourPackers, GiveTheDocumentedPixels)
{
    struct Case {
        int r, g, b;
        uint16_t p565, p555;
    };
    // The expected values keep each channel's top bits, e.g. (8, 4, 8) gives 1 << 11 | 1 << 5 | 1
    // = 0x0821 in 5.6.5. (7, 7, 7) shows truncation rather than rounding: only the 6-bit green
    // keeps a bit (7 >> 2 = 1, so 0x0020), and 5.5.5 drops all three.
    const Case cases[] = {
        {255, 255, 255, 0xFFFF, 0x7FFF}, {255, 0, 0, 0xF800, 0x7C00}, {0, 255, 0, 0x07E0, 0x03E0},
        {0, 0, 255, 0x001F, 0x001F},     {8, 4, 8, 0x0821, 0x0401},   {128, 128, 128, 0x8410, 0x4210},
        {7, 7, 7, 0x0020, 0x0000},
    };
    // Each failure message carries the input triple, so a wrong pixel points straight at the case
    // that produced it.
    for (const Case& c : cases) {
        EXPECT_EQ(RGB16Bit565(c.r, c.g, c.b), c.p565) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(RGB16Bit555(c.r, c.g, c.b), c.p555) << c.r << "," << c.g << "," << c.b;
    }
}

TEST(MemSetWord, WritesLittleEndianWordsAndNothingMore)
{
    // Filling with 0xEE first makes any byte written outside the three requested words show up in
    // the comparison.
    uint8_t bytes[10];
    std::memset(bytes, 0xEE, sizeof bytes);
    // Three words starting one byte in cover bytes 1 to 6, low byte first (0xCD then 0xAB); bytes
    // 0 and 7 to 9 must keep 0xEE.
    Mem_Set_WORD(bytes + 1, 0xABCD, 3);
    const uint8_t expected[10] = {0xEE, 0xCD, 0xAB, 0xCD, 0xAB, 0xCD, 0xAB, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
    // A count of zero and a negative count must both write nothing, which byte 0 still holding
    // 0xEE confirms.
    Mem_Set_WORD(bytes, 0x1234, 0);
    Mem_Set_WORD(bytes, 0x1234, -5);
    EXPECT_EQ(0xEE, bytes[0]);
}

TEST_F(DisplayTest, StartsFullScreenWithZeroPaletteAndWholeScreenClip)
{
    // The fourth argument is the windowed flag; 0 asks for full screen, as screen_windowed
    // confirms below.
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    EXPECT_EQ(640, screen_width);
    EXPECT_EQ(480, screen_height);
    EXPECT_EQ(8, screen_bpp);
    EXPECT_EQ(0, screen_windowed);
    EXPECT_EQ(8, dd_pixel_format);
    // Even at 8 bits per pixel the 16-bit packer is set to 5.6.5, so code calling RGB16Bit never
    // finds it unset.
    EXPECT_EQ(RGB16Bit565, RGB16Bit);
    EXPECT_EQ(0, min_clip_x);
    // The clip edges are inclusive: 640 pixels wide gives a right edge of 639, and 480 rows a
    // bottom edge of 479.
    EXPECT_EQ(639, max_clip_x);
    EXPECT_EQ(0, min_clip_y);
    EXPECT_EQ(479, max_clip_y);
    for (const PALETTEENTRY& e : palette) {
        EXPECT_EQ(0, e.peRed | e.peGreen | e.peBlue | e.peFlags);
    }
    EXPECT_NE(nullptr, lpdd);
    EXPECT_NE(nullptr, lpddsprimary);
    EXPECT_NE(nullptr, lpddsback);
    EXPECT_NE(nullptr, lpddpal);
    EXPECT_NE(nullptr, lpddclipper);
    // Full screen needs no window clipper; the windowed tests show this one being created.
    EXPECT_EQ(nullptr, lpddclipperwin);
}

} // namespace

namespace {

TEST_F(DisplayTest, EachStartUpStepThatCanFailMakesInitReturnZero)
{
    // The steps are listed in the order start-up runs them, so each injected fault stops init at a
    // later point.
    const char* steps[] = {"display.create",    "display.cooperative_level", "display.set_mode",
                           "surface.create_primary", "surface.back_buffer", "palette.create",
                           "surface.attach_palette"};
    for (const char* step : steps) {
        platform::fault_inject(step, 1);
        // The step name goes into the failure message, so a step that does not make init fail is
        // named.
        EXPECT_EQ(0, DDraw_Init(640, 480, 8, 0)) << step;
        // Shutdown after every failed start releases whatever the failed init had already made, so
        // the next pass starts clean; fault_clear drops any injection the run did not use.
        DDraw_Shutdown();
        platform::fault_clear();
    }
    // What a failed start leaves behind is released by the shutdown that follows.
    platform::fault_inject("palette.create", 1);
    ASSERT_EQ(0, DDraw_Init(640, 480, 8, 0));
    EXPECT_NE(nullptr, lpddsprimary);
    EXPECT_NE(nullptr, lpddsback);
    EXPECT_EQ(nullptr, lpddpal);
    // Shutdown reports success even after a partial start, so it can always be called after a
    // failed init.
    EXPECT_EQ(1, DDraw_Shutdown());
}

// A display mode the backend cannot set fails the full-screen start; a pixel format the
// platform cannot report is taken to be the depth asked for.
TEST_F(DisplayTest, AModeTheBackendRefusesFailsAndAnUnreportedFormatIsTheDepthAskedFor)
{
    // The whole driver table is copied so it can be put back, because the later start-ups in this
    // test and in other tests need the real set_mode.
    const platform::DisplayDriver saved = platform::drivers().display;
    platform::drivers().display.set_mode = [](platform::Window*, int, int, int, bool) { return false; };
    EXPECT_EQ(0, DDraw_Init(640, 480, 8, 0));
    // Surfaces are created only after the mode is set, so a refused mode leaves no primary behind.
    EXPECT_EQ(nullptr, lpddsprimary);
    DDraw_Shutdown();
    platform::drivers().display = saved;

    // An injected pixel_format failure makes the reported format fall back to the depth asked for,
    // at 8 bits and at 16, and the packer stays 5.6.5 either way.
    for (const int bpp : {8, 16}) {
        platform::fault_inject("surface.pixel_format", 1);
        ASSERT_EQ(1, DDraw_Init(640, 480, bpp, 0)) << bpp;
        EXPECT_EQ(bpp, dd_pixel_format) << bpp;
        EXPECT_EQ(RGB16Bit565, RGB16Bit) << bpp;
        DDraw_Shutdown();
    }
}

TEST_F(DisplayTest, WindowedStartFailsOnEachWindowClipperStep)
{
    struct Case {
        const char* step;
        // clipper.set_window is called only for the window clipper, so it needs no skip; the other
        // two steps are first used by the back surface.
        int skip;  // the back surface's own clipper takes the first create and attach
    };
    const Case cases[] = {{"clipper.create", 1}, {"clipper.set_window", 0}, {"surface.attach_clipper", 1}};
    for (const Case& c : cases) {
        platform::fault_inject(c.step, 1, c.skip);
        EXPECT_EQ(0, DDraw_Init(640, 480, 8, 1)) << c.step;
        // The back surface's clipper is made before any window-clipper step, so it exists even
        // when the window clipper fails.
        EXPECT_NE(nullptr, lpddclipper) << c.step;
        DDraw_Shutdown();
        platform::fault_clear();
    }
}

TEST_F(DisplayTest, SurfacePitchIsWiderThanARowOnTheHeadlessBackend)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    ASSERT_NE(nullptr, DDraw_Lock_Back_Surface());
    // Any code that walks rows must step by back_lpitch, not by the width; on this backend the two
    // always differ.
    EXPECT_GT(back_lpitch, 640);
    EXPECT_EQ(640, ddsd.width);
    EXPECT_EQ(480, ddsd.height);
    DDraw_Unlock_Back_Surface();
}

TEST_F(DisplayTest, PaletteFileIsTheFirstPaletteAndWindowedEdgesAreExplicit)
{
    // Red counts up and green counts down, so every index has a different, checkable entry.
    PALETTEENTRY written[256];
    for (int i = 0; i < 256; ++i) {
        written[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
    }
    // Windowed init reads this file as its starting palette, so it has to be written before
    // DDraw_Init.
    ASSERT_EQ(1, Save_Palette_To_File("PALDATA2.PAL", written));
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 1));
    for (int i = 0; i < 256; ++i) {
        // The first ten and last ten entries are the ones the windowed start marks PC_EXPLICIT;
        // the 236 between them keep flags of 0.
        const bool edge = i < 10 || i >= 246;
        EXPECT_EQ(i, palette[i].peRed);
        EXPECT_EQ(255 - i, palette[i].peGreen);
        EXPECT_EQ(edge ? PC_EXPLICIT : 0, palette[i].peFlags) << i;
    }
    PALETTEENTRY device[256];
    // The device's palette has to match the program's copy byte for byte, flags included, so
    // memcmp compares whole entries.
    ASSERT_TRUE(platform::palette_get_entries(lpddpal, 0, 256, device));
    EXPECT_EQ(0, std::memcmp(device, palette, sizeof device));
    std::remove("PALDATA2.PAL");
}

// Unlike DDraw_Lock_Surface, the pair locks do not count: a second lock returns the same pointer,
// and one unlock ends the lock.
TEST_F(DisplayTest, PairLocksDoNotNest)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    uint8_t* first = DDraw_Lock_Back_Surface();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, DDraw_Lock_Back_Surface());
    EXPECT_EQ(1, DDraw_Unlock_Back_Surface());
    // Unlocking clears back_buffer and back_lpitch, so stale pointers into the surface are not
    // left in the globals.
    EXPECT_EQ(nullptr, back_buffer);
    EXPECT_EQ(0, back_lpitch);
    // A second unlock finds nothing locked and returns 0.
    EXPECT_EQ(0, DDraw_Unlock_Back_Surface());

    uint8_t* primary = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, primary);
    EXPECT_EQ(primary, DDraw_Lock_Primary_Surface());
    EXPECT_EQ(1, DDraw_Unlock_Primary_Surface());
    EXPECT_EQ(0, DDraw_Unlock_Primary_Surface());
    EXPECT_EQ(0, primary_lpitch);
}

// A lock that fails must not count as held; otherwise the flip below would be refused as if the
// surface were locked.
TEST_F(DisplayTest, FailedLockLeavesTheSurfaceCountedAsUnlocked)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    platform::fault_inject("surface.lock", 1);
    EXPECT_EQ(nullptr, DDraw_Lock_Back_Surface());
    EXPECT_EQ(0, back_lpitch);
    EXPECT_EQ(1, DDraw_Flip());
    int pitch = 99;
    platform::fault_inject("surface.lock", 1);
    // The general lock zeroes the caller's pitch when the lock fails (99 becomes 0), while a null
    // surface leaves it alone, as a later test shows.
    EXPECT_EQ(nullptr, DDraw_Lock_Surface(lpddsback, &pitch));
    EXPECT_EQ(0, pitch);
}

TEST_F(DisplayTest, FlipSwapsContentsAndRefusesWhileLocked)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    // Different values in the two surfaces show whether a flip swapped them.
    DDraw_Fill_Surface(lpddsprimary, 1);
    DDraw_Fill_Surface(lpddsback, 2);
    platform::Surface* primary = lpddsprimary;
    platform::Surface* back = lpddsback;

    DDraw_Lock_Back_Surface();
    EXPECT_EQ(0, DDraw_Flip());
    DDraw_Unlock_Back_Surface();
    DDraw_Lock_Primary_Surface();
    EXPECT_EQ(0, DDraw_Flip());
    // The refused flip left the primary holding 1, so nothing was swapped.
    EXPECT_EQ(1, primary_buffer[0]);
    DDraw_Unlock_Primary_Surface();

    // Locked through the general lock, not the pair's, the back surface refuses too: the
    // pointer handed out must keep pointing at the back surface's picture.
    int pitch = 0;
    uint8_t* held = DDraw_Lock_Surface(lpddsback, &pitch);
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(0, DDraw_Flip());
    EXPECT_EQ(2, held[0]);
    DDraw_Unlock_Surface(lpddsback);

    // With every lock released the flip goes through, and the handles stay where they were: a flip
    // swaps what the surfaces show, not the lpddsprimary and lpddsback pointers.
    EXPECT_EQ(1, DDraw_Flip());
    EXPECT_EQ(primary, lpddsprimary);
    EXPECT_EQ(back, lpddsback);
    // After the swap the primary holds the back's 2 and the back holds the primary's 1.
    EXPECT_EQ(2, DDraw_Lock_Primary_Surface()[0]);
    EXPECT_EQ(1, DDraw_Lock_Back_Surface()[0]);
}

// A program may take the back buffer from the primary for itself and let go of it
// again; the display's own back surface must live on (taken twice, to be sure each
// handle counts once).
TEST_F(DisplayTest, ReleasingASecondHandleToTheBackBufferLeavesTheDisplaysOwn)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    // Two rounds of get and release check that each extra handle is counted on its own; a release
    // that dropped the display's reference would show up in the second round or below.
    for (int round = 0; round < 2; ++round) {
        platform::Surface* again = platform::surface_get_back_buffer(lpddsprimary);
        ASSERT_EQ(lpddsback, again);
        platform::surface_release(again);
    }
    DDraw_Fill_Surface(lpddsback, 7);
    const uint8_t* back = DDraw_Lock_Back_Surface();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(7, back[0]);
    DDraw_Unlock_Back_Surface();
    ASSERT_EQ(1, DDraw_Flip());
    const uint8_t* shown = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, shown);
    // The bottom-right pixel, reached through the pitch, shows the filled and flipped surface
    // covers the whole screen.
    EXPECT_EQ(7, shown[479 * primary_lpitch + 639]);
    DDraw_Unlock_Primary_Surface();
}

TEST_F(DisplayTest, FullScreenFlipIsAskedAgainWhileTheDeviceRefuses)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    // The flip fails three times and the fourth try succeeds, so DDraw_Flip keeps asking while the
    // device refuses.
    platform::fault_inject("surface.flip", 3);
    EXPECT_EQ(1, DDraw_Flip());
    // A flip that can never happen gives up instead of spinning for ever.
    platform::fault_inject("surface.flip", 100000);
    // With far more refusals than DDraw_Flip will try, it stops and returns 0.
    EXPECT_EQ(0, DDraw_Flip());
}

TEST_F(DisplayTest, WindowedFlipCopiesTheBackSurfaceOntoTheWindowsRectangle)
{
    platform::headless::set_desktop_size(1024, 768);
    ASSERT_TRUE(platform::window_move(main_window_handle, 100, 50));
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 1));
    EXPECT_EQ(1, screen_windowed);
    EXPECT_NE(nullptr, lpddclipperwin);
    int width = 0;
    int height = 0;
    // In windowed mode the primary is the whole desktop, 1024 by 768 here, not the 640 by 480
    // picture.
    ASSERT_TRUE(platform::surface_size(lpddsprimary, width, height));
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);

    DDraw_Fill_Surface(lpddsback, 9);
    ASSERT_EQ(1, DDraw_Flip());
    uint8_t* desktop = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, desktop);
    const int pitch = primary_lpitch;
    auto at = [&](int x, int y) { return desktop[y * pitch + x]; };
    // The window's rectangle is [100, 740) by [50, 530): 100 + 640 - 1 = 739 and 50 + 480 - 1 =
    // 529 are its last pixels, and each EXPECT_EQ(0, ...) after them is one step outside an edge.
    EXPECT_EQ(9, at(100, 50));
    EXPECT_EQ(9, at(739, 529));
    EXPECT_EQ(0, at(99, 50));
    EXPECT_EQ(0, at(100, 49));
    EXPECT_EQ(0, at(740, 529));
    EXPECT_EQ(0, at(739, 530));
    DDraw_Unlock_Primary_Surface();
}

// Everywhere else the window sits at the origin, where its width and its right edge
// are the same number; away from it they are not.
TEST_F(DisplayTest, AWindowAwayFromTheOriginShowsThePictureWhereverItIsMoved)
{
    platform::headless::set_desktop_size(1280, 1024);
    // A second window of the class the shell registered for the fixture's main window.
    platform::Window* window = platform::window_create("WINCLASS1", "away", 100, 50, 640, 480);
    ASSERT_NE(nullptr, window);
    RECT rect{};
    ASSERT_TRUE(platform::window_rect(window, rect));
    EXPECT_EQ(100, rect.left);
    EXPECT_EQ(50, rect.top);
    EXPECT_EQ(740, rect.right);
    EXPECT_EQ(530, rect.bottom);

    // The display takes its window from main_window_handle, so the handle has to point at the new
    // window before DDraw_Init.
    main_window_handle = window;
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 1));
    // Each pixel is checked on the one channel its colour lights, so a picture that was moved or
    // flipped would show the wrong colour.
    PALETTEENTRY colours[256] = {};
    colours[9] = PALETTEENTRY{0, 0, 200, 0};
    colours[3] = PALETTEENTRY{200, 0, 0, 0};
    colours[4] = PALETTEENTRY{0, 200, 0, 0};
    Set_Palette(colours);
    // Water with a red top-left and a green bottom-right pixel.
    DDraw_Fill_Surface(lpddsback, 9);
    const RECT top_left{0, 0, 1, 1};
    const RECT bottom_right{639, 479, 640, 480};
    DDraw_Fill_Surface(lpddsback, 3, &top_left);
    DDraw_Fill_Surface(lpddsback, 4, &bottom_right);

    std::vector<uint8_t> rgb(640 * 480 * 3);
    const auto expect_whole_picture = [&](const char* when) {
        // The capture is the 640 by 480 picture as shown through the palette, three bytes per
        // pixel, wherever the window stands on the desktop.
        ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480)) << when;
        EXPECT_EQ(200, rgb[0]) << when;
        // Pixel (639, 479) is at (479 * 640 + 639) * 3; + 1 selects its green byte, which is 200
        // only for the green corner.
        EXPECT_EQ(200, rgb[(479 * 640 + 639) * 3 + 1]) << when;
        EXPECT_EQ(200, rgb[(240 * 640 + 320) * 3 + 2]) << when;
        EXPECT_EQ(200, rgb[(479 * 640 + 638) * 3 + 2]) << when;
    };
    ASSERT_EQ(1, DDraw_Flip());
    expect_whole_picture("at (100, 50)");

    ASSERT_TRUE(platform::window_move(window, 500, 300));
    ASSERT_TRUE(platform::window_rect(window, rect));
    EXPECT_EQ(500, rect.left);
    EXPECT_EQ(300, rect.top);
    // Moved to (500, 300), the right edge becomes 500 + 640 = 1140, still 640 wide.
    EXPECT_EQ(1140, rect.right);
    EXPECT_EQ(780, rect.bottom);
    ASSERT_EQ(1, DDraw_Flip());
    expect_whole_picture("moved to (500, 300)");
    uint8_t* desktop = DDraw_Lock_Primary_Surface();
    ASSERT_NE(nullptr, desktop);
    // On the 1280 by 1024 desktop the picture's corners now land at (500, 300) and (1139, 779),
    // the window's first and last pixels.
    EXPECT_EQ(3, desktop[300 * primary_lpitch + 500]);
    EXPECT_EQ(4, desktop[779 * primary_lpitch + 1139]);
    DDraw_Unlock_Primary_Surface();
}

// The 5- and 6-bit channels of a 16-bit screen widen to full 8-bit intensities by
// repeating their top bits: white stays white, the ramps reach 255 and start at 0.
TEST_F(DisplayTest, SixteenBitPicturesAreShownWithFullRangeChannels)
{
    for (const int format : {16, 15}) {
        // Format 16 selects 5.6.5 and 15 selects 5.5.5, as is_565 below assumes.
        platform::headless::set_16bit_format(format);
        ASSERT_EQ(1, DDraw_Init(640, 480, 16, 0));
        const bool is_565 = format == 16;
        // Green has 64 levels in 5.6.5 but 32 in 5.5.5; both formats put green at bit 5, and red
        // moves from bit 11 to bit 10.
        const int green_levels = is_565 ? 64 : 32;
        const int green_shift = 5;
        const int red_shift = is_565 ? 11 : 10;
        uint8_t* pixels = DDraw_Lock_Back_Surface();
        ASSERT_NE(nullptr, pixels);
        const auto row = [&](int y) { return reinterpret_cast<uint16_t*>(pixels + y * back_lpitch); };
        for (int x = 0; x < 640; ++x) {
            row(0)[x] = is_565 ? 0xFFFF : 0x7FFF;
            // x % levels gives every level in turn, so columns 0 to levels - 1 of rows 1 to 3 hold
            // one of each green, red and blue level.
            row(1)[x] = static_cast<uint16_t>((x % green_levels) << green_shift);
            row(2)[x] = static_cast<uint16_t>((x % 32) << red_shift);
            row(3)[x] = static_cast<uint16_t>(x % 32);
        }
        DDraw_Unlock_Back_Surface();
        ASSERT_EQ(1, DDraw_Flip());

        std::vector<uint8_t> rgb(640 * 480 * 3);
        ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
        const auto at = [&](int x, int y, int channel) { return rgb[(static_cast<size_t>(y) * 640 + x) * 3 + channel]; };
        EXPECT_EQ(255, at(639, 0, 0)) << format;
        EXPECT_EQ(255, at(639, 0, 1)) << format;
        EXPECT_EQ(255, at(639, 0, 2)) << format;
        for (int level = 0; level < green_levels; ++level) {
            // For example 6-bit level 63 gives 252 | 3 = 255 and level 1 gives 4 | 0 = 4; 5-bit
            // level 31 gives 248 | 7 = 255 and level 0 gives 0.
            const int green = is_565 ? (level << 2) | (level >> 4) : (level << 3) | (level >> 2);
            EXPECT_EQ(green, at(level, 1, 1)) << format << " green " << level;
            // Each ramp has to leave the other two channels at 0, so no bits of one channel leak
            // into another.
            EXPECT_EQ(0, at(level, 1, 0) | at(level, 1, 2)) << format << " green " << level;
        }
        for (int level = 0; level < 32; ++level) {
            const int full = (level << 3) | (level >> 2);
            EXPECT_EQ(full, at(level, 2, 0)) << format << " red " << level;
            EXPECT_EQ(full, at(level, 3, 2)) << format << " blue " << level;
            EXPECT_EQ(0, at(level, 2, 1) | at(level, 2, 2) | at(level, 3, 0) | at(level, 3, 1)) << format << " " << level;
        }
        DDraw_Shutdown();
    }
}

TEST_F(DisplayTest, WindowedFlipIsLimitedToTheVisibleWindow)
{
    platform::headless::set_desktop_size(800, 600);
    // At (500, 400) on an 800 by 600 desktop only a 300 by 200 corner of the window can be seen,
    // so the flip has to stop at the desktop's edges.
    ASSERT_TRUE(platform::window_move(main_window_handle, 500, 400));
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 1));
    DDraw_Fill_Surface(lpddsback, 5);
    EXPECT_EQ(1, DDraw_Flip());
    uint8_t* desktop = DDraw_Lock_Primary_Surface();
    // The desktop's last pixel (799, 599) lies inside the window, and (799, 399), one row above
    // the window's top, must stay untouched.
    EXPECT_EQ(5, desktop[599 * primary_lpitch + 799]);
    EXPECT_EQ(0, desktop[399 * primary_lpitch + 799]);
    DDraw_Unlock_Primary_Surface();
}

TEST_F(DisplayTest, ClipperRegionBoundsWidenStrictlyOverTheList)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    struct Case {
        std::vector<RECT> rects;
        RECT bounds;
    };
    const Case cases[] = {
        {{{0, 0, 640, 480}}, {0, 0, 640, 480}},
        {{}, {64000, 64000, -64000, -64000}},
        {{{10, 20, 30, 40}, {5, 25, 35, 38}, {12, 2, 13, 90}}, {5, 2, 35, 90}},
    };
    for (const Case& c : cases) {
        // A new surface per case, so each clipper is the only one attached when its list is read
        // back.
        platform::Surface* surface = DDraw_Create_Surface(64, 64, 0, 0);
        platform::Clipper* clipper =
            DDraw_Attach_Clipper(surface, static_cast<int>(c.rects.size()), c.rects.data());
        ASSERT_NE(nullptr, clipper);
        RECT list[4] = {};
        RECT bounds{};
        // The call returns how many rectangles it copied into list, so the count is checked
        // against the input as well as the bounds.
        ASSERT_EQ(static_cast<int>(c.rects.size()), platform::clipper_get_clip_list(clipper, list, 4, &bounds));
        EXPECT_EQ(c.bounds.left, bounds.left);
        EXPECT_EQ(c.bounds.top, bounds.top);
        EXPECT_EQ(c.bounds.right, bounds.right);
        EXPECT_EQ(c.bounds.bottom, bounds.bottom);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            EXPECT_EQ(0, std::memcmp(&list[i], &c.rects[i], sizeof(RECT)));
        }
        platform::clipper_release(clipper);
        platform::surface_release(surface);
    }
}

TEST_F(DisplayTest, AttachClipperFailuresReturnNull)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    const RECT r{0, 0, 10, 10};
    for (const char* step : {"clipper.create", "clipper.set_clip_list", "surface.attach_clipper"}) {
        platform::fault_inject(step, 1);
        EXPECT_EQ(nullptr, DDraw_Attach_Clipper(lpddsback, 1, &r)) << step;
        platform::fault_clear();
    }
    // A negative count and a null surface are refused before anything is created.
    EXPECT_EQ(nullptr, DDraw_Attach_Clipper(lpddsback, -1, &r));
    EXPECT_EQ(nullptr, DDraw_Attach_Clipper(nullptr, 1, &r));
}

TEST_F(DisplayTest, FillHonoursTheClipperAndItsRectangle)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    platform::Surface* surface = DDraw_Create_Surface(20, 10, 0, 0);
    // The two clip rectangles keep columns 0 to 4 and 15 to 19, over all ten rows.
    const RECT clip[2] = {{0, 0, 5, 10}, {15, 0, 20, 10}};
    platform::Clipper* clipper = DDraw_Attach_Clipper(surface, 2, clip);
    ASSERT_NE(nullptr, clipper);
    const RECT area{2, 3, 18, 5};
    EXPECT_EQ(1, DDraw_Fill_Surface(surface, 7, &area));
    int pitch = 0;
    uint8_t* pixels = DDraw_Lock_Surface(surface, &pitch);
    ASSERT_NE(nullptr, pixels);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // The fill area [2, 18) by [3, 5) cut by the clip leaves columns 2 to 4 and 15 to 17
            // on rows 3 and 4; every other pixel stays 0, the value a new surface starts with.
            const bool filled = y >= 3 && y < 5 && ((x >= 2 && x < 5) || (x >= 15 && x < 18));
            EXPECT_EQ(filled ? 7 : 0, pixels[y * pitch + x]) << x << "," << y;
        }
    }
    DDraw_Unlock_Surface(surface);
    platform::clipper_release(clipper);
    platform::surface_release(surface);
}

TEST_F(DisplayTest, ProgramSurfacesAreCopiedKeyedAndReleasedOnce)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    platform::Surface* source = DDraw_Create_Surface(4, 1, 0, 0);
    platform::Surface* dest = DDraw_Create_Surface(4, 1, 0, 0);
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, dest);
    int pitch = 0;
    uint8_t* pixels = DDraw_Lock_Surface(source, &pitch);
    ASSERT_NE(nullptr, pixels);
    const uint8_t row[4] = {5, 3, 6, 3};
    std::memcpy(pixels, row, sizeof row);
    DDraw_Unlock_Surface(source);
    // The key is 3, the value at columns 1 and 3 of the source row {5, 3, 6, 3}.
    ASSERT_EQ(1, DDraw_Set_Color_Key(source, 3));

    // Keyed, the key's pixels leave the destination as it was; plain, all are copied.
    const struct {
        int keyed;
        uint8_t expected[4];
    } copies[] = {{1, {5, 9, 6, 9}}, {0, {5, 3, 6, 3}}};
    for (const auto& copy : copies) {
        // The destination is refilled with 9 before each copy, so pixels skipped by the key show
        // as 9.
        ASSERT_EQ(1, DDraw_Fill_Surface(dest, 9));
        EXPECT_EQ(1, DDraw_Blit_Surface(dest, nullptr, source, nullptr, copy.keyed)) << copy.keyed;
        pixels = DDraw_Lock_Surface(dest, &pitch);
        ASSERT_NE(nullptr, pixels);
        EXPECT_EQ(0, std::memcmp(copy.expected, pixels, sizeof copy.expected)) << copy.keyed;
        DDraw_Unlock_Surface(dest);
    }

    const RECT outside{2, 0, 6, 1};
    // The source is only four pixels wide, so a source rectangle reaching to 6 is refused rather
    // than read past the edge.
    EXPECT_EQ(0, DDraw_Blit_Surface(dest, nullptr, source, &outside, 0));
    EXPECT_EQ(0, DDraw_Blit_Surface(nullptr, nullptr, source, nullptr, 0));
    EXPECT_EQ(0, DDraw_Blit_Surface(dest, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(0, DDraw_Set_Color_Key(nullptr, 3));

    // The display's own surfaces and clipper stay with it, and go on working.
    EXPECT_EQ(0, DDraw_Release_Surface(lpddsback));
    EXPECT_EQ(0, DDraw_Release_Surface(lpddsprimary));
    EXPECT_EQ(0, DDraw_Release_Clipper(lpddclipper));
    // After the refused releases the display's surfaces can still be blitted and flipped.
    EXPECT_EQ(1, DDraw_Blit_Surface(lpddsback, nullptr, lpddsprimary, nullptr, 0));
    EXPECT_EQ(1, DDraw_Flip());

    // A surface or clipper of the program's own goes once; the second time is refused,
    // and so is anything done with it after. A released clipper still cuts the surface
    // it is attached to.
    const RECT left_half{0, 0, 2, 1};
    platform::Clipper* clipper = DDraw_Attach_Clipper(dest, 1, &left_half);
    ASSERT_NE(nullptr, clipper);
    EXPECT_EQ(1, DDraw_Release_Clipper(clipper));
    EXPECT_EQ(0, DDraw_Release_Clipper(clipper));
    EXPECT_EQ(0, DDraw_Release_Clipper(nullptr));
    // The released clipper still limits the fill to columns 0 and 1; columns 2 and 3 keep the 6
    // and 3 left by the plain copy above.
    ASSERT_EQ(1, DDraw_Fill_Surface(dest, 1));
    pixels = DDraw_Lock_Surface(dest, &pitch);
    ASSERT_NE(nullptr, pixels);
    const uint8_t cut[4] = {1, 1, 6, 3};
    EXPECT_EQ(0, std::memcmp(cut, pixels, sizeof cut));
    DDraw_Unlock_Surface(dest);
    EXPECT_EQ(1, DDraw_Release_Surface(source));
    EXPECT_EQ(0, DDraw_Release_Surface(source));
    EXPECT_EQ(0, DDraw_Release_Surface(nullptr));
    // A released surface is refused as a source, and a colour key cannot be set on it.
    EXPECT_EQ(0, DDraw_Blit_Surface(dest, nullptr, source, nullptr, 0));
    EXPECT_EQ(0, DDraw_Set_Color_Key(source, 3));
    EXPECT_EQ(1, DDraw_Release_Surface(dest));
}

// A picture as wide as the surface, copied half off its left or right edge (a sideways
// scroll): each row lands in its own row, and the columns it does not cover keep theirs.
TEST_F(DisplayTest, AFullWidthCopyPartlyOffTheSurfaceStaysInItsRows)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    constexpr int width = 40;
    constexpr int height = 6;
    platform::Surface* source = DDraw_Create_Surface(width, height, 0, 0);
    platform::Surface* dest = DDraw_Create_Surface(width, height, 0, 0);
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, dest);
    int pitch = 0;
    uint8_t* pixels = DDraw_Lock_Surface(source, &pitch);
    ASSERT_NE(nullptr, pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Values run from 1 to 1 + 5 * 40 + 39 = 240, so none of them equals the 250 fill.
            pixels[y * pitch + x] = static_cast<uint8_t>(1 + y * width + x);
        }
    }
    DDraw_Unlock_Surface(source);
    // At -7 destination column x takes source column x + 7 for x below 33, and columns 33 to 39
    // keep 250; at +7 columns 0 to 6 keep 250. Pixels of a row cut off at one edge must not wrap
    // into the next row.
    for (const int shift : {-7, 7}) {
        DDraw_Fill_Surface(dest, 250);
        const RECT to{shift, 0, shift + width, height};
        // surface_blt is called directly because the destination rectangle lies partly off the
        // surface.
        ASSERT_TRUE(platform::surface_blt(dest, &to, source, nullptr, false)) << shift;
        pixels = DDraw_Lock_Surface(dest, &pitch);
        ASSERT_NE(nullptr, pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int from = x - shift;
                const int expected = from >= 0 && from < width ? 1 + y * width + from : 250;
                ASSERT_EQ(expected, pixels[y * pitch + x]) << "shift " << shift << " at " << x << "," << y;
            }
        }
        DDraw_Unlock_Surface(dest);
    }
    platform::surface_release(dest);
    platform::surface_release(source);
}

// A copy within one surface reads what was there before it began, however the two
// rectangles overlap (a picture scrolled one pixel each way).
TEST_F(DisplayTest, ACopyWithinOneSurfaceReadsItsSourceAsItWas)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    constexpr int width = 9;
    constexpr int height = 7;
    platform::Surface* surface = DDraw_Create_Surface(width, height, 0, 0);
    ASSERT_NE(nullptr, surface);
    // Values run from 1 to 1 + 6 * 9 + 8 = 63, each pixel different, so a pixel read after it was
    // overwritten shows up.
    const auto value = [](int x, int y) { return 1 + y * width + x; };
    struct Case {
        int dx, dy;
    };
    // Each direction tests a different overlap, and (2, 3) moves the rectangle to {3, 4, 9, 7},
    // which ends exactly at the surface's right and bottom edges.
    for (const Case c : {Case{1, 0}, Case{-1, 0}, Case{0, 1}, Case{0, -1}, Case{2, 3}}) {
        int pitch = 0;
        // The surface is refilled each round because the previous copy changed it.
        uint8_t* pixels = DDraw_Lock_Surface(surface, &pitch);
        ASSERT_NE(nullptr, pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[y * pitch + x] = static_cast<uint8_t>(value(x, y));
            }
        }
        DDraw_Unlock_Surface(surface);
        const RECT from{1, 1, width - 2, height - 3};
        const RECT to{from.left + c.dx, from.top + c.dy, from.right + c.dx, from.bottom + c.dy};
        ASSERT_TRUE(platform::surface_blt(surface, &to, surface, &from, false));
        pixels = DDraw_Lock_Surface(surface, &pitch);
        ASSERT_NE(nullptr, pixels);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
                // Inside the destination each pixel must hold the value from (x - dx, y - dy)
                // before the copy; outside it nothing changes.
                const int expected = inside ? value(x - c.dx, y - c.dy) : value(x, y);
                ASSERT_EQ(expected, pixels[y * pitch + x]) << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        }
        DDraw_Unlock_Surface(surface);
    }
    platform::surface_release(surface);
}

// Where a presenter puts the picture in a window or screen of any size: whole multiples
// where they fit, else as large as fits, centred, the aspect kept.
TEST(Letterbox, WholeMultiplesWhereTheyFitElseAsLargeAsFitsCentred)
{
    struct Case {
        int output_width, output_height;
        platform::Letterbox box;
    };
    // For 1920 by 1080 the largest whole multiple is 2 (1080 / 480 rounds down), giving 1280 by
    // 960 at ((1920 - 1280) / 2, (1080 - 960) / 2) = (320, 60). For 320 by 480 no multiple fits,
    // so the limiting width gives 0.5, 320 by 240, centred at y = 120.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480, 1.0}},
        {1280, 960, {0, 0, 1280, 960, 2.0}},
        {10240, 7680, {0, 0, 10240, 7680, 16.0}},   // the largest window the options ask for
        {1920, 1080, {320, 60, 1280, 960, 2.0}},    // a wide screen: bars left and right
        {800, 600, {80, 60, 640, 480, 1.0}},
        {1279, 959, {319, 239, 640, 480, 1.0}},     // a pixel short of twice: once, centred
        {320, 480, {0, 120, 320, 240, 0.5}},        // smaller than the picture: scaled down
        {600, 240, {140, 0, 320, 240, 0.5}},
        {0, 480, {0, 0, 0, 480, 1.0}},              // nothing to show in: left as it is
    };
    for (const Case& c : cases) {
        const platform::Letterbox box = platform::letterbox(640, 480, c.output_width, c.output_height);
        const std::string what = std::to_string(c.output_width) + "x" + std::to_string(c.output_height);
        EXPECT_EQ(c.box.x, box.x) << what;
        EXPECT_EQ(c.box.y, box.y) << what;
        EXPECT_EQ(c.box.width, box.width) << what;
        EXPECT_EQ(c.box.height, box.height) << what;
        // The scale is a double, so it is compared with EXPECT_DOUBLE_EQ rather than exact
        // equality.
        EXPECT_DOUBLE_EQ(c.box.scale, box.scale) << what;
    }
}

// A window moved off the desktop shows nothing, and the picture comes back when it
// returns; the visible size stays the window's.
TEST_F(DisplayTest, AWindowOffTheDesktopShowsBlackUntilItComesBack)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 1));
    PALETTEENTRY colours[256] = {};
    colours[9] = PALETTEENTRY{0, 0, 200, 0};
    Set_Palette(colours);
    DDraw_Fill_Surface(lpddsback, 9);
    // The buffer starts at 77, so an all-zero result proves the capture wrote black and did not
    // just leave the buffer alone.
    std::vector<uint8_t> rgb(640 * 480 * 3, 77);
    ASSERT_TRUE(platform::window_move(main_window_handle, 5000, 5000));
    ASSERT_EQ(1, DDraw_Flip());
    int width = 0;
    int height = 0;
    // Even with the window wholly off the desktop the visible size stays 640 by 480.
    ASSERT_TRUE(platform::display_visible_size(width, height));
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    EXPECT_EQ(std::vector<uint8_t>(rgb.size(), 0), rgb);
    ASSERT_TRUE(platform::window_move(main_window_handle, 0, 0));
    ASSERT_EQ(1, DDraw_Flip());
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    // Back at the origin the next flip shows the picture again: the bottom-right pixel's blue is
    // 200.
    EXPECT_EQ(200, rgb[(479 * 640 + 639) * 3 + 2]);
    EXPECT_EQ(1, DDraw_Wait_For_Vsync());
}

TEST_F(DisplayTest, NullAndReleasedSurfacesAreHarmless)
{
    // Before any DDraw_Init every call gets a null surface, and a failed lock on it leaves the
    // caller's pitch at 1234.
    int pitch = 1234;
    EXPECT_EQ(nullptr, DDraw_Lock_Surface(nullptr, &pitch));
    EXPECT_EQ(1234, pitch);
    EXPECT_EQ(0, DDraw_Unlock_Surface(nullptr));
    // Filling a null surface reports 1.
    EXPECT_EQ(1, DDraw_Fill_Surface(nullptr, 3));
    EXPECT_EQ(nullptr, DDraw_Lock_Primary_Surface());

    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    platform::Surface* surface = DDraw_Create_Surface(8, 8, 0, 0);
    // The surface is released directly through the platform, so later calls get a surface that has
    // already gone.
    platform::surface_release(surface);
    EXPECT_EQ(nullptr, DDraw_Lock_Surface(surface, &pitch));
    EXPECT_EQ(1, DDraw_Unlock_Surface(surface));
    EXPECT_EQ(1, DDraw_Fill_Surface(surface, 3));

    DDraw_Shutdown();
    // After shutdown lpddsback no longer gives a lock, its fill still returns 1, and a flip
    // returns 0.
    EXPECT_EQ(nullptr, DDraw_Lock_Back_Surface());
    EXPECT_EQ(1, DDraw_Fill_Surface(lpddsback, 3));
    EXPECT_EQ(0, DDraw_Flip());
}

TEST_F(DisplayTest, SixteenBitDisplayPicksThePackerItReports)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 16, 0));
    EXPECT_EQ(16, dd_pixel_format);
    EXPECT_EQ(RGB16Bit565, RGB16Bit);
    // A 16-bit display makes no palette.
    EXPECT_EQ(nullptr, lpddpal);
    DDraw_Fill_Surface(lpddsback, 0xF800);
    uint8_t* pixels = DDraw_Lock_Back_Surface();
    // Pixel 639 is the last of the first row; the fill writes the whole 16-bit value there.
    EXPECT_EQ(0xF800, reinterpret_cast<uint16_t*>(pixels)[639]);
    DDraw_Unlock_Back_Surface();
    DDraw_Shutdown();

    platform::headless::set_16bit_format(15);
    ASSERT_EQ(1, DDraw_Init(640, 480, 16, 0));
    // Set to 5.5.5, the backend reports 15 and DDraw_Init switches RGB16Bit to the 5.5.5 packer.
    EXPECT_EQ(15, dd_pixel_format);
    EXPECT_EQ(RGB16Bit555, RGB16Bit);
}

// Every 16-bit colour fills every pixel it is asked to, those whose two bytes are equal
// (black, white) included, over the whole surface and over a rectangle.
TEST_F(DisplayTest, SixteenBitFillsCoverEveryPixelWhateverTheColour)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 16, 0));
    // Counts pixels equal to value inside [left, right) by [top, bottom) of the back surface,
    // stepping rows by back_lpitch; a failed lock counts 0.
    const auto count_of = [](uint16_t value, int left, int top, int right, int bottom) {
        const uint8_t* pixels = DDraw_Lock_Back_Surface();
        int found = 0;
        for (int y = top; pixels != nullptr && y < bottom; ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(pixels + y * back_lpitch);
            for (int x = left; x < right; ++x) {
                found += row[x] == value ? 1 : 0;
            }
        }
        DDraw_Unlock_Back_Surface();
        return found;
    };
    for (const uint16_t value : {0xFFFF, 0x0000, 0x4242, 0xF800, 0x00FF}) {
        // Filling with the complement first means no pixel can already hold value, so a fill that
        // skipped pixels would lower the count.
        DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(~value));
        DDraw_Fill_Surface(lpddsback, value);
        EXPECT_EQ(640 * 480, count_of(value, 0, 0, 640, 480)) << std::hex << value;
        DDraw_Fill_Surface(lpddsback, static_cast<uint16_t>(~value));
        const RECT area{10, 20, 30, 25};
        DDraw_Fill_Surface(lpddsback, value, &area);
        // The area is 20 by 5, so 100 pixels; the whole-surface count shows nothing outside the
        // rectangle was written, and the rectangle count shows it was filled completely.
        EXPECT_EQ(20 * 5, count_of(value, 0, 0, 640, 480)) << std::hex << value;
        EXPECT_EQ(20 * 5, count_of(value, 10, 20, 30, 25)) << std::hex << value;
    }
}

TEST_F(DisplayTest, StartUpWritesThePixelFormatToAnOpenLog)
{
    ASSERT_EQ(1, Open_Error_File("display.log"));
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    Close_Error_File();
    const std::string text = reef_testing::read_text("display.log");
    // The log has to hold the 8-bit format, then the 5.6.5 packer, then the closing line, in that
    // order.
    EXPECT_NE(std::string::npos, text.find("\npixel format = 8\npixel format = 5.6.5\nClosing Error Output File."));
    std::remove("display.log");
}

TEST_F(DisplayTest, VisiblePictureGoesThroughThePalette)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    PALETTEENTRY colours[256] = {};
    colours[3] = PALETTEENTRY{10, 20, 30, 0};
    // Every entry but 3 is black, so the first pixel's 10, 20, 30 can only come from entry 3.
    Set_Palette(colours);
    DDraw_Fill_Surface(lpddsback, 3);
    DDraw_Flip();
    std::vector<uint8_t> rgb(640 * 480 * 3);
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    EXPECT_EQ(10, rgb[0]);
    EXPECT_EQ(20, rgb[1]);
    EXPECT_EQ(30, rgb[2]);
    // Entry 3 is set to entry 0's black, and the capture that follows, with no flip, already shows
    // it.
    Set_Palette_Entry(3, &colours[0]);
    ASSERT_TRUE(platform::display_capture(rgb.data(), 640, 480));
    EXPECT_EQ(0, rgb[0] | rgb[1] | rgb[2]);
}

// What the display asks of the backend's presenter, in order: "wait" for the refresh,
// "present" a picture.
std::vector<std::string> presenter_calls;
// The replacement hooks are lambdas without captures, so what they read and record lives in these
// globals.
bool presenter_ready = true;

class PresenterTest : public DisplayTest {
protected:
    // The real driver table is saved before the hooks are swapped in, and DDraw_Init runs after
    // them, so the display uses the recording hooks from the start.
    void SetUp() override
    {
        DisplayTest::SetUp();
        saved = platform::drivers().display;
        platform::DisplayDriver& display = platform::drivers().display;
        display.ready_to_present = [] { return presenter_ready; };
        display.wait_for_refresh = [] { presenter_calls.emplace_back("wait"); };
        display.present = [](const platform::Frame&) { presenter_calls.emplace_back("present"); };
        presenter_ready = true;
        ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
        // Calls made during start-up are cleared, so each test sees only the calls its own steps
        // cause.
        presenter_calls.clear();
    }
    void TearDown() override
    {
        DisplayTest::TearDown();
        // Putting the saved table back gives later tests the backend's own presenter again.
        platform::drivers().display = saved;
    }

    // Takes the pending messages, as the frame loop does between passes.
    static void take_messages()
    {
        platform::Message message{};
        // Loops until no message is left, so one call handles everything queued.
        while (platform::message_peek(message)) {
            platform::message_dispatch(message);
        }
    }

    platform::DisplayDriver saved{};
};

using Calls = std::vector<std::string>;

TEST_F(PresenterTest, FinishedPicturesWaitForTheRefreshAndGoOutAtOnce)
{
    // A picture screen's pass: drawn straight into the primary, which is then released.
    DDraw_Lock_Primary_Surface();
    EXPECT_EQ(Calls{}, presenter_calls);
    DDraw_Unlock_Primary_Surface();
    // Unlocking the primary finishes a picture: the display waits for the refresh, then presents.
    EXPECT_EQ((Calls{"wait", "present"}), presenter_calls);

    presenter_calls.clear();
    ASSERT_EQ(1, DDraw_Flip());
    EXPECT_EQ((Calls{"wait", "present"}), presenter_calls);

    // Only the last of nested locks finishes the picture; a refused flip shows nothing.
    presenter_calls.clear();
    int pitch = 0;
    DDraw_Lock_Surface(lpddsprimary, &pitch);
    DDraw_Lock_Surface(lpddsprimary, &pitch);
    // The general lock counts: after one of two unlocks the primary is still locked, so nothing is
    // presented and the flip is refused.
    DDraw_Unlock_Surface(lpddsprimary);
    EXPECT_EQ(0, DDraw_Flip());
    EXPECT_EQ(Calls{}, presenter_calls);
    DDraw_Unlock_Surface(lpddsprimary);
    EXPECT_EQ((Calls{"wait", "present"}), presenter_calls);

    // Releasing the back surface shows nothing: it is not on the screen.
    presenter_calls.clear();
    DDraw_Lock_Back_Surface();
    DDraw_Unlock_Back_Surface();
    EXPECT_EQ(Calls{}, presenter_calls);
}

TEST_F(PresenterTest, OtherChangesShowAtTheNextMessageWithoutWaiting)
{
    // A palette set in two steps (as a rotation is) must not show half done, nor wait
    // for a refresh between its steps.
    const PALETTEENTRY red{255, 0, 0, PC_NOCOLLAPSE};
    Set_Palette_Entry(29, &red);
    // Together with the entry set above, this is the two-step change that must be shown at once,
    // after both steps.
    Rotate_Colors(1, 20);
    DDraw_Fill_Surface(lpddsprimary, 3);
    EXPECT_EQ(Calls{}, presenter_calls);

    presenter_ready = false;  // the previous picture is still on the screen
    take_messages();
    // While the presenter is not ready, taking messages holds the change back and asks for
    // nothing.
    EXPECT_EQ(Calls{}, presenter_calls);
    presenter_ready = true;
    take_messages();
    // Once the presenter is ready the change goes out in one present with no wait; a second round
    // finds nothing left to show.
    EXPECT_EQ(Calls{"present"}, presenter_calls);
    take_messages();
    EXPECT_EQ(Calls{"present"}, presenter_calls);

    // A wait is a moment to show a change too.
    presenter_calls.clear();
    Set_Palette_Entry(30, &red);
    Start_Clock();
    // Waiting on the clock presents the pending palette change.
    Wait_Clock(5);
    EXPECT_EQ(Calls{"present"}, presenter_calls);
}

TEST_F(DisplayTest, PicturesTakeNoVirtualTime)
{
    ASSERT_EQ(1, DDraw_Init(640, 480, 8, 0));
    const uint32_t start = platform::clock_ticks();
    for (int i = 0; i < 10; ++i) {
        DDraw_Lock_Primary_Surface();
        DDraw_Unlock_Primary_Surface();
        DDraw_Flip();
    }
    // Ten locks, unlocks and flips leave the virtual clock where it was, so drawing never uses up
    // a program's frame time.
    EXPECT_EQ(start, platform::clock_ticks());
}

} // namespace
